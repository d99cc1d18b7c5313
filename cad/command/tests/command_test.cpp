// The command engine driven as the palettes, the picks and the keyboard drive
// it: a command is defined and started, its steps are answered, it executes
// through a registered family executor and its journal lines are checked
// byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <locale>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/command/journal.h"
#include "cad/program.h"
#include "cad/store/layers.h"
#include "common/vb_text_file.h"
#include "platform/canvas.h"
#include "platform/paths.h"
#include "platform/printer.h"
#include "platform/services.h"
#include "platform/ui_test_backend.h"
#include "testing/temp_drive.h"

namespace tamsu::command {
namespace {

namespace fs = std::filesystem;

struct StepDef {
  int16_t kind;
  int16_t op = 0;
  const char* pickMode = "";
  const char* prompt = "";
};

class CommandTest;
CommandTest* current = nullptr;  // the running test, for the plain executors below

class CommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    current = this;
    p_ = std::make_unique<Program>();
    auto& c = p_->command;
    p_->storeHooks.CancelCommand = CancelCommand;
    store::SelectLayer(*p_, 8, 0);  // a fresh journaled layer: its journal holds the opening lines
    header_ = Journal();
    ASSERT_EQ(std::count(header_.begin(), header_.end(), '\n'), 7);
    c.SessionDateStamp = " [2026/12/26]";
    p_->layers.LayerCommandCount[8] = 13;
    for (auto [element, number] : std::map<int16_t, int16_t>{{103, 3}, {117, 17}, {104, 4}, {102, 2}})
      p_->store.ElemNumber[element] = number;
    p_->messages.Sink = [this](int16_t n, std::string_view text) {
      messages_.push_back({n, std::string(text)});
      return int16_t{0};
    };
    // The work buffers' markers are erased on every redraw of the buffers.
    p_->work.hooks.DrawHighlightMarkers = [this](Program&, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t) {
      calls_.push_back("EraseBufferMarkers");
    };
    auto& s = c.services;
    s.LoadFormWords = [this](Program& p, WordLoader w, int16_t group, int16_t item) {
      words_.push_back({static_cast<int>(w), group, item});
      p.command.record.StepPrompts[0] = "words " + std::to_string(group) + "," + std::to_string(item);
    };
    RegisterExecutor(*p_, ExecutorId::RunDartCommand, [](Program& p) {
      ++current->executed_;
      p.command.record.CommandDone = current->takesEffect_ ? 1 : 0;
    });
  }
  void TearDown() override {
    p_.reset();
    windows_.reset();
  }

  // A palette button: clear what runs, write the record, start.
  void Define(const std::string& name, std::vector<StepDef> steps, int16_t repeat = 0) {
    ClearCommand(*p_);
    auto& r = p_->command.record;
    r.CommandName = name;
    r.StepCount = static_cast<int16_t>(steps.size());
    for (size_t i = 0; i < steps.size(); ++i) {
      r.StepKinds[i] = steps[i].kind;
      r.StepOps[i] = steps[i].op;
      r.StepPickModes[i] = steps[i].pickMode;
      r.StepPrompts[i] = steps[i].prompt;
    }
    r.RepeatStep = repeat;
    StartCommand(*p_);
  }
  // A pick accepted by the pick validation.
  void Pick(int16_t snap, float x, float y, int16_t object = 0, int16_t element = 0) {
    auto& in = p_->command.input;
    const int i = p_->command.record.CurrentStep - 1;
    in.StepSnapKind[i] = snap;
    in.StepX[i] = x;
    in.StepY[i] = y;
    in.StepPickObject[i] = object;
    in.StepPickElement[i] = element;
    AdvanceStep(*p_);
  }
  // A value accepted by the keyboard check.
  void Type(float value, const std::string& text = "", bool journaledText = false) {
    auto& in = p_->command.input;
    const int i = p_->command.record.CurrentStep - 1;
    in.StepValue[i] = value;
    in.StepText[i] = text;
    in.StepValueHasText[i] = journaledText ? 1 : 0;
    AdvanceStep(*p_);
  }
  // The journal as written, without the opening lines of the layer.
  std::string Journal(int16_t layer = 8) const {
    std::ifstream f(platform::HostPath(LayerMacroPath(layer)), std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    std::string text = ss.str();
    if (layer == 8 && text.compare(0, header_.size(), header_) == 0) text.erase(0, header_.size());
    return text;
  }

  // A window system for the cases that open or close windows by name; the
  // windows are registered by the case and logged as they show and unload.
  struct Windows {
    explicit Windows(const fs::path& printed) : queue(printed) {}
    platform::ui::test::TestUi t;
    platform::Canvas canvas{8, 8};
    platform::FolderQueue queue;
    platform::Printer printer{queue};
    platform::RawSpooler spooler{queue};
    platform::Services os{t.ui, t.windows, canvas, printer, spooler};
  };
  std::unique_ptr<Windows> windows_;
  // Gives the program a window system with these forms registered.
  void UseWindows(std::initializer_list<std::string> forms) {
    windows_ = std::make_unique<Windows>(drive_.Root() / "printed");
    p_->shell.os = &windows_->os;
    for (const std::string& name : forms)
      platform::ui::Register(windows_->t.ui, name, [this, name](platform::ui::Form& f) {
        f.on.Load = [this, name](platform::ui::Form&) { calls_.push_back("Load " + name); };
        f.on.Unload = [this, name](platform::ui::Form&, int16_t&) { calls_.push_back("Unload " + name); };
      });
  }

  protamsu::testing::TempDrive drive_{"command", {"ProTamsu/Temp"}};
  std::string header_;  // the opening lines SelectLayer wrote
  std::unique_ptr<Program> p_;
  std::vector<std::pair<int16_t, std::string>> messages_;
  std::vector<std::string> calls_;
  struct Words { int loader, group, item; };
  std::vector<Words> words_;
  int16_t& CurrentObject() { return p_->store.CurrentObject; }
  int executed_ = 0;
  bool takesEffect_ = true;
};

// ---- Start, prompts and execution ----------------------------------------------

TEST_F(CommandTest, FiveStepDartIsJournaledLineByLine) {
  Define("Dat_OpenDart", {{kStepPoint, 0, "", "Tip"},
                          {kStepPoint, 0, "", "Leg"},
                          {kStepValue, 0, "NoDcAv", "Width"},
                          {kStepValue, 0, "", "Angle"},
                          {kStepString, 0, "", "Side"}});
  EXPECT_EQ(p_->command.record.CommandFamily, "Pcs");
  EXPECT_EQ(p_->command.record.CommandPrefix, "Dat");
  EXPECT_EQ(p_->command.record.CommandVerb, "OpenDart");
  EXPECT_EQ(p_->command.display.StatusPrompt, "1' Tip");
  EXPECT_TRUE(p_->command.display.PromptItemVisible[4]);
  EXPECT_FALSE(p_->command.display.PromptItemVisible[5]);
  EXPECT_EQ(p_->command.display.PromptItems[1], "2' Leg");

  Pick(5, 120.5f, 80, 103, 117);
  EXPECT_EQ(p_->command.display.StatusPrompt, "2' Leg");
  auto& in = p_->command.input;
  in.StepOffsetX[1] = 2.5f;  // typed on top of the snapped point
  Pick(5, 12.5f, 7);
  Type(2.5f, "A+1", true);
  Type(45);
  in.StepText[4] = "Y";
  AdvanceStep(*p_);

  EXPECT_EQ(executed_, 1);
  EXPECT_EQ(Journal(),
            "0,\"Dat_OpenDart\",5,0,14\r\n"
            "1,5,120.5,80,0,0,0,3,17\r\n"
            "-101,2,2.5,0\r\n"
            "1,5,10,7,0,0,0,0,0\r\n"
            "12,2.5,\"A+1\"\r\n"
            "3,45\r\n"
            "5,\"Y\"\r\n");
  EXPECT_EQ(p_->layers.LayerCommandCount[8], 14);
  EXPECT_EQ(p_->command.record.StepCount, 0) << "no repeat step: the command ends";
  EXPECT_EQ(p_->command.record.CommandName, "");
}

TEST_F(CommandTest, TwelveStepsExecuteAtTheLastAndRepeatFromTheirRepeatStep) {
  std::vector<StepDef> steps(12, StepDef{kStepValue});
  Define("Dat_Twelve", steps, 7);
  for (int k = 1; k <= 11; ++k) Type(float(k));
  EXPECT_EQ(executed_, 0);
  EXPECT_EQ(p_->command.record.CurrentStep, 12);
  Type(12);
  EXPECT_EQ(executed_, 1);
  EXPECT_EQ(p_->command.record.CurrentStep, 7);
  for (int k = 7; k <= 12; ++k) Type(float(100 + k));
  EXPECT_EQ(executed_, 2);
  std::string want = "0,\"Dat_Twelve\",12,7,14\r\n";
  for (int k = 1; k <= 12; ++k) want += "3," + std::to_string(k) + "\r\n";
  for (int k = 7; k <= 12; ++k) want += "3," + std::to_string(100 + k) + "\r\n";
  EXPECT_EQ(Journal(), want);
}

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
    fs::remove(platform::HostPath(LayerMacroPath(8)));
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

// A journal line is a Write # record: built field by field it is the record
// common's writer gives for the same values.
TEST(JournalLineTest, IsTheWriteRecordOfItsFields) {
  const struct {
    std::string built, record;
  } kCases[] = {
      {JournalLine().Int(0).Str("Dat_OpenDart").Int(5).Int(0).Int(14).text(),
       vb::WriteRecord(int16_t{0}, "Dat_OpenDart", int16_t{5}, int16_t{0}, int16_t{14})},
      {JournalLine().Int(-101).Int(2).Single(2.5f).Single(0).text(),
       vb::WriteRecord(int16_t{-101}, int16_t{2}, 2.5f, 0.0f)},
      {JournalLine().Int(3).Single(1e7f).text(), vb::WriteRecord(int16_t{3}, 1e7f)},
      {JournalLine().Int(3).Single(-0.25f).text(), vb::WriteRecord(int16_t{3}, -0.25f)},
      {JournalLine().Int(3).Single(1.0f / 3).text(), vb::WriteRecord(int16_t{3}, 1.0f / 3)},
      {JournalLine().Int(101).Single(1.5e-5f).Single(-2).Str("1.5,-2").text(),
       vb::WriteRecord(int16_t{101}, 1.5e-5f, -2.0f, "1.5,-2")},
      {JournalLine().Int(5).Str("").text(), vb::WriteRecord(int16_t{5}, "")},
      {JournalLine().Int(6).Int(-32768).Int(32767).text(), vb::WriteRecord(int16_t{6}, int16_t{-32768}, int16_t{32767})},
  };
  for (const auto& c : kCases) EXPECT_EQ(c.built, c.record);
  EXPECT_EQ(kCases[0].built, "0,\"Dat_OpenDart\",5,0,14");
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
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) std::setlocale(LC_ALL, "fr_FR.UTF-8");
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
    fs::remove(platform::HostPath(LayerMacroPath(8)));
    Define("Dat_Test", {{kStepValue}});
    Type(v);
    vb::TextReader in(LayerMacroPath(8));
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

