// marker/shell: the stock panel (stock_panel.h).
#include "marker/shell/stock_panel.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "marker/placement/placement.h"
#include "marker/program.h"
#include "marker/shell/hand_placing.h"
#include "marker/shell/main_window.h"
#include "marker/shell/screen_layout.h"
#include "marker/view/marker_info.h"
#include "marker/view/numeric.h"
#include "marker/view/piece_drawing.h"
#include "marker/view/texts.h"
#include "marker/words/words.h"
#include "platform/services.h"

namespace marker::shell {

namespace ui = platform::ui;

namespace {

constexpr float kTw = ui::kTwipsPerPixel;
constexpr float kPitch = 77, kButtonRow = 16, kRowPitch = 58, kFirstWidth = 76, kPictureHeight = 57;
constexpr float kLowerLabelHeight = 11;
constexpr float kDrawnHeight = 48;  // the most of a picture's height a piece takes
constexpr float kDigitWidth = 7;  // pixels of a count's digit in the interface font
constexpr int32_t kGreen = 0x00FF00, kBlue = 0xFF0000, kWhite = 0xFFFFFF;  // VB colours

// The picture number's colour for an NC symmetry mark.
int32_t MarkColour(int16_t mark) { return mark == 1 ? kGreen : mark == 2 ? kBlue : kWhite; }

ui::Form* Main(Program& p) { return p.os ? ui::FindForm(p.os->windows, kMarkerWindow) : nullptr; }

float Px(float twips) { return twips / kTw; }

// FormLoadingFlag set for the life of the scope, the old value put back.
class Updating {
 public:
  explicit Updating(Program& p) : flag_(p.shell.FormLoadingFlag), was_(flag_) { flag_ = 1; }
  ~Updating() { flag_ = was_; }
  Updating(const Updating&) = delete;
  Updating& operator=(const Updating&) = delete;

