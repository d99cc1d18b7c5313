// marker/shell: the fabric panel FabricFrm (panels.h).
#include "marker/program.h"
#include "marker/shell/panels.h"
#include "marker/shell/stock_panel.h"
#include "marker/words/messages.h"
#include "platform/services.h"

namespace marker::shell {

namespace {

namespace ui = platform::ui;

constexpr float kTw = ui::kTwipsPerPixel;
constexpr float kButtonWidth = 110, kButtonHeight = 22, kPitch = 26;

// The panel's buttons whose commands are not built yet: each refuses with
// message 83 naming its command.
constexpr struct {
  const char* name;
  const char* caption;
  const char* keyword;
} kButtons[] = {
    {"FabricWidth", "Fabric Width", "FabricWidth"},   {"SlantFabric", "Slant Fabric", "SlantFabric"},
    {"ShrinkWidth", "Shrink Width", "ShrinkWidth"},   {"ShrinkLength", "Shrink Length", "ShrinkLength"},
    {"BedLW", "Bed L/W", "BedLW"},                    {"ModBedLW", "Modify Bed", "ModBedLW"},
    {"AddBedLW", "Add Bed", "AddBedLW"},              {"SameBedLW", "Same Bed", "SameBedLW"},
    {"DelBedLW", "Delete Bed", "DelBedLW"},           {"MoveBedL", "Move Bed", "MoveBedL"},
    {"Simulate", "Simulate", "Simulate"},
};

void Design(Program& p, ui::Form& f) {
  f.caption = "Fabric";
  f.borderStyle = ui::BorderStyle::FixedToolWindow;
  float top = 6;
  auto place = [&top](ui::Control& c) {
    c.left = 6 * kTw, c.top = top * kTw, c.width = kButtonWidth * kTw, c.height = kButtonHeight * kTw;
    top += kPitch;
  };
  for (const auto& b : kButtons) {
    ui::Control& c = f.Add(ui::Kind::CommandButton, b.name);
    c.caption = b.caption;
    place(c);
    c.on.Click = [&p, keyword = b.keyword](ui::Control&) { words::RefuseNotBuilt(p, keyword); };
    if (std::string_view(b.name) == "ShrinkLength") {
      // "Arrange Pcs" stands with the fabric part, before the beds.
      ui::Control& arrange = f.Add(ui::Kind::CheckBox, "DspArrange");
      arrange.caption = "Arrange Pcs";
      place(arrange);
      arrange.on.Click = [&p](ui::Control& box) {
        if (p.shell.FormLoadingFlag != 0) return;
        p.shell.DspArrange = box.value == 1 ? int16_t{1} : int16_t{0};
        // The new order shows at the stock panel's next layout.
        int16_t all = 0;
        DrawStockPieces(p, all);
      };
    }
  }
  f.width = (kButtonWidth + 12) * kTw;
  f.height = p.shell.WindowFrameHeight * kTw + (top + 6) * kTw;
  f.on.Load = [&p](ui::Form& form) {
    // The box shows the setting without raising its click.
    int16_t& filling = p.shell.FormLoadingFlag;
    const int16_t was = filling;
    filling = 1;
    ui::SetValue(p.os->windows, form.Get("DspArrange"), p.shell.DspArrange == 1 ? 1 : 0);
    filling = was;
  };
}

}  // namespace

void RegisterFabricPanel(Program& p) {
  ui::Register(p.os->windows, "FabricFrm", [&p](ui::Form& f) { Design(p, f); });
}

}  // namespace marker::shell
