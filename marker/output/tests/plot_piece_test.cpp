// One laid piece into the plot stream: the view-window test, pens by class
// and pass, line classes, notch marks, symbols, the mold plot and the drill
// pass.
#include "marker/output/plot_piece.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "geometry/tools_implementation.h"
#include "marker/output/plot_writers.h"
#include "marker/program.h"
#include "marker/view/texts.h"
#include "testing/marker_fixture.h"
#include "testing/temp_drive.h"

namespace {

using marker::output::MkPlotStreamWriter;
using marker::output::PlotMarkerPiece;
namespace files = marker::files;

struct Pt {
  float x, y;
  int16_t kind;
  int16_t notch = 0;
  int16_t lineClass = 0;
};

struct PiecePlotTest : ::testing::Test {
  // The piece texts' file lives on the drive; it goes after the program.
  protamsu::testing::TempDrive drive{"plot_piece", {"ProTamsu/Temp"}};
  std::unique_ptr<marker::Program> owner = std::make_unique<marker::Program>();
  marker::Program& p = *owner;
  vorlix::ToolsImplementation tools;
  MkPlotStreamWriter w{p};
  void SetUp() override {
    p.tools = &tools;
    auto& s = p.shell.settings;
    s.MarkerUnitFactor = 1;
    s.MkPlotterType = 2;
    s.MkRelativePenFlag = 1;
    s.MkPlotPenTable = {0, 1, 2, 3, 4, 0};  // Pat, OutLine, Notch, Sym, Drill
    p.output.PlotStepX = p.output.PlotStepY = 1;
    p.view.MarkerViewWindow = {0, 1000, 0, 1000};
    p.view.MarkerUnitsPerPixel = 0.1f;
    p.view.PlotPassState = 2;
    p.view.OverviewEcho = 0;
    p.canvases.Plot = &w;
    p.display.DspNotchOption = p.display.DspSymbolOption = p.display.DspPracticeOption = 1;
    marker::output::ForgetPlotPen(p);
  }
  // Piece n laid with these outline and inner points, placed as given, from
  // slot `first` when one is given.
  void Piece(int16_t n, const std::vector<Pt>& outline, const std::vector<Pt>& inner, int32_t first = 0) {
    auto& m = p.pieces;
    m.MarkerPieceCount = std::max(m.MarkerPieceCount, n);
    auto& piece = m.Piece(n);
    piece.FirstPoint = first != 0 ? first : files::kFirstGarmentSlot + 200 * (n - 1);
    piece.OutlineCount = static_cast<int16_t>(outline.size());
    piece.InnerCount = static_cast<int16_t>(inner.size());
    piece.LaidFlag = 1;
    piece.PosX = piece.PosY = 1;
    piece.PlacedXMin = piece.PlacedYMin = 1e9f;
    piece.PlacedXMax = piece.PlacedYMax = -1e9f;
    int32_t k = piece.FirstPoint;
    auto& st = m.MarkerPointStore;
    for (const auto* list : {&outline, &inner})
      for (const Pt& q : *list) {
        const size_t a = files::PointStore::At(k++);
        st.SourceX[a] = st.PlacedX[a] = q.x;
        st.SourceY[a] = st.PlacedY[a] = q.y;
        st.PointKind[a] = st.PlacedKind[a] = q.kind;
        st.PointDigit[a] = st.PlacedDigit[a] = q.notch;
        st.PointStyle[a] = q.lineClass;
        if (list == &outline) {
          piece.PlacedXMin = std::min(piece.PlacedXMin, q.x), piece.PlacedXMax = std::max(piece.PlacedXMax, q.x);
          piece.PlacedYMin = std::min(piece.PlacedYMin, q.y), piece.PlacedYMax = std::max(piece.PlacedYMax, q.y);
        }
      }
  }
  void Rectangle(const std::vector<Pt>& inner) {
    Piece(1, {{10, 10, 0}, {110, 10, 1}, {110, 60, 1}, {10, 60, 1}, {10, 10, 1}}, inner);
  }
  std::vector<std::string> Lines() {
    std::vector<std::string> out;
    const std::string& s = w.Text();
    for (size_t at = 0; at < s.size();) {
      const size_t e = s.find("\r\n", at);
      if (e == std::string::npos) break;
      out.push_back(s.substr(at, e - at));
      at = e + 2;
    }
    w.Clear();
    return out;
  }
  using L = std::vector<std::string>;
  struct Stroke {
    float x1, y1, x2, y2;
  };
  // The lines drawn with the pen down, from where it stands to each point.
  static std::vector<Stroke> Strokes(const L& lines) {
    std::vector<Stroke> out;
    bool down = false;
    float x = 0, y = 0;
    for (const std::string& l : lines) {
      if (l.rfind("PU", 0) == 0) down = false;
      if (l == "PD;") down = true;
      if (l.rfind("PA", 0) != 0) continue;
      const float nx = std::stof(l.substr(2)), ny = std::stof(l.substr(l.find(',') + 1));
      if (down) out.push_back({x, y, nx, ny});
      x = nx, y = ny;
    }
    return out;
  }
  void TextRecord(int16_t record, const std::string& text) {
    p.texts.MkCurrentText = text;
    marker::view::MkTextRecord(p, -record);
  }
};

TEST_F(PiecePlotTest, OutlineAndNotchMarksInTheirPens) {
  Rectangle({{30, 10, 23}, {30, 20, 0}, {40, 20, 27}});
  PlotMarkerPiece(p, w, 1);
  const L lines = Lines();
  // Outline in the OutLine pen, then the kind-23 line from the last outline
  // point with its 4 mm cross tick, a kind-0 point in the symbol pen that
  // draws nothing, then the circle around point i - 1. The pen change
  // lifted the pen, so the kind-23 line puts it down again where it stands.
  const L head{"PU;SP2;", "PU;",     "PA10,10;", "PD;",     "PA110,10;", "PA110,60;", "PA10,60;",
               "PA10,10;", "PU;SP3;", "PU;",      "PA10,10;", "PD;",      "PA30,10;",  "PU;",
               "PA30,12;", "PD;",     "PA30,8;",  "PU;SP4;", "PU;SP3;",  "PU;",       "PA40,20;", "PD;"};
  ASSERT_GE(lines.size(), head.size());
  EXPECT_EQ(L(lines.begin(), lines.begin() + static_cast<long>(head.size())), head);
  // Radius 20 at one step a unit: 30 degree chords, 12 of them, back to the
  // start; then the label's pen (Pat/Ctx folded), with no label lines asked.
  EXPECT_EQ(lines.size(), head.size() + 13) << ::testing::PrintToString(lines);
  EXPECT_EQ(lines[lines.size() - 2], "PA40,20;");
  EXPECT_EQ(lines.back(), "PU;SP1;");
}

TEST_F(PiecePlotTest, ABoxTouchingTheViewEdgeIsNotWritten) {
  Rectangle({});
  p.view.MarkerViewWindow = {110, 500, 0, 500};
  PlotMarkerPiece(p, w, 1);
  EXPECT_TRUE(Lines().empty());
  // Half in: clipped through the drawing, still written.
  p.view.MarkerViewWindow = {60, 500, 0, 500};
  PlotMarkerPiece(p, w, 1);
  const L lines = Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "PA60,10;"), lines.end());
}

