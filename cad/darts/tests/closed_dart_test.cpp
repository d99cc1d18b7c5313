// The outline redrawn across a closed dart, through the dart palette, the
// curve window and the typed "Y" on a journaled layer: the leg ends land on
// the curve, the replay redraws the same outline in the base size and in
// another size, and every refusal leaves piece, journal and screen buffers
// as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cad/darts/connect.h"
#include "cad/darts/dart_form.h"
#include "cad/darts/darts.h"
#include "cad/darts/tests/dart_fixture.h"
#include "cad/drafting/curve_edits.h"
#include "cad/drafting/curve_window.h"
#include "cad/drafting/executor_frame.h"
#include "cad/pieces/cut_lines.h"
#include "cad/store/element_store.h"
#include "cad/store/layers.h"
#include "cad/store/store_debug.h"
#include "cad/words/messages.h"
#include "common/vb_text_file.h"
#include "platform/paths.h"

namespace {

using namespace tamsu;

using darttest::Find;
using darttest::Vertex;

struct ClosedDartTest : darttest::DartFixture {
  void SetUp() override {
    DartFixture::SetUp();
    AddCurveWindow();
  }
  // A 40 x 30 piece (the stretch to redraw within the first half of its
  // control points) with a dart of apex (20, 10) on its lower side, the
  // first leg `firstLeg` from the apex's foot; the right side typed with
  // the size code A.
  void Piece(const char* firstLeg = "18,0") {
    DartFixture::Piece({"0,0", firstLeg, "20,10", "22,0", "40+A,0", "40+A,15", "40+A,30", "20,30", "0,30", "0,15"});
  }
  // The button, the four picks (A, B, apex, leg end) and, when the curve
  // window opened, the typed curve (none: the proposed one), then the answer
  // (none: the preview stays waiting for it).
  void Redraw(std::vector<std::pair<float, float>> picks, const std::vector<std::string>& curve,
              const std::string& answer) {
    darts::PressDartButton(p, "ModClosedDart");
    ASSERT_EQ(p.command.record.CommandName, "Dat_ModifyCloseDart");
    for (auto [x, y] : picks) Click(x, y);
    if (p.command.BusyMode != command::kBusyCurveCreation) return;
    if (!curve.empty()) {
      drafting::PressCurveWindowButton(p, "DigiPoly");
      for (const std::string& at : curve) run.Type(at);
    }
    drafting::PressCurveWindowButton(p, "ExitPoly");
    if (p.command.record.CommandName != "Dat_ModifyCloseDart" || answer.empty()) return;
    run.Type(answer);
  }
  std::vector<std::string> Journal() const { return replay.Journal(); }
};

float Dist(Vertex a, float x, float y) { return std::hypot(a.x - x, a.y - y); }

// Where q lies along the polyline through `at` ("x,y" texts): its distance
// from it, and how far along it the nearest place is.
struct Along {
  float off, at;
};
Along AlongPolyline(Vertex q, const std::vector<std::string>& at) {
  Along best{1e30f, 0};
  float run = 0;
  for (size_t i = 0; i + 1 < at.size(); ++i) {
    const float ax = std::stof(at[i]), ay = std::stof(at[i].substr(at[i].find(',') + 1));
    const float bx = std::stof(at[i + 1]), by = std::stof(at[i + 1].substr(at[i + 1].find(',') + 1));
    const float dx = bx - ax, dy = by - ay, l = std::hypot(dx, dy);
    const float t = std::clamp(((q.x - ax) * dx + (q.y - ay) * dy) / (l * l), 0.0f, 1.0f);
    const float off = std::hypot(q.x - ax - t * dx, q.y - ay - t * dy);
    if (off < best.off) best = {off, run + t * l};
    run += l;
  }
  return best;
}

// The curve typed over the closed dart: from about the turned A across the
// leg line to B. Whichever way it is drawn and whichever leg end is picked,
// the leg ends come to lie on the curve at the same distance from the apex
// as the legs' difference allows, the apex stays, A and B stay, and the
// replay makes the same in the base size and in size L.
TEST_F(ClosedDartTest, TheCurveReplacesBothSidesAndTheLegEndsLandOnIt) {
  const struct {
    const char* firstLeg;   // (18, 0): legs alike; (17, 0): the first leg longer
    float legEndX;          // D: 22 the second leg end, else the first
    std::vector<std::string> curve;
  } kCases[] = {
      {"18,0", 22, {"5.4,-6.9", "15,-3", "30,-1", "40,0"}},
      {"18,0", 22, {"40,0", "30,-1", "15,-3", "5.4,-6.9"}},  // drawn from B towards A
      {"18,0", 18, {"0,0", "12,-2", "28,-4", "34,-7"}},
      {"17,0", 22, {"5,-7", "15,-3", "30,-1", "40,0"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.firstLeg) + " D " + std::to_string(c.legEndX) + " from " + c.curve[0]);
    Fresh();
    Piece(c.firstLeg);
    const float firstX = std::stof(c.firstLeg);
    Redraw({{0, 0}, {40, 0}, {20, 10}, {c.legEndX, 0}}, c.curve, "Y");
    ASSERT_EQ(p.command.record.CommandName, "");
    const std::vector<Vertex> v = Outline();
    const int a = Find(v, 0, 0), apex = Find(v, 20, 10), b = Find(v, 40, 0);
    ASSERT_GE(a, 0);
    ASSERT_GT(apex, a + 1);
    ASSERT_GT(b, apex + 1);
    EXPECT_GT(apex - 1, a + 1) << "points of the curve between A and the first leg end";
    EXPECT_GT(b, apex + 2) << "and between the second leg end and B";
    const Vertex l1 = v[static_cast<size_t>(apex - 1)], l2 = v[static_cast<size_t>(apex + 1)];
    EXPECT_LT(l1.y, -0.5f) << "the first leg end moved down onto the curve";
    EXPECT_LT(l2.y, -0.5f);
    // Sewn together, the legs end at one point of the curve: alike long,
    // however much longer the first leg was.
    EXPECT_NEAR(Dist(l1, 20, 10), Dist(l2, 20, 10), 1e-3f);
    EXPECT_GT(Dist(l1, 20, 10), std::hypot(firstX - 20, 10.0f)) << "the curve runs below the old leg ends";
    EXPECT_EQ(l1.number != 0 && l2.number != 0, true) << "the leg ends keep their numbers";
    // The side the curve was not turned on holds the curve as drawn: its
    // points lie on it, one after the other from the leg end on.
    {
      const bool aSideAsDrawn = c.legEndX == firstX;
      std::vector<std::string> drawn = c.curve;
      if (std::stof(drawn.front()) > std::stof(drawn.back())) std::reverse(drawn.begin(), drawn.end());
      const int from = aSideAsDrawn ? a + 1 : apex + 2, to = aSideAsDrawn ? apex - 1 : b;
      float last = -1;
      for (int i = from; i < to; ++i) {
        const Along q = AlongPolyline(v[static_cast<size_t>(i)], drawn);
        EXPECT_LT(q.off, 1.0f) << "curve point " << v[static_cast<size_t>(i)].x << "," << v[static_cast<size_t>(i)].y;
        EXPECT_GT(q.at, last) << "in order along the curve";
        last = q.at;
      }
    }
    EXPECT_EQ(p.redraw.PolylineBufferA.Count, 0) << "the guide erased";
    EXPECT_TRUE(JournalHas("-11,"));
    EXPECT_TRUE(JournalHas("-102,\"Dat_ModifyCloseDart\""));
    EXPECT_TRUE(JournalHas("0,\"Dat_ModifyCloseDart\",4,"));
    // Another size: the same outline, twice alike, the apex kept.
    ReplaysAlike();
    p.sizeTable.CurrentSize = 3;
    replay.Regenerate();
    EXPECT_GE(Find(Outline(), 20, 10), 0) << "size L";
  }
}

// A stretch end on the first leg's line beyond the leg end, turned shut
// with its side onto the other leg's line: the curve drawn from there
// crosses the leg line at its first point, whatever the dart's width,
// though the turn may leave that end a rounding hair beyond the line. The
// first leg end comes down onto A, the second onto the curve's start.
TEST_F(ClosedDartTest, ACurveFromTheLegLineSplitsAtItsFirstPointForEveryDartWidth) {
  const auto at = [](float x, float y) { return std::to_string(x) + "," + std::to_string(y); };
  for (float half = 1; half <= 4; half += 0.25f) {
    SCOPED_TRACE(half);  // half the dart's mouth
    Fresh();
    const float ax = 20 - 1.5f * half, turnedX = 20 + 1.5f * half;  // on the legs' lines at y = -5
    DartFixture::Piece({"0,0", at(ax, -5), at(20 - half, 0), "20,10", at(20 + half, 0), "40,0", "40,30", "0,30"});
    Redraw({{ax, -5}, {40, 0}, {20, 10}, {20 + half, 0}}, {at(turnedX, -5), "30,-3", "40,0"}, "Y");
    ASSERT_EQ(p.command.record.CommandName, "");
    ASSERT_TRUE(JournalHas("-11,"));
    const std::vector<Vertex> v = Outline();
    const int apex = Find(v, 20, 10);
    ASSERT_GE(apex, 2);
    ASSERT_LT(static_cast<size_t>(apex + 1), v.size());
    EXPECT_NEAR(v[static_cast<size_t>(apex - 1)].x, ax, 1e-3f);
    EXPECT_NEAR(v[static_cast<size_t>(apex - 1)].y, -5, 1e-3f);
    EXPECT_NEAR(v[static_cast<size_t>(apex + 1)].x, turnedX, 1e-3f);
    EXPECT_NEAR(v[static_cast<size_t>(apex + 1)].y, -5, 1e-3f);
    ReplaysAlike();
  }
}

// The proposed curve, as the curve window opens on it: A's side turned shut
// about the apex (A to (70/13, -90/13)), the leg end a third of the way
// from the closed dart towards turned A, the leg end on B's side a third of
// the way towards B, then B; a corner between A and the dart, turned shut
// with A, is a control point of its own. Finished as proposed, the preview
// shows the new outline from A across the opened dart to B. A stretch from
// the first control point to one past the middle is taken the short way
// round, from there to the last: the dart is not on it and the command
// ends without a curve window.
TEST_F(ClosedDartTest, TheProposedCurveHasHandlesAThirdAlongTheOuterSegments) {
  const struct {
    std::vector<std::string> corners;
    std::vector<std::pair<float, float>> want;
  } kCases[] = {
      {{"0,0", "18,0", "20,10", "22,0", "40+A,0", "40+A,15", "40+A,30", "20,30", "0,30", "0,15"},
       {{70.f / 13, -90.f / 13}, {214.f / 13, -30.f / 13}, {28, 0}, {40, 0}}},
      {{"0,0", "9,0", "18,0", "20,10", "22,0", "40+A,0", "40+A,15", "40+A,30", "20,30", "0,30", "0,15"},
       {{70.f / 13, -90.f / 13}, {178.f / 13, -45.f / 13}, {250.f / 13, -15.f / 13}, {28, 0}, {40, 0}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.corners[1]);
    Fresh();
    DartFixture::Piece(c.corners);
    p.command.AutoCurveMode = 1;
    darts::PressDartButton(p, "ModClosedDart");
    for (auto [x, y] : std::vector<std::pair<float, float>>{{0, 0}, {40, 0}, {20, 10}, {22, 0}}) Click(x, y);
    ASSERT_EQ(p.command.BusyMode, command::kBusyCurveCreation);
    const store::ChainBuffer& chain = p.work.Chain;
    ASSERT_EQ(chain.Count, static_cast<int16_t>(c.want.size()));
    for (int i = 1; i <= chain.Count; ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(chain.X[i], c.want[static_cast<size_t>(i - 1)].first, 1e-3f);
      EXPECT_NEAR(chain.Y[i], c.want[static_cast<size_t>(i - 1)].second, 1e-3f);
    }
    drafting::PressCurveWindowButton(p, "ExitPoly");
    const drafting::OutlineBuffer& preview = p.redraw.PolylineBufferA;
    ASSERT_GE(preview.Count, 4);
    EXPECT_NEAR(std::hypot(preview.X[1], preview.Y[1]), 0, 1e-3f) << "the preview starts on A";
    EXPECT_NEAR(std::hypot(preview.X[preview.Count] - 40, preview.Y[preview.Count]), 0, 1e-3f) << "and ends on B";
    run.Type("N");
  }

  Fresh();
  Piece();
  const std::string before = store::DumpStore(p);
  darts::PressDartButton(p, "ModClosedDart");
  for (auto [x, y] : std::vector<std::pair<float, float>>{{0, 0}, {0, 15}, {20, 10}, {22, 0}}) Click(x, y);
  EXPECT_NE(p.command.BusyMode, command::kBusyCurveCreation) << "no curve window";
  EXPECT_EQ(p.command.record.CommandName, "");
  EXPECT_EQ(store::DumpStore(p), before);
}

// The curve's reverse flag is what the journal keeps: the replay reverses
// the curve in every size, so a curve drawn either way gives one outline.
TEST_F(ClosedDartTest, ACurveDrawnEitherWayGivesTheSameOutline) {
  std::vector<std::vector<Vertex>> got;
  for (bool reversed : {false, true}) {
    Fresh();
    Piece();
    std::vector<std::string> curve{"5.4,-6.9", "15,-3", "30,-1", "40,0"};
    if (reversed) std::reverse(curve.begin(), curve.end());
    Redraw({{0, 0}, {40, 0}, {20, 10}, {22, 0}}, curve, "Y");
    EXPECT_TRUE(JournalHas(reversed ? "-11,1" : "-11,0"));
    got.push_back(Outline());
  }
  ASSERT_EQ(got[1].size(), got[0].size());
  for (size_t i = 0; i < got[0].size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(got[1][i].x, got[0][i].x, 1e-4f);
    EXPECT_NEAR(got[1][i].y, got[0][i].y, 1e-4f);
  }
}

// "N", picks out of order and a dart whose turning leg is too short to
// turn (its end a ten-thousandth from the apex): piece, journal and guide
// as before, the command ended; only the dart that cannot close is told
// so (message 258).
TEST_F(ClosedDartTest, RefusalsLeavePieceAndJournalAsTheyWere) {
  const struct {
    const char* what;
    const char* firstLeg;
    std::vector<std::pair<float, float>> picks;
    std::vector<std::string> curve;
    const char* answer;
    std::vector<int16_t> said;
    std::vector<std::string> corners = {};  // the piece's, for another than the usual one
  } kCases[] = {
      {"N", "18,0", {{0, 0}, {40, 0}, {20, 10}, {22, 0}}, {"5.4,-6.9", "15,-3", "30,-1", "40,0"}, "N", {}},
      // A beside the first leg's line, towards the other leg: turned shut it
      // lies beyond that leg, on B's side, and the curve from there to B
      // never reaches the leg line.
      {"never reaching the leg line", "18,0", {{18.5f, -5}, {40, 0}, {20, 10}, {22, 0}}, {"23.98,-4.54", "30,-3", "40,0"},
       "Y", {}, {"0,0", "18.5,-5", "18,0", "20,10", "22,0", "40,0", "40,30", "0,30"}},
      {"leg end outside the stretch", "18,0", {{0, 0}, {18, 0}, {20, 10}, {22, 0}}, {}, "Y", {}},
      {"a leg too short to turn", "20,10.0001", {{0, 0}, {40, 0}, {20, 10}, {22, 0}}, {}, "Y", {258}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Fresh();
    if (c.corners.empty())
      Piece(c.firstLeg);
    else
      DartFixture::Piece(c.corners);
    const std::string before = store::DumpStore(p);
    const std::vector<std::string> journal = Journal();
    messages.clear();
    Redraw(c.picks, c.curve, c.answer);
    EXPECT_EQ(messages, c.said);
    EXPECT_EQ(store::DumpStore(p), before);
    // Nothing journaled but the piece's release, where the command ended it.
    std::vector<std::string> after;
    for (const std::string& line : Journal())
      if (line.rfind("0,\"UsPcs=0\"", 0) != 0) after.push_back(line);
    EXPECT_EQ(after, journal);
    EXPECT_EQ(p.command.record.CommandName, "");
    EXPECT_EQ(p.redraw.PolylineBufferA.Count, 0) << "the guide erased";
  }
}

// A journal that cannot take the curve (the side journal that holds it
// unreadable, or the disk full in the first record): the error is told
// once, piece and journal are as they were and the command ends, so that
// a replay never meets the command without its curve.
TEST_F(ClosedDartTest, ACurveTheJournalCannotTakeLeavesPieceAndJournalAsTheyWere) {
  for (const Fault f : {Fault::UnreadableSideJournal, Fault::FullDisk}) {
    SCOPED_TRACE(FaultName(f));
    Fresh();
    Piece();
    const std::string before = store::DumpStore(p);
    Redraw({{0, 0}, {40, 0}, {20, 10}, {22, 0}}, {"5.4,-6.9", "15,-3", "30,-1", "40,0"}, "");
    ASSERT_EQ(p.command.record.CommandName, "Dat_ModifyCloseDart");
    const std::vector<std::string> journal = Journal();
    messages.clear();
    WithFault(f, [&] { run.Type("Y"); });
    EXPECT_EQ(messages, std::vector<int16_t>{words::kMsgPreparedError});
    EXPECT_EQ(store::DumpStore(p), before);
    EXPECT_EQ(Journal(), journal);
    EXPECT_EQ(p.command.record.CommandName, "");
    ReplaysAlike();
  }
}

// A journal (edited or damaged) whose stretch ends leave the dart outside
// the stretch: the replay refuses the command and leaves piece and ring as
// the journal without it makes them.
TEST_F(ClosedDartTest, AReplayedStretchWithoutItsDartIsRefused) {
  Piece();
  Redraw({{0, 0}, {40, 0}, {20, 10}, {22, 0}}, {"5.4,-6.9", "15,-3", "30,-1", "40,0"}, "Y");
  ASSERT_TRUE(JournalHas("0,\"Dat_ModifyCloseDart\",4,"));
  std::vector<std::string> without, edited;
  bool command = false;
  int pick = 0;
  for (const std::string& line : Journal()) {
    if (line.rfind("0,", 0) == 0) command = line.rfind("0,\"Dat_ModifyCloseDart\"", 0) == 0;
    if (!command && line.find("\"Dat_ModifyCloseDart\"") == std::string::npos) without.push_back(line);
    // A from control point 5 (40, 0), B at 10 (0, 15): the stretch runs
    // over the piece's top.
    if (command && line.rfind("7,", 0) == 0 && ++pick <= 2) {
      edited.push_back(pick == 1 ? "7,5,5" : "7,10,10");
      continue;
    }
    edited.push_back(line);
  }
  ASSERT_EQ(pick, 4);
  const std::filesystem::path journal = platform::HostPath(store::LayerMacroFile(8));
  const auto replayed = [&](const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    WriteHost(journal, text);
    replay.Regenerate();
    EXPECT_EQ(store::CheckRing(p), "");
    const std::string d = store::DumpStore(p);
    return d.substr(d.find('\n'));  // the layer's line counts the commands
  };
  EXPECT_EQ(replayed(edited), replayed(without));
}

// With Auto Curve the set-up proposes the curve through the closed stretch:
// finishing it at once redraws the outline.
TEST_F(ClosedDartTest, TheProposedCurveServesAsItStands) {
  Piece();
  p.command.AutoCurveMode = 1;
  Redraw({{0, 0}, {40, 0}, {20, 10}, {22, 0}}, {}, "Y");
  EXPECT_EQ(p.command.AutoCurveMode, 1);
  const std::vector<Vertex> v = Outline();
  const int apex = Find(v, 20, 10);
  ASSERT_GT(apex, 0);
  EXPECT_TRUE(JournalHas("0,\"Pol_DigiPoly\""));
  const auto o = replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live);
}

// The journal of a version-4 drawing: its replay rebuilds the whole
// stretch between A and B, the dart as two lines from the crossing on the
// fixed leg to the apex and from there to the crossing carried onto the
// turning leg, both at one distance from the apex, whichever side turned.
TEST_F(ClosedDartTest, AVersion4JournalRebuildsTheDartAsLinesFromTheCurve) {
  const struct {
    float legEndX;
    std::vector<std::string> curve;
  } kCases[] = {
      {22, {"5.4,-6.9", "15,-3", "30,-1", "40,0"}},
      {18, {"0,0", "12,-2", "28,-4", "34,-7"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.legEndX);
    Fresh();
    Piece();
    Redraw({{0, 0}, {40, 0}, {20, 10}, {c.legEndX, 0}}, c.curve, "Y");
    ASSERT_EQ(p.command.record.CommandName, "");
    const std::string path = store::LayerMacroFile(p.layers.CurrentLayer);
    std::vector<std::string> lines = replay.Journal();
    lines.insert(lines.begin(), "-1002,4");
    {
      vb::TextWriter out(path);
      for (const std::string& l : lines) out.Print(l);
    }
    replay.Regenerate();
    const std::vector<Vertex> v = Outline();
    const int a = Find(v, 0, 0), apex = Find(v, 20, 10), b = Find(v, 40, 0);
    ASSERT_GE(a, 0);
    ASSERT_GT(apex, a + 1);
    ASSERT_GT(b, apex + 1);
    const Vertex x1 = v[static_cast<size_t>(apex - 1)], x2 = v[static_cast<size_t>(apex + 1)];
    EXPECT_LT(x1.y, -0.5f);
    EXPECT_NEAR(Dist(x1, 20, 10), Dist(x2, 20, 10), 1e-3f);
    EXPECT_NEAR(x1.x + x2.x, 40, 1e-3f) << "a dart of equal legs opens symmetrically";
    // Rebuilt, not moved: the apex and the leg ends are new vertices.
    for (const Vertex& q : {x1, v[static_cast<size_t>(apex)], x2}) EXPECT_GT(q.number, 11) << q.x << "," << q.y;
    EXPECT_EQ(store::CheckRing(p), "");
    replay.Regenerate();
    EXPECT_EQ(Outline().size(), v.size());
  }
}

// A synthetic version-4 journal, hand-checked: the straight curve from A
// (0, 0) to B turned shut about the apex, (190/13 + 20, 10 - 220/13), meets
// the leg line x = 18 + y / 5 at (225/13, -45/13); opened again the dart is
// the two lines from there to the apex and on to (295/13, -45/13), between
// A and B, numbered on from the piece's eleven numbers.
TEST_F(ClosedDartTest, AVersion4JournalReplaysToTheHandCheckedOutline) {
  Piece();
  Redraw({{0, 0}, {40, 0}, {20, 10}, {22, 0}}, {"0,0", "34.615,-6.923"}, "Y");
  ASSERT_EQ(p.command.record.CommandName, "");
  std::vector<std::string> lines = replay.Journal();
  lines.insert(lines.begin(), "-1002,4");
  {
    vb::TextWriter out(store::LayerMacroFile(p.layers.CurrentLayer));
    for (const std::string& l : lines) out.Print(l);
  }
  replay.Regenerate();
  const struct {
    float x, y;
    int16_t number;
  } kOutline[] = {{0, 0, 1},          {225.0f / 13, -45.0f / 13, 12}, {20, 10, 13}, {295.0f / 13, -45.0f / 13, 14},
                  {40, 0, 5},         {40, 15, 6},  {40, 30, 7},  {20, 30, 8},  {0, 30, 9},  {0, 15, 10}, {0, 0, 11}};
  const std::vector<Vertex> v = Outline();
  ASSERT_EQ(v.size(), std::size(kOutline));
  for (size_t i = 0; i < v.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(v[i].x, kOutline[i].x, 1e-3f);
    EXPECT_NEAR(v[i].y, kOutline[i].y, 1e-3f);
    EXPECT_EQ(v[i].number, kOutline[i].number);
  }
  EXPECT_EQ(store::CheckRing(p), "");
}

// ---- Several darts ------------------------------------------------------------------

// A 40 x 30 piece with two darts on its lower side, apexes (10, 10) and
// (30, 10), legs from (8, 0) to (12, 0) and from (28, 0) to (32, 0); the
// right side typed with the size code A. The stretch from (0, 0) to (40, 0)
// lies within the first half of its control points, as the stretch is
// taken the short way round the closing corner.
struct ClosedDartsTest : ClosedDartTest {
  void SetUp() override {
    ClosedDartTest::SetUp();
    pieces::RegisterCutLineSetUps(p);  // as start-up does
  }
  void TwoDarts() {
    DartFixture::Piece({"0,0", "8,0", "10,10", "12,0", "28,0", "30,10", "32,0", "40+A,0", "40+A,10", "40+A,20",
                        "40+A,30", "30,30", "20,30", "10,30", "0,30", "0,20", "0,10"});
  }
  // The button, the count, A and B, each dart's three picks (in the order
  // given), then the curve window's curve (none: the proposed one; a point
  // ending in "!" typed with Shift held, a corner) and the answer (none:
  // the preview stays waiting for it).
  void RedrawAcross(const char* count, std::pair<float, float> a, std::pair<float, float> b,
                    const std::vector<std::pair<float, float>>& darts, const std::vector<std::string>& curve,
                    const std::string& answer) {
    darts::PressDartButton(p, "ModClosedDarts");
    ASSERT_EQ(p.command.record.CommandName, "Dat_ModifyCloseDarts");
    run.Type(count);
    Click(a.first, a.second);
    Click(b.first, b.second);
    for (auto [x, y] : darts) Click(x, y);
    if (p.command.BusyMode != command::kBusyCurveCreation) return;
    if (!curve.empty()) {
      drafting::PressCurveWindowButton(p, "DigiPoly");
      for (const std::string& at : curve) {
        if (at.back() == '!') p.shell.PickShift = 1;
        run.Type(at.back() == '!' ? at.substr(0, at.size() - 1) : at);
      }
    }
    drafting::PressCurveWindowButton(p, "ExitPoly");
    if (p.command.record.CommandName != "Dat_ModifyCloseDarts" || answer.empty()) return;
    run.Type(answer);
  }
};

// Both darts' leg ends come onto the curve, alike far from their apexes;
// one command record of six steps and repeat step 4 holds the count and
// the eight picks; the replay makes the same in the base size and again in
// size L, whether the stretch was given from A or from B.
TEST_F(ClosedDartsTest, TheCurveReplacesTheStretchAcrossEveryDart) {
  const struct {
    const char* what;
    std::pair<float, float> a, b;
    std::vector<std::pair<float, float>> darts;
  } kCases[] = {
      {"A to B", {0, 0}, {40, 0}, {{8, 0}, {10, 10}, {12, 0}, {28, 0}, {30, 10}, {32, 0}}},
      {"B to A", {40, 0}, {0, 0}, {{32, 0}, {30, 10}, {28, 0}, {12, 0}, {10, 10}, {8, 0}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Fresh();
    TwoDarts();
    p.command.AutoCurveMode = 1;
    RedrawAcross("2", c.a, c.b, c.darts, {}, "Y");
    ASSERT_EQ(p.command.record.CommandName, "");
    const std::vector<Vertex> v = Outline();
    for (float apexX : {10.0f, 30.0f}) {
      const int apex = Find(v, apexX, 10);
      ASSERT_GT(apex, 0) << apexX;
      const Vertex l1 = v[static_cast<size_t>(apex - 1)], l2 = v[static_cast<size_t>(apex + 1)];
      EXPECT_NEAR(Dist(l1, apexX, 10), Dist(l2, apexX, 10), 1e-3f) << apexX;
      EXPECT_NE(l1.number, 0) << "the leg ends keep their numbers";
      EXPECT_NE(l2.number, 0);
    }
    const std::vector<std::string> j = Journal();
    const auto record = std::find_if(j.begin(), j.end(), [](const std::string& l) {
      return l.rfind("0,\"Dat_ModifyCloseDarts\",6,4,", 0) == 0;
    });
    ASSERT_NE(record, j.end());
    ASSERT_EQ(j.end() - record, 2 + 8);
    EXPECT_EQ(*(record + 1), "3,2");
    EXPECT_TRUE(JournalHas("-11,"));
    EXPECT_TRUE(JournalHas("-102,\"Dat_ModifyCloseDarts\""));
    ReplaysAlike();
  }
}

// The proposed curve drawn on in the curve window keeps its corners in the
// replay as it had them live: the replay makes the same outline in the
// base size and again in size L.
TEST_F(ClosedDartsTest, AProposedCurveDrawnOnReplaysAlike) {
  TwoDarts();
  p.command.AutoCurveMode = 1;
  RedrawAcross("2", {0, 0}, {40, 0}, {{8, 0}, {10, 10}, {12, 0}, {28, 0}, {30, 10}, {32, 0}}, {"39,-3", "41,-4"}, "Y");
  ASSERT_EQ(p.command.record.CommandName, "");
  ReplaysAlike();
}

// Between its picks the stretch holds the new curve alone: the corners that
// stood there go, the curve's own corner comes in between the two darts, A
// and B stay where they are though the curve starts and ends a little off
// them, and nothing of the stretch is left on the old side. Each pick line
// names the picked vertex by its number, so that a replay finds it again
// where the list has moved; so too for A the list's first control point
// and for B its closing one. The replay makes the same in every size.
TEST_F(ClosedDartsTest, TheStretchHoldsTheCurveAloneAndItsPicksByNumber) {
  const std::vector<std::string> lower = {"0,0",  "4,0",  "8,0",  "10,10", "12,0",  "20,0",
                                          "28,0", "30,10", "32,0", "36,0",  "40+A,0"};
  const std::vector<std::string> rest = {"40+A,10", "40+A,20", "40+A,30", "35,30", "30,30", "25,30", "20,30",
                                         "15,30",   "10,30",   "5,30",    "0,30",  "0,20",  "0,10"};
  const std::vector<std::pair<float, float>> leftToRight = {{8, 0}, {10, 10}, {12, 0}, {28, 0}, {30, 10}, {32, 0}};
  const std::vector<std::pair<float, float>> rightToLeft = {{32, 0}, {30, 10}, {28, 0}, {12, 0}, {10, 10}, {8, 0}};
  const struct {
    const char* what;
    bool lowerFirst;  // the lower side opens the list (A its first point), else B opens and closes it
    std::pair<float, float> a, b;
    std::vector<std::pair<float, float>> darts;
  } kCases[] = {
      {"A first in the list, picked A to B", true, {0, 0}, {40, 0}, leftToRight},
      {"B closing the list, picked B to A", false, {40, 0}, {0, 0}, rightToLeft},
      {"B closing the list, picked A to B", false, {0, 0}, {40, 0}, leftToRight},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Fresh();
    std::vector<std::string> corners = c.lowerFirst ? lower : std::vector<std::string>{lower.back()};
    corners.insert(corners.end(), rest.begin(), rest.end());
    if (!c.lowerFirst) corners.insert(corners.end(), lower.begin(), lower.end() - 1);
    DartFixture::Piece(corners);
    const std::vector<Vertex> old = Outline();
    p.command.AutoCurveMode = 0;
    RedrawAcross("2", c.a, c.b, c.darts, {"0.4,-0.3", "6,-3", "20,-5!", "39.6,-0.3"}, "Y");
    ASSERT_EQ(p.command.record.CommandName, "");
    const std::vector<Vertex> v = Outline();
    int b = -1;  // where the ring opens on B, the closing B
    for (size_t i = 0; i < v.size(); ++i)
      if (Dist(v[i], 40, 0) < 1e-3f) b = static_cast<int>(i);
    const int a = Find(v, 0, 0);
    ASSERT_GE(a, 0) << "A stays";
    ASSERT_GT(b, a) << "B stays";
    for (auto [x, y] : std::vector<std::pair<float, float>>{{4, 0}, {20, 0}, {36, 0}}) {
      EXPECT_LT(Find(v, x, y), 0) << "the old corner " << x << "," << y << " is gone";
    }
    const int apex1 = Find(v, 10, 10), apex2 = Find(v, 30, 10);
    ASSERT_TRUE(a < apex1 && apex1 < apex2 && apex2 < b) << apex1 << " " << apex2;
    EXPECT_GE(apex1 - a, 3) << "the curve's point between A and the first dart";
    // The curve's corner, opened with the darts, alone between their legs.
    ASSERT_EQ(apex2 - apex1, 4);
    EXPECT_NEAR(v[static_cast<size_t>(apex1 + 2)].x, 20, 1e-3f);
    EXPECT_NE(v[static_cast<size_t>(apex1 + 2)].number, 0) << "a control point";
    for (int i = a + 1; i < b; ++i) {
      if (i != apex1 && i != apex2) {
        EXPECT_LT(v[static_cast<size_t>(i)].y, 0) << "below the old side: " << v[static_cast<size_t>(i)].x;
      }
    }

    const std::vector<std::string> j = Journal();
    const auto record = std::find_if(j.begin(), j.end(), [](const std::string& l) {
      return l.rfind("0,\"Dat_ModifyCloseDarts\",6,4,", 0) == 0;
    });
    ASSERT_NE(record, j.end());
    ASSERT_EQ(j.end() - record, 2 + 8);
    std::vector<std::pair<float, float>> picks = {c.a, c.b};
    picks.insert(picks.end(), c.darts.begin(), c.darts.end());
    for (size_t k = 0; k < picks.size(); ++k) {
      const std::string& line = *(record + 2 + static_cast<std::ptrdiff_t>(k));
      SCOPED_TRACE(line);
      ASSERT_EQ(line.rfind("7,", 0), 0u);
      const int16_t number = static_cast<int16_t>(std::stoi(line.substr(line.rfind(',') + 1)));
      const auto picked = std::find_if(old.begin(), old.end(), [&](const Vertex& o) { return o.number == number; });
      ASSERT_TRUE(number != 0 && picked != old.end()) << "names a vertex";
      EXPECT_EQ(std::make_pair(picked->x, picked->y), picks[k]);
    }
    ReplaysAlike();
  }
}

// A journal that cannot take the curve: the error is told once, piece and
// journal are as they were, without the reverse flag and the curve's
// command a replay would meet with no command after them.
TEST_F(ClosedDartsTest, ACurveTheJournalCannotTakeLeavesPieceAndJournalAsTheyWere) {
  for (const Fault f : {Fault::UnreadableSideJournal, Fault::FullDisk}) {
    SCOPED_TRACE(FaultName(f));
    Fresh();
    TwoDarts();
    p.command.AutoCurveMode = 1;
    const std::string before = store::DumpStore(p);
    RedrawAcross("2", {0, 0}, {40, 0}, {{8, 0}, {10, 10}, {12, 0}, {28, 0}, {30, 10}, {32, 0}}, {}, "");
    ASSERT_EQ(p.command.record.CommandName, "Dat_ModifyCloseDarts");
    const std::vector<std::string> journal = Journal();
    messages.clear();
    WithFault(f, [&] { run.Type("Y"); });
    command::ClearCommand(p);
    EXPECT_EQ(messages, std::vector<int16_t>{words::kMsgPreparedError});
    EXPECT_EQ(store::DumpStore(p), before);
    std::vector<std::string> now = Journal();
    now.erase(std::remove(now.begin(), now.end(), std::string("0,\"No=0\",0,0,0")), now.end());
    EXPECT_EQ(now, journal);
    ReplaysAlike();
  }
}

// "N", darts out of order, and a curve that crosses no dart line: piece
// and journal as they were.
TEST_F(ClosedDartsTest, RefusalsLeavePieceAndJournalAsTheyWere) {
  const struct {
    const char* what;
    const char* count;
    std::pair<float, float> b;
    std::vector<std::pair<float, float>> darts;
    std::vector<std::string> curve;
    const char* answer;
  } kCases[] = {
      {"N", "2", {40, 0}, {{8, 0}, {10, 10}, {12, 0}, {28, 0}, {30, 10}, {32, 0}}, {}, "N"},
      {"the second dart before the first", "2", {40, 0}, {{28, 0}, {30, 10}, {32, 0}, {8, 0}, {10, 10}, {12, 0}}, {}, "Y"},
      {"a curve arching over the darts", "2", {40, 0}, {{8, 0}, {10, 10}, {12, 0}, {28, 0}, {30, 10}, {32, 0}},
       {"0,0", "5,20", "35,20", "40,0"}, "Y"},
      {"one dart, a curve arching over it", "1", {28, 0}, {{8, 0}, {10, 10}, {12, 0}}, {"0,0", "5,20", "23,20", "28,0"},
       "Y"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Fresh();
    TwoDarts();
    p.command.AutoCurveMode = c.curve.empty() ? 1 : 0;  // a typed curve is the whole curve
    const std::string before = store::DumpStore(p);
    const std::vector<std::string> journal = Journal();
    RedrawAcross(c.count, {0, 0}, c.b, c.darts, c.curve, c.answer);
    command::ClearCommand(p);
    EXPECT_EQ(store::DumpStore(p), before);
    std::vector<std::string> now = Journal();
    now.erase(std::remove(now.begin(), now.end(), std::string("0,\"No=0\",0,0,0")), now.end());
    EXPECT_EQ(now, journal);
  }
}

}  // namespace
