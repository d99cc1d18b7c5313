// cad/command: the windows the engine opens, closes or asks about, through
// the platform's form model by their names (internal.h), and the palettes it
// opens by menu code.
#include <string>

#include "cad/command/internal.h"
#include "cad/words/not_built.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::command {

namespace ui = platform::ui;

ui::Form* LoadedForm(Program& p, std::string_view name) {
  return p.os ? ui::FindForm(p.os->windows, name) : nullptr;
}

bool FormShown(Program& p, std::string_view name) {
  const ui::Form* f = LoadedForm(p, name);
  return f && f->visible;
}

void UnloadForm(Program& p, std::string_view name) {
  if (ui::Form* f = LoadedForm(p, name)) ui::Unload(p.os->windows, *f);
}

bool ShowForm(Program& p, std::string_view name) {
  if (!p.os) return false;  // a program without a window system shows no window
  ui::Ui& u = p.os->windows;
  if (!ui::FindForm(u, name) && u.designs.find(name) == u.designs.end()) {
    words::RefuseNotBuilt(p, std::string(name));  // the window's subsystem has not registered it
    return false;
  }
  ui::Show(u, ui::Load(u, name));
  return true;
}

void RegisterToolForm(Program& p, int16_t menuCode, ToolFormShow show, ToolFormVisible visible) {
  for (ToolFormSlot& s : p.command.toolForms)
    if (s.MenuCode == menuCode || s.MenuCode == 0) {
      s = {menuCode, show, visible};
      return;
    }
}

void OpenToolFormUnlessShown(Program& p, int16_t menuCode) {
  for (const ToolFormSlot& s : p.command.toolForms) {
    if (s.MenuCode != menuCode) continue;
    if (!s.Visible(p, menuCode)) s.Show(p, menuCode);
    return;
  }
  words::RefuseNotBuilt(p, "shell::ShowToolForm " + std::to_string(menuCode));
}

}  // namespace tamsu::command
