// marker/words: the form stack. Vudo's tool windows are top-most windows over
// Marker; each registers its MarkerFormNumber when it is shown and removes it
// when it is unloaded, so that a message box can hide them all and show them
// again afterwards. The stack is common's (common/vb_window_stack.h) over the
// table below; a pass skips a recorded window that is not loaded.
//
//   number  window       number  window        number  window
//   2       ButtonFrm    22      MakFilesFrm   40      FabricFrm
//   7       LoadPic      23      MakPieceFrm   41      ContextFrm
//   10      ScrnFrm      24      BatchCutFrm   42      LatticeFrm
//   11      SetFrm       30      GarFileFrm    43      CpyPcsFrm
//   20      InfoFrm      31      MarkFileFrm   44      PartFrm
//   21      DrovixFrm    32      PlotFrm       45      GroupFrm
//                        33      PrintFrm      46      AutoFrm
//                                              47      MeasureFrm
#pragma once

#include <cstdint>
#include <string_view>

namespace marker {
struct Program;
}

namespace marker::words {

inline constexpr int16_t kHideAllForms = -999;
inline constexpr int16_t kShowAllForms = 0;

// The window of a form number, empty for a number without one.
std::string_view MarkerFormName(int16_t number);

// 1..100 registers n (once); -1..-100 removes -n; -999 hides the registered
// windows, last registered first; 0 shows them again, first registered
// first, not modal. Other numbers do nothing. While the NC cut window is
// loaded only -999 and 0 act, and on that window alone.
void ShowMarkerForm(Program& p, int16_t n);

// Where a tool window opens on the screen, in twips: (dx, dy) from the
// fabric picture's corner, that is the main window's Left and Top plus
// FabricScreenX and FabricScreenY, so a window opens over the fabric
// wherever the main window stands, never over its menus and toolbars.
void FabricScreenPlace(Program& p, float dx, float dy, float& left, float& top);

}  // namespace marker::words
