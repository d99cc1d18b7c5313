// The mold palette in the started program: opened from the File menu's
// Template item and its command-toolbar button, its words in English and
// in Chinese, one frame open at a time with the controls below laid out
// after it, the buttons that follow the mold source, every button's
// command, and the buttons that do nothing without a selection or radius.
#include "cad/translate/template_form.h"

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
namespace cmd = tamsu::command;

struct TemplateFormTest : shelltest::ShellFixture {
  void SetUp() override {
    ShellFixture::SetUp();
    for (const char* w : {"eGeo.Mnu", "cGeo.Mnu", "cMess.Mnu", "cTamsu.Mnu"})
      fs::copy_file(fs::path(PROTAMSU_WORD_DIR) / w, Host("DazEdev/Menu/") / w);
    StartWithWords();
    cmd::SelectLayer(p, 8, 0);
  }
  ui::Form* Palette() { return ui::FindForm(t.ui, translate::kTemplateForm); }
  ui::Control& Get(const char* name) { return Palette()->Get(name); }
  float Top(const char* name) { return Get(name).top / 15; }
  void Press(const char* name) { ui::UserClick(t.ui, Get(name)); }
};

TEST_F(TemplateFormTest, MenuItemAndToolbarButtonOpenItWithItsWordsAndFramesClosed) {
  ui::UserMenu(t.ui, Main().Menu("TemplateMnu"));
  ASSERT_NE(Palette(), nullptr);
  EXPECT_TRUE(Palette()->visible);
  EXPECT_EQ(p.shell.MoldWindowOpen, 1);
  EXPECT_EQ(Palette()->caption, "Molds");
  EXPECT_EQ(Get("Frame1").caption, "Make Molds");
  EXPECT_EQ(Get("KeepInnerPart").caption, "Keep Inner Part");
  EXPECT_EQ(Get("SavePlotMold").caption, "Save Plot");
  EXPECT_EQ(Get("Rotates").caption, "Rotate");
  EXPECT_EQ(Get("SaveMarkMold").caption, "Save Vudo");
  for (const auto& c : Palette()->controls) {
    if (c->kind == ui::Kind::Frame) {
      EXPECT_NE(c->caption, c->name) << "a frame titled by its control name";
    }
    // The font of the other tool palettes: the interface font at its size.
    EXPECT_EQ(c->fontName, p.settings.UiFontName) << c->name;
    EXPECT_EQ(c->fontSize, 0) << c->name;
  }
  // Closed frames 18 high (their titles), each 6 below the one before; then the buttons.
  const struct {
    const char* control;
    float top;
  } kTops[] = {{"Frame1", 4},    {"Frame2", 28},       {"Frame3", 52},    {"MergeMold", 76}, {"DivMold", 76},
               {"ViewMold", 96}, {"ViewPlotMold", 122}, {"PltFilLab", 146}, {"SavePlotMold", 164},
               {"SaveMarkMold", 188}};
  for (auto c : kTops) EXPECT_FLOAT_EQ(Top(c.control), c.top) << c.control;
  // One frame opens alone.
  Press("Frame2");
  EXPECT_FLOAT_EQ(Get("Frame1").height / 15, 18);
  EXPECT_FLOAT_EQ(Get("Frame2").height / 15, 167);
  EXPECT_FLOAT_EQ(Top("Frame3"), 28 + 167 + 6);
  EXPECT_FLOAT_EQ(Top("MergeMold"), 201 + 18 + 6);
  Press("Frame1");
  EXPECT_FLOAT_EQ(Get("Frame1").height / 15, 262);
  EXPECT_FLOAT_EQ(Get("Frame2").height / 15, 18);
  EXPECT_FLOAT_EQ(Top("Frame2"), 4 + 262 + 6);
  EXPECT_FLOAT_EQ(Top("SaveMarkMold"), 272 + 24 + 24 + 112);

  ui::Unload(t.ui, *Palette());
  EXPECT_EQ(p.shell.MoldWindowOpen, 0);
  EXPECT_EQ(p.translate.MoldSource, 0) << "closing keeps the source chosen";
  shell::ShowToolForm(p, translate::kTemplateMenuCode);
  ASSERT_NE(Palette(), nullptr);
  p.translate.MoldSource = 2;
  ui::Unload(t.ui, *Palette());
  EXPECT_EQ(p.translate.MoldSource, 1) << "the seam source, whose points go back, falls back to the net line";
  p.settings.EnglishWords = 0;
  ui::UserToolButton(t.ui, Main().Get("CmmdToolbar"), 10);
  ASSERT_NE(Palette(), nullptr);
  EXPECT_TRUE(Palette()->visible);
  // "樣板", "保留內部", "存Vudo檔" in Big5.
  EXPECT_EQ(Palette()->caption, "\xBC\xCB\xAA\x4F");
  EXPECT_EQ(Get("KeepInnerPart").caption, "\xAB\x4F\xAF\x64\xA4\xBA\xB3\xA1");
  EXPECT_EQ(Get("SaveMarkMold").caption, "\xA6\x73Vudo\xC0\xC9");
}

