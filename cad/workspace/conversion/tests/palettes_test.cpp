// The workspace palettes in the started program: each opened from its
// Workspace menu item with its words in English and in Chinese, every
// button's command as a table, and the options the palettes show.
#include "cad/workspace/conversion/conversion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cad/command/command.h"
#include "cad/shell/tests/shell_fixture.h"
#include "cad/shell/tool_forms.h"

namespace {

using namespace tamsu;
namespace fs = std::filesystem;
namespace ui = platform::ui;

struct WorkspacePaletteTest : shelltest::ShellFixture {
  void SetUp() override {
    ShellFixture::SetUp();
    for (const char* w : {"eWks.Mnu", "cWks.Mnu", "ePcs.Mnu", "cPcs.Mnu", "cMess.Mnu", "cTamsu.Mnu"})
      fs::copy_file(fs::path(PROTAMSU_WORD_DIR) / w, Host("DazEdev/Menu/") / w);
    StartWithWords();
    command::SelectLayer(p, 8, 0);
  }
  ui::Form* Form(const char* name) { return ui::FindForm(t.ui, name); }
};

TEST_F(WorkspacePaletteTest, EachMenuItemOpensItsPaletteWithItsWords) {
  const struct {
    const char* menu;
    const char* form;
    const char* caption;
    const char* control;
    const char* controlCaption;
    const char* chineseCaption;
    const char* chineseControl;
  } kRows[] = {
      // "選幾何", "框選點"; "選元素", "合併"; "選物件", "框選點"; "轉換", "保留選取".
      {"SelGeoMnu", "SelGeoFrm", "sGeo", "FramePt", "Frame Point", "\xBF\xEF\xB4\x58\xA6\xF3",
       "\xAE\xD8\xBF\xEF\xC2\x49"},
      {"SelEleMnu", "SelEleFrm", "sEle", "MergePatEle", "Merge", "\xBF\xEF\xA4\xB8\xAF\xC0", "\xA6\x58\xA8\xD6"},
      {"SelPatMnu", "SelPatFrm", "sPats", "SelPcs", "Select Piece", "\xBF\xEF\xAA\xAB\xA5\xF3", nullptr},
      {"CvsMnu", "ConversionFrm", "Conversion", "KeepOrigin1", "Keep Select", "\xC2\xE0\xB4\xAB",
       "\xAB\x4F\xAF\x64\xBF\xEF\xA8\xFA"},
  };
  for (const auto& r : kRows) {
    SCOPED_TRACE(r.menu);
    p.settings.EnglishWords = 1;
    ui::UserMenu(t.ui, Main().Menu(r.menu));
    ui::Form* f = Form(r.form);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->visible);
    EXPECT_EQ(f->caption, r.caption);
    EXPECT_EQ(f->Get(r.control).caption, r.controlCaption);
    ui::Unload(t.ui, *f);
    shell::ShowToolForm(p, 2000);
    p.settings.EnglishWords = 0;
    ui::UserMenu(t.ui, Main().Menu(r.menu));
    f = Form(r.form);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->caption, r.chineseCaption);
    if (r.chineseControl) {
      EXPECT_EQ(f->Get(r.control).caption, r.chineseControl);
    }
    ui::Unload(t.ui, *f);
    shell::ShowToolForm(p, 2000);
  }
  // The conversion palette's pictures carry their tips; the shrink takes the
  // translation palette's, its namesake's.
  p.settings.EnglishWords = 1;
  shell::ShowToolForm(p, 8300);
  EXPECT_EQ(Form("ConversionFrm")->Get("Rel2pts").toolTip, "Relocate by two point pairs");
  EXPECT_EQ(Form("ConversionFrm")->Get("Shrink").toolTip, "Shrink");
  EXPECT_EQ(Form("ConversionFrm")->Get("FramePt").caption, "Frame Point") << "the selection palette's record";
}

