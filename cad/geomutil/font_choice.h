// cad/geomutil: the font choice shared by the text palette and the settings
// window. Where no font dialog is offered the face name is typed into an
// input box (message 142, the current face shown); a name no installed
// family has is told (143) and chooses nothing.
#pragma once

#include <cstdint>

#include "platform/ttf.h"

namespace tamsu {
struct Program;
}

namespace tamsu::geomutil {

// SelectTTF on the program's outline fonts with the typed-name chooser:
// 1 and `font` changed when a font was chosen, 0 and `font` unchanged when not.
int32_t ChooseOutlineFont(Program& p, platform::LogFont& font);

}  // namespace tamsu::geomutil
