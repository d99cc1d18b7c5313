// A drawing to pick from: the store of StoreObjectsFixture with one pixel =
// 0.1 drawing units (the hover reaches 0.8, the element search 40), a
// current point step, named snap words and the status bar showing picks;
// `run` clicks on it as the drawing area does.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "cad/geomutil/extents.h"
#include "cad/geomutil/tests/store_objects_fixture.h"
#include "cad/program.h"
#include "testing/command_driver.h"

namespace geomutiltest {

struct PickFixture : StoreObjectsFixture {
  protamsu::testing::CommandDriver run{p};

  void SetUp() override {
    StoreObjectsFixture::SetUp();
    p.drawing.PickSize = 0.1f;
    p.geomutil.UnitsPerPixel = 0.1f;
    p.shell.MessToolbarMode = 22;
    for (int k = 1; k <= 15; ++k) p.shell.SnapKindWords[static_cast<size_t>(k - 1)] = "w" + std::to_string(k);
    auto& r = p.command.record;
    r.StepCount = 1;
    r.CurrentStep = 1;
    r.StepKinds[0] = tamsu::command::kStepPoint;
  }

  auto& In() { return p.command.input; }
  int16_t Pt1(int step = 1) { return In().StepPickElement[static_cast<size_t>(step - 1)]; }
  int16_t Pt2(int step = 1) { return In().StepPickElement2[static_cast<size_t>(step - 1)]; }
  int16_t Pat1(int step = 1) { return In().StepPickObject[static_cast<size_t>(step - 1)]; }
  int16_t Pat2(int step = 1) { return In().StepPickObject2[static_cast<size_t>(step - 1)]; }

  void Cursor(float x, float y) {
    p.shell.CursorX = x;
    p.shell.CursorY = y;
  }
  int16_t Element(int16_t type, float x, float y, float value) {
    return tamsu::store::AddPoint(p, type, x, y, value, 0);
  }
  int16_t Line(float a, float b, float c) { return Element(tamsu::store::ElemInfiniteLine, a, b, c); }
  int16_t Circle(float x, float y, float r) { return Element(tamsu::store::ElemCircle, x, y, r); }
  // A piece whose outline runs through the corners and closes on the first.
  int16_t Piece(std::initializer_list<std::pair<float, float>> corners, int16_t kind = tamsu::store::KindPiece) {
    const int16_t h = Object(kind);
    float code = 0;
    for (auto [x, y] : corners) {
      Vertex(tamsu::store::ElemOutlineVertex, x, y, code);
      code = 2;
    }
    Vertex(tamsu::store::ElemOutlineVertex, corners.begin()->first, corners.begin()->second, 2);
    tamsu::geomutil::UpdateObjectBounds(p, h);
    return h;
  }
};

}  // namespace geomutiltest
