// cad/translate: the piece-use dialog SetPcsUse (piece_tables.h).
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/files/garment_files.h"
#include "cad/files/graph_files.h"
#include "cad/program.h"
#include "cad/seams/palette_layout.h"
#include "cad/store/draw_elements.h"
#include "cad/store/draw_objects.h"
#include "cad/store/element_store.h"
#include "cad/store/redraw.h"
#include "cad/translate/piece_table_files.h"
#include "cad/translate/piece_table_internal.h"
#include "cad/translate/piece_tables.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "cad/words/popups.h"
#include "common/vb_number.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/ui_dialogs.h"
#include "platform/ui_model.h"

namespace tamsu::translate {

namespace {

namespace ui = platform::ui;
constexpr std::string_view kManufactureFilter = "Manufacture File|*.Pcs|All File|*.*|";
constexpr int16_t kPopup = 20;
constexpr float kCaptionTwips = 300;

PieceTextTable& Table(Program& p) { return p.translate.table; }
ui::Grid* Grid(Program& p) { return TableGrid(p, kPieceUseForm); }
bool BoxBag(const Program& p) { return p.translate.table.BoxBagLayout != 0; }

// The grid columns of the singles, the pairs and the name in the layout.
int32_t SinglesColumn(const Program&) { return 2; }
int32_t PairsColumn(const Program&) { return 3; }
int32_t NameColumn(const Program& p) { return BoxBag(p) ? 1 : 4; }

struct BoxBagColumn {
  std::string_view caption;
  float width;
};
// 項目 裁片名稱 單片 一對 DV 布類 素材特性 註明 同類代號 註解 翻轉 旋轉 X縮率 Y縮率 面積 長度 寬度 直線 曲線 角度 剪口
constexpr BoxBagColumn kBoxBag[] = {
    {"\xB6\xB5\xA5\xD8", 585},
    {"\xB5\xF4\xA4\xF9\xA6\x57\xBA\xD9", 1065},
    {"\xB3\xE6\xA4\xF9", 585},
    {"\xA4\x40\xB9\xEF", 585},
    {"DV", 585},
    {"\xA5\xAC\xC3\xFE", 585},
    {"\xAF\xC0\xA7\xF7\xAF\x53\xA9\xCA", 1065},
    {"\xB5\xF9\xA9\xFA", 585},
    {"\xA6\x50\xC3\xFE\xA5\x4E\xB8\xB9", 1065},
    {"\xB5\xF9\xB8\xD1", 1065},
    {"\xC2\xBD\xC2\xE0", 585},
    {"\xB1\xDB\xC2\xE0", 585},
    {"X\xC1\x59\xB2\x76", 825},
    {"Y\xC1\x59\xB2\x76", 825},
    {"\xAD\xB1\xBF\x6E", 1065},
    {"\xAA\xF8\xAB\xD7", 1065},
    {"\xBC\x65\xAB\xD7", 1065},
    {"\xAA\xBD\xBD\x75", 585},
    {"\xA6\xB1\xBD\x75", 585},
    {"\xA8\xA4\xAB\xD7", 585},
    {"\xB0\xC5\xA4\x66", 585},
};

int16_t NearestEven(float v) {
  if (!std::isfinite(v) || std::fabs(v) > 32767) return 0;
  return static_cast<int16_t>(std::nearbyint(v));  // the default rounding takes halves to even
}

float Shown(Program& p, float v) { return p.words.RoundForDisplay ? p.words.RoundForDisplay(p, v) : v; }

// The table from the current layer; `measures`: the areas and extents too.
void BuildTable(Program& p, bool measures) {
  PieceTextTable& t = Table(p);
  const std::vector<int16_t> pieces = LayerPieces(p, p.layers.CurrentLayer);
  const size_t n = std::min<size_t>(pieces.size(), kPieceTableRows);
  t.TextRowCount = static_cast<int16_t>(n);
  t.ShownRowCount = 0;
  t.Layer = p.layers.CurrentLayer;
  const store::ElementStore& s = p.store;
  for (size_t r = 0; r < n; ++r) {
    const int16_t h = pieces[r], e1 = s.ElemNext[h];
    const int16_t e3 = store::ServiceElement(s, h, 3), e4 = store::ServiceElement(s, h, 4);
    t.RowOrder[r] = static_cast<int16_t>(r + 1);
    t.RowPiece[r] = h;
    t.RowManufactureNo[r] = static_cast<int16_t>(r + 1);
    if (measures) {
      t.RowArea[r] = Shown(p, std::fabs(s.ElemValue[e1]));
      t.RowLength[r] = Shown(p, s.ElemY[h] - s.ElemX[h]);
      t.RowWidth[r] = Shown(p, s.ElemY[e1] - s.ElemX[e1]);
    }
    t.RowQuantity[r] = NearestEven(s.ElemValue[e3]);
    t.RowSecondCount[r] = 0;
    t.RowName[r] = LabelText(p, s.ElemX[e4]);
    t.RowCategory[r] = LabelText(p, s.ElemY[e4]);
    t.RowAnnotation[r] = LabelText(p, s.ElemValue[e4]);
  }
  for (size_t r = n; r < kPieceTableRows; ++r) t.RowOrder[r] = 0;
  TellLeftOut(p, static_cast<int32_t>(pieces.size() - n));
}

void PutRow(Program& p, ui::Grid& g, int32_t v) {
  const PieceTextTable& t = Table(p);
  const auto r = static_cast<size_t>(t.RowOrder[static_cast<size_t>(v - 1)] - 1);
  g.SetTextMatrix(v, 0, std::to_string(v));
  if (BoxBag(p)) {
    g.SetTextMatrix(v, 1, t.RowName[r]);
    g.SetTextMatrix(v, 2, std::to_string(t.RowQuantity[r]));
    g.SetTextMatrix(v, 3, std::to_string(t.RowSecondCount[r]));
    g.SetTextMatrix(v, 5, t.RowCategory[r]);
    g.SetTextMatrix(v, 9, t.RowAnnotation[r]);
    g.SetTextMatrix(v, 14, vb::CStr(t.RowArea[r]));
    g.SetTextMatrix(v, 15, vb::CStr(t.RowLength[r]));
    g.SetTextMatrix(v, 16, vb::CStr(t.RowWidth[r]));
    return;
  }
  g.SetTextMatrix(v, 1, std::to_string(t.RowManufactureNo[r]));
  g.SetTextMatrix(v, 2, std::to_string(t.RowQuantity[r]));
  g.SetTextMatrix(v, 3, std::to_string(t.RowSecondCount[r]));
  g.SetTextMatrix(v, 4, t.RowName[r]);
}

// The current grid row's piece in the picture: its seam run, or its outline.
void ShowCurrentRowPiece(Program& p) {
  PieceTextTable& t = Table(p);
  int16_t row = 0;
  if (t.TextCurrentRow >= 1 && t.TextCurrentRow <= t.ShownRowCount) {
    t.CurrentTableRow = t.RowOrder[static_cast<size_t>(t.TextCurrentRow - 1)];
    row = t.CurrentTableRow;
  }
  ShowRowPiecePreview(p, kPieceUseForm, p.translate.UseTablePicture, row, 0);
}

void FillGrid(Program& p) {
  ui::Grid* g = Grid(p);
  PieceTextTable& t = Table(p);
  if (g) {
    const int32_t cols = BoxBag(p) ? static_cast<int32_t>(std::size(kBoxBag)) : 5;
    g->Resize(t.ShownRowCount + 1, cols);
    for (int32_t r = 0; r < g->rows; ++r)
      for (int32_t c = 0; c < cols; ++c) g->SetTextMatrix(r, c, "");
    g->colWidth.assign(static_cast<size_t>(cols), 0);
    if (BoxBag(p)) {
      for (int32_t c = 0; c < cols; ++c) {
        g->SetTextMatrix(0, c, std::string(kBoxBag[c].caption));
        g->colWidth[static_cast<size_t>(c)] = kBoxBag[c].width;
      }
    } else {
      const float widths[5] = {585, 825, 585, 585, 3840};
      for (int32_t c = 0; c < 5; ++c) {
        g->SetTextMatrix(0, c, p.words.TableHeadings[static_cast<size_t>(c)]);
        g->colWidth[static_cast<size_t>(c)] = widths[c];
      }
    }
    for (int32_t v = 1; v <= t.ShownRowCount; ++v) PutRow(p, *g, v);
  }
  store::ClearDrawingArea(p);
  store::RedrawAll(p);
  t.TextCurrentRow = t.ShownRowCount > 0 ? 1 : 0;
  if (g && t.ShownRowCount > 0) g->row = 1, g->col = 1;
  ShowCurrentRowPiece(p);
}

void Build(Program& p) {
  words::LoadPieceFormWords(p, 14, 0);
  p.store.CurrentObject = 0;
  BuildTable(p, true);
  PieceTextTable& t = Table(p);
  t.ShownRowCount = t.TextRowCount;
  t.NextManufactureNo = 0;
  FillGrid(p);
}

// The grid into the table: the counts of every shown row (rows removed keep 0).
void ReadGridBack(Program& p) {
  ui::Grid* g = Grid(p);
  PieceTextTable& t = Table(p);
  if (!g) return;
  for (int16_t r = 0; r < t.TextRowCount; ++r) t.RowQuantity[static_cast<size_t>(r)] = 0;
  for (int32_t v = 1; v <= t.ShownRowCount && v < g->rows; ++v) {
    const int16_t row = t.RowOrder[static_cast<size_t>(v - 1)];
    if (row < 1 || row > t.TextRowCount) continue;
    const auto r = static_cast<size_t>(row - 1);
    t.RowName[r] = g->TextMatrix(v, NameColumn(p));
    t.RowQuantity[r] = CellInteger(g->TextMatrix(v, SinglesColumn(p))).value_or(0);
    g->SetTextMatrix(v, SinglesColumn(p), std::to_string(t.RowQuantity[r]));
    t.RowSecondCount[r] = CellInteger(g->TextMatrix(v, PairsColumn(p))).value_or(0);
    g->SetTextMatrix(v, PairsColumn(p), std::to_string(t.RowSecondCount[r]));
  }
}

// The table still names the pieces of the current layer: no layer switch
// and no piece gone since it was built.
bool TableCurrent(Program& p) {
  const PieceTextTable& t = Table(p);
  if (t.Layer != p.layers.CurrentLayer) return false;
  const std::vector<int16_t> pieces = LayerPieces(p, t.Layer);
  if (static_cast<int16_t>(std::min<size_t>(pieces.size(), kPieceTableRows)) != t.TextRowCount) return false;
  for (int16_t r = 0; r < t.TextRowCount; ++r)
    if (pieces[static_cast<size_t>(r)] != t.RowPiece[static_cast<size_t>(r)]) return false;
  return true;
}

void RemoveShownRow(Program& p, int32_t v) {
  ui::Grid* g = Grid(p);
  PieceTextTable& t = Table(p);
  if (!g || v < 1 || v > t.ShownRowCount) return;
  const int16_t row = t.RowOrder[static_cast<size_t>(v - 1)];
  if (row >= 1 && row <= t.TextRowCount) {
    t.RowQuantity[static_cast<size_t>(row - 1)] = 0;
    const int16_t h = t.RowPiece[static_cast<size_t>(row - 1)];
    if (StillOnLayer(p, h)) store::DrawObject(p, h, 0);
  }
  for (int32_t k = v; k < t.ShownRowCount; ++k) {
    t.RowOrder[static_cast<size_t>(k - 1)] = t.RowOrder[static_cast<size_t>(k)];
    for (int32_t c = 1; c < g->cols; ++c) g->SetTextMatrix(k, c, g->TextMatrix(k + 1, c));
  }
  for (int32_t c = 1; c < g->cols; ++c) g->SetTextMatrix(t.ShownRowCount, c, "");
  t.RowOrder[static_cast<size_t>(t.ShownRowCount - 1)] = 0;
  --t.ShownRowCount;
}

void Renumber(Program& p, int32_t v) {
  PieceTextTable& t = Table(p);
  ui::Grid* g = Grid(p);
  const int16_t row = t.RowOrder[static_cast<size_t>(v - 1)];
  if (!g || row < 1 || row > t.TextRowCount) return;
  const int16_t b = t.RowManufactureNo[static_cast<size_t>(row - 1)], n = t.NextManufactureNo;
  if (n == -1) {
    t.NextManufactureNo = b;
    return;
  }
  for (int32_t k = 1; k <= t.ShownRowCount; ++k) {
    int16_t& m = t.RowManufactureNo[static_cast<size_t>(t.RowOrder[static_cast<size_t>(k - 1)] - 1)];
    if (b < n && m > b && m <= n) --m;
    else if (b >= n && m >= n && m < b) ++m;
  }
  t.RowManufactureNo[static_cast<size_t>(row - 1)] = n;
  t.NextManufactureNo = static_cast<int16_t>(n + 1);
  if (!BoxBag(p))
    for (int32_t k = 1; k <= t.ShownRowCount; ++k)
      g->SetTextMatrix(k, 1,
                       std::to_string(t.RowManufactureNo[static_cast<size_t>(t.RowOrder[static_cast<size_t>(k - 1)] - 1)]));
}

void GridClick(Program& p) {
  ui::Grid* g = Grid(p);
  PieceTextTable& t = Table(p);
  if (!g || t.TextCurrentRow == 0 || t.ShownRowCount == 0) return;
  const int32_t row = g->row, col = g->col;
  if (row < 1 || row > t.ShownRowCount) return;
  t.TextCurrentRow = static_cast<int16_t>(row);
  t.CurrentTableRow = t.RowOrder[static_cast<size_t>(row - 1)];
  if (t.NextManufactureNo != 0 && col == 1 && !BoxBag(p)) Renumber(p, row);
  if ((col == 2 || col == 3) && t.GridEditMode != 0) {
    if (t.GridEditMode == -1) RemoveShownRow(p, row);
    else if (t.GridEditMode > 0) g->SetTextMatrix(row, col, std::to_string(t.GridEditMode - 1));
  }
  if (t.ShownRowCount < t.NextManufactureNo) t.NextManufactureNo = 0;
  if (t.TextCurrentRow > t.ShownRowCount) t.TextCurrentRow = t.ShownRowCount;
  ShowCurrentRowPiece(p);
  g->row = std::max<int32_t>(1, std::min<int32_t>(t.TextCurrentRow, g->rows - 1)), g->col = col;
}

void GridKeyDown(Program& p, ui::KeyEvent& k) {
  ui::Grid* g = Grid(p);
  if (!g || g->row < 1 || g->row >= g->rows || g->col < 1) return;
  std::string cell = g->TextMatrix(g->row, g->col);
  if (k.keyCode == 8) {
    if (!cell.empty()) cell.pop_back();
  } else if (k.keyCode == 46) {
    cell.clear();
  } else {
    return;
  }
  g->SetTextMatrix(g->row, g->col, cell);
}

void GridKeyPress(Program& p, int16_t key) {
  ui::Grid* g = Grid(p);
  if (!g || g->row < 1 || g->row >= g->rows || g->col < 1 || key == 8 || key < 32 || key > 255) return;
  std::string cell = g->TextMatrix(g->row, g->col);
  const char ch = static_cast<char>(key);
  if ((g->col == 2 || g->col == 3) && cell == "0") cell = std::string(1, ch);
  else cell += ch;
  g->SetTextMatrix(g->row, g->col, cell);
}

void ModeButton(Program& p, int16_t index) {
  PieceTextTable& t = Table(p);
  t.NextManufactureNo = 0;
  if (t.TextCurrentRow == 0 || t.ShownRowCount == 0) return;
  ui::Grid* g = Grid(p);
  const int32_t row = g ? g->row : 1, col = g ? g->col : 1;
  if (index >= 0 && index <= 5) {
    t.GridEditMode = static_cast<int16_t>(index + 1);
  } else if (index == 6) {
    t.GridEditMode = 0;
  } else if (index == 7) {
    t.GridEditMode = -1;
    bool removed = false;
    for (int32_t v = t.ShownRowCount; v >= 1 && g; --v) {
      if (g->TextMatrix(v, SinglesColumn(p)) != "0") continue;
      RemoveShownRow(p, v);
      removed = true;
    }
    if (removed) {
      store::ClearDrawingArea(p);
      store::RedrawAll(p);
      if (t.TextCurrentRow > t.ShownRowCount) t.TextCurrentRow = t.ShownRowCount;
      ShowCurrentRowPiece(p);
    }
  }
  if (g && row < g->rows && col < g->cols) g->row = row, g->col = col;
}

// ---- Files and the export -----------------------------------------------------------

void Save(Program& p) {
  PieceTextTable& t = Table(p);
  t.NextManufactureNo = 0, t.GridEditMode = 0;
  if (t.TextCurrentRow == 0 || t.ShownRowCount == 0 || !TableCurrent(p)) return;
  ReadGridBack(p);
  if (p.files.GraphFileName.empty()) {
    words::ShowMessage(p, kMsgSaveDrawingFirst);
    return;
  }
  const std::optional<std::string> chosen = ChooseTableFile(p, true, t.ManufactureFilePath, kManufactureFilter);
  if (!chosen) return;
  PieceTableFile f;
  f.format = p.files.GraphFileVersion;
  f.graphPath = p.files.GraphFileName;
  f.rowCount = t.TextRowCount;
  f.shownRows = t.ShownRowCount;
  for (int16_t r = 0; r < t.TextRowCount; ++r) {
    const auto k = static_cast<size_t>(r);
    f.rows.push_back({t.RowManufactureNo[k], t.RowName[k], t.RowCategory[k], t.RowAnnotation[k], t.RowQuantity[k],
                      t.RowSecondCount[k]});
  }
  const std::string path = WithTableExtension(*chosen, ".Pcs");
  if (!words::MayReplaceFile(p, path, t.ManufactureFilePath)) return;
  if (WriteTableFile(p, path, PieceTableFileLines(PieceTableKind::Manufacture, f))) t.ManufactureFilePath = path;
}

// Opens the drawing a .Pcs names, after the user agreed; false when it is
// not there or was not opened.
bool OpenNamedDrawing(Program& p, const std::string& path) {
  words::ShowMessage(p, kMsgOpenNamedDrawing, path);
  if (p.messages.MessageAnswer != ui::kAnswerYes) return false;
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(platform::HostPath(path), ec)) {
    words::ShowMessage(p, kMsgNamedDrawingMissing, path);
    return false;
  }
  return files::OpenDrawingFile(p, path);
}

void Load(Program& p) {
  PieceTextTable& t = Table(p);
  t.NextManufactureNo = 0, t.GridEditMode = 0;
  const std::optional<std::string> chosen = ChooseTableFile(p, false, t.ManufactureFilePath, kManufactureFilter);
  if (!chosen) return;
  const std::optional<PieceTableFile> f = ReadTableFile(p, PieceTableKind::Manufacture, *chosen);
  if (!f) return;
  if (f->graphPath != p.files.GraphFileName && !OpenNamedDrawing(p, f->graphPath)) return;
  t.ManufactureFilePath = *chosen;
  BuildTable(p, false);
  const auto n = std::min<int32_t>(static_cast<int32_t>(f->rows.size()), t.TextRowCount);
  for (int32_t i = 0; i < n; ++i) {
    const PieceTableRow& in = f->rows[static_cast<size_t>(i)];
    const auto r = static_cast<size_t>(i);
    t.RowManufactureNo[r] = in.number;
    t.RowName[r] = in.name, t.RowCategory[r] = in.category, t.RowAnnotation[r] = in.annotation;
    t.RowQuantity[r] = in.quantity, t.RowSecondCount[r] = in.second;
  }
  if (t.TextRowCount > 0 && f->rowCount != t.TextRowCount) words::ShowMessage(p, kMsgTableMismatch);
  TellLeftOut(p, f->leftOut);
  words::LoadPieceFormWords(p, 14, 0);
  t.ShownRowCount = t.TextRowCount;
  FillGrid(p);
}

void SaveMark(Program& p) {
  PieceTextTable& t = Table(p);
  t.NextManufactureNo = 0, t.GridEditMode = 0;
  if (t.TextCurrentRow == 0 || t.ShownRowCount == 0 || !TableCurrent(p)) return;
  ReadGridBack(p);
  t.NextManufactureNo = -2;
  files::SaveGarmentFiles(p);
  t.NextManufactureNo = 0;
}

void Close(Program& p) {
  PieceTextTable& t = Table(p);
  t.NextManufactureNo = 0, t.GridEditMode = 0;
  words::ShowPopupWindow(p, -kPopup);
}

struct Place {
  std::string_view name;
  ui::Kind kind;
  std::string_view caption;
  float left, top, width, height;
  int16_t index = -1;
};
constexpr ui::Kind B = ui::Kind::CommandButton, Pic = ui::Kind::PictureBox;
constexpr Place kPlaces[] = {
    {"PcsPict", Pic, "", 30, 45, 1920, 2700},
    {"ReSetMufNo", B, "Renumber", 2010, 60, 1620, 300},
    {"ContiMufNo", B, "Continue No.", 2010, 360, 1620, 300},
    {"Nos0", Pic, "", 2040, 750, 360, 300, 0},
    {"Nos0", Pic, "", 2430, 750, 360, 300, 1},
    {"Nos0", Pic, "", 2820, 750, 360, 300, 2},
    {"Nos0", Pic, "", 2040, 1110, 360, 300, 3},
    {"Nos0", Pic, "", 2430, 1110, 360, 300, 4},
    {"Nos0", Pic, "", 2820, 1110, 360, 300, 5},
    {"Nos0", Pic, "", 3240, 1110, 360, 300, 6},
    {"Nos0", Pic, "", 3240, 750, 360, 300, 7},
    {"SavePcsUse", B, "Save", 2010, 1500, 1620, 300},
    {"LoadPcsUse", B, "Open", 2010, 1800, 1620, 300},
    {"SavePcsUseMark", B, "Save Marker File", 2010, 2100, 1620, 300},
    {"ExitPcsUse", B, "Exit", 2010, 2460, 1125, 300},
    {"PcsTextGrid", ui::Kind::Grid, "", 3690, 0, 6780, 2760},
};

void Design(Program& p, ui::Form& f) {
  f.caption = "Set Pcs Use";
  f.width = 10620, f.height = kCaptionTwips + 2805;
  for (const Place& pl : kPlaces) {
    ui::Control& c = seams::PutControl(f, pl.kind, pl.name, pl.caption, {pl.left, pl.top, pl.width, pl.height},
                                       nullptr, pl.index);
    const std::string name(pl.name);
    const int16_t index = pl.index;
    if (name == "PcsPict") {
      c.backColor = 0x00808080;
      continue;
    }
    if (name == "PcsTextGrid") {
      c.grid.Resize(2, 5);
      c.on.Click = [&p](ui::Control&) { GridClick(p); };
      c.on.KeyDown = [&p](ui::Control&, ui::KeyEvent& k) { GridKeyDown(p, k); };
      c.on.KeyPress = [&p](ui::Control&, int16_t& key) { GridKeyPress(p, key); };
      continue;
    }
    c.on.Click = [&p, name, index](ui::Control&) { PressPieceUseControl(p, name, index); };
  }
  CloseTableOnEscape(p, f, "ExitPcsUse", PressPieceUseControl);
  f.on.Load = [&p](ui::Form&) { Build(p); };
  f.on.Activate = [&p](ui::Form& form) {
    if (ui::Control* c = form.Find("PcsTextGrid")) c->backColor = GridBackColour(p);
  };
  f.on.Resize = [&p](ui::Form& form) {
    ui::Control* c = form.Find("PcsTextGrid");
    if (!c || !p.os) return;
    const float w = ui::ClientWidth(p.os->windows, form), h = ui::ClientHeight(p.os->windows, form);
    if (w > 6120) c->width = w - 3840;
    if (h > 2805) c->height = h - 45;
  };
  f.on.Unload = [&p](ui::Form&, int16_t&) { Close(p); };
}

}  // namespace

