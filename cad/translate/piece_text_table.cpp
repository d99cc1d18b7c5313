// cad/translate: the piece-text dialog PcsContext and what the three table
// windows share (piece_tables.h).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/drafting/outline_buffer.h"
#include "cad/geomutil/text_store.h"
#include "cad/geomutil/text_util.h"
#include "cad/geomutil/view_scale.h"
#include "cad/program.h"
#include "cad/seams/palette_layout.h"
#include "cad/store/draw_elements.h"
#include "cad/store/element_store.h"
#include "cad/store/journal_file.h"
#include "cad/store/redraw.h"
#include "cad/translate/piece_table_files.h"
#include "cad/translate/piece_table_internal.h"
#include "cad/translate/piece_tables.h"
#include "cad/translate/translate.h"
#include "cad/translate/translate_internal.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "cad/words/popups.h"
#include "common/vb_error.h"
#include "common/vb_number.h"
#include "common/vb_string.h"
#include "common/vb_text_file.h"
#include "common/vb_value.h"
#include "platform/canvas.h"
#include "platform/services.h"
#include "platform/ui_dialogs.h"
#include "platform/ui_model.h"

namespace tamsu::translate {

namespace ui = platform::ui;

// ---- Shared by the table windows ---------------------------------------------------

bool IsTablePiece(const Program& p, int16_t h) {
  if (h == 0) return false;
  const int16_t kind = p.store.ElemType[h];
  return kind == store::KindPiece || kind == store::KindDigitizedPiece;
}

std::vector<int16_t> LayerPieces(const Program& p, int16_t layer) {
  std::vector<int16_t> out;
  const store::ElementStore& s = p.store;
  const store::LayerTable& L = p.layers;
  if (layer < 1 || layer > 12 || L.LayerObjectFirst[layer] == 0) return out;
  for (int16_t h = L.LayerObjectFirst[layer], guard = 0; guard < 32767; ++guard) {
    if (IsTablePiece(p, h)) out.push_back(h);
    if (h == L.LayerObjectLast[layer]) break;
    h = store::NextObjectHeader(s, h);
  }
  return out;
}

void ShowRowPiecePreview(Program& p, std::string_view form, std::unique_ptr<platform::Canvas>& picture,
                         int16_t row, int16_t mode) {
  ui::Form* f = TableForm(p, form);
  ui::Control* box = f ? f->Find("PcsPict") : nullptr;
  if (!box) return;
  int32_t pw = 0, ph = 0;
  ui::ClientPixels(*box, pw, ph);
  if (!picture || picture->Width() != std::max(1, pw) || picture->Height() != std::max(1, ph))
    picture = std::make_unique<platform::Canvas>(pw, ph);
  platform::Canvas& c = *picture;
  c.BackColor = box->backColor;
  c.Cls();
  box->raster = &c.View();
  const PieceTextTable& t = p.translate.table;
  if (row < 1 || row > t.TextRowCount) return;
  const int16_t h = t.RowPiece[static_cast<size_t>(row - 1)];
  if (!StillOnLayer(p, h)) return;  // gone since the table was filled
  const store::ElementStore& s = p.store;
  const int16_t s1 = store::ServiceElement(s, h, 1);
  const float xmin = s.ElemX[h], xmax = s.ElemY[h], ymin = s.ElemX[s1], ymax = s.ElemY[s1];
  const float w = xmax - xmin, hgt = ymax - ymin;
  if (w == 0 && hgt == 0) return;
  const geomutil::ViewScale& v = p.viewScale;
  const float hw = v.FullXMax - v.FullXMin, hh = v.FullYMax - v.FullYMin;
  const float byWidth = static_cast<float>(pw) / (w * 15 / 16 + hw / 16);
  const float byHeight = static_cast<float>(ph) / (hgt * 15 / 16 + hh / 16);
  const float k = w == 0 ? byHeight : hgt == 0 ? byWidth : (w / hgt > static_cast<float>(pw) / ph ? byWidth : byHeight);
  if (!std::isfinite(k)) return;
  drafting::LoadOutlineBuffer(p, h, mode);
  drafting::OutlineBuffer& o = p.outline;
  const float cx = (xmin + xmax) / 2, cy = (ymin + ymax) / 2;
  const auto x = [&](float ux) { return static_cast<float>(pw) / 2 + (ux - cx) * k; };
  const auto y = [&](float uy) { return static_cast<float>(ph) / 2 - (uy - cy) * k; };
  if (o.Count >= 1) {
    c.Circle(x(o.X[1]), y(o.Y[1]), 2, geomutil::PenColour(2, 0));
    for (int16_t i = 2; i <= o.Count; ++i)
      c.Line(x(o.X[i - 1]), y(o.Y[i - 1]), x(o.X[i]), y(o.Y[i]), geomutil::PenColour(5, 0));
  }
  o.Count = 0;
}

bool StillOnLayer(const Program& p, int16_t h) {
  if (!IsTablePiece(p, h)) return false;
  const std::vector<int16_t> pieces = LayerPieces(p, p.layers.CurrentLayer);
  return std::find(pieces.begin(), pieces.end(), h) != pieces.end();
}

int32_t RecordColour(const std::string& raw) {
  const std::string_view sep = store::kTextFieldSeparator;
  size_t at = 0;
  for (int k = 0; k < 5; ++k) {
    at = raw.find(sep, at);
    if (at == std::string::npos) return 0;
    at += sep.size();
  }
  const size_t end = raw.find(sep, at);
  return static_cast<int32_t>(vb::Val(raw.substr(at, end == std::string::npos ? std::string::npos : end - at)));
}

std::string LabelText(Program& p, float record) {
  if (record == 0) return {};
  try {
    const std::string r = geomutil::ReadTextRecord(p, record);
    return r.substr(0, r.find(store::kTextFieldSeparator));
  } catch (const vb::Error&) {
    return {};  // a record the text store cannot give: an empty cell
  }
}

void TellLeftOut(Program& p, int32_t n) {
  if (n > 0) words::ShowMessage(p, kMsgRowsLeftOut, std::to_string(n));
}

ui::Form* TableForm(Program& p, std::string_view name) { return p.os ? ui::FindForm(p.os->windows, name) : nullptr; }

ui::Grid* TableGrid(Program& p, std::string_view form) {
  ui::Form* f = TableForm(p, form);
  ui::Control* c = f ? f->Find("PcsTextGrid") : nullptr;
  return c ? &c->grid : nullptr;
}

std::optional<std::string> ChooseTableFile(Program& p, bool save, const std::string& last, std::string_view filter) {
  if (!p.os) return std::nullopt;
  ui::FileDialogRequest rq;
  rq.save = save;
  rq.filter = std::string(filter);
  const size_t slash = last.find_last_of('\\');
  if (last.empty()) {
    rq.initDir = p.settings.GraphFolder;
  } else {
    rq.fileName = slash == std::string::npos ? last : last.substr(slash + 1);
    rq.initDir = slash == std::string::npos ? p.settings.GraphFolder : last.substr(0, slash + 1);
  }
  words::ShowPopupWindow(p, words::kPopupHideAll);
  ui::FileDialogResult r;
  try {
    r = p.os->dialogs.FileDialog(rq);
  } catch (const vb::Error&) {
    r.ok = false;
  }
  words::ShowPopupWindow(p, words::kPopupShowAll);
  if (!r.ok || r.fileName.empty()) return std::nullopt;
  return r.fileName;
}

bool WriteTableFile(Program& p, const std::string& path, const std::vector<std::string>& lines) {
  try {
    vb::TextWriter w(path, vb::TextWriter::Mode::Replace);
    for (const std::string& l : lines) w.Print(l);
    w.Close();
    return true;
  } catch (const vb::Error& e) {
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
    return false;
  }
}

std::optional<PieceTableFile> ReadTableFile(Program& p, PieceTableKind kind, const std::string& path) {
  try {
    vb::TextReader in(path);
    std::string bytes;
    while (!in.Eof()) bytes += in.LineInput() + "\r\n";
    return ReadPieceTableFile(kind, std::move(bytes));
  } catch (const vb::Error& e) {
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
    return std::nullopt;
  }
}

void PlaceTableWindow(Program& p, ui::Form& f, float height) {
  ui::Ui& u = p.os->windows;
  f.topmost = true;
  // Beside the command area, at the drawing area's top, wherever the main
  // window stands.
  const auto& m = p.shell.metrics;
  float left = m.DrawAreaLeftOffset + 1200, top = m.DrawAreaTopOffset;
  if (ui::Form* main = ui::FindForm(u, geomutil::kMainWindow)) left += main->left, top += main->top;
  ui::Move(u, f, left, top, 10620, height);
}

void CloseTableOnEscape(Program& p, ui::Form& f, std::string_view closer,
                        void (*press)(Program&, std::string_view, int16_t)) {
  const std::string button(closer);
  for (const auto& c : f.controls) {
    auto own = c->on.KeyDown;
    c->on.KeyDown = [&p, button, press, own](ui::Control& control, ui::KeyEvent& k) {
      if (k.keyCode != ui::vk::kEscape) {
        if (own) own(control, k);
        return;
      }
      k.keyCode = 0;
      press(p, button, -1);
    };
  }
}

int32_t GridBackColour(const Program& p) { return p.grading.GridColourScheme == 0 ? 0x00808000 : 0x00A0A040; }

std::optional<int16_t> CellInteger(const std::string& cell) {
  const std::string t = vb::Trim(cell);
  if (t.empty()) return std::nullopt;
  size_t i = t[0] == '-' ? 1 : 0;
  if (i == t.size()) return std::nullopt;
  for (size_t k = i; k < t.size(); ++k)
    if (t[k] < '0' || t[k] > '9') return std::nullopt;
  if (t.size() > 7) return std::nullopt;
  const long v = std::stol(t);
  if (v < -32768 || v > 32767) return std::nullopt;
  return static_cast<int16_t>(v);
}

namespace {

constexpr std::string_view kContextFilter = "Pcs Context File|*.Ctx|All File|*.*|";
constexpr int16_t kPopup = 19;
constexpr float kCaptionTwips = 300;

PieceTextTable& Table(Program& p) { return p.translate.table; }

// ---- Filling ------------------------------------------------------------------------

void FillTable(Program& p) {
  PieceTextTable& t = Table(p);
  const std::vector<int16_t> pieces = LayerPieces(p, p.layers.CurrentLayer);
  const size_t n = std::min<size_t>(pieces.size(), kPieceTableRows);
  t.TextRowCount = static_cast<int16_t>(n);
  t.Layer = p.layers.CurrentLayer;
  const store::ElementStore& s = p.store;
  for (size_t r = 0; r < n; ++r) {
    const int16_t h = pieces[r];
    const int16_t e3 = store::ServiceElement(s, h, 3), e4 = store::ServiceElement(s, h, 4);
    t.RowPiece[r] = h;
    const float q = s.ElemValue[e3];
    t.RowQuantity[r] = std::isfinite(q) && std::fabs(q) < 32767 ? static_cast<int16_t>(std::nearbyint(q)) : int16_t{0};
    t.RowName[r] = LabelText(p, s.ElemX[e4]);
    t.RowCategory[r] = LabelText(p, s.ElemY[e4]);
    t.RowAnnotation[r] = LabelText(p, s.ElemValue[e4]);
    t.RowNameColour[r] = t.RowCategoryColour[r] = t.RowAnnotationColour[r] = 0;
  }
  TellLeftOut(p, static_cast<int32_t>(pieces.size() - n));
}

void Headings(Program& p, ui::Grid& g) {
  for (int32_t c = 0; c < 5 && c < g.cols; ++c) g.SetTextMatrix(0, c, p.words.TableHeadings[static_cast<size_t>(c)]);
  if (g.colWidth.size() < 5) g.colWidth.resize(5, 0);
  g.colWidth[0] = 585, g.colWidth[4] = 585;
}

void PutRow(ui::Grid& g, const PieceTextTable& t, int32_t i) {
  const auto r = static_cast<size_t>(i - 1);
  g.SetTextMatrix(i, 0, std::to_string(i));
  g.SetTextMatrix(i, 1, t.RowName[r]);
  g.SetTextMatrix(i, 2, t.RowCategory[r]);
  g.SetTextMatrix(i, 3, t.RowAnnotation[r]);
  g.SetTextMatrix(i, 4, std::to_string(t.RowQuantity[r]));
}

void ShowTextRowPiece(Program& p) {
  const int16_t row = Table(p).TextCurrentRow;
  ShowRowPiecePreview(p, kPieceTextForm, p.translate.TextTablePicture, row, drafting::kOutlineRun);
}

void FillTextGrid(Program& p) {
  ui::Grid* g = TableGrid(p, kPieceTextForm);
  if (!g) return;
  PieceTextTable& t = Table(p);
  g->Resize(t.TextRowCount + 1, 5);
  Headings(p, *g);
  for (int32_t i = 1; i <= t.TextRowCount; ++i) PutRow(*g, t, i);
  t.TextCurrentRow = t.TextRowCount > 0 ? 1 : 0;
  if (t.TextRowCount > 0) g->row = 1, g->col = 1;
  ShowTextRowPiece(p);
}

// The grid's cells into the table: texts as they stand, the quantity as an
// integer (1 when the cell holds none), written back into its cell.
void ReadGridBack(Program& p) {
  ui::Grid* g = TableGrid(p, kPieceTextForm);
  if (!g) return;
  PieceTextTable& t = Table(p);
  for (int32_t i = 1; i <= t.TextRowCount && i < g->rows; ++i) {
    const auto r = static_cast<size_t>(i - 1);
    t.RowName[r] = g->TextMatrix(i, 1);
    t.RowCategory[r] = g->TextMatrix(i, 2);
    t.RowAnnotation[r] = g->TextMatrix(i, 3);
    t.RowQuantity[r] = CellInteger(g->TextMatrix(i, 4)).value_or(1);
    g->SetTextMatrix(i, 4, std::to_string(t.RowQuantity[r]));
  }
}

// ---- OK ------------------------------------------------------------------------------

struct Applier {
  Program& p;
  int16_t piece = 0;
  bool selected = false;