 private:
  int16_t& flag_;
  int16_t was_;
};

int16_t PerRow(ui::Control& pcs) { return static_cast<int16_t>(std::max(1.0f, std::floor(std::round(Px(pcs.width)) / kPitch))); }

// The buttons 1..count with their captions, the rest hidden, in rows.
void LayButtons(Program& p, ui::Form& f, int16_t count, bool fromLines, bool relayout) {
  ui::Ui& u = p.os->windows;
  ui::Control& cod = f.Get("ArrCod");
  ui::Control& pcs = f.Get("ArrPcs");
  const float inner = ui::ClientWidth(u, f);
  cod.width = inner;
  pcs.width = inner;
  const int16_t perRow = PerRow(pcs);
  const files::MarkerPieceSet& m = p.pieces;
  for (int16_t b = 1; b <= kStockButtons; ++b) {
    ui::Control& op = f.Get("CoNaOp", b);
    const bool used = b <= count;
    op.caption = !used ? std::string() : fromLines ? m.AssortLines[static_cast<size_t>(b)].LineCodeName
                                                    : m.MarkerCodeTable[static_cast<size_t>(b)].CodeName;
    op.enabled = op.visible = used;
    if (!used) continue;
    // The line the strip shows is the one its button says.
    if (fromLines) ui::SetValue(u, op, b == m.CurrentStyleCode ? 1 : 0);
    const int16_t i = static_cast<int16_t>((b - 1) / perRow), j = static_cast<int16_t>((b - 1) % perRow + 1);
    op.left = kPitch * static_cast<float>(j - 1) * kTw;
    op.top = kButtonRow * static_cast<float>(i) * kTw;
  }
  const int16_t rows = static_cast<int16_t>(std::max<int16_t>(count - 1, 0) / perRow);
  const float codHeight = (kButtonRow * static_cast<float>(rows) + kButtonRow) * kTw;
  bool changed = false;
  if (cod.height != codHeight) cod.height = codHeight, changed = true;
  if (pcs.height != kRowPitch * kTw) pcs.height = kRowPitch * kTw, changed = true;
  if (changed && relayout) LayoutMarkerScreen(p, 1);
}

// The pixels a stock picture shows inside its border: the piece is drawn,
// and its labels placed, within them.
struct Inside {
  int32_t width, height;
};
Inside InsidePixels(const ui::Control& picture) {
  int32_t w = 0, h = 0;
  ui::ClientPixels(picture, w, h);
  return {std::max(1, w), std::max(1, h)};
}

// The canvas behind stock picture s, sized to what its control shows.
platform::Canvas& PictureCanvas(Program& p, ui::Control& picture, int16_t s) {
  std::unique_ptr<platform::Canvas>& c = p.canvases.Stock[static_cast<size_t>(s)];
  const auto [w, h] = InsidePixels(picture);
  if (!c) c = std::make_unique<platform::Canvas>(w, h);
  else if (c->Width() != w || c->Height() != h) c->Resize(w, h);
  c->ScaleLeft = 0, c->ScaleTop = 0, c->ScaleWidth = w, c->ScaleHeight = h;  // its pixels
  c->BackColor = p.shell.layout.BackgroundColour;
  picture.raster = &c->View();
  return *c;
}

void ClearPicture(Program& p, ui::Control& picture, int16_t s) { PictureCanvas(p, picture, s).Cls(); }

// The first piece of line `line`: the pieces of the lines before it.
int16_t LineBase(const files::MarkerPieceSet& m, int16_t line) {
  int32_t base = 0;
  for (int16_t j = 1; j < line; ++j)
    base += m.AssortLines[static_cast<size_t>(j)].LinePieceCount * m.AssortLines[static_cast<size_t>(j)].LineGarmentCount;
  return static_cast<int16_t>(std::min<int32_t>(base, files::kMaxMarkerPieces));
}

files::MarkerPiece& PieceAt(files::MarkerPieceSet& m, int32_t n) {
  return m.MarkerPieceTable[static_cast<size_t>(std::clamp<int32_t>(n, 0, files::kMaxMarkerPieces))];
}

// The extents of a piece's outline as its stock picture draws it, from its
// source points: its stored extents need not be theirs (a load rotation
// turns the points), and a picture scaled and centred by them would show the
// piece off its middle or cut at an edge. The stored ones for a piece
// without points.
struct Extents {
  float xmin, xmax, ymin, ymax;
};
Extents OutlineExtents(const files::MarkerPieceSet& m, const files::MarkerPiece& piece) {
  const int32_t count = std::min<int32_t>(piece.OutlineCount, placement::kOffsetSlots);
  if (count <= 0) return {piece.XMin, piece.XMax, piece.YMin, piece.YMax};
  const files::PointStore& ps = m.MarkerPointStore;
  Extents e{};
  for (int32_t i = 0; i < count; ++i) {
    const size_t at = files::PointStore::At(piece.FirstPoint + i);
    const float x = ps.SourceX[at], y = ps.SourceY[at];
    if (i == 0) e = {x, x, y, y};
    e.xmin = std::min(e.xmin, x), e.xmax = std::max(e.xmax, x);
    e.ymin = std::min(e.ymin, y), e.ymax = std::max(e.ymax, y);
  }
  return e;
}

// With "Arrange Pcs" each garment's kinds by descending area, of equal
// areas the higher kind first; the lines of a garment share the order of
// the first of them. Otherwise kind k in picture k.
void BuildDisplayOrder(Program& p) {
  files::MarkerPieceSet& m = p.pieces;
  std::vector<int16_t> rank;
  int32_t base = 0;
  for (int16_t c = 1; c <= m.AssortLineCount; ++c) {
    const files::AssortLine& line = m.AssortLines[static_cast<size_t>(c)];
    const int16_t n = std::min<int16_t>(line.LinePieceCount, files::kMaxKinds);
    if (p.shell.DspArrange == 1) {
      const files::AssortLine* before = c > 1 ? &m.AssortLines[static_cast<size_t>(c - 1)] : nullptr;
      if (!before || before->LineGarmentBase != line.LineGarmentBase || before->LinePieceCount != line.LinePieceCount) {
        rank.assign(static_cast<size_t>(n) + 1, 1);
        for (int16_t a = 1; a <= n; ++a)
          for (int16_t b = static_cast<int16_t>(a + 1); b <= n; ++b) {
            if (PieceAt(m, base + a).PieceArea > PieceAt(m, base + b).PieceArea) ++rank[static_cast<size_t>(b)];
            else ++rank[static_cast<size_t>(a)];
          }
      }
      for (int16_t k = 1; k <= n && static_cast<size_t>(k) < rank.size(); ++k) m.StockSlotOrder(rank[static_cast<size_t>(k)], c) = k;
    } else {
      for (int16_t k = 1; k <= n; ++k) m.StockSlotOrder(k, c) = k;
    }
    base += line.LinePieceCount * line.LineGarmentCount;
  }
}

// What a full redraw's layout keeps between pictures.
struct Flow {
  float rowTop = 0, right = 0;
  int16_t overflow = 0;
};

// The name text a picture shows by StockLabelOption, "" for none.
std::string StockText(Program& p, const files::MarkerPiece& piece, int16_t kind) {
  const int16_t v = p.shell.settings.StockLabelOption;
  if (v == 0) return {};
  const files::MarkerPieceSet& m = p.pieces;
  const int16_t line = m.CurrentStyleCode;
  std::string text;
  int position = 0;
  if (v < 256) {
    text = piece.NameLabel.Text.empty() ? m.SlotTextA(kind, line) : piece.NameLabel.Text;
    position = v - 1;
  } else if (v < 512) {
    text = piece.CategoryLabel.Text.empty() ? m.SlotTextB(kind, line) : piece.CategoryLabel.Text;
    position = v - 256;
  } else {
    text = piece.AnnotationLabel.Text;
    position = v - 512;
  }
  if (position <= 0) return text;
  // The p-th character, a double-byte one whole.
  const bool doubleByte = p.shell.settings.MarkerEnglishFlag == 0;
  int count = 0;
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const size_t len = doubleByte && c >= 0x81 && i + 1 < text.size() ? 2 : 1;
    if (++count == position) return text.substr(i, len);
    i += len;
  }
  return {};
}

void DrawText(Program& p, ui::Control& picture, int16_t s, const std::string& text) {
  view::MarkerView& v = p.view;
  const view::MarkerWindow window = v.MarkerViewWindow;
  v.MarkerViewWindow = {-1000, 1000, -1000, 1000};  // the picture's pixels, unclipped
  v.StockTextTarget = s;
  const bool doubleByte = p.shell.settings.MarkerEnglishFlag == 0;
  size_t chars = 0;
  for (size_t i = 0; i < text.size(); ++chars) i += doubleByte && static_cast<unsigned char>(text[i]) >= 0x81 ? 2 : 1;
  const Inside inside = InsidePixels(picture);
  const float centreY = static_cast<float>(inside.height) / 2;
  float x = static_cast<float>(inside.width) / 2 - 4 * static_cast<float>(chars);
  const int32_t white = view::MkPenColour(p, 1);
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 128) {
      view::MkDrawStrokeChar(p, c, x, centreY, 1, 0, 16, -16, white);  // y grows downwards here
      x += 8;
      ++i;
    } else {
      int16_t code = c;
      if (doubleByte && i + 1 < text.size()) code = static_cast<int16_t>((c << 8) | static_cast<unsigned char>(text[i + 1])), ++i;
      view::MkDrawTrueTypeText(p, code, x, centreY, 1, 0, 16, -16, white);
      x += 16;
      ++i;
    }
  }
  v.StockTextTarget = 0;
  v.MarkerViewWindow = window;
}

