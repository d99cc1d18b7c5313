// fuzz: DeBug.fil compared against a replay and ReCompose.fil read back, both
// from the input.
#include "cad/store/traces.h"
#include "common/vb_error.h"
#include "fuzz/fuzz_drive.h"

using namespace tamsu::store;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = protamsu::fuzz::Bytes(data, size);
  protamsu::fuzz::Put(kDebugTracePath, bytes);
  protamsu::fuzz::Put(kRecomposeTracePath, bytes);
  auto p = protamsu::fuzz::NewProgram();
  p->command.ReplayState[0] = 1;
  p->traces.GradeTraceMode = 1;
  p->traces.RecomposeMode = 1;
  try {
    BeginDebugCompare(*p);
    for (int16_t command = 1; command <= static_cast<int16_t>(size / 8 + 2); ++command) {
      p->layers.LayerCommandCount[p->layers.CurrentLayer] = command;
      for (int16_t n : {command, static_cast<int16_t>(command + 1)}) TraceDebugNumber(*p, n);
    }
    EndDebugCompare(*p);
    BeginRecomposeReadBack(*p);
    for (size_t k = 0; k <= size / 16 + 1; ++k) {
      float x = 0, y = 0;
      int16_t a = 0, b = 0;
      int32_t c = 0;
      TraceRecomposePoint(*p, x, y, a, b, c);
    }
    EndRecomposeReadBack(*p);
  } catch (const vb::Error&) {
  }
  return 0;
}
