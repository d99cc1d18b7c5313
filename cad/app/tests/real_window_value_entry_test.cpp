// The value-entry window of the easy-segment commands (Easy Enter on, as at
// start) and the calculator as a user meets them: the entry window opens
// with the keys in its first field, so a value is typed there at once, and
// gives them back to where they were when it closes; every key of both
// keypads stands whole inside its window.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cad/app/tests/real_window.h"
#include "cad/store/store_debug.h"

namespace {

using tamsu::app::testing::ClickToolbarButton;
using tamsu::app::testing::RealWindow;
namespace ui = platform::ui;

std::string LanguageName(RealWindow::Language l) { return l == RealWindow::English ? "English" : "Chinese"; }

class ValueEntryKeysTest : public ::testing::TestWithParam<RealWindow::Language> {};

// No click into the window first: what the user types after the last pick
// lands in the first field, Enter moves on to the next, and once the window
// is gone (the values sent, or closed by its title bar) the keys are where
// they were before it opened.
TEST_P(ValueEntryKeysTest, TheFirstFieldHasTheKeysAtOnceAndTheyGoBackWhenTheWindowCloses) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  ClickToolbarButton(w, "CmmdToolbar", 17);
  ASSERT_TRUE(w.Visible("EasyPcsFrm"));
  QWidget* kbd = w.Widget(w.Main(), "Kbd");
  const struct {
    const char* tool;
    std::vector<std::string> values;  // none: closed by its title bar
  } kCases[] = {
      {"PtPtDist", {"30"}},
      {"RectangleDist", {"40", "25"}},
      {"PtPtDist", {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.tool << " " << c.values.size());
    ASSERT_TRUE(w.ClickControl("EasyPcsFrm", c.tool));
    w.ClickDrawing({150, 300});
    QWidget* had = w.Focus();
    w.ClickDrawing({250, 250});
    ASSERT_TRUE(w.Visible("EnterFrm")) << w.MessageField();
    const auto field = [&](int16_t i) { return w.Widget(*w.Form("EnterFrm"), "EnterTxt", i); };
    EXPECT_EQ(w.Focus(), field(1)) << "the keys in the first field as it opens";
    const std::string before = tamsu::store::DumpStore(w.P());
    for (size_t k = 0; k < c.values.size(); ++k) {
      const auto i = static_cast<int16_t>(k + 1);
      ASSERT_EQ(w.Focus(), field(i)) << "field " << i;
      w.Type(c.values[k]);
      EXPECT_EQ(RealWindow::TextShown(field(i)), c.values[k]);
      EXPECT_EQ(RealWindow::TextShown(kbd), "") << "nothing typed on the command line";
      w.Key(Qt::Key_Return);
    }
    if (c.values.empty()) {
      w.Window("EnterFrm")->close();
      w.Settle();
    } else {
      EXPECT_NE(tamsu::store::DumpStore(w.P()), before) << "the segment is drawn";
      EXPECT_EQ(w.P().command.record.CurrentStep, 1);
    }
    EXPECT_FALSE(w.Visible("EnterFrm"));
    EXPECT_EQ(w.Focus(), had) << "the keys back where they were";
    w.Key(Qt::Key_Escape);
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, ValueEntryKeysTest, ::testing::Values(RealWindow::English, RealWindow::Chinese),
                         [](const ::testing::TestParamInfo<RealWindow::Language>& i) { return LanguageName(i.param); });

class KeypadTest : public ::testing::TestWithParam<RealWindow::Language> {};

// The calculator and the value-entry window, fixed in size, the
// calculator titled "Calculator" in both languages: each key's rectangle
// lies wholly inside its window's client area, as the screen and the model
// have it.
TEST_P(KeypadTest, EveryKeyStandsWholeInsideItsWindow) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  ClickToolbarButton(w, "KbdToolbar", 29);
  ClickToolbarButton(w, "CmmdToolbar", 17);
  ASSERT_TRUE(w.ClickControl("EasyPcsFrm", "PtPtDist"));
  w.ClickDrawing({150, 300});
  w.ClickDrawing({250, 250});
  for (const char* form : {"Calculator", "EnterFrm"}) {
    SCOPED_TRACE(form);
    ASSERT_TRUE(w.Visible(form)) << w.MessageField();
    ui::Form& f = *w.Form(form);
    QWidget* window = w.Window(form);
    EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "a keypad the user cannot resize";
    if (std::string_view(form) == "Calculator") EXPECT_EQ(window->windowTitle().toStdString(), "Calculator");
    int keys = 0;
    for (const auto& c : f.controls) {
      if (c->name != "Nm" && c->name != "Dr") continue;
      ++keys;
      const std::string key = c->name + std::to_string(c->index) + " " + c->toolTip;
      EXPECT_LE(c->left + c->width, ui::ClientWidth(w.App().ui, f)) << key;
      EXPECT_LE(c->top + c->height, ui::ClientHeight(w.App().ui, f)) << key;
      QWidget* k = w.Widget(f, c->name, c->index);
      ASSERT_NE(k, nullptr) << key;
      const QRect shown(k->mapTo(window, QPoint(0, 0)), k->size());
      EXPECT_TRUE(window->rect().contains(shown)) << key << " at " << shown.x() << "," << shown.y() << " "
                                                  << shown.width() << "x" << shown.height() << " in "
                                                  << window->width() << "x" << window->height();
    }
    EXPECT_GT(keys, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, KeypadTest, ::testing::Values(RealWindow::English, RealWindow::Chinese),
                         [](const ::testing::TestParamInfo<RealWindow::Language>& i) { return LanguageName(i.param); });

}  // namespace
