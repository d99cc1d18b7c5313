// cad/pieces: the entry operations that give the rubber band the few numbers
// of its figure (codes 162 to 165, 192, 193, 197): the angle of a cut or
// seam-corner line, the box a piece text fills about its anchor, the last
// point of a mold polygon; code 165 draws its trim line at once, red, until
// ClearCommand erases it. None changes an element. The text arrow's anchor
// (191) is the text commands' and the printer page (194) the print window's.
#pragma once

namespace tamsu {
struct Program;
}

namespace tamsu::pieces {

// Registers the operations above and the grade-data entry operations
// (grade_entry_ops.h) with the command engine.
void RegisterAnchorPreviews(Program& p);

}  // namespace tamsu::pieces
