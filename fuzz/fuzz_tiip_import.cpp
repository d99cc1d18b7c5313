// fuzz: the header pass, the size set-up and the piece pass of the TIIP DXF
// import over one file, with the options taken from the first byte (Same
// Sample among them). A file is either refused with an ImportFailure or
// gives whole record groups, and the lines it passed over noted.
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "cad/dxf/tiip_import.h"
#include "fuzz/fuzz_drive.h"
#include "fuzz/fuzz_exchange_groups.h"
#include "geometry/tools_implementation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tamsu::dxf;
  if (size == 0) return 0;
  static vorlix::ToolsImplementation tools;
  const uint8_t flags = data[0];
  TiipOptions o;
  o.resolution = (flags & 1) ? 10.0f : 1.0f;
  o.sameSample = (flags & 2) != 0;
  o.altVertex = (flags & 4) != 0;
  o.sewIntoPiece = (flags & 8) != 0;
  o.fixPosition = (flags & 16) != 0;
  o.tools = &tools;
  const DxfSource f{"F.DXF", std::string(protamsu::fuzz::Bytes(data + 1, size - 1))};
  try {
    AamaHeader h;
    ReadTiipHeader(f, o, h);
    if (flags & 32) {
      try {
        ReadRuleHeader(f.bytes, h, true);  // the file read as its own rule table
      } catch (const std::runtime_error&) {
        h.rule.clear();
      }
    }
    SettleTiipSizes(o, h);
    if (h.sizes.empty() || h.sizes.size() > 225 || h.currentSize < 1 || h.baseSize != h.currentSize) std::abort();
    const AamaPieces out = ReadTiipPieces(f, o, h);
    protamsu::fuzz::CheckRecordGroups(out.lines, out.pieces);
    // A line passed over is noted from the first one on.
    if ((out.passedOver > 0) != (out.passedOverLine > 0) || (out.passedOver > 0) != !out.passedOverEntity.empty())
      std::abort();
  } catch (const ImportFailure&) {
  }
  return 0;
}
