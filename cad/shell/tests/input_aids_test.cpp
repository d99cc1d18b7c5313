// The input aids: the word picker's lists and places, the calculator's keys,
// the value-entry window's fields, the snap pop-up's buttons and the palette
// layouts. Values sent through them must reach the journal as if typed.
#include "cad/shell/aids/input_aids.h"

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "cad/command/command.h"
#include "cad/digitizer/rule_table.h"
#include "cad/drafting/easy_palette.h"
#include "cad/grading/value_entry.h"
#include "cad/shell/drawing_area.h"
#include "cad/shell/toolbars.h"
#include "cad/store/layers.h"
#include "cad/translate/piece_tables.h"
#include "cad/words/popups.h"
#include "common/vb_window_stack.h"
#include "cad/shell/size_word_form.h"
#include "platform/paths.h"
#include "testing/graded_pieces.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using namespace tamsu;

struct InputAidsTest : ShellFixture {
  void SetUp() override {
    ShellFixture::SetUp();
    StartWithWords();
    command::SelectLayer(p, 8, 0);
    command::RegisterExecutor(p, command::ExecutorId::RunDartCommand,
                              [](Program& q) { q.command.record.CommandDone = 1; });
  }
  void Codes(std::vector<std::string> names) {
    p.sizeTable.CodeNames = std::move(names);
    p.sizeTable.CodeCount = static_cast<int16_t>(p.sizeTable.CodeNames.size());
  }
  void Kbd(int16_t b) { ui::UserToolButton(t.ui, Main().Get("KbdToolbar"), b); }
  ui::Form* Form(const char* name) { return ui::FindForm(t.ui, name); }
  ui::Grid& PickerGrid() { return Form("SzWdFrm")->Get("Grid1").grid; }
  std::vector<std::string> Words() {
    std::vector<std::string> w;
    for (const std::string& c : PickerGrid().cells)
      if (!c.empty()) w.push_back(c);
    return w;
  }
  std::string Journal() const {
    std::ifstream f(platform::HostPath(store::LayerMacroFile(8)), std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }
  // "Dat_Fake": `values` typed values, then a yes or no.
  void Define(int16_t values = 1) {
    command::ClearCommand(p);
    auto& r = p.command.record;
    r.CommandName = "Dat_Fake";
    r.StepCount = static_cast<int16_t>(values + 1);
    for (int16_t k = 0; k < values; ++k) r.StepKinds[static_cast<size_t>(k)] = command::kStepValue;
    r.StepKinds[static_cast<size_t>(values)] = command::kStepString;
    command::StartCommand(p);
  }
  ui::Control& KbdBox() { return Main().Get("Kbd"); }
  void Line(const std::string& text, int32_t caret) {
    ui::SetText(t.ui, KbdBox(), text);
    KbdBox().selStart = caret;
  }
};

// ---- The word picker ---------------------------------------------------------

TEST_F(InputAidsTest, ThePickerListsByKindAndLeavesOutTheGradeRuleRows) {
  Codes({});
  Kbd(26);  // kind 1, an empty table: one empty row of ten
  ASSERT_TRUE(Form("SzWdFrm") && Form("SzWdFrm")->visible);
  EXPECT_EQ(PickerGrid().rows, 1);
  EXPECT_EQ(PickerGrid().cols, 10);
  EXPECT_TRUE(Words().empty());
  EXPECT_EQ(Form("SzWdFrm")->caption, "Size Name");

  Codes({"Xabc", "Xabcd", "yback", "Waist", "Y1234", "xy", "Hip"});
  Kbd(26);
  EXPECT_EQ(Words(), (std::vector<std::string>{"Xabc", "Xabcd", "yback", "Waist", "Y1234", "xy", "Hip"}));
  shell::ShowInputHelper(p, 0);
  EXPECT_EQ(Words(), (std::vector<std::string>{"Xabc", "Waist", "xy", "Hip"}));
  EXPECT_EQ(p.shell.WordPickerKind, 0);

  // Eleven names give two rows; the cells after the last are empty.
  Codes({"a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9", "a10", "a11"});
  Kbd(26);
  EXPECT_EQ(PickerGrid().rows, 2);
  EXPECT_EQ(PickerGrid().TextMatrix(1, 0), "a11");
  EXPECT_EQ(PickerGrid().TextMatrix(1, 1), "");
  EXPECT_EQ(Form("SzWdFrm")->height, 2 * 285 + 405);
  EXPECT_EQ(Form("SzWdFrm")->width, 7005);
  // Asked for again, it opens on its first cell.
  PickerGrid().row = PickerGrid().col = 1;
  Kbd(26);
  EXPECT_EQ(PickerGrid().row, 0);
  EXPECT_EQ(PickerGrid().col, 0);
}

// A word clicked while the piece-text dialog waits for a text is handed to
// the dialog, whose later clicks append it; otherwise it goes into the
// keyboard line at its caret.
TEST_F(InputAidsTest, AWordClickedWhileThePieceTextTableWaitsIsHandedToIt) {
  Codes({"Waist", "Hip"});
  Line("12", 2);
  translate::ShowPieceTextTable(p);
  ASSERT_TRUE(Form("PcsContext") && Form("PcsContext")->visible);
  const auto& table = p.translate.table;
  Kbd(26);
  shell::SizeWordMouseDown(p, 700, 10);  // "Hip": the dialog waits for nothing
  EXPECT_EQ(KbdBox().text, "12Hip");
  for (const int16_t waiting : {-6, -7}) {
    SCOPED_TRACE(waiting);
    translate::PressPieceTextControl(p, "Dr", 1);  // take a text (-6)
    if (waiting == -7) p.translate.table.GridEditMode = -7;
    Kbd(26);
    shell::SizeWordMouseDown(p, 10, 10);  // "Waist"
    EXPECT_EQ(table.GridEditMode, -7);
    EXPECT_EQ(table.CopiedCellText, "Waist");
    EXPECT_EQ(KbdBox().text, "12Hip") << "the line keeps its text";
  }
  ui::Hide(t.ui, *Form("PcsContext"));
  p.translate.table.GridEditMode = -6;
  Kbd(26);
  shell::SizeWordMouseDown(p, 10, 10);
  EXPECT_EQ(KbdBox().text, "12HipWaist") << "a hidden dialog takes nothing";
}

// A rule name is taken only while the grade data are entered from the
// loaded rule table ("Rule Table", method 5).
TEST_F(InputAidsTest, ARuleNameIsTakenOnlyUnderTheRuleTableMethod) {
  Put("Rules.Siz", "1\r\n2,1,4,0,1,0,0\r\n\"S\"\r\n\"M\"\r\n\"X01\"\r\n0,1\r\n\"Y01\"\r\n0,2\r\n\"X02\"\r\n1,1\r\n\"Y02\"\r\n1,2\r\n");
  t.windows.ExpectFile("C:\\ProTamsu\\Rules.Siz");
  Kbd(28);
  ASSERT_NE(Form("SzWdFrm"), nullptr);
  Line("", 0);
  p.digitizer.GradeMethod = 0;
  shell::SizeWordMouseDown(p, 10, 10);
  EXPECT_EQ(KbdBox().text, "");
  ASSERT_NE(Form("SzWdFrm"), nullptr);
  EXPECT_TRUE(Form("SzWdFrm")->visible) << "the picker stays";
  p.digitizer.GradeMethod = 5;
  Define(0);  // a command that takes the name
  shell::SizeWordMouseDown(p, 10, 10);
  EXPECT_EQ(p.command.input.StepText[0], "X01");
  EXPECT_TRUE(Form("SzWdFrm") == nullptr || !Form("SzWdFrm")->visible) << "taken, the picker closes";
}

TEST_F(InputAidsTest, UserWordsAreItemsOfTheFileAndChineseWordsTakeTwentyNarrowColumns) {
  Kbd(27);  // no UsWord.txt: nothing is shown, and the next request looks again
  EXPECT_EQ(Form("SzWdFrm"), nullptr);
  Put("DazEdev/Setup/UsWord.txt", "");  // an empty file: no words, no picker
  Kbd(27);
  EXPECT_EQ(Form("SzWdFrm"), nullptr);
  Put("DazEdev/Setup/UsWord.txt", "Front,Back\r\n\"Sleeve, long\"\r\nCuff\r\n");
  Kbd(27);
  ASSERT_NE(Form("SzWdFrm"), nullptr);
  EXPECT_EQ(Words(), (std::vector<std::string>{"Front", "Back", "Sleeve, long", "Cuff"}));
  EXPECT_EQ(PickerGrid().cols, 10);
  EXPECT_EQ(Form("SzWdFrm")->caption, "Word");
  p.settings.EnglishWords = 0;
  Kbd(27);
  EXPECT_EQ(PickerGrid().cols, 20);
  EXPECT_EQ(PickerGrid().colWidth[0], 345);
  Codes({"Waist"});
  Kbd(26);
  EXPECT_EQ(PickerGrid().cols, 10);
  EXPECT_EQ(PickerGrid().colWidth[0], 690);
}

TEST_F(InputAidsTest, RuleNamesTakeOneCellPerRuleAndNoMoreThanWereCounted) {
  // No rule table: the file dialog comes first; cancelled, nothing opens.
  t.windows.ExpectFileCancel();
  Kbd(28);
  EXPECT_EQ(Form("SzWdFrm"), nullptr);
  EXPECT_EQ(t.windows.Unanswered(), 0u);

  const std::string head = "1\r\n2,1,4,0,1,0,0\r\n\"S\"\r\n\"M\"\r\n";
  Put("Rules.Siz", head + "\"X01\"\r\n0,1\r\n\"Y01\"\r\n0,2\r\n\"X02\"\r\n1,1\r\n\"Y02\"\r\n1,2\r\n");
  t.windows.ExpectFile("C:\\ProTamsu\\Rules.Siz");
  Kbd(28);
  EXPECT_EQ(p.digitizer.RuleNameCount, 2);
  ASSERT_NE(Form("SzWdFrm"), nullptr);
  EXPECT_EQ(Words(), (std::vector<std::string>{"X01", "X02"}));
  EXPECT_EQ(Form("SzWdFrm")->caption, "Rule Table");

  // The file grew since it was counted: the picker shows the counted rules.
  Put("Rules.Siz", head + "\"X01\"\r\n0,1\r\n\"X02\"\r\n0,2\r\n\"X03\"\r\n1,1\r\n");
  Kbd(28);
  EXPECT_EQ(Words(), (std::vector<std::string>{"X01", "X02"}));
  digitizer::CountRuleFilePoints(p);
  EXPECT_EQ(p.digitizer.RuleNameCount, 3);

  // A broken head is no rule table: a message naming the file, the one
  // before stays.
  Put("Bad.Siz", "nonsense\r\n");
  p.digitizer.RuleNameCount = 0;
  t.windows.ExpectFile("C:\\ProTamsu\\Bad.Siz");
  t.windows.ExpectMessage(1, "Bad.Siz");
  digitizer::OpenRuleTableFile(p);
  EXPECT_EQ(p.digitizer.RuleTableFileName, "C:\\ProTamsu\\Rules.Siz");
}

TEST_F(InputAidsTest, ThePickerStandsBesideTheKeyboardLineOrAtThePickPointOnTheScreen) {
  ui::Form& main = Main();
  const auto& m = p.shell.metrics;
  Codes({"Waist"});
  Kbd(26);
  ui::Form& picker = *Form("SzWdFrm");
  EXPECT_EQ(picker.left, main.left + m.DrawAreaLeftOffset);
  EXPECT_GT(picker.top, main.top);

  // Docked at the bottom: the picker's bottom edge meets the keyboard toolbar's top edge.
  p.shell.layout.KbdToolbarAtBottom = 1;
  Kbd(26);
  const float kbdTop = main.top + main.height - (m.WindowBorderPixels * 15 + main.Get("KbdToolbar").height);
  EXPECT_FLOAT_EQ(picker.top + picker.height, kbdTop);

  // Kind 0 at the pick point, the main window's corner added.
  p.shell.layout.KbdToolbarAtBottom = 0;
  ui::Move(t.ui, main, 1500, 900, main.width, main.height);
  const store::ViewRect& w = p.drawing.ViewWindow;
  p.shell.CursorX = (w.XMin + w.XMax) / 2;
  p.shell.CursorY = (w.YMin + w.YMax) / 2;
  shell::ShowInputHelper(p, 0);
  const float q = p.drawing.PickSize;
  const float h = main.Get("CadPictHScroll").value * 15.0f, v = main.Get("CadPictVScroll").value * 15.0f;
  const float half = std::trunc(std::round(270 + m.FormFrameHeight) / 2);
  EXPECT_FLOAT_EQ(picker.left, 1500 + (p.shell.CursorX - w.XMin) / q * 15 + m.DrawAreaLeftOffset - h - 3510);
  EXPECT_FLOAT_EQ(picker.top, 900 + (w.YMax - p.shell.CursorY) / q * 15 + m.DrawAreaTopOffset - v - half);
}

// With the keyboard toolbar at the top, the picker stands one pixel under
// its lower edge, whichever of the other bars are docked above it.
TEST_F(InputAidsTest, ThePickerStandsUnderTheKeyboardToolbarWhateverIsDockedAbove) {
  Codes({"Waist"});
  const struct {
    int16_t cmmd, para, mess;  // 1 docked at the bottom
  } kDocks[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
  auto& l = p.shell.layout;
  for (const auto& d : kDocks) {
    SCOPED_TRACE(testing::Message() << d.cmmd << d.para << d.mess);
    l.CmmdToolbarAtBottom = d.cmmd;
    l.ParaToolbarAtBottom = d.para;
    l.MessToolbarAtBottom = d.mess;
    shell::LayoutMainWindow(p);
    Kbd(26);
    ui::Form& main = Main();
    const ui::Control& kbd = main.Get("KbdToolbar");
    EXPECT_FLOAT_EQ(Form("SzWdFrm")->top,
                    main.top + p.shell.metrics.WindowCaptionPixels * 15 + kbd.top + kbd.height + 15);
  }
}

TEST_F(InputAidsTest, TheCalculatorOpensRightOfThePicker) {
  Codes({"Waist"});
  Kbd(29);
  ui::Form& calc = *Form("Calculator");
  ASSERT_TRUE(calc.visible);
  EXPECT_TRUE(calc.topmost);
  const float left = calc.left, top = calc.top;
  // The picker placed where the calculator stands pushes it to its right.
  Kbd(26);
  ui::Form& picker = *Form("SzWdFrm");
  EXPECT_EQ(picker.left, left);
  EXPECT_EQ(calc.left, picker.left + picker.width);
  EXPECT_EQ(calc.top, top);
  // Asked for while the picker shows a list, it opens to its right at once.
  ui::Unload(t.ui, calc);
  Kbd(29);
  EXPECT_EQ(Form("Calculator")->left, picker.left + picker.width);
  // The picker's unload forgets its kind.
  ui::Unload(t.ui, picker);
  EXPECT_EQ(p.shell.WordPickerKind, 0);
  // Right of the grade data window while that shows.
  ui::Unload(t.ui, *Form("Calculator"));
  ui::Form& grade = ui::Load(t.ui, "ModGrdData");
  ui::Show(t.ui, grade);
  ASSERT_GT(grade.width, 0);
  Kbd(29);
  EXPECT_EQ(Form("Calculator")->left, left + grade.width);
}

// ---- The calculator ------------------------------------------------------------

// With the focus given back (AutoFocus), every key but the enter keys and a
// sign change of a wrapped line hands the command line the focus.
TEST_F(InputAidsTest, CalculatorKeysEditTheCommandLineAtItsCaret) {
  Kbd(29);
  p.shell.AutoFocus = 1;
  struct Case {
    const char* text;
    int32_t caret;
    bool number;
    int16_t key;
    const char* after;
    int32_t caretAfter;
    bool focus;  // the command line takes the focus
  };
  const Case kCases[] = {
      {"1234", 2, true, 7, "12734", 3, true},    // a digit at the caret
      {"12", 0, true, 10, ".12", 1, true},       // in front of the text
      {"12", 2, false, 1, "-(12)", 4, true},     // below the centre wraps, caret before ")"
      {"-(12)", 4, false, 0, "+(12)", 4, false},  // above changes the sign, and that is all
      {"+(12)", 4, false, 3, "+(12)", 4, false},  // already that sign
      {"12", 0, false, 4, "12", 0, true},        // delete at the start: nothing
      {"12", 2, false, 4, "1", 1, true},
      {"12", 1, false, 5, "", 0, true},          // clear
      {"12", 2, false, 8, "12/8", 4, true},
      {"12", 2, false, 11, "12*", 3, true},
      {"12", 1, true, 13, "12", 1, false},       // no such key: the line and the focus stay
      {"12", 1, true, -1, "12", 1, false},
      {"12", 1, false, 13, "12", 1, false},
  };
  ui::Control& away = Main().Get("CadPict");  // where the focus was before the key
  for (const Case& c : kCases) {
    Line(c.text, c.caret);
    ui::SetFocus(t.ui, away);
    ui::DeliverPending(t.ui);
    if (c.number) shell::ClickCalculatorNumber(p, c.key);
    else shell::ClickCalculatorOperator(p, c.key);
    ui::DeliverPending(t.ui);
    EXPECT_EQ(KbdBox().text, c.after) << c.text << " key " << c.key;
    EXPECT_EQ(KbdBox().selStart, c.caretAfter) << c.text << " key " << c.key;
    EXPECT_EQ(t.ui.focus == &KbdBox(), c.focus) << c.text << " key " << c.key;
  }
  // With a selection the centre key still removes one character.
  Line("1234", 3);
  KbdBox().selLength = 2;
  ui::UserClick(t.ui, Form("Calculator")->Get("Dr", 4));
  EXPECT_EQ(KbdBox().text, "124");
}

// Four rows of keys fill the calculator inside its frame: each key whole in
// it, none over another, and a resize gives it its size back. The frame's
// borders take nothing from the keys: with borders of three pixels the
// window is 2250 twips wide, with thicker ones wider.
TEST_F(InputAidsTest, TheCalculatorsKeysFillItWithoutOverlapping) {
  for (const int32_t border : {4, 3, 1}) {
    SCOPED_TRACE(border);
    t.windows.window.border = border;
    Kbd(29);
    ui::Form& calc = *Form("Calculator");
    const auto expectFilled = [&] {
      if (border == 3) EXPECT_EQ(calc.width, 2250);
      EXPECT_EQ(ui::ClientWidth(t.ui, calc), 2160);
      EXPECT_EQ(ui::ClientHeight(t.ui, calc), 4 * 315);
      float area = 0;
      for (size_t a = 0; a < calc.controls.size(); ++a) {
        const ui::Control& x = *calc.controls[a];
        EXPECT_GE(x.left, 0) << x.toolTip;
        EXPECT_GE(x.top, 0) << x.toolTip;
        EXPECT_LE(x.left + x.width, ui::ClientWidth(t.ui, calc)) << x.toolTip;
        EXPECT_LE(x.top + x.height, 4 * 315) << x.toolTip;
        area += x.width * x.height;
        for (size_t b = a + 1; b < calc.controls.size(); ++b) {
          const ui::Control& y = *calc.controls[b];
          const bool apart = x.left + x.width <= y.left || y.left + y.width <= x.left ||
                             x.top + x.height <= y.top || y.top + y.height <= x.top;
          EXPECT_TRUE(apart) << x.toolTip << " over " << y.toolTip;
        }
      }
      EXPECT_EQ(area, 2160 * 4 * 315) << "every row 2160 twips of keys";
    };
    expectFilled();
    // Resized, in either direction or both, it takes its size back.
    const float width = calc.width, height = calc.height;
    for (const auto& [w, h] : {std::pair{3000.0f, 900.0f}, {3000.0f, height}, {width, 900.0f}}) {
      ui::Move(t.ui, calc, calc.left, calc.top, w, h);
      expectFilled();
    }
    ui::Unload(t.ui, calc);
  }
}

// A key whose tip is a text types it; the "+()" and "-()" keys wrap the line.
TEST_F(InputAidsTest, EveryKeyOfTheCalculatorDoesWhatItsTipSays) {
  Kbd(29);
  std::multiset<std::string> done;
  for (const auto& c : Form("Calculator")->controls) {
    const std::string tip = c->toolTip;
    if (tip == "Enter" || tip == "All" || tip == "Del" || tip == "C") continue;
    const bool wrap = tip == "+()" || tip == "-()";
    Line(wrap ? "12" : "", wrap ? 2 : 0);
    ui::UserClick(t.ui, *c);
    EXPECT_EQ(KbdBox().text, wrap ? tip.substr(0, 2) + "12)" : tip) << c->name << c->index;
    done.insert(tip);
  }
  EXPECT_EQ(done, (std::multiset<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "/2", "/4", "/8",
                                               "+", "-", "*", "/", "+()", "+()", "-()", "-()"}));
}

TEST_F(InputAidsTest, CalculatorEnterJournalsTheLineAsTypedAndTheSecondKeyFillsDown) {
  const std::string before = Journal();
  Define();
  Line("2*3", 3);
  Kbd(18);
  Kbd(20);  // "N"
  const std::string typed = Journal().substr(before.size());
  ASSERT_FALSE(typed.empty());

  Kbd(29);
  Define();
  Line("", 0);
  ui::Form& calc = *Form("Calculator");
  ui::UserClick(t.ui, calc.Get("Nm", 2));
  ui::UserClick(t.ui, calc.Get("Dr", 11));
  ui::UserClick(t.ui, calc.Get("Nm", 3));
  ui::UserClick(t.ui, calc.Get("Nm", 12));
  EXPECT_EQ(p.shell.FillDownEntry, 1);
  ASSERT_EQ(p.command.record.CurrentStep, 2);
  Kbd(20);
  const std::string viaCalculator = Journal().substr(before.size() + typed.size());
  auto body = [](const std::string& j) { return j.substr(j.find("\r\n")); };  // after the dated head line
  EXPECT_EQ(body(viaCalculator), body(typed));
  Define();
  Line("4", 1);
  shell::ClickCalculatorNumber(p, 11);
  EXPECT_EQ(p.shell.FillDownEntry, 0);
}

// Entering the grade deltas of a later size: Enter on an empty line, with
// nothing typed for X and Y, proposes the stored deltas of that size and
// enters the one shown; anything typed, the first size or offsets entered
// propose nothing.
TEST_F(InputAidsTest, EnterOnAnEmptyLineProposesTheStoredDeltasOfALaterSize) {
  Kbd(29);
  p.settings.UnitFactor = 1;
  auto& d = p.digitizer;
  d.GradeDeltaX[1] = d.GradeDeltaY[1] = 4;
  d.GradeDeltaX[2] = 1.5f;
  d.GradeDeltaY[2] = -0.5f;
  const struct {
    int16_t size, increment;
    const char *typed, *typedX, *typedY;  // the line, and X and Y typed before
    const char *x, *y;
  } kCases[] = {{2, 0, "", "", "", "1.5", "-0.5"}, {2, 0, "3", "", "", "3", ""}, {2, 0, "", "5", "", "", ""},
                {2, 0, "", "", "6", "", "6"},       {1, 0, "", "", "", "", ""},    {2, 1, "", "", "", "", ""}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "size " << c.size << " increment " << c.increment << " typed " << c.typed
                                    << " X " << c.typedX << " Y " << c.typedY);
    d.GradeEntrySize = c.size;
    d.GradeInputIncrement = c.increment;
    Define(3);
    for (std::string& text : p.command.input.StepText) text.clear();
    Line("7", 1);
    Kbd(18);
    ASSERT_EQ(p.command.record.CurrentStep, 2);
    p.command.input.StepText[1] = c.typedX;
    p.command.input.StepText[2] = c.typedY;
    Line(c.typed, static_cast<int32_t>(std::string(c.typed).size()));
    shell::ClickCalculatorNumber(p, 11);
    EXPECT_EQ(p.command.input.StepText[1], c.x);
    EXPECT_EQ(p.command.input.StepText[2], c.y);
  }
}

