// The piece palette PieceFrm driven as the user drives it on a journaled
// layer: the construction with its two frame states, the rectangle and the
// ellipse, deleting one and all pieces, the section count and its rewrite
// of the journal, the option boxes; the verbs on
// finished pieces and their marks; every journal replays to the same store.
#include "cad/pieces/piece_form.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <utility>
#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/geomutil/extents.h"
#include "cad/geomutil/picking/drawing_scale.h"
#include "cad/geomutil/view_scale.h"
#include "cad/grading/replay.h"
#include "cad/pieces/piece_commands.h"
#include "cad/pieces/piece_marks.h"
#include "cad/pieces/pieces.h"
#include "cad/pieces/tests/journaled_piece_test.h"
#include "cad/program.h"
#include "cad/store/element_store.h"
#include "cad/store/layers.h"
#include "cad/store/journal_file.h"
#include "cad/store/store_debug.h"
#include "cad/words/messages.h"
#include "cad/words/words.h"
#include "common/vb_text_file.h"
#include "cad/translate/translate.h"
#include "platform/ui_model.h"
#include "testing/command_driver.h"
#include "testing/program_fixture.h"
#include "testing/replay_harness.h"

namespace {

using namespace tamsu;
namespace ui = platform::ui;
using command::kStepElementPair;

std::vector<int16_t> layouts;  // the states the palette asked of the shell

struct PieceFormTest : piecetest::JournaledPieceTest {
  std::vector<std::string> header;
  ui::Form* form = nullptr;

  void SetUp() override {
    JournaledPieceTest::SetUp();
    translate::RegisterTranslationCommands(p);
    pieces::RegisterPiecePalette(p);
    layouts.clear();
    p.pieces.PieceFormLayout = [](Program&, int16_t state) { layouts.push_back(state); };
    form = &ui::Load(t.ui, pieces::kPieceForm);
    ui::Show(t.ui, *form);
    layouts.clear();
    header = run.Journal();
  }

  void Press(std::string_view control) { pieces::PressPieceFormButton(p, control); }
  void Tick(std::string_view box, int32_t value) {
    ui::Control& c = form->Get(std::string(box));
    c.value = value;
    pieces::ClickPieceFormOption(p, box, value);
  }

  std::vector<std::string> NewLines() const {
    std::vector<std::string> all = run.Journal();
    return {all.begin() + static_cast<std::ptrdiff_t>(header.size()), all.end()};
  }

  // The pieces of the layer, in order.
  std::vector<int16_t> Pieces() const {
    std::vector<int16_t> out;
    const auto& L = p.layers;
    int16_t h = L.LayerObjectFirst[8];
    for (int guard = 0; h != 0 && guard < 1000; ++guard) {
      if (p.store.ElemType[h] == store::KindPiece) out.push_back(h);
      if (h == L.LayerObjectLast[8]) break;
      h = p.store.ElemNext[store::ObjectEnd(p.store, h)];
    }
    return out;
  }

  // A rectangle through the palette: corner, width, height.
  void Rectangle(std::string_view corner, std::string_view w, std::string_view h) {
    Press("RelXYRect");
    run.Type(corner);
    run.Type(w);
    run.Type(h);
    command::ClearCommand(p);
  }

