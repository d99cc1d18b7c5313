// cad/grading: the size file (grading.h). One layout, three forms:
//
//   record          fields
//   version         6
//   header          SizeCount, CurrentSize, CodeCount, InchEighthsOption,
//                   UnitFactor, sizes of extra table 1, of extra table 2
//                   (both 0 in a work copy)
//   size names      SizeCount lines, one string each
//   codes           CodeCount records: the name on a line, then its
//                   SizeCount values ten to a line (none with no sizes)
//   extra table k   only when its size count is above 0: its current size,
//                   its code count, 0, 0, 0, 0; its size names a line each;
//                   per code the name on a line and all its values on one
//
// Codes are written with the grade-point codes last, ordered by name length,
// then by the name from its second character, then by the axis letter
// (X0301, Y0301, X0302 ...), every other code first in table order. The
// embedded form stands between the records 999,"Start Save Size File" and
// 999,"End Save Size File"; reading it, further codes may follow the extra
// tables up to the end record.
//
// A chart (.csv) is read in one of two layouts: the grid layout (first line:
// the corner word, then the code names; a line per size: its name, then its
// values) when its first line begins with GridCornerWord, else the chart
// layout (first line: the size names from field 6 on; a line per code: its
// name in field 4, its values from field 6 on).
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "cad/digitizer/grade_codes.h"
#include "cad/grading/grading.h"
#include "cad/grading/size_table.h"
#include "cad/program.h"
#include "cad/grading/size_grid.h"
#include "cad/grading/size_switch.h"
#include "cad/settings/settings.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"
#include "common/vb_text_file.h"
#include "common/vb_value.h"

