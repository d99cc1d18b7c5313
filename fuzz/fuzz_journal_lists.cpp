// fuzz: a layer journal (Layer7.Mac) or Temp.Mac read by the undo-list and
// formula-list readers, and a changed first formula written back; the first
// byte picks the file, the rest is the file.
#include "cad/store/formula_lists.h"
#include "cad/store/layers.h"
#include "common/vb_error.h"
#include "fuzz/fuzz_drive.h"

using namespace tamsu::store;

namespace {
constexpr std::string_view kLayer7 = "C:\\ProTamsu\\Temp\\Layer7.Mac";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool tempMac = data[0] & 1;
  protamsu::fuzz::Put(tempMac ? kTempMacPath : kLayer7, protamsu::fuzz::Bytes(data + 1, size - 1));
  auto p = protamsu::fuzz::NewProgram();
  p->journals.LayerMacroPath = std::string(tempMac ? kTempMacPath : kLayer7);
  p->command.JournalLayer = 7;
  try {
    LoadUndoList(*p);
    LoadFormulaList(*p);
    if (!p->formulas.FormulaEntries.empty()) {
      p->formulas.FormulaEntries[0].insert(0, "@");
      p->formulas.FormulaChanged = 1;
      SaveFormulaList(*p);
    }
  } catch (const vb::Error&) {  // file errors propagate by contract
  }
  return 0;
}
