// cad/store: what the piece output shares with the object drawing. Private
// to draw_objects.cpp and piece_output.cpp.
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::store {

// Where a piece is drawn: in place, or at a plot-nest entry's place (turned
// by quarter turns about (cx, cy), then moved by (dx, dy)).
struct PiecePlacement {
  bool nest = false;
  float cx = 0, cy = 0, dx = 0, dy = 0;
  int16_t rotation = 0;  // 0..3

  float Turn() const { return 90.0f * static_cast<float>(rotation); }
  void Apply(float& x, float& y) const {
    if (!nest) return;
    static constexpr int kCos[4] = {1, 0, -1, 0}, kSin[4] = {0, 1, 0, -1};
    const int r = rotation & 3;
    const float u = x - cx, v = y - cy;
    x = cx + static_cast<float>(kCos[r]) * u - static_cast<float>(kSin[r]) * v + dx;
    y = cy + static_cast<float>(kSin[r]) * u + static_cast<float>(kCos[r]) * v + dy;
  }
};

// The solid line type of the plot stream, the grain line and the three
// labels of piece h, as the object drawing lays them out; a nest placement
// knows no label capture, no replay test and no "Dep. Grain".
void DrawGrainAndLabels(Program& p, int16_t h, int16_t colour, const PiecePlacement& at);

}  // namespace tamsu::store
