// cad/grading: the size-table operations (size_table.h).
#include "cad/grading/size_table.h"

#include <filesystem>
#include <system_error>

#include "cad/program.h"
#include "cad/store/size_cache.h"
#include "cad/words/messages.h"
#include "common/vb_string.h"
#include "platform/paths.h"
#include "platform/ui_dialogs.h"

namespace tamsu::grading {

namespace {

const std::string kEmpty;

std::string& SizeNameSlot(SizeTable& t, int16_t s) {
  if (t.SizeNames.size() < static_cast<size_t>(s)) t.SizeNames.resize(static_cast<size_t>(s));
  return t.SizeNames[static_cast<size_t>(s - 1)];
}

std::string& CodeNameSlot(SizeTable& t, int16_t c) {
  if (t.CodeNames.size() < static_cast<size_t>(c)) t.CodeNames.resize(static_cast<size_t>(c));
  return t.CodeNames[static_cast<size_t>(c - 1)];
}

// The value of (c, s) without growing the table: zero past its end.
float ValueAt(const SizeTable& t, int16_t c, int16_t s) {
  const size_t i = static_cast<size_t>(c - 1) * kMaxSizes + static_cast<size_t>(s - 1);
  return i < t.values.size() ? t.values[i] : 0.0f;
}

bool CodeOneMarksUse(const Program& p) { return CodeName(p, 1).find('*') != std::string::npos; }

// The cache slots of size s go to size `to`; s's become empty. A pool copy
// that `to` held is freed first, so the pool never loses records.
void MoveCacheSlots(Program& p, int16_t from, int16_t to) {
  for (int16_t layer = 7; layer <= 12; ++layer) {
    store::SizeCacheSlot& target = store::CacheSlot(p, to, layer);
    if (target.Cached) store::FreeCacheSlot(p, target);
    store::SizeCacheSlot& source = store::CacheSlot(p, from, layer);
    target = source;
    source = store::SizeCacheSlot{};
  }
}

void ClearCacheSlots(Program& p, int16_t size) {
  for (int16_t layer = 7; layer <= 12; ++layer) {
    store::SizeCacheSlot& slot = store::CacheSlot(p, size, layer);
    if (slot.Cached) store::FreeCacheSlot(p, slot);
    slot = store::SizeCacheSlot{};
  }
}

// The store's pair loaded last is no longer the one its slot names once the
// slots moved: the next restore must rebuild from the pool.
void ForgetLoadedPair(Program& p) {
  p.sizeCache.CachedLayer = 0;
  p.sizeCache.CachedSize = 0;
}

// Moves size `from` (name, every code's value, cache slots) to `to`.
void MoveSize(Program& p, int16_t from, int16_t to, int16_t codes) {
  SizeTable& t = p.sizeTable;
  std::string name = std::move(SizeNameSlot(t, from));
  SizeNameSlot(t, from).clear();
  SizeNameSlot(t, to) = std::move(name);
  for (int16_t c = 1; c <= codes; ++c) {
    t.Value(c, to) = ValueAt(t, c, from);
    if (ValueAt(t, c, from) != 0) t.Value(c, from) = 0;
  }
  MoveCacheSlots(p, from, to);
}

int16_t HeldCodes(const SizeTable& t) {
  return static_cast<int16_t>(std::max<size_t>(static_cast<size_t>(std::max<int16_t>(t.CodeCount, 0)),
                                               std::min<size_t>(t.values.size() / kMaxSizes, kMaxCodes)));
}

}  // namespace

const std::string& SizeName(const Program& p, int16_t s) {
  const auto& n = p.sizeTable.SizeNames;
  return s >= 1 && static_cast<size_t>(s) <= n.size() ? n[static_cast<size_t>(s - 1)] : kEmpty;
}

const std::string& CodeName(const Program& p, int16_t c) {
  const auto& n = p.sizeTable.CodeNames;
  return c >= 1 && static_cast<size_t>(c) <= n.size() ? n[static_cast<size_t>(c - 1)] : kEmpty;
}

bool IsGradePointCode(std::string_view name) {
  if (name.size() != 5 && name.size() != 6) return false;
  if (name[0] != 'X' && name[0] != 'Y' && name[0] != 'x' && name[0] != 'y') return false;
  for (size_t i = 2; i < name.size(); ++i)
    if (name[i] < '0' || name[i] > '9') return false;
  return true;
}

void BuildUsedSizeList(Program& p) {
  SizeTable& t = p.sizeTable;
  if (t.CurrentSize == 0) {
    t.CurrentSize = 1;
    return;
  }
  if (t.SizeCount == 0) return;
  if (t.UseCodeOption != 0 && !CodeOneMarksUse(p)) t.UseCodeOption = 0;
  t.UsedSizeCount = 0;
  t.CurrentSizePosition = 1;
  const int16_t count = std::min(t.SizeCount, kMaxSizes);
  if (t.UseCodeOption != 0) {
    if (t.CurrentSize >= 1 && t.CurrentSize <= kMaxSizes && ValueAt(t, 1, t.CurrentSize) == 0)
      t.Value(1, t.CurrentSize) = 1;  // the current size is always listed
    for (int16_t s = 1; s <= count; ++s) {
      t.UsedSizePosition[static_cast<size_t>(s - 1)] = 0;
      if (ValueAt(t, 1, s) == 0) continue;
      t.UsedSizeList[static_cast<size_t>(t.UsedSizeCount)] = s;
      ++t.UsedSizeCount;
      t.UsedSizePosition[static_cast<size_t>(s - 1)] = t.UsedSizeCount;
      if (s == t.CurrentSize) t.CurrentSizePosition = t.UsedSizeCount;
    }
    return;
  }
  for (int16_t s = 1; s <= count; ++s) {
    t.UsedSizeList[static_cast<size_t>(s - 1)] = s;
    t.UsedSizePosition[static_cast<size_t>(s - 1)] = s;
  }
  t.CurrentSizePosition = t.CurrentSize;
  t.UsedSizeCount = count;
}

void ClearUseCodeOption(Program& p) {
  p.sizeTable.UseCodeOption = 0;
  BuildUsedSizeList(p);
}

void CompactSizeNames(Program& p) {
  SizeTable& t = p.sizeTable;
  const int16_t old = std::min(t.SizeCount, kMaxSizes);
  int16_t n = 0;
  for (int16_t s = 1; s <= old; ++s) {
    std::string& name = SizeNameSlot(t, s);
    name = vb::Trim(name);
    if (!name.empty()) ++n;
  }
  if (n < old) {
    const int16_t codes = HeldCodes(t);
    int16_t l = 1;
    for (int16_t k = 1; k <= n; ++k) {
      if (!SizeName(p, k).empty()) continue;
      if (l <= k) l = static_cast<int16_t>(k + 1);
      while (l <= old && SizeName(p, l).empty()) ++l;
      if (l > old) break;
      MoveSize(p, l, k, codes);
      if (t.CurrentSize == l) t.CurrentSize = k;
    }
    for (int16_t s = static_cast<int16_t>(n + 1); s <= old; ++s) {
      SizeNameSlot(t, s).clear();
      for (int16_t c = 1; c <= codes; ++c)
        if (ValueAt(t, c, s) != 0) t.Value(c, s) = 0;
      ClearCacheSlots(p, s);
    }
    t.SizeCount = n;
    ForgetLoadedPair(p);
  }
  if (t.CurrentSize <= 0 || t.CurrentSize > t.SizeCount) {
    t.CurrentSize = static_cast<int16_t>((t.SizeCount + 1) / 2);
    if (t.CurrentSize == 0) t.CurrentSize = 1;
  }
  t.BaseSize = t.CurrentSize;
}

void CompactCodeNames(Program& p) {
  SizeTable& t = p.sizeTable;
  const int16_t old = std::min(t.CodeCount, kMaxCodes);
  int16_t n = 0;
  for (int16_t c = 1; c <= old; ++c) {
    std::string& name = CodeNameSlot(t, c);
    name = vb::Trim(name);
    if (!name.empty()) ++n;
  }
  auto clearCode = [&](int16_t c) {
    CodeNameSlot(t, c).clear();
    const size_t at = static_cast<size_t>(c - 1) * kMaxSizes;
    if (at < t.values.size()) std::fill(t.values.begin() + static_cast<ptrdiff_t>(at),
                                        t.values.begin() + static_cast<ptrdiff_t>(std::min(at + kMaxSizes, t.values.size())), 0.0f);
  };
  if (n < old) {
    int16_t l = 1;
    for (int16_t k = 1; k <= n; ++k) {
      if (!CodeName(p, k).empty()) continue;
      if (l <= k) l = static_cast<int16_t>(k + 1);
      while (l <= old && CodeName(p, l).empty()) ++l;
      if (l > old) break;
      std::string name = std::move(CodeNameSlot(t, l));
      CodeNameSlot(t, k) = std::move(name);
      for (int16_t s = 1; s <= kMaxSizes; ++s) t.Value(k, s) = ValueAt(t, l, s);
      clearCode(l);
    }
    for (int16_t c = static_cast<int16_t>(n + 1); c <= old; ++c) clearCode(c);
    t.CodeCount = n;
  }
  if (t.CodeCount < kMaxCodes - 3)
    for (int16_t c = static_cast<int16_t>(t.CodeCount + 1); c <= t.CodeCount + 3; ++c) clearCode(c);
}

void ClearSizeTables(Program& p, int16_t mode) {
  SizeTable& t = p.sizeTable;
  if (mode < 0) {
    for (ExtraSizeTable& x : p.grading.ExtraSizeTables) {
      x.ExtraCodeNames.clear();
      x.ExtraSizeValues.clear();
      x.ExtraCodeCount = 0;
      if (mode == -2) {
        x.ExtraSizeNames.clear();
        x.ExtraSizeCount = 0;
        x.ExtraCurrentSize = x.ExtraBaseSize = 1;
      }
    }
    return;
  }
  t.CodeNames.clear();
  t.values.clear();
  t.CodeCount = 0;
  if (mode == 1) {
    t.SizeNames.clear();
    t.SizeCount = 0;
    t.CurrentSize = t.BaseSize = 1;
  }
  t.SizeModified = 1;
}

void AppendSize(Program& p) {
  SizeTable& t = p.sizeTable;
  if (t.SizeCount >= kMaxSizes) return;
  ++t.SizeCount;
  const int16_t s = t.SizeCount;
  SizeNameSlot(t, s).clear();
  for (int16_t c = 1; c <= HeldCodes(t); ++c)
    if (ValueAt(t, c, s) != 0) t.Value(c, s) = 0;
  if (CodeOneMarksUse(p)) t.Value(1, s) = 1;
  ClearCacheSlots(p, s);
  BuildUsedSizeList(p);
  t.SizeModified = 1;
}

void InsertSize(Program& p, int16_t before) {
  SizeTable& t = p.sizeTable;
  if (t.SizeCount >= kMaxSizes || before < 1 || before > t.SizeCount) return;
  ++t.SizeCount;
  const int16_t codes = HeldCodes(t);
  for (int16_t f = t.SizeCount; f > before; --f) MoveSize(p, static_cast<int16_t>(f - 1), f, codes);
  if (CodeOneMarksUse(p)) t.Value(1, before) = 1;
  ClearCacheSlots(p, before);
  ForgetLoadedPair(p);
  if (t.CurrentSize >= before) t.BaseSize = t.CurrentSize = static_cast<int16_t>(t.CurrentSize + 1);
  BuildUsedSizeList(p);
  t.SizeModified = 1;
}

void AppendSizeCode(Program& p) {
  SizeTable& t = p.sizeTable;
  if (t.CodeCount >= kMaxCodes) return;
  ++t.CodeCount;
  CodeNameSlot(t, t.CodeCount).clear();
  t.SizeModified = 1;
}

void InsertSizeCode(Program& p, int16_t before) {
  SizeTable& t = p.sizeTable;
  if (t.CodeCount >= kMaxCodes || before < 1 || before > t.CodeCount) return;
  ++t.CodeCount;
  for (int16_t c = t.CodeCount; c > before; --c) {
    std::string name = std::move(CodeNameSlot(t, static_cast<int16_t>(c - 1)));
    CodeNameSlot(t, c) = std::move(name);
    for (int16_t s = 1; s <= kMaxSizes; ++s) t.Value(c, s) = ValueAt(t, static_cast<int16_t>(c - 1), s);
  }
  CodeNameSlot(t, before).clear();
  for (int16_t s = 1; s <= kMaxSizes; ++s) t.Value(before, s) = 0;
  t.SizeModified = 1;
}

void SetSizeValue(Program& p, int16_t store, int16_t size, int16_t code, float value) {
  if (size < 1 || code < 1 || size > kMaxSizes || code > kMaxCodes) return;
  if (store != 0) p.sizeTable.Value(code, size) = value;
}

void SetSizeOrCodeName(Program& p, int16_t row, int16_t column, std::string_view text) {
  SizeTable& t = p.sizeTable;
  if (row == 0 && column >= 1 && column <= kMaxCodes) CodeNameSlot(t, column) = std::string(text);
  else if (column == 0 && row >= 1 && row <= kMaxSizes) SizeNameSlot(t, row) = std::string(text);
}

void DeleteSizeFile(Program& p) {
  SizeTable& t = p.sizeTable;
  t.SizeModified = 1;
  const std::string path = t.SizeFilePath;
  if (path.empty() || path.find("Size.siz") != std::string::npos) return;
  words::ShowMessage(p, words::kMsgDeleteFile, path);
  if (p.messages.MessageAnswer != platform::ui::kAnswerYes) return;
  std::error_code ec;
  std::filesystem::remove(platform::HostPath(path), ec);  // a file already gone is no fault
}

}  // namespace tamsu::grading
