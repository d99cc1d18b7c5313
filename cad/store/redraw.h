// cad/store: selection highlights, the work-buffer drawing and the full
// redraw. There is no display list: RedrawAll draws the whole drawing again
// from the store, in a fixed order:
//   1 grid dots (drawing area only, once per clearing, above 4 pixels)
//   2 every shown layer: points; hatches; then dimensions, texts, patterns
//     and pieces (a piece placed in the plot nest is left to the nest)
//   3 temporary points, the selection, the polylines, the chain, outline and
//     aux buffers with their markers
//   4 the plot nest: its frame (not in the plot stream) and every entry
// The same call is the drawing pass of printing and plotting: the print and
// plot routines set PrintMode or PlotState around it.
//
// Buffer colours: each of the five drawn buffers remembers the PenColour
// index it was last drawn in (BufferColourMemory, in the order ChainBuffer,
// OutlineBuffer, AuxPointBuffer, PolylineBufferA, PolylineBufferB). A colour
// argument of -1 draws again in that colour (nothing when it was never drawn
// or was erased), 0 erases what was drawn, a positive index draws in that
// colour and remembers it.
//
// Callers: the view changes, the parameter toolbar, most commands after they
// change the drawing, the print and plot routines; the highlight routines
// from the step operations, the workspace, measuring, grading, mold and
// digitizer commands and the chain buffers.
#pragma once

#include <array>
#include <cstdint>

#include "cad/drafting/drafting_state.h"
#include "cad/store/draw_objects.h"
#include "cad/store/store_state.h"

namespace tamsu {
struct Program;
}

namespace tamsu::store {

// ---- Work buffers ------------------------------------------------------------------

// Draws (or with colour 0 erases) the ChainBuffer, the OutlineBuffer and the
// AuxPointBuffer with their markers, aux first. Colours are resolved by the
// memory rule above and written back; a count of 0 leaves that buffer alone.
void DrawHighlightMarkers(Program& p, int16_t chainCount, int16_t& chainColour, int16_t outlineCount,
                          int16_t& outlineColour, int16_t auxCount, int16_t& auxColour);
// Draws (or erases) PolylineBufferA and PolylineBufferB, lines only.
void DrawBufferChain(Program& p, int16_t countA, int16_t& colourA, int16_t countB, int16_t& colourB);

// ---- Selection -----------------------------------------------------------------------

// Draws the WorkspaceSelection by mode: -1 erase, 0 own colours then empty,
// 1 red, 2 red vertices (point entries removed), 3 red points (vertex
// entries removed), 4 red (object entries removed), 5 recolour to the
// kind's screen colour, draw, then empty. With the mold window open every
// entry is drawn as a run in red and the selection is kept.
void DrawSelectedElements(Program& p, int16_t mode);
// Draws the MarkedRanges in PenColour(index); index 0 draws them in their own
// colours and forgets them.
void DrawMarkedRanges(Program& p, int16_t index);
// The mold elements of the CurrentLayer and the selection runs: -1 erase,
// 1 show, 2 show with the marks (the previous call's marks erased first).
void DrawTemplate(Program& p, int16_t mode);

// ---- The full redraw -----------------------------------------------------------------

// Redraws the whole drawing on the current device. Nothing during a journal
// replay, while a palette sets its controls or without a current layer.
void RedrawAll(Program& p);

}  // namespace tamsu::store
