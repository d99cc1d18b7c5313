// The whole-marker redraw by its layers on the fabric view (raster) and the
// printer (recorded page); the cut path and the measures; the outline
// offset by the overlap allowance.
#include "marker/view/redraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <set>
#include <tuple>
#include <variant>

#include "geometry/tools_implementation.h"
#include "marker/placement/placement.h"
#include "marker/view/numeric.h"
#include "marker/view/piece_drawing.h"
#include "marker/view/texts.h"
#include "marker/view/views.h"
#include "platform/plot_recorder.h"
#include "testing/marker_fixture.h"

namespace {

using namespace marker::view;
namespace files = marker::files;

struct RedrawTest : protamsu::testing::MarkerFixture {
  vorlix::ToolsImplementation tools;
  void SetUp() override {
    MarkerFixture::SetUp();
    p.tools = &tools;
    fabric.Resize(400, 300);
    overview.Resize(400, 40);
    p.fabric.FabricWidth = 300;
    p.fabric.MarkerLengthLimit = 16000;
    for (size_t k = 0; k < 12; ++k) p.shell.screen.PenColourTable[k] = static_cast<int32_t>(0x101010 * (k + 2));
    p.shell.layout.BackgroundColour = 0x808000;
    RegisterPlacementDrawing();
    ResetFabricView(p);  // 1 unit a pixel, the frame 400 x 300
  }
  int32_t At(float x, float y) {
    const platform::PixelPoint px = fabric.ToPixel(x, y);
    return fabric.PixelColour(px.x, px.y);
  }
  int32_t Pen(int16_t n) { return MkPenColour(p, n); }
  int32_t Back() { return p.shell.layout.BackgroundColour; }
  void Draw() {
    ClearMarkerViews(p);
    RedrawMarker(p);
  }
  // The square piece 1 at (x, y) with inner points (x, y, kind) after it.
  void SquareWithInner(float x, float y, const std::vector<std::array<float, 3>>& inner) {
    SquarePiece(1, x, y, 1);
    auto& piece = p.pieces.Piece(1);
    piece.InnerCount = static_cast<int16_t>(inner.size());
    auto& st = p.pieces.MarkerPointStore;
    for (size_t k = 0; k < inner.size(); ++k) {
      const size_t at = files::PointStore::At(piece.FirstPoint + piece.OutlineCount + static_cast<int32_t>(k));
      st.SourceX[at] = inner[k][0], st.SourceY[at] = inner[k][1];
      st.PointKind[at] = static_cast<int16_t>(inner[k][2]);
    }
    marker::placement::PlacePieceGeometry(p, 1);
  }
  // A stroke font (DazEdev/Message/Alpha.wod) whose character c holds the
  // given (a, b) records after its header.
  void Font(const std::vector<std::pair<char, std::vector<std::pair<int16_t, int16_t>>>>& glyphs) {
    std::string bytes(static_cast<size_t>(1316) * 4, '\0');
    auto put = [&](int record, int16_t a, int16_t b) {
      std::memcpy(&bytes[static_cast<size_t>(record - 1) * 4], &a, 2);
      std::memcpy(&bytes[static_cast<size_t>(record - 1) * 4 + 2], &b, 2);
    };
    for (const auto& [ch, strokes] : glyphs) {
      const int header = 14 * (ch - 33) + 1;
      put(header, static_cast<int16_t>(strokes.size()), 0);
      for (size_t i = 0; i < strokes.size(); ++i)
        put(header + 1 + static_cast<int>(i), strokes[i].first, strokes[i].second);
    }
    Put("DazEdev/Message/Alpha.wod", bytes);
  }
  // A square piece of side 20 with its reference point in the middle.
  void SquarePiece(int16_t n, float x, float y, int16_t laid) {
    auto& m = p.pieces;
    m.MarkerPieceCount = std::max(m.MarkerPieceCount, n);
    auto& piece = m.Piece(n);
    piece.FirstPoint = files::kFirstGarmentSlot + 10 * (n - 1);
    piece.OutlineCount = 5;
    const float xs[] = {10, 10, -10, -10, 10}, ys[] = {-10, 10, 10, -10, -10};
    for (int k = 0; k < 5; ++k) {
      const size_t at = files::PointStore::At(piece.FirstPoint + k);
      m.MarkerPointStore.SourceX[at] = xs[k];
      m.MarkerPointStore.SourceY[at] = ys[k];
      m.MarkerPointStore.PointKind[at] = k == 0 ? 0 : 1;
    }
    piece.XMin = piece.YMin = -10, piece.XMax = piece.YMax = 10;
    piece.PosX = x, piece.PosY = y, piece.LaidFlag = laid;
    marker::placement::PlacePieceGeometry(p, n);
  }
};

TEST_F(RedrawTest, FrameViewLayersDrawAsTheirOptionsSay) {
  // Ruler ticks without a lattice: a view 300 high ticks every 100 with
  // half ticks between.
  Draw();
  EXPECT_EQ(At(100, 4), Pen(11));
  EXPECT_EQ(At(150, 3), Pen(11));
  EXPECT_EQ(At(150, 7), Back());
  EXPECT_EQ(At(120, 3), Back());
  // A lattice shown: no ticks.
  p.shell.settings.LatticeOptions[1] = 1;
  p.lattice.XPitch = 37, p.lattice.XOffsetCount = 1, p.lattice.XOffsets[1] = 37;
  Draw();
  EXPECT_EQ(At(100, 4), Back());
  EXPECT_EQ(At(111, 150), Pen(13));  // the last line of each repeat is purple
  // Along too: a pitch of 40 with its one line at 40.
  p.lattice.YPitch = 40, p.lattice.YOffsetCount = 1, p.lattice.YOffsets[1] = 40;
  Draw();
  EXPECT_EQ(At(130, 160), Pen(13));
  EXPECT_EQ(At(130, 150), Back());
  p.lattice.YPitch = 0, p.lattice.YOffsetCount = 0;
  // A pitch under a pixel (a damaged file) draws no lattice and ends.
  p.lattice.XPitch = 1e-6f;
  p.lattice.YPitch = 1e-6f, p.lattice.YOffsetCount = 1;
  Draw();
  EXPECT_EQ(At(111, 150), Back());
  p.lattice.XPitch = 37, p.lattice.YPitch = 0, p.lattice.YOffsetCount = 0;
  // "View Lattice" off: the ticks return.
  p.shell.settings.LatticeOptions[1] = 0;
  Draw();
  EXPECT_EQ(At(100, 4), Pen(11));
  // Part grid: 3 px is not below 2; a spacing of 50 from the view's corner.
  p.shell.settings.PartDrawGrid = 1;
  p.shell.settings.PartGridSize = 2;
  Draw();
  EXPECT_EQ(At(2, 150), Back());
  p.shell.settings.PartGridSize = 50;
  Draw();
  EXPECT_EQ(At(50, 151), Pen(11));
  EXPECT_EQ(At(75, 100), Pen(11));
}

// The ruler's pitch follows the view's height: every 10 up to 200 units,
// every 100 up to 2,000, every 1,000 above; a half tick between, 5 pixels
// long against the tick's 8. A tick a tenth of the pitch along is none.
TEST_F(RedrawTest, RulerTicksFollowTheViewsHeight) {
  const struct {
    float height, pitch;
  } kViews[] = {{150, 10}, {1500, 100}, {2500, 1000}};
  for (const auto& c : kViews) {
    SCOPED_TRACE(c.height);
    p.fabric.FabricWidth = c.height;
    ResetFabricView(p);
    Draw();
    const float px = p.view.MarkerUnitsPerPixel;
    ASSERT_NEAR(p.view.MarkerViewWindow.YMax - p.view.MarkerViewWindow.YMin, c.height, 1e-3);
    const float base = std::max(p.view.MarkerFrameRect.YMin, p.view.MarkerViewWindow.YMin);
    EXPECT_EQ(At(c.pitch, base + 6.5f * px), Pen(11));
    EXPECT_EQ(At(c.pitch / 2, base + 3.5f * px), Pen(11));
    EXPECT_EQ(At(c.pitch / 2, base + 6.5f * px), Back()) << "a half tick is shorter";
    EXPECT_EQ(At(c.pitch * 1.1f, base + 3.5f * px), Back()) << "no tick at a tenth of the pitch";
    EXPECT_EQ(At(c.pitch * 1.2f, base + 3.5f * px), Back());
  }
}

TEST_F(RedrawTest, BedsEndLineAndSlantedStart) {
  auto& f = p.fabric;
  f.BedCount = 2;
  f.BedLength[1] = 100, f.BedWidth[1] = 100;
  f.BedLength[2] = 50, f.BedWidth[2] = 300;  // as wide as the fabric: no width line
  p.shell.settings.TailLineFlag = 1;
  f.EndLineX = 200;
  Draw();
  EXPECT_EQ(At(99, 200), Pen(7));
  EXPECT_EQ(At(149, 200), Pen(7));
  EXPECT_EQ(At(50, 101), Pen(7));
  EXPECT_EQ(At(125, 101), Back());
  EXPECT_EQ(At(201, 150), Pen(10));
  // "Tail Ln" off: no end line.
  p.shell.settings.TailLineFlag = 0;
  Draw();
  EXPECT_EQ(At(201, 150), Back());
  // A slant of -5 as an offset with "View Slant": the start line runs from
  // (-px, width) to (5 - px, 0).
  f.SlantMode = 1, f.SlantValue = -5;
  p.view.ViewSlantOption = 1;
  BuildFabricFramePiece(p);
  EXPECT_FLOAT_EQ(f.SlantOffset, -5);
  Draw();
  EXPECT_EQ(At(1.5f, 150), Pen(1));
}

TEST_F(RedrawTest, OnlyLaidPiecesAreDrawnAndNothingWhileAFormLoads) {
  SquarePiece(1, 300, 150, 1);
  SquarePiece(2, 0, 0, 0);  // in stock
  auto& s = p.pieces.MarkerPointStore;
  for (int k = 0; k < 5; ++k) {  // its source lies where it would show
    const size_t at = files::PointStore::At(p.pieces.Piece(2).FirstPoint + k);
    s.PlacedX[at] += 250, s.PlacedY[at] += 250;
  }
  Draw();
  EXPECT_EQ(At(310, 150), Pen(2));
  EXPECT_EQ(At(260, 250), Back());
  // The work polyline starts at the origin.
  p.work.Count = 1;
  p.work.X[1] = 40, p.work.Y[1] = 40, p.work.Pen[1] = 1;
  Draw();
  EXPECT_EQ(At(20, 20), Pen(1));
  // A selected piece shows in white, picked since "Start Range" or not.
  for (const int16_t rangePicks : {0, 1}) {
    p.autoLay.RangePickCount = rangePicks;
    p.selection.Count = 1, p.selection.Pieces[1] = 1;
    Draw();
    EXPECT_EQ(At(310, 150), Pen(1)) << rangePicks;
  }
  p.autoLay.RangePickCount = 0, p.selection.Count = 0;
  // A stored measure across, its line at the third point's height.
  auto& sm = p.measures;
  sm.Mode[1] = 1;
  const float mx[] = {0, 100, 200, 150}, my[] = {0, 100, 100, 200};
  for (size_t j = 1; j <= 3; ++j) sm.X[1][j] = mx[j], sm.Y[1][j] = my[j];
  Draw();
  EXPECT_NE(At(120, 200), Back());
  sm.Mode[1] = 0;
  const uint64_t before = fabric.ChangeCount();
  p.shell.FormLoadingFlag = 1;
  Draw();
  EXPECT_EQ(fabric.ChangeCount(), before);
}

TEST_F(RedrawTest, ThePrintedLatticeIsDottedAndCountsItsPensDown) {
  p.view.MarkerOutputMode = 4;
  p.shell.settings.MkColorPrintFlag = 1;
  p.shell.settings.LatticeOptions[1] = 1;
  auto& l = p.lattice;
  l.XPitch = 100, l.XOffsetCount = 3;
  l.XOffsets[1] = 10, l.XOffsets[2] = 20, l.XOffsets[3] = 100;
  RedrawMarker(p);
  std::set<int32_t> dotted;
  for (const auto& page : printer->Pages())
    for (const auto& shape : page.shapes)
      if (const auto* line = std::get_if<platform::PrintedLine>(&shape))
        if (line->style == 2) dotted.insert(line->colour);
  EXPECT_EQ(dotted, (std::set<int32_t>{Pen(12), Pen(11), Pen(13)}));
}

TEST_F(RedrawTest, LayersByOutputMode) {
  auto printedLines = [&] {
    size_t n = 0;
    for (const auto& page : printer->Pages())
      for (const auto& shape : page.shapes) n += std::holds_alternative<platform::PrintedLine>(shape) ? 1 : 0;
    return n;
  };
  p.work.Count = 1;
  p.work.X[1] = 40, p.work.Y[1] = 40, p.work.Pen[1] = 1;
  auto& f = p.fabric;
  f.BedCount = 1, f.BedLength[1] = 100, f.BedWidth[1] = 100;
  // Mode 1, the view larger than the fabric: the edges at FrameBase in
  // white; the beds on the overview too.
  p.view.MarkerOutputMode = 1;
  p.view.MarkerViewWindow = {-20, 380, -20, 280};
  fabric.Scale(-20, 280, 380, -20);
  Draw();
  EXPECT_EQ(At(-1, 150), Pen(1));
  EXPECT_EQ(At(150, -1), Pen(1));
  EXPECT_EQ(At(100, 4), Back());  // no ruler ticks outside the frame view
  int32_t bedPixels = 0;
  for (int32_t y = 0; y < overview.Height(); ++y)
    for (int32_t x = 0; x < overview.Width(); ++x) bedPixels += overview.PixelColour(x, y) == Pen(7) ? 1 : 0;
  EXPECT_GT(bedPixels, 0);
  // The bed's width line on the overview stands 5 of its pixels above the
  // width, clear of the fabric's edge line.
  const platform::PixelPoint widthLine = overview.ToPixel(50, 100 + 5 * p.view.FabricUnitsPerPixel);
  EXPECT_EQ(overview.PixelColour(widthLine.x, widthLine.y), Pen(7));
  // Mode 4 (the print form): the fabric rectangle and the beds on the
  // printer, nothing of layer 15 and nothing on the screen.
  ResetFabricView(p);
  p.view.MarkerOutputMode = 4;
  f.UsedLength = 200;
  ClearMarkerViews(p);
  const uint64_t screen = fabric.ChangeCount();
  RedrawMarker(p);
  EXPECT_EQ(fabric.ChangeCount(), screen);
  // left, top, end and bottom edges, the bed's end and its width line; not
  // the work polyline.
  EXPECT_EQ(printedLines(), 6u);
}

// Where the view goes past the marker's frame (the shown part in the frame
// view, the whole fabric in the whole-marker view), its start, bottom and
// top edges show in white one pixel outside it; where it does not, nothing.
TEST_F(RedrawTest, TheFramesEdgesShowWhereTheViewGoesPastThem) {
  for (const int16_t mode : {int16_t{0}, int16_t{1}}) {
    SCOPED_TRACE(mode);
    ResetFabricView(p);  // the frame 0..400 x 0..300
    p.view.MarkerOutputMode = mode;
    p.view.MarkerViewWindow = {-20, 380, -20, 320};
    fabric.Scale(-20, 320, 380, -20);
    Draw();
    EXPECT_EQ(At(-1, 150), Pen(1)) << "start";
    EXPECT_EQ(At(150, -1), Pen(1)) << "bottom";
    EXPECT_EQ(At(150, 301), Pen(1)) << "top";
    EXPECT_EQ(At(150, 303), Back());
    EXPECT_EQ(At(150, -3), Back());
    EXPECT_EQ(At(-3, 150), Back());
    // The view within the frame: no edge lines.
    p.view.MarkerViewWindow = {10, 390, 10, 290};
    fabric.Scale(10, 290, 390, 10);
    Draw();
    EXPECT_NE(At(9, 150), Pen(1));
    EXPECT_NE(At(150, 9), Pen(1));
    EXPECT_NE(At(150, 289), Pen(1));
  }
}

// The print form prints the marker's information as rebuilt for this print,
// or as the user changed it; a marker exactly as long as the form still
// gets its end line.
TEST_F(RedrawTest, ThePrintFormPrintsTheInformationRebuiltForItAndTheEndLine) {
  auto& hook = Hooks().BuildMarkerInfoText;
  const auto saved = hook;
  hook = [](marker::Program& q, int16_t) { q.output.MarkerInfoNamesText = "N=fresh"; };
  p.output.PrintCharsPerLine = 40;
  p.view.MarkerOutputMode = 4;
  p.fabric.UsedLength = 400;  // the view's whole length
  const auto shapes = [&] {
    std::vector<platform::PrintedShape> out;
    for (const auto& page : printer->Pages()) out.insert(out.end(), page.shapes.begin(), page.shapes.end());
    return out;
  };
  for (const int16_t changed : {int16_t{0}, int16_t{1}}) {
    SCOPED_TRACE(changed);
    p.output.ModifyLabelOption = changed;
    p.output.MarkerInfoNamesText = "N=old";
    p.output.MarkerInfoFiguresText.clear();
    const size_t before = shapes().size();
    RedrawMarker(p);
    const auto all = shapes();
    std::vector<std::string> texts;
    bool endLine = false;
    for (size_t i = before; i < all.size(); ++i) {
      if (const auto* t = std::get_if<platform::PrintedText>(&all[i])) texts.push_back(t->text);
      if (const auto* l = std::get_if<platform::PrintedLine>(&all[i])) endLine |= l->x1 == 400 && l->x2 == 400;
    }
    EXPECT_EQ(texts, std::vector<std::string>{changed ? "N=old" : "N=fresh"});
    EXPECT_TRUE(endLine);
  }
  hook = saved;
}

TEST_F(RedrawTest, ThePrintCommandFramesEachPage) {
  auto lines = [&](int16_t style) {
    std::vector<platform::PrintedLine> out;
    for (const auto& page : printer->Pages())
      for (const auto& shape : page.shapes)
        if (const auto* l = std::get_if<platform::PrintedLine>(&shape))
          if (l->style == style) out.push_back(*l);
    return out;
  };
  p.view.MarkerOutputMode = 5;
  p.shell.settings.MarkerUnitFactor = 10;  // d = 1.2 units
  p.output.OneLabelOption = 1;
  // The area to print: 0..300 x 0..200, in pages of 150 x 100.
  p.view.MarkerFrameRect = {0, 300, 0, 200};
  // A page above the bottom row: its bottom line is dotted (the marker goes
  // on below it), no label (not a corner page with the option on).
  p.view.MarkerViewWindow = {150, 300, 100, 200};
  RedrawMarker(p);
  EXPECT_EQ(lines(2).size(), 1u);
  const size_t upper = lines(0).size();
  EXPECT_GE(upper, 2u);  // the end and the top lines
  // The bottom-left page: a solid bottom line and the start line (the label
  // down the start needs the stroke font, not installed here).
  p.view.MarkerViewWindow = {0, 150, 0, 100};
  p.output.MarkerInfoNamesText = "N=A";
  p.output.MarkerInfoFiguresText = "L=1";
  p.output.ModifyLabelOption = 1;
  RedrawMarker(p);
  EXPECT_EQ(lines(2).size(), 1u);
  EXPECT_EQ(lines(0).size(), upper + 2);
}

// The top-right page's label runs up its right edge: its characters share
// the page's height (a stroke character is half a height wide), each at most
// 10 mm high, in the label's pen; the page's frame lines are in the frame's
// own pen.
TEST_F(RedrawTest, ThePageLabelSharesThePagesHeightUpToTenMillimetres) {
  // 'A' and ',' one stroke a character's height long, along the text.
  Font({{'A', {{0, 0}, {22, 0}}}, {',', {{0, 0}, {22, 0}}}});
  p.view.MarkerOutputMode = 5;
  p.shell.settings.MkColorPrintFlag = 1;  // the frame's pen, the background's colour, stands apart from black
  p.output.ModifyLabelOption = 1;
  p.output.OneLabelOption = 0;
  p.output.MarkerInfoFiguresText.clear();
  // The area 0..150 x 0..200; the page is its upper half, 100 high.
  p.view.MarkerFrameRect = {0, 150, 0, 200};
  p.view.MarkerViewWindow = {0, 150, 100, 200};
  const struct {
    float unit;
    const char* names;
    double height;  // of each character
  } kCases[] = {
      {0.1f, "A", 100 / 1.5},     // "A ,": three characters of half a height
      {0.1f, "AAAA", 100 / 3.0},  // twice as many: half as high
      {1, "A", 10},              // 10 mm at most
      {10, "A", 1},
      {0.1f, "", 100},  // no names: " ," alone, one character high
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.names + std::string(" at ") + std::to_string(c.unit));
    p.shell.settings.MarkerUnitFactor = c.unit;
    p.output.MarkerInfoNamesText = c.names;
    const auto lines = [&] {
      std::vector<platform::PrintedLine> out;
      for (const auto& page : printer->Pages())
        for (const auto& shape : page.shapes)
          if (const auto* l = std::get_if<platform::PrintedLine>(&shape)) out.push_back(*l);
      return out;
    };
    const size_t before = lines().size();
    RedrawMarker(p);
    std::vector<platform::PrintedLine> label, frame;
    const auto all = lines();
    for (size_t i = before; i < all.size(); ++i) (all[i].colour == Pen(1) ? label : frame).push_back(all[i]);
    // The label is the names, " ," and the figures (none here).
    const std::string text = c.names + std::string(" ,");
    std::vector<size_t> drawn;  // the characters with a stroke
    for (size_t j = 0; j < text.size(); ++j)
      if (text[j] != ' ') drawn.push_back(j);
    ASSERT_EQ(label.size(), drawn.size());
    for (size_t i = 0; i < label.size(); ++i) {
      EXPECT_NEAR(label[i].x1, 150, 1e-3);
      EXPECT_NEAR(label[i].y1, 100 + static_cast<double>(drawn[i]) * c.height / 2, 1e-3) << i;
      if (text[drawn[i]] == 'A') EXPECT_NEAR(label[i].y2 - label[i].y1, c.height, 1e-3) << i;
    }
    ASSERT_FALSE(frame.empty());
    for (const auto& l : frame) EXPECT_EQ(l.colour, Pen(0));
  }
}

