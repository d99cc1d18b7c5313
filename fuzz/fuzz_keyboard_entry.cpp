// fuzz: a typed value list and coordinate list parsed as the command line
// parses them.
#include "cad/geomutil/keyboard_entry.h"
#include "common/vb_error.h"
#include "fuzz/fuzz_drive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = protamsu::fuzz::Bytes(data, size);
  for (bool coordinates : {false, true}) {
    auto p = protamsu::fuzz::NewProgram();
    try {
      if (coordinates) tamsu::geomutil::ParseCoordinateList(*p, text);
      else tamsu::geomutil::ParseValueList(*p, text);
    } catch (const vb::Error&) {
    }
  }
  return 0;
}
