// cad/plot: the size table printed as a ruled table and exported as a .csv
// file, both from the print window (print_form.h).
#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "cad/digitizer/digitizer.h"
#include "cad/geomutil/numeric.h"
#include "cad/geomutil/text_util.h"
#include "cad/grading/size_grid.h"
#include "cad/plot/print_form.h"
#include "cad/program.h"
#include "cad/words/messages.h"
#include "cad/words/popups.h"
#include "common/vb_number.h"
#include "common/vb_text_file.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::plot {

namespace {

namespace ui = platform::ui;

constexpr int16_t kMsgTableNotPrinted = 267, kMsgTableNotWritten = 266;
constexpr std::string_view kSizeFileFilter = "Size File|*.csv|All File|*.*|";

// The page layout, in twips.
constexpr double kLeft = 450, kSecondTitleY = 315, kBlockTop = 630;
constexpr double kByteWidth = 144, kNarrowColumn = 864, kNarrowBytes = 6;
constexpr double kWidthReserve = 900;
// The strip at the sheet's top and bottom edges that printers cannot print
// on (4 to 6 mm on most): kept clear where the printer reports the whole
// sheet printable, as the PDF file printer does. 5 mm, in whole twips.
constexpr double kUnprintableEdge = 284;

ui::Form* SizeWindow(Program& p) { return p.os ? ui::FindForm(p.os->windows, grading::kSizeForm) : nullptr; }

std::string Caption(ui::Form* f, std::string_view control, bool tip = false) {
  const ui::Control* c = f ? f->Find(control) : nullptr;
  if (!c) return {};
  return tip ? c->toolTip : c->caption;
}

double ColumnWidth(std::string_view name) {
  const int32_t bytes = geomutil::AnsiByteLength(name);
  return bytes <= kNarrowBytes ? kNarrowColumn : kByteWidth * bytes;
}

// The sizes and codes to print: the grid's selected block when it covers
// more than one cell (rows are the listed sizes, columns the codes), else
// the whole table.
struct Block {
  std::vector<int16_t> sizes, codes;
};

Block ChosenBlock(Program& p) {
  const grading::SizeTable& t = p.sizeTable;
  Block b;
  ui::Form* f = SizeWindow(p);
  const ui::Control* c = f ? f->Find(grading::kSizeGrid) : nullptr;
  if (c && c->grid.selRow >= 0 && c->grid.selCol >= 0 &&
      (c->grid.selRow != c->grid.row || c->grid.selCol != c->grid.col)) {
    const ui::Grid& g = c->grid;
    for (int32_t r = std::max(1, std::min(g.row, g.selRow)); r <= std::max(g.row, g.selRow); ++r) {
      const int16_t s = r <= t.UsedSizeCount ? t.UsedSizeList[static_cast<size_t>(r - 1)] : int16_t{0};
      if (s >= 1 && s <= t.SizeCount) b.sizes.push_back(s);
    }
    for (int32_t k = std::max(1, std::min(g.col, g.selCol)); k <= std::min<int32_t>(std::max(g.col, g.selCol), t.CodeCount);
         ++k)
      b.codes.push_back(static_cast<int16_t>(k));
    if (!b.sizes.empty() && !b.codes.empty()) return b;
    b = {};
  }
  for (int16_t s = 1; s <= t.SizeCount; ++s) b.sizes.push_back(s);
  for (int16_t k = 1; k <= t.CodeCount; ++k) b.codes.push_back(k);
  return b;
}

bool IsRuleName(std::string_view name) {
  return !name.empty() && (name[0] == 'X' || name[0] == 'Y' || name[0] == 'x' || name[0] == 'y');
}

void PrintAt(platform::Printer& pr, double x, double y, std::string_view text) {
  pr.CurrentX = x;
  pr.CurrentY = y;
  pr.Print(text);
}

// One page layout of the printed table.
struct Layout {
  double nameColumn = kNarrowColumn;  // width of the size-name column
  double row = 0, textOffset = 0;     // row height and the text's drop in a row
  double roomWidth = 0, roomHeight = 0;
};

// Prints the codes [first, last) of the block for the page's sizes at y0.
void PrintColumnBlock(Program& p, platform::Printer& pr, const Layout& l, const std::vector<int16_t>& sizes,
                      const std::vector<int16_t>& codes, double y0) {
  grading::SizeTable& t = p.sizeTable;
  auto& w = p.digitizer.GradeWork;
  const double k = static_cast<double>(sizes.size());
  double x = kLeft + l.nameColumn;
  for (size_t i = 0; i < sizes.size(); ++i)
    PrintAt(pr, kLeft, y0 + l.textOffset + l.row * static_cast<double>(i + 1), t.SizeNames[static_cast<size_t>(sizes[i] - 1)]);
  std::vector<double> rightEdges;
  for (const int16_t code : codes) {
    const std::string& name = t.CodeNames[static_cast<size_t>(code - 1)];
    PrintAt(pr, x, y0 + l.textOffset, name);
    for (int16_t s = 1; s <= t.SizeCount && static_cast<size_t>(s) < w.size(); ++s) w[static_cast<size_t>(s)] = t.Value(code, s);
    if (p.digitizer.GradeDisplayIncrement != 0 && IsRuleName(name)) digitizer::GetRuleRowDeltas(p, 0, 1);
    for (size_t i = 0; i < sizes.size(); ++i) {
      const size_t s = static_cast<size_t>(sizes[i]);
      const float v = s < w.size() ? w[s] : 0.0f;
      PrintAt(pr, x, y0 + l.textOffset + l.row * static_cast<double>(i + 1), vb::CStr(geomutil::RoundForDisplay(p, v)));
    }
    x += ColumnWidth(name);
    rightEdges.push_back(x);
  }
  const double bottom = y0 + l.row * (k + 1);
  pr.Line(kLeft, y0, kLeft, bottom, 0);
  pr.Line(kLeft + l.nameColumn, y0, kLeft + l.nameColumn, bottom, 0);
  for (const double e : rightEdges) pr.Line(e, y0, e, bottom, 0);
  for (double r = 0; r <= k + 1; ++r) pr.Line(kLeft, y0 + l.row * r, x, y0 + l.row * r, 0);
}

void PrintTable(Program& p, platform::Printer& pr) {
  const grading::SizeTable& t = p.sizeTable;
  const Block b = ChosenBlock(p);
  if (b.sizes.empty()) return;
  const int16_t orientation = static_cast<int16_t>(p.plot.PrintOrientation + 1);
  pr.SetOrientation(orientation);
  pr.SetScaleMode(platform::kScaleTwips);
  pr.ForeColor = 0;
  // The page is laid out from the printable area's top; it moves down, and
  // its room ends higher, by what the printer's margins leave of the strip
  // it cannot print on.
  const platform::PrinterInfo& d = pr.Device();
  const double marginTop = orientation == platform::kLandscape ? d.MarginLeft : d.MarginTop;
  const double marginBottom = pr.Height() - marginTop - pr.PrintableHeight();
  const double top = std::max(0.0, kUnprintableEdge - marginTop);
  const double bottom = std::max(0.0, kUnprintableEdge - marginBottom);
  const double blockTop = kBlockTop + top;

  ui::Form* f = SizeWindow(p);
  PrintAt(pr, kLeft, top, f ? f->caption : std::string());
  std::string second = Caption(f, "CurrentCode", true) + ":";
  if (t.CurrentSize >= 1 && t.CurrentSize <= t.SizeCount) second += t.SizeNames[static_cast<size_t>(t.CurrentSize - 1)];
  second += "     Unit:" + p.settings.UnitName;
  if (p.settings.InchEighthsOption != 0) second += "     " + Caption(f, "Chk");
  PrintAt(pr, kLeft, kSecondTitleY + top, second);

  Layout l;
  for (const int16_t s : b.sizes)
    l.nameColumn = std::max(l.nameColumn, ColumnWidth(t.SizeNames[static_cast<size_t>(s - 1)]));
  const bool few = b.sizes.size() <= 24;
  l.row = few ? 315 : 285;
  l.textOffset = few ? 45 : 30;
  l.roomWidth = pr.ScaleWidth - kWidthReserve - l.nameColumn;
  l.roomHeight = pr.ScaleHeight - top - bottom - kBlockTop - l.row;

  auto newPage = [&] {
    pr.EndDoc();
    pr.SetOrientation(orientation);
  };
  size_t nextSize = 0;
  while (nextSize < b.sizes.size()) {
    // The sizes of this page: as many rows as the page's height holds, at
    // least one, so that a short page still gets on.
    std::vector<int16_t> sizes{b.sizes[nextSize++]};
    while (nextSize < b.sizes.size() && l.row * static_cast<double>(sizes.size() + 1) <= l.roomHeight)
      sizes.push_back(b.sizes[nextSize++]);
    const double k = static_cast<double>(sizes.size());
    double y0 = blockTop;
    size_t nextCode = 0;
    do {
      std::vector<int16_t> codes;
      double width = 0;
      while (nextCode < b.codes.size()) {
        const double cw = ColumnWidth(t.CodeNames[static_cast<size_t>(b.codes[nextCode] - 1)]);
        if (!codes.empty() && width + cw > l.roomWidth) break;
        width += cw;
        codes.push_back(b.codes[nextCode++]);
      }
      PrintColumnBlock(p, pr, l, sizes, codes, y0);
      y0 += l.row * (k + 2);
      if (nextCode < b.codes.size() && y0 + l.row * (k + 1) > l.roomHeight) {
        newPage();
        y0 = blockTop;
      }
    } while (nextCode < b.codes.size());
    newPage();
  }
}

std::string FolderOf(std::string_view path) {
  const size_t cut = path.find_last_of("\\/");
  return cut == std::string_view::npos ? std::string() : std::string(path.substr(0, cut + 1));
}

void WriteSizeCsv(Program& p, const std::string& path) {
  grading::SizeTable& t = p.sizeTable;
  ui::Form* f = SizeWindow(p);
  const ui::Control* grid = f ? f->Find(grading::kSizeGrid) : nullptr;
  vb::TextWriter out(path, vb::TextWriter::Mode::Replace);
  auto emit = [&out](std::string line) {
    if (!line.empty()) line.pop_back();  // the comma after the last field
    out.Print(line);
  };
  std::string line;
  vb::detail::AppendWriteField(line, grid ? grid->grid.TextMatrix(0, 0) : t.GridCornerWord);
  for (int16_t c = 1; c <= t.CodeCount; ++c) vb::detail::AppendWriteField(line, t.CodeNames[static_cast<size_t>(c - 1)]);
  emit(std::move(line));
  for (int16_t s = 1; s <= t.SizeCount; ++s) {
    line.clear();
    vb::detail::AppendWriteField(line, t.SizeNames[static_cast<size_t>(s - 1)]);
    for (int16_t c = 1; c <= t.CodeCount; ++c) vb::detail::AppendWriteField(line, t.Value(c, s));
    emit(std::move(line));
  }
  out.Close();
}

}  // namespace