// Each page frames what of the area it holds: the bottom line where the
// area's bottom is on or below it (dotted where the marker goes on below),
// the start and end lines 12 mm in from the area's ends (1.2 units of
// centimetres), the top line at the area's top.
TEST_F(RedrawTest, EachPageFramesTheAreaItHolds) {
  p.view.MarkerOutputMode = 5;
  p.shell.settings.MkColorPrintFlag = 1;  // the frame's pen prints in the background's colour
  p.output.OneLabelOption = 1;
  p.view.MarkerFrameRect = {0, 300, 0, 200};
  using L = std::array<double, 5>;  // x1, y1, x2, y2, style
  const struct {
    const char* page;
    MarkerWindow window;
    std::vector<L> lines;
    float unit = 10;
  } kCases[] = {
      {"bottom left", {0, 150, 0, 100}, {{1.2, 0, 150, 0, 0}, {1.2, 100, 1.2, 0, 0}}},
      {"top right", {150, 300, 100, 200}, {{150, 100, 298.8, 100, 2}, {298.8, 100, 298.8, 200, 0}, {298.8, 200, 150, 200, 0}}},
      {"top right, past the area's top", {150, 300, 100, 250}, {{150, 100, 298.8, 100, 2}, {298.8, 100, 298.8, 200, 0}, {298.8, 200, 150, 200, 0}}},
      {"one page", {0, 300, 0, 200}, {{1.2, 0, 298.8, 0, 0}, {298.8, 0, 298.8, 200, 0}, {298.8, 200, 1.2, 200, 0}, {1.2, 200, 1.2, 0, 0}}},
      {"one page in millimetres", {0, 300, 0, 200}, {{12, 0, 288, 0, 0}, {288, 0, 288, 200, 0}, {288, 200, 12, 200, 0}, {12, 200, 12, 0, 0}}, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.page);
    p.shell.settings.MarkerUnitFactor = c.unit;
    p.view.MarkerViewWindow = c.window;
    const auto all = [&] {
      std::vector<platform::PrintedLine> out;
      for (const auto& page : printer->Pages())
        for (const auto& shape : page.shapes)
          if (const auto* l = std::get_if<platform::PrintedLine>(&shape)) out.push_back(*l);
      return out;
    };
    const size_t before = all().size();
    RedrawMarker(p);
    std::vector<L> got;
    const auto lines = all();
    for (size_t i = before; i < lines.size(); ++i)
      if (lines[i].colour == Back()) got.push_back({lines[i].x1, lines[i].y1, lines[i].x2, lines[i].y2, double(lines[i].style)});
    ASSERT_EQ(got.size(), c.lines.size());
    for (size_t i = 0; i < got.size(); ++i)
      for (size_t k = 0; k < 5; ++k) EXPECT_NEAR(got[i][k], c.lines[i][k], 1e-4) << i << " " << k;
  }
}

