// marker/output: the NC cut path builder (nc_cut.h). Each laid piece, in
// the order of its box's left edge, becomes its notch marks and the path of
// the knife: the closed outline from its chosen start, the notch lines cut
// into it or as slits, the symbol points, the two halves of a symmetric
// piece, thinned and split, in whole file units. The file is made in memory
// and put in place whole.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "common/vb_error.h"
#include "common/vb_text_file.h"
#include "geometry/tools.h"
#include "marker/output/nc_cut.h"
#include "marker/output/nc_words.h"
#include "marker/placement/placement.h"
#include "marker/program.h"
#include "marker/view/draw.h"
#include "marker/view/numeric.h"
#include "marker/words/messages.h"

namespace marker::output {

namespace {

size_t U(int32_t k) { return static_cast<size_t>(k); }

constexpr float kInch = 25.4f;
constexpr int16_t kRemove = -1000;

struct BuildFault {
  int16_t record;
};

// A piece path: points 1..n (index 0 unused), file units.
struct Path {
  std::vector<NcPoint> v = std::vector<NcPoint>(1);
  int32_t n() const { return static_cast<int32_t>(v.size()) - 1; }
  NcPoint& operator[](int32_t k) { return v[U(k)]; }
  void Insert(int32_t at, const NcPoint& q) {  // q becomes point `at`
    if (n() >= kMaxNcPiecePoints) throw BuildFault{kNcWordBuildTooLong};
    v.insert(v.begin() + at, q);
  }
  void Remove(int32_t k) { v.erase(v.begin() + k); }
};

struct Xy {
  float x = 0, y = 0;
};

float Dist(float ax, float ay, float bx, float by) { return std::hypot(ax - bx, ay - by); }

// The normalised line a x + b y = c through two points; false when they
// coincide.
bool Line(float x1, float y1, float x2, float y2, float& a, float& b, float& c) {
  const float len = std::hypot(y2 - y1, x1 - x2);
  if (len == 0) return false;
  a = (y2 - y1) / len, b = (x1 - x2) / len, c = a * x2 + b * y2;
  return true;
}

// Round half to even, as a whole number.
double Round(double v) { return std::nearbyint(v); }

std::string Whole(double v) {
  char b[64];
  std::snprintf(b, sizeof b, "%.0f", v);
  std::string s = b;
  return s == "-0" ? "0" : s;
}

struct Builder {
  Program& p;
  vorlix::Tools& tools;
  float scale, unit;
  Path path;

  float Mm(float mm) const { return mm / unit * scale; }
  float Angle(float x1, float y1, float x2, float y2) const {
    float q = 0;
    tools.Angles(x1, y1, x2, y2, q);
    return q;
  }

  /* H. The side of the path nearest to S along a line. */
  struct Found {
    int32_t j = 0;
    Xy c;
    float best = 0;
  };
  Found Search(float a, float b, float c, Xy s) {
    Found f;
    f.best = Mm(100);
    const float near = 0.0001f * scale;
    const auto outside = [](float p0, float p1, float q) { return std::fabs(p0 - q) + std::fabs(p1 - q) - std::fabs(p0 - p1); };
    for (int32_t k = 1; k < path.n(); ++k) {
      const NcPoint& p0 = path[k];
      const NcPoint& p1 = path[k + 1];
      if (outside(p0.X, p1.X, s.x) > 2 * f.best || outside(p0.Y, p1.Y, s.y) > 2 * f.best) continue;
      float sa = 0, sb = 0, sc = 0;
      if (!Line(p0.X, p0.Y, p1.X, p1.Y, sa, sb, sc)) continue;  // a side of no length meets nothing
      int16_t ch = 0;
      float ix = 0, iy = 0;
      tools.LnLn(a, b, c, sa, sb, sc, ch, ix, iy);
      if (ch == 0) continue;
      const float ox = outside(p0.X, p1.X, ix), oy = outside(p0.Y, p1.Y, iy);
      if (ox > 2 * f.best || oy > 2 * f.best) continue;
      Xy cand{ix, iy};
      if (ox > near || oy > near || (std::fabs(ix - p0.X) < near && std::fabs(iy - p0.Y) < near)) cand = {p0.X, p0.Y};
      const float d = Dist(s.x, s.y, cand.x, cand.y);
      if (d < f.best) f.best = d, f.j = k, f.c = cand;
    }
    return f;
  }
  Found SearchAlong(Xy from, Xy to) {
    float a = 0, b = 0, c = 0;
    if (!Line(from.x, from.y, to.x, to.y, a, b, c)) return {};
    return Search(a, b, c, from);
  }

