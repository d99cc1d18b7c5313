// The Swift Key dialog: the texts it starts with, composing one from its
// lists, the switch, and SwiftKey.Stp written and read back.
#include <gtest/gtest.h>

#include <string>

#include "cad/shell/para_toolbar.h"
#include "cad/shell/swift_dialog.h"
#include "cad/shell/swift_keys.h"
#include "cad/shell/tests/shell_fixture.h"

namespace shelltest {
namespace {

using namespace tamsu::shell;

struct SwiftDialogTest : ShellFixture {
  void SetUp() override {
    ShellFixture::SetUp();
    RegisterMainWindow(p);
    ui::Form& f = Main();
    f.width = 1008 * 15, f.height = 796 * 15;
    LayoutMainWindow(p);
    ui::Show(t.ui, f);
    ui::DeliverPending(t.ui);
  }
  ui::Form& Open() {
    ClickParaToolbarButton(p, 45);
    return *ui::FindForm(t.ui, "SwiftFrm");
  }
  std::string& Box(ui::Form& d, int16_t i) { return d.Get("SwiftKeyTxt", i).text; }
};

TEST_F(SwiftDialogTest, WithoutAFileTheDesignTextsAreBound) {
  ui::Form& d = Open();
  EXPECT_TRUE(d.visible);
  EXPECT_EQ(Box(d, 4), "Alt+Z");
  EXPECT_EQ(p.shell.SwiftKeyTable[4], (SwiftKey{4, 90}));
  EXPECT_EQ(d.Get("KeyNameCbl").items.size(), 28u);
  EXPECT_EQ(d.Get("CharacterCbl").items.size(), 47u);
  EXPECT_EQ(d.Get("CharacterCbl").items[26], "`");
  EXPECT_EQ(d.Get("CharacterCbl").items[46], "/");
}

// Sized any other way, the window takes back its own size, 6000 twips wide
// and 4080 inside its frame, and every control lies inside it.
TEST_F(SwiftDialogTest, TheWindowKeepsItsSizeAndHoldsEveryControl) {
  ui::Form& d = Open();
  for (const auto& [w, h] : {std::pair{9000.0f, 9000.0f}, {3000.0f, 2000.0f}}) {
    ui::Move(t.ui, d, d.left, d.top, w, h);
    ui::DeliverPending(t.ui);
    EXPECT_EQ(d.width, 6000) << w;
    EXPECT_EQ(ui::ClientHeight(t.ui, d), 4080) << h;
  }
  for (auto& c : d.controls) {
    if (c->container) continue;
    EXPECT_LE(c->top + c->height, ui::ClientHeight(t.ui, d)) << c->name << " " << c->index;
    EXPECT_LE(c->left + c->width, ui::ClientWidth(t.ui, d)) << c->name << " " << c->index;
  }
}

TEST_F(SwiftDialogTest, TheListsComposeTheBoxLastClicked) {
  ui::Form& d = Open();
  ui::UserClick(t.ui, d.Get("SwiftKeyTxt", 2));
  ui::UserSelect(t.ui, d.Get("KeyNameCbl"), 0);     // "Alt"
  ui::UserSelect(t.ui, d.Get("CharacterCbl"), 25);  // "Z"
  EXPECT_EQ(Box(d, 2), "AltZ");
  ParseSwiftKeys(p);
  EXPECT_EQ(p.shell.SwiftKeyTable[2], p.shell.SwiftKeyTable[4]) << "works like Alt+Z";
}

TEST_F(SwiftDialogTest, SavedTextsReadBackAndTheSwitchRereadsThem) {
  ui::Form& d = Open();
  Box(d, 0) = "F2";
  Box(d, 1) = "";
  Box(d, 30) = "Ctrl+\"";  // a quote would end its field
  ui::UserClick(t.ui, d.Get("SaveSwift"));
  const std::string saved = Get("DazEdev/Setup/SwiftKey.Stp");
  EXPECT_EQ(saved.substr(0, 10), "\"F2\"\r\n\"\"\r\n");
  EXPECT_NE(saved.find("\"Ctrl+'\"\r\n"), std::string::npos);
  EXPECT_EQ(p.shell.SwiftKeyTable[0], (SwiftKey{0, 113}));
  for (int16_t i = 0; i <= 30; ++i) Box(d, i) = "x";
  ui::Control& open = d.Get("OpenSwiftChk");
  ui::UserClick(t.ui, open);
  EXPECT_EQ(p.shell.SwiftKeysOpen, 1);
  EXPECT_EQ(Box(d, 0), "F2");
  EXPECT_EQ(Box(d, 1), "");
  EXPECT_EQ(Box(d, 30), "Ctrl+'");
  EXPECT_EQ(Box(d, 4), "Alt+Z");
}

TEST_F(SwiftDialogTest, AShortFileKeepsTheBoxesItDoesNotReach) {
  Put("DazEdev/Setup/SwiftKey.Stp", "\"F5\"\r\n\"F6\"\r\n");
  ui::Form& d = Open();
  EXPECT_EQ(Box(d, 0), "F5");
  EXPECT_EQ(Box(d, 1), "F6");
  EXPECT_EQ(Box(d, 3), "Z");
  EXPECT_EQ(p.shell.SwiftKeyTable[1], (SwiftKey{0, 117}));
}

TEST_F(SwiftDialogTest, ActivatingTheDialogEndsTheShortcutMode) {
  ui::Form& d = Open();
  p.shell.SwiftKeyMode = -1;
  ui::UserActivate(t.ui, Main());
  ui::UserActivate(t.ui, d);
  ui::DeliverPending(t.ui);
  EXPECT_EQ(p.shell.SwiftKeyMode, 0);
  EXPECT_EQ(p.shell.AutoFocus, 1);
  ui::Unload(t.ui, d);
  EXPECT_EQ(p.popups.Count, 0);
}

}  // namespace
}  // namespace shelltest
