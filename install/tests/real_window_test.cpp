// Install on the real window system, headless: the background and the
// selection window show as the user starts it, in English and Chinese, and
// the copy and conflict windows show as the setup shows them, each whole;
// a whole installation from the CD folder leaves its last picture whole on
// a background that covers the screen.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>

#include <cstdlib>
#include <functional>
#include <string>

#include "install/install.h"
#include "platform/paths.h"
#include "platform/qt/form_check.h"
#include "platform/qt/qt_windows.h"
#include "platform/ui_model.h"
#include "testing/temp_drive.h"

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

// Answers OK to every box, first running `atBox` with its text.
struct BoxAnswers : ui::Dialogs {
  std::function<void(std::string_view)> atBox;
  int16_t MessageBox(std::string_view prompt, int32_t, std::string_view) override {
    if (atBox) atBox(prompt);
    return ui::kAnswerOk;
  }
  std::string InputBox(std::string_view prompt, std::string_view, std::string_view, float, float) override {
    ADD_FAILURE() << "an input box: " << prompt;
    return {};
  }
  ui::FileDialogResult FileDialog(const ui::FileDialogRequest&) override {
    ADD_FAILURE() << "a file dialog";
    return {};
  }
  bool ChooseColour(int32_t&) override { return false; }
};

// The background covers the screen by its own size, so a display without a
// window manager to maximize it shows it whole too, and its picture, sized
// to the picture, shows every pixel of it.
TEST(InstallRealWindow, TheLastPictureIsWholeOnABackgroundCoveringTheScreen) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  int argc = 1;
  char name[] = "install";
  char* argv[] = {name, nullptr};
  platform::qt::QtWindows qt(argc, argv);
  for (const char* lang : {"en_US.UTF-8", "zh_TW.UTF-8"}) {
    SCOPED_TRACE(lang);
    setenv("LC_ALL", lang, 1);
    protamsu::testing::TempDrive c{"install_c"};
    protamsu::testing::TempDrive home{"install_home", {}, 'H'};
    setenv("HOME", home.Root().c_str(), 1);
    setenv("XDG_DESKTOP_DIR", (home.Root() / "Desktop").c_str(), 1);
    setenv("XDG_DATA_HOME", (home.Root() / "share").c_str(), 1);
    setenv("PROTAMSU_DRIVE_D", PROTAMSU_CD_IMAGE, 1);
    unsetenv("PROTAMSU_CDROM");
    ui::Ui model(qt);
    qt.Attach(model);
    BoxAnswers boxes;
    install::Installer in(model, boxes);
    install::RegisterInstallWindows(in);
    install::StartInstall(in);
    bool looked = false;
    boxes.atBox = [&](std::string_view text) {
      SCOPED_TRACE(std::string(text));
      looked = true;
      qt.PumpEvents();
      qt.Refresh();
      ui::Form& back = *ui::FindForm(model, install::kBackGndWindow);
      QWidget* window = qt.WidgetOf(back);
      ASSERT_NE(window, nullptr);
      const QRect screen = QGuiApplication::primaryScreen()->geometry();
      EXPECT_EQ(window->size(), screen.size());
      EXPECT_EQ(window->normalGeometry(), screen) << "the size it keeps where no window manager maximizes it";
      ui::Control& picture = back.Get("Picture1");
      EXPECT_TRUE(picture.visible);
      const QImage want = QImage(QString::fromStdString(platform::HostPath(picture.picture).string()))
                              .convertToFormat(QImage::Format_RGB32);
      ASSERT_FALSE(want.isNull()) << picture.picture;
      const QImage shown = qt.WidgetOf(picture)->grab().toImage().convertToFormat(QImage::Format_RGB32);
      EXPECT_EQ(shown.size(), want.size());
      EXPECT_TRUE(shown == want) << "the picture box shows its picture whole";
      // The captions' boxes, higher than their transparent lines of text,
      // overlap where nothing is drawn; nothing else may.
      for (const std::string& fault : platform::qt::FormFaults(qt, back))
        if (fault.find("Label2(") == std::string::npos || fault.find("lie over each other") == std::string::npos ||
            fault.find("Picture1") != std::string::npos)
          ADD_FAILURE() << fault;
      if (const char* shots = std::getenv("PROTAMSU_UI_SHOTS"))
        qt.Grab(back).save(QString::fromStdString(std::string(shots) + "/last_picture_" + lang + ".png"));
    };
    // The user's click on Setup, where the window shows it.
    ui::Form& sel = *ui::FindForm(model, install::kSelWindow);
    qt.Refresh();
    QWidget* setup = qt.WidgetOf(sel.Get("cmdSetup"));
    ASSERT_NE(setup, nullptr);
    ASSERT_EQ(qt.ClientOf(sel)->childAt(setup->geometry().center()), setup);
    static_cast<QAbstractButton*>(setup)->click();
    EXPECT_TRUE(looked);
    EXPECT_TRUE(in.ended);
  }
  unsetenv("LC_ALL");
  unsetenv("PROTAMSU_DRIVE_D");
}

}  // namespace
