// cad/files: what the readers of the exchange blocks share (exchange
// blocks of the AAMA, TIIP and Gerber imports, read by ImportExchangePieces
// from a replayed journal).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tamsu {
struct Program;
}
namespace vb {
class TextReader;
}

namespace tamsu::files::exchange {

inline constexpr int kListPoints = 10240;  // each of the outline, seam and symbol lists
inline constexpr int kItems = 5120;
inline constexpr int kLabels = 500;

// A point record as read: position, kind code and grade code (its rule
// number).
struct BlockPoint {
  float x = 0, y = 0;
  int16_t kind = 0;
  int32_t code = 0;
};

// Raises the replay's run-time error: a count past its list or below 0.
[[noreturn]] void PastList(const std::string& what);
void CheckCount(int32_t n, int32_t limit, const char* what);

// The three lists into the TempPointList (order number = position, both
// copies of the positions), the AuxPointBuffer and the ChainBuffer.
void FillPointLists(Program& p, const std::vector<BlockPoint>& outline, const std::vector<BlockPoint>& seam,
                    const std::vector<BlockPoint>& symbol);

// Whether the block is built in the CurrentSize under GradeSourceOption:
// "Rule Table" always, "Nest Pdg" in its own size, "Auto" in its own size
// or when the import brought a rule table.
bool BuiltInCurrentSize(const Program& p);

// The label records of the block just built into the piece (the
// CurrentObject): name, category, annotation, quantity, rule table, piece
// texts, by the dialect's keywords.
enum class Dialect { Aama, Tiip, Gerber };
void ApplyLabels(Program& p, Dialect dialect);

// A text kept as a label record "text'`height'`angle'`x'`y" under the next
// text number (TextStoreCount raised); the number.
float StoreLabelText(Program& p, std::string_view text, float height, float angle, float x, float y);

// The grain line of the piece into its second and third service elements;
// nothing when its two ends coincide.
void SetGrainLine(Program& p);

// The piece (the CurrentObject, its outline in the TempPointList) joined
// with its mirror image about the line through its outline points e1 and
// e2, by the translation executor; its extent updated.
void MirrorConnect(Program& p, int16_t e1, int16_t e2);

// Reads the rest of an "AAMA:" block and builds its piece when the size
// calls for it.
void ReadAamaBlock(Program& p, vb::TextReader& f);

// Reads the rest of a "TIIP:" block and builds its piece when the size
// calls for it.
void ReadTiipBlock(Program& p, vb::TextReader& f);

// Everything a block left in the import lists emptied.
void ClearImportState(Program& p);

}  // namespace tamsu::files::exchange
