// The outline buffer's loader and the scan-line engine: crossings of a line
// with closed chains, their order and the chord count of arcs.
#include "cad/drafting/outline_buffer.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "cad/program.h"
#include "cad/store/element_store.h"
#include "testing/program_fixture.h"

namespace {

using tamsu::drafting::ArcStepCount;
using tamsu::drafting::IntersectScanLine;
using tamsu::drafting::LoadOutlineBuffer;
using tamsu::drafting::PickNearestCrossings;
using tamsu::drafting::RotateOutlineBuffer;
using tamsu::drafting::SortCrossings;

struct Pt {
  float x, y;
};

struct OutlineBufferTest : protamsu::testing::ProgramFixture {
  // Appends a chain: its first point pen up, the others pen down.
  void Chain(std::initializer_list<Pt> pts) {
    tamsu::drafting::OutlineBuffer& o = p.outline;
    bool first = true;
    for (const Pt& q : pts) {
      ++o.Count;
      o.X[o.Count] = q.x;
      o.Y[o.Count] = q.y;
      o.Pen[o.Count] = first ? 0 : 1;
      first = false;
    }
  }
  std::vector<float> CrossingXs() const {
    std::vector<float> xs;
    for (int i = 1; i <= p.crossings.Count; ++i) xs.push_back(p.crossings.X[static_cast<size_t>(i)]);
    return xs;
  }
  void SetCrossings(std::initializer_list<Pt> pts) {
    p.crossings.Count = 0;
    for (const Pt& q : pts) {
      ++p.crossings.Count;
      p.crossings.X[static_cast<size_t>(p.crossings.Count)] = q.x;
      p.crossings.Y[static_cast<size_t>(p.crossings.Count)] = q.y;
    }
  }
};

void ExpectNear(const std::vector<float>& got, const std::vector<float>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-4f) << "crossing " << i + 1;
}

TEST_F(OutlineBufferTest, ScanLineCrossesChainsOnceWherePassingThrough) {
  const Pt kBelow[] = {{0, 0}, {10, 0}, {10, 2}, {0, 0}};  // a first chain that stays under the line
  const struct {
    const char* name;
    std::vector<std::vector<Pt>> chains;
    float y;
    std::vector<float> want;  // CrossingX in outline order
    float yAfter;             // the caller's ordinate afterwards
  } kCases[] = {
      {"square through its middle", {{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}}, 5, {10, 0}, 5},
      {"square along its bottom edge", {{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}}, 0, {}, 0},
      {"triangle touching its apex", {{{0, 0}, {10, 0}, {5, 5}, {0, 0}}}, 5, {}, 5},
      {"diamond through both side corners", {{{5, 0}, {10, 5}, {5, 10}, {0, 5}, {5, 0}}}, 5, {10, 0}, 5},
      {"diamond from its left corner: retried", {{{0, 5}, {5, 0}, {10, 5}, {5, 10}, {0, 5}}}, 5, {9.999f, 0.001f},
       5.001f},
      {"second chain starting on the line",
       {{std::begin(kBelow), std::end(kBelow)}, {{20, 5}, {25, 0}, {30, 5}, {25, 10}, {20, 5}}}, 5, {20, 30}, 5},
      {"horizontal run, then on to the other side",
       {{{0, 0}, {4, 5}, {8, 5}, {12, 10}, {0, 10}, {0, 0}}}, 5, {8, 0}, 5},
      {"horizontal run, back to the same side", {{{0, 0}, {4, 5}, {8, 5}, {12, 0}, {0, 0}}}, 5, {}, 5},
      {"open chain: an odd count after the retry stands", {{{0, 0}, {10, 10}}}, 5, {5.001f}, 5.001f},
      {"a slanted side one unit high", {{{0, 0}, {0, 1}, {4, 1}, {0, 0}}}, 0.5f, {0, 2}, 0.5f},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.name);
    p.outline.Count = 0;
    for (const auto& c : k.chains) {
      const int first = p.outline.Count + 1;
      for (const Pt& q : c) Chain({q});
      for (int i = first + 1; i <= p.outline.Count; ++i) p.outline.Pen[i] = 1;
    }
    float y = k.y;
    IntersectScanLine(p, y);
    ExpectNear(CrossingXs(), k.want);
    EXPECT_FLOAT_EQ(y, k.yAfter);
  }
}

