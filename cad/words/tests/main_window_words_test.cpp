// The main window's words beyond its own controls: the view commands'
// prompts, the file dialog's title and the picture window's caption, read
// from the installed Tamsu words in both languages, and what a record number
// past the 16-bit range leaves alone.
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

struct MainWindowWordsTest : protamsu::testing::ProgramFixture {
  void SetUp() override {
    ProgramFixture::SetUp();
    const fs::path menu = drive / "ProTamsu" / "DazEdev" / "Menu";
    fs::create_directories(menu);
    for (const char* file : {"eTamsu.Mnu", "cTamsu.Mnu"}) fs::copy_file(fs::path(PROTAMSU_WORD_DIR) / file, menu / file);
    p.settings.EnglishWords = kEnglish;
    ui::Register(t.ui, "LoadPic", [](ui::Form& f) { f.caption = "Picture"; });
  }
  void TearDown() override {
    EXPECT_FALSE(p.words.File17.IsOpen) << "the loader leaves no word file open";
    ProgramFixture::TearDown();
  }

  std::string Record(int16_t english, int16_t n) {
    WordFileScope file(p, english, kDomainTamsu, MissingWordFile::Fail);
    return ReadWordRecord(p, n);
  }
  std::string& Extra(int k) { return p.command.record.ExtraPrompts[static_cast<size_t>(k - 1)]; }
};

TEST_F(MainWindowWordsTest, ViewItemsFillTheirExtraPrompts) {
  // Item, the records of entries 1 and 2; 0: the entry keeps its text.
  const struct {
    int16_t item, first, second;
  } kCases[] = {{22, 138, 139}, {23, 141, 142}, {24, 142, 0}, {32, 145, 146}, {33, 147, 148},
                {25, 0, 0},     {30, 0, 0},     {21, 0, 0},   {34, 0, 0}};
  for (int16_t english : {kEnglish, kChinese}) {
    p.settings.EnglishWords = english;
    for (const auto& c : kCases) {
      Extra(1) = "one", Extra(2) = "two", Extra(3) = "three";
      p.command.record.StepPrompts[0] = "step";
      LoadMainWindowWords(p, 2, c.item);
      EXPECT_EQ(Extra(1), c.first ? Record(english, c.first) : "one") << c.item;
      EXPECT_EQ(Extra(2), c.second ? Record(english, c.second) : "two") << c.item;
      EXPECT_EQ(Extra(3), "three") << c.item;
      EXPECT_EQ(p.command.record.StepPrompts[0], "step") << "the view prompts go to ExtraPrompts only";
    }
  }
  EXPECT_NE(Record(kChinese, 142), Record(kEnglish, 142));
}

TEST_F(MainWindowWordsTest, TheFileDialogTitleIsRecord200PlusItem) {
  for (int16_t english : {kEnglish, kChinese}) {
    p.settings.EnglishWords = english;
    for (int16_t item = 0; item <= 13; ++item) {
      EXPECT_EQ(FileDialogTitle(p, item), Record(english, static_cast<int16_t>(200 + item))) << item;
      EXPECT_FALSE(p.shell.CdlTitle.empty()) << item;
    }
  }
}

TEST_F(MainWindowWordsTest, ATitleRecordPastTheRangeKeepsTheTitle) {
  p.shell.CdlTitle = "before";
  LoadMainWindowWords(p, 4, 32567);  // record 32767, the last there is: past the file's end, empty
  EXPECT_EQ(p.shell.CdlTitle, "");
  p.shell.CdlTitle = "before";
  for (int16_t item : {int16_t{32568}, int16_t{32767}}) {
    EXPECT_EQ(FileDialogTitle(p, item), "before") << item;
  }
  EXPECT_EQ(FileDialogTitle(p, -200), "") << "record 0 is the empty text";
}

TEST_F(MainWindowWordsTest, ThePictureWindowShowsRecord3AndThePath) {
  ui::Form& w = ui::Load(t.ui, "LoadPic");
  for (int16_t english : {kEnglish, kChinese}) {
    p.settings.EnglishWords = english;
    p.files.PicturePath = "C:\\Pictures\\Front View.bmp";
    LoadMainWindowWords(p, 5, 7);  // every item does the same
    EXPECT_EQ(w.caption, Record(english, 3) + "  C:\\Pictures\\Front View.bmp");
    p.files.PicturePath.clear();
    LoadMainWindowWords(p, 5, 0);
    EXPECT_EQ(w.caption, Record(english, 3) + "  ") << "an empty path leaves the two blanks";
  }
}

TEST_F(MainWindowWordsTest, UnlistedGroupsChangeNothing) {
  ui::Form& w = ui::Load(t.ui, "LoadPic");
  p.shell.CdlTitle = "title";
  Extra(1) = "one";
  for (int16_t group : {int16_t{-1}, int16_t{6}, int16_t{7}}) LoadMainWindowWords(p, group, 0);
  EXPECT_EQ(w.caption, "Picture");
  EXPECT_EQ(p.shell.CdlTitle, "title");
  EXPECT_EQ(Extra(1), "one");
}

TEST_F(MainWindowWordsTest, AMissingWordFileLeavesEverything) {
  fs::remove(drive / "ProTamsu" / "DazEdev" / "Menu" / "eTamsu.Mnu");
  p.shell.CdlTitle = "title";
  Extra(1) = "one";
  LoadMainWindowWords(p, 4, 8);
  LoadMainWindowWords(p, 2, 22);
  EXPECT_EQ(p.shell.CdlTitle, "title");
  EXPECT_EQ(Extra(1), "one");
}

}  // namespace
}  // namespace tamsu::words
