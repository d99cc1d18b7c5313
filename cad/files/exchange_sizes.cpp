// cad/files: what an AAMA or Lectra export tells (exchange_sizes.h).
#include "cad/files/exchange_sizes.h"

#include <algorithm>

#include "cad/geomutil/view_scale.h"
#include "cad/program.h"
#include "cad/words/builtin_words.h"
#include "cad/words/words.h"
#include "common/vb_error.h"
#include "common/vb_file_handle.h"
#include "platform/paths.h"
#include "platform/ui_model.h"

namespace tamsu::files::exchange {

namespace {

// The message row's texts: "Saved, sizes:" and what a rule table adds.
constexpr int16_t kSizesWritten = 688, kByTheRuleTable = 689;
constexpr std::string_view kRuleTableText = "Grade Rule Table:";

std::string Trimmed(std::string_view s) {
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string_view::npos) return {};
  return std::string(s.substr(a, s.find_last_not_of(" \t") - a + 1));
}

// The size of a block name: the name without its "-<number>" end is the
// size's name, or ends with "-" and it; the longest name that fits.
int16_t SizeOfBlock(const std::vector<std::string>& sizeNames, std::string_view block) {
  const size_t dash = block.rfind('-');
  if (dash == std::string_view::npos || dash + 1 == block.size()) return 0;
  if (block.find_first_not_of("0123456789", dash + 1) != std::string_view::npos) return 0;
  const std::string_view rest = block.substr(0, dash);
  int16_t best = 0;
  for (size_t s = 0; s < sizeNames.size(); ++s) {
    const std::string& n = sizeNames[s];
    if (n.empty() || n.size() > rest.size() || rest.substr(rest.size() - n.size()) != n) continue;
    if (rest.size() > n.size() && rest[rest.size() - n.size() - 1] != '-') continue;
    if (best == 0 || n.size() > sizeNames[static_cast<size_t>(best - 1)].size()) best = static_cast<int16_t>(s + 1);
  }
  return best;
}

// Record n of the message words in the language in use; the built-in
// English where the file lacks it.
std::string MessWord(Program& p, int16_t n) {
  std::string t = words::ReadOneCaption(p, words::kDomainMess, n);
  return t.empty() ? std::string(words::BuiltinMessRecord(n)) : t;
}

}  // namespace

WrittenSizes SizesInDxfBlocks(const std::vector<std::string>& sizeNames, std::string_view bytes) {
  WrittenSizes w;
  std::vector<bool> seen(sizeNames.size(), false);
  // Group codes and values line by line: the value of group 2 after a
  // "0" / "BLOCK" pair names the block.
  bool code = true, inBlockHead = false, blockName = false;
  std::string last;
  for (size_t at = 0; at < bytes.size();) {
    size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    at = end + 1;
    const std::string t = Trimmed(line);
    if (code) {
      blockName = inBlockHead && t == "2";
      if (t == "0") inBlockHead = false;
      last = t;
    } else {
      if (last == "0") inBlockHead = t == "BLOCK";
      if (blockName) {
        if (const int16_t s = SizeOfBlock(sizeNames, t); s > 0) seen[static_cast<size_t>(s - 1)] = true;
        inBlockHead = false;
      }
      if (t.starts_with(kRuleTableText) && t.size() > kRuleTableText.size()) w.ruleTable = true;
    }
    code = !code;
  }
  for (size_t s = 0; s < seen.size(); ++s)
    if (seen[s]) w.sizes.push_back(static_cast<int16_t>(s + 1));
  return w;
}

void TellWrittenSizes(Program& p, const std::string& windowsPath) {
  std::string bytes;
  try {
    bytes = vb::FileHandle(platform::HostPath(windowsPath), vb::FileHandle::Open::Read).ReadAll();
  } catch (const vb::Error&) {
    return;
  }
  const WrittenSizes w = SizesInDxfBlocks(p.sizeTable.SizeNames, bytes);
  if (w.sizes.empty()) return;  // a drawing without sizes: none to name
  std::string text = MessWord(p, kSizesWritten);
  for (size_t k = 0; k < w.sizes.size(); ++k)
    text += (k == 0 ? " " : ", ") + p.sizeTable.SizeNames[static_cast<size_t>(w.sizes[k] - 1)];
  if (w.ruleTable) text += MessWord(p, kByTheRuleTable);
  platform::ui::Control* row = geomutil::MainWindowControl(p, "OpMess");
  if (!row || row->panels.empty()) return;
  // In place of the closing text: the row holds one text, and this one says
  // the file is saved too.
  row->Panel(1).text = text;
}

}  // namespace tamsu::files::exchange
