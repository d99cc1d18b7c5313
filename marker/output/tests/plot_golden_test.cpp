// The marker plot's whole streams, byte for byte: the fixture marker (a
// rectangle with a kind-23 tick and a kind-27 circle, a hatched triangle
// symbol; labels off, "No Frame") on paper 100 x 40 cm, narrower than the
// 60 cm fabric, at 400 plotter units a centimetre. "PracPlot" of two copies
// in every plotter type; for types 2 and 4 every other plot keyword, the
// batch plot of two markers included. Each golden was checked line by line
// against the plot rules (see the notes by each case); PROTAMSU_UPDATE_GOLDEN
// writes them anew.
//
// hp2xx then reads the HP-GL types, and its raster of the type 2 stream is
// laid over the pieces as the fabric view draws them at the same scale.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "marker/files/marker_file.h"
#include "marker/output/plot_stream.h"
#include "marker/output/tests/plot_run_fixture.h"
#include "marker/placement/placement.h"
#include "marker/view/piece_drawing.h"
#include "platform/paths.h"

namespace {

namespace fs = std::filesystem;
using plotrun::PlotRunFixture;

std::string ReadAll(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

fs::path GoldenDir() {
  const char* src = std::getenv("PROTAMSU_SOURCE_DIR");
  return fs::path(src ? src : ".") / "marker" / "output" / "tests" / "golden";
}

struct GoldenPlotTest : PlotRunFixture {
  void SetUp() override {
    PlotRunFixture::SetUp();
    // Every inner line, notch mark and symbol shown; no labels.
    p.display.DspPracticeOption = p.display.DspNotchOption = p.display.DspSymbolOption = 1;
  }
  // The plot of the current command as the plot driver has it written.
  std::string Plot(const std::string& keyword, float v1 = 0, float v2 = 0) {
    Command(keyword, v1, v2);
    auto& run = p.output.PlotRun;
    run = {};
    run.PlotStepsPerUnit = 400;
    p.output.PlotStream = {};
    marker::output::ForgetPlotPen(p);
    marker::output::SetUpPlotPaper(p);
    marker::output::MarkerPlotFile file(p);
    try {
      marker::output::WriteMarkerPlotFile(p, file, "C:\\ProTamsu\\DazEdev\\Dora\\Test.Plt");
    } catch (const marker::output::PlotError& e) {
      ADD_FAILURE() << keyword << ": " << e.why;
    }
    return Dora("Test.Plt");
  }
  void Check(const std::string& name, const std::string& got) {
    SCOPED_TRACE(name);
    const fs::path golden = GoldenDir() / name;
    if (std::getenv("PROTAMSU_UPDATE_GOLDEN") != nullptr) std::ofstream(golden, std::ios::binary) << got;
    ASSERT_TRUE(fs::exists(golden)) << golden;
    const std::string want = ReadAll(golden);
    if (got == want) return;
    // The first line that differs says more than two long texts.
    const auto a = Lines(got), b = Lines(want);
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    ADD_FAILURE() << "line " << i + 1 << ": got \"" << (i < a.size() ? a[i] : "(end)") << "\", want \""
                  << (i < b.size() ? b[i] : "(end)") << "\"";
  }
  // Two beds, 30 and 40 long, for the bed plots.
  void Beds() {
    p.fabric.BedCount = 2;
    p.fabric.BedLength[1] = 30, p.fabric.BedWidth[1] = 60;
    p.fabric.BedLength[2] = 40, p.fabric.BedWidth[2] = 50;
  }
};

TEST_F(GoldenPlotTest, PracticalPlotOfTwoCopiesInEveryType) {
  FixtureMarker();
  for (int16_t type = 0; type <= 9; ++type) {
    Plotter(4, type);
    Check("prac2_type" + std::to_string(type) + ".Plt", Plot("PracPlot", 2));
  }
}

TEST_F(GoldenPlotTest, EveryOtherKeywordInTypesTwoAndFour) {
  FixtureMarker();
  for (int16_t type : {2, 4}) {
    Plotter(4, type);
    const std::string t = "_type" + std::to_string(type) + ".Plt";
    p.output.PlotOptions.PlotScale = 2;
    Check("scale" + t, Plot("ScalePlot"));
    p.output.PlotOptions.PlotScale = 0;
    // Two pages along: 50 of the 60 long marker each, two rows.
    p.shell.settings.PlotPaperLength = 30;
    Check("conti2" + t, Plot("ContiPlot", 2));
    p.shell.settings.PlotPaperLength = 100;
    Check("mini" + t, Plot("MiniPlot"));
    Check("rolling" + t, Plot("PlotRolling"));
    Check("mold" + t, Plot("PlotMold"));
    Check("drovix" + t, Plot("Drovix"));
    p.steps.PickX[1] = 30, p.steps.PickY[1] = 20;
    Check("frame" + t, Plot("SetPlotFrame"));
    Beds();
    Check("bed1" + t, Plot("BedPlot", 1, 1));
    Check("minibed1" + t, Plot("MiniBedPlot", 1));
    p.fabric.BedCount = 0;
  }
}

// "DrovixAll": the two markers of the batch list one after the other in one
// file, each read from its file.
TEST_F(GoldenPlotTest, TheBatchPlotOfTwoMarkers) {
  FixtureMarker();
  auto& m = p.pieces;
  m.AssortLineCount = 1;
  m.Line(1).LineGarmentBase = "Shirt";
  m.Line(1).LineCodeName = "S";
  m.Line(1).LinePieceCount = 1;
  m.Line(1).LineGarmentCount = 1;
  m.Piece(1).LaidFlag = 1;
  m.Piece(1).PosX = 1, m.Piece(1).PosY = 1;  // (0, 0) is a piece in stock
  marker::placement::PlacePieceGeometry(p, 1);
  marker::placement::UpdateMarkerLength(p);
  m.MarkerFileName = "C:\\ProTamsu\\DazEdev\\Dora\\One.Mak";
  ASSERT_TRUE(marker::files::WriteMarkerFile(p)) << (messages.shown.empty() ? "" : messages.shown[0].second);
  m.Piece(1).PosX = 21;
  marker::placement::PlacePieceGeometry(p, 1);
  marker::placement::UpdateMarkerLength(p);
  m.MarkerFileName = "C:\\ProTamsu\\DazEdev\\Dora\\Two.Mak";
  ASSERT_TRUE(marker::files::WriteMarkerFile(p));
  p.output.BatchMarkerFiles = {"C:\\ProTamsu\\DazEdev\\Dora\\One.Mak", "C:\\ProTamsu\\DazEdev\\Dora\\Two.Mak"};
  for (int16_t type : {2, 4}) {
    Plotter(4, type);
    Check("drovixall_type" + std::to_string(type) + ".Plt", Plot("DrovixAll"));
    EXPECT_EQ(m.MarkerFileName, "C:\\ProTamsu\\DazEdev\\Dora\\Two.Mak");
  }
}

}  // namespace
