// cad/pieces: the verbs of the piece executor that work on finished pieces
// and their marks: selecting a piece, deleting every piece of the layer,
// removing a piece's seam, notches or symbols, and collecting and removing a
// notch or symbol run (the conversion of a mark into a piece and the facing
// commands use the last two). The executor (RunPcsCommand) calls them with
// the step inputs; they journal nothing themselves.
//
// A mark run is a chain of consecutive vertices of one type (64 notch, 63
// symbol) that starts at a vertex whose third value, rounded, is a multiple
// of 10 and goes on while the third value's last digit is not 0: 5 or 7 a
// numbered point, 6 or 8 a numbered corner, any other a plain point.
#pragma once

#include <cstdint>
#include <vector>

namespace tamsu {
struct Program;
}

namespace tamsu::pieces {

// The most vertices a mark run may have: the saved third values' list.
inline constexpr int kMarkRunCapacity = 5120;

// A run collected by CollectMarkRun: its first and last vertex and the third
// values the run's vertices had, in run order.
struct MarkRun {
  int16_t First = 0;
  int16_t Last = 0;
  std::vector<float> Saved;
};

// "SelPcs": the piece becomes the CurrentObject with its control points,
// drawn selected; the mold template is drawn again over it when its window
// is open.
void SelectPiece(Program& p, int16_t piece);

// Entry operations -62 and -61: the current piece, if any, is released: its
// bounds brought up to date, its control points dropped, drawn in its own
// colour; nothing is current and, on a journaled layer, "UsPat=0" is
// journaled.
void ReleaseCurrentPiece(Program& p);

// "ScrAllPcs": every piece of the current layer is erased and deleted.
void DeleteAllPieces(Program& p);

// "DelSeam", "DelNotch", "DelSymbol", "DelSymbol1": the piece's seam, its
// notches, the symbols at the start of its marks, or every symbol keeping
// the piece texts. Nothing for a piece without such vertices.
void DeleteSeam(Program& p, int16_t piece);
void DeleteNotches(Program& p, int16_t piece);
void DeleteSymbols(Program& p, int16_t piece);
void DeleteSymbolsKeepTexts(Program& p, int16_t piece);

// The mark run that holds `vertex` (a notch run when `notch`, else a symbol
// run) into the AuxPointBuffer: per point X, Y, PointMark 1 at the ends and
// at numbered points, SectionMark 1 at the ends and at corners. The run's
// third values are saved into `run` and set to 0. A run of one vertex ends
// at its start. A vertex that is not a mark of that type, or a run of more
// than kMarkRunCapacity vertices, is refused: false, nothing changed.
bool CollectMarkRun(Program& p, int16_t vertex, bool notch, MarkRun& run);

// Deletes the collected run from the CurrentObject (the piece that holds
// it), its first vertex to its last; both ends become 0.
void RemoveMarkRun(Program& p, MarkRun& run);

}  // namespace tamsu::pieces
