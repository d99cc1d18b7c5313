// cad/shell: the state of the application shell of Tamsu. Owns what lives
// from start-up to exit around the main window: the session values of the start-up, the
// window layout of Screen.Stp, the main window's metrics and the tool-form
// slots. The start-up and shut-down, the main window and its layout, the
// drawing reset and the tool-form manager live here; the other subsystems
// call them through the headers of this folder:
//
//   startup.h      StartProgram, ShutDownProgram, InitMainWindowState,
//                  ResetDrawingData, the close rule
//   screen_file.h  Screen.Stp / eScreen.Stp, SetDrawingCursor
//   main_window.h  the form Tamsu, LayoutMainWindow, its words
//   tool_forms.h   ShowToolForm
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/activation.h"
#include "platform/canvas.h"
#include "platform/plot_handover.h"

namespace tamsu {
struct Program;
}

namespace tamsu::shell {

// ---- Screen layout (Screen.Stp) ----------------------------------------------

// What a redraw draws; 1 on, 0 off (PieceDisplayMode 1..4).
struct DisplaySwitches {
  int16_t ShowAllLayers = 1;   // all twelve layers, else only the current one
  int16_t ShowGrading = 0;     // the journaled layers once for every graded size
  int16_t ShowLines = 1;       // the layers' point lists
  int16_t ShowPatterns = 1;    // pattern and piece objects
  int16_t ShowDimensions = 1;
  int16_t ShowTexts = 1;
  int16_t ShowHatches = 1;
  int16_t PieceDisplayMode = 1;  // how outlines and seam lines are drawn
  int16_t ShowNotches = 1;
  int16_t ShowSymbols = 1;
  int16_t ShowLabels = 1;
};

inline constexpr int kCmmdButtonEntries = 40;     // entries 0..33 used
inline constexpr int kParaButtonEntries = 50;     // entries 0..39 used
inline constexpr int kMessKbdButtonEntries = 40;  // 0..4 MessToolbar, 20..34 KbdToolbar

// The window layout kept in Screen.Stp. The member defaults are what a run
// starts with when the file is missing or short: a black drawing area with
// family colours that stand out on it, everything shown, one palette column
// on the left, all toolbars at the top. Colours are VB RGB (&H00BBGGRR).
struct ScreenLayout {
  DisplaySwitches switches;
  int32_t BackgroundColour = 0x000000;
  int32_t GeometryColour = 0xBFBF00;   // RGB(0, 191, 191) cyan
  int32_t PatternColour = 0xFFFFFF;    // white
  int32_t DimensionColour = 0x00FF00;  // green
  int32_t TextColour = 0x00FFFF;       // yellow
  int32_t HatchColour = 0xBF00BF;      // RGB(191, 0, 191) magenta
  int16_t LineType = 0;        // 0-based line type of new elements
  int16_t CursorShape = 0;     // 0..3
  int16_t CmmdAreaOption = 0;  // 0..2: 1, 2 or 3 palette columns
  int16_t LifeSizeOption = 0;  // 1: the drawing 1:1 on the screen
  float ScreenCalibration = 1;  // set length / measured length
  int16_t CmmdToolbarAtBottom = 0, ParaToolbarAtBottom = 0;  // 0 top edge, 1 bottom edge
  int16_t MessToolbarAtBottom = 0, KbdToolbarAtBottom = 0;
  int16_t LeftRightOption = 0;   // 0 command area left of the drawing, 1 right of it
  int16_t CommandBarMode = 0;    // 0 all, 1 CmmdToolbar hidden, 2 the top menus hidden
  int16_t DrawAreaOption = 0;    // 0..2: picture 1, 2 or 3 times the visible area
  std::array<int16_t, kCmmdButtonEntries> CmmdButtonHidden{};  // non-zero hides the button
  std::array<int16_t, kParaButtonEntries> ParaButtonHidden{};
  std::array<int16_t, kMessKbdButtonEntries> MessKbdButtonHidden{};
};

// The main window's place when Screen.Stp does not give one (twips): 1120 x
// 800 pixels, a little in from the screen's corner.
inline constexpr float kDefaultWindowLeft = 900, kDefaultWindowTop = 600;
inline constexpr float kDefaultWindowWidth = 16800, kDefaultWindowHeight = 12000;

// ---- Main-window metrics, left by every layout ---------------------------------

struct MainWindowMetrics {
  float DrawAreaLeft = 0, DrawAreaTop = 0;  // pixels, in the client area
  float WindowBorderPixels = 0;             // one side border
  float WindowCaptionPixels = 0;            // outer top edge to client area
  float DrawAreaLeftOffset = 0;             // twips from the outer left edge to the drawing area
  float DrawAreaTopOffset = 0;              // twips from the outer top edge to it
  float FormFrameWidth = 0, FormFrameHeight = 0;  // twips of a dialog's frame (SetFrm)
  float LastWindowTop = 0;                  // top edge as FollowMainWindowMove last saw it
};

inline constexpr int kSnapKindWords = 15;

// ---- Shortcut keys ----------------------------------------------------------------

inline constexpr int kSwiftKeyEntries = 31;  // 0 the switch key, 1..30 actions

// A key binding: the modifier mask (Alt 4, Ctrl 2, Shift 1, as the Shift
// argument of key events sums them) and the key code; (0, 0) is empty.
struct SwiftKey {
  int16_t Mask = 0, Key = 0;
  bool operator==(const SwiftKey&) const = default;
};

// ---- The shell's state -----------------------------------------------------------

struct ShellState {
  platform::ToolsPtr ToolsObject;    // the one Tools object; Program::tools points at it
  platform::InstanceLock instance;   // keeps a second Tamsu off the drive; held from start-up to shut-down
  std::unique_ptr<platform::Canvas> CmmdAreaPicture;  // what the command area shows

