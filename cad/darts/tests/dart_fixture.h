// The common start of the dart palette's tests: the journaled piece layer
// with the dart commands, the size code A valued 0, 2 and 4 in sizes S, M
// and L, one section a curve; pieces typed on their corners, clicks that
// take the nearest vertex, and the sections of the layer's last piece. A
// test adds the curve window or the modify palette where its commands
// reach them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cad/darts/dart_form.h"
#include "cad/darts/darts.h"
#include "cad/drafting/curve_edits.h"
#include "cad/drafting/curve_window.h"
#include "cad/drafting/executor_frame.h"
#include "cad/pieces/modify_form.h"
#include "cad/pieces/parallel_curve.h"
#include "cad/pieces/piece_modify.h"
#include "cad/pieces/tests/journaled_piece_test.h"
#include "cad/store/element_store.h"
#include "cad/store/store_debug.h"

namespace darttest {

// A vertex of a piece's section: where it is, its number, its element and
// its value.
struct Vertex {
  float x, y;
  int16_t number = 0, id = 0;
  float value = 0;
};

struct DartFixture : piecetest::JournaledPieceTest {
  static constexpr int16_t kSnapVertex = 6;  // a click takes the nearest vertex

  void SetUp() override {
    JournaledPieceTest::SetUp();
    tamsu::darts::RegisterDartCommands(p);
    // The replay's reader of a finished seam's loop removal level, as
    // start-up registers it (grading's own only drops the record).
    tamsu::pieces::RegisterParallelCurveRecords(p);
    ThreeSizesOfA(0, 2);  // A: 0, 2, 4
    p.settings.CurveSectionCount = 1;
  }
  // The curve window, for the commands that redraw a stretch of outline.
  void AddCurveWindow() {
    tamsu::drafting::RegisterExecutors(p);
    tamsu::drafting::RegisterCurveWindow(p);
    tamsu::drafting::RegisterCurveEdits(p);
  }
  // The modify palette, its step operations and its commands.
  void AddModifyPalette() {
    tamsu::pieces::RegisterModifyPalette(p);
    tamsu::pieces::RegisterModifyStepOps(p);
    tamsu::pieces::RegisterModifyCommands(p);
  }

  // A piece through the points (each a corner), selected.
  void Piece(const std::vector<std::string>& corners) {
    std::vector<std::pair<std::string, int16_t>> points;
    for (const std::string& xy : corners) points.push_back({xy, 1});
    Build(points);
    Select();
  }
  // A click on the vertex nearest (x, y).
  void Click(float x, float y) {
    p.viewScale.SnapMode = kSnapVertex;
    run.Click(x, y);
    p.viewScale.SnapMode = tamsu::geomutil::kSnapTypedCoordinates;
  }
  // "@x,y" a click on the nearest vertex, else typed.
  void Answer(const std::vector<std::string>& inputs) {
    for (const std::string& in : inputs) {
      if (in[0] == '@') {
        const size_t comma = in.find(',');
        Click(std::stof(in.substr(1, comma - 1)), std::stof(in.substr(comma + 1)));
      } else {
        run.Type(in);
      }
    }
  }
  // A dart palette button, then its inputs (as Answer takes them).
  void Press(const char* control, const std::vector<std::string>& inputs) {
    tamsu::darts::PressDartButton(p, control);
    ASSERT_EQ(p.command.record.CommandName.rfind("Dat_", 0), 0u) << control;
    Answer(inputs);
  }

  int16_t PieceId() const { return p.layers.LayerObjectLast[8]; }
  // Section k of the layer's last piece (1 the outline, 2 the seam, 3 the
  // notches, 4 the symbols), in ring order.
  std::vector<Vertex> Section(int k) const {
    std::vector<Vertex> out;
    const tamsu::store::ElementStore& s = p.store;
    const int16_t h = PieceId();
    if (h == 0) return out;
    const int16_t last = tamsu::store::SectionEnd(s, h, k);
    if (last == 0) return out;
    int16_t e = k == 1 ? tamsu::store::ServiceElement(s, h, 4) : tamsu::store::SectionEnd(s, h, k - 1);
    if (e == 0) e = tamsu::store::SectionEnd(s, h, 1);
    do {
      e = s.ElemNext[e];
      out.push_back({s.ElemX[e], s.ElemY[e], s.ElemNumber[e], e, s.ElemValue[e]});
    } while (e != last && out.size() < 2000);
    return out;
  }
  std::vector<Vertex> Outline() const { return Section(1); }
  std::vector<Vertex> Seam() const { return Section(2); }
  std::vector<Vertex> Notches() const { return Section(3); }
  std::vector<Vertex> Symbols() const { return Section(4); }

  bool JournalHas(std::string_view start) const {
    for (const std::string& l : replay.Journal())
      if (l.rfind(start, 0) == 0) return true;
    return false;
  }
  // Live against two replays in the base size, then the journal in size L,
  // twice alike, with a sound ring; the outline of size L as many vertices
  // as the base size's unless not `sameVertexCount`.
  void ReplaysAlike(bool sameVertexCount = true) {
    const auto o = replay.LiveAgainstReplay();
    EXPECT_EQ(o.replayed, o.live);
    EXPECT_EQ(o.again, o.live);
    EXPECT_EQ(o.ring, "");
    EXPECT_EQ(o.journalAfter, o.journalBefore);
    const size_t base = Outline().size();
    p.sizeTable.CurrentSize = 3;
    replay.Regenerate();
    const std::string large = tamsu::store::DumpStore(p);
    if (sameVertexCount) {
      EXPECT_EQ(Outline().size(), base) << "the size L makes the same change";
    }
    replay.Regenerate();
    EXPECT_EQ(tamsu::store::DumpStore(p), large);
    EXPECT_EQ(tamsu::store::CheckRing(p), "");
    p.sizeTable.CurrentSize = 1;
  }
};

// The index of the vertex at (x, y), or -1.
template <typename V>
int Find(const std::vector<V>& v, float x, float y, float tol = 1e-3f) {
  for (size_t i = 0; i < v.size(); ++i)
    if (std::fabs(v[i].x - x) < tol && std::fabs(v[i].y - y) < tol) return static_cast<int>(i);
  return -1;
}
template <typename V>
bool Has(const std::vector<V>& v, float x, float y, float tol = 1e-3f) {
  return Find(v, x, y, tol) >= 0;
}

// Where the vertices are, in order.
inline std::vector<std::pair<float, float>> Places(const std::vector<Vertex>& v) {
  std::vector<std::pair<float, float>> out;
  for (const Vertex& q : v) out.push_back({q.x, q.y});
  return out;
}

// The distance from (x, y) to the nearest span of the line.
inline float Distance(const std::vector<Vertex>& line, float x, float y) {
  float best = 1e9f;
  for (size_t j = 0; j + 1 < line.size(); ++j) {
    const Vertex u = line[j], v = line[j + 1];
    const float dx = v.x - u.x, dy = v.y - u.y, l2 = dx * dx + dy * dy;
    const float t = l2 > 0 ? std::clamp(((x - u.x) * dx + (y - u.y) * dy) / l2, 0.0f, 1.0f) : 0.0f;
    best = std::min(best, std::hypot(x - u.x - t * dx, y - u.y - t * dy));
  }
  return best;
}

}  // namespace darttest
