// Every form Vudo can show (each design the started program registered), on the real window system at its design size,
// in English and in Chinese: each shown control lies whole inside the
// client area, none lies partly over another, and every text fits its
// control as Qt's font metrics measure it.
#include <gtest/gtest.h>

#include "marker/app/tests/real_window.h"
#include "platform/qt/form_check.h"

namespace {

using marker::app::testing::VudoWindow;
namespace ui = platform::ui;

class VudoFormsTest : public ::testing::TestWithParam<VudoWindow::Language> {};

TEST_P(VudoFormsTest, EveryFormHoldsItsControlsWholeAndEveryTextFits) {
  VudoWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  EXPECT_EQ(w.Ui().codePage, GetParam() == VudoWindow::Chinese ? 950 : 1252);
  const char* shots = getenv("PROTAMSU_UI_SHOTS");  // a folder: a picture of each form
  std::vector<std::string> names;
  for (const auto& [name, design] : w.Ui().designs) names.push_back(name);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ui::Form& f = ui::Load(w.Ui(), name);
    if (!f.visible) ui::Show(w.Ui(), f);
    w.Settle();
    for (const std::string& fault : platform::qt::FormFaults(w.App().qt, f)) ADD_FAILURE() << fault;
    if (shots)
      w.App().qt.Grab(f).save(QString::fromStdString(std::string(shots) + "/vudo_" +
                                                     std::to_string(static_cast<int>(GetParam())) + "_" + name + ".png"));
    if (&f != &w.Main()) ui::Unload(w.Ui(), f);
    w.Settle();
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, VudoFormsTest, ::testing::Values(VudoWindow::English, VudoWindow::Chinese),
                         [](const auto& info) { return info.param == VudoWindow::English ? "English" : "Chinese"; });

}  // namespace
