// The notch commands on a journaled layer: each placing command with every
// notch kind on clockwise and counter-clockwise pieces, with and without a
// seam line; the settings journaled with the first run only; a length typed
// as a size code made again per size; the replay making the same.
#include "cad/seams/notches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "cad/geomutil/extents.h"
#include "cad/pieces/modify_form.h"
#include "cad/pieces/piece_modify.h"
#include "cad/pieces/piece_notches.h"
#include "cad/seams/tests/notch_fixture.h"
#include "cad/seams/seams.h"
#include "cad/store/chains.h"
#include "cad/store/element_store.h"
#include "cad/store/store_debug.h"
#include "platform/paths.h"

namespace {

using namespace tamsu;
namespace cmd = tamsu::command;
using notchtest::Vertex;
using notchtest::NotchCommandTest;
using notchtest::Answer;
using notchtest::kKindVertices;
using notchtest::kKinds;

// One placing command's input on the rectangle: clicks on control points
// (seam ones for the seam variants) and typed points and values.
struct Placing {
  const char* control;
  std::vector<std::string> input;  // "@x,y" a click, else typed
  int notches;                     // notches one run places on a piece with a seam
  bool needsSeam;                  // places nothing without a seam line
};

const std::vector<Placing> kPlacings = {
    {"SelCtrlPt", {"@40,0"}, 1, false},
    {"SnapPos", {"20,0"}, 1, false},
    {"Dir2pt", {"20,10", "20,-5"}, 1, false},
    {"Dir2PtLen", {"20,5", "20,10"}, 1, false},
    {"Len2Pos", {"20,3", "20,-5"}, 1, false},
    {"Len2PosPt", {"20,3", "20,6"}, 1, false},
    {"EachSide", {"@40,0"}, 2, true},
    {"AlongCrv", {"@0,0", "@40,0"}, 1, true},
    {"ParaSeam", {"@41,-1", "@41,31", "5"}, 1, true},
    {"FixPcsItv", {"@0,0", "@40,0", "10"}, 1, false},
    {"FixSeamItv", {"@-1,-1", "@41,-1", "10"}, 1, true},
    {"DividePcsItv", {"@0,0", "@40,0", "4"}, 3, false},
    {"DivideSeamItv", {"@-1,-1", "@41,-1", "2"}, 1, true},
    {"SelCtrlPt", {"@0,0"}, 1, false},  // the first corner, where the outline's ring joins
};

// Every kind by every placing command, on both orientations, with and
// without a seam line: the vertices each kind lays out, a pen code 0 first,
// and the replay making exactly what the live commands made.
struct EveryKind : NotchCommandTest, ::testing::WithParamInterface<std::tuple<size_t, bool, bool>> {};

TEST_P(EveryKind, PlacedByThePlacingCommandAndReplayedAlike) {
  const auto [which, clockwise, seam] = GetParam();
  const Placing& c = kPlacings[which];
  Rectangle(clockwise, seam);
  size_t expected = 0;
  for (const int16_t kind : kKinds) {
    p.seams.NotchType = kind;
    const size_t before = Notches().size();
    Start(c.control);
    Answer(run, c.input);
    const std::vector<Vertex> now = Notches();
    const int count = seam || !c.needsSeam ? c.notches : 0;
    ASSERT_EQ(now.size() - before, static_cast<size_t>(count * kKindVertices[kind])) << "kind " << kind;
    if (count > 0) {
      EXPECT_EQ(now[before].pen, 0) << "kind " << kind;
    }
    expected += static_cast<size_t>(count * kKindVertices[kind]);
  }
  cmd::ClearCommand(p);
  EXPECT_EQ(Notches().size(), expected);
  const auto o = replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live);
  EXPECT_EQ(o.again, o.live);
  EXPECT_EQ(o.ring, "");
  EXPECT_EQ(o.journalAfter, o.journalBefore);
}

INSTANTIATE_TEST_SUITE_P(Commands, EveryKind,
                         ::testing::Combine(::testing::Range<size_t>(0, 14), ::testing::Bool(), ::testing::Bool()),
                         [](const auto& info) {
                           const size_t i = std::get<0>(info.param);
                           std::string name = kPlacings[i].control;
                           // A command placed a second time, elsewhere: its row number too.
                           for (size_t k = 0; k < i; ++k)
                             if (name == kPlacings[k].control) name += std::to_string(i);
                           return name + (std::get<1>(info.param) ? "Clockwise" : "CounterClockwise") +
                                  (std::get<2>(info.param) ? "WithSeam" : "WithoutSeam");
                         });

