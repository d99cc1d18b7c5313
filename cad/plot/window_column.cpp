// cad/plot: the control column of the plot and print windows (window_column.h).
#include "cad/plot/window_column.h"

#include <string>

namespace tamsu::plot {

platform::ui::Control& AddColumnControl(platform::ui::Form& f, float& top, platform::ui::Kind kind,
                                        std::string_view name, std::string_view caption,
                                        platform::ui::Control* frame) {
  platform::ui::Control& c = f.Add(kind, std::string(name), frame);
  c.caption = std::string(caption);
  c.left = 60;
  c.top = frame ? top - frame->top : top;
  c.width = frame ? 1500 : 1620;
  c.height = 300;
  top += 330;
  return c;
}

}  // namespace tamsu::plot
