// marker/command: the fabric the commands lay pieces on. Plain data.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace marker {
struct Program;
}

namespace marker::command {

struct MarkerFabric {
  float FabricWidth = 0;         // across the marker, display units
  float MarkerLengthLimit = 0;   // 160000 mm in display units
  float UsedLength = 0;          // of the laid pieces
  int16_t SlantMode = 0;         // 0 the slant value is an angle in degrees, 1 a plain offset
  float SlantValue = 0;
  float SlantOffset = 0;         // computed with the frame; its sign says which edge slants
  float ShrinkFactorX = 1;       // the fabric's shrink along the length; 0 counts as 1
  float ShrinkFactorY = 1;       // and across the width
  // The beds, one after the other along x from 0 (entries 1..BedCount).
  int16_t BedCount = 0;          // at most 100
  std::array<float, 101> BedLength{}, BedWidth{};
  float TotalBedLength = 0;
  int16_t CurrentBed = 0;        // the bed under the mouse, 0 none
  // What UpdateMarkerLength finds.
  float PatternArea = 0;         // the laid pieces' areas
  float PatternPerimeter = 0;
  float Efficiency = 0;          // percent of width x used length
  // The end lines DrawMarkerEndLine keeps: the slanted one at the top
  // (fabric width) and bottom (0) edges, and the straight one.
  float TailLineTopX = 0, TailLineBottomX = 0, EndLineX = 0;
};

inline constexpr int16_t kMaxBeds = 100;

// The display options of laid pieces, set by the context window.
struct MarkerDisplayOptions {
  int16_t DspPracticeOption = 0;  // "Dsp Practic": practice lines
  int16_t DspNotchOption = 0;     // "Dsp Notch": notch marks of kinds 21 to 29
  int16_t DspSymbolOption = 0;    // "Dsp Symbox": symbols, hatches and texts
  int16_t DspPaintOption = 0;     // "Paint": laid pieces filled
  int16_t DspStyleOption = 0;     // "Dsp Style": the line's style name starts the name line
  int16_t DspNameOption = 0;      // "Dsp Name": the name, category and annotation texts
  int16_t DspCodeLine = 0;        // "Dsp Code": label line 1..3 that gets the code name, 0 none
  int16_t DspNumberLine = 0;      // "Dsp Pcs No.": label line 1..3 that gets the piece number, 0 none
  int16_t LabelLayoutMode = 0;    // bit 0 "Dsp Grain", bit 1 "Dep. Pcs": labels on the grain line
  float LabelTextScale = 1;       // "Text 2 Times": 2, else 1
  int16_t MatchPickMode = 1;      // the crosses of the match picks: 1 y, 2 x, 3 both
};

inline constexpr int16_t kMaxMatchGroups = 32;
inline constexpr int16_t kMaxMatchEntries = 100;
inline constexpr int16_t kMaxMatchPicks = 10;
inline constexpr int16_t kMatchLines = 81;   // assortment lines 0..80 per entry

// Plaid and stripe matching: groups of partner slots with their reference
// offsets per assortment line, and the pick list of notches.
struct MatchGroupTable {
  int16_t GroupCount = 0;                                // at most 32
  std::array<int16_t, kMaxMatchGroups + 1> CodeValue{};  // line * 100 + the group's last entry
  std::array<int16_t, kMaxMatchGroups + 1> Mode{};       // 1..12: direction and first-piece fixation
  std::array<int16_t, kMaxMatchEntries + 1> EntrySlot{}; // the partner's slot in its garment
  std::vector<float> RefDx = std::vector<float>((kMaxMatchEntries + 1) * kMatchLines);  // entry * 81 + line
  std::vector<float> RefDy = std::vector<float>((kMaxMatchEntries + 1) * kMatchLines);
  std::vector<float> RefAngle = std::vector<float>((kMaxMatchEntries + 1) * kMatchLines);
  std::vector<int16_t> RefMirror = std::vector<int16_t>((kMaxMatchEntries + 1) * kMatchLines);
  int16_t PickCount = 0;                                 // at most 10
  std::array<int16_t, kMaxMatchPicks + 1> PickPiece{}, PickNotch{};
};

// The check or stripe repeat of the fabric.
struct MarkerLattice {
  float XPitch = 0, YPitch = 0;  // 0: no repeat that way
  float XOrigin = 0, YOrigin = 0;
  std::array<float, 17> XOffsets{}, YOffsets{};
  int16_t XOffsetCount = 0, YOffsetCount = 0;
};

// What the command windows' own commands keep: the size of the mark notches
// ("NocDepth", "NocWidth"; 0 not set) and the intervals measured so far.
struct MarkerCommandValues {
  float MarkNotchDepth = 0, MarkNotchWidth = 0;
  float MeasuredInterval = 0;  // "MeaItv" starts it, "MeaAddItv" adds to it
};

// The lines of the running command and of an HP-GL piece import: per point
// x, y and a pen flag (not 0: a line is drawn to the point). At most 32767.
inline constexpr int16_t kMaxWorkPoints = 32767;
struct WorkPolyline {
  int16_t Count = 0;
  std::vector<float> X = std::vector<float>(kMaxWorkPoints + 1), Y = std::vector<float>(kMaxWorkPoints + 1);
  std::vector<int16_t> Pen = std::vector<int16_t>(kMaxWorkPoints + 1);
};

// The last six measures of the measure commands: a mode (0 empty, 1
// horizontal, 2 vertical, 3 aligned) and the three points picked.
inline constexpr int16_t kStoredMeasures = 6;
struct StoredMeasures {
  std::array<int16_t, kStoredMeasures + 1> Mode{};
  std::array<std::array<float, 4>, kStoredMeasures + 1> X{}, Y{};  // points 1..3
};

// The overlap allowances: entries 1..Count of (piece, value); entry 1 is
// also the value for every piece. PieceGapSetting picks the entry in use:
// 1..30 that entry, below 0 entry 1, 0 none.
inline constexpr int16_t kMaxPieceGaps = 30;
struct PieceGapTable {
  int16_t Count = 0;
  std::array<int16_t, kMaxPieceGaps + 1> Piece{};
  std::array<float, kMaxPieceGaps + 1> Value{};
  int16_t PieceGapSetting = 0;
};

// The range groups of the group window: group g holds its member count in
// entry 0 and piece indexes in entries 1..128.
inline constexpr int16_t kMaxRangeGroups = 128;
struct PieceRangeGroups {
  int16_t Count = 0;
  std::vector<std::array<int16_t, kMaxRangeGroups + 1>> Groups =
      std::vector<std::array<int16_t, kMaxRangeGroups + 1>>(kMaxRangeGroups + 1);
};

// The input kinds of a step.
inline constexpr int16_t kStepTracked = 0;   // a point only followed, nothing stored
inline constexpr int16_t kStepPoint = 1;
inline constexpr int16_t kStepValue = 2;
inline constexpr int16_t kStepText = 3;
inline constexpr int16_t kStepList = 4;
inline constexpr int16_t kStepAnswer = 5;    // a text, most often Y or N
inline constexpr int16_t kStepPickUp = 6;    // pick a piece up and carry it
inline constexpr int16_t kStepDrop = 7;      // drop the carried piece
inline constexpr int16_t kStepNotch = 8;     // a notch of the current piece
inline constexpr int16_t kStepPiece = 106;   // a piece for the command

inline constexpr int16_t kMaxMarkerSteps = 12;
inline constexpr int16_t kMaxTypedList = 6;

// The steps of the running marker command. Entries 1..12 of the per-step
// arrays are steps 1..12; entry 0 is unused.
struct MarkerStepTable {
  std::string MarkerCommandKeyword;  // the running command, empty when idle
  float MarkerPickPoint[2]{};        // the last point picked on the marker (x, y)
  int16_t CurrentStep = 0;
  int16_t StepCount = 0;
  int16_t RepeatStep = 0;            // 0: the command ends after it ran; n: step n takes the next input
  std::array<int16_t, 13> Kind{};    // the input kind of each step
  std::array<std::string, 13> Mode{};   // "NoDcAv": typed numbers stay decimal
  std::array<std::string, 13> Check{};  // the check rule of a typed value
  std::array<int16_t, 13> Code{};    // the entry operation run when the step becomes current
  std::array<std::string, 13> Prompt{};
  std::array<float, 13> Value{};     // the typed value
  std::array<std::string, 13> Text{};   // the typed text: Y/N answers are read from it
  std::array<float, 13> PickX{}, PickY{};  // the pick of each step 1..12
  // Up to six typed values of a list step, entries 1..Count.
  int16_t TypedCount = 0;
  std::array<float, kMaxTypedList + 1> TypedList{};
  // The snapped vertex of each step (a MarkerPointStore slot, 0 none);
  // entry 0 the vertex by which the carried piece was grabbed.
  std::array<int32_t, 13> StepVertices{};
  std::array<int16_t, 13> StepNotches{};   // the notch ordinal picked in a notch step, 0 none
  int16_t StepFeedbackShown = 0;     // the XOR feedback is drawn: 1 on the fabric view, 2 on the overview
  float FeedbackX = 0, FeedbackY = 0;  // where it was drawn
  int32_t FeedbackColour = 0xFF40FF; // RGB(255, 64, 255); the carried piece's pen while one is carried
  int16_t CarryState = 0;            // 1 while the current piece is carried, 2 while a line follows the mouse
  float SlideAnchorX = 0, SlideAnchorY = 0;  // where the line of carry state 2 starts
  int16_t CarryShiftPending = 0;     // 2: the grab shift is still to be applied at the next click
  int16_t ReplaceBeds = 0;           // "Bed L/W" runs: its first bed taken replaces the beds there
  int16_t MarkerSnapMode = 0;        // 0 free, 1 piece vertices, 2 all vertices, 9 the lattice
  int16_t PanelActionFlag = 0;       // the running command came from a side panel that closes after it
  int16_t StartedByNcWindow = 0;     // the running command came from the NC cut window
  int16_t PanelPinned = 0;           // the pin: side panels and the palette stay open
  std::array<std::string, 13> MarkerViewPrompts{};  // entries 1 to 12, staged beside the step prompts
  int16_t MarkerViewState = 0;       // the pending view command (MarkerViewCommand)
  int16_t ViewPanFlag = 0;
  float ViewOffsetX = 0, ViewOffsetY = 0;  // view mode 5: the click's offset inside the palette
  float ViewZoom = 1;                // the zoom of the fabric view, 1 to 64
  float ViewFactor = 0;              // view mode 1: the typed factor awaiting its centre
  float ViewFirstX = 0, ViewFirstY = 0;  // view mode 2: the first corner
};

// The routines behind the keywords and step codes. The engine owns the
// tables; each owner fills its rows when Vudo starts. A row without a
// routine refuses with message 83 naming its owner.
using MarkerCommandRoutine = void (*)(Program& p);
using MarkerStepRoutine = void (*)(Program& p, int16_t code);

struct MarkerKeywordRow {
  std::string keyword;
  MarkerCommandRoutine run = nullptr;
  std::string owner;  // named by the refusal while run is null
};
struct MarkerStepCodeRow {
  int16_t code = 0;
  MarkerStepRoutine run = nullptr;
  std::string owner;
};
struct MarkerCommandTables {
  std::vector<MarkerKeywordRow> keywords;
  MarkerCommandRoutine autoLay = nullptr;  // every keyword that begins with "Auto_"
  std::string autoLayOwner = "placement::RunAutoMarkCommand";
  std::vector<MarkerStepCodeRow> stepCodes;
};

}  // namespace marker::command
