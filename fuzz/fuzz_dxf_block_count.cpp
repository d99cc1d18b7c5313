// fuzz: the exchange imports' first look at a DXF file, the count of each
// block's points read a piece at a time. A block told past the store holds
// that many points, each of at least half a LINE entity (its "0" line and
// its name, 7 bytes for two points).
#include <cstdlib>
#include <string>

#include "cad/files/exchange_bounds.h"
#include "cad/files/graph_file_format.h"
#include "fuzz/fuzz_drive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = protamsu::fuzz::Bytes(data, size);
  protamsu::fuzz::Put("C:\\ProTamsu\\Temp\\Fuzz.dxf", bytes);
  const std::string why = tamsu::files::exchange::DxfBlockPastTheStore("C:\\ProTamsu\\Temp\\Fuzz.dxf");
  if (!why.empty() && size < static_cast<size_t>(tamsu::files::kMostStoredElements) * 7 / 2) std::abort();
  return 0;
}
