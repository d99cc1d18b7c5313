// marker/output: the removal of cut lines inside an overlapping piece
// (nc_cut.h). Where the paths of two overlapping pieces cross, the stretches
// of one path that lie inside the other piece are taken out, so that the
// overlap is cut along one boundary only.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "marker/output/nc_cut.h"
#include "marker/output/nc_tools_shared.h"
#include "marker/output/nc_words.h"
#include "marker/program.h"
#include "marker/view/draw.h"
#include "marker/view/numeric.h"

namespace marker::output {

namespace {

size_t U(int32_t k) { return static_cast<size_t>(k); }

bool CutCode(int16_t c) { return c >= 1 && c <= 9; }
bool KnifeUp(int16_t c) { return c == kNcMove || c == kNcMoveAlt; }
bool Notch(int16_t c) { return c == kNcNotch || c == kNcNotchCross; }
bool Same(float a, float b) { return view::FixThousandths(a - b) == 0; }

struct Refused {
  int16_t record;
};

struct Crossing {
  float X = 0, Y = 0;
  int32_t Point = 0;
};

struct Overlap {
  Program& p;
  NcCutPathTable& t;
  int16_t apply;
  float Tb, Tg;
  int16_t F = 0, G = 0;
  std::vector<NcPoint> spurs;               // in twos: the knife-up point, the M19 point
  std::vector<int32_t> takenOff;            // M19 points of the last collection made knife-up points
  int32_t gStart = 0, gFirst = 0, gEnd = 0, fStart = 0, fFirst = 0, fEnd = 0;

  Overlap(Program& program, NcCutPathTable& table, int16_t applyFlag, float tb, float tg)
      : p(program), t(table), apply(applyFlag), Tb(tb), Tg(tg) {}

  float X(int32_t k) const { return t.X[U(k)]; }
  float Y(int32_t k) const { return t.Y[U(k)]; }
  int16_t C(int32_t k) const { return t.Code[U(k)]; }
  int32_t S(int16_t n) const { return t.Start[U(n)]; }
  NcFoundList& list() { return p.output.NcFound; }

  void Add(float x, float y, int32_t point) {
    if (!NcFoundAdd(p, x, y, 0, point)) throw Refused{kNcWordFoundFull};
  }
  void RemoveLast() {
    if (list().Count > 0) --list().Count;
  }
  // The M19 points taken off a path that was then not trimmed are M19 points
  // again.
  void PutBackSpurs() {
    for (int32_t k : takenOff) t.Code[U(k)] = kNcSharpCut;
    takenOff.clear();
  }

  bool AnyCutBetween(int32_t from, int32_t to) const {
    for (int32_t k = from; k <= to; ++k)
      if (CutCode(C(k))) return true;
    return false;
  }

  // The gap and closing rules of one path's hits; true when C is dropped.
  bool GapRules(int32_t& start, int32_t& first, int32_t& end, int16_t piece) {
    if (end != 0 && start != 0 && end < start && !AnyCutBetween(end + 1, start) && list().Count > 0) {
      end = start = 0;
      RemoveLast();
      return true;
    }
    if (first != 0 && end != 0 && first < end && !AnyCutBetween(end + 1, S(piece + 1) - 1) && list().Count > 0) {
      first = end = 0;
      RemoveLast();
      return true;
    }
    return false;
  }