// Around the delete key: the keys above and below it go to Y, the keys left
// and right of it to X; at the step they go to, the line stays its step's.
TEST_F(InputAidsTest, TheGradeDataKeysAboveAndBelowGoToYLeftAndRightToX) {
  Kbd(29);
  const struct {
    int16_t step, key, stepAfter;
  } kCases[] = {{2, 0, 3}, {2, 1, 3}, {2, 2, 2}, {2, 3, 2}, {3, 0, 3}, {3, 1, 3}, {3, 2, 2}, {3, 3, 2}};
  auto& r = p.command.record;
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "step " << c.step << " key " << c.key);
    command::ClearCommand(p);
    r.CommandName = "Gda_SetGrdDa";
    r.StepCount = 3;
    for (size_t k = 0; k < 3; ++k) r.StepKinds[k] = command::kStepValue;
    r.CurrentStep = c.step;
    p.command.input.StepText[1] = p.command.input.StepText[2] = "";
    Line("4", 1);
    shell::ClickCalculatorOperator(p, c.key);
    EXPECT_EQ(r.CurrentStep, c.stepAfter);
    EXPECT_EQ(p.command.input.StepText[static_cast<size_t>(c.step - 1)], c.step != c.stepAfter ? "4" : "");
  }
}

TEST_F(InputAidsTest, TheGradeDataKeysSwitchBetweenTheXAndYSteps) {
  Kbd(29);
  command::ClearCommand(p);
  auto& r = p.command.record;
  r.CommandName = "Gda_SetGrdDa";
  r.StepCount = 3;
  for (size_t k = 0; k < 3; ++k) r.StepKinds[k] = command::kStepValue;
  r.StepPrompts[1] = "X";
  r.StepPrompts[2] = "Y";
  r.CurrentStep = 2;
  p.command.input.StepText[2] = "7";
  Line("1+2", 3);
  shell::ClickCalculatorOperator(p, 0);  // above the centre: X taken, Y shown, then signed
  EXPECT_EQ(r.CurrentStep, 3);
  EXPECT_EQ(p.command.input.StepText[1], "1+2");
  EXPECT_FLOAT_EQ(p.command.input.StepValue[1], 3);
  EXPECT_EQ(Main().Get("OpMess").Panel(1).text, "3' Y");
  EXPECT_EQ(KbdBox().text, "+(7)");
  shell::ClickCalculatorOperator(p, 2);  // left: back to X
  EXPECT_EQ(r.CurrentStep, 2);
  EXPECT_EQ(p.command.input.StepText[2], "+(7)");
  EXPECT_EQ(KbdBox().text, "-(1+2)");
}

