// cad/shell: the screen layout file. The main window's layout, its display
// switches, its colours and the toolbar buttons it hides persist between
// runs in C:\ProTamsu\DazEdev\Setup\Screen.Stp ("eScreen.Stp" while
// EnglishWords is set, so each language keeps its own layout). Write #
// records, 143 lines (i Integer, l Long, s Single; 0 a reserved field):
//   1        i CurrentLayer when written (not restored)
//   2        i ShowAllLayers (always read as 1)
//   3        i ShowGrading, 0, 0
//   4        i ShowLines, ShowPatterns, ShowDimensions, ShowTexts, ShowHatches, 0, 0
//   5        i PieceDisplayMode, ShowNotches, ShowSymbols, ShowLabels, 0, 0, 0
//   6        l BackgroundColour, GeometryColour, PatternColour, DimensionColour,
//              TextColour, HatchColour, i 0, 0
//   7        i LineType, 0, 0
//   8        i CursorShape, 0, 0
//   9        i window state (0 normal, 1 minimised, 2 maximised)
//   10       s left, top, width, height of the main window (twips), i 0, 0
//   11       i CmmdAreaOption, LifeSizeOption, s ScreenCalibration, i 0, 0, 0
//   12       i CmmdToolbarAtBottom, ParaToolbarAtBottom, MessToolbarAtBottom,
//              KbdToolbarAtBottom, LeftRightOption, CommandBarMode, DrawAreaOption
//   13       six i 0
//   14..53   CmmdButtonHidden 0..39, one a line
//   54..103  ParaButtonHidden 0..49
//   104..143 MessKbdButtonHidden 0..39
// A file of 12 lines is complete. Reading stops at the first line that is
// missing, damaged or out of range (an option outside its values, a window
// state other than 0..2); that line and the rest keep the values they had,
// which at start-up are the built-in defaults of ScreenLayout. A value no
// screen can use takes its default and the reading goes on: a colour outside
// 0..&HFFFFFF, a calibration outside 0.2..5, a window place that is not
// finite, not positive in size or beyond 32767 pixels (all four values).
#pragma once

#include <cstdint>
#include <string>

#include "cad/shell/shell_state.h"

namespace tamsu::shell {

// "C:\ProTamsu\DazEdev\Setup\" + ("e" when englishWords) + "Screen.Stp".
std::string ScreenSetupFileName(int16_t englishWords);

// What a read found for the main window itself (twips, VB window state).
struct WindowPlace {
  int16_t state = 0;
  float left = kDefaultWindowLeft, top = kDefaultWindowTop;
  float width = kDefaultWindowWidth, height = kDefaultWindowHeight;
};

// Reads the file of `englishWords` into `layout` and `place` as described
// above. Reports nothing. Returns the number of lines read whole.
int ReadScreenFile(const std::string& windowsPath, ScreenLayout& layout, WindowPlace& place);
// Writes the 143 lines; line 1 holds `currentLayer`. Errors propagate; the
// old file stays whole (written to a temporary file and renamed over it).
void WriteScreenFile(const std::string& windowsPath, const ScreenLayout& layout, const WindowPlace& place,
                     int16_t currentLayer);

// A window may stand this far off the screen's edges (a maximised window's
// frame does).
inline constexpr float kWindowOffScreenPixels = 8;
// A place that does not lie within a screen of that many pixels becomes the
// default place, made smaller where the screen is smaller; a size of 0 is a
// screen of unknown size.
void FitWindowOnScreen(WindowPlace& place, int32_t screenWidthPx, int32_t screenHeightPx);

// Reads Screen.Stp at start-up and applies it: the main window's place and
// state, the layout, the button visibility, the fixed preview colours and
// the drawing cursor.
void ReadScreenSetup(Program& p);
// Writes Screen.Stp from the present values and the main window's place.
// A failure shows message 1000 with the error's description.
void WriteScreenSetup(Program& p);


}  // namespace tamsu::shell
