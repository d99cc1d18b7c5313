// cad/shell/aids: the calculator (input_aids.h). It keeps nothing of its
// own: every key edits the command line Kbd at its caret, and the two enter
// keys enter the line as Enter on Kbd does.
#include <algorithm>
#include <string>

#include "cad/command/router.h"
#include "cad/geomutil/expression.h"
#include "cad/geomutil/numeric.h"
#include "cad/program.h"
#include "cad/shell/aids/input_aids.h"
#include "cad/shell/main_window.h"
#include "cad/words/popups.h"
#include "common/vb_number.h"
#include "platform/services.h"

namespace tamsu::shell {

namespace ui = platform::ui;

namespace {

constexpr float kTw = ui::kTwipsPerPixel;
constexpr std::string_view kGradeDataCommand = "Gda_SetGrdDa";
constexpr float kKeypadWidth = 2160;  // the right-hand column ends there

struct KeyPlace {
  bool number;
  int16_t index;
  float left, top, width;
  const char* label;
};
constexpr KeyPlace kKeys[] = {
    {true, 7, 0, 0, 300, "7"},       {true, 8, 300, 0, 300, "8"},     {true, 9, 600, 0, 300, "9"},
    {true, 4, 0, 315, 300, "4"},     {true, 5, 300, 315, 300, "5"},   {true, 6, 600, 315, 300, "6"},
    {true, 1, 0, 630, 300, "1"},     {true, 2, 300, 630, 300, "2"},   {true, 3, 600, 630, 300, "3"},
    {true, 0, 0, 945, 300, "0"},     {true, 10, 300, 945, 300, "."},  {true, 11, 600, 945, 690, "Enter"},
    {true, 12, 1290, 945, 510, "All"},
    {false, 11, 900, 0, 300, "*"},   {false, 0, 1200, 0, 300, "+()"}, {false, 9, 1500, 0, 300, "+"},
    {false, 6, 1800, 0, 360, "/2"},  {false, 2, 900, 315, 300, "-()"}, {false, 4, 1200, 315, 300, "Del"},
    {false, 3, 1500, 315, 300, "+()"}, {false, 7, 1800, 315, 360, "/4"}, {false, 10, 900, 630, 300, "-"},
    {false, 1, 1200, 630, 300, "-()"}, {false, 12, 1500, 630, 300, "/"}, {false, 8, 1800, 630, 360, "/8"},
    {false, 5, 1800, 945, 360, "C"},
};

ui::Control& Kbd(Program& p) { return MainWindow(p).Get("Kbd"); }

void SetLine(Program& p, ui::Control& kbd, std::string text, int32_t caret) {
  ui::SetText(p.os->windows, kbd, std::move(text));
  kbd.selStart = std::clamp(caret, 0, static_cast<int32_t>(kbd.text.size()));
  kbd.selLength = 0;
}

int32_t Caret(const ui::Control& kbd) { return std::clamp(kbd.selStart, 0, static_cast<int32_t>(kbd.text.size())); }

// t at the caret, the caret behind it.
void InsertAtCaret(Program& p, ui::Control& kbd, std::string_view t) {
  const int32_t s = Caret(kbd);
  std::string text = kbd.text;
  text.insert(static_cast<size_t>(s), t);
  SetLine(p, kbd, std::move(text), s + static_cast<int32_t>(t.size()));
}

void FocusKbd(Program& p, ui::Control& kbd) {
  if (p.shell.AutoFocus != 0 && kbd.visible && kbd.enabled) ui::SetFocus(p.os->windows, kbd);
}

bool StepInRange(int16_t step) { return step >= 1 && step <= command::kMaxSteps; }

// The grade-data command with the "X,Y" method takes X at step 2 and Y at 3.
bool GradeDataXY(const Program& p) {
  return p.command.record.CommandName == kGradeDataCommand && p.digitizer.GradeMethod == 0;
}

void TakeOverEntry(Program& p, ui::Control& kbd) {
  auto& r = p.command.record;
  auto& in = p.command.input;
  if (!StepInRange(r.CurrentStep)) return;
  const std::string text = kbd.text;
  const geomutil::Evaluation e = geomutil::EvaluateExpression(p, text);
  const size_t i = static_cast<size_t>(r.CurrentStep - 1);
  in.StepValueHasText[i] = e.codeUsed ? 1 : 0;
  in.StepValue[i] = e.value;
  in.StepText[i] = text;
  SetLine(p, kbd, "", 0);
}

void ShowStep(Program& p, ui::Control& kbd, int16_t step) {
  auto& r = p.command.record;
  const size_t i = static_cast<size_t>(step - 1);
  MainWindow(p).Get("OpMess").Panel(1).text = std::to_string(step) + "' " + r.StepPrompts[i];
  SetLine(p, kbd, p.command.input.StepText[i], static_cast<int32_t>(p.command.input.StepText[i].size()));
}

void EnterLine(Program& p, ui::Control& kbd, int16_t k) {
  ShellState& sh = p.shell;
  auto& r = p.command.record;
  auto& in = p.command.input;
  const digitizer::DigitizerState& d = p.digitizer;
  sh.FillDownEntry = k == 12 ? 1 : 0;
  if (k == 11 && d.GradeEntrySize > 1 && d.GradeEntrySize <= digitizer::kGradeEntrySizes &&
      d.GradeInputIncrement == 0 && in.StepText[1].empty() && in.StepText[2].empty() && kbd.text.empty() &&
      StepInRange(r.CurrentStep)) {
    // Nothing typed at a later size: the stored deltas of that size are proposed.
    const size_t s = static_cast<size_t>(d.GradeEntrySize);
    in.StepText[1] = vb::NumberText(geomutil::ToDisplayUnits(p, d.GradeDeltaX[s]));
    in.StepText[2] = vb::NumberText(geomutil::ToDisplayUnits(p, d.GradeDeltaY[s]));
    const std::string& shown = in.StepText[static_cast<size_t>(r.CurrentStep - 1)];
    SetLine(p, kbd, shown, static_cast<int32_t>(shown.size()));
  }
  command::OnValueEntered(p, kbd.text);
  if (GradeDataXY(p) && r.CurrentStep == 3) {
    // One key enters both the X and the Y value of a size.
    SetLine(p, kbd, in.StepText[2], static_cast<int32_t>(in.StepText[2].size()));
    command::OnValueEntered(p, kbd.text);
  }
}

}  // namespace

void ClickCalculatorNumber(Program& p, int16_t k) {
  if (!p.os) return;
  ui::Control& kbd = Kbd(p);
  if (k == 11 || k == 12) {
    EnterLine(p, kbd, k);
    return;
  }
  if (k < 0 || k > 10) return;
  InsertAtCaret(p, kbd, k == 10 ? std::string(".") : std::to_string(k));
  FocusKbd(p, kbd);
}

void ClickCalculatorOperator(Program& p, int16_t k) {
  if (!p.os || k < 0 || k > 12) return;
  ui::Control& kbd = Kbd(p);
  auto& r = p.command.record;
  if (GradeDataXY(p)) {
    if ((k == 0 || k == 1) && r.CurrentStep == 2) {
      TakeOverEntry(p, kbd);
      r.CurrentStep = 3;
      ShowStep(p, kbd, 3);
    } else if ((k == 2 || k == 3) && r.CurrentStep == 3) {
      TakeOverEntry(p, kbd);
      r.CurrentStep = 2;
      ShowStep(p, kbd, 2);
    }
  }
  const bool sign = k <= 3;
  const std::string_view wrap = (k == 0 || k == 3) ? "+(" : "-(";
  if (sign && (kbd.text.starts_with("+(") || kbd.text.starts_with("-("))) {
    // A wrapped line changes its sign only, and the focus stays where it is.
    const int32_t caret = Caret(kbd);
    std::string text = kbd.text;
    text.replace(0, 2, wrap);
    SetLine(p, kbd, std::move(text), caret);
    return;
  }
  std::string_view t;
  int32_t before = 0;
  switch (k) {
    case 0:
    case 1:
    case 2:
    case 3:
      t = wrap;
      before = Caret(kbd);
      kbd.selStart = 0;
      kbd.selLength = 0;
      break;
    case 4: {
      const int32_t s = Caret(kbd);
      if (s > 0) {
        std::string text = kbd.text;
        text.erase(static_cast<size_t>(s - 1), 1);
        SetLine(p, kbd, std::move(text), s - 1);
      }
      break;
    }
    case 5: SetLine(p, kbd, "", 0); break;
    default: {
      static constexpr const char* kTexts[] = {"/2", "/4", "/8", "+", "-", "*", "/"};
      t = kTexts[k - 6];
      break;
    }
  }
  InsertAtCaret(p, kbd, t);
  if (sign) SetLine(p, kbd, kbd.text + ")", before + 2);
  FocusKbd(p, kbd);
}

void DesignCalculator(Program& p, ui::Form& f) {
  f.caption = "Calculator";
  f.borderStyle = ui::BorderStyle::FixedToolWindow;
  f.startUp = ui::StartUp::Manual;
  f.width = 2250;  // then fitted to the frame (Resize)
  for (const KeyPlace& k : kKeys) {
    ui::Control& key = f.Add(ui::Kind::Image, k.number ? "Nm" : "Dr", nullptr, k.index);
    key.left = k.left;
    key.top = k.top;
    key.width = k.width;
    key.height = 315;
    key.toolTip = k.label;
    key.picture = KeyPicture("Calc", k.number, k.index);
    if (k.number) key.on.Click = [&p](ui::Control& c) { ClickCalculatorNumber(p, c.index); };
    else key.on.Click = [&p](ui::Control& c) { ClickCalculatorOperator(p, c.index); };
  }
  f.on.Resize = [&p](ui::Form& w) {
    const float frame = (w.height - ui::ClientHeight(p.os->windows, w)) / kTw;
    p.shell.ToolCaptionHeight = frame;
    const float height = frame * kTw + 1260;
    // The keypad's 2160 twips inside the window's own side borders (2250
    // with borders of three pixels), so the right-hand keys stand whole.
    const float width = w.width - ui::ClientWidth(p.os->windows, w) + kKeypadWidth;
    if (height != w.height || w.width != width) ui::Move(p.os->windows, w, w.left, w.top, width, height);
  };
  f.on.Unload = [&p](ui::Form&, int16_t&) { words::ShowPopupWindow(p, -kPopupCalculator); };
}

}  // namespace tamsu::shell
