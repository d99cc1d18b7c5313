// The edits of stored digitized pieces in the started program: turns and
// straight lines, moving a piece with its grade points, deleting one and
// all of them, turning them back into pieces; the records they journal and
// the replay of each to the same store; direct modification rewriting the
// piece's block in place of a command record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/digitizer/digitizer.h"
#include "cad/grading/current_size.h"
#include "cad/grading/size_table.h"
#include "cad/shell/tests/shell_fixture.h"
#include "cad/store/element_store.h"
#include "cad/store/store_debug.h"
#include "testing/command_driver.h"
#include "testing/replay_harness.h"

namespace {

using namespace tamsu;
namespace fs = std::filesystem;

constexpr int16_t kTabletStep = 201;

struct DigiPieceEditTest : shelltest::ShellFixture {
  protamsu::testing::CommandDriver run{p};
  protamsu::testing::ReplayHarness replay{p};

  void SetUp() override {
    ShellFixture::SetUp();
    for (const char* w : {"ePdg.Mnu", "cMess.Mnu"}) fs::copy_file(fs::path(PROTAMSU_WORD_DIR) / w, Host("DazEdev/Menu/") / w);
    StartWithWords();
    p.messages.Recorder = &messageRecorder;
    command::SelectLayer(p, 8, 0);
    p.layers.LayerInUse[8] = 1;
  }

