// platform/ui_model: forms, controls and the order in which their events run.
// The model holds the rules both backends share: which input a control
// accepts, what a click does to a check, option or toolbar button, how a text
// box edits, where docked controls go, and the re-entry guard of handlers.
#include "platform/ui_model.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <type_traits>

#include "common/vb_error.h"

namespace platform::ui {

namespace {

// Events, for the re-entry guard: a handler already on the stack for the
// same object and event is not run again (a click that arrives through
// DoEvents while the click handler is still working is dropped).
enum Event : int {
  kClick, kDblClick, kChange, kScroll, kGotFocus, kLostFocus, kTimer, kResize, kMouseDown,
  kMouseMove, kMouseUp, kKeyDown, kKeyUp, kKeyPress, kButtonClick, kButtonMenuClick, kPanelClick,
  kLoad, kUnload, kActivate, kDeactivate, kMenuClick, kDropDown,
};

void Collect(Ui& ui) {
  if (ui.depth == 0) {
    ui.unloaded.clear();
    ui.unloadedControls.clear();
  }
}

// Runs `fn` as the handler of (id, event) unless that handler is running.
template <class Fn>
void Fire(Ui& ui, uint64_t id, int event, Fn&& fn) {
  const std::pair<uint64_t, int> key{id, event};
  if (std::find(ui.running.begin(), ui.running.end(), key) != ui.running.end()) return;
  ui.running.push_back(key);
  ++ui.depth;
  struct Leave {
    Ui& ui;
    std::pair<uint64_t, int> key;
    ~Leave() {
      --ui.depth;
      auto it = std::find(ui.running.begin(), ui.running.end(), key);
      if (it != ui.running.end()) ui.running.erase(it);
    }
  } leave{ui, key};
  fn();
}

// An error a handler of the user's input let escape: the program's handler,
// else the backend, tells of it; the handlers it left are off the stack.
// Should the program's handler fail as well, the backend's box still tells
// of the first error; nothing may leave the loop.
void Uncaught(Ui& ui, std::string_view description) {
  try {
    if (ui.onUncaught) {
      try {
        ui.onUncaught(ui.onUncaughtContext, description);
        return;
      } catch (const std::exception&) {
      }
    }
    ui.backend.ShowUncaught(description);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%.*s (%s)\n", static_cast<int>(description.size()), description.data(), e.what());
  }
}

template <class Fn>
auto Guard(Ui& ui, Fn&& fn) {
  using R = decltype(fn());
  try {
    return fn();
  } catch (const vb::Error& e) {
    Uncaught(ui, e.description);
  } catch (const std::exception& e) {
    Uncaught(ui, e.what());
  }
  Collect(ui);
  if constexpr (!std::is_void_v<R>) return R{};
}

// After an outermost handler of a loop: the loop delivers what it queued.
void AfterEvent(Ui& ui) {
  if (ui.depth == ui.loopDepth) DeliverPending(ui);
  Collect(ui);
}

template <class H, class... A>
void Call(Ui& ui, Control& c, int event, const H& handler, A&&... args) {
  if (!handler) return;
  Fire(ui, c.id, event, [&] { handler(c, std::forward<A>(args)...); });
}

template <class H, class... A>
void CallForm(Ui& ui, Form& f, int event, const H& handler, A&&... args) {
  if (!handler) return;
  Fire(ui, f.id, event, [&] { handler(f, std::forward<A>(args)...); });
}

// A form's Resize. One raised while the form's Resize runs (a size that
// arrives during its DoEvents) runs again once it returns, at the size the
// form has then, so no size goes untold.
void RaiseResize(Ui& ui, Form& form) {
  if (!form.on.Resize) return;
  const std::pair<uint64_t, int> key{form.id, kResize};
  auto again = [&] { return std::find(ui.resizeAgain.begin(), ui.resizeAgain.end(), form.id); };
  if (std::find(ui.running.begin(), ui.running.end(), key) != ui.running.end()) {
    if (again() == ui.resizeAgain.end()) ui.resizeAgain.push_back(form.id);
    return;
  }
  for (int pass = 0; pass < 4; ++pass) {
    CallForm(ui, form, kResize, form.on.Resize);
    auto it = again();
    if (it == ui.resizeAgain.end()) break;
    ui.resizeAgain.erase(it);
  }
}

bool TakesFocus(Kind k) {
  switch (k) {
    case Kind::TextBox: case Kind::CommandButton: case Kind::CheckBox: case Kind::OptionButton:
    case Kind::PictureBox: case Kind::ListBox: case Kind::ComboBox: case Kind::HScrollBar:
    case Kind::VScrollBar: case Kind::Grid: case Kind::TabStrip:
      return true;
    default:
      return false;
  }
}

// The window a form is shown in: its own, or that of the form it is hosted in.
Form& TopForm(Form& f) {
  Form* p = &f;
  for (int guard = 0; p->host && p->host->form && guard < 16; ++guard) p = p->host->form;
  return *p;
}

bool Shown(const Form& f) {
  if (!f.visible) return false;
  return !f.host || (f.host->visible && f.host->form && Shown(*f.host->form));
}

bool Usable(const Control& c) {
  for (const Control* p = &c; p; p = p->container)
    if (!p->visible || !p->enabled) return false;
  return c.form && Shown(*c.form);
}

// Whether the user's input may reach this control now.
bool Accepts(Ui& ui, Control& c) {
  if (!Usable(c)) return false;
  return ui.modal.empty() || &TopForm(*c.form) == ui.modal.back();
}

bool InForm(const Control* c, const Form& f) { return c && c->form == &f; }

void Purge(Ui& ui, const Form& f) {
  std::erase_if(ui.pending, [&](const Ui::Pending& p) { return p.form == &f || InForm(p.control, f); });
  if (InForm(ui.focus, f)) ui.focus = nullptr;
  if (ui.active == &f) ui.active = nullptr;
  std::erase(ui.modal, &f);
}

// Forms shown inside a control that goes away are hidden and lose their host.
void ReleaseHosted(Ui& ui, const Control& c) {
  for (auto& f : ui.forms)
    if (f->host == &c) {
      if (f->visible) Hide(ui, *f);
      f->host = nullptr;
    }
}

void QueueFocus(Ui& ui, Control* to) {
  if (ui.focus == to) return;
  if (ui.focus) ui.pending.push_back({Ui::Pending::LostFocus, ui.focus, nullptr});
  if (to) ui.pending.push_back({Ui::Pending::GotFocus, to, nullptr});
  ui.focus = to;
}

void QueueActivate(Ui& ui, Form* to) {
  if (ui.active == to) return;
  if (ui.active) ui.pending.push_back({Ui::Pending::Deactivate, nullptr, ui.active});
  if (to) ui.pending.push_back({Ui::Pending::Activate, nullptr, to});
  ui.active = to;
}

[[noreturn]] void InvalidValue() { vb::Raise(380, "Invalid property value"); }

bool IsList(const Control& c) { return c.kind == Kind::ListBox || c.kind == Kind::ComboBox; }
bool IsText(const Control& c) { return c.kind == Kind::TextBox || c.kind == Kind::ComboBox; }

void Defaults(Control& c) {
  switch (c.kind) {
    case Kind::Toolbar: c.height = 420; c.width = 4800; break;
    case Kind::StatusBar: c.height = 300; c.width = 4800; break;
    case Kind::HScrollBar: c.height = 255; c.width = 1215; c.max = 32767; c.largeChange = 1; break;
    case Kind::VScrollBar: c.width = 255; c.height = 1215; c.max = 32767; c.largeChange = 1; break;
    case Kind::Label: c.height = 255; break;
    case Kind::TextBox: c.height = 285; c.borderStyle = 1; break;
    case Kind::PictureBox: c.width = 1215; c.height = 1215; c.borderStyle = 1; break;
    case Kind::Grid: c.width = 2400; c.height = 1500; c.grid.cells.assign(4, {}); break;
    case Kind::Timer: c.width = c.height = 0; c.visible = false; c.tabStop = false; break;
    default: break;
  }
  if (!TakesFocus(c.kind)) c.tabStop = false;
}

}  // namespace

Ui::~Ui() = default;

// ---- Grid ----------------------------------------------------------------

const std::string& Grid::TextMatrix(int32_t r, int32_t c) const {
  if (r < 0 || r >= rows || c < 0 || c >= cols) vb::Raise(381, "Subscript out of range");
  return cells[static_cast<size_t>(r) * cols + c];
}

void Grid::SetTextMatrix(int32_t r, int32_t c, std::string text) {
  if (r < 0 || r >= rows || c < 0 || c >= cols) vb::Raise(381, "Subscript out of range");
  cells[static_cast<size_t>(r) * cols + c] = std::move(text);
  ++revision;
}

void Grid::Resize(int32_t newRows, int32_t newCols) {
  if (newRows < 0 || newCols < 0) InvalidValue();
  std::vector<std::string> next(static_cast<size_t>(newRows) * newCols);
  for (int32_t r = 0; r < std::min(rows, newRows); ++r)
    for (int32_t c = 0; c < std::min(cols, newCols); ++c)
      next[static_cast<size_t>(r) * newCols + c] = std::move(cells[static_cast<size_t>(r) * cols + c]);
  cells = std::move(next);
  rows = newRows;
  cols = newCols;
  colWidth.resize(newCols, 0);
  fixedRows = std::min(fixedRows, rows);
  fixedCols = std::min(fixedCols, cols);
  row = std::clamp(row, 0, std::max(rows - 1, 0));
  col = std::clamp(col, 0, std::max(cols - 1, 0));
  ++revision;
}

// ---- Controls, menus, forms -------------------------------------------------

ToolButton& Control::Button(int16_t i) {
  if (i < 1 || i > static_cast<int>(buttons.size())) vb::Raise(35600, "Index out of bounds");
  return buttons[i - 1];
}

StatusPanel& Control::Panel(int16_t i) {
  if (i < 1 || i > static_cast<int>(panels.size())) vb::Raise(35600, "Index out of bounds");
  return panels[i - 1];
}

MenuItem& MenuItem::Add(std::string itemName, std::string itemCaption, int16_t itemIndex) {
  auto m = std::make_unique<MenuItem>();
  m->name = std::move(itemName);
  m->caption = std::move(itemCaption);
  m->index = itemIndex;
  m->form = form;
  m->id = form && form->ui ? form->ui->nextId++ : 0;
  items.push_back(std::move(m));
  return *items.back();
}

Control& Form::Add(Kind kind, std::string controlName, Control* container, int16_t controlIndex) {
  assert(ui && "forms are made by Load");
  assert(!container || container->form == this);
  auto c = std::make_unique<Control>();
  c->kind = kind;
  c->name = std::move(controlName);
  c->index = controlIndex;
  c->form = this;
  c->container = container;
  c->id = ui->nextId++;
  Defaults(*c);
  controls.push_back(std::move(c));
  return *controls.back();
}

Control* Form::Find(std::string_view controlName, int16_t controlIndex) {
  for (auto& c : controls)
    if (c->name == controlName && c->index == controlIndex) return c.get();
  return nullptr;
}

Control& Form::Get(std::string_view controlName, int16_t controlIndex) {
  if (Control* c = Find(controlName, controlIndex)) return *c;
  vb::Raise(340, "Control array element '" + std::string(controlName) + "' doesn't exist");
}

MenuItem& Form::AddMenu(std::string menuName, std::string menuCaption, int16_t menuIndex) {
  auto m = std::make_unique<MenuItem>();
  m->name = std::move(menuName);
  m->caption = std::move(menuCaption);
  m->index = menuIndex;
  m->form = this;
  m->id = ui ? ui->nextId++ : 0;
  menus.push_back(std::move(m));
  return *menus.back();
}

namespace {
MenuItem* FindIn(std::vector<std::unique_ptr<MenuItem>>& items, std::string_view name, int16_t index) {
  for (auto& m : items) {
    if (m->name == name && m->index == index) return m.get();
    if (MenuItem* sub = FindIn(m->items, name, index)) return sub;
  }
  return nullptr;
}
}  // namespace

MenuItem* Form::FindMenu(std::string_view menuName, int16_t menuIndex) {
  return FindIn(menus, menuName, menuIndex);
}

MenuItem& Form::Menu(std::string_view menuName, int16_t menuIndex) {
  if (MenuItem* m = FindMenu(menuName, menuIndex)) return *m;
  vb::Raise(340, "Control array element '" + std::string(menuName) + "' doesn't exist");
}

// ---- Forms ---------------------------------------------------------------------

void Register(Ui& ui, std::string name, FormDesign design) {
  ui.designs[std::move(name)] = std::move(design);
}

Form* FindForm(Ui& ui, std::string_view name) {
  for (auto& f : ui.forms)
    if (f->name == name) return f.get();
  return nullptr;
}

Form& Load(Ui& ui, std::string_view name) {
  if (Form* f = FindForm(ui, name)) return *f;
  auto design = ui.designs.find(name);
  if (design == ui.designs.end()) throw std::invalid_argument("no design for form " + std::string(name));
  auto owned = std::make_unique<Form>();
  Form& f = *owned;
  f.name = std::string(name);
  f.ui = &ui;
  f.id = ui.nextId++;
  ui.forms.push_back(std::move(owned));
  design->second(f);
  CallForm(ui, f, kLoad, f.on.Load);
  AfterEvent(ui);
  return f;
}

namespace {
// The placement of a form's first showing, by its StartUp kind.
void Place(Ui& ui, Form& form) {
  if (form.host || form.startUp == StartUp::Manual) return;
  if (form.startUp == StartUp::Automatic && (form.left != 0 || form.top != 0)) return;
  Form* owner = nullptr;
  for (auto& f : ui.forms)
    if (!f->host && f.get() != &form) {
      owner = f.get();
      break;
    }
  float x, y, w, h;
  if (owner && form.startUp != StartUp::CenterScreen) {
    x = owner->left;
    y = owner->top;
    w = owner->width;
    h = owner->height;
  } else {
    int32_t sw, sh;
    ui.backend.ScreenSize(sw, sh);
    x = y = 0;
    w = sw * kTwipsPerPixel;
    h = sh * kTwipsPerPixel;
  }
  // Whole pixels, and never off the top-left of the screen.
  form.left = std::max(0.0f, std::round((x + (w - form.width) / 2) / kTwipsPerPixel) * kTwipsPerPixel);
  form.top = std::max(0.0f, std::round((y + (h - form.height) / 2) / kTwipsPerPixel) * kTwipsPerPixel);
}
}  // namespace

void Refresh(Ui& ui) { ui.backend.Refresh(); }

void Show(Ui& ui, Form& form, bool modal) {
  if (modal && form.visible) vb::Raise(400, "Form already displayed; can't show modally");
  if (!form.shownOnce) Place(ui, form);
  form.visible = true;
  LayoutDocked(ui, form);
  if (!form.shownOnce) {
    form.shownOnce = true;
    RaiseResize(ui, form);
  }
  if (!form.host) QueueActivate(ui, &form);
  if (!modal) {
    ui.backend.Show(form, false);
    AfterEvent(ui);
    return;
  }
  // A modal loop runs inside this call: Activate comes first, and the form
  // outlives an unload inside the loop until this call returns.
  ui.modal.push_back(&form);
  DeliverPending(ui);
  const int32_t outerLoop = ui.loopDepth;
  {
    ++ui.depth;
    ui.loopDepth = ui.depth;
    struct Leave {  // also when the loop ends by an error
      Ui& ui;
      Form* form;
      int32_t outerLoop;
      ~Leave() {
        std::erase(ui.modal, form);
        --ui.depth;
        ui.loopDepth = outerLoop;
      }
    } leave{ui, &form, outerLoop};
    ui.backend.Show(form, true);
  }
  AfterEvent(ui);
}

void Hide(Ui& ui, Form& form) {
  if (!form.visible) return;
  form.visible = false;
  if (InForm(ui.focus, form)) ui.focus = nullptr;
  if (ui.active == &form) ui.active = nullptr;
  ui.backend.Hide(form);
}

bool Unload(Ui& ui, Form& form) {
  auto it = std::find_if(ui.forms.begin(), ui.forms.end(), [&](auto& f) { return f.get() == &form; });
  if (it == ui.forms.end()) return true;  // unloaded already
  int16_t cancel = 0;
  CallForm(ui, form, kUnload, form.on.Unload, cancel);
  if (cancel != 0) return false;
  it = std::find_if(ui.forms.begin(), ui.forms.end(), [&](auto& f) { return f.get() == &form; });
  if (it == ui.forms.end()) return true;  // its handler unloaded it
  Hide(ui, form);
  for (auto& c : form.controls) ReleaseHosted(ui, *c);
  Purge(ui, form);
  ui.backend.Destroy(form);
  ui.unloaded.push_back(std::move(*it));
  ui.forms.erase(std::find_if(ui.forms.begin(), ui.forms.end(), [](auto& f) { return !f; }));
  AfterEvent(ui);
  return true;
}

Control& LoadElement(Form& form, std::string_view name, int16_t index) {
  if (form.Find(name, index)) vb::Raise(360, "Object already loaded");
  const Control* first = nullptr;
  for (auto& c : form.controls)
    if (c->name == name && c->index >= 0 && (!first || c->index < first->index)) first = c.get();
  if (!first) vb::Raise(340, "Control array element '" + std::string(name) + "' doesn't exist");
  auto c = std::make_unique<Control>(*first);
  c->index = index;
  c->id = form.ui->nextId++;
  c->visible = false;
  form.controls.push_back(std::move(c));
  return *form.controls.back();
}

void UnloadElement(Ui& ui, Control& control) {
  Form& f = *control.form;
  auto it = std::find_if(f.controls.begin(), f.controls.end(), [&](auto& c) { return c.get() == &control; });
  if (it == f.controls.end()) return;
  for (auto& c : f.controls)
    if (c->container == &control) vb::Raise(5, "Invalid procedure call or argument");
  ReleaseHosted(ui, control);
  std::erase_if(ui.pending, [&](const Ui::Pending& p) { return p.control == &control; });
  if (ui.focus == &control) ui.focus = nullptr;
  ui.unloadedControls.push_back(std::move(*it));
  f.controls.erase(it);
  Collect(ui);
}

// ---- Geometry ------------------------------------------------------------------

float ClientWidth(Ui& ui, const Form& form) {
  const FrameMetrics m = ui.backend.Frame(form);
  return std::max(0.0f, form.width - 2 * m.border * kTwipsPerPixel);
}

float ShownWidth(Ui& ui, const Form& form) { return std::max(form.width, ui.backend.ShownWidth(form)); }

float ClientHeight(Ui& ui, const Form& form) {
  const FrameMetrics m = ui.backend.Frame(form);
  return std::max(0.0f, form.height - (m.caption + 2 * m.border + m.menuBar) * kTwipsPerPixel);
}

void LayoutDocked(Ui& ui, Form& form) {
  std::vector<Control*> docked;
  for (auto& c : form.controls)
    if (!c->container && c->align != Align::None && c->visible) docked.push_back(c.get());
  std::stable_sort(docked.begin(), docked.end(), [](auto* a, auto* b) { return a->dockOrder < b->dockOrder; });
  float x0 = 0, y0 = 0, x1 = ClientWidth(ui, form), y1 = ClientHeight(ui, form);
  for (Control* c : docked) {
    switch (c->align) {
      case Align::Top: c->left = x0; c->top = y0; c->width = x1 - x0; y0 += c->height; break;
      case Align::Bottom: c->left = x0; c->top = y1 - c->height; c->width = x1 - x0; y1 -= c->height; break;
      case Align::Left: c->left = x0; c->top = y0; c->height = y1 - y0; x0 += c->width; break;
      case Align::Right: c->left = x1 - c->width; c->top = y0; c->height = y1 - y0; x1 -= c->width; break;
      case Align::None: break;
    }
  }
}

void SetAlign(Form& form, Control& control, Align align) {
  (void)form;
  control.align = align;
  control.dockOrder = form.ui->nextDock++;
}

void Move(Ui& ui, Form& form, float left, float top, float width, float height) {
  const bool resized = width != form.width || height != form.height;
  form.left = left;
  form.top = top;
  form.width = width;
  form.height = height;
  if (!resized) return;
  LayoutDocked(ui, form);
  if (form.shownOnce) {
    RaiseResize(ui, form);
    AfterEvent(ui);
  }
}

void SetWindowState(Ui& ui, Form& form, WindowState state) {
  if (form.windowState == state) return;
  form.windowState = state;
  if (form.shownOnce) {
    RaiseResize(ui, form);
    AfterEvent(ui);
  }
}

void Move(Ui& ui, Control& control, float left, float top, float width, float height) {
  if (width < 0 || height < 0) InvalidValue();
  const bool resized = width != control.width || height != control.height;
  control.left = left;
  control.top = top;
  control.width = width;
  control.height = height;
  if (resized && control.kind == Kind::PictureBox) {
    Call(ui, control, kResize, control.on.Resize);
    AfterEvent(ui);
  }
}

float StackUnplaced(Form& form, Control* container, float top, float margin, float gap) {
  float y = top, bottom = top;
  for (auto& c : form.controls) {
    if (c->container != container || c->align != Align::None || c->kind == Kind::Timer) continue;
    if (c->left != 0 || c->top != 0) continue;
    c->left = margin;
    c->top = y;
    bottom = y + c->height;
    y = bottom + gap;
  }
  return bottom;
}

void ScreenOrigin(Ui& ui, const Control& control, float& x, float& y) {
  x = y = 0;
  for (const Control* c = &control; c; c = c->container) {
    x += c->left;
    y += c->top;
  }
  const Form& f = *control.form;
  if (f.host) {
    float hx, hy;
    ScreenOrigin(ui, *f.host, hx, hy);
    x += hx + f.left;
    y += hy + f.top;
    return;
  }
  const FrameMetrics m = ui.backend.Frame(f);
  x += f.left + m.border * kTwipsPerPixel;
  y += f.top + (m.border + m.caption + m.menuBar) * kTwipsPerPixel;
}

void ZOrder(Control& control, int16_t position) {
  auto& list = control.form->controls;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == &control; });
  if (it == list.end()) return;
  auto owned = std::move(*it);
  list.erase(it);
  if (position == 0) list.push_back(std::move(owned));
  else list.insert(list.begin(), std::move(owned));
}