  store::SelectLayer(*p_, 9, 0);
  p_->layers.LayerCommandCount[9] = 13;
  Reissue(*p_, LayerMacroPath(8));
  std::string replayed = Journal(9);
  replayed.erase(0, header_.size());
  EXPECT_EQ(replayed, recorded);
  EXPECT_EQ(executed_, 8) << "four executions recorded, four replayed";
}

TEST_F(CommandTest, TheUndoListFollowsTheJournalAndANewCommandEndsTheRedo) {
  p_->neighbours.UndoWindowOpen = 1;
  p_->command.RedoRingPosition = 3;
  p_->command.RedoButtonEnabled = true;
  p_->command.services.TranslateCommandName = [](Program& p) { p.command.record.CommandName = "Open Dart"; };
  Define("Dat_OpenDart", {{kStepValue}}, 1);
  Type(1);
  Type(2);  // a repetition adds no entry
  takesEffect_ = false;
  Type(3);
  takesEffect_ = true;
  Type(4);  // journaled whole again, under the command's own name
  EXPECT_EQ(p_->command.UndoCommandList, (std::vector<std::string>{"14:Open Dart", "15:Open Dart"}));
  EXPECT_EQ(p_->command.RedoRingPosition, 0);
  EXPECT_FALSE(p_->command.RedoButtonEnabled);
  EXPECT_EQ(Journal(),
            "0,\"Dat_OpenDart\",1,1,14\r\n3,1\r\n3,2\r\n"
            "0,\"Dat_OpenDart\",1,1,15\r\n3,4\r\n");
}

