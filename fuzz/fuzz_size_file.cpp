// fuzz: a size file as the size dialog loads it and merges it, the same
// bytes as an embedded block of a graph file, and as a size chart; then the
// table read is written back.
#include "cad/grading/grading.h"
#include "cad/program.h"
#include "common/vb_error.h"
#include "common/vb_text_file.h"
#include "fuzz/fuzz_drive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = protamsu::fuzz::Bytes(data, size);
  auto p = protamsu::fuzz::NewProgram();
  for (const char* path : {"C:\\ProTamsu\\Temp\\Fuzz.Siz", "C:\\ProTamsu\\Temp\\Fuzz.csv"}) {
    p->sizeTable.SizeFilePath = path;
    protamsu::fuzz::Put(path, bytes);
    for (int16_t mode : {int16_t{0}, int16_t{1}, int16_t{2}}) tamsu::grading::ReadSizeFile(*p, mode);
  }
  for (int16_t mode : {int16_t{3}, int16_t{4}}) {
    vb::TextReader r = vb::TextReader::FromBytes(std::string(bytes));
    tamsu::grading::ReadSizeFile(*p, mode, &r);
  }
  p->sizeTable.SizeFilePath = "C:\\ProTamsu\\Temp\\Out.Siz";
  tamsu::grading::WriteSizeFile(*p, 1);
  return 0;
}
