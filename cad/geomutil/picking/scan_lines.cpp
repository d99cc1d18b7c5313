// cad/geomutil: the outline buffer's loader and the scan-line engine
// (scan_lines.h).
#include "cad/geomutil/picking/scan_lines.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "cad/program.h"
#include "cad/store/element_store.h"

namespace tamsu::geomutil {

using drafting::CrossingList;
using drafting::OutlineBuffer;
using drafting::kCrossingListSize;
using drafting::kOutlineBufferSize;

namespace {

float Distance2(float x1, float y1, float x2, float y2) {
  const float dx = x1 - x2, dy = y1 - y2;
  return dx * dx + dy * dy;
}

void SwapCrossings(CrossingList& c, int a, int b) {
  std::swap(c.X[static_cast<size_t>(a)], c.X[static_cast<size_t>(b)]);
  std::swap(c.Y[static_cast<size_t>(a)], c.Y[static_cast<size_t>(b)]);
}

// One pass of IntersectScanLine over the n held points.
struct ScanPass {
  OutlineBuffer& o;
  CrossingList& c;
  int n;
  float y;

  void Record(int i, int j) {
    if (c.Count >= kCrossingListSize || n + c.Count + 1 > kOutlineBufferSize) return;  // dropped
    const float dy = o.Y[i] - o.Y[j];
    const float x = dy == 0 ? o.X[i] : o.X[i] - (o.X[i] - o.X[j]) / dy * (o.Y[i] - y);
    ++c.Count;
    c.X[static_cast<size_t>(c.Count)] = x;
    o.Pen[n + c.Count] = static_cast<int16_t>(i);
  }

  // The line passes through vertex i, the start of the segment i -> j.
  void Vertex(int i, int j) {
    if (i == 1) return;  // the buffer's first point is no vertex; the retry covers it
    int prev = i - 1;
    if (o.Pen[i] == 0) {  // i begins a chain: its predecessor is the one before the closing point
      int k = j;
      while (k < n && o.Pen[k + 1] != 0) ++k;
      prev = k - 1;
    }
    const float yp = o.Y[prev], yj = o.Y[j];
    if ((yp < y && y < yj) || (yj < y && y < yp)) return Record(i, j);  // passes through
    if (yp != y) return;                                                  // touches only
    // A horizontal run on the line ends here: the side it came from decides.
    int q = prev;
    while (q >= 1 && o.Y[q] == y) --q;
    if (q == 0) return;
    if ((o.Y[q] < y) != (yj < y)) Record(i, j);
  }

