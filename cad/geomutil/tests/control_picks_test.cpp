// Picks of prepared point lists and piece vertices: the neighbour rules of
// control and chain points, piece-text anchors, sections searched, and the
// first object winning a tie across a layer; element-pick words, the piece
// selection's journal record, the plot-nest search and the grade-id snap.

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cad/command/command.h"
#include "cad/digitizer/digitizer.h"
#include "cad/geomutil/picking/control_picks.h"
#include "cad/geomutil/picking/pick_validation.h"
#include "cad/geomutil/tests/pick_fixture.h"
#include "platform/paths.h"
#include "cad/store/chains.h"

namespace geomutiltest {
namespace {

using namespace tamsu::store;
using namespace tamsu::geomutil;
using namespace tamsu::command;
using ::testing::ElementsAre;

struct ControlPicks : PickFixture {
  // A command of `kind` steps at step `current`, every step with the check.
  void Steps(int16_t kind, int16_t count, int16_t current, const std::string& check,
             const std::string& pickMode = "") {
    auto& r = p.command.record;
    r.StepCount = count;
    r.CurrentStep = current;
    for (int i = 0; i < count; ++i) {
      r.StepKinds[static_cast<size_t>(i)] = kind;
      r.StepChecks[static_cast<size_t>(i)] = check;
      r.StepPickModes[static_cast<size_t>(i)] = pickMode;
    }
  }
  // Entries 1..n of the TempPointList on a row, one unit apart.
  void TempRow(int16_t n) {
    auto& t = p.drawing.TempPoints;
    t.Count = n;
    for (int16_t i = 1; i <= n; ++i) {
      t.X[i] = static_cast<float>(i);
      t.Y[i] = 0;
      t.PenCode[i] = 2;
      t.VertexNumber[i] = static_cast<int16_t>(10 + i);
    }
  }
  int16_t Index(int step) { return In().StepElement[static_cast<size_t>(step - 1)]; }
};

TEST_F(ControlPicks, NeighboursOnAPiecesControlPoints) {
  TempRow(5);  // a closed outline: entry 5 repeats entry 1
  const struct {
    int16_t busy, previous;
    float x;
    bool ok;
  } kCases[] = {
      {0, 1, 2, true},   // plain neighbours
      {0, 1, 4, true},   // 1 and n - 1 close the outline
      {0, 1, 5, false},  // 1 and n are the same place
      {0, 2, 4, false},
      {kBusyPieceConstruction, 1, 5, true},  // an open outline: n is followed by 1
      {kBusyPieceConstruction, 1, 2, true},  // and 1 by 2
  };
  for (const auto& c : kCases) {
    Steps(kStepControlPoint, 2, 2, "Neighbor");
    p.command.BusyMode = c.busy;
    In().StepElement[0] = c.previous;
    messages.clear();
    Cursor(c.x, 0.1f);
    EXPECT_EQ(PickTempPoint(p), c.ok) << c.previous << "," << c.x;
    if (!c.ok) {
      EXPECT_THAT(messages, ElementsAre(kMsgPickRuleBroken));
    }
  }
  p.command.BusyMode = 0;
}

TEST_F(ControlPicks, ControlPointRules) {
  TempRow(3);
  p.drawing.TempPoints.PenCode[2] = 3;
  const struct {
    const char* check;
    const char* pickMode;
    int16_t previous;
    float x;
    int16_t message;  // 0 accepted
  } kCases[] = {
      {"", "Vtx", 0, 2, 0},  // pen code 3 is no smooth-only mark
      {"Not Same Prev. Sel. & > 1", "", 1, 1, kMsgPickRuleBroken},  // entry 1 first
      {"Not Same Prev. Sel. & > 1", "", 2, 2, kMsgSameControlPoint},
      {"Not Same Prev. 2 Sel.", "", 1, 2, 0},
      {"Not Same Prev. 1Pt", "", 2, 1, 0},  // a rule of point steps leaves list picks alone
  };
  for (const auto& c : kCases) {
    Steps(kStepControlPoint, 3, 3, c.check, c.pickMode);
    In().StepElement[0] = 3;
    In().StepElement[1] = c.previous;
    messages.clear();
    Cursor(c.x, 0);
    EXPECT_EQ(PickTempPoint(p), c.message == 0) << c.check;
    if (c.message == 0) {
      EXPECT_THAT(messages, ElementsAre()) << c.check;
      EXPECT_EQ(In().StepElementNumber[2], 10 + static_cast<int>(c.x)) << "the entry's vertex number";
    } else {
      EXPECT_THAT(messages, ElementsAre(c.message)) << c.check;
    }
  }
  // The rule against two earlier steps sees the step before the previous one.
  Steps(kStepControlPoint, 3, 3, "Not Same Prev. 2 Sel.");
  In().StepElement[0] = 3;
  In().StepElement[1] = 1;
  messages.clear();
  Cursor(3, 0);
  EXPECT_FALSE(PickTempPoint(p));
  EXPECT_THAT(messages, ElementsAre(kMsgSameControlPoint));
  // The rule against three sees the step just before too.
  Steps(kStepControlPoint, 4, 4, "Not Same Prev. 3 Sel.");
  In().StepElement[0] = 1;
  In().StepElement[1] = 2;
  In().StepElement[2] = 3;
  messages.clear();
  Cursor(3, 0);
  EXPECT_FALSE(PickTempPoint(p));
  EXPECT_THAT(messages, ElementsAre(kMsgSameControlPoint));
}

TEST_F(ControlPicks, ClosingAChainStoresTheLastPair) {
  auto& c = p.work.Chain;
  c.Count = 5;
  for (int16_t i = 1; i <= 5; ++i) c.X[i] = static_cast<float>(i), c.Y[i] = 0;
  Steps(8, 2, 2, "Neighbor");
  In().StepElement[0] = 1;
  Cursor(4, 0);
  ASSERT_TRUE(PickChainPoint(p));
  EXPECT_EQ(Index(1), 4);
  EXPECT_EQ(Index(2), 5);
  EXPECT_EQ(p.shell.CursorX, 5) << "the point taken is the last";
  EXPECT_EQ(p.shell.InfoPanels[0], "Pts:5");
  In().StepElement[0] = 1;
  Cursor(3, 0);
  EXPECT_FALSE(PickChainPoint(p));
  EXPECT_THAT(messages, ElementsAre(kMsgPickRuleBroken));
  // The shortest chain that closes: four points, the first and the third.
  c.Count = 4;
  messages.clear();
  In().StepElement[0] = 1;
  Cursor(3, 0);
  EXPECT_TRUE(PickChainPoint(p));
  EXPECT_EQ(Index(2), 4);
  // Without a rule the first point is a pick like any other.
  Steps(8, 1, 1, "");
  Cursor(1.2f, 0);
  EXPECT_TRUE(PickChainPoint(p));
  EXPECT_EQ(Index(1), 1);
  EXPECT_EQ(p.shell.CursorX, 1);
}

TEST_F(ControlPicks, PieceVerticesBySection) {
  const int16_t h = Piece({{0, 0}, {10, 0}, {10, 10}});
  const int16_t anchor = Vertex(ElemPieceTextVertex, 5, 5, 3);  // the text, its record 3
  Vertex(ElemPieceTextVertex, 5.5f, 5, 0);  // its leader
  Vertex(ElemPieceTextVertex, 6, 5, -2);
  p.store.CurrentObject = h;
  Steps(13, 1, 1, "");
  Cursor(6, 5.1f);
  ASSERT_TRUE(PickPieceVertex(p, 13));
  EXPECT_EQ(Index(1), anchor) << "a leader point is picked as its text";
  EXPECT_EQ(Pat1(), h);
  EXPECT_FLOAT_EQ(p.shell.CursorX, 5);

  Steps(9, 1, 1, "");
  EXPECT_FALSE(PickPieceVertex(p, 9)) << "a piece without notches";
  EXPECT_THAT(messages, ElementsAre(kMsgNoListPoint));
}

TEST_F(ControlPicks, AcrossTheLayerTheFirstObjectWinsATie) {
  const int16_t first = Piece({{0, 0}, {10, 0}, {10, 10}});
  const int16_t n1 = Vertex(ElemNotchVertex, 5, 1, 0);
  Piece({{0, 0}, {10, 0}, {10, -10}});
  Vertex(ElemNotchVertex, 5, -1, 0);
  p.store.CurrentObject = 0;
  Steps(11, 1, 1, "");
  Cursor(5, 0);
  ASSERT_TRUE(PickPieceVertex(p, 11));
  EXPECT_EQ(Pat1(), first);
  EXPECT_EQ(Index(1), n1);
  EXPECT_EQ(p.shell.InfoPanels[0].rfind("PatNo:", 0), 0u);
  EXPECT_EQ(p.shell.InfoPanels[1].rfind("Pts:", 0), 0u);
}

TEST_F(ControlPicks, MoldWithPtSearchesMoldVerticesOnly) {
  Point(0, 0.1f);
  const int16_t mold = Element(ElemMoldVertex, 0, 0.2f, 0);
  Steps(kStepElementPair, 1, 1, "", "01 Pt Mold");
  p.command.record.CommandName = "Dat_Fake";
  run.Click(0, 0);
  EXPECT_EQ(Pt1(), mold);
}

TEST_F(ControlPicks, SelectingAPieceOnAJournaledLayerRecordsTheDeselection) {
  const int16_t a = Piece({{0, 0}, {4, 0}, {4, 4}});
  const int16_t b = Piece({{10, 0}, {14, 0}, {14, 4}});
  p.store.CurrentObject = a;
  p.store.NumberingLayer = 7;
  p.command.MacroLayer = p.command.JournalLayer = 7;
  p.command.SessionDateStamp = " [26.12.2026]";
  Steps(kStepPieceSelection, 2, 1, "", "06 Sm Sgm");
  run.Click(14, 2);
  EXPECT_EQ(p.store.CurrentObject, b);
  EXPECT_GT(p.drawing.TempPoints.Count, 0) << "the new piece's points are loaded";
  std::ifstream f(platform::HostPath("C:\\ProTamsu\\Temp\\Layer7.Mac"), std::ios::binary);
  std::stringstream text;
  text << f.rdbuf();
  EXPECT_THAT(text.str(), ::testing::HasSubstr("\"UsPcs=0 [26.12.2026]\",0,0,0"));
  // None selected before: nothing to release, and no release is journaled.
  std::filesystem::remove(platform::HostPath("C:\\ProTamsu\\Temp\\Layer7.Mac"));
  p.store.CurrentObject = 0;
  Steps(kStepPieceSelection, 2, 1, "", "06 Sm Sgm");
  run.Click(4, 2);
  EXPECT_EQ(p.store.CurrentObject, a);
  std::ifstream again(platform::HostPath("C:\\ProTamsu\\Temp\\Layer7.Mac"), std::ios::binary);
  std::stringstream written;
  written << again.rdbuf();
  EXPECT_THAT(written.str(), ::testing::Not(::testing::HasSubstr("UsPcs=0")));
}

TEST_F(ControlPicks, TheNestSearchTakesTheNearestPlacedPiece) {
  const int16_t h = Piece({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
  p.store.ElemNumber[h] = 5;
  Steps(kStepElementPair, 1, 1, "Nest Pattern", "05 Sm Sgm");
  run.Click(102, 2);
  EXPECT_THAT(messages, ElementsAre(kMsgNoElement)) << "an empty nest";

  messages.clear();
  auto& nest = p.plot.PlotNest;
  nest.Count = 2;
  nest.Entries[0] = {5, 1, 0, 50, 0, 0};
  nest.Entries[1] = {5, 1, 0, 100, 0, 0};
  run.Click(102, 2);
  EXPECT_THAT(messages, ElementsAre());
  EXPECT_EQ(Pat1(), h);
  EXPECT_EQ(Pt1(), 2) << "the entry placed round the cursor";
}

TEST_F(ControlPicks, AGradeIdSnapTiesThePointToANumberedVertex) {
  const int16_t h = Piece({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  p.store.CurrentObject = h;
  LoadCurveToTempPoints(p, h);
  ASSERT_GT(p.drawing.TempPoints.Count, 2);
  p.viewScale.SpecialSnapButton = 1;
  Steps(kStepPoint, 2, 1, "");
  run.Click(10.1f, 5);  // on the segment from entry 2 to entry 3
  EXPECT_THAT(messages, ElementsAre());
  EXPECT_EQ(In().StepSnapKind[0], 107);
  EXPECT_EQ(In().StepSegmentIndex[0], 2);
  EXPECT_FLOAT_EQ(In().StepSegmentX1[0], 10);
  EXPECT_FLOAT_EQ(In().StepSegmentY1[0], 0);
  EXPECT_FLOAT_EQ(In().StepSegmentY2[0], 10);
  EXPECT_EQ(p.shell.InfoPanels[0], "PatNo:" + std::to_string(p.store.ElemNumber[h]) + "/CmNo:" +
                                       std::to_string(p.store.ElemCommand[h]));
  EXPECT_EQ(p.shell.InfoPanels[1], " Pt No:2,3");
  p.viewScale.SpecialSnapButton = 0;
}

// With a piece being worked on, the grade-id snap ties the point to that
// piece's segment even where another piece's lies nearer the click.
TEST_F(ControlPicks, AGradeIdSnapKeepsToThePieceWorkedOn) {
  const int16_t h = Piece({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  const int16_t other = Piece({{12, 0}, {20, 0}, {20, 10}, {12, 10}});
  ASSERT_NE(other, 0);
  p.store.CurrentObject = h;
  LoadCurveToTempPoints(p, h);
  p.viewScale.SpecialSnapButton = 1;
  Steps(kStepPoint, 2, 1, "");
  run.Click(11.2f, 5);  // 0.8 from the other piece's side, 1.2 from this one's
  EXPECT_THAT(messages, ElementsAre());
  EXPECT_EQ(In().StepPickObject[0], h);
  EXPECT_EQ(In().StepSegmentIndex[0], 2);
  EXPECT_FLOAT_EQ(In().StepSegmentX1[0], 10);
  EXPECT_FLOAT_EQ(In().StepSegmentY2[0], 10);
  p.viewScale.SpecialSnapButton = 0;
}

TEST_F(ControlPicks, GradeDataFromAnotherPieceOnlyWhenItsPointIsNearer) {
  const int16_t a = Piece({{0, 0}, {10, 0}, {10, 10}}, KindDigitizedPiece);
  const int16_t b = Piece({{12, 0}, {20, 0}, {20, 10}}, KindDigitizedPiece);
  p.store.CurrentObject = a;
  LoadCurveToTempPoints(p, a);
  const int16_t keptCount = p.drawing.TempPoints.Count;
  tamsu::digitizer::RegisterGradePointPick(p);
  p.digitizer.OtherGradePiece = b;
  // The grade-data grid (this program has no design of it) answers with
  // message 135 naming itself: the point's rule is shown once, whichever
  // piece's point wins.
  const std::string grid = "ModGrdData";
  const struct {
    float x;
    int16_t wantEntry;
    std::vector<std::string> calls;
  } kCases[] = {
      {11.2f, 1, {grid}},  // b's first point is nearer than a's (10, 0)
      {10.8f, 2, {grid}},
  };
  for (const auto& c : kCases) {
    Steps(207, 1, 1, "", "Get Grade Data");
    messageTexts.clear();
    run.Click(c.x, 0.1f);
    EXPECT_EQ(messageTexts, c.calls) << c.x;
    EXPECT_EQ(Index(1), c.wantEntry) << c.x;
    EXPECT_FLOAT_EQ(In().StepX[0], c.x) << "the clicked position is the step point";
    EXPECT_EQ(p.drawing.TempPoints.Count, keptCount) << "the current piece's points are back";
  }
}

}  // namespace
}  // namespace geomutiltest
