// cad/grading: making another size the current one (current_size.h), and
// putting the regenerated exchange blocks back into a layer journal
// (size_switch.h).
#include "cad/grading/current_size.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cad/command/command.h"
#include "cad/geomutil/lookups.h"
#include "cad/grading/grading.h"
#include "cad/grading/size_switch.h"
#include "cad/grading/size_table.h"
#include "cad/program.h"
#include "cad/store/layers.h"
#include "cad/store/size_cache.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"
#include "common/vb_text_file.h"
#include "platform/paths.h"

namespace tamsu::grading {

namespace {

constexpr int16_t kTextItemKind = 9;  // an item followed by its text line in a journal block

// One regenerated block of BF.tmp.
struct WorkBlock {
  std::string tag;
  int16_t n = 0, m = 0, g = 0, mode = 0;
  std::vector<std::string> body;
};

bool IsAamaTag(std::string_view tag) { return tag.find("AAMA:") != std::string_view::npos; }

[[noreturn]] void Mismatch(const std::string& what);

// An exchange block's point count in BF.tmp when the block was read but not
// built in the regenerated size: its journal lines stay.
constexpr int16_t kNotBuilt = -1;

// The grain and fold lines of an exchange block: AAMA layout 0 holds the
// grain line alone.
int GrainLines(std::string_view tag, int16_t mode) { return IsAamaTag(tag) && mode % 10 == 0 ? 1 : 2; }

// The item fields of an exchange block's item line in BF.tmp; the fields
// after them are the item's notch record.
constexpr int kItemFields = 6;

// A work item line parted into its item record and its notch record (empty
// when it has none). Item lines hold numbers only.
std::pair<std::string, std::string> ItemAndNotch(const std::string& line) {
  size_t at = 0;
  for (int k = 0; k < kItemFields; ++k) {
    at = line.find(',', at);
    if (at == std::string::npos) return {line, std::string()};
    ++at;
  }
  return {line.substr(0, at - 1), line.substr(at)};
}

// The fields of a journal line as the journal reader parts them: by commas
// or blanks, a quoted text one field, nothing between two commas an empty one.
size_t FieldCount(std::string_view line) {
  size_t count = 0, i = 0;
  bool field = false;  // a field since the last comma
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++i;
    } else if (c == ',') {
      if (!field) ++count;
      field = false;
      ++i;
    } else if (c == '"') {
      const size_t close = line.find('"', i + 1);
      i = close == std::string_view::npos ? line.size() : close + 1;
      ++count, field = true;
    } else {
      while (i < line.size() && line[i] != ',' && line[i] != ' ' && line[i] != '\t') ++i;
      ++count, field = true;
    }
  }
  return count;
}

// An exchange block's records put back: its head with the work block's
// counts, its option line, then the work block's grain, fold, point and
// item records in place of the old ones; its labels stay behind them.
void RewriteExchangeBlock(const std::string& opener, const WorkBlock& b, size_t number,
                          const std::function<const std::string&(const char*)>& line, std::vector<std::string>& out) {
  std::string head;
  int16_t n = 0, m = 0, t = 0, piece = 0;
  vb::TextReader::FromBytes(opener).Input(head, n, m, t, piece);
  if (n < 0 || m < 0 || t < 0) Mismatch("a journal block with a negative count");
  if (m != b.m) Mismatch("block " + std::to_string(number) + " has another item count");
  const std::string& options = line("option line");
  if (FieldCount(opener) != 5 || FieldCount(options) != 5)
    Mismatch("block " + std::to_string(number) + " holds more than its head or options on a line");
  float xf = 0, yf = 0, third = 0;
  int16_t flags = 0, mode = 0;
  vb::TextReader::FromBytes(options).Input(xf, yf, third, flags, mode);
  if (mode % 10 != b.mode % 10) Mismatch("block " + std::to_string(number) + " has another layout");
  // The old records are counted by their fields, as the reader took them
  // (a record may span lines or share one); its items carry a notch record
  // where the work block's do: both are the same items as read.
  const size_t grain = static_cast<size_t>(GrainLines(b.tag, b.mode));
  const bool layout0 = grain == 1;
  size_t fields = (layout0 ? 5 : 12) + static_cast<size_t>(n) * 5;
  for (int16_t k = 0; k < m; ++k)
    fields += (layout0 ? 5 : 6) +
              (ItemAndNotch(b.body[grain + static_cast<size_t>(b.n) + static_cast<size_t>(k)]).second.empty() ? 0 : 3);
  size_t taken = 0;
  while (taken < fields) taken += FieldCount(line("points and items"));
  if (taken != fields) Mismatch("block " + std::to_string(number) + " holds a label on the line of an item");
  out.push_back(vb::WriteRecord(head, b.n, b.m, t, piece));
  out.push_back(options);
  for (size_t k = 0; k < b.body.size(); ++k) {
    if (k < grain + static_cast<size_t>(b.n)) {
      out.push_back(b.body[k]);
      continue;
    }
    auto [item, notch] = ItemAndNotch(b.body[k]);
    out.push_back(std::move(item));
    if (!notch.empty()) out.push_back(std::move(notch));
  }
}