  void Run() {
    c.Count = 0;
    for (int i = 1; i < n; ++i) {
      const int j = i + 1;
      if (o.Pen[j] == 0) continue;
      const float yi = o.Y[i], yj = o.Y[j];
      if (y < yi && y <= yj) continue;
      if (y > yi && y >= yj) continue;
      if (y == yi && y == yj) continue;  // a horizontal edge on the line
      if (y != yi) Record(i, j);
      else Vertex(i, j);
    }
  }
};

}  // namespace

void LoadOutlineBuffer(Program& p, int16_t object, int16_t mode) {
  if (object == 0) return;
  const store::ElementStore& s = p.store;
  OutlineBuffer& o = p.outline;
  const int16_t outlineEnd = store::SectionEnd(s, object, 1);
  const int16_t seamEnd = store::SectionEnd(s, object, 2);
  int16_t start, end;
  if (mode == kOutlineRun || (mode == 0 && seamEnd == 0)) {
    start = s.ElemNext[store::ServiceElement(s, object, 4)];
    end = outlineEnd;
  } else {
    start = outlineEnd == 0 ? int16_t{0} : s.ElemNext[outlineEnd];
    end = seamEnd;
  }
  o.Count = 0;
  p.crossings.Count = 0;
  // An empty outline ends at the fourth service element: nothing to load.
  if (end == 0 || start == 0 || end == store::ServiceElement(s, object, 4)) return;
  // One turn of the ring at most: a run whose end is never met stops there.
  int16_t e = start;
  do {
    if (o.Count < kOutlineLoadLimit) {
      ++o.Count;
      o.X[o.Count] = s.ElemX[e];
      o.Y[o.Count] = s.ElemY[e];
      o.Pen[o.Count] = s.ElemValue[e] != 0 ? int16_t{1} : int16_t{0};
    }
    if (e == end) break;
    e = s.ElemNext[e];
  } while (e != start && e != 0);
}

void RotateOutlineBuffer(Program& p, float cosine, float sine) {
  if (cosine == 1 && sine == 0) return;
  OutlineBuffer& o = p.outline;
  for (int i = 1; i <= o.Count; ++i) {
    const float x = o.X[i], y = o.Y[i];
    o.X[i] = x * cosine + y * sine;
    o.Y[i] = y * cosine - x * sine;
  }
}

void IntersectScanLine(Program& p, float& y) {
  OutlineBuffer& o = p.outline;
  const int n = std::clamp<int>(o.Count, 0, kOutlineBufferSize);
  if (n < kOutlineBufferSize) o.Pen[n + 1] = 0;
  ScanPass pass{o, p.crossings, n, y};
  pass.Run();
  if (p.crossings.Count % 2 != 0) {
    y += 0.001f;
    pass.y = y;
    pass.Run();  // an odd count after this one stands
  }
}

void SortCrossings(Program& p, int16_t mode, float rx, float ry, float y, float cosine, float sine) {
  CrossingList& c = p.crossings;
  const int n = std::clamp<int>(c.Count, 0, kCrossingListSize);
  std::array<int16_t, kCrossingListSize + 1> found{};  // where each entry was found along the outline
  for (int i = 1; i <= n; ++i) found[static_cast<size_t>(i)] = static_cast<int16_t>(i);
  if (n > (mode == -1 ? 1 : 2)) {
    for (int i = 1; i < n; ++i)
      for (int j = i + 1; j <= n; ++j)
        if (c.X[static_cast<size_t>(i)] > c.X[static_cast<size_t>(j)]) {
          std::swap(c.X[static_cast<size_t>(i)], c.X[static_cast<size_t>(j)]);
          std::swap(found[static_cast<size_t>(i)], found[static_cast<size_t>(j)]);
        }
  }
  for (int i = 1; i <= n; ++i) {
    const float x = c.X[static_cast<size_t>(i)];
    c.X[static_cast<size_t>(i)] = x * cosine - y * sine;
    c.Y[static_cast<size_t>(i)] = y * cosine + x * sine;
  }
  if (mode <= 0 || n <= 2) return;
  int nearest = 1;
  float best = Distance2(c.X[1], c.Y[1], rx, ry);
  for (int i = 2; i <= n; ++i) {
    const float d = Distance2(c.X[static_cast<size_t>(i)], c.Y[static_cast<size_t>(i)], rx, ry);
    if (d < best) best = d, nearest = i;
  }
  // The inside stretch (2m - 1, 2m) holding it; after an odd count the last
  // crossing has no partner behind it and pairs with the one before.
  int first = nearest % 2 == 1 ? nearest : nearest - 1;
  if (first + 1 > n) first = n - 1;
  const int second = first + 1;
  const bool laterFirst = found[static_cast<size_t>(first)] > found[static_cast<size_t>(second)];
  if (first != 1) {
    SwapCrossings(c, 1, first);
    SwapCrossings(c, 2, second);
  }
  if (laterFirst) SwapCrossings(c, 1, 2);
}

void PickNearestCrossings(Program& p, int16_t mode, float ax, float ay, float bx, float by) {
  CrossingList& c = p.crossings;
  if (c.Count < 2) return;  // nothing to order
  if (Distance2(c.X[1], c.Y[1], ax, ay) > Distance2(c.X[2], c.Y[2], ax, ay)) SwapCrossings(c, 1, 2);
  const float firstToB = Distance2(c.X[1], c.Y[1], bx, by);
  if (Distance2(c.X[1], c.Y[1], ax, ay) <= firstToB) return;
  if (mode == 0 || Distance2(c.X[2], c.Y[2], bx, by) < firstToB) SwapCrossings(c, 1, 2);
}

}  // namespace tamsu::geomutil
