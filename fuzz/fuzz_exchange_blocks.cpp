// fuzz: the exchange work file BF.tmp put back into a layer journal after a
// size switch. The input's first half is the journal, its second the work
// file (split at the first form feed, or in the middle); the journal is read
// back whole afterwards, changed or as it was.
#include "cad/grading/size_switch.h"
#include "cad/program.h"
#include "cad/store/layers.h"
#include "common/vb_error.h"
#include "common/vb_text_file.h"
#include "fuzz/fuzz_drive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = protamsu::fuzz::Bytes(data, size);
  size_t cut = bytes.find('\f');
  if (cut == std::string_view::npos) cut = bytes.size() / 2;
  auto p = protamsu::fuzz::NewProgram();
  p->layers.CurrentLayer = 8;
  const std::string journal = tamsu::store::LayerMacroFile(8);
  protamsu::fuzz::Put(journal, bytes.substr(0, cut));
  protamsu::fuzz::Put(tamsu::grading::kExchangeWorkFile, bytes.substr(cut < bytes.size() ? cut + 1 : cut));
  tamsu::grading::RewriteExchangeBlocks(*p);
  try {
    vb::TextReader in(journal);
    while (!in.Eof()) in.LineInput();
  } catch (const vb::Error&) {
  }
  return 0;
}
