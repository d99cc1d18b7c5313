// marker/files: keeping the piece set: its two clears and its dump.
#pragma once

#include <cstdint>
#include <string>

namespace marker {
struct Program;
}

namespace marker::files {

inline constexpr int16_t kClearAll = 0;    // codes, lines and pieces
inline constexpr int16_t kClearLines = 1;  // lines and pieces; the codes stay

// kClearAll empties the codes (names, bases, style names, the kind texts of
// their kinds, kind counts, laid garments) and MarkerFileName (a marker made
// anew has no file; the captions follow), then runs the line clear: every
// line's garment count, names and its slots' stock, texts and NC marks,
// the piece count; the pieces' position, angle, mirror, laid and "Fix
// Assort" values; MkTextCount, the used length; the shrink factors become 1.
// Versions, points per garment, assortment counts, kind copies, mirror and
// copy flags, quantities and the pieces' geometry stay: the builders
// overwrite what they use.
void ClearMarkerCodeTables(Program& p, int16_t strength);

// The piece set as text, table by table and index by index: the codes with
// their kind texts, the lines with their kind and slot cells, the pieces
// with their labels and grain line, and each piece's points (source, then
// placed). For tests and the reviewed golden dumps.
std::string DumpMarker(Program& p);

}  // namespace marker::files