  /* I. A V or U notch between two crossings. */
  void InsertNotch(Found f1, Found f2, std::vector<Xy> bottom) {
    if (f2.j < f1.j) std::swap(f1, f2);
    if (f1.j == f2.j && Dist(f2.c.x, f2.c.y, path[f1.j].X, path[f1.j].Y) < Dist(f1.c.x, f1.c.y, path[f1.j].X, path[f1.j].Y))
      std::swap(f1.c, f2.c);
    // A U's bottom runs from the point beside c1, whichever way the
    // crossings were exchanged, so that its sides do not cross.
    if (bottom.size() == 2 && Dist(f1.c.x, f1.c.y, bottom[0].x, bottom[0].y) > Dist(f1.c.x, f1.c.y, bottom[1].x, bottom[1].y))
      std::swap(bottom[0], bottom[1]);
    const int32_t n = path.n(), j1 = f1.j, j2 = f2.j;
    std::vector<NcPoint> mid;
    mid.push_back({f1.c.x, f1.c.y, kNcCut});
    for (const Xy& q : bottom) mid.push_back({q.x, q.y, kNcCut});
    mid.push_back({f2.c.x, f2.c.y, kNcCut});
    Path out;
    if (j2 - j1 <= n / 2) {
      out.v.insert(out.v.end(), path.v.begin() + 1, path.v.begin() + j1 + 1);
      out.v.insert(out.v.end(), mid.begin(), mid.end());
      out.v.insert(out.v.end(), path.v.begin() + j2 + 1, path.v.end());
    } else {
      // Across the start of the path: the path runs between the crossings.
      out.v.push_back(mid.front());
      out.v.insert(out.v.end(), path.v.begin() + j1 + 1, path.v.begin() + j2 + 1);
      out.v.insert(out.v.end(), mid.rbegin(), mid.rend() - 1);
      out.v.push_back(mid.front());
    }
    if (out.n() > kMaxNcPiecePoints) throw BuildFault{kNcWordBuildTooLong};
    path = std::move(out);
  }