namespace tamsu::grading {

namespace {

constexpr int16_t kSizeFileVersion = 6;
constexpr int16_t kBlockMark = 999;
constexpr int kValuesPerLine = 10;

/* ---- Writing ------------------------------------------------------------ */

// The grade-point codes after the others, in the file's order.
std::vector<int16_t> CodeOrder(const Program& p) {
  std::vector<int16_t> plain, graded;
  for (int16_t c = 1; c <= p.sizeTable.CodeCount; ++c)
    (IsGradePointCode(CodeName(p, c)) ? graded : plain).push_back(c);
  std::stable_sort(graded.begin(), graded.end(), [&](int16_t a, int16_t b) {
    const std::string& x = CodeName(p, a);
    const std::string& y = CodeName(p, b);
    if (x.size() != y.size()) return x.size() < y.size();
    const int rest = x.compare(1, std::string::npos, y, 1, std::string::npos);
    if (rest != 0) return rest < 0;
    return static_cast<unsigned char>(x[0]) < static_cast<unsigned char>(y[0]);
  });
  plain.insert(plain.end(), graded.begin(), graded.end());
  return plain;
}

void WriteValueLine(vb::TextWriter& out, const std::vector<float>& values) {
  std::string line;
  for (float v : values) line += vb::NumberText(v) + ",";
  if (!line.empty()) line.pop_back();
  out.Print(line);
}

void WriteExtraTable(vb::TextWriter& out, ExtraSizeTable& x) {
  out.Write(x.ExtraCurrentSize, x.ExtraCodeCount, int16_t{0}, int16_t{0}, int16_t{0}, int16_t{0});
  for (int16_t s = 1; s <= x.ExtraSizeCount; ++s)
    out.Write(static_cast<size_t>(s) <= x.ExtraSizeNames.size() ? x.ExtraSizeNames[static_cast<size_t>(s - 1)] : "");
  for (int16_t c = 1; c <= x.ExtraCodeCount; ++c) {
    out.Write(static_cast<size_t>(c) <= x.ExtraCodeNames.size() ? x.ExtraCodeNames[static_cast<size_t>(c - 1)] : "");
    std::vector<float> values;
    for (int16_t s = 1; s <= x.ExtraSizeCount; ++s) values.push_back(x.Value(c, s));
    WriteValueLine(out, values);
  }
}

void WriteBody(Program& p, vb::TextWriter& out, int16_t mode) {
  SizeTable& t = p.sizeTable;
  auto& extras = p.grading.ExtraSizeTables;
  out.Write(kSizeFileVersion);
  for (ExtraSizeTable& x : extras)
    if (x.ExtraSizeCount > kMaxExtraSizes || x.ExtraSizeCount < 0) x.ExtraSizeCount = 0;  // that table is dropped
  const bool withExtras = mode != 0;
  out.Write(t.SizeCount, t.CurrentSize, t.CodeCount, p.settings.InchEighthsOption, p.settings.UnitFactor,
            withExtras ? extras[0].ExtraSizeCount : int16_t{0}, withExtras ? extras[1].ExtraSizeCount : int16_t{0});
  for (int16_t s = 1; s <= t.SizeCount; ++s) out.Write(SizeName(p, s));
  for (int16_t c : CodeOrder(p)) {
    out.Write(CodeName(p, c));
    std::vector<float> line;
    for (int16_t s = 1; s <= t.SizeCount; ++s) {
      line.push_back(t.Value(c, s));
      if (line.size() == kValuesPerLine || s == t.SizeCount) {
        WriteValueLine(out, line);
        line.clear();
      }
    }
  }
  if (withExtras)
    for (ExtraSizeTable& x : extras)
      if (x.ExtraSizeCount > 0) WriteExtraTable(out, x);
}

/* ---- Reading ------------------------------------------------------------ */

// What a read keeps between its steps.
struct SizeRead {
  bool merging = false;
  int16_t pointOffset = 0;  // layer 7's point counter: grade-point numbers move by it
  int16_t pieceOffset = 0;  // layer 7's object counter: piece codes move by it
  int16_t heldCodes = 0;    // codes of the active table so far
  std::vector<std::string> oldNames;  // merging: the size names held before
  int16_t oldCodes = 0;     // merging: the code count held before
  std::unordered_map<std::string, int16_t> codeByName;  // merging: the first code of each name
  // The file's unit, taken only once the whole file was read.
  std::optional<int16_t> eighths;
  float unitFactor = 0;
};

// A merging read moves grade-point names by the offsets of the layer they
// join. A name the offsets cannot carry stays as it is.
std::string RenumberGradePointName(const SizeRead& r, const std::string& name) {
  if (name.size() < 5 || name.size() > 7) return name;
  if (name[0] != 'X' && name[0] != 'Y' && name[0] != 'x' && name[0] != 'y') return name;
  const auto digit = [](char ch) { return ch >= '0' && ch <= '9'; };
  if (name[1] == '0' && name[2] == '0' && r.pointOffset != 0) {
    const int32_t n = static_cast<int32_t>(vb::Val(name.substr(3))) + r.pointOffset;
    if (n < 0 || n > 32767) return name;
    return name.substr(0, 3) + digitizer::FormatGradePointNumber(static_cast<int16_t>(n));
  }
  if (r.pieceOffset == 0 || !digit(name[2])) return name;
  int32_t piece = 0;
  const unsigned char c = static_cast<unsigned char>(name[1]);
  if (digit(name[1])) piece = (c - '0') * 10 + (name[2] - '0');
  else if (c >= 'A' && c <= 'Z') piece = (c - 55) * 10 + (name[2] - '0');
  else piece = (c - 61) * 10 + (name[2] - '0');
  const int32_t moved = piece + r.pieceOffset;
  if (moved < 0 || moved > 619) return name;  // "z9" is the last piece code
  return name.substr(0, 1) + digitizer::FormatGradePieceCode(static_cast<int16_t>(moved)) + name.substr(3);
}

// Reads one code record (name already read): the code found by name when
// merging, else a new one; then its values of sizes 1..SizeCount. A full
// table reads the values and drops them.
void ReadCode(Program& p, SizeRead& r, vb::TextReader& in, std::string name) {
  SizeTable& t = p.sizeTable;
  int16_t code = 0;
  if (r.merging) {
    name = RenumberGradePointName(r, name);
    const auto found = r.codeByName.find(name);
    if (found != r.codeByName.end()) code = found->second;
  }
  if (code == 0 && r.heldCodes < kMaxCodes) {
    code = ++r.heldCodes;
    SetSizeOrCodeName(p, 0, code, name);
    if (t.CodeCount < r.heldCodes) t.CodeCount = r.heldCodes;
    if (r.merging) r.codeByName.emplace(name, code);
  }
  for (int16_t s = 1; s <= t.SizeCount; ++s) {
    const float v = in.InputSingle();
    if (code != 0) t.Value(code, s) = v;
  }
}

int16_t CheckedCount(int16_t n, int16_t limit) {
  if (n < 0 || n > limit) vb::Raise(vb::kErrSubscript, "Subscript out of range: size file count");
  return n;
}

void ReadExtraTable(SizeRead& r, vb::TextReader& in, ExtraSizeTable& x) {
  int16_t current = 0, codes = 0, unused = 0;
  in.Input(current, codes, unused, unused, unused, unused);
  CheckedCount(codes, kMaxExtraCodes);
  x.ExtraCurrentSize = x.ExtraBaseSize = current;
  if (!r.merging) {  // the file's table replaces the one held
    x.ExtraCodeNames.clear();
    x.ExtraSizeValues.clear();
    x.ExtraCodeCount = 0;
  }
  x.ExtraSizeNames.assign(static_cast<size_t>(x.ExtraSizeCount), std::string());
  for (int16_t s = 1; s <= x.ExtraSizeCount; ++s) x.ExtraSizeNames[static_cast<size_t>(s - 1)] = in.InputString();
  for (int16_t i = 1; i <= codes; ++i) {
    const std::string name = in.InputString();
    int16_t code = 0;
    if (r.merging)
      for (int16_t c = 1; c <= x.ExtraCodeCount && code == 0; ++c)
        if (x.ExtraCodeNames[static_cast<size_t>(c - 1)] == name) code = c;
    if (code == 0 && x.ExtraCodeCount < kMaxExtraCodes) {
      code = ++x.ExtraCodeCount;
      x.ExtraCodeNames.resize(static_cast<size_t>(code));
      x.ExtraCodeNames[static_cast<size_t>(code - 1)] = name;
    }
    for (int16_t s = 1; s <= x.ExtraSizeCount; ++s) {
      const float v = in.InputSingle();
      if (code != 0) x.Value(code, s) = v;
    }
  }
  if (x.ExtraCodeCount == 0) x.ExtraSizeCount = x.ExtraCurrentSize = x.ExtraBaseSize = 0;
}

void AdoptUnit(Program& p, float factor) {
  settings::Settings& s = p.settings;
  if (factor == 0 || factor == s.UnitFactor) return;
  s.UnitFactor = factor;
  for (const settings::UnitChoice& u : settings::kUnitTable)
    if (u.Factor == factor) s.UnitName = u.Name;
  settings::UpdateDisplayScale(p);
}

// Steps 1 to 10 of a .Siz read; raises on the first fault.
void ReadBody(Program& p, SizeRead& r, int16_t mode, vb::TextReader& in) {
  SizeTable& t = p.sizeTable;
  auto& extras = p.grading.ExtraSizeTables;
  if (mode == 3 || mode == 4) {
    int16_t mark = 0;
    std::string text;
    in.Input(mark, text);
  }
  int16_t version = 0, sizes = 0, current = 0, codes = 0, eighths = 0, extra1 = 0, extra2 = 0;
  float factor = 0;
  in.Input(version, sizes, current, codes, eighths, factor, extra1, extra2);
  CheckedCount(sizes, kMaxSizes);
  CheckedCount(codes, kMaxCodes);
  t.CurrentSize = current;
  r.eighths = eighths;
  r.unitFactor = factor;
  if (mode != 0) {
    extras[0].ExtraSizeCount = extra1 > kMaxExtraSizes || extra1 < 0 ? int16_t{0} : extra1;
    extras[1].ExtraSizeCount = extra2 > kMaxExtraSizes || extra2 < 0 ? int16_t{0} : extra2;
  }

  t.SizeCount = sizes;
  for (int16_t s = 1; s <= sizes; ++s) SetSizeOrCodeName(p, s, 0, in.InputString());
  if (r.merging) {  // the values of a size follow its name
    for (int16_t l = 1; l <= sizes; ++l)
      for (size_t k = 0; k < r.oldNames.size(); ++k) {
        const int16_t old = static_cast<int16_t>(k + 1);
        if (old == l || r.oldNames[k] != SizeName(p, l)) continue;
        for (int16_t c = 1; c <= r.oldCodes; ++c) std::swap(t.Value(c, l), t.Value(c, old));
      }
  }
  for (int16_t i = 1; i <= codes && !in.Eof(); ++i) ReadCode(p, r, in, in.InputString());
  if (mode != 0)
    for (ExtraSizeTable& x : extras)
      if (x.ExtraSizeCount > 0) ReadExtraTable(r, in, x);
  t.BaseSize = t.CurrentSize;
  for (ExtraSizeTable& x : extras) x.ExtraBaseSize = x.ExtraCurrentSize;
  if (mode == 3 || mode == 4) {
    for (std::string field = in.InputString(); field != "999"; field = in.InputString()) ReadCode(p, r, in, field);
    in.InputString();  // "End Save Size File"
  }
}

/* ---- Charts ------------------------------------------------------------- */

// The fields of a chart-layout line: a quoted field runs to a quote followed
// by a comma (the last one to the line's end without its closing quote), and
// the first quote left inside it, an inch mark, becomes "in".
std::vector<std::string> ChartFields(const std::string& line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    std::string field;
    if (line[i] == '"') {
      const size_t end = line.find("\",", i + 1);
      if (end == std::string::npos) {
        field = line.substr(i + 1);
        if (!field.empty() && field.back() == '"') field.pop_back();
        i = line.size();
      } else {
        field = line.substr(i + 1, end - i - 1);
        i = end + 2;
      }
      const size_t inch = field.find('"');
      if (inch != std::string::npos) field.replace(inch, 1, "in");
    } else {
      const size_t comma = line.find(',', i);
      field = line.substr(i, comma == std::string::npos ? std::string::npos : comma - i);
      i = comma == std::string::npos ? line.size() : comma + 1;
    }
    out.push_back(std::move(field));
  }
  return out;
}

// The fields of a grid-layout line: split at commas, a quoted field cut at
// its next quote.
std::vector<std::string> GridFields(const std::string& line) {
  std::vector<std::string> out;
  size_t i = 0;
  for (;;) {
    const size_t comma = line.find(',', i);
    std::string field = line.substr(i, comma == std::string::npos ? std::string::npos : comma - i);
    if (!field.empty() && field[0] == '"') field = field.substr(1, field.find('"', 1) - 1);
    out.push_back(std::move(field));
    if (comma == std::string::npos) break;
    i = comma + 1;
  }
  return out;
}

void ReadChart(Program& p, vb::TextReader& in) {
  SizeTable& t = p.sizeTable;
  const std::string first = in.LineInput();
  const std::string& corner = t.GridCornerWord;
  const bool grid = corner.empty() || first.compare(0, corner.size(), corner) == 0 ||
                    (!first.empty() && first[0] == '"' && first.compare(1, corner.size(), corner) == 0);
  ClearSizeTables(p, 1);
  if (grid) {
    const std::vector<std::string> head = GridFields(first);
    for (size_t k = 1; k < head.size() && k <= static_cast<size_t>(kMaxCodes); ++k) {
      SetSizeOrCodeName(p, 0, static_cast<int16_t>(k), head[k]);
      t.CodeCount = static_cast<int16_t>(k);
    }
    while (!in.Eof() && t.SizeCount < kMaxSizes) {
      const std::string line = in.LineInput();
      if (line.empty()) continue;
      const std::vector<std::string> f = GridFields(line);
      const int16_t s = ++t.SizeCount;
      SetSizeOrCodeName(p, s, 0, f[0]);
      for (size_t k = 1; k < f.size() && k <= static_cast<size_t>(t.CodeCount); ++k)
        t.Value(static_cast<int16_t>(k), s) = static_cast<float>(vb::Val(f[k]));
    }
    return;
  }
  const std::vector<std::string> head = ChartFields(first);
  for (size_t k = 5; k < head.size() && k - 4 <= static_cast<size_t>(kMaxSizes); ++k) {
    SetSizeOrCodeName(p, static_cast<int16_t>(k - 4), 0, head[k]);
    t.SizeCount = static_cast<int16_t>(k - 4);
  }
  while (!in.Eof() && t.CodeCount < kMaxCodes) {
    const std::string line = in.LineInput();
    if (line.empty()) continue;
    const std::vector<std::string> f = ChartFields(line);
    const int16_t c = ++t.CodeCount;
    SetSizeOrCodeName(p, 0, c, f.size() > 3 ? f[3] : std::string());
    for (size_t k = 5; k < f.size() && k - 4 <= static_cast<size_t>(t.SizeCount); ++k)
      t.Value(c, static_cast<int16_t>(k - 4)) = static_cast<float>(vb::Val(f[k]));
  }
}

// Step 11 of a read in modes 1 to 4 and of a chart.
void FinishRead(Program& p, const SizeRead& r, int16_t rememberedSizes) {
  SizeTable& t = p.sizeTable;
  if (p.settings.UnitFactor != 25.4f) p.settings.InchEighthsOption = 0;
  // The unit the file may have brought, in the status bar and the size window.
  if (p.settings.SetupWindow.UnitsShown) p.settings.SetupWindow.UnitsShown(p);
  ColourCombinedOption(p);
  if (t.CodeCount < r.heldCodes) t.CodeCount = r.heldCodes;
  if (r.merging && t.SizeCount < rememberedSizes) t.SizeCount = rememberedSizes;
  CompactSizeNames(p);
  CompactCodeNames(p);
  BuildUsedSizeList(p);
  RefreshSizeForm(p);
  t.SizeModified = 0;
}

}  // namespace

