// fuzz: the grade rule table of an exchange import (".rul"): indexed as an
// open reads it, and rules of either layout looked up for a table of
// three and of 225 sizes.
#include <string>

#include "cad/files/rule_file.h"
#include "fuzz/fuzz_drive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tamsu::files::RuleFileIndex index;
  tamsu::files::IndexRuleFile(index, std::string(protamsu::fuzz::Bytes(data, size)));
  for (const char* rule : {"7 ", "0 ", "17 ", "1 2 ", ""})
    for (int16_t sizes : {int16_t{3}, int16_t{225}}) (void)tamsu::files::FindRule(index, rule, sizes, 10);
  return 0;
}
