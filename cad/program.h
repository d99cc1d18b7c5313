// cad: the state of Tamsu from start-up to exit. Program only aggregates:
// each member's type lives in the header of the subsystem that owns it, and
// only .cpp files include this header (subsystem headers forward-declare
// tamsu::Program). Tests build a fresh Program on a temporary drive.
#pragma once

#include "cad/command/command.h"
#include "cad/files/garment_division.h"
#include "cad/grading/size_table.h"
#include "cad/words/words.h"
#include "geometry/tools.h"

namespace tamsu {

struct Program {
  vorlix::Tools* tools = nullptr;  // ToolsObject, created at start-up, never released early
  words::WordsState words;         // the open word file
  command::CommandState command;   // the current command, its inputs and the journaling switch
  grading::SizeTable sizeTable;    // grade values by rule code and size
  files::GarmentDivision garmentDivision;  // groups and files of the garment output
};

}  // namespace tamsu
