// cad/grading: the value-entry window (value_entry.h).
#include "cad/grading/value_entry.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cad/program.h"
#include "cad/words/form_words.h"
#include "cad/words/not_built.h"
#include "cad/words/popups.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::grading {

namespace ui = platform::ui;

namespace {

constexpr std::string_view kEnterForm = "EnterFrm";
constexpr int16_t kEnterPopup = 17;
constexpr float kTwipsPerPixel = 15;

bool GradePointCode(const std::string& name) {
  return name.size() >= 5 && (name[0] == 'x' || name[0] == 'X' || name[0] == 'y' || name[0] == 'Y');
}

void Place(ui::Control* c, float topPixels, bool visible) {
  if (!c) return;
  c->top = topPixels * kTwipsPerPixel;
  c->visible = visible;
}

// Centred on the last picked point: half its outer height above it, 3510 twips
// to its left, the point taken from drawing units to the screen through the
// view, the drawing area's place in the main window and the scrolls. Then
// kept within the drawing area that shows: the menu bar and the toolbars
// docked above or below stay in sight and in reach.
void PlaceAtPickPoint(Program& p, ui::Form& f) {
  ui::Ui& u = p.os->windows;
  ui::Form* main = ui::FindForm(u, "Tamsu");
  if (!main) return;
  const ui::Control* cad = main->Find("CadPict");
  if (!cad) return;
  const auto& m = p.shell.metrics;
  const auto& w = p.drawing.ViewWindow;
  const float q = p.drawing.PickSize;
  const ui::Control* hs = main->Find("CadPictHScroll");
  const ui::Control* vs = main->Find("CadPictVScroll");
  const bool scrolls = hs && vs && hs->visible && vs->visible;
  const float areaLeft = main->left + m.DrawAreaLeftOffset, areaTop = main->top + m.DrawAreaTopOffset;
  float left = areaLeft, top = areaTop;
  if (q > 0) {
    const float h = static_cast<float>(scrolls ? hs->value : 0), v = static_cast<float>(scrolls ? vs->value : 0);
    left += ((p.keyboard.LastPickX - w.XMin) / q - h) * kTwipsPerPixel - 3510;
    // The window's outer height as it stands, frame and title bar with it.
    top += ((w.YMax - p.keyboard.LastPickY) / q - v) * kTwipsPerPixel - std::trunc(f.height / 2);
  }
  const float areaWidth = scrolls ? hs->width : cad->width, areaHeight = scrolls ? vs->height : cad->height;
  // The far edges first: a window larger than the area keeps its top left corner in it.
  left = std::max(std::min(left, areaLeft + areaWidth - f.width), areaLeft);
  top = std::max(std::min(top, areaTop + areaHeight - f.height), areaTop);
  ui::Move(u, f, left, top, f.width, f.height);
}

// The window beside the cursor is there to be typed into: its first box
// takes the keys, and the control that had them is kept to have them back
// when the window closes (a second call while it stands keeps that one).
void TakeKeys(Program& p, ui::Form& f, bool wasShown) {
  ui::Ui& u = p.os->windows;
  auto& entry = p.command.valueEntry;
  ui::Control* box = f.Find("EnterTxt", 1);
  if (!box || !f.visible || !box->visible || !box->enabled) return;
  if (u.focus && u.focus->form != &f) {
    entry.KeysForm = u.focus->form->name;
    entry.KeysControl = u.focus->name;
    entry.KeysIndex = u.focus->index;
  } else if (!wasShown) {
    entry.KeysForm.clear();
    entry.KeysControl.clear();
    entry.KeysIndex = -1;
  }
  ui::SetFocus(u, *box);
}

}  // namespace

void PlaceValueEntryForm(Program& p) {
  if (!p.os) return;
  if (ui::Form* f = ui::FindForm(p.os->windows, kEnterForm); f && f->visible) PlaceAtPickPoint(p, *f);
}

void ShowValueEntryForm(Program& p, int16_t boxes) {
  if (!p.os || p.os->windows.designs.find(kEnterForm) == p.os->windows.designs.end()) {
    words::RefuseNotBuilt(p, "shell::EnterFrm");
    return;
  }
  ui::Ui& u = p.os->windows;
  auto& entry = p.command.valueEntry;
  ui::Form* f = ui::FindForm(u, kEnterForm);
  const bool wasShown = entry.ValueEntryShown != 0 && f && f->visible;
  if (!wasShown) {
    f = &ui::Load(u, kEnterForm);
    words::ShowPopupWindow(p, kEnterPopup);
    words::LoadGeometryFormWords(p, 3, 60);  // the caption and the grid's font
  }
  std::vector<std::string> names;
  const auto& s = p.sizeTable;
  for (int c = 0; c < s.CodeCount && static_cast<size_t>(c) < s.CodeNames.size(); ++c)
    if (!GradePointCode(s.CodeNames[static_cast<size_t>(c)])) names.push_back(s.CodeNames[static_cast<size_t>(c)]);
  const int rows = names.empty() ? 1 : static_cast<int>((names.size() - 1) / 10 + 1);
  if (!wasShown) {
    f->height = static_cast<float>(rows * 285 + 1755);
    f->width = 7005;
  }
  PlaceAtPickPoint(p, *f);

  entry.EntryBoxCount = boxes;
  const auto& prompts = p.command.record.StepPrompts;
  const int step = p.command.record.CurrentStep;  // 1-based
  const auto prompt = [&](int k) {
    return k >= 1 && k <= static_cast<int>(prompts.size()) ? prompts[static_cast<size_t>(k - 1)] : std::string();
  };
  const bool two = boxes == 2;
  Place(f->Find("EnterImg", 2), 46, two);
  Place(f->Find("OpMess", 2), 45, two);
  Place(f->Find("EnterTxt", 2), 67, two);
  Place(f->Find("EnterImg", 1), two ? 1 : 23, true);
  Place(f->Find("OpMess", 1), two ? 0 : 22, true);
  Place(f->Find("EnterTxt", 1), two ? 22 : 45, true);
  if (ui::Control* c = f->Find("OpMess", 1)) c->caption = prompt(step);
  if (ui::Control* c = f->Find("OpMess", 2)) c->caption = two ? prompt(step + 1) : std::string();
  for (int16_t k = 1; k <= 2; ++k)
    if (ui::Control* c = f->Find("EnterTxt", k)) c->text.clear();

  if (!wasShown) {
    entry.ValueEntryShown = 1;
    if (ui::Control* g = f->Find("Grid1")) {
      g->fontSize = p.settings.EnglishWords ? 10 : 12;
      g->grid.fixedRows = g->grid.fixedCols = 0;
      g->grid.Resize(rows, 10);
      g->grid.colWidth.assign(10, 690.0f);
      for (int32_t k = 0; k < rows * 10; ++k)
        g->grid.SetTextMatrix(k / 10, k % 10, static_cast<size_t>(k) < names.size() ? names[static_cast<size_t>(k)] : "");
      g->height = static_cast<float>(rows * 19 + 2) * kTwipsPerPixel;
      g->grid.row = g->grid.col = 0;
    }
    ui::Show(u, *f);
  }
  TakeKeys(p, *f, wasShown);
}

}  // namespace tamsu::grading
