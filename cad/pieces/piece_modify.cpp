// cad/pieces: the piece modify executor (piece_modify.h).
#include "cad/pieces/piece_modify.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cad/command/executors.h"
#include "cad/drafting/fillets.h"
#include "cad/geomutil/extents.h"
#include "cad/geomutil/numeric.h"
#include "cad/geomutil/spline.h"
#include "cad/geomutil/text_store.h"
#include "cad/grading/replay.h"
#include "cad/pieces/piece_select.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/curves.h"
#include "cad/store/draw_elements.h"
#include "cad/store/draw_objects.h"
#include "cad/store/element_store.h"
#include "cad/store/journal_file.h"
#include "cad/store/journal_length.h"
#include "cad/store/layers.h"
#include "cad/store/redraw.h"
#include "cad/store/output_device.h"
#include "cad/store/traces.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"
#include "common/vb_number.h"
#include "common/vb_value.h"
#include "common/vb_text_file.h"
#include "geometry/tools.h"

namespace tamsu::pieces {

namespace {

using store::TempPointList;

constexpr float kDegreesToRadians = 0.017453292519943278f;
constexpr int16_t kSelectionColour = 5;
constexpr int kWalkLimit = 32767;  // a walk along ElemNext never goes round more than the store

bool Replaying(const Program& p) { return p.command.ReplayState[1] != 0; }
bool Journaled(const Program& p) { return p.command.MacroLayer > 6; }
bool SeamMode(const Program& p) { return p.pieces.ModifySeamOption == 1; }

// False: the write failed (and was told). The command is then no longer
// journaled: its later records are not tried (the fault is told once), and
// RunPcsModifyCommand takes what it wrote off the journal again.
bool WriteRecord(Program& p, const store::JournalLine& line) {
  if (!Journaled(p)) return true;
  try {
    store::AppendJournalLines(p, store::kLayerJournalFile, {line.text()});
  } catch (const vb::Error& e) {
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
    p.command.MacroLayer = 0;
    return false;
  }
  return true;
}

// The pen code of control point k: the units digit (the list keeps the tens).
int16_t Pen(const Program& p, int16_t k) { return static_cast<int16_t>(p.drawing.TempPoints.PenCode[k] % 10); }
bool IsCurvePoint(const Program& p, int16_t k) { return Pen(p, k) % 2 != 0; }

int16_t SectionCount(const Program& p) {
  const int16_t n = p.settings.CurveSectionCount;
  if (n >= 1) return n;
  return std::max<int16_t>(1, p.settings.DefaultSectionCount);
}

// The start of the run that holds k: back from k - 1 while curve points.
int16_t RunStartBefore(const Program& p, int16_t k) {
  int16_t s = static_cast<int16_t>(k - 1);
  while (s > 1 && Pen(p, s) == 1) --s;
  return std::max<int16_t>(s, 1);
}
// The end of the run that holds k: forward from k + 1 while curve points.
int16_t RunEndAfter(const Program& p, int16_t k) {
  const int16_t n = p.drawing.TempPoints.Count;
  int16_t e = static_cast<int16_t>(k + 1);
  while (e < n && Pen(p, e) == 1) ++e;
  return std::min(e, n);
}

int16_t VertexType(const Program& p) { return SeamMode(p) ? store::ElemSeamVertex : store::ElemOutlineVertex; }

// The piece's point counter: the service element that numbers the chain.
int16_t CounterElement(const Program& p) {
  return store::ServiceElement(p.store, p.store.CurrentObject, SeamMode(p) ? 2 : 1);
}

// Numbering and journaling off while vertices are added with given numbers.
struct NumberingSuspended {
  Program& p;
  int16_t numbering, replay;
  explicit NumberingSuspended(Program& q) : p(q), numbering(q.store.NumberingLayer), replay(q.command.ReplayState[1]) {
    p.store.NumberingLayer = 0;
    p.command.ReplayState[1] = 0;
    if (SeamMode(p)) p.command.record.FamilyColour = p.shell.layout.DimensionColour;
  }
  ~NumberingSuspended() {
    p.store.NumberingLayer = numbering;
    p.command.ReplayState[1] = replay;
    p.command.record.FamilyColour = p.shell.layout.PatternColour;
  }
  NumberingSuspended(const NumberingSuspended&) = delete;
  NumberingSuspended& operator=(const NumberingSuspended&) = delete;
};

// A vertex after InsertAnchors[1]; number 0 unnumbered.
int16_t AddVertex(Program& p, float x, float y, float value, int16_t number) {
  return store::AddObjectVertexCarryingNumber(p, VertexType(p), x, y, value, number);
}

void ReloadChain(Program& p) {
  if (SeamMode(p)) {
    int16_t last = 0;
    CollectPieceControlPoints(p, last, 0);
  } else {
    store::LoadCurveToTempPoints(p, p.store.CurrentObject);
  }
  TempPointList& t = p.drawing.TempPoints;
  for (int16_t i = 1; i <= t.Count; ++i) t.Fixed[i] = 1;
}

// ---- Erase, redraw, the common end ----------------------------------------------

void ErasePiece(Program& p) {
  p.pieces.ReloadPoints = 0;
  store::DrawTempPoints(p, 2);
  store::DrawObject(p, p.store.CurrentObject, 0);
}

void RedrawModifiedPiece(Program& p) {
  // The chain edited is reloaded, the seam's in seam mode (the common end
  // has done that already).
  if (p.pieces.ReloadPoints != 0 && !SeamMode(p)) ReloadChain(p);
  p.pieces.ReloadPoints = 0;
  p.store.InsertAnchors[1] = 0;
  const int16_t h = p.store.CurrentObject;
  geomutil::UpdateObjectBounds(p, h);
  store::DrawObject(p, h, kSelectionColour);
  store::DrawTempPoints(p, 1);
  if (p.traces.GradeTraceMode >= 2) store::TraceObjectVertices(p, h);
}

bool CommonEnd(Program& p) {
  if (SeamMode(p)) {
    ReloadChain(p);
    // The replay's switch back to the outline is owed only for a switch
    // the journal holds.
    if (Journaled(p) && WriteRecord(p, store::JournalLine().Int(-71).Int(1))) p.command.AutoCurveJournaled = 2;
  }
  RedrawModifiedPiece(p);
  return true;
}

// ---- Two-point transform --------------------------------------------------------

struct Pt {
  float x = 0, y = 0;
};
Pt At(const Program& p, int16_t k) { return {p.drawing.TempPoints.X[k], p.drawing.TempPoints.Y[k]}; }
void SetAt(Program& p, int16_t k, Pt v) {
  p.drawing.TempPoints.X[k] = v.x;
  p.drawing.TempPoints.Y[k] = v.y;
}

// The similarity that carries base1 -> base2 onto target1 -> target2.
void SetTransform(Program& p, Pt b1, Pt b2, Pt t1, Pt t2) {
  p.tools->Depend(0, b1.x, b1.y, b2.x, b2.y);
  p.tools->Depend(1, t1.x, t1.y, t2.x, t2.y);
}
Pt Map(Program& p, Pt v) {
  Pt out;
  p.tools->Depend(2, v.x, v.y, out.x, out.y);
  return out;
}

}  // namespace

// ---- Shared steps ----------------------------------------------------------------

void RegenerateRun(Program& p, int16_t s, int16_t e) {
  TempPointList& t = p.drawing.TempPoints;
  store::ElementStore& st = p.store;
  geomutil::ControlPointList& ctrl = p.curve.CurveControlPoints;
  drafting::OutlineBuffer& out = p.outline;
  ctrl.Count = 0;
  out.Count = 0;
  if (e - s < 1 || s < 1 || e > t.Count) return;
  const int16_t sections = SectionCount(p);
  const int16_t first = t.VertexElement[s], last = t.VertexElement[e];
  if (e - s >= 2) {
    for (int16_t k = s; k <= e; ++k)
      if (!geomutil::AppendControlPoint(ctrl, t.X[k], t.Y[k])) break;
    int16_t sc = sections;
    geomutil::GenerateCurvePoints(ctrl, sc, sc, out);
    if (out.Count < 2) {
      // No curve through these points (two of them coincide): the control
      // points go onto their vertices, the samples stay.
      for (int16_t k = s; k <= e; ++k)
        if (t.VertexElement[k] != 0) st.ElemX[t.VertexElement[k]] = t.X[k], st.ElemY[t.VertexElement[k]] = t.Y[k];
      ctrl.Count = 0;
      return;
    }
    bool fits = true;
    int16_t el = first, k = s;
    for (int16_t j = 1; j <= out.Count && fits; ++j) {
      if (el == 0) fits = false;
      else if ((j - 1) % sections != 0) fits = st.ElemNumber[el] == 0;
      else if (k > e || st.ElemNumber[el] != t.VertexNumber[k]) fits = false;
      else ++k;
      if (!fits) break;
      st.ElemX[el] = out.X[j];
      st.ElemY[el] = out.Y[j];
      if (j < out.Count) el = st.ElemNext[el];
    }
    if (fits && el == last) {
      ctrl.Count = 0;
      out.Count = 0;
      return;
    }
  } else {
    out.Count = 2;
    out.X[1] = t.X[s], out.Y[1] = t.Y[s];
    out.X[2] = t.X[e], out.Y[2] = t.Y[e];
  }
  // Rebuild: the vertices between the two ends go, and come again from the
  // generated points; each control point keeps its number and its tens.
  std::map<int16_t, int16_t> tens;  // by control-point number
  for (int n = 0; n < kWalkLimit && first != 0; ++n) {
    const int16_t el = st.ElemNext[first];
    if (el == last || el == 0 || st.ElemType[el] != st.ElemType[first]) break;
    if (st.ElemNumber[el] != 0)
      tens[st.ElemNumber[el]] = static_cast<int16_t>(static_cast<int32_t>(std::lrint(st.ElemValue[el])) / 10 * 10);
    store::DeleteObjectVertex(p, el);
  }
  if (out.Count >= 3) {
    p.pieces.ReloadPoints = 1;
    st.InsertAnchors[1] = first;
    {
      NumberingSuspended off(p);
      int16_t k = s;
      for (int16_t j = 2; j < out.Count; ++j) {
        if ((j - 1) % sections != 0) {
          AddVertex(p, out.X[j], out.Y[j], 1, 0);
        } else {
          ++k;
          const auto it = tens.find(t.VertexNumber[k]);
          const float value = static_cast<float>((it != tens.end() ? it->second : 0) + 1);
          const int16_t v = AddVertex(p, out.X[j], out.Y[j], value, t.VertexNumber[k]);
          if (k <= e) t.VertexElement[k] = v;
        }
      }
    }
    st.InsertAnchors[1] = 0;
  }
  if (first != 0) st.ElemX[first] = out.X[1], st.ElemY[first] = out.Y[1];
  if (last != 0) st.ElemX[last] = out.X[out.Count], st.ElemY[last] = out.Y[out.Count];
  ctrl.Count = 0;
  out.Count = 0;
}

void RegenerateAroundPoint(Program& p, int16_t k) {
  TempPointList& t = p.drawing.TempPoints;
  if (k < 1 || k > t.Count) return;
  if (k == 1) t.X[t.Count] = t.X[1], t.Y[t.Count] = t.Y[1];
  if (IsCurvePoint(p, k)) {
    RegenerateRun(p, RunStartBefore(p, k), RunEndAfter(p, k));
    return;
  }
  const int16_t e = k == 1 ? t.Count : k;
  RegenerateRun(p, RunStartBefore(p, e), e);
  RegenerateRun(p, k, RunEndAfter(p, k));
}

bool NumberingIsSequential(const Program& p) {
  const TempPointList& t = p.drawing.TempPoints;
  for (int16_t k = 1; k <= t.Count; ++k) {
    const int16_t n = t.VertexNumber[k];
    if (n != k && n != k + store::kSeamNumberBase) return false;
  }
  if (p.files.GraphFileVersion != 4) return true;
  const int16_t counter = p.store.ElemNumber[CounterElement(p)];
  for (int16_t k = 1; k <= t.Count; ++k) {
    const int16_t n = t.VertexNumber[k];
    if (n == counter || n - store::kSeamNumberBase == counter) return true;
  }
  return false;
}

namespace {

// ---- Moves -----------------------------------------------------------------------

int16_t ControlPoint(const Program& p, int n) {
  const int16_t k = p.command.input.StepElement[static_cast<size_t>(n - 1)];
  return k >= 1 && k <= p.drawing.TempPoints.Count ? k : int16_t{0};
}
Pt Pick(const Program& p, int n) {
  const auto& in = p.command.input;
  return {in.StepX[static_cast<size_t>(n - 1)], in.StepY[static_cast<size_t>(n - 1)]};
}
void SetPick(Program& p, int n, Pt v) {
  auto& in = p.command.input;
  in.StepX[static_cast<size_t>(n - 1)] = v.x;
  in.StepY[static_cast<size_t>(n - 1)] = v.y;
}
bool FreePick(const Program& p, int n) { return p.command.input.StepSnapKind[static_cast<size_t>(n - 1)] == 0; }

// The free pick a reference-point record maps onto the rebuilt outline:
// after -3 the step's recorded coordinates, after an older program's -4 the
// third point of the record.
Pt RecordedPick(const Program& p, size_t step) {
  const grading::GradingState& g = p.grading;
  if (g.ReplayTransformMode == -4) return {g.ReplayPoints[4], g.ReplayPoints[5]};
  return {p.command.input.StepJournalX[step], p.command.input.StepJournalY[step]};
}
float Value(const Program& p, int n) { return p.command.input.StepValue[static_cast<size_t>(n - 1)]; }
bool Verb(const Program& p, std::string_view v) { return p.command.record.CommandVerb == v; }

// The neighbours of control point k.
struct Neighbours {
  int16_t s = 0, e = 0;
};
Neighbours NeighboursOf(const Program& p, int16_t k) {
  const int16_t n = p.drawing.TempPoints.Count;
  Neighbours b;
  b.s = k == 1 ? static_cast<int16_t>(n - 1) : static_cast<int16_t>(k - 1);
  b.e = std::min<int16_t>(static_cast<int16_t>(k + 1), n);
  if (b.s < 1) b.s = 1;
  return b;
}

// A target on a neighbouring control point would leave a span of no length.
bool TargetClear(const Program& p, int16_t k, Pt target) {
  if (Replaying(p)) return true;
  const Neighbours b = NeighboursOf(p, k);
  const TempPointList& t = p.drawing.TempPoints;
  for (int16_t i : {b.s, b.e})
    if (i != k && t.X[i] == target.x && t.Y[i] == target.y) return false;
  return true;
}

// The size the per-size moves belong to: the compare size when one is
// chosen, else the current size.
int16_t MoveSize(const Program& p) {
  return p.sizeTable.CompareSize >= 1 ? p.sizeTable.CompareSize : p.sizeTable.CurrentSize;
}

enum class Record { Go, Skip };

// The journal side of a move of control point k to the pick of step d: a
// per-size move belongs to its size only; a free pick is kept relative to
// the piece (-2 for a corner, -3 for a curve point) and mapped back in a
// replay. `relative` false: the move journals and maps nothing (ResetGrd,
// DirectLengs).
Record RecordMove(Program& p, int16_t k, int d, bool relative) {
  grading::GradingState& g = p.grading;
  const bool perSize = p.command.record.CommandVerb.find("UsCo") != std::string::npos;
  if (perSize) {
    if (Replaying(p)) {
      if (p.sizeTable.CurrentSize != p.pieces.JournalCompareSize) {
        g.ReplayTransformMode = 0;
        return Record::Skip;
      }
    } else if (Journaled(p)) {
      const int16_t size = MoveSize(p);
      const auto& names = p.sizeTable.SizeNames;
      const std::string name = size >= 1 && static_cast<size_t>(size) <= names.size() ? names[static_cast<size_t>(size - 1)] : "";
      WriteRecord(p, store::JournalLine().Int(-9).Int(size).Str(name));
    }
  }
  ErasePiece(p);
  const Neighbours b = NeighboursOf(p, k);
  if (Replaying(p)) {
    if (relative && FreePick(p, d)) {
      const size_t i = static_cast<size_t>(d - 1);
      if (g.ReplayTransformMode == -2) {
        SetPick(p, d, {At(p, k).x + g.ReplayOffsetX, At(p, k).y + g.ReplayOffsetY});
      } else if (g.ReplayTransformMode == -3 || g.ReplayTransformMode == -4) {
        SetTransform(p, {g.ReplayPoints[0], g.ReplayPoints[1]}, {g.ReplayPoints[2], g.ReplayPoints[3]}, At(p, b.s),
                     At(p, b.e));
        SetPick(p, d, Map(p, RecordedPick(p, i)));
      }
    }
    g.ReplayTransformMode = 0;
    return Record::Go;
  }
  if (relative && FreePick(p, d)) {
    const Pt target = Pick(p, d), at = At(p, k);
    if (!IsCurvePoint(p, k)) {
      g.ReplayOffsetX = target.x - at.x;
      g.ReplayOffsetY = target.y - at.y;
      WriteRecord(p, store::JournalLine().Int(-2).Single(g.ReplayOffsetX).Single(g.ReplayOffsetY));
    } else {
      const Pt s = At(p, b.s), e = At(p, b.e);
      WriteRecord(p, store::JournalLine().Int(-3).Single(s.x).Single(s.y).Single(e.x).Single(e.y));
    }
  }
  return Record::Go;
}

// The direction A->B of steps 1 and 2; false (message) when they coincide.
bool Direction(Program& p, float& a, float& b) {
  const Pt A = Pick(p, 1), B = Pick(p, 2);
  a = B.y - A.y;
  b = A.x - B.x;
  if (geomutil::FixThousandths(a * a + b * b) != 0) return true;
  words::ShowMessage(p, kMsgDirectionUndefined);
  return false;
}

// The foot of the perpendicular from q onto the line through c parallel to
// the direction (a, b) = (By - Ay, Ax - Bx).
Pt FootOnParallel(Pt c, Pt q, float a, float b) {
  const float c1 = a * c.x + b * c.y, c2 = a * q.y - b * q.x, n = a * a + b * b;
  return {(a * c1 - b * c2) / n, (b * c1 + a * c2) / n};
}

// "MovePt", "MoveUsCoPt", "ResetGrd", "DirectMove".
bool MoveOne(Program& p) {
  const bool direct = Verb(p, "DirectMove");
  const int16_t k = ControlPoint(p, direct ? 3 : 1);
  const int d = direct ? 4 : 2;
  if (k == 0) return false;
  float a = 0, b = 0;
  if (direct && !Direction(p, a, b)) return false;
  if (!TargetClear(p, k, Pick(p, d))) return false;
  if (RecordMove(p, k, d, !Verb(p, "ResetGrd")) == Record::Skip) return true;
  Pt target = Pick(p, d);
  if (direct) target = FootOnParallel(At(p, k), target, a, b);
  SetAt(p, k, target);
  RegenerateAroundPoint(p, k);
  return CommonEnd(p);
}

// The control points strictly between s and e follow the similarity that
// keeps `fixed` and carries c to the target.
void TransformSpan(Program& p, int16_t fixed, int16_t c, Pt target, int16_t s, int16_t e, bool fixedFirst) {
  const Pt f = At(p, fixed), from = At(p, c);
  if (fixedFirst) SetTransform(p, f, from, f, target);
  else SetTransform(p, from, f, target, f);
  for (int16_t i = static_cast<int16_t>(s + 1); i < e; ++i) SetAt(p, i, Map(p, At(p, i)));
}

// The runs from s (a run start) over k = s + 1..last, each at a corner; a
// curve point at `last` takes its run on to the next corner.
void RegenerateRuns(Program& p, int16_t from, int16_t last) {
  int16_t s = IsCurvePoint(p, from) ? RunStartBefore(p, from) : from;
  for (int16_t k = static_cast<int16_t>(from + 1); k <= last; ++k)
    if (!IsCurvePoint(p, k)) {
      RegenerateRun(p, s, k);
      s = k;
    }
  if (s < last) RegenerateRun(p, s, RunEndAfter(p, last));
}

// "MovePts", "MoveUsCoPts", "DirectMoves", "DirectLengs".
bool MoveRange(Program& p) {
  TempPointList& t = p.drawing.TempPoints;
  const bool direct = Verb(p, "DirectMoves") || Verb(p, "DirectLengs");
  const bool lengs = Verb(p, "DirectLengs");
  const int first = direct ? 3 : 1;
  int16_t a = ControlPoint(p, first), b = ControlPoint(p, first + 1);
  const int16_t c = ControlPoint(p, first + 2);
  const int d = direct ? 6 : 4;
  if (a == 0 || b == 0 || c == 0) return false;
  if (b < a) std::swap(a, b);
  if (a == 1 && b < c && c < t.Count) a = b, b = t.Count;
  float da = 0, db = 0;
  if (direct && !Direction(p, da, db)) return false;
  Pt target = Pick(p, d);
  if (lengs) {
    // The target comes from the typed length, before the check.
    const Pt A = Pick(p, 1), B = Pick(p, 2);
    float angle = 0;
    p.tools->Angles(A.x, A.y, B.x, B.y, angle);
    angle *= kDegreesToRadians;
    const float v = Value(p, 6);
    target = {At(p, c).x + v * std::cos(angle), At(p, c).y + v * std::sin(angle)};
  }
  if (!TargetClear(p, c, target)) return false;
  if (RecordMove(p, c, d, !lengs) == Record::Skip) return true;
  if (!lengs) target = Pick(p, d);  // mapped in a replay
  if (Verb(p, "DirectMoves")) target = FootOnParallel(At(p, c), target, da, db);
  SetPick(p, 7, target);
  const int16_t end = static_cast<int16_t>(t.Count + 1);
  if (a < c && c < b) {
    TransformSpan(p, a, c, target, a, c, true);
    TransformSpan(p, b, c, target, c, b, false);
  } else if (b < c) {
    TransformSpan(p, b, c, target, b, c, false);
    TransformSpan(p, a, c, target, c, end, true);
    TransformSpan(p, a, c, target, 0, a, true);
  } else {
    TransformSpan(p, b, c, target, b, end, false);
    TransformSpan(p, b, c, target, 0, c, false);
    TransformSpan(p, a, c, target, c, a, true);
  }
  SetAt(p, c, target);
  if (c == 1) SetAt(p, t.Count, target);
  if (c == t.Count) SetAt(p, 1, target);
  if (a < c && c < b) {
    RegenerateRuns(p, a, b);
  } else {
    RegenerateRuns(p, 1, a);
    RegenerateRuns(p, b, t.Count);
  }
  return CommonEnd(p);
}

// "ModifyMirrPcs": the translation executor has moved the point and does
// the rest.
bool ModifyMirrPcs(Program& p) {
  const int16_t k = p.command.input.StepElement[1];
  if (k >= 1 && k <= p.drawing.TempPoints.Count) RegenerateAroundPoint(p, k);
  return false;
}

// ---- Inserts, deletes, kinds -------------------------------------------------------

// Orders s, e as a span of the closed chain (SwapPt).
void OrderSpan(Program& p, int16_t& s, int16_t& e) { p.tools->SwapPt(p.drawing.TempPoints.Count, s, e); }

void SetVertexPen(Program& p, int16_t k, int16_t pen) {
  TempPointList& t = p.drawing.TempPoints;
  store::ElementStore& st = p.store;
  const int16_t v = t.VertexElement[k];
  if (v != 0) st.ElemValue[v] = static_cast<float>(static_cast<int32_t>(std::lrint(st.ElemValue[v])) / 10 * 10 + pen);
  t.PenCode[k] = static_cast<int16_t>(t.PenCode[k] / 10 * 10 + pen);
}

bool AlterVtx(Program& p) {
  const int16_t k = ControlPoint(p, 1);
  if (k == 0) return false;
  const int16_t s = RunStartBefore(p, k), e = RunEndAfter(p, k);
  if (Pen(p, k) == 2 && e - s >= 512) return false;
  ErasePiece(p);
  if (Pen(p, k) != 2) {
    SetVertexPen(p, k, 2);
    RegenerateRun(p, s, k);
    RegenerateRun(p, k, e);
  } else {
    SetVertexPen(p, k, 1);
    RegenerateRun(p, s, e);
  }
  p.pieces.ReloadPoints = 1;
  return CommonEnd(p);
}

// Opens n entries at e (entries e.. move up by n), renumbering the later
// control points when the numbering is sequential; the new entries are
// curve points without a vertex yet.
void OpenEntries(Program& p, int16_t e, int16_t n, bool sequential) {
  TempPointList& t = p.drawing.TempPoints;
  store::ElementStore& st = p.store;
  store::TempPointMoves& m = p.work.TempMoves;
  for (int16_t k = t.Count; k >= e; --k) {
    if (sequential && t.VertexElement[k] != 0) {
      int16_t& number = st.ElemNumber[t.VertexElement[k]];
      number = static_cast<int16_t>(number + n);
      t.VertexNumber[k] = number;
    }
    const int16_t to = static_cast<int16_t>(k + n);
    t.X[to] = t.X[k], t.Y[to] = t.Y[k], t.PenCode[to] = t.PenCode[k], t.Fixed[to] = t.Fixed[k];
    t.VertexNumber[to] = t.VertexNumber[k], t.VertexElement[to] = t.VertexElement[k];
    m.OldX[to] = m.OldX[k], m.OldY[to] = m.OldY[k];
  }
  t.Count = static_cast<int16_t>(t.Count + n);
}

// Version 4 numbers the piece's vertices after the chain on; they follow a
// change of the chain's numbers.
void RenumberAfterChain(Program& p, int16_t by) {
  if (p.files.GraphFileVersion != 4) return;
  store::ElementStore& st = p.store;
  const int16_t h = st.CurrentObject;
  const int16_t from = store::SectionEnd(st, h, SeamMode(p) ? 2 : 1), to = store::ObjectEnd(st, h);
  if (from == 0 || from == to) return;
  for (int16_t e = st.ElemNext[from], n = 0; e != 0 && n < kWalkLimit; e = st.ElemNext[e], ++n) {
    if (st.ElemNumber[e] != 0) st.ElemNumber[e] = static_cast<int16_t>(st.ElemNumber[e] + by);
    if (e == to) break;
  }
}

// The new entry i takes the next number: its predecessor's + 1 when the
// numbering is sequential, else the piece's counter.
void NumberNewEntry(Program& p, int16_t i, bool sequential) {
  TempPointList& t = p.drawing.TempPoints;
  int16_t& counter = p.store.ElemNumber[CounterElement(p)];
  counter = static_cast<int16_t>(counter + 1);
  // An entry opened at the list's start has no predecessor: it takes 1.
  const int16_t before = i > 1 ? t.VertexNumber[i - 1] : int16_t{0};
  t.VertexNumber[i] = sequential ? static_cast<int16_t>(before + 1) : counter;
  t.VertexElement[i] = 0;
  t.PenCode[i] = 1;
  t.Fixed[i] = 1;
}

// The run around the entries inserted before e.
void RegenerateInserted(Program& p, int16_t e) {
  const int16_t s = RunStartBefore(p, e);
  RegenerateRun(p, s, RunEndAfter(p, s));
  p.pieces.ReloadPoints = 1;
}

bool IsrCtrlPt(Program& p) {
  TempPointList& t = p.drawing.TempPoints;
  grading::GradingState& g = p.grading;
  int16_t s = ControlPoint(p, 1), e = ControlPoint(p, 2);
  if (s == 0 || e == 0) return false;
  if (Replaying(p)) {
    if (FreePick(p, 3) && (g.ReplayTransformMode == -3 || g.ReplayTransformMode == -4)) {
      SetTransform(p, {g.ReplayPoints[0], g.ReplayPoints[1]}, {g.ReplayPoints[2], g.ReplayPoints[3]}, At(p, s),
                   At(p, e));
      SetPick(p, 3, Map(p, RecordedPick(p, 2)));
    }
    g.ReplayTransformMode = 0;
  } else {
    if (t.Count > kPieceControlPoints) {
      words::ShowMessage(p, kMsgPointsDoNotFit);
      return false;
    }
    if (FreePick(p, 3)) {
      const Pt a = At(p, s), b = At(p, e);
      WriteRecord(p, store::JournalLine().Int(-3).Single(a.x).Single(a.y).Single(b.x).Single(b.y));
    }
  }
  OrderSpan(p, s, e);
  ErasePiece(p);
  const bool sequential = NumberingIsSequential(p);
  OpenEntries(p, e, 1, sequential);
  SetAt(p, e, Pick(p, 3));
  if (sequential) RenumberAfterChain(p, 1);
  NumberNewEntry(p, e, sequential);
  RegenerateInserted(p, e);
  return CommonEnd(p);
}

bool IsrCtrlsPt(Program& p) {
  TempPointList& t = p.drawing.TempPoints;
  int16_t s = ControlPoint(p, 1), e = ControlPoint(p, 2);
  if (s == 0 || e == 0) return false;
  const float typed = Value(p, 3);
  const long n = std::isfinite(typed) ? std::lrint(typed) : 0;
  if (n < 1) return false;
  if (t.Count + n > kPieceControlPoints + 1) {
    words::ShowMessage(p, kMsgPointsDoNotFit);
    return false;
  }
  OrderSpan(p, s, e);
  const Pt A = At(p, s), B = At(p, e);
  ErasePiece(p);
  const bool sequential = NumberingIsSequential(p);
  const int16_t count = static_cast<int16_t>(n);
  OpenEntries(p, e, count, sequential);
  for (int16_t j = 1; j <= count; ++j) {
    const int16_t i = static_cast<int16_t>(s + j);
    const float f = static_cast<float>(j) / static_cast<float>(count + 1);
    SetAt(p, i, {A.x + (B.x - A.x) * f, A.y + (B.y - A.y) * f});
    NumberNewEntry(p, i, sequential);
  }
  if (sequential) RenumberAfterChain(p, count);
  RegenerateInserted(p, static_cast<int16_t>(e + count));
  return CommonEnd(p);
}

bool DelCtrlPt(Program& p) {
  TempPointList& t = p.drawing.TempPoints;
  store::ElementStore& st = p.store;
  store::TempPointMoves& m = p.work.TempMoves;
  const int16_t k = ControlPoint(p, 1);
  // The closing entry goes with the first: deleting it would open the outline.
  if (k <= 1 || k >= t.Count || t.Count < 5) return false;
  ErasePiece(p);
  if (t.VertexElement[k] != 0) store::DeleteObjectVertex(p, t.VertexElement[k]);
  const bool sequential = NumberingIsSequential(p);
  for (int16_t j = k; j < t.Count; ++j) {
    const int16_t from = static_cast<int16_t>(j + 1);
    if (sequential && t.VertexElement[from] != 0) {
      int16_t& number = st.ElemNumber[t.VertexElement[from]];
      number = static_cast<int16_t>(number - 1);
      t.VertexNumber[from] = number;
    }
    t.X[j] = t.X[from], t.Y[j] = t.Y[from], t.PenCode[j] = t.PenCode[from], t.Fixed[j] = t.Fixed[from];
    t.VertexNumber[j] = t.VertexNumber[from], t.VertexElement[j] = t.VertexElement[from];
    m.OldX[j] = m.OldX[from], m.OldY[j] = m.OldY[from];
  }
  t.PenCode[t.Count] = 0, t.VertexNumber[t.Count] = 0, t.Fixed[t.Count] = 0, t.VertexElement[t.Count] = 0;
  t.Count = static_cast<int16_t>(t.Count - 1);
  if (sequential && p.files.GraphFileVersion == 4) {
    int16_t& counter = st.ElemNumber[CounterElement(p)];
    counter = static_cast<int16_t>(counter - 1);
    RenumberAfterChain(p, -1);
  }
  const int16_t s = RunStartBefore(p, k);
  RegenerateRun(p, s, RunEndAfter(p, s));
  p.pieces.ReloadPoints = 1;
  return CommonEnd(p);
}

bool ItvMove(Program& p) {
  TempPointList& t = p.drawing.TempPoints;
  store::ElementStore& st = p.store;
  int16_t s = ControlPoint(p, 1), e = ControlPoint(p, 2);
  if (s == 0 || e == 0) return false;
  const bool x = Verb(p, "ItvMoveX");
  const float v = Value(p, 3);
  ErasePiece(p);
  OrderSpan(p, s, e);
  std::vector<int16_t> moved;  // each vertex once, also where the closing point meets the walk
  const auto move = [&](int16_t el) {
    if (el == 0 || std::find(moved.begin(), moved.end(), el) != moved.end()) return;
    moved.push_back(el);
    (x ? st.ElemX[el] : st.ElemY[el]) += v;
  };
  const int16_t last = t.VertexElement[e];
  for (int16_t el = t.VertexElement[s], n = 0; el != 0 && n < kWalkLimit; el = st.ElemNext[el], ++n) {
    move(el);
    if (el == last) break;
  }
  if (s == 1) move(t.VertexElement[t.Count]);
  if (e == t.Count) move(t.VertexElement[1]);
  p.pieces.ReloadPoints = 1;
  return CommonEnd(p);
}

// ---- Point grading ----------------------------------------------------------------

// XGrd, YGrd: the two points v apart about their midpoint, the one beyond
// it staying beyond; on equal coordinates step 1's below, step 2's above.
bool AxisGrade(Program& p, bool x) {
  TempPointList& t = p.drawing.TempPoints;
  const int16_t P = ControlPoint(p, 1), Q = ControlPoint(p, 2);
  if (P == 0 || Q == 0) return false;
  ErasePiece(p);
  auto& coord = x ? t.X : t.Y;
  const float v = Value(p, 3), m = (coord[P] + coord[Q]) * 0.5f;
  const bool equal = coord[P] == coord[Q];
  coord[P] = coord[P] > m ? m + v * 0.5f : m - v * 0.5f;
  RegenerateAroundPoint(p, P);
  coord[Q] = coord[Q] > m || equal ? m + v * 0.5f : m - v * 0.5f;
  RegenerateAroundPoint(p, Q);
  return CommonEnd(p);
}

Pt RelTarget(const Program& p) {
  const Pt r = Pick(p, 1);
  const std::string& v = p.command.record.CommandVerb;
  if (v.starts_with("RelXYGrd")) return {r.x + Value(p, 3), r.y + Value(p, 4)};
  if (v.starts_with("RelXGrd")) return {r.x + Value(p, 3), r.y};
  return {r.x, r.y + Value(p, 3)};
}

bool RelGrade(Program& p) {
  const int16_t P = ControlPoint(p, 2);
  if (P == 0) return false;
  ErasePiece(p);
  const Pt target = RelTarget(p);
  SetPick(p, 7, target);
  SetAt(p, P, target);
  RegenerateAroundPoint(p, P);
  return CommonEnd(p);
}

bool RelGrades(Program& p) {
  TempPointList& t = p.drawing.TempPoints;
  const bool xy = p.command.record.CommandVerb == "RelXYGrds";
  const Pt target = RelTarget(p);
  SetPick(p, 7, target);
  int16_t a = ControlPoint(p, xy ? 5 : 4), b = ControlPoint(p, xy ? 6 : 5);
  const int16_t P = ControlPoint(p, 2);
  if (a == 0 || b == 0 || P == 0) return false;
  if (a > b) std::swap(a, b);
  if (a == 1 && b < P && P < t.Count) a = b, b = t.Count;
  if (!(a < P && P < b)) return false;
  ErasePiece(p);
  TransformSpan(p, a, P, target, a, P, true);
  TransformSpan(p, b, P, target, P, b, false);
  SetAt(p, P, target);
  RegenerateRuns(p, a, b);
  return CommonEnd(p);
}

// ChnCacuGrdMth: the stretch P1..P2 rebuilt from its recorded shape by
// method 0 (similar), 1 (X,Y ratio) or 2 (spread).
bool ChnCacuGrdMth(Program& p) {
  TempPointList& t = p.drawing.TempPoints;
  store::ElementStore& st = p.store;
  store::AuxPointBuffer& aux = p.work.Aux;
  int16_t P1 = ControlPoint(p, 1), P2 = ControlPoint(p, 2);
  if (P1 == 0 || P2 == 0) return false;
  const long method = std::lrint(Value(p, 3));
  OrderSpan(p, P1, P2);
  const int16_t first = t.VertexElement[P1], last = t.VertexElement[P2];
  if (first == 0 || last == 0) return false;
  if (!Replaying(p)) {
    // The stretch as it is now: journaled on a journaled layer; in the
    // buffer only otherwise, and then the piece stays as it is.
    if (Journaled(p)) WriteRecord(p, store::JournalLine().Int(-77).Int(p.sizeTable.CurrentSize));
    aux.Count = 0;
    for (int16_t el = first, n = 0; el != 0 && n < kWalkLimit && aux.Count < store::kWorkBufferSize; el = st.ElemNext[el], ++n) {
      WriteRecord(p, store::JournalLine().Int(-78).Single(st.ElemX[el]).Single(st.ElemY[el]).Int(st.ElemNumber[el]));
      const int16_t i = ++aux.Count;
      aux.X[i] = st.ElemX[el], aux.Y[i] = st.ElemY[el], aux.PointMark[i] = st.ElemNumber[el];
      if (el == last) break;
    }
  }
  const int16_t n = aux.Count;
  if (n < 2) {
    aux.Count = 0;
    return false;
  }
  ErasePiece(p);
  // A new command recomputes too (the recorded stretch is the present one),
  // so that the live piece is what every replay of this size gives.
  if (Replaying(p) || Journaled(p)) {
    const float rdx = aux.X[n] - aux.X[1], rdy = aux.Y[n] - aux.Y[1];
    const float cdx = st.ElemX[last] - st.ElemX[first], cdy = st.ElemY[last] - st.ElemY[first];
    if (method == 0)
      SetTransform(p, {aux.X[1], aux.Y[1]}, {aux.X[n], aux.Y[n]}, {st.ElemX[first], st.ElemY[first]},
                   {st.ElemX[last], st.ElemY[last]});
    int k = 1;  // may pass 32767 on a long walk: its places are only read up to n
    for (int16_t cur = st.ElemNext[first], guard = 0; cur != 0 && cur != last && guard < kWalkLimit;
         cur = st.ElemNext[cur], ++guard) {
      ++k;
      if (k <= n && aux.PointMark[k] != st.ElemNumber[cur]) {
        if (k + 1 <= n && aux.PointMark[k + 1] == st.ElemNumber[cur]) ++k;
        else if (aux.PointMark[k - 1] == st.ElemNumber[cur]) --k;
      }
      if (k >= n) continue;  // no recorded place for it
      const float ox = aux.X[k] - aux.X[1], oy = aux.Y[k] - aux.Y[1];
      if (method == 2) {
        const float share = static_cast<float>(k - 1) / static_cast<float>(n - 1);
        st.ElemX[cur] = st.ElemX[first] + ox + share * (cdx - rdx);
        st.ElemY[cur] = st.ElemY[first] + oy + share * (cdy - rdy);
      } else if (method == 1) {
        if (rdx != 0) st.ElemX[cur] = st.ElemX[first] + ox * cdx / rdx;
        if (rdy != 0) st.ElemY[cur] = st.ElemY[first] + oy * cdy / rdy;
      } else {
        const Pt v = Map(p, {aux.X[k], aux.Y[k]});
        st.ElemX[cur] = v.x, st.ElemY[cur] = v.y;
      }
    }
  }
  store::ClearAuxPointBuffer(p);
  p.pieces.ReloadPoints = 1;
  return CommonEnd(p);
}

// A label or piece text of record n with its anchor scaled, written to a
// new record (another piece may share the old one); returns the record to
// refer to, n itself when the text has no placement.
float RescaledText(Program& p, float n, float ox, float oy, float kx, float ky) {
  const std::string record = geomutil::ReadTextRecord(p, n);
  std::vector<std::string> fields;
  const std::string_view sep = store::kTextFieldSeparator;
  for (size_t from = 0;;) {
    const size_t at = record.find(sep, from);
    fields.push_back(record.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) break;
    from = at + sep.size();
  }
  if (fields.size() < 5) return n;
  const auto number = [](const std::string& t) -> float {
    try {
      const double d = vb::Val(t);
      return std::isfinite(d) && std::fabs(d) < 3.4e38 ? static_cast<float>(d) : 0.0f;
    } catch (const vb::Error&) {
      return 0.0f;
    }
  };
  if (!(number(fields[1]) > 0)) return n;
  const float x = (number(fields[3]) - ox) * kx + ox, y = (number(fields[4]) - oy) * ky + oy;
  fields[3] = vb::CStr(x);
  fields[4] = vb::CStr(y);
  std::string text = fields[0];
  for (size_t i = 1; i < fields.size(); ++i) text += std::string(sep) + fields[i];  // the colour stays too
  try {
    return geomutil::WriteNewTextRecord(p, text);
  } catch (const vb::Error& e) {
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
    return n;
  }
}

// Range: the piece scaled to |W| by |H|, a positive value keeping the edge
// of least coordinate.
bool Range(Program& p) {
  store::ElementStore& st = p.store;
  const int16_t h = st.CurrentObject;
  if (h == 0) return false;
  ErasePiece(p);
  const int16_t s1 = store::ServiceElement(st, h, 1);
  const float minX = st.ElemX[h], maxX = st.ElemY[h], minY = st.ElemX[s1], maxY = st.ElemY[s1];
  const float W = Value(p, 1), H = Value(p, 2);
  const float kx = maxX - minX != 0 ? std::fabs(W / (maxX - minX)) : 1.0f;
  const float ky = maxY - minY != 0 ? std::fabs(H / (maxY - minY)) : 1.0f;
  const float ox = W > 0 ? minX : maxX, oy = H > 0 ? minY : maxY;
  const auto scale = [&](int16_t e) {
    st.ElemX[e] = (st.ElemX[e] - ox) * kx + ox;
    st.ElemY[e] = (st.ElemY[e] - oy) * ky + oy;
  };
  scale(store::ServiceElement(st, h, 2));
  scale(store::ServiceElement(st, h, 3));
  const int16_t s4 = store::ServiceElement(st, h, 4), end = store::ObjectEnd(st, h);
  if (st.ElemX[s4] != 0) st.ElemX[s4] = RescaledText(p, st.ElemX[s4], ox, oy, kx, ky);
  if (st.ElemY[s4] != 0) st.ElemY[s4] = RescaledText(p, st.ElemY[s4], ox, oy, kx, ky);
  for (int16_t e = st.ElemNext[s4], n = 0; e != 0 && n < kWalkLimit && s4 != end; e = st.ElemNext[e], ++n) {
    scale(e);
    if (st.ElemType[e] == store::ElemPieceTextVertex && st.ElemValue[e] > 0)
      st.ElemValue[e] = RescaledText(p, st.ElemValue[e], ox, oy, kx, ky);
    if (e == end) break;
  }
  p.pieces.ReloadPoints = 1;
  return CommonEnd(p);
}

// "Bend", "BendCorner": corner k rounded. The typed length t is how far
// the bend starts from the corner along each edge; the drafting fillet takes
// the radius R = t tan(theta / 2) for the corner's angle theta. Five control
// points on the arc make the bend, its first on the corner's vertex.
bool Bend(Program& p) {
  TempPointList& t = p.drawing.TempPoints;
  store::ElementStore& st = p.store;
  auto& in = p.command.input;
  int16_t k = ControlPoint(p, 2);
  if (k == t.Count) k = 1;
  if (k == 0 || t.Count < 3) return false;
  const int16_t C = t.VertexElement[k];
  const int16_t P = k == 1 ? st.ElemPrev[t.VertexElement[t.Count]] : st.ElemPrev[C], N = st.ElemNext[C];
  if (C == 0 || P == 0 || N == 0) return false;
  const Pt c{st.ElemX[C], st.ElemY[C]}, a{st.ElemX[P], st.ElemY[P]}, b{st.ElemX[N], st.ElemY[N]};
  const float length = Value(p, 1);
  const double ax = a.x - c.x, ay = a.y - c.y, bx = b.x - c.x, by = b.y - c.y;
  const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
  if (!(length > 0) || la == 0 || lb == 0 || length >= la || length >= lb) {
    words::ShowMessage(p, kMsgBendDoesNotFit);
    return false;
  }
  const double theta = std::acos(std::clamp((ax * bx + ay * by) / (la * lb), -1.0, 1.0));
  if (geomutil::FixThousandths(static_cast<float>(std::sin(theta))) == 0) {
    words::ShowMessage(p, kMsgBendDoesNotFit);  // no corner there
    return false;
  }
  ErasePiece(p);
  // The fillet reads the steps of the drafting bend; this command's own
  // steps are put back for its journal.
  const auto keptInput = in;
  in.StepValue[0] = static_cast<float>(length * std::tan(theta / 2));
  in.StepPickElement[1] = P, in.StepPickElement[2] = C;
  in.StepPickObject[1] = in.StepPickObject[2] = st.CurrentObject;
  SetPick(p, 2, {(a.x + c.x) / 2, (a.y + c.y) / 2});
  SetPick(p, 3, {(b.x + c.x) / 2, (b.y + c.y) / 2});
  SetPick(p, 4, c);
  drafting::FilletWork w;
  p.drafting.ParameterRecordLost = false;
  const bool found = drafting::FindFilletCentre(p, w) && drafting::TrimToFillet(p, w);
  // A side record the journal refused has had its own message.
  const bool recordLost = std::exchange(p.drafting.ParameterRecordLost, false);
  in = keptInput;
  store::AuxPointBuffer& aux = p.work.Aux;
  if (!found || recordLost || aux.Count != 5) {
    aux.Count = 0;
    if (!recordLost) words::ShowMessage(p, kMsgBendDoesNotFit);
    RedrawModifiedPiece(p);
    return false;
  }
  const Pt start{aux.X[1], aux.Y[1]}, centre{aux.X[2], aux.Y[2]}, end{aux.X[5], aux.Y[5]};
  const float radius = aux.X[3], a0 = aux.X[4], a1 = aux.Y[4];
  store::ChainBuffer& chain = p.work.Chain;
  store::ClearChainBuffer(p);
  chain.Count = 5;
  for (int16_t i = 1; i <= 5; ++i) {
    Pt q = i == 1 ? start : end;
    if (i > 1 && i < 5) {
      const float angle = (a0 + (a1 - a0) * static_cast<float>(i - 1) / 4.0f) * kDegreesToRadians;
      q = {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
    }
    chain.X[i] = chain.OldX[i] = q.x;
    chain.Y[i] = chain.OldY[i] = q.y;
    chain.PenFlag[i] = i > 1 ? 1 : 0;
  }
  chain.SectionEnd[5] = 1;
  store::RegenerateCurve(p, 0);
  if (aux.Count < 2) {
    store::ClearChainBuffer(p);
    aux.Count = 0;
    RedrawModifiedPiece(p);
    return false;
  }
  int16_t anchor = C;
  if (k == 1) {
    st.ElemX[C] = end.x, st.ElemY[C] = end.y;
    anchor = t.VertexElement[t.Count];
  }
  st.ElemX[anchor] = start.x, st.ElemY[anchor] = start.y;
  st.InsertAnchors[1] = anchor;
  if (SeamMode(p)) p.command.record.FamilyColour = p.shell.layout.DimensionColour;
  for (int16_t j = 2; j < aux.Count; ++j) {
    if (aux.PointMark[j] != 0) {
      AddVertex(p, aux.X[j], aux.Y[j], 1, 0);
    } else {
      NumberingSuspended off(p);
      AddVertex(p, aux.X[j], aux.Y[j], 1, 0);
    }
    if (SeamMode(p)) p.command.record.FamilyColour = p.shell.layout.DimensionColour;
  }
  AddVertex(p, aux.X[aux.Count], aux.Y[aux.Count], 2, 0);
  p.command.record.FamilyColour = p.shell.layout.PatternColour;
  st.InsertAnchors[1] = 0;
  store::ClearChainBuffer(p);
  p.outline.Count = 0;
  store::ClearAuxPointBuffer(p);
  p.pieces.ReloadPoints = 1;
  return CommonEnd(p);
}
// The curve of the curve window fitted between control points s and e: a
// curve drawn from e towards s is turned round, its ends put onto the two
// points and its inner points carried along. Live as in a replay, so that
// the piece a replay gives is the one the user saw.
void FitCurveBetween(Program& p, int16_t s, int16_t e) {
  store::ChainBuffer& c = p.work.Chain;
  grading::GradingState& g = p.grading;
  if (c.Count < 2) return;
  const Pt a = At(p, s), b = At(p, e);
  const auto dist = [&](Pt q) { return std::hypot(c.X[1] - q.x, c.Y[1] - q.y); };
  if (dist(a) > dist(b)) store::ReverseChainBuffer(p);
  if (Replaying(p) && g.ReplayTransformMode == -3) {
    c.OldX[1] = g.ReplayPoints[0], c.OldY[1] = g.ReplayPoints[1];
    c.OldX[c.Count] = g.ReplayPoints[2], c.OldY[c.Count] = g.ReplayPoints[3];
    g.ReplayTransformMode = 0;
  }
  c.X[1] = a.x, c.Y[1] = a.y;
  c.X[c.Count] = b.x, c.Y[c.Count] = b.y;
  store::RegenerateCurve(p, 1);
}

// "ChangePart": the part between control points s and e replaced by the
// curve made in the curve window (its chain in the ChainBuffer, its points in
// the AuxPointBuffer), on the answer "Y" of step 3. The curve's control
// points become control points of the piece, its other points unnumbered
// vertices.
bool ChangePart(Program& p) {
  TempPointList& t = p.drawing.TempPoints;
  store::ElementStore& st = p.store;
  store::ChainBuffer& chain = p.work.Chain;
  store::AuxPointBuffer& aux = p.work.Aux;
  int16_t none = 0, none2 = 0, none3 = 0;
  store::DrawHighlightMarkers(p, chain.Count, none, p.outline.Count, none2, aux.Count, none3);
  int16_t s = ControlPoint(p, 1), e = ControlPoint(p, 2);
  const auto drop = [&]() {
    store::ClearChainBuffer(p);
    p.outline.Count = 0;
    store::ClearAuxPointBuffer(p);
    return false;
  };
  if (s == 0 || e == 0 || s == e) return drop();
  OrderSpan(p, s, e);
  if (chain.Count >= 2) FitCurveBetween(p, s, e);
  store::ClearChainBuffer(p);
  p.outline.Count = 0;
  if (aux.Count < 2 || p.command.input.StepText[2] != "Y") return drop();
  const int16_t first = t.VertexElement[s], last = t.VertexElement[e];
  if (first == 0 || last == 0) return drop();
  ErasePiece(p);
  if (Journaled(p)) {
    // The section count, the curve's command and its lines; a write that
    // fails takes them off again and refuses the change before the piece
    // changes, so that a replay never meets the command without its curve.
    const std::uintmax_t before = store::LayerJournalLength(p);
    bool written = WriteRecord(p, store::JournalLine().Int(-22).Int(0).Int(p.settings.CurveSectionCount)) &&
                   WriteRecord(p, store::JournalLine().Int(-102).Str(p.drafting.PendingCurveCommand));
    try {
      if (written) store::CopyMacroRenumbered(p);
    } catch (const vb::Error& err) {
      if (err.number != vb::kErrFileNotFound) {
        words::ShowMessage(p, words::kMsgPreparedError, err.description);
        written = false;
      }
    }
    if (!written) {
      store::CutLayerJournal(p, before);
      p.command.MacroLayer = 0;
      RedrawModifiedPiece(p);
      return drop();
    }
  }
  if (p.files.GraphFileVersion == 4) {
    SetVertexPen(p, e, 2);
    SetVertexPen(p, s, s == 1 ? 0 : 2);
  }
  // The vertices strictly between s and e go.
  for (int n = 0; n < kWalkLimit; ++n) {
    const int16_t el = st.ElemNext[first];
    if (el == last || el == 0 || el == first) break;
    store::DeleteObjectVertex(p, el);
  }
  st.InsertAnchors[1] = first;
  for (int16_t j = 2; j < aux.Count; ++j) {
    if (aux.PointMark[j] != 0) {
      if (SeamMode(p)) p.command.record.FamilyColour = p.shell.layout.DimensionColour;
      AddVertex(p, aux.X[j], aux.Y[j], aux.SectionMark[j] != 0 ? 2.0f : 1.0f, 0);
    } else {
      NumberingSuspended off(p);
      AddVertex(p, aux.X[j], aux.Y[j], 1, 0);
    }
  }
  p.command.record.FamilyColour = p.shell.layout.PatternColour;
  st.InsertAnchors[1] = 0;
  store::ClearAuxPointBuffer(p);
  p.pieces.ReloadPoints = 1;
  return CommonEnd(p);
}

bool XGrd(Program& p) { return AxisGrade(p, true); }
bool YGrd(Program& p) { return AxisGrade(p, false); }

// ---- The verb table ----------------------------------------------------------------

using ModVerb = bool (*)(Program&);  // true: the command took effect
struct ModVerbRow {
  std::string_view name;
  ModVerb run;
};

// In the order the verbs are compared.
constexpr ModVerbRow kModVerbs[] = {
    {"ChnCacuGrdMth", ChnCacuGrdMth}, {"ChangePart", ChangePart},
    {"MovePt", MoveOne},              {"MoveUsCoPt", MoveOne},
    {"ResetGrd", MoveOne},            {"DirectMove", MoveOne},
    {"ModifyMirrPcs", ModifyMirrPcs}, {"MovePts", MoveRange},
    {"MoveUsCoPts", MoveRange},       {"DirectMoves", MoveRange},
    {"DirectLengs", MoveRange},       {"AlterVtx", AlterVtx},
    {"IsrCtrlPt", IsrCtrlPt},         {"IsrCtrlsPt", IsrCtrlsPt},
    {"DelCtrlPt", DelCtrlPt},         {"ItvMoveX", ItvMove},
    {"ItvMoveY", ItvMove},            {"Bend", Bend},
    {"BendCorner", Bend},             {"Range", Range},
    {"XGrd", XGrd},                   {"YGrd", YGrd},
    {"RelXGrd", RelGrade},            {"RelYGrd", RelGrade},
    {"RelXYGrd", RelGrade},           {"RelXGrds", RelGrades},
    {"RelYGrds", RelGrades},          {"RelXYGrds", RelGrades},
};

// ---- Replay records ------------------------------------------------------------------

// -9: the size a per-size move belongs to, found by its name.
bool ReplayMoveSize(Program& p, grading::ReplayRun&, vb::TextReader& f) {
  const int16_t size = f.InputInteger();
  const std::string name = f.InputString();
  const auto& names = p.sizeTable.SizeNames;
  const auto it = std::find(names.begin(), names.end(), name);
  p.pieces.JournalCompareSize = it != names.end() ? static_cast<int16_t>(it - names.begin() + 1) : size;
  return true;
}

// -8 (an older program's -9): the size by its number alone.
bool ReplayMoveSizeNumber(Program& p, grading::ReplayRun&, vb::TextReader& f) {
  p.pieces.JournalCompareSize = f.InputInteger();
  return true;
}

// -71: the commands that follow work on the seam line (1) or the outline (0).
bool ReplaySeamOption(Program& p, grading::ReplayRun&, vb::TextReader& f) {
  p.pieces.ModifySeamOption = f.InputInteger() == 1 ? int16_t{1} : int16_t{0};
  return true;
}

// -77: a recorded stretch follows; -78 one vertex of it.
bool ReplayStretchStart(Program& p, grading::ReplayRun&, vb::TextReader& f) {
  f.InputInteger();
  store::ClearAuxPointBuffer(p);
  return true;
}
bool ReplayStretchVertex(Program& p, grading::ReplayRun&, vb::TextReader& f) {
  const float x = f.InputSingle(), y = f.InputSingle();
  const int16_t number = f.InputInteger();
  store::AuxPointBuffer& aux = p.work.Aux;
  if (aux.Count >= store::kWorkBufferSize) vb::Raise(vb::kErrSubscript, "Subscript out of range: stretch");
  const int16_t i = ++aux.Count;
  aux.X[i] = x, aux.Y[i] = y, aux.PointMark[i] = number;
  return true;
}

}  // namespace

void RegisterModifyCommands(Program& p) {
  command::RegisterExecutor(p, command::ExecutorId::RunPcsModifyCommand, RunPcsModifyCommand);
  grading::RegisterReplayRecord(p, -8, ReplayMoveSizeNumber);
  grading::RegisterReplayRecord(p, -9, ReplayMoveSize);
  grading::RegisterReplayRecord(p, -71, ReplaySeamOption);
  grading::RegisterReplayRecord(p, -77, ReplayStretchStart);
  grading::RegisterReplayRecord(p, -78, ReplayStretchVertex);
  command::RegisterSeamModeQuery(p, [](const Program& q) { return SeamMode(q); });
}

void RunPcsModifyCommand(Program& p) {
  auto& r = p.command.record;
  if (!store::IsPieceObject(p.store, p.store.CurrentObject)) return;
  // A record the journal refused once the piece has changed: the change is
  // kept, and the command's records come off again, so that the journal
  // holds none of it rather than a part.
  const bool journaled = Journaled(p);
  const std::uintmax_t before = journaled ? store::LayerJournalLength(p) : 0;
  const ModVerbRow* verb = nullptr;
  for (const ModVerbRow& row : kModVerbs)
    if (!verb && row.name == r.CommandVerb) verb = &row;
  // Any other verb only redraws the piece.
  if (verb ? verb->run(p) : CommonEnd(p)) r.CommandDone = 1;
  if (journaled && !Journaled(p)) store::CutLayerJournal(p, before);
}

}  // namespace tamsu::pieces