TEST_F(RedrawTest, WithoutTheEchoTheOverviewIsNeitherClearedNorDrawn) {
  p.view.OverviewEcho = 0;
  overview.BackColor = 0x123456;
  overview.Cls();
  p.fabric.BedCount = 1, p.fabric.BedLength[1] = 100, p.fabric.BedWidth[1] = 100;
  Draw();
  EXPECT_EQ(overview.PixelColour(0, 0), 0x123456);
  EXPECT_EQ(overview.PixelColour(overview.Width() / 2, overview.Height() / 2), 0x123456);
  int32_t changed = 0;  // the beds' lines neither
  for (int32_t y = 0; y < overview.Height(); ++y)
    for (int32_t x = 0; x < overview.Width(); ++x) changed += overview.PixelColour(x, y) != 0x123456 ? 1 : 0;
  EXPECT_EQ(changed, 0);
}

TEST_F(RedrawTest, TheNcViewDrawsOnlyTheCutPaths) {
  SquarePiece(1, 300, 150, 1);
  auto& nc = p.output.NcCutPath;
  nc.PieceCount = 1;
  nc.Start[1] = 0, nc.Start[2] = 3;
  nc.X = {50, 150, 150}, nc.Y = {50, 50, 100};
  nc.Code = {0, 1, 29};
  p.output.ViewNcOption = 1;
  Draw();
  EXPECT_EQ(At(310, 150), Back());  // no piece
  EXPECT_EQ(At(100, 50), Pen(1));   // the cut in pen1 (no arrow yet: run of 100 px, arrow at its end)
  EXPECT_EQ(At(150 + 2, 100), Pen(7));  // the notch's cross in pen3
  EXPECT_EQ(At(149, 100), Pen(7)) << "its level diameter";
  EXPECT_EQ(At(150, 101), Pen(7)) << "its upright diameter";
  EXPECT_EQ(At(100, 4), Back());    // no ticks
  // A piece number out of range draws nothing.
  const uint64_t before = fabric.ChangeCount();
  DrawNcCutPath(p, 2, 1, 2, 7);
  DrawNcCutPath(p, 0, 1, 2, 7);
  EXPECT_EQ(fabric.ChangeCount(), before);
  // The last piece a path may hold is drawn.
  nc.PieceCount = marker::output::kMaxNcPieces;
  nc.Start[nc.PieceCount] = 0, nc.Start[nc.PieceCount + 1] = 3;
  ClearMarkerViews(p);
  DrawNcCutPath(p, nc.PieceCount, 1, 2, 7);
  EXPECT_EQ(At(100, 50), Pen(1));
}

