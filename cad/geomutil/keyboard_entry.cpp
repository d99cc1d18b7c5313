// cad/geomutil: keyboard entry and the parsers of value and coordinate
// lists (see keyboard_entry.h).
#include "cad/geomutil/keyboard_entry.h"

#include <algorithm>

#include "cad/geomutil/check_rules.h"
#include "cad/geomutil/expression.h"
#include "cad/geomutil/numeric.h"
#include "cad/geomutil/text_util.h"
#include "cad/geomutil/view_scale.h"
#include "cad/program.h"
#include "cad/command/command_state.h"
#include "cad/words/messages.h"
#include "common/vb_number.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::geomutil {

namespace {

// The text the quote question shows: Auto Change " to '
constexpr std::string_view kQuoteQuestion = "Auto Change \" to '";
constexpr int16_t kAnswerYes = 6;
constexpr int16_t kStatusPanelPickDetails = 22;  // InfoMess shows pick details and echoes

platform::ui::Control* Box(Program& p, std::string_view name) { return MainWindowControl(p, name); }

// Kbd gets the focus back while the main window shows it and it can take it.
void FocusCommandBox(Program& p) {
  platform::ui::Form* f = LoadedMainWindow(p);
  platform::ui::Control* kbd = f ? f->Find("Kbd") : nullptr;
  if (kbd && f->visible && kbd->visible && kbd->enabled) platform::ui::SetFocus(p.os->windows, *kbd);
}

// The line goes into the box Formula of the formula window while it is loaded.
void SendToFormulaBox(Program& p, const std::string& text) {
  platform::ui::Form* f = p.os ? platform::ui::FindForm(p.os->windows, "FormulaFrm") : nullptr;
  if (platform::ui::Control* box = f ? f->Find("Formula") : nullptr) platform::ui::SetText(p.os->windows, *box, text);
}

bool StepIsCurrent(const Program& p) {
  const auto& r = p.command.record;
  return r.CurrentStep >= 1 && r.CurrentStep <= r.StepCount;
}

int16_t CurrentKind(const Program& p) {
  return StepIsCurrent(p) ? p.command.record.StepKinds[static_cast<size_t>(p.command.record.CurrentStep - 1)]
                          : int16_t{0};
}

bool IsMarker(char c) { return c == 'X' || c == 'x' || c == 'Y' || c == 'y'; }

// The list parsers share one loop; `coordinates` makes the markers separators.
int16_t ParseList(Program& p, std::string_view text, bool coordinates) {
  auto& in = p.command.input;
  auto& k = p.keyboard;
  if (coordinates) k.CoordinateMarkerX = k.CoordinateMarkerY = 0;
  in.TypedValueCount = 0;
  // An item is the run of characters between two separators (a blank, a
  // comma or, in coordinates, a marker); the text's end closes the last.
  size_t itemStart = 0;
  // Evaluates the item ending at `end`; false when it failed and the list is gone.
  auto take = [&](size_t end) {
    const std::string_view item = text.substr(itemStart, end - itemStart);
    if (item.empty()) return true;
    const Evaluation e = EvaluateExpression(p, item);
    if (!e.ok) {
      in.TypedValueCount = 0;
      return false;
    }
    if (in.TypedValueCount < kTypedValueListSize) in.TypedValueList[static_cast<size_t>(in.TypedValueCount++)] = e.value;
    return true;
  };
  const bool doubleByte = DoubleByteTexts(p);
  for (size_t at = 0; at < text.size();) {
    const size_t n = CharacterBytes(text, at, doubleByte);
    const char c = text[at];
    if (n == 1 && coordinates && IsMarker(c)) {
      (c == 'X' || c == 'x' ? k.CoordinateMarkerX : k.CoordinateMarkerY) = 1;
      if (!take(at)) return 0;
      itemStart = at + 1;
    } else if (n == 1 && (c == ' ' || c == ',')) {
      if (!take(at)) return 0;
      itemStart = at + 1;
    }
    at += n;  // a double-byte character stays in its item, whatever its second byte looks like
  }
  if (!take(text.size())) return 0;
  return in.TypedValueCount;
}

// With "Relative Coor." ticked, the first and second items without a marker
// get the X and the Y marker; the other items stay as typed, so an entry of
// the wrong number of values is still dropped and none is lost unseen.
std::string MarkRelative(std::string_view text, bool doubleByte) {
  std::vector<std::string> items(1);
  std::vector<bool> marked(1, false);
  for (size_t at = 0; at < text.size();) {
    const size_t n = CharacterBytes(text, at, doubleByte);
    const char c = text[at];
    if (n == 1 && (c == ' ' || c == ',')) {
      if (!items.back().empty()) {
        items.emplace_back();
        marked.push_back(false);
      }
    } else {
      items.back().append(text.substr(at, n));
      if (n == 1 && IsMarker(c)) marked.back() = true;
    }
    at += n;
  }
  if (items.back().empty()) items.pop_back();
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) out += ',';
    if (i < 2 && !marked[i]) out += i == 0 ? 'X' : 'Y';
    out += items[i];
  }
  return out;
}

