// cad/command: ending a command — ClearCommand undoes what the entry
// operations of its steps left on the screen and in the work buffers, and
// resumes a held or follow-up command; CancelCommand also ends a busy mode and
// releases what the family holds.
#include <algorithm>

#include "cad/command/internal.h"
#include "cad/store/layers.h"
#include "cad/store/chains.h"
#include "cad/store/draw_elements.h"
#include "cad/store/redraw.h"
#include "cad/store/output_device.h"
#include "cad/command/journal.h"
#include "cad/command/view_internal.h"
#include "cad/words/form_words.h"
#include "cad/words/not_built.h"

namespace tamsu::command {

namespace {

bool BuffersInUse(Program& p) { return WorkBufferCount(p) > 0; }

void RedrawBuffersIfInUse(Program& p) {
  if (BuffersInUse(p)) RedrawBuffersNow(p);
}

// Draws the GuidePolyline and the CutGuidePolyline (a count of 0 leaves one
// out) in the background colour.
void EraseGuidePolylines(Program& p, int16_t a, int16_t b) {
  int16_t erase = 0, eraseToo = 0;
  store::DrawBufferChain(p, a, erase, b, eraseToo);
}

// Draws the guide polylines that hold points in the background colour and
// empties them; returns whether anything was drawn away.
bool EraseGuides(Program& p, bool cutGuideToo) {
  auto& guide = p.redraw.PolylineBufferA;
  auto& cutGuide = p.redraw.PolylineBufferB;
  const int16_t a = guide.Count;
  const int16_t b = cutGuideToo ? cutGuide.Count : int16_t{0};
  if (a == 0 && b == 0) return false;
  EraseGuidePolylines(p, a, b);
  guide.Count = 0;
  if (cutGuideToo) cutGuide.Count = 0;
  return true;
}

// The AuxPointBuffer's points 1..Count take back x and y of the
// CutGuidePolyline's points 3..Count + 2 (as far as it holds them).
void CopyCutGuideToAux(Program& p) {
  auto& aux = p.work.Aux;
  const auto& cut = p.redraw.PolylineBufferB;
  for (int k = 1; k <= aux.Count && k + 2 <= cut.Count; ++k) {
    aux.X[k] = cut.X[k + 2];
    aux.Y[k] = cut.Y[k + 2];
  }
}

void ReloadPieceMarkers(Program& p) {
  store::DrawTempPoints(p, 0);
  DrawObjectIn(p, CurrentObjectOf(p), int16_t{5});
  store::LoadCurveToTempPoints(p, CurrentObjectOf(p));
  store::DrawTempPoints(p, 1);
}

void EraseAuxMarkers(Program& p) {
  const int16_t aux = p.work.Aux.Count;
  DrawHighlights(p, 0, 0, aux);
  store::ClearWorkBuffers(p, 0, 0, aux);
}

bool In(int16_t code, std::initializer_list<int16_t> codes) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Undoes what the entry operation `code` left; codes without leftovers do nothing.
void UndoStepOperation(Program& p, int16_t code) {
  auto& c = p.command;
  auto& in = c.input;
  if (In(code, {77, 163, 164, 165})) {
    auto& x = p.crossings;
    if (x.Count == 2) {
      DrawPenLine(p, x.X[1], x.Y[1], x.X[2], x.Y[2], 0);
      x.Count = 0;
    }
    ReloadPieceMarkers(p);
  } else if (code == 79) {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (TempPointAt(p, in.StepElement[0], x1, y1) && TempPointAt(p, in.StepElement[1], x2, y2))
      DrawPenLine(p, x1, y1, x2, y2, 0);
  } else if (In(code, {94, 95, 96, 99, -1, -5, -6, -7, -20, -21, -22, -23, -24, -25, -28, -36, -41, -42, -49,
                       -51, -52, -56, 182})) {
    RedrawBuffersIfInUse(p);
  } else if (In(code, {122, 123, 124, 141, 142, 143, 144, 145, 151})) {
    if (BuffersInUse(p) && p.drawing.TempPoints.Count > 0 && CurrentObjectOf(p) != 0) RedrawBuffersNow(p);
  } else if (In(code, {171, 172, 174, 175, 176, 177, 178, 179, 180, 183, 195})) {
    // The OutlineBuffer only, by its count: it is emptied when it holds more
    // than one point.
    store::ClearWorkBuffers(p, 0, p.outline.Count, 0);
  } else if (In(code, {173, -84})) {
    EraseAuxMarkers(p);
  } else if (code == 181) {
    RedrawBuffersIfInUse(p);
    p.redraw.PolylineBufferA.Count = 0;
    DrawObjectIn(p, in.StepPickObject[0], int16_t{-1});
    DrawObjectIn(p, in.StepPickObject[2], int16_t{-1});
  } else if (code == 197) {
    RedrawBuffersNow(p);
    c.SideJournalLayer = 0;
  } else if (In(code, {-128, -127, -27, -26})) {
    RedrawBuffersIfInUse(p);
    EraseGuides(p, false);
    store::DrawTempPoints(p, 0);
    if (code == -27 || code == -127) {
      // The guide erased over the two pieces: both drawn again whole, whether
      // the connection took effect or not.
      DrawObjectIn(p, in.StepPickObject[0], int16_t{-1});
      DrawObjectIn(p, in.StepPickObject[3], int16_t{-1});
    }
    RunStepUndo(p, code);  // the compare-size view goes off
  } else if (code == -62) {
    RunStepUndo(p, code);  // the compare-size view goes off
  } else if (In(code, {-32, -31, -30, -29})) {
    RedrawBuffersIfInUse(p);
    EraseGuides(p, false);
  } else if (code == -83) {
    EraseGuides(p, false);
  } else if (In(code, {-87, -82})) {
    RedrawBuffersIfInUse(p);
    EraseGuides(p, true);
  } else if (In(code, {-86, -35, -34, -33})) {
    if (c.BusyMode == kBusyNone) {
      RedrawBuffersIfInUse(p);
      if (EraseGuides(p, true)) DrawObjectIn(p, CurrentObjectOf(p), int16_t{5});
    }
  } else if (code == -81) {
    RunStepUndo(p, code);  // the trace curve's preview goes
  } else if (code == -79) {
    CopyCutGuideToAux(p);
    RedrawBuffersNow(p);
    auto& guide = p.redraw.PolylineBufferA;
    auto& cutGuide = p.redraw.PolylineBufferB;
    EraseGuidePolylines(p, guide.Count, cutGuide.Count);
    guide.Count = cutGuide.Count = 0;
    DrawObjectIn(p, CurrentObjectOf(p), int16_t{5});
    store::DrawTempPoints(p, 1);
    WriteJournalWord(p, "No=0");
  } else if (In(code, {-71, -70})) {
    store::DrawMarkedRanges(p, 0);
  } else if (code == -55) {
    RunStepUndo(p, code);  // the compare-size view goes off
  } else if (code == -54 || code == -53) {
    if (code == -54) RunStepUndo(p, code);
    ReloadPieceMarkers(p);
    if (c.MacroLayer > 6 && c.AutoCurveJournaled == 2) {
      WriteJournalValueRecord(p, -71, 0);
      c.AutoCurveJournaled = 0;
    }
  } else if (In(code, {-12, -11, -10})) {
    if (WorkspaceSelectionCount(p) != 0) DrawSelection(p, 0);
  } else if (code == -90) {
    words::LoadFileFormWords(p, 4, 3);
  } else if (code == -91) {
    words::LoadFileFormWords(p, 4, 4);
  } else if (code == -93) {
    words::LoadFileFormWords(p, 6, 20);
  } else if (code == -94) {
    words::LoadPieceFormWords(p, 4, 20);
  } else if (code == -95) {
    words::LoadPieceFormWords(p, 5, 20);
  }
}

// The owner's end of a busy mode; message 135 when none is registered.
void EndBusyMode(Program& p, int16_t mode) {
  static constexpr std::string_view kNotDone[kBusyModeEnds] = {
      "", "shell::SetPieceFormState", "", "digitizer::CloseDigitizerPort"};
  if (mode < 1 || mode >= kBusyModeEnds) return;
  if (const BusyModeEnd end = p.command.busyModeEnds[mode]) {
    end(p);
  } else if (!kNotDone[mode].empty()) {
    words::RefuseNotBuilt(p, kNotDone[mode]);
  }
}

void ReleasePieceJournaled(Program& p) {
  ReleaseObject(p);
  WriteJournalWord(p, "UsPcs=0" + p.command.SessionDateStamp);
}

}  // namespace

void ClearCommand(Program& p) {
  auto& c = p.command;
  auto& r = c.record;
  if (c.BusyMode == kBusyReplay || c.ReplayState[0] != 0) return;
  if (c.HelpWindowVisible) c.CommandIconSet = 0;
  if (r.StepCount == -1) {  // the digitizing executor's state; nothing else is cleared
    r.StepCount = 0;
    return;
  }
  if (c.SnapCursorShown == 12) {
    c.DrawingCursorIndex = 0;
    SetDrawingCursor(p);
  }
  EraseRubberBand(p);
  c.display.StatusPrompt.clear();
  ShowPromptDisplay(p);
  // A waiting view operation borrowed the step count and the first two
  // prompts: the command gets them back first, so that all of its steps are
  // cleared and its cursor guide returns; nothing stays saved for later.
  RestoreSavedSteps(p);
  if (r.StepCount == 0 && c.ViewState == 0) return;
  c.ViewState = 0;
  if (r.StepCount <= 0 || r.StepCount > kMaxSteps) return;  // a step-less command keeps its name
  for (int i = 0; i < r.StepCount; ++i) {
    if (r.StepKinds[i] == kStepPieceSelection && CurrentObjectOf(p) != 0) {
      const int16_t obj = CurrentObjectOf(p);
      UpdateBounds(p, obj);
      store::DrawTempPoints(p, 0);
      DrawObjectIn(p, obj, int16_t{-1});
      ReleasePieceJournaled(p);
    }
    UndoStepOperation(p, r.StepOps[i]);
  }
  for (int i = 0; i < r.StepCount; ++i) {
    r.StepOps[i] = r.StepKinds[i] = 0;
    r.StepPickModes[i].clear();
    r.StepChecks[i].clear();
    r.StepPrompts[i].clear();
    c.input.StepOffsetX[i] = c.input.StepOffsetY[i] = 0;
  }
  r.StepCount = r.ExtraPromptCount = r.RepeatStep = 0;
  r.CurrentStep = 1;
  if (c.ReplayState[1] == 0) {
    if (r.CommandDone != 0 && r.CommandName == "Mod_IsrCtrlsPt") {
      // The inserted control point is moved next, as its own repeating command.
      r.CommandName = "Mod_MovePt";
      r.StepCount = 2;
      r.StepKinds[0] = kStepControlPoint;
      // As the MovePt button gives it: the seam's control points in seam mode.
      r.StepOps[0] = c.SeamModeQuery && c.SeamModeQuery(p) ? -53 : 0;
      r.StepKinds[1] = kStepPoint;
      r.StepOps[1] = 141;
      words::LoadPieceFormWords(p, 2, 3);
      r.RepeatStep = 1;
      StartCommand(p);
    } else if (r.PreselectKind > 100 && CurrentObjectOf(p) != 0) {
      HoldCommandSteps(p, 1);  // the selection step has selected its object
      StartCommand(p);
    }
  }
  r.PreselectKind = 0;
  if (r.StepCount == 0) r.CommandName.clear();
  // The pointer follows at once, not at the next move: the plain one, or the
  // step of the command resumed.
  ShowStepCursor(p);
}

void CancelCommand(Program& p) {
  auto& c = p.command;
  if (c.BusyMode == kBusyReplay) return;
  ClearCommand(p);
  switch (c.BusyMode) {
    case kBusyPieceConstruction:
      EraseAuxMarkers(p);
      store::DrawTempPoints(p, 0);
      EndBusyMode(p, kBusyPieceConstruction);
      c.SideJournalLayer = 0;
      c.BusyMode = kBusyNone;
      break;
    case kBusyCurveCreation:
    {
      const int16_t chain = p.work.Chain.Count, outline = p.outline.Count, aux = p.work.Aux.Count;
      DrawHighlights(p, chain, outline, aux);
      store::ClearWorkBuffers(p, chain, outline, aux);
    }
      UnloadForm(p, kCreateCurveForm);
      c.SideJournalLayer = 0;
      c.BusyMode = kBusyNone;
      EndBusyMode(p, kBusyCurveCreation);
      break;
    case kBusyDigitizing:
      EndBusyMode(p, kBusyDigitizing);
      c.BusyMode = kBusyNone;
      if (!FormShown(p, kArrDigiForm)) {
        p.digitizer.DigiMarkList.clear();  // the mark and grade lists of the piece being digitized
        p.digitizer.DigiGradePointList.clear();
        p.digitizer.BlockTempPoints.clear();
        p.store.CurrentObject = 0;  // dropped here, so no release of it is journaled below
        store::DrawTempPoints(p, 0);
        store::ClearDrawingArea(p);
        store::RedrawAll(p);
      }
      break;
    default:
      break;
  }
  if (FormShown(p, kArrDigiForm)) {
    UnloadForm(p, kArrDigiForm);
    store::RedrawAll(p);
  }
  const std::string& fam = c.record.CommandFamily;
  if (WorkspaceSelectionCount(p) != 0 && (fam == "Wks" || fam == "Hat")) {
    DrawSelection(p, 0);
    WriteJournalWord(p, "No=0");
    c.SideJournalLayer = 0;
  }
  const int16_t obj = CurrentObjectOf(p);
  if (obj == 0) return;
  if (fam == "Pat") {
    UpdateBounds(p, obj);
    DrawObjectIn(p, obj, int16_t{-1});
    ReleaseObject(p);
    WriteJournalWord(p, "UsPat=0");
  } else if (fam == "Pdg" || fam == "Pcs") {
    store::DrawTempPoints(p, 0);
    DrawObjectIn(p, obj, int16_t{-1});
    ReleasePieceJournaled(p);
  } else if (fam == "Tex") {
    UpdateBounds(p, obj);
    DrawTextIn(p, obj, int16_t{-1});
    ReleaseObject(p);
    WriteJournalWord(p, "UsPat=0");
  }
}

void UnselectCurrentPiece(Program& p) {
  auto& c = p.command;
  const int16_t obj = CurrentObjectOf(p);
  if (c.ReplayState[1] != 0 || obj == 0) return;
  store::DrawTempPoints(p, 0);
  DrawObjectIn(p, obj, int16_t{-1});
  ReleasePieceJournaled(p);
  // The template drawn over the piece is drawn again, on the screen only.
  if (p.drawing.output.PlotState <= 1 && p.shell.MoldWindowOpen) store::DrawTemplate(p, 1);
}

void RegisterBusyModeEnd(Program& p, int16_t mode, BusyModeEnd end) {
  if (mode >= 1 && mode < kBusyModeEnds) p.command.busyModeEnds[mode] = end;
}

void SelectLayer(Program& p, int16_t n, int16_t noRegenerate) {
  if (n == 0 || n == p.layers.CurrentLayer) return;
  CancelCommand(p);
  store::SwitchLayer(p, n, noRegenerate);
}

}  // namespace tamsu::command
