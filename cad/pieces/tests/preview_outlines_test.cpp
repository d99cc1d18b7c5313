// The dragged outlines: what each loader puts into the OutlineBuffer (or the
// ChainBuffer) and what the figures draw at the cursor. A figure is checked
// against the same lines drawn on a second raster of the same scale; every
// figure drawn and erased leaves the drawing area as it was; ClearCommand
// empties what the loaders filled; the segment palette's commands show
// their preview at the step that carries the code and replay as drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "cad/command/command.h"
#include "cad/command/preview/rubber_band.h"
#include "cad/command/stepops/step_ops.h"
#include "cad/drafting/segment_palette.h"
#include "cad/drafting/tests/drafting_fixture.h"
#include "cad/geomutil/picking/drawing_scale.h"
#include "cad/geomutil/text_store.h"
#include "cad/grading/replay.h"
#include "cad/pieces/preview_outlines.h"
#include "cad/words/messages.h"
#include "cad/store/draw_objects.h"
#include "cad/pieces/tests/piece_builder.h"
#include "cad/plot/plot_commands.h"
#include "cad/plot/plot_form.h"
#include "cad/pieces/tests/journaled_piece_test.h"
#include "platform/canvas.h"
#include "platform/ui_model.h"
#include "testing/replay_harness.h"
#include "testing/no_free_file.h"

namespace {

using namespace tamsu;
using piecetest::Pts;

constexpr int32_t kBand = 0x00C000;

struct Seg {
  float x1, y1, x2, y2;
};
using Point = std::tuple<float, float, int16_t>;  // x, y, pen flag

struct OutlinePreviewTest : piecetest::PieceTest {
  void SetUp() override {
    PieceTest::SetUp();
    p.viewScale.BaseUnitsPerPixel = 1;
    geomutil::SetDrawingScale(p);  // x and y -50..50
    canvas.Cls();                  // the redraw's marks gone: the figures alone are compared
    p.shell.RubberBandColour = kBand;
    p.shell.layout.CursorShape = 0;
  }
  std::vector<uint32_t> Raster() const { return {canvas.Pixels(), canvas.Pixels() + 100 * 100}; }
  // The blank raster `before` with these lines drawn on it in exclusive-or.
  std::vector<uint32_t> With(const std::vector<uint32_t>& before, const std::vector<Seg>& lines) const {
    platform::Canvas ref(100, 100);
    ref.ScaleLeft = canvas.ScaleLeft, ref.ScaleTop = canvas.ScaleTop;
    ref.ScaleWidth = canvas.ScaleWidth, ref.ScaleHeight = canvas.ScaleHeight;
    EXPECT_EQ(before, std::vector<uint32_t>(ref.Pixels(), ref.Pixels() + 100 * 100)) << "a blank drawing area";
    ref.DrawMode = platform::kDrawModeXor;
    for (const Seg& s : lines) ref.Line(s.x1, s.y1, s.x2, s.y2, kBand);
    return {ref.Pixels(), ref.Pixels() + 100 * 100};
  }
  // Step `step` of `count` point steps current, carrying `code`.
  void AtStep(int16_t code, int16_t step, int16_t count) {
    auto& r = p.command.record;
    r.StepCount = count;
    r.CurrentStep = step;
    r.StepKinds.fill(command::kStepPoint);
    r.StepOps.fill(0);
    r.StepOps[static_cast<size_t>(step - 1)] = code;
  }
  // The entry operation of the current step, as AdvanceStep runs it.
  void Enter(int16_t code, int16_t step = 2, int16_t count = 2) {
    AtStep(code, step, count);
    command::RunStepOperation(p);
  }
  void Buffer(const std::vector<Point>& pts) {
    auto& o = p.outline;
    o.Count = 0;
    for (auto [x, y, pen] : pts) {
      ++o.Count;
      o.X[o.Count] = x, o.Y[o.Count] = y, o.Pen[o.Count] = pen;
    }
  }
  std::vector<Point> Outline() const {
    std::vector<Point> out;
    for (int i = 1; i <= p.outline.Count; ++i) out.emplace_back(p.outline.X[i], p.outline.Y[i], p.outline.Pen[i]);
    return out;
  }
  void Draw(float x, float y) {
    p.command.rubber.RubberBandPoint = {x, y};
    command::DrawRubberBand(p, x, y);
    p.command.rubber.RubberBandShown = 1;
  }
  // Vertices appended to the current object: type, position and value.
  int16_t AddVertex(int16_t type, float x, float y, float value) {
    float v = value;
    const int16_t e = store::AddObjectVertex(p, type, x, y, v, 0);
    p.store.ElemValue[e] = value;
    return e;
  }
};

void ExpectOutline(const std::vector<Point>& got, const std::vector<Point>& want, const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(std::get<0>(got[i]), std::get<0>(want[i]), 1e-4f) << what << " point " << i + 1;
    EXPECT_NEAR(std::get<1>(got[i]), std::get<1>(want[i]), 1e-4f) << what << " point " << i + 1;
    EXPECT_EQ(std::get<2>(got[i]), std::get<2>(want[i])) << what << " point " << i + 1;
  }
}

// ---- Figures -----------------------------------------------------------------

