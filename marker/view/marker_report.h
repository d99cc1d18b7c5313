// marker/view: the marker report printed with the mini marker ("Include
// Info."): the marker's figures at the top of the printer page.
#pragma once

namespace marker {
struct Program;
}

namespace marker::view {

// Prints the marker report at the top of the current printer page; refused
// with message 83 until the report is built.
void PrintMarkerReport(Program& p);

}  // namespace marker::view
