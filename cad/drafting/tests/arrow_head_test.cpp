// The arrow head: its four strokes, recorded while strokes are collected,
// and nothing during a replay that is not shown.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cad/drafting/drafting.h"
#include "cad/program.h"
#include "cad/store/draw_elements.h"
#include "testing/program_fixture.h"

namespace {

using tamsu::drafting::DrawArrowHead;

struct ArrowHeadTest : protamsu::testing::ProgramFixture {
  void SetUp() override {
    ProgramFixture::SetUp();
    p.drawing.output.ViewProcessMode = 2;  // collect the strokes
    p.outline.Count = 0;
  }
};

TEST_F(ArrowHeadTest, FourStrokesFromTheTipOpeningTowardsTheFromPoint) {
  const struct {
    const char* name;
    float x1, y1, x2, y2;  // from point, tip
    double back;           // the direction from the tip back to the from point, degrees
  } kCases[] = {
      {"pointing along +x", 0, 0, 10, 0, 180},
      {"pointing down, away from the origin", 3, 4, 3, -6, 90},
      {"pointing up and right", 1, 2, 4, 6, 180 + 53.130102354},
  };
  const double kDegrees[] = {-10, -5, 5, 10};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The buffer still holds the flags of an earlier outline.
    p.outline.Count = 0;
    for (int i = 1; i <= 8; ++i) p.outline.Pen[i] = 1;
    DrawArrowHead(p, c.x1, c.y1, c.x2, c.y2, 2, 0xFFFFFF);
    const tamsu::drafting::OutlineBuffer& o = p.outline;
    ASSERT_EQ(o.Count, 8);
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE(kDegrees[k]);
      const int tip = 2 * k + 1, end = tip + 1;
      EXPECT_EQ(o.X[tip], c.x2);
      EXPECT_EQ(o.Y[tip], c.y2);
      EXPECT_EQ(o.Pen[tip], 0);
      EXPECT_EQ(o.Pen[end], 1);
      const double a = (c.back + kDegrees[k]) * 3.14159265358979 / 180;
      EXPECT_NEAR(o.X[end], c.x2 + 2 * std::cos(a), 1e-5);
      EXPECT_NEAR(o.Y[end], c.y2 + 2 * std::sin(a), 1e-5);
    }
  }
}

TEST_F(ArrowHeadTest, NothingWithoutDirectionOrDuringAnUnshownReplay) {
  DrawArrowHead(p, 3, 4, 3, 4, 2, 0xFFFFFF);
  EXPECT_EQ(p.outline.Count, 0);

  p.command.ReplayState[0] = 1;
  p.drawing.output.ViewProcessMode = 0;
  p.drawing.devices.CadPict = &canvas;  // the drawing area, where a shown replay draws
  const uint64_t before = canvas.ChangeCount();
  DrawArrowHead(p, 0, 0, 0.5f, 0, 50, 0x00FF00);
  EXPECT_EQ(canvas.ChangeCount(), before);
  p.drawing.output.ViewProcessMode = 1;  // "View Process": drawn, not collected
  DrawArrowHead(p, 0, 0, 0.5f, 0, 50, 0x00FF00);
  EXPECT_GT(canvas.ChangeCount(), before) << "drawn";
  EXPECT_EQ(p.outline.Count, 0);
}

TEST_F(ArrowHeadTest, AReplayCollectingStrokesRecordsThem) {
  p.command.ReplayState[0] = 1;
  DrawArrowHead(p, 0, 0, 10, 0, 2, 0xFFFFFF);
  EXPECT_EQ(p.outline.Count, 8);
}

TEST_F(ArrowHeadTest, RecordingStopsNear1024Points) {
  p.outline.Count = 1022;
  DrawArrowHead(p, 0, 0, 10, 0, 2, 0xFFFFFF);
  EXPECT_EQ(p.outline.Count, 1024);  // the first stroke still fits, the others are only drawn
}

TEST_F(ArrowHeadTest, TheStoreDrawsItsArrowsWithIt) {
  // The piece-text lines and grain lines ask the store's figure table.
  tamsu::drafting::RegisterDrawers(p);
  tamsu::store::DrawArrowHeadFigure(p, 0, 0, 0, 10, 1, 0xFFFFFF);
  ASSERT_EQ(p.outline.Count, 8);
  EXPECT_EQ(p.outline.Y[1], 10);
  EXPECT_EQ(messages, std::vector<int16_t>{});
}

}  // namespace