  void ExpectReplayGivesTheSame() {
    const auto o = replay.LiveAgainstReplay();
    EXPECT_EQ(o.replayed, o.live);
    EXPECT_EQ(o.again, o.live);
    EXPECT_EQ(o.ring, "");
    EXPECT_EQ(o.journalAfter, o.journalBefore);
  }
};

TEST_F(PieceFormTest, EveryButtonDefinesItsCommandWithThePieceWords) {
  // The rows a pattern maker's work depends on: the command, the step kinds
  // and checks, the repeat step and the prompt item of the piece words.
  const struct {
    std::string_view control, command;
    std::vector<int16_t> kinds;
    std::vector<std::string_view> checks;
    int16_t repeat, item;
  } kRows[] = {
      {"SectionNo", "Tan_SectionNo", {2}, {"> 0"}, 0, 1},
      {"CtrlPt", "Pcs_CtrlPt", {1}, {""}, 1, 2},
      {"VtxPt", "Pcs_VtxPt", {7}, {"> 1"}, 1, 3},
      {"GrdPt", "Pcs_GrdPt", {7}, {"> 1"}, 1, 4},
      {"MovePt", "Pcs_MovePt", {7, 1}, {"", ""}, 1, 13},
      {"IsrCtrlPt", "Pcs_IsrCtrlPt", {7, 7, 1}, {"", "Neighbor", ""}, 1, 14},
      {"DelCtrlPt", "Pcs_DelCtrlPt", {7}, {""}, 1, 15},
      {"FinishPcs", "Pcs_FinishPcs", {}, {}, 0, 6},
      {"RelXYRect", "Pcs_RelXYRect", {1, 2, 2}, {"", "<> 0", "<> 0"}, 1, 16},
      {"RelXYEllipse", "Pcs_RelXYEllipse", {1, 2, 2}, {"", "<> 0", "<> 0"}, 1, 16},
      {"ChnNotch", "Pcs_ChnNotchToPcs", {106, 9}, {"", ""}, 0, 11},
      {"ChnSymbol", "Pcs_ChnSymbolToPcs", {106, 10}, {"", ""}, 0, 12},
      {"DelPcs", "Pcs_DelPcs", {6}, {""}, 1, 7},
      {"ScrAllPcs", "Pcs_ScrAllPcs", {}, {}, 0, 8},
  };
  for (const auto& want : kRows) {
    const drafting::PaletteButton* b = drafting::FindButton(pieces::PiecePalette(), want.control);
    ASSERT_NE(b, nullptr) << want.control;
    EXPECT_EQ(b->command, want.command);
    ASSERT_EQ(drafting::StepCountOf(*b), static_cast<int16_t>(want.kinds.size())) << want.control;
    for (size_t i = 0; i < want.kinds.size(); ++i) {
      EXPECT_EQ(b->steps[i].kind, want.kinds[i]) << want.control << " step " << i + 1;
      EXPECT_EQ(b->steps[i].check, want.checks[i]) << want.control << " step " << i + 1;
    }
    EXPECT_EQ(b->repeat, want.repeat) << want.control;
    EXPECT_EQ(b->item, want.item) << want.control;
    EXPECT_EQ(b->group, 0) << want.control;
    EXPECT_EQ(b->words, words::LoadPieceFormWords) << want.control;
    EXPECT_NE(form->Find(std::string(want.control)), nullptr) << want.control << " is on the palette";
  }
  for (std::string_view control : {"ScnLab", "ChnSect", "ClsPts", "PcsAltPdg", "PcsAllAltPdg", "ViewCtrl",
                                   "ViewSeamCtrl", "ViewAllCtrl", "AutoSelectPcs", "GrdMthSimilar", "GrdMthRatio"})
    EXPECT_NE(form->Find(std::string(control)), nullptr) << control;
}

TEST_F(PieceFormTest, TheWordsOfTheWindowAtShowAndOfEachCommandAreAsked) {
  struct Recorder : words::FormWordsRecorder {
    std::vector<std::pair<int16_t, int16_t>> asked;
    void Loaded(std::string_view domain, int16_t group, int16_t item) override {
      if (domain == words::kDomainPcs) asked.emplace_back(group, item);
    }
  } recorder;
  p.words.FormWords = &recorder;
  ui::Unload(t.ui, *form);
  form = &ui::Load(t.ui, pieces::kPieceForm);
  EXPECT_EQ(recorder.asked, (std::vector<std::pair<int16_t, int16_t>>{{0, 0}}));
  const struct {
    std::string_view control;
    int16_t item;
  } kAsked[] = {{"SectionNo", 1}, {"CtrlPt", 2}, {"ClsPts", 5}, {"DelPcs", 7}, {"ChnNotch", 11}, {"RelXYRect", 16}};
  for (const auto& c : kAsked) {
    recorder.asked.clear();
    Press(c.control);
    EXPECT_EQ(recorder.asked, (std::vector<std::pair<int16_t, int16_t>>{{0, c.item}})) << c.control;
  }
  command::ClearCommand(p);
  // The symbol's prompts stand before the words, after a command of more steps.
  Press("RelXYRect");
  Press("ChnSymbol");
  EXPECT_EQ(p.command.record.StepPrompts[0], "Select Piece");
  EXPECT_EQ(p.command.record.StepPrompts[1], "Select One Symbol");
  p.words.FormWords = nullptr;
}

TEST_F(PieceFormTest, AConstructionOpensTheFrameAndFinishClosesIt) {
  Press("CtrlPt");
  EXPECT_EQ(layouts, std::vector<int16_t>{1});
  EXPECT_EQ(p.command.BusyMode, command::kBusyPieceConstruction);
  p.shell.PickShift = 1;
  run.Type("0,0");
  p.shell.PickShift = 1;
  run.Type("20,0");
  p.shell.PickShift = 1;
  run.Type("20,10");
  run.Type("0,10");
  // Another click on CtrlPt keeps the points and adds further ones.
  Press("CtrlPt");
  EXPECT_EQ(layouts, std::vector<int16_t>{1}) << "the frame is open already";
  EXPECT_EQ(p.drawing.TempPoints.Count, 4);
  // An edit of the construction keeps the other commands refused after it.
  Press("VtxPt");
  EXPECT_EQ(p.command.BusyMode, command::kBusyPieceConstruction);
  run.Click(0, 10);
  EXPECT_EQ(p.drawing.TempPoints.PenCode[4], 2) << "the curve point became a corner";
  Press("FinishPcs");
  EXPECT_EQ(layouts, (std::vector<int16_t>{1, 0}));
  EXPECT_EQ(p.command.BusyMode, command::kBusyNone);
  EXPECT_EQ(p.command.SideJournalLayer, 0);
  ASSERT_EQ(Pieces().size(), 1u);
  EXPECT_EQ(p.drawing.TempPoints.Count, 0);
  EXPECT_TRUE(messages.empty());
  ExpectReplayGivesTheSame();
}

// A journal that cannot take the construction (its side journal
// unreadable, or the disk full in the first record): the error is told
// once, no piece is built and the journal is as it was, the points kept,
// so that a replay never meets the finish without the points it closes.
TEST_F(PieceFormTest, AConstructionTheJournalCannotTakeIsNotFinished) {
  for (const Fault f : {Fault::UnreadableSideJournal, Fault::FullDisk}) {
    SCOPED_TRACE(FaultName(f));
    Fresh();
    Press("CtrlPt");
    run.Type("0,0");
    run.Type("20,0");
    run.Type("20,10");
    const std::vector<std::string> journal = run.Journal();
    messages.clear();
    WithFault(f, [&] { Press("FinishPcs"); });
    EXPECT_EQ(messages, std::vector<int16_t>{words::kMsgPreparedError});
    EXPECT_TRUE(Pieces().empty());
    EXPECT_EQ(p.drawing.TempPoints.Count, 3);
    EXPECT_EQ(run.Journal(), journal);
    ExpectReplayGivesTheSame();
  }
}

// A finish the disk refused (full in its first record) leaves the
// construction going on as it stood: the palette open on the points, the
// side journal still theirs; a further point joins them, and the finish
// then builds the piece through all of them, as the replay does.
TEST_F(PieceFormTest, AConstructionGoesOnAfterAFinishTheJournalRefused) {
  Press("CtrlPt");
  run.Type("0,0");
  run.Type("20,0");
  run.Type("20,10");
  const int16_t side = p.command.SideJournalLayer;
  WithFault(Fault::FullDisk, [&] { Press("FinishPcs"); });
  EXPECT_EQ(layouts, (std::vector<int16_t>{1, 0, 1})) << "closed for the finish, open again on its refusal";
  EXPECT_EQ(p.command.BusyMode, command::kBusyPieceConstruction);
  EXPECT_EQ(p.command.SideJournalLayer, side);
  Press("CtrlPt");
  run.Type("0,10");
  EXPECT_EQ(p.drawing.TempPoints.Count, 4);
  messages.clear();
  Press("FinishPcs");
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(Pieces().size(), 1u);
  EXPECT_EQ(p.command.BusyMode, command::kBusyNone);
  ExpectReplayGivesTheSame();
}

// The palette brought to the front follows the construction: its frame
// open while a piece is being built, closed when none is.
TEST_F(PieceFormTest, ThePaletteActivatedShowsTheFrameTheConstructionAsks) {
  form->on.Activate(*form);
  EXPECT_EQ(layouts, std::vector<int16_t>{0}) << "no construction";
  Press("CtrlPt");
  run.Type("0,0");
  layouts.clear();
  form->on.Activate(*form);
  EXPECT_EQ(layouts, std::vector<int16_t>{1}) << "a piece being built";
}

TEST_F(PieceFormTest, ClearPointsDropsTheConstructionAndJournalsNothing) {
  Press("CtrlPt");
  run.Type("0,0");
  run.Type("20,0");
  const std::vector<std::string> before = run.Journal();
  Press("ClsPts");
  EXPECT_EQ(layouts, (std::vector<int16_t>{1, 0}));
  EXPECT_EQ(p.command.BusyMode, command::kBusyNone);
  EXPECT_EQ(p.command.SideJournalLayer, 0);
  EXPECT_EQ(p.drawing.TempPoints.Count, 0);
  EXPECT_EQ(p.work.Aux.Count, 0);
  EXPECT_EQ(p.command.record.CommandName, "Pcs_ClearPts");
  EXPECT_EQ(run.Journal(), before);
  EXPECT_TRUE(Pieces().empty());
}

TEST_F(PieceFormTest, RectangleAndEllipseDropAConstructionFirstAndReplay) {
  Press("CtrlPt");
  run.Type("50,50");
  Rectangle("0,0", "20", "10");
  EXPECT_EQ(p.command.BusyMode, command::kBusyNone) << "the construction was dropped";
  EXPECT_EQ(layouts, (std::vector<int16_t>{1, 0}));
  EXPECT_EQ(p.command.CommandIconSet, 1);
  Press("RelXYEllipse");
  run.Type("40,0");
  run.Type("20");
  run.Type("-10");
  command::ClearCommand(p);
  ASSERT_EQ(Pieces().size(), 2u);
  EXPECT_TRUE(messages.empty());
  ExpectReplayGivesTheSame();
}

TEST_F(PieceFormTest, DeleteOneAndDeleteAllAfterTheQuestion) {
  Rectangle("0,0", "20", "10");
  Rectangle("100,0", "20", "10");
  Rectangle("200,0", "20", "10");
  Press("DelPcs");
  run.Click(110, 0);
  command::ClearCommand(p);
  EXPECT_EQ(Pieces().size(), 2u);

  messageRecorder.answer = ui::kAnswerNo;
  const std::vector<std::string> before = run.Journal();
  Press("ScrAllPcs");
  EXPECT_EQ(messages.back(), pieces::kMsgConfirmDeleteAllPieces);
  EXPECT_EQ(Pieces().size(), 2u) << "No starts nothing";
  EXPECT_EQ(run.Journal(), before);

  messageRecorder.answer = ui::kAnswerYes;
  Press("ScrAllPcs");
  EXPECT_TRUE(Pieces().empty());
  EXPECT_EQ(run.Journal().back().rfind("0,\"Pcs_ScrAllPcs\",0,0,", 0), 0u) << run.Journal().back();
  // The emptied layer starts its numbering again: one piece after it. (A
  // live command does not mark the layer in use again, the replay does;
  // the fixture marks it as at the start.)
  Rectangle("0,50", "20", "10");
  p.layers.LayerInUse[8] = 1;
  ExpectReplayGivesTheSame();
}

TEST_F(PieceFormTest, TheSectionCountIsASettingThatIsNeverJournaled) {
  const std::vector<std::string> before = run.Journal();
  Press("SectionNo");
  run.Type("7.6");
  EXPECT_EQ(p.settings.CurveSectionCount, 8) << "rounded";
  EXPECT_EQ(p.settings.DefaultSectionCount, 8);
  EXPECT_EQ(form->Get("ScnLab").caption, "8");
  EXPECT_EQ(run.Journal(), before);
  // A count that rounds below 1 passes the step check but is refused.
  Press("ScnLab");
  run.Type("0.4");
  EXPECT_EQ(p.settings.CurveSectionCount, 8);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back(), translate::kMsgValueRefused);
  // The next piece takes it into its record.
  Rectangle("0,0", "20", "10");
  EXPECT_EQ(NewLines().front(), "-22,0,8");
}

