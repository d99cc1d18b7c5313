// cad/pieces: the rubber-band figures of the steps that cut across the
// current piece (entry operations 161 to 164): the line between the two
// crossings the piece's crossing computation chooses about the cursor.
#pragma once

namespace tamsu {
struct Program;
}

namespace tamsu::pieces {

// Registers the figures of codes 161 to 164 with the rubber band.
void RegisterCrossingFigures(Program& p);

}  // namespace tamsu::pieces
