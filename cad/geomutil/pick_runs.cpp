// cad/geomutil: the pick runs of a layer and their scans (pick_runs.h).

#include "cad/geomutil/pick_runs.h"

#include <algorithm>
#include <cmath>

#include "cad/geomutil/pick_geometry.h"

namespace tamsu::geomutil {

namespace {

using namespace tamsu::store;

constexpr int kRingIds = 65536;

uint8_t PointClassOf(int16_t t) {
  switch (t) {
    case ElemPoint:
    case ElemMoldText: return kPickClassPoint;
    case ElemEasySegmentVertex:
    case ElemEasyCurveVertex:
    case ElemMoldVertex: return kPickClassVertex;
    case ElemInfiniteLine: return kPickClassLine;
    case ElemCircle: return kPickClassCircle;
    default: return kPickClassOther;
  }
}

bool PlainObjectElement(int16_t t) { return t != ElemArcVertex && t != ElemCircleVertex; }

// The searches' tests pass over a point outside the box of half side
// `reach` around the cursor, and a segment whose box that one misses by
// Excess (pick_geometry.h); the same expressions here, so the same floats.
inline bool BoxMisses(float x, float y, float cx, float cy, float reach) {
  return std::fabs(x - cx) > reach || std::fabs(y - cy) > reach;
}
inline bool SegmentBoxMisses(float x1, float y1, float x2, float y2, float cx, float cy, float reach) {
  return pick_geometry::Excess(x1, x2, cx) > 2 * reach || pick_geometry::Excess(y1, y2, cy) > 2 * reach;
}

// The reach a line or circle must come within, widened past the searches'
// tie margin (0.0001) and any rounding of their distance, which is taken
// here without its square root: a distance d = num / n is beyond the reach
// when num^2 > wide^2 * n^2, a little further still.
inline double WideReachSquared(float reach) {
  const double wide = static_cast<double>(reach) * 1.0001 + 0.001;
  return wide * wide * 1.0001;
}

// Scans the run of class cls from `i` up to position `to`, listing the
// positions whose element e (and the element n after it) keep(e, n) keeps;
// skipping them when the class is not asked for.
template <class Keep>
void ScanClass(const LayerPickRuns& r, uint8_t cls, size_t& i, int32_t to, bool asked, std::vector<int32_t>& out,
               Keep keep) {
  const std::vector<int32_t>& pos = r.PointClassPos[cls];
  const int16_t* ids = r.PointClassIds[cls].data();
  const int16_t* next = r.PointClassNext[cls].data();
  const size_t end = static_cast<size_t>(std::lower_bound(pos.begin() + static_cast<std::ptrdiff_t>(i), pos.end(), to) -
                                         pos.begin());
  if (asked && end > i) {
    // Every position is written and the write point moves past the kept ones.
    const size_t o = out.size();
    out.resize(o + (end - i));
    int32_t* w = out.data() + o;
    const int32_t* p = pos.data();
    for (size_t k = i; k < end; ++k) {
      *w = p[k];
      w += keep(ids[k], next[k]) ? 1 : 0;
    }
    out.resize(static_cast<size_t>(w - out.data()));
  }
  i = end;
}

void LayOut(ElementStore& s, const LayerTable& L, int16_t l, LayerPickRuns& r) {
  r.Built = true;
  r.BuiltAt = s.LayoutChanges;
  r.Serial = ++s.PickRuns.Layouts;
  r.Grid.Built = r.Grid.Ready = false;
  r.PointClass.clear();
  r.PointNext.clear();
  r.PointFirst = L.LayerPointFirst[l];
  r.PointLast = L.LayerPointLast[l];
  r.ObjectFirst = L.LayerObjectFirst[l];
  r.ObjectLast = L.LayerObjectLast[l];
  r.Usable = false;
  r.PointIds.clear();
  for (auto& c : r.PointClassPos) c.clear();
  for (auto& c : r.PointClassIds) c.clear();
  for (auto& c : r.PointClassNext) c.clear();
  r.ObjectIds.clear();
  r.Objects.clear();

  if (r.PointFirst != 0) {
    int16_t e = r.PointFirst;
    for (int guard = 0;; ++guard) {
      if (guard >= kRingIds) return;
      const bool closed = e == r.PointLast;
      uint8_t k = PointClassOf(s.ElemType[e]);
      // A segment joins two vertices of one kind only: a vertex before
      // another kind, or the last, is tested as a point alone.
      if (k == kPickClassVertex && (closed || s.ElemType[s.ElemNext[e]] != s.ElemType[e])) k = kPickClassPoint;
      r.PointClassPos[k].push_back(static_cast<int32_t>(r.PointIds.size()));
      r.PointClassIds[k].push_back(e);
      r.PointIds.push_back(e);
      r.PointClassNext[k].push_back(closed ? int16_t{0} : s.ElemNext[e]);
      r.PointClass.push_back(k);
      r.PointNext.push_back(closed ? int16_t{0} : s.ElemNext[e]);
      if (closed) break;
      e = s.ElemNext[e];
    }
  }
  if (r.ObjectFirst != 0) {
    int16_t h = r.ObjectFirst;
    for (;;) {
      PickObjectRun o;
      o.Header = h;
      o.Kind = s.ElemType[h];
      o.End = s.ElemAttr[h];
      const int16_t end = ObjectEnd(s, h);
      int16_t e = h;
      for (int k = 0;; ++k) {
        if (r.ObjectIds.size() >= static_cast<size_t>(kRingIds)) return;
        if (k > 0 && k <= 4 && e == h) return;  // the ring closed inside the header's services
        if (k > 4 && !PlainObjectElement(s.ElemType[e])) o.Plain = false;
        r.ObjectIds.push_back(e);
        if (k == 4) o.FirstPos = static_cast<int32_t>(r.ObjectIds.size());
        if (e == end) {
          if (k < 4) return;  // an end among the service elements: the walk would not stop there
          break;
        }
        e = s.ElemNext[e];
      }
      o.EndPos = static_cast<int32_t>(r.ObjectIds.size()) - 1;
      r.Objects.push_back(o);
      if (h == r.ObjectLast) break;
      h = s.ElemNext[end];
    }
  }
  r.Usable = true;
}

// ---- The grid of the point run ----
//
// Each position of a point, vertex or circle has a box within which its
// tests could accept the cursor, less the reach: a point's own place, a
// vertex's segment to the next (which holds its midpoint), a circle's
// square grown a little past its radius. Boxes with a coordinate not finite
// or too large, and boxes over many cells, go on the list every search
// takes; lines and other kinds are scanned in their runs as before. A search
// lists the cells its reach box meets, grown past the tests' margins (the
// tie, the widened reach of lines and circles, the rounding of the floats):
// whatever a test could accept is in them, and the class tests then keep
// what the scan of the runs keeps.

constexpr double kFarCoordinate = 1e15;
constexpr int32_t kWideCells = 8;        // a box over more cells than this a side goes on the list
constexpr int32_t kGridSide = 1024;      // cells a side at most
constexpr int kScansBeforeGrid = 3;      // point scans at one set of coordinates before the grid is laid out

struct Box {
  double x0, y0, x1, y1;
};

// The position's box; false for one every search lists.
bool PositionBox(const ElementStore& s, const LayerPickRuns& r, size_t i, Box& b) {
  const int16_t e = r.PointIds[i];
  const double x = s.ElemX[e], y = s.ElemY[e];
  switch (r.PointClass[i]) {
    case kPickClassPoint: b = {x, y, x, y}; break;
    case kPickClassVertex: {
      b = {x, y, x, y};
      if (const int16_t n = r.PointNext[i]; n != 0) {
        const double xn = s.ElemX[n], yn = s.ElemY[n];
        b = {std::min(x, xn), std::min(y, yn), std::max(x, xn), std::max(y, yn)};
      }
      break;
    }
    case kPickClassCircle: {
      const double rad = std::fabs(static_cast<double>(s.ElemValue[e])) * 1.001 + 1e-3;
      b = {x - rad, y - rad, x + rad, y + rad};
      break;
    }
    default: return false;
  }
  // Not finite or too far: a NaN fails every comparison.
  return std::fabs(b.x0) < kFarCoordinate && std::fabs(b.y0) < kFarCoordinate && std::fabs(b.x1) < kFarCoordinate &&
         std::fabs(b.y1) < kFarCoordinate;
}

int32_t CellX(const PickGrid& g, double x) {
  return static_cast<int32_t>(std::clamp(std::floor((x - g.X0) * g.PerX), 0.0, static_cast<double>(g.Cols - 1)));
}
int32_t CellY(const PickGrid& g, double y) {
  return static_cast<int32_t>(std::clamp(std::floor((y - g.Y0) * g.PerY), 0.0, static_cast<double>(g.Rows - 1)));
}

// ---- The lines ----
//
// A line a x + b y = c lies |a x + b y - c| / |(a, b)| from the cursor: with
// its direction t (the angle of (a, b), folded into [0, pi)) and its
// offset d from the origin, |x cos t + y sin t - d|. Lines are bucketed by
// direction and sorted by offset within a bucket; a cursor's term
// x cos t + y sin t strays from the bucket's middle by at most the cursor's
// distance from the origin times the bucket's half turn, so the offsets a
// search could accept lie in one range of each bucket. The searches' own
// test is in floats, which the range is widened for.

constexpr int kLineBuckets = 256;  // directions over a half turn
constexpr double kFarLine = 1e12;  // a line farther from the origin is listed always

void IndexLines(const ElementStore& s, const LayerPickRuns& r, PickGrid& g) {
  g.LineBuckets.clear(), g.LineOffset.clear(), g.LineOrder.clear(), g.LineAlways.clear();
  g.LineX0 = g.X0 + 0.5 * g.Cols / g.PerX, g.LineY0 = g.Y0 + 0.5 * g.Rows / g.PerY;
  g.LineFarthest = 0;
  struct Line {
    int bucket;
    double turn, offset;
    int32_t pos;
  };
  std::vector<Line> lines;
  const std::vector<int32_t>& pos = r.PointClassPos[kPickClassLine];
  const std::vector<int16_t>& ids = r.PointClassIds[kPickClassLine];
  for (size_t k = 0; k < pos.size(); ++k) {
    const int16_t e = ids[k];
    double a = s.ElemX[e], b = s.ElemY[e], c = s.ElemValue[e];
    const double n = std::sqrt(a * a + b * b);
    // No direction, or not finite or too large (a NaN fails every comparison).
    if (!(n > 1e-15) || !(std::fabs(a) < kFarCoordinate) || !(std::fabs(b) < kFarCoordinate) ||
        !(std::fabs(c) < kFarCoordinate) || !(std::fabs(c) / n < kFarLine)) {
      g.LineAlways.push_back(pos[k]);
      continue;
    }
    a /= n, b /= n, c /= n;
    double t = std::atan2(b, a);
    if (t < 0 || t >= 3.14159265358979323846) {  // the same line, its normal turned over
      a = -a, b = -b, c = -c;
      t = std::atan2(b, a);
      if (t < 0) t = 0;  // (-1, -0) turned over
    }
    g.LineFarthest = std::max(g.LineFarthest, std::fabs(c));
    const int bucket = std::clamp(static_cast<int>(t / 3.14159265358979323846 * kLineBuckets), 0, kLineBuckets - 1);
    lines.push_back({bucket, t, c - a * g.LineX0 - b * g.LineY0, pos[k]});
  }
  std::sort(lines.begin(), lines.end(), [](const Line& x, const Line& y) {
    return x.bucket != y.bucket ? x.bucket < y.bucket : x.offset < y.offset;
  });
  for (size_t k = 0; k < lines.size();) {
    size_t end = k;
    double lo = lines[k].turn, hi = lo;
    for (; end < lines.size() && lines[end].bucket == lines[k].bucket; ++end)
      lo = std::min(lo, lines[end].turn), hi = std::max(hi, lines[end].turn);
    PickGrid::LineBucket b;
    b.Cos = std::cos((lo + hi) / 2), b.Sin = std::sin((lo + hi) / 2), b.HalfTurn = (hi - lo) / 2;
    b.Begin = static_cast<int32_t>(k), b.End = static_cast<int32_t>(end);
    g.LineBuckets.push_back(b);
    for (; k < end; ++k) g.LineOffset.push_back(lines[k].offset), g.LineOrder.push_back(lines[k].pos);
  }
}

// Marks the positions from `from` on of the lines a search within `reach`
// of (cx, cy) could accept, and some more.
template <class Mark>
void MarkNearLines(const PickGrid& g, float cx, float cy, float reach, int32_t from, Mark mark) {
  for (const int32_t pos : g.LineAlways)
    if (pos >= from) mark(pos);
  if (g.LineBuckets.empty()) return;
  // The searches keep a line whose distance, in floats, is within the wide
  // reach; the floats' a x + b y - c may be off by a few units of its last
  // place of |a x| + |b y| + |c|, which over |(a, b)| is at most
  // |x| + |y| + |d|. Beyond that, the turns' cosines and the doubles' own
  // rounding.
  const double x = cx, y = cy;
  const double slack = std::sqrt(WideReachSquared(reach)) * 1.001 +
                       1e-6 * (std::fabs(x) + std::fabs(y) + g.LineFarthest) + 1e-9;
  const double qx = x - g.LineX0, qy = y - g.LineY0;
  const double far = std::sqrt(qx * qx + qy * qy);
  const double* offset = g.LineOffset.data();
  for (const PickGrid::LineBucket& b : g.LineBuckets) {
    const double at = qx * b.Cos + qy * b.Sin;
    const double spread = far * (b.HalfTurn + 1e-12) + slack + 1e-12 * std::fabs(at);
    const double lo = at - spread, hi = at + spread;
    for (const double* k = std::lower_bound(offset + b.Begin, offset + b.End, lo); k < offset + b.End && *k <= hi;
         ++k)
      if (const int32_t pos = g.LineOrder[static_cast<size_t>(k - offset)]; pos >= from) mark(pos);
  }
}

// ---- The objects ----
//
// An object's header holds its box: x from the header's ElemX to its ElemY,
// y from the next element's. The searches pass over an object whose box
// lies beyond the reach; the cells list the objects whose boxes meet them.

constexpr int32_t kWideObjectCells = 32;  // an object's box over more cells than this a side is listed always

// The box object o's header holds, corners in order; false for one every search lists.
bool ObjectBox(const ElementStore& s, const PickObjectRun& o, Box& b) {
  const int16_t h = o.Header, s1 = s.ElemNext[h];
  const double xa = s.ElemX[h], xb = s.ElemY[h], ya = s.ElemX[s1], yb = s.ElemY[s1];
  b = {std::min(xa, xb), std::min(ya, yb), std::max(xa, xb), std::max(ya, yb)};
  return std::fabs(b.x0) < kFarCoordinate && std::fabs(b.y0) < kFarCoordinate && std::fabs(b.x1) < kFarCoordinate &&
         std::fabs(b.y1) < kFarCoordinate;
}

void IndexObjects(const ElementStore& s, const LayerPickRuns& r, PickGrid& g) {
  const size_t n = r.Objects.size();
  g.ObjectAlways.clear();
  g.ObjectIsAlways.assign(n, 0);
  g.ObjectCellStart.assign(g.CellStart.size(), 0);
  g.ObjectCellPos.clear();
  std::vector<Box> boxes(n);
  std::vector<uint8_t> placed(n);
  for (size_t j = 0; j < n; ++j) {
    const PickObjectRun& o = r.Objects[j];
    const auto mark = -2 - static_cast<int32_t>(j);
    g.PosOf[static_cast<size_t>(o.Header - kElemLo)] = mark;
    g.PosOf[static_cast<size_t>(s.ElemNext[o.Header] - kElemLo)] = mark;
    Box& b = boxes[j];
    if (ObjectBox(s, o, b)) {
      const int32_t cx0 = CellX(g, b.x0), cx1 = CellX(g, b.x1), cy0 = CellY(g, b.y0), cy1 = CellY(g, b.y1);
      if (cx1 - cx0 < kWideObjectCells && cy1 - cy0 < kWideObjectCells) {
        placed[j] = 1;
        g.Largest = std::max({g.Largest, std::fabs(b.x0), std::fabs(b.y0), std::fabs(b.x1), std::fabs(b.y1)});
        for (int32_t y = cy0; y <= cy1; ++y)
          for (int32_t x = cx0; x <= cx1; ++x) ++g.ObjectCellStart[static_cast<size_t>(y) * g.Cols + x + 1];
        continue;
      }
    }
    g.ObjectIsAlways[j] = 1;
    g.ObjectAlways.push_back(static_cast<int32_t>(j));
  }
  for (size_t c = 1; c < g.ObjectCellStart.size(); ++c) g.ObjectCellStart[c] += g.ObjectCellStart[c - 1];
  g.ObjectCellPos.resize(static_cast<size_t>(g.ObjectCellStart.back()));
  std::vector<int32_t> fill(g.ObjectCellStart.begin(), g.ObjectCellStart.end() - 1);
  for (size_t j = 0; j < n; ++j) {
    if (!placed[j]) continue;
    const Box& b = boxes[j];
    const int32_t cx0 = CellX(g, b.x0), cx1 = CellX(g, b.x1), cy0 = CellY(g, b.y0), cy1 = CellY(g, b.y1);
    for (int32_t y = cy0; y <= cy1; ++y)
      for (int32_t x = cx0; x <= cx1; ++x)
        g.ObjectCellPos[static_cast<size_t>(fill[static_cast<size_t>(y) * g.Cols + x]++)] = static_cast<int32_t>(j);
  }
}

void LayOutGrid(const ElementStore& s, LayerPickRuns& r, uint32_t coords) {
  PickGrid& g = r.Grid;
  g.Built = true;
  g.RunsAt = r.Serial;
  g.CoordsAt = coords;
  g.Always.clear();
  g.CellPos.clear();
  const size_t count = r.PointIds.size();
  g.Moved.clear();
  g.IsMoved.assign(count, 0);
  g.PosOf.assign(kRingIds, -1);
  for (size_t i = 0; i < count; ++i) g.PosOf[static_cast<size_t>(r.PointIds[i] - kElemLo)] = static_cast<int32_t>(i);
  g.Bits.assign((count + 63) / 64, 0);
  std::vector<Box> boxes(count);
  std::vector<uint8_t> boxed(count);
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0, largest = 0;
  bool any = false;
  for (size_t i = 0; i < count; ++i) {
    boxed[i] = PositionBox(s, r, i, boxes[i]) ? 1 : 0;
    if (!boxed[i]) continue;
    const Box& b = boxes[i];
    if (!any) x0 = b.x0, y0 = b.y0, x1 = b.x1, y1 = b.y1, any = true;
    x0 = std::min(x0, b.x0), y0 = std::min(y0, b.y0), x1 = std::max(x1, b.x1), y1 = std::max(y1, b.y1);
    largest = std::max({largest, std::fabs(b.x0), std::fabs(b.y0), std::fabs(b.x1), std::fabs(b.y1)});
  }
  // About two positions a cell, the cells as square as the extent allows.
  const double w = std::max(x1 - x0, 1e-9), h = std::max(y1 - y0, 1e-9);
  const double side = std::sqrt(w * h / std::max<double>(1, static_cast<double>(count) / 2));
  g.Cols = static_cast<int32_t>(std::clamp(std::ceil(w / side), 1.0, static_cast<double>(kGridSide)));
  g.Rows = static_cast<int32_t>(std::clamp(std::ceil(h / side), 1.0, static_cast<double>(kGridSide)));
  g.X0 = x0, g.Y0 = y0;
  g.PerX = g.Cols / w, g.PerY = g.Rows / h;
  g.Largest = largest;
  // Counted, then placed: each cell's positions ascending.
  g.CellStart.assign(static_cast<size_t>(g.Cols) * static_cast<size_t>(g.Rows) + 1, 0);
  IndexLines(s, r, g);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t cls = r.PointClass[i];
    if (cls == kPickClassLine) continue;  // indexed by direction
    if (cls == kPickClassOther) continue;  // scanned in its run
    if (boxed[i]) {
      const Box& b = boxes[i];
      const int32_t cx0 = CellX(g, b.x0), cx1 = CellX(g, b.x1), cy0 = CellY(g, b.y0), cy1 = CellY(g, b.y1);
      if (cx1 - cx0 < kWideCells && cy1 - cy0 < kWideCells) {
        for (int32_t y = cy0; y <= cy1; ++y)
          for (int32_t x = cx0; x <= cx1; ++x) ++g.CellStart[static_cast<size_t>(y) * g.Cols + x + 1];
        continue;
      }
      boxed[i] = 0;
    }
    g.Always.push_back(static_cast<int32_t>(i));
  }
  for (size_t c = 1; c < g.CellStart.size(); ++c) g.CellStart[c] += g.CellStart[c - 1];
  g.CellPos.resize(static_cast<size_t>(g.CellStart.back()));
  std::vector<int32_t> fill(g.CellStart.begin(), g.CellStart.end() - 1);
  for (size_t i = 0; i < count; ++i) {
    if (!boxed[i]) continue;
    const Box& b = boxes[i];
    const int32_t cx0 = CellX(g, b.x0), cx1 = CellX(g, b.x1), cy0 = CellY(g, b.y0), cy1 = CellY(g, b.y1);
    for (int32_t y = cy0; y <= cy1; ++y)
      for (int32_t x = cx0; x <= cx1; ++x)
        g.CellPos[static_cast<size_t>(fill[static_cast<size_t>(y) * g.Cols + x]++)] = static_cast<int32_t>(i);
  }
  IndexObjects(s, r, g);
}

// A position listed from the grid costs about this many positions of a
// scan of the runs: its cell entry, its bit and its class test.
constexpr int64_t kListedCost = 4;
// A scan looks at the grid again once its reach has shrunk by this much.
constexpr float kRecheckShrink = 0.75f;
// A list no longer than this is kept to its end.
constexpr size_t kRelistAbove = 256;

// The positions from `from` on that a search within `reach` of (cx, cy)
// could accept, ascending, into c.near: those of the grid's cells the reach
// meets, the positions every search lists, and the lines near enough. False,
// c left as it was, when listing them would cost more than `budget`
// positions of a scan. Collected as bits, one a position, so that they come
// out in ring order without a sort.
bool ListNear(const PickGrid& g, float cx, float cy, float reach, int32_t from, int32_t count, int64_t budget,
              PointRunCursor& c) {
  const double largest = std::max({g.Largest, std::fabs(static_cast<double>(cx)), std::fabs(static_cast<double>(cy))});
  const double half = static_cast<double>(reach) * 1.001 + 2e-3 + largest * 1e-5;
  if (!(half < kFarCoordinate) || !(std::fabs(cx) < kFarCoordinate) || !(std::fabs(cy) < kFarCoordinate)) return false;
  const int32_t x0 = CellX(g, cx - half), x1 = CellX(g, cx + half), y0 = CellY(g, cy - half), y1 = CellY(g, cy + half);
  int64_t listed = static_cast<int64_t>(g.Always.size() + g.Moved.size()) + (y1 - y0 + 1);
  for (int32_t y = y0; y <= y1; ++y) {
    const size_t row = static_cast<size_t>(y) * g.Cols;
    listed += g.CellStart[row + x1 + 1] - g.CellStart[row + x0];
  }
  if (listed * kListedCost > budget) return false;

  std::vector<uint64_t>& bits = g.Bits;  // clear: each word read is cleared again
  if (const size_t words = (static_cast<size_t>(count) + 63) / 64; bits.size() != words) bits.assign(words, 0);
  size_t lo = bits.size(), hi = 0;  // the words set lie in lo..hi
  auto mark = [&](int32_t pos) {
    const auto w = static_cast<size_t>(pos) >> 6;
    bits[w] |= uint64_t{1} << (pos & 63);
    lo = std::min(lo, w), hi = std::max(hi, w);
  };
  for (int32_t y = y0; y <= y1; ++y) {
    const size_t row = static_cast<size_t>(y) * g.Cols;
    const int32_t* pos = g.CellPos.data();
    for (int32_t k = g.CellStart[row + x0], end = g.CellStart[row + x1 + 1]; k < end; ++k)
      if (pos[k] >= from) mark(pos[k]);
  }
  for (const int32_t pos : g.Always)
    if (pos >= from) mark(pos);
  for (const int32_t pos : g.Moved)
    if (pos >= from) mark(pos);
  MarkNearLines(g, cx, cy, reach, from, mark);
  c.near.clear();
  for (size_t w = lo; w <= hi && w < bits.size(); ++w) {
    for (uint64_t word = bits[w]; word != 0; word &= word - 1)
      c.near.push_back(static_cast<int32_t>(w * 64 + static_cast<size_t>(__builtin_ctzll(word))));
    bits[w] = 0;
  }
  c.nearAt = 0;
  return true;
}

// The written ids kept for the grids to catch up with; beyond, a grid is laid out again.
constexpr size_t kWrittenKept = 16384;
// Positions written since a layout that a search lists besides the cells.
constexpr size_t kMovedMost = 2048;

void NoteMoved(const LayerPickRuns& r, PickGrid& g, int32_t pos) {
  const auto p = static_cast<size_t>(pos);
  if (r.PointClass[p] == kPickClassOther || g.IsMoved[p] != 0) return;  // other kinds are scanned in their run
  g.IsMoved[p] = 1;
  g.Moved.push_back(pos);
}

// Carries the grid on to the coordinates' change `coords`: the positions
// whose boxes the ids written since its own change may have moved (an
// element's own, and a vertex's whose segment ends at it) join Moved.
// False, the grid dropped, when the writes are not all listed or too many.
bool CarryGrid(const ElementStore& s, LayerPickRuns& r, uint32_t coords) {
  PickGrid& g = r.Grid;
  const PickRunIndex& x = s.PickRuns;
  const size_t k = g.CoordsAt - x.WrittenFrom;  // the first change it has not seen
  if (g.CoordsAt < x.WrittenFrom || g.CoordsAt > coords || k >= x.WrittenStart.size()) {
    g.Built = false;
    return false;
  }
  for (size_t i = x.WrittenStart[k]; i < x.Written.size(); ++i) {
    const int16_t e = x.Written[i];
    const int32_t pos = g.PosOf[static_cast<size_t>(e - kElemLo)];
    if (pos <= -2) {  // an object's box
      if (const auto j = static_cast<size_t>(-2 - pos); g.ObjectIsAlways[j] == 0) {
        g.ObjectIsAlways[j] = 1;
        g.ObjectAlways.push_back(static_cast<int32_t>(j));
      }
      continue;
    }
    if (pos < 0) continue;
    NoteMoved(r, g, pos);
    if (pos > 0 && r.PointClass[static_cast<size_t>(pos) - 1] == kPickClassVertex) NoteMoved(r, g, pos - 1);
    if (g.Moved.size() > kMovedMost) {
      g.Built = false;
      return false;
    }
  }
  g.CoordsAt = coords;
  return true;
}

// Drops from the written ids those every laid-out grid has carried past;
// `before` the start of the change being noted, which stays.
void DropWrittenBehindGrids(ElementStore& s, size_t& before) {
  PickRunIndex& x = s.PickRuns;
  uint32_t oldest = s.CoordinateChanges - 1;  // the change before the one being noted
  for (const LayerPickRuns& r : x.Layers)
    if (r.Grid.Built && r.Grid.RunsAt == r.Serial && r.Grid.CoordsAt >= x.WrittenFrom)
      oldest = std::min(oldest, r.Grid.CoordsAt);
  const size_t k = oldest - x.WrittenFrom;  // the changes before it are no longer asked for
  if (k == 0) return;
  const size_t cut = k < x.WrittenStart.size() ? x.WrittenStart[k] : before;
  x.Written.erase(x.Written.begin(), x.Written.begin() + static_cast<std::ptrdiff_t>(cut));
  x.WrittenStart.erase(x.WrittenStart.begin(),
                       x.WrittenStart.begin() + static_cast<std::ptrdiff_t>(std::min(k, x.WrittenStart.size())));
  for (uint32_t& w : x.WrittenStart) w -= static_cast<uint32_t>(cut);
  before -= cut;
  x.WrittenFrom = oldest;
}

}  // namespace

