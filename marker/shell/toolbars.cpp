// marker/shell: toolbars, status bar and keyboard box (toolbars.h).
#include "marker/shell/toolbars.h"

#include <cmath>
#include <string>

#include "common/vb_number.h"
#include "marker/command/engine.h"
#include "marker/command/typed_values.h"
#include "marker/command/view_command.h"
#include "marker/program.h"
#include "marker/view/numeric.h"
#include "platform/services.h"

namespace marker::shell {

namespace ui = platform::ui;

namespace {

ui::Control* MainControl(Program& p, std::string_view name) {
  ui::Form* f = p.os ? ui::FindForm(p.os->windows, "Marker") : nullptr;
  return f ? f->Find(name) : nullptr;
}

void SetPanel(Program& p, std::string_view bar, int16_t panel, std::string text) {
  if (ui::Control* c = MainControl(p, bar); c && static_cast<int16_t>(c->panels.size()) >= panel)
    c->Panel(panel).text = std::move(text);
}

std::string Number(float v) { return vb::CStr(v); }

// The value as shown, decimal whatever the eighths flag says.
std::string Decimal(Program& p, float v) {
  int16_t& off = p.view.MkEighthsDisplayOff;
  const int16_t was = off;
  off = 1;
  const std::string s = Number(view::MkRoundForDisplay(p, v));
  off = was;
  return s;
}

// Whole yards and the inches left of a length in inches.
void Yards(float inches, int32_t& yards, float& rest) {
  yards = static_cast<int32_t>(std::lround(inches)) / 36;
  if (inches - 36.0f * static_cast<float>(yards) < 0) --yards;
  rest = inches - 36.0f * static_cast<float>(yards);
}

}  // namespace

void RefreshMarkerToolbars(Program& p) {
  files::MarkerPieceSet& m = p.pieces;
  const int16_t k = m.CurrentMarkerPiece;
  if (k < 1 || k > m.MarkerPieceCount) {
    SetPanel(p, "UseMess", 3, "");
    SetPanel(p, "UseMess", 4, "");
    return;
  }
  files::MarkerPiece& mp = m.MarkerPieceTable[static_cast<size_t>(k)];
  if (mp.PieceAngle > 360) mp.PieceAngle -= 360;
  float a = mp.PieceAngle;
  if (a <= -360) a += 360;
  if (a >= 360) a -= 360;
  SetPanel(p, "UseMess", 3, Number(a).substr(0, 6));
  SetPanel(p, "UseMess", 4, mp.MirrorFlags == 1 ? "--" : mp.MirrorFlags == 2 ? "|" : "0");
  p.shell.ShownMirror = mp.MirrorFlags;
}

std::string LengthStatusText(Program& p) {
  const float factor = p.shell.settings.MarkerUnitFactor;
  const float L = p.fabric.UsedLength;
  const int16_t mode = p.shell.LengthDisplayMode;
  auto R = [&p](float v) { return Number(view::MkRoundForDisplay(p, v)); };
  std::string text;
  if (factor == 25.4f) {
    p.shell.StatusUnitText = "in";
    int32_t y = 0;
    float q = 0;
    Yards(L, y, q);
    if (mode == 1) text = Decimal(p, L / 36) + "ya";
    else if (mode == 2) text = std::to_string(y) + "ya" + R(q) + "in";
    else text = R(L) + "in";
  } else if (factor == 10.0f) {
    p.shell.StatusUnitText = "cm";
    text = R(L) + "cm";
    const float c = L / 2.54f;
    int32_t y = 0;
    float q = 0;
    Yards(c, y, q);
    if (mode == 1) text += ";" + Decimal(p, c / 36) + "ya";
    else if (mode == 2) text += ";" + std::to_string(y) + "ya" + R(q) + "in";
  } else {
    p.shell.StatusUnitText = p.shell.settings.MarkerUnitLabel;
    text = R(L) + p.shell.settings.MarkerUnitLabel;
  }
  if (p.fabric.CurrentBed != 0) text = std::to_string(p.fabric.CurrentBed) + "B:" + text;
  return text;
}

void FormatLengthStatus(Program& p) { SetPanel(p, "UseMess", 1, LengthStatusText(p)); }

void EnterArrow(Program& p) {
  const int16_t state = p.steps.MarkerViewState;
  if (state == 1 || state == 7) {
    command::MarkerViewCommand(p, -1);
    return;
  }
  if (state != 0) return;
  if (command::StepWaitsForTyping(p)) {
    command::MkAcceptKbdValue(p);
    return;
  }
  const command::MarkerStepTable& s = p.steps;
  if (s.StepCount >= 1 && s.CurrentStep >= 1 && s.CurrentStep <= s.StepCount) return;  // a pick step waits
  std::string text = command::KbdText(p);
  if (text.empty()) return;
  int16_t ok = 0;
  float value = 0;
  command::MkEvaluateExpression(p, text, ok, value);
  if (ok == 1) command::SetKbdText(p, Number(value));
}

void EnterLabel(Program& p, const std::string& text) {
  const int16_t state = p.steps.MarkerViewState;
  if (state == 1 || state == 7) {
    command::SetKbdText(p, text);
    command::MarkerViewCommand(p, -1);
    return;
  }
  if (state != 0 || !command::StepWaitsForTyping(p)) return;
  command::SetKbdText(p, text);
  command::MkAcceptKbdValue(p);
}

}  // namespace marker::shell
