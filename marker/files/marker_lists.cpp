// marker/files: the marker list and the piece list windows (marker_lists.h).
#include "marker/files/marker_lists.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "common/vb_error.h"
#include "common/vb_number.h"
#include "common/vb_text_file.h"
#include "common/vb_value.h"
#include "marker/files/marker_file.h"
#include "marker/files/piece_set.h"
#include "marker/placement/placement.h"
#include "marker/program.h"
#include "marker/shell/startup.h"
#include "marker/shell/stock_panel.h"
#include "marker/view/numeric.h"
#include "marker/words/forms.h"
#include "marker/words/messages.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/printer.h"
#include "platform/services.h"
#include "platform/ui_dialogs.h"

namespace marker::files {

namespace {

namespace ui = platform::ui;

constexpr std::string_view kMarkerListWindow = "MakFilesFrm", kPieceListWindow = "MakPieceFrm";
constexpr int16_t kMarkerListForm = 22, kPieceListForm = 23;
constexpr std::string_view kNameFilter = "Name Files|*.Nam|All File|*.*|";
constexpr std::string_view kPcsFilter = "Pcs Files|*.Pcs|All File|*.*|";
constexpr int32_t kMaxWidth = 30000;
constexpr float kRowHeight = 285;
constexpr float kTw = ui::kTwipsPerPixel;
constexpr int32_t kYardColumn = 8;

[[noreturn]] void Damaged(const std::string& what) { vb::Raise(vb::kErrInvalidCall, "Damaged list file: " + what); }

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// A marker list text up to its first line break; a single leading one is
// dropped instead.
std::string OneLine(std::string_view text) {
  if (!text.empty() && (text[0] == '\n' || text[0] == '\r')) {
    text.remove_prefix(1);
    return std::string(text);
  }
  return std::string(text.substr(0, text.find_first_of("\r\n")));
}

// Room for the row numbers: 120 twips a digit and 90.
float NumberColumnWidth(int32_t rows) { return rows <= 10 ? 210 : rows <= 100 ? 330 : 450; }

// The dialogs of both windows, the tool windows hidden around them. False on
// a cancel.
bool ChooseListFile(Program& p, bool save, std::string_view filter, const std::string& last, std::string& chosen) {
  words::ShowMarkerForm(p, words::kHideAllForms);
  ui::FileDialogRequest request;
  request.save = save;
  request.filter = std::string(filter);
  request.fileName = view::FileNameOfPath(last);
  request.initDir = last.empty() ? p.shell.settings.MarkerFolder : view::FolderOfPath(last);
  request.fileMustExist = !save;
  const ui::FileDialogResult result = p.os ? p.os->dialogs.FileDialog(request) : ui::FileDialogResult{};
  words::ShowMarkerForm(p, words::kShowAllForms);
  if (!result.ok || result.fileName.empty()) return false;
  chosen = result.fileName;
  return true;
}

std::string MarkerListStart(const Program& p) {
  return p.pieces.MarkerListPath.empty() ? p.pieces.MarkerFileName : p.pieces.MarkerListPath;
}

void SetRows(ui::Grid& g, int32_t rows, int32_t cols) {
  g.Resize(rows, cols);
  if (static_cast<int32_t>(g.colWidth.size()) < cols) g.colWidth.resize(static_cast<size_t>(cols), 0);
  g.colWidth[0] = NumberColumnWidth(rows);
  for (int32_t r = 1; r < rows; ++r) g.SetTextMatrix(r, 0, std::to_string(r));
}

ListFileData FromGrid(const ui::Grid& g, int32_t columns) {
  ListFileData d;
  for (int32_t c = 0; c < columns; ++c)
    d.widths.push_back(
        c < static_cast<int32_t>(g.colWidth.size()) ? static_cast<int32_t>(g.colWidth[static_cast<size_t>(c)]) : 0);
  for (int32_t r = 1; r < g.rows; ++r) {
    std::vector<std::string> row;
    for (int32_t c = 1; c < columns; ++c) row.push_back(c < g.cols ? g.TextMatrix(r, c) : std::string());
    d.rows.push_back(std::move(row));
  }
  return d;
}

void ToGrid(ui::Grid& g, const ListFileData& d, int32_t columns) {
  SetRows(g, static_cast<int32_t>(d.rows.size()) + 1, columns);
  for (int32_t c = 0; c < columns; ++c)
    g.colWidth[static_cast<size_t>(c)] = static_cast<float>(d.widths[static_cast<size_t>(c)]);
  for (size_t r = 0; r < d.rows.size(); ++r)
    for (int32_t c = 1; c < columns; ++c)
      g.SetTextMatrix(static_cast<int32_t>(r + 1), c, d.rows[r][static_cast<size_t>(c - 1)]);
}

void SaveList(Program& p, ui::Form& f, bool markerList) {
  std::string& last = markerList ? p.pieces.NameListPath : p.pieces.PieceListPath;
  std::string path;
  if (!ChooseListFile(p, true, markerList ? kNameFilter : kPcsFilter, last.empty() ? MarkerListStart(p) : last, path))
    return;
  if (!MayWriteOver(p, path, "")) return;
  last = path;
  const int32_t columns = markerList ? kMarkerListColumns : kPieceListColumns;
  ListFileData d = FromGrid(f.Get("Grid1").grid, columns);
  if (markerList) {
    d.folder = f.Get("FilePathLab").caption;
    d.yard = f.Get("DspMakFilYard").value == 1 ? 1 : 0;
  }
  d.markerListPath = p.pieces.MarkerListPath;
  try {
    WriteListFile(path, d, columns);
  } catch (const vb::Error& e) {
    words::MarkerMessage(p, words::kMkMsgPreparedError, path + p.words.messages.LineBreak + e.description);
  }
}

void LoadList(Program& p, ui::Form& f, bool markerList) {
  std::string& last = markerList ? p.pieces.NameListPath : p.pieces.PieceListPath;
  std::string path;
  if (!ChooseListFile(p, false, markerList ? kNameFilter : kPcsFilter, last.empty() ? MarkerListStart(p) : last, path))
    return;
  last = path;
  const int32_t columns = markerList ? kMarkerListColumns : kPieceListColumns;
  ListFileData d;
  try {
    d = ReadListFile(path, columns);
  } catch (const vb::Error& e) {
    words::MarkerMessage(p, words::kMkMsgPreparedError, path + p.words.messages.LineBreak + e.description);
    return;
  }
  p.pieces.MarkerListPath = d.markerListPath;
  ToGrid(f.Get("Grid1").grid, d, columns);
  if (!markerList) return;
  f.Get("FilePathLab").caption = d.folder;
  // The box shows the unit of the lengths; setting it converts nothing.
  int32_t yard = d.yard;
  for (const std::vector<std::string>& row : d.rows) {
    const std::string& length = row[kYardColumn - 1];
    if (length.size() >= 2 && length.compare(length.size() - 2, 2, "in") == 0) yard = 0;
    if (length.size() >= 2 && length.compare(length.size() - 2, 2, "ya") == 0) yard = 1;
  }
  f.Get("DspMakFilYard").value = yard;
}

std::string Rounded(Program& p, float x, bool decimal) {
  int16_t& off = p.view.MkEighthsDisplayOff;
  const int16_t was = off;
  if (decimal) off = 1;
  std::string t = vb::CStr(view::MkRoundForDisplay(p, x));
  off = was;
  return t;
}

std::string RotationRule(const Program& p) {
  const shell::MarkerSettings& s = p.shell.settings;
  const char* rule = s.FixDirection == 360    ? "Fix All"
                     : s.FixDirection == 180  ? "Fix 180"
                     : s.FixDirection == 90   ? "Fix 90"
                     : s.FixDirection == -180 ? "Fix Mirror"
                                              : "Free";
  return std::string(s.FixAssortFlag != 0 ? "Fix Assort," : "") + rule;
}

// Columns 2 to 11 of a row from the marker in memory.
void FillMarkerRow(Program& p, ui::Form& f, ui::Grid& g, int32_t row) {
  const MarkerPieceSet& m = p.pieces;
  const std::string& unit = p.shell.settings.MarkerUnitLabel;
  std::string assort;
  for (int16_t j = 1; j <= std::min(m.AssortLineCount, kMaxAssortLines); ++j) {
    const AssortLine& l = m.AssortLines[static_cast<size_t>(j)];
    if (j > 1) assort += "/";
    assort += l.LineCodeName + "(" + std::to_string(l.LineGarmentCount) + ")";
  }
  int32_t laid = 0;
  for (int16_t n = 1; n <= std::min(m.MarkerPieceCount, kMaxMarkerPieces); ++n)
    laid += m.MarkerPieceTable[static_cast<size_t>(n)].LaidFlag != 0 ? 1 : 0;
  const command::MarkerFabric& fab = p.fabric;
  std::string length = Rounded(p, fab.UsedLength, false) + unit;
  if (f.Get("DspMakFilYard").value == 1 && p.shell.settings.MarkerUnitFactor == 25.4f)
    length = Rounded(p, fab.UsedLength / 36, true) + "ya";
  float overlap = 0;
  for (int16_t i = 0; i < std::min<int16_t>(p.overlaps.Count, placement::kMaxOverlaps); ++i)
    overlap += p.overlaps.Area[static_cast<size_t>(i)];
  const std::string cells[] = {
      m.MarkerLabel, assort, std::to_string(m.AssortLineCount >= 1 ? m.AssortLines[1].LinePieceCount : 0),
      std::to_string(laid), std::to_string(m.MarkerPieceCount - laid), Rounded(p, fab.FabricWidth, false) + unit,
      length, Rounded(p, fab.Efficiency, true) + "%", RotationRule(p), Rounded(p, overlap, false) + unit + "^2"};
  int32_t col = 2;
  for (const std::string& text : cells) g.SetTextMatrix(row, col++, text);
}

// "Load Files": every marker file of the chosen file's folder whose name
// begins as the chosen one's, with its figures. The markers are read in
// turn, so a changed marker asks first (message 6); the current file is
// read again afterwards.
void LoadFiles(Program& p, ui::Form& f) {
  MarkerPieceSet& m = p.pieces;
  if (m.MarkerModified != 0 && m.MarkerPieceCount > 0) {
    words::MarkerMessage(p, words::kMkMsgChangedMarker);
    if (p.words.messages.MarkerMessageAnswer != ui::kAnswerYes) return;
  }
  std::string chosen;
  if (!ChooseListFile(p, false, kMarkerFilter, MarkerListStart(p), chosen)) return;
  m.MarkerListPath = chosen;
  const std::string folder = view::FolderOfPath(chosen);
  f.Get("FilePathLab").caption = folder;
  std::string stem = Upper(view::FileNameOfPath(chosen));
  stem = stem.substr(0, stem.find('.'));
  std::vector<std::string> names;
  std::string why;
  if (!platform::ListFiles(platform::HostPath(folder), &names, &why)) {
    words::MarkerMessage(p, words::kMkMsgPreparedError, folder + p.words.messages.LineBreak + why);
    return;
  }
  std::vector<std::string> listed;
  for (const std::string& name : names) {
    const std::string upper = Upper(name);
    if (upper.find(".MAK") != std::string::npos && upper.rfind(stem, 0) == 0) listed.push_back(upper);
    if (static_cast<int32_t>(listed.size()) >= kMaxListRows) break;
  }
  if (listed.empty()) return;
  ui::Grid& g = f.Get("Grid1").grid;
  SetRows(g, static_cast<int32_t>(listed.size()) + 1, kMarkerListColumns);
  const std::string current = m.MarkerFileName;
  for (size_t i = 0; i < listed.size(); ++i) {
    const int32_t row = static_cast<int32_t>(i + 1);
    g.SetTextMatrix(row, 1, listed[i]);
    m.MarkerFileName = folder + listed[i];
    int16_t& filling = p.shell.FormLoadingFlag;
    filling = 1;
    const bool read = ReadMarkerFile(p);
    filling = 0;
    if (!read) continue;
    int16_t all = 0, mode = 0;
    placement::FindPieceOverlaps(p, all, mode);
    ui::DoEvents(p.os->windows);
    FillMarkerRow(p, f, g, row);
  }
  m.MarkerFileName = current;
  if (!current.empty() && ReadMarkerFile(p)) {
    m.MarkerModified = 0;
    return;
  }
  m.MarkerFileName = current;
  shell::InitMarkerScale(p);
  ClearMarkerCodeTables(p, 0);
  shell::LayoutStockPanel(p);
  m.MarkerModified = 0;
}

void YardClicked(Program& p, ui::Control& box) {
  if (p.shell.settings.MarkerUnitFactor != 25.4f) return;
  ui::Grid& g = box.form->Get("Grid1").grid;
  for (int32_t r = 1; r < g.rows; ++r) {
    const std::string& t = g.TextMatrix(r, kYardColumn);
    if (t.size() <= 2) continue;
    const float v = static_cast<float>(vb::Val(t.substr(0, t.size() - 2)));
    g.SetTextMatrix(r, kYardColumn, box.value == 1 ? Rounded(p, v / 36, true) + "ya" : Rounded(p, v * 36, true) + "in");
  }
}

// The texts of piece `n` of the piece list.
std::string PieceText(const MarkerPieceSet& m, int16_t n, int32_t column) {
  const MarkerPiece& piece = m.MarkerPieceTable[static_cast<size_t>(n)];
  switch (column) {
    case 1: return piece.NameLabel.Text.empty() ? m.SlotTextA(n, 1) : piece.NameLabel.Text;
    case 2: return piece.CategoryLabel.Text.empty() ? m.SlotTextB(n, 1) : piece.CategoryLabel.Text;
    case 3: return piece.AnnotationLabel.Text;
    default: return "1";
  }
}

void DisplayPieces(Program& p, ui::Form& f) {
  const MarkerPieceSet& m = p.pieces;
  p.shell.FormLoadingFlag = 1;
  const int16_t n = m.AssortLineCount >= 1 ? std::clamp<int16_t>(m.AssortLines[1].LinePieceCount, 0, kMaxKinds) : 0;
  std::vector<int16_t> order(static_cast<size_t>(n));
  std::vector<std::string> keys(static_cast<size_t>(n));
  const int32_t keyColumn = f.Get("ArrangeByName").value == 1 ? 1 : f.Get("ArrangeBySubName").value == 1 ? 2 : 0;
  for (int16_t i = 0; i < n; ++i) {
    order[static_cast<size_t>(i)] = static_cast<int16_t>(i + 1);
    if (keyColumn != 0) keys[static_cast<size_t>(i)] = PieceText(m, static_cast<int16_t>(i + 1), keyColumn);
  }
  // An exchange sort by character codes: equal texts keep no promised order.
  if (keyColumn != 0)
    for (size_t j = 0; j + 1 < order.size(); ++j)
      for (size_t k = j + 1; k < order.size(); ++k)
        if (keys[k] < keys[j]) std::swap(keys[j], keys[k]), std::swap(order[j], order[k]);
  ui::Grid& g = f.Get("Grid1").grid;
  SetRows(g, n + 1, kPieceListColumns);
  for (int16_t j = 0; j < n; ++j)
    for (int32_t c = 1; c < kPieceListColumns; ++c)
      g.SetTextMatrix(j + 1, c, PieceText(m, order[static_cast<size_t>(j)], c));
  p.shell.FormLoadingFlag = 0;
}

void PrintList(Program& p, ui::Form& f, const std::string& title) {
  platform::Printer& pr = p.os->printer;
  pr.SetScaleMode(1);
  pr.SetOrientation(1);
  pr.ForeColor = 0;
  const ui::Grid& g = f.Get("Grid1").grid;
  auto width = [&g](int32_t c) {
    const float w = c < static_cast<int32_t>(g.colWidth.size()) ? g.colWidth[static_cast<size_t>(c)] : 0;
    return w > 0 ? w : 1215.0f;
  };
  pr.CurrentX = 450, pr.CurrentY = 0;
  pr.Print(title);
  double y = 300;
  for (int32_t r = 0; r < g.rows; ++r, y += kRowHeight) {
    double x = 15;
    for (int32_t c = 0; c < g.cols; ++c) {
      pr.CurrentX = x, pr.CurrentY = y;
      pr.Print(g.TextMatrix(r, c));
      x += width(c);
    }
  }
  const double top = 285, bottom = 285 + kRowHeight * g.rows;
  double right = 0;
  pr.Line(0, top, 0, bottom);
  for (int32_t c = 0; c < g.cols; ++c) {
    right += width(c);
    pr.Line(right, top, right, bottom);
  }
  for (int32_t r = 0; r <= g.rows; ++r) pr.Line(0, top + kRowHeight * r, right, top + kRowHeight * r);
  try {
    pr.EndDoc();
  } catch (const vb::Error& e) {
    words::MarkerMessage(p, words::kMkMsgPreparedError, e.description);
  }
}

struct Button {
  const char* name;
  const char* caption;
};

void Place(ui::Control& c, float left, float top, float width, float height = 22) {
  c.left = left * kTw, c.top = top * kTw, c.width = width * kTw, c.height = height * kTw;
}

void CommonDesign(Program& p, ui::Form& f, int32_t columns, int16_t formNumber) {
  f.borderStyle = ui::BorderStyle::SizableToolWindow;
  f.width = 12765, f.height = 4260;
  ui::Control& grid = f.Add(ui::Kind::Grid, "Grid1");
  grid.grid.Resize(2, columns);
  grid.grid.colWidth.assign(static_cast<size_t>(columns), 0);
  f.on.Resize = [&p](ui::Form& form) {
    ui::Ui& u = p.os->windows;
    const float minHeight = 3855 + p.shell.WindowFrameHeight * kTw;
    if (form.height < minHeight || form.width < 7800) {
      ui::Move(u, form, form.left, form.top, std::max(form.width, 7800.0f), std::max(form.height, minHeight));
      return;
    }
    ui::Control& g = form.Get("Grid1");
    g.top = 24 * kTw;
    g.width = ui::ClientWidth(u, form);
    g.height = std::max(0.0f, ui::ClientHeight(u, form) - 24 * kTw);
  };
  f.on.Unload = [&p, formNumber](ui::Form&, int16_t&) { words::ShowMarkerForm(p, static_cast<int16_t>(-formNumber)); };
}

void DesignMarkerList(Program& p, ui::Form& f) {
  f.caption = "Marker Files";
  CommonDesign(p, f, kMarkerListColumns, kMarkerListForm);
  const Button kButtons[] = {{"LoadFiles", "Load Files"}, {"Load", "LOAD"}, {"Save", "SAVE"}, {"PrintAct", "Printer"}};
  float left = 2;
  for (const Button& b : kButtons) {
    ui::Control& c = f.Add(ui::Kind::CommandButton, b.name);
    c.caption = b.caption;
    Place(c, left, 1, 76);
    left += 80;
  }
  ui::Control& yard = f.Add(ui::Kind::CheckBox, "DspMakFilYard");
  yard.caption = "Yard";
  Place(yard, left, 1, 60);
  ui::Control& path = f.Add(ui::Kind::Label, "FilePath");
  path.caption = "Path=";
  Place(path, left + 64, 4, 40, 16);
  Place(f.Add(ui::Kind::Label, "FilePathLab"), left + 106, 4, 400, 16);
  f.Get("LoadFiles").on.Click = [&p](ui::Control& c) { LoadFiles(p, *c.form); };
  f.Get("Load").on.Click = [&p](ui::Control& c) { LoadList(p, *c.form, true); };
  f.Get("Save").on.Click = [&p](ui::Control& c) { SaveList(p, *c.form, true); };
  f.Get("PrintAct").on.Click = [&p](ui::Control& c) { PrintList(p, *c.form, p.pieces.NameListPath); };
  yard.on.Click = [&p](ui::Control& c) { YardClicked(p, c); };
}

void DesignPieceList(Program& p, ui::Form& f) {
  f.caption = "Marker Piece";
  CommonDesign(p, f, kPieceListColumns, kPieceListForm);
  const Button kButtons[] = {{"DspPcsData", "Display"}, {"Load", "LOAD"}, {"Save", "SAVE"}, {"PrintAct", "Printer"}};
  float left = 2;
  for (const Button& b : kButtons) {
    ui::Control& c = f.Add(ui::Kind::CommandButton, b.name);
    c.caption = b.caption;
    Place(c, left, 1, 76);
    left += 80;
  }
  const Button kOrders[] = {
      {"NoArrangeName", "No Arrange"}, {"ArrangeByName", "Arr.By Name"}, {"ArrangeBySubName", "Arr.By SubNa"}};
  for (const Button& b : kOrders) {
    ui::Control& o = f.Add(ui::Kind::OptionButton, b.name);
    o.caption = b.caption;
    Place(o, left, 1, 90);
    left += 94;
  }
  f.Get("NoArrangeName").value = 1;
  f.Get("DspPcsData").on.Click = [&p](ui::Control& c) { DisplayPieces(p, *c.form); };
  f.Get("Load").on.Click = [&p](ui::Control& c) { LoadList(p, *c.form, false); };
  f.Get("Save").on.Click = [&p](ui::Control& c) { SaveList(p, *c.form, false); };
  f.Get("PrintAct").on.Click = [&p](ui::Control& c) { PrintList(p, *c.form, p.pieces.MarkerListPath); };
}

}  // namespace

ListFileData ReadListFile(const std::string& path, int32_t columns) {
  vb::TextReader r(path);
  // The reader takes one UTF-8 mark off; a second one, or a mark of UTF-16
  // or UTF-32, says the file is no list in this program's encoding, and read
  // as one it would open the folder's name.
  const std::string_view head = r.Bytes().substr(0, 4);
  if (head.starts_with("\xEF\xBB\xBF")) Damaged("a second UTF-8 byte-order mark on line 1");
  if (head.starts_with("\xFF\xFE") || head.starts_with("\xFE\xFF") || head == std::string_view("\0\0\xFE\xFF", 4))
    Damaged("a UTF-16 or UTF-32 byte-order mark on line 1");
  ListFileData d;
  int32_t rows = 0, cols = 0, zero = 0;
  std::string unused;
  d.folder = r.InputString();
  d.markerListPath = r.InputString();
  rows = r.InputLong();
  cols = r.InputLong();
  d.yard = r.InputInteger();
  zero = r.InputLong();
  // The fixed fields are what the writer always puts there: a list cut and
  // followed by other bytes shows in them, never as rows of junk.
  const auto empties = [&r](const char* where) {
    for (int i = 0; i < 4; ++i)
      if (!r.InputString().empty()) Damaged(std::string("not an empty text ") + where);
  };
  if (zero != 0) Damaged("header " + std::to_string(zero));
  empties("in the header");
  if (rows < 0 || rows > kMaxListRows) Damaged("rows " + std::to_string(rows));
  if (cols != columns - 1) Damaged("columns " + std::to_string(cols));
  for (int32_t c = 0; c < columns; ++c) {
    const int32_t w = r.InputLong() + 60;
    if (w < 0 || w > kMaxWidth) Damaged("column width " + std::to_string(w));
    d.widths.push_back(w);
  }
  if (const int32_t end = r.InputLong(); end != 0) Damaged("widths end " + std::to_string(end));
  d.rows.reserve(static_cast<size_t>(rows));
  for (int32_t row = 0; row < rows; ++row) {
    std::vector<std::string> cells;
    for (int32_t c = 1; c < columns; ++c) cells.push_back(r.InputString());
    empties(("after row " + std::to_string(row + 1)).c_str());
    d.rows.push_back(std::move(cells));
  }
  if (!r.OnlyBlanksLeft()) Damaged("more after row " + std::to_string(rows));
  return d;
}

void WriteListFile(const std::string& path, const ListFileData& d, int32_t columns) {
  const bool markerList = columns == kMarkerListColumns;
  vb::TextWriter w(path, vb::TextWriter::Mode::Replace);
  const std::string none;
  w.Write(markerList ? view::MkReplaceDoubleQuotes(d.folder) : none, view::MkReplaceDoubleQuotes(d.markerListPath),
          static_cast<int32_t>(d.rows.size()), columns - 1, int32_t{markerList ? d.yard : int16_t{0}}, int32_t{0}, none,
          none, none, none);
  for (int32_t c = 0; c < columns; ++c) {
    const int32_t width = c < static_cast<int32_t>(d.widths.size()) ? d.widths[static_cast<size_t>(c)] : 0;
    w.Write(int32_t{width - 60});
  }
  w.Write(int32_t{0});
  for (const std::vector<std::string>& row : d.rows) {
    for (int32_t c = 1; c < columns; ++c) {
      const std::string& text = c - 1 < static_cast<int32_t>(row.size()) ? row[static_cast<size_t>(c - 1)] : none;
      w.Write(view::MkReplaceDoubleQuotes(markerList ? OneLine(text) : text));
    }
    w.Write(none, none, none, none);
  }
  w.Close();
}

void RegisterMarkerListWindows(Program& p) {
  if (!p.os) return;
  ui::Register(p.os->windows, std::string(kMarkerListWindow), [&p](ui::Form& f) { DesignMarkerList(p, f); });
  ui::Register(p.os->windows, std::string(kPieceListWindow), [&p](ui::Form& f) { DesignPieceList(p, f); });
}

}  // namespace marker::files
