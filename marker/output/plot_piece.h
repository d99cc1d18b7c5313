// marker/output: one laid piece written into the plot stream for the pass
// in MkPlotPass: its outline with notch ticks, inner lines, notch marks,
// hatched symbols, mold lines and texts, then (passes 0 and 1) its labels
// and grain line. The drawing is the view's (notch ticks, hatching, texts,
// labels), sent to the stream while PlotPassState is 2; what is the plot's
// own is the pen of each line class and pass, the line classes, the mold
// plot and the drill pass.
#pragma once

#include <cstdint>

namespace marker {
struct Program;
}

namespace marker::output {

class MkPlotStreamWriter;

// Piece `piece` into `w`, which the drawing reaches as canvases.Plot. A
// piece whose box does not overlap the view window writes nothing; one
// wholly inside it goes to the writer without clipping.
void PlotMarkerPiece(Program& p, MkPlotStreamWriter& w, int16_t piece);

// Message 12: no paper size, nothing plotted.
void ShowNoPaperSizeMessage(Program& p);

}  // namespace marker::output
