// The fillet construction: its centre between lines and circles (through
// Cr_RadTanLnCr), the trim of Arc_Bend on a pattern run, the hand-over to
// the bends of the piece and mold families, and the cases that change
// nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cad/drafting/palettes.h"
#include "cad/drafting/tests/drafting_fixture.h"
#include "cad/store/store_state.h"

namespace tamsu::drafting {
namespace {

using testing::DraftingTest;

struct Xy {
  float x, y;
};
struct Vertex {
  int16_t type;
  float x, y, value;
};

struct FilletTest : DraftingTest {
  // Runs the command with radius r, the two picks and the fourth point.
  bool Direct(std::string_view name, float r, int16_t e1, Xy k1, int16_t e2, Xy k2, Xy p4 = {}) {
    auto& in = p.command.input;
    in.StepValue[0] = r;
    in.StepPickElement[1] = e1;
    in.StepPickElement[2] = e2;
    in.StepX[1] = k1.x;
    in.StepY[1] = k1.y;
    in.StepX[2] = k2.x;
    in.StepY[2] = k2.y;
    in.StepX[3] = p4.x;
    in.StepY[3] = p4.y;
    auto& rec = p.command.record;
    rec.CommandName = std::string(name);
    rec.CommandPrefix = rec.CommandName.substr(0, rec.CommandName.find('_'));
    rec.CommandVerb = rec.CommandName.substr(rec.CommandName.find('_') + 1);
    rec.CommandDone = 0;
    RunGeoPatCommand(p);
    return rec.CommandDone != 0;
  }
  int16_t Element(int16_t type, float x, float y, float v) { return store::AddPoint(p, type, x, y, v, 0); }
  void Reset() {
    for (int16_t e : Points()) store::DeletePoint(p, e);
  }
  // The run (0, 10) - (0, 0) - (10, 0) as a new pattern; its three vertices.
  std::array<int16_t, 3> Corner() {
    p.store.CurrentObject = 0;
    p.store.InsertAnchors[1] = 0;
    p.command.record.CommandFamily = "Pat";
    std::array<int16_t, 3> v{};
    const Xy at[] = {{0, 10}, {0, 0}, {10, 0}};
    for (size_t i = 0; i < 3; ++i) {
      float value = i == 0 ? 0.0f : 1.0f;
      v[i] = store::AddObjectVertex(p, store::ElemOutlineVertex, at[i].x, at[i].y, value, 0);
    }
    return v;
  }
  std::vector<Vertex> Vertices() const {
    std::vector<Vertex> out;
    const auto& s = p.store;
    const int16_t h = s.CurrentObject, end = s.ElemAttr[h];
    int16_t e = h;
    for (int k = 0; k < 4; ++k) e = s.ElemNext[e];
    while (e != end) {
      e = s.ElemNext[e];
      out.push_back({s.ElemType[e], s.ElemX[e], s.ElemY[e], s.ElemValue[e]});
    }
    return out;
  }
};

TEST_F(FilletTest, TheCentreTouchesBothElementsOnTheSideOfThePicks) {
  const float r6 = std::sqrt(6.0f), r7 = std::sqrt(7.0f);
  struct Elem {
    int16_t type;
    float a, b, c;
  };
  const Elem xAxis{store::ElemInfiniteLine, 0, 1, 0}, yAxis{store::ElemInfiniteLine, 1, 0, 0};
  const Elem y4{store::ElemInfiniteLine, 0, 1, 4}, circle0{store::ElemCircle, 0, 0, 2};
  const Elem circle6{store::ElemCircle, 6, 0, 2}, x1{store::ElemInfiniteLine, 0, 1, 1};
  const Elem unit{store::ElemCircle, 0, 0, 1}, circle3{store::ElemCircle, 3, 0, 2}, up3{store::ElemCircle, 0, 3, 2};
  const Elem line60{store::ElemInfiniteLine, -0.8660254f, 0.5f, 0};  // through the origin at 60 degrees
  const float s5 = std::sqrt(5.0f), q = std::sqrt(56.0f) / 6;
  const struct {
    float r;
    Elem e1;
    Xy k1;
    Elem e2;
    Xy k2;
    bool found;
    Xy want;
    std::string record;
  } kCases[] = {
      {1, xAxis, {3, 0}, yAxis, {0, 3}, true, {1, 1}, "-13,1,1,0"},
      {1, xAxis, {3, 0}, yAxis, {0, -3}, true, {1, -1}, "-13,-1,1,0"},
      {1, xAxis, {3, 0}, x1, {0, 1}, false, {}, ""},  // parallel
      {1.5f, y4, {3, 4}, circle0, {1.5f, 1.3f}, true, {r6, 2.5f}, "-13,1,-1,1"},
      {1.5f, y4, {-3, 4}, circle0, {-1.5f, 1.3f}, true, {-r6, 2.5f}, "-13,-1,-1,1"},
      {1.5f, circle0, {1.5f, 1.3f}, y4, {3, 4}, true, {r6, 2.5f}, "-13,1,-1,1"},  // either order
      {2, circle0, {1.8f, 0.9f}, circle6, {4.2f, 0.9f}, true, {3, r7}, "-13,-1,1,1"},
      {2, circle0, {1.8f, -0.9f}, circle6, {4.2f, -0.9f}, true, {3, -r7}, "-13,1,1,1"},
      {4, y4, {0.5f, 4}, circle0, {0.3f, -0.5f}, false, {}, "-13,1,-1,-1"},  // M inside the circle, R too large
      // Exactly the gap between two circles: one centre, on the axis.
      {1, circle0, {1.8f, 0.1f}, circle6, {4.2f, 0.1f}, true, {3, 0}, "-13,-1,1,1"},
      // Touching circles, the fillet inside the first and outside the second
      // (or inside both) where they touch; the cosine rounds past 1 (or -1).
      {0.2f, unit, {0.5f, 0.5f}, {store::ElemCircle, 4, 0, 3}, {0.5f, -0.5f}, true, {0.8f, 0}, "-13,0,-1,1"},
      {0.1f, unit, {-0.5f, 0.5f}, {store::ElemCircle, 1.5f, 0, 2.5f}, {-0.5f, -0.5f}, true, {-0.9f, 0}, "-13,0,-1,-1"},
      // Overlapping circles, the fillet outside the first and inside the
      // second: 2.5 from (0, 0), 1.5 from the second's centre; then turned
      // a quarter about the origin.
      {0.5f, circle0, {2.3f, 1.0f}, circle3, {2.3f, 1.4f}, true, {13.0f / 6, q}, "-13,-1,1,-1"},
      {0.5f, circle0, {-1.0f, 2.3f}, up3, {-1.4f, 2.3f}, true, {-q, 13.0f / 6}, "-13,-1,1,-1"},
      // A line across the circle: outside it beyond the line, and inside it
      // on the line through its centre.
      {1, x1, {3, 1}, circle0, {1.2f, 1.6f}, true, {s5, 2}, "-13,1,1,1"},
      {1, xAxis, {1.5f, 0}, circle0, {0.5f, 1.9f}, true, {0, 1}, "-13,1,1,-1"},
      // The midpoint on the circle counts as inside: no room in the cap.
      {1, x1, {-1, 2}, circle0, {1, 2}, false, {}, "-13,0,1,0"},
      // Lines at 60 degrees: in their sharp and in their wide angle.
      {1, xAxis, {5, 0}, line60, {2.5f, 4.330127f}, true, {1.7320508f, 1}, "-13,1,-1,0"},
      {1, xAxis, {-5, 0}, line60, {2.5f, 4.330127f}, true, {-0.5773503f, 1}, "-13,1,1,0"},
  };
  for (const auto& c : kCases) {
    Reset();
    p.drafting.MacroParameters = {0, 0, 0};
    const size_t before = run.Journal().size();
    const int16_t e1 = Element(c.e1.type, c.e1.a, c.e1.b, c.e1.c), e2 = Element(c.e2.type, c.e2.a, c.e2.b, c.e2.c);
    EXPECT_EQ(Direct("Cr_RadTanLnCr", c.r, e1, c.k1, e2, c.k2), c.found) << c.record;
    const std::vector<std::string> all = run.Journal();
    const std::vector<std::string> added(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    EXPECT_EQ(added, c.record.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.record})
        << c.record;
    const std::vector<int16_t> pts = Points();
    ASSERT_EQ(pts.size(), c.found ? 3u : 2u) << c.record;
    if (!c.found) continue;
    EXPECT_NEAR(p.store.ElemX[pts[2]], c.want.x, 1e-3) << c.record;
    EXPECT_NEAR(p.store.ElemY[pts[2]], c.want.y, 1e-3) << c.record;
    EXPECT_EQ(p.store.ElemValue[pts[2]], c.r);
  }
  // The same element picked twice: no fillet.
  Reset();
  const int16_t e = Element(store::ElemInfiniteLine, 0, 1, 0);
  EXPECT_FALSE(Direct("Cr_RadTanLnCr", 1, e, {1, 0}, e, {3, 0}));
}

TEST_F(FilletTest, BendTrimsACornerOfARunToTheFilletArc) {
  const struct {
    bool secondFirst;  // picked on the second segment first
    Xy p4;
    std::vector<Vertex> want;
  } kCases[] = {
      {false, {1, 1}, {{31, 0, 10, 0}, {31, 0, 2, 1}, {32, 2, 2, 2}, {32, 180, 270, -1}, {31, 2, 0, 0}, {31, 10, 0, 1}}},
      {true, {1, 1}, {{31, 0, 10, 0}, {31, 0, 2, 1}, {32, 2, 2, 2}, {32, 180, 270, -1}, {31, 2, 0, 0}, {31, 10, 0, 1}}},
      // Outside the corner: the other arc (270 degrees), each segment keeping its part at the corner.
      {false, {5, 5}, {{32, 2, 2, 2}, {32, -90, 180, -1}, {31, 0, 2, 0}, {31, 0, 0, 1}, {31, 2, 0, 1}}},
  };
  for (const auto& c : kCases) {
    const std::array<int16_t, 3> v = Corner();
    const int16_t h = p.store.CurrentObject;
    p.command.input.StepPickObject[1] = p.command.input.StepPickObject[2] = h;
    const bool done = c.secondFirst ? Direct("Arc_Bend", 2, v[1], {5, 0}, v[0], {0, 5}, c.p4)
                                    : Direct("Arc_Bend", 2, v[0], {0, 5}, v[1], {5, 0}, c.p4);
    ASSERT_TRUE(done) << c.secondFirst;
    const std::vector<Vertex> got = Vertices();
    ASSERT_EQ(got.size(), c.want.size()) << c.secondFirst;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].type, c.want[i].type) << c.secondFirst << " vertex " << i;
      EXPECT_NEAR(got[i].x, c.want[i].x, 1e-4) << c.secondFirst << " vertex " << i;
      EXPECT_NEAR(got[i].y, c.want[i].y, 1e-4) << c.secondFirst << " vertex " << i;
      EXPECT_EQ(got[i].value, c.want[i].value) << c.secondFirst << " vertex " << i;
    }
  }
}