TEST_F(OutlineBufferTest, ScanLineNotesSegmentsAndDropsThe33rdCrossing) {
  // A comb of 17 teeth: each tooth crosses y = 5 twice, 34 crossings in all.
  std::vector<Pt> comb;
  for (int t = 0; t < 17; ++t) {
    comb.push_back({t * 10.0f, 0});
    comb.push_back({t * 10.0f + 5, 10});
  }
  comb.push_back({170, 0});
  comb.push_back({170, -5});
  comb.push_back({0, -5});
  comb.push_back({0, 0});
  for (const Pt& q : comb) Chain({q});
  for (int i = 2; i <= p.outline.Count; ++i) p.outline.Pen[i] = 1;
  const int n = p.outline.Count;
  float y = 5;
  IntersectScanLine(p, y);
  ASSERT_EQ(p.crossings.Count, 32);
  EXPECT_FLOAT_EQ(y, 5);  // an even count is not scanned again
  EXPECT_NEAR(p.crossings.X[1], 2.5f, 1e-4f);
  EXPECT_NEAR(p.crossings.X[32], 157.5f, 1e-4f);
  EXPECT_EQ(p.outline.Pen[n + 1], 1);   // the segment that carries crossing 1
  EXPECT_EQ(p.outline.Pen[n + 32], 32);
  EXPECT_EQ(p.outline.Pen[n - 1], 1);  // the outline's own flags stay
}

