// cad/pieces: the piece executor and the construction verbs
// (piece_commands.h).
#include "cad/pieces/piece_commands.h"
#include "cad/pieces/piece_marks.h"

#include <cmath>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cad/command/executors.h"
#include "cad/command/stepops/step_ops.h"
#include "cad/geomutil/extents.h"
#include "cad/geomutil/lookups.h"
#include "cad/geomutil/view_scale.h"
#include "cad/grading/replay.h"
#include "cad/pieces/cut_crossings.h"
#include "cad/pieces/piece_form.h"
#include "cad/pieces/piece_marks.h"
#include "cad/pieces/piece_select.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/curves.h"
#include "cad/store/draw_objects.h"
#include "cad/store/element_store.h"
#include "cad/store/journal_file.h"
#include "cad/store/journal_length.h"
#include "cad/store/layers.h"
#include "cad/store/output_device.h"
#include "cad/store/redraw.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"
#include "common/vb_text_file.h"
#include "platform/ui_dialogs.h"

namespace tamsu::pieces {

namespace {

using store::TempPointList;

constexpr float kDegreesToRadians = 0.017453292519943278f;
constexpr int16_t kShapeStart = 0, kShapeCurve = 1, kShapeCorner = 2;
constexpr int16_t kMsgMarkVertexNotFound = 85;  // a replayed notch or symbol vertex is not in the piece

bool Replaying(const Program& p) { return p.command.ReplayState[1] != 0; }
bool Journaled(const Program& p) { return p.command.MacroLayer > 6; }

// One parameter record into the layer journal (or the side journal); a
// write fault is shown as message 1000 and false returned, for a command
// that must not go on without the record.
bool WriteRecord(Program& p, int16_t file, const store::JournalLine& line) {
  if (!Journaled(p)) return true;
  try {
    store::AppendJournalLines(p, file, {line.text()});
  } catch (const vb::Error& e) {
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
    return false;
  }
  return true;
}

// ---- The TempPointList ----------------------------------------------------------

struct Slot {
  float x = 0, y = 0, baseX = 0, baseY = 0;
  int16_t shape = 0;
  int32_t graded = 0;
};

Slot Get(const Program& p, int16_t i) {
  const TempPointList& t = p.drawing.TempPoints;
  const store::TempPointMoves& m = p.work.TempMoves;
  return {t.X[i], t.Y[i], m.OldX[i], m.OldY[i], t.PenCode[i], t.Fixed[i]};
}

void Put(Program& p, int16_t i, const Slot& s) {
  TempPointList& t = p.drawing.TempPoints;
  store::TempPointMoves& m = p.work.TempMoves;
  t.X[i] = s.x, t.Y[i] = s.y, m.OldX[i] = s.baseX, m.OldY[i] = s.baseY;
  t.PenCode[i] = s.shape, t.Fixed[i] = s.graded;
  t.VertexNumber[i] = i;
}

// The position of step n's pick and its base: in a replay the position the
// journal recorded for the step.
Slot Picked(const Program& p, int n) {
  const auto& in = p.command.input;
  const size_t k = static_cast<size_t>(n - 1);
  Slot s{in.StepX[k], in.StepY[k], in.StepX[k], in.StepY[k]};
  if (Replaying(p)) s.baseX = in.StepJournalX[k], s.baseY = in.StepJournalY[k];
  return s;
}

// The control point of step n (a TempPointList position); 0 when outside.
int16_t ControlPointOfStep(const Program& p, int n) {
  const int16_t k = p.command.input.StepElement[static_cast<size_t>(n - 1)];
  return k >= 1 && k <= p.drawing.TempPoints.Count ? k : int16_t{0};
}

// The preview of the outline and the control points' markers, the
// closing stretch shown or not.
void ShowPreview(Program& p, int16_t closed) {
  store::LoadCurveIntoBuffer(p, closed);
  store::DrawTempPoints(p, 1);
}

void HideLastPointMarker(Program& p) { geomutil::ToggleLastPointMarker(p, 0, 0, -1); }

// ---- Building a piece ------------------------------------------------------------

struct BuildFrame {
  int16_t lineType = 0;
};

BuildFrame BeginPieceBuild(Program& p) {
  if (p.store.CurrentObject != 0) store::DrawObject(p, p.store.CurrentObject, 0);
  return {p.shell.layout.LineType};
}

// The TempPointList as a new piece of the current layer, with its grain
// line; the markers erased and the list emptied; no piece current after.
void BuildPiece(Program& p, const BuildFrame& f) {
  store::ShowSectionCount(p);
  // The rebuild switches numbering off and on for the generated points; the
  // layer's numbering is put back as it was, also after a replay.
  const int16_t numbering = p.store.NumberingLayer;
  store::RebuildCurveObject(p, p.pieces.PieceGradeMethod, store::KindPiece);
  p.store.NumberingLayer = numbering;
  const int16_t h = p.store.CurrentObject;
  store::DrawTempPoints(p, 0);
  if (h != 0) {
    geomutil::UpdateObjectBounds(p, h);
    SetDefaultGrainLine(p, h);
    store::DrawObject(p, h, -1);
  }
  p.shell.layout.LineType = f.lineType;
  p.command.record.FamilyColour = p.shell.layout.PatternColour;
  p.store.InsertAnchors[1] = 0;
  p.store.CurrentObject = 0;
}

bool WriteSectionCount(Program& p) {
  return WriteRecord(p, store::kLayerJournalFile,
                     store::JournalLine().Int(-22).Int(0).Int(p.settings.CurveSectionCount));
}

// ---- The verbs ----------------------------------------------------------------------

bool AddControlPoint(Program& p, bool followSnap) {
  TempPointList& t = p.drawing.TempPoints;
  const Slot pick = Picked(p, 1);
  if (t.Count >= store::kTempPointListSize) return false;  // even a replayed journal stops at the list's end
  if (!Replaying(p)) {
    if (t.Count > kMaxControlPoints) return false;
    HideLastPointMarker(p);
    for (int16_t i = 1; i <= t.Count; ++i)
      if (t.X[i] == pick.x && t.Y[i] == pick.y) {
        words::ShowMessage(p, kMsgSamePoint);
        return false;
      }
  }
  const int16_t n = ++t.Count;
  // Finish copies the side journal only into the construction it served.
  if (n == 1) p.pieces.ConstructionSideJournaled = store::SideJournalOpen(p) ? 1 : 0;
  Slot s = pick;
  if (n == 1) {
    s.shape = kShapeStart, s.graded = 1;
  } else {
    s.shape = kShapeCurve, s.graded = 0;
    const auto& in = p.command.input;
    if (followSnap && in.StepSnapKind[0] != 0) {
      s.shape = kShapeCorner, s.graded = 1;
      const store::ElementStore& st = p.store;
      const int16_t e = in.StepPickElement[0];
      if (e != 0 && st.ElemType[e] == store::ElemEasyCurveVertex) {
        const int16_t next = st.ElemNext[e];
        if (st.ElemValue[e] == 1) {
          s.shape = kShapeCurve, s.graded = 0;
        } else if (st.ElemValue[e] > 1 && st.ElemType[next] == store::ElemEasyCurveVertex && st.ElemValue[next] > 0) {
          s.shape = kShapeCurve;
        }
      }
    }
  }
  int16_t& shift = p.shell.PickShift;
  if (shift >= 1) {
    if (shift == 1 || shift == 3 || shift == 4) s.shape = kShapeCorner;
    if (shift == 2 || shift == 3 || shift == 4) s.graded = 1;
    if (shift < 5) WriteRecord(p, store::kSideJournalFile, store::JournalLine().Int(-10).Int(shift));
  }
  shift = 0;
  Put(p, n, s);
  p.drawing.TempPoints.VertexElement[n] = 0;
  ShowPreview(p, 0);
  return true;
}

bool CtrlPt(Program& p) { return AddControlPoint(p, false); }
bool SelCtrlPt(Program& p) { return AddControlPoint(p, true); }

bool VtxPt(Program& p) {
  const int16_t k = ControlPointOfStep(p, 1);
  if (k == 0) return false;
  int16_t& shape = p.drawing.TempPoints.PenCode[k];
  shape = shape % 2 != 0 ? (k == 1 ? kShapeStart : kShapeCorner) : kShapeCurve;
  ShowPreview(p, 1);
  return true;
}

bool GrdPt(Program& p) {
  const int16_t k = ControlPointOfStep(p, 1);
  if (k == 0) return false;
  int32_t& graded = p.drawing.TempPoints.Fixed[k];
  graded = graded != 0 ? 0 : 1;
  ShowPreview(p, 1);
  return true;
}

bool MovePt(Program& p) {
  const int16_t k = ControlPointOfStep(p, 1);
  if (k == 0) return false;
  HideLastPointMarker(p);
  store::DrawTempPoints(p, 1);
  Slot s = Get(p, k);
  const Slot pick = Picked(p, 2);
  s.x = pick.x, s.y = pick.y, s.baseX = pick.baseX, s.baseY = pick.baseY;
  Put(p, k, s);
  ShowPreview(p, 1);
  return true;
}

bool IsrCtrlPt(Program& p) {
  TempPointList& t = p.drawing.TempPoints;
  const int16_t n = t.Count;
  int16_t i = ControlPointOfStep(p, 1), j = ControlPointOfStep(p, 2);
  if (i == 0 || j == 0) return false;
  if (n > kMaxControlPoints) {
    words::ShowMessage(p, kMsgControlPointsFull);
    return false;
  }
  HideLastPointMarker(p);
  if (i == 1 && j == n) i = static_cast<int16_t>(n + 1);
  if (i == n && j == 1) j = static_cast<int16_t>(n + 1);
  const int16_t k = std::max(i, j);
  for (int16_t s = n; s >= k; --s) {
    const int16_t elem = t.VertexElement[s + 1];
    Put(p, static_cast<int16_t>(s + 1), Get(p, s));
    t.VertexElement[s + 1] = elem;  // the vertices stay where they are
  }
  t.Count = static_cast<int16_t>(n + 1);
  Slot s = Picked(p, 3);
  s.shape = kShapeCurve, s.graded = 0;
  Put(p, k, s);
  ShowPreview(p, 1);
  return true;
}

bool DelCtrlPt(Program& p) {
  TempPointList& t = p.drawing.TempPoints;
  const int16_t n = t.Count;
  const int16_t k = ControlPointOfStep(p, 1);
  if (n == 0 || k == 0) return false;
  HideLastPointMarker(p);
  store::DrawTempPoints(p, 1);
  for (int16_t s = k; s < n; ++s) Put(p, s, Get(p, static_cast<int16_t>(s + 1)));
  if (k == 1 && n > 1) {
    t.PenCode[1] = kShapeStart;
    t.Fixed[1] = 1;
  }
  t.PenCode[n] = kShapeStart;
  t.Fixed[n] = 0;
  t.VertexNumber[n] = 0;
  t.Count = static_cast<int16_t>(n - 1);
  ShowPreview(p, 1);
  return true;
}

bool FinishPcs(Program& p) {
  TempPointList& t = p.drawing.TempPoints;
  const BuildFrame f = BeginPieceBuild(p);
  const int16_t n = t.Count;
  if (n < 3) return false;
  if (Journaled(p)) {
    // The records, and the construction's lines from the side journal,
    // before the list closes: a write that fails takes them off again and
    // refuses the finish with the construction as it was, so that a replay
    // never meets the finish without the points it closes.
    const std::uintmax_t before = store::LayerJournalLength(p);
    bool written = WriteSectionCount(p) &&
                   WriteRecord(p, store::kLayerJournalFile, store::JournalLine().Int(-10).Int(0));
    // The palette closes the side journal before finish; its lines are
    // copied whether it is still open or not.
    if (written && p.pieces.ConstructionSideJournaled != 0 && !p.journals.SideJournalPath.empty()) {
      try {
        store::CopyMacroRenumbered(p);
      } catch (const vb::Error& e) {
        if (e.number != vb::kErrFileNotFound) {
          words::ShowMessage(p, words::kMsgPreparedError, e.description);
          written = false;
        }
      }
    }
    if (!written) {
      store::CutLayerJournal(p, before);
      p.command.MacroLayer = 0;
      return false;
    }
  }
  Slot close = Get(p, 1);
  close.shape = kShapeCorner, close.graded = 1;
  Put(p, static_cast<int16_t>(n + 1), close);
  t.VertexElement[n + 1] = 0;
  t.Count = static_cast<int16_t>(n + 1);
  t.PenCode[1] = kShapeStart;
  t.Fixed[1] = 1;
  p.pieces.ConstructionSideJournaled = 0;
  // Finish itself goes to the layer journal, and a replayed construction
  // (whose commands opened the side journal again) leaves it closed too.
  p.command.SideJournalLayer = 0;
  int16_t none = 0, aux = 0;
  store::DrawHighlightMarkers(p, 0, none, 0, none, p.work.Aux.Count, aux);
  store::ClearAuxPointBuffer(p);
  BuildPiece(p, f);
  return true;
}

// The list as the given slots, each its own base, graded where asked.
void ReplaceList(Program& p, std::span<const Slot> slots) {
  store::ClearTempPoints(p);
  TempPointList& t = p.drawing.TempPoints;
  int16_t i = 0;
  for (Slot s : slots) {
    s.baseX = s.x, s.baseY = s.y;
    Put(p, ++i, s);
    t.VertexElement[i] = 0;
  }
  t.Count = i;
  t.PenCode[1] = kShapeStart;
}

bool RelXYRect(Program& p) {
  const auto& in = p.command.input;
  const float x = in.StepX[0], y = in.StepY[0], w = in.StepValue[1], h = in.StepValue[2];
  const Slot c[] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}};
  Slot slots[5];
  for (int i = 0; i < 5; ++i) slots[i] = {c[i].x, c[i].y, 0, 0, kShapeCorner, 1};
  ReplaceList(p, slots);
  WriteSectionCount(p);
  BuildPiece(p, BeginPieceBuild(p));
  return true;
}

