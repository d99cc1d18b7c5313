// Two pieces sewn together redrawn through one curve, through the modify
// palette, the curve window and the typed "Y" on a journaled layer: each
// piece's part of the curve replaces its outline from the seam end, moved
// onto the crossing, to the curve's end on it; the replay makes the same in
// the base size and in another size; refusals change nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "cad/darts/connect.h"
#include "cad/darts/darts.h"
#include "cad/darts/tests/dart_fixture.h"
#include "cad/drafting/curve_edits.h"
#include "cad/drafting/curve_window.h"
#include "cad/drafting/executor_frame.h"
#include "cad/pieces/compare_size.h"
#include "cad/pieces/modify_form.h"
#include "cad/pieces/piece_modify.h"
#include "cad/store/element_store.h"
#include "cad/store/layers.h"
#include "cad/store/redraw.h"
#include "cad/store/size_cache.h"
#include "cad/store/store_debug.h"
#include "cad/words/messages.h"
#include "common/vb_text_file.h"

namespace {

using namespace tamsu;

using darttest::Find;

struct Vertex {
  float x, y;
  int16_t number;
  bool operator==(const Vertex&) const = default;
};
void PrintTo(const Vertex& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ") #" << v.number; }

struct ConnectTest : darttest::DartFixture {
  int16_t a = 0, b = 0;  // the two pieces
  void SetUp() override {
    DartFixture::SetUp();
    AddCurveWindow();
    AddModifyPalette();  // the palette's buttons and the reader of -9
  }
  // A: the square (0, 0)..(20, 20), its top side graded by A; B the square
  // (30, 0)..(50, 20) beside it. A's right side is sewn to B's left side.
  void Pieces() {
    Pieces({{"0,0", 1}, {"20,0", 1}, {"20,20+A", 1}, {"0,20+A", 1}}, {{"50,0", 1}, {"50,20", 1}, {"30,20", 1}, {"30,0", 1}});
  }
  // A and B through the points given (each with its Build kind).
  using Points = std::vector<std::pair<std::string, int16_t>>;
  void Pieces(const Points& pieceA, const Points& pieceB) {
    Build(pieceA);
    a = p.layers.LayerObjectLast[p.layers.CurrentLayer];
    command::ClearCommand(p);
    Build(pieceB);
    b = p.layers.LayerObjectLast[p.layers.CurrentLayer];
    command::ClearCommand(p);
  }
  // A and B through corners alone.
  void CornerPieces(const std::vector<std::string>& pieceA, const std::vector<std::string>& pieceB) {
    const auto corners = [](const std::vector<std::string>& at) {
      Points out;
      for (const std::string& q : at) out.push_back({q, 1});
      return out;
    };
    Pieces(corners(pieceA), corners(pieceB));
  }
  // "x,y" texts carried by `move`, a function of x and y giving the new pair.
  template <typename Move>
  static std::vector<std::string> Moved(const std::vector<std::string>& at, Move move) {
    std::vector<std::string> out;
    for (const std::string& q : at) {
      const size_t comma = q.find(',');
      const auto [x, y] = move(std::stof(q.substr(0, comma)), std::stof(q.substr(comma + 1)));
      out.push_back(std::to_string(x) + "," + std::to_string(y));
    }
    return out;
  }
  // An outline vertex by vertex as `want` (to a thousandth), numbers alike.
  static void ExpectAlike(const std::vector<Vertex>& got, const std::vector<Vertex>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_NEAR(got[i].x, want[i].x, 1e-3f) << i;
      EXPECT_NEAR(got[i].y, want[i].y, 1e-3f) << i;
      EXPECT_EQ(got[i].number, want[i].number) << i;
    }
  }
  std::vector<Vertex> Outline(int16_t h) const {
    std::vector<Vertex> out;
    const store::ElementStore& s = p.store;
    const int16_t last = store::SectionEnd(s, h, 1);
    int16_t e = store::ServiceElement(s, h, 4);
    do {
      e = s.ElemNext[e];
      out.push_back({s.ElemX[e], s.ElemY[e], s.ElemNumber[e]});
    } while (e != last && out.size() < 1000);
    return out;
  }
  // The button, piece A (a click on its side x = 10, or the point given),
  // its two seam points, piece B (its side x = 40, or the point given), its two, the typed curve (none: the proposed
  // one), the answer (none: the preview stays waiting for it).
  void Connect(const char* control, std::vector<std::pair<float, float>> seamA,
               std::vector<std::pair<float, float>> seamB, const std::vector<std::string>& curve,
               const std::string& answer, std::pair<float, float> pickB = {40, 0},
               std::pair<float, float> pickA = {10, 0}) {
    pieces::PressModifyButton(p, control);
    ASSERT_EQ(p.command.record.CommandName.rfind("Dat_", 0), 0u) << control;
    run.Click(pickA.first, pickA.second);
    for (auto [x, y] : seamA) Click(x, y);
    run.Click(pickB.first, pickB.second);
    for (auto [x, y] : seamB) Click(x, y);
    if (p.command.BusyMode != command::kBusyCurveCreation) return;
    if (!curve.empty()) {
      drafting::PressCurveWindowButton(p, "ClsPoly");
      drafting::PressCurveWindowButton(p, "DigiPoly");
      for (const std::string& at : curve) run.Type(at);
    }
    drafting::PressCurveWindowButton(p, "ExitPoly");
    if (p.command.record.StepOps[0] != -27 && p.command.record.StepOps[0] != -127) return;
    if (!answer.empty()) run.Type(answer);
  }
  // The two pieces are compared whole through the store, not by one outline.
  void ReplaysAlike() { DartFixture::ReplaysAlike(false); }
  // The store's ids turned round (elements freed and taken again, as every
  // regrade does) until id 1 is the `k`-th the next elements take.
  void TurnIdsUntilTheNextToTakeIdOneIs(int k) {
    store::TempMacHold once(p);  // one Temp.Mac write, not one a point
    store::NumberingSuspended numbering(p);
    const auto kth = [&] {
      int16_t e = p.store.FreeListHead;
      for (int i = 1; i < k; ++i) e = p.store.ElemNext[e];
      return e;
    };
    for (int n = 0; n < 70000 && kth() != 1; ++n) store::DeletePoint(p, store::AddPoint(p, 1, 0, 0, 0, 0));
  }
};

// The curve typed over B with A laid against it, from above A's top-left
// corner across the seam to above B's top-right corner: A's seam end (20,
// 20) and B's (30, 20) both move onto the crossing, the curve's parts
// between, and the curve's ends stay where the corners were.
TEST_F(ConnectTest, TheCurveSplitsAtTheSeamAndEachPartReplacesItsOutline) {
  const struct {
    const char* control;
    std::vector<std::pair<float, float>> seamA, seamB;
    bool otherWayRound = false;  // both pieces drawn clockwise
  } kCases[] = {
      {"ModifyConnPcs", {{20, 0}, {20, 20}}, {{30, 0}, {30, 20}}},
      {"ModifyConnPcsD", {{20, 0}, {20, 20}}, {{30, 0}, {30, 20}}},
      {"ModifyConnPcsR", {{20, 20}, {20, 0}}, {{30, 20}, {30, 0}}},
      {"ModifyConnPcs", {{20, 0}, {20, 20}}, {{30, 0}, {30, 20}}, true},
      {"ModifyConnPcsD", {{20, 0}, {20, 20}}, {{30, 0}, {30, 20}}, true},
      {"ModifyConnPcsR", {{20, 20}, {20, 0}}, {{30, 20}, {30, 0}}, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.control) + (c.otherWayRound ? ", the pieces drawn the other way round" : ""));
    Fresh();
    if (c.otherWayRound)
      Pieces({{"0,0", 1}, {"0,20+A", 1}, {"20,20+A", 1}, {"20,0", 1}}, {{"50,0", 1}, {"30,0", 1}, {"30,20", 1}, {"50,20", 1}});
    else
      Pieces();
    Connect(c.control, c.seamA, c.seamB, {"10,22", "15,23", "20,24", "30,25", "40,24", "45,23", "50,21"}, "Y");
    ASSERT_EQ(p.command.record.CommandName, "");
    const std::vector<Vertex> va = Outline(a), vb = Outline(b);
    // Each part runs in order along its outline, whichever way round the
    // piece was drawn: on A from its seam end (20, y) to (0, 20), on B from
    // (50, 20) to its seam end (30, y), each point on the curve above the
    // pieces and nearer the far end than the one before.
    const auto runs = [](std::vector<Vertex> v, float fromX, float toX) {
      v.pop_back();  // the closing vertex
      const int n = static_cast<int>(v.size());
      int i = -1;
      for (int k = 0; k < n; ++k)
        if (std::fabs(v[k].x - fromX) < 1e-3f && v[k].y > 19.9f && i < 0) i = k;
      if (i < 0) return 0;
      for (int step : {1, -1}) {
        int between = 0, k = i;
        for (int left = n; left > 0; --left) {
          const int next = (k + step + n) % n;
          if (std::fabs(v[next].x - toX) < 1e-3f) return between;
          if (!(std::fabs(v[next].x - toX) < std::fabs(v[k].x - toX)) || v[next].y < 20) break;
          k = next, ++between;
        }
      }
      return -1;
    };
    EXPECT_EQ(runs(va, 20, 0), 2);
    EXPECT_EQ(runs(vb, 50, 30), 2);
    ASSERT_GE(Find(va, 0, 20), 0) << "A's curve end stays";
    ASSERT_GE(Find(vb, 50, 20), 0) << "B's curve end stays";
    EXPECT_LT(Find(va, 20, 20), 0) << "A's seam end moved up onto the curve";
    EXPECT_LT(Find(vb, 30, 20), 0);
    // The seam ends lie at one height: the same crossing in both frames.
    float ya = 0, yb = 0;
    for (const Vertex& q : va)
      if (std::fabs(q.x - 20) < 1e-3f && q.y > 20) ya = q.y;
    for (const Vertex& q : vb)
      if (std::fabs(q.x - 30) < 1e-3f && q.y > 20) yb = q.y;
    EXPECT_GT(ya, 22);
    EXPECT_NEAR(ya, yb, 1e-3f);
    EXPECT_TRUE(JournalHas("-13,"));
    EXPECT_TRUE(JournalHas("-5,")) << "the control points cross the seam";
    EXPECT_TRUE(JournalHas("-102,"));
    ReplaysAlike();
  }
}