TEST_F(PieceFormTest, OtherTranslationVerbsAreRefusedAndNotJournaled) {
  const std::vector<std::string> before = run.Journal();
  command::ClearCommand(p);
  p.command.record.CommandName = "Tan_MoldWid";
  p.command.record.StepCount = 0;
  command::BeginCommand(p);
  command::ExecuteCommand(p);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back(), words::kMsgPreparedError);
  EXPECT_EQ(run.Journal(), before);
  EXPECT_EQ(p.command.MacroLayer, p.command.JournalLayer) << "journaling comes back for the next command";
}

TEST_F(PieceFormTest, ChangeSectRewritesTheSectionRecordsAndRegenerates) {
  EXPECT_EQ(pieces::WithSectionCount("-22,0,5", 8), "-22,0,8");
  const struct {
    std::string line, want;
  } kLines[] = {
      {"-22,0,5", "-22,0,8"},     {"-21,1,12", "-21,1,8"},  {"-22,10,5", "-22,10,5"},  // a second field of two
      {"-22,0,5,1", "-22,0,5,1"}, {"-23,0,5", "-23,0,5"},   {"-22,0,", "-22,0,8"},
      {"0,\"Pcs_FinishPcs\",0,0,1", "0,\"Pcs_FinishPcs\",0,0,1"}, {"-22", "-22"},
  };
  for (const auto& c : kLines) EXPECT_EQ(pieces::WithSectionCount(c.line, 8), c.want) << c.line;

  Rectangle("0,0", "20", "10");
  ASSERT_EQ(NewLines().front(), "-22,0,3");
  const int16_t h = Pieces().at(0);
  EXPECT_EQ(p.store.ElemValue[h], 30);
  p.settings.CurveSectionCount = 8;
  p.sizeTable.SizeCount = 1, p.sizeTable.CurrentSize = 1, p.sizeTable.BaseSize = 1;
  Press("ChnSect");
  EXPECT_EQ(NewLines().front(), "-22,0,8");
  EXPECT_EQ(p.command.display.StatusPrompt, "Finish Change");
  EXPECT_EQ(p.command.BusyMode, command::kBusyNone);
  ASSERT_EQ(Pieces().size(), 1u);
  EXPECT_EQ(p.store.ElemValue[Pieces().at(0)], 80) << "the size was regenerated with the new count";
}

