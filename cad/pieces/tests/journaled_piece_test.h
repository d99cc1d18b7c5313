// The common start of the piece commands' tests: journaled layer 8 on a
// main window with the controls the commands reach, one drawing unit a
// pixel, typed coordinates, the replay's generic readers and the piece
// executor with its engine calls. A test adds the families it drives.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cad/command/command.h"
#include "cad/geomutil/picking/drawing_scale.h"
#include "cad/geomutil/view_scale.h"
#include "cad/grading/replay.h"
#include "cad/pieces/piece_commands.h"
#include "cad/pieces/pieces.h"
#include "cad/program.h"
#include "cad/store/element_store.h"
#include "cad/store/layers.h"
#include "platform/paths.h"
#include "platform/ui_model.h"
#include "testing/command_driver.h"
#include "testing/full_disk.h"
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

  // Sizes S, M and L of one code "A" valued first, first + step and
  // first + 2 step; S base and current.
  void ThreeSizesOfA(float first, float step) {
    auto& t = p.sizeTable;
    t.SizeCount = 3;
    t.CodeCount = 1;
    t.SizeNames = {"S", "M", "L"};
    t.CodeNames = {"A"};
    for (int16_t s = 1; s <= 3; ++s) t.Value(1, s) = first + step * static_cast<float>(s - 1);
    t.CurrentSize = t.BaseSize = 1;
  }

  // Sizes S (base and current) and L of one code, valued s and l.
  void TwoSizesOf(const char* code, float s, float l) {
    auto& t = p.sizeTable;
    t.SizeCount = 2;
    t.CodeCount = 1;
    t.SizeNames = {"S", "L"};
    t.CodeNames = {code};
    t.Value(1, 1) = s;
    t.Value(1, 2) = l;
    t.CurrentSize = t.BaseSize = 1;
  }

  // A new program in place of the one a case has drawn with, set up again
  // as the fixture's SetUp does, its messages forgotten.
  void Fresh() {
    auto fresh = std::make_unique<tamsu::Program>();
    *prog = std::move(*fresh);
    messages.clear();
    messageTexts.clear();
    SetUp();
  }

  // Control points of the piece being built, typed; shift 1 makes a corner.
  void TypeControlPoints(const std::vector<std::pair<std::string, int16_t>>& points) {
    using namespace tamsu;
    for (const auto& [xy, shift] : points) {
      run.Define("Pcs_CtrlPt", {{command::kStepPoint}});
      p.shell.PickShift = shift;
      run.Type(xy);
    }
  }
  // The piece being built finished.
  void FinishPiece() {
    using namespace tamsu;
    command::ClearCommand(p);
    p.command.record.CommandName = "Pcs_FinishPcs";
    p.command.record.StepCount = 0;
    command::BeginCommand(p);
    command::ExecuteCommand(p);
  }
  // A piece through the typed points, finished.
  void Build(const std::vector<std::pair<std::string, int16_t>>& points) {
    TypeControlPoints(points);
    FinishPiece();
  }
  // A write fault while `act` runs: the side journal that holds the curve
  // unreadable (a folder in its place), or the disk full a few bytes past
  // the layer journal's length, inside the command's first record.
  enum class Fault { UnreadableSideJournal, FullDisk };
  static const char* FaultName(Fault f) {
    return f == Fault::FullDisk ? "the disk full" : "the side journal unreadable";
  }
  template <class Act>
  void WithFault(Fault f, const Act& act) {
    if (f == Fault::FullDisk) {
      std::error_code ec;
      const auto length = std::filesystem::file_size(
          platform::HostPath(tamsu::store::LayerMacroFile(p.layers.CurrentLayer)), ec);
      ASSERT_FALSE(ec);
      const protamsu::testing::FullDisk full(static_cast<rlim_t>(length + 3));
      act();
      return;
    }
    const std::filesystem::path side = platform::HostPath(p.journals.SideJournalPath);
    std::filesystem::remove(side);
    std::filesystem::create_directory(side);
    act();
    std::filesystem::remove(side);
  }

  // The layer's last piece selected by a pick on its first span.
  void Select() {
    using namespace tamsu;
    run.Define("Pcs_SelPcs", {{command::kStepElementPair, "06 Sm Sgm"}});
    const int16_t h = p.layers.LayerObjectLast[8];
    const int16_t a = p.store.ElemNext[store::ServiceElement(p.store, h, 4)], b = p.store.ElemNext[a];
    run.Click((p.store.ElemX[a] + p.store.ElemX[b]) / 2, (p.store.ElemY[a] + p.store.ElemY[b]) / 2);
  }
};

}  // namespace piecetest
