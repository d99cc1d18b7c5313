// cad/geomutil: where the pick routines find the state of their neighbours.
// Private to the pick .cpp files: when a field moves to its owner's header,
// only its line here changes.
#pragma once

#include <array>
#include <cstdint>

#include "cad/program.h"

namespace tamsu::geomutil::pick_access {

// Command engine.
inline std::array<int16_t, 2>& ReplayState(Program& p) { return p.command.ReplayState; }
inline int16_t& MacroLayer(Program& p) { return p.command.MacroLayer; }
inline int16_t BusyMode(const Program& p) { return p.command.BusyMode; }
inline int16_t AutoSelectPiece(const Program& p) { return p.command.AutoSelectPiece; }

// Application shell: all layers shown and searched; what InfoMess shows.
inline int16_t& AllLayersView(Program& p) { return p.shell.layout.switches.ShowAllLayers; }
inline int16_t StatusPanelView(const Program& p) { return p.shell.StatusPanelView; }
inline float GridStepX(const Program& p) { return p.viewScale.GridStepX; }  // grid of snap mode 1; 0 none
inline float GridStepY(const Program& p) { return p.viewScale.GridStepY; }
inline int16_t RedrawSize(const Program& p) { return p.shell.RedrawSize; }

// Sizes and grading.
inline int16_t& CurrentSize(Program& p) { return p.grading.CurrentSize; }
inline int16_t BaseSize(const Program& p) { return p.grading.BaseSize; }

// Pick validation state the keyboard entry declared first.
inline float& LastPickX(Program& p) { return p.keyboard.LastPickX; }
inline float& LastPickY(Program& p) { return p.keyboard.LastPickY; }

// Piece construction: the trace curve chosen and its points.
inline bool TraceCurveHasPoints(const Program& p) {
  const auto& k = p.pieces;
  return k.PolyId > 0 && static_cast<size_t>(k.PolyId) <= k.PolyNo.size() &&
         k.PolyNo[static_cast<size_t>(k.PolyId - 1)] != 0;
}

}  // namespace tamsu::geomutil::pick_access
