// cad/command: the state of the command engine: the current command
// (CommandRecord), the inputs of its steps (StepInputBuffer), the command put
// aside for a pre-selection (HeldCommand), the busy and replay modes and the
// journaling switch. Plain data; the procedures are in command.h.
//
// Step arrays hold 12 entries; entry k - 1 is step k (step 1 is entry 0).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cad/store/store_state.h"

namespace tamsu {
struct Program;
}

namespace tamsu::command {

// ---- Executors by family (executors.h) ----------------------------------------

// One signature for every executor: it reads the CommandRecord and the
// StepInputBuffer, does the command, sets CommandDone when it took effect and
// writes its own parameter records.
using Executor = void (*)(Program&);

enum class ExecutorId : uint8_t {
  RunGeoPatCommand,            // families "Geo", "Pat"; prefix "Pol"
  RunPcsModifyCommand,         // prefix "Mod"
  RunMeaCommand,               // prefix "Mea"
  RunDartCommand,              // prefix "Dat"
  RunTranslationCommand,       // prefix "Tan"
  RunMoldCommand,              // prefix "Mld"
  RunSeamNotchSymbolCommand,   // prefixes "Sem", "Noc", "Sym"
  RunPcsCommand,               // the other piece prefixes
  RunDigitizeCommand,          // family "Pdg"
  RunDimCommand,
  RunTextCommand,
  RunHatchCommand,
  RunWorkspaceCommand,
  RunPlotWorkspaceCommand,
  RunGrdCommand,
  RunSizeGridCommand,          // "Siz_SizeData"
  DrawSizeGrid,                // after "Siz_CpyCode" / "Siz_CpySize"
  ImportAamaDxf,               // "Fil_LoadACAD" with kind 2 and above
  ImportAcadDxf,               // "Fil_LoadACAD" with kind below 2
  ExportAamaDxf,               // the graph-file window's AAMA export button
  ImportTiipDxf,               // the graph-file window's "TIIP" button
  ExportLectraDxf,             // the graph-file window's Lectra (R12) export button
  ExportAcadDxf,               // the graph-file window's ACAD (R12) export button
  ExportTiipDxf,               // the graph-file window's TIIP export button
  SavePrintPicture,            // "Lpt_SavePict"
  kCount
};
inline constexpr size_t kExecutorCount = static_cast<size_t>(ExecutorId::kCount);

struct ExecutorTable {
  std::array<Executor, kExecutorCount> entries{};  // nullptr = not registered: refused with a message
  const Executor& operator[](ExecutorId id) const { return entries[static_cast<size_t>(id)]; }
  Executor& operator[](ExecutorId id) { return entries[static_cast<size_t>(id)]; }
};

// The preview the rewrites of the pick modes "Check Trace Id2" to "Id4"
// draw: the current trace curve carried so that its first point lies on
// (x1, y1) and its last on (x2, y2). The piece family owns the trace curves
// and registers its MapTraceCurve at start-up (RegisterTraceCurveMap); never
// registered, the rewrite shows message 135.
using TraceCurveMap = void (*)(Program&, float x1, float y1, float x2, float y2);

// ---- Entry operations by code (stepops/step_ops.h) ---------------------------

inline constexpr int16_t kStepOpLowest = -206;
inline constexpr int16_t kStepOpHighest = 197;

// An entry operation; it receives the code it was selected by.
using StepOperation = void (*)(Program&, int16_t code);

// What an operation leaves that only its owner can take away (a trace
// curve's preview, the compare-size view), undone when the command is
// cleared; the engine's own leftovers of each code are undone by ClearCommand.
using StepUndo = void (*)(Program&, int16_t code);

struct StepOpTable {
  std::array<StepOperation, kStepOpHighest - kStepOpLowest + 1> ops{};  // entry code - kStepOpLowest
  std::array<StepUndo, kStepOpHighest - kStepOpLowest + 1> undo{};      // likewise; mostly empty
};

// The floating value-entry form EnterFrm as the value-entry operations lay it
// out: which picture of EasyEnterList stands beside each entry box.
struct ValueEntryForm {
  int16_t EasyEnterOn = 0;                   // "Easy Enter" of the easy-piece palette
  int16_t EntryBoxCount = 0;                 // entry boxes the form shows, 1 or 2
  std::array<int16_t, 2> EnterImgPicture{};  // picture of EnterImg(1), EnterImg(2); 0 none
  bool EnterImg2Visible = false;
  int16_t ValueEntryShown = 0;  // shown and its grid filled; its unload clears it
  // The control that held the keys when the form opened (its form, name and
  // index): the form takes them for its first box and gives them back there
  // when it closes. Empty when they were nowhere or in the form itself.
  std::string KeysForm, KeysControl;
  int16_t KeysIndex = -1;
};
// Lays out and shows EnterFrm for 1 or 2 values; filled at start-up by the
// grading family (grading::ShowValueEntryForm).
using ValueEntryShower = void (*)(Program&, int16_t boxes);
// EasyEnterList pictures.
inline constexpr int16_t kPictureHorizontal = 2;  // x: a horizontal distance
inline constexpr int16_t kPictureVertical = 3;    // y: a vertical distance
inline constexpr int16_t kPictureDistance = 4;    // d: a distance
inline constexpr int16_t kPictureAngle = 5;       // a: an angle

// ---- The rubber band (preview/rubber_band.h) ---------------------------------

// Draws the figure of one step operation code at the cursor (x, y). A figure
// computes from the cursor and the figure data only, so that the erase call
// at the same point inverts the pixels of its draw call.
using StepFigure = void (*)(Program&, float x, float y);
inline constexpr int16_t kStepFigureHighest = 197;  // figures belong to codes 1..197

using StepFigureTable = std::array<StepFigure, kStepFigureHighest + 1>;
// The table with the engine's own construction figures in place, which every
// new program starts from (preview/construction_figures.cpp).
StepFigureTable CoreStepFigures();
// Puts the drag figures of curves and chains into a table (preview/curve_figures.cpp).
void AddCurveFigures(StepFigureTable& table);

struct RubberBandState {
  int16_t RubberBandShown = 0;                 // a preview is on the screen
  std::array<float, 2> RubberBandPoint{};      // where it was last drawn
  int16_t PlainRubberBand = 0;                 // 1 = no figure of the step's operation
  std::array<float, 4> RubberBandAnchorX{}, RubberBandAnchorY{};  // fixed points
  std::array<float, 2> RubberBandValues{};     // offsets, radius, length or angle
  std::array<float, 9> RubberBandLine{};       // a, b, c of up to three lines, or scale/angle
  std::array<int16_t, 24> CurvePickElement{};  // easy segments meeting at the step-1 point, ended by 0
  int16_t SnapMarkShown = 0;                   // the automatic snap's mark is on the screen
  float SnapMarkX = 0, SnapMarkY = 0;          // where; the dimension triangle's base while guide 2 is on
  StepFigureTable figures = CoreStepFigures();  // by entry operation code; entry 0 unused
};


inline constexpr int kMaxSteps = 12;  // input steps a command can have
inline constexpr int kExtraPrompts = 4;

template <class T>
using StepArray = std::array<T, kMaxSteps>;  // entry k - 1 is step k

// A segment start the crossing picks recorded (the view command's states 108
// to 111); the pick validation attaches the two to the point picks of
// crossing snap 122 or 121.
struct CrossingSegment {
  int16_t Pattern = 0;  // object header of the piece
  int16_t Index = 0;    // TempPointList entry, 1-based
  int16_t Number = 0;   // its vertex number
  float X = 0, Y = 0;
};

// The current command. Empty (StepCount 0, CommandName "") after ClearCommand.
// StepCount -1 is the digitizing executor's "cleared, arrangement shown".
struct CommandRecord {
  std::string CommandName;         // prefix "_" verb, e.g. "Dat_OpenDart"
  int16_t StepCount = 0;           // 0..12; -1 see above
  int16_t ExtraPromptCount = 0;    // last position (1..4) of ExtraPrompts shown; 0 none
  int16_t CurrentStep = 1;         // the step waiting for input, 1..StepCount
  int16_t RepeatStep = 0;          // 0 ends after execution; n starts again at step n
  int16_t RecordFromStep = 0;      // first step the next journal pass writes; 0 = all and the record
  StepArray<int16_t> StepKinds{};  // input kind of each step (kStep* below)
  StepArray<int16_t> StepOps{};    // entry operation code; 0 none
  StepArray<std::string> StepPickModes;
  StepArray<std::string> StepChecks;
  StepArray<std::string> StepPrompts;
  std::array<std::string, kExtraPrompts> ExtraPrompts;
  std::string CommandPrefix;       // before the first "_"
  std::string CommandVerb;         // after the first "_"
  std::string CommandFamily;       // "Geo", "Pat", "Pcs", "Pdg", "Dim", "Tex", "Hat", "Wks", "Plt", "Grd" or ""
  std::string PreviousFamily, PreviousPrefix, PreviousVerb;  // of the command before
  int16_t PreselectKind = 0;       // 4 text, 6 piece, 7 digitized piece; +100 while the selection runs
  int16_t CommandDone = 0;         // set by the executor when the command took effect
  int32_t FamilyColour = 0;        // drawing colour of the current family (RGB)
};

// Input kinds of a step.
inline constexpr int16_t kStepPoint = 1;
inline constexpr int16_t kStepValue = 2;
inline constexpr int16_t kStepValueUnjournaled = 3;
inline constexpr int16_t kStepValueList = 4;
inline constexpr int16_t kStepString = 5;
inline constexpr int16_t kStepElementPair = 6;
inline constexpr int16_t kStepControlPoint = 7;
inline constexpr int16_t kStepNotchVertex = 9;    // a notch vertex of the current piece
inline constexpr int16_t kStepSymbolVertex = 10;  // a symbol vertex of the current piece
inline constexpr int16_t kStepPieceSelection = 106;
inline constexpr int16_t kStepDigiPieceSelection = 206;

// The command put aside while its pre-selection step runs; holds at most one.
struct HeldCommand {
  std::string CommandName;
  int16_t StepCount = 0;
  int16_t RepeatStep = 0;
  StepArray<int16_t> StepOps{};
  StepArray<int16_t> StepKinds{};
  StepArray<std::string> StepPickModes;
  StepArray<std::string> StepChecks;
  StepArray<std::string> StepPrompts;
  float ChordFootX = 0, ChordFootY = 0;  // the cursor's foot on the chord of a dragged curve
};

// What a view operation borrows from the interrupted command while it takes
// the prompt line; CurrentStep 0 = nothing saved.
struct SavedViewSteps {
  int16_t StepCount = 0;
  int16_t CurrentStep = 0;
  std::array<std::string, 2> StepPrompts;  // prompts of steps 1 and 2
  int16_t CursorGuideMode = 0;
};

// The ring of the last views reached by a centre pick or a zoom window.
inline constexpr int kViewHistorySize = 6;
struct ViewHistory {
  std::array<store::ViewRect, kViewHistorySize> Entries{};  // entry n at [n - 1]
  int16_t ViewHistoryIndex = 0;  // entry last pushed or stepped to; 0 ring not started
};

// The inputs of the current command, stored at entry CurrentStep - 1 by the
// pick validation, the keyboard check and the digitizer. Element fields are
// element ids (0 none); the journal writes their ElemNumber.
struct StepInputBuffer {
  StepArray<int16_t> StepSnapKind{};     // 10 typed, 107 segment, 121/122 crossing, 4 raw second element
  StepArray<float> StepX{}, StepY{};     // the point, drawing units
  StepArray<float> StepOffsetX{}, StepOffsetY{};    // offset typed on top of a snapped point
  StepArray<float> StepJournalX{}, StepJournalY{};  // the point as read back in replay
  StepArray<int16_t> StepPickLayer{};
  StepArray<int16_t> StepPickObject{}, StepPickElement{};    // nearest element and owner
  StepArray<int16_t> StepPickObject2{}, StepPickElement2{};  // second nearest (crossing partner)
  StepArray<int16_t> StepPickObject3{}, StepPickElement3{};  // a third at equal distance
  StepArray<int16_t> StepPickNumber{}, StepPickNumber2{};    // ElemNumber at the time of the pick
  int16_t KeepPickNumbers = 0;           // journal StepPickNumber* instead of current numbers
  StepArray<int16_t> StepSolutionChoice{};  // 0 nearest, 1 first, 2 second crossing
  StepArray<float> StepValue{};          // typed value (evaluated)
  StepArray<std::string> StepText;       // typed text
  StepArray<int16_t> StepValueHasText{};  // the value came from a text journaled with it
  int16_t TypedValueCount = 0;           // values the last list input gave; 0 not valid
  std::array<float, 6> TypedValueList{};  // values of a kind-4 step
  StepArray<int16_t> StepElement{}, StepElementNumber{};  // element or list position, its number
  StepArray<int16_t> StepSegmentIndex{}, StepSegmentNumber{};
  StepArray<float> StepSegmentX1{}, StepSegmentY1{}, StepSegmentX2{}, StepSegmentY2{};
  StepArray<int16_t> StepSegmentIndex2{}, StepSegmentNumber2{};
  StepArray<int16_t> StepGradePointMode{};  // GradePointLabelMode in force when a grade point was picked
  StepArray<float> StepJournalValue{};
  std::array<float, 6> JournalValueList{};
  // The count of points or divisions a command journaled for a step, which
  // its replay makes again in every size.
  StepArray<int16_t> StepRecordedCount{};
};

// What the main window shows of the command: panel 1 of the status bar OpMess
// and the drop-down prompt list of MessToolbar (items 1..12). The window
// layer displays these; the engine only writes them.
struct PromptDisplay {
  std::string StatusPrompt;                      // panel 1 of OpMess
  StepArray<std::string> PromptItems;            // item texts
  StepArray<bool> PromptItemVisible{};           // item shown
};

// Busy modes: a command asked while one holds is refused.
inline constexpr int16_t kBusyNone = 0;
inline constexpr int16_t kBusyPieceConstruction = 1;
inline constexpr int16_t kBusyCurveCreation = 2;
inline constexpr int16_t kBusyDigitizing = 3;
inline constexpr int16_t kBusyReplay = 4;

// The palettes the engine opens by menu code: the piece palette (5000) and
// the easy-piece palette (2200), shown again when a command is refused during
// a piece construction. The shell's tool-form manager registers them at
// start-up; a code nobody registered shows message 135.
using ToolFormShow = void (*)(Program&, int16_t menuCode);
using ToolFormVisible = bool (*)(Program&, int16_t menuCode);
struct ToolFormSlot {
  int16_t MenuCode = 0;  // 0 free
  ToolFormShow Show = nullptr;
  ToolFormVisible Visible = nullptr;
};
inline constexpr int kToolFormSlots = 4;

// What ends a busy mode besides the engine's own clearing, by BusyMode: the
// piece palette laid out for no piece under construction (1), the
// compare-size view a curve creation ran in switched back to the base size
// (2), the digitizer's serial port closed (3). The subsystem that starts the
// mode registers its end at start-up; a mode cancelled without one
// registered shows message 135 naming what was not done, except mode 2,
// whose view only its owner can have shown.
using BusyModeEnd = void (*)(Program&);
inline constexpr int kBusyModeEnds = 4;  // entries 1..3 used

// The table with the engine's own operations in place, which every new
// program starts from (stepops/step_ops.cpp).
StepOpTable CoreStepOpTable();

// The curve interlude: a command whose last step has the pick mode "Create
// Curve" waits, under its name in drafting's PendingCurveCommand, for the
// curve drawn in CreateCrvFrm. Its picks are handed to the set-ups that
// prepare a guide and, with automatic curves, a first curve in the
// ChainBuffer. The guide polylines are the redraw's PolylineBufferA and
// PolylineBufferB.
struct CurveInterlude {
  std::array<int16_t, 25> CurvePickObject{};  // picked pieces for the set-ups, entries 1..24
  std::array<int16_t, 4> CurveElement{};      // control-point picks (TempPointList index), 1..3
  std::array<int16_t, 4> CurveElementNumber{};  // their point numbers
  std::array<int16_t, 2> ConnectionStepTwo{};   // step 2's pick (index, number), kept from the results
  int16_t CutLineCount = 0;                   // cut lines stored so far
  std::array<float, 2> CutLineTarget{};       // [1]: the cut lines the command collects
};

// The set-ups of the interlude that belong to other subsystems, registered by
// them at start-up; one not registered is refused with message 135 and the
// interlude stops. mode: BuildCutLinePolyline's mode; unused by the others.
enum class CurveSetUp : uint8_t { ClosedDart, Connection, MultiPiece, StoreCutLine, BuildCutLinePolyline, kCount };
using CurveSetUpCall = void (*)(Program&, int16_t mode);

// Everything the engine keeps between events.
// What the help window shows of a command besides its controls: the rows
// its help file is written from.
struct HelpState {
  int16_t HelpRowCount = 0;             // step rows shown, 0..12
  StepArray<int16_t> HelpStepKinds{};   // the input kind of each row
  StepArray<int16_t> HelpStepOps{};     // the entry operation of each row ("Rubber")
  std::string HelpExamplePath;          // the example picture; empty for none
};

struct CommandState {
  CommandRecord record;
  StepInputBuffer input;
  HeldCommand held;
  SavedViewSteps savedView;         // the command a view operation interrupted
  ViewHistory viewHistory;
  HelpState help;
  PromptDisplay display;
  std::string SessionDateStamp;     // " [" date "]" made at start-up, written after "UsPcs=0"

