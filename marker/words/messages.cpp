// marker/words: the message catalogue of Vudo (messages.h). Each row names
// the records of the MakMess word file it joins, in order.
#include "marker/words/messages.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "common/vb_error.h"
#include "marker/program.h"
#include "marker/words/forms.h"
#include "marker/words/words.h"
#include "platform/services.h"
#include "platform/ui_dialogs.h"

namespace marker::words {

namespace {

namespace ui = platform::ui;

constexpr int32_t kError = ui::kOkOnly + ui::kCritical;
constexpr int32_t kQuestion = ui::kYesNo + ui::kQuestion;
constexpr int32_t kAbortRetryIgnore = ui::kAbortRetryIgnore;
constexpr int32_t kPlain = ui::kOkOnly;
constexpr int32_t kInput = -1;

struct Item {
  enum Kind : uint8_t { Record, Break, Literal, Prepared, Extra, ExtraLine, MatchReport } kind;
  int16_t record = 0;
  const char* text = "";
};

constexpr Item R(int16_t k) { return {Item::Record, k}; }
constexpr Item LB{Item::Break};
constexpr Item Lit(const char* t) { return {Item::Literal, 0, t}; }
constexpr Item V(Item::Kind k) { return {k}; }

struct Row {
  int16_t number;
  int32_t style;
  std::vector<Item> text;     // the message, or the input box's prompt
  std::vector<Item> title{};  // the input box
};

const std::vector<Row>& Catalogue() {
  static const std::vector<Row> rows = {
      {kMkMsgRotationAngle, kInput, {R(1)}, {R(2)}},
      {5, kError, {R(13)}},
      {kMkMsgChangedMarker, kQuestion, {R(15)}},
      {11, kError, {R(20), LB, R(21), V(Item::ExtraLine)}},
      {12, kError, {R(22), LB, R(24)}},
      {17, kError, {R(72), LB, R(73)}},
      {18, kError, {R(25)}},
      {19, kError, {R(26)}},
      {21, kError, {R(27)}},
      {22, kError, {R(28)}},
      {23, kError, {R(30), LB, R(31)}},
      {28, kPlain, {R(30)}},
      {kMkMsgHandOverBusy, kAbortRetryIgnore, {R(33)}},
      {kMkMsgMatchGroups, kPlain, {V(Item::MatchReport)}, {R(43)}},
      {kMkMsgRelay, kQuestion, {R(46)}},
      {70, kQuestion, {R(48)}},
      {80, kPlain, {R(50), Lit(" = "), V(Item::Extra)}},
      {81, kPlain, {R(52), Lit(" = "), V(Item::Extra)}},
      {kMkMsgAlreadyRunning, kError, {R(53), LB, R(54)}},
      {kMkMsgNotBuilt, ui::kOkOnly + ui::kExclamation, {R(55), LB, V(Item::Extra)}},
      {kMkMsgGarmentSettings, kQuestion, {R(62), LB, V(Item::Extra)}},
      {kMkMsgNoSuchBed, kError, {R(74), LB, V(Item::Extra)}},
      {kMkMsgMarkerPartRead, ui::kOkOnly + ui::kExclamation, {R(64), LB, R(65), LB, V(Item::Extra)}},
      {kMkMsgOverlapTotal, kError, {V(Item::Prepared), LB, R(66), Lit(":"), V(Item::Extra)}},
      {kMkMsgOverlapPartial, kError, {V(Item::Prepared), LB, R(66), Lit(":"), V(Item::Extra), LB, R(67)}},
      {kMkMsgDeleteFile, kQuestion, {R(80), LB, V(Item::Extra)}},
      {kMkMsgReplaceFile, kQuestion, {R(191), LB, V(Item::Extra)}},
      {kMkMsgNoMatchGroup, kPlain, {R(106)}},
      {kMkMsgBedRefused, kError, {R(107), LB, V(Item::Extra)}},
      {kMkMsgBatchSkipped, ui::kOkOnly + ui::kExclamation, {R(108), LB, V(Item::Extra), LB, R(109)}},
      {kMkMsgPrintFailed, kError, {R(110), V(Item::ExtraLine)}},
      {96, kError, {R(81), LB, V(Item::Extra)}},  // NC cutter file: not read
      {97, kQuestion, {R(82), LB, V(Item::Extra), LB, R(83)}},
      {98, kError, {R(84), LB, V(Item::Extra)}},
      {99, kError, {R(85), LB, V(Item::Extra)}},
      {100, kError, {R(86), LB, V(Item::Extra)}},
      {101, kError, {R(87), LB, V(Item::Extra)}},
      {114, ui::kOkOnly + ui::kExclamation, {R(112), LB, R(113)}},  // NC notch without its size
      {kMkMsgAutoInStock, ui::kOkOnly + ui::kExclamation, {R(97), LB, R(98), Lit(" "), V(Item::Extra)}},
      {kMkMsgAutoRangeCount, kError, {R(100), LB, R(101)}},
      {kMkMsgAutoNothing, kError, {R(103), LB, R(104)}},
      {kMkMsgImportStopped, kError, {R(116), LB, V(Item::Extra)}},
      {kMkMsgReplaceGarment, kQuestion, {R(117), LB, V(Item::Extra)}},
      {kMkMsgInsertsNotLaid, ui::kOkOnly + ui::kExclamation, {R(118), LB, R(119), Lit(" "), V(Item::Extra)}},
      {kMkMsgHpglNotImported, kError, {R(132), LB, V(Item::Extra)}},
      {kMkMsgHpglNotWritten, kError, {R(137), LB, V(Item::Extra)}},
      {kMkMsgFontName, kInput, {R(138)}, {R(139)}},
      {kMkMsgNoSuchFont, kError, {R(140), LB, V(Item::Extra)}},
      {kMkMsgSetupKept, ui::kOkOnly + ui::kExclamation, {R(141), LB, V(Item::Extra)}},
      {kMkMsgSetupTextRefused, kError, {R(142), LB, V(Item::Extra)}},
      {kMkMsgHpglCut, ui::kOkOnly + ui::kExclamation, {R(147), LB, V(Item::Extra)}},
      {kMkMsgMarkerTrailing, ui::kOkOnly + ui::kExclamation, {R(149), LB, V(Item::Extra)}},
      {kMkMsgMarkerCounts, kError, {R(150), LB, V(Item::Extra)}},
      {kMkMsgNoPrinter, kError, {R(151)}},
      {kMkMsgPlotNothing, ui::kOkOnly + ui::kExclamation, {R(152), V(Item::ExtraLine)}},
      {kMkMsgPlotNoFile, ui::kOkOnly + ui::kExclamation, {R(161), LB, R(162)}},
      {kMkMsgStaleBusy, ui::kOkOnly + ui::kInformation, {R(187), LB, R(188), Lit(" "), V(Item::Extra)}},
      {kMkMsgAutoRulesReleased, ui::kOkOnly + ui::kInformation, {R(189), LB, R(190)}},
      {kMkMsgNcViewPanel, ui::kOkOnly + ui::kExclamation, {R(163), LB, R(164)}},
      {kMkMsgPlotNotWritten, kError, {R(173), Lit(" "), V(Item::Extra), LB, R(174)}},
      {kMkMsgNothingLaid, ui::kOkOnly + ui::kExclamation, {R(158), V(Item::ExtraLine)}},
      {kMkMsgStockNotExported, ui::kOkOnly + ui::kInformation, {R(143), Lit(" "), V(Item::Extra)}},
      {kMkMsgCopyUnchanged, ui::kOkOnly + ui::kInformation, {R(192), LB, V(Item::Extra), LB, R(193)}},
      {kMkMsgCopyChoose, ui::kOkOnly + ui::kExclamation, {R(194)}},
      {kMkMsgIntervalVertex, ui::kOkOnly + ui::kExclamation, {R(195), LB, R(196)}},
      {kMkMsgPreparedError, kError, {V(Item::Prepared)}},
      {kMkMsgPreparedQuestion, kQuestion, {V(Item::Prepared)}},
  };
  return rows;
}

const Row* FindRow(int16_t n) {
  for (const Row& r : Catalogue())
    if (r.number == n) return &r;
  return nullptr;
}

// One line a match group: record 40, its number, " , ", record 41; each
// member as the number of the stock picture of the line shown that shows
// its piece kind (the highest of several; none: the number of the member
// before, 0 at the very first), each followed by ", "; record 42 and the
// mark of its direction ("-", "|", "+"; none for a mode below 1).
std::string MatchGroupReport(Program& p) {
  const command::MatchGroupTable& t = p.match;
  const files::MarkerPieceSet& m = p.pieces;
  const int16_t code = m.CurrentStyleCode;
  int16_t pictures = 0;
  if (code >= 1 && code <= std::min<int16_t>(m.AssortLineCount, files::kMaxAssortLines))
    pictures = std::clamp<int16_t>(m.AssortLines[static_cast<size_t>(code)].LinePieceCount, 0, files::kMaxKinds);
  const std::string group = ReadMarkerWord(p, 40), members = ReadMarkerWord(p, 41), match = ReadMarkerWord(p, 42);
  std::string text;
  int16_t picture = 0;
  for (int16_t g = 1; g <= std::min(t.GroupCount, command::kMaxMatchGroups); ++g) {
    text += group + std::to_string(g) + " , " + members;
    const int32_t first = t.CodeValue[static_cast<size_t>(g - 1)] % 100 + 1;
    const int32_t last = t.CodeValue[static_cast<size_t>(g)] % 100;
    for (int32_t j = std::max(first, 1); j <= last && j <= command::kMaxMatchEntries; ++j) {
      const int16_t kind = t.EntrySlot[static_cast<size_t>(j)];
      for (int16_t s = 1; s <= pictures; ++s)
        if (m.StockSlotOrder(s, code) == kind) picture = s;
      text += std::to_string(picture) + ", ";
    }
    text += match;
    const int16_t mode = t.Mode[static_cast<size_t>(g)];
    if (mode >= 1) text += "-|+"[(mode - 1) % 3];
    text += p.words.messages.LineBreak;
  }
  return text;
}

std::string Join(Program& p, const std::vector<Item>& items, std::string_view extra) {
  std::string t;
  for (const Item& item : items) {
    switch (item.kind) {
      case Item::Record: t += ReadMarkerWord(p, item.record); break;
      case Item::Break: t += p.words.messages.LineBreak; break;
      case Item::Literal: t += item.text; break;
      case Item::Prepared: t += p.words.messages.MarkerMessageText; break;
      case Item::Extra: t += extra; break;
      case Item::MatchReport: t += MatchGroupReport(p); break;
      case Item::ExtraLine:  // the reason on a line of its own, when there is one
        if (!extra.empty()) t += p.words.messages.LineBreak + std::string(extra);
        break;
    }
  }
  return t;
}

// The texts of a row; a record that cannot be read gives the number instead.
void RowTexts(Program& p, const Row& row, std::string_view extra, std::string& text, std::string& title) {
  try {
    MarkerWordScope file(p, kDomainMakMess);
    text = Join(p, row.text, extra);
    title = Join(p, row.title, extra);
  } catch (const vb::Error&) {
    text = std::to_string(row.number);
    title.clear();
  }
}

void ShowRow(Program& p, const Row& row, std::string_view extra) {
  std::string text, title;
  RowTexts(p, row, extra, text, title);
  if (!p.os) return;
  ui::Dialogs& d = p.os->dialogs;
  MarkerMessages& m = p.words.messages;
  if (row.style == kInput) {
    const std::string proposed = row.number == kMkMsgFontName ? std::string(extra) : std::string("0");
    float left = 0, top = 0;
    FabricScreenPlace(p, 15, 0, left, top);
    m.MarkerInputText = d.InputBox(text, title, proposed, left, top);
    return;
  }
  m.MarkerMessageAnswer = d.MessageBox(text, row.style, title);  // only the match groups have a title
}

}  // namespace

int32_t MarkerMessageStyle(int16_t number) {
  const Row* r = FindRow(number);
  return r ? r->style : -1;
}

void MarkerMessage(Program& p, int16_t number, std::string_view extra) {
  MarkerMessages& m = p.words.messages;
  ++m.MessagesShown;
  if ((number == kMkMsgPreparedError || number == kMkMsgPreparedQuestion) && !extra.empty())
    m.MarkerMessageText = std::string(extra);
  if (m.Recorder) {
    m.MarkerMessageAnswer = m.Recorder->Shown(number, extra);
    return;
  }
  const Row* row = FindRow(number);
  if (row) {
    if (row->style == kInput) m.MarkerInputText.clear();
    else m.MarkerMessageAnswer = ui::MessageBoxRefusingAnswer(row->style);
  }
  ShowMarkerForm(p, kHideAllForms);
  try {
    if (row) ShowRow(p, *row, extra);
    else MarkerWordScope file(p, kDomainMakMess);  // opened and closed, nothing shown
  } catch (const std::exception&) {
    // The box could not be shown: the answer stays the refusing one.
  }
  ShowMarkerForm(p, kShowAllForms);
}

void RefuseNotBuilt(Program& p, std::string_view what) { MarkerMessage(p, kMkMsgNotBuilt, what); }

}  // namespace marker::words