uint32_t NoteCoordinateWrites(ElementStore& s) {
  // Every mark is taken, none left for the next call.
  PickRunIndex& x = s.PickRuns;
  size_t before = x.Written.size();
  bool listed = s.ElemX.TakeWritten(x.Written);
  listed = s.ElemY.TakeWritten(x.Written) && listed;
  listed = s.ElemValue.TakeWritten(x.Written) && listed;
  if (listed && x.Written.size() == before) return s.CoordinateChanges;
  ++s.CoordinateChanges;
  if (listed && x.Written.size() > kWrittenKept) DropWrittenBehindGrids(s, before);
  if (!listed || x.Written.size() > kWrittenKept) {
    x.Written.clear();
    x.WrittenStart.clear();
    x.WrittenFrom = s.CoordinateChanges;
  } else {
    x.WrittenStart.push_back(static_cast<uint32_t>(before));
  }
  return s.CoordinateChanges;
}

const LayerPickRuns* LayerRuns(ElementStore& s, const LayerTable& L, int16_t layer) {
  if (layer < 1 || layer > kLayerCount) return nullptr;
  LayerPickRuns& r = s.PickRuns.Layers[static_cast<size_t>(layer)];
  if (!r.Built || r.BuiltAt != s.LayoutChanges || r.PointFirst != L.LayerPointFirst[layer] ||
      r.PointLast != L.LayerPointLast[layer] || r.ObjectFirst != L.LayerObjectFirst[layer] ||
      r.ObjectLast != L.LayerObjectLast[layer])
    LayOut(s, L, layer, r);
  if (!r.Usable) return nullptr;
  PickGrid& g = r.Grid;
  g.Ready = false;
  if (s.PickRuns.GridAllowed && !r.PointIds.empty()) {
    const uint32_t coords = NoteCoordinateWrites(s);
    if (g.Built && g.RunsAt == r.Serial && (g.CoordsAt == coords || CarryGrid(s, r, coords))) {
      g.Ready = true;
    } else if (g.ScansAt == coords && g.Scans >= kScansBeforeGrid) {
      LayOutGrid(s, r, coords);
      g.Ready = true;
    } else if (g.ScansAt != coords) {
      g.ScansAt = coords;
      g.Scans = 0;
    }
    g.Taken = g.Taken || g.Ready;
  }
  return &r;
}

