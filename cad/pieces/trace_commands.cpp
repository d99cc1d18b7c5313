// cad/pieces: the "Tra" block of the piece executor (piece_commands.h): the
// commands that calibrate the mouse trace and change the trace-curve store
// (trace_store.h), and the verbs that lay the current curve onto the
// current piece: as a cut ("CrvToCut"), a facing ("CrvToFac") or a symbol
// ("CrvToSym") or as a new stretch of outline ("CrvToMod"). A laid curve is journaled as -63 (the placement mode) and
// one -64 per point, so that a replay lays the same curve onto the same two
// points of every size. The tracing and copying verbs are trace_record.h's.
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "cad/pieces/piece_commands.h"
#include "cad/pieces/piece_cut.h"
#include "cad/pieces/piece_select.h"
#include "cad/geomutil/extents.h"
#include "cad/store/chains.h"
#include "cad/store/draw_objects.h"
#include "cad/store/element_store.h"
#include "cad/store/output_device.h"
#include "cad/store/journal_file.h"
#include "cad/pieces/trace_record.h"
#include "cad/pieces/trace_store.h"
#include "cad/program.h"
#include "cad/words/messages.h"
#include "cad/words/not_built.h"
#include "common/vb_error.h"
#include "geometry/tools.h"

namespace tamsu::pieces {

namespace {

bool Confirmed(const Program& p, size_t step = 1) { return p.command.input.StepText[step - 1] == "Y"; }

size_t SlotIndex(const Program& p) { return static_cast<size_t>(p.pieces.CurrentTraceSlot - 1); }

// "SetLength": the picks of steps 1 and 2 are the typed length of step 3
// apart. The scale works in drawing units, so it holds at any zoom.
bool SetLength(Program& p) {
  const auto& in = p.command.input;
  const float l = std::hypot(in.StepX[1] - in.StepX[0], in.StepY[1] - in.StepY[0]);
  const float value = in.StepValue[2];
  if (!(l > 0) || !(value > 0)) return false;
  p.shell.TraceLengthRatio = value / l;
  return true;
}

// "MirrTra": the curve mirrored across its chord, its ends kept.
bool MirrorTrace(Program& p) {
  p.command.MacroLayer = 0;
  const int16_t n = CurrentTracePointCount(p);
  if (!Confirmed(p) || n < 2) return false;
  const int16_t slot = p.pieces.CurrentTraceSlot;
  if (!ReadWriteTraceSlot(p, 1, slot, 0)) return false;
  drafting::OutlineBuffer& o = p.outline;
  float x1 = o.X[1], y1 = o.Y[1], xn = o.X[n], yn = o.Y[n];
  p.tools->Mirror(1, x1, y1, xn, yn);
  for (int16_t i = 2; i < n; ++i) {
    float x = o.X[i], y = o.Y[i];
    p.tools->Mirror(3, x, y, o.X[i], o.Y[i]);
  }
  return ReadWriteTraceSlot(p, -1, slot, 1);
}

// "DelTra": the current slot emptied in the index; its curve file stays.
bool DeleteTrace(Program& p) {
  p.command.MacroLayer = 0;
  if (!Confirmed(p) || p.pieces.CurrentTraceSlot < 1 || p.pieces.CurrentTraceSlot > kTraceSlots) return false;
  PiecesState& ps = p.pieces;
  const size_t i = SlotIndex(p);
  const int16_t count = ps.TraceSlotPointCount[i], format = ps.TraceSlotFormat[i], sections = ps.TraceSlotSections[i];
  ps.TraceSlotPointCount[i] = ps.TraceSlotFormat[i] = ps.TraceSlotSections[i] = 0;
  if (!ReadWriteTraceSlot(p, -1, 0, 0)) {
    // The index on disk still holds the curve: so does the slot.
    ps.TraceSlotPointCount[i] = count, ps.TraceSlotFormat[i] = format, ps.TraceSlotSections[i] = sections;
    return false;
  }
  ps.CurrentTraceSlot = 0;
  return true;
}


// ---- Laying a stored curve ----------------------------------------------------------

bool Replaying(const Program& p) { return p.command.ReplayState[1] != 0; }
bool Mapping(const Program& p) { return p.pieces.TraceCurveOption == 1; }

// The two target points: steps 1 and 2 when mapping, else 2 and 3 (step 1
// is where the curve was clicked down).
void Targets(const Program& p, float& x1, float& y1, float& x2, float& y2) {
  const auto& in = p.command.input;
  const size_t a = Mapping(p) ? 0 : 1;
  x1 = in.StepX[a], y1 = in.StepY[a], x2 = in.StepX[a + 1], y2 = in.StepY[a + 1];
}

void WriteCurveRecords(Program& p) {
  if (p.command.MacroLayer <= 6) return;
  const store::AuxPointBuffer& a = p.work.Aux;
  std::vector<std::string> lines;
  lines.push_back(store::JournalLine().Int(-63).Int(p.pieces.TraceCurveOption).text());
  for (int16_t i = 1; i <= a.Count; ++i)
    lines.push_back(store::JournalLine().Int(-64).Single(a.X[i]).Single(a.Y[i]).Int(a.PointMark[i]).Int(a.SectionMark[i]).text());
  try {
    store::AppendJournalLines(p, store::kLayerJournalFile, lines);
  } catch (const vb::Error& e) {
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
  }
}

// The stretch of the placed curve between the feet of the two targets,
// both ends corners; false when a target is 64 pixels or more from it.
bool CutOutStretch(Program& p) {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  Targets(p, x1, y1, x2, y2);
  p.pick.PickCursorX = x1, p.pick.PickCursorY = y1;
  const int16_t s1 = NearestWorkSegment(p);
  const float f1x = p.pick.PickFoundX, f1y = p.pick.PickFoundY;
  p.pick.PickCursorX = x2, p.pick.PickCursorY = y2;
  const int16_t s2 = NearestWorkSegment(p);
  const float f2x = p.pick.PickFoundX, f2y = p.pick.PickFoundY;
  if (s1 == 0 || s2 == 0) return false;
  drafting::OutlineBuffer& chain = p.redraw.PolylineBufferA;
  store::AuxPointBuffer& a = p.work.Aux;
  int16_t n = 0;
  const auto put = [&](float x, float y, int16_t flag) {
    ++n;
    chain.X[n] = x, chain.Y[n] = y, chain.Pen[n] = flag;
  };
  put(f1x, f1y, -1);
  if (s1 >= s2)
    for (int16_t i = s1; i >= s2 + 1; --i) put(a.X[i], a.Y[i], a.PointMark[i]);
  else
    for (int16_t i = static_cast<int16_t>(s1 + 1); i <= s2; ++i) put(a.X[i], a.Y[i], a.PointMark[i]);
  put(f2x, f2y, -1);
  chain.Count = n;
  store::ClearWorkBuffers(p, 0, 0, 1);
  a.Count = n;
  for (int16_t i = 1; i <= n; ++i) {
    a.X[i] = chain.X[i], a.Y[i] = chain.Y[i];
    a.PointMark[i] = chain.Pen[i] != 0 ? int16_t{1} : int16_t{0};
    a.SectionMark[i] = chain.Pen[i] < 0 ? int16_t{1} : int16_t{0};
    a.FixedMark[i] = 0;
  }
  PreviewTraceCurve(p, 0);
  chain.Count = 0;
  return true;
}

// The curve the command lays, into the AuxPointBuffer, and its records;
// false when there is none to lay.
bool PlaceCurve(Program& p, bool wholeCurve) {
  if (CurrentTracePointCount(p) < 2) return false;
  store::AuxPointBuffer& a = p.work.Aux;
  if (Mapping(p)) {
    PreviewTraceCurve(p, 0);
    // Read again: the OutlineBuffer is every command's.
    if (!ReadWriteTraceSlot(p, 1, p.pieces.CurrentTraceSlot, 1)) return false;
    const drafting::OutlineBuffer& o = p.outline;
    const int16_t n = CurrentTracePointCount(p);
    a.Count = n;
    for (int16_t i = 1; i <= n; ++i) {
      const int16_t pen = o.Pen[i];
      a.X[i] = o.X[i], a.Y[i] = o.Y[i], a.FixedMark[i] = 0;
      a.PointMark[i] = pen == kTracePenUp ? int16_t{-1} : pen == -1 ? int16_t{1} : pen;
      a.SectionMark[i] = pen == kTracePenUp || pen == -1 ? int16_t{1} : int16_t{0};
    }
  } else if (!wholeCurve) {
    if (!CutOutStretch(p)) return false;
  }
  if (a.Count < 2) return false;
  WriteCurveRecords(p);
  return true;
}

// Every curve point carried so that the pair (bx1, by1)-(bx2, by2) lands on
// (tx1, ty1)-(tx2, ty2).
void MapCurve(Program& p, float bx1, float by1, float bx2, float by2, float tx1, float ty1, float tx2, float ty2) {
  p.tools->Depend(0, bx1, by1, bx2, by2);
  p.tools->Depend(1, tx1, ty1, tx2, ty2);
  store::AuxPointBuffer& a = p.work.Aux;
  for (int16_t i = 1; i <= a.Count; ++i) {
    float x = a.X[i], y = a.Y[i];
    p.tools->Depend(2, x, y, a.X[i], a.Y[i]);
  }
}

void MapOntoTargets(Program& p) {
  const store::AuxPointBuffer& a = p.work.Aux;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  Targets(p, x1, y1, x2, y2);
  MapCurve(p, a.X[1], a.Y[1], a.X[a.Count], a.Y[a.Count], x1, y1, x2, y2);
}

bool CurveToCut(Program& p) {
  if (!Replaying(p)) {
    if (Mapping(p) && !Confirmed(p, 3)) return false;
    if (!PlaceCurve(p, false)) return false;
  }
  if (p.work.Aux.Count < 2) return false;
  MapOntoTargets(p);
  return RunCutExecution(p, false);
}

bool CurveToFacing(Program& p) {
  if (!Replaying(p) && !PlaceCurve(p, false)) return false;
  if (p.work.Aux.Count < 2) return false;
  MapOntoTargets(p);
  const auto& in = p.command.input;
  const size_t side = Mapping(p) ? 2 : 3;
  return RunFacingExecution(p, in.StepElement[side], in.StepX[side + 1], in.StepY[side + 1], false);
}

// "CrvToMod": the outline between two control points replaced by the
// curve, its interior control points numbered (value 2 at a corner, 1 where
// smooth), its other points unnumbered; the two control points stay.
bool CurveToModify(Program& p) {
  const auto& in = p.command.input;
  store::AuxPointBuffer& a = p.work.Aux;
  if (!Replaying(p)) {
    if (Mapping(p) && !Confirmed(p, 3)) return false;
    if (!PlaceCurve(p, false)) return false;
  }
  const int16_t h = p.store.CurrentObject;
  const auto& list = p.drawing.TempPoints;
  const size_t first = Mapping(p) ? 0 : 1;
  int16_t i1 = in.StepElement[first], i2 = in.StepElement[first + 1];
  const int16_t n = list.Count;
  if (h == 0 || a.Count < 2 || i1 < 1 || i1 > n || i2 < 1 || i2 > n || i1 == i2) return false;
  const float x1 = list.X[i1], y1 = list.Y[i1], x2 = list.X[i2], y2 = list.Y[i2];
  if (Replaying(p) && p.files.GraphFileVersion == 4 &&
      std::hypot(a.X[1] - x1, a.Y[1] - y1) > std::hypot(a.X[1] - x2, a.Y[1] - y2))
    for (int16_t i = 1, j = a.Count; i < j; ++i, --j) std::swap(a.X[i], a.X[j]), std::swap(a.Y[i], a.Y[j]);
  store::DrawTempPoints(p, 2);
  store::DrawObject(p, h, 0);
  float bx1 = a.X[1], by1 = a.Y[1], bx2 = a.X[a.Count], by2 = a.Y[a.Count], tx1 = x1, ty1 = y1, tx2 = x2, ty2 = y2;
  p.tools->Depend(0, bx1, by1, bx2, by2);
  p.tools->Depend(1, tx1, ty1, tx2, ty2);
  // The outline is closed: control point 1 is also control point n.
  if (i2 > n / 2 && i1 == 1) i1 = n;
  if (i1 > n / 2 && i2 == 1) i2 = n;
  const bool forwards = i1 < i2;
  if (!forwards) p.tools->SwapPt(n, i1, i2);
  const int16_t v1 = list.VertexElement[i1], v2 = list.VertexElement[i2];
  auto& s = p.store;
  for (int16_t e = s.ElemNext[v1]; e != v2 && e != 0 && e != v1;) {
    const int16_t next = s.ElemNext[e];
    store::DeleteObjectVertex(p, e);
    e = next;
  }
  if (p.files.GraphFileVersion == 4) {
    s.ElemValue[v1] = i1 == 1 ? 0.0f : 2.0f;
    s.ElemValue[v2] = 2;
  }
  s.InsertAnchors[1] = v1;
  const int16_t numbering = s.NumberingLayer, replayed = p.command.ReplayState[1];
  const auto add = [&](int16_t i) {
    float x = 0, y = 0;
    p.tools->Depend(2, a.X[i], a.Y[i], x, y);
    const bool numbered = a.PointMark[i] != 0;
    s.NumberingLayer = numbered ? p.command.MacroLayer : int16_t{0};
    p.command.ReplayState[1] = numbered ? p.command.ReplayState[0] : int16_t{0};
    float value = numbered && a.SectionMark[i] != 0 ? 2.0f : 1.0f;
    store::AddObjectVertex(p, 31, x, y, value, 0);
    s.NumberingLayer = numbering, p.command.ReplayState[1] = replayed;
  };
  if (forwards)
    for (int16_t i = 2; i < a.Count; ++i) add(i);
  else
    for (int16_t i = static_cast<int16_t>(a.Count - 1); i >= 2; --i) add(i);
  store::ClearWorkBuffers(p, 0, 0, 1);
  s.InsertAnchors[1] = 0;
  store::LoadCurveToTempPoints(p, h);
  geomutil::UpdateObjectBounds(p, h);
  store::DrawObject(p, h, 5);
  store::DrawTempPoints(p, 1);
  return true;
}

// "CrvToSym": in Reference mode the curve stays where it was clicked down;
// a replay carries it by the positions the journal recorded for the two
// reference points onto their positions in the size being drawn.
bool CurveToSymbol(Program& p) {
  const auto& in = p.command.input;
  if (!Replaying(p)) {
    if (Mapping(p) && !Confirmed(p, 3)) return false;
    if (!PlaceCurve(p, true)) return false;
  }
  store::AuxPointBuffer& a = p.work.Aux;
  if (a.Count < 2) return false;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  Targets(p, x1, y1, x2, y2);
  if (Mapping(p))
    MapCurve(p, a.X[1], a.Y[1], a.X[a.Count], a.Y[a.Count], x1, y1, x2, y2);
  else
    MapCurve(p, in.StepJournalX[1], in.StepJournalY[1], in.StepJournalX[2], in.StepJournalY[2], x1, y1, x2, y2);
  DrawPointBuffer(p, 1);
  return true;
}

}  // namespace

void RunTraceBlock(Program& p) {
  auto& r = p.command.record;
  const std::string& verb = r.CommandVerb;
  bool done = true;
  if (verb == "SetLength") {
    done = SetLength(p);
  } else if (verb == "MirrTra") {
    done = MirrorTrace(p);
  } else if (verb == "DelTra") {
    done = DeleteTrace(p);
  } else if (verb == "CrvToMod") {
    done = CurveToModify(p);
  } else if (verb == "CrvToCut") {
    done = CurveToCut(p);
  } else if (verb == "CrvToFac") {
    done = CurveToFacing(p);
  } else if (verb == "CrvToSym") {
    done = CurveToSymbol(p);
  } else {
    RunTraceRecordVerb(p, verb, done);
  }
  if (done) r.CommandDone = 1;
}

}  // namespace tamsu::pieces
