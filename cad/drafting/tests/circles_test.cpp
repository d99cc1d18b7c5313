// The circles of LnCrFrm ("Cr", construction circles) and CirFrm ("Cir",
// pattern circles): every construction, the sides journaled, the cases with
// no circle, and the deletions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cad/drafting/palettes.h"
#include "cad/drafting/tests/drafting_fixture.h"

namespace tamsu::drafting {
namespace {

using testing::DraftingTest;

struct Circle {
  float x, y, r;
};

struct CircleTest : DraftingTest {
  void Run(std::span<const PaletteButton> palette, std::string_view control,
           std::initializer_list<std::string_view> inputs) {
    const PaletteButton* b = FindButton(palette, control);
    ASSERT_NE(b, nullptr) << control;
    Press(*b);
    for (std::string_view in : inputs) {
      if (in.front() == '@') {
        const size_t comma = in.find(',');
        run.Click(std::stof(std::string(in.substr(1, comma - 1))), std::stof(std::string(in.substr(comma + 1))));
      } else {
        run.Type(in);
      }
    }
  }
  std::vector<Circle> CirclesMade(size_t skip) const {
    std::vector<Circle> out;
    const std::vector<int16_t> all = Points();
    for (size_t i = skip; i < all.size(); ++i)
      if (p.store.ElemType[all[i]] == store::ElemCircle)
        out.push_back({p.store.ElemX[all[i]], p.store.ElemY[all[i]], p.store.ElemValue[all[i]]});
    return out;
  }
  void Reset() {
    for (int16_t e : Points()) store::DeletePoint(p, e);
  }
  int16_t Element(int16_t type, float x, float y, float v) { return store::AddPoint(p, type, x, y, v, 0); }
};

TEST_F(CircleTest, EachConstructionMakesItsCircle) {
  const struct {
    std::string_view control;
    std::initializer_list<std::string_view> inputs;
    bool found;
    Circle want;
    std::vector<std::string> records;  // the parameter records journaled before the command
  } kCases[] = {
      {"RadCnt", {"10", "0,0"}, true, {0, 0, 10}, {}},
      {"CntPos", {"1,1", "4,5"}, true, {1, 1, 5}, {}},
      {"Diameter", {"0,0", "6,8"}, true, {3, 4, 5}, {}},
      {"Pos3", {"1,0", "0,1", "-1,0"}, true, {0, 0, 1}, {}},
      {"Pos3", {"0,0", "1,1", "2,2"}, false, {}, {}},  // collinear
      {"Circum", {"31.4159265358979", "2,2"}, true, {2, 2, 5}, {}},
      {"RadPosPos", {"1", "0,0", "2,0"}, true, {1, 0, 1}, {}},
      {"RadPosPos", {"1", "0,0", "3,0"}, false, {}, {}},
      {"RadPosPos", {"1.41421356", "0,0", "2,0"}, true, {1, 1, 1.41421356f}, {}},  // left of the direction
      {"RadPosPos", {"1.41421356", "2,0", "0,0"}, true, {1, -1, 1.41421356f}, {}},
      {"RadPosPos", {"1.41421356", "1,0", "3,0"}, true, {2, 1, 1.41421356f}, {}},  // both ends off the origin
      {"RadPosPos", {"1", "0,0", "1,0"}, true, {0.5f, 0.8660254f, 1}, {}},          // points one apart
      // The circle about (30, 0) of radius 2 is picked near its left or right side.
      {"CntTan", {"20,0", "@28.1,0"}, true, {20, 0, 8}, {"-11,-1"}},
      {"CntTan", {"20,0", "@31.9,0"}, true, {20, 0, 12}, {"-11,1"}},
      {"CntTan", {"1,1", "@5,3"}, true, {1, 1, 4}, {}},  // the line x = 5
      {"CntTan", {"1,1", "@5,3", "20,0", "@28.1,0"}, true, {1, 1, 4}, {}},  // ends with its circle: no second one
      {"RadPosTan", {"5", "20,0", "@30,2"}, true, {23.8f, 3.25f, 5}, {"-11,-1"}},
      {"RadPosTan", {"5", "20,0", "@30,-2"}, true, {23.8f, -3.25f, 5}, {"-11,1"}},
      {"RadPosTan", {"1", "0,0", "@3,1"}, false, {}, {}},  // the line y = 1 is not there
      // From (31, 0) inside the circle, one from its centre: touching it inside.
      {"RadPosTan", {"1", "31,0", "@30,2"}, true, {30.5f, 0.8660254f, 1}, {"-11,1"}},
      // Through (3, 0) touching the line x = 5 above, off the foot's height.
      {"RadPosTan", {"1.5", "3,0", "@5,3"}, true, {3.5f, 1.4142136f, 1.5f}, {"-11,-1"}},
  };
  for (const auto& c : kCases) {
    Reset();
    Element(store::ElemCircle, 30, 0, 2);
    Element(store::ElemInfiniteLine, 1, 0, 5);
    const size_t before = run.Journal().size();
    Run(LineCirclePalette(), c.control, c.inputs);
    const std::vector<std::string> all = run.Journal();
    const std::vector<std::string> added(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    const std::vector<Circle> got = CirclesMade(2);
    ASSERT_EQ(got.size(), c.found ? 1u : 0u) << c.control;
    if (c.found) {
      EXPECT_NEAR(got[0].x, c.want.x, 0.01) << c.control;
      EXPECT_NEAR(got[0].y, c.want.y, 0.01) << c.control;
      EXPECT_NEAR(got[0].r, c.want.r, 1e-4) << c.control;
      ASSERT_GT(added.size(), c.records.size()) << c.control;
      EXPECT_EQ(std::vector<std::string>(added.begin(), added.begin() + static_cast<std::ptrdiff_t>(c.records.size())),
                c.records)
          << c.control;
      EXPECT_EQ(added[c.records.size()].rfind("0,\"Cr_" + std::string(c.control) + "\",", 0), 0u) << c.control;
    } else {
      EXPECT_TRUE(added.empty()) << c.control;
    }
  }
}

TEST_F(CircleTest, TouchingALineOrACircleFromAPoint) {
  // R = 1 through (0, 0) touching the line y = 1, picked right or left.
  const struct {
    float pickX;
    Circle want;
  } kLine[] = {{3, {1, 0, 1}}, {-3, {-1, 0, 1}}};
  for (const auto& c : kLine) {
    Reset();
    Element(store::ElemInfiniteLine, 0, 1, 1);
    Run(LineCirclePalette(), "RadPosTan", {"1", "0,0", "@" + std::to_string(c.pickX) + ",1"});
    const std::vector<Circle> got = CirclesMade(1);
    ASSERT_EQ(got.size(), 1u) << c.pickX;
    EXPECT_NEAR(got[0].x, c.want.x, 1e-4);
    EXPECT_NEAR(got[0].y, c.want.y, 1e-4);
  }
  // The circle about (30, 10) of radius 2, off the axes: from outside on
  // the side picked, and from inside (30, 11) touching it within.
  const struct {
    std::string_view radius, point, pick;
    Circle want;
  } kCircle[] = {
      {"5", "20,10", "@30,12", {23.8f, 13.25f, 5}},
      {"5", "20,10", "@30,8", {23.8f, 6.75f, 5}},
      {"1", "30,11", "@30,12", {30.8660254f, 10.5f, 1}},
  };
  for (const auto& c : kCircle) {
    Reset();
    Element(store::ElemCircle, 30, 10, 2);
    Run(LineCirclePalette(), "RadPosTan", {c.radius, c.point, c.pick});
    const std::vector<Circle> got = CirclesMade(1);
    ASSERT_EQ(got.size(), 1u) << c.point << " " << c.pick;
    EXPECT_NEAR(got[0].x, c.want.x, 0.01) << c.point << " " << c.pick;
    EXPECT_NEAR(got[0].y, c.want.y, 0.01) << c.point << " " << c.pick;
  }
  // A point on the line, or inside the circle with R not below its radius: no circle.
  const struct {
    std::string_view point, radius;
    int16_t type;
    Circle element;
    std::string pick;
  } kNone[] = {
      {"2,1", "1", store::ElemInfiniteLine, {0, 1, 1}, "@3,1"},
      {"30.5,0", "3", store::ElemCircle, {30, 0, 2}, "@30,2"},
      {"30.5,0", "2", store::ElemCircle, {30, 0, 2}, "@30,2"},
  };
  for (const auto& c : kNone) {
    Reset();
    Element(c.type, c.element.x, c.element.y, c.element.r);
    Run(LineCirclePalette(), "RadPosTan", {c.radius, c.point, c.pick});
    EXPECT_TRUE(CirclesMade(1).empty()) << c.point << " " << c.radius;
  }
}

TEST_F(CircleTest, PatternCirclesAreVerticesOfANewPattern) {
  EXPECT_EQ(FindButton(PatternCirclePalette(), "RadCnt")->steps[0].check, "> 0");
  Run(PatternCirclePalette(), "RadCnt", {"10", "0,0"});
  const int16_t h = p.store.CurrentObject;
  ASSERT_NE(h, 0);
  const int16_t v = p.store.ElemAttr[h];  // the object's end: its one vertex
  EXPECT_EQ(p.store.ElemType[v], store::ElemCircleVertex);
  EXPECT_EQ(p.store.ElemX[v], 0);
  EXPECT_EQ(p.store.ElemValue[v], 10);
  EXPECT_TRUE(Points().empty());
  EXPECT_EQ(NewLines().front(), "0,\"Cir_RadCnt\",2,2,1");
  // The pattern palette has no deletions: the verb is refused.
  messages.clear();
  auto& r = p.command.record;
  r.CommandPrefix = "Cir";
  r.CommandVerb = "ScrAllCrs";
  r.CommandDone = 0;
  RunGeoPatCommand(p);
  EXPECT_EQ(r.CommandDone, 0);
  EXPECT_EQ(messages, std::vector<int16_t>{1000});
}

TEST_F(CircleTest, DeletingOneCircleOrAllOfTheLayer) {
  Element(store::ElemCircle, 0, 0, 5);
  Element(store::ElemCircle, 50, 0, 5);
  Element(store::ElemPoint, 70, 0, 0);
  const size_t beforeDelete = run.Journal().size();
  Run(LineCirclePalette(), "DelCr", {"@5,0"});
  ASSERT_EQ(CirclesMade(0).size(), 1u);
  EXPECT_EQ(CirclesMade(0)[0].x, 50);
  const std::vector<std::string> all = run.Journal();
  EXPECT_TRUE(std::any_of(all.begin() + static_cast<std::ptrdiff_t>(beforeDelete), all.end(),
                          [](const std::string& l) { return l.rfind("0,\"Cr_DelCr\",", 0) == 0; }))
      << "the deletion is journaled for the replay";
  messageRecorder.answer = 7;
  Run(LineCirclePalette(), "ScrAllCrs", {});
  EXPECT_EQ(CirclesMade(0).size(), 1u);
  const size_t lines = run.Journal().size();
  messageRecorder.answer = 6;
  Run(LineCirclePalette(), "ScrAllCrs", {});
  EXPECT_TRUE(CirclesMade(0).empty());
  EXPECT_EQ(Points().size(), 1u);
  EXPECT_EQ(run.Journal().size(), lines + 1);
  EXPECT_EQ(messages, (std::vector<int16_t>{53, 53}));
}

}  // namespace
}  // namespace tamsu::drafting
