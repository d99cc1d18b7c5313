// cad/store: object drawing. DrawObject draws one pattern object, piece or
// digitized piece on the current output device: its vertices section by
// section through DrawElement (outline, seam, notches, symbols, piece texts,
// mold lines), and for pieces the grain line with its arrow heads, the three
// labels (name, category, annotation) laid out along the grain line, the
// drill marks of the drill pass and, on request, the outline lengths. It
// also writes the numbered piece header of a cutter stream and captures the
// laid-out labels for the mold commands. It never changes the drawing: a
// piece without a grain line gets its default one from the piece family's
// SetDefaultGrainLine, called on every road that makes or reads a piece.
//
// What it reads of an object h (s1..s4 its service elements):
//   element  field               meaning
//   h        ElemX, ElemY        least and greatest x
//   s1       ElemX, ElemY        least and greatest y; ElemValue signed area
//   s2       ElemX, ElemY        arrow end of the grain line
//   s2       ElemValue           grain direction, degrees; below 0: double
//                                grain line stored as direction - 360
//   s3       ElemX, ElemY        other end of the grain line
//   s3       ElemValue           quantity (nearest whole number)
//   s4       ElemX, Y, Value     TextStore records of name, category, annotation
//
// Colours: -1 each vertex in its own colour, 0 erase (everything in the
// background colour), any other value a PenColour index for the outline
// with the other parts in their fixed colours: grain line 7, labels 4, first
// outline segment 6, seam 3, notches 4, mold lines and pen-8 figures 7,
// lengths 8, 9, 10 in turn.
//
// Callers: the redraw, the piece, seam, notch, symbol, dart, translation,
// mold, workspace and digitizer commands after they change a piece, and the
// plot routine in its passes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>
#include "cad/store/store_state.h"

namespace tamsu {
struct Program;
}

namespace tamsu::store {

// Draws object h (kinds 2, 6 and 7; nothing for others, 0, a freed header,
// a broken end reference or an object without vertices) in `colour`. The
// drawing itself is left as it was, apart from DrawnObjectArea,
// GerberPieceCounter, PlotPass (raised to 1 for a mold pass) and the label
// capture.
void DrawObject(Program& p, int16_t h, int16_t colour);

// Makes `draw` the drawer of objects of `kind` (2 to 7).
void RegisterObjectDrawer(Program& p, int16_t kind, ObjectDrawer draw);
// Draws object h by the drawer of its kind; nothing for 0 or a header of no
// object kind. Patterns, pieces and digitized pieces without a registered
// drawer are drawn by DrawObject; an annotation kind whose drawer was never
// registered shows message 135.
void DrawObjectOfKind(Program& p, int16_t h, int16_t colour);

}  // namespace tamsu::store
