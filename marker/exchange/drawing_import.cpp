// marker/exchange: draw-only drawings (drawing_import.h).
#include "marker/exchange/drawing_import.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>

#include "common/hpgl_scan.h"
#include "common/vb_error.h"
#include "common/vb_file_handle.h"
#include "common/vb_number.h"
#include "marker/exchange/exchange.h"
#include "marker/exchange/exchange_files.h"
#include "marker/exchange/hpgl_rules.h"
#include "marker/files/garments.h"
#include "marker/files/piece_set.h"
#include "marker/program.h"
#include "marker/shell/main_window.h"
#include "marker/shell/settings_files.h"
#include "marker/shell/startup.h"
#include "marker/view/numeric.h"
#include "marker/view/texts.h"
#include "marker/view/views.h"
#include "marker/words/words.h"
#include "platform/paths.h"
#include "platform/services.h"

namespace marker::exchange {

namespace {

namespace ui = platform::ui;

constexpr const char* kDrawingFilter = "AutoCAD.Dxf File|*.Dxf|All File|*.*|";
constexpr const char* kHpglDrawingFilter = "Dora File|*.Plt|Data File|*.dat|Text File|*.txt|All File|*.*|";
constexpr int16_t kFileWords = 2, kStatusReading = 1, kStatusRead = 3;
constexpr int32_t kFirstDrawingSlot = files::kFirstGarmentSlot + 1;  // -32762

struct DxfDrawingReader {
  float resolution;
  std::vector<DrawingPoint>& points;
  std::string entity;
  float x = 0, y = 0, x2 = 0, y2 = 0;
  size_t runStart = 0;      // where the next polyline's first vertex stands
  size_t polylineFirst = 0; // the current polyline's first vertex
  bool closed = false;      // the current polyline is closed (group 70 bit 1)
  bool splineStarted = false;

  bool Add(float px, float py, int16_t kind) {
    if (points.size() >= kMaxDrawingPoints) return false;
    points.push_back({px, py, kind});
    return true;
  }

  // The entity the previous group 0 began is finished.
  bool Finish() {
    if (entity == "VERTEX") {
      if (points.size() == runStart) polylineFirst = points.size();
      return Add(x, y, points.size() == runStart ? int16_t{0} : int16_t{2});
    }
    if (entity == "LINE") {
      if (!Add(x, y, 0) || !Add(x2, y2, 2)) return false;
      runStart = points.size();
      return true;
    }
    if (entity == "POLYLINE" || entity == "BLOCK") runStart = points.size();
    return true;
  }

  // Group 0 starts `name`.
  bool Begin(const std::string& name) {
    if (!Finish()) return false;
    if (name == "SEQEND" && entity == "VERTEX" && closed && points.size() > polylineFirst + 1) {
      const DrawingPoint first = points[polylineFirst];
      if (!Add(first.x, first.y, 2)) return false;
    }
    if (name == "POLYLINE") closed = false;
    if (name == "SEQEND") closed = false, runStart = points.size();
    entity = name;
    splineStarted = false;
    return true;
  }

  bool Group(const dxf::DxfPair& g, DrawingReadError& error) {
    if (g.code > 9 && g.code < 80 && !g.numeric) {
      error = {g.line, "not a number: " + g.value};
      return false;
    }
    const float v = g.number / resolution;
    bool ok = true;
    if (g.code == 0) {
      ok = Begin(g.value);
    } else if (g.code == 10) {
      x = v;
    } else if (g.code == 20) {
      y = v;
      if (entity == "SPLINE") {
        ok = Add(x, y, splineStarted ? int16_t{2} : int16_t{0});
        splineStarted = true;
      }
    } else if (g.code >= 11 && g.code <= 18) {
      x2 = v;
    } else if (g.code >= 21 && g.code <= 28) {
      y2 = v;
    } else if (g.code == 70 && entity == "POLYLINE") {
      closed = (static_cast<int64_t>(std::clamp(g.number, -1e9f, 1e9f)) & 1) != 0;
    }
    if (!ok) error = {g.line, "the drawing holds more than " + std::to_string(kMaxDrawingPoints) + " points"};
    return ok;
  }
};

constexpr size_t kMaxPens = 8;

struct HpglDrawingReader final : hpgl::HpglSink {
  std::vector<DrawingPoint>& points;
  std::vector<std::string>& labels;
  HpglRules rules;
  std::string why;
  int16_t word = 0;  // a MakMess record in place of why
  int16_t pen = 1;
  std::vector<int16_t> pens;
  int16_t lineType = 0, ltCount = 0;

