// Family changes, the pre-selection step, clearing and cancelling: what the
// entry operations left is undone, and a held or follow-up command resumes.
#include "cad/command/tests/command_fixture.h"

namespace tamsu::command {
namespace {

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
  p_->shell.layout.GeometryColour = 111;
  p_->shell.layout.PatternColour = 222;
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
  // Each drafting family draws in its own colour.
  p_->shell.layout.DimensionColour = 333;
  p_->shell.layout.TextColour = 444;
  p_->shell.layout.HatchColour = 555;
  const struct {
    const char* name;
    int32_t colour;
  } kColours[] = {{"Dim_Length", 333}, {"Txt_Add", 444}, {"Hat_Fill", 555}, {"Pt_Absolute", 111}};
  for (const auto& c : kColours) {
    Define(c.name, {{kStepPoint}});
    EXPECT_EQ(p_->command.record.FamilyColour, c.colour) << c.name;
  }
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
  const std::string sideJournal = platform::HostPath(store::LayerMacroFile(0));
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    Define(c.from, {{kStepPoint}});
    CurrentObject() = c.object;
    p_->store.ElemType[104] = 6;
    p_->workspace.Selection.SelCount = c.selection;
    fs::remove(platform::HostPath(store::LayerMacroFile(8)));
    std::ofstream(sideJournal, std::ios::binary) << "0,\"Wks_Earlier\",1,0,0\r\n";
    Define(c.to, {{kStepPoint}});
    EXPECT_EQ(CurrentObject(), c.objectAfter);
    EXPECT_EQ(Journal(), c.journal);
    // A dropped selection is drawn in its own colours and emptied.
    EXPECT_EQ(c.selection != 0 && p_->workspace.Selection.SelCount == 0, c.selectionDropped);
    EXPECT_EQ(fs::file_size(sideJournal) == 0, c.sideJournalRestarted);
    p_->workspace.Selection.SelCount = 0;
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

// Each kind of pre-selection asks for its own object, with its own prompt.
TEST_F(CommandTest, EachPreselectionKindAsksForItsObject) {
  const struct {
    int16_t kind;
    const char* name;
    int16_t stepKind;
    const char* pickMode;
    const char* words;  // the words' domain
    int16_t group, item;
  } kCases[] = {
      {4, "Tex_SelTex", kStepElementPair, "12 Sm Sgm Box", "Ann", 1, 1},
      {6, "Pcs_SelPcs", kStepElementPair, "06 Sm Sgm", "Pcs", 2, 1},
      {7, "Pdg_SelPdg", kStepDigiPieceSelection, "", "Pdg", 2, 1},
  };
  auto& r = p_->command.record;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ClearCommand(*p_);
    words_.clear();
    r.CommandName = "Sem_AddSeam";
    r.StepCount = 1;
    r.StepKinds[0] = kStepValue;
    r.PreselectKind = c.kind;
    StartCommand(*p_);
    EXPECT_EQ(r.CommandName, c.name);
    EXPECT_EQ(r.StepKinds[0], c.stepKind);
    EXPECT_EQ(r.StepPickModes[0], c.pickMode);
    ASSERT_EQ(words_.size(), 1u);
    EXPECT_EQ(words_[0].loader, c.words);
    EXPECT_EQ(words_[0].group, c.group);
    EXPECT_EQ(words_[0].item, c.item);
  }
  ClearCommand(*p_);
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
  Define("EsCv_Move", {{kStepPoint, 94}, {kStepPoint}});
  EXPECT_EQ(ran, 1) << "the entry operation of step 1 runs at the start";
  MarkBuffersShown();
  Define("Pt_Absolute", {{kStepPoint}});  // a new palette button
  EXPECT_TRUE(calls_.empty());
  EXPECT_TRUE(BufferMarkersErased());
  EXPECT_EQ(p_->work.Chain.Count, 0);

  Define("EsCv_Move", {{kStepPoint, 94}});
  MarkBuffersShown();
  CancelCommand(*p_);  // Esc
  EXPECT_TRUE(calls_.empty());
  EXPECT_TRUE(BufferMarkersErased());
  EXPECT_EQ(p_->work.Chain.Count, 0);
  EXPECT_EQ(p_->command.record.StepCount, 0);
  EXPECT_EQ(p_->command.display.StatusPrompt, "");

