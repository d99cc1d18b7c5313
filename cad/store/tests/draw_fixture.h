// A store fixture whose drawing area, the program's canvas, is 800 x 600
// pixels at 0.5 drawing units per pixel (view -200..200 by -150..150,
// PickSize 0.5), a black background, and a plot recorder to catch what
// reaches the plot stream.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "cad/geomutil/picking/drawing_scale.h"
#include "cad/geomutil/view_scale.h"
#include "cad/store/draw_elements.h"
#include "cad/store/output_device.h"
#include "cad/store/tests/store_fixture.h"
#include "platform/canvas.h"
#include "platform/plot_recorder.h"

namespace storetest {

struct DrawFixture : StoreFixture {
  DrawFixture() : StoreFixture(800, 600) {}

  platform::PlotRecorder plot;

  void SetUp() override {
    StoreFixture::SetUp();
    UseLayer(1);
    p.shell.layout.BackgroundColour = 0;
    canvas.BackColor = 0;
    p.drawing.devices.CadPict = &canvas;
    p.drawing.devices.plot = &plot;
    p.viewScale.BaseUnitsPerPixel = 0.5f;
    p.settings.UnitFactor = 1;  // the figures below are measured in millimetres
    p.layers.CurrentLayer = 0;  // nothing to redraw yet
    tamsu::geomutil::SetDrawingScale(p);
    UseLayer(1);
  }

  // The plot stream from here on.
  void Plot() {
    p.drawing.output.PlotState = 2;
    plot.Calls.clear();
  }
  std::vector<platform::PlotSegmentCall> Segments() const {
    std::vector<platform::PlotSegmentCall> v;
    for (const auto& c : plot.Calls)
      if (auto s = std::get_if<platform::PlotSegmentCall>(&c)) v.push_back(*s);
    return v;
  }
  std::vector<platform::PlotArcCall> Arcs() const {
    std::vector<platform::PlotArcCall> v;
    for (const auto& c : plot.Calls)
      if (auto a = std::get_if<platform::PlotArcCall>(&c)) v.push_back(*a);
    return v;
  }
  std::vector<int32_t> Pens() const {
    std::vector<int32_t> v;
    for (const auto& c : plot.Calls)
      if (auto a = std::get_if<platform::PlotPenCall>(&c)) v.push_back(a->pen);
    return v;
  }

  std::vector<uint32_t> Raster() const { return {canvas.Pixels(), canvas.Pixels() + 800 * 600}; }
  int Lit() const {
    int n = 0;
    for (uint32_t w : Raster()) n += (w & 0xFFFFFFu) != 0;
    return n;
  }

  // A vertex of the current object with its code and colour (RGB, line type 0).
  int16_t Vertex(int16_t type, float x, float y, float code, int32_t rgb = 0xFFFFFF) {
    const int16_t e = tamsu::store::AddObjectVertex(p, type, x, y, code, 0);
    p.store.ElemValue[e] = code;  // the code as given, also for a chain start
    p.store.ElemAttr[e] = rgb * 10;
    return e;
  }
  int16_t Point(int16_t type, float x, float y, float value, int32_t rgb = 0xFFFFFF) {
    const int16_t e = tamsu::store::AddPoint(p, type, x, y, value, 0);
    p.store.ElemAttr[e] = rgb * 10;
    return e;
  }
};

}  // namespace storetest