void ClientPixels(const Control& control, int32_t& widthPx, int32_t& heightPx) {
  const int32_t border = control.borderStyle != 0 ? 2 : 0;
  widthPx = std::max(0, static_cast<int32_t>(control.width / kTwipsPerPixel + 0.5f) - 2 * border);
  heightPx = std::max(0, static_cast<int32_t>(control.height / kTwipsPerPixel + 0.5f) - 2 * border);
}

void PixelsToScale(const Control& c, float xPx, float yPx, float& x, float& y) {
  x = xPx * kTwipsPerPixel, y = yPx * kTwipsPerPixel;
  if (c.kind != Kind::PictureBox || c.scale.mode == Scale::Twips) return;
  if (c.scale.mode == Scale::Pixels) {
    x = xPx, y = yPx;
    return;
  }
  int32_t w, h;
  ClientPixels(c, w, h);
  x = c.scale.left + (w > 0 ? xPx * c.scale.width / w : 0);
  y = c.scale.top + (h > 0 ? yPx * c.scale.height / h : 0);
}

void SetScale(Ui& ui, Control& picture, float x1, float y1, float x2, float y2) {
  (void)ui;
  picture.scale = {Scale::User, x1, y1, x2 - x1, y2 - y1};
}

void ButtonSpan(const Control& toolbar, int16_t button, float& left, float& width) {
  float x = 0;
  left = width = 0;
  for (int i = 1; i <= static_cast<int>(toolbar.buttons.size()); ++i) {
    const ToolButton& b = toolbar.buttons[i - 1];
    float w = toolbar.buttonWidth;
    if (b.style == ToolButton::Separator) w = b.width > 0 ? b.width : 120;
    else if (b.style == ToolButton::Placeholder) w = b.width;
    else if (b.style == ToolButton::DropDown) w = toolbar.buttonWidth + 180;
    if (!b.visible) w = 0;
    if (i == button) {
      left = x;
      width = w;
      return;
    }
    x += w;
  }
}

