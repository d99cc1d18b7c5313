// marker/command: typed values (typed_values.h).
#include "marker/command/typed_values.h"

#include <cmath>
#include <array>
#include <optional>

#include "common/expression.h"
#include "common/vb_error.h"
#include "common/vb_number.h"
#include "marker/command/engine.h"
#include "marker/program.h"
#include "marker/view/numeric.h"
#include "marker/words/messages.h"
#include "platform/services.h"

namespace marker::command {

namespace ui = platform::ui;

namespace {

constexpr size_t kHistoryLength = 37;

ui::Control* MainControl(Program& p, std::string_view name) {
  ui::Form* f = p.os ? ui::FindForm(p.os->windows, "Marker") : nullptr;
  return f ? f->Find(name) : nullptr;
}

bool Whole(float v) { return v >= -32768.0f && v <= 32767.0f && v == std::floor(v); }

// Evaluates one entry of a list: the empty entry is 0 without a message.
bool EvaluateEntry(Program& p, std::string entry, float& value) {
  if (entry.empty()) {
    value = 0;
    return true;
  }
  int16_t ok = 0;
  MkEvaluateExpression(p, entry, ok, value);
  return ok == 1;
}

}  // namespace

void MkEvaluateExpression(Program& p, std::string& text, int16_t& ok, float& value) {
  common::ExpressionInputs in;
  in.eighths = p.shell.settings.MkInchEighthsFlag == 1 && p.view.MkEighthsDisplayOff == 0;
  in.unitsPerPixel = p.view.FabricUnitsPerPixel;
  in.doubleByte = p.shell.settings.MarkerEnglishFlag == 0;
  const common::ExpressionResult r = common::EvaluateExpressionText(in, text);
  ok = r.ok ? 1 : 0;
  value = r.ok ? r.value : 0;
  if (r.ok) {
    text.clear();
    return;
  }
  words::MarkerMessage(p, kMkMsgBadExpression);
}

bool MarkerCheckRuleAccepts(std::string_view rule, float v) {
  if (rule == "> 0") return v > 0;
  if (rule == "<> 0") return v != 0;
  if (rule == ">= 0") return v >= 0;
  if (rule == ">= 10") return v >= 10;
  if (rule == "Integer 0~1") return Whole(v) && v >= 0 && v <= 1;
  if (rule == "Integer 0~2") return Whole(v) && v >= 0 && v <= 2;
  if (rule == "Integer 1~3") return Whole(v) && v >= 1 && v <= 3;
  if (rule == "Integer >= 0") return Whole(v) && v >= 0;
  if (rule == "Integer > 0") return Whole(v) && v > 0;
  if (rule == "Integer 1~100") return Whole(v) && v >= 1 && v <= 100;
  return true;
}

void FocusKbd(Program& p) {
  ui::Control* kbd = MainControl(p, "Kbd");
  if (!kbd) return;
  try {
    ui::SetFocus(p.os->windows, *kbd);
  } catch (const vb::Error&) {
    // A box not shown yet takes the focus when its window is shown.
  }
}

std::string KbdText(Program& p) {
  const ui::Control* kbd = MainControl(p, "Kbd");
  return kbd ? kbd->text : std::string();
}

void SetKbdText(Program& p, std::string text) {
  if (ui::Control* kbd = MainControl(p, "Kbd")) {
    ui::SetText(p.os->windows, *kbd, std::move(text));
    kbd->selStart = static_cast<int32_t>(kbd->text.size());
    kbd->selLength = 0;
  }
}

void MkAcceptKbdValue(Program& p) {
  MarkerStepTable& s = p.steps;
  if (!StepWaitsForTyping(p)) return;
  const size_t step = static_cast<size_t>(s.CurrentStep);
  std::string text = KbdText(p);
  if (text.find('"') != std::string::npos) {
    words::MarkerMessage(p, words::kMkMsgPreparedQuestion, "Auto Change \" to '");
    if (p.words.messages.MarkerMessageAnswer != ui::kAnswerYes) return;
    text = view::MkReplaceDoubleQuotes(text);
    SetKbdText(p, text);
  }
  int16_t& eighthsOff = p.view.MkEighthsDisplayOff;
  eighthsOff = s.Mode[step] == "NoDcAv" ? 1 : 0;
  const int16_t kind = s.Kind[step];
  float v = s.Value[step];
  std::optional<std::array<float, kMaxTypedList + 1>> list;
  int16_t listCount = 0;
  if (kind == kStepValue) {
    std::string copy = text;
    int16_t ok = 0;
    MkEvaluateExpression(p, copy, ok, v);
    if (ok != 1) {
      eighthsOff = 0;
      return;
    }
  } else if (kind == kStepList) {
    list.emplace();
    list->fill(0);
    std::string entry;
    for (const char c : text + ",") {
      if (c != ' ' && c != ',') {
        entry += c;
        continue;
      }
      float e = 0;
      if (!EvaluateEntry(p, entry, e)) {
        eighthsOff = 0;
        return;
      }
      if (listCount < kMaxTypedList) (*list)[static_cast<size_t>(++listCount)] = e;
      entry.clear();
    }
  }
  if (!MarkerCheckRuleAccepts(s.Check[step], v)) {
    eighthsOff = 0;
    words::MarkerMessage(p, kMkMsgValueRefused);
    return;
  }
  if (text == "y") text = "Y";
  s.Text[step] = text;
  if (kind == kStepValue) {
    s.Value[step] = v;
    if (ui::Control* op = MainControl(p, "OpMess"); op && !op->panels.empty()) {
      std::string history = op->Panel(1).text + ";" + vb::CStr(view::MkRoundForDisplay(p, v));
      if (history.size() > kHistoryLength) history = history.substr(history.size() - kHistoryLength);
      op->Panel(1).text = history;
    }
  }
  if (list) {
    s.TypedList = *list;
    s.TypedCount = listCount;
  }
  eighthsOff = 0;
  SetKbdText(p, "");
  AdvanceMarkerStep(p);
}

}  // namespace marker::command
