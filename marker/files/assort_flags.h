// marker/files: keeping the garment window and the copy-piece window in step
// with the code table.
#pragma once

namespace marker {
struct Program;
}

namespace marker::files {

// Every code's assortment count and change back to 0 ("Assort = 0", the
// chosen count "0"), then FillCopyCodeList; the automatic lay prepares its
// rules again, at once while its panel is open.
void ResetAssortFlags(Program& p);

// Nothing without lines. Every slot's copy flag from its mirror mark (-1
// mirrored, else 1); the copy-piece window's lists when it is open: the
// lines' code names, the piece numbers 1..LinePieceCount of the stock line
// and the copy numbers 0..CopyNumberLimit (200 - that count), "All Code"
// from AllCodeOption.
void FillCopyCodeList(Program& p);

}  // namespace marker::files