// ---- What the program calls ----------------------------------------------------

void SetFocus(Ui& ui, Control& control) {
  if (!TakesFocus(control.kind) || !Usable(control)) vb::Raise(5, "Invalid procedure call or argument");
  QueueFocus(ui, &control);
}

void SetText(Ui& ui, Control& control, std::string text) {
  if (control.text == text) return;
  control.text = std::move(text);
  control.selStart = 0;
  control.selLength = 0;
  Call(ui, control, kChange, control.on.Change);
  AfterEvent(ui);
}

void SetValue(Ui& ui, Control& c, int32_t value) {
  switch (c.kind) {
    case Kind::CheckBox:
      if (value < 0 || value > 2) InvalidValue();
      if (c.value == value) return;
      c.value = value;
      Call(ui, c, kClick, c.on.Click);
      break;
    case Kind::OptionButton:
      value = value != 0;
      if (c.value == value) return;
      c.value = value;
      if (value)
        for (auto& o : c.form->controls)
          if (o.get() != &c && o->kind == Kind::OptionButton && o->container == c.container) o->value = 0;
      if (value) Call(ui, c, kClick, c.on.Click);
      break;
    case Kind::HScrollBar: case Kind::VScrollBar:
      if (value < std::min(c.min, c.max) || value > std::max(c.min, c.max)) InvalidValue();
      if (c.value == value) return;
      c.value = value;
      Call(ui, c, kChange, c.on.Change);
      break;
    case Kind::ProgressBar:
      if (value < c.min || value > c.max) InvalidValue();
      c.value = value;
      break;
    default:
      c.value = value;
      break;
  }
  AfterEvent(ui);
}