// Picture s with piece n; `flow` while a full redraw lays the pictures out.
void DrawPicture(Program& p, ui::Form& f, int16_t s, int16_t n, int32_t pen, Flow* flow) {
  files::MarkerPieceSet& m = p.pieces;
  const files::MarkerPiece& piece = PieceAt(m, n);
  placement::PieceOutlineBuffer& b = p.outline;
  const files::PointStore& ps = m.MarkerPointStore;
  const int32_t count = std::min<int32_t>(piece.OutlineCount, placement::kOffsetSlots);
  b.Count = count;
  for (int32_t i = 0; i < count; ++i) {
    const size_t at = files::PointStore::At(piece.FirstPoint + i);
    b.X[static_cast<size_t>(i + 1)] = ps.SourceX[at];
    b.Y[static_cast<size_t>(i + 1)] = ps.SourceY[at];
  }
  const Extents e = OutlineExtents(m, piece);
  const float xmin = e.xmin, xmax = e.xmax, ymin = e.ymin, ymax = e.ymax;
  const float w = xmax - xmin, h = ymax - ymin;
  if (w == 0 || h == 0) return;
  const StockLayoutState& box = p.shell.stock;
  float scale = w / h > kFirstWidth / kPictureHeight ? 64 / (w / 4 + 3 * box.BoxWidth / 4)
                                                      : 48 / (h / 4 + 3 * box.BoxHeight / 4);
  ui::Control& picture = f.Get("ArrP", s);
  // The box is measured from the pieces' extents as they lie, the picture
  // from the outline: a piece laid turned, or one outgrowing the box, is
  // scaled down to show whole in the picture's height (and, drawn again
  // without a new layout, in its width).
  scale = std::min(scale, kDrawnHeight / h);
  if (!flow) scale = std::min(scale, std::max(1.0f, Px(picture.width) - 6) / w);
  if (flow) {
    const float width = std::max(16.0f, static_cast<float>(std::nearbyint(w * scale)) + 6);
    picture.width = width * kTw;
    ui::Control& label = f.Get("L", s);
    label.width = static_cast<float>(s <= 9 ? 1 : s <= 99 ? 2 : 3) * kDigitWidth * kTw;
    label.left = 0;
    label.caption = std::to_string(s);
    if (p.shell.screen.StockSameLevelFlag != 0) {
      flow->right += width + 1;
      if (s > 1) {
        const ui::Control& prev = f.Get("ArrP", static_cast<int16_t>(s - 1));
        picture.top = flow->rowTop * kTw;
        picture.left = prev.left + prev.width + kTw;
      }
    } else {
      flow->right += width;
      if (s > 1) {
        const ui::Control& prev = f.Get("ArrP", static_cast<int16_t>(s - 1));
        if (flow->right <= Px(f.Get("ArrPcs").width)) {
          picture.top = flow->rowTop * kTw;
          picture.left = prev.left + prev.width + kTw;
          flow->right += 1;
        } else {
          flow->rowTop += kRowPitch;
          picture.top = flow->rowTop * kTw;
          picture.left = 0;
          flow->right = width;
          if (Px(f.Get("ArrPcs").height) < flow->rowTop + kRowPitch) ++flow->overflow;
        }
      }
    }
  }
  platform::Canvas& canvas = PictureCanvas(p, picture, s);
  canvas.Cls();
  const int16_t kind = m.StockSlotOrder(s, m.CurrentStyleCode);
  if (m.SlotStock(kind, m.CurrentStyleCode) == 0) return;
  const Inside inside = InsidePixels(picture);
  // Centred on the middle of the pixels, with a free pixel at each edge: ink
  // on the last pixel could not be told from a piece cut there.
  scale = std::min({scale, std::max(0.0f, static_cast<float>(inside.width) - 3) / w,
                    std::max(0.0f, static_cast<float>(inside.height) - 3) / h});
  const float cx = (xmin + xmax) / 2, cy = (ymin + ymax) / 2, hw = static_cast<float>(inside.width - 1) / 2;
  const float centreY = static_cast<float>(inside.height - 1) / 2;
  for (int32_t i = 1; i <= count; ++i) {
    float& x = b.X[static_cast<size_t>(i)];
    float& y = b.Y[static_cast<size_t>(i)];
    x = (x - cx) * scale + hw;
    y = centreY - (y - cy) * scale;
  }
  if (p.display.DspPaintOption != 0)
    view::DrawRotatedPoints(p, static_cast<int16_t>(-s), static_cast<int16_t>(m.CurrentStyleCode + 1), 0);
  for (int32_t i = 1; i < count; ++i) {
    const size_t a = static_cast<size_t>(i);
    canvas.Line(b.X[a], b.Y[a], b.X[a + 1], b.Y[a + 1], pen);
  }
  const std::string text = StockText(p, piece, kind);
  if (!text.empty()) DrawText(p, picture, s, text);
}

}  // namespace

