// Every form Tamsu can show (each design the started program registered),
// on the real window system at its design size, in English and in Chinese:
// each shown control lies whole inside the client area, none lies partly
// over another, and every text fits its control as Qt's font metrics
// measure it. No control shows its code name for its words, and the English
// window shows no text but English (every English word is
// plain ASCII: a Chinese word there, or one read in the wrong code page,
// is not).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "cad/app/tests/real_window.h"
#include "cad/shell/tool_forms.h"
#include "platform/qt/form_check.h"

namespace {

using tamsu::app::testing::RealWindow;
namespace ui = platform::ui;

class TamsuFormsTest : public ::testing::TestWithParam<RealWindow::Language> {};

TEST_P(TamsuFormsTest, EveryFormHoldsItsControlsWholeAndEveryTextFits) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  ui::Ui& u = w.App().ui;
  EXPECT_EQ(u.codePage, GetParam() == RealWindow::Chinese ? 950 : 1252);
  const char* shots = getenv("PROTAMSU_UI_SHOTS");  // a folder: a picture of each form
  // The palettes and pop-ups open as the program opens them (a palette in
  // the command area); every other design is loaded and shown.
  std::map<std::string, int16_t, std::less<>> tools;
  for (const tamsu::shell::ToolFormEntry& e : tamsu::shell::ToolForms())
    if (tamsu::shell::ToolFormDesigned(w.P(), e.code)) tools.emplace(e.form, e.code);
  std::vector<std::string> names;
  for (const auto& [name, design] : u.designs) names.push_back(name);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    if (auto tool = tools.find(name); tool != tools.end()) tamsu::shell::ShowToolForm(w.P(), tool->second);
    ui::Form& f = ui::Load(u, name);
    if (!f.visible) ui::Show(u, f);
    w.Settle();
    for (const std::string& fault : platform::qt::FormFaults(w.App().qt, f)) ADD_FAILURE() << fault;
    for (const std::string& control : platform::qt::CodeNameCaptions(w.App().qt, f))
      ADD_FAILURE() << name << ": " << control << " shows its code name";
    if (GetParam() == RealWindow::English)
      for (const auto& [control, text] : platform::qt::ShownTexts(w.App().qt, f))
        if (std::any_of(text.begin(), text.end(), [](QChar ch) { return ch.unicode() > 0x7E; }))
          ADD_FAILURE() << name << ": " << control << " shows '" << text.toStdString() << "' in the English window";
    if (shots)
      w.App().qt.Grab(f).save(QString::fromStdString(std::string(shots) + "/tamsu_" +
                                                     std::to_string(static_cast<int>(GetParam())) + "_" + name + ".png"));
    if (&f != &w.Main()) ui::Unload(u, f);
    w.Settle();
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, TamsuFormsTest, ::testing::Values(RealWindow::English, RealWindow::Chinese),
                         [](const auto& info) { return info.param == RealWindow::English ? "English" : "Chinese"; });

}  // namespace
