// cad/command: the lines the command engine writes into the layer journals,
// through the store's journal writer (cad/store/journal_file.h).
//
// A journaled layer n (7..12) keeps every command that took effect on it in
// "C:\ProTamsu\Temp\Layer<n>.Mac" (file 3 while the layer is current);
// commands collected for a later merge go to the side journal
// "C:\ProTamsu\Temp\Layer0.Mac" (file 13). A line is a sequential-file
// record: values separated by commas, strings in double quotes, numbers with
// a '.', ended by CR LF. Its first value is the MacroRecordCode:
//   0            command record: 0, name, step count, repeat step, sequence
//                number (0 in the side journal); also the journal words
//                "UsPat=0", "UsPcs=0" + date stamp, "No=0" with three 0s
//   1 101 107 121 122   a point step        -101  the offset of a point step
//   2 3 12       a value step               4     a value-list step
//   5            a string step              6 106 206  an element-pair step
//   7 8 9 10 11 13 15 16  element steps
//   negative     parameter records of the executors (written by them)
// A repeating command gives one record and one group of step lines per
// repetition that took effect; the first group holds steps 1..StepCount,
// every further group steps RepeatStep..StepCount.
#pragma once

#include <cstdint>
#include <string_view>

namespace tamsu {
struct Program;
}

namespace tamsu::command {

inline constexpr std::string_view kDigiBlockWorkFile = "C:\\ProTamsu\\Temp\\BF0.tmp";

// Writes a journal word ("No=0", "UsPat=0", "UsPcs=0" + date stamp) to the
// layer journal as a command record with three 0s; only while MacroLayer is
// above 6.
void WriteJournalWord(Program& p, std::string_view word);

// Writes a parameter record of two integers (such as -71 with 0) to the
// layer journal; only while MacroLayer is above 6. File errors of these two
// are shown as message 1000.
void WriteJournalValueRecord(Program& p, int16_t code, int16_t value);

// Writes the command record (when RecordFromStep is 0) and the step lines of
// the current command; only while MacroLayer is above 6 and CommandDone is set.
void JournalCommand(Program& p);

// Brings the block of the current digitized piece in the layer journal up to
// date after an edit asked for it (DigiBlockRewrite), from the lists the
// digitizer collected of the piece (DigiGradePointList, BlockTempPoints, DigiMarkList) before it asked; the journal
// is written to a work file and renamed over, so a failure leaves the old
// journal whole.
void RewriteDigiBlock(Program& p);

}  // namespace tamsu::command
