// The digitize words read from the installed Pdg words in both languages:
// the size in the grade-entry prompt, the grade-point prompts by step, and
// the rule note of the grade-data grid; what a value out of range leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cad/program.h"
#include "cad/words/form_words.h"
#include "cad/words/words.h"
#include "platform/ui_model.h"
#include "testing/program_fixture.h"

namespace tamsu::words {
namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;

constexpr int16_t kEnglish = 1, kChinese = 0;

struct DigitizeWordsTest : protamsu::testing::ProgramFixture {
  void SetUp() override {
    ProgramFixture::SetUp();
    const fs::path menu = drive / "ProTamsu" / "DazEdev" / "Menu";
    fs::create_directories(menu);
    for (const char* file : {"ePdg.Mnu", "cPdg.Mnu"}) fs::copy_file(fs::path(PROTAMSU_WORD_DIR) / file, menu / file);
    p.settings.EnglishWords = kEnglish;
    p.sizeTable.SizeNames = {"S", "M", "L"};
    for (std::string& s : p.command.record.StepPrompts) s = "kept";
  }
  void TearDown() override {
    EXPECT_FALSE(p.words.File17.IsOpen) << "the loader leaves no word file open";
    ProgramFixture::TearDown();
  }

  std::string Record(int16_t english, int16_t n) {
    WordFileScope file(p, english, kDomainPdg, MissingWordFile::Fail);
    return ReadWordRecord(p, n);
  }
  std::string& Prompt(int k) { return p.command.record.StepPrompts[static_cast<size_t>(k - 1)]; }
};

TEST_F(DigitizeWordsTest, TheGradeEntryPromptNamesTheSize) {
  for (int16_t english : {kEnglish, kChinese}) {
    p.settings.EnglishWords = english;
    p.digitizer.GradeEntrySize = 3;
    LoadDigitizeFormWords(p, 1, 42);
    EXPECT_EQ(Prompt(2), Record(english, 182) + " (L)");
    EXPECT_FALSE(Record(english, 182).empty());
  }
  // A size outside the table leaves the prompt as it was.
  for (int16_t size : {int16_t{0}, int16_t{4}, int16_t{-1}, int16_t{226}}) {
    Prompt(2) = "kept";
    p.digitizer.GradeEntrySize = size;
    LoadDigitizeFormWords(p, 1, 42);
    EXPECT_EQ(Prompt(2), "kept") << size;
  }
}

TEST_F(DigitizeWordsTest, TheGradePointPromptGoesToItsStep) {
  p.digitizer.GradePointLabelMode = 2;
  LoadDigitizeFormWords(p, 1, 103);
  EXPECT_EQ(Prompt(3), Record(kEnglish, 276));
  EXPECT_EQ(Prompt(2), "kept");
  Prompt(3) = "kept";
  p.digitizer.GradePointLabelMode = 5;
  LoadDigitizeFormWords(p, 1, 103);
  EXPECT_EQ(Prompt(3), "kept") << "a mode outside 0 to 4 changes nothing";
  p.digitizer.GradePointLabelMode = 0;
  for (int16_t item : {int16_t{100}, int16_t{113}}) {
    LoadDigitizeFormWords(p, 1, item);
    for (int k = 1; k <= 12; ++k) EXPECT_EQ(Prompt(k), "kept") << item << " step " << k;
  }
}

TEST_F(DigitizeWordsTest, TheRuleNoteFollowsThePointsRules) {
  ui::Register(t.ui, "ModGrdData", [](ui::Form& f) { f.Add(ui::Kind::Label, "nbLab"); });
  ui::Form& grid = ui::Load(t.ui, "ModGrdData");
  for (int16_t english : {kEnglish, kChinese}) {
    p.settings.EnglishWords = english;
    const struct {
      int16_t row, record;
    } kCases[] = {{-1, 392}, {0, 391}, {7, 390}};
    for (const auto& c : kCases) {
      p.digitizer.GradeRuleRow = c.row;
      LoadDigitizeFormWords(p, 4, 1);
      EXPECT_EQ(grid.Get("nbLab").caption, Record(english, c.record)) << c.row;
      EXPECT_FALSE(grid.Get("nbLab").caption.empty()) << c.row;
    }
  }
}

}  // namespace
}  // namespace tamsu::words