bool WriteSizeFile(Program& p, int16_t mode, vb::TextWriter* file5) {
  CompactSizeNames(p);
  CompactCodeNames(p);
  if (mode == 2) {  // the caller owns the file and reports its faults
    file5->Write(kBlockMark, "Start Save Size File");
    WriteBody(p, *file5, mode);
    file5->Write(kBlockMark, "End Save Size File");
    return true;
  }
  try {
    vb::TextWriter out(p.sizeTable.SizeFilePath, vb::TextWriter::Mode::Replace);
    WriteBody(p, out, mode);
    out.Close();
    if (mode == 1) p.sizeTable.ImportedTable = 0;  // its own file holds it now
    return true;
  } catch (const vb::Error& e) {
    words::ShowMessage(p, words::kMsgPreparedError, p.sizeTable.SizeFilePath + ": " + e.description);
    return false;
  }
}

bool ReadSizeFile(Program& p, int16_t mode, vb::TextReader* file6) {
  SizeTable& t = p.sizeTable;
  // The read fills the table in place; a fault puts back what was held, so
  // a damaged file never leaves a table cut or emptied.
  SizeTable heldTable = t;
  std::array<ExtraSizeTable, 2> heldExtras = p.grading.ExtraSizeTables;
  SizeRead r;
  r.merging = mode == 2 || mode == 4;
  const int16_t rememberedSizes = t.SizeCount;
  const bool chart = t.SizeFilePath.find(".csv") != std::string::npos;
  try {
    if (r.merging && !chart) {
      r.heldCodes = r.oldCodes = t.CodeCount;
      for (int16_t c = t.CodeCount; c >= 1; --c) r.codeByName[CodeName(p, c)] = c;
      for (int16_t s = 1; s <= t.SizeCount; ++s) r.oldNames.push_back(SizeName(p, s));
      t.SizeNames.clear();
      t.SizeCount = 0;
      for (ExtraSizeTable& x : p.grading.ExtraSizeTables) {
        x.ExtraSizeNames.clear();
        x.ExtraSizeCount = 0;
      }
      r.pointOffset = p.layers.LayerPointCounter[7];
      r.pieceOffset = p.layers.LayerObjectCounter[7];
    } else if (!chart) {
      ClearSizeTables(p, 1);
    }
    if (chart) {
      r.merging = false;
      vb::TextReader in(t.SizeFilePath);
      ReadChart(p, in);
    } else if (mode == 3 || mode == 4) {
      ReadBody(p, r, mode, *file6);
    } else {
      vb::TextReader in(t.SizeFilePath);
      ReadBody(p, r, mode, in);
    }
  } catch (const vb::Error& e) {
    t = std::move(heldTable);
    p.grading.ExtraSizeTables = std::move(heldExtras);
    words::ShowMessage(p, words::kMsgPreparedError, t.SizeFilePath + ": " + e.description);
    return false;
  }
  if (r.eighths) p.settings.InchEighthsOption = *r.eighths;
  AdoptUnit(p, r.unitFactor);
  if (chart) r.heldCodes = t.CodeCount;
  if (mode != 0 || chart) FinishRead(p, r, rememberedSizes);
  if (mode == 1 || mode == 3) t.ImportedTable = 0;
  return true;
}

}  // namespace tamsu::grading
