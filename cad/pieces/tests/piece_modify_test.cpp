// The piece modify executor through the command engine on a journaled
// layer: moves of single points and ranges (free, snapped, direct, per
// size), inserts, deletes, kind changes, interval moves and the point
// grading commands; every journal replayed gives the same store, and a
// free move keeps its place to the piece when the piece itself changes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/command/executors.h"
#include "cad/geomutil/picking/drawing_scale.h"
#include "cad/geomutil/text_store.h"
#include "cad/geomutil/view_scale.h"
#include "cad/grading/replay.h"
#include "cad/pieces/piece_commands.h"
#include "cad/pieces/piece_marks.h"
#include "cad/pieces/piece_modify.h"
#include "cad/pieces/pieces.h"
#include "cad/pieces/tests/journaled_piece_test.h"
#include "cad/program.h"
#include "cad/store/element_store.h"
#include "cad/store/layers.h"
#include "cad/store/store_debug.h"
#include "cad/words/messages.h"
#include "common/vb_text_file.h"
#include "platform/paths.h"
#include "platform/ui_model.h"
#include "testing/command_driver.h"
#include "testing/full_disk.h"
#include "testing/program_fixture.h"
#include "testing/replay_harness.h"

namespace {

using namespace tamsu;
namespace ui = platform::ui;
using command::kStepControlPoint, command::kStepElementPair, command::kStepPoint, command::kStepValue;
using Step = protamsu::testing::CommandDriver::Step;

// The piece palette's selection, which this family's table does not hold
// yet: the picked piece becomes the current one.
struct ModifyTest : piecetest::JournaledPieceTest {

  void SetUp() override {
    JournaledPieceTest::SetUp();
    pieces::RegisterModifyCommands(p);
  }

  // The square 0..10 with corners (closing point at 0,0).
  void Square() { Build({{"0,0", 1}, {"10,0", 1}, {"10,10", 1}, {"0,10", 1}}); }

  // A "Mod_" command: its steps and the inputs given in order (a control
  // point by its list position "#k", a typed value or point otherwise).
  struct In {
    std::string text;
    int16_t control = 0;
  };
  static In C(int16_t k) { return {"", k}; }
  static In T(std::string s) { return {std::move(s), 0}; }
  void Mod(std::string_view verb, std::initializer_list<Step> steps, std::initializer_list<In> inputs) {
    run.Define("Mod_" + std::string(verb), steps);
    for (const In& i : inputs) {
      if (i.control != 0) {
        const auto& t = p.drawing.TempPoints;
        run.Click(t.X[i.control], t.Y[i.control]);
      } else {
        run.Type(i.text);
      }
    }
  }

  struct V {
    float x, y;
    int16_t number;
    bool operator==(const V&) const = default;
  };
  // The outline's numbered vertices (the control points).
  std::vector<V> Controls() const {
    std::vector<V> out;
    const int16_t h = p.store.CurrentObject != 0 ? p.store.CurrentObject : p.layers.LayerObjectLast[8];
    const int16_t last = store::SectionEnd(p.store, h, 1);
    for (int16_t e = store::ServiceElement(p.store, h, 4); e != last && last != 0;) {
      e = p.store.ElemNext[e];
      if (p.store.ElemNumber[e] != 0) out.push_back({p.store.ElemX[e], p.store.ElemY[e], p.store.ElemNumber[e]});
    }
    return out;
  }
  int OutlineVertexCount() const {
    int n = 0;
    const int16_t h = p.store.CurrentObject;
    const int16_t last = store::SectionEnd(p.store, h, 1);
    for (int16_t e = store::ServiceElement(p.store, h, 4); e != last && last != 0; ++n) e = p.store.ElemNext[e];
    return n;
  }

  std::vector<std::string> Lines() const { return run.Journal(); }
  bool JournalHas(std::string_view prefix) const {
    for (const std::string& l : Lines())
      if (l.starts_with(prefix)) return true;
    return false;
  }

  // As a regrade does, the command and the selection end first.
  void ExpectReplayGivesTheSame() {
    command::CancelCommand(p);
    const auto o = replay.LiveAgainstReplay();
    EXPECT_EQ(o.replayed, o.live);
    EXPECT_EQ(o.again, o.live);
    EXPECT_EQ(o.ring, "");
    EXPECT_EQ(o.journalAfter, o.journalBefore);
  }
};

TEST_F(ModifyTest, MovingTheFirstCornerMovesTheClosingPointAndReplays) {
  Square();
  Select();
  ASSERT_EQ(p.drawing.TempPoints.Count, 5);
  Mod("MovePt", {{kStepControlPoint}, {kStepPoint}}, {C(1), T("-2,-1")});
  EXPECT_EQ(p.command.record.CommandDone, 1);
  const std::vector<V> c = Controls();
  ASSERT_EQ(c.size(), 5u);
  EXPECT_EQ(c.front(), (V{-2, -1, 1}));
  EXPECT_EQ(c.back(), (V{-2, -1, 5})) << "the closing point follows the first";
  EXPECT_FALSE(JournalHas("-2,")) << "a typed target is no free pick";
  ExpectReplayGivesTheSame();
}

}  // namespace

namespace {

// The journal with one line replaced, as a changed pattern gives it.
void ReplaceJournalLine(const tamsu::Program& p, const std::string& from, const std::string& to) {
  const std::string path = tamsu::store::LayerMacroFile(p.layers.CurrentLayer);
  std::vector<std::string> lines;
  {
    vb::TextReader in(path);
    while (!in.Eof()) lines.push_back(in.LineInput());
  }
  bool found = false;
  for (std::string& l : lines)
    if (l == from) l = to, found = true;
  ASSERT_TRUE(found) << from;
  vb::TextWriter out(path);
  for (const std::string& l : lines) out.Print(l);
}

}  // namespace

