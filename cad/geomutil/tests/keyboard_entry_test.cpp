// Keyboard entry: typed values against their check rules, value lists, typed
// and relative coordinates, quotes, the calculator and the command line's
// caret. Every entry goes through the command engine's router as Enter in Kbd does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cad/command/executors.h"
#include "cad/command/router.h"
#include "cad/geomutil/check_rules.h"
#include "cad/geomutil/expression.h"
#include "cad/geomutil/keyboard_entry.h"
#include "cad/words/messages.h"
#include "cad/geomutil/tests/geomutil_fixture.h"
#include "cad/geomutil/view_scale.h"
#include "platform/canvas.h"
#include "platform/ui_model.h"
#include "platform/ui_test_backend.h"

namespace geomutiltest {
namespace {

using namespace tamsu::geomutil;
namespace command = tamsu::command;
namespace ui = platform::ui;

struct StepDef {
  int16_t kind;
  std::string check = {};
  std::string pickMode = {};
};

// A main window with the command line Kbd and the status bar InfoMess, and
// the formula window with its box Formula.
ui::Form& LoadWindows(ui::Ui& u) {
  ui::Register(u, std::string(kMainWindow), [](ui::Form& f) {
    f.Add(ui::Kind::TextBox, "Kbd");
    f.Add(ui::Kind::StatusBar, "InfoMess").panels.resize(2);
  });
  ui::Register(u, "FormulaFrm", [](ui::Form& f) { f.Add(ui::Kind::ComboBox, "Formula"); });
  return ui::Load(u, kMainWindow);
}

struct KeyboardTest : GeomUtilFixture {
  ui::Form& main = LoadWindows(t.ui);
  ui::Control& kbd = main.Get("Kbd");
  ui::Control& info = main.Get("InfoMess");
  int16_t answer = 0;  // the reply to a yes/no question
  // Answers the prepared question with `answer`, every other message 0.
  struct Questions : tamsu::words::MessageRecorder {
    explicit Questions(KeyboardTest& f) : f(f) {}
    int16_t Shown(int16_t n, std::string_view text) override {
      f.messages.push_back(n);
      f.messageTexts.emplace_back(text);
      return n == tamsu::words::kMsgPreparedQuestion ? f.answer : int16_t{0};
    }
    KeyboardTest& f;
  } questions{*this};
  int executed = 0;

  void SetUp() override {
    GeomUtilFixture::SetUp();
    p.messages.Recorder = &questions;
    static int* count;  // the plain executor counts into the running test
    count = &executed;
    command::RegisterExecutor(p, command::ExecutorId::RunDartCommand, [](Program&) { ++*count; });
  }