float LowerLabelTop(const ui::Control& picture) {
  return (static_cast<float>(InsidePixels(picture).height) - kLowerLabelHeight) * kTw;
}

void AddStockPanelControls(Program& p, ui::Form& f) {
  ui::Control& cod = f.Get("ArrCod");
  ui::Control& pcs = f.Get("ArrPcs");
  for (int16_t b = 1; b <= kStockButtons; ++b) {
    ui::Control& op = f.Add(ui::Kind::OptionButton, "CoNaOp", &cod, b);
    op.width = 76 * kTw;
    op.height = 15 * kTw;
    op.visible = false;
    op.on.Click = [&p, b](ui::Control&) { ChooseStockCode(p, b); };
  }
  for (int16_t s = 1; s <= kMaxStockPictures; ++s) {
    ui::Control& picture = f.Add(ui::Kind::PictureBox, "ArrP", &pcs, s);
    picture.scale.mode = ui::Scale::Pixels;
    picture.on.Click = [&p, s](ui::Control&) { StockPictureClick(p, s); };
    picture.on.MouseMove = [&p, s](ui::Control&, ui::MouseEvent& e) { StockPictureMove(p, s, e); };
    picture.on.MouseDown = [&p, s](ui::Control&, ui::MouseEvent& e) { StockPictureDown(p, s, e); };
    picture.on.MouseUp = [&p, s](ui::Control&, ui::MouseEvent& e) { StockPictureUp(p, s, e); };
    picture.width = kFirstWidth * kTw;
    picture.height = kPictureHeight * kTw;
    picture.visible = false;
    ui::Control& l = f.Add(ui::Kind::Label, "L", &picture, s);
    l.top = LowerLabelTop(picture), l.height = kLowerLabelHeight * kTw, l.width = 5 * kTw, l.fontSize = 8;
    l.foreColor = kWhite;
    ui::Control& n = f.Add(ui::Kind::Label, "N", &picture, s);
    n.top = 0, n.width = kDigitWidth * kTw, n.height = 13 * kTw;
    n.foreColor = kWhite;
    ui::Control& id = f.Add(ui::Kind::Label, "Id", &picture, s);
    id.top = LowerLabelTop(picture), id.height = kLowerLabelHeight * kTw, id.width = 5 * kTw, id.fontSize = 8;
    id.visible = false;
  }
}