TEST_F(WorkspacePaletteTest, EachButtonStartsItsCommandWithItsStepsAndPrompts) {
  const struct {
    int16_t code;
    const char* form;
    const char* control;
    const char* command;
    int16_t steps, repeat;
    const char* firstPrompt;
  } kRows[] = {
      {8000, "SelGeoFrm", "FramePt", "Wks_FramePt", 2, 1, "Frame Point: first corner"},
      {8000, "SelGeoFrm", "FrameCr", "Wks_FrameCr", 2, 1, "Frame Circle: first corner"},
      {8000, "SelGeoFrm", "EachLn", "Wks_EachLn", 1, 1, "Pick a line"},
      {8100, "SelEleFrm", "ContiCrv", "Wks_ContiCrv", 1, 1, "Pick a polygon or curve"},
      {8100, "SelEleFrm", "PartCrv", "Wks_PartCrv", 2, 1, "Pick the first point of the part"},
      {8100, "SelEleFrm", "FrameSymbol", "Wks_FrameSymbol", 3, 1, "Frame Symbol: first corner"},
      {8200, "SelPatFrm", "FramePats", "Wks_FramePats", 2, 1, "Frame Patterns: first corner"},
      {8200, "SelPatFrm", "SelHat", "Wks_SelHat", 1, 1, "Pick a hatch"},
      {8300, "ConversionFrm", "FrameNotch", "Wks_FrameNotch", 3, 1, "Frame Notch: first corner"},
      {8300, "ConversionFrm", "FramePats", "Wks_FramePats", 2, 1, "Frame Patterns: first corner"},
      {8300, "ConversionFrm", "Repeat", "Wks_Repeat", 1, 1, "Number of copies"},
      {8300, "ConversionFrm", "Copy", "Wks_Copy", 2, 0, "Copy: base point"},
      {8300, "ConversionFrm", "Rotates", "Wks_Rotate", 2, 0, "Rotate: angle"},
      {8300, "ConversionFrm", "Increase", "Wks_Increase", 2, 0, "Increase: factor"},
      {8300, "ConversionFrm", "Shrink", "Wks_Shrink", 2, 0, "Shrink: factor in x"},
      {8300, "ConversionFrm", "Mirror", "Wks_Mirror", 3, 0, "Mirror: 0 angle, 1 line, 2 two points"},
      {8300, "ConversionFrm", "Rel2pts", "Wks_Rel2pts", 4, 0, "Relocate: first base point"},
  };
  for (const auto& r : kRows) {
    SCOPED_TRACE(r.control);
    shell::ShowToolForm(p, r.code);
    ui::Form* f = Form(r.form);
    ASSERT_NE(f, nullptr);
    p.command.CommandIconSet = 0;
    ui::UserClick(t.ui, f->Get(r.control));
    const auto& rec = p.command.record;
    EXPECT_EQ(rec.CommandName, r.command);
    EXPECT_EQ(rec.StepCount, r.steps);
    EXPECT_EQ(rec.RepeatStep, r.repeat);
    EXPECT_EQ(rec.StepPrompts[0], r.firstPrompt);
    EXPECT_EQ(p.command.CommandIconSet, r.repeat == 0 ? 1 : 0) << "the transforms show their picture";
    command::ClearCommand(p);
  }
  // The checks of the typed values and of the second points.
  for (const drafting::PaletteButton& b : workspace::WorkspacePalette("ConversionFrm")) {
    if (b.command == "Wks_Increase") {
      EXPECT_EQ(b.steps[0].check, "<> 0");
    } else if (b.command == "Wks_Rel2pts") {
      EXPECT_EQ(b.steps[3].check, "Not Same Prev. 1Pt");
    } else if (b.command == "Wks_Shrink") {
      EXPECT_EQ(b.steps[1].check, "> 0");
    }
  }
  // A button without steps runs at once: the selection is cleared.
  shell::ShowToolForm(p, 8300);
  ui::UserClick(t.ui, Form("ConversionFrm")->Get("ClsAllSel"));
  EXPECT_EQ(p.command.record.CommandName, "Wks_ClsAllSel");
  EXPECT_EQ(p.command.record.StepPrompts[0], "Clear the whole selection");
  // The two notch-line buttons say what each changes.
  shell::ShowToolForm(p, 8100);
  for (const auto& [control, prompt] : {std::pair{"PracChnNotch", "Change Practical Line to Notch Line"},
                                        {"OtherChnNotch", "Change Other Practical Line to Notch Line"}}) {
    ui::UserClick(t.ui, Form("SelEleFrm")->Get(control));
    EXPECT_EQ(p.command.record.StepPrompts[0], prompt);
    command::ClearCommand(p);
  }
}