  Define("EsSg_Move", {{kStepPoint, 95}});  // its operation loaded nothing: nothing to redraw
  MarkBuffersShown();
  CancelCommand(*p_);
  EXPECT_TRUE(calls_.empty());
  EXPECT_FALSE(BufferMarkersErased());
}

TEST_F(CommandTest, ClearingRestoresThePaletteWordsAnOperationReplaced) {
  const struct {
    int16_t code;
    const char* loader;  // its word domain
    int16_t group, item;
  } kCases[] = {
      {-90, "File", 4, 3}, {-91, "File", 4, 4}, {-93, "File", 6, 20}, {-94, "Pcs", 4, 20}, {-95, "Pcs", 5, 20},
  };
  for (const auto& c : kCases) {
    Define("Fil_Test", {{kStepValue, c.code}});
    words_.clear();
    ClearCommand(*p_);
    ASSERT_EQ(words_.size(), 1u) << c.code;
    EXPECT_EQ(words_[0].loader, c.loader) << c.code;
    EXPECT_EQ(words_[0].group, c.group) << c.code;
    EXPECT_EQ(words_[0].item, c.item) << c.code;
  }
}

TEST_F(CommandTest, ClearingAnAutoCurveStepJournalsItsEndOnlyWhenItsStartWasJournaled) {
  for (int16_t journaled : {int16_t{0}, int16_t{2}}) {
    fs::remove(platform::HostPath(store::LayerMacroFile(8)));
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
  // The ends the modes' owners register.
  static std::vector<std::string>* log;
  log = &calls_;
  RegisterBusyModeEnd(*p_, kBusyPieceConstruction, [](Program&) { log->push_back("SetPieceFormState"); });
  RegisterBusyModeEnd(*p_, kBusyDigitizing, [](Program&) { log->push_back("CloseDigitizerPort"); });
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
    platform::ui::Load(t.ui, "CreateCrvFrm");  // the curve creation's window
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

  // The inserted control point is moved next: a control point (the seam's
  // in seam mode), then where it goes. A command given up leaves no step.
  for (bool seamMode : {false, true}) {
    if (seamMode)
      p_->command.SeamModeQuery = [](const Program&) { return true; };
    else
      p_->command.SeamModeQuery = [](const Program&) { return false; };
    for (bool done : {false, true}) {
      SCOPED_TRACE(std::string(done ? "done" : "not done") + (seamMode ? ", seam mode" : ""));
      if (done)
        RegisterExecutor(*p_, ExecutorId::RunPcsModifyCommand, [](Program& p) { p.command.record.CommandDone = 1; });
      else
        RegisterExecutor(*p_, ExecutorId::RunPcsModifyCommand, [](Program& p) { p.command.record.CommandDone = 0; });
      Define("Mod_IsrCtrlsPt", {{kStepControlPoint}});
      p_->command.input.StepElement[0] = 3;
      AdvanceStep(*p_);
      EXPECT_EQ(r.CommandName, done ? "Mod_MovePt" : "");
      EXPECT_EQ(r.StepCount, done ? 2 : 0);
      EXPECT_EQ(r.RepeatStep, done ? 1 : 0);
      EXPECT_EQ(r.StepKinds[0], done ? kStepControlPoint : 0);
      EXPECT_EQ(r.StepKinds[1], done ? kStepPoint : 0);
      EXPECT_EQ(r.StepOps[0], done && seamMode ? -53 : 0);
      EXPECT_EQ(r.StepOps[1], done ? 141 : 0);
    }
  }
  // Given up before the point is inserted, right after one that was: no
  // move follows.
  Define("Mod_IsrCtrlsPt", {{kStepControlPoint}});
  ClearCommand(*p_);
  EXPECT_EQ(r.CommandName, "");
  EXPECT_EQ(r.StepCount, 0);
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
  p_->drawing.output.ViewProcessMode = 1;  // a replay that shows its drawing, so the erase can be seen
  CurrentObject() = 104;
  auto& r = p_->command.record;
  r.CommandName = "UsPcs=0 [2026/12/26]";
  BeginCommand(*p_);
  EXPECT_EQ(CurrentObject(), 0);
  r.CommandName = "No=0";
  p_->work.Aux.Count = 4;
  MarkBuffersShown();
  BeginCommand(*p_);
  EXPECT_TRUE(calls_.empty());
  EXPECT_TRUE(BufferMarkersErased());
  EXPECT_EQ(p_->work.Aux.Count, 0);
  EXPECT_EQ(Journal(), "");
}

// A replayed command may turn the re-issue off while it writes (a curve's
// generated points go unnumbered): the replay's next line is re-issued all
// the same, so a journal word after it is carried out.
TEST_F(CommandTest, TheLineAfterAReplayedCommandIsReissuedAsWell) {
  RegisterExecutor(*p_, ExecutorId::RunGeoPatCommand, [](Program& p) {
    p.command.ReplayState[1] = 0;
    p.command.record.CommandDone = 1;
  });
  auto& c = p_->command;
  c.MacroLayer = c.JournalLayer = 0;
  c.ReplayState = {1, 1};
  c.record.CommandName = "Pt_Test";
  BeginCommand(*p_);
  ExecuteCommand(*p_);
  CurrentObject() = 104;
  c.record.CommandName = "UsPcs=0 [2026/12/26]";
  BeginCommand(*p_);
  EXPECT_EQ(CurrentObject(), 0) << "the piece is released";
}

// Leaving a pattern's family recomputes the pattern's extent before it is
// released, so the nearest-element search and the redraw see its true box.
TEST_F(CommandTest, AReleasedPatternGetsItsExtent) {
  vorlix::ToolsImplementation tools;
  p_->tools = &tools;
  store::ResetElementStore(*p_, 0);
  Define("Pat_Line", {{kStepPoint}});
  store::BeginObject(*p_, store::KindPattern);
  const int16_t h = CurrentObject();
  for (auto [x, y] : {std::pair{-5.f, 2.f}, {15.f, 8.f}}) {
    float v = 1;
    store::AddObjectVertex(*p_, store::ElemOutlineVertex, x, y, v, 0);
  }
  p_->store.ElemX[h] = p_->store.ElemY[h] = 0;  // a stale extent
  Define("Pt_Absolute", {{kStepPoint}});
  EXPECT_EQ(CurrentObject(), 0);
  EXPECT_EQ(p_->store.ElemX[h], -5);
  EXPECT_EQ(p_->store.ElemY[h], 15);
  p_->tools = nullptr;
}

}  // namespace
}  // namespace tamsu::command
