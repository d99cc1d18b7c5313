// testing: a command driven as the user drives it. Define writes the
// CommandRecord as a palette button does and starts the command; Click and
// Type answer the current step as a click on the drawing area and a line
// entered in the command box do; Journal reads back the layer journal the
// command engine writes to.
//
//   CommandDriver run{p};
//   run.Define("Dat_Test", {{kStepPoint, "Snap Free"}, kStepValue});
//   run.Click(1.5f, 2);
//   run.Type("10");
//   EXPECT_EQ(run.Journal().back(), "3,10");
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cad/command/command.h"
#include "cad/command/router.h"
#include "cad/geomutil/view_scale.h"
#include "cad/program.h"
#include "cad/store/layers.h"
#include "common/vb_error.h"
#include "common/vb_text_file.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace protamsu::testing {

class CommandDriver {
 public:
  // One step of a command: its input kind and, where it needs them, its pick
  // mode, check rule, entry operation and prompt.
  struct Step {
    Step(int16_t kind, std::string pickMode = "", std::string check = "", int16_t op = 0, std::string prompt = "")
        : kind(kind), pickMode(std::move(pickMode)), check(std::move(check)), op(op), prompt(std::move(prompt)) {}
    int16_t kind;
    std::string pickMode, check;
    int16_t op;
    std::string prompt;
  };

  explicit CommandDriver(tamsu::Program& p) : p_(p) {}
  CommandDriver(const CommandDriver&) = delete;
  CommandDriver& operator=(const CommandDriver&) = delete;

  // A palette button: clears what runs, writes the record and starts it.
  void Define(std::string_view name, std::initializer_list<Step> steps, int16_t repeatStep = 0) {
    Define(name, std::span<const Step>(steps.begin(), steps.size()), repeatStep);
  }
  void Define(std::string_view name, std::span<const Step> steps, int16_t repeatStep = 0) {
    tamsu::command::ClearCommand(p_);
    auto& r = p_.command.record;
    r.CommandName = std::string(name);
    r.StepCount = static_cast<int16_t>(steps.size());
    size_t i = 0;
    for (const Step& s : steps) {
      r.StepKinds[i] = s.kind;
      r.StepPickModes[i] = s.pickMode;
      r.StepChecks[i] = s.check;
      r.StepOps[i] = s.op;
      r.StepPrompts[i] = s.prompt;
      ++i;
    }
    r.RepeatStep = repeatStep;
    tamsu::command::StartCommand(p_);
  }

  // A left click on the drawing area at (x, y), in drawing units.
  void Click(float x, float y) {
    tamsu::command::OnLeftClick(p_, x, y);
  }

  // A line entered in the command box.
  void Type(std::string_view text) {
    EnsureCommandLine();
    tamsu::command::OnValueEntered(p_, text);
  }

  // The lines of the journal the engine writes to (JournalLayer's), without
  // line ends; none when it has no journal yet.
  std::vector<std::string> Journal() const {
    std::vector<std::string> lines;
    try {
      vb::TextReader in(tamsu::store::LayerMacroFile(p_.command.JournalLayer));
      while (!in.Eof()) lines.push_back(in.LineInput());
    } catch (const vb::Error& e) {
      if (e.number != vb::kErrFileNotFound) throw;
    }
    return lines;
  }

 private:
  // The keyboard check reads the line from the main window's Kbd: without
  // the shell's main window a bare one with that box stands in.
  void EnsureCommandLine() {
    if (!p_.os || tamsu::geomutil::MainWindowControl(p_, "Kbd")) return;
    platform::ui::Register(p_.os->windows, std::string(tamsu::geomutil::kMainWindow), [](platform::ui::Form& f) {
      f.Add(platform::ui::Kind::TextBox, "Kbd");
    });
    platform::ui::Load(p_.os->windows, tamsu::geomutil::kMainWindow);
  }

  tamsu::Program& p_;
};

}  // namespace protamsu::testing
