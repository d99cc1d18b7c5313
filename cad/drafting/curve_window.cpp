// cad/drafting: the curve-creation window and its "Pol" verbs (contract in
// curve_window.h).
#include "cad/drafting/curve_window.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "cad/command/command.h"
#include "cad/command/help.h"
#include "cad/command/router.h"
#include "cad/drafting/executor_frame.h"
#include "cad/geomutil/view_scale.h"
#include "cad/grading/replay.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/curves.h"
#include "cad/store/journal_file.h"
#include "cad/store/layers.h"
#include "cad/store/redraw.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "cad/words/not_built.h"
#include "cad/words/popups.h"
#include "common/vb_error.h"
#include "common/vb_text_file.h"
#include "geometry/tools.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::drafting {

namespace {

namespace ui = platform::ui;
constexpr std::string_view kForm = "CreateCrvFrm";
constexpr int16_t P = command::kStepPoint, K = 8;  // K: a point of the polyline

constexpr PaletteButton Pol(std::string_view control, std::string_view caption, std::string_view command,
                            std::array<PaletteStep, command::kMaxSteps> steps, int16_t item) {
  return {control, caption, command, steps, 1, words::LoadCurveWindowWords, 3, item};
}
constexpr PaletteButton kButtons[] = {
    Pol("DigiPoly", "Digi. Position", "Pol_DigiPoly", {{{P}}}, 2),
    Pol("AltPolyVtx", "Alter Vertex Pt", "Pol_SetPolyVtx", {{{K}}}, 3),
    Pol("SetPolyGrd", "Set Grading Pt", "Pol_SetPolyGrd", {{{K}}}, 4),
    Pol("ModifyPoly", "Modify", "Pol_ModifyPt", {{{K}, {P, "", "", 121}}}, 5),
    Pol("IsrPolyPt", "Insert Pt", "Pol_IsrPolyPt", {{{K}, {K, "", "Neighbor"}, {P, "", "", 125}}}, 6),
    Pol("DelPolyPt", "Delete Pt", "Pol_DelPolyPt", {{{K}}}, 7),
};

bool Live(const Program& p) { return !Replaying(p); }

store::ChainBuffer& Chain(Program& p) { return p.work.Chain; }

bool IsClosedCurve(const Program& p) { return p.drafting.PendingCurveCommand == "Crv_CloseCrv"; }

// The generated curve of the polyline into the AuxPointBuffer.
void Regenerate(Program& p) {
  if (IsClosedCurve(p)) store::RegenerateClosedCurve(p);
  else store::RegenerateCurve(p, 1);
}

// The last point's marker and the generated curve's markers erased, the
// AuxPointBuffer emptied; nothing while a journal is replayed.
void Erase(Program& p) {
  if (!Live(p)) return;
  geomutil::ToggleLastPointMarker(p, 0, 0, -1);
  int16_t c = 0, o = 0, a = 0;
  store::DrawHighlightMarkers(p, Chain(p).Count, c, 0, o, p.work.Aux.Count, a);
  store::ClearWorkBuffers(p, 0, 0, 1);
}

// At the end of every verb: the curve generated again and drawn highlighted.
void ShowCurve(Program& p) {
  if (!Live(p)) return;
  Regenerate(p);
  int16_t c = 2, o = 0, a = 2;
  store::DrawHighlightMarkers(p, Chain(p).Count, c, 0, o, p.work.Aux.Count, a);
}

// The polyline point a kind-8 step picked; 0 outside the polyline.
int16_t PickedPoint(const Program& p, int step) {
  const int16_t k = p.command.input.StepElement[static_cast<size_t>(step - 1)];
  return k >= 1 && k <= p.work.Chain.Count ? k : int16_t{0};
}

// The junction (1..3) that point k is, 0 none.
int JunctionOf(const Program& p, int16_t k) {
  const auto& marks = p.work.Chain.ChainMarks;
  for (int j = 0; j < 3; ++j)
    if (marks[static_cast<size_t>(j)] > 0 && marks[static_cast<size_t>(j)] == k) return j + 1;
  return 0;
}

void CopyPoint(store::ChainBuffer& c, int to, int from) {
  c.X[to] = c.X[from], c.Y[to] = c.Y[from];
  c.OldX[to] = c.OldX[from], c.OldY[to] = c.OldY[from];
  c.PenFlag[to] = c.PenFlag[from], c.SectionEnd[to] = c.SectionEnd[from], c.Fixed[to] = c.Fixed[from];
}

// ---- The verbs -------------------------------------------------------------------------

bool DigiPoly(Program& p, FinalElement& f) {
  f.pending = false;
  store::ChainBuffer& c = Chain(p);
  const Point2 at = StepPoint(p, 1);
  int16_t& shift = p.shell.PickShift;
  if (Live(p)) {
    if (p.drafting.PendingCurveCommand.find("Crv_") == std::string::npos && p.command.AutoSelectPiece != 0) {
      if (p.pick.SelectPieceUnderCursor) p.pick.SelectPieceUnderCursor(p);
      else words::RefuseNotBuilt(p, "pieces::SelectPieceUnderCursor");
      if (p.store.CurrentObject == 0) return false;
    }
    for (int i = std::max(1, c.Count - 1); i <= c.Count; ++i) {
      if (c.X[i] == at.x && c.Y[i] == at.y) {
        words::ShowMessage(p, kMsgSamePoint);
        return false;
      }
    }
    Erase(p);
  }
  if (c.Count >= kPolylineLimit) {
    shift = 0;
    words::ShowMessage(p, kMsgCurveFull);
    ShowCurve(p);
    return false;
  }
  const int16_t k = ++c.Count;
  c.X[k] = at.x, c.Y[k] = at.y;
  c.SectionEnd[k] = 0, c.Fixed[k] = 0;
  c.PenFlag[k] = k > 1 ? 1 : 0;
  const Point2 saved = Live(p) ? at : StepRecordedPoint(p, 1);
  c.OldX[k] = saved.x, c.OldY[k] = saved.y;
  if (shift == 1 || shift == 3 || shift == 4) c.SectionEnd[k] = 1;
  if (shift == 2 || shift == 3 || shift == 4) c.Fixed[k] = 1;
  if (shift > 0) {
    if (p.command.MacroLayer > 6 && shift < 5) {
      try {
        store::AppendJournalLines(p, store::kSideJournalFile, {store::JournalLine().Int(-10).Int(shift).text()});
      } catch (const vb::Error& e) {
        words::ShowMessage(p, words::kMsgPreparedError, e.description);
      }
    }
    shift = 0;
  }
  ShowCurve(p);
  return true;
}

bool SetPolyVtx(Program& p, FinalElement& f) {
  f.pending = false;
  const int16_t k = PickedPoint(p, 1);
  if (k == 0) return false;
  const auto& marks = Chain(p).ChainMarks;
  const bool junctions = std::any_of(marks.begin(), marks.end(), [](int16_t m) { return m > 0; });
  if (Live(p) && junctions && JunctionOf(p, k) == 0) return false;  // only junction points change then
  Erase(p);
  Chain(p).SectionEnd[k] = Chain(p).SectionEnd[k] != 0 ? 0 : 1;
  ShowCurve(p);
  return true;
}

bool SetPolyGrd(Program& p, FinalElement& f) {
  f.pending = false;
  const int16_t k = PickedPoint(p, 1);
  if (k == 0) return false;
  Erase(p);
  Chain(p).Fixed[k] = Chain(p).Fixed[k] != 0 ? 0 : 1;
  ShowCurve(p);
  return true;
}

// The points strictly between f and m follow the similarity that takes f and
// m (one of them k, replaced by `to`) from `from` positions to the new ones.
void CarryStretch(Program& p, bool saved, int f, int m, int16_t k, Point2 to) {
  store::ChainBuffer& c = Chain(p);
  auto& X = saved ? c.OldX : c.X;
  auto& Y = saved ? c.OldY : c.Y;
  vorlix::Tools& t = *p.tools;
  float x1 = X[f], y1 = Y[f], x2 = X[m], y2 = Y[m];
  t.Depend(0, x1, y1, x2, y2);
  float a1 = f == k ? to.x : X[f], b1 = f == k ? to.y : Y[f];
  float a2 = m == k ? to.x : X[m], b2 = m == k ? to.y : Y[m];
  t.Depend(1, a1, b1, a2, b2);
  for (int i = f + 1; i < m; ++i) {
    float x = X[i], y = Y[i], nx = 0, ny = 0;
    t.Depend(2, x, y, nx, ny);
    X[i] = nx, Y[i] = ny;
  }
}

bool ModifyPt(Program& p, FinalElement& f) {
  f.pending = false;
  store::ChainBuffer& c = Chain(p);
  auto& in = p.command.input;
  const int16_t k = PickedPoint(p, 1);
  if (k == 0 || !p.tools) return false;
  Point2 to = StepPoint(p, 2);
  if (Live(p)) {
    // The drag moved the point; it goes back first.
    c.X[k] = c.OldX[k] = in.StepJournalX[0];
    c.Y[k] = c.OldY[k] = in.StepJournalY[0];
    Regenerate(p);
    Erase(p);
    if (const int j = JunctionOf(p, k)) {
      const auto& l = p.command.rubber.RubberBandLine;
      const float a = l[static_cast<size_t>(3 * (j - 1))], b = l[static_cast<size_t>(3 * (j - 1) + 1)],
                  cc = l[static_cast<size_t>(3 * (j - 1) + 2)];
      const float d = a * a + b * b;
      if (d != 0) {
        const float q = -to.x * b + a * to.y;
        to = {(a * cc - b * q) / d, (q * a + b * cc) / d};
      }
    }
    in.StepJournalX[1] = to.x, in.StepJournalY[1] = to.y;
  }
  const Point2 savedTo = StepRecordedPoint(p, 2);
  if (c.Fixed[k] != 0 || k == 1 || k == c.Count) {
    int first = 1;
    for (int m = 2; m <= c.Count; ++m) {
      if (c.Fixed[m] == 0 && m != c.Count) continue;
      if (m - first > 1 && (k == first || k == m)) {
        CarryStretch(p, false, first, m, k, to);
        CarryStretch(p, true, first, m, k, savedTo);
      }
      first = m;
    }
  }
  c.X[k] = to.x, c.Y[k] = to.y;
  c.OldX[k] = savedTo.x, c.OldY[k] = savedTo.y;
  ShowCurve(p);
  return true;
}

bool IsrPolyPt(Program& p, FinalElement& f) {
  f.pending = false;
  store::ChainBuffer& c = Chain(p);
  auto& in = p.command.input;
  if (Live(p)) {
    Regenerate(p);
    Erase(p);
  }
  const int16_t k = std::max(PickedPoint(p, 1), PickedPoint(p, 2));
  if (k == 0) return false;
  if (c.Count >= store::kWorkBufferSize) {
    words::ShowMessage(p, kMsgCurveFull);
    ShowCurve(p);
    return false;
  }
  for (int i = c.Count; i >= k; --i) CopyPoint(c, i + 1, i);
  ++c.Count;
  for (int16_t& m : c.ChainMarks)
    if (m >= k) ++m;  // the junctions after the place move with their points
  const Point2 at = StepPoint(p, 3);
  c.X[k] = at.x, c.Y[k] = at.y;
  c.SectionEnd[k] = 0, c.Fixed[k] = 0, c.PenFlag[k] = 1;
  if (Live(p)) in.StepJournalX[2] = at.x, in.StepJournalY[2] = at.y;
  c.OldX[k] = in.StepJournalX[2], c.OldY[k] = in.StepJournalY[2];
  ShowCurve(p);
  return true;
}

bool DelPolyPt(Program& p, FinalElement& f) {
  f.pending = false;
  store::ChainBuffer& c = Chain(p);
  const int16_t k = PickedPoint(p, 1);
  if (k == 0) return false;
  if (JunctionOf(p, k) != 0) {
    words::ShowMessage(p, kMsgJunctionKept);
    return false;
  }
  Erase(p);
  for (int i = k; i < c.Count; ++i) CopyPoint(c, i, i + 1);
  c.SectionEnd[c.Count] = 0, c.Fixed[c.Count] = 0, c.PenFlag[c.Count] = 0;
  --c.Count;
  if (c.Count >= 1) c.PenFlag[1] = 0;
  for (int16_t& m : c.ChainMarks)
    if (m > k) --m;
  ShowCurve(p);
  return true;
}

constexpr VerbRow kVerbs[] = {
    {"DigiPoly", DigiPoly},   {"SetPolyVtx", SetPolyVtx}, {"SetPolyGrd", SetPolyGrd},
    {"ModifyPt", ModifyPt},   {"IsrPolyPt", IsrPolyPt},   {"DelPolyPt", DelPolyPt},
};

// ---- Resuming the pending command ---------------------------------------------------------

struct ResumeRow {
  std::string_view command;
  std::array<PaletteStep, command::kMaxSteps> steps;
  int16_t item;  // of the curve window's words: the prompts
};
constexpr int16_t S = command::kStepString, V = command::kStepValue, T = command::kStepControlPoint;
constexpr ResumeRow kResumed[] = {
    {"Crv_OpenCrv", {{{S, "", "", -1}}}, 11},
    {"Crv_CloseCrv", {{{S, "", "", -1}}}, 12},
    {"Mod_ChangePart", {{{T, "", "", -1}, {T, "", "Not Same Prev. Sel."}, {S, "", "", -20}}}, 13},
    {"Cut_FreeCrv", {{{S, "", "", -1}}}, 14},
    {"Fac_FreeCrv", {{{T, "", "", -1}, {P, "", "", 25}}}, 15},
    {"Dat_ModifyCloseDart", {{{S, "", "", -26}}}, 16},
    {"Dat_ModifyCloseDarts", {{{S, "", "", -33}}}, 16},
    {"Dat_ModifyConnPcs", {{{S, "", "", -27}}}, 17},
    {"Dat_ModifyConnPcsD", {{{S, "", "", -27}}}, 17},
    {"Dat_ModifyUsCoConn", {{{S, "", "", -27}}}, 17},
    {"Dat_ModifyConnPcsR1", {{{S, "", "", -127}}}, 17},
    {"Dat_ModifyConn2PcsDR", {{{S, "", "", -128}}}, 17},
    {"Dat_ModifyConn3PcsDR", {{{S, "", "", -128}}}, 17},
    {"Dat_ModifyConn4PcsDR", {{{S, "", "", -128}}}, 17},
    {"Dat_ExpandCurve2", {{{V, "", ">= 0", -1}, {V, "", ">= 0"}}}, 18},
    {"Noc_CloseEdge", {{{S, "", "", -34}}}, 19},
    {"Noc_CloseDarts", {{{S, "", "", -35}}}, 19},
    {"Sym_Curve", {{{S, "", "", -1}}}, 20},
};

constexpr std::string_view kReenabled[] = {"AltPolyVtx", "DigiPoly", "SetPolyGrd", "IsrPolyPt", "DelPolyPt", "ClsPoly"};

// The three buffers' markers erased and the buffers emptied.
void EmptyCurveBuffers(Program& p) {
  store::ChainBuffer& c = Chain(p);
  int16_t a = 0, b = 0, d = 0;
  store::DrawHighlightMarkers(p, c.Count, a, p.outline.Count, b, p.work.Aux.Count, d);
  store::ClearWorkBuffers(p, 1, 2, 1);
}

// ---- The window ------------------------------------------------------------------------------

ui::Form* LoadedForm(Program& p) { return p.os ? ui::FindForm(p.os->windows, kForm) : nullptr; }

void PressButton(Program& p, std::string_view control) {
  auto& c = p.command;
  if (control == "ClsPoly") {
    command::ClearCommand(p);
    words::LoadCurveWindowWords(p, 3, 8);
    if (c.HelpWindowVisible) {
      command::ShowMenuCodeHelp(p, 3501);
      return;
    }
    EmptyCurveBuffers(p);
    try {
      store::ReopenSideJournal(p);
    } catch (const vb::Error& e) {
      words::ShowMessage(p, words::kMsgPreparedError, e.description);
    }
    c.BusyMode = command::kBusyCurveCreation;
    return;
  }
  if (control == "ExitPoly") {
    if (c.HelpWindowVisible) {
      command::ShowMenuCodeHelp(p, 3502);
      return;
    }
    if (ui::Form* f = LoadedForm(p)) ui::Unload(p.os->windows, *f);
    return;
  }
  const PaletteButton* b = FindButton(kButtons, control);
  if (!b) return;
  c.BusyMode = command::kBusyNone;
  RunPaletteButton(p, *b);
  c.BusyMode = command::kBusyCurveCreation;
}

void Design(Program& p, ui::Form& f) {
  f.caption = "Create Curve";
  f.borderStyle = ui::BorderStyle::FixedToolWindow;
  // The points are typed into the command line while the window stands.
  f.leavesKeys = true;
  // The buttons stand one below the other, filling the client area.
  float top = 0;
  auto button = [&](std::string_view name, std::string_view caption) {
    ui::Control& c = f.Add(ui::Kind::CommandButton, std::string(name));
    c.caption = std::string(caption);
    c.left = 30, c.top = top, c.width = 1620, c.height = 330;
    top += 330;
    const std::string control(name);
    c.on.Click = [&p, control](ui::Control&) { PressButton(p, control); };
    // Escape on a button just pressed is Escape on the command line.
    c.on.KeyDown = [&p](ui::Control&, ui::KeyEvent& e) {
      if (e.keyCode == ui::vk::kEscape) EscapeCurveWindow(p);
    };
  };
  for (const PaletteButton& b : kButtons) button(b.control, b.caption);
  button("ClsPoly", "Clear Curve");
  button("ExitPoly", "Finish (Exit)");
  f.width = 1800;
  f.height = 2655;
  // The window keeps its width and a client area of 2655 twips below its
  // own caption and borders.
  f.on.Resize = [&p](ui::Form& w) {
    if (!p.os) return;
    const float frame = w.height - ui::ClientHeight(p.os->windows, w);
    if (w.width != 1800 || w.height != frame + 2655) ui::Move(p.os->windows, w, w.left, w.top, 1800, frame + 2655);
  };
  f.on.Load = [&p](ui::Form&) {
    auto& c = p.command;
    words::LoadCurveWindowWords(p, 3, 0);
    words::LoadCurveWindowWords(p, 3, 1);
    try {
      store::ReopenSideJournal(p);
    } catch (const vb::Error& e) {
      words::ShowMessage(p, words::kMsgPreparedError, e.description);
    }
    c.BusyMode = command::kBusyCurveCreation;
    if (c.AutoCurveMode < 3) store::ClearChainBuffer(p);
    command::ClearCommand(p);
  };
  f.on.Unload = [&p](ui::Form&, int16_t&) {
    words::ShowPopupWindow(p, -4);
    ResumeCurveCommand(p);
  };
}

}  // namespace

