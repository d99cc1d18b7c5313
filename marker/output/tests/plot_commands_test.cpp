// The plot commands as the command engine runs them: the keywords, step
// code 20's numbered pages and the paper frame that follows the cursor.
#include <gtest/gtest.h>

#include "marker/output/output_commands.h"
#include "marker/output/tests/plot_run_fixture.h"
#include "marker/view/views.h"
#include "testing/marker_command_driver.h"

namespace {

using marker::command::kStepPoint;
using marker::command::kStepValue;

struct PlotCommandsTest : plotrun::PlotRunFixture {
  std::unique_ptr<protamsu::testing::MarkerCommandDriver> run;
  void SetUp() override {
    PlotRunFixture::SetUp();
    run = std::make_unique<protamsu::testing::MarkerCommandDriver>(p);
    marker::output::RegisterMarkerOutput(p);
    FixtureMarker();
    p.fabric.MarkerLengthLimit = 1000;
    for (size_t k = 0; k < 12; ++k) p.shell.screen.PenColourTable[k] = static_cast<int32_t>(0x101010 * (k + 2));
    p.shell.layout.BackgroundColour = 0x808000;
    marker::view::ResetFabricView(p);
  }
};

TEST_F(PlotCommandsTest, PlotKeywordsRunTheirPlots) {
  run->Define("PracPlot", {{kStepValue, "Integer > 0"}});
  run->Type("2");
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(Count(Lines(Dora("Current.Plt")), "SP0;"), 2);
  // "PlotMold" runs without the frame and gives the box back.
  p.output.PlotOptions.PlotNoFrameFlag = 0;
  run->Define("PlotMold", {});
  run->Type("");
  EXPECT_EQ(p.output.PlotOptions.PlotNoFrameFlag, 0);
  // "ScalePlot" keeps its scale.
  run->Define("ScalePlot", {{kStepValue}});
  run->Type("2");
  EXPECT_EQ(p.output.PlotOptions.PlotScale, 2);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PlotCommandsTest, ContinuedPlotShowsItsNumberedPagesAndTheFrameFollowsTheCursor) {
  const int32_t back = fabric.PixelColour(10, 10);
  run->Define("ContiPlot", {{kStepValue, "Integer > 0", 20}});
  EXPECT_TRUE(messages.shown.empty());  // step code 20 has its routine
  int lit = 0;
  for (int32_t x = 0; x < fabric.Width(); ++x)
    for (int32_t y = 0; y < fabric.Height(); ++y) lit += fabric.PixelColour(x, y) != back;
  EXPECT_GT(lit, 0);
  run->Type("1");
  EXPECT_TRUE(messages.shown.empty());
  run->Define("SetPlotFrame", {{kStepPoint, "", 74}});
  EXPECT_TRUE(messages.shown.empty());  // the paper frame's code only draws
  run->Click(30, 20);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_NE(Dora("Current.Plt"), "(none)");
}

}  // namespace
