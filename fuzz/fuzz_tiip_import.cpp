// fuzz: the header pass, the size set-up and the piece pass of the TIIP DXF
// import over one file, with the options taken from the first byte (Same
// Sample among them). A file is either refused with an ImportFailure or
// gives record groups that each open with their command record, hold as
// many point, mark and text records as their header counts and end with
// "CE".
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "cad/dxf/tiip_import.h"
#include "fuzz/fuzz_drive.h"
#include "geometry/tools_implementation.h"

namespace {

std::vector<long> TrailingNumbers(const std::string& line, int n) {
  std::vector<long> r;
  size_t end = line.size();
  for (int k = 0; k < n; ++k) {
    const size_t comma = line.rfind(',', end - 1);
    if (comma == std::string::npos) std::abort();
    r.insert(r.begin(), std::strtol(line.c_str() + comma + 1, nullptr, 10));
    end = comma;
  }
  return r;
}

}  // namespace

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
    size_t at = 0;
    for (int16_t piece = 1; piece <= out.pieces; ++piece) {
      if (at + 5 > out.lines.size() || out.lines[at].rfind("0,\"Dgt_BeginDigi\",0,0,", 0) != 0) std::abort();
      const std::vector<long> counts = TrailingNumbers(out.lines[at + 1], 4);
      at += 5 + static_cast<size_t>(counts[0] + counts[1] + counts[2]);
      if (at >= out.lines.size() || out.lines[at] != "\"CE\",0,0,0,0") std::abort();
      ++at;
    }
    if (at != out.lines.size()) std::abort();
  } catch (const ImportFailure&) {
  }
  return 0;
}
