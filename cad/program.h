// cad: the state of Tamsu from start-up to exit. Program only aggregates:
// each member's type lives in the header of the subsystem that owns it, and
// only .cpp files include this header (subsystem headers forward-declare
// tamsu::Program). Tests build a fresh Program on a temporary drive.
#pragma once

#include "cad/words/words.h"
#include "geometry/tools.h"

namespace tamsu {

struct Program {
  vorlix::Tools* tools = nullptr;  // ToolsObject, created at start-up, never released early
  words::WordsState words;         // the open word file
};

}  // namespace tamsu
