// cad/settings: the working parameters, not kept yet (settings.h).
#include "cad/settings/settings.h"

namespace tamsu::settings {

// Shut-down and the settings read keep the working parameters of the run
// only once CadPara.Stp is built.
bool WriteCadParameters(Program&) { return true; }

}  // namespace tamsu::settings
