// cad/drafting: the shared palette layout and glyph output (annotation_forms.h).
#include "cad/drafting/annotation_forms.h"

#include "cad/program.h"
#include "cad/store/output_device.h"

namespace tamsu::drafting {

PaletteLayout::PaletteLayout(Program& p, platform::ui::Form& f, std::string_view caption, ControlPress press)
    : p_(p), f_(f), press_(press) {
  f.caption = std::string(caption);
  f.borderStyle = platform::ui::BorderStyle::None;
}

platform::ui::Control& PaletteLayout::Add(platform::ui::Kind kind, std::string_view name, std::string_view caption) {
  platform::ui::Control& c = f_.Add(kind, std::string(name));
  c.caption = std::string(caption);
  c.left = 60;
  c.top = top_;
  c.width = 1620;
  c.height = 330;
  top_ += 360;
  Program& p = p_;
  const ControlPress press = press_;
  const std::string control(name);
  c.on.Click = [&p, press, control](platform::ui::Control& pressed) { press(p, control, pressed.picture); };
  return c;
}

}  // namespace tamsu::drafting