  /* J. Two-point lines. */
  void TwoPointLine(Xy A, Xy B) {
    const NcSettings& s = p.output.Nc;
    const Found fa = SearchAlong(A, B), fb = SearchAlong(B, A);
    const bool aOuter = fa.best < fb.best;
    const Xy O = aOuter ? A : B, E = aOuter ? B : A;
    Found f = aOuter ? fa : fb;
    if (f.j != 0 && Dist(O.x, O.y, f.c.x, f.c.y) <= Mm(0.1f)) {
      const float len = Dist(O.x, O.y, E.x, E.y);
      const float d = s.NcNotchDepth != 0 && len <= Mm(10) ? s.NcNotchDepth * scale : len;
      const float th = std::atan2(E.y - O.y, E.x - O.x);
      const Xy T{f.c.x + d * std::cos(th), f.c.y + d * std::sin(th)};
      if (len <= Mm(10) && s.NcKeepNotchI == 0) {
        const float depth = Dist(T.x, T.y, f.c.x, f.c.y);
        if (depth == 0) return;
        const float k = s.NcNotchWidth != 0 ? s.NcNotchWidth * scale / depth * 0.5f : 1.0f;
        const Xy h{(T.x - f.c.x) * k, (T.y - f.c.y) * k};
        const Xy m1{f.c.x + h.y, f.c.y - h.x}, m2{f.c.x - h.y, f.c.y + h.x};
        const Found f1 = SearchAlong(m1, T), f2 = SearchAlong(m2, T);
        if (f1.j != 0 && f2.j != 0) InsertNotch(f1, f2, {T});
        return;
      }
      int16_t code = kNcCut;
      Xy c = f.c;
      int32_t j = f.j;
      const float near = 0.01f * scale;
      const auto close = [&](int32_t k) { return std::fabs(c.x - path[k].X) < near && std::fabs(c.y - path[k].Y) < near; };
      if ((j == 1 || j == path.n() - 1) && close(1)) c = {path[1].X, path[1].Y}, code = kNcMove;
      if ((j + 1 == path.n() || path[j + 2].Code == kNcMove) && close(j + 1)) {
        c = {path[j + 1].X, path[j + 1].Y}, code = kNcMove;
        ++j;
      }
      path.Insert(j + 1, {c.x, c.y, code});
      path.Insert(j + 2, {T.x, T.y, kNcSharpCut});
      path.Insert(j + 3, {c.x, c.y, kNcMove});
      return;
    }
    path.Insert(path.n() + 1, {O.x, O.y, kNcMove});
    path.Insert(path.n() + 1, {E.x, E.y, kNcSharpCut});
  }

  /* K. Three- and four-point lines. */
  void ThreePointLine(Xy A, Xy V, int16_t codeV, Xy B, int16_t codeB) {
    const float l1 = Dist(V.x, V.y, A.x, A.y), l2 = Dist(V.x, V.y, B.x, B.y);
    float open = std::fabs(Angle(V.x, V.y, A.x, A.y) - Angle(V.x, V.y, B.x, B.y));
    if (open > 180) open = 360 - open;
    if (std::trunc((l1 - l2) * 10000 / scale) == 0 && l1 < Mm(20) && open < 120) {
      const Found f1 = SearchAlong(A, V), f2 = SearchAlong(B, V);
      if (f1.j != 0 && f2.j != 0) InsertNotch(f1, f2, {V});
      return;
    }
    if (codeV == 21 && (codeB == 21 || codeB == 23)) {
      const Found f = SearchAlong(A, V);
      if (f.j == 0) return;
      const int16_t endCode = path[f.j + 1].Code;
      path.Insert(f.j + 1, {f.c.x, f.c.y, endCode});
      path.Insert(f.j + 2, {V.x, V.y, kNcSharpCut});
      path.Insert(f.j + 3, {B.x, B.y, kNcSharpCut});
      path.Insert(f.j + 4, {f.c.x, f.c.y, kNcMove});
    }
  }
  void FourPointLine(Xy A, Xy V1, Xy V2, Xy B) {
    const float l1 = Dist(V1.x, V1.y, A.x, A.y), l2 = Dist(V2.x, V2.y, B.x, B.y);
    if (std::trunc((l1 - l2) * 10000 / scale) != 0 || l1 >= Mm(20)) return;
    const Found f1 = SearchAlong(A, V1), f2 = SearchAlong(V2, B);
    if (f1.j != 0 && f2.j != 0) InsertNotch(f1, f2, {V1, V2});
  }

