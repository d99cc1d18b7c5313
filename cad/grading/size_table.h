// cad/grading: the operations on the size tables that need no file and no
// window (the state is grading_state.h's SizeTable and ExtraSizeTable).
// The size dialog's commands, the grade measurements and the size file call
// them; they refuse nothing themselves: the callers check the limits (225
// sizes, 15,000 codes, 500 and 20 in an extra table) before they add.
// A size that moves, is inserted or is dropped takes its size-geometry cache
// slots of layers 7..12 along, so a cached geometry always belongs to the
// row it follows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tamsu {
struct Program;
}

namespace tamsu::grading {

// Rebuilds UsedSizeList, UsedSizeCount, UsedSizePosition and
// CurrentSizePosition. A CurrentSize of 0 becomes 1 and nothing more is done.
void BuildUsedSizeList(Program& p);
// Switches UseCodeOption off and rebuilds the list.
void ClearUseCodeOption(Program& p);

// Trim the names of sizes (codes) 1..count and close the gaps of empty names,
// moving values (and cache slots) with their names. Codes: the three codes
// after the last keep empty names and zero values.
void CompactSizeNames(Program& p);
void CompactCodeNames(Program& p);

// 0 the codes of the active table, 1 its codes and sizes, -1 the codes of
// both extra tables, -2 their codes and sizes.
void ClearSizeTables(Program& p, int16_t mode);

// A new empty size at the end, or before size `before` (the grid's row);
// a new empty code at the end, or before code `before` (the grid's column).
void AppendSize(Program& p);
void InsertSize(Program& p, int16_t before);
void AppendSizeCode(Program& p);
void InsertSizeCode(Program& p, int16_t before);

// Stores one value when `store` is not 0; nothing for a size or code below 1.
void SetSizeValue(Program& p, int16_t store, int16_t size, int16_t code, float value);
// Row 0 names the code of `column`; column 0 names the size of `row`.
void SetSizeOrCodeName(Program& p, int16_t row, int16_t column, std::string_view text);

// Deletes the file at SizeFilePath after message 133, unless its path holds
// "Size.siz" (the start-up table is never deleted); SizeModified becomes 1.
void DeleteSizeFile(Program& p);

// The name of size s, code c ("" past the table's end).
const std::string& SizeName(const Program& p, int16_t s);
const std::string& CodeName(const Program& p, int16_t c);

// True for a grade-point code: 5 or 6 characters, "X", "Y", "x" or "y"
// first and digits from the third on (X0312).
bool IsGradePointCode(std::string_view name);

}  // namespace tamsu::grading
