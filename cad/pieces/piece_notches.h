// cad/pieces: notch marks. BuildOutlineMark puts one notch of the current
// shape (the seams' NotchType 1..13) on the CurrentObject as notch vertices
// (type 64, numbered from 20000), from the base point B and the direction
// point D in CrossingList entries 1 and 2, and journals the settings the
// shape reads; MarkPieceChain keeps the piece's notch counter on the highest
// notch number for version-4 journals.
//
// The settings are the seams' NotchType, NotchLength (0: 5 mm), the typed
// rule of the length (NotchValueName), ConcaveWidth (the width of shapes 3
// and 13), ButtonAngle and ButtonAlign (direction and placement of shapes
// 7, 11 and 12: 0 starts, 1 ends, 2 is centred on B) and YLength (the hook
// of shapes 5 and 6; 0 or less: 5 mm).
//
// Journal records (before the command record, with the command's first
// execution only):
//   -43, align, angle    shapes 7, 11, 12
//   -44, width           shapes 3, 4, 13
//   -42, type, text      the length typed as a rule, else
//   -41, type, length
// The replay restores the settings from them (RegisterNotchRecords).
//
// Pen codes of the points: 0 starts a stroke, 1 draws to the point, 3 ends
// shapes 1, 5 and 6; 7, 8, 9 a figure centred on the previous point and as
// large as the distance to this one (shapes 12, 8, 9).
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::pieces {

inline constexpr int16_t kNotchShapes = 13;

// mode 0: the shape already in the OutlineBuffer is journaled and added;
// 1: D is first put at the notch length from B (shapes 3 and 4 into the
// piece, square to the nearest outline vertex's segment); other values: B
// and D as they stand. Shape 10, a shape outside 1..13, fewer than two
// crossings, B on D for shapes 1..6 and shape 13 without a width or a
// length add and journal nothing.
void BuildOutlineMark(Program& p, int16_t& mode);

// flag 0 sets the piece's notch counter to its highest notch number (at
// least 20000), walking the piece only when its last notch vertex changed
// since the last count; other values only note the last notch vertex.
void MarkPieceChain(Program& p, int16_t& flag);

// The shape of NotchType from B to D into the OutlineBuffer with the length
// L of the shapes 7, 8, 9, 11 and 12; false (the buffer left as it was)
// for shape 10, a type outside 1..13 and shape 13 without width or length.
bool BuildNotchShape(Program& p, float bx, float by, float dx, float dy, float length);

// Registers the replay's restoring of the records -41 to -44.
void RegisterNotchRecords(Program& p);

}  // namespace tamsu::pieces
