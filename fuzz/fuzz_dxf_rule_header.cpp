// fuzz: the ".rul" header the AAMA import reads for its size list. A header
// is taken whole or refused with the sizes left as they were; a taken one
// names 1 to 225 sizes and a current size among them.
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "cad/dxf/aama_reader.h"
#include "fuzz/fuzz_drive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tamsu::dxf;
  AamaHeader h;
  h.sizes = {"S", "M"};
  h.piecesPerSize = {1, 1};
  h.currentSize = h.baseSize = 2;
  const AamaHeader before = h;
  try {
    ReadRuleHeader(protamsu::fuzz::Bytes(data, size), h);
  } catch (const std::runtime_error&) {
    if (h.sizes != before.sizes || h.currentSize != before.currentSize) std::abort();
    return 0;
  }
  if (h.sizes.empty() || h.sizes.size() > 225 || h.piecesPerSize.size() != h.sizes.size()) std::abort();
  if (h.currentSize < 1 || h.currentSize > static_cast<int16_t>(h.sizes.size())) std::abort();
  return 0;
}
