// cad/seams: the layout helpers of the seam, notch and symbol palettes. Each
// palette places its controls in twips and writes them in the palettes' own
// font, Times New Roman 12 (frames keep the window's).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui_model.h"

namespace tamsu::seams {

struct Place {
  float left, top, width, height;  // twips
};

inline platform::ui::Control& PutControl(platform::ui::Form& f, platform::ui::Kind kind, std::string_view name,
                                         std::string_view caption, Place at, platform::ui::Control* parent = nullptr,
                                         int16_t index = -1) {
  platform::ui::Control& c = f.Add(kind, std::string(name), parent, index);
  c.caption = std::string(caption);
  c.left = at.left, c.top = at.top, c.width = at.width, c.height = at.height;
  c.container = parent;
  if (kind != platform::ui::Kind::Frame) c.fontName = "Times New Roman", c.fontSize = 12;
  return c;
}

// A grey separating line across the palette.
inline void PutRule(platform::ui::Form& f, std::string_view name, Place at) {
  PutControl(f, platform::ui::Kind::Label, name, "", at).backColor = 0x808080;
}

}  // namespace tamsu::seams