void SettleLayerRuns(ElementStore& s, const LayerTable& L) {
  for (int16_t layer = 1; layer <= kLayerCount; ++layer) {
    PickGrid& g = s.PickRuns.Layers[static_cast<size_t>(layer)].Grid;
    // A layer no search took the grid of since (a replay, a layer not
    // shown) waits for its searches.
    if (!g.Taken) continue;
    g.Taken = false;
    LayerRuns(s, L, layer);
    LayerPickRuns& r = s.PickRuns.Layers[static_cast<size_t>(layer)];
    if (r.Usable && !r.Grid.Ready && s.PickRuns.GridAllowed && !r.PointIds.empty())
      LayOutGrid(s, r, s.CoordinateChanges);
    r.Grid.Ready = r.Grid.Taken = false;
  }
}

void DropLayerRuns(ElementStore& s, int16_t layer) {
  if (layer >= 1 && layer <= kLayerCount) s.PickRuns.Layers[static_cast<size_t>(layer)].Built = false;
}

namespace {

// The class tests of a scan: what each keeps of an element e (and the
// element n after it) within the reach.
struct Keeps {
  const float* X;  // the arrays by element id (ids run from -32768)
  const float* Y;
  const float* V;
  float cx, cy, reach;
  bool box, segment, midpoint;
  double wide2, wide;

