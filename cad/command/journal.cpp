// cad/command: writing the command and step lines of the layer journals, the
// journal words, and the rewrite of a digitized-piece block (see journal.h).
#include "cad/command/journal.h"

#include <cmath>
#include <filesystem>
#include <string>

#include "cad/command/internal.h"
#include "cad/store/journal_file.h"
#include "cad/store/layers.h"
#include "cad/words/command_names.h"
#include "common/vb_error.h"
#include "common/vb_number.h"
#include "common/vb_text_file.h"
#include "platform/paths.h"

namespace tamsu::command {

namespace fs = std::filesystem;

namespace {

int16_t N(Program& p, int16_t e) { return ElemNumberOf(p, e); }

// The line or lines of step k (1-based) by its input kind.
void StepLines(Program& p, int k, std::vector<std::string>& out) {
  auto& r = p.command.record;
  auto& in = p.command.input;
  const int i = k - 1;
  const int16_t kind = r.StepKinds[i];
  switch (kind) {
    case kStepPoint: {
      const int16_t snap = in.StepSnapKind[i];
      if (snap == 10) {
        out.push_back(store::JournalLine().Int(101).Single(in.StepX[i]).Single(in.StepY[i]).Str(in.StepText[i]).text());
      } else if (snap == 107) {
        out.push_back(store::JournalLine()
                          .Int(107).Int(N(p, in.StepPickObject[i])).Int(in.StepSegmentIndex[i])
                          .Int(in.StepSegmentNumber[i]).Single(in.StepX[i]).Single(in.StepY[i])
                          .Single(in.StepSegmentX1[i]).Single(in.StepSegmentY1[i])
                          .Single(in.StepSegmentX2[i]).Single(in.StepSegmentY2[i]).text());
      } else if (snap == 121 || snap == 122) {
        out.push_back(store::JournalLine()
                          .Int(snap).Int(N(p, in.StepPickObject[i])).Int(in.StepSegmentIndex[i])
                          .Int(in.StepSegmentNumber[i]).Int(N(p, in.StepPickObject2[i]))
                          .Int(in.StepSegmentIndex2[i]).Int(in.StepSegmentNumber2[i])
                          .Single(in.StepX[i]).Single(in.StepY[i])
                          .Single(in.StepSegmentX1[i]).Single(in.StepSegmentY1[i])
                          .Single(in.StepSegmentX2[i]).Single(in.StepSegmentY2[i]).text());
      } else {
        if (in.StepOffsetX[i] != 0 || in.StepOffsetY[i] != 0) {
          // The offset goes apart, so the replay snaps the bare point again.
          in.StepX[i] -= in.StepOffsetX[i];
          in.StepY[i] -= in.StepOffsetY[i];
          out.push_back(store::JournalLine().Int(-101).Int(k).Single(in.StepOffsetX[i]).Single(in.StepOffsetY[i]).text());
          in.StepOffsetX[i] = in.StepOffsetY[i] = 0;
        }
        const bool keep = in.KeepPickNumbers != 0;
        const int16_t a = keep ? in.StepPickNumber2[i] : N(p, in.StepPickElement2[i]);
        int16_t e = keep ? in.StepPickNumber[i] : N(p, in.StepPickElement[i]);
        if (snap == 4) e = in.StepPickElement[i];
        out.push_back(store::JournalLine()
                          .Int(1).Int(snap).Single(in.StepX[i]).Single(in.StepY[i]).Int(a)
                          .Int(N(p, in.StepPickObject2[i])).Int(in.StepSolutionChoice[i])
                          .Int(N(p, in.StepPickObject[i])).Int(e).text());
      }
      break;
    }
    case kStepValue:
      if (in.StepValueHasText[i] != 0) {
        const int16_t code = r.StepPickModes[i] == "NoDcAv" ? 12 : 2;
        out.push_back(store::JournalLine().Int(code).Single(in.StepValue[i]).Str(in.StepText[i]).text());
      } else {
        out.push_back(store::JournalLine().Int(3).Single(in.StepValue[i]).text());
      }
      break;
    case kStepValueList: {
      store::JournalLine line;
      line.Int(4);
      for (float v : in.TypedValueList) line.Single(v);
      out.push_back(line.Str(in.StepText[i]).text());
      break;
    }
    case kStepString:
      out.push_back(store::JournalLine().Int(5).Str(in.StepText[i]).text());
      break;
    case 6:
    case 106:
    case 206:
      out.push_back(store::JournalLine().Int(kind).Int(N(p, in.StepPickObject[i])).Int(N(p, in.StepPickElement[i])).text());
      break;
    case kStepControlPoint:
      out.push_back(store::JournalLine().Int(7).Int(in.StepElement[i]).Int(in.StepElementNumber[i]).text());
      break;
    case 8:
      out.push_back(store::JournalLine().Int(8).Int(in.StepElement[i]).text());
      break;
    case 9:
    case 10:
    case 13:
    case 16:
      out.push_back(store::JournalLine().Int(kind).Int(N(p, in.StepElement[i])).text());
      break;
    case 11:
    case 15:
      out.push_back(store::JournalLine().Int(kind).Int(N(p, in.StepPickObject[i])).Int(N(p, in.StepElement[i])).text());
      break;
    default:
      break;  // kind 3 and the kinds without a journal form write nothing
  }
}

// The formula window's list follows the typed values as they are journaled:
// the command's number, a colon and the typed text (a plain value: the value).
void AddFormulaEntry(Program& p, int k, int16_t number, std::vector<std::string>& out) {
  auto& r = p.command.record;
  auto& in = p.command.input;
  const int i = k - 1;
  const bool typedPoint = r.StepKinds[i] == kStepPoint && in.StepSnapKind[i] == 10;
  const bool value = r.StepKinds[i] == kStepValue, list = r.StepKinds[i] == kStepValueList;
  if (!typedPoint && !value && !list) return;
  const std::string text =
      value && in.StepValueHasText[i] == 0 ? vb::NumberText(in.StepValue[i]) : in.StepText[i];
  out.push_back(vb::NumberText(number) + ":" + text);
}

// Appends one line to the layer journal; a file error is shown, not thrown,
// since the callers are palette handlers and the end of a command.
void AppendTrapped(Program& p, const std::string& line) {
  if (p.command.MacroLayer <= 6) return;
  try {
    store::AppendJournalLines(p, store::kLayerJournalFile, {line});
  } catch (const vb::Error& e) {
    Message(p, 1000, e.description);
  }
}

}  // namespace

void WriteJournalWord(Program& p, std::string_view word) {
  AppendTrapped(p, store::JournalLine().Int(0).Str(word).Int(0).Int(0).Int(0).text());
}

void WriteJournalValueRecord(Program& p, int16_t code, int16_t value) {
  AppendTrapped(p, store::JournalLine().Int(code).Int(value).text());
}

void JournalCommand(Program& p) {
  auto& c = p.command;
  auto& r = c.record;
  if (c.MacroLayer <= 6 || r.CommandDone == 0) return;
  const bool side = c.SideJournalLayer != 0;
  const int16_t file = side ? store::kSideJournalFile : store::kLayerJournalFile;
  // The command's number, its undo entry and its formula entries are kept
  // only once its lines are in the journal: a failed write must leave no gap
  // in the numbering and no entry for a command the journal does not hold.
  int16_t& count = p.layers.LayerCommandCount[p.layers.CurrentLayer];
  int16_t number = count;
  std::vector<std::string> lines, undoEntries, formulaEntries;
  if (r.RecordFromStep == 0 && !r.CommandName.empty()) {
    if (side) {
      lines.push_back(store::JournalLine().Int(0).Str(r.CommandName).Int(r.StepCount).Int(r.RepeatStep).Int(0).text());
    } else {
      number = static_cast<int16_t>(count + 1);
      lines.push_back(
          store::JournalLine().Int(0).Str(r.CommandName).Int(r.StepCount).Int(r.RepeatStep).Int(number).text());
      if (p.shell.UndoWindowOpen) {  // its command list follows the journal
        // The list shows the display name; the record keeps the command's own
        // name, or a later record of this command would journal the display
        // name, which the replay does not know.
        const std::string name = r.CommandName;
        words::TranslateCommandName(p);
        undoEntries.push_back(std::to_string(number) + ":" + r.CommandName);
        r.CommandName = name;
      }
      if (p.grading.RedoDepth != 0) {
        p.grading.RedoDepth = p.grading.RedoOldest = 0;  // a new command ends what could be redone
        p.grading.RedoButtonEnabled = false;
      }
    }
    r.RecordFromStep = 1;
  }
  const int last = std::min<int>(r.StepCount, kMaxSteps);
  for (int k = std::max<int>(r.RecordFromStep, 1); k <= last; ++k) {
    StepLines(p, k, lines);
    if (p.shell.FormulaWindowOpen) AddFormulaEntry(p, k, number, formulaEntries);
  }
  r.RecordFromStep = 0;
  store::AppendJournalLines(p, file, lines);
  count = number;
  c.UndoCommandList.insert(c.UndoCommandList.end(), undoEntries.begin(), undoEntries.end());
  p.formulas.FormulaEntries.insert(p.formulas.FormulaEntries.end(), formulaEntries.begin(), formulaEntries.end());
}

namespace {

std::vector<std::string> ReadLines(std::string_view windowsPath) {
  vb::TextReader in(windowsPath);
  std::vector<std::string> lines;
  while (!in.Eof()) lines.push_back(in.LineInput());
  return lines;
}

std::vector<std::string> SplitFields(std::string_view line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t comma = line.find(',', start);
    fields.emplace_back(line.substr(start, comma == std::string_view::npos ? line.npos : comma - start));
    if (comma == std::string_view::npos) return fields;
    start = comma + 1;
  }
}

std::string Trimmed(std::string_view s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  return std::string(s.substr(a, s.find_last_not_of(' ') - a + 1));
}

// A block's point line: x, y and three integers, no text.
bool IsPointLine(std::string_view line) {
  return line.find('"') == std::string_view::npos && SplitFields(line).size() == 5;
}

// The header of the block of piece `num`: "BF" as its first (quoted) value
// and the whole piece number as its last.
bool IsBlockHeaderOf(std::string_view line, std::string_view num) {
  if (line.size() < 4 || line.substr(0, 4) != "\"BF\"") return false;
  const size_t comma = line.rfind(',');
  return comma != std::string_view::npos && Trimmed(line.substr(comma + 1)) == num;
}

int16_t RuleField(int16_t old, int16_t rule) {
  if (old >= 0) return old;
  return rule == 0 ? int16_t{-1281} : static_cast<int16_t>(-std::abs(rule));
}

}  // namespace

