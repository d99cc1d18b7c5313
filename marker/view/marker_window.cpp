// marker/view: the capacity list, the release of all pieces and the
// rotate/mirror palette (marker_window.h).
#include "marker/view/marker_window.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "marker/program.h"
#include "marker/view/views.h"
#include "marker/words/messages.h"
#include "platform/services.h"

namespace marker::view {

namespace ui = platform::ui;

namespace {

constexpr int32_t Rgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }

// Garments of `per` each that fit into what is left of a store; no limit
// from a store a garment takes nothing of.
double Fits(double left, double per) {
  return per != 0 ? std::floor(left / per) : std::numeric_limits<double>::infinity();
}

}  // namespace

int16_t MarkerCodeCapacity(Program& p) {
  files::MarkerPieceSet& m = p.pieces;
  int32_t points = 0;
  int32_t pieces = 0;
  for (int16_t k = 1; k <= std::min(m.GarmentCodeCount, files::kMaxMarkerCodes); ++k) {
    const files::MarkerCode& c = m.MarkerCodeTable[static_cast<size_t>(k)];
    const int64_t garments = int64_t{c.CodeLaidGarments} + c.CodeAssortDelta;
    points = static_cast<int32_t>(std::clamp<int64_t>(points + garments * c.CodePointsPerGarment, INT32_MIN, INT32_MAX));
    pieces = static_cast<int32_t>(std::clamp<int64_t>(pieces + garments * c.CodeKindCount, -32768, 32767));
  }
  m.AssortPointsInUse = points;
  m.AssortPiecesInUse = static_cast<int16_t>(pieces);
  const int16_t chosen = m.SelectedGarmentSize;
  if (chosen < 1 || chosen > files::kMaxMarkerCodes) return m.AssortCapacity = 0;
  const files::MarkerCode& c = m.MarkerCodeTable[static_cast<size_t>(chosen)];
  if (c.CodePointsPerGarment == 0 && c.CodeKindCount == 0) return m.AssortCapacity = 0;
  const double fits = std::min(Fits(double{files::kMarkerPointCapacity} - points, c.CodePointsPerGarment),
                               Fits(double{files::kMaxMarkerPieces} - pieces, c.CodeKindCount));
  m.AssortCapacity = static_cast<int16_t>(std::clamp(fits, -32768.0, 32767.0));
  return m.AssortCapacity;
}

void FillMarkerCodeList(Program& p) {
  files::MarkerPieceSet& m = p.pieces;
  if (m.GarmentCodeCount <= 0 || m.GarmentCodeCount > files::kMaxMarkerCodes) return;
  if (m.MarkerCodeTable[static_cast<size_t>(m.GarmentCodeCount)].CodeName.empty()) return;
  if (m.SelectedGarmentSize <= 0 || m.SelectedGarmentSize > m.GarmentCodeCount) m.SelectedGarmentSize = 1;
  const int16_t capacity = MarkerCodeCapacity(p);
  ui::Form* garments = p.os ? ui::FindForm(p.os->windows, "GarFileFrm") : nullptr;
  if (!garments) return;
  const files::MarkerCode& chosen = m.MarkerCodeTable[static_cast<size_t>(m.SelectedGarmentSize)];
  ui::Control& codes = garments->Get("CodeCmb");
  ui::ClearList(codes);
  for (int16_t k = 1; k <= m.GarmentCodeCount; ++k) ui::AddItem(codes, m.MarkerCodeTable[static_cast<size_t>(k)].CodeName);
  // A drop-down list shows a text by selecting it.
  codes.listIndex = m.SelectedGarmentSize - 1;
  codes.text = chosen.CodeName;
  ui::Control& assort = garments->Get("AssortCmb");
  ui::ClearList(assort);
  ui::AddItem(assort, "0");
  for (int16_t k = 1; k <= capacity; ++k) ui::AddItem(assort, std::to_string(k));
  const int16_t q = m.AssortMode != 0 ? chosen.CodeAssortDelta : chosen.CodeAssortCount;
  if (q <= capacity && q >= 0) {
    assort.listIndex = q;
    assort.text = std::to_string(q);
  }
}

void DrawRotMirPalette(Program& p, int16_t what) {
  if (what != 0 && what != 3) return;
  if (what == 0)
    if (platform::Canvas* c = p.canvases.RtMr) {
      c->ScaleLeft = 0, c->ScaleTop = 0;
      c->ScaleWidth = c->Width(), c->ScaleHeight = c->Height();
      const struct {
        double x1, y1, x2, y2;
        int32_t colour;
      } kLines[] = {
          {92, 142, 0, 142, Rgb(255, 255, 255)}, {0, 142, 0, 1, Rgb(255, 255, 255)},
          {91, 141, 1, 141, Rgb(191, 191, 191)}, {1, 141, 1, 2, Rgb(191, 191, 191)},
          {1, 2, 91, 2, Rgb(128, 128, 128)},     {91, 2, 91, 141, Rgb(128, 128, 128)},
          {0, 1, 92, 1, Rgb(64, 64, 64)},        {92, 1, 92, 142, Rgb(64, 64, 64)},
      };
      for (const auto& l : kLines) c->Line(l.x1, l.y1, l.x2, l.y2, l.colour);
      const int32_t blue = Rgb(0, 0, 255);
      c->Circle(46, 96, 24, blue);
      c->Line(23, 96, 70, 96, blue);
      c->Line(46, 119, 46, 72, blue);
      c->Line(62, 112, 28, 78, blue);
      c->Line(30, 112, 64, 78, blue);
    }
  ui::Form* main = p.os ? ui::FindForm(p.os->windows, "Marker") : nullptr;
  if (!main) return;
  const int16_t fix = p.shell.settings.FixDirection;
  auto show = [&](std::initializer_list<int16_t> images, bool hidden) {
    for (int16_t i : images)
      if (ui::Control* c = main->Find("ImageRotMir", i)) c->visible = !hidden;
  };
  show({0, 2}, fix == 360);
  show({1, 3}, fix == 180 || fix == 360);
  show({4, 5, 6}, fix == 90 || fix == 180 || fix == 360);
  show({7, 8, 9}, fix == -180);
}

}  // namespace marker::view