void SetListIndex(Ui& ui, Control& c, int32_t index) {
  if (index < -1 || index >= static_cast<int32_t>(c.items.size())) InvalidValue();
  if (c.listIndex == index) return;
  c.listIndex = index;
  if (c.kind == Kind::ComboBox && index >= 0) c.text = c.items[index];
  Call(ui, c, kClick, c.on.Click);
  AfterEvent(ui);
}

void AddItem(Control& list, std::string text, int32_t index) {
  const auto n = static_cast<int32_t>(list.items.size());
  if (index < -1 || index > n) vb::Raise(5, "Invalid procedure call or argument");
  if (index < 0) index = n;
  list.items.insert(list.items.begin() + index, std::move(text));
  list.itemData.resize(n, 0);
  list.itemData.insert(list.itemData.begin() + index, 0);
  if (list.listIndex >= index) ++list.listIndex;
}

void RemoveItem(Control& list, int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(list.items.size())) vb::Raise(5, "Invalid procedure call or argument");
  list.items.erase(list.items.begin() + index);
  list.itemData.resize(list.items.size() + 1, 0);
  list.itemData.erase(list.itemData.begin() + index);
  if (list.listIndex == index) list.listIndex = -1;
  else if (list.listIndex > index) --list.listIndex;
}

void ClearList(Control& list) {
  list.items.clear();
  list.itemData.clear();
  list.listIndex = -1;
}

