// cad/store: the grading traces. A replay of a layer journal (grading,
// regeneration) can record the number of every point and vertex it makes and
// later compare a second replay with it (DeBug.fil), and it can record values
// of the exchange-piece import and read them back instead of computing them
// again (ReCompose.fil). The grade window switches them; the command engine
// asks the user about the first difference after each command.
//
// C:\ProTamsu\Temp\DeBug.fil, 4-byte records from 1, little-endian:
//   offset size type     field
//   0      2    Integer  command number (LayerCommandCount of the current layer)
//   2      2    Integer  element number traced
// C:\ProTamsu\Temp\ReCompose.fil, 16-byte records from 1, little-endian:
//   0      4    Single   first value (x)
//   4      4    Single   second value (y)
//   8      2    Integer  third value
//   10     2    Integer  fourth value
//   12     4    Long     fifth value
// A recording empties its file first, so a compare or read-back never meets
// records of an older, longer run.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/vb_file_handle.h"
#include "cad/store/store_state.h"

namespace tamsu {
struct Program;
}

namespace tamsu::store {

// Records or compares one element number (only while a journal is replayed
// and the trace file is open; never 0).
void TraceDebugNumber(Program& p, int16_t& n);
// Traces the number of every vertex of the object h, in ring order.
void TraceObjectVertices(Program& p, int16_t h);
// Records the five values, or replaces them with the recorded ones. A record
// past the end of the file leaves the values as computed; a record whose x
// or y is not a finite number is damaged: error 13 is raised and the values
// stay as computed.
void TraceRecomposePoint(Program& p, float& x, float& y, int16_t& a, int16_t& b, int32_t& c);

// The grade window's "DeBug" box: a recording around one regeneration.
// Begin sets mode 2 and empties and opens the file; End closes it and sets
// the mode to the box's value (1 ticked, 0 not).
void BeginDebugRecording(Program& p);
void EndDebugRecording(Program& p, int16_t boxValue);
// A compare around a regeneration (grade code, formula "Update") while the
// trace is on: mode 3 and the difference cleared; End returns to mode 1.
void BeginDebugCompare(Program& p);
void EndDebugCompare(Program& p);
// The "ReCompose" box, likewise.
void BeginRecomposeRecording(Program& p);
void EndRecomposeRecording(Program& p, int16_t boxValue);
// Every journal replay: read-back while the trace is on and idle.
void BeginRecomposeReadBack(Program& p);
void EndRecomposeReadBack(Program& p);

}  // namespace tamsu::store
