// marker/command: the "Assortment" command: from the assortment count of
// each code it derives the assortment lines (one a code, or one a garment
// with "1 Arti. 1 Cor." on) and builds the piece set. The totals are
// counted before the lines change: a count over the stores (688,001 points
// or 4,001 pieces over the codes) is refused with "Over 4000 Pieces", more
// than 80 lines with "Over 80 Code", and a refused build puts the lines
// back; the marker is unchanged.
#pragma once

namespace marker {
struct Program;
}

namespace marker::command {

// Returns true when the pieces were built.
bool RunAssortment(Program& p);

}  // namespace marker::command