  // A dart command of these steps, waiting at step `at`.
  void Command(const std::vector<StepDef>& steps, int16_t at = 1) {
    auto& r = p.command.record;
    r.CommandName = "Dat_Test";
    r.CommandPrefix = "Dat";
    r.CommandVerb = "Test";
    r.CommandFamily = "Pcs";
    r.StepCount = static_cast<int16_t>(steps.size());
    for (size_t i = 0; i < steps.size(); ++i) {
      r.StepKinds[i] = steps[i].kind;
      r.StepChecks[i] = steps[i].check;
      r.StepPickModes[i] = steps[i].pickMode;
    }
    r.CurrentStep = at;
    p.command.input = command::StepInputBuffer{};
  }
  void Enter(const std::string& text) {
    kbd.text = text;
    kbd.selStart = static_cast<int32_t>(text.size());  // the caret after the last key, as typed
    kbd.selLength = 0;
    tamsu::command::OnValueEntered(p, kbd.text);
  }
  int16_t Step() const { return p.command.record.CurrentStep; }
  auto& In() { return p.command.input; }
};

// ---- Check rules ---------------------------------------------------------------

TEST(CheckRules, TheRegistryNamesEveryRuleOnceInItsOwnOrder) {
  const auto rules = CheckRules();
  for (size_t i = 0; i < rules.size(); ++i) {
    EXPECT_EQ(static_cast<size_t>(rules[i].rule), i) << rules[i].name;
    EXPECT_EQ(FindCheckRule(rules[i].name), &rules[i]) << rules[i].name;
  }
  // The typed-value rules of the command line, exactly as palettes write them.
  const char* typed[] = {"> 0", ">= 0", "< 0", "<= 0", "<> 0", "> 1", ">= 1", "Integer", "Integer > 0",
                         "Integer <> 0", "Integer 0~1", "Integer 0~2", "Integer 1~2", "Integer 0~3",
                         "Integer 0~4", "Integer 1~6", "> Previous Val", "<> Previous Val",
                         "| Val | > | Prev. Val |", "One of Vals <> 0", "Ino > 1", "PolyId > 0",
                         "PolyNo(PolyId) > 0"};
  for (const char* name : typed) {
    const CheckRuleEntry* e = FindCheckRule(name);
    ASSERT_NE(e, nullptr) << name;
    EXPECT_TRUE(e->tests & kTestsTypedValue) << name;
  }
  EXPECT_TRUE(IsKnownCheckRule(""));
  EXPECT_TRUE(IsKnownCheckRule("Not Same Prev. 1Pt"));
  for (const char* misspelt : {">0", "integer", "Integer 0-3", "Not Same Prev. 1pt", " > 0"})
    EXPECT_FALSE(IsKnownCheckRule(misspelt)) << misspelt;
}

TEST_F(KeyboardTest, TypedValuesAgainstTheirRules) {
  const struct {
    const char* rule;
    const char* typed;
    float previous;  // typed value of step 1; the entry is step 2 unless atStep1
    bool accepted;
    bool atStep1 = false;
  } cases[] = {
      {"> 0", "0.001", 0, true}, {"> 0", "0", 0, false}, {">= 0", "0", 0, true}, {">= 0", "-1", 0, false},
      {"< 0", "-2", 0, true}, {"< 0", "0", 0, false}, {"<= 0", "0", 0, true}, {"<= 0", "3", 0, false},
      {"<> 0", "-1", 0, true}, {"<> 0", "0", 0, false}, {"> 1", "1", 0, false}, {">= 1", "1", 0, true},
      {"Integer", "-4", 0, true}, {"Integer", "2.5", 0, false},
      {"Integer", "40000", 0, false},  // beyond 16 bits: refused, not an overflow
      {"Integer > 0", "0", 0, false}, {"Integer <> 0", "-3", 0, true},
      {"Integer 0~1", "1", 0, true}, {"Integer 0~2", "3", 0, false}, {"Integer 1~2", "0", 0, false},
      {"Integer 0~3", "3", 0, true}, {"Integer 0~4", "4.5", 0, false},
      {"Integer 1~6", "3", 0, true}, {"Integer 1~6", "2.5", 0, false}, {"Integer 1~6", "0", 0, false},
      {"Integer 1~6", "7", 0, false},
      {"> Previous Val", "5", 4, true}, {"> Previous Val", "4", 4, false},
      {"> Previous Val", "99", 0, false, true},  // no previous step
      {"<> Previous Val", "4", 4, false}, {"<> Previous Val", "4.5", 4, true},
      {"| Val | > | Prev. Val |", "-5", 4, true}, {"| Val | > | Prev. Val |", "-4", -4, false},
      {"One of Vals <> 0", "0", 2, true}, {"One of Vals <> 0", "0", 0, false},
      {"One of Vals <> 0", "1", 0, false, true},
      {"", "-7", 0, true}, {">0", "-7", 0, true},  // no rule, an unknown rule: no test
      {"Not Same Prev. 1Pt", "0", 0, true},          // a pick rule tests no typed value
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.rule) + " with " + c.typed);
    messages.clear();
    Command({{command::kStepValue, "", ""}, {command::kStepValue, c.rule}, {command::kStepValue}},
            c.atStep1 ? 1 : 2);
    if (c.atStep1) p.command.record.StepChecks[0] = c.rule;
    In().StepValue[0] = c.previous;
    const int16_t at = Step();
    Enter(c.typed);
    if (c.accepted) {
      EXPECT_TRUE(messages.empty());
      EXPECT_EQ(Step(), at + 1);
      EXPECT_EQ(kbd.text, "");
      EXPECT_EQ(In().StepText[static_cast<size_t>(at - 1)], c.typed);
    } else {
      // The box names the entry, the rule and what the step asks.
      EXPECT_EQ(messages, std::vector<int16_t>{kMsgEntryRefused});
      EXPECT_EQ(messageTexts.back(), std::string(c.typed) + "\t" + c.rule + "\t" + p.command.display.StatusPrompt);
      EXPECT_NE(p.command.display.StatusPrompt, "");
      EXPECT_EQ(Step(), at);
      EXPECT_EQ(kbd.text, c.typed);  // the entry stays to be corrected, selected to be typed over
      EXPECT_EQ(kbd.selStart, 0);
      EXPECT_EQ(kbd.selLength, static_cast<int32_t>(kbd.text.size()));
      EXPECT_EQ(In().StepValue[static_cast<size_t>(at - 1)], at == 2 ? 0 : c.previous);
    }
  }
}

