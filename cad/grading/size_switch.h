// cad/grading: which sizes the program works in besides the current one
// (current_size.h): the switch among the three size tables, the combination
// of the two extra tables into the main one, the lists that offer the sizes
// in use, and the rewrite of a layer journal's exchange blocks after a size
// switch regenerated them.
//
// The exchange work file BF.tmp holds one record block per exchange block
// the regeneration replayed, in journal order:
//   header   the journal's tag text ("BF" or the exchange tag line), N, M, G,
//            ImportPieceMode
//   body     "BF": G grade-point, N point and M item lines; an exchange
//            block: its grain and fold lines (the grain line alone in AAMA
//            layout 0), N point and M item lines in its reader's form, each
//            item line followed on the same line by its notch record's
//            fields when the item has one. An exchange block read but not
//            built in that size has the point count -1 and no body.
// The exchange import creates it anew with the first block of a
// regeneration (ExchangeBlocksWritten 0) and appends the others.
#pragma once

#include <cstdint>
#include <string_view>

namespace tamsu {
struct Program;
}

namespace tamsu::grading {

inline constexpr std::string_view kExchangeWorkFile = "C:\\ProTamsu\\Temp\\BF.tmp";
inline constexpr std::string_view kMainTableWorkFile = "C:\\ProTamsu\\Temp\\Temp.Siz";
inline constexpr std::string_view kExtraTableWorkFiles[2] = {"C:\\ProTamsu\\Temp\\Temp1.Siz",
                                                             "C:\\ProTamsu\\Temp\\Temp2.Siz"};

// Makes table 0 (main), 1 ("Nu") or 2 ("Tp") the active one; the one that
// was active is parked in its work file (and, an extra table, its store).
// Back in the main table with sizes in both extra tables, the main sizes
// are their combinations "name1-name2", table 2 varying fastest, and every
// value stays with its size name. Nothing for the table already active;
// nothing either, after message 1000, when the main table cannot be parked
// (its work file cannot be written).
void SwitchSizeTable(Program& p, int16_t table);
// The main table made active and its option selected in the size window:
// what a drawing's own size table is read into and written from.
void SelectMainSizeTable(Program& p);
// The size window's "Co" option red when the main sizes combine both extra
// tables, light green otherwise.
void ColourCombinedOption(Program& p);

// "MixNuTp": the main table takes the combined sizes and every code of both
// extra tables, each value spread over the combinations it belongs to; a
// main code of the same name is filled rather than a new one added.
void CombineExtraTables(Program& p);

// Refills the lists of the sizes in use (the size window's ICurrent, the
// main window's ReDrawCode, the modify palette's MoveUsCoCbx), each item's
// data its size number, and shows the current size in them.
void FillSizeCombos(Program& p);

// Replaces the body of every "BF" block of the current layer's journal by
// the regenerated lines of BF.tmp, block for block in journal order; the
// correction line and the text line after each item of kind 9 stay. An
// exchange block takes the work block's counts, grain, fold, point and
// item records and keeps its option line and labels; one not built stays
// as it is. Every block is checked before
// anything is written; a work file that does not match the journal leaves
// the journal unchanged and shows message 1000. False then.
bool RewriteExchangeBlocks(Program& p);

}  // namespace tamsu::grading
