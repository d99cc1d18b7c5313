// The pop-up window stack: recording order, forgetting, and the hide-all and
// show-all passes around modal boxes.
#include "cad/words/popups.h"

#include "cad/shell/tests/shell_fixture.h"

namespace shelltest {
namespace {

using tamsu::words::ShowPopupWindow;

struct PopupsTest : ShellFixture {
  std::vector<std::string> order;  // "+Name" shown, "-Name" hidden
  void SetUp() override {
    ShellFixture::SetUp();
    for (int16_t n = 1; n <= 21; ++n) {
      const std::string name(tamsu::words::PopupWindowForm(n));
      if (name.empty()) continue;
      ui::Register(t.ui, name, [this, name](ui::Form& f) {
        f.on.Activate = [this, name](ui::Form&) { order.push_back("+" + name); };
        f.Add(ui::Kind::TextBox, "Line");
        for (int16_t k = 0; k < 3; ++k) f.Add(ui::Kind::TextBox, "Cell", nullptr, k);
      });
    }
  }
  std::vector<int16_t> Slots() const {
    const auto& s = p.popups;
    return {s.Slots.begin() + 1, s.Slots.begin() + 1 + s.Count};
  }
};

TEST_F(PopupsTest, RecordingKeepsTheFirstPlaceAndForgettingClosesTheGap) {
  for (int16_t n : {11, 3, 6, 3}) ShowPopupWindow(p, n);
  EXPECT_EQ(Slots(), (std::vector<int16_t>{11, 3, 6}));
  ShowPopupWindow(p, -3);
  EXPECT_EQ(Slots(), (std::vector<int16_t>{11, 6}));
  EXPECT_EQ(p.popups.Slots[3], 0);
  for (int16_t n : {-3, 22, -22, -998, 1000}) ShowPopupWindow(p, n);  // not recorded, or no command
  EXPECT_EQ(Slots(), (std::vector<int16_t>{11, 6}));
}

TEST_F(PopupsTest, HideAllNewestFirstShowAllOldestFirst) {
  for (int16_t n : {11, 3, 6}) ShowPopupWindow(p, n);
  ShowPopupWindow(p, 0);
  ui::DeliverPending(t.ui);
  EXPECT_EQ(order, (std::vector<std::string>{"+SetFrm", "+Calculator", "+Hp"}));
  ShowPopupWindow(p, -999);
  for (const char* name : {"SetFrm", "Calculator", "Hp"}) EXPECT_FALSE(ui::FindForm(t.ui, name)->visible) << name;
  EXPECT_EQ(Slots(), (std::vector<int16_t>{11, 3, 6}));  // hiding forgets nothing
  ShowPopupWindow(p, 0);
  for (const char* name : {"SetFrm", "Calculator", "Hp"}) EXPECT_TRUE(ui::FindForm(t.ui, name)->visible) << name;
}

// Around a box the keys go back to the control that had them, in a pop-up
// hidden and shown again or in a window the passes leave alone; one
// unloaded meanwhile gets nothing.
TEST_F(PopupsTest, AroundABoxTheKeysGoBackToTheControlThatHadThem) {
  for (int16_t n : {11, 3}) ShowPopupWindow(p, n);
  ShowPopupWindow(p, 0);
  ui::Register(t.ui, "Main", [](ui::Form& f) { f.Add(ui::Kind::TextBox, "Kbd"); });
  ui::Form& main = ui::Load(t.ui, "Main");
  ui::Show(t.ui, main);
  for (ui::Control* held :
       {&ui::FindForm(t.ui, "SetFrm")->Get("Line"), &ui::FindForm(t.ui, "Calculator")->Get("Cell", 2), &main.Get("Kbd")}) {
    ui::SetFocus(t.ui, *held);
    ui::DeliverPending(t.ui);
    ShowPopupWindow(p, -999);
    ShowPopupWindow(p, 0);
    ui::DeliverPending(t.ui);
    EXPECT_EQ(t.ui.focus, held) << held->form->name << " " << held->name;
    EXPECT_TRUE(p.popups.HeldFocusForm.empty()) << "nothing held past the box";
  }
  ui::SetFocus(t.ui, ui::FindForm(t.ui, "Calculator")->Get("Line"));
  ui::DeliverPending(t.ui);
  ShowPopupWindow(p, -999);
  ui::Unload(t.ui, *ui::FindForm(t.ui, "Calculator"));
  ShowPopupWindow(p, -3);
  ShowPopupWindow(p, 0);
  ui::DeliverPending(t.ui);
  EXPECT_EQ(t.ui.focus, nullptr);
}

TEST_F(PopupsTest, AnUnloadedWindowIsForgottenAndStaysClosed) {
  for (int16_t n : {11, 3}) ShowPopupWindow(p, n);
  ShowPopupWindow(p, 0);
  ShowPopupWindow(p, -999);
  ui::Unload(t.ui, *ui::FindForm(t.ui, "Calculator"));
  ShowPopupWindow(p, -3);  // what its unload handler does
  ShowPopupWindow(p, 0);
  EXPECT_EQ(ui::FindForm(t.ui, "Calculator"), nullptr);
  EXPECT_TRUE(ui::FindForm(t.ui, "SetFrm")->visible);
}

TEST_F(PopupsTest, EmptyStackAndWindowSixteenPassNothing) {
  ShowPopupWindow(p, 0);
  ShowPopupWindow(p, -999);
  ShowPopupWindow(p, 16);
  EXPECT_EQ(Slots(), (std::vector<int16_t>{16}));
  ShowPopupWindow(p, 0);
  ShowPopupWindow(p, -999);
  EXPECT_TRUE(t.ui.forms.empty());
}

}  // namespace
}  // namespace shelltest