  /* CollectPathCrossings: the crossings of F's and G's paths, with point
     indexes on G's path. */
  void Collect() {
    PutBackSpurs();
    list().Count = 0;
    spurs.clear();
    gStart = gFirst = gEnd = fStart = fFirst = fEnd = 0;
    const int32_t sf = S(F), ef = S(F + 1), sg = S(G), eg = S(G + 1);
    for (int32_t a = sf + 1; a < ef; ++a) {
      const float fx0 = std::min(X(a - 1), X(a)), fx1 = std::max(X(a - 1), X(a));
      const float fy0 = std::min(Y(a - 1), Y(a)), fy1 = std::max(Y(a - 1), Y(a));
      if (Notch(C(a)) || Notch(C(a - 1))) continue;
      if (KnifeUp(C(a)) && C(a - 1) != kNcSharpCut) continue;
      if (X(a - 1) == X(a) && Y(a - 1) == Y(a)) continue;  // a segment of no length takes no part
      for (int32_t b = sg + 1; b < eg; ++b) {
        const float gx0 = std::min(X(b - 1), X(b)), gx1 = std::max(X(b - 1), X(b));
        const float gy0 = std::min(Y(b - 1), Y(b)), gy1 = std::max(Y(b - 1), Y(b));
        if (!(fx0 - gx1 < Tg && gx0 - fx1 < Tg && gy0 - fy1 < Tg && fy0 - gy1 < Tg)) continue;
        if (Notch(C(b)) || Notch(C(b - 1))) continue;
        if (KnifeUp(C(b)) && C(b - 1) != kNcSharpCut) continue;
        float cx = 0, cy = 0;
        if (!NcLines(p, X(b - 1), Y(b - 1), X(b), Y(b), X(a - 1), Y(a - 1), X(a), Y(a), cx, cy)) continue;
        if (X(b - 1) == X(b)) cx = X(b);
        if (Y(b - 1) == Y(b)) cy = Y(b);
        if (X(a - 1) == X(a)) cx = X(a);
        if (Y(a - 1) == Y(a)) cy = Y(a);
        const auto e = [](float p1, float p2, float c) { return std::fabs(p1 - c) + std::fabs(p2 - c) - std::fabs(p1 - p2); };
        if (e(X(b - 1), X(b), cx) > Tg || e(Y(b - 1), Y(b), cy) > Tg || e(X(a - 1), X(a), cx) > Tg ||
            e(Y(a - 1), Y(a), cy) > Tg)
          continue;
        const auto near = [&](int32_t k) { return std::hypot(cx - X(k), cy - Y(k)) < Tg; };
        if (near(b - 1)) {
          gStart = b - 1, cx = X(b - 1), cy = Y(b - 1);
          if (b - 1 == sg) gFirst = b - 1;
        }
        if (near(b)) gEnd = b, cx = X(b), cy = Y(b);
        if (GapRules(gStart, gFirst, gEnd, G)) continue;
        if (near(a - 1)) {
          fStart = a - 1;
          if (a - 1 == sf) fFirst = a - 1;
        }
        if (near(a)) fEnd = a;
        if (GapRules(fStart, fFirst, fEnd, F)) continue;
        NcFoundList& l = list();
        if (l.Count > 0 && std::hypot(cx - l.Entries[U(l.Count)].X, cy - l.Entries[U(l.Count)].Y) < Tg) {
          if (apply == 1 && C(b) == kNcMove && C(b - 1) == kNcSharpCut) {
            // An M19 spur whose travel back meets a crossing already found.
            if (spurs.size() + 2 > 5120) throw Refused{kNcWordFoundFull};
            spurs.push_back({X(b), Y(b), kNcMove});
            spurs.push_back({X(b - 1), Y(b - 1), kNcSharpCut});
            t.Code[U(b - 1)] = kNcMove;
            takenOff.push_back(b - 1);
            RemoveLast();
            continue;
          }
          if (b - 1 > sg && near(b - 1) && b - 2 >= sg) {
            const double A = Y(a) - Y(a - 1), B = X(a - 1) - X(a), D = A * X(a) + B * Y(a);
            if ((A * X(b) + B * Y(b) - D) * (A * X(b - 2) + B * Y(b - 2) - D) > 0) {
              RemoveLast();  // G only touches F at its vertex
              continue;
            }
          }
          if (a - 1 > sf && near(a - 1) && a - 2 >= sf) {
            const double A = Y(b) - Y(b - 1), B = X(b - 1) - X(b), D = A * X(b) + B * Y(b);
            if ((A * X(a) + B * Y(a) - D) * (A * X(a - 2) + B * Y(a - 2) - D) > 0) RemoveLast();
          }
          continue;
        }
        Add(cx, cy, cx == X(b) && cy == Y(b) ? b : b - 1);
      }
    }
  }

  std::vector<Crossing> Crossings() {
    std::vector<Crossing> c;
    for (int16_t e = 1; e <= list().Count; ++e) c.push_back({list().Entries[U(e)].X, list().Entries[U(e)].Y, list().Entries[U(e)].Point});
    return c;
  }

