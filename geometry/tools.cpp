// geometry: Vorlix's Tools. Everything is computed in single precision; a
// value that is stored (a difference, a slope, a centre) is rounded to float
// where it is stored, squares under a root are summed in double as the
// component always did, and "zero" means zero in truncated thousandths.
#include "geometry/tools_implementation.h"

#include <cmath>

#include "common/vb_error.h"
#include "common/vb_value.h"

namespace vorlix {

namespace {

// The thousandths key of a value: Fix(x * 1000), in single precision.
float Key(float x) { return vb::Fix(x * 1000.0f); }

// True when x is zero in thousandths, that is |x| < 0.001.
bool IsZeroK(float x) { return Key(x) == 0.0f; }

double Sq(float x) { return static_cast<double>(x) * x; }

// Length of (dx, dy), rounded to single.
float Length(float dx, float dy) { return static_cast<float>(std::sqrt(Sq(dx) + Sq(dy))); }

}  // namespace

// ---------------------------------------------------------------------------
// Properties and value helpers

int16_t ToolsImplementation::oHead() const { return head_; }
void ToolsImplementation::set_oHead(int16_t v) { head_ = v; }
int16_t ToolsImplementation::oTail() const { return tail_; }
void ToolsImplementation::set_oTail(int16_t v) { tail_ = v; }

LinkArray ToolsImplementation::oBw() const { return bw_; }
LinkArray ToolsImplementation::oFw() const { return fw_; }

// A link array always spans the whole 16-bit range; anything else would let a
// later read run past its end, so it is refused and the field kept.
void ToolsImplementation::set_oBw(const LinkArray& a) {
  if (a.v.size() != 65536) vb::Raise(vb::kErrTypeMismatch);
  bw_ = a;
}

void ToolsImplementation::set_oFw(const LinkArray& a) {
  if (a.v.size() != 65536) vb::Raise(vb::kErrTypeMismatch);
  fw_ = a;
}

namespace {

// The ring of a fresh store, built once for the process: every New and
// every emptied store copies it whole instead of linking 131,000 entries.
struct FreshRing {
  LinkArray bw, fw;
  FreshRing() {
    for (int i = -32767; i <= 32766; ++i) {
      bw[i] = static_cast<int16_t>(i + 1);
      fw[i] = static_cast<int16_t>(i - 1);
    }
    // The ring steps over 0, which links to nothing, and wraps at the ends.
    bw[-1] = 1;
    fw[1] = -1;
    bw[0] = 0;
    fw[0] = 0;
    bw[32767] = -32768;
    fw[32767] = 32766;
    bw[-32768] = -32767;
    fw[-32768] = 32767;
  }
};

}  // namespace

void ToolsImplementation::InitTamsu(int16_t& /*F*/) {
  static const FreshRing ring;
  bw_.v = ring.bw.v;  // both of the whole range: copied in place
  fw_.v = ring.fw.v;
  head_ = 1;
  tail_ = -1;
}

void ToolsImplementation::Swap(float& A, float& B) { std::swap(A, B); }

void ToolsImplementation::SwapI(int16_t& A, int16_t& B) { std::swap(A, B); }

void ToolsImplementation::SwapPt(int16_t Add, int16_t& Pt1, int16_t& Pt2) {
  if (Pt1 > Pt2) SwapI(Pt1, Pt2);
  // The half is a real number: for Add = 9 the test is Pt2 > 4.5.
  if (Pt1 == 1 && Pt2 > Add / 2.0) {
    Pt1 = Pt2;
    Pt2 = Add;
  }
}

int32_t ToolsImplementation::Cuint(int16_t v) { return v > 0 ? int32_t{v} : int32_t{v} + 65536; }

int16_t ToolsImplementation::Reint(int32_t v) {
  const int32_t r = v > 32767 ? v - 65536 : v;
  if (r < -32768 || r > 32767) vb::Raise(vb::kErrOverflow);
  return static_cast<int16_t>(r);
}

// ---------------------------------------------------------------------------
// Angles and intersections

void ToolsImplementation::Angles(float X1, float Y1, float X2, float Y2, float& Q) {
  const float dx = std::fabs(X2 - X1);
  const float dy = std::fabs(Y2 - Y1);
  if (dx == 0.0f && dy == 0.0f) {
    Q = 0;
    return;
  }
  // Only dx decides "vertical": under a thousandth it is, whatever dy is.
  if (IsZeroK(dx)) {
    Q = Y2 >= Y1 ? 90.0f : 270.0f;
    return;
  }
  const double q = std::atan(static_cast<double>(dy / dx)) / DegreeFactor;
  if (X2 < X1)
    Q = static_cast<float>(Y2 >= Y1 ? 180 - q : 180 + q);
  else
    Q = static_cast<float>(Y2 < Y1 ? 360 - q : q);
}

void ToolsImplementation::AngleC(int16_t& Clock, float& X1, float& Y1, float& X2, float& Y2, float& Q) {
  // A zero vector is 0 in either sense.
  if (std::fabs(X2 - X1) == 0.0f && std::fabs(Y2 - Y1) == 0.0f) {
    Q = 0;
    return;
  }
  Angles(X1, Y1, X2, Y2, Q);
  if (Clock != 0) {
    Q = 180.0f - Q;
    if (Q < 0) Q = Q + 360.0f;
  }
}

void ToolsImplementation::CosSin(float X1, float Y1, float X2, float Y2, float& Cs0, float& Sn0) {
  const float dx = X2 - X1;
  const float dy = Y2 - Y1;
  const float L = Length(dx, dy);
  if (L == 0.0f) {
    Cs0 = 1;
    Sn0 = 0;
    return;
  }
  Cs0 = dx / L;
  Sn0 = dy / L;
}

void ToolsImplementation::LnLn(float C11, float C12, float C13, float C21, float C22, float C23, int16_t& Ch,
                               float& Ix1, float& Iy1) {
  Ch = 0;
  Ix1 = 0;
  Iy1 = 0;
  const float det = C11 * C22 - C12 * C21;
  if (IsZeroK(det)) return;  // parallel or nearly so
  Ix1 = (C22 * C13 - C12 * C23) / det;
  Iy1 = (C11 * C23 - C21 * C13) / det;
  Ch = 1;
}

// A request other than 1 (foot only) is taken as 0 (intersect): a line that
// misses the circle then gives no point rather than the root of a negative.
void ToolsImplementation::LnCir(float C11, float C12, float C13, float C21, float C22, float C23, int16_t& Ch,
                                float& Ix1, float& Iy1, float& Ix2, float& Iy2) {
  const bool footOnly = Ch == 1;
  const float a = C11, b = C12, c = C13, x0 = C21, y0 = C22, r = C23;
  Ch = 0;
  Ix1 = Iy1 = Ix2 = Iy2 = 0;
  if (r <= 0) return;
  const float n = static_cast<float>(Sq(a) + Sq(b));
  const float offset = std::fabs(a * x0 + b * y0 - c);
  // A line with a = b = 0 is a caller error; it fails as the division would.
  if (n == 0.0f) vb::Raise(offset == 0.0f ? vb::kErrOverflow : vb::kErrDivisionByZero);
  const float d = static_cast<float>(offset / std::sqrt(static_cast<double>(n)));
  if (Key(r) < Key(d) && !footOnly) return;  // the line misses the circle
  Ch = 1;
  const float m = b * x0 - a * y0;
  const float fx = (m * b + a * c) / n;
  const float fy = (b * c - a * m) / n;
  Ix1 = fx;
  Iy1 = fy;
  if (Key(r) == Key(d) || footOnly) return;  // tangent within a thousandth
  Ch = 2;
  const float s = static_cast<float>(std::sqrt((Sq(r) - Sq(d)) / n));
  Ix1 = fx + s * b;
  Iy1 = fy - s * a;
  Ix2 = fx - s * b;
  Iy2 = fy + s * a;
}

void ToolsImplementation::CirCir(float C11, float C12, float C13, float C21, float C22, float C23,
                                 int16_t& Ch, float& Ix1, float& Iy1, float& Ix2, float& Iy2) {
  if (C11 == C21 && C12 == C22) return;  // concentric: everything stays as it was
  // The radical line, judged against circle 2.
  const float a = 2 * (C11 - C21);
  const float b = 2 * (C12 - C22);
  const float c = static_cast<float>(Sq(C11) - Sq(C21) + Sq(C12) - Sq(C22) + Sq(C23) - Sq(C13));
  LnCir(a, b, c, C21, C22, C23, Ch, Ix1, Iy1, Ix2, Iy2);
}

// ---------------------------------------------------------------------------
// Arcs through points

void ToolsImplementation::Arc3(float X1, float Y1, float X2, float Y2, float X3, float Y3, float& E1,
                               float& E2, float& R, float& Q1, float& Q2) {
  const auto fail = [&] {
    E1 = X1;
    E2 = Y1;
    R = 0;
    Q1 = X3;
    Q2 = Y3;
  };
  const float m1x = (X1 + X2) / 2, m1y = (Y1 + Y2) / 2;
  const float m2x = (X2 + X3) / 2, m2y = (Y2 + Y3) / 2;
  // Each slope is formed only once its denominator is known to be non-zero.
  float e1, e2;
  if (IsZeroK(Y1 - Y2)) {
    if (IsZeroK(X1 - X2) || IsZeroK(Y2 - Y3)) return fail();
    const float k2 = (X2 - X3) / (Y3 - Y2);
    e1 = (X1 + X2) / 2;
    e2 = (e1 - m2x) * k2 + m2y;
  } else if (IsZeroK(Y2 - Y3)) {
    if (IsZeroK(X2 - X3)) return fail();
    const float k1 = (X1 - X2) / (Y2 - Y1);
    e1 = (X2 + X3) / 2;
    e2 = (e1 - m1x) * k1 + m1y;
  } else {
    const float k1 = (X1 - X2) / (Y2 - Y1);
    const float k2 = (X2 - X3) / (Y3 - Y2);
    if (IsZeroK(k1 - k2)) return fail();  // collinear, or P1 = P3
    e1 = (m2x * k2 - m1x * k1 + m1y - m2y) / (k2 - k1);
    e2 = e1 * k2 - m2x * k2 + m2y;
  }
  E1 = e1;
  E2 = e2;
  R = Length(X1 - e1, Y1 - e2);
  float q1, a, b;
  Angles(e1, e2, X1, Y1, q1);
  Angles(e1, e2, X2, Y2, a);
  Angles(e1, e2, X3, Y3, b);
  if (q1 > b) b = b + 360;
  if (q1 > a) a = a + 360;
  if (a > b) b = b - 360;  // P2 is not met counter-clockwise: run clockwise
  Q1 = q1;
  Q2 = b;
}

void ToolsImplementation::Arc1(float X3, float Y3, float& Ex, float& Ey, float& R, float& Q1, float& Q2) {
  const bool wasCcw = Q2 > Q1;
  const float r0 = R;
  // A and B: start and end of the previous element; N: a point on the normal at B.
  float ax, ay, bx, by, nx, ny;
  if (r0 != 0) {
    const double s = Q1 * DegreeFactor, e = Q2 * DegreeFactor;
    ax = static_cast<float>(Ex + r0 * std::cos(s));
    ay = static_cast<float>(Ey + r0 * std::sin(s));
    bx = static_cast<float>(Ex + r0 * std::cos(e));
    by = static_cast<float>(Ey + r0 * std::sin(e));
    nx = Ex;
    ny = Ey;
  } else {
    ax = Ex;
    ay = Ey;
    bx = Q1;
    by = Q2;
    nx = bx + (ay - by);
    ny = by + (bx - ax);
    Ex = nx;
    Ey = ny;
  }
  const auto fail = [&] {
    Ex = bx;
    Ey = by;
    R = 0;
    Q1 = X3;
    Q2 = Y3;
  };
  const float L = (nx - bx) * (X3 - bx) + (ny - by) * (Y3 - by);
  const float T = (nx - bx) * (ax - bx) + (ny - by) * (ay - by);
  if (IsZeroK(L)) return fail();  // P3 on the tangent at B
  int d;                           // 0 counter-clockwise, 1 clockwise
  // The entry R tells the previous element's kind. T is zero for a segment
  // only in exact arithmetic: at pattern coordinates its rounding passes the
  // thousandths test and would take the arc's rule.
  if (r0 != 0) {
    if (IsZeroK(T)) return fail();  // a previous arc of no length
    d = wasCcw != (T * L > 0) ? 1 : 0;
  } else {
    const float l2 = (X3 - bx) * (ay - by) - (ax - bx) * (Y3 - by);
    const float t2 = (nx - bx) * (ay - by) - (ny - by) * (ax - bx);
    if (IsZeroK(l2) || IsZeroK(t2)) return fail();
    d = t2 * l2 > 0 ? 0 : 1;
  }
  // The centre: on the line B-N and on the perpendicular bisector of B-P3.
  const float mx = (bx + X3) / 2, my = (by + Y3) / 2;
  float ex, ey;
  if (IsZeroK(nx - bx)) {
    ex = bx;
    if (IsZeroK(by - Y3)) return fail();
    const float kb = (bx - X3) / (Y3 - by);
    ey = (ex - mx) * kb + my;
  } else if (IsZeroK(by - Y3)) {
    const float kn = (by - ny) / (bx - nx);
    ex = mx;
    ey = (mx - bx) * kn + by;
  } else {
    const float kn = (ny - by) / (nx - bx);
    const float kb = (bx - X3) / (Y3 - by);
    if (IsZeroK(kn - kb)) return fail();
    ex = (mx * kb - bx * kn + by - my) / (kb - kn);
    ey = ex * kn - bx * kn + by;
  }
  const float r = Length(bx - ex, by - ey);
  if (IsZeroK(r)) return fail();
  float q1, q2;
  Angles(ex, ey, bx, by, q1);
  Angles(ex, ey, X3, Y3, q2);
  if (d == 0 && q1 > q2) q2 = q2 + 360;
  if (d == 1 && q1 < q2) q1 = q1 + 360;
  Ex = ex;
  Ey = ey;
  R = r;
  Q1 = q1;
  Q2 = q2;
}

// ---------------------------------------------------------------------------
// Point transforms. T_[1..20] is the TransformRecord; each operation owns its
// own group of it, so setting one up leaves the others alone.

void ToolsImplementation::Rotate(int16_t F, float& X1, float& Y1) {
  if (F == 0) {
    T_[1] = X1;
    T_[2] = Y1;
  } else if (F == 1) {
    T_[3] = X1;
    T_[4] = Y1;
  } else {
    // The cosine and sine are the caller's, used as given.
    const float dx = X1 - T_[1], dy = Y1 - T_[2];
    X1 = T_[1] + (dx * T_[3] - dy * T_[4]);
    Y1 = dx * T_[4] + dy * T_[3] + T_[2];
  }
}

void ToolsImplementation::Mirror(int16_t F, float& X1, float& Y1, float& X2, float& Y2) {
  if (F == 1) {
    T_[5] = Y1 - Y2;
    T_[6] = X2 - X1;
    T_[7] = T_[6] * Y2 + T_[5] * X2;
    T_[8] = static_cast<float>(Sq(T_[5]) + Sq(T_[6]));
  } else if (F == 2) {
    T_[5] = X1;
    T_[6] = Y1;
    T_[7] = X2;
    T_[8] = static_cast<float>(Sq(T_[5]) + Sq(T_[6]));
  } else {
    if (T_[8] == 0.0f) return;  // no line: nothing is mapped
    const float h = T_[5] * X1 + T_[6] * Y1 - T_[7];
    X2 = X1 - 2 * h * T_[5] / T_[8];
    Y2 = Y1 - 2 * h * T_[6] / T_[8];
  }
}

void ToolsImplementation::Depend(int16_t F, float& X1, float& Y1, float& X2, float& Y2) {
  // No rotation set yet: map by the identity.
  if (T_[19] == 0.0f && T_[20] == 0.0f) {
    T_[17] = 1;
    T_[19] = 1;
  }
  switch (F) {
    case 0:
      T_[13] = T_[15] = X1;
      T_[14] = T_[16] = Y1;
      T_[10] = Length(X1 - X2, Y1 - Y2);
      Angles(X1, Y1, X2, Y2, T_[9]);
      break;
    case 1: {
      T_[15] = X1;
      T_[16] = Y1;
      T_[12] = Length(X1 - X2, Y1 - Y2);
      if (!IsZeroK(T_[10])) {
        T_[17] = T_[12] / T_[10];
        Angles(X1, Y1, X2, Y2, T_[11]);
        T_[18] = T_[11] - T_[9];
      } else {  // a base of no length: move only
        T_[17] = 1;
        T_[18] = 0;
      }
      const float t = static_cast<float>(T_[18] * DegreeFactor);
      T_[19] = static_cast<float>(std::cos(static_cast<double>(t)));
      T_[20] = static_cast<float>(std::sin(static_cast<double>(t)));
      break;
    }
    case 2: {
      const float u = (X1 - T_[13]) * T_[17], v = (Y1 - T_[14]) * T_[17];
      X2 = u * T_[19] - v * T_[20] + T_[15];
      Y2 = u * T_[20] + v * T_[19] + T_[16];
      break;
    }
    case 3: {  // the inverse of mode 4
      const float u = X1 - T_[15], v = Y1 - T_[16];
      X2 = u * T_[19] + v * T_[20] + T_[13];
      Y2 = v * T_[19] - u * T_[20] + T_[14];
      break;
    }
    case 4: {
      const float u = X1 - T_[13], v = Y1 - T_[14];
      X2 = u * T_[19] - v * T_[20] + T_[15];
      Y2 = u * T_[20] + v * T_[19] + T_[16];
      break;
    }
    default:
      X1 = T_[18];
      break;
  }
}

}  // namespace vorlix

// ---------------------------------------------------------------------------
// Activation entry points: the object is made and freed inside the library.

extern "C" vorlix::Tools* VorlixCreateTools() { return new vorlix::ToolsImplementation(); }

extern "C" void VorlixDestroyTools(vorlix::Tools* p) { delete p; }