TEST_F(CommandTest, TheFormulaListTakesEveryTypedValue) {
  p_->neighbours.FormulaWindowOpen = 1;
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
  store::SelectLayer(*p_, 3, 0);
  Define("Dat_Test", {{kStepValue}});
  Type(1);
  EXPECT_EQ(executed_, 1);
  EXPECT_EQ(Journal(), "");
  EXPECT_FALSE(fs::exists(platform::HostPath(LayerMacroPath(3))));

  store::SelectLayer(*p_, 8, 0);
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
    p_->messages.Sink = [&](int16_t n, std::string_view) {
      messages_.push_back({n, ""});
      return answer;
    };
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

// ---- The empty family ------------------------------------------------------------

TEST_F(CommandTest, SizeCopiesStayInsideTheTable) {
  const struct {
    float a, b;
    int16_t sizes;
    bool extrapolate;
    float want4;  // size 4 (Siz_CpyCode target 4) or the target's value below
    int16_t target;
  } kCases[] = {
      {3, 4, 5, true, 2 * 109 - 104, 4},  // next size: extrapolated from the two before
      {3, 4, 5, false, 109, 4},
      {1, 2, 5, true, 101, 2},            // no size 0 to extrapolate from
      {5, 4, 5, true, 125, 4},            // size 6 does not exist: copied
      {5, 4, 6, true, 2 * 125 - 136, 4},  // previous size: extrapolated from the two after
      {2, 5, 6, true, 104, 5},            // not a neighbour: copied
      {0, 2, 5, false, 104, 2},           // no size 0: nothing written
      {2, -1, 5, false, 101, 1},          // no size -1: nothing written
      {3, 3, 5, false, 109, 3},
      {7, 2, 6, false, 104, 2},           // beyond SizeCount
      {2.5f, 4, 5, false, 104, 4},        // 2.5 is size 2 (half to even)
  };
  static int grids;
  grids = 0;
  RegisterExecutor(*p_, ExecutorId::DrawSizeGrid, [](Program&) { ++grids; });
  for (const auto& c : kCases) {
    auto& t = p_->sizeTable;
    t = {};
    t.SizeCount = c.sizes;
    t.CodeCount = 2;
    t.SizeExtrapolate = c.extrapolate ? 1 : 0;
    for (int16_t code = 1; code <= 2; ++code)
      for (int16_t size = 1; size <= 6; ++size) t.Value(code, size) = float(code * 100 + size * size);
    Define("Siz_CpyCode", {{kStepValue}, {kStepValue}});
    Type(c.a);
    Type(c.b);
    SCOPED_TRACE(std::to_string(c.a) + " -> " + std::to_string(c.b));
    EXPECT_EQ(t.Value(1, c.target), c.want4);
    EXPECT_EQ(t.Value(2, c.target) - t.Value(1, c.target), 100) << "every code is written alike";
  }
  EXPECT_EQ(grids, static_cast<int>(std::size(kCases))) << "the grid is redrawn all the same";
  EXPECT_EQ(Journal(), "") << "the empty family is never journaled";
  EXPECT_EQ(p_->command.MacroLayer, 8);
}

TEST_F(CommandTest, CodeCopyRefusesCodesBelowOne) {
  auto& t = p_->sizeTable;
  t.SizeCount = 2;
  t.CodeCount = 3;
  t.Value(1, 1) = 1;
  t.Value(2, 2) = 22;
  Define("Siz_CpySize", {{kStepValue}, {kStepValue}});
  Type(2);
  Type(1);
  EXPECT_EQ(t.Value(1, 2), 22);
  EXPECT_EQ(t.Value(1, 1), 0);
  Define("Siz_CpySize", {{kStepValue}, {kStepValue}});
  Type(0);
  Type(1);
  EXPECT_EQ(t.Value(1, 2), 22);
}

TEST_F(CommandTest, GarmentDivisionAndDxfKind) {
  auto& d = p_->garmentDivision;
  const struct {
    float a, b;
    int16_t oldMode;
    int16_t mode, length;
  } kCases[] = {
      {2, 40, 0, 2, 40}, {2, 41, 1, 2, 0}, {0, 20, 3, 3, 20}, {0, 20, 0, 0, 0}, {4, 5, 1, 1, 5},
  };
  for (const auto& c : kCases) {
    d.GroupDivideMode = c.oldMode;
    Define("Fil_DiviGroup", {{kStepValue}, {kStepValue}});
    Type(c.a);
    Type(c.b);
    EXPECT_EQ(d.GroupDivideMode, c.mode) << c.a << "," << c.b;
    EXPECT_EQ(d.GroupDivideLength, c.length) << c.a << "," << c.b;
  }
  static std::vector<std::string> imports;
  imports.clear();
  RegisterExecutor(*p_, ExecutorId::ImportAcadDxf, [](Program&) { imports.push_back("AutoCAD"); });
  RegisterExecutor(*p_, ExecutorId::ImportAamaDxf, [](Program&) { imports.push_back("AAMA"); });
  for (float kind : {1.4f, 1.6f}) {
    Define("Fil_LoadACAD", {{kStepValue}});
    Type(kind);
  }
  EXPECT_EQ(imports, (std::vector<std::string>{"AutoCAD", "AAMA"}));
  EXPECT_EQ(p_->command.DxfImportKind, 2);
}

// ---- The digitized-piece block ----------------------------------------------------

class DigiBlockTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    CurrentObject() = 102;
    DigiBlockLists lists;
    lists.grade = {{1.5f, 2.5f, 7}};
    lists.temp = {{5, 6, 1}, {7, 8, 0}, {9, 9, 1}};
    lists.outline = {{10, 20, 65, 3, 0}, {30, 40, 66, 0, -4}};
    p_->command.services.CollectDigiPieceOutline = [lists](Program&, int16_t) { return lists; };
    // The edit of a digitized piece asks for the rewrite instead of journaling itself.
    RegisterExecutor(*p_, ExecutorId::RunDigitizeCommand, [](Program& p) { p.command.DigiBlockRewrite = 1; });
  }
  void WriteJournal(const std::string& text) {
    std::ofstream(platform::HostPath(LayerMacroPath(8)), std::ios::binary) << text;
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

// ---- Refusals ------------------------------------------------------------------

TEST_F(CommandTest, BusyModeRefusesWithItsMessage) {
  const struct {
    int16_t mode;
    int16_t message;
  } kModes[] = {{kBusyPieceConstruction, 11}, {kBusyCurveCreation, 12}, {kBusyDigitizing, 13}};
  UseWindows({"CreateCrvFrm"});
  for (const auto& m : kModes) {
    messages_.clear();
    p_->command.BusyMode = m.mode;
    Define("Dat_OpenDart", {{kStepPoint}, {kStepValue}});
    ASSERT_EQ(messages_.size(), 1u) << m.mode;
    EXPECT_EQ(messages_[0].first, m.message);
    EXPECT_EQ(p_->command.record.StepCount, 0) << "no step input is taken";
  }
  EXPECT_EQ(calls_, std::vector<std::string>{"Load CreateCrvFrm"}) << "the curve window is shown again";
  EXPECT_EQ(executed_, 0);
  EXPECT_EQ(Journal(), "");
}

TEST_F(CommandTest, PromptsOfTheStepsAndTheExtraLines) {
  const struct {
    int16_t steps, current, extra;
    const char* status;        // panel 1 of OpMess
    std::vector<std::string> items;  // the visible items of the prompt list, in order
  } kCases[] = {
      {2, 2, 0, "2' Leg", {"1' Tip", "2' Leg"}},
      {1, 1, 3, "1' Tip", {"1' Tip", "   Second", "   Third"}},
      {-1, 1, 0, "Tip", {}},  // the digitizing display: no numbered prompt, no items
      {0, 1, 2, "First", {"   First", "   Second"}},
  };
  auto& r = p_->command.record;
  auto& d = p_->command.display;
  for (const auto& c : kCases) {
    r.StepPrompts[0] = "Tip";
    r.StepPrompts[1] = "Leg";
    r.ExtraPrompts = {"First", "Second", "Third", "Fourth"};
    r.StepCount = c.steps;
    r.CurrentStep = c.current;
    r.ExtraPromptCount = c.extra;
    ShowStepPrompts(*p_);
    EXPECT_EQ(d.StatusPrompt, c.status) << c.steps;
    std::vector<std::string> items;
    for (int i = 0; i < kMaxSteps; ++i)
      if (d.PromptItemVisible[i]) items.push_back(d.PromptItems[i]);
    EXPECT_EQ(items, c.items) << c.steps;
    EXPECT_EQ(r.ExtraPromptCount, 0) << "shown once";
  }
  r.StepCount = 0;
}

TEST_F(CommandTest, ARefusalBringsBackThePaletteOfThePieceUnderConstruction) {
  const struct {
    const char* building;  // the command that began the construction
    bool paletteShown;
    int16_t want;  // menu code of the palette shown again; 0 none
  } kCases[] = {
      {"Pcs_Build", false, 5000}, {"Pcs_Build", true, 0}, {"EsPcs_Build", false, 2200}, {"Dat_Build", false, 0},
  };
  // The shell's tool-form manager as the engine sees it.
  static std::vector<int16_t> shown;
  static bool paletteShown;
  for (int16_t code : {int16_t{5000}, int16_t{2200}})
    RegisterToolForm(
        *p_, code, [](Program&, int16_t menuCode) { shown.push_back(menuCode); },
        [](Program&, int16_t) { return paletteShown; });
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.building);
    shown.clear();
    paletteShown = c.paletteShown;
    p_->command.BusyMode = kBusyNone;
    Define(c.building, {{kStepPoint}});
    p_->command.BusyMode = kBusyPieceConstruction;
    Define("Pt_Absolute", {{kStepPoint}});
    EXPECT_EQ(shown, c.want ? std::vector<int16_t>{c.want} : std::vector<int16_t>{});
    EXPECT_EQ(p_->command.record.StepCount, 0);
  }
  p_->command.BusyMode = kBusyNone;
  p_->command.FontDialogOpen = 1;  // the font choice is open: ignored without a message
  messages_.clear();
  Define("Pt_Absolute", {{kStepPoint}});
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(p_->command.display.StatusPrompt, "");
  EXPECT_EQ(p_->command.record.CommandPrefix, "Dat") << "not begun";
}

