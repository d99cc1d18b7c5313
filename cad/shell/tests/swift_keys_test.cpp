// The shortcut keys: the texts they are typed as, the switch key and the
// actions of the entries.
#include "cad/shell/swift_keys.h"

#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/command/router.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using namespace tamsu::shell;
namespace command = tamsu::command;

TEST(SwiftKeyText, TheExamplesAndTheKeyNames) {
  const struct {
    const char* text;
    SwiftKey key;
  } kCases[] = {
      {"Alt+Z", {4, 90}},   {"Z+Alt", {4, 90}},     {"Shift", {1, 16}},  {"Ctrl+Shift", {3, 16}},
      {"Shift+Tab", {1, 9}}, {"", {0, 0}},          {"space", {0, 0}},   {"Space", {0, 32}},
      {"z", {0, 90}},       {"F1", {0, 112}},       {"F12", {0, 123}},   {"F13", {0, 0}},
      {"Ctrl+?", {2, 191}}, {"Alt+Ctrl+Del", {6, 46}}, {" Break ", {0, 19}}, {"Ctrl+Nothing", {2, 17}},
      {"~", {0, 192}},      {"\"", {0, 222}},       {"|", {0, 220}},     {"Alt+Shift+Enter", {5, 13}},
  };
  for (const auto& c : kCases) EXPECT_EQ(ParseSwiftKeyText(c.text), c.key) << c.text;
}

struct SwiftKeysTest : ShellFixture {
  void SetUp() override {
    ShellFixture::SetUp();
    InstallWords();
    // The dialog's 31 boxes, with its design texts.
    ui::Register(t.ui, "SwiftFrm", [](ui::Form& f) {
      for (int16_t i = 0; i <= 30; ++i) f.Add(ui::Kind::TextBox, "SwiftKeyTxt", nullptr, i);
    });
    ui::Form& dlg = ui::Load(t.ui, "SwiftFrm");
    const std::pair<int16_t, const char*> kDesign[] = {{0, "Space"}, {1, "Space"}, {3, "Z"},  {4, "Alt+Z"},
                                                       {5, "H"},     {7, "Shift"}, {8, "Ctrl"}, {10, "G"},
                                                       {11, "X"},    {12, "K"},    {21, "S"}, {22, "M"},
                                                       {23, "C"},    {24, "Y"}};
    for (const auto& [i, text] : kDesign) dlg.Get("SwiftKeyTxt", i).text = text;
    RegisterMainWindow(p);
    ui::Form& f = Main();
    f.width = 1008 * 15, f.height = 796 * 15;
    LayoutMainWindow(p);
    ui::Show(t.ui, f);
    ui::DeliverPending(t.ui);
    ParseSwiftKeys(p);
    p.shell.SwiftKeysOpen = 1;
  }
  void Bind(int16_t entry, const char* text) {
    ui::FindForm(t.ui, "SwiftFrm")->Get("SwiftKeyTxt", entry).text = text;
    ParseSwiftKeys(p);
  }
  // The key code as the drawing area leaves it: 0 when used up.
  int16_t Press(int16_t key, int16_t shift = 0) { return ui::UserKeyDown(t.ui, Main().Get("CadPict"), key, shift); }
  const std::string& Command() const { return p.command.record.CommandName; }
};

TEST_F(SwiftKeysTest, TheSwitchKeyTurnsTheModeOnAndOffAndIsNeverHandedOn) {
  EXPECT_EQ(p.shell.SwiftKeyTable[4], (SwiftKey{4, 90}));
  EXPECT_EQ(Press(32), 0);
  EXPECT_EQ(p.shell.SwiftKeyMode, -1);
  EXPECT_EQ(Main().Get("Kbd").text, "Shortcut keys");
  EXPECT_EQ(DispatchSwiftKey(p, 32, 0), false);  // entry 1, also Space, does not run
  EXPECT_EQ(p.shell.SwiftKeyMode, 0);
  EXPECT_EQ(Main().Get("Kbd").text, "");
  // On: the zoom entries; the modifier must match exactly.
  Press(32);
  EXPECT_TRUE(DispatchSwiftKey(p, 90, 0));
  EXPECT_EQ(p.shell.ZoomClickMode, 1);
  EXPECT_EQ(Main().Get("CadPict").mouseIcon, "C:\\ProTamsu\\DazEdev\\Picture\\CursorList10.png");
  Press(90, 1);  // Shift+Z is bound to nothing: only the reset
  EXPECT_EQ(p.shell.ZoomClickMode, 0);
  Press(90, 4);
  EXPECT_EQ(p.shell.ZoomClickMode, -1);
  // Off again: the zoom click ends with the mode.
  Press(32);
  EXPECT_EQ(p.shell.ZoomClickMode, 0);
  EXPECT_FALSE(DispatchSwiftKey(p, 90, 0));
}

