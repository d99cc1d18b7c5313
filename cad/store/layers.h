// cad/store: layers and layer journals. A drawing has twelve layers that can
// be made current; 1..6 are free drawing layers, 7..12 are journaled: every
// command executed on them is recorded in C:\ProTamsu\Temp\Layer<n>.Mac, from
// which grading regenerates the layer for every size. SelectLayer is the only
// way a layer becomes current. Commands that collect input for a later merge
// journal into the side journal Layer0.Mac, which CopyMacroRenumbered appends
// to the layer's journal. Temp.Mac carries the opening lines of the drawing's
// graph file and follows every begin or end of a layer list.
//
// Opening lines of a new Layer<n>.Mac (Write # records):
//   -1,0,DrawingBackColour   -1,1,GeoColour   -1,2,PatColour
//   -1,3,HatColour           -1,4,DimColour   -1,5,TexColour
//   -6,0,CurrentLineType
// Temp.Mac, always three lines, rewritten whole (a new file renamed over):
//   6,SetupFilePath,SizeFilePath,""
//   0,-1,0,StyleName,ExchangeBaseName,GraphFileName
//   six flags for layers 7..12: 1 when the layer holds points or objects
//
// Journal files are opened for each write and closed again; file errors are
// not trapped here, they reach the command or event that called.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "cad/store/store_state.h"

namespace tamsu {
struct Program;
}

namespace tamsu::store {

// "C:\ProTamsu\Temp\Layer" + n + ".Mac".
std::string LayerMacroFile(int16_t n);

// The store's part of the layer switch (command::SelectLayer ends the
// command in progress first): makes n the current layer (nothing for 0 or
// the current one, or while a busy mode holds). A journaled layer with data
// is regenerated for the current size unless noRegenerate; an empty one gets
// a new journal holding the seven opening lines.
void SwitchLayer(Program& p, int16_t n, int16_t noRegenerate);
// Restarts the side journal empty when NumberingLayer is journaled; the
// step operations prepare again and the seam edit closes.
void ReopenSideJournal(Program& p);
// Appends the side journal to the current layer's journal; the sequence
// placeholder 0 of each command record becomes LayerCommandCount + 1.
void CopyMacroRenumbered(Program& p);
// Appends the seven opening lines to the current layer's journal.
void WriteLayerMacroHeader(Program& p);
// The seven opening lines as records, for a journal written elsewhere (the
// DXF imports' graph files).
std::vector<std::string> LayerMacroHeaderLines(const Program& p);
// mode != 0 draws every element of the current layer (the drawers receive
// mode as colour); mode 0 erases and deletes them all.
void DrawLayerElements(Program& p, int16_t mode);
// Rewrites Temp.Mac; while TempMacHeld only notes that it is due.
void WriteTempMacHeader(Program& p);
// 1 holds the rewrites of Temp.Mac; 0 ends one hold, and the last one to
// end writes it once if one was held. Holds nest.
void HoldTempMac(Program& p, int16_t hold);
// Holds Temp.Mac while a size swap, a command, a replay or an export
// empties and refills layers list by list: each would otherwise write, sync
// and rename it. End() ends the hold, the outermost writing the net change
// once (into a temporary file renamed over the old one); it may raise the
// write's error. A hold left by an error writes nothing: the rewrite stays
// due and the next one carries it.
class TempMacHold {
 public:
  explicit TempMacHold(Program& p) : p_(p) { HoldTempMac(p_, 1); }
  ~TempMacHold();
  TempMacHold(const TempMacHold&) = delete;
  TempMacHold& operator=(const TempMacHold&) = delete;
  void End();

 private:
  Program& p_;
  bool ended_ = false;
};
// Registers the regeneration the layer switch calls (see SizeRegenerator)
// and the reset of the working values a fresh layer gets.
void RegisterSizeRegenerator(Program& p, SizeRegenerator regenerate, WorkingValuesReset reset = nullptr);

}  // namespace tamsu::store