  int16_t& Count() { return p.layers.LayerCommandCount[p.layers.CurrentLayer]; }
  bool Journaled() const { return p.command.MacroLayer >= store::kFirstJournaledLayer; }
  void Journal(const std::vector<std::string>& lines) {
    if (!Journaled()) return;
    try {
      store::AppendJournalLines(p, store::kLayerJournalFile, lines);
    } catch (const vb::Error& e) {
      words::ShowMessage(p, words::kMsgPreparedError, e.description);
    }
  }
  std::string Command(std::string_view name, int16_t steps) {
    return store::JournalLine().Int(0).Str(name).Int(steps).Int(0).Int(Count()).text();
  }
  void Select() {
    if (selected) return;
    selected = true;
    ++Count();
    Journal({Command("Pcs_SelPcs", 1),
             store::JournalLine().Int(6).Int(p.store.ElemNumber[piece]).Int(0).text()});
    p.store.CurrentObject = piece;
  }
  void Quantity(int16_t q) {
    float& v = p.store.ElemValue[store::ServiceElement(p.store, piece, 3)];
    if (v == static_cast<float>(q)) return;
    Select();
    v = q;
    ++Count();
    Journal({Command("Tan_PcsQuantity", 1), store::JournalLine().Int(3).Single(q).text()});
  }
  // One label: its text through the label command, then a colour chosen here.
  void Label(int field, std::string_view verb, std::string_view colourVerb,
             const std::string& text, int32_t& colour) {
    const store::ElementStore& s = p.store;
    const int16_t e4 = store::ServiceElement(s, piece, 4);
    const auto number = [&] { return field == 0 ? s.ElemX[e4] : field == 1 ? s.ElemY[e4] : s.ElemValue[e4]; };
    LabelParts old;
    int32_t oldColour = 0;
    if (number() != 0) {
      try {
        const std::string raw = geomutil::ReadTextRecord(p, number());
        old = SplitLabel(raw);
        oldColour = RecordColour(raw);
      } catch (const vb::Error&) {
        old = {};
      }
    }
    if (text != old.text) {
      if (colour == 0) colour = oldColour;  // the new record keeps the label's colour
      Select();
      auto& c = p.command;
      auto& in = c.input;
      c.record.CommandVerb = std::string(verb);
      in.StepText[0] = text;
      int16_t steps = 1;
      if (old.field[0] != 0) p.settings.PieceNameSize = std::fabs(old.field[0]), p.settings.PieceNameAngle = old.field[1];
      if (old.field[2] != 0 || old.field[3] != 0) {
        steps = 2;
        in.StepX[1] = old.field[2], in.StepY[1] = old.field[3];
        c.record.CommandVerb += "1";
      }
      const std::string name = "Tan_" + c.record.CommandVerb;
      c.record.CommandDone = 0;
      RunTranslationCommand(p);
      if (c.record.CommandDone != 0) {
        ++Count();
        std::vector<std::string> lines{Command(name, steps), store::JournalLine().Int(5).Str(in.StepText[0]).text()};
        if (steps == 2)
          lines.push_back(store::JournalLine().Int(1).Int(0).Single(in.StepX[1]).Single(in.StepY[1])
                              .Int(0).Int(0).Int(0).Int(0).Int(0).text());
        Journal(lines);
      }
    }
    if (colour != 0) {
      Select();
      auto& c = p.command;
      c.record.CommandVerb = std::string(colourVerb);
      p.translate.LabelColour = colour;
      c.record.CommandDone = 0;
      RunTranslationCommand(p);
      if (c.record.CommandDone != 0) {
        ++Count();
        Journal({Command("Tan_" + std::string(colourVerb), 1), store::JournalLine().Int(21).Int(colour).text()});
      }
      colour = 0;
    }
  }
};

void Ok(Program& p) {
  PieceTextTable& t = Table(p);
  t.GridEditMode = 0;
  if (t.TextRowCount == 0) return;
  command::ClearCommand(p);
  ReadGridBack(p);
  if (ui::Form* f = TableForm(p, kPieceTextForm))
    if (ui::Control* style = f->Find("PcsStyleTxt")) p.files.StyleName = style->text;
  const int16_t kept = p.store.CurrentObject;
  for (int16_t i = 1; i <= t.TextRowCount; ++i) {
    const auto r = static_cast<size_t>(i - 1);
    // A row whose piece left the layer since the table was filled applies to nothing.
    if (t.Layer != p.layers.CurrentLayer || !StillOnLayer(p, t.RowPiece[r])) continue;
    Applier a{p, t.RowPiece[r]};
    a.Quantity(t.RowQuantity[r]);
    a.Label(0, "PcsName", "PcsNameColor", t.RowName[r], t.RowNameColour[r]);
    a.Label(1, "PcsCategory", "PcsCtgyColor", t.RowCategory[r], t.RowCategoryColour[r]);
    a.Label(2, "PcsAnnotation", "PcsAnnoColor", t.RowAnnotation[r], t.RowAnnotationColour[r]);
  }
  if (!IsTablePiece(p, p.store.CurrentObject)) p.store.CurrentObject = kept;
  command::ClearCommand(p);
  store::ClearDrawingArea(p);
  store::RedrawAll(p);
}

// ---- Colours -------------------------------------------------------------------------

void GetColour(Program& p) {
  ui::Form* f = TableForm(p, kPieceTextForm);
  if (!f || !p.os) return;
  ui::Control* set = f->Find("ActPcsCtxtColor");
  int32_t colour = set ? set->backColor : 0;
  words::ShowPopupWindow(p, words::kPopupHideAll);
  bool chosen = false;
  try {
    chosen = p.os->dialogs.ChooseColour(colour);
  } catch (const vb::Error&) {
    chosen = false;
  }
  words::ShowPopupWindow(p, words::kPopupShowAll);
  if (!chosen) return;  // cancelled: nothing changes
  for (const char* name : {"ChnPcsCtxtColor", "ActPcsCtxtColor"})
    if (ui::Control* c = f->Find(name)) c->backColor = colour;
}

void SetColour(Program& p) {
  command::CancelCommand(p);
  ui::Form* f = TableForm(p, kPieceTextForm);
  ui::Grid* g = TableGrid(p, kPieceTextForm);
  if (!f || !g) return;
  PieceTextTable& t = Table(p);
  int32_t r1 = g->row, r2 = g->selRow < 0 ? g->row : g->selRow, c1 = g->col, c2 = g->selCol < 0 ? g->col : g->selCol;
  if (r1 > r2) std::swap(r1, r2);
  if (c1 > c2) std::swap(c1, c2);
  if (r1 < 1 || c1 < 1 || c1 > 3) return;
  c2 = std::min(c2, 3);
  r2 = std::min<int32_t>(r2, t.TextRowCount);
  const ui::Control* set = f->Find("ActPcsCtxtColor");
  const int32_t colour = set ? set->backColor : 0;
  bool changed = false;
  g->redraw = false;
  for (int32_t i = r1; i <= r2; ++i) {
    const auto r = static_cast<size_t>(i - 1);
    const int16_t h = t.RowPiece[r];
    if (t.Layer != p.layers.CurrentLayer || !StillOnLayer(p, h)) continue;
    const int16_t e4 = store::ServiceElement(p.store, h, 4);
    for (int32_t c = c1; c <= c2; ++c) {
      const float n = c == 1 ? p.store.ElemX[e4] : c == 2 ? p.store.ElemY[e4] : p.store.ElemValue[e4];
      if (n == 0) continue;
      try {
        const std::string raw = geomutil::ReadTextRecord(p, n);
        if (RecordColour(raw) == colour) continue;
        const LabelParts l = SplitLabel(raw);
        geomutil::WriteTextRecord(p, n, JoinLabel(l.text, l.field[0], l.field[1], l.field[2], l.field[3]) +
                                            std::string(store::kTextFieldSeparator) + vb::CStr(colour));
      } catch (const vb::Error& e) {
        words::ShowMessage(p, words::kMsgPreparedError, e.description);
        g->redraw = true;
        return;
      }
      (c == 1 ? t.RowNameColour : c == 2 ? t.RowCategoryColour : t.RowAnnotationColour)[r] = colour;
      changed = true;
    }
  }
  if (p.os) ui::DoEvents(p.os->windows);
  g->redraw = true;
  if (changed) store::RedrawAll(p);
}

// ---- Files -----------------------------------------------------------------------------

void Save(Program& p) {
  PieceTextTable& t = Table(p);
  if (t.TextRowCount == 0) return;
  ReadGridBack(p);
  const std::optional<std::string> chosen = ChooseTableFile(p, true, t.ContextFilePath, kContextFilter);
  if (!chosen || !words::MayReplaceFile(p, *chosen, t.ContextFilePath)) return;
  PieceTableFile f;
  f.format = p.files.GraphFileVersion;
  f.graphPath = p.files.GraphFileName;
  if (ui::Form* form = TableForm(p, kPieceTextForm))
    if (ui::Control* style = form->Find("PcsStyleTxt")) f.style = style->text;
  f.rowCount = t.TextRowCount;
  for (int16_t i = 1; i <= t.TextRowCount; ++i) {
    const auto r = static_cast<size_t>(i - 1);
    f.rows.push_back({i, t.RowName[r], t.RowCategory[r], t.RowAnnotation[r], t.RowQuantity[r], t.RowSecondCount[r]});
  }
  // The file goes by the name chosen; a load takes any name.
  t.ContextFilePath = *chosen;
  WriteTableFile(p, t.ContextFilePath, PieceTableFileLines(PieceTableKind::Context, f));
}

void Load(Program& p) {
  PieceTextTable& t = Table(p);
  const std::optional<std::string> chosen = ChooseTableFile(p, false, t.ContextFilePath, kContextFilter);
  if (!chosen) return;
  const std::optional<PieceTableFile> f = ReadTableFile(p, PieceTableKind::Context, *chosen);
  if (!f) return;
  t.ContextFilePath = WithTableExtension(*chosen, ".Ctx");
  // The file's drawing and format are its own: neither replaces the drawing's.
  if (ui::Form* form = TableForm(p, kPieceTextForm))
    if (ui::Control* style = form->Find("PcsStyleTxt")) ui::SetText(p.os->windows, *style, f->style);
  ui::Grid* g = TableGrid(p, kPieceTextForm);
  const int32_t row = g ? g->row : 1, col = g ? g->col : 1;
  const auto n = static_cast<int32_t>(f->rows.size());
  if (g && g->rows < n + 1) g->Resize(n + 1, 5);
  if (g) Headings(p, *g);
  for (int32_t i = 1; i <= n; ++i) {
    const auto r = static_cast<size_t>(i - 1);
    const PieceTableRow& in = f->rows[r];
    t.RowName[r] = in.name, t.RowCategory[r] = in.category, t.RowAnnotation[r] = in.annotation;
    t.RowQuantity[r] = in.quantity, t.RowSecondCount[r] = in.second;
    if (g) PutRow(*g, t, i);
  }
  if (g && row < g->rows && col < g->cols) g->row = row, g->col = col;
  TellLeftOut(p, f->leftOut);
}

// ---- The grid ----------------------------------------------------------------------

void GridKeyDown(Program& p, ui::KeyEvent& k) {
  ui::Grid* g = TableGrid(p, kPieceTextForm);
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
  ui::Grid* g = TableGrid(p, kPieceTextForm);
  if (!g || g->row < 1 || g->row >= g->rows || g->col < 1 || key == 8 || key < 32 || key > 255) return;
  std::string cell = g->TextMatrix(g->row, g->col);
  const char ch = static_cast<char>(key);
  if (g->col == 4) {
    if (ch == '-') {
      if (const std::optional<int16_t> v = CellInteger(cell); v && *v != -32768) cell = std::to_string(-*v);
      else if (cell.empty() || cell == "-") cell = "-";
      else return;
    } else if (ch >= '0' && ch <= '9') {
      cell = cell == "0" ? std::string(1, ch) : cell + ch;
      if (cell == "-0") cell = "0";
      if (!CellInteger(cell) && cell != "-") return;  // past the 16-bit range
    } else {
      return;
    }
  } else {
    cell += ch;
  }
  g->SetTextMatrix(g->row, g->col, cell);
}

void GridClick(Program& p) {
  ui::Grid* g = TableGrid(p, kPieceTextForm);
  PieceTextTable& t = Table(p);
  if (!g) return;
  const int32_t row = g->row, col = g->col;
  t.TextCurrentRow = static_cast<int16_t>(row);
  if (row < 1 || t.TextRowCount == 0 || row > t.TextRowCount) return;
  ShowTextRowPiece(p);
  const int16_t m = t.GridEditMode;
  if (col == 4 && m >= 1 && m <= 6) g->SetTextMatrix(row, 4, std::to_string(m - 1));
  else if (col == 4 && (m == -2 || m == -4)) g->SetTextMatrix(row, 4, std::to_string(m));
  else if (col >= 1 && col <= 3 && m == -6) t.CopiedCellText = g->TextMatrix(row, col), t.GridEditMode = -7;
  else if (col >= 1 && col <= 3 && m == -7) g->SetTextMatrix(row, col, g->TextMatrix(row, col) + t.CopiedCellText);
  g->row = row, g->col = col;
}

void Unloaded(Program& p) {
  Table(p).GridEditMode = 0;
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
    {"PcsPict", Pic, "", 30, 30, 1920, 2745},
    {"PcsStyle", B, "Style Name:", 2010, 30, 1620, 300},
    {"PcsStyleTxt", ui::Kind::TextBox, "", 2010, 330, 1620, 300},
    {"Nm", Pic, "", 2040, 720, 360, 300, 0},
    {"Nm", Pic, "", 2430, 720, 360, 300, 1},
    {"Nm", Pic, "", 2820, 720, 360, 300, 2},
    {"Nm", Pic, "", 2040, 1080, 360, 300, 3},
    {"Nm", Pic, "", 2430, 1080, 360, 300, 4},
    {"Nm", Pic, "", 2820, 1080, 360, 300, 5},
    {"Nm", Pic, "", 3240, 720, 360, 300, 6},
    {"Nm", Pic, "", 3240, 1080, 360, 300, 7},
    {"Dr", Pic, "", 3240, 1440, 360, 300, 0},
    {"Dr", Pic, "", 2025, 1440, 360, 300, 1},
    {"Dr", Pic, "", 2520, 1440, 360, 300, 2},
    {"Dr", Pic, "", 2880, 1440, 360, 300, 3},
    {"SavePcsCtx", B, "Save", 2010, 1830, 1200, 300},
    {"LoadPcsCtx", B, "Open", 2010, 2130, 1200, 300},
    {"ChnPcsCtxtColor", ui::Kind::Label, "Get", 3240, 1860, 390, 255},
    {"ActPcsCtxtColor", ui::Kind::Label, "Set", 3240, 2160, 390, 255},
    {"OkProperty", B, "OK", 1980, 2460, 840, 300},
    {"CancelProperty", B, "Cancel", 2820, 2460, 840, 300},
    {"PcsTextGrid", ui::Kind::Grid, "", 3690, 0, 6780, 2760},
};

void Design(Program& p, ui::Form& f) {
  f.caption = "Pcs Context";
  f.width = 10500, f.height = 2775;
  for (const Place& pl : kPlaces) {
    ui::Control& c = seams::PutControl(f, pl.kind, pl.name, pl.caption, {pl.left, pl.top, pl.width, pl.height},
                                       nullptr, pl.index);
    const std::string name(pl.name);
    const int16_t index = pl.index;
    if (name == "PcsPict") c.backColor = 0x00808080;
    if (name == "PcsStyleTxt") {
      c.backColor = 0xFFFFFF;
      c.on.Change = [&p](ui::Control&) { Table(p).GridEditMode = 0; };
      continue;
    }
    if (name == "ChnPcsCtxtColor" || name == "ActPcsCtxtColor") c.backColor = 0x00FF00FF, c.borderStyle = 1;
    if (name == "PcsTextGrid") {
      c.grid.Resize(2, 5);
      c.on.Click = [&p](ui::Control&) { GridClick(p); };
      c.on.KeyDown = [&p](ui::Control&, ui::KeyEvent& k) { GridKeyDown(p, k); };
      c.on.KeyPress = [&p](ui::Control&, int16_t& key) { GridKeyPress(p, key); };
      continue;
    }
    if (name == "PcsPict") continue;
    c.on.Click = [&p, name, index](ui::Control&) { PressPieceTextControl(p, name, index); };
  }
  CloseTableOnEscape(p, f, "CancelProperty", PressPieceTextControl);
  f.on.Load = [&p](ui::Form& form) {
    words::LoadPieceFormWords(p, 13, 0);
    if (ui::Control* style = form.Find("PcsStyleTxt")) style->text = p.files.StyleName;
    FillTable(p);
    FillTextGrid(p);
  };
  f.on.Activate = [&p](ui::Form& form) {
    if (ui::Control* c = form.Find("PcsTextGrid")) c->backColor = GridBackColour(p);
  };
  f.on.Resize = [&p](ui::Form& form) {
    ui::Control* c = form.Find("PcsTextGrid");
    if (!c || !p.os) return;
    const float w = ui::ClientWidth(p.os->windows, form), h = ui::ClientHeight(p.os->windows, form);
    if (w > 6120) {
      c->width = w - 3840;
      if (c->grid.colWidth.size() < 5) c->grid.colWidth.resize(5, 0);
      for (int k = 1; k <= 3; ++k) c->grid.colWidth[static_cast<size_t>(k)] = (c->width - 585 - 585 - 300) / 3;
    }
    if (h > 2760 + 45) c->height = h - 45;
  };
  f.on.Unload = [&p](ui::Form&, int16_t&) { Unloaded(p); };
}

}  // namespace

bool TakePickedWord(Program& p, const std::string& word) {
  const ui::Form* f = TableForm(p, kPieceTextForm);
  PieceTextTable& t = Table(p);
  if (!f || !f->visible || (t.GridEditMode != -6 && t.GridEditMode != -7)) return false;
  t.CopiedCellText = word;
  t.GridEditMode = -7;
  return true;
}

void ShowPieceTextTable(Program& p) {
  command::ClearCommand(p);
  if (!p.os) return;
  ui::Ui& u = p.os->windows;
  ui::Form& f = ui::Load(u, kPieceTextForm);
  PlaceTableWindow(p, f, kCaptionTwips + 2760 + 45);
  words::ShowPopupWindow(p, kPopup);
  ui::Show(u, f);
}

void PressPieceTextControl(Program& p, std::string_view control, int16_t index) {
  PieceTextTable& t = Table(p);
  if (control == "OkProperty") return Ok(p);
  if (control == "CancelProperty") {
    t.GridEditMode = 0;
    if (ui::Form* f = TableForm(p, kPieceTextForm)) ui::Unload(p.os->windows, *f);
    return;
  }
  if (control == "PcsStyle") {
    t.GridEditMode = 0;
    return;
  }
  if (control == "Nm") {
    if (index >= 0 && index <= 5) t.GridEditMode = static_cast<int16_t>(index + 1);
    else if (index == 6) t.GridEditMode = -2;
    else if (index == 7) t.GridEditMode = -4;
    return;
  }
  if (control == "Dr") {
    t.GridEditMode = index == 1 ? int16_t{-6} : int16_t{0};
    ui::Grid* g = TableGrid(p, kPieceTextForm);
    if (!g || g->row < 1 || g->row >= g->rows || g->col < 1 || g->col >= g->cols) return;
    std::string cell = g->TextMatrix(g->row, g->col);
    if (index == 2) cell.clear();
    else if (index == 3 && !cell.empty()) cell.pop_back();
    g->SetTextMatrix(g->row, g->col, cell);
    return;
  }
  if (control == "ChnPcsCtxtColor") return GetColour(p);
  if (control == "ActPcsCtxtColor") return SetColour(p);
  if (control == "SavePcsCtx") return Save(p);
  if (control == "LoadPcsCtx") return Load(p);
}

void RegisterPieceTableWindows(Program& p) {
  if (!p.os) return;
  ui::Register(p.os->windows, std::string(kPieceTextForm), [&p](ui::Form& f) { Design(p, f); });
  RegisterPieceUseWindow(p);
  RegisterPieceAreaWindow(p);
}

}  // namespace tamsu::translate
