// cad/digitizer: underwear grading. Each "Gda_Unw..." command records one
// instruction in the UnwGradeList; "Gda_UnwFinish" evaluates the list in
// order into ordinary X/Y rule rows of the current digitized piece and
// measures the lengths its measuring instructions name into size codes;
// "Gda_UnwReset" empties it. Nothing of it is journaled: what lasts is the
// size table.
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>

#include "cad/digitizer/digitize_internal.h"
#include "cad/digitizer/digitizer.h"
#include "cad/geomutil/expression.h"
#include "cad/grading/size_table.h"
#include "cad/program.h"
#include "cad/store/store_state.h"
#include "cad/words/messages.h"

namespace tamsu::digitizer {

namespace {

constexpr int16_t kMsgListFull = 304;        // a 101st instruction
constexpr int16_t kMsgNoBaseLength = 305;    // a fixed length of 0 at the base size
constexpr double kRadian = std::numbers::pi / 180;

// How each recording verb fills its entry: the steps (0-based) its points,
// values and name come from; -1 none.
struct Recording {
  std::string_view verb;
  int16_t kind;
  std::array<int8_t, 3> points;
  std::array<int8_t, 2> values;
  int8_t name;
};
constexpr Recording kRecordings[] = {
    {"UnwFixGrd", 0, {0, -1, -1}, {-1, -1}, -1},
    {"UnwSameGrd", 100, {0, 1, -1}, {-1, -1}, -1},
    {"UnwGrdDa", 1, {0, -1, -1}, {1, 2}, -1},
    {"UnwAlong2Pt", 2, {0, 1, 2}, {-1, -1}, -1},
    {"UnwAlong2PtDa", 3, {0, 1, 2}, {3, -1}, -1},
    {"UnwAlong2PtRot", 4, {0, 1, 2}, {3, -1}, -1},
    {"UnwAlong2PtDaRot", 5, {0, 1, 2}, {3, 4}, -1},
    {"UnwMeaLen", 108, {1, 2, -1}, {-1, -1}, 0},
    {"UnwMeaItv", 109, {1, 2, -1}, {-1, -1}, 0},
    {"UnwFixLen", 8, {0, 1, -1}, {2, -1}, -1},
    {"UnwFixItv", 9, {0, 1, -1}, {2, -1}, -1},
};

const Recording* FindRecording(std::string_view verb) {
  for (const Recording& r : kRecordings)
    if (r.verb == verb) return &r;
  return nullptr;
}

void Record(Program& p, const Recording& how) {
  UnderwearList& list = p.digitizer.UnwGradeList;
  const auto& in = p.command.input;
  UnderwearEntry e;
  e.Operation = how.kind;
  for (size_t i = 0; i < 3; ++i) {
    if (how.points[i] < 0) continue;
    const auto s = static_cast<size_t>(how.points[i]);
    e.Point[i] = in.StepElement[s];
    e.PointKind[i] = in.StepGradePointMode[s];
  }
  for (size_t i = 0; i < 2; ++i) {
    if (how.values[i] < 0) continue;
    const auto s = static_cast<size_t>(how.values[i]);
    e.Value[i] = in.StepValue[s];
    if (in.StepValueHasText[s] != 0) e.Text[i] = in.StepText[s];
  }
  if (how.name >= 0) {
    // A measure needs a name and two points of one list.
    e.Text[0] = in.StepText[static_cast<size_t>(how.name)];
    if (e.Text[0].empty() || e.PointKind[0] != e.PointKind[1]) return;
  }
  if (list.Count >= kUnderwearEntries) {
    words::ShowMessage(p, kMsgListFull);
    return;
  }
  list.Entries[static_cast<size_t>(list.Count++)] = e;
}

// ---- Evaluation ------------------------------------------------------------------

class Finisher {
 public:
  explicit Finisher(Program& p) : p_(p), d_(p.digitizer), t_(p.sizeTable), list_(p.digitizer.UnwGradeList) {
    n_ = std::min<int16_t>(t_.SizeCount, kGradeEntrySizes);
  }

  void Run() {
    const int16_t count = std::clamp<int16_t>(list_.Count, 0, kUnderwearEntries);
    if (d_.DeleteOwnGradeRules != 0) {
      FormatGradePointLabel(p_, p_.store.CurrentObject, count > 0 ? list_.Entries[0].Point[0] : int16_t{1});
      if (!d_.GradePieceCode.empty()) DeleteGradeRulesOfCode(p_, d_.GradePieceCode);
    }
    const int16_t mode = d_.GradePointLabelMode, increment = d_.GradeInputIncrement;
    // Typed offsets are about the base size, where the points are stored.
    t_.CurrentSize = t_.BaseSize;
    for (int16_t e = 0; e < count; ++e) {
      Entry(e);
      d_.GradePointLabelMode = mode;
      d_.GradeInputIncrement = increment;
    }
    for (int16_t e = 0; e < count; ++e)
      if (Measuring(e)) NameMeasure(e);
    t_.CurrentSize = t_.BaseSize;
    // The lengths are those of the graded copies, one per size in use.
    RegenerateGradedCopies(p_, true, GradedCopyMeasure::Underwear);
    d_.GradePointLabelMode = mode;
    t_.CurrentSize = t_.BaseSize;
  }