TEST_F(OutlineBufferTest, SortOrdersAlongTheLineAndTurnsBack) {
  Chain({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  const struct {
    int16_t mode;
    std::vector<float> want;
  } kTwo[] = {{1, {10, 0}}, {0, {10, 0}}, {-1, {0, 10}}};
  for (const auto& k : kTwo) {
    SCOPED_TRACE(k.mode);
    float y = 5;
    IntersectScanLine(p, y);
    SortCrossings(p, k.mode, 0, 0, y, 1, 0);
    ExpectNear(CrossingXs(), k.want);
    EXPECT_FLOAT_EQ(p.crossings.Y[1], 5);
  }

  // The vertical line x = 4 through the square, turned by 90 degrees: the
  // outline passes (4, 0) first, then (4, 10).
  p.outline.Count = 0;
  Chain({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  RotateOutlineBuffer(p, 0, 1);
  float y = -4 * 1 + 0 * 0;  // (4, 0) turned into the frame
  IntersectScanLine(p, y);
  SortCrossings(p, 1, 4, 0, y, 0, 1);
  ASSERT_EQ(p.crossings.Count, 2);
  EXPECT_NEAR(p.crossings.X[1], 4, 1e-4f);
  EXPECT_NEAR(p.crossings.Y[1], 0, 1e-4f);
  EXPECT_NEAR(p.crossings.X[2], 4, 1e-4f);
  EXPECT_NEAR(p.crossings.Y[2], 10, 1e-4f);
}

TEST_F(OutlineBufferTest, SortBringsTheStretchNearestTheReferenceFirstInOutlineOrder) {
  // A U open at the top, crossed at y = 5 four times, at 30, 20, 10 and 0
  // in outline order.
  Chain({{0, 0}, {30, 0}, {30, 10}, {20, 10}, {20, 3}, {10, 3}, {10, 10}, {0, 10}, {0, 0}});
  const struct {
    float rx;
    std::vector<float> want;
  } kCases[] = {
      {27, {30, 20}},  // the right leg, as the outline passes it
      {2, {10, 0}},    // the left leg
      {15, {10, 0}},   // between the legs: the first of the nearest two wins
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.rx);
    float y = 5;
    IntersectScanLine(p, y);
    ExpectNear(CrossingXs(), {30, 20, 10, 0});
    SortCrossings(p, 1, k.rx, 5, y, 1, 0);
    ASSERT_EQ(p.crossings.Count, 4);
    ExpectNear({p.crossings.X[1], p.crossings.X[2]}, k.want);
  }
  float y = 5;
  IntersectScanLine(p, y);
  SortCrossings(p, -1, 27, 5, y, 1, 0);
  ExpectNear(CrossingXs(), {0, 10, 20, 30});  // no reference pair with mode -1
}

TEST_F(OutlineBufferTest, PickNearestOrdersTheTwoEnds) {
  const struct {
    int16_t mode;
    Pt c1, c2, a, b;
    bool swapped;
  } kCases[] = {
      {0, {0, 0}, {10, 0}, {1, 0}, {9, 0}, false},    // already in order
      {0, {10, 0}, {0, 0}, {1, 0}, {9, 0}, true},     // crossing 2 is nearer A
      {0, {6, 0}, {7, 0}, {5, 0}, {6.5f, 0}, true},   // nearer A, but nearer still to B: mode 0 exchanges
      {1, {6, 0}, {7, 0}, {5, 0}, {6.5f, 0}, false},  // ... other modes only when crossing 2 is nearer B
      {1, {6, 0}, {7, 0}, {5, 0}, {6.8f, 0}, true},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(testing::Message() << "mode " << k.mode << " c1 " << k.c1.x);
    SetCrossings({k.c1, k.c2});
    PickNearestCrossings(p, k.mode, k.a.x, k.a.y, k.b.x, k.b.y);
    EXPECT_EQ(p.crossings.X[1], k.swapped ? k.c2.x : k.c1.x);
    EXPECT_EQ(p.crossings.X[2], k.swapped ? k.c1.x : k.c2.x);
  }
}

TEST_F(OutlineBufferTest, ArcStepCountByModeAndRadius) {
  p.settings.UnitFactor = 10;  // centimetres
  const struct {
    int16_t mode, k;
    float radius, start, end;
    int16_t count;
    float step;
  } kCases[] = {
      {0, 0, 1, 0, 90, 6, 15},             // 36 degrees, clamped to 15
      {0, 0, 10000, 0, 90, 90, 1},         // 0.36 degrees, clamped to 1
      {0, 0, 9, 0, 90, 8, 11.25f},         // 36 / 3 = 12 degrees: 7.5 rounds up to 8 chords
      {0, 0, 16, 0, -90, 10, -9},          // 36 / 4 = 9 degrees, clockwise
      {0, 100, 1, 0, 90, 8, 11.25f},       // k as the unit factor: 36 / sqrt(10) = 11.4 degrees
      {1, 30, 5, 10, 100, 3, 30},          // by step angle
      {1, 0, 5, 10, 100, 1, 90},           // no step angle: one chord
      {1, 40, 5, 100, 10, 2, -45},         // 2.25 + 0.5 -> 2
      {2, 4, 5, 0, 180, 4, 45},            // by number
      {2, 0, 5, 0, 180, 1, 180},           // no number: one chord
      {2, -3, 5, 0, 180, 1, 180},
      {0, 0, 0, 0, 90, 6, 15},             // no radius: the widest step
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(testing::Message() << "mode " << k.mode << " k " << k.k << " r " << k.radius);
    int16_t count = -1;
    float step = 0;
    ArcStepCount(p, k.mode, k.k, k.radius, k.start, k.end, count, step);
    EXPECT_EQ(count, k.count);
    EXPECT_NEAR(step, k.step, 1e-4f);
  }
}

struct LoadTest : OutlineBufferTest {
  void SetUp() override {
    OutlineBufferTest::SetUp();
    UseOwnTools();
    tamsu::store::ResetElementStore(p, 0);
    p.layers.CurrentLayer = 1;
  }
  int16_t Vertex(int16_t type, float x, float y, float code) {
    float v = code;
    const int16_t e = tamsu::store::AddObjectVertex(p, type, x, y, v, 0);
    p.store.ElemValue[e] = code;
    return e;
  }
};

TEST_F(LoadTest, LoadsTheOutlineOrTheSeamRun) {
  tamsu::store::BeginObject(p, 6);  // a piece
  const int16_t h = p.store.CurrentObject;
  for (const Pt& q : std::initializer_list<Pt>{{0, 0}, {10, 0}, {10, 10}, {0, 0}})
    Vertex(tamsu::store::ElemOutlineVertex, q.x, q.y, 1);
  p.store.ElemValue[p.store.ElemNext[tamsu::store::ServiceElement(p.store, h, 4)]] = 0;  // the run starts pen up
  p.crossings.Count = 5;
  LoadOutlineBuffer(p, h, 31);
  ASSERT_EQ(p.outline.Count, 4);
  EXPECT_EQ(p.crossings.Count, 0);
  EXPECT_EQ(p.outline.Pen[1], 0);
  EXPECT_EQ(p.outline.Pen[2], 1);
  EXPECT_EQ(p.outline.X[3], 10);
  EXPECT_EQ(p.outline.Y[3], 10);

  LoadOutlineBuffer(p, h, 62);  // no seams: an empty buffer
  EXPECT_EQ(p.outline.Count, 0);
  LoadOutlineBuffer(p, h, 0);   // no seams: the outline
  EXPECT_EQ(p.outline.Count, 4);

  Vertex(tamsu::store::ElemSeamVertex, 1, 1, 0);
  Vertex(tamsu::store::ElemSeamVertex, 9, 1, 1);
  for (int16_t mode : {int16_t{0}, int16_t{62}}) {
    LoadOutlineBuffer(p, h, mode);
    ASSERT_EQ(p.outline.Count, 2) << mode;
    EXPECT_EQ(p.outline.X[2], 9);
  }

  p.outline.Count = 3;
  p.crossings.Count = 2;
  LoadOutlineBuffer(p, 0, 31);  // no object: both buffers stay
  EXPECT_EQ(p.outline.Count, 3);
  EXPECT_EQ(p.crossings.Count, 2);
}

TEST_F(LoadTest, LongRunKeeps2558Points) {
  tamsu::store::BeginObject(p, 2);  // a pattern
  const int16_t h = p.store.CurrentObject;
  for (int i = 0; i < 3000; ++i) Vertex(tamsu::store::ElemOutlineVertex, static_cast<float>(i), 0, 1);
  LoadOutlineBuffer(p, h, 31);
  ASSERT_EQ(p.outline.Count, 2558);
  EXPECT_EQ(p.outline.X[2558], 2557);
}

}  // namespace