  /* PointInsideCutOutline. */
  std::vector<std::pair<float, float>> Polygon(int16_t f) const {
    std::vector<std::pair<float, float>> v;
    for (int32_t i = S(f); i < S(f + 1); ++i) {
      if (!CutCode(C(i))) continue;
      if (i > S(f) && C(i - 1) == kNcMove) v.emplace_back(X(i - 1), Y(i - 1));
      v.emplace_back(X(i), Y(i));
    }
    if (!v.empty() && v.front() != v.back()) v.push_back(v.front());
    return v;
  }
  bool Inside(const std::vector<std::pair<float, float>>& v, int16_t f, float zx, float zy) const {
    const size_t j = U(f);
    if (zx + Tg < t.MinX[j] || zx - Tg > t.MaxX[j] || zy + Tg < t.MinY[j] || zy - Tg > t.MaxY[j]) return false;
    bool in = false;
    const size_t m = v.size();
    for (size_t k = 1; k < m; ++k) {
      const float x1 = v[k - 1].first, y1 = v[k - 1].second, x2 = v[k].first, y2 = v[k].second;
      const float xp = x1 - zx, yp = y1 - zy, xc = x2 - zx, yc = y2 - zy;
      if (std::fabs(std::fabs(xp) + std::fabs(xc) - std::fabs(x2 - x1)) < Tg &&
          std::fabs(std::fabs(yp) + std::fabs(yc) - std::fabs(y2 - y1)) < Tg) {
        float qx = 0, qy = 0;
        if (Same(x1, x2)) {
          qx = x1, qy = zy;
          if (Same(y1, y2)) qx = x1, qy = y1;
        } else if (Same(y1, y2)) {
          qx = zx, qy = y1;
        } else {
          const float s = (y1 - y2) / (x1 - x2);
          qx = (s * x1 + zx / s - y1 + zy) / (1 / s + s);
          qy = (qx - x1) * s + y1;
        }
        if (std::hypot(zx - qx, zy - qy) < Tg) return true;
      }
      if ((yp == 0 && yc == 0) || (xp == 0 && xc == 0) || yp * yc > 0) continue;
      if (yp == 0) {
        const float w = k == 1 ? v[m - 2].second : v[k - 2].second;
        if (!((y2 - y1) * (w - y1) > 0)) continue;
      }
      if (xp < 0 && xc < 0) continue;
      if (xp > 0 && xc > 0) {
        in = !in;
        continue;
      }
      const float x0 = xp - (xc - xp) * yp / (yc - yp);
      if (std::fabs(x0) < Tg) return true;
      if (x0 > 0) in = !in;
    }
    return in;
  }

  /* TrimPathByOutline: G's path trimmed by F's outline with the crossings. */
  struct Prepared {
    std::vector<Crossing> c;
    bool startInside = false;
  };
  Prepared Prepare(std::vector<Crossing> c, const std::vector<std::pair<float, float>>& poly) {
    for (size_t i = 0; i < c.size(); ++i)
      for (size_t j = i + 1; j < c.size(); ++j) {
        if (c[j].Point < c[i].Point) std::swap(c[i], c[j]);
        if (c[i].Point == c[j].Point &&
            std::hypot(c[j].X - X(c[i].Point), c[j].Y - Y(c[i].Point)) < std::hypot(c[i].X - X(c[i].Point), c[i].Y - Y(c[i].Point)))
          std::swap(c[i], c[j]);
      }
    const int32_t sg = S(G);
    float mx = 0, my = 0;
    if (c[0].Point == sg) mx = (X(sg) + c[0].X) / 2, my = (Y(sg) + c[0].Y) / 2;
    else mx = (X(sg) + X(sg + 1)) / 2, my = (Y(sg) + Y(sg + 1)) / 2;
    return {c, Inside(poly, F, mx, my)};
  }