  HpglDrawingReader(float base, std::vector<DrawingPoint>& pts, std::vector<std::string>& lbl)
      : points(pts), labels(lbl), rules(base) {}

  bool Full() {
    why = "the drawing holds more than " + std::to_string(kMaxDrawingPoints) + " points";
    return false;
  }
  static int16_t Whole(float v) { return static_cast<int16_t>(std::nearbyint(std::clamp(v, -32768.0f, 32767.0f))); }

  bool Mnemonic(std::string_view m) override {
    rules.Mnemonic(m);
    if (m == "SP") pen = 0;
    else if (m == "LT") lineType = 0, ltCount = 0;
    return true;
  }

  bool Number(std::string_view m, int32_t index, float v) override {
    switch (rules.Number(m, index, v)) {
      case HpglRules::Took::OutOfRange:
        word = kWordHpglOutOfRange;
        return false;
      case HpglRules::Took::Point:
        if (points.size() >= kMaxDrawingPoints) return Full();
        points.push_back({rules.X, rules.Y, rules.PenDown ? int16_t{2} : int16_t{0}, pen, lineType});
        return true;
      case HpglRules::Took::HalfPoint:
        return true;
      case HpglRules::Took::Other:
        break;
    }
    if (m == "SP") {
      pen = Whole(v);
      if (pen != 0 && std::find(pens.begin(), pens.end(), pen) == pens.end()) {
        if (pens.size() >= kMaxPens) {
          why = "a ninth pen: " + std::to_string(pen);
          return false;
        }
        pens.push_back(pen);
      }
    } else if (m == "LT") {
      if (++ltCount == 1) lineType = Whole(v);
    }
    return true;
  }

