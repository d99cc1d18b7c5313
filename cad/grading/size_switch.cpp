// cad/grading: the switch among the size tables, their combination and the
// size lists (size_switch.h).
#include "cad/grading/size_switch.h"

#include <algorithm>
#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/geomutil/view_scale.h"
#include "cad/grading/grading.h"
#include "cad/grading/size_grid.h"
#include "cad/grading/size_table.h"
#include "cad/program.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::grading {

namespace {

namespace ui = platform::ui;

constexpr int32_t kBothExtraTablesColour = 255;         // red
constexpr int32_t kOneExtraTableColour = 0xC0FFC0;      // light green
constexpr int16_t kMessToolbarDrawingInfo = 23;         // InfoMess shows the current size

ui::Form* LoadedForm(Program& p, std::string_view name) {
  return p.os ? ui::FindForm(p.os->windows, name) : nullptr;
}

// The values of every code of size `from` as a column, zero past the table.
std::vector<float> SizeColumn(SizeTable& t, int16_t from, int16_t codes) {
  std::vector<float> v(static_cast<size_t>(codes));
  for (int16_t c = 1; c <= codes; ++c) v[static_cast<size_t>(c - 1)] = t.Value(c, from);
  return v;
}

// The values move to the new sizes of their names. A new size whose name
// was no remembered size's keeps what its position held, unless another
// size took that position's values.
void ValuesFollowNames(Program& p, const std::vector<std::string>& remembered) {
  SizeTable& t = p.sizeTable;
  const int16_t codes = t.CodeCount;
  const int16_t old = static_cast<int16_t>(remembered.size());
  const int16_t span = std::max(t.SizeCount, old);
  std::vector<std::vector<float>> before(static_cast<size_t>(span));
  for (int16_t s = 1; s <= span; ++s) before[static_cast<size_t>(s - 1)] = SizeColumn(t, s, codes);
  std::vector<int16_t> source(static_cast<size_t>(span) + 1, 0);  // new size -> remembered size
  std::vector<bool> claimed(static_cast<size_t>(span) + 1, false);
  for (int16_t i = 1; i <= t.SizeCount; ++i) {
    const std::string& name = SizeName(p, i);
    for (int16_t j = 1; j <= old && !name.empty(); ++j)
      if (remembered[static_cast<size_t>(j - 1)] == name) {
        source[static_cast<size_t>(i)] = j;
        claimed[static_cast<size_t>(j)] = true;
        break;
      }
  }
  for (int16_t i = 1; i <= span; ++i) {
    const int16_t j = i <= t.SizeCount ? source[static_cast<size_t>(i)] : int16_t{0};
    const bool keep = j == 0 && !claimed[static_cast<size_t>(i)];
    for (int16_t c = 1; c <= codes; ++c) {
      const float v = j != 0 ? before[static_cast<size_t>(j - 1)][static_cast<size_t>(c - 1)]
                      : keep ? before[static_cast<size_t>(i - 1)][static_cast<size_t>(c - 1)]
                             : 0.0f;
      if (v != 0 || t.Value(c, i) != 0) t.Value(c, i) = v;
    }
  }
}

// Parks the active extra table k (1 or 2) in its work file and its store.
void ParkExtraTable(Program& p, int16_t k) {
  SizeTable& t = p.sizeTable;
  const std::string path = t.SizeFilePath;
  t.SizeFilePath = std::string(kExtraTableWorkFiles[k - 1]);
  // Read back only what was written: an older work copy would replace the
  // table. Unwritten, the store takes the table as it is held.
  if (WriteSizeFile(p, 0)) ReadSizeFile(p, 0);
  t.SizeFilePath = path;
  ExtraSizeTable& x = p.grading.ExtraSizeTables[static_cast<size_t>(k - 1)];
  x.ExtraSizeCount = std::min(t.SizeCount, kMaxExtraSizes);
  x.ExtraSizeNames.assign(static_cast<size_t>(x.ExtraSizeCount), std::string());
  for (int16_t s = 1; s <= x.ExtraSizeCount; ++s) x.ExtraSizeNames[static_cast<size_t>(s - 1)] = SizeName(p, s);
  x.ExtraCurrentSize = x.ExtraBaseSize = t.CurrentSize;
  x.ExtraCodeCount = std::min(t.CodeCount, kMaxExtraCodes);
  x.ExtraCodeNames.assign(static_cast<size_t>(x.ExtraCodeCount), std::string());
  x.ExtraSizeValues.clear();
  for (int16_t c = 1; c <= x.ExtraCodeCount; ++c) {
    x.ExtraCodeNames[static_cast<size_t>(c - 1)] = CodeName(p, c);
    for (int16_t s = 1; s <= x.ExtraSizeCount; ++s)
      if (const float v = t.Value(c, s); v != 0) x.Value(c, s) = v;
  }
  x.SavedTargetCode = t.TargetCode;
}

const std::string& ExtraName(const ExtraSizeTable& x, int16_t s) {
  static const std::string kNone;
  return static_cast<size_t>(s) <= x.ExtraSizeNames.size() ? x.ExtraSizeNames[static_cast<size_t>(s - 1)] : kNone;
}

void BringInMainTable(Program& p) {
  SizeTable& t = p.sizeTable;
  const std::string path = t.SizeFilePath;
  t.SizeFilePath = std::string(kMainTableWorkFile);
  if (!ReadSizeFile(p, 0)) ClearSizeTables(p, 1);  // told; the active table is parked already
  t.SizeFilePath = path;
  std::vector<std::string> remembered(static_cast<size_t>(t.SizeCount));
  for (int16_t s = 1; s <= t.SizeCount; ++s) remembered[static_cast<size_t>(s - 1)] = SizeName(p, s);
  auto& extra = p.grading.ExtraSizeTables;
  for (ExtraSizeTable& x : extra)
    if (x.ExtraSizeCount > 0 && ExtraName(x, x.ExtraSizeCount).empty()) x.ExtraSizeCount = 0;
  const int16_t a = extra[0].ExtraSizeCount, b = extra[1].ExtraSizeCount;
  if (a == 0 && b == 0) return;
  t.SizeNames.clear();
  if (a > 0 && b > 0) {
    t.SizeCount = static_cast<int16_t>(a * b);
    t.CurrentSize = t.BaseSize = static_cast<int16_t>(b * (extra[0].ExtraCurrentSize - 1) + extra[1].ExtraCurrentSize);
    for (int16_t i = 1; i <= a; ++i)
      for (int16_t j = 1; j <= b; ++j)
        SetSizeOrCodeName(p, static_cast<int16_t>(j + b * (i - 1)), 0,
                          ExtraName(extra[0], i) + "-" + ExtraName(extra[1], j));
  } else {
    const ExtraSizeTable& x = a > 0 ? extra[0] : extra[1];
    t.SizeCount = x.ExtraSizeCount;
    for (int16_t s = 1; s <= t.SizeCount; ++s) SetSizeOrCodeName(p, s, 0, ExtraName(x, s));
  }
  ValuesFollowNames(p, remembered);
}

void BringInExtraTable(Program& p, int16_t k) {
  SizeTable& t = p.sizeTable;
  ExtraSizeTable& x = p.grading.ExtraSizeTables[static_cast<size_t>(k - 1)];
  ClearSizeTables(p, 1);
  t.SizeCount = std::min(x.ExtraSizeCount, kMaxExtraSizes);
  for (int16_t s = 1; s <= t.SizeCount; ++s) SetSizeOrCodeName(p, s, 0, ExtraName(x, s));
  t.CurrentSize = t.BaseSize = x.ExtraCurrentSize;
  t.CodeCount = std::min(x.ExtraCodeCount, kMaxExtraCodes);
  for (int16_t c = 1; c <= t.CodeCount; ++c) {
    if (static_cast<size_t>(c) <= x.ExtraCodeNames.size())
      SetSizeOrCodeName(p, 0, c, x.ExtraCodeNames[static_cast<size_t>(c - 1)]);
    for (int16_t s = 1; s <= t.SizeCount; ++s)
      if (const float v = x.Value(c, s); v != 0) t.Value(c, s) = v;
  }
  t.TargetCode = x.SavedTargetCode;
}

// Fills one list of the sizes in use and shows the current size in it,
// without raising its Click.
void FillList(const Program& p, ui::Control& list) {
  const SizeTable& t = p.sizeTable;
  list.items.clear();
  list.itemData.clear();
  list.listIndex = -1;
  for (int16_t k = 1; k <= t.UsedSizeCount; ++k) {
    const int16_t s = t.UsedSizeList[static_cast<size_t>(k - 1)];
    list.items.push_back(SizeName(p, s));
    list.itemData.push_back(s);
  }
  if (t.CurrentSize < 1 || t.SizeCount < 1) return;
  for (size_t i = 0; i < list.itemData.size(); ++i)
    if (list.itemData[i] == t.CurrentSize) list.listIndex = static_cast<int32_t>(i);
  list.text = SizeName(p, t.CurrentSize);
}

// False (told) when the work file could not be written: the main table
// lives only there while an extra table is active.
bool ParkMainTable(Program& p) {
  SizeTable& t = p.sizeTable;
  const std::string path = t.SizeFilePath;
  t.SizeFilePath = std::string(kMainTableWorkFile);
  const bool parked = WriteSizeFile(p, 0);
  t.SizeFilePath = path;
  return parked;
}

void FinishSwitch(Program& p) {
  CompactSizeNames(p);
  CompactCodeNames(p);
  RefreshSizeForm(p);
  ColourCombinedOption(p);
}

}  // namespace

