// The translation palette in the started program: opened from the Garment
// menu's Translation item and its command-toolbar button, its words in
// English and in Chinese, every button's command, the workspace prompts of
// the transforms and the mirror's later steps; the cut palette's connecting
// buttons and the snap pop-up's button 12 start their commands.
#include "cad/translate/translate_form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cad/command/command.h"
#include "cad/pieces/cut_form.h"
#include "cad/shell/aids/input_aids.h"
#include "cad/shell/tests/shell_fixture.h"
#include "cad/shell/tool_forms.h"

namespace {

using namespace tamsu;
namespace fs = std::filesystem;
namespace ui = platform::ui;
namespace cmd = tamsu::command;

struct TranslationFormTest : shelltest::ShellFixture {
  void SetUp() override {
    ShellFixture::SetUp();
    StartForPalettes({"eWks.Mnu", "cWks.Mnu"});
  }
  ui::Form* Palette() { return ui::FindForm(t.ui, translate::kTranslationForm); }
};

TEST_F(TranslationFormTest, MenuItemAndToolbarButtonOpenItWithItsWords) {
  ASSERT_NE(OpenByMenu("TransMnu", translate::kTranslationForm), nullptr);
  EXPECT_EQ(Palette()->caption, "TransPcs");
  EXPECT_EQ(Palette()->Get("SelPcs").caption, "Select Piece");
  EXPECT_EQ(Palette()->Get("ResetFixPt").caption, "Reset Fix Pt");
  EXPECT_EQ(Palette()->Get("Moves").toolTip, "Move the piece");
  // The three turning pictures each say what they do.
  EXPECT_EQ(Palette()->Get("RotateMove").toolTip, "Rotate the piece");
  EXPECT_EQ(Palette()->Get("Rotates").toolTip, "Rotate a copy of the piece by a typed angle");
  EXPECT_EQ(Palette()->Get("RotateMoveAng").toolTip, "Rotate the piece by the angle between two directions");
  EXPECT_EQ(Palette()->Get("ModifyMirrPcs").toolTip, "Modify the mirrored part");
  EXPECT_EQ(Palette()->Get("ShrinkX").toolTip, "Widen the piece by a length in x") << "a tip of its own";
  EXPECT_EQ(Toolbar().Button(29).value, 1);

  ASSERT_NE(ReopenInChinese(translate::kTranslationForm, 29), nullptr);
  // The Chinese words in Big5: "裁片轉換", "移動裁片", "重設固定點".
  EXPECT_EQ(Palette()->caption, "\xB5\xF4\xA4\xF9\xC2\xE0\xB4\xAB");
  EXPECT_EQ(Palette()->Get("Moves").toolTip, "\xB2\xBE\xB0\xCA\xB5\xF4\xA4\xF9");
  EXPECT_EQ(Palette()->Get("ResetFixPt").caption, "\xAD\xAB\xB3\x5D\xA9\x54\xA9\x77\xC2\x49");
  const std::string turns[] = {Palette()->Get("RotateMove").toolTip, Palette()->Get("Rotates").toolTip,
                               Palette()->Get("RotateMoveAng").toolTip};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_FALSE(turns[i].empty()) << i;
    EXPECT_NE(turns[i], turns[(i + 1) % 3]) << i;
  }
}