  // through: set when the crossings are two of several on G's path and bound
  // one stretch; it says whether that stretch runs through G's start, so
  // that the trim takes that stretch away and nothing else.
  void Trim(const std::vector<Crossing>& crossings, std::optional<bool> through = std::nullopt) {
    const auto poly = Polygon(F);
    Prepared pr = Prepare(crossings, poly);
    if (through) pr.startInside = *through;
    const std::vector<Crossing>& c = pr.c;
    const int32_t sg = S(G), eg = S(G + 1);
    std::vector<NcPoint> out;
    const auto put = [&](float x, float y, int16_t code) {
      if (out.size() >= U(kMaxNcPiecePoints)) throw Refused{kNcWordTooManyPoints};
      out.push_back({x, y, code});
    };
    const auto at = [&](int32_t k) { return NcPoint{X(k), Y(k), C(k)}; };
    const auto isPoint = [&](const Crossing& q, int32_t k) { return q.X == X(k) && q.Y == Y(k); };
    const auto knifeUpAt = [&](const Crossing& q) {
      if (out.empty() || out.back().Code != kNcMove) put(q.X, q.Y, kNcMove);
      else out.back() = {q.X, q.Y, kNcMove};
    };
    bool keepTail = pr.startInside;
    bool state = pr.startInside;
    const int32_t first = c[0].Point;
    if (!pr.startInside) {
      for (int32_t k = sg; k <= first; ++k) put(X(k), Y(k), C(k));
      if (!isPoint(c[0], first)) put(c[0].X, c[0].Y, first + 1 < eg ? C(first + 1) : kNcCut);
    } else {
      put(c[0].X, c[0].Y, kNcMove);
      for (int32_t k = sg; k <= first; ++k)
        if (C(k) > 1) put(X(k), Y(k), C(k));
    }
    for (size_t n = 1; n < c.size(); ++n) {
      const int32_t prev = c[n - 1].Point, cur = c[n].Point;
      if (prev == cur || (prev + 1 == cur && Same(c[n].X, X(cur)) && Same(c[n].Y, Y(cur)))) {
        state = Inside(poly, F, (c[n - 1].X + c[n].X) / 2, (c[n - 1].Y + c[n].Y) / 2);
        if (state) {
          if (prev == sg) keepTail = false;
          knifeUpAt(c[n]);
        } else {
          // A cut from the last rebuilt point; a knife-up point there stays
          // the start of it. Kept on purpose: after a knife-up point the
          // outside stretch between two crossings of one segment is added,
          // where the older program overwrote the knife-up point and so cut
          // straight through the inside of the other piece.
          const int16_t code = prev == cur ? (cur + 1 < eg ? C(cur + 1) : kNcCut) : C(cur);
          if (!out.empty() && out.back().Code != kNcMove) out.back() = {c[n].X, c[n].Y, code};
          else put(c[n].X, c[n].Y, code);
        }
        continue;
      }
      int32_t j = prev;
      bool r = Inside(poly, F, X(j + 1), Y(j + 1));
      while (j + 1 < cur && r == state) {
        ++j;
        r = Inside(poly, F, X(j + 1), Y(j + 1));
      }
      state = r;
      if (!state) {
        for (int32_t k = j + 1; k <= cur; ++k) put(X(k), Y(k), C(k));
        if (!isPoint(c[n], cur)) put(c[n].X, c[n].Y, cur + 1 < eg ? C(cur + 1) : kNcCut);
      } else {
        if (j == sg) keepTail = false;
        knifeUpAt(c[n]);
      }
    }
    // A closed path's tail joins its start; an open path's tail is inside
    // or not by itself (its first stretch of some length decides).
    if (!through && !(X(eg - 1) == X(sg) && Y(eg - 1) == Y(sg)))
      for (int32_t k = c.back().Point + 1; k < eg; ++k)
        if (!Same(X(k), c.back().X) || !Same(Y(k), c.back().Y)) {
          keepTail = Inside(poly, F, (c.back().X + X(k)) / 2, (c.back().Y + Y(k)) / 2);
          break;
        }
    for (int32_t k = c.back().Point + 1; k < eg; ++k)
      if (!keepTail || C(k) > 1) {
        const NcPoint q = at(k);
        put(q.X, q.Y, q.Code);
      }
    // F's outline takes the spurs.
    std::vector<NcPoint> fp;
    if (!spurs.empty()) {
      fp = NcPiecePoints(t, F);
      for (size_t s = 0; s + 1 < spurs.size(); s += 2) {
        const NcPoint P = spurs[s], Q = spurs[s + 1];
        for (size_t i = fp.size(); i-- > 1;) {
          const auto e = [](float a, float b, float q) { return std::fabs(q - a) + std::fabs(q - b) - std::fabs(a - b); };
          if (e(fp[i - 1].X, fp[i].X, P.X) < 0.001f && e(fp[i - 1].Y, fp[i].Y, P.Y) < 0.001f) {
            fp.insert(fp.begin() + static_cast<long>(i), {{P.X, P.Y, kNcCut}, {Q.X, Q.Y, kNcSharpCut}, {P.X, P.Y, kNcMove}});
            break;
          }
        }
      }
      if (fp.size() > U(kMaxNcPiecePoints)) throw Refused{kNcWordTooManyPoints};
    }
    const int64_t grow = static_cast<int64_t>(out.size()) - (eg - sg) +
                         (spurs.empty() ? 0 : static_cast<int64_t>(fp.size()) - (S(F + 1) - S(F)));
    if (S(t.PieceCount + 1) + grow > kMaxNcPathPoints) throw Refused{kNcWordTooManyPoints};
    // Boxes stay as they were for the rest of the run.
    const size_t gi = U(G), fi = U(F);
    const float box[4] = {t.MinX[gi], t.MaxX[gi], t.MinY[gi], t.MaxY[gi]};
    const float fbox[4] = {t.MinX[fi], t.MaxX[fi], t.MinY[fi], t.MaxY[fi]};
    const float centre[2] = {t.LabelX[gi], t.LabelY[gi]}, fcentre[2] = {t.LabelX[fi], t.LabelY[fi]};
    NcReplacePiecePoints(t, G, out);
    if (!spurs.empty()) NcReplacePiecePoints(t, F, fp);
    t.MinX[gi] = box[0], t.MaxX[gi] = box[1], t.MinY[gi] = box[2], t.MaxY[gi] = box[3];
    t.MinX[fi] = fbox[0], t.MaxX[fi] = fbox[1], t.MinY[fi] = fbox[2], t.MaxY[fi] = fbox[3];
    t.LabelX[gi] = centre[0], t.LabelY[gi] = centre[1], t.LabelX[fi] = fcentre[0], t.LabelY[fi] = fcentre[1];
    takenOff.clear();  // the spurs are in F's outline now
    spurs.clear();
  }