void ShowPieceUseTable(Program& p, int16_t layout) {
  command::ClearCommand(p);
  if (!p.os) return;
  ui::Ui& u = p.os->windows;
  // A layout change builds the window anew.
  if (ui::Form* open = ui::FindForm(u, kPieceUseForm); open && Table(p).BoxBagLayout != layout) ui::Unload(u, *open);
  Table(p).BoxBagLayout = layout;
  ui::Form& f = ui::Load(u, kPieceUseForm);
  PlaceTableWindow(p, f, kCaptionTwips + 2805);
  words::ShowPopupWindow(p, kPopup);
  ui::Show(u, f);
}

void PressPieceUseControl(Program& p, std::string_view control, int16_t index) {
  PieceTextTable& t = Table(p);
  if (control == "Nos0") return ModeButton(p, index);
  if (control == "ReSetMufNo" || control == "ContiMufNo") {
    t.GridEditMode = 0;
    // Renumbering needs every row shown: it stays off after removals.
    t.NextManufactureNo = t.ShownRowCount < t.TextRowCount ? int16_t{0} : control == "ReSetMufNo" ? int16_t{1}
                                                                                                    : int16_t{-1};
    return;
  }
  if (control == "SavePcsUse") return Save(p);
  if (control == "LoadPcsUse") return Load(p);
  if (control == "SavePcsUseMark") return SaveMark(p);
  if (control == "ExitPcsUse") {
    if (ui::Form* f = TableForm(p, kPieceUseForm)) ui::Unload(p.os->windows, *f);
  }
}

void RegisterPieceUseWindow(Program& p) {
  ui::Register(p.os->windows, std::string(kPieceUseForm), [&p](ui::Form& f) { Design(p, f); });
}

}  // namespace tamsu::translate
