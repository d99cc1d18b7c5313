// marker/placement: the push to contact and its slide (placement.h).
//
// Outlines are compared in the push frame, turned about the selection's
// centre so that every push runs toward smaller x'. Each outline is cut into
// chains that rise in y', so that a vertex is measured only against the
// edges of the other outline that span its y'. The moving piece's chains are
// its leading side, the obstacle's the side facing it: that holds for pieces
// taken clockwise and the frame counter-clockwise, so outlines stored the
// other way are reversed as they are built.
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "marker/placement/placement.h"
#include "marker/placement/strip_search.h"
#include "marker/program.h"

namespace marker::placement {

namespace {

constexpr float kTouch = 0.005f;   // a gap below this is contact
constexpr float kFlat = 0.0005f;   // a vertex this close in y' to another counts as on it
constexpr int16_t kMaxBumpBeds = 20;
constexpr int16_t kMaxSlideSteps = 99, kMaxContactChanges = 9;

double Truncated(double v) { return std::trunc(v * 100000) / 100000; }

void SinCos(float a, double& c, double& s) {
  const double r = a * 0.017453292519943278;
  c = Truncated(std::cos(r));
  s = Truncated(std::sin(r));
}

struct Window {
  float xmin, xmax, ymin, ymax;
};

// The bed holding x (its start and length), false when none or no beds.
bool BedAt(const Program& p, float x, float& start, float& length, float& width) {
  const command::MarkerFabric& f = p.fabric;
  float s = 0;
  for (int16_t j = 1; j <= std::min(f.BedCount, kMaxBumpBeds); ++j) {
    const float len = f.BedLength[static_cast<size_t>(j)];
    if (len <= 0) break;
    if (s <= x && x < s + len) {
      start = s, length = len, width = f.BedWidth[static_cast<size_t>(j)];
      return true;
    }
    s += len;
  }
  return false;
}

float PieceX(const Program& p) {
  const int16_t k = p.pieces.CurrentMarkerPiece;
  return k >= 1 && k <= p.pieces.MarkerPieceCount ? p.pieces.MarkerPieceTable[static_cast<size_t>(k)].PosX : 0;
}

// The gap entry of piece k (its number in the list), 0 when absent.
int16_t GapEntryOf(const Program& p, int16_t k) {
  const command::PieceGapTable& g = p.gaps;
  for (int16_t i = 1; i <= g.Count; ++i)
    if (g.Piece[static_cast<size_t>(i)] == k) return i;
  return 0;
}

// The chains of an outline: role 0 scans forward (rising y' with rising
// vertex numbers), role 1 backward.
void Chains(BumpOutline& o, int16_t role) {
  o.ChainCount = 0;
  const int32_t n = o.Count;
  if (n < 2) return;
  bool open = false;
  auto add = [&](int32_t v) {
    if (o.ChainCount >= kBumpChainEntries) {
      o.Unpushable = true;
      return;
    }
    o.Chains[static_cast<size_t>(++o.ChainCount)] = static_cast<int16_t>(v);
  };
  const std::vector<float>& Y = o.Y;
  if (role == 0) {
    for (int32_t j = 1; j <= n - 1; ++j) {
      const bool rising = Y[static_cast<size_t>(j)] < Y[static_cast<size_t>(j + 1)];
      if (!open && rising) add(j), open = true;
      else if (open && !rising) add(j), open = false;
    }
    if (open) add(n);
  } else {
    for (int32_t k = n; k >= 2; --k) {
      const bool rising = Y[static_cast<size_t>(k)] < Y[static_cast<size_t>(k - 1)];
      if (!open && rising) add(k), open = true;
      else if (open && !rising) add(k), open = false;
    }
    if (open) add(1);
  }
}

// The recorded contact of one obstacle.
struct Found {
  int16_t kind = 0, m = 0, n = 0;
};

// Which vertex pairs the contact follow leaves out.
struct FollowRules {
  bool on = false;
  int32_t nA = 0, nB = 0, vA = 0, vB = 0;
};

void Record(BumpContactState& b, float d, int16_t kind, int32_t m, int32_t n, Found& f) {
  if (d > 0 && d < kTouch) d = 0;
  if (d > 0) return;
  if (d > b.BumpCandidate) {
    b.BumpCandidate = d;
    f = {kind, static_cast<int16_t>(m), static_cast<int16_t>(n)};
  }
}

bool SkippedByFollow(const BumpContactState& b, const FollowRules& r, int32_t m, int32_t n) {
  if (!r.on) return false;
  const int32_t m1 = m == r.nA ? 1 : m, n1 = n == 1 ? r.nB : n;
  const int32_t nextB = r.vB == r.nB ? 2 : r.vB + 1, prevB = r.vB == 2 ? r.nB : r.vB - 1;
  const int32_t prevA = r.vA == 1 ? r.nA - 1 : r.vA - 1, nextA = r.vA == r.nA - 1 ? 1 : r.vA + 1;
  if (m1 == r.vA && n1 == r.vB) return true;
  if (b.ContactMode == 2 || b.SlideState == 3) {
    if (m1 == r.vA && n1 == nextB) return true;
    if (b.SlideState < 3 && m1 == r.vA && n1 == prevB) return true;
  }
  if (b.ContactMode == 1 || b.SlideState == 3) {
    if (m1 == prevA && n1 == r.vB) return true;
    if (b.SlideState < 3 && m1 == nextA && n1 == r.vB) return true;
  }
  return false;
}

void ChainPair(BumpContactState& b, int32_t a1, int32_t a2, int32_t b1, int32_t b2, const FollowRules& r, Found& f) {
  const BumpOutline& M = b.Moving;
  const BumpOutline& O = b.Obstacle;
  auto YM = [&](int32_t i) { return M.Y[static_cast<size_t>(i)]; };
  auto XM = [&](int32_t i) { return M.X[static_cast<size_t>(i)]; };
  auto YO = [&](int32_t i) { return O.Y[static_cast<size_t>(i)]; };
  auto XO = [&](int32_t i) { return O.X[static_cast<size_t>(i)]; };
  if (YO(b2) < YM(a1) || YM(a2) < YO(b1)) return;
  for (int32_t m = a1; m <= a2; ++m) {
    if (m < a2 && YM(m + 1) < YO(b1)) continue;
    if (YO(b2) < YM(m)) return;
    for (int32_t n = b1; n >= b2; --n) {
      if (m < a2 && YM(m + 1) < YO(n)) break;
      if (SkippedByFollow(b, r, m, n)) continue;
      auto vertexOnVertex = [&] {
        // A chain's top vertex touches only at the other chain's top: below
        // it the two spans meet, above it they part.
        if ((m == a2) != (n == b2)) return;
        Record(b, XO(n) - XM(m), 3, m, n, f);
      };
      bool applied = false;
      if (m < a2 && YM(m) < YO(n) && YO(n) < YM(m + 1)) {
        applied = true;
        const float h = YO(n) - YM(m);
        if (h < kFlat) vertexOnVertex();
        else Record(b, XO(n) - (XM(m) + (XM(m + 1) - XM(m)) * h / (YM(m + 1) - YM(m))), 1, m, n, f);
      }
      if (r.on && applied) continue;
      if (n > b2 && YO(n) < YM(m) && YM(m) < YO(n - 1)) {
        applied = true;
        const float h = YM(m) - YO(n);
        if (h < kFlat) vertexOnVertex();
        else Record(b, XO(n) + (XO(n - 1) - XO(n)) * h / (YO(n - 1) - YO(n)) - XM(m), 2, m, n, f);
      }
      if (r.on && applied) continue;
      if (YO(n) == YM(m)) vertexOnVertex();
    }
  }
}

// Chain against chain between the moving and the obstacle outline.
void ChainDistance(BumpContactState& b, const FollowRules& r, Found& f) {
  f = {};
  for (int16_t i = 1; i + 1 <= b.Moving.ChainCount; i += 2)
    for (int16_t j = 1; j + 1 <= b.Obstacle.ChainCount; j += 2)
      ChainPair(b, b.Moving.Chains[static_cast<size_t>(i)], b.Moving.Chains[static_cast<size_t>(i + 1)],
                b.Obstacle.Chains[static_cast<size_t>(j)], b.Obstacle.Chains[static_cast<size_t>(j + 1)], r, f);
  if (b.BumpTravel > -kTouch) b.BumpTravel = 0;
}

// The placed point of vertex v of a built outline (the push frame undone).
void Placed(const PushFrame& frame, const BumpOutline& o, int32_t v, float& x, float& y) {
  const double xt = o.X[static_cast<size_t>(v)] - frame.cx, yt = o.Y[static_cast<size_t>(v)] - frame.cy;
  // The truncated cosine and sine are not quite a rotation: undo the turn
  // by solving its 2 x 2 system.
  const double det = frame.c * frame.c + frame.s * frame.s;
  x = static_cast<float>((frame.c * xt + frame.s * yt) / det + frame.cx);
  y = static_cast<float>((-frame.s * xt + frame.c * yt) / det + frame.cy);
}

// The direction of P1 -> P2 in the push convention.
float Direction(float x1, float y1, float x2, float y2) {
  if (x1 == x2 && y1 == y2) return 0;
  double t = std::atan2(y2 - y1, x2 - x1) * 57.29577951308232;
  if (t < 0) t += 360;
  double q = 180 - t;
  if (q < 0) q += 360;
  return static_cast<float>(q);
}

// Pieces clockwise, the frame counter-clockwise, by the sign of the area.
void Orient(BumpOutline& o, bool clockwise) {
  double twice = 0;
  for (int32_t k = 2; k <= o.Count; ++k)
    twice += static_cast<double>(o.X[static_cast<size_t>(k)] - o.X[static_cast<size_t>(k - 1)]) *
             (o.Y[static_cast<size_t>(k)] + o.Y[static_cast<size_t>(k - 1)]);
  if ((twice > 0) != clockwise) {
    std::reverse(o.X.begin() + 1, o.X.begin() + 1 + o.Count);
    std::reverse(o.Y.begin() + 1, o.Y.begin() + 1 + o.Count);
  }
}

// The laid pieces as one push finds them, with their boxes in one place:
// no piece but the pushed ones moves while it lasts, so the others' boxes
// stand as taken. The pushed ones are listed too, in their order, to be
// read as they lie.
struct LaidBoxes {
  struct Entry {
    int16_t k;
    bool pushed;
    float xmin, xmax, ymin, ymax;
  };
  std::vector<Entry> entries;  // by piece number
};

LaidBoxes LaidBoxesOf(const Program& p) {
  const files::MarkerPieceSet& m = p.pieces;
  const MarkerSelection& sel = p.selection;
  auto pushed = [&](int16_t k) {
    if (k == m.CurrentMarkerPiece) return true;
    for (int16_t i = 1; i <= sel.Count; ++i)
      if (sel.Pieces[static_cast<size_t>(i)] == k) return true;
    return false;
  };
  LaidBoxes laid;
  for (int16_t k = 1; k <= m.MarkerPieceCount; ++k) {
    const files::MarkerPiece& mp = m.MarkerPieceTable[static_cast<size_t>(k)];
    const bool moves = pushed(k);
    if (moves || mp.LaidFlag > 0) laid.entries.push_back({k, moves, mp.PlacedXMin, mp.PlacedXMax, mp.PlacedYMin, mp.PlacedYMax});
  }
  return laid;
}

// Whether laid piece mp, built as an obstacle without an allowance, would
// lie wholly beside the moving outline or behind its travel: its box
// turned into the frame holds every point of its built outline, within the
// rounding of the turn, so the outline need not be built to know.
bool MissesMoving(const PushFrame& frame, float xmin, float xmax, float ymin, float ymax, const BumpOutline& m, float travel) {
  double xlo = 0, xhi = 0, ylo = 0, yhi = 0, size = std::fabs(frame.cx) + std::fabs(frame.cy) + 1;
  bool first = true;
  for (const float x : {xmin, xmax})
    for (const float y : {ymin, ymax}) {
      const double xt = x - frame.cx, yt = y - frame.cy;
      const double xf = xt * frame.c - yt * frame.s + frame.cx, yf = xt * frame.s + yt * frame.c + frame.cy;
      if (first) xlo = xhi = xf, ylo = yhi = yf, first = false;
      xlo = std::min(xlo, xf), xhi = std::max(xhi, xf), ylo = std::min(ylo, yf), yhi = std::max(yhi, yf);
      size += std::fabs(x) + std::fabs(y);
    }
  if (!std::isfinite(size)) return false;
  // Far more than a float's step of the largest number turned.
  const double margin = 1e-5 * size;
  const float front = m.XMin + travel;
  return m.YMax <= ylo - margin || yhi + margin <= m.YMin || front >= xhi + margin || m.XMax <= xlo - margin;
}

void TurnIntoFrame(const PushFrame& frame, BumpOutline& o) {
  for (int32_t k = 1; k <= o.Count; ++k) {
    const double x = o.X[static_cast<size_t>(k)] - frame.cx, y = o.Y[static_cast<size_t>(k)] - frame.cy;
    o.X[static_cast<size_t>(k)] = static_cast<float>(x * frame.c - y * frame.s + frame.cx);
    o.Y[static_cast<size_t>(k)] = static_cast<float>(x * frame.s + y * frame.c + frame.cy);
  }
}

}  // namespace

void DrawSelection(Program& p, int16_t mode) {
  const int16_t piece = mode == 2 ? -2 : mode == 1 ? -1 : mode == 0 ? 1 : 0;
  auto draw = [&](int16_t k) {
    if (k >= 1 && k <= p.pieces.MarkerPieceCount && Drawing().Piece) Drawing().Piece(p, k, piece);
  };
  MarkerSelection& sel = p.selection;
  if (sel.Count > 0)
    for (int16_t i = 1; i <= sel.Count; ++i) draw(sel.Pieces[static_cast<size_t>(i)]);
  else
    draw(p.pieces.CurrentMarkerPiece);
  if (mode == 0) sel.Count = 0;
}

SelectionBox GetSelectionBox(const Program& p) {
  SelectionBox r;
  const files::MarkerPieceSet& m = p.pieces;
  bool any = false;
  auto unite = [&](int16_t k) {
    if (k < 1 || k > m.MarkerPieceCount) return;
    const files::MarkerPiece& mp = m.MarkerPieceTable[static_cast<size_t>(k)];
    if (!any) r.XMin = mp.PlacedXMin, r.XMax = mp.PlacedXMax, r.YMin = mp.PlacedYMin, r.YMax = mp.PlacedYMax;
    r.XMin = std::min(r.XMin, mp.PlacedXMin), r.XMax = std::max(r.XMax, mp.PlacedXMax);
    r.YMin = std::min(r.YMin, mp.PlacedYMin), r.YMax = std::max(r.YMax, mp.PlacedYMax);
    any = true;
  };
  if (p.selection.Count > 0)
    for (int16_t i = 1; i <= p.selection.Count; ++i) unite(p.selection.Pieces[static_cast<size_t>(i)]);
  else
    unite(m.CurrentMarkerPiece);
  if (p.gaps.PieceGapSetting < 0 && p.gaps.Count > 0) {
    const float g = p.gaps.Value[1];
    r.XMin += g, r.XMax -= g, r.YMin += g, r.YMax -= g;
  }
  r.CX = (r.XMin + r.XMax) / 2;
  r.CY = (r.YMin + r.YMax) / 2;
  return r;
}

void BuildBumpOutline(Program& p, int16_t role, int16_t piece, float a) {
  BumpContactState& b = p.bump;
  BumpOutline& o = role == 0 ? b.Moving : b.Obstacle;
  const files::MarkerPieceSet& m = p.pieces;
  const files::MarkerPiece& mp = m.MarkerPieceTable[static_cast<size_t>(std::clamp<int16_t>(piece, 0, m.MarkerPieceCount))];
  const files::PointStore& s = m.MarkerPointStore;
  PushFrame& frame = b.Frame;
  SinCos(a, frame.c, frame.s);
  o.Unpushable = false;
  o.Count = 0;
  const int32_t n = mp.OutlineCount;
  // As an obstacle, a piece too big to follow stops a push at its box.
  auto asBox = [&] {
    const float xs[] = {mp.PlacedXMin, mp.PlacedXMin, mp.PlacedXMax, mp.PlacedXMax, mp.PlacedXMin};
    const float ys[] = {mp.PlacedYMin, mp.PlacedYMax, mp.PlacedYMax, mp.PlacedYMin, mp.PlacedYMin};
    for (int k = 0; k < 5; ++k) o.X[static_cast<size_t>(k + 1)] = xs[k], o.Y[static_cast<size_t>(k + 1)] = ys[k];
    o.Count = 5;
  };
  if (n > kBumpOutlineSlots) {
    o.Unpushable = true;
    if (role == 0) return;
    asBox();
  } else {
    for (int32_t k = 0; k < n; ++k) {
      const size_t at = files::PointStore::At(mp.FirstPoint + k);
      o.X[static_cast<size_t>(k + 1)] = s.PlacedX[at];
      o.Y[static_cast<size_t>(k + 1)] = s.PlacedY[at];
    }
    o.Count = n;
  }
  Orient(o, piece != 0);
  if (piece == 0 && o.Count >= 5) {
    float start = 0, length = 0, width = 0;
    if (BedAt(p, PieceX(p), start, length, width)) {
      o.Y[3] = o.Y[4] = width;
      if (mp.PlacedXMin < start && start < mp.PlacedXMax) o.X[1] = o.X[4] = o.X[5] = start;
      if (mp.PlacedXMin < start + length && start + length < mp.PlacedXMax) o.X[2] = o.X[3] = start + length;
    }
    // Every piece's allowance moves the moving outline in (below), which
    // lets it overlap the pieces, never the fabric's edges: the frame moves
    // in by as much, so that the whole outline stops at them.
    const command::PieceGapTable& g = p.gaps;
    if (o.Count == 5 && g.PieceGapSetting < 0 && g.Count > 0 && g.Value[1] > 0) {
      const float d = g.Value[1];
      o.X[1] += d, o.X[4] += d, o.X[5] += d, o.X[2] -= d, o.X[3] -= d;
      o.Y[1] += d, o.Y[2] += d, o.Y[5] += d, o.Y[3] -= d, o.Y[4] -= d;
    }
  }
  TurnIntoFrame(p.bump.Frame, o);
  // The allowance: an obstacle of the list by its own value, the moving
  // pieces by the first while it applies to all.
  command::PieceGapTable& g = p.gaps;
  const bool offset = (role == 1 && g.PieceGapSetting > 0) || (role == 0 && g.PieceGapSetting < 0 && g.Count > 0);
  if (offset && o.Count >= 3) {
    PieceOutlineBuffer& w = p.outline;
    for (int32_t k = 1; k <= o.Count; ++k) w.X[static_cast<size_t>(k)] = o.X[static_cast<size_t>(k)], w.Y[static_cast<size_t>(k)] = o.Y[static_cast<size_t>(k)];
    w.Count = o.Count;
    int16_t mode = 1, count = static_cast<int16_t>(std::min<int32_t>(o.Count, kOffsetSlots));
    OffsetPieceOutline(p, mode, count);
    if (w.OffsetCount >= 3) {
      for (int32_t k = 1; k <= w.OffsetCount; ++k)
        o.X[static_cast<size_t>(k)] = w.OffsetX[static_cast<size_t>(k)], o.Y[static_cast<size_t>(k)] = w.OffsetY[static_cast<size_t>(k)];
      o.Count = w.OffsetCount;
    }
  }
  if (role == 1 && g.PieceGapSetting > 0) g.PieceGapSetting = 0;
  const int32_t last = role == 0 ? o.Count - 1 : o.Count;
  o.XMin = o.XMax = o.X[1], o.YMin = o.YMax = o.Y[1];
  for (int32_t k = 2; k <= last; ++k) {
    o.XMin = std::min(o.XMin, o.X[static_cast<size_t>(k)]), o.XMax = std::max(o.XMax, o.X[static_cast<size_t>(k)]);
    o.YMin = std::min(o.YMin, o.Y[static_cast<size_t>(k)]), o.YMax = std::max(o.YMax, o.Y[static_cast<size_t>(k)]);
  }
  o.X[static_cast<size_t>(o.Count + 1)] = o.X[static_cast<size_t>(o.Count)];
  o.Y[static_cast<size_t>(o.Count + 1)] = o.Y[static_cast<size_t>(o.Count)];
  Chains(o, role);
  if (role == 1 && o.Unpushable && o.Count != 5) {
    asBox();
    Orient(o, true);
    TurnIntoFrame(p.bump.Frame, o);
    o.XMin = o.XMax = o.X[1], o.YMin = o.YMax = o.Y[1];
    for (int32_t k = 2; k <= o.Count; ++k) {
      o.XMin = std::min(o.XMin, o.X[static_cast<size_t>(k)]), o.XMax = std::max(o.XMax, o.X[static_cast<size_t>(k)]);
      o.YMin = std::min(o.YMin, o.Y[static_cast<size_t>(k)]), o.YMax = std::max(o.YMax, o.Y[static_cast<size_t>(k)]);
    }
    Chains(o, role);
  }
}

namespace {

// The push's travel (ComputeBumpTravel), the laid pieces taken from `laid`
// when the push keeps them.
void BumpTravel(Program& p, int16_t mode, float a, const LaidBoxes* laid) {
  BumpContactState& b = p.bump;
  files::MarkerPieceSet& m = p.pieces;
  const SelectionBox box = GetSelectionBox(p);
  PushFrame& frame = b.Frame;
  frame.cx = box.CX, frame.cy = box.CY;
  SinCos(a, frame.c, frame.s);
  const files::MarkerPiece& fr = m.MarkerPieceTable[0];
  Window w{fr.PlacedXMin, fr.PlacedXMax, fr.PlacedYMin, fr.PlacedYMax};
  if (a >= 0 && a < 90) w.xmax = box.XMax, w.ymin = box.YMin;
  else if (a > 90 && a < 180) w.xmin = box.XMin, w.ymin = box.YMin;
  else if (a > 180 && a < 270) w.xmin = box.XMin, w.ymax = box.YMax;
  else if (a > 270) w.xmax = box.XMax, w.ymax = box.YMax;
  float start = 0, length = 0, width = 0;
  if (BedAt(p, PieceX(p), start, length, width)) {
    w.ymax = std::min(w.ymax, width);
    w.xmin = std::max(w.xmin, start);
    w.xmax = std::min(w.xmax, start + length);
  }

  int16_t follower = -1;
  float followStart = b.BumpTravel;
  const int16_t current = m.CurrentMarkerPiece;
  // The contact of the last step: how far the pieces can slide along it.
  auto follow = [&] {
    b.ContactChanged = 0;
    BuildBumpOutline(p, 0, current, a);
    if (b.Moving.Unpushable) return;
    p.gaps.PieceGapSetting = p.gaps.PieceGapSetting < 0 ? p.gaps.PieceGapSetting : int16_t{0};
    BuildBumpOutline(p, 1, b.ContactPiece, a);
    followStart = b.BumpTravel;
    const BumpOutline& M = b.Moving;
    const BumpOutline& O = b.Obstacle;
    FollowRules r{true, M.Count, O.Count, b.MovingVertex, b.ObstacleVertex};
    if (r.vA == r.nA) r.vA = 1;
    if (r.vB == 1) r.vB = r.nB;
    b.MovingVertex = static_cast<int16_t>(r.vA), b.ObstacleVertex = static_cast<int16_t>(r.vB);
    auto XM = [&](int32_t i) { return M.X[static_cast<size_t>(std::clamp<int32_t>(i, 1, M.Count))]; };
    auto XO = [&](int32_t i) { return O.X[static_cast<size_t>(std::clamp<int32_t>(i, 1, O.Count))]; };
    if (b.SlideState == 3) b.BumpTravel = -p.fabric.MarkerLengthLimit;
    else if (b.ContactMode == 2 && b.SlideState == 2) b.BumpTravel = XO(r.vB) - XM(r.vA);
    else if (b.ContactMode == 2 && b.SlideState == 1) b.BumpTravel = XO(r.vB - 1) - XM(r.vA);
    else if (b.ContactMode == 1 && b.SlideState == 2) b.BumpTravel = XO(r.vB) - XM(r.vA + 1);
    else if (b.ContactMode == 1 && b.SlideState == 1) b.BumpTravel = XO(r.vB) - XM(r.vA);
    b.BumpCandidate = b.BumpTravel;
    Found f;
    ChainDistance(b, r, f);
    if (b.BumpCandidate > b.BumpTravel) {
      b.BumpTravel = b.BumpCandidate;
      b.ContactChanged = 1;
      b.NextPiece = b.ContactPiece, b.NextMode = f.kind, b.NextMoving = f.m, b.NextObstacle = f.n;
    }
    follower = current;
  };

  auto obstacle = [&](int16_t k, int16_t mover, bool prefilter, const SelectionBox& sb) {
    if (prefilter) {
      const files::MarkerPiece& ob = m.MarkerPieceTable[static_cast<size_t>(k)];
      float xmin = ob.PlacedXMin, xmax = ob.PlacedXMax, ymin = ob.PlacedYMin, ymax = ob.PlacedYMax;
      if (p.gaps.Count > 0 && p.gaps.PieceGapSetting >= 0) {
        p.gaps.PieceGapSetting = GapEntryOf(p, k);
        if (p.gaps.PieceGapSetting > 0) {
          const float g = p.gaps.Value[static_cast<size_t>(p.gaps.PieceGapSetting)];
          xmin += g, xmax -= g, ymin += g, ymax -= g;
        }
      }
      const float t = b.BumpTravel;
      auto skip = [&] {
        if (p.gaps.PieceGapSetting > 0) p.gaps.PieceGapSetting = 0;
      };
      if (!(ymin + t < sb.YMax && sb.YMin + t < ymax && xmin + t < sb.XMax && sb.XMin + t < xmax)) return skip();
      if (xmax <= w.xmin || w.xmax <= xmin || ymax <= w.ymin || w.ymax <= ymin) return skip();
      if (mode == 1 && k == b.ContactPiece && mover == follower) return skip();
      if (p.gaps.PieceGapSetting <= 0 && MissesMoving(frame, ob.PlacedXMin, ob.PlacedXMax, ob.PlacedYMin, ob.PlacedYMax, b.Moving, b.BumpTravel))
        return;
    } else if (p.gaps.PieceGapSetting > 0) {
      p.gaps.PieceGapSetting = 0;
    }
    BuildBumpOutline(p, 1, k, a);
    const BumpOutline& M = b.Moving;
    const BumpOutline& O = b.Obstacle;
    if (M.YMax <= O.YMin || O.YMax <= M.YMin || M.XMin + b.BumpTravel >= O.XMax || M.XMax <= O.XMin) return;
    Found f;
    FollowRules none;
    ChainDistance(b, none, f);
    if (b.BumpCandidate > b.BumpTravel) {
      b.BumpTravel = b.BumpCandidate;
      m.CurrentMarkerPiece = mover;
      if (mode == 0) {
        b.ContactPiece = k, b.ContactMode = f.kind, b.MovingVertex = f.m, b.ObstacleVertex = f.n;
      } else {
        b.NextPiece = k, b.NextMode = f.kind, b.NextMoving = f.m, b.NextObstacle = f.n;
        b.ContactChanged = 1;
      }
    }
  };
  auto allObstacles = [&](int16_t mover, const SelectionBox& sb) {
    if (laid) {
      for (const LaidBoxes::Entry& e : laid->entries) {
        if (e.pushed) {
          if (m.MarkerPieceTable[static_cast<size_t>(e.k)].LaidFlag > 0) obstacle(e.k, mover, true, sb);
          continue;
        }
        // Without allowances a piece the box tests pass over leaves no
        // trace: the same tests on the box kept.
        if (p.gaps.Count == 0 && p.gaps.PieceGapSetting <= 0) {
          const float t = b.BumpTravel;
          if (!(e.ymin + t < sb.YMax && sb.YMin + t < e.ymax && e.xmin + t < sb.XMax && sb.XMin + t < e.xmax)) continue;
          if (e.xmax <= w.xmin || w.xmax <= e.xmin || e.ymax <= w.ymin || w.ymax <= e.ymin) continue;
          if (!(mode == 1 && e.k == b.ContactPiece && mover == follower) &&
              MissesMoving(frame, e.xmin, e.xmax, e.ymin, e.ymax, b.Moving, b.BumpTravel))
            continue;
        }
        obstacle(e.k, mover, true, sb);
      }
    } else {
      for (int16_t k = 1; k <= m.MarkerPieceCount; ++k)
        if (m.MarkerPieceTable[static_cast<size_t>(k)].LaidFlag > 0) obstacle(k, mover, true, sb);
    }
    obstacle(0, mover, false, sb);
  };

  const MarkerSelection& sel = p.selection;
  bool pushable = true;
  if (sel.Count == 1) {
    const int16_t mover = sel.Pieces[1];
    if (mode == 1) follow();
    BuildBumpOutline(p, 0, mover, a);
    pushable = !b.Moving.Unpushable;
    if (pushable) allObstacles(mover, box);
  } else {
    if (mode == 1) follow();
    float ux0 = 0, ux1 = 0, uy0 = 0, uy1 = 0;
    for (int16_t i = 1; i <= sel.Count && pushable; ++i) {
      BuildBumpOutline(p, 0, sel.Pieces[static_cast<size_t>(i)], a);
      pushable = !b.Moving.Unpushable;
      const BumpOutline& M = b.Moving;
      if (i == 1) ux0 = M.XMin, ux1 = M.XMax, uy0 = M.YMin, uy1 = M.YMax;
      ux0 = std::min(ux0, M.XMin), ux1 = std::max(ux1, M.XMax), uy0 = std::min(uy0, M.YMin), uy1 = std::max(uy1, M.YMax);
    }
    for (int16_t i = 1; i <= sel.Count && pushable; ++i) {
      const int16_t mover = sel.Pieces[static_cast<size_t>(i)];
      BuildBumpOutline(p, 0, mover, a);
      b.Moving.XMin = ux0, b.Moving.XMax = ux1, b.Moving.YMin = uy0, b.Moving.YMax = uy1;
      allObstacles(mover, box);
    }
  }
  if (!pushable) b.BumpTravel = 0;  // an outline past the work arrays does not move
  if (mode == 1 && followStart == 0 && b.BumpTravel < 0 && b.ContactPiece > 0) b.SlidFromTouch = 1;
  if (b.ErasePending) DrawSelection(p, -1);
  if (b.BumpTravel != 0) {
    p.matched.MoveDeltaX = static_cast<float>(b.BumpTravel * frame.c);
    p.matched.MoveDeltaY = static_cast<float>(-b.BumpTravel * frame.s);
    MoveSelectionBy(p);
  }
  b.ErasePending = 0;
}

}  // namespace

void ComputeBumpTravel(Program& p, int16_t mode, float a) { BumpTravel(p, mode, a, nullptr); }

void NextSlideDirection(Program& p, int16_t mode, float& a) {
  BumpContactState& b = p.bump;
  const float a0 = a;
  const SelectionBox box = GetSelectionBox(p);
  b.Frame.cx = box.CX, b.Frame.cy = box.CY;
  BuildBumpOutline(p, 0, p.pieces.CurrentMarkerPiece, a0);
  const int16_t keepGap = p.gaps.PieceGapSetting;
  if (keepGap > 0) p.gaps.PieceGapSetting = 0;
  BuildBumpOutline(p, 1, b.ContactPiece, a0);
  const BumpOutline& M = b.Moving;
  const BumpOutline& O = b.Obstacle;
  const int32_t nA = M.Count, nB = O.Count;
  int32_t vA = b.MovingVertex == nA ? 1 : b.MovingVertex;
  int32_t vB = b.ObstacleVertex == 1 ? nB : b.ObstacleVertex;
  auto wrapA = [&](int32_t v) { return std::clamp<int32_t>(v, 1, std::max<int32_t>(nA, 1)); };
  auto wrapB = [&](int32_t v) { return std::clamp<int32_t>(v, 1, std::max<int32_t>(nB, 1)); };
  auto nextB = [&](int32_t v) { return v == nB ? 2 : v + 1; };
  auto prevB = [&](int32_t v) { return v == 2 ? nB : v - 1; };
  auto prevA = [&](int32_t v) { return v == 1 ? nA - 1 : v - 1; };
  auto nextA = [&](int32_t v) { return v == nA - 1 ? 1 : v + 1; };

  struct Turn {
    int16_t state;
    float dir, delta;
  };
  auto turn = [&](float x1, float y1, float x2, float y2) {
    const float phi = Direction(x1, y1, x2, y2);
    float delta = phi - a0;
    if (delta < 0) delta += 360;
    if (delta < 90) return Turn{1, phi, delta};
    if (delta > 90 && delta <= 180) {
      float d = phi - 180;
      if (d < 0) d += 360;
      return Turn{2, d, delta};
    }
    return Turn{0, a0, delta};
  };
  auto movingEdge = [&](int32_t v) {
    float x1, y1, x2, y2;
    Placed(p.bump.Frame, M, wrapA(v), x1, y1);
    Placed(p.bump.Frame, M, wrapA(v + 1), x2, y2);
    return turn(x1, y1, x2, y2);
  };
  auto contactEdge = [&](int32_t v, int32_t to) {
    float x1, y1, x2, y2;
    Placed(p.bump.Frame, O, wrapB(v), x1, y1);
    Placed(p.bump.Frame, O, wrapB(to), x2, y2);
    return turn(x1, y1, x2, y2);
  };
  Turn tm{}, to{};
  auto both = [&](int32_t oFrom, int32_t oTo) {
    to = contactEdge(oFrom, oTo);
    tm = movingEdge(vA);
    b.SlideState = tm.state;
    a = tm.dir;
  };
  // Rule one after state 1 situations, rule two after state 2; false when
  // mode 0 returns early.
  auto ruleOne = [&]() -> bool {
    if (b.SlideState == 1 && to.state == 1 && to.delta < tm.delta) b.ContactMode = 1, a = tm.dir;
    else if (b.SlideState == 1 && to.state == 1) b.ContactMode = 2, ++vA, a = to.dir;
    else if (b.SlideState == 1 && to.state == 0) b.ContactMode = 1;
    else if (b.SlideState == 0 && to.state == 1) b.ContactMode = 2, b.SlideState = 1, ++vA, a = to.dir;
    else if (mode == 0) return b.SlideState = 0, false;
    else if (b.SlideState == 0 && to.state == 0) b.SlideState = 3, ++vA, a = a0;
    else b.SlideState = 0;
    return true;
  };
  auto ruleTwo = [&]() -> bool {
    if (b.SlideState == 2 && to.state == 2 && to.delta < tm.delta) b.ContactMode = 2, a = to.dir;
    else if (b.SlideState == 2 && to.state == 2) b.ContactMode = 1, --vB;
    else if (b.SlideState == 2 && to.state == 0) b.ContactMode = 1, --vB;
    else if (b.SlideState == 0 && to.state == 2) b.ContactMode = 2, b.SlideState = 2, a = to.dir;
    else if (mode == 0) return b.SlideState = 0, false;
    else if (b.SlideState == 0 && to.state == 0) b.SlideState = 3, --vB, a = a0;
    else b.SlideState = 0;
    return true;
  };

  if (mode == 0) {
    if (b.ContactMode == 1) {
      tm = movingEdge(vA);
      b.SlideState = tm.state, a = tm.dir;
    } else if (b.ContactMode == 2) {
      to = contactEdge(vB, vB - 1);
      b.SlideState = to.state, a = to.dir;
    } else {
      vB = nextB(vB);
      both(vB, prevB(vB));
      if (!ruleTwo()) {
        vB = prevB(vB);
        vA = prevA(vA);
        both(vB, vB - 1);
        ruleOne();
      }
    }
  } else {
    const int16_t s = b.SlideState, cm = b.ContactMode;
    if (s == 1 && cm == 2) {
      vB = prevB(vB), vA = prevA(vA);
      both(vB, vB - 1);
      ruleOne();
    } else if (s == 2 && cm == 1) {
      vB = nextB(vB), vA = nextA(vA);
      both(vB, vB - 1);
      ruleTwo();
    } else if (s == 2 && cm == 2) {
      vB = nextB(vB);
      both(vB, vB - 1);
      ruleTwo();
    } else {
      vA = prevA(vA);
      both(vB, vB - 1);
      ruleOne();
    }
  }
  b.MovingVertex = static_cast<int16_t>(vA);
  b.ObstacleVertex = static_cast<int16_t>(vB);
  p.gaps.PieceGapSetting = keepGap;
}

namespace {

// The placed outline of piece k.
SearchShape PlacedOutline(Program& p, int16_t k) {
  const files::MarkerPiece& mp = p.pieces.Piece(k);
  const files::PointStore& st = p.pieces.MarkerPointStore;
  SearchShape s;
  for (int32_t i = 0; i < mp.OutlineCount; ++i) {
    const size_t at = files::PointStore::At(mp.FirstPoint + i);
    s.X.push_back(st.PlacedX[at]), s.Y.push_back(st.PlacedY[at]);
  }
  if (s.X.size() > 1 && s.X.front() == s.X.back() && s.Y.front() == s.Y.back()) s.X.pop_back(), s.Y.pop_back();
  return s;
}

// The placed outline of piece k with every edge moved in by the allowance
// of gap entry `entry` (-1 every piece's, 0 none), as the push moves it in.
SearchShape AllowedOutline(Program& p, int16_t k, int16_t entry) {
  SearchShape s = PlacedOutline(p, k);
  const size_t n = s.X.size();
  if (entry == 0 || n < 3 || n + 1 > static_cast<size_t>(kOffsetSlots)) return s;
  // Clockwise, as the push orients a piece: the offset moves its edges in.
  double twice = 0;
  for (size_t i = 0; i < n; ++i) twice += (s.X[(i + 1) % n] - s.X[i]) * (s.Y[(i + 1) % n] + s.Y[i]);
  if (twice < 0) std::reverse(s.X.begin(), s.X.end()), std::reverse(s.Y.begin(), s.Y.end());
  PieceOutlineBuffer& w = p.outline;
  for (size_t i = 0; i <= n; ++i) w.X[i + 1] = static_cast<float>(s.X[i % n]), w.Y[i + 1] = static_cast<float>(s.Y[i % n]);
  w.Count = static_cast<int16_t>(n + 1);
  const int16_t keep = p.gaps.PieceGapSetting;
  p.gaps.PieceGapSetting = entry;
  int16_t mode = 1, count = static_cast<int16_t>(n + 1);
  OffsetPieceOutline(p, mode, count);
  p.gaps.PieceGapSetting = keep;
  if (w.OffsetCount < 3) return s;
  SearchShape in;
  for (int32_t i = 1; i <= w.OffsetCount; ++i) in.X.push_back(w.OffsetX[static_cast<size_t>(i)]), in.Y.push_back(w.OffsetY[static_cast<size_t>(i)]);
  if (in.X.front() == in.X.back() && in.Y.front() == in.Y.back()) in.X.pop_back(), in.Y.pop_back();
  return in;
}

// The outlines of the laid pieces a push has tested against, made ready
// once: none of them moves while the push lasts. A push meets few.
struct KeptOutlines {
  std::vector<std::pair<int16_t, std::shared_ptr<const CrossOutline>>> outlines;
  std::shared_ptr<const CrossOutline>& Of(int16_t k) {
    for (auto& [j, o] : outlines)
      if (j == k) return o;
    return outlines.emplace_back(k, nullptr).second;
  }
};

// Whether a moving piece overlaps a laid one beyond the allowance the push
// gives them: every piece's moves the moving outline in, a piece's own
// the obstacle's.
bool MovingOverlaps(Program& p, const LaidBoxes& laid, KeptOutlines& kept) {
  files::MarkerPieceSet& m = p.pieces;
  const command::PieceGapTable& g = p.gaps;
  const bool all = g.PieceGapSetting < 0 && g.Count > 0;
  std::vector<int16_t> moving;
  if (p.selection.Count > 0)
    for (int16_t i = 1; i <= p.selection.Count; ++i) moving.push_back(p.selection.Pieces[static_cast<size_t>(i)]);
  else
    moving.push_back(m.CurrentMarkerPiece);
  for (int16_t k : moving) {
    if (k < 1 || k > m.MarkerPieceCount) continue;
    const files::MarkerPiece& a = m.Piece(k);
    std::shared_ptr<const CrossOutline> shape;
    for (const LaidBoxes::Entry& e : laid.entries) {
      const int16_t j = e.k;
      if (!e.pushed && (e.xmax <= a.PlacedXMin || a.PlacedXMax <= e.xmin || e.ymax <= a.PlacedYMin || a.PlacedYMax <= e.ymin))
        continue;
      const files::MarkerPiece& o = m.Piece(j);
      if (j == k || o.LaidFlag <= 0 || o.PlacedXMax <= a.PlacedXMin || a.PlacedXMax <= o.PlacedXMin ||
          o.PlacedYMax <= a.PlacedYMin || a.PlacedYMax <= o.PlacedYMin)
        continue;
      if (!shape) shape = PrepareCrossOutline(AllowedOutline(p, k, all ? int16_t{-1} : int16_t{0}));
      // A pushed piece moves with the push: its outline is built as it lies.
      std::shared_ptr<const CrossOutline> fresh;
      std::shared_ptr<const CrossOutline>& other = e.pushed ? fresh : kept.Of(j);
      if (!other) other = PrepareCrossOutline(AllowedOutline(p, j, all ? int16_t{0} : GapEntryOf(p, j)));
      // Single-precision slides along an edge stay within a hair of it.
      const float size = std::max({a.PlacedXMax - a.PlacedXMin, a.PlacedYMax - a.PlacedYMin, o.PlacedXMax - o.PlacedXMin,
                                   o.PlacedYMax - o.PlacedYMin});
      if (OutlinesCross(*shape, *other, 1e-4 * size)) return true;
    }
  }
  return false;
}

// Whether a moving piece's whole outline leaves the frame, or the bed it
// lies in, by more than a float's step: an allowance moves the outline in
// at a sharp corner farther than the frame moves in.
bool MovingLeavesFrame(Program& p) {
  files::MarkerPieceSet& m = p.pieces;
  const files::MarkerPiece& fr = m.MarkerPieceTable[0];
  std::vector<int16_t> moving;
  if (p.selection.Count > 0)
    for (int16_t i = 1; i <= p.selection.Count; ++i) moving.push_back(p.selection.Pieces[static_cast<size_t>(i)]);
  else
    moving.push_back(m.CurrentMarkerPiece);
  float start = 0, length = 0, width = 0;
  const bool bed = BedAt(p, PieceX(p), start, length, width);
  for (int16_t k : moving) {
    if (k < 1 || k > m.MarkerPieceCount) continue;
    const files::MarkerPiece& a = m.Piece(k);
    const float step = 1e-6f * std::max({1.0f, std::fabs(fr.PlacedXMax), std::fabs(fr.PlacedYMax)});
    if (a.PlacedXMin < fr.PlacedXMin - step || a.PlacedXMax > fr.PlacedXMax + step || a.PlacedYMin < fr.PlacedYMin - step ||
        a.PlacedYMax > fr.PlacedYMax + step)
      return true;
    if (bed && (a.PlacedXMin < start - step || a.PlacedXMax > start + length + step || a.PlacedYMax > width + step)) return true;
  }
  return false;
}

// Takes the last move of the selection (MoveDeltaX, MoveDeltaY) back.
void TakeBackMove(Program& p) {
  p.matched.MoveDeltaX = -p.matched.MoveDeltaX;
  p.matched.MoveDeltaY = -p.matched.MoveDeltaY;
  MoveSelectionBy(p);
}

}  // namespace

void BumpPiece(Program& p, float a) {
  BumpContactState& b = p.bump;
  // A move in single precision can end a slide inside the outline it
  // follows, or an allowance take a sharp corner past the frame; such a
  // move is taken back and the push ends where it was.
  const LaidBoxes laid = LaidBoxesOf(p);
  KeptOutlines kept;
  const bool freeAtStart = !MovingOverlaps(p, laid, kept), insideAtStart = !MovingLeavesFrame(p);
  auto overlapped = [&] {
    if (!(freeAtStart && MovingOverlaps(p, laid, kept)) && !(insideAtStart && MovingLeavesFrame(p))) return false;
    TakeBackMove(p);
    return true;
  };
  b.ContactChanges = 0, b.SlideSteps = 0, b.SlideState = 3, b.LastSlideState = 3;
  b.BumpTravel = -p.fabric.MarkerLengthLimit;
  b.BumpCandidate = b.BumpTravel;
  b.ContactPiece = b.MovingVertex = b.ObstacleVertex = 0;
  b.ErasePending = 1;
  BumpTravel(p, 0, a, &laid);
  if (b.BumpTravel != 0 && overlapped()) {
    DrawSelection(p, 1);
    return;
  }
  DrawSelection(p, 1);
  b.ErasePending = 1;
  if (b.MovingVertex == 0) return;
  for (;;) {
    if (b.ObstacleVertex == 0) return;
    float d = a;
    NextSlideDirection(p, 0, d);
    if (b.SlideState == 0 || (b.LastSlideState != b.SlideState && b.LastSlideState < 3)) return;
    for (;;) {
      if (b.BumpTravel == 0 && b.SlideSteps == 0) b.SlideState = 3;
      BumpTravel(p, 1, d, &laid);
      if (b.BumpTravel == 0) return;
      if (overlapped()) {
        DrawSelection(p, 1);
        return;
      }
      ++b.SlideSteps;
      if (b.ContactChanged) ++b.ContactChanges;
      if (b.ContactChanges > kMaxContactChanges || b.SlideSteps > kMaxSlideSteps) return;
      if (!b.ContactChanged) {
        if (b.MovingVertex == 0 || b.ObstacleVertex == 0) return;
        d = a;
        NextSlideDirection(p, 1, d);
        if (b.SlideState == 0) return;
        continue;
      }
      b.LastSlideState = b.SlideState;
      b.ContactPiece = b.NextPiece, b.ContactMode = b.NextMode;
      b.MovingVertex = b.NextMoving, b.ObstacleVertex = b.NextObstacle;
      DrawSelection(p, 1);
      b.ErasePending = 1;
      if (b.MovingVertex == 0) return;
      break;
    }
  }
}

}  // namespace marker::placement
