// cad/translate: the piece area window DspPcsArea and its filling
// (piece_tables.h). Every piece (of all layers while all are shown, else of
// the current layer) is listed with its number, name, area and perimeter,
// with a total row, and drawn small in a cell of the sheet, labelled with its
// row number.
//
// Area and perimeter are those of the outline (or of the seam allowance
// while AreaInclSeam is set and the piece has one), walked from its first
// vertex to its last, which lies on the first:
//   area = |sum (x2 - x1) (y1 + y2)| / 2,   perimeter = sum of the steps.
// Areas are shown decimal; perimeters in whole and eighths when the inch
// option is on. At most 1000 pieces are listed; message 285 counts the rest.
// The sheet draws each piece's seam run when it has one, its outline
// otherwise, whatever AreaInclSeam says.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cad/geomutil/glyphs.h"
#include "cad/geomutil/numeric.h"
#include "cad/geomutil/text_store.h"
#include "cad/geomutil/text_util.h"
#include "cad/geomutil/view_scale.h"
#include "cad/program.h"
#include "cad/seams/palette_layout.h"
#include "cad/translate/piece_table_internal.h"
#include "cad/translate/piece_tables.h"
#include "cad/words/form_words.h"
#include "cad/words/popups.h"
#include "common/vb_error.h"
#include "common/vb_number.h"
#include "platform/canvas.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::translate {

