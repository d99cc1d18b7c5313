// cad/shell: the main window Tamsu. Its design (menus, the four toolbars,
// the command area CmmdArea with its three palette headers, the drawing area
// CadPict with its scroll bars, the status bars and the command line Kbd) is
// registered with the window model by RegisterMainWindow; LayoutMainWindow
// places it by code from the ScreenLayout and the window's present size and
// leaves the metrics by which palettes, pop-up windows and input boxes are
// placed. All sizes of the main window's controls are pixels here; the model
// holds twips (15 a pixel).
//
// Layout, w the command area's width, hTop the bars at the top, hAll all bars,
// fx fy the window's frame (outer less client) in pixels:
//   w  = (CmmdAreaOption + 1) * 120
//   DrawAreaLeft = w (command area on the left), else 0, or 12 with scroll bars
//   DrawAreaTop  = hTop + 1
//   dw = outer width - w - fx          dh = outer height - hAll - fy - 1
//   CmmdArea: top hTop, width w, height dh + 1 (dh + 13 with scroll bars)
// With scroll bars (DrawAreaOption n = 1, 2; k = 3 - n) the picture is n + 1
// times the visible area and starts dw / k, dh / k before it.
#pragma once

#include <cstdint>
#include <string_view>
#include "cad/geomutil/view_scale.h"

namespace platform::ui {
struct Form;
}

namespace tamsu {
struct Program;
}

namespace tamsu::shell {

using geomutil::kMainWindow;

// Toolbar heights (pixels).
inline constexpr int kCmmdToolbarHeight = 28;
inline constexpr int kBarHeight = 24;  // ParaToolbar, MessToolbar, KbdToolbar
inline constexpr int kScrollBarPixels = 12;
inline constexpr int kSlotPixels = 120;  // one palette column of the command area

// Registers the design of Tamsu with the program's window model.
void RegisterMainWindow(Program& p);
// The main window, loaded (hidden, its Load handler run) when it is not.
platform::ui::Form& MainWindow(Program& p);
// The four recent drawings from GraphFile.Stp into the items FileName1..4
// of the main window `f`, as its Load handler reads them at start-up:
// reading stops at the first failure; an item with an empty caption is
// hidden, so is one whose name is no usable path.
void ReadRecentDrawings(platform::ui::Form& f);

// Lays the main window out (nothing while it is minimised).
void LayoutMainWindow(Program& p);
// The cursor panel XYMess and the status bar InfoMess at the right end of
// their toolbars, the command line taking the room they leave.
void LayoutStatusRows(platform::ui::Form& f);
// The Resize event: keeps the window at least 4800 x 3600 twips in the
// normal state, lays it out, fits the drawing and places the palettes.
void ResizeMainWindow(Program& p);
// Places the palettes anew when the window's top edge moved since last seen.
void FollowMainWindowMove(Program& p);

// Panels 1 and 2 of InfoMess show the pick details the pick routines left,
// while the status bar is in its pick-details view (MessToolbarMode 22); the
// drawing area's mouse handlers call it after each pick routine. Nothing
// while the main window is not loaded.
void ShowPickDetails(Program& p);

}  // namespace tamsu::shell
