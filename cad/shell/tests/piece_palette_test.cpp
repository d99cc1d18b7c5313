// The piece palette as the started program shows it: menu code 5000 opens
// PieceFrm, and its "New Piece" frame follows the piece construction through
// the shell's layout.
#include <string>

#include "cad/command/command.h"
#include "cad/pieces/piece_form.h"
#include "cad/shell/tool_forms.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using namespace tamsu;

struct PiecePaletteTest : ShellFixture {
  void SetUp() override {
    ShellFixture::SetUp();
    StartWithWords();
    command::SelectLayer(p, 8, 0);
  }
};

TEST_F(PiecePaletteTest, TheNewPieceFrameOpensForAConstructionAndClosesAfter) {
  shell::ShowToolForm(p, pieces::kPieceFormMenuCode);
  ui::DeliverPending(t.ui);
  ui::Form* f = ui::FindForm(t.ui, pieces::kPieceForm);
  ASSERT_NE(f, nullptr);
  ui::Control& frame = f->Get("NewPiece");
  EXPECT_EQ(frame.height, 61 * 15);
  EXPECT_FALSE(f->Get("FinishPcs").visible);
  const float below = f->Get("RelXYRect").top;

  ui::UserClick(t.ui, f->Get("CtrlPt"));
  EXPECT_EQ(p.command.BusyMode, command::kBusyPieceConstruction);
  EXPECT_EQ(frame.height, 137 * 15);
  EXPECT_EQ(frame.backColor, 0x00FF80FF);
  for (const char* b : {"VtxPt", "GrdPt", "MovePt", "IsrCtrlPt", "DelCtrlPt", "ClsPts", "FinishPcs"})
    EXPECT_TRUE(f->Get(b).visible) << b;
  EXPECT_EQ(f->Get("RelXYRect").top, below + (137 - 61) * 15) << "the controls below follow the frame";
  EXPECT_EQ(f->Get("ScrAllPcs").top, f->Get("DelPcs").top);

  ui::UserClick(t.ui, f->Get("ClsPts"));
  EXPECT_EQ(p.command.BusyMode, command::kBusyNone);
  EXPECT_EQ(frame.height, 61 * 15);
  EXPECT_EQ(frame.backColor, 0x00C0FFC0);
  EXPECT_FALSE(f->Get("VtxPt").visible);
  EXPECT_EQ(f->Get("RelXYRect").top, below);
}

}  // namespace
}  // namespace shelltest
