// cad/settings: the settings files, not read or written yet (settings.h).
#include "cad/settings/settings.h"

namespace tamsu::settings {

// Start-up and shut-down copy nothing until the settings files are built.
void CopyLayerMacros(Program&, int16_t) {}

// Shut-down keeps the working parameters of the run only once they are built.
void WriteCadParameters(Program&) {}

}  // namespace tamsu::settings
