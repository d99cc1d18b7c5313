// The command tests' fixture: a Vudo program with its main window open,
// the command tables filled, every message recorded (with the answer a test
// sets), a fabric of width 100 seen one unit a pixel, and a test command
// "TestCmd" that counts its runs and keeps the step table it saw.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "marker/command/engine.h"
#include "marker/placement/placement.h"
#include "marker/program.h"
#include "marker/view/views.h"
#include "marker/words/messages.h"
#include "platform/ui_dialogs.h"
#include "testing/marker_command_driver.h"
#include "testing/marker_fixture.h"

namespace commandtest {

using namespace marker::command;

struct Messages : marker::words::MarkerMessageRecorder {
  std::vector<std::pair<int16_t, std::string>> shown;
  int16_t answer = 0;
  int16_t Shown(int16_t n, std::string_view extra) override {
    shown.emplace_back(n, std::string(extra));
    return answer;
  }
  std::vector<int16_t> Numbers() const {
    std::vector<int16_t> v;
    for (const auto& s : shown) v.push_back(s.first);
    return v;
  }
};

struct CommandFixture : protamsu::testing::MarkerFixture {
  Messages messages;
  std::unique_ptr<protamsu::testing::MarkerCommandDriver> run;
  static inline int runs = 0;
  static inline MarkerStepTable seen;  // the step table as the last run of TestCmd saw it

  void SetUp() override {
    MarkerFixture::SetUp();
    p.words.messages.Recorder = &messages;
    p.fabric.FabricWidth = 100;
    p.fabric.MarkerLengthLimit = 100000;
    run = std::make_unique<protamsu::testing::MarkerCommandDriver>(p);
    marker::view::ResetFabricView(p);
    runs = 0;
    seen = MarkerStepTable{};
    SetMarkerKeyword(p, "TestCmd", [](marker::Program& q) {
      ++runs;
      seen = q.steps;
    });
  }

  // A rectangle piece w x h with its reference point at its lower left
  // corner, laid at (x, y); inner points follow as (x, y, kind) relative to
  // the reference point. Pieces are numbered from 1 in one line.
  struct Inner {
    float x, y;
    int16_t kind;
  };
  int16_t LayRectangle(float x, float y, float w, float h, std::vector<Inner> inner = {}) {
    auto& m = p.pieces;
    const int16_t n = ++m.MarkerPieceCount;
    m.GarmentPieceCount = m.MarkerPieceCount;
    m.AssortLineCount = 1;
    m.Line(1).LinePieceCount = n;
    m.Line(1).LineGarmentCount = 1;
    auto& piece = m.Piece(n);
    piece.FirstPoint = marker::files::kFirstGarmentSlot + (n - 1) * 100;
    const float xs[] = {0, w, w, 0, 0}, ys[] = {0, 0, h, h, 0};
    auto& s = m.MarkerPointStore;
    for (int k = 0; k < 5; ++k) {
      const size_t at = marker::files::PointStore::At(piece.FirstPoint + k);
      s.SourceX[at] = xs[k], s.SourceY[at] = ys[k], s.PointKind[at] = 1;
    }
    for (size_t k = 0; k < inner.size(); ++k) {
      const size_t at = marker::files::PointStore::At(piece.FirstPoint + 5 + static_cast<int32_t>(k));
      s.SourceX[at] = inner[k].x, s.SourceY[at] = inner[k].y, s.PointKind[at] = inner[k].kind;
    }
    piece.OutlineCount = 5;
    piece.InnerCount = static_cast<int16_t>(inner.size());
    piece.XMin = 0, piece.XMax = w, piece.YMin = 0, piece.YMax = h;
    piece.LaidFlag = 1;
    piece.PosX = x, piece.PosY = y;
    marker::placement::PlacePieceGeometry(p, n);
    return n;
  }
};

}  // namespace commandtest
