// cad/shell: the picture list PictureList, a narrow pop-up of up to twelve
// pictures DspPict(1..12) from which one is picked, and the colour and
// line-type pictures of the message toolbar's colour view. The parameter
// toolbar opens it for the layers (button 1), the piece display modes (30)
// and the cursor shapes (42); the line-type picture PictColor(6) for the
// eight line types (LnTpList). PictureListSource says who opened it last.
//
// Journal lines of a journaled layer (MacroLayer above 6):
//   -1, slot, colour   a drawing colour; slots 0 background, 1 geometry,
//                      2 pattern, 3 hatch, 4 dimension, 5 text
//   -6, 0, line type   the line type of new elements (0..7)
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::shell {

// Registers the design of PictureList with the window model.
void RegisterPictureList(Program& p);

// Opens the list of parameter-toolbar button 1, 30 or 42 under the toolbar
// (above it when the toolbar is docked at the bottom).
void OpenParaPictureList(Program& p, int16_t button);

// Click of PictColor(i) or DspColor(i), i 0..6: the colour dialog for
// drawing colour i, opened on that colour (Cancel keeps it and journals
// nothing), or the line-type list for i = 6.
void PickColourOrLineType(Program& p, int16_t i);

// What a pick of picture n (1..12) in the list does for its opener.
void ApplyPictureListPick(Program& p, int16_t n);

}  // namespace tamsu::shell
