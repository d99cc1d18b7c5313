// fuzz: both passes of the AAMA DXF import over one file, with the options
// (Same Sample among them) and polyline kind taken from the first byte. A file is either refused
// with an ImportFailure or gives record groups that each open with their
// command record, hold as many point, notch and text records as their
// header counts and end with "CE".
#include <cstdlib>
#include <string>
#include <vector>

#include "cad/dxf/aama_reader.h"
#include "fuzz/fuzz_drive.h"
#include "geometry/tools_implementation.h"

namespace {

// The last four fields of a header record: points, notches, texts, piece.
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
