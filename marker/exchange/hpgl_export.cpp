// marker/exchange: "SAVE Pcs" and "SAVE All" ("HPGLAddText") of the marker
// file window: the laid pieces written as an HP-GL plot file by the marker
// plot's practice plot, with fixed plot settings that are given back after.
#include <algorithm>
#include <string>

#include "common/vb_error.h"
#include "marker/command/engine.h"
#include "marker/exchange/exchange.h"
#include "marker/exchange/exchange_files.h"
#include "marker/output/plot_run.h"
#include "marker/program.h"
#include "marker/view/draw.h"
#include "marker/view/numeric.h"
#include "marker/view/texts.h"
#include "marker/words/messages.h"

namespace marker::exchange {

namespace {

constexpr const char* kPlotFilter = "Dora File|*.Plt|All File|*.*|";
constexpr int16_t kHpglPlotterType = 2;
constexpr int16_t kFramePen = 3, kTextPen = 1;
constexpr int16_t kInnerMove = 40, kInnerDraw = 41;

// The plot settings the export forces, as the user had them.
struct PlotSettings {
  int16_t NoFrame, OnlySave, Rotation, PlotterType, MarkName, KeepDirection;
  float PaperLength, PaperWidth;
  std::string PlotFile;

  static PlotSettings Of(const Program& p) {
    const auto& s = p.shell.settings;
    const auto& o = p.output.PlotOptions;
    return {o.PlotNoFrameFlag, s.MkPlotOnlySaveFlag,  s.PlotPaperRotation, s.MkPlotterType,
            o.PlotMarkNameFlag, o.MkKeepSegmentDirection, s.PlotPaperLength, s.PlotPaperWidth,
            s.MkPlotFileName};
  }
  void To(Program& p) const {
    auto& s = p.shell.settings;
    auto& o = p.output.PlotOptions;
    o.PlotNoFrameFlag = NoFrame, s.MkPlotOnlySaveFlag = OnlySave, s.PlotPaperRotation = Rotation;
    s.MkPlotterType = PlotterType, o.PlotMarkNameFlag = MarkName, o.MkKeepSegmentDirection = KeepDirection;
    s.PlotPaperLength = PaperLength, s.PlotPaperWidth = PaperWidth, s.MkPlotFileName = PlotFile;
  }
};

// Appends a point to piece n's inner points; the store's end stops it.
void AppendInner(Program& p, int16_t n, float x, float y, int16_t kind) {
  files::MarkerPiece& pc = p.pieces.Piece(n);
  const int32_t slot = pc.FirstPoint + pc.OutlineCount + pc.InnerCount;
  if (slot > files::kPointSentinel || pc.InnerCount >= files::kMaxPiecePoints)
    vb::Raise(vb::kErrSubscript, "Subscript out of range: the piece's points");
  files::PointStore& st = p.pieces.MarkerPointStore;
  const size_t at = files::PointStore::At(slot);
  st.SourceChanged();
  st.PlacedX[at] = st.SourceX[at] = x;
  st.PlacedY[at] = st.SourceY[at] = y;
  st.PlacedKind[at] = st.PointKind[at] = kind;
  st.PlacedStyle[at] = st.PointStyle[at] = st.PlacedDigit[at] = st.PointDigit[at] = 0;
  ++pc.InnerCount;
}

// One column of text beside the pieces at x = xmax + 12 mm, from ymin along
// +Y, its strokes added to piece n.
void WriteTextColumn(Program& p, int16_t n, const std::string& text, float& xmax, float ymin) {
  const float h = 12 / p.shell.settings.MarkerUnitFactor, w = 0.8f * h;
  xmax += h;
  float x = xmax, y = ymin;
  const int32_t colour = view::MkPenColour(p, kTextPen);
  files::MarkerImportBuffer& b = p.pieces.ImportBuffer;
  p.texts.TextToBufferFlag = 1;
  for (size_t i = 0; i < text.size(); ++i) {
    b.Count = 0;
    const auto c = static_cast<unsigned char>(text[i]);
    float advance = 0.5f * w;
    if (c < 128) {
      view::MkDrawStrokeChar(p, c, x, y, 0, 1, w, w, colour);
    } else {
      // A double-byte character: its lead and trail byte as one code.
      int32_t code = c;
      if (i + 1 < text.size()) code = code * 256 + static_cast<unsigned char>(text[++i]);
      view::MkDrawTrueTypeText(p, static_cast<int16_t>(code), x, y, 0, 1, w, w, colour);
      advance = w;
    }
    for (int16_t k = 0; k < b.Count; ++k) {
      const size_t at = static_cast<size_t>(k);
      AppendInner(p, n, b.X[at], b.Y[at], static_cast<int16_t>(b.Kind[at] + kInnerMove));
    }
    b.Count = 0;
    y += advance;
  }
  p.texts.TextToBufferFlag = 0;
}

// The last laid piece, which carries SAVE All's frame and texts (the plot
// draws laid pieces only); 0 when none is laid.
int16_t LastLaid(Program& p) {
  int16_t n = p.pieces.MarkerPieceCount;
  while (n > 0 && p.pieces.Piece(n).LaidFlag <= 0) --n;
  return n;
}

// "SAVE All": the rectangle around the laid pieces and the typed texts,
// added to laid piece n for the plot, which draws them whatever the display
// options; the used length then reaches the texts.
void AddFrameAndTexts(Program& p, int16_t n) {
  files::MarkerPieceSet& m = p.pieces;
  const files::MarkerPiece& last = m.Piece(n);
  float x0 = last.PlacedXMin, x1 = last.PlacedXMax;
  float y0 = last.PlacedYMin, y1 = last.PlacedYMax;
  for (int16_t k = 1; k < n; ++k) {
    const files::MarkerPiece& pc = m.Piece(k);
    if (pc.LaidFlag <= 0) continue;
    x0 = std::min(x0, pc.PlacedXMin), x1 = std::max(x1, pc.PlacedXMax);
    y0 = std::min(y0, pc.PlacedYMin), y1 = std::max(y1, pc.PlacedYMax);
  }
  p.output.PlotOptions.AddedPiece = n;
  p.output.PlotOptions.AddedFirstPoint = last.FirstPoint + last.OutlineCount + last.InnerCount;
  const struct {
    float x, y;
    int16_t kind;
  } kFrame[] = {{x0, y0, kInnerMove}, {x0, y1, kInnerDraw}, {x0, y0, kInnerMove},
                {x1, y0, kInnerDraw}, {x1, y1, kInnerDraw}, {x0, y1, kInnerDraw}};
  for (const auto& q : kFrame) AppendInner(p, n, q.x, q.y, q.kind);
  const int32_t pen = view::MkPenColour(p, kFramePen);
  view::MkDrawLine(p, x0, y0, x1, y0, pen);
  view::MkDrawLine(p, x1, y0, x1, y1, pen);
  view::MkDrawLine(p, x1, y1, x0, y1, pen);
  view::MkDrawLine(p, x0, y1, x0, y0, pen);
  std::string& first = p.steps.Text[1];
  if (!first.empty()) WriteTextColumn(p, n, first, x1, y0);
  if (!p.steps.Text[2].empty()) {
    first = p.steps.Text[2];
    WriteTextColumn(p, n, first, x1, y0);
  }
  p.fabric.UsedLength = x1;
}

}  // namespace

void MkExportHpglPieces(Program& p, int16_t& all) {
  files::MarkerPieceSet& m = p.pieces;
  if (m.MarkerPieceCount <= 0) return;
  std::string path;
  const std::string lastKept = p.exchange.MarkerExchangePath;
  if (!ChooseExchangeFile(p, true, path, kPlotFilter, "Plt")) return;  // a cancel writes nothing
  if (!MayExportTo(p, path, lastKept)) return;

  const int16_t framed = all == 1 ? LastLaid(p) : int16_t{0};
  const int16_t n = framed > 0 ? framed : m.MarkerPieceCount;
  const int16_t innerKept = m.Piece(n).InnerCount;
  const float usedKept = p.fabric.UsedLength;
  const PlotSettings kept = PlotSettings::Of(p);
  try {
    if (framed > 0) AddFrameAndTexts(p, n);
    auto& s = p.shell.settings;
    auto& o = p.output.PlotOptions;
    o.PlotNoFrameFlag = 1;
    s.MkPlotOnlySaveFlag = 1;
    s.PlotPaperRotation = 0;
    s.PlotPaperLength = p.fabric.UsedLength;
    s.PlotPaperWidth = p.fabric.FabricWidth;
    s.MkPlotterType = kHpglPlotterType;
    o.PlotMarkNameFlag = 0;  // the file is the one chosen, never the marker's name
    o.MkKeepSegmentDirection = 1;
    s.MkPlotFileName = path;
    p.steps.Value[1] = 1;
    p.steps.MarkerCommandKeyword = "PracPlot";
    output::RunMarkerPlot(p);
  } catch (const vb::Error& e) {
    // The last piece could not take the frame or the texts: nothing is plotted.
    words::MarkerMessage(p, words::kMkMsgHpglNotWritten, e.description);
  }
  p.texts.TextToBufferFlag = 0;
  p.pieces.ImportBuffer.Count = 0;
  kept.To(p);
  p.output.PlotOptions.MkKeepSegmentDirection = 0;
  p.output.PlotOptions.AddedPiece = 0;
  m.Piece(n).InnerCount = innerKept;
  p.fabric.UsedLength = usedKept;
}

}  // namespace marker::exchange
