// cad/words: the pop-up window stack (contract in popups.h).
#include "cad/words/popups.h"

#include <array>

#include "cad/program.h"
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

}  // namespace

std::string_view PopupWindowForm(int16_t n) {
  if (n < 1 || n > kPopupWindows) return {};
  return kForms[static_cast<size_t>(n)];
}

void ShowPopupWindow(Program& p, int16_t n) {
  PopupWindowStack& s = p.popups;
  if (n >= 1 && n <= kPopupWindows) {
    for (int16_t i = 1; i <= s.Count; ++i)
      if (s.Slots[i] == n) return;
    s.Slots[++s.Count] = n;
  } else if (n >= -kPopupWindows && n <= -1) {
    for (int16_t i = 1; i <= s.Count; ++i) {
      if (s.Slots[i] != -n) continue;
      for (int16_t j = i; j < s.Count; ++j) s.Slots[j] = s.Slots[j + 1];
      s.Slots[s.Count--] = 0;
      return;
    }
  } else if (n == kPopupShowAll) {
    // The bound is taken once: a load handler run by a show may record more.
    const int16_t last = s.Count;
    for (int16_t i = 1; i <= last; ++i)
      if (platform::ui::Form* f = PassForm(p, s.Slots[i])) platform::ui::Show(p.os->windows, *f);
  } else if (n == kPopupHideAll) {
    for (int16_t i = s.Count; i >= 1; --i)
      if (platform::ui::Form* f = PassForm(p, s.Slots[i])) platform::ui::Hide(p.os->windows, *f);
  }
}

}  // namespace tamsu::words
