// Pieces built from control points through the command engine on a
// journaled layer: corners and curve points, grade marks by Shift and Ctrl,
// the editing verbs, finish with its side journal, the rectangle and the
// ellipse, the refusals; and every journal replayed gives the same store.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/geomutil/picking/drawing_scale.h"
#include "cad/geomutil/view_scale.h"
#include "cad/grading/replay.h"
#include "cad/pieces/piece_commands.h"
#include "cad/pieces/pieces.h"
#include "cad/pieces/tests/journaled_piece_test.h"
#include "cad/program.h"
#include "cad/store/element_store.h"
#include "cad/store/layers.h"
#include "common/vb_text_file.h"
#include "platform/ui_model.h"
#include "testing/command_driver.h"
#include "testing/program_fixture.h"
#include "testing/replay_harness.h"

namespace {

using namespace tamsu;
namespace ui = platform::ui;
using command::kStepControlPoint, command::kStepPoint, command::kStepValue;

struct PieceCommandTest : piecetest::JournaledPieceTest {
  std::vector<std::string> header;

  void SetUp() override {
    JournaledPieceTest::SetUp();
    header = run.Journal();
  }

  std::vector<std::string> NewLines() const {
    std::vector<std::string> all = run.Journal();
    return {all.begin() + static_cast<std::ptrdiff_t>(header.size()), all.end()};
  }

  // A control point typed at "x,y" with the shift mask of the press.
  void ControlPoint(std::string_view xy, int16_t shift = 0) {
    run.Define("Pcs_CtrlPt", {{kStepPoint}});
    p.shell.PickShift = shift;
    run.Type(xy);
  }
  // A verb of one control-point step, picked by a click on control point k.
  void OnControlPoint(std::string_view verb, int16_t k) {
    run.Define("Pcs_" + std::string(verb), {{kStepControlPoint}});
    const auto& t = p.drawing.TempPoints;
    run.Click(t.X[k], t.Y[k]);
  }
  // A command without steps, executed at once as its button does.
  void Stepless(std::string_view name) {
    command::ClearCommand(p);
    p.command.record.CommandName = std::string(name);
    p.command.record.StepCount = 0;
    command::BeginCommand(p);
    command::ExecuteCommand(p);
  }
  void Finish() { Stepless("Pcs_FinishPcs"); }

  // The outline vertices of the layer's last piece: value and number.
  struct V {
    float x, y, value;
    int16_t number;
    bool operator==(const V&) const = default;
  };
  std::vector<V> Outline() const {
    std::vector<V> out;
    const int16_t h = p.layers.LayerObjectLast[p.layers.CurrentLayer];
    if (h == 0) return out;
    const int16_t last = store::SectionEnd(p.store, h, 1);
    for (int16_t e = store::ServiceElement(p.store, h, 4); e != last && last != 0;) {
      e = p.store.ElemNext[e];
      out.push_back({p.store.ElemX[e], p.store.ElemY[e], p.store.ElemValue[e], p.store.ElemNumber[e]});
    }
    return out;
  }