TEST_F(FilletTest, BendBetweenASegmentAndAnArcCutsTheArcAtItsNearerEnd) {
  // (-10, 0) - (0, 0), then the arc about (5, 0) of radius 5 from 180 to 90
  // degrees, clockwise up from the corner.
  p.store.CurrentObject = 0;
  p.store.InsertAnchors[1] = 0;
  p.command.record.CommandFamily = "Pat";
  const Vertex run[] = {{31, -10, 0, 0}, {31, 0, 0, 1}, {32, 5, 0, 5}, {32, 180, 90, -1}};
  std::vector<int16_t> v;
  for (const Vertex& r : run) {
    float value = r.value;
    v.push_back(store::AddObjectVertex(p, r.type, r.x, r.y, value, 0));
  }
  p.command.input.StepPickObject[1] = p.command.input.StepPickObject[2] = p.store.CurrentObject;
  canvas.BackColor = p.shell.layout.BackgroundColour;
  canvas.Cls();
  ASSERT_TRUE(Direct("Arc_Bend", 1, v[2], {0.67f, 2.5f}, v[0], {-5, 0}, {-0.5f, 0.5f}));
  const float cx = 5 - std::sqrt(35.0f);  // the centre (cx, 1) lies 6 from the arc's centre
  const float t2 = 180 - std::atan2(1.0f, 5 - cx) / 0.017453292f;
  const Vertex want[] = {{31, -10, 0, 0}, {31, cx, 0, 1}, {32, cx, 1, 1}, {32, 270, 180 + t2, -1},
                         {32, 5, 0, 5}, {32, t2, 90, -1}};
  const std::vector<Vertex> got = Vertices();
  ASSERT_EQ(got.size(), std::size(want));
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].type, want[i].type) << i;
    EXPECT_NEAR(got[i].x, want[i].x, 2e-3) << i;
    EXPECT_NEAR(got[i].y, want[i].y, 2e-3) << i;
    EXPECT_EQ(got[i].value, want[i].value) << i;
  }
  // The arc's kept part is drawn again: the pixels about it, left of its
  // centre and above the fillet.
  int lit = 0;
  for (int y = 2; y <= 6; ++y)
    for (int x = 0; x <= 5; ++x) {
      const platform::PixelPoint at = canvas.ToPixel(x, y);
      lit += canvas.PixelColour(at.x, at.y) != canvas.BackColor ? 1 : 0;
    }
  EXPECT_GE(lit, 4);
}