TEST_F(SwiftKeysTest, InTheShortcutModeATypedStepLeavesTheFocusAlone) {
  auto& r = p.command.record;
  r.StepCount = 1;
  r.StepKinds[0] = command::kStepValue;
  ui::SetFocus(t.ui, Main().Get("CadPict"));
  ui::DeliverPending(t.ui);
  Press(32);
  tamsu::command::FocusInputForStep(p, 1);
  EXPECT_NE(t.ui.focus, &Main().Get("Kbd"));
  Press(32);  // off, which clears the command: a new typed step
  r.StepCount = 1;
  r.StepKinds[0] = command::kStepValue;
  tamsu::command::FocusInputForStep(p, 1);
  EXPECT_EQ(t.ui.focus, &Main().Get("Kbd"));
}

TEST_F(SwiftKeysTest, NothingWhileTheKeysAreClosedAndEverythingWithAnEmptySwitch) {
  p.shell.SwiftKeysOpen = 0;
  EXPECT_FALSE(DispatchSwiftKey(p, 32, 0));
  EXPECT_EQ(Press(32), 32);  // the switch key is an ordinary key
  EXPECT_EQ(p.shell.SwiftKeyMode, 0);
  p.shell.SwiftKeysOpen = 1;
  Bind(0, "");
  EXPECT_TRUE(DispatchSwiftKey(p, 81, 0));  // bound to nothing, still taken
  EXPECT_TRUE(DispatchSwiftKey(p, 90, 0));
  EXPECT_EQ(p.shell.ZoomClickMode, 1);
}

TEST_F(SwiftKeysTest, SnapEntriesMatchTheModifierKeysThemselves) {
  Bind(0, "");
  p.viewScale.SnapMode = 5;
  Press(16, 1);  // Shift alone: entry 7, snap off
  EXPECT_EQ(p.viewScale.SnapMode, 0);
  Bind(8, "Ctrl+Shift");
  Press(17, 1);  // Ctrl pressed while Shift is held: key code 17, no match
  EXPECT_EQ(p.viewScale.SnapMode, 0);
  Press(16, 3);
  EXPECT_EQ(p.viewScale.SnapMode, 5);
}

