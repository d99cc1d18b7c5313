// fuzz: Vudo's HP-GL drawing reading ("LOAD HPGL"). The first byte chooses
// the base scale. A read gives at most the point store's drawing points,
// each a move, a line or a label slot in pen 5 or 6, four slots a label
// text; or a refusal with its reason.
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_drive.h"
#include "marker/exchange/drawing_import.h"

namespace ex = marker::exchange;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const float bases[] = {400, 1, 0.001f, 100000};
  std::vector<ex::DrawingPoint> points;
  std::vector<std::string> labels;
  ex::DrawingReadError error;
  const bool ok = ex::ReadHpglDrawing(protamsu::fuzz::Bytes(data + 1, size - 1), {bases[data[0] & 3]}, points, labels,
                                      error);
  if (points.size() > ex::kMaxDrawingPoints) std::abort();
  if (!ok) {
    if (error.why.empty() && error.word == 0) std::abort();  // a reason, in words or as a MakMess record
    return 0;
  }
  size_t labelSlots = 0;
  for (const ex::DrawingPoint& q : points) {
    if ((q.kind != 0 && q.kind != 2 && q.kind != 51) || (q.pen != 5 && q.pen != 6)) std::abort();
    labelSlots += q.kind == 51;
  }
  if (labelSlots != 4 * labels.size()) std::abort();
  return 0;
}