  void ExpectReplayGivesTheSame() {
    const auto o = replay.LiveAgainstReplay();
    EXPECT_EQ(o.replayed, o.live);
    EXPECT_EQ(o.again, o.live);
    EXPECT_EQ(o.ring, "");
    EXPECT_EQ(o.journalAfter, o.journalBefore);
  }
};

TEST_F(PieceCommandTest, CornersByShiftFinishIntoAPieceUnderOneSequenceNumber) {
  ControlPoint("0,0", 1);
  ControlPoint("10,0", 1);
  ControlPoint("10,8", 1);
  EXPECT_EQ(p.drawing.TempPoints.Count, 3);
  Finish();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(Outline(), (std::vector<V>{{0, 0, 0, 1}, {10, 0, 2, 2}, {10, 8, 2, 3}, {0, 0, 2, 4}}));
  EXPECT_EQ(p.drawing.TempPoints.Count, 0);
  EXPECT_EQ(p.store.CurrentObject, 0) << "the new piece is not selected";
  const int16_t h = p.layers.LayerObjectLast[8];
  EXPECT_EQ(p.store.ElemValue[h], 30) << "section count x 10";
  const int16_t s2 = store::ServiceElement(p.store, h, 2), s3 = store::ServiceElement(p.store, h, 3);
  EXPECT_FALSE(p.store.ElemX[s2] == p.store.ElemX[s3] && p.store.ElemY[s2] == p.store.ElemY[s3])
      << "the new piece has its grain line";
  EXPECT_EQ(NewLines(), (std::vector<std::string>{
                            "-22,0,3", "-10,0",
                            "-10,1", "0,\"Pcs_CtrlPt\",1,0,1", "101,0,0,\"0,0\"",
                            "-10,1", "0,\"Pcs_CtrlPt\",1,0,1", "101,10,0,\"10,0\"",
                            "-10,1", "0,\"Pcs_CtrlPt\",1,0,1", "101,10,8,\"10,8\"",
                            "0,\"Pcs_FinishPcs\",0,0,1"}));
  ExpectReplayGivesTheSame();
}

TEST_F(PieceCommandTest, CurvePointsGiveOneSmoothRun) {
  ControlPoint("0,0");
  ControlPoint("10,0");
  ControlPoint("5,8");
  Finish();
  const std::vector<V> v = Outline();
  ASSERT_EQ(v.size(), 1u + 3 * 3);  // three spans of three sections, the first point and the closing one
  EXPECT_EQ(v.front().value, 0);
  EXPECT_EQ(v.back().value, 2);
  for (size_t i = 1; i + 1 < v.size(); ++i) EXPECT_EQ(v[i].value, 1) << i;
  std::vector<int16_t> numbers;
  for (const V& x : v) numbers.push_back(x.number);
  EXPECT_EQ(numbers, (std::vector<int16_t>{1, 0, 0, 2, 0, 0, 3, 0, 0, 4})) << "only control points numbered";
  ExpectReplayGivesTheSame();
}

TEST_F(PieceCommandTest, MarksAndEditsOfTheControlPoints) {
  ControlPoint("0,0");
  ControlPoint("10,0", 2);  // Ctrl: a grade point
  ControlPoint("10,8");
  ControlPoint("0,8");
  const auto& t = p.drawing.TempPoints;
  EXPECT_EQ(t.Fixed[2], 1);
  EXPECT_EQ(t.PenCode[2], 1);
  OnControlPoint("VtxPt", 3);
  EXPECT_EQ(t.PenCode[3], 2) << "a curve point becomes a corner";
  OnControlPoint("GrdPt", 3);
  EXPECT_EQ(t.Fixed[3], 1);
  OnControlPoint("DelCtrlPt", 1);
  ASSERT_EQ(t.Count, 3);
  EXPECT_EQ(t.X[1], 10);
  EXPECT_EQ(t.PenCode[1], 0) << "the next point becomes the start";
  EXPECT_EQ(t.Fixed[1], 1);
  EXPECT_EQ(t.VertexNumber[3], 3);

  run.Define("Pcs_IsrCtrlPt", {{kStepControlPoint}, {kStepControlPoint}, {kStepPoint}});
  run.Click(t.X[3], t.Y[3]);
  run.Click(t.X[1], t.Y[1]);
  run.Type("5,12");
  ASSERT_EQ(t.Count, 4);
  EXPECT_EQ(t.X[4], 5) << "between the last and the first: at the end";
  EXPECT_EQ(t.Y[4], 12);

  run.Define("Pcs_MovePt", {{kStepControlPoint}, {kStepPoint}});
  run.Click(t.X[2], t.Y[2]);
  run.Type("11,9");
  EXPECT_EQ(t.X[2], 11);
  Finish();
  EXPECT_TRUE(messages.empty());
  ExpectReplayGivesTheSame();
}

// The keys held with a click give the point's kind: Shift a corner, Ctrl a
// grade point, both (and Alt) a graded corner.
TEST_F(PieceCommandTest, TheKeysHeldGiveTheControlPointsKind) {
  ControlPoint("0,0");
  const struct {
    int16_t shift;
    int16_t shape;
    int32_t graded;
  } kCases[] = {{0, 1, 0}, {1, 2, 0}, {2, 1, 1}, {3, 2, 1}, {4, 2, 1}};
  const auto& t = p.drawing.TempPoints;
  float x = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.shift);
    x += 10;
    ControlPoint(std::to_string(static_cast<int>(x)) + ",0", c.shift);
    ASSERT_EQ(t.X[t.Count], x);
    EXPECT_EQ(t.PenCode[t.Count], c.shape);
    EXPECT_EQ(t.Fixed[t.Count], c.graded);
  }
}

