// The window model on the test backend: event order, control arrays, the
// kinds' own click rules, docking, scales, modal forms and the re-entry guard.
#include "platform/ui_model.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/vb_error.h"
#include "platform/ui_test_backend.h"
#include "testing/temp_drive.h"

namespace fs = std::filesystem;
using namespace platform::ui;
using platform::ui::test::TestUi;
using platform::ui::test::UnexpectedBox;

namespace {

struct UiTest : ::testing::Test {
  protamsu::testing::TempDrive drive{"ui_model"};
  TestUi t;
  Ui& ui = t.ui;
  std::vector<std::string> events;

  void TearDown() override {
    EXPECT_TRUE(t.windows.failures.empty()) << t.windows.failures.front();
    EXPECT_EQ(t.windows.Unanswered(), 0u);
  }

  // Hangs a logging handler on every event of a control.
  void Log(Control& c) {
    const std::string n = c.name + (c.index >= 0 ? "(" + std::to_string(c.index) + ")" : "");
    c.on.Click = [this, n](Control&) { events.push_back(n + ".Click"); };
    c.on.Change = [this, n](Control& x) { events.push_back(n + ".Change " + x.text); };
    c.on.GotFocus = [this, n](Control&) { events.push_back(n + ".GotFocus"); };
    c.on.LostFocus = [this, n](Control&) { events.push_back(n + ".LostFocus"); };
    c.on.MouseDown = [this, n](Control&, MouseEvent&) { events.push_back(n + ".MouseDown"); };
    c.on.MouseUp = [this, n](Control&, MouseEvent&) { events.push_back(n + ".MouseUp"); };
    c.on.KeyDown = [this, n](Control&, KeyEvent& e) { events.push_back(n + ".KeyDown " + std::to_string(e.keyCode)); };
    c.on.KeyUp = [this, n](Control&, KeyEvent& e) { events.push_back(n + ".KeyUp " + std::to_string(e.keyCode)); };
    c.on.KeyPress = [this, n](Control&, int16_t& a) { events.push_back(n + ".KeyPress " + std::to_string(a)); };
  }

