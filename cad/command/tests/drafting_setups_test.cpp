// The rubber-band set-up of the drafting steps, driven as the palettes drive
// them: the earlier steps are answered, and the step that becomes current
// leaves the anchors, values and line its figure reads, or the plain preview.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cad/command/command.h"
#include "cad/store/element_store.h"
#include "testing/command_driver.h"
#include "testing/program_fixture.h"

namespace {

using namespace tamsu::command;
using Driver = protamsu::testing::CommandDriver;

struct SetUpTest : protamsu::testing::ProgramFixture {
  void SetUp() override {
    ProgramFixture::SetUp();
    UseOwnTools();
  }
  RubberBandState& Band() { return p.command.rubber; }
  // Earlier data that an operation must either replace or keep.
  void Leftovers() {
    Band().RubberBandAnchorX = {91, 92, 93, 94};
    Band().RubberBandAnchorY = {81, 82, 83, 84};
    Band().RubberBandValues = {71, 72};
    Band().RubberBandLine = {61, 62, 63};
  }
};

constexpr float kNear = 1e-4f;

// An answer to one step: a typed value or a clicked point.
struct Input {
  std::optional<std::string> typed;
  float x = 0, y = 0;
};
Input Typed(std::string s) { return {std::move(s)}; }
Input At(float x, float y) { return {std::nullopt, x, y}; }

TEST_F(SetUpTest, EachStepPreparesTheDataOfItsFigure) {
  using S = Driver::Step;
  const S v{kStepValue}, pt{kStepPoint};
  const struct {
    const char* name;
    std::vector<S> steps;
    std::vector<Input> inputs;  // answers to the steps before the one prepared
    int16_t plain;
    std::vector<float> values, anchors, line;  // expected; anchors as x0, y0, x1, y1; empty = left
  } kCases[] = {
      {"Pt_RelXY", {v, v, {kStepPoint, "", "", 1}}, {Typed("3"), Typed("-4")}, 0, {3, -4}, {}, {}},
      {"Pt_RelXHyp", {v, v, {kStepPoint, "", "", 2}}, {Typed("3"), Typed("-5")}, 0, {3, -4}, {}, {}},
      {"Pt_RelYHyp", {v, v, {kStepPoint, "", "", 3}}, {Typed("3"), Typed("-5")}, 0, {-4, 3}, {}, {}},
      {"Pt_RelAngHyp", {v, v, {kStepPoint, "", "", 4}}, {Typed("90"), Typed("2")}, 0, {0, 2}, {}, {}},
      {"Pt_Shoulder", {v, v, {kStepPoint, "", "", 5}}, {Typed("-3"), Typed("4")}, 0, {-1.8f, 2.4f}, {}, {}},
      {"Pt_Shoulder", {v, v, {kStepPoint, "", "", 5}}, {Typed("0"), Typed("0")}, 1, {}, {}, {}},  // no direction
      {"Pt_AlongLn", {v, pt, pt, {kStepPoint, "", "", 6}}, {Typed("2"), At(0, 0), At(10, 0)}, 0, {2, 0}, {}, {}},
      {"Pt_Orthogonal", {v, pt, pt, {kStepPoint, "", "", 7}}, {Typed("2"), At(0, 0), At(10, 0)}, 0, {0, 2}, {}, {}},
      {"Pt_RelDeg3Hyp", {v, pt, {kStepPoint, "", "", 8}}, {Typed("6"), At(4, 5)}, 0, {6, 72}, {91, 81, 4, 5}, {}},
      {"Ln_PosPos", {pt, {kStepPoint, "", "", 21}}, {At(4, 5)}, 0, {}, {4, 5, 92, 82}, {}},
      {"Ln_PosPos", {{kStepPoint, "", "", 21}}, {}, 1, {}, {}, {}},  // step 1 has no previous point
      {"Cir_Diameter", {pt, {kStepPoint, "", "", 43}}, {At(-2, 7)}, 0, {}, {-2, 7, 92, 82}, {}},
      {"Ln_AngPos", {v, {kStepPoint, "", "", 22}}, {Typed("30")}, 0, {}, {}, {0.5f, -0.8660254f, 63}},
      {"Wks_Mirror", {v, v, {kStepPoint, "", "", 26}}, {Typed("0"), Typed("90")}, 0, {}, {}, {1, 0, 63}},
      {"Cir_RadCnt", {v, {kStepPoint, "", "", 41}}, {Typed("2.5")}, 0, {2.5f, 72}, {}, {}},
      {"Cir_Circum", {v, {kStepPoint, "", "", 45}}, {Typed("31.4159265")}, 0, {5, 72}, {}, {}},
      {"Cir_Pos3", {pt, pt, {kStepPoint, "", "", 44}}, {At(1, 2), At(3, 4)}, 0, {}, {1, 2, 3, 4}, {}},
      {"Pat_DivPat", {pt, pt, {kStepPoint, "", "", 70}}, {At(1, 2), At(3, 4)}, 0, {}, {3, 4, 92, 82}, {}},
      {"Wks_FramePt", {pt, {kStepPoint, "", "", 71}}, {At(1, 2)}, 0, {}, {1, 2, 92, 82}, {}},
      {"EsSg_HalfRectXY", {pt, {kStepPoint, "", "", 101}}, {At(1, 2)}, 0, {}, {1, 2, 92, 82}, {}},
      {"EsSg_AngHypEsSg", {pt, pt, {kStepPoint, "", "", 103}}, {At(0, 0), At(-1, -1)}, 0, {225, 72}, {0, 0, -1, -1}, {}},
      {"Sgm_Draw", {{kStepPoint, "", "", 61}}, {}, 1, {}, {}, {}},  // no pattern object: no linked vertex
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Leftovers();
    Driver run{p};
    // The steps before the prepared one are answered; the last step's own
    // operation fills the data as the step becomes current.
    run.Define(c.name, std::span<const S>(c.steps.data(), c.steps.size()));
    for (const Input& in : c.inputs) {
      if (in.typed)
        run.Type(*in.typed);
      else
        run.Click(in.x, in.y);
    }
    ASSERT_EQ(p.command.record.CurrentStep, static_cast<int16_t>(c.steps.size()));
    EXPECT_EQ(Band().PlainRubberBand, c.plain);
    const std::vector<float> values = c.values.empty() ? std::vector<float>{71, 72} : c.values;
    EXPECT_NEAR(Band().RubberBandValues[0], values[0], kNear);
    EXPECT_NEAR(Band().RubberBandValues[1], values[1], kNear);
    const std::vector<float> anchors = c.anchors.empty() ? std::vector<float>{91, 81, 92, 82} : c.anchors;
    EXPECT_EQ(Band().RubberBandAnchorX[0], anchors[0]);
    EXPECT_EQ(Band().RubberBandAnchorY[0], anchors[1]);
    EXPECT_EQ(Band().RubberBandAnchorX[1], anchors[2]);
    EXPECT_EQ(Band().RubberBandAnchorY[1], anchors[3]);
    const std::vector<float> line = c.line.empty() ? std::vector<float>{61, 62, 63} : c.line;
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(Band().RubberBandLine[i], line[i], kNear) << i;
  }
}

// The operations that read the store: the line of a picked element, the
// picked easy segment's direction, the linked vertex of the current pattern
// object; an element without a direction gives the plain preview.
TEST_F(SetUpTest, ElementStepsTakeWhatTheStoreHolds) {
  auto& s = p.store;
  auto& in = p.command.input;
  auto segment = [&](int16_t e, float x1, float y1, float x2, float y2) {
    s.ElemType[e] = tamsu::store::ElemEasySegmentVertex, s.ElemNext[e] = static_cast<int16_t>(e + 1);
    s.ElemX[e] = x1, s.ElemY[e] = y1, s.ElemX[e + 1] = x2, s.ElemY[e + 1] = y2;
  };
  s.ElemX[300] = 1, s.ElemY[300] = 2, s.ElemValue[300] = 3;  // no vertex: its line as it stands
  segment(400, 0, 0, -1, -1);                                // direction 225
  segment(410, 0, 0, std::cos(3.1415927f * 180.5f / 180), std::sin(3.1415927f * 180.5f / 180));
  segment(420, 5, 5, 5, 5);                                  // coincident vertices
  s.CurrentObject = 500, s.ElemType[500] = tamsu::store::KindPattern;
  s.InsertAnchors[1] = 501, s.ElemType[501] = tamsu::store::ElemOutlineVertex;
  s.ElemX[501] = 7, s.ElemY[501] = -8;
  p.pieces.MirrorAngle = 150;
  const float r = 1 / std::sqrt(2.0f);
  const struct {
    int16_t code, element;
    int16_t plain;
    std::vector<float> line;  // a, b, c; empty = left
    float value0;             // RubberBandValues[0]
    std::vector<float> anchors;
  } kCases[] = {
      {23, 300, 0, {1, 2, 3}, 71, {91, 81, 92, 82}},
      {24, 300, 0, {2, -1, 3}, 71, {91, 81, 92, 82}},  // turned by a right angle
      {23, 420, 1, {}, 71, {91, 81, 92, 82}},          // no direction: plain, not the last command's line
      {98, 400, 0, {r, -r, 0}, 45, {0, 0, -1, -1}},    // 225 modulo 180
      {98, 410, 0, {}, 0, {}},                          // 180.5 rounds to 180 (halves to even): 0
      {98, 420, 1, {}, 71, {91, 81, 92, 82}},
      {25, 0, 0, {0.5f, 0.8660254f, 63}, 71, {91, 81, 92, 82}},  // the facing mirror angle, 150
      {61, 0, 0, {}, 71, {7, -8, 92, 82}},
      {67, 0, 0, {}, 71, {7, -8, 92, 82}},
  };
  auto& r2 = p.command.record;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.code);
    SCOPED_TRACE(c.element);
    Leftovers();
    r2.StepCount = 2;
    r2.CurrentStep = 2;
    r2.StepOps[1] = c.code;
    in.StepPickElement[0] = c.element;
    RunStepOperation(p);
    EXPECT_EQ(Band().PlainRubberBand, c.plain);
    EXPECT_NEAR(Band().RubberBandValues[0], c.value0, kNear);
    if (!c.anchors.empty()) {
      EXPECT_NEAR(Band().RubberBandAnchorX[0], c.anchors[0], kNear);
      EXPECT_NEAR(Band().RubberBandAnchorY[0], c.anchors[1], kNear);
      EXPECT_NEAR(Band().RubberBandAnchorX[1], c.anchors[2], kNear);
      EXPECT_NEAR(Band().RubberBandAnchorY[1], c.anchors[3], kNear);
    }
    const std::vector<float> line = c.line.empty() ? std::vector<float>{61, 62, 63} : c.line;
    if (c.code != 98 || c.element != 410) {
      for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(Band().RubberBandLine[i], line[i], kNear) << i;
    }
  }
  s.CurrentObject = 0;  // and without the pattern object: no linked vertex
  r2.StepOps[1] = 62;
  RunStepOperation(p);
  EXPECT_EQ(Band().PlainRubberBand, 1);
}

}  // namespace