  /* E. Left bottom start. */
  void LeftBottomStart() {
    const int32_t n = path.n();
    if (n < 3) return;
    int32_t s = 1;
    for (int32_t k = 2; k <= n; ++k)
      if (path[k].X < path[s].X || (path[k].X == path[s].X && path[k].Y < path[s].Y)) s = k;
    const int32_t after = s < n ? s + 1 : 2;
    float prev = Angle(path[after].X, path[after].Y, path[s].X, path[s].Y);
    int32_t t = 0;
    const auto test = [&](int32_t k) {
      const float a = Angle(path[k].X, path[k].Y, path[k - 1].X, path[k - 1].Y);
      if ((a >= 0 && a < 180) || (a > 270 && prev == 270) || (a > 270 && prev > 270 && std::fabs(prev - a) > 45)) {
        t = k;
        return true;
      }
      prev = a;
      return false;
    };
    for (int32_t k = s; k >= 2 && t == 0; --k) test(k);
    for (int32_t k = n; k >= s + 1 && t == 0; --k) test(k);
    if (t == 0 || t >= n) return;
    Path out;
    for (int32_t k = t; k <= n; ++k) out.v.push_back(path[k]);
    for (int32_t k = 2; k <= t; ++k) out.v.push_back(path[k]);
    out[1].Code = kNcMove;
    path = std::move(out);
  }

  /* F. Longest side start. */
  void LongestSideStart() {
    const int32_t n = path.n();
    int32_t best = 0;
    float longest = 0;
    for (int32_t k = 2; k <= n; ++k) {
      const float d = Dist(path[k - 1].X, path[k - 1].Y, path[k].X, path[k].Y);
      if (d > longest) longest = d, best = k;
    }
    if (best == 0) return;
    const NcPoint m{(path[best - 1].X + path[best].X) / 2, (path[best - 1].Y + path[best].Y) / 2, kNcMove};
    Path out;
    out.v.push_back(m);
    for (int32_t k = best; k <= n; ++k) out.v.push_back(path[k]);
    for (int32_t k = 2; k < best; ++k) out.v.push_back(path[k]);
    out.v.push_back({m.X, m.Y, path[n].Code});
    if (out.n() > kMaxNcPiecePoints) throw BuildFault{kNcWordBuildTooLong};
    path = std::move(out);
  }

  /* M. Symmetric piece. */
  void Symmetric(int16_t mark, const files::MarkerPiece& piece) {
    const float rx = piece.PosX * scale, ry = piece.PosY * scale;
    const bool turn = piece.PieceAngle != 0 && p.shell.NcSymmetryNoRotation != 0;
    const auto rotate = [&](float deg) {
      const double r = deg * 3.14159265358979323846 / 180;
      const double c = std::floor(std::cos(r) * 100000 + 0.5) / 100000, s = std::floor(std::sin(r) * 100000 + 0.5) / 100000;
      for (int32_t k = 1; k <= path.n(); ++k) {
        const double x = path[k].X, y = path[k].Y;
        path[k].X = static_cast<float>(x * c - y * s), path[k].Y = static_cast<float>(x * s + y * c);
      }
    };
    for (int32_t k = 1; k <= path.n(); ++k) path[k].X -= rx, path[k].Y -= ry;
    if (turn) rotate(-piece.PieceAngle);
    const auto across = [&](int32_t k) { return mark == 1 ? path[k].Y : path[k].X; };
    const auto onAxis = [&](int32_t k) { return mark == 1 ? std::trunc(path[k].Y) == 0 : view::FixThousandths(path[k].X) == 0; };
    struct Meeting {
      int32_t k = 0;
      bool side = false;
    } first, last;
    for (int32_t k = 1; k < path.n(); ++k) {
      Meeting m;
      if (onAxis(k)) {
        m = {k, false};
      } else if (!onAxis(k + 1) &&
                 std::fabs(across(k) - across(k + 1)) == std::fabs(across(k)) + std::fabs(across(k + 1))) {
        m = {k, true};
      } else {
        continue;
      }
      if (first.k == 0) first = m;
      else last = m;
    }
    const auto makePoint = [&](Meeting& m) {
      if (!m.side) return;
      const NcPoint& a = path[m.k];
      const NcPoint& b = path[m.k + 1];
      const float t = across(m.k) / (across(m.k) - across(m.k + 1));
      NcPoint q{a.X + (b.X - a.X) * t, a.Y + (b.Y - a.Y) * t, b.Code};
      if (mark == 1) q.Y = 0;
      else q.X = 0;
      path.Insert(m.k + 1, q);
      m = {m.k + 1, false};
    };
    if (first.k != 0 && last.k != 0) {
      const bool shift = first.side;
      makePoint(first);
      if (shift) ++last.k;
      makePoint(last);
      const int32_t n = path.n(), m1 = first.k, m2 = last.k;
      Path out;
      for (int32_t k = m1; k <= m2; ++k) out.v.push_back(path[k]);
      out[1].Code = kNcMove;
      const size_t second = out.v.size();
      for (int32_t k = m1; k >= 2; --k) out.v.push_back(path[k]);
      for (int32_t k = n; k >= m2; --k) out.v.push_back(path[k]);
      out.v[second].Code = kNcMove;
      if (out.n() > kMaxNcPiecePoints) throw BuildFault{kNcWordBuildTooLong};
      path = std::move(out);
    }
    if (turn) rotate(piece.PieceAngle);
    for (int32_t k = 1; k <= path.n(); ++k) path[k].X += rx, path[k].Y += ry;
  }

