// cad/grading: making another size the current one.
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::grading {

// Makes `size` the CurrentSize: every journaled layer in use is regenerated
// for it, and the exchange blocks of the layer journals are rewritten when
// `size` is not above `sizeCount`. Does nothing while BusyMode is not 0.
void SetCurrentSize(Program& p, int16_t size, int16_t sizeCount);

}  // namespace tamsu::grading
