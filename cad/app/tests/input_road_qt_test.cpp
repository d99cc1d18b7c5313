// The input road on the real window system, headless: a left click on the
// drawing area's widget and a value typed into the command line's widget
// with Enter reach the command engine's router, which moves a small command
// on to its journal line.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <fstream>
#include <sstream>

#include "cad/store/journal_file.h"
#include "cad/app/app.h"
#include "cad/app/lay_data.h"
#include "cad/command/command.h"
#include "cad/command/journal.h"
#include "cad/shell/main_window.h"
#include "cad/store/layers.h"
#include "platform/paths.h"
#include "testing/temp_drive.h"

namespace {

namespace ui = platform::ui;
using tamsu::Program;

std::string JournalOf(int16_t layer) {
  std::ifstream f(platform::HostPath(tamsu::store::LayerMacroFile(layer)), std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

TEST(InputRoadQt, AClickAndATypedValueReachTheRouter) {
  const protamsu::testing::TempDrive temp("tamsu_input_road");
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  tamsu::app::LayDataFiles(PROTAMSU_DATA_DIR);
  int argc = 1;
  char name[] = "tamsu";
  char* argv[] = {name, nullptr};
  tamsu::app::TamsuApp app(argc, argv);
  ASSERT_TRUE(app.Start());
  Program& p = *app.program;
  ui::Form* main = ui::FindForm(app.ui, tamsu::shell::kMainWindow);
  ASSERT_NE(main, nullptr);
  app.qt.Refresh();

  tamsu::command::SelectLayer(p, 8, 0);
  tamsu::command::RegisterExecutor(p, tamsu::command::ExecutorId::RunDartCommand,
                                   [](Program& q) { q.command.record.CommandDone = 1; });
  const std::string before = JournalOf(8);
  tamsu::command::ClearCommand(p);
  auto& r = p.command.record;
  r.CommandName = "Dat_Fake";
  r.StepCount = 2;
  r.StepKinds[0] = tamsu::command::kStepPoint;
  r.StepPickModes[0] = "Snap Free";
  r.StepKinds[1] = tamsu::command::kStepValue;
  tamsu::command::StartCommand(p);

  QWidget* cad = app.qt.WidgetOf(main->Get("CadPict"));
  ASSERT_NE(cad, nullptr);
  QTest::mouseClick(cad, Qt::LeftButton, {}, QPoint(20, 10));
  QApplication::processEvents();
  EXPECT_EQ(r.CurrentStep, 2);  // the click was the step's point

  auto* kbd = app.qt.WidgetOf(main->Get("Kbd"));
  ASSERT_NE(kbd, nullptr);
  kbd->setFocus();
  QTest::keyClicks(kbd, "9/4");
  QTest::keyClick(kbd, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(r.StepCount, 0);  // executed and cleared
  const std::string written = JournalOf(8).substr(before.size());
  EXPECT_EQ(written.rfind("0,\"Dat_Fake\",2,0,1\r\n1,0,", 0), 0u) << written;
  EXPECT_NE(written.find("\r\n3,2.25\r\n"), std::string::npos) << written;

  ui::UserMenu(app.ui, main->Menu("EndCmd"));
}

}  // namespace