TEST_F(CommandTest, MissingExecutorRefusesAndJournalsNothing) {
  Define("Dim_Length", {{kStepPoint}});
  Pick(1, 0, 0);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].first, 1000);
  EXPECT_NE(messages_[0].second.find("Dim_Length"), std::string::npos);
  EXPECT_EQ(Journal(), "");
  EXPECT_EQ(p_->command.MacroLayer, 8) << "the next command is journaled again";
}

TEST_F(CommandTest, HelpModeExplainsAndTheNextCommandIsStillJournaled) {
  p_->command.HelpWindowVisible = true;
  Define("Dat_OpenDart", {{kStepValue}});
  // The help files are not built: the explanation names itself.
  EXPECT_EQ(messages_, (std::vector<std::pair<int16_t, std::string>>{{shell::kMsgNotBuilt, "command::ShowCommandHelp"}}));
  EXPECT_EQ(p_->command.display.StatusPrompt, "") << "not started";
  auto& r = p_->command.record;
  r.CommandName = "Dat_Mirror";  // a step-less button
  BeginCommand(*p_);
  ExecuteCommand(*p_);
  EXPECT_EQ(executed_, 0);
  EXPECT_EQ(messages_.size(), 2u) << "the step-less button is explained too";

  p_->command.HelpWindowVisible = false;
  Define("Dat_Test", {{kStepValue}});
  Type(7);
  EXPECT_EQ(Journal(), "0,\"Dat_Test\",1,0,14\r\n3,7\r\n");
}

TEST_F(CommandTest, AJournalThatCannotBeWrittenIsReportedNotThrown) {
  fs::remove_all(drive_.Root() / "ProTamsu" / "Temp");
  Define("Dat_Test", {{kStepValue}});
  p_->command.input.KeepPickNumbers = 1;  // as an executor that renumbered sets it
  Type(1);
  EXPECT_EQ(p_->command.input.KeepPickNumbers, 0) << "the next command journals current numbers again";
  CurrentObject() = 104;
  Define("Pcs_Pick", {{kStepPoint}});  // journals the release of the piece
  ASSERT_EQ(messages_.size(), 2u);
  EXPECT_EQ(messages_[0].first, 1000);
  EXPECT_EQ(messages_[1].first, 1000);
  EXPECT_EQ(CurrentObject(), 0);
  EXPECT_EQ(p_->command.MacroLayer, 8);
  EXPECT_EQ(p_->command.record.CommandName, "Pcs_Pick") << "the new command still starts";
}

TEST_F(CommandTest, AFailedWriteKeepsTheNumberTheUndoListAndTheFormulaList) {
  p_->neighbours.UndoWindowOpen = 1;
  p_->neighbours.FormulaWindowOpen = 1;
  // A folder where the journal file should be: it cannot be opened, even by root.
  const fs::path journal = platform::HostPath(LayerMacroPath(8));
  const fs::path kept = journal.string() + ".kept";
  fs::rename(journal, kept);
  fs::create_directory(journal);
  Define("Dat_Test", {{kStepValue}});
  Type(1);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].first, 1000);
  EXPECT_EQ(p_->layers.LayerCommandCount[8], 13);
  EXPECT_TRUE(p_->command.UndoCommandList.empty());
  EXPECT_TRUE(p_->formulas.FormulaEntries.empty());

  fs::remove(journal);
  fs::rename(kept, journal);
  Define("Dat_Test", {{kStepValue}});
  Type(2);
  EXPECT_EQ(p_->layers.LayerCommandCount[8], 14);
  EXPECT_EQ(p_->command.UndoCommandList, (std::vector<std::string>{"14:Dat_Test"}));
  EXPECT_EQ(p_->formulas.FormulaEntries, (std::vector<std::string>{"14:2"}));
  EXPECT_EQ(Journal(), "0,\"Dat_Test\",1,0,14\r\n3,2\r\n");
}

// ---- Family changes, pre-selection, clear and cancel ---------------------------

TEST_F(CommandTest, FamilyOfEveryPrefixKind) {
  const struct {
    const char* prefix;
    const char* owner;
    const char* family;
  } kCases[] = {
      {"Pt", "", "Geo"},  {"EsCv", "", "Geo"}, {"Del", "", "Pat"},          {"Mld", "", "Pcs"},
      {"Gda", "", "Pdg"}, {"Txt", "", "Tex"},  {"Pol", "Crv_CloseCrv", "Pat"}, {"Pol", "Cut_FreeCrv", "Pcs"},
      {"Wks", "", "Wks"}, {"Grd", "", "Grd"},  {"Siz", "", ""},             {"pt", "", ""},
  };
  for (const auto& c : kCases) EXPECT_EQ(FamilyOfPrefix(c.prefix, c.owner), c.family) << c.prefix;
}