void ColourCombinedOption(Program& p) {
  if (ui::Form* f = LoadedForm(p, kSizeForm))
    if (ui::Control* co = f->Find("Co")) {
      const auto& extra = p.grading.ExtraSizeTables;
      co->backColor = extra[0].ExtraSizeCount > 0 && extra[1].ExtraSizeCount > 0 ? kBothExtraTablesColour
                                                                                 : kOneExtraTableColour;
    }
}

void SelectMainSizeTable(Program& p) {
  SwitchSizeTable(p, 0);
  if (ui::Form* f = LoadedForm(p, kSizeForm))
    for (int16_t k = 0; k <= 2; ++k)
      if (ui::Control* option = f->Find("NumTpy", k)) option->value = k == 0;
}

void SwitchSizeTable(Program& p, int16_t table) {
  SizeTable& t = p.sizeTable;
  if (table == t.ActiveSizeTable || table < 0 || table > 2) return;
  if (t.ActiveSizeTable == 0 && !ParkMainTable(p)) {
    // The main table stays active; the options show it again.
    if (ui::Form* f = LoadedForm(p, kSizeForm))
      for (int16_t k = 0; k <= 2; ++k)
        if (ui::Control* option = f->Find("NumTpy", k)) option->value = k == 0;
    return;
  }
  if (t.ActiveSizeTable != 0) ParkExtraTable(p, t.ActiveSizeTable);
  t.ActiveSizeTable = table;
  if (table == 0) BringInMainTable(p);
  else BringInExtraTable(p, table);
  FinishSwitch(p);
}