void RewriteDigiBlock(Program& p) {
  auto& c = p.command;
  c.DigiBlockRewrite = 0;
  const int16_t piece = CurrentObjectOf(p);
  const digitizer::DigitizerState& lists = p.digitizer;
  const std::string num = std::to_string(N(p, piece));
  const std::string journal = store::LayerMacroFile(c.JournalLayer);
  const std::vector<std::string> old = ReadLines(journal);

  std::vector<std::string> out;
  out.reserve(old.size());
  // The block has to hold a point line for every list entry; a shorter one
  // is not this edit's block and the journal is left as it is.
  auto refuse = [&] {
    vb::Raise(vb::kErrInputPastEnd, "The journal block of digitized piece " + num + " does not match the piece.");
  };
  size_t i = 0;
  auto take = [&]() -> const std::string& {
    if (i >= old.size() || !IsPointLine(old[i])) refuse();
    return old[i++];
  };
  while (i < old.size()) {
    const std::string& line = old[i++];
    out.push_back(line);
    if (!IsBlockHeaderOf(line, num)) continue;
    if (i >= old.size()) refuse();
    out.push_back(old[i++]);
    for (const auto& g : lists.DigiGradePointList) {
      take();
      out.push_back(store::JournalLine().Single(g.x).Single(g.y).Int(g.label).Int(0).Int(0).text());
    }
    for (size_t t = 0; t + 1 < lists.BlockTempPoints.size(); ++t) {
      take();
      const auto& e = lists.BlockTempPoints[t];
      out.push_back(store::JournalLine().Single(e.x).Single(e.y).Int(e.flag).Int(0).Int(0).text());
    }
    for (const auto& o : lists.DigiMarkList) {
      float x = 0, y = 0;
      int16_t kind = 0, a = 0, b = 0;
      vb::TextReader::FromBytes(take()).Input(x, y, kind, a, b);
      out.push_back(store::JournalLine()
                        .Single(o.x).Single(o.y).Int(o.kind)
                        .Int(RuleField(a, o.anchor)).Int(RuleField(b, o.label)).text());
    }
  }
  // Written whole into the work file, then renamed over the journal: a
  // failure on the way leaves the old journal as it was.
  vb::TextWriter work(kDigiBlockWorkFile, vb::TextWriter::Mode::Output);
  for (const auto& line : out) work.Print(line);
  work.Close();
  std::error_code ec;
  fs::rename(platform::HostPath(kDigiBlockWorkFile), platform::HostPath(journal), ec);
  if (ec) vb::Raise(vb::kErrPathFileAccess, "Path/File access error: " + journal);
}

}  // namespace tamsu::command
