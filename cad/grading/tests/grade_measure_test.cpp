// The grade measurements: two points drawn through the palettes are graded
// over five sizes, then measured through the "Grd_" commands as the grade
// window starts them; every size's value comes from its kept copy, the
// table rows move as the switches ask, a size that lost the point gets an
// empty cell, and nothing is journaled.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/drafting/palettes.h"
#include "cad/grading/grade_data_window.h"
#include "cad/grading/grade_measure.h"
#include "cad/grading/grading.h"
#include "cad/grading/replay.h"
#include "cad/grading/tests/grading_fixture.h"
#include "cad/store/size_cache.h"
#include "cad/store/store_debug.h"
#include "testing/replay_harness.h"

namespace tamsu::grading {
namespace {

namespace ui = platform::ui;

struct GradeMeasureTest : testing::FiveSizeTest {
  void SetUp() override {
    FiveSizeTest::SetUp();
    RegisterGradeDataWindow(p);
    // P1 at (A, B), P2 at the origin; in the base size P1 is (30, 1.5).
    Point("A,B");
    Point("0,0");
    GradeCurrentLayer(p);
    messages.clear();
    journal = run.Journal();
    base = store::DumpStore(p);
  }

  // A measurement of P1 to P2 as the grade window's picture starts it.
  void Measure(int16_t verb) {
    p.viewScale.SnapMode = 5;  // the user snaps to points: "Pt,Vtx" keeps it
    StartGradeMeasure(p, verb);
    run.Click(30, 1.5f);
    if (verb != kMeasurePosition) run.Click(0, 0);
  }

  float Row(int row, int16_t size) const {
    return p.grading.GradeMeasureTable[static_cast<size_t>(row - 1)][static_cast<size_t>(size - 1)];
  }
  std::vector<std::string> Labels(int rows) const {
    return {p.grading.GradeMeasureLabels.begin(), p.grading.GradeMeasureLabels.begin() + rows};
  }
  ui::Grid& Shown() { return ui::FindForm(t.ui, "ModGrdData")->Get("Grid1").grid; }

  // The first point of the layer's copy of `size` (not the base size) no
  // longer carries its number, as if that size had lost it.
  void LosePointInSize(int16_t size) {
    auto& t = p.sizeTable;
    t.CurrentSize = size;
    store::SwapSizeGeometry(p, 0);
    p.store.ElemNumber[p.layers.LayerPointFirst[p.layers.CurrentLayer]] = 999;
    store::SwapSizeGeometry(p, 1);
    t.CurrentSize = t.BaseSize;
    store::SwapSizeGeometry(p, 0);
  }

