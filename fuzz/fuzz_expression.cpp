// fuzz: a typed expression evaluated with a fresh program's settings, view
// and size table, as the command line and the entry fields evaluate it.
#include "cad/geomutil/expression.h"
#include "common/vb_error.h"
#include "fuzz/fuzz_drive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto p = protamsu::fuzz::NewProgram();
  try {
    tamsu::geomutil::EvaluateExpression(*p, protamsu::fuzz::Bytes(data, size));
  } catch (const vb::Error&) {
  }
  return 0;
}
