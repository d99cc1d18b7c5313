// cad/geomutil: single characters drawn as lines. DrawStrokeGlyph draws a
// character of the stroke font Alpha.wod (codes 33 to 126), DrawOutlineGlyph
// a character of a TrueType font from its outline. Both place the character
// at a point, size and direction; the caller advances the position. The
// strokes go to a GlyphOutput (the drawing area, the printer or the plot
// stream), and while strokes are collected also into the OutlineBuffer, so
// that texts can be hatched, cut or plotted as lines.
//
// Alpha.wod (C:\ProTamsu\DazEdev\Message\), read only: records of 4 bytes,
// two little-endian signed 16-bit values a, b; character c owns the 14
// records from (c - 33) * 14 + 1 on:
//   record 1        a = k, its number of points (0 to 13)
//   records 2..k+1  |a| = x in 1/22 of the size along the line, b = y in 1/18
//                   across it; a > 0 draws a line to the point, a <= 0 moves
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>
#include "cad/geomutil/geomutil_state.h"

namespace tamsu { struct Program; }
namespace tamsu::drafting { struct OutlineBuffer; }
namespace platform { struct LogFont; }

namespace tamsu::geomutil {

inline constexpr std::string_view kStrokeFontPath = "C:\\ProTamsu\\DazEdev\\Message\\Alpha.wod";
inline constexpr int16_t kFirstStrokeCode = 33;
inline constexpr int16_t kLastStrokeCode = 126;
inline constexpr int kStrokeRecordsPerCode = 14;
inline constexpr int kMaxCollectedPoints = 5120;  // of the OutlineBuffer, by the glyph drawers
inline constexpr int16_t kOutlineQualityScreen = 200;
inline constexpr int16_t kOutlineQualityPlot = 100;

// Where glyph strokes are drawn.
class GlyphOutput {
 public:
  virtual ~GlyphOutput() = default;
  // One stroke, in drawing units, in the pen's RGB colour.
  virtual void GlyphLine(float x1, float y1, float x2, float y2, int32_t pen) = 0;
  // An outline-font character: opened before its first stroke and closed
  // after its last; its strokes come through OutlineLine.
  virtual void BeginOutlineGlyph(int32_t /*pen*/) {}
  virtual void OutlineLine(float x1, float y1, float x2, float y2, int32_t pen) { GlyphLine(x1, y1, x2, y2, pen); }
  virtual void EndOutlineGlyph() {}
};

// The device state a glyph drawer reads.
struct GlyphTarget {
  GlyphOutput* out = nullptr;                  // strokes are drawn here; nullptr draws nothing
  drafting::OutlineBuffer* collect = nullptr;  // stroke-collecting mode: points go here too
  bool plotting = false;                       // the plot stream: outlines in plot quality
  bool singleLine = false;                     // piece texts in the stroke font: one side of each outline stroke
};

// Draws character `code` of the stroke font at (x0, y0) in the direction
// (cos, sin), scaled by sizeX / 22 along it and sizeY / 18 across it. Codes
// outside 33..126 and characters without points draw nothing.
void DrawStrokeGlyph(Program& p, const GlyphTarget& t, int16_t code, float x0, float y0, float cos,
                     float sin, float sizeX, float sizeY, int32_t pen);

// Draws character `code` (an ANSI code, double-byte codes as negative
// Integers) of `font`, scaled by sizeX / 2000 and sizeY / 2000, its base
// line through (x0, y0). With singleLine a line that runs upward, or at equal
// height leftward or not at all, is left out, so each stroke of a double-byte
// character shows as one line. An outline of fewer than 2 or more than 10,240
// values draws nothing.
void DrawOutlineGlyph(Program& p, const GlyphTarget& t, const platform::LogFont& font, int16_t code,
                      float x0, float y0, float cos, float sin, float sizeX, float sizeY, int32_t pen);

}  // namespace tamsu::geomutil