  // Session values of the start-up.
  int16_t SystemLocale = 1033;
  int16_t ScreenWidthPx = 0, ScreenHeightPx = 0;
  float DialogFrameHeight = 0;       // pixels of a dialog's caption and borders
  float TraceLengthRatio = 1;
  // The mouse trace and the placing of a stored trace curve.
  int16_t MouseTraceActive = 0;      // 1 while a trace curve is drawn with the mouse (BusyMode 3)
  std::string LineBreak = "\r\n";
  int16_t AutoFocus = 1;             // Kbd does not hold the focus
  int16_t SizeGridNavigation = 0;    // 1: the arrow keys in Kbd walk the size grid (set by the grid's click)
  int16_t FillDownEntry = 0;         // a typed grade value goes to this and every following size
  // The position being handled and the status bar.
  float CursorX = 0, CursorY = 0;           // drawing position of the click, move or digitizer point
  int16_t PickShift = 0;                    // Shift 1, Ctrl 2, Alt 4 of the last left or right press in CadPict
  std::array<float, 2> PanStartPoint{};     // drawing position grabbed by the middle button
  std::array<std::string, 2> InfoPanels;    // panels 1 and 2 of InfoMess
  int16_t PickOffsetActive = 0;             // a one-shot offset typed into panel 1
  float PickOffsetX = 0, PickOffsetY = 0;
  std::array<std::string, kSnapKindWords> SnapKindWords;  // main-window words 360..374
  std::string CdlTitle;  // the title the main window's file dialog shows next (main-window words group 4)
  int16_t MessToolbarMode = 22;      // last MessToolbar button clicked; 22 to 26 its views (message_toolbar.h)
  std::array<SwiftKey, kSwiftKeyEntries> SwiftKeyTable{};
  int16_t SwiftKeysOpen = 0;         // "Open Swift Key" of the Swift Key dialog
  int16_t ScreenFormFilling = 0;     // 1 while the screen dialog fills a page: its handlers wait
  float RulerDrawnLength = 0;        // the screen dialog's ruler test; 0 none
  float RulerMeasuredLength = 0;
  int16_t SwiftKeyEntry = 0;         // the Swift Key dialog's box the lists add to, 0..30
  int16_t SwiftKeyMode = 0;          // -1 while the switch key has the shortcut keys on
  int16_t ZoomClickMode = 0;         // 1 a left click zooms in, -1 out, 0 it picks
  // The toolbar clicked last: 2 ParaToolbar or the snap pop-up, 3 MessToolbar
  // (the picture list then works for the colour view's line type), 4
  // KbdToolbar (a zoom window then becomes a picture copy) or the snap
  // pop-up's button 10.
  int16_t PictureListSource = 0;
  int16_t ParaToolbarButton = 0;     // ParaToolbar button clicked last: 1, 30, 42 the list it opened
  int16_t ShownGradedSize = 0;       // size chosen in the redraw list ReDrawCode; 0 none
  int16_t UndoWindowOpen = 0;
  int16_t UndoSaveOption = 0;        // the undo window's "Save" box; kept in CadPara.Stp
  int16_t FormulaWindowOpen = 0;
  int16_t UndoStepRow = 0;           // the undo window's step row D clicked last, 1..12; 0 none
  int16_t MoldWindowOpen = 0;
  int16_t PaletteActivating = 0;     // a palette is setting its controls: no clearing
  // The input aids (aids/input_aids.h).
  int16_t EnterFieldIndex = 0;       // entry field of EnterFrm being edited; 0 none
  int16_t EnterWindowReady = 0;      // EnterFrm's grid holds the code names
  int16_t WordPickerKind = 0;        // list SzWdFrm shows: 0 code names (or closed), 1 all, 2 user words, 3 rules
  int16_t UserWordCount = 0;         // words of UsWord.txt, counted once a run
  struct PaletteFormState {
    int16_t EasyPieceFormState = 0;  // layout last given to EasyPcsFrm: 0 its design, 1 segments, 2 curves
    int16_t ShownNotchType = 0;      // notch type NotchFrm shows marked; 0 none
  } paletteForms;
  int16_t FormulaKeyInMode = 0;      // entries of Kbd go to the formula window
  int16_t KbdFocusLost = 0;          // Kbd has lost the focus
  int16_t DependMode = 0;            // 1 while automatic dependency is on
  int16_t SizeTableChanged = 0;      // edits of the size table not yet saved
  bool ShuttingDown = false;         // ShutDownProgram ran: nothing asks any more