TEST_F(OutlinePreviewTest, AMovedOutlineFollowsTheCursorFromThePointOfTheStepBefore) {
  const struct {
    const char* what;
    std::vector<Point> buffer;
    std::vector<Seg> drawn;  // at the cursor (5, -3) from the step-1 point (1, 1)
  } kCases[] = {
      {"empty", {}, {}},
      {"one point is no line", {{0, 0, 1}}, {}},
      {"the first segment whatever its flag", {{0, 0, 9}, {10, 0, 9}}, {{4, -4, 14, -4}}},
      {"no line to a point flagged 9",
       {{0, 0, 0}, {10, 0, 1}, {10, 10, 9}, {0, 10, 1}, {0, 0, 0}},
       {{4, -4, 14, -4}, {14, 6, 4, 6}, {4, 6, 4, -4}}},
  };
  for (int16_t code : {171, 172, 174, 175, 176, 177, 178, 180, 195}) {
    for (const auto& c : kCases) {
      SCOPED_TRACE(std::to_string(code) + " " + c.what);
      AtStep(code, 2, 2);
      p.command.input.StepX[0] = 1, p.command.input.StepY[0] = 1;
      Buffer(c.buffer);
      const std::vector<uint32_t> before = Raster();
      Draw(5, -3);
      EXPECT_EQ(Raster(), With(before, c.drawn));
      command::EraseRubberBand(p);
      EXPECT_EQ(Raster(), before) << "drawn twice, nothing is left";
    }
  }
}

TEST_F(OutlinePreviewTest, AGrainLineIsHeldAtTheFractionOfStepOne) {
  const struct {
    float t;
    Seg drawn;  // the line (0, 0)-(20, 10) held at the cursor (30, 30)
  } kCases[] = {
      {0, {30, 30, 50, 40}},    // by its start
      {1, {20, 25, 40, 35}},    // by its middle
      {2, {10, 20, 30, 30}},    // by its end
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.t);
    AtStep(179, 2, 3);
    p.command.input.StepValue[0] = c.t;
    p.command.input.StepX[0] = -40;  // the point of step 1 is not read
    Buffer({{0, 0, 1}, {20, 10, 1}});
    const std::vector<uint32_t> before = Raster();
    Draw(30, 30);
    EXPECT_EQ(Raster(), With(before, {c.drawn}));
    command::EraseRubberBand(p);
    EXPECT_EQ(Raster(), before);
  }
  Buffer({{0, 0, 1}});
  const std::vector<uint32_t> before = Raster();
  Draw(30, 30);
  EXPECT_EQ(Raster(), before) << "one end is no grain line";
}

