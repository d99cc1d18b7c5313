// The fabric panel: its words in both languages when docked, the box
// showing the setting, and the refusal of the commands not built yet.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "marker/command/engine.h"
#include "marker/shell/main_window.h"
#include "marker/shell/panels.h"
#include "marker/words/messages.h"
#include "platform/services.h"
#include "platform/ui_test_backend.h"
#include "testing/marker_fixture.h"

namespace {

namespace ui = platform::ui;
using namespace marker::shell;

struct FabricPanelTest : protamsu::testing::MarkerFixture {
  struct Recorder : marker::words::MarkerMessageRecorder {
    std::vector<std::pair<int16_t, std::string>> shown;
    int16_t Shown(int16_t n, std::string_view extra) override {
      shown.emplace_back(n, std::string(extra));
      return 0;
    }
  } messages;
  void SetUp() override {
    MarkerFixture::SetUp();
    p.words.messages.Recorder = &messages;
    RegisterMarkerWindow(p);
    ui::Show(t.ui, MarkerWindow(p));
    RegisterFabricPanel(p);
  }
  ui::Form& Dock() {
    int16_t code = 2000;
    ShowSidePanel(p, code);
    return *ui::FindForm(t.ui, "FabricFrm");
  }
};

TEST_F(FabricPanelTest, DockingLoadsTheFabricAndThenTheBedWords) {
  const struct {
    char language;
    const char *caption, *width, *arrange, *bed, *same, *move, *simulate;
  } kCases[] = {{'e', "Fabric and Beds", "Fabric Width", "Arrange Pcs", "Bed L/W", "Same Bed", "Move Bed", "Simulate"},
                // "布料與床", "布寬", "衣片排序", "床長寬", "相同床", "移動床", "模擬" in Big5
                {'c', "\xA5\xAC\xAE\xC6\xBB\x50\xA7\xC9", "\xA5\xAC\xBC\x65", "\xA6\xE7\xA4\xF9\xB1\xC6\xA7\xC7", "\xA7\xC9\xAA\xF8\xBC\x65",
                 "\xAC\xDB\xA6\x50\xA7\xC9", "\xB2\xBE\xB0\xCA\xA7\xC9", "\xBC\xD2\xC0\xC0"}};
  for (const auto& c : kCases) {
    InstallWords(c.language);
    p.shell.settings.DisplayFont.FaceName = std::string("Font-") + c.language;
    ui::Form& f = Dock();
    EXPECT_EQ(f.caption, c.caption) << c.language;
    EXPECT_EQ(f.Get("FabricWidth").caption, c.width) << c.language;
    EXPECT_EQ(f.Get("DspArrange").caption, c.arrange) << c.language;
    EXPECT_EQ(f.Get("BedLW").caption, c.bed) << c.language;
    // The buttons not built yet speak the language too; SameBedLW takes the
    // font, MoveBedL and Simulate do not.
    EXPECT_EQ(f.Get("SameBedLW").caption, c.same) << c.language;
    EXPECT_EQ(f.Get("SameBedLW").fontName, p.shell.settings.DisplayFont.FaceName) << c.language;
    EXPECT_NE(f.Get("Simulate").fontName, p.shell.settings.DisplayFont.FaceName) << c.language;
    EXPECT_EQ(f.Get("MoveBedL").caption, c.move) << c.language;
    EXPECT_EQ(f.Get("Simulate").caption, c.simulate) << c.language;
    int16_t none = 0;
    ShowSidePanel(p, none);
  }
}

TEST_F(FabricPanelTest, TheBoxShowsTheSettingAndTheButtonsStartTheirCommands) {
  InstallWords('e');
  p.shell.DspArrange = 1;
  ui::Form& f = Dock();
  EXPECT_EQ(f.Get("DspArrange").value, 1);
  EXPECT_EQ(p.shell.DspArrange, 1);
  const struct {
    const char *button, *keyword, *prompt1, *prompt2;
  } kCases[] = {
      {"FabricWidth", "FabricWidth", "Type the fabric width", ""},
      {"ShrinkLength", "ShrinkLength", "Type the shrink along the length (1 = none)", ""},
      {"ShrinkWidth", "ShrinkWidth", "Type the shrink across the width (1 = none)", ""},
      {"SlantFabric", "SlantFabric", "Type the slant of the fabric", "Type 0 for an angle or 1 for an offset"},
      // "Bed L/W" enters the beds afresh: the first to come is bed 1.
      {"BedLW", "BedLW", "Type bed 1's length", "Type bed 1's width"},
      {"ModBedLW", "ModBedLW", "Type the number of the bed", "Type the bed's length"},
      {"AddBedLW", "BedLW", "Type added bed 3's length", "Type added bed 3's width"},
  };
  for (const auto& c : kCases) {
    p.fabric.BedCount = 2;
    ui::test::Click(t.ui, f.Get(c.button));
    EXPECT_EQ(p.steps.MarkerCommandKeyword, c.keyword) << c.button;
    EXPECT_EQ(p.steps.Prompt[1], c.prompt1) << c.button;
    EXPECT_EQ(p.steps.Prompt[2], c.prompt2) << c.button;
    EXPECT_EQ(p.steps.CurrentStep, 1) << c.button;
  }
  EXPECT_TRUE(messages.shown.empty());
  for (const char* name : {"SameBedLW", "MoveBedL", "Simulate"}) {
    messages.shown.clear();
    ui::test::Click(t.ui, f.Get(name));
    ASSERT_EQ(messages.shown.size(), 1u) << name;
    EXPECT_EQ(messages.shown[0].first, marker::words::kMkMsgNotBuilt) << name;
    EXPECT_EQ(messages.shown[0].second, f.Get(name).caption);
  }
}

// "Bed L/W" enters the beds afresh, but only once its first bed is typed:
// an Escape before leaves the beds there; "Add Bed" appends.
TEST_F(FabricPanelTest, BedLWReplacesTheBedsOnlyWithItsFirstBed) {
  marker::command::RegisterMarkerCommands(p);
  marker::command::MarkerFabric& f = p.fabric;
  f.MarkerLengthLimit = 16000;
  ui::Form& panel = Dock();
  ui::Control& kbd = MarkerWindow(p).Get("Kbd");
  auto type = [&](const char* text) {
    ui::SetText(t.ui, kbd, text);
    ui::test::PressKey(t.ui, kbd, 13);
  };
  auto beds = [&] {
    std::string out;
    for (int16_t i = 1; i <= f.BedCount; ++i)
      out += std::to_string(static_cast<int>(f.BedLength[static_cast<size_t>(i)])) + "x" +
             std::to_string(static_cast<int>(f.BedWidth[static_cast<size_t>(i)])) + " ";
    return out;
  };
  const struct {
    const char* button;
    std::vector<const char*> typed;
    bool escape;
    const char* beds;
  } kCases[] = {
      {"BedLW", {}, true, "80x150 120x140 "},            // Escape at the first prompt
      {"BedLW", {"90"}, true, "80x150 120x140 "},        // Escape with the first bed half typed
      {"BedLW", {"100", "150", "60", "140"}, true, "100x150 60x140 "},
      {"AddBedLW", {"70", "150"}, true, "80x150 120x140 70x150 "},
      {"BedLW", {"5", "150"}, true, "80x150 120x140 "},  // refused: the beds stay
  };
  for (const auto& c : kCases) {
    f.BedCount = 2;
    f.BedLength[1] = 80, f.BedWidth[1] = 150, f.BedLength[2] = 120, f.BedWidth[2] = 140;
    f.TotalBedLength = 200;
    ui::test::Click(t.ui, panel.Get(c.button));
    for (const char* v : c.typed) type(v);
    if (c.escape) ui::test::ClickMenu(t.ui, MarkerWindow(p), "ExitCommand");  // Escape
    EXPECT_EQ(p.steps.MarkerCommandKeyword, "") << c.button;
    EXPECT_EQ(beds(), c.beds) << c.button << " " << c.typed.size();
    float total = 0;
    for (int16_t i = 1; i <= f.BedCount; ++i) total += f.BedLength[static_cast<size_t>(i)];
    EXPECT_FLOAT_EQ(f.TotalBedLength, total) << c.button;
  }
}

// A shrink is a plain number in every unit: in inches read as eighths a
// typed 1.02 is still 1.02, not one and two eighths.
TEST_F(FabricPanelTest, AShrinkIsTypedAsAPlainNumberInEighthInches) {
  marker::command::RegisterMarkerCommands(p);
  p.shell.settings.MkInchEighthsFlag = 1;
  ui::Form& panel = Dock();
  ui::Control& kbd = MarkerWindow(p).Get("Kbd");
  for (const auto& [button, factor] : {std::pair{"ShrinkLength", &p.fabric.ShrinkFactorX},
                                       std::pair{"ShrinkWidth", &p.fabric.ShrinkFactorY}}) {
    ui::test::Click(t.ui, panel.Get(button));
    ui::SetText(t.ui, kbd, "1.02");
    ui::test::PressKey(t.ui, kbd, 13);
    EXPECT_FLOAT_EQ(*factor, 1.02f) << button;
  }
}

}  // namespace
