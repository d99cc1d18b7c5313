// cad/command: the input road. The drawing area's mouse handlers and the
// command line's Enter call these, and nothing else feeds a step: the pick
// validation and the keyboard check only answer whether the input was
// accepted, and the router moves the command on with AdvanceStep, so a click
// and a typed value meet here. Mouse moves only preview.
#pragma once

#include <cstdint>
#include <string_view>

namespace tamsu {
struct Program;
}

namespace tamsu::command {

// A left button press in the drawing area, in drawing coordinates: the
// preview goes, and the click is the current step's pick when that step
// takes one (a point, or a kind above 5) and no view command runs; a view
// command waiting for a click (ViewState 2 and above) takes it instead.
void OnLeftClick(Program& p, float x, float y);

// The mouse moved over the drawing area (drawing coordinates): the live snap
// of snap mode 9 at a point step, and the rubber band erased at its last
// point and drawn at this one. Nothing when the pointer is where the band
// was last drawn.
void OnMouseMove(Program& p, float x, float y);

// Enter (or Tab) in the command line Kbd with `text` as its line.
void OnValueEntered(Program& p, std::string_view text);

// A preset button of KbdToolbar ("Y", "N", "0" .. "3") entered as the line.
void OnToolbarValue(Program& p, std::string_view text);

// Gives the command line Kbd the focus for a step that is typed (kinds 2 to
// 5, a point step while points are keyed in, a view command waiting for its
// factor), and the drawing area CadPict the focus when neither holds it.
// Nothing without the main window.
void FocusInputForStep(Program& p, int16_t step);

// Chooses the drawing cursor (1..3) that stands out against the background
// colour of Screen.Stp; nothing while the pan cursor (9) is shown.
void SetDrawingCursor(Program& p);
// Gives the drawing area CadPict the CursorList image n as its mouse icon;
// nothing for 0 or without the main window.
void ShowDrawingCursor(Program& p, int16_t n);
// The cursor SetDrawingCursor chooses for a background colour.
int16_t CursorForBackground(int32_t colour);

}  // namespace tamsu::command
