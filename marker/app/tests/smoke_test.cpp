// Vudo on the real window system, headless: it starts on a fresh drive with
// the installed data, shows Marker with its menus, bars and pictures, keeps
// a second Vudo off the drive and ends through END.
#include <gtest/gtest.h>

#include "marker/view/numeric.h"

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include "cad/app/lay_data.h"
#include "marker/app/app.h"
#include "marker/shell/main_window.h"
#include "marker/shell/startup.h"
#include "marker/words/messages.h"
#include "platform/ui_test_backend.h"
#include "testing/temp_drive.h"

namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;

TEST(VudoSmoke, StartsShowsMarkerKeepsASecondVudoOffAndEndsThroughEnd) {
  const protamsu::testing::TempDrive temp("vudo_smoke");
  const fs::path& drive = temp.Root();
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  tamsu::app::LayDataFiles(PROTAMSU_DATA_DIR);

  int argc = 1;
  char name[] = "vudo";
  char* argv[] = {name, nullptr};
  marker::app::VudoApp app(argc, argv);
  ASSERT_TRUE(app.Start());
  ui::Form* main = ui::FindForm(app.ui, marker::shell::kMarkerWindow);
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(main->visible);
  app.qt.Refresh();
  EXPECT_NE(app.qt.WidgetOf(*main), nullptr);
  for (const char* c : {"CmmdToolbar", "ParaToolbar", "PssToolbar", "UseMess", "InfoMess", "OpMess", "Kbd",
                        "FabricPict", "oView", "ArrPcs", "ArrCod", "FabricHScroll", "oViewScroll"})
    EXPECT_NE(app.qt.WidgetOf(main->Get(c)), nullptr) << c;
  EXPECT_FALSE(main->Get("RtMr").visible);
  EXPECT_FALSE(main->caption.empty());
  for (const char* m : {"FileMnu", "LayoutMnu", "DelStep", "RetStep", "ExitCommand", "SaveTemp"})
    EXPECT_FALSE(main->Menu(m).caption.empty()) << m;
  EXPECT_TRUE(fs::exists(drive / "ProTamsu/DazEdev/Dora/SetPlot.Stp"));
  if (const char* shot = getenv("PROTAMSU_SCREENSHOT")) app.qt.Grab(*main).save(shot);
  // The marker is drawn: the ruler ticks stand on the fabric's bottom edge,
  // two pixels above the fabric view's bottom.
  int32_t fabricW = 0, fabricH = 0;  // the picture's pixels, to the nearest, as the window system counts them
  ui::ClientPixels(main->Get("FabricPict"), fabricW, fabricH);
  EXPECT_EQ(app.fabric.Height(), fabricH);
  EXPECT_EQ(app.fabric.PixelColour(0, app.fabric.Height() - 5), marker::view::MkPenColour(*app.program, 11));
  EXPECT_EQ(app.qt.WidgetOf(main->Get("FabricPict"))->height(), app.fabric.Height());

  // A second Vudo on the drive says so and ends before it writes anything.
  {
    ui::test::TestUi second;
    platform::Canvas canvas{10, 10};
    platform::Services os{second.ui, second.windows, canvas, app.printer, app.spooler};
    marker::Program q;
    q.os = &os;
    q.shell.settings.MarkerEnglishFlag = 1;
    second.windows.ExpectMessage(ui::kAnswerOk, "Another Vudo is running");
    EXPECT_FALSE(marker::shell::MarkerMain(q));
    EXPECT_TRUE(second.windows.failures.empty());
    EXPECT_EQ(ui::FindForm(second.ui, marker::shell::kMarkerWindow), nullptr);
  }

  ui::test::ClickMenu(app.ui, *main, "EndCmd");  // an unchanged marker: no question
  EXPECT_TRUE(app.program->shell.ShuttingDown);
  EXPECT_EQ(ui::FindForm(app.ui, marker::shell::kMarkerWindow), nullptr);
}

// The window system's close of Marker, an unchanged marker on it, ends
// Vudo: the shell's shutdown runs and the message loop returns 0.
TEST(VudoSmoke, ClosingTheMainWindowEndsTheProgram) {
  const protamsu::testing::TempDrive temp("vudo_close");
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  tamsu::app::LayDataFiles(PROTAMSU_DATA_DIR);
  int argc = 1;
  char name[] = "vudo";
  char* argv[] = {name, nullptr};
  marker::app::VudoApp app(argc, argv);
  ASSERT_TRUE(app.Start());
  ui::Form* main = ui::FindForm(app.ui, marker::shell::kMarkerWindow);
  ASSERT_NE(main, nullptr);
  app.qt.Refresh();
  QWidget* window = app.qt.WidgetOf(*main);
  ASSERT_NE(window, nullptr);
  // The close once the loop runs; a loop that goes on is ended with 7.
  QTimer close, guard;
  close.setSingleShot(true);
  guard.setSingleShot(true);
  QObject::connect(&close, &QTimer::timeout, [window] { window->window()->close(); });
  QObject::connect(&guard, &QTimer::timeout, [] { QApplication::exit(7); });
  close.start(0);
  guard.start(10000);
  EXPECT_EQ(app.Run(), 0);
  EXPECT_TRUE(app.program->shell.ShuttingDown);
}

}  // namespace
