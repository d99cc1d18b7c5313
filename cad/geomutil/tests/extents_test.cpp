// Object extents: points, arcs through their quadrant points, circles,
// figures of symbols and notches, the signed area, dimensions and texts.

#include <gmock/gmock.h>

#include <cmath>

#include "cad/drafting/drafting.h"
#include "cad/geomutil/extents.h"
#include "cad/geomutil/tests/store_objects_fixture.h"

namespace geomutiltest {
namespace {

using namespace tamsu::store;
using tamsu::geomutil::UpdateObjectBounds;

using Extents = StoreObjectsFixture;

struct V {
  int16_t type;
  float x, y, code;
};

TEST_F(Extents, ExtentByElementType) {
  const float c30 = std::cos(30 * 3.14159265358979f / 180), s200 = std::sin(200 * 3.14159265358979f / 180);
  const struct {
    const char* what;
    std::vector<V> vertices;
    std::array<float, 4> want;  // x min, x max, y min, y max
  } kCases[] = {
      {"no counted vertex", {}, {0, 0, 0, 0}},
      {"a lone notch adds nothing", {{ElemNotchVertex, 5, 5, 1}}, {0, 0, 0, 0}},
      {"outline points", {{ElemOutlineVertex, -1, 2, 0}, {ElemOutlineVertex, 4, -3, 1}}, {-1, 4, -3, 2}},
      {"quarter arc", {{ElemArcVertex, 0, 0, 1}, {ElemArcVertex, 0, 90, -1}}, {0, 1, 0, 1}},
      {"arc through 90 and 180", {{ElemArcVertex, 0, 0, 1}, {ElemArcVertex, 30, 200, -1}}, {-1, c30, s200, 1}},
      {"arc given backwards", {{ElemArcVertex, 0, 0, 1}, {ElemArcVertex, 200, 30, -1}}, {-1, c30, s200, 1}},
      {"arc through 0", {{ElemArcVertex, 0, 0, 1}, {ElemArcVertex, -30, 30, -1}}, {c30, 1, -0.5f, 0.5f}},
      {"circle", {{ElemCircleVertex, 10, 10, 5}}, {5, 15, 5, 15}},
      {"symbol figure", {{ElemSymbolVertex, 1, 1, 0}, {ElemSymbolVertex, 3, 2, 1}}, {1, 3, 1, 2}},
  };
  for (const auto& c : kCases) {
    const int16_t h = Object(KindPiece);
    for (const V& v : c.vertices) Vertex(v.type, v.x, v.y, v.code);
    UpdateObjectBounds(p, h);
    const auto got = Extent(h);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[static_cast<size_t>(i)], c.want[static_cast<size_t>(i)], 1e-5) << c.what << " " << i;
  }
}

// A damaged arc with angles far beyond a turn is measured in bounded time:
// past five quadrant points they only repeat.
TEST_F(Extents, ArcWithWildAnglesEndsItsQuadrantWalk) {
  const struct {
    float start, end;
  } kCases[] = {{1e10f, 2e10f}, {0, 1e12f}, {-1e30f, 1e30f}};
  for (const auto& c : kCases) {
    const int16_t h = Object(KindPiece);
    Vertex(ElemArcVertex, 0, 0, 1);
    Vertex(ElemArcVertex, c.start, c.end, -1);
    UpdateObjectBounds(p, h);
    for (float v : Extent(h)) EXPECT_LE(std::fabs(v), 1.0f) << c.start << " " << c.end;
  }
}

TEST_F(Extents, AreaOfTheOutlineGivesItsDirection) {
  const int16_t h = Object(KindPiece);
  for (const V& v : std::vector<V>{{ElemOutlineVertex, 0, 0, 0},
                                   {ElemOutlineVertex, 10, 0, 1},
                                   {ElemOutlineVertex, 10, 10, 1},
                                   {ElemOutlineVertex, 0, 10, 1},
                                   {ElemOutlineVertex, 0, 0, 1}})
    Vertex(v.type, v.x, v.y, v.code);
  UpdateObjectBounds(p, h);
  const int16_t s1 = p.store.ElemNext[h];
  EXPECT_EQ(p.store.ElemValue[s1], -100);  // counter-clockwise
  EXPECT_EQ(p.drawing.DrawnObjectArea, -100);
  EXPECT_EQ(Extent(h), (std::array<float, 4>{0, 10, 0, 10}));
}

TEST_F(Extents, UntouchedWhenTheEndReferenceIsNoElement) {
  const int16_t h = Object(KindPiece);
  Vertex(ElemOutlineVertex, 3, 3, 0);
  p.store.ElemX[h] = 7;
  p.store.ElemAttr[h] = 40000;
  UpdateObjectBounds(p, h);
  EXPECT_EQ(p.store.ElemX[h], 7);
  UpdateObjectBounds(p, 0);  // nothing for no object
}

// The store's last id, 32767, is an element like any other: an object
// ending there is measured through it.
TEST_F(Extents, AnObjectEndingAtTheLastIdIsMeasured) {
  ElementStore& s = p.store;
  const int16_t h = Object(KindPiece);
  const int16_t e = Vertex(ElemOutlineVertex, 3, 4, 0);
  const int16_t last = kElemHi;
  ASSERT_NE(e, last);
  ASSERT_NE(s.ElemNext[e], last);
  // Element 32767 taken from the free ring and linked in behind the vertex.
  s.ElemNext[s.ElemPrev[last]] = s.ElemNext[last];
  s.ElemPrev[s.ElemNext[last]] = s.ElemPrev[last];
  s.ElemNext[last] = s.ElemNext[e], s.ElemPrev[last] = e;
  s.ElemPrev[s.ElemNext[e]] = last, s.ElemNext[e] = last;
  s.ElemType[last] = ElemOutlineVertex, s.ElemX[last] = 5, s.ElemY[last] = -1, s.ElemValue[last] = 1;
  s.ElemAttr[h] = last;
  UpdateObjectBounds(p, h);
  EXPECT_EQ(Extent(h), (std::array<float, 4>{3, 5, -1, 4}));
}

// No object, or a header freed since: nothing is measured, neither the
// header's box nor the area of the object last measured.
TEST_F(Extents, NothingIsMeasuredForNoObjectOrAFreedOne) {
  const int16_t h = Object(KindPiece);
  Vertex(ElemOutlineVertex, 0, 0, 0);
  Vertex(ElemOutlineVertex, 10, 0, 1);
  Vertex(ElemOutlineVertex, 0, 10, 1);
  Vertex(ElemOutlineVertex, 0, 0, 1);
  UpdateObjectBounds(p, h);
  const float area = p.drawing.DrawnObjectArea;
  ASSERT_NE(area, 0);
  p.store.ElemType[h] = 0;  // freed: the type is cleared, the fields stay
  p.store.ElemX[h] = 7;
  for (const int16_t e : {h, int16_t{0}}) {
    SCOPED_TRACE(e);
    UpdateObjectBounds(p, e);
    EXPECT_EQ(p.store.ElemX[h], 7);
    EXPECT_EQ(p.drawing.DrawnObjectArea, area);
  }
}

TEST_F(Extents, DimensionIsMeasuredByItsOwnerAndKeepsItsArea) {
  const int16_t h = Object(KindDimension);
  const int16_t s1 = p.store.ElemNext[h], s2 = p.store.ElemNext[s1];
  p.store.ElemAttr[s2] = 0x00FF00 * 10 + 3;
  p.store.ElemValue[s1] = 42;
  p.store.ElemValue[h] = 9;
  static int32_t colour;
  colour = -1;
  tamsu::geomutil::RegisterExtentMeasurers(
      p,
      [](tamsu::Program& q, int16_t d, int32_t c) {
        colour = c;
        q.settings.DisplayDigits = 5;
        q.store.ElemX[d] = -1;
      },
      tamsu::drafting::TextFrameCorners);
  p.settings.DisplayDigits = 2;
  UpdateObjectBounds(p, h);
  EXPECT_EQ(colour, 0x00FF00);
  EXPECT_EQ(p.store.ElemX[h], -1);
  EXPECT_EQ(p.store.ElemValue[s1], 42);
  EXPECT_EQ(p.store.ElemValue[h], 9);
  EXPECT_EQ(p.settings.DisplayDigits, 2);
}

TEST_F(Extents, TextStartsFromItsFrameAndAddsItsOutline) {
  const int16_t h = Object(KindText);
  Vertex(ElemTextAnchor, 0, 0, 1);
  Vertex(ElemOutlineVertex, 30, -4, 0);  // the outline of its second section
  tamsu::geomutil::RegisterExtentMeasurers(p, tamsu::drafting::MeasureDimension,
                          [](tamsu::Program&, int16_t, std::array<float, 4>& x, std::array<float, 4>& y) {
                            x = {0, 20, 20, 0};
                            y = {0, 0, 5, 5};
                            return true;
                          });
  UpdateObjectBounds(p, h);
  EXPECT_EQ(Extent(h), (std::array<float, 4>{0, 30, -4, 5}));
  EXPECT_EQ(p.store.ElemValue[h], 10);  // the middle of the frame

  // Without a frame (the framer has none) only the outline counts: no box
  // at the origin, and the header's value is kept.
  tamsu::geomutil::RegisterExtentMeasurers(p, tamsu::drafting::MeasureDimension,
                          [](tamsu::Program&, int16_t, std::array<float, 4>&, std::array<float, 4>&) { return false; });
  UpdateObjectBounds(p, h);
  EXPECT_EQ(Extent(h), (std::array<float, 4>{30, 30, -4, -4}));
  EXPECT_EQ(p.store.ElemValue[h], 10);
}

}  // namespace
}  // namespace geomutiltest
