// The crossings of a shifted line with the current piece's outline, and the
// rule "Ino > 1" that tests by them.
#include <gtest/gtest.h>

#include <initializer_list>

#include "cad/geomutil/check_rules.h"
#include "cad/pieces/pieces.h"
#include "cad/program.h"
#include "cad/store/element_store.h"
#include "testing/program_fixture.h"

namespace {

using tamsu::pieces::IntersectOffsetLineWithOutline;

struct OutlineCrossingsTest : protamsu::testing::ProgramFixture {
  void SetUp() override {
    ProgramFixture::SetUp();
    UseOwnTools();
    tamsu::store::ResetElementStore(p, 0);
    p.layers.CurrentLayer = 1;
    tamsu::store::BeginObject(p, 6);  // a 20 x 10 rectangle
    for (auto [x, y] : std::initializer_list<std::pair<float, float>>{{0, 0}, {20, 0}, {20, 10}, {0, 10}, {0, 0}}) {
      float value = 1;
      const int16_t e = tamsu::store::AddObjectVertex(p, tamsu::store::ElemOutlineVertex, x, y, value, 0);
      p.store.ElemValue[e] = 1;
    }
  }
};

TEST_F(OutlineCrossingsTest, ShiftedLineLeftSideFirstThenRight) {
  const struct {
    const char* name;
    float x3, y3, offset;
    int16_t count;
    float y;  // the level of the crossings found, in drawing units
  } kCases[] = {
      {"through the point", 5, 5, 0, 2, 5},
      {"left side of the direction", 5, 2, 3, 2, 5},
      {"left misses, the right is taken", 5, 8, 4, 2, 4},
      {"both miss", 5, 5, 30, 0, 0},
      {"no shift, missing", 5, 15, 0, 0, 0},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.name);
    const int16_t n = IntersectOffsetLineWithOutline(p, 31, 0, 0, 1, 0, k.x3, k.y3, k.offset);
    ASSERT_EQ(n, k.count);
    ASSERT_EQ(p.crossings.Count, k.count);
    if (n == 0) continue;
    EXPECT_NEAR(p.crossings.X[1], 20, 1e-4f);  // in the order the outline passes them
    EXPECT_NEAR(p.crossings.X[2], 0, 1e-4f);
    EXPECT_NEAR(p.crossings.Y[1], k.y, 1e-4f);
    EXPECT_NEAR(p.crossings.Y[2], k.y, 1e-4f);
  }
  p.store.CurrentObject = 0;
  p.crossings.Count = 2;
  EXPECT_EQ(IntersectOffsetLineWithOutline(p, 31, 0, 0, 1, 0, 5, 5, 0), 0);
  EXPECT_EQ(p.crossings.Count, 0);
}

TEST_F(OutlineCrossingsTest, RuleInoAboveOneTestsTheShiftedLine) {
  tamsu::pieces::RegisterCheckRuleTests(p);
  auto& in = p.command.input;
  in.StepX[0] = 0, in.StepY[0] = 0, in.StepX[1] = 10, in.StepY[1] = 0, in.StepX[2] = 5, in.StepY[2] = 5;
  in.StepValue[3] = 2;
  EXPECT_TRUE(tamsu::geomutil::TypedValuePasses(p, "Ino > 1", 2));
  in.StepValue[3] = 40;
  EXPECT_FALSE(tamsu::geomutil::TypedValuePasses(p, "Ino > 1", 40));
}

}  // namespace