// Each piece drawn from an end of its seam, so that a seam end is the
// piece's first corner, where its outline also closes: the pick there is
// taken as that corner, whichever end is picked first and whether that
// corner is moved onto the crossing or stays, and the pieces change as
// when the seam ends are inner corners.
TEST_F(ConnectTest, ASeamEndOnThePiecesFirstCornerConnectsAsAnyOther) {
  using Corners = std::vector<std::string>;
  const Corners kAFromUpper = {"20,20+A", "0,20+A", "0,0", "20,0"}, kAFromLower = {"20,0", "20,20+A", "0,20+A", "0,0"},
                kBFromLower = {"30,0", "50,0", "50,20", "30,20"}, kBFromUpper = {"30,20", "30,0", "50,0", "50,20"},
                kBFromUpperOtherWay = {"30,20", "50,20", "50,0", "30,0"},
                // A point on the seam: five corners, the seam's other end
                // exactly half way round from the first corner.
                kAFromUpperPointOnSeam = {"20,20+A", "20,10", "20,0", "0,0", "0,20+A"},
                kBFromUpperPointOnSeam = {"30,20", "30,10", "30,0", "50,0", "50,20"},
                // Points along the top: the curve's end is nearer the first
                // corner forward, over the seam, than back.
                kBFromUpperPointsOnTop = {"30,20", "30,0", "50,0", "50,20", "45,20", "40,20", "35,20"};
  const struct {
    const char* control;
    const Corners *pieceA, *pieceB;
    std::vector<std::pair<float, float>> seamA, seamB;
    // The seam's corner that stays beside the crossing.
    std::pair<float, float> keptA = {20, 0}, keptB = {30, 0};
  } kCases[] = {
      {"ModifyConnPcs", &kAFromUpper, &kBFromLower, {{20, 0}, {20, 20}}, {{30, 0}, {30, 20}}},
      {"ModifyConnPcs", &kAFromUpper, &kBFromLower, {{20, 20}, {20, 0}}, {{30, 20}, {30, 0}}},
      {"ModifyConnPcsD", &kAFromUpper, &kBFromLower, {{20, 0}, {20, 20}}, {{30, 0}, {30, 20}}},
      {"ModifyConnPcsR", &kAFromUpper, &kBFromLower, {{20, 20}, {20, 0}}, {{30, 20}, {30, 0}}},
      {"ModifyConnPcs", &kAFromLower, &kBFromUpper, {{20, 0}, {20, 20}}, {{30, 0}, {30, 20}}},
      {"ModifyConnPcsD", &kAFromLower, &kBFromUpper, {{20, 20}, {20, 0}}, {{30, 20}, {30, 0}}},
      {"ModifyConnPcs", &kAFromLower, &kBFromUpperOtherWay, {{20, 0}, {20, 20}}, {{30, 0}, {30, 20}}},
      {"ModifyConnPcs", &kAFromUpperPointOnSeam, &kBFromLower, {{20, 0}, {20, 20}}, {{30, 0}, {30, 20}}, {20, 10}},
      {"ModifyConnPcsD", &kAFromLower, &kBFromUpperPointOnSeam, {{20, 20}, {20, 0}}, {{30, 20}, {30, 0}}, {20, 0},
       {30, 10}},
      {"ModifyConnPcs", &kAFromLower, &kBFromUpperPointsOnTop, {{20, 0}, {20, 20}}, {{30, 0}, {30, 20}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.control) + ", A from " + c.pieceA->front() + ", B " + c.pieceB->front() + " to " +
                 (*c.pieceB)[1] + (c.seamA[0].second > 0 ? ", upper end first" : ", lower end first"));
    Fresh();
    CornerPieces(*c.pieceA, *c.pieceB);
    Connect(c.control, c.seamA, c.seamB, {"10,22", "15,23", "20,24", "30,25", "40,24", "45,23", "50,21"}, "Y");
    ASSERT_EQ(p.command.record.CommandName, "");
    const std::vector<Vertex> va = Outline(a), vb = Outline(b);
    EXPECT_GE(Find(va, 0, 0), 0);
    EXPECT_GE(Find(va, 0, 20), 0) << "A's curve end stays";
    EXPECT_GE(Find(va, 20, 0), 0) << "A's lower seam end stays";
    EXPECT_LT(Find(va, 20, 20), 0) << "A's upper seam end moved onto the curve, the closing vertex with it";
    EXPECT_GE(Find(vb, 50, 0), 0);
    EXPECT_GE(Find(vb, 50, 20), 0) << "B's curve end stays";
    EXPECT_GE(Find(vb, 30, 0), 0) << "B's lower seam end stays";
    EXPECT_LT(Find(vb, 30, 20), 0);
    float ya = 0, yb = 0;
    for (const Vertex& q : va)
      if (std::fabs(q.x - 20) < 1e-3f && q.y > 20) ya = q.y;
    for (const Vertex& q : vb)
      if (std::fabs(q.x - 30) < 1e-3f && q.y > 20) yb = q.y;
    EXPECT_GT(ya, 22) << "on the curve above the seam";
    EXPECT_NEAR(ya, yb, 1e-3f) << "the one crossing";
    // Round each outline the seam runs from its lower end to the crossing and
    // the curve's part from there to the curve's end: the vertices beside a
    // corner, the closing vertex left out, hold one above the seam.
    const auto besideAbove = [](std::vector<Vertex> v, float x, float y) {
      v.pop_back();
      const int i = Find(v, x, y);
      if (i < 0) return false;
      const size_t n = v.size(), k = static_cast<size_t>(i);
      return v[(k + 1) % n].y > 20 || v[(k + n - 1) % n].y > 20;
    };
    for (const std::vector<Vertex>* v : {&va, &vb}) {
      ASSERT_GE(v->size(), 4u);
      EXPECT_EQ(v->back().x, v->front().x) << "the outline closes on its first vertex";
      EXPECT_EQ(v->back().y, v->front().y);
    }
    EXPECT_TRUE(besideAbove(va, c.keptA.first, c.keptA.second)) << "A's seam";
    EXPECT_TRUE(besideAbove(va, 0, 20)) << "A's part of the curve";
    EXPECT_TRUE(besideAbove(vb, c.keptB.first, c.keptB.second)) << "B's seam";
    EXPECT_TRUE(besideAbove(vb, 50, 20)) << "B's part of the curve";
    ReplaysAlike();
  }
}

// The curve proposed from the pieces' own corners, taken as proposed, runs
// along both outlines: with a seam end on a piece's first corner, where its
// outline also closes, the walk round the piece stops at that corner, and
// both pieces stay as they were.
TEST_F(ConnectTest, TheProposedCurveFromAFirstCornerLeavesThePiecesAsTheyWere) {
  // Each point a corner (1) or a point of a curve between corners (0).
  using Points = std::vector<std::pair<std::string, int16_t>>;
  const Points kAFromUpper = {{"20,20+A", 1}, {"0,20+A", 1}, {"0,0", 1}, {"20,0", 1}},
               kAFromLower = {{"20,0", 1}, {"20,20+A", 1}, {"0,20+A", 1}, {"0,0", 1}},
               kBFromLower = {{"30,0", 1}, {"50,0", 1}, {"50,20", 1}, {"30,20", 1}},
               kBFromUpper = {{"30,20", 1}, {"30,0", 1}, {"50,0", 1}, {"50,20", 1}},
               // The tops slope to the seam: the curve turns at each seam end.
               kAFromUpperSloped = {{"20,20+A", 1}, {"0,25+A", 1}, {"0,0", 1}, {"20,0", 1}},
               kBFromUpperSloped = {{"30,20", 1}, {"30,0", 1}, {"50,0", 1}, {"50,25", 1}},
               // A curve's point between the seam end and the next corner.
               kAFromUpperCurvedTop = {{"20,20+A", 1}, {"10,22.5+A", 0}, {"0,25+A", 1}, {"0,0", 1}, {"20,0", 1}};
  const struct {
    const char* control;
    const Points *pieceA, *pieceB;
    std::vector<std::pair<float, float>> seamA, seamB;
  } kCases[] = {
      {"ModifyConnPcsD", &kAFromUpper, &kBFromUpper, {{20, 0}, {20, 20}}, {{30, 0}, {30, 20}}},
      {"ModifyConnPcsD", &kAFromUpperSloped, &kBFromUpperSloped, {{20, 0}, {20, 20}}, {{30, 0}, {30, 20}}},
      {"ModifyConnPcsR", &kAFromUpperSloped, &kBFromUpperSloped, {{20, 20}, {20, 0}}, {{30, 20}, {30, 0}}},
      {"ModifyConnPcsD", &kAFromUpperCurvedTop, &kBFromUpperSloped, {{20, 0}, {20, 20}}, {{30, 0}, {30, 20}}},
      {"ModifyConnPcsR", &kAFromUpper, &kBFromUpper, {{20, 20}, {20, 0}}, {{30, 20}, {30, 0}}},
      {"ModifyConnPcsD", &kAFromLower, &kBFromLower, {{20, 20}, {20, 0}}, {{30, 20}, {30, 0}}},
      {"ModifyConnPcsR", &kAFromLower, &kBFromLower, {{20, 0}, {20, 20}}, {{30, 0}, {30, 20}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.control) + ", A from " + c.pieceA->front().first + ", B from " +
                 c.pieceB->front().first);
    Fresh();
    for (const Points* points : {c.pieceA, c.pieceB}) {
      Build(*points);
      (points == c.pieceA ? a : b) = p.layers.LayerObjectLast[p.layers.CurrentLayer];
      command::ClearCommand(p);
    }
    const std::vector<Vertex> wasA = Outline(a), wasB = Outline(b);
    Connect(c.control, c.seamA, c.seamB, {}, "Y");
    ASSERT_EQ(p.command.record.CommandName, "");
    EXPECT_TRUE(JournalHas("-13,")) << "the connection ran";
    EXPECT_EQ(Outline(a), wasA);
    EXPECT_EQ(Outline(b), wasB);
  }
}

