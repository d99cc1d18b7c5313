// The symbol palette in the started program: opened from its menu item and
// its command-toolbar button with its words in English and in Chinese,
// every button's command as a table, the three frame layouts, the bundle
// labels on activation and the curve picture.
#include "cad/seams/symbol_form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cad/command/command.h"
#include "cad/shell/tests/shell_fixture.h"
#include "cad/shell/tool_forms.h"
#include "cad/words/words.h"

namespace {

using namespace tamsu;
namespace fs = std::filesystem;
namespace ui = platform::ui;

struct SymbolFormTest : shelltest::ShellFixture {
  void SetUp() override {
    ShellFixture::SetUp();
    StartForPalettes();
    p.messages.Recorder = &messageRecorder;
  }
  ui::Form* Sym() { return ui::FindForm(t.ui, seams::kSymbolForm); }
  // In the design's pixels.
  float Top(const char* c) { return Sym()->Get(c).top / platform::ui::kTwipsPerPixel; }
  float Height(const char* c) { return Sym()->Get(c).height / platform::ui::kTwipsPerPixel; }
};

TEST_F(SymbolFormTest, MenuItemAndToolbarButtonOpenItWithItsWords) {
  ASSERT_NE(OpenByMenu("SymbolMnu", seams::kSymbolForm), nullptr);
  EXPECT_EQ(Sym()->caption, "Symbol");
  EXPECT_EQ(Sym()->Get("Frame2").caption, "Tool");
  EXPECT_EQ(Sym()->Get("Frame3").caption, "Edit");
  EXPECT_EQ(Sym()->Get("ChnNotch").caption, "Chn Not to");
  EXPECT_EQ(Sym()->Get("DelSymbol").caption, "Del All of Pcs");
  EXPECT_EQ(Sym()->Get("ParallelCrv").toolTip, "Line parallel to the outline between two points");
  EXPECT_EQ(Sym()->Get("Hole").toolTip, "Hole");
  EXPECT_EQ(Toolbar().Button(32).value, 1);

  ASSERT_NE(ReopenInChinese(seams::kSymbolForm, 32), nullptr);
  // "記號", "工具", "刪除裁片全部記號" in Big5.
  EXPECT_EQ(Sym()->caption, "\xB0\x4F\xB8\xB9");
  EXPECT_EQ(Sym()->Get("Frame2").caption, "\xA4\x75\xA8\xE3");
  EXPECT_EQ(Sym()->Get("DelSymbol").caption, "\xA7\x52\xB0\xA3\xB5\xF4\xA4\xF9\xA5\xFE\xB3\xA1\xB0\x4F\xB8\xB9");
}

TEST_F(SymbolFormTest, EachButtonStartsItsCommand) {
  shell::ShowToolForm(p, 6000);
  ASSERT_NE(Sym(), nullptr);
  const struct {
    const char* control;
    const char* command;
    int16_t steps, repeat, preselect;
    const char* firstPrompt;
    const char* lastPrompt;
  } kRows[] = {
      {"SelPcs", "Pcs_SelPcs", 1, 0, 0, "Select a piece", "Select a piece"},
      {"DblQnt", "Sym_SymDblQnt", 1, 0, 0, "Line count of a multi-line symbol: click to change", ""},
      {"DblLin", "Sym_SymDblLin", 1, 0, 0, "Line spacing (0 for one line)", ""},
      {"ParallelCrv", "Sym_ParallelCrv-1", 4, 0, 6, "First control point", "Draw the parallel line ? (Y/N)"},
      {"ParallelCrvToSti", "Sym_ParallelCrvToSti", 4, 0, 6, "First control point", "Draw the parallel line ? (Y/N)"},
      {"ParallelIntCrv1", "Sym_ParallelIntCrv1-1", 4, 0, 6, "First control point", "Draw the parallel line ? (Y/N)"},
      {"ParallelIntCrv", "Sym_ParallelIntCrv", 3, 0, 6, "First point near the outline", "Distance from the outline"},
      {"IncParallelCrv", "Sym_IncParallelCrv-1", 5, 0, 6, "First control point", "Draw the parallel line ? (Y/N)"},
      {"ParallelCling", "Sym_ParallelCling", 4, 0, 6, "First control point", "Length of one zigzag"},
      {"Connect", "Sym_Connect", 1, 1, 6, "Point of the connect mark", ""},
      {"Extract", "Sym_Extract", 1, 1, 6, "Point of the extract mark", ""},
      {"Shrink", "Sym_Shrink01", 2, 1, 6, "Start of the shrink mark", "End of the shrink mark"},
      {"Shrink1", "Sym_Shrink11", 2, 1, 6, "First point of the line", "Second point of the line"},
      {"Elastic", "Sym_Elastic", 3, 2, 6, "Length of one wave of the elastic", "End of the elastic mark"},
      {"Symbol4", "Sym_Symbol4", 1, 1, 6, "Corner control point", ""},
      {"Symbol5", "Sym_Symbol5", 2, 1, 6, "First point of the line", "Second point of the line"},
      {"PressLining", "Sym_PressLining", 2, 1, 6, "First point of the line", "Second point of the line"},
      {"Symbol7", "Sym_Symbol7", 3, 2, 6, "Width of the hatched box", "Second point of the box"},
      {"Symbol70", "Sym_Symbol70", 3, 2, 6, "Width of the hatched box", "Second point of the box"},
      {"Symbol8", "Sym_Symbol8", 3, 2, 6, "Width of the hatched box", "Second point of the box"},
      {"Symbol80", "Sym_Symbol80", 3, 2, 6, "Width of the hatched box", "Second point of the box"},
      {"Symbol9", "Sym_Symbol9", 3, 2, 6, "Width of the hatched box", "Second point of the box"},
      {"Symbol90", "Sym_Symbol90", 3, 2, 6, "Width of the hatched box", "Second point of the box"},
      {"MirrorPartPcs", "Sym_MirrorPartPcs", 3, 0, 6, "First point of the mirror line",
       "Control point of the part to mirror"},
      {"PallLnDist", "Sym_PallLnDist", 4, 4, 6, "First point of the line", "Distance (more than 1)"},
      {"SeamPallLnDist", "Sym_SeamPallLnDist", 4, 4, 6, "First point of the line", "Distance (more than 1)"},
      {"Hatch", "Sym_Hatch1", 4, 0, 6, "Angle of the hatch lines", "Point inside the area"},
      {"SeamHatch", "Sym_SeamHatch1", 4, 0, 6, "Angle of the hatch lines", "Point inside the area"},
      {"Hole", "Sym_Hole", 2, 2, 6, "Radius of the hole", "Centre of the hole"},
      {"ChnPat", "Sym_ChnPat", 1, 1, 6, "Pattern to turn into a symbol", ""},
      {"ChnPcs", "Sym_ChnPcs", 1, 1, 6, "Piece to turn into a symbol", ""},
      {"ChnText", "Sym_ChnText", 1, 1, 6, "Text to turn into a symbol", ""},
      {"ChnNotch", "Sym_ChnNotch", 1, 1, 6, "Notch to turn into a symbol", ""},
      {"ChnMold", "Sym_ChnMold", 1, 1, 6, "Pick a mold line", ""},
      {"ModifySymbol", "Sym_ModifySymbol3", 2, 1, 6, "Symbol point", "New position"},
      {"InsertSymbol", "Sym_InsertSymbol", 2, 1, 6, "Symbol point", "New position"},
      {"AlterVtxSymbol", "Sym_AlterVtxSymbol", 1, 1, 6, "Symbol point", ""},
      {"DelPtSymbol", "Sym_DelPtSymbol", 1, 1, 6, "Symbol point", ""},
      {"MoveSymbol", "Sym_MoveSymbol", 2, 1, 6, "Symbol to take", "New position"},
      {"CopySymbol", "Sym_CopySymbol", 2, 1, 6, "Symbol to take", "New position"},
      {"MergeSymbol", "Sym_MergeSymbol", 2, 1, 6, "Symbol to take", "New position"},
      {"AlongDivSymbol", "Sym_AlongDivSymbol", 4, 1, 6, "Symbol line to divide", "Number of divisions"},
      {"DelOneSymbol", "Sym_DelOneSymbol", 1, 1, 6, "Symbol to delete", ""},
      {"DelSymbol", "Pcs_DelSymbol1", 1, 1, 0, "Piece whose symbols are deleted", ""},
  };
  // The piece is taken from the first pick: the command's own steps show.
  p.command.AutoSelectPiece = 1;
  for (const auto& r : kRows) {
    SCOPED_TRACE(r.control);
    const drafting::PaletteButton* b = drafting::FindButton(seams::SymbolPalette(), r.control);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->preselect, r.preselect);
    ui::UserClick(t.ui, Sym()->Get(r.control));
    const auto& rec = p.command.record;
    EXPECT_EQ(rec.CommandName, r.command);
    EXPECT_EQ(rec.PreselectKind, r.preselect);
    EXPECT_EQ(rec.StepCount, r.steps);
    EXPECT_EQ(rec.RepeatStep, r.repeat);
    EXPECT_EQ(rec.StepPrompts[0], r.firstPrompt);
    if (*r.lastPrompt) {
      EXPECT_EQ(rec.StepPrompts[static_cast<size_t>(r.steps - 1)], r.lastPrompt);
    }
    command::ClearCommand(p);
  }
  // The two control-point steps of ParallelIntCrv1 have no pick mode, and
  // its second's check is another than ParallelCrv's.
  const drafting::PaletteButton* a = drafting::FindButton(seams::SymbolPalette(), "ParallelIntCrv1");
  const drafting::PaletteButton* c = drafting::FindButton(seams::SymbolPalette(), "ParallelCrv");
  EXPECT_EQ(a->steps[0].pickMode, "");
  EXPECT_EQ(a->steps[1].check, "Not Same Prev. 1Pt");
  EXPECT_EQ(c->steps[0].pickMode, "Vtx");
  EXPECT_EQ(c->steps[1].check, "Not Same Prev. Sel.");
  EXPECT_EQ(c->steps[3].op, -22);
}