bool RelXYEllipse(Program& p) {
  const auto& in = p.command.input;
  float x = in.StepX[0], y = in.StepY[0], w = in.StepValue[1], h = in.StepValue[2];
  if (w < 0) w = -w, x -= w;
  if (h < 0) h = -h, y -= h;
  const float a = w / 2, b = h / 2, cx = x + a, cy = y + b;
  Slot slots[25];
  for (int i = 1; i <= 25; ++i) {
    const float t = static_cast<float>((i - 1) * 15) * kDegreesToRadians;
    const bool axis = i % 6 == 1;
    slots[i - 1] = {cx + a * std::cos(t), cy + b * std::sin(t), 0, 0, axis ? kShapeCorner : kShapeCurve, axis ? 1 : 0};
  }
  ReplaceList(p, slots);
  WriteSectionCount(p);
  BuildPiece(p, BeginPieceBuild(p));
  return true;
}

// The piece picked at step 1, erased and deleted.
bool DelPcs(Program& p) {
  const store::ElementStore& s = p.store;
  const int16_t h = p.command.input.StepPickObject[0];
  if (h == 0 || (s.ElemType[h] != store::KindPiece && s.ElemType[h] != store::KindDigitizedPiece)) return false;
  store::DrawObject(p, h, 0);
  if (p.store.CurrentObject == h) p.store.CurrentObject = 0;
  store::DeleteObject(p, h);
  return true;
}