// A journal (edited or damaged) whose second division has a control point's
// record where its count was: the replayed division finds no count, not the
// first division's, and places nothing.
TEST_F(NotchCommandTest, AReplayedDivisionWithoutItsCountPlacesNothing) {
  Rectangle(false, false);
  p.seams.NotchType = 2;
  Start("DividePcsItv");
  Answer(run, {"@0,0", "@40,0", "4"});
  cmd::ClearCommand(p);
  const size_t three = Notches().size();
  ASSERT_EQ(three, 3u * kKindVertices[2]);
  std::vector<std::string> lines = replay.Journal(), division;
  bool in = false;
  for (const std::string& l : lines) {
    if (l.rfind("0,", 0) == 0) in = l.rfind("0,\"Noc_DividePcsItv\"", 0) == 0;
    if (in) division.push_back(l);
  }
  ASSERT_GE(division.size(), 4u);
  division.back() = "7,4,4";  // the count's record
  lines.insert(lines.end(), division.begin(), division.end());
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  WriteHost(platform::HostPath(store::LayerMacroFile(8)), text);
  replay.Regenerate();
  EXPECT_EQ(Notches().size(), three);
  EXPECT_EQ(store::CheckRing(p), "");
}

// A division across a corner, walked once for all its points: each point on
// the segment that holds it, square to that segment.
TEST_F(NotchCommandTest, ADivisionAcrossCornersPlacesEachNotchOnItsSegment) {
  Rectangle(false, false);
  p.seams.NotchType = 2;
  Start("DividePcsItv");
  Answer(run, {"@40,0", "@0,30", "5"});  // 70 along (40,0), (40,30), (0,30)
  const std::vector<Vertex> n = Notches();
  ASSERT_EQ(n.size(), 4u * kKindVertices[2]);
  const std::array<float, 4> notches[] = {{40, 14, 38, 14}, {40, 28, 38, 28}, {28, 30, 28, 28}, {14, 30, 14, 28}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(n[2 * i].x, notches[i][0], 1e-3) << i;
    EXPECT_NEAR(n[2 * i].y, notches[i][1], 1e-3) << i;
    EXPECT_NEAR(n[2 * i + 1].x, notches[i][2], 1e-3) << i;
    EXPECT_NEAR(n[2 * i + 1].y, notches[i][3], 1e-3) << i;
  }
}

// A division's notches longer than the piece is high: the piece's box,
// brought up to date once after the last notch, holds them.
TEST_F(NotchCommandTest, ADivisionsNotchesAreInThePiecesBox) {
  Rectangle(false, false);
  p.seams.NotchType = 2;
  p.seams.NotchLength = 50;
  Start("DividePcsItv");
  Answer(run, {"@0,0", "@40,0", "4"});
  cmd::ClearCommand(p);
  ASSERT_EQ(Notches().size(), 3u * kKindVertices[2]);
  const store::ElementStore& s = p.store;
  const int16_t h = p.layers.LayerObjectLast[8], s1 = store::ServiceElement(s, h, 1);
  const std::array<float, 4> box = {s.ElemX[h], s.ElemY[h], s.ElemX[s1], s.ElemY[s1]};
  EXPECT_GT(std::max(std::fabs(box[2]), std::fabs(box[3])), 30) << "the notches reach past the piece";
  geomutil::UpdateObjectBounds(p, h);
  EXPECT_EQ((std::array<float, 4>{s.ElemX[h], s.ElemY[h], s.ElemX[s1], s.ElemY[s1]}), box);
}

