// cad/store: the undo and formula lists and the rewrite of changed formulas
// (see formula_lists.h).
#include "cad/store/formula_lists.h"

#include <algorithm>
#include <string_view>

#include "cad/geomutil/expression.h"
#include "cad/geomutil/keyboard_entry.h"
#include "cad/program.h"
#include "cad/store/journal_file.h"
#include "cad/words/command_names.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"
#include "common/vb_number.h"
#include "common/vb_text_file.h"

namespace tamsu::store {

namespace {

std::vector<std::string> ReadJournal(Program& p) {
  vb::TextReader in(p.journals.LayerMacroPath);
  std::vector<std::string> lines;
  while (!in.Eof()) lines.push_back(in.LineInput());
  return lines;
}

// Index of the line after the block that follows the command record at i.
size_t SkipBlock(const std::vector<std::string>& lines, size_t i) {
  size_t j = i + 1;
  while (j < lines.size() && !EndsDigitizedBlock(lines[j])) ++j;
  return j < lines.size() ? j + 1 : j;
}

struct CommandRecordLine {
  std::string name;
  int16_t steps = 0, repeat = 0, sequence = 0;
};

CommandRecordLine ReadCommandRecord(vb::TextReader& r) {
  CommandRecordLine c;
  r.Input(c.name, c.steps, c.repeat, c.sequence);
  return c;
}

// The display name of a command; the command record is the translator's
// input, so the command in progress gets its own fields back.
std::string DisplayName(Program& p, const CommandRecordLine& c) {
  auto& record = p.command.record;
  const std::string name = record.CommandName;
  const int16_t steps = record.StepCount, repeat = record.RepeatStep;
  record.CommandName = c.name;
  record.StepCount = c.steps;
  record.RepeatStep = c.repeat;
  words::TranslateCommandName(p);
  std::string shown = record.CommandName;
  record.CommandName = name;
  record.StepCount = steps;
  record.RepeatStep = repeat;
  return shown;
}

std::string Entry(int32_t sequence, std::string_view text) {
  return vb::NumberText(sequence) + ":" + std::string(text);
}

// The changed formula of the next entry, or "" when it is unchanged or empty.
std::string NextChangedText(Program& p) {
  FormulaLists& f = p.formulas;
  ++f.FormulaIndex;
  if (f.FormulaIndex < 0 || static_cast<size_t>(f.FormulaIndex) >= f.FormulaEntries.size()) return {};
  const std::string& e = f.FormulaEntries[static_cast<size_t>(f.FormulaIndex)];
  if (e.empty() || e[0] != '@') return {};
  const size_t colon = e.find(':');
  return colon == std::string::npos ? std::string() : e.substr(colon + 1);
}

geomutil::Evaluation Evaluate(Program& p, std::string_view text, bool decimal) {
  int16_t& off = p.settings.EighthsDisplayOff;
  const int16_t was = off;
  if (decimal) off = 1;
  geomutil::Evaluation e;
  try {
    e = geomutil::EvaluateExpression(p, text);
  } catch (...) {
    off = was;
    throw;
  }
  off = was;
  return e;
}

// The line as it goes back into the journal.
std::string RewrittenLine(Program& p, const std::string& line, std::string_view head) {
  const std::string text = NextChangedText(p);
  if (text.empty()) return line;
  if (head == "2," || head == "3," || head == "12,") {
    const bool decimal = head == "12,";
    const geomutil::Evaluation e = Evaluate(p, text, decimal);
    if (!e.ok) return line;
    if (decimal) return JournalLine().Int(12).Single(e.value).Str(text).text();
    if (e.codeUsed) return JournalLine().Int(2).Single(e.value).Str(text).text();
    return JournalLine().Int(3).Single(e.value).text();
  }
  if (head == "4,") {
    const int16_t n = geomutil::ParseValueList(p, text);
    if (n < 1) return line;
    // Places beyond the values typed hold what an earlier list left there.
    JournalLine out;
    out.Int(4);
    for (int k = 0; k < 6; ++k) out.Single(k < n ? p.command.input.TypedValueList[static_cast<size_t>(k)] : 0.0f);
    return out.Str(text).text();
  }
  if (head == "101,") {
    if (geomutil::ParseCoordinateList(p, text) != 2) return line;
    const auto& v = p.command.input.TypedValueList;
    return JournalLine().Int(101).Single(v[0]).Single(v[1]).Str(text).text();
  }
  // -34: a formula parameter keeps only its text.
  if (!geomutil::EvaluateExpression(p, text).ok) return line;
  return JournalLine().Int(-34).Str(text).text();
}

}  // namespace

void LoadUndoList(Program& p) {
  auto& list = p.command.UndoCommandList;
  list.clear();
  try {
    const std::vector<std::string> lines = ReadJournal(p);
    for (size_t i = 0; i < lines.size(); ++i) {
      vb::TextReader r = vb::TextReader::FromBytes(lines[i]);
      if (r.InputString() != "0") continue;
      const CommandRecordLine c = ReadCommandRecord(r);
      if (StartsDigitizedBlock(c.name)) i = SkipBlock(lines, i) - 1;
      if (c.sequence != 0) list.push_back(Entry(c.sequence, DisplayName(p, c)));
    }
  } catch (const vb::Error&) {
    // A journal that cannot be read further lists what was read.
  }
}

namespace {

// Where the listing is: the line read and the last command record before it.
struct ListPlace {
  size_t line = 0;
  CommandRecordLine command;
};

void ListFormulas(Program& p, const std::vector<std::string>& lines, ListPlace& at) {
  FormulaLists& f = p.formulas;
  for (size_t& i = at.line; i < lines.size(); ++i) {
    vb::TextReader r = vb::TextReader::FromBytes(lines[i]);
    const std::string code = r.InputString();
    const int16_t sequence = at.command.sequence;
    if (code == "0") {
      at.command = ReadCommandRecord(r);
      if (StartsDigitizedBlock(at.command.name)) i = SkipBlock(lines, i) - 1;
    } else if (code == "2" || code == "12") {
      float value = 0;
      std::string text;
      r.Input(value, text);
      f.FormulaEntries.push_back(Entry(sequence, text));
    } else if (code == "3") {
      const float value = r.InputSingle();
      f.FormulaEntries.push_back(Entry(sequence, vb::NumberText(value)));
    } else if (code == "4") {
      for (int k = 0; k < 6; ++k) r.InputSingle();
      f.FormulaEntries.push_back(Entry(sequence, r.InputString()));
    } else if (code == "101") {
      r.InputSingle();
      r.InputSingle();
      f.FormulaEntries.push_back(Entry(sequence, r.InputString()));
    } else if (code == "-34") {
      f.FormulaEntries.push_back(Entry(static_cast<int32_t>(sequence) + 1, r.InputString()));
    }
  }
}

// The layer as the user numbers it, the command the line belongs to and
// the line itself (its first 40 characters), parted by tabs.
std::string DamagedLine(Program& p, const std::vector<std::string>& lines, const ListPlace& at) {
  std::string command = "-";
  if (!at.command.name.empty()) command = vb::NumberText(at.command.sequence) + " " + DisplayName(p, at.command);
  std::string line = at.line < lines.size() ? lines[at.line] : std::string();
  if (line.size() > 40) line = line.substr(0, 40) + "...";
  return std::to_string(p.layers.CurrentLayer - 6) + "\t" + command + "\t" + line;
}

}  // namespace

void LoadFormulaList(Program& p) {
  FormulaLists& f = p.formulas;
  f.FormulaEntries.clear();
  const std::vector<std::string> lines = ReadJournal(p);
  ListPlace at;
  try {
    ListFormulas(p, lines, at);
  } catch (const vb::Error&) {
    // A damaged line: the window lists what came before it, and the user
    // learns which line of which layer to mend.
    words::ShowMessage(p, words::kMsgJournalLineUnreadable, DamagedLine(p, lines, at));
  }
  f.FormulaIndex = -1;
  f.FormulaChanged = 0;
}

void SaveFormulaList(Program& p) {
  FormulaLists& f = p.formulas;
  f.FormulaIndex = -1;
  const std::vector<std::string> lines = ReadJournal(p);
  const auto changed = [](const std::string& e) { return !e.empty() && e[0] == '@'; };
  if (std::none_of(f.FormulaEntries.begin(), f.FormulaEntries.end(), changed)) return;  // nothing to write back
  vb::TextWriter out(p.journals.LayerMacroPath, vb::TextWriter::Mode::Replace);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const size_t comma = line.find(',');
    const std::string_view head =
        comma == std::string::npos ? std::string_view() : std::string_view(line).substr(0, comma + 1);
    if (head == "0,") {
      out.Print(line);
      if (StartsDigitizedBlock(line)) {
        const size_t end = SkipBlock(lines, i);
        for (size_t j = i + 1; j < end; ++j) out.Print(lines[j]);
        i = end - 1;
      }
    } else if (head == "2," || head == "3," || head == "12," || head == "4," || head == "101," || head == "-34,") {
      out.Print(RewrittenLine(p, line, head));
    } else {
      out.Print(line);
    }
  }
  out.Close();
}

}  // namespace tamsu::store
