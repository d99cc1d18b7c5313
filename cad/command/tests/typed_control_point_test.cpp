// A control point typed on the command line: picked where it lies, as a click
// there picks it, while what the earlier steps took stays theirs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/geomutil/tests/pick_fixture.h"
#include "cad/geomutil/view_scale.h"
#include "cad/store/chains.h"
#include "cad/store/layers.h"
#include "platform/ui_model.h"
#include "testing/command_driver.h"

namespace {

namespace ui = platform::ui;
using namespace tamsu::command;

struct TypedControlPointTest : geomutiltest::PickFixture {
  int16_t a = 0;

  void SetUp() override {
    PickFixture::SetUp();
    const std::filesystem::path menu = drive / "ProTamsu" / "DazEdev" / "Menu";
    std::filesystem::create_directories(menu);
    std::filesystem::copy_file(std::filesystem::path(PROTAMSU_WORD_DIR) / "eTamsu.Mnu", menu / "eTamsu.Mnu");
    ui::Register(t.ui, std::string(tamsu::geomutil::kMainWindow), [](ui::Form& f) {
      f.Add(ui::Kind::TextBox, "Kbd");
      f.Add(ui::Kind::StatusBar, "InfoMess").panels.resize(2);
    });
    ui::Load(t.ui, tamsu::geomutil::kMainWindow);
    tamsu::command::SelectLayer(p, 8, 0);
    p.store.NumberingLayer = 8;
    a = Piece({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    RegisterExecutor(p, ExecutorId::RunDartCommand, [](tamsu::Program& q) { q.command.record.CommandDone = 1; });
    p.store.CurrentObject = a;
    tamsu::store::LoadCurveToTempPoints(p, a);
  }
};

TEST_F(TypedControlPointTest, TheValueListTypedBeforeIsJournaledAsTyped) {
  run.Define("Dat_Test", {{kStepValueList}, {kStepControlPoint}});
  run.Type("10,20,30");
  ASSERT_EQ(p.command.record.CurrentStep, 2);
  ui::Control& kbd = *tamsu::geomutil::MainWindowControl(p, "Kbd");
  run.Type("50,50");  // no control point there: the line stays to be mended
  EXPECT_EQ(p.command.record.CurrentStep, 2);
  EXPECT_EQ(kbd.text, "50,50");
  run.Type("10,0");
  EXPECT_EQ(kbd.text, "") << "ready for the next entry";
  const std::vector<std::string> journal = run.Journal();
  ASSERT_GE(journal.size(), 3u);
  EXPECT_EQ(journal[journal.size() - 2].rfind("4,10,20,30,", 0), 0u) << journal[journal.size() - 2];
  EXPECT_EQ(journal.back().rfind("7,", 0), 0u) << journal.back() << ": the corner picked";
}

}  // namespace
