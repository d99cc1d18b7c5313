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
  g.LinePos.clear(), g.LineA.clear(), g.LineB.clear(), g.LineC.clear();
  for (size_t i = 0; i < count; ++i) {
    const uint8_t cls = r.PointClass[i];
    if (cls == kPickClassLine) {
      const int16_t e = r.PointIds[i];
      g.LinePos.push_back(static_cast<int32_t>(i));
      g.LineA.push_back(s.ElemX[e]), g.LineB.push_back(s.ElemY[e]), g.LineC.push_back(s.ElemValue[e]);
      continue;
    }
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
}

// A position listed from the grid costs about this many positions of a
// scan of the runs: its cell entry, its bit and its class test.
constexpr int64_t kListedCost = 4;
// A scan looks at the grid again once its reach has shrunk by this much.
constexpr float kRecheckShrink = 0.75f;
// A list no longer than this is kept to its end.
constexpr size_t kRelistAbove = 2048;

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
  // The lines, by a first test looser than the lines' own (which the scan
  // makes after it), over the coefficients side by side.
  // In floats: the margin of 2 % stands for the rounding, and a line whose
  // products are so small that they could lose their digits is kept.
  const auto wide2 = static_cast<float>(WideReachSquared(reach) * 1.02);
  // Four at a time, then the few kept marked.
  const auto first = static_cast<size_t>(std::lower_bound(g.LinePos.begin(), g.LinePos.end(), from) - g.LinePos.begin());
  const size_t lines = g.LinePos.size() - first;
  const float* a = g.LineA.data() + first;
  const float* b = g.LineB.data() + first;
  const float* v = g.LineC.data() + first;
  if (g.LineKept.size() < lines) g.LineKept.resize(lines);
  int32_t* kept = g.LineKept.data();
  for (size_t k = 0; k < lines; ++k) {
    const float n2 = b[k] * b[k] + a[k] * a[k];
    const float num = std::fabs(a[k] * cx + b[k] * cy - v[k]);
    const float far = wide2 * n2;
    kept[k] = static_cast<int32_t>(!(num * num > far)) | static_cast<int32_t>(far < 1e-20f);  // a NaN is kept too
  }
  const int32_t* linePos = g.LinePos.data() + first;
  for (size_t k = 0; k < lines; ++k)
    if (kept[k] != 0) mark(linePos[k]);  // few are: the branch is foreseen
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
  }
  return &r;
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
  // its reach has shrunk so far that listing them is the quicker.
  // Listed, the positions are listed again from where the scan stands when
  // the reach has shrunk so far that far fewer come within it.
  if (r.Grid.Ready && !(reach >= c.checkedReach)) {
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
