// cad/grading: regrading over sizes and layers (grading.h). A layer's
// geometry for a size is never stored as drawn: it is rebuilt by replaying
// the layer's journal with that size's values in force, and each size's
// result is kept in the size geometry cache so that showing it again needs
// no replay. The store always ends holding the BaseSize.
#include <chrono>
#include <string>

#include "cad/command/command.h"
#include "cad/command/help.h"
#include "cad/command/journal.h"
#include "cad/geomutil/view_scale.h"
#include "cad/grading/grading.h"
#include "cad/grading/grade_measure.h"
#include "cad/grading/replay.h"
#include "cad/grading/size_grid.h"
#include "cad/grading/size_table.h"
#include "cad/grading/working_values.h"
#include "cad/grading/value_entry.h"
#include "cad/program.h"
#include "cad/store/draw_elements.h"
#include "cad/store/element_store.h"
#include "cad/store/journal_file.h"
#include "cad/store/layers.h"
#include "cad/store/redraw.h"
#include "cad/store/size_cache.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "cad/words/popups.h"
#include "cad/words/words.h"
#include "common/vb_error.h"
#include "common/vb_number.h"
#include "platform/services.h"
#include "platform/ui_dialogs.h"
#include "platform/ui_model.h"

namespace tamsu::grading {

namespace {

namespace ui = platform::ui;

// The grade window's File words that show the grading in the status bar.
constexpr int16_t kStatusWordGroup = 5;
constexpr int16_t kWordGradingLayer = 1, kWordGradingAllLayers = 2, kWordGradingDone = 3;
constexpr int16_t kWordSizeGrading = 11, kWordSizeRegenerated = 12;  // with the CurrentSize's name
constexpr int16_t kHelpGradeLayer = 1507, kHelpGradeAllLayers = 1508;

void ShowStatus(Program& p, int16_t item) { words::LoadFileFormWords(p, kStatusWordGroup, item); }

// Lets the grade dialog's stop and step choices reach the replay.
void LetEventsRun(Program& p) {
  if (p.os) ui::DoEvents(p.os->windows);
}

// Rebuilds the CurrentLayer for the CurrentSize from its journal, with
// journaling suspended; Temp.Mac is written once the regrade ends.
void ReplayCurrentSize(Program& p) {
  auto& c = p.command;
  c.ReplayState = {c.JournalLayer, c.JournalLayer};
  c.JournalLayer = c.MacroLayer = 0;
  ReplayLayerMacro(p);
  c.ReplayState = {0, 0};
  c.JournalLayer = c.MacroLayer = p.layers.CurrentLayer;
}

// Deletes the current layer's elements without drawing them.
void EmptyLayer(Program& p) {
  auto& lt = p.layers;
  const int16_t l = lt.CurrentLayer;
  while (lt.LayerPointFirst[l] != 0) store::DeletePoint(p, lt.LayerPointFirst[l]);
  while (lt.LayerObjectFirst[l] != 0) store::DeleteObject(p, lt.LayerObjectFirst[l]);
  lt.LayerPointCounter[l] = lt.LayerObjectCounter[l] = lt.LayerCommandCount[l] = 0;
}

// Each size of the UsedSizeList replayed and kept in the size cache, drawn
// in pen colour size + 1. A size's old copy is not brought back to be
// erased: the grade's frame wiped the old pictures once (EraseOldGrade),
// and a copy brought back from the pool only to be deleted made every
// grade after the first a tenth slower.
void ReplayEverySize(Program& p) {
  auto& t = p.sizeTable;
  const ParsedJournalHold journal(p);
  for (int16_t i = 1; i <= t.UsedSizeCount; ++i) {
    t.CurrentSizePosition = i;
    t.CurrentSize = t.UsedSizeList[static_cast<size_t>(i - 1)];
    ShowStatus(p, kWordSizeGrading);
    LetEventsRun(p);
    const int16_t l = p.layers.CurrentLayer;
    if (p.sizeCache.VirtualData != 0 && store::SlotHolds(p, t.CurrentSize, l))
      store::FreeCacheSlot(p, store::CacheSlot(p, t.CurrentSize, l));
    // In bounds mode this brings back the old copy's list, whose elements
    // still stand in the store and are deleted here.
    store::SwapSizeGeometry(p, 0);
    EmptyLayer(p);
    LetEventsRun(p);
    ReplayCurrentSize(p);
    store::SwapSizeGeometry(p, 1);
    store::DrawLayerElements(p, static_cast<int16_t>(t.CurrentSize + 1));
  }
}

bool LayerInUse(const Program& p, int16_t l) {
  const auto& lt = p.layers;
  return lt.LayerInUse[l] == 1 || lt.LayerPointFirst[l] != 0 || lt.LayerObjectFirst[l] != 0;
}

void AppendRecord(Program& p, const store::JournalLine& line) {
  if (p.command.MacroLayer <= 6) return;
  try {
    store::AppendJournalLines(p, store::kLayerJournalFile, {line.text()});
  } catch (const vb::Error& e) {
    words::ShowMessage(p, 1000, e.description);
  }
}

// The store goes back to the BaseSize and the journal gets the state
// records that bring a later replay of it to the state the program is in.
// The measures the replay wrote into the size table are shown: the size
// window, open or kept hidden for its next opening, is not redrawn while
// a replay runs.
void ReturnToBaseSize(Program& p, store::TempMacHold& hold) {
  auto& t = p.sizeTable;
  auto& c = p.command;
  auto& g = p.grading;
  t.CurrentSize = t.BaseSize;
  t.CurrentSizePosition = t.BaseSize >= 1 && t.BaseSize <= kMaxSizes ? t.UsedSizePosition[t.BaseSize - 1] : int16_t{0};
  store::SwapSizeGeometry(p, 0);
  hold.End();
  c.BusyMode = command::kBusyNone;
  if (c.AutoCurveJournaled == 2) {
    command::WriteJournalValueRecord(p, -71, 0);
    c.AutoCurveJournaled = 0;
  }
  if (g.ReplaySelectionCount != 0) {
    p.workspace.Selection.SelCount = g.ReplaySelectionCount;
    command::CancelCommand(p);
  }
  if (g.ReplayCurrentObject != 0) {
    p.store.CurrentObject = g.ReplayCurrentObject;
    command::CancelCommand(p);
  }
  c.BusyMode = command::kBusyReplay;
  if (p.files.GraphFileVersion == 4) command::WriteJournalValueRecord(p, -1002, 6);
  auto& m = p.files.merge;
  if (m.MergeState != 0) {
    m.MergeState = m.MergePointOffset = m.MergeObjectOffset = 0;
    if (LayerInUse(p, p.layers.CurrentLayer)) AppendRecord(p, store::JournalLine().Int(-1001).Int(0).Int(0));
  }
  DrawSizeGrid(p);
}

// The elapsed seconds of a user's grading run, from a clock that no change
// of the time of day moves.
using Clock = std::chrono::steady_clock;

bool TimeSwitchTicked(Program& p) {
  if (!p.os) return false;
  ui::Form* f = ui::FindForm(p.os->windows, "GradeFrm");
  ui::Control* box = f ? f->Find("TimeChk") : nullptr;
  return box && box->value != 0;
}

void ShowElapsedTime(Program& p, Clock::time_point start) {
  const float seconds = std::chrono::duration<float>(Clock::now() - start).count();
  words::ShowPopupWindow(p, -999);
  p.os->dialogs.MessageBox("Time:" + vb::CStr(seconds), ui::kOkOnly, "");
  words::ShowPopupWindow(p, 0);
}

// True while some size of a journaled layer is kept from an earlier grade,
// whose pictures may still stand in the drawing area.
bool OldGradeKept(Program& p) {
  for (int16_t l = store::kFirstJournaledLayer; l <= store::kLastJournaledLayer; ++l)
    for (int16_t s = 1; s <= p.sizeTable.SizeCount; ++s)
      if (s != p.sizeTable.BaseSize && store::SlotHolds(p, s, l)) return true;
  return false;
}

// Wipes an earlier grade's pictures once, before the sizes are drawn
// again: the drawing area shows every layer in its current size, and the
// grade then draws its own sizes over it.
void EraseOldGrade(Program& p) {
  if (!OldGradeKept(p)) return;
  auto& sw = p.shell.layout.switches;
  const int16_t grading = sw.ShowGrading;
  const int16_t shown = p.shell.ShownGradedSize;
  sw.ShowGrading = 0;
  p.shell.ShownGradedSize = 0;
  store::ClearDrawingArea(p);
  store::RedrawAll(p);
  sw.ShowGrading = grading;
  p.shell.ShownGradedSize = shown;
}

// The frame of the two user actions; `grade` runs with BusyMode 4. A grade
// starts the grade measurements again: one taken before it measured the
// geometry it replaces.
template <typename Grade>
void RunGrading(Program& p, int16_t help, int16_t startWord, Grade grade) {
  auto& c = p.command;
  if (c.HelpWindowVisible) {
    command::ShowMenuCodeHelp(p, help);
    return;
  }
  if (c.BusyMode != command::kBusyNone) return;
  const bool timed = TimeSwitchTicked(p);
  const Clock::time_point start = Clock::now();
  ShowStatus(p, startWord);
  LetEventsRun(p);
  p.grading.GradeMeasureCount = 0;
  EraseOldGrade(p);
  grade();
  ShowStatus(p, kWordGradingDone);
  LetEventsRun(p);
  if (timed && TimeSwitchTicked(p)) ShowElapsedTime(p, start);
}

void GradeLayer(Program& p) {
  p.command.BusyMode = command::kBusyReplay;
  RegradeAllSizes(p);
  p.command.BusyMode = command::kBusyNone;
}

}  // namespace

void RegradeAllSizes(Program& p) {
  auto& t = p.sizeTable;
  if (p.command.MacroLayer < 7 || t.SizeCount == 0) return;
  // Temp.Mac is written once, with the state the regrade leaves; a fault
  // that ends the regrade early ends the hold too.
  store::TempMacHold hold(p);
  // Until the journal's own current object is let go at the base size.
  UserWorkHold user(p);
  // Every element drawn takes the last-point box off and puts it back: over
  // all sizes that was most of the drawing.
  geomutil::LastPointMarkerHold box(p);
  BuildUsedSizeList(p);
  p.shell.ShownGradedSize = 0;
  store::SwapSizeGeometry(p, 1);
  ReplayEverySize(p);
  ReturnToBaseSize(p, hold);
  ShowStatus(p, kWordGradingDone);
}

void RegenerateSize(Program& p, int16_t size) {
  auto& t = p.sizeTable;
  if (p.command.MacroLayer < 7 || t.SizeCount == 0 || size < 1 || size > t.SizeCount) return;
  store::TempMacHold hold(p);
  UserWorkHold user(p);
  geomutil::LastPointMarkerHold box(p);
  p.shell.ShownGradedSize = 0;
  LetEventsRun(p);
  store::SwapSizeGeometry(p, 1);
  t.CurrentSize = size;
  t.CurrentSizePosition = t.UsedSizePosition[static_cast<size_t>(size - 1)];
  ShowStatus(p, kWordSizeGrading);
  store::SwapSizeGeometry(p, 0);
  const int16_t trace = p.traces.GradeTraceMode;
  p.traces.GradeTraceMode = 0;
  store::DrawLayerElements(p, 0);
  p.traces.GradeTraceMode = trace;
  LetEventsRun(p);
  ReplayCurrentSize(p);
  store::SwapSizeGeometry(p, 1);
  store::DrawLayerElements(p, -1);
  ShowStatus(p, kWordSizeRegenerated);
  ReturnToBaseSize(p, hold);
}

void GradeCurrentLayer(Program& p) {
  RunGrading(p, kHelpGradeLayer, kWordGradingLayer, [&p] { GradeLayer(p); });
}

void GradeAllLayers(Program& p) {
  RunGrading(p, kHelpGradeAllLayers, kWordGradingAllLayers, [&p] {
    const int16_t remembered = p.layers.CurrentLayer;
    SaveRestoreUndoCounters(p, 0);
    for (int16_t l = store::kFirstJournaledLayer; l <= store::kLastJournaledLayer; ++l) {
      if (!LayerInUse(p, l)) continue;
      command::SelectLayer(p, l, 1);
      GradeLayer(p);
    }
    if (remembered != p.layers.CurrentLayer) command::SelectLayer(p, remembered, 0);
    SaveRestoreUndoCounters(p, 1);
  });
}

void RegisterEngineCalls(Program& p) {
  store::RegisterSizeRegenerator(p, RegenerateSize, ResetExecutorWorkingValues);
  p.command.showValueEntry = ShowValueEntryForm;
  command::RegisterExecutor(p, command::ExecutorId::RunGrdCommand, RunGrdCommand);
}

}  // namespace tamsu::grading
