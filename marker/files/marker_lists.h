// marker/files: the marker list window MakFilesFrm and the piece list window
// MakPieceFrm (forms 22 and 23), opened from the marker file panel, and their
// list files.
//
// The marker list (.Nam) and the piece list (.Pcs) are text in the usual
// record form: a header (folder text, MarkerListPath, data rows, data
// columns, yard flag, 0, four empty texts), one width a grid column (in
// twips less 60) ended by 0, then per data row one text a cell and four
// empty texts. The marker list has 11 data columns, the piece list 4. A
// list file is read whole and checked (at most 4,000 rows, its own number of
// columns, widths from 0 to 30,000 twips, the zeros and empty texts where
// the writer puts them, nothing after the last row) before the grid
// changes: a damaged file (half a list followed by other bytes too) shows
// message 1000 naming it and leaves the grid as it was.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace marker {
struct Program;
}

namespace marker::files {

inline constexpr int32_t kMaxListRows = 4000;
inline constexpr int32_t kMarkerListColumns = 12, kPieceListColumns = 5;  // grid columns, row numbers included

struct ListFileData {
  std::string folder;          // the folder the marker list shows
  std::string markerListPath;
  int16_t yard = 0;            // "Yard" ticked
  std::vector<int32_t> widths;  // twips, grid columns 0 to columns - 1
  std::vector<std::vector<std::string>> rows;  // data rows, columns 1 to columns - 1
};

// Reads a list file of `columns` grid columns; raises vb::Error naming the
// fault of a damaged file.
ListFileData ReadListFile(const std::string& path, int32_t columns);

// Writes a list file of `columns` grid columns through a temporary file (a
// failed write keeps the old file). Texts go with their double quotes made
// apostrophes; in the marker list each is cut before its first line break.
void WriteListFile(const std::string& path, const ListFileData& data, int32_t columns);

void RegisterMarkerListWindows(Program& p);

}  // namespace marker::files
