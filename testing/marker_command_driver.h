// testing: a Vudo command driven as the user drives it. The driver opens the
// main window Marker on the fixture's window system and fills the command
// tables as start-up does. Define sets up MarkerStepTable as a command
// window does and starts the command; Click presses the left button on the
// fabric view (or the overview) at a point in marker units; Type puts a
// line into the keyboard box Kbd and presses Enter; Prompt reads OpMess.
//
//   MarkerCommandDriver run{p};
//   run.Define("GridVal", {{kStepValue, "> 0"}});
//   run.Type("2*3");
//   EXPECT_EQ(p.shell.settings.PartGridSize, 6);
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "marker/command/engine.h"
#include "marker/files/piece_set.h"
#include "marker/program.h"
#include "marker/shell/main_window.h"
#include "platform/services.h"
#include "platform/ui_test_backend.h"

namespace protamsu::testing {

class MarkerCommandDriver {
 public:
  // One step: its input kind and, where it needs them, its check rule, step
  // code, mode and prompt.
  struct Step {
    Step(int16_t kind, std::string check = "", int16_t code = 0, std::string mode = "", std::string prompt = "")
        : kind(kind), check(std::move(check)), code(code), mode(std::move(mode)), prompt(std::move(prompt)) {}
    int16_t kind;
    std::string check;
    int16_t code;
    std::string mode, prompt;
  };

  explicit MarkerCommandDriver(marker::Program& p) : p_(p) {
    marker::shell::RegisterMarkerWindow(p_);
    form_ = &marker::shell::MarkerWindow(p_);
    platform::ui::Show(p_.os->windows, *form_);  // the user's input reaches a shown window only
    if (p_.commandTables.keywords.empty()) marker::command::RegisterMarkerCommands(p_);
  }
  MarkerCommandDriver(const MarkerCommandDriver&) = delete;
  MarkerCommandDriver& operator=(const MarkerCommandDriver&) = delete;

  platform::ui::Form& Window() { return *form_; }

  // A command window's button: what runs ends, the steps are written and
  // the command starts.
  void Define(std::string_view keyword, std::initializer_list<Step> steps, int16_t repeatStep = 0) {
    marker::command::CancelMarkerCommand(p_);
    marker::command::MarkerStepTable& s = p_.steps;
    s.MarkerCommandKeyword = std::string(keyword);
    s.StepCount = static_cast<int16_t>(steps.size());
    s.RepeatStep = repeatStep;
    size_t k = 1;
    for (const Step& st : steps) {
      s.Kind[k] = st.kind;
      s.Check[k] = st.check;
      s.Code[k] = st.code;
      s.Mode[k] = st.mode;
      s.Prompt[k] = st.prompt;
      ++k;
    }
    marker::command::StartMarkerStep(p_);
  }

  // A left click at (x, y) in marker units on FabricPict, or on oView.
  void Click(float x, float y) { ClickOn("FabricPict", x, y); }
  void ClickOverview(float x, float y) { ClickOn("oView", x, y); }

  // The mouse moved to (x, y) over FabricPict.
  void Move(float x, float y) {
    platform::ui::Control& c = form_->Get("FabricPict");
    float px = 0, py = 0;
    ToPixels(c, x, y, px, py);
    platform::ui::UserMouse(p_.os->windows, c, platform::ui::MouseAction::Move, 0, 0, px, py);
  }

  // `text` typed into Kbd, then Enter.
  void Type(std::string_view text) {
    platform::ui::Control& kbd = form_->Get("Kbd");
    platform::ui::SetText(p_.os->windows, kbd, std::string(text));
    platform::ui::test::PressKey(p_.os->windows, kbd, 13);
  }

  std::string Kbd() { return form_->Get("Kbd").text; }
  std::string Prompt() { return form_->Get("OpMess").Panel(1).text; }
  std::string Dump() { return marker::files::DumpMarker(p_); }

 private:
  void ToPixels(const platform::ui::Control& c, float x, float y, float& px, float& py) {
    int32_t w = 0, h = 0;
    platform::ui::ClientPixels(c, w, h);
    px = c.scale.width != 0 ? (x - c.scale.left) * static_cast<float>(w) / c.scale.width : x;
    py = c.scale.height != 0 ? (y - c.scale.top) * static_cast<float>(h) / c.scale.height : y;
  }
  void ClickOn(std::string_view picture, float x, float y) {
    platform::ui::Control& c = form_->Get(picture);
    float px = 0, py = 0;
    ToPixels(c, x, y, px, py);
    platform::ui::test::ClickAt(p_.os->windows, c, platform::ui::kLeftButton, 0, px, py);
  }

  marker::Program& p_;
  platform::ui::Form* form_ = nullptr;
};

}  // namespace protamsu::testing