TEST_F(WorkspacePaletteTest, TheOptionBoxesShowAndSetTheOptions) {
  p.workspace.KeepSelection = 0;
  shell::ShowToolForm(p, 8300);
  ui::Form& f = *Form("ConversionFrm");
  EXPECT_EQ(f.Get("KeepOrigin2").value, 0);
  ui::UserClick(t.ui, f.Get("KeepOrigin2"));
  EXPECT_EQ(p.workspace.KeepSelection, 1);
  EXPECT_EQ(f.Get("KeepOrigin1").value, 1) << "both boxes show the option";
  ui::UserClick(t.ui, f.Get("DupWs1"));
  EXPECT_EQ(p.workspace.DuplicateWorkspace, 1);
  // With the help window open a click shows the help and changes nothing.
  p.command.HelpWindowVisible = true;
  ui::UserClick(t.ui, f.Get("KeepOrigin1"));
  EXPECT_EQ(p.command.record.CommandName, "Wks_KeepOrigin1");
  EXPECT_EQ(p.workspace.KeepSelection, 1);
  EXPECT_EQ(f.Get("KeepOrigin1").value, 1);
  p.command.HelpWindowVisible = false;
  // The repeat count typed shows on its label; reopening shows the stored values.
  ui::UserClick(t.ui, f.Get("Repeat"));
  command::OnValueEntered(p, "3");
  EXPECT_EQ(f.Get("RepeatLab").caption, "3");
  command::ClearCommand(p);
  p.workspace.KeepSelection = -1, p.workspace.DuplicateWorkspace = 0;
  ui::Unload(t.ui, f);
  shell::ShowToolForm(p, 2000);
  shell::ShowToolForm(p, 8300);
  EXPECT_EQ(Form("ConversionFrm")->Get("KeepOrigin1").value, 1) << "a stored -1 shows ticked";
  EXPECT_EQ(Form("ConversionFrm")->Get("KeepOrigin2").value, 1);
  EXPECT_EQ(Form("ConversionFrm")->Get("DupWs1").value, 0);
  EXPECT_EQ(Form("ConversionFrm")->Get("RepeatLab").caption, "3");
  p.workspace.DuplicateWorkspace = 1;
  ui::Unload(t.ui, *Form("ConversionFrm"));
  shell::ShowToolForm(p, 2000);
  shell::ShowToolForm(p, 8300);
  EXPECT_EQ(Form("ConversionFrm")->Get("DupWs1").value, 1);
  // The count's label has a help of its own.
  p.command.HelpWindowVisible = true;
  command::ClearCommand(p);
  ui::UserClick(t.ui, Form("ConversionFrm")->Get("RepeatLab"));
  EXPECT_EQ(p.command.record.CommandName, "Wks_RepeatLabel");
  p.command.HelpWindowVisible = false;

  // The element palette's merge option.
  shell::ShowToolForm(p, 8100);
  ui::Form& e = *Form("SelEleFrm");
  ui::UserClick(t.ui, e.Get("NewPatEle"));
  EXPECT_EQ(p.workspace.ElementMergeOption, 0);
  p.command.HelpWindowVisible = true;
  ui::UserClick(t.ui, e.Get("MergePatEle"));
  EXPECT_EQ(p.command.record.CommandName, "Wks_MergePatEle");
  EXPECT_EQ(p.workspace.ElementMergeOption, 0);
  EXPECT_EQ(e.Get("NewPatEle").value, 1);
  p.command.HelpWindowVisible = false;
  ui::UserClick(t.ui, e.Get("MergePatEle"));
  EXPECT_EQ(p.workspace.ElementMergeOption, 1);
  ui::UserClick(t.ui, e.Get("NewPatEle"));
  EXPECT_EQ(p.workspace.ElementMergeOption, 0) << "and back";
  ui::UserClick(t.ui, e.Get("MergePatEle"));
  ui::Unload(t.ui, e);
  shell::ShowToolForm(p, 2000);
  p.workspace.ElementMergeOption = 0;
  shell::ShowToolForm(p, 8100);
  EXPECT_EQ(Form("SelEleFrm")->Get("NewPatEle").value, 1) << "reopened, it shows New Pattern";
}

}  // namespace
