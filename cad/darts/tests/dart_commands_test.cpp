// The dart commands on a journaled layer, started from the palette's
// buttons: what each makes of the piece, the replay making the same in the
// base size and in another size (the piece is graded by a size code), and
// the refusals leaving store and journal as they were.
#include "cad/darts/darts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "cad/darts/dart_form.h"
#include "cad/darts/tests/dart_fixture.h"
#include "cad/seams/notch_form.h"
#include "cad/seams/seams.h"
#include "cad/store/element_store.h"
#include "cad/store/store_debug.h"
#include "cad/words/messages.h"
#include "common/vb_text_file.h"
#include "testing/seam_sides.h"

namespace {

using namespace tamsu;
namespace cmd = tamsu::command;

using darttest::Distance;
using darttest::Has;
using darttest::Places;
using darttest::Vertex;

struct DartCommandTest : darttest::DartFixture {
  // A 40 x 30 piece (its right side typed with the size code A unless not
  // `graded`) with a corner at (20, 0) and a dart of apex (20, 10) between
  // (18, 0) and (22, 0) when `dart`.
  void Piece(bool dart, bool graded = true) {
    const std::string right = graded ? "40+A" : "40";
    if (dart)
      DartFixture::Piece({"0,0", "18,0", "20,10", "22,0", right + ",0", right + ",30", "0,30"});
    else
      DartFixture::Piece({"0,0", "20,0", right + ",0", right + ",30", "0,30"});
  }

  // The journal as a version-4 drawing left it, each line `from` read as
  // `to`, replayed.
  void ReplayAsVersion4(std::vector<std::string> lines, const std::string& from = "", const std::string& to = "") {
    lines.insert(lines.begin(), "-1002,4");
    for (std::string& l : lines)
      if (!from.empty() && l == from) l = to;
    {
      vb::TextWriter out(store::LayerMacroFile(p.layers.CurrentLayer));
      for (const std::string& l : lines) out.Print(l);
    }
    replay.Regenerate();
  }
};


// The dart opened 20 from its pivot: legs of 20, their ends |w| apart, in
// ring order after the corner before them, the tip on their bisector at the
// tip distance; a negative width opens it towards the other side, a tip
// distance of 0 puts the tip on the pivot. On a side that runs down or
// left the leg end met first is still the one nearer that corner.
TEST_F(DartCommandTest, OpenDartCutsTheDartItsWidthAndTipDistanceGive) {
  const struct {
    const char* at;
    const char* pivot;
    float cornerX, cornerY;  // the vertex the new ones follow
    const char* width;
    const char* tip;
  } kCases[] = {{"25,0", "25,20", 20, 0, "4", "15"},    {"25,0", "25,20", 20, 0, "-4", "15"},
                {"25,0", "25,20", 20, 0, "4", "0"},     {"0,15", "20,15", 0, 30, "4", "15"},
                {"0,15", "20,15", 0, 30, "-4", "15"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.at) + " " + c.width + " " + c.tip);
    Fresh();
    Piece(false);
    const size_t before = Outline().size();
    Press("OpenDart", {c.at, c.pivot, c.tip, c.width, "Y"});
    const std::vector<Vertex> v = Outline();
    ASSERT_EQ(v.size(), before + 3);
    size_t i = 0;
    while (i < v.size() && !(v[i].x == c.cornerX && v[i].y == c.cornerY)) ++i;
    ASSERT_LT(i + 3, v.size());
    const Vertex a = v[i + 1], tip = v[i + 2], b = v[i + 3];
    const float w = std::fabs(std::stof(c.width));
    const std::string at = c.at, pivot = c.pivot;
    const float px = std::stof(pivot), py = std::stof(pivot.substr(pivot.find(',') + 1));
    const float ax = std::stof(at), ay = std::stof(at.substr(at.find(',') + 1));
    EXPECT_NEAR(std::hypot(a.x - px, a.y - py), 20, 1e-3);
    EXPECT_NEAR(std::hypot(b.x - px, b.y - py), 20, 1e-3);
    EXPECT_NEAR(std::hypot(a.x - b.x, a.y - b.y), w, 1e-3);
    EXPECT_LT(std::hypot(a.x - c.cornerX, a.y - c.cornerY), std::hypot(b.x - c.cornerX, b.y - c.cornerY))
        << "the legs in ring order";
    const Vertex picked = std::stof(c.width) > 0 ? a : b;
    EXPECT_NEAR(std::hypot(picked.x - ax, picked.y - ay), 0, 1e-3)
        << "the picked point is the first leg end of a positive width, the second of a negative one";
    EXPECT_NEAR(std::hypot(tip.x - px, tip.y - py), std::stof(c.tip), 1e-3);
    EXPECT_NEAR(std::hypot(tip.x - a.x, tip.y - a.y), std::hypot(tip.x - b.x, tip.y - b.y), 1e-3);
    ReplaysAlike();
  }
}

