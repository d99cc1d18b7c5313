// Tamsu on the real window system, headless: it starts on a fresh drive with
// the installed data, shows its main window with English menus, toolbars,
// command line, status bars and drawing area, and ends through END.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <fstream>
#include <memory>

#include "cad/app/app.h"
#include "cad/app/lay_data.h"
#include "cad/shell/main_window.h"
#include "cad/shell/tool_forms.h"
#include "testing/temp_drive.h"

namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;

TEST(TamsuSmoke, StartsShowsItsMainWindowAndEndsThroughEnd) {
  const protamsu::testing::TempDrive temp("tamsu_smoke");
  const fs::path& drive = temp.Root();
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  tamsu::app::LayDataFiles(PROTAMSU_DATA_DIR);

  int argc = 1;
  char name[] = "tamsu";
  char* argv[] = {name, nullptr};
  tamsu::app::TamsuApp app(argc, argv);
  app.Start();
  ui::Form* main = ui::FindForm(app.ui, tamsu::shell::kMainWindow);
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(main->visible);
  app.qt.Refresh();
  EXPECT_NE(app.qt.WidgetOf(*main), nullptr);
  for (const char* c : {"CmmdToolbar", "ParaToolbar", "MessToolbar", "KbdToolbar", "Kbd", "OpMess", "InfoMess",
                        "CadPict", "CmmdArea"})
    EXPECT_NE(app.qt.WidgetOf(main->Get(c)), nullptr) << c;
  const struct { const char* menu; const char* caption; } kMenus[] = {
      {"FileMnu", "File"}, {"GeoMnu", "Geometry"}, {"GarmMnu", "Garment"}, {"Helps", "Help"}, {"EndCmd", "END"}};
  for (const auto& m : kMenus) EXPECT_EQ(main->Menu(m.menu).caption, m.caption);
  EXPECT_EQ(main->caption, "Tamsu");

  // A palette stands inside the command area, not as a window of its own.
  tamsu::shell::ShowToolForm(*app.program, 2000);
  app.qt.Refresh();
  ui::Form* palette = ui::FindForm(app.ui, "PtFrm");
  ASSERT_NE(palette, nullptr);
  ASSERT_NE(app.qt.WidgetOf(*palette), nullptr);
  EXPECT_EQ(app.qt.WidgetOf(*palette)->parentWidget(), app.qt.WidgetOf(main->Get("CmmdArea")));
  EXPECT_FALSE(app.qt.WidgetOf(*palette)->isWindow());

  ui::UserMenu(app.ui, main->Menu("EndCmd"));  // nothing drawn: no question
  EXPECT_TRUE(app.program->shell.ShuttingDown);
  EXPECT_EQ(ui::FindForm(app.ui, tamsu::shell::kMainWindow), nullptr);
  EXPECT_TRUE(fs::exists(drive / "ProTamsu/DazEdev/Setup/GraphFile.Stp"));
}

}  // namespace

namespace {

// Without a Temp folder the start-up fails after the splash is up: the user
// is told in a box, and the splash and the windows go once, with the program.
TEST(TamsuSmoke, AFailedStartUpIsToldInABoxAndTearsDownOnce) {
  const protamsu::testing::TempDrive temp("tamsu_nostart");
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  tamsu::app::LayDataFiles(PROTAMSU_DATA_DIR);
  fs::remove_all(temp.Root() / "ProTamsu" / "Temp");
  std::ofstream(temp.Root() / "ProTamsu" / "Temp") << "a file where the folder belongs";

  int argc = 1;
  char name[] = "tamsu";
  char* argv[] = {name, nullptr};
  auto app = std::make_unique<tamsu::app::TamsuApp>(argc, argv);
  QString shown, title;
  QTimer answer;  // the splash pumps events before the box comes
  QObject::connect(&answer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      shown = box->text();
      title = box->windowTitle();
      box->button(QMessageBox::Ok)->click();
    }
  });
  answer.start(10);
  EXPECT_FALSE(app->Start());
  answer.stop();
  EXPECT_FALSE(shown.isEmpty()) << shown.toStdString();
  EXPECT_EQ(title.toStdString(), "Tamsu") << "the box names the program";
  const ui::Form* splash = ui::FindForm(app->ui, "LoadPic");  // the message's hide pass may load it again, hidden
  EXPECT_TRUE(splash == nullptr || !splash->visible);
  app.reset();
}

}  // namespace
