// cad/digitizer: the procedures of the digitizer, not built yet (digitizer.h).
#include "cad/digitizer/digitizer.h"

#include "cad/words/not_built.h"

namespace tamsu::digitizer {

void ShowArrDigiPalette(Program& p) { words::RefuseNotBuilt(p, "digitizer::ShowArrDigiPalette"); }

}  // namespace tamsu::digitizer
