// cad/geomutil: journal lines of graph files. When a graph file is opened into
// a layer that already holds points or objects, its journal is merged into the
// layer's journal and every merged line must name the merged commands' own
// elements: RenumberMacroLine moves command sequence numbers, object numbers
// and point numbers past those already in use. It also turns snap lines from
// the graph file's field order into the journal's, and repairs snap lines
// whose numbers were written with a decimal comma. ReorderSnapLine turns a
// journal snap line into the graph file's order for saving.
//
// Callers: the graph-file reader passes every journal line of the file through
// RenumberMacroLine before appending it to the layer journal; the writer
// passes every journal line through ReorderSnapLine.
//
// A line is cut at its commas into at most 18 fields. A snap line has the
// record code 1 and nine fields:
//   graph file   1,Snap,X,Y,Pat1,Pt1,Pat2,Pt2,Result
//   journal      1,Snap,X,Y,Pt2,Pat2,Result,Pat1,Pt1
// Pat is an object number; a Pat of 0 means that the reference is the point Pt.
//
// Lines renumbered during a merge (field numbers 1-based):
//   code                         fields
//   0 (command record)           5: sequence number + command offset
//   6 106 206 -82 -83 -84        2, 3: pair reference
//   11 14 15 107 -14             2: object
//   108 109 121 122              2 and 5: objects
//   -85                          2 and 4: objects
//   -93                          4: object
// An object field of 0 stays 0; a pair reference adds the object offset to a
// non-zero Pat, else the point offset to a non-zero Pt.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "cad/files/files_state.h"
#include "cad/geomutil/geomutil_state.h"
#include "platform/ui_dialogs.h"

namespace tamsu {
struct Program;
}

namespace tamsu::geomutil {

// The line to write into the layer journal for `line` read from a graph file.
// A repaired snap line (in the graph file's order) is offered in the input
// box "Snap Pt" of `dialogs`; without dialogs the repair is taken as it is.
// Raises vb::Error (6, 9 or 13) for a line of more than 18 fields, or a field
// to be offset that is missing, not a whole number or overflows.
std::string RenumberMacroLine(const files::MergeOffsets& merge, std::string_view line,
                              platform::ui::Dialogs* dialogs);
// The same with the program's merge state; a repaired snap line is offered in
// the input box "Snap Pt".
std::string RenumberMacroLine(Program& p, std::string_view line);

// The line to write into the graph file for a journal line: a nine-field snap
// line in the graph file's order, any other line unchanged.
std::string ReorderSnapLine(std::string_view line);

}  // namespace tamsu::geomutil
