// Hatch lines and dimension labels as they are drawn: the hatch object's
// lines over its boundary (one set, two sets, the even-odd rule), the
// stored stretches and their limit; the dimension's label box by kind and
// the fit rule, the extension lines and leaders as drawn, and nothing
// drawn during a replay that is not shown.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cad/drafting/dimensions.h"
#include "cad/drafting/drafting.h"
#include "cad/drafting/hatches.h"
#include "cad/drafting/tests/drafting_fixture.h"
#include "cad/geomutil/extents.h"
#include "cad/geomutil/text_util.h"
#include "cad/words/messages.h"

namespace tamsu::drafting {
namespace {

using testing::DraftingTest;

constexpr int32_t kRed = 0x0000FF;

struct AnnotationsTest : DraftingTest {
  void SetUp() override {
    DraftingTest::SetUp();
    RegisterDrawers(p);
    p.command.record.FamilyColour = kRed;
    canvas.BackColor = p.shell.layout.BackgroundColour;  // erasing draws in it
    canvas.Cls();
    const platform::PixelPoint corner = canvas.ToPixel(-390, -190);
    background = canvas.PixelColour(corner.x, corner.y);
  }
  int32_t background = 0;

  // A hatch object with the given parameters; its boundary follows.
  int16_t Hatch(float angle, float spacing, float kind, float angle2 = 0, float spacing2 = 0) {
    store::BeginObject(p, store::KindHatch);
    const int16_t h = p.store.CurrentObject;
    auto& s = p.store;
    const int16_t s2 = store::ServiceElement(s, h, 2), s3 = store::ServiceElement(s, h, 3);
    s.ElemType[s2] = s.ElemType[s3] = store::ElemHatchLine;
    s.ElemAttr[s2] = kRed * 10;
    s.ElemX[s2] = angle;
    s.ElemY[s2] = spacing;
    s.ElemValue[s2] = kind;
    s.ElemX[s3] = angle2;
    s.ElemY[s3] = spacing2;
    return h;
  }
  void Vertex(int16_t type, float x, float y, float value) {
    p.command.record.FamilyColour = 0;  // the connect flag: a boundary of its own
    float v = value;
    store::AddObjectVertex(p, type, x, y, v, 0);
  }
  void Rectangle(float x0, float y0, float x1, float y1) {
    Vertex(store::ElemOutlineVertex, x0, y0, 0);
    Vertex(store::ElemOutlineVertex, x1, y0, 1);
    Vertex(store::ElemOutlineVertex, x1, y1, 1);
    Vertex(store::ElemOutlineVertex, x0, y1, 1);
    Vertex(store::ElemOutlineVertex, x0, y0, 1);
  }
  bool Lit(float x, float y) const {
    const platform::PixelPoint px = canvas.ToPixel(x, y);
    return canvas.PixelColour(px.x, px.y) != background;
  }
  // The rows of the column at x that carry a hatch line, from y0 to y1.
  std::vector<int> LitRows(float x, int y0, int y1) const {
    std::vector<int> rows;
    for (int y = y0; y <= y1; ++y)
      if (Lit(x, static_cast<float>(y))) rows.push_back(y);
    return rows;
  }