TEST_F(PieceFormTest, ChangeSectFailureIsReportedAndLeavesTheJournal) {
  Rectangle("0,0", "20", "10");
  const std::vector<std::string> before = run.Journal();
  // A folder where the new journal would be written: the rename fails.
  const std::filesystem::path journal = temp / "Layer8.Mac";
  ASSERT_TRUE(std::filesystem::exists(journal));
  std::filesystem::permissions(temp, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const bool denied = !std::ofstream(temp / "probe").is_open();  // root writes anyway
  if (!denied) {
    std::filesystem::permissions(temp, std::filesystem::perms::owner_all);
    std::filesystem::remove(temp / "probe");
    // Then a journal that cannot be read: a folder in its place.
    std::filesystem::rename(journal, temp / "kept");
    std::filesystem::create_directory(journal);
  }
  p.settings.CurveSectionCount = 8;
  EXPECT_FALSE(pieces::ChangeSectionCount(p));
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back(), pieces::kMsgSectionJournalFailed);
  EXPECT_NE(p.command.display.StatusPrompt, "Finish Change");
  EXPECT_EQ(p.command.BusyMode, command::kBusyNone);
  if (denied) {
    std::filesystem::permissions(temp, std::filesystem::perms::owner_all);
  } else {
    std::filesystem::remove(journal);
    std::filesystem::rename(temp / "kept", journal);
  }
  EXPECT_EQ(run.Journal(), before) << "the journal is as it was";
}

