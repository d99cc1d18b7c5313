// The journal lines of the commands: every kind of step line, numbers under
// any locale, repetitions, replay, the undo and formula lists, the free
// layers, the trace comparison and the digitized-piece block.
#include "cad/command/tests/command_fixture.h"
#include "testing/comma_locale.h"
#include "testing/word_files.h"

namespace tamsu::command {
namespace {

TEST_F(CommandTest, StepLinesOfEveryKind) {
  // Every field of the step holds a value of its own, so a field written in
  // the wrong place, or an element written by id instead of by number (or the
  // other way round), changes the line.
  const struct {
    int16_t kind;
    int16_t snap;
    bool keepNumbers;  // an executor renumbered: the numbers at the pick are written
    const char* want;
  } kCases[] = {
      {kStepPoint, 10, false, "101,1.5,-2,\"1.5,-2\"\r\n"},  // typed coordinates
      {kStepPoint, 107, false, "107,3,4,5,1.5,-2,0.5,1,2,-3\r\n"},  // a point on a piece segment
      {kStepPoint, 121, false, "121,3,4,5,4,6,7,1.5,-2,0.5,1,2,-3\r\n"},  // crossing of two segments
      {kStepPoint, 122, false, "122,3,4,5,4,6,7,1.5,-2,0.5,1,2,-3\r\n"},
      {kStepPoint, 5, false, "1,5,1.5,-2,2,4,2,3,17\r\n"},
      {kStepPoint, 5, true, "1,5,1.5,-2,72,4,2,3,71\r\n"},
      {kStepPoint, 4, false, "1,4,1.5,-2,2,4,2,3,117\r\n"},  // raw element value
      {kStepPoint, 4, true, "1,4,1.5,-2,72,4,2,3,117\r\n"},  // raw even with the kept numbers
      {kStepValueList, 0, false, "4,1,2.5,0,0,0,-0.5,\"1.5,-2\"\r\n"},
      {kStepElementPair, 0, false, "6,3,17\r\n"},
      {kStepPieceSelection, 0, false, "106,3,17\r\n"},
      {kStepDigiPieceSelection, 0, false, "206,3,17\r\n"},
      {kStepControlPoint, 0, false, "7,104,5\r\n"},  // a list position, not an element
      {8, 0, false, "8,104\r\n"},
      {9, 0, false, "9,4\r\n"},
      {16, 0, false, "16,4\r\n"},
      {11, 0, false, "11,3,4\r\n"},
      {15, 0, false, "15,3,4\r\n"},
      {kStepValueUnjournaled, 0, false, ""},
      {14, 0, false, ""},
  };
  for (const auto& c : kCases) {
    fs::remove(platform::HostPath(store::LayerMacroFile(8)));
    Define("Dat_Test", {{c.kind}});
    auto& in = p_->command.input;
    in.StepText[0] = "1.5,-2";
    in.StepSegmentIndex[0] = 4;
    in.StepSegmentNumber[0] = 5;
    in.StepSegmentIndex2[0] = 6;
    in.StepSegmentNumber2[0] = 7;
    in.StepSegmentX1[0] = 0.5f;
    in.StepSegmentY1[0] = 1;
    in.StepSegmentX2[0] = 2;
    in.StepSegmentY2[0] = -3;
    in.StepPickObject2[0] = 104;
    in.StepPickElement2[0] = 102;
    in.StepPickNumber[0] = 71;
    in.StepPickNumber2[0] = 72;
    in.StepSolutionChoice[0] = 2;
    in.StepElement[0] = 104;
    in.StepElementNumber[0] = 5;
    in.TypedValueList = {1, 2.5f, 0, 0, 0, -0.5f};
    in.KeepPickNumbers = c.keepNumbers ? 1 : 0;
    Pick(c.snap, 1.5f, -2, 103, 117);
    const std::string journal = Journal();
    const std::string record = "0,\"Dat_Test\",1,0,";
    ASSERT_EQ(journal.substr(0, record.size()), record) << c.kind;
    EXPECT_EQ(journal.substr(journal.find("\r\n") + 2), c.want) << "kind " << c.kind << " snap " << c.snap;
    EXPECT_EQ(in.KeepPickNumbers, 0) << "kept only for the command that renumbered";
  }
}

// A user locale with a decimal comma, for the C++ streams and, where one is
// installed, for the C library too.
struct CommaPoint : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

TEST_F(CommandTest, NumbersKeepTheirPointUnderACommaLocale) {
  const std::string savedC = std::setlocale(LC_ALL, nullptr);
  const std::locale savedCpp = std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
  const std::string commaLocale = protamsu::testing::CommaLocale();
  if (!commaLocale.empty()) std::setlocale(LC_ALL, commaLocale.c_str());
  Define("Dat_Test", {{kStepValue}, {kStepValue}});
  Type(0.25f);
  Type(12345.5f);
  std::setlocale(LC_ALL, savedC.c_str());
  std::locale::global(savedCpp);
  EXPECT_EQ(Journal(), "0,\"Dat_Test\",2,0,14\r\n3,0.25\r\n3,12345.5\r\n");
}

// What the user types (at most the seven digits of a Single) comes back from
// the journal as the same Single.
TEST_F(CommandTest, TypedValuesReadBackFromTheJournalBitForBit) {
  for (const char* typed : {"0.3333333", "-0.25", "1E-05", "1E+07", "123456.7", "0.1", "-1E-20", "3.4E+38"}) {
    const float v = std::strtof(typed, nullptr);
    fs::remove(platform::HostPath(store::LayerMacroFile(8)));
    Define("Dat_Test", {{kStepValue}});
    Type(v);
    vb::TextReader in(store::LayerMacroFile(8));
    in.LineInput();  // the command record
    int16_t code = 0;
    float back = 0;
    in.Input(code, back);
    EXPECT_EQ(code, 3);
    EXPECT_EQ(std::memcmp(&back, &v, sizeof v), 0) << v << " came back as " << back;
  }
}

TEST_F(CommandTest, RepeatJournalsOnlyTheNewStepsUntilARepetitionTakesNoEffect) {
  Define("Dat_Repeat", {{kStepPoint}, {kStepValue}}, 2);
  Pick(1, 1, 2);
  Type(3);
  EXPECT_EQ(p_->command.record.CurrentStep, 2) << "waits at its repeat step";
  EXPECT_EQ(p_->command.display.StatusPrompt, "2' ");
  Type(4);
  takesEffect_ = false;
  Type(5);  // not journaled
  takesEffect_ = true;
  Type(6);  // journaled whole again
  EXPECT_EQ(executed_, 4);
  EXPECT_EQ(Journal(),
            "0,\"Dat_Repeat\",2,2,14\r\n"
            "1,1,1,2,0,0,0,0,0\r\n"
            "3,3\r\n"
            "3,4\r\n"
            "0,\"Dat_Repeat\",2,2,15\r\n"
            "1,1,1,2,0,0,0,0,0\r\n"
            "3,6\r\n");
}

// Re-issues the commands of a journal as the replay does: a command record
// names the command, its step lines feed its steps in order with the elements
// found again by their numbers, the command executes when its last step is
// fed, and a further group feeds the steps from the repeat step on.
void Reissue(Program& p, std::string_view windowsPath) {
  std::map<int16_t, int16_t> byNumber{{0, 0}};
  for (int16_t e : {102, 103, 104, 117}) byNumber[p.store.ElemNumber[e]] = e;
  auto& c = p.command;
  auto& r = c.record;
  auto& in = c.input;
  c.BusyMode = kBusyReplay;
  c.ReplayState = {1, 1};
  vb::TextReader journal(windowsPath);
  for (int line = 0; line < 7; ++line) journal.LineInput();  // the layer's opening lines
  int k = 0;  // the step the next step line feeds
  while (!journal.Eof()) {
    vb::TextReader f = vb::TextReader::FromBytes(journal.LineInput());
    int16_t code = 0;
    f.Input(code);
    if (code == 0) {
      f.Input(r.CommandName, r.StepCount, r.RepeatStep);
      BeginCommand(p);
      k = 1;
      continue;
    }
    if (code == -101) {
      int16_t step = 0;
      f.Input(step);
      f.Input(in.StepOffsetX[step - 1], in.StepOffsetY[step - 1]);
      continue;
    }
    const int i = k - 1;
    int16_t a = 0, b = 0, d = 0, e = 0;
    switch (code) {
      case 1:
        r.StepKinds[i] = kStepPoint;
        f.Input(in.StepSnapKind[i], in.StepX[i], in.StepY[i], a, b, in.StepSolutionChoice[i], d, e);
        in.StepX[i] += in.StepOffsetX[i];  // snapped again, then offset
        in.StepY[i] += in.StepOffsetY[i];
        in.StepPickElement2[i] = byNumber.at(a);
        in.StepPickObject2[i] = byNumber.at(b);
        in.StepPickObject[i] = byNumber.at(d);
        in.StepPickElement[i] = byNumber.at(e);
        break;
      case 12:
      case 2:
        r.StepKinds[i] = kStepValue;
        r.StepPickModes[i] = code == 12 ? "NoDcAv" : "";
        f.Input(in.StepValue[i], in.StepText[i]);
        in.StepValueHasText[i] = 1;
        break;
      case 3:
        r.StepKinds[i] = kStepValue;
        f.Input(in.StepValue[i]);
        in.StepValueHasText[i] = 0;
        break;
      case 5:
        r.StepKinds[i] = kStepString;
        f.Input(in.StepText[i]);
        break;
      case 6:
        r.StepKinds[i] = kStepElementPair;
        f.Input(d, e);
        in.StepPickObject[i] = byNumber.at(d);
        in.StepPickElement[i] = byNumber.at(e);
        break;
      default:
        FAIL() << "no step line of code " << code << " in this journal";
    }
    if (k < r.StepCount) {
      ++k;
      continue;
    }
    ExecuteCommand(p);
    r.RecordFromStep = r.RepeatStep;
    k = r.RepeatStep;
  }
  c.ReplayState = {0, 0};
  c.BusyMode = kBusyNone;
}

TEST_F(CommandTest, ReplayingTheJournalGivesTheSameLines) {
  Define("Dat_OpenDart", {{kStepPoint}, {kStepPoint}, {kStepValue, 0, "NoDcAv"}, {kStepValue}, {kStepString}});
  Pick(5, 120.5f, 80, 103, 117);
  p_->command.input.StepOffsetX[1] = 2.5f;
  p_->command.input.StepOffsetY[1] = -0.125f;
  Pick(5, 12.5f, 7, 104, 102);
  Type(2.5f, "A+1", true);
  Type(1.0f / 3);
  p_->command.input.StepText[4] = "Y";
  AdvanceStep(*p_);
  Define("Dat_Pairs", {{kStepElementPair}, {kStepValue}}, 2);
  Pick(0, 0, 0, 104, 117);
  Type(3, "B", true);
  Type(-0.5f);
  Type(1e7f);
  const std::string recorded = Journal();
  ASSERT_EQ(std::count(recorded.begin(), recorded.end(), '\n'), 12) << recorded;

  command::SelectLayer(*p_, 9, 0);
  p_->layers.LayerCommandCount[9] = 13;
  Reissue(*p_, store::LayerMacroFile(8));
  std::string replayed = Journal(9);
  replayed.erase(0, header_.size());
  EXPECT_EQ(replayed, recorded);
  EXPECT_EQ(executed_, 8) << "four executions recorded, four replayed";
}

TEST_F(CommandTest, TheUndoListFollowsTheJournalAndANewCommandEndsTheRedo) {
  p_->shell.UndoWindowOpen = 1;
  p_->grading.RedoDepth = 3;
  p_->grading.RedoButtonEnabled = true;
  p_->shell.SystemLocale = 1028;  // display names are shown
  protamsu::testing::WriteWordFile(drive, "eDspXc.Mnu", {{335, "Open Dart"}});
  Define("Dat_OpenDart", {{kStepValue}}, 1);
  Type(1);
  Type(2);  // a repetition adds no entry
  takesEffect_ = false;
  Type(3);
  takesEffect_ = true;
  Type(4);  // journaled whole again, under the command's own name
  EXPECT_EQ(p_->command.UndoCommandList, (std::vector<std::string>{"14:Open Dart", "15:Open Dart"}));
  EXPECT_EQ(p_->grading.RedoDepth, 0);
  EXPECT_FALSE(p_->grading.RedoButtonEnabled);
  EXPECT_EQ(Journal(),
            "0,\"Dat_OpenDart\",1,1,14\r\n3,1\r\n3,2\r\n"
            "0,\"Dat_OpenDart\",1,1,15\r\n3,4\r\n");
}

TEST_F(CommandTest, TheFormulaListTakesEveryTypedValue) {
  p_->shell.FormulaWindowOpen = 1;
  Define("Dat_Test", {{kStepValue}, {kStepValue}, {kStepPoint}, {kStepString}});
  Type(2.5f, "A+1", true);
  Type(45);
  p_->command.input.StepText[2] = "3,4";
  Pick(10, 3, 4);
  p_->command.input.StepText[3] = "Y";
  AdvanceStep(*p_);
  EXPECT_EQ(p_->formulas.FormulaEntries, (std::vector<std::string>{"14:A+1", "14:45", "14:3,4"}));
}

TEST_F(CommandTest, NothingIsJournaledOnAFreeLayerOrToAMissingSideJournal) {
  command::SelectLayer(*p_, 3, 0);
  Define("Dat_Test", {{kStepValue}});
  Type(1);
  EXPECT_EQ(executed_, 1);
  EXPECT_EQ(Journal(), "");
  EXPECT_FALSE(fs::exists(platform::HostPath(store::LayerMacroFile(3))));

  command::SelectLayer(*p_, 8, 0);
  p_->layers.LayerCommandCount[8] = 13;
  p_->command.SideJournalLayer = 8;
  Define("Dat_Test", {{kStepValue}});
  Type(2);
  EXPECT_EQ(Journal(0), "0,\"Dat_Test\",1,0,0\r\n3,2\r\n") << "side journal: sequence placeholder 0";
  EXPECT_EQ(p_->layers.LayerCommandCount[8], 13);

  p_->command.SideJournalLayer = 3;  // no side journal is open for a free layer
  Define("Dat_Test", {{kStepValue}});
  Type(3);
  EXPECT_EQ(Journal(0), "0,\"Dat_Test\",1,0,0\r\n3,2\r\n");
}

TEST_F(CommandTest, ATraceMismatchIsAskedAboutAfterTheCommand) {
  for (int16_t answer : {int16_t{6}, int16_t{7}}) {
    messages_.clear();
    recorder_.answer = answer;
    auto& t = p_->traces;
    t.GradeTraceMode = 3;
    t.TraceMismatchCommand = 5;
    t.TraceMismatchFound = 9;
    Define("Dat_Test", {{kStepValue}});
    Type(1);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].first, 87);
    EXPECT_EQ(t.TraceMismatchFound, 0);
    EXPECT_EQ(t.TraceMismatchCommand, answer == 6 ? 0 : -1);
  }
}