  Keeps(const ElementStore& s, uint8_t vertexTests, float x, float y, float r)
      : X(&s.ElemX[0]),
        Y(&s.ElemY[0]),
        V(&s.ElemValue[0]),
        cx(x),
        cy(y),
        reach(r),
        box((vertexTests & kVertexBox) != 0),
        segment((vertexTests & kVertexSegment) != 0),
        midpoint((vertexTests & kVertexMidpoint) != 0),
        wide2(WideReachSquared(r)),
        wide(std::sqrt(wide2)) {}

  bool Point(int16_t e) const { return !BoxMisses(X[e], Y[e], cx, cy, reach); }
  bool Vertex(int16_t e, int16_t n) const {
    const float x = X[e], y = Y[e];
    if (box && !BoxMisses(x, y, cx, cy, reach)) return true;
    if (n == 0) return false;  // the run's last: no segment
    const float xn = X[n], yn = Y[n];
    return (segment && !SegmentBoxMisses(x, y, xn, yn, cx, cy, reach)) ||
           (midpoint && !BoxMisses((x + xn) / 2, (y + yn) / 2, cx, cy, reach));
  }
  bool Line(int16_t e) const {
    const float a = X[e], b = Y[e];
    const float n2 = b * b + a * a;
    if (n2 == 0) return false;  // no line: the searches pass it over
    const auto num = static_cast<double>(std::fabs(a * cx + b * cy - V[e]));
    return !(num * num > wide2 * static_cast<double>(n2));
  }
  bool Circle(int16_t e) const {
    // |dist - radius| beyond the reach: dist outside radius -/+ the wide reach.
    const auto dx = static_cast<double>(X[e] - cx), dy = static_cast<double>(Y[e] - cy);
    const double d2 = dx * dx + dy * dy;
    const double rad = std::fabs(static_cast<double>(V[e]));
    const double outer = (rad + wide) * 1.0001, inner = (rad - wide) * 0.9999;
    if (d2 > outer * outer) return false;
    return !(inner > 0 && d2 < inner * inner);
  }
  bool Keep(uint8_t cls, int16_t e, int16_t n) const {
    switch (cls) {
      case kPickClassPoint: return Point(e);
      case kPickClassVertex: return Vertex(e, n);
      case kPickClassLine: return Line(e);
      case kPickClassCircle: return Circle(e);
      default: return true;
    }
  }
};

// PointCandidates from the list its first block made near the cursor, and
// the runs of lines and other kinds.
void NearCandidates(const ElementStore& s, const LayerPickRuns& r, PointRunCursor& c, int32_t to, uint8_t classes,
                    uint8_t vertexTests, float cx, float cy, float reach, std::vector<int32_t>& out) {
  const size_t first = out.size();
  const Keeps keeps(s, vertexTests, cx, cy, reach);
  size_t i = c.nearAt;
  for (; i < c.near.size() && c.near[i] < to; ++i) {
    const auto pos = static_cast<size_t>(c.near[i]);
    const uint8_t cls = r.PointClass[pos];
    if ((classes & (1u << cls)) != 0 && keeps.Keep(cls, r.PointIds[pos], r.PointNext[pos])) out.push_back(c.near[i]);
  }
  c.nearAt = i;
  const auto asked = [&](uint8_t k) { return (classes & (1u << k)) != 0; };
  const size_t boxed = out.size();
  ScanClass(r, kPickClassOther, c.at[kPickClassOther], to, asked(kPickClassOther), out,
            [](int16_t, int16_t) { return true; });
  if (out.size() > boxed && boxed > first) std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
}

}  // namespace

