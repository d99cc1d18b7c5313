// cad/darts: outlines redrawn through one curve across a closed dart.
//
// "Dat_ModifyCloseDart" picks the stretch of outline to redraw (control
// points A and B) and, between them, a dart's apex and one leg end. The
// curve set-up shows the stretch with the dart closed (the guide, magenta)
// and, with Auto Curve, proposes a curve through its control points; the
// user draws or edits the curve in the curve window. The entry operation -26
// then shows the curve split at the dart's leg line, each part on its own
// side of the open dart, and on "Y" the executor puts the two parts in
// place of the outline between A and the first leg end and between the
// second leg end and B, the leg ends moved onto the curve.
//
// The journal keeps, before the command and its four picks, whether the
// curve was drawn from B towards A (-11), the command the curve belongs to
// (-102) and the curve's own lines, so every size redraws the same curve
// between its own A and B.
//
// What cannot be built is refused before anything changes: picks out of
// order, a leg or dart segment of no length, a curve that never crosses the
// leg line or runs along it, a guide or curve past 10,240 points. The set-up
// and the preview end the command (ClearCommand); the executor leaves piece
// and journal as they were. Live, a degenerate figure shows message 258.
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::darts {

inline constexpr int16_t kMsgPieceCannotChange = 258;  // the piece cannot take this change; left as it was

// The closed-dart curve set-up of the curve interlude: the picks' order
// tested, the guide drawn, with Auto Curve the proposed curve.
void SetUpClosedDartCurve(Program& p, int16_t mode);

// The entry operation -26: the curve fitted between the guide's ends, split
// at the leg line and shown opened onto the piece.
void PreviewClosedDartCurve(Program& p, int16_t code);

// "ModifyCloseDart" on the current piece; true when the outline changed.
bool ModifyCloseDart(Program& p);

// Registers the set-up over the interlude's refusal and the entry operation.
void RegisterClosedDartCurve(Program& p);

}  // namespace tamsu::darts
