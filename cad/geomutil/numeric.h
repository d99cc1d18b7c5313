// cad/geomutil: numeric and unit helpers of the whole pattern program. The
// thousandths key stands for equality and for zero everywhere; the roundings
// serve the coordinate read-out and displayed values; the eighths helpers turn
// decimal inches into the whole-and-eighths notation (2.4 = 2 4/8 = 2.5) and
// back. All values are single precision. Nothing here holds state; the few
// settings read (inch eighths, display digits) come from Program.
#pragma once

#include <cmath>
#include <cstdint>

#include "common/inch_eighths.h"

namespace vorlix { class Tools; }
namespace tamsu { struct Program; }

namespace tamsu::geomutil {

// Fix(x * 1000): the comparison key. Two lengths are equal when their keys
// are equal; a value is zero when its key is 0 (|x| < 0.001).
inline float FixThousandths(float x) { return std::trunc(x * 1000.0f); }
// Fix(x * 100).
inline float FixHundredths(float x) { return std::trunc(x * 100.0f); }
// Fix(x * 10000): the key by which pick distances are ranked.
inline float FixTenThousandths(float x) { return std::trunc(x * 10000.0f); }

// The length of the vector (dx, dy): the distance helper of the program.
float VectorLength(float dx, float dy);

// Rounds each coordinate of the read-out by its magnitude: below 100 to
// 3 decimals, below 1000 to 2, else to 1. Halves round toward +infinity.
void RoundCursorXY(float& x, float& y);
// Below 10 to 2 decimals, below 100 to 1, else to a whole number.
void RoundByMagnitude(float& x);
float RoundToFiveDecimals(float x);

// x when x is a whole number, else Int(x) (toward -infinity). The program's
// test for a whole typed value is IntegerFloor(x) == x. Values outside the
// 16-bit range (below -32768.5 or from 32767.5) raise error 6.
float IntegerFloor(float x);

// Decimal inches to whole-and-eighths notation (2.5 -> 2.4) and back; the
// conversions are common to both programs.
using common::FromEighthsNotation;
using common::ToEighthsNotation;

// True when inch values are shown and typed in eighths: InchEighthsOption is
// 1 and EighthsDisplayOff is clear.
bool EighthsActive(const Program& p);
// x in eighths notation when eighths are active, else x.
float ToDisplayUnits(const Program& p, float x);
// x rounded to DisplayDigits decimals, in eighths notation when active; a
// fraction that reaches eight eighths is carried into the whole.
float RoundForDisplay(const Program& p, float x);

// Brings a into 0 <= a < 360 and returns it. Ends for every value: beyond a
// million degrees (where stepping by 360 loses precision) it reduces first.
float NormaliseAngle(float& a);

// a1 = direction from (x0, y0) to (x1, y1), a2 = direction from (x0b, y0b) to
// (x2, y2), then one of them lifted by 360 so that the two differ by at most
// 180 across the 0/360 seam. Callers pass the arc's centre as both origins.
void ArcEndAngles(vorlix::Tools& tools, float x0, float y0, float x1, float y1, float x0b, float y0b,
                  float x2, float y2, float& a1, float& a2);

// The point size for a stored font height: ((|h+3|) \ 4) * 3 + (|h+3|) mod 4
// + 2, and 12 when that is below 8. Error 6 when h + 3 leaves 16 bits.
int16_t FontPointsFromHeight(int16_t h);

// The points where the line A x + B y = C crosses the border of the view
// xmin..xmax by ymin..ymax. The first point found goes to (x1, y1), every later
// one to (x2, y2); a line through a corner may be found there twice. Callers
// draw the line only when count >= 2.
struct ClippedLine {
  int16_t count = 0;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
ClippedLine ClipLineToView(float xmin, float xmax, float ymin, float ymax, float A, float B, float C);

}  // namespace tamsu::geomutil
