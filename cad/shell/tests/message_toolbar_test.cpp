// The message toolbar's information views and the values asked from them.
#include "cad/shell/message_toolbar.h"

#include <string>

#include "cad/store/element_store.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using namespace tamsu::shell;

struct MessageToolbarTest : ShellFixture {
  void SetUp() override {
    ShellFixture::SetUp();
    InstallWords();
    RegisterMainWindow(p);
    ui::Form& f = Main();
    f.width = 1008 * 15, f.height = 796 * 15;
    LayoutMainWindow(p);
    ui::Show(t.ui, f);
    ui::DeliverPending(t.ui);
  }
  ui::Control& Info() { return Main().Get("InfoMess"); }
  void View(int16_t button) { ui::UserToolButton(t.ui, Main().Get("MessToolbar"), button); }
  void ClickPanel() { ui::UserPanel(t.ui, Info(), 1); }
  std::pair<std::string, std::string> Panels() { return {Info().Panel(1).text, Info().Panel(2).text}; }
};

TEST_F(MessageToolbarTest, TheDrawingInformationViewShowsTheFreeCountSizeAndUnit) {
  p.store.FreeElementCount = 59123;
  p.sizeTable.SizeNames = {"S", "M"};
  p.sizeTable.CurrentSize = 0;
  p.settings.UnitName = "inch";
  p.settings.InchEighthsOption = 1;
  View(kViewDrawingInfo);
  EXPECT_EQ(p.shell.MessToolbarMode, kViewDrawingInfo);
  EXPECT_EQ(p.sizeTable.CurrentSize, 1);
  EXPECT_EQ(Info().Panel(1).text, "59123");
  EXPECT_EQ(Info().Panel(2).text, "S");
  EXPECT_EQ(Info().Panel(3).text, "inch(1= 0.8)");
  EXPECT_TRUE(Info().Panel(3).visible);
  EXPECT_EQ(Info().Panel(1).toolTip, "Free elements");
  // Back to the element view: two panels, emptied.
  View(kViewPickDetails);
  EXPECT_FALSE(Info().Panel(3).visible);
  EXPECT_EQ(Panels(), (std::pair<std::string, std::string>{"", ""}));
}

TEST_F(MessageToolbarTest, AButtonThatIsNoViewStopsThePickDetails) {
  View(1);
  EXPECT_EQ(p.shell.MessToolbarMode, 1);
  EXPECT_EQ(p.shell.PictureListSource, 3);
  p.shell.InfoPanels = {"found", "it"};
  ShowPickDetails(p);
  EXPECT_EQ(Info().Panel(1).text, "");
}

TEST_F(MessageToolbarTest, TheColourViewShowsTheSwatchesInPlaceOfThePanels) {
  p.shell.layout.HatchColour = 0x123456;
  p.shell.layout.LineType = 2;
  View(kViewColours);
  EXPECT_FALSE(Info().visible);
  for (int16_t k = 0; k <= 6; ++k) {
    EXPECT_TRUE(Main().Get("DspColor", k).visible) << k;
    EXPECT_TRUE(Main().Get("PictColor", k).visible) << k;
  }
  EXPECT_EQ(Main().Get("PictColor", 5).backColor, 0x123456);
  EXPECT_EQ(Main().Get("PictColor", 5).left, Info().left + 255 + 3000) << "the swatches stand where the panels do";
  EXPECT_EQ(Main().Get("PictColor", 6).picture, "C:\\ProTamsu\\DazEdev\\Picture\\LnTpList03.png");
  View(kViewGridSpacing);
  EXPECT_TRUE(Info().visible);
  EXPECT_FALSE(Main().Get("PictColor", 5).visible);
}

