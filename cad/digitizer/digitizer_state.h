// cad/digitizer: the state of the digitizer input: the lists a digitized
// piece is collected into, from which its block of the journal is rewritten.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/canvas.h"
#include "platform/serial.h"

namespace tamsu::digitizer {

// Lists a grade-point pick searches, by GradePointLabelMode; any other
// value: the TempPointList.
inline constexpr int16_t kListDigiOutline = 1;      // DigiMarkList, points whose kind is not 0
inline constexpr int16_t kListDigiGradePoints = 2;  // DigiGradePointList
inline constexpr int16_t kListAuxPoints = 3;        // the AuxPointBuffer
inline constexpr int16_t kListChain = 4;            // the ChainBuffer

// The digitizing lists: the inner points and grade points of the piece
// being digitized, or of the stored piece last collected.
struct DigiGradePoint { float x = 0, y = 0; int16_t label = 0; };
// An inner point: a mark, a curve point or a text. kind modulo 10 is what it
// is (0 generated, 1 plain, 2 notch, 3 point mark, 4 line end, 5 curve
// point, 6 stretch end, 7 curve end, 9 text); anchor and label name the
// outline segment it follows (see the store's journal block).
struct DigiMark {
  float x = 0, y = 0;
  int16_t kind = 0, anchor = 0, label = 0;
  int32_t textRecord = 0;
  float notchLength = 0, notchWidth = 0, notchAngle = 0;
  int16_t lineStyle = 0;  // an exchange item's own line style (TIIP: its kind's tens); 0 the current one
};
inline constexpr int kDigiMarkListSize = 5120;
inline constexpr int kDigiGradePointListSize = 512;
// A TempPointList entry as a digitized-piece block's point record carries it.
struct DigiTempPoint { float x, y; int16_t flag; };

// How the exchange block being built asks its pieces' lines and marks to
// be written; all 0 for a digitized-piece block.
struct ImportBlockOptions {
  int16_t ImportPieceMode = 0;   // 0..9: the layout of the block's records and vertices
  int16_t HiddenPoints = 0;      // points of a negative kind were set aside for the grading
  int16_t SymbolLine = 0;        // from mode 5 the seam line stays a seam line (else a symbol line)
  int16_t CurveRun = 0;          // from mode 6 the seam line is still made of curve runs
  int16_t CornerConversion = 0;  // seam-line kinds of units digit 3 are corners
  int16_t Tiip = 0;              // a notch of angle 0 points along angle 0
  int16_t Exchange = 0;          // an AAMA or TIIP block: "T" rules move its labels
  std::vector<int16_t> SymbolStyles;  // the line style of each ChainBuffer point (from mode 3)
};
// A label record of an exchange block, as read; "T" rules move it.
struct ExchangeLabel {
  float height = 0, angle = 0, x = 0, y = 0;
  std::string text;
  int32_t rule = 0;
};
inline constexpr int kExchangeLabels = 500;

// The slots of the ArrDigi palette: the number of the digitized piece each
// slot of each tablet frame shows (0 none), and the current tablet frame.
inline constexpr int kTabletFrames = 4;
inline constexpr int kArrDigiSlots = 100;
struct ArrDigiSlotTable {
  std::array<std::array<int16_t, kArrDigiSlots + 1>, kTabletFrames + 1> SlotPiece{};  // [frame][slot], from 1
  int16_t CurrentFrame = 1;
};

// The grade-data entry: sizes 1..225, and the rule table file the word
// picker lists.
inline constexpr int kGradeEntrySizes = 225;

// Where a device's record holds the position and the button, 1-based, and
// its counts per drawing unit; built from the device's record format when
// its port opens (one for both devices).
struct DigitizerRecordLayout {
  int16_t RecordLength = 0;
  int16_t XStart = 0, XLength = 0, YStart = 0, YLength = 0, FStart = 0, FLength = 0;
  float Scale = 0;
};

// The underwear-grading operations recorded for one piece.
inline constexpr int kUnderwearEntries = 100;
struct UnderwearEntry {
  int16_t Operation = 0;
  std::array<int16_t, 3> Point{}, PointKind{};  // the picked points, each with the element type it was picked as
  std::array<float, 2> Value{};
  std::array<std::string, 2> Text{};            // the typed text of each value; a measure's code name
  int16_t Result = 0;                           // after UnwFinish: the X rule row written for it; 0 none
};
struct UnderwearList {
  int16_t Count = 0;
  std::array<UnderwearEntry, kUnderwearEntries> Entries{};
};

// The correction in force when each digitized piece was registered, by
// piece number 1..32,767 (memory only); a number outside has no entry.
struct PieceCorrection { float Factor = 0, Cos = 0, Sin = 0, OriginX = 0, OriginY = 0; };
inline constexpr int kPieceCorrections = 32767;
struct PieceCorrectionTable {
  std::vector<PieceCorrection> entries = std::vector<PieceCorrection>(kPieceCorrections);
  PieceCorrection* Find(int n) { return n >= 1 && n <= kPieceCorrections ? &entries[static_cast<size_t>(n - 1)] : nullptr; }
};

// The strip of command cells on the tablet: tablet positions in drawing
// units before the frame offset is taken off; x0 < x1 and y0 < y1 once set.
struct DigitizerCommandArea { float X0 = 0, Y0 = 0, X1 = 0, Y1 = 0; };
inline constexpr std::string_view kCommandAreaFile = "C:\\ProTamsu\\DazEdev\\Setup\\CmmdArea.Stp";

// A point of the curve being entered with keys 5 to 8; end: a stretch ends here.
struct PendingCurvePoint { float x, y; int16_t end; };
inline constexpr int kPendingCurvePoints = 511;
inline constexpr int kDigitizerKeys = 6;

// The command cells' and key pairs' memory, kept for the whole run.
struct MenuCellState {
  std::string PreviousKey, CurrentKey;
  int16_t Misses = 0, Cell = 0;
};

// What GradeDigitizedLists saved of the lists before it moved them; its
// caller puts them back after each size.
struct GradedListCopies {
  std::vector<DigiMark> marks;
  std::vector<DigiGradePoint> grade;
  std::vector<float> auxX, auxY, chainX, chainY;
};

// The size table's codes as grade rules, parsed once while their names stay
// the same (a regrade replays every block of every size against them): the
// rules by the piece code of their name ("00" the grade points'), and the
// first "#<n>X" row of each Gerber rule n.
struct GradeRuleName {
  int16_t row = 0;
  char axis = 0;     // "X", "Y", "x" or "y"
  char part = 0;     // "G", "S", "s", "T", or 0 for a number alone
  int32_t number = 0;
};
struct GradeRuleNameIndex {
  std::vector<std::string> names;  // the code names they were parsed from
  std::unordered_map<std::string, std::vector<GradeRuleName>> byPiece;
  std::unordered_map<int32_t, int16_t> gerberRows;
};

struct DigitizerState {
  int16_t SeeAllDigitizedPieces = 0;  // "See All Pdg"
  int16_t DigitizedPieceObject = 0;   // the piece the digitize workspace works on
  int16_t GradePointLabelMode = 0;   // the point list of a grade-point pick (kList* above; else TempPointList)
  int16_t SelectPointAndPiece = 0;   // "Sel. Pt / Pdg": grade picks may take another digitized piece
  int16_t OtherGradePiece = 0;       // digitized piece whose grade data is read; 0 none
  int16_t GradeGridRow = 0;          // the grade-data grid's cursor: its row (size)
  int16_t GradeGridCol = 0;          // and column: 0 both value columns, 1 X, 2 Y
  // The grade-point label of the last FormatGradePointLabel: its arguments
  // and its two parts; both parts empty when the point has no label.
  int16_t CurrentGradePiece = 0, CurrentGradePoint = 0;
  std::string GradePieceCode, GradePointPart;
  int16_t GradeRuleRow = 0;          // the label's first rule row in the size table; 0 none, -1 released
  std::vector<DigiMark> DigiMarkList;               // the inner points, at most kDigiMarkListSize
  std::vector<DigiGradePoint> DigiGradePointList;   // the grade points, at most kDigiGradePointListSize
  std::vector<DigiTempPoint> BlockTempPoints;       // what a block rewrite writes for the control points
  ArrDigiSlotTable ArrDigiSlots;     // what the ArrDigi palette shows, by tablet frame
  ImportBlockOptions BlockOptions;   // of the exchange block being built
  std::vector<ExchangeLabel> ExchangeLabels;  // its label records, at most kExchangeLabels
  // Its grain and fold lines: x1, y1, x2, y2 and the rule codes of both ends.
  std::array<float, 4> FoldLineEnds{};
  std::array<int32_t, 2> GrainLineCodes{}, FoldLineCodes{};

