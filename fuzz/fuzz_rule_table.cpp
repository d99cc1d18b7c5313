// fuzz: a rule table file as the word picker lists it and as its rules are
// counted, and the same bytes as the user's word file.
#include "cad/digitizer/rule_table.h"
#include "cad/program.h"
#include "common/vb_error.h"
#include "common/vb_text_file.h"
#include "fuzz/fuzz_drive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = protamsu::fuzz::Bytes(data, size);
  auto p = protamsu::fuzz::NewProgram();
  constexpr std::string_view kPath = "C:\\ProTamsu\\Temp\\Fuzz.Siz";
  protamsu::fuzz::Put(kPath, bytes);
  try {
    tamsu::digitizer::ReadRuleNames(kPath);
  } catch (const vb::Error&) {
  }
  p->digitizer.RuleTableFileName = std::string(kPath);
  tamsu::digitizer::CountRuleFilePoints(*p);
  return 0;
}