namespace {

struct FreeMoveTest : ModifyTest {
  // A free click at (x, y).
  void Free(float x, float y) {
    p.viewScale.SnapMode = 0;
    run.Click(x, y);
    p.viewScale.SnapMode = geomutil::kSnapTypedCoordinates;
  }
};

TEST_F(FreeMoveTest, AFreelyMovedCornerKeepsItsOffsetWhenThePieceChanges) {
  Square();
  Select();
  run.Define("Mod_MovePt", {{kStepControlPoint}, {kStepPoint}});
  run.Click(10, 0);
  Free(12, -1);
  EXPECT_TRUE(JournalHas("-2,2,-1")) << "the corner's offset";
  ExpectReplayGivesTheSame();
  // The pattern changes: the corner stood at (20, 0).
  ReplaceJournalLine(p, "101,10,0,\"10,0\"", "101,20,0,\"20,0\"");
  replay.Regenerate();
  p.store.CurrentObject = p.layers.LayerObjectLast[8];
  EXPECT_EQ(Controls()[1], (V{22, -1, 2})) << "the same offset from the corner's new place";
}

TEST_F(FreeMoveTest, AFreelyMovedCurvePointFollowsItsNeighbours) {
  Build({{"0,0", 1}, {"10,0", 1}, {"10,10", 0}, {"0,10", 1}});
  Select();
  const auto& t = p.drawing.TempPoints;
  ASSERT_EQ(t.PenCode[3] % 10, 1);
  run.Define("Mod_MovePt", {{kStepControlPoint}, {kStepPoint}});
  run.Click(t.X[3], t.Y[3]);
  Free(12, 12);
  EXPECT_TRUE(JournalHas("-3,10,0,0,10")) << "the two neighbouring control points";
  EXPECT_FALSE(JournalHas("-2,"));
  ExpectReplayGivesTheSame();
  // Both neighbours twice as far from the first point: the point follows
  // the similarity that carries them.
  ReplaceJournalLine(p, "101,10,0,\"10,0\"", "101,20,0,\"20,0\"");
  ReplaceJournalLine(p, "101,0,10,\"0,10\"", "101,0,20,\"0,20\"");
  replay.Regenerate();
  p.store.CurrentObject = p.layers.LayerObjectLast[8];
  const V moved = Controls()[2];
  EXPECT_NEAR(moved.x, 24, 1e-3);
  EXPECT_NEAR(moved.y, 24, 1e-3);
}

// An older program journaled the free point itself as the third point of a
// record -4: the replay carries that point, not the step's own coordinates,
// by the similarity of the two neighbours.
TEST_F(FreeMoveTest, AnOlderJournalsThreePointRecordCarriesItsThirdPoint) {
  Build({{"0,0", 1}, {"10,0", 1}, {"10,10", 0}, {"0,10", 1}});
  Select();
  const auto& t = p.drawing.TempPoints;
  run.Define("Mod_MovePt", {{kStepControlPoint}, {kStepPoint}});
  run.Click(t.X[3], t.Y[3]);
  Free(12, 12);
  ReplaceJournalLine(p, "-3,10,0,0,10", "-4,10,0,0,10,11,11");
  replay.Regenerate();
  p.store.CurrentObject = p.layers.LayerObjectLast[8];
  EXPECT_NEAR(Controls()[2].x, 11, 1e-3) << "the pattern as it was: the record's point";
  EXPECT_NEAR(Controls()[2].y, 11, 1e-3);
  ReplaceJournalLine(p, "101,10,0,\"10,0\"", "101,20,0,\"20,0\"");
  ReplaceJournalLine(p, "101,0,10,\"0,10\"", "101,0,20,\"0,20\"");
  replay.Regenerate();
  p.store.CurrentObject = p.layers.LayerObjectLast[8];
  EXPECT_NEAR(Controls()[2].x, 22, 1e-3);
  EXPECT_NEAR(Controls()[2].y, 22, 1e-3);
}

TEST_F(ModifyTest, ARangeBeyondItsMovedPointWorksOnTheSpanThroughTheClosingPoint) {
  Build({{"0,0", 1}, {"10,0", 1}, {"20,0", 1}, {"30,0", 1}, {"40,0", 1},
         {"40,10", 1}, {"30,10", 1}, {"20,10", 1}, {"10,10", 1}});
  Select();
  const auto& t = p.drawing.TempPoints;
  ASSERT_EQ(t.Count, 10);
  const std::vector<V> before = Controls();
  Mod("MovePts", {{kStepControlPoint}, {kStepControlPoint}, {kStepControlPoint}, {kStepPoint}},
      {C(1), C(5), C(8), T("20,15")});
  ASSERT_EQ(p.command.record.CommandDone, 1);
  const std::vector<V> after = Controls();
  for (int i : {0, 1, 2, 3, 4, 9}) EXPECT_EQ(after[i], before[i]) << "control point " << i + 1 << " stays";
  EXPECT_EQ(after[7], (V{20, 15, 8}));
  for (int i : {5, 6, 8}) EXPECT_NE(after[i], before[i]) << "control point " << i + 1 << " is carried";
  ExpectReplayGivesTheSame();
}

// The moved point before both range ends: the span from the far end
// through the closing point to the moved point is carried, the range
// itself stays.
TEST_F(ModifyTest, ARangeAfterItsMovedPointCarriesTheSpanThroughTheClosingPoint) {
  Build({{"0,0", 1}, {"10,0", 1}, {"20,0", 1}, {"30,0", 1}, {"40,0", 1},
         {"40,10", 1}, {"30,10", 1}, {"20,10", 1}, {"10,10", 1}});
  Select();
  ASSERT_EQ(p.drawing.TempPoints.Count, 10);
  const std::vector<V> before = Controls();
  Mod("MovePts", {{kStepControlPoint}, {kStepControlPoint}, {kStepControlPoint}, {kStepPoint}},
      {C(5), C(8), C(3), T("20,-5")});
  ASSERT_EQ(p.command.record.CommandDone, 1);
  const std::vector<V> after = Controls();
  ASSERT_EQ(after.size(), before.size());
  for (int i : {4, 5, 6, 7}) EXPECT_EQ(after[i], before[i]) << "control point " << i + 1 << " stays";
  EXPECT_EQ(after[2], (V{20, -5, 3}));
  for (int i : {0, 1, 3, 8}) EXPECT_NE(after[i], before[i]) << "control point " << i + 1 << " is carried";
  ExpectReplayGivesTheSame();
}

TEST_F(ModifyTest, DirectMovesAlongAPerpendicularOrATypedLength) {
  Square();
  Select();
  // Along the direction (0,0) -> (10,10) through control point 2 at (10,0).
  Mod("DirectMove", {{kStepPoint}, {kStepPoint}, {kStepControlPoint}, {kStepPoint}},
      {T("0,0"), T("10,10"), C(2), T("15,5")});
  EXPECT_EQ(Controls()[1], (V{15, 5, 2}));
  // Against the direction by a negative length.
  Mod("DirectLengs", {{kStepPoint}, {kStepPoint}, {kStepControlPoint}, {kStepControlPoint}, {kStepControlPoint},
                      {kStepValue}},
      {T("0,0"), T("0,10"), C(1), C(4), C(3), T("-4")});
  ASSERT_EQ(p.command.record.CommandDone, 1);
  EXPECT_NEAR(Controls()[2].x, 10, 1e-4);
  EXPECT_NEAR(Controls()[2].y, 6, 1e-4);
  for (const std::string& l : Lines()) EXPECT_FALSE(l.starts_with("-2,") || l.starts_with("-3,")) << l;
  ExpectReplayGivesTheSame();
}

TEST_F(ModifyTest, RefusedMovesChangeNeitherPieceNorJournal) {
  Square();
  Select();
  const std::vector<V> before = Controls();
  const std::vector<std::string> journal = Lines();
  // Two coincident picks give no direction.
  Mod("DirectMove", {{kStepPoint}, {kStepPoint}, {kStepControlPoint}, {kStepPoint}},
      {T("3,3"), T("3,3"), C(2), T("15,5")});
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], pieces::kMsgDirectionUndefined);
  // A target on a neighbour.
  Mod("MovePt", {{kStepControlPoint}, {kStepPoint}}, {C(2), T("10,10")});
  // A point range whose moved point is a range end.
  Mod("RelXGrds", {{kStepPoint}, {kStepControlPoint}, {kStepValue}, {kStepControlPoint}, {kStepControlPoint}},
      {T("0,0"), C(2), T("3"), C(2), C(4)});
  EXPECT_EQ(Controls(), before);
  EXPECT_EQ(Lines(), journal);
}

