// The molds of a layer: written as point triples (the outline, its inner
// polyline and text, the end line; a mold of no height is not written; an
// item 5 mm beyond the outline still belongs to it, 6 mm is a mold of its
// own) and laid out side by side from the layout origin.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cad/geomutil/text_store.h"
#include "cad/plot/mold_triples.h"
#include "cad/store/tests/draw_fixture.h"
#include "common/vb_text_file.h"
#include "platform/paths.h"

namespace {

using namespace tamsu;

struct MoldTest : storetest::DrawFixture {
  void SetUp() override {
    DrawFixture::SetUp();
    geomutil::OpenTextStore(p);
  }
  void Polyline(std::vector<std::pair<float, float>> pts) {
    for (size_t i = 0; i < pts.size(); ++i) Point(store::ElemMoldVertex, pts[i].first, pts[i].second, i ? 1.f : 0.f);
  }
  void Rectangle(float x0, float y0, float x1, float y1) { Polyline({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}); }
  void Text(float x, float y, const std::string& record, float n) {
    geomutil::WriteTextRecord(p, n, record);
    Point(store::ElemMoldText, x, y, n);
  }
  std::vector<std::string> Triples() {
    const char* path = "C:\\ProTamsu\\Temp\\Mold.txt";
    {
      vb::TextWriter w(path);
      p.plot.MoldFile = &w;
      p.plot.MoldFileMode = 1;
      p.plot.MoldCount = 0;
      plot::WritePatternPointTriples(p, 1);
      p.plot.MoldFileMode = 0;
      p.plot.MoldFile = nullptr;
      w.Close();
    }
    std::ifstream in(platform::HostPath(path), std::ios::binary);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l.substr(0, l.size() - 1));
    return lines;
  }
};

TEST_F(MoldTest, AMoldIsItsOutlineThenWhatLiesInside) {
  Rectangle(0, 0, 100, 50);
  Polyline({{20, 20}, {30, 20}});
  Text(40, 30, "A'`2'`0'`40'`30", 1);
  EXPECT_EQ(Triples(), (std::vector<std::string>{"-50,50,100", "-25,25,100", "-50,-25,0", "50,-25,6", "50,25,6",
                                                 "-50,25,6", "-50,-25,6", "-30,-5,40", "-20,-5,46", "-10,5,50",
                                                 "2,0,\"A\"", "0,0,-1"}));
  EXPECT_EQ(p.plot.MoldCount, 1);
}

TEST_F(MoldTest, WhatBelongsToAMold) {
  Rectangle(0, 0, 100, 50);
  Polyline({{105, 10}, {105, 20}});  // 5 mm beyond: inside
  Polyline({{106, 30}, {106, 45}});  // 6 mm beyond: a mold of its own
  const auto lines = Triples();
  // The line 6 mm beyond is a mold of its own, which has no width and so is
  // not written.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "0,0,-1"), 1);
  EXPECT_EQ(p.plot.MoldCount, 1);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "55,-15,40"), lines.end());
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "56,5,40"), lines.end());
}

// An item reaching exactly the tolerance beyond the outline, on any side,
// still belongs to the mold.
TEST_F(MoldTest, AnItemRightAtTheToleranceBelongs) {
  Rectangle(0, 0, 100, 50);
  Polyline({{-5.1f, 10}, {-5.1f, 20}});  // left
  Polyline({{105.1f, 10}, {105.1f, 20}});  // right
  Polyline({{10, -5.1f}, {20, -5.1f}});  // below
  Polyline({{10, 55.1f}, {20, 55.1f}});  // above
  const auto lines = Triples();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "0,0,-1"), 1);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.ends_with(",40"); }), 4)
      << "each line starts inside the mold";
}

TEST_F(MoldTest, NothingForALayerWithoutMolds) {
  Point(store::ElemPoint, 1, 1, 0);
  p.plot.MoldLayoutOrigin = {1, 1};
  EXPECT_TRUE(Triples().empty());
  EXPECT_EQ(p.plot.MoldLayoutOrigin, (std::array<float, 2>{1, 1}));
}

TEST_F(MoldTest, MoldsAreLaidOutInARow) {
  p.settings.UnitFactor = 10;  // centimetres: a gap of 2.5
  Rectangle(-50, -40, -30, -30);  // 20 x 10
  Rectangle(10, 10, 40, 50);      // 30 x 40, the larger: first
  Plot();
  p.plot.MoldLayoutOrigin = {2.5f, 2.5f};
  plot::WritePatternPointTriples(p, 1);
  const auto segs = Segments();
  ASSERT_EQ(segs.size(), 8u);
  const auto minX = [&](size_t from) {
    float m = 1e9f;
    for (size_t i = from; i < from + 4; ++i) m = std::min({m, segs[i].x1, segs[i].x2});
    return m;
  };
  EXPECT_FLOAT_EQ(minX(0), 2.5f);
  EXPECT_FLOAT_EQ(segs[0].y1, 2.5f);
  EXPECT_FLOAT_EQ(minX(4), 2.5f + 30 + 2.5f);
  EXPECT_FLOAT_EQ(p.plot.MoldLayoutOrigin[0], 2.5f + 30 + 2.5f + 20 + 2.5f + 2.5f);
}

}  // namespace
