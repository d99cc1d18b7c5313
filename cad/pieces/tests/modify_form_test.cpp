// The modify palette: every button starts its command with its steps on the
// current piece, seam mode gives the first control-point step the seam's
// entry operation, the connected-piece buttons refuse, the options and the
// compare-size list do nothing while the palette is being activated.
#include "cad/pieces/modify_form.h"

#include <gtest/gtest.h>

#include <string>

#include "cad/command/command.h"
#include "cad/command/executors.h"
#include "cad/pieces/piece_modify.h"
#include "cad/store/chains.h"
#include "cad/pieces/tests/piece_builder.h"
#include "cad/words/messages.h"
#include "platform/ui_model.h"

namespace {

using namespace tamsu;
namespace ui = platform::ui;

struct ModifyFormTest : piecetest::PieceTest {
  void SetUp() override {
    PieceTest::SetUp();
    pieces::RegisterModifyPalette(p);
    piece = Piece({{0, 0}, {10, 0}, {10, 10}, {0, 0}});
    Reselect();
  }
  // The piece current again (the selection command releases it at its start).
  void Reselect() {
    p.store.CurrentObject = piece;
    store::LoadCurveToTempPoints(p, piece);
  }
  int16_t piece = 0;
  ui::Form& Form() {
    ui::Form& f = ui::Load(t.ui, pieces::kModifyForm);
    ui::Show(t.ui, f);
    return f;
  }
};

TEST_F(ModifyFormTest, EveryButtonStartsItsCommandOnTheCurrentPiece) {
  ui::Form& f = Form();
  for (const drafting::PaletteButton& b : pieces::ModifyPalette()) {
    ASSERT_NE(f.Find(b.control), nullptr) << b.control;
    messages.clear();
    Reselect();
    if (f.Get(b.control).visible) ui::UserClick(t.ui, f.Get(b.control));
    else pieces::PressModifyButton(p, b.control);  // BendCorner, for the other commands' use
    const auto& r = p.command.record;
    EXPECT_EQ(r.CommandName, b.command) << b.control;
    EXPECT_EQ(r.StepCount, drafting::StepCountOf(b)) << b.control;
    EXPECT_EQ(r.RepeatStep, b.repeat) << b.control;
    EXPECT_EQ(r.CurrentStep, 1) << b.control;
    EXPECT_TRUE(messages.empty()) << b.control;
    // The selection needs none of its own; the others want the piece, here already current.
    EXPECT_EQ(r.PreselectKind, b.control == "SelPcs" ? 0 : 6) << b.control;
  }
}

TEST_F(ModifyFormTest, SeamModeGivesTheFirstControlPointStepTheSeamOperation) {
  const struct {
    const char* control;
    int16_t piece, seam;
  } kCases[] = {
      {"MovePt", 0, -53}, {"DirectMove", 0, -53}, {"AlterVtx", 0, -53}, {"Bend", 0, -53},
      {"ResetGrd", 0, -53}, {"MoveUsCoPt", -55, -54}, {"XGrd", 0, 0},
  };
  for (int16_t seam : {0, 1}) {
    pieces::SetModifySeamOption(p, seam);
    for (const auto& c : kCases) {
      pieces::PressModifyButton(p, c.control);
      EXPECT_EQ(p.command.record.StepOps[0], seam ? c.seam : c.piece) << c.control << " " << seam;
    }
  }
  EXPECT_EQ(p.command.record.StepOps[2], 0) << "only the first step";
}

TEST_F(ModifyFormTest, InsertedPointsAreMovedNextOnTheChainBeingEdited) {
  pieces::RegisterModifyCommands(p);
  command::RegisterExecutor(p, command::ExecutorId::RunPcsModifyCommand,
                            [](Program& q) { q.command.record.CommandDone = 1; });
  for (int16_t seam : {0, 1}) {
    p.command.AutoCurveMode = 1 - seam;  // the automatic curve has no say
    pieces::SetModifySeamOption(p, seam);
    pieces::PressModifyButton(p, "IsrCtrlsPt");
    p.command.record.CommandDone = 1;
    command::ClearCommand(p);
    const auto& r = p.command.record;
    EXPECT_EQ(r.CommandName, "Mod_MovePt") << seam;
    EXPECT_EQ(r.StepOps[0], seam ? -53 : 0) << seam;
  }
}

TEST_F(ModifyFormTest, ConnectedPieceButtonsRefuseUntilTheDartCommandsExist) {
  ui::Form& f = Form();
  for (const char* name : {"ModifyConnPcs", "ModifyConn2PcsDR", "ModifyUsCoConn"}) {
    messages.clear();
    ASSERT_NE(f.Find(name), nullptr) << name;
    ui::UserClick(t.ui, f.Get(name));
    EXPECT_EQ(messages, std::vector<int16_t>{words::kMsgNotBuilt}) << name;
    EXPECT_EQ(p.command.record.StepCount, 0) << name;
  }
}

TEST_F(ModifyFormTest, OptionsAndTheSizeListFollowClicksButNotTheActivation) {
  p.sizeTable.SizeNames = {"S", "M", "L"};
  p.sizeTable.SizeCount = 3;
  p.sizeTable.CurrentSize = 2;
  ui::Form& f = Form();
  EXPECT_EQ(f.Get("ModPat").value, 1);
  ASSERT_EQ(f.Get("MoveUsCoCbx").items.size(), 3u);
  EXPECT_EQ(p.sizeTable.CompareSize, 2) << "no compare size chosen: the current one";
  EXPECT_EQ(f.Get("MoveUsCoCbx").listIndex, 1);
  ui::SetValue(t.ui, f.Get("ModSti"), 1);
  EXPECT_EQ(p.pieces.ModifySeamOption, 1);
  ui::SetListIndex(t.ui, f.Get("MoveUsCoCbx"), 2);
  EXPECT_EQ(p.sizeTable.CompareSize, 3);
  // While the palette is activated its controls' clicks change nothing.
  p.pieces.FormActivating = 1;
  ui::SetValue(t.ui, f.Get("ModPat"), 1);
  ui::SetListIndex(t.ui, f.Get("MoveUsCoCbx"), 0);
  EXPECT_EQ(p.pieces.ModifySeamOption, 1);
  EXPECT_EQ(p.sizeTable.CompareSize, 3);
  p.pieces.FormActivating = 0;
  // With the help window open an option only explains itself.
  p.command.HelpWindowVisible = true;
  ui::SetValue(t.ui, f.Get("ModPat"), 1);
  EXPECT_EQ(p.pieces.ModifySeamOption, 1);
}

TEST_F(ModifyFormTest, TheGroupsOpenOneAtATime) {
  ui::Form& f = Form();
  const float px = ui::kTwipsPerPixel;
  EXPECT_EQ(f.Get("Frame2").height, 87 * px);
  ui::UserClick(t.ui, f.Get("Frame1"));
  EXPECT_EQ(f.Get("Frame2").height, 19 * px);
  EXPECT_EQ(f.Get("Frame1").height, 181 * px);
  EXPECT_EQ(f.Get("Frame1").top, f.Get("Frame2").top + 25 * px);
}

}  // namespace
