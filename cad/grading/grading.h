// cad/grading: sizes and grading. Not built yet beyond the size table
// (size_table.h): the procedures its neighbours call are declared here.
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::grading {

// The start-up writes the empty size work files and reads the size table of
// the size folder on every run, so these answer without a message until the
// size files are built: one on every start would be wrong.
void WriteSizeFile(Program& p, int16_t source);
void ReadSizeFile(Program& p, int16_t source);

// Regrades every journaled layer in every size.
void GradeAllLayers(Program& p);

}  // namespace tamsu::grading