TEST_F(FilletTest, BendThroughThePaletteJournalsItsSidesBeforeTheCommand) {
  Corner();  // the current pattern, whose segments the picks find
  PressPaletteButton(p, "ArcFrm", "Bend");
  run.Type("2");
  run.Click(0, 5);
  run.Click(5, 0);
  run.Type("1,1");
  EXPECT_EQ(NewLines(), (std::vector<std::string>{"-13,1,1,0", "0,\"Arc_Bend\",4,2,1", "3,2", "6,1,1", "6,1,2",
                                                  "101,1,1,\"1,1\""}));
  const std::vector<Vertex> got = Vertices();
  ASSERT_EQ(got.size(), 6u);
  EXPECT_EQ(got[3].x, 180);
  EXPECT_EQ(got[3].y, 270);
  EXPECT_EQ(p.command.record.CurrentStep, 2);  // repeats at the first pick, keeping the radius
}

TEST_F(FilletTest, BendChangesNothingWhenItCannotFinish) {
  // A fillet too large for the segments, and a store without room for the edit.
  for (bool full : {false, true}) {
    const std::array<int16_t, 3> v = Corner();
    const std::vector<Vertex> before = Vertices();
    const int32_t count = p.store.FreeElementCount;
    if (full) p.store.FreeElementCount = store::kFreeCountFloor + 2;
    messages.clear();
    EXPECT_FALSE(Direct("Arc_Bend", full ? 2.0f : 20.0f, v[0], {0, 5}, v[1], {5, 0}, {1, 1})) << full;
    const std::vector<Vertex> after = Vertices();
    ASSERT_EQ(after.size(), before.size()) << full;
    for (size_t i = 0; i < after.size(); ++i) {
      EXPECT_EQ(after[i].x, before[i].x);
      EXPECT_EQ(after[i].y, before[i].y);
    }
    EXPECT_EQ(messages, full ? std::vector<int16_t>{16} : std::vector<int16_t>{}) << full;
    p.store.FreeElementCount = count;
  }
}

