// marker/exchange: draw-only drawings. "LOAD DXF" of the marker file window
// reads the LINEs, POLYLINE vertices and SPLINE control points of a DXF file
// into a drawing that replaces the marker: piece 1 laid 2, its points from
// slot -32762 on (kind 0 a move, 2 a line from the point before), every
// point in pen 6 and line type 0, MarkerDrawingFlag 1. A closed POLYLINE
// (flag bit 1) gets a line back to its first vertex; every run (a LINE, a
// polyline, a spline) starts with a move. Arcs, circles, texts and inserts
// are read over.
//
// The file is read into a list of its own first: a cancel, an unreadable
// file, a bad number or a drawing past the point store's end changes
// nothing (message 116 names the file, the line and why); only a good read
// asks message 6 for a changed marker and then replaces it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/dxf_text.h"

namespace marker {
struct Program;
}

namespace marker::exchange {

struct DrawingPoint {
  float x = 0, y = 0;
  int16_t kind = 0;   // 0 move, 2 line, 51 a label's first slot
  int16_t pen = 6;    // PlacedKind
  int16_t style = 0;  // PointStyle
};

// The drawing's points take slots -32762 to 655340.
inline constexpr size_t kMaxDrawingPoints = 688103;

struct DrawingReadError {
  int64_t line = 0;
  std::string why;
  int16_t word = 0;  // else a MakMess record says why
  // HP-GL only, on a good read: the file ends inside an instruction (what
  // came before it was read) at this line; 0 when it does not.
  int64_t cutLine = 0;
};

// "LOAD HPGL": an HP-GL plot file read the same way, in plotter units of the
// current plotter slot's resolution (1016 lines per inch without one): PU,
// PD, PA, PR with their coordinates, IP and SC, SP (at most eight pens),
// LT, DI, SI, LO and LB labels (four slots of kind 51: anchor; half sizes;
// origin and direction in degrees; the text's record, 1 for the first).
// The strokes of the last pen added get pen 5, the others pen 6. The
// instructions are read by the rules both HP-GL readers share
// (hpgl_rules.h); a file that draws nothing, or a point out of range, is
// refused.
struct HpglDrawingSettings {
  float plotterUnitsPerUnit = 400;  // the base scale
};
bool ReadHpglDrawing(std::string_view text, const HpglDrawingSettings& settings, std::vector<DrawingPoint>& points,
                     std::vector<std::string>& labels, DrawingReadError& error);

// Reads a DXF drawing, coordinates divided by `resolution` (0 counts as
// 1). False with the line and why on a bad number or too many points.
bool ReadDxfDrawing(dxf::DxfPairReader& reader, float resolution, std::vector<DrawingPoint>& points,
                    DrawingReadError& error);

// The points become the marker (after message 6 for a changed marker; false
// on its No): the marker cleared, piece 1 the drawing, the used length its
// largest x, the fabric at least as wide as its largest y.
// The label texts become the text records 1, 2, ... of the new marker.
bool InstallDrawing(Program& p, const std::vector<DrawingPoint>& points, const std::vector<std::string>& labels = {});

}  // namespace marker::exchange