  void Key(const std::string& key, float x = 0, float y = 0) {
    auto& in = p.command.input;
    in.StepX[0] = x, in.StepY[0] = y, in.StepText[0] = key;
    command::AdvanceStep(p);
  }
  // A four-sided piece from the tablet: corners by key 1 and 0.
  // Key 1 a corner, key 0 a curve point.
  int16_t Digitize(std::vector<std::pair<float, float>> corners, std::vector<std::pair<float, float>> grade = {},
                   bool curves = true) {
    run.Define("Dgt_BeginDigi", {{kTabletStep}}, 1);
    for (size_t i = 0; i < corners.size(); ++i)
      Key(i % 3 == 0 || !curves ? "1" : "0", corners[i].first, corners[i].second);
    for (const auto& [x, y] : grade) Key("9", x, y);
    Key("F");
    command::ClearCommand(p);
    return p.store.CurrentObject;
  }
  // A four-sided piece with one curve mark stroke of four points.
  int16_t DigitizeWithStroke() {
    run.Define("Dgt_BeginDigi", {{kTabletStep}}, 1);
    for (auto [x, y] : {std::pair{0.0f, 0.0f}, {100.0f, 0.0f}, {100.0f, 80.0f}, {0.0f, 80.0f}}) Key("1", x, y);
    Key("5", 20, 20);
    Key("5", 40, 40);
    Key("5", 60, 40);
    Key("7", 80, 20);
    Key("F");
    command::ClearCommand(p);
    return p.store.CurrentObject;
  }
  // The same piece with a stroke of corners only (key 6), whose marks are
  // neighbours; a closed one (key 8) ends on its first point.
  int16_t DigitizeWithCornerStroke(bool closed) {
    run.Define("Dgt_BeginDigi", {{kTabletStep}}, 1);
    for (auto [x, y] : {std::pair{0.0f, 0.0f}, {100.0f, 0.0f}, {100.0f, 80.0f}, {0.0f, 80.0f}}) Key("1", x, y);
    Key("6", 20, 20);
    Key("6", 40, 40);
    Key("6", 60, 50);
    Key(closed ? "8" : "7", 80, 20);
    Key("F");
    command::ClearCommand(p);
    return p.store.CurrentObject;
  }
  // The mark vertices of a piece, in order.
  std::vector<int16_t> Marks(int16_t h) {
    std::vector<int16_t> out;
    const store::ElementStore& s = p.store;
    const int16_t end = store::ObjectEnd(s, h);
    for (int16_t e = s.ElemNext[store::ServiceElement(s, h, 4)];; e = s.ElemNext[e]) {
      if (s.ElemType[e] == store::ElemNotchVertex) out.push_back(e);
      if (e == end) break;
    }
    return out;
  }
  // A command run as the engine runs it once its steps are in.
  void Execute(const std::string& name, std::vector<int16_t> kinds, const std::function<void(command::StepInputBuffer&)>& fill) {
    command::ClearCommand(p);
    auto& r = p.command.record;
    r.CommandName = name;
    r.StepCount = static_cast<int16_t>(kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i) r.StepKinds[i] = kinds[i];
    command::BeginCommand(p);
    fill(p.command.input);
    command::ExecuteCommand(p);
  }
  // Control point i of the current piece picked at step s.
  void Control(command::StepInputBuffer& in, size_t s, int16_t i) {
    const store::TempPointList& t = p.drawing.TempPoints;
    in.StepElement[s] = i;
    in.StepElementNumber[s] = t.VertexNumber[i];
    in.StepX[s] = t.X[i], in.StepY[s] = t.Y[i];
  }
  template <class F>
  void ForEachOutlineValue(int16_t h, F f) {
    const store::ElementStore& s = p.store;
    for (int16_t e = s.ElemNext[store::ServiceElement(s, h, 4)];; e = s.ElemNext[e]) {
      if (s.ElemType[e] == store::ElemOutlineVertex) f(s.ElemValue[e]);
      if (e == store::ObjectEnd(s, h)) break;
    }
  }
  std::vector<std::pair<float, float>> Corners(int16_t h) {
    std::vector<std::pair<float, float>> out;
    const store::ElementStore& s = p.store;
    for (int16_t e = s.ElemNext[store::ServiceElement(s, h, 4)];; e = s.ElemNext[e]) {
      if (s.ElemType[e] == store::ElemOutlineVertex && s.ElemNumber[e] != 0)
        out.emplace_back(std::round(s.ElemX[e] * 100) / 100, std::round(s.ElemY[e] * 100) / 100);
      if (e == store::SectionEnd(s, h, 1)) break;
    }
    return out;
  }
  std::vector<int16_t> Objects(int16_t kind) const {
    std::vector<int16_t> out;
    const auto& L = p.layers;
    for (int16_t h = L.LayerObjectFirst[8]; h != 0;) {
      if (p.store.ElemType[h] == kind) out.push_back(h);
      if (h == L.LayerObjectLast[8]) break;
      h = store::NextObjectHeader(p.store, h);
    }
    return out;
  }
  void ExpectReplayGivesTheSame(const char* where) {
    command::ClearCommand(p);
    const auto o = replay.LiveAgainstReplay();
    EXPECT_EQ(o.replayed, o.live) << where;
    EXPECT_EQ(o.again, o.live) << where;
    EXPECT_EQ(o.ring, "") << where;
    EXPECT_EQ(o.journalAfter, o.journalBefore) << where;
  }
};

TEST_F(DigiPieceEditTest, PcsHoriTurnsThePieceAndJournalsTheModeAndReplaysInTwoSizes) {
  ThreeSizes("A", 2);
  const int16_t h = Digitize({{0, 0}, {30, 40}, {-10, 70}, {-40, 30}});
  const size_t before = run.Journal().size();
  Execute("Pdg_PcsHori", {7, 7}, [&](auto& in) { Control(in, 0, 1), Control(in, 1, 2); });
  const auto c = Corners(h);
  ASSERT_GE(c.size(), 2u);
  EXPECT_EQ(c[0], (std::pair<float, float>{0, 0})) << "the turn is about the first pick";
  EXPECT_EQ(c[1], (std::pair<float, float>{50, 0})) << "the line through the picks is horizontal";
  const auto j = run.Journal();
  ASSERT_GT(j.size(), before);
  EXPECT_EQ(j[before], "-73,0");
  EXPECT_EQ(j[before + 1].rfind("0,\"Pdg_PcsHori\",2,", 0), 0u) << j[before + 1];
  ExpectReplayGivesTheSame("base size");
  p.sizeTable.CurrentSize = 3;
  replay.Regenerate();
  ExpectReplayGivesTheSame("size L");
  EXPECT_TRUE(messages.empty()) << messages[0];
}

TEST_F(DigiPieceEditTest, MovePtOnAMarkStrokesEndJournalsItsOffset) {
  const int16_t h = DigitizeWithStroke();
  const std::vector<int16_t> marks = Marks(h);
  ASSERT_GE(marks.size(), 4u);
  p.digitizer.ModifyNotchMode = 1;
  struct Case {
    size_t mark;
    const char* record;
  } cases[] = {{0, "-2,"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    const int16_t v = Marks(h).at(c.mark);
    const float x = p.store.ElemX[v], y = p.store.ElemY[v];
    const size_t before = run.Journal().size();
    Execute("Pdg_MovePt", {9, 1}, [&](auto& in) {
      in.StepElement[0] = v;
      in.StepElementNumber[0] = p.store.ElemNumber[v];
      in.StepX[0] = x, in.StepY[0] = y;
      in.StepX[1] = x + 3, in.StepY[1] = y - 4, in.StepSnapKind[1] = 0;
    });
    const auto j = run.Journal();
    ASSERT_GT(j.size(), before + 1);
    EXPECT_EQ(j[before].rfind(c.record, 0), 0u) << j[before];
    EXPECT_EQ(j[before + 1], "-73,1");
    EXPECT_NE(p.store.ElemX[Marks(h).at(c.mark)], x) << "the point moved";
  }
}

TEST_F(DigiPieceEditTest, MarkEditsInNotchModeReplayToTheSameStoreInTwoSizes) {
  ThreeSizes("A", 2);
  int16_t h = DigitizeWithStroke();
  ASSERT_GE(Marks(h).size(), 4u);
  p.digitizer.ModifyNotchMode = 1;
  // The mark vertex at (x, y).
  auto markAt = [&](float x, float y) {
    for (int16_t v : Marks(h))
      if (std::hypot(p.store.ElemX[v] - x, p.store.ElemY[v] - y) < 0.01f) return v;
    return int16_t{0};
  };
  // A mark vertex picked as the engine picks it, by its element and number.
  auto pick = [&](command::StepInputBuffer& in, size_t step, int16_t v) {
    in.StepElement[step] = v;
    in.StepElementNumber[step] = p.store.ElemNumber[v];
    in.StepX[step] = p.store.ElemX[v], in.StepY[step] = p.store.ElemY[v];
  };
  struct Case {
    const char* what;
    std::function<void()> edit;
  };
  const Case cases[] = {
      {"MovePt on the stroke's middle point",
       [&] {
         const int16_t v = markAt(40, 40);
         ASSERT_NE(v, 0);
         Execute("Pdg_MovePt", {9, 1}, [&](auto& in) {
           pick(in, 0, v);
           in.StepX[1] = p.store.ElemX[v] + 3, in.StepY[1] = p.store.ElemY[v] - 4, in.StepSnapKind[1] = 0;
         });
       }},
      {"MovePt on the stroke's end",
       [&] {
         const int16_t v = Marks(h).at(0);
         Execute("Pdg_MovePt", {9, 1}, [&](auto& in) {
           pick(in, 0, v);
           in.StepX[1] = p.store.ElemX[v] - 2, in.StepY[1] = p.store.ElemY[v] + 5, in.StepSnapKind[1] = 0;
         });
       }},
      {"AlterVtx", [&] { Execute("Pdg_AlterVtx", {9}, [&](auto& in) { pick(in, 0, markAt(60, 40)); }); }},
      {"MovePdg of a stroke",
       [&] {
         Execute("Pdg_MovePdg", {9, 1, 1}, [&](auto& in) {
           pick(in, 0, Marks(h).at(0));
           in.StepX[1] = 0, in.StepY[1] = 0, in.StepX[2] = 7, in.StepY[2] = -3;
         });
       }},
  };
  // Each edit is replayed on its own: a regeneration lets the current piece
  // go and rebuilds it under a new header, so the user selects it again
  // ("Pdg_SelPdg", which the palette pushes when no piece is current)
  // before the next edit, which must journal its records as the first did.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(p.store.CurrentObject == 0, &c != &cases[0]) << "a regeneration leaves no piece current";
    const std::vector<int16_t> pieces = Objects(store::KindDigitizedPiece);
    ASSERT_EQ(pieces.size(), 1u);
    h = pieces[0];
    if (p.store.CurrentObject == 0) Execute("Pdg_SelPdg", {206}, [&](auto& in) { in.StepPickObject[0] = h; });
    ASSERT_EQ(p.store.CurrentObject, h);
    const std::string before = store::DumpStore(p);
    const size_t lines = run.Journal().size();
    p.digitizer.GradedCopyPiece = h;
    c.edit();
    EXPECT_NE(store::DumpStore(p), before) << "the edit changed the piece";
    EXPECT_EQ(p.digitizer.GradedCopyPiece, 0) << "the graded copies no longer match";
    // The edit's records: the notch mode just ahead of its command record.
    const auto j = run.Journal();
    size_t command = j.size();
    while (command > lines && j[command - 1].rfind("0,\"Pdg_", 0) != 0) --command;
    ASSERT_GT(command, lines + 1) << "the edit journaled its command after a record";
    EXPECT_EQ(j[command - 2], "-73,1");
    ExpectReplayGivesTheSame(c.what);
  }
  ExpectReplayGivesTheSame("base size");
  p.sizeTable.CurrentSize = 3;
  replay.Regenerate();
  ExpectReplayGivesTheSame("size L");
  EXPECT_TRUE(messages.empty()) << messages[0];
}

// A replay rebuilds pieces with the journaling off: the user's edits after
// a size switch must number their points as before it.
TEST_F(DigiPieceEditTest, AnEditAfterASizeSwitchNumbersItsMarkPointsAsTheReplayDoes) {
  ThreeSizes("A", 2);
  DigitizeWithStroke();
  p.digitizer.ModifyNotchMode = 1;
  grading::SetCurrentSize(p, 3, 3);
  EXPECT_EQ(p.store.NumberingLayer, 8) << "the numbering is the layer's again";
  const std::vector<int16_t> pieces = Objects(store::KindDigitizedPiece);
  ASSERT_EQ(pieces.size(), 1u);
  const int16_t h = pieces[0];
  Execute("Pdg_SelPdg", {206}, [&](auto& in) { in.StepPickObject[0] = h; });
  ASSERT_EQ(p.store.CurrentObject, h);
  const std::vector<int16_t> before = Marks(h);
  ASSERT_GE(before.size(), 4u);
  const int16_t v = before[before.size() - 2];
  Execute("Pdg_AlterVtx", {9}, [&](auto& in) {
    in.StepElement[0] = v;
    in.StepElementNumber[0] = p.store.ElemNumber[v];
    in.StepX[0] = p.store.ElemX[v], in.StepY[0] = p.store.ElemY[v];
  });
  // The stroke's user points (values 5 and 6) keep numbers; generated ones have none.
  for (int16_t e : Marks(h)) {
    const float value = p.store.ElemValue[e];
    if (value == 5 || value == 6) {
      EXPECT_NE(p.store.ElemNumber[e], 0) << e;
    }
  }
  ExpectReplayGivesTheSame("after the size switch");
  EXPECT_TRUE(messages.empty()) << messages[0];
}

TEST_F(DigiPieceEditTest, LnHoriOnPointOneAndALatePointAlignsTheClosingStretch) {
  const int16_t h = Digitize({{0, 0}, {100, 0}, {100, 50}, {0, 60}});
  // Points 1 and 4 of 5 (the closing one included): 4 > 5 / 2.
  Execute("Pdg_LnHori", {7, 7}, [&](auto& in) { Control(in, 0, 1), Control(in, 1, 4); });
  const auto c = Corners(h);
  ASSERT_EQ(c.size(), 5u);
  EXPECT_EQ(c[0].second, 30);
  EXPECT_EQ(c[3].second, 30);
  EXPECT_EQ(c[4].second, 30) << "the closing point goes with point 1";
  EXPECT_EQ(c[1].second, 0) << "the other side stays";
  ExpectReplayGivesTheSame("LnHori");
}

TEST_F(DigiPieceEditTest, MovePdgMovesTheGradePointsOnlyWithIncludePoint) {
  // Piece 1 moved with its grade point, piece 2 without.
  for (int16_t include : {1, 0}) {
    SCOPED_TRACE(include);
    p.digitizer.IncludePointsOption = include;
    const int16_t h = Digitize({{0, 0}, {100, 0}, {100, 50}, {0, 50}}, {{50, 25}});
    ASSERT_EQ(p.digitizer.DigiGradePointList.size(), 1u);
    const int16_t point = p.layers.LayerPointLast[8];
    const size_t before = run.Journal().size();
    Execute("Pdg_MovePdg", {1, 1}, [&](auto& in) { in.StepX[0] = 0, in.StepY[0] = 0, in.StepX[1] = 200, in.StepY[1] = 10; });
    EXPECT_EQ(Corners(h).at(0), (std::pair<float, float>{200, 10}));
    EXPECT_EQ(p.digitizer.DigiGradePointList[0].x, include ? 250 : 50);
    EXPECT_EQ(p.store.ElemX[point], include ? 250 : 50);
    const auto j = run.Journal();
    ASSERT_GT(j.size(), before + 1);
    EXPECT_EQ(j[before], "-51," + std::to_string(include));
    EXPECT_EQ(j[before + 1], "-73,0");
  }
  ExpectReplayGivesTheSame("MovePdg");
  // The replay takes the option from the journal, not from the palette.
  p.digitizer.IncludePointsOption = 1;
  ExpectReplayGivesTheSame("option changed since");
}

// A piece moved while no slot is marked (a replay's end let the slot go):
// its thumbnail goes to no slot, and none is marked by it.
TEST_F(DigiPieceEditTest, MovePdgWithNoSlotMarkedMarksNone) {
  const int16_t h = Digitize({{0, 0}, {100, 0}, {100, 50}, {0, 50}});
  digitizer::UnmarkArrDigiSlot(p);
  ASSERT_EQ(p.store.CurrentObject, h);
  Execute("Pdg_MovePdg", {1, 1}, [&](auto& in) { in.StepX[0] = 0, in.StepY[0] = 0, in.StepX[1] = 200, in.StepY[1] = 10; });
  EXPECT_EQ(Corners(h).at(0), (std::pair<float, float>{200, 10}));
  EXPECT_EQ(p.digitizer.CurrentArrDigiSlot, 0);
}

TEST_F(DigiPieceEditTest, DelPdg1GivesTheNewestNumberBackAndScrAllPdgKeepsOtherCodes) {
  Digitize({{0, 0}, {100, 0}, {100, 50}, {0, 50}});
  const int16_t second = Digitize({{200, 0}, {300, 0}, {300, 50}, {200, 50}});
  EXPECT_EQ(p.layers.LayerObjectCounter[8], 2);
  ASSERT_NE(p.digitizer.CurrentArrDigiSlot, 0);
  Execute("Pdg_DelPdg1", {206}, [&](auto& in) { in.StepPickObject[0] = second; });
  EXPECT_EQ(p.layers.LayerObjectCounter[8], 1) << "its number is given again";
  EXPECT_EQ(Objects(store::KindDigitizedPiece).size(), 1u);

  auto& s = p.sizeTable;
  s.SizeCount = 3;
  s.CodeCount = 5;
  s.CodeNames = {"WAIST", "X0102", "Y0102", "X0003", "X0902"};
  Execute("Pdg_ScrAllPdg", {}, [](auto&) {});
  EXPECT_TRUE(Objects(store::KindDigitizedPiece).empty());
  std::vector<std::string> left;
  for (int16_t i = 1; i <= s.CodeCount; ++i) left.push_back(grading::CodeName(p, i));
  EXPECT_EQ(left, (std::vector<std::string>{"WAIST", "X0902"})) << "only the layer's pieces' and the reference rules go";
  Digitize({{0, 0}, {100, 0}, {100, 50}, {0, 50}});
  ExpectReplayGivesTheSame("deletes");
}

TEST_F(DigiPieceEditTest, AllAltPcsMakesPiecesAndItsReplayKeepsOnlyStrokeCodes) {
  Digitize({{0, 0}, {100, 0}, {100, 50}, {0, 50}});
  Digitize({{200, 0}, {300, 0}, {300, 50}, {200, 50}});
  const size_t before = run.Journal().size();
  Execute("Pdg_AllAltPcs", {}, [](auto&) {});
  EXPECT_TRUE(Objects(store::KindDigitizedPiece).empty());
  EXPECT_EQ(Objects(store::KindPiece).size(), 2u);
  EXPECT_EQ(run.Journal().at(before), "-40,0");
  for (const auto& frame : p.digitizer.ArrDigiSlots.SlotPiece)
    EXPECT_EQ(std::count(frame.begin(), frame.end(), 0), static_cast<long>(frame.size()));
  ExpectReplayGivesTheSame("AllAltPcs");
}

TEST_F(DigiPieceEditTest, AReplayedConversionLeavesTheMarksTheirStrokeCodesAndTheOutlineItsValues) {
  const int16_t h = DigitizeWithStroke();
  std::vector<float> outline;
  ForEachOutlineValue(h, [&](float v) { outline.push_back(v); });
  Execute("Pdg_AllAltPcs", {}, [](auto&) {});
  command::ClearCommand(p);
  replay.Regenerate();
  const std::vector<int16_t> pieces = Objects(store::KindPiece);
  ASSERT_EQ(pieces.size(), 1u);
  const std::vector<int16_t> marks = Marks(pieces[0]);
  ASSERT_GE(marks.size(), 4u);
  EXPECT_EQ(p.store.ElemValue[marks.front()], 0) << "the stroke's first point";
  EXPECT_EQ(p.store.ElemValue[marks.back()], 6) << "its last point";
  std::vector<float> after;
  ForEachOutlineValue(pieces[0], [&](float v) { after.push_back(v); });
  EXPECT_EQ(after, outline);
}

TEST_F(DigiPieceEditTest, DirectModificationRewritesTheBlockAndJournalsNoCommand) {
  const int16_t h = Digitize({{0, 0}, {30, 40}, {-10, 70}, {-40, 30}}, {}, false);
  p.digitizer.DirectModifyOption = 1;
  const auto before = run.Journal();
  Execute("Pdg_PcsHori", {7, 7}, [&](auto& in) { Control(in, 0, 1), Control(in, 1, 2); });
  EXPECT_EQ(Corners(h).at(1), (std::pair<float, float>{50, 0}));
  const auto after = run.Journal();
  EXPECT_EQ(after.size(), before.size()) << "no command record, the block rewritten in its place";
  EXPECT_NE(after, before);
  EXPECT_TRUE(std::any_of(after.begin(), after.end(), [](const std::string& l) { return l.rfind("50,-1.9", 0) == 0 || l.rfind("50,0,", 0) == 0; }))
      << "the block holds the turned point";
  EXPECT_EQ(p.digitizer.DirectModifyVerb, 0);
  ExpectReplayGivesTheSame("direct");
}

TEST_F(DigiPieceEditTest, LnHoriInNotchModeLevelsTwoNeighbouringMarksAndKeepsAClosedStrokeClosed) {
  struct Case {
    const char* what;
    bool closed;
    size_t first, second;  // the marks picked, by place along the stroke
  } cases[] = {{"open stroke, its first stretch", false, 0, 1},
               {"picked from the later mark", false, 2, 1},
               {"closed stroke, its first stretch", true, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int16_t h = DigitizeWithCornerStroke(c.closed);
    p.digitizer.ModifyNotchMode = 1;
    const std::vector<int16_t> m = Marks(h);
    ASSERT_EQ(m.size(), 4u);
    const store::ElementStore& s = p.store;
    ASSERT_EQ(s.ElemX[m.front()] == s.ElemX[m.back()] && s.ElemY[m.front()] == s.ElemY[m.back()], c.closed);
    const float level = (s.ElemY[m[c.first]] + s.ElemY[m[c.second]]) / 2, otherEnd = s.ElemY[m.back()];
    Execute("Pdg_LnHori", {9, 9}, [&](auto& in) {
      for (size_t step : {0u, 1u}) {
        const int16_t v = m[step == 0 ? c.first : c.second];
        in.StepElement[step] = v;
        in.StepElementNumber[step] = s.ElemNumber[v];
        in.StepX[step] = s.ElemX[v], in.StepY[step] = s.ElemY[v];
      }
    });
    EXPECT_FLOAT_EQ(s.ElemY[m[c.first]], level);
    EXPECT_FLOAT_EQ(s.ElemY[m[c.second]], level);
    if (c.closed) EXPECT_FLOAT_EQ(s.ElemY[m.back()], level) << "the closing point stays on the first";
    else EXPECT_FLOAT_EQ(s.ElemY[m.back()], otherEnd) << "the stroke's other end stays";
    p.digitizer.ModifyNotchMode = 0;
  }
  ExpectReplayGivesTheSame("notch LnHori");
  EXPECT_TRUE(messages.empty()) << messages[0];
}

// A conversion of a pick that is no digitized piece leaves the store as it was.
TEST_F(DigiPieceEditTest, PdgAltPcsOnAPickOfTheWrongKindChangesNoPiece) {
  const int16_t h = DigitizeWithStroke();
  const int16_t corner = p.store.ElemNext[store::ServiceElement(p.store, h, 4)];
  ASSERT_EQ(p.store.ElemType[corner], store::ElemOutlineVertex);
  // The objects as stored; the layer's command count goes on.
  auto objects = [&] {
    const std::string d = store::DumpStore(p);
    return d.substr(d.find('\n'));
  };
  const std::string before = objects();
  Execute("Pdg_PdgAltPcs", {206}, [&](auto& in) { in.StepPickObject[0] = corner; });
  EXPECT_EQ(objects(), before);
  EXPECT_EQ(p.store.ElemType[h], store::KindDigitizedPiece);
}

TEST_F(DigiPieceEditTest, PdgAltPcsMakesThePickedPieceAPieceAndFreesItsSlot) {
  // The tablet frame of a piece follows its place: left of the origin frame 1, right of it frame 2.
  struct Case {
    const char* what;
    float left;
    int16_t frame;
  } cases[] = {{"right of the origin", 0, 2}, {"left of it", -200, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int16_t h = Digitize({{c.left, 0}, {c.left + 100, 0}, {c.left + 100, 50}, {c.left, 50}});
    const int16_t slot = p.digitizer.CurrentArrDigiSlot;
    ASSERT_EQ(p.digitizer.ArrDigiSlots.CurrentFrame, c.frame);
    ASSERT_NE(slot, 0);
    auto& slots = p.digitizer.ArrDigiSlots.SlotPiece.at(c.frame);
    ASSERT_EQ(slots.at(slot), p.store.ElemNumber[h]);
    Execute("Pdg_PdgAltPcs", {206}, [&](auto& in) { in.StepPickObject[0] = h; });
    EXPECT_EQ(p.store.ElemType[h], store::KindPiece);
    EXPECT_EQ(slots.at(slot), 0) << "the slot is free for the next piece";
    EXPECT_EQ(p.digitizer.CurrentArrDigiSlot, 0);
    EXPECT_EQ(p.store.CurrentObject, 0);
  }
  ExpectReplayGivesTheSame("PdgAltPcs");
}

TEST_F(DigiPieceEditTest, DelPdgOfAPieceNotCurrentTakesItsOwnRulesOnly) {
  const int16_t first = Digitize({{0, 0}, {100, 0}, {100, 50}, {0, 50}});
  Digitize({{200, 0}, {300, 0}, {300, 50}, {200, 50}});
  ASSERT_NE(p.store.CurrentObject, first);
  auto& s = p.sizeTable;
  s.SizeCount = 3;
  s.CodeCount = 3;
  s.CodeNames = {"X0102", "X0202", "WAIST"};
  Execute("Pdg_DelPdg", {206}, [&](auto& in) { in.StepPickObject[0] = first; });
  EXPECT_EQ(Objects(store::KindDigitizedPiece).size(), 1u);
  std::vector<std::string> left;
  for (int16_t i = 1; i <= s.CodeCount; ++i) left.push_back(grading::CodeName(p, i));
  EXPECT_EQ(left, (std::vector<std::string>{"X0202", "WAIST"})) << "the deleted piece's rules go, the other piece's stay";
}

// A corner made on a curve stroke regenerates the stroke in its place: the
// same ends, the points in order along it, inside the piece.
TEST_F(DigiPieceEditTest, AlterVtxRegeneratesTheStrokeBetweenItsEnds) {
  const int16_t h = DigitizeWithStroke();
  p.digitizer.ModifyNotchMode = 1;
  int16_t middle = 0;
  for (int16_t v : Marks(h))
    if (p.store.ElemX[v] == 40 && p.store.ElemY[v] == 40) middle = v;
  ASSERT_NE(middle, 0);
  const std::vector<std::pair<float, float>> corners = Corners(h);
  Execute("Pdg_AlterVtx", {9}, [&](auto& in) {
    in.StepElement[0] = middle;
    in.StepElementNumber[0] = p.store.ElemNumber[middle];
    in.StepX[0] = 40, in.StepY[0] = 40;
  });
  const std::vector<int16_t> m = Marks(h);
  ASSERT_GE(m.size(), 5u);
  const store::ElementStore& st = p.store;
  EXPECT_EQ(std::pair(st.ElemX[m.front()], st.ElemY[m.front()]), std::pair(20.0f, 20.0f));
  EXPECT_EQ(std::pair(st.ElemX[m.back()], st.ElemY[m.back()]), std::pair(80.0f, 20.0f));
  for (size_t i = 1; i < m.size(); ++i) EXPECT_LT(st.ElemX[m[i - 1]], st.ElemX[m[i]]) << "mark " << i << " follows the stroke";
  EXPECT_TRUE(std::any_of(m.begin(), m.end(), [&](int16_t v) { return st.ElemX[v] == 40 && st.ElemY[v] == 40 && st.ElemValue[v] == 6; }))
      << "the altered point is a corner of the stroke";
  EXPECT_EQ(Corners(h), corners) << "the outline is untouched";
  EXPECT_EQ(store::CheckRing(p), "");
}

}  // namespace