TEST_F(OutlinePreviewTest, ATurnedOutlineTurnsAboutStepOneByTheCursorsAngle) {
  // S1 = (0, 0), S2 = (10, 0); an L of three points, no pen flag heeded.
  const struct {
    const char* what;
    float cx, cy;
    std::vector<Seg> drawn;
  } kCases[] = {
      {"cursor along S1-S2: unturned", 25, 0, {{10, 0, 20, 0}, {20, 0, 20, 10}}},
      {"a quarter turn", 0, 30, {{0, 10, 0, 20}, {0, 20, -10, 20}}},
      {"half a turn", -5, 0, {{-10, 0, -20, 0}, {-20, 0, -20, -10}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    AtStep(183, 3, 3);
    auto& in = p.command.input;
    in.StepX[0] = 0, in.StepY[0] = 0, in.StepX[1] = 10, in.StepY[1] = 0;
    in.StepX[2] = -4, in.StepY[2] = 7;  // the step under way: left from before, not read
    Buffer({{10, 0, 0}, {20, 0, 9}, {20, 10, 9}});
    const std::vector<uint32_t> before = Raster();
    Draw(c.cx, c.cy);
    // The turned points carry rounding of the sine and cosine: compare with
    // the lines the figure must draw, within a pixel, by drawing them.
    EXPECT_EQ(Raster(), With(before, c.drawn));
    command::EraseRubberBand(p);
    EXPECT_EQ(Raster(), before);
  }
}

// ---- Loaders -------------------------------------------------------------------

TEST_F(OutlinePreviewTest, ThePieceAndItsGrainLineAreLoadedFromTheCurrentPiece) {
  const int16_t h = Piece({{0, 0}, {20, 0}, {20, 10}, {0, 10}, {0, 0}});
  const store::ElementStore& s = p.store;
  const int16_t g1 = s.ElemNext[s.ElemNext[h]], g2 = s.ElemNext[g1];
  p.store.ElemX[g1] = 5, p.store.ElemY[g1] = 2, p.store.ElemX[g2] = 15, p.store.ElemY[g2] = 8;
  for (int16_t code : {171, 183}) {
    Buffer({});
    Enter(code, code == 171 ? 2 : 3, code == 171 ? 2 : 3);
    ExpectOutline(Outline(), {{0, 0, 0}, {20, 0, 1}, {20, 10, 1}, {0, 10, 1}, {0, 0, 1}}, std::to_string(code));
  }
  for (int16_t code : {172, 179}) {
    Buffer({});
    Enter(code, 2, 3);
    ExpectOutline(Outline(), {{5, 2, 1}, {15, 8, 1}}, std::to_string(code));
  }
  EXPECT_TRUE(messages.empty());
  // No piece selected: nothing an earlier command left is dragged.
  p.store.CurrentObject = 0;
  for (int16_t code : {171, 172}) {
    Buffer({{1, 1, 1}, {2, 2, 1}, {3, 3, 1}});
    Enter(code);
    EXPECT_EQ(p.outline.Count, 0) << code;
  }
}

TEST_F(OutlinePreviewTest, SegmentsRunsAndStretchesOfARun) {
  const int16_t h = Piece({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  const int16_t v2 = Vertex(h, 2), v4 = Vertex(h, 4);
  auto& in = p.command.input;
  in.StepPickObject[0] = in.StepPickObject[1] = h;

  in.StepPickElement[0] = v2;
  Enter(174, 3, 3);
  ExpectOutline(Outline(), {{10, 0, 1}, {10, 10, 1}}, "174: the vertex and its successor");
  Enter(175, 3, 3);
  ExpectOutline(Outline(), {{0, 0, 1}, {10, 0, 1}, {10, 10, 1}, {0, 10, 1}}, "175: the whole run");

  const std::vector<Point> stretch = {{10, 0, 1}, {10, 10, 1}, {0, 10, 1}};
  for (auto [a, b] : {std::pair{v4, v2}, std::pair{v2, v4}}) {
    in.StepPickElement[0] = a, in.StepPickElement[1] = b;
    Enter(176, 4, 4);
    ExpectOutline(Outline(), stretch, "176 in run order, either pick first");
  }
  // Both picks on one vertex, or on two objects: the earlier preview stays.
  in.StepPickElement[0] = in.StepPickElement[1] = v2;
  Enter(176, 4, 4);
  ExpectOutline(Outline(), stretch, "176 same vertex");
  in.StepPickElement[1] = v4;
  in.StepPickObject[1] = static_cast<int16_t>(h + 1);
  Enter(176, 4, 4);
  ExpectOutline(Outline(), stretch, "176 two objects");

  // A run that stops at its start: the start alone.
  p.store.ElemValue[v4] = 0;
  in.StepPickElement[0] = v4;
  Enter(175, 3, 3);
  ExpectOutline(Outline(), {{0, 10, 1}}, "175: a lone start");
  p.store.ElemValue[v4] = 1;

  // A segment command puts a selection away first.
  p.workspace.Selection.SelCount = 1;
  p.workspace.Selection.SelNode[1] = v2;
  p.workspace.Selection.SelOwner[1] = h;
  in.StepPickElement[0] = v2;
  Enter(174, 3, 3);
  EXPECT_EQ(p.workspace.Selection.SelCount, 0);
}

TEST_F(OutlinePreviewTest, ANestedPieceIsTurnedAboutItsCentreByItsQuarterTurns) {
  // The outline (0, 0) (20, 0) (20, 10): centre (10, 5).
  const int16_t h = Piece({{0, 0}, {20, 0}, {20, 10}});
  const struct {
    int16_t rotation;
    std::vector<Point> want;
  } kCases[] = {
      {0, {{0, 0, 0}, {20, 0, 1}, {20, 10, 1}}},
      {1, {{15, -5, 0}, {15, 15, 1}, {5, 15, 1}}},
      {2, {{20, 10, 0}, {0, 10, 1}, {0, 0, 1}}},
      {3, {{5, 15, 0}, {5, -5, 1}, {15, -5, 1}}},  // 270: a quarter turn clockwise
      {4, {{0, 0, 0}, {20, 0, 1}, {20, 10, 1}}},   // outside 0..3: not turned
      {-1, {{0, 0, 0}, {20, 0, 1}, {20, 10, 1}}},
  };
  auto& in = p.command.input;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.rotation);
    p.plot.PlotNest.Count = 3;
    p.plot.PlotNest.Entries[2].NestRotation = c.rotation;
    in.StepPickObject[0] = h, in.StepPickElement[0] = 3;
    in.StepX[0] = 33, in.StepY[0] = 44;
    Enter(178);
    ExpectOutline(Outline(), c.want, "178");
    EXPECT_EQ(in.StepX[0], 10);
    EXPECT_EQ(in.StepY[0], 5);
  }
  // Nothing picked: no outline, and none left from the piece before.
  in.StepPickObject[0] = 0;
  Enter(178);
  EXPECT_TRUE(Outline().empty());
}

TEST_F(OutlinePreviewTest, ThePieceToNestLeavesTheScreenAndTurnsByTheNestAngle) {
  const int16_t h = Piece({{0, 0}, {20, 0}, {20, 10}});
  canvas.BackColor = 0;  // colour 0 is the drawing's black background
  canvas.Cls();
  const std::vector<uint32_t> blank = Raster();
  store::DrawObject(p, h, 1);
  const std::vector<uint32_t> drawn = Raster();
  auto& in = p.command.input;
  in.StepPickObject[0] = h, in.StepPickLayer[0] = p.layers.CurrentLayer;
  // Without the plot window no angle is chosen: the outline as stored.
  Enter(177);
  ExpectOutline(Outline(), {{0, 0, 0}, {20, 0, 1}, {20, 10, 1}}, "no window");
  EXPECT_EQ(in.StepX[0], 10);
  EXPECT_EQ(in.StepY[0], 5);
  EXPECT_NE(drawn, blank);
  // Every pixel of the outline is background again (the piece's point
  // marks are the store drawing's own business).
  const uint32_t line = drawn[50 * 100 + 60];  // on the edge (0, 0)-(20, 0)
  ASSERT_NE(line, blank[50 * 100 + 60]);
  size_t left = 0;
  for (size_t i = 0; i < blank.size(); ++i) left += drawn[i] == line && Raster()[i] != blank[i];
  EXPECT_EQ(left, 0u) << "taken off the screen";

  plot::RegisterPlotWindow(p);
  platform::ui::Form& f = platform::ui::Load(t.ui, plot::kPlotWindow);
  f.Get("NestRot").listIndex = 3;  // "270"
  ASSERT_EQ(plot::NestRotationChosen(p), 3);
  Enter(177);
  ExpectOutline(Outline(), {{5, 15, 0}, {5, -5, 1}, {15, -5, 1}}, "270");
  EXPECT_TRUE(messages.empty());
}

TEST_F(OutlinePreviewTest, APieceOfAnotherLayerIsFoundByItsNumberThere) {
  const int16_t here = Piece({{0, 0}, {4, 0}, {4, 4}});  // number 1 of layer 1
  p.layers.CurrentLayer = 2;
  const int16_t there = Piece({{10, 10}, {30, 10}, {30, 20}});
  ASSERT_EQ(p.store.ElemNumber[there], 1);
  p.layers.CurrentLayer = 1;
  p.sizeTable.BaseSize = p.sizeTable.CurrentSize = 3;
  auto& in = p.command.input;
  // The pick's number, not its header, names the piece in the pick's layer.
  in.StepPickObject[0] = here, in.StepPickLayer[0] = 2;
  Enter(177);
  ExpectOutline(Outline(), {{10, 10, 0}, {30, 10, 1}, {30, 20, 1}}, "layer 2's piece number 1");
  EXPECT_EQ(p.layers.CurrentLayer, 1);
  EXPECT_EQ(p.sizeTable.CurrentSize, 3);
  // A pick that names nothing drags nothing.
  in.StepPickObject[0] = 0;
  Enter(177);
  EXPECT_EQ(p.outline.Count, 0);
}

TEST_F(OutlinePreviewTest, ASymbolIsLoadedWithItsPenCodesAndForEditingAsAChain) {
  const int16_t h = Piece({{0, 0}, {40, 0}, {40, 40}});
  const int16_t first = AddVertex(store::ElemSymbolVertex, 1, 1, 10);
  const int16_t line = AddVertex(store::ElemSymbolVertex, 2, 1, 1);
  const int16_t smooth = AddVertex(store::ElemSymbolVertex, 3, 2, 3);
  AddVertex(store::ElemSymbolVertex, 4, 2, 9);
  const int16_t corner = AddVertex(store::ElemSymbolVertex, 5, 3, 2);
  AddVertex(store::ElemSymbolVertex, 8, 8, 20);  // the next symbol
  AddVertex(store::ElemSymbolVertex, 9, 8, 1);
  (void)h;
  auto& in = p.command.input;
  for (int16_t picked : {first, smooth, corner}) {
    in.StepElement[0] = picked;
    Enter(180);
    ExpectOutline(Outline(), {{1, 1, 10}, {2, 1, 1}, {3, 2, 3}, {4, 2, 9}, {5, 3, 2}}, "180");
  }

  // The edit chain: value 1 left out, 9 marked 9, odd smooth (0), even a corner (1).
  struct Entry {
    float x;
    int16_t sectionEnd;
  };
  const auto chain = [&] {
    std::vector<Entry> out;
    for (int i = 1; i <= p.work.Chain.Count; ++i) out.push_back({p.work.Chain.X[i], p.work.Chain.SectionEnd[i]});
    return out;
  };
  const struct {
    const char* verb;
    int16_t picked;
    std::vector<Entry> want;
    int16_t position;  // StepElement of step 2
  } kCases[] = {
      {"ModifySymbol3", smooth, {{1, 1}, {3, 0}, {4, 9}, {5, 1}}, 2},
      {"InsertSymbol", first, {{1, 1}, {1, 0}, {3, 0}, {4, 9}, {5, 1}}, 2},  // the new point after the first
      {"InsertSymbol", corner, {{1, 1}, {3, 0}, {4, 9}, {5, 1}, {5, 0}}, 5},
      {"ModifySymbol3", line, {{1, 1}, {3, 0}, {4, 9}, {5, 1}}, 0},  // not in the chain: nothing dragged
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.verb) + " " + std::to_string(c.picked));
    p.command.record.CommandVerb = c.verb;
    in.StepElement[0] = c.picked;
    in.StepElement[1] = 7;
    Enter(182);
    const std::vector<Entry> got = chain();
    ASSERT_EQ(got.size(), c.want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].x, c.want[i].x) << i;
      EXPECT_EQ(got[i].sectionEnd, c.want[i].sectionEnd) << i;
    }
    EXPECT_EQ(in.StepElement[1], c.position);
    EXPECT_EQ(p.work.Chain.Fixed[1], 1);
    EXPECT_EQ(p.work.Chain.Fixed[p.work.Chain.Count], 1);
  }
}