TEST_F(KeyboardTest, CrossingAndTraceCurveRules) {
  static int16_t crossings;  // the search counts into the running test
  static std::vector<float> asked;
  crossings = 0;
  asked.clear();
  RegisterCrossingSearch(p, [](Program&, int16_t mode, float x1, float, float x2, float, float x3, float,
                               float offset) -> int16_t {
    asked = {static_cast<float>(mode), x1, x2, x3, offset};
    return crossings;
  });
  const struct {
    const char* rule;
    int16_t crossings, polyId, polyNo;
    bool accepted;
  } cases[] = {
      {"Ino > 1", 2, 0, 0, true}, {"Ino > 1", 1, 0, 0, false},
      {"PolyId > 0", 0, 3, 0, true}, {"PolyId > 0", 0, 0, 0, false},
      {"PolyNo(PolyId) > 0", 0, 2, 5, true}, {"PolyNo(PolyId) > 0", 0, 2, 0, false},
      {"PolyNo(PolyId) > 0", 0, 9, 5, false},  // a trace curve that is not there
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    messages.clear();
    crossings = c.crossings;
    p.pieces.CurrentTraceSlot = c.polyId;
    p.pieces.TraceSlotPointCount = {0, c.polyNo, 0};
    Command({{command::kStepPoint}, {command::kStepPoint}, {command::kStepPoint}, {command::kStepValue, c.rule},
             {command::kStepValue}},
            4);
    In().StepX[0] = 1;
    In().StepX[1] = 2;
    In().StepX[2] = 3;
    Enter("1.5");
    EXPECT_EQ(Step(), c.accepted ? 5 : 4);
    EXPECT_EQ(messages.empty(), c.accepted);
    if (!c.accepted) {
      EXPECT_EQ(messages, std::vector<int16_t>{std::string_view(c.rule) == "Ino > 1" ? kMsgEntryCrossingRefused
                                                                                     : kMsgEntryRefused});
    }
  }
  EXPECT_EQ(asked, (std::vector<float>{31, 1, 2, 3, 1.5f}));  // the points of steps 1 to 3, the typed offset
}

// One Enter is one input: a value that moves the command on to a step of
// typed coordinates is not read a second time as that step's point.
TEST_F(KeyboardTest, OneEnterFeedsOneStep) {
  p.viewScale.SnapMode = kSnapTypedCoordinates;
  Command({{command::kStepValue}, {command::kStepPoint}, {command::kStepValue}});
  Enter("5");
  EXPECT_EQ(Step(), 2);
  EXPECT_TRUE(messages.empty());
  Enter("3,4");
  EXPECT_EQ(Step(), 3);
  EXPECT_EQ(In().StepX[1], 3);
  EXPECT_EQ(In().StepY[1], 4);
  EXPECT_TRUE(messages.empty());
}

TEST_F(KeyboardTest, AnExpressionThatFailsKeepsTheStepWithItsOwnMessage) {
  Command({{command::kStepValue, "> 0"}, {command::kStepValue}});
  Enter("2+");
  EXPECT_EQ(messages, std::vector<int16_t>{kMsgBadExpression});
  EXPECT_EQ(Step(), 1);
  EXPECT_EQ(kbd.text, "2+");
}