// After the store's ids have turned round, a curve's point of a piece may
// hold id 1: the proposed curve walks over it as over any other point, and
// taken as proposed it leaves both pieces as they were.
TEST_F(ConnectTest, TheProposedCurveWalksOverThePointHoldingIdOne) {
  using Points = std::vector<std::pair<std::string, int16_t>>;
  const Points kA = {{"0,0", 1}, {"20,0", 1}, {"20,20", 1}, {"10,22.5", 0}, {"0,25", 1}},
               kB = {{"50,0", 1}, {"50,25", 1}, {"40,22.5", 0}, {"30,20", 1}, {"30,0", 1}};
  const struct {
    const char* what;
    int take;  // the element the pieces take that gets id 1: A's ninth, or B's eighth after A's eleven
    float x;   // where that curve's point stands
  } kCases[] = {{"A's curve point", 9, 10}, {"B's curve point", 11 + 8, 40}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Fresh();
    TurnIdsUntilTheNextToTakeIdOneIs(c.take);
    for (const Points* points : {&kA, &kB}) {
      Build(*points);
      (points == &kA ? a : b) = p.layers.LayerObjectLast[p.layers.CurrentLayer];
      command::ClearCommand(p);
    }
    ASSERT_EQ(p.store.ElemX[1], c.x) << "id 1 is that point";
    ASSERT_EQ(p.store.ElemY[1], 22.5f);
    const std::vector<Vertex> wasA = Outline(a), wasB = Outline(b);
    Connect("ModifyConnPcsD", {{20, 0}, {20, 20}}, {{30, 0}, {30, 20}}, {}, "Y");
    ASSERT_EQ(p.command.record.CommandName, "");
    EXPECT_TRUE(JournalHas("-13,")) << "the connection ran";
    EXPECT_EQ(Outline(a), wasA);
    EXPECT_EQ(Outline(b), wasB);
  }
}

// A connection's curve leaves many generated points on each outline, with
// no number, between the few control points it numbers. A second
// connection's proposed curve is built from the numbered points alone: a
// curve of a few points the user can shape, not one of every point drawn.
TEST_F(ConnectTest, TheProposedCurveTakesTheOutlinesNumberedPointsOnly) {
  p.settings.CurveSectionCount = 8;  // the pieces' curves drawn through 8 points a stretch
  Pieces();
  Connect("ModifyConnPcs", {{20, 0}, {20, 20}}, {{30, 0}, {30, 20}},
          {"10,22", "15,23", "20,24", "30,25", "40,24", "45,23", "50,21"}, "Y");
  ASSERT_EQ(p.command.record.CommandName, "");
  int unnumbered = 0, numbered = 0;
  for (int16_t h : {a, b})
    for (const Vertex& v : Outline(h)) ++(v.number == 0 ? unnumbered : numbered);
  ASSERT_GT(unnumbered, 40) << "the curve's generated points";
  // The seam ends moved onto the crossing: the second connection picks them
  // where they now stand.
  const auto seamEnd = [&](int16_t h, float x) {
    for (const Vertex& v : Outline(h))
      if (std::fabs(v.x - x) < 1e-3f && v.y > 20) return v.y;
    return 0.f;
  };
  const float ya = seamEnd(a, 20), yb = seamEnd(b, 30);
  ASSERT_GT(ya, 20);
  pieces::PressModifyButton(p, "ModifyConnPcsD");
  run.Click(10, 0);
  Click(20, 0), Click(20, ya);
  run.Click(40, 0);
  Click(30, 0), Click(30, yb);
  ASSERT_EQ(p.command.BusyMode, command::kBusyCurveCreation);
  EXPECT_GE(p.work.Chain.Count, 3);
  EXPECT_LE(p.work.Chain.Count, numbered) << "no point without a number";
}

// A's seam 4 longer than B's: A is laid with its seam end 4 beyond B's along
// B's seam (the stretches laid from their other ends), so that the curve
// crosses both seams at one place: A's seam end moves to the crossing's
// height above its own, and B's meets it. A curve of its two ends alone (a
// straight line from corner to corner) connects as any other.
TEST_F(ConnectTest, EachSeamEndMeetsTheCurveWhereTheOtherDoes) {
  const struct {
    const char* what;
    const char* control;
    std::vector<std::string> pieceA;
    float seamA;  // A's seam end's height
    std::vector<std::string> curve;
    float crossing;  // where the curve crosses B's seam
  } kCases[] = {
      {"A's seam longer", "ModifyConnPcs", {"0,0", "20,0", "20,24", "0,24"}, 24, {"10,26", "20,27", "30,27", "40,25", "50,21"}, 0},
      {"A's seam longer", "ModifyConnPcsD", {"0,0", "20,0", "20,24", "0,24"}, 24, {"10,26", "20,27", "30,27", "40,25", "50,21"}, 0},
      {"a straight curve", "ModifyConnPcs", {"0,0", "20,0", "20,20", "0,25"}, 20, {"10,26", "50,26"}, 25},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.what) + ", " + c.control);
    Fresh();
    CornerPieces(c.pieceA, c.crossing != 0 ? std::vector<std::string>{"50,0", "50,25", "30,20", "30,0"}
                                           : std::vector<std::string>{"50,0", "50,20", "30,20", "30,0"});
    Connect(c.control, {{20, 0}, {20, c.seamA}}, {{30, 0}, {30, 20}}, c.curve, "Y");
    ASSERT_EQ(p.command.record.CommandName, "");
    ASSERT_TRUE(JournalHas("-13,")) << "the connection ran";
    const auto seamEnd = [&](int16_t h, float x) {
      float y = 0;
      for (const Vertex& v : Outline(h))
        if (std::fabs(v.x - x) < 1e-3f) y = std::max(y, v.y);
      return y;
    };
    const float ya = seamEnd(a, 20), yb = seamEnd(b, 30);
    if (c.crossing != 0) {
      EXPECT_NEAR(yb, c.crossing, 1e-3f);
    }
    EXPECT_GT(yb, 20) << "B's seam end moved up onto the curve";
    // A lies with its seam end the difference beyond B's, both seams upright
    // at one height from their lower ends: the one crossing is as high on both.
    EXPECT_GT(ya, c.seamA) << "A's seam end moved up onto the curve";
    EXPECT_NEAR(ya, yb, 1e-3f);
    EXPECT_EQ(store::CheckRing(p), "");
  }
}

// Each seam with a point on it: the trim keeps the seam's points on the side
// of the end that stays and takes away those the curve leaves beyond its
// crossing (between the crossing and the moved end), whichever end of the
// seam was picked first (the first picked end may be the one moved onto the
// crossing) and whether the connection keeps its numbers or not.
TEST_F(ConnectTest, TheSeamKeepsItsPointsOnTheSideOfTheEndThatStays) {
  const std::vector<std::string> kAbove = {"10,22", "15,23", "20,24", "30,25", "40,24", "45,23", "50,21"};
  // Down to y = 14 at the seam, under the seam points at y = 17.
  const std::vector<std::string> kDipping = {"10,22", "20,17", "28,14", "32,14", "40,17", "50,21"};
  // Across the seam at y = 16 on its first stretch, under the seam points.
  const std::vector<std::string> kDippingFirst = {"10,22", "40,14", "50,21"};
  const struct {
    const char* control;
    std::vector<std::pair<float, float>> seamA, seamB;
    int pointY;  // the seam point's height on both seams
    const std::vector<std::string>* curve;
    bool stays;
  } kCases[] = {
      {"ModifyConnPcs", {{20, 0}, {20, 20}}, {{30, 0}, {30, 20}}, 10, &kAbove, true},
      {"ModifyConnPcs", {{20, 20}, {20, 0}}, {{30, 20}, {30, 0}}, 10, &kAbove, true},
      {"ModifyConnPcsD", {{20, 20}, {20, 0}}, {{30, 20}, {30, 0}}, 10, &kAbove, true},
      {"ModifyConnPcs", {{20, 0}, {20, 20}}, {{30, 0}, {30, 20}}, 17, &kDipping, false},
      {"ModifyConnPcs", {{20, 20}, {20, 0}}, {{30, 20}, {30, 0}}, 17, &kDipping, false},
      {"ModifyConnPcsD", {{20, 0}, {20, 20}}, {{30, 0}, {30, 20}}, 17, &kDipping, false},
      {"ModifyConnPcsD", {{20, 20}, {20, 0}}, {{30, 20}, {30, 0}}, 17, &kDipping, false},
      {"ModifyConnPcs", {{20, 0}, {20, 20}}, {{30, 0}, {30, 20}}, 17, &kDippingFirst, false},
      {"ModifyConnPcsD", {{20, 0}, {20, 20}}, {{30, 0}, {30, 20}}, 17, &kDippingFirst, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.control) + (c.seamA[0].second > 0 ? ", moved end first" : "") +
                 (c.stays ? "" : ", the curve under the seam points"));
    Fresh();
    const std::string y = std::to_string(c.pointY);
    Build({{"0,0", 1}, {"20,0", 1}, {"20," + y, 1}, {"20,20", 1}, {"0,20", 1}});
    a = p.layers.LayerObjectLast[8];
    command::ClearCommand(p);
    Build({{"50,0", 1}, {"50,20", 1}, {"30,20", 1}, {"30," + y, 1}, {"30,0", 1}});
    b = p.layers.LayerObjectLast[8];
    command::ClearCommand(p);
    Connect(c.control, c.seamA, c.seamB, *c.curve, "Y");
    ASSERT_EQ(p.command.record.CommandName, "");
    const std::vector<Vertex> va = Outline(a), vb = Outline(b);
    EXPECT_LT(Find(va, 20, 20), 0) << "A's seam end moved onto the curve";
    EXPECT_LT(Find(vb, 30, 20), 0) << "B's seam end moved onto the curve";
    EXPECT_EQ(Find(va, 20, static_cast<float>(c.pointY)) >= 0, c.stays) << "A's seam point";
    EXPECT_EQ(Find(vb, 30, static_cast<float>(c.pointY)) >= 0, c.stays) << "B's seam point";
    EXPECT_GE(Find(va, 20, 0), 0);
    EXPECT_GE(Find(vb, 30, 0), 0);
    // No point of the seam stands past the crossing.
    const float top = c.stays ? 25.f : 16.5f;
    for (const Vertex& v : va) {
      if (std::fabs(v.x - 20) < 1e-3f) {
        EXPECT_LE(v.y, top) << "A";
      }
    }
    for (const Vertex& v : vb) {
      if (std::fabs(v.x - 30) < 1e-3f) {
        EXPECT_LE(v.y, top) << "B";
      }
    }
    EXPECT_EQ(store::CheckRing(p), "");
    ReplaysAlike();
  }
}