// The journal drawn in the base size and regraded into size L makes what
// the same commands drawn live in size L make, with the dart's values typed
// as size codes.
TEST_F(DartCommandTest, TheBaseJournalRegradedIsTheLiveDrawingOfAnotherSize) {
  const struct {
    bool dart;
    const char* control;
    std::vector<std::string> inputs;
  } kCases[] = {
      {false, "OpenDart", {"25,0", "25,20", "15", "A+2", "Y"}},
      {true, "TuckDart", {"@40,30", "@0,30", "A+5", "3", "10", "20,10", "@20,10", "@22,0", "1"}},
      {true, "RotateDart", {"10,30", "20,10", "A+8", "@20,10", "@22,0"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.control);
    std::string live;
    for (const int16_t size : {int16_t{3}, int16_t{1}}) {
      Fresh();
      p.sizeTable.CurrentSize = size;
      Piece(c.dart, false);
      Press(c.control, c.inputs);
      EXPECT_EQ(p.command.record.CommandName, "");
      if (size == 3) live = store::DumpStore(p);
    }
    p.sizeTable.CurrentSize = 3;
    replay.Regenerate();
    EXPECT_EQ(store::DumpStore(p), live);
  }
}

// A first leg end on an existing vertex keeps that vertex, which takes the
// piece's next number; the journal keeps the number the click picked, so
// the replay finds the same vertex again. A version-4 drawing replaced that
// vertex by the new leg end.
TEST_F(DartCommandTest, AReusedVertexIsRenumberedAndThePickedNumberJournaled) {
  Piece(false);
  const std::vector<Vertex> before = Outline();
  const int16_t counter = p.store.ElemNumber[store::ServiceElement(p.store, PieceId(), 1)];
  int16_t old = 0;
  for (const Vertex& v : before)
    if (v.x == 20 && v.y == 0) old = v.number;
  ASSERT_NE(old, 0);
  Press("OpenDart", {"@20,0", "20,20", "15", "4", "Y"});
  const std::vector<Vertex> after = Outline();
  ASSERT_EQ(after.size(), before.size() + 2) << "only the tip and the second leg end are new";
  for (const Vertex& v : after) {
    if (v.x == 20 && v.y == 0) {
      EXPECT_EQ(v.number, counter + 1);
    }
  }
  const std::vector<std::string> j = replay.Journal();
  size_t k = 0;
  while (k < j.size() && j[k].find("Dat_OpenDart") == std::string::npos) ++k;
  ASSERT_LT(k + 1, j.size());
  const std::string step1 = j[k + 1];
  EXPECT_EQ(step1.substr(step1.rfind(',') + 1), std::to_string(old)) << step1;
  ReplaysAlike();
  // A version-4 drawing put a new leg end there and dropped the old vertex:
  // still one vertex at (20, 0).
  ReplayAsVersion4(j);
  const std::vector<Vertex> v4 = Outline();
  EXPECT_EQ(v4.size(), before.size() + 2);
  EXPECT_EQ(std::count_if(v4.begin(), v4.end(), [](const Vertex& v) { return v.x == 20 && v.y == 0; }), 1);
  EXPECT_EQ(store::CheckRing(p), "");
}

// A piece whose vertex counter has reached the top of its range: the
// reused vertex takes the top number, never one past it.
TEST_F(DartCommandTest, ARenumberedVertexStopsAtTheCountersTop) {
  Piece(false);
  p.store.ElemNumber[store::ServiceElement(p.store, PieceId(), 1)] = 32767;
  Press("OpenDart", {"@20,0", "20,20", "15", "4", "Y"});
  bool found = false;
  for (const Vertex& v : Outline()) {
    if (v.x == 20 && v.y == 0) {
      EXPECT_EQ(v.number, 32767);
      found = true;
    }
  }
  EXPECT_TRUE(found);
}

// OpenDart1 reshapes the side after the dart: the corner (40, 0) moves so
// that it keeps its distances from the opened leg end and from the fixed
// end (40, 30); the vertices between the corner and a fixed end further on
// turn with it. OpenDart2 opens the dart evenly about (25, 0) and reshapes
// both sides alike; a second side whose control point is not on it leaves
// the first side as it was too.
TEST_F(DartCommandTest, OpenDart1And2ReshapeTheSidesToFollowTheLegs) {
  Piece(false);
  const size_t before = Outline().size();
  Press("OpenDart1", {"25,0", "25,20", "15", "4", "@40,30", "@40,0"});
  std::vector<Vertex> v = Outline();
  ASSERT_EQ(v.size(), before + 3);
  size_t i = 0;
  while (i < v.size() && !(v[i].x == 20 && v[i].y == 0)) ++i;
  ASSERT_LT(i + 5, v.size());
  const Vertex leg = v[i + 3], corner = v[i + 4], fixed = v[i + 5];
  EXPECT_EQ(fixed.x, 40);
  EXPECT_EQ(fixed.y, 30);
  EXPECT_NEAR(std::hypot(corner.x - leg.x, corner.y - leg.y), 15, 1e-3) << "the corner keeps its distance from the leg";
  EXPECT_NEAR(std::hypot(corner.x - 40, corner.y - 30), 30, 1e-3);
  EXPECT_GT(std::fabs(corner.x - 40) + std::fabs(corner.y), 0.01) << "the corner moved";
  ReplaysAlike();
  // The fixed end (0, 30) further on: the vertex (40, 30) between the corner
  // and it turns with the corner about the fixed end.
  Fresh();
  Piece(false);
  Press("OpenDart1", {"25,0", "25,20", "15", "4", "@0,30", "@40,0"});
  v = Outline();
  ASSERT_EQ(v.size(), before + 3);
  i = 0;
  while (i < v.size() && !(v[i].x == 20 && v[i].y == 0)) ++i;
  ASSERT_LT(i + 6, v.size());
  {
    const Vertex moved = v[i + 4], between = v[i + 5], end = v[i + 6];
    EXPECT_NEAR(std::hypot(end.x, end.y - 30), 0, 1e-3) << "the fixed end stays";
    EXPECT_NEAR(std::hypot(moved.x - end.x, moved.y - end.y), 50, 1e-3);
    EXPECT_GT(std::fabs(moved.x - 40) + std::fabs(moved.y), 0.01) << "the corner moved";
    EXPECT_NEAR(std::hypot(between.x - moved.x, between.y - moved.y), 30, 1e-3) << "the side keeps its shape";
    EXPECT_NEAR(std::hypot(between.x - end.x, between.y - end.y), 40, 1e-3);
  }
  ReplaysAlike();

  Fresh();
  Piece(false);
  Press("OpenDart2", {"25,0", "25,20", "15", "4", "@40,30", "@40,0", "@0,30", "@20,0"});
  v = Outline();
  ASSERT_EQ(v.size(), before + 3);
  EXPECT_EQ(p.command.record.CommandName, "");
  ReplaysAlike();

  Fresh();
  Piece(false);
  const std::string store = store::DumpStore(p);
  const std::vector<std::string> journal = replay.Journal();
  Press("OpenDart2", {"25,0", "25,20", "15", "4", "@40,30", "@40,0", "@0,30", "@40,0"});
  EXPECT_EQ(store::DumpStore(p), store) << "the second side refused: neither side changes";
  EXPECT_EQ(replay.Journal(), journal);
}

// The previews of step 5: -25 the legs from the picked point and the tip
// on their bisector, -37 the two legs either side of it and the middle line
// along it; a dart that cannot be built ends the command, nothing drawn.
TEST_F(DartCommandTest, ThePreviewsShowTheDartOrEndTheCommand) {
  const struct {
    const char* control;
    const char* width;
    bool shown;
  } kCases[] = {
      {"OpenDart", "4", true}, {"OpenDart1", "-4", true}, {"OpenDart2", "4", true},
      {"OpenDart", "40", false}, {"OpenDart2", "-40", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.control) + " " + c.width);
    Fresh();
    Piece(false);
    p.outline.Count = 0;
    Press(c.control, {"25,0", "25,20", "15", c.width});
    const drafting::OutlineBuffer& o = p.outline;
    if (!c.shown) {
      EXPECT_EQ(p.command.record.CommandName, "") << "the command ends";
      EXPECT_EQ(o.Count, 0);
      continue;
    }
    EXPECT_EQ(p.command.record.CurrentStep, 5);
    ASSERT_EQ(o.Count, 3);
    // Half the opening of a dart 4 wide on legs of 20: asin(0.1).
    const float w = std::fabs(std::stof(c.width));
    EXPECT_NEAR(std::hypot(o.X[1] - o.X[3], o.Y[1] - o.Y[3]), w, 1e-3);
    EXPECT_NEAR(std::hypot(o.X[1] - 25, o.Y[1] - 20), 20, 1e-3);
    EXPECT_NEAR(std::hypot(o.X[3] - 25, o.Y[3] - 20), 20, 1e-3);
    const float half = std::asin(0.1f);
    const float sign = std::string_view(c.control) == "OpenDart2" ? 0.0f : (c.width[0] == '-' ? -1.0f : 1.0f);
    EXPECT_NEAR(o.X[2], 25 + sign * 15 * std::sin(half), 1e-3);
    EXPECT_NEAR(o.Y[2], 20 - 15 * std::cos(sign * half), 1e-3);
    EXPECT_EQ(o.Pen[2], 1);
    EXPECT_EQ(o.Pen[3], 1);
  }
}