TEST_F(SwiftKeysTest, TheCommandEntriesStartTheirCommands) {
  Bind(0, "");
  p.layers.CurrentLayer = 7;
  p.command.MacroLayer = 7;
  // Each step's entry operation, with Easy Enter off and on: on, the
  // value step that opens the entry window takes its operation (-204 the
  // two lengths of a rectangle, -201 the one distance); the other value
  // steps are typed plainly either way.
  using Ops = std::vector<int16_t>;
  const struct {
    int16_t entry;
    const char* name;
    int16_t steps, repeat;
    Ops ops, easyOps;
  } kCases[] = {
      {11, "EsSg_HrznVrtcDist", 3, 1, {0, 92, 0}, {0, 92, 0}},
      {12, "EsSg_RectangleDist", 4, 1, {0, 97, 0, 0}, {0, 97, -204, 0}},
      {13, "EsSg_HalfRectXY", 4, 1, {0, 101, 0, 0}, {0, 101, -204, 0}},
      {14, "EsSg_HalfRectYX", 4, 1, {0, 102, 0, 0}, {0, 102, -204, 0}},
      {15, "EsSg_CpyParaEsSg", 2, 1, {0, 98}, {0, 98}},
      {16, "EsSg_CpyParaDist", 3, 1, {0, 98, 0}, {0, 98, -201}},
      {17, "EsSg_ToEsSg", 2, 1, {0, 91}, {0, 91}},
      {22, "Tan_Move", 2, 1, {}, {}},
      {24, "Mod_MovePt", 2, 1, {}, {}},
      {23, "Mod_IsrCtrlPt", 3, 1, {}, {}},
  };
  for (const auto& c : kCases)
    for (const int16_t easy : {0, 1}) {
      command::ClearCommand(p);
      p.command.record.PreselectKind = 0;
      p.command.valueEntry.EasyEnterOn = easy;
      Bind(c.entry, "Q");
      Press(81);
      Bind(c.entry, "");
      const auto& r = p.command.record;
      // The piece commands select a piece first and hold their own steps.
      if (c.entry >= 22) {
        EXPECT_EQ(p.command.held.CommandName, c.name) << c.entry;
        continue;
      }
      EXPECT_EQ(Command(), c.name) << c.entry;
      EXPECT_EQ(r.StepCount, c.steps) << c.entry;
      EXPECT_EQ(r.RepeatStep, c.repeat) << c.entry;
      EXPECT_EQ(Ops(r.StepOps.begin(), r.StepOps.begin() + c.steps), easy ? c.easyOps : c.ops)
          << c.entry << " Easy Enter " << easy;
    }
  p.command.valueEntry.EasyEnterOn = 0;
  // Step 1 of the control-point commands takes a seam point by "Modify Seam"
  // alone, whatever Auto Curve says.
  const struct { int16_t seam, autoCurve, want; } kStep1[] = {{0, 0, 0}, {0, 1, 0}, {1, 0, -53}, {1, 1, -53}};
  for (int16_t entry : {int16_t{23}, int16_t{24}})
    for (const auto& c : kStep1) {
      command::ClearCommand(p);
      p.command.record.PreselectKind = 0;
      p.pieces.ModifySeamOption = c.seam;
      p.command.AutoCurveMode = c.autoCurve;
      Bind(entry, "Q");
      Press(81);
      Bind(entry, "");
      EXPECT_EQ(p.command.held.StepOps[0], c.want) << entry << " seam " << c.seam << " auto " << c.autoCurve;
    }
  p.pieces.ModifySeamOption = 0;
  p.command.AutoCurveMode = 0;
  // Entry 21 selects a piece, with the pre-selection cleared after its start;
  // the click then picks the piece, even where the same key zooms first.
  Bind(21, "Z");
  Press(90);
  EXPECT_EQ(Command(), "Pcs_SelPcs");
  EXPECT_EQ(p.command.record.PreselectKind, 0);
  EXPECT_EQ(p.shell.ZoomClickMode, 0);
  EXPECT_EQ(Main().Get("CadPict").mouseIcon, "C:\\ProTamsu\\DazEdev\\Picture\\CursorList06.png");
}

// Entry 1 ends the command under way; entry 5 shows every layer in the base
// size, whatever was shown before.
TEST_F(SwiftKeysTest, TheClearAndShowAllEntries) {
  Bind(0, "");
  p.layers.CurrentLayer = 7;
  p.command.MacroLayer = 7;
  Bind(11, "X");
  Press(88);
  ASSERT_EQ(Command(), "EsSg_HrznVrtcDist");
  Bind(1, "Q");
  Press(81);
  EXPECT_EQ(p.command.record.StepCount, 0) << "no step waits";
  p.shell.layout.switches.ShowAllLayers = 0;
  p.shell.ShownGradedSize = 2;
  Press(72);
  EXPECT_EQ(p.shell.layout.switches.ShowAllLayers, 1) << "on, as the toolbar's switch and the screen file hold it";
  EXPECT_EQ(p.shell.ShownGradedSize, 0) << "the base size";
}

