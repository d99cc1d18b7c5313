// The marker plot tests' marker: a drive with its Dora folder, plotter slot
// 1 of the type and port a test asks for at 1016 lines an inch, centimetres,
// a fabric of width 60; the pieces are the test's. Messages are recorded,
// not shown.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "geometry/tools_implementation.h"
#include "marker/output/plot_writers.h"
#include "marker/program.h"
#include "marker/words/messages.h"
#include "platform/paths.h"
#include "testing/marker_fixture.h"

namespace plotrun {

namespace files = marker::files;

struct Pt {
  float x, y;
  int16_t kind;
  int16_t notch = 0;
};

struct Messages : marker::words::MarkerMessageRecorder {
  std::vector<std::pair<int16_t, std::string>> shown;
  int16_t answer = 1;
  int16_t replace = 1;  // to replacing an existing file: not Yes
  int16_t Shown(int16_t n, std::string_view extra) override {
    shown.emplace_back(n, std::string(extra));
    return n == 29 ? answer : n == marker::words::kMkMsgReplaceFile ? replace : int16_t{1};
  }
  std::vector<int16_t> Numbers() const {
    std::vector<int16_t> out;
    for (const auto& s : shown) out.push_back(s.first);
    return out;
  }
};

struct PlotRunFixture : protamsu::testing::MarkerFixture {
  vorlix::ToolsImplementation tools;
  Messages messages;
  void SetUp() override {
    MarkerFixture::SetUp();
    p.tools = &tools;
    p.words.messages.Recorder = &messages;
    auto& s = p.shell.settings;
    s.MarkerUnitFactor = 10;
    s.MarkerUnitLabel = "cm";
    s.CurrentPlotterSlot = 1;
    s.PlotterSetupTable[1].Resolution = 1016;
    s.PlotterSetupTable[1].CommSettings = "9600,N,8,1";
    Plotter(4, 2);
    s.PlotPaperLength = 100;
    s.PlotPaperWidth = 40;
    s.MkRelativePenFlag = 1;
    s.MkPlotPenTable = {0, 1, 2, 3, 4, 0};
    p.fabric.FabricWidth = 60;
    p.view.FabricPictWidthPx = 640;
    p.view.FabricPictHeightPx = 480;
    p.view.OverviewEcho = 0;
    p.output.PlotOptions.PlotNoFrameFlag = 1;
    p.pieces.MarkerFileName = "C:\\Marks\\Shirt.Mak";
  }
  void Plotter(int16_t port, int16_t type) {
    p.shell.settings.PlotterSetupTable[1].PackedCode = static_cast<int16_t>(port * 10 + type);
    p.shell.settings.MkPlotterType = type;
  }
  // Piece n laid with these outline and inner points, placed as given.
  void Piece(int16_t n, const std::vector<Pt>& outline, const std::vector<Pt>& inner) {
    auto& m = p.pieces;
    m.MarkerPieceCount = std::max(m.MarkerPieceCount, n);
    m.GarmentPieceCount = m.MarkerPieceCount;
    auto& piece = m.Piece(n);
    piece.FirstPoint = files::kFirstGarmentSlot + 200 * (n - 1);
    piece.OutlineCount = static_cast<int16_t>(outline.size());
    piece.InnerCount = static_cast<int16_t>(inner.size());
    piece.LaidFlag = 1;
    piece.PosX = piece.PosY = 1;
    piece.PlacedXMin = piece.PlacedYMin = 1e9f;
    piece.PlacedXMax = piece.PlacedYMax = -1e9f;
    int32_t k = piece.FirstPoint;
    auto& st = m.MarkerPointStore;
    for (const auto* list : {&outline, &inner})
      for (const Pt& q : *list) {
        const size_t a = files::PointStore::At(k++);
        st.SourceX[a] = st.PlacedX[a] = q.x;
        st.SourceY[a] = st.PlacedY[a] = q.y;
        st.PointKind[a] = st.PlacedKind[a] = q.kind;
        st.PointDigit[a] = st.PlacedDigit[a] = q.notch;
        if (list == &outline) {
          piece.PlacedXMin = std::min(piece.PlacedXMin, q.x), piece.PlacedXMax = std::max(piece.PlacedXMax, q.x);
          piece.PlacedYMin = std::min(piece.PlacedYMin, q.y), piece.PlacedYMax = std::max(piece.PlacedYMax, q.y);
        }
      }
    p.fabric.UsedLength = std::max(p.fabric.UsedLength, piece.PlacedXMax);
  }
  // The fixture marker: a rectangle with a kind-23 and a kind-27 point and a
  // triangle symbol 30, 31, 31, 33.
  void FixtureMarker() {
    Piece(1, {{10, 10, 0}, {50, 10, 1}, {50, 30, 1}, {10, 30, 1}, {10, 10, 1}},
          {{20, 10, 23}, {20, 20, 0}, {24, 20, 27}, {30, 15, 30}, {40, 15, 31}, {35, 25, 31}, {30, 15, 33}});
  }
  void Command(const std::string& keyword, float v1 = 0, float v2 = 0) {
    p.steps.MarkerCommandKeyword = keyword;
    p.steps.Value[1] = v1;
    p.steps.Value[2] = v2;
  }
  std::string Dora(const std::string& name) const {
    const auto path = platform::HostPath("C:\\ProTamsu\\DazEdev\\Dora\\" + name);
    return std::filesystem::exists(path) ? tempDrive.Get(path) : std::string("(none)");
  }
  static std::vector<std::string> Lines(const std::string& s) {
    std::vector<std::string> out;
    for (size_t at = 0; at < s.size();) {
      const size_t e = s.find("\r\n", at);
      if (e == std::string::npos) break;
      out.push_back(s.substr(at, e - at));
      at = e + 2;
    }
    return out;
  }
  static int Count(const std::vector<std::string>& lines, const std::string& l) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), l));
  }
};

}  // namespace plotrun