// The tag of a journal line that opens an exchange block, or nothing: a
// first field "BF", or one holding an exchange keyword.
std::optional<std::string> BlockTag(const std::string& line) {
  if (line.empty() || line[0] != '"') return std::nullopt;
  const size_t close = line.find('"', 1);
  if (close == std::string::npos) return std::nullopt;
  std::string tag = line.substr(1, close - 1);
  if (tag == "BF" || IsAamaTag(tag) || tag.find("TIIP:") != std::string::npos ||
      tag.find("Gerber:") != std::string::npos)
    return tag;
  return std::nullopt;
}

std::vector<std::string> ReadAllLines(std::string_view path) {
  vb::TextReader in(path);
  std::vector<std::string> lines;
  while (!in.Eof()) lines.push_back(in.LineInput());
  return lines;
}

[[noreturn]] void Mismatch(const std::string& what) {
  vb::Raise(vb::kErrInputPastEnd, "The exchange blocks of the layer journal do not match " +
                                      std::string(kExchangeWorkFile) + ": " + what);
}

std::vector<WorkBlock> ReadWorkBlocks() {
  const std::vector<std::string> lines = ReadAllLines(kExchangeWorkFile);
  std::vector<WorkBlock> blocks;
  size_t i = 0;
  while (i < lines.size()) {
    if (lines[i].empty()) {  // a blank line between records is no block
      ++i;
      continue;
    }
    WorkBlock b;
    vb::TextReader::FromBytes(lines[i++]).Input(b.tag, b.n, b.m, b.g, b.mode);
    const bool exchange = b.tag != "BF";
    if (exchange && b.n == kNotBuilt && b.m == 0 && b.g == 0) {  // a block not built in this size: no body
      blocks.push_back(std::move(b));
      continue;
    }
    if (b.n < 0 || b.m < 0 || b.g < 0) Mismatch("a block with a negative count");
    const size_t length = static_cast<size_t>(b.n) + static_cast<size_t>(b.m) + static_cast<size_t>(b.g) +
                          (exchange ? static_cast<size_t>(GrainLines(b.tag, b.mode)) : 0);
    if (lines.size() - i < length) Mismatch("its last block is cut short");
    b.body.assign(lines.begin() + static_cast<ptrdiff_t>(i), lines.begin() + static_cast<ptrdiff_t>(i + length));
    i += length;
    blocks.push_back(std::move(b));
  }
  return blocks;
}

// The new text of the journal: each "BF" block's header takes the work
// block's counts and its body the work block's lines, the correction line
// and the kind-9 text lines of the old block staying in their places.
std::vector<std::string> RewrittenJournal(const std::vector<std::string>& journal,
                                          const std::vector<WorkBlock>& blocks) {
  std::vector<std::string> out;
  out.reserve(journal.size());
  size_t next = 0;  // the work block of the next journal block
  size_t i = 0;
  auto line = [&](const char* what) -> const std::string& {
    if (i >= journal.size()) Mismatch(std::string("a journal block ends before its ") + what);
    return journal[i++];
  };
  while (i < journal.size()) {
    const std::string& opener = journal[i++];
    const std::optional<std::string> tag = BlockTag(opener);
    if (!tag) {
      out.push_back(opener);
      continue;
    }
    if (next >= blocks.size()) Mismatch("the journal holds more blocks than the work file");
    const WorkBlock& b = blocks[next++];
    if ((*tag == "BF") != (b.tag == "BF")) Mismatch("block " + std::to_string(next) + " is of another kind");
    if (*tag != "BF") {
      if (*tag != b.tag) Mismatch("block " + std::to_string(next) + " is another block");
      if (b.n == kNotBuilt) out.push_back(opener);  // not built in that size: its records stay
      else RewriteExchangeBlock(opener, b, next, line, out);
      continue;
    }
    std::string head;
    int16_t n = 0, m = 0, g = 0, piece = 0;
    vb::TextReader::FromBytes(opener).Input(head, n, m, g, piece);
    if (n < 0 || m < 0 || g < 0) Mismatch("a journal block with a negative count");
    out.push_back(vb::WriteRecord(head, b.n, b.m, b.g, piece));
    out.push_back(line("correction line"));
    for (int32_t k = 0; k < int32_t{g} + n; ++k) line("points");
    std::vector<std::string> texts;  // the text lines of its kind-9 items, in order
    for (int16_t k = 0; k < m; ++k) {
      float x = 0, y = 0;
      int16_t kind = 0;
      vb::TextReader::FromBytes(line("items")).Input(x, y, kind);
      if (kind == kTextItemKind) texts.push_back(line("text lines"));
    }
    size_t t = 0;
    for (size_t k = 0; k < b.body.size(); ++k) {
      out.push_back(b.body[k]);
      if (k < static_cast<size_t>(b.g) + b.n) continue;
      float x = 0, y = 0;
      int16_t kind = 0;
      vb::TextReader::FromBytes(b.body[k]).Input(x, y, kind);
      if (kind != kTextItemKind) continue;
      if (t >= texts.size()) Mismatch("block " + std::to_string(next) + " gained a text item");
      out.push_back(texts[t++]);
    }
    if (t != texts.size()) Mismatch("block " + std::to_string(next) + " lost a text item");
  }
  if (next != blocks.size()) Mismatch("the work file holds more blocks than the journal");
  return out;
}