namespace {

using namespace tamsu::store;
using namespace tamsu::geomutil;
namespace ui = platform::ui;
constexpr int kAreaCellWidth = 48;  // a cell of the sheet, units
constexpr int kAreaCellHeight = 45;
constexpr int kAreaCellsPerRow = 8;
constexpr int16_t kPopup = 21;

constexpr int kPieceWordGroup = 15;
constexpr std::string_view kNameSeparator = "'`";
constexpr float kFirstColumnTwips = 585;
constexpr int16_t kPenGrid = 0, kPenStart = 2, kPenOutline = 5;
constexpr int kDefaultCellRows = 4;  // the picture's designed height: 32 pieces

struct Point {
  float x, y;
};

// The vertices of section 1 (the outline) or 2 (the seam allowance) of h.
std::vector<Point> SectionPoints(const ElementStore& s, int16_t h, int section) {
  std::vector<Point> out;
  const int16_t s1 = ServiceElement(s, h, 1);
  int16_t e = section == 1 ? ServiceElement(s, h, 4) : static_cast<int16_t>(s.ElemAttr[s1]);
  const auto end = static_cast<int16_t>(s.ElemAttr[ServiceElement(s, h, section)]);
  for (int guard = 0; e != end && end != 0 && guard < 65536; ++guard) {
    e = s.ElemNext[e];
    out.push_back({s.ElemX[e], s.ElemY[e]});
  }
  return out;
}

// The run the sheet draws: the seam allowance when the piece has one, else
// the outline.
std::vector<Point> DrawnRun(const ElementStore& s, int16_t h) {
  return SectionPoints(s, h, SectionEnd(s, h, 2) != 0 ? 2 : 1);
}

std::string PieceName(Program& p, int16_t h) {
  const float record = p.store.ElemX[ServiceElement(p.store, h, 4)];
  if (record == 0) return {};
  try {
    // A label's text before its placement fields; a record of the bare
    // text (a cut or facing part's copied name) is the name whole.
    const std::string& text = ReadTextRecord(p, record);
    return text.substr(0, text.find(kNameSeparator));
  } catch (const vb::Error&) {
    return {};  // a label record the text store cannot give: the row stays unnamed
  }
}

// Collects the strokes of the row numbers' stroke-font digits.
struct DigitStrokes : GlyphOutput {
  std::vector<std::pair<Point, Point>> lines;
  void GlyphLine(float x1, float y1, float x2, float y2, int32_t) override { lines.push_back({{x1, y1}, {x2, y2}}); }
};

void DrawRowNumber(Program& p, PieceAreaSheet& t, int row) {
  const double dx0 = ((row - 1) % kAreaCellsPerRow) * kAreaCellWidth;
  const double dy0 = ((row - 1) / kAreaCellsPerRow) * kAreaCellHeight;
  const std::string digits = std::to_string(row);
  for (size_t k = 0; k < digits.size(); ++k) {
    // Glyph units as stored: |a| along, b across.
    DigitStrokes strokes;
    GlyphTarget target;
    target.out = &strokes;
    DrawStrokeGlyph(p, target, static_cast<int16_t>(digits[k]), 0, 0, 1, 0, 22, 18, 0);
    const auto px = [&](float a) { return static_cast<float>(std::trunc(a * 0.65 + dx0 + k * 6.0 + 1 + 0.3)); };
    const auto py = [&](float b) { return static_cast<float>(std::trunc(45 - b * 0.62 + dy0 + 0.6)); };
    for (const auto& [a, b] : strokes.lines)
      t.Preview.push_back({PreviewStroke::Line, px(a.x), py(a.y), px(b.x), py(b.y), kPenGrid});
  }
}

void DrawPreview(Program& p, PieceAreaSheet& t) {
  const int n = p.translate.table.TextRowCount;
  float h = kDefaultCellRows * kAreaCellHeight;
  t.PictureHeight = h;
  int lines = kDefaultCellRows - 1;
  if (n > kAreaCellsPerRow * kDefaultCellRows) {
    const int rows = (n - 1) / kAreaCellsPerRow + 1;
    h = static_cast<float>(kAreaCellHeight * rows);
    t.PictureHeight = h;
    lines = rows - 1;
  }
  const float width = kAreaCellWidth * kAreaCellsPerRow;
  for (int x = kAreaCellWidth; x < width; x += kAreaCellWidth)
    t.Preview.push_back({PreviewStroke::Line, float(x), 0, float(x), h, kPenGrid});
  for (int k = 1; k <= lines; ++k)
    t.Preview.push_back({PreviewStroke::Line, 0, float(k * kAreaCellHeight), width, float(k * kAreaCellHeight), kPenGrid});

  const ViewScale& v = p.viewScale;
  const ElementStore& s = p.store;
  float scale = 0;
  for (int i = 1; i <= n; ++i) {
    const int16_t piece = p.translate.table.RowPiece[static_cast<size_t>(i - 1)];
    const std::vector<Point> o = DrawnRun(s, piece);
    const int16_t s1 = s.ElemNext[piece];
    const float xmin = s.ElemX[piece], xmax = s.ElemY[piece], ymin = s.ElemX[s1], ymax = s.ElemY[s1];
    const float cx = (xmin + xmax) / 2, cy = (ymin + ymax) / 2, w = xmax - xmin, ht = ymax - ymin;
    if (w != 0 && ht != 0) {
      // Fit the wider side to its cell, with a sixteenth of the full view as margin.
      if (w / ht > 48.0f / 45.0f)
        scale = 48 / (w * 15 / 16 + (v.FullXMax - v.FullXMin) / 16);
      else
        scale = 45 / (ht * 15 / 16 + (v.FullYMax - v.FullYMin) / 16);
    }
    const float dx = static_cast<float>(((i - 1) % kAreaCellsPerRow) * kAreaCellWidth + 24);
    const float dy = static_cast<float>(((i - 1) / kAreaCellsPerRow) * kAreaCellHeight) + 22.5f;
    const auto at = [&](const Point& q) { return Point{dx + scale * (q.x - cx), dy - scale * (q.y - cy)}; };
    if (o.empty()) continue;
    const Point first = at(o.front());
    t.Preview.push_back({PreviewStroke::Circle, first.x, first.y, 2, 0, kPenStart});
    for (size_t j = 1; j < o.size(); ++j) {
      const Point a = at(o[j - 1]), b = at(o[j]);
      t.Preview.push_back({PreviewStroke::Line, a.x, a.y, b.x, b.y, kPenOutline});
    }
  }
  for (int i = 1; i <= n; ++i) DrawRowNumber(p, t, i);
}

std::string Number(float x) { return vb::CStr(x); }

// The sheet's strokes drawn into the picture, one unit a pixel.
void PaintSheet(Program& p, ui::Control& pict) {
  int32_t pw = 0, ph = 0;
  ui::ClientPixels(pict, pw, ph);
  std::unique_ptr<platform::Canvas>& c = p.translate.AreaTablePicture;
  if (!c || c->Width() != std::max(1, pw) || c->Height() != std::max(1, ph))
    c = std::make_unique<platform::Canvas>(std::max(1, pw), std::max(1, ph));
  c->BackColor = pict.backColor;
  c->Cls();
  for (const PreviewStroke& s : p.translate.area.Preview) {
    const int32_t colour = PenColour(s.pen, 0);
    if (s.kind == PreviewStroke::Circle) c->Circle(s.x1, s.y1, s.x2, colour);
    else c->Line(s.x1, s.y1, s.x2, s.y2, colour);
  }
  pict.raster = &c->View();
}

// Escape in the window closes it, as its frame's close button does.
void CloseOnEscape(Program& p, ui::Control& c) {
  c.on.KeyDown = [&p](ui::Control&, ui::KeyEvent& e) {
    if (e.keyCode != ui::vk::kEscape) return;
    e.keyCode = 0;
    if (ui::Form* f = TableForm(p, kPieceAreaForm)) ui::Unload(p.os->windows, *f);
  };
}

// The filled grid and the sheet's height onto the window, when it is loaded.
void ShowSheet(Program& p) {
  ui::Form* f = TableForm(p, kPieceAreaForm);
  if (!f) return;
  if (ui::Control* g = f->Find("PcsTextGrid")) {
    const std::vector<float> widths = g->grid.colWidth;
    g->grid = p.translate.area.Grid;
    if (g->grid.colWidth.size() < widths.size()) g->grid.colWidth.resize(widths.size(), 0);
    for (size_t k = 1; k < widths.size() && k < 4; ++k)
      if (widths[k] > 0) g->grid.colWidth[k] = widths[k];
    ++g->grid.revision;
  }
  if (ui::Control* pict = f->Find("PcsPict")) {
    pict->height = p.translate.area.PictureHeight * 15;
    PaintSheet(p, *pict);
  }
}

void Design(Program& p, ui::Form& f) {
  f.caption = "Pcs Area";
  f.width = 10620, f.height = 2805 + 300;
  ui::Control& pict = seams::PutControl(f, ui::Kind::PictureBox, "PcsPict", "", {30, 45, 5760, 2700});
  pict.backColor = 0x00808080;
  ui::Control& grid = seams::PutControl(f, ui::Kind::Grid, "PcsTextGrid", "", {5820, 0, 4650, 2760});
  grid.grid = p.translate.area.Grid;
  CloseOnEscape(p, pict);
  CloseOnEscape(p, grid);
  f.on.Load = [&p](ui::Form& form) {
    if (ui::Control* c = form.Find("PcsPict")) ui::SetScale(p.os->windows, *c, 0, 0, 384, 180);
  };
  f.on.Resize = [&p](ui::Form& form) {
    ui::Control* c = form.Find("PcsTextGrid");
    if (!c || !p.os) return;
    const float w = ui::ClientWidth(p.os->windows, form), h = ui::ClientHeight(p.os->windows, form);
    if (w > 6120) {
      c->width = w - 5970;
      if (c->grid.colWidth.size() < 4) c->grid.colWidth.resize(4, 0);
      const float each = std::floor((c->width - 585 - 300) / 3);
      for (size_t k = 1; k <= 3; ++k) c->grid.colWidth[k] = each;
    }
    if (h > 2805) c->height = h - 45;
  };
  f.on.Unload = [&p](ui::Form&, int16_t&) { words::ShowPopupWindow(p, -kPopup); };
}

}  // namespace

