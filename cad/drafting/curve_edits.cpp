// cad/drafting: the curve family "Crv" and CrvFrm (contract in curve_edits.h).
#include "cad/drafting/curve_edits.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/command/help.h"
#include "cad/drafting/curve_window.h"
#include "cad/drafting/executor_frame.h"
#include "cad/geomutil/check_rules.h"
#include "cad/grading/replay.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/curves.h"
#include "cad/store/draw_elements.h"
#include "cad/store/element_store.h"
#include "cad/store/journal_file.h"
#include "cad/store/layers.h"
#include "cad/store/redraw.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"
#include "common/vb_number.h"
#include "common/vb_text_file.h"
#include "common/vb_value.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::drafting {

namespace {

namespace ui = platform::ui;
constexpr std::string_view kForm = "CrvFrm";
constexpr int16_t P = command::kStepPoint, V = command::kStepValue, S = command::kStepString,
                  E = command::kStepElementPair, K = 8;

constexpr PaletteButton Crv(std::string_view control, std::string_view caption, std::string_view command,
                            std::array<PaletteStep, command::kMaxSteps> steps, int16_t repeat, int16_t item) {
  return {control, caption, command, steps, repeat, words::LoadPatternFormWords, 3, item};
}
constexpr PaletteButton kButtons[] = {
    Crv("SelPat", "Select Pattern", "Pat_SelPat", {{{E, "04 Sm Sgm Ac Arc Cir"}}}, 0, 1),
    Crv("SectionNo", "", "Crv_SectionNo", {{{V, "", "> 0"}}}, 0, 2),
    Crv("ThroughVtx", "Through Vtx.", "Crv_ThroughVtx", {{{E, "04 Sgm", "Sgm"}, {S, "", "", -5}}}, 0, 3),
    Crv("MovePt", "Move Ctrl Pt", "Crv_MovePt", {{{E, "00 Sgm", "Crv"}, {K, "", "", -6}, {P, "", "", 122}}}, 2, 5),
    Crv("MovePts", "Move Ctrl Pts", "Crv_MovePts", {{{E, "00 Sgm", "Crv"}, {K, "", "", -7}, {P, "", "", 123}}}, 2, 6),
};

bool Journaled(const Program& p) { return p.command.MacroLayer > 6 && !Replaying(p); }

// A record of the command; false after a write fault, as WriteParameterRecord
// (the frame takes the records before it off again).
bool AppendLayerLine(Program& p, const std::string& line) {
  if (!Journaled(p)) return true;
  try {
    store::AppendJournalLines(p, store::kLayerJournalFile, {line});
  } catch (const vb::Error& e) {
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
    p.drafting.ParameterRecordLost = true;
    return false;
  }
  return true;
}

bool WriteSectionRecord(Program& p) {
  return WriteParameterRecord(p, -21, std::array<int16_t, 2>{p.work.CurveModeFlag, p.settings.CurveSectionCount});
}

// The chain and outline buffers' markers erased and both emptied; the
// AuxPointBuffer is kept.
void EraseChainAndOutline(Program& p) {
  int16_t c = 0, o = 0, a = 0;
  store::DrawHighlightMarkers(p, p.work.Chain.Count, c, p.outline.Count, o, p.work.Aux.Count, a);
  store::ClearWorkBuffers(p, 1, 2, 0);
}

// The generated points as a new curve run of the CurrentObject.
void AddGeneratedRun(Program& p) {
  const store::AuxPointBuffer& a = p.work.Aux;
  for (int i = 1; i <= a.Count; ++i) {
    float value = i == 1 ? 0.0f : (a.PointMark[i] != 0 ? static_cast<float>(a.PointMark[i]) : 1.0f);
    MakeVertex(p, store::ElemCurveVertex, a.X[i], a.Y[i], value, 1);
  }
}

bool Accepted(const Program& p, int step) { return p.command.input.StepText[static_cast<size_t>(step - 1)] == "Y"; }

// ---- The verbs -------------------------------------------------------------------------

bool SectionNo(Program& p, FinalElement& f) {
  f.pending = false;
  int16_t n = 0;
  try {
    n = vb::CInt(StepValue(p, 1));
  } catch (const vb::Error&) {
    n = 0;
  }
  if (n < 1) {
    // 0.4 passes "> 0" but leaves no section to divide a curve into.
    words::ShowMessage(p, geomutil::kMsgCheckRefused);
    return false;
  }
  p.settings.CurveSectionCount = n;
  p.settings.DefaultSectionCount = n;
  store::ShowSectionCount(p);
  p.command.MacroLayer = 0;  // the count is not journalled
  return true;
}

bool ThroughVtx(Program& p, FinalElement& f) {
  f.pending = false;
  store::LoadOutlineChain(p);
  EraseChainAndOutline(p);
  if (p.work.Aux.Count < 1) return false;
  const bool yes = Accepted(p, 2);
  const bool kept = yes && WriteSectionRecord(p);
  if (kept) AddGeneratedRun(p);
  store::RedrawBuffers(p);
  return kept;
}

bool StoreCurve(Program& p, bool closed) {
  if (!Accepted(p, 1)) {
    store::RedrawBuffers(p);
    return false;
  }
  if (closed) store::RegenerateClosedCurve(p);
  else store::RegenerateCurve(p, 1);
  EraseChainAndOutline(p);
  if (p.work.Aux.Count < 2) return false;
  if (Journaled(p)) {
    if (!WriteSectionRecord(p) ||
        !AppendLayerLine(p, store::JournalLine().Int(-102).Str(p.drafting.PendingCurveCommand).text()))
      return false;
    try {
      store::CopyMacroRenumbered(p);
    } catch (const vb::Error& e) {
      words::ShowMessage(p, words::kMsgPreparedError, e.description);
    }
  }
  AddGeneratedRun(p);
  store::ClearWorkBuffers(p, 0, 0, 1);
  return true;
}

bool OpenCrv(Program& p, FinalElement& f) {
  f.pending = false;
  return StoreCurve(p, false);
}
bool CloseCrv(Program& p, FinalElement& f) {
  f.pending = false;
  return StoreCurve(p, true);
}

// Moves control point k of the picked curve and rebuilds the run behind its
// first vertex, which keeps its identity. carry: the neighbours follow.
bool MoveControlPoint(Program& p, bool carry) {
  store::ElementStore& s = p.store;
  auto& in = p.command.input;
  store::LoadCurveVertexChain(p);
  store::ChainBuffer& c = p.work.Chain;
  const int16_t first = in.StepPickElement[0];
  const int16_t k = in.StepElement[1];
  if (first == 0 || c.Count < 1 || k < 1 || k > c.Count) return false;
  // The move is journaled as its offset (-2), which a replay reads back
  // into the replay's offset; written before the curve changes, so that a
  // journal that refuses it leaves the curve as it was.
  grading::GradingState& g = p.grading;
  std::array<float, 2> offset{g.ReplayOffsetX, g.ReplayOffsetY};
  if (!Replaying(p)) {
    offset = {in.StepX[2] - c.X[k], in.StepY[2] - c.Y[k]};
    if (!WriteSectionRecord(p) ||
        !AppendLayerLine(p, store::JournalLine().Int(-2).Single(offset[0]).Single(offset[1]).text()))
      return false;
  } else {
    g.ReplayTransformMode = 0;
  }
  if (carry)
    for (int i = 1; i <= c.Count; ++i) c.OldX[i] = c.X[i], c.OldY[i] = c.Y[i];
  s.CurrentObject = in.StepPickObject[0];
  const int32_t background = p.shell.layout.BackgroundColour;
  store::DrawElement(p, first, background);
  std::vector<int16_t> after;
  for (int16_t e = s.ElemNext[first]; s.ElemType[e] == store::ElemCurveVertex && s.ElemValue[e] != 0;
       e = s.ElemNext[e]) {
    store::DrawElement(p, e, background);
    after.push_back(e);
    if (e == store::ObjectEnd(s, s.CurrentObject)) break;
  }
  for (int16_t e : after) store::DeleteObjectVertex(p, e);
  c.X[k] += offset[0];
  c.Y[k] += offset[1];
  if (carry) c.Fixed[k] = 1;
  store::RegenerateCurve(p, carry ? 1 : 0);
  const store::AuxPointBuffer& a = p.work.Aux;
  if (a.Count >= 1) s.ElemX[first] = a.X[1], s.ElemY[first] = a.Y[1];
  s.InsertAnchors[1] = first;
  int16_t last = first;
  for (int i = 2; i <= a.Count; ++i) {
    float value = a.PointMark[i] != 0 ? static_cast<float>(a.PointMark[i]) : 1.0f;
    if (const int16_t v = MakeVertex(p, store::ElemCurveVertex, a.X[i], a.Y[i], value, 1)) last = v;
  }
  s.InsertAnchors[1] = 0;
  if (p.workspace.Selection.SelCount >= 2) p.workspace.Selection.SelNode[2] = last;
  return true;
}

bool MovePt(Program& p, FinalElement& f) {
  f.pending = false;
  return MoveControlPoint(p, false);
}
bool MovePts(Program& p, FinalElement& f) {
  f.pending = false;
  return MoveControlPoint(p, true);
}

constexpr VerbRow kVerbs[] = {
    {"SectionNo", SectionNo}, {"ThroughVtx", ThroughVtx}, {"OpenCrv", OpenCrv},
    {"CloseCrv", CloseCrv},   {"MovePt", MovePt},         {"MovePts", MovePts},
};

// ---- The palette ---------------------------------------------------------------------------

ui::Form* LoadedForm(Program& p) { return p.os ? ui::FindForm(p.os->windows, kForm) : nullptr; }

// "Open Curve" and "Closed Curve": the curve is drawn in CreateCrvFrm first.
void OpenCurveWindow(Program& p, std::string_view command, int16_t helpCode) {
  auto& c = p.command;
  if (c.HelpWindowVisible) {
    command::ShowMenuCodeHelp(p, helpCode);
    return;
  }
  command::ClearCommand(p);
  if (c.BusyMode == command::kBusyCurveCreation) {
    c.record.CommandName = std::string(command);
    command::StartCommand(p);  // refused while the curve is being drawn
    return;
  }
  if (c.BusyMode != command::kBusyNone) {
    command::RefuseCommandInMode(p);
    return;
  }
  p.drafting.PendingCurveCommand = std::string(command);
  command::ShowCreateCurveForm(p);
  if (ui::Form* f = p.os ? ui::FindForm(p.os->windows, "CreateCrvFrm") : nullptr)
    if (ui::Control* b = f->Find("AltPolyVtx")) b->enabled = false;
}

void PressButton(Program& p, std::string_view control) {
  auto& c = p.command;
  if (control == "OpenCrv") return OpenCurveWindow(p, "Crv_OpenCrv", 3303);
  if (control == "CloseCrv") return OpenCurveWindow(p, "Crv_CloseCrv", 3304);
  if (control == "ViewCtrl") {
    if (c.HelpWindowVisible) return command::ShowMenuCodeHelp(p, 3302);
    ui::Form* f = LoadedForm(p);
    ui::Control* box = f ? f->Find("ViewCtrl") : nullptr;
    p.drafting.ViewControlPoints = box ? static_cast<int16_t>(box->value) : int16_t{0};
    if (ui::Form* pieces = p.os ? ui::FindForm(p.os->windows, "PieceFrm") : nullptr; pieces && pieces->visible)
      if (ui::Control* other = pieces->Find("ViewCtrl")) other->value = p.drafting.ViewControlPoints;
    return;
  }
  if (control == "ScnLab") {
    if (c.HelpWindowVisible) return command::ShowMenuCodeHelp(p, 3301);
    control = "SectionNo";
  }
  if (const PaletteButton* b = FindButton(kButtons, control)) RunPaletteButton(p, *b);
}

void Design(Program& p, ui::Form& f) {
  f.caption = "Curve";
  f.borderStyle = ui::BorderStyle::None;
  float top = 60;
  auto add = [&](ui::Kind kind, std::string_view name, std::string_view caption) -> ui::Control& {
    ui::Control& c = f.Add(kind, std::string(name));
    c.caption = std::string(caption.empty() ? name : caption);
    c.left = 60, c.top = top, c.width = 1620, c.height = 330;
    top += 360;
    const std::string control(name);
    c.on.Click = [&p, control](ui::Control&) { PressButton(p, control); };
    return c;
  };
  for (const PaletteButton& b : kButtons) {
    ui::Control& c = add(ui::Kind::CommandButton, b.control, b.caption);
    if (b.caption.empty()) MakePictureButton(c);  // shows its picture, not its name
  }
  add(ui::Kind::Label, "ScnLab", "");
  add(ui::Kind::CheckBox, "ViewCtrl", "View Ctrl Pt");
  add(ui::Kind::CommandButton, "OpenCrv", "Open Curve");
  add(ui::Kind::CommandButton, "CloseCrv", "Closed Curve");
  f.on.Activate = [&p](ui::Form& form) {
    store::ShowSectionCount(p);
    if (ui::Control* box = form.Find("ViewCtrl")) box->value = p.drafting.ViewControlPoints;
  };
}

// ---- Entry operations and replay records ------------------------------------------------------

// -21: the style flag and the section count of the curve command after it.
// -102: the command the curve drawn next is handed to. The curve's Pol lines
// follow: as the window's opening did live, the polyline starts empty.
bool PendingRecord(Program& p, grading::ReplayRun&, vb::TextReader& f) {
  p.drafting.PendingCurveCommand = f.InputString();
  store::ClearChainBuffer(p);
  return true;
}

}  // namespace

