// A drawing to pick from with the main window's keyboard line and status
// bar (in the words of the English menu file), on the journaled layer 8:
// the square piece `a` current, its outline loaded, and the dart commands
// done as they start.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cad/command/command.h"
#include "cad/geomutil/tests/pick_fixture.h"
#include "cad/geomutil/view_scale.h"
#include "cad/store/chains.h"
#include "cad/store/layers.h"
#include "platform/ui_model.h"

namespace commandtest {

struct SquarePieceFixture : geomutiltest::PickFixture {
  int16_t a = 0;
  platform::ui::Form* mainWindow = nullptr;

  void SetUp() override {
    PickFixture::SetUp();
    namespace ui = platform::ui;
    const std::filesystem::path menu = drive / "ProTamsu" / "DazEdev" / "Menu";
    std::filesystem::create_directories(menu);
    std::filesystem::copy_file(std::filesystem::path(PROTAMSU_WORD_DIR) / "eTamsu.Mnu", menu / "eTamsu.Mnu");
    ui::Register(t.ui, std::string(tamsu::geomutil::kMainWindow), [this](ui::Form& f) {
      f.Add(ui::Kind::TextBox, "Kbd");
      f.Add(ui::Kind::StatusBar, "InfoMess").panels.resize(2);
      MoreControls(f);
    });
    mainWindow = &ui::Load(t.ui, tamsu::geomutil::kMainWindow);
    tamsu::command::SelectLayer(p, 8, 0);
    p.store.NumberingLayer = 8;
    a = Piece({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    tamsu::command::RegisterExecutor(p, tamsu::command::ExecutorId::RunDartCommand,
                                     [](tamsu::Program& q) { q.command.record.CommandDone = 1; });
    BeforeCurrent();
    p.store.CurrentObject = a;
    tamsu::store::LoadCurveToTempPoints(p, a);
  }

  // The main window's controls a case needs besides the two.
  virtual void MoreControls(platform::ui::Form&) {}
  // What a case adds to the drawing or the command before `a` is made current.
  virtual void BeforeCurrent() {}
};

}  // namespace commandtest
