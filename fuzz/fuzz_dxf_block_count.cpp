// fuzz: the exchange imports' first look at a DXF file, the count of what
// a run's files put into the store, read a piece at a time: as the AAMA and
// TIIP imports count it, with Same Sample's blocks merged, as the ACAD
// import drafts it, and as the AAMA import counts its notch marks and its
// layers. A file told past the store holds that many elements, each of at
// least three bytes: half a LINE entity (its "0" line and its
// name, 7 bytes for two points), or a ninth of a block of two LINEs and
// its ENDBLK (31 bytes for its four points and its piece's five).
#include <cstdlib>
#include <string>

#include "cad/files/exchange_bounds.h"
#include "cad/files/graph_file_format.h"
#include "fuzz/fuzz_drive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace exchange = tamsu::files::exchange;
  const std::string_view bytes = protamsu::fuzz::Bytes(data, size);
  constexpr const char* kPath = "C:\\ProTamsu\\Temp\\Fuzz.dxf";
  protamsu::fuzz::Put(kPath, bytes);
  for (int form = 0; form < 4; ++form) {
    exchange::StoreTally tally;
    tally.blocksMerge = form == 1;
    tally.drafted = form == 2;
    // The AAMA import of the buttons: its notch marks, only what its layers keep.
    tally.aamaNotches = tally.aamaLayers = form == 3;
    const std::string why = exchange::DxfPastTheStore(kPath, tally);
    if (!why.empty() && size < static_cast<size_t>(tamsu::files::kMostStoredElements) * 3) std::abort();
    if (why.empty() != (tally.elements <= tamsu::files::kMostStoredElements || form == 1)) std::abort();
  }
  return 0;
}