void LayoutStockPanel(Program& p) {
  ui::Form* f = Main(p);
  if (!f) return;
  const Updating updating(p);
  const int16_t sizes = p.pieces.GarmentCodeCount;
  const int16_t perRow = PerRow(f->Get("ArrPcs"));
  LayButtons(p, *f, sizes != 0 ? sizes : perRow, false, sizes != 0);
  for (int16_t b = 1; b <= kMaxStockPictures; ++b) {
    ui::Control& picture = f->Get("ArrP", b);
    if (b > perRow) {
      picture.enabled = picture.visible = false;
    } else {
      picture.left = kPitch * static_cast<float>(b - 1) * kTw;
      picture.top = 0;
      picture.width = kFirstWidth * kTw;
      ClearPicture(p, picture, b);
      picture.enabled = picture.visible = true;
      f->Get("L", b).visible = true;
      ui::Control& n = f->Get("N", b);
      n.caption = std::string(1, '0');  // not from a literal: gcc 12 warns falsely on that copy
      n.width = 12 * kTw;
      n.left = static_cast<float>(InsidePixels(picture).width) * kTw - n.width;
    }
    if (sizes == 0) {
      ui::Control& n = f->Get("N", b);
      const float inside = static_cast<float>(InsidePixels(picture).width) * kTw;
      n.top = 0, n.width = kDigitWidth * kTw, n.left = inside - kDigitWidth * kTw;
      ui::Control& l = f->Get("L", b);
      l.fontSize = 8, l.height = kLowerLabelHeight * kTw, l.top = LowerLabelTop(picture);
      ui::Control& id = f->Get("Id", b);
      id.fontSize = 8, id.height = kLowerLabelHeight * kTw, id.top = LowerLabelTop(picture), id.width = 5 * kTw;
      id.left = inside - 5 * kTw, id.visible = false;
    }
  }
}