void PrintSizeTable(Program& p) {
  if (!p.os || p.plot.PrinterChosen == 0 || p.command.BusyMode != command::kBusyNone) return;
  platform::Printer& pr = p.os->printer;
  pr.CodePage = p.os->windows.codePage;  // the words are the windows' own
  try {
    PrintTable(p, pr);
  } catch (const std::exception& e) {
    // The pages not yet sent are dropped; the user learns the table did not
    // all go, rather than waiting at the printer for it.
    pr.KillDoc();
    words::ShowMessage(p, kMsgTableNotPrinted, e.what());
  }
}

void ExportSizeTable(Program& p) {
  if (!p.os || p.command.BusyMode != command::kBusyNone) return;
  ui::Form* w = ui::FindForm(p.os->windows, kPrintWindow);
  const ui::Control* button = w ? w->Find("SaveSizeTable") : nullptr;
  std::string& last = p.plot.SizeCsvFileName;
  ui::FileDialogRequest r;
  r.save = true;
  r.title = button ? button->caption : std::string();
  r.filter = std::string(kSizeFileFilter);
  r.initDir = last.empty() ? p.settings.SizeFolder : FolderOf(last);
  r.fileName = last.substr(FolderOf(last).size());
  words::ShowPopupWindow(p, words::kPopupHideAll);
  std::string chosen;
  try {
    const ui::FileDialogResult got = p.os->dialogs.FileDialog(r);
    if (got.ok) chosen = got.fileName;
  } catch (const std::exception&) {
    chosen.clear();
  }
  words::ShowPopupWindow(p, words::kPopupShowAll);
  if (chosen.empty() || !words::MayReplaceFile(p, chosen, last)) return;
  last = chosen;
  try {
    WriteSizeCsv(p, chosen);
  } catch (const std::exception& e) {
    // Written through a temporary file: an old file of that name stays whole.
    words::ShowMessage(p, kMsgTableNotWritten, chosen + "\r\n" + e.what());
  }
}

}  // namespace tamsu::plot