// A replayed move may put a curve point onto its neighbour (the pattern
// changed under the journal): no curve goes through the run then, and the
// control points still stand where the moves put them.
TEST_F(ModifyTest, AReplayedMoveOntoANeighbourStillMovesThePoint) {
  Build({{"0,0", 1}, {"10,0", 0}, {"20,5", 0}, {"10,10", 0}, {"0,10", 1}});
  Select();
  Mod("MovePt", {{kStepControlPoint}, {kStepPoint}}, {C(3), T("15,5")});
  ASSERT_EQ(p.command.record.CommandDone, 1);
  command::CancelCommand(p);
  ReplaceJournalLine(p, "101,15,5,\"15,5\"", "101,10,10,\"10,10\"");
  replay.Regenerate();
  p.store.CurrentObject = p.layers.LayerObjectLast[8];
  const std::vector<V> c = Controls();
  ASSERT_EQ(c.size(), 6u);
  EXPECT_EQ(c[2], (V{10, 10, 3}));
  EXPECT_EQ(c[1], (V{10, 0, 2}));
  EXPECT_EQ(c[3], (V{10, 10, 4}));
}

TEST_F(ModifyTest, AlterVtxSplitsACurveRunAndMergesItAgain) {
  Build({{"0,0", 1}, {"10,0", 0}, {"20,5", 0}, {"10,10", 0}, {"0,10", 1}});
  Select();
  const int whole = OutlineVertexCount();
  Mod("AlterVtx", {{kStepControlPoint}}, {C(3)});
  EXPECT_EQ(p.drawing.TempPoints.PenCode[3] % 10, 2);
  const int16_t v = p.drawing.TempPoints.VertexElement[3];
  EXPECT_EQ(static_cast<int>(p.store.ElemValue[v]) % 10, 2);
  EXPECT_EQ(OutlineVertexCount(), whole) << "both halves regenerated in place";
  const std::vector<V> corner = Controls();
  Mod("AlterVtx", {{kStepControlPoint}}, {C(3)});
  EXPECT_EQ(p.drawing.TempPoints.PenCode[3] % 10, 1);
  EXPECT_EQ(Controls(), corner) << "control points stay where they are";
  ExpectReplayGivesTheSame();
}

TEST_F(ModifyTest, InsertsRenumberSequentialControlPoints) {
  Square();
  Select();
  Mod("IsrCtrlPt", {{kStepControlPoint}, {kStepControlPoint}, {kStepPoint}}, {C(2), C(3), T("12,5")});
  ASSERT_EQ(p.drawing.TempPoints.Count, 6);
  std::vector<V> c = Controls();
  ASSERT_EQ(c.size(), 6u);
  EXPECT_EQ(c[2], (V{12, 5, 3}));
  EXPECT_EQ(c[3].number, 4) << "later points renumbered";
  EXPECT_EQ(c[5].number, 6);
  // Three more evenly on the chord from 1 to 2 (before the run is smoothed
  // the chord points are exactly a quarter apart; the run is straight here).
  Mod("IsrCtrlsPt", {{kStepControlPoint}, {kStepControlPoint}, {kStepValue}}, {C(1), C(2), T("3")});
  c = Controls();
  ASSERT_EQ(c.size(), 9u);
  for (int j = 1; j <= 3; ++j) EXPECT_NEAR(c[static_cast<size_t>(j)].x, 2.5f * static_cast<float>(j), 0.01) << j;
  for (int16_t i = 0; i < 9; ++i) EXPECT_EQ(c[static_cast<size_t>(i)].number, i + 1);
  ExpectReplayGivesTheSame();
}

// A piece whose closing vertex is a curve point, as one restarted on a
// curve point holds it: deleting the last point before the closing one
// leaves the outline of the piece built without that point, the curve
// from (10, 10) round (5, 12) ending on the closing point.
TEST_F(ModifyTest, DeletingThePointBeforeACurvedClosingPointLeavesThePieceWithoutIt) {
  const auto build = [&](const std::vector<std::pair<std::string, int16_t>>& points) {
    command::CancelCommand(p);
    store::ResetElementStore(p, 0);
    std::filesystem::remove(platform::HostPath(store::LayerMacroFile(8)));
    Build(points);
    const int16_t h = p.layers.LayerObjectLast[8];
    int16_t closing = 0;
    for (int16_t e = store::ServiceElement(p.store, h, 4); e != store::SectionEnd(p.store, h, 1);) {
      e = p.store.ElemNext[e];
      if (p.store.ElemNumber[e] != 0) closing = e;
    }
    p.store.ElemValue[closing] = 1;
    Select();
  };
  build({{"0,0", 1}, {"10,0", 1}, {"10,10", 1}, {"5,12", 0}});
  const std::vector<V> without = Controls();
  const int vertices = OutlineVertexCount();
  build({{"0,0", 1}, {"10,0", 1}, {"10,10", 1}, {"5,12", 0}, {"0,10", 0}});
  Mod("DelCtrlPt", {{kStepControlPoint}}, {C(5)});
  EXPECT_EQ(Controls(), without);
  EXPECT_EQ(OutlineVertexCount(), vertices) << "the curve is made once, to the closing point";
}

