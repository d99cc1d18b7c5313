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
inline int32_t DrawingBackColour(const Program& p) { return p.neighbours.DrawingBackColour; }

// Dora and print output.
inline int16_t MoldOutputPass(const Program& p) { return p.neighbours.MoldOutputPass; }

// Settings.
inline float UnitFactor(const Program& p) { return p.drawing.neighbours.UnitFactor; }

}  // namespace tamsu::store::draw_access
