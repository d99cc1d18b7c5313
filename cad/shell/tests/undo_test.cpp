// "Undo Last" from the menu and button 38, and the redo button 39: the
// journal loses its last command group, the ring of six keeps the cuts and
// the redos bring them back newest first, with the journal as it was.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "cad/command/command.h"
#include "cad/command/router.h"
#include "cad/drafting/palettes.h"
#include "cad/grading/grading.h"
#include "cad/grading/undo.h"
#include "cad/shell/drawing_area.h"
#include "cad/shell/toolbars.h"
#include "cad/store/layers.h"
#include "cad/store/traces.h"
#include "platform/paths.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using namespace tamsu;

struct UndoTest : ShellFixture {
  void SetUp() override {
    ShellFixture::SetUp();
    StartWithWords();
    auto& s = p.sizeTable;
    s.SizeCount = 1;
    s.SizeNames = {"M"};
    s.CurrentSize = s.BaseSize = 1;
    command::SelectLayer(p, 8, 0);
    p.viewScale.SnapMode = geomutil::kSnapTypedCoordinates;
  }
  // One "Absolute" point command, its number the next of the layer.
  void DrawPoint(int k) {
    drafting::PressPaletteButton(p, "PtFrm", "Absolute");
    command::OnValueEntered(p, std::to_string(k) + "," + std::to_string(2 * k));
    command::ClearCommand(p);
  }
  std::string Journal() const {
    std::ifstream f(platform::HostPath(store::LayerMacroFile(8)), std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }
  int16_t Count() const { return p.layers.LayerCommandCount[8]; }
  int16_t Points() const { return p.layers.LayerPointCounter[8]; }
  bool RedoOn() { return Main().Get("CmmdToolbar").Button(39).enabled; }
  void UndoByMenu() { ui::UserMenu(t.ui, Main().Menu("UndoLastMnu")); }
  void Cmmd(int16_t b) { ui::UserToolButton(t.ui, Main().Get("CmmdToolbar"), b); }
};

TEST_F(UndoTest, SevenUndosKeepTheNewestSixAndRedoBringsThemBackNewestFirst) {
  for (int k = 1; k <= 8; ++k) DrawPoint(k);
  ASSERT_EQ(Count(), 8);
  ASSERT_EQ(Points(), 8);
  std::vector<std::string> journals{Journal()};  // [n]: after n undos
  for (int n = 1; n <= 7; ++n) {
    if (n % 2) UndoByMenu();
    else Cmmd(38);
    journals.push_back(Journal());
    EXPECT_EQ(Count(), 8 - n) << n;
    EXPECT_EQ(Points(), 8 - n) << n;
    EXPECT_TRUE(RedoOn()) << n;
  }
  EXPECT_EQ(p.grading.RedoDepth, 1) << "the seventh reuses slot 1";
  EXPECT_EQ(p.grading.RedoOldest, 2);
  for (int n = 6; n >= 1; --n) {
    ASSERT_TRUE(RedoOn()) << n;
    Cmmd(39);
    EXPECT_EQ(Journal(), journals[static_cast<size_t>(n)]) << n;
    EXPECT_EQ(Count(), 8 - n) << n;
    EXPECT_EQ(Points(), 8 - n) << n;
  }
  EXPECT_FALSE(RedoOn()) << "off after the sixth";
  Cmmd(39);  // nothing left: nothing changes
  EXPECT_EQ(Journal(), journals[1]);
}

TEST_F(UndoTest, TheRingMovesOnlyWhenLinesWereCutAndANewCommandEndsIt) {
  t.windows.ExpectMessage(1, "no command to undo");
  UndoByMenu();  // an empty journal: nothing to cut, and the user is told
  EXPECT_EQ(p.grading.RedoDepth, 0);
  EXPECT_FALSE(RedoOn());
  DrawPoint(1);
  DrawPoint(2);
  UndoByMenu();
  EXPECT_TRUE(RedoOn());
  DrawPoint(3);  // the undone point cannot come back
  const std::string after = Journal();
  Cmmd(39);
  EXPECT_FALSE(RedoOn());
  EXPECT_EQ(Journal(), after);
  EXPECT_EQ(Count(), 2);
}

TEST_F(UndoTest, RedoRefusesASlotWhoseFileIsGoneOrWasNeverWritten) {
  for (int k = 1; k <= 3; ++k) DrawPoint(k);
  UndoByMenu();
  UndoByMenu();
  const std::string cut = Journal();
  std::filesystem::remove(platform::HostPath(grading::RedoSlotFile(2)));
  t.windows.ExpectMessage(1);  // message 1000: the file cannot be read
  Cmmd(39);
  EXPECT_EQ(Journal(), cut);
  EXPECT_TRUE(RedoOn()) << "the older slot is still there";
  p.grading.RedoSlotWritten[0] = false;  // as after a failed write
  t.windows.ExpectMessage(1, "cannot be redone");
  Cmmd(39);
  EXPECT_EQ(Journal(), cut);
  EXPECT_FALSE(RedoOn());
}

TEST_F(UndoTest, UndoLastDoesNothingOnALayerWithoutJournalAndSaysSo) {
  DrawPoint(1);
  command::SelectLayer(p, 2, 0);
  t.windows.ExpectMessage(1, "keeps no command journal");
  UndoByMenu();
  t.windows.ExpectMessage(1, "keeps no command journal");
  Cmmd(38);
  EXPECT_EQ(p.grading.RedoDepth, 0);
  EXPECT_EQ(p.layers.LayerCommandCount[8], 1);
}

// A click on the command list shows the chosen command's step in row 1, and
// the window takes one row of 270 twips for it.
TEST_F(UndoTest, ChoosingACommandShowsItsSteps) {
  for (int k = 1; k <= 2; ++k) DrawPoint(k);
  ui::UserMenu(t.ui, Main().Menu("UndoPartMnu"));
  ui::Form* f = ui::FindForm(t.ui, "UndoFrm");
  ASSERT_TRUE(f);
  ui::UserSelect(t.ui, f->Get("CmmdName"), 1);
  const std::string row = f->Get("D", 1).text;
  EXPECT_NE(row.find(" : ( 2,4 )  [ 2,4 ]"), std::string::npos) << row;
  EXPECT_EQ(p.grading.HistoryStepCount, 1);
  EXPECT_GT(f->height, 900);
  EXPECT_LT(f->height, 2000);
}

// The command list spans the window as the user pulls it wider or narrower.
TEST_F(UndoTest, TheCommandListFollowsTheWindowsWidth) {
  ui::UserMenu(t.ui, Main().Menu("UndoPartMnu"));
  ui::Form* f = ui::FindForm(t.ui, "UndoFrm");
  ASSERT_TRUE(f);
  for (float width : {7200.0f, 4200.0f}) {
    ui::Move(t.ui, *f, f->left, f->top, width, f->height);
    EXPECT_EQ(f->Get("CmmdName").width, width - 120) << width;
  }
}

// A click on a step row offers its value under the command's number in the
// value-entry window and selects the equal formula, the formula window
// opening beside the undo window; a row without a value offers nothing.
TEST_F(UndoTest, AClickOnAStepRowOffersItsValueForEditing) {
  fs::copy_file(fs::path(PROTAMSU_WORD_DIR) / "eUndo.Mnu", Host("DazEdev/Menu/eUndo.Mnu"));
  for (int k = 1; k <= 2; ++k) DrawPoint(k);
  ui::UserMenu(t.ui, Main().Menu("UndoPartMnu"));
  ui::Form* f = ui::FindForm(t.ui, "UndoFrm");
  ASSERT_TRUE(f);
  ui::UserSelect(t.ui, f->Get("CmmdName"), 1);
  ui::UserClick(t.ui, f->Get("D", 1));
  EXPECT_EQ(p.shell.UndoStepRow, 1);
  ui::Form* formula = ui::FindForm(t.ui, "FormulaFrm");
  ASSERT_TRUE(formula && formula->visible);
  EXPECT_EQ(formula->left, Main().left + p.shell.metrics.DrawAreaLeftOffset + 5550);
  EXPECT_EQ(formula->width, 4800);
  ui::Control& box = ui::FindForm(t.ui, "EnterFrm")->Get("EnterTxt", 1);
  EXPECT_EQ(box.text, "2:2,4");
  EXPECT_EQ(box.selStart, 5);
  EXPECT_EQ(formula->Get("Formula").listIndex, 1);
  EXPECT_EQ(p.formulas.FormulaIndex, 1);
  // What each kind of row offers; "" leaves the box as it was.
  for (const auto& [row, offered] : {std::pair<const char*, const char*>{"Length : 12.5  [  ]", "2:12.5"},
                                     {"Point : ( 1,1 )  [ 3,5 ]", "2:3,5"},
                                     {"Point : ( 1,1 )", ""}}) {
    box.text = "kept";
    f->Get("D", 3).text = row;
    ui::UserClick(t.ui, f->Get("D", 3));
    EXPECT_EQ(box.text, *offered ? offered : "kept") << row;
    EXPECT_EQ(p.shell.UndoStepRow, 3);
  }
}

// The formula window lists the typed coordinates; an edit that keeps the
// number is marked and "Update" writes it back and regenerates the size; an
// edit of the number is not taken.
TEST_F(UndoTest, AnEditedFormulaIsWrittenBackByUpdate) {
  fs::copy_file(fs::path(PROTAMSU_WORD_DIR) / "eUndo.Mnu", Host("DazEdev/Menu/eUndo.Mnu"));
  for (int k = 1; k <= 2; ++k) DrawPoint(k);
  ui::UserMenu(t.ui, Main().Menu("FormulaMnu"));
  ui::Form* f = ui::FindForm(t.ui, "FormulaFrm");
  ASSERT_TRUE(f && f->visible);
  EXPECT_EQ(p.shell.FormulaKeyInMode, 1);
  ui::Control& list = f->Get("Formula");
  ASSERT_EQ(list.items, (std::vector<std::string>{"1:1,2", "2:2,4"}));
  ui::UserSelect(t.ui, list, 1);
  ASSERT_EQ(p.formulas.FormulaIndex, 1);
  ui::SetText(t.ui, list, "3:2,4");
  EXPECT_EQ(list.text, "2:2,4") << "the number before the colon stays";
  EXPECT_EQ(p.formulas.FormulaChanged, 0);
  ui::SetText(t.ui, list, "2:7,9");
  EXPECT_EQ(p.formulas.FormulaEntries[1], "@2:7,9");
  ui::UserClick(t.ui, f->Get("FinishModForm"));
  EXPECT_NE(Journal().find("101,7,9,\"7,9\""), std::string::npos) << Journal();
  EXPECT_EQ(list.items, (std::vector<std::string>{"1:1,2", "2:7,9"}));
  EXPECT_EQ(p.command.BusyMode, 0);
  EXPECT_EQ(f->caption, "List All Formula");
  EXPECT_EQ(f->Get("Formula").fontSize, 12);  // the words were put on it
  ui::Unload(t.ui, *f);
  EXPECT_EQ(p.shell.FormulaKeyInMode, 0);
  EXPECT_EQ(p.shell.FormulaWindowOpen, 0);
}

TEST_F(UndoTest, UpdateComparesTheRegenerationWithTheDebugRecord) {
  for (int k = 1; k <= 2; ++k) DrawPoint(k);
  p.command.BusyMode = command::kBusyReplay;
  store::BeginDebugRecording(p);
  grading::RegenerateSize(p, 1);
  store::EndDebugRecording(p, 1);
  p.command.BusyMode = command::kBusyNone;
  const int32_t recorded = p.traces.DebugRecordNumber;
  ASSERT_GT(recorded, 0);

  ui::UserMenu(t.ui, Main().Menu("FormulaMnu"));
  ui::Form* f = ui::FindForm(t.ui, "FormulaFrm");
  ASSERT_TRUE(f);
  ui::Control& list = f->Get("Formula");
  ui::UserSelect(t.ui, list, 1);
  ui::SetText(t.ui, list, "2:7,9");
  ui::UserClick(t.ui, f->Get("FinishModForm"));
  // The same points were made again: compared to the end, no difference,
  // and the trace is ticked and closed again.
  EXPECT_EQ(p.traces.DebugRecordNumber, recorded);
  EXPECT_EQ(p.traces.TraceMismatchCommand, 0);
  EXPECT_EQ(p.traces.GradeTraceMode, 1);
  EXPECT_FALSE(p.traces.DebugFile.IsOpen());
  EXPECT_NE(Journal().find("101,7,9,\"7,9\""), std::string::npos);
}

TEST_F(UndoTest, DelPartCutsFromTheChosenCommandAndRetrieveAppendsTheSavedCutRenumbered) {
  for (int k = 1; k <= 5; ++k) DrawPoint(k);
  const std::string five = Journal();
  UndoByMenu();
  ASSERT_TRUE(RedoOn());
  ui::UserMenu(t.ui, Main().Menu("UndoPartMnu"));
  ui::Form* f = ui::FindForm(t.ui, "UndoFrm");
  ASSERT_TRUE(f && f->visible);
  ui::Control& list = f->Get("CmmdName");
  ASSERT_EQ(list.items.size(), 4u);
  // Without "Save" the cut is dropped: nothing to retrieve.
  ui::UserSelect(t.ui, list, 3);
  ui::UserClick(t.ui, f->Get("DelPart"));
  EXPECT_EQ(Count(), 3);
  EXPECT_EQ(list.items.size(), 3u);
  EXPECT_FALSE(RedoOn()) << "a cut ends the redo chain";
  EXPECT_FALSE(f->Get("RetriUndo").enabled);
  // With "Save" the cut from command 2 on waits for "Retrieve".
  ui::UserClick(t.ui, f->Get("UndoSave"));
  ASSERT_EQ(p.shell.UndoSaveOption, 1);
  ui::UserSelect(t.ui, list, 1);
  ui::UserClick(t.ui, f->Get("DelPart"));
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(Points(), 1);
  EXPECT_TRUE(f->Get("RetriUndo").enabled);
  DrawPoint(9);  // command 2 now
  t.windows.ExpectMessage(ui::kAnswerNo);  // message 100 answered No: nothing
  ui::UserClick(t.ui, f->Get("RetriUndo"));
  EXPECT_EQ(Count(), 2);
  t.windows.ExpectMessage(ui::kAnswerYes);
  ui::UserClick(t.ui, f->Get("RetriUndo"));
  EXPECT_EQ(Count(), 4) << "commands 2 and 3 come back as 3 and 4";
  EXPECT_EQ(Points(), 4);
  EXPECT_EQ(list.items.size(), 4u);
  EXPECT_EQ(list.items[3].substr(0, 2), "4:");
  EXPECT_FALSE(f->Get("RetriUndo").enabled);
  EXPECT_NE(Journal(), five);
  ui::UserClick(t.ui, f->Get("ExitDelPart"));
  EXPECT_EQ(ui::FindForm(t.ui, "UndoFrm"), nullptr);
  EXPECT_EQ(p.shell.UndoWindowOpen, 0);
}

// Grading every layer switches layers, which drops the retrieve; when the
// grade comes back to the layer its saved cut is still there to retrieve,
// and a layer with nothing saved keeps the button off.
TEST_F(UndoTest, GradingEveryLayerKeepsTheSavedCutToRetrieve) {
  for (int k = 1; k <= 3; ++k) DrawPoint(k);
  command::SelectLayer(p, 9, 0);
  DrawPoint(4);
  command::SelectLayer(p, 8, 0);
  ui::UserMenu(t.ui, Main().Menu("UndoPartMnu"));
  ui::Form* f = ui::FindForm(t.ui, "UndoFrm");
  ASSERT_TRUE(f && f->visible);
  ui::Control& retrieve = f->Get("RetriUndo");
  for (const bool saved : {false, true}) {
    SCOPED_TRACE(saved);
    if (saved) {
      ui::UserClick(t.ui, f->Get("UndoSave"));
      ui::UserSelect(t.ui, f->Get("CmmdName"), 1);
      ui::UserClick(t.ui, f->Get("DelPart"));
    }
    ASSERT_EQ(retrieve.enabled, saved);
    grading::GradeAllLayers(p);
    EXPECT_EQ(p.layers.CurrentLayer, 8);
    EXPECT_EQ(p.grading.RetrieveAvailable != 0, saved);
    EXPECT_EQ(retrieve.enabled, saved);
  }
}

// A cut from the very first command, with a command waiting at its step:
// the command is given up, the list and its box show the journal as it now
// is, and "Retrieve" brings the cut back. A typed text names no command:
// nothing is cut and the box is emptied. The step rows are labelled 1 to C.
TEST_F(UndoTest, DelPartFromTheFirstCommandGivesUpTheWaitingOneAndCanBeRetrieved) {
  for (int k = 1; k <= 3; ++k) DrawPoint(k);
  drafting::PressPaletteButton(p, "PtFrm", "Absolute");
  ASSERT_FALSE(p.command.record.CommandName.empty());
  ui::UserMenu(t.ui, Main().Menu("UndoPartMnu"));
  EXPECT_TRUE(p.command.record.CommandName.empty()) << "opening the window gives up the waiting command";
  ui::Form* f = ui::FindForm(t.ui, "UndoFrm");
  ASSERT_TRUE(f && f->visible);
  for (int16_t k = 1; k <= 12; ++k) EXPECT_EQ(f->Get("Idx", k).caption, std::string(1, "123456789ABC"[k - 1]));
  ui::Control& list = f->Get("CmmdName");
  ASSERT_EQ(list.items.size(), 3u);

  // A typed text: no cut.
  ui::UserEdit(t.ui, list, "2:Pt_Absolute", 0);
  ui::UserClick(t.ui, f->Get("DelPart"));
  EXPECT_EQ(Count(), 3);
  EXPECT_EQ(list.text, "");

  ui::UserClick(t.ui, f->Get("UndoSave"));
  ui::UserSelect(t.ui, list, 0);
  drafting::PressPaletteButton(p, "PtFrm", "Absolute");
  ui::UserClick(t.ui, f->Get("DelPart"));
  EXPECT_TRUE(p.command.record.CommandName.empty()) << "the cut gives up the waiting command";
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(Points(), 0);
  EXPECT_TRUE(list.items.empty());
  EXPECT_EQ(list.text, "");
  EXPECT_EQ(list.listIndex, -1);
  t.windows.ExpectMessage(ui::kAnswerYes);
  ui::UserClick(t.ui, f->Get("RetriUndo"));
  EXPECT_EQ(Count(), 3);
  EXPECT_EQ(Points(), 3);
  EXPECT_EQ(list.items.size(), 3u);
}

// Undo and redo draw the picture afresh from what the store then holds.
TEST_F(UndoTest, UndoAndRedoRedrawThePicture) {
  for (int k = 1; k <= 3; ++k) DrawPoint(k);
  platform::Canvas* area = p.drawing.devices.CadPict;
  ASSERT_NE(area, nullptr);
  const auto inked = [&] {
    int n = 0;
    const int32_t back = area->PixelColour(0, 0);
    for (int y = 0; y < area->Height(); ++y)
      for (int x = 0; x < area->Width(); ++x) n += area->PixelColour(x, y) != back;
    return n;
  };
  const int three = inked();
  ASSERT_GT(three, 0);
  UndoByMenu();
  const int two = inked();
  EXPECT_GT(two, 0) << "the two points left are drawn";
  EXPECT_LT(two, three) << "the third is gone";
  Cmmd(39);
  EXPECT_EQ(inked(), three) << "and back";
  // A redone delete takes its point off the picture.
  drafting::PressPaletteButton(p, "PtFrm", "DelPt");
  shell::DrawingAreaMouseDown(p, ui::kLeftButton, 0, 3, 6);
  command::ClearCommand(p);
  ASSERT_EQ(Count(), 4);
  EXPECT_EQ(inked(), two);
  UndoByMenu();
  EXPECT_EQ(inked(), three);
  Cmmd(39);
  EXPECT_EQ(Count(), 4);
  EXPECT_EQ(inked(), two) << "the deleted point is not left drawn";
}

}  // namespace
}  // namespace shelltest