// ---- Finished pieces and their marks ---------------------------------------------------

// The piece picked at step 1; 0 when it is no piece.
int16_t PickedPiece(const Program& p) {
  const int16_t h = p.command.input.StepPickObject[0];
  return h != 0 && p.store.ElemType[h] == store::KindPiece ? h : int16_t{0};
}

bool SelPcs(Program& p) {
  const int16_t h = PickedPiece(p);
  if (h == 0) return false;
  SelectPiece(p, h);
  return true;
}

bool ScrAllPcs(Program& p) {
  store::ElementStore& s = p.store;
  if (s.CurrentObject != 0 && s.ElemType[s.CurrentObject] == store::KindPiece) {
    store::DrawTempPoints(p, 0);
    s.CurrentObject = 0;
  }
  DeleteAllPieces(p);
  return true;
}

// The removal verbs: nothing happens to a piece without that range, and the
// command still counts as done.
template <void (*Remove)(Program&, int16_t)>
bool RemoveFromPiece(Program& p) {
  const int16_t h = PickedPiece(p);
  if (h == 0) return false;
  Remove(p, h);
  return true;
}

// Puts back the third values a refused run had.
void RestoreMarkRun(Program& p, const MarkRun& run) {
  store::ElementStore& s = p.store;
  int16_t v = run.First;
  for (size_t i = 0; i < run.Saved.size() && v != 0; ++i, v = s.ElemNext[v]) s.ElemValue[v] = run.Saved[i];
}

