// Notch marks: the thirteen shapes point by point with their pen codes, the
// notch square into pieces of either orientation, the settings journaled
// once and restored by the replay, the shapes that add nothing, and the
// notch counter of version-4 journals.
#include "cad/pieces/piece_notches.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/grading/replay.h"
#include "cad/pieces/tests/piece_builder.h"
#include "cad/store/layers.h"
#include "common/vb_text_file.h"

namespace {

using namespace tamsu;

struct P3 {
  float x, y;
  int16_t pen;
};

struct NotchTest : piecetest::PieceTest {
  void SetUp() override {
    PieceTest::SetUp();
    p.settings.UnitFactor = 1;
    auto& s = p.seams;
    s.NotchLength = 10, s.ConcaveWidth = 4, s.ButtonAngle = 90, s.ButtonAlign = 0, s.YLength = 3;
  }
  std::vector<P3> Buffer() const {
    std::vector<P3> out;
    for (int16_t i = 1; i <= p.outline.Count; ++i) out.push_back({p.outline.X[i], p.outline.Y[i], p.outline.Pen[i]});
    return out;
  }
  // The notch vertices of the current piece.
  std::vector<P3> Notches() const {
    std::vector<P3> out;
    const auto& s = p.store;
    const int16_t h = s.CurrentObject, end = store::ObjectEnd(s, h);
    for (int16_t e = s.ElemNext[h]; e != 0; e = s.ElemNext[e]) {
      if (s.ElemType[e] == store::ElemNotchVertex) out.push_back({s.ElemX[e], s.ElemY[e], static_cast<int16_t>(s.ElemValue[e])});
      if (e == end) break;
    }
    return out;
  }
  void Crossings(float bx, float by, float dx, float dy) {
    auto& c = p.crossings;
    c.Count = 2;
    c.X[1] = bx, c.Y[1] = by, c.X[2] = dx, c.Y[2] = dy;
  }
};

void ExpectPoints(const std::vector<P3>& got, const std::vector<P3>& want, const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-3) << what << " point " << i + 1;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-3) << what << " point " << i + 1;
    EXPECT_EQ(got[i].pen, want[i].pen) << what << " point " << i + 1;
  }
}

TEST_F(NotchTest, TheThirteenShapes) {
  const float r = 3 * std::sqrt(2.0f) / 2, q = std::sqrt(2.0f);
  const struct {
    int16_t type;
    int16_t align;
    std::vector<P3> points;
  } kShapes[] = {
      {1, 0, {{0, 0, 0}, {10, 0, 3}}},
      {2, 0, {{0, 0, 0}, {10, 0, 1}}},
      {3, 0, {{0, -2, 0}, {10, 0, 1}, {0, 2, 1}}},
      {4, 0, {{0, -15, 0}, {10, -5, 1}, {10, 5, 1}, {0, 15, 1}}},
      {5, 0, {{0, 0, 0}, {10, 0, 1}, {10 + r, r, 3}}},
      {6, 0, {{0, 0, 0}, {10, 0, 1}, {10 + r, -r, 3}}},
      {7, 0, {{2, 0, 0}, {-2, 0, 1}, {0, 0, 1}, {0, 10, 1}, {2, 10, 1}, {-2, 10, 1}}},
      {7, 1, {{2, -10, 0}, {-2, -10, 1}, {0, -10, 1}, {0, 0, 1}, {2, 0, 1}, {-2, 0, 1}}},
      {7, 2, {{2, -5, 0}, {-2, -5, 1}, {0, -5, 1}, {0, 5, 1}, {2, 5, 1}, {-2, 5, 1}}},
      {8, 0, {{0, 0, 0}, {5, 0, 8}}},
      {9, 0, {{0, 0, 0}, {5, 0, 9}}},
      {10, 0, {}},
      {11, 0, {{-1, 0, 0}, {1, 0, 1}, {-1, 2.5f, 1}, {1, 2.5f, 1}, {-1, 5, 1}, {1, 5, 1}, {-1, 7.5f, 1}, {1, 7.5f, 1},
               {-1, 10, 1}, {1, 10, 1}}},
      {12, 0, {{0, 0, 0}, {2, 0, 7}, {0, 0, 0}, {0, 10, 1}}},
      {13, 0, {{0, -2, 0}, {8, -2, 1}, {8 + q, -q, 1}, {10, 0, 1}, {8 + q, q, 1}, {8, 2, 1}, {0, 2, 1}}},
  };
  for (const auto& c : kShapes) {
    p.seams.NotchType = c.type;
    p.seams.ButtonAlign = c.align;
    p.outline.Count = 0;
    EXPECT_EQ(pieces::BuildNotchShape(p, 0, 0, 10, 0, 10), !c.points.empty()) << c.type;
    ExpectPoints(Buffer(), c.points, "shape " + std::to_string(c.type) + " align " + std::to_string(c.align));
  }
  // Shape 13 narrower than wide: half the length is the width.
  p.seams.NotchType = 13;
  p.seams.ConcaveWidth = 30;
  ASSERT_TRUE(pieces::BuildNotchShape(p, 0, 0, 10, 0, 10));
  EXPECT_NEAR(Buffer().front().y, -2.5f, 1e-4);
  // Shape 3 without a width: the base twice the depth.
  p.seams.NotchType = 3;
  p.seams.ConcaveWidth = 0;
  ASSERT_TRUE(pieces::BuildNotchShape(p, 0, 0, 10, 0, 10));
  ExpectPoints(Buffer(), {{0, -10, 0}, {10, 0, 1}, {0, 10, 1}}, "shape 3 without width");
}