void PointCandidates(const ElementStore& s, const LayerPickRuns& r, PointRunCursor& c, int32_t to, uint8_t classes,
                     uint8_t vertexTests, float cx, float cy, float reach, std::vector<int32_t>& out) {
  if (!c.started) {
    c.started = true;
    if (!r.Grid.Ready) ++r.Grid.Scans;
  }
  // Over the grid, a scan turns to the positions near the cursor as soon as
  // its reach has shrunk so far that listing them is the quicker; not
  // before its first block, which most often shrinks the reach of a whole
  // view to a few elements' spacing. Listed, the positions are listed again
  // from where the scan stands when the reach has shrunk so far that far
  // fewer come within it.
  if (r.Grid.Ready && c.done > 0 && !(reach >= c.checkedReach)) {
    c.checkedReach = reach * kRecheckShrink;
    const auto count = static_cast<int32_t>(r.PointIds.size());
    if (!c.nearOnly)
      c.nearOnly = ListNear(r.Grid, cx, cy, reach, c.done, count, int64_t{count} - c.done, c);
    else if (c.near.size() - c.nearAt > kRelistAbove)
      ListNear(r.Grid, cx, cy, reach, c.done, count, static_cast<int64_t>(c.near.size() - c.nearAt), c);
  }
  c.done = to;
  if (c.nearOnly) {
    NearCandidates(s, r, c, to, classes, vertexTests, cx, cy, reach, out);
    return;
  }
  const size_t first = out.size();
  const Keeps keeps(s, vertexTests, cx, cy, reach);
  auto& at = c.at;
  const auto asked = [&](uint8_t k) { return (classes & (1u << k)) != 0; };
  ScanClass(r, kPickClassPoint, at[kPickClassPoint], to, asked(kPickClassPoint), out,
            [&](int16_t e, int16_t) { return keeps.Point(e); });
  ScanClass(r, kPickClassVertex, at[kPickClassVertex], to, asked(kPickClassVertex), out,
            [&](int16_t e, int16_t n) { return keeps.Vertex(e, n); });
  ScanClass(r, kPickClassLine, at[kPickClassLine], to, asked(kPickClassLine), out,
            [&](int16_t e, int16_t) { return keeps.Line(e); });
  ScanClass(r, kPickClassCircle, at[kPickClassCircle], to, asked(kPickClassCircle), out,
            [&](int16_t e, int16_t) { return keeps.Circle(e); });
  ScanClass(r, kPickClassOther, at[kPickClassOther], to, asked(kPickClassOther), out,
            [](int16_t, int16_t) { return true; });
  std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
}