// ---- The value-entry window --------------------------------------------------------

struct EntryTest : InputAidsTest {
  ui::Form& Open(int16_t fields) {
    p.command.valueEntry.EntryBoxCount = fields;
    ui::Form& f = ui::Load(t.ui, "EnterFrm");
    ui::Show(t.ui, f);
    return f;
  }
  ui::Control& Field(int16_t i) { return Form("EnterFrm")->Get("EnterTxt", i); }
};

TEST_F(EntryTest, EnterOnTheFirstFieldMovesOnAndOnTheLastSendsEveryField) {
  const std::string before = Journal();
  Define(2);
  Line("5", 1);
  Kbd(18);
  Line("6", 1);
  Kbd(18);
  Kbd(20);
  const std::string typed = Journal().substr(before.size());

  Define(2);
  Open(2);
  ui::test::Type(t.ui, Field(1), "5");
  ui::test::PressKey(t.ui, Field(1), ui::vk::kReturn);
  EXPECT_EQ(p.shell.EnterFieldIndex, 2);
  EXPECT_EQ(p.command.record.CurrentStep, 1);  // nothing sent yet
  ui::test::Type(t.ui, Field(2), "6");
  ui::UserKeyPress(t.ui, Field(2), ui::vk::kReturn);  // the window goes with the key: no key-up reaches it
  EXPECT_EQ(Form("EnterFrm"), nullptr);
  EXPECT_EQ(p.shell.EnterFieldIndex, 0);
  EXPECT_EQ(p.command.record.CurrentStep, 3);
  shell::SendEnterFields(p);  // the window gone, nothing is sent
  EXPECT_EQ(p.command.record.CurrentStep, 3);
  Kbd(20);
  auto body = [](const std::string& j) { return j.substr(j.find("\r\n")); };
  EXPECT_EQ(body(Journal().substr(before.size() + typed.size())), body(typed));
}

