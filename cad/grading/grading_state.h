// cad/grading: the state of grading. The size table holds single-precision
// grade values by code (1..CodeCount, at most 15,000) and size
// (1..SizeCount, at most 225). The size window edits it, the grade rules
// read it, the journal replay grades with it; its operations are in
// cad/grading/size_table.h, its file in cad/grading/size_file.h.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace vb {
class ParsedText;
class TextReader;
}
namespace common {
class ExpressionCache;
}

namespace tamsu {
struct Program;
}
namespace vb {
class TextReader;
}

namespace tamsu::grading {

inline constexpr int16_t kMaxSizes = 225;
inline constexpr int16_t kMaxCodes = 15000;
inline constexpr int16_t kMaxExtraSizes = 20;   // an extra table that claims more is dropped
inline constexpr int16_t kMaxExtraCodes = 500;  // the code limit while an extra table is active

// The active size table, whichever of the three it is. Codes beyond CodeCount
// and sizes beyond SizeCount hold empty names and zero values (the vectors
// grow on demand; an index past their end reads as empty or zero), so that
// appending a code or a size finds it clean.
struct SizeTable {
  int16_t SizeCount = 0;        // sizes in use, 0..225
  int16_t CodeCount = 0;        // codes in use, 0..15,000 (0..500 in an extra table)
  int16_t SizeExtrapolate = 0;  // "AddVal" of SizeFrm: copying into a neighbour size extrapolates
  std::vector<float> values;    // (code - 1) * kMaxSizes + (size - 1), grown on demand
  std::vector<std::string> CodeNames;  // name of code c at [c - 1]; the evaluator takes the first exact match
  std::vector<std::string> SizeNames;  // name of size s at [s - 1]
  int16_t CurrentSize = 0;      // the size whose geometry the store holds and whose values expressions use
  int16_t BaseSize = 0;         // the base (sample) size
  int16_t CompareSize = 0;      // the size shown against the base size
  int16_t TargetCode = 0;       // the code the grade measurements fill
  std::string SizeFilePath;     // the size file the next read or write uses
  int16_t SizeModified = 0;     // 0 as read or saved, 1 changed, 2 a grid row or column deleted
  int16_t ImportedTable = 0;    // 1 while the table is an import's, which SizeFilePath's file does not hold
  int16_t ActiveSizeTable = 0;  // 0 the main table, 1 and 2 the extra tables
  std::string GridCornerWord;   // the size grid's corner cell; a chart starting with it is in grid layout

  // The list of sizes in use: the rows the size grid and lists show and the
  // sizes a regrade visits, in increasing size order.
  int16_t UseCodeOption = 0;    // list only the sizes with a value in code 1 (whose name holds "*")
  std::array<int16_t, kMaxSizes> UsedSizeList{};      // position k - 1: the k-th listed size
  int16_t UsedSizeCount = 0;
  std::array<int16_t, kMaxSizes> UsedSizePosition{};  // size s - 1: its position in the list, 0 not listed
  int16_t CurrentSizePosition = 0;  // the CurrentSize's position (1 when not listed)

  // The value of code c at size s; c in 1..kMaxCodes, s in 1..kMaxSizes.
  float& Value(int16_t c, int16_t s) {
    const size_t i = static_cast<size_t>(c - 1) * kMaxSizes + static_cast<size_t>(s - 1);
    if (values.size() <= i) values.resize(static_cast<size_t>(c) * kMaxSizes, 0.0f);
    return values[i];
  }
};

// One of the two extra tables while it is not active (the active one lives
// in SizeTable). With sizes in both, the main table's sizes are their
// combinations, table 2 varying fastest.
struct ExtraSizeTable {
  int16_t ExtraSizeCount = 0;   // 0..20
  std::vector<std::string> ExtraSizeNames;  // name of size s at [s - 1]
  int16_t ExtraCodeCount = 0;   // 0..500
  std::vector<std::string> ExtraCodeNames;  // name of code c at [c - 1]
  std::vector<float> ExtraSizeValues;       // (code - 1) * 20 + (size - 1), grown on demand
  int16_t ExtraCurrentSize = 0;  // the table's current size
  int16_t ExtraBaseSize = 0;     // its base size, given the same value as the current one
  int16_t SavedTargetCode = 0;   // TargetCode while this table is active