  // Options of the grade-data and arrange windows, kept in CadPara.Stp.
  int16_t GradeMethod = 0;            // the entry method of the grade data
  int16_t GradeSourceOption = 0;      // "Auto" 0, "Nest Pdg" 1, "Rule Table" 2
  int16_t DependSizeOption = 0;       // "Depend Size"
  int16_t GradeDisplayIncrement = 0;  // the size grid shows offsets (not 0) or steps (0)
  int16_t GradeInputIncrement = 0;    // typed deltas are offsets (not 0) or steps (0)
  int16_t GradeRatioMode = 0;         // the arrange window's "Similar" 0 / "X,Y Ratio" 1
  int16_t ViewMaxPcsOption = 0;       // "ViewMaxPcs"

  // The grade-data entry of the current grade point (the calculator's enter
  // key proposes the stored deltas of GradeEntrySize).
  int16_t GradeEntrySize = 0;         // size being entered, 1..225; 0 none
  int16_t GradeEntryFirstSize = 0;    // 0 or 1: the entry starts on size GradeEntryFirstSize + 1
  int16_t SecondEnterFlag = 0;        // "F": the value entered is copied into the following sizes
  // GradeDeltaArrays, by size from 1: the rule work array W and the X and Y
  // deltas of the current grade point.
  std::array<float, kGradeEntrySizes + 1> GradeWork{}, GradeDeltaX{}, GradeDeltaY{};
  UnderwearList UnwGradeList;         // the underwear operations recorded
  int16_t DeleteOwnGradeRules = 0;    // "DelPatGrdDa": UnwFinish first removes the piece's rule rows
  std::array<float, 4> GrainLineEnds{};  // the grain line of the digitized piece: x1, y1, x2, y2
  PieceCorrectionTable PieceCorrections;              // by digitized piece number
  DigitizerCommandArea CommandArea;                   // also in CmmdArea.Stp
  std::vector<PendingCurvePoint> PendingCurveList;    // the curve being entered
  std::array<std::string, kDigitizerKeys> DigitizerKeyHistory;  // keys of the latest stored points, newest first
  float AutoArrangeX = 0, AutoArrangeY = 0, AutoArrangeRowHeight = 0;  // where Auto Arrange puts the next piece
  int16_t AutoArrange = 0;                            // GCopyFrm's AutoArrange
  int16_t DirectModifyOption = 0;                     // GCopyFrm: 1 "Direct Modi.", 0 "After Grade"
  int16_t ModifyNotchMode = 0;                        // GCopyFrm: 0 "Modi.Piece", 1 "Modi.Noc"
  int16_t IncludePointsOption = 0;                    // GCopyFrm: "Include Pt"
  int16_t DirectModifyVerb = 0;       // the edit whose block the engine rewrites (1 PcsHori .. 6 AlterVtx); 0 none
  int16_t DirectModifyDefaultGrain = 0;  // 1: the edited piece's grain line was its default one
  MenuCellState MenuCells;
  std::array<std::string, 2> DigitizerLastKeys;       // the last two keys read, for a pair
  GradedListCopies GradedLists;       // the lists as stored, while they are graded to a size
  GradeRuleNameIndex RuleNames;       // the size table's rule names, parsed
  float ReplayTurnAngle = 0;          // degrees: the frame of the last "Direction" point record replayed
  // The grade-data commands: the deltas the last store wrote (steps), the
  // deltas the last "Get Grade Data" pick loaded (what the copy commands
  // give every target), the piece whose graded copies layer 13 holds (0
  // once grade data changed), and the grade-data palette's grading class
  // (0 general, 1 underwear).
  std::array<float, kGradeEntrySizes + 1> SavedGradeDeltaX{}, SavedGradeDeltaY{};
  std::array<float, kGradeEntrySizes + 1> CopySourceX{}, CopySourceY{};
  int16_t GradedCopyPiece = 0;
  int16_t GradeClassMode = 0;

  // The rule table file: its rules counted once the X and Y rows of one rule
  // are taken together.
  std::string RuleTableFileName;      // Windows path; empty when none
  int16_t RuleNameCount = 0;

  // The tracing device: its port (the trace palette's DigCom), open only
  // while a trace runs, and the record layout of the device last opened.
  std::shared_ptr<platform::SerialPort> DigCom;
  std::string DigComPending;  // received after the last record taken
  DigitizerRecordLayout RecordLayout;
  // The tablet's port (the digitize palette's DigCom), open while digitizing
  // or the command area's definition runs.
  std::shared_ptr<platform::SerialPort> TabletCom;
  float TabletFrameOffsetX = 0, TabletFrameOffsetY = 0;  // subtracted from every tablet position
  float TabletFrameCentreX = 0, TabletFrameCentreY = 0;  // the middle of the current frame
  int16_t CurrentArrDigiSlot = 0;     // the marked slot of ArrDigi; 0 none
  std::array<std::unique_ptr<platform::Canvas>, kArrDigiSlots> SlotPictures;  // what each slot's ArrP shows
};

}  // namespace tamsu::digitizer
