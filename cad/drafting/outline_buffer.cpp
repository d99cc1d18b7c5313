// cad/drafting: the chord count of arcs (outline_buffer.h).
#include "cad/drafting/outline_buffer.h"

#include <algorithm>
#include <cmath>

#include "cad/program.h"

namespace tamsu::drafting {

void ArcStepCount(const Program& p, int16_t mode, int16_t k, float radius, float start, float end, int16_t& count,
                  float& step) {
  const float span = std::fabs(end - start);
  float n = 0;
  if (mode == 1) {
    if (k != 0) n = std::floor(span / static_cast<float>(k) + 0.5f);
  } else if (mode == 2) {
    n = k;
  } else {
    const float f = k != 0 ? static_cast<float>(k) : p.settings.UnitFactor;
    const float cm = f * radius / 10;
    // No radius (or no factor) gives no curvature to follow: the widest step.
    float angle = cm > 0 ? 36 / std::sqrt(cm) : 15.0f;
    angle = std::clamp(angle, 1.0f, 15.0f);
    n = std::floor(span / angle + 0.5f);
  }
  if (!(n >= 1)) n = 1;  // also a span that is no number
  count = static_cast<int16_t>(std::min(n, 32767.0f));
  step = (end - start) / static_cast<float>(count);
}

}  // namespace tamsu::drafting