// The second piece and the curve turned a quarter round elsewhere in the
// drawing: the connection carries the curve between the pieces' own frames,
// so A comes out as when B lay beside it, and B as it did then, turned.
TEST_F(ConnectTest, ThePiecesComeOutAlikeWhereverTheSecondOneLies) {
  // Below A, so that a point left in B's frame stands far from where A's
  // would.
  const auto turn = [](float x, float y) { return std::pair<float, float>{40 - y, x - 100}; };
  const std::vector<std::string> kDipping = {"10,22", "20,17", "28,14", "32,14", "40,17", "50,21"};
  // Each seam with a point below the crossing and one above it.
  const std::vector<std::string> kBCorners = {"50,0", "50,20", "30,20", "30,17", "30,10", "30,0"};
  const struct {
    const char* control;
    std::vector<std::pair<float, float>> seamA, seamB;
    int topA = 20;  // A's height: 24 makes A's seam 4 longer than B's
  } kCases[] = {
      {"ModifyConnPcs", {{20, 0}, {20, 20}}, {{30, 0}, {30, 20}}},
      {"ModifyConnPcsD", {{20, 0}, {20, 20}}, {{30, 0}, {30, 20}}},
      {"ModifyConnPcsR", {{20, 20}, {20, 0}}, {{30, 20}, {30, 0}}},
      {"ModifyConnPcs", {{20, 0}, {20, 24}}, {{30, 0}, {30, 20}}, 24},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.control) + (c.topA != 20 ? ", A's seam longer" : ""));
    std::vector<Vertex> outA[2], outB[2];
    for (int turned = 0; turned < 2; ++turned) {
      const auto place = [&](float x, float y) { return turned ? turn(x, y) : std::pair<float, float>{x, y}; };
      Fresh();
      const std::string top = std::to_string(c.topA);
      CornerPieces({"0,0", "20,0", "20,10", "20,17", "20," + top, "0," + top}, Moved(kBCorners, place));
      std::vector<std::pair<float, float>> seamB;
      for (auto [x, y] : c.seamB) seamB.push_back(place(x, y));
      Connect(c.control, c.seamA, seamB, Moved(kDipping, place), "Y", place(40, 0));
      ASSERT_EQ(p.command.record.CommandName, "");
      ASSERT_TRUE(JournalHas("-13,"));
      outA[turned] = Outline(a);
      outB[turned] = Outline(b);
      if (turned)
        for (Vertex& v : outB[0]) std::tie(v.x, v.y) = turn(v.x, v.y);
    }
    {
      SCOPED_TRACE("A");
      ExpectAlike(outA[1], outA[0]);
    }
    SCOPED_TRACE("B, turned back");
    ExpectAlike(outB[1], outB[0]);
  }
}

// A curve end on the seam line, where a piece's corner beyond its seam end
// stands on that line, counts as crossing it there, wherever B lies: B and
// the curve turned about B's lower seam end by every 15 degrees come out
// as they do unturned, though a turn may leave that end a rounding hair
// beyond the line.
TEST_F(ConnectTest, ACurveEndOnTheSeamLineSplitsThereWhereverTheSecondPieceLies) {
  const struct {
    const char* what;
    std::vector<std::string> pieceA, pieceB, curve;
  } kCases[] = {
      // All of the curve goes to A.
      {"ending on B's seam line", {"0,0", "20,0", "20,20", "0,20"}, {"50,0", "50,25", "30,25", "30,20", "30,0"},
       {"10,20", "20,23", "30,25"}},
      // All of it goes to B.
      {"starting on A's seam line", {"0,0", "20,0", "20,20", "20,25", "0,25"}, {"50,0", "50,20", "30,20", "30,0"},
       {"30,25", "40,26", "50,20"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    std::vector<Vertex> unturnedA, unturnedB;
    for (int degrees = 0; degrees < 360; degrees += 15) {
      SCOPED_TRACE(degrees);
      const double t = degrees * std::numbers::pi / 180;
      const auto turn = [&](float x, float y) {
        return std::pair<float, float>{static_cast<float>(30 + (x - 30) * std::cos(t) - y * std::sin(t)),
                                       static_cast<float>((x - 30) * std::sin(t) + y * std::cos(t) - 60)};
      };
      Fresh();
      CornerPieces(c.pieceA, Moved(c.pieceB, turn));
      Connect("ModifyConnPcs", {{20, 0}, {20, 20}}, {turn(30, 0), turn(30, 20)}, Moved(c.curve, turn), "Y", turn(40, 0));
      ASSERT_TRUE(JournalHas("-13,"));
      // The curve's own end control point is on the line too: a split.
      EXPECT_TRUE(JournalHas("-5,"));
      if (degrees == 0) {
        unturnedA = Outline(a), unturnedB = Outline(b);
        // Both seam ends rose to the height of the corner on the line.
        EXPECT_LT(Find(unturnedA, 20, 20), 0);
        EXPECT_GE(Find(unturnedA, 20, 25), 0);
        EXPECT_LT(Find(unturnedB, 30, -40), 0);
        EXPECT_GE(Find(unturnedB, 30, -35), 0);
        EXPECT_EQ(store::CheckRing(p), "");
        ReplaysAlike();
        continue;
      }
      {
        SCOPED_TRACE("A");
        ExpectAlike(Outline(a), unturnedA);
      }
      SCOPED_TRACE("B");
      std::vector<Vertex> turnedB = unturnedB;
      // The unturned B stands 60 below where it was typed.
      for (Vertex& v : turnedB) std::tie(v.x, v.y) = turn(v.x, v.y + 60);
      ExpectAlike(Outline(b), turnedB);
    }
  }
}

// A per-size connection in a journal (its -9 naming size L) changes the
// pieces in size L only; in the base size the replay passes it over.
TEST_F(ConnectTest, AReplayedPerSizeConnectionChangesItsOwnSizeOnly) {
  Pieces();
  p.sizeTable.CurrentSize = 3;
  replay.Regenerate();
  const std::string largeBefore = store::DumpStore(p);
  p.sizeTable.CurrentSize = 1;
  replay.Regenerate();
  const std::string baseBefore = store::DumpStore(p);
  Connect("ModifyConnPcsD", {{20, 0}, {20, 20}}, {{30, 0}, {30, 20}}, {"10,22", "30,25", "50,21"}, "Y");
  ASSERT_EQ(p.command.record.CommandName, "");
  std::vector<std::string> lines = replay.Journal();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("-13,", 0) == 0) lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(++i), "-9,3,\"L\"");
    const size_t at = lines[i].find("Dat_ModifyConnPcsD");
    if (at != std::string::npos) lines[i].replace(at, 18, "Dat_ModifyUsCoConn");
  }
  {
    vb::TextWriter out(store::LayerMacroFile(p.layers.CurrentLayer));
    for (const std::string& l : lines) out.Print(l);
  }
  replay.Regenerate();
  // The pieces as they were; the passed-over command still counts.
  const auto pieces = [](std::string dump) { return dump.substr(dump.find('\n')); };
  EXPECT_EQ(pieces(store::DumpStore(p)), pieces(baseBefore)) << "the base size passes it over";
  p.sizeTable.CurrentSize = 3;
  replay.Regenerate();
  EXPECT_NE(pieces(store::DumpStore(p)), pieces(largeBefore)) << "size L takes it";
  EXPECT_EQ(store::CheckRing(p), "");
}

// A per-size connection, drawn with another size compared, journals that
// size by number and name ahead of its curve; the first size too, compared
// with a later base size.
TEST_F(ConnectTest, APerSizeConnectionJournalsTheSizeItChanges) {
  const struct {
    int16_t base, compared;
    const char* record;
  } kCases[] = {{1, 2, "-9,2,\"M\""}, {1, 3, "-9,3,\"L\""}, {2, 1, "-9,1,\"S\""}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.record);
    Fresh();
    pieces::RegisterCompareSizeOps(p);
    p.sizeCache.VirtualData = 1;
    p.sizeTable.BaseSize = p.sizeTable.CurrentSize = c.base;
    Pieces();
    // Both sizes' pieces kept aside, as the drawing holds them once read.
    for (const int16_t s : {c.compared, c.base}) {
      p.sizeTable.CurrentSize = s;
      replay.Regenerate();
      store::SwapSizeGeometry(p, 1);
    }
    p.sizeTable.CompareSize = c.compared;
    Connect("ModifyUsCoConn", {{20, 0}, {20, 20}}, {{30, 0}, {30, 20}}, {"10,22", "30,25", "50,21"}, "Y");
    ASSERT_EQ(p.command.record.CommandName, "");
    EXPECT_TRUE(JournalHas(c.record));
    EXPECT_TRUE(JournalHas("-102,\"Dat_ModifyUsCoConn\""));
  }
}