TEST_F(PieceFormTest, TheOptionBoxesSetTheOptionsAndActivateShowsThem) {
  Tick("ViewCtrl", 1);
  Tick("ViewSeamCtrl", 1);
  Tick("ViewAllCtrl", 1);
  Tick("AutoSelectPcs", 1);
  Tick("GrdMthRatio", 1);
  EXPECT_EQ(p.pieces.ViewPatternControls, 1);
  EXPECT_EQ(p.pieces.ViewSeamControls, 1);
  EXPECT_EQ(p.pieces.ViewAllControls, 1);
  EXPECT_EQ(p.command.AutoSelectPiece, 1);
  EXPECT_EQ(p.pieces.PieceGradeMethod, 1);
  Tick("GrdMthSimilar", 1);
  EXPECT_EQ(p.pieces.PieceGradeMethod, 0);

  p.pieces.ViewSeamControls = 0, p.pieces.PieceGradeMethod = 1;
  p.settings.CurveSectionCount = 0, p.settings.DefaultSectionCount = 4;
  pieces::ActivatePieceForm(p);
  EXPECT_EQ(p.settings.CurveSectionCount, 4);
  EXPECT_EQ(form->Get("ScnLab").caption, "4");
  EXPECT_EQ(form->Get("ViewSeamCtrl").value, 0);
  EXPECT_EQ(form->Get("ViewCtrl").value, 1);
  EXPECT_EQ(form->Get("GrdMthRatio").value, 1);
  EXPECT_EQ(form->Get("GrdMthSimilar").value, 0);
  EXPECT_EQ(p.pieces.ViewSeamControls, 0) << "showing the options changes none";
}

TEST_F(PieceFormTest, InHelpModeTheControlsExplainAndChangeNothing) {
  Press("CtrlPt");
  run.Type("0,0");
  run.Type("20,0");
  run.Type("20,10");
  Rectangle("100,0", "20", "10");
  Press("CtrlPt");
  run.Type("0,0");
  run.Type("20,0");
  run.Type("20,10");
  const std::vector<std::string> before = run.Journal();
  p.command.HelpWindowVisible = true;
  const struct {
    std::string_view control, shown;
  } kHelp[] = {{"ScnLab", "Pcs_SectionNoLabel"}, {"ClsPts", "Pcs_ClearPts"}, {"ScrAllPcs", "Pcs_ScrAllPcs"},
                 {"ChnSect", "Pcs_ChnSect"}};
  for (const auto& c : kHelp) {
    Press(c.control);
    EXPECT_EQ(p.command.record.CommandName, c.shown) << c.control;
  }
  pieces::ClickPieceFormOption(p, "ViewCtrl", 1);
  EXPECT_EQ(p.command.record.CommandName, "Pcs_ViewControl");
  EXPECT_EQ(p.pieces.ViewPatternControls, 0);
  EXPECT_TRUE(messages.empty()) << "ScrAllPcs asks nothing in help mode";
  EXPECT_EQ(p.drawing.TempPoints.Count, 3) << "ClsPts dropped nothing";
  // FinishPcs builds nothing and leaves the construction to go on after.
  const size_t shown = layouts.size();
  Press("FinishPcs");
  EXPECT_EQ(p.command.BusyMode, command::kBusyPieceConstruction);
  EXPECT_EQ(layouts.size(), shown) << "the editing buttons stay";
  EXPECT_NE(p.command.SideJournalLayer, 0) << "the points so far stay journaled";
  EXPECT_EQ(Pieces().size(), 1u);
  EXPECT_EQ(run.Journal(), before);
}

TEST_F(PieceFormTest, ConstructionButtonsAreRefusedWhileACurveIsCreated) {
  p.command.BusyMode = command::kBusyCurveCreation;
  for (std::string_view control : {"CtrlPt", "RelXYRect", "RelXYEllipse", "VtxPt", "MovePt", "DelCtrlPt"}) {
    messages.clear();
    Press(control);
    ASSERT_FALSE(messages.empty()) << control;
    EXPECT_EQ(messages.front(), 12) << control << ": refused in curve creation";
    EXPECT_EQ(p.command.record.StepCount, 0) << control;
    EXPECT_EQ(p.command.BusyMode, command::kBusyCurveCreation) << control;
  }
  EXPECT_TRUE(layouts.empty());
}

