// fuzz: a rule table file as the word picker lists it, as its rules are
// counted and as a rule's rows are read into the grade deltas of a table of
// 8 sizes.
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
  p->sizeTable.SizeCount = 8;
  for (const char* rule : {"X0503", "y0101", "", "X"}) tamsu::digitizer::ReadGradeRuleFromFile(*p, rule);
  return 0;
}
