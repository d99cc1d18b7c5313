// The curve runs of digitized outlines: the ends of the run round a vertex,
// the stretch copied into the ChainBuffer with its curve flags, its limit,
// the nearest entry, and walks that end on a ring without a corner.
#include <gtest/gtest.h>

#include <vector>

#include "cad/digitizer/digitizer.h"
#include "cad/program.h"
#include "cad/store/curves.h"
#include "testing/program_fixture.h"

namespace {

using namespace tamsu;

constexpr int16_t kVertex = 64, kFirst = 1000;

struct CurveRunsTest : protamsu::testing::ProgramFixture {
  // A ring of elements from id 1000: type and curve value each, at (i, 0).
  void Ring(const std::vector<std::pair<int16_t, float>>& elements) {
    store::ElementStore& s = p.store;
    const auto n = static_cast<int16_t>(elements.size());
    for (int16_t k = 0; k < n; ++k) {
      const auto e = static_cast<int16_t>(kFirst + k);
      s.ElemType[e] = elements[static_cast<size_t>(k)].first;
      s.ElemValue[e] = elements[static_cast<size_t>(k)].second;
      s.ElemX[e] = k, s.ElemY[e] = 0;
      s.ElemNext[e] = static_cast<int16_t>(kFirst + (k + 1) % n);
      s.ElemPrev[e] = static_cast<int16_t>(kFirst + (k + n - 1) % n);
    }
  }
  static int16_t Id(int k) { return static_cast<int16_t>(kFirst + k); }
  std::vector<int16_t> Flags() {
    std::vector<int16_t> out;
    for (int16_t i = 1; i <= p.work.Chain.Count; ++i) out.push_back(p.work.Chain.SectionEnd[i]);
    return out;
  }
};

TEST_F(CurveRunsTest, TheRunOfAVertexEndsAtTheCornerBeforeAndTheLastCurveVertex) {
  // 0: another type, 1: corner C, 2-4: curve K, 5: corner D, 6: another type.
  Ring({{7, 0}, {kVertex, 0}, {kVertex, 1}, {kVertex, 11}, {kVertex, 21}, {kVertex, 10}, {7, 0}});
  int16_t first = 0, last = 0;
  for (int k : {2, 3, 4}) {
    digitizer::FindDigiCurveRunEnds(p, Id(k), first, last);
    EXPECT_EQ(first, Id(1)) << k;
    EXPECT_EQ(last, Id(4)) << k;
  }
  digitizer::FindDigiCurveRunEnds(p, Id(1), first, last);  // a corner is its own first end
  EXPECT_EQ(first, Id(1));
  EXPECT_EQ(last, Id(4));
  digitizer::FindDigiCurveRunEnds(p, Id(5), first, last);
  EXPECT_EQ(first, Id(5));
  EXPECT_EQ(last, Id(5));
  // A run right after an element of another type starts at its first curve vertex.
  Ring({{7, 0}, {kVertex, 1}, {kVertex, 1}, {kVertex, 0}});
  digitizer::FindDigiCurveRunEnds(p, Id(2), first, last);
  EXPECT_EQ(first, Id(1));
  EXPECT_EQ(last, Id(2));
  // No outline vertex, no run.
  digitizer::FindDigiCurveRunEnds(p, Id(0), first, last);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 0);
}

TEST_F(CurveRunsTest, WalksEndAfterOneTurnOfARingWithoutACorner) {
  Ring({{kVertex, 1}, {kVertex, 2}, {kVertex, 3}, {kVertex, 1}});
  int16_t first = 0, last = 0;
  digitizer::FindDigiCurveRunEnds(p, Id(2), first, last);
  EXPECT_EQ(first, Id(2));
  EXPECT_EQ(last, Id(1));
  int16_t nearest = -1;
  digitizer::CopyDigiOutlineStretch(p, Id(2), nearest, first, last);
  EXPECT_EQ(p.work.Chain.Count, 4) << "the whole ring once";
  EXPECT_EQ(nearest, 1);
  // A stretch whose end is not on the ring stops where it began.
  digitizer::CopyDigiOutlineStretch(p, Id(2), nearest, Id(0), 30000);
  EXPECT_EQ(p.work.Chain.Count, 4);
}

TEST_F(CurveRunsTest, TheStretchTakesCurveVerticesWithTheirFlags) {
  const struct {
    const char* what;
    std::vector<float> codes;  // of the vertices after `from`
    std::vector<int16_t> flags;
    int16_t count;
  } kCases[] = {
      {"kind-coded: only 5 and 6", {1, 5, 6, 0, 6}, {1, 0, 1, 1}, 4},
      {"plain: every curve vertex", {1, 2, 0, 3}, {1, 1, 1, 1}, 4},
      {"halves round to even: 4.5 is a 4, 5.5 a 6", {4.5f, 5.5f, 0}, {1, 1}, 2},
  };
  for (const auto& c : kCases) {
    std::vector<std::pair<int16_t, float>> ring{{kVertex, 0}};
    for (float code : c.codes) ring.push_back({kVertex, code});
    ring.push_back({7, 0});
    Ring(ring);
    int16_t nearest = 0;
    digitizer::CopyDigiOutlineStretch(p, Id(2), nearest, Id(0), Id(static_cast<int>(c.codes.size())));
    EXPECT_EQ(p.work.Chain.Count, c.count) << c.what;
    EXPECT_EQ(Flags(), c.flags) << c.what;
    EXPECT_EQ(p.work.Chain.X[1], 0.0f) << "from is always the first point";
    EXPECT_EQ(p.work.Chain.Fixed[1], 1);
    EXPECT_EQ(p.work.Chain.Fixed[c.count], 1);
  }
  // The stretch ends at 1,278 points; a vertex far from all gives none.
  std::vector<std::pair<int16_t, float>> many{{kVertex, 0}};
  for (int k = 0; k < 1400; ++k) many.push_back({kVertex, 1});
  Ring(many);
  int16_t nearest = 0;
  digitizer::CopyDigiOutlineStretch(p, Id(700), nearest, Id(0), Id(1400));
  EXPECT_EQ(p.work.Chain.Count, 1278);
  EXPECT_EQ(nearest, 701);
  Ring({{kVertex, 0}, {kVertex, 1}, {kVertex, 0}});
  p.store.ElemX[Id(5)] = 1e6f;
  digitizer::CopyDigiOutlineStretch(p, Id(5), nearest, Id(0), Id(2));
  EXPECT_EQ(nearest, 0);
}

// Refitted while its point is dragged, the stretch is held at its two ends
// only: its inner points follow the curve, whatever an earlier command left
// in the buffer.
TEST_F(CurveRunsTest, TheRefittedStretchIsHeldOnlyAtItsEnds) {
  Ring({{kVertex, 0}, {kVertex, 1}, {kVertex, 1}, {kVertex, 1}, {kVertex, 1}, {7, 0}});
  store::ChainBuffer& c = p.work.Chain;
  for (int16_t i = 1; i <= 8; ++i) c.Fixed[i] = 1;
  int16_t nearest = 0;
  digitizer::CopyDigiOutlineStretch(p, Id(2), nearest, Id(0), Id(4));
  ASSERT_EQ(c.Count, 5);
  store::RegenerateCurve(p, 0);
  const store::AuxPointBuffer& a = p.work.Aux;
  std::vector<float> held;
  for (int16_t i = 1; i <= a.Count; ++i)
    if (a.FixedMark[i] != 0) held.push_back(a.X[i]);
  EXPECT_EQ(held, (std::vector<float>{0, 4}));
}

}  // namespace