// Regenerates the CurrentLayer for `size` as a size switch does.
void RegenerateLayer(Program& p, int16_t size, int16_t sizeCount) {
  auto& c = p.command;
  auto& g = p.grading;
  struct Idle {  // the long operation ends whatever ends the regeneration
    Program& p;
    ~Idle() {
      p.grading.RegenerateExchangeBlocks = 0;
      p.command.BusyMode = command::kBusyNone;
    }
  } idle{p};
  c.BusyMode = command::kBusyReplay;
  g.RegenerateExchangeBlocks = size <= sizeCount ? 1 : 0;
  g.ExchangeBlocksWritten = 0;
  RegenerateSize(p, size);
  if (g.ExchangeBlocksWritten != 0) RewriteExchangeBlocks(p);
}

}  // namespace

bool RewriteExchangeBlocks(Program& p) {
  auto& g = p.grading;
  g.ExchangeBlocksWritten = 0;
  const std::string journal = store::LayerMacroFile(p.layers.CurrentLayer);
  bool done = false;
  try {
    const std::vector<std::string> lines = RewrittenJournal(ReadAllLines(journal), ReadWorkBlocks());
    vb::TextWriter out(journal, vb::TextWriter::Mode::Replace);
    for (const std::string& l : lines) out.Print(l);
    out.Close();
    done = true;
  } catch (const vb::Error& e) {
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
  }
  // The next regeneration starts a work file of its own.
  std::error_code ec;
  std::filesystem::remove(platform::HostPath(kExchangeWorkFile), ec);
  return done;
}

void SetCurrentSize(Program& p, int16_t size, int16_t sizeCount) {
  if (p.command.BusyMode != command::kBusyNone) return;
  auto& l = p.layers;
  auto& t = p.sizeTable;
  const int16_t remembered = l.CurrentLayer;
  SaveRestoreUndoCounters(p, 0);
  for (int16_t n = store::kFirstJournaledLayer; n <= store::kLastJournaledLayer; ++n) {
    if (n == remembered || (l.LayerPointFirst[n] == 0 && l.LayerObjectFirst[n] == 0)) continue;
    command::SelectLayer(p, n, 1);
    RegenerateLayer(p, size, sizeCount);
  }
  command::SelectLayer(p, remembered, 1);
  RegenerateLayer(p, size, sizeCount);
  // A restore from the pool leaves the object it rebuilt last current; the
  // object in hand after the switch is the one the regeneration left (none
  // when it let the journal's go), found again by its number.
  const int16_t held = p.store.CurrentObject != 0 ? p.store.ElemNumber[p.store.CurrentObject] : int16_t{0};
  for (int16_t n = store::kFirstJournaledLayer; n <= store::kLastJournaledLayer; ++n) {
    l.CurrentLayer = n;
    store::SwapSizeGeometry(p, 1);
  }
  t.CurrentSize = t.BaseSize = size;
  t.CurrentSizePosition = size >= 1 && size <= kMaxSizes ? t.UsedSizePosition[static_cast<size_t>(size - 1)]
                                                         : int16_t{0};
  for (int16_t n = store::kFirstJournaledLayer; n <= store::kLastJournaledLayer; ++n) {
    l.CurrentLayer = n;
    store::SwapSizeGeometry(p, 0);
  }
  l.CurrentLayer = remembered;
  p.store.CurrentObject = held != 0 ? geomutil::FindObjectByNumber(p, held) : int16_t{0};
  SaveRestoreUndoCounters(p, 1);
  BuildUsedSizeList(p);
  FillSizeCombos(p);
}

}  // namespace tamsu::grading
