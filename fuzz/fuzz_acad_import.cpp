// fuzz: the AutoCAD drawing import's entity reader over one file, the
// polyline kind taken from the first byte. A file is either refused with an
// ImportFailure or gives journal lines in which every command record is
// numbered one above the last, and every point line has its nine fields.
#include <cstdlib>
#include <string>
#include <vector>

#include "cad/dxf/acad_import.h"
#include "fuzz/fuzz_drive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tamsu::dxf;
  if (size == 0) return 0;
  const int16_t kind = static_cast<int16_t>(data[0] & 1);
  const DxfSource file{"F.DXF", std::string(protamsu::fuzz::Bytes(data + 1, size - 1))};
  try {
    const std::vector<std::string> lines = ReadAcadEntities(file, kind).Strings();
    long number = 0;
    for (const std::string& l : lines) {
      if (l.rfind("0,\"UsPat=0\",0,0,0", 0) == 0) continue;
      if (l.rfind("0,\"", 0) == 0) {
        const long n = std::strtol(l.c_str() + l.rfind(',') + 1, nullptr, 10);
        if (n != ++number) std::abort();
      } else if (l.rfind("1,0,", 0) == 0) {
        size_t commas = 0;
        for (char c : l) commas += c == ',';
        if (commas != 8) std::abort();
      } else if (l.rfind("3,", 0) != 0) {
        std::abort();
      }
    }
  } catch (const ImportFailure&) {
  }
  return 0;
}