// Every button's command: its name, steps, repeat step, pre-selection and
// the first and last prompts (workspace words for the transforms).
TEST_F(TranslationFormTest, EachButtonStartsItsCommand) {
  shell::ShowToolForm(p, 5700);
  ASSERT_NE(Palette(), nullptr);
  const struct {
    const char* control;
    const char* command;
    int16_t steps, repeat, preselect;
    const char* firstPrompt;
    const char* lastPrompt;
  } kRows[] = {
      {"SelPcs", "Pcs_SelPcs", 1, 0, 0, "Piece to select", "Piece to select"},
      {"IdPt", "Tan_ChangeID", 1, 1, 6, "Control point that starts the outline", ""},
      {"Moves", "Tan_Move", 2, 1, 6, "Copy: base point", "Copy: target point"},
      {"Copy", "Tan_Copy", 2, 1, 6, "Copy: base point", "Copy: target point"},
      {"RotateMove", "Tan_RotateMove", 2, 0, 6, "Rotate: angle", "Rotate: centre"},
      {"Rotates", "Tan_Rotate", 2, 0, 6, "Rotate: angle", "Rotate: centre"},
      {"RotateMoveAng", "Tan_RotateMoveAng", 3, 1, 6, "Centre of the rotation", "Point of the new direction"},
      {"Increase", "Tan_Increase", 2, 0, 6, "Increase: factor", "Increase: base point"},
      {"Mirror", "Tan_Mirrors", 3, 0, 6, "Mirror: 0 angle, 1 line, 2 two points", "Mirror: the axis, second point"},
      {"Rel2pts", "Tan_Rel2pts", 4, 0, 6, "Relocate: first base point", "Relocate: second target point"},
      {"Shrink", "Tan_Shrink", 3, 0, 0, "Shrink: 1 the selected piece, 0 every piece", "Shrink: factor in y"},
      {"ShowShrink", "Tan_ShowShrink", 3, 0, 0, "Shrink: 1 the selected piece, 0 every piece", "Shrink: factor in y"},
      {"ShrinkPartX", "Tan_ShrinkPartX", 4, 0, 6, "Control point where the part starts", "Shrink factor of the part"},
      {"ShrinkPartY", "Tan_ShrinkPartY", 4, 0, 6, "Control point where the part starts", "Shrink factor of the part"},
      {"ShrinkX", "Tan_ShrinkX", 1, 0, 6, "Length to widen the piece by in x", ""},
      {"ShrinkY", "Tan_ShrinkY", 1, 0, 6, "Length to lengthen the piece by in y", ""},
      {"CopyPart", "Tan_CopyPart", 6, 0, 0, "Piece to copy from", "Second point of the stretch to replace"},
      {"CopyMirrPart", "Tan_CopyMirrPart", 6, 0, 0, "Piece to copy from", "Second point of the stretch to replace"},
      {"MirrorPartPcs", "Tan_MirrorPartPcs", 3, 0, 6, "First point of the mirror line", "Control point of the part"},
      {"LinePcsVtx", "Tan_LinePcsVtx", 2, 0, 6, "First point of the line", "Second point of the line"},
      {"ModifyMirrPcs", "Tan_ModifyMirrPcs", 5, 4, 6, "First control point of the mirror line", "Offset of the move"},
      {"ResetFixPt", "Tan_ResetFixPt", 1, 1, 6, "Point that keeps its place in every size", ""},
  };
  ASSERT_EQ(std::size(kRows), translate::TranslationPalette().size());
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.control);
    ui::UserClick(t.ui, Palette()->Get(row.control));
    // Without a piece the engine asks for one first and holds the command.
    const bool piece = row.preselect == 6;
    if (piece) {
      EXPECT_EQ(p.command.record.StepKinds[0], cmd::kStepElementPair);
      EXPECT_EQ(p.command.record.PreselectKind, 106) << "the piece asked for first";
    }
    const auto check = [&](const auto& r) {
      EXPECT_EQ(r.CommandName, row.command);
      EXPECT_EQ(r.StepCount, row.steps);
      EXPECT_EQ(r.RepeatStep, row.repeat);
      EXPECT_EQ(r.StepPrompts[0], row.firstPrompt);
      if (*row.lastPrompt) {
        EXPECT_EQ(r.StepPrompts[static_cast<size_t>(row.steps - 1)], row.lastPrompt);
      }
    };
    if (piece) check(p.command.held);
    else check(p.command.record);
    cmd::ClearCommand(p);
  }
}

TEST_F(TranslationFormTest, TheCutPaletteAndTheSnapPopupStartTheirCommands) {
  shell::ShowToolForm(p, 5400);
  ui::Form* cut = ui::FindForm(t.ui, pieces::kCutForm);
  ASSERT_NE(cut, nullptr);
  // Without a piece selected the engine asks for one first, holding the command.
  ui::UserClick(t.ui, cut->Get("MirrConn"));
  EXPECT_EQ(p.command.held.CommandName, "Tan_MirrConn2");
  EXPECT_EQ(p.command.held.StepCount, 2);
  ui::UserClick(t.ui, cut->Get("ConnTwo"));
  EXPECT_EQ(p.command.record.CommandName, "Tan_ConnTwo3");
  EXPECT_EQ(p.command.record.StepCount, 6);
  EXPECT_EQ(p.command.record.StepKinds[3], cmd::kStepPieceSelection);
  shell::ClickSnapButton(p, 12);
  EXPECT_EQ(p.command.held.CommandName, "Tan_ChangeID");
  EXPECT_EQ(p.command.held.RepeatStep, 1);
  EXPECT_EQ(p.command.held.StepPrompts[0], "Control point that starts the outline");
  EXPECT_EQ(t.windows.Unanswered(), 0u);
}

}  // namespace
