// cad/shell: the grade window GradeFrm ("Grade", menu code 1500), a
// palette of the command area. It regenerates one size in the current layer
// (GradeCode) or in every journaled layer in use (GradeNum, hidden while an
// extra size table has sizes), grades the current or all layers, sets the
// grade measurements' options (Plus, Minus, Dsp L-S), clears the drawing,
// the current layer in every size or everything, and switches the
// replay's display ("View Process"), its stepping ("Continue", "Step by
// Step", "Stop"), its two traces (DeBug, ReCompose) and the way each size's
// geometry is kept ("Virtual Data"). Every regenerating action holds
// BusyMode 4 while it runs and refuses to start while BusyMode is set.
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::shell {

inline constexpr int16_t kGradeFormCode = 1500;

void RegisterGradeForm(Program& p);

// With the DeBug trace on (GradeTraceMode not 0), starts comparing a
// regeneration with the trace's record; the caller ends it with
// store::EndDebugCompare. False when the record will not open: the error is
// shown and the trace is back at mode 1. True, doing nothing, while the
// trace is off.
bool StartDebugCompare(Program& p);

}  // namespace tamsu::shell
