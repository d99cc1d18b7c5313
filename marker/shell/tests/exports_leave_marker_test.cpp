// Every way a marker leaves Vudo (SAVE AAMA, the garment's SAVE AAMA, the
// plots of every keyword in every plotter type, the NC file, the printed
// PDF) leaves the marker as it was: saved after the export it is the same
// file, reopened it saves the same again, and the export run a second time
// writes the same bytes (the clock's date and time aside).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "marker/exchange/exchange.h"
#include "marker/files/marker_file.h"
#include "marker/output/nc_cut.h"
#include "marker/output/output_commands.h"
#include "marker/output/plot_run.h"
#include "marker/output/tests/plot_run_fixture.h"
#include "marker/shell/output_windows.h"
#include "platform/ui_test_backend.h"
#include "testing/marker_command_driver.h"
#include "testing/marker_sample.h"

namespace {

namespace ui = platform::ui;
namespace files = marker::files;
namespace ex = marker::exchange;

constexpr const char* kMarker = "C:\\ProTamsu\\Mak\\Sample.Mak";
constexpr const char* kGarment = "C:\\ProTamsu\\Gar\\Shirt";

// The date and time an export writes, which differ between two runs.
std::string WithoutClock(std::string s) {
  s = std::regex_replace(s, std::regex("Creation (Date|Time):[0-9/:]+"), "Creation $1:-");
  return std::regex_replace(s, std::regex("/(CreationDate|ModDate) ?\\(D:[0-9+\\-Z']+\\)"), "/$1 (-)");
}

struct ExportsLeaveTheMarkerTest : plotrun::PlotRunFixture {
  std::unique_ptr<protamsu::testing::MarkerCommandDriver> run;
  void SetUp() override {
    PlotRunFixture::SetUp();
    InstallWords('e');
    run = std::make_unique<protamsu::testing::MarkerCommandDriver>(p);
    marker::output::RegisterMarkerOutput(p);
    marker::shell::RegisterPrintWindow(p);
    run->Window().Get("CmmdToolbar").buttons.resize(30);
    protamsu::testing::BuildSampleMarker(p);
    p.pieces.GarmentBaseName = kGarment;
    p.pieces.GarmentFilePath = std::string(kGarment) + ".Gar";
    p.output.PlotOptions.PlotNoFrameFlag = 0;  // the fabric's edges and the labels too
    p.steps.PanelPinned = 1;
    for (const char* d : {"Mak", "Gar", "Dxf"}) std::filesystem::create_directories(Host(d));
    p.pieces.MarkerFileName = kMarker;
  }
  std::string Saved() {
    EXPECT_TRUE(files::WriteMarkerFile(p));
    return Get("Mak/Sample.Mak");
  }
  // The first line where two files differ, or "" when they are the same.
  static std::string Differ(const std::string& got, const std::string& want) {
    if (got == want) return "";
    const auto a = Lines(got), b = Lines(want);
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return "line " + std::to_string(i + 1) + ": \"" + (i < a.size() ? a[i].substr(0, 80) : "(end)") + "\" where it was \"" +
           (i < b.size() ? b[i].substr(0, 80) : "(end)") + "\"";
  }
  std::string Printed() {
    if (queue->Jobs.empty()) return "(none)";
    return tempDrive.Get(queue->Jobs.back().file);
  }
};

TEST_F(ExportsLeaveTheMarkerTest, EveryExportLeavesTheMarkerAndWritesTheSameTwice) {
  struct Export {
    std::string what;
    std::function<std::string()> run;  // runs the export, gives what it wrote
  };
  std::vector<Export> exports = {
      {"SAVE AAMA",
       [&] {
         t.windows.ExpectFile("C:\\ProTamsu\\Dxf\\Out.dxf");
         ex::ExportAamaMarker(p);
         return Get("Dxf/Out.dxf");
       }},
      {"SAVE AAMA of the garment",
       [&] {
         t.windows.ExpectFile("C:\\ProTamsu\\Dxf\\Garment.dxf");
         ex::MkExportAamaGarment(p);
         return Get("Dxf/Garment.dxf");
       }},
      {"NC",
       [&] {
         p.output.NcFilePath = "C:\\ProTamsu\\DazEdev\\Dora\\Sample.NC";
         EXPECT_TRUE(marker::output::BuildNcCutData(p));
         return Dora("Sample.NC");
       }},
      {"PDF",
       [&] {
         ui::test::ClickMenu(t.ui, run->Window(), "PrintMnu");
         ui::Form* f = ui::FindForm(t.ui, "PrintFrm");
         if (f == nullptr) return std::string("(no print window)");
         ui::test::Click(t.ui, f->Get("PrintAct"));
         return Printed();
       }},
  };
  const struct {
    const char* keyword;
    float v1;
  } kPlots[] = {{"PracPlot", 1}, {"PracPlot", 2}, {"ContiPlot", 1}, {"MiniPlot", 0}, {"ScalePlot", 2},
                {"PlotRolling", 0}};
  for (int16_t type = 0; type <= 9; ++type)
    for (const auto& k : kPlots)
      exports.push_back({"plot " + std::string(k.keyword) + " " + std::to_string(static_cast<int>(k.v1)) + ", type " + std::to_string(type),
                         [&, type, k] {
                           Plotter(4, type);
                           if (std::string(k.keyword) == "ScalePlot") p.output.PlotOptions.PlotScale = k.v1;
                           Command(k.keyword, k.v1);
                           marker::output::RunMarkerPlot(p);
                           p.output.PlotOptions.PlotScale = 0;
                           return Dora("Current.Plt");
                         }});

  // The marker as a user has it: saved and opened again.
  Saved();
  ASSERT_TRUE(files::ReadMarkerFile(p));
  const std::string saved = Saved();
  ASSERT_EQ(saved.rfind("\"C:\\ProTamsu\\Gar\\Shirt\",", 0), 0u);
  for (const Export& e : exports) {
    SCOPED_TRACE(e.what);
    const std::string first = e.run();
    ASSERT_NE(first, "(none)");  // written (a roll feed of type 1 writes an empty file)
    EXPECT_EQ(Differ(WithoutClock(e.run()), WithoutClock(first)), "") << "the export run again";
    EXPECT_EQ(Differ(Saved(), saved), "") << "the marker saved after the export";
    ASSERT_TRUE(files::ReadMarkerFile(p));
    EXPECT_EQ(Differ(Saved(), saved), "") << "the marker reopened after the export";
  }
  EXPECT_EQ(t.windows.Unanswered(), 0u);
}

}  // namespace
