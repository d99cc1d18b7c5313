// cad/geomutil: point snapping by snap mode (point_snap.h).

#include "cad/geomutil/picking/point_snap.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "cad/geomutil/lookups.h"
#include "cad/geomutil/mouse_pick.h"
#include "cad/geomutil/picking/nearest_element.h"
#include "cad/geomutil/picking/scan_lines.h"
#include "cad/geomutil/numeric.h"
#include "cad/geomutil/pick_geometry.h"
#include "cad/program.h"
#include "cad/store/element_store.h"
#include "geometry/tools.h"

namespace tamsu::geomutil {

namespace {

using namespace tamsu::store;

constexpr int kMaxOutlinePoints = 2558;  // of a piece outline loaded for crossing
constexpr int kMaxCrossings = 32;
constexpr float kSmartReachPixels = 8;  // as the smart snap's hover search

bool IsCircleElement(int16_t t) { return t == ElemCircle || t == ElemArcVertex || t == ElemCircleVertex; }

struct Snap {
  Program& p;
  command::StepInputBuffer& in;
  size_t i;
  float& cx;
  float& cy;

  int16_t& Pat1() { return in.StepPickObject[i]; }
  int16_t& Pt1() { return in.StepPickElement[i]; }
  int16_t& Pat2() { return in.StepPickObject2[i]; }
  int16_t& Pt2() { return in.StepPickElement2[i]; }
  int16_t& Result() { return in.StepSolutionChoice[i]; }

  void Search(int16_t mode, NearestKinds k) { FindNearestElement(p, mode, k); }

  void TakeElement(int16_t e) {
    cx = p.store.ElemX[e];
    cy = p.store.ElemY[e];
  }

  // Of two candidates the nearer by squared distance, the second on equal
  // distances; Result 1 or 2.
  void TakeNearerOf(float x1, float y1, float x2, float y2) {
    const float q1 = (x1 - cx) * (x1 - cx) + (y1 - cy) * (y1 - cy);
    const float q2 = (x2 - cx) * (x2 - cx) + (y2 - cy) * (y2 - cy);
    if (q1 < q2) {
      cx = x1, cy = y1, Result() = 1;
    } else {
      cx = x2, cy = y2, Result() = 2;
    }
  }

  int16_t Intersection(int16_t e1, int16_t e2) {
    const ElementStore& s = p.store;
    float a1 = 0, b1 = 0, c1 = 0, a2 = 0, b2 = 0, c2 = 0;
    ElementLineCoefficients(p, e1, a1, b1, c1);
    ElementLineCoefficients(p, e2, a2, b2, c2);
    vorlix::Tools& tools = *p.tools;
    int16_t ch = 0;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    const bool circle1 = IsCircleElement(s.ElemType[e1]), circle2 = IsCircleElement(s.ElemType[e2]);
    if (!circle1) {
      if (!circle2)
        tools.LnLn(a1, b1, c1, a2, b2, c2, ch, x1, y1);
      else
        tools.LnCir(a1, b1, c1, a2, b2, c2, ch, x1, y1, x2, y2);
    } else {
      tools.Swap(a1, a2);
      tools.Swap(b1, b2);
      tools.Swap(c1, c2);
      if (!circle2)
        tools.LnCir(a1, b1, c1, a2, b2, c2, ch, x1, y1, x2, y2);
      else
        tools.CirCir(a1, b1, c1, a2, b2, c2, ch, x1, y1, x2, y2);
    }
    if (ch == 1) {
      cx = x1;
      cy = y1;
    } else if (ch == 2) {
      TakeNearerOf(x1, y1, x2, y2);
    }
    if (ch == 0) return 0;
    float angle = 0;
    for (int16_t e : {e1, e2})
      if (s.ElemType[e] == ElemArcVertex && !AngleWithinArc(p, e, cx, cy, angle)) return 0;
    return 1;
  }

  // Of the crossings, the one nearest to the cursor (a later one only when
  // strictly nearer); its 1-based position.
  size_t NearestCrossing(const std::vector<std::pair<float, float>>& c) const {
    size_t k = 0;
    float bestQ = 0;
    for (size_t j = 0; j < c.size(); ++j) {
      const float dx = c[j].first - cx, dy = c[j].second - cy;
      const float q = dx * dx + dy * dy;
      if (j == 0 || q < bestQ) {
        k = j;
        bestQ = q;
      }
    }
    return k + 1;
  }

