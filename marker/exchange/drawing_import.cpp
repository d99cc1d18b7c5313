// marker/exchange: draw-only drawings (drawing_import.h).
#include "marker/exchange/drawing_import.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "common/hpgl_scan.h"
#include "common/vb_error.h"
#include "common/vb_number.h"
#include "marker/exchange/exchange.h"
#include "marker/exchange/exchange_files.h"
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
  float base;
  std::vector<DrawingPoint>& points;
  std::vector<std::string>& labels;
  std::string why;
  std::string command;
  int32_t counter = 0;
  float user = 0;
  float p1x = 0, p1y = 0, p2x = 0, p2y = 0, xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  bool down = false, relative = false;
  int16_t pen = 1;
  std::vector<int16_t> pens;
  int16_t lineType = 0, ltCount = 0;
  float run = 0, rise = 0, size1 = 0, size2 = 0;
  double direction = 0;
  int16_t origin = 0;
  float offX = 0, offY = 0, x = 0, y = 0;

  HpglDrawingReader(float b, std::vector<DrawingPoint>& pts, std::vector<std::string>& lbl)
      : base(b), points(pts), labels(lbl), user(b) {}

  bool Full() {
    why = "the drawing holds more than " + std::to_string(kMaxDrawingPoints) + " points";
    return false;
  }
  static int16_t Whole(float v) { return static_cast<int16_t>(std::nearbyint(std::clamp(v, -32768.0f, 32767.0f))); }

  bool Coordinate(float v) {
    counter = counter == 1 ? 0 : 1;
    float& off = counter == 1 ? offX : offY;
    off = relative ? off + v / user : v / user;
    if (counter == 1) {
      x = off + p1x / base;
      return true;
    }
    y = off + p1y / base;
    if (points.size() >= kMaxDrawingPoints) return Full();
    points.push_back({x, y, down ? int16_t{2} : int16_t{0}, pen, lineType});
    return true;
  }

  bool Mnemonic(std::string_view m) override {
    command = std::string(m);
    counter = 0;
    if (m == "SP") pen = 0;
    else if (m == "PU") down = false;
    else if (m == "PD") down = true;
    else if (m == "PA") relative = false;
    else if (m == "PR") relative = true;
    else if (m == "LT") lineType = 0, ltCount = 0;
    return true;
  }

  bool Number(std::string_view m, int32_t, float v) override {
    if (m == "IP") {
      counter = (counter + 1) % 4;
      (counter == 1 ? p1x : counter == 2 ? p1y : counter == 3 ? p2x : p2y) = v;
    } else if (m == "SC") {
      counter = (counter + 1) % 4;
      (counter == 1 ? xmin : counter == 2 ? xmax : counter == 3 ? ymin : ymax) = v;
      if (counter == 0 && p2x != 0 && xmax != 0) {
        if (p2x == p1x) {
          why = "SC: P2 and P1 stand at the same x";
          return false;
        }
        user = (xmax - xmin) / (p2x - p1x) * base;
        if (!(user != 0) || !std::isfinite(user)) {
          why = "SC gives no scale";
          return false;
        }
      }
    } else if (m == "SP") {
      pen = Whole(v);
      if (pen != 0 && std::find(pens.begin(), pens.end(), pen) == pens.end()) {
        if (pens.size() >= kMaxPens) {
          why = "a ninth pen: " + std::to_string(pen);
          return false;
        }
        pens.push_back(pen);
      }
    } else if (m == "PU" || m == "PD" || m == "PA" || m == "PR") {
      return Coordinate(v);
    } else if (m == "DI") {
      counter = counter == 1 ? 0 : 1;
      if (counter == 1) {
        run = v;
      } else {
        rise = v;
        const float r = std::fabs(run) > 1 ? 0 : run, s = std::fabs(rise) > 1 ? 0 : rise;
        if (r != 0) direction = std::atan(s / r) + (r < 0 ? 3.14159265358979 : 0);
        else direction = 1.5707964;
      }
    } else if (m == "SI") {
      counter = counter == 1 ? 0 : 1;
      (counter == 1 ? size1 : size2) = v / 2;
    } else if (m == "LT") {
      if (++ltCount == 1) lineType = Whole(v);
    } else if (m == "LO") {
      origin = Whole(v);
    }
    return true;
  }

  bool Text(std::string_view m, std::string_view text) override {
    if (m != "LB") return true;
    const float w = size1 == 0 ? 1 : size1, h = size2 == 0 ? 1 : size2;
    if (!points.empty() && points.back().kind == 0) points.pop_back();
    if (points.size() + 4 > kMaxDrawingPoints) return Full();
    labels.emplace_back(text);
    const auto degrees = static_cast<float>(direction / 0.017453292519943278);
    points.push_back({x, y, 51, pen, 0});
    points.push_back({w, h, 51, pen, 0});
    points.push_back({static_cast<float>(origin), degrees, 51, pen, 0});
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
    error = {f.line, f.bad_number ? "not a number: " + f.number + " (" + f.mnemonic + ")" : reader.why};
    return false;
  }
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
  const size_t dot = path.find('.');
  const std::string base = dot == std::string::npos ? path : path.substr(0, dot);
  words::LoadMarkerFileWords(p, kFileWords, kStatusReading);
  if (p.os) platform::ui::DoEvents(p.os->windows);
  float& resolution = p.exchange.DxfScaleFactor;
  if (resolution == 0) resolution = 1;

  std::string readPath = path;
  std::vector<DrawingPoint> points;
  DrawingReadError error;
  bool read = false;
  try {
    if (p.exchange.DxfRallyOption != 0 && dxf::RallyRepairCopy(path, base + "New.Dxf")) readPath = base + "New.Dxf";
    ImportFault whole;
    if (!DxfFileIsWhole(readPath, kDrawingSections, whole)) {
      error = {whole.line, whole.reason};
    } else {
      dxf::DxfPairReader reader(readPath);
      read = ReadDxfDrawing(reader, resolution, points, error);
    }
  } catch (const vb::Error& e) {
    error = {0, e.description};
  }
  if (!read) {
    ShowImportStopped(p, readPath, error.line, error.why);
    return;
  }
  if (!InstallDrawing(p, points)) return;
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
  std::ifstream in(platform::HostPath(path), std::ios::binary);
  std::stringstream bytes;
  if (in) bytes << in.rdbuf();
  if (!in || in.bad()) return ShowImportStopped(p, path, 0, "the file cannot be read");
  const shell::MarkerSettings& s = p.shell.settings;
  const int16_t slot = std::clamp<int16_t>(s.CurrentPlotterSlot, 1, 3);
  float resolution = s.PlotterSetupTable[static_cast<size_t>(slot)].Resolution;
  if (!(resolution > 0)) resolution = 1016;
  const float unit = s.MarkerUnitFactor > 0 ? s.MarkerUnitFactor : 1;
  std::vector<DrawingPoint> points;
  std::vector<std::string> labels;
  DrawingReadError error;
  if (!ReadHpglDrawing(bytes.str(), {resolution * unit / 25.4f}, points, labels, error))
    return ShowImportStopped(p, path, error.line, error.why);
  if (!InstallDrawing(p, points, labels)) return;
  shell::SetMarkerUnit(p);
  view::ResetFabricView(p);
  view::ResetMarkerFrame(p);
  words::LoadMarkerFileWords(p, kFileWords, kStatusRead);
  ShowLengthStatus(p);
}

}  // namespace marker::exchange
