// The words of the annotation palettes in both languages, the prompts their
// buttons load, and the parameter labels shown again after a change.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cad/drafting/dimensions.h"
#include "cad/drafting/hatches.h"
#include "cad/drafting/tests/drafting_fixture.h"
#include "cad/drafting/texts.h"
#include "cad/geomutil/numeric.h"
#include "cad/words/form_words.h"

namespace tamsu::drafting {
namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;
using testing::DraftingTest;

struct AnnotationWordsTest : DraftingTest {
  void SetUp() override {
    DraftingTest::SetUp();
    const fs::path menu = drive / "ProTamsu" / "DazEdev" / "Menu";
    fs::create_directories(menu);
    for (const char* file : {"eAnn.Mnu", "cAnn.Mnu"}) fs::copy_file(fs::path(PROTAMSU_WORD_DIR) / file, menu / file);
    p.words.ToDisplayUnits = geomutil::ToDisplayUnits;
    p.words.RoundForDisplay = geomutil::RoundForDisplay;
    p.settings.EnglishWords = 1;
  }
};

TEST_F(AnnotationWordsTest, WindowsTakeTheirCaptionsInBothLanguages) {
  const struct {
    int16_t english;
    const char* form;
    int16_t group;
    const char* control;
    std::string caption, formCaption;
  } kCases[] = {
      {1, "TextFrm", 1, "EntTex", "Input Text", "Text"},
      {1, "TextFrm", 1, "TtfFontPara", "True Type Font", "Text"},
      {1, "DimFrm", 0, "VaryDimPara", "Vary Dim's Para", "Dim"},
      {1, "HatchFrm", 2, "HatCmp", "Hatch Complete", "Hatch"},
      {0, "TextFrm", 1, "EntTex", "\xBF\xE9\xA4\x4A\xA4\xE5\xA6\x72", "\xA4\xE5\xA6\x72"},  // 輸入文字, 文字
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.control);
    p.settings.EnglishWords = c.english;
    ui::Form& f = ui::Load(t.ui, c.form);
    words::LoadAnnotationFormWords(p, c.group, 0);
    EXPECT_EQ(f.caption, c.formCaption);
    EXPECT_EQ(f.Get(c.control).caption, c.caption);
    ui::Unload(t.ui, f);
  }
}

TEST_F(AnnotationWordsTest, ButtonsLoadTheirPrompts) {
  PressTextButton(p, "VaryTexPara");
  EXPECT_EQ(p.command.record.StepPrompts[0], "Direction (0 to 3)");
  EXPECT_EQ(p.command.record.StepPrompts[5], "Angle of the text");
  PressDimensionButton(p, "Horizontal");
  EXPECT_EQ(p.command.record.StepPrompts[2], "Position of the dimension line");
  PressHatchButton(p, "ArcScn");
  EXPECT_EQ(p.command.record.StepPrompts[0], "Arc sections: 0 automatic, 1 by step angle, 2 by count");
  EXPECT_EQ(p.command.record.StepPrompts[1], "") << "given by the answer of step 1";
}

TEST_F(AnnotationWordsTest, ParameterLabelsFollowTheCommandsThatChangeThem) {
  ui::Form& text = ui::Load(t.ui, "TextFrm");
  ui::Show(t.ui, text);
  PressTextButton(p, "VaryTexPara");
  for (const char* v : {"2", "0.1", "0.2", "1", "2", "30"}) run.Type(v);
  EXPECT_EQ(text.Get("TexLab1").caption, "Top to bottom");
  EXPECT_EQ(text.Get("TexLab2").caption, "Sp:0.1,Ln:0.2");
  EXPECT_EQ(text.Get("TexLab3").caption, "W:1,H:2,Ag:30");
  ui::Form& dim = ui::Load(t.ui, "DimFrm");
  ui::Show(t.ui, dim);
  PressDimensionButton(p, "VaryDimPara");
  run.Type("5");
  run.Type("2.7");
  EXPECT_EQ(dim.Get("DimLab1").caption, "Size:5");
  EXPECT_EQ(dim.Get("DimLab2").caption, "Decimal:2");
  ui::Form& hatch = ui::Load(t.ui, "HatchFrm");
  ui::Show(t.ui, hatch);
  PressHatchButton(p, "VaryHatPara");
  for (const char* v : {"45", "2.5", "2"}) run.Type(v);
  EXPECT_EQ(p.settings.HatchKind, 2) << "the command ran";
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(hatch.Get("ScnLab").caption, "Arc sections: automatic");
  EXPECT_EQ(hatch.Get("Conn").value, 0);
  EXPECT_EQ(hatch.Get("ParaLab1").caption, "Ag:45,Wd:2.5");
  EXPECT_EQ(hatch.Get("ParaLab2").caption, "Two sets of lines");
  EXPECT_TRUE(hatch.Get("ParaLab3").visible);
}

}  // namespace
}  // namespace tamsu::drafting