  CrossingSegment CrossingSegmentFirst, CrossingSegmentSecond;  // the two crossing picks
  std::array<int16_t, 7> CopyPictureSlots{};  // [k] 1 while window CpyPictFrm<k> shows a copy (k 1..6)
  int16_t StepFirstRunFlag = 0;     // step operations 12, 16, 17 prepare once while it is 0

  // Modes.
  int16_t BusyMode = kBusyNone;
  std::array<int16_t, 2> ReplayState{};  // [0] a journal is replayed, [1] its lines are re-issued
  int16_t FontDialogOpen = 0;       // the font choice is open: commands are ignored
  int16_t AutoSelectPiece = 0;      // "Auto Sel. Pcs" of the piece palette
  bool HelpWindowVisible = false;   // the help window Hp is open: commands are explained, not run
  int16_t CommandIconSet = 0;       // a palette put its button picture into Hp
  int16_t ViewState = 0;            // progress of a multi-click view command; 0 none
  float ZoomFactor = 1;             // what the view's centre pick multiplies the zoom by
  std::array<float, 2> ZoomCorner{};  // first corner of a zoom window
  int16_t SnapCursorShown = 0;      // 12 while the automatic-snap cursor is shown
  int16_t DrawingCursorIndex = 0;   // cursor image of the drawing area; 0 = choose again
  int16_t AutoCurveMode = 0;        // the "Auto Curve" setting
  int16_t AutoCurveJournaled = 0;   // 2 after an executor journaled -71 with 1
  // The piece modify commands work on the seam line: the Mod_MovePt that
  // follows Mod_IsrCtrlsPt takes the seam's entry operation then. Registered
  // by the piece family (RegisterSeamModeQuery); none: the outline.
  bool (*SeamModeQuery)(const Program&) = nullptr;
  // Called before and after a piece command's executor: a finished seam the
  // command left as it was is built again along the outline the command
  // changed. The seam family keeps what it saw before in its own state.
  // Registered by the seam family (RegisterPieceEditWatch); none: nothing.
  void (*PieceEditBefore)(Program&) = nullptr;
  void (*PieceEditAfter)(Program&) = nullptr;