void CombineExtraTables(Program& p) {
  command::CancelCommand(p);
  auto& extra = p.grading.ExtraSizeTables;
  if (p.command.BusyMode != command::kBusyNone) return;
  // The active extra table's sizes and codes live in the SizeTable until it
  // is parked; the switch to the main table parks it.
  const SizeTable& t = p.sizeTable;
  auto sizesOf = [&](int16_t k) {
    return t.ActiveSizeTable == k ? t.SizeCount : extra[static_cast<size_t>(k - 1)].ExtraSizeCount;
  };
  if (sizesOf(1) == 0 || sizesOf(2) == 0) return;
  ClearUseCodeOption(p);
  if (ui::Form* f = LoadedForm(p, kSizeForm))
    if (ui::Control* co = f->Find("Co")) co->value = 1;
  if (t.ActiveSizeTable != 0) {
    SwitchSizeTable(p, 0);
  } else {
    // Already in the main table: its sizes become the combinations all the
    // same, or the values below would land past its sizes.
    ParkMainTable(p);
    BringInMainTable(p);
    FinishSwitch(p);
  }
  SizeTable& m = p.sizeTable;
  const int16_t a = extra[0].ExtraSizeCount, b = extra[1].ExtraSizeCount;
  if (a == 0 || b == 0) return;
  for (int16_t k = 1; k <= 2; ++k) {
    ExtraSizeTable& x = extra[static_cast<size_t>(k - 1)];
    for (int16_t e = 1; e <= x.ExtraCodeCount && static_cast<size_t>(e) <= x.ExtraCodeNames.size(); ++e) {
      const std::string& name = x.ExtraCodeNames[static_cast<size_t>(e - 1)];
      int16_t c = 1;
      while (c <= m.CodeCount && CodeName(p, c) != name) ++c;
      if (c > m.CodeCount) {
        if (m.CodeCount >= kMaxCodes) return;
        AppendSizeCode(p);
        c = m.CodeCount;
      }
      SetSizeOrCodeName(p, 0, c, name);
      for (int16_t i = 1; i <= a; ++i)
        for (int16_t j = 1; j <= b; ++j) {
          const float v = x.Value(e, k == 1 ? i : j);
          m.Value(c, static_cast<int16_t>(j + b * (i - 1))) = v;
        }
    }
  }
  m.SizeModified = 1;
  RefreshSizeForm(p);
}

void FillSizeCombos(Program& p) {
  BuildUsedSizeList(p);
  SizeTable& t = p.sizeTable;
  if (t.CurrentSize > 0 && t.SizeCount > 0 && t.CurrentSize > t.SizeCount) t.CurrentSize = t.SizeCount;
  if (ui::Form* f = LoadedForm(p, kSizeForm))
    if (ui::Control* list = f->Find("ICurrent")) FillList(p, *list);
  if (t.CurrentSize > 0 && t.SizeCount > 0 && p.shell.MessToolbarMode == kMessToolbarDrawingInfo)
    if (ui::Control* info = geomutil::MainWindowControl(p, "InfoMess"); info && info->panels.size() >= 2)
      info->Panel(2).text = SizeName(p, t.CurrentSize);
  if (ui::Control* list = geomutil::MainWindowControl(p, "ReDrawCode")) FillList(p, *list);
  if (ui::Form* f = LoadedForm(p, "ModifyFrm"))
    if (ui::Control* list = f->Find("MoveUsCoCbx")) FillList(p, *list);
}

}  // namespace tamsu::grading