// Where each placing command puts an I notch (kind 2, length 2): its two
// vertices, pen codes 0 and 1, counter-clockwise and clockwise (when they
// differ), with a seam line 1 outside and without.
using Points = std::vector<std::array<float, 2>>;
struct Spot {
  size_t placing;
  bool seam;
  Points counterClockwise, clockwise;  // clockwise empty: as counter-clockwise
};
const std::vector<Spot> kSpots = {
      {0, true, {{41, -1}, {39.585785f, 0.414214f}}, {}},  // from the seam corner towards the outline's
      {0, false, {{40, 0}, {38.585785f, 1.414214f}}, {}},  // along the corner's bisector
      {1, true, {{20, -1}, {20, 1}}, {}},
      {1, false, {{20, 0}, {20, 2}}, {}},
      {2, true, {{20, -1}, {20, 1}}, {}},
      {2, false, {{20, 0}, {20, 2}}, {}},
      {3, true, {{20, 5}, {20, 7}}, {}},  // no crossing sought
      {4, true, {{20, -1}, {20, 3}}, {}},  // from the cutting line to the point, whatever the length
      {4, false, {{20, 0}, {20, 3}}, {}},
      {5, false, {{20, 3}, {20, 6}}, {}},
      {6, true, {{40, -1}, {40, 1}, {41, 0}, {39, 0}}, {{41, 0}, {39, 0}, {40, -1}, {40, 1}}},
      {7, true, {{41, 0}, {39, 0}}, {}},
      {8, true, {{36, 31}, {36, 29}}, {}},
      {9, true, {{10, -1}, {10, 1}}, {}},
      {9, false, {{10, 0}, {10, 2}}, {}},
      {10, true, {{9, -1}, {9, 1}}, {}},  // measured along the seam line from its corner
      {11, true, {{10, -1}, {10, 1}, {20, -1}, {20, 1}, {30, -1}, {30, 1}},
       {{30, -1}, {30, 1}, {20, -1}, {20, 1}, {10, -1}, {10, 1}}},
      {11, false, {{10, 0}, {10, 2}, {20, 0}, {20, 2}, {30, 0}, {30, 2}},
       {{30, 0}, {30, 2}, {20, 0}, {20, 2}, {10, 0}, {10, 2}}},
      {12, true, {{20, -1}, {20, 1}}, {}},
      {13, true, {{-1, -1}, {0.414214f, 0.414214f}}, {}},
      {13, false, {{0, 0}, {1.414214f, 1.414214f}}, {}},
};

struct Spots : NotchCommandTest, ::testing::WithParamInterface<std::tuple<size_t, bool>> {};

TEST_P(Spots, EachPlacingCommandPutsItsNotchWhereItsRuleSays) {
  const auto [row, clockwise] = GetParam();
  const Spot& r = kSpots[row];
  const Placing& c = kPlacings[r.placing];
  SCOPED_TRACE(std::string(c.control) + (clockwise ? " clockwise" : "") + (r.seam ? " with a seam" : ""));
  Rectangle(clockwise, r.seam);
  p.seams.NotchType = 2;
  Start(c.control);
  Answer(run, c.input);
  cmd::ClearCommand(p);
  const Points& want = clockwise && !r.clockwise.empty() ? r.clockwise : r.counterClockwise;
  const std::vector<Vertex> got = Notches();
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < got.size(); ++k) {
    EXPECT_NEAR(got[k].x, want[k][0], 1e-4) << k;
    EXPECT_NEAR(got[k].y, want[k][1], 1e-4) << k;
    EXPECT_EQ(got[k].pen, k % 2 == 0 ? 0 : 1) << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Commands, Spots, ::testing::Combine(::testing::Range<size_t>(0, 21), ::testing::Bool()));

