// One laid piece into the plot stream: the view-window test, pens by class
// and pass, line classes, notch marks, symbols, the mold plot and the drill
// pass.
#include "marker/output/plot_piece.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "geometry/tools_implementation.h"
#include "marker/output/plot_writers.h"
#include "marker/program.h"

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
  // Piece n laid with these outline and inner points, placed as given.
  void Piece(int16_t n, const std::vector<Pt>& outline, const std::vector<Pt>& inner) {
    auto& m = p.pieces;
    m.MarkerPieceCount = std::max(m.MarkerPieceCount, n);
    auto& piece = m.Piece(n);
    piece.FirstPoint = files::kFirstGarmentSlot + 200 * (n - 1);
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
  p.display.DspSymbolOption = 0;
  PlotMarkerPiece(p, w, 1);
  EXPECT_TRUE(Lines().empty());
}

}  // namespace