bool RunCurveEditBranch(Program& p) {
  FinalElement f;
  return RunVerb(p, kVerbs, f);
}

void RegisterCurveEdits(Program& p) {
  RegisterFamilyBranch(p, GeoPatFamily::CurveEdit, RunCurveEditBranch);
  // -6: the control points of the picked curve into the ChainBuffer; -7 also
  // keeps their positions, so the drag can carry the neighbours along.
  command::RegisterStepOperation(p, -6, [](Program& q, int16_t) { store::LoadCurveVertexChain(q); });
  command::RegisterStepOperation(p, -7, [](Program& q, int16_t) {
    store::LoadCurveVertexChain(q);
    store::ChainBuffer& c = q.work.Chain;
    for (int i = 1; i <= c.Count; ++i) c.OldX[i] = c.X[i], c.OldY[i] = c.Y[i];
  });
  // -5: the curve through the picked outline run, shown in cyan to be judged.
  command::RegisterStepOperation(p, -5, [](Program& q, int16_t) {
    store::LoadOutlineChain(q);
    int16_t c = 0, o = 0, a = 5;
    store::DrawHighlightMarkers(q, 0, c, 0, o, q.work.Aux.Count, a);
  });
  grading::RegisterReplayRecord(p, -102, PendingRecord);
  if (p.os) ui::Register(p.os->windows, std::string(kForm), [&p](ui::Form& f) { Design(p, f); });
}

void PressCurvePaletteButton(Program& p, std::string_view control) { PressButton(p, control); }

}  // namespace tamsu::drafting