// The settings that shape a notch go to the journal before the first run of
// a command only; a length typed as a size code is journaled as its text
// and each size makes its own notch.
TEST_F(NotchCommandTest, SettingsAreJournaledWithTheFirstRunAndALengthAsTextReplaysPerSize) {
  Rectangle(false, true);
  Start("Length");
  run.Type("A");
  EXPECT_EQ(p.seams.NotchValueName, "A");
  EXPECT_EQ(p.seams.NotchLength, 1);
  p.seams.NotchType = 3;
  Start("SnapPos");
  run.Type("10,0");
  run.Type("20,0");  // the repeat
  p.seams.NotchType = 12;
  Start("SnapPos");
  run.Type("30,0");
  cmd::ClearCommand(p);
  std::vector<std::string> records;
  for (const std::string& l : Journal())
    if (l.rfind("-4", 0) == 0 || l.rfind("0,\"Noc_", 0) == 0) records.push_back(l.substr(0, l.find(',', l.find(',') + 1)));
  // The repeat adds its steps to the command's record and no settings.
  const std::vector<std::string> want = {"-44,1", "-42,3", "0,\"Noc_SnapPos\"", "-43,0", "-42,12", "0,\"Noc_SnapPos\""};
  EXPECT_EQ(records, want);
  for (const std::string& l : Journal()) EXPECT_EQ(l.find("Noc_Length"), std::string::npos) << "settings are not journaled";

  const auto o = replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live);
  ASSERT_EQ(Notches().size(), 3u + 3u + 4u);
  EXPECT_NEAR(Notches()[1].y, 0, 1e-4) << "the V's tip a length 1 inside the seam line";
  p.sizeTable.CurrentSize = 3;
  replay.Regenerate();
  ASSERT_EQ(Notches().size(), 10u);
  EXPECT_NEAR(Notches()[1].y, 2, 1e-4) << "size L's length 3";
  EXPECT_NEAR(Notches()[9].x, 33, 1e-4) << "the button's stroke as long as size L's length";
}

