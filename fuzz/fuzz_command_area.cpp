// fuzz: the digitizer's command area file CmmdArea.Stp as "Begin Digitize"
// reads it (ReadCommandArea). A file is either taken, giving the four
// corners of its first two records, all finite, or refused with message
// 112 and the area left as it was; the reading never writes the file.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cad/digitizer/digitizer.h"
#include "fuzz/fuzz_drive.h"

namespace {

// Counts message 112 instead of showing it.
struct AreaMessages : tamsu::words::MessageRecorder {
  int told = 0;
  int16_t Shown(int16_t n, std::string_view) override {
    if (n != 112) std::abort();
    ++told;
    return 0;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = protamsu::fuzz::Bytes(data, size);
  protamsu::fuzz::Put(tamsu::digitizer::kCommandAreaFile, bytes);
  // The reading touches only the area and the messages: one Program serves.
  static tamsu::Program& p = []() -> tamsu::Program& {
    protamsu::fuzz::Drive();
    static tamsu::Program q;
    return q;
  }();
  static AreaMessages messages;
  p.messages.Recorder = &messages;
  const tamsu::digitizer::DigitizerCommandArea before{-1, -2, -3, -4};
  p.digitizer.CommandArea = before;
  messages.told = 0;
  tamsu::digitizer::ReadCommandArea(p);
  const auto& a = p.digitizer.CommandArea;
  if (messages.told == 0) {
    if (size < 16) std::abort();
    float want[4];
    std::memcpy(want, data, sizeof want);  // the records' Singles, little-endian
    const float got[4] = {a.X0, a.Y0, a.X1, a.Y1};
    for (int k = 0; k < 4; ++k)
      if (!std::isfinite(got[k]) || std::memcmp(&got[k], &want[k], sizeof(float)) != 0) std::abort();
  } else if (messages.told != 1 || a.X0 != before.X0 || a.Y0 != before.Y0 || a.X1 != before.X1 || a.Y1 != before.Y1) {
    std::abort();
  }
  return 0;
}