TEST_F(CommandTest, NameWithoutPrefixGetsNoFamilyAndKeepsTheColour) {
  p_->neighbours.GeoColour = 111;
  p_->neighbours.PatColour = 222;
  for (const char* name : {"Ab", "A_Point", "_Pt", "Pt"}) {
    p_->command.record.FamilyColour = 5;
    Define(name, {{kStepValue}});
    EXPECT_EQ(p_->command.record.CommandFamily, "") << name;
    EXPECT_EQ(p_->command.record.FamilyColour, 5) << name;
  }
  Define("Pt_Absolute", {{kStepPoint}});
  EXPECT_EQ(p_->command.record.FamilyColour, 111);
  Define("Dat_OpenDart", {{kStepPoint}});
  EXPECT_EQ(p_->command.record.FamilyColour, 222) << "piece commands draw in the pattern colour";
  Define("Grd_Rule", {{kStepPoint}});
  EXPECT_EQ(p_->command.record.FamilyColour, 222) << "grading keeps the colour";
}

TEST_F(CommandTest, LeavingThePatternFamilyReleasesItsObject) {
  Define("Pat_Line", {{kStepPoint}});
  CurrentObject() = 104;
  Define("Sgm_Each", {{kStepPoint}});  // same family, other prefix: kept
  EXPECT_EQ(CurrentObject(), 104);
  Define("Pt_Absolute", {{kStepPoint}});
  EXPECT_EQ(CurrentObject(), 0);
  EXPECT_EQ(Journal(), "0,\"UsPat=0\",0,0,0\r\n");
}

TEST_F(CommandTest, ANewFamilyReleasesWhatThePreviousOneHeld) {
  const std::string usPat = "0,\"UsPat=0\",0,0,0\r\n", usPcs = "0,\"UsPcs=0 [2026/12/26]\",0,0,0\r\n",
                    no = "0,\"No=0\",0,0,0\r\n";
  const struct {
    const char *from, *to;
    int16_t object;     // current object while `from` runs
    int16_t selection;  // WorkspaceSelection count while `from` runs
    int16_t objectAfter;
    std::string journal;
    bool selectionDropped, sideJournalRestarted;
  } kCases[] = {
      {"Pat_Line", "Pt_Absolute", 104, 0, 0, usPat, false, false},
      {"Pat_Line", "Pat_Arc", 104, 0, 0, usPat, false, false},  // its own prefix releases too
      {"Sgm_Each", "Cir_Centre", 104, 0, 104, "", false, false},
      {"Txt_Move", "Pt_Absolute", 104, 0, 0, usPat, false, false},
      {"Dat_OpenDart", "Pt_Absolute", 104, 0, 0, usPcs, false, false},
      {"Dat_OpenDart", "Sem_AddSeam", 104, 0, 104, "", false, false},
      {"Sem_AddSeam", "Pcs_SelPcs", 104, 0, 0, usPcs, false, false},
      {"Hat_Fill", "Wks_Move", 0, 3, 0, no, true, true},  // dropped, then restarted for the workspace
      {"Hat_Fill", "Hat_Fill", 0, 3, 0, "", false, false},
      {"Mld_MoveMold", "Pt_Absolute", 0, 3, 0, no, false, false},  // journaled, nothing redrawn
      {"Dat_OpenDart", "Pcs_CtrlPt", 0, 0, 0, "", false, true},
  };
  int dropped = 0;
  p_->work.hooks.DrawSelectedElements = [&](Program&, int16_t mode) { dropped += mode == 0; };
  const std::string sideJournal = platform::HostPath(LayerMacroPath(0));
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    Define(c.from, {{kStepPoint}});
    CurrentObject() = c.object;
    p_->store.ElemType[104] = 6;
    p_->neighbours.workspace.Count = c.selection;
    dropped = 0;
    fs::remove(platform::HostPath(LayerMacroPath(8)));
    std::ofstream(sideJournal, std::ios::binary) << "0,\"Wks_Earlier\",1,0,0\r\n";
    Define(c.to, {{kStepPoint}});
    EXPECT_EQ(CurrentObject(), c.objectAfter);
    EXPECT_EQ(Journal(), c.journal);
    EXPECT_EQ(dropped, c.selectionDropped ? 1 : 0);
    EXPECT_EQ(fs::file_size(sideJournal) == 0, c.sideJournalRestarted);
    p_->neighbours.workspace.Count = 0;
    CurrentObject() = 0;
    ClearCommand(*p_);
    BeginCommand(*p_);  // leave the family behind without releasing anything
  }
}

TEST_F(CommandTest, PreselectionStepRunsFirstAndResumesTheHeldCommand) {
  auto& r = p_->command.record;
  ClearCommand(*p_);
  r.CommandName = "Sem_AddSeam";
  r.StepCount = 2;
  r.StepKinds[0] = kStepControlPoint;
  r.StepKinds[1] = kStepValue;
  r.StepPrompts[0] = "Seam point";
  r.PreselectKind = 6;
  StartCommand(*p_);
  EXPECT_EQ(r.CommandName, "Pcs_SelPcs");
  EXPECT_EQ(r.StepKinds[0], kStepElementPair);
  EXPECT_EQ(r.StepPickModes[0], "06 Sm Sgm");
  EXPECT_EQ(r.PreselectKind, 106);
  ASSERT_EQ(words_.size(), 1u);
  EXPECT_EQ(words_[0].group, 2);
  EXPECT_EQ(p_->command.held.CommandName, "Sem_AddSeam");

  RegisterExecutor(*p_, ExecutorId::RunPcsCommand, [](Program& p) { p.store.CurrentObject = 104; });
  Pick(1, 0, 0, 104);
  EXPECT_EQ(r.CommandName, "Sem_AddSeam") << "the held command starts again";
  EXPECT_EQ(r.StepCount, 2);
  EXPECT_EQ(r.StepPrompts[0], "Seam point");
  EXPECT_EQ(r.PreselectKind, 0);
  EXPECT_EQ(CurrentObject(), 104) << "same family: the picked piece stays selected";
}

TEST_F(CommandTest, PreselectionIsSkippedWhenAlreadyMetOrAutomatic) {
  CurrentObject() = 104;
  p_->store.ElemType[104] = 6;
  auto& r = p_->command.record;
  auto start = [&] {
    ClearCommand(*p_);
    r.CommandName = "Sem_AddSeam";
    r.StepCount = 1;
    r.StepKinds[0] = kStepValue;
    r.PreselectKind = 6;
    StartCommand(*p_);
  };
  start();
  EXPECT_EQ(r.CommandName, "Sem_AddSeam") << "a piece is already current";
  p_->store.ElemType[104] = 4;  // a text object is current: dropped, the piece is asked for
  start();
  EXPECT_EQ(r.CommandName, "Pcs_SelPcs");
  p_->command.AutoSelectPiece = 1;
  start();
  EXPECT_EQ(r.CommandName, "Sem_AddSeam");
}

