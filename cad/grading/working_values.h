// cad/grading: the executors' working values that start afresh with a layer.
#pragma once

namespace tamsu {
struct Program;
}

namespace tamsu::grading {

// The values the piece, grain and curve commands carry from one command to
// the next, back to their start: a journal replay begins with it, a fresh
// journaled layer gets it, and so does a drawing read from its file. The
// replay then sets several of them again from the records it meets.
void ResetExecutorWorkingValues(Program& p);

}  // namespace tamsu::grading