bool ObjectsNear(const LayerPickRuns& r, int16_t current, float cx, float cy, float reach, std::vector<int32_t>& out) {
  out.clear();
  const PickGrid& g = r.Grid;
  const size_t n = r.Objects.size();
  if (!g.Ready || g.ObjectCellStart.size() != g.CellStart.size() || g.ObjectIsAlways.size() != n) return false;
  // The margins of ListNear: the box tests' rounding.
  const double largest = std::max({g.Largest, std::fabs(static_cast<double>(cx)), std::fabs(static_cast<double>(cy))});
  const double half = static_cast<double>(reach) * 1.001 + 2e-3 + largest * 1e-5;
  if (!(half < kFarCoordinate) || !(std::fabs(cx) < kFarCoordinate) || !(std::fabs(cy) < kFarCoordinate)) return false;
  const int32_t x0 = CellX(g, cx - half), x1 = CellX(g, cx + half), y0 = CellY(g, cy - half), y1 = CellY(g, cy + half);
  auto listed = static_cast<int64_t>(g.ObjectAlways.size()) + (y1 - y0 + 1);
  for (int32_t y = y0; y <= y1; ++y) {
    const size_t row = static_cast<size_t>(y) * g.Cols;
    listed += g.ObjectCellStart[row + x1 + 1] - g.ObjectCellStart[row + x0];
  }
  if (listed * 2 > static_cast<int64_t>(n)) return false;
  std::vector<uint64_t>& bits = g.ObjectBits;  // clear: each word read is cleared again
  if (const size_t words = (n + 63) / 64; bits.size() != words) bits.assign(words, 0);
  size_t lo = bits.size(), hi = 0;
  auto mark = [&](int32_t j) {
    const auto w = static_cast<size_t>(j) >> 6;
    bits[w] |= uint64_t{1} << (j & 63);
    lo = std::min(lo, w), hi = std::max(hi, w);
  };
  for (int32_t y = y0; y <= y1; ++y) {
    const size_t row = static_cast<size_t>(y) * g.Cols;
    for (int32_t k = g.ObjectCellStart[row + x0], end = g.ObjectCellStart[row + x1 + 1]; k < end; ++k)
      mark(g.ObjectCellPos[static_cast<size_t>(k)]);
  }
  for (const int32_t j : g.ObjectAlways) mark(j);
  if (current != 0) {
    const int32_t at = g.PosOf[static_cast<size_t>(current - kElemLo)];
    if (at <= -2 && r.Objects[static_cast<size_t>(-2 - at)].Header == current) mark(-2 - at);
  }
  for (size_t w = lo; w <= hi && w < bits.size(); ++w) {
    for (uint64_t word = bits[w]; word != 0; word &= word - 1)
      out.push_back(static_cast<int32_t>(w * 64 + static_cast<size_t>(__builtin_ctzll(word))));
    bits[w] = 0;
  }
  return true;
}