// A per-size connection shows the compared size while it runs; ended before
// it takes effect (during its picks, or at its question) it shows the base
// size again, as one that took effect does.
TEST_F(ConnectTest, APerSizeConnectionEndedEarlyShowsTheBaseSizeAgain) {
  for (const bool atTheQuestion : {false, true}) {
    SCOPED_TRACE(atTheQuestion ? "ended at the question" : "ended at its second pick");
    Fresh();
    pieces::RegisterCompareSizeOps(p);
    p.sizeCache.VirtualData = 1;
    Pieces();
    for (const int16_t s : {int16_t{3}, int16_t{1}}) {
      p.sizeTable.CurrentSize = s;
      replay.Regenerate();
      store::SwapSizeGeometry(p, 1);
    }
    p.sizeTable.CompareSize = 3;
    if (atTheQuestion) {
      Connect("ModifyUsCoConn", {{20, 0}, {20, 20}}, {{30, 0}, {30, 20}}, {"10,22", "30,25", "50,21"}, "");
      ASSERT_EQ(p.command.record.StepOps[0], -27) << "waiting at the question";
    } else {
      pieces::PressModifyButton(p, "ModifyUsCoConn");
      run.Click(10, 0);
    }
    ASSERT_EQ(p.sizeTable.CurrentSize, 3) << "the compared size shown";
    command::ClearCommand(p);
    EXPECT_EQ(p.sizeTable.CurrentSize, 1);
  }
}

// "Dat_ModifyConnPcsR", which no button starts, carried out from a
// journal: joined at the first points as R1; where the replaced stretches
// held no numbers to keep, the two make the same pieces.
TEST_F(ConnectTest, AJournaledConnPcsRJoinsAtTheFirstPointsWithNewNumbers) {
  Pieces();
  Connect("ModifyConnPcsR", {{20, 20}, {20, 0}}, {{30, 20}, {30, 0}}, {"10,22", "15,23", "20,24", "30,25", "40,24", "45,23", "50,21"}, "Y");
  ASSERT_EQ(p.command.record.CommandName, "");
  const std::string kept = store::DumpStore(p);
  std::vector<std::string> lines = replay.Journal();
  for (std::string& l : lines)
    if (const size_t at = l.find("Dat_ModifyConnPcsR1"); at != std::string::npos) l.replace(at, 19, "Dat_ModifyConnPcsR");
  {
    vb::TextWriter out(store::LayerMacroFile(p.layers.CurrentLayer));
    for (const std::string& l : lines) out.Print(l);
  }
  replay.Regenerate();
  EXPECT_EQ(store::CheckRing(p), "");
  EXPECT_EQ(store::DumpStore(p), kept);
}

// With A's top corners graded (to (0, 24) and (20, 24) in size L), a
// replay in size L re-fits the curve's part from A's corner to the seam
// onto that corner: A's new stretch lies above its corner in every size,
// as the curve was drawn.
TEST_F(ConnectTest, AnotherSizeRefitsTheCurveOntoItsGradedCorner) {
  Build({{"0,0", 1}, {"20,0", 1}, {"20,20+A", 3}, {"0,20+A", 3}});
  command::ClearCommand(p);
  Build({{"50,0", 1}, {"50,20", 1}, {"30,20", 1}, {"30,0", 1}});
  command::ClearCommand(p);
  Connect("ModifyConnPcs", {{20, 0}, {20, 20}}, {{30, 0}, {30, 20}},
          {"10,22", "15,23", "20,24", "30,25", "40,24", "45,23", "50,21"}, "Y");
  ASSERT_EQ(p.command.record.CommandName, "");
  for (const auto [size, corner] : {std::pair<int16_t, float>{1, 20}, {3, 24}}) {
    SCOPED_TRACE(size);
    p.sizeTable.CurrentSize = size;
    replay.Regenerate();
    const std::vector<Vertex> va = Outline(p.layers.LayerObjectFirst[8]);
    ASSERT_GE(Find(va, 0, corner), 0) << "A's graded corner";
    int inner = 0;
    for (const Vertex& q : va) {
      if (q.x < 1e-3f || q.x > 20 - 1e-3f) continue;  // the corners and the seam end
      ++inner;
      EXPECT_GT(q.y, corner) << "(" << q.x << ", " << q.y << ")";
    }
    EXPECT_GE(inner, 2);
  }
  p.sizeTable.CurrentSize = 1;
  EXPECT_EQ(store::CheckRing(p), "");
}

// While the answer is awaited the preview shows the curve cut where it
// crosses B's seam: from A's curve end, A's part carried onto A up to A's
// seam, pen up at the crossing on B's seam, B's part on to B's curve end.
// The curve drawn from either end gives the same preview.
TEST_F(ConnectTest, ThePreviewShowsEachPartOnItsPieceWhicheverWayTheCurveRuns) {
  const struct {
    const char* what;
    std::vector<std::string> curve;
  } kCases[] = {
      {"from A's end", {"10,22", "15,23", "20,24", "30,25", "40,24", "45,23", "50,21"}},
      {"from B's end", {"50,21", "45,23", "40,24", "30,25", "20,24", "15,23", "10,22"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Fresh();
    Pieces();
    Connect("ModifyConnPcs", {{20, 0}, {20, 20}}, {{30, 0}, {30, 20}}, c.curve, "");
    ASSERT_EQ(p.command.record.StepOps[0], -27);
    const drafting::OutlineBuffer& g = p.redraw.PolylineBufferA;
    ASSERT_GE(g.Count, 4);
    std::vector<int16_t> lifts;
    for (int16_t i = 2; i <= g.Count; ++i)
      if (g.Pen[i] == 0) lifts.push_back(i);
    ASSERT_EQ(lifts.size(), 1u) << "A's part, then B's";
    EXPECT_NEAR(g.X[1], 0, 1e-3) << "A's curve end";
    EXPECT_NEAR(g.Y[1], 20, 1e-3);
    const int16_t x = lifts[0];
    EXPECT_NEAR(g.X[x - 1], 20, 1e-3) << "A's part ends on A's seam";
    EXPECT_NEAR(g.X[x], 30, 1e-3) << "B's part starts on B's seam";
    EXPECT_NEAR(g.Y[x - 1], g.Y[x], 1e-3) << "at the one crossing";
    EXPECT_GT(g.Y[x], 20);
    for (int16_t i = 2; i < x; ++i) EXPECT_LE(g.X[i], 20 + 1e-3) << i;
    for (int16_t i = x; i <= g.Count; ++i) EXPECT_GE(g.X[i], 30 - 1e-3) << i;
    EXPECT_NEAR(g.X[g.Count], 50, 1e-3) << "B's curve end";
    EXPECT_NEAR(g.Y[g.Count], 20, 1e-3);
    run.Type("N");
  }
}

// Nothing the connection refuses changes a piece or the journal: the answer
// N, a curve whose ends lie far from the pieces, and a curve that ends on
// the very seam end the connection would move onto the crossing, on either
// piece (nothing of that piece lies between the two; the first corner, where
// the outline closes, is that seam end too). The last are told.
TEST_F(ConnectTest, RefusalsLeavePiecesAndJournalAsTheyWere) {
  using Corners = std::vector<std::string>;
  const Corners kA = {"0,0", "20,0", "20,20+A", "0,20+A"}, kAFromUpper = {"20,20+A", "0,20+A", "0,0", "20,0"},
                kB = {"50,0", "50,20", "30,20", "30,0"}, kBFromUpper = {"30,20", "30,0", "50,0", "50,20"},
                // A's corner beside its seam end, past its seam line, on its
                // seam line; B's seam bent at (28, 10).
                kANearCorner = {"0,0", "20,0", "20,20", "18,25", "0,25"},
                kAPastSeam = {"0,0", "20,0", "20,20", "25,25", "0,25"},
                kAOnSeamLine = {"0,0", "20,0", "20,20", "20,25", "0,25"},
                kBBent = {"50,0", "50,20", "30,20", "28,10", "30,0"};
  // Onto B's upper seam end; from A's upper seam end (laid on B's) to B's
  // upper right corner.
  const Corners kOntoBsSeamEnd = {"10,22", "20,24", "25,23", "30,20.5"},
                kFromAsSeamEnd = {"30,21", "40,22", "50,20.5"};
  const struct {
    const char* what;
    const char* control;
    const Corners *pieceA, *pieceB;
    Corners curve;
    const char* answer;
    bool told;
    bool version4 = false;
  } kCases[] = {
      {"N", "ModifyConnPcs", &kA, &kB, {"10,22", "30,25", "50,21"}, "N", false},
      {"ends far from the pieces", "ModifyConnPcs", &kA, &kB, {"-100,200", "30,25", "150,200"}, "Y", false},
      // Laid against B, A's corner lies on B's side of the seam or on its
      // line: a curve from there that stays on B's side never crosses the
      // seam; one that runs along the seam line first crosses it nowhere.
      {"never reaching B's seam line", "ModifyConnPcs", &kAPastSeam, &kB, {"35,25", "40,26", "50,21"}, "Y", false},
      {"along B's seam line", "ModifyConnPcs", &kAOnSeamLine, &kB, {"30,25", "30,30", "40,30", "50,21"}, "Y", true},
      {"onto B's seam end", "ModifyConnPcs", &kA, &kB, kOntoBsSeamEnd, "Y", true},
      {"onto B's seam end on its first corner", "ModifyConnPcsD", &kA, &kBFromUpper, kOntoBsSeamEnd, "Y", true},
      {"onto B's seam end, joined there", "ModifyConnPcsR", &kA, &kB, kOntoBsSeamEnd, "Y", true},
      {"from A's seam end", "ModifyConnPcs", &kA, &kB, kFromAsSeamEnd, "Y", true},
      {"from A's seam end on its first corner", "ModifyConnPcsD", &kAFromUpper, &kB, kFromAsSeamEnd, "Y", true},
      {"from A's seam end on its first corner, joined there", "ModifyConnPcsR", &kAFromUpper, &kBFromUpper,
       kFromAsSeamEnd, "Y", true},
      // A version-4 drawing lays A along B's first seam segment, the
      // preview along its last: the curve crosses the line the preview
      // showed and never reaches the one the connection splits at.
      {"never reaching B's first seam segment", "ModifyConnPcs", &kANearCorner, &kBBent, {"29,25", "40,24", "50,21"},
       "Y", false, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.what) + ", " + c.control);
    Fresh();
    if (c.version4) p.files.GraphFileVersion = 4;
    CornerPieces(*c.pieceA, *c.pieceB);
    const std::string before = store::DumpStore(p);
    const std::vector<std::string> journal = replay.Journal();
    messages.clear();
    const bool joinedAtFirst = std::string_view(c.control) == "ModifyConnPcsR";
    Connect(c.control, joinedAtFirst ? std::vector<std::pair<float, float>>{{20, 20}, {20, 0}}
                                     : std::vector<std::pair<float, float>>{{20, 0}, {20, 20}},
            joinedAtFirst ? std::vector<std::pair<float, float>>{{30, 20}, {30, 0}}
                          : std::vector<std::pair<float, float>>{{30, 0}, {30, 20}},
            c.curve, c.answer);
    EXPECT_EQ(store::DumpStore(p), before);
    // The picks released the current piece; nothing else was journaled.
    std::vector<std::string> after;
    for (const std::string& line : replay.Journal())
      if (line.rfind("0,\"UsPat=0\"", 0) != 0 && line.rfind("0,\"UsPcs=0\"", 0) != 0) after.push_back(line);
    EXPECT_EQ(after, journal);
    EXPECT_EQ(p.command.record.CommandName, "");
    EXPECT_EQ(messages, c.told ? std::vector<int16_t>{darts::kMsgPieceCannotChange} : std::vector<int16_t>{});
  }
}

// A store without room for the curve's points and the four more the change
// takes refuses the connection at Y and says so, pieces and journal as they
// were; with room for exactly that, the connection is made.
TEST_F(ConnectTest, AStoreWithoutRoomForTheCurveRefusesItAndSaysSo) {
  for (const int spare : {-1, 0}) {
    SCOPED_TRACE(spare);
    Fresh();
    Pieces();
    Connect("ModifyConnPcs", {{20, 0}, {20, 20}}, {{30, 0}, {30, 20}}, {"10,22", "40,25", "50,21"}, "");
    ASSERT_EQ(p.command.record.StepOps[0], -27) << "the question is asked";
    const int32_t room = store::kFreeCountFloor + p.work.Aux.Count + 4 + spare;
    {
      store::TempMacHold once(p);
      store::NumberingSuspended numbering(p);
      while (p.store.FreeElementCount > room && store::AddPoint(p, 1, 0, 0, 0, 0) != 0) {
      }
    }
    ASSERT_EQ(p.store.FreeElementCount, room);
    const std::vector<Vertex> beforeA = Outline(a), beforeB = Outline(b);
    const std::vector<std::string> journal = replay.Journal();
    messages.clear();
    run.Type("Y");
    EXPECT_EQ(p.command.record.CommandName, "");
    if (spare == 0) {
      EXPECT_TRUE(JournalHas("-13,"));
      EXPECT_NE(Outline(a), beforeA);
      continue;
    }
    EXPECT_EQ(messages, std::vector<int16_t>{store::kMsgStoreFull});
    EXPECT_EQ(Outline(a), beforeA);
    EXPECT_EQ(Outline(b), beforeB);
    EXPECT_EQ(replay.Journal(), journal);
  }
}

// However the connection ends at its question (taken, answered N, refused,
// or the command ended there), the drawing area then shows what a redraw
// of the drawing shows: the curve drawn in B's place and the guide laid
// over the pieces leave no trace and no gap in an outline.
TEST_F(ConnectTest, TheDrawingAreaShowsThePiecesAsARedrawDoesWhenTheConnectionEnds) {
  const std::vector<std::string> kAbove = {"10,22", "15,23", "20,24", "30,25", "40,24", "45,23", "50,21"},
                                 kOntoBsSeamEnd = {"10,22", "20,24", "25,23", "30,20.5"};
  const struct {
    const char* what;
    const char* control;
    const std::vector<std::string>* curve;
    const char* answer;  // none: the command ended at the question
  } kCases[] = {
      {"taken", "ModifyConnPcs", &kAbove, "Y"},
      {"answered N", "ModifyConnPcs", &kAbove, "N"},
      {"answered N, joined at the first points", "ModifyConnPcsR", &kAbove, "N"},
      {"refused", "ModifyConnPcs", &kOntoBsSeamEnd, "Y"},
      {"ended at the question", "ModifyConnPcsD", &kAbove, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.what) + ", " + c.control);
    Fresh();
    Pieces();
    const bool joinedAtFirst = std::string_view(c.control) == "ModifyConnPcsR";
    Connect(c.control, joinedAtFirst ? std::vector<std::pair<float, float>>{{20, 20}, {20, 0}}
                                     : std::vector<std::pair<float, float>>{{20, 0}, {20, 20}},
            joinedAtFirst ? std::vector<std::pair<float, float>>{{30, 20}, {30, 0}}
                          : std::vector<std::pair<float, float>>{{30, 0}, {30, 20}},
            *c.curve, c.answer);
    if (*c.answer == 0) {
      ASSERT_EQ(p.command.record.StepOps[0], -27) << "waiting at the question";
      command::ClearCommand(p);
    }
    ASSERT_EQ(p.command.record.CommandName, "");
    const auto pixels = [&] {
      return std::vector<uint32_t>(canvas.Pixels(), canvas.Pixels() + canvas.Width() * canvas.Height());
    };
    const std::vector<uint32_t> shown = pixels();
    store::RedrawAll(p);
    const std::vector<uint32_t> redrawn = pixels();
    int differ = 0;
    for (size_t i = 0; i < shown.size(); ++i) differ += shown[i] != redrawn[i];
    EXPECT_EQ(differ, 0) << "pixels other than a redraw's";
  }
}

