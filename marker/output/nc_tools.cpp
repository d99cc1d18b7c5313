// marker/output: the NC tools that pick places on the cut path, inspect it
// (short segments, sharp corners, self-crossings) and take the cut lines two
// pieces share off one of them (nc_cut.h).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "geometry/tools.h"
#include "marker/output/nc_cut.h"
#include "marker/output/nc_tools_shared.h"
#include "marker/output/nc_words.h"
#include "marker/program.h"
#include "marker/view/draw.h"
#include "marker/view/numeric.h"
#include "marker/words/messages.h"

namespace marker::output {

namespace {

size_t U(int32_t k) { return static_cast<size_t>(k); }

bool Notch(int16_t c) { return c == kNcNotch || c == kNcNotchCross; }
bool KnifeUp(int16_t c) { return c == kNcMove || c == kNcMoveAlt; }

void Circle(Program& p, float x, float y, float pixels, int16_t pen) {
  view::MkDrawArc(p, x, y, pixels * p.view.MarkerUnitsPerPixel, 0, 360, view::MkPenColour(p, pen));
}

// The foot of the perpendicular from (x, y) on the line through P and Q, as
// the NC tools find it.
void Foot(float px, float py, float qx, float qy, float x, float y, float& fx, float& fy) {
  if (view::FixThousandths(px - qx) == 0) {
    fx = px, fy = y;
    if (view::FixThousandths(py - qy) == 0) fx = px, fy = py;
  } else if (view::FixThousandths(py - qy) == 0) {
    fx = x, fy = py;
  } else {
    const float m = (py - qy) / (px - qx);
    fx = (m * px + x / m - py + y) / (m + 1 / m);
    fy = (fx - px) * m + py;
  }
}

float Reach(float a, float b, float q) { return std::fabs(a - q) + std::fabs(b - q) - std::fabs(a - b); }

}  // namespace

bool NcFoundAdd(Program& p, float x, float y, int16_t piece, int32_t point) {
  NcFoundList& f = p.output.NcFound;
  if (f.Count >= kMaxNcFound) return false;
  ++f.Count;
  if (f.Entries.size() <= U(f.Count)) f.Entries.resize(U(f.Count) + 1);
  f.Entries[U(f.Count)] = {x, y, piece, point};
  return true;
}

void NcRefuse(Program& p, int16_t record) { words::MarkerMessage(p, kMkMsgNcNoRoom, NcWord(p, record)); }

bool NcIsCutSegment(const NcCutPathTable& t, int32_t i) {
  if (i < 2 || U(i) >= t.Code.size()) return false;
  const int16_t c = t.Code[U(i)], b = t.Code[U(i - 1)];
  return !KnifeUp(c) && !Notch(c) && !Notch(b);
}

bool NcLines(Program& p, float ax1, float ay1, float ax2, float ay2, float bx1, float by1, float bx2, float by2,
             float& cx, float& cy) {
  float a1 = 0, b1 = 0, c1 = 0, a2 = 0, b2 = 0, c2 = 0;
  const auto line = [](float x1, float y1, float x2, float y2, float& a, float& b, float& c) {
    const float len = std::hypot(y2 - y1, x1 - x2);
    if (len == 0) return false;
    a = (y2 - y1) / len, b = (x1 - x2) / len, c = a * x2 + b * y2;
    return true;
  };
  // A segment of no length has no line and meets nothing.
  if (!line(ax1, ay1, ax2, ay2, a1, b1, c1) || !line(bx1, by1, bx2, by2, a2, b2, c2)) return false;
  int16_t ch = 0;
  p.tools->LnLn(a1, b1, c1, a2, b2, c2, ch, cx, cy);
  return ch != 0;
}

float NcAngle(Program& p, float x1, float y1, float x2, float y2) {
  float q = 0;
  p.tools->Angles(x1, y1, x2, y2, q);
  return q;
}

void PickNcPathPlace(Program& p, int16_t mode, float x, float y, float& footX, float& footY) {
  NcCutPathTable& t = p.output.NcCutPath;
  float best = p.fabric.FabricWidth;
  t.CurrentPoint = 0;
  const auto vertices = [&](int16_t i) {
    for (int32_t k = t.Start[U(i)]; k < t.Start[U(i) + 1]; ++k) {
      if (t.Code[U(k)] >= 22) continue;
      const float dx = std::fabs(t.X[U(k)] - x), dy = std::fabs(t.Y[U(k)] - y);
      if (dx >= best || dy >= best) continue;
      const float d = std::hypot(dx, dy);
      if (d < best) best = d, t.SelectedPiece = i, t.CurrentPoint = k;
    }
  };
  const auto segments = [&](int16_t i) {
    for (int32_t k = t.Start[U(i)]; k <= t.Start[U(i) + 1] - 2; ++k) {
      // A knife-up travel is no cut segment to place anything on.
      if (t.Code[U(k)] >= 22 || t.Code[U(k) + 1] >= 22 || KnifeUp(t.Code[U(k) + 1])) continue;
      const float px = t.X[U(k)], py = t.Y[U(k)], qx = t.X[U(k) + 1], qy = t.Y[U(k) + 1];
      if (Reach(px, qx, x) > 2 * best || Reach(py, qy, y) > 2 * best) continue;
      float fx = 0, fy = 0;
      Foot(px, py, qx, qy, x, y, fx, fy);
      const float ex = Reach(px, qx, fx), ey = Reach(py, qy, fy);
      if (ex > 2 * best || ey > 2 * best) continue;
      if (ex > 0.001f || ey > 0.001f) fx = px, fy = py;
      if (std::fabs(px - fx) <= 0.001f && std::fabs(py - fy) <= 0.001f) fx = px, fy = py;
      const float d = std::hypot(x - fx, y - fy);
      if (d < best) best = d, t.SelectedPiece = i, t.CurrentPoint = k, footX = fx, footY = fy;
    }
  };
  if (mode == 3 || mode == 4) {
    const int16_t n = t.SelectedPiece;
    if (n < 1 || n > t.PieceCount) return;
    if (mode == 3) vertices(n);
    else segments(n);
    return;
  }
  for (int16_t i = 1; i <= t.PieceCount; ++i) {
    const float margin = std::min(6 * p.view.MarkerUnitsPerPixel, best);
    const size_t j = U(i);
    if (x < t.MinX[j] - margin || x > t.MaxX[j] + margin || y < t.MinY[j] - margin || y > t.MaxY[j] + margin) continue;
    if (mode == 0) {
      const float dx = std::fabs(t.LabelX[j] - x), dy = std::fabs(t.LabelY[j] - y);
      if (dx >= best || dy >= best) continue;
      const float d = std::hypot(dx, dy);
      if (d < best) best = d, t.SelectedPiece = i;
    } else if (mode == 1) {
      vertices(i);
    } else if (mode == 2) {
      segments(i);
    }
  }
}

void MarkShortSegments(Program& p, float minLength) {
  const NcCutPathTable& t = p.output.NcCutPath;
  NcFoundList& f = p.output.NcFound;
  f.Count = 0;
  const float L = minLength - 0.001f;
  bool full = false;
  for (int16_t j = 1; j <= t.PieceCount && !full; ++j) {
    bool open = false;
    for (int32_t i = t.Start[U(j)] + 1; i < t.Start[U(j) + 1] && !full; ++i) {
      // A knife-up move ends the segment before it and is none itself: it
      // closes the open run, and the next segment starts at its point.
      const bool isShort = t.Code[U(i)] == kNcCut && !Notch(t.Code[U(i - 1)]) &&
                           std::hypot(t.X[U(i)] - t.X[U(i - 1)], t.Y[U(i)] - t.Y[U(i - 1)]) < L;
      if (!isShort) {
        open = false;
      } else if (open) {
        f.Entries[U(f.Count)].Point = i;
      } else {
        full = !NcFoundAdd(p, 0, 0, j, i - 1) || !NcFoundAdd(p, 0, 0, j, i);
        if (full && f.Count % 2 == 1) --f.Count;  // never half a run
        open = true;
      }
    }
  }
  for (int16_t e = 1; e + 1 <= f.Count; e += 2)
    for (int32_t k = f.Entries[U(e)].Point + 1; k <= f.Entries[U(e) + 1].Point; ++k)
      view::MkDrawLine(p, t.X[U(k - 1)], t.Y[U(k - 1)], t.X[U(k)], t.Y[U(k)], view::MkPenColour(p, 4));
  if (full) NcRefuse(p, kNcWordFoundFull);
}

void FindSharpCorners(Program& p, float angle) {
  const NcCutPathTable& t = p.output.NcCutPath;
  NcFoundList& f = p.output.NcFound;
  f.Count = 0;
  bool full = false;
  if (p.tools) {
    for (int16_t j = 1; j <= t.PieceCount && !full; ++j) {
      for (int32_t i = t.Start[U(j)] + 1; i <= t.Start[U(j) + 1] - 2 && !full; ++i) {
        if (!NcIsCutSegment(t, i) || t.Code[U(i) + 1] != kNcCut) continue;
        const float d1 = NcAngle(p, t.X[U(i - 1)], t.Y[U(i - 1)], t.X[U(i)], t.Y[U(i)]);
        const float d2 = NcAngle(p, t.X[U(i)], t.Y[U(i)], t.X[U(i) + 1], t.Y[U(i) + 1]);
        float turn = std::fabs(d2 - d1);
        if (turn > 180) turn = 360 - turn;
        if (turn + angle >= 180) full = !NcFoundAdd(p, t.X[U(i)], t.Y[U(i)], j, i);
      }
    }
  }
  for (int16_t e = 1; e <= f.Count; ++e) Circle(p, f.Entries[U(e)].X, f.Entries[U(e)].Y, 4, 4);
  if (full) NcRefuse(p, kNcWordFoundFull);
  words::MarkerMessage(p, 80, std::to_string(f.Count));
  for (int16_t e = 1; e <= f.Count; ++e) Circle(p, f.Entries[U(e)].X, f.Entries[U(e)].Y, 4, 0);
}

void FindSelfCrossings(Program& p) {
  const NcCutPathTable& t = p.output.NcCutPath;
  NcFoundList& f = p.output.NcFound;
  f.Count = 0;
  constexpr float T = 0.001f;
  bool full = false;
  const auto X = [&](int32_t k) { return t.X[U(k)]; };
  const auto Y = [&](int32_t k) { return t.Y[U(k)]; };
  if (p.tools) {
    for (int16_t j = 1; j <= t.PieceCount && !full; ++j) {
      const int32_t first = t.Start[U(j)], end = t.Start[U(j) + 1];
      for (int32_t k = first + 1; k <= end - 3 && !full; ++k) {
        if (!NcIsCutSegment(t, k)) continue;
        const float x0 = std::min(X(k - 1), X(k)), x1 = std::max(X(k - 1), X(k));
        const float y0 = std::min(Y(k - 1), Y(k)), y1 = std::max(Y(k - 1), Y(k));
        for (int32_t m = k + 2; m < end && !full; ++m) {
          if (!NcIsCutSegment(t, m)) continue;
          const float u0 = std::min(X(m - 1), X(m)), u1 = std::max(X(m - 1), X(m));
          const float v0 = std::min(Y(m - 1), Y(m)), v1 = std::max(Y(m - 1), Y(m));
          if (!(x0 - u1 < T && u0 - x1 < T && v0 - y1 < T && y0 - v1 < T)) continue;
          float cx = 0, cy = 0;
          if (!NcLines(p, X(k - 1), Y(k - 1), X(k), Y(k), X(m - 1), Y(m - 1), X(m), Y(m), cx, cy)) continue;
          if (Reach(X(m - 1), X(m), cx) > T || Reach(Y(m - 1), Y(m), cy) > T) continue;
          if (Reach(X(k - 1), X(k), cx) > T || Reach(Y(k - 1), Y(k), cy) > T) continue;
          // The last segment of a closed run meets the first at the run's
          // start: that point is where the path closes, not a crossing.
          if (X(m) == X(k - 1) && Y(m) == Y(k - 1) && std::hypot(cx - X(m), cy - Y(m)) < T) continue;
          if (std::hypot(cx - X(m - 1), cy - Y(m - 1)) < T) cx = X(m - 1), cy = Y(m - 1);
          if (std::hypot(cx - X(m), cy - Y(m)) < T) cx = X(m), cy = Y(m);
          full = !NcFoundAdd(p, cx, cy, 0, cx == X(m) && cy == Y(m) ? m : m - 1);
        }
      }
    }
  }
  for (int16_t e = 1; e <= f.Count; ++e) Circle(p, f.Entries[U(e)].X, f.Entries[U(e)].Y, 5, 3);
  if (full) NcRefuse(p, kNcWordFoundFull);
  words::MarkerMessage(p, 81, std::to_string(f.Count));
  for (int16_t e = 1; e <= f.Count; ++e) Circle(p, f.Entries[U(e)].X, f.Entries[U(e)].Y, 5, 0);
}

/* ---- Common cut lines ------------------------------------------------------ */

namespace {

struct Corner {
  float x1, y1, x2, y2;  // the knife-up point and the M19 point after it
};
constexpr size_t kMaxCorners = 5120 / 2;

struct Common {
  Program& p;
  NcCutPathTable& t;
  float tol;
  float X(int32_t k) const { return t.X[U(k)]; }
  float Y(int32_t k) const { return t.Y[U(k)]; }