TEST_F(CommandTest, EscapeAndANewButtonUndoTheStepLeftovers) {
  static int ran;
  ran = 0;
  ASSERT_TRUE(RegisterStepOperation(*p_, 94, [](Program& p, int16_t) {
    ++ran;
    p.work.Chain.Count = 3;  // the easy-curve chain it loaded
  }));
  const std::vector<std::string> redrawn{"EraseBufferMarkers"};
  Define("EsCv_Move", {{kStepPoint, 94}, {kStepPoint}});
  EXPECT_EQ(ran, 1) << "the entry operation of step 1 runs at the start";
  Define("Pt_Absolute", {{kStepPoint}});  // a new palette button
  EXPECT_EQ(calls_, redrawn);
  EXPECT_EQ(p_->work.Chain.Count, 0);

  calls_.clear();
  Define("EsCv_Move", {{kStepPoint, 94}});
  CancelCommand(*p_);  // Esc
  EXPECT_EQ(calls_, redrawn);
  EXPECT_EQ(p_->work.Chain.Count, 0);
  EXPECT_EQ(p_->command.record.StepCount, 0);
  EXPECT_EQ(p_->command.display.StatusPrompt, "");

  calls_.clear();
  Define("EsSg_Move", {{kStepPoint, 95}});  // its operation loaded nothing: nothing to redraw
  CancelCommand(*p_);
  EXPECT_TRUE(calls_.empty());
}

TEST_F(CommandTest, ClearingRestoresThePaletteWordsAnOperationReplaced) {
  const struct {
    int16_t code;
    WordLoader loader;
    int16_t group, item;
  } kCases[] = {
      {-90, WordLoader::FileForm, 4, 3}, {-91, WordLoader::FileForm, 4, 4}, {-93, WordLoader::FileForm, 6, 20},
      {-94, WordLoader::Piece, 4, 20},   {-95, WordLoader::Piece, 5, 20},
  };
  for (const auto& c : kCases) {
    Define("Fil_Test", {{kStepValue, c.code}});
    words_.clear();
    ClearCommand(*p_);
    ASSERT_EQ(words_.size(), 1u) << c.code;
    EXPECT_EQ(words_[0].loader, static_cast<int>(c.loader)) << c.code;
    EXPECT_EQ(words_[0].group, c.group) << c.code;
    EXPECT_EQ(words_[0].item, c.item) << c.code;
  }
}

TEST_F(CommandTest, ClearingAnAutoCurveStepJournalsItsEndOnlyWhenItsStartWasJournaled) {
  for (int16_t journaled : {int16_t{0}, int16_t{2}}) {
    fs::remove(platform::HostPath(LayerMacroPath(8)));
    Define("Mod_MovePt", {{kStepControlPoint, -53}, {kStepPoint}});
    p_->command.AutoCurveJournaled = journaled;
    ClearCommand(*p_);
    EXPECT_EQ(Journal(), journaled == 2 ? "-71,0\r\n" : "") << journaled;
    EXPECT_EQ(p_->command.AutoCurveJournaled, 0);
  }
}

TEST_F(CommandTest, AnOutlinePreviewIsEmptiedOnlyOnceItHoldsAFigure) {
  const struct {
    int16_t points, after;
  } kCases[] = {{1, 1}, {2, 0}, {5, 0}};  // a single point is no figure and stays
  for (const auto& c : kCases) {
    Define("Tan_Move", {{kStepPoint, 171}});
    p_->outline.Count = c.points;
    ClearCommand(*p_);
    EXPECT_EQ(p_->outline.Count, c.after) << c.points;
    p_->outline.Count = 0;
  }
}

TEST_F(CommandTest, CancelEndsTheBusyModeButNeverAReplay) {
  UseWindows({"CreateCrvFrm"});
  auto& s = p_->command.services;
  s.SetPieceFormState = [this](Program&, int16_t) { calls_.push_back("SetPieceFormState"); };
  s.CloseDigitizerPort = [this](Program&) { calls_.push_back("CloseDigitizerPort"); };
  const struct {
    int16_t mode;
    const char* call;  // what ends the mode; "" none
    int16_t after;
    int16_t chain, outline, aux;  // the work buffers' counts afterwards, each 3 before
    int16_t sideJournalLayer;
  } kModes[] = {
      {kBusyPieceConstruction, "SetPieceFormState", kBusyNone, 3, 3, 0, 0},
      {kBusyCurveCreation, "Unload CreateCrvFrm", kBusyNone, 0, 0, 0, 0},
      {kBusyDigitizing, "CloseDigitizerPort", kBusyNone, 3, 3, 3, 8},
      {kBusyReplay, "", kBusyReplay, 3, 3, 3, 8},
  };
  for (const auto& m : kModes) {
    platform::ui::Load(windows_->t.ui, "CreateCrvFrm");  // the curve creation's window
    calls_.clear();
    p_->command.BusyMode = m.mode;
    p_->command.SideJournalLayer = 8;
    p_->work.Chain.Count = p_->outline.Count = p_->work.Aux.Count = 3;
    CancelCommand(*p_);  // no command running
    EXPECT_EQ(p_->command.BusyMode, m.after) << m.mode;
    const bool called = std::find(calls_.begin(), calls_.end(), m.call) != calls_.end();
    EXPECT_EQ(called, *m.call != 0) << m.mode;
    EXPECT_EQ(p_->work.Chain.Count, m.chain) << m.mode;
    EXPECT_EQ(p_->outline.Count, m.outline) << m.mode;
    EXPECT_EQ(p_->work.Aux.Count, m.aux) << m.mode;
    EXPECT_EQ(p_->command.SideJournalLayer, m.sideJournalLayer) << m.mode;
  }
  p_->work.Chain.Count = p_->outline.Count = p_->work.Aux.Count = 0;
}

TEST_F(CommandTest, CancelledDigitizingDropsItsPieceWithoutAJournalWord) {
  Define("Pdg_Digitize", {{kStepPoint}});
  CurrentObject() = 104;
  p_->command.BusyMode = kBusyDigitizing;
  CancelCommand(*p_);
  EXPECT_EQ(CurrentObject(), 0);
  EXPECT_EQ(Journal(), "") << "the piece was never journaled as selected";
}

TEST_F(CommandTest, ClearKeepsTheDigitizingDisplayAndContinuesAnInsertedPoint) {
  auto& r = p_->command.record;
  r.CommandName = "Pdg_Arrange";
  r.StepCount = -1;  // the digitizing executor's arrangement display
  p_->command.display.StatusPrompt = "kept";
  ClearCommand(*p_);
  EXPECT_EQ(r.StepCount, 0);
  EXPECT_EQ(r.CommandName, "Pdg_Arrange");
  EXPECT_EQ(p_->command.display.StatusPrompt, "kept");

  for (bool done : {false, true}) {
    if (done)
      RegisterExecutor(*p_, ExecutorId::RunPcsModifyCommand, [](Program& p) { p.command.record.CommandDone = 1; });
    else
      RegisterExecutor(*p_, ExecutorId::RunPcsModifyCommand, [](Program& p) { p.command.record.CommandDone = 0; });
    Define("Mod_IsrCtrlsPt", {{kStepControlPoint}});
    p_->command.input.StepElement[0] = 3;
    AdvanceStep(*p_);
    EXPECT_EQ(r.CommandName, done ? "Mod_MovePt" : "") << done;
    EXPECT_EQ(r.StepCount, done ? 2 : 0);
    EXPECT_EQ(r.RepeatStep, done ? 1 : 0);
    EXPECT_EQ(r.StepOps[1], done ? 141 : 0);
  }
}