// OpenDart3: the dart on the centre line through (20, 0) with its tip at
// (20, 12), its base through (0, 4); at a vertex with no opening it adds
// four vertices.
TEST_F(DartCommandTest, OpenDart3BuildsTheDartOnItsCentreLine) {
  Piece(false);
  const size_t before = Outline().size();
  Press("OpenDart3", {"@20,0", "20,12", "0,4", "2", "0"});
  const std::vector<Vertex> v = Outline();
  ASSERT_EQ(v.size(), before + 4);
  EXPECT_TRUE(Has(v, 18, 4) && Has(v, 22, 4) && Has(v, 20, 12)) << "Q1, Q2 and the tip";
  ReplaysAlike();
}

// The commands on an existing dart: what is left of it, and the replay.
TEST_F(DartCommandTest, TurningClosingFoldingAndTuckingReplayAlike) {
  const struct {
    const char* control;
    std::vector<std::string> inputs;
    int outlineChange;  // vertices gained
    int symbols;        // symbol vertices made
  } kCases[] = {
      // The dart moved to (10, 30) on the top side: the old one goes, the new one comes.
      {"RotateDart", {"10,30", "20,10", "8", "@20,10", "@22,0"}, 1, 0},
      // A second dart of width 3 at the top; the old one stays.
      {"Rotate1to2", {"10,30", "20,10", "8", "@20,10", "@22,0", "0", "3"}, 3, 0},
      {"CloseDart", {"@0,30", "20,10", "@20,10", "@22,0"}, -2, 0},
      // The dart closed into a new one at (40, 30): its apex on the bisector of the widened legs.
      {"Rotate2in1", {"@40,30", "20,10", "8", "@20,10", "@22,0"}, -2, 0},
      {"FoldDart", {"@18,0", "@22,0", "20,10", "0"}, 0, 6},
      {"FoldDart1", {"@18,0", "20,10", "@22,0", "20,11", "1"}, 0, 6},
      // Three tucks along the top side close the dart.
      {"TuckDart", {"@40,30", "@0,30", "5", "3", "10", "20,10", "@20,10", "@22,0", "0"}, 3 * 3 - 2, 18},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.control);
    Fresh();
    Piece(true);
    const size_t before = Outline().size();
    const store::ElementStore& st = p.store;
    const int16_t grain = store::ServiceElement(st, PieceId(), 2);
    const float grainX = st.ElemX[grain], grainY = st.ElemY[grain];
    Press(c.control, c.inputs);
    EXPECT_EQ(p.command.record.CommandName, "") << "the command ran to its end";
    EXPECT_EQ(st.ElemX[grain], grainX) << "only the outline turns";
    EXPECT_EQ(st.ElemY[grain], grainY);
    EXPECT_EQ(static_cast<int>(Outline().size()), static_cast<int>(before) + c.outlineChange);
    EXPECT_EQ(static_cast<int>(Symbols().size()), c.symbols);
    // The outline stays closed: a turned run that passes the last vertex
    // goes on with the first, which closes it.
    const std::vector<Vertex> v = Outline();
    ASSERT_FALSE(v.empty());
    EXPECT_NEAR(v.front().x, v.back().x, 1e-3);
    EXPECT_NEAR(v.front().y, v.back().y, 1e-3);
    if (std::string_view(c.control) != "Rotate1to2") {
      EXPECT_FALSE(Has(Outline(), 20, 10)) << "the dart's apex goes";
    }
    ReplaysAlike();
  }
}

// Rotate1to2 measures the new dart's width at the new place (step 6 value
// 0) or at the old dart's leg end (1), and turns the old dart's apex back by
// half the new angle about the pivot, which keeps its distance.
TEST_F(DartCommandTest, Rotate1to2MeasuresItsWidthWhereAsked) {
  const float d0 = std::hypot(10.0f - 20, 30.0f - 12), dB = std::hypot(22.0f - 20, 0.0f - 12);
  const struct {
    const char* reference;
    float chord;  // of the new dart at the new place
  } kCases[] = {{"0", 3}, {"1", 3 * d0 / dB}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.reference);
    Fresh();
    Piece(true);
    Press("Rotate1to2", {"10,30", "20,12", "8", "@20,10", "@22,0", c.reference, "3"});
    const std::vector<Vertex> v = Outline();
    size_t i = 0;
    while (i < v.size() && !(v[i].x == 10 && v[i].y == 30)) ++i;
    ASSERT_LT(i + 2, v.size());
    EXPECT_NEAR(std::hypot(v[i + 2].x - 10, v[i + 2].y - 30), c.chord, 1e-3);
    for (const Vertex& q : v) {
      if (q.number != 3) continue;  // the old dart's apex, turned about the pivot
      EXPECT_GT(std::fabs(q.x - 20), 1e-3);
      EXPECT_NEAR(std::hypot(q.x - 20, q.y - 12), 2, 1e-3);
    }
    ReplaysAlike();
  }
}

