// cad/shell: the drawing area CadPict of the main window and its two scroll
// bars. Its mouse, key, focus and scroll handlers turn the user's input into
// the command engine's input road (command/router.h), the view commands
// (click zoom, the recentre at the end of a pan), the snap pop-up or the word
// picker on the right button, and the history of the element under a double
// click. Positions are drawing units (the raster's user scale, y upward).
//
// Pan: a middle-button press grabs PanStartPoint and shows the pan cursor
// (CursorList 9); each move slides the oversized picture through the scroll
// bars so the grabbed point stays under the mouse; a move that would pass the
// scroll range (at once on a picture of one screen, which has none) rebuilds
// the view round what shows, moved by the rest of the travel, so the grabbed
// point is under the mouse again. Nothing is redrawn while the picture only
// slides; the picture stands behind the bars and the command area.
#pragma once

#include <cstdint>

namespace platform::ui {
struct Form;
}

namespace tamsu {
struct Program;
}

namespace tamsu::shell {

// CursorList images the drawing area shows.
inline constexpr int16_t kPanCursorImage = 9, kSnapTargetCursorImage = 12;

// Gives CadPict and its scroll bars their handlers (the main window's design).
void AttachDrawingArea(Program& p, platform::ui::Form& f);

// The mouse handlers, in drawing units. The button is the one pressed or
// released (moves: all held); shift sums Shift 1, Ctrl 2, Alt 4.
void DrawingAreaMouseDown(Program& p, int16_t button, int16_t shift, float x, float y);
void DrawingAreaMouseMove(Program& p, int16_t button, float x, float y);
void DrawingAreaMouseUp(Program& p, int16_t button);
// Shows the journal command that made the element under the cursor, in the
// element snap modes (2 to 9) only.
void DrawingAreaDblClick(Program& p);

// The centre of the part of the drawing the scroll bars show: with n =
// DrawAreaOption, H, V the bars' values and Hmax, Vmax their maxima,
//   cx = xmin + (xmax - xmin) (n H / Hmax + 0.5) / (n + 1)
//   cy = ymin + (ymax - ymin) (1 - (n V / Vmax + 0.5) / (n + 1))
// n = 0 (no scrolling) is the middle of the view window.
void VisibleCentre(Program& p, float& cx, float& cy);

// Shows CursorList image n (1 to 12) as the drawing area's mouse pointer.
void SetDrawingAreaIcon(Program& p, int16_t n);

// The word picker of the command line's buttons and of a right click at a
// typed step: 0 the code names at the pick point, 1 the size names, 2 the
// user's words, 3 the grade-rule names, 4 the calculator.
void ShowInputHelper(Program& p, int16_t mode);

}  // namespace tamsu::shell