TEST_F(CommandTest, ClearingAPieceSelectionStepJournalsTheRelease) {
  CurrentObject() = 104;
  Define("Pcs_Pick", {{kStepPieceSelection}});
  // The prefix "Pcs" releases the previous piece at its start.
  EXPECT_EQ(Journal(), "0,\"UsPcs=0 [2026/12/26]\",0,0,0\r\n");
  CurrentObject() = 104;
  ClearCommand(*p_);
  EXPECT_EQ(CurrentObject(), 0);
  EXPECT_EQ(Journal(), "0,\"UsPcs=0 [2026/12/26]\",0,0,0\r\n0,\"UsPcs=0 [2026/12/26]\",0,0,0\r\n");
}

TEST_F(CommandTest, ReplayedJournalWordsActWithoutJournaling) {
  p_->command.ReplayState = {1, 1};
  CurrentObject() = 104;
  auto& r = p_->command.record;
  r.CommandName = "UsPcs=0 [2026/12/26]";
  BeginCommand(*p_);
  EXPECT_EQ(CurrentObject(), 0);
  r.CommandName = "No=0";
  p_->work.Aux.Count = 4;
  BeginCommand(*p_);
  EXPECT_EQ(calls_, std::vector<std::string>{"EraseBufferMarkers"});
  EXPECT_EQ(p_->work.Aux.Count, 0);
  EXPECT_EQ(Journal(), "");
}

// ---- Pick-mode rewrites ----------------------------------------------------------

TEST_F(CommandTest, PickModeRewritesReshapeTheFollowingSteps) {
  constexpr int kPiece = static_cast<int>(WordLoader::Piece);
  constexpr int kWorkspace = static_cast<int>(WordLoader::Workspace);
  constexpr int kAnnotation = static_cast<int>(WordLoader::Annotation);
  constexpr const char* kTwoPoints = "Not Same Prev. 1Pt";
  const struct {
    const char* mode;
    float value;
    int16_t steps;         // StepCount afterwards
    int16_t kind2, kind3;  // kinds of steps 2 and 3 afterwards
    const char* pick2;     // pick mode of step 2 afterwards
    const char* check2;    // check rule of step 2 afterwards
    int16_t op3;           // entry operation of step 3 afterwards
    const char* check3;
    int loader, group, item;  // words loaded; group 0 none
    bool executed;            // the same input executed the command
  } kCases[] = {
      {"Mirror Angle", 0, 2, kStepValue, kStepValue, "NoDcAv", "", 0, "", kPiece, 5, 3, false},
      {"Mirror Angle", 1, 2, kStepElementPair, kStepValue, "01 Ln Sgm", "", 0, "", kPiece, 5, 4, false},
      {"Mirror Angle", 2, 3, kStepPoint, kStepPoint, "", "", 21, kTwoPoints, kPiece, 5, 5, false},
      {"Mirror Line", 0, 3, kStepValue, kStepPoint, "NoDcAv", "", 26, "", kWorkspace, 3, 7, false},
      {"Mirror Line", 1, 2, kStepElementPair, kStepValue, "01 Ln Sgm", "", 0, "", kWorkspace, 3, 8, false},
      {"Mirror Line", 5, 3, kStepPoint, kStepPoint, "", "", 21, kTwoPoints, kWorkspace, 3, 9, false},
      {"Mirror Line", std::nextafter(1.0f, 2.0f), 3, kStepPoint, kStepPoint, "", "", 21, kTwoPoints, kWorkspace, 3, 9,
       false},  // not exactly 1
      {"Arc Section", 1, 2, kStepValue, kStepValue, "", ">= 1", 0, "", kAnnotation, 2, 21, false},
      {"Arc Section", 2, 2, kStepValue, kStepValue, "", ">= 1", 0, "", kAnnotation, 2, 22, false},
      {"Arc Section", 0, 1, kStepValue, kStepValue, "", "", 0, "", 0, 0, 0, true},
      {"Mirror", 0, 3, kStepValue, kStepValue, "", "", 0, "", 0, 0, 0, false},  // not a rewriting mode
  };
  for (const auto& c : kCases) {
    words_.clear();
    executed_ = 0;
    Define("Dat_Choose", {{kStepValue, 0, c.mode}, {kStepValue}, {kStepValue}});
    Type(c.value);
    const auto& r = p_->command.record;
    SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.value));
    EXPECT_EQ(executed_, c.executed ? 1 : 0);
    if (c.executed) continue;
    EXPECT_EQ(r.StepCount, c.steps);
    EXPECT_EQ(r.StepKinds[1], c.kind2);
    EXPECT_EQ(r.StepKinds[2], c.kind3);
    EXPECT_EQ(r.StepPickModes[1], c.pick2);
    EXPECT_EQ(r.StepChecks[1], c.check2);
    EXPECT_EQ(r.StepOps[2], c.op3);
    EXPECT_EQ(r.StepChecks[2], c.check3);
    EXPECT_EQ(r.CurrentStep, 2);
    if (c.group == 0) {
      EXPECT_TRUE(words_.empty());
    } else {
      ASSERT_EQ(words_.size(), 1u);
      EXPECT_EQ(words_[0].loader, c.loader);
      EXPECT_EQ(words_[0].group, c.group);
      EXPECT_EQ(words_[0].item, c.item);
    }
  }
}