  // One end projected on the other segment; the hit, when there is one, goes
  // to the buffer and to the found list. False when the list is full.
  bool Project(float tx, float ty, float l1x, float l1y, float l2x, float l2y, bool endOfB, int32_t b1, int32_t b2,
               std::vector<std::pair<float, float>>& hits) {
    if (2 * tol < Reach(l1x, l2x, tx) || 2 * tol < Reach(l1y, l2y, ty)) return true;
    float fx = 0, fy = 0;
    Foot(l1x, l1y, l2x, l2y, tx, ty, fx, fy);
    if (Reach(l1x, l2x, fx) > 0.0002f || Reach(l1y, l2y, fy) > 0.0002f) return true;
    if (!(std::hypot(tx - fx, ty - fy) < tol)) return true;
    float hx = fx, hy = fy;
    if (endOfB) {
      hx = tx, hy = ty;
    } else {
      if (std::hypot(hx - X(b1), hy - Y(b1)) < 0.0001f) hx = X(b1), hy = Y(b1);
      if (std::hypot(hx - X(b2), hy - Y(b2)) < 0.0001f) hx = X(b2), hy = Y(b2);
    }
    if (hits.size() == 1 && hits[0].first == hx && hits[0].second == hy) return true;
    hits.emplace_back(hx, hy);
    return NcFoundAdd(p, hx, hy, 0, hx == X(b2) && hy == Y(b2) ? b2 : b1);
  }

