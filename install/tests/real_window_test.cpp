// Install on the real window system, headless: the background and the
// selection window show as the user starts it, in English and Chinese, and
// the copy and conflict windows show as the setup shows them, each whole.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <cstdlib>
#include <string>

#include "install/install.h"
#include "platform/qt/form_check.h"
#include "platform/qt/qt_windows.h"
#include "platform/ui_model.h"

namespace {

namespace ui = platform::ui;

TEST(InstallRealWindow, ItsWindowsShowInBothLanguages) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  int argc = 1;
  char name[] = "install";
  char* argv[] = {name, nullptr};
  platform::qt::QtWindows qt(argc, argv);
  for (const char* lang : {"en_US.UTF-8", "zh_TW.UTF-8"}) {
    SCOPED_TRACE(lang);
    setenv("LC_ALL", lang, 1);
    ui::Ui model(qt);
    qt.Attach(model);
    install::Installer in(model, qt);
    install::RegisterInstallWindows(in);
    install::StartInstall(in);
    ui::Form* sel = ui::FindForm(model, install::kSelWindow);
    ui::Form* back = ui::FindForm(model, install::kBackGndWindow);
    ASSERT_NE(sel, nullptr);
    ASSERT_NE(back, nullptr);
    // The setup shows these two; here they are shown as it shows them.
    ui::Show(model, ui::Load(model, install::kCopyWindow));
    ui::Form& conflict = ui::Load(model, install::kConflictWindow);
    ui::Move(model, conflict, 0, 0, 6315, 4080);
    conflict.Get("lblFileName").caption = "C:\\ProTamsu\\DazEdev\\Setup\\Setup.set";
    ui::Show(model, conflict);
    qt.Refresh();
    for (ui::Form* f : {sel, back, ui::FindForm(model, install::kCopyWindow), ui::FindForm(model, install::kConflictWindow)}) {
      ASSERT_NE(qt.WidgetOf(*f), nullptr) << f->name;
      EXPECT_TRUE(qt.WidgetOf(*f)->isVisible()) << f->name;
      for (auto& c : f->controls)
        if (c->visible) {
          EXPECT_NE(qt.WidgetOf(*c), nullptr) << f->name << "." << c->name;
        }
      // Every control whole in its window, none over another, every text fitting.
      for (const std::string& fault : platform::qt::FormFaults(qt, *f)) ADD_FAILURE() << fault;
      if (const char* shots = std::getenv("PROTAMSU_UI_SHOTS"))
        qt.Grab(*f).save(QString::fromStdString(std::string(shots) + "/" + f->name + "_" + lang + ".png"));
    }
    install::EndInstall(in, 0);
    EXPECT_EQ(ui::FindForm(model, install::kSelWindow), nullptr);
  }
  unsetenv("LC_ALL");
}

}  // namespace