// Notch circles: kind 27 is drawn whatever its radius, 28 and 29 only
// above 0.001 (29 with its two diameters). The plot stream takes circles
// down to 0.2 mm, 0.0002 units at a metre a unit.
TEST_F(RedrawTest, NotchCirclesOfAThousandthOrLessAreLeftOut) {
  p.display.DspNotchOption = 1;
  p.shell.settings.MarkerUnitFactor = 1000;
  const struct {
    int16_t kind;
    float r;
    size_t arcs;
  } kCases[] = {{27, 0.0005f, 1}, {28, 0.0005f, 0}, {29, 0.0005f, 0}, {27, 0.002f, 1}, {28, 0.002f, 1}, {29, 0.002f, 1}};
  std::vector<size_t> segments;
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.kind << " r " << c.r);
    SquareWithInner(100, 100, {{{0, 0, 21}}, {{c.r, 0, static_cast<float>(c.kind)}}});
    platform::PlotRecorder stream;
    p.canvases.Plot = &stream;
    p.view.PlotPassState = 2;
    DrawMarkerPiece(p, 1, 1);
    p.view.PlotPassState = 0;
    p.canvases.Plot = nullptr;
    size_t arcs = 0;
    segments.push_back(0);
    for (const auto& call : stream.Calls) {
      if (const auto* a = std::get_if<platform::PlotArcCall>(&call)) {
        ++arcs;
        EXPECT_NEAR(a->r, c.r, 1e-5);  // placed at (100, 100): float's grain there
        EXPECT_EQ(a->cx, 100);
      }
      segments.back() += std::holds_alternative<platform::PlotSegmentCall>(call);
    }
    EXPECT_EQ(arcs, c.arcs);
  }
  EXPECT_EQ(segments[2], segments[1]) << "no diameters without the circle";
  EXPECT_EQ(segments[5], segments[4] + 2) << "the two diameters";
}

