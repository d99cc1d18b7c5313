// cad/dxf: the TIIP DXF import's passes over a file already read into
// memory, apart from the program (the run itself is ImportTiipDxf of
// dxf_import.h), so that the whole file is parsed before anything changes.
//
//   header pass   lines holding ":" are header texts (STYLE, DATE, TIME,
//                 AUTHOR, SIZE, SAMPLE SIZE, RULE, UNIT); the others are
//                 scanned for INSERT placements (at most 500) and EXTMIN.
//   sizes         after the ".rul" header (ReadRuleHeader): "~" when the file
//                 names none, the current and base size, the Same Sample test.
//   piece pass    group-code pairs; every entity carries a group-999 comment
//                 "kind, turn, notch, rule" telling its role. Each BLOCK is
//                 one piece in one size, written at its ENDBLK as a "TIIP:"
//                 record group; in a Same Sample run the groups are merged
//                 onto the base size (same_sample.h).
//
// A failure (a value that is not a number, a comment field that is none, a
// 226th size, a buffer past its limit) raises ImportFailure naming the file
// and the line. Lines no piece takes (a LINE of a kind no piece line has, a
// LINE or POLYLINE outside every block) are passed over and counted, the
// first one noted, as the dialect says of what it does not know.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "cad/dxf/aama_reader.h"

namespace vorlix {
class Tools;
}

namespace tamsu::dxf {

// The file filter of the TIIP DXF dialogs, import and export.
inline constexpr std::string_view kTiipFileFilter = "TIIP.Dxf File|*.Dxf|All File|*.*|";

inline constexpr int32_t kMaxTiipInserts = 500;

struct TiipOptions {
  float resolution = 10;  // DxfResolutionFactor: every coordinate is divided by it; 0 reads as 1
  float unitFactor = 10;  // millimetres per drawing unit before the run
  bool sameSample = false, altVertex = false, sewIntoPiece = false, fixPosition = false;
  vorlix::Tools* tools = nullptr;  // the Same Sample merge's geometry
};

// The header pass. Sizes, placements and texts go into `h` (emptied first);
// the sizes are not settled yet (SettleTiipSizes).
void ReadTiipHeader(const DxfSource& f, const TiipOptions& o, AamaHeader& h);

// "Same Sample" is ticked and every one of two or more sizes holds the same
// two or more pieces: the run merges its size groups.
bool SizesAreBlocks(const TiipOptions& o, const AamaHeader& h);

// After the rule header: one size "~" when none was named, the current size
// the last one when none was chosen, the base size the current one, and
// whether the run merges its size groups.
void SettleTiipSizes(const TiipOptions& o, AamaHeader& h);

// The piece pass. Command and piece numbers start after `commandCount` and
// `pieceNumber`.
AamaPieces ReadTiipPieces(const DxfSource& f, const TiipOptions& o, const AamaHeader& h, int16_t commandCount = 0,
                          int16_t pieceNumber = 0);

// A group-999 comment's four fields.
struct TiipComment {
  int16_t kind = 0, turn = 1, notch = 0, rule = 0;
};
// Reads a comment's fields; false when a field is no whole number.
bool ParseTiipComment(std::string_view text, bool altVertex, TiipComment& c);

}  // namespace tamsu::dxf
