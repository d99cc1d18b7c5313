// cad/digitizer: the rule table file (rule_table.h).
#include "cad/digitizer/rule_table.h"

#include <algorithm>

#include "cad/program.h"
#include "cad/words/messages.h"
#include "cad/words/not_built.h"
#include "cad/words/popups.h"
#include "common/vb_error.h"
#include "common/vb_text_file.h"
#include "platform/services.h"

namespace tamsu::digitizer {

namespace {

constexpr int16_t kMsgRuleTableUnreadable = 111;
constexpr std::string_view kRuleTableFilter = "Rule Table File|*.Siz|Code File|*.Cod|All File|*.*|";

std::string_view FromSecond(std::string_view name) { return name.size() > 1 ? name.substr(1) : std::string_view{}; }

// Fields on one value line of a size file.
size_t FieldCount(std::string_view line) {
  if (line.find_first_not_of(" \t") == std::string_view::npos) return 0;
  return static_cast<size_t>(std::count(line.begin(), line.end(), ',')) + 1;
}

// Reads the names into `names` as far as the file goes; the caller keeps
// what was read when it raises.
void ReadInto(std::string_view windowsPath, std::vector<std::string>& names) {
  vb::TextReader in(windowsPath);
  in.InputInteger();  // the file's version
  const int16_t sizes = in.InputInteger();
  for (int k = 0; k < 6; ++k) in.InputDouble();  // current size, codes, units, the extra tables
  for (int16_t s = 0; s < sizes; ++s) in.InputString();
  std::string before;
  while (!in.Eof()) {
    std::string name = in.InputString();
    // The row's values follow on lines of their own: skip as many as hold
    // one value per size (a size file breaks them every ten).
    for (size_t values = 0; values < static_cast<size_t>(std::max<int16_t>(sizes, 0)) && !in.Eof();)
      values += std::max<size_t>(FieldCount(in.LineInput()), 1);
    if (FromSecond(name) != FromSecond(before)) names.push_back(name);
    before = std::move(name);
  }
}

}  // namespace

std::vector<std::string> ReadRuleNames(std::string_view windowsPath) {
  std::vector<std::string> names;
  ReadInto(windowsPath, names);
  return names;
}

void CountRuleFilePoints(Program& p) {
  DigitizerState& d = p.digitizer;
  if (d.RuleTableFileName.empty()) return;
  std::vector<std::string> names;
  try {
    ReadInto(d.RuleTableFileName, names);
  } catch (const vb::Error&) {
    // What was read before the fault still counts.
  }
  d.RuleNameCount = static_cast<int16_t>(std::min<size_t>(names.size(), 32767));
}

void OpenRuleTableFile(Program& p) {
  if (!p.os) return;
  words::ShowPopupWindow(p, words::kPopupHideAll);
  DigitizerState& d = p.digitizer;
  platform::ui::FileDialogRequest request;
  request.filter = std::string(kRuleTableFilter);
  request.fileMustExist = true;
  const platform::ui::FileDialogResult chosen = p.os->dialogs.FileDialog(request);
  if (chosen.ok && !chosen.fileName.empty()) {
    try {
      const std::vector<std::string> names = ReadRuleNames(chosen.fileName);
      d.RuleTableFileName = chosen.fileName;
      d.RuleNameCount = static_cast<int16_t>(std::min<size_t>(names.size(), 32767));
    } catch (const vb::Error&) {
      // A file that cannot be read is no rule table; the one before stays.
      words::ShowMessage(p, kMsgRuleTableUnreadable);
    }
  }
  words::ShowPopupWindow(p, words::kPopupShowAll);
}

void ReadGradeRuleFromFile(Program& p, const std::string&) {
  words::RefuseNotBuilt(p, "digitizer::ReadGradeRuleFromFile");
}

}  // namespace tamsu::digitizer
