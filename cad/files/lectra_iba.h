// cad/files: the Lectra piece file (".iba") import, started by the
// outside-format window's "LoadIba" button. It reads the file's size system
// into the size table and shows the piece's outline (white) and inner lines
// (red) in the drawing area as a preview; it builds no elements and writes
// no file (the drawing is named "iba.Gph" in the Lectra file's folder). The
// file is read whole first: a file that cannot be taken (cut short, a count
// or length past the file or a limit) shows message 322 naming the file and
// the byte, and the drawing, the size table and the buffer stay as they were.
//
// Bytes are numbered from 1; every 16-bit value is big-endian and signed.
//   1-2     not used
//   3-4     offset G: the geometry area begins at byte G + 1
//   5       size-system code (signed byte)          6  not used
//   27-58   name text (zero bytes skipped, trimmed)
//   59, 60, 62   steps 1, 2, 3 of the size list     61 not used
//   63-70   bounds B1, B2, B3, B4
//   71-     directory: A outline and B inner entries (16-bit each), 2
//           bytes, then per entry its length L, kind byte, type byte and
//           L - 4 bytes (types 5 and 7: 4 bytes a size but at index B2 + 1)
//   G+1-    a block by the size-system code (the names of codes -63, 65
//           and 66), then A outline and B inner geometry entries: length L,
//           the first point, 4 bytes more for kind 6 (one point less), and
//           (L - 6) / 4 further points, x then y, in hundredths
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tamsu {
struct Program;
}

namespace tamsu::files {

inline constexpr int16_t kLectraMaxListSizes = 100;
inline constexpr int16_t kLectraMaxNamedSizes = 225;
inline constexpr int32_t kLectraMaxEntries = 5120;
inline constexpr int32_t kLectraMaxPoints = 10240;

struct LectraPoint {
  float x = 0, y = 0;
  int16_t pen = 1;  // 1 draws from the point before, 0 starts a stroke
};

struct LectraPiece {
  std::string nameText;                // GerberVersionText
  std::vector<std::string> sizeNames;  // size s at [s - 1]
  int16_t currentSize = 0;             // the end of the first range of the size list
  std::vector<LectraPoint> outline;    // closed
  std::vector<LectraPoint> inner;
};

struct LectraFailure : std::runtime_error {
  LectraFailure(int64_t byte, const std::string& what) : std::runtime_error(what), byte(byte) {}
  int64_t byte = 0;  // 1-based byte where the reading stopped
};

// The piece of a whole .iba file; raises LectraFailure.
LectraPiece ReadLectraFile(std::string_view bytes);

// The "LoadIba" button: the dialog, the reading, then (after message 6 when
// the drawing has unsaved changes) a new drawing with the file's sizes and
// the preview. Nothing while a BusyMode holds.
void ImportLectraFile(Program& p);

}  // namespace tamsu::files
