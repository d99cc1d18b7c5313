// marker/words: the form stack (forms.h).
#include "marker/words/forms.h"

#include "common/vb_window_stack.h"
#include "marker/program.h"
#include "platform/services.h"

namespace marker::words {

namespace ui = platform::ui;

namespace {

// Form numbers run to 100; the table names 21 windows, which the stack's
// slots all hold.
constexpr int16_t kHighestFormNumber = 100;

struct FormRow {
  int16_t number;
  std::string_view name;
};

constexpr FormRow kForms[] = {
    {2, "ButtonFrm"},    {7, "LoadPic"},      {10, "ScrnFrm"},    {11, "SetFrm"},     {20, "InfoFrm"},
    {21, "DrovixFrm"},   {22, "MakFilesFrm"}, {23, "MakPieceFrm"}, {24, "BatchCutFrm"}, {30, "GarFileFrm"},
    {31, "MarkFileFrm"}, {32, "PlotFrm"},     {33, "PrintFrm"},   {40, "FabricFrm"},  {41, "ContextFrm"},
    {42, "LatticeFrm"},  {43, "CpyPcsFrm"},   {44, "PartFrm"},    {45, "GroupFrm"},   {46, "AutoFrm"},
    {47, "MeasureFrm"},
};

ui::Form* LoadedForm(Program& p, std::string_view name) {
  if (!p.os || name.empty()) return nullptr;
  return ui::FindForm(p.os->windows, name);
}

}  // namespace

std::string_view MarkerFormName(int16_t number) {
  for (const FormRow& r : kForms)
    if (r.number == number) return r.name;
  return {};
}

void ShowMarkerForm(Program& p, int16_t n) {
  MarkerFormStack& s = p.words.forms;
  if (p.words.NcCutFormOpen != 0) {
    ui::Form* nc = LoadedForm(p, "ModNcCutFrm");
    if (!nc) return;
    // The batch NC window opened from the NC window goes and comes with it,
    // shown after it so that it stays in front: its buttons would lie
    // under the NC window.
    ui::Form* batch = LoadedForm(p, "BatchCutFrm");
    int16_t& batchHidden = p.words.BatchCutHidden;
    if (n == kHideAllForms) {
      if (batch && batch->visible) {
        ui::Hide(p.os->windows, *batch);
        batchHidden = 1;
      }
      ui::Hide(p.os->windows, *nc);
    } else if (n == kShowAllForms) {
      ui::Show(p.os->windows, *nc);
      if (batch && batchHidden != 0) ui::Show(p.os->windows, *batch);
      batchHidden = 0;
    }
    return;
  }
  const vb::WindowPass pass = vb::UpdateWindowStack(s.Entries, s.Count, kHighestFormNumber, n);
  for (int16_t w : vb::WindowPassOrder(s.Entries, s.Count, pass)) {
    ui::Form* f = LoadedForm(p, MarkerFormName(w));
    if (!f) continue;
    if (pass == vb::WindowPass::Show) ui::Show(p.os->windows, *f);
    else ui::Hide(p.os->windows, *f);
  }
}

void FabricScreenPlace(Program& p, float dx, float dy, float& left, float& top) {
  left = p.shell.FabricScreenX + dx;
  top = p.shell.FabricScreenY + dy;
  if (const ui::Form* main = p.os ? ui::FindForm(p.os->windows, "Marker") : nullptr)
    if (main->windowState == ui::WindowState::Normal) left += main->left, top += main->top;
}

}  // namespace marker::words
