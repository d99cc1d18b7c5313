// cad/workspace: the curve runs of outlines, curves and seams. A run is a
// stretch of one chain drawn without lifting the pen: vertices of one type,
// each after the first with a pen code (its value rounded half to even) that
// is not 0. The workspace's continuous and partial curve selections, the
// command engine's step operations, the pattern and hatch commands and the
// seam commands find their runs here.
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::workspace {

// The two ends of the run holding `vertex`: a run of outline vertices (31)
// or seam vertices (62) when the vertex is one, else of curve vertices (34).
// `first` is always written; `last` only when the run goes on after its
// first vertex (callers set it to 0 beforehand).
void FindCurveRunEnds(const Program& p, int16_t vertex, int16_t& first, int16_t& last);

// Which of two vertices of one object comes first along the run of `a`
// (outline vertices when a is one, else curve vertices): `first` the one
// met first, `last` the other when it lies in the run too. Both are 0 when
// neither does; callers take the answer only when both are set.
void MatchCurveRunEnds(const Program& p, int16_t a, int16_t b, int16_t& first, int16_t& last);

}  // namespace tamsu::workspace