// A 40 x 30 piece with a dart of 9 degrees at (20, 10) in its lower edge,
// selected; gives the dart's right leg end.
std::string BuildNineDegreeDart(DartCommandTest& t) {
  const float half = 4.5f * 0.017453292f, leg = 10;
  const float dx = leg * std::sin(half), dy = leg * std::cos(half);
  const std::string left = std::to_string(20 - dx) + "," + std::to_string(10 - dy);
  const std::string right = std::to_string(20 + dx) + "," + std::to_string(10 - dy);
  t.Build({{"0,0", 1}, {left, 1}, {"20,10", 1}, {right, 1}, {"40,0", 1}, {"40,30", 1}, {"0,30", 1}});
  t.Select();
  return right;
}

// Three tucks over a dart of 9 degrees: three pairs of tuck vertices, each
// pair 3 degrees apart about the pivot.
TEST_F(DartCommandTest, ThreeTucksShareTheDartAngle) {
  // The dart (18.4, 0)-(20, 10)-(21.6, 0) seen from (20, 10) opens by
  // 2 atan(1.6 / 10), about 18.2 degrees; the one here is built to 9.
  const std::string right = BuildNineDegreeDart(*this);
  Press("TuckDart", {"@40,30", "@0,30", "5", "3", "10", "20,10", "@20,10", "@" + right, "0"});
  EXPECT_EQ(p.command.record.CommandName, "");
  // Tuck i: the point 5 + 10 (i - 1) from (40, 30), turned by (i - 1) and
  // by i times 3 degrees about the pivot, its fold point between them; the
  // first stays where it was.
  const std::vector<Vertex> v = Outline();
  size_t i = 0;
  while (i < v.size() && !(v[i].x == 35 && v[i].y == 30)) ++i;
  ASSERT_LT(i + 8, v.size());
  const auto angle = [&](size_t k) { return std::atan2(v[k].y - 10, v[k].x - 20) * 57.29578f; };
  for (int tuck = 0; tuck < 3; ++tuck) {
    const size_t first = i + static_cast<size_t>(3 * tuck);
    EXPECT_NEAR(angle(first + 2) - angle(first), 3, 0.01) << tuck;
  }
}

// The tuck stretch picked from its far end: the tucks still follow the
// outline's own order from (40, 30) to (0, 30), their points 5, 15 and 25
// from the first pick, and still open by 3 degrees each about the pivot.
TEST_F(DartCommandTest, TucksPickedAgainstTheOutlineFollowItsOrder) {
  const std::string right = BuildNineDegreeDart(*this);
  Press("TuckDart", {"@0,30", "@40,30", "5", "3", "10", "20,10", "@20,10", "@" + right, "0"});
  EXPECT_EQ(p.command.record.CommandName, "");
  const std::vector<Vertex> v = Outline();
  size_t i = 0;
  while (i < v.size() && !(v[i].x == 40 && v[i].y == 30)) ++i;
  ASSERT_LT(i + 10, v.size());
  for (size_t k = i + 1; k <= i + 9; ++k) EXPECT_LT(v[k].x, v[k - 1].x) << k;
  EXPECT_NEAR(v[i + 1].x, 25, 1e-3) << "the tuck 25 from the first pick, met first, stays";
  EXPECT_NEAR(v[i + 1].y, 30, 1e-3);
  const auto angle = [&](size_t k) { return std::atan2(v[k].y - 10, v[k].x - 20) * 57.29578f; };
  for (int tuck = 0; tuck < 3; ++tuck) {
    const size_t first = i + 1 + static_cast<size_t>(3 * tuck);
    EXPECT_NEAR(angle(first + 2) - angle(first), 3, 0.01) << tuck;
  }
}

// The fold mark's legs are 24 mm long, a third of the dart's leg when that
// is under 72 mm; the mark runs from the first leg's end through the fold
// point to the second's.
TEST_F(DartCommandTest, TheFoldMarkIs24MillimetresOrAThirdOfAShortLeg) {
  const struct {
    float unitFactor;  // millimetres a drawing unit
    float markLength;
  } kCases[] = {{10, 2.4f}, {1, std::hypot(2.0f, 10.0f) / 3}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.unitFactor);
    Fresh();
    p.settings.UnitFactor = c.unitFactor;
    Piece(true);
    Press("FoldDart", {"@18,0", "@22,0", "20,10", "0"});
    const std::vector<Vertex> m = Symbols();
    ASSERT_EQ(m.size(), 6u);
    EXPECT_NEAR(std::hypot(m[0].x - 18, m[0].y), c.markLength, 1e-3);
    EXPECT_NEAR(std::hypot(m[4].x - 22, m[4].y), c.markLength, 1e-3);
    EXPECT_EQ(m[1].x, 18);
    EXPECT_EQ(m[3].x, 22);
    EXPECT_EQ(m[5].x, m[0].x);
  }
}