void DeliverPending(Ui& ui) {
  if (ui.delivering) return;
  ui.delivering = true;
  struct Done { Ui& ui; ~Done() { ui.delivering = false; } } done{ui};
  while (!ui.pending.empty()) {
    const Ui::Pending p = ui.pending.front();
    ui.pending.pop_front();
    switch (p.what) {
      case Ui::Pending::LostFocus: Call(ui, *p.control, kLostFocus, p.control->on.LostFocus); break;
      case Ui::Pending::GotFocus: Call(ui, *p.control, kGotFocus, p.control->on.GotFocus); break;
      case Ui::Pending::Deactivate: CallForm(ui, *p.form, kDeactivate, p.form->on.Deactivate); break;
      case Ui::Pending::Activate: CallForm(ui, *p.form, kActivate, p.form->on.Activate); break;
    }
  }
}

void DoEvents(Ui& ui) {
  DeliverPending(ui);
  ui.backend.PumpEvents();
  DeliverPending(ui);
}

// ---- The user's input -------------------------------------------------------------

namespace {
// Every input starts like a new message from the loop.
bool Begin(Ui& ui, Control& c) {
  DeliverPending(ui);
  return Accepts(ui, c);
}
}  // namespace

void UserMouse(Ui& ui, Control& c, MouseAction action, int16_t button, int16_t shift, float xPx, float yPx) {
  return Guard(ui, [&] {
    if (!Begin(ui, c)) return;
    MouseEvent e{button, shift, 0, 0};
    PixelsToScale(c, xPx, yPx, e.x, e.y);
    switch (action) {
      case MouseAction::Down: Call(ui, c, kMouseDown, c.on.MouseDown, e); break;
      case MouseAction::Move: Call(ui, c, kMouseMove, c.on.MouseMove, e); break;
      case MouseAction::Up: Call(ui, c, kMouseUp, c.on.MouseUp, e); break;
    }
    AfterEvent(ui);
  });
}

