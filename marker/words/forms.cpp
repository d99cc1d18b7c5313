// marker/words: the form stack (forms.h).
#include "marker/words/forms.h"

#include "marker/program.h"
#include "platform/services.h"

namespace marker::words {

namespace ui = platform::ui;

namespace {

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
    if (n == kHideAllForms) ui::Hide(p.os->windows, *nc);
    else if (n == kShowAllForms) ui::Show(p.os->windows, *nc);
    return;
  }
  if (n >= 1 && n <= 100) {
    for (int16_t k = 1; k <= s.Count; ++k)
      if (s.Entries[k] == n) return;
    // The table names 21 windows; the stack has room for all of them.
    if (s.Count >= kMarkerFormSlots) return;
    s.Entries[++s.Count] = n;
  } else if (n >= -100 && n <= -1) {
    for (int16_t k = 1; k <= s.Count; ++k) {
      if (s.Entries[k] != -n) continue;
      for (int16_t j = k; j < s.Count; ++j) s.Entries[j] = s.Entries[j + 1];
      s.Entries[s.Count--] = 0;
      return;
    }
  } else if (n == kHideAllForms) {
    for (int16_t k = s.Count; k >= 1; --k)
      if (ui::Form* f = LoadedForm(p, MarkerFormName(s.Entries[k]))) ui::Hide(p.os->windows, *f);
  } else if (n == kShowAllForms) {
    for (int16_t k = 1; k <= s.Count; ++k)
      if (ui::Form* f = LoadedForm(p, MarkerFormName(s.Entries[k]))) ui::Show(p.os->windows, *f);
  }
}

}  // namespace marker::words
