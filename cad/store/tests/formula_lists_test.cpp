// The undo and formula lists of a journal and the rewrite of edited formulas:
// what is listed under which command number, what a changed formula turns its
// line into, what is never touched, and that the journal stays whole and
// writable whatever the rewrite meets.
#include "cad/store/formula_lists.h"

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "cad/store/journal_file.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"
#include "store_fixture.h"
#include "testing/word_files.h"

namespace storetest {
namespace {

using namespace tamsu::store;

const char* const kJournal[] = {
    "-1,0,0",
    "0,\"Pt_Absolute\",2,0,1",
    "1,10,1.5,2,0,0,0,0,0",
    "2,12.5,\"A+1\"",
    "0,\"Dat_OpenDart\",3,0,2",
    "3,4",
    "-34,\"5*2\"",
    "0,\"Dgt_Begin\",1,0,3",
    "2,7,\"7\"",
    "3,8",
    "\"CE\",0",
    "0,\"Crv_Draw\",3,0,4",
    "101,1,2,\"1,2\"",
    "4,1,2,3,0,0,0,\"1 2 3\"",
    "12,2.5,\"2.5\"",
    "0,\"UsPcs=0 [2026-12-26]\",0,0,0",
};

struct FormulaTest : StoreFixture {
  void SetUp() override {
    StoreFixture::SetUp();
    p.journals.LayerMacroPath = "C:\\ProTamsu\\Temp\\Layer7.Mac";
    p.command.JournalLayer = 7;
    p.layers.CurrentLayer = 7;
    std::ofstream f(temp / "Layer7.Mac", std::ios::binary);
    for (const char* line : kJournal) f << line << "\r\n";
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> v;
    std::string all = Read("Layer7.Mac");
    for (size_t start = 0; start < all.size();) {
      const size_t end = all.find("\r\n", start);
      v.push_back(all.substr(start, end - start));
      start = end + 2;
    }
    return v;
  }
  std::vector<std::string>& Entries() { return p.formulas.FormulaEntries; }
};

TEST_F(FormulaTest, TheUndoListShowsEveryNumberedCommand) {
  p.command.record.CommandName = "Pcs_Move";  // a command in progress keeps its record
  p.shell.SystemLocale = 1028;  // display names are shown; names without one keep their own
  protamsu::testing::WriteWordFile(drive, "eDspXc.Mnu", {{1, "[Pt_Absolute]"}, {335, "[Dat_OpenDart]"}});
  LoadUndoList(p);
  EXPECT_EQ(p.command.UndoCommandList,
            (std::vector<std::string>{"1:[Pt_Absolute]", "2:[Dat_OpenDart]", "3:Dgt_Begin", "4:Crv_Draw"}));
  EXPECT_EQ(p.command.record.CommandName, "Pcs_Move");

  // A journal that cannot be read lists nothing and leaves the file writable.
  p.journals.LayerMacroPath = "C:\\ProTamsu\\Temp\\Layer8.Mac";
  LoadUndoList(p);
  EXPECT_TRUE(p.command.UndoCommandList.empty());
}

TEST_F(FormulaTest, TheFormulaListNumbersEachValueByItsCommand) {
  p.formulas.FormulaIndex = 3;
  p.formulas.FormulaChanged = 1;
  LoadFormulaList(p);
  // The parameter -34 precedes the record of its command, number 3; the
  // digitized block is listed nowhere.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"1:A+1", "2:4", "3:5*2", "4:1,2", "4:1 2 3", "4:2.5"}));
  EXPECT_EQ(p.formulas.FormulaIndex, -1);
  EXPECT_EQ(p.formulas.FormulaChanged, 0);
}

TEST_F(FormulaTest, ChangedFormulasAreWrittenBackIntoTheJournal) {
  LoadFormulaList(p);
  Entries()[0] = "@1:*";          // a size-code formula keeps its text: code 2
  Entries()[1] = "@2:4*2";        // a plain number: code 3 with the value
  Entries()[2] = "@3:(";          // does not evaluate: the line stays
  Entries()[3] = "@4:3,4";        // a coordinate pair
  Entries()[4] = "@4:7 8";        // a list of two: the rest of the six are 0
  Entries()[5] = "@4:2.5+1";      // a 12 line stays 12
  p.settings.EighthsDisplayOff = 0;
  SaveFormulaList(p);
  EXPECT_EQ(p.settings.EighthsDisplayOff, 0) << "inches still shown in eighths after the decimal formula";
  std::vector<std::string> want(std::begin(kJournal), std::end(kJournal));
  want[3] = "2,0,\"*\"";
  want[5] = "3,8";
  want[12] = "101,3,4,\"3,4\"";
  want[13] = "4,7,8,0,0,0,0,\"7 8\"";
  want[14] = "12,3.5,\"2.5+1\"";
  EXPECT_EQ(Lines(), want);
  EXPECT_EQ(messages, std::vector<int16_t>{23});  // the formula that failed
  EXPECT_EQ(p.formulas.FormulaIndex, 5);

  // The journal is ready for the next command.
  AppendJournalLines(p, kLayerJournalFile, {"0,\"Pt_Absolute\",2,0,5"});
  EXPECT_EQ(Lines().back(), "0,\"Pt_Absolute\",2,0,5");
}

TEST_F(FormulaTest, AListOfOneValueIsWrittenBack) {
  LoadFormulaList(p);
  Entries()[4] = "@4:9";
  SaveFormulaList(p);
  EXPECT_EQ(Lines()[13], "4,9,0,0,0,0,0,\"9\"");
}

// Saved again after more edits, without listing anew, the list is read from its first entry.
TEST_F(FormulaTest, ASecondSaveWritesTheEntriesChangedSince) {
  LoadFormulaList(p);
  Entries()[1] = "@2:5";
  SaveFormulaList(p);
  Entries()[5] = "@4:7.5";
  SaveFormulaList(p);
  EXPECT_EQ(Lines()[5], "3,5");
  EXPECT_EQ(Lines()[14], "12,7.5,\"7.5\"");
}

// A value ahead of every command record belongs to no command: number 0.
TEST_F(FormulaTest, AValueBeforeAnyCommandIsListedUnderNone) {
  {
    std::ofstream f(temp / "Layer7.Mac", std::ios::binary | std::ios::trunc);
    f << "-1,0,0\r\n3,5\r\n0,\"Pt_Absolute\",2,0,1\r\n3,6\r\n";
  }
  LoadFormulaList(p);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"0:5", "1:6"}));
}

