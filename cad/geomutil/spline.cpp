// cad/geomutil: the chord-length natural cubic spline (see spline.h).
#include "cad/geomutil/spline.h"

#include "cad/drafting/drafting_state.h"
#include "cad/geomutil/numeric.h"
#include "cad/program.h"

namespace tamsu::geomutil {

namespace {

using Column = vb::VbArray<float, 1, kMaxCurveControlPoints>;

// The working arrays of one solve, kept together so that the generator does
// not allocate.
struct SplineWork {
  Column h;        // chord length of the span that ends at point i (i >= 2)
  Column a, b, c;  // the three diagonals
  Column r;        // right-hand side
  Column beta, gamma, y;  // elimination
  Column mx, my;   // slopes in x and in y
};

// Solves for the slopes of one coordinate. False on a zero pivot.
bool SolveSlopes(SplineWork& w, const Column& v, int n, Column& m) {
  const Column& h = w.h;
  w.a[1] = 0;
  w.b[1] = 1;
  w.c[1] = 0.5f;
  w.r[1] = 1.5f * (v[2] - v[1]) / h[2];
  for (int i = 2; i <= n - 1; ++i) {
    const float di = v[i] - v[i - 1];
    const float dn = v[i + 1] - v[i];
    w.a[i] = h[i + 1];
    w.b[i] = 2.0f * (h[i] + h[i + 1]);
    w.c[i] = h[i];
    w.r[i] = 3.0f * (h[i] * h[i] * dn + h[i + 1] * h[i + 1] * di) / (h[i] * h[i + 1]);
  }
  w.a[n] = 2;
  w.b[n] = 4;
  w.c[n] = 0;
  w.r[n] = 6.0f * (v[n] - v[n - 1]) / h[n];

  w.beta[1] = w.b[1];
  w.gamma[1] = w.c[1];
  w.y[1] = w.r[1];
  for (int i = 2; i <= n; ++i) {
    w.beta[i] = w.b[i] - w.a[i] * w.gamma[i - 1];
    if (w.beta[i] == 0.0f) return false;
    w.gamma[i] = w.c[i] / w.beta[i];
    w.y[i] = (w.r[i] - w.a[i] * w.y[i - 1]) / w.beta[i];
  }
  m[n] = w.y[n];
  for (int i = n - 1; i >= 1; --i) m[i] = w.y[i] - w.gamma[i] * m[i + 1];
  return true;
}

void Put(drafting::OutlineBuffer& out, float x, float y, int16_t pen) {
  ++out.Count;
  out.X[out.Count] = x;
  out.Y[out.Count] = y;
  out.Pen[out.Count] = pen;
}

}  // namespace

bool AppendControlPoint(ControlPointList& list, float x, float y) {
  if (list.Count >= kMaxCurveControlPoints) return false;
  ++list.Count;
  list.X[list.Count] = x;
  list.Y[list.Count] = y;
  return true;
}

int16_t GenerateCurvePoints(const ControlPointList& in, int16_t& sections, int16_t defaultSections,
                            drafting::OutlineBuffer& out) {
  out.Count = 0;
  const int n = in.Count;
  if (n < 3 || n > kMaxCurveControlPoints) return 0;
  if (sections < 1) sections = defaultSections;
  const int s = sections;
  // The whole curve or none: a curve cut short would be stored as if complete.
  if (1 + static_cast<int32_t>(n - 1) * s > drafting::kOutlineBufferSize) return 0;

  if (s == 1) {
    for (int i = 1; i <= n; ++i) Put(out, in.X[i], in.Y[i], static_cast<int16_t>(i));
    return out.Count;
  }
  for (int i = 2; i <= n; ++i)
    if (in.X[i] == in.X[i - 1] && in.Y[i] == in.Y[i - 1]) return 0;

  SplineWork w;  // 22 KB on the stack: no allocation per call
  for (int i = 2; i <= n; ++i) w.h[i] = VectorLength(in.X[i] - in.X[i - 1], in.Y[i] - in.Y[i - 1]);
  if (!SolveSlopes(w, in.X, n, w.mx)) return 0;
  if (!SolveSlopes(w, in.Y, n, w.my)) return 0;

  Put(out, in.X[1], in.Y[1], 1);
  for (int k = 1; k <= n - 1; ++k) {
    const float h = w.h[k + 1];
    const float dx = (in.X[k] - in.X[k + 1]) / h;
    const float dy = (in.Y[k] - in.Y[k + 1]) / h;
    const float c2x = -(3.0f * dx + 2.0f * w.mx[k] + w.mx[k + 1]) / h;
    const float c2y = -(3.0f * dy + 2.0f * w.my[k] + w.my[k + 1]) / h;
    const float c3x = (2.0f * dx + w.mx[k] + w.mx[k + 1]) / (h * h);
    const float c3y = (2.0f * dy + w.my[k] + w.my[k + 1]) / (h * h);
    for (int j = 1; j <= s - 1; ++j) {
      const float t = h * static_cast<float>(j) / static_cast<float>(s);
      const float t2 = t * t;
      const float t3 = t2 * t;
      Put(out, in.X[k] + w.mx[k] * t + c2x * t2 + c3x * t3, in.Y[k] + w.my[k] * t + c2y * t2 + c3y * t3, 0);
    }
    Put(out, in.X[k + 1], in.Y[k + 1], static_cast<int16_t>(k + 1));
  }
  return out.Count;
}

int16_t GenerateCurvePoints(Program& p) {
  return GenerateCurvePoints(p.curve.CurveControlPoints, p.settings.CurveSectionCount, p.settings.DefaultSectionCount,
                             p.outline);
}

}  // namespace tamsu::geomutil