void RefreshStockPanel(Program& p) {
  files::MarkerPieceSet& m = p.pieces;
  if (m.AssortLineCount == 0 || m.CurrentStyleCode == 0) return;
  ui::Form* f = Main(p);
  if (!f) return;
  {
    const Updating updating(p);
    LayButtons(p, *f, m.AssortLineCount, true, m.GarmentCodeCount != 0);
    // The strip shows the current line's counts: its button shows it chosen.
    for (int16_t b = 1; b <= kStockButtons; ++b) f->Get("CoNaOp", b).value = b == m.CurrentStyleCode ? 1 : 0;
    const int16_t n = m.AssortLines[static_cast<size_t>(m.CurrentStyleCode)].LinePieceCount;
    for (int16_t s = 1; s <= kMaxStockPictures; ++s) {
      ui::Control& picture = f->Get("ArrP", s);
      picture.enabled = picture.visible = s <= n;
    }
  }
  const int16_t code = m.CurrentStyleCode;
  int16_t all = 0;
  m.CurrentStyleCode = 0;
  DrawStockPieces(p, all);
  m.CurrentStyleCode = code;
  DrawStockPieces(p, all);
  UpdateStockCountLabels(p);
}

void DrawStockPieces(Program& p, int16_t& slot) {
  if (p.shell.FormLoadingFlag != 0) return;
  files::MarkerPieceSet& m = p.pieces;
  StockLayoutState& st = p.shell.stock;
  const int16_t code = m.CurrentStyleCode;
  if (code < 1 || code > m.AssortLineCount) {
    st.LaidOutCode = 0;
    return;
  }
  ui::Form* f = Main(p);
  if (!f) return;
  const files::AssortLine& line = m.AssortLines[static_cast<size_t>(code)];
  const int16_t n = line.LinePieceCount;
  p.shell.CurrentCodePieceCount = n;
  if (n < 1 || n > kMaxStockPictures) return;
  if (st.LaidOutCode != 0) {
    const files::AssortLine& laid = m.AssortLines[static_cast<size_t>(st.LaidOutCode)];
    if (laid.LineGarmentBase != line.LineGarmentBase || laid.LinePieceCount != n) st.LaidOutCode = 0;
  }
  const int16_t base = LineBase(m, code);
  if (slot == 0) {
    if (st.LaidOutCode == 0) BuildDisplayOrder(p);
    float W = 0, H = 0;
    for (int16_t k = 1; k <= n; ++k) {
      const files::MarkerPiece& piece = PieceAt(m, base + k);
      const Extents e = OutlineExtents(m, piece);
      W = std::max(W, e.xmax - e.xmin);
      H = std::max(H, e.ymax - e.ymin);
    }
    if (W == 0 || H == 0) return;
    if (W / H >= kFirstWidth / kPictureHeight) H = W / kFirstWidth * kPictureHeight;
    else W = H / kPictureHeight * kFirstWidth;
    if (st.LaidOutCode != 0 && !(st.BoxWidth >= W && st.BoxHeight >= H)) st.LaidOutCode = 0;
    if (st.LaidOutCode == 0) st.BoxWidth = W, st.BoxHeight = H;
  }
  const int32_t pen = p.display.DspPaintOption != 0 ? view::MkPenColour(p, 1)
                                                     : view::MkPenColour(p, static_cast<int16_t>(code + 1));
  if (slot > 0) {
    if (slot <= n) DrawPicture(p, *f, slot, m.CurrentMarkerPiece, pen, nullptr);
    st.LaidOutCode = code;
    return;
  }
  const bool layout = st.LaidOutCode == 0;
  Flow flow;
  if (layout) f->Get("ArrP", 1).top = 0;
  for (int16_t s = 1; s <= n; ++s) {
    ui::Control& label = f->Get("L", s);
    const int16_t kind = m.StockSlotOrder(s, code);
    label.foreColor = MarkColour(m.SlotStockMark(kind, code));
    // The first copy still in stock, or the last when all are laid.
    int32_t piece = base + kind;
    for (int16_t copy = 1; copy < line.LineGarmentCount && PieceAt(m, piece).LaidFlag != 0; ++copy) piece += n;
    ClearPicture(p, f->Get("ArrP", s), s);
    DrawPicture(p, *f, s, static_cast<int16_t>(piece), pen, layout ? &flow : nullptr);
  }
  if (layout) {
    ui::Control& pcs = f->Get("ArrPcs");
    ScreenLayout& L = p.shell.layout;
    const float inner = ui::ClientWidth(p.os->windows, *f);
    if (p.shell.screen.StockSameLevelFlag != 0) {
      const float total = flow.right - 1;
      L.StockStripWideFlag = total > Px(inner) ? 1 : 0;
      pcs.width = L.StockStripWideFlag != 0 ? total * kTw : inner;
      pcs.height = kRowPitch * kTw;
      LayoutMarkerScreen(p, 1);
    } else {
      L.StockStripWideFlag = 0;
      if (flow.overflow > 0) {
        pcs.height += kRowPitch * static_cast<float>(flow.overflow) * kTw;
        LayoutMarkerScreen(p, 1);
      }
    }
  }
  const int16_t pieces = static_cast<int16_t>(std::min<int>(std::abs(m.GarmentPieceCount), kMaxStockPictures));
  for (int16_t s = static_cast<int16_t>(n + 1); s <= pieces; ++s) ClearPicture(p, f->Get("ArrP", s), s);
  if (m.CurrentMarkerPiece != 0) placement::LoadPieceOutlineBuffer(p);
  st.LaidOutCode = code;
}

