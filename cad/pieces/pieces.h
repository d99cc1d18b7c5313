// cad/pieces: the piece construction commands. Their commands are not built
// yet; the crossing search of the rule "Ino > 1" is. At start-up it
// registers the tests of the check rules that need its geometry.
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::pieces {

// Registers the crossing search of the rule "Ino > 1" with the keyboard
// entry's check rules.
void RegisterCheckRuleTests(Program& p);

// Fills the CrossingList with the crossings of the outline and the line
// through (x1, y1), (x2, y2) near (x3, y3), shifted by `offset` to both sides
// (mode 31), and returns how many there are. The left side of P1 -> P2 is
// scanned first, the right one when that gives fewer than two; with two or
// more, the stretch nearest (x3, y3) comes first. No current piece: none.
int16_t IntersectOffsetLineWithOutline(Program& p, int16_t mode, float x1, float y1, float x2, float y2, float x3,
                                       float y3, float offset);

}  // namespace tamsu::pieces
