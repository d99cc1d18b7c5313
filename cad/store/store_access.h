// cad/store: the calls the store's .cpp files make through a plugged-in hook
// or, without one, to the owner directly, and the journal-numbering test.
// Private to those files; they read their neighbours' state from its owner.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "cad/command/command.h"
#include "cad/geomutil/extents.h"
#include "cad/program.h"
#include "cad/store/draw_elements.h"

namespace tamsu::store::access {

// Ends the command in progress and every busy mode but a replay.
inline void CancelCommand(Program& p) {
  if (p.storeHooks.CancelCommand) p.storeHooks.CancelCommand(p);
  else command::CancelCommand(p);
}

// An element to the plugged-in drawer, else to the output device.
inline void DrawStoreElement(Program& p, int16_t e, int32_t rgb) {
  if (p.storeHooks.drawer) p.storeHooks.drawer->DrawElement(p, e, rgb);
  else DrawElement(p, e, rgb);
}
// An object's extents and area, by the hook when one is plugged in.
inline void UpdateBounds(Program& p, int16_t h) {
  if (p.storeHooks.UpdateObjectBounds) p.storeHooks.UpdateObjectBounds(p, h);
  else geomutil::UpdateObjectBounds(p, h);
}

// Numbering is on while NumberingLayer + ReplayState[1] is not 0.
inline bool NumberingOn(Program& p) { return p.store.NumberingLayer + p.command.ReplayState[1] != 0; }

}  // namespace tamsu::store::access
