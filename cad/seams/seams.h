// cad/seams: RunSeamNotchSymbolCommand, the executor of the prefixes "Sem"
// (seam allowance), "Noc" (notches) and "Sym" (symbols).
//
// A seam edit: the first "Sem" command on a piece gives every control point
// the default width (DefaultSeamWidth), no taper and a plain corner, and
// begins an empty side journal (SeamWidthsReady then 1). The editing verbs
// "ChnVal", "TaperVal"/"TaperVal1", "CnrHem", "EdgeHem" and "Ptotrude"
// change only the per-point values of PiecesState and journal themselves
// into the side journal. The settings "SeamVal" and "Eliminate" are never
// journaled. The finishing verbs "FinishSeam", "SwapPatSeam"/"SwapPatSeam1",
// "InwardSymbol" and "SeamExpand", answered "Y", build the line first; only
// when it holds points do they write to the layer journal
//   -32, DefaultSeamWidth        (or -34, DefaultSeamFormula for a formula)
//   the side journal's lines
//   -62, level                   (when a loop elimination level is set)
// before the engine's own command record, replace what they build and
// release the piece. An empty build changes and journals nothing.
//
// The corner and side trims, the pleat corner, the seam facing and the
// width check are in trims.h, the "Noc"
// verbs in notches.h.
//
// The replay restores -32 and -34 (the width, a formula evaluated for the
// size being made, and every side of the current piece reset), -16 (the
// outline counter of a version-4 drawing) and -72 (the distance of a corner
// trim's line from its corner).
//
// A "Noc" verb of no command refuses with message 135 naming it; nothing
// changes and nothing is journaled.
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::seams {

inline constexpr int16_t kSeamWidthOnlyRecord = -31;  // an older program's width, the lists left as they are
inline constexpr int16_t kSeamWidthRecord = -32;
inline constexpr int16_t kSeamEntryRecord = -33;  // an older program's entry of the per-point lists
inline constexpr int16_t kSeamFormulaRecord = -34;
inline constexpr int16_t kOutlineCounterRecord = -16;
inline constexpr int16_t kTrimDistanceRecord = -72;

// Registers the executor and the replay readers of -31 to -34, -16 and -72
// (after grading's, which -34, -16 and -72 replace).
void RegisterSeamCommands(Program& p);

// Runs the finished "Sem", "Noc" or "Sym" command (see above).
void RunSeamNotchSymbolCommand(Program& p);

// Gives every control point of the TempPointList the default width, no
// taper and a plain corner; the seam edit is open afterwards.
void ResetSeamValues(Program& p);

// The AuxPointBuffer's points added to the CurrentObject as vertices of
// `type`, with the numbers the buffer gives (seam vertices their outline
// corner's + 10000) and pen-up only at a curve's start; not drawn. The
// piece's box is measured again.
void AddBufferVertices(Program& p, int16_t type);

// A finished seam follows its outline: after every piece command, a piece
// whose outline the command changed while it left the seam as it was gets
// its seam built again, as "FinishSeam" would build it, along the new
// outline, each kept control point's side as wide as it was and a new
// control point's side as wide as the side it was made in; a notch on a
// corner moves and turns with it (to the nearest point of its line when the
// corner is gone), a notch on a side keeps its distance from the nearer of
// the side's corners. The seam is built from the recipe it was finished
// with (SeamRecipe): a kept control point keeps its side's width, taper key
// and corner, the loop removal level stays; tapers go when a key's control
// point goes. A seam with no recipe that still matches (trimmed, edited on
// its own line, or made by a layer that never replays) is measured instead:
// each side the width read beside its middle, and nothing more. Trims are
// never carried. Nothing is journaled: the replay of the
// command builds it again. Called by RegisterSeamCommands.
void RegisterSeamFollow(Program& p);

struct SeamRecipe;
// The recipe of the seam the current piece's seam edit is about to finish:
// its per-point lists by control point, and the loop removal level.
SeamRecipe TakeSeamRecipe(const Program& p);
// Kept as the recipe of h's seam as it stands now (replacing h's last).
void KeepSeamRecipe(Program& p, int16_t h, SeamRecipe r);
// The recipe of the seam "SeamExpand" builds around h's seam with the seam
// edit's values `expand` (TakeSeamRecipe): each control point's side as
// wide as the two together, a taper of h's seam widened alike, its corners
// and level kept. False, and `out` untouched, where no one recipe builds it:
// h's seam has no recipe that still matches, or a hem, a protrusion or a
// taper of either would be offset twice.
bool ExpandedSeamRecipe(const Program& p, int16_t h, const SeamRecipe& expand, SeamRecipe& out);

}  // namespace tamsu::seams