TEST_F(ModifyTest, InsertsThatDoNotFitAreRefusedWithAMessage) {
  Square();
  Select();
  const std::vector<std::string> journal = Lines();
  Mod("IsrCtrlsPt", {{kStepControlPoint}, {kStepControlPoint}, {kStepValue}}, {C(1), C(2), T("2555")});
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], pieces::kMsgPointsDoNotFit);
  EXPECT_EQ(p.drawing.TempPoints.Count, 5);
  EXPECT_EQ(Lines(), journal);
}

TEST_F(ModifyTest, DeleteAndIntervalMoveKeepTheOutlineClosed) {
  Build({{"0,0", 1}, {"10,0", 1}, {"10,10", 1}, {"5,12", 1}, {"0,10", 1}});
  Select();
  Mod("DelCtrlPt", {{kStepControlPoint}}, {C(4)});
  ASSERT_EQ(p.drawing.TempPoints.Count, 5);
  EXPECT_EQ(Controls(), (std::vector<V>{{0, 0, 1}, {10, 0, 2}, {10, 10, 3}, {0, 10, 4}, {0, 0, 5}}));
  // Deleting the first or the closing point is refused.
  Mod("DelCtrlPt", {{kStepControlPoint}}, {C(1)});
  EXPECT_EQ(p.drawing.TempPoints.Count, 5);
  Mod("ItvMoveX", {{kStepControlPoint}, {kStepControlPoint}, {kStepValue}}, {C(4), C(5), T("3")});
  const std::vector<V> c = Controls();
  EXPECT_EQ(c.front(), (V{3, 0, 1})) << "the first vertex moves with the closing one";
  EXPECT_EQ(c.back(), (V{3, 0, 5}));
  EXPECT_EQ(c[3], (V{3, 10, 4}));
  EXPECT_EQ(c[1], (V{10, 0, 2}));
  ExpectReplayGivesTheSame();
}

struct BendTest : ModifyTest, ::testing::WithParamInterface<int16_t> {};

TEST_P(BendTest, RoundsACornerFromTheTypedLength) {
  const int16_t k = GetParam();
  Square();
  Select();
  p.drafting.ParameterRecordLost = true;  // as a drafting command whose record was refused left it
  Mod("Bend", {{kStepValue}, {kStepControlPoint}}, {T("2"), C(k)});
  ASSERT_EQ(p.command.record.CommandDone, 1);
  const std::vector<V> c = Controls();
  ASSERT_EQ(c.size(), 9u) << "four more control points";
  // The corner at (10, 0) (or (0, 0)) rounded by a quarter circle of radius 2.
  const float cx = k == 2 ? 8 : 2, cy = 2;
  int onArc = 0;
  for (const V& v : c) {
    EXPECT_FALSE(v.x == (k == 2 ? 10 : 0) && v.y == 0) << "the corner is gone";
    if (std::fabs(std::hypot(v.x - cx, v.y - cy) - 2) < 1e-3) ++onArc;
  }
  EXPECT_EQ(onArc, k == 2 ? 5 : 6) << "the bend's five points (the closing one twice)";
  EXPECT_EQ(c.front().x, c.back().x) << "the outline stays closed";
  EXPECT_EQ(c.front().y, c.back().y);
  ExpectReplayGivesTheSame();
}

INSTANTIATE_TEST_SUITE_P(Corners, BendTest, ::testing::Values(int16_t{2}, int16_t{1}));

TEST_F(ModifyTest, ABendLongerThanAnEdgeIsRefused) {
  Square();
  Select();
  const std::vector<V> before = Controls();
  Mod("Bend", {{kStepValue}, {kStepControlPoint}}, {T("12"), C(2)});
  EXPECT_EQ(messages, std::vector<int16_t>{pieces::kMsgBendDoesNotFit});
  EXPECT_EQ(Controls(), before);
}

// The fillet's side record is the bend's first journal line: a disk that
// cannot take it refuses the bend with the write error alone.
TEST_F(ModifyTest, ABendWhoseSideRecordTheDiskRefusesIsToldOnceAndChangesNothing) {
  Square();
  Select();
  const std::vector<V> before = Controls();
  const std::vector<std::string> journal = Lines();
  run.Define("Mod_Bend", {{kStepValue}, {kStepControlPoint}});
  run.Type("2");
  messages.clear();
  {
    const protamsu::testing::FullDisk full(
        static_cast<rlim_t>(std::filesystem::file_size(platform::HostPath(store::LayerMacroFile(8)))) + 3);
    run.Click(10, 0);
  }
  EXPECT_EQ(messages, std::vector<int16_t>{words::kMsgPreparedError});
  EXPECT_EQ(p.command.record.CommandDone, 0);
  EXPECT_EQ(Controls(), before);
  EXPECT_EQ(Lines(), journal);
  ExpectReplayGivesTheSame();
}

TEST_F(ModifyTest, AxisGradesSetTheDistanceAboutTheMidpoint) {
  Build({{"0,0", 1}, {"4,0", 1}, {"4,10", 1}, {"0,10", 1}});
  Select();
  Mod("XGrd", {{kStepControlPoint}, {kStepControlPoint}, {kStepValue}}, {C(1), C(2), T("10")});
  std::vector<V> c = Controls();
  EXPECT_EQ(c[0].x, -3);
  EXPECT_EQ(c[1].x, 7);
  EXPECT_EQ(c[4].x, -3) << "the closing point follows";
  // Equal coordinates: step 1's point below, step 2's above.
  Mod("YGrd", {{kStepControlPoint}, {kStepControlPoint}, {kStepValue}}, {C(2), C(1), T("4")});
  c = Controls();
  EXPECT_EQ(c[1].y, -2);
  EXPECT_EQ(c[0].y, 2);
  ExpectReplayGivesTheSame();
}

TEST_F(ModifyTest, RelativeGradesPlaceAPointFromAReference) {
  Square();
  Select();
  Mod("RelXGrd", {{kStepPoint}, {kStepControlPoint}, {kStepValue}}, {T("20,3"), C(3), T("-5")});
  EXPECT_EQ(Controls()[2], (V{15, 3, 3}));
  Mod("RelXYGrds", {{kStepPoint}, {kStepControlPoint}, {kStepValue}, {kStepValue}, {kStepControlPoint},
                    {kStepControlPoint}},
      {T("0,0"), C(3), T("12"), T("12"), C(4), C(2)});
  ASSERT_EQ(p.command.record.CommandDone, 1) << "the range given in reverse";
  EXPECT_EQ(Controls()[2], (V{12, 12, 3}));
  ExpectReplayGivesTheSame();
}