// An aligned text (kind 51) moves its start back along the text by the
// justification J: 1 to 3 keep x, 4 to 6 move it by half the text, 7 to
// 9 by all; 1, 4, 7 keep y, 2, 5, 8 move it by half, 3, 6, 9 by all.
TEST_F(RedrawTest, AnAlignedTextsJustificationMovesItsStart) {
  Font({{'A', {{0, 0}, {10, 0}}}});
  p.shell.settings.PieceTextType = 1;
  p.display.DspSymbolOption = 1;
  p.texts.MkCurrentText = "AAA";
  MkTextRecord(p, -3);
  const float h = 4, w = 6, angle = 30;
  const float c = std::cos(angle * 3.14159265f / 180), s = std::sin(angle * 3.14159265f / 180);
  const float allX = h * c / 2 * 3, allY = w * s / 2 * 3;  // three characters
  const struct {
    float J, x, y;  // the shares of the whole text's reach
  } kCases[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0.5f}, {3, 0, 1}, {4, 0.5f, 0},
                {5, 0.5f, 0.5f}, {6, 0.5f, 1}, {7, 1, 0}, {8, 1, 0.5f}, {9, 1, 1}, {5.4f, 0.5f, 0.5f}};
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.J);
    SquareWithInner(100, 100, {{{2, 3, 51}}, {{h, w, 0}}, {{k.J, angle, 0}}, {{3, 0, 0}}});
    p.pieces.ImportBuffer.Count = 0;
    p.texts.TextToBufferFlag = 1;
    DrawMarkerPiece(p, 1, 1);
    p.texts.TextToBufferFlag = 0;
    ASSERT_GT(p.pieces.ImportBuffer.Count, 0);
    EXPECT_NEAR(p.pieces.ImportBuffer.X[0], 102 - k.x * allX, 1e-3);
    EXPECT_NEAR(p.pieces.ImportBuffer.Y[0], 103 - k.y * allY, 1e-3);
  }
  // Record 1 is a text as any other.
  p.texts.MkCurrentText = "AAA";
  MkTextRecord(p, -1);
  SquareWithInner(100, 100, {{{2, 3, 51}}, {{h, w, 0}}, {{1, angle, 0}}, {{1, 0, 0}}});
  p.pieces.ImportBuffer.Count = 0;
  p.texts.TextToBufferFlag = 1;
  DrawMarkerPiece(p, 1, 1);
  p.texts.TextToBufferFlag = 0;
  EXPECT_GT(p.pieces.ImportBuffer.Count, 0);
}

// A cut of 4-pixel steps gets its arrow on the step where the run reaches
// 10 pixels (the third) and goes on in pen2; a cut that stays under 10
// pixels gets one arrow, on its last step, and keeps pen1.
TEST_F(RedrawTest, TheCutArrowStandsWhereTheRunReachesTenPixels) {
  auto& nc = p.output.NcCutPath;
  nc.PieceCount = 2;
  nc.Start[1] = 0, nc.Start[2] = 8, nc.Start[3] = 11;
  nc.X = {100, 104, 108, 112, 116, 120, 124, 128, 100, 104, 108};
  nc.Y = {50, 50, 50, 50, 50, 50, 50, 50, 80, 80, 80};
  nc.Code = {0, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1};
  p.output.ViewNcOption = 1;
  Draw();
  DrawNcCutPath(p, 1, 1, 2, 7);
  DrawNcCutPath(p, 2, 1, 2, 7);
  EXPECT_EQ(At(110, 50), Pen(1));
  EXPECT_EQ(At(114, 50), Pen(2)) << "after the arrow at 12 pixels";
  EXPECT_EQ(At(122, 50), Pen(2));
  // The arrow's barbs end at (112, 50), 5 pixels long at 30 degrees.
  EXPECT_EQ(At(108.5f, 52), Pen(1));
  EXPECT_EQ(At(108.5f, 48), Pen(1));
  EXPECT_EQ(At(104.5f, 52), Back()) << "no arrow on the first steps";
  EXPECT_EQ(At(106, 80), Pen(1)) << "a short cut keeps pen1";
  EXPECT_EQ(At(104.5f, 82), Pen(1)) << "its arrow on its last step";
}

