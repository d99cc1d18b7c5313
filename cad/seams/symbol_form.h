// cad/seams: the symbol palette SymFrm (caption "Symbol", menu code 6000).
// Its buttons start the symbol commands of the executor (symbols.h) and
// the piece commands "Pcs_SelPcs" and "Pcs_DelSymbol1"; its labels show the
// line spacing and the line count of a multi-line symbol. Its two frames
// fold: "Tool" (Frame2) holds the symbol-making pictures, "Edit" (Frame3)
// the editing buttons; one of them is open at a time. The picture `Curve`
// opens the curve window for "Sym_Curve" (help 6001 while the help window
// is up). The words are the piece words of group 10.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "cad/drafting/executor_frame.h"

namespace tamsu {
struct Program;
}

namespace tamsu::seams {

inline constexpr std::string_view kSymbolForm = "SymFrm";
inline constexpr int16_t kHelpSymbolCurve = 6001;

// The command buttons of the palette, one row each (the six hatched boxes
// share one row's steps).
std::span<const drafting::PaletteButton> SymbolPalette();

// Registers the design of SymFrm.
void RegisterSymbolPalette(Program& p);

// The handler of the SymFrm control `control` (a button, a picture, a label).
void PressSymbolButton(Program& p, std::string_view control);

// The three layouts: as loaded (the tool frame open), after a click on
// Frame2 (the same) and after a click on Frame3 (the edit frame open).
void LayOutSymbolFrames(Program& p, bool editOpen);

// SymDblLinLab shows SymbolLineSpacing in display units and SymDblQntLab
// SymbolLineCount; nothing while the palette is not loaded.
void ShowSymbolLineSettings(Program& p);

}  // namespace tamsu::seams