// A refused command leaves the store and the journal as they were: the
// preview ends a dart as wide as twice its leg, and says so, "N" declines, OpenDart3's
// half width reaching its tip, a new dart wider than twice its distance, a
// fold apex on a leg end (no leg to measure the mark by), tucks off their
// stretch, a tuck stretch holding the dart it turns.
TEST_F(DartCommandTest, RefusalsLeaveStoreAndJournalUnchanged) {
  const struct {
    const char* control;
    std::vector<std::string> inputs;
    int messages;  // message 232
  } kCases[] = {
      {"OpenDart", {"21,0", "21,20", "15", "40", "Y"}, 1},
      {"OpenDart", {"21,0", "21,20", "15", "4", "N"}, 0},
      // A side stretch to reshape where the mouth runs over the first corner.
      {"OpenDart1", {"0.6,0", "1,8", "1", "-2", "@0,30", "@40,30"}, 1},
      {"OpenDart3", {"@18,0", "20,2", "0,4", "6", "0"}, 0},
      {"Rotate1to2", {"10,30", "20,10", "8", "@20,10", "@22,0", "0", "100"}, 0},
      {"FoldDart", {"@18,0", "@22,0", "18,0", "0"}, 1},
      {"TuckDart", {"@40,30", "@0,30", "5", "3", "100", "20,10", "@20,10", "@22,0", "0"}, 0},
      {"TuckDart", {"@18,0", "@40,0", "5", "3", "5", "20,10", "@20,10", "@22,0", "0"}, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.control);
    Fresh();
    Piece(true);
    const std::string store = store::DumpStore(p);
    const std::vector<std::string> journal = replay.Journal();
    Press(c.control, c.inputs);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), darts::kMsgDartRefused), c.messages);
    EXPECT_EQ(store::DumpStore(p), store);
    EXPECT_EQ(replay.Journal(), journal);
  }
}

// A tuck stretch from control point 1 to the last, which stand on the
// same place, has no length to divide by: refused with message 232 before
// anything changes; in a replay without a message.
TEST_F(DartCommandTest, AStretchOfNoLengthRefusesTheTucks) {
  Piece(true);
  const std::string store = store::DumpStore(p);
  auto& r = p.command.record;
  auto& in = p.command.input;
  r.CommandName = "Dat_TuckDart", r.CommandVerb = "TuckDart", r.CommandDone = 0, r.StepCount = 9;
  const int16_t kinds[] = {7, 7, 2, 2, 2, 1, 7, 7, 2};
  for (size_t i = 0; i < 9; ++i) r.StepKinds[i] = kinds[i];
  const int16_t last = p.drawing.TempPoints.Count;
  in.StepElement[0] = 1, in.StepElement[1] = last, in.StepElement[6] = 3, in.StepElement[7] = 4;
  in.StepValue[2] = 5, in.StepValue[3] = 3, in.StepValue[4] = 10, in.StepValue[8] = 0;
  in.StepX[5] = 20, in.StepY[5] = 10;
  for (const int16_t replaying : {0, 1}) {
    SCOPED_TRACE(replaying);
    messages.clear();
    p.command.ReplayState[1] = replaying;
    darts::RunDartCommand(p);
    EXPECT_EQ(r.CommandDone, 0);
    EXPECT_EQ(store::DumpStore(p), store);
    EXPECT_EQ(messages.size(), replaying ? 0u : 1u);
    if (!replaying && !messages.empty()) {
      EXPECT_EQ(messages[0], darts::kMsgDartRefused);
    }
  }
  p.command.ReplayState[1] = 0;
}

// A dart opened, turned or closed in a piece whose seam is finished (1
// wide, the right side 2): the seam goes round the changed outline, a
// vertex for each of the outline's, each edge as wide as before; live,
// replayed, and regraded into size L (a wider dart or turn) alike.
TEST_F(DartCommandTest, TheSeamFollowsTheOutlineADartChanges) {
  const struct {
    const char* control;
    std::vector<std::string> inputs;
    bool dart;  // the piece has the dart (18,0) (20,10) (22,0)
    // The dart's mouth, in the base size, narrower than the seam can follow
    // into: the seam runs across it, and only the sides of the piece's
    // rectangle have a seam side of their own.
    bool bridged = false;
  } kCases[] = {
      {"OpenDart", {"25,0", "25,20", "15", "A+4", "Y"}, false},
      {"OpenDart1", {"25,0", "25,20", "15", "A+4", "@0,0", "@20,0"}, false},
      {"OpenDart3", {"@20,0", "20,12", "0,4", "A/2+2", "0"}, false, true},
      {"RotateDart", {"10,30", "20,10", "A+8", "@20,10", "@22,0"}, true},
      {"Rotate1to2", {"10,30", "20,10", "8", "@20,10", "@22,0", "0", "A+3"}, true, true},
      {"CloseDart", {"@0,30", "20,10", "@20,10", "@22,0"}, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.control);
    const auto finishSeam = [&] {
      run.Define("Sem_SeamVal", {{cmd::kStepValue}});
      run.Type("1");
      run.Define("Sem_ChnVal", {{cmd::kStepControlPoint}, {cmd::kStepControlPoint}, {cmd::kStepValue, "", "", -71}}, 1);
      run.Click(40, 0);
      run.Click(40, 30);
      run.Type("2");
      run.Define("Sem_FinishSeam", {{cmd::kStepString, "", "", -51}});
      run.Type("Y");
    };
    // The seam a pattern maker finishes after the dart.
    Fresh();
    seams::RegisterSeamCommands(p);
    Piece(c.dart, false);
    Press(c.control, c.inputs);
    finishSeam();
    const std::vector<std::pair<float, float>> finishedAfter = Places(Seam());
    Fresh();
    seams::RegisterSeamCommands(p);
    Piece(c.dart, false);
    finishSeam();
    ASSERT_EQ(Section(2).size(), Outline().size());
    // A notch at each top corner, on the seam.
    Select();
    seams::PressNotchButton(p, "SelCtrlPt");
    Click(0, 30);
    Click(40, 30);
    cmd::ClearCommand(p);
    const std::vector<Vertex> notchesBefore = Section(3);
    ASSERT_EQ(notchesBefore.size(), 4u);
    int16_t wide = 0;  // the number of the control point that starts the wide side
    for (const Vertex& v : Outline())
      if (v.x == 40 && v.y == 0) wide = v.number;
    Select();
    const std::string before = store::DumpStore(p);
    Press(c.control, c.inputs);
    ASSERT_NE(store::DumpStore(p), before) << "the command changed the piece";
    // Each edge of the outline has the seam at its width from its middle
    // (a dart's legs, inside the piece, are as the seam builder makes them).
    const auto expectSeam = [&] {
      const std::vector<Vertex> outline = Outline(), seam = Section(2);
      const auto inside = [&](const Vertex& v) { return v.y > 1 && v.y < 29 && v.x > 0.5f && v.x < 39.5f; };
      const auto onRectangle = [](const Vertex& a, const Vertex& b) {
        return (a.y == 0 && b.y == 0) || (a.y == 30 && b.y == 30) || (a.x == 0 && b.x == 0) || (a.x == 40 && b.x == 40);
      };
      EXPECT_EQ(protamsu::testing::CutLineCrossings(p, p.layers.LayerObjectLast[8]), "");
      if (!c.bridged) {
        EXPECT_EQ(seam.size(), outline.size()) << "a seam vertex for each outline vertex";
      }
      for (size_t i = 0; i + 1 < outline.size(); ++i) {
        const Vertex a = outline[i], b = outline[i + 1];
        if (inside(a) || inside(b) || (c.bridged && !onRectangle(a, b))) continue;
        const float nearest = Distance(seam, (a.x + b.x) / 2, (a.y + b.y) / 2);
        const float want = a.number == wide ? 2.0f : 1.0f;
        EXPECT_NEAR(nearest, want, 2e-3) << "the side from " << a.x << "," << a.y << " to " << b.x << "," << b.y;
      }
      for (const Vertex& v : seam)
        if (v.number != 0) {
          EXPECT_GE(v.number, 10000) << "numbered as its outline corner";
        }
      // The notches on the seam's corners still, each its own length.
      const std::vector<Vertex> notches = Section(3);
      ASSERT_EQ(notches.size(), 4u);
      for (size_t k = 0; k < 4; k += 2) {
        EXPECT_TRUE(Has(seam, notches[k].x, notches[k].y, 2e-3f)) << "notch " << k / 2 + 1 << " on the seam";
        EXPECT_NEAR(std::hypot(notches[k + 1].x - notches[k].x, notches[k + 1].y - notches[k].y),
                    std::hypot(notchesBefore[k + 1].x - notchesBefore[k].x, notchesBefore[k + 1].y - notchesBefore[k].y),
                    1e-3);
      }
    };
    expectSeam();
    EXPECT_EQ(Places(Seam()), finishedAfter) << "the seam as if finished after the dart";
    const std::string base = store::DumpStore(p);
    ReplaysAlike();
    p.sizeTable.CurrentSize = 3;
    replay.Regenerate();
    if (std::string_view(c.control) != "CloseDart") {
      EXPECT_NE(store::DumpStore(p), base) << "size L";
    }
    expectSeam();
    p.sizeTable.CurrentSize = 1;
    replay.Regenerate();
  }
}

