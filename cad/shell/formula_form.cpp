// cad/shell: the formula window (formula_form.h).
#include "cad/shell/formula_form.h"

#include <algorithm>
#include <memory>
#include <string>

#include "cad/command/command.h"
#include "cad/command/help.h"
#include "cad/geomutil/expression.h"
#include "cad/geomutil/numeric.h"
#include "cad/grading/grading.h"
#include "cad/grading/history.h"
#include "cad/program.h"
#include "cad/shell/grade_form.h"
#include "cad/shell/main_window.h"
#include "cad/shell/toolbars.h"
#include "cad/store/formula_lists.h"
#include "cad/store/traces.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "cad/words/popups.h"
#include "common/vb_error.h"
#include "common/vb_number.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::shell {

namespace ui = platform::ui;

namespace {

constexpr int16_t kFormulaPopup = 5;

void ClearCommandLine(Program& p) { MainWindow(p).Get("Kbd").text.clear(); }

void FillList(Program& p, ui::Form& f) {
  ui::Control& list = f.Get("Formula");
  list.items = p.formulas.FormulaEntries;
  list.listIndex = -1;
  list.text.clear();
}

// Selects the entry at FormulaIndex; nothing chosen when it is negative.
void SelectCurrent(Program& p, ui::Control& list) {
  const int16_t i = p.formulas.FormulaIndex;
  if (i >= 0 && static_cast<size_t>(i) < list.items.size()) {
    list.listIndex = i;
    list.text = list.items[static_cast<size_t>(i)];
  }
}

void Choose(Program& p, ui::Form& f) {
  if (p.command.HelpWindowVisible) {
    command::ShowMenuCodeHelp(p, 9101);
    return;
  }
  auto& fl = p.formulas;
  ui::Control& list = f.Get("Formula");
  if (list.listIndex >= 0 || list.text.empty()) fl.FormulaIndex = static_cast<int16_t>(list.listIndex);
  if (p.shell.UndoWindowOpen) {
    const int16_t kept = fl.FormulaIndex;
    grading::ShowHistoryCommand(p, 2);
    fl.FormulaIndex = kept;
  }
  SelectCurrent(p, list);
  f.Get("CalCulLab").caption.clear();
  if (p.shell.FormulaKeyInMode) MainWindow(p).Get("Kbd").text = list.text;
}

std::string AfterLastAt(const std::string& s) {
  const size_t at = s.rfind('@');
  return at == std::string::npos ? s : s.substr(at + 1);
}

// An edit keeps the entry's number and colon; anything else is not taken.
void Edit(Program& p, ui::Control& list, bool& busy) {
  auto& fl = p.formulas;
  if (busy || fl.FormulaIndex < 0 || static_cast<size_t>(fl.FormulaIndex) >= fl.FormulaEntries.size()) return;
  std::string& entry = fl.FormulaEntries[static_cast<size_t>(fl.FormulaIndex)];
  std::string typed = list.text;
  typed.erase(0, typed.find_first_not_of(' ') == std::string::npos ? typed.size() : typed.find_first_not_of(' '));
  int32_t caret = list.selStart;
  const size_t at = typed.rfind('@');
  if (at != std::string::npos) caret -= static_cast<int32_t>(at + 1);
  const std::string base = AfterLastAt(entry), edited = AfterLastAt(typed);
  const size_t colon = edited.find(':');
  if (!edited.empty() && colon != std::string::npos && colon == base.find(':') && colon + 1 <= edited.size() &&
      edited.substr(0, colon + 1) == base.substr(0, colon + 1) && edited != base) {
    entry = "@" + edited;
    fl.FormulaChanged = 1;
  }
  busy = true;
  list.text = entry;
  list.items[static_cast<size_t>(fl.FormulaIndex)] = entry;
  list.selStart = std::max<int32_t>(0, std::min<int32_t>(caret + 1, static_cast<int32_t>(entry.size())));
  busy = false;
}

void Calculate(Program& p, ui::Form& f) {
  auto& fl = p.formulas;
  if (fl.FormulaIndex < 0 || static_cast<size_t>(fl.FormulaIndex) >= fl.FormulaEntries.size()) return;
  const std::string& entry = fl.FormulaEntries[static_cast<size_t>(fl.FormulaIndex)];
  const size_t colon = entry.find(':');
  if (colon == std::string::npos || colon + 1 >= entry.size()) return;
  const geomutil::Evaluation e = geomutil::EvaluateExpression(p, entry.substr(colon + 1));
  if (e.ok) f.Get("CalCulLab").caption = vb::NumberText(geomutil::ToDisplayUnits(p, e.value));
}

void Update(Program& p, ui::Form& f) {
  auto& c = p.command;
  if (c.HelpWindowVisible) {
    command::ShowMenuCodeHelp(p, 9103);
    return;
  }
  if (c.BusyMode != command::kBusyNone) return;
  command::CancelCommand(p);
  // With the DeBug trace on, the regeneration is compared with its record.
  const bool tracing = p.traces.GradeTraceMode != 0;
  if (!StartDebugCompare(p)) return;
  c.BusyMode = command::kBusyReplay;
  try {
    if (p.formulas.FormulaChanged) {
      words::LoadUndoFormWords(p, 2, 1);
      p.formulas.FormulaChanged = 0;
      store::SaveFormulaList(p);
      grading::RegenerateSize(p, p.sizeTable.CurrentSize);
      words::LoadUndoFormWords(p, 2, 2);
    }
    store::LoadFormulaList(p);
  } catch (const vb::Error& e) {
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
  }
  FillList(p, f);
  c.BusyMode = command::kBusyNone;
  grading::ShowHistoryCommand(p, 0);
  if (tracing) store::EndDebugCompare(p);
}

void Design(Program& p, ui::Form& f) {
  f.caption = "List All Formula";
  f.borderStyle = ui::BorderStyle::SizableToolWindow;
  f.width = 4800;
  f.height = 1260;
  // The list across the top; under it the buttons and the result of a calculation.
  constexpr float px = ui::kTwipsPerPixel;
  ui::Control& formula = f.Add(ui::Kind::ComboBox, "Formula");
  formula.left = 4 * px, formula.top = 4 * px, formula.height = 21 * px;
  float x = 4;
  for (auto [name, caption] : {std::pair{"FinishModForm", "Update"}, {"ExitModForm", "Cancel"}, {"Calculate", "Calculate"}}) {
    ui::Control& b = f.Add(ui::Kind::CommandButton, name);
    b.caption = caption;
    b.left = x * px, b.top = 30 * px, b.width = 81 * px, b.height = 22 * px;
    x += 85;
  }
  ui::Control& result = f.Add(ui::Kind::Label, "CalCulLab");
  result.left = x * px, result.top = 33 * px, result.width = 60 * px, result.height = 17 * px;
  f.on.Load = [&p](ui::Form&) {
    p.shell.FormulaKeyInMode = 1;
    SetKbPictPicture(p, 2);
    ClearCommandLine(p);
  };
  f.on.Unload = [&p](ui::Form&, int16_t&) {
    p.shell.FormulaWindowOpen = 0;
    words::ShowPopupWindow(p, -kFormulaPopup);
    p.shell.FormulaKeyInMode = 0;
    SetKbPictPicture(p, 1);
    ClearCommandLine(p);
  };
  f.on.Activate = [&p](ui::Form& form) {
    words::LoadUndoFormWords(p, 2, 0);
    p.shell.FormulaWindowOpen = 1;
    if (form.Get("Formula").items.empty()) {
      try {
        store::LoadFormulaList(p);
      } catch (const vb::Error& e) {
        words::ShowMessage(p, words::kMsgPreparedError, e.description);
      }
      FillList(p, form);
    }
  };
  f.on.Resize = [&p](ui::Form& form) {
    const float client = ui::ClientHeight(p.os->windows, form);
    form.height = form.height - client + 56 * ui::kTwipsPerPixel;
    form.Get("Formula").width = form.width - 8 * ui::kTwipsPerPixel;
    ui::Control& result = form.Get("CalCulLab");
    result.width = std::max(0.0f, form.width - 8 * ui::kTwipsPerPixel - result.left);
  };
  ui::Control& list = f.Get("Formula");
  list.on.Click = [&p, &f](ui::Control&) { Choose(p, f); };
  list.on.GotFocus = [&p, &f](ui::Control&) { Choose(p, f); };
  auto busy = std::make_shared<bool>(false);
  list.on.Change = [&p, busy](ui::Control& c) { Edit(p, c, *busy); };
  f.Get("Calculate").on.Click = [&p, &f](ui::Control&) { Calculate(p, f); };
  f.Get("FinishModForm").on.Click = [&p, &f](ui::Control&) { Update(p, f); };
  f.Get("ExitModForm").on.Click = [&p, &f](ui::Control&) {
    if (p.command.HelpWindowVisible) {
      command::ShowMenuCodeHelp(p, 9104);
      return;
    }
    if (p.command.BusyMode != command::kBusyReplay) ui::Unload(p.os->windows, f);
  };
}

}  // namespace

void RegisterFormulaForm(Program& p) {
  ui::Ui& u = p.os->windows;
  if (u.designs.find("FormulaFrm") != u.designs.end()) return;
  ui::Register(u, "FormulaFrm", [&p](ui::Form& f) { Design(p, f); });
}

}  // namespace tamsu::shell
