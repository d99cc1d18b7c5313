// The measure palette: every button starts its command with its steps, the
// point-count option picks the two- or three-point form, seam mode gives the
// first control-point step the seam's entry operation, and activating the
// palette puts the options on it without running their clicks.
#include "cad/pieces/measure_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/pieces/modify_form.h"
#include "cad/pieces/piece_measure.h"
#include "cad/pieces/tests/piece_builder.h"
#include "cad/store/chains.h"
#include "platform/ui_model.h"

namespace {

using namespace tamsu;
namespace ui = platform::ui;

struct MeasureFormTest : piecetest::PieceTest {
  void SetUp() override {
    PieceTest::SetUp();
    pieces::RegisterModifyPalette(p);
    pieces::RegisterMeasurePalette(p);
    piece = Piece({{0, 0}, {10, 0}, {10, 10}, {0, 0}});
    Reselect();
  }
  void Reselect() {
    p.store.CurrentObject = piece;
    store::LoadCurveToTempPoints(p, piece);
  }
  int16_t piece = 0;
  ui::Form& Form() {
    ui::Form& f = ui::Load(t.ui, pieces::kMeasureForm);
    ui::Show(t.ui, f);
    return f;
  }
};

TEST_F(MeasureFormTest, EveryButtonStartsItsCommand) {
  ui::Form& f = Form();
  for (const drafting::PaletteButton& b : pieces::MeasurePalette()) {
    std::string control(b.control);
    const bool three = control.back() == '3';
    if (three) control.pop_back();
    ASSERT_NE(f.Find(control), nullptr) << control;
    p.pieces.MeasureControlPoints = three ? 1 : 0;
    messages.clear();
    Reselect();
    if (f.Get(control).visible) ui::UserClick(t.ui, f.Get(control));
    else pieces::PressMeasureButton(p, control);
    const auto& r = p.command.record;
    EXPECT_EQ(r.CommandName, b.command) << b.control;
    EXPECT_EQ(r.StepCount, drafting::StepCountOf(b)) << b.control;
    EXPECT_EQ(r.RepeatStep, b.repeat) << b.control;
    EXPECT_TRUE(messages.empty()) << b.control;
  }
}

TEST_F(MeasureFormTest, ThreeControlPointsAndSeamMode) {
  Form();
  p.pieces.MeasureControlPoints = 1;
  pieces::PressMeasureButton(p, "MeasItv");
  EXPECT_EQ(p.command.record.CommandName, "Mea_MeasItv3Pts");
  EXPECT_EQ(p.command.record.StepCount, 3);
  EXPECT_EQ(p.command.record.RepeatStep, 1);
  const struct {
    const char* control;
    int16_t seam;
  } kCases[] = {{"MeasItv", -53}, {"AlongItv", -53}, {"DivItv", -53}, {"FixItv", -53}, {"ParallelGrade", 0}};
  for (int16_t seam : {0, 1}) {
    pieces::SetModifySeamOption(p, seam);
    for (const auto& c : kCases) {
      pieces::PressMeasureButton(p, c.control);
      EXPECT_EQ(p.command.record.StepOps[0], seam ? c.seam : 0) << c.control << " " << seam;
    }
  }
}

TEST_F(MeasureFormTest, ActivatingPutsTheOptionsOnTheControls) {
  p.pieces.MeasureControlPoints = 7;  // not a choice: counts as two
  p.pieces.ModifySeamOption = 1;
  p.pieces.AreaInclSeam = 1;
  ui::Form& f = Form();
  EXPECT_EQ(p.pieces.MeasureControlPoints, 0);
  EXPECT_EQ(f.Get("Meas2Pts").value, 1);
  EXPECT_EQ(f.Get("MeaSti").value, 1);
  EXPECT_EQ(f.Get("AreaInclSeamChk").value, 1);
  EXPECT_EQ(p.pieces.ModifySeamOption, 1) << "the option clicks did nothing while activating";
  ui::UserClick(t.ui, f.Get("MeaPat"));
  EXPECT_EQ(p.pieces.ModifySeamOption, 0);
  p.command.HelpWindowVisible = true;
  ui::UserClick(t.ui, f.Get("MeaSti"));
  EXPECT_EQ(p.pieces.ModifySeamOption, 0) << "with help open the click shows help only";
}

// Without the area window registered (the piece tables register it in the
// program): "Piece Areas"
// names it with message 135 and opens nothing; the seam check still takes
// the option.
TEST_F(MeasureFormTest, PieceAreasNamesItsMissingWindow) {
  ui::Form& f = Form();
  messages.clear();
  ui::UserClick(t.ui, f.Get("ShowPcsArea"));
  ASSERT_EQ(messages, (std::vector<int16_t>{135}));
  EXPECT_EQ(messageTexts.back(), "DspPcsArea");
  EXPECT_EQ(ui::FindForm(t.ui, "DspPcsArea"), nullptr);
  EXPECT_EQ(p.translate.table.TextRowCount, 0);
  ui::UserClick(t.ui, f.Get("AreaInclSeamChk"));
  EXPECT_EQ(p.pieces.AreaInclSeam, 1);
}

// The parallel grade run as a replay does, on a recorded straight stretch
// 0,0 - 5,0 - 10,0.
struct ParallelGradeTest : piecetest::PieceTest {
  void Grade(const piecetest::Pts& outline, std::initializer_list<std::pair<float, float>> recorded) {
    piece = Piece(outline);
    LoadTempPoints(piece, std::vector<int16_t>(outline.size(), 2));
    auto& aux = p.work.Aux;
    aux.Count = 0;
    for (auto [x, y] : recorded) {
      ++aux.Count;
      aux.X[aux.Count] = x, aux.Y[aux.Count] = y;
    }
    auto& in = p.command.input;
    in.StepElement[0] = 1, in.StepElement[1] = 2, in.StepElement[2] = 3;
    p.command.record.CommandVerb = "ParallelGrade";
    p.command.ReplayState[1] = 1;
    pieces::RunMeaCommand(p);
    p.command.ReplayState[1] = 0;
  }
  std::pair<float, float> At(int i) const {
    const int16_t e = Vertex(piece, i);
    return {p.store.ElemX[e], p.store.ElemY[e]};
  }
  int16_t piece = 0;
};

TEST_F(ParallelGradeTest, TheOffsetChangesLinearlyFromEndToEnd) {
  // d0 = 0, d1 = 2; the vertex halfway along the stretch ends 1 from the line.
  Grade({{0, 0}, {4.6f, 3}, {10, 2}, {10, -5}, {0, -5}, {0, 0}}, {{0, 0}, {5, 0}, {10, 0}});
  EXPECT_EQ(p.command.record.CommandDone, 1);
  EXPECT_NEAR(At(2).first, 4.6f, 1e-5);
  EXPECT_NEAR(At(2).second, 1, 1e-5);
  EXPECT_EQ(At(3), (std::pair<float, float>{10, 2})) << "the ends stay";
}

TEST_F(ParallelGradeTest, EndsOnTheRecordedShapeLeaveTheStretch) {
  Grade({{0, 0}, {4, 3}, {10, 0}, {10, -5}, {0, -5}, {0, 0}}, {{0, 0}, {5, 0}, {10, 0}});
  EXPECT_EQ(p.command.record.CommandDone, 1);
  EXPECT_EQ(At(2), (std::pair<float, float>{4, 3}));
}

TEST_F(ParallelGradeTest, AVertexBeyondEverySegmentFollowsTheNearestEnd) {
  // The foot of 12,3 falls past the recorded end: it follows the last segment's line.
  Grade({{0, 0}, {12, 3}, {10, 2}, {10, -5}, {0, -5}, {0, 0}}, {{0, 0}, {5, 0}, {10, 0}});
  EXPECT_NEAR(At(2).first, 12, 1e-5);
  EXPECT_GT(At(2).second, 0);
  EXPECT_LT(At(2).second, 3);
}

}  // namespace
