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
#include <vector>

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
// corner's + 10000) and pen-up only at a curve's start; not drawn.
void AddBufferVertices(Program& p, int16_t type);

// The width of a piece's finished seam at each control point's side of its
// outline (the outline vertex and the seam's distance from the middle of
// that side's first span), so that a command that changes the outline can
// build the seam again along the new one.
struct SeamSides {
  std::vector<int16_t> vertex;
  std::vector<float> width;
  // The notches that sit on a numbered vertex of the seam or the outline:
  // their vertices, the number of that vertex and where it and its partner
  // (the outline corner of a seam vertex, the seam vertex of an outline
  // corner) were, so that each notch moves and turns with its corner.
  struct Notch {
    std::vector<int16_t> vertices;
    int16_t number = 0;
    float x = 0, y = 0, partnerX = 0, partnerY = 0;
    bool partner = false;
  };
  std::vector<Notch> notches;
};
// False (and `out` empty) when the piece has no seam.
bool MeasureSeamSides(const Program& p, int16_t h, SeamSides& out);

// The seam of the current piece h built again, as "FinishSeam" would build
// it, along its changed outline: each kept control point's side as wide as
// measured, a new control point's side as wide as the side it was made in;
// a notch on a numbered vertex moved and turned as that vertex moved.
// Tapers, hem corners and trims are not carried. The seam edit's per-point lists and
// the work buffer are left as they were; nothing is drawn or journaled (the
// replay of the command that changed the outline builds it again).
void RebuildSeam(Program& p, int16_t h, const SeamSides& sides);

}  // namespace tamsu::seams
