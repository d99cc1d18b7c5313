// The big drawings of the redraw and view benchmarks: a reset store with
// the drafting drawers on a 1920 x 1080 drawing area at 0.5 units a pixel,
// pieces shown filled, and random points and pieces (400 outline vertices,
// a seam, a notch and a grain line) spread over a given area.
#pragma once

#include <cmath>
#include <memory>
#include <random>
#include <string>

#include "cad/drafting/drafting.h"
#include "cad/geomutil/extents.h"
#include "cad/geomutil/picking/drawing_scale.h"
#include "cad/geomutil/view_scale.h"
#include "cad/program.h"
#include "cad/store/element_store.h"
#include "geometry/tools_implementation.h"
#include "platform/canvas.h"
#include "testing/temp_drive.h"

namespace bench {

constexpr int kOutline = 400;                 // vertices of a piece's outline
constexpr int kPieceElements = kOutline + 13;  // a piece's elements, its header and service elements too

struct BigDrawing {
  protamsu::testing::TempDrive drive;  // first, so it goes last
  std::unique_ptr<vorlix::Tools> tools = std::make_unique<vorlix::ToolsImplementation>();
  std::unique_ptr<tamsu::Program> prog = std::make_unique<tamsu::Program>();
  platform::Canvas canvas{1920, 1080};
  int made = 0;  // elements added
  std::mt19937 rng{11};
  std::uniform_real_distribution<float> x, y;

  // Points and pieces fall within -halfWidth..halfWidth, -halfHeight..halfHeight.
  BigDrawing(const std::string& driveName, float halfWidth, float halfHeight)
      : drive{driveName, {"ProTamsu/Temp"}}, x(-halfWidth, halfWidth), y(-halfHeight, halfHeight) {
    tamsu::Program& p = *prog;
    p.tools = tools.get();
    tamsu::store::ResetElementStore(p, 0);
    tamsu::drafting::RegisterDrawers(p);
    p.drawing.devices.CadPict = &canvas;
    p.viewScale.BaseUnitsPerPixel = 0.5f;
    tamsu::geomutil::SetDrawingScale(p);
    p.shell.layout.switches.PieceDisplayMode = 2;
  }

  // A point at random in the current layer.
  void AddPoint() {
    tamsu::store::AddPoint(*prog, tamsu::store::ElemPoint, x(rng), y(rng), 0, 0);
    ++made;
  }

  // A piece around a random centre in the current layer: an ellipse outline,
  // a rectangular seam, a notch and a grain line.
  void AddPiece() {
    using namespace tamsu::store;
    tamsu::Program& p = *prog;
    auto add = [&](int16_t type, float vx, float vy, float code) {
      float v = code;
      const int16_t e = AddObjectVertex(p, type, vx, vy, v, 0);
      p.store.ElemValue[e] = code;
      p.store.ElemAttr[e] = 0xFFFFFF * 10;
      ++made;
    };
    BeginObject(p, KindPiece);
    const int16_t h = p.store.CurrentObject;
    made += 5;
    const float cx = x(rng), cy = y(rng);
    for (int k = 0; k <= kOutline; ++k) {
      const double a = 2 * 3.14159265358979 * k / kOutline;
      add(ElemOutlineVertex, cx + 60 * static_cast<float>(std::cos(a)), cy + 40 * static_cast<float>(std::sin(a)),
          k ? 1 : 0);
    }
    for (int k = 0; k <= 4; ++k) add(ElemSeamVertex, cx + (k == 1 || k == 2 ? 70 : -70), cy + (k == 2 || k == 3 ? 50 : -50), k ? 1 : 0);
    add(ElemNotchVertex, cx + 60, cy, 0);
    add(ElemNotchVertex, cx + 65, cy, 1);
    tamsu::geomutil::UpdateObjectBounds(p, h);
    const int16_t s2 = ServiceElement(p.store, h, 2), s3 = ServiceElement(p.store, h, 3);
    p.store.ElemValue[s2] = 90;
    p.store.ElemX[s2] = p.store.ElemX[s3] = cx;
    p.store.ElemY[s2] = cy + 30, p.store.ElemY[s3] = cy - 30;
    p.store.ElemValue[s3] = 1;
  }
};

}  // namespace bench