TEST_F(PieceFormTest, AutoSelectJournalsTheReleaseTheSelectionAndItsStepAndReplays) {
  Rectangle("0,0", "20", "10");
  Rectangle("100,0", "20", "10");
  const std::vector<int16_t> both = Pieces();
  ASSERT_EQ(both.size(), 2u);
  Tick("AutoSelectPcs", 1);
  p.command.SessionDateStamp = " [2026/12/29]";
  // A command that wants a piece: its first pick takes the piece there.
  auto want = [&] {
    command::ClearCommand(p);
    auto& r = p.command.record;
    r.CommandName = "Pcs_Test";
    r.StepCount = 1;
    r.StepKinds[0] = command::kStepControlPoint;
    r.RepeatStep = 0;
    r.PreselectKind = 6;
    command::StartCommand(p);
  };
  const size_t before = run.Journal().size();
  want();
  run.Click(20, 5);
  EXPECT_EQ(p.store.CurrentObject, both[0]);
  want();
  run.Click(120, 5);
  EXPECT_EQ(p.store.CurrentObject, both[1]);
  command::ClearCommand(p);
  const std::vector<std::string> j = run.Journal();
  ASSERT_GE(j.size(), before + 5);
  EXPECT_EQ(j[before].rfind("0,\"Pcs_SelPcs\",1,0,", 0), 0u) << j[before];
  EXPECT_EQ(j[before + 1].rfind("6,", 0), 0u) << j[before + 1];
  EXPECT_EQ(j[before + 2], "0,\"UsPcs=0 [2026/12/29]\",0,0,0");
  EXPECT_EQ(j[before + 3].rfind("0,\"Pcs_SelPcs\",1,0,", 0), 0u) << j[before + 3];
  EXPECT_EQ(j[before + 4].rfind("6,", 0), 0u) << j[before + 4];
  const int16_t second = p.store.ElemNumber[both[1]];
  messages.clear();
  ExpectReplayGivesTheSame();
  EXPECT_TRUE(messages.empty()) << "the replayed selections are known verbs";
  const int16_t left = p.grading.ReplayCurrentObject;
  ASSERT_NE(left, 0) << "the replay selects as the live picks did";
  EXPECT_EQ(p.store.ElemNumber[left], second);
}

// ---- Finished pieces and their marks --------------------------------------------------

// A piece of the layer built outside the journal, with a notch run and a
// symbol run of numbered vertices.
struct MarkTest : PieceFormTest {
  int16_t piece = 0;
  std::vector<int16_t> notch, symbol;

  int16_t Add(int16_t type, float x, float y, float value, int16_t number) {
    return store::AddObjectVertexCarryingNumber(p, type, x, y, value, number);
  }
  void Build() {
    notch.clear(), symbol.clear();
    p.layers.LayerInUse[8] = 1;
    p.command.record.FamilyColour = p.shell.layout.PatternColour;
    p.layers.LayerPointCounter[8] = p.layers.LayerObjectCounter[8] = 0;
    store::BeginObject(p, store::KindPiece);
    piece = p.store.CurrentObject;
    p.store.ElemValue[piece] = 30;
    int16_t n = 0;
    for (auto [x, y] : {std::pair{0.f, 0.f}, {40.f, 0.f}, {40.f, 30.f}, {0.f, 30.f}, {0.f, 0.f}})
    {
      const float value = n == 0 ? 0.f : 2.f;
      Add(store::ElemOutlineVertex, x, y, value, ++n);
    }
    // A V notch: start, numbered corner, end.
    notch.push_back(Add(store::ElemNotchVertex, 10, 0, 0, 20001));
    notch.push_back(Add(store::ElemNotchVertex, 12, 4, 6, 20002));
    notch.push_back(Add(store::ElemNotchVertex, 14, 0, 1, 20003));
    // A closed symbol: its last point on its first.
    symbol.push_back(Add(store::ElemSymbolVertex, 20, 10, 0, 25001));
    symbol.push_back(Add(store::ElemSymbolVertex, 30, 10, 5, 25002));
    symbol.push_back(Add(store::ElemSymbolVertex, 30, 20, 1, 25003));
    symbol.push_back(Add(store::ElemSymbolVertex, 20, 10, 1, 25004));
    geomutil::UpdateObjectBounds(p, piece);
    p.store.CurrentObject = 0;
  }

  struct V {
    float x, y, value;
    bool operator==(const V&) const = default;
  };
  std::vector<V> Outline(int16_t h) const {
    std::vector<V> out;
    const int16_t last = store::SectionEnd(p.store, h, 1);
    for (int16_t e = store::ServiceElement(p.store, h, 4); e != last && last != 0;) {
      e = p.store.ElemNext[e];
      out.push_back({p.store.ElemX[e], p.store.ElemY[e], p.store.ElemValue[e]});
    }
    return out;
  }
  int CountOfType(int16_t h, int16_t type) const {
    int n = 0;
    for (int16_t e = h; e != store::ObjectEnd(p.store, h); e = p.store.ElemNext[e])
      if (p.store.ElemType[p.store.ElemNext[e]] == type) ++n;
    return n;
  }

  // The conversion through the palette, then the same journal lines
  // replayed onto a fresh copy of the piece: both stores must agree. The
  // replay runs as the layer was selected and as it runs after an earlier
  // replayed command turned the numbering on from the replay's MacroLayer,
  // 0: then only the replay's own flag numbers the new piece's vertices.
  void ExpectConversionReplays(std::string_view button, float markX, float markY) {
    for (const int16_t numberingLayer : {int16_t{8}, int16_t{0}}) {
      SCOPED_TRACE(numberingLayer);
      ExpectConversionReplaysAt(button, markX, markY, numberingLayer);
    }
  }
  void ExpectConversionReplaysAt(std::string_view button, float markX, float markY, int16_t numberingLayer) {
    store::ResetElementStore(p, 0);
    command::SelectLayer(p, 8, 0);
    Build();
    const size_t before = run.Journal().size();
    Press(button);
    run.Click(40, 15);
    run.Click(markX, markY);
    const std::string live = store::DumpStore(p);
    std::vector<std::string> j = run.Journal();
    const std::vector<std::string> lines(j.begin() + static_cast<std::ptrdiff_t>(before), j.end());
    ASSERT_GE(lines.size(), 3u);

    store::ResetElementStore(p, 0);
    command::SelectLayer(p, 8, 0);
    Build();
    {
      vb::TextWriter w(store::LayerMacroFile(8), vb::TextWriter::Mode::Replace);
      for (const std::string& l : header) w.Print(l);
      for (const std::string& l : lines) w.Print(l);
      w.Close();
    }
    p.layers.LayerCommandCount[8] = 0;
    const int16_t selected = std::exchange(p.store.NumberingLayer, numberingLayer);
    const int16_t busy = p.command.BusyMode;
    p.command.BusyMode = command::kBusyReplay;
    grading::ReplayLayerMacro(p);
    p.command.BusyMode = busy;
    p.store.NumberingLayer = selected;
    EXPECT_EQ(store::DumpStore(p), live);
  }
};