  bool Text(std::string_view m, std::string_view text) override {
    if (m != "LB") return true;
    const float w = rules.HalfWidth == 0 ? 1 : rules.HalfWidth, h = rules.HalfHeight == 0 ? 1 : rules.HalfHeight;
    if (!points.empty() && points.back().kind == 0) points.pop_back();
    if (points.size() + 4 > kMaxDrawingPoints) return Full();
    labels.emplace_back(text);
    const auto degrees = static_cast<float>(rules.Direction / 0.017453292519943278);
    points.push_back({rules.X, rules.Y, 51, pen, 0});
    points.push_back({w, h, 51, pen, 0});
    points.push_back({static_cast<float>(rules.Origin), degrees, 51, pen, 0});
    points.push_back({static_cast<float>(labels.size()), 0, 51, pen, 0});
    return true;
  }
};

}  // namespace

namespace {

// The used length in the first panel of UseMess, at most six characters and the unit.
void ShowLengthStatus(Program& p) {
  ui::Form* main = p.os ? ui::FindForm(p.os->windows, shell::kMarkerWindow) : nullptr;
  if (ui::Control* use = main ? main->Find("UseMess") : nullptr; use && !use->panels.empty())
    use->Panel(1).text = vb::CStr(view::MkRoundForDisplay(p, p.fabric.UsedLength)).substr(0, 6) +
                         p.shell.settings.MarkerUnitLabel;
}

}  // namespace

bool ReadHpglDrawing(std::string_view text, const HpglDrawingSettings& settings, std::vector<DrawingPoint>& points,
                     std::vector<std::string>& labels, DrawingReadError& error) {
  const float base = settings.plotterUnitsPerUnit > 0 && std::isfinite(settings.plotterUnitsPerUnit)
                         ? settings.plotterUnitsPerUnit
                         : 1;
  HpglDrawingReader reader(base, points, labels);
  hpgl::HpglScanner scanner{reader};
  if (!scanner.Scan(text)) {
    const hpgl::HpglScanFault& f = scanner.Fault();
    error = {f.line, f.bad_number ? "not a number: " + f.number + " (" + f.mnemonic + ")" : reader.why,
             f.bad_number ? int16_t{0} : reader.word};
    return false;
  }
  if (points.empty()) {
    error = {0, "", kWordHpglNothing};
    return false;
  }
  if (reader.rules.HalfPointPending() || scanner.InsideText() || scanner.EndsInsideInstruction())
    error.cutLine = 1 + std::count(text.begin(), text.end(), '\n');
  const int16_t last = reader.pens.empty() ? int16_t{0} : reader.pens.back();
  for (DrawingPoint& d : points) d.pen = d.pen == last ? int16_t{5} : int16_t{6};
  return true;
}

bool ReadDxfDrawing(dxf::DxfPairReader& reader, float resolution, std::vector<DrawingPoint>& points,
                    DrawingReadError& error) {
  if (!(resolution != 0) || !std::isfinite(resolution)) resolution = 1;
  DxfDrawingReader r{resolution, points, {}};
  dxf::DxfPair g;
  while (reader.Next(g))
    if (!r.Group(g, error)) return false;
  if (!r.Finish()) {
    error = {reader.LineNumber(), "the drawing holds more than " + std::to_string(kMaxDrawingPoints) + " points"};
    return false;
  }
  return true;
}

bool InstallDrawing(Program& p, const std::vector<DrawingPoint>& points, const std::vector<std::string>& labels) {
  if (!files::MayDropMarkerPieces(p)) return false;
  shell::InitMarkerScale(p);
  files::ClearMarkerCodeTables(p, files::kClearAll);
  files::MarkerPieceSet& m = p.pieces;
  files::PointStore& st = m.MarkerPointStore;
  float used = 0, top = 0;
  int32_t slot = kFirstDrawingSlot;
  st.SourceChanged();
  for (const DrawingPoint& d : points) {
    const size_t at = files::PointStore::At(slot++);
    st.SourceX[at] = st.PlacedX[at] = d.x, st.SourceY[at] = st.PlacedY[at] = d.y;
    st.PointKind[at] = d.kind;
    st.PlacedKind[at] = d.pen;
    st.PointStyle[at] = d.style;
    if (d.kind != 51) used = std::max(used, d.x), top = std::max(top, d.y);
  }
  // The records are written only now: the marker kept after a failed read
  // keeps its own texts.
  for (const std::string& text : labels) {
    p.texts.MkCurrentText = text;
    ++p.texts.MkTextCount;
    view::MkTextRecord(p, -static_cast<float>(p.texts.MkTextCount));
  }
  m.MarkerDrawingFlag = 1;
  m.MarkerPieceCount = 1;
  files::MarkerPiece& piece = m.Piece(1);
  piece = files::MarkerPiece{};
  piece.LaidFlag = 2;
  piece.FirstPoint = slot - 1;
  piece.XMin = piece.PlacedXMin = 0, piece.XMax = piece.PlacedXMax = used;
  piece.YMin = piece.PlacedYMin = 0, piece.YMax = piece.PlacedYMax = top;
  piece.PosX = used / 2, piece.PosY = top / 2;
  p.fabric.UsedLength = used;
  if (p.fabric.FabricWidth < top) p.fabric.FabricWidth = top;
  return true;
}

void MkImportDxfDrawing(Program& p) {
  std::string path;
  if (!ChooseExchangeFile(p, false, path, kDrawingFilter)) return;
  // The base is cut at the file name's own extension: a period in a folder
  // would put the repaired copy and the garment name outside the folder.
  const std::string base = files::GarmentBaseOf(path);
  words::LoadMarkerFileWords(p, kFileWords, kStatusReading);
  if (p.os) platform::ui::DoEvents(p.os->windows);
  float& resolution = p.exchange.DxfScaleFactor;
  if (resolution == 0) resolution = 1;

  std::string readPath = path;
  std::vector<DrawingPoint> points;
  DrawingReadError error;
  bool read = false;
  try {
    // A wide text is named before the repair, which would garble it.
    const std::string wide = dxf::WideTextFaultOfFile(path);
    if (wide.empty() && p.exchange.DxfRallyOption != 0 && dxf::RallyRepairCopy(path, base + "New.Dxf"))
      readPath = base + "New.Dxf";
    ImportFault whole;
    if (!wide.empty()) {
      error = {0, wide};
    } else if (!DxfFileIsWhole(readPath, kDrawingSections, whole)) {
      error = {whole.line, whole.reason};
    } else {
      dxf::DxfPairReader reader(readPath);
      read = ReadDxfDrawing(reader, resolution, points, error);
    }
  } catch (const vb::Error& e) {
    error = {0, e.description};
  }
  // The repaired copy of a file that is not taken goes: a refused import
  // leaves nothing on the disk.
  const auto dropCopy = [&] {
    std::error_code ec;
    if (readPath != path) std::filesystem::remove(platform::HostPath(readPath), ec);
  };
  if (!read) {
    ShowImportStopped(p, path, error.line, error.why);  // the user's file, not its repaired copy
    return dropCopy();
  }
  if (!InstallDrawing(p, points)) return dropCopy();
  p.exchange.MarkerExchangePath = readPath;
  p.pieces.GarmentBaseName = base;
  view::ResetFabricView(p);
  view::ResetMarkerFrame(p);
  words::LoadMarkerFileWords(p, kFileWords, kStatusRead);
  ShowLengthStatus(p);
}

void MkImportHpglDrawing(Program& p) {
  std::string path;
  if (!ChooseExchangeFile(p, false, path, kHpglDrawingFilter, "Plt")) return;
  words::LoadMarkerFileWords(p, kFileWords, kStatusReading);
  if (p.os) platform::ui::DoEvents(p.os->windows);
  // Through the file layer: a folder, a fifo or a device is refused at once.
  std::string bytes;
  try {
    bytes = vb::FileHandle(platform::HostPath(path), vb::FileHandle::Open::Read).ReadAll();
  } catch (const vb::Error& e) {
    return ShowImportStopped(p, path, 0, e.description);
  }
  const shell::MarkerSettings& s = p.shell.settings;
  const int16_t slot = std::clamp<int16_t>(s.CurrentPlotterSlot, 1, 3);
  float resolution = s.PlotterSetupTable[static_cast<size_t>(slot)].Resolution;
  if (!(resolution > 0)) resolution = 1016;
  const float unit = s.MarkerUnitFactor > 0 ? s.MarkerUnitFactor : 1;
  std::vector<DrawingPoint> points;
  std::vector<std::string> labels;
  DrawingReadError error;
  if (!ReadHpglDrawing(bytes, {resolution * unit / 25.4f}, points, labels, error))
    return ShowImportStopped(p, path, error.line, error.word ? ExchangeWord(p, error.word) : error.why);
  if (!InstallDrawing(p, points, labels)) return;
  if (error.cutLine > 0) ShowHpglCut(p, path, error.cutLine);
  shell::SetMarkerUnit(p);
  view::ResetFabricView(p);
  view::ResetMarkerFrame(p);
  words::LoadMarkerFileWords(p, kFileWords, kStatusRead);
  ShowLengthStatus(p);
}

}  // namespace marker::exchange