TEST_F(EntryTest, ARefusedValueStopsTheHandOverAndKeepsItsFieldAndTheRest) {
  Define(2);
  auto& r = p.command.record;
  r.StepChecks[0] = "> 1";
  Open(2);
  Field(1).text = "0.5";
  Field(2).text = "6";
  t.windows.ExpectMessage(1);
  ui::UserClick(t.ui, Form("EnterFrm")->Get("Dr", 1));
  ASSERT_NE(Form("EnterFrm"), nullptr);
  EXPECT_EQ(Field(1).text, "0.5");
  EXPECT_EQ(Field(2).text, "6");
  EXPECT_EQ(p.shell.EnterFieldIndex, 1);
  EXPECT_EQ(r.CurrentStep, 1);
  // Mended, both go; an empty field is sent as 0.
  Field(1).text = "12";
  Field(2).text = "";
  ui::UserClick(t.ui, Form("EnterFrm")->Get("Dr", 1));
  EXPECT_EQ(Form("EnterFrm"), nullptr);
  EXPECT_EQ(r.CurrentStep, 3);
  EXPECT_FLOAT_EQ(p.command.input.StepValue[1], 0);
}

// A bad expression is refused without a box while the window is in use:
// the field keeps it with the keys, and the caption says so.
TEST_F(EntryTest, ABadExpressionStaysInItsFieldAndTheCaptionSaysError) {
  Define(2);
  ui::Form& f = Open(2);
  Field(1).text = "3+";
  Field(2).text = "6";
  p.shell.EnterFieldIndex = 2;
  f.caption = "6 = 6";
  ui::UserKeyPress(t.ui, Field(2), ui::vk::kReturn);
  ASSERT_NE(Form("EnterFrm"), nullptr);
  EXPECT_TRUE(t.windows.log.empty()) << "no box";
  EXPECT_EQ(Field(1).text, "3+");
  EXPECT_EQ(Field(2).text, "6");
  EXPECT_EQ(p.command.record.CurrentStep, 1);
  EXPECT_EQ(p.shell.EnterFieldIndex, 1);
  EXPECT_EQ(t.ui.focus, &Field(1));
  EXPECT_EQ(f.caption, "3+ = Error");
}