  // A form with a text box, a button and a picture box, shown.
  Form& Simple() {
    Register(ui, "Frm", [this](Form& f) {
      Log(f.Add(Kind::TextBox, "Kbd"));
      Log(f.Add(Kind::CommandButton, "Ok"));
      Log(f.Add(Kind::PictureBox, "CadPict"));
    });
    Form& f = Load(ui, "Frm");
    Show(ui, f);
    DeliverPending(ui);
    return f;
  }
};

TEST_F(UiTest, FocusMouseAndKeysArriveInVbOrder) {
  Form& f = Simple();
  test::Click(ui, f.Get("Kbd"));
  test::Type(ui, f.Get("Kbd"), "a");
  test::Click(ui, f.Get("Ok"));
  EXPECT_EQ(events, (std::vector<std::string>{
                        "Kbd.GotFocus", "Kbd.MouseDown", "Kbd.MouseUp", "Kbd.Click",
                        "Kbd.KeyDown 65", "Kbd.KeyPress 97", "Kbd.Change a", "Kbd.KeyUp 65",
                        "Kbd.LostFocus", "Ok.GotFocus", "Ok.MouseDown", "Ok.MouseUp", "Ok.Click"}));
}

TEST_F(UiTest, FocusEventsWaitForTheLoop) {
  // SetFocus from code queues the focus events: they run when the handler
  // returns or at DoEvents, so a handler sees the flags only after DoEvents.
  Form& f = Simple();
  std::vector<std::string> seen;
  f.Get("Ok").on.Click = [&](Control&) {
    SetFocus(ui, f.Get("Kbd"));
    seen.push_back("after SetFocus: " + std::to_string(events.size()));
    DoEvents(ui);
    seen.push_back("after DoEvents: " + std::to_string(events.size()));
  };
  UserClick(ui, f.Get("Ok"));
  EXPECT_EQ(seen, (std::vector<std::string>{"after SetFocus: 0", "after DoEvents: 1"}));
  EXPECT_EQ(events, (std::vector<std::string>{"Kbd.GotFocus"}));
  EXPECT_EQ(ui.focus, &f.Get("Kbd"));
}

TEST_F(UiTest, KeyDownCanReplaceTheKey) {
  // A handler that replaces an arrow key by 16 keeps the caret where it is;
  // a KeyPress set to 0 keeps the character out of the text.
  Form& f = Simple();
  Control& kbd = f.Get("Kbd");
  test::Click(ui, kbd);
  test::Type(ui, kbd, "12,5");
  ASSERT_EQ(kbd.selStart, 4);
  test::PressKey(ui, kbd, vk::kLeft);
  EXPECT_EQ(kbd.selStart, 3);
  kbd.on.KeyDown = [](Control&, KeyEvent& e) { if (e.keyCode == vk::kLeft) e.keyCode = vk::kShift; };
  test::PressKey(ui, kbd, vk::kLeft);
  EXPECT_EQ(kbd.selStart, 3);
  kbd.on.KeyPress = [](Control&, int16_t& a) { if (a == 'x') a = 0; };
  test::Type(ui, kbd, "x");
  test::PressKey(ui, kbd, vk::kBack);
  EXPECT_EQ(kbd.text, "125");  // the caret stood after the comma
  EXPECT_EQ(kbd.selStart, 2);
}

// The program's key preview sees a key before whichever control holds the
// focus; a key it takes (code 0) reaches no control.
TEST_F(UiTest, TheKeyPreviewSeesEveryKeyFirstAndKeepsWhatItTakes) {
  Form& f = Simple();
  std::vector<int16_t> seen;
  ui.onKeyPreview = [](void* c, int16_t& key, int16_t) {
    static_cast<std::vector<int16_t>*>(c)->push_back(key);
    if (key == vk::kEscape) key = 0;
  };
  ui.onKeyPreviewContext = &seen;
  for (const char* name : {"Kbd", "Ok", "CadPict"}) {
    events.clear();
    Control& c = f.Get(name);
    EXPECT_EQ(UserKeyDown(ui, c, vk::kEscape, 0), 0) << name;
    EXPECT_EQ(UserKeyDown(ui, c, 'A', 0), 'A') << name;
    EXPECT_EQ(events, std::vector<std::string>{std::string(name) + ".KeyDown 65"}) << name;
  }
  EXPECT_EQ(seen, (std::vector<int16_t>{vk::kEscape, 'A', vk::kEscape, 'A', vk::kEscape, 'A'}));
}

TEST_F(UiTest, MenuClickReachesItsHandlerOnlyWhenUsable) {
  int clicks = 0;
  Register(ui, "Tamsu", [&](Form& f) {
    MenuItem& file = f.AddMenu("FileMnu", "&File");
    file.Add("FileName1", "C:\\a.Gph").Click = [&](MenuItem&) { ++clicks; };
    file.Add("ExitItem", "E&xit");
  });
  Register(ui, "Dlg", [](Form&) {});
  Form& main = Load(ui, "Tamsu");
  MenuItem& recent = main.Menu("FileName1");
  UserMenu(ui, recent);
  EXPECT_EQ(clicks, 0) << "a hidden form has no menus to click";
  Show(ui, main);
  UserMenu(ui, recent);
  recent.visible = false;
  UserMenu(ui, recent);
  recent.visible = true;
  recent.enabled = false;
  UserMenu(ui, recent);
  recent.enabled = true;
  t.windows.ExpectModal("Dlg", [&](Form& dlg) {
    UserMenu(ui, recent);  // behind a modal form
    Hide(ui, dlg);
  });
  Show(ui, Load(ui, "Dlg"), true);
  EXPECT_EQ(clicks, 1);
  EXPECT_THROW(main.Menu("NoSuchMenu"), vb::Error);
}

TEST_F(UiTest, ControlArrayDeliversIndex) {
  std::vector<int> clicked;
  Register(ui, "PictureList", [&](Form& f) {
    for (int16_t i = 1; i <= 3; ++i)
      f.Add(Kind::PictureBox, "DspPict", nullptr, i).on.Click = [&](Control& c) { clicked.push_back(c.index); };
  });
  Form& f = Load(ui, "PictureList");
  Show(ui, f);
  test::Click(ui, f.Get("DspPict", 2));
  test::Click(ui, f.Get("DspPict", 3));
  // A loaded element copies the lowest one, handlers included, and starts hidden.
  Control& added = LoadElement(f, "DspPict", 7);
  test::Click(ui, added);
  added.visible = true;
  test::Click(ui, added);
  EXPECT_EQ(clicked, (std::vector<int>{2, 3, 7}));
  EXPECT_THROW(LoadElement(f, "DspPict", 7), vb::Error);
  EXPECT_THROW(f.Get("DspPict", 9), vb::Error);
  UnloadElement(ui, added);
  EXPECT_EQ(f.Find("DspPict", 7), nullptr);
}

TEST_F(UiTest, GridFillsAndReportsItsCurrentCell) {
  std::vector<std::string> seen;
  Register(ui, "SizeFrm", [&](Form& f) {
    Control& g = f.Add(Kind::Grid, "Grid1");
    g.on.Click = [&](Control& c) {
      seen.push_back(std::to_string(c.grid.row) + "," + std::to_string(c.grid.col) + " " +
                     c.grid.TextMatrix(c.grid.row, c.grid.col));
    };
  });
  Form& f = Load(ui, "SizeFrm");
  Show(ui, f);
  Grid& g = f.Get("Grid1").grid;
  g.redraw = false;
  g.Resize(4, 3);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) g.SetTextMatrix(r, c, std::to_string(r * 10 + c));
  g.redraw = true;
  test::ClickCell(ui, f.Get("Grid1"), 2, 1);
  test::ClickCell(ui, f.Get("Grid1"), 9, 1);  // outside: ignored
  EXPECT_EQ(seen, (std::vector<std::string>{"2,1 21"}));
  g.Resize(2, 2);  // keeps what fits, the current cell stays inside
  EXPECT_EQ(g.TextMatrix(1, 1), "11");
  EXPECT_EQ(g.row, 1);
  EXPECT_THROW(g.TextMatrix(2, 0), vb::Error);
}

