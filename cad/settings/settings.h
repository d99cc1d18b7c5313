// cad/settings: the settings and devices. Its state (Settings, read from
// Setup.set) is in settings_state.h; the procedures its neighbours call are
// declared here.
#pragma once

#include <cstdint>

#include "cad/settings/settings_state.h"

namespace tamsu {
struct Program;
}

namespace tamsu::settings {

// The files of this subsystem are not read or written yet. The start-up and
// the shut-down call these on every run, so they answer without a message:
// one on every start and end would be wrong.

// The rescue copies of the layer journals: 0 copies the last run's work
// files aside at start-up, 1 copies them back at shut-down.
void CopyLayerMacros(Program& p, int16_t direction);
// The working parameters CadPara.Stp, written at shut-down.
void WriteCadParameters(Program& p);

}  // namespace tamsu::settings