TEST_F(EntryTest, TheKeypadAndTheGridInsertAtTheCaretAndTheCaptionShowsTheValue) {
  ui::Form& f = Open(1);
  ui::Grid& g = f.Get("Grid1").grid;
  g.fixedRows = g.fixedCols = 0;
  g.Resize(1, 10);
  g.SetTextMatrix(0, 0, "W");
  ui::UserClick(t.ui, f.Get("Nm", 1));
  ui::UserClick(t.ui, f.Get("Nm", 2));
  ui::UserClick(t.ui, f.Get("Dr", 6));
  ui::UserClick(t.ui, f.Get("Nm", 3));
  EXPECT_EQ(Field(1).text, "12+3");
  EXPECT_EQ(f.caption, "12+3 = 15");
  Field(1).text = "W:12+3";
  Field(1).selStart = 6;
  shell::ShowEnterValue(p);
  EXPECT_EQ(f.caption, "W:12+3 = 15");
  Field(1).text = "W:";  // nothing after the colon yet: nothing to evaluate
  shell::ShowEnterValue(p);
  EXPECT_EQ(f.caption, "W: = 0");
  Field(1).text = "";
  Field(1).selStart = 0;
  ui::test::ClickCell(t.ui, f.Get("Grid1"), 0, 0);
  ui::UserClick(t.ui, f.Get("Nm", 5));
  EXPECT_EQ(Field(1).text, "W5");
  EXPECT_EQ(f.caption, "W5 = Error");
  ui::UserClick(t.ui, f.Get("Dr", 2));  // delete left
  EXPECT_EQ(Field(1).text, "W");
  Field(1).selStart = 0;
  ui::UserClick(t.ui, f.Get("Dr", 2));  // at the start: nothing
  EXPECT_EQ(Field(1).text, "W");
  Field(1).text = "123";
  Field(1).selStart = 2;
  ui::UserClick(t.ui, f.Get("Dr", 2));
  ui::UserClick(t.ui, f.Get("Dr", 2));  // the caret went back with the first
  EXPECT_EQ(Field(1).text, "3");
  ui::UserClick(t.ui, f.Get("Dr", 3));
  EXPECT_EQ(Field(1).text, "");
  // A click beside the grid's cells inserts nothing.
  for (const auto& [row, col] : {std::pair{-1, 0}, {0, -1}, {1, 0}, {0, 10}}) {
    g.row = row, g.col = col;
    ui::UserClick(t.ui, f.Get("Grid1"));
    EXPECT_EQ(Field(1).text, "") << row << "," << col;
  }
}

// Two rows of a prompt over its field, the keypad beside them and the code
// names under them: every control inside the window and of some size, none
// over another.
TEST_F(EntryTest, TheWindowsControlsStandApart) {
  ui::Form& f = Open(2);
  for (size_t a = 0; a < f.controls.size(); ++a) {
    const ui::Control& x = *f.controls[a];
    EXPECT_GE(x.left, 0) << x.name << x.index;
    EXPECT_GE(x.top, 0) << x.name << x.index;
    EXPECT_LE(x.left + x.width, f.width) << x.name << x.index;
    EXPECT_GT(x.width, 0) << x.name << x.index;
    EXPECT_GT(x.height, 0) << x.name << x.index;
    for (size_t b = a + 1; b < f.controls.size(); ++b) {
      const ui::Control& y = *f.controls[b];
      const bool apart = x.left + x.width <= y.left || y.left + y.width <= x.left || x.top + x.height <= y.top ||
                         y.top + y.height <= x.top;
      EXPECT_TRUE(apart) << x.name << x.index << " over " << y.name << y.index;
    }
  }
}

// Inside its frame the window is 1395 twips of fields and keys over a row of
// 285 for each row of code names, and 7005 wide, also after a resize.
TEST_F(EntryTest, TheWindowTakesARowOfHeightForEachRowOfCodeNames) {
  for (const auto& [codes, rows] : {std::pair{1, 1}, {11, 2}, {25, 3}}) {
    std::vector<std::string> names;
    for (int k = 1; k <= codes; ++k) names.push_back("c" + std::to_string(k));
    Codes(names);
    grading::ShowValueEntryForm(p, 1);
    ui::Form& f = *Form("EnterFrm");
    // Resized, in either direction, it takes its size back.
    for (const auto& [width, height] : {std::pair{f.width, f.height}, {3000.0f, f.height}, {f.width, 900.0f}}) {
      ui::Move(t.ui, f, f.left, f.top, width, height);
      EXPECT_EQ(ui::ClientHeight(t.ui, f), 1395 + rows * 285) << codes;
      EXPECT_EQ(f.width, 7005) << codes;
    }
    ui::Unload(t.ui, f);
  }
}

// Opened at the point picked last, mid drawing, the window's frame stands
// centred on it, 3510 twips to its left, whatever title bar the window
// system gives it once it is shown.
TEST_F(EntryTest, TheWindowsFrameStandsCentredOnThePickPoint) {
  ui::Form& main = Main();
  ui::Move(t.ui, main, 1500, 900, main.width, main.height);
  const auto& m = p.shell.metrics;
  const store::ViewRect& w = p.drawing.ViewWindow;
  p.keyboard.LastPickX = (w.XMin + w.XMax) / 2;
  p.keyboard.LastPickY = (w.YMin + w.YMax) / 2;
  const ui::Control& hs = main.Get("CadPictHScroll");
  const ui::Control& vs = main.Get("CadPictVScroll");
  const bool scrolls = hs.visible && vs.visible;
  const float q = p.drawing.PickSize;
  const float pickX = main.left + m.DrawAreaLeftOffset + (p.keyboard.LastPickX - w.XMin) / q * 15 -
                      (scrolls ? hs.value * 15.0f : 0);
  const float pickY = main.top + m.DrawAreaTopOffset + (w.YMax - p.keyboard.LastPickY) / q * 15 -
                      (scrolls ? vs.value * 15.0f : 0);
  for (const int32_t caption : {16, 40}) {
    SCOPED_TRACE(caption);
    t.windows.toolCaption = caption;
    grading::ShowValueEntryForm(p, 1);
    ui::Form& f = *Form("EnterFrm");
    EXPECT_FLOAT_EQ(f.left, pickX - 3510);
    EXPECT_NEAR(f.top + f.height / 2, pickY, 15) << "top " << f.top << ", height " << f.height;
    ui::Unload(t.ui, f);
  }
}

// The window opens with the keys in its first field, wherever they were;
// when it closes, sent or closed by the user, they go back there.
TEST_F(EntryTest, TheFirstFieldTakesTheKeysAndTheyGoBackWhenItCloses) {
  const struct {
    const char* had;  // the main window's control that had the keys
    bool sent;        // closed by the value sent, else by the user
  } kCases[] = {{"Kbd", true}, {"CadPict", true}, {"Kbd", false}, {"CadPict", false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.had << (c.sent ? " sent" : " closed"));
    Define(1);
    ui::Control& had = Main().Get(c.had);
    ui::SetFocus(t.ui, had);
    grading::ShowValueEntryForm(p, 1);
    ASSERT_NE(Form("EnterFrm"), nullptr);
    EXPECT_EQ(t.ui.focus, &Field(1));
    // Shown again for the next step while it stands: the keys stay in it and
    // still go back to the same control.
    grading::ShowValueEntryForm(p, 1);
    EXPECT_EQ(t.ui.focus, &Field(1));
    if (c.sent) {
      ui::test::Type(t.ui, Field(1), "5");
      ui::UserKeyPress(t.ui, Field(1), ui::vk::kReturn);
      EXPECT_EQ(p.command.record.CurrentStep, 2) << "the value taken";
    } else {
      ui::UserClose(t.ui, *Form("EnterFrm"));
    }
    EXPECT_EQ(Form("EnterFrm"), nullptr);
    EXPECT_EQ(t.ui.focus, &had);
  }
}