TEST_F(KeyboardTest, AcceptedValuesAreEchoedAndYBecomesCapital) {
  Command({{command::kStepValue}, {command::kStepString}, {command::kStepValue}});
  Enter("(1+2)*4");
  EXPECT_EQ(In().StepValue[0], 12);
  EXPECT_EQ(In().StepValueHasText[0], 0);
  EXPECT_EQ(info.panels[0].text, "12");
  EXPECT_EQ(info.panels[1].text, "");
  Enter("y");
  EXPECT_EQ(In().StepText[1], "Y");
  EXPECT_EQ(Step(), 3);

  // A value that follows the sizes is echoed with its formula.
  p.sizeTable.CodeCount = 1;
  p.sizeTable.CodeNames = {"W"};
  p.sizeTable.Value(1, 1) = 38;
  p.sizeTable.CurrentSize = 1;
  Enter("W/4+1");
  EXPECT_EQ(In().StepValue[2], 10.5f);
  EXPECT_EQ(In().StepValueHasText[2], 1);
  EXPECT_EQ(info.panels[0].text, "W/4+1=10.5");
}

TEST_F(KeyboardTest, NoDecimalStepsReadPlainDecimalsUnderInchEighths) {
  p.settings.InchEighthsOption = 1;
  Command({{command::kStepValue, "", "NoDcAv"}, {command::kStepValue}, {command::kStepValue}});
  Enter("2.4");
  EXPECT_EQ(In().StepValue[0], 2.4f);
  EXPECT_EQ(p.settings.EighthsDisplayOff, 0);
  Enter("2.4");  // 2 and 4 eighths
  EXPECT_EQ(In().StepValue[1], 2.5f);
}

TEST_F(KeyboardTest, CreateCurveQuestionsAreDroppedByAValueAboveOne) {
  for (const char* typed : {"2", "1"}) {
    Command({{command::kStepValue, "", "Step5,Create Curve?"}, {command::kStepValue}, {command::kStepValue},
             {command::kStepValue}, {command::kStepPoint, "", "Create Curve"}});
    Enter(typed);
    EXPECT_EQ(p.command.record.StepPickModes[4], std::string(typed) == "2" ? "" : "Create Curve") << typed;
  }
}

// ---- Value lists -----------------------------------------------------------------

TEST_F(KeyboardTest, ValueLists) {
  const struct {
    const char* typed;
    std::vector<float> values;  // empty: dropped, the step stays
  } cases[] = {
      {"1, 2 3", {1, 2, 3}},
      {"1,,2", {1, 2}},
      {"2*3,PI", {6, kPi}},
      {"1,2,3,4,5,6,7,8", {1, 2, 3, 4, 5, 6}},  // eight items keep the first six
      {"1,x", {}},                              // x is no value: the whole list goes
      {"1,2,3,4,5,6,7,x", {}},                  // also after six values
      {" , ", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Command({{command::kStepValueList}, {command::kStepValue}});
    Enter(c.typed);
    if (c.values.empty()) {
      EXPECT_EQ(Step(), 1);
      EXPECT_EQ(kbd.text, c.typed);
      continue;
    }
    EXPECT_EQ(Step(), 2);
    ASSERT_EQ(In().TypedValueCount, static_cast<int16_t>(c.values.size()));
    for (size_t i = 0; i < c.values.size(); ++i) EXPECT_EQ(In().TypedValueList[i], c.values[i]);
    EXPECT_EQ(In().StepText[0], c.typed);
  }
}

// ---- Typed coordinates -------------------------------------------------------------

TEST_F(KeyboardTest, TypedAndRelativeCoordinates) {
  p.viewScale.SnapMode = kSnapTypedCoordinates;
  const struct {
    const char* typed;
    bool relative;
    bool accepted;
    float x, y;
    const char* kept = nullptr;  // StepText when it differs from what was typed
  } cases[] = {
      {"10,20", false, true, 10, 20},
      {"X10,20", false, true, 110, 20},
      {"10,Y20", false, true, 10, 70},
      {"X10 Y-5", false, true, 110, 45},
      {"10x,-5y", false, true, 110, 45},
      {"x10,-5,y", false, true, 110, 45},
      {"10", false, false, 0, 0},
      {"10,20,30", false, false, 0, 0},
      {"10,20", true, true, 110, 70, "X10,Y20"},  // kept with its marks, as the replay reads it
      {"X10,20", true, true, 110, 70, "X10,Y20"},  // the unmarked second value is relative too
      {"10 Y20", true, true, 110, 70, "X10,Y20"},
      {"10,20,30", true, false, 0, 0},  // three values are dropped, never cut to two
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + (c.relative ? " relative" : ""));
    messages.clear();
    p.keyboard.LastPickX = 100;
    p.keyboard.LastPickY = 50;
    p.drafting.RelativeCoordinates = c.relative ? 1 : 0;
    Command({{command::kStepPoint}, {command::kStepPoint}});
    Enter(c.typed);
    EXPECT_TRUE(messages.empty());
    if (!c.accepted) {
      EXPECT_EQ(Step(), 1);
      EXPECT_EQ(kbd.text, c.typed);
      EXPECT_EQ(p.keyboard.LastPickX, 100);
      continue;
    }
    EXPECT_EQ(Step(), 2);
    EXPECT_EQ(In().StepSnapKind[0], kSnapTypedCoordinates);
    EXPECT_EQ(In().StepX[0], c.x);
    EXPECT_EQ(In().StepY[0], c.y);
    EXPECT_EQ(p.keyboard.LastPickX, c.x);
    EXPECT_EQ(p.keyboard.LastPickY, c.y);
    EXPECT_EQ(In().StepText[0], c.kept ? c.kept : c.typed);
  }
}

