// marker/exchange: draw-only drawings (drawing_import.h).
#include "marker/exchange/drawing_import.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>

#include "common/vb_error.h"
#include "common/vb_number.h"
#include "marker/exchange/exchange.h"
#include "marker/exchange/exchange_files.h"
#include "marker/files/garments.h"
#include "marker/files/piece_set.h"
#include "marker/program.h"
#include "marker/shell/main_window.h"
#include "marker/shell/startup.h"
#include "marker/view/numeric.h"
#include "marker/view/views.h"
#include "marker/words/words.h"
#include "platform/paths.h"
#include "platform/services.h"

namespace marker::exchange {

namespace {

namespace ui = platform::ui;

constexpr const char* kDrawingFilter = "AutoCAD.Dxf File|*.Dxf|All File|*.*|";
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

}  // namespace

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

bool InstallDrawing(Program& p, const std::vector<DrawingPoint>& points) {
  if (!files::MayDropMarkerPieces(p)) return false;
  shell::InitMarkerScale(p);
  files::ClearMarkerCodeTables(p, files::kClearAll);
  files::MarkerPieceSet& m = p.pieces;
  files::PointStore& st = m.MarkerPointStore;
  float used = 0, top = 0;
  int32_t slot = kFirstDrawingSlot;
  for (const DrawingPoint& d : points) {
    const size_t at = files::PointStore::At(slot++);
    st.SourceX[at] = d.x, st.SourceY[at] = d.y;
    st.PointKind[at] = d.kind;
    st.PlacedKind[at] = d.pen;
    st.PointStyle[at] = d.style;
    if (d.kind != 51) used = std::max(used, d.x), top = std::max(top, d.y);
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
    dxf::DxfPairReader reader(readPath);
    read = ReadDxfDrawing(reader, resolution, points, error);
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
  ui::Form* main = p.os ? ui::FindForm(p.os->windows, shell::kMarkerWindow) : nullptr;
  if (ui::Control* use = main ? main->Find("UseMess") : nullptr; use && !use->panels.empty())
    use->Panel(1).text = vb::CStr(view::MkRoundForDisplay(p, p.fabric.UsedLength)).substr(0, 6) +
                         p.shell.settings.MarkerUnitLabel;
}

}  // namespace marker::exchange