TEST_F(OutlinePreviewTest, SelectedMoldsAreRunsWithTextsAsFramesUpToAFullBuffer) {
  const auto point = [&](int16_t type, float x, float y, float value) {
    return store::AddPoint(p, type, x, y, value, 0);
  };
  geomutil::WriteTextRecord(p, 1, "AB'`4'`0'`10'`20");
  geomutil::WriteTextRecord(p, 2, "CD'`0'`0'`30'`40");  // no height
  const int16_t m1 = point(store::ElemMoldVertex, 0, 0, 0);
  point(store::ElemMoldVertex, 10, 0, 1);
  point(store::ElemMoldVertex, 10, 10, 0);
  const int16_t m4 = point(store::ElemMoldVertex, 0, 10, 2);
  const int16_t t1 = point(store::ElemMoldText, 10, 20, 1);
  const int16_t t2 = point(store::ElemMoldText, 30, 40, 2);
  auto& w = p.workspace.Selection;
  w.SelCount = 3;
  w.SelNode[1] = m1, w.SelOwner[1] = 0, w.SelTag[1] = m4;
  w.SelNode[2] = t1, w.SelOwner[2] = 0, w.SelTag[2] = t1;
  w.SelNode[3] = t2, w.SelOwner[3] = 0, w.SelTag[3] = t2;
  Enter(195);
  const std::vector<Point> got = Outline();
  ASSERT_EQ(got.size(), 4u + 5u + 1u);
  ExpectOutline({got.begin(), got.begin() + 4}, {{0, 0, 9}, {10, 0, 1}, {10, 10, 9}, {0, 10, 2}}, "run");
  // The text's frame: closed, from its first corner without a line.
  EXPECT_EQ(std::get<2>(got[4]), 9);
  for (size_t i = 5; i < 9; ++i) EXPECT_EQ(std::get<2>(got[i]), 1) << i;
  EXPECT_EQ(std::get<0>(got[8]), std::get<0>(got[4]));
  EXPECT_EQ(std::get<1>(got[8]), std::get<1>(got[4]));
  EXPECT_NE(std::get<0>(got[5]), std::get<0>(got[4]));
  ExpectOutline({got.begin() + 9, got.end()}, {{30, 40, 9}}, "a text without a height: its anchor alone");

  // A run longer than the buffer fills it and stops.
  const int16_t long1 = point(store::ElemMoldVertex, 0, 0, 0);
  int16_t last = long1;
  for (int i = 1; i < 10300; ++i) last = point(store::ElemMoldVertex, static_cast<float>(i % 50), 0, 1);
  w.SelCount = 2;
  w.SelNode[2] = long1, w.SelOwner[2] = 0, w.SelTag[2] = last;
  Enter(195);
  EXPECT_EQ(p.outline.Count, drafting::kOutlineBufferSize);
  EXPECT_TRUE(messages.empty());
}