// A command that finds no crossing, no outline point or no path changes and
// journals nothing.
TEST_F(NotchCommandTest, RefusalsLeaveStoreAndJournalUnchanged) {
  Rectangle(false, true);
  p.seams.NotchType = 2;
  const struct {
    const char* control;
    std::vector<std::string> input;
  } kCases[] = {
      {"Dir2pt", {"100,100", "100,200"}},  // the line misses the piece
      {"Len2Pos", {"100,100", "100,200"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.control);
    const std::string before = store::DumpStore(p);
    const std::vector<std::string> journal = Journal();
    Start(c.control);
    Answer(run, c.input);
    cmd::ClearCommand(p);
    EXPECT_EQ(store::DumpStore(p), before);
    EXPECT_EQ(Journal(), journal);
  }
  // Entry 1 and the closing entry are one corner: no path between them.
  for (const char* verb : {"Noc_FixPcsItv", "Noc_DividePcsItv", "Noc_FixSeamItv"}) {
    SCOPED_TRACE(verb);
    const std::string before = store::DumpStore(p);
    const std::vector<std::string> journal = Journal();
    cmd::ClearCommand(p);
    auto& r = p.command.record;
    r.CommandName = verb;
    r.StepCount = 0;
    auto& in = p.command.input;
    in.StepElement[0] = 1;
    in.StepElement[1] = p.drawing.TempPoints.Count;
    in.StepValue[2] = 3;
    cmd::BeginCommand(p);
    cmd::ExecuteCommand(p);
    EXPECT_EQ(r.CommandDone, 0);
    EXPECT_EQ(Journal(), journal);
    cmd::ClearCommand(p);
    store::LoadCurveToTempPoints(p, p.store.CurrentObject);
    EXPECT_EQ(store::DumpStore(p), before);
  }
}

// The commands on two typed points put the notch on the cutting line at the
// crossing nearest the second point, also when the first point lies nearer
// the line: "Dir2pt" towards the other crossing, "Len2Pos" in to the first
// point, "Ytype" with a second stroke from that point turned by the angle.
TEST_F(NotchCommandTest, TwoPointNotchesStartAtTheCrossingNearestTheSecondPoint) {
  Rectangle(false, false);
  p.seams.NotchType = 2;
  const struct {
    const char* verb;
    std::array<float, 4> points;  // step 1, step 2
    std::array<float, 2> values;  // steps 3 and 4
    std::vector<std::array<float, 2>> vertices;
  } kCases[] = {
      {"Noc_Dir2pt", {20, 10, 20, -5}, {}, {{20, 0}, {20, 2}}},
      {"Noc_Dir2pt", {20, 1, 20, -20}, {}, {{20, 0}, {20, 2}}},   // the first point nearer the line
      {"Noc_Dir2pt", {20, 29, 20, 50}, {}, {{20, 30}, {20, 28}}},  // from above
      {"Noc_Len2Pos", {20, 25, 20, -5}, {}, {{20, 0}, {20, 25}}},
      {"Noc_Len2Pos", {20, 3, 20, -5}, {}, {{20, 0}, {20, 3}}},
      {"Noc_Len2Pos", {30, 25, 50, 25}, {}, {{40, 25}, {30, 25}}},  // from the right side
      // The stroke 20,0 -> 20,3 points up (90); the second one runs at 90 + angle - 180.
      {"Noc_Ytype", {20, 3, 20, -5}, {90, 4}, {{20, 0}, {20, 3}, {20, 3}, {24, 3}}},
      {"Noc_Ytype", {20, 3, 20, -5}, {-90, 4}, {{20, 0}, {20, 3}, {20, 3}, {16, 3}}},
      {"Noc_Ytype", {20, 3, 20, -5}, {45, 4}, {{20, 0}, {20, 3}, {20, 3}, {22.8284f, 0.1716f}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.verb) + " " + std::to_string(c.points[0]) + "," + std::to_string(c.points[1]) +
                 " " + std::to_string(c.points[2]) + "," + std::to_string(c.points[3]));
    cmd::ClearCommand(p);
    auto& r = p.command.record;
    r.CommandName = c.verb;
    r.StepCount = 0;
    auto& in = p.command.input;
    in.StepElement = {};
    in.StepX[0] = c.points[0], in.StepY[0] = c.points[1], in.StepX[1] = c.points[2], in.StepY[1] = c.points[3];
    in.StepValue[2] = c.values[0], in.StepValue[3] = c.values[1];
    const size_t before = Notches().size();
    cmd::BeginCommand(p);
    cmd::ExecuteCommand(p);
    EXPECT_EQ(r.CommandDone, 1);
    const std::vector<Vertex> now = Notches();
    ASSERT_EQ(now.size() - before, c.vertices.size());
    for (size_t k = 0; k < c.vertices.size(); ++k) {
      EXPECT_NEAR(now[before + k].x, c.vertices[k][0], 2e-3) << k;
      EXPECT_NEAR(now[before + k].y, c.vertices[k][1], 2e-3) << k;
    }
  }
}

// The notches made where a line from the piece meets its seam line: "EachSide"
// both sides of a corner prolonged (the first control point too), "ParaSeam"
// the line parallel to the chord between two seam control points, on the
// side whose crossing lies nearer the second point, pointing along the line.
TEST_F(NotchCommandTest, SeamLineNotchesSitWhereTheirLinesMeetTheSeam) {
  const struct {
    const char* what;
    const char* control;
    std::vector<std::string> input;
    std::vector<std::array<float, 2>> vertices;
    bool seamPicks;  // the replay switches to the seam's control points first
  } kCases[] = {
      {"each side of the first corner", "EachSide", {"@0,0"}, {{-1, 0}, {1, 0}, {0, -1}, {0, 1}}, false},
      {"each side of the second corner", "EachSide", {"@40,0"}, {{40, -1}, {40, 1}, {41, 0}, {39, 0}}, false},
      {"parallel to a side: the inner line alone meets the seam", "ParaSeam", {"@-1,-1", "@41,-1", "5"},
       {{41, 4}, {39, 4}}, true},
      {"parallel to the diagonal: both lines meet it, the right side nearer", "ParaSeam", {"@-1,-1", "@41,31", "5"},
       {{41, 24.7141f}, {39.4091f, 23.5020f}}, true},
  };
  Rectangle(false, true);
  p.seams.NotchType = 2;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const size_t before = Notches().size(), journaled = Journal().size();
    Start(c.control);
    Answer(run, c.input);
    const std::vector<Vertex> now = Notches();
    ASSERT_EQ(now.size() - before, c.vertices.size());
    for (size_t k = 0; k < c.vertices.size(); ++k) {
      EXPECT_NEAR(now[before + k].x, c.vertices[k][0], 2e-3) << k;
      EXPECT_NEAR(now[before + k].y, c.vertices[k][1], 2e-3) << k;
    }
    cmd::ClearCommand(p);
    const std::vector<std::string> journal = Journal();
    EXPECT_EQ(std::count(journal.begin() + static_cast<long>(journaled), journal.end(), "-71,1"), c.seamPicks ? 1 : 0);
  }
}

