// cad/geomutil: where the screen helpers, the look-ups and the extents find
// the state of their neighbours. Private to those .cpp files: when a field
// moves to its owner's header, only its line here changes.
#pragma once

#include <cstdint>

#include "cad/program.h"

namespace tamsu::geomutil::view_access {

// Pattern files: the graph file last opened and a merge in progress.
inline int16_t GraphFileVersion(const Program& p) { return p.files.GraphFileVersion; }
inline int16_t MergeState(const Program& p) { return p.files.merge.MergeState; }
inline int16_t MergePointOffset(const Program& p) { return p.files.merge.MergePointOffset; }
inline int16_t MergeObjectOffset(const Program& p) { return p.files.merge.MergeObjectOffset; }

// Settings: millimetres per drawing unit.
inline float UnitFactor(const Program& p) { return p.settings.UnitFactor; }

}  // namespace tamsu::geomutil::view_access
