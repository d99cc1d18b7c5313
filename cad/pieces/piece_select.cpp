// cad/pieces: the seam's control points and the lookup of a seam vertex by
// its control number (piece_select.h).
#include "cad/pieces/piece_select.h"

#include "cad/program.h"
#include "cad/store/draw_objects.h"
#include "cad/store/output_device.h"

namespace tamsu::pieces {

namespace {

constexpr int kStoreRing = 65536;
constexpr int16_t kSelectionColour = 5;

}  // namespace

void CollectPieceControlPoints(Program& p, int16_t& last, int16_t draw) {
  last = 0;
  store::ElementStore& s = p.store;
  const int16_t h = s.CurrentObject;
  if (h == 0) return;
  last = store::SectionEnd(s, h, 2);
  if (last == 0) return;
  if (draw != 0) {
    store::DrawTempPoints(p, 0);
    store::DrawObject(p, h, kSelectionColour);
  }
  store::TempPointList& t = p.drawing.TempPoints;
  store::TempPointMoves& m = p.work.TempMoves;
  t.Count = 0;
  int16_t e = store::SectionEnd(s, h, 1);
  for (int n = 0; n < kStoreRing && e != last; ++n) {
    e = s.ElemNext[e];
    if (e == 0) break;
    if (s.ElemType[e] == store::ElemSeamVertex && s.ElemNumber[e] != 0 && t.Count < kPieceControlPoints) {
      const int i = ++t.Count;
      t.VertexElement[i] = e;
      t.VertexNumber[i] = s.ElemNumber[e];
      t.X[i] = m.OldX[i] = s.ElemX[e];
      t.Y[i] = m.OldY[i] = s.ElemY[e];
      t.PenCode[i] = store::PenDigit(s.ElemValue[e]);
      t.Fixed[i] = 1;
    }
  }
  p.seams.SeamWidthsReady = 0;
  if (draw != 0) store::DrawTempPoints(p, 1);
}

void FindPieceElementById(Program& p, int16_t n, int16_t& element) {
  element = 0;
  const store::ElementStore& s = p.store;
  const int16_t h = s.CurrentObject;
  if (h == 0) return;
  const int16_t last = store::SectionEnd(s, h, 2);
  if (last == 0) return;
  const auto seamNumber = static_cast<int16_t>(n + store::kSeamNumberBase);
  int16_t e = store::SectionEnd(s, h, 1);
  for (int k = 0; k < kStoreRing && e != last; ++k) {
    e = s.ElemNext[e];
    if (e == 0) return;
    if (s.ElemNumber[e] == seamNumber || s.ElemNumber[e] == n) {
      element = e;
      return;
    }
  }
}

}  // namespace tamsu::pieces
