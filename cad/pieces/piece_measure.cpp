// cad/pieces: the measure executor (piece_measure.h).
#include "cad/pieces/piece_measure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cad/command/executors.h"
#include "cad/geomutil/extents.h"
#include "cad/geomutil/mouse_pick.h"
#include "cad/geomutil/numeric.h"
#include "cad/geomutil/picking/nearest_entry.h"
#include "cad/grading/replay.h"
#include "cad/grading/size_grid.h"
#include "cad/grading/size_table.h"
#include "cad/pieces/piece_geometry.h"
#include "cad/pieces/piece_select.h"
#include "cad/program.h"
#include "cad/store/draw_objects.h"
#include "cad/store/chains.h"
#include "cad/store/element_store.h"
#include "cad/store/journal_file.h"
#include "cad/store/journal_length.h"
#include "cad/store/output_device.h"
#include "cad/store/redraw.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"
#include "common/vb_number.h"
#include "common/vb_string.h"
#include "common/vb_text_file.h"
#include "geometry/tools.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::pieces {

namespace {

namespace ui = platform::ui;

constexpr float kDegreesToRadians = 0.017453292519943278f;
constexpr int16_t kSelectionColour = 5;
constexpr int16_t kMsgBadName = 10;     // the size grid refused the name
constexpr int16_t kMsgCodeExists = 38;  // the measures overwrite that code's values
constexpr int kWalkLimit = 32767;       // a walk along ElemNext never goes round more than the store
constexpr float kControlPointReachPixels = 32;  // as far as a control-point pick reaches

bool Replaying(const Program& p) { return p.command.ReplayState[1] != 0; }
bool Journaled(const Program& p) { return p.command.MacroLayer > 6; }
bool Verb(const Program& p, std::string_view v) { return p.command.record.CommandVerb == v; }

size_t Slot(int n) { return static_cast<size_t>(n - 1); }
float Value(const Program& p, int n) { return p.command.input.StepValue[Slot(n)]; }
// The control point of step n; 0 when the step holds none of the list.
int16_t ControlPoint(const Program& p, int n) {
  const int16_t k = p.command.input.StepElement[Slot(n)];
  return k >= 1 && k <= p.drawing.TempPoints.Count ? k : int16_t{0};
}
int16_t Elem(const Program& p, int16_t k) { return p.drawing.TempPoints.VertexElement[k]; }

// A write that fails is told once: the command is no longer journaled, its
// later records are not tried, and RunMeaCommand takes what it wrote off the
// journal again.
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

// ---- The palette's labels --------------------------------------------------------

void SetLabel(Program& p, const char* name, const std::string& text) {
  if (!p.os) return;
  ui::Form* f = ui::FindForm(p.os->windows, "MeasureFrm");
  if (!f) return;
  if (ui::Control* c = f->Find(name)) c->caption = text;
}

// A value as the palette shows it: rounded for display, decimal.
std::string ShownValue(Program& p, float v) {
  const std::string text = vb::CStr(geomutil::RoundForDisplay(p, v));
  p.settings.EighthsDisplayOff = 0;
  return text;
}

void MarkTableModified(Program& p) {
  if (p.command.MacroLayer + p.command.ReplayState[1] != 0) p.sizeTable.SizeModified = 1;
}

// The size window's grid shows the table as the measure left it; a replay
// leaves that to the regeneration that runs it, once for all sizes.
void ShowTableChange(Program& p) {
  if (p.command.ReplayState[0] == 0) grading::DrawSizeGrid(p);
}

int16_t MeasureCode(const Program& p) {
  const int16_t c = p.sizeTable.TargetCode;
  return c >= 1 && c <= p.sizeTable.CodeCount ? c : int16_t{0};
}

// The value of the chosen code in the CurrentSize, else the last measure:
// the base of the "Add" measures.
float Base(Program& p) {
  const int16_t c = MeasureCode(p);
  const int16_t s = p.sizeTable.CurrentSize;
  if (c != 0 && s >= 1) return p.sizeTable.Value(c, s);
  return p.pieces.LastMeasure;
}

void ShowMeasure(Program& p, float value) {
  const int16_t code = MeasureCode(p);
  if (code != 0) {
    p.command.input.StepValue[0] = value;
    grading::SetSizeValue(p, 1, p.sizeTable.CurrentSize, code, value);
    MarkTableModified(p);
    ShowTableChange(p);
  } else {
    p.command.MacroLayer = 0;  // shown, not journaled
  }
  float shown = value;
  if (Verb(p, "MeasAng")) {
    if (p.settings.AngleFactor == 1) shown = value * kDegreesToRadians;  // radians shown, degrees kept
    p.settings.EighthsDisplayOff = 1;
  }
  std::string text = ShownValue(p, shown);
  if (code != 0) text = grading::CodeName(p, code) + ": " + text;
  SetLabel(p, kMeasureLabel, text);
}

// ---- Stretches ---------------------------------------------------------------------

// The chain from element a to element b along ElemNext, added to length.
void ChainLength(const Program& p, int16_t a, int16_t b, float& length) {
  const auto& s = p.store;
  int16_t e = a;
  for (int guard = 0; e != b && e != 0 && guard < kWalkLimit; ++guard) {
    const int16_t next = s.ElemNext[e];
    length += geomutil::VectorLength(s.ElemX[next] - s.ElemX[e], s.ElemY[next] - s.ElemY[e]);
    e = next;
  }
}

void MarkStretch(Program& p, int16_t from, int16_t to) {
  auto& m = p.redraw.MarkedRanges;
  const int16_t n = p.drawing.TempPoints.Count;
  if (from < to) {
    m = {Elem(p, from), Elem(p, to), 0, 0};
  } else {
    m = {Elem(p, from), Elem(p, n), Elem(p, 1), Elem(p, to)};
  }
  store::DrawMarkedRanges(p, 2);
}

// The stretch of a "3Pts" command: of the two between the first and the
// third point, the one that holds the middle one.
void ThreePointStretch(Program& p, int16_t& from, int16_t& to) {
  int16_t a = ControlPoint(p, 1), c = ControlPoint(p, 3);
  if (a > c) p.tools->SwapI(a, c);
  const int16_t b = ControlPoint(p, 2);
  if (a < b && b < c) {
    from = a, to = c;
  } else {
    from = c, to = a;
  }
}

bool HasControlPoints(const Program& p, int steps) {
  for (int k = 1; k <= steps; ++k)
    if (ControlPoint(p, k) == 0) return false;
  return true;
}

// ---- The verbs -----------------------------------------------------------------------

// The verbs that end at once return false: the command is not done.
bool NewSiNa(Program& p) {
  auto& in = p.command.input;
  auto& t = p.sizeTable;
  p.sizeTable.TargetCode = 0;
  const std::string text = vb::Trim(in.StepText[0]);
  in.StepText[0] = text;
  if (text.empty()) {
    SetLabel(p, kMeasureLabel, "");
    return false;
  }
  int16_t& code = p.sizeTable.TargetCode;
  for (int16_t i = 1; i <= t.CodeCount; ++i) {
    if (grading::CodeName(p, i) == text) {
      if (code != 0) grading::SetSizeOrCodeName(p, 0, code, "");
      code = i;
      if (!Replaying(p)) words::ShowMessage(p, kMsgCodeExists, text);
    } else if (grading::CodeName(p, i).empty() && code == 0) {
      grading::SetSizeOrCodeName(p, 0, i, text);
      code = i;
    }
  }
  if (code == 0) {
    // A new code at the end, named by the size grid's rule.
    const int16_t limit = t.ActiveSizeTable != 0 ? grading::kMaxExtraCodes : grading::kMaxCodes;
    if (t.CodeCount < limit && grading::IsValidCodeName(text)) {
      grading::AppendSizeCode(p);
      code = t.CodeCount;
    } else {
      words::ShowMessage(p, kMsgBadName, text);
    }
  }
  if (code != 0) {
    grading::SetSizeOrCodeName(p, 0, code, text);
    MarkTableModified(p);
    ShowTableChange(p);
    SetLabel(p, kMeasureLabel, MeasureCodeCaption(p));
  }
  return true;
}

// The ends of the straight length. A typed point is measured where it was
// typed. A click may be taken to the current piece's nearest control point
// within a control-point pick's reach at the zoom the user sees, and the
// control points taken are journaled by number (record -99, before the
// command's record: 0 for an end left where it was), so that a replay
// measures the same points in every size at any zoom. A journal written
// before that record existed takes its clicks to a control point within
// the reach at zoom 1, the same in every replay.
constexpr int16_t kMeasureTakenRecord = -99;

bool Clicked(const Program& p, size_t k) {
  const auto& in = p.command.input;
  return in.StepSnapKind[k] != geomutil::kSnapTypedCoordinates && in.StepOffsetX[k] == 0 && in.StepOffsetY[k] == 0;
}

// The control point nearest (x, y) within `reach`; 0 when none.
int16_t NearestControlPoint(const Program& p, float x, float y, float reach) {
  const store::TempPointList& t = p.drawing.TempPoints;
  if (p.store.CurrentObject == 0 || t.Count == 0 || !(reach > 0)) return 0;
  int16_t k = 0;
  geomutil::NearestListEntry(x, y, t.X, t.Y, static_cast<int16_t>(std::min<int>(t.Count, store::kTempPointListSize)),
                             reach, k);
  return k;
}

// The control point of number n; 0 when the list holds none.
int16_t ControlPointNumbered(const Program& p, int16_t n) {
  const store::TempPointList& t = p.drawing.TempPoints;
  if (n == 0 || p.store.CurrentObject == 0) return 0;
  const int count = std::min<int>(t.Count, store::kTempPointListSize);
  for (int k = 1; k <= count; ++k)
    if (t.VertexNumber[k] == n) return static_cast<int16_t>(k);
  return 0;
}

// Record -99 hands its two numbers to the coming command as the replay's
// parameter records do, in the steps' recorded counts, with the third
// marked as read.
constexpr size_t kTakenMark = 2;

void TakeMeasureEnds(Program& p, std::array<int16_t, 2>& numbers) {
  auto& in = p.command.input;
  const store::TempPointList& t = p.drawing.TempPoints;
  const bool recorded = Replaying(p) && in.StepRecordedCount[kTakenMark] == kMeasureTakenRecord;
  for (size_t i = 0; i < 2; ++i) {
    int16_t k = 0;
    if (recorded)
      k = ControlPointNumbered(p, in.StepRecordedCount[i]);
    else if (Clicked(p, i))
      k = NearestControlPoint(p, in.StepX[i], in.StepY[i],
                              kControlPointReachPixels *
                                  (Replaying(p) ? p.viewScale.BaseUnitsPerPixel : p.geomutil.UnitsPerPixel));
    if (k == 0) continue;
    in.StepX[i] = t.X[k], in.StepY[i] = t.Y[k];
    numbers[i] = t.VertexNumber[k];
  }
  if (recorded) in.StepRecordedCount[0] = in.StepRecordedCount[1] = in.StepRecordedCount[kTakenMark] = 0;
}

bool MeasLeng(Program& p) {
  auto& in = p.command.input;
  std::array<int16_t, 2> numbers{};
  TakeMeasureEnds(p, numbers);
  const float d = geomutil::VectorLength(in.StepX[1] - in.StepX[0], in.StepY[1] - in.StepY[0]);
  const float value = Verb(p, "AddMeasLeng") ? Base(p) + d : d;
  p.pieces.LastMeasure = value;
  ShowMeasure(p, value);
  WriteRecord(p, store::JournalLine().Int(kMeasureTakenRecord).Int(numbers[0]).Int(numbers[1]));
  return true;
}

// -99: the control points the straight length that follows took.
bool ReplayMeasureTaken(Program& p, grading::ReplayRun&, vb::TextReader& f) {
  auto& in = p.command.input;
  in.StepRecordedCount[0] = f.InputInteger();
  in.StepRecordedCount[1] = f.InputInteger();
  in.StepRecordedCount[kTakenMark] = kMeasureTakenRecord;
  return true;
}

bool MeasItv(Program& p) {
  const bool three = Verb(p, "MeasItv3Pts") || Verb(p, "AddMeasItv3Pts");
  if (!HasControlPoints(p, three ? 3 : 2)) return false;
  float value = 0;
  if (Verb(p, "AddMeasItv1") || Verb(p, "AddMeasItv3Pts")) value = Base(p);
  if (Verb(p, "AddMeasItv")) value = p.pieces.LastMeasure;
  int16_t from = 0, to = 0;
  if (three) {
    ThreePointStretch(p, from, to);
  } else {
    from = ControlPoint(p, 1), to = ControlPoint(p, 2);
    OrderStretchEnds(p, from, to);
  }
  StretchLength(p, from, to, value);
  MarkStretch(p, from, to);
  p.pieces.LastMeasure = value;
  ShowMeasure(p, value);
  return true;
}

bool MeasAng(Program& p) {
  const int16_t e = p.command.input.StepPickElement[0];
  if (e == 0) return false;
  float a = 0, b = 0, c = 0;
  geomutil::ElementLineCoefficients(p, e, a, b, c);
  const float value = b == 0 ? 90.0f : std::atan(-a / b) / kDegreesToRadians;
  ShowMeasure(p, value);
  return true;
}

bool Area(Program& p) {
  const int16_t h = p.command.input.StepPickObject[0];
  if (h == 0 || p.store.ElemType[h] != store::KindPiece) return false;
  store::DrawTempPoints(p, 0);
  if (p.store.CurrentObject != 0) store::DrawObject(p, p.store.CurrentObject, -1);
  p.store.CurrentObject = h;
  store::LoadCurveToTempPoints(p, h);
  store::DrawObject(p, h, kSelectionColour);
  store::DrawTempPoints(p, 1);
  p.command.MacroLayer = 0;  // areas are never journaled
  const float a = std::fabs(geomutil::SignedChainArea(p, h));
  p.pieces.AreaTotal = Verb(p, "AddArea") ? p.pieces.AreaTotal + a : a;
  p.settings.EighthsDisplayOff = 1;
  SetLabel(p, kAreaLabel, ShownValue(p, p.pieces.AreaTotal));
  return true;
}

// ---- Points along the outline --------------------------------------------------------

void AddConstructionPoint(Program& p, float x, float y) {
  p.command.record.FamilyColour = p.shell.layout.GeometryColour;
  store::AddPoint(p, store::ElemPoint, x, y, 0, 1);
  p.command.record.FamilyColour = p.shell.layout.PatternColour;
}

// One point at chain distance s from control point from towards to; past
// either end on the extension of the end segment. False when the stretch
// has no segment.
bool PlacePointAlong(Program& p, int16_t from, int16_t to, float s) {
  const auto& st = p.store;
  float acc = 0;
  int16_t e = Elem(p, from);
  const int16_t last = Elem(p, to);
  float cx = st.ElemX[e], cy = st.ElemY[e], px = cx, py = cy, before = 0;
  bool walked = false;
  for (int guard = 0; e != last && e != 0 && guard < kWalkLimit; ++guard) {
    before = acc;
    e = st.ElemNext[e];
    px = cx, py = cy;
    cx = st.ElemX[e], cy = st.ElemY[e];
    acc += geomutil::VectorLength(cx - px, cy - py);
    walked = true;
    if (s < 0 || (before <= s && s < acc)) break;
  }
  if (!walked) return false;
  float q = 0;
  p.tools->Angles(px, py, cx, cy, q);
  const float t = s - before, r = q * kDegreesToRadians;
  AddConstructionPoint(p, px + t * std::cos(r), py + t * std::sin(r));
  return true;
}

bool AlongItv(Program& p) {
  store::DrawMarkedRanges(p, 0);
  if (!HasControlPoints(p, 2)) return false;
  int16_t from = ControlPoint(p, 1), to = ControlPoint(p, 2);
  float s = Value(p, 3);
  const int16_t n = p.drawing.TempPoints.Count;
  if (to > n / 2.0 && from == 1) from = n;
  if (from > n / 2.0 && to == 1) to = n;
  if (from > to) {
    float length = 0;
    from = ControlPoint(p, 1), to = ControlPoint(p, 2);
    OrderStretchEnds(p, from, to);
    StretchLength(p, from, to, length);
    s = length - s;
  }
  return PlacePointAlong(p, from, to, s);
}

bool DivItv(Program& p) {
  store::DrawMarkedRanges(p, 0);
  if (!HasControlPoints(p, 2)) return false;
  const float parts = Value(p, 3);
  if (!(parts > 1) || parts > 32767) return false;  // the step's "> 1"; no more points than a list holds
  float length = 0;
  int16_t from = ControlPoint(p, 1), to = ControlPoint(p, 2);
  OrderStretchEnds(p, from, to);
  StretchLength(p, from, to, length);
  const bool whole = std::floor(parts) == parts;
  const int m = whole ? static_cast<int>(parts) - 1 : static_cast<int>(std::nearbyint(parts));
  bool placed = false;
  for (int k = 1; k <= m; ++k) placed = PlacePointAlong(p, from, to, length / parts * static_cast<float>(k)) || placed;
  return placed;
}

bool DivAng(Program& p) {
  const int16_t k = ControlPoint(p, 1);
  if (k == 0) return false;
  const auto& st = p.store;
  const int16_t n = p.drawing.TempPoints.Count;
  const int16_t e = Elem(p, k);
  int16_t next = st.ElemNext[e], prev = st.ElemPrev[e];
  // On a closed outline the first and the closing control point are one
  // corner: its edges are the first segment and the last.
  const bool closed = n > 2 && Elem(p, 1) != Elem(p, n) && st.ElemX[Elem(p, 1)] == st.ElemX[Elem(p, n)] &&
                      st.ElemY[Elem(p, 1)] == st.ElemY[Elem(p, n)];
  if (closed && k == 1) prev = st.ElemPrev[Elem(p, n)];
  if (closed && k == n) next = st.ElemNext[Elem(p, 1)];
  const float d = Value(p, 2);
  float a1 = 0, a2 = 0;
  geomutil::ArcEndAngles(*p.tools, st.ElemX[e], st.ElemY[e], st.ElemX[next], st.ElemY[next], st.ElemX[e], st.ElemY[e],
                         st.ElemX[prev], st.ElemY[prev], a1, a2);
  const float q = (a1 + a2) / 2 * kDegreesToRadians;
  AddConstructionPoint(p, st.ElemX[e] + d * std::cos(q), st.ElemY[e] + d * std::sin(q));
  return true;
}

// ---- The fixed-interval fit ---------------------------------------------------------

// The stretch being fitted: its ends, its length L towards the target T over
// the least length c, and the scalings done.
struct Fit {
  int16_t from = 0, to = 0, anchor = 0, end = 0;
  float L = 0, prevL = 0, T = 0, c = 0;
  int scalings = 0;
  bool xAxis = false;
};

void Remeasure(const Program& p, Fit& f) {
  f.prevL = f.L;
  f.L = 0;
  StretchLength(p, f.from, f.to, f.L);
}

// Applies g to every vertex strictly between the two ends along the
// stretch; the elements of positions n and 1 move together.
template <class G>
void ForInnerVertices(Program& p, const Fit& f, G g) {
  const auto& st = p.store;
  const int16_t n = p.drawing.TempPoints.Count;
  const auto walk = [&](int16_t a, int16_t b, bool withLast) {
    int16_t e = st.ElemNext[a];
    for (int guard = 0; e != 0 && guard < kWalkLimit; ++guard, e = st.ElemNext[e]) {
      if (e == b && !withLast) return;
      g(e);
      if (e == b) return;
    }
  };
  if (f.from < f.to) {
    walk(Elem(p, f.from), Elem(p, f.to), false);
    return;
  }
  const bool fromClosing = f.from == n;  // the closing point is an end: the first point stays with it
  if (!fromClosing) walk(Elem(p, f.from), Elem(p, n), f.to != 1);
  if (f.to > 1) {
    if (!fromClosing) g(Elem(p, 1));
    walk(Elem(p, 1), Elem(p, f.to), false);
  }
}

void ScaleAboutChord(Program& p, Fit& f) {
  ++f.scalings;
  const auto& t = p.drawing.TempPoints;
  const float ax = t.X[f.from], ay = t.Y[f.from], bx = t.X[f.to], by = t.Y[f.to];
  const float kx = geomutil::FixThousandths(ax - bx), ky = geomutil::FixThousandths(ay - by);
  const float m = kx != 0 && ky != 0 ? (ay - by) / (ax - bx) : 0.0f;
  const float r = std::sqrt(f.T * f.T - f.c * f.c) / std::sqrt(f.L * f.L - f.c * f.c);
  auto& st = p.store;
  ForInnerVertices(p, f, [&](int16_t e) {
    const float vx = st.ElemX[e], vy = st.ElemY[e];
    float fx = ax, fy = ay;
    if (kx != 0 && ky != 0) {
      fx = (m * ax + vx / m - ay + vy) / (m + 1 / m);
      fy = (fx - ax) * m + ay;
    } else if (kx == 0 && ky != 0) {
      fy = vy;
    } else if (ky == 0 && kx != 0) {
      fx = vx;
    }
    st.ElemX[e] = fx + (vx - fx) * r;
    st.ElemY[e] = fy + (vy - fy) * r;
  });
  Remeasure(p, f);
}

void ScaleAlongAxis(Program& p, Fit& f) {
  ++f.scalings;
  const auto& t = p.drawing.TempPoints;
  const float ox = t.X[f.anchor], oy = t.Y[f.anchor];
  const float r = std::fabs(f.T / f.L);
  auto& st = p.store;
  const auto scale = [&](int16_t e) {
    if (f.xAxis) {
      st.ElemX[e] = ox + (st.ElemX[e] - ox) * r;
    } else {
      st.ElemY[e] = oy + (st.ElemY[e] - oy) * r;
    }
  };
  const int16_t last = Elem(p, f.end);
  int16_t e = Elem(p, f.anchor);
  const bool forward = f.anchor < f.end;
  for (int guard = 0; e != last && e != 0 && guard < kWalkLimit; ++guard) {
    e = forward ? st.ElemNext[e] : st.ElemPrev[e];
    scale(e);
  }
  if (!forward && f.end == 1) {
    const int16_t n = p.drawing.TempPoints.Count, closing = Elem(p, n), first = Elem(p, 1);
    st.ElemX[closing] = st.ElemX[first];
    st.ElemY[closing] = st.ElemY[first];
  }
  Remeasure(p, f);
}

// Repeats the scaling until the length is within 0.0005 of the target, 360
// scalings are done, or a scaling moves the length the wrong way.
void FitStretch(Program& p, Fit& f, bool axis) {
  f.scalings = 0;
  const auto more = [&](float gap) { return gap > 0.0005f && (axis || f.L > f.c) && f.scalings < 360; };
  if (f.L - f.T > 0) {
    while (more(f.L - f.T)) {
      axis ? ScaleAlongAxis(p, f) : ScaleAboutChord(p, f);
      if (!(f.L < f.prevL)) break;
    }
  } else {
    while (more(f.T - f.L)) {
      axis ? ScaleAlongAxis(p, f) : ScaleAboutChord(p, f);
      if (!(f.L > f.prevL)) break;
    }
  }
}

bool FixItv(Program& p) {
  const std::string& verb = p.command.record.CommandVerb;
  const bool three = verb.find("3Pts") != std::string::npos;
  const bool axis = verb.find("Move") != std::string::npos;
  if (!HasControlPoints(p, three ? 3 : 2) || p.store.CurrentObject == 0) return false;
  Fit f;
  f.xAxis = verb.find("MoveX") != std::string::npos;
  f.T = Value(p, three ? 4 : 3);
  if (three && axis) {
    int16_t a = ControlPoint(p, 1), c3 = ControlPoint(p, 3);
    if (a > c3) p.tools->SwapI(a, c3);
    const int16_t b = ControlPoint(p, 2);
    if (!(a < b && b < c3)) return false;
    f.from = a, f.to = c3, f.anchor = ControlPoint(p, 2), f.end = ControlPoint(p, 3);
  } else if (three) {
    ThreePointStretch(p, f.from, f.to);
  } else {
    f.from = ControlPoint(p, 1), f.to = ControlPoint(p, 2);
    OrderStretchEnds(p, f.from, f.to);
    f.anchor = ControlPoint(p, 1), f.end = ControlPoint(p, 2);
  }
  StretchLength(p, f.from, f.to, f.L);
  const auto& st = p.store;
  const int16_t a = Elem(p, f.from), b = Elem(p, f.to);
  if (axis) {
    f.c = f.xAxis ? std::fabs(st.ElemY[a] - st.ElemY[b]) : std::fabs(st.ElemX[a] - st.ElemX[b]);
    if (f.L == 0) return false;  // no ratio to scale by
  } else {
    f.c = geomutil::VectorLength(st.ElemX[b] - st.ElemX[a], st.ElemY[b] - st.ElemY[a]);
    if (f.L <= f.c) return false;  // already straight
  }
  if (f.T <= f.c) {
    if (!Replaying(p)) return false;
    f.T = f.c;  // this size cannot take the length: the stretch is made as short as it goes
  }
  const int16_t h = p.store.CurrentObject;
  store::DrawTempPoints(p, 2);
  store::DrawObject(p, h, 0);
  FitStretch(p, f, axis);
  store::LoadCurveToTempPoints(p, h);
  p.store.InsertAnchors[1] = 0;
  geomutil::UpdateObjectBounds(p, h);
  store::DrawObject(p, h, kSelectionColour);
  store::DrawTempPoints(p, 1);
  return true;
}
// ---- The parallel grade ---------------------------------------------------------------

// One vertex of the stretch: where it is and the elements it is written to
// (two for the closing vertex a stretch through the closing point shares
// with the first).
struct StretchEntry {
  float x = 0, y = 0;
  int16_t number = 0;
  int16_t elem = 0, alsoElem = 0;
};

void CopyStretch(const Program& p, int16_t from, int16_t to, std::vector<StretchEntry>& out) {
  const auto& st = p.store;
  int16_t e = Elem(p, from);
  const int16_t last = Elem(p, to);
  for (int guard = 0; e != 0 && guard < kWalkLimit; ++guard, e = st.ElemNext[e]) {
    out.push_back({st.ElemX[e], st.ElemY[e], st.ElemNumber[e], e, 0});
    if (e == last) return;
  }
}

// The stretch of the three control points, in chain order.
std::vector<StretchEntry> GradeStretch(Program& p) {
  int16_t a = ControlPoint(p, 1), c = ControlPoint(p, 3);
  if (a > c) p.tools->SwapI(a, c);
  const int16_t b = ControlPoint(p, 2), n = p.drawing.TempPoints.Count;
  std::vector<StretchEntry> out;
  if (a < b && b < c) {
    CopyStretch(p, a, c, out);
    return out;
  }
  CopyStretch(p, c, n, out);
  if (a > 1) {
    // The closing vertex and the first share one entry.
    const int16_t closing = out.empty() ? int16_t{0} : out.back().elem;
    if (!out.empty()) out.pop_back();
    const size_t at = out.size();
    CopyStretch(p, 1, a, out);
    if (at < out.size()) out[at].alsoElem = closing;
  }
  return out;
}

float Distance(float ax, float ay, float bx, float by) { return geomutil::VectorLength(bx - ax, by - ay); }

bool ParallelGrade(Program& p) {
  if (!HasControlPoints(p, 3) || p.store.CurrentObject == 0) return false;
  std::vector<StretchEntry> v = GradeStretch(p);
  if (!Replaying(p)) {
    if (Journaled(p)) {
      WriteRecord(p, store::JournalLine().Int(-77).Int(p.sizeTable.CurrentSize));
      for (const StretchEntry& e : v) WriteRecord(p, store::JournalLine().Int(-78).Single(e.x).Single(e.y).Int(e.number));
    }
    return true;
  }
  const store::AuxPointBuffer& rec = p.work.Aux;
  const int m = rec.Count;
  const size_t k = v.size();
  if (m < 2 || k < 3) return true;  // no recorded shape, or no inner vertex to move
  float fx = 0, fy = 0;
  PerpendicularFoot(rec.X[1], rec.Y[1], rec.X[2], rec.Y[2], v[0].x, v[0].y, fx, fy);
  const float d0 = Distance(v[0].x, v[0].y, fx, fy);
  PerpendicularFoot(rec.X[m], rec.Y[m], rec.X[m - 1], rec.Y[m - 1], v[k - 1].x, v[k - 1].y, fx, fy);
  const float d1 = Distance(v[k - 1].x, v[k - 1].y, fx, fy);
  if (d0 < 0.0001f && d1 < 0.0001f) {
    p.command.record.CommandDone = 1;  // on the recorded shape already
    return false;
  }
  float ls = 0;
  for (size_t i = 1; i < k; ++i) ls += Distance(v[i - 1].x, v[i - 1].y, v[i].x, v[i].y);
  if (ls == 0) return true;  // all at one place: no ratio along the stretch
  const std::vector<StretchEntry> copied = v;
  float s = 0;
  int start = 1;
  for (size_t i = 1; i + 1 < k; ++i) {
    const float px = copied[i].x, py = copied[i].y;
    s += Distance(copied[i - 1].x, copied[i - 1].y, px, py);
    const float offset = d0 + (d1 - d0) * s / ls;
    const auto place = [&](float footX, float footY) {
      const float dist = Distance(px, py, footX, footY);
      if (dist == 0) return false;  // on the segment's line: no side to move to
      v[i].x = footX + (px - footX) * offset / dist;
      v[i].y = footY + (py - footY) * offset / dist;
      return true;
    };
    bool found = false;
    for (int j = start; j < m && !found; ++j) {
      const float ax = rec.X[j], ay = rec.Y[j], bx = rec.X[j + 1], by = rec.Y[j + 1];
      PerpendicularFoot(ax, ay, bx, by, px, py, fx, fy);
      const float ex = std::fabs(ax - fx) + std::fabs(bx - fx) - std::fabs(ax - bx);
      const float ey = std::fabs(ay - fy) + std::fabs(by - fy) - std::fabs(ay - by);
      if (!(ex < 0.0001f && ey < 0.0001f)) continue;
      if (place(fx, fy)) found = true, start = j;
    }
    if (found) continue;
    start = 1;
    float best = ls;
    for (int j = 1; j < m; ++j) {
      PerpendicularFoot(rec.X[j], rec.Y[j], rec.X[j + 1], rec.Y[j + 1], px, py, fx, fy);
      const float toA = Distance(fx, fy, rec.X[j], rec.Y[j]), toB = Distance(fx, fy, rec.X[j + 1], rec.Y[j + 1]);
      if (best > toA && place(fx, fy)) best = toA;
      if (best > toB && place(fx, fy)) best = toB;
    }
  }
  auto& st = p.store;
  for (const StretchEntry& e : v)
    for (int16_t el : {e.elem, e.alsoElem})
      if (el != 0) st.ElemX[el] = e.x, st.ElemY[el] = e.y;
  const int16_t h = p.store.CurrentObject;
  if (p.pieces.ModifySeamOption == 0) store::LoadCurveToTempPoints(p, h);
  geomutil::UpdateObjectBounds(p, h);
  return true;
}

// ---- The common end ------------------------------------------------------------------

void CommonEnd(Program& p) {
  if (p.pieces.ModifySeamOption != 0 && p.store.CurrentObject != 0) {
    int16_t last = 0;
    CollectPieceControlPoints(p, last, 0);
    // The replay's switch back to the outline is owed only for a switch
    // the journal holds.
    if (Journaled(p) && p.pieces.ModifySeamOption == 1 && WriteRecord(p, store::JournalLine().Int(-71).Int(1)))
      p.command.AutoCurveJournaled = 2;
  }
  p.command.record.CommandDone = 1;
}

using MeaVerb = bool (*)(Program&);  // false: the command ends at once, not done
struct MeaVerbRow {
  std::string_view name;
  MeaVerb run;
};

// In the order the verbs are compared.
constexpr MeaVerbRow kMeaVerbs[] = {
    {"NewSiNa", NewSiNa},
    {"MeasLeng", MeasLeng},
    {"AddMeasLeng", MeasLeng},
    {"MeasItv", MeasItv},
    {"AddMeasItv", MeasItv},
    {"AddMeasItv1", MeasItv},
    {"MeasItv3Pts", MeasItv},
    {"AddMeasItv3Pts", MeasItv},
    {"MeasAng", MeasAng},
    {"ParallelGrade", ParallelGrade},
    {"AlongItv", AlongItv},
    {"DivItv", DivItv},
    {"DivAng", DivAng},
    {"FixItv", FixItv},
    {"FixItv3Pts", FixItv},
    {"FixItvMoveY", FixItv},
    {"FixItv3PtsMoveY", FixItv},
    {"FixItvMoveX", FixItv},
    {"FixItv3PtsMoveX", FixItv},
    {"EachArea", Area},
    {"AddArea", Area},
};

}  // namespace