// A selected element with no end of its run stands for itself alone, not
// for the elements after it.
TEST_F(OutlinePreviewTest, AMoldElementSelectedWithoutARunEndIsItselfAlone) {
  const int16_t m = store::AddPoint(p, store::ElemMoldVertex, 10, 0, 1, 0);
  store::AddPoint(p, store::ElemMoldVertex, 10, 10, 2, 0);
  auto& w = p.workspace.Selection;
  w.SelCount = 1;
  w.SelNode[1] = m, w.SelOwner[1] = 0, w.SelTag[1] = 0;
  Enter(195);
  ExpectOutline(Outline(), {{10, 0, 9}}, "the element alone");
}

// An end that does not come after its first element: the run stops at the
// end of the layer's point list, and the list's last element is its last.
TEST_F(OutlinePreviewTest, AMoldRunWhoseEndComesBeforeItStopsAtTheListsEnd) {
  const int16_t m0 = store::AddPoint(p, store::ElemMoldVertex, 0, 0, 0, 0);
  const int16_t m1 = store::AddPoint(p, store::ElemMoldVertex, 10, 0, 1, 0);
  store::AddPoint(p, store::ElemMoldVertex, 10, 10, 2, 0);
  auto& w = p.workspace.Selection;
  w.SelCount = 1;
  w.SelNode[1] = m1, w.SelOwner[1] = 0, w.SelTag[1] = m0;
  Enter(195);
  ExpectOutline(Outline(), {{10, 0, 9}, {10, 10, 2}}, "up to the list's last element");
}

// A run is walked to its end even where it passes through element 1, which
// the store hands out again once every element has been used.
TEST_F(OutlinePreviewTest, AMoldRunThroughTheStoresFirstElementIsWalkedWhole) {
  std::vector<int16_t> filler;
  for (int16_t e; (e = store::AddPoint(p, store::ElemPoint, 1, 1, 0, 0)) != 0;) filler.push_back(e);
  ASSERT_NE(std::find(filler.begin(), filler.end(), 1), filler.end());
  store::DeletePoint(p, 1);
  for (size_t k = 1; k <= 20; ++k) store::DeletePoint(p, filler[filler.size() - k]);
  // Until element 1 has come and two more after it.
  std::vector<int16_t> ids;
  for (int after = -1; after < 2 && ids.size() < 30;) {
    ids.push_back(store::AddPoint(p, store::ElemMoldVertex, static_cast<float>(ids.size()), 0, ids.empty() ? 0 : 1, 0));
    if (ids.back() == 1 || after >= 0) ++after;
  }
  ASSERT_NE(std::find(ids.begin() + 1, ids.end() - 1, 1), ids.end() - 1) << "element 1 inside the run";
  auto& w = p.workspace.Selection;
  w.SelCount = 1;
  w.SelNode[1] = ids.front(), w.SelOwner[1] = 0, w.SelTag[1] = ids.back();
  Enter(195);
  const std::vector<Point> got = Outline();
  ASSERT_EQ(got.size(), ids.size());
  EXPECT_EQ(std::get<0>(got.back()), static_cast<float>(ids.size() - 1)) << "the run's last vertex";
}