 private:
  UnderwearEntry& At(int16_t e) { return list_.Entries[static_cast<size_t>(e)]; }
  bool Measuring(int16_t e) { return At(e).Operation == 108 || At(e).Operation == 109; }

  // Value i of entry e in size s: its formula evaluated with s current.
  float V(const UnderwearEntry& e, size_t i, int16_t s) {
    if (e.Text[i].empty()) return e.Value[i];
    const int16_t current = t_.CurrentSize;
    t_.CurrentSize = s;
    const float v = geomutil::EvaluateExpression(p_, e.Text[i]).value;
    t_.CurrentSize = current;
    return v;
  }

  // The stored position of a point of the lists; false for the seam and
  // symbol lists, which give none.
  bool Position(int16_t kind, int16_t point, float& x, float& y) {
    if (kind < 0 || kind > 2) return false;
    x = y = std::nanf("");
    GetDigitizedListPoint(p_, kind, point, x, y);
    return std::isfinite(x) && std::isfinite(y);
  }

  void Zero() {
    for (int16_t s = 1; s <= n_; ++s) d_.GradeDeltaX[static_cast<size_t>(s)] = d_.GradeDeltaY[static_cast<size_t>(s)] = 0;
  }

  // The work deltas stored as the rule rows of a point of the current piece
  // (of its kind as picked); the X row, or 0 when none could be made.
  int16_t Store(int16_t point, int16_t kind, bool toSteps) {
    d_.GradePointLabelMode = kind;
    StorePointGradeData(p_, point, toSteps);
    const int16_t row = d_.GradeRuleRow;
    return row > 0 && row < grading::kMaxCodes ? row : int16_t{0};
  }

  // The rules of earlier entries that grade the anchor (point 2) of e.
  void AddAnchorGrading(int16_t e) {
    const int16_t anchor = At(e).Point[1];
    for (int16_t j = 0; j < e; ++j) {
      const UnderwearEntry& o = At(j);
      const bool grades = (o.Operation >= 0 && o.Operation <= 5 && o.Point[0] == anchor) ||
                          (o.Operation == 100 && o.Point[1] == anchor);
      if (!grades || o.Result == 0) continue;
      for (int16_t s = 1; s <= n_; ++s) {
        d_.GradeDeltaX[static_cast<size_t>(s)] += t_.Value(o.Result, s);
        d_.GradeDeltaY[static_cast<size_t>(s)] += t_.Value(static_cast<int16_t>(o.Result + 1), s);
      }
    }
  }

