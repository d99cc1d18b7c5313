// fuzz: the "Rally" line-end repair of the DXF imports (RallyRepairCopy).
// The copy is the source with every bare line feed made CR LF and nothing
// else changed; it is made exactly when the source has a bare line feed
// (else any copy is removed); the source is never changed.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/dxf_text.h"
#include "common/vb_error.h"
#include "fuzz/fuzz_drive.h"
#include "platform/paths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string source(protamsu::fuzz::Bytes(data, size));
  constexpr std::string_view kSource = "C:\\ProTamsu\\Temp\\Rally.dxf", kCopy = "C:\\ProTamsu\\Temp\\RallyNew.Dxf";
  protamsu::fuzz::Put(kSource, source);
  std::string want;
  bool bare = false;
  for (size_t i = 0; i < source.size(); ++i) {
    if (source[i] == '\n' && (i == 0 || source[i - 1] != '\r')) {
      want += "\r\n";
      bare = true;
    } else {
      want += source[i];
    }
  }
  bool made = false;
  try {
    made = dxf::RallyRepairCopy(kSource, kCopy);
  } catch (const vb::Error&) {
    std::abort();  // the source is there and the folder writable
  }
  auto& drive = protamsu::fuzz::Drive();
  if (made != bare) std::abort();
  if (drive.Get(platform::HostPath(kSource)) != source) std::abort();
  const bool exists = std::filesystem::exists(platform::HostPath(kCopy));
  if (exists != made) std::abort();
  if (made && drive.Get(platform::HostPath(kCopy)) != want) std::abort();
  return 0;
}