// The curve goes into the journal of every journaled layer, the first of
// them too, with the connection's records; a layer that keeps no journal
// gets none.
TEST_F(ConnectTest, TheCurveIsJournaledWhereTheLayerKeepsAJournal) {
  for (const int16_t layer : {7, 8, 3}) {
    SCOPED_TRACE(layer);
    Fresh();
    command::SelectLayer(p, layer, 0);
    p.layers.LayerInUse[layer] = 1;
    Pieces();
    // The seam crossed between the curve's first two points.
    Connect("ModifyConnPcs", {{20, 0}, {20, 20}}, {{30, 0}, {30, 20}}, {"10,22", "40,25", "50,21"}, "Y");
    ASSERT_EQ(p.command.record.CommandName, "");
    EXPECT_LT(Find(Outline(a), 20, 20), 0) << "A's seam end moved onto the curve";
    if (layer < 7) {
      EXPECT_EQ(replay.Journal(), std::vector<std::string>{});
      continue;
    }
    EXPECT_TRUE(JournalHas("-13,"));
    EXPECT_TRUE(JournalHas("-5,"));
    EXPECT_TRUE(JournalHas("-102,"));
    const auto o = replay.LiveAgainstReplay();
    EXPECT_EQ(o.replayed, o.live);
  }
}

// The split record is written only where the curve's control points lie on
// both sides of B's seam line; a curve whose fitted points alone cross it
// (the control points all on B's side, the fitted curve dipping over the
// seam between two of them) is re-fitted whole, from the ends it was placed
// on, and replays as it was made. A's corner beside its seam end lies on
// B's side once A is laid against B.
TEST_F(ConnectTest, OnlyControlPointsOnBothSidesOfTheSeamAreJournaledAsASplit) {
  using Corners = std::vector<std::string>;
  const Corners kAPastSeam = {"0,0", "20,0", "20,20", "25,25", "0,25"}, kA = {"0,0", "20,0", "20,20", "0,20"};
  const struct {
    std::vector<std::string> curve;
    bool split;
    const Corners* pieceA = nullptr;  // A with its corner past the seam line unless given
  } kCases[] = {
      {{"35,25", "28,26", "28,36", "35,37", "50,21"}, true},
      {{"35,25", "30.01,26", "30.01,36", "35,37", "50,21"}, false},
      // Over the seam between the last two control points only.
      {{"10,22", "25,24", "50,21"}, true, &kA},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.curve[1]);
    Fresh();
    p.settings.CurveSectionCount = 8;  // the pieces, and so the curve, fitted in 8 steps a stretch
    CornerPieces(c.pieceA ? *c.pieceA : kAPastSeam, {"50,0", "50,20", "30,20", "30,0"});
    Connect("ModifyConnPcs", {{20, 0}, {20, 20}}, {{30, 0}, {30, 20}}, c.curve, "Y");
    ASSERT_EQ(p.command.record.CommandName, "");
    ASSERT_TRUE(JournalHas("-13,"));
    EXPECT_LT(Find(Outline(b), 30, 20), 0) << "B's seam end moved onto the curve";
    EXPECT_EQ(JournalHas("-5,"), c.split);
    EXPECT_EQ(JournalHas("-3,"), !c.split);
    if (!c.split) EXPECT_TRUE(JournalHas("-3,35,25,50,20")) << "the ends where the curve was placed";
    ReplaysAlike();
  }
}

// A journal that cannot take the connection's records. The disk full in
// the first of them: the error is told once and pieces and journal are as
// they were. The side journal that holds the curve unreadable, found once
// the pieces have changed: the error is told once and the connection is
// kept unjournaled, the journal as it was before its records, so that a
// replay never meets the command without its curve.
TEST_F(ConnectTest, RecordsTheJournalCannotTakeLeaveItAsItWas) {
  for (const Fault f : {Fault::FullDisk, Fault::UnreadableSideJournal}) {
    SCOPED_TRACE(FaultName(f));
    Fresh();
    Pieces();
    const std::string before = store::DumpStore(p);
    Connect("ModifyConnPcs", {{20, 0}, {20, 20}}, {{30, 0}, {30, 20}}, {"10,22", "30,25", "50,21"}, "");
    const std::vector<std::string> journal = replay.Journal();
    messages.clear();
    WithFault(f, [&] { run.Type("Y"); });
    EXPECT_EQ(messages, std::vector<int16_t>{words::kMsgPreparedError});
    EXPECT_EQ(replay.Journal(), journal);
    EXPECT_EQ(p.command.record.CommandName, "");
    if (f == Fault::FullDisk) {
      EXPECT_EQ(store::DumpStore(p), before);
      ReplaysAlike();
    } else {
      EXPECT_LT(Find(Outline(a), 20, 20), 0) << "A's seam end moved onto the curve";
    }
  }
}