// A text however small gets its frame; only one of no height stands for
// itself by its anchor.
// Element 1 is handed out again once every element has been used: a run
// that ends there, or a symbol that starts there, is loaded whole.
TEST_F(OutlinePreviewTest, ARunOrSymbolAtTheStoresFirstElementIsLoadedWhole) {
  // A full store with element 1 freed: freed elements are handed out again
  // in the order they were freed, after those never handed out.
  const auto elementOneComesAt = [&](size_t n) {
    store::ResetElementStore(p, 0);
    std::vector<int16_t> filler;
    for (int16_t e; (e = store::AddPoint(p, store::ElemPoint, 1, 1, 0, 0)) != 0;) filler.push_back(e);
    const auto free = [&](size_t k) { store::DeletePoint(p, filler[filler.size() - k]); };
    for (size_t k = 1; k < n; ++k) free(k);
    store::DeletePoint(p, 1);
    for (size_t k = n; k < n + 20; ++k) free(k);
    const int16_t next = n > 1 ? filler.back() : int16_t{1};
    while (p.store.FreeListHead != next) store::AddPoint(p, store::ElemPoint, 1, 1, 0, 0);
  };
  auto& in = p.command.input;

  elementOneComesAt(9);  // header, four service elements, then the outline
  const int16_t h = Piece({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  ASSERT_EQ(Vertex(h, 4), 1) << "the run's last vertex";
  in.StepPickObject[0] = h;
  in.StepPickElement[0] = Vertex(h, 2);
  Enter(175, 3, 3);
  ExpectOutline(Outline(), {{0, 0, 1}, {10, 0, 1}, {10, 10, 1}, {0, 10, 1}}, "175: the whole run");

  elementOneComesAt(9);
  Piece({{0, 0}, {40, 0}, {40, 40}});
  ASSERT_EQ(AddVertex(store::ElemSymbolVertex, 1, 1, 10), 1) << "the symbol's first vertex";
  const int16_t corner = AddVertex(store::ElemSymbolVertex, 3, 2, 2);
  AddVertex(store::ElemSymbolVertex, 5, 3, 2);
  p.command.record.CommandVerb = "ModifySymbol3";
  in.StepElement[0] = corner;
  Enter(182);
  ASSERT_EQ(p.work.Chain.Count, 3) << "182: the symbol's chain";
  EXPECT_EQ(p.work.Chain.X[1], 1);
  EXPECT_EQ(in.StepElement[1], 2) << "the picked corner's position";
  in.StepElement[0] = corner;
  Enter(180);
  ExpectOutline(Outline(), {{1, 1, 10}, {3, 2, 2}, {5, 3, 2}}, "180: the symbol");
}

TEST_F(OutlinePreviewTest, ASmallMoldTextStillGetsItsFrame) {
  geomutil::WriteTextRecord(p, 1, "EF'`0.4'`0'`10'`20");
  const int16_t t = store::AddPoint(p, store::ElemMoldText, 10, 20, 1, 0);
  auto& w = p.workspace.Selection;
  w.SelCount = 1;
  w.SelNode[1] = t, w.SelOwner[1] = 0, w.SelTag[1] = t;
  Enter(195);
  const std::vector<Point> got = Outline();
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(std::get<2>(got[0]), 9);
  EXPECT_EQ(std::get<0>(got[4]), std::get<0>(got[0]));
  EXPECT_EQ(std::get<1>(got[4]), std::get<1>(got[0]));
  EXPECT_NE(std::get<1>(got[1]), std::get<1>(got[2])) << "a frame with a height";
}

// A text whose record cannot be read (no file can be opened: the open-file
// limit stands in for a store the system refuses) is told, and the text
// still stands in the preview by its anchor.
TEST_F(OutlinePreviewTest, AMoldTextWhoseRecordCannotBeReadIsToldAndKeepsItsAnchor) {
  geomutil::WriteTextRecord(p, 1, "GH'`4'`0'`10'`20");
  p.geomutil.Texts.Cache.clear();  // read from the file, as in a later session
  const int16_t t = store::AddPoint(p, store::ElemMoldText, 10, 20, 1, 0);
  auto& w = p.workspace.Selection;
  w.SelCount = 1;
  w.SelNode[1] = t, w.SelOwner[1] = 0, w.SelTag[1] = t;
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers open files of their own while no descriptor is free; the normal pass runs this";
#endif
  {
    protamsu::testing::NoFreeFile none;
    Enter(195);
  }
  EXPECT_EQ(messages, std::vector<int16_t>{words::kMsgPreparedError});
  ExpectOutline(Outline(), {{10, 20, 9}}, "the anchor alone");
}

// ---- Clearing ----------------------------------------------------------------

TEST_F(OutlinePreviewTest, ClearCommandEmptiesWhatTheLoadersFilled) {
  Piece({{0, 0}, {20, 0}, {20, 10}});
  for (int16_t code : {171, 172, 174, 175, 176, 177, 178, 179, 180, 183, 195}) {
    Buffer({{0, 0, 1}, {1, 1, 1}, {2, 2, 1}});
    AtStep(code, 2, 3);
    Draw(3, 3);
    command::ClearCommand(p);
    EXPECT_EQ(p.outline.Count, 0) << code;
    EXPECT_EQ(p.command.rubber.RubberBandShown, 0) << code;
  }
}

// ---- Through the segment palette -------------------------------------------------

struct SegmentPaletteOutlineTest : drafting::testing::DraftingTest {
  void SetUp() override {
    DraftingTest::SetUp();
    grading::RegisterReplayRecords(p);
    p.layers.LayerInUse[8] = 1;  // a layer drawn on
    pieces::RegisterOutlinePreviews(p);
    p.shell.RubberBandColour = kBand;
    p.shell.layout.CursorShape = 0;
  }
  std::vector<uint32_t> Raster() const { return {canvas.Pixels(), canvas.Pixels() + 800 * 400}; }
  // The outline vertices of the current object, in ring order.
  std::vector<std::pair<float, float>> Vertices() const {
    std::vector<std::pair<float, float>> out;
    const store::ElementStore& s = p.store;
    const int16_t h = s.CurrentObject;
    if (h == 0) return out;
    const int16_t end = store::ObjectEnd(s, h);
    for (int16_t e = s.ElemNext[store::ServiceElement(s, h, 4)];; e = s.ElemNext[e]) {
      if (s.ElemType[e] == store::ElemOutlineVertex) out.emplace_back(s.ElemX[e], s.ElemY[e]);
      if (e == end) break;
    }
    return out;
  }
  void Run(std::string_view control, std::initializer_list<std::string_view> typed) {
    drafting::PressSegmentButton(p, control);
    for (std::string_view in : typed) run.Type(in);
    command::ClearCommand(p);
  }
};

TEST_F(SegmentPaletteOutlineTest, TheCopiedSegmentsFollowTheCursorAtTheirLastStepAndReplayAsDrawn) {
  Run("SingleSgm", {"0,20", "0,30"});
  Run("MvSgm", {"0,0"});
  Run("DwSgm", {"10,0", "10,10"});
  const struct {
    const char* control;
    std::vector<std::pair<float, float>> picks;  // clicked; then the reference point (0, 0) is typed
    size_t points;                                // the preview's
  } kCases[] = {
      {"EachSgm", {{0, 25}}, 2},
      {"ContiSeg", {{10, 5}}, 3},
      {"PartSeg", {{10, 5}, {5, 0}}, 2},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.control);
    drafting::PressSegmentButton(p, c.control);
    for (auto [x, y] : c.picks) run.Click(x, y);
    run.Type("0,0");
    const auto& r = p.command.record;
    ASSERT_EQ(r.CurrentStep, r.StepCount);
    std::vector<Point> preview;
    for (int i = 1; i <= p.outline.Count; ++i) preview.emplace_back(p.outline.X[i], p.outline.Y[i], p.outline.Pen[i]);
    ASSERT_EQ(preview.size(), c.points);
    const std::vector<uint32_t> before = Raster();
    p.command.rubber.RubberBandPoint = {60, -50};
    command::DrawRubberBand(p, 60, -50);
    p.command.rubber.RubberBandShown = 1;
    EXPECT_NE(Raster(), before) << "the preview is shown";
    command::EraseRubberBand(p);
    EXPECT_EQ(Raster(), before);
    // The copy lies where the preview showed it.
    const size_t had = Vertices().size();
    run.Type("60,-50");
    const std::vector<std::pair<float, float>> all = Vertices();
    ASSERT_EQ(all.size(), had + preview.size());
    for (size_t i = 0; i < preview.size(); ++i) {
      EXPECT_NEAR(all[had + i].first, std::get<0>(preview[i]) + 60, 1e-4f) << i;
      EXPECT_NEAR(all[had + i].second, std::get<1>(preview[i]) - 50, 1e-4f) << i;
    }
    command::ClearCommand(p);
    EXPECT_EQ(p.outline.Count, 0);
  }
  EXPECT_TRUE(messages.empty()) << messages.front();
  protamsu::testing::ReplayHarness replay{p};
  const protamsu::testing::ReplayHarness::Outcome o = replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live);
  EXPECT_EQ(o.again, o.live);
  EXPECT_EQ(o.ring, "");
}