TEST_F(SymbolFormTest, TheFramesFoldInTheirThreeLayouts) {
  shell::ShowToolForm(p, 6000);
  ASSERT_NE(Sym(), nullptr);
  const auto expectLayout = [&](float toolHeight, float editHeight) {
    EXPECT_EQ(Top("Frame2"), 140);
    EXPECT_EQ(Height("Frame2"), toolHeight);
    EXPECT_EQ(Height("Frame3"), editHeight);
    EXPECT_EQ(Top("Frame3"), 140 + toolHeight + 6);
    EXPECT_EQ(Top("DelOneSymbol"), Top("Frame3") + editHeight + 6);
    EXPECT_EQ(Top("DelSymbol"), Top("DelOneSymbol") + 20);
  };
  SCOPED_TRACE("loaded");
  expectLayout(285, 19);
  ui::UserClick(t.ui, Sym()->Get("Frame3"));
  expectLayout(19, 275);
  ui::UserClick(t.ui, Sym()->Get("Frame2"));
  expectLayout(285, 19);
}

TEST_F(SymbolFormTest, ActivationNormalisesTheBundleAndShowsIt) {
  const struct {
    float spacing;
    int16_t count;
    const char* spacingText;
    const char* countText;
  } kCases[] = {{1.5f, 1, "1.5", "2"}, {0, 3, "0", "1"}, {2, 4, "2", "4"}, {0, 0, "0", "1"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.spacingText);
    if (Sym()) ui::Unload(t.ui, *Sym());
    p.seams.SymbolLineSpacing = c.spacing;
    p.seams.SymbolLineCount = c.count;
    shell::ShowToolForm(p, 6000);
    ASSERT_NE(Sym(), nullptr);
    EXPECT_EQ(Sym()->Get("SymDblLinLab").caption, c.spacingText);
    EXPECT_EQ(Sym()->Get("SymDblQntLab").caption, c.countText);
    EXPECT_EQ(p.command.record.CommandName, "") << "writing the labels starts no command";
  }
  // The settings' own commands show what they set, and are not journaled.
  ui::UserClick(t.ui, Sym()->Get("SymDblLinLab"));
  command::OnValueEntered(p, "0");
  EXPECT_EQ(Sym()->Get("SymDblQntLab").caption, "1");
  ui::UserClick(t.ui, Sym()->Get("DblQnt"));
  command::OnValueEntered(p, "3");
  EXPECT_EQ(p.seams.SymbolLineCount, 1) << "no spacing: one line";
  ui::UserClick(t.ui, Sym()->Get("DblLin"));
  command::OnValueEntered(p, "2");
  EXPECT_EQ(p.seams.SymbolLineCount, 2);
  EXPECT_EQ(Sym()->Get("SymDblLinLab").caption, "2");
  ui::UserClick(t.ui, Sym()->Get("DblQnt"));
  command::OnValueEntered(p, "3");
  ui::UserClick(t.ui, Sym()->Get("DblLin"));
  command::OnValueEntered(p, "1");
  EXPECT_EQ(p.seams.SymbolLineCount, 3) << "a count of 2 or more stays";
  EXPECT_EQ(Sym()->Get("SymDblQntLab").caption, "3");
}

