// cad/store: where the store finds the state of its neighbours. Private to
// the store's .cpp files: when a field moves to its owner's header, only its
// line here changes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "cad/program.h"

namespace tamsu::store::access {

// Command engine.
inline std::array<int16_t, 2>& ReplayState(Program& p) { return p.command.ReplayState; }
inline int16_t& MacroLayer(Program& p) { return p.command.MacroLayer; }
inline int16_t& JournalLayer(Program& p) { return p.command.JournalLayer; }
inline int16_t& BusyMode(Program& p) { return p.command.BusyMode; }
inline int16_t& SideJournalLayer(Program& p) { return p.command.SideJournalLayer; }
inline const std::string& CommandFamily(Program& p) { return p.command.record.CommandFamily; }
inline int32_t FamilyColour(Program& p) { return p.command.record.FamilyColour; }

// Output device.
inline int16_t ViewProcessMode(Program& p) { return p.drawing.output.ViewProcessMode; }
inline int16_t PlotState(Program& p) { return p.drawing.output.PlotState; }

// Sizes and grading.
inline int16_t CurrentSize(Program& p) { return p.neighbours.CurrentSize; }
inline int16_t SizeCount(Program& p) { return p.neighbours.SizeCount; }

// Numbering is on while NumberingLayer + ReplayState[1] is not 0.
inline bool NumberingOn(Program& p) { return p.store.NumberingLayer + ReplayState(p)[1] != 0; }

}  // namespace tamsu::store::access
