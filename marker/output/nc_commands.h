// marker/output: the NC cut window's commands as the command engine runs
// them, on NcCutPathTable:
//
//   NocDepth NocWidth   the NC notch size (the copy panel's own pair is
//                       the mark notches', see panel_commands.h)
//   NCCurvature         the builder's curvature; 0 or less takes 0.005
//   SetFirstPt          the builder's first-point rule 0, 1 or 2
//   MinSeg              short runs re-divided after "Y" (step code 82 shows them)
//   OverlayPart OverlayOne   overlapping stretches trimmed (step code 81 shows them)
//   CommonLine CommonOne     shared cut lines lifted (step code 80 shows them)
//   AddNcNoc            a flat-bottomed notch at the picked place
//   NCCutRetrieve       the newest undo state put back
//   SelNcCutPcs SetPcsSerial ContiSetSerial ChnPcsSerial UndoPcsSerial
//                       selection and the cutting order (step code 40)
//   Chn1stPt Add1stPt Del1stPt ChnDirection   the runs' starts and direction
//   FindSharp           sharp corners, then self-crossings
//   MovePcs MoveOnePt DelOnePt DelSeg   one piece or point moved, a point or
//                       a cut taken out (step codes 61, 73)
//
// Every command that changes the path saves it into the undo ring first
// (AddNcNoc only its piece) and makes no change when the save fails; the
// removals end with the clean-up pass.
#pragma once

#include <cstdint>

namespace marker {
struct Program;
}

namespace marker::output {

// "NocDepth" and "NocWidth" as the NC window starts them: a value of 0 or
// more becomes NcNotchDepth or NcNotchWidth; the window's label follows.
void SetNcNotchSize(Program& p);

// Gives NC piece n the serial s (1..PieceCount), moving the serials between
// its old and new one by one so that they stay a permutation. False, with
// nothing changed, for a piece or serial outside the table.
bool SetNcPieceSerial(Program& p, int16_t n, int16_t s);

// Fills the engine's rows of these keywords and step codes.
void RegisterNcCommands(Program& p);

}  // namespace marker::output