  float& Value(int16_t c, int16_t s) {
    const size_t i = static_cast<size_t>(c - 1) * kMaxExtraSizes + static_cast<size_t>(s - 1);
    if (ExtraSizeValues.size() <= i) ExtraSizeValues.resize(static_cast<size_t>(c) * kMaxExtraSizes, 0.0f);
    return ExtraSizeValues[i];
  }
};

inline constexpr int16_t kRedoSlots = 6;  // LayerRedo1.Mac .. LayerRedo6.Mac

// A cell of GradeMeasureTable whose size could not take the measure (a pick
// not found there): shown empty, and sums and steps with it stay empty.
inline constexpr float kNoMeasure = std::numeric_limits<float>::quiet_NaN();

// ---- The layer-journal replay (replay.h) ------------------------------------

// The record handlers of the replay, by MacroRecordCode (-1002..206). A
// handler reads its record's fields from `fields` (the rest of the line) and
// returns false when the replay is to end; a code with no handler is read
// and dropped.
struct ReplayRun;
using ReplayRecord = bool (*)(Program& p, ReplayRun& run, vb::TextReader& fields);
inline constexpr int16_t kReplayLowestCode = -1002;
inline constexpr int16_t kReplayHighestCode = 206;
struct ReplayRecordTable {
  std::array<ReplayRecord, kReplayHighestCode - kReplayLowestCode + 1> entries{};  // entry code - kReplayLowestCode
};

// A cell of the size window's grid.
struct GridCell {
  int16_t row = 0, column = 0;
  bool operator==(const GridCell&) const = default;
};

struct GradingState {
  int16_t GradeViewSize = 0;  // the size drawn alone in the grade views; 0 none
  std::array<ExtraSizeTable, 2> ExtraSizeTables;  // tables 1 and 2 at [0] and [1]

  // Undo by cutting the layer journal. A layer switch clears UndoTarget,
  // RetrieveBase, RetrieveAvailable, RedoDepth and RedoOldest; grading keeps
  // the first three across its layer switches (SaveRestoreUndoCounters).
  int16_t UndoTarget = 0;         // the first command to cut; after a stored cut, its first number
  int16_t RetrieveBase = 0;       // the number a stored "Del.Part" cut starts from; 0 none
  int16_t RetrieveAvailable = 0;  // 1 while LayerUndo.Mac holds a cut "Retrieve" can bring back
  int16_t CutOrdinal = 0;         // position of the first command to cut among the numbered records
  int16_t KeepUndone = 0;         // the undo form's "Save": store a "Del.Part" cut
  int16_t RedoDepth = 0;          // slot 1..6 of the last "Undo Last"; 0 a "Del.Part" cut
  int16_t RedoOldest = 0;         // the oldest redo slot still valid; 0 none
  std::array<int16_t, kRedoSlots> RedoTargets{};  // slot k at [k - 1]: the number its cut starts from
  bool RedoButtonEnabled = false;  // button 39 of CmmdToolbar
  // Slot k at [k - 1]: its LayerRedo<k>.Mac was written by the cut it holds;
  // a redo refuses a slot that is not.
  std::array<bool, kRedoSlots> RedoSlotWritten{};
  // Slot k at [k - 1]: the mode lines that followed its cut and were left
  // standing at the journal's end for what was kept.
  std::array<int16_t, kRedoSlots> RedoCarriedLines{};
  // [0]..[2] the undo counters kept across grading, [3] the step count the
  // replay last stepped on, [4] ModifySeamMode as last journaled.
  std::array<int16_t, 5> GradeSaveSlots{};
  // The demo slide show (the shell's) sets DemoRunning while it runs; a
  // mouse press in the drawing area then sets DemoStopRequested. The replay
  // lets window events run before each record while the show runs and ends
  // when it sees the request.
  int16_t DemoRunning = 0;
  int16_t DemoStopRequested = 0;