// "ChnNotchToPcs", "ChnSymbolToPcs": the notch or symbol run picked at step
// 2 becomes a new piece and leaves the piece of step 1.
bool MarkToPiece(Program& p) {
  store::ElementStore& s = p.store;
  const int16_t source = PickedPiece(p);
  const int16_t vertex = p.command.input.StepElement[1];
  if (source == 0) return false;
  const bool notch = p.command.record.CommandVerb.find("Notch") != std::string::npos;
  s.CurrentObject = source;
  MarkRun run;
  const bool collected = CollectMarkRun(p, vertex, notch, run);
  // A piece needs at least two points of the mark; a refusal changes nothing.
  if (!collected || p.work.Aux.Count < 2) {
    if (collected) RestoreMarkRun(p, run);
    store::ClearAuxPointBuffer(p);
    if (!p.command.ReplayState[0]) words::ShowMessage(p, kMsgMarkNotAPiece);
    return false;
  }
  const store::AuxPointBuffer& a = p.work.Aux;
  store::DrawTempPoints(p, 0);
  store::DrawObject(p, source, 0);
  store::BeginObject(p, store::KindPiece);
  const int16_t piece = s.CurrentObject;
  s.ElemValue[piece] = s.ElemValue[source];
  int16_t& numbering = s.NumberingLayer;
  int16_t& reissued = p.command.ReplayState[1];
  const int16_t keptNumbering = numbering, keptReissued = reissued;
  auto add = [&p](float x, float y, float value) { store::AddObjectVertex(p, store::ElemOutlineVertex, x, y, value, 0); };
  add(a.X[1], a.Y[1], 0);
  for (int i = 2; i < a.Count; ++i) {
    if (a.X[i] == a.X[i - 1] && a.Y[i] == a.Y[i - 1]) continue;
    const bool numbered = a.PointMark[i] != 0;
    numbering = numbered ? keptNumbering : int16_t{0};
    reissued = numbered ? keptReissued : int16_t{0};
    add(a.X[i], a.Y[i], a.SectionMark[i] != 0 ? 2.0f : 1.0f);
  }
  numbering = keptNumbering;
  reissued = keptReissued;
  const int n = a.Count;
  add(a.X[n], a.Y[n], 2);
  if (a.X[n] != a.X[1] || a.Y[n] != a.Y[1]) add(a.X[1], a.Y[1], 2);
  geomutil::UpdateObjectBounds(p, piece);
  s.ElemValue[store::ServiceElement(s, piece, 2)] = s.ElemValue[store::ServiceElement(s, source, 2)];
  SetPointAngleAtMidpoint(p, piece);
  store::DrawObject(p, piece, -1);
  s.CurrentObject = source;
  geomutil::UpdateObjectBounds(p, source);
  RemoveMarkRun(p, run);
  store::DrawObject(p, source, -1);
  store::ClearAuxPointBuffer(p);
  s.CurrentObject = 0;
  return true;
}

