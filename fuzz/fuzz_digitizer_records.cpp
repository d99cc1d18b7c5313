// fuzz: tablet records of a digitizing run: each five bytes of the input are
// one record, its key (the first byte's last hexadecimal digit) and its X
// and Y (the next two pairs, signed tenths), handled as "Dgt_BeginDigi"
// handles them; key F stores the piece. One Program for the run, emptied as
// New empties it at the end of every input (fuzz_drive.h).
#include <cstring>

#include "cad/command/command.h"
#include "cad/digitizer/digitizer.h"
#include "cad/drafting/drafting.h"
#include "cad/store/element_store.h"
#include "common/vb_error.h"
#include "fuzz/fuzz_drive.h"
#include "geometry/tools_implementation.h"

namespace {

void Begin(tamsu::Program& p) {
  auto& r = p.command.record;
  r.CommandName = "Dgt_BeginDigi";
  r.StepCount = 1;
  r.StepKinds[0] = 201;
  r.RepeatStep = 1;
  tamsu::command::BeginCommand(p);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static vorlix::ToolsImplementation tools;
  const protamsu::fuzz::DrawingInput input = protamsu::fuzz::DrawingProgram([](tamsu::Program& q) {
    q.tools = &tools;
    tamsu::store::ResetElementStore(q, 0);
    q.layers.CurrentLayer = 8;
    tamsu::drafting::RegisterDrawers(q);
    tamsu::digitizer::RegisterDigitizeCommands(q);
  });
  tamsu::Program& p = input.p;
  Begin(p);
  bool first = true;
  // A run of at most 128 records: longer ones find nothing new and cost time.
  for (size_t i = 0; i + 5 <= size && i < 128 * 5; i += 5) {
    if (p.command.record.CommandName.empty()) Begin(p), first = true;
    int16_t x = 0, y = 0;
    std::memcpy(&x, data + i + 1, 2);
    std::memcpy(&y, data + i + 3, 2);
    auto& in = p.command.input;
    in.StepX[0] = x / 10.0f, in.StepY[0] = y / 10.0f;
    in.StepText[0] = std::string(1, "0123456789ABCDEF"[data[i] & 15]);
    p.command.record.RecordFromStep = first ? 0 : 1;
    first = false;
    try {
      tamsu::command::ExecuteCommand(p);
    } catch (const vb::Error&) {
    }
  }
  protamsu::fuzz::RequireWholeRing(p);
  return 0;
}
