// cad/words: the pop-up window stack (contract in popups.h).
#include "cad/words/popups.h"

#include <array>

#include "cad/program.h"
#include "common/vb_error.h"
#include "common/vb_window_stack.h"
#include "platform/services.h"

namespace tamsu::words {

namespace {

constexpr std::array<std::string_view, kPopupWindows + 1> kForms = {
    "",          "ArrDigi",   "ButtonFrm",  "Calculator", "CreateCrvFrm", "FormulaFrm", "Hp",
    "LoadPic",   "ModGrdData", "PictureList", "ScrnFrm",  "SetFrm",       "SizeFrm",    "SzWdFrm",
    "TraceCrv",  "UndoFrm",   "",           "EnterFrm",   "SwiftFrm",     "PcsContext", "SetPcsUse",
    "DspPcsArea",
};

// The form of window n for a show or hide pass; loads it (hidden) when it
// is not loaded. Null for a number without a window or a form without a
// design (a window that is not part of the program yet).
platform::ui::Form* PassForm(Program& p, int16_t n) {
  const std::string_view name = PopupWindowForm(n);
  if (name.empty() || !p.os) return nullptr;
  platform::ui::Ui& ui = p.os->windows;
  if (platform::ui::Form* f = platform::ui::FindForm(ui, name)) return f;
  if (ui.designs.find(name) == ui.designs.end()) return nullptr;
  return &platform::ui::Load(ui, name);
}

void RunPopupPass(Program& p, int16_t n) {
  PopupWindowStack& s = p.popups;
  // A pass loads a recorded window that is not loaded; a load handler it
  // runs may record more, which the pass, taken once, leaves alone.
  const vb::WindowPass pass = vb::UpdateWindowStack(s.Slots, s.Count, kPopupWindows, n);
  for (int16_t w : vb::WindowPassOrder(s.Slots, s.Count, pass)) {
    platform::ui::Form* f = PassForm(p, w);
    if (!f) continue;
    if (pass == vb::WindowPass::Show) platform::ui::Show(p.os->windows, *f);
    else platform::ui::Hide(p.os->windows, *f);
  }
}

}  // namespace

std::string_view PopupWindowForm(int16_t n) {
  if (n < 1 || n > kPopupWindows) return {};
  return kForms[static_cast<size_t>(n)];
}

void ShowPopupWindow(Program& p, int16_t n) {
  PopupWindowStack& s = p.popups;
  // A box hides the pop-ups and shows them again: each window shown again
  // is activated, the last one keeps the keys, and the answer typed for the
  // step that asked would go there. The control that held the keys before
  // the box gets them back.
  platform::ui::Ui* ui = p.os ? &p.os->windows : nullptr;
  if (n == vb::kHideAllWindows && ui && s.HeldFocusForm.empty() && ui->focus && ui->focus->form) {
    s.HeldFocusForm = ui->focus->form->name;
    s.HeldFocusControl = ui->focus->name;
    s.HeldFocusIndex = ui->focus->index;
  }
  RunPopupPass(p, n);
  if (n != vb::kShowAllWindows || !ui || s.HeldFocusForm.empty()) return;
  platform::ui::Form* f = platform::ui::FindForm(*ui, s.HeldFocusForm);
  platform::ui::Control* c = f ? f->Find(s.HeldFocusControl, s.HeldFocusIndex) : nullptr;
  s.HeldFocusForm.clear();
  if (!c) return;
  try {
    platform::ui::SetFocus(*ui, *c);
  } catch (const vb::Error&) {
    // Hidden or disabled meanwhile: the keys stay where the windows left them.
  }
}

}  // namespace tamsu::words