  // A dimension of the kind with its points, decimals, size and value.
  int16_t Dimension(int16_t kind, std::array<float, 6> points, float digits, float size, float v) {
    store::BeginObject(p, store::KindDimension);
    const int16_t h = p.store.CurrentObject;
    auto& s = p.store;
    int16_t e = store::ServiceElement(s, h, 1);
    const float values[] = {digits, size, v};
    for (int k = 0; k < 3; ++k) {
      e = s.ElemNext[e];
      s.ElemType[e] = kind;
      s.ElemAttr[e] = kRed * 10;
      s.ElemX[e] = points[static_cast<size_t>(2 * k)];
      s.ElemY[e] = points[static_cast<size_t>(2 * k + 1)];
      s.ElemValue[e] = values[k];
    }
    p.store.CurrentObject = 0;
    return h;
  }
  std::array<float, 4> LabelBox(int16_t h) {
    geomutil::UpdateObjectBounds(p, h);
    const int16_t s1 = store::ServiceElement(p.store, h, 1);
    return {p.store.ElemX[h], p.store.ElemY[h], p.store.ElemX[s1], p.store.ElemY[s1]};
  }
};

TEST_F(AnnotationsTest, RectangleHatchedWithOneSetHasLinesInsideOnly) {
  const int16_t h = Hatch(0, 10, 1);
  Rectangle(0, 0, 100, 50);
  DrawHatchElement(p, h, -1);
  EXPECT_EQ(LitRows(50, -5, 55), (std::vector<int>{10, 20, 30, 40})) << "the top edge gives no line";
  EXPECT_FALSE(Lit(-5, 20));
  EXPECT_FALSE(Lit(105, 20));
  DrawHatchElement(p, h, 0);  // erases
  EXPECT_TRUE(LitRows(50, -5, 55).empty());
}

// A piece's hatched symbol is drawn in the middle of commands (a seam
// built again erases and draws its piece): it hatches the figure and hands
// the outline, auxiliary and crossing buffers back as the command left them.
TEST_F(AnnotationsTest, AHatchedSymbolLeavesTheWorkBuffersAsItFoundThem) {
  store::AuxPointBuffer& a = p.work.Aux;
  OutlineBuffer& o = p.outline;
  for (int i = 1; i <= 3; ++i) {
    a.X[i] = 100.0f + i, a.Y[i] = 200.0f + i, a.PointMark[i] = static_cast<int16_t>(i);
    a.SectionMark[i] = static_cast<int16_t>(i % 2), a.FixedMark[i] = i * 7;
    o.X[i] = -10.0f * i, o.Y[i] = 5.0f * i, o.Pen[i] = static_cast<int16_t>(i % 2);
  }
  a.Count = 3, o.Count = 3;
  p.crossings.Count = 2, p.crossings.X[1] = 11, p.crossings.X[2] = 12, p.crossings.Y[1] = 13;
  const store::AuxPointBuffer auxBefore = a;
  const OutlineBuffer outlineBefore = o;
  const CrossingList crossingsBefore = p.crossings;
  const store::HatchFigure square{{0, 40, 40, 0}, {0, 0, 40, 40}};
  HatchFigureLines(p, square, 0, 10, kRed);
  EXPECT_EQ(LitRows(20, -5, 45), (std::vector<int>{10, 20, 30})) << "the figure hatched";
  ASSERT_EQ(a.Count, 3);
  ASSERT_EQ(o.Count, 3);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(a.X[i], auxBefore.X[i]) << i;
    EXPECT_EQ(a.Y[i], auxBefore.Y[i]) << i;
    EXPECT_EQ(a.PointMark[i], auxBefore.PointMark[i]) << i;
    EXPECT_EQ(a.SectionMark[i], auxBefore.SectionMark[i]) << i;
    EXPECT_EQ(a.FixedMark[i], auxBefore.FixedMark[i]) << i;
    EXPECT_EQ(o.X[i], outlineBefore.X[i]) << i;
    EXPECT_EQ(o.Y[i], outlineBefore.Y[i]) << i;
    EXPECT_EQ(o.Pen[i], outlineBefore.Pen[i]) << i;
  }
  EXPECT_EQ(p.crossings.Count, crossingsBefore.Count);
  EXPECT_EQ(p.crossings.X, crossingsBefore.X);
  EXPECT_EQ(p.crossings.Y, crossingsBefore.Y);
}

// The outline buffer is a shared work buffer: a hatch built in it after
// another user left points there (below the boundary, away from it) is
// hatched from its own boundary alone, its lines spaced from its own
// lowest point and nothing drawn outside it.
TEST_F(AnnotationsTest, AHatchIgnoresWhatTheOutlineBufferHeldBefore) {
  auto leaveOutline = [&] {
    OutlineBuffer& o = p.outline;
    o.Count = 2;
    o.X[1] = -50, o.Y[1] = -3, o.Pen[1] = 0;
    o.X[2] = -40, o.Y[2] = 60, o.Pen[2] = 1;
  };
  leaveOutline();
  const int16_t h = Hatch(0, 10, 1);
  Rectangle(0, 0, 100, 50);
  DrawHatchElement(p, h, -1);
  EXPECT_EQ(LitRows(50, -5, 55), (std::vector<int>{10, 20, 30, 40})) << "the object";
  EXPECT_TRUE(LitRows(-20, -5, 55).empty()) << "the object";

  canvas.Cls();
  leaveOutline();
  const store::HatchFigure square{{0, 40, 40, 0}, {0, 0, 40, 40}};
  HatchFigureLines(p, square, 0, 10, kRed);
  EXPECT_EQ(LitRows(20, -5, 45), (std::vector<int>{10, 20, 30})) << "the symbol figure";
  EXPECT_TRUE(LitRows(-20, -5, 55).empty()) << "the symbol figure";
}

TEST_F(AnnotationsTest, KindTwoWithoutSecondSpacingCrossesAtNinetyDegrees) {
  const int16_t h = Hatch(0, 10, 2);
  Rectangle(0, 0, 100, 50);
  DrawHatchElement(p, h, -1);
  EXPECT_EQ(LitRows(55, -5, 55), (std::vector<int>{10, 20, 30, 40}));
  // The second set: vertical lines 10 apart across x.
  std::vector<int> columns;
  for (int x = 1; x < 100; ++x)
    if (Lit(static_cast<float>(x), 25)) columns.push_back(x);
  EXPECT_GE(columns.size(), 9u);
}

TEST_F(AnnotationsTest, OverlappingCirclesLeaveTheirCommonPartEmpty) {
  const int16_t h = Hatch(0, 2, 1);
  Vertex(store::ElemCircleVertex, 0, 0, 20);
  Vertex(store::ElemCircleVertex, 20, 0, 20);
  DrawHatchElement(p, h, -1);
  EXPECT_FALSE(LitRows(-10, -15, 15).empty()) << "inside the first circle only";
  EXPECT_TRUE(LitRows(10, -15, 15).empty()) << "inside both: even-odd";
  EXPECT_FALSE(LitRows(30, -15, 15).empty()) << "inside the second only";
}

TEST_F(AnnotationsTest, StoredStretchesAlignToStepFourAndStopAtTheBuffersEnd) {
  OutlineBuffer& o = p.outline;
  auto load = [&] {
    o.Count = 0;
    const float pts[][2] = {{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}};
    for (const auto& pt : pts) {
      ++o.Count;
      o.X[o.Count] = pt[0];
      o.Y[o.Count] = pt[1];
      o.Pen[o.Count] = o.Count == 1 ? int16_t{0} : int16_t{1};
    }
  };
  load();
  p.command.input.StepX[3] = 0;
  p.command.input.StepY[3] = 15;  // lines through y = 15, so 5, 15, 25, 35, 45
  float kind = 1;
  GenerateHatchLines(p, 0, 10, kind, -1);
  ASSERT_EQ(p.work.Aux.Count, 10);
  EXPECT_FLOAT_EQ(p.work.Aux.Y[1], 5);
  EXPECT_FLOAT_EQ(p.work.Aux.Y[9], 45);
  EXPECT_EQ(p.command.record.FamilyColour, p.shell.layout.PatternColour);
  EXPECT_TRUE(messages.empty());

  load();
  p.drawing.PickSize = 0.001f;
  kind = 1;
  GenerateHatchLines(p, 0, 0.0005f, kind, -1);  // dense, one PickSize apart: 50,000 lines would not fit
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(p.work.Aux.Count, store::kWorkBufferSize);
  EXPECT_EQ(messages, (std::vector<int16_t>{words::kMsgHatchStoreFull}));
}

TEST_F(AnnotationsTest, HorizontalLabelInsideWhenItFitsElseBeforeTheFirstLeader) {
  // Size 1: arrow length and advance 0.5.
  struct Case {
    const char* what;
    std::array<float, 6> points;
    std::array<float, 4> box;
  } cases[] = {
      // "12.5" is 2 units long: centred between 0 and 12.5 on y 10.
      {"picked right to left", {12.5f, 0, 0, 0, 0, 10}, {5.25f, 7.25f, 9.5f, 10.5f}},
      // "12" is 1 unit long.
      {"a whole distance", {0, 0, 12, 0, 3, -10}, {5.5f, 6.5f, -10.5f, -9.5f}},
      // "1": 2h + 0.5 = 1.5 does not fit into 1; it ends 2h left of x 0.
      {"too short", {0, 0, 1, 0, 0, 5}, {-1.5f, -1, 4.5f, 5.5f}},
  };
  for (const Case& c : cases) {
    const int16_t h = Dimension(store::ElemDimHorizontal, c.points, 2, 1, 0);
    const std::array<float, 4> box = LabelBox(h);
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(box[i], c.box[i], 1e-5) << c.what << " " << i;
  }
}

TEST_F(AnnotationsTest, VerticalAndRadiusLabels) {
  // Vertical: "8" read upwards at x 20, centred between y 0 and 8.
  const int16_t v = Dimension(store::ElemDimVertical, {0, 8, 0, 0, 20, 0}, 2, 1, 0);
  std::array<float, 4> box = LabelBox(v);
  EXPECT_NEAR(box[0], 19.5f, 1e-5);
  EXPECT_NEAR(box[1], 20.5f, 1e-5);
  EXPECT_NEAR(box[2], 3.75f, 1e-5);
  EXPECT_NEAR(box[3], 4.25f, 1e-5);
  // Radius 10 with the label point inside the circle, right of the centre:
  // the label goes to the side of the centre (left and above).
  const int16_t r = Dimension(store::ElemDimRadius, {5, 0, 0, 0, 0, 0}, 2, 1, 10);
  box = LabelBox(r);
  EXPECT_NEAR(box[1], 5, 1e-5) << "it ends at the label point";
  EXPECT_NEAR(box[0], 4, 1e-5) << "\"10\": two advances";
  EXPECT_NEAR(box[2], 0, 1e-5);
  EXPECT_NEAR(box[3], 1, 1e-5);
}

TEST_F(AnnotationsTest, LabelsOfEveryKindStandAtTheMiddleOfTheirLineOrArc) {
  // Size 2: an advance of 1 a character, 2 across.
  struct Case {
    const char* what;
    int16_t kind;
    std::array<float, 6> points;
    float v;
    int16_t angleFactor;
    std::array<float, 4> box;
  } cases[] = {
      // "8" read upwards at x 10, its middle at y 9, halfway from 5 to 13.
      {"vertical, picked downwards", store::ElemDimVertical, {0, 13, 0, 5, 10, 0}, 0, 0, {9, 11, 8.5f, 9.5f}},
      // From (16, 28) to (10, 20), 10 long, placed at (9, 27): 5 off the
      // middle of the chord. "10" along the line, centred on that point.
      {"slant, picked right to left", store::ElemDimSlant, {16, 28, 10, 20, 9, 27}, 0, 0, {7.6f, 10.4f, 25.6f, 28.4f}},
      // 60 degrees from 60 to 120 about the origin, radius 10: "60" on the
      // arc's top, outside it.
      {"angle in degrees", store::ElemDimAngle, {0, 0, 60, 120, 0, 0}, 10, 0, {-1, 1, 10, 12}},
      {"angle in radians", store::ElemDimAngle, {0, 0, 60, 120, 0, 0}, 10, 1, {-2, 2, 10, 12}},  // "1.05"
      // Radius 10, the label point straight below the centre, outside:
      // "10" reads rightwards below the point.
      {"radius below its centre", store::ElemDimRadius, {0, -15, 0, 0, 0, 0}, 10, 0, {0, 2, -17, -15}},
  };
  for (const Case& c : cases) {
    p.settings.AngleFactor = c.angleFactor;
    const int16_t h = Dimension(c.kind, c.points, 2, 2, c.v);
    const std::array<float, 4> box = LabelBox(h);
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(box[i], c.box[i], 1e-4) << c.what << " " << i;
  }
}

TEST_F(AnnotationsTest, ExtensionLinesPassTheDimensionLineAndShortOnesHaveTheirLeadersOutside) {
  // Size 10: arrows of 5, extension lines 2.5 past the dimension line.
  const int16_t v = Dimension(store::ElemDimVertical, {0, -100, 60, -40, 100, 0}, 0, 10, 0);
  const int16_t s = Dimension(store::ElemDimSlant, {-150, -100, -90, -20, -160, -30}, 0, 10, 0);
  // Horizontal 6 long: "6" and two arrows do not fit; leaders outside.
  const int16_t h = Dimension(store::ElemDimHorizontal, {200, 100, 206, 100, 0, 150}, 0, 10, 0);
  // Slant 10 long on its chord: too short as well.
  const int16_t t = Dimension(store::ElemDimSlant, {200, -100, 206, -92, 203, -96}, 0, 10, 0);
  for (int16_t d : {v, s, h, t}) DrawDimensionElement(p, d, -1);
  struct Case {
    const char* what;
    float x, y;
    bool lit;
  } cases[] = {
      {"vertical's second extension line at the dimension line", 99, -40, true},
      {"vertical's second extension line past it", 101.5f, -40, true},
      {"vertical's second extension line ends", 104, -40, false},
      // The slant's dimension line is 50 off the chord along (-0.8, 0.6),
      // on its upper left; its second end at (-130, 10).
      {"slant's second extension line, past the dimension line", -131, 11, true},
      {"slant's second extension line, ends", -134, 13, false},
      {"horizontal's second leader, outside", 212, 150, true},
      {"horizontal, nothing between its arrows' tips", 203, 150, false},
      {"short slant's second leader, outside", 209, -88, true},
  };
  for (const Case& c : cases) EXPECT_EQ(Lit(c.x, c.y), c.lit) << c.what;
}

TEST_F(AnnotationsTest, DimensionsKeepTheSettingsAndAreNotDrawnInAnUnshownReplay) {
  const int16_t h = Dimension(store::ElemDimHorizontal, {0, 0, 30, 0, 0, 10}, 4, 3, 0);
  p.settings.DisplayDigits = 2;
  p.settings.DimTextSize = 0.5f;
  LabelBox(h);
  DrawDimensionElement(p, h, -1);
  EXPECT_EQ(p.settings.DisplayDigits, 2);
  EXPECT_EQ(p.settings.DimTextSize, 0.5f);
  EXPECT_TRUE(Lit(15, 10) || Lit(3, 10)) << "the dimension line is drawn";
  canvas.Cls();
  p.command.ReplayState[0] = 1;
  p.drawing.output.ViewProcessMode = 0;
  const uint64_t before = canvas.ChangeCount();
  DrawDimensionElement(p, h, -1);
  EXPECT_EQ(canvas.ChangeCount(), before);
}

TEST_F(AnnotationsTest, HatchParametersAreSetTakenAndGiven) {
  auto issue = [&](std::string_view verb, std::initializer_list<float> values) {
    auto& r = p.command.record;
    r.CommandName = "Hat_" + std::string(verb);
    r.CommandVerb = std::string(verb);
    r.CommandDone = 0;
    p.command.MacroLayer = 8;
    size_t i = 0;
    for (float v : values) p.command.input.StepValue[i++] = v;
    RunHatchCommand(p);
    return r.CommandDone != 0;
  };
  ASSERT_TRUE(issue("VaryHatPara", {30, 5, 2}));
  EXPECT_EQ(p.settings.HatchKind, 2.0f);
  EXPECT_EQ(p.command.MacroLayer, 0) << "not journaled";
  ASSERT_TRUE(issue("VaryHatPara", {30, 5, 7}));
  EXPECT_EQ(p.settings.HatchKind, 1.0f);
  ASSERT_TRUE(issue("VaryHatPara1", {45, 0}));
  EXPECT_EQ(p.drafting.HatchAngle2, 90) << "no second spacing: at right angles";
  p.drafting.ArcStepValue = 12;
  ASSERT_TRUE(issue("ArcSecNo", {0, 40}));
  EXPECT_EQ(p.drafting.ArcStepMode, 0);
  EXPECT_EQ(p.drafting.ArcStepValue, 12);
  ASSERT_TRUE(issue("ArcSecNo", {2, 40.7f}));
  EXPECT_EQ(p.drafting.ArcStepMode, 2);
  EXPECT_EQ(p.drafting.ArcStepValue, 40);

  // Given to a hatch: the records -26 and -28 go before the command.
  const int16_t h = Hatch(0, 10, 1);
  Rectangle(0, 0, 100, 50);
  p.store.CurrentObject = 0;
  p.settings.HatchKind = 2;
  p.drafting.HatchAngle2 = 15;
  p.drafting.HatchSpacing2 = 4;
  p.command.input.StepPickObject[0] = h;
  ASSERT_TRUE(issue("EditHatPara", {}));
  const std::vector<std::string> j = NewLines();
  ASSERT_EQ(j.size(), 2u);
  EXPECT_EQ(j[0], "-26,30,5,2,2,40");
  EXPECT_EQ(j[1], "-28,15,4");
  const int16_t s3 = store::ServiceElement(p.store, h, 3);
  EXPECT_EQ(p.store.ElemNumber[s3], 40);
  EXPECT_EQ(p.store.ElemY[s3], 4);
  // Taken back from it.
  p.settings.HatchSpacing = 1;
  ASSERT_TRUE(issue("GetHatPara", {}));
  EXPECT_EQ(p.settings.HatchSpacing, 5);
  EXPECT_EQ(p.drafting.HatchAngle2, 15);
}

TEST_F(AnnotationsTest, ASelectionWithoutARunAddsNothing) {
  float r = 5;
  store::AddObjectVertex(p, store::ElemCircleVertex, 0, 0, r, 0);
  auto& rec = p.command.record;
  for (std::string_view verb : {"SelPoly", "SelPcs"}) {
    rec.CommandVerb = std::string(verb);
    rec.CommandDone = 0;
    p.command.input.StepPickObject[0] = p.store.CurrentObject;
    p.command.input.StepPickElement[0] = 0;
    RunHatchCommand(p);
    EXPECT_EQ(rec.CommandDone, 0) << verb;
    EXPECT_EQ(p.workspace.Selection.SelCount, 0) << verb;
  }
}

}  // namespace
}  // namespace tamsu::drafting