TEST_F(SwiftKeysTest, TwoEntriesOnOneKeyRunInOrderAndALongModeEndsTheRun) {
  Bind(0, "");
  p.layers.CurrentLayer = 7;
  p.command.MacroLayer = 7;
  Bind(11, "Z");  // entry 3 zooms, then 11 starts its command
  Press(90);
  EXPECT_EQ(p.shell.ZoomClickMode, 1);
  EXPECT_EQ(Command(), "EsSg_HrznVrtcDist");
  // Entry 19 starts a piece from control points and sets the piece mode.
  Bind(19, "P");
  Press(80);
  EXPECT_EQ(Command(), "EsPcs_SelCtrlPt");
  EXPECT_EQ(p.command.BusyMode, tamsu::command::kBusyPieceConstruction);
  // While digitizing, entry 19 is refused and entry 21 on the same key is not looked at.
  Bind(21, "P");
  p.command.BusyMode = tamsu::command::kBusyDigitizing;
  t.windows.ExpectMessage(1);
  Press(80);
  EXPECT_EQ(t.windows.Unanswered(), 0u);
  EXPECT_NE(Command(), "Pcs_SelPcs");
}

// Entry 20 on a piece of two control points: told, and the construction
// stays to take a third point.
TEST_F(SwiftKeysTest, FinishingAPieceOfFewerThanThreePointsIsToldAndKeepsIt) {
  Bind(0, "");
  p.layers.CurrentLayer = 7;
  p.command.MacroLayer = 7;
  Bind(19, "P");
  Bind(20, "F");
  Press(80);
  ASSERT_EQ(p.command.BusyMode, tamsu::command::kBusyPieceConstruction);
  auto& pts = p.drawing.TempPoints;
  pts.Count = 2;
  pts.X[1] = 0, pts.Y[1] = 0, pts.X[2] = 10, pts.Y[2] = 0;
  p.command.SideJournalLayer = 7;
  t.windows.ExpectMessage(1, "three control points");
  Press(70);
  EXPECT_EQ(t.windows.Unanswered(), 0u) << "told";
  EXPECT_EQ(pts.Count, 2) << "the points stay";
  EXPECT_EQ(p.command.BusyMode, tamsu::command::kBusyPieceConstruction);
  EXPECT_EQ(p.command.SideJournalLayer, 7) << "the side journal stays";
  EXPECT_EQ(p.command.record.StepCount, 0) << "the waiting pick ended";
}

// Entries 19 and 20 in the started program: a piece drawn through typed
// control points and finished from the keys is built on the layer and ends
// the construction.
struct SwiftKeysStartedTest : ShellFixture {
  void SetUp() override {
    ShellFixture::SetUp();
    StartWithWords();
    tamsu::command::SelectLayer(p, 8, 0);
    ui::Register(t.ui, "SwiftFrm", [](ui::Form& f) {
      for (int16_t i = 0; i <= 30; ++i) f.Add(ui::Kind::TextBox, "SwiftKeyTxt", nullptr, i);
    });
    ui::Form& dlg = ui::Load(t.ui, "SwiftFrm");
    dlg.Get("SwiftKeyTxt", 19).text = "P";
    dlg.Get("SwiftKeyTxt", 20).text = "F";
    ParseSwiftKeys(p);
    p.shell.SwiftKeysOpen = 1;
  }
  void Press(int16_t key) { ui::UserKeyDown(t.ui, Main().Get("CadPict"), key, 0); }
};

TEST_F(SwiftKeysStartedTest, FinishFromTheKeysBuildsThePieceOfTheTypedPoints) {
  const int16_t before = p.layers.LayerObjectLast[8];
  Press(80);
  ASSERT_EQ(p.command.record.CommandName, "EsPcs_SelCtrlPt");
  p.viewScale.SnapMode = tamsu::geomutil::kSnapTypedCoordinates;
  for (const char* xy : {"0,0", "100,0", "100,80", "0,80"}) command::OnValueEntered(p, xy);
  ASSERT_EQ(p.drawing.TempPoints.Count, 4);
  Press(70);
  const int16_t piece = p.layers.LayerObjectLast[8];
  ASSERT_NE(piece, before) << "a piece built";
  EXPECT_EQ(p.store.ElemType[piece], tamsu::store::KindPiece);
  EXPECT_EQ(p.command.BusyMode, command::kBusyNone) << "the construction ended";
  EXPECT_EQ(p.command.SideJournalLayer, 0);
}

}  // namespace
}  // namespace shelltest