// A text put in while the window is hidden (a box stands over it) goes into
// the field; the keys stay where they are.
TEST_F(EntryTest, AHiddenWindowTakesTextWithoutTheKeys) {
  ui::Form& f = Open(1);
  ui::Control& away = Main().Get("CadPict");
  ui::Hide(t.ui, f);
  ui::SetFocus(t.ui, away);
  shell::InsertEnterText(p, "5");
  EXPECT_EQ(Field(1).text, "5");
  EXPECT_EQ(t.ui.focus, &away);
}

// Each key but Enter, Del and Clear puts the text of its tip at the caret.
TEST_F(EntryTest, EveryKeyOfTheKeypadTypesWhatItsTipSays) {
  ui::Form& f = Open(1);
  std::set<std::string> typed;
  for (const auto& c : f.controls) {
    if (c->name != "Nm" && !(c->name == "Dr" && c->index >= 4)) continue;
    Field(1).text.clear();
    Field(1).selStart = 0;
    ui::UserClick(t.ui, *c);
    EXPECT_EQ(Field(1).text, c->toolTip) << c->name << c->index;
    typed.insert(Field(1).text);
  }
  EXPECT_EQ(typed, (std::set<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "/2", "/4", "+",
                                          "-", "*", "/"}));
}

TEST_F(EntryTest, UnloadClearsTheFieldIndexAlsoInAReplay) {
  ui::Form& f = Open(1);
  p.shell.EnterWindowReady = 1;
  p.shell.EnterFieldIndex = 1;
  p.command.BusyMode = command::kBusyReplay;
  ui::Unload(t.ui, f);
  p.command.BusyMode = 0;
  EXPECT_EQ(p.shell.EnterFieldIndex, 0);
  EXPECT_EQ(p.shell.EnterWindowReady, 1);  // the replay leaves the rest
  ui::Form& g = Open(1);
  p.shell.EnterFieldIndex = 1;
  ui::Unload(t.ui, g);
  EXPECT_EQ(p.shell.EnterFieldIndex, 0);
  EXPECT_EQ(p.shell.EnterWindowReady, 0);
}

// A box hides the pop-ups and shows them again afterwards: an aid the user
// closed before stays closed.
TEST_F(EntryTest, AClosedAidStaysClosedWhenABoxShowsThePopUpsAgain) {
  for (const char* name : {"Calculator", "EnterFrm"}) {
    SCOPED_TRACE(name);
    if (std::string_view(name) == "Calculator") Kbd(29);
    else grading::ShowValueEntryForm(p, 1);
    ASSERT_TRUE(Form(name) && Form(name)->visible);
    ui::Unload(t.ui, *Form(name));
    words::ShowPopupWindow(p, vb::kHideAllWindows);
    words::ShowPopupWindow(p, vb::kShowAllWindows);
    EXPECT_TRUE(Form(name) == nullptr || !Form(name)->visible);
  }
}

// ---- The snap pop-up ------------------------------------------------------------------

TEST_F(InputAidsTest, EverySnapButtonActsAndClosesThePopUp) {
  ui::Control& para = Main().Get("ParaToolbar");
  const struct {
    int16_t button, snap, depend, paraButton;
  } kSnaps[] = {{1, 9, 0, 6}, {2, 6, 0, 8}, {3, 8, 0, 9}, {4, 3, 0, 11}, {5, 7, 0, 13}, {6, -1, 1, 15}};
  int16_t pressed = 0;  // the snap button of the snap before
  for (const auto& c : kSnaps) {
    ui::Form& snap = ui::Load(t.ui, "SnapFrm");
    ui::Show(t.ui, snap);
    ui::test::ClickButton(t.ui, snap.Get("SnapZoomToolbar"), c.button);
    if (c.snap >= 0) {
      EXPECT_EQ(p.viewScale.SnapMode, c.snap) << c.button;
    }
    EXPECT_EQ(p.viewScale.SpecialSnapButton == 1, c.depend == 1) << c.button;
    EXPECT_EQ(para.Button(c.paraButton).value, 1) << c.button;
    // One snap button at a time; the dependency goes with the snap pressed.
    if (pressed != 0) EXPECT_EQ(para.Button(pressed).value, c.depend == 1 ? 1 : 0) << c.button;
    pressed = c.paraButton;
    EXPECT_EQ(p.shell.PictureListSource, 2);
    EXPECT_EQ(Form("SnapFrm"), nullptr) << c.button;
  }
  auto click = [&](int16_t b) {
    ui::Form& snap = ui::Load(t.ui, "SnapFrm");
    ui::Show(t.ui, snap);
    ui::test::ClickButton(t.ui, snap.Get("SnapZoomToolbar"), b);
    EXPECT_EQ(Form("SnapFrm"), nullptr) << b;
  };
  auto& s = p.shell.layout.switches;
  s.ShowAllLayers = 0;
  s.ShowGrading = 0;
  p.shell.ShownGradedSize = 2;
  click(8);
  EXPECT_EQ(s.ShowAllLayers, 1);
  EXPECT_EQ(s.ShowGrading, 0);  // on for that redraw only
  EXPECT_EQ(p.shell.ShownGradedSize, 0);
  p.shell.ShownGradedSize = 2;
  s.ShowAllLayers = 0;
  click(9);
  EXPECT_EQ(s.ShowAllLayers, 1);
  EXPECT_EQ(p.shell.ShownGradedSize, 0);

  Define();
  click(10);
  EXPECT_EQ(p.command.record.StepCount, 0);
  EXPECT_EQ(p.shell.PictureListSource, 4);

  // The piece renumbering starts its command (asking for a piece first)
  // and journals nothing at the click.
  const std::string before = Journal();
  fs::copy_file(fs::path(PROTAMSU_WORD_DIR) / "ePcs.Mnu", Host("DazEdev/Menu/ePcs.Mnu"));
  click(12);
  EXPECT_EQ(p.command.held.CommandName, "Tan_ChangeID");
  EXPECT_EQ(p.command.held.StepKinds[0], command::kStepControlPoint);
  EXPECT_EQ(p.command.held.StepChecks[0], "> 1");  // a point of a piece
  EXPECT_EQ(p.command.held.RepeatStep, 1);         // one piece after another
  EXPECT_EQ(p.command.held.StepPrompts[0], "Control point that starts the outline");  // the piece palette's words
  EXPECT_EQ(Journal(), before);
  command::ClearCommand(p);

  // Button 18 is ParaToolbar's overall view.
  p.drawing.ViewWindow = {-1, 1, -1, 1};
  ui::test::ClickButton(t.ui, para, 25);
  const store::ViewRect overall = p.drawing.ViewWindow;
  p.drawing.ViewWindow = {-1, 1, -1, 1};
  click(18);
  EXPECT_EQ(p.drawing.ViewWindow.XMin, overall.XMin);
  EXPECT_EQ(p.drawing.ViewWindow.YMax, overall.YMax);

  click(11);
  EXPECT_EQ(p.command.record.CommandName, "Pcs_SelPcs");
  EXPECT_EQ(p.command.record.StepPrompts[0], "Piece to select");
  EXPECT_EQ(p.command.record.StepPickModes[0], "06 Sm Sgm");
  EXPECT_EQ(p.command.record.StepKinds[0], command::kStepElementPair);
  EXPECT_EQ(p.command.record.PreselectKind, 0);
}