  /* ResolveCrossingPair. */
  float Turn(int32_t k1, int32_t k2) {
    const float a1 = NcAngle(p, X(k1 + 1), Y(k1 + 1), X(k1), Y(k1));
    const float a2 = NcAngle(p, X(k2), Y(k2), X(k2 + 1), Y(k2 + 1));
    float v = std::fabs(a2 - a1);
    if (v > 180) v = std::fabs(360 - v);
    return v;
  }
  static int32_t LastEqual(const std::vector<Crossing>& c, const Crossing& q) {
    int32_t found = -1;
    for (size_t i = 0; i < c.size(); ++i)
      if (Same(c[i].X, q.X) && Same(c[i].Y, q.Y)) found = static_cast<int32_t>(i);
    return found;
  }
  /* With the roles exchanged, of all the pair's crossings c on G's path: the
     stretch of G that crossings i1 and i2 bound with no other crossing on it,
     when it lies inside F; whether it runs through G's start (closed paths
     only). Nothing when no such stretch lies inside F: around a bar across
     a square, two crossings the bar's stretch joins bound the square's cap
     outside the bar. */
  std::optional<bool> StretchInside(const std::vector<Crossing>& c, size_t i1, size_t i2) {
    const int32_t sg = S(G), eg = S(G + 1);
    const auto before = [&](const Crossing& a, const Crossing& b) {  // the trim's order along the path
      if (a.Point != b.Point) return a.Point < b.Point;
      return std::hypot(a.X - X(a.Point), a.Y - Y(a.Point)) < std::hypot(b.X - X(b.Point), b.Y - Y(b.Point));
    };
    Crossing e0 = c[i1], e1 = c[i2];
    if (before(e1, e0)) std::swap(e0, e1);
    bool between = true, through = X(eg - 1) == X(sg) && Y(eg - 1) == Y(sg);
    for (size_t k = 0; k < c.size(); ++k) {
      const Crossing& q = c[k];
      if (k == i1 || k == i2 || (Same(q.X, e0.X) && Same(q.Y, e0.Y)) || (Same(q.X, e1.X) && Same(q.Y, e1.Y))) continue;
      if (before(e0, q) && before(q, e1)) between = false;
      else through = false;
    }
    // Every piece of the stretch, from one path point to the next, inside F
    // (a crossing collected anew may miss one next to a knife-up gap, so
    // the stretch itself is looked at).
    const auto poly = Polygon(F);
    const auto inside = [&](const std::vector<std::pair<float, float>>& v) {
      for (size_t k = 1; k < v.size(); ++k)
        if (v[k] != v[k - 1] && !Inside(poly, F, (v[k - 1].first + v[k].first) / 2, (v[k - 1].second + v[k].second) / 2))
          return false;
      return v.size() > 1;
    };
    if (between) {
      std::vector<std::pair<float, float>> v = {{e0.X, e0.Y}};
      for (int32_t k = e0.Point + 1; k <= e1.Point; ++k) v.emplace_back(X(k), Y(k));
      v.emplace_back(e1.X, e1.Y);
      if (inside(v)) return false;
    }
    if (through) {
      std::vector<std::pair<float, float>> v = {{e1.X, e1.Y}};
      for (int32_t k = e1.Point + 1; k < eg; ++k) v.emplace_back(X(k), Y(k));
      for (int32_t k = sg + 1; k <= e0.Point; ++k) v.emplace_back(X(k), Y(k));
      v.emplace_back(e0.X, e0.Y);
      if (inside(v)) return true;
    }
    return std::nullopt;
  }

