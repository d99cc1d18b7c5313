// cad/grading: the size files, not built yet (grading.h).
#include "cad/grading/grading.h"

namespace tamsu::grading {

// The start-up goes on with the empty size table until the size files are built.
void WriteSizeFile(Program&, int16_t) {}
void ReadSizeFile(Program&, int16_t) {}

}  // namespace tamsu::grading
