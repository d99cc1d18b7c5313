// fuzz: DXF line pairs. Every pair read has a digits-only code and a trimmed
// value; a number is taken only from codes 10 to 79 and is finite; the line
// count only grows.
#include <cmath>
#include <cstdlib>

#include "common/dxf_text.h"
#include "fuzz/fuzz_drive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dxf::DxfPairReader r = dxf::DxfPairReader::FromBytes(std::string(protamsu::fuzz::Bytes(data, size)));
  dxf::DxfPair p;
  int64_t last = 0;
  while (r.Next(p)) {
    if (p.code < 0 || p.line <= last) std::abort();
    last = p.line;
    if (p.numeric && (p.code < 10 || p.code > 79 || !std::isfinite(p.number))) std::abort();
    if (!p.value.empty() && (p.value.front() == ' ' || p.value.back() == ' ')) std::abort();
    (void)dxf::FormatDxfNumber(p.number);
  }
  return 0;
}
