// A laid piece drawn in each mode and display option against reference
// rasters drawn from the same geometry; the notch tick and the scan fill.
#include "marker/view/piece_drawing.h"

#include <gtest/gtest.h>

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
}

}  // namespace
