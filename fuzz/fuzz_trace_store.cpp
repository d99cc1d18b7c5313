// fuzz: the trace-curve store, Poly0.Cuv and the curve files it names. The
// input's first line is the index; the rest, the curve file of every slot.
// Slots 2 to 36 are links to slot 1's file, made once for the run, so that
// one write lays the curve of every slot: writing the 36 files anew for
// every input cost more than reading them. Nothing here writes a slot.
#include <filesystem>
#include <string>
#include <string_view>

#include "cad/pieces/trace_store.h"
#include "common/vb_error.h"
#include "fuzz/fuzz_drive.h"
#include "platform/paths.h"

using namespace tamsu::pieces;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = protamsu::fuzz::Bytes(data, size);
  const size_t split = bytes.find('\n');
  const std::string_view index = bytes.substr(0, split == std::string_view::npos ? bytes.size() : split + 1);
  const std::string_view curve = split == std::string_view::npos ? std::string_view{} : bytes.substr(split + 1);
  // The index as given, then the whole input again so that more slots fill.
  protamsu::fuzz::Put(TraceSlotPath(0), std::string(index) + std::string(bytes));
  protamsu::fuzz::Put(TraceSlotPath(1), curve);
  static const bool linked = [] {
    const std::filesystem::path first = platform::HostPath(TraceSlotPath(1));
    for (int16_t s = 2; s <= kTraceSlots; ++s) {
      const std::filesystem::path link = platform::HostPath(TraceSlotPath(s));
      std::filesystem::remove(link);
      std::filesystem::create_symlink(first, link);
    }
    return true;
  }();
  (void)linked;
  auto p = protamsu::fuzz::NewProgram();
  try {
    ReadWriteTraceSlot(*p, 1, 0, 0);
    for (int16_t s = 1; s <= kTraceSlots; ++s) {
      ReadWriteTraceSlot(*p, 1, s, 1);
      p->pieces.CurrentTraceSlot = s;
      PrepareTraceCurve(*p);
    }
  } catch (const vb::Error&) {
    // The store tells its own faults; nothing may escape but a program error.
  }
  return 0;
}
