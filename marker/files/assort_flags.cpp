// marker/files: the assortment flags and the copy code list (assort_flags.h).
#include "marker/files/assort_flags.h"

#include <algorithm>
#include <string>

#include "marker/program.h"
#include "marker/words/messages.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace marker::files {

namespace ui = platform::ui;

namespace {

constexpr int16_t kCopyNumbers = 200;

ui::Form* OpenForm(Program& p, std::string_view name) { return p.os ? ui::FindForm(p.os->windows, name) : nullptr; }

}  // namespace

void ResetAssortFlags(Program& p) {
  MarkerPieceSet& m = p.pieces;
  m.AssortMode = 0;
  for (int16_t c = 1; c <= std::min(m.GarmentCodeCount, kMaxMarkerCodes); ++c)
    m.Code(c).CodeAssortCount = m.Code(c).CodeAssortDelta = 0;
  if (ui::Form* f = OpenForm(p, "GarFileFrm")) {
    ui::Control& assort = f->Get("AssortCmb");
    if (assort.listIndex >= 0) assort.text.assign(1, '0');  // not = "0": gcc 12 warns falsely on it
  }
  FillCopyCodeList(p);
  // The automatic lay's rules name slots of the old lines: they are set up
  // again on its next run, at once while its panel is open.
  p.autoLay.Prepared = 0;
  if (p.autoLay.AutoLayOpen == 0) return;
  if (p.commandTables.autoLay) p.commandTables.autoLay(p);
  else words::RefuseNotBuilt(p, p.commandTables.autoLayOwner);
}

void FillCopyCodeList(Program& p) {
  MarkerPieceSet& m = p.pieces;
  if (m.AssortLineCount <= 0) return;
  const int16_t lines = std::min(m.AssortLineCount, kMaxAssortLines);
  ui::Form* f = OpenForm(p, "CpyPcsFrm");
  if (f) ui::ClearList(f->Get("CodeCmb"));
  for (int16_t j = 1; j <= lines; ++j) {
    if (f) ui::AddItem(f->Get("CodeCmb"), m.Line(j).LineCodeName);
    for (int16_t s = 1; s <= std::min(m.Line(j).LinePieceCount, kMaxKinds); ++s)
      m.SlotCopyFlag(s, j) = m.SlotMirror(s, j) != 0 ? -1 : 1;
  }
  const int16_t stockLine = m.CurrentStyleCode;
  const int16_t pieces = stockLine >= 1 && stockLine <= lines ? m.Line(stockLine).LinePieceCount : 0;
  m.CopyNumberLimit = static_cast<int16_t>(kCopyNumbers - pieces);
  if (!f) return;
  ui::Control& ids = f->Get("PatIdCmb");
  ui::ClearList(ids);
  for (int16_t n = 1; n <= pieces; ++n) ui::AddItem(ids, std::to_string(n));
  ui::Control& copies = f->Get("CpyNoCmb");
  ui::ClearList(copies);
  for (int16_t n = 0; n <= m.CopyNumberLimit; ++n) ui::AddItem(copies, std::to_string(n));
  f->Get("AllCode").value = m.AllCodeOption;
}

}  // namespace marker::files
