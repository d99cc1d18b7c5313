// marker/output: the two information lines plotted, printed and drawn with
// a marker (MarkerInfoNamesText: which marker and garment, the label and
// every code's quantity; MarkerInfoFiguresText: length, width, efficiency,
// optionally the pieces laid and the length a garment), and the plotter
// paper's corners.
#pragma once

#include <cstdint>
#include <string>

namespace marker {
struct Program;
}

namespace marker::output {

// Rebuilds both lines; oneBed 1 asks for the current bed only (a bed plot).
void BuildMarkerInfoText(Program& p, int16_t oneBed);

// OutputState::PaperCorners (MinX, MinY, MaxX, MaxY) from PlotPaperLength
// and PlotPaperWidth: 0 to a size of 0 or more, half the size to minus half
// the size for a negative one (the plotter's origin in the paper's middle).
void SetPlotPaperExtent(Program& p);

// Where bed `bed` (1..BedCount) starts along the marker, and what the laid
// pieces that start on it use of it: the length from its start to the
// farthest of them (at most the bed's length) and their area in percent of
// that length by the bed's width.
float BedStart(const Program& p, int16_t bed);
void BedMeasures(const Program& p, int16_t bed, float& usedLength, float& efficiency);

// Makes BuildMarkerInfoText the one the redraw and the prints call.
void RegisterMarkerInfoText();

}  // namespace marker::output