namespace {
// After a click on a box or a button of a form that leaves the keys: where
// the click left them with the control (the window system gives a clicked
// control the focus), they go where the form's own click sends them.
void KeysBackAfterClick(Ui& ui, Control& c) {
  const bool untyped = c.kind == Kind::CheckBox || c.kind == Kind::OptionButton ||
                       c.kind == Kind::CommandButton || c.kind == Kind::PictureBox;
  Form* f = c.form;
  if (untyped && f && f->leavesKeys && ui.focus == &c && f->on.Click) f->on.Click(*f);
}
}  // namespace

void UserClick(Ui& ui, Control& c) {
  return Guard(ui, [&] {
    if (!Begin(ui, c)) return;
    // The click may unload the control's form: the control is found again
    // by the focus, which its unloading clears.
    const uint64_t id = c.id;
    auto keysBack = [&] {
      if (ui.focus && ui.focus->id == id) KeysBackAfterClick(ui, *ui.focus);
    };
    if (c.kind == Kind::CheckBox) {
      c.value = c.value == 1 ? 0 : 1;
    } else if (c.kind == Kind::OptionButton) {
      if (c.value != 1) SetValue(ui, c, 1);
      keysBack();
      return;
    }
    Call(ui, c, kClick, c.on.Click);
    keysBack();
    AfterEvent(ui);
  });
}

void UserDropDown(Ui& ui, Control& c) {
  return Guard(ui, [&] {
    if (!Begin(ui, c)) return;
    Call(ui, c, kDropDown, c.on.DropDown);
    AfterEvent(ui);
  });
}

void UserDblClick(Ui& ui, Control& c) {
  return Guard(ui, [&] {
    if (!Begin(ui, c)) return;
    Call(ui, c, kDblClick, c.on.DblClick);
    AfterEvent(ui);
  });
}

