// cad/drafting: the arrow head of dimensions, text frames, piece-text lines
// and grain lines (drafting.h).
#include <cmath>

#include "cad/drafting/drafting.h"
#include "cad/geomutil/numeric.h"
#include "cad/program.h"
#include "cad/store/output_device.h"

namespace tamsu::drafting {

namespace {
constexpr int16_t kArrowRecordLimit = 1023;  // the stroke recording takes a pair while fewer points are held
}

// Four strokes from the tip at -10, -5, 5 and 10 degrees off the direction
// back to the from point; the direction itself gets none.
void DrawArrowHead(Program& p, float x1, float y1, float x2, float y2, float size, int32_t colour) {
  store::OutputDeviceState& out = p.drawing.output;
  if (out.ViewProcessMode == 0 && p.command.ReplayState[0] != 0) return;
  float vx = x1 - x2, vy = y1 - y2;
  const float length = geomutil::VectorLength(vx, vy);
  if (length == 0) return;
  vx = vx * size / length;
  vy = vy * size / length;
  OutlineBuffer& o = p.outline;
  for (int k : {-2, -1, 1, 2}) {
    const float a = static_cast<float>(k * 3.14159265358979 / 36);
    const float ex = x2 + (vx * std::cos(a) - vy * std::sin(a));
    const float ey = y2 + (vx * std::sin(a) + vy * std::cos(a));
    store::DrawLine(p, x2, y2, ex, ey, colour);
    if (out.ViewProcessMode == 2 && o.Count < kArrowRecordLimit) {
      o.X[o.Count + 1] = x2;
      o.Y[o.Count + 1] = y2;
      o.Pen[o.Count + 1] = 0;
      o.X[o.Count + 2] = ex;
      o.Y[o.Count + 2] = ey;
      o.Pen[o.Count + 2] = 1;
      o.Count = static_cast<int16_t>(o.Count + 2);
    }
  }
}

}  // namespace tamsu::drafting