TEST_F(NotchTest, ShapesThreeAndFourPointIntoPiecesOfEitherOrientation) {
  for (bool clockwise : {false, true}) {
    store::ResetElementStore(p, 0);
    p.layers.CurrentLayer = 1;
    if (clockwise) Piece({{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}});
    else Piece({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    for (int16_t type : {3, 4}) {
      p.seams.NotchType = type;
      Crossings(5, 0, 7, -3);  // the direction point is ignored: the notch is square to the edge
      int16_t mode = 1;
      pieces::BuildOutlineMark(p, mode);
      EXPECT_NEAR(p.crossings.X[2], 5, 1e-4) << clockwise << " " << type;
      EXPECT_NEAR(p.crossings.Y[2], 10, 1e-4) << clockwise << " " << type << ": into the piece";
    }
    EXPECT_EQ(Notches().size(), 7u) << clockwise;
  }
}

TEST_F(NotchTest, ANotchAtTheNotchLengthOrFiveMillimetres) {
  Piece({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  p.seams.NotchType = 2;
  p.seams.NotchLength = 0;
  Crossings(0, 5, 3, 9);
  int16_t mode = 1;
  pieces::BuildOutlineMark(p, mode);
  ExpectPoints(Notches(), {{0, 5, 0}, {3, 9, 1}}, "5 mm towards the direction point");
  EXPECT_EQ(p.outline.Count, 0) << "the buffer is emptied";
}

TEST_F(NotchTest, ShapesThatBuildNothingAddAndJournalNothing) {
  command::SelectLayer(p, 8, 0);
  p.command.MacroLayer = 8;
  Piece({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  ASSERT_NE(p.store.CurrentObject, 0);
  for (int16_t type : {10, 0, 14, -1}) {
    p.seams.NotchType = type;
    // A shape left in the buffer is not added either.
    p.outline.Count = 2;
    p.outline.X[1] = 0, p.outline.Y[1] = 0, p.outline.Pen[1] = 0;
    p.outline.X[2] = 1, p.outline.Y[2] = 1, p.outline.Pen[2] = 1;
    for (int16_t mode : {0, 1, 2}) {
      Crossings(5, 0, 5, 3);
      int16_t m = mode;
      pieces::BuildOutlineMark(p, m);
    }
  }
  EXPECT_TRUE(Notches().empty());
  std::vector<std::string> lines;
  vb::TextReader in(store::LayerMacroFile(8));
  while (!in.Eof()) lines.push_back(in.LineInput());
  for (const std::string& l : lines) EXPECT_FALSE(l.starts_with("-4")) << l;
}

// A notch needs both its points: with one crossing or none, from the pick
// or from the direction, nothing is added, whatever an earlier notch left.
TEST_F(NotchTest, FewerThanTwoCrossingsAddNothing) {
  Piece({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  p.seams.NotchType = 2;
  for (const int16_t count : {1, 0}) {
    for (const int16_t mode : {1, 2}) {
      SCOPED_TRACE(std::to_string(count) + " crossings, mode " + std::to_string(mode));
      Crossings(5, 0, 5, 3);
      p.crossings.Count = count;
      int16_t m = mode;
      pieces::BuildOutlineMark(p, m);
      EXPECT_TRUE(Notches().empty());
    }
  }
}

TEST_F(NotchTest, TheSettingsAreJournaledOnceAndTheReplayRestoresThem) {
  grading::RegisterReplayRecords(p);
  pieces::RegisterNotchRecords(p);
  command::SelectLayer(p, 8, 0);
  p.command.MacroLayer = 8;
  Piece({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  ASSERT_NE(p.store.CurrentObject, 0);
  std::vector<std::string> before;
  {
    vb::TextReader in(store::LayerMacroFile(8));
    while (!in.Eof()) before.push_back(in.LineInput());
  }
  p.seams.NotchType = 13;
  p.seams.NotchLength = 6;
  p.seams.ConcaveWidth = 2;
  Crossings(5, 0, 5, 3);
  int16_t mode = 1;
  pieces::BuildOutlineMark(p, mode);
  p.command.record.RecordFromStep = 2;  // the command's repetition
  Crossings(6, 0, 6, 3);
  pieces::BuildOutlineMark(p, mode);
  p.command.record.RecordFromStep = 0;
  p.seams.NotchType = 7;
  p.seams.ButtonAlign = 2;
  p.seams.ButtonAngle = 45;
  p.seams.NotchValueName = "Waist/4";
  Crossings(7, 0, 7, 3);
  pieces::BuildOutlineMark(p, mode);
  std::vector<std::string> lines;
  {
    vb::TextReader in(store::LayerMacroFile(8));
    while (!in.Eof()) lines.push_back(in.LineInput());
  }
  EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(before.size()), lines.end()),
            (std::vector<std::string>{"-44,2", "-41,13,6", "-43,2,45", "-42,7,\"Waist/4\""}));
  // The replay reads them back.
  p.seams = {};
  p.command.MacroLayer = 0;
  grading::ReplayLayerMacro(p);
  EXPECT_EQ(p.seams.NotchType, 7);
  EXPECT_EQ(p.seams.ConcaveWidth, 2);
  EXPECT_EQ(p.seams.ButtonAlign, 2);
  EXPECT_EQ(p.seams.ButtonAngle, 45);
  EXPECT_EQ(p.seams.NotchValueName, "Waist/4");
}

TEST_F(NotchTest, TheNotchCounterFollowsTheHighestNotchNumber) {
  const int16_t h = Piece({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  const int16_t s3 = store::ServiceElement(p.store, h, 3);
  int16_t count = 0;
  p.store.ElemNumber[s3] = 7;
  pieces::MarkPieceChain(p, count);
  EXPECT_EQ(p.store.ElemNumber[s3], 7) << "no notch: the counter stays";
  p.files.GraphFileVersion = 4;
  p.seams.NotchType = 2;
  Crossings(5, 0, 5, 3);
  int16_t mode = 2;
  pieces::BuildOutlineMark(p, mode);
  const std::vector<P3> n = Notches();
  ASSERT_EQ(n.size(), 2u);
  // A higher number from elsewhere (a merged drawing) is found on a recount.
  const int16_t last = static_cast<int16_t>(p.store.ElemAttr[s3]);
  p.store.ElemNumber[last] = 20050;
  p.pieces.NotchCounterCache = {0, 0};
  pieces::MarkPieceChain(p, count);
  EXPECT_EQ(p.store.ElemNumber[s3], 20050);
  // Nothing changed since: no walk.
  p.store.ElemNumber[last] = 20070;
  pieces::MarkPieceChain(p, count);
  EXPECT_EQ(p.store.ElemNumber[s3], 20050);
}

// A version-4 journal replayed onto a piece whose notch counter lags behind
// its notches (a merged drawing): the new notch is numbered on from the
// highest notch; a later drawing trusts the counter.
TEST_F(NotchTest, AVersion4ReplayNumbersANewNotchOnFromTheHighest) {
  const struct {
    int16_t version;
    int16_t first;
  } kCases[] = {{4, 20051}, {6, 20002}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.version);
    store::ResetElementStore(p, 0);
    p.pieces.NotchCounterCache = {0, 0};
    p.files.GraphFileVersion = 6;
    const int16_t h = Piece({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    const int16_t s3 = store::ServiceElement(p.store, h, 3);
    p.seams.NotchType = 2;
    Crossings(5, 0, 5, 3);
    int16_t mode = 2;
    pieces::BuildOutlineMark(p, mode);
    const int16_t old = static_cast<int16_t>(p.store.ElemAttr[s3]);
    p.store.ElemNumber[old] = 20050;
    p.store.ElemNumber[s3] = 20001;
    p.files.GraphFileVersion = c.version;
    p.command.ReplayState[1] = 1;  // the journal's lines are re-issued: vertices are numbered
    Crossings(10, 5, 7, 5);
    mode = 2;
    pieces::BuildOutlineMark(p, mode);
    p.command.ReplayState[1] = 0;
    const int16_t last = static_cast<int16_t>(p.store.ElemAttr[s3]);
    ASSERT_NE(last, old);
    EXPECT_EQ(p.store.ElemNumber[last], c.first) << "the new notch's numbered point";
    EXPECT_EQ(p.store.ElemNumber[s3], c.first) << "the counter on it";
  }
}

}  // namespace