int16_t UserKeyDown(Ui& ui, Control& c, int16_t keyCode, int16_t shift) {
  return Guard(ui, [&]() -> int16_t {
    if (!Begin(ui, c)) return 0;
    KeyEvent e{keyCode, shift};
    if (ui.onKeyPreview) ui.onKeyPreview(ui.onKeyPreviewContext, e.keyCode, e.shift);
    if (e.keyCode != 0) Call(ui, c, kKeyDown, c.on.KeyDown, e);
    AfterEvent(ui);
    return e.keyCode;
  });
}

int16_t UserKeyPress(Ui& ui, Control& c, int16_t keyAscii) {
  return Guard(ui, [&]() -> int16_t {
    if (!Begin(ui, c)) return 0;
    Call(ui, c, kKeyPress, c.on.KeyPress, keyAscii);
    AfterEvent(ui);
    return keyAscii;
  });
}

void UserKeyUp(Ui& ui, Control& c, int16_t keyCode, int16_t shift) {
  return Guard(ui, [&] {
    if (!Begin(ui, c)) return;
    KeyEvent e{keyCode, shift};
    Call(ui, c, kKeyUp, c.on.KeyUp, e);
    AfterEvent(ui);
  });
}

void UserEdit(Ui& ui, Control& c, std::string text, int32_t selStart) {
  return Guard(ui, [&] {
    if (!Begin(ui, c) || c.locked) return;
    c.selStart = std::clamp<int32_t>(selStart, 0, static_cast<int32_t>(text.size()));
    c.selLength = 0;
    if (c.text == text) return;
    c.text = std::move(text);
    Call(ui, c, kChange, c.on.Change);
    AfterEvent(ui);
  });
}

void UserCaret(Ui& ui, Control& c, int32_t selStart, int32_t selLength) {
  (void)ui;
  const auto n = static_cast<int32_t>(c.text.size());
  c.selStart = std::clamp(selStart, 0, n);
  c.selLength = std::clamp(selLength, 0, n - c.selStart);
}

void UserSelect(Ui& ui, Control& c, int32_t listIndex) {
  return Guard(ui, [&] {
    if (!Begin(ui, c) || !IsList(c)) return;
    if (listIndex < -1 || listIndex >= static_cast<int32_t>(c.items.size())) return;
    if (c.listIndex == listIndex) return;
    SetListIndex(ui, c, listIndex);
  });
}

void UserScroll(Ui& ui, Control& c, int32_t value, bool dragging) {
  return Guard(ui, [&] {
    if (!Begin(ui, c)) return;
    value = std::clamp(value, std::min(c.min, c.max), std::max(c.min, c.max));
    // A drag raises Scroll while it moves and Change once when it ends.
    const bool changed = c.value != value || (!dragging && c.scrolling);
    c.value = value;
    c.scrolling = dragging;
    if (dragging) Call(ui, c, kScroll, c.on.Scroll);
    else if (changed) Call(ui, c, kChange, c.on.Change);
    AfterEvent(ui);
  });
}

void UserGridCell(Ui& ui, Control& c, int32_t row, int32_t col) {
  return Guard(ui, [&] {
    if (!Begin(ui, c) || row < 0 || row >= c.grid.rows || col < 0 || col >= c.grid.cols) return;
    c.grid.row = row;
    c.grid.col = col;
    c.grid.selRow = c.grid.selCol = -1;
    Call(ui, c, kClick, c.on.Click);
    AfterEvent(ui);
  });
}

void UserGridBlock(Ui& ui, Control& c, int32_t selRow, int32_t selCol) {
  return Guard(ui, [&] {
    if (!Begin(ui, c) || selRow < 0 || selRow >= c.grid.rows || selCol < 0 || selCol >= c.grid.cols) return;
    c.grid.selRow = selRow;
    c.grid.selCol = selCol;
    AfterEvent(ui);
  });
}

void UserTab(Ui& ui, Control& c, int16_t tab) {
  return Guard(ui, [&] {
    if (!Begin(ui, c) || tab < 1 || tab > static_cast<int>(c.tabs.size())) return;
    c.selectedTab = tab;
    Call(ui, c, kClick, c.on.Click);
    AfterEvent(ui);
  });
}

void UserToolButton(Ui& ui, Control& c, int16_t button) {
  return Guard(ui, [&] {
    if (!Begin(ui, c) || button < 1 || button > static_cast<int>(c.buttons.size())) return;
    ToolButton& b = c.buttons[button - 1];
    if (!b.enabled || !b.visible || b.style == ToolButton::Separator || b.style == ToolButton::Placeholder) return;
    if (b.style == ToolButton::Check) b.value = b.value ? 0 : 1;
    if (b.style == ToolButton::Group) {
      // A run of group buttons between separators is one radio group.
      auto run = [&](int i) { return i >= 1 && i <= static_cast<int>(c.buttons.size()) &&
                                     c.buttons[i - 1].style != ToolButton::Separator; };
      for (int i = button - 1; run(i); --i)
        if (c.buttons[i - 1].style == ToolButton::Group) c.buttons[i - 1].value = 0;
      for (int i = button + 1; run(i); ++i)
        if (c.buttons[i - 1].style == ToolButton::Group) c.buttons[i - 1].value = 0;
      b.value = 1;
    }
    Call(ui, c, kButtonClick, c.on.ButtonClick, button);
    AfterEvent(ui);
  });
}