TEST_F(KeyboardTest, ADoubleByteCodeNameInCoordinatesIsNoMarker) {
  // Big5 "\xA6\x58" ends in the byte of an X.
  p.viewScale.SnapMode = kSnapTypedCoordinates;
  p.settings.EnglishWords = 0;  // Chinese texts, in the windows' Big5 as start-up sets it
  p.os->windows.codePage = 950;
  p.sizeTable.CodeCount = 1;
  p.sizeTable.CodeNames = {"\xA6\x58"};
  p.sizeTable.Value(1, 1) = 30;
  p.sizeTable.CurrentSize = 1;
  const struct {
    const char* typed;
    bool relative;
    float x, y;
  } cases[] = {
      {"\xA6\x58,5", false, 30, 5},
      {"\xA6\x58,5", true, 130, 55},
      {"\xA6\x58/2 y5", false, 15, 55},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + (c.relative ? " relative" : ""));
    p.keyboard.LastPickX = 100;
    p.keyboard.LastPickY = 50;
    p.drafting.RelativeCoordinates = c.relative ? 1 : 0;
    Command({{command::kStepPoint}, {command::kStepPoint}});
    Enter(c.typed);
    EXPECT_EQ(Step(), 2);
    EXPECT_EQ(In().StepX[0], c.x);
    EXPECT_EQ(In().StepY[0], c.y);
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(KeyboardTest, ARefusedPointMovesNeitherTheStepPointNorTheLastPoint) {
  p.viewScale.SnapMode = kSnapTypedCoordinates;
  p.keyboard.LastPickX = 100;
  p.keyboard.LastPickY = 50;
  Command({{command::kStepPoint, "> 0"}, {command::kStepPoint}});
  In().StepX[0] = 7;
  Enter("X10,Y10");  // the step's value is 0: "> 0" refuses
  EXPECT_EQ(messages, std::vector<int16_t>{kMsgEntryRefused});
  EXPECT_EQ(In().StepX[0], 7);
  EXPECT_EQ(In().StepSnapKind[0], 0);
  EXPECT_EQ(p.keyboard.LastPickX, 100);
  EXPECT_EQ(p.keyboard.LastPickY, 50);
}

// ---- Quotes ----------------------------------------------------------------------------

TEST_F(KeyboardTest, AQuoteIsChangedOnYesAndTheEntryRefusedOnNo) {
  const struct {
    const char* typed;
    int16_t answer;
    const char* stored;  // nullptr: refused, the step stays
  } cases[] = {
      {"FRONT \"A\" SIDE", 6, "FRONT 'A' SIDE"},
      {"\"BACK\"", 6, "BACK"},
      {"FRONT \"A\" SIDE", 7, nullptr},
      {"\"", 7, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    messages.clear();
    answer = c.answer;
    Command({{command::kStepString}, {command::kStepValue}});
    Enter(c.typed);
    EXPECT_EQ(messages, std::vector<int16_t>{tamsu::words::kMsgPreparedQuestion});
    EXPECT_EQ(p.messages.PreparedMessageText, "Auto Change \" to '");
    if (c.stored) {
      EXPECT_EQ(Step(), 2);
      EXPECT_EQ(In().StepText[0], c.stored);
    } else {
      EXPECT_EQ(Step(), 1);
      EXPECT_EQ(In().StepText[0], "");
      EXPECT_EQ(kbd.text, c.typed);
    }
  }
}

// ---- The command line without a step ----------------------------------------------------

TEST_F(KeyboardTest, WithoutAStepTheCommandLineIsACalculator) {
  kbd.text = "2*PI";
  tamsu::command::OnValueEntered(p, kbd.text);
  EXPECT_EQ(kbd.text, "6.283185");
  EXPECT_EQ(kbd.selStart, 8);
  Enter("1/0");
  EXPECT_EQ(messages, std::vector<int16_t>{kMsgBadExpression});
  EXPECT_EQ(kbd.text, "1/0");
}

TEST_F(KeyboardTest, FormulaWindowViewFactorAndToolbarPresets) {
  ui::Control& formula = ui::Load(t.ui, "FormulaFrm").Get("Formula");

  p.shell.FormulaKeyInMode = 1;
  Command({{command::kStepValue}, {command::kStepValue}});
  Enter("W/4");
  EXPECT_EQ(formula.text, "W/4");
  EXPECT_EQ(kbd.text, "");
  EXPECT_EQ(Step(), 1);
  p.shell.FormulaKeyInMode = 0;

  // A waiting view factor goes to the view command, which takes and empties the line.
  p.command.ViewState = 1;
  Enter("2");
  EXPECT_EQ(p.command.ZoomFactor, 2);
  EXPECT_EQ(p.command.ViewState, 2);
  p.command.ViewState = 1;
  tamsu::command::OnToolbarValue(p, "3");
  EXPECT_EQ(p.command.ZoomFactor, 3);
  EXPECT_EQ(kbd.text, "");
  p.command.ViewState = 0;

  Command({{command::kStepString}, {command::kStepPoint}});
  tamsu::command::OnToolbarValue(p, "N");
  EXPECT_EQ(In().StepText[0], "N");
  tamsu::command::OnToolbarValue(p, "1");  // a point step takes no preset
  EXPECT_EQ(Step(), 2);
  EXPECT_EQ(kbd.text, "");
}

TEST_F(KeyboardTest, InsertIntoCommandBoxAtTheCaret) {
  // Kbd takes the focus from another control of the shown main window.
  ui::Control& other = main.Add(ui::Kind::TextBox, "Other");
  ui::Show(t.ui, main);
  ui::SetFocus(t.ui, other);
  ui::DeliverPending(t.ui);
  const auto focused = [&] { return t.ui.focus == &kbd ? 1 : 0; };
  const struct {
    int32_t caret, n;
    const char* after;
    int32_t caretAfter;
  } cases[] = {
      {0, 11, "W/4+1", 1}, {4, 11, "/4+1W", 5}, {1, 11, "/W4+1", 2}, {99, 11, "/4+1W", 5}, {2, 0, "/4+1", 2},
  };
  for (const auto& c : cases) {
    kbd.text = "/4+1";
    kbd.selStart = c.caret;
    InsertIntoCommandBox(p, "W", c.n);
    EXPECT_EQ(kbd.text, c.after) << c.caret;
    EXPECT_EQ(kbd.selStart, c.caretAfter) << c.caret;
  }
  EXPECT_EQ(focused(), 0);
  p.shell.KbdFocusLost = 1;
  InsertIntoCommandBox(p, "W", 1);
  ui::DeliverPending(t.ui);
  EXPECT_EQ(focused(), 1);
}

}  // namespace
}  // namespace geomutiltest
