// cad/store: where the drawing routines find the state of their neighbours.
// Private to the drawing .cpp files: when a field moves to its owner's
// header, only its line here changes.
#pragma once

#include <cstdint>

#include "cad/program.h"

namespace tamsu::store::draw_access {

// Command engine.
inline int16_t Replaying(const Program& p) { return p.command.ReplayState[0]; }

// Application shell (colours from Screen.Stp).
inline int32_t DrawingBackColour(const Program& p) { return p.shell.layout.BackgroundColour; }
// The piece display switches of the parameter toolbar. PieceLineMode: 3 seam
// only, 4 outline only, else both (1, automatic, is settled per piece by the
// object drawing).
inline int16_t PieceLineMode(const Program& p) { return p.shell.layout.switches.PieceDisplayMode; }
inline int16_t ShowNotches(const Program& p) { return p.shell.layout.switches.ShowNotches; }
inline int16_t ShowSymbols(const Program& p) { return p.shell.layout.switches.ShowSymbols; }
inline int16_t ShowPieceTexts(const Program& p) { return p.shell.layout.switches.ShowLabels; }

// Dora and print output.
inline int16_t MoldOutputPass(const Program& p) { return p.plot.MoldOutputPass; }

// Settings.
inline float UnitFactor(const Program& p) { return p.settings.UnitFactor; }

}  // namespace tamsu::store::draw_access
