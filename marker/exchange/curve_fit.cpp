// marker/exchange: the refit of imported curves (curve_fit.h).
#include "marker/exchange/curve_fit.h"

#include <cmath>

namespace marker::exchange {

int16_t CurveSectionCount(int16_t setting) { return setting < 1 ? int16_t{3} : setting; }

std::vector<CurvePoint> MkSmoothCurvePoints(const std::vector<CurvePoint>& run, int16_t sections) {
  std::vector<CurvePoint> out;
  const size_t n = run.size();
  if (n < 3 || n > size_t{kCurveRunLimit}) return out;
  sections = CurveSectionCount(sections);
  for (size_t i = 1; i < n; ++i)
    if (run[i].X == run[i - 1].X && run[i].Y == run[i - 1].Y) return out;
  // Chord lengths h[i] between points i-1 and i (index 0 unused).
  std::vector<double> h(n, 0);
  for (size_t i = 1; i < n; ++i) h[i] = std::hypot(double{run[i].X} - run[i - 1].X, double{run[i].Y} - run[i - 1].Y);
  // The tangent system: sub-diagonal a, diagonal b, super-diagonal c, right sides rx, ry.
  std::vector<double> a(n, 0), b(n, 0), c(n, 0), rx(n, 0), ry(n, 0);
  b[0] = 1, c[0] = 0.5;
  rx[0] = 1.5 * (double{run[1].X} - run[0].X) / h[1];
  ry[0] = 1.5 * (double{run[1].Y} - run[0].Y) / h[1];
  for (size_t i = 1; i + 1 < n; ++i) {
    const double hi = h[i], hn = h[i + 1];
    a[i] = hn, b[i] = 2 * (hi + hn), c[i] = hi;
    rx[i] = 3 * (hi * hi * (double{run[i + 1].X} - run[i].X) + hn * hn * (double{run[i].X} - run[i - 1].X)) / (hi * hn);
    ry[i] = 3 * (hi * hi * (double{run[i + 1].Y} - run[i].Y) + hn * hn * (double{run[i].Y} - run[i - 1].Y)) / (hi * hn);
  }
  a[n - 1] = 2, b[n - 1] = 4;
  rx[n - 1] = 6 * (double{run[n - 1].X} - run[n - 2].X) / h[n - 1];
  ry[n - 1] = 6 * (double{run[n - 1].Y} - run[n - 2].Y) / h[n - 1];
  // Forward elimination, back substitution.
  for (size_t i = 1; i < n; ++i) {
    b[i] -= a[i] * c[i - 1];
    if (b[i] == 0 || !std::isfinite(b[i])) return out;
    c[i] /= b[i];
    rx[i] = (rx[i] - a[i] * rx[i - 1]) / b[i];
    ry[i] = (ry[i] - a[i] * ry[i - 1]) / b[i];
  }
  std::vector<double> tx(n), ty(n);
  tx[n - 1] = rx[n - 1], ty[n - 1] = ry[n - 1];
  for (size_t i = n - 1; i-- > 0;) tx[i] = rx[i] - c[i] * tx[i + 1], ty[i] = ry[i] - c[i] * ty[i + 1];

  auto put = [&](double x, double y, int16_t flag) {
    if (out.size() < size_t{kCurveOutputLimit}) out.push_back({static_cast<float>(x), static_cast<float>(y), flag});
  };
  put(run[0].X, run[0].Y, 1);
  for (size_t v = 0; v + 1 < n; ++v) {
    const double hv = h[v + 1];
    const double px = run[v].X, py = run[v].Y, qx = run[v + 1].X, qy = run[v + 1].Y;
    const double b2x = (3 * (qx - px) / hv - 2 * tx[v] - tx[v + 1]) / hv;
    const double b2y = (3 * (qy - py) / hv - 2 * ty[v] - ty[v + 1]) / hv;
    const double b3x = (2 * (px - qx) / hv + tx[v] + tx[v + 1]) / (hv * hv);
    const double b3y = (2 * (py - qy) / hv + ty[v] + ty[v + 1]) / (hv * hv);
    for (int j = 1; j < sections; ++j) {
      const double t = hv * j / sections;
      put(px + tx[v] * t + b2x * t * t + b3x * t * t * t, py + ty[v] * t + b2y * t * t + b3y * t * t * t, 0);
    }
    put(qx, qy, static_cast<int16_t>(v + 2));
  }
  for (const CurvePoint& pt : out)
    if (!std::isfinite(pt.X) || !std::isfinite(pt.Y)) return {};
  return out;
}

void MkFitImportedCurve(ImportBuffer& buffer, int16_t mode, int16_t sections) {
  constexpr int16_t kCorner = 0, kCurve = 1, kEnd = 2, kText = 50;
  const int16_t base = mode == 2 ? 10 : mode == 3 ? 40 : 0;
  struct Entry {
    float X, Y;
    int16_t role;
  };
  std::vector<Entry> list;
  std::vector<ImportPoint> texts;
  for (const ImportPoint& pt : buffer.Points) {
    int16_t role = kCorner;
    if (mode == 3) {
      if (pt.Mark == kText) {
        texts.push_back(pt);
        continue;
      }
      role = pt.Mark == 45 ? kCurve : pt.Mark == 46 ? kEnd : kCorner;
    } else {
      const int16_t m = mode == 2 ? static_cast<int16_t>(pt.Mark % 10) : pt.Mark;
      role = m == 0 ? kCorner : m == 2 ? kEnd : kCurve;
    }
    list.push_back({pt.X, pt.Y, role});
  }
  buffer.Points = std::move(texts);
  if (list.size() < 2) return;
  auto append = [&](float x, float y, int16_t mark) {
    if (buffer.Count() < kRefitBufferLimit) buffer.Points.push_back({x, y, mark});
  };
  std::vector<CurvePoint> run;
  for (size_t i = 0; i < list.size(); ++i) {
    const Entry& e = list[i];
    if (e.role == kCorner) {
      run.assign(1, CurvePoint{e.X, e.Y, 0});
      append(e.X, e.Y, base);
      continue;
    }
    if (run.size() >= size_t{kCurveRunLimit}) run.back() = {e.X, e.Y, 0};
    else run.push_back({e.X, e.Y, 0});
    if (e.role != kEnd && i + 1 < list.size()) continue;
    if (run.size() == 2) {
      append(run[1].X, run[1].Y, static_cast<int16_t>(base + 6));
    } else {
      const std::vector<CurvePoint> curve = MkSmoothCurvePoints(run, sections);
      for (size_t k = 1; k < curve.size(); ++k) {
        const int16_t mark = k + 1 == curve.size() ? 6 : curve[k].Flag != 0 ? 5 : 1;
        append(curve[k].X, curve[k].Y, static_cast<int16_t>(base + mark));
      }
    }
    const CurvePoint last = run.back();
    run.assign(1, last);
  }
}

}  // namespace marker::exchange