  void Entry(int16_t e) {
    UnderwearEntry& u = At(e);
    auto& dx = d_.GradeDeltaX;
    auto& dy = d_.GradeDeltaY;
    float x2 = 0, y2 = 0, x3 = 0, y3 = 0;
    switch (u.Operation) {
      case 0:
        Zero();
        u.Result = Store(u.Point[0], u.PointKind[0], false);
        return;
      case 1:
        for (int16_t s = 1; s <= n_; ++s) dx[static_cast<size_t>(s)] = V(u, 0, s), dy[static_cast<size_t>(s)] = V(u, 1, s);
        u.Result = Store(u.Point[0], u.PointKind[0], true);
        return;
      case 3: {
        if (!Position(u.PointKind[1], u.Point[1], x2, y2) || !Position(u.PointKind[2], u.Point[2], x3, y3)) return;
        float a = 0;
        p_.tools->Angles(x2, y2, x3, y3, a);
        for (int16_t s = 1; s <= n_; ++s) {
          const float v = V(u, 0, s);
          dx[static_cast<size_t>(s)] = v * static_cast<float>(std::cos(a * kRadian));
          dy[static_cast<size_t>(s)] = v * static_cast<float>(std::sin(a * kRadian));
        }
        AddAnchorGrading(e);
        u.Result = Store(u.Point[0], u.PointKind[0], true);
        return;
      }
      case 5: {
        if (!Position(u.PointKind[1], u.Point[1], x2, y2) || !Position(u.PointKind[2], u.Point[2], x3, y3)) return;
        std::array<float, kGradeEntrySizes + 1> dist{}, turn{};
        for (int16_t s = 1; s <= n_; ++s) dist[static_cast<size_t>(s)] = V(u, 0, s), turn[static_cast<size_t>(s)] = V(u, 1, s);
        if (d_.GradeInputIncrement == 0) {
          // Steps by size into offsets about the base size, where P2 and P3 are.
          const int16_t current = t_.CurrentSize;
          t_.CurrentSize = t_.BaseSize;
          for (auto* w : {&dist, &turn}) {
            d_.GradeWork = *w;
            GetRuleRowDeltas(p_, 0, 1);
            *w = d_.GradeWork;
          }
          t_.CurrentSize = current;
        }
        float a = 0;
        p_.tools->Angles(x2, y2, x3, y3, a);
        for (int16_t s = 1; s <= n_; ++s) {
          const double ar = a * kRadian, d = dist[static_cast<size_t>(s)];
          const double qx = x3 + d * std::cos(ar), qy = y3 + d * std::sin(ar);
          const double l = std::hypot(qx - x2, qy - y2);
          const double r = (a + turn[static_cast<size_t>(s)]) * kRadian;
          dx[static_cast<size_t>(s)] = static_cast<float>(x2 + l * std::cos(r) - x3);
          dy[static_cast<size_t>(s)] = static_cast<float>(y2 + l * std::sin(r) - y3);
        }
        AddAnchorGrading(e);
        d_.GradeInputIncrement = 1;
        u.Result = Store(u.Point[0], u.PointKind[0], true);
        return;
      }
      case 8:
      case 9:
        FixLengthAlong(e);
        return;
      case 100:
        d_.GradePointLabelMode = u.PointKind[0];
        FormatGradePointLabel(p_, p_.store.CurrentObject, u.Point[0]);
        LocateGradePointRule(p_);
        u.Result = Store(u.Point[1], u.PointKind[1], false);
        return;
      default:
        return;  // 2, 4, 108, 109: used by the entries that name them
    }
  }

  bool Same(const UnderwearEntry& a, size_t i, const UnderwearEntry& b, size_t k) {
    return a.Point[i] == b.Point[k] && a.PointKind[i] == b.PointKind[k];
  }

  void FixLengthAlong(int16_t e) {
    const UnderwearEntry& u = At(e);
    int16_t a = -1, b = -1;
    for (int16_t j = 0; j < list_.Count && j < kUnderwearEntries; ++j) {
      const UnderwearEntry& o = At(j);
      if (o.Operation != 2 && o.Operation != 4) continue;
      if (Same(o, 0, u, 0) || (Same(o, 1, u, 0) && Same(o, 2, u, 1)) || (Same(o, 2, u, 0) && Same(o, 1, u, 1))) a = j;
      if (Same(o, 0, u, 1)) b = j;
    }
    if (a < 0) return;
    // A ratio to the base size's length needs that length.
    if (V(u, 0, t_.BaseSize) == 0) {
      if (!p_.command.ReplayState[0]) words::ShowMessage(p_, kMsgNoBaseLength);
      return;
    }
    if (b >= 0) {
      AlongEntryDeltas(a, b, u);
      AlongEntryDeltas(b, a, u);
    } else {
      AlongEntryDeltas(a, -1, u);
    }
  }

  void AlongEntryDeltas(int16_t k, int16_t other, const UnderwearEntry& fixed) {
    UnderwearEntry& o = At(k);
    float x2 = 0, y2 = 0, x3 = 0, y3 = 0, xo = 0, yo = 0;
    if (!Position(o.PointKind[1], o.Point[1], x2, y2) || !Position(o.PointKind[2], o.Point[2], x3, y3)) return;
    const bool withOther = other >= 0 && Position(At(other).PointKind[0], At(other).Point[0], xo, yo);
    const float base = V(fixed, 0, t_.BaseSize);
    for (int16_t s = 1; s <= n_; ++s) {
      const float w = V(fixed, 0, s);
      double qx = x3, qy = y3, r = w / base - 1.0;
      if (o.Operation == 4) {
        float a = 0;
        p_.tools->Angles(x2, y2, x3, y3, a);
        const double ar = (a + V(o, 0, s)) * kRadian, l = std::hypot(x3 - x2, y3 - y2);
        qx = x2 + l * std::cos(ar), qy = y2 + l * std::sin(ar);
        if (withOther) {
          const double d1 = std::hypot(x3 - xo, y3 - yo), d2 = std::hypot(qx - xo, qy - yo);
          double l2 = std::hypot(qx - x3, qy - y3);
          if (d1 > d2) l2 = -l2;
          const double den = l2 + base;
          r = den != 0 ? w / den - 1.0 : 0.0;
        }
      }
      d_.GradeDeltaX[static_cast<size_t>(s)] = static_cast<float>((qx - x3) + (qx - x2) * r);
      d_.GradeDeltaY[static_cast<size_t>(s)] = static_cast<float>((qy - y3) + (qy - y2) * r);
    }
    AddAnchorGrading(k);
    d_.GradeInputIncrement = 1;
    o.Result = Store(o.Point[0], o.PointKind[0], true);
  }

