// fuzz: Vudo's DXF drawing reading ("LOAD DXF"). The first byte chooses the
// resolution. A read gives at most the point store's drawing points, each a
// move or a line, or a refusal with its reason.
#include <cstdlib>
#include <string>
#include <vector>

#include "common/dxf_text.h"
#include "fuzz/fuzz_drive.h"
#include "marker/exchange/drawing_import.h"

namespace ex = marker::exchange;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const float resolutions[] = {1, 10, 25.4f, 0};
  dxf::DxfPairReader r = dxf::DxfPairReader::FromBytes(std::string(protamsu::fuzz::Bytes(data + 1, size - 1)));
  std::vector<ex::DrawingPoint> points;
  ex::DrawingReadError error;
  const bool ok = ex::ReadDxfDrawing(r, resolutions[data[0] & 3], points, error);
  if (points.size() > ex::kMaxDrawingPoints) std::abort();
  if (!ok && error.why.empty()) std::abort();
  for (const ex::DrawingPoint& q : points)
    if ((q.kind != 0 && q.kind != 2) || q.pen != 6 || q.style != 0) std::abort();
  return 0;
}