  // The segments of piece n that come within the tolerance of piece m's
  // box (no other can pass the segment box test): their end points.
  std::vector<int32_t> Segments(int16_t n, int16_t m) const {
    std::vector<int32_t> ends;
    const size_t j = U(m);
    for (int32_t i = t.Start[U(n)] + 1; i < t.Start[U(n) + 1]; ++i) {
      if (t.Code[U(i)] == kNcMove) continue;
      if (std::min(X(i - 1), X(i)) - t.MaxX[j] >= tol || t.MinX[j] - std::max(X(i - 1), X(i)) >= tol ||
          std::min(Y(i - 1), Y(i)) - t.MaxY[j] >= tol || t.MinY[j] - std::max(Y(i - 1), Y(i)) >= tol)
        continue;
      ends.push_back(i);
    }
    return ends;
  }

  // The shared portions of A and B into the found list. False when full.
  bool Compare(int16_t a, int16_t b) {
    NcFoundList& f = p.output.NcFound;
    const std::vector<int32_t> as = Segments(a, b), bs = Segments(b, a);
    for (int32_t a2 : as) {
      const int32_t a1 = a2 - 1;
      for (int32_t b2 : bs) {
        const int32_t b1 = b2 - 1;
        if (std::min(X(a1), X(a2)) - std::max(X(b1), X(b2)) >= tol ||
            std::min(X(b1), X(b2)) - std::max(X(a1), X(a2)) >= tol ||
            std::min(Y(b1), Y(b2)) - std::max(Y(a1), Y(a2)) >= tol ||
            std::min(Y(a1), Y(a2)) - std::max(Y(b1), Y(b2)) >= tol)
          continue;
        if (!NcIsCutSegment(t, a2) || !NcIsCutSegment(t, b2)) continue;
        std::vector<std::pair<float, float>> hits;
        const int16_t before = f.Count;
        if (!Project(X(a1), Y(a1), X(b1), Y(b1), X(b2), Y(b2), false, b1, b2, hits)) return false;
        if (!Project(X(a2), Y(a2), X(b1), Y(b1), X(b2), Y(b2), false, b1, b2, hits)) return false;
        if (hits.size() < 2 && !Project(X(b1), Y(b1), X(a1), Y(a1), X(a2), Y(a2), true, b1, b2, hits)) return false;
        if (hits.size() < 2 && !Project(X(b2), Y(b2), X(a1), Y(a1), X(a2), Y(a2), true, b1, b2, hits)) return false;
        if (hits.size() < 2) {
          f.Count = before;
          continue;
        }
        float d = std::fabs(NcAngle(p, X(b1), Y(b1), X(b2), Y(b2)) - NcAngle(p, X(a1), Y(a1), X(a2), Y(a2)));
        if (d > 180) d = std::fabs(360 - d);
        if (d > 90) d = std::fabs(180 - d);
        if (d >= 12) {
          f.Count = before;
          continue;
        }
        NcFoundEntry& e1 = f.Entries[U(before) + 1];
        NcFoundEntry& e2 = f.Entries[U(before) + 2];
        view::MkDrawLine(p, e1.X, e1.Y, e2.X, e2.Y, view::MkPenColour(p, 4));
        if (e1.Point == e2.Point && std::hypot(e1.X - X(b1), e1.Y - Y(b1)) > std::hypot(e2.X - X(b1), e2.Y - Y(b1)))
          std::swap(e1.X, e2.X), std::swap(e1.Y, e2.Y);
        if (e2.Point < e1.Point) std::swap(e1, e2);
      }
    }
    return true;
  }