// The record a journal carries in front of a connection, where this
// program puts its -5, decides how the curve is re-fitted onto where its
// ends now lie. A reference-point record "-3" gives the two points taken
// as where the ends were: the ends as the command placed them remake its
// pieces exactly, ends one lower raise the curve by one, points the float
// range cannot carry leave the pieces as they were, and a -3 ahead of the
// connection's own records gives way to its -5. A -5 re-fits the curve in
// two parts at the seam point it names, after the curve point it names;
// one whose names fit neither the piece nor the curve, or that holds a
// value no single holds, re-fits the curve whole, as with no record.
TEST_F(ConnectTest, TheRecordBeforeAConnectionDecidesHowItsCurveIsRefitted) {
  Pieces();
  Connect("ModifyConnPcs", {{20, 0}, {20, 20}}, {{30, 0}, {30, 20}}, {"10,22", "30,25", "50,21"}, "Y");
  ASSERT_EQ(p.command.record.CommandName, "");
  const std::string made = store::DumpStore(p);
  const std::vector<std::string> journal = replay.Journal();
  // The journal with `record` in front of the first line that starts with
  // `before`, its own -5 left out unless `before` comes ahead of it.
  const auto replayWith = [&](const std::string& record, std::string_view before) {
    const bool keepSplit = before == "-13,";
    {
      vb::TextWriter out(store::LayerMacroFile(p.layers.CurrentLayer));
      for (const std::string& l : journal) {
        if (!record.empty() && l.rfind(before, 0) == 0) out.Print(record);
        if (keepSplit || l.rfind("-5,", 0) != 0) out.Print(l);
      }
    }
    replay.Regenerate();
    return store::DumpStore(p);
  };
  const std::string unrecorded = replayWith("", "");
  enum Result { kMade, kUnrecorded, kSeamEndsAt };
  const struct {
    const char* record;
    const char* before;
    Result result;
    float seamEnd = 0;  // the height of both seam ends for kSeamEndsAt
  } kCases[] = {
      {"-3,10,20,50,20", "-102,", kMade},  // the ends where the curve was placed
      {"-3,10,19,50,19", "-102,", kSeamEndsAt, 26},
      {"-3,1e38,0,-1e38,0", "-102,", kSeamEndsAt, 20},  // the corners stay
      {"-3,0,0,100,100", "-13,", kMade},
      // B's seam end (30, 20), its point 3; the part after curve point 1
      // carried by what takes (30, 20) and (50, 20) onto themselves.
      {"-5,10,20,30,20,50,20,3,1", "-102,", kMade},
      // Where the ends were, off their places in one part only: the part
      // that holds the curve's points between takes them as they were.
      {"-5,10,19,30,20,50,20,3,1", "-102,", kMade},
      {"-5,10,20,30,20,50,19,3,2", "-102,", kMade},
      {"-5,3.4028234663852886e38,20,30,20,50,20,3,1", "-102,", kMade},  // the largest single is a place
      // Ends one lower raise each part by one, the curve's middle point in
      // the part before the seam or after it.
      {"-5,10,19,30,19,50,19,3,1", "-102,", kSeamEndsAt, 26},
      {"-5,10,19,30,19,50,19,3,2", "-102,", kSeamEndsAt, 26},
      {"-5,10,20,30,20,50,20,1e6,2", "-102,", kUnrecorded},   // no point of B
      {"-5,10,20,30,20,50,20,3,1e10", "-102,", kUnrecorded},  // no curve point
      {"-5,10,20,30,20,50,20,3,0", "-102,", kUnrecorded},     // before the first
      {"-5,10,20,30,20,50,20,3,3", "-102,", kUnrecorded},     // the last
      // Values no single holds name nothing and place nothing, as names of
      // another drawing.
      {"-5,10,20,30,20,50,20,1e39,1", "-102,", kUnrecorded},
      {"-5,10,20,30,20,50,20,-1e39,1", "-102,", kUnrecorded},
      {"-5,10,20,30,20,50,20,3,1e39", "-102,", kUnrecorded},
      {"-5,10,20,30,20,50,20,3,-1e39", "-102,", kUnrecorded},
      {"-5,1e39,20,30,20,50,20,3,1", "-102,", kUnrecorded},
      {"-5,10,20,30,-1e39,50,20,3,1", "-102,", kUnrecorded},
      {"-5,10,20,30,20,50,1e300,3,1", "-102,", kUnrecorded},
  };
  ASSERT_NE(unrecorded, made) << "the typed ends are not where the curve was placed";
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.record) + " before " + c.before);
    const std::string replayed = replayWith(c.record, c.before);
    EXPECT_EQ(store::CheckRing(p), "");
    EXPECT_EQ(p.grading.ReplayTransformMode, 0) << "the record goes no further than the connection";
    if (c.result != kSeamEndsAt) {
      EXPECT_EQ(replayed, c.result == kMade ? made : unrecorded);
      continue;
    }
    const std::vector<Vertex> va = Outline(p.layers.LayerObjectFirst[8]), vb = Outline(p.layers.LayerObjectLast[8]);
    EXPECT_GE(Find(va, 20, c.seamEnd), 0) << "A's seam end";
    EXPECT_GE(Find(vb, 30, c.seamEnd), 0) << "B's seam end";
  }
}

// A replayed connection whose anchors record names a point the piece lacks,
// or the seam end the connection would move onto the crossing (as a journal
// edited by hand or written for another drawing may), changes neither
// piece: the replay draws them as they were before it.
TEST_F(ConnectTest, AReplayedConnectionWhoseAnchorsNameNoEndLeavesThePieces) {
  // The pieces where they always stand, and 100 to the left of the origin,
  // where a curve ending at the origin would cross B's seam.
  for (const int dx : {0, -100}) {
    SCOPED_TRACE("the pieces moved by " + std::to_string(dx));
    const auto at = [dx](float x, float y) { return std::to_string(x + dx) + "," + std::to_string(y); };
    const auto click = [dx](float x, float y) { return std::pair<float, float>{x + dx, y}; };
    Fresh();
    CornerPieces({at(0, 0), at(20, 0), at(20, 20), at(0, 20)}, {at(50, 0), at(50, 20), at(30, 20), at(30, 0)});
    const std::vector<Vertex> wasA = Outline(a), wasB = Outline(b);
    Connect("ModifyConnPcs", {click(20, 0), click(20, 20)}, {click(30, 0), click(30, 20)},
            {at(10, 22), at(30, 25), at(50, 21)}, "Y", click(40, 0), click(10, 0));
    ASSERT_EQ(p.command.record.CommandName, "");
    const std::vector<std::string> journal = replay.Journal();
    // Live the anchors are A's corner (0, 20), point 4, and B's (50, 20),
    // point 2; point 3 is each piece's upper seam end.
    ASSERT_TRUE(JournalHas("-13,4,2,0")) << "the anchors as drawn";
    for (const char* anchors : {"-13,999,2,0", "-13,4,999,0", "-13,3,2,0", "-13,4,3,0"}) {
      SCOPED_TRACE(anchors);
      {
        vb::TextWriter out(store::LayerMacroFile(p.layers.CurrentLayer));
        // Its -5 left out: the curve is re-fitted whole onto the ends named.
        for (const std::string& l : journal)
          if (l.rfind("-5,", 0) != 0) out.Print(l.rfind("-13,", 0) == 0 ? std::string(anchors) : l);
      }
      replay.Regenerate();
      EXPECT_EQ(store::CheckRing(p), "");
      EXPECT_EQ(Outline(p.layers.LayerObjectFirst[8]), wasA);
      EXPECT_EQ(Outline(p.layers.LayerObjectLast[8]), wasB);
    }
  }
}

}  // namespace

