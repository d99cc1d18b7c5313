// cad/digitizer: the digitizer tablet, its arrangement window ArrDigi and the
// digitized pieces. Not built yet: the procedures its neighbours call answer
// with message 135 until it is.
#pragma once

namespace tamsu {
struct Program;
}

namespace tamsu::digitizer {

// Shows the arrangement window ArrDigi and selects the current tablet frame.
void ShowArrDigiPalette(Program& p);

}  // namespace tamsu::digitizer
