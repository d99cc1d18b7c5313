// fuzz: Setup.set as the start-up reads it, and the same bytes as a settings
// block inside a graph file.
#include "cad/settings/settings.h"
#include "common/vb_error.h"
#include "common/vb_text_file.h"
#include "fuzz/fuzz_drive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = protamsu::fuzz::Bytes(data, size);
  auto p = protamsu::fuzz::NewProgram();
  p->settings.SetupFilePath = "C:\\ProTamsu\\DazEdev\\Setup\\Fuzz.set";
  protamsu::fuzz::Put(p->settings.SetupFilePath, bytes);
  tamsu::settings::ReadSetupFile(*p);
  try {
    vb::TextReader r = vb::TextReader::FromBytes(std::string(bytes));
    tamsu::settings::Settings into;
    tamsu::settings::ReadSetupFile(*p, r, into);
  } catch (const vb::Error&) {
  }
  return 0;
}
