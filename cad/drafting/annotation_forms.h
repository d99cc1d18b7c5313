// cad/drafting: what the annotation palettes (DimFrm, TextFrm, HatchFrm)
// and drawers share: the controls laid out one below the other, each press
// handed to the palette's handler, and the glyph output that draws strokes
// on the current device.
#pragma once

#include <string>
#include <string_view>

#include "cad/geomutil/glyphs.h"
#include "cad/store/output_device.h"
#include "platform/ui_model.h"

namespace tamsu {
struct Program;
}

namespace tamsu::drafting {

// The handler of a palette: the control pressed and its picture.
using ControlPress = void (*)(Program& p, std::string_view control, std::string_view picture);

// A palette form being designed: each control goes below the one before.
class PaletteLayout {
 public:
  PaletteLayout(Program& p, platform::ui::Form& f, std::string_view caption, ControlPress press);
  // Adds a control whose click goes to the handler.
  platform::ui::Control& Add(platform::ui::Kind kind, std::string_view name, std::string_view caption);

 private:
  Program& p_;
  platform::ui::Form& f_;
  ControlPress press_;
  float top_ = 60;
};

using store::DeviceGlyphs;

}  // namespace tamsu::drafting
