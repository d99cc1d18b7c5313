// The drawing fixture with pieces: a rectangle outline, its seam, a notch
// and a grain line, and the plot stream read back as segments with the pen
// each was drawn with.
#pragma once

#include "cad/store/tests/draw_fixture.h"

#include <cmath>
#include <optional>
#include <vector>

#include "cad/geomutil/extents.h"
#include "cad/geomutil/text_store.h"
#include "cad/store/draw_objects.h"
#include "cad/store/element_store.h"
#include "cad/store/redraw.h"

namespace storetest {

// A segment of the plot stream and the pen selected before it.
struct PenSegment {
  int32_t pen;
  platform::PlotSegmentCall s;
};

struct RedrawFixture : DrawFixture {
  void SetUp() override {
    DrawFixture::SetUp();
    tamsu::geomutil::OpenTextStore(p);
    p.shell.layout.switches.PieceDisplayMode = 2;  // outline and seam
  }

  // A piece with the outline x0..x1 by y0..y1 (corner codes `corner`), a seam
  // 10 outside it, a notch of `notchDigit` at the middle of its right side
  // and a grain line from (gx, gy0) to the arrow end (gx, gy1) at `grain`
  // degrees. Returns its header.
  int16_t Piece(float x0, float y0, float x1, float y1, float grain = 90, float corner = 1, float notchDigit = 1,
                std::optional<std::array<float, 4>> ends = std::nullopt) {
    using namespace tamsu::store;
    BeginObject(p, KindPiece);
    const int16_t h = p.store.CurrentObject;
    const float o[5][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
    for (int i = 0; i < 5; ++i) Vertex(ElemOutlineVertex, o[i][0], o[i][1], i ? corner : 0, 0xFFFFFF);
    for (int i = 0; i < 5; ++i)
      Vertex(ElemSeamVertex, o[i][0] + (i == 1 || i == 2 ? 10.f : -10.f), o[i][1] + (i >= 2 && i <= 3 ? 10.f : -10.f),
             i ? 1 : 0, 0xFFFFFF);
    const float my = (y0 + y1) / 2;
    Vertex(ElemNotchVertex, x1, my, 0, 0x00FF00);
    Vertex(ElemNotchVertex, x1 + 5, my, notchDigit, 0x00FF00);
    tamsu::geomutil::UpdateObjectBounds(p, h);
    const float gx = (x0 + x1) / 2;
    const std::array<float, 4> e = ends.value_or(std::array<float, 4>{gx, y1 - 10, gx, y0 + 10});
    Grain(h, grain, e[0], e[1], e[2], e[3]);
    S(h, 3).ElemValue = 1;  // quantity
    return h;
  }
  void Grain(int16_t h, float direction, float px, float py, float qx, float qy) {
    p.store.ElemValue[Service(h, 2)] = direction;
    p.store.ElemX[Service(h, 2)] = px, p.store.ElemY[Service(h, 2)] = py;
    p.store.ElemX[Service(h, 3)] = qx, p.store.ElemY[Service(h, 3)] = qy;
  }
  int16_t Service(int16_t h, int k) const { return tamsu::store::ServiceElement(p.store, h, k); }
  struct Fields {
    float& ElemX;
    float& ElemY;
    float& ElemValue;
  };
  Fields S(int16_t h, int k) {
    const int16_t e = Service(h, k);
    return {p.store.ElemX[e], p.store.ElemY[e], p.store.ElemValue[e]};
  }
  // Name, category and annotation from new text-store records.
  void Labels(int16_t h, const std::string& name, const std::string& category = "", const std::string& note = "") {
    const std::string texts[3] = {name, category, note};
    float* fields[3] = {&S(h, 4).ElemX, &S(h, 4).ElemY, &S(h, 4).ElemValue};
    for (int i = 0; i < 3; ++i) {
      if (texts[i].empty()) {
        *fields[i] = 0;
        continue;
      }
      tamsu::geomutil::WriteTextRecord(p, static_cast<float>(++records), texts[i]);
      *fields[i] = static_cast<float>(records);
    }
  }
  int records = 0;

  std::vector<PenSegment> PenSegments() const {
    std::vector<PenSegment> v;
    int32_t pen = 0;
    for (const auto& c : plot.Calls) {
      if (auto q = std::get_if<platform::PlotPenCall>(&c)) pen = q->pen;
      if (auto s = std::get_if<platform::PlotSegmentCall>(&c)) v.push_back({pen, *s});
    }
    return v;
  }
  static bool Same(const platform::PlotSegmentCall& s, float x1, float y1, float x2, float y2) {
    auto near = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
    return near(s.x1, x1) && near(s.y1, y1) && near(s.x2, x2) && near(s.y2, y2);
  }
  // The pen of the segment (x1, y1)-(x2, y2), or -1 when it was not plotted.
  int32_t PenOf(float x1, float y1, float x2, float y2) const {
    for (const PenSegment& s : PenSegments())
      if (Same(s.s, x1, y1, x2, y2)) return s.pen;
    return -1;
  }
  int Count(float x1, float y1, float x2, float y2) const {
    int n = 0;
    for (const PenSegment& s : PenSegments()) n += Same(s.s, x1, y1, x2, y2);
    return n;
  }
};

}  // namespace storetest
