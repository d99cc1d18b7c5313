// cad/store: where the object drawing, the redraw and the piece output find
// the state of their neighbours. Private to their .cpp files: when a field
// moves to its owner's header, only its line here changes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "cad/geomutil/text_util.h"
#include "cad/program.h"
#include "cad/store/draw_access.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::store::redraw_access {

// Command engine.
inline const std::array<int16_t, 2>& ReplayState(const Program& p) { return p.command.ReplayState; }
inline int16_t FirstStepOp(const Program& p) { return p.command.record.StepOps[0]; }
inline const std::string& CommandName(const Program& p) { return p.command.record.CommandName; }
// The digitizer's arrangement window ArrDigi is on the screen.
inline bool ArrDigiVisible(Program& p) {
  const platform::ui::Form* f = p.shell.os ? platform::ui::FindForm(p.shell.os->windows, "ArrDigi") : nullptr;
  return f && f->visible;
}

// Application shell: the parameter toolbar and the colours.
inline int16_t& PieceLineMode(Program& p) { return p.shell.layout.switches.PieceDisplayMode; }
inline int16_t AllLayersView(const Program& p) { return p.shell.layout.switches.ShowAllLayers; }
inline int16_t AllSizesView(const Program& p) { return p.shell.layout.switches.ShowGrading; }
inline int16_t DisplaySwitch(const Program& p, int i) { return p.neighbours.DisplaySwitches[static_cast<size_t>(i - 1)]; }
inline int16_t RedrawSize(const Program& p) { return p.neighbours.RedrawSize; }
inline int16_t MoldWindowOpen(const Program& p) { return p.neighbours.MoldWindowOpen; }
inline int32_t Back(const Program& p) { return p.neighbours.DrawingBackColour; }
inline int32_t Pen(const Program& p, int16_t i) { return geomutil::PenColour(i, Back(p)); }

// Sizes and grading.
inline int16_t BaseSize(const Program& p) { return p.work.BaseSize; }
inline int16_t CompareSize(const Program& p) { return p.work.CompareSize; }
inline int16_t& CurrentSize(Program& p) { return p.neighbours.CurrentSize; }

// Pattern files.
inline const std::string& StyleName(const Program& p) { return p.neighbours.StyleName; }

// Dora and print output.
inline int16_t& PlotPass(Program& p) { return p.drawing.neighbours.PlotPass; }
inline int16_t CurrentPlotterType(const Program& p) { return p.settings.CurrentPlotterType; }
// Pen of a class (kPen*) as the first plot pass writes it: 1..8.
inline int32_t ClassPen(const Program& p, int k) {
  return ((p.drawing.neighbours.PenClassTable[static_cast<size_t>(k)] - 1) & 7) + 1;
}

}  // namespace tamsu::store::redraw_access