void OrderStretchEnds(Program& p, int16_t& from, int16_t& to) {
  const int16_t n = p.drawing.TempPoints.Count;
  p.tools->SwapPt(n, from, to);
  if (from == to) from = 1, to = n;
}

void StretchLength(const Program& p, int16_t from, int16_t to, float& length) {
  const int16_t n = p.drawing.TempPoints.Count;
  if (from < 1 || to < 1 || from > n || to > n) return;
  if (from < to) {
    ChainLength(p, Elem(p, from), Elem(p, to), length);
  } else {
    ChainLength(p, Elem(p, from), Elem(p, n), length);
    ChainLength(p, Elem(p, 1), Elem(p, to), length);
  }
}

std::string MeasureCodeCaption(Program& p) {
  const int16_t code = MeasureCode(p);
  const int16_t s = p.sizeTable.CurrentSize;
  if (code == 0) return {};
  const float v = s >= 1 ? p.sizeTable.Value(code, s) : 0.0f;
  return grading::CodeName(p, code) + ": " + ShownValue(p, v);
}

void RegisterMeasureCommands(Program& p) {
  command::RegisterExecutor(p, command::ExecutorId::RunMeaCommand, RunMeaCommand);
  grading::RegisterReplayRecord(p, kMeasureTakenRecord, ReplayMeasureTaken);
}

void RunMeaCommand(Program& p) {
  // A record the journal refused once the measure is taken: the measure is
  // kept, and the command's records come off again, so that the journal
  // holds none of it rather than a part.
  const bool journaled = Journaled(p);
  const std::uintmax_t before = journaled ? store::LayerJournalLength(p) : 0;
  bool ends = true;
  for (const MeaVerbRow& row : kMeaVerbs) {
    if (row.name != p.command.record.CommandVerb) continue;
    ends = row.run(p);
    break;
  }
  if (ends) CommonEnd(p);
  if (journaled && !Journaled(p)) store::CutLayerJournal(p, before);
}

}  // namespace tamsu::pieces