// ---- Through the plot window and test commands, on a journaled layer -----------

struct JournaledOutlineTest : piecetest::JournaledPieceTest {
  void SetUp() override {
    JournaledPieceTest::SetUp();
    plot::RegisterPlotCommands(p);
    plot::RegisterPlotWindow(p);
    p.shell.RubberBandColour = kBand;
    p.shell.layout.CursorShape = 0;
  }
};

TEST_F(JournaledOutlineTest, ThePieceToNestAndTheNestedPieceAreDraggedByTheirCentres) {
  using namespace tamsu::store;
  BeginObject(p, KindPiece);
  const int16_t h = p.store.CurrentObject;
  int16_t i = 0;
  for (auto [x, y] : Pts{{0, 0}, {40, 0}, {40, 20}, {0, 20}, {0, 0}}) {
    float value = i == 0 ? 0.0f : 1.0f;
    const int16_t e = AddObjectVertex(p, ElemOutlineVertex, x, y, value, 0);
    p.store.ElemValue[e] = i == 0 ? 0 : 1;
    p.store.ElemNumber[e] = ++i;
  }
  geomutil::UpdateObjectBounds(p, h);
  platform::ui::Form& window = platform::ui::Load(t.ui, plot::kPlotWindow);
  window.Get("NestRot").listIndex = 1;  // "90"
  const auto& in = p.command.input;

  plot::PressPlotCommandButton(p, "NestPcs");
  run.Click(20, 0);
  ASSERT_EQ(p.command.record.CurrentStep, 2);
  EXPECT_EQ(in.StepX[0], 20);
  EXPECT_EQ(in.StepY[0], 10);
  // A quarter turn counter-clockwise about the centre (20, 10).
  std::vector<Point> got;
  for (int k = 1; k <= p.outline.Count; ++k) got.emplace_back(p.outline.X[k], p.outline.Y[k], p.outline.Pen[k]);
  ExpectOutline(got, {{30, -10, 0}, {30, 30, 1}, {10, 30, 1}, {10, -10, 1}, {30, -10, 1}}, "NestPcs");
  run.Type("120,60");
  ASSERT_EQ(p.plot.PlotNest.Count, 1);
  EXPECT_EQ(p.plot.PlotNest.Entries[0].OffsetX, 100);
  EXPECT_EQ(p.plot.PlotNest.Entries[0].OffsetY, 50);
  EXPECT_EQ(p.plot.PlotNest.Entries[0].NestRotation, 1);

  plot::PressPlotCommandButton(p, "MovePcs");
  run.Click(120, 60);  // the nested piece's centre
  ASSERT_EQ(p.command.record.CurrentStep, 2);
  EXPECT_EQ(in.StepPickElement[0], 1);
  got.clear();
  for (int k = 1; k <= p.outline.Count; ++k) got.emplace_back(p.outline.X[k], p.outline.Y[k], p.outline.Pen[k]);
  ExpectOutline(got, {{30, -10, 0}, {30, 30, 1}, {10, 30, 1}, {10, -10, 1}, {30, -10, 1}}, "MovePcs");
  EXPECT_EQ(in.StepX[0], 20);
  EXPECT_EQ(in.StepY[0], 10);
  command::ClearCommand(p);
  EXPECT_EQ(p.outline.Count, 0);
  EXPECT_TRUE(messages.empty()) << messages.front();
}


// ---- Through test commands of the families still to come ---------------------

