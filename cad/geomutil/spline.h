// cad/geomutil: curve point generation, the one curve generator of the
// pattern program. Callers fill CurveControlPoints with the control points of
// one curve section, call GenerateCurvePoints and read the dense curve from
// the OutlineBuffer: the chain and curve regeneration of the store, the piece
// and modify commands, digitizing and the imports.
//
// The curve is an interpolating cubic spline through every control point, with
// chord-length parameters and natural ends (no curvature at the first and the
// last point), evaluated at CurveSectionCount equal parameter steps per span.
// It is always open; a caller closes a curve by extending the list with
// wrap-around points. Everything is computed in single precision, so a replay
// gives the same points in every size.
//
// Output, OutlineBuffer points 1..n:
//   X, Y   the curve point
//   Pen    the 1-based number of the control point that stands there,
//          0 for a point generated between two control points
// A full curve has 1 + (N - 1) * S points for N control points and S steps.
#pragma once

#include <cstdint>

#include "common/vb_array.h"
#include "cad/geomutil/geomutil_state.h"

namespace tamsu {
struct Program;
}
namespace tamsu::drafting {
struct OutlineBuffer;
}

namespace tamsu::geomutil {

// Appends point (x, y) to the list; false (nothing changed) when it holds 512.
bool AppendControlPoint(ControlPointList& list, float x, float y);

// The curve through `in` into `out`, whose count is set to 0 first. A section
// count below 1 is replaced by `defaultSections` (in `sections` too). With one
// step a span the control points are copied as they are. Refused, leaving
// `out` empty: fewer than 3 or more than 512 points, two equal consecutive
// points, a singular system, or a curve longer than the buffer holds (never a
// curve cut short). Returns the number of points written.
int16_t GenerateCurvePoints(const ControlPointList& in, int16_t& sections, int16_t defaultSections,
                            drafting::OutlineBuffer& out);

// The same on the program's CurveControlPoints, CurveSectionCount and
// OutlineBuffer.
int16_t GenerateCurvePoints(Program& p);

}  // namespace tamsu::geomutil