TEST_F(MessageToolbarTest, ThePointOffsetIsAskedWithMessage2AndArmsTheNextPick) {
  View(kViewPickOffset);
  const struct {
    const char* answer;
    float dx, dy;
    int16_t armed;
    const char* panel1;
    const char* panel2;
  } kCases[] = {
      {"3,-2", 3, -2, 1, " 3", " -2"},
      {"0,0", 0, 0, 0, " 0", " 0"},        // the default answer disarms
      {"1.5 4", 1.5f, 4, 1, " 1.5", " 4"},
      {"7", 1.5f, 4, 1, " 1.5", " 4"},     // no separator: unreadable, the values in force
      {"a,2", 1.5f, 4, 1, " 1.5", " 4"},   // no number
      {"", 1.5f, 4, 1, " 1.5", " 4"},      // Cancel: nothing changes
      {"1, 2", 1.5f, 4, 1, " 1.5", " 4"},  // comma and blank: nothing changes
      {"4,2x", 1.5f, 4, 1, " 1.5", " 4"},  // a number with more after it
      {"2  5", 2, 5, 1, " 2", " 5"},       // blanks around a number are not part of it
      {"3,\t-2", 3, -2, 1, " 3", " -2"},
  };
  for (const auto& c : kCases) {
    t.windows.ExpectInput(c.answer, "Offset added to the next picked point");
    ClickPanel();
    EXPECT_EQ(p.shell.PickOffsetX, c.dx) << c.answer;
    EXPECT_EQ(p.shell.PickOffsetY, c.dy) << c.answer;
    EXPECT_EQ(p.shell.PickOffsetActive, c.armed) << c.answer;
    EXPECT_EQ(Panels(), (std::pair<std::string, std::string>{c.panel1, c.panel2})) << c.answer;
  }
  EXPECT_EQ(t.windows.log.back().defaultText, "0,0");
}

TEST_F(MessageToolbarTest, TheOffsetIsTypedInEighthsWhenTheyAreShown) {
  p.settings.InchEighthsOption = 1;
  View(kViewPickOffset);
  t.windows.ExpectInput("1.4 0");
  ClickPanel();
  EXPECT_EQ(p.shell.PickOffsetX, 1.5f);
  EXPECT_EQ(p.shell.PickOffsetY, 0);
  EXPECT_EQ(p.shell.PickOffsetActive, 1);
  EXPECT_EQ(Panels(), (std::pair<std::string, std::string>{" 1.4", " 0"}));
  // With the eighths off again, an unreadable answer shows the offset in
  // force as decimals.
  t.windows.ExpectInput("0 2.4");
  ClickPanel();
  ASSERT_EQ(p.shell.PickOffsetY, 2.5f);
  p.settings.InchEighthsOption = 0;
  t.windows.ExpectInput("7");
  ClickPanel();
  EXPECT_EQ(Panels(), (std::pair<std::string, std::string>{" 0", " 2.5"}));
}

TEST_F(MessageToolbarTest, TheGridSpacingIsAskedWithMessage0) {
  View(kViewGridSpacing);
  EXPECT_EQ(Panels(), (std::pair<std::string, std::string>{" 10", " 10"}));
  for (const char* answer : {"5 5", "x,3", "2"}) {
    t.windows.ExpectInput(answer, "Grid spacing");
    ClickPanel();
    EXPECT_EQ(p.viewScale.GridStepX, 5) << answer;
    EXPECT_EQ(p.viewScale.GridStepY, 5) << answer;
    EXPECT_EQ(Panels(), (std::pair<std::string, std::string>{" 5", " 5"})) << answer;
  }
  EXPECT_EQ(t.windows.log.back().defaultText, "10,10");
  // Other views take no panel click.
  View(kViewPickDetails);
  ClickPanel();
}

TEST_F(MessageToolbarTest, TheRightButtonOpensTheScreenLayoutDialog) {
  ui::Register(t.ui, "ScrnFrm", [](ui::Form& f) { f.borderStyle = ui::BorderStyle::FixedToolWindow; });
  ui::test::ClickAt(t.ui, Main().Get("MessToolbar"), ui::kRightButton, 0, 5, 5);
  ui::Form* scrn = ui::FindForm(t.ui, "ScrnFrm");
  ASSERT_NE(scrn, nullptr);
  EXPECT_TRUE(scrn->visible);
}

}  // namespace
}  // namespace shelltest