TEST(Grid, AGridMadeOnItsOwnHoldsItsCells) {
  Grid g;  // as a table filled before any form shows it
  g.SetTextMatrix(1, 1, "x");
  g.Resize(3, 2);
  EXPECT_EQ(g.TextMatrix(1, 1), "x");
  EXPECT_EQ(g.cells.size(), 6u);
}

// A form that leaves the keys (a palette): a click that left the keys
// with one of its boxes, options or buttons ends as a click on the form,
// which sends them back; a text box keeps them, and so do the controls of
// other forms, and a control the click did not give the keys to.
TEST_F(UiTest, AClickOnABoxOfAFormThatLeavesTheKeysGivesThemBack) {
  int back = 0;
  Register(ui, "Palette", [&](Form& f) {
    f.leavesKeys = true;
    f.on.Click = [&](Form&) { ++back; };
    for (auto [kind, name] : {std::pair{Kind::CheckBox, "Chk"}, std::pair{Kind::OptionButton, "Opt"},
                              std::pair{Kind::CommandButton, "Btn"}, std::pair{Kind::PictureBox, "Pic"},
                              std::pair{Kind::TextBox, "Txt"}})
      f.Add(kind, name).on.Click = [](Control&) {};
  });
  Register(ui, "Dialog", [&](Form& f) {
    f.on.Click = [&](Form&) { ++back; };
    f.Add(Kind::CheckBox, "Chk");
  });
  Register(ui, "Buttons", [&](Form& f) {  // leaves the keys, says nothing of where
    f.leavesKeys = true;
    f.Add(Kind::CommandButton, "Btn");
  });
  Form& palette = Load(ui, "Palette");
  Form& dialog = Load(ui, "Dialog");
  Form& buttons = Load(ui, "Buttons");
  Show(ui, palette);
  Show(ui, dialog);
  Show(ui, buttons);
  const struct { Form* form; const char* control; bool focused; int back; } kCases[] = {
      {&palette, "Chk", true, 1}, {&palette, "Opt", true, 1}, {&palette, "Opt", true, 1},  // chosen again
      {&palette, "Btn", true, 1}, {&palette, "Pic", true, 1}, {&palette, "Txt", true, 0},
      {&palette, "Chk", false, 0}, {&dialog, "Chk", true, 0}, {&buttons, "Btn", true, 0},
  };
  for (const auto& c : kCases) {
    Control& control = c.form->Get(c.control);
    if (c.focused) UserFocus(ui, control);
    else UserFocus(ui, palette.Get("Txt"));
    back = 0;
    UserClick(ui, control);
    EXPECT_EQ(back, c.back) << c.form->name << "." << c.control << (c.focused ? "" : ", the keys elsewhere");
  }
  EXPECT_EQ(ui.focus, &buttons.Get("Btn")) << "the keys stay where nothing sends them";
}

