// The two information lines of a marker and the paper corners.
#include "marker/output/info_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "marker/program.h"
#include "marker/view/marker_info.h"
#include "marker/view/redraw.h"
#include "platform/ui_model.h"
#include "testing/marker_fixture.h"

namespace {

using marker::output::BuildMarkerInfoText;

struct InfoTextTest : ::testing::Test {
  std::unique_ptr<marker::Program> owner = std::make_unique<marker::Program>();
  marker::Program& p = *owner;
  void SetUp() override {
    auto& s = p.shell.settings;
    s.MarkerUnitFactor = 25.4f;
    s.MarkerUnitLabel = "in";
    s.DimensionDecimals = 2;
    p.pieces.MarkerFileName = "C:\\Marks\\Shirt.Mak";
    p.pieces.GarmentFilePath = "C:\\Gar\\Shirt.Gar";
    p.pieces.AssortLineCount = 2;
    p.pieces.AssortLines[1].LineCodeName = "S";
    p.pieces.AssortLines[1].LineGarmentCount = 2;
    p.pieces.AssortLines[2].LineCodeName = "M";
    p.pieces.AssortLines[2].LineGarmentCount = 1;
    p.fabric.UsedLength = 123.4f;
    p.fabric.FabricWidth = 60;
    p.fabric.Efficiency = 85.2f;
  }
  std::string Names() { return p.output.MarkerInfoNamesText; }
  std::string Figures() { return p.output.MarkerInfoFiguresText; }
};

TEST_F(InfoTextTest, NamesLine) {
  BuildMarkerInfoText(p, 0);
  EXPECT_EQ(Names(), "M=Shirt.Mak ,G=Shirt.Gar ,S:2 ,M:1");
  p.pieces.MarkerLabel = "Lot 7";
  p.output.PrintPathOption = 1;
  BuildMarkerInfoText(p, 0);
  EXPECT_EQ(Names(), "N=Lot 7 ,M=C:\\Marks\\Shirt.Mak ,G=Shirt.Gar ,S:2 ,M:1");
}

TEST_F(InfoTextTest, FiguresLineWithItsYards) {
  struct Case {
    float factor;
    const char* unit;
    int16_t mode;
    float length;
    const char* line;
  } cases[] = {
      {25.4f, "in", 2, 123.4f, "L=123.4in,3ya15.4in,W=60in,R=85.2%"},
      {25.4f, "in", 2, 72, "L=72in,2ya0in,W=60in,R=85.2%"},
      {25.4f, "in", 2, 71.6f, "L=71.6in,1ya35.6in,W=60in,R=85.2%"},
      {25.4f, "in", 1, 72, "L=72in,2ya,W=60in,R=85.2%"},
      {25.4f, "in", 0, 72, "L=72in,W=60in,R=85.2%"},
      {10, "cm", 2, 182.88f, "L=182.88cm,2ya0in,W=60cm,R=85.2%"},
      {1, "mm", 2, 72, "L=72mm,W=60mm,R=85.2%"},
      {1000, " m", 1, 72, "L=72 m,W=60 m,R=85.2%"},
      {304.8f, "ft", 2, 72, "L=72ft,W=60ft,R=85.2%"},
  };
  for (const Case& c : cases) {
    p.shell.settings.MarkerUnitFactor = c.factor;
    p.shell.settings.MarkerUnitLabel = c.unit;
    p.shell.LengthDisplayMode = c.mode;
    p.fabric.UsedLength = c.length;
    BuildMarkerInfoText(p, 0);
    EXPECT_EQ(Figures(), c.line) << c.unit << " " << c.mode << " " << c.length;
  }
}

TEST_F(InfoTextTest, PiecesAverageAndNetWidth) {
  p.output.PlacementLabelOption = p.output.AvgLabelOption = 1;
  p.pieces.GarmentPieceCount = 3;
  p.pieces.MarkerPieceCount = 3;
  auto& t = p.pieces.MarkerPieceTable;
  t[1].LaidFlag = 1, t[1].PlacedYMin = 5, t[1].PlacedYMax = 30;
  t[2].LaidFlag = 2, t[2].PlacedYMin = 20, t[2].PlacedYMax = 55;
  p.view.MarkerFrameRect.YMax = 60;
  BuildMarkerInfoText(p, 0);
  EXPECT_EQ(Figures(), "L=123.4in,W=60in,R=85.2%  ,Pcs:2  ,Avg:41.13");
  p.output.NetWidthOption = 1;
  BuildMarkerInfoText(p, 0);
  EXPECT_EQ(Figures(), "L=123.4in,W=60(50)in,R=85.2%  ,Pcs:2  ,Avg:41.13");
  // Laid across the whole width: no parentheses.
  t[1].PlacedYMin = 0, t[2].PlacedYMax = 60;
  BuildMarkerInfoText(p, 0);
  EXPECT_EQ(Figures(), "L=123.4in,W=60in,R=85.2%  ,Pcs:2  ,Avg:41.13");
  // Without garments neither the pieces nor the average.
  p.pieces.AssortLines[1].LineGarmentCount = p.pieces.AssortLines[2].LineGarmentCount = 0;
  BuildMarkerInfoText(p, 0);
  EXPECT_EQ(Figures(), "L=123.4in,W=60in,R=85.2%");
}

// "Pcs" counts the garment pieces laid, whatever lay number each has.
TEST_F(InfoTextTest, PiecesCountsEveryLaidGarmentPiece) {
  p.output.PlacementLabelOption = 1;
  const struct {
    std::vector<int16_t> lays;
    const char* pieces;
  } kCases[] = {
      {{1, 1, 0}, "  ,Pcs:2"},
      {{3, 0, 7, 1}, "  ,Pcs:3"},
      {{0, 0}, "  ,Pcs:0"},
  };
  for (const auto& c : kCases) {
    p.pieces.GarmentPieceCount = p.pieces.MarkerPieceCount = static_cast<int16_t>(c.lays.size());
    for (size_t n = 0; n < c.lays.size(); ++n) p.pieces.MarkerPieceTable[n + 1].LaidFlag = c.lays[n];
    BuildMarkerInfoText(p, 0);
    EXPECT_EQ(Figures(), std::string("L=123.4in,W=60in,R=85.2%") + c.pieces) << ::testing::PrintToString(c.lays);
  }
}

TEST_F(InfoTextTest, TheRedrawBuildsTheLinesThroughItsHook) {
  marker::output::RegisterMarkerInfoText();
  ASSERT_NE(marker::view::Hooks().BuildMarkerInfoText, nullptr);
  marker::view::Hooks().BuildMarkerInfoText(p, 0);
  EXPECT_EQ(Names(), "M=Shirt.Mak ,G=Shirt.Gar ,S:2 ,M:1");
}

TEST_F(InfoTextTest, PaperCorners) {
  struct Case {
    float length, width;
    std::array<float, 4> corners;
  } cases[] = {
      {-1000, 900, {-500, 0, 500, 900}},
      {1000, -80, {0, -40, 1000, 40}},
      {0, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    p.shell.settings.PlotPaperLength = c.length;
    p.shell.settings.PlotPaperWidth = c.width;
    marker::output::SetPlotPaperExtent(p);
    EXPECT_EQ(p.output.PaperCorners, c.corners) << c.length;
  }
}

}  // namespace

namespace {

TEST_F(InfoTextTest, BedsBedByBedOrTheOneBed) {
  p.shell.LengthDisplayMode = 2;
  auto& f = p.fabric;
  f.BedCount = 2;
  f.BedLength[1] = 100, f.BedWidth[1] = 60;
  f.BedLength[2] = 80, f.BedWidth[2] = 50;
  auto& t = p.pieces.MarkerPieceTable;
  p.pieces.MarkerPieceCount = 3;
  // Bed 1: pieces up to 50 of area 2400 (80 %); bed 2: one to 130 of area 600.
  t[1].LaidFlag = 1, t[1].PlacedXMin = 0, t[1].PlacedXMax = 30, t[1].PieceArea = 1200;
  t[2].LaidFlag = 1, t[2].PlacedXMin = 20, t[2].PlacedXMax = 50, t[2].PieceArea = 1200;
  t[3].LaidFlag = 1, t[3].PlacedXMin = 110, t[3].PlacedXMax = 130, t[3].PieceArea = 600;
  f.CurrentBed = 2;
  BuildMarkerInfoText(p, 0);
  EXPECT_EQ(Figures(), "B:1 ,L:50in,1ya14in ,W:60in ,R:80% ,B:2 ,L:30in,0ya30in ,W:50in ,R:40%");
  EXPECT_EQ(f.CurrentBed, 2);
  BuildMarkerInfoText(p, 1);
  EXPECT_EQ(Figures(), "B:2 ,L=30in,0ya30in ,W=50in ,R=40%");
  p.steps.MarkerCommandKeyword = "BedPlot";
  BuildMarkerInfoText(p, 0);
  EXPECT_EQ(Figures(), "B:2 ,L=30in,0ya30in ,W=50in ,R=40%");
  // A bed with nothing laid on it uses nothing of itself.
  p.steps.MarkerCommandKeyword.clear();
  f.BedCount = 3;
  f.BedLength[3] = 40, f.BedWidth[3] = 55;
  BuildMarkerInfoText(p, 0);
  EXPECT_EQ(Figures(), "B:1 ,L:50in,1ya14in ,W:60in ,R:80% ,B:2 ,L:30in,0ya30in ,W:50in ,R:40% ,B:3 ,L:0in,0ya0in ,W:55in ,R:0%");
  float used = -1, efficiency = -1;
  marker::output::BedMeasures(p, 3, used, efficiency);
  EXPECT_EQ(used, 0);
  EXPECT_EQ(efficiency, 0);
}

}  // namespace

namespace {

// The efficiency of the label while the information window is open: the
// one its box holds, typed over or not; the marker's own once it is hidden.
struct InfoTextWindowTest : protamsu::testing::MarkerFixture {};

TEST_F(InfoTextWindowTest, AShownInformationWindowGivesTheEfficiency) {
  namespace ui = platform::ui;
  p.shell.settings.MarkerUnitFactor = 25.4f;
  p.shell.settings.MarkerUnitLabel = "in";
  p.fabric.UsedLength = 72;
  p.fabric.FabricWidth = 60;
  p.fabric.Efficiency = 80;
  ui::Register(t.ui, marker::view::kInfoWindow, [](ui::Form& f) { f.Add(ui::Kind::TextBox, "iEfficiency"); });
  ui::Form& info = ui::Load(t.ui, marker::view::kInfoWindow);
  info.Get("iEfficiency").text = "99.5";
  const struct {
    bool shown;
    const char* line;
  } kCases[] = {{true, "L=72in,W=60in,R=99.5%"}, {false, "L=72in,W=60in,R=80%"}};
  for (const auto& c : kCases) {
    if (c.shown) ui::Show(t.ui, info);
    else ui::Hide(t.ui, info);
    BuildMarkerInfoText(p, 0);
    EXPECT_EQ(p.output.MarkerInfoFiguresText, c.line) << c.shown;
  }
}

}  // namespace
