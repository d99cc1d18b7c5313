// marker/shell: the docked side panel and the settings dialog.
//
//   code  window       form  toolbar   code  window       form  toolbar
//   1400  GarFileFrm   30    3         2300  LatticeFrm   42    16
//   1500  MarkFileFrm  31    6         2400  CpyPcsFrm    43    17
//   1600  PlotFrm      32    11        2500  PartFrm      44    18
//   1700  PrintFrm     33    12        2600  GroupFrm     45    19
//   2000  FabricFrm    40    14        2700  AutoFrm      46    20
//   2100  ContextFrm   41    15        2800  MeasureFrm   47    21
// 1100 opens the settings dialog SetFrm (not docked, form number 11), 0
// closes the docked panel, -1 docks the open panel again. One panel is docked
// at a time, at (FabricScreenX + 1920, FabricScreenY + 240) twips, with its
// CmmdToolbar button pressed. A window whose part of Vudo is not built yet is
// refused with message 83 naming it.
#pragma once

#include <cstdint>
#include <string_view>

namespace marker {
struct Program;
}

namespace marker::shell {

inline constexpr int16_t kSettingsDialog = 1100;

// The window of a panel code, empty for a code without one.
std::string_view SidePanelWindow(int16_t code);

// Docks the panel of `code` (see above). With -1, code becomes the docked
// panel's code. While the fabric view shows the NC cut path only 2800 acts.
void ShowSidePanel(Program& p, int16_t& code);

// Puts the words of MarkerEnglishFlag's language on the main window (its
// caption, menus and tool tips) and on every loaded window, the docked panels
// in their code order first, then the picture, settings and button windows,
// with the texts that show a value (captions with
// a file name, set sizes, box states) rebuilt from the value. Called when the
// language changes; the next command reads its prompts in that language.
void ReloadMarkerWords(Program& p);

// The command toolbar button pressed for the docked panel is released, as
// when the user closes the panel.
void ReleasePanelToolbarButton(Program& p);

// Shows a tool window of Vudo at (FabricScreenX + 15, FabricScreenY), top-most,
// registered under its form number; refused with message 83 when it is not
// built yet. Returns false when refused.
bool ShowToolWindow(Program& p, std::string_view name, int16_t formNumber);

// The fabric panel FabricFrm: the box "Arrange Pcs" (DspArrange) orders the
// stock pictures by area from the stock panel's next layout; its fabric and
// bed buttons refuse with message 83 naming their command until built.
void RegisterFabricPanel(Program& p);

// The automatic lay's panel AutoFrm: its buttons set up the "Auto_"
// commands; while it is open AutoLayOpen is 1, and its closing shows the
// stock pictures' L labels again.
void RegisterAutoPanel(Program& p);

// The NC cut window ModNcCutFrm, shown top-most at (FabricScreenX + 1920,
// FabricScreenY + 240) twips; the plot window's "NC Cut Data" opens it.
// While it is loaded NcCutFormOpen is 1 and the form stack acts only on it;
// closing it forgets the undo states and shows the marker again.
void ShowNcCutWindow(Program& p);
void RegisterNcCutWindow(Program& p);

}  // namespace marker::shell
