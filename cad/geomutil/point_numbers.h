// cad/geomutil: the points of a layer by number (store_state.h), so that a
// journal replay that names a point by number does not walk the layer's
// points for every name. The index is laid out again whenever the ring
// changed other than by AddPoint appending to the layer.
#pragma once

#include <cstdint>

#include "cad/store/store_state.h"

namespace tamsu::geomutil {

// The first point of `layer`'s run whose ElemNumber is `number`, walking no
// further than 65,536 elements; 0 when none.
int16_t LayerPointByNumber(const store::ElementStore& s, const store::LayerTable& L, int16_t layer, int number);

// True while the index of `layer` stands for its run as it is.
bool PointNumbersCurrent(const store::ElementStore& s, const store::LayerTable& L, int16_t layer);
// After AddPoint put `pt` into the run of `layer`, whose index was current
// before: the index takes it in at its next use (or is laid out again).
void NotePointAdded(const store::ElementStore& s, const store::LayerTable& L, int16_t layer, int16_t pt);

}  // namespace tamsu::geomutil
