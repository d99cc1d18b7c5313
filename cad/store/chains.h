// cad/store: the work buffers of curve and piece editing. While a curve or a
// piece is edited the program works on copies of its points outside the
// element store: the ChainBuffer (the control points of one curve chain), the
// AuxPointBuffer (a generated curve or preview, point by point) and the
// TempPointList (the numbered control points of a piece, one per vertex; it
// is drawn by the marker drawing of output_device.h). Their state is in
// store_state.h; this file holds the emptying of all the work buffers, the
// loaders that fill them from the store, the closed regeneration and reversal
// of a chain, and the drawing of one layer in every size.
//
// Callers: the command engine's step operations and the drafting commands
// when the user picks a curve; the piece, dart, seam, translation and
// digitizing commands for a piece's control points; the redraw. Generating
// curves is curves.h; drawing the buffers belongs to the highlight drawing
// (redraw.h).
//
// Every buffer holds 10,240 points, numbered from 1; a count of 0 means
// empty. A loader never keeps part of a curve: a run longer than its buffer
// is refused with message kMsgCurveTooLong and the buffer is left empty. (The
// outline loader's control list takes the generator's 512 points at most.)
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "common/vb_array.h"
#include "cad/store/store_state.h"

namespace tamsu {
struct Program;
}

namespace tamsu::store {

// ---- Emptying (nothing is erased from the screen) ------------------------------

// PenFlag, SectionEnd and Fixed of the used points, the count and ChainMarks become 0.
void ClearChainBuffer(Program& p);
// The pen flags of the used points and the count become 0.
void ClearOutlineBuffer(Program& p);
// PointMark, SectionMark and FixedMark of the used points and the count become 0.
void ClearAuxPointBuffer(Program& p);
// The chain when chain > 0, the outline when outline > 1, the aux when aux > 0.
void ClearWorkBuffers(Program& p, int16_t chain, int16_t outline, int16_t aux);

// ---- Loaders -------------------------------------------------------------------

// The first vertex of the run of type `type` that holds v: walking back while
// the element has that type and a non-zero rounded value.
int16_t RunFirstVertex(const Program& p, int16_t v, int16_t type);

// Fills the TempPointList with the numbered outline vertices of the piece or
// digitized piece h (nothing for another kind) and takes its section count.
void LoadCurveToTempPoints(Program& p, int16_t h);
// From the outline vertex picked in step 1: its run into CurveControlPoints
// (at most 512) and the generated curve into the AuxPointBuffer.
void LoadOutlineChain(Program& p);
// From the curve vertex picked in step 1: the control points of its run into
// the ChainBuffer, both ends fixed.
void LoadCurveVertexChain(Program& p);
// From the easy-segment or easy-curve vertex picked in step 1: its run into
// the ChainBuffer.
void LoadEasySegmentChain(Program& p);

// ---- Chains --------------------------------------------------------------------

// Regenerates the ChainBuffer as a closed smooth curve into the
// AuxPointBuffer; the chain comes back unchanged but for its PenFlag and
// ChainMarks, which are cleared. Nothing for a chain over 508 points.
void RegenerateClosedCurve(Program& p);
// Reverses the order of the ChainBuffer; the ends keep their flags and each
// missing line moves to the other end of its segment.
void ReverseChainBuffer(Program& p);
// Erases the three buffers, empties them and draws the selection in its own colours.
void RedrawBuffers(Program& p);

// Draws journaled layer `layer` once for every size (or only ShownGradedSize), its
// objects in PenColour size + 1, then brings back the base size, the previous
// layer and the compare size. The CurrentObject and the TempPointList's
// vertices are found again by number: a restore from the pool makes new ids.
void DrawLayerForAllSizes(Program& p, int16_t layer);

// ---- Section labels ---------------------------------------------------------------

// Writes CurveSectionCount (DefaultSectionCount when it is 0 or less) into
// the label ScnLab of the curve, piece and arrange palettes that are shown.
// The store holds it because loading a piece's points changes the count;
// the drafting, piece and settings code call it after they change it.
void ShowSectionCount(Program& p);

}  // namespace tamsu::store