TEST_F(UiTest, ClickRulesOfTheKinds) {
  Register(ui, "SetFrm", [&](Form& f) {
    Control& page = f.Add(Kind::Frame, "Page");
    Log(f.Add(Kind::OptionButton, "Opt", nullptr, 0));
    Log(f.Add(Kind::OptionButton, "Opt", nullptr, 1));
    Log(f.Add(Kind::OptionButton, "Other", &page));  // another container: its own group
    Log(f.Add(Kind::CheckBox, "Chk"));
  });
  Form& f = Load(ui, "SetFrm");
  Show(ui, f);
  Control &a = f.Get("Opt", 0), &b = f.Get("Opt", 1), &other = f.Get("Other"), &chk = f.Get("Chk");
  UserClick(ui, other);
  UserClick(ui, a);
  UserClick(ui, b);
  UserClick(ui, b);  // already set: no Click
  EXPECT_EQ(a.value, 0);
  EXPECT_EQ(b.value, 1);
  EXPECT_EQ(other.value, 1);
  SetValue(ui, a, 1);  // a click raised from code
  EXPECT_EQ(b.value, 0);
  UserClick(ui, chk);
  SetValue(ui, chk, 1);  // no change, no Click
  EXPECT_EQ(chk.value, 1);
  chk.enabled = false;
  UserClick(ui, chk);
  EXPECT_EQ(events, (std::vector<std::string>{"Other.Click", "Opt(0).Click", "Opt(1).Click", "Opt(0).Click",
                                              "Chk.Click"}));
  EXPECT_THROW(SetValue(ui, chk, 3), vb::Error);
}

TEST_F(UiTest, ToolbarButtonKinds) {
  std::vector<int> clicks;
  Control* bar = nullptr;
  Register(ui, "Tamsu", [&](Form& f) {
    bar = &f.Add(Kind::Toolbar, "ParaToolbar");
    using S = ToolButton;
    for (S::Style s : {S::Plain, S::Separator, S::Group, S::Group, S::Group, S::Separator, S::Check})
      bar->buttons.push_back({.style = s});
    bar->buttons[2].value = 1;
    bar->on.ButtonClick = [&](Control&, int16_t i) { clicks.push_back(i); };
  });
  Show(ui, Load(ui, "Tamsu"));
  for (int16_t i : {2, 4, 7, 7, 1}) test::ClickButton(ui, *bar, i);
  bar->buttons[0].enabled = false;
  test::ClickButton(ui, *bar, 1);
  EXPECT_EQ(clicks, (std::vector<int>{4, 7, 7, 1}));  // separators and disabled buttons give nothing
  std::vector<int16_t> values;
  for (auto& b : bar->buttons) values.push_back(b.value);
  EXPECT_EQ(values, (std::vector<int16_t>{0, 0, 0, 1, 0, 0, 0}));
  float left, width;
  ButtonSpan(*bar, 3, left, width);
  EXPECT_EQ(left, 345 + 120);
  EXPECT_EQ(width, 345);
}