// Panel `n` of InfoMess, or nullptr.
platform::ui::StatusPanel* InfoPanel(Program& p, int n) {
  platform::ui::Control* info = Box(p, "InfoMess");
  if (!info || info->panels.size() < static_cast<size_t>(n)) return nullptr;
  return &info->panels[static_cast<size_t>(n - 1)];
}

// Panel 1 of InfoMess shows the accepted value, after the typed formula and
// "=" when the value follows the sizes; panel 2 is emptied.
void EchoValue(Program& p, const std::string& typed, bool codeUsed, float v) {
  if (p.command.ReplayState[0] != 0 || p.shell.MessToolbarMode != kStatusPanelPickDetails) return;
  std::string echo = codeUsed ? typed + "=" : std::string();
  echo += vb::CStr(ToDisplayUnits(p, v));
  if (auto* panel = InfoPanel(p, 1)) panel->text = echo;
  if (auto* panel = InfoPanel(p, 2)) panel->text.clear();
}

}  // namespace

int16_t ParseValueList(Program& p, std::string_view text) { return ParseList(p, text, false); }
int16_t ParseCoordinateList(Program& p, std::string_view text) { return ParseList(p, text, true); }

bool CheckKeyboardParameters(Program& p) {
  platform::ui::Control* kbd = Box(p, "Kbd");
  if (!kbd || !StepIsCurrent(p)) return false;
  auto& r = p.command.record;
  auto& in = p.command.input;
  auto& k = p.keyboard;
  const size_t i = static_cast<size_t>(r.CurrentStep - 1);

  if (kbd->text.find('"') != std::string::npos) {
    words::ShowMessage(p, words::kMsgPreparedQuestion, kQuoteQuestion);
    if (p.messages.MessageAnswer != kAnswerYes) return false;  // a quote would break the journal line
    ReplaceQuotes(kbd->text);
  }

  // Every way out clears the decimal override again, also an error thrown
  // by a neighbour; the command moves on without it.
  struct DecimalOverride {
    int16_t& flag;
    ~DecimalOverride() { flag = 0; }
  } decimals{p.settings.EighthsDisplayOff};
  if (r.StepPickModes[i] == "NoDcAv") p.settings.EighthsDisplayOff = 1;

  // A refusal leaves the step's inputs as they were.
  const command::StepInputBuffer before = in;
  const int16_t kind = r.StepKinds[i];
  bool evaluated = false, codeUsed = false;
  float typedX = 0, typedY = 0;
  bool typedPoint = false;
  std::string pointText;  // the coordinates as parsed, with the relative marks
  if (kind == command::kStepValue) {
    const Evaluation e = EvaluateExpression(p, kbd->text);
    if (!e.ok) return false;
    evaluated = true;
    codeUsed = e.codeUsed;
    in.StepValueHasText[i] = e.codeUsed ? 1 : 0;
    in.StepValue[i] = e.value;
  } else if (kind == command::kStepValueList) {
    if (ParseValueList(p, kbd->text) == 0) {
      in = before;
      return false;
    }
  } else if (kind == command::kStepPoint) {
    // Typed coordinates are a point in every snap mode: the step takes them
    // as typed (snap kind 10), and the line is emptied for the next entry.
    pointText = p.drafting.RelativeCoordinates ? MarkRelative(kbd->text, DoubleByteTexts(p)) : kbd->text;
    if (ParseCoordinateList(p, pointText) != 2) {
      in = before;
      return false;
    }
    in.StepSnapKind[i] = kSnapTypedCoordinates;
    typedX = in.TypedValueList[0];
    typedY = in.TypedValueList[1];
    if (k.CoordinateMarkerX) typedX += k.LastPickX;
    if (k.CoordinateMarkerY) typedY += k.LastPickY;
    in.StepX[i] = typedX;
    in.StepY[i] = typedY;
    typedPoint = true;
  }

  const float v = in.StepValue[i];
  if (!TypedValuePasses(p, r.StepChecks[i], v)) {
    in = before;
    decimals.flag = 0;
    // The entry stays in the line to be corrected; the box says what the
    // step asks for, so a refusal never looks like a key that went nowhere.
    ShowEntryRefused(p, kbd->text, r.StepChecks[i]);
    // Selected, so that the next value typed replaces it.
    kbd->selStart = 0;
    kbd->selLength = static_cast<int32_t>(kbd->text.size());
    return false;
  }

  // The point is the last point only once it is accepted, so a refused entry
  // never moves what the next relative entry starts from.
  if (typedPoint) {
    ToggleLastPointMarker(p, typedX, typedY, 1);
    k.LastPickX = typedX;
    k.LastPickY = typedY;
  }
  if (v > 1) {
    if (r.StepPickModes[i] == "Step5,Create Curve?") r.StepPickModes[4].clear();
    else if (r.StepPickModes[i] == "Step6,Create Curve?") r.StepPickModes[5].clear();
  }
  if (kbd->text == "y") kbd->text = "Y";
  // A typed point is journaled as it was parsed, so that a replay without
  // "Relative Coor." finds it relative to the last point again.
  in.StepText[i] = typedPoint ? pointText : kbd->text;
  kbd->text.clear();
  kbd->selStart = kbd->selLength = 0;
  if (evaluated) EchoValue(p, in.StepText[i], codeUsed, v);
  return true;
}

