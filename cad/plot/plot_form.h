// cad/plot: the plot window PlotFrm (menu code 1600, a palette of the
// command area). It holds the settings the plot job and the stream writer
// read (pen mode and the pen of each element class, frame, rotation, only
// save, draw and cut, NC cut, raw spooling, the plot file) and its buttons
// either start a "Plt" command, which RunPlotWorkspaceCommand carries out
// when the user has given its steps, or call PlotToDevice with a scale:
//
//   button          command / call          steps (kinds)        prompts item
//   GetPaperLw      Plt_GetPaperLw          none, run at once    -
//   InputPaperLw    Plt_InputPaperLw        value, value         1
//   InputDrawLw     Plt_InputDrawLw         value, value         2
//   PaperRotateChk  Plt_PaperRotateChk      value "Integer 0~2"  21
//   SetCutLT        Plt_SetCutLT            value, value         13
//   SetScaleFrame   Plt_SetScaleFrame       point                4
//   SetPlotFrame    Plt_SetPlotFrame        point                4
//   NestPcs         Plt_NestPcs             piece, point (again) 22
//   MovePcs         Plt_MovePcs             nest piece, point    22
//   ClearNest       Plt_ClearNest           none, run at once    -
//   PlotScreen      PlotToDevice(0)         PlotScale  PlotToDevice(DrawingScale)
//   Plot11          PlotToDevice(1)         PlotMold   PlotToDevice(1), mold layout
//
// The pen lists are filled by the window's words (group 6, item 0): list
// index n is pen n + 1 in the five class lists and pen n in the drill list.
#pragma once

#include <string_view>

namespace tamsu {
struct Program;
}

namespace tamsu::plot {

inline constexpr std::string_view kPlotWindow = "PlotFrm";

// Registers the design of PlotFrm with the window system.
void RegisterPlotWindow(Program& p);

// What the button `control` of the table above does when it is pressed:
// the command in progress ends, the command is written into the record and
// started (or carried out at once). Unknown names do nothing.
void PressPlotCommandButton(Program& p, std::string_view control);

// The list index of the window's angle list NestRot; -1 when the window is
// not loaded or nothing is chosen.
int NestRotationChosen(Program& p);

}  // namespace tamsu::plot