// The rules' edge cases: control point 1 and the closing point are one
// corner; a distance before the path, past it, and a division into one.
TEST_F(NotchCommandTest, PathAndCornerEdgeCases) {
  Rectangle(false, false);
  p.seams.NotchType = 2;
  const int16_t n = p.drawing.TempPoints.Count;
  const auto place = [&](const char* verb, int16_t a, int16_t b, float value) {
    cmd::ClearCommand(p);
    auto& r = p.command.record;
    r.CommandName = verb;
    r.StepCount = 0;
    p.command.input.StepElement = {};
    p.command.input.StepElement[0] = a;
    p.command.input.StepElement[1] = b;
    p.command.input.StepValue[2] = value;
    cmd::BeginCommand(p);
    cmd::ExecuteCommand(p);
    return r.CommandDone;
  };
  const struct {
    const char* verb;
    int16_t a, b;
    float value;
    int16_t done;
    std::vector<std::array<float, 4>> notches;  // each new notch's two vertices
  } kCases[] = {
      {"Noc_SelCtrlPt", 1, 0, 0, 1, {{0, 0, 1.414214f, 1.414214f}}},
      {"Noc_SelCtrlPt", n, 0, 0, 1, {{0, 0, 1.414214f, 1.414214f}}},  // the same corner, the same bisector
      {"Noc_FixPcsItv", 2, 3, -5, 0, {}},  // before the start: the normal there misses the piece
      {"Noc_FixPcsItv", 2, 3, 35, 0, {}},  // past the end likewise
      {"Noc_FixPcsItv", 2, 3, 0, 1, {{40, 0, 38, 0}}},  // at the start
      {"Noc_FixPcsItv", 3, 2, 10, 1, {{40, 20, 38, 20}}},  // walked backwards, still inward
      {"Noc_FixPcsItv", 1, 4, 10, 1, {{0, 10, 2, 10}}},  // 1 taken as n: backwards from the closing corner
      {"Noc_DividePcsItv", 2, 3, 1, 1, {}},            // one part: no notch, done
      {"Noc_FixPcsItv", 2, 0, 10, 0, {}},              // an end not on the list (a damaged journal): nothing
      {"Noc_DividePcsItv", 0, 3, 4, 0, {}},
      {"Noc_DividePcsItv", 1, 2, 4, 1, {{10, 0, 10, 2}, {20, 0, 20, 2}, {30, 0, 30, 2}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.verb) + " " + std::to_string(c.a) + " " + std::to_string(c.b) + " " +
                 std::to_string(c.value));
    const size_t before = Notches().size();
    EXPECT_EQ(place(c.verb, c.a, c.b, c.value), c.done);
    const std::vector<Vertex> now = Notches();
    ASSERT_EQ(now.size() - before, 2 * c.notches.size());
    for (size_t k = 0; k < c.notches.size(); ++k) {
      for (size_t j = 0; j < 2; ++j) {
        EXPECT_NEAR(now[before + 2 * k + j].x, c.notches[k][2 * j], 2e-3) << k << " " << j;
        EXPECT_NEAR(now[before + 2 * k + j].y, c.notches[k][2 * j + 1], 2e-3) << k << " " << j;
      }
    }
  }
}

}  // namespace
namespace {

// The button angle in the angle unit: radians when the factor is 1; a
// plain length empties its text.
TEST_F(NotchCommandTest, SettingCommandsTakeTheirUnits) {
  const struct {
    float angleFactor;
    const char* angle;
    const char* align;
    float degrees;
    int16_t alignment;
  } kCases[] = {{1, "1.5708", "2", 90.0002f, 2}, {0.017453292f, "1.5708", "1", 1.5708f, 1}};
  for (const auto& c : kCases) {
    p.settings.AngleFactor = c.angleFactor;
    run.Define("Noc_ButtonAlign", {{cmd::kStepValue, "NoDcAv"}, {cmd::kStepValue, "", "Integer 0~2"}});
    run.Type(c.angle);
    run.Type(c.align);
    EXPECT_NEAR(p.seams.ButtonAngle, c.degrees, 1e-3) << c.angle;
    EXPECT_EQ(p.seams.ButtonAlign, c.alignment) << c.align;
  }
  p.seams.NotchValueName = "A";
  Start("Length");
  run.Type("3");
  EXPECT_EQ(p.seams.NotchLength, 3);
  EXPECT_EQ(p.seams.NotchValueName, "");
  EXPECT_TRUE(Journal().empty() || Journal().back().find("Noc_") == std::string::npos) << "not journaled";
}

}  // namespace
