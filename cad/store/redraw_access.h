// cad/store: the small helpers the object drawing, the redraw and the piece
// output share: the ArrDigi question, the pen colour on the drawing area's
// background and the pen of an element class. Private to their .cpp files.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "cad/geomutil/text_util.h"
#include "cad/program.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::store::redraw_access {

inline bool ArrDigiVisible(Program& p) {
  const platform::ui::Form* f = p.os ? platform::ui::FindForm(p.os->windows, "ArrDigi") : nullptr;
  return f && f->visible;
}

// PenColour index i on the drawing area's background.
inline int32_t Pen(const Program& p, int16_t i) { return geomutil::PenColour(i, p.shell.layout.BackgroundColour); }

// Pen of a class (kPen*) as the first plot pass writes it: 1..8.
inline int32_t ClassPen(const Program& p, int k) {
  return ((p.plot.PlotClassPens[static_cast<size_t>(k)] - 1) & 7) + 1;
}

}  // namespace tamsu::store::redraw_access
