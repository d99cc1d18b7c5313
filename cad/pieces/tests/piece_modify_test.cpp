// The piece modify executor through the command engine on a journaled
// layer: moves of single points and ranges (free, snapped, direct, per
// size), inserts, deletes, kind changes, interval moves and the point
// grading commands; every journal replayed gives the same store, and a
// free move keeps its place to the piece when the piece itself changes.
#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/command/executors.h"
#include "cad/geomutil/picking/drawing_scale.h"
#include "cad/geomutil/view_scale.h"
#include "cad/grading/replay.h"
#include "cad/pieces/piece_commands.h"
#include "cad/pieces/piece_marks.h"
#include "cad/pieces/piece_modify.h"
#include "cad/pieces/pieces.h"
#include "cad/program.h"
#include "cad/store/element_store.h"
#include "cad/store/layers.h"
#include "cad/store/store_debug.h"
#include "platform/ui_model.h"
#include "testing/command_driver.h"
#include "testing/program_fixture.h"
#include "testing/replay_harness.h"

namespace {

using namespace tamsu;
namespace ui = platform::ui;
using command::kStepControlPoint, command::kStepElementPair, command::kStepPoint, command::kStepValue;
using Step = protamsu::testing::CommandDriver::Step;

// The piece palette's selection, which this family's table does not hold
// yet: the picked piece becomes the current one.
void RunPcsWithSelection(Program& p) {
  auto& r = p.command.record;
  if (r.CommandVerb == "SelPcs") {
    const int16_t h = p.command.input.StepPickObject[0];
    if (h == 0) return;
    pieces::SelectPiece(p, h);
    r.CommandDone = 1;
    return;
  }
  pieces::RunPcsCommand(p);
}

struct ModifyTest : protamsu::testing::ProgramFixture {
  ModifyTest() : ProgramFixture(800, 400) {}
  protamsu::testing::CommandDriver run{p};
  protamsu::testing::ReplayHarness replay{p};

  void SetUp() override {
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
    pieces::RegisterModifyCommands(p);
    pieces::RegisterEngineCalls(p);
    command::RegisterExecutor(p, command::ExecutorId::RunPcsCommand, RunPcsWithSelection);
    p.viewScale.SnapMode = geomutil::kSnapTypedCoordinates;
    p.settings.CurveSectionCount = 3;
    p.layers.LayerInUse[8] = 1;
  }

  // A piece through the typed points; shift 1 makes a corner.
  void Build(const std::vector<std::pair<std::string, int16_t>>& points) {
    for (const auto& [xy, shift] : points) {
      run.Define("Pcs_CtrlPt", {{kStepPoint}});
      p.shell.PickShift = shift;
      run.Type(xy);
    }
    command::ClearCommand(p);
    p.command.record.CommandName = "Pcs_FinishPcs";
    p.command.record.StepCount = 0;
    command::BeginCommand(p);
    command::ExecuteCommand(p);
  }
  // The square 0..10 with corners (closing point at 0,0).
  void Square() { Build({{"0,0", 1}, {"10,0", 1}, {"10,10", 1}, {"0,10", 1}}); }
  // The layer's last piece selected by a pick on its first span.
  void Select() {
    run.Define("Pcs_SelPcs", {{kStepElementPair, "06 Sm Sgm"}});
    const int16_t h = p.layers.LayerObjectLast[8];
    const int16_t a = p.store.ElemNext[store::ServiceElement(p.store, h, 4)], b = p.store.ElemNext[a];
    run.Click((p.store.ElemX[a] + p.store.ElemX[b]) / 2, (p.store.ElemY[a] + p.store.ElemY[b]) / 2);
  }

  // A "Mod_" command: its steps and the inputs given in order (a control
  // point by its list position "#k", a typed value or point otherwise).
  struct In {
    std::string text;
    int16_t control = 0;
  };
  static In C(int16_t k) { return {"", k}; }
  static In T(std::string s) { return {std::move(s), 0}; }
  void Mod(std::string_view verb, std::initializer_list<Step> steps, std::initializer_list<In> inputs) {
    run.Define("Mod_" + std::string(verb), steps);
    for (const In& i : inputs) {
      if (i.control != 0) {
        const auto& t = p.drawing.TempPoints;
        run.Click(t.X[i.control], t.Y[i.control]);
      } else {
        run.Type(i.text);
      }
    }
  }

  struct V {
    float x, y;
    int16_t number;
    bool operator==(const V&) const = default;
  };
  // The outline's numbered vertices (the control points).
  std::vector<V> Controls() const {
    std::vector<V> out;
    const int16_t h = p.store.CurrentObject != 0 ? p.store.CurrentObject : p.layers.LayerObjectLast[8];
    const int16_t last = store::SectionEnd(p.store, h, 1);
    for (int16_t e = store::ServiceElement(p.store, h, 4); e != last && last != 0;) {
      e = p.store.ElemNext[e];
      if (p.store.ElemNumber[e] != 0) out.push_back({p.store.ElemX[e], p.store.ElemY[e], p.store.ElemNumber[e]});
    }
    return out;
  }
  int OutlineVertexCount() const {
    int n = 0;
    const int16_t h = p.store.CurrentObject;
    const int16_t last = store::SectionEnd(p.store, h, 1);
    for (int16_t e = store::ServiceElement(p.store, h, 4); e != last && last != 0; ++n) e = p.store.ElemNext[e];
    return n;
  }

  std::vector<std::string> Lines() const { return run.Journal(); }
  bool JournalHas(std::string_view prefix) const {
    for (const std::string& l : Lines())
      if (l.starts_with(prefix)) return true;
    return false;
  }

  // As a regrade does, the command and the selection end first.
  void ExpectReplayGivesTheSame() {
    command::CancelCommand(p);
    const auto o = replay.LiveAgainstReplay();
    EXPECT_EQ(o.replayed, o.live);
    EXPECT_EQ(o.again, o.live);
    EXPECT_EQ(o.ring, "");
    EXPECT_EQ(o.journalAfter, o.journalBefore);
  }
};

TEST_F(ModifyTest, MovingTheFirstCornerMovesTheClosingPointAndReplays) {
  Square();
  Select();
  ASSERT_EQ(p.drawing.TempPoints.Count, 5);
  Mod("MovePt", {{kStepControlPoint}, {kStepPoint}}, {C(1), T("-2,-1")});
  EXPECT_EQ(p.command.record.CommandDone, 1);
  const std::vector<V> c = Controls();
  ASSERT_EQ(c.size(), 5u);
  EXPECT_EQ(c.front(), (V{-2, -1, 1}));
  EXPECT_EQ(c.back(), (V{-2, -1, 5})) << "the closing point follows the first";
  EXPECT_FALSE(JournalHas("-2,")) << "a typed target is no free pick";
  ExpectReplayGivesTheSame();
}

}  // namespace