TEST_F(ModifyTest, RangeScalesThePieceKeepingTheEdgeOfTheSign) {
  Square();
  Select();
  Mod("Range", {{kStepValue}, {kStepValue}}, {T("-20"), T("5")});
  const std::vector<V> c = Controls();
  EXPECT_EQ(c[0], (V{-10, 0, 1})) << "the right edge stays";
  EXPECT_EQ(c[2], (V{10, 5, 3}));
  ExpectReplayGivesTheSame();
}

TEST_F(ModifyTest, RangeWritesEachMovedLabelToANewRecord) {
  Square();
  Select();
  geomutil::OpenTextStore(p);
  const std::string S(store::kTextFieldSeparator);
  const std::string label = "Front" + S + "2" + S + "30" + S + "5" + S + "5" + S + "255";
  geomutil::WriteTextRecord(p, 1, label);
  p.geomutil.Texts.TextStoreCount = 1;
  const int16_t s4 = store::ServiceElement(p.store, p.store.CurrentObject, 4);
  p.store.ElemX[s4] = 1;
  Mod("Range", {{kStepValue}, {kStepValue}}, {T("20"), T("-5")});
  EXPECT_EQ(geomutil::ReadTextRecord(p, 1), label) << "a label another piece may share stays";
  ASSERT_EQ(p.store.ElemX[s4], 2);
  EXPECT_EQ(geomutil::ReadTextRecord(p, 2), "Front" + S + "2" + S + "30" + S + "10" + S + "7.5" + S + "255")
      << "height, angle and colour kept, the anchor scaled";
}

// A piece text is carried like the labels, onto a record of its own; the
// outline's corner codes are no text records and stay.
TEST_F(ModifyTest, RangeCarriesAPieceTextAndKeepsTheOutlineCodes) {
  Square();
  Select();
  geomutil::OpenTextStore(p);
  const std::string S(store::kTextFieldSeparator);
  const std::string text = "Back" + S + "2" + S + "0" + S + "4" + S + "5" + S + "255";
  geomutil::WriteTextRecord(p, 1, text);
  p.geomutil.Texts.TextStoreCount = 1;
  float record = 1;
  const int16_t v = store::AddObjectVertex(p, store::ElemPieceTextVertex, 4, 5, record, 0);
  ASSERT_NE(v, 0);
  std::vector<float> codes;
  const auto outlineCodes = [this] {
    std::vector<float> out;
    const int16_t h = p.store.CurrentObject, last = store::SectionEnd(p.store, h, 1);
    for (int16_t e = store::ServiceElement(p.store, h, 4); e != last && last != 0;) {
      e = p.store.ElemNext[e];
      out.push_back(p.store.ElemValue[e]);
    }
    return out;
  };
  codes = outlineCodes();
  Mod("Range", {{kStepValue}, {kStepValue}}, {T("20"), T("-5")});
  ASSERT_EQ(p.command.record.CommandDone, 1);
  EXPECT_EQ(outlineCodes(), codes);
  EXPECT_EQ(geomutil::ReadTextRecord(p, 1), text) << "the old record stays";
  ASSERT_EQ(p.store.ElemValue[v], 2);
  EXPECT_EQ(geomutil::ReadTextRecord(p, 2), "Back" + S + "2" + S + "0" + S + "8" + S + "7.5" + S + "255");
}

TEST_F(ModifyTest, PerSizeMovesBelongToTheirSize) {
  p.sizeTable.SizeNames = {"S", "M"};
  p.sizeTable.SizeCount = 2;
  p.sizeTable.CurrentSize = 1;
  Square();
  Select();
  Mod("MoveUsCoPt", {{kStepControlPoint}, {kStepPoint}}, {C(3), T("12,12")});
  EXPECT_TRUE(JournalHas("-9,1,\"S\""));
  ExpectReplayGivesTheSame();
  p.sizeTable.CurrentSize = 2;
  replay.Regenerate();
  p.store.CurrentObject = p.layers.LayerObjectLast[8];
  EXPECT_EQ(Controls()[2], (V{10, 10, 3})) << "another size keeps the point";
  // An older journal names the size by its number alone (-8): a move it
  // gives to size M is made in M only.
  ReplaceJournalLine(p, "-9,1,\"S\"", "-8,2");
  for (const int16_t size : {int16_t{1}, int16_t{2}}) {
    p.sizeTable.CurrentSize = size;
    replay.Regenerate();
    p.store.CurrentObject = p.layers.LayerObjectLast[8];
    EXPECT_EQ(Controls()[2], (size == 2 ? V{12, 12, 3} : V{10, 10, 3})) << size;
  }
}

struct StretchMethodTest : ModifyTest, ::testing::WithParamInterface<int> {};

// The stretch's end moves from (10, 10) to (12, 14) in the changed pattern.
TEST_P(StretchMethodTest, EachMethodRebuildsTheStretchFromItsRecordedShape) {
  const int method = GetParam();
  Build({{"0,0", 1}, {"10,0", 1}, {"15,5", 0}, {"10,10", 1}, {"0,10", 1}});
  Select();
  Mod("ChnCacuGrdMth", {{kStepControlPoint}, {kStepControlPoint}, {kStepValue}},
      {C(2), C(4), T(std::to_string(method))});
  ASSERT_EQ(p.command.record.CommandDone, 1);
  ExpectReplayGivesTheSame();
  ReplaceJournalLine(p, "101,10,10,\"10,10\"", "101,12,14,\"12,14\"");
  replay.Regenerate();
  p.store.CurrentObject = p.layers.LayerObjectLast[8];
  const V mid = Controls()[2];
  const V want[] = {{18, 6, 3}, {15, 7, 3}, {16, 7, 3}};  // similar, X,Y ratio (no X span), spread
  EXPECT_NEAR(mid.x, want[method].x, 1e-3);
  EXPECT_NEAR(mid.y, want[method].y, 1e-3);
  EXPECT_EQ(Controls()[3], (V{12, 14, 4})) << "the ends keep their places";
}

INSTANTIATE_TEST_SUITE_P(Methods, StretchMethodTest, ::testing::Values(0, 1, 2));