// ---- Conversions into digitized pieces -------------------------------------------------

constexpr int16_t kMsgTooFewToConvert = 303;  // a piece of under three outline points

bool RunDigitizer(Program& p) {
  const command::Executor run = p.command.executors[command::ExecutorId::RunDigitizeCommand];
  if (!run) return false;
  p.command.record.CommandDone = 0;
  run(p);
  return p.command.record.CommandDone != 0;
}

// The outline-only entry for piece h: its outline into the TempPointList,
// the piece erased and deleted, the outline journaled as -14 and -15 before
// the command record, then the digitizer builds the new piece. A piece of
// under three points stays as it is.
bool ConvertOutline(Program& p, int16_t h) {
  TempPointList& t = p.drawing.TempPoints;
  store::LoadCurveToTempPoints(p, h);
  if (t.Count < 4) {
    store::DrawTempPoints(p, 0);
    if (!p.command.ReplayState[0]) words::ShowMessage(p, kMsgTooFewToConvert);
    return false;
  }
  store::DrawObject(p, h, 0);
  if (p.store.CurrentObject == h) p.store.CurrentObject = 0;
  const int16_t number = p.store.ElemNumber[h];
  // The digitized piece takes the piece's place: the layer is not emptied,
  // its numbering and its journal go on.
  auto& lt = p.layers;
  const int16_t layer = lt.CurrentLayer;
  const int16_t objects = lt.LayerObjectCounter[layer], commands = lt.LayerCommandCount[layer];
  const int16_t inUse = lt.LayerInUse[layer];
  store::DeleteObject(p, h);
  lt.LayerObjectCounter[layer] = objects, lt.LayerCommandCount[layer] = commands, lt.LayerInUse[layer] = inUse;
  auto& old = p.work.TempMoves;
  for (int16_t i = 1; i <= t.Count; ++i) {
    old.OldX[i] = t.X[i], old.OldY[i] = t.Y[i];
    if (i != 1 && i != t.Count) t.Fixed[i] = 0;
  }
  WriteRecord(p, store::kLayerJournalFile, store::JournalLine().Int(-14).Int(number));
  for (int16_t i = 1; i <= t.Count; ++i)
    WriteRecord(p, store::kLayerJournalFile,
                store::JournalLine().Int(-15).Single(t.X[i]).Single(t.Y[i]).Int(t.PenCode[i]).Int(t.Fixed[i]));
  return RunDigitizer(p);
}