  // Options of the grade and size windows, kept in CadPara.Stp.
  int16_t PlusGD = 0;             // "Plus": the sizes above the base size
  int16_t MinusGD = 0;            // "Minus": the sizes below it
  int16_t ViewProcessMode = 0;    // "View Process"
  int16_t GridColourScheme = 0;   // the size tables' "BackColor" switch
  // A size switch regenerating a layer (SetCurrentSize): while
  // RegenerateExchangeBlocks is 1 the exchange import adds the lines of every
  // block it rebuilds to BF.tmp, and sets ExchangeBlocksWritten once it
  // created the file (size_switch.h).
  int16_t RegenerateExchangeBlocks = 0;
  // The size window's grid: the cell whose text OldDatas holds, how the
  // current cell moves after an entry, the value an empty entry takes in
  // the cell PendingCell (row -1 none), and sizes or codes being added (a
  // cancelled entry drops the unnamed ones again). Whether the arrow keys
  // move its cell is the shell's SizeGridNavigation.
  GridCell LastGridCell;
  int16_t GridEntryMode = 0;
  GridCell PendingCell{-1, -1};
  float PendingCellValue = 0;
  int16_t AddingSizes = 0, AddingCodes = 0;
  // The grade measurements: up to six rows of per-size results, row 1
  // (at [0]) the newest, each with its label; kNoMeasure where a size could
  // not take the measure.
  std::array<std::array<float, kMaxSizes>, 6> GradeMeasureTable{};
  std::array<std::string, 6> GradeMeasureLabels;
  int16_t ExchangeBlocksWritten = 0;
  // The grade window GradeFrm.
  int16_t GradeShowIncrements = 0;  // "Dsp L-S": the measurements show size-to-size steps
  int16_t GradeMeasureCount = 0;    // measures in GradeMeasureTable
  int16_t GradeFormSize = 0;        // the size the window regenerates (its GdCode)
  // [0] presses of "Step by Step" (or S on it), which a stepping replay
  // waits for; [1] 1 while that button has lost the focus.
  std::array<int16_t, 2> StepCounter{};
  // What the last replay left for its caller.
  int16_t ReplaySelectionCount = 0;  // the WorkspaceSelection count
  int16_t ReplayCurrentObject = 0;   // the CurrentObject as the journal left it
  ReplayRecordTable replayRecords;   // filled at start-up (RegisterReplayRecords)
  // What the records -2 and -3 leave for the command after them: the code
  // (-2, -3, -5, -18; 0 none, and the command that uses it clears it), the
  // offset of -2, and the values of the others as the live command had them:
  // -3 two reference points, -5 eight values, -18 thirteen.
  int16_t ReplayTransformMode = 0;
  float ReplayOffsetX = 0, ReplayOffsetY = 0;
  std::array<float, 14> ReplayPoints{};
  // The two vertex counters of record -17, which drawings of version 4
  // journal with their dart and translation commands; the second is the
  // point-number counter from which a piece's new vertices are numbered.
  // Each replay starts them at 0, so that no layer takes them from another.
  int16_t RecordedCounterFirst = 0;
  int16_t RecordedCounterSecond = 0;
  // Re-issued commands whose executor knows no such verb: counted with the
  // replay's skipped lines (message 134).
  int32_t ReplayUnknownVerbs = 0;
  // The journal being replayed, lent to the re-issued commands that read
  // their own blocks on in it (the digitizing verbs); null outside a replay.
  vb::TextReader* ReplayJournal = nullptr;
  // A regrade replays one journal in every size: it is read and taken apart
  // once, and the replays of ParsedJournalLayer read it from here.
  const vb::ParsedText* ParsedJournal = nullptr;
  int16_t ParsedJournalLayer = 0;
  // The formulas the regrade's replays evaluate, each parsed once for every
  // size; null outside a regrade.
  common::ExpressionCache* Formulas = nullptr;

  // The steps of the command last shown in the undo window (ShowHistoryCommand).
  int16_t HistoryStepCount = 0;    // its step count
  int16_t HistoryFormulaStep = 0;  // the step whose line holds the chosen formula; 0 none
};

}  // namespace tamsu::grading
