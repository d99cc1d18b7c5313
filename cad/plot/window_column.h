// cad/plot: the column in which the plot and print windows stack their
// controls. Each window's design adds its controls one under another and
// places the rest by hand.
#pragma once

#include <string_view>

#include "platform/ui_model.h"

namespace tamsu::plot {

// Adds the next control of the column at `top` (twips): 60 in, 1620 wide and
// 300 high, and moves `top` one row of 330 down. A control in `frame` is
// placed from the frame's top and is 1500 wide.
platform::ui::Control& AddColumnControl(platform::ui::Form& f, float& top, platform::ui::Kind kind,
                                        std::string_view name, std::string_view caption,
                                        platform::ui::Control* frame = nullptr);

}  // namespace tamsu::plot
