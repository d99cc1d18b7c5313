// fuzz: Screen.Stp and eScreen.Stp, the window layout; the first byte picks
// the language's file, the rest is the file.
#include "cad/shell/screen_file.h"
#include "common/vb_error.h"
#include "fuzz/fuzz_drive.h"

using namespace tamsu::shell;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string name = ScreenSetupFileName(static_cast<int16_t>(data[0] & 1));
  protamsu::fuzz::Put(name, protamsu::fuzz::Bytes(data + 1, size - 1));
  ScreenLayout layout;
  WindowPlace place;
  try {
    ReadScreenFile(name, layout, place);
  } catch (const vb::Error&) {
  }
  return 0;
}