// The pieces of the CurrentLayer, in the order of its object list.
std::vector<int16_t> LayerPieces(const Program& p) {
  std::vector<int16_t> out;
  const store::ElementStore& s = p.store;
  const auto& lt = p.layers;
  const int16_t l = lt.CurrentLayer;
  if (lt.LayerObjectFirst[l] == 0) return out;
  for (int16_t h = lt.LayerObjectFirst[l]; h != 0;) {
    if (s.ElemType[h] == store::KindPiece) out.push_back(h);
    if (h == lt.LayerObjectLast[l]) break;
    h = store::NextObjectHeader(s, h);
  }
  return out;
}

bool PcsAltPdg(Program& p) {
  const int16_t h = PickedPiece(p);
  return h != 0 && ConvertOutline(p, h);
}

// Every piece, each with its -14/-15 records and a command record of its
// own naming it; a replayed record converts the piece of its step.
bool AllAltPdg(Program& p) {
  if (Replaying(p)) return PcsAltPdg(p);
  auto& r = p.command.record;
  bool any = false;
  for (int16_t h : LayerPieces(p)) {
    p.command.input.StepPickObject[0] = h;
    const int16_t number = p.store.ElemNumber[h];
    if (!ConvertOutline(p, h)) continue;
    any = true;
    if (Journaled(p)) {
      auto& count = p.layers.LayerCommandCount[p.layers.CurrentLayer];
      ++count;
      WriteRecord(p, store::kLayerJournalFile, store::JournalLine().Int(0).Str(r.CommandName).Int(1).Int(0).Int(count));
      WriteRecord(p, store::kLayerJournalFile, store::JournalLine().Int(6).Int(number).Int(0));
    }
  }
  p.command.MacroLayer = 0;  // the command records are written
  return any;
}

// The full forms journal themselves as digitized-piece blocks.
bool PcsAltPdgFull(Program& p) {
  const bool done = RunDigitizer(p);
  p.command.MacroLayer = 0;
  return done;
}

