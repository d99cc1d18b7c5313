// A fresh Program on a temporary drive with a Tools object, the element store
// reset and layer 1 current and numbering, for the look-ups and extents.
#pragma once

#include <gtest/gtest.h>

#include "cad/geomutil/tests/geomutil_fixture.h"
#include "cad/program.h"
#include "cad/store/element_store.h"
#include "geometry/tools_implementation.h"

namespace geomutiltest {

struct StoreObjectsFixture : GeomUtilFixture {
  void SetUp() override {
    GeomUtilFixture::SetUp();
    UseOwnTools();
    tamsu::store::ResetElementStore(p, 0);
    p.layers.CurrentLayer = 1;
    p.store.NumberingLayer = 1;
  }

  // A vertex of the current object with the code as given.
  int16_t Vertex(int16_t type, float x, float y, float code) {
    float v = code;
    const int16_t e = tamsu::store::AddObjectVertex(p, type, x, y, v, 0);
    p.store.ElemValue[e] = code;
    return e;
  }
  int16_t Point(float x, float y) { return tamsu::store::AddPoint(p, tamsu::store::ElemPoint, x, y, 0, 0); }
  int16_t Object(int16_t kind) {
    tamsu::store::BeginObject(p, kind);
    return p.store.CurrentObject;
  }
  // Extent as stored: x min, x max, y min, y max.
  std::array<float, 4> Extent(int16_t h) const {
    const int16_t s1 = p.store.ElemNext[h];
    return {p.store.ElemX[h], p.store.ElemY[h], p.store.ElemX[s1], p.store.ElemY[s1]};
  }
};

}  // namespace geomutiltest
