// marker/shell: the fabric panel FabricFrm (panels.h).
#include "marker/command/engine.h"
#include "marker/program.h"
#include "marker/shell/command_panels.h"
#include "marker/shell/panels.h"
#include "marker/shell/stock_panel.h"
#include "marker/words/messages.h"
#include "platform/services.h"

namespace marker::shell {

namespace {

namespace ui = platform::ui;

constexpr float kTw = ui::kTwipsPerPixel;
// Wide enough that a window manager's title bar shows the panel's title
// beside its buttons, in either language.
constexpr float kButtonWidth = 170, kButtonHeight = 22, kPitch = 26;

using K = PanelCommand;
constexpr int16_t kValue = command::kStepValue;

constexpr K kFabricWidth{"FabricWidth", 0, 1, 1, {kValue}, {"> 0"}};
constexpr K kShrinkLength{"ShrinkLength", 0, 2, 1, {kValue}, {"> 0"}, 0, 0, true};
constexpr K kShrinkWidth{"ShrinkWidth", 0, 3, 1, {kValue}, {"> 0"}, 0, 0, true};
constexpr K kSlantFabric{"SlantFabric", 0, 4, 2, {kValue, kValue}, {"", "Integer 0~1"}};
constexpr K kBedLW{"BedLW", 2, 1, 2, {kValue, kValue}, {}, 1};
constexpr K kModBedLW{"ModBedLW", 2, 2, 3, {kValue, kValue, kValue}, {"Integer 1~100"}};
constexpr K kAddBedLW{"BedLW", 2, 3, 2, {kValue, kValue}, {}, 1};
constexpr K kDelBedLW{"DelBedLW", 2, kNoWords, 0, {}};

// "Bed L/W" enters the beds afresh: the first bed typed replaces the ones
// there, so an Escape before it leaves them as they were.
void BedsAfresh(Program& p) {
  command::CancelMarkerCommand(p);
  p.steps.ReplaceBeds = 1;  // before the prompts, which name bed 1
  StartPanelCommand(p, kBedLW);
}

struct Button {
  const char* name;
  const char* caption;
  const K* start;  // none: the button refuses, naming itself
};
constexpr Button kButtons[] = {
    {"FabricWidth", "Fabric Width", &kFabricWidth}, {"SlantFabric", "Slant Fabric", &kSlantFabric},
    {"ShrinkWidth", "Shrink Width", &kShrinkWidth}, {"ShrinkLength", "Shrink Length", &kShrinkLength},
    {"BedLW", "Bed L/W", &kBedLW},                  {"ModBedLW", "Modify Bed", &kModBedLW},
    {"AddBedLW", "Add Bed", &kAddBedLW},            {"SameBedLW", "Same Bed", nullptr},
    {"DelBedLW", "Delete Bed", &kDelBedLW},         {"MoveBedL", "Move Bed", nullptr},
    {"Simulate", "Simulate", nullptr},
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
    if (b.start == &kBedLW) c.on.Click = [&p](ui::Control&) { BedsAfresh(p); };
    else if (b.start) c.on.Click = [&p, start = b.start](ui::Control&) { StartPanelCommand(p, *start); };
    else c.on.Click = [&p](ui::Control& button) { words::RefuseNotBuilt(p, button.caption); };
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
