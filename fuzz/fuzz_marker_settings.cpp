// fuzz: Vudo's settings files, Setup.set (both layouts) and MarkPara.Stp,
// read through the readers the start-up uses. The first byte chooses which
// file the rest becomes.
#include "common/vb_error.h"
#include "fuzz/fuzz_drive.h"
#include "marker/program.h"
#include "marker/shell/settings_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  protamsu::fuzz::Drive();
  const bool markPara = data[0] & 1;
  const std::string_view bytes = protamsu::fuzz::Bytes(data + 1, size - 1);
  marker::Program p;
  p.words.messages.Sink = [](int16_t, std::string_view) -> int16_t { return 0; };
  p.shell.SetupFilePath = "C:\\ProTamsu\\DazEdev\\Setup\\Setup.set";
  if (markPara) {
    protamsu::fuzz::Put(marker::shell::kMarkParaFile, bytes);
    marker::shell::ReadMarkParaFile(p);
  } else {
    protamsu::fuzz::Put(p.shell.SetupFilePath, bytes);
    marker::shell::MkReadSettingsFile(p, marker::shell::MarkParaRead::Always);
  }
  return 0;
}