// A control array's index error is 35600, past the 16-bit range: it must
// arrive whole, not wrapped to a negative number.
TEST(ControlArray, AnIndexOutsideAToolbarOrStatusBarRaises35600) {
  Control bar{};
  bar.buttons.resize(2);
  bar.panels.resize(1);
  const std::function<void()> kCases[] = {
      [&] { bar.Button(0); }, [&] { bar.Button(3); }, [&] { bar.Panel(0); }, [&] { bar.Panel(2); }};
  for (const auto& f : kCases) {
    try {
      f();
      ADD_FAILURE() << "no error raised";
    } catch (const vb::Error& e) {
      EXPECT_EQ(e.number, 35600);
      EXPECT_EQ(e.description, "Index out of bounds");
    }
  }
  EXPECT_NO_THROW(bar.Button(2));
}

TEST_F(UiTest, DockedBarsAndClientArea) {
  // Four bars docked at the top in turn stack downward; one moved to the
  // bottom later lies at the bottom edge; the client area excludes the frame
  // and the menu bar.
  Form* main = nullptr;
  Register(ui, "Tamsu", [&](Form& f) {
    main = &f;
    f.AddMenu("FileMnu", "&File");
    const float heights[] = {28, 24, 24, 24};
    const char* names[] = {"CmmdToolbar", "ParaToolbar", "MessToolbar", "KbdToolbar"};
    for (int i = 0; i < 4; ++i) {
      Control& bar = f.Add(Kind::Toolbar, names[i]);
      bar.height = heights[i] * kTwipsPerPixel;
      SetAlign(f, bar, Align::Top);
    }
  });
  Form& f = Load(ui, "Tamsu");
  Move(ui, f, 0, 0, (1000 + 8) * 15, (700 + 22 + 8 + 20) * 15);
  EXPECT_EQ(ClientWidth(ui, f), 1000 * 15);
  EXPECT_EQ(ClientHeight(ui, f), 700 * 15);
  const struct { const char* name; float top, width; } kTop[] = {
      {"CmmdToolbar", 0, 15000}, {"ParaToolbar", 420, 15000}, {"MessToolbar", 780, 15000}, {"KbdToolbar", 1140, 15000}};
  for (auto k : kTop) {
    EXPECT_EQ(f.Get(k.name).top, k.top) << k.name;
    EXPECT_EQ(f.Get(k.name).width, k.width) << k.name;
  }
  SetAlign(f, f.Get("KbdToolbar"), Align::Bottom);
  LayoutDocked(ui, f);
  EXPECT_EQ(f.Get("KbdToolbar").top, (700 - 24) * 15);
  f.Get("CmmdToolbar").visible = false;  // a hidden bar takes no room
  LayoutDocked(ui, f);
  EXPECT_EQ(f.Get("ParaToolbar").top, 0);
}

TEST_F(UiTest, HostedFormsPlaceThemselvesFromScreenPositions) {
  Register(ui, "Tamsu", [](Form& f) {
    f.AddMenu("FileMnu", "&File");
    Control& bar = f.Add(Kind::PictureBox, "CmmdArea");
    bar.left = 0;
    bar.top = 1500;
    f.Add(Kind::Label, "DspCmmdLabel", &bar).left = 510;
  });
  Register(ui, "DartFrm", [](Form&) {});
  Form& main = Load(ui, "Tamsu");
  Move(ui, main, 3000, 1500, 9000, 6000);
  float x, y;
  ScreenOrigin(ui, main.Get("CmmdArea"), x, y);
  EXPECT_EQ(x, 3000 + 4 * 15);               // one border
  EXPECT_EQ(y, 1500 + (4 + 22 + 20) * 15 + 1500);  // border, caption, menu bar, the area's top
  Form& dart = Load(ui, "DartFrm");
  dart.host = &main.Get("CmmdArea");
  dart.left = 15;
  dart.top = 375;
  float lx, ly;
  ScreenOrigin(ui, main.Get("DspCmmdLabel"), lx, ly);
  EXPECT_EQ(lx, x + 510);
  Control& inDart = dart.Add(Kind::Label, "Hint");
  ScreenOrigin(ui, inDart, lx, ly);
  EXPECT_EQ(lx, x + 15);
  EXPECT_EQ(ly, y + 375);
}