TEST_F(TemplateFormTest, TheSourceDecidesTheTwoSourceButtons) {
  shell::ShowToolForm(p, translate::kTemplateMenuCode);
  ASSERT_NE(Palette(), nullptr);
  // No current piece: the mark sources fall back to the outline.
  Press("MoldSym");
  EXPECT_EQ(p.translate.MoldSource, 1);
  EXPECT_EQ(Get("MoldSgm").value, 1);
  EXPECT_EQ(Get("Mold2Pts").caption, "Mold 2 Points");
  Press("MoldPat");
  EXPECT_EQ(p.translate.MoldSource, 0);
  EXPECT_FALSE(Get("Mold2Pts").enabled);
  p.translate.MoldSource = 4;
  Palette()->on.Activate(*Palette());
  EXPECT_FLOAT_EQ(Get("BringMold").width, 780);
  EXPECT_TRUE(Get("OneSymBringMold").visible);
  EXPECT_EQ(Get("BringMold").caption, "All");
  EXPECT_EQ(Get("MoldSym").value, 1);
  p.translate.MoldSource = 5;
  Palette()->on.Activate(*Palette());
  EXPECT_FLOAT_EQ(Get("BringMold").width, 1560);
  EXPECT_FALSE(Get("OneSymBringMold").visible);
  EXPECT_EQ(Get("Mold2Pts").caption, "Mold of Text");
  Press("MoldWidInn");
  EXPECT_EQ(p.translate.MoldWidthMode, 2);
}

// Every stepped button's command: name, steps, repeat step and prompts.
TEST_F(TemplateFormTest, EachButtonStartsItsCommand) {
  shell::ShowToolForm(p, translate::kTemplateMenuCode);
  ASSERT_NE(Palette(), nullptr);
  p.translate.MoldCornerRadius = 2;
  p.translate.MoldSource = 1;
  const struct {
    const char* control;
    const char* command;
    int16_t steps, repeat;
    const char* firstPrompt;
  } kRows[] = {
      {"MoldWidLab0", "Mld_MoldWid", 1, 0, "Mold width"},
      {"KeepInnerPart", "Mld_KeepInnerPart", 2, 1, "First corner of the frame"},
      {"MoldPolygon", "Mld_MoldPolygon", 1, 1, "Next corner of the polygon"},
      {"FrameDisLab0", "Mld_MoldFrameDis", 1, 0, "Frame distances: left, top, right, bottom"},
      {"MoldFrame", "Mld_MoldFrame", 2, 1, "First corner of the frame"},
      {"RadiusLab", "Mld_MoldRadius", 1, 0, "Corner radius"},
      {"Bend", "Mld_Bend", 1, 1, "Mold corner to round"},
      {"MergeMold", "Mld_MergeMold", 2, 1, "First mold, near the end to join"},
      {"DivMold", "Mld_DivMold", 1, 1, "Mold vertex to divide at"},
      {"SignMold", "Mld_SignMold", 3, 3, "Sign: 0 circle, 1 cross, 2 circle and cross"},
      {"SelectMold", "Mld_SelectMold1", 1, 1, "Mold to select"},
      {"FrmSelMold", "Mld_FrmSelMold1", 2, 1, "First corner of the frame"},
      {"OneSymBringMold", "Mld_SymBringMold1", 3, 1, "Symbol to make a mold of"},
  };
  p.translate.MoldSource = 4;  // OneSymBringMold is shown
  Palette()->on.Activate(*Palette());
  for (auto row : kRows) {
    SCOPED_TRACE(row.control);
    Press(row.control);
    const auto& r = p.command.record;
    EXPECT_EQ(r.CommandName, row.command);
    EXPECT_EQ(r.StepCount, row.steps);
    EXPECT_EQ(r.RepeatStep, row.repeat);
    EXPECT_EQ(r.StepPrompts[0], row.firstPrompt);
    cmd::ClearCommand(p);
  }
  // Without a selection the transforms start nothing; without a radius
  // the bend does not.
  for (const char* c : {"Moves", "Copy", "Mirror", "Rotates", "Rel2pts", "DelSelMold"}) {
    Press(c);
    EXPECT_EQ(p.command.record.CommandName, "") << c;
  }
  p.translate.MoldCornerRadius = 0;
  Press("Bend");
  EXPECT_EQ(p.command.record.CommandName, "");
}

}  // namespace
