// The cut-line list of the edge closing: each cut line's segment of the
// polyline lies where the earlier closings put it, and a seventh cut line
// is refused.
#include "cad/pieces/cut_lines.h"

#include <gtest/gtest.h>

#include <vector>

#include "cad/pieces/tests/piece_builder.h"

namespace {

using namespace tamsu;

struct CutLineTest : piecetest::PieceTest {
  // The four picks of steps 2..5.
  void Picks(std::vector<std::pair<float, float>> pts) {
    auto& in = p.command.input;
    for (size_t i = 0; i < 4; ++i) in.StepX[i + 1] = pts[i].first, in.StepY[i + 1] = pts[i].second;
  }
};

TEST_F(CutLineTest, EachCutLineIsShownWithTheEarlierOnesClosed) {
  // The first closing carries (10, 0) -> (10, 10) onto (0, 0) -> (0, 10).
  Picks({{0, 0}, {0, 10}, {10, 0}, {10, 10}});
  pieces::StoreCutLine(p);
  Picks({{20, 0}, {20, 5}, {30, 0}, {30, 5}});
  pieces::StoreCutLine(p);
  ASSERT_EQ(p.command.interlude.CutLineCount, 2);
  const auto& line = p.redraw.PolylineBufferB;
  ASSERT_EQ(line.Count, 4);
  const float want[4][2] = {{0, 0}, {0, 10}, {10, 0}, {10, 5}};
  for (int16_t i = 1; i <= 4; ++i) {
    EXPECT_NEAR(line.X[i], want[i - 1][0], 1e-4) << i;
    EXPECT_NEAR(line.Y[i], want[i - 1][1], 1e-4) << i;
    EXPECT_EQ(line.Pen[i], (i - 1) % 2) << i;
  }
  EXPECT_EQ(p.pieces.CutLines.X[5], 20) << "the list keeps the picks as they were";
}

TEST_F(CutLineTest, ASeventhCutLineIsRefused) {
  for (int k = 0; k < pieces::kMaxCutLines; ++k) {
    Picks({{0, 0}, {0, 10}, {10, 0}, {10, 10}});
    pieces::StoreCutLine(p);
  }
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(p.command.interlude.CutLineCount, 6);
  pieces::StoreCutLine(p);
  EXPECT_EQ(messages, std::vector<int16_t>{pieces::kMsgTooManyCutLines});
  EXPECT_EQ(p.command.interlude.CutLineCount, 0) << "the command ends";
}

}  // namespace