  // The crossing of the outline of piece h with geometry element e2 nearest
  // to the cursor; Pt1 their count, Result which one (-1000 - k on a line).
  int16_t PieceCrossing(int16_t h, int16_t e2) {
    const OutlineCrossings c = CrossOutline(p, h, e2, -1, cx, cy, false);
    if (c.line && c.points.size() < 2) return 0;
    Pt1() = static_cast<int16_t>(c.points.size());
    if (c.points.empty()) return 0;
    const size_t k = NearestCrossing(c.points);
    cx = c.points[k - 1].first;
    cy = c.points[k - 1].second;
    Result() = static_cast<int16_t>(c.line ? -1000 - static_cast<int>(k) : static_cast<int>(k));
    return 1;
  }

  // The nearest vertex or arc end of the pattern objects, else of the pieces
  // (deep 2: also their seam, symbol, notch and text vertices), else of the
  // digitized pieces; 0 when none.
  int16_t EndPoint(int16_t deep) {
    NearestKinds patterns;
    patterns.vertexKinds = patterns.arcEnds = 1;
    NearestKinds pieces;
    pieces.vertexKinds = deep;
    Search(3, patterns);
    if (Pt1() == 0) Search(5, pieces);
    if (Pt1() == 0) Search(13, pieces);
    const int16_t e1 = Pt1();
    if (e1 == 0) return 0;
    if (p.store.ElemType[e1] == ElemArcVertex) return ArcEnd(e1);
    TakeElement(e1);
    return 1;
  }