void UserToolMenu(Ui& ui, Control& c, int16_t button, int16_t entry) {
  return Guard(ui, [&] {
    if (!Begin(ui, c) || button < 1 || button > static_cast<int>(c.buttons.size())) return;
    const ToolButton& b = c.buttons[button - 1];
    if (!b.enabled || entry < 1 || entry > static_cast<int>(b.menu.size()) || !b.menu[entry - 1].enabled) return;
    Call(ui, c, kButtonMenuClick, c.on.ButtonMenuClick, button, entry);
    AfterEvent(ui);
  });
}

void UserPanel(Ui& ui, Control& c, int16_t panel) {
  return Guard(ui, [&] {
    if (!Begin(ui, c) || panel < 1 || panel > static_cast<int>(c.panels.size())) return;
    Call(ui, c, kPanelClick, c.on.PanelClick, panel);
    AfterEvent(ui);
  });
}

void UserTimer(Ui& ui, Control& c) {
  return Guard(ui, [&] {
    DeliverPending(ui);
    if (!c.enabled || c.interval <= 0 || !c.form) return;
    Call(ui, c, kTimer, c.on.Timer);
    AfterEvent(ui);
  });
}

void UserMenu(Ui& ui, MenuItem& item) {
  return Guard(ui, [&] {
    DeliverPending(ui);
    if (!item.enabled || !item.visible || !item.form || !Shown(*item.form)) return;
    if (!ui.modal.empty() && &TopForm(*item.form) != ui.modal.back()) return;
    if (!item.Click) return;
    Fire(ui, item.id, kMenuClick, [&] { item.Click(item); });
    AfterEvent(ui);
  });
}

void UserFocus(Ui& ui, Control& c) {
  if (!TakesFocus(c.kind) || !Accepts(ui, c)) return;
  QueueFocus(ui, &c);
}

void UserActivate(Ui& ui, Form& form) {
  if (!form.visible || form.host) return;
  QueueActivate(ui, &form);
}

void UserFormClick(Ui& ui, Form& form) {
  return Guard(ui, [&] {
    DeliverPending(ui);
    if (!form.visible || !form.on.Click) return;
    form.on.Click(form);
    AfterEvent(ui);
  });
}

void UserMoved(Ui& ui, Form& form, float left, float top, float width, float height) {
  return Guard(ui, [&] {
    DeliverPending(ui);
    Move(ui, form, left, top, width, height);
  });
}

void UserFrameChanged(Ui& ui, Form& form) {
  return Guard(ui, [&] {
    DeliverPending(ui);
    LayoutDocked(ui, form);
    if (form.shownOnce) {
      RaiseResize(ui, form);
      AfterEvent(ui);
    }
  });
}

bool UserClose(Ui& ui, Form& form) {
  return Guard(ui, [&]() -> bool {
    DeliverPending(ui);
    if (!ui.modal.empty() && &form != ui.modal.back()) return false;
    return Unload(ui, form);
  });
}

void Backend::ShowUncaught(std::string_view description) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(description.size()), description.data());
}

// ---- Default text editing -----------------------------------------------------------

namespace {
void ReplaceSelection(Ui& ui, Control& c, std::string_view with) {
  std::string t = c.text;
  const auto start = static_cast<size_t>(std::clamp<int32_t>(c.selStart, 0, static_cast<int32_t>(t.size())));
  const auto len = std::min(static_cast<size_t>(std::max(c.selLength, 0)), t.size() - start);
  t.replace(start, len, with);
  if (c.maxLength > 0 && static_cast<int32_t>(t.size()) > c.maxLength) return;
  UserEdit(ui, c, std::move(t), static_cast<int32_t>(start + with.size()));
}
}  // namespace

void EditKey(Ui& ui, Control& c, int16_t keyCode) {
  if (!IsText(c) || !Accepts(ui, c)) return;
  const auto n = static_cast<int32_t>(c.text.size());
  switch (keyCode) {
    case vk::kLeft: UserCaret(ui, c, c.selLength ? c.selStart : c.selStart - 1, 0); break;
    case vk::kRight: UserCaret(ui, c, c.selLength ? c.selStart + c.selLength : c.selStart + 1, 0); break;
    case vk::kHome: UserCaret(ui, c, 0, 0); break;
    case vk::kEnd: UserCaret(ui, c, n, 0); break;
    case vk::kDelete:
      if (c.locked) break;
      if (c.selLength == 0 && c.selStart < n) c.selLength = 1;
      ReplaceSelection(ui, c, "");
      break;
    default: break;
  }
}

void EditChar(Ui& ui, Control& c, char ch) {
  if (!IsText(c) || !Accepts(ui, c) || c.locked) return;
  if (ch == '\b') {
    if (c.selLength == 0 && c.selStart > 0) {
      --c.selStart;
      c.selLength = 1;
    }
    ReplaceSelection(ui, c, "");
    return;
  }
  if (static_cast<unsigned char>(ch) < 32 && !(c.multiLine && (ch == '\r' || ch == '\n'))) return;
  if (ch == '\r') {
    ReplaceSelection(ui, c, "\r\n");
    return;
  }
  ReplaceSelection(ui, c, std::string_view(&ch, 1));
}

}  // namespace platform::ui