TEST_F(UiTest, UnplacedControlsStackInOrder) {
  Register(ui, "SegFrm", [](Form& f) {
    Control& page = f.Add(Kind::Frame, "Page");
    page.left = 1800;                                  // placed by its design: kept
    f.Add(Kind::CommandButton, "SegCmd", nullptr, 0);  // 1215 x 375
    f.Add(Kind::Label, "Hint", &page);                 // another container
    f.Add(Kind::CheckBox, "Chk");                      // 1215 x 375
    f.Add(Kind::Timer, "Tick");
  });
  Form& f = Load(ui, "SegFrm");
  EXPECT_EQ(StackUnplaced(f, nullptr), 90 + 375 + 45 + 375);
  EXPECT_EQ(f.Get("SegCmd", 0).top, 90);
  EXPECT_EQ(f.Get("Chk").top, 90 + 375 + 45);
  EXPECT_EQ(f.Get("Chk").left, 90);
  EXPECT_EQ(f.Get("Page").top, 0);
  EXPECT_EQ(f.Get("Hint").top, 0);
  EXPECT_EQ(StackUnplaced(f, &f.Get("Page"), 240), 240 + 255);
}

TEST_F(UiTest, MouseCoordinatesInTheUserScale) {
  Form& f = Simple();
  Control& pict = f.Get("CadPict");
  pict.borderStyle = 0;
  Move(ui, pict, 0, 0, 200 * 15, 100 * 15);
  SetScale(ui, pict, -10, 50, 30, 30);  // left edge x -10, top edge y 50, y upward
  std::vector<std::pair<float, float>> at;
  pict.on.MouseMove = [&](Control&, MouseEvent& e) { at.push_back({e.x, e.y}); };
  const struct { float px, py, x, y; } kCases[] = {{0, 0, -10, 50}, {200, 100, 30, 30}, {100, 25, 10, 45}};
  for (auto k : kCases) UserMouse(ui, pict, MouseAction::Move, 0, 0, k.px, k.py);
  ASSERT_EQ(at.size(), 3u);
  for (size_t i = 0; i < at.size(); ++i) {
    EXPECT_FLOAT_EQ(at[i].first, kCases[i].x) << i;
    EXPECT_FLOAT_EQ(at[i].second, kCases[i].y) << i;
  }
  pict.scale.mode = Scale::Pixels;
  UserMouse(ui, pict, MouseAction::Move, 0, 0, 7, 8);
  EXPECT_EQ(at.back(), std::make_pair(7.0f, 8.0f));
}

TEST_F(UiTest, FormLifecycle) {
  int loads = 0;
  int16_t refuse = 1;
  Register(ui, "UndoFrm", [&](Form& f) {
    f.Add(Kind::TextBox, "Formula");
    f.on.Load = [&](Form&) { events.push_back("Load"); ++loads; };
    f.on.Resize = [&](Form&) { events.push_back("Resize"); };
    f.on.Activate = [&](Form&) { events.push_back("Activate"); };
    f.on.Unload = [&](Form&, int16_t& cancel) { events.push_back("Unload"); cancel = refuse; };
  });
  Form& f = Load(ui, "UndoFrm");
  f.Get("Formula").text = "kept";
  Show(ui, f);
  EXPECT_FALSE(UserClose(ui, f)) << "its handler cancels";
  refuse = 0;
  EXPECT_TRUE(Unload(ui, f));
  EXPECT_EQ(FindForm(ui, "UndoFrm"), nullptr);
  Form& again = Load(ui, "UndoFrm");  // a fresh instance
  EXPECT_EQ(again.Get("Formula").text, "");
  EXPECT_EQ(loads, 2);
  EXPECT_EQ(events, (std::vector<std::string>{"Load", "Resize", "Activate", "Unload", "Unload", "Load"}));
  EXPECT_THROW(Load(ui, "NoSuchForm"), std::invalid_argument);
}

