// Display names of commands: looked up by the exact name in the word file of
// the chosen language, only off a US English system.
#include "cad/words/command_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cad/program.h"
#include "cad/words/words.h"
#include "testing/program_fixture.h"
#include "testing/word_files.h"

namespace {

struct CommandNames : protamsu::testing::ProgramFixture {
  void SetUp() override {
    ProgramFixture::SetUp();
    p.shell.SystemLocale = 1028;
  }
  std::string Translated(const std::string& name) {
    p.command.record.CommandName = name;
    tamsu::words::TranslateCommandName(p);
    EXPECT_FALSE(p.words.File17.IsOpen) << name;
    return p.command.record.CommandName;
  }
};

TEST_F(CommandNames, ANameTakesTheTextOfItsRecordCharacterForCharacter) {
  protamsu::testing::WriteWordFile(drive, "eDspXc.Mnu",
                                   {{1, "Absolute"}, {220, "Control Pt"}, {674, "Mirror Mold"}, {691, "Hole"}});
  const struct {
    const char* name;
    const char* shown;
  } kCases[] = {
      {"Pt_Absolute", "Absolute"},     {"Mld_MirrorMold", "Mirror Mold"}, {"Sym_Hole", "Hole"},
      {"Pcs_CtrlPt", "Control Pt"},    {"Pcs_Ctrl Pt", "Control Pt"},     // an older spelling shares the record
      {"pt_absolute", "pt_absolute"},  // case counts
      {"Pt_Absolute ", "Pt_Absolute "}, {"", ""}, {"Xyz_Unknown", "Xyz_Unknown"},
      {"Pt_RelXY", ""},  // a record without text empties the name
  };
  for (const auto& c : kCases) EXPECT_EQ(Translated(c.name), c.shown) << '"' << c.name << '"';
  EXPECT_EQ(Translated("Absolute"), "Absolute") << "a display name is no command name";
}

TEST_F(CommandNames, TheLanguageFollowsTheWordsWhateverTheLocale) {
  protamsu::testing::WriteWordFile(drive, "eDspXc.Mnu", {{335, "Open Dart"}});
  protamsu::testing::WriteWordFile(drive, "cDspXc.Mnu", {{335, "C Open Dart"}});
  p.settings.EnglishWords = 0;
  EXPECT_EQ(Translated("Dat_OpenDart"), "C Open Dart");
  p.settings.EnglishWords = 1;
  EXPECT_EQ(Translated("Dat_OpenDart"), "Open Dart");
  p.shell.SystemLocale = 1033;  // a US English system shows the words too
  EXPECT_EQ(Translated("Dat_OpenDart"), "Open Dart");
}

TEST_F(CommandNames, AWordFileThatCannotBeReadKeepsTheNameWithoutAMessage) {
  EXPECT_EQ(Translated("Dat_OpenDart"), "Dat_OpenDart");  // no word folder
  protamsu::testing::WriteWordFile(drive, "cDspXc.Mnu", {{335, "other language"}});
  EXPECT_EQ(Translated("Dat_OpenDart"), "Dat_OpenDart");  // no file of this language
  protamsu::testing::WriteWordFile(drive, "eDspXc.Mnu", {{335, std::string(64, 'A')}});
  EXPECT_EQ(Translated("Dat_OpenDart"), "Dat_OpenDart");  // a text field without its end
  EXPECT_TRUE(messages.empty());
}

}  // namespace

// The installed display names: each language has its own text for the name
// table's records, older spellings sharing theirs.
TEST_F(CommandNames, TheInstalledNamesShowTheirRecordsInBothLanguages) {
  const std::filesystem::path menu = drive / "ProTamsu" / "DazEdev" / "Menu";
  std::filesystem::create_directories(menu);
  for (const char* file : {"eDspXc.Mnu", "cDspXc.Mnu"})
    std::filesystem::copy_file(std::filesystem::path(PROTAMSU_WORD_DIR) / file, menu / file);
  std::string shown[2];
  for (int16_t english : {int16_t{1}, int16_t{0}}) {
    p.settings.EnglishWords = english;
    std::string record1, record220;
    {
      tamsu::words::WordFileScope file(p, english, tamsu::words::kDomainDspXc, tamsu::words::MissingWordFile::Fail);
      record1 = tamsu::words::ReadWordRecord(p, 1);
      record220 = tamsu::words::ReadWordRecord(p, 220);
    }
    EXPECT_FALSE(record1.empty());
    EXPECT_EQ(Translated("Pt_Absolute"), record1);
    EXPECT_EQ(Translated("Pcs_Ctrl Pt"), record220);
    EXPECT_EQ(Translated("Pcs_CtrlPt"), record220);
    shown[english] = record1;
  }
  EXPECT_NE(shown[0], shown[1]) << "each language its own words";
  p.shell.SystemLocale = 1033;
  EXPECT_EQ(Translated("Pt_Absolute"), shown[0]) << "a US English system shows the words too";
}