  // gThrough: set when G's path crosses F more than twice, p1 and p2
  // bounding one stretch of G inside F; whether that stretch runs through
  // G's start.
  void Resolve(Crossing p1, Crossing p2, std::optional<bool> gThrough = std::nullopt) {
    const float vg = Turn(p1.Point, p2.Point);
    const bool more = gThrough.has_value();
    std::swap(F, G);
    Collect();
    std::vector<Crossing> c = Crossings();
    const auto restore = [&] { std::swap(F, G); };
    const auto gLoses = [&] {
      // G's stretch goes; the crossings on G's path are collected again so
      // that the spurs are G's.
      PutBackSpurs();
      spurs.clear();
      restore();
      Trim({p1, p2}, gThrough);
    };
    // Where G's stretch is known to lie inside F it goes when F's path has
    // no stretch to give instead; else the pair stays as it is.
    const auto noTrim = [&] {
      if (more) gLoses();
      else restore();
    };
    if (c.size() < 2) {
      noTrim();
      return;
    }
    std::optional<bool> fThrough;
    bool fMayLose = true;
    if (c.size() > 2 || more) {
      const int32_t i1 = LastEqual(c, p1), i2 = LastEqual(c, p2);
      if (i1 < 0 || i2 < 0) {
        noTrim();
        return;
      }
      // With more crossings than the two, F's path may lose only the one
      // stretch they bound inside G.
      fThrough = StretchInside(c, U(i1), U(i2));
      fMayLose = fThrough.has_value();
      c = {c[U(i1)], c[U(i2)]};
    }
    const float vf = Turn(c[0].Point, c[1].Point);
    if (!fMayLose || vg <= vf) {
      gLoses();
      return;
    }
    Trim(c, fThrough);
    restore();
  }

  // Whether crossing q still lies on G's path where its point index says.
  bool OnG(const Crossing& q) const {
    const int32_t k = q.Point;
    if (k < S(G) || k >= S(G + 1)) return false;
    if (Same(q.X, X(k)) && Same(q.Y, Y(k))) return true;
    if (k + 1 >= S(G + 1)) return false;
    const double dx = X(k + 1) - X(k), dy = Y(k + 1) - Y(k), l = dx * dx + dy * dy;
    if (l == 0) return false;
    const double s = ((q.X - X(k)) * dx + (q.Y - Y(k)) * dy) / l;
    return s >= 0 && s <= 1 && std::hypot(X(k) + s * dx - q.X, Y(k) + s * dy - q.Y) < Tg;
  }