bool AllAltPdgFull(Program& p) {
  bool any = false;
  if (Replaying(p)) {
    any = RunDigitizer(p);
  } else {
    const int16_t macro = p.command.MacroLayer;
    for (int16_t h : LayerPieces(p)) {
      p.command.MacroLayer = macro;  // each block switches it off behind it
      p.command.input.StepPickObject[0] = h;
      p.command.input.StepPickElement[0] = 0;
      any = RunDigitizer(p) || any;
    }
  }
  p.command.MacroLayer = 0;
  return any;
}

// ---- The verb table ------------------------------------------------------------------

using PcsVerb = bool (*)(Program&);  // true: the verb took effect
struct PcsVerbRow {
  std::string_view name;
  PcsVerb run;
};

// The "Pcs"/"EsPcs" verbs by accepted name, in the order they are compared.
// The verbs of piece selection, the parallel curves and the compare view
// add their rows here.
constexpr PcsVerbRow kPcsVerbs[] = {
    {"CtrlPt", CtrlPt},       {"Ctrl Pt", CtrlPt},       {"SelCtrlPt", SelCtrlPt}, {"Sel CtrlPt", SelCtrlPt},
    {"VtxPt", VtxPt},         {"GrdPt", GrdPt},          {"MovePt", MovePt},       {"IsrCtrlPt", IsrCtrlPt},
    {"DelCtrlPt", DelCtrlPt}, {"RelXYRect", RelXYRect}, {"RelXYEllipse", RelXYEllipse},
    {"FinishPcs", FinishPcs}, {"Finish Pcs", FinishPcs}, {"DelPcs", DelPcs},
    // Finished pieces and their marks.
    {"SelPcs", SelPcs},
    {"PcsAltPdg", PcsAltPdg}, {"AllAltPdg", AllAltPdg},
    {"PcsAltPdg1", PcsAltPdgFull}, {"PcsAltPdg2", PcsAltPdgFull},
    {"AllAltPdg1", AllAltPdgFull}, {"AllAltPdg2", AllAltPdgFull},
    {"ChnNotchToPcs", MarkToPiece}, {"ChnSymbolToPcs", MarkToPiece},
    {"ScrAllPcs", ScrAllPcs},
    {"DelSeam", RemoveFromPiece<DeleteSeam>}, {"DelNotch", RemoveFromPiece<DeleteNotches>},
    {"DelSymbol", RemoveFromPiece<DeleteSymbols>}, {"DelSymbol1", RemoveFromPiece<DeleteSymbolsKeepTexts>},
};

void RunPieceBlock(Program& p) {
  auto& r = p.command.record;
  for (const PcsVerbRow& row : kPcsVerbs) {
    if (row.name != r.CommandVerb) continue;
    if (row.run(p)) r.CommandDone = 1;
    return;
  }
  // A verb this program does not know changes nothing and is not journaled;
  // a replay reports its skipped lines itself.
  if (!p.command.ReplayState[0]) words::ShowMessage(p, kMsgUnknownPieceVerb, r.CommandName);
}

// ---- Replay records ---------------------------------------------------------------------

// -22: the section count of the piece command that follows.
bool ReplaySectionCount(Program& p, grading::ReplayRun&, vb::TextReader& f) {
  f.InputSingle();  // 0; older lines wrote the curve style here
  p.settings.CurveSectionCount = f.InputInteger();
  return true;
}

// 7: a control point of the TempPointList, as its position and its number;
// found again by its number where the list holds it, else by its position.
bool ReplayControlPoint(Program& p, grading::ReplayRun&, vb::TextReader& f) {
  const int16_t slot = f.InputInteger(), number = f.InputInteger();
  auto& r = p.command.record;
  if (r.CurrentStep >= command::kMaxSteps) vb::Raise(vb::kErrSubscript, "Subscript out of range: step");
  const size_t i = static_cast<size_t>(r.CurrentStep++);
  const TempPointList& t = p.drawing.TempPoints;
  int16_t k = number != 0 ? geomutil::FindTempPoint(p, number) : int16_t{0};
  // A seam vertex picked by a modify command in seam mode, whose step began
  // by taking the seam's control points into the list: the list is the
  // seam's again, as it was when the point was picked.
  if (k == 0 && number >= 10000 && p.command.SeamModeQuery && p.command.SeamModeQuery(p)) {
    int16_t last = 0;
    CollectPieceControlPoints(p, last, 0);
    if (last != 0) k = geomutil::FindTempPoint(p, number);
  }
  if (k == 0 && slot >= 1 && slot <= t.Count) k = slot;
  auto& in = p.command.input;
  in.StepElement[i] = k;
  in.StepElementNumber[i] = number;
  if (k != 0) in.StepX[i] = t.X[k], in.StepY[i] = t.Y[k];
  return true;
}

