// cad/pieces: the parallel curve builder with its loop removal and its
// trimming at the outline (contract in parallel_curve.h).
//
// A line is kept as its normal N = (A.y - B.y, B.x - A.x) for the segment
// A -> B, its source constant c = -(N.B) and its offset constant
// c' = c + w|N|, so that N.P + c' = 0 is the segment's line moved by the
// signed width w. Corners are the meeting points of consecutive offset
// lines. All arithmetic is single precision, as the replay of every size
// must give the same points.
//
// The source chain is copied into arrays first and walked by position: a
// walk that passes the last vertex goes on at the first (the closing vertex
// repeats the first one's position, so the step between them has no
// length). Every walk is bounded by the chain's length, so a broken or
// degenerate chain ends the build instead of running on.
#include "cad/pieces/parallel_curve.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

#include "cad/geomutil/extents.h"
#include "cad/geomutil/numeric.h"
#include "cad/geomutil/ring_union.h"
#include "cad/grading/replay.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/element_store.h"
#include "cad/words/messages.h"
#include "common/vb_text_file.h"
#include "geometry/tools.h"

namespace tamsu::pieces {

namespace {

using geomutil::FixTenThousandths;
using geomutil::FixThousandths;
using geomutil::VectorLength;

constexpr float kDegree = 0.017453292519943278f;
constexpr int kStoreRing = 65536;
constexpr double kSharpestMouthTurn = 2.8;  // radians (160 degrees): a sharper corner's mitre is a spike

struct Line {
  float nx = 0, ny = 0;  // normal
  float c = 0;           // constant of the source line
  float co = 0;          // constant of its offset
  float len = 0;         // |N|, the segment's length
};

float Cross(const Line& a, const Line& b) { return a.nx * b.ny - a.ny * b.nx; }
bool Parallel(const Line& a, const Line& b) { return FixTenThousandths(Cross(a, b)) == 0; }

// Where N1.P + k1 = 0 meets N2.P + k2 = 0; d is their cross value, not 0.
void Meet(float n1x, float n1y, float k1, float n2x, float n2y, float k2, float d, float& x, float& y) {
  x = (n1y * k2 - k1 * n2y) / d;
  y = (k1 * n2x - n1x * k2) / d;
}

// The pen flag of a vertex value: (CInt(value) + 1) mod 2, with the sign of
// the dividend; 1 for even values, 0 for odd ones, -1 for negative even ones.
int16_t PenFlag(float value) {
  if (!(std::fabs(value) < 1.0e9f)) return 0;
  const long long r = std::llrint(value);
  return static_cast<int16_t>((r + 1) % 2);
}

// v within [lo, hi] or [hi, lo], within tol.
bool Within(float lo, float hi, float v, float tol) {
  return std::fabs(lo - v) + std::fabs(hi - v) - std::fabs(lo - hi) <= tol;
}

class Builder {
 public:
  Builder(Program& p, int16_t mode, bool cutLine = false)
      : p_(p), s_(p.store), aux_(p.work.Aux), ps_(p.pieces), mode_(mode), cutLine_(cutLine) {}

  bool Run(int16_t& first, int16_t& last);

 private:
  // ---- Chain and arrays ------------------------------------------------------
  int Next(int i) const { return i + 1 < m_ ? i + 1 : 0; }
  int Prev(int i) const { return i > 0 ? i - 1 : m_ - 1; }
  bool Same(int i, int j) const { return x_[i] == x_[j] && y_[i] == y_[j]; }
  bool IsControl(int i) const { return s_.ElemNumber[id_[i]] != 0; }
  int16_t Number(int i) const { return s_.ElemNumber[id_[i]]; }
  int16_t Pen(int i) const { return PenFlag(s_.ElemValue[id_[i]]); }
  int IndexOf(int16_t e) const {
    for (int i = 0; i < m_; ++i)
      if (id_[i] == e) return i;
    return -1;
  }
  static bool InArrays(int k) { return k >= 1 && k <= kParallelPoints; }
  float SegmentWidth(int k) const { return InArrays(k) ? ps_.SegmentWidth[k] : 0.0f; }
  float TaperWidth(int k) const { return InArrays(k) ? ps_.TaperWidth[k] : 0.0f; }
  int16_t TaperKey(int k) const { return InArrays(k) ? ps_.TaperKey[k] : int16_t{0}; }
  int16_t CornerKind(int k) const { return InArrays(k) ? ps_.CornerKind[k] : int16_t{0}; }
  int ControlCount() const { return std::min<int>(p_.drawing.TempPoints.Count, kParallelPoints); }

  bool LoadChain(int16_t from);
  Line Segment(int a, int b, float w) const;
  void NoteEdgeWidth(int i) {
    if (i >= 0 && i < static_cast<int>(edgeW_.size()))
      edgeW_[static_cast<size_t>(i)] = taper_ ? std::numeric_limits<float>::quiet_NaN() : w_;
  }
  Line SquareLine(float dx, float dy, float x, float y) const;  // through (x, y), normal (dx, dy), not offset

  // ---- The buffer ------------------------------------------------------------
  void Prefill(int slot, int16_t number, int16_t pen) {
    if (slot > store::kWorkBufferSize) return;
    aux_.PointMark[slot] = number;
    aux_.SectionMark[slot] = pen;
    aux_.FixedMark[slot] = 0;
  }
  // The next slot; false (and the build fails) when the curve is full.
  bool Take() {
    if (aux_.Count >= kParallelCurveCapacity) {
      overflow_ = true;
      return false;
    }
    ++aux_.Count;
    return true;
  }
  int16_t NewNumber() { return newNumber_ = static_cast<int16_t>(newNumber_ + 1); }
  void RemovePoints(int from, int count);

  // ---- Corners ---------------------------------------------------------------
  void WidthRule(int k, int v);
  void StartTaper(int k, int v);
  void TaperStep();
  void PlainCorner(float vx, float vy, int next);
  void StoreCorner(int slot, float vx, float vy, int next, bool& parallelSame);
  bool PastVertex(float x, float y, float vx, float vy, int next) const;
  void HemCorner(int v, int next);
  void ReversedCornerCheck(float vx, float vy);
  float WidthInForceAt(int edgeStart);

  // ---- Passes ----------------------------------------------------------------
  void MarkedPassOne();
  void MarkedPassTwo();
  bool GlobalPass();
  void KeepCutLineSimple();
  void BridgeDartMouths(std::vector<int>* crossedLegs = nullptr);
  void KeepCrossedDartLegsUnsquared();
  void UnmarkSpikes();
  float FromSewLine(float x, float y) const;
  int LastPartner(int i) const;
  double LoopArea(float x, float y, int a, int b) const;
  bool BodyLiesBetween(int i, int j, float x, float y) const;
  bool CutsBody(float x, float y, int a, int b) const;
  void KeepRunBetween(int i, int j, float x, float y);
  void SegmentBoxes();
  void CollectCandidates();
  void SortByLeftEnd(int lo, int n);
  bool FindCrossing(int from, int& fi, int& fj, float& fx, float& fy, bool skip, float sx, float sy) const;
  bool Crossing(int i, int j, int& jj, float& x, float& y) const;
  void TrimAtOutline();
  bool CrossEdge(int e0, int e1, int a, bool wholeLine, float& x, float& y) const;

  Program& p_;
  store::ElementStore& s_;
  store::AuxPointBuffer& aux_;
  PiecesState& ps_;
  int16_t mode_;
  bool cutLine_ = false;  // a seam's cut line: never crossing itself
  bool closed_ = false;
  bool overflow_ = false;
  int level_ = 0;

  std::vector<int16_t> id_;
  std::vector<float> x_, y_;
  int m_ = 0;
  std::vector<float> edgeW_;  // by chain position: the signed width of the edge from it; NaN tapered or unknown
  std::vector<int> markedAt_;  // by curve point: the chain position of the corner level 4 marked there

  float sign_ = 1, w_ = 0;
  float proximity_ = 0, spike_ = 0;
  float seamWidest_ = 0;  // the widest seam of any control point, unsigned
  bool oneSided_ = true;  // every control point seamed, all on one side of the sew line
  std::vector<float> widthInForce_;  // by control position 1..5,120
  std::vector<int16_t> controlAt_;   // chain position -> last control position there; built when first needed
  bool taper_ = false;
  int taperSteps_ = 0;
  float taperDelta_ = 0, taperLength_ = 0;
  int k_ = 0;          // control-point counter
  int16_t kind_ = 0;   // CornerKind at the current vertex
  int16_t newNumber_ = 0;
  int32_t removed_ = 0;
  // The global pass: segments Pi-1 Pi with i below cleanBelow_ are known to
  // cross nothing but the two segments at changedAt_ (Pc-1 Pc, Pc Pc+1),
  // which the last removal made; 0: nothing known.
  int cleanBelow_ = 0, changedAt_ = 0;
  struct Box {
    float xlo, xhi, ylo, yhi;
  };
  std::vector<Box> box_;                       // by segment k (Pk-1 Pk)
  std::vector<int> order_;                     // segments by their x ranges
  std::vector<int> bucketStart_, bucketFill_;  // the sort's buckets
  std::vector<uint64_t> pairs_;                // candidate pairs (i << 32 | j), in search order
  double chainTurn_ = 0;  // 1 or -1: the way round the source chain runs (shoelace sign); 0 unknown
  // A cut line winds round the whole chain: its extreme vertices
  // (leftmost, rightmost, lowest, highest), which no loop of it holds.
  // Empty where the curve may lie inside the chain.
  std::vector<geomutil::RingPoint> enclose_;