size_t FirstObjectChanged(const ElementStore& s, const LayerPickRuns& r) {
  const int16_t* type = &s.ElemType[0];
  const int32_t* attr = &s.ElemAttr[0];
  const PickObjectRun* o = r.Objects.data();
  const size_t n = r.Objects.size();
  // Sixteen at a time without a branch, then the one that changed found.
  constexpr size_t kAtOnce = 16;
  for (size_t j = 0; j < n; j += kAtOnce) {
    const size_t end = std::min(n, j + kAtOnce);
    bool changed = false;
    for (size_t k = j; k < end; ++k) changed |= (type[o[k].Header] != o[k].Kind) | (attr[o[k].Header] != o[k].End);
    if (!changed) continue;
    for (size_t k = j; k < end; ++k)
      if (!ObjectRunHolds(s, o[k])) return k;
  }
  return n;
}

void ObjectCandidates(const ElementStore& s, const LayerPickRuns& r, const PickObjectRun& o, float cx, float cy,
                      float reach, std::vector<int32_t>& out) {
  const std::vector<int16_t>& ids = r.ObjectIds;
  for (int32_t i = o.FirstPos; i <= o.EndPos; ++i) {
    const int16_t e = ids[static_cast<size_t>(i)];
    const float x = s.ElemX[e], y = s.ElemY[e];
    if (!BoxMisses(x, y, cx, cy, reach)) {
      out.push_back(i);
    } else if (i < o.EndPos) {
      const int16_t n = ids[static_cast<size_t>(i) + 1];
      if (!SegmentBoxMisses(x, y, s.ElemX[n], s.ElemY[n], cx, cy, reach)) out.push_back(i);
    }
  }
}

}  // namespace tamsu::geomutil
