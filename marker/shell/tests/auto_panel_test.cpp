// The automatic lay's panel: it opens from its menu item and toolbar button
// with its words in both languages, each button sets up its command as the
// panel's table says, and closing it restores the stock labels.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "marker/command/engine.h"
#include "marker/shell/main_window.h"
#include "marker/shell/panels.h"
#include "marker/shell/toolbars.h"
#include "marker/words/messages.h"
#include "platform/services.h"
#include "platform/ui_test_backend.h"
#include "testing/marker_command_driver.h"
#include "testing/marker_fixture.h"

namespace {

namespace ui = platform::ui;
namespace command = marker::command;
using namespace marker::shell;

struct AutoPanelTest : protamsu::testing::MarkerFixture {
  struct Recorder : marker::words::MarkerMessageRecorder {
    std::vector<int16_t> shown;
    int16_t Shown(int16_t n, std::string_view) override {
      shown.push_back(n);
      return 0;
    }
  } messages;
  std::unique_ptr<protamsu::testing::MarkerCommandDriver> run;
  void SetUp() override {
    MarkerFixture::SetUp();
    p.words.messages.Recorder = &messages;
    run = std::make_unique<protamsu::testing::MarkerCommandDriver>(p);
    RegisterAutoPanel(p);
    run->Window().Get("CmmdToolbar").buttons.resize(30);
    InstallWords('e');
  }
  ui::Form* Panel() {
    ui::Form* f = ui::FindForm(t.ui, "AutoFrm");
    return f && f->visible ? f : nullptr;
  }
  ui::Form& Open() {
    ui::test::ClickMenu(t.ui, run->Window(), "AutoMark");
    return *Panel();
  }
  void Press(const char* button) { ui::test::Click(t.ui, Panel()->Get(button)); }
};

TEST_F(AutoPanelTest, TheMenuItemAndTheToolbarButtonOpenItWithItsWords) {
  const struct {
    char language;
    const char *caption, *startLay, *time;
  } kCases[] = {{'e', "Auto Marker", "Start Lay", "Time (s)"},
                // "自動排料", "開始排料", "時間(秒)" in Big5
                {'c', "\xA6\xDB\xB0\xCA\xB1\xC6\xAE\xC6", "\xB6\x7D\xA9\x6C\xB1\xC6\xAE\xC6",
                 "\xAE\xC9\xB6\xA1(\xAC\xED)"}};
  for (const auto& c : kCases) {
    InstallWords(c.language);
    ui::Form& f = Open();
    EXPECT_EQ(f.caption, c.caption) << c.language;
    EXPECT_EQ(f.Get("StartLay").caption, c.startLay) << c.language;
    EXPECT_EQ(f.Get("SearchTimeLb").caption, c.time) << c.language;
    EXPECT_EQ(p.autoLay.AutoLayOpen, 1);
    EXPECT_EQ(p.autoLay.Prepared, 1);  // the rules were prepared on activation
    EXPECT_EQ(f.width, 7800);
    EXPECT_EQ(f.height, p.shell.WindowFrameHeight * ui::kTwipsPerPixel + 1980);
    EXPECT_EQ(run->Window().Get("CmmdToolbar").Button(20).value, 1);
    int16_t none = 0;
    ShowSidePanel(p, none);
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_EQ(p.autoLay.AutoLayOpen, 0);
    EXPECT_EQ(run->Window().Get("CmmdToolbar").Button(20).value, 0);
  }
  ui::test::ClickButton(t.ui, run->Window().Get("CmmdToolbar"), 20);
  EXPECT_NE(Panel(), nullptr);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(AutoPanelTest, EachButtonSetsUpItsCommand) {
  const struct {
    const char* button;
    const char* keyword;
    std::vector<int16_t> kinds;
    int16_t repeat;
    const char* prompt;  // of step 1
    const char* mode3;
    int16_t code1;
  } kCases[] = {
      {"Rever180", "Auto_Rever180", {5, 2}, 2, "For every size of the garment? (Y/N)", "", 0},
      {"ReverFix", "Auto_ReverFix", {5, 2}, 2, "For every size of the garment? (Y/N)", "", 0},
      {"Rotation", "Auto_Rotation", {5, 2, 2}, 2, "For every size of the garment? (Y/N)", "NoDcAv", 0},
      {"RotFix", "Auto_RotFix", {5, 2, 2}, 2, "For every size of the garment? (Y/N)", "NoDcAv", 0},
      {"LargeOnly", "Auto_LargeOnly", {2}, 0, "Type how many of the largest kinds to lay (0 all)", "", 0},
      {"NoLay", "Auto_NoLay", {2}, 1, "Type the stock picture of a kind not to lay", "", 0},
      {"Rearrange", "Auto_ReArrange", {2, 2}, 0, "Type the stock picture of the kind to move", "", 0},
      {"StartRangeGp", "Auto_StartRangeGp", {1}, 1, "Click the laid pieces of the range group", "", 72},
  };
  Open();
  for (const auto& c : kCases) {
    Press(c.button);
    const command::MarkerStepTable& s = p.steps;
    EXPECT_EQ(s.MarkerCommandKeyword, c.keyword) << c.button;
    ASSERT_EQ(s.StepCount, static_cast<int16_t>(c.kinds.size())) << c.button;
    for (size_t k = 0; k < c.kinds.size(); ++k) EXPECT_EQ(s.Kind[k + 1], c.kinds[k]) << c.button << " step " << k + 1;
    EXPECT_EQ(s.RepeatStep, c.repeat) << c.button;
    EXPECT_EQ(s.Mode[3], c.mode3) << c.button;
    EXPECT_EQ(s.Code[1], c.code1) << c.button;
    EXPECT_EQ(run->Prompt(), std::string("1' ") + c.prompt) << c.button;
  }
  // A typed rule repeats from the stock picture: "Revers(Fix)" for line 0
  // of no garment is refused as out of range and asks again.
  Press("ReverFix");
  run->Type("N");
  run->Type("1");
  EXPECT_EQ(messages.shown, std::vector<int16_t>{21});
  EXPECT_EQ(p.steps.CurrentStep, 2);
  // The buttons of one go run at once and say so.
  const struct {
    const char* button;
    const char* status;
  } kAtOnce[] = {{"ReleaseRt", "The turn rules are released"}, {"ReleaseCd", "The kind rules are released"}};
  for (const auto& c : kAtOnce) {
    p.autoLay.LargeOnly = 3;
    p.autoLay.TurnMode(1, 1) = 2;
    Press(c.button);
    EXPECT_EQ(run->Window().Get("OpMess").Panel(1).text, c.status);
    EXPECT_EQ(p.steps.StepCount, 0);
    EXPECT_TRUE(p.steps.MarkerCommandKeyword.empty());  // over: nothing left running
    EXPECT_EQ(std::string(c.button) == "ReleaseRt" ? p.autoLay.TurnMode(1, 1) : p.autoLay.LargeOnly, 0) << c.button;
  }
}

// Each frame holds its buttons in rows of two: the buttons of a row stand
// level, those of a column one above the other, all inside their frame.
TEST_F(AutoPanelTest, EachFrameHoldsItsButtonsInRowsOfTwo) {
  const struct {
    const char* frame;
    std::vector<std::vector<const char*>> rows;
  } kFrames[] = {
      {"Frame0", {{"Rever180", "ReverFix"}, {"Rotation", "RotFix"}, {"ReleaseRt"}}},
      {"Frame1", {{"LargeOnly", "NoLay"}, {"Rearrange", "ReleaseCd"}}},
      {"Frame2", {{"StartRangeGp", "EndRangeGp"}, {"ReleaseGp"}}},
  };
  ui::Form& f = Open();
  for (const auto& fr : kFrames) {
    ui::Control& frame = f.Get(fr.frame);
    float above = -1;
    for (const auto& row : fr.rows) {
      const ui::Control& first = f.Get(row[0]);
      EXPECT_GT(first.top, above) << row[0];
      above = first.top + first.height - 1;
      for (size_t k = 0; k < row.size(); ++k) {
        const ui::Control& b = f.Get(row[k]);
        EXPECT_EQ(b.container, &frame) << row[k];
        EXPECT_EQ(b.top, first.top) << row[k];
        EXPECT_EQ(b.left, f.Get(fr.rows[0][k]).left) << row[k];
        EXPECT_LE(b.top + b.height, frame.height) << row[k];
        EXPECT_LE(b.left + b.width, frame.width) << row[k];
      }
    }
  }
}

// The time box holds the time "Optimal" and "Continue" may take; what is
// no time in seconds is refused when typing ends and the box shows the time
// kept.
TEST_F(AutoPanelTest, TheTimeBoxSetsTheSearchTimeAndRefusesWhatIsNoTime) {
  ui::Control& box = Open().Get("SearchTime");
  EXPECT_EQ(box.text, "5");  // the time the program holds (the fixture's)
  // Its caption stands on the box's row, below the frames.
  const ui::Control& caption = box.form->Get("SearchTimeLb");
  EXPECT_GE(caption.top, box.form->Get("Frame2").top + box.form->Get("Frame2").height);
  EXPECT_LT(std::abs((caption.top + caption.height / 2) - (box.top + box.height / 2)), 4 * ui::kTwipsPerPixel);
  const struct {
    const char* typed;
    float kept;  // 0: refused, the time before stays
  } kCases[] = {{"2", 2},     {" 7.5 ", 7.5f}, {"0.5", 0.5f},    {"86400", 86400}, {"0", 0}, {"-3", 0}, {"abc", 0},
                {"12x", 0},   {"", 0},         {"86401", 0},     {"nan", 0},  {"inf", 0}, {"1e40", 0}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.typed);
    p.autoLay.SearchSeconds = 30;
    ui::SetText(t.ui, box, "30");
    messages.shown.clear();
    ui::test::Click(t.ui, box);
    ui::UserEdit(t.ui, box, c.typed, static_cast<int32_t>(std::string(c.typed).size()));
    ui::test::PressKey(t.ui, box, ui::vk::kReturn);
    EXPECT_EQ(p.autoLay.SearchSeconds, c.kept != 0 ? c.kept : 30);
    EXPECT_EQ(messages.shown, c.kept != 0 ? std::vector<int16_t>{} : std::vector<int16_t>{21});
    EXPECT_EQ(box.text, c.kept != 0 ? std::string(c.typed) : "30");
  }
  // Leaving the box ends the typing too.
  ui::test::Click(t.ui, box);
  ui::UserEdit(t.ui, box, "x", 1);
  messages.shown.clear();
  Press("ReleaseRt");
  EXPECT_EQ(messages.shown, std::vector<int16_t>{21});
  EXPECT_EQ(box.text, "30");
}

TEST_F(AutoPanelTest, EndRangeKeepsThePicksThatTheCancelWouldDrop) {
  Open();
  p.autoLay.RangePickCount = 1;
  p.selection.Count = 1;
  p.selection.Pieces[1] = 1;
  Press("EndRangeGp");
  // One pick is too few for a group, but it reached the command.
  EXPECT_EQ(messages.shown, std::vector<int16_t>{marker::words::kMkMsgAutoRangeCount});
  EXPECT_EQ(p.autoLay.RangePickCount, 0);
  // "Start Range" starts counting anew.
  p.autoLay.RangePickCount = 5;
  Press("StartRangeGp");
  EXPECT_EQ(p.autoLay.RangePickCount, 0);
  EXPECT_EQ(p.steps.FeedbackColour, 0xFF40FF);
}

TEST_F(AutoPanelTest, TheLayButtonsCloseThePanelFirstUnlessPinned) {
  const struct {
    const char* button;
    int16_t pinned;
  } kCases[] = {{"StartLay", 0}, {"Optimal", 0}, {"ContiLay", 0}, {"StartLay", 1}, {"Optimal", 1}};
  for (const auto& c : kCases) {
    Open();
    p.steps.PanelPinned = c.pinned;
    messages.shown.clear();
    p.autoLay.OptimalPassCount = 7;
    Press(c.button);
    // With nothing to lay the lay itself refuses: it ran after the close.
    EXPECT_EQ(messages.shown, std::vector<int16_t>{marker::words::kMkMsgAutoNothing}) << c.button;
    EXPECT_EQ(Panel() != nullptr, c.pinned == 1) << c.button;
    if (std::string(c.button) == "Optimal") {
      EXPECT_EQ(p.autoLay.OptimalPassCount, 0);
    }
    EXPECT_TRUE(p.steps.MarkerCommandKeyword.empty()) << c.button;
    p.steps.PanelPinned = 0;
    int16_t none = 0;
    ShowSidePanel(p, none);
  }
}

TEST_F(AutoPanelTest, ClosingShowsTheStockLabelsAgain) {
  ui::Form& main = run->Window();
  p.shell.CurrentCodePieceCount = 2;
  auto label = [&](const char* name, int16_t s) -> ui::Control& {
    ui::Control* c = main.Find(name, s);
    return c ? *c : main.Add(ui::Kind::Label, name, nullptr, s);
  };
  for (int16_t s = 1; s <= 3; ++s) {
    label("L", s).visible = false, label("L", s).top = 0;
    label("Id", s).visible = true;
  }
  Open();
  int16_t none = 0;
  ShowSidePanel(p, none);
  for (int16_t s = 1; s <= 2; ++s) {
    EXPECT_TRUE(main.Get("L", s).visible) << s;
    // On the picture's lower edge, inside its border.
    int32_t w = 0, h = 0;
    ui::ClientPixels(main.Get("ArrP", s), w, h);
    EXPECT_EQ(main.Get("L", s).top + main.Get("L", s).height, static_cast<float>(h) * ui::kTwipsPerPixel) << s;
    EXPECT_FALSE(main.Get("Id", s).visible) << s;
  }
  EXPECT_FALSE(main.Get("L", 3).visible);  // past the pictures of the line
}

}  // namespace