// A journal cut short inside a digitized block is listed and rewritten up to its last line, no further.
TEST_F(FormulaTest, AJournalEndingInsideADigitizedBlockIsRewrittenWhole) {
  const std::vector<std::string> lines = {"-1,0,0", "0,\"Pt_Absolute\",2,0,1", "3,4", "0,\"Dgt_Begin\",1,0,2",
                                          "2,7,\"7\""};
  {
    std::ofstream f(temp / "Layer7.Mac", std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines) f << line << "\r\n";
  }
  LoadFormulaList(p);
  ASSERT_EQ(Entries(), std::vector<std::string>{"1:4"});
  Entries()[0] = "@1:5";
  SaveFormulaList(p);
  std::vector<std::string> want = lines;
  want[2] = "3,5";
  EXPECT_EQ(Lines(), want);
}

TEST_F(FormulaTest, UnchangedAndEmptyEntriesLeaveTheJournalAsItWas) {
  LoadFormulaList(p);
  Entries()[0] = "@1:";
  SaveFormulaList(p);
  EXPECT_EQ(Lines(), std::vector<std::string>(std::begin(kJournal), std::end(kJournal)));
}

// A save with nothing changed leaves the journal file itself in place.
TEST_F(FormulaTest, ASaveWithNothingChangedDoesNotRewriteTheJournal) {
  LoadFormulaList(p);
  struct stat was {}, now {};
  ::stat((temp / "Layer7.Mac").c_str(), &was);
  SaveFormulaList(p);
  ::stat((temp / "Layer7.Mac").c_str(), &now);
  EXPECT_EQ(now.st_ino, was.st_ino);
}

// A damaged value line is told with the layer, the command it belongs to
// and the line; the entries before it stay, the journal is not touched.
TEST_F(FormulaTest, ADamagedLineIsToldWithItsLayerCommandAndLine) {
  const struct {
    const char* name;
    size_t at;  // the line of kJournal replaced
    const char* damaged;
    size_t listed;
    std::string command;  // field 2 of the message's extra starts so
    const char* shown = nullptr;  // the line as told, when not the whole of it
  } kCases[] = {
      {"a value that is no number", 5, "3,\"not a number\"", 1, "2 "},
      {"a formula record cut short", 3, "2,12.5", 0, "1 "},
      {"a damaged line before any command", 1, "2,x,\"A\"", 0, "-"},
      {"a long line is told by its first 40 characters", 5, "3,\"abcdefghijklmnopqrstuvwxyz0123456789ABCDEF\"", 1, "2 ",
       "3,\"abcdefghijklmnopqrstuvwxyz0123456789A..."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines(std::begin(kJournal), std::end(kJournal));
    lines[c.at] = c.damaged;
    {
      std::ofstream f(temp / "Layer7.Mac", std::ios::binary | std::ios::trunc);
      for (const std::string& line : lines) f << line << "\r\n";
    }
    const std::string before = Read("Layer7.Mac");
    messages.clear();
    messageTexts.clear();
    LoadFormulaList(p);
    EXPECT_EQ(Entries().size(), c.listed);
    ASSERT_EQ(messages, std::vector<int16_t>{tamsu::words::kMsgJournalLineUnreadable});
    const std::string& extra = messageTexts[0];
    const size_t tab1 = extra.find('\t'), tab2 = extra.find('\t', tab1 + 1);
    ASSERT_NE(tab2, std::string::npos) << extra;
    EXPECT_EQ(extra.substr(0, tab1), "1") << "layer 7 as the user counts it";
    EXPECT_EQ(extra.substr(tab1 + 1, c.command.size()), c.command) << extra;
    EXPECT_EQ(extra.substr(tab2 + 1), c.shown ? c.shown : c.damaged);
    EXPECT_EQ(Read("Layer7.Mac"), before);
  }
}

TEST_F(FormulaTest, ASaveThatCannotReadTheJournalChangesNothing) {
  p.journals.LayerMacroPath = "C:\\ProTamsu\\Temp\\Layer9.Mac";
  EXPECT_THROW(SaveFormulaList(p), vb::Error);
  EXPECT_FALSE(fs::exists(temp / "Layer9.Mac"));
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(temp)) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"Layer7.Mac"});  // no work file left behind
}

}  // namespace
}  // namespace storetest