  // The size code a measuring entry names: the last row bearing the name
  // stays, the others lose it; else the first unnamed row, else a new one.
  void NameMeasure(int16_t e) {
    UnderwearEntry& u = At(e);
    int16_t found = 0;
    for (int16_t c = 1; c <= t_.CodeCount; ++c) {
      if (grading::CodeName(p_, c) != u.Text[0]) continue;
      if (found != 0) grading::SetSizeOrCodeName(p_, 0, found, "");
      found = c;
    }
    if (found == 0)
      for (int16_t c = 1; c <= t_.CodeCount && found == 0; ++c)
        if (grading::CodeName(p_, c).empty()) found = c;
    if (found == 0) {
      grading::AppendSizeCode(p_);
      found = t_.CodeCount;
    }
    grading::SetSizeOrCodeName(p_, 0, found, u.Text[0]);
    u.Value[0] = found;
  }

  // The outline vertex numbered `point` of object h; 0 none.
  int16_t Vertex(int16_t h, int16_t point) {
    const store::ElementStore& st = p_.store;
    const int16_t end = store::ObjectEnd(st, h);
    for (int guard = 0, e = h; e != end && e != 0 && guard < store::kElemHi; ++guard) {
      e = st.ElemNext[e];
      if (st.ElemType[e] == store::ElemOutlineVertex && st.ElemNumber[e] == point) return static_cast<int16_t>(e);
    }
    return 0;
  }

 public:
  // Every measuring entry on the graded copy just built.
  void MeasureCopy() {
    const int16_t count = std::clamp<int16_t>(list_.Count, 0, kUnderwearEntries);
    for (int16_t e = 0; e < count; ++e)
      if (Measuring(e)) Measure(e);
  }

 private:
  // Entry e measured on the graded copy just built (the CurrentObject, its
  // lists at the CurrentSize), into its code in that size.
  void Measure(int16_t e) {
    const UnderwearEntry& u = At(e);
    const auto code = static_cast<int16_t>(u.Value[0]);
    const int16_t s = t_.CurrentSize;
    float length = 0;
    if (u.Operation == 108) {
      float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      if (!Position(u.PointKind[0], u.Point[0], x1, y1) || !Position(u.PointKind[1], u.Point[1], x2, y2)) return;
      length = std::hypot(x2 - x1, y2 - y1);
    } else {
      // Along every vertex of the copy's outline, generated curve points
      // too, from control point a to b as SwapPt orders them.
      if (u.PointKind[0] != 0) return;
      const int16_t copy = p_.store.CurrentObject;
      int16_t a = u.Point[0], b = u.Point[1];
      p_.tools->SwapPt(p_.drawing.TempPoints.Count, a, b);
      const int16_t va = Vertex(copy, a), vb = Vertex(copy, b);
      if (va == 0 || vb == 0) return;
      const store::ElementStore& st = p_.store;
      for (int guard = 0, v = va; v != vb; ++guard) {
        const int16_t next = st.ElemNext[v];
        if (next == 0 || st.ElemType[next] != store::ElemOutlineVertex || guard >= store::kElemHi) return;
        length += static_cast<float>(std::hypot(st.ElemX[next] - st.ElemX[v], st.ElemY[next] - st.ElemY[v]));
        v = next;
      }
    }
    grading::SetSizeValue(p_, 1, s, code, length);
  }

  Program& p_;
  DigitizerState& d_;
  grading::SizeTable& t_;
  UnderwearList& list_;
  int16_t n_ = 0;
};

}  // namespace

bool IsUnderwearVerb(std::string_view verb) {
  return verb == "UnwReset" || verb == "UnwFinish" || FindRecording(verb) != nullptr;
}

void MeasureUnderwearCopy(Program& p) { Finisher(p).MeasureCopy(); }

void RunUnderwearCommand(Program& p) {
  const std::string& v = p.command.record.CommandVerb;
  if (v == "UnwReset") ClearUnderwearProcessList(p);
  else if (v == "UnwFinish") Finisher(p).Run();
  else if (const Recording* r = FindRecording(v)) Record(p, *r);
  p.command.MacroLayer = 0;
  p.command.record.CommandDone = 1;
}

}  // namespace tamsu::digitizer
