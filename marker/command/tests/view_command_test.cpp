// The view commands: the prompts of each mode in both languages, what each
// does to the fabric view, and the marker left as it was.
#include <gtest/gtest.h>

#include "command_fixture.h"
#include "marker/command/view_command.h"
#include "marker/shell/toolbars.h"
#include "marker/words/words.h"

namespace commandtest {
namespace {

using ViewCommands = CommandFixture;

TEST_F(ViewCommands, EachModeShowsItsPromptsInBothLanguages) {
  LayRectangle(20, 20, 10, 10);
  const struct {
    int16_t mode;
    const char* english;
    int16_t record;  // of the main window's words
  } kCases[] = {
      {1, "1' Type the zoom factor (1 to 64)", 89}, {2, "1' Click the first corner", 92},
      {3, "1' Click the point to zoom at", 93},     {4, "1' Click the point to zoom at", 93},
      {5, "1' Click where the palette goes", 95},   {6, "1' Click the new centre of the view", 98},
      {7, "1' Type where the frame starts", 99},
  };
  const std::string before = run->Dump();
  for (char language : {'e', 'c'}) {
    InstallWords(language);
    for (const auto& c : kCases) {
      MarkerViewCommand(p, c.mode);
      EXPECT_EQ(p.steps.MarkerViewState, c.mode);
      const std::string prompt = run->Prompt();
      if (language == 'e') {
        EXPECT_EQ(prompt, c.english) << c.mode;
      } else {
        std::string word;
        {
          marker::words::MarkerWordScope file(p, marker::words::kDomainMark);
          word = marker::words::ReadMarkerWord(p, c.record);
        }
        EXPECT_FALSE(word.empty()) << c.mode;
        EXPECT_EQ(prompt, "1' " + word) << c.mode;
        EXPECT_NE(prompt, c.english) << c.mode;
      }
      EndMarkerCommand(p);
      EXPECT_EQ(p.steps.MarkerViewState, 0);
    }
  }
  EXPECT_EQ(run->Dump(), before);
}

TEST_F(ViewCommands, ZoomsMoveTheViewAndLeaveTheMarker) {
  InstallWords('e');
  LayRectangle(20, 20, 10, 10);
  const std::string before = run->Dump();
  const auto& r = p.view.MarkerFrameRect;
  const float frameHeight = p.view.FrameBase.YMax - p.view.FrameBase.YMin;
  auto height = [&] { return r.YMax - r.YMin; };
  // 9 and 10: in and out about the centre; out to 1 is the frame view.
  const float centreX = (r.XMin + r.XMax) / 2, centreY = (r.YMin + r.YMax) / 2;
  MarkerViewCommand(p, 9);
  EXPECT_FLOAT_EQ(p.steps.ViewZoom, 2);
  EXPECT_NEAR(height(), frameHeight / 2, 0.01);
  EXPECT_NEAR((r.XMin + r.XMax) / 2, centreX, 0.01);
  EXPECT_NEAR((r.YMin + r.YMax) / 2, centreY, 0.01);
  MarkerViewCommand(p, 10);
  EXPECT_FLOAT_EQ(p.steps.ViewZoom, 1);
  EXPECT_NEAR(height(), frameHeight, 0.01);
  // 1: a typed factor, then the centre.
  MarkerViewCommand(p, 1);
  run->Type("4");
  EXPECT_EQ(run->Prompt(), "2' Click the centre of the view");
  run->Click(30, 40);
  EXPECT_FLOAT_EQ(p.steps.ViewZoom, 4);
  EXPECT_NEAR((r.XMin + r.XMax) / 2, 30, 0.01);
  EXPECT_NEAR((r.YMin + r.YMax) / 2, 40, 0.01);
  // A factor past 64, or no number, is refused and the command still waits.
  MarkerViewCommand(p, 1);
  run->Type("65");
  EXPECT_EQ(messages.Numbers(), std::vector<int16_t>{21});
  EXPECT_EQ(p.steps.MarkerViewState, 1);
  messages.shown.clear();
  run->Type("4+");
  EXPECT_FALSE(messages.shown.empty());
  EXPECT_EQ(p.steps.MarkerViewState, 1);
  EXPECT_EQ(run->Prompt(), "1' Type the zoom factor (1 to 64)");
  messages.shown.clear();
  EndMarkerCommand(p);
  // 3: zoom in at a click; 6: centre on a click at the same zoom.
  MarkerViewCommand(p, 3);
  run->Click(50, 50);
  EXPECT_FLOAT_EQ(p.steps.ViewZoom, 8);
  MarkerViewCommand(p, 6);
  run->Click(45, 45);
  EXPECT_FLOAT_EQ(p.steps.ViewZoom, 8);
  EXPECT_NEAR((r.XMin + r.XMax) / 2, 45, 0.01);
  // 2: the window of two clicks.
  MarkerViewCommand(p, 0);
  MarkerViewCommand(p, 2);
  run->Click(10, 10);
  run->Click(20, 30);
  EXPECT_NEAR(height(), 20, 0.05);
  EXPECT_NEAR((r.YMin + r.YMax) / 2, 20, 0.05);
  // 7: the frame start at a typed length, and the command ends; 0 the
  // frame view.
  MarkerViewCommand(p, 7);
  run->Type("40");
  EXPECT_FLOAT_EQ(r.XMin, 40);
  EXPECT_FLOAT_EQ(p.steps.ViewZoom, 1);
  EXPECT_EQ(p.steps.MarkerViewState, 0);
  EXPECT_EQ(run->Prompt(), "");
  for (int k = 0; k < 8; ++k) MarkerViewCommand(p, 9);
  EXPECT_FLOAT_EQ(p.steps.ViewZoom, kMaxViewZoom);  // held at 64
  MarkerViewCommand(p, 0);
  EXPECT_FLOAT_EQ(p.steps.ViewZoom, 1);
  EXPECT_NEAR(height(), frameHeight, 0.01);
  EXPECT_EQ(run->Dump(), before);
}

// The frame started at a typed length takes the overview and its bar along
// at once: the bar's next step moves the frame on from there. A start past
// the bar's range leaves the bar at its end, the overview with it.
TEST_F(ViewCommands, ATypedFrameStartTakesTheOverviewAndItsBarAlong) {
  InstallWords('e');
  namespace ui = platform::ui;
  ui::Form& main = *ui::FindForm(t.ui, "Marker");
  ui::Control& over = main.Get("oView");
  ui::Control& bar = main.Get("oViewScroll");
  const auto& v = p.view;
  // A window's width of the overview is one frame length.
  const float pixel = v.FrameBase.XMax / (ui::ClientWidth(t.ui, main) / ui::kTwipsPerPixel);
  const float within = 2 * v.FrameBase.XMax, past = 6 * v.FrameBase.XMax;
  for (const float start : {within, past}) {
    SCOPED_TRACE(start);
    MarkerViewCommand(p, 7);
    run->Type(std::to_string(start));
    ASSERT_FLOAT_EQ(v.MarkerFrameRect.XMin, start);
    EXPECT_FLOAT_EQ(over.left, -static_cast<float>(bar.value) * ui::kTwipsPerPixel)
        << "the overview stands where its bar says";
    if (start == past) {
      EXPECT_EQ(bar.value, bar.max);
      continue;
    }
    ASSERT_LT(bar.value, bar.max);
    ui::SetValue(t.ui, bar, bar.value + 1);
    EXPECT_NEAR(v.FrameOffset, start + pixel, pixel);
  }
}

}  // namespace
}  // namespace commandtest