  Line l0_, l1_, l2_;
  int cur_ = 0, prev_ = 0;  // the current vertex and the one before it in the walk
  int start_ = 0, end_ = 0;  // the stretch's ends (open modes)
};

bool Builder::LoadChain(int16_t from) {
  const int16_t h = s_.CurrentObject;
  const int16_t s1 = store::ServiceElement(s_, h, 1), s2 = store::ServiceElement(s_, h, 2);
  int16_t firstV, lastV;
  const int16_t fromType = from != 0 ? s_.ElemType[from] : int16_t{0};
  if (fromType == store::ElemSymbolVertex) {
    // A stretch of a symbol: the run of the symbol that holds it.
    auto follows = [&](int16_t e) {
      return s_.ElemType[e] == store::ElemSymbolVertex && std::llrint(s_.ElemValue[e]) % 10 != 0;
    };
    const int16_t end = store::ObjectEnd(s_, h);
    firstV = from;
    for (int n = 0; n < kStoreRing && follows(firstV); ++n) firstV = s_.ElemPrev[firstV];
    lastV = firstV;
    for (int n = 0; n < kStoreRing && lastV != end && follows(s_.ElemNext[lastV]); ++n) lastV = s_.ElemNext[lastV];
  } else if (mode_ == 6 || fromType == store::ElemSeamVertex) {
    lastV = static_cast<int16_t>(s_.ElemAttr[s2]);
    if (lastV == 0 || s_.ElemAttr[s1] == 0) return false;
    firstV = s_.ElemNext[static_cast<int16_t>(s_.ElemAttr[s1])];
  } else {
    lastV = static_cast<int16_t>(s_.ElemAttr[s1]);
    if (lastV == 0) return false;
    firstV = s_.ElemNext[store::ServiceElement(s_, h, 4)];
  }
  int16_t e = firstV;
  for (int n = 0; n < kStoreRing; ++n) {
    if (e == 0) return false;
    id_.push_back(e);
    x_.push_back(s_.ElemX[e]);
    y_.push_back(s_.ElemY[e]);
    if (e == lastV) break;
    e = s_.ElemNext[e];
  }
  m_ = static_cast<int>(id_.size());
  return m_ >= 2 && id_.back() == lastV;
}

Line Builder::Segment(int a, int b, float w) const {
  Line l;
  l.nx = y_[a] - y_[b];
  l.ny = x_[b] - x_[a];
  l.c = -(l.nx * x_[b] + l.ny * y_[b]);
  l.len = VectorLength(l.nx, l.ny);
  l.co = l.c + w * l.len;
  return l;
}

Line Builder::SquareLine(float dx, float dy, float x, float y) const {
  Line l;
  l.nx = dx;
  l.ny = dy;
  l.c = l.co = -(dx * x + dy * y);
  l.len = VectorLength(dx, dy);
  return l;
}

void Builder::RemovePoints(int from, int count) {
  if (count <= 0) return;
  const int n = aux_.Count;
  for (int i = from; i + count <= n; ++i) {
    aux_.X[i] = aux_.X[i + count];
    aux_.Y[i] = aux_.Y[i + count];
    aux_.PointMark[i] = aux_.PointMark[i + count];
    aux_.SectionMark[i] = aux_.SectionMark[i + count];
    aux_.FixedMark[i] = aux_.FixedMark[i + count];
  }
  for (int i = n - count + 1; i <= n; ++i) aux_.PointMark[i] = aux_.SectionMark[i] = 0, aux_.FixedMark[i] = 0;
  aux_.Count = static_cast<int16_t>(n - count);
  removed_ += count;
}

// ---- Widths and tapers ----------------------------------------------------------

void Builder::WidthRule(int k, int v) {
  kind_ = CornerKind(k);
  if (TaperWidth(k) != 0) {
    if (taper_ && TaperKey(k) == 1)
      taper_ = false;
    else
      StartTaper(k, v);
  }
  if (!taper_)
    w_ = sign_ * SegmentWidth(k);
  else if (InArrays(k))
    widthInForce_[static_cast<size_t>(k)] = w_ * sign_;
}

// A taper from key k (at chain position v) to the next key. With no later
// key, or none on the chain ahead, the width is held to the end of the
// stretch instead of walking on.
void Builder::StartTaper(int k, int v) {
  taper_ = true;
  taperSteps_ = 0;
  taperDelta_ = taperLength_ = 0;
  w_ = sign_ * TaperWidth(k);
  widthInForce_[static_cast<size_t>(k)] = TaperWidth(k);
  const int count = ControlCount();
  int j = k + 1;
  while (j <= count && TaperWidth(j) == 0) ++j;
  if (j > count) return;
  const int16_t target = p_.drawing.TempPoints.VertexElement[j];
  float length = 0;
  int i = v;
  for (int n = 0; n < m_ && id_[i] != target; ++n) {
    const int nx = Next(i);
    length += VectorLength(x_[nx] - x_[i], y_[nx] - y_[i]);
    i = nx;
  }
  if (id_[i] != target) return;
  taperLength_ = length;
  taperDelta_ = sign_ * (TaperWidth(j) - TaperWidth(k));
  widthInForce_[static_cast<size_t>(j)] = TaperWidth(j);
}

void Builder::TaperStep() {
  if (taperLength_ > 0) w_ = w_ + taperDelta_ * l2_.len / taperLength_;
  l2_.co = l2_.c + w_ * l2_.len;
  if (++taperSteps_ >= 2) l1_.co = l1_.c + w_ * l1_.len;
}

// ---- Corners --------------------------------------------------------------------

// The meeting point of line 1 and line 2 into `slot`, or the perpendicular
// point at (vx, vy) towards the vertex `next` when they are parallel or the
// meeting point would be a spike.
void Builder::StoreCorner(int slot, float vx, float vy, int next, bool& parallelSame) {
  const float d = Cross(l1_, l2_);
  const bool parallel = FixTenThousandths(d) == 0;
  parallelSame = false;
  if (!parallel) {
    float x, y;
    Meet(l1_.nx, l1_.ny, l1_.co, l2_.nx, l2_.ny, l2_.co, d, x, y);
    if (FixThousandths(d) != 0 || VectorLength(x - vx, y - vy) <= spike_) {
      // On a cut line seamed on both sides of the sew line, a meeting point
      // past its corner's tip and farther from the sew line than twice the
      // widest seam (a thin dart's legs seamed into the piece meet far past
      // its apex, inside the piece) leaves a lobe the loop pass would keep
      // in place of the piece: the corner stands where a square corner of
      // the widest seam would, on the way to the meeting point. A line
      // seamed all round on one side keeps its meeting points.
      const float len = VectorLength(x - vx, y - vy), far = 2 * seamWidest_;
      if (cutLine_ && closed_ && !oneSided_ && len > far && PastVertex(x, y, vx, vy, next) &&
          FromSewLine(x, y) > far) {
        const float r = std::sqrt(2.0f) * seamWidest_ / len;
        x = vx + (x - vx) * r;
        y = vy + (y - vy) * r;
      }
      aux_.X[slot] = x;
      aux_.Y[slot] = y;
      return;
    }
  }
  float a = 0;
  p_.tools->Angles(vx, vy, x_[next], y_[next], a);
  const float r = (a + 90.0f) * kDegree;
  aux_.X[slot] = vx - w_ * std::cos(r);
  aux_.Y[slot] = vy - w_ * std::sin(r);
  parallelSame = parallel && vx == x_[next] && vy == y_[next];
}

// (x, y) lies beyond the vertex (vx, vy) from both its edges (the one from
// the vertex before and the one to `next`): a corner's point past its tip.
bool Builder::PastVertex(float x, float y, float vx, float vy, int next) const {
  return (x - vx) * (x_[prev_] - vx) + (y - vy) * (y_[prev_] - vy) < 0 &&
         (x - vx) * (x_[next] - vx) + (y - vy) * (y_[next] - vy) < 0;
}

void Builder::PlainCorner(float vx, float vy, int next) {
  if (!Take()) return;
  bool giveBack = false;
  StoreCorner(aux_.Count, vx, vy, next, giveBack);
  if (giveBack) {
    if (aux_.Count > 1) --aux_.Count;
    return;
  }
  if (aux_.Count > 1 && level_ >= 2) ReversedCornerCheck(vx, vy);
}

void Builder::HemCorner(int v, int next) {
  const int before = prev_;
  if (kind_ > 0) {
    if (!Take()) return;
    const int n = aux_.Count;
    float px, py;
    Meet(l1_.nx, l1_.ny, l1_.co, l2_.nx, l2_.ny, l2_.c, Cross(l1_, l2_), px, py);
    aux_.X[n] = px;
    aux_.Y[n] = py;
    Prefill(n + 1, NewNumber(), 1);
    Line fold;
    if (kind_ == 2) {
      fold = SquareLine(-l2_.ny, l2_.nx, px, py);  // normal along line 2's direction
    } else {
      float ax = x_[v], ay = y_[v], bx = x_[next], by = y_[next];
      p_.tools->Mirror(1, ax, ay, bx, by);
      float qx = x_[before], qy = y_[before], mx = qx, my = qy;
      p_.tools->Mirror(3, qx, qy, mx, my);
      fold = SquareLine(-(my - y_[v]), mx - x_[v], px, py);  // along V -> the mirror image
    }
    const float d = Cross(fold, l2_);
    if (FixTenThousandths(d) == 0) return;
    if (!Take()) return;
    Meet(fold.nx, fold.ny, fold.co, l2_.nx, l2_.ny, l2_.co, d, aux_.X[aux_.Count], aux_.Y[aux_.Count]);
    return;
  }
  float qx, qy;
  Meet(l2_.nx, l2_.ny, l2_.co, l1_.nx, l1_.ny, l1_.c, Cross(l2_, l1_), qx, qy);
  Line fold;
  if (kind_ == -2) {
    fold = SquareLine(-l1_.ny, l1_.nx, qx, qy);
  } else {
    float ax = x_[before], ay = y_[before], bx = x_[v], by = y_[v];
    p_.tools->Mirror(1, ax, ay, bx, by);
    float nx = x_[next], ny = y_[next], mx = nx, my = ny;
    p_.tools->Mirror(3, nx, ny, mx, my);
    fold = SquareLine(-(my - y_[v]), mx - x_[v], qx, qy);
  }
  const float d = Cross(l1_, fold);
  if (FixTenThousandths(d) == 0) return;
  if (!Take()) return;
  const int n = aux_.Count;
  Meet(l1_.nx, l1_.ny, l1_.co, fold.nx, fold.ny, fold.co, d, aux_.X[n], aux_.Y[n]);
  Prefill(n + 1, aux_.PointMark[n], aux_.SectionMark[n]);  // V's number goes on to P2
  aux_.PointMark[n] = NewNumber();
  aux_.SectionMark[n] = 1;
  aux_.FixedMark[n] = 0;
  if (!Take()) return;
  aux_.X[aux_.Count] = qx;
  aux_.Y[aux_.Count] = qy;
}

// ---- Loop removal: the reversed-corner check ---------------------------------------

// The width in force on the edge from chain position `edgeStart`: that of
// the nearest control point at or before it, or the current width.
float Builder::WidthInForceAt(int edgeStart) {
  if (controlAt_.empty()) {
    controlAt_.assign(static_cast<size_t>(m_), 0);
    std::vector<int32_t> at(kStoreRing, -1);
    for (int i = 0; i < m_; ++i) at[static_cast<size_t>(id_[i] + 32768)] = i;
    const int count = std::min(ControlCount(), kParallelPoints + 1);
    for (int k = 1; k <= count - 1; ++k) {
      const int i = at[static_cast<size_t>(p_.drawing.TempPoints.VertexElement[k] + 32768)];
      if (i >= 0) controlAt_[static_cast<size_t>(i)] = static_cast<int16_t>(k);
    }
  }
  int i = edgeStart;
  while (i > 0 && !IsControl(i)) --i;
  const int k = controlAt_[static_cast<size_t>(i)];
  return k > 0 ? sign_ * widthInForce_[static_cast<size_t>(k)] : w_;
}

// Run after a plain corner Pn was stored at (vx, vy): a corner whose offset
// edge runs against its source edge is removed (levels 2 and 3), walking
// back along the chain while the rebuilt corner is itself reversed, or
// marked (level 4).
void Builder::ReversedCornerCheck(float vx, float vy) {
  for (int guard = 0; guard <= m_ + 1; ++guard) {
    const int n = aux_.Count;
    if (n < 2) return;
    const float s0 = l0_.nx * vx + l0_.ny * vy + l0_.c;
    const float s1 = l0_.nx * aux_.X[n] + l0_.ny * aux_.Y[n] + l0_.co;
    if (std::trunc(s0 * 10000000.0f) == 0 || std::trunc(s1 * 10000000.0f) == 0) return;
    if (!((s0 > 0 && s1 < 0) || (s0 < 0 && s1 > 0))) return;
    float a1 = 0, a2 = 0;
    p_.tools->Angles(x_[prev_], y_[prev_], vx, vy, a1);
    p_.tools->Angles(aux_.X[n - 1], aux_.Y[n - 1], aux_.X[n], aux_.Y[n], a2);
    float d = std::fabs(a1 - a2);
    if (d > 180) d = 360 - d;
    if (d < 160) return;
    if (level_ == 4) {
      aux_.FixedMark[n] = -1;
      if (markedAt_.size() <= static_cast<size_t>(n)) markedAt_.resize(static_cast<size_t>(n) + 1, -1);
      markedAt_[static_cast<size_t>(n)] = cur_;
      return;
    }
    l1_ = l0_;
    if (aux_.PointMark[n] != 0) {
      aux_.PointMark[n - 1] = aux_.PointMark[n];
      aux_.SectionMark[n - 1] = aux_.SectionMark[n];
      aux_.FixedMark[n - 1] = aux_.FixedMark[n];
    }
    aux_.PointMark[n] = aux_.SectionMark[n] = 0;
    aux_.FixedMark[n] = 0;
    aux_.Count = static_cast<int16_t>(n - 1);
    ++removed_;
    const float dd = Cross(l1_, l2_);
    if (FixTenThousandths(dd) == 0) return;
    const int last = aux_.Count;
    for (;;) {
      if (prev_ <= 1) {  // the chain's first vertex, or one step from it
        Meet(l1_.nx, l1_.ny, l1_.co, l2_.nx, l2_.ny, l2_.co, dd, aux_.X[last], aux_.Y[last]);
        return;
      }
      vx = x_[prev_];
      vy = y_[prev_];
      --prev_;
      const int pp = prev_ - 1;
      l0_ = Segment(pp, prev_, WidthInForceAt(pp));
      if (!Parallel(l0_, l1_)) break;
    }
    bool giveBack = false;
    StoreCorner(last, vx, vy, Next(cur_), giveBack);
    if (giveBack) {
      if (aux_.Count > 1) --aux_.Count;
      return;
    }
  }
}

// ---- Loop removal: the passes over the finished curve ---------------------------------

// A cut line crosses the mouth of an opened dart whose legs' offsets cross
// outside it along the sides' offsets (the bridge), the legs getting no
// offset there: the reversed corners of those legs are no corners of the
// cut line to square. Squared, the far leg's offset would carry the next
// side's offset out to a spike that no longer reads as a dart's crossing.
// Their marks go, and the loops they make are cut out like any other. So
// too at a dart whose sides are seamed on opposite sides of the sew line,
// which no bridge crosses: squared, its legs' offsets would run out to a
// point far beyond every seam's width.
void Builder::KeepCrossedDartLegsUnsquared() {
  std::vector<int> legs;
  BridgeDartMouths(&legs);
  for (int k = 1; k <= aux_.Count && k < static_cast<int>(markedAt_.size()); ++k) {
    const int at = markedAt_[static_cast<size_t>(k)];
    if (aux_.FixedMark[k] != -1 || at < 0) continue;
    for (int leg : legs)
      if (Same(at, leg)) aux_.FixedMark[k] = 0;
  }
}

// How far (x, y) lies from the sew line, the chain closed.
float Builder::FromSewLine(float x, float y) const {
  float best = std::numeric_limits<float>::max();
  for (int i = 0; i < m_; ++i) {
    const int j = Next(i);
    const float dx = x_[j] - x_[i], dy = y_[j] - y_[i], l2 = dx * dx + dy * dy;
    const float t = l2 > 0 ? std::clamp(((x - x_[i]) * dx + (y - y_[i]) * dy) / l2, 0.0f, 1.0f) : 0.0f;
    best = std::min(best, std::hypot(x - x_[i] - t * dx, y - y_[i] - t * dy));
  }
  return best;
}

// A cut line's marked corner at a dart's apex (its legs meeting at an acute
// angle) standing farther from the sew line than a square corner of the
// widest seam is no corner to square but a spike: the legs seamed on
// opposite sides, or a side beside the dart left 0 wide, and their offsets
// cross far outside the mouth. Its mark goes, and so does the next corner's,
// which pass one would drop in its place (where the cut line comes onto the
// next side's offset): the loop pass cuts the spike out as at the other
// levels. A line seamed all round on one side keeps its marks as they stand:
// its squared corners are what its stored drawings hold.
void Builder::UnmarkSpikes() {
  if (oneSided_) return;
  auto acute = [&](int v) {
    int a = Prev(v), b = Next(v);
    for (int n = 0; n < m_ && Same(a, v); ++n) a = Prev(a);
    for (int n = 0; n < m_ && Same(b, v); ++n) b = Next(b);
    return (x_[a] - x_[v]) * (x_[b] - x_[v]) + (y_[a] - y_[v]) * (y_[b] - y_[v]) > 0;
  };
  const float most = seamWidest_ * std::sqrt(2.0f) + proximity_;
  for (int k = 1; k <= aux_.Count && k < static_cast<int>(markedAt_.size()); ++k) {
    const int at = markedAt_[static_cast<size_t>(k)];
    if (aux_.FixedMark[k] != -1 || at < 0 || !acute(at) || FromSewLine(aux_.X[k], aux_.Y[k]) <= most) continue;
    aux_.FixedMark[k] = 0;
    if (k + 1 <= aux_.Count && aux_.FixedMark[k + 1] == -1) aux_.FixedMark[k + 1] = 0;
  }
}

// Two marked corners in a row: the first takes the second's number and pen
// when the second has a pen flag, and the second goes.
void Builder::MarkedPassOne() {
  for (int i = aux_.Count - 1; i >= 1; --i) {
    if (i + 1 > aux_.Count) continue;
    if (aux_.FixedMark[i] == -1 && aux_.FixedMark[i + 1] == -1) {
      if (aux_.SectionMark[i + 1] != 0) {
        aux_.PointMark[i] = aux_.PointMark[i + 1];
        aux_.SectionMark[i] = aux_.SectionMark[i + 1];
      }
      RemovePoints(i + 1, 1);
    }
  }
}

// Squares each marked corner: the edge of the neighbour nearer a right
// angle is extended to meet the curve beyond, and the points cut off go.
void Builder::MarkedPassTwo() {
  const float tol = proximity_;
  auto meetSegment = [&](int a, int b, int c, int d, float& x, float& y) {
    // The edge Pa Pb extended beyond Pb with the segment Pc Pd, ends
    // included. A meeting behind Pb is no extension: taking it would cut
    // the curve back across the edge itself.
    const float n1x = aux_.Y[a] - aux_.Y[b], n1y = aux_.X[b] - aux_.X[a];
    const float k1 = -(n1x * aux_.X[b] + n1y * aux_.Y[b]);
    const float n2x = aux_.Y[c] - aux_.Y[d], n2y = aux_.X[d] - aux_.X[c];
    const float k2 = -(n2x * aux_.X[d] + n2y * aux_.Y[d]);
    const float dd = n1x * n2y - n1y * n2x;
    if (FixTenThousandths(dd) == 0) return false;
    Meet(n1x, n1y, k1, n2x, n2y, k2, dd, x, y);
    const float ex = aux_.X[b] - aux_.X[a], ey = aux_.Y[b] - aux_.Y[a];
    if ((x - aux_.X[a]) * ex + (y - aux_.Y[a]) * ey < ex * ex + ey * ey - tol) return false;
    return Within(aux_.X[c], aux_.X[d], x, tol) && Within(aux_.Y[c], aux_.Y[d], y, tol);
  };
  auto squareness = [&](int i) {
    float a = 0, b = 0;
    geomutil::ArcEndAngles(*p_.tools, aux_.X[i], aux_.Y[i], aux_.X[i + 1], aux_.Y[i + 1], aux_.X[i], aux_.Y[i],
                           aux_.X[i - 1], aux_.Y[i - 1], a, b);
    return std::fabs(std::fabs(b - a) - 90);
  };
  for (int i = aux_.Count - 2; i >= 3; --i) {
    if (i > aux_.Count - 2 || aux_.FixedMark[i] != -1) continue;
    const bool forward = squareness(i) < squareness(i + 1);
    for (int k = 0;; ++k) {
      float x, y;
      if (forward) {
        if (i + k + 2 > aux_.Count) break;
        if (meetSegment(i - 1, i, i + 1 + k, i + 2 + k, x, y)) {
          if (CutsBody(x, y, i, i + 1 + k)) break;
          aux_.X[i] = x;
          aux_.Y[i] = y;
          RemovePoints(i + 1, k + 1);
          break;
        }
      } else {
        if (i - k - 1 < 1) break;
        if (meetSegment(i + 2, i + 1, i - k, i - k - 1, x, y)) {
          if (CutsBody(x, y, i - k, i + 1)) break;
          aux_.X[i - k] = x;
          aux_.Y[i - k] = y;
          RemovePoints(i - k + 1, k + 1);
          i -= k;
          break;
        }
      }
    }
  }
}

// Whether segment A = Pi-1 Pi and segment B = Pj-1 Pj cross, and where;
// collinear overlapping runs meet at Pj, and jj becomes j + 1.
bool Builder::Crossing(int i, int j, int& jj, float& x, float& y) const {
  const float tol = proximity_;
  const float* X = aux_.X.v.data();  // point k at [k - 1]
  const float* Y = aux_.Y.v.data();
  const float ax0 = X[i - 2], ay0 = Y[i - 2], ax1 = X[i - 1], ay1 = Y[i - 1];
  const float bx0 = X[j - 2], by0 = Y[j - 2], bx1 = X[j - 1], by1 = Y[j - 1];
  if (std::max(bx0, bx1) < std::min(ax0, ax1) || std::min(bx0, bx1) > std::max(ax0, ax1) ||
      std::max(by0, by1) < std::min(ay0, ay1) || std::min(by0, by1) > std::max(ay0, ay1))
    return false;
  const float n1x = ay0 - ay1, n1y = ax1 - ax0, k1 = -(n1x * ax1 + n1y * ay1);
  const float n2x = by0 - by1, n2y = bx1 - bx0, k2 = -(n2x * bx1 + n2y * by1);
  const float d = n1x * n2y - n1y * n2x;
  const bool parallel = FixTenThousandths(d) == 0;
  jj = j;
  if (!parallel) {
    Meet(n1x, n1y, k1, n2x, n2y, k2, d, x, y);
  } else {
    // Overlapping runs of one line only: parallel lines apart never meet.
    const float len = VectorLength(n1x, n1y);
    if (len == 0 || FixThousandths((n1x * bx0 + n1y * by0 + k1) / len) != 0) return false;
    x = (ax1 + bx0) / 2;
    y = (ay1 + by0) / 2;
  }
  auto inside = [&](float px, float py) {
    return (ax0 == ax1 || Within(ax0, ax1, px, tol)) && (ay0 == ay1 || Within(ay0, ay1, py, tol)) &&
           (bx0 == bx1 || Within(bx0, bx1, px, tol)) && (by0 == by1 || Within(by0, by1, py, tol));
  };
  if (!inside(x, y)) {
    // On a closed curve the runs may overlap the other way round: B comes
    // back over A's start, the loop passing through the curve's start.
    if (!parallel || !closed_) return false;
    x = (ax0 + bx1) / 2;
    y = (ay0 + by1) / 2;
    if (!inside(x, y)) return false;
  }
  if (parallel) {
    x = bx1, y = by1;
    jj = j + 1;
  }
  return true;
}

// The last B a segment A = Pi-1 Pi is tried against. An open curve's last
// segment is never B; a closed curve's closing segment is one like any
// other (a loop may run through the curve's start), except against the
// first segment, which it touches at P1.
int Builder::LastPartner(int i) const {
  const int n = aux_.Count;
  return closed_ && i >= 3 ? n : n - 1;
}

// Segment k is Pk-1 Pk; its coordinate ranges.
void Builder::SegmentBoxes() {
  const int n = aux_.Count;
  box_.resize(static_cast<size_t>(n) + 1);
  for (int k = 2; k <= n; ++k) {
    const float x0 = aux_.X[k - 1], x1 = aux_.X[k], y0 = aux_.Y[k - 1], y1 = aux_.Y[k];
    box_[static_cast<size_t>(k)] = {std::min(x0, x1), std::max(x0, x1), std::min(y0, y1), std::max(y0, y1)};
  }
}

// order_ becomes the segments lo .. n by the left end of their x ranges
// (ties by number): a bucket sort over the ranges' span, each bucket then
// sorted on its own, as a curve's segments spread along it.
void Builder::SortByLeftEnd(int lo, int n) {
  const int count = n - lo + 1;
  order_.assign(static_cast<size_t>(std::max(count, 0)), 0);
  if (count <= 0) return;
  float minX = box_[static_cast<size_t>(lo)].xlo, maxX = minX;
  for (int k = lo; k <= n; ++k) {
    minX = std::min(minX, box_[static_cast<size_t>(k)].xlo);
    maxX = std::max(maxX, box_[static_cast<size_t>(k)].xlo);
  }
  const double span = static_cast<double>(maxX) - minX;
  auto bucketOf = [&](int k) {
    if (!(span > 0)) return 0;
    const double t = (static_cast<double>(box_[static_cast<size_t>(k)].xlo) - minX) / span;
    return std::min(count - 1, static_cast<int>(t * count));
  };
  bucketStart_.assign(static_cast<size_t>(count) + 1, 0);
  for (int k = lo; k <= n; ++k) ++bucketStart_[static_cast<size_t>(bucketOf(k)) + 1];
  for (int b = 0; b < count; ++b) bucketStart_[static_cast<size_t>(b) + 1] += bucketStart_[static_cast<size_t>(b)];
  bucketFill_.assign(bucketStart_.begin(), bucketStart_.end() - 1);
  for (int k = lo; k <= n; ++k) order_[static_cast<size_t>(bucketFill_[static_cast<size_t>(bucketOf(k))]++)] = k;
  auto before = [this](int a, int b) {
    const float xa = box_[static_cast<size_t>(a)].xlo, xb = box_[static_cast<size_t>(b)].xlo;
    return xa < xb || (xa == xb && a < b);
  };
  for (int b = 0; b < count; ++b) {
    const auto first = order_.begin() + bucketStart_[static_cast<size_t>(b)];
    const auto last = order_.begin() + bucketStart_[static_cast<size_t>(b) + 1];
    if (last - first > 1) std::sort(first, last, before);
  }
}

// The pairs of segments the search may try whose coordinate ranges
// overlap, in its order (i, then j). Below cleanBelow_ only the segments
// the last removal changed can cross, so only those are taken there; from
// cleanBelow_ on a sweep over the segments sorted by their x ranges finds
// the overlapping pairs without trying every pair. A curve with a point
// that is not a number tries every pair, as ranges do not sort then.
void Builder::CollectCandidates() {
  const int n = aux_.Count;
  pairs_.clear();
  SegmentBoxes();
  auto key = [](int i, int j) { return (static_cast<uint64_t>(i) << 32) | static_cast<uint32_t>(j); };
  auto apart = [this](int a, int b) {
    const Box& A = box_[static_cast<size_t>(a)];
    const Box& B = box_[static_cast<size_t>(b)];
    return B.xhi < A.xlo || B.xlo > A.xhi || B.yhi < A.ylo || B.ylo > A.yhi;
  };
  for (int i = 2; i < cleanBelow_ && i + 2 <= LastPartner(i); ++i)
    for (int j = std::max(i + 2, changedAt_); j <= std::min(LastPartner(i), changedAt_ + 1); ++j)
      if (!apart(i, j)) pairs_.push_back(key(i, j));
  const int lo = std::max(2, cleanBelow_);
  bool finite = true;
  for (int k = lo - 1; k <= n && finite; ++k) finite = std::isfinite(aux_.X[k]) && std::isfinite(aux_.Y[k]);
  if (!finite) {
    for (int i = lo; i + 2 <= LastPartner(i); ++i)
      for (int j = i + 2; j <= LastPartner(i); ++j)
        if (!apart(i, j)) pairs_.push_back(key(i, j));
    std::sort(pairs_.begin(), pairs_.end());
    return;
  }
  SortByLeftEnd(lo, n);
  for (size_t a = 0; a < order_.size(); ++a) {
    const int ka = order_[a];
    const Box& A = box_[static_cast<size_t>(ka)];
    for (size_t b = a + 1; b < order_.size(); ++b) {
      const int kb = order_[b];
      const Box& B = box_[static_cast<size_t>(kb)];
      if (B.xlo > A.xhi) break;
      if (B.yhi < A.ylo || B.ylo > A.yhi) continue;
      const int i = std::min(ka, kb), j = std::max(ka, kb);
      if (j < i + 2 || j > LastPartner(i)) continue;
      pairs_.push_back(key(i, j));
    }
  }
  std::sort(pairs_.begin(), pairs_.end());
}

// The first pair of non-touching segments Pi-1 Pi and Pj-1 Pj (i from
// from + 1, then j, in order) that cross, among the pass's candidates; with
// `skip`, pairs that meet at (sx, sy) are passed over.
bool Builder::FindCrossing(int from, int& fi, int& fj, float& fx, float& fy, bool skip, float sx, float sy) const {
  const uint64_t start = static_cast<uint64_t>(std::max(from + 1, 2)) << 32;
  for (auto it = std::lower_bound(pairs_.begin(), pairs_.end(), start); it != pairs_.end(); ++it) {
    const int i = static_cast<int>(*it >> 32), j = static_cast<int>(*it & 0xffffffffu);
    float x, y;
    int jj;
    if (!Crossing(i, j, jj, x, y)) continue;
    if (skip && x == sx && y == sy) continue;
    fi = i, fj = jj, fx = x, fy = y;
    return true;
  }
  return false;
}

// Twice the signed area of the closed polygon (x, y), Pa .. Pb, in the
// shoelace sense; a run that passes Pn goes on after P1 (the closing point
// repeats P1).
double Builder::LoopArea(float x, float y, int a, int b) const {
  const int n = aux_.Count;
  if (b == n) b = 1;
  double sum = 0, px = x, py = y;
  for (int k = a, guard = 0; guard <= n; ++guard) {
    sum += px * aux_.Y[k] - aux_.X[k] * py;
    px = aux_.X[k], py = aux_.Y[k];
    if (k == b) break;
    k = k < n - 1 ? k + 1 : 1;
  }
  return sum + (px * y - x * py);
}

// Whether cutting the run Pa .. Pb out of a closed curve, the meeting
// point (x, y) standing for it, would take the body and leave the loop.
bool Builder::CutsBody(float x, float y, int a, int b) const {
  if (!closed_ || a < 2 || b >= aux_.Count) return false;
  return LoopArea(x, y, a, b) * chainTurn_ > LoopArea(x, y, b + 1, a - 1) * chainTurn_;
}

// A crossing of a closed curve parts it in two: meeting point, Pi .. Pj-1
// (the run between the pair), and meeting point, Pj .. Pn = P1 .. Pi-1 (the
// run round its start). Which of them is the loop does not depend on where
// the curve starts: the body is the part whose area, taken the way round
// the source chain runs, is the larger. True when that is the run between.
bool Builder::BodyLiesBetween(int i, int j, float x, float y) const {
  const int n = aux_.Count;
  if (!closed_ || i < 2 || j > n + 1) return false;
  const double between = LoopArea(x, y, i, j - 1) * chainTurn_;
  const double round = LoopArea(x, y, j < n ? j : j - (n - 1), i - 1) * chainTurn_;
  return between > round;
}

// The body is meeting point, Pi .. Pj-1: the run round the start goes. The
// meeting point comes first and again as the closing copy; it takes the
// number and pen flag of the last numbered point cut out (walking from Pj
// round to Pi-1), and the closing copy keeps the closing point's.
void Builder::KeepRunBetween(int i, int j, float x, float y) {
  const int n = aux_.Count;
  int16_t number = 0, pen = 1;
  const int stop = j < n ? j : j - (n - 1);  // Pn is P1 again
  for (int k = i - 1, guard = 0; guard < n; ++guard) {
    if (aux_.PointMark[k] != 0) {
      number = aux_.PointMark[k], pen = aux_.SectionMark[k];
      break;
    }
    if (k == stop) break;
    k = k > 1 ? k - 1 : n - 1;
  }
  const int16_t closeNumber = aux_.PointMark[n], closePen = aux_.SectionMark[n];
  const int kept = j - i;  // Pi .. Pj-1
  for (int k = 0; k < kept; ++k) {
    aux_.X[2 + k] = aux_.X[i + k];
    aux_.Y[2 + k] = aux_.Y[i + k];
    aux_.PointMark[2 + k] = aux_.PointMark[i + k];
    aux_.SectionMark[2 + k] = aux_.SectionMark[i + k];
    aux_.FixedMark[2 + k] = aux_.FixedMark[i + k];
  }
  const int last = kept + 2;
  aux_.X[1] = aux_.X[last] = x;
  aux_.Y[1] = aux_.Y[last] = y;
  aux_.PointMark[1] = number, aux_.SectionMark[1] = pen, aux_.FixedMark[1] = 0;
  aux_.PointMark[last] = closeNumber, aux_.SectionMark[last] = closePen, aux_.FixedMark[last] = 0;
  for (int k = last + 1; k <= n; ++k) aux_.PointMark[k] = aux_.SectionMark[k] = 0, aux_.FixedMark[k] = 0;
  aux_.Count = static_cast<int16_t>(last);
  removed_ += n - last;
}

// Cuts out the loop closed by the first pair of crossing segments; false
// when there is none.
bool Builder::GlobalPass() {
  int i = 0, j = 0;
  float x = 0, y = 0;
  CollectCandidates();
  if (!FindCrossing(1, i, j, x, y, false, 0, 0)) return false;
  const int firstFound = i;
  int i2 = 0, j2 = 0;
  float x2 = 0, y2 = 0;
  if (FindCrossing(i - 1, i2, j2, x2, y2, true, x, y)) i = i2, j = j2, x = x2, y = y2;
  if (BodyLiesBetween(i, j, x, y)) {
    KeepRunBetween(i, j, x, y);
    cleanBelow_ = changedAt_ = 0;  // every point moved: nothing is known
    return true;
  }
  // Segments before the first one found cross nothing; the removal below
  // changes only the two at Pi.
  cleanBelow_ = std::min(firstFound, i - 1);
  changedAt_ = i;
  aux_.X[i] = x;
  aux_.Y[i] = y;
  aux_.FixedMark[i] = 0;
  for (int k = j - 1; k >= i + 1; --k) {
    if (aux_.PointMark[k] != 0) {
      aux_.PointMark[i] = aux_.PointMark[k];
      aux_.SectionMark[i] = aux_.SectionMark[k];
      break;
    }
  }
  RemovePoints(i + 1, j - i - 1);
  return true;
}

// A cut line never crosses itself, whatever level was chosen: the marker
// and every export take the line as it stands. The loop pass cuts such
// loops out; where it cannot (a crossing at the line's start, sides that
// only touch or run back over each other), the outline of the area the
// line winds round is taken.
void Builder::KeepCutLineSimple() {
  auto ring = [this] {
    std::vector<geomutil::RingPoint> r;
    for (int k = 1; k <= aux_.Count; ++k) r.push_back({aux_.X[k], aux_.Y[k]});
    return r;
  };
  if (aux_.Count < 4 || !geomutil::RingCrossesItself(ring())) return;
  if (level_ != 1 && level_ != 3 && level_ != 4) {
    const store::AuxPointBuffer line = aux_;
    const int32_t removed = removed_;
    const std::vector<geomutil::RingPoint> whole = ring();
    for (int guard = 0; guard < kParallelCurveCapacity && GlobalPass(); ++guard) {
    }
    // The loop pass keeps the larger part at each crossing: a spike that
    // holds more area than the piece (narrow darts' legs' offsets crossing
    // far below them) may stay and the part round the sew line go. The
    // line as it was then goes to the union, which keeps that part.
    auto held = [this](const std::vector<geomutil::RingPoint>& r) {
      return std::count_if(enclose_.begin(), enclose_.end(),
                           [&](const geomutil::RingPoint& q) { return geomutil::RingWindsRound(r, q); });
    };
    if (held(ring()) < held(whole)) aux_ = line, removed_ = removed, cleanBelow_ = changedAt_ = 0;
  }
  const std::vector<geomutil::RingPoint> given = ring();
  if (!geomutil::RingCrossesItself(given)) return;
  std::vector<geomutil::RingPoint> out;
  std::vector<int> from;
  if (!geomutil::UnionOuterRing(given, out, from, enclose_) || static_cast<int>(out.size()) + 1 > kParallelCurveCapacity)
    return;
  const int n = aux_.Count;  // Pn repeats P1
  // Start where the line started, or at the first of its points that stayed.
  size_t start = 0;
  for (int best = n + 1, i = 0; i < static_cast<int>(from.size()); ++i)
    if (from[static_cast<size_t>(i)] >= 0 && from[static_cast<size_t>(i)] < best)
      best = from[static_cast<size_t>(i)], start = static_cast<size_t>(i);
  std::rotate(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(start), out.end());
  std::rotate(from.begin(), from.begin() + static_cast<std::ptrdiff_t>(start), from.end());
  const store::AuxPointBuffer was = aux_;
  const size_t m = out.size();
  for (size_t i = 0; i < m; ++i) {
    const int k = static_cast<int>(i) + 1, f = from[i];
    aux_.X[k] = static_cast<float>(out[i].x);
    aux_.Y[k] = static_cast<float>(out[i].y);
    if (f >= 0) {
      aux_.PointMark[k] = was.PointMark[f + 1];
      aux_.SectionMark[k] = was.SectionMark[f + 1];
      aux_.FixedMark[k] = was.FixedMark[f + 1];
      continue;
    }
    // The points cut out between the stayed points on either side of it.
    int before = -1, after = n - 1;
    for (size_t b = i; b-- > 0;)
      if (from[b] >= 0) {
        before = from[b];
        break;
      }
    for (size_t a = i + 1; a < m; ++a)
      if (from[a] >= 0) {
        after = from[a];
        break;
      }
    int16_t number = 0, pen = 1;
    const bool firstNew = i == 0 || from[i - 1] >= 0;
    for (int g = after - 1; firstNew && g > before; --g)
      if (was.PointMark[g + 1] != 0) {
        number = was.PointMark[g + 1], pen = was.SectionMark[g + 1];
        break;
      }
    aux_.PointMark[k] = number;
    aux_.SectionMark[k] = pen;
    aux_.FixedMark[k] = 0;
  }
  const int last = static_cast<int>(m) + 1;
  aux_.X[last] = aux_.X[1];
  aux_.Y[last] = aux_.Y[1];
  aux_.PointMark[last] = was.PointMark[n];
  aux_.SectionMark[last] = was.SectionMark[n];
  aux_.FixedMark[last] = 0;
  for (int k = last + 1; k <= n; ++k) aux_.PointMark[k] = aux_.SectionMark[k] = 0, aux_.FixedMark[k] = 0;
  if (n > last) removed_ += n - last;
  aux_.Count = static_cast<int16_t>(last);
}

// ---- Trimming a stretch at the outline -------------------------------------------------

// Where the outline edge e0 -> e1 crosses the curve's segment Pa Pa+1; with
// wholeLine the segment counts as its whole line.
// An opened dart whose legs' offsets cross outside its mouth (a seam wider
// than half the mouth): the cut line crosses the mouth along the offsets of
// the two sides beside the dart, extended until they meet, where it lies
// with the dart closed; the legs get no offset there. Without it the cut
// line dips across the mouth, nearer the sew line than the seam's width.
// With crossedLegs nothing is bridged: the chain positions of such darts'
// apexes and second mouth ends are listed there, darts seamed on both sides
// of the sew line among them.
void Builder::BridgeDartMouths(std::vector<int>* crossedLegs) {
  // The chain's distinct vertices, in order round the ring.
  std::vector<int> v;
  const int n = m_ > 1 && Same(0, m_ - 1) ? m_ - 1 : m_;
  for (int i = 0; i < n; ++i)
    if (v.empty() || !Same(v.back(), i)) v.push_back(i);
  while (v.size() > 1 && Same(v.front(), v.back())) v.pop_back();
  const int count = static_cast<int>(v.size());
  if (count < 5 || aux_.Count < 4) return;
  auto at = [&](int k) { return v[static_cast<size_t>(((k % count) + count) % count)]; };
  auto width = [&](int k) { return edgeW_[static_cast<size_t>(at(k))]; };
  struct P2 {
    double x, y;
  };
  auto pt = [&](int i) { return P2{x_[static_cast<size_t>(i)], y_[static_cast<size_t>(i)]}; };
  auto cross = [](P2 a, P2 b, P2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
  // The offset of the edge a-b by w: points q with n.q + k = 0.
  struct Off {
    double nx, ny, k;
  };
  auto offset = [&](int a, int b, double w) {
    const P2 A = pt(a), B = pt(b);
    const double nx = A.y - B.y, ny = B.x - A.x, len = std::hypot(nx, ny);
    return Off{nx / len, ny / len, -(nx * B.x + ny * B.y) / len + w};
  };
  auto meet = [](const Off& a, const Off& b, P2& q) {
    const double d = a.nx * b.ny - a.ny * b.nx;
    if (std::fabs(d) < 1e-9) return false;
    q = {(a.ny * b.k - a.k * b.ny) / d, (a.k * b.nx - a.nx * b.k) / d};
    return true;
  };
  auto onLine = [](const Off& o, double x, double y) { return std::fabs(o.nx * x + o.ny * y + o.k) < 2e-3; };
  // The distance of a point from the sew line.
  auto toSegment = [](const P2& q, const P2& a, const P2& b) {
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    const double t = l2 > 0 ? std::clamp(((q.x - a.x) * dx + (q.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
    return std::hypot(q.x - a.x - t * dx, q.y - a.y - t * dy);
  };
  auto fromSew = [&](const P2& q) {
    double best = 1e30;
    for (int e = 0; e + 1 < m_; ++e) best = std::min(best, toSegment(q, pt(e), pt(e + 1)));
    return best;
  };
  // The distance of the segment q0-q1 from the sew line's edges a-b given.
  auto sewGap = [&](const P2& q0, const P2& q1, std::initializer_list<std::pair<int, int>> edges) {
    double best = 1e30;
    for (const auto& [ea, eb] : edges) {
      const P2 a = pt(ea), b = pt(eb);
      const double c0 = cross(a, b, q0), c1 = cross(a, b, q1), c2 = cross(q0, q1, a), c3 = cross(q0, q1, b);
      if (((c0 > 0 && c1 < 0) || (c0 < 0 && c1 > 0)) && ((c2 > 0 && c3 < 0) || (c2 < 0 && c3 > 0))) return 0.0;
      best = std::min({best, toSegment(q0, a, b), toSegment(q1, a, b), toSegment(a, q0, q1), toSegment(b, q0, q1)});
    }
    return best;
  };

  auto along = [&](const P2& q, int from, int to) {
    const P2 f = pt(from), t = pt(to);
    const double dx = t.x - f.x, dy = t.y - f.y;
    return ((q.x - f.x) * dx + (q.y - f.y) * dy) / (dx * dx + dy * dy);
  };
  // Whether q lies on the offset of the side from distinct vertex e, beside it.
  auto onSide = [&](const P2& q, int e) {
    const double w = width(e);
    if (!std::isfinite(w) || Same(at(e), at(e + 1))) return false;
    const double t = along(q, at(e), at(e + 1));
    return t > -1e-3 && t < 1 + 1e-3 && onLine(offset(at(e), at(e + 1), w), q.x, q.y);
  };
  // An opened dart with its apex at distinct vertex k: the legs meet at an
  // acute angle, their offsets go into it and cross outside its mouth.
  struct Dart {
    int S0, A, P, B, S1;  // the sides' far ends, the mouth's ends, the apex
    double w0, w1;        // the sides' signed widths
    Off side0, side1;     // the sides' offsets
    bool darted0 = false, darted1 = false;  // another dart's mouth at the sides' far ends
    // The mouth's end is the next (or the last) dart's own, typed on it: no
    // side stands between the two, and S1 (S0) is that dart's apex.
    bool shares0 = false, shares1 = false;
    int k = 0;  // the apex's distinct vertex
    // The sides the cut line comes along and goes on along: S0-A and B-S1,
    // or the side beyond one that the seam swallows at a corner.
    int F0 = 0, T0 = 0, F1 = 0, T1 = 0;
    std::vector<Off> swallowed0, swallowed1;  // the offsets of the sides passed over, in order
  };
  // A dart opens at distinct vertex k: its legs meet at an acute angle and
  // their offsets go into it. A leg or side seamed 0 wide lies on neither
  // side of the sew line: only a width on the other side from the first
  // side's tells, so that the piece drawn the other way round (every sign
  // turned) gives the same answer. With `eitherSide` a dart whose sides are
  // seamed on opposite sides of the sew line opens too, whichever side its
  // legs are seamed on: no bridge crosses it, but its legs' offsets cross
  // outside the mouth all the same.
  auto opensAt = [&](int k, bool eitherSide = false) {
    const double w0 = width(k - 2), wa = width(k - 1), wp = width(k), w1 = width(k + 1);
    auto legsFollow = [&](double w) { return (w > 0 && wa >= 0 && wp >= 0) || (w < 0 && wa <= 0 && wp <= 0); };
    const bool bothSides = eitherSide && w0 * w1 < 0;
    if (!std::isfinite(w0) || !std::isfinite(wa) || !std::isfinite(wp) || !std::isfinite(w1) || w0 == 0 ||
        (!bothSides &&
         ((w0 > 0 && (wa < 0 || wp < 0 || w1 < 0)) || (w0 < 0 && (wa > 0 || wp > 0 || w1 > 0)))))
      return false;
    const P2 a = pt(at(k - 1)), p = pt(at(k)), b = pt(at(k + 1));
    if ((a.x - p.x) * (b.x - p.x) + (a.y - p.y) * (b.y - p.y) <= 0) return false;
    // A moved to the seam's side of its leg, by the width of the side whose
    // seam the legs follow (the first side's unless they follow the second's):
    // the same side as the leg's own width, when the leg has one.
    const double w = legsFollow(w0) ? w0 : w1;
    const Off legA = offset(at(k - 1), at(k), wa);
    const P2 aIn{a.x - legA.nx * w, a.y - legA.ny * w};
    return (cross(a, p, b) > 0) == (cross(a, p, aIn) > 0);
  };
  auto dartAt = [&](int k, Dart& d, bool eitherSide = false) {
    if (!opensAt(k, eitherSide)) return false;
    const int S0 = at(k - 2), A = at(k - 1), P = at(k), B = at(k + 1), S1 = at(k + 2);
    const double w0 = width(k - 2), wa = width(k - 1), wp = width(k), w1 = width(k + 1);
    const P2 a = pt(A), p = pt(P), b = pt(B);
    const Off legA = offset(A, P, wa), legB = offset(P, B, wp);
    P2 X;
    if (!meet(legA, legB, X)) return false;
    if ((cross(a, b, X) > 0) == (cross(a, b, p) > 0)) return false;  // the legs' offsets meet inside the dart
    const bool shares0 = opensAt(k - 2), shares1 = opensAt(k + 2);
    d = {S0, A, P, B, S1, w0, w1, offset(S0, A, w0), offset(B, S1, w1), shares0 || opensAt(k - 3),
         shares1 || opensAt(k + 3), shares0, shares1, k, S0, A, B, S1, {}, {}};
    return true;
  };
  // The apex of the dart after d's.
  auto nextApex = [](const Dart& d) { return d.k + (d.shares1 ? 2 : 3); };
  if (crossedLegs != nullptr) {
    for (int k = 0; k < count; ++k)
      if (Dart d; dartAt(k, d, true)) crossedLegs->insert(crossedLegs->end(), {d.P, d.B});
    return;
  }
  // ---- The ways across a mouth ----
  // The sides' offsets extended until they meet, where the cut line lies
  // with the dart closed. Where one side's end stands outside the other
  // side's line (a slanted dart turns it out), that extension would pass
  // inside the seam there: the line then turns at both ends of the mouth as
  // at corners, along the offset of the mouth itself. A way is taken only
  // where it keeps its seam's width from the dart and the sides beside it
  // and stays within the mitre of the corner it turns.
  //
  // Each point of a way joins two offsets and turns between them as at a
  // corner: it may stand as far as that corner's mitre, and at least a
  // square corner's. A turn passes a right angle where a dart before tilts
  // a side, or where a mouth runs past a corner of the piece (the dart took
  // it). A turn that nearly doubles back gives only a square corner's.
  struct Way {
    std::vector<P2> at;
    std::vector<double> mitre;                 // the farthest each point may stand from the sew line
    std::vector<std::pair<Off, Off>> joins;  // the two offsets each point joins, in order
  };
  // The farthest a point joining the offsets p and q may stand, the widest
  // seam there `most`.
  auto mitreOf = [](const Off& p, const Off& q, double most) {
    // The offsets' directions, as their sides run.
    const double ux = p.ny, uy = -p.nx, vx = q.ny, vy = -q.nx;
    const double turn = std::atan2(std::fabs(ux * vy - uy * vx), ux * vx + uy * vy);
    const double own = turn < kSharpestMouthTurn ? most / std::cos(turn / 2) : 0.0;
    return std::max(most * std::sqrt(2.0), own) + 1e-3;
  };
  auto waysOver = [&](const Dart& d) {
    std::vector<Way> ways;
    const double most = std::max(std::fabs(d.w0), std::fabs(d.w1));
    // The way along the offsets given, meeting each the next; with `all`,
    // none where two run parallel, else the meeting points there are.
    auto follow = [&](const std::vector<Off>& lines, bool all, Way& way) {
      P2 J;
      for (size_t i = 0; i + 1 < lines.size(); ++i) {
        if (!meet(lines[i], lines[i + 1], J)) {
          if (all) return false;
          continue;
        }
        way.at.push_back(J);
        way.mitre.push_back(mitreOf(lines[i], lines[i + 1], most));
        way.joins.push_back({lines[i], lines[i + 1]});
      }
      return !way.at.empty();
    };
    const P2 a = pt(d.A), b = pt(d.B);
    const double apexSide = cross(a, b, pt(d.P));
    if (Way way; follow({d.side0, d.side1}, true, way) && (cross(a, b, way.at[0]) > 0) != (apexSide > 0))
      ways.push_back(way);
    const Off mouth = offset(d.A, d.B, d.w0 > 0 ? most : -most);
    if (Way way; follow({d.side0, mouth, d.side1}, false, way)) ways.push_back(way);
    // Past a swallowed side, the way may also turn along its offset, where
    // going straight on would pass nearer its end than the seam.
    if (!d.swallowed0.empty() || !d.swallowed1.empty())
      for (const bool overMouth : {false, true}) {
        std::vector<Off> lines{d.side0};
        lines.insert(lines.end(), d.swallowed0.begin(), d.swallowed0.end());
        if (overMouth) lines.push_back(mouth);
        lines.insert(lines.end(), d.swallowed1.begin(), d.swallowed1.end());
        lines.push_back(d.side1);
        if (Way way; follow(lines, true, way)) ways.push_back(way);
      }
    // A way that meets a side's offset past the side's far end, where another
    // dart opens, would pass over that dart's mouth too (nearly parallel
    // sides meet far away): it is no way over this mouth.
    std::erase_if(ways, [&](const Way& w) {
      return (d.darted0 && along(w.at.front(), d.F0, d.T0) <= 0) || (d.darted1 && along(w.at.back(), d.F1, d.T1) >= 1);
    });
    return ways;
  };

  std::vector<P2> ring;
  std::vector<int16_t> mark, section;
  std::vector<int32_t> fixed;
  for (int k = 1; k < aux_.Count; ++k) {  // the last repeats the first
    ring.push_back({aux_.X[k], aux_.Y[k]});
    mark.push_back(aux_.PointMark[k]);
    section.push_back(aux_.SectionMark[k]);
    fixed.push_back(aux_.FixedMark[k]);
  }
  // The ring is walked the way the chain runs; a line the union gave back
  // the other way round is turned for the walk and back after it.
  auto turn = [](const std::vector<P2>& q) {
    double a = 0;
    for (size_t i = 0; i < q.size(); ++i) a += q[i].x * q[(i + 1) % q.size()].y - q[(i + 1) % q.size()].x * q[i].y;
    return a;
  };
  std::vector<P2> chain;
  for (int i : v) chain.push_back(pt(i));
  const bool against = (turn(ring) > 0) != (turn(chain) > 0);
  auto flip = [&] {
    std::reverse(ring.begin() + 1, ring.end());
    std::reverse(mark.begin() + 1, mark.end());
    std::reverse(section.begin() + 1, section.end());
    std::reverse(fixed.begin() + 1, fixed.end());
  };
  if (against) flip();
  constexpr size_t kDartsInARow = 4;  // darts whose seams run into each other, bridged together
  bool changed = false;
  // A bridge may clear the way for the one before it (the side between
  // them reaching its next dart only once that dart is bridged): the darts
  // are gone over again while a sweep bridges any.
  for (int sweep = 0, bridges = 1; bridges > 0 && sweep < count; ++sweep) {
    bridges = 0;
    for (int apex = 0; apex < count; ++apex) {
      int k = apex;  // the row's first dart's apex
      std::vector<Dart> row(1);
      // A dart sharing its mouth's first end with a bridged dart before it
      // is bridged in that one's row.
      if (Dart before; !dartAt(k, row[0]) || (row[0].shares0 && dartAt(k - 2, before))) continue;
      // The run of the cut line from its last point on the first side's offset
      // before the mouth to its first point on the second's after it. Where
      // the seams of darts close together swallow the side between them, the
      // run goes on to the side after the next dart, and both are bridged.
      // A side's corners stand off its ends by a few seam widths at most.
      auto reach = [&](int from, int to, double w) {
        return 3 + 4 * std::fabs(w) / std::hypot(pt(to).x - pt(from).x, pt(to).y - pt(from).y);
      };
      const size_t r = ring.size();
      size_t i0 = r, i1 = r;
      double best0 = -1e30;
      // A short side between a mouth and a corner that the seam swallows
      // leaves no point on its offset: the run then comes from, or goes on
      // along, the side beyond that corner.
      int ext0 = 0, ext1 = 0;
      auto beyond = [&](int e, int dir, int& F, int& T, double& w, Off& side, bool& darted, std::vector<Off>& passed) {
        const int f = dir > 0 ? e : e - 1, t = f + 1;  // the side from distinct vertex f
        const double wf = width(f);
        if (!std::isfinite(wf) || wf == 0 || (wf > 0) != (w > 0) || Same(at(f), at(t)) || opensAt(dir > 0 ? t : f))
          return false;
        passed.insert(dir > 0 ? passed.end() : passed.begin(), side);
        F = at(f), T = at(t), w = wf, side = offset(F, T, wf);
        darted = opensAt(dir > 0 ? t + 1 : f - 1);
        return true;
      };
      auto startRun = [&] {
        for (;;) {
          Dart& d = row[0];
          const double reach0 = reach(d.F0, d.T0, d.w0);
          auto onSide0 = [&](size_t i) {
            const double t0 = along(ring[i], d.F0, d.T0);
            return onLine(d.side0, ring[i].x, ring[i].y) && t0 > -reach0 && t0 < 1;
          };
          for (size_t i = 0; i < r; ++i)
            if (const double t0 = along(ring[i], d.F0, d.T0); onSide0(i) && t0 > best0) best0 = t0, i0 = i;
          // The ring leaves the side's offset at the last of the points it
          // runs on along it by: where another dart's points end a hair off
          // the line, the farthest along may come a hair before the ring
          // reaches it. (Running back along the line, it goes into a loop.)
          const double side0Length = std::hypot(pt(d.T0).x - pt(d.F0).x, pt(d.T0).y - pt(d.F0).y);
          for (size_t steps = 0; i0 != r && steps < r && onSide0((i0 + 1) % r) &&
                                 (along(ring[(i0 + 1) % r], d.F0, d.T0) - along(ring[i0], d.F0, d.T0)) * side0Length > -2e-3;
               ++steps)
            i0 = (i0 + 1) % r;
          // A bridge before may leave the side no point of its own, its run
          // ending where the side's offset meets the far leg's, crossed past
          // the mouth: past the mouth's end when the dart leans back over the
          // side. The run starts there.
          const Off legB = offset(d.P, d.B, width(k));
          for (size_t i = 0; i < r && i0 == r && d.T0 == d.A; ++i)
            if (onLine(d.side0, ring[i].x, ring[i].y) && onLine(legB, ring[i].x, ring[i].y) &&
                along(ring[i], d.F0, d.T0) >= 1)
              i0 = i;
          if (i0 != r || ext0 != 0 || d.darted0 || !beyond(k - 2, -1, d.F0, d.T0, d.w0, d.side0, d.darted0, d.swallowed0)) break;
          ext0 = 1;
        }
      };
      startRun();
      // The dart before leaning over the side between the two: its leg's
      // offset reaches past this mouth's near end, so the side has no point
      // of its own before the mouth. The run starts before that dart, which
      // joins the row.
      if (Dart before; i0 == r && dartAt(k - 3, before)) {
        row.insert(row.begin(), before);
        k = before.k, ext0 = 0, best0 = -1e30;
        startRun();
      }
      // The bridge over the row's mouths: 1 made, 0 nothing to bridge, -1
      // none made (no way fits, or the run reaches past the row's last dart).
      size_t gap = 0;
      std::vector<P2> joined;
      size_t e0 = 0, e1 = 0;  // the points the bridge runs between, which stay
      auto bridgeRow = [&]() -> int {
        i1 = r;
        // Darts that share a mouth's end have no side between them: the
        // run goes on to the side after the last of them.
        for (Dart next; row.back().shares1 && row.size() < kDartsInARow && dartAt(nextApex(row.back()), next);)
          row.push_back(next);
        for (;;) {
          Dart& d = row.back();
          double best1 = 1e30;
          const double reach1 = 1 + reach(d.F1, d.T1, d.w1);
          for (size_t i = 0; i < r; ++i) {
            const double t1 = along(ring[i], d.F1, d.T1);
            if (onLine(d.side1, ring[i].x, ring[i].y) && t1 > 0 && t1 < reach1 && t1 < best1) best1 = t1, i1 = i;
          }
          if (i1 != r || row.size() == kDartsInARow || ext1 != 0) break;
          Dart next;
          if (dartAt(nextApex(d), next)) {
            row.push_back(next);
          } else {
            if (d.darted1 || !beyond(d.k + 2, 1, d.F1, d.T1, d.w1, d.side1, d.darted1, d.swallowed1)) break;
            ext1 = 1;
          }
        }
        if (i0 == r || i1 == r || i0 == i1) return 0;
        gap = (i1 + r - i0) % r;
        // The run goes round the mouths, not round the piece: none of its points
        // lies on the offset of a side away from the row.
        const int rowEnd = row.back().k + 2 + ext1;  // the last side's far end
        bool round = gap > 64;
        for (size_t g = 1; g < gap && !round; ++g)
          for (int e = rowEnd; e < k - 2 - ext0 + count && !round; ++e) round = onSide(ring[(i0 + g) % r], e);
        if (round) return -1;
        double least = 1e30, most = 0;
        for (const Dart& d : row) {
          least = std::min({least, std::fabs(d.w0), std::fabs(d.w1)});
          most = std::max({most, std::fabs(d.w0), std::fabs(d.w1)});
        }
        const double mitre = most * std::sqrt(2.0) + 1e-3;
        // Only a line that dips into the allowance there, or runs out across the
        // mouth past a square corner's mitre (the sharp corner of a slanted
        // dart's leg), is bridged; the sides' own corners keep their mitres.
        bool uneven = false;
        for (size_t g = 0; g <= gap && !uneven; ++g) {
          const double d = fromSew(ring[(i0 + g) % r]);
          uneven = d < least - 1e-3 || (g > 0 && g < gap && d > mitre);
        }
        if (!uneven) return 0;
        // A way over each mouth in turn, each coming from the offset of the side
        // before it and going on along the offset of the side after it,
        // forwards: never past the next corner and back. The first choice that
        // fits every mouth of the row is taken.
        std::vector<std::vector<Way>> ways;
        // (None where two of them share a mouth's end: the side beside
        // such a mouth is the other dart's leg.)
        size_t choices = 1;
        for (size_t j = 0; j < row.size(); ++j) {
          ways.push_back(waysOver(row[j]));
          const bool shares = (j > 0 && row[j].shares0) || (j + 1 < row.size() && row[j].shares1);
          choices *= shares ? 0 : ways.back().size();
        }
        bool bridged = false;
        for (size_t choice = 0; choice < choices && !bridged; ++choice) {
          joined.clear();
          bridged = true;
          Off lastOut{};  // the offset the way before ends along
          for (size_t j = 0, rest = choice; j < row.size() && bridged; ++j) {
            const Dart& d = row[j];
            const Way& taken = ways[j][rest % ways[j].size()];
            const std::vector<P2>& way = taken.at;
            rest /= ways[j].size();
            const bool firstDart = j == 0, lastDart = j + 1 == row.size();
            // i0 stays when it lies before the way's first point along the first
            // side, else the point before it (and those after that still on the
            // side and not before the way: a corner of the side's offset a hair
            // from it); i1 when after its last along the second, likewise.
            size_t f0 = i0, f1 = i1, steps = 0;
            if (firstDart)
              for (const double start = along(way.front(), d.F0, d.T0) - 1e-6;
                   steps + gap + 2 < r && along(ring[f0], d.F0, d.T0) >= start &&
                   (f0 == i0 || onLine(d.side0, ring[f0].x, ring[f0].y));
                   ++steps)
                f0 = (f0 + r - 1) % r;
            if (lastDart)
              for (const double end = along(way.back(), d.F1, d.T1) + 1e-6;
                   steps + gap + 2 < r && along(ring[f1], d.F1, d.T1) <= end &&
                   (f1 == i1 || onLine(d.side1, ring[f1].x, ring[f1].y));
                   ++steps)
                f1 = (f1 + 1) % r;
            // The side between this mouth and the one before folding away
            // under the seam (this way starts behind where that one ended):
            // the offset the way before ends along meets the one this way
            // goes on along, as the two would with the side gone.
            P2 folded;
            const bool fold = !firstDart && way.size() > 1 &&
                              along(joined.back(), d.F0, d.T0) >= along(way.front(), d.F0, d.T0) &&
                              meet(lastOut, taken.joins[0].second, folded);
            std::vector<P2> path{firstDart ? ring[f0] : joined.back()};
            if (fold) path = {joined.size() > 1 ? joined[joined.size() - 2] : ring[e0], folded};
            path.insert(path.end(), way.begin() + (fold ? 1 : 0), way.end());
            if (lastDart) path.push_back(ring[f1]);
            bool fits = fold ? fromSew(folded) <= mitreOf(lastOut, taken.joins[0].second, most)
                             : onLine(d.side0, path.front().x, path.front().y) &&
                                   along(path.front(), d.F0, d.T0) < along(way.front(), d.F0, d.T0);
            if (lastDart)
              fits = fits && onLine(d.side1, path.back().x, path.back().y) &&
                     along(path.back(), d.F1, d.T1) > along(way.back(), d.F1, d.T1);
            for (size_t q = fold ? 1 : 0; q < way.size(); ++q)
              fits = fits && fromSew(way[q]) <= taken.mitre[q];
            for (size_t s = 0; fits && s + 1 < path.size(); ++s) {
              fits = sewGap(path[s], path[s + 1],
                            {{d.F0, d.T0}, {d.S0, d.A}, {d.A, d.P}, {d.P, d.B}, {d.B, d.S1}, {d.F1, d.T1}}) >= least - 1e-3;
              if (fits && s == 0 && !firstDart) {
                const Dart& e = row[j - 1];
                fits = sewGap(path[0], path[1], {{e.A, e.P}, {e.P, e.B}}) >= least - 1e-3;
                if (fits && fold) fits = sewGap(path[0], path[1], {{e.F0, e.T0}, {e.S0, e.A}}) >= least - 1e-3;
              }
            }
            if (firstDart) e0 = f0;
            if (lastDart) e1 = f1;
            if (fold) joined.back() = folded;
            joined.insert(joined.end(), way.begin() + (fold ? 1 : 0), way.end());
            lastOut = taken.joins.back().first;
            bridged = fits;
          }
        }
        // Mouths so near that no way over each in turn fits (the side
        // between them swallowed, its offset folding away): the first side's
        // offset and the last one's cross all the mouths at once, extended
        // until they meet, where the cut line lies with the darts closed. It
        // keeps the seam's width from every leg of the row.
        if (!bridged && row.size() > 1) {
          Dart whole = row.front();
          const Dart& last = row.back();
          whole.B = last.B, whole.S1 = last.S1, whole.w1 = last.w1, whole.side1 = last.side1;
          whole.darted1 = last.darted1, whole.F1 = last.F1, whole.T1 = last.T1, whole.swallowed1 = last.swallowed1;
          std::vector<std::pair<int, int>> edges{{whole.F0, whole.T0}, {whole.S0, whole.A}, {last.F1, last.T1}};
          for (const Dart& d : row) edges.insert(edges.end(), {{d.A, d.P}, {d.P, d.B}, {d.B, d.S1}});
          for (const Way& taken : waysOver(whole)) {
            const std::vector<P2>& way = taken.at;
            size_t f0 = i0, f1 = i1, steps = 0;
            for (const double start = along(way.front(), whole.F0, whole.T0) - 1e-6;
                 steps + gap + 2 < r && along(ring[f0], whole.F0, whole.T0) >= start &&
                 (f0 == i0 || onLine(whole.side0, ring[f0].x, ring[f0].y));
                 ++steps)
              f0 = (f0 + r - 1) % r;
            for (const double end = along(way.back(), whole.F1, whole.T1) + 1e-6;
                 steps + gap + 2 < r && along(ring[f1], whole.F1, whole.T1) <= end &&
                 (f1 == i1 || onLine(whole.side1, ring[f1].x, ring[f1].y));
                 ++steps)
              f1 = (f1 + 1) % r;
            std::vector<P2> path{ring[f0]};
            path.insert(path.end(), way.begin(), way.end());
            path.push_back(ring[f1]);
            bool fits = onLine(whole.side0, path.front().x, path.front().y) &&
                        along(path.front(), whole.F0, whole.T0) < along(way.front(), whole.F0, whole.T0) &&
                        onLine(whole.side1, path.back().x, path.back().y) &&
                        along(path.back(), whole.F1, whole.T1) > along(way.back(), whole.F1, whole.T1);
            for (size_t q = 0; q < way.size(); ++q) fits = fits && fromSew(way[q]) <= taken.mitre[q];
            for (size_t s = 0; fits && s + 1 < path.size(); ++s)
              for (const auto& [ea, eb] : edges) fits = fits && sewGap(path[s], path[s + 1], {{ea, eb}}) >= least - 1e-3;
            if (!fits) continue;
            e0 = f0, e1 = f1, joined = way, bridged = true;
            break;
          }
        }
        return bridged ? 1 : -1;
      };
      int made = bridgeRow();
      // The side after a mouth nearly in line with the side after the next
      // dart: the run may end on a point of that farther side (their offsets
      // all but one line) and no way over the one mouth fits it. The two
      // mouths are bridged as one row.
      for (Dart next; made < 0 && ext1 == 0 && row.size() < kDartsInARow &&
                      dartAt(nextApex(row.back()), next);) {
        row.push_back(next);
        made = bridgeRow();
      }
      if (made <= 0) continue;
      // The points the ways replace give them their numbers, in order.
      const size_t span = (e1 + r - e0) % r;
      std::vector<std::pair<int16_t, int16_t>> numbers;
      for (size_t g = 1; g < span; ++g) {
        const size_t i = (e0 + g) % r;
        if (mark[i] > 0) numbers.push_back({mark[i], section[i]});
      }
      // From the last side's point round to the first side's, then the ways;
      // the ring starts where it started when that point stays.
      std::vector<P2> nr;
      std::vector<int16_t> nm, ns;
      std::vector<int32_t> nf;
      size_t first = 0;
      for (size_t g = 0; g <= r - span; ++g) {
        const size_t i = (e1 + g) % r;
        if (i == 0) first = nr.size();
        nr.push_back(ring[i]), nm.push_back(mark[i]), ns.push_back(section[i]), nf.push_back(fixed[i]);
      }
      for (size_t q = 0; q < joined.size(); ++q) {
        const bool numbered = q < numbers.size();
        nr.push_back(joined[q]), nf.push_back(0);
        nm.push_back(numbered ? numbers[q].first : int16_t{0});
        ns.push_back(numbered ? numbers[q].second : int16_t{1});
      }
      const auto shift = static_cast<std::ptrdiff_t>(first);
      std::rotate(nr.begin(), nr.begin() + shift, nr.end());
      std::rotate(nm.begin(), nm.begin() + shift, nm.end());
      std::rotate(ns.begin(), ns.begin() + shift, ns.end());
      std::rotate(nf.begin(), nf.begin() + shift, nf.end());
      ring = std::move(nr), mark = std::move(nm), section = std::move(ns), fixed = std::move(nf);
      changed = true, ++bridges;
    }
  }
  if (!changed || static_cast<int>(ring.size()) + 1 > kParallelCurveCapacity) return;
  if (against) flip();
  std::vector<geomutil::RingPoint> check;
  for (const P2& q : ring) check.push_back({q.x, q.y});
  if (geomutil::RingCrossesItself(check)) return;  // the union's line stays rather than a crossing one
  const int m = static_cast<int>(ring.size());
  for (int k = 0; k < m; ++k) {
    aux_.X[k + 1] = static_cast<float>(ring[static_cast<size_t>(k)].x);
    aux_.Y[k + 1] = static_cast<float>(ring[static_cast<size_t>(k)].y);
    aux_.PointMark[k + 1] = mark[static_cast<size_t>(k)];
    aux_.SectionMark[k + 1] = section[static_cast<size_t>(k)];
    aux_.FixedMark[k + 1] = fixed[static_cast<size_t>(k)];
  }
  const int last = m + 1;
  aux_.X[last] = aux_.X[1], aux_.Y[last] = aux_.Y[1];
  aux_.PointMark[last] = aux_.PointMark[1];
  aux_.SectionMark[last] = aux_.SectionMark[1];
  aux_.FixedMark[last] = 0;
  aux_.Count = static_cast<int16_t>(last);
}

bool Builder::CrossEdge(int e0, int e1, int a, bool wholeLine, float& x, float& y) const {
  const float ex0 = x_[e0], ey0 = y_[e0], ex1 = x_[e1], ey1 = y_[e1];
  const float sx0 = aux_.X[a], sy0 = aux_.Y[a], sx1 = aux_.X[a + 1], sy1 = aux_.Y[a + 1];
  // Ranges that only touch count as apart.
  if (!wholeLine && (std::max(sx0, sx1) <= std::min(ex0, ex1) || std::max(ex0, ex1) <= std::min(sx0, sx1) ||
                     std::max(sy0, sy1) <= std::min(ey0, ey1) || std::max(ey0, ey1) <= std::min(sy0, sy1)))
    return false;
  const float n1x = ey0 - ey1, n1y = ex1 - ex0, k1 = -(n1x * ex1 + n1y * ey1);
  const float n2x = sy0 - sy1, n2y = sx1 - sx0, k2 = -(n2x * sx1 + n2y * sy1);
  const float d = n1x * n2y - n1y * n2x;
  if (FixTenThousandths(d) == 0) return false;
  Meet(n1x, n1y, k1, n2x, n2y, k2, d, x, y);
  const float tol = proximity_;
  if (ex0 != ex1 && !Within(ex0, ex1, x, tol)) return false;
  if (ey0 != ey1 && !Within(ey0, ey1, y, tol)) return false;
  if (wholeLine) return true;
  if (sx0 != sx1 && !Within(sx0, sx1, x, tol)) return false;
  if (sy0 != sy1 && !Within(sy0, sy1, y, tol)) return false;
  return true;
}

void Builder::TrimAtOutline() {
  const int F = 0, E = m_ - 1, S = start_, T = end_;
  int headFrom, headTo, tailFrom, tailTo;
  if (S != F && T != E) {
    headFrom = S, headTo = F, tailFrom = T, tailTo = E;
  } else {
    const int countFrom = T != E ? T : F;
    const int countTo = T != E ? E : S;
    const int half = (countTo - countFrom) / 2;
    const int M = countFrom + half;
    headFrom = T != E ? E : S;
    headTo = M;
    tailFrom = T != E ? T : F;
    tailTo = M;
  }
  // Head: backwards from headFrom, edge (v - 1, v), until headTo is reached.
  bool found = false;
  for (int v = headFrom; v > headTo && v > F && !found; --v) {
    const int n = aux_.Count;
    for (int k = n - 2; k >= 1; --k) {
      float x, y;
      if (CrossEdge(v - 1, v, k, k == 1, x, y)) {
        aux_.X[1] = x;
        aux_.Y[1] = y;
        if (k >= 2) {
          const int removed = removed_;
          RemovePoints(2, k - 1);
          removed_ = removed;  // a trim is not a loop removal
        }
        found = true;
        break;
      }
    }
  }
  found = false;
  for (int v = tailFrom; v < tailTo && v < E && !found; ++v) {
    const int n = aux_.Count;
    for (int k = 3; k <= n; ++k) {
      float x, y;
      if (CrossEdge(v, v + 1, k - 1, k == n, x, y)) {
        for (int i = k + 1; i <= n; ++i) aux_.PointMark[i] = aux_.SectionMark[i] = 0, aux_.FixedMark[i] = 0;
        aux_.Count = static_cast<int16_t>(k);
        aux_.X[k] = x;
        aux_.Y[k] = y;
        found = true;
        break;
      }
    }
  }
}

// ---- The build --------------------------------------------------------------------

bool Builder::Run(int16_t& first, int16_t& last) {
  if (s_.CurrentObject == 0 || !p_.tools) return false;
  // A stretch names its run by its first end: the outline, the seam or a symbol.
  int16_t from = 0;
  if (mode_ == 0 || mode_ == -2) {
    if (first >= 1 && first <= p_.drawing.TempPoints.Count) from = p_.drawing.TempPoints.VertexElement[first];
  } else if (mode_ == -1 || mode_ == -3) {
    from = first;
  }
  if (!LoadChain(from)) return false;
  edgeW_.assign(static_cast<size_t>(m_), std::numeric_limits<float>::quiet_NaN());
  closed_ = mode_ == 1 || mode_ == 2 || mode_ == 6;
  if (!closed_ && mode_ != 0 && mode_ != -1 && mode_ != -2 && mode_ != -3) return false;
  {
    const int l = p_.settings.PendingEliminateMode;
    level_ = l < 0 ? 0 : (l > 4 ? 2 : l);
  }

  // The stretch's ends.
  if (!closed_) {
    int16_t a = first, b = last;
    if (mode_ == 0 || mode_ == -2) {
      const int count = p_.drawing.TempPoints.Count;
      if (first < 1 || first > count || last < 1 || last > count) return false;
      a = p_.drawing.TempPoints.VertexElement[first];
      b = p_.drawing.TempPoints.VertexElement[last];
    }
    start_ = IndexOf(a);
    end_ = IndexOf(b);
    if (start_ < 0 || end_ < 0) return false;
    if (start_ == m_ - 1) start_ = 0;  // the closing vertex stands for the first
    if (end_ == 0) end_ = m_ - 1;
  }

  // Limits and widths.
  const float unit = p_.settings.UnitFactor > 0 ? p_.settings.UnitFactor : 1.0f;
  proximity_ = 0.00001f / unit;
  const int count = ControlCount();
  widthInForce_.assign(kParallelPoints + 1, 0.0f);
  float widest = 10.0f / unit;
  for (int k = 1; k <= count; ++k) {
    widthInForce_[static_cast<size_t>(k)] = SegmentWidth(k);
    widest = std::max({widest, std::fabs(SegmentWidth(k)), std::fabs(TaperWidth(k))});
    seamWidest_ = std::max({seamWidest_, std::fabs(SegmentWidth(k)), std::fabs(TaperWidth(k))});
    oneSided_ = oneSided_ && SegmentWidth(k) * SegmentWidth(1) > 0 && TaperWidth(k) * SegmentWidth(1) >= 0;
  }
  spike_ = 16 * widest;

  if (closed_) {
    double sum = 0;
    for (int i = 0; i < m_; ++i) {
      const int k = Next(i);
      sum += static_cast<double>(x_[i]) * y_[k] - static_cast<double>(x_[k]) * y_[i];
    }
    chainTurn_ = sum > 0 ? 1 : (sum < 0 ? -1 : 0);
  }
  // Every width outward: the curve goes round the chain.
  bool outward = mode_ == 1 || mode_ == 6;
  for (int k = 1; k <= count && outward; ++k) outward = SegmentWidth(k) >= 0 && TaperWidth(k) >= 0;
  if (outward && m_ > 0) {
    int lo = 0, hi = 0, low = 0, high = 0;
    for (int i = 1; i < m_; ++i) {
      if (x_[i] < x_[lo]) lo = i;
      if (x_[i] > x_[hi]) hi = i;
      if (y_[i] < y_[low]) low = i;
      if (y_[i] > y_[high]) high = i;
    }
    for (int i : {lo, hi, low, high}) enclose_.push_back({x_[i], y_[i]});
  }
  // Orientation: a positive width inside in the open modes and mode 2.
  sign_ = geomutil::SignedChainArea(p_, s_.CurrentObject) >= 0 ? 1.0f : -1.0f;
  if (mode_ == 1 || mode_ == 6) sign_ = -sign_;
  newNumber_ = mode_ == 6 ? int16_t{0} : s_.ElemNumber[store::ServiceElement(s_, s_.CurrentObject, 1)];

  w_ = TaperWidth(count) != 0 ? sign_ * TaperWidth(count) : sign_ * SegmentWidth(count - 1);
  if (mode_ == 1 && level_ > 0) first = 0;

  // Line 1 at the start: the segment before it that has a length.
  int startV = closed_ ? 0 : start_;
  int b = startV == 0 ? m_ - 1 : startV;
  int a = Prev(b);
  for (int n = 0; n < m_ && Same(a, b); ++n) b = a, a = Prev(a);
  if (Same(a, b)) return false;  // every vertex in one place
  int stop;
  if (closed_) {
    l1_ = Segment(a, b, w_);
    NoteEdgeWidth(a);
    stop = a;
    k_ = 0;
  } else {
    l1_ = Segment(a, b, 0);
    stop = Prev(end_);
    k_ = mode_ == 0 ? first - 1 : 1;
    if (mode_ == 0 && first == 1) w_ = sign_ * SegmentWidth(1);
  }
  prev_ = a;
  l0_ = l1_;

  store::ClearAuxPointBuffer(p_);

  // The first corner.
  cur_ = startV;
  for (int guard = 0;; ++guard) {
    if (guard > m_ || (!closed_ && guard > 0 && cur_ == end_)) {
      store::ClearAuxPointBuffer(p_);  // the whole stretch runs on the line before it
      return false;
    }
    Prefill(aux_.Count + 1, Number(cur_), Pen(cur_));
    kind_ = 0;
    if (IsControl(cur_)) WidthRule(++k_, cur_);
    int e = Next(cur_);
    for (int n = 0; n < m_ && Same(e, cur_); ++n) e = Next(e);
    l2_ = Segment(cur_, e, w_);
    NoteEdgeWidth(cur_);
    if (mode_ == -2 || mode_ == -3) l1_ = SquareLine(-l2_.ny, l2_.nx, x_[cur_], y_[cur_]);
    if (!Parallel(l1_, l2_)) {
      if (std::abs(kind_) == 1 || std::abs(kind_) == 2)
        HemCorner(cur_, e);
      else
        PlainCorner(x_[cur_], y_[cur_], e);
    } else if (closed_) {
      PlainCorner(x_[cur_], y_[cur_], e);
    } else {
      prev_ = cur_;
      cur_ = e;
      continue;
    }
    if (taper_) TaperStep();
    break;
  }

  // The corner walk.
  int remembered = cur_;
  for (int guard = 0; cur_ != stop && !overflow_ && guard <= m_; ++guard) {
    const int nx = Next(cur_);
    if (IsControl(nx)) remembered = cur_;
    Prefill(aux_.Count + 1, Number(nx), Pen(nx));
    // An edge without length made no point; the corner after it is built
    // from the edge before it, so the corner is kept, not cut off.
    if (l2_.len > 0) {
      l0_ = l1_;
      l1_ = l2_;
    }
    prev_ = cur_;
    cur_ = nx;
    const float before = w_;
    kind_ = 0;
    if (IsControl(cur_)) WidthRule(++k_, cur_);
    const int after = Next(cur_);
    if (kind_ >= 7 && w_ != before) {
      const Line square = kind_ >= 8 ? SquareLine(x_[after] - x_[cur_], y_[after] - y_[cur_], x_[cur_], y_[cur_])
                                     : SquareLine(x_[cur_] - x_[remembered], y_[cur_] - y_[remembered], x_[cur_],
                                                  y_[cur_]);
      if (!Parallel(l1_, square)) {
        const float now = w_;
        w_ = before;  // the first point of the step lies at the width before it
        l2_ = square;
        PlainCorner(x_[cur_], y_[cur_], after);
        w_ = now;
        if (overflow_) break;
        aux_.PointMark[aux_.Count] = NewNumber();
        aux_.SectionMark[aux_.Count] = 1;
        Prefill(aux_.Count + 1, NewNumber(), 1);
        l0_ = l1_;
        l1_ = square;
      }
    }
    l2_ = Segment(cur_, after, w_);
    NoteEdgeWidth(cur_);
    if (!Parallel(l1_, l2_) && (std::abs(kind_) == 1 || std::abs(kind_) == 2))
      HemCorner(cur_, after);
    else
      PlainCorner(x_[cur_], y_[cur_], after);
    if (taper_) TaperStep();
  }

  // The end.
  bool passes = true;
  if (!overflow_) {
    if (closed_) {
      if (Take()) {
        const int n = aux_.Count;
        aux_.X[n] = aux_.X[1];
        aux_.Y[n] = aux_.Y[1];
        aux_.PointMark[n] = Number(m_ - 1);
        aux_.SectionMark[n] = Pen(m_ - 1);
        aux_.FixedMark[n] = 0;
      }
    } else if (mode_ == -2 || mode_ == -3) {
      l1_ = SquareLine(x_[end_] - x_[cur_], y_[end_] - y_[cur_], x_[end_], y_[end_]);
      Prefill(aux_.Count + 1, Number(end_), Pen(end_));
      PlainCorner(x_[end_], y_[end_], Next(end_));
    } else {
      int e = end_;
      for (int n = 0; n < m_; ++n) {
        const int f = Next(e);
        const Line edge = Segment(e, f, 0);
        if (!Parallel(l2_, edge)) {
          Prefill(aux_.Count + 1, Number(end_), Pen(end_));
          if (Take())
            Meet(l2_.nx, l2_.ny, l2_.co, edge.nx, edge.ny, edge.c, Cross(l2_, edge), aux_.X[aux_.Count],
                 aux_.Y[aux_.Count]);
          break;
        }
        e = f;
      }
      if (mode_ == -1 || aux_.Count < 3)
        passes = false;
      else if (!overflow_)
        TrimAtOutline();
    }
  }
  if (overflow_) {
    store::ClearAuxPointBuffer(p_);
    words::ShowMessage(p_, words::kMsgParallelCurveFull);
    return false;
  }

  if (passes) {
    if (level_ == 4) {
      if (cutLine_ && closed_ && (mode_ == 1 || mode_ == 6)) {
        KeepCrossedDartLegsUnsquared();
        UnmarkSpikes();
      }
      MarkedPassOne();
      MarkedPassTwo();
    }
    if (level_ == 1 || level_ == 3 || level_ == 4)
      for (int guard = 0; guard < kParallelCurveCapacity && GlobalPass(); ++guard) {
      }
  }
  if (cutLine_ && closed_ && (mode_ == 1 || mode_ == 6)) {
    KeepCutLineSimple();
    BridgeDartMouths();
  }
  if (mode_ == 1 && level_ > 0) first = static_cast<int16_t>(std::min<int32_t>(first + removed_, 32767));
  return true;
}

// -62: the loop elimination level for the command that follows.
bool EliminateLevel(Program& p, grading::ReplayRun&, vb::TextReader& f) {
  p.settings.PendingEliminateMode = f.InputInteger();
  return true;
}

}  // namespace

bool BuildParallelCurve(Program& p, int16_t& mode, int16_t& first, int16_t& last) {
  Builder b(p, mode);
  return b.Run(first, last);
}

bool BuildCutLine(Program& p, int16_t& mode, int16_t& first, int16_t& last) {
  Builder b(p, mode, true);
  return b.Run(first, last);
}

void RegisterParallelCurveRecords(Program& p) { grading::RegisterReplayRecord(p, kEliminateLevelRecord, EliminateLevel); }

}  // namespace tamsu::pieces
