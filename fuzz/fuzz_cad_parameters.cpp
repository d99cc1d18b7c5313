// fuzz: CadPara.Stp as a settings read takes it, then written and read back.
#include "cad/settings/settings.h"
#include "fuzz/fuzz_drive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto p = protamsu::fuzz::NewProgram();
  protamsu::fuzz::Put(std::string(tamsu::settings::kCadParametersFile), protamsu::fuzz::Bytes(data, size));
  tamsu::settings::ReadCadParameters(*p);
  tamsu::settings::WriteCadParameters(*p);
  tamsu::settings::ReadCadParameters(*p);
  return 0;
}