// Button 8 redraws every size of a graded piece, button 9 the piece in its
// base size alone.
TEST_F(InputAidsTest, TheGradedRedrawDrawsEverySizeAndThePlainRedrawTheBaseSizeAlone) {
  protamsu::testing::LayGradedPieces(p, {.pieces = 1, .points = 10, .sizes = 3, .base = 2, .yStep = 4, .stretch = 0.5f});
  platform::Canvas* area = p.drawing.devices.CadPict;
  ASSERT_NE(area, nullptr);
  const auto inked = [&] {
    int n = 0;
    const int32_t back = area->PixelColour(0, 0);
    for (int y = 0; y < area->Height(); ++y)
      for (int x = 0; x < area->Width(); ++x) n += area->PixelColour(x, y) != back;
    return n;
  };
  std::vector<int> shown;
  for (const int16_t button : {9, 8, 9}) {
    ui::Form& snap = ui::Load(t.ui, "SnapFrm");
    ui::Show(t.ui, snap);
    ui::test::ClickButton(t.ui, snap.Get("SnapZoomToolbar"), button);
    shown.push_back(inked());
  }
  EXPECT_GT(shown[0], 0);
  EXPECT_GT(shown[1], shown[0]) << "the other sizes drawn too";
  EXPECT_EQ(shown[2], shown[0]);
}

// Inside its frame the pop-up is one row of its buttons, each whole, with a
// margin of 4 pixels, and nothing empty below them; a refit keeps its place.
TEST_F(InputAidsTest, TheSnapPopUpHoldsOneRowOfItsButtonsWhole) {
  ui::Form& snap = ui::Load(t.ui, "SnapFrm");
  EXPECT_EQ(snap.borderStyle, ui::BorderStyle::FixedToolWindow);  // not to be resized
  const ui::Control& bar = snap.Get("SnapZoomToolbar");
  float left = 0, width = 0;
  ui::ButtonSpan(bar, 18, left, width);
  EXPECT_FLOAT_EQ(bar.height, bar.buttonHeight + 4 * 15);
  EXPECT_FLOAT_EQ(ui::ClientWidth(t.ui, snap), left + width + 4 * 15);
  EXPECT_FLOAT_EQ(ui::ClientHeight(t.ui, snap), bar.height);
  ui::Move(t.ui, snap, 600, 450, 100, 100);
  shell::FitSnapPopupToButtons(snap);
  EXPECT_EQ(snap.left, 600);
  EXPECT_EQ(snap.top, 450);
  EXPECT_FLOAT_EQ(ui::ClientHeight(t.ui, snap), bar.height);
  // Shown, it stands where it was put, in the screen's corner too.
  ui::Move(t.ui, snap, 0, 0, snap.width, snap.height);
  ui::Show(t.ui, snap);
  EXPECT_EQ(snap.left, 0);
  EXPECT_EQ(snap.top, 0);
}

TEST_F(InputAidsTest, TheSnapButtonsTakeTheirTipsFromTheMainWindowWords) {
  ui::Form& snap = ui::Load(t.ui, "SnapFrm");
  ui::Control& bar = snap.Get("SnapZoomToolbar");
  EXPECT_EQ(bar.Button(7).toolTip, "Cancel the command and grade the layer");
  EXPECT_EQ(bar.Button(18).toolTip, Main().Get("ParaToolbar").Button(25).toolTip);
  EXPECT_EQ(bar.Button(10).toolTip, Main().Get("KbdToolbar").Button(35).toolTip);
}

// ---- Palette states ---------------------------------------------------------------------

// The two layouts on the palette's own design: the frames and the moved
// tools where the layout puts them, one tool hidden in each, every tool on
// its frame's grid, inside its frame, and no two controls over each other.
TEST_F(InputAidsTest, TheEasyPieceLayoutsPlaceTheirToolsAndOverlapNothing) {
  if (ui::Form* shown = ui::FindForm(t.ui, "EasyPcsFrm")) ui::Unload(t.ui, *shown);
  p.shell.paletteForms.EasyPieceFormState = 0;
  ui::Form& f = ui::Load(t.ui, "EasyPcsFrm");  // its Load asks for the segment layout
  struct Layout {
    const char* name;
    float segmentHeight, delSegmentTop, delSegmentLeft;
    bool allSegments;
    float curveTop, curveHeight, delCurveTop, delCurveLeft;
    bool allCurves;
    float easyTop;
  };
  constexpr Layout kSegments = {"segments", 326, 4290, 60, true, 360, 96, 840, 1140, false, 458};
  constexpr Layout kCurves = {"curves", 288, 3720, 1140, false, 322, 134, 1410, 60, true, 458};
  const auto expectLayout = [&](const Layout& l) {
    SCOPED_TRACE(l.name);
    EXPECT_EQ(f.Get("SegmentFrame").height, l.segmentHeight * 15);
    EXPECT_EQ(f.Get("DelEsSg").top, l.delSegmentTop);
    EXPECT_EQ(f.Get("DelEsSg").left, l.delSegmentLeft);
    EXPECT_EQ(f.Get("ScrAllEsSg").visible, l.allSegments);
    EXPECT_EQ(f.Get("CurveFrame").top, l.curveTop * 15);
    EXPECT_EQ(f.Get("CurveFrame").height, l.curveHeight * 15);
    EXPECT_EQ(f.Get("DelCrv").top, l.delCurveTop);
    EXPECT_EQ(f.Get("DelCrv").left, l.delCurveLeft);
    EXPECT_EQ(f.Get("DelAllCrv").visible, l.allCurves);
    EXPECT_EQ(f.Get("EasyPcsFrame").top, l.easyTop * 15);
    EXPECT_EQ(f.Get("SegmentFrame").top + f.Get("SegmentFrame").height + 2 * 15, f.Get("CurveFrame").top)
        << "2 pixels between the frames";
  };
  const auto expectWhole = [&](const char* layout) {
    SCOPED_TRACE(layout);
    struct Box {
      std::string name;
      float left, top, right, bottom;
      const ui::Control* frame;
    };
    std::vector<Box> shown;
    for (auto& c : f.controls) {
      if (!c->visible) continue;
      float left = c->left, top = c->top;
      if (c->container) left += c->container->left, top += c->container->top;
      shown.push_back({c->name, left, top, left + c->width, top + c->height, c->container});
      if (c->container) {
        EXPECT_LE(c->left + c->width, c->container->width) << c->name;
        EXPECT_LE(c->top + c->height, c->container->height) << c->name << " inside its frame";
        // Three columns, rows 38 pixels apart.
        EXPECT_EQ(std::fmod(c->left - drafting::kEasyToolLeft, drafting::kEasyToolColumn), 0) << c->name;
        EXPECT_LT(c->left, drafting::kEasyToolLeft + 3 * drafting::kEasyToolColumn) << c->name;
        const float first = c->container->name == "SegmentFrame" ? drafting::kEasySegmentFirstRow
                                                                 : drafting::kEasyCurveFirstRow;
        EXPECT_EQ(std::fmod(c->top - first, drafting::kEasyToolRow), 0) << c->name << " off its row";
      }
    }
    for (size_t a = 0; a < shown.size(); ++a)
      for (size_t b = a + 1; b < shown.size(); ++b) {
        const Box &x = shown[a], &y = shown[b];
        if (x.frame == f.Find(y.name) || y.frame == f.Find(x.name)) continue;  // a tool in its frame
        const bool apart = x.right <= y.left || y.right <= x.left || x.bottom <= y.top || y.bottom <= x.top;
        EXPECT_TRUE(apart) << x.name << " overlaps " << y.name;
      }
  };
  expectLayout(kSegments);
  expectWhole("segments");
  p.command.ReplayState[0] = 1;
  shell::SetEasyPieceFormState(p, 2);  // stored, not applied
  p.command.ReplayState[0] = 0;
  EXPECT_TRUE(f.Get("ScrAllEsSg").visible);
  shell::SetEasyPieceFormState(p, 2);  // the state it has: nothing
  EXPECT_TRUE(f.Get("ScrAllEsSg").visible);
  shell::SetEasyPieceFormState(p, 1);
  shell::SetEasyPieceFormState(p, 2);
  expectLayout(kCurves);
  expectWhole("curves");
  shell::SetEasyPieceFormState(p, 1);
  expectLayout(kSegments);
  expectWhole("segments again");
  // The curve layout's DelEsSg comes beside Divide.
  EXPECT_EQ(f.Get("Divide").top, kCurves.delSegmentTop);
  EXPECT_EQ(f.Get("Divide").left, kCurves.delSegmentLeft - drafting::kEasyToolColumn);
}

