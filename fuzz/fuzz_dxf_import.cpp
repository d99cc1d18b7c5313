// fuzz: both passes of the AAMA DXF import over one file, with the options
// (Same Sample among them) and polyline kind taken from the first byte. A
// file is either refused with an ImportFailure or gives whole record groups.
#include <cstdlib>
#include <string>
#include <vector>

#include "cad/dxf/aama_reader.h"
#include "fuzz/fuzz_drive.h"
#include "fuzz/fuzz_exchange_groups.h"
#include "geometry/tools_implementation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tamsu::dxf;
  if (size == 0) return 0;
  const uint8_t flags = data[0];
  AamaOptions o;
  o.importKind = static_cast<int16_t>(flags & 3);
  o.resolution = (flags & 4) ? 10.0f : 1.0f;
  o.exchangeUnit = (flags & 8) != 0;
  o.reduceVertex = (flags & 16) != 0;
  o.sewIntoPiece = (flags & 32) != 0;
  o.notchOnPiece = (flags & 64) != 0;
  o.altVertex = o.fixPosition = o.sameSample = (flags & 128) != 0;
  static vorlix::ToolsImplementation tools;
  o.tools = &tools;
  std::vector<DxfSource> files{{"F.DXF", std::string(protamsu::fuzz::Bytes(data + 1, size - 1))}};
  try {
    AamaHeader h;
    ReadAamaHeader(files, o, [](bool metric) { return metric; }, h);
    if (h.sizes.empty() || h.sizes.size() > 225 || h.currentSize < 1) std::abort();
    const AamaPieces out = ReadAamaPieces(files, o, h);
    protamsu::fuzz::CheckRecordGroups(out.lines, out.pieces);
  } catch (const ImportFailure&) {
  }
  return 0;
}
