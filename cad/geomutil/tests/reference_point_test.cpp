// The notch that stands for a side of a piece: a drawn notch stroke along
// the side, the one the perpendicular through the side's middle crosses, or
// else the stroke end nearest that middle; a stroke across the side, on
// another side, or moved to without drawing is none.

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "cad/geomutil/extents.h"
#include "cad/geomutil/reference_point.h"
#include "cad/geomutil/tests/store_objects_fixture.h"

namespace geomutiltest {
namespace {

using namespace tamsu::store;
using namespace tamsu::geomutil;

using ReferencePoint = StoreObjectsFixture;

// A notch stroke: moved to (x1, y1) with the pen up, drawn to (x2, y2) with
// the pen code `pen`.
struct Stroke {
  float x1, y1, x2, y2;
  float pen = 1;
};

TEST_F(ReferencePoint, TheNotchOfASideIsTheStrokeAlongItAtItsMiddle) {
  using Outline = std::vector<std::pair<float, float>>;
  const Outline kSquare = {{0, 0}, {40, 0}, {40, 30}, {0, 30}, {0, 0}};
  const Outline kTriangle = {{0, 0}, {40, 30}, {0, 30}, {0, 0}};  // the first side slants 3 in 4
  const Outline kRaised = {{0, 10}, {40, 10}, {40, 40}, {0, 40}, {0, 10}};  // the first side off the x axis
  const struct {
    const char* what;
    Outline outline;  // the side is its first two corners
    std::vector<Stroke> strokes;
    float wantX, wantY;  // the vertex found; none: NAN
  } kCases[] = {
      {"a notch at the side's middle", kSquare, {{22, 0, 18, 0}}, 22, 0},
      {"the stroke the middle's perpendicular crosses, before a nearer end", kSquare,
       {{16, 0, 12, 0}, {26, 0, 19, 0}}, 26, 0},
      {"away from the middle: the stroke's end nearer it", kSquare, {{4, 0, 8, 0}}, 8, 0},
      {"a notch across the side", kSquare, {{20, 0, 20, 2}}, NAN, NAN},
      {"a notch near the corner, on the next side", kSquare, {{40, 1, 40, 3}}, NAN, NAN},
      {"a stroke moved to, not drawn", kSquare, {{22, 0, 18, 0, 0}}, NAN, NAN},
      {"a pen code past 6", kSquare, {{22, 0, 18, 0, 7}}, NAN, NAN},
      {"pen code 6 with a tens digit", kSquare, {{22, 0, 18, 0, 16}}, 22, 0},
      {"a slanted side: the stroke along it at its middle", kTriangle, {{24, 18, 16, 12}}, 24, 18},
      {"a slanted side: a stroke across it", kTriangle, {{20, 15, 17, 19}}, NAN, NAN},
      {"a slanted side: a level stroke at its middle", kTriangle, {{22, 15, 18, 15}}, NAN, NAN},
      {"a slanted side: the stroke across its middle, not its end nearer it", kTriangle, {{28, 21, 18, 13.5f}}, 28, 21},
      {"a raised side: the stroke on it, not one beside it outside", kRaised, {{22, 10, 18, 10}, {22, 6, 18, 6}}, 22, 10},
  };
  for (const auto& c : kCases) {
    ResetElementStore(p, 0);
    const int16_t h = Object(KindPiece);
    std::vector<int16_t> corners;
    for (const auto& [x, y] : c.outline) corners.push_back(Vertex(ElemOutlineVertex, x, y, corners.empty() ? 0 : 2));
    int16_t want = 0;
    for (const Stroke& s : c.strokes) {
      const int16_t from = Vertex(ElemNotchVertex, s.x1, s.y1, 0), to = Vertex(ElemNotchVertex, s.x2, s.y2, s.pen);
      if (s.x1 == c.wantX && s.y1 == c.wantY) want = from;
      if (s.x2 == c.wantX && s.y2 == c.wantY) want = to;
    }
    UpdateObjectBounds(p, h);
    int16_t r = -1;
    ElementReferencePoint(p, 2, h, corners[0], r);
    EXPECT_EQ(r, want) << c.what;
  }
}

// A piece with no notches has no notch for its sides, whatever notch a
// piece after it holds at the same place.
TEST_F(ReferencePoint, APieceWithoutNotchesHasNoneForItsSides) {
  ResetElementStore(p, 0);
  std::vector<int16_t> first;
  for (int piece = 0; piece < 2; ++piece) {
    const int16_t h = Object(KindPiece);
    std::vector<int16_t> corners;
    for (const auto& [x, y] : {std::pair<float, float>{0, 0}, {40, 0}, {40, 30}, {0, 30}, {0, 0}})
      corners.push_back(Vertex(ElemOutlineVertex, x, y, corners.empty() ? 0 : 2));
    if (piece == 1) Vertex(ElemNotchVertex, 22, 0, 0), Vertex(ElemNotchVertex, 18, 0, 1);
    UpdateObjectBounds(p, h);
    if (piece == 0) first = {h, corners[0]};
  }
  int16_t r = -1;
  ElementReferencePoint(p, 2, first[0], first[1], r);
  EXPECT_EQ(r, 0);
}

}  // namespace
}  // namespace geomutiltest