TEST_F(ModifyTest, AStretchGradeRecordsTheStretchAndRebuildsItFromTheEnds) {
  Build({{"0,0", 1}, {"10,0", 1}, {"15,5", 0}, {"10,10", 1}, {"0,10", 1}});
  Select();
  const std::vector<V> before = Controls();
  Mod("ChnCacuGrdMth", {{kStepControlPoint}, {kStepControlPoint}, {kStepValue}}, {C(2), C(4), T("2")});
  ASSERT_EQ(p.command.record.CommandDone, 1);
  EXPECT_TRUE(JournalHas("-77,"));
  int records = 0;
  for (const std::string& l : Lines()) records += l.starts_with("-78,") ? 1 : 0;
  EXPECT_EQ(records, 1 + 2 * 3) << "both ends and every vertex between them";
  EXPECT_EQ(Controls(), before) << "the stretch as recorded";
  ExpectReplayGivesTheSame();
  // The stretch's end moves by (0, 4): spread, the curve point takes half.
  ReplaceJournalLine(p, "101,10,10,\"10,10\"", "101,10,14,\"10,14\"");
  replay.Regenerate();
  p.store.CurrentObject = p.layers.LayerObjectLast[8];
  const V mid = Controls()[2];
  EXPECT_NEAR(mid.x, 15, 1e-4);
  EXPECT_NEAR(mid.y, 7, 1e-4);
}

// The three ways a stretch follows its end moved by (4, 0): turned and
// scaled as a whole (0), each axis scaled (1), or spread by its share (2).
TEST_F(ModifyTest, AStretchFollowsItsEndsByEachMethod) {
  const struct { int method; float x, y; } kCases[] = {{0, 20, 0.8f}, {1, 21.2f, 2}, {2, 20, 2}};
  float dy = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.method);
    dy += 100;
    auto at = [dy](float x, float y) { return vb::NumberText(x) + "," + vb::NumberText(y + dy); };
    Build({{at(0, 0), 1}, {at(10, 0), 1}, {at(18, 2), 0}, {at(20, 10), 1}, {at(0, 10), 1}});
    Select();
    Mod("ChnCacuGrdMth", {{kStepControlPoint}, {kStepControlPoint}, {kStepValue}}, {C(2), C(4), T(std::to_string(c.method))});
    ASSERT_EQ(p.command.record.CommandDone, 1);
    command::CancelCommand(p);
    ReplaceJournalLine(p, "101,20," + vb::NumberText(10 + dy) + ",\"" + at(20, 10) + "\"",
                       "101,24," + vb::NumberText(10 + dy) + ",\"" + at(24, 10) + "\"");
    replay.Regenerate();
    p.store.CurrentObject = p.layers.LayerObjectLast[8];
    const std::vector<V> after = Controls();
    ASSERT_GE(after.size(), 4u);
    EXPECT_NEAR(after[3].x, 24, 1e-4) << "the moved end";
    EXPECT_NEAR(after[2].x, c.x, 1e-3);
    EXPECT_NEAR(after[2].y, c.y + dy, 1e-3);
  }
}

}  // namespace

#include "cad/drafting/curve_edits.h"
#include "cad/drafting/curve_window.h"
#include "cad/drafting/executor_frame.h"
#include "cad/pieces/modify_form.h"