bool RunPolylineBranch(Program& p) {
  FinalElement f;
  return RunVerb(p, kVerbs, f);
}

void RegisterCurveWindow(Program& p) {
  RegisterFamilyBranch(p, GeoPatFamily::Polyline, RunPolylineBranch);
  // 121: the polyline point picked at step 1 keeps its place before the drag.
  command::RegisterStepOperation(p, 121, [](Program& q, int16_t) {
    const int16_t k = PickedPoint(q, 1);
    if (k == 0) return;
    q.command.input.StepJournalX[0] = q.work.Chain.X[k];
    q.command.input.StepJournalY[0] = q.work.Chain.Y[k];
  });
  if (p.os) ui::Register(p.os->windows, std::string(kForm), [&p](ui::Form& f) { Design(p, f); });
}

void ResumeCurveCommand(Program& p) {
  auto& c = p.command;
  auto& r = c.record;
  c.SideJournalLayer = 0;
  c.BusyMode = command::kBusyNone;
  command::ClearCommand(p);
  if (ui::Form* f = LoadedForm(p))
    for (std::string_view name : kReenabled)
      if (ui::Control* b = f->Find(name)) b->enabled = true;
  if (Chain(p).Count <= 1) {
    // Nothing to resume: the curve creation is given up, and what it began
    // (the compare size a per-size command showed) ends with it.
    if (const command::BusyModeEnd end = c.busyModeEnds[command::kBusyCurveCreation]) end(p);
    EmptyCurveBuffers(p);
    int16_t a = 0, b = 0;
    store::DrawBufferChain(p, p.redraw.PolylineBufferA.Count, a, p.redraw.PolylineBufferB.Count, b);
    p.redraw.PolylineBufferA.Count = p.redraw.PolylineBufferB.Count = 0;
    return;
  }
  r.CommandName = p.drafting.PendingCurveCommand;
  Regenerate(p);
  const ResumeRow* row = nullptr;
  for (const ResumeRow& candidate : kResumed)
    if (candidate.command == r.CommandName) row = &candidate;
  if (row) {
    int16_t n = 0;
    while (n < command::kMaxSteps && row->steps[static_cast<size_t>(n)].kind != 0) {
      const PaletteStep& s = row->steps[static_cast<size_t>(n)];
      r.StepKinds[static_cast<size_t>(n)] = s.kind;
      r.StepPickModes[static_cast<size_t>(n)] = std::string(s.pickMode);
      r.StepChecks[static_cast<size_t>(n)] = std::string(s.check);
      r.StepOps[static_cast<size_t>(n)] = s.op;
      ++n;
    }
    r.StepCount = n;
    words::LoadCurveWindowWords(p, 3, row->item);
  }
  r.RepeatStep = 0;
  command::StartCommand(p);
  // The curve palette's own commands ask only for the "Y" that stores the
  // curve: Finish is that answer, so the finished curve is stored and
  // journaled at once, never left on the screen unstored.
  if (r.CurrentStep == 1 && (r.CommandName == "Crv_OpenCrv" || r.CommandName == "Crv_CloseCrv"))
    command::OnValueEntered(p, "Y");
}

void PressCurveWindowButton(Program& p, std::string_view control) { PressButton(p, control); }

bool EscapeCurveWindow(Program& p) {
  auto& c = p.command;
  ui::Form* f = LoadedForm(p);
  if (!f || c.BusyMode != command::kBusyCurveCreation || c.HelpWindowVisible) return false;
  // A point half way through a move or an insert is let go first: the
  // curve stays as it stands and the window waits for its next button.
  if (c.record.CurrentStep > 1) {
    command::ClearCommand(p);
    words::LoadCurveWindowWords(p, 3, 1);
    return true;
  }
  PressButton(p, "ExitPoly");
  return true;
}

}  // namespace tamsu::drafting
