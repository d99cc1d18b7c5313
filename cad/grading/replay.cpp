// cad/grading: the replay driver (contract in replay.h): the reading of the
// journal, the dispatch by record code, the command records, the running of
// each completed command and the end of a replay.
#include "cad/grading/replay.h"
#include "cad/geomutil/text_store.h"

#include <array>
#include <cmath>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cad/command/command.h"
#include "cad/digitizer/digitizer.h"
#include "cad/geomutil/view_scale.h"
#include "cad/store/chains.h"
#include "cad/store/redraw.h"
#include "cad/grading/working_values.h"
#include "cad/program.h"
#include "cad/store/draw_objects.h"
#include "cad/store/formula_lists.h"
#include "cad/store/layers.h"
#include "cad/store/output_device.h"
#include "cad/store/traces.h"
#include "cad/words/command_names.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"
#include "common/vb_text_file.h"
#include "platform/services.h"
#include "platform/ui_dialogs.h"
#include "platform/ui_model.h"

namespace tamsu::grading {

namespace {

constexpr int16_t kMsgReplayFailure = 80;
constexpr int16_t kMsgCommandWithoutEffect = 86;

// The record code of a line: its first field when that is a whole number in
// the 16-bit range; nullopt for any other line, which is dropped whole.
std::optional<int16_t> RecordCode(vb::TextReader& fields) {
  double v = 0;
  try {
    v = fields.InputDouble();
  } catch (const vb::Error&) {
    return std::nullopt;
  }
  if (v != std::floor(v) || v < -32768 || v > 32767) return std::nullopt;
  return static_cast<int16_t>(v);
}

// The file, size, grade and print commands act on files, dialogs and the
// size table rather than on the layer's geometry; a command whose family has
// no executor cannot be re-issued.
bool Reissued(const Program& p) {
  const std::string& prefix = p.command.record.CommandPrefix;
  for (std::string_view skipped : {"Fil", "Siz", "Grd", "Lpt"})
    if (prefix == skipped) return false;
  return command::CommandHasExecutor(p);
}

// The grade window's stepping options; false without the window.
bool GradeOption(Program& p, std::string_view name) {
  if (!p.os) return false;
  platform::ui::Form* f = platform::ui::FindForm(p.os->windows, "GradeFrm");
  platform::ui::Control* c = f ? f->Find(name) : nullptr;
  return c && c->value != 0;
}

bool ShowsProgress(const Program& p) { return p.drawing.output.ViewProcessMode != 0 && p.shell.UndoWindowOpen != 0; }

platform::ui::Control* WindowList(Program& p, std::string_view form, std::string_view list) {
  platform::ui::Form* f = p.os ? platform::ui::FindForm(p.os->windows, form) : nullptr;
  return f ? f->Find(list) : nullptr;
}

// Shows the list's entry at `at` as its text when it is `want`: the replay
// has come to that entry's command.
void ShowListEntry(platform::ui::Control* list, int16_t at, const std::string& want) {
  if (!list || at < 0 || static_cast<size_t>(at) >= list->items.size()) return;
  if (list->items[static_cast<size_t>(at)] == want) list->text = want;
}

// Between two commands of a replay that shows its progress: the drawing
// shows what the last one made, the formula and undo windows move to it,
// and with "Step by Step" the replay waits for one more press of the step
// button; "Stop" ends it. False to end.
bool StepBeforeCommand(Program& p, ReplayRun& run) {
  if (p.drawing.output.ViewProcessMode == 0 || run.SequenceNumber == 0 || !p.os) return true;
  platform::ui::Refresh(p.os->windows);
  auto& r = p.command.record;
  if (p.shell.FormulaWindowOpen == 1 && run.FormulaStepCount > 0) {
    run.FormulaCursor = static_cast<int16_t>(run.FormulaCursor + run.FormulaStepCount);
    ShowListEntry(WindowList(p, "FormulaFrm", "Formula"), run.FormulaCursor, run.FormulaText);
  }
  run.FormulaStepCount = 0;
  if (p.shell.UndoWindowOpen != 1) return true;
  if (platform::ui::Control* list = WindowList(p, "UndoFrm", "CmmdName");
      list && run.UndoCursor >= 0 && static_cast<size_t>(run.UndoCursor) < list->items.size()) {
    words::TranslateCommandName(p);
    ShowListEntry(list, run.UndoCursor, vb::NumberText(run.SequenceNumber) + ":" + r.CommandName);
  }
  ++run.UndoCursor;
  auto& g = p.grading;
  const std::string name = r.CommandName;
  const int16_t steps = r.StepCount, repeat = r.RepeatStep;
  for (;;) {
    platform::ui::DoEvents(p.os->windows);
    r.CommandName = name;
    r.StepCount = steps;
    r.RepeatStep = repeat;
    if (!GradeOption(p, "ProcessStep")) break;
    if (g.StepCounter[0] != g.GradeSaveSlots[3]) {
      g.GradeSaveSlots[3] = g.StepCounter[0];
      break;
    }
  }
  return !GradeOption(p, "ProcessStop");
}

// A formula-valued step read: the formula window's list moves past it once
// its command has run.
void CountFormulaStep(Program& p, ReplayRun& run, int16_t code) {
  if (code != 2 && code != 3 && code != 4 && code != 12 && code != 101) return;
  if (p.drawing.output.ViewProcessMode == 0 || p.shell.FormulaWindowOpen == 0) return;
  const int16_t step = p.command.record.CurrentStep;
  if (step < 1 || step > command::kMaxSteps) return;
  ++run.FormulaStepCount;
  run.FormulaText =
      vb::NumberText(run.SequenceNumber) + ":" + p.command.input.StepText[static_cast<size_t>(step - 1)];
}

// The command's number in the status bar while the undo window is open.
void ShowCommandNumber(Program& p, int16_t number) {
  if (p.shell.UndoWindowOpen != 1 || number == 0) return;
  p.shell.InfoPanels[0] = "Cmmd No: " + std::to_string(number);
  platform::ui::Control* bar = WindowList(p, geomutil::kMainWindow, "InfoMess");
  if (bar && !bar->panels.empty()) bar->Panel(1).text = p.shell.InfoPanels[0];
}

// A stepping replay gives the step button back the focus it lost.
void RefocusStepButton(Program& p) {
  if (!ShowsProgress(p) || !p.os || p.grading.StepCounter[1] != 1 || !GradeOption(p, "ProcessStep")) return;
  platform::ui::Form* f = platform::ui::FindForm(p.os->windows, "GradeFrm");
  if (platform::ui::Control* c = f ? f->Find("ProcessStep") : nullptr) platform::ui::SetFocus(p.os->windows, *c);
}

// The picks and values the last command was given. A journaled command
// names its own; one whose journal lacks a step's record (edited, damaged,
// or of another build) must find nothing there rather than the last
// command's: its picks name ids a later command or a new drawing may have
// given to other elements, and its values may lie far outside this
// command's range. The records before a command line (recorded counts and
// the like) fill other inputs, which stay.
void ForgetInputs(command::StepInputBuffer& in) {
  for (auto* a : {&in.StepPickLayer, &in.StepPickObject, &in.StepPickElement, &in.StepPickObject2,
                  &in.StepPickElement2, &in.StepPickObject3, &in.StepPickElement3, &in.StepElement})
    a->fill(0);
  in.StepValue.fill(0);
}

// The command record: name, step count, repeat step, sequence number.
bool CommandRecord(Program& p, ReplayRun& run, vb::TextReader& fields) {
  auto& r = p.command.record;
  if (!StepBeforeCommand(p, run)) return false;
  r.CurrentStep = 0;
  r.RecordFromStep = 0;
  std::string name = fields.InputString();
  const int16_t steps = fields.InputInteger();
  int16_t repeat = fields.InputInteger();
  const int16_t number = fields.InputInteger();
  if (steps < 0 || steps > command::kMaxSteps || repeat < 0 || repeat > steps)
    vb::Raise(vb::kErrSubscript, "Subscript out of range: step count of \"" + name + "\"");
  if (steps == 0) repeat = 0;
  if (name.starts_with("UsPcs=0")) name = "UsPcs=0";
  r.CommandName = std::move(name);
  r.StepCount = steps;
  r.RepeatStep = repeat;
  run.SequenceNumber = number;
  run.OffsetStep = 0;
  ShowCommandNumber(p, number);
  // A journal word ("UsPat=0" and the like) is no command: it may stand
  // between the steps of one and leaves them be.
  if (r.CommandName.find('_') != std::string::npos) ForgetInputs(p.command.input);
  command::BeginCommand(p);
  // BeginCommand counts from step 1; the replay counts the step records read.
  r.CurrentStep = 0;
  run.Skipping = number != 0 && !Reissued(p);
  if (run.Skipping) ++run.SkippedLines;
  if (number != 0) p.layers.LayerCommandCount[p.layers.CurrentLayer] = number;
  return true;
}

// The end of a command's step records: runs it once every step is read.
bool EndOfCommand(Program& p, ReplayRun& run) {
  auto& r = p.command.record;
  if (r.StepCount != r.CurrentStep || run.SequenceNumber == 0) return true;
  if (!run.Skipping && p.messages.MessageAnswer != -1) {
    command::ExecuteCommand(p);
    // A store that filled (message 16 shown) ends the replay: what was
    // built stays, nothing more is tried.
    if (p.store.StoreFullWarned != 0) return false;
    if (r.CommandDone == 0) {
      words::ShowMessage(p, kMsgCommandWithoutEffect);
      if (p.messages.MessageAnswer != platform::ui::kAnswerYes) return false;
    }
    RefocusStepButton(p);
  }
  // A DeBug comparison that found a difference the user would not go on with.
  if (p.traces.GradeTraceMode == 3 && p.traces.TraceMismatchCommand == -1) return false;
  p.messages.MessageAnswer = 0;
  if (r.RepeatStep != 0) {
    r.RecordFromStep = r.RepeatStep;
    r.CurrentStep = static_cast<int16_t>(r.RepeatStep - 1);
  } else {
    r.CurrentStep = 0;
    r.StepCount = 0;
    r.ExtraPromptCount = 0;
  }
  return true;
}

// Steps 4 of the start and of the end: the extra tables' current sizes
// follow the CurrentSize (the main table's sizes are their combinations,
// table 2 varying fastest) and go back to their base sizes.
void DeriveExtraSizes(Program& p) {
  auto& t = p.grading.ExtraSizeTables;
  const int16_t a = t[0].ExtraSizeCount, b = t[1].ExtraSizeCount, s = p.sizeTable.CurrentSize;
  if (s < 1) return;
  if (a > 0 && b > 0) {
    t[0].ExtraCurrentSize = static_cast<int16_t>((s - 1) / b + 1);
    t[1].ExtraCurrentSize = static_cast<int16_t>((s - 1) % b + 1);
  } else if (a > 0) {
    t[0].ExtraCurrentSize = s;
  } else if (b > 0) {
    t[1].ExtraCurrentSize = s;
  }
}

void TakeUserWork(Program& p, UserWork& u) {
  u.taken = true;
  // A hatch or workspace selection in progress has its commands in the side
  // journal, which a replayed construction would empty. A construction in
  // hand is dropped by the replay (its points are not the journal's).
  u.SideJournalLayer = p.pieces.ConstructionSideJournaled == 0 ? p.command.SideJournalLayer : int16_t{0};
  u.colours = p.shell.layout;
  const std::string& side = p.journals.SideJournalPath;
  if (u.SideJournalLayer == 0 || side.empty()) return;
  try {
    vb::TextReader in(side);
    std::vector<std::string> lines;
    while (!in.Eof()) lines.push_back(in.LineInput());
    u.sideLines = std::move(lines);
  } catch (const vb::Error& e) {
    if (e.number != vb::kErrFileNotFound) words::ShowMessage(p, words::kMsgPreparedError, e.description);
  }
}

void GiveBackUserWork(Program& p, UserWork& u) {
  if (!u.taken) return;
  u.taken = false;
  shell::ScreenLayout& layout = p.shell.layout;
  layout.BackgroundColour = u.colours.BackgroundColour;
  layout.GeometryColour = u.colours.GeometryColour;
  layout.PatternColour = u.colours.PatternColour;
  layout.HatchColour = u.colours.HatchColour;
  layout.DimensionColour = u.colours.DimensionColour;
  layout.TextColour = u.colours.TextColour;
  layout.LineType = u.colours.LineType;
  if (u.SideJournalLayer == 0) return;
  p.command.SideJournalLayer = u.SideJournalLayer;
  if (!u.sideLines) return;
  try {
    vb::TextWriter out(p.journals.SideJournalPath, vb::TextWriter::Mode::Replace);
    for (const std::string& line : *u.sideLines) out.Print(line);
    out.Close();
  } catch (const vb::Error& e) {
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
  }
}

// The markers of the three work buffers erased and the buffers emptied. A
// selection the user is gathering is kept: it outlives a regeneration.
void EmptyWorkBuffers(Program& p) {
  int16_t chain = 0, outline = 0, aux = 0;
  store::DrawHighlightMarkers(p, p.work.Chain.Count, chain, p.outline.Count, outline, p.work.Aux.Count, aux);
  store::ClearWorkBuffers(p, 1, 2, 1);
}

// The second polyline buffer let go: emptied, and its colour forgotten so
// that no later redraw shows it again.
void LetGoSecondPolyline(Program& p) {
  p.redraw.PolylineBufferB.Count = 0;
  p.redraw.BufferColourMemory[store::kMemPolylineB] = 0;
}

void StartReplay(Program& p) {
  // The base size's replay files every digitized piece in ArrDigi again.
  if (p.sizeTable.CurrentSize == p.sizeTable.BaseSize)
    for (auto& frame : p.digitizer.ArrDigiSlots.SlotPiece) frame.fill(0);
  DeriveExtraSizes(p);
  // The user's last-point box goes, and the journal's commands start from
  // empty work buffers.
  geomutil::ToggleLastPointMarker(p, 0, 0, -1);
  EmptyWorkBuffers(p);
  LetGoSecondPolyline(p);
  ResetExecutorWorkingValues(p);
  // The journal's pieces are built from an empty TempPointList: a piece the
  // user is building or has selected is dropped from it (its markers
  // erased), else the first replayed control points would join its points.
  store::DrawTempPoints(p, 0);
  p.store.CurrentObject = 0;
  p.store.InsertAnchors[1] = 0;
  p.grading.ReplaySelectionCount = 0;
  p.grading.ReplayCurrentObject = 0;
  p.grading.GradeSaveSlots[3] = 0;
  p.grading.StepCounter[0] = 0;
  p.grading.ReplayUnknownVerbs = 0;
  p.messages.MessageAnswer = 0;
  p.store.StoreFullWarned = 0;
  p.files.merge.MergeState = 0;
  p.files.merge.MergePointOffset = 0;
  p.files.merge.MergeObjectOffset = 0;
}

bool Replay(Program& p, ReplayRun& run);

// Formulas edited in the formula window while the layer was regenerated go
// into its journal, and the window lists them anew.
void WriteBackFormulas(Program& p) {
  p.formulas.FormulaChanged = 0;
  try {
    store::SaveFormulaList(p);
    platform::ui::Control* list = WindowList(p, "FormulaFrm", "Formula");
    if (list) p.shell.FormulaWindowOpen = 1;
    store::LoadFormulaList(p);
    if (list) {
      list->items = p.formulas.FormulaEntries;
      list->listIndex = -1;
      list->text.clear();
    }
  } catch (const vb::Error& e) {
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
  }
}

void EndReplay(Program& p, const ReplayRun& run) {
  p.command.record.CurrentStep = 1;
  const int16_t l = p.layers.CurrentLayer;
  if (p.layers.LayerCommandCount[l] > 0) p.layers.LayerInUse[l] = 1;
  p.grading.ReplaySelectionCount = p.workspace.Selection.SelCount;
  p.grading.ReplayCurrentObject = p.store.CurrentObject;
  for (auto& t : p.grading.ExtraSizeTables) t.ExtraCurrentSize = t.ExtraBaseSize;
  EmptyWorkBuffers(p);
  // A guide the journal's last command left in the second polyline stays on
  // the screen in the colour it was drawn in; the buffer itself goes, or the
  // user's next command would start from the journal's points.
  int16_t noFirst = 0, guide = -1;
  store::DrawBufferChain(p, 0, noFirst, p.redraw.PolylineBufferB.Count, guide);
  LetGoSecondPolyline(p);
  // The object the journal left current is let go with its control points,
  // or the user's next control point would join them.
  if (const int16_t h = p.store.CurrentObject; h != 0) store::DrawObject(p, h, -1);
  store::DrawTempPoints(p, 0);
  p.store.CurrentObject = 0;
  p.store.InsertAnchors[1] = 0;
  digitizer::RedrawArrDigiSlotsAfterReplay(p);
  if (p.formulas.FormulaChanged == 1) WriteBackFormulas(p);
  const int32_t skipped = run.SkippedLines + p.grading.ReplayUnknownVerbs;
  p.grading.ReplayUnknownVerbs = 0;
  if (skipped > 0) words::ShowMessage(p, words::kMsgReplaySkipped, std::to_string(skipped));
}

}  // namespace

UserWorkHold::UserWorkHold(Program& p) : p_(p), work_(std::make_unique<UserWork>()) {
  TakeUserWork(p, *work_);
}
UserWorkHold::~UserWorkHold() { GiveBackUserWork(p_, *work_); }

ParsedJournalHold::ParsedJournalHold(Program& p) : p_(p) {
  if (!p.grading.Formulas) {
    try {
      formulas_ = std::make_unique<common::ExpressionCache>();
      p.grading.Formulas = formulas_.get();
    } catch (const std::bad_alloc&) {
      // Each formula is parsed as it comes.
    }
  }
  try {
    text_ = std::make_unique<vb::ParsedText>(store::LayerMacroFile(p.layers.CurrentLayer));
  } catch (const vb::Error&) {
    return;
  } catch (const std::bad_alloc&) {
    return;  // no room for its table: every replay reads the text
  }
  p.grading.ParsedJournal = text_.get();
  p.grading.ParsedJournalLayer = p.layers.CurrentLayer;
}
ParsedJournalHold::~ParsedJournalHold() {
  if (formulas_) p_.grading.Formulas = nullptr;
  p_.grading.ParsedJournal = nullptr;
  p_.grading.ParsedJournalLayer = 0;
}

void RegisterReplayRecord(Program& p, int16_t code, ReplayRecord handler) {
  if (code < kReplayLowestCode || code > kReplayHighestCode) return;
  p.grading.replayRecords.entries[static_cast<size_t>(code - kReplayLowestCode)] = handler;
}

bool ReplayLayerMacro(Program& p) {
  auto& c = p.command;
  // Whatever the caller left, a re-issued command journals nothing. The
  // pieces it rebuilds turn the numbering on from the MacroLayer, 0 here,
  // so the numbering is given back too: else the user's next control
  // points after a regrade or an undo would go unnumbered.
  const int16_t macroLayer = c.MacroLayer, journalLayer = c.JournalLayer;
  const int16_t numberingLayer = p.store.NumberingLayer;
  const std::array<int16_t, 2> replayState = c.ReplayState;
  c.MacroLayer = c.JournalLayer = 0;
  c.ReplayState = {1, 1};
  // Help mode explains the user's clicks; the replayed commands are the
  // journal's and run, or every one of them would do nothing.
  struct HelpModeSuspended {
    bool& on;
    const bool was;
    explicit HelpModeSuspended(bool& flag) : on(flag), was(flag) { on = false; }
    ~HelpModeSuspended() { on = was; }
  } help{c.HelpWindowVisible};
  // The texts of the layer's regeneration in this size take the records
  // they took the last time.
  struct TextReuse {
    Program& p;
    TextReuse(Program& q) : p(q) { geomutil::BeginTextReuse(p, p.layers.CurrentLayer, p.sizeTable.CurrentSize); }
    ~TextReuse() { geomutil::EndTextReuse(p); }
  } textReuse{p};
  ReplayRun run;
  UserWorkHold user(p);
  // While the "ReCompose" box is ticked every replay reads its recording back.
  struct ReadBack {
    Program& p;
    explicit ReadBack(Program& q) : p(q) {
      try {
        store::BeginRecomposeReadBack(p);
      } catch (const vb::Error&) {
        // No recording to read: the pieces are built as read.
      }
    }
    ~ReadBack() { store::EndRecomposeReadBack(p); }
  } readBack{p};
  // The replayed commands delete and add list after list: Temp.Mac is
  // written once, for what the replay leaves.
  store::TempMacHold tempMac(p);
  StartReplay(p);
  bool whole = Replay(p, run);
  // A store that refused an element leaves the layer in part, whatever the
  // commands answered.
  if (p.store.StoreFullWarned != 0) whole = false;
  EndReplay(p, run);
  c.MacroLayer = macroLayer;
  c.JournalLayer = journalLayer;
  c.ReplayState = replayState;
  p.store.NumberingLayer = numberingLayer;
  try {
    tempMac.End();
  } catch (const vb::Error& e) {
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
  }
  return whole;
}

namespace {

bool Replay(Program& p, ReplayRun& run) {
  std::optional<vb::TextReader> journal;
  try {
    const vb::ParsedText* parsed = p.grading.ParsedJournal;
    if (parsed && p.grading.ParsedJournalLayer == p.layers.CurrentLayer) journal.emplace(vb::TextReader::Over(*parsed));
    else journal.emplace(store::LayerMacroFile(p.layers.CurrentLayer));
  } catch (const vb::Error& e) {
    // A journaled layer that has no command yet has no journal either.
    if (e.number == vb::kErrFileNotFound) return true;
    words::ShowMessage(p, kMsgReplayFailure);
    return false;
  }
  // Lent to the commands that read their blocks on; given back on every way out.
  struct Lend {
    vb::TextReader*& slot;
    ~Lend() { slot = nullptr; }
  } lend{p.grading.ReplayJournal = &*journal};
  try {
    while (!journal->Eof()) {
      if (p.grading.DemoRunning == 1) {
        if (p.os) platform::ui::DoEvents(p.os->windows);
        if (p.grading.DemoStopRequested == 1) break;
      }
      vb::TextReader fields = journal->LineReader();
      const std::optional<int16_t> code = RecordCode(fields);
      // A line whose code is damaged, or one no reader of this program
      // knows, is passed over and counted with the skipped lines.
      if (!code) {
        ++run.SkippedLines;
        continue;
      }
      // A step line of a skipped command, or a positive code no handler
      // reads, is dropped with no end-of-command test.
      if (*code > 0 && run.Skipping) {
        ++run.SkippedLines;
        continue;
      }
      ReplayRecord handler = nullptr;
      if (*code == 0) {
        handler = CommandRecord;
      } else if (*code >= kReplayLowestCode && *code <= kReplayHighestCode) {
        handler = p.grading.replayRecords.entries[static_cast<size_t>(*code - kReplayLowestCode)];
      }
      if (!handler) {
        ++run.SkippedLines;
        continue;
      }
      if (!handler(p, run, fields)) return false;
      if (*code < 0) continue;
      CountFormulaStep(p, run, *code);
      if (!EndOfCommand(p, run)) return false;
    }
  } catch (const std::exception&) {
    // Every run-time failure of a record or a re-issued command; one that
    // follows a full store has the store's refusal for its cause, told
    // already.
    if (p.store.StoreFullWarned == 0) words::ShowMessage(p, kMsgReplayFailure);
    return false;
  }
  return true;
}

}  // namespace

}  // namespace tamsu::grading