  int16_t ArcEnd(int16_t e1) {
    const ElementStore& s = p.store;
    const int16_t a = s.ElemNext[e1];
    const float r = s.ElemValue[e1];
    if (r == 0) {
      TakeNearerOf(s.ElemX[e1], s.ElemY[e1], s.ElemX[a], s.ElemY[a]);
      return 1;
    }
    const double start = s.ElemX[a] * vorlix::DegreeFactor, end = s.ElemY[a] * vorlix::DegreeFactor;
    TakeNearerOf(static_cast<float>(s.ElemX[e1] + r * std::cos(start)),
                 static_cast<float>(s.ElemY[e1] + r * std::sin(start)),
                 static_cast<float>(s.ElemX[e1] + r * std::cos(end)),
                 static_cast<float>(s.ElemY[e1] + r * std::sin(end)));
    return 1;
  }
};

float ToGrid(float v, float step) { return step == 0 ? v : std::floor((v + step / 2) / step) * step; }

}  // namespace

OutlineCrossings CrossOutline(Program& p, int16_t h, int16_t e2, int16_t sortMode, float rx, float ry, bool nudge) {
  const ElementStore& s = p.store;
  OutlineCrossings out;
  if (!IsCircleElement(s.ElemType[e2])) {
    out.line = true;
    float a = 0, b = 0, c = 0;
    ElementLineCoefficients(p, e2, a, b, c);
    const float n = VectorLength(a, b);
    if (n == 0) return out;
    // The buffers belong to the command in progress: set aside and given
    // back whatever the outcome.
    const auto keptOutline = std::make_unique<drafting::OutlineBuffer>(p.outline);
    const drafting::CrossingList keptCrossings = p.crossings;
    LoadOutlineBuffer(p, h, kOutlineRun);
    const float cs = b / n, sn = -a / n;
    float px = 0, py = 0;
    if (FixTenThousandths(b) == 0)
      px = c / a;
    else
      py = c / b;
    // Turn the outline so that the line lies horizontal at y0, then cut.
    RotateOutlineBuffer(p, cs, sn);
    float y0 = -px * sn + py * cs;
    IntersectScanLine(p, y0);
    drafting::CrossingList& l = p.crossings;
    if (nudge && p.files.GraphFileVersion == 4 && l.Count < 2) {
      // An old drawing: the line is moved a little toward the piece's centre.
      const int16_t s1 = ServiceElement(s, h, 1);
      const float mx = (s.ElemX[h] + s.ElemY[h]) / 2, my = (s.ElemX[s1] + s.ElemY[s1]) / 2;
      const float toward = -mx * sn + my * cs > y0 ? 0.00001f : -0.00001f;
      for (int k = 0; k < 10 && l.Count < 2; ++k) {
        y0 += toward;
        IntersectScanLine(p, y0);
      }
    }
    if (l.Count > 1) {
      SortCrossings(p, sortMode, rx, ry, y0, cs, sn);
      for (int k = 1; k <= std::min<int>(l.Count, drafting::kCrossingListSize); ++k)
        out.points.emplace_back(l.X[static_cast<size_t>(k)], l.Y[static_cast<size_t>(k)]);
    }
    p.outline = *keptOutline;
    p.crossings = keptCrossings;
    return out;
  }

  struct OutlinePoint { float x, y; bool pen; };
  std::vector<OutlinePoint> o;
  const int16_t end = static_cast<int16_t>(s.ElemAttr[ServiceElement(s, h, 1)]);
  int16_t e = ServiceElement(s, h, 4);
  for (int guard = 0; e != end && guard < 65536 && static_cast<int>(o.size()) < kMaxOutlinePoints; ++guard) {
    e = s.ElemNext[e];
    if (s.ElemType[e] == ElemOutlineVertex) o.push_back({s.ElemX[e], s.ElemY[e], s.ElemValue[e] != 0});
  }
  std::vector<std::pair<float, float>>& crossings = out.points;

  // A circle: each outline segment that leaves, enters or passes through it
  // gives the crossings of its whole line, so that a point just beyond a
  // segment's end can still be taken when it lies nearest the cursor.
  const float ccx = s.ElemX[e2], ccy = s.ElemY[e2], r = s.ElemValue[e2];
  const auto inside = [&](const OutlinePoint& q) { return VectorLength(q.x - ccx, q.y - ccy) < r; };
  for (size_t j = 1; j < o.size() && static_cast<int>(crossings.size()) < kMaxCrossings; ++j) {
    const OutlinePoint &u = o[j - 1], &w = o[j];
    const bool uIn = inside(u), wIn = inside(w);
    if (uIn && wIn) continue;
    const float a = u.y - w.y, b = w.x - u.x, c = a * w.x + b * w.y;
    if (a == 0 && b == 0) continue;  // a segment of no length
    if (!uIn && !wIn) {
      // Both ends outside: only when the foot from the centre lies within
      // the circle and within the segment's x or y range.
      const float c2 = -ccx * b + ccy * a, d = a * a + b * b;
      const float fx = (c * a - b * c2) / d, fy = (c2 * a + b * c) / d;
      if (VectorLength(fx - ccx, fy - ccy) > r) continue;
      const bool inX = std::fabs(u.x - fx) + std::fabs(w.x - fx) - std::fabs(u.x - w.x) <= 0.000001f;
      const bool inY = std::fabs(u.y - fy) + std::fabs(w.y - fy) - std::fabs(u.y - w.y) <= 0.000001f;
      if (!inX && !inY) continue;
    }
    int16_t ch = 0;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    p.tools->LnCir(a, b, c, ccx, ccy, r, ch, x1, y1, x2, y2);
    if (ch >= 1 && static_cast<int>(crossings.size()) < kMaxCrossings) crossings.emplace_back(x1, y1);
    if (ch >= 2 && static_cast<int>(crossings.size()) < kMaxCrossings) crossings.emplace_back(x2, y2);
  }
  return out;
}

int16_t SnapPickedPoint(Program& p) {
  const int16_t step = p.command.record.CurrentStep;
  if (step < 1 || step > command::kMaxSteps) return 0;
  auto& in = p.command.input;
  const auto i = static_cast<size_t>(step - 1);
  Snap q{p, in, i, p.shell.CursorX, p.shell.CursorY};
  const ElementStore& s = p.store;
  const int16_t mode = p.viewScale.SnapMode;
  in.StepSnapKind[i] = mode;
  q.Result() = 0;
  const int16_t e1Hover = q.Pt1(), e2Hover = q.Pt2(), o1Hover = q.Pat1();
  if (mode != 9) q.Pat1() = q.Pt1() = q.Pat2() = q.Pt2() = 0;

  switch (mode) {
    case 1:
      q.cx = ToGrid(q.cx, p.viewScale.GridStepX);
      q.cy = ToGrid(q.cy, p.viewScale.GridStepY);
      return 1;
    case 2:
    case 3: {
      NearestKinds k;
      k.lineKinds = k.circleKinds = 1;
      if (mode == 3) k.segmentKinds = k.arcCurves = k.circleVertices = 1;
      q.Search(1, k);
      const int16_t e1 = q.Pt1(), e2 = q.Pt2();
      if (e1 == 0 || e2 == 0) return 0;
      return q.Intersection(e1, e2);
    }
    case 4: {
      NearestKinds pieces;
      pieces.vertexKinds = pieces.segmentKinds = 1;
      q.Search(6, pieces);
      if (q.Pat1() == 0) q.Search(14, pieces);
      const int16_t piece = q.Pat1();
      if (piece == 0 || (s.ElemType[piece] != KindPiece && s.ElemType[piece] != KindDigitizedPiece)) return 0;
      NearestKinds geometry;
      geometry.lineKinds = geometry.circleKinds = 1;
      q.Search(1, geometry);
      const int16_t e2 = q.Pt1();
      if (e2 == 0) return 0;
      if (p.shell.MessToolbarMode == 22) {
        p.shell.InfoPanels[0] = PickDetailText(p, piece, 0);
        p.shell.InfoPanels[1] = PickDetailText(p, 0, e2);
      }
      q.Pat2() = 0;
      q.Pt2() = e2;
      q.Pat1() = piece;
      q.Pt1() = 0;
      return q.PieceCrossing(piece, e2);
    }
    case 5: {
      NearestKinds k;
      k.pointKinds = 5;
      q.Search(1, k);
      if (q.Pt1() == 0) return 0;
      q.TakeElement(q.Pt1());
      return 1;
    }
    case 6:
    case 8: {
      // Only an end point within the hover's reach: a click far from every
      // end point is refused and told so, not moved to the nearest corner
      // across the drawing.
      const float x0 = q.cx, y0 = q.cy, reach = kSmartReachPixels * p.drawing.PickSize;
      if (q.EndPoint(mode == 8 ? 2 : 1) != 0 && std::hypot(q.cx - x0, q.cy - y0) <= reach) return 1;
      q.Pat1() = q.Pt1() = q.Pat2() = q.Pt2() = 0;
      q.Result() = 0;
      q.cx = x0, q.cy = y0;
      return 0;
    }
    case 7: {
      NearestKinds k;
      k.circleKinds = k.arcCurves = k.circleVertices = 1;
      q.Search(1, k);
      if (q.Pt1() == 0) return 0;
      q.TakeElement(q.Pt1());
      return 1;
    }
    case 9: {
      const float x0 = q.cx, y0 = q.cy;
      const float reach = kSmartReachPixels * p.drawing.PickSize;
      const int16_t e1 = e1Hover, e2 = e2Hover, o1 = o1Hover;
      if (e1 != 0 && e2 != 0) {
        if (s.ElemType[e1] == ElemEasySegmentVertex && e1 == e2) {
          const int16_t n = s.ElemNext[e1];
          q.cx = (s.ElemX[e1] + s.ElemX[n]) / 2;
          q.cy = (s.ElemY[e1] + s.ElemY[n]) / 2;
          return 1;
        }
        in.StepSnapKind[i] = o1 != 0 ? 4 : 2;
        const int16_t crossed = o1 != 0 ? q.PieceCrossing(o1, e2) : q.Intersection(e1, e2);
        // No crossing, or one far from the click (of a line lying along a
        // piece's edge, say), is not what the user pointed at: the click
        // goes on to the end points and the free point below.
        if (crossed != 0 && std::hypot(q.cx - x0, q.cy - y0) <= reach) return crossed;
        q.Result() = 0;
      } else if (e1 != 0) {
        q.TakeElement(e1);
        in.StepSnapKind[i] = s.ElemType[e1] == ElemCircle ? 7 : (o1 != 0 ? 8 : 5);
        return 1;
      }
      // Nothing the hover knows lies near: a pattern's own vertex or arc end
      // is taken as "Snap to all end points" takes it, so a corner clicked
      // follows the sizes instead of becoming a bare coordinate.
      // Only within the hover's own reach: a click in the open stays free.
      q.Pat1() = q.Pt1() = q.Pat2() = q.Pt2() = 0;
      q.cx = x0, q.cy = y0;
      if (q.EndPoint(2) != 0 && std::hypot(q.cx - x0, q.cy - y0) <= reach) {
        in.StepSnapKind[i] = 8;
        return 1;
      }
      q.Pat1() = q.Pt1() = q.Pat2() = q.Pt2() = 0;
      q.cx = x0, q.cy = y0;
      in.StepSnapKind[i] = 0;
      return 1;
    }
    default:
      return 1;
  }
}

}  // namespace tamsu::geomutil