TEST_F(JournaledOutlineTest, TheMoveGrainAndTurnCommandsShowTheirPreviewAtTheStepThatCarriesTheCode) {
  using namespace tamsu::store;
  using Step = protamsu::testing::CommandDriver::Step;
  BeginObject(p, KindPiece);
  const int16_t h = p.store.CurrentObject;
  int16_t n = 0;
  for (auto [x, y] : Pts{{0, 0}, {40, 0}, {40, 20}, {0, 0}}) {
    float value = n == 0 ? 0.0f : 1.0f;
    const int16_t e = AddObjectVertex(p, ElemOutlineVertex, x, y, value, 0);
    p.store.ElemValue[e] = n == 0 ? 0 : 1;
    p.store.ElemNumber[e] = ++n;
  }
  geomutil::UpdateObjectBounds(p, h);
  const int16_t g1 = p.store.ElemNext[p.store.ElemNext[h]], g2 = p.store.ElemNext[g1];
  p.store.ElemX[g1] = 10, p.store.ElemY[g1] = 10, p.store.ElemX[g2] = 30, p.store.ElemY[g2] = 10;
  const std::vector<Point> outline = {{0, 0, 0}, {40, 0, 1}, {40, 20, 1}, {0, 0, 1}};
  const std::vector<Point> grain = {{10, 10, 1}, {30, 10, 1}};
  const struct {
    const char* name;
    std::vector<Step> steps;
    std::vector<const char*> typed;  // up to the step of the preview
    const std::vector<Point>* buffer;
  } kCases[] = {
      {"Tan_Move", {Step(command::kStepPoint), Step(command::kStepPoint, "", "", 171)}, {"5,5"}, &outline},
      {"Tan_MoveGrain",
       {Step(command::kStepPoint), Step(command::kStepPoint, "", "", 172), Step(command::kStepValue, "", "Integer 0~3")},
       {"20,10"},
       &grain},
      {"Tan_SnapGrain",
       {Step(command::kStepValue, "", "Integer 0~2"), Step(command::kStepPoint, "", "", 179),
        Step(command::kStepValue, "", "Integer 0~3")},
       {"1"},
       &grain},
      {"Tan_RotateMoveAng",
       {Step(command::kStepPoint), Step(command::kStepPoint), Step(command::kStepPoint, "", "", 183)},
       {"0,0", "10,0"},
       &outline},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    p.store.CurrentObject = h;
    p.outline.Count = 0;
    run.Define(c.name, std::span<const Step>(c.steps));
    for (const char* v : c.typed) run.Type(v);
    ASSERT_EQ(p.command.record.CurrentStep, static_cast<int16_t>(c.typed.size() + 1));
    std::vector<Point> got;
    for (int k = 1; k <= p.outline.Count; ++k) got.emplace_back(p.outline.X[k], p.outline.Y[k], p.outline.Pen[k]);
    ExpectOutline(got, *c.buffer, c.name);
    const std::vector<uint32_t> before(canvas.Pixels(), canvas.Pixels() + 800 * 400);
    p.command.rubber.RubberBandPoint = {-100, 60};
    command::DrawRubberBand(p, -100, 60);
    p.command.rubber.RubberBandShown = 1;
    EXPECT_NE(std::vector<uint32_t>(canvas.Pixels(), canvas.Pixels() + 800 * 400), before) << "the preview is shown";
    command::EraseRubberBand(p);
    EXPECT_EQ(std::vector<uint32_t>(canvas.Pixels(), canvas.Pixels() + 800 * 400), before);
    command::ClearCommand(p);
    EXPECT_EQ(p.outline.Count, 0);
  }
}


TEST_F(JournaledOutlineTest, ASymbolPickedOnThePieceIsDraggedFromTheStepAfterThePick) {
  using namespace tamsu::store;
  using Step = protamsu::testing::CommandDriver::Step;
  BeginObject(p, KindPiece);
  const int16_t h = p.store.CurrentObject;
  const auto vertex = [&](int16_t type, float x, float y, float value, int16_t number) {
    float v = value;
    const int16_t e = AddObjectVertex(p, type, x, y, v, 0);
    p.store.ElemValue[e] = value;
    p.store.ElemNumber[e] = number;
    return e;
  };
  int16_t n = 0;
  for (auto [x, y] : Pts{{0, 0}, {80, 0}, {80, 60}, {0, 0}}) {
    const float pen = n == 0 ? 0.0f : 1.0f;
    vertex(ElemOutlineVertex, x, y, pen, ++n);
  }
  vertex(ElemSymbolVertex, 20, 20, 0, kSymbolNumberBase + 1);
  vertex(ElemSymbolVertex, 30, 20, 1, kSymbolNumberBase + 2);
  vertex(ElemSymbolVertex, 30, 30, 9, kSymbolNumberBase + 3);
  vertex(ElemSymbolVertex, 40, 30, 1, kSymbolNumberBase + 4);
  geomutil::UpdateObjectBounds(p, h);
  p.store.CurrentObject = h;
  run.Define("Sym_MoveSymbol", {Step(command::kStepSymbolVertex), Step(command::kStepPoint, "", "", 180)}, 1);
  run.Click(30.5f, 29.5f);  // the symbol's third vertex
  ASSERT_EQ(p.command.record.CurrentStep, 2);
  std::vector<Point> got;
  for (int k = 1; k <= p.outline.Count; ++k) got.emplace_back(p.outline.X[k], p.outline.Y[k], p.outline.Pen[k]);
  ExpectOutline(got, {{20, 20, 0}, {30, 20, 1}, {30, 30, 9}, {40, 30, 1}}, "the whole symbol");
  command::ClearCommand(p);
  EXPECT_EQ(p.outline.Count, 0);
  EXPECT_TRUE(messages.empty()) << messages.front();
}

}  // namespace