namespace {

// The part replacement through the curve window: ChnPart opens it, the
// curve is drawn and closed, the two control points are picked and the
// answer typed.
struct ChangePartTest : ModifyTest {
  void SetUp() override {
    ModifyTest::SetUp();
    drafting::RegisterExecutors(p);
    drafting::RegisterCurveWindow(p);
    drafting::RegisterCurveEdits(p);
    pieces::RegisterModifyPalette(p);
    command::RegisterExecutor(p, command::ExecutorId::RunPcsCommand, pieces::RunPcsCommand);
    pieces::RegisterModifyCommands(p);
  }
  void Replace(std::initializer_list<std::string_view> curve, int16_t s, int16_t e, std::string answer) {
    pieces::PressModifyButton(p, "ChnPart");
    drafting::PressCurveWindowButton(p, "DigiPoly");
    for (std::string_view at : curve) run.Type(at);
    drafting::PressCurveWindowButton(p, "ExitPoly");
    ASSERT_EQ(p.command.record.CommandName, "Mod_ChangePart");
    const auto& t = p.drawing.TempPoints;
    const float ex = t.X[e], ey = t.Y[e];
    run.Click(t.X[s], t.Y[s]);
    run.Click(ex, ey);
    if (!answer.empty()) run.Type(answer);  // none: the question stays waiting for it
  }
  std::vector<std::pair<float, float>> Points() const {
    std::vector<std::pair<float, float>> out;
    for (const V& v : Controls()) out.emplace_back(v.x, v.y);
    return out;
  }
};

TEST_F(ChangePartTest, TheCurveReplacesThePartBetweenTwoControlPointsAndReplays) {
  Square();
  Select();
  Replace({"10,0", "14,5", "10,10"}, 2, 3, "Y");
  EXPECT_EQ(p.command.record.CommandDone, 1);
  EXPECT_EQ(Points(), (std::vector<std::pair<float, float>>{{0, 0}, {10, 0}, {14, 5}, {10, 10}, {0, 10}, {0, 0}}));
  EXPECT_EQ(p.drawing.TempPoints.Count, 6);
  EXPECT_TRUE(JournalHas("-22,0,3"));
  EXPECT_TRUE(JournalHas("-102,\"Mod_ChangePart\""));
  EXPECT_TRUE(JournalHas("0,\"Pol_DigiPoly\""));
  EXPECT_EQ(p.work.Aux.Count, 0);
  EXPECT_EQ(p.work.Chain.Count, 0);
  ExpectReplayGivesTheSame();
}

TEST_F(ChangePartTest, ACurveDrawnTheOtherWayRoundIsTurnedAndFittedOntoItsEnds) {
  Square();
  Select();
  // Drawn from near the second point to near the first: turned round, its
  // ends put onto the control points.
  Replace({"10,11", "14,5", "10,-1"}, 2, 3, "Y");
  const auto pts = Points();
  ASSERT_EQ(pts.size(), 6u);
  EXPECT_EQ(pts[1], (std::pair<float, float>{10, 0}));
  EXPECT_EQ(pts[3], (std::pair<float, float>{10, 10}));
  EXPECT_GT(pts[2].first, 12);
  EXPECT_NEAR(pts[2].second, 5, 1e-3);
  ExpectReplayGivesTheSame();
}

TEST_F(ChangePartTest, InAVersion4DrawingBothEndsBecomeCorners) {
  Build({{"0,0", 1}, {"10,0", 0}, {"12,5", 0}, {"10,10", 0}, {"0,10", 1}});
  Select();
  p.files.GraphFileVersion = 4;
  Replace({"10,0", "16,5", "10,10"}, 2, 4, "Y");
  ASSERT_EQ(p.command.record.CommandDone, 1);
  const auto& t = p.drawing.TempPoints;
  ASSERT_EQ(t.Count, 6);
  for (int16_t k : {2, 4}) {
    const int16_t v = t.VertexElement[k];
    EXPECT_EQ(std::lrint(p.store.ElemValue[v]) % 10, 2) << k;
  }
  EXPECT_NEAR(t.X[3], 16, 1e-4);
}

// An older program recorded, before the part replacement, where the curve's
// ends stood when it was drawn: the replay carries the curve by the
// similarity from those ends onto the two control points.
TEST_F(ChangePartTest, AnOlderJournalsRecordedEndsCarryTheCurveOntoThePart) {
  Square();
  Select();
  Replace({"10,0", "14,5", "10,10"}, 2, 3, "Y");
  const std::string command = "0,\"Mod_ChangePart\",3,0,3";
  ReplaceJournalLine(p, command, "-3,5,0,5,10\r\n" + command);  // drawn for the ends (5,0) and (5,10)
  replay.Regenerate();
  p.store.CurrentObject = p.layers.LayerObjectLast[8];
  const auto pts = Points();
  ASSERT_EQ(pts.size(), 6u);
  EXPECT_EQ(pts[1], (std::pair<float, float>{10, 0}));
  EXPECT_EQ(pts[3], (std::pair<float, float>{10, 10}));
  EXPECT_NEAR(pts[2].first, 19, 1e-3) << "moved as the ends were, 5 to the right";
  EXPECT_NEAR(pts[2].second, 5, 1e-3);
}

// A journal that cannot take the curve (the side journal that holds it
// unreadable, or the disk full in the first record): the error is told
// once, piece and journal stay as they were, so that a replay never meets
// the command without its curve.
TEST_F(ChangePartTest, ACurveTheJournalCannotTakeLeavesPieceAndJournalAsTheyWere) {
  for (const Fault f : {Fault::UnreadableSideJournal, Fault::FullDisk}) {
    SCOPED_TRACE(FaultName(f));
    Fresh();
    Square();
    Select();
    const auto before = Points();
    Replace({"10,0", "14,5", "10,10"}, 2, 3, "");
    const std::vector<std::string> journal = Lines();
    messages.clear();
    WithFault(f, [&] { run.Type("Y"); });
    EXPECT_EQ(messages, std::vector<int16_t>{words::kMsgPreparedError});
    EXPECT_EQ(p.command.record.CommandDone, 0);
    EXPECT_EQ(Points(), before);
    EXPECT_EQ(Lines(), journal);
    ExpectReplayGivesTheSame();
  }
}

// A seam-line edit whose closing record the disk cannot take (the disk full
// inside it, the move's own record taken before it where a free pick
// writes one): the edit is kept, the error told once, and the journal holds
// none of the command rather than a part, nor owes the replay a switch back
// to the outline.
TEST_F(ModifyTest, ASeamLineEditTheJournalCannotTakeIsKeptUnjournaled) {
  const auto edit = [&](bool clicked) {
    run.Define("Mod_MovePt", {{kStepControlPoint}, {kStepPoint}});
    run.Click(10, 0);
    if (!clicked) return run.Type("12,-1");
    p.viewScale.SnapMode = 0;  // a free pick, kept relative to the point
    run.Click(12, -1);
  };
  for (const bool clicked : {false, true}) {
    SCOPED_TRACE(clicked ? "a clicked target" : "a typed target");
    // What the edit writes ahead of its closing record, learnt on a disk with room.
    Fresh();
    Square();
    Select();
    pieces::SetModifySeamOption(p, 1);
    const size_t start = Lines().size();
    edit(clicked);
    const std::vector<std::string> all = Lines();
    const std::vector<std::string> written(all.begin() + static_cast<std::ptrdiff_t>(start), all.end());
    rlim_t room = 3;
    for (const std::string& l : written) {
      if (l == "-71,1") break;
      room += l.size() + 2;
    }
    ASSERT_EQ(room > 3, clicked) << "a free pick's record comes first";
    Fresh();
    Square();
    Select();
    pieces::SetModifySeamOption(p, 1);
    const std::vector<std::string> journal = Lines();
    messages.clear();
    {
      const protamsu::testing::FullDisk full(
          static_cast<rlim_t>(std::filesystem::file_size(platform::HostPath(store::LayerMacroFile(8)))) + room);
      edit(clicked);
    }
    EXPECT_EQ(messages, std::vector<int16_t>{words::kMsgPreparedError});
    EXPECT_EQ(Lines(), journal);
    EXPECT_NE(p.command.AutoCurveJournaled, 2);
    const V moved = Controls()[1];
    EXPECT_NEAR(moved.x, 12, 0.01) << "the edit stands";
    EXPECT_NEAR(moved.y, -1, 0.01);
  }
}

TEST_F(ChangePartTest, AnotherAnswerChangesNeitherPieceNorJournal) {
  Square();
  Select();
  const auto before = Points();
  const std::vector<std::string> journal = Lines();
  Replace({"10,0", "14,5", "10,10"}, 2, 3, "N");
  EXPECT_EQ(p.command.record.CommandDone, 0);
  EXPECT_EQ(Points(), before);
  EXPECT_EQ(Lines(), journal);
  EXPECT_EQ(p.work.Aux.Count, 0);
}

}  // namespace

#include "cad/pieces/tests/piece_builder.h"