void UpdateStockCountLabels(Program& p) {
  view::RefreshMarkerInfo(p);
  files::MarkerPieceSet& m = p.pieces;
  const int16_t code = m.CurrentStyleCode;
  ui::Form* f = Main(p);
  if (!f || code < 1 || code > m.AssortLineCount) return;
  const int16_t n = std::min<int16_t>(m.AssortLines[static_cast<size_t>(code)].LinePieceCount, kMaxStockPictures);
  for (int16_t s = 1; s <= n; ++s) {
    const int16_t c = m.SlotStock(m.StockSlotOrder(s, code), code);
    ui::Control& label = f->Get("N", s);
    label.top = 0;
    label.width = static_cast<float>(c > 99 ? 3 : c > 9 ? 2 : 1) * kDigitWidth * kTw;
    label.left = static_cast<float>(InsidePixels(f->Get("ArrP", s)).width) * kTw - label.width;
    label.caption = std::to_string(c);
  }
}

void MarkStockSymmetry(Program& p, int16_t picture, int16_t mode) {
  files::MarkerPieceSet& m = p.pieces;
  const int16_t code = m.CurrentStyleCode;
  if (code < 1 || code > m.AssortLineCount || picture < 1 || picture > files::kMaxKinds) return;
  const int16_t kind = m.StockSlotOrder(picture, code);
  if (kind < 1 || kind > files::kMaxKinds) return;
  const int16_t mark = m.SlotStockMark(kind, code) == mode ? int16_t{0} : mode;
  // The kinds of one garment are the same pieces in every line made of it.
  const std::string& garment = m.Line(code).LineGarmentBase;
  for (int16_t c = 1; c <= m.AssortLineCount; ++c)
    if (c == code || m.Line(c).LineGarmentBase == garment) m.SlotStockMark(kind, c) = mark;
  if (ui::Form* f = Main(p))
    if (ui::Control* label = f->Find("L", picture)) label->foreColor = MarkColour(mark);
}

void ChooseStockCode(Program& p, int16_t index) {
  if (p.shell.FormLoadingFlag != 0) return;
  files::MarkerPieceSet& m = p.pieces;
  if (index < 1 || index > m.AssortLineCount) return;
  const int16_t before = m.CurrentStyleCode;
  m.CurrentStyleCode = index;
  const bool sameGarment = before >= 1 && before <= m.AssortLineCount &&
                           m.AssortLines[static_cast<size_t>(before)].LineGarmentBase ==
                               m.AssortLines[static_cast<size_t>(index)].LineGarmentBase &&
                           m.AssortLines[static_cast<size_t>(before)].LinePieceCount ==
                               m.AssortLines[static_cast<size_t>(index)].LinePieceCount;
  if (sameGarment) {
    int16_t all = 0;
    DrawStockPieces(p, all);
    UpdateStockCountLabels(p);
  } else {
    RefreshStockPanel(p);
  }
}

void ShowStockHint100(Program& p) {
  if (p.pieces.CurrentStyleCode != 0) words::LoadMarkerMainWords(p, 4, 0);
}
void ShowStockHint102(Program& p) {
  if (p.pieces.CurrentStyleCode != 0) words::LoadMarkerMainWords(p, 4, 1);
}
void ShowStockHint104(Program& p) {
  if (p.pieces.CurrentStyleCode != 0) words::LoadMarkerMainWords(p, 4, 2);
}

}  // namespace marker::shell