TEST_F(UiTest, FirstShowingPlacesFormsWithoutPosition) {
  // Screen 1280 x 1024 pixels; the main window at (1500, 1200), 9000 x 6000 twips.
  Register(ui, "Tamsu", [](Form& f) { f.width = 9000; f.height = 6000; });
  Register(ui, "Dlg", [](Form& f) { f.width = 3000; f.height = 2000; });
  Form& main = Load(ui, "Tamsu");
  Show(ui, main);  // the main window itself: on the screen
  EXPECT_EQ(main.left, (1280 * 15 - 9000) / 2);
  EXPECT_EQ(main.top, (1024 * 15 - 6000) / 2);
  Move(ui, main, 1500, 1200, 9000, 6000);
  const struct { StartUp kind; float left, top; float wantLeft, wantTop; } kCases[] = {
      {StartUp::Automatic, 0, 0, 4500, 3195},    // never moved: over the main window, in whole pixels
      {StartUp::Automatic, 600, 0, 600, 0},      // placed by the program: kept
      {StartUp::CenterOwner, 600, 300, 4500, 3195},
      {StartUp::CenterScreen, 600, 300, 8100, 6675},
      {StartUp::Manual, 0, 0, 0, 0},
  };
  for (auto k : kCases) {
    Form& d = Load(ui, "Dlg");
    d.startUp = k.kind;
    d.left = k.left;
    d.top = k.top;
    Show(ui, d);
    EXPECT_EQ(d.left, k.wantLeft) << static_cast<int>(k.kind);
    EXPECT_EQ(d.top, k.wantTop) << static_cast<int>(k.kind);
    Hide(ui, d);
    Show(ui, d);  // only the first showing places it
    EXPECT_EQ(d.left, k.wantLeft);
    Unload(ui, d);
  }
}

TEST_F(UiTest, UnloadFromItsOwnButtonIsSafe) {
  // The button's handler unloads its form; the form lives on until the
  // handler has returned, then FindForm no longer sees it.
  Register(ui, "Calculator", [&](Form& f) {
    f.Add(Kind::CommandButton, "Close").on.Click = [&](Control& c) {
      Unload(ui, *c.form);
      c.caption = "still here";  // the control outlives the handler
    };
  });
  Form& f = Load(ui, "Calculator");
  Show(ui, f);
  test::Click(ui, f.Get("Close"));
  EXPECT_EQ(FindForm(ui, "Calculator"), nullptr);
  EXPECT_EQ(ui.focus, nullptr);
}

TEST_F(UiTest, ModalFormsFollowTheScript) {
  Register(ui, "ScrnFrm", [&](Form& f) {
    f.Add(Kind::CommandButton, "Ok").on.Click = [&](Control& c) { Hide(ui, *c.form); };
  });
  Form& f = Load(ui, "ScrnFrm");
  t.windows.ExpectModal("ScrnFrm", [&](Form& dlg) { test::Click(ui, dlg.Get("Ok")); });
  Show(ui, f, true);
  EXPECT_FALSE(f.visible);
  EXPECT_TRUE(ui.modal.empty());
  // A modal form the script leaves open fails, and does not hang.
  t.windows.ExpectModal("ScrnFrm", [](Form&) {});
  EXPECT_THROW(Show(ui, f, true), UnexpectedBox);
  EXPECT_FALSE(f.visible);
  EXPECT_TRUE(ui.modal.empty()) << "the other forms take input again";
  t.windows.failures.clear();
}

