// cad/files: what an AAMA or Lectra export tells when it has written its
// file: the sizes whose blocks the file holds and, where it names a
// grade-rule table, that the table grades the other sizes. The export frame
// calls it once the file is closed; it reads the file back, so it tells
// what was written, not what the options meant to write.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tamsu {
struct Program;
}

namespace tamsu::files::exchange {

// What a written DXF holds: the sizes (1-based, in the size table's order)
// whose names its BLOCK names carry as the export names them ("<piece>-
// <size>-<n>" or "<size>-<n>"), and whether its "Grade Rule Table:" text
// names a table.
struct WrittenSizes {
  std::vector<int16_t> sizes;
  bool ruleTable = false;
};
WrittenSizes SizesInDxfBlocks(const std::vector<std::string>& sizeNames, std::string_view bytes);

// Shows in the message row, in place of the export's closing text, the sizes the
// file at `windowsPath` holds; a file that cannot be read back, or whose
// blocks name no size of the table (a drawing without sizes), tells nothing.
void TellWrittenSizes(Program& p, const std::string& windowsPath);

}  // namespace tamsu::files::exchange
