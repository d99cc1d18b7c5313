// cad/grading: the history of a command (history.h).
#include "cad/grading/history.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/geomutil/numeric.h"
#include "cad/geomutil/picking/nearest_element.h"
#include "cad/program.h"
#include "cad/store/journal_file.h"
#include "cad/words/words.h"
#include "common/vb_error.h"
#include "common/vb_number.h"
#include "common/vb_text_file.h"
#include "common/vb_value.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::grading {

namespace ui = platform::ui;

namespace {

constexpr int16_t kStepBoxes = 12;

// The labels of the step lines: "Undo" words 30 to 41 and the tips of the
// parameter toolbar's buttons 3 to 14 (main-window records 229 to 240).
struct StepLabels {
  std::array<std::string, 12> undo;  // word 30 + i at [i]
  std::array<std::string, 12> tips;  // button 3 + i at [i]
  const std::string& Word(int n) const { return undo[static_cast<size_t>(n - 30)]; }
  const std::string& Tip(int button) const { return tips[static_cast<size_t>(button - 3)]; }
};

// Missing word files give empty labels: the values still show.
StepLabels LoadLabels(Program& p) {
  StepLabels l;
  const int16_t english = p.settings.EnglishWords;
  try {
    words::WordFileScope f(p, english, words::kDomainUndo, words::MissingWordFile::ReadsEmpty);
    for (int i = 0; i < 12; ++i) l.undo[static_cast<size_t>(i)] = words::ReadWordRecord(p, static_cast<int16_t>(30 + i));
  } catch (const vb::Error&) {
  }
  try {
    words::WordFileScope f(p, english, words::kDomainTamsu, words::MissingWordFile::ReadsEmpty);
    for (int i = 0; i < 12; ++i) l.tips[static_cast<size_t>(i)] = words::ReadWordRecord(p, static_cast<int16_t>(229 + i));
  } catch (const vb::Error&) {
  }
  return l;
}

bool WholeNumber(std::string_view s) {
  size_t i = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
  if (i >= s.size()) return false;
  for (; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

std::string I(int v) { return std::to_string(v); }

// Point labels by snap kind 0 to 8: the parameter toolbar's buttons.
constexpr std::array<int, 9> kSnapButtons = {5, 4, 10, 11, 12, 7, 8, 13, 9};

// The line of one step record; false for a kind without a line.
bool StepLine(Program& p, int code, vb::TextReader& r, const StepLabels& l, std::string& out) {
  const auto v = [&](float x) { return vb::NumberText(geomutil::RoundForDisplay(p, x)); };
  const auto w = [&](float x) { return vb::NumberText(geomutil::ToDisplayUnits(p, x)); };
  switch (code) {
    case 1: {
      int16_t snap = 0, e2 = 0, o2 = 0, choice = 0, o1 = 0, e1 = 0;
      float x = 0, y = 0;
      r.Input(snap, x, y, e2, o2, choice, o1, e1);
      std::string label;
      if (snap >= 0 && snap <= 8) label = l.Tip(kSnapButtons[static_cast<size_t>(snap)]);
      else if (snap == 9) label = l.Tip(o1 == 0 && o2 == 0 && e1 == e2 ? 14 : 6);
      out = label + " : ( " + v(x) + "," + v(y) + " )" + "  [ " + I(o1) + ", " + I(e1) + " ]" + "  [ " + I(o2) +
            ", " + I(e2) + " ]";
      return true;
    }
    case 2:
    case 12: {
      float x = 0;
      std::string text;
      r.Input(x, text);
      out = l.Word(30) + " " + w(x) + "  [ " + text + " ]";
      return true;
    }
    case 3:
      out = l.Word(30) + " " + w(r.InputSingle()) + "  [  ]";
      return true;
    case 4: {
      out = l.Word(31) + " ";
      for (int k = 0; k < 6; ++k) out += (k ? ", " : "") + w(r.InputSingle());
      out += "  [ " + r.InputString() + " ]";
      return true;
    }
    case 5:
      out = l.Word(32) + "  [ " + r.InputString() + " ]";
      return true;
    case 6:
    case 106:
    case 206:
      out = l.Word(33) + "  [ " + I(r.InputInteger()) + " ]";
      return true;
    case 7: {
      r.InputInteger();  // the slot
      out = l.Word(34) + "  [ " + I(r.InputInteger()) + " ]";
      return true;
    }
    case 8:
      out = l.Word(38) + "  [ " + I(r.InputInteger()) + " ]";
      return true;
    case 9:
    case 10:
    case 13:
      out = l.Word(39) + "  [ " + I(r.InputInteger()) + " ]";
      return true;
    case 11:
    case 15:
    case 14: {
      const int16_t o = r.InputInteger();
      const int16_t n = r.InputInteger();
      out = l.Word(code == 14 ? 41 : 40) + "  [ " + I(o) + ", " + I(n) + " ]";
      return true;
    }
    case 101: {
      float x = 0, y = 0;
      std::string text;
      r.Input(x, y, text);
      out = l.Tip(3) + " : ( " + v(x) + "," + v(y) + " )" + "  [ " + text + " ]";
      return true;
    }
    case 107: {
      int16_t o = 0, slot = 0, n = 0;
      float x = 0, y = 0;
      r.Input(o, slot, n, x, y);
      out = l.Word(35) + " ( " + v(x) + "," + v(y) + " )" + "  [ " + I(o) + ", " + I(n) + " ]";
      return true;
    }
    case 108:
    case 122:
    case 109:
    case 121: {
      int16_t o1 = 0, s1 = 0, n1 = 0, o2 = 0, s2 = 0, n2 = 0;
      float x = 0, y = 0;
      r.Input(o1, s1, n1, o2, s2, n2, x, y);
      out = l.Word(code == 108 || code == 122 ? 36 : 37) + " ( " + v(x) + "," + v(y) + " )" + "  [ " + I(o1) +
            ", " + I(n1) + " ]" + "  [ " + I(o2) + ", " + I(n2) + " ]";
      return true;
    }
    default:
      return false;
  }
}

// The element under the cursor by the snap kind's searches; 0 none.
int16_t ElementUnderCursor(Program& p) {
  using K = geomutil::NearestKinds;
  struct Call {
    int16_t mode;
    K kinds;
  };
  std::vector<Call> calls;
  switch (p.viewScale.SnapMode) {
    case 2: calls = {{1, K{0, 1, 1, 0, 0, 0, 0, 0, 0}}}; break;
    case 3: calls = {{1, K{0, 1, 1, 0, 1, 0, 1, 1, 0}}}; break;
    case 4: calls = {{6, K{0, 0, 0, 1, 1, 0, 0, 0, 0}}, {1, K{0, 1, 1, 0, 0, 0, 0, 0, 0}}}; break;
    case 5: calls = {{1, K{1, 0, 0, 0, 0, 0, 0, 0, 0}}}; break;
    case 6:
      calls = {{3, K{0, 0, 0, 1, 0, 1, 0, 0, 0}}, {5, K{0, 0, 0, 1, 0, 0, 0, 0, 0}}, {13, K{0, 0, 0, 1, 0, 0, 0, 0, 0}}};
      break;
    case 7: calls = {{1, K{0, 0, 1, 0, 0, 0, 1, 1, 0}}}; break;
    case 8:
      calls = {{3, K{0, 0, 0, 1, 0, 1, 0, 0, 0}}, {5, K{0, 0, 0, 2, 0, 0, 0, 0, 0}}, {13, K{0, 0, 0, 2, 0, 0, 0, 0, 0}}};
      break;
    default: break;
  }
  int16_t& picked = p.command.input.StepPickElement[0];
  for (const Call& c : calls) {
    geomutil::FindNearestElement(p, c.mode, c.kinds);
    if (picked != 0) break;
  }
  return picked;
}

ui::Form* Form(Program& p, std::string_view name) { return p.os ? ui::FindForm(p.os->windows, name) : nullptr; }

bool BeginsWith(std::string_view entry, int16_t t) {
  const std::string head = std::to_string(t) + ":";
  return entry.substr(0, head.size()) == head;
}

// The caption and borders of a form, twips (15 a pixel).
float FrameTwips(Program& p, const ui::Form& f) {
  const ui::FrameMetrics m = p.os->windows.backend.Frame(f);
  return static_cast<float>((m.caption + 2 * m.border) * 15);
}

// Reads the journal and fills the undo window's step boxes for command t.
void ShowSteps(Program& p, int16_t t, ui::Form* undo) {
  const StepLabels labels = LoadLabels(p);
  auto& r = p.command.record;
  GradingState& g = p.grading;
  int16_t q = 0;      // the sequence number of the command being read
  int current = 0;    // its step of the record read last
  try {
    vb::TextReader in(p.journals.LayerMacroPath);
    while (!in.Eof()) {
      const std::string line = in.LineInput();
      vb::TextReader lr = vb::TextReader::FromBytes(line);
      const std::string head = lr.InputString();
      if (!WholeNumber(head)) continue;
      const int code = std::stoi(head);
      if (code == 0) {
        int16_t steps = 0, repeat = 0;
        std::string name;
        lr.Input(name, steps, repeat, q);
        r.CommandName = name;
        r.StepCount = steps;
        r.RepeatStep = repeat;
        if (store::StartsDigitizedBlock(name))
          while (!in.Eof() && !store::EndsDigitizedBlock(in.LineInput())) {
          }
        current = 0;
        if (q == t && undo) {
          undo->height = static_cast<float>(270 * steps + 630) + FrameTwips(p, *undo);
          for (int16_t k = 1; k <= kStepBoxes; ++k) undo->Get("D", k).text.clear();
        }
        if (t < q) break;
        // A mode line after the command must not take its place.
        if (q == t) g.HistoryStepCount = steps;
        continue;
      }
      if (q != t || t == 0) {
        current = 0;
        continue;
      }
      const int before = current;
      if (current < r.StepCount) ++current;
      else if (r.RepeatStep > 0) current = r.RepeatStep;
      std::string text;
      if (!StepLine(p, code, lr, labels, text)) {
        current = before == current ? current - 1 : before;
        continue;
      }
      if (undo && current >= 1 && current <= kStepBoxes) undo->Get("D", static_cast<int16_t>(current)).text = text;
    }
  } catch (const vb::Error&) {
    // An unreadable journal shows what was built so far.
  }
}

}  // namespace

int16_t HistoryCommandNumber(std::string_view entry) {
  const size_t colon = entry.find(':');
  if (colon == std::string_view::npos || colon == 0) return 0;
  std::string_view head = entry.substr(0, colon);
  const size_t at = head.rfind('@');
  if (at != std::string_view::npos) head = head.substr(at + 1);
  double v = 0;
  try {
    v = vb::Val(head);
  } catch (const vb::Error&) {
  }
  return v >= 1 && v <= 32767 ? static_cast<int16_t>(v) : 0;
}

void ShowHistoryCommand(Program& p, int16_t mode) {
  ui::Form* undo = Form(p, "UndoFrm");
  ui::Form* formula = Form(p, "FormulaFrm");
  auto& f = p.formulas;
  int16_t t = 0;
  bool found = true;
  if (mode == 0 || mode == 2) {
    ui::Form* source = mode == 0 ? undo : formula;
    ui::Control* list = source ? source->Find(mode == 0 ? "CmmdName" : "Formula") : nullptr;
    if (!list || list->text.empty()) found = false;
    else t = HistoryCommandNumber(list->text);
  } else {
    p.command.record.CurrentStep = 1;
    p.command.input.StepPickElement[0] = 0;
    const int16_t e = ElementUnderCursor(p);
    if (e == 0) found = false;
    else t = p.store.ElemCommand[e];
  }
  if (!found) {
    command::ClearCommand(p);
    return;
  }
  p.grading.HistoryFormulaStep = 0;
  p.grading.HistoryStepCount = 0;
  ShowSteps(p, t, undo);
  if ((mode == 0 || mode == 1) && p.shell.FormulaWindowOpen && formula) {
    f.FormulaIndex = 0;
    for (size_t i = 0; i < f.FormulaEntries.size(); ++i)
      if (BeginsWith(f.FormulaEntries[i], t)) {
        f.FormulaIndex = static_cast<int16_t>(i);
        if (ui::Control* list = formula->Find("Formula")) {
          list->listIndex = f.FormulaIndex;
          list->text = f.FormulaEntries[i];
        }
        break;
      }
  }
  if ((mode == 1 || mode == 2) && p.shell.UndoWindowOpen && undo) {
    const auto& entries = p.command.UndoCommandList;
    for (size_t i = 0; i < entries.size(); ++i)
      if (BeginsWith(entries[i], t)) {
        ui::Control& list = undo->Get("CmmdName");
        list.listIndex = static_cast<int16_t>(i);
        list.text = entries[i];
        break;
      }
  }
  if (f.FormulaIndex > 0 && static_cast<size_t>(f.FormulaIndex) < f.FormulaEntries.size() && p.shell.UndoWindowOpen &&
      undo) {
    const std::string& entry = f.FormulaEntries[static_cast<size_t>(f.FormulaIndex)];
    const size_t colon = entry.find(':');
    const std::string text = colon == std::string::npos ? std::string() : entry.substr(colon + 1);
    for (int16_t k = 1; k <= std::min<int16_t>(p.grading.HistoryStepCount, kStepBoxes); ++k)
      if (undo->Get("D", k).text.find(text) != std::string::npos) {
        p.grading.HistoryFormulaStep = k;
        break;
      }
  }
  command::ClearCommand(p);
  if (p.os) ui::DoEvents(p.os->windows);
}

}  // namespace tamsu::grading
