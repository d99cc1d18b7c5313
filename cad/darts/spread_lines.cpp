// cad/darts: the parallel and depth lines (spread_lines.h).
#include "cad/darts/spread_lines.h"

#include <cmath>

#include "cad/drafting/outline_buffer.h"
#include "cad/geomutil/numeric.h"
#include "cad/pieces/cut_crossings.h"
#include "cad/pieces/piece_geometry.h"
#include "cad/program.h"
#include "cad/store/element_store.h"

namespace tamsu::darts {

namespace {

constexpr float kOnTheLine = 0.01f;

void Append(drafting::OutlineBuffer& b, float x, float y) {
  ++b.Count;
  b.X[b.Count] = x, b.Y[b.Count] = y;
  b.Pen[b.Count] = b.Count % 2 == 0 ? 1 : 0;  // each pair one line
}

bool Cross(Program& p, float x1, float y1, float x2, float y2) {
  pieces::CrossOutlineNearEnds(p, p.store.CurrentObject, store::ElemOutlineVertex, x1, y1, x2, y2);
  return p.crossings.Count >= 2;
}

}  // namespace

int LineCount(float value) {
  if (!(std::fabs(value) <= kMaxSpreadLines + 1)) return 0;
  const float n = std::nearbyint(value);
  return n >= 1 && n <= kMaxSpreadLines ? static_cast<int>(n) : 0;
}

LaidLines LayParallelLines(Program& p, const LineSet& set, LineWalk* out) {
  const int count = LineCount(set.count);
  if (count == 0 || p.drawing.TempPoints.Count < 1) return LaidLines::Undefined;
  LineWalk w;
  w.count = count;
  w.E1x = p.crossings.X[1], w.E1y = p.crossings.Y[1], w.E2x = p.crossings.X[2], w.E2y = p.crossings.Y[2];
  w.Rx = p.drawing.TempPoints.X[1], w.Ry = p.drawing.TempPoints.Y[1];
  pieces::PerpendicularFoot(w.E1x, w.E1y, w.E2x, w.E2y, w.Rx, w.Ry, w.Fx, w.Fy);
  w.D = geomutil::VectorLength(w.Rx - w.Fx, w.Ry - w.Fy);
  // A reference point on the first line gives the steps no direction; the
  // crossings found through a vertex lie up to a thousandth or so aside.
  if (!(w.D >= kOnTheLine) || !std::isfinite(w.D)) return LaidLines::Undefined;
  w.S1x = (w.Fx - w.Rx) * set.interval1 / w.D, w.S1y = (w.Fy - w.Ry) * set.interval1 / w.D;
  w.S2x = (w.Fx - w.Rx) * set.interval2 / w.D, w.S2y = (w.Fy - w.Ry) * set.interval2 / w.D;
  drafting::OutlineBuffer& chain = p.redraw.PolylineBufferA;
  chain.Count = 0;
  Append(chain, w.E1x, w.E1y);
  Append(chain, w.E2x, w.E2y);
  for (int i = 1; i < count; ++i) {
    w.E1x += w.S1x, w.E1y += w.S1y, w.E2x += w.S2x, w.E2y += w.S2y;
    if (!Cross(p, w.E1x, w.E1y, w.E2x, w.E2y)) return LaidLines::Missed;
    if (chain.Count > 2)
      drafting::PickNearestCrossings(p, 0, chain.X[chain.Count - 1], chain.Y[chain.Count - 1], chain.X[chain.Count],
                                     chain.Y[chain.Count]);
    Append(chain, p.crossings.X[1], p.crossings.Y[1]);
    Append(chain, p.crossings.X[2], p.crossings.Y[2]);
  }
  if (out) *out = w;
  return LaidLines::Laid;
}

LaidLines LayDepthLines(Program& p, const LineSet& set, LineWalk& w) {
  const float sign = set.side == 0 ? -1.0f : 1.0f;
  const float T1x = sign * (w.Fx - w.Rx) * set.depth1 / w.D, T1y = sign * (w.Fy - w.Ry) * set.depth1 / w.D;
  const float T2x = sign * (w.Fx - w.Rx) * set.depth2 / w.D, T2y = sign * (w.Fy - w.Ry) * set.depth2 / w.D;
  float x1 = w.E1x + T1x, y1 = w.E1y + T1y, x2 = w.E2x + T2x, y2 = w.E2y + T2y;
  const drafting::OutlineBuffer& lines = p.redraw.PolylineBufferA;
  store::ChainBuffer& depth = p.work.Chain;
  const int16_t n = lines.Count;
  depth.Count = n;
  for (int i = 0; i < w.count; ++i) {
    if (i > 0) x1 -= w.S1x, y1 -= w.S1y, x2 -= w.S2x, y2 -= w.S2y;
    if (!Cross(p, x1, y1, x2, y2)) return LaidLines::Missed;
    const int k = n - 2 * i;
    drafting::PickNearestCrossings(p, 0, lines.X[k - 1], lines.Y[k - 1], lines.X[k], lines.Y[k]);
    depth.X[k - 1] = p.crossings.X[1], depth.Y[k - 1] = p.crossings.Y[1];
    depth.X[k] = p.crossings.X[2], depth.Y[k] = p.crossings.Y[2];
    depth.PenFlag[k - 1] = 0, depth.PenFlag[k] = 1;
  }
  return LaidLines::Laid;
}

}  // namespace tamsu::darts
