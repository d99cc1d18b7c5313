// bench: Vudo's big marker of the marker benchmarks: 4,000 pieces with about
// 680,000 points laid edge to edge on a 150 cm fabric, with a window of
// 1920 x 1080 (the fabric view and its overview) and labels and notches shown.
#pragma once

#include <cmath>
#include <memory>
#include <string>

#include "geometry/tools_implementation.h"
#include "marker/placement/placement.h"
#include "marker/program.h"
#include "marker/view/redraw.h"
#include "marker/view/views.h"
#include "platform/canvas.h"
#include "testing/temp_drive.h"

namespace benchmarker {


constexpr int kPieces = 4000;
constexpr int kOutline = 168;  // outline points a piece, the first repeated at the end
constexpr int kNotches = 2;
constexpr float kSide = 9.8f;  // cm; 15 rows of 10 cm across the 150 cm fabric

struct Marker {
  protamsu::testing::TempDrive drive{"bench_big_marker", {"ProTamsu/Temp", "ProTamsu/DazEdev/Dora"}};
  vorlix::ToolsImplementation tools;
  platform::Canvas fabric{1920, 760}, overview{1920, 160};
  std::unique_ptr<marker::Program> p = std::make_unique<marker::Program>();

  Marker() {
    marker::Program& q = *p;
    q.tools = &tools;
    q.canvases.FabricPict = &fabric;
    q.canvases.oView = &overview;
    q.shell.settings.MarkerUnitFactor = 10;
    q.fabric.FabricWidth = 150;
    q.fabric.MarkerLengthLimit = 16000;
    q.display.DspNameOption = 1;
    q.display.DspNotchOption = 1;
    for (size_t k = 0; k < 12; ++k) q.shell.screen.PenColourTable[k] = static_cast<int32_t>(0x101010 * (k + 2));
    marker::view::RegisterPlacementDrawing();
    auto& m = q.pieces;
    auto& s = m.MarkerPointStore;
    int32_t slot = marker::files::kFirstGarmentSlot;
    m.AssortLineCount = 1;
    m.Line(1) = {"B", 40, "M", static_cast<int16_t>(kPieces / 40), ""};
    m.GarmentCodeCount = 1;
    m.Code(1).CodeName = "M";
    m.Code(1).CodeKindCount = 40;
    for (int n = 1; n <= kPieces; ++n) {
      auto& piece = m.Piece(n);
      piece.FirstPoint = slot;
      piece.OutlineCount = kOutline;
      piece.InnerCount = kNotches;
      for (int k = 0; k < kOutline; ++k) {
        // A rounded square: the points run round it, the last on the first.
        const double t = 2 * 3.14159265358979 * (k % (kOutline - 1)) / (kOutline - 1);
        const double c = std::cos(t), si = std::sin(t);
        const double r = kSide / 2 / std::pow(std::pow(std::fabs(c), 8) + std::pow(std::fabs(si), 8), 1.0 / 8);
        const size_t at = marker::files::PointStore::At(slot++);
        s.SourceX[at] = static_cast<float>(r * c);
        s.SourceY[at] = static_cast<float>(r * si);
        s.PointKind[at] = k == 0 ? 0 : 1;
      }
      for (int k = 0; k < kNotches; ++k) {
        const size_t at = marker::files::PointStore::At(slot++);
        s.SourceX[at] = k == 0 ? kSide / 2 : -kSide / 2;
        s.SourceY[at] = 0;
        s.PointKind[at] = 21;
      }
      piece.XMin = piece.YMin = -kSide / 2;
      piece.XMax = piece.YMax = kSide / 2;
      piece.NameLabel = {"P" + std::to_string(n), 1, 0, 0, 0};
      piece.LaidFlag = 1;
      piece.PosX = 5 + 10 * static_cast<float>((n - 1) / 15);
      piece.PosY = 5 + 10 * static_cast<float>((n - 1) % 15);
      m.MarkerPieceCount = static_cast<int16_t>(n);
      marker::placement::PlacePieceGeometry(q, static_cast<int16_t>(n));
    }
    m.GarmentPieceCount = m.MarkerPieceCount;
    marker::placement::ComputePieceAreaPerimeter(q, 0);
    marker::placement::UpdateMarkerLength(q);
    marker::view::ResetFabricView(q);
  }
};

}  // namespace benchmarker
