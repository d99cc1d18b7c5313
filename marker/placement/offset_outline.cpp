// marker/placement: the outline moved by the overlap allowance (placement.h).
#include <cmath>

#include "common/vb_value.h"
#include "marker/placement/placement.h"
#include "marker/program.h"

namespace marker::placement {

namespace {

// a x + b y + c = 0 on the edge, (a, b) to its left; cm the moved c.
struct EdgeLine {
  double a = 0, b = 0, c = 0, cm = 0;
};

struct Offsetter {
  Program& p;
  PieceOutlineBuffer& o;
  bool plotUnits;
  float d;
  EdgeLine lc, lp, lpp;

  EdgeLine Edge(int32_t from, int32_t to) const {
    const double px = o.X[static_cast<size_t>(from)], py = o.Y[static_cast<size_t>(from)];
    const double qx = o.X[static_cast<size_t>(to)], qy = o.Y[static_cast<size_t>(to)];
    EdgeLine l;
    l.a = static_cast<float>(py - qy);
    l.b = static_cast<float>(qx - px);
    l.c = -(l.a * qx + l.b * qy);
    l.cm = l.c + d * std::sqrt(l.a * l.a + l.b * l.b);
    return l;
  }
  double Tolerance(double det, double scale) const {
    double t = det * scale;
    if (plotUnits) t = t / p.output.PlotStepX / p.output.PlotStepY;
    return t;
  }
  bool Parallel(const EdgeLine& l1, const EdgeLine& l2) const {
    return vb::Fix(static_cast<float>(Tolerance(l1.a * l2.b - l1.b * l2.a, 10000))) == 0;
  }
  static void Cross(const EdgeLine& l1, const EdgeLine& l2, float& x, float& y) {
    const double det = l1.a * l2.b - l1.b * l2.a;
    x = static_cast<float>((l1.b * l2.cm - l1.cm * l2.b) / det);
    y = static_cast<float>((l1.cm * l2.a - l1.a * l2.cm) / det);
  }
  void Put(float x, float y) {
    if (o.OffsetCount < kOffsetSlots) ++o.OffsetCount;
    o.OffsetX[static_cast<size_t>(o.OffsetCount)] = x;
    o.OffsetY[static_cast<size_t>(o.OffsetCount)] = y;
  }
  void ParallelRule() {
    if (lc.a == 0 && lc.b == 0) lc = lp;
    lp = lpp;
  }
  void Append(int32_t s) {
    float ix = 0, iy = 0;
    Cross(lp, lc, ix, iy);
    Put(ix, iy);
    if (o.OffsetCount == 1) return;
    const float vx = o.X[static_cast<size_t>(s)], vy = o.Y[static_cast<size_t>(s)];
    const float dx = ix - vx, dy = iy - vy;
    const float far = std::sqrt(dx * dx + dy * dy);
    if (far > 2 * std::fabs(d) &&
        vb::Fix(static_cast<float>(Tolerance(lp.a * lc.b - lp.b * lc.a, 1000))) == 0) {
      --o.OffsetCount;
      ParallelRule();
      return;
    }
    const double s1 = lpp.a * vx + lpp.b * vy + lpp.c;
    const double s2 = lpp.a * ix + lpp.b * iy + lpp.cm;
    if (s1 != 0 && s2 != 0 && (s1 < 0) != (s2 < 0)) {
      lp = lpp;
      --o.OffsetCount;
      if (!Parallel(lpp, lc) && o.OffsetCount >= 1) {
        Cross(lpp, lc, ix, iy);
        o.OffsetX[static_cast<size_t>(o.OffsetCount)] = ix;
        o.OffsetY[static_cast<size_t>(o.OffsetCount)] = iy;
      }
    }
  }
  // One pass of the loop removal; true when it cut a loop out.
  bool RemoveLoop() {
    const int32_t n = o.OffsetCount;
    auto X = [&](int32_t k) { return o.OffsetX[static_cast<size_t>(k)]; };
    auto Y = [&](int32_t k) { return o.OffsetY[static_cast<size_t>(k)]; };
    auto within = [](float v, float e1, float e2) {
      return e1 == e2 || (std::fmin(e1, e2) <= v && v <= std::fmax(e1, e2));
    };
    for (int32_t i = 2; i <= n - 3; ++i) {
      const float sx1 = X(i - 1), sy1 = Y(i - 1), sx2 = X(i), sy2 = Y(i);
      for (int32_t j = i + 2; j <= n - 1; ++j) {
        const float tx1 = X(j - 1), ty1 = Y(j - 1), tx2 = X(j), ty2 = Y(j);
        if (!(std::fmin(sx1, sx2) < std::fmax(tx1, tx2) && std::fmax(sx1, sx2) > std::fmin(tx1, tx2) &&
              std::fmin(sy1, sy2) < std::fmax(ty1, ty2) && std::fmax(sy1, sy2) > std::fmin(ty1, ty2)))
          continue;
        const double a1 = sy1 - sy2, b1 = sx2 - sx1, c1 = -(a1 * sx2 + b1 * sy2);
        const double a2 = ty1 - ty2, b2 = tx2 - tx1, c2 = -(a2 * tx2 + b2 * ty2);
        const double det = a1 * b2 - b1 * a2;
        float cx, cy;
        if (vb::Fix(static_cast<float>(det * 10000)) != 0) {
          cx = static_cast<float>((b1 * c2 - c1 * b2) / det);
          cy = static_cast<float>((c1 * a2 - a1 * c2) / det);
        } else {
          cx = (X(i) + X(j - 1)) / 2;
          cy = (Y(i) + Y(j - 1)) / 2;
        }
        if (!within(cx, sx1, sx2) || !within(cy, sy1, sy2) || !within(cx, tx1, tx2) || !within(cy, ty1, ty2))
          continue;
        o.OffsetX[static_cast<size_t>(i)] = cx;
        o.OffsetY[static_cast<size_t>(i)] = cy;
        const int32_t gone = j - i - 1;
        for (int32_t k = j; k <= n; ++k) {
          o.OffsetX[static_cast<size_t>(k - gone)] = X(k);
          o.OffsetY[static_cast<size_t>(k - gone)] = Y(k);
        }
        o.OffsetCount = static_cast<int16_t>(n - gone);
        return true;
      }
    }
    return false;
  }
};

}  // namespace

void OffsetPieceOutline(Program& p, int16_t& mode, int16_t& count) {
  PieceOutlineBuffer& o = p.outline;
  o.OffsetCount = 0;
  const command::PieceGapTable& g = p.gaps;
  const int16_t setting = g.PieceGapSetting < 0 ? 1 : g.PieceGapSetting;
  if (setting < 1 || setting > command::kMaxPieceGaps) return;  // no allowance applies
  if (count < 2 || count > kOffsetSlots) return;
  Offsetter w{p, o, mode == 0, g.Value[static_cast<size_t>(setting)], {}, {}, {}};
  int32_t end = count;
  w.lp = w.Edge(end - 1, end);
  while (w.lp.a == 0 && w.lp.b == 0) {
    if (--end < 2) return;  // every point coincides
    w.lp = w.Edge(end - 1, end);
  }
  count = static_cast<int16_t>(end - 1);
  w.lpp = w.lp;
  int32_t s = 1;
  w.lc = w.Edge(s, s + 1);
  while (w.Parallel(w.lc, w.lp)) {
    if (++s >= count) return;  // every edge parallel to the last: no corner
    w.lc = w.Edge(s, s + 1);
  }
  w.Append(s);
  while (s != count) {
    w.lpp = w.lp;
    w.lp = w.lc;
    ++s;
    w.lc = w.Edge(s, s + 1);
    if (!w.Parallel(w.lc, w.lp)) w.Append(s);
    else w.ParallelRule();
  }
  if (o.OffsetCount < kOffsetSlots && o.OffsetCount > 0) w.Put(o.OffsetX[1], o.OffsetY[1]);
  if (mode == 1)
    while (w.RemoveLoop()) {
    }
}

}  // namespace marker::placement