TEST_F(PiecePlotTest, CutPassSkipsTheOutlineOfADrawingPenButFoldsCuttingPens) {
  p.shell.settings.MkPlotPenTable = {0, 1, 3, 11, 4, 0};  // OutLine 3, Notch 11
  p.output.PlotOptions.MkPlotPass = 2;
  Rectangle({{30, 10, 21}});
  PlotMarkerPiece(p, w, 1);
  EXPECT_EQ(Lines(), (L{"PU;SP3;", "PU;", "PA10,10;", "PD;", "PA30,10;"}));
  // In pass 1 the notch pen is the cutter's: not written, nor its line.
  p.output.PlotOptions.MkPlotPass = 1;
  marker::output::ForgetPlotPen(p);
  PlotMarkerPiece(p, w, 1);
  const L lines = Lines();
  EXPECT_EQ(lines.front(), "PU;SP3;");
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "PA30,10;"), lines.end());
}

TEST_F(PiecePlotTest, LineClassesFollowThePointsAndEndSolid) {
  Piece(1, {{10, 10, 0}, {110, 10, 1, 0, 1}, {110, 60, 1, 0, 1}, {10, 60, 1, 0, 0}}, {});
  PlotMarkerPiece(p, w, 1);
  EXPECT_EQ(Lines(), (L{"PU;SP2;", "LT3,1;", "PU;", "PA10,10;", "PD;", "PA110,10;", "PA110,60;", "LT;", "PA10,60;", "PU;SP1;"}));
}