  // Journaling. Commands are journaled only while MacroLayer is above 6.
  int16_t MacroLayer = 0;           // journaling switch of the current command
  int16_t JournalLayer = 0;         // the layer whose journal is open; MacroLayer returns to it
  int16_t SideJournalLayer = 0;     // non-zero while command lines go to Layer0.Mac
  std::vector<std::string> UndoCommandList;  // CmmdName of UndoFrm
  int16_t DigiBlockRewrite = 0;     // a digitized-piece edit collected the piece and asked for its block to be rewritten
  int16_t DxfImportKind = 0;        // 1 AutoCAD DXF, 2 and above AAMA DXF
  float PrintPictureHeight = 0;     // picture cut out for printing or saving, drawing units
  float PrintPictureWidth = 0;
  float PrintPictPixelWidth = 0;    // the size of the print picture PrintPict, pixels
  float PrintPictPixelHeight = 0;

  CurveInterlude interlude;         // the command waiting for a curve and its picks
  std::array<CurveSetUpCall, static_cast<size_t>(CurveSetUp::kCount)> curveSetUps{};  // by CurveSetUp
  RubberBandState rubber;           // the preview of the next pick
  StepOpTable stepOps = CoreStepOpTable();  // entry operations by code
  ValueEntryForm valueEntry;        // the floating value-entry form EnterFrm
  ValueEntryShower showValueEntry = nullptr;

  ExecutorTable executors;          // family executors, registered by their subsystems
  std::array<ToolFormSlot, kToolFormSlots> toolForms{};  // palettes by menu code, registered by the shell
  std::array<BusyModeEnd, kBusyModeEnds> busyModeEnds{};  // by BusyMode, registered by the modes' owners
  TraceCurveMap MapTraceCurve = nullptr;  // the trace checks' preview, registered by the piece family
};

}  // namespace tamsu::command
