// cad/store: element drawing. DrawElement draws one element of the store (a
// point, an infinite line, a circle, or one vertex of an object) in a colour,
// after SelectElementPen chose its pen and line style. A vertex draws the
// segment or arc that leads to it from its predecessor in the ring, so
// drawing the vertices of a run in ring order draws the run; a pen-down
// vertex joins its predecessor only when that has the same type. Drawing in
// DrawingBackColour erases. ClearDrawingArea wipes the drawing area and notes
// what the nearest-element search may skip.
//
// Vertex codes (ElemValue, rounded half to even): the last digit is the pen
// digit (0 pen up: a run starts here), the tens digit 1 (codes 10..19) marks
// a notch position. Arc and piece-text vertices read the value otherwise.
//
// Callers: the redraw and highlights, object drawing, the store when it adds
// or erases, chain loading, most command executors.
#pragma once

#include <cstdint>

#include "cad/store/store_state.h"

namespace tamsu {
struct Program;
}

namespace tamsu::store {

// Sets the pen for element e. In the plot stream the pen number (relative
// pens) or the caller's colour value is written into colour, or -1 when the
// element belongs to the other pass; on the drawing area the canvas's line
// style (digits 0..4) or width (digits 5..9: 2..6 pixels) is set.
void SelectElementPen(Program& p, int16_t e, int32_t& colour);

// Draws element e in colour (RGB), by its type. Nothing while drawing is
// not allowed; an element of the other plot pass is skipped.
void DrawElement(Program& p, int16_t e, int32_t colour);

// Draws the notch tick at vertex v: NotchLength (or 5 mm) along the bisector
// of its corner, to the side that the sign of DrawnObjectArea gives.
void DrawVertexNotch(Program& p, int16_t v, int32_t colour);

// Makes the drafting family's figure drawers (store_state.h) the ones the
// element drawing and the piece output use.
void RegisterFigureDrawers(Program& p, FigureHatcher hatch, ArrowHeadDrawer arrow);
// Hand a symbol figure or an arrow head to its registered drawer; one never
// registered shows message 135.
void DrawHatchFigure(Program& p, const HatchFigure& f, float angle, float spacing, int32_t colour);
void DrawArrowHeadFigure(Program& p, float x1, float y1, float x2, float y2, float size, int32_t colour);

// Clears the drawing area and notes the cleared state (ClearedLastPoint,
// ClearedObject, ClearedObjectEnd). Nothing during a replay or while a
// palette sets its controls. A rubber band on the screen is drawn again.
void ClearDrawingArea(Program& p);

}  // namespace tamsu::store