  // Turns the found portions into knife-up moves on B; the M19 excursions
  // that end them go to A. False, with the table as it was, when a piece
  // would not fit.
  bool Remove(int16_t a, int16_t b) {
    NcFoundList& f = p.output.NcFound;
    const auto dist = [&](const NcFoundEntry& e) { return std::hypot(e.X - X(e.Point), e.Y - Y(e.Point)); };
    for (int16_t k = 1; k + 1 <= f.Count; k += 2)
      for (int16_t j = static_cast<int16_t>(k + 2); j + 1 <= f.Count; j += 2) {
        NcFoundEntry &k1 = f.Entries[U(k)], &j1 = f.Entries[U(j)];
        if (j1.Point < k1.Point || (j1.Point == k1.Point && dist(k1) > dist(j1))) {
          std::swap(f.Entries[U(k)], f.Entries[U(j)]);
          std::swap(f.Entries[U(k) + 1], f.Entries[U(j) + 1]);
        }
      }
    t.SelectedPiece = b;
    const int32_t base = t.Start[U(b)];
    std::vector<NcPoint> q = NcPiecePoints(t, b);
    std::vector<Corner> corners;
    const auto at = [&](int32_t global) { return static_cast<size_t>(global - base); };
    for (int16_t k = static_cast<int16_t>(f.Count - 1); k >= 1; k -= 2) {
      const NcFoundEntry e1 = f.Entries[U(k)], e2 = f.Entries[U(k) + 1];
      const size_t s = at(e1.Point), e = at(e2.Point);
      if (s >= q.size() || e >= q.size()) continue;
      const bool p1IsS = e1.X == q[s].X && e1.Y == q[s].Y;
      const bool p2IsE = e2.X == q[e].X && e2.Y == q[e].Y;
      // An M19 point right after e: its excursion moves to A.
      const auto takeM19 = [&](size_t e0) {
        if (e0 + 1 < q.size() && q[e0 + 1].Code == kNcSharpCut) {
          corners.push_back({q[e0].X, q[e0].Y, q[e0 + 1].X, q[e0 + 1].Y});
          q[e0 + 1].Code = kNcMove;
        }
      };
      if (!p1IsS && !p2IsE) {
        q.insert(q.begin() + static_cast<long>(s) + 1, {{e1.X, e1.Y, kNcCut}, {e2.X, e2.Y, kNcMove}});
      } else if (!p1IsS && p2IsE) {
        q[e].Code = kNcMove;
        takeM19(e);
        q.insert(q.begin() + static_cast<long>(s) + 1, NcPoint{e1.X, e1.Y, kNcCut});
      } else if (p1IsS && !p2IsE) {
        if (q[s].Code != kNcMove) q.insert(q.begin() + static_cast<long>(s) + 1, NcPoint{e2.X, e2.Y, kNcMove});
        else q[s].X = e2.X, q[s].Y = e2.Y;
      } else {
        q[e].Code = kNcMove;
        takeM19(e);
        if (q[s].Code == kNcMove) q.erase(q.begin() + static_cast<long>(s));
      }
      if (corners.size() > kMaxCorners) {
        NcRefuse(p, kNcWordFoundFull);
        return false;
      }
    }
    std::vector<NcPoint> qa;
    if (!corners.empty()) {
      qa = NcPiecePoints(t, a);
      for (const Corner& c : corners) {
        for (size_t i = qa.size(); i-- > 1;) {
          if (Reach(qa[i - 1].X, qa[i].X, c.x1) < 0.001f && Reach(qa[i - 1].Y, qa[i].Y, c.y1) < 0.001f) {
            qa.insert(qa.begin() + static_cast<long>(i),
                      {{c.x1, c.y1, kNcCut}, {c.x2, c.y2, kNcSharpCut}, {c.x1, c.y1, kNcMove}});
            break;
          }
        }
      }
    }
    // Both pieces are put in whole or not at all.
    const int64_t grow = static_cast<int64_t>(q.size()) - (t.Start[U(b) + 1] - t.Start[U(b)]) +
                         (corners.empty() ? 0 : static_cast<int64_t>(qa.size()) - (t.Start[U(a) + 1] - t.Start[U(a)]));
    if (t.Start[U(t.PieceCount) + 1] + grow > kMaxNcPathPoints || q.size() > U(kMaxNcPiecePoints) ||
        qa.size() > U(kMaxNcPiecePoints)) {
      NcRefuse(p, kNcWordTooManyPoints);
      return false;
    }
    NcReplacePiecePoints(t, b, q);
    if (!corners.empty()) NcReplacePiecePoints(t, a, qa);
    if (!corners.empty()) t.SelectedPiece = a;
    return true;
  }
};

}  // namespace

bool RemoveCommonCutLines(Program& p, int16_t mode, int16_t piece, float tolerance) {
  NcCutPathTable& t = p.output.NcCutPath;
  NcFoundList& f = p.output.NcFound;
  const std::vector<int16_t> order = NcSerialOrder(t);
  Common c{p, t, tolerance};
  bool ok = p.tools != nullptr;
  const auto pair = [&](int16_t a, int16_t b) {
    if (a < 1 || b < 1 || a > t.PieceCount || b > t.PieceCount) return true;
    const size_t i = U(a), j = U(b);
    if (t.MinX[i] - t.MaxX[j] >= tolerance || t.MinX[j] - t.MaxX[i] >= tolerance ||
        t.MinY[j] - t.MaxY[i] >= tolerance || t.MinY[i] - t.MaxY[j] >= tolerance)
      return true;
    f.Count = 0;
    if (!c.Compare(a, b)) {
      NcRefuse(p, kNcWordFoundFull);
      return false;
    }
    if (f.Count <= 1) return true;
    if (mode == 0) {
      for (int16_t e = 1; e + 1 <= f.Count; e += 2) {
        const NcFoundEntry &e1 = f.Entries[U(e)], &e2 = f.Entries[U(e) + 1];
        view::MkDrawLine(p, e1.X, e1.Y, e2.X, e2.Y, view::MkPenColour(p, 4));
        Circle(p, e1.X, e1.Y, 3, 3);
        Circle(p, e2.X, e2.Y, 3, 3);
      }
      return true;
    }
    return c.Remove(a, b);
  };
  if (ok && piece != 0) {
    for (int16_t s = 1; s <= t.PieceCount && ok; ++s)
      if (order[U(s)] != piece) ok = pair(piece, order[U(s)]);
  } else if (ok) {
    for (int16_t s1 = 1; s1 <= t.PieceCount && ok; ++s1)
      for (int16_t s2 = static_cast<int16_t>(s1 + 1); s2 <= t.PieceCount && ok; ++s2) ok = pair(order[U(s1)], order[U(s2)]);
  }
  f.Count = 0;
  return ok;
}

std::vector<int16_t> NcSerialOrder(const NcCutPathTable& t) {
  std::vector<int16_t> order(U(t.PieceCount) + 1);
  for (int16_t j = 1; j <= t.PieceCount; ++j) {
    const int16_t s = t.Serial[U(j)];
    if (s >= 1 && s <= t.PieceCount) order[U(s)] = j;
  }
  return order;
}

}  // namespace marker::output