// A replayed delete whose pick the list does not hold (a changed journal)
// deletes nothing, and the replay says so.
TEST_F(PieceCommandTest, AReplayedDeleteOfAPointTheListHasNotDeletesNothing) {
  ControlPoint("0,0");
  ControlPoint("10,0", 1);
  ControlPoint("10,8", 1);
  ControlPoint("0,8", 1);
  OnControlPoint("DelCtrlPt", 4);
  ControlPoint("0,9", 1);
  Finish();
  const std::string path = store::LayerMacroFile(p.layers.CurrentLayer);
  std::vector<std::string> lines;
  {
    vb::TextReader in(path);
    while (!in.Eof()) lines.push_back(in.LineInput());
  }
  int edited = 0;
  for (size_t i = 1; i < lines.size(); ++i)
    if (lines[i - 1].starts_with("0,\"Pcs_DelCtrlPt\"")) lines[i] = "7,9,9", ++edited;
  ASSERT_EQ(edited, 1);
  {
    vb::TextWriter out(path);
    for (const std::string& l : lines) out.Print(l);
  }
  messages.clear();
  messageRecorder.answer = ui::kAnswerYes;  // go on past the command without effect
  replay.Regenerate();
  EXPECT_EQ(messages, std::vector<int16_t>{86}) << "the delete had no effect";
  const std::vector<V> v = Outline();
  ASSERT_EQ(v.size(), 6u) << "five control points and the closing one";
  EXPECT_EQ(v[3], (V{0, 8, 2, 4}));
  EXPECT_EQ(v[4], (V{0, 9, 2, 5}));
}

TEST_F(PieceCommandTest, RectangleAndEllipse) {
  const struct {
    const char* verb;
    const char* w;
    const char* h;
    int16_t sections;
    size_t vertices;
    float minX, maxX, minY, maxY;
  } kCases[] = {
      {"RelXYRect", "-4", "3", 3, 5, -3, 1, 2, 5},        // a negative width grows to the left
      {"RelXYEllipse", "-4", "-2", 1, 25, -3, 1, 0, 2},  // its box keeps the picked corner
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.verb);
    p.settings.CurveSectionCount = c.sections;
    run.Define(std::string("Pcs_") + c.verb, {{kStepPoint}, {kStepValue}, {kStepValue}});
    run.Type("1,2");
    run.Type(c.w);
    run.Type(c.h);
    const std::vector<V> v = Outline();
    ASSERT_EQ(v.size(), c.vertices);
    const int16_t h = p.layers.LayerObjectLast[8];
    EXPECT_NEAR(p.store.ElemX[h], c.minX, 1e-4);
    EXPECT_NEAR(p.store.ElemY[h], c.maxX, 1e-4);
    const int16_t s1 = store::ServiceElement(p.store, h, 1);
    EXPECT_NEAR(p.store.ElemX[s1], c.minY, 1e-4);
    EXPECT_NEAR(p.store.ElemY[s1], c.maxY, 1e-4);
    EXPECT_EQ(NewLines().at(NewLines().size() - 5), "-22,0," + std::to_string(c.sections));
  }
  ExpectReplayGivesTheSame();
}