TEST_F(CommandTest, TraceChecksLoadTheirPromptsAndMapTheCurveOnlyWhenOneIsLoaded) {
  std::vector<float> mapped;
  p_->command.services.MapTraceCurve = [&](Program&, float a, float b, float c, float d) {
    mapped = {a, b, c, d};
  };
  // Control points 2 and 3 of the piece, picked in steps 1 and 2 of Id2.
  auto& temp = p_->drawing.TempPoints;
  temp.Count = 3;
  temp.X[2] = 10, temp.Y[2] = 20, temp.X[3] = 30, temp.Y[3] = 40;
  const std::vector<float> kPicked{1, 2, 3, 4}, kControls{10, 20, 30, 40}, kNone{};
  const struct {
    const char* mode;
    bool loaded;
    int16_t item;             // of group 1 of the piece words
    int16_t op3, op4;         // entry operations of steps 3 and 4 afterwards
    bool prompt4Emptied;
    const std::vector<float>& mapped;
  } kCases[] = {
      {"Check Trace Id1", true, 21, 0, 0, false, kNone},
      {"Check Trace Id2", true, 3, -83, 0, false, kControls},
      {"Check Trace Id3", true, 5, -83, 0, false, kPicked},
      {"Check Trace Id4", true, 7, -83, 25, false, kPicked},
      {"Check Trace Id1", false, 23, 0, 0, false, kNone},
      {"Check Trace Id2", false, 23, 0, 0, false, kNone},
      {"Check Trace Id3", false, 23, 0, 0, false, kNone},
      {"Check Trace Id4", false, 23, 0, 0, true, kNone},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.mode) + (c.loaded ? " loaded" : " none"));
    words_.clear();
    mapped.clear();
    p_->keyboard.PolyId = c.loaded ? 1 : 0;  // the trace curve chosen, with its two points
    p_->keyboard.PolyNo = {2};
    Define("Tra_CrvToFac", {{kStepPoint}, {kStepPoint, 0, c.mode}, {kStepPoint}, {kStepPoint, 0, "", "Side"}});
    p_->command.input.StepElement[0] = 2;
    Pick(1, 1, 2);
    p_->command.input.StepElement[1] = 3;
    Pick(1, 3, 4);
    const auto& r = p_->command.record;
    ASSERT_EQ(words_.size(), 1u);
    EXPECT_EQ(words_[0].loader, static_cast<int>(WordLoader::Piece));
    EXPECT_EQ(words_[0].group, 1);
    EXPECT_EQ(words_[0].item, c.item);
    EXPECT_EQ(r.StepCount, 4) << "a trace check keeps the step count";
    EXPECT_EQ(r.StepOps[2], c.op3);
    EXPECT_EQ(r.StepOps[3], c.op4);
    EXPECT_EQ(r.StepPrompts[3], c.prompt4Emptied ? "" : "Side");
    EXPECT_EQ(mapped, c.mapped);
  }
}

// ---- Step operations and the preview ---------------------------------------------

struct CountingSink : PreviewSink {
  int lines = 0;
  void XorLine(float, float, float, float, int32_t) override { ++lines; }
};

TEST_F(CommandTest, StepOperationTableAndThePlainPreview) {
  EXPECT_FALSE(RegisterStepOperation(*p_, 0, [](Program&, int16_t) {}));
  EXPECT_FALSE(RegisterStepOperation(*p_, 150, [](Program&, int16_t) {}));
  EXPECT_EQ(StepOpGroup(92).size(), 5u);
  EXPECT_EQ(StepOpGroup(1).size(), 1u);
  // 125 codes select 94 operations; every code of a group names the same group.
  int codes = 0, operations = 0;
  for (int code = -32768; code <= 32767; ++code) {
    const auto group = StepOpGroup(static_cast<int16_t>(code));
    if (group.empty()) continue;
    ++codes;
    operations += group.front() == code;
    for (int16_t other : group) EXPECT_EQ(StepOpGroup(other).data(), group.data()) << code;
  }
  EXPECT_EQ(codes, 125);
  EXPECT_EQ(operations, 94);

  static std::vector<int16_t> seen;
  seen.clear();
  ASSERT_TRUE(RegisterStepOperation(*p_, 42, [](Program&, int16_t code) { seen.push_back(code); }));
  CountingSink sink;
  p_->command.rubber.sink = &sink;
  p_->command.rubber.figures[82] = [](Program&, float x, float y, PreviewSink& s) { s.XorLine(0, 0, x, y, 0); };

  Define("Ln_Test", {{kStepPoint}, {kStepPoint, 82}});
  auto& rb = p_->command.rubber;
  Pick(1, 0, 0);
  EXPECT_EQ(seen, std::vector<int16_t>{82}) << "codes of one group share the operation";
  rb.RubberBandPoint = {5, 5};
  DrawRubberBand(*p_, 5, 5);
  rb.RubberBandShown = 1;
  EXPECT_EQ(sink.lines, 1);
  RunStepOperation(*p_);  // erases without the figure, then runs again
  EXPECT_EQ(rb.RubberBandShown, 0);
  EXPECT_EQ(sink.lines, 1);
  EXPECT_EQ(seen.size(), 2u);

  p_->command.ReplayState[0] = 1;  // during a replay nothing runs
  RunStepOperation(*p_);
  EXPECT_EQ(seen.size(), 2u);
  p_->command.rubber.sink = nullptr;
}

TEST_F(CommandTest, DrawAndEraseAtOnePointLeaveTheDrawingAsItWas) {
  platform::Canvas canvas(64, 48);
  canvas.Scale(0, 48, 64, 0);
  canvas.Line(0, 24, 64, 24, 0x0000FF);  // something drawn under the preview
  const std::vector<uint32_t> before(canvas.Pixels(), canvas.Pixels() + 64 * 48);
  CanvasPreviewSink sink(canvas);
  auto& rb = p_->command.rubber;
  rb.sink = &sink;
  rb.figures[21] = [](Program& p, float x, float y, PreviewSink& s) {
    s.XorLine(p.command.rubber.RubberBandAnchorX[0], p.command.rubber.RubberBandAnchorY[0], x, y, kRubberBandColour);
  };
  Define("Ln_Test", {{kStepPoint, 21}});
  rb.RubberBandPoint = {50, 40};
  DrawRubberBand(*p_, 50, 40);
  rb.RubberBandShown = 1;
  EXPECT_NE(std::vector<uint32_t>(canvas.Pixels(), canvas.Pixels() + 64 * 48), before);
  EXPECT_EQ(canvas.DrawMode, platform::kDrawModeCopy);
  Pick(1, 50, 40);  // the pick erases the preview first
  EXPECT_EQ(rb.RubberBandShown, 0);
  EXPECT_EQ(std::vector<uint32_t>(canvas.Pixels(), canvas.Pixels() + 64 * 48), before);
  rb.sink = nullptr;
}

TEST_F(CommandTest, ValueEntryFormShowsThePictureOfEachValue) {
  const struct {
    int16_t code, boxes, first, second;
  } kCases[] = {
      {-206, 2, kPictureDistance, kPictureDistance}, {-205, 2, kPictureAngle, kPictureDistance},
      {-204, 2, kPictureHorizontal, kPictureVertical}, {-203, 1, kPictureVertical, 0},
      {-202, 1, kPictureHorizontal, 0},              {-201, 1, kPictureDistance, 0},
  };
  for (const auto& c : kCases) {
    Define("EsSg_PtPtDist", {{kStepValue, c.code}, {kStepValue}});
    const auto& form = p_->command.valueEntry;
    EXPECT_EQ(form.EntryBoxCount, c.boxes) << c.code;
    EXPECT_EQ(form.EnterImgPicture[0], c.first) << c.code;
    EXPECT_EQ(form.EnterImgPicture[1], c.second) << c.code;
    EXPECT_EQ(form.EnterImg2Visible, c.boxes == 2) << c.code;
  }
}

}  // namespace
}  // namespace tamsu::command
