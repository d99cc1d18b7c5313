// The plot commands as the command engine runs them: the keywords, step
// code 20's numbered pages and the paper frame that follows the cursor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "marker/output/output_commands.h"
#include "marker/output/tests/plot_run_fixture.h"
#include "marker/view/redraw.h"
#include "marker/view/views.h"
#include "platform/ui_test_backend.h"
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
  // "InputPaperLw" takes the typed paper.
  run->Define("InputPaperLw", {{kStepValue}, {kStepValue}});
  run->Type("40");
  run->Type("25");
  EXPECT_EQ(p.shell.settings.PlotPaperLength, 40);
  EXPECT_EQ(p.shell.settings.PlotPaperWidth, 25);
  EXPECT_TRUE(messages.shown.empty());
}

// The output commands give the redraw its information lines (the marker's
// and garment's names, the length and width), whatever set the view's hook
// before in this process.
TEST_F(PlotCommandsTest, TheRedrawAfterTheOutputCommandsShowsTheInformationLines) {
  marker::view::Hooks().BuildMarkerInfoText = nullptr;
  marker::output::RegisterMarkerOutput(p);
  p.pieces.MarkerFileName = "C:\\Marks\\Shirt.Mak";
  p.output.MarkerInfoNamesText.clear();
  p.view.MarkerOutputMode = 2;  // the marker saved as a picture
  marker::view::RedrawMarker(p);
  EXPECT_EQ(p.output.MarkerInfoNamesText.rfind("M=Shirt.Mak ", 0), 0u) << p.output.MarkerInfoNamesText;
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

// Step code 20 shows the continued plot's pages over the marker: whole
// frames, a paper's length and width each, from the frame's margin before
// the marker's start.
TEST_F(PlotCommandsTest, TheNumberedPagesTileTheMarkerFromTheMargin) {
  // A plotter that answers its paper about its middle gives a negative
  // length: the pages are as long. Without the frame there is no margin.
  for (const auto& [length, noFrame] : {std::pair{30.0f, 0}, {-30.0f, 0}, {30.0f, 1}}) {
    SCOPED_TRACE(testing::Message() << length << (noFrame ? " without the frame" : ""));
    marker::command::EndMarkerCommand(p);
    auto& s = p.shell.settings;
    s.PlotPaperLength = length, s.PlotPaperWidth = 20, s.PlotPaperRotation = 0;  // three rows fill the 60 wide fabric
    p.output.PlotOptions.PlotNoFrameFlag = static_cast<int16_t>(noFrame);
    const int32_t width = fabric.Width(), height = fabric.Height();
    auto picture = [&] {
      std::vector<int32_t> out;
      for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) out.push_back(fabric.PixelColour(x, y));
      return out;
    };
    marker::view::RedrawMarker(p);
    const std::vector<int32_t> before = picture();
    run->Define("ContiPlot", {{kStepValue, "Integer > 0", 20}});
    ASSERT_TRUE(messages.shown.empty());
    const std::vector<int32_t> after = picture();
    auto lit = [&](int32_t x, int32_t y) {
      const size_t at = static_cast<size_t>(y * width + x);
      return after[at] != before[at];
    };
    // The pages' sides: the columns and rows lit nearly across the pages.
    int32_t right = 0;
    for (int32_t x = 0; x < width; ++x)
      for (int32_t y = 0; y < height; ++y)
        if (lit(x, y)) right = std::max(right, x);
    std::vector<int32_t> columns, rows;
    for (int32_t x = 0; x <= right; ++x) {
      int32_t n = 0;
      for (int32_t y = 0; y < height; ++y) n += lit(x, y);
      if (n > height * 9 / 10 && (columns.empty() || columns.back() != x - 1)) columns.push_back(x);
    }
    for (int32_t y = 0; y < height; ++y) {
      int32_t n = 0;
      for (int32_t x = 0; x <= right; ++x) n += lit(x, y);
      if (n > right * 9 / 10 && (rows.empty() || rows.back() != y - 1)) rows.push_back(y);
    }
    // Pages from the frame's margin (16 over the unit factor: 1.6) before
    // the start: their far sides at 28.4 and 58.4 (30 and 60 without the
    // frame); the rows at 0, 20, 40 and the top, 60.
    auto column = [&](float x) {
      float vx = 0, vy = 0;
      marker::view::MkWorldToView(p, x, 0, vx, vy);
      return static_cast<int32_t>(std::lround(vx));
    };
    const float margin = noFrame ? 0 : 16 / s.MarkerUnitFactor;
    std::vector<int32_t> sides;  // those in the view
    for (const float x : {0.0f, 30.0f, 60.0f})
      if (column(x - margin) >= 0) sides.push_back(column(x - margin));
    ASSERT_EQ(columns.size(), sides.size());
    for (size_t k = 0; k < sides.size(); ++k) EXPECT_NEAR(columns[k], sides[k], 1) << k;
    ASSERT_EQ(rows.size(), 4u);
  }
}