// ---- The digitized-piece block ----------------------------------------------------

class DigiBlockTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    CurrentObject() = 102;
    // What the edit collected of the piece.
    auto& lists = p_->digitizer;
    lists.DigiGradePointList = {{1.5f, 2.5f, 7}};
    lists.BlockTempPoints = {{5, 6, 1}, {7, 8, 0}, {9, 9, 1}};
    lists.DigiMarkList = {{10, 20, 65, 3, 0}, {30, 40, 66, 0, -4}};
    // The edit of a digitized piece asks for the rewrite instead of journaling itself.
    RegisterExecutor(*p_, ExecutorId::RunDigitizeCommand, [](Program& p) { p.command.DigiBlockRewrite = 1; });
  }
  void WriteJournal(const std::string& text) {
    std::ofstream(platform::HostPath(store::LayerMacroFile(8)), std::ios::binary) << text;
  }
  void Edit() {
    Define("Pdg_MovePt", {{kStepValue}});
    Type(1);
  }
  static std::string Block(const std::string& piece, const std::string& points) {
    return "\"BF\",3,2,1," + piece + "\r\n9,9,9,9,9\r\n" + points;
  }
  const std::string oldPoints_ =
      "0,0,1,0,0\r\n0,0,1,0,0\r\n0,0,0,0,0\r\n1,2,64,-5,7\r\n3,4,64,-1,-2\r\n";
};