bool AcceptKeyboardEntry(Program& p, std::string_view text) {
  platform::ui::Control* kbd = Box(p, "Kbd");
  if (!kbd) return false;
  kbd->text = std::string(text);
  if (p.shell.FormulaKeyInMode) {
    SendToFormulaBox(p, kbd->text);
    kbd->text.clear();
    kbd->selStart = kbd->selLength = 0;
    return false;
  }
  if (p.command.ViewState != 0) return false;  // a waiting view factor is the router's
  if (!StepIsCurrent(p)) {
    const Evaluation e = EvaluateExpression(p, kbd->text);
    if (!e.ok) return false;
    kbd->text = vb::CStr(e.value);
    kbd->selStart = static_cast<int32_t>(kbd->text.size());
    kbd->selLength = static_cast<int32_t>(kbd->text.size());
    return false;
  }
  const int16_t kind = CurrentKind(p);
  const bool typedValue = kind >= command::kStepValue && kind <= command::kStepString;
  const bool typedPoint = kind == command::kStepPoint;
  return (typedValue || typedPoint) && CheckKeyboardParameters(p);
}

bool EnterKeyboardToolbarValue(Program& p, std::string_view text) {
  platform::ui::Control* kbd = Box(p, "Kbd");
  if (!kbd) return false;
  const int16_t view = p.command.ViewState;
  const int16_t kind = CurrentKind(p);
  if (view == 0 && kind >= command::kStepValue && kind <= command::kStepString) {
    kbd->text = std::string(text);
    return CheckKeyboardParameters(p);
  }
  if (view == 1) kbd->text = std::string(text);
  return false;
}

void InsertIntoCommandBox(Program& p, std::string_view text, int32_t n) {
  if (n <= 0) return;
  platform::ui::Control* kbd = Box(p, "Kbd");
  if (!kbd) return;
  const size_t caret = std::min(static_cast<size_t>(std::max(kbd->selStart, 0)), kbd->text.size());
  kbd->text.insert(caret, text);
  kbd->selStart = static_cast<int32_t>(caret + text.size());
  kbd->selLength = 0;
  if (p.shell.KbdFocusLost) FocusCommandBox(p);
}

}  // namespace tamsu::geomutil
