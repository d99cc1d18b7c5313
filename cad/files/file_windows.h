// cad/files: the graph-file window GFileFrm (menu code 1400), the
// outside-format window OutsideFrm (1450) and the picture window LoadPic
// (1000), which shows the drawing's background picture PicturePath
// (PictureState: 0 none, 1 shown, -1 chosen but not loaded). They hold no file logic: each
// button calls a file routine, each option box sets a flag the routines
// read. Of the exchanges the AAMA and AutoCAD DXF imports (their buttons and
// "Fil_LoadACAD" reach them through the imports' executors), the HP-GL, the
// Gerber ("LoadTmp", "LoadPce") and the Lectra imports are built; the other
// DXF buttons and the mold garments say they are not part of this build
// (message 135).
#pragma once

#include <cstdint>

#include "cad/files/files_state.h"

namespace tamsu {
struct Program;
}

namespace tamsu::files {

// Registers the designs of GFileFrm, OutsideFrm and the picture window
// LoadPic (which also shows the start-up picture) with the window system.
void RegisterFileWindows(Program& p);

// Puts every option flag of GFileFrm into its box; when the three outline
// options are all off, "Seam Xor Pcs" and "Notch" are set first, so a piece
// always has an outline to write.
void ShowGraphFileOptions(Program& p);

// Deletes a graph file chosen in the Open dialog, after message 133 names it.
void DeleteGraphFile(Program& p);

}  // namespace tamsu::files
