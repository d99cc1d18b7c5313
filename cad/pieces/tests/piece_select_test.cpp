// The seam's control points of the current piece and the lookup of a seam
// vertex by its control number.
#include "cad/pieces/piece_select.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/element_store.h"
#include "testing/program_fixture.h"

namespace {

using tamsu::pieces::CollectPieceControlPoints;
using tamsu::pieces::FindPieceElementById;

struct PieceSelectTest : protamsu::testing::ProgramFixture {
  void SetUp() override {
    ProgramFixture::SetUp();
    UseOwnTools();
    tamsu::store::ResetElementStore(p, 0);
    p.layers.CurrentLayer = 1;
    tamsu::store::BeginObject(p, tamsu::store::KindPiece);
    int16_t n = 0;
    for (auto [x, y] : std::initializer_list<std::pair<float, float>>{{0, 0}, {20, 0}, {20, 10}, {0, 10}, {0, 0}}) {
      float value = 2;
      tamsu::store::AddObjectVertex(p, tamsu::store::ElemOutlineVertex, x, y, value, static_cast<int16_t>(-(++n)));
    }
  }
  // Seam vertices numbered as listed (0: a generated, unnumbered one).
  void Seam(std::initializer_list<int16_t> numbers) {
    float x = 0;
    for (int16_t number : numbers) {
      float value = 1;
      seam.push_back(tamsu::store::AddObjectVertex(p, tamsu::store::ElemSeamVertex, x, -1, value,
                                                   static_cast<int16_t>(-number)));
      x += 1;
    }
  }
  std::vector<int16_t> seam;
};

TEST_F(PieceSelectTest, SeamControlPointsInChainOrder) {
  Seam({10001, 0, 10002, 10003, 0, 10004});
  int16_t last = -1;
  CollectPieceControlPoints(p, last, 0);
  EXPECT_EQ(last, seam.back());
  const auto& t = p.drawing.TempPoints;
  ASSERT_EQ(t.Count, 4);
  const int16_t want[] = {seam[0], seam[2], seam[3], seam[5]};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(t.VertexElement[i], want[i - 1]);
    EXPECT_EQ(t.VertexNumber[i], 10000 + i);
    EXPECT_EQ(t.PenCode[i], 1);
  }
  CollectPieceControlPoints(p, last, 1);  // drawn: the same list
  EXPECT_EQ(t.Count, 4);
}

TEST_F(PieceSelectTest, NoSeamOrNoPieceAnswersZeroAndKeepsTheList) {
  tamsu::store::LoadCurveToTempPoints(p, p.store.CurrentObject);
  const int16_t count = p.drawing.TempPoints.Count;
  int16_t last = -1, e = -1;
  CollectPieceControlPoints(p, last, 1);
  EXPECT_EQ(last, 0);
  EXPECT_EQ(p.drawing.TempPoints.Count, count);
  FindPieceElementById(p, 3, e);
  EXPECT_EQ(e, 0);
  p.store.CurrentObject = 0;
  CollectPieceControlPoints(p, last, 0);
  FindPieceElementById(p, 3, e);
  EXPECT_EQ(last, 0);
  EXPECT_EQ(e, 0);
}

TEST_F(PieceSelectTest, SeamVertexByControlNumber) {
  Seam({10001, 0, 10002, 10003});
  const struct {
    int16_t n;
    int want;  // index into seam, -1 none
  } kCases[] = {{3, 3}, {1, 0}, {10002, 2}, {4, -1}, {0, 1}};
  for (const auto& c : kCases) {
    int16_t e = -1;
    FindPieceElementById(p, c.n, e);
    EXPECT_EQ(e, c.want < 0 ? 0 : seam[static_cast<size_t>(c.want)]) << c.n;
  }
}

}  // namespace
