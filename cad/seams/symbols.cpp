// cad/seams: the symbol commands (symbols.h).
#include "cad/seams/symbols.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "cad/command/command.h"
#include "cad/geomutil/extents.h"
#include "cad/geomutil/numeric.h"
#include "cad/grading/replay.h"
#include "cad/pieces/cut_crossings.h"
#include "cad/pieces/parallel_curve.h"
#include "cad/pieces/piece_select.h"
#include "cad/pieces/trace_store.h"
#include "cad/program.h"
#include "cad/seams/symbol_form.h"
#include "cad/seams/symbol_verbs.h"
#include "cad/store/chains.h"
#include "cad/store/curves.h"
#include "cad/store/draw_objects.h"
#include "cad/store/element_store.h"
#include "cad/store/journal_file.h"
#include "cad/store/layers.h"
#include "cad/store/redraw.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "cad/words/not_built.h"
#include "common/vb_error.h"
#include "common/vb_text_file.h"
#include "common/vb_value.h"
#include "geometry/tools.h"

namespace tamsu::seams {

namespace symbols {

constexpr int16_t kBuildLevel = 3;  // the loop elimination of a symbol's parallel line

bool Journaled(const Program& p) { return p.command.MacroLayer >= kFirstJournaledLayer; }
bool Replaying(const Program& p) { return p.command.ReplayState[1] != 0; }
float& StepValue(Program& p, int k) { return p.command.input.StepValue[static_cast<size_t>(k - 1)]; }
float StepX(const Program& p, int k) { return p.command.input.StepX[static_cast<size_t>(k - 1)]; }
float StepY(const Program& p, int k) { return p.command.input.StepY[static_cast<size_t>(k - 1)]; }

void AppendLines(Program& p, const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  try {
    store::AppendJournalLines(p, store::kLayerJournalFile, lines);
  } catch (const vb::Error& e) {
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
  }
}
void AppendLine(Program& p, const std::string& line) { AppendLines(p, {line}); }

void ErasePiece(Program& p) {
  if (p.store.CurrentObject != 0) store::DrawObject(p, p.store.CurrentObject, 0);
}
void ShowPiece(Program& p) {
  if (p.store.CurrentObject != 0) store::DrawObject(p, p.store.CurrentObject, kSelectedColour);
}

BuildLevel::BuildLevel(Program& p) : p_(p), kept_(p.settings.PendingEliminateMode) {
  p.settings.PendingEliminateMode = kBuildLevel;
}
// In a replay the level after the command is the one its builds left (0):
// every later build reads its own -62 there.
BuildLevel::~BuildLevel() {
  if (!Replaying(p_)) p_.settings.PendingEliminateMode = kept_;
  else p_.settings.PendingEliminateMode = 0;
  words::ShowPiecePrompt(p_, 0);
}

SymbolMark::SymbolMark(Program& p) : p_(p), piece_(p.store.CurrentObject) {
  if (piece_ == 0) return;
  const store::ElementStore& s = p.store;
  end_ = store::ObjectEnd(s, piece_);
  for (int k = 1; k <= 4; ++k) counters_[static_cast<size_t>(k - 1)] = s.ElemNumber[store::ServiceElement(s, piece_, k)];
}

void SymbolMark::TakeBack() {
  store::ElementStore& s = p_.store;
  if (piece_ == 0 || s.CurrentObject != piece_ || store::ObjectEnd(s, piece_) == end_) return;
  store::DrawObject(p_, piece_, 0);
  while (store::ObjectEnd(s, piece_) != end_) store::DeleteObjectVertex(p_, store::ObjectEnd(s, piece_));
  for (int k = 1; k <= 4; ++k) s.ElemNumber[store::ServiceElement(s, piece_, k)] = counters_[static_cast<size_t>(k - 1)];
  geomutil::UpdateObjectBounds(p_, piece_);
  store::DrawObject(p_, piece_, kSelectedColour);
}

}  // namespace symbols

namespace {

using namespace symbols;

constexpr int16_t kStretchCapacity = pieces::kParallelCurveCapacity;
constexpr int16_t kCurveFlagRecord = -21, kCurveCommandRecord = -102;
constexpr float kNoWidth = 0.0001f;  // a zero distance makes no parallel line

const std::string& Verb(const Program& p) { return p.command.record.CommandVerb; }
float& Value(Program& p, int k) { return StepValue(p, k); }
bool Accepted(const Program& p, int k) { return p.command.input.StepText[static_cast<size_t>(k - 1)] == "Y"; }

int16_t PointCount(const Program& p) {
  return static_cast<int16_t>(std::clamp<int>(p.drawing.TempPoints.Count, 0, pieces::kParallelPoints));
}

// The control point entered at step k when it is one of the list.
bool ControlPoint(const Program& p, int k, int16_t& entry) {
  entry = p.command.input.StepElement[static_cast<size_t>(k - 1)];
  return entry >= 1 && entry <= PointCount(p);
}

void Normalise(Program& p) {
  auto& s = p.seams;
  if (s.SymbolLineSpacing > 0 && s.SymbolLineCount < 2) s.SymbolLineCount = 2;
  if (s.SymbolLineSpacing == 0 || s.SymbolLineCount == 0) s.SymbolLineCount = 1;
}

void NormaliseAndNote(Program& p, Records& r) {
  Normalise(p);
  r.Add(p, kSymbolSpacingRecord, p.seams.SymbolLineSpacing);
  r.Add(p, kSymbolCountRecord, p.seams.SymbolLineCount);
}

// The level a build leaves: the first line of a bundle is built with it and
// journals it (-62); the lines after it are built without.
void NoteLevel(Program& p, Records& r) {
  int16_t& level = p.settings.PendingEliminateMode;
  if (level != 0) r.Add(p, pieces::kEliminateLevelRecord, level);
  level = 0;
  words::ShowPiecePrompt(p, 0);
}

void EraseWorkMarkers(Program& p) {
  int16_t c = 0, o = 0, a = 0;
  store::DrawHighlightMarkers(p, p.work.Chain.Count, c, p.outline.Count, o, p.work.Aux.Count, a);
}

void AddSymbol(Program& p) { pieces::DrawPointBuffer(p, 1); }

// Every side of the control points at one distance, no taper, plain corners.
void SetWidths(Program& p, float width) {
  auto& ps = p.pieces;
  for (int16_t i = 1; i <= PointCount(p); ++i) {
    ps.SegmentWidth[i] = width;
    ps.TaperWidth[i] = 0;
    ps.CornerKind[i] = 0;
    ps.TaperKey[i] = 0;
  }
}

// ---- The offset bundle ----------------------------------------------------------

// The sideways line of segment i (points i, i + 1) moved by d: a x + b y = c.
struct Line {
  float a, b, c;
};
Line MovedLine(const store::AuxPointBuffer& q, int i, float d) {
  const float a = q.Y[i] - q.Y[i + 1], b = q.X[i + 1] - q.X[i];
  const float c = a * q.X[i] + b * q.Y[i];
  return {a, b, d * geomutil::VectorLength(a, b) + c};
}

// An end segment has a side when its perpendicular meets its moved line.
bool EndSegmentHasSide(const store::AuxPointBuffer& q, int i) {
  const float a = q.Y[i] - q.Y[i + 1], b = q.X[i + 1] - q.X[i];
  return geomutil::FixThousandths(-b * b - a * a) != 0;
}

bool Offsettable(const Program& p) {
  const store::AuxPointBuffer& q = p.work.Aux;
  const int n = q.Count;
  return n >= 2 && n <= drafting::kOutlineBufferSize && EndSegmentHasSide(q, 1) && EndSegmentHasSide(q, n - 1);
}

// Draws the bundle around the AuxPointBuffer's polyline; the caller has
// checked that it can be offset.
void DrawOffsetLines(Program& p) {
  store::AuxPointBuffer& a = p.work.Aux;
  store::ChainBuffer& base = p.work.Chain;
  const int n = a.Count;
  for (int i = 1; i <= n; ++i) base.X[i] = a.X[i], base.Y[i] = a.Y[i];
  const float s = p.seams.SymbolLineSpacing;
  const int16_t count = p.seams.SymbolLineCount;
  const float start = -s * static_cast<float>(count - 1) * 0.5f;
  for (int16_t k = 1; k <= count; ++k) {
    OffsetPolyline(p, s * static_cast<float>(k - 1) + start);
    for (int i = 1; i <= n; ++i) a.X[i] = p.outline.X[i], a.Y[i] = p.outline.Y[i];
    pieces::DrawPointBuffer(p, 2);
    for (int i = 1; i <= n; ++i) a.X[i] = base.X[i], a.Y[i] = base.Y[i];
  }
  store::ClearWorkBuffers(p, 0, 0, a.Count);
}

// ---- The bundle settings -------------------------------------------------------

bool SymDblQnt(Program& p) {
  int16_t n = 0;
  try {
    n = vb::CInt(Value(p, 1));
  } catch (const vb::Error&) {
    n = 0;
  }
  p.seams.SymbolLineCount = n;
  Normalise(p);
  ShowSymbolLineSettings(p);
  p.command.MacroLayer = 0;
  return true;
}

bool SymDblLin(Program& p) {
  const float v = Value(p, 1);
  p.seams.SymbolLineSpacing = std::isfinite(v) && v > 0 ? v : 0.0f;
  Normalise(p);
  ShowSymbolLineSettings(p);
  p.command.MacroLayer = 0;
  return true;
}

// ---- "Curve" ----------------------------------------------------------------------

bool Curve(Program& p) {
  if (!Accepted(p, 1)) {
    store::RedrawBuffers(p);
    return false;
  }
  store::RegenerateCurve(p, 1);
  EraseWorkMarkers(p);
  store::ClearWorkBuffers(p, p.work.Chain.Count, p.outline.Count, 0);
  if (p.work.Aux.Count < 2 || p.store.CurrentObject == 0) return false;
  Normalise(p);
  const bool bundle = p.seams.SymbolLineSpacing > 0;
  if (bundle && !Offsettable(p)) {
    store::ClearAuxPointBuffer(p);
    return false;
  }
  if (Journaled(p)) {
    AppendLines(p, {vb::WriteRecord(kCurveFlagRecord, p.work.CurveModeFlag, p.settings.CurveSectionCount),
                    vb::WriteRecord(kCurveCommandRecord, p.drafting.PendingCurveCommand)});
    try {
      store::CopyMacroRenumbered(p);
    } catch (const vb::Error& e) {
      if (e.number != vb::kErrFileNotFound) words::ShowMessage(p, words::kMsgPreparedError, e.description);
    }
    Records r;
    NormaliseAndNote(p, r);
    AppendLines(p, r.lines);
  }
  if (bundle) DrawOffsetLines(p);
  else AddSymbol(p);
  return true;
}

// ---- Parallel runs ------------------------------------------------------------------

bool KeepsPickedDirection(std::string_view verb) {
  return verb == "ParallelCrv-1" || verb == "ParallelIntCrv1-1" || verb == "ParallelCrvToSti";
}

// The end point i of the AuxPointBuffer moved along its end segment onto the
// seam line; false when the segment's line crosses it fewer than twice.
bool EndOnSeam(Program& p, bool first) {
  store::AuxPointBuffer& a = p.work.Aux;
  const int n = a.Count;
  const int i = first ? 1 : n - 1;
  pieces::CrossOutlineNearEnds(p, p.store.CurrentObject, store::ElemSeamVertex, a.X[i], a.Y[i], a.X[i + 1],
                               a.Y[i + 1]);
  const drafting::CrossingList& l = p.crossings;
  if (l.Count < 2) return false;
  const int k = first ? 1 : 2;
  const int at = first ? 1 : n;
  a.X[at] = l.X[k], a.Y[at] = l.Y[k];
  return true;
}

}  // namespace

// The line parallel to the outline between the control points of steps 1
// and 2 at the step-3 distance into the AuxPointBuffer.
bool symbols::BuildParallelRun(Program& p, Records& r, int16_t* first, int16_t* second) {
  if (Replaying(p) && Value(p, 3) == 0) Value(p, 3) = kNoWidth;
  else EraseWorkMarkers(p);
  int16_t i1 = 0, i2 = 0;
  if (!ControlPoint(p, 1, i1) || !ControlPoint(p, 2, i2) || !p.tools || p.store.CurrentObject == 0) return false;
  const int16_t n = PointCount(p);
  const std::string& verb = Verb(p);
  if (!KeepsPickedDirection(verb)) {
    p.tools->SwapPt(n, i1, i2);
  } else if (i2 < i1) {
    if (i2 == 1) i2 = n;
    else std::swap(i1, i2);
  }
  SetWidths(p, Value(p, 3));
  const bool trimmed = verb == "ParallelCrv" || verb == "ParallelCrv-1" || verb == "ParallelCling" ||
                       verb == "ParallelCrvToSti";
  int16_t mode = trimmed ? int16_t{0} : int16_t{-2};
  if (!pieces::BuildParallelCurve(p, mode, i1, i2)) return false;
  if (verb == "ParallelCrvToSti" && p.work.Aux.Count >= 2 && (!EndOnSeam(p, true) || !EndOnSeam(p, false)))
    return false;
  if (p.work.Aux.Count < 2) return false;
  NoteLevel(p, r);
  if (first) *first = i1;
  if (second) *second = i2;
  return true;
}

namespace {

// The run between the two control points with the distance changing from
// step 3's at the first to step 4's at the second.
bool TaperedParallelRun(Program& p, Records& r) {
  if (!Replaying(p)) EraseWorkMarkers(p);
  int16_t a = 0, b = 0;
  if (!ControlPoint(p, 1, a) || !ControlPoint(p, 2, b) || !p.tools || p.store.CurrentObject == 0) return false;
  const int16_t n = PointCount(p);
  int16_t i1 = a, i2 = b;
  if (Verb(p) == "IncParallelCrv") {
    p.tools->SwapPt(n, i1, i2);
  } else if (i2 < i1) {
    if (i2 == 1) i2 = n;
    else std::swap(i1, i2);
  }
  float t1 = Value(p, 3), t2 = Value(p, 4);
  if (t1 == 0) t1 = kNoWidth;
  if (t2 == 0) t2 = kNoWidth;
  SetWidths(p, 0);
  if (a == i2 || b == i1) std::swap(t1, t2);
  auto& ps = p.pieces;
  ps.TaperWidth[i1] = t1, ps.TaperKey[i1] = 1;
  ps.TaperWidth[i2] = t2, ps.TaperKey[i2] = 1;
  int16_t mode = 0;
  if (!pieces::BuildParallelCurve(p, mode, i1, i2) || p.work.Aux.Count < 2) return false;
  NoteLevel(p, r);
  return true;
}

using Build = bool (*)(Program&, Records&);

// One line, or the bundle of lines around the typed distances of `steps`.
bool BundleLoop(Program& p, Records& r, Build build, std::initializer_list<int> steps) {
  const float s = p.seams.SymbolLineSpacing;
  if (!(s > 0)) {
    if (!build(p, r)) return false;
    AddSymbol(p);
    return true;
  }
  std::vector<float> typed;
  for (int k : steps) typed.push_back(Value(p, k));
  const auto putBack = [&]() {
    size_t j = 0;
    for (int k : steps) Value(p, k) = typed[j++];
  };
  const float shift = s * static_cast<float>(p.seams.SymbolLineCount - 1) * 0.5f;
  for (int k : steps) Value(p, k) -= shift;
  for (int16_t line = 1; line <= p.seams.SymbolLineCount; ++line) {
    if (!build(p, r)) {
      putBack();
      return false;
    }
    AddSymbol(p);
    for (int k : steps) Value(p, k) += s;
  }
  putBack();
  return true;
}

bool Drawn(Program& p, SymbolMark& mark, const Records& r, bool done) {
  if (!done) {
    mark.TakeBack();
    store::ClearAuxPointBuffer(p);
    return false;
  }
  AppendLines(p, r.lines);
  return true;
}

bool ParallelCrv(Program& p) {
  if (!Accepted(p, 4)) return false;
  Records r;
  NormaliseAndNote(p, r);
  SymbolMark mark(p);
  bool done = false;
  {
    BuildLevel level(p);
    done = BundleLoop(p, r, [](Program& q, Records& rr) { return BuildParallelRun(q, rr); }, {3});
  }
  return Drawn(p, mark, r, done);
}

bool IncParallelCrv(Program& p) {
  if (!Accepted(p, 5)) return false;
  Records r;
  NormaliseAndNote(p, r);
  SymbolMark mark(p);
  bool done = false;
  {
    BuildLevel level(p);
    done = BundleLoop(p, r, TaperedParallelRun, {3, 4});
  }
  return Drawn(p, mark, r, done);
}

}  // namespace

// The stretch of the whole closed parallel line at distance d between the
// feet of the two picked points.
bool symbols::ParallelStretchBetweenPicks(Program& p, Records& r, float d) {
  if (p.store.CurrentObject == 0 || !p.tools) return false;
  SetWidths(p, d);
  int16_t mode = 2, first = 0, last = 0;
  if (!pieces::BuildParallelCurve(p, mode, first, last)) return false;
  NoteLevel(p, r);
  store::AuxPointBuffer& a = p.work.Aux;
  const auto& in = p.command.input;
  const auto foot = [&](int k, int16_t& seg, float& x, float& y) {
    p.pick.PickCursorX = in.StepX[static_cast<size_t>(k - 1)];
    p.pick.PickCursorY = in.StepY[static_cast<size_t>(k - 1)];
    seg = pieces::NearestWorkSegment(p);
    x = p.pick.PickFoundX, y = p.pick.PickFoundY;
    return seg != 0;
  };
  int16_t s1 = 0, s2 = 0;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (!foot(1, s1, x1, y1) || !foot(2, s2, x2, y2)) return false;
  if (s2 < s1) {
    std::swap(s1, s2);
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  // In place: point 1 the first foot, the line's points after it, the second foot.
  int16_t count = 1;
  std::vector<std::array<float, 2>> xy;
  std::vector<std::array<int32_t, 3>> flags;
  for (int16_t i = static_cast<int16_t>(s1 + 1); i <= s2 && count < kStretchCapacity; ++i, ++count) {
    xy.push_back({a.X[i], a.Y[i]});
    flags.push_back({a.PointMark[i], a.SectionMark[i], a.FixedMark[i]});
  }
  store::ClearAuxPointBuffer(p);
  a.X[1] = x1, a.Y[1] = y1, a.PointMark[1] = 1, a.SectionMark[1] = 1;
  for (size_t j = 0; j < xy.size(); ++j) {
    const int i = static_cast<int>(j) + 2;
    a.X[i] = xy[j][0], a.Y[i] = xy[j][1];
    a.PointMark[i] = static_cast<int16_t>(flags[j][0]);
    a.SectionMark[i] = static_cast<int16_t>(flags[j][1]);
    a.FixedMark[i] = flags[j][2];
  }
  a.Count = count;
  const bool same = geomutil::FixThousandths(x2 - a.X[count]) == 0 && geomutil::FixThousandths(y2 - a.Y[count]) == 0;
  if (count < kStretchCapacity && !same) {
    ++count;
    a.X[count] = x2, a.Y[count] = y2;
    a.Count = count;
  }
  a.PointMark[count] = 1, a.SectionMark[count] = 1;
  return true;
}

namespace {

// The stretch brought to the count the journal recorded: the shortest
// segments give up their ends, or points are added along the last segment.
void FitToCount(Program& p, int16_t target) {
  store::AuxPointBuffer& a = p.work.Aux;
  while (a.Count > target) {
    const int n = a.Count;
    int cand = 2;
    float best = geomutil::VectorLength(a.X[2] - a.X[1], a.Y[2] - a.Y[1]);
    for (int i = 3; i <= n; ++i) {
      const float l = geomutil::VectorLength(a.X[i] - a.X[i - 1], a.Y[i] - a.Y[i - 1]);
      if (l < best) best = l, cand = i;
    }
    if (cand == n) cand = n - 1;
    for (int i = cand; i < n; ++i) {
      a.X[i] = a.X[i + 1], a.Y[i] = a.Y[i + 1];
      a.PointMark[i] = a.PointMark[i + 1], a.SectionMark[i] = a.SectionMark[i + 1], a.FixedMark[i] = a.FixedMark[i + 1];
    }
    a.PointMark[n] = 0, a.SectionMark[n] = 0, a.FixedMark[n] = 0;
    a.Count = static_cast<int16_t>(n - 1);
  }
  if (a.Count < target) {
    const int n = a.Count, add = target - n;
    const float bx = a.X[n - 1], by = a.Y[n - 1], ex = a.X[n], ey = a.Y[n];
    a.X[target] = ex, a.Y[target] = ey;
    a.PointMark[target] = a.PointMark[n], a.SectionMark[target] = a.SectionMark[n], a.FixedMark[target] = a.FixedMark[n];
    for (int k = 1; k <= add; ++k) {
      const float f = static_cast<float>(k) / static_cast<float>(add + 1);
      const int i = n - 1 + k;
      a.X[i] = bx + (ex - bx) * f, a.Y[i] = by + (ey - by) * f;
      a.PointMark[i] = 0, a.SectionMark[i] = 0, a.FixedMark[i] = 0;
    }
    a.Count = target;
  }
}

bool ParallelIntCrv(Program& p) {
  Records r;
  NormaliseAndNote(p, r);
  bool built = false;
  {
    BuildLevel level(p);
    built = ParallelStretchBetweenPicks(p, r, Value(p, 3));
  }
  store::AuxPointBuffer& a = p.work.Aux;
  if (!built || a.Count < 2) {
    store::ClearAuxPointBuffer(p);
    return false;
  }
  const int16_t target = p.command.input.StepRecordedCount[0];
  if (Replaying(p)) {
    if (target >= 2 && target <= kStretchCapacity) FitToCount(p, target);
  } else {
    r.Add(p, kFirstCountRecord, a.Count);
  }
  const bool bundle = p.seams.SymbolLineSpacing > 0;
  if (bundle && !Offsettable(p)) {
    store::ClearAuxPointBuffer(p);
    return false;
  }
  if (bundle) DrawOffsetLines(p);
  else AddSymbol(p);
  AppendLines(p, r.lines);
  return true;
}

// ---- Dispatch ----------------------------------------------------------------------

using SymbolVerb = bool (*)(Program&);
struct SymbolVerbRow {
  std::string_view name;
  SymbolVerb run;
};

constexpr SymbolVerbRow kSymbolVerbs[] = {
    {"SymDblQnt", SymDblQnt},
    {"SymDblLin", SymDblLin},
    {"Curve", Curve},
    {"ParallelCrv", ParallelCrv},
    {"ParallelCrv-1", ParallelCrv},
    {"ParallelIntCrv1", ParallelCrv},
    {"ParallelIntCrv1-1", ParallelCrv},
    {"ParallelCrvToSti", ParallelCrv},
    {"IncParallelCrv", IncParallelCrv},
    {"IncParallelCrv-1", IncParallelCrv},
    {"ParallelIntCrv", ParallelIntCrv},
    {"PallLnDist", PallLnDist},
    {"SeamPallLnDist", PallLnDist},
    {"Hatch", Hatch},
    {"Hatch1", Hatch},
    {"SeamHatch", Hatch},
    {"SeamHatch1", Hatch},
    {"Hole", Hole},
    {"Shrink", Shrink},
    {"Shrink01", Shrink},
    {"Shrink1", Shrink},
    {"Shrink11", Shrink},
    {"Elastic", Elastic},
    {"ParallelCling", ParallelCling},
    {"Connect", Connect},
    {"Extract", Extract},
    {"Symbol4", CornerArrow},
    {"Symbol5", DoubleLine},
    {"PressLining", PressLining},
    {"Symbol7", HatchedBox},
    {"Symbol70", HatchedBox},
    {"Symbol8", HatchedBox},
    {"Symbol80", HatchedBox},
    {"Symbol9", HatchedBox},
    {"Symbol90", HatchedBox},
    {"MoveSymbol", MoveSymbol},
    {"CopySymbol", CopySymbol},
    {"DelOneSymbol", DelOneSymbol},
    {"AlongDivSymbol", AlongDivSymbol},
    {"AlongDivSymbol1", AlongDivSymbol},
    {"MirrorPartPcs", MirrorPartPcs},
    {"ChnPat", ChnPat},
    {"ChnPcs", ChnPcs},
    {"ChnText", ChnText},
    {"ChnNotch", ChnNotch},
    {"ChnMold", ChnMold},
    {"TextAlongLn", TextAlongLn},
    {"TextAlongLn1", TextAlongLn},
    {"ModifySymbol", ModifySymbol},
    {"ModifySymbol1", ModifySymbol},
    {"ModifySymbol2", ModifySymbol},
    {"ModifySymbol3", ModifySymbol},
    {"InsertSymbol", InsertSymbol},
    {"AlterVtxSymbol", AlterVtxSymbol},
    {"DelPtSymbol", DelPtSymbol},
};



// ---- Replay records ----------------------------------------------------------------

// -26: the hatch settings and the arc chords a pattern turned into a symbol used.
bool ReadChords(Program& p, grading::ReplayRun&, vb::TextReader& f) {
  auto& st = p.settings;
  st.HatchAngle = f.InputSingle();
  st.HatchSpacing = f.InputSingle();
  st.HatchKind = f.InputSingle();
  p.drafting.ArcStepMode = f.InputInteger();
  p.drafting.ArcStepValue = f.InputInteger();
  return true;
}

bool ReadSpacing(Program& p, grading::ReplayRun&, vb::TextReader& f) {
  const float v = f.InputSingle();
  p.seams.SymbolLineSpacing = std::isfinite(v) && v > 0 ? v : 0.0f;
  return true;
}

bool ReadCount(Program& p, grading::ReplayRun&, vb::TextReader& f) {
  p.seams.SymbolLineCount = std::max<int16_t>(f.InputInteger(), 0);
  return true;
}

template <int Step>
bool ReadRecordedCount(Program& p, grading::ReplayRun&, vb::TextReader& f) {
  const int16_t n = f.InputInteger();
  p.command.input.StepRecordedCount[Step] = n;
  p.drafting.MacroParameters[Step] = n;
  return true;
}

}  // namespace

bool OffsetPolyline(Program& p, float d) {
  if (!Offsettable(p) || !p.tools) return false;
  const store::AuxPointBuffer& q = p.work.Aux;
  drafting::OutlineBuffer& o = p.outline;
  const int n = q.Count;
  const auto cross = [&](const Line& u, const Line& v, int i) {
    int16_t found = 0;
    float x = 0, y = 0;
    p.tools->LnLn(u.a, u.b, u.c, v.a, v.b, v.c, found, x, y);
    o.X[i] = x, o.Y[i] = y, o.Pen[i] = found;
  };
  Line first = MovedLine(q, 1, d);
  cross({-first.b, first.a, -first.b * q.X[1] + first.a * q.Y[1]}, first, 1);
  for (int i = 2; i <= n - 1; ++i) cross(MovedLine(q, i - 1, d), MovedLine(q, i, d), i);
  Line last = MovedLine(q, n - 1, d);
  cross({-last.b, last.a, -last.b * q.X[n] + last.a * q.Y[n]}, last, n);
  // A joint of collinear segments lies between the good points by index.
  int good = 0, gap = 0;
  for (int i = 1; i <= n; ++i) {
    if (o.Pen[i] == 1) {
      if (gap != 0 && good != 0) {
        for (int j = good + 1; j <= gap; ++j) {
          const float f = static_cast<float>(j - good) / static_cast<float>(i - good);
          o.X[j] = o.X[good] + (o.X[i] - o.X[good]) * f;
          o.Y[j] = o.Y[good] + (o.Y[i] - o.Y[good]) * f;
        }
      }
      good = i, gap = 0;
      o.Pen[i] = 0;
    } else {
      gap = i;
    }
  }
  return true;
}

void RegisterSymbolRecords(Program& p) {
  grading::RegisterReplayRecord(p, -26, ReadChords);
  grading::RegisterReplayRecord(p, kSymbolSpacingRecord, ReadSpacing);
  grading::RegisterReplayRecord(p, kSymbolCountRecord, ReadCount);
  grading::RegisterReplayRecord(p, kFirstCountRecord, ReadRecordedCount<0>);
  grading::RegisterReplayRecord(p, kSecondCountRecord, ReadRecordedCount<1>);
}

void RunSymbolBlock(Program& p) {
  auto& r = p.command.record;
  for (const SymbolVerbRow& row : kSymbolVerbs) {
    if (row.name != r.CommandVerb) continue;
    if (row.run(p)) r.CommandDone = 1;
    return;
  }
  r.CommandDone = 1;  // a symbol verb of no command: done, nothing changed
}

}  // namespace tamsu::seams