// The path's first point, a knife-up move of code 0, gets a circle of 2
// pixels in pen1; a later move, a first move of code 20 and a path that
// starts with a cut get none.
TEST_F(RedrawTest, OnlyAFirstKnifeUpMoveGetsItsCircle) {
  auto& nc = p.output.NcCutPath;
  const struct {
    const char* what;
    int16_t first;
    bool circled;
  } kCases[] = {{"a first move of code 0", 0, true}, {"a first move of code 20", 20, false}, {"a first cut", 1, false}};
  for (const auto& c : kCases) {
    nc.PieceCount = 1;
    nc.Start[1] = 0, nc.Start[2] = 6;
    nc.X = {100, 112, 124, 160, 172, 184};
    nc.Y = {50, 50, 50, 80, 80, 80};
    nc.Code = {c.first, 1, 1, 0, 1, 1};
    p.output.ViewNcOption = 1;
    Draw();
    DrawNcCutPath(p, 1, 1, 2, 7);
    EXPECT_EQ(At(100, 52) == Pen(1), c.circled) << c.what;
    EXPECT_EQ(At(100, 48) == Pen(1), c.circled) << c.what;
    EXPECT_EQ(At(160, 82), Back()) << c.what << ": a later move";
  }
}

// A run of code 21 right after one of code 1 goes on in its colour with
// its arrow done, so it gets only its last-segment arrow; a sharp-corner
// cut (121) is drawn in pen3. The serial number's digits stand 7.5 pixels
// apart from half their width left of the label and half their height
// below it.
TEST_F(RedrawTest, CodeTwentyOneRunsGoOnAndTheSerialsDigitsStandFromTheLabel) {
  auto& nc = p.output.NcCutPath;
  nc.PieceCount = 1;
  nc.Start[1] = 0, nc.Start[2] = 5;
  nc.X = {100, 112, 124, 136, 148};
  nc.Y = {50, 50, 50, 50, 50};
  nc.Code = {0, 1, 21, 21, 121};
  nc.Serial[1] = 12, nc.LabelX[1] = 200, nc.LabelY[1] = 150;
  p.output.ViewNcOption = 1;
  Draw();
  DrawNcCutPath(p, 1, 1, 2, 7);
  EXPECT_EQ(At(118, 50), Pen(2)) << "the code-21 run in the colour after the first run's arrow";
  EXPECT_EQ(At(130, 50), Pen(2));
  EXPECT_EQ(At(136 - 4.33f, 52.5f), Pen(2)) << "its last-segment arrow";
  EXPECT_EQ(At(124 - 4.33f, 52.5f), Back()) << "no arrow inside the run";
  EXPECT_EQ(At(142, 50), Pen(7)) << "the sharp-corner cut";
  Font({{'1', {{0, 0}, {10, 0}}}, {'2', {{0, 0}, {10, 0}}}});
  nc.LookSerial = 1;
  p.pieces.ImportBuffer.Count = 0;
  p.texts.TextToBufferFlag = 1;
  DrawNcCutPath(p, 1, 1, 2, 7);
  p.texts.TextToBufferFlag = 0;
  ASSERT_EQ(p.pieces.ImportBuffer.Count, 4);
  EXPECT_NEAR(p.pieces.ImportBuffer.X[0], 200 - 15, 1e-3);
  EXPECT_NEAR(p.pieces.ImportBuffer.Y[0], 150 - 7.5f, 1e-3);
  EXPECT_NEAR(p.pieces.ImportBuffer.X[2], 200 - 15 + 7.5f, 1e-3);
  EXPECT_NEAR(p.pieces.ImportBuffer.Y[2], 150 - 7.5f, 1e-3);
}

// The extension lines reach h / 2 past the dimension line on the side of
// the third point and not at all when it is level (horizontal, vertical)
// or on the line (aligned: the feet are the points); two coincident points
// take the short layout, the leaders standing about the one point.
TEST_F(RedrawTest, MeasuresOfAThirdPointOnTheLineAndOfNoLength) {
  platform::PlotRecorder stream;
  auto segments = [&](int16_t mode, float x1, float y1, float x2, float y2, float x3, float y3) {
    p.steps.PickX[1] = x1, p.steps.PickY[1] = y1;
    p.steps.PickX[2] = x2, p.steps.PickY[2] = y2;
    p.steps.PickX[3] = x3, p.steps.PickY[3] = y3;
    stream.Calls.clear();
    p.canvases.Plot = &stream;
    p.view.PlotPassState = 2;
    DrawMarkerMeasures(p, mode);
    p.view.PlotPassState = 0;
    p.canvases.Plot = nullptr;
    std::vector<platform::PlotSegmentCall> out;
    for (const auto& c : stream.Calls)
      if (const auto* s = std::get_if<platform::PlotSegmentCall>(&c)) out.push_back(*s);
    return out;
  };
  using S = platform::PlotSegmentCall;
  // h = 18 at a unit a pixel: the overshoot is 9.
  std::vector<S> v = segments(1, 100, 100, 200, 150, 150, 100);
  ASSERT_GE(v.size(), 2u);
  EXPECT_EQ(v.front(), (S{100, 100, 100, 100})) << "level with the first point: no overshoot";
  EXPECT_EQ(v.back(), (S{200, 150, 200, 91})) << "below the second: 9 past the line";
  v = segments(2, 100, 100, 150, 200, 100, 150);
  EXPECT_EQ(v.front(), (S{100, 100, 100, 100}));
  EXPECT_EQ(v.back(), (S{150, 200, 91, 200}));
  v = segments(3, 100, 100, 200, 200, 150, 150);
  EXPECT_EQ(v.front(), (S{100, 100, 100, 100})) << "on the line: no extension";
  EXPECT_EQ(v.back(), (S{200, 200, 200, 200}));
  EXPECT_EQ(v[1].x2, 100) << "the first foot is the point itself";
  EXPECT_EQ(v[1].y2, 100);
  // Coincident points: leaders of 2h on both sides of the one foot.
  v = segments(1, 100, 100, 100, 100, 120, 150);
  ASSERT_GE(v.size(), 7u);
  EXPECT_EQ(v[1], (S{64, 150, 100, 150}));
  const auto second = std::find(v.begin() + 2, v.end(), S{136, 150, 100, 150});
  EXPECT_NE(second, v.end()) << "the second leader";
}