TEST_F(MarkTest, ANotchBecomesAPieceAndLeavesItsPiece) {
  Build();
  p.store.ElemValue[store::ServiceElement(p.store, piece, 2)] = 30;  // the grain at 30 degrees
  Press("ChnNotch");
  run.Click(40, 15);  // the piece
  EXPECT_EQ(p.store.CurrentObject, piece);
  run.Click(12, 4);  // its notch
  EXPECT_TRUE(messages.empty());
  const std::vector<int16_t> all = Pieces();
  ASSERT_EQ(all.size(), 2u);
  const int16_t made = all.back();
  EXPECT_EQ(Outline(made), (std::vector<V>{{10, 0, 0}, {12, 4, 2}, {14, 0, 2}, {10, 0, 2}}))
      << "the numbered corner stays a corner and the outline is closed";
  EXPECT_EQ(p.store.ElemValue[made], 30) << "the source's section count";
  EXPECT_EQ(p.store.ElemValue[store::ServiceElement(p.store, made, 2)], 30) << "the source's grain direction";
  EXPECT_EQ(CountOfType(piece, store::ElemNotchVertex), 0);
  EXPECT_EQ(CountOfType(piece, store::ElemSymbolVertex), 4) << "the symbol stays";
  EXPECT_EQ(p.store.CurrentObject, 0);
  const std::vector<std::string> j = run.Journal();
  EXPECT_EQ(j.back(), "9,20002");
}

TEST_F(MarkTest, AClosedSymbolGetsNoExtraClosingVertex) {
  Build();
  Press("ChnSymbol");
  run.Click(40, 15);
  run.Click(30, 20);
  ASSERT_EQ(Pieces().size(), 2u);
  EXPECT_EQ(Outline(Pieces().back()), (std::vector<V>{{20, 10, 0}, {30, 10, 1}, {30, 20, 1}, {20, 10, 2}}));
  EXPECT_EQ(CountOfType(piece, store::ElemSymbolVertex), 0);
  EXPECT_EQ(CountOfType(piece, store::ElemNotchVertex), 3);
}

TEST_F(MarkTest, TheJournalOfAConversionReplaysToTheSameStore) {
  ExpectConversionReplays("ChnNotch", 12, 4);
  ExpectConversionReplays("ChnSymbol", 30, 20);
}

// A notch picked at its corner is journaled by the corner's number. When
// marks were added or removed before it, the notch carries neighbouring
// numbers: the replay tries one below, two below, one above, three below
// and two above, in that order, and converts the notch the user picked, not
// the one beside it. With none of them in the piece message 85 asks, and No
// ends the replay with the piece as it was; Yes skips the command alone.
TEST_F(MarkTest, ARenumberedNotchReplaysOntoTheNotchPicked) {
  store::ResetElementStore(p, 0);
  command::SelectLayer(p, 8, 0);
  Build();
  const size_t before = run.Journal().size();
  Press("ChnNotch");
  run.Click(40, 15);
  run.Click(12, 4);
  const std::vector<std::string> j = run.Journal();
  const std::vector<std::string> lines(j.begin() + static_cast<std::ptrdiff_t>(before), j.end());
  ASSERT_EQ(lines.back(), "9,20002");

  struct Case {
    const char* what;
    int16_t picked[3], beside[3];  // the numbers of the picked notch and of a second one
    bool found;
    int16_t answer = 0;  // to message 85: Yes skips the command and goes on
  };
  const Case kCases[] = {
      {"as journaled", {20001, 20002, 20003}, {20004, 20005, 20006}, true},
      {"one below", {20000, 20001, 19999}, {20003, 20004, 20005}, true},
      {"two below", {19997, 20000, 19996}, {20003, 20004, 20005}, true},
      {"one above", {20010, 20003, 20011}, {20004, 20006, 20007}, true},
      {"three below", {20010, 19999, 20011}, {20004, 20020, 20021}, true},
      {"two above", {20010, 20004, 20011}, {20005, 20020, 20021}, true},
      {"none near", {20010, 20011, 20012}, {20020, 20021, 20022}, false},
      {"none near, skipped", {20010, 20011, 20012}, {20020, 20021, 20022}, false, platform::ui::kAnswerYes},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    store::ResetElementStore(p, 0);
    command::SelectLayer(p, 8, 0);
    Build();
    p.store.CurrentObject = piece;
    const int16_t second[3] = {Add(store::ElemNotchVertex, 30, 0, 0, 20004), Add(store::ElemNotchVertex, 32, 4, 6, 20005),
                               Add(store::ElemNotchVertex, 34, 0, 1, 20006)};
    p.store.CurrentObject = 0;
    for (int k = 0; k < 3; ++k) {
      p.store.ElemNumber[notch[static_cast<size_t>(k)]] = c.picked[k];
      p.store.ElemNumber[second[k]] = c.beside[k];
    }
    {
      vb::TextWriter w(store::LayerMacroFile(8), vb::TextWriter::Mode::Replace);
      for (const std::string& l : header) w.Print(l);
      for (const std::string& l : lines) w.Print(l);
      w.Close();
    }
    p.layers.LayerCommandCount[8] = 0;
    messages.clear();
    messageRecorder.answer = c.answer;
    p.command.BusyMode = command::kBusyReplay;
    grading::ReplayLayerMacro(p);
    p.command.BusyMode = command::kBusyNone;
    if (c.found) {
      EXPECT_EQ(messages, std::vector<int16_t>{});
      EXPECT_EQ(Pieces().size(), 2u);
      if (Pieces().size() != 2u) continue;
      EXPECT_EQ(Outline(Pieces().back()), (std::vector<V>{{10, 0, 0}, {12, 4, 2}, {14, 0, 2}, {10, 0, 2}}));
      EXPECT_EQ(CountOfType(piece, store::ElemNotchVertex), 3) << "the notch beside stays";
      EXPECT_EQ(p.store.ElemX[second[1]], 32);
    } else {
      EXPECT_EQ(messages, std::vector<int16_t>{85});
      EXPECT_EQ(Pieces().size(), 1u);
      EXPECT_EQ(CountOfType(piece, store::ElemNotchVertex), 6);
    }
  }
}