// The paper frame (or the printer's page) that follows the cursor is drawn
// whole about it, every side of the paper (turned with the paper), and only where the cursor is
// now: the frame drawn at the place before is gone.
TEST_F(PlotCommandsTest, ThePaperFrameIsDrawnWholeAboutTheCursorAndOnlyThere) {
  const struct {
    const char* name;
    const char* keyword;
    int16_t code, rotation;
  } kCases[] = {{"the plot paper along the fabric", "SetPlotFrame", 74, 0},
                {"the plot paper turned", "SetPlotFrame", 74, 1},
                {"the printer's page", "PracPaperPrint", 76, 0}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const int16_t rotation = c.rotation;
    p.shell.settings.PlotPaperLength = 30, p.shell.settings.PlotPaperWidth = 16;
    p.shell.settings.PlotPaperRotation = rotation;
    p.os->printer.ScaleWidth = 30, p.os->printer.ScaleHeight = 16;
    auto picture = [&] {
      std::vector<int32_t> out;
      for (int32_t y = 0; y < fabric.Height(); ++y)
        for (int32_t x = 0; x < fabric.Width(); ++x) out.push_back(fabric.PixelColour(x, y));
      return out;
    };
    run->Define(c.keyword, {{kStepPoint, "", c.code}});
    const std::vector<int32_t> before = picture();
    // The box of the pixels the frame changed, and how many of each of its
    // four sides' pixels it changed.
    struct Frame {
      int32_t left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
      int32_t sides[4] = {0, 0, 0, 0};
    };
    auto frame = [&] {
      const std::vector<int32_t> now = picture();
      const int32_t w = fabric.Width();
      auto changed = [&](int32_t x, int32_t y) { return now[static_cast<size_t>(y * w + x)] != before[static_cast<size_t>(y * w + x)]; };
      Frame f;
      for (int32_t y = 0; y < fabric.Height(); ++y)
        for (int32_t x = 0; x < w; ++x)
          if (changed(x, y)) f.left = std::min(f.left, x), f.right = std::max(f.right, x), f.top = std::min(f.top, y), f.bottom = std::max(f.bottom, y);
      for (int32_t x = f.left; x <= f.right; ++x) f.sides[0] += changed(x, f.top), f.sides[1] += changed(x, f.bottom);
      for (int32_t y = f.top; y <= f.bottom; ++y) f.sides[2] += changed(f.left, y), f.sides[3] += changed(f.right, y);
      return f;
    };
    Frame first;
    // The cursor still a moment, then on.
    for (const auto& [cx, cy] : {std::pair{30.0f, 38.0f}, std::pair{30.0f, 38.0f}, std::pair{70.0f, 36.0f}}) {
      SCOPED_TRACE(testing::Message() << "the cursor at " << cx << ", " << cy);
      run->Move(cx, cy);
      const Frame f = frame();
      const int32_t across = f.right - f.left, down = f.bottom - f.top;
      ASSERT_GT(across, 10);
      ASSERT_GT(down, 10);
      // Its sides as the paper's (16 by 30, or 30 by 16 turned).
      EXPECT_NEAR(static_cast<double>(across) / down, rotation != 0 ? 16.0 / 30 : 30.0 / 16, 0.05);
      for (int32_t k = 0; k < 4; ++k) EXPECT_GE(f.sides[k], 0.9 * (k < 2 ? across : down)) << "side " << k;
      if (first.right < 0) {
        first = f;
        continue;
      }
      // Only the frame at the cursor: moved with it, the same size.
      EXPECT_NEAR(across, first.right - first.left, 1);
      EXPECT_NEAR(down, first.bottom - first.top, 1);
      if (cx != 30) {
        EXPECT_GT(f.left, first.left);
      }
    }
    platform::ui::test::PressKey(p.os->windows, run->Window().Get("FabricPict"), 27);
  }
}

}  // namespace