// Record -16 in a replay, read while the piece is selected: the piece's
// vertex counter takes its number n and the second recorded counter n - 2.
TEST_F(DartCommandTest, RecordMinus16SetsTheSelectedPiecesCounter) {
  seams::RegisterSeamCommands(p);
  Piece(true);
  {
    vb::TextWriter w(store::LayerMacroFile(8), vb::TextWriter::Mode::Append);
    w.Print("-16,40");
    w.Close();
  }
  replay.Regenerate();
  EXPECT_EQ(p.grading.RecordedCounterFirst, 40);
  EXPECT_EQ(p.grading.RecordedCounterSecond, 38);
  EXPECT_EQ(p.store.ElemNumber[store::ServiceElement(p.store, PieceId(), 1)], 40);
}

// A store too full for the dart's new vertices refuses with message 16
// before anything changes.
TEST_F(DartCommandTest, AFullStoreRefusesBeforeTheFirstChange) {
  Piece(true);
  const std::string store = store::DumpStore(p);
  p.store.FreeElementCount = store::kFreeCountFloor + 2;
  Press("FoldDart", {"@18,0", "@22,0", "20,10", "0"});
  p.store.FreeElementCount = store::kFreeCountAfterReset;
  EXPECT_EQ(store::DumpStore(p), store);
  EXPECT_EQ(std::count(messages.begin(), messages.end(), store::kMsgStoreFull), 1);
}

// A verb of no command is done and changes nothing.
TEST_F(DartCommandTest, UnknownVerbsDoNothing) {
  Piece(true);
  const std::string store = store::DumpStore(p);
  auto& r = p.command.record;
  r.CommandName = "Dat_Nothing", r.CommandVerb = "Nothing";
  darts::RunDartCommand(p);
  EXPECT_EQ(r.CommandDone, 1);
  EXPECT_EQ(store::DumpStore(p), store);
}

}  // namespace

// A version-4 drawing took the second leg of an open dart as the element
// its search found, not moved on to the vertex the leg end meets: a leg end
// within 0.001 of the corner (20, 0) keeps that corner behind the new leg
// end, where the program today replaces it.
TEST_F(DartCommandTest, AVersion4OpenDartKeepsTheVertexItsSecondLegMeets) {
  for (const char* width : {"4", "3.9995"}) {
    SCOPED_TRACE(width);
    Fresh();
    Piece(false);
    Press("OpenDart", {"16,0", "18,10", "15", width, "Y"});
    const std::vector<Vertex> live = Outline();
    ASSERT_EQ(live.size(), 8u);
    EXPECT_NEAR(live[3].x, 20, 1e-3);
    EXPECT_EQ(live[4].x, 40) << "the corner (20, 0) gave way to the leg end";
    ReplayAsVersion4(replay.Journal());
    const std::vector<Vertex> v = Outline();
    ASSERT_EQ(v.size(), 9u);
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(v[i].x, live[i].x) << i;
      EXPECT_EQ(v[i].y, live[i].y) << i;
    }
    EXPECT_EQ(v[4].x, 20);
    EXPECT_EQ(v[4].y, 0);
    EXPECT_EQ(v[4].number, 2) << "the old corner stays";
    EXPECT_EQ(store::CheckRing(p), "");
  }
}