TEST_F(InputAidsTest, ThePieceFrameOpensClosesAndRestacksWhatFollows) {
  ui::Register(t.ui, "PieceFrm", [](ui::Form& f) {
    ui::Control& np = f.Add(ui::Kind::Frame, "NewPiece");
    np.top = 150;
    for (const char* n : {"CtrlPt", "VtxPt", "GrdPt", "MovePt", "IsrCtrlPt", "DelCtrlPt", "ClsPts", "FinishPcs"})
      f.Add(ui::Kind::Image, n, &np);
    for (const char* n : {"RelXYRect", "Alter", "ChnSymbol", "ChnNotch", "DelPcs", "RelXYEllipse", "ScrAllPcs"})
      f.Add(ui::Kind::Image, n).height = 300;
  });
  ui::Form& f = ui::Load(t.ui, "PieceFrm");
  shell::SetPieceFormState(p, 1);
  EXPECT_EQ(f.Get("NewPiece").backColor, 0x00FF80FF);
  EXPECT_TRUE(f.Get("FinishPcs").visible);
  EXPECT_EQ(f.Get("NewPiece").height, 137 * 15);
  EXPECT_EQ(f.Get("RelXYRect").top, 150 + 137 * 15 + 45);
  EXPECT_EQ(f.Get("Alter").top, f.Get("RelXYRect").top + 300 + 45);
  EXPECT_EQ(f.Get("RelXYEllipse").top, f.Get("RelXYRect").top);
  EXPECT_EQ(f.Get("ScrAllPcs").top, f.Get("DelPcs").top);
  f.Get("DelPcs").top = 0;
  shell::SetPieceFormState(p, 5);  // neither colour nor tools, but restacked
  EXPECT_EQ(f.Get("NewPiece").backColor, 0x00FF80FF);
  EXPECT_NE(f.Get("DelPcs").top, 0);
  // A cancelled piece construction closes it.
  p.command.BusyMode = command::kBusyPieceConstruction;
  command::CancelCommand(p);
  EXPECT_EQ(f.Get("NewPiece").backColor, 0x00C0FFC0);
  EXPECT_FALSE(f.Get("VtxPt").visible);
  EXPECT_TRUE(f.Get("CtrlPt").visible);
}

// A palette whose design lacks one of the controls a layout moves keeps
// its layout as it is.
TEST_F(InputAidsTest, APaletteLackingAMovedControlKeepsItsLayout) {
  const std::vector<std::string> kEasy = {"SegmentFrame", "CurveFrame", "EasyPcsFrame", "DelEsSg",
                                          "ScrAllEsSg",   "DelCrv",     "DelAllCrv"};
  for (const std::string& lacking : kEasy) {
    SCOPED_TRACE(lacking);
    if (ui::Form* shown = Form("EasyPcsFrm")) ui::Unload(t.ui, *shown);
    ui::Register(t.ui, "EasyPcsFrm", [&](ui::Form& f) {
      for (const std::string& name : kEasy)
        if (name != lacking) f.Add(ui::Kind::Frame, name).height = 150;
    });
    p.shell.paletteForms.EasyPieceFormState = 0;
    ui::Form& f = ui::Load(t.ui, "EasyPcsFrm");
    shell::SetEasyPieceFormState(p, 2);
    for (const auto& c : f.controls) EXPECT_EQ(c->height, 150) << c->name;
  }
  ui::Register(t.ui, "PieceFrm", [](ui::Form& f) { f.Add(ui::Kind::Image, "RelXYRect").top = 600; });
  ui::Form& piece = ui::Load(t.ui, "PieceFrm");
  shell::SetPieceFormState(p, 1);
  EXPECT_EQ(piece.Get("RelXYRect").top, 600);
}

TEST_F(InputAidsTest, OnlyNotchTypesWithAPictureAreMarked) {
  ui::Register(t.ui, "NotchFrm", [](ui::Form& f) {
    ui::Control& list = f.Add(ui::Kind::Toolbar, "NotchList");
    for (int k = 1; k <= 26; ++k) list.imageList.push_back("N" + std::to_string(k));
    for (int16_t k = 1; k <= 13; ++k)
      if (k != 10) f.Add(ui::Kind::Image, "NocTp", nullptr, k);
    f.Add(ui::Kind::Label, "NocTypLab");
  });
  ui::Form& f = ui::Load(t.ui, "NotchFrm");
  p.seams.NotchType = 3;
  shell::MarkCurrentNotchType(p);
  EXPECT_EQ(f.Get("NocTp", 3).picture, "N6");
  p.seams.NotchType = 10;  // no picture: the old one is unmarked, nothing marked
  shell::MarkCurrentNotchType(p);
  EXPECT_EQ(f.Get("NocTp", 3).picture, "N5");
  EXPECT_EQ(p.shell.paletteForms.ShownNotchType, 0);
  p.seams.NotchType = 12;
  shell::MarkCurrentNotchType(p);
  EXPECT_EQ(f.Get("NocTp", 12).picture, "N24");
  p.seams.NotchType = 0;
  shell::MarkCurrentNotchType(p);
  EXPECT_EQ(f.Get("NocTp", 12).picture, "N23");
  for (int16_t type : {1, 13}) {  // the first and the last
    p.seams.NotchType = type;
    shell::MarkCurrentNotchType(p);
    EXPECT_EQ(f.Get("NocTp", type).picture, "N" + std::to_string(2 * type));
  }
}

TEST_F(InputAidsTest, TheNotchLabelShowsTheLengthAndByTypeTheWidthOrTheButtonValues) {
  p.settings.UnitFactor = 1;
  const struct {
    int16_t type;
    float width, angle;
    int16_t side;
    const char* label;
  } kCases[] = {{3, 0, 0, 0, "5,10"}, {13, 4, 0, 0, "5,4"}, {11, 0, 2, 2, "5,2,Center"},
                {7, 0, 1.5f, 3, "5,1.5,"}, {12, 0, 0, 0, "5,0,Left"}, {1, 9, 9, 1, "5"}};
  p.seams.NotchLength = 5;
  for (const auto& c : kCases) {
    p.seams.NotchType = c.type;
    p.seams.ConcaveWidth = c.width;
    p.seams.ButtonAngle = c.angle;
    p.seams.ButtonAlign = c.side;
    EXPECT_EQ(shell::NotchTypeLabelText(p), c.label) << c.type;
  }
  ui::Register(t.ui, "NotchFrm", [](ui::Form& f) { f.Add(ui::Kind::Label, "NocTypLab"); });
  ui::Load(t.ui, "NotchFrm");
  shell::ShowNotchTypeLabel(p);
  EXPECT_EQ(Form("NotchFrm")->Get("NocTypLab").caption, "5");
}

}  // namespace
}  // namespace shelltest
