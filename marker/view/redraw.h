// marker/view: the whole marker drawn onto the current target, and the
// three small routines beside it.
//
// RedrawMarker draws, never clears, in a fixed order of layers, each by its
// display option and MarkerOutputMode (0 frame view, 1 whole marker, 2
// picture save, 4 print form, 5 print command):
//    1 an imported drawing alone;  2 with "View NC" the cut paths alone;
//    3 nothing more while a form loads;
//    4 fabric edges at MarkerFrameRect (mode 0); 5 at FrameBase (mode 1);
//    6 boxes, information texts and the page frame of the saves and prints;
//    7, 8 the lattice lines (dotted on the printer and the picture save);
//    9 ruler ticks without a lattice (mode 0); 10 the part grid (mode 0);
//   11 the start and end lines; 12 the beds; 13 the beds on the overview;
//   14 every laid piece (greyed or highlighted in range groups);
//   15 (screen only) match picks, stored measures, the work polyline.
// Layers drawn through MkDrawLine are clipped and echoed on the overview;
// the others draw straight on the fabric view (or the printer from mode 4)
// and test their own visibility. A lattice pitch under one pixel draws no
// lattice, so a damaged file cannot stall the redraw.
#pragma once

#include <cstdint>

namespace marker {
struct Program;
}

namespace marker::view {

void RedrawMarker(Program& p);

// The piece erased (drawn in the background colour, mode 0). The erase takes
// with it the edges the piece shares with those laid against it, so the laid
// pieces whose box meets its box (within a pixel) are drawn again, as the
// full redraw draws them; pieces of the selection and the carried piece are
// left alone: they are erased or redrawn by their own move.
void EraseMarkerPiece(Program& p, int16_t piece);

// One laid piece drawn (mode as DrawMarkerPiece; 0 erases it as above, 1
// lays it in its look, greyed in a range group) so that the views show what
// a full redraw would: the pieces a redraw draws
// after it whose box meets its box are drawn again over it, each in the
// look a redraw gives it, and in turn those drawn later over them.
void DrawMarkerPieceInPlace(Program& p, int16_t piece, int16_t mode);

// The look a redraw gives laid piece k: -1 highlighted while selected, -2
// greyed in a range group, else 1 its own colour.
int16_t RedrawMode(const Program& p, int16_t k);
// Whether a redraw draws piece k once more over all (a pick of the
// automatic panel's Start Range).
bool ShownOverAll(const Program& p, int16_t k);

// Layer 1: the imported drawing (MarkerDrawingFlag 1, piece 1 laid), points
// -32762 to piece 1's FirstPoint: kind 2 a stroke from the point before, 51
// a label of four points (anchor; width, height; origin code, angle; text
// record), any other a move; PointStyle the line style (0 to 4, else
// solid), PlacedKind the pen. In a plot with a cutting pass
// (PlotCutPassState 1) the pen-5 strokes are withheld (the state becomes
// 2) and plotted after the rest with the cut line type and the outline pen.
void RedrawImportedDrawing(Program& p);

// Clears FabricPict and (with the echo) oView; nothing while a form loads.
// A step's feedback shown is then built again.
void ClearMarkerViews(Program& p);

// WorkPolyline in MkPenColour(pen): from (0, 0), a line to every point whose
// pen flag is set.
void DrawWorkPolyline(Program& p, int16_t pen);

// The cut path of path piece n (1..PieceCount; otherwise nothing): cut runs
// in pen1's colour up to the first arrow (after 10 pixels), then pen2's;
// moves and notches in pen3's; an arrow on the segment that passes 10
// pixels and on the last of every run; circles (radius 2 pixels) at
// notches, at the first move and (Look Vertex) at every point; the serial
// number (Look Serial) 15 pixels high at the label place.
void DrawNcCutPath(Program& p, int16_t n, int16_t pen1, int16_t pen2, int16_t pen3);

// A measure from the picks of steps 1 to 3: 1 horizontal, 2 vertical, 3
// aligned; other modes draw nothing. Extension lines, the dimension line
// with arrow heads and the value in the stroke font (18 pixels), centred
// when it fits, else outside between leaders. The measured points may be
// swapped in the step table so that the first lies left (below for mode
// 2; for an aligned measure with equal x, the lower point first).
void DrawMarkerMeasures(Program& p, int16_t mode);
// Four strokes spread over 20 degrees at the tip, pointing away from the
// from-point, `length` long.
void DrawMeasureArrowHead(Program& p, float fromX, float fromY, float tipX, float tipY, float length, int32_t colour);

// The information texts of the saves and prints, rebuilt by the marker
// output when it is there.
struct RedrawHooks {
  void (*BuildMarkerInfoText)(Program& p, int16_t mode) = nullptr;
};
RedrawHooks& Hooks();

// Gives placement its line drawing (placement::Drawing()).
void RegisterPlacementDrawing();

}  // namespace marker::view
