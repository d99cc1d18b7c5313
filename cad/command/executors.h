// cad/command: the executors a finished command is handed to. Executors live
// in the subsystems of their families and register here at start-up; a
// family whose executor is not registered is refused with a message and
// journals nothing.
#pragma once

#include <cstdint>
#include <string_view>

#include "cad/command/command_state.h"

namespace tamsu {
struct Program;
}

namespace tamsu::command {

// The executor's procedure name ("RunDartCommand"), for messages.
std::string_view ExecutorName(ExecutorId id);
void RegisterExecutor(Program& p, ExecutorId id, Executor run);
// The piece family's answer whether its modify commands edit the seam line.
void RegisterSeamModeQuery(Program& p, bool (*query)(const Program&));
// The seam family's watch over the pieces a "Pcs" command changes: before
// is called ahead of the executor, after once it ran.
void RegisterPieceEditWatch(Program& p, void (*before)(Program&), void (*after)(Program&));
// True when the current command's family has a registered executor (the
// replay re-issues only such commands).
bool CommandHasExecutor(const Program& p);

}  // namespace tamsu::command
