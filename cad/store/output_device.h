// cad/store: the output device and the drawing primitives. Every picture the
// pattern program makes reaches a device through DrawLine, DrawInfiniteLine
// and DrawArc: the drawing area CadPict (our canvas), the printer, or the plot
// stream. OutputDeviceState decides which one, or that nothing is drawn at
// all (a journal replayed without "View Process"). Everything is clipped to
// the ViewWindow before a device sees it.
//
// Callers: element drawing (draw_elements.h), object and redraw routines, the
// rubber band, the drafting and piece commands, the plot writer. The devices
// are plugged in by the shell at start-up (from platform::Services) and by
// tests; a missing device draws nothing.
//
// Two coordinate paths:
//   - drawing units: the canvas and the printer carry a user scale (set by
//     SetDrawingScale and the print routine) and take drawing units as given;
//   - pixels (the GDI pen path of outline-font strokes): px = (x - XMin) /
//     PickSize, py = DrawingAreaPixelHeight - (y - YMin) / PickSize, rounded
//     half to even.
#pragma once

#include <cstdint>

#include "common/vb_array.h"
#include "cad/geomutil/glyphs.h"
#include "cad/store/store_state.h"

namespace tamsu {
struct Program;
}
namespace platform {
class Canvas;
class Printer;
class PlotStream;
}  // namespace platform

namespace tamsu::store {

// ---- Primitives ----------------------------------------------------------------

// False while a journal is replayed and ViewProcessMode is 0: then no
// primitive draws on any device.
bool DrawingAllowed(const Program& p);
// Draws the visible part of the segment in colour (RGB) on the current device.
void DrawLine(Program& p, float x1, float y1, float x2, float y2, int32_t colour);
// Draws the part of a*x + b*y = c inside the ViewWindow.
void DrawInfiniteLine(Program& p, float a, float b, float c, int32_t colour);
// Draws the visible part of the segment on CadPict in pixels with the GDI
// pen the caller selected, whatever the device state but a silent replay.
void DrawClippedScreenLine(Program& p, float x1, float y1, float x2, float y2);
// Converts to pixels and draws with the GDI pen, unclipped; one LineTo per
// stroke that continues where the last one ended.
void DrawScreenSegment(Program& p, float x1, float y1, float x2, float y2);

// Glyph strokes to the current device. An outline-font character on the
// drawing area is drawn in a solid one-pixel pen of its colour, whatever line
// style or width the last element left on the canvas; printed, previewed or
// plotted it goes through DrawLine like every other stroke.
class DeviceGlyphs final : public geomutil::GlyphOutput {
 public:
  explicit DeviceGlyphs(Program& p) : p_(p) {}
  void GlyphLine(float x1, float y1, float x2, float y2, int32_t pen) override;
  void BeginOutlineGlyph(int32_t pen) override;
  void OutlineLine(float x1, float y1, float x2, float y2, int32_t pen) override;
  void EndOutlineGlyph() override;

 private:
  bool OnScreen() const;
  Program& p_;
  int32_t pen_ = 0, previous_ = 0;
};

// Draws the visible part of the arc of radius r around (cx, cy) from start
// to end degrees, counter-clockwise (an arc through 0 is passed as 350 to
// 370); 0 to 360 is the full circle.
void DrawArc(Program& p, float cx, float cy, float r, float start, float end, int32_t colour);

// The plot stream's pen change and line type (mode 0: the element's line
// type; any other: the cut line of the second pass). Nothing without a stream.
void PlotPen(Program& p, int32_t pen);
void PlotLineType(Program& p, int16_t mode, int16_t lineType);

// Marker styles of DrawPointMarker.
inline constexpr int16_t kMarkPlus = 0;
inline constexpr int16_t kMarkCross = 1;
inline constexpr int16_t kMarkSquare = 2;
inline constexpr int16_t kMarkCircle = 3;
inline constexpr int16_t kMarkBigSquare = 4;
inline constexpr int16_t kMarkSmallCircle = -1;  // any other style: a circle of radius 2 pixels
// Draws the marker of the style centred on (x, y) when (x, y) is in the view.
void DrawPointMarker(Program& p, int16_t style, float x, float y, int32_t colour);

// mode 1 shows the markers of the TempPointList; mode 0 erases them in the
// background colour and empties the list (also when nothing could be drawn).
void DrawTempPoints(Program& p, int16_t mode);
// Empties the TempPointList: VertexNumber, PenCode and Fixed of the used
// entries become 0, the count 0; elements and coordinates stay.
void ClearTempPoints(Program& p);

}  // namespace tamsu::store