TEST_F(PiecePlotTest, TriangleSymbolDrawsTwoEdgesAndHatches) {
  Rectangle({{50, 20, 30}, {80, 20, 31}, {65, 45, 31}, {50, 20, 33}});
  PlotMarkerPiece(p, w, 1);
  const L lines = Lines();
  const auto sym = std::find(lines.begin(), lines.end(), "PU;SP4;");
  ASSERT_NE(sym, lines.end());
  const L edges{"PU;SP4;", "PU;", "PA50,20;", "PD;", "PA80,20;", "PA65,45;"};
  ASSERT_GE(lines.end() - sym, static_cast<long>(edges.size()));
  EXPECT_EQ(L(sym, sym + static_cast<long>(edges.size())), edges);
  // Hatch lines 6 mm apart at the last edge's direction (180 + 59 degrees)
  // minus 45: a few strokes, none outside the triangle's box.
  int strokes = 0;
  for (auto it = sym + static_cast<long>(edges.size()); it != lines.end(); ++it) {
    if (*it == "PD;") ++strokes;
    if (it->rfind("PA", 0) == 0) {
      const float x = std::stof(it->substr(2)), y = std::stof(it->substr(it->find(',') + 1));
      EXPECT_TRUE(x >= 49 && x <= 81 && y >= 19 && y <= 46) << *it;
    }
  }
  EXPECT_GE(strokes, 3);
  EXPECT_LE(strokes, 8);
  // Without "Dsp Symbox" nothing of it.
  p.display.DspSymbolOption = 0;
  PlotMarkerPiece(p, w, 1);
  const L off = Lines();
  EXPECT_EQ(std::find(off.begin(), off.end(), "PA80,20;"), off.end());
}

TEST_F(PiecePlotTest, DrillPassMarksEachDrillPointOnItsFoldedPen) {
  p.shell.settings.MkPlotPenTable = {0, 1, 2, 3, 4, 13};
  p.output.PlotOptions.MkPlotPass = 3;
  Rectangle({{40, 40, 0}, {42, 40, 28}, {70, 30, 0}, {71, 30, 28}});
  PlotMarkerPiece(p, w, 1);
  EXPECT_EQ(Lines(), (L{"PU;SP5;", "PU;", "PA40,40;", "PD;", "PA40,40;", "PU;", "PA70,30;", "PD;", "PA70,30;"}));
  // In the drawing pass with a drill pen, kind 28 is left to the drill.
  p.output.PlotOptions.MkPlotPass = 0;
  PlotMarkerPiece(p, w, 1);
  const L lines = Lines();
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "PA42,40;"), lines.end());
  // Without a drill pen the drawing pass rings the point before the drill
  // point, through the drill point.
  p.shell.settings.MkPlotPenTable[5] = 0;
  Rectangle({{40, 40, 0}, {60, 40, 28}});
  marker::output::ForgetPlotPen(p);
  PlotMarkerPiece(p, w, 1);
  const L ring = Lines();
  const auto from = std::find(ring.begin(), ring.end(), "PU;SP3;");
  const auto labels = std::find(from, ring.end(), "PU;SP1;");
  const std::vector<Stroke> strokes = Strokes(L(from, labels));
  ASSERT_GE(strokes.size(), 8u) << ::testing::PrintToString(ring);
  for (const Stroke& s : strokes) {
    // Whole plot steps: within a step of the circle.
    EXPECT_NEAR(std::hypot(s.x1 - 40, s.y1 - 40), 20, 1) << s.x1 << "," << s.y1;
    EXPECT_NEAR(std::hypot(s.x2 - 40, s.y2 - 40), 20, 1) << s.x2 << "," << s.y2;
  }
}

