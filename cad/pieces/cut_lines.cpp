// cad/pieces: the cut-line list (cut_lines.h).
#include "cad/pieces/cut_lines.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "cad/command/command.h"
#include "cad/drafting/outline_buffer.h"
#include "cad/geomutil/numeric.h"
#include "cad/pieces/piece_geometry.h"
#include "cad/pieces/pieces_state.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/curves.h"
#include "cad/store/draw_objects.h"
#include "cad/store/redraw.h"
#include "cad/words/messages.h"
#include "geometry/tools.h"

namespace tamsu::pieces {

namespace {

constexpr int16_t kGreen = 4, kMagenta = 7, kRed = 2, kCurrentPiece = 5;
constexpr int16_t kCrossingPen = 111;
constexpr int kWalkLimit = 32767;

// The closing of cut line k of the points (entries 4k - 3 .. 4k) set up in Tools.
void SetClosing(Program& p, const std::array<float, kCutLinePoints + 1>& x,
                const std::array<float, kCutLinePoints + 1>& y, int k) {
  const size_t a = static_cast<size_t>(4 * k - 3);
  float x3 = x[a + 2], y3 = y[a + 2], x4 = x[a + 3], y4 = y[a + 3];
  float x1 = x[a], y1 = y[a], x2 = x[a + 1], y2 = y[a + 1];
  p.tools->Depend(0, x3, y3, x4, y4);
  p.tools->Depend(1, x1, y1, x2, y2);
}

void Close(Program& p, float& x, float& y) {
  float ix = x, iy = y;
  p.tools->Depend(4, ix, iy, x, y);
}

// The polyline of all cut lines, each moved by the closings before it.
void BuildPolyline(Program& p) {
  const CutLineList& c = p.pieces.CutLines;
  const int n = p.command.interlude.CutLineCount;
  drafting::OutlineBuffer& line = p.redraw.PolylineBufferB;
  line.Count = 0;
  for (int k = 1; k <= n; ++k) {
    for (int j = 0; j < 2; ++j) {
      const int16_t i = ++line.Count;
      line.X[i] = c.X[static_cast<size_t>(4 * k - 3 + j)];
      line.Y[i] = c.Y[static_cast<size_t>(4 * k - 3 + j)];
      line.Pen[i] = static_cast<int16_t>(j);
    }
  }
  auto wx = c.X, wy = c.Y;  // the working copy
  for (int k = 2; k <= n; ++k) {
    SetClosing(p, wx, wy, k - 1);
    for (int i = 2 * k - 1; i <= 2 * n; ++i) Close(p, line.X[i], line.Y[i]);
    for (int i = 4 * k - 3; i <= 4 * n; ++i) Close(p, wx[static_cast<size_t>(i)], wy[static_cast<size_t>(i)]);
  }
}

// The pick of step `step` (1-based) as a stored point of the list.
void StorePick(Program& p, size_t entry, int step) {
  const auto& in = p.command.input;
  const store::ElementStore& s = p.store;
  const size_t at = static_cast<size_t>(step - 1);
  CutLinePick& pick = p.pieces.CutLines.Pick[entry];
  pick.SnapKind = in.StepSnapKind[at];
  pick.BaseX = in.StepX[at], pick.BaseY = in.StepY[at];
  const int16_t elements[] = {in.StepPickObject[at], in.StepPickElement[at], in.StepPickElement2[at],
                              in.StepPickElement3[at]};
  for (size_t e = 0; e < 4; ++e) pick.Numbers[e] = elements[e] != 0 ? s.ElemNumber[elements[e]] : int16_t{0};
  pick.Third = in.StepPickElement3[at] != 0 ? s.ElemValue[in.StepPickElement3[at]] : 0.0f;
}

}  // namespace

void StoreCutLine(Program& p) {
  int16_t& count = p.command.interlude.CutLineCount;
  if (count >= kMaxCutLines) {
    count = 0;
    words::ShowMessage(p, kMsgTooManyCutLines);
    return;
  }
  const int16_t n = ++count;
  CutLineList& c = p.pieces.CutLines;
  const auto& in = p.command.input;
  for (int step = 2; step <= 5; ++step) {
    const size_t i = static_cast<size_t>(4 * n - 3 + step - 2), at = static_cast<size_t>(step - 1);
    c.X[i] = in.StepX[at], c.Y[i] = in.StepY[at];
    StorePick(p, i, step);
  }
  BuildPolyline(p);
  int16_t green = kGreen, none = 0;
  store::DrawBufferChain(p, 0, none, p.redraw.PolylineBufferB.Count, green);
}

namespace {

struct Pt {
  float x = 0, y = 0;
};

// The list emptied: the closing command ends.
void DropList(Program& p, int16_t message) {
  p.command.interlude.CutLineCount = 0;
  words::ShowMessage(p, message);
}

// The vertex element of TempPointList slot k, 0 outside the list.
int16_t SlotElement(const Program& p, int16_t k) {
  const store::TempPointList& t = p.drawing.TempPoints;
  return k >= 1 && k <= t.Count ? t.VertexElement[k] : int16_t{0};
}

Pt ElementAt(const Program& p, int16_t e) { return {p.store.ElemX[e], p.store.ElemY[e]}; }

// Where a dart's three points stand in the preview chain (0: not reached).
struct DartInChain {
  int firstLeg = 0, secondLeg = 0, tipCopy = 0;
};

// The proposed curve through the closed stretch's control points, a third
// of a span off each dart leg (mode 1 with Auto Curve).
void ProposeStretchCurve(Program& p, const std::vector<DartInChain>& darts) {
  const drafting::OutlineBuffer& pre = p.redraw.PolylineBufferA;
  const std::vector<int32_t>& control = p.pieces.CutLines.PreviewControl;
  store::ChainBuffer& c = p.work.Chain;
  store::ClearChainBuffer(p);
  const int m = pre.Count;
  if (m < 2) return;
  const auto add = [&](Pt q) {
    if (c.Count >= store::kWorkBufferSize) return;
    const int16_t i = ++c.Count;
    c.X[i] = c.OldX[i] = q.x;
    c.Y[i] = c.OldY[i] = q.y;
    c.PenFlag[i] = 1, c.SectionEnd[i] = 0, c.Fixed[i] = 0;
  };
  const auto at = [&](int i) { return Pt{pre.X[i], pre.Y[i]}; };
  const auto isControl = [&](int i) { return static_cast<size_t>(i) < control.size() && control[static_cast<size_t>(i)] != 0; };
  // A leg end replaced by the point a third of the way towards the chain's last point.
  const auto offLeg = [&](Pt leg) {
    const Pt prev{c.X[c.Count], c.Y[c.Count]};
    add({leg.x + (prev.x - leg.x) / 3, leg.y + (prev.y - leg.y) / 3});
  };
  // A run from `from` (a second leg end) on: its first point is moved a third
  // of the way towards its second when that is added.
  int runFirst = 0, runLength = 0;
  const auto addToRun = [&](Pt q) {
    if (runLength == 1 && runFirst >= 1) {
      c.X[runFirst] += (q.x - c.X[runFirst]) / 3;
      c.Y[runFirst] += (q.y - c.Y[runFirst]) / 3;
      c.OldX[runFirst] = c.X[runFirst], c.OldY[runFirst] = c.Y[runFirst];
    }
    ++runLength;
  };
  add(at(1));
  int i = 2;
  for (size_t k = 0; k <= darts.size(); ++k) {
    const int stop = k < darts.size() ? darts[k].firstLeg : m;
    for (; i < stop && i <= m; ++i)
      if (isControl(i)) {
        addToRun(at(i));
        add(at(i));
      }
    if (k == darts.size()) break;
    if (stop >= 1 && stop <= m) {
      addToRun(at(stop));
      offLeg(at(stop));
    }
    // The tip is passed over; the next run starts at the second leg end.
    const int second = darts[k].secondLeg;
    if (second < 1 || second > m) break;
    add(at(second));
    runFirst = c.Count, runLength = 1;
    i = second + 1;
  }
  if (c.Count >= 1 && (c.X[c.Count] != pre.X[m] || c.Y[c.Count] != pre.Y[m])) {
    addToRun(at(m));
    add(at(m));
  }
  if (c.Count < 2) {
    store::ClearChainBuffer(p);
    return;
  }
  c.PenFlag[1] = 0;
  c.SectionEnd[1] = c.SectionEnd[c.Count] = 1;
  c.Fixed[1] = c.Fixed[c.Count] = 1;
}

}  // namespace

void BuildCutLinePolyline(Program& p, int16_t mode) {
  const auto& in = p.command.input;
  const store::TempPointList& t = p.drawing.TempPoints;
  const store::ElementStore& st = p.store;
  CutLineList& c = p.pieces.CutLines;
  drafting::OutlineBuffer& pre = p.redraw.PolylineBufferA;
  drafting::OutlineBuffer& line = p.redraw.PolylineBufferB;
  int16_t& count = p.command.interlude.CutLineCount;
  {
    int16_t erase = 0, erase2 = 0;
    store::DrawBufferChain(p, pre.Count, erase, line.Count, erase2);
  }
  if (st.CurrentObject != 0) store::DrawObject(p, st.CurrentObject, kCurrentPiece);
  if (count >= kMaxCutLines) return DropList(p, kMsgTooManyCutLines);
  const int16_t L = count;
  const int16_t n = ++count;
  const int16_t N = t.Count;
  const auto slot = [&](int step) { return in.StepElement[static_cast<size_t>(step - 1)]; };
  // The stretch (mode 1) or the line (mode 0).
  int16_t s = 0, e = 0;
  if (mode == 1) {
    if (L == 0) {
      s = slot(2), e = slot(3);
      // Slot 1 also stands for the closing slot: the stretch goes the short way round.
      if (e > N / 2 && s == 1) s = N;
      else if (s > N / 2 && e == 1) e = N;
      c.Pick[1].Numbers[1] = s, c.Pick[2].Numbers[1] = e;
    } else {
      s = c.Pick[1].Numbers[1], e = c.Pick[2].Numbers[1];
    }
    if (SlotElement(p, s) == 0 || SlotElement(p, e) == 0 || s == e) return DropList(p, kMsgDartOutOfOrder);
    c.Pick[1].BaseX = t.X[s], c.Pick[1].BaseY = t.Y[s];
    c.Pick[2].BaseX = t.X[e], c.Pick[2].BaseY = t.Y[e];
  } else if (L == 0) {
    StorePick(p, 1, 2);
    StorePick(p, 2, 3);
    c.Pick[22] = c.Pick[2];
  } else {
    c.Pick[2].BaseX = c.Pick[22].BaseX, c.Pick[2].BaseY = c.Pick[22].BaseY;
  }
  // The dart's three control points.
  const int16_t a = slot(4), tip = slot(5), b = slot(6);
  const size_t d = static_cast<size_t>(3 * n);
  c.Pick[d].Numbers[1] = a, c.Pick[d + 1].Numbers[1] = tip, c.Pick[d + 2].Numbers[1] = b;
  if (SlotElement(p, a) == 0 || SlotElement(p, tip) == 0 || SlotElement(p, b) == 0)
    return DropList(p, kMsgDartOutOfOrder);
  if (mode == 1 && (a < std::min(s, e) || a > std::max(s, e))) return DropList(p, kMsgDartOutOfOrder);
  if (!(a < b ? a < tip && tip < b : a > b && b < tip && tip < a)) return DropList(p, kMsgDartOutOfOrder);
  // The legs along the outline, and the neighbours of their ends towards the tip.
  const int16_t A = SlotElement(p, a), T = SlotElement(p, tip), B = SlotElement(p, b);
  float l1 = 0, l2 = 0;
  int16_t n1 = 0, n2 = 0;
  if (a < b) {
    l1 = NodeChainLength(p, A, T), l2 = NodeChainLength(p, T, B);
    n1 = st.ElemNext[A], n2 = st.ElemPrev[B];
  } else {
    l1 = NodeChainLength(p, T, A), l2 = NodeChainLength(p, B, T);
    n1 = st.ElemPrev[A], n2 = st.ElemNext[B];
  }
  const Pt E1 = ElementAt(p, A), E2 = ElementAt(p, B), N1 = ElementAt(p, n1), N2 = ElementAt(p, n2);
  const float ul = geomutil::VectorLength(E1.x - N1.x, E1.y - N1.y);
  if (n1 == 0 || n2 == 0 || geomutil::FixThousandths(ul) == 0) return DropList(p, kMsgDartOutOfOrder);
  const Pt u{(E1.x - N1.x) / ul, (E1.y - N1.y) / ul};
  const float dl = geomutil::VectorLength(N2.x - E2.x, N2.y - E2.y);
  const Pt p2{E1.x + u.x * (l2 - l1), E1.y + u.y * (l2 - l1)};
  const size_t k0 = static_cast<size_t>(4 * n - 3);
  c.X[k0] = p2.x - u.x * dl, c.Y[k0] = p2.y - u.y * dl;
  c.X[k0 + 1] = p2.x, c.Y[k0 + 1] = p2.y;
  c.X[k0 + 2] = N2.x, c.Y[k0 + 2] = N2.y;
  c.X[k0 + 3] = E2.x, c.Y[k0 + 3] = E2.y;
  BuildPolyline(p);

  // The preview: the stretch walked from s to e, each dart's tip twice
  // (the second copy starts what its closing moves).
  std::vector<DartInChain> darts(static_cast<size_t>(n));
  pre.Count = 0;
  c.PreviewControl.assign(1, 0);
  if (mode == 1) {
    const int16_t from = SlotElement(p, s), to = SlotElement(p, e);
    const bool forward = s < e;
    const auto push = [&](int16_t el, int16_t pen) {
      if (pre.Count >= drafting::kOutlineBufferSize) return;
      const int16_t i = ++pre.Count;
      pre.X[i] = st.ElemX[el], pre.Y[i] = st.ElemY[el], pre.Pen[i] = pen;
      c.PreviewControl.push_back(st.ElemNumber[el] != 0 ? 1 : 0);
    };
    int16_t el = from;
    for (int guard = 0; el != 0 && guard < kWalkLimit; ++guard) {
      push(el, pre.Count == 0 ? int16_t{0} : int16_t{1});
      for (int k = 1; k <= n; ++k) {
        const size_t dk = static_cast<size_t>(3 * k);
        DartInChain& dart = darts[static_cast<size_t>(k - 1)];
        if (el == SlotElement(p, c.Pick[dk].Numbers[1])) dart.firstLeg = pre.Count;
        if (el == SlotElement(p, c.Pick[dk + 2].Numbers[1])) dart.secondLeg = pre.Count;
        if (el == SlotElement(p, c.Pick[dk + 1].Numbers[1])) {
          push(el, 0);
          dart.tipCopy = pre.Count;
        }
      }
      if (el == to) break;
      el = forward ? st.ElemNext[el] : st.ElemPrev[el];
    }
  }
  // Closed dart by dart, on a fresh working copy of the cut lines.
  auto wx = c.X, wy = c.Y;
  Pt second{c.Pick[2].BaseX, c.Pick[2].BaseY};
  for (int k = 1; k <= n; ++k) {
    SetClosing(p, wx, wy, k);
    Close(p, second.x, second.y);
    const int fromPoint = darts[static_cast<size_t>(k - 1)].tipCopy;
    if (mode == 1 && fromPoint >= 1)
      for (int i = fromPoint; i <= pre.Count; ++i) Close(p, pre.X[i], pre.Y[i]);
    for (int i = 4 * k + 1; i <= 4 * n; ++i) Close(p, wx[static_cast<size_t>(i)], wy[static_cast<size_t>(i)]);
  }
  if (mode == 0) {
    pre.Count = 2;
    pre.X[1] = c.Pick[1].BaseX, pre.Y[1] = c.Pick[1].BaseY, pre.Pen[1] = 0;
    pre.X[2] = second.x, pre.Y[2] = second.y, pre.Pen[2] = 1;
    c.PreviewControl.assign(3, 0);
  }
  c.Pick[2].BaseX = second.x, c.Pick[2].BaseY = second.y;
  {
    int16_t magenta = kMagenta, green = kGreen;
    store::DrawBufferChain(p, pre.Count, magenta, line.Count, green);
  }
  // More darts to come, or the replay brings the curve.
  const float asked = p.command.interlude.CutLineTarget[1];
  if (static_cast<float>(count) != asked || p.command.ReplayState[0] != 0) return;
  store::ChainBuffer& chain = p.work.Chain;
  if (mode == 0) {
    store::ClearChainBuffer(p);
    chain.Count = 2;
    for (int16_t i = 1; i <= 2; ++i) {
      chain.X[i] = chain.OldX[i] = pre.X[i];
      chain.Y[i] = chain.OldY[i] = pre.Y[i];
      chain.SectionEnd[i] = 1, chain.Fixed[i] = 1;
      chain.PenFlag[i] = i == 1 ? 0 : 1;
    }
  } else if (p.command.AutoCurveMode != 0) {
    ProposeStretchCurve(p, darts);
  } else {
    return;
  }
  if (chain.Count < 2) return;
  store::RegenerateCurve(p, 1);
  int16_t none = 0, none2 = 0, red = kRed;
  store::DrawHighlightMarkers(p, 0, none, 0, none2, p.work.Aux.Count, red);
}

bool IntersectCutLinesWithOutline(Program& p) {
  store::AuxPointBuffer& aux = p.work.Aux;
  drafting::OutlineBuffer& out = p.outline;
  const drafting::OutlineBuffer& line = p.redraw.PolylineBufferB;
  const CutLineList& list = p.pieces.CutLines;
  const int n = p.command.interlude.CutLineCount;
  const int m = aux.Count;
  const auto load = [&]() {
    out.Count = static_cast<int16_t>(std::min<int>(m, drafting::kOutlineBufferSize));
    for (int16_t i = 1; i <= out.Count; ++i) out.X[i] = aux.X[i], out.Y[i] = aux.Y[i], out.Pen[i] = i > 1 ? 1 : 0;
  };
  const auto fail = [&]() {
    out.Count = 0;
    words::ShowMessage(p, kMsgCurveMissesCutLine);
    return false;
  };
  if (m < 2 || n < 1 || line.Count < 2 * n) return fail();
  // The crossings of each cut line with the curve, and the segment (its
  // start point) each lies on.
  std::vector<Pt> first(static_cast<size_t>(n + 1)), second(static_cast<size_t>(n + 1));
  std::vector<int> s1(static_cast<size_t>(n + 1)), s2(static_cast<size_t>(n + 1));
  for (int k = 1; k <= n; ++k) {
    load();
    const Pt P{line.X[2 * k - 1], line.Y[2 * k - 1]}, Q{line.X[2 * k], line.Y[2 * k]};
    const float dx = P.x - Q.x;
    const double angle = geomutil::FixThousandths(dx) == 0 ? std::acos(0.0) : std::atan((P.y - Q.y) / dx);
    const float cs = static_cast<float>(std::cos(angle)), sn = static_cast<float>(std::sin(angle));
    drafting::RotateOutlineBuffer(p, cs, sn);
    float y = -P.x * sn + P.y * cs;
    p.crossings.Count = 0;
    drafting::IntersectScanLine(p, y);
    const int found = p.crossings.Count;
    if (found < 1) return fail();
    // Where each crossing lies before the sort reorders them.
    std::vector<Pt> at(static_cast<size_t>(found + 1));
    std::vector<int> segment(static_cast<size_t>(found + 1));
    for (int i = 1; i <= found; ++i) {
      const float x = p.crossings.X[static_cast<size_t>(i)];
      at[static_cast<size_t>(i)] = {x * cs - y * sn, y * cs + x * sn};
      segment[static_cast<size_t>(i)] = out.Pen[out.Count + i];
    }
    drafting::SortCrossings(p, 1, P.x, P.y, y, cs, sn);
    const auto segmentOf = [&](int c) {
      const Pt q{p.crossings.X[static_cast<size_t>(c)], p.crossings.Y[static_cast<size_t>(c)]};
      int best = 1;
      float bestD = INFINITY;
      for (int i = 1; i <= found; ++i) {
        const float dd = std::hypot(at[static_cast<size_t>(i)].x - q.x, at[static_cast<size_t>(i)].y - q.y);
        if (dd < bestD) bestD = dd, best = i;
      }
      return segment[static_cast<size_t>(best)];
    };
    const size_t kk = static_cast<size_t>(k);
    first[kk] = {p.crossings.X[1], p.crossings.Y[1]};
    s1[kk] = segmentOf(1);
    s2[kk] = 0;
    if (found >= 2) {
      second[kk] = {p.crossings.X[2], p.crossings.Y[2]};
      s2[kk] = segmentOf(2);
      if (s2[kk] < s1[kk]) {
        std::swap(first[kk], second[kk]);
        std::swap(s1[kk], s2[kk]);
      }
    }
    if (s1[kk] < 1 || s1[kk] >= m || s2[kk] >= m) return fail();
  }
  // The strokes: each part of the curve up to the next cut line, the parts
  // after it opened back where they belong.
  std::vector<float> cx(static_cast<size_t>(m + 2)), cy(static_cast<size_t>(m + 2));
  std::vector<int16_t> pen(static_cast<size_t>(m + 2));
  for (int i = 1; i <= m; ++i) {
    cx[static_cast<size_t>(i)] = aux.X[i], cy[static_cast<size_t>(i)] = aux.Y[i];
    // 100 times the point's number: a control point's number in its
    // section, a stroke's start -1, 0 between; kept within the pen's range.
    const int32_t v = 1 + 10 * std::clamp<int32_t>(aux.SectionMark[i], 0, 2) + 100 * int32_t{aux.PointMark[i]};
    pen[static_cast<size_t>(i)] = static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767));
  }
  int count = m;
  out.Count = 0;
  const auto append = [&](float x, float y, int16_t v) {
    if (out.Count >= drafting::kOutlineBufferSize) return;
    const int16_t i = ++out.Count;
    out.X[i] = x, out.Y[i] = y, out.Pen[i] = v;
  };
  const auto appendCurve = [&](int i, int16_t v) {
    append(cx[static_cast<size_t>(i)], cy[static_cast<size_t>(i)], v);
  };
  int cursor = 1;
  for (int k = 1; k <= n; ++k) {
    const size_t kk = static_cast<size_t>(k);
    const int a = s1[kk], b = s2[kk];
    if (a < cursor || a > count || b > count) return fail();
    appendCurve(cursor, 0);
    for (int i = cursor + 1; i <= a; ++i) appendCurve(i, pen[static_cast<size_t>(i)]);
    cursor = a;
    append(first[kk].x, first[kk].y, kCrossingPen);
    int lastMapped = count;
    if (b != 0) {
      append(second[kk].x, second[kk].y, 0);
      for (int i = b + 1; i <= count; ++i) appendCurve(i, pen[static_cast<size_t>(i)]);
      count = b + 1;
      lastMapped = b;
    }
    // Opening cut line k: point 1 -> 2 carried onto 3 -> 4.
    const size_t base = static_cast<size_t>(4 * k - 3);
    float x1 = list.X[base], y1 = list.Y[base], x2 = list.X[base + 1], y2 = list.Y[base + 1];
    float x3 = list.X[base + 2], y3 = list.Y[base + 2], x4 = list.X[base + 3], y4 = list.Y[base + 3];
    p.tools->Depend(0, x1, y1, x2, y2);
    p.tools->Depend(1, x3, y3, x4, y4);
    for (int j = k + 1; j <= n; ++j) {
      const size_t jj = static_cast<size_t>(j);
      Close(p, first[jj].x, first[jj].y);
      if (s2[jj] != 0) Close(p, second[jj].x, second[jj].y);
    }
    Pt opened = first[kk];
    Close(p, opened.x, opened.y);
    cx[static_cast<size_t>(a)] = opened.x, cy[static_cast<size_t>(a)] = opened.y;
    for (int i = a + 1; i <= lastMapped; ++i) Close(p, cx[static_cast<size_t>(i)], cy[static_cast<size_t>(i)]);
    if (b != 0) {
      Pt o2 = second[kk];
      Close(p, o2.x, o2.y);
      cx[static_cast<size_t>(b + 1)] = o2.x, cy[static_cast<size_t>(b + 1)] = o2.y;
    }
    if (k == n) {
      appendCurve(a, 0);
      for (int i = a + 1; i <= lastMapped; ++i) appendCurve(i, pen[static_cast<size_t>(i)]);
      if (b != 0) appendCurve(b + 1, pen[static_cast<size_t>(b + 1)]);
    }
  }
  return true;
}

void RegisterCutLineSetUps(Program& p) {
  command::RegisterCurveSetUp(p, command::CurveSetUp::StoreCutLine, [](Program& q, int16_t) { StoreCutLine(q); });
  command::RegisterCurveSetUp(p, command::CurveSetUp::BuildCutLinePolyline,
                              [](Program& q, int16_t mode) { BuildCutLinePolyline(q, mode); });
}


}  // namespace tamsu::pieces