namespace {

// Journals of graph-file version 4 (record -1002 with 4 before the
// commands): an insert or delete into sequential numbering also moves the
// piece's counter and every numbered vertex after the outline.
struct Version4JournalTest : ModifyTest {
  // The counter the outline's control points are numbered from.
  int16_t Counter() const {
    return p.store.ElemNumber[store::ServiceElement(p.store, p.layers.LayerObjectLast[8], 1)];
  }
  // The journal as an old drawing left it: version 4 from its first command on.
  void MakeVersion4() {
    const std::string path = store::LayerMacroFile(p.layers.CurrentLayer);
    std::vector<std::string> lines;
    {
      vb::TextReader in(path);
      while (!in.Eof()) lines.push_back(in.LineInput());
    }
    vb::TextWriter out(path);
    bool done = false;
    for (const std::string& l : lines) {
      if (!done && (l.starts_with("0,") || l.starts_with("-"))) out.Print("-1002,4"), done = true;
      out.Print(l);
    }
  }
};

TEST_F(Version4JournalTest, InsertsAndDeletesKeepTheCounterOnTheLastControlPoint) {
  Square();
  Select();
  Mod("IsrCtrlPt", {{kStepControlPoint}, {kStepControlPoint}, {kStepPoint}}, {C(2), C(3), T("12,5")});
  Mod("DelCtrlPt", {{kStepControlPoint}}, {C(4)});
  Mod("IsrCtrlsPt", {{kStepControlPoint}, {kStepControlPoint}, {kStepValue}}, {C(1), C(2), T("2")});
  command::CancelCommand(p);
  const std::vector<V> live = Controls();
  const int16_t liveCounter = Counter();
  MakeVersion4();
  replay.Regenerate();
  EXPECT_EQ(p.files.GraphFileVersion, 4);
  p.store.CurrentObject = p.layers.LayerObjectLast[8];
  const std::vector<V> old = Controls();
  ASSERT_EQ(old.size(), live.size());
  for (size_t i = 0; i < old.size(); ++i) {
    EXPECT_EQ(old[i].number, static_cast<int16_t>(i + 1)) << i;
    EXPECT_NEAR(old[i].x, live[i].x, 1e-4) << i;
    EXPECT_NEAR(old[i].y, live[i].y, 1e-4) << i;
  }
  // The delete gave its number back: the counter stands on the last point.
  EXPECT_EQ(liveCounter, static_cast<int16_t>(live.size() + 1));
  EXPECT_EQ(Counter(), static_cast<int16_t>(old.size()));
}

// The version-4 branches on a piece with a seam after its outline.
struct Version4PieceTest : piecetest::PieceTest {
  void SetUp() override {
    PieceTest::SetUp();
    pieces::RegisterModifyCommands(p);
    p.files.GraphFileVersion = 4;
    p.settings.CurveSectionCount = 1;
    h = Piece({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, {{1, 1}, {9, 1}, {9, 9}, {1, 9}, {1, 1}});
    LoadTempPoints(h, {2, 2, 2, 2, 2});
    counter() = 5;
  }
  int16_t& counter() { return p.store.ElemNumber[store::ServiceElement(p.store, h, 1)]; }
  std::vector<int16_t> Numbers(int16_t type) const {
    std::vector<int16_t> out;
    const auto& s = p.store;
    for (int16_t e = s.ElemNext[h];; e = s.ElemNext[e]) {
      if (s.ElemType[e] == type && s.ElemNumber[e] != 0) out.push_back(s.ElemNumber[e]);
      if (e == store::ObjectEnd(s, h)) break;
    }
    return out;
  }
  void Run(const char* verb, std::initializer_list<int16_t> controls, float x = 0, float y = 0) {
    auto& in = p.command.input;
    p.command.record.CommandVerb = verb;
    p.command.record.CommandDone = 0;
    size_t i = 0;
    for (int16_t k : controls) in.StepElement[i++] = k;
    in.StepX[i] = x, in.StepY[i] = y, in.StepSnapKind[i] = 1;
    pieces::RunPcsModifyCommand(p);
  }
  int16_t h = 0;
};

TEST_F(Version4PieceTest, SequentialNumberingMovesTheSeamNumbersAndTheCounter) {
  ASSERT_TRUE(pieces::NumberingIsSequential(p));
  Run("IsrCtrlPt", {2, 3}, 12, 5);
  ASSERT_EQ(p.command.record.CommandDone, 1);
  EXPECT_EQ(Numbers(store::ElemOutlineVertex), (std::vector<int16_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(Numbers(store::ElemSeamVertex), (std::vector<int16_t>{10002, 10003, 10004, 10005, 10006}));
  EXPECT_EQ(counter(), 6);
  Run("DelCtrlPt", {3});
  ASSERT_EQ(p.command.record.CommandDone, 1);
  EXPECT_EQ(Numbers(store::ElemOutlineVertex), (std::vector<int16_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(Numbers(store::ElemSeamVertex), (std::vector<int16_t>{10001, 10002, 10003, 10004, 10005}));
  EXPECT_EQ(counter(), 5);
}

// A piece with nothing after its outline has no numbers to move: an insert
// into it leaves the pieces around it as they were.
TEST_F(Version4PieceTest, AnInsertIntoAPieceWithoutASeamLeavesTheOtherPiecesNumbers) {
  const int16_t lone = Piece({{20, 0}, {30, 0}, {30, 10}, {20, 10}, {20, 0}});
  const int16_t next = Piece({{40, 0}, {50, 0}, {50, 10}, {40, 10}, {40, 0}}, {{41, 1}, {49, 1}, {49, 9}, {41, 9}, {41, 1}});
  const std::vector<int16_t> first = Numbers(store::ElemOutlineVertex), firstSeam = Numbers(store::ElemSeamVertex);
  h = next;
  const std::vector<int16_t> after = Numbers(store::ElemOutlineVertex), afterSeam = Numbers(store::ElemSeamVertex);
  h = lone;
  p.store.CurrentObject = lone;
  LoadTempPoints(lone, {2, 2, 2, 2, 2});
  counter() = 5;
  ASSERT_TRUE(pieces::NumberingIsSequential(p));
  Run("IsrCtrlPt", {2, 3}, 32, 5);
  ASSERT_EQ(p.command.record.CommandDone, 1);
  EXPECT_EQ(Numbers(store::ElemOutlineVertex), (std::vector<int16_t>{1, 2, 3, 4, 5, 6}));
  h = next;
  EXPECT_EQ(Numbers(store::ElemOutlineVertex), after);
  EXPECT_EQ(Numbers(store::ElemSeamVertex), afterSeam);
  h = p.layers.LayerObjectFirst[1];
  EXPECT_EQ(Numbers(store::ElemOutlineVertex), first);
  EXPECT_EQ(Numbers(store::ElemSeamVertex), firstSeam);
}

TEST_F(Version4PieceTest, ACounterOffTheControlPointsNumbersNewPointsFromIt) {
  counter() = 9;  // a version-4 piece whose counter stands on none of its points
  EXPECT_FALSE(pieces::NumberingIsSequential(p));
  Run("IsrCtrlPt", {2, 3}, 12, 5);
  ASSERT_EQ(p.command.record.CommandDone, 1);
  EXPECT_EQ(Numbers(store::ElemOutlineVertex), (std::vector<int16_t>{1, 2, 10, 3, 4, 5}));
  EXPECT_EQ(Numbers(store::ElemSeamVertex), (std::vector<int16_t>{10001, 10002, 10003, 10004, 10005}));
  EXPECT_EQ(counter(), 10);
  Run("DelCtrlPt", {3});
  EXPECT_EQ(Numbers(store::ElemOutlineVertex), (std::vector<int16_t>{1, 2, 3, 4, 5})) << "the others keep theirs";
  EXPECT_EQ(Numbers(store::ElemSeamVertex), (std::vector<int16_t>{10001, 10002, 10003, 10004, 10005}));
}

}  // namespace
