// cad/geomutil: where the geometry utilities find the state of their
// neighbours. Private to geomutil's .cpp files: when a field moves to its
// owner's header, only its line here changes.
#pragma once

#include <cstdint>

#include "cad/program.h"

namespace tamsu::geomutil::access {

// Sizes and grading.
inline int16_t CurrentSize(const Program& p) { return p.grading.CurrentSize; }

// Application shell: the entry window's field being edited, 0 none.
inline int16_t EnterFieldIndex(const Program& p) { return p.shell.EnterFieldIndex; }

}  // namespace tamsu::geomutil::access