// An imported drawing is piece 1's: its lines go with that piece's plot,
// once, and with no other piece's.
TEST_F(PiecePlotTest, AnImportedDrawingIsWrittenWithItsFirstPiece) {
  auto& m = p.pieces;
  auto& st = m.MarkerPointStore;
  int32_t slot = files::kFirstGarmentSlot;
  for (const auto& [x, y, kind] : {std::tuple{0.f, 0.f, 0}, {20.f, 20.f, 0}, {60.f, 20.f, 2}, {60.f, 50.f, 2}}) {
    const size_t a = files::PointStore::At(slot++);
    st.SourceX[a] = x, st.SourceY[a] = y, st.PlacedKind[a] = static_cast<int16_t>(kind);
  }
  m.MarkerPieceCount = 2;
  m.MarkerDrawingFlag = 1;
  m.Piece(1).LaidFlag = 2;
  m.Piece(1).FirstPoint = slot - 1;
  m.Piece(2) = m.Piece(1);
  PlotMarkerPiece(p, w, 1);
  EXPECT_EQ(Strokes(Lines()).size(), 2u);
  PlotMarkerPiece(p, w, 2);
  EXPECT_TRUE(Lines().empty());
}

// A piece whose points end on the store's last slot is written like any
// other.
TEST_F(PiecePlotTest, APieceOnTheStoresLastSlotsIsWritten) {
  Piece(1, {{10, 10, 0}, {110, 10, 1}, {110, 60, 1}, {10, 60, 1}, {10, 10, 1}}, {{30, 10, 21}}, files::kLastPointSlot - 5);
  PlotMarkerPiece(p, w, 1);
  const L lines = Lines();
  EXPECT_EQ(Strokes(lines).size(), 5u) << ::testing::PrintToString(lines);
}

TEST_F(PiecePlotTest, MoldPlotWritesOnlyMoldLinesInTheCutPass) {
  p.steps.MarkerCommandKeyword = "PlotMold";
  Rectangle({{20, 20, 60}, {40, 20, 61}, {40, 40, 69}, {50, 50, 11}});
  PlotMarkerPiece(p, w, 1);
  EXPECT_EQ(p.output.PlotOptions.MkPlotPass, 1);
  EXPECT_TRUE(Lines().empty());
  p.output.PlotOptions.MkPlotPass = 2;
  p.shell.settings.MkPlotPenTable[5] = 9;
  PlotMarkerPiece(p, w, 1);
  EXPECT_EQ(Lines(), (L{"PU;SP1;", "PU;", "PA20,20;", "PD;", "PA40,20;", "PA40,40;"}));
  // A drawing pen for the mold lines draws in the drawing passes: none in the cut pass.
  p.shell.settings.MkPlotPenTable[5] = 4;
  marker::output::ForgetPlotPen(p);
  PlotMarkerPiece(p, w, 1);
  EXPECT_TRUE(Lines().empty());
  p.shell.settings.MkPlotPenTable[5] = 9;
  p.display.DspSymbolOption = 0;
  PlotMarkerPiece(p, w, 1);
  EXPECT_TRUE(Lines().empty());
}

}  // namespace