// A dart within the bottom side leaning out through the left one (its tip
// beyond it) would make the outline cross itself: live its preview tells
// it with message 394 before the question and nothing changes; a journal
// that holds it replays without a word, the piece as it was, while a
// version-4 journal builds it as that program did. In a piece whose
// outline crossed itself already, a dart that adds no crossing of its own
// still opens.
TEST_F(DartCommandTest, ADartThatWouldCrossTheOutlineIsLeftOutOfNewerDrawingsOnly) {
  Piece(false);
  const std::string store = store::DumpStore(p);
  const std::vector<std::string> journal = replay.Journal();
  messages.clear();
  Press("OpenDart", {"2,0", "-3,10", "5", "2"});
  EXPECT_EQ(p.command.record.CommandName, "") << "no question";
  EXPECT_EQ(std::count(messages.begin(), messages.end(), darts::kMsgDartCrossesOutline), 1);
  EXPECT_EQ(store::DumpStore(p), store);
  EXPECT_EQ(replay.Journal(), journal);
  // The same dart leaning in opens; its journal with the pivot moved out.
  Press("OpenDart", {"2,0", "3,10", "5", "2", "Y"});
  ASSERT_EQ(Outline().size(), 9u);
  std::vector<std::string> lines = replay.Journal();
  const auto pivot = std::find(lines.begin(), lines.end(), "101,3,10,\"3,10\"");
  ASSERT_NE(pivot, lines.end());
  *pivot = "101,-3,10,\"-3,10\"";
  for (const bool version4 : {false, true}) {
    SCOPED_TRACE(version4 ? "version 4" : "today's");
    messages.clear();
    if (version4) {
      ReplayAsVersion4(lines);
    } else {
      {
        vb::TextWriter out(store::LayerMacroFile(p.layers.CurrentLayer));
        for (const std::string& l : lines) out.Print(l);
      }
      replay.Regenerate();
    }
    EXPECT_EQ(std::count(messages.begin(), messages.end(), darts::kMsgDartCrossesOutline), 0) << "no word of its own";
    EXPECT_EQ(Outline().size(), version4 ? 9u : 6u);
    EXPECT_EQ(store::CheckRing(p), "");
  }
  // Other pieces: whether the dart opens (else it is refused with 394).
  const struct {
    std::vector<std::string> corners;
    std::vector<std::string> dart;
    bool opens;
  } kPieces[] = {
      // A bow tie: its outline crosses itself at (10, 10) already.
      {{"0,0", "20,0", "0,20", "20,20"}, {"10,0", "10,5", "1", "1"}, true},
      // Over the first corner, its tip beyond the left side the mouth turns.
      {{"0,0", "20,0", "20,20", "0,20"}, {"0.6,0", "-1,8", "1", "-2"}, false},
      // Over both corners of a corner cut off.
      {{"0,0", "19.4,0", "20,0.6", "20,20", "0,20"}, {"18.6,0", "17,8", "1", "2"}, true},
  };
  for (const auto& c : kPieces) {
    SCOPED_TRACE(c.dart[0] + " to " + c.dart[1]);
    Fresh();
    DartFixture::Piece(c.corners);
    const std::string plain = store::DumpStore(p);
    messages.clear();
    Press("OpenDart", c.dart);
    if (c.opens) {
      EXPECT_TRUE(messages.empty()) << messages.front();
      ASSERT_EQ(p.command.record.CurrentStep, 5) << "asked";
      run.Type("Y");
      EXPECT_GT(Outline().size(), c.corners.size() + 1) << "the dart opened";
      EXPECT_EQ(store::CheckRing(p), "");
    } else {
      EXPECT_EQ(std::count(messages.begin(), messages.end(), darts::kMsgDartCrossesOutline), 1);
      EXPECT_EQ(store::DumpStore(p), plain);
    }
  }
  // OpenDart1 judges the outline with its side stretch already turned to
  // follow the leg: a wide dart whose turned side before it runs across the
  // outline is refused, one whose turned side after it clears the outline
  // opens.
  const struct {
    std::vector<std::string> inputs;
    bool opens;
  } kTurnedSides[] = {
      {{"25,0", "10,10", "1", "10", "@0,0", "@20,0"}, false},
      {{"10,0", "25,20", "1", "10", "@40,30", "@40,0"}, true},
  };
  for (const auto& c : kTurnedSides) {
    SCOPED_TRACE(c.inputs[0] + " to " + c.inputs[1]);
    Fresh();
    DartFixture::Piece({"0,0", "20,0", "40,0", "40,30", "0,30"});
    const std::string plain = store::DumpStore(p);
    messages.clear();
    Press("OpenDart1", c.inputs);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), darts::kMsgDartCrossesOutline), c.opens ? 0 : 1);
    if (c.opens) {
      EXPECT_EQ(Outline().size(), 9u) << "the dart opened";
      EXPECT_EQ(store::CheckRing(p), "");
    } else {
      EXPECT_EQ(store::DumpStore(p), plain);
    }
  }
}