  void TurnRule(std::vector<Crossing> c) {
    if (c.size() % 2 == 1) {
      std::vector<Crossing> kept = {c[0]};
      for (size_t n = 1; n < c.size(); ++n)
        if (!(c[n].Point == c[n - 1].Point && Same(c[n].X, c[n - 1].X) && Same(c[n].Y, c[n - 1].Y))) kept.push_back(c[n]);
      c = kept;
    }
    if (c.size() == 2) {
      Resolve(c[0], c[1]);
      return;
    }
    if (c.size() % 2 == 1) {
      if (c.size() >= 3) Trim(c);
      return;
    }
    if (c.size() > 512) throw Refused{kNcWordFoundFull};
    const Prepared pr = Prepare(c, Polygon(F));
    const size_t n = pr.c.size();
    std::vector<Crossing> pairs(n);
    for (size_t k = 1; k <= n; ++k) {
      if (!pr.startInside) pairs[k - 1] = pr.c[n - k];
      else pairs[k - 1] = k < n ? pr.c[n - k - 1] : pr.c[n - 1];
    }
    // Each pair bounds one stretch of G inside F; with G starting inside,
    // the last one runs through G's start.
    // The stretches go last first, so G's path before the one at hand is
    // as it was: a crossing the collection anew does not find again (it
    // drops one next to a knife-up gap left on the outline) is still where
    // it lay, at the same place from G's start.
    const int32_t sg = S(G);
    Resolve(pairs[0], pairs[1], false);
    for (size_t m = 3; m + 1 <= n; m += 2) {
      Crossing e1 = pairs[m - 1], e2 = pairs[m];
      Collect();
      const std::vector<Crossing> now = Crossings();
      const int32_t i1 = LastEqual(now, e1), i2 = LastEqual(now, e2);
      const auto place = [&](Crossing& e, int32_t i) {
        if (i >= 0) {
          e.Point = now[U(i)].Point;
          return true;
        }
        e.Point += S(G) - sg;
        return OnG(e);
      };
      if (!place(e1, i1) || !place(e2, i2)) continue;
      Resolve(e1, e2, pr.startInside && m + 1 == n);
    }
  }
};

}  // namespace

int16_t PointInsideCutOutline(Program& p, int16_t f, float zx, float zy) {
  NcCutPathTable& t = p.output.NcCutPath;
  if (f < 1 || f > t.PieceCount) return 0;
  const float unit = p.shell.settings.MarkerUnitFactor > 0 ? p.shell.settings.MarkerUnitFactor : 10;
  Overlap o(p, t, 0, 0.01f / unit, 0.001f / unit);
  return o.Inside(o.Polygon(f), f, zx, zy) ? 1 : 0;
}

bool RemoveOverlapCutLines(Program& p, int16_t apply, int16_t piece, int16_t chooseByTurn) {
  NcCutPathTable& t = p.output.NcCutPath;
  const float unit = p.shell.settings.MarkerUnitFactor > 0 ? p.shell.settings.MarkerUnitFactor : 10;
  Overlap o(p, t, apply, 0.01f / unit, 0.001f / unit);
  const std::vector<int16_t> order = NcSerialOrder(t);
  bool ok = p.tools != nullptr;
  const auto pair = [&](int16_t f, int16_t g) {
    if (f < 1 || g < 1) return;
    o.F = f, o.G = g;
    const size_t i = U(f), j = U(g);
    if (!(t.MinX[i] - t.MaxX[j] < -o.Tb && t.MinX[j] - t.MaxX[i] < -o.Tb && t.MinY[j] - t.MaxY[i] < -o.Tb &&
          t.MinY[i] - t.MaxY[j] < -o.Tb))
      return;
    o.Collect();
    const std::vector<Crossing> c = o.Crossings();
    if (c.size() >= 2) {
      if (apply == 0) {
        for (const Crossing& q : c)
          view::MkDrawArc(p, q.X, q.Y, 4 * p.view.MarkerUnitsPerPixel, 0, 360, view::MkPenColour(p, 4));
      } else if (chooseByTurn == 0) {
        o.Trim(c);
      } else {
        o.TurnRule(c);
      }
    }
    o.F = f, o.G = g;
    o.PutBackSpurs();
  };
  try {
    if (ok && piece != 0) {
      for (int16_t s = 1; s <= t.PieceCount; ++s)
        if (order[U(s)] != piece) pair(piece, order[U(s)]);
    } else if (ok) {
      for (int16_t s1 = 1; s1 <= t.PieceCount; ++s1)
        for (int16_t s2 = static_cast<int16_t>(s1 + 1); s2 <= t.PieceCount; ++s2) pair(order[U(s1)], order[U(s2)]);
    }
  } catch (const Refused& r) {
    o.PutBackSpurs();
    p.output.NcFound.Count = 0;
    NcRefuse(p, r.record);
    return false;
  }
  p.output.NcFound.Count = 0;
  return ok;
}

}  // namespace marker::output
