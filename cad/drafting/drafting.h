// cad/drafting: the drafting commands, their palettes and the annotation
// drawing (dimensions, texts, hatches, arrow heads, the hatching of closed
// figures). The store draws these objects and figures and the geometry
// utilities measure them through the tables RegisterDrawers fills at
// start-up (the shell's start-up and the test fixtures call it).
//
// Until the family is built its procedures answer as a subsystem that is not
// there. Nothing here is reached by a user's own request: annotation objects
// are made only by the drafting commands and the drawing files, neither of
// which exists yet, so the drawing and measuring passes find none to draw.
#pragma once

#include <array>
#include <cstdint>

namespace tamsu {
struct Program;
}
namespace tamsu::store {
struct HatchFigure;
}

namespace tamsu::drafting {

// Fills the store's annotation drawers and figure drawers and the
// geometry utilities' extent measurers with the procedures below.
void RegisterDrawers(Program& p);

// Draw a dimension (kind 3), text (kind 4) or hatch (kind 5) object; colour
// 0 erases in the background colour, any other value draws the object in its
// own colour.
void DrawDimensionElement(Program& p, int16_t header, int16_t colour);
void DrawTextElement(Program& p, int16_t header, int16_t colour);
void DrawHatchElement(Program& p, int16_t header, int16_t colour);
// Hatches the closed figure with lines at `angle` degrees, `spacing` apart.
void HatchFigureLines(Program& p, const store::HatchFigure& f, float angle, float spacing, int32_t colour);
// An arrow head with its tip at (x2, y2), pointing away from (x1, y1).
void DrawArrowHead(Program& p, float x1, float y1, float x2, float y2, float size, int32_t colour);
// Computes and stores the extent of dimension h (drawing it with `colour`
// in measuring mode).
void MeasureDimension(Program& p, int16_t h, int32_t colour);
// The four corners of text h's frame box (texts.h); false when h is no text.
bool TextFrameCorners(Program& p, int16_t h, std::array<float, 4>& x, std::array<float, 4>& y);

}  // namespace tamsu::drafting