  // The parking record of the piece switches while ShowPatterns is off.
  struct Parked {
    int16_t Flag = 0;  // 1 while the four values below are parked
    int16_t PieceDisplayMode = 0, ShowNotches = 0, ShowSymbols = 0, ShowLabels = 0;
  } ParkedPatternSwitches;

  // Screen layout and the colours set beside it.
  ScreenLayout layout;
  int32_t RubberBandColour = 0xFFFF00;      // RGB(0, 255, 255)
  int32_t LastPointMarkColour = 0xFFFFFF;   // RGB(255, 255, 255)
  int32_t RubberBandMarkColour = 0x00FFFF;  // RGB(255, 255, 0)

  MainWindowMetrics metrics;
  std::array<std::unique_ptr<platform::Canvas>, 6> CopyPictures;  // the pixels of CpyPictFrm1..6
  std::unique_ptr<platform::Canvas> HelpExampleClip;  // a drawing clip the help window's PictExample shows
  std::unique_ptr<platform::Canvas> PrintPicture;     // the pixels of the main window's PrintPict

  // Tool-form manager.
  std::array<int16_t, 3> ShownToolForms{};  // MenuCode per slot; slot 0 the newest
  int16_t CmmdToolbarPressedButton = 0;     // CmmdToolbar button shown pressed; 0 none
  std::array<int16_t, 3> HeaderPictures{};  // DspCmmdList picture each slot header shows; 0 none
  float ToolCaptionHeight = 0;              // pixels of a tool window's caption and borders
  bool DrawAreaFocusLost = false;           // CadPict lost the focus

};

}  // namespace tamsu::shell