// The value text: rounded to the display decimals, half up, then in the
// eighths form when inches are shown: 2.5 inches read 2.4.
TEST_F(RedrawTest, TheMeasuresValueIsRoundedThenWrittenInEighths) {
  // Glyphs of 1 to 5 strokes tell the characters drawn apart: "2" 1,
  // "." 2, "4" 3, "5" 4, "3" 5, and every stroke two buffer points.
  std::vector<std::pair<char, std::vector<std::pair<int16_t, int16_t>>>> glyphs;
  const std::pair<char, int> kStrokes[] = {{'2', 1}, {'.', 2}, {'4', 3}, {'5', 4}, {'3', 5}};
  for (const auto& [ch, n] : kStrokes) {
    glyphs.push_back({ch, {}});
    for (int i = 0; i < 2 * n; ++i) glyphs.back().second.push_back({static_cast<int16_t>(i % 2 ? 10 : 0), 0});
  }
  Font(glyphs);
  const struct {
    int16_t eighths, decimals;
    float length;
    int strokes;  // of the text drawn
  } kCases[] = {{1, 1, 2.5f, 1 + 2 + 3}, {0, 1, 2.5f, 1 + 2 + 4}, {0, 1, 2.25f, 1 + 2 + 5}, {0, 0, 2.4f, 1}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.eighths << " " << c.decimals << " " << c.length);
    p.shell.settings.MkInchEighthsFlag = c.eighths;
    p.shell.settings.DimensionDecimals = c.decimals;
    p.steps.PickX[1] = 100, p.steps.PickY[1] = 100;
    p.steps.PickX[2] = 100 + c.length, p.steps.PickY[2] = 100;
    p.steps.PickX[3] = 100, p.steps.PickY[3] = 150;
    p.pieces.ImportBuffer.Count = 0;
    p.texts.TextToBufferFlag = 1;
    DrawMarkerMeasures(p, 1);
    p.texts.TextToBufferFlag = 0;
    EXPECT_EQ(p.pieces.ImportBuffer.Count, 2 * c.strokes);
  }
}

// A measure's picture on the plot: extension lines from each point to h / 2
// past its foot; at each foot an arrow head of four strokes of h / 2 that
// open at most 10 degrees about the line leading to the foot. That line is
// the dimension line from the text in the middle (long layout; level and
// upright ones leave a gap of 2 pixels before the text) or a leader of 2h
// from outside (short layout).
TEST_F(RedrawTest, EachFootHasItsArrowHeadOnTheLineThatLeadsToIt) {
  platform::PlotRecorder stream;
  using S = platform::PlotSegmentCall;
  struct Pt {
    float x, y;
  };
  const struct {
    const char* name;
    int16_t mode;
    Pt a, b, third, foot1, foot2;
    bool longLayout;
    float unitsPerPixel = 1;
  } kCases[] = {
      {"level", 1, {100, 100}, {300, 100}, {200, 150}, {100, 150}, {300, 150}, true},
      {"upright", 2, {100, 100}, {100, 300}, {150, 200}, {150, 100}, {150, 300}, true},
      {"aligned, the third point off the line", 3, {100, 100}, {260, 220}, {150, 200}, {70, 140}, {230, 260}, true},
      {"level, short", 1, {100, 100}, {150, 100}, {125, 150}, {100, 150}, {150, 150}, false},
      {"upright, short", 2, {100, 100}, {100, 150}, {150, 125}, {150, 100}, {150, 150}, false},
      {"aligned, short", 3, {100, 100}, {132, 124}, {68, 176}, {52, 164}, {84, 188}, false},
      {"level, short, its leaders one unit long", 1, {10, 10}, {11, 10}, {10.5f, 12}, {10, 12}, {11, 12}, false, 1 / 36.0f},
  };
  Font({{'2', {{0, 0}, {10, 0}}}, {'0', {{0, 0}, {10, 0}}}});
  auto near = [](float x, float y, Pt q) { return std::fabs(x - q.x) < 1e-3f && std::fabs(y - q.y) < 1e-3f; };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    p.view.MarkerUnitsPerPixel = c.unitsPerPixel;
    const float h = 18 * c.unitsPerPixel;
    p.steps.PickX[1] = c.a.x, p.steps.PickY[1] = c.a.y;
    p.steps.PickX[2] = c.b.x, p.steps.PickY[2] = c.b.y;
    p.steps.PickX[3] = c.third.x, p.steps.PickY[3] = c.third.y;
    stream.Calls.clear();
    p.canvases.Plot = &stream;
    p.view.PlotPassState = 2;
    DrawMarkerMeasures(p, c.mode);
    p.view.PlotPassState = 0;
    p.canvases.Plot = nullptr;
    std::vector<S> v;
    for (const auto& call : stream.Calls)
      if (const auto* s = std::get_if<S>(&call)) v.push_back(*s);
    ASSERT_GE(v.size(), 2u);
    // The extension lines.
    for (const auto& [point, foot, seg] : {std::tuple{c.a, c.foot1, v.front()}, std::tuple{c.b, c.foot2, v.back()}}) {
      const float dx = foot.x - point.x, dy = foot.y - point.y, d = std::hypot(dx, dy);
      EXPECT_TRUE(near(seg.x1, seg.y1, point)) << seg.x1 << "," << seg.y1;
      EXPECT_TRUE(near(seg.x2, seg.y2, Pt{foot.x + dx / d * h / 2, foot.y + dy / d * h / 2})) << seg.x2 << "," << seg.y2;
    }
    const float ux = (c.foot2.x - c.foot1.x), uy = (c.foot2.y - c.foot1.y), len = std::hypot(ux, uy);
    float lead[2] = {0, 0};
    for (int end = 0; end < 2; ++end) {
      const Pt foot = end == 0 ? c.foot1 : c.foot2;
      SCOPED_TRACE(end == 0 ? "first foot" : "second foot");
      // The line that leads to the foot, and where it comes from.
      const auto to = std::find_if(v.begin() + 1, v.end() - 1, [&](const S& s) { return near(s.x2, s.y2, foot); });
      ASSERT_NE(to, v.end() - 1);
      const float lx = to->x1 - foot.x, ly = to->y1 - foot.y;
      lead[end] = std::hypot(lx, ly);
      // Towards the other foot (long) or away from it (short), along the dimension.
      const float along = (lx * ux + ly * uy) / len * (end == 0 ? 1 : -1);
      EXPECT_NEAR(std::fabs(along), lead[end], 1e-3f);
      EXPECT_EQ(along > 0, c.longLayout);
      if (!c.longLayout) {
        EXPECT_NEAR(lead[end], 2 * h, 1e-3f);
      }
      int strokes = 0;
      for (const S& s : v) {
        if (!near(s.x1, s.y1, foot) || &s == &*to) continue;
        const float sx = s.x2 - s.x1, sy = s.y2 - s.y1;
        EXPECT_NEAR(std::hypot(sx, sy), h / 2, 1e-3f);
        const float cosine = (sx * lx + sy * ly) / (std::hypot(sx, sy) * lead[end]);
        EXPECT_GE(cosine, std::cos(10.5f * 3.14159265f / 180)) << "within 10 degrees of the line";
        EXPECT_LT(cosine, 1 - 1e-6f) << "and not along it";
        ++strokes;
      }
      EXPECT_EQ(strokes, 4);
    }
    if (c.longLayout) {
      // "200": three characters of h / 2 between the two dimension lines.
      const float gap = c.mode == 3 ? 0 : 2;
      EXPECT_NEAR(lead[1] - lead[0], gap, 1e-3f);
      EXPECT_NEAR(len - lead[0] - lead[1], 3 * h / 2 + gap, 1e-3f);
      // The characters follow one another h / 2 apart along the dimension.
      p.pieces.ImportBuffer.Count = 0;
      p.texts.TextToBufferFlag = 1;
      DrawMarkerMeasures(p, c.mode);
      p.texts.TextToBufferFlag = 0;
      ASSERT_EQ(p.pieces.ImportBuffer.Count, 6);
      for (int k : {2, 4}) {
        EXPECT_NEAR(p.pieces.ImportBuffer.X[k] - p.pieces.ImportBuffer.X[k - 2], h / 2 * ux / len, 1e-3f) << k;
        EXPECT_NEAR(p.pieces.ImportBuffer.Y[k] - p.pieces.ImportBuffer.Y[k - 2], h / 2 * uy / len, 1e-3f) << k;
      }
    }
  }
  p.view.MarkerUnitsPerPixel = 1;
}

