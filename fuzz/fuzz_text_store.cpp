// fuzz: Text.fil, the text store of 240-byte records, read record by record.
#include "cad/geomutil/text_store.h"
#include "common/vb_error.h"
#include "fuzz/fuzz_drive.h"

using namespace tamsu::geomutil;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  protamsu::fuzz::Put(kTextStorePath, protamsu::fuzz::Bytes(data, size));
  auto p = protamsu::fuzz::NewProgram();
  try {
    const float last = static_cast<float>(size / 240 + 2);
    for (float n = -1; n <= last; ++n) ReadTextRecord(*p, n);
  } catch (const vb::Error&) {
  }
  return 0;
}