void ShowPieceAreaTable(Program& p) {
  PieceAreaSheet& t = p.translate.area;
  PieceTextTable& rows = p.translate.table;
  words::LoadPieceFormWords(p, kPieceWordGroup, 0);
  const auto word = [&](size_t k) { return p.words.TableHeadings[k]; };
  t.Preview.clear();
  t.Area.clear();
  t.Perimeter.clear();
  rows.TextRowCount = 0;
  rows.Layer = p.layers.CurrentLayer;
  int32_t leftOut = 0;

  const ElementStore& s = p.store;
  const LayerTable& L = p.layers;
  const bool all = p.shell.layout.switches.ShowAllLayers == 1;
  for (int16_t l = all ? 1 : L.CurrentLayer; l <= (all ? 12 : L.CurrentLayer); ++l) {
    if (L.LayerObjectFirst[l] == 0) continue;
    int16_t h = L.LayerObjectFirst[l];
    for (int guard = 0; guard < 65536; ++guard) {
      const int16_t kind = s.ElemType[h];
      if ((kind == KindPiece || kind == KindDigitizedPiece) && rows.TextRowCount >= kPieceTableRows) ++leftOut;
      if ((kind == KindPiece || kind == KindDigitizedPiece) && rows.TextRowCount < kPieceTableRows) {
        const auto r = static_cast<size_t>(rows.TextRowCount++);
        rows.RowPiece[r] = h;
        rows.RowName[r] = PieceName(p, h);
        const bool seam = p.pieces.AreaInclSeam != 0 && SectionEnd(s, h, 2) != 0;
        const std::vector<Point> v = SectionPoints(s, h, seam ? 2 : 1);
        float areaSum = 0, perimeter = 0;
        for (size_t j = 1; j < v.size(); ++j) {
          areaSum = areaSum + (v[j].x - v[j - 1].x) * (v[j - 1].y + v[j].y);
          perimeter = perimeter + VectorLength(v[j - 1].x - v[j].x, v[j - 1].y - v[j].y);
        }
        t.Area.push_back(std::fabs(areaSum / 2));
        t.Perimeter.push_back(perimeter);
      }
      if (h == L.LayerObjectLast[l]) break;
      h = NextObjectHeader(s, h);
    }
  }

  platform::ui::Grid& g = t.Grid;
  const int n = rows.TextRowCount;
  if (n == 0) {
    for (int32_t r = 1; r < g.rows; ++r)
      for (int32_t c = 1; c <= 3 && c < g.cols; ++c) g.SetTextMatrix(r, c, "");
    ShowSheet(p);
    return;
  }
  g.Resize(n + 2, 4);
  if (g.colWidth.size() < 4) g.colWidth.resize(4, 0);
  g.colWidth[0] = kFirstColumnTwips;
  const std::string& unit = p.settings.UnitName;
  g.SetTextMatrix(0, 0, word(0));
  g.SetTextMatrix(0, 1, word(1));
  g.SetTextMatrix(0, 2, word(2) + "(" + unit + "^2)");
  g.SetTextMatrix(0, 3, word(3) + "(" + unit + ")");
  int16_t& decimalOnly = p.settings.EighthsDisplayOff;
  const int16_t keptDecimal = decimalOnly;
  float areaTotal = 0, perimeterTotal = 0;
  for (int i = 1; i <= n; ++i) {
    const auto k = static_cast<size_t>(i - 1);
    g.SetTextMatrix(i, 0, std::to_string(i));
    g.SetTextMatrix(i, 1, rows.RowName[k]);
    decimalOnly = 1;
    g.SetTextMatrix(i, 2, Number(RoundForDisplay(p, t.Area[k])));
    decimalOnly = 0;
    g.SetTextMatrix(i, 3, Number(RoundForDisplay(p, t.Perimeter[k])));
    areaTotal = areaTotal + t.Area[k];
    perimeterTotal = perimeterTotal + t.Perimeter[k];
  }
  g.SetTextMatrix(n + 1, 0, word(4));
  g.SetTextMatrix(n + 1, 1, "");
  decimalOnly = 1;
  g.SetTextMatrix(n + 1, 2, Number(RoundForDisplay(p, areaTotal)));
  decimalOnly = 0;
  g.SetTextMatrix(n + 1, 3, Number(RoundForDisplay(p, perimeterTotal)));
  decimalOnly = keptDecimal;
  DrawPreview(p, t);
  ShowSheet(p);
  TellLeftOut(p, leftOut);
}

void RefreshPieceAreaTable(Program& p) {
  ui::Form* f = TableForm(p, kPieceAreaForm);
  if (f && f->visible) ShowPieceAreaTable(p);
}

void RegisterPieceAreaWindow(Program& p) {
  p.pieces.FillPieceAreas = ShowPieceAreaTable;
  ui::Register(p.os->windows, std::string(kPieceAreaForm), [&p](ui::Form& f) { Design(p, f); });
}

}  // namespace tamsu::translate