TEST_F(PieceCommandTest, RefusalsChangeNothingAndJournalNothing) {
  ControlPoint("0,0");
  const std::vector<std::string> before = NewLines();
  ControlPoint("0,0");
  EXPECT_EQ(messages, std::vector<int16_t>{41}) << "the same position again";
  EXPECT_EQ(p.drawing.TempPoints.Count, 1);

  messages.clear();
  Stepless("Pcs_Unheard");
  EXPECT_EQ(messages, std::vector<int16_t>{146});
  EXPECT_NE(messageTexts.back().find("Pcs_Unheard"), std::string::npos);

  messages.clear();
  Finish();  // fewer than three points
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(NewLines(), before);
  EXPECT_EQ(p.layers.LayerObjectLast[8], 0);

  // A full list takes no inserted point.
  auto& t = p.drawing.TempPoints;
  for (int16_t i = 2; i <= pieces::kMaxControlPoints + 1; ++i) {
    t.X[i] = static_cast<float>(i), t.Y[i] = 50, t.PenCode[i] = 1, t.VertexNumber[i] = i;
  }
  t.Count = pieces::kMaxControlPoints + 1;
  messages.clear();
  p.command.input.StepElement = {};
  run.Define("Pcs_IsrCtrlPt", {{kStepControlPoint}, {kStepControlPoint}, {kStepPoint}});
  run.Click(t.X[2], t.Y[2]);
  run.Click(t.X[3], t.Y[3]);
  run.Type("2.5,60");
  EXPECT_EQ(messages, std::vector<int16_t>{148});
  EXPECT_EQ(t.Count, pieces::kMaxControlPoints + 1);
  EXPECT_EQ(NewLines(), before);
}

// A point between two grade points follows them by the grade method: the
// size's positions of the grade points, the journaled base positions of all.
TEST_F(PieceCommandTest, ReplayInAnotherSizeFollowsTheGradePoints) {
  auto& t = p.sizeTable;
  t.SizeCount = 3;
  t.CodeCount = 1;
  t.SizeNames = {"S", "M", "L"};
  t.CodeNames = {"A"};
  for (int16_t s = 1; s <= 3; ++s) t.Value(1, s) = 10.0f * s;
  t.CurrentSize = t.BaseSize = 1;
  p.settings.CurveSectionCount = 1;
  const struct {
    int16_t method;
    float x, y;  // control point 2 in size 3
  } kCases[] = {{0, 15, 6}, {1, 15, 2}};  // similar: turned and scaled; X,Y ratio: Y keeps its place
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.method);
    p.pieces.PieceGradeMethod = c.method;
    t.CurrentSize = 1;
    std::filesystem::remove(temp / "Layer8.Mac");
    store::WriteLayerMacroHeader(p);
    replay.Regenerate();  // an empty layer from the empty journal
    ControlPoint("0,0");
    ControlPoint("5,2");
    ControlPoint("A,0", 2);
    ControlPoint("A,10", 3);
    Finish();
    ASSERT_EQ(Outline().size(), 5u);
    EXPECT_EQ(Outline()[1], (V{5, 2, 1, 2}));
    t.CurrentSize = 3;
    replay.Regenerate();
    const std::vector<V> v = Outline();
    ASSERT_EQ(v.size(), 5u);
    EXPECT_NEAR(v[1].x, c.x, 1e-4);
    EXPECT_NEAR(v[1].y, c.y, 1e-4);
    EXPECT_NEAR(v[2].x, 30, 1e-4) << "the grade point takes the size's position";
    EXPECT_NEAR(v[3].y, 10, 1e-4);
  }
}

}  // namespace
