// cad/plot: the print window PrintFrm (menu code 1700, a palette of the
// command area). It chooses the printer and the page orientation, prints
// the visible drawing fitted to the page ("Printer") or a page of it at full
// scale (the command Plt_PracPrint), and starts the picture commands that
// the command engine carries out:
//
//   button       command            steps                     prompts item
//   PracPrint    Plt_PracPrint      point (op 194)            4
//   ClipExample  Lpt_ClipExample    point (op 76)             1
//   SavePict     Lpt_SavePict       point (op 78)             2
//   InputPictLw  Lpt_InputPictLw    value > 0, value > 0      3
//
// The printer's unit follows the drawing unit (mm, cm, inch; metres and feet
// keep the printer's own). The window's words are group 7 of the File words.
#pragma once

#include <string_view>

namespace tamsu {
struct Program;
}

namespace tamsu::plot {

inline constexpr std::string_view kPrintWindow = "PrintFrm";

// Registers the design of PrintFrm with the window system.
void RegisterPrintWindow(Program& p);

// "Printer": the visible drawing fitted to the page of the current printer,
// as one print job. Nothing without a printer or while a mode is busy.
void PrintVisibleDrawing(Program& p);

// The size table on the printer, and its export as a .csv file.
void PrintSizeTable(Program& p);
void ExportSizeTable(Program& p);

}  // namespace tamsu::plot