TEST_F(DigiBlockTest, RewritesTheBlockOfThePieceByItsWholeNumber) {
  const std::string head = "-1,0,16777215\r\n0,\"Pdg_Digi\",1,0,1\r\n";
  const std::string tail = "0,\"Pdg_Other\",1,0,3\r\n";
  WriteJournal(head + Block("12", oldPoints_) + Block("2", oldPoints_) + tail);
  Edit();
  EXPECT_TRUE(messages_.empty()) << messages_[0].second;
  EXPECT_EQ(Journal(), head + Block("12", oldPoints_) +
                           Block("2",
                                 "1.5,2.5,7,0,0\r\n"
                                 "5,6,1,0,0\r\n7,8,0,0,0\r\n"
                                 "10,20,65,-3,7\r\n30,40,66,-1281,-4\r\n") +
                           tail);
  EXPECT_EQ(p_->command.DigiBlockRewrite, 0);
  EXPECT_FALSE(fs::exists(platform::HostPath(kDigiBlockWorkFile)));
}

TEST_F(DigiBlockTest, ABlockShorterThanThePieceLeavesTheJournalAlone) {
  const std::string journal = Block("2", "0,0,1,0,0\r\n1,2,64,-5,7\r\n") + "0,\"Pdg_Other\",1,0,3\r\n";
  WriteJournal(journal);
  Edit();
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].first, 1000);
  EXPECT_EQ(Journal(), journal);
  EXPECT_EQ(p_->command.DigiBlockRewrite, 0);
}

}  // namespace
}  // namespace tamsu::command