TEST_F(FilletTest, TheBendsOfOtherFamiliesTakeTheFilletFromTheAuxBuffer) {
  const std::array<int16_t, 3> v = Corner();
  const std::vector<Vertex> before = Vertices();
  ASSERT_TRUE(Direct("Mod_BendCorner", 2, v[0], {0, 5}, v[1], {5, 0}, {1, 1}));
  const auto& aux = p.work.Aux;
  ASSERT_EQ(aux.Count, 5);
  const Xy want[] = {{0, 2}, {2, 2}, {2, aux.Y[3]}, {180, 270}, {2, 0}};
  for (int16_t i = 1; i <= 5; ++i) {
    EXPECT_NEAR(aux.X[i], want[i - 1].x, 1e-4) << i;
    EXPECT_NEAR(aux.Y[i], want[i - 1].y, 1e-4) << i;
  }
  EXPECT_EQ(Vertices().size(), before.size());  // the caller edits its own outline
  // A verb without "Bend" does nothing and is done; no tangent point leaves the count at 1.
  EXPECT_TRUE(Direct("Mld_Other", 2, v[0], {0, 5}, v[1], {5, 0}, {1, 1}));
  EXPECT_EQ(aux.Count, 5);
  EXPECT_FALSE(Direct("Mld_Bend", 20, v[0], {0, 5}, v[1], {5, 0}, {1, 1}));
  EXPECT_EQ(aux.Count, 1);
  // No centre at all (one element picked twice): none.
  EXPECT_FALSE(Direct("Mld_Bend", 2, v[0], {0, 5}, v[0], {0, 6}, {1, 1}));
  EXPECT_EQ(aux.Count, 0);
}

}  // namespace
}  // namespace tamsu::drafting
