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

#include "cad/store/draw_neighbours.h"
#include "common/vb_array.h"

namespace tamsu {
struct Program;
}
namespace platform {
class Canvas;
class Printer;
class PlotStream;
}  // namespace platform

namespace tamsu::store {

// The visible window in drawing units, y up. A point is inside when
// XMin <= x <= XMax and YMin <= y <= YMax (edges included).
struct ViewRect {
  float XMin = -200, XMax = 200;
  float YMin = -150, YMax = 150;
};

// Where a primitive goes. Read on every call; set only around one RedrawAll
// (print and plot) or by the preview and the replay. ReplayState, the fifth
// member of the group, is the command engine's (p.command.ReplayState).
struct OutputDeviceState {
  int16_t ViewProcessMode = 0;  // 0: nothing drawn during a replay; 1 "View Process"; 2 strokes collected
  int16_t PlotState = 0;        // -1 rubber band, 0 idle, 1 redraw, 2 plot stream
  int16_t PrintMode = 0;        // 0 screen, 1 printer colour, 2 printer black, 3/4 preview colour/black
  int16_t PrinterPassFlag = 0;  // 1 while the plot workspace prints (small plus markers)
};

// Print modes.
inline constexpr int16_t kPrintColour = 1;
inline constexpr int16_t kPrintBlack = 2;
inline constexpr int16_t kPreviewColour = 3;
inline constexpr int16_t kPreviewBlack = 4;

// The devices. Not owned.
struct OutputDevices {
  platform::Canvas* CadPict = nullptr;      // the drawing area
  platform::Printer* printer = nullptr;     // the printer object
  platform::PlotStream* plot = nullptr;     // the plot stream of the plot routine
};

// The TempPointList entries that marker drawing reads: the vertices a command
// picked up for editing, entries 1..Count.
inline constexpr int kTempPointListSize = 10240;
struct TempPointList {
  int16_t Count = 0;
  vb::VbArray<float, 1, kTempPointListSize> X, Y;
  vb::VbArray<int16_t, 1, kTempPointListSize> PenCode;        // even: corner; odd: smooth
  vb::VbArray<int32_t, 1, kTempPointListSize> Fixed;          // non-zero: placed or moved by the user
  vb::VbArray<int16_t, 1, kTempPointListSize> VertexNumber;   // ElemNumber of the vertex
  vb::VbArray<int16_t, 1, kTempPointListSize> VertexElement;  // its element id
};

// The drawing state of the program (Program::drawing).
struct DrawingState {
  OutputDeviceState output;
  OutputDevices devices;
  ViewRect ViewWindow;        // set by SetDrawingScale and the zoom and pan commands
  float PickSize = 1;         // one pixel in drawing units; markers are multiples of it
  // GDI pen cache of the drawing area. Whoever selects a new pen into the
  // canvas sets ScreenPenValid to 0.
  int32_t LastScreenPenX = 0, LastScreenPenY = 0;  // pixel where the pen was left
  int16_t ScreenPenValid = 0;  // 1 once a segment was drawn with the selected pen
  int16_t DrawnLineStyle = 0;  // line type digit of the element being drawn
  float DrawnObjectArea = 0;   // signed area of the object last measured or drawn
  TempPointList TempPoints;
  DrawNeighbours neighbours;  // neighbours' state read until their owners hold it
  FigureDrawers figures;      // the drafting family's figures, registered at start-up
};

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
