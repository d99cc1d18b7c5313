// marker/output: the writers of the plot stream that the marker drawing hands
// its lines and arcs to while a plot runs.
#pragma once

namespace marker {
struct Program;
}

namespace marker::output {

// A pen move and draw of the segment, in marker units.
void MkEmitPenMove(Program& p, float x1, float y1, float x2, float y2);

// An arc of the circle (cx, cy, r) from a1 to a2 degrees.
void MkPlotArc(Program& p, float cx, float cy, float r, float a1, float a2);

}  // namespace marker::output
