// marker/command: the "Assortment" command: from the assortment count of
// each code it derives the assortment lines (one a code, or one a garment
// with "1 Arti. 1 Cor." on) and builds the piece set. The totals are
// counted before the lines change: a count over the stores (688,001 points
// or 4,001 pieces over the codes) is refused with "Over 4000 Pieces", more
// than 80 lines with "Over 80 Code", and a refused build puts the lines
// back; the marker is unchanged.
#pragma once

#include <cstdint>

namespace marker {
struct Program;
}

namespace marker::command {

// Returns true when the pieces were built.
bool RunAssortment(Program& p);

// The piece set built again from the lines as they stand (after a shrink
// factor changed). The laid pieces keep their places by line, garment,
// kind and copy of the kind; the rest lie in stock; the selection, the
// range groups, the match picks and the undo steps go. A refused build
// leaves the lines as they were.
bool RebuildKeepingPlaces(Program& p);

// "AddAssort" (mode 1) adds each code's CodeAssortDelta garments to its
// last line (a new line for a code without one; a line a garment under
// "1 Arti. 1 Cor."); "DelAssort" (-1) takes them off its lines from the
// last, a line that reaches 0 leaving the marker. Then the pieces are
// rebuilt keeping their places. More than 80 lines is refused with "Over
// 80 Code", the marker unchanged.
bool ChangeAssortment(Program& p, int16_t mode);

// "CpyPcs": the copy panel's chosen kind (the line of "Code" and the slot
// of "Pat Id") gets "Cpy No" pieces a garment on that line, or on every
// line of its garment with "All Code"; its copies turned by 180 degrees or
// mirrored as the panel's "Rot180 Copy" / "Mirror Copy" option says, plain
// with neither. Then the pieces are rebuilt keeping their places and the
// panel's lists are filled again. Nothing without a choice in each list.
bool CopyPieces(Program& p);

}  // namespace marker::command
