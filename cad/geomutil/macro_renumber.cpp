// cad/geomutil: renumbering of merged journal lines and the two field orders
// of snap lines (see macro_renumber.h).
#include "cad/geomutil/macro_renumber.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "cad/program.h"
#include "common/vb_error.h"
#include "common/vb_number.h"
#include "common/vb_value.h"
#include "platform/services.h"

namespace tamsu::geomutil {

namespace {

// The values of a line's fields, without their commas; a rebuilt line puts a
// comma after every field but the last.
using Fields = std::vector<std::string>;

Fields Cut(std::string_view line) {
  Fields f;
  size_t start = 0;
  for (;;) {
    const size_t comma = line.find(',', start);
    f.emplace_back(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (f.size() > static_cast<size_t>(kMaxMacroFields))
      vb::Raise(vb::kErrSubscript, "Journal line of more than 18 fields");
    if (comma == std::string_view::npos) return f;
    start = comma + 1;
  }
}

std::string Join(const Fields& f) {
  std::string s;
  for (size_t i = 0; i < f.size(); ++i) {
    if (i > 0) s += ',';
    s += f[i];
  }
  return s;
}

// Field n (1-based); a missing one cannot be offset.
std::string& FieldAt(Fields& f, int n) {
  if (n < 1 || static_cast<size_t>(n) > f.size()) vb::Raise(vb::kErrSubscript, "Journal line lacks a field");
  return f[static_cast<size_t>(n - 1)];
}

bool IsZero(const std::string& field) { return field == "0"; }

// A whole 16-bit number, nothing else.
int16_t WholeNumber(const std::string& field) {
  const size_t a = field.find_first_not_of(' ');
  const size_t b = field.find_last_not_of(' ');
  if (a == std::string::npos) vb::Raise(vb::kErrTypeMismatch, "Journal field holds no number");
  const std::string t = field.substr(a, b - a + 1);
  size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
  if (i == t.size()) vb::Raise(vb::kErrTypeMismatch, "Journal field holds no number");
  for (; i < t.size(); ++i)
    if (t[i] < '0' || t[i] > '9') vb::Raise(vb::kErrTypeMismatch, "Journal field holds no whole number");
  const long v = std::strtol(t.c_str(), nullptr, 10);
  if (v < INT16_MIN || v > INT16_MAX) vb::Raise(vb::kErrOverflow);
  return static_cast<int16_t>(v);
}

void AddOffset(std::string& field, int16_t offset) {
  const int32_t sum = static_cast<int32_t>(WholeNumber(field)) + offset;
  if (sum < INT16_MIN || sum > INT16_MAX) vb::Raise(vb::kErrOverflow);
  field = vb::NumberText(static_cast<int16_t>(sum));
}

void ObjectReference(Fields& f, int n, const files::MergeOffsets& m) {
  std::string& pat = FieldAt(f, n);
  if (!IsZero(pat)) AddOffset(pat, m.MergeObjectOffset);
}

void PairReference(Fields& f, int n, const files::MergeOffsets& m) {
  std::string& pat = FieldAt(f, n);
  if (!IsZero(pat)) {
    AddOffset(pat, m.MergeObjectOffset);
    return;
  }
  std::string& pt = FieldAt(f, n + 1);
  if (!IsZero(pt)) AddOffset(pt, m.MergePointOffset);
}

// Fields 5..9 of a snap line between the two orders. Graph file order:
// Pat1 Pt1 Pat2 Pt2 Result; journal order: Pt2 Pat2 Result Pat1 Pt1.
constexpr std::array<int, 5> kToJournal = {8, 7, 9, 5, 6};  // journal field 5+i takes graph field
constexpr std::array<int, 5> kToGraph = {8, 9, 6, 5, 7};    // graph field 5+i takes journal field

void Permute(Fields& f, const std::array<int, 5>& from) {
  const Fields old = f;
  for (int i = 0; i < 5; ++i) f[static_cast<size_t>(4 + i)] = old[static_cast<size_t>(from[static_cast<size_t>(i)] - 1)];
}

bool Has(const std::string& s, char c) { return s.find(c) != std::string::npos; }

// A plain whole number of at most 64: what a Pat1 field holds when the x and
// y before it were written whole.
bool PlainSmallNumber(const std::string& s) {
  if (Has(s, '.') || Has(s, '-')) return false;
  return vb::Val(s) <= 64;
}

// A nine-field snap line in the graph file's order, renumbered during a merge
// and put into the journal's order.
std::string NineFieldSnapLine(Fields f, const files::MergeOffsets& m) {
  if (m.MergeState == -1 && m.MergePointOffset + m.MergeObjectOffset != 0) {
    PairReference(f, 5, m);
    PairReference(f, 7, m);
  }
  Permute(f, kToJournal);
  return Join(f);
}

// A snap line of more than nine fields: one number was written with a decimal
// comma. Joins the split x (k = 3) or y (k = 4) back together.
Fields RepairDecimalComma(Fields f) {
  int k = 0;
  if (!PlainSmallNumber(f[4]) && !Has(f[2], '.') && !Has(f[3], '.')) k = 3;
  if (k == 0 && Has(f[2], '.') && !Has(f[3], '.') && !Has(f[4], '.') && !Has(f[4], '-')) k = 4;
  if (k != 0) {
    f[static_cast<size_t>(k - 1)] += "." + f[static_cast<size_t>(k)];
    f.erase(f.begin() + k);
  }
  return f;
}

std::string SnapLine(const Fields& f, const files::MergeOffsets& m, platform::ui::Dialogs* dialogs) {
  if (f.size() == 9) return NineFieldSnapLine(f, m);
  if (f.size() < 9) return Join(f);
  // The repaired line is offered in the order the prompt names; what the user
  // confirms is then taken as a line of the file, so that a merge renumbers it
  // like any other. Cancelling keeps the repair rather than losing the line.
  const std::string repaired = Join(RepairDecimalComma(f));
  std::string answer = dialogs ? dialogs->InputBox(kSnapLinePrompt, kSnapLineTitle, repaired, -1, -1) : repaired;
  if (answer.empty()) answer = repaired;
  const Fields g = Cut(answer);
  if (g.size() == 9 && g[0] == "1") return NineFieldSnapLine(g, m);
  return answer;
}

enum class Change { None, Sequence, Pair2, Object2, Objects2And5, Objects2And4, Object4 };

struct CodeChange {
  std::string_view code;
  Change change;
};

constexpr CodeChange kChanges[] = {
    {"0", Change::Sequence},
    {"6", Change::Pair2},        {"106", Change::Pair2},       {"206", Change::Pair2},
    {"-82", Change::Pair2},      {"-83", Change::Pair2},       {"-84", Change::Pair2},
    {"11", Change::Object2},     {"14", Change::Object2},      {"15", Change::Object2},
    {"107", Change::Object2},    {"-14", Change::Object2},
    {"108", Change::Objects2And5}, {"109", Change::Objects2And5},
    {"121", Change::Objects2And5}, {"122", Change::Objects2And5},
    {"-85", Change::Objects2And4},
    {"-93", Change::Object4},
};

Change ChangeOf(const std::string& code) {
  for (const CodeChange& c : kChanges)
    if (c.code == code) return c.change;
  return Change::None;
}

}  // namespace

std::string RenumberMacroLine(const files::MergeOffsets& m, std::string_view line, platform::ui::Dialogs* dialogs) {
  if (line.find(',') == std::string_view::npos) return std::string(line);
  if (line.substr(0, 2) == "1,") return SnapLine(Cut(line), m, dialogs);
  if (m.MergeState != -1 || m.MergeCommandOffset + m.MergePointOffset + m.MergeObjectOffset == 0)
    return std::string(line);
  Fields f = Cut(line);
  switch (ChangeOf(f[0])) {
    case Change::None:
      return std::string(line);
    case Change::Sequence:
      if (m.MergeCommandOffset > 0 && f.size() == 5 && !IsZero(f[1]) && !IsZero(f[4]))
        AddOffset(f[4], m.MergeCommandOffset);
      break;
    case Change::Pair2:
      PairReference(f, 2, m);
      break;
    case Change::Object2:
      ObjectReference(f, 2, m);
      break;
    case Change::Objects2And5:
      ObjectReference(f, 2, m);
      ObjectReference(f, 5, m);
      break;
    case Change::Objects2And4:
      ObjectReference(f, 2, m);
      ObjectReference(f, 4, m);
      break;
    case Change::Object4:
      ObjectReference(f, 4, m);
      break;
  }
  return Join(f);
}

std::string RenumberMacroLine(Program& p, std::string_view line) {
  return RenumberMacroLine(p.files.merge, line, p.os ? &p.os->dialogs : nullptr);
}

std::string ReorderSnapLine(std::string_view line) {
  if (line.substr(0, 2) != "1," || std::count(line.begin(), line.end(), ',') != 8) return std::string(line);
  Fields f = Cut(line);
  Permute(f, kToGraph);
  return Join(f);
}

}  // namespace tamsu::geomutil
