// The common start of the piece commands' tests: journaled layer 8 on a
// main window with the controls the commands reach, one drawing unit a
// pixel, typed coordinates, the replay's generic readers and the piece
// executor with its engine calls. A test adds the families it drives.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "cad/command/command.h"
#include "cad/geomutil/picking/drawing_scale.h"
#include "cad/geomutil/view_scale.h"
#include "cad/grading/replay.h"
#include "cad/pieces/piece_commands.h"
#include "cad/pieces/pieces.h"
#include "cad/program.h"
#include "cad/store/element_store.h"
#include "cad/store/layers.h"
#include "platform/ui_model.h"
#include "testing/command_driver.h"
#include "testing/program_fixture.h"
#include "testing/replay_harness.h"

namespace piecetest {

struct JournaledPieceTest : protamsu::testing::ProgramFixture {
  JournaledPieceTest() : ProgramFixture(800, 400) {}
  protamsu::testing::CommandDriver run{p};
  protamsu::testing::ReplayHarness replay{p};

  void SetUp() override {
    namespace ui = platform::ui;
    using namespace tamsu;
    ProgramFixture::SetUp();
    UseOwnTools();
    ui::Register(t.ui, std::string(geomutil::kMainWindow), [](ui::Form& f) {
      f.Add(ui::Kind::TextBox, "Kbd");
      f.Add(ui::Kind::StatusBar, "XYMess").panels.resize(2);
      f.Add(ui::Kind::StatusBar, "InfoMess").panels.resize(2);
      f.Add(ui::Kind::Toolbar, "ParaToolbar").buttons.resize(45);
    });
    ui::Load(t.ui, geomutil::kMainWindow);
    p.drawing.devices.CadPict = &canvas;
    p.viewScale.BaseUnitsPerPixel = 1;
    store::ResetElementStore(p, 0);
    command::SelectLayer(p, 8, 0);
    geomutil::SetDrawingScale(p);
    grading::RegisterReplayRecords(p);
    pieces::RegisterPieceCommands(p);
    pieces::RegisterEngineCalls(p);
    p.viewScale.SnapMode = geomutil::kSnapTypedCoordinates;
    p.settings.CurveSectionCount = 3;
    p.layers.LayerInUse[8] = 1;  // a layer drawn on
  }
};

}  // namespace piecetest