TEST_F(RedrawTest, MeasuresTakeTheLongOrTheShortLayoutAndOrderTheirPoints) {
  auto measure = [&](int16_t mode, float x1, float y1, float x2, float y2, float x3, float y3) {
    ClearMarkerViews(p);
    p.steps.PickX[1] = x1, p.steps.PickY[1] = y1;
    p.steps.PickX[2] = x2, p.steps.PickY[2] = y2;
    p.steps.PickX[3] = x3, p.steps.PickY[3] = y3;
    DrawMarkerMeasures(p, mode);
  };
  // 100 units, "100": 2 x 18 + 27 < 100, the long layout: the dimension line
  // stands between the foot and the text.
  measure(1, 200, 100, 100, 100, 150, 150);
  EXPECT_FLOAT_EQ(p.steps.PickX[1], 100);  // swapped in the step table
  EXPECT_EQ(At(110, 150), Pen(3));
  // 50 units: the short layout, no line between the feet.
  measure(1, 100, 100, 150, 100, 125, 150);
  EXPECT_EQ(At(110, 150), Back());
  EXPECT_EQ(At(80, 150), Pen(3));  // the leader outside
  // Vertical: the lower point first.
  measure(2, 100, 200, 100, 100, 150, 150);
  EXPECT_FLOAT_EQ(p.steps.PickY[1], 100);
  // Aligned with equal x: the lower point first too.
  measure(3, 100, 200, 100, 100, 150, 150);
  EXPECT_FLOAT_EQ(p.steps.PickY[1], 100);
  // A mode outside 1..3 draws nothing.
  ClearMarkerViews(p);
  const uint64_t before = fabric.ChangeCount();
  DrawMarkerMeasures(p, 4);
  EXPECT_EQ(fabric.ChangeCount(), before);
}

// The source outline in slots 1..n of PieceOutlineBuffer.
void Outline(marker::Program& p, std::initializer_list<std::pair<float, float>> pts) {
  int k = 0;
  for (auto [x, y] : pts) {
    ++k;
    p.outline.X[size_t(k)] = x;
    p.outline.Y[size_t(k)] = y;
  }
  p.outline.Count = k;
}

TEST_F(RedrawTest, TheOutlineOffsetMovesEveryEdgeByTheAllowance) {
  p.gaps.Count = 1, p.gaps.Value[1] = 1, p.gaps.PieceGapSetting = -1;
  auto offset = [&](int16_t mode) {
    int16_t m = mode, n = static_cast<int16_t>(p.outline.Count);
    marker::placement::OffsetPieceOutline(p, m, n);
    std::vector<std::pair<float, float>> out;
    for (int k = 1; k <= p.outline.OffsetCount; ++k) out.emplace_back(p.outline.OffsetX[size_t(k)], p.outline.OffsetY[size_t(k)]);
    return out;
  };
  using V = std::vector<std::pair<float, float>>;
  // Clockwise: the inside is on the right, the square shrinks by 1.
  Outline(p, {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}});
  EXPECT_EQ(offset(1), (V{{1, 1}, {1, 9}, {9, 9}, {9, 1}, {1, 1}}));
  // The other way round it grows; repeated and collinear points add nothing.
  Outline(p, {{0, 0}, {5, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {0, 0}});
  EXPECT_EQ(offset(1), (V{{-1, -1}, {11, -1}, {11, 11}, {-1, 11}, {-1, -1}}));
  // A notch narrower than twice the allowance closes: the moved walls that
  // would cross are dropped as they come, leaving a shallow V.
  Outline(p, {{0, 0}, {10, 0}, {10, 10}, {6, 10}, {5.6f, 6}, {5.3f, 3}, {4.7f, 3}, {4.4f, 6}, {4, 10}, {0, 10}, {0, 0}});
  const V grown = offset(1);
  ASSERT_EQ(grown.size(), 8u);
  EXPECT_FLOAT_EQ(grown[4].first, 5);
  EXPECT_NEAR(grown[4].second, 10.05f, 1e-3);
  EXPECT_EQ(offset(0), grown);
  // No corner to start from, and setting 0: no offset points.
  Outline(p, {{0, 0}, {5, 0}, {10, 0}, {0, 0}});
  EXPECT_TRUE(offset(1).empty());
  Outline(p, {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}});
  p.gaps.PieceGapSetting = 0;
  EXPECT_TRUE(offset(1).empty());
}

}  // namespace