namespace {

// A piece text by its points. The three-point text (anchor, height and
// angle, record) starts at its anchor, or is centred on it when its height
// is negative; the four-point text (anchor, height and width, origin code
// and angle, record) is moved back along its length by a quarter (codes 4
// to 6) or a half (7 to 9), and down across it by a quarter (codes 2, 5, 8)
// or a half (3, 6, 9) of its length in widths. A text whose data points run
// past the piece's last point is not drawn, whatever the slots after hold.
TEST_F(PiecePlotTest, PieceTextsStandWhereTheirPointsPutThem) {
  protamsu::testing::UseOriginStrokeFont(p);
  TextRecord(1, "ABCD");
  const struct {
    const char* what;
    std::vector<Pt> inner;
    int16_t cut = 0;  // data points of the text left past the piece's end
    Stroke first{}, last{};
  } kCases[] = {
      {"three points", {{30, 30, 50}, {10, 0, 0}, {1, 0, 0}}, 0, {30, 30, 35, 30}, {45, 30, 50, 30}},
      {"three points, centred", {{30, 30, 50}, {-10, 0, 0}, {1, 0, 0}}, 0, {20, 30, 25, 30}, {35, 30, 40, 30}},
      {"three points, upright", {{30, 30, 50}, {10, 90, 0}, {1, 0, 0}}, 0, {30, 30, 30, 35}, {30, 45, 30, 50}},
      {"four points, code 1", {{30, 30, 51}, {10, 6, 0}, {1, 0, 0}, {1, 0, 0}}, 0, {30, 30, 35, 30}, {45, 30, 50, 30}},
      {"code 4: a quarter back", {{30, 30, 51}, {10, 6, 0}, {4, 0, 0}, {1, 0, 0}}, 0, {20, 30, 25, 30}, {35, 30, 40, 30}},
      {"code 8: half back", {{30, 30, 51}, {10, 6, 0}, {8, 0, 0}, {1, 0, 0}}, 0, {10, 30, 15, 30}, {25, 30, 30, 30}},
      // Upright the characters step by half the width.
      {"upright, code 1", {{30, 30, 51}, {10, 6, 0}, {1, 90, 0}, {1, 0, 0}}, 0, {30, 30, 30, 35}, {30, 39, 30, 44}},
      {"upright, code 2: a quarter down", {{30, 30, 51}, {10, 6, 0}, {2, 90, 0}, {1, 0, 0}}, 0, {30, 24, 30, 29}, {30, 33, 30, 38}},
      {"upright, code 6: half down", {{30, 30, 51}, {10, 6, 0}, {6, 90, 0}, {1, 0, 0}}, 0, {30, 18, 30, 23}, {30, 27, 30, 32}},
      {"three points cut short", {{30, 30, 50}, {10, 0, 0}, {1, 0, 0}}, 1},
      {"four points cut short", {{30, 30, 51}, {10, 6, 0}, {1, 0, 0}, {1, 0, 0}}, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Rectangle(c.inner);
    p.pieces.Piece(1).InnerCount = static_cast<int16_t>(c.inner.size() - static_cast<size_t>(c.cut));
    marker::output::ForgetPlotPen(p);
    PlotMarkerPiece(p, w, 1);
    const L lines = Lines();
    // Without colour pens the plot names no colour.
    for (const std::string& l : lines) EXPECT_NE(l.rfind("PC", 0), 0u) << l;
    // The text is drawn in the symbol pen, between the outline and the labels.
    const auto sym = std::find(lines.begin(), lines.end(), "PU;SP4;");
    const auto labels = std::find(sym, lines.end(), "PU;SP1;");
    ASSERT_NE(labels, lines.end());
    const std::vector<Stroke> text = Strokes(L(sym, labels));
    if (c.cut != 0) {
      EXPECT_TRUE(text.empty()) << ::testing::PrintToString(lines);
      continue;
    }
    ASSERT_EQ(text.size(), 4u) << ::testing::PrintToString(lines);
    for (const auto& [got, want] : {std::pair{text.front(), c.first}, std::pair{text.back(), c.last}}) {
      EXPECT_NEAR(got.x1, want.x1, 0.01f);
      EXPECT_NEAR(got.y1, want.y1, 0.01f);
      EXPECT_NEAR(got.x2, want.x2, 0.01f);
      EXPECT_NEAR(got.y2, want.y2, 0.01f);
    }
  }
}

}  // namespace

namespace {

// A colour plotter is told each pen's colour before its lines. With
// relative pens off the outline takes the pen after its lay's (1 to 8,
// round again); with "Set Color" practice lines take pen 3's chosen
// colour and the other inner lines pen 2's, whatever the pen table says.
TEST_F(PiecePlotTest, ColourPlotsNameThePenColourOfEachClass) {
  // Pen k (2 to 13) shows 0x010203 times k on the screen.
  for (size_t k = 0; k < 12; ++k) p.shell.screen.PenColourTable[k] = static_cast<int32_t>(0x010203 * (k + 2));
  p.output.PlotOptions.MkUserPenColours = {0, 0x0a0b0c, 0x141516, 0x1e1f20, 0, 0, 0};
  const struct {
    const char* what;
    int16_t relative, colourPens, setColour, lay;
    L colours;  // the colour lines, in order
  } kCases[] = {
      // Outline, inner lines in pen 12, labels in pen 1 (black).
      {"lay 1", 0, 1, 0, 1, {"PC1,6,4,2;", "PC1,36,24,12;", "PC1,0,0,0;"}},
      {"lay 8", 0, 1, 0, 8, {"PC1,0,0,0;", "PC1,36,24,12;", "PC1,0,0,0;"}},
      {"lay 11", 0, 1, 0, 11, {"PC1,12,8,4;", "PC1,36,24,12;", "PC1,0,0,0;"}},
      // Outline and notch in pen 2, the practice line in pen 3, the last notch in pen 2.
      {"set colour", 1, 0, 1, 1, {"PC1,22,21,20;", "PC1,32,31,30;", "PC1,22,21,20;", "PC1,0,0,0;"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    p.shell.settings.MkRelativePenFlag = c.relative;
    p.shell.settings.MkColorPenFlag = c.colourPens;
    p.output.PlotOptions.MkSetColorFlag = c.setColour;
    Rectangle({{30, 10, 21}, {40, 20, 0}, {50, 20, 11}, {60, 20, 21}});
    p.pieces.Piece(1).LaidFlag = c.lay;
    marker::output::ForgetPlotPen(p);
    PlotMarkerPiece(p, w, 1);
    const L lines = Lines();
    L colours;
    for (const std::string& l : lines)
      if (l.rfind("PC", 0) == 0) colours.push_back(l);
    EXPECT_EQ(colours, c.colours) << ::testing::PrintToString(lines);
  }
}

}  // namespace

namespace {

// A four-sided symbol is hatched in two halves, split between the midpoints
// of its second and fourth sides, crosswise: the half on its first side
// along one diagonal direction, the half on its third side along the other.
// Notch marks on the symbol's points are drawn with it.
TEST_F(PiecePlotTest, FourSidedSymbolHatchesItsHalvesCrosswise) {
  Rectangle({{40, 20, 30, 1}, {80, 20, 31}, {80, 50, 31}, {40, 50, 35}});
  PlotMarkerPiece(p, w, 1);
  const L lines = Lines();
  const auto sym = std::find(lines.begin(), lines.end(), "PU;SP4;");
  const auto labels = std::find(sym, lines.end(), "PU;SP1;");
  ASSERT_NE(labels, lines.end());
  const std::vector<Stroke> strokes = Strokes(L(sym, labels));
  // The plot rounds to whole steps: the slopes are +-1 within that.
  int near = 0, far = 0, notch = 0;
  for (const Stroke& s : strokes) {
    SCOPED_TRACE(::testing::PrintToString(std::vector<float>{s.x1, s.y1, s.x2, s.y2}));
    if (s.x1 == 40 && s.x2 == 40) {
      // The notch mark at the first point, 5 across the first side.
      EXPECT_EQ(std::min(s.y1, s.y2), 15);
      EXPECT_EQ(std::max(s.y1, s.y2), 20);
      ++notch;
      continue;
    }
    if (s.y1 == s.y2 || s.x1 == s.x2) continue;  // the symbol's sides
    const float slope = (s.y2 - s.y1) / (s.x2 - s.x1);
    if (std::max(s.y1, s.y2) <= 36) {
      EXPECT_NEAR(slope, -1, 0.25f);
      ++near;
    } else {
      EXPECT_GE(std::min(s.y1, s.y2), 34);
      EXPECT_NEAR(slope, 1, 0.25f);
      ++far;
    }
  }
  EXPECT_EQ(notch, 1);
  EXPECT_GE(near, 3);
  EXPECT_GE(far, 3);
}

}  // namespace
