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
  return !out.vertex.empty();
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
  }
  ps.SegmentWidth = segment;
  ps.TaperWidth = taper;
  ps.TaperKey = key;
  ps.CornerKind = corner;
  p.work.Aux = aux;
}

}  // namespace tamsu::seams