namespace {

// Squares of side 20 in a row, 10 apart, each sewn at its right side to the
// next one's left side: the curve runs along their tops.
struct ChainTest : ConnectTest {
  std::vector<int16_t> row;
  int left = 0;  // the first square's left side
  void Row(int m) {
    row.clear();
    for (int k = 0; k < m; ++k) {
      const int x0 = left + 30 * k, x1 = x0 + 20;
      const std::string l = std::to_string(x0), r = std::to_string(x1);
      if (k == 0)
        Build({{l + ",0", 1}, {r + ",0", 1}, {r + ",20+A", 1}, {l + ",20+A", 1}});
      else
        Build({{r + ",0", 1}, {r + ",20", 1}, {l + ",20", 1}, {l + ",0", 1}});
      row.push_back(p.layers.LayerObjectLast[8]);
      command::ClearCommand(p);
    }
  }
  // The chain button, each piece (a click on its bottom) with its top-left
  // and top-right corners; the proposed curve with every joint raised by
  // `lift` with the curve window's Modify; the answer.
  void Chain(int m, float lift, const std::string& answer) {
    const std::string control = "ModifyConn" + std::to_string(m) + "PcsDR";
    pieces::PressModifyButton(p, control);
    ASSERT_EQ(p.command.record.CommandName, "Dat_" + control);
    for (int k = 0; k < m; ++k) {
      const float x0 = static_cast<float>(left + 30 * k);
      run.Click(x0 + 10, 0);
      Click(x0, 20);
      Click(x0 + 20, 20);
    }
    ASSERT_EQ(p.command.BusyMode, command::kBusyCurveCreation);
    store::ChainBuffer& c = p.work.Chain;
    ASSERT_EQ(c.Count, m + 1) << "the pieces' top corners, each joint once";
    for (int k = 0; k < m - 1; ++k) {
      const int16_t j = c.ChainMarks[static_cast<size_t>(k)];
      ASSERT_EQ(j, k + 2);
      const float x = c.X[j], y = c.Y[j];
      drafting::PressCurveWindowButton(p, "ModifyPoly");
      Click(x, y);
      run.Type(std::to_string(x) + "," + std::to_string(y + lift));
      command::ClearCommand(p);
    }
    drafting::PressCurveWindowButton(p, "ExitPoly");
    ASSERT_EQ(p.command.record.StepOps[0], -128);
    if (!answer.empty()) run.Type(answer);
  }
};

// While the answer is awaited the preview shows the curve cut at its joins,
// each stretch carried onto its own piece: from the first piece's first
// point, pen up at each join's place on the next piece, to the last piece's
// second point, which replaces the curve's own end.
TEST_F(ChainTest, ThePreviewCarriesEachStretchOntoItsPiece) {
  for (int m : {2, 3, 4}) {
    SCOPED_TRACE(m);
    Fresh();
    Row(m);
    Chain(m, 3, "");
    const drafting::OutlineBuffer& g = p.redraw.PolylineBufferA;
    ASSERT_GE(g.Count, 2 * m);
    std::vector<int16_t> starts;
    for (int16_t i = 1; i <= g.Count; ++i)
      if (g.Pen[i] == 0) starts.push_back(i);
    ASSERT_EQ(starts.size(), static_cast<size_t>(m)) << "one stretch a piece";
    EXPECT_EQ(starts[0], 1);
    EXPECT_NEAR(g.X[1], 0, 1e-3);
    EXPECT_NEAR(g.Y[1], 20, 1e-3);
    for (int k = 0; k < m; ++k) {
      const float x0 = static_cast<float>(30 * k), x1 = x0 + 20;
      const int16_t from = starts[static_cast<size_t>(k)];
      const int16_t to = k + 1 < m ? static_cast<int16_t>(starts[static_cast<size_t>(k + 1)] - 1) : g.Count;
      ASSERT_LT(from, to) << k;
      if (k > 0) {
        EXPECT_NEAR(g.X[from], x0, 1e-3) << k << ": the join carried onto this piece";
        EXPECT_NEAR(g.Y[from], 23, 1e-3) << k;
      }
      if (k + 1 < m) {
        EXPECT_NEAR(g.X[to], x1, 1e-3) << k << ": the join in its place on the piece before";
        EXPECT_NEAR(g.Y[to], 23, 1e-3) << k;
      }
      for (int16_t i = from; i <= to; ++i) {
        EXPECT_GE(g.X[i], x0 - 1e-3) << k << " point " << i;
        EXPECT_LE(g.X[i], x1 + 1e-3) << k << " point " << i;
      }
    }
    EXPECT_NEAR(g.X[g.Count], 30 * (m - 1) + 20, 1e-3);
    EXPECT_NEAR(g.Y[g.Count], 20, 1e-3);
    EXPECT_FALSE(g.X[g.Count - 1] == g.X[g.Count] && g.Y[g.Count - 1] == g.Y[g.Count]) << "the end stands once";
    run.Type("N");
  }
}

TEST_F(ChainTest, EveryPieceTakesItsPartAndTheSeamEndsMeetOnTheCurve) {
  for (const auto [m, from] : {std::pair{2, 0}, {3, 0}, {4, 0}, {2, 5}}) {
    SCOPED_TRACE(std::to_string(m) + " from " + std::to_string(from));
    Fresh();
    left = from;
    Row(m);
    Chain(m, 3, "Y");
    ASSERT_EQ(p.command.record.CommandName, "");
    for (int k = 0; k < m; ++k) {
      const std::vector<Vertex> v = Outline(row[static_cast<size_t>(k)]);
      const float x0 = static_cast<float>(from + 30 * k), x1 = x0 + 20;
      if (k == 0) EXPECT_GE(Find(v, x0, 20), 0) << "the curve starts at the first piece's first point";
      else EXPECT_GE(Find(v, x0, 23), 0) << k << ": its first point on the joint";
      if (k + 1 == m) EXPECT_GE(Find(v, x1, 20), 0) << "and ends at the last piece's second point";
      else EXPECT_GE(Find(v, x1, 23), 0) << k << ": its second point on the joint";
      for (const Vertex& q : v) EXPECT_NE(q.number, 0) << "the control points keep numbers";
    }
    EXPECT_TRUE(JournalHas("-18,"));
    // The chain's record: its first point, the place of each of its three
    // joints, its last point, each joint's curve point; a joint the chain
    // lacks holds 0 in all three.
    for (const std::string& l : replay.Journal()) {
      if (l.rfind("-18,", 0) != 0) continue;
      std::vector<std::string> f;
      for (size_t at = 0, comma = 0; comma != std::string::npos; at = comma + 1) {
        comma = l.find(',', at);
        f.push_back(l.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
      }
      ASSERT_EQ(f.size(), 14u) << l;
      EXPECT_EQ(f[1] + "," + f[2], std::to_string(from) + ",20") << "the curve's start, the first piece's first point";
      for (int k = m - 1; k < 3; ++k) {
        EXPECT_EQ(f[static_cast<size_t>(3 + 2 * k)], "0") << l;
        EXPECT_EQ(f[static_cast<size_t>(4 + 2 * k)], "0") << l;
        EXPECT_EQ(f[static_cast<size_t>(11 + k)], "0") << l;
      }
    }
    ReplaysAlike();
  }
}

// The disk full in the chain's record: the error is told once and pieces
// and journal are as they were. The side journal unreadable once the pieces
// have changed: the chain is kept unjournaled, the journal as it was.
TEST_F(ChainTest, RecordsTheJournalCannotTakeLeaveItAsItWas) {
  for (const Fault f : {Fault::FullDisk, Fault::UnreadableSideJournal}) {
    SCOPED_TRACE(FaultName(f));
    Fresh();
    Row(2);
    const std::string before = store::DumpStore(p);
    Chain(2, 3, "");
    const std::vector<std::string> journal = replay.Journal();
    messages.clear();
    WithFault(f, [&] { run.Type("Y"); });
    EXPECT_EQ(messages, std::vector<int16_t>{words::kMsgPreparedError});
    EXPECT_EQ(replay.Journal(), journal);
    EXPECT_EQ(store::DumpStore(p) == before, f == Fault::FullDisk);
  }
}

TEST_F(ChainTest, AnotherAnswerChangesNothing) {
  Row(3);
  const std::string before = store::DumpStore(p);
  Chain(3, 3, "N");
  EXPECT_EQ(store::DumpStore(p), before);
  EXPECT_FALSE(JournalHas("-18,"));
}

}  // namespace

namespace {

// The journal of a version-4 drawing: the seam is laid from the picked
// slots themselves, every seam vertex between them goes, and the stretches
// are numbered from the counters the journal kept (-17: A's, then B's);
// each moved seam end takes the counter's next number, after B's new points
// where the stretch ran against the ring. Without -17 the pieces' own
// counters go on. Hand-checked: A's part is (15, 24), B's (35, 25), the
// seam crossed at (30, 24.5) in B's frame, (20, 24.5) in A's.
TEST_F(ConnectTest, AVersion4JournalRenumbersFromTheRecordedCounters) {
  using Points = std::vector<std::pair<std::string, int16_t>>;
  const Points kA = {{"0,0", 1}, {"20,0", 1}, {"20,20", 1}, {"0,20", 1}},
               kB = {{"50,0", 1}, {"50,20", 1}, {"30,20", 1}, {"30,10", 1}, {"30,0", 1}},
               // Drawn the other way round: B's seam end comes before the
               // curve's end on it, A's after.
               kAOtherWay = {{"0,0", 1}, {"0,20", 1}, {"20,20", 1}, {"20,0", 1}},
               kBOtherWay = {{"50,0", 1}, {"30,0", 1}, {"30,10", 1}, {"30,20", 1}, {"50,20", 1}};
  const struct {
    const char* counters;
    std::vector<Vertex> a, b;
    int16_t counterA, counterB;
    const Points *pieceA = nullptr, *pieceB = nullptr;
  } kCases[] = {
      {"-17,40,30",
       {{0, 0, 1}, {20, 0, 2}, {20, 24.5f, 41}, {15, 24, 42}, {0, 20, 4}, {0, 0, 5}},
       {{50, 0, 1}, {50, 20, 2}, {35, 25, 31}, {30, 24.5f, 32}, {30, 0, 5}, {50, 0, 6}},
       42, 32},
      {nullptr,
       {{0, 0, 1}, {20, 0, 2}, {20, 24.5f, 6}, {15, 24, 7}, {0, 20, 4}, {0, 0, 5}},
       {{50, 0, 1}, {50, 20, 2}, {35, 25, 7}, {30, 24.5f, 8}, {30, 0, 5}, {50, 0, 6}},
       7, 8},
      // The new numbers run along each outline as before: B's seam end
      // takes its number before the curve's point, A's after.
      {"-17,40,30",
       {{0, 0, 1}, {0, 20, 2}, {15, 24, 41}, {20, 24.5f, 42}, {20, 0, 4}, {0, 0, 5}},
       {{50, 0, 1}, {30, 0, 2}, {30, 24.5f, 31}, {35, 25, 32}, {50, 20, 5}, {50, 0, 6}},
       42, 32, &kAOtherWay, &kBOtherWay},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.counters ? c.counters : "no counters") + (c.pieceA ? ", drawn the other way round" : ""));
    Fresh();
    Build(c.pieceA ? *c.pieceA : kA);
    command::ClearCommand(p);
    Build(c.pieceB ? *c.pieceB : kB);
    command::ClearCommand(p);
    Connect("ModifyConnPcs", {{20, 0}, {20, 20}}, {{30, 0}, {30, 20}}, {"10,22", "25,24", "35,25", "50,21"}, "Y");
    ASSERT_EQ(p.command.record.CommandName, "");
    std::vector<std::string> lines = replay.Journal();
    lines.insert(lines.begin(), "-1002,4");
    for (size_t i = 0; c.counters && i < lines.size(); ++i)
      if (lines[i].rfind("-13,", 0) == 0) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(i), c.counters);
        break;
      }
    {
      vb::TextWriter out(store::LayerMacroFile(p.layers.CurrentLayer));
      for (const std::string& l : lines) out.Print(l);
    }
    replay.Regenerate();
    const int16_t ra = p.layers.LayerObjectFirst[8], rb = p.layers.LayerObjectLast[8];
    ASSERT_NE(ra, rb);
    EXPECT_EQ(Outline(ra), c.a);
    EXPECT_EQ(Outline(rb), c.b) << "B's seam vertex (30, 10) is gone";
    EXPECT_EQ(p.store.ElemNumber[store::ServiceElement(p.store, ra, 1)], c.counterA);
    EXPECT_EQ(p.store.ElemNumber[store::ServiceElement(p.store, rb, 1)], c.counterB);
    EXPECT_EQ(store::CheckRing(p), "");
  }
}

}  // namespace
