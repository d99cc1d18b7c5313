// marker/shell: the arrangement of Marker and its file.
//
// MarkScrn.Stp (C:\ProTamsu\DazEdev\Setup\ + "e" for English words +
// "MarkScrn.Stp"), comma-separated numbers, one record a line:
//   1      window left, top, width, height (twips)
//   2      FixedWindowWidth, FixedWindowHeight, 0, 0
//   3      MenuDisplayMode, CmmdToolbarPlace, ParaToolbarPlace, PssToolbarPlace
//   4      0, 0, 0, 0
//   5      StockPanelTop, StockSameLevelFlag, 0, 0
//   6      0, 0, 0, 0
//   7..18  pens 2 to 13 (red + 256 green + 65536 blue)
// A missing or short file is not reported: what was read stays, the rest
// keeps its defaults. It is rewritten whole; a fault shows "Can't Save
// Screen Set" (message 1000) and keeps the old file.
//
// Between the toolbars (top or bottom by their places): the stock strips
// ArrPcs and ArrCod (under the top bars or under the overview), the fabric
// picture with FabricHScroll and FabricVScroll, the overview oView with
// oViewScroll. Five sixths of the free height are the fabric's, one sixth
// the overview's; every scroll bar is 12 pixels thick.
#pragma once

#include <cstdint>
#include <string>

namespace marker {
struct Program;
}

namespace marker::shell {

inline constexpr float kScrollBarPixels = 12;

// The Windows path of the screen file for the present words.
std::string MarkScrnFileName(int16_t englishFlag);

// The default pens and colours, then the file; lays the bars out when the
// file was read to its end.
void MkLoadScreenSettings(Program& p);

// Writes the screen file from the window and the settings. False after a
// fault (message 1000 shown).
bool MkSaveScreenSettings(Program& p);

// Shows or hides the menus and the command toolbar, places the toolbars,
// measures the window and lays out what is between them (LayoutMarkerScreen 0).
void LayoutMarkerToolbars(Program& p);

// Places the stock strips, the fabric and overview pictures and their
// scroll bars. keepView 0 resets the zoom; 1 keeps it while the fabric
// height stays.
void LayoutMarkerScreen(Program& p, int16_t keepView);

// Registers the screen dialog ScrnFrm ("Edit Screen").
void RegisterScreenDialog(Program& p);

}  // namespace marker::shell
