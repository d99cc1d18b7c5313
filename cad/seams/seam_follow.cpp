// cad/seams: a finished seam built again on an outline that changed
// (seams.h).
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "cad/pieces/parallel_curve.h"
#include "cad/pieces/pieces_state.h"
#include "cad/program.h"
#include "cad/seams/seams.h"
#include "cad/store/chains.h"
#include "cad/store/element_store.h"

namespace tamsu::seams {

namespace {

constexpr int kRingLength = 32767;

// The distance of (x, y) from the segment a-b.
float SegmentDistance(float x, float y, float ax, float ay, float bx, float by) {
  const float dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
  float t = l2 > 0 ? ((x - ax) * dx + (y - ay) * dy) / l2 : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

// The numbered vertex `number` of the piece h's outline (below 10000) or
// seam (10000 and above); 0 when there is none.
int16_t NumberedVertex(const store::ElementStore& s, int16_t h, int16_t number) {
  const int16_t seamEnd = store::SectionEnd(s, h, 2);
  if (number == 0 || seamEnd == 0) return 0;
  const int16_t type = number >= 10000 ? store::ElemSeamVertex : store::ElemOutlineVertex;
  for (int16_t e = store::ServiceElement(s, h, 4), n = 0; e != seamEnd && n < kRingLength; ++n) {
    e = s.ElemNext[e];
    if (e == 0) return 0;
    if (s.ElemType[e] == type && s.ElemNumber[e] == number) return e;
  }
  return 0;
}

int16_t Partner(int16_t number) { return static_cast<int16_t>(number >= 10000 ? number - 10000 : number + 10000); }

// The notch runs of h: each starts at a vertex whose third value is a
// multiple of 10 and goes on while its last digit is not 0.
void CollectNotches(const store::ElementStore& s, int16_t h, SeamSides& out) {
  const int16_t seamEnd = store::SectionEnd(s, h, 2), notchEnd = store::SectionEnd(s, h, 3);
  if (notchEnd == 0 || seamEnd == 0) return;
  std::vector<std::vector<int16_t>> runs;
  for (int16_t e = seamEnd, n = 0; e != notchEnd && n < kRingLength; ++n) {
    e = s.ElemNext[e];
    if (e == 0) return;
    if (s.ElemType[e] != store::ElemNotchVertex) continue;
    const long v = std::lround(s.ElemValue[e]);
    if (v % 10 == 0 || runs.empty()) runs.emplace_back();
    runs.back().push_back(e);
  }
  for (std::vector<int16_t>& run : runs) {
    const float x = s.ElemX[run.front()], y = s.ElemY[run.front()];
    // The vertex the notch was put on: same place within 0.001.
    for (int16_t e = store::ServiceElement(s, h, 4), n = 0; e != seamEnd && n < kRingLength; ++n) {
      e = s.ElemNext[e];
      if (e == 0) break;
      if (s.ElemNumber[e] == 0 || std::fabs(s.ElemX[e] - x) > 1e-3f || std::fabs(s.ElemY[e] - y) > 1e-3f) continue;
      SeamSides::Notch m;
      m.vertices = std::move(run);
      m.number = s.ElemNumber[e];
      m.x = s.ElemX[e], m.y = s.ElemY[e];
      if (const int16_t q = NumberedVertex(s, h, Partner(m.number)); q != 0) {
        m.partner = true;
        m.partnerX = s.ElemX[q], m.partnerY = s.ElemY[q];
      }
      out.notches.push_back(std::move(m));
      break;
    }
  }
}

// Each notch moved with the vertex it sits on, and turned as the line from
// that vertex to its partner turned.
void MoveNotches(Program& p, int16_t h, const SeamSides& sides) {
  store::ElementStore& s = p.store;
  for (const SeamSides::Notch& m : sides.notches) {
    const int16_t at = NumberedVertex(s, h, m.number);
    if (at == 0) continue;  // its corner is gone: the notch stays where it was
    const float nx = s.ElemX[at], ny = s.ElemY[at];
    float turn = 0;
    const int16_t q = NumberedVertex(s, h, Partner(m.number));
    if (m.partner && q != 0) {
      const float before = std::atan2(m.partnerY - m.y, m.partnerX - m.x);
      const float after = std::atan2(s.ElemY[q] - ny, s.ElemX[q] - nx);
      if (std::hypot(m.partnerX - m.x, m.partnerY - m.y) > 1e-6f && std::hypot(s.ElemX[q] - nx, s.ElemY[q] - ny) > 1e-6f)
        turn = after - before;
    }
    if (nx == m.x && ny == m.y && turn == 0) continue;
    const float c = std::cos(turn), sn = std::sin(turn);
    for (const int16_t v : m.vertices) {
      const float dx = s.ElemX[v] - m.x, dy = s.ElemY[v] - m.y;
      s.ElemX[v] = nx + dx * c - dy * sn;
      s.ElemY[v] = ny + dx * sn + dy * c;
    }
  }
}

}  // namespace

bool MeasureSeamSides(const Program& p, int16_t h, SeamSides& out) {
  out = {};
  const store::ElementStore& s = p.store;
  if (h == 0 || s.ElemType[h] != store::KindPiece) return false;
  const int16_t outlineEnd = store::SectionEnd(s, h, 1), seamEnd = store::SectionEnd(s, h, 2);
  if (outlineEnd == 0 || seamEnd == 0 || seamEnd == outlineEnd) return false;
  std::vector<float> sx, sy;
  int16_t e = outlineEnd;
  for (int n = 0; e != seamEnd && n < pieces::kParallelCurveCapacity; ++n) {
    e = s.ElemNext[e];
    if (e == 0) return false;
    sx.push_back(s.ElemX[e]), sy.push_back(s.ElemY[e]);
  }
  if (e != seamEnd || sx.size() < 2) return false;  // no seam run that ends where its piece says
  // Each side measured at the middle of its first span: the seam runs
  // parallel there whatever its corners do.
  for (int16_t v = s.ElemNext[store::ServiceElement(s, h, 4)], n = 0; v != outlineEnd && v != 0 && n < kRingLength;
       ++n) {
    const int16_t next = s.ElemNext[v];
    if (s.ElemNumber[v] != 0) {
      const float mx = (s.ElemX[v] + s.ElemX[next]) / 2, my = (s.ElemY[v] + s.ElemY[next]) / 2;
      float best = std::numeric_limits<float>::max();
      for (size_t i = 0; i < sx.size(); ++i) {
        const size_t j = (i + 1) % sx.size();
        best = std::min(best, SegmentDistance(mx, my, sx[i], sy[i], sx[j], sy[j]));
      }
      out.vertex.push_back(v);
      out.width.push_back(best);
    }
    v = next;
  }
  if (out.vertex.empty()) return false;
  CollectNotches(s, h, out);
  return true;
}

void RebuildSeam(Program& p, int16_t h, const SeamSides& sides) {
  if (h == 0 || sides.vertex.empty() || p.store.CurrentObject != h) return;
  store::LoadCurveToTempPoints(p, h);
  const store::TempPointList& t = p.drawing.TempPoints;
  const int16_t count = static_cast<int16_t>(std::clamp<int>(t.Count, 0, pieces::kParallelPoints));
  const auto measured = [&](int16_t k, float& w) {
    const auto at = std::find(sides.vertex.begin(), sides.vertex.end(), t.VertexElement[k]);
    if (at == sides.vertex.end()) return false;
    w = sides.width[static_cast<size_t>(at - sides.vertex.begin())];
    return true;
  };
  // A new control point continues the side it was made in: the width of the
  // nearest kept control point before it, round the ring.
  float width = 0;
  bool found = false;
  for (int16_t k = count; k >= 1 && !found; --k) found = measured(k, width);
  if (!found) return;
  pieces::PiecesState& ps = p.pieces;
  // The per-point lists and the work buffer belong to a seam edit that may
  // be open; they are given back as they were.
  const auto segment = ps.SegmentWidth;
  const auto taper = ps.TaperWidth;
  const auto key = ps.TaperKey;
  const auto corner = ps.CornerKind;
  const store::AuxPointBuffer aux = p.work.Aux;
  const int16_t level = p.settings.PendingEliminateMode;
  for (int16_t k = 1; k <= count; ++k) {
    measured(k, width);
    ps.SegmentWidth[k] = width;
    ps.TaperWidth[k] = 0;
    ps.TaperKey[k] = 0;
    ps.CornerKind[k] = 0;
  }
  p.settings.PendingEliminateMode = 0;  // the line a seam finished now would get
  int16_t mode = 1, first = 0, last = 0;
  const bool built = pieces::BuildParallelCurve(p, mode, first, last) && p.work.Aux.Count > 0;
  p.settings.PendingEliminateMode = level;
  if (built) {
    store::ElementStore& s = p.store;
    store::DeletePieceSection(p, h, store::kDeleteSeams);
    s.InsertAnchors[1] = 0;
    const int32_t colour = p.command.record.FamilyColour;
    p.command.record.FamilyColour = p.shell.layout.DimensionColour;
    AddBufferVertices(p, store::ElemSeamVertex);
    p.command.record.FamilyColour = colour;
    MoveNotches(p, h, sides);
  }
  ps.SegmentWidth = segment;
  ps.TaperWidth = taper;
  ps.TaperKey = key;
  ps.CornerKind = corner;
  p.work.Aux = aux;
}

}  // namespace tamsu::seams
