// cad/pieces: the "Cut" and "Fac" blocks of the piece executor. A cut
// replaces the current piece by the two parts a cut line divides it into; a
// facing adds the part on the side the user marks, mirrored about an axis
// through a picked point at MirrorAngle, and keeps the piece.
//
// Cut lines: "PallLnDist" (parallel to two points at a distance, on the
// side a third names), "PallLnSnap" (parallel through a point), "AngLnSnap"
// (at an angle through a point), "ParallelCrv" and "IncParallelCrv" (a
// constant or tapering offset of an outline stretch), "FreeCrv" (the curve
// window's curve), "NotchCurve" and "SymbolCurve" (a mark of the piece).
// "KeepSeam",
// "Eliminate" and "Fac_MirrAng" only set options and are not journaled;
// their values travel in the records of the next cut or facing.
//
// Journal records written before the command record (16-bit integers):
//   -68, KeepNotchKind*10 + KeepNotch, KeepSeam, KeepSeamWidth
//   -69, the same with the width's expression text        (typed as one)
//   -61, SetApart                                          (cuts)
//   -66, MirrorAngle                                       (facings)
//   -102, the curve command, then the curve's side journal (free curves)
//   -62, the loop elimination level                        (offset builds)
// The replay reads -61, -66, -68 and -69 back into the options
// (RegisterCutRecords).
//
// A cut or facing that cannot be made changes nothing, is not journaled and
// says why: a cut confirmed by other than Enter or "Y" (message 371), no
// current piece (14), a cut line that misses the outline or an offset of
// fewer than two points (372), a cut line of more than 512 inner points
// (196), marks that would not fit the new pieces (197), a full store (16).
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::pieces {

inline constexpr int16_t kMsgCutLineTooLong = 196;   // a cut line past kCutLineCapacity inner points
inline constexpr int16_t kMsgCutMarksTooMany = 197;  // the marks to carry pass their list
inline constexpr int16_t kMsgNotTranslatedYet = 198;  // MirrConn and ConnTwo wait for the translation commands
inline constexpr int16_t kMsgCutNotConfirmed = 371;  // the confirmation was neither Enter nor Y
inline constexpr int16_t kMsgCutLineAcross = 372;    // the cut line does not run across the piece
inline constexpr int16_t kMsgNoCurrentPiece = 14;    // no piece to cut
inline constexpr int16_t kMsgDrawingFull = 16;       // the store has no room for a part

inline constexpr int16_t kSetApartRecord = -61;
inline constexpr int16_t kMirrorAngleRecord = -66;
inline constexpr int16_t kKeepSeamRecord = -68;
inline constexpr int16_t kKeepSeamTextRecord = -69;
inline constexpr int16_t kCurveCommandRecord = -102;

// The cut line in the AuxPointBuffer (or straight: crossings 1 and 2) cuts
// the CurrentObject into two new pieces ("Tra_CrvToCut" uses it too).
// `freeCurve`: the curve window's side journal follows the records. False
// when nothing was cut.
bool RunCutExecution(Program& p, bool freeCurve);

// The facing of the CurrentObject on the side of TempPointList slot `side`,
// mirrored about the line through (mx, my) at MirrorAngle. False when
// nothing was made.
bool RunFacingExecution(Program& p, int16_t side, float mx, float my, bool freeCurve);

// The keep options as the record -68 (or -69 for a seam width typed as a
// formula), while the command is journaled; the piece connections write it too.
void WriteKeepOptionRecords(Program& p);

// The replay's readers of -61, -66, -68 and -69 (after grading's own).
void RegisterCutRecords(Program& p);

}  // namespace tamsu::pieces