TEST_F(MarkTest, AOneVertexMarkIsRefusedAndNothingChanges) {
  Build();
  // The notch shortened to its start: the next vertex begins the symbol.
  p.store.ElemValue[notch[1]] = 10, p.store.ElemValue[notch[2]] = 20;
  const std::vector<std::string> journal = run.Journal();
  Press("ChnNotch");
  run.Click(40, 15);
  run.Click(10, 0);
  EXPECT_EQ(messages, std::vector<int16_t>{pieces::kMsgMarkNotAPiece});
  EXPECT_EQ(Pieces().size(), 1u);
  EXPECT_EQ(CountOfType(piece, store::ElemNotchVertex), 3);
  EXPECT_EQ(p.store.ElemValue[notch[1]], 10) << "the third values are put back";
  for (const std::string& line : run.Journal())
    EXPECT_EQ(line.find("ChnNotchToPcs"), std::string::npos) << "a refused conversion is not journaled";
}

TEST_F(MarkTest, ARunPastTheSavedValuesIsRefusedBeforeAnythingIsDeleted) {
  Build();
  // One notch run of 5,121 points after the piece's marks.
  store::ElementStore& s = p.store;
  p.store.CurrentObject = piece;
  Add(store::ElemNotchVertex, 0, 40, 0, 0);
  for (int i = 1; i <= pieces::kMarkRunCapacity; ++i) Add(store::ElemNotchVertex, static_cast<float>(i) / 100, 40, 1, 0);
  p.store.CurrentObject = 0;
  const int notches = CountOfType(piece, store::ElemNotchVertex);
  const std::string before = store::DumpStore(p);
  p.store.CurrentObject = piece;
  run.Define("Pcs_ChnNotchToPcs", {{command::kStepValue}});  // a replayed command's inputs, as the replay fills them
  p.command.input.StepPickObject[0] = piece;
  p.command.input.StepElement[1] = s.ElemPrev[store::ObjectEnd(s, piece)];
  messages.clear();
  run.Type("1");
  EXPECT_EQ(messages, std::vector<int16_t>{pieces::kMsgMarkNotAPiece});
  EXPECT_EQ(CountOfType(piece, store::ElemNotchVertex), notches);
  EXPECT_EQ(Pieces().size(), 1u);
  EXPECT_EQ(store::DumpStore(p), before) << "no third value was changed";
}

TEST_F(MarkTest, RemovingMarksAndSelectingThroughTheJournal) {
  // Built by commands, so that the replay has them: a rectangle, selected,
  // its seam, notches and symbols removed (it has none: still done).
  Rectangle("0,0", "20", "10");
  for (const char* verb : {"Pcs_SelPcs", "Pcs_DelSeam", "Pcs_DelNotch", "Pcs_DelSymbol", "Pcs_DelSymbol1"}) {
    run.Define(verb, {{kStepElementPair, "06 Sm Sgm"}});
    run.Click(20, 5);
    EXPECT_EQ(run.Journal().back().rfind("6,", 0), 0u) << verb << " is journaled";
    if (verb == std::string_view("Pcs_SelPcs")) {
      EXPECT_EQ(p.store.CurrentObject, Pieces().at(0)) << "SelPcs selects it";
      EXPECT_EQ(p.drawing.TempPoints.Count, 5);
    }
  }
  EXPECT_TRUE(messages.empty());
  ExpectReplayGivesTheSame();
}

}  // namespace