// The next step of the command being re-issued.
size_t NextReplayStep(Program& p) {
  auto& r = p.command.record;
  if (r.CurrentStep >= command::kMaxSteps) vb::Raise(vb::kErrSubscript, "Subscript out of range: step");
  return static_cast<size_t>(r.CurrentStep++);
}

// The vertex of `type` in the current piece numbered `number`; 0 when none.
int16_t MarkVertexNumbered(Program& p, int16_t number, int16_t type) {
  int16_t h = p.store.CurrentObject;
  if (h == 0 || number == 0) return 0;
  const int16_t e = geomutil::FindElementInPattern(p, 0, h, number, type);
  return e != 0 && p.store.ElemType[e] == type ? e : int16_t{0};
}

// 9, 10, 13, 16: a notch (9), symbol (10), piece-text (13) or mold-line
// (16) vertex of the current piece, by its
// number. In another size, or after marks were added or removed before it,
// the vertex may carry a neighbouring number: the numbers next to the
// journaled one are tried, nearest first, below before above, and only
// vertices of the mark's own type count. A vertex not found asks message
// 85: No ends the replay, Yes skips this command.
template <int16_t kType>
bool ReplayMarkVertex(Program& p, grading::ReplayRun&, vb::TextReader& f) {
  const int16_t number = f.InputInteger();
  const size_t i = NextReplayStep(p);
  int16_t e = 0;
  for (const int d : {0, -1, -2, 1, -3, 2}) {
    const int n = number + d;
    if (n < -32768 || n > 32767) continue;
    e = MarkVertexNumbered(p, static_cast<int16_t>(n), kType);
    if (e != 0) break;
  }
  p.command.input.StepElement[i] = e;
  if (e != 0) return true;
  words::ShowMessage(p, kMsgMarkVertexNotFound);
  if (p.messages.MessageAnswer != platform::ui::kAnswerYes) return false;
  p.messages.MessageAnswer = -1;
  return true;
}

}  // namespace

void RegisterPieceCommands(Program& p) {
  command::RegisterExecutor(p, command::ExecutorId::RunPcsCommand, RunPcsCommand);
  grading::RegisterReplayRecord(p, -22, ReplaySectionCount);
  grading::RegisterReplayRecord(p, 7, ReplayControlPoint);
  grading::RegisterReplayRecord(p, command::kStepNotchVertex, ReplayMarkVertex<store::ElemNotchVertex>);
  grading::RegisterReplayRecord(p, command::kStepSymbolVertex, ReplayMarkVertex<store::ElemSymbolVertex>);
  grading::RegisterReplayRecord(p, 13, ReplayMarkVertex<store::ElemPieceTextVertex>);  // 13 likewise: a piece text
  grading::RegisterReplayRecord(p, 16, ReplayMarkVertex<store::ElemMoldLineVertex>);  // 16: a mold line's vertex
  for (int16_t code : {int16_t{-62}, int16_t{-61}})
    command::RegisterStepOperation(p, code, [](Program& q, int16_t) { ReleaseCurrentPiece(q); });
}

void RunPcsCommand(Program& p) {
  const std::string& prefix = p.command.record.CommandPrefix;
  if (prefix == "Pcs" || prefix == "EsPcs") RunPieceBlock(p);
  else if (prefix == "Tra") RunTraceBlock(p);
  else if (prefix == "Cut") RunCutBlock(p);
  else if (prefix == "Fac") RunFacingBlock(p);
}


}  // namespace tamsu::pieces
