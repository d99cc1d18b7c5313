// Pieces for the piece family's tests: a piece from its outline (and seam)
// points, its vertices by position, its control points in the
// TempPointList.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "cad/geomutil/extents.h"
#include "cad/pieces/pieces.h"
#include "cad/program.h"
#include "cad/store/element_store.h"
#include "testing/program_fixture.h"

namespace piecetest {

using Pts = std::vector<std::pair<float, float>>;

struct PieceTest : protamsu::testing::ProgramFixture {
  PieceTest() : ProgramFixture(100, 100) {}
  void SetUp() override {
    ProgramFixture::SetUp();
    UseOwnTools();
    tamsu::store::ResetElementStore(p, 0);
    p.layers.CurrentLayer = 1;
    p.drawing.devices.CadPict = &canvas;
    tamsu::pieces::RegisterEngineCalls(p);
  }

  // A piece of the outline points (numbered 1..) and the seam points
  // (10001..), the first of each chain pen-up; the CurrentObject.
  int16_t Piece(const Pts& outline, const Pts& seam = {}) {
    using namespace tamsu::store;
    BeginObject(p, KindPiece);
    const int16_t h = p.store.CurrentObject;
    const auto add = [&](int16_t type, const Pts& pts, int16_t base) {
      int16_t i = 0;
      for (auto [x, y] : pts) {
        float value = i == 0 ? 0 : 1;
        const int16_t e = AddObjectVertex(p, type, x, y, value, 0);
        p.store.ElemValue[e] = i == 0 ? 0 : 1;
        p.store.ElemNumber[e] = static_cast<int16_t>(base + ++i);
      }
    };
    add(ElemOutlineVertex, outline, 0);
    add(ElemSeamVertex, seam, kSeamNumberBase);
    tamsu::geomutil::UpdateObjectBounds(p, h);
    return h;
  }
  // The i-th outline vertex (1-based) of h; 0 for i = 0.
  int16_t Vertex(int16_t h, int i) const {
    if (i == 0) return 0;
    int16_t e = tamsu::store::ServiceElement(p.store, h, 4);
    for (int k = 0; k < i; ++k) e = p.store.ElemNext[e];
    return e;
  }
  // Every outline vertex of h as a control point, with these shapes.
  void LoadTempPoints(int16_t h, const std::vector<int16_t>& shapes) {
    auto& t = p.drawing.TempPoints;
    t.Count = static_cast<int16_t>(shapes.size());
    for (int16_t i = 1; i <= t.Count; ++i) {
      const int16_t e = Vertex(h, i);
      t.X[i] = p.store.ElemX[e], t.Y[i] = p.store.ElemY[e];
      t.PenCode[i] = shapes[static_cast<size_t>(i - 1)];
      t.VertexElement[i] = e;
      t.VertexNumber[i] = p.store.ElemNumber[e];
      t.Fixed[i] = 1;
    }
  }
};

}  // namespace piecetest