  std::vector<std::string> journal;
  std::string base;
};

TEST_F(GradeMeasureTest, EachSizeIsMeasuredInItsOwnCopyAndNothingIsJournaled) {
  const struct {
    int16_t verb;
    float (*expected)(float z);
  } kCases[] = {
      {kMeasurePosPos, [](float z) { return std::sqrt(100 * z * z + 0.25f * z * z); }},
      {kMeasureHorizont, [](float z) { return 10 * z; }},
      {kMeasureVertical, [](float z) { return 0.5f * z; }},
  };
  int16_t count = 0;
  for (const auto& c : kCases) {
    Measure(c.verb);
    ++count;
    EXPECT_EQ(p.grading.GradeMeasureCount, count);
    EXPECT_EQ(p.grading.GradeMeasureLabels[0], std::to_string(count));
    for (int16_t z = 1; z <= 5; ++z) EXPECT_NEAR(Row(1, z), c.expected(z), 1e-4f) << c.verb << " size " << z;
  }
  // The store is back in the base size; the journal did not grow; the
  // command waits for the next measurement.
  EXPECT_EQ(p.sizeTable.CurrentSize, 3);
  EXPECT_EQ(store::DumpStore(p), base);
  EXPECT_EQ(run.Journal(), journal);
  EXPECT_EQ(p.command.record.CommandName, "Grd_Vertical");
  EXPECT_EQ(p.command.record.CurrentStep, 1);
  EXPECT_EQ(messages, std::vector<int16_t>{});

  // The window shows the three rows, newest first, by size name.
  ui::Form& f = *ui::FindForm(t.ui, "ModGrdData");
  EXPECT_TRUE(f.visible);
  EXPECT_EQ(f.caption, "Length");
  ui::Grid& g = Shown();
  ASSERT_EQ(g.rows, 6);
  ASSERT_EQ(g.cols, 4);
  EXPECT_EQ(g.TextMatrix(0, 1), "3");
  EXPECT_EQ(g.TextMatrix(0, 3), "1");
  EXPECT_EQ(g.TextMatrix(4, 0), "L");
  EXPECT_EQ(g.TextMatrix(4, 1), "2");   // vertical in L: 0.5 * 4
  EXPECT_EQ(g.TextMatrix(4, 2), "40");  // horizontal in L
}

TEST_F(GradeMeasureTest, PlusAddsTheLastTwoAndMinusSubtracts) {
  p.grading.PlusGD = 1;
  Measure(kMeasureHorizont);
  Measure(kMeasureVertical);
  EXPECT_EQ(Labels(3), (std::vector<std::string>{"1+2", "2", "1"}));
  EXPECT_NEAR(Row(1, 2), 20 + 1, 1e-4f);
  Measure(kMeasureHorizont);
  EXPECT_EQ(p.grading.GradeMeasureLabels[1], "4") << "the sum counts as a measure";

  p.grading.PlusGD = 0, p.grading.MinusGD = 1;
  Measure(kMeasureVertical);
  EXPECT_EQ(p.grading.GradeMeasureLabels[0], "1+2+4-6");
  EXPECT_NEAR(Row(1, 5), (50 + 2.5f + 50) - 2.5f, 1e-4f);
  EXPECT_EQ(Shown().cols, 7) << "six rows shown at most";
}

TEST_F(GradeMeasureTest, SevenMeasuresKeepTheSixNewest) {
  for (int i = 0; i < 7; ++i) Measure(kMeasureHorizont);
  EXPECT_EQ(p.grading.GradeMeasureCount, 7);
  EXPECT_EQ(Labels(6), (std::vector<std::string>{"7", "6", "5", "4", "3", "2"}));
}

TEST_F(GradeMeasureTest, SizeStepsStartFromZero) {
  p.grading.GradeShowIncrements = 1;
  Measure(kMeasureHorizont);
  EXPECT_EQ(Labels(2), (std::vector<std::string>{"L-S", "1"}));
  EXPECT_EQ(Row(1, 1), 0);
  for (int16_t z = 2; z <= 5; ++z) EXPECT_NEAR(Row(1, z), 10, 1e-4f) << z;
}

TEST_F(GradeMeasureTest, ASizeWithoutThePointGetsAnEmptyCell) {
  Measure(kMeasureHorizont);  // row 1 holds a value in every size
  LosePointInSize(2);
  Measure(kMeasureVertical);
  EXPECT_TRUE(std::isnan(Row(1, 2))) << "never the older row's value";
  EXPECT_NEAR(Row(2, 2), 20, 1e-4f);
  EXPECT_NEAR(Row(1, 3), 1.5f, 1e-4f);
  EXPECT_EQ(Shown().TextMatrix(2, 1), "");
  EXPECT_EQ(Shown().TextMatrix(2, 2), "20");

  // A sum with the missing size stays empty there.
  p.grading.PlusGD = 1;
  Measure(kMeasureVertical);
  EXPECT_TRUE(std::isnan(Row(1, 2)));
  EXPECT_NEAR(Row(1, 1), 1, 1e-4f);
}

TEST_F(GradeMeasureTest, PositionGivesTheChangeFromTheLastSizeThatHasThePoint) {
  auto& d = p.digitizer;
  d.GradeDeltaX[4] = 77;  // kept where the point is missing
  d.GradeInputIncrement = 1;
  LosePointInSize(4);
  Measure(kMeasurePosition);
  EXPECT_EQ(d.GradeDeltaX[2], 10);
  EXPECT_EQ(d.GradeDeltaY[2], 0.5f);
  EXPECT_EQ(d.GradeDeltaX[3], 10);
  EXPECT_EQ(d.GradeDeltaX[4], 77);
  EXPECT_EQ(d.GradeDeltaX[5], 20) << "against size 3";
  EXPECT_EQ(d.GradeInputIncrement, 1) << "the option comes back";
  ui::Form& f = *ui::FindForm(t.ui, "ModGrdData");
  EXPECT_EQ(f.caption, "(L) - (S)");
  ui::Grid& g = Shown();
  EXPECT_EQ(g.TextMatrix(0, 1), "X");
  EXPECT_EQ(g.TextMatrix(1, 0), "");
  EXPECT_EQ(g.TextMatrix(2, 0), "S-XS") << "labelled as steps while shown";
  EXPECT_EQ(g.TextMatrix(5, 1), "20");
  EXPECT_EQ(run.Journal(), journal);
}

TEST_F(GradeMeasureTest, MeasuringChangesNothingTheReplayRebuilds) {
  protamsu::testing::ReplayHarness replay{p};
  const auto before = replay.LiveAgainstReplay();
  Measure(kMeasureHorizont);
  Measure(kMeasurePosition);
  command::ClearCommand(p);
  const auto after = replay.LiveAgainstReplay();
  EXPECT_EQ(after.live, before.live) << "the store as the regrade left it";
  EXPECT_EQ(after.replayed, before.replayed);
  EXPECT_EQ(after.again, before.replayed);
  EXPECT_EQ(after.ring, "");
  EXPECT_EQ(after.journalAfter, journal);
}

TEST_F(GradeMeasureTest, PicksThatCannotBeMeasuredDoNothing) {
  // Two free points are no vertices of one piece: "Interval" makes no row
  // and shows no window.
  StartGradeMeasure(p, kMeasureInterval);
  const auto& r = p.command.record;
  EXPECT_EQ(r.CommandName, "Grd_Interval");
  EXPECT_EQ(r.StepPickModes[0], "Vtx");
  EXPECT_EQ(r.StepOps[1], -70);
  EXPECT_EQ(r.StepChecks[1], "SamePat");
  EXPECT_EQ(r.RepeatStep, 1);
  command::ClearCommand(p);
  p.command.record.CommandName = "Grd_Interval";
  command::BeginCommand(p);
  p.command.input.StepPickElement[0] = p.layers.LayerPointFirst[8];
  p.command.input.StepPickElement[1] = p.layers.LayerPointLast[8];
  RunGrdCommand(p);
  EXPECT_EQ(p.grading.GradeMeasureCount, 0);
  EXPECT_EQ(ui::FindForm(t.ui, "ModGrdData"), nullptr);
  EXPECT_EQ(p.command.MacroLayer, 0);
}

// "Interval" along the outline of a piece whose eight vertices lie on a
// line one unit of the size apart (z in size z), in every size's copy.
struct IntervalTest : GradeMeasureTest {
  void SetUp() override {
    GradeMeasureTest::SetUp();
    auto& l = p.layers;
    const int16_t counter = l.LayerObjectCounter[8];
    for (int16_t z = 1; z <= 5; ++z) {
      p.sizeTable.CurrentSize = z;
      store::SwapSizeGeometry(p, 0);
      l.LayerObjectCounter[8] = counter;  // the same piece number in every size
      store::BeginObject(p, store::KindPiece);
      for (int k = 0; k < 8; ++k) {
        float value = k == 0 ? 0.0f : 1.0f;
        store::AddObjectVertex(p, store::ElemOutlineVertex, static_cast<float>(k * z), 100, value, 0);
      }
      // Four notch points after the outline, the piece having no seam.
      for (int k = 0; k < 4; ++k) {
        float value = 1.0f;
        store::AddObjectVertex(p, store::ElemNotchVertex, static_cast<float>(k * z), 50, value, 0);
      }
      p.store.CurrentObject = 0;
      store::SwapSizeGeometry(p, 1);
    }
    p.sizeTable.CurrentSize = 3;
    store::SwapSizeGeometry(p, 0);
    piece = l.LayerObjectLast[8];
  }
  // The k-th outline vertex (from 1) of the piece in the store.
  int16_t Vertex(int k) const {
    int16_t e = store::ServiceElement(p.store, piece, 4);
    for (int i = 0; i < k; ++i) e = p.store.ElemNext[e];
    return e;
  }
  void Interval(int a, int b) {
    piece = p.layers.LayerObjectLast[8];  // loading a size's copy may place it anew
    command::ClearCommand(p);
    p.command.record.CommandName = "Grd_Interval";
    command::BeginCommand(p);
    auto& in = p.command.input;
    in.StepPickObject[0] = in.StepPickObject[1] = piece;
    in.StepPickElement[0] = Vertex(a);
    in.StepPickElement[1] = Vertex(b);
    RunGrdCommand(p);
  }
  int16_t piece = 0;
};

TEST_F(IntervalTest, MeasuresAlongTheRunTheShorterWay) {
  ASSERT_NE(piece, 0);
  ASSERT_EQ(p.store.ElemNumber[Vertex(8)], 8) << "numbered vertices";
  const struct {
    int a, b;
    float units;  // the length in size 1
    const char* why;
  } kCases[] = {
      {1, 3, 2, "along the run"},
      {3, 1, 2, "picked backwards"},
      {4, 4, 7, "the same vertex twice: the whole run"},
      {1, 6, 2, "past the middle: from there to the run's end"},
  };
  for (const auto& c : kCases) {
    Interval(c.a, c.b);
    for (int16_t z = 1; z <= 5; ++z) EXPECT_NEAR(Row(1, z), c.units * z, 1e-4f) << c.why << ", size " << z;
  }
  EXPECT_EQ(p.grading.GradeMeasureCount, 4);
}

TEST_F(IntervalTest, MeasuresAlongTheNotchRunOfAPieceWithoutSeam) {
  ASSERT_EQ(p.store.ElemType[Vertex(10)], store::ElemNotchVertex);
  Interval(10, 12);  // the second to the fourth notch point
  EXPECT_EQ(p.grading.GradeMeasureCount, 1);
  for (int16_t z = 1; z <= 5; ++z) EXPECT_NEAR(Row(1, z), 2.0f * z, 1e-4f) << "size " << z;
}

}  // namespace
}  // namespace tamsu::grading