  /* N. Thinning. */
  void Thin() {
    const float threshold = p.output.Nc.NcCurvature / 0.017453292519943278f;
    if (path.n() < 3) return;
    float ref = Angle(path[1].X, path[1].Y, path[2].X, path[2].Y);
    for (int32_t k = 3; k <= path.n(); ++k) {
      const float dir = Angle(path[k - 1].X, path[k - 1].Y, path[k].X, path[k].Y);
      float turn = std::fabs(dir - ref);
      if (turn > 180) turn = 360 - turn;
      if (path[k - 1].Code != kNcMove) {
        if (turn >= threshold) ref = dir;
        else path[k - 1].Code = kRemove;
      } else {
        ref = dir;
      }
    }
    for (int32_t k = path.n() - 1; k >= 2; --k)
      if (path[k].Code == kRemove) path.Remove(k);
  }

  /* O. Splitting long cuts. */
  void Split() {
    const float longest = unit == kInch ? 16 * scale : Mm(400);
    const double whole = Round(longest);
    if (whole < 1) return;
    for (int32_t k = path.n(); k >= 2; --k) {
      if (path[k].Code == kNcMove) continue;
      const NcPoint a = path[k - 1], b = path[k];
      const float len = Dist(a.X, a.Y, b.X, b.Y);
      if (len <= longest) continue;
      const double q = std::floor(Round(len) / whole);
      if (q + path.n() > kMaxNcPiecePoints) throw BuildFault{kNcWordBuildTooLong};
      for (int32_t i = static_cast<int32_t>(q); i >= 1; --i) {
        const float f = static_cast<float>(i / (q + 1));
        path.Insert(k, {a.X + (b.X - a.X) * f, a.Y + (b.Y - a.Y) * f, b.Code});
      }
    }
  }
};

}  // namespace

bool BuildNcCutData(Program& p) {
  OutputState& o = p.output;
  files::MarkerPieceSet& m = p.pieces;
  files::PointStore& st = m.MarkerPointStore;
  vorlix::Tools* tools = p.tools;
  if (!tools) {
    words::MarkerMessage(p, kMkMsgNcNotBuilt, "MarkerToolsObject");
    return false;
  }
  const NcSettings& s = o.Nc;
  // Kept departures from the older builder: an NcScale of 0 (a settings
  // file without it) counts as 100 rather than writing every point at 0;
  // the pieces' serial is counted here, not in NcPieceCount, which is the
  // count of the cut-path table the NC reader fills (changing it after a
  // batch build broke that table); NcCutLength is kept in marker units, as
  // the reader keeps it.
  Builder b{p, *tools, s.NcScale != 0 ? s.NcScale : 100, p.shell.settings.MarkerUnitFactor > 0 ? p.shell.settings.MarkerUnitFactor : 10, {}};
  const float scale = b.scale, unit = p.shell.settings.MarkerUnitFactor;
  o.NcFilePath = NcBuildFileName(o.NcFilePath);
  const view::MarkerWindow keptView = p.view.MarkerViewWindow, keptFrame = p.view.MarkerFrameRect;
  const float keptStepX = o.PlotStepX, keptStepY = o.PlotStepY;
  const int16_t keptGapSetting = p.gaps.PieceGapSetting;
  const float keptGap = p.gaps.Value[1];
  const view::MarkerWindow whole{0, p.fabric.UsedLength, 0, p.fabric.FabricWidth};
  p.view.MarkerViewWindow = whole, p.view.MarkerFrameRect = whole;
  o.PlotStepX = scale, o.PlotStepY = scale;
  const auto restore = [&] {
    p.view.MarkerViewWindow = keptView, p.view.MarkerFrameRect = keptFrame;
    o.PlotStepX = keptStepX, o.PlotStepY = keptStepY;
    p.gaps.PieceGapSetting = keptGapSetting, p.gaps.Value[1] = keptGap;
  };

  std::string out;
  const auto line = [&](const std::string& t) {
    out += t;
    out += "\r\n";
  };
  // B. Header and label.
  line("H1*");
  std::string unitWord = NcUnitWord(unit, p.shell.settings.MkInchEighthsFlag);
  if (unit == 10) line("G71*");
  else if (unit == kInch) line("G91*");
  const auto suffixOf = [&](float len, float width) { return "/L=" + vb::CStr(len) + ",W=" + vb::CStr(width) + unitWord; };
  std::string suffix = suffixOf(p.fabric.UsedLength, p.fabric.FabricWidth);
  if (suffix.size() >= 33)
    suffix = suffixOf(view::MkRoundThousandths(p.fabric.UsedLength), view::MkRoundThousandths(p.fabric.FabricWidth));
  const std::string label = NcFitLabel(view::FileNameOfPath(m.MarkerFileName), suffix);
  line("M70*D2*M15*M20*" + label + "*");

  // A. Cut order.
  const int16_t count = m.MarkerPieceCount;
  std::vector<int16_t> order(U(count) + 1);
  std::vector<float> key(U(count) + 1);
  for (int16_t i = 1; i <= count; ++i) order[U(i)] = i, key[U(i)] = m.Piece(i).PlacedXMin;
  const auto laid = [&](int16_t i) { return m.Piece(order[U(i)]).LaidFlag >= 1; };
  for (int16_t i = 1; i < count; ++i) {
    if (!laid(i)) continue;
    for (int16_t j = static_cast<int16_t>(i + 1); j <= count; ++j)
      if (laid(j) && key[U(j)] < key[U(i)]) std::swap(key[U(i)], key[U(j)]), std::swap(order[U(i)], order[U(j)]);
  }

  int16_t written = 0;
  double cutLength = 0;
  int16_t current = 0;
  try {
    for (int16_t i = 1; i <= count; ++i) {
      const int16_t n = order[U(i)];
      const files::MarkerPiece& piece = m.Piece(n);
      if (piece.LaidFlag < 1) continue;
      current = n;
      if (written >= kMaxNcPieces) throw BuildFault{kNcWordPieceNumber};
      ++written;
      line("N" + std::to_string(written) + "*");
      const int32_t first = piece.FirstPoint, outlineEnd = first + piece.OutlineCount;
      const int32_t innerEnd = outlineEnd + piece.InnerCount;
      const auto X = [&](int32_t k) { return st.PlacedX[files::PointStore::At(k)]; };
      const auto Y = [&](int32_t k) { return st.PlacedY[files::PointStore::At(k)]; };
      const auto C = [&](int32_t k) -> int16_t& { return st.PlacedKind[files::PointStore::At(k)]; };

      // D. Notch marks.
      struct Mark {
        float x, y;
        int16_t kind;
      };
      std::vector<Mark> marks;
      for (int32_t k = outlineEnd; k < innerEnd - 1; ++k) {
        if (C(k) != 20 || (C(k + 1) != 28 && C(k + 1) != 29)) continue;
        if (std::hypot(X(k + 1) - X(k), Y(k + 1) - Y(k)) > 0.001f) {
          if (marks.size() >= U(kMaxNcPiecePoints)) throw BuildFault{kNcWordBuildTooLong};
          marks.push_back({std::trunc(X(k) * scale), std::trunc(Y(k) * scale), static_cast<int16_t>(C(k + 1) == 28 ? 1 : 2)});
        }
        ++k;
      }
      for (size_t a = 0; a < marks.size(); ++a)
        for (size_t c = a + 1; c < marks.size(); ++c)
          if (marks[c].x == marks[a].x && marks[c].y == marks[a].y) marks[c].kind = 0;
      for (const Mark& k : marks)
        if (k.kind != 0) line("M15*D2*X" + Whole(k.x) + "Y" + Whole(k.y) + (k.kind == 1 ? "*M43*" : "*M44*"));

      // C.3, C.4: the outline, scaled.
      if (piece.OutlineCount > kMaxNcPiecePoints) throw BuildFault{kNcWordBuildTooLong};
      Path& path = b.path;
      path = Path{};
      for (int32_t k = first; k < outlineEnd; ++k) path.v.push_back({X(k), Y(k), C(k)});
      const int32_t loaded = path.n();
      if (s.NcRoundOutline != 0 && loaded >= 3) {
        placement::PieceOutlineBuffer& ob = p.outline;
        for (int32_t k = 1; k <= loaded; ++k) ob.X[U(k)] = path[k].X * scale, ob.Y[U(k)] = path[k].Y * scale;
        p.gaps.PieceGapSetting = 1;
        p.gaps.Value[1] = static_cast<float>(0.5001);
        int16_t mode = 0, cnt = static_cast<int16_t>(loaded);
        ob.OffsetCount = 0;
        placement::OffsetPieceOutline(p, mode, cnt);
        p.gaps.PieceGapSetting = keptGapSetting, p.gaps.Value[1] = keptGap;
        if (ob.OffsetCount >= 2) {
          Path moved;
          for (int32_t k = 1; k <= ob.OffsetCount; ++k)
            moved.v.push_back({ob.OffsetX[U(k)], ob.OffsetY[U(k)], k <= loaded ? path[k].Code : kNcCut});
          path = std::move(moved);
        } else {
          for (int32_t k = 1; k <= loaded; ++k) path[k].X *= scale, path[k].Y *= scale;
        }
      } else {
        for (int32_t k = 1; k <= loaded; ++k) path[k].X *= scale, path[k].Y *= scale;
      }

      // C.5 to C.12.
      placement::DecodePieceNumber(p, n);
      const int16_t kind = m.CurrentPieceSlot, code = m.CurrentPieceLine;
      const int16_t mark = kind >= 1 && kind <= files::kMaxKinds && code >= 1 && code <= files::kMaxMarkerCodes
                               ? m.SlotStockMark(kind, code)
                               : int16_t{0};
      if (mark == 0 && s.NcFirstPointMode == 1) b.LeftBottomStart();
      if (mark == 0 && s.NcFirstPointMode == 2) b.LongestSideStart();
      if (s.NcNotchIToV != 0 || s.NcKeepNotchI != 0) {
        // G.1: a line drawn twice is cut once.
        const auto same = [&](int32_t a, int32_t c) {
          return std::fabs(X(a) - X(c)) < 0.0001f && std::fabs(Y(a) - Y(c)) < 0.0001f;
        };
        const auto follows = [&](int32_t k) { return k < innerEnd && C(k) >= 21 && C(k) <= 26; };
        for (int32_t k = outlineEnd; k < innerEnd; ++k) {
          if (C(k) != 20) continue;
          for (int32_t j = k + 2; j < innerEnd; ++j) {
            if (C(j) != 20 || !same(k, j)) continue;
            int32_t r = 1;
            while (follows(j + r)) ++r;
            bool repeats = k + r - 1 < innerEnd;
            for (int32_t q = 1; q < r && repeats; ++q) repeats = same(k + q, j + q);
            if (!repeats) continue;
            for (int32_t q = 0; q < r; ++q) C(j + q) = 0;
            j += r - 1;
          }
        }
        // G.2.
        for (int32_t k = outlineEnd; k < innerEnd; ++k) {
          if (C(k) != 20) continue;
          int32_t r = 1;
          while (follows(k + r)) ++r;
          const auto P = [&](int32_t q) { return Xy{X(k + q) * scale, Y(k + q) * scale}; };
          if (r == 2) b.TwoPointLine(P(0), P(1));
          else if (r == 3) b.ThreePointLine(P(0), P(1), C(k + 1), P(2), C(k + 2));
          else if (r == 4) b.FourPointLine(P(0), P(1), P(2), P(3));
          k += r - 1;
        }
      }
      if (s.NcKeepSymbol != 0) {
        std::vector<NcPoint> symbols;
        for (int32_t k = outlineEnd; k < innerEnd; ++k)
          if (C(k) >= 30 && C(k) <= 49)
            symbols.push_back({X(k) * scale, Y(k) * scale, static_cast<int16_t>(C(k) % 10 != 0 ? kNcCut : kNcMove)});
        if (symbols.size() + U(path.n()) > U(kMaxNcPiecePoints)) throw BuildFault{kNcWordBuildTooLong};
        path.v.insert(path.v.begin() + 1, symbols.begin(), symbols.end());
      }
      if (mark == 1 || mark == 2) b.Symmetric(mark, piece);
      if (s.NcCurvature != 0) b.Thin();
      b.Split();

      // C.13 to C.16.
      for (int32_t k = 1; k <= path.n(); ++k) path[k].X = std::trunc(path[k].X), path[k].Y = std::trunc(path[k].Y);
      for (int32_t k = path.n(); k >= 2; --k)
        if (path[k - 1].X == path[k].X && path[k - 1].Y == path[k].Y &&
            (path[k - 1].Code == kNcMove || (path[k].Code >= 1 && path[k].Code <= 9)))
          path.Remove(k);
      for (int32_t k = path.n() - 1; k >= 1; --k)
        if (path[k].Code == kNcMove && path[k + 1].Code == kNcMove) path.Remove(k);
      line("D2*");
      if (path.n() >= 1) path[1].Code = kNcMove;
      for (int32_t k = 1; k <= path.n(); ++k) {
        const NcPoint& q = path[k];
        cutLength = std::max<double>(cutLength, q.X);
        const std::string xy = "X" + Whole(q.X) + "Y" + Whole(q.Y) + "*";
        if (q.Code == kNcMove) line("M15*" + xy + "M14*");
        else if (q.Code == kNcSharpCut) line("M19*" + xy);
        else line(xy);
      }
      line("M15*");
    }
    line("QX" + Whole(cutLength) + "Y0*");
    line("M0*");
    line("N,0001");
    line("L0*");
    vb::TextWriter w(o.NcFilePath, vb::TextWriter::Mode::Replace);
    w.Print(out, vb::kSemicolon);
    w.Close();
  } catch (const BuildFault& f) {
    restore();
    words::MarkerMessage(p, kMkMsgNcNotBuilt,
                         NcWord(p, kNcWordPiece) + " " + std::to_string(current) + p.words.messages.LineBreak +
                             NcWord(p, f.record));
    return false;
  } catch (const vb::Error& e) {
    restore();
    words::MarkerMessage(p, kMkMsgNcNotBuilt, o.NcFilePath + p.words.messages.LineBreak + e.description);
    return false;
  }
  restore();
  o.NcLabel = label;
  o.NcCutLength = static_cast<float>(cutLength / scale);
  return true;
}

}  // namespace marker::output