TEST_F(SymbolFormTest, TheCurvePictureOpensTheCurveWindowForItsCommand) {
  shell::ShowToolForm(p, 6000);
  ASSERT_NE(Sym(), nullptr);
  // Without a piece: message 14, no window.
  messages.clear();
  ui::UserClick(t.ui, Sym()->Get("Curve"));
  EXPECT_EQ(messages, std::vector<int16_t>{14});
  EXPECT_EQ(ui::FindForm(t.ui, "CreateCrvFrm"), nullptr);
  // In help mode: the help of 6001 and no window.
  p.command.HelpWindowVisible = true;
  ui::UserClick(t.ui, Sym()->Get("Curve"));
  EXPECT_EQ(p.command.record.CommandName, "Sym_Curve");
  EXPECT_EQ(ui::FindForm(t.ui, "CreateCrvFrm"), nullptr);
  p.command.HelpWindowVisible = false;
  // With "Auto Sel. Pcs" the curve window opens for "Sym_Curve".
  p.command.AutoSelectPiece = 1;
  ui::UserClick(t.ui, Sym()->Get("Curve"));
  ui::Form* curve = ui::FindForm(t.ui, "CreateCrvFrm");
  ASSERT_NE(curve, nullptr);
  EXPECT_TRUE(curve->visible);
  EXPECT_EQ(p.drafting.PendingCurveCommand, "Sym_Curve");
  EXPECT_EQ(p.command.BusyMode, command::kBusyCurveCreation);
}

}  // namespace
