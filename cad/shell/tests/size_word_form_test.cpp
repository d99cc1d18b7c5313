// The word picker: hovering a code name shows its value in the current size,
// another word shows alone; the window is as high as its rows; a click types
// the word into the command line, and in mode 0 closes the picker.
#include <string>

#include "cad/shell/size_word_form.h"
#include "cad/words/popups.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using namespace tamsu;

struct SizeWordFormTest : ShellFixture {
  void SetUp() override {
    ShellFixture::SetUp();
    StartWithWords();
    auto& s = p.sizeTable;
    s.SizeCount = 2;
    s.CodeCount = 2;
    s.SizeNames = {"S", "M"};
    s.CodeNames = {"Chest", "Waist"};
    s.Value(1, 2) = 12.5f;
    s.CurrentSize = s.BaseSize = 2;
  }
  // The picker filled as its filler does: `count` words, ten a row.
  ui::Form& Picker(int16_t mode, int count) {
    p.shell.WordPickerKind = mode;
    ui::Form& f = ui::Load(t.ui, "SzWdFrm");
    ui::Grid& g = f.Get("Grid1").grid;
    g.Resize((count + 9) / 10, 10);
    for (int k = 0; k < count; ++k) g.SetTextMatrix(k / 10, k % 10, k == 0 ? "Chest" : "W" + std::to_string(k));
    ui::Show(t.ui, f);
    ui::DeliverPending(t.ui);
    return f;
  }
};

TEST_F(SizeWordFormTest, HoveringACodeNameShowsItsValueInTheCurrentSize) {
  p.settings.InchEighthsOption = 1;
  ui::Form& f = Picker(1, 2);
  shell::SizeWordMouseMove(p, 100, 100);
  EXPECT_EQ(f.caption, "Chest =  12.4");
  shell::SizeWordMouseMove(p, 700, 100);
  EXPECT_EQ(f.caption, "W1");
}

TEST_F(SizeWordFormTest, TheWindowIsAsHighAsItsRows) {
  ui::Form& f = Picker(1, 25);
  const float overhead = f.height - ui::ClientHeight(t.ui, f);
  EXPECT_EQ(f.height, overhead + 45 + 3 * 285);
  EXPECT_EQ(f.width, 7005);
}

TEST_F(SizeWordFormTest, AClickTypesTheWordAndMode0Closes) {
  ui::Control& kbd = Main().Get("Kbd");
  kbd.text = "2*";
  kbd.selStart = 2;
  Picker(1, 3);
  shell::SizeWordMouseDown(p, 100, 100);
  EXPECT_EQ(kbd.text, "2*Chest");
  EXPECT_NE(ui::FindForm(t.ui, "SzWdFrm"), nullptr);
  Picker(0, 3);
  shell::SizeWordMouseDown(p, 700, 100);
  EXPECT_EQ(kbd.text, "2*ChestW1");
  EXPECT_EQ(ui::FindForm(t.ui, "SzWdFrm"), nullptr);
  EXPECT_EQ(p.shell.WordPickerKind, 0);
}

}  // namespace
}  // namespace shelltest
