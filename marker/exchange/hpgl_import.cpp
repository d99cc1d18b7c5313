// marker/exchange: "LOAD Pcs" and "LOAD All" of the marker file window: the
// pieces of an HP-GL plot file become a new marker with one style code,
// "HPGL", every piece laid where the file draws it.
#include <algorithm>
#include <string>

#include "common/vb_error.h"
#include "common/vb_file_handle.h"
#include "marker/exchange/exchange.h"
#include "marker/exchange/exchange_files.h"
#include "marker/exchange/hpgl_pieces.h"
#include "marker/files/garments.h"
#include "marker/files/piece_set.h"
#include "marker/placement/placement.h"
#include "marker/program.h"
#include "marker/shell/settings_files.h"
#include "marker/shell/startup.h"
#include "marker/shell/stock_panel.h"
#include "marker/view/draw.h"
#include "marker/view/numeric.h"
#include "marker/view/redraw.h"
#include "marker/view/texts.h"
#include "marker/words/messages.h"
#include "marker/words/words.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/ui_dialogs.h"

namespace marker::exchange {

namespace {

constexpr const char* kHpglFilter = "Dora File|*.Plt|Data File|*.dat|Text File|*.txt|All File|*.*|";
constexpr int16_t kFileWords = 2, kStatusReading = 1, kStatusRead = 3;
constexpr int16_t kStrokePen = 2;
constexpr float kDefaultResolution = 1016;  // lines per inch, when the plotter set-up names none
// MakMess records of the reasons.
constexpr int16_t kWordOverPieces = 57, kWordOverPoints = 58, kWordBadNumber = 133, kWordNotOpened = 134,
                  kWordOverPending = 135, kWordOverLabels = 136, kWordNoPiece = 145;

std::string Word(Program& p, int16_t record) { return ExchangeWord(p, record); }

void ShowNotImported(Program& p, const std::string& path, int64_t line, const std::string& why) {
  std::string text = path;
  if (line > 0) text += ", line " + std::to_string(line);
  text += p.words.messages.LineBreak + why;
  words::MarkerMessage(p, words::kMkMsgHpglNotImported, text);
}

std::string Why(Program& p, const HpglPieceSet& set) {
  switch (set.Fault) {
    case HpglReadFault::BadNumber:
      return Word(p, kWordBadNumber) + " " + set.FaultMnemonic + " " + set.FaultNumber;
    case HpglReadFault::Pieces: return Word(p, kWordOverPieces);
    case HpglReadFault::Points: return Word(p, kWordOverPoints);
    case HpglReadFault::Pending: return Word(p, kWordOverPending);
    case HpglReadFault::Labels: return Word(p, kWordOverLabels);
    case HpglReadFault::OutOfRange: return Word(p, kWordHpglOutOfRange);
    case HpglReadFault::Nothing: return Word(p, kWordHpglNothing);
    case HpglReadFault::NoPiece: return Word(p, kWordNoPiece);
    case HpglReadFault::None: break;
  }
  return {};
}

struct StrokeContext {
  Program* p;
  int32_t colour;
};

// The read pieces become the marker's: one code "HPGL", every piece laid.
void TakePieces(Program& p, const HpglPieceSet& set) {
  files::MarkerPieceSet& m = p.pieces;
  shell::InitMarkerScale(p);
  files::ClearMarkerCodeTables(p, files::kClearAll);
  p.texts.MkTextCount = 0;
  for (size_t t = 0; t < set.Texts.size(); ++t) {
    p.texts.MkCurrentText = set.Texts[t];
    view::MkTextRecord(p, -static_cast<float>(t + 1));
    p.texts.MkTextCount = static_cast<int16_t>(t + 1);
  }
  files::PointStore& st = m.MarkerPointStore;
  int32_t slot = files::kFirstGarmentSlot;
  int32_t total = 0;
  const int16_t count = static_cast<int16_t>(set.Pieces.size());
  for (int16_t n = 1; n <= count; ++n) {
    const HpglPiece& from = set.Pieces[static_cast<size_t>(n - 1)];
    files::MarkerPiece& pc = m.Piece(n);
    pc = files::MarkerPiece{};
    pc.FirstPoint = slot;
    pc.OutlineCount = from.OutlineCount;
    pc.InnerCount = static_cast<int16_t>(from.Points.size() - static_cast<size_t>(from.OutlineCount));
    pc.LaidFlag = 1;
    pc.PosX = from.PosX, pc.PosY = from.PosY;
    pc.XMin = from.XMin - from.PosX, pc.XMax = from.XMax - from.PosX;
    pc.YMin = from.YMin - from.PosY, pc.YMax = from.YMax - from.PosY;
    pc.PlacedXMin = from.XMin, pc.PlacedXMax = from.XMax, pc.PlacedYMin = from.YMin, pc.PlacedYMax = from.YMax;
    st.SourceChanged();
    for (size_t i = 0; i < from.Points.size(); ++i, ++slot) {
      const HpglPoint& q = from.Points[i];
      const size_t at = files::PointStore::At(slot);
      st.PlacedX[at] = q.X, st.PlacedY[at] = q.Y;
      st.SourceX[at] = q.X, st.SourceY[at] = q.Y;
      st.PointKind[at] = st.PlacedKind[at] = q.Kind;
      st.PointStyle[at] = st.PlacedStyle[at] = st.PointDigit[at] = st.PlacedDigit[at] = 0;
    }
    // Source points are relative to the centre, except a label record's values.
    for (size_t i = 0, s0 = static_cast<size_t>(pc.FirstPoint - files::kFirstPointSlot); i < from.Points.size(); ++i) {
      st.SourceX[s0 + i] -= from.PosX;
      st.SourceY[s0 + i] -= from.PosY;
      if (from.Points[i].Kind == 51 && i >= static_cast<size_t>(from.OutlineCount)) {
        for (size_t v = 1; v <= 3 && i + v < from.Points.size(); ++v) {
          st.SourceX[s0 + i + v] = from.Points[i + v].X;
          st.SourceY[s0 + i + v] = from.Points[i + v].Y;
        }
        i += 3;
      }
    }
    p.fabric.FabricWidth = std::max(p.fabric.FabricWidth, from.YMax);
    total += static_cast<int32_t>(from.Points.size());
  }
  m.MarkerPieceCount = count;
  m.GarmentPieceCount = count;
  shell::SetMarkerUnit(p);
  words::LoadMarkerFileWords(p, kFileWords, kStatusRead);
  if (p.os) platform::ui::DoEvents(p.os->windows);
  m.CurrentMarkerPiece = 0;
  m.CurrentStyleCode = 0;
  int16_t all = 0;
  shell::DrawStockPieces(p, all);

  m.GarmentCodeCount = 1;
  files::MarkerCode& code = m.Code(1);
  code.CodeName = "HPGL";
  code.CodeGarmentBase = m.GarmentBaseName;
  code.CodeKindCount = count;
  code.CodeAssortCount = 1;
  code.CodePointsPerGarment = total;
  m.AssortLineCount = 1;
  files::AssortLine& line = m.Line(1);
  line.LineCodeName = "HPGL";
  line.LineGarmentBase = m.GarmentBaseName;
  line.LinePieceCount = count;
  line.LineGarmentCount = 1;
  for (int16_t k = 1; k <= count && k <= files::kMaxKinds; ++k) {
    m.KindCopies(k, 1) = 1;
    m.KindQuantity(k, 1) = 1;
    m.SlotStock(k, 1) = 0;
  }
  placement::ComputePieceAreaPerimeter(p, 0);
  m.CurrentStyleCode = 1;
  shell::RefreshStockPanel(p);
  FinishImportedLoad(p);
  view::ClearMarkerViews(p);
  view::RedrawMarker(p);
}

}  // namespace

void MkImportHpglPieces(Program& p, int16_t& all) {
  std::string path;
  if (!ChooseExchangeFile(p, false, path, kHpglFilter, "Plt")) return;
  words::LoadMarkerFileWords(p, kFileWords, kStatusReading);
  if (p.os) platform::ui::DoEvents(p.os->windows);

  // Through the file layer: a folder, a fifo or a device is refused at once.
  std::string bytes;
  try {
    bytes = vb::FileHandle(platform::HostPath(path), vb::FileHandle::Open::Read).ReadAll();
  } catch (const vb::Error& e) {
    return ShowNotImported(p, path, 0, Word(p, kWordNotOpened) + p.words.messages.LineBreak + e.description);
  }

  const shell::MarkerSettings& s = p.shell.settings;
  const int16_t slot = std::clamp<int16_t>(s.CurrentPlotterSlot, 1, 3);
  float resolution = s.PlotterSetupTable[static_cast<size_t>(slot)].Resolution;
  if (resolution <= 0) resolution = kDefaultResolution;
  const float unit = s.MarkerUnitFactor > 0 ? s.MarkerUnitFactor : 1;
  StrokeContext ctx{&p, view::MkPenColour(p, kStrokePen)};
  HpglReadSettings rs;
  rs.PlotterUnitsPerUnit = resolution * unit / 25.4f;
  rs.MarkerUnitFactor = unit;
  rs.Mode = all == 1 ? 1 : 0;
  rs.StrokeContext = &ctx;
  rs.Stroke = [](void* c, float x1, float y1, float x2, float y2) {
    auto* sc = static_cast<StrokeContext*>(c);
    view::MkDrawLine(*sc->p, x1, y1, x2, y2, sc->colour);
  };
  rs.Events = [](void* c) {
    auto* sc = static_cast<StrokeContext*>(c);
    if (sc->p->os) platform::ui::DoEvents(sc->p->os->windows);
  };
  const HpglPieceSet set = ReadHpglPieces(bytes, rs);
  if (set.Fault != HpglReadFault::None) {
    // The strokes drawn while reading go; the marker is the one before.
    view::ClearMarkerViews(p);
    view::RedrawMarker(p);
    return ShowNotImported(p, path, set.FaultLine, Why(p, set));
  }
  if (!files::MayDropMarkerPieces(p)) {
    view::ClearMarkerViews(p);
    view::RedrawMarker(p);
    return;
  }
  TakePieces(p, set);
  if (set.Cut) ShowHpglCut(p, path, set.LastLine);
}

}  // namespace marker::exchange
