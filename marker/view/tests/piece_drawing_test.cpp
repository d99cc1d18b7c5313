// A laid piece drawn in each mode and display option against reference
// rasters drawn from the same geometry; the notch tick and the scan fill.
#include "marker/view/piece_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "marker/placement/placement.h"
#include "marker/view/numeric.h"
#include "marker/program.h"
#include "platform/canvas.h"

namespace {

using marker::Program;
namespace view = marker::view;
using marker::files::PointStore;

constexpr int32_t kBack = 0x808000;

struct Pt {
  float x, y;
  int16_t kind, style = 0, digit = 0;
};

struct PieceDrawing : ::testing::Test {
  platform::Canvas fabric{64, 48}, overview{64, 48};
  std::unique_ptr<Program> p = std::make_unique<Program>();

  void SetUp() override {
    for (int k = 0; k < 12; ++k) p->shell.screen.PenColourTable[static_cast<size_t>(k)] = 0x000010 * (k + 1) + 0x1000;
    p->shell.layout.BackgroundColour = kBack;
    p->shell.settings.MarkerUnitFactor = 1;
    for (platform::Canvas* c : {&fabric, &overview}) {
      c->Scale(0, 48, 64, 0);
      c->BackColor = kBack;
      c->Cls();
    }
    p->canvases.FabricPict = &fabric;
    p->canvases.oView = &overview;
    p->view.MarkerViewWindow = p->view.OverviewWindow = {0, 64, 0, 48};
    p->view.MarkerUnitsPerPixel = p->view.FabricUnitsPerPixel = 1;
    p->view.OverviewEcho = 0;
  }
  // Piece 1 at (30, 20) from source points about its centre.
  void Make(const std::vector<Pt>& outline, const std::vector<Pt>& inner) {
    auto& m = p->pieces;
    m.MarkerPieceCount = 1;
    auto& piece = m.Piece(1);
    piece.FirstPoint = marker::files::kFirstGarmentSlot;
    piece.OutlineCount = static_cast<int16_t>(outline.size());
    piece.InnerCount = static_cast<int16_t>(inner.size());
    piece.LaidFlag = 1;
    piece.PosX = 30, piece.PosY = 20;
    int32_t k = piece.FirstPoint;
    for (const auto* list : {&outline, &inner})
      for (const Pt& pt : *list) {
        const size_t at = PointStore::At(k++);
        auto& s = m.MarkerPointStore;
        s.SourceX[at] = pt.x, s.SourceY[at] = pt.y, s.PointKind[at] = pt.kind;
        s.PointStyle[at] = pt.style, s.PointDigit[at] = pt.digit;
      }
    marker::placement::PlacePieceGeometry(*p, 1);
  }
  std::vector<Pt> Rectangle() const { return {{-10, -5, 0}, {10, -5, 1}, {10, 5, 1}, {-10, 5, 1}, {-10, -5, 1}}; }
  // The reference: the same lines drawn straight on a fresh raster.
  struct Line {
    float x1, y1, x2, y2;
    int32_t colour;
  };
  static platform::Canvas Reference(const std::vector<Line>& lines) {
    platform::Canvas c{64, 48};
    c.Scale(0, 48, 64, 0);
    c.BackColor = kBack;
    c.Cls();
    for (const Line& l : lines) c.Line(l.x1, l.y1, l.x2, l.y2, l.colour);
    return c;
  }
  static bool Same(const platform::Canvas& a, const platform::Canvas& b) {
    for (int32_t y = 0; y < 48; ++y)
      for (int32_t x = 0; x < 64; ++x)
        if (a.PixelColour(x, y) != b.PixelColour(x, y)) return false;
    return true;
  }
  int32_t Pen(int16_t n) const { return view::MkPenColour(*p, n); }
};

std::vector<PieceDrawing::Line> Outline(int32_t c) {
  return {{20, 15, 40, 15, c}, {40, 15, 40, 25, c}, {40, 25, 20, 25, c}, {20, 25, 20, 15, c}};
}

TEST_F(PieceDrawing, EachModeAndOptionMatchesItsReference) {
  // Inner: a practice line (10 then 11), a notch mark line (21), a symbol line (40, 41) and a kind-61 line.
  const std::vector<Pt> inner = {{-6, 0, 10}, {-2, 0, 11}, {4, -5, 20}, {4, -2, 21}, {0, 2, 40}, {6, 2, 41}, {6, 4, 61}};
  struct Case {
    int16_t mode, practice, notch, symbol;
  } cases[] = {{1, 0, 0, 0}, {1, 1, 0, 0}, {1, 1, 1, 1}, {-1, 1, 1, 1}, {-2, 1, 1, 1}, {0, 1, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " options " << c.practice << c.notch << c.symbol);
    SetUp();
    p->display.DspPracticeOption = c.practice;
    p->display.DspNotchOption = c.notch;
    p->display.DspSymbolOption = c.symbol;
    Make(Rectangle(), inner);
    view::DrawMarkerPiece(*p, 1, c.mode);
    const int32_t outline = c.mode > 0 ? Pen(2) : c.mode == -1 ? Pen(1) : c.mode == -2 ? view::kGreyColour : kBack;
    const int32_t practice = c.mode > 0 || c.mode == -1 ? Pen(12) : outline;
    const int32_t marks = c.mode > 0 || c.mode == -1 ? Pen(1) : outline;
    std::vector<Line> lines = Outline(outline);
    if (c.practice) lines.push_back({24, 20, 28, 20, practice});
    if (c.symbol) {
      lines.push_back({30, 22, 36, 22, practice});
      lines.push_back({36, 22, 36, 24, Pen(c.mode == 0 ? 0 : 13)});
    }
    if (c.notch) lines.push_back({34, 15, 34, 18, marks});
    EXPECT_TRUE(Same(fabric, Reference(lines)));
  }
}

// A notch mark first among the inner points has its stem from the
// outline's last point in every section order, as the plot has it, not
// from the last point the practice or symbol section visited.
TEST_F(PieceDrawing, AFirstNotchMarkStartsAtTheOutlinesLastPoint) {
  const std::vector<Pt> inner = {{-4, -5, 21}, {0, 2, 40}, {6, 2, 41}};
  for (int16_t others : {0, 1}) {
    SCOPED_TRACE(others);
    SetUp();
    p->display.DspPracticeOption = p->display.DspSymbolOption = others;
    p->display.DspNotchOption = 1;
    Make(Rectangle(), inner);
    view::DrawMarkerPiece(*p, 1, 1);
    std::vector<Line> lines = Outline(Pen(2));
    if (others) lines.push_back({30, 22, 36, 22, Pen(12)});
    lines.push_back({20, 15, 26, 15, Pen(1)});  // from the outline's last point (-10, -5)
    EXPECT_TRUE(Same(fabric, Reference(lines)));
  }
}

TEST_F(PieceDrawing, ErasingOverADrawnPieceLeavesTheBackground) {
  p->display.DspPracticeOption = p->display.DspNotchOption = p->display.DspSymbolOption = 1;
  Make(Rectangle(), {{-6, 0, 10}, {-2, 0, 11}, {4, -5, 20}, {4, -2, 27}});
  view::DrawMarkerPiece(*p, 1, 1);
  EXPECT_FALSE(Same(fabric, Reference({})));
  view::DrawMarkerPiece(*p, 1, 0);
  EXPECT_TRUE(Same(fabric, Reference({})));
}

TEST_F(PieceDrawing, StockPiecesAndPiecesOutsideTheViewAreNotDrawn) {
  Make(Rectangle(), {});
  p->pieces.Piece(1).PosX = p->pieces.Piece(1).PosY = 0;
  marker::placement::PlacePieceGeometry(*p, 1);
  view::DrawMarkerPiece(*p, 1, 1);
  EXPECT_TRUE(Same(fabric, Reference({})));
  Make(Rectangle(), {});
  p->view.MarkerViewWindow = {40, 104, 0, 48};  // the piece's right edge only touches it
  view::DrawMarkerPiece(*p, 1, 1);
  EXPECT_TRUE(Same(fabric, Reference({})));
  // Laid with only one coordinate 0 it is on the fabric and drawn.
  for (const bool alongZero : {true, false}) {
    SetUp();
    Make(Rectangle(), {});
    (alongZero ? p->pieces.Piece(1).PosX : p->pieces.Piece(1).PosY) = 0;
    marker::placement::PlacePieceGeometry(*p, 1);
    view::DrawMarkerPiece(*p, 1, 1);
    EXPECT_FALSE(Same(fabric, Reference({}))) << (alongZero ? "x 0" : "y 0");
  }
}

// A piece whose outline holds no point has nothing to stand in: its inner
// lines and marks are not drawn either.
TEST_F(PieceDrawing, APieceWithoutOutlineDrawsNothing) {
  p->display.DspPracticeOption = p->display.DspNotchOption = 1;
  Make({}, {{-6, 0, 10, 0, 1}, {-2, 0, 11}, {4, -5, 20}, {4, -2, 21}});
  view::DrawMarkerPiece(*p, 1, 1);
  EXPECT_TRUE(Same(fabric, Reference({})));
}

// One outline point is enough to stand in: the inner lines are drawn from
// it as from any outline.
TEST_F(PieceDrawing, APieceOfOneOutlinePointDrawsItsInnerLines) {
  p->display.DspPracticeOption = 1;
  Make({{-10, -5, 0}}, {{-6, 0, 10}, {-2, 0, 11}});
  view::DrawMarkerPiece(*p, 1, 1);
  EXPECT_TRUE(Same(fabric, Reference({{24, 20, 28, 20, Pen(12)}})));
}

TEST_F(PieceDrawing, TheOverviewGetsTheOutlineWhenEchoed) {
  p->view.OverviewEcho = 1;
  p->display.DspPracticeOption = 1;
  Make(Rectangle(), {{-6, 0, 10}, {-2, 0, 11}});
  view::DrawMarkerPiece(*p, 1, 1);
  EXPECT_TRUE(Same(overview, Reference(Outline(Pen(2)))));
  EXPECT_EQ(p->view.OverviewEcho, 1);
  EXPECT_EQ(p->view.OverviewPass, 0);
  p->view.MarkerOutputMode = 4;  // printing: no overview pass
  overview.Cls();
  view::DrawMarkerPiece(*p, 1, 1);
  EXPECT_TRUE(Same(overview, Reference({})));
}

// On the overview a piece across the window's end is cut at it: nothing of
// it is drawn beyond, where the picture goes on.
TEST_F(PieceDrawing, TheOverviewCutsAPieceAtItsWindowsEnd) {
  p->view.OverviewEcho = 1;
  p->view.OverviewWindow = {0, 32, 0, 48};  // the piece runs from 20 to 40
  Make(Rectangle(), {});
  view::DrawMarkerPiece(*p, 1, 1);
  int within = 0, beyond = 0;
  for (int32_t y = 0; y < 48; ++y)
    for (int32_t x = 0; x < 64; ++x) (x <= 32 ? within : beyond) += overview.PixelColour(x, y) != kBack;
  EXPECT_GT(within, 0);
  EXPECT_EQ(beyond, 0);
}

// Printing draws nothing on the fabric view: a piece printed with a wide
// outline edge and a solid inner line leaves the fabric view's pen as it was.
TEST_F(PieceDrawing, APrintedPieceLeavesTheFabricViewsPen) {
  p->display.DspPracticeOption = 1;
  p->view.MarkerOutputMode = 4;
  Make({{-10, -5, 0}, {10, -5, 1}, {10, 5, 1}, {-10, 5, 1}, {-10, -5, 1, 5}}, {{-6, 0, 10}, {-2, 0, 11}});
  view::DrawMarkerPiece(*p, 1, 1);
  EXPECT_EQ(fabric.DrawWidth, 1);
  EXPECT_EQ(fabric.DrawStyle, 0);
}

TEST_F(PieceDrawing, APaintedPieceIsFilledInItsPenAndOutlinedWhite) {
  p->display.DspPaintOption = 1;
  Make(Rectangle(), {});
  view::DrawMarkerPiece(*p, 1, 1);
  EXPECT_EQ(fabric.PixelColour(30, 28), Pen(2));    // inside
  EXPECT_EQ(fabric.PixelColour(30, 33), Pen(1));    // the bottom edge at y 15
  EXPECT_EQ(fabric.PixelColour(10, 10), kBack);
}

TEST_F(PieceDrawing, TextRecordZeroDrawsTheEmptyText) {
  p->display.DspSymbolOption = 1;
  p->shell.settings.PieceTextType = 1;
  Make(Rectangle(), {{0, 0, 50}, {4, 0, 50}, {0, 0, 50}});
  p->texts.MkCurrentText = "W";
  view::DrawMarkerPiece(*p, 1, 1);
  EXPECT_TRUE(Same(fabric, Reference(Outline(Pen(2)))));
  EXPECT_EQ(p->texts.MkCurrentText, "");
}

// Kind 47 heads a symbol line with an arrow only after a text with arrows
// and the line's start (40); kinds 23 and 24 draw their T mark only from a
// previous point 0.001 or more away.
TEST_F(PieceDrawing, ArrowsFollowATextWithArrowsAndTMarksNeedALength) {
  const std::vector<Pt> tall = {{-10, -20, 0}, {10, -20, 1}, {10, 20, 1}, {-10, 20, 1}, {-10, -20, 1}};
  const std::vector<Pt> text = {{-4, 0, 50}, {0, 0, 0}, {0, 0, 0}};  // record 0: no text
  const auto drawn = [&](std::vector<Pt> inner) {
    SetUp();
    p->display.DspSymbolOption = p->display.DspNotchOption = 1;
    Make(tall, inner);
    view::DrawMarkerPiece(*p, 1, 1);
    return fabric;
  };
  const auto with = [&](std::vector<Pt> a, const std::vector<Pt>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const platform::Canvas plain = drawn(with(text, {{-6, 0, 40}, {6, 0, 41}}));
  EXPECT_FALSE(Same(drawn(with(text, {{-6, 0, 40}, {6, 0, 47}})), plain)) << "the arrow head";
  EXPECT_TRUE(Same(drawn({{-6, 0, 40}, {6, 0, 47}}), drawn({{-6, 0, 40}, {6, 0, 41}}))) << "no text before: no head";
  const platform::Canvas none = drawn({});
  for (const int16_t kind : {23, 24}) {
    EXPECT_TRUE(Same(drawn({{0, 0, 20}, {0.0005f, 0, kind}}), none)) << kind;
    EXPECT_FALSE(Same(drawn({{0, 0, 20}, {3, 0, kind}}), none)) << kind;
  }
}

TEST_F(PieceDrawing, NotchTicksPointAwayAlongTheBisector) {
  // k on an edge running left to right: the tick points straight down, 5 mm long.
  Make({{-10, -5, 0}, {0, -5, 1, 0, 1}, {10, -5, 1}, {10, 5, 1}, {-10, -5, 1}}, {});
  view::DrawMarkerNotch(*p, 1, p->pieces.Piece(1).FirstPoint + 1, 0x123456);
  EXPECT_TRUE(Same(fabric, Reference({{30, 15, 30, 10, 0x123456}})));
}

// The outline's first point is a corner like any other: its notch is drawn
// with the piece, in the outline's pen.
TEST_F(PieceDrawing, ANotchOnTheFirstPointIsDrawnWithThePiece) {
  const std::vector<Pt> outline = {{-10, -5, 0, 0, 1}, {10, -5, 1}, {10, 5, 1}, {-10, 5, 1}, {-10, -5, 1}};
  Make(outline, {});
  view::DrawMarkerPiece(*p, 1, 1);
  const platform::Canvas drawn = fabric;
  SetUp();
  Make(outline, {});
  for (const Line& l : Outline(Pen(2))) fabric.Line(l.x1, l.y1, l.x2, l.y2, l.colour);
  view::DrawMarkerNotch(*p, 1, p->pieces.Piece(1).FirstPoint, Pen(2));
  EXPECT_FALSE(Same(fabric, Reference(Outline(Pen(2))))) << "the notch shows";
  EXPECT_TRUE(Same(drawn, fabric));
}

TEST_F(PieceDrawing, ScanCrossingsSkipTouchingVerticesAndStayInSegmentOrder) {
  auto& b = p->outline;
  const float diamond[][2] = {{10, 0}, {20, 10}, {10, 20}, {0, 10}, {10, 0}};
  b.Count = 5;
  for (int i = 0; i < 5; ++i) b.X[static_cast<size_t>(i + 1)] = diamond[i][0], b.Y[static_cast<size_t>(i + 1)] = diamond[i][1];
  p->steps.MarkerPickPoint[1] = 20;  // the top vertex only touches
  view::DrawRotatedPoints(*p, 1, 1, 0);
  EXPECT_EQ(p->crossings.Count, 0);
  p->steps.MarkerPickPoint[1] = 5;
  view::DrawRotatedPoints(*p, 1, 1, 0);
  ASSERT_EQ(p->crossings.Count, 2);
  EXPECT_FLOAT_EQ(p->crossings.X[0], 15);  // segment 1 first, unsorted
  EXPECT_FLOAT_EQ(p->crossings.X[1], 5);
  EXPECT_EQ(p->outline.Segments[0], 1);
  EXPECT_EQ(p->outline.Segments[1], 4);
  view::DrawRotatedPoints(*p, 0, 3, 0);
  EXPECT_TRUE(Same(fabric, Reference({})) == false);
  EXPECT_EQ(fabric.PixelColour(10, 38), Pen(3));  // (10, 10) inside the diamond
  // Two flat sides in a row on the scan line, the outline going on above
  // them on one side only: the scan crosses the two upright sides there.
  const float step[][2] = {{0, 0}, {20, 0}, {20, 20}, {10, 20}, {10, 10}, {5, 10}, {0, 10}, {0, 0}};
  b.Count = 8;
  for (int i = 0; i < 8; ++i) b.X[static_cast<size_t>(i + 1)] = step[i][0], b.Y[static_cast<size_t>(i + 1)] = step[i][1];
  p->steps.MarkerPickPoint[1] = 10;
  view::DrawRotatedPoints(*p, 1, 1, 0);
  ASSERT_EQ(p->crossings.Count, 2);
  EXPECT_FLOAT_EQ(p->crossings.Y[0], 10);
  EXPECT_FLOAT_EQ(p->crossings.X[0], 20);
  EXPECT_FLOAT_EQ(p->crossings.X[1], 0);
}

// A hatched symbol region: kind 42 hatches across its closing side's
// direction less 45 degrees, 43 plus 45, 44 each in one half; a corner of kind 49 is
// the region's without a line drawn to it.
TEST_F(PieceDrawing, HatchesRunAsTheirKindTurnsThemAndFillTheWholeRegion) {
  const std::vector<Pt> big = {{-30, -18, 0}, {30, -18, 1}, {30, 18, 1}, {-30, 18, 1}, {-30, -18, 1}};
  // Lit pixels of the symbol pen in user box x0..x1, y0..y1 (about the
  // piece's reference point at (30, 20)); the longest runs across and up.
  struct Lit {
    int count = 0, across = 0, up = 0;
  };
  const auto lit = [&](float x0, float y0, float x1, float y1) {
    const platform::PixelPoint a = fabric.ToPixel(30 + x0, 20 + y1), b = fabric.ToPixel(30 + x1, 20 + y0);
    Lit l;
    for (int32_t y = a.y; y <= b.y; ++y)
      for (int32_t x = a.x, run = 0; x <= b.x; ++x) {
        run = fabric.PixelColour(x, y) == Pen(12) ? run + 1 : 0;
        l.across = std::max(l.across, run), l.count += run > 0;
      }
    for (int32_t x = a.x; x <= b.x; ++x)
      for (int32_t y = a.y, run = 0; y <= b.y; ++y) {
        run = fabric.PixelColour(x, y) == Pen(12) ? run + 1 : 0;
        l.up = std::max(l.up, run);
      }
    return l;
  };
  // A diamond closed by a side going down to the right (315 degrees).
  const auto diamond = [](int16_t hatch) {
    return std::vector<Pt>{{0, -8, 40}, {8, 0, 41}, {0, 8, 41}, {-8, 0, 41}, {0, -8, hatch}};
  };
  const struct {
    const char* what;
    int16_t hatch;
    bool across, up;
  } kDiamonds[] = {{"42: upright", 42, false, true}, {"43: level", 43, true, false}, {"44: both", 44, true, true}};
  for (const auto& c : kDiamonds) {
    SetUp();
    p->display.DspSymbolOption = 1;
    Make(big, diamond(c.hatch));
    view::DrawMarkerPiece(*p, 1, 1);
    const Lit l = lit(-4, -4, 4, 4);
    EXPECT_EQ(l.across >= 6, c.across) << c.what << " longest run across " << l.across;
    EXPECT_EQ(l.up >= 6, c.up) << c.what << " longest run up " << l.up;
    EXPECT_EQ(lit(-8, -8, -5, -5).count, 0) << c.what << ": hatched outside the region";
  }
  // Both: the half along the first side upright, the other level.
  for (const bool alongTheSplit : {false, true}) {
    const Lit first = alongTheSplit ? lit(1, -2, 6, 0) : lit(1, -6, 6, -1);
    const Lit other = alongTheSplit ? lit(-2, 1, 0, 6) : lit(-6, 1, -1, 6);
    EXPECT_TRUE(first.up >= 3 && first.across < 3) << alongTheSplit << ": " << first.up << " " << first.across;
    EXPECT_TRUE(other.across >= 3 && other.up < 3) << alongTheSplit << ": " << other.up << " " << other.across;
  }
  // A square whose upper right corner is of kind 49: the hatch reaches it.
  SetUp();
  p->display.DspSymbolOption = 1;
  Make(big, {{-8, -8, 40}, {8, -8, 41}, {8, 8, 49}, {-8, 8, 41}, {-8, -8, 43}});
  view::DrawMarkerPiece(*p, 1, 1);
  EXPECT_GT(lit(2, 2, 6, 6).count, 0) << "no hatch near the corner of kind 49";
}

// A region whose upper part is narrower than the legs under it: each scan
// line is filled between its own crossings only, on the fabric and in a
// stock picture.
TEST_F(PieceDrawing, AScanFillStaysWithinEachLinesOwnCrossings) {
  const float arch[][2] = {{0, 0}, {4, 0}, {10, 12}, {16, 0}, {20, 0}, {12, 20}, {8, 20}, {0, 0}};
  const auto load = [&] {
    auto& b = p->outline;
    b.Count = 8;
    for (int i = 0; i < 8; ++i)
      b.X[static_cast<size_t>(i + 1)] = arch[i][0] + 20, b.Y[static_cast<size_t>(i + 1)] = arch[i][1] + 10;
  };
  load();
  view::DrawRotatedPoints(*p, 0, 3, 0);
  const auto at = [](const platform::Canvas& c, float x, float y) {
    const platform::PixelPoint q = c.ToPixel(x, y);
    return c.PixelColour(q.x, q.y);
  };
  EXPECT_EQ(at(fabric, 30, 26), Pen(3)) << "inside, over the legs";
  EXPECT_EQ(at(fabric, 34, 28), kBack) << "beside the top, over the right leg";
  if (p->canvases.Stock.size() < 2) p->canvases.Stock.resize(2);
  p->canvases.Stock[1] = std::make_unique<platform::Canvas>(64, 48);
  platform::Canvas& stock = *p->canvases.Stock[1];
  stock.Scale(0, 48, 64, 0);
  stock.BackColor = kBack;
  stock.Cls();
  load();
  view::DrawRotatedPoints(*p, -1, 3, 0);
  EXPECT_EQ(at(stock, 30, 26), Pen(3)) << "inside, over the legs";
  EXPECT_EQ(at(stock, 34, 28), kBack) << "beside the top, over the right leg";
}

}  // namespace