// A dart whose mouth runs over a corner takes it, whichever way the mouth
// turns and whichever corner: the first one (the outline's first vertex and
// its closing copy) or the last before it. The outline stays one ring that
// closes on its first vertex, the other corners keep their numbers, and
// the dart's leg ends and tip follow one another in ring order, numbered on
// from the piece's last number; over the first corner the first vertex
// moves onto the mouth's far end and takes the next number after them,
// since the corner it named is gone. Seamed or not, the cut line stays clean; live, replayed, and in
// size L alike.
TEST_F(DartCommandTest, ADartOverTheFirstOrTheLastCornerTakesIt) {
  const std::vector<std::string> kSquare = {"0,0", "20+A,0", "20+A,20", "0,20"};
  const struct {
    std::vector<std::string> corners;
    const char *at, *pivot, *tip, *mouth;
    float cornerX, cornerY;  // the corner taken
    float otherX = -1, otherY = -1;  // a second corner taken
    bool onVertex = false;           // the dart opened at a vertex, which then serves as its leg end
  } kCases[] = {
      {kSquare, "0.6,0", "-1,8", "3", "-2", 0, 0},  // after the first corner, the mouth turning back over it
      {kSquare, "0.6,0", "1,8", "1", "-2", 0, 0},
      {kSquare, "0,0.6", "8,0.6", "1", "2", 0, 0},     // before it, turning on over it
      {kSquare, "0,19.4", "8,19.4", "1", "-2", 0, 20},  // after the last corner, turning back
      {kSquare, "0.6,20", "0.6,12", "1", "2", 0, 20},   // before it, turning on
      // The first corner cut off: the mouth takes both its ends.
      {{"0,0.6", "0.6,0", "20+A,0", "20+A,20", "0,20"}, "0,2", "8,2", "1", "4", 0, 0.6f, 0.6f, 0},
      // Opened at the vertex before the first corner.
      {{"0,0", "20+A,0", "20+A,20", "0,20", "0,2"}, "0,2", "8,2", "1", "3", 0, 0, -1, -1, true},
      // The same away from the origin: the leg end is told from the vertex by their distance.
      {{"-5,0", "20+A,0", "20+A,20", "-5,20", "-5,2"}, "-5,2", "3,2", "1", "3", -5, 0, -1, -1, true},
  };
  for (const auto& c : kCases)
    for (const bool seamed : {false, true}) {
      SCOPED_TRACE(std::string(c.at) + " to " + c.pivot + " mouth " + c.mouth + (seamed ? ", seamed" : ""));
      Fresh();
      seams::RegisterSeamCommands(p);
      DartFixture::Piece(c.corners);
      if (seamed) {
        run.Define("Sem_SeamVal", {{cmd::kStepValue}});
        run.Type("1");
        run.Define("Sem_FinishSeam", {{cmd::kStepString, "", "", -51}});
        run.Type("Y");
        Select();
      }
      const std::vector<Vertex> before = Outline();
      messages.clear();
      Press("OpenDart", {c.at, c.pivot, c.tip, c.mouth, "Y"});
      EXPECT_TRUE(messages.empty()) << messages.front();
      std::vector<Vertex> v = Outline();
      const bool two = c.otherX >= 0;
      ASSERT_EQ(v.size(), before.size() + (two ? 1 : 2) - (c.onVertex ? 1 : 0)) << "the corners gave way to the dart";
      EXPECT_TRUE(v.front().x == v.back().x && v.front().y == v.back().y) << "the outline closes on its first vertex";
      EXPECT_FALSE(Has(v, c.cornerX, c.cornerY)) << "the corner taken";
      if (two) {
        EXPECT_FALSE(Has(v, c.otherX, c.otherY)) << "the other corner taken";
      }
      const bool closing = c.cornerX == before.front().x && c.cornerY == before.front().y;
      const std::string at = c.at;
      const float atX = std::stof(at), atY = std::stof(at.substr(at.find(',') + 1));
      const int16_t next = static_cast<int16_t>(before.back().number + 1);
      EXPECT_EQ(v.back().number, closing ? next + 2 : before.back().number) << "the closing vertex";
      for (const Vertex& corner : std::vector<Vertex>(before.begin(), before.end() - 1))
        if (!(corner.x == c.cornerX && corner.y == c.cornerY) && !(corner.x == c.otherX && corner.y == c.otherY) &&
            !(c.onVertex && corner.x == atX && corner.y == atY)) {
          const int i = darttest::Find(v, corner.x, corner.y);
          ASSERT_GE(i, 0) << corner.x << "," << corner.y;
          EXPECT_EQ(v[static_cast<size_t>(i)].number, corner.number) << "a kept corner keeps its number";
        }
      v.pop_back();  // the closing copy
      const auto tip = std::find_if(v.begin(), v.end(), [&](const Vertex& q) { return q.number == next + 1; });
      ASSERT_NE(tip, v.end());
      const size_t t = static_cast<size_t>(tip - v.begin());
      const Vertex legBefore = v[(t + v.size() - 1) % v.size()], legAfter = v[(t + 1) % v.size()];
      EXPECT_EQ(legBefore.number, next);
      EXPECT_EQ(legAfter.number, closing ? next + 3 : next + 2);
      if (closing) {
        EXPECT_EQ(t + 1, v.size()) << "the outline ends on the mouth's far end";
      }
      EXPECT_NEAR(std::hypot(legBefore.x - legAfter.x, legBefore.y - legAfter.y), std::fabs(std::stof(c.mouth)), 1e-3);
      const std::string pivot = c.pivot;
      EXPECT_NEAR(std::hypot(tip->x - std::stof(pivot), tip->y - std::stof(pivot.substr(pivot.find(',') + 1))),
                  std::stof(c.tip), 1e-3);
      EXPECT_EQ(store::CheckRing(p), "");
      if (seamed) {
        EXPECT_EQ(protamsu::testing::CutLineCrossings(p, PieceId()), "");
        EXPECT_NEAR(Distance(Seam(), 20, 10), 1, 1e-3) << "the right side's seam";
      }
      ReplaysAlike();
    }
}

// A version-4 tuck dart picked its first tuck point on the outline (step
// 3 a point, snapped there) where the program today types its distance
// from the stretch's start; its fold points stay unnumbered, their marks
// numbered. A point that snaps to nothing ends the command with the piece
// as it was.
TEST_F(DartCommandTest, AVersion4TuckDartSnapsItsFirstTuckPoint) {
  Piece(true);
  const std::vector<Vertex> plain = Outline();
  Press("TuckDart", {"@40,30", "@0,30", "15", "3", "10", "20,10", "@20,10", "@22,0", "0"});
  const std::vector<Vertex> live = Outline();
  ASSERT_EQ(live.size(), plain.size() + 7);
  const std::vector<std::string> journal = replay.Journal();
  const struct {
    const char* point;
    const std::vector<Vertex>& want;
  } kCases[] = {{"101,25,31,\"25,31\"", live}, {"101,25,500,\"25,500\"", plain}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.point);
    ReplayAsVersion4(journal, "3,15", c.point);
    const std::vector<Vertex> v = Outline();
    ASSERT_EQ(v.size(), c.want.size());
    int unnumbered = 0;
    for (size_t i = 0; i < v.size(); ++i) {
      EXPECT_NEAR(v[i].x, c.want[i].x, 1e-4) << i;
      EXPECT_NEAR(v[i].y, c.want[i].y, 1e-4) << i;
      if (v[i].number == 0) ++unnumbered;
    }
    EXPECT_EQ(unnumbered, &c.want == &live ? 3 : 0) << "one fold point a tuck";
    for (const Vertex& m : Symbols()) EXPECT_NE(m.number, 0) << "the marks keep their numbers";
    EXPECT_EQ(store::CheckRing(p), "");
  }
}