TEST_F(UiTest, HandlerIsNotReenteredThroughDoEvents) {
  // While the grade button's handler runs DoEvents, a second click on it is
  // dropped, and the stop button's handler runs.
  int gradeRuns = 0;
  bool stop = false;
  Register(ui, "GradeFrm", [&](Form& f) {
    f.Add(Kind::CommandButton, "Grade").on.Click = [&](Control&) {
      ++gradeRuns;
      for (int size = 0; size < 3 && !stop; ++size) DoEvents(ui);
    };
    f.Add(Kind::CommandButton, "Stop").on.Click = [&](Control&) { stop = true; };
  });
  Form& f = Load(ui, "GradeFrm");
  Show(ui, f);
  t.windows.DuringDoEvents([&] { test::Click(ui, f.Get("Grade")); });
  t.windows.DuringDoEvents([&] { test::Click(ui, f.Get("Stop")); });
  test::Click(ui, f.Get("Grade"));
  EXPECT_EQ(gradeRuns, 1);
  EXPECT_TRUE(stop);
  test::Click(ui, f.Get("Grade"));  // after it has returned, it runs again
  EXPECT_EQ(gradeRuns, 2);
}

TEST_F(UiTest, ListsKeepTheirIndexValid) {
  Form& f = Simple();
  Control& list = f.Add(Kind::ComboBox, "ReDrawCode");
  Log(list);
  for (const char* s : {"S", "M", "L"}) AddItem(list, s);
  test::ChooseItem(ui, list, 1);
  EXPECT_EQ(list.text, "M");
  AddItem(list, "XS", 0);
  EXPECT_EQ(list.listIndex, 2);
  RemoveItem(list, 2);
  EXPECT_EQ(list.listIndex, -1);
  EXPECT_THROW(SetListIndex(ui, list, 3), vb::Error);
  EXPECT_THROW(RemoveItem(list, 5), vb::Error);
  EXPECT_EQ(events.back(), "ReDrawCode.Click");
}

TEST_F(UiTest, SetFocusRefusesHiddenControls) {
  Form& f = Simple();
  f.Get("Kbd").visible = false;
  EXPECT_THROW(SetFocus(ui, f.Get("Kbd")), vb::Error);
  Hide(ui, f);
  EXPECT_THROW(SetFocus(ui, f.Get("Ok")), vb::Error);
}

}  // namespace

namespace {

// An error a handler of the user's input lets escape is told of and the loop
// goes on: by the program's handler when it has set one, else by a box.
TEST_F(UiTest, AnErrorEscapingAHandlerIsToldOfAndTheLoopGoesOn) {
  Form& f = Simple();
  Control& ok = f.Get("Ok");
  Control& kbd = f.Get("Kbd");
  ok.on.Click = [](Control&) { vb::Raise(vb::kErrDiskFull); };
  kbd.on.KeyDown = [](Control&, KeyEvent&) { throw std::runtime_error("bad key"); };
  t.windows.ExpectMessage(kAnswerOk, "Disk full");
  test::Click(ui, ok);
  EXPECT_EQ(t.windows.log.back().style, kCritical);
  EXPECT_EQ(ui.depth, 0);
  EXPECT_TRUE(ui.running.empty());

  struct Told {
    std::vector<std::string> descriptions;
  } told;
  ui.onUncaught = [](void* c, std::string_view d) { static_cast<Told*>(c)->descriptions.emplace_back(d); };
  ui.onUncaughtContext = &told;
  test::Click(ui, ok);  // the same handler runs again: nothing was left on the stack
  SetFocus(ui, kbd);
  EXPECT_EQ(UserKeyDown(ui, kbd, 'A', 0), 0);
  EXPECT_EQ(told.descriptions, (std::vector<std::string>{"Disk full", "bad key"}));

  // A program handler that fails itself still leaves the first error in a box.
  ui.onUncaught = [](void*, std::string_view) { vb::Raise(vb::kErrOverflow); };
  t.windows.ExpectMessage(kAnswerOk, "Disk full");
  test::Click(ui, ok);
  events.clear();
  UserClick(ui, f.Get("CadPict"));
  EXPECT_EQ(events, std::vector<std::string>{"CadPict.Click"});
}

}  // namespace
