// The measure executor through the command engine on a journaled layer:
// measure codes chosen by name, lengths written into the size table of the
// size in hand (and of every size on replay), stretches along the outline,
// the inclination of a segment, piece areas and points along the outline.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/command/executors.h"
#include "cad/geomutil/picking/drawing_scale.h"
#include "cad/geomutil/view_scale.h"
#include "cad/grading/grading.h"
#include "cad/grading/replay.h"
#include "cad/geomutil/numeric.h"
#include "cad/grading/size_grid.h"
#include "cad/grading/size_switch.h"
#include "cad/grading/size_table.h"
#include "cad/pieces/piece_commands.h"
#include "cad/pieces/piece_marks.h"
#include "cad/pieces/modify_form.h"
#include "cad/pieces/piece_measure.h"
#include "cad/pieces/piece_modify.h"
#include "cad/pieces/piece_select.h"
#include "cad/pieces/pieces.h"
#include "cad/program.h"
#include "cad/store/element_store.h"
#include "cad/store/layers.h"
#include "cad/words/messages.h"
#include "common/vb_number.h"
#include "common/vb_text_file.h"
#include "cad/store/journal_file.h"
#include "cad/pieces/tests/journaled_piece_test.h"
#include "platform/paths.h"
#include "platform/ui_model.h"
#include "testing/command_driver.h"
#include "testing/full_disk.h"
#include "testing/program_fixture.h"
#include "testing/replay_harness.h"

namespace {

using namespace tamsu;
namespace ui = platform::ui;
using command::kStepControlPoint, command::kStepElementPair, command::kStepPoint, command::kStepString,
    command::kStepValue;

struct MeasureTest : piecetest::JournaledPieceTest {
  void SetUp() override {
    JournaledPieceTest::SetUp();
    ui::Register(t.ui, "MeasureFrm", [](ui::Form& f) {
      f.Add(ui::Kind::Label, pieces::kMeasureLabel);
      f.Add(ui::Kind::Label, pieces::kAreaLabel);
    });
    ui::Load(t.ui, "MeasureFrm");
    pieces::RegisterModifyCommands(p);
    pieces::RegisterMeasureCommands(p);
    auto& s = p.sizeTable;
    s.SizeCount = 3;
    s.SizeNames = {"S", "M", "L"};
    s.CodeCount = 2;
    s.CodeNames = {"Bust", ""};
    s.CurrentSize = 1;
    s.BaseSize = 1;
    grading::BuildUsedSizeList(p);
  }

  // The rectangle 0..10 x 0..6 with corners; control points 1..5, 5 on 1.
  void Rectangle() { Build({{"0,0", 1}, {"10,0", 1}, {"10,6", 1}, {"0,6", 1}}); }
  // The drawing's points (the measures' marks), in element order.
  std::vector<std::pair<float, float>> Points() const {
    std::vector<std::pair<float, float>> out;
    for (int e = 1; e <= decltype(p.store.ElemType)::kHi; ++e)
      if (p.store.ElemType[e] == store::ElemPoint) out.emplace_back(p.store.ElemX[e], p.store.ElemY[e]);
    return out;
  }
  void Controls(std::string_view verb, std::initializer_list<int16_t> points) {
    std::vector<protamsu::testing::CommandDriver::Step> steps(points.size(), {kStepControlPoint});
    run.Define("Mea_" + std::string(verb), std::span(steps.data(), steps.size()));
    const auto& t = p.drawing.TempPoints;
    for (int16_t k : points) run.Click(t.X[k], t.Y[k]);
  }
  void NewSiNa(std::string_view name) {
    run.Define("Mea_NewSiNa", {{kStepString}});
    run.Type(name);
  }
  std::string Label(const char* name) {
    ui::Form* f = ui::FindForm(t.ui, "MeasureFrm");
    return f->Find(name)->caption;
  }
  float& Cell(int16_t code, int16_t size) { return p.sizeTable.Value(code, size); }

  void ExpectReplayGivesTheSame() {
    command::CancelCommand(p);
    const auto o = replay.LiveAgainstReplay();
    EXPECT_EQ(o.replayed, o.live);
    EXPECT_EQ(o.again, o.live);
    EXPECT_EQ(o.ring, "");
    EXPECT_EQ(o.journalAfter, o.journalBefore);
  }
};

TEST_F(MeasureTest, NewSiNaTakesAnExistingNameOverAnEarlierUnnamedCode) {
  p.sizeTable.CodeCount = 7;
  p.sizeTable.CodeNames = {"A", "B", "", "D", "E", "F", "Waist"};
  NewSiNa("  Waist ");
  EXPECT_EQ(p.sizeTable.TargetCode, 7);
  EXPECT_EQ(grading::CodeName(p, 3), "") << "the unnamed code is given back";
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back(), 38);
  EXPECT_EQ(Label(pieces::kMeasureLabel), "Waist: 0");
}

TEST_F(MeasureTest, NewSiNaNamesTheFirstFreeCodeOrAppendsOneAndRefusesABadName) {
  NewSiNa("Hip");
  EXPECT_EQ(p.sizeTable.TargetCode, 2) << "the unnamed code 2 takes the name";
  EXPECT_EQ(grading::CodeName(p, 2), "Hip");
  NewSiNa("Seat");
  EXPECT_EQ(p.sizeTable.TargetCode, 3);
  EXPECT_EQ(p.sizeTable.CodeCount, 3);
  EXPECT_EQ(grading::CodeName(p, 3), "Seat");
  NewSiNa("1bad");
  EXPECT_EQ(p.sizeTable.TargetCode, 0);
  EXPECT_EQ(p.sizeTable.CodeCount, 3) << "no code is left behind";
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back(), 10);
  const auto lines = run.Journal();
  NewSiNa("   ");
  EXPECT_EQ(p.command.record.CommandDone, 0);
  EXPECT_EQ(run.Journal(), lines) << "an empty name is not journaled";
  EXPECT_EQ(Label(pieces::kMeasureLabel), "");
}

TEST_F(MeasureTest, AnIntervalFillsTheCodeInEverySizeOnReplay) {
  Rectangle();
  Select();
  ASSERT_EQ(p.drawing.TempPoints.Count, 5);
  NewSiNa("Bust");
  Controls("MeasItv", {1, 3});
  // From the first point into the second half: through the closing point.
  EXPECT_FLOAT_EQ(Cell(1, 1), 16);
  EXPECT_EQ(Label(pieces::kMeasureLabel), "Bust: 16");
  EXPECT_EQ(p.pieces.LastMeasure, 16);
  bool journaled = false;
  for (const std::string& l : run.Journal()) journaled = journaled || l.find("Mea_MeasItv") != std::string::npos;
  EXPECT_TRUE(journaled);
  ExpectReplayGivesTheSame();
  p.sizeTable.CurrentSize = 2;
  replay.Regenerate();
  EXPECT_FLOAT_EQ(Cell(1, 2), 16) << "the journaled measure runs in this size too";
}

TEST_F(MeasureTest, AStoredMeasureShowsInTheOpenSizeGrid) {
  ui::Register(t.ui, std::string(grading::kSizeForm), [](ui::Form& f) {
    f.Add(ui::Kind::Grid, std::string(grading::kSizeGrid));
    f.Add(ui::Kind::Label, "OldDatas");
  });
  ui::Load(t.ui, grading::kSizeForm);
  grading::RefreshSizeForm(p);
  ui::Grid& grid = ui::FindForm(t.ui, grading::kSizeForm)->Get(grading::kSizeGrid).grid;
  Rectangle();
  Select();
  NewSiNa("Waist");
  EXPECT_EQ(grid.TextMatrix(0, 2), "Waist") << "the code's new name in the header";
  Controls("MeasItv", {1, 2});
  EXPECT_EQ(grid.TextMatrix(1, 2), "10") << "the value in the current size's row";
  EXPECT_EQ(grid.TextMatrix(2, 2), "0");
}

TEST_F(MeasureTest, TheMeasureCodeStaysWithItsSizeTable) {
  Rectangle();
  Select();
  grading::SwitchSizeTable(p, 1);
  auto& s = p.sizeTable;
  s.SizeCount = 2;
  s.SizeNames = {"36", "38"};
  s.CurrentSize = s.BaseSize = 1;
  NewSiNa("Hem");
  const int16_t hem = s.TargetCode;
  ASSERT_GE(hem, 1);
  grading::SwitchSizeTable(p, 2);
  EXPECT_EQ(s.TargetCode, 0) << "the other extra table has no measure code yet";
  grading::SwitchSizeTable(p, 1);
  ASSERT_EQ(s.TargetCode, hem) << "back with its table";
  Controls("MeasItv", {1, 2});
  EXPECT_FLOAT_EQ(Cell(hem, 1), 10);
  EXPECT_EQ(Label(pieces::kMeasureLabel), "Hem: 10");
}

TEST_F(MeasureTest, StretchesByTheirOrderingRules) {
  Rectangle();
  Select();
  struct Case {
    const char* verb;
    std::vector<int16_t> points;
    float length;
  } cases[] = {
      {"MeasItv", {2, 2}, 32},       // the same point twice: the whole outline
      {"MeasItv", {3, 2}, 6},        // descending picks: the same stretch
      {"MeasItv", {2, 3}, 6},
      {"MeasItv3Pts", {2, 3, 4}, 16},  // the middle point inside
      {"MeasItv3Pts", {2, 1, 4}, 16},  // the middle point outside: through the closing point
      {"MeasItv3Pts", {4, 1, 2}, 16},
  };
  for (const Case& c : cases) {
    std::vector<protamsu::testing::CommandDriver::Step> steps(c.points.size(), {kStepControlPoint});
    run.Define("Mea_" + std::string(c.verb), std::span(steps.data(), steps.size()));
    for (int16_t k : c.points) run.Click(p.drawing.TempPoints.X[k], p.drawing.TempPoints.Y[k]);
    EXPECT_FLOAT_EQ(p.pieces.LastMeasure, c.length) << c.verb << " " << c.points[0] << c.points[1];
  }
  EXPECT_EQ(p.redraw.MarkedRanges[2], p.drawing.TempPoints.VertexElement[1]) << "two ranges through the closing point";
}

TEST_F(MeasureTest, AddMeasuresAccumulateWithoutACodeAndAreNotJournaled) {
  const auto before = run.Journal();
  for (const char* verb : {"Mea_AddMeasLeng", "Mea_AddMeasLeng"}) {
    run.Define(verb, {{kStepPoint}, {kStepPoint}});
    run.Type("0,0");
    run.Type("3,4");
  }
  EXPECT_FLOAT_EQ(p.pieces.LastMeasure, 10);
  EXPECT_EQ(Label(pieces::kMeasureLabel), "10");
  EXPECT_EQ(run.Journal(), before);
  // With a code, "AddMeasLeng" adds to the code's value in this size.
  NewSiNa("Bust");
  Cell(1, 1) = 100;
  run.Define("Mea_AddMeasLeng", {{kStepPoint}, {kStepPoint}});
  run.Type("0,0");
  run.Type("6,8");
  EXPECT_FLOAT_EQ(Cell(1, 1), 110);
}

// The straight length on a selected W x 300 piece, W = 200, 220, 240 by
// size: clicks beside the corners, whatever the snap, measure from corner
// to corner at the zoom the user clicked at, and the grade measures the same
// corners at any zoom; clicks away from every control point and typed
// points are measured where they are.
TEST_F(MeasureTest, AStraightLengthTakesClicksToControlPointsAndTypedPointsAsTyped) {
  const struct {
    const char* what;
    bool typed;
    float x1, y1, x2, y2, base, size2;
  } kCases[] = {
      {"beside the corners", false, 0.6f, -0.4f, 199.5f, 0.7f, 200, 220},
      {"beside the corners, the other way", false, 200.4f, 0.3f, -0.5f, -0.6f, 200, 220},
      {"20 units beside the corners", false, 20, 0, 180, 0, 200, 220},
      {"away from the corners", false, 50, 0, 120, 0, 70, 70},
      {"typed near a corner", true, 5, 0, 100, 0, 95, 95},
      {"typed on the corners", true, 0, 0, 200, 0, 200, 200},
  };
  for (const auto& c : kCases)
    for (const int16_t snap : {0, 1})  // free, the grid
      for (const float zoom : {1.0f, 0.25f}) {  // the units a pixel the grade runs at
        SCOPED_TRACE(std::string(c.what) + ", snap " + std::to_string(snap) + ", zoom " + std::to_string(zoom));
        Fresh();
        ThreeSizesOfA(200, 20);
        Build({{"0,0", 1}, {"200,0", 1}, {"200,300", 1}, {"0,300", 1}});
        Select();
        run.Define("Mod_Range", {{kStepValue}, {kStepValue}});  // the piece's grade: A wide
        run.Type("A");
        run.Type("300");
        Select();
        NewSiNa("Hem");
        p.viewScale.SnapMode = c.typed ? geomutil::kSnapTypedCoordinates : snap;
        run.Define("Mea_MeasLeng", {{kStepPoint}, {kStepPoint}});
        for (const auto& [x, y] : {std::pair{c.x1, c.y1}, std::pair{c.x2, c.y2}}) {
          if (c.typed) run.Type(vb::CStr(x) + "," + vb::CStr(y));
          else run.Click(x, y);
        }
        EXPECT_NEAR(p.pieces.LastMeasure, c.base, 1e-3);
        const int16_t hem = p.sizeTable.TargetCode;
        EXPECT_NEAR(Cell(hem, 1), c.base, 1e-3);
        ExpectReplayGivesTheSame();
        p.geomutil.UnitsPerPixel = zoom;
        p.sizeTable.CurrentSize = 2;
        replay.Regenerate();
        EXPECT_NEAR(Cell(hem, 2), c.size2, 1e-3) << "the grade measures the same points";
      }
}

// A journal holding a new measure and, after it, one of an older journal
// (no record of what it took): the older one takes nothing the first took.
TEST_F(MeasureTest, AnOlderMeasureAfterANewOneTakesOnlyItsOwnClicks) {
  ThreeSizesOfA(200, 20);
  Build({{"0,0", 1}, {"200,0", 1}, {"200,300", 1}, {"0,300", 1}});
  Select();
  run.Define("Mod_Range", {{kStepValue}, {kStepValue}});
  run.Type("A");
  run.Type("300");
  Select();
  p.viewScale.SnapMode = 0;
  NewSiNa("Hem");
  run.Define("Mea_MeasLeng", {{kStepPoint}, {kStepPoint}});
  run.Click(20, 0);
  run.Click(180, 0);
  command::CancelCommand(p);
  NewSiNa("Mid");
  run.Define("Mea_MeasLeng", {{kStepPoint}, {kStepPoint}});
  run.Click(50, 150);
  run.Click(120, 150);
  command::CancelCommand(p);
  const int16_t mid = p.sizeTable.TargetCode;
  std::vector<std::string> lines = run.Journal();
  const auto last = std::find_if(lines.rbegin(), lines.rend(), [](const std::string& l) { return l.rfind("-99,", 0) == 0; });
  ASSERT_NE(last, lines.rend());
  lines.erase(std::next(last).base());
  {
    vb::TextWriter w(store::LayerMacroFile(p.command.JournalLayer));
    for (const std::string& l : lines) w.Print(l);
    w.Close();
  }
  p.sizeTable.CurrentSize = 2;
  replay.Regenerate();
  EXPECT_NEAR(Cell(mid, 2), 70, 1e-3) << "between its own clicks, far from every corner";
}

// Clicks 20 beside the bottom corners of the W x 300 piece (W = 200, 220,
// 240 by size). The grade itself, at each zoom the user sees in turn,
// measures in every size the corners the clicks took. A journal written
// before the measure journaled the control points it took is read as it
// was: its clicks go to a control point within the reach at zoom 1, the
// same at every zoom.
TEST_F(MeasureTest, ClicksBesideTheCornersGradeAlikeAtAnyZoom) {
  const struct {
    const char* what;
    bool older;                // the journal without the record of the points taken
    std::vector<float> zooms;  // the units a pixel of each grade or replay, in turn
  } kCases[] = {
      {"the grade", false, {1.0f, 0.25f}},
      {"an older journal", true, {1.0f}},
      {"an older journal", true, {0.25f}},
      {"an older journal", true, {4.0f}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.what) + ", zoom " + std::to_string(c.zooms.back()));
    Fresh();
    ThreeSizesOfA(200, 20);
    Build({{"0,0", 1}, {"200,0", 1}, {"200,300", 1}, {"0,300", 1}});
    Select();
    run.Define("Mod_Range", {{kStepValue}, {kStepValue}});
    run.Type("A");
    run.Type("300");
    Select();
    NewSiNa("Hem");
    p.viewScale.SnapMode = 0;
    run.Define("Mea_MeasLeng", {{kStepPoint}, {kStepPoint}});
    run.Click(20, 0);
    run.Click(180, 0);
    command::CancelCommand(p);
    const int16_t hem = p.sizeTable.TargetCode;
    if (c.older) {
      std::vector<std::string> lines = run.Journal();
      const auto taken = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("-99,", 0) == 0; });
      ASSERT_NE(taken, lines.end());
      lines.erase(taken);
      vb::TextWriter w(store::LayerMacroFile(p.command.JournalLayer));
      for (const std::string& l : lines) w.Print(l);
      w.Close();
    }
    for (const float zoom : c.zooms) {
      p.geomutil.UnitsPerPixel = zoom;
      if (c.older) {
        p.sizeTable.CurrentSize = 2;
        replay.Regenerate();
        EXPECT_NEAR(Cell(hem, 2), 220, 1e-3);
        continue;
      }
      grading::GradeCurrentLayer(p);
      for (int16_t z = 1; z <= 3; ++z) EXPECT_NEAR(Cell(hem, z), 180 + 20.0f * z, 1e-3) << "size " << z << ", zoom " << zoom;
    }
  }
}

TEST_F(MeasureTest, AnglesOfSegmentsAndAreasOfPieces) {
  Build({{"0,0", 1}, {"10,0", 1}, {"10,6", 1}});
  const int16_t h = p.layers.LayerObjectLast[8];
  const int16_t first = p.store.ElemNext[store::ServiceElement(p.store, h, 4)];
  run.Define("Mea_EachArea", {{kStepElementPair, "06 Sm Sgm"}});
  run.Click(5, 0);
  EXPECT_FLOAT_EQ(p.pieces.AreaTotal, 30);
  run.Define("Mea_AddArea", {{kStepElementPair, "06 Sm Sgm"}});
  run.Click(5, 0);
  EXPECT_FLOAT_EQ(p.pieces.AreaTotal, 60);
  EXPECT_EQ(Label(pieces::kAreaLabel), "60");
  EXPECT_EQ(p.store.CurrentObject, h);
  // The segment named by its first vertex: 10,0 -> 10,6 is vertical.
  const int16_t second = p.store.ElemNext[first];
  p.command.input.StepPickElement[0] = second;
  p.command.record.CommandVerb = "MeasAng";
  pieces::RunMeaCommand(p);
  EXPECT_EQ(Label(pieces::kMeasureLabel), "90");
  const int16_t third = p.store.ElemNext[second];  // 10,6 -> 0,0 falls to the left
  p.command.input.StepPickElement[0] = third;
  pieces::RunMeaCommand(p);
  EXPECT_EQ(Label(pieces::kMeasureLabel), vb::CStr(geomutil::RoundForDisplay(p, std::atan(0.6f) / 0.017453292f)));
}

TEST_F(MeasureTest, PointsAlongTheOutlineReplay) {
  Rectangle();
  Select();
  // AlongItv from 2 towards 3 by 4; from 3 back towards 2 by 1 (at 10,5).
  const auto along = [&](int16_t a, int16_t b, const char* s) {
    run.Define("Mea_AlongItv", {{kStepControlPoint}, {kStepControlPoint}, {kStepValue}});
    run.Click(p.drawing.TempPoints.X[a], p.drawing.TempPoints.Y[a]);
    run.Click(p.drawing.TempPoints.X[b], p.drawing.TempPoints.Y[b]);
    run.Type(s);
  };
  along(2, 3, "4");
  along(3, 2, "1");
  run.Define("Mea_DivItv", {{kStepControlPoint}, {kStepControlPoint}, {kStepValue}});
  run.Click(10, 0);
  run.Click(0, 0);  // 2 to 1: the stretch 1..2, 10 long
  run.Type("2.5");
  run.Define("Mea_DivAng", {{kStepControlPoint}, {kStepValue}});
  run.Click(10, 0);
  run.Type("1");
  const auto got = Points();
  const std::vector<std::pair<float, float>> want = {{10, 4}, {10, 5}, {4, 0}, {8, 0}};
  ASSERT_EQ(got.size(), 5u);
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(got[i].first, want[i].first, 1e-5) << i;
    EXPECT_NEAR(got[i].second, want[i].second, 1e-5) << i;
  }
  EXPECT_NEAR(got[4].first, 10 - std::sqrt(0.5f), 1e-5) << "on the corner's bisector, inside";
  EXPECT_NEAR(got[4].second, std::sqrt(0.5f), 1e-5);
  ExpectReplayGivesTheSame();
}

// A roof: 0,0 - 4,3 - 8,0 - 8,-5 - 0,-5; the stretch 1..3 is 10 long over a chord of 8.
struct FixItvTest : MeasureTest {
  void Roof() { Build({{"0,0", 1}, {"4,3", 1}, {"8,0", 1}, {"8,-5", 1}, {"0,-5", 1}}); }
  void Fix(std::string_view verb, std::initializer_list<int16_t> points, std::string_view length) {
    std::vector<protamsu::testing::CommandDriver::Step> steps(points.size(), {kStepControlPoint});
    steps.emplace_back(kStepValue, "", "> 0");
    run.Define("Mea_" + std::string(verb), std::span(steps.data(), steps.size()));
    const auto& t = p.drawing.TempPoints;
    for (int16_t k : points) run.Click(t.X[k], t.Y[k]);
    run.Type(length);
  }
  float Length(int16_t a, int16_t b) {
    float l = 0;
    pieces::StretchLength(p, a, b, l);
    return l;
  }
  std::pair<float, float> At(int16_t k) {
    const int16_t e = p.drawing.TempPoints.VertexElement[k];
    return {p.store.ElemX[e], p.store.ElemY[e]};
  }
};

TEST_F(FixItvTest, TheChordFitScalesTheHeightAndKeepsTheEnds) {
  Roof();
  Select();
  ASSERT_EQ(p.drawing.TempPoints.Count, 6);
  Fix("FixItv", {3, 1}, "9");  // descending picks fit the same stretch
  EXPECT_EQ(p.command.record.CommandDone, 1);
  EXPECT_NEAR(Length(1, 3), 9, 0.0005);
  EXPECT_EQ(At(1), (std::pair<float, float>{0, 0}));
  EXPECT_EQ(At(3), (std::pair<float, float>{8, 0}));
  EXPECT_NEAR(At(2).first, 4, 1e-5);
  EXPECT_NEAR(At(2).second, std::sqrt(17.0f) / 2, 1e-4) << "height times sqrt(81 - 64) / sqrt(100 - 64)";
  ExpectReplayGivesTheSame();
}

TEST_F(FixItvTest, TheAxisFitSlidesTheEndAlongX) {
  Roof();
  Select();
  Fix("FixItvMoveX", {1, 3}, "12");
  EXPECT_NEAR(Length(1, 3), 12, 0.0005);
  EXPECT_EQ(At(1), (std::pair<float, float>{0, 0}));
  EXPECT_EQ(At(3).second, 0) << "the end slides horizontally";
  EXPECT_GT(At(3).first, 8);
  EXPECT_EQ(At(2).second, 3);
  ExpectReplayGivesTheSame();
}

TEST_F(FixItvTest, ATargetNotLongerThanTheChordOrAStraightStretchChangesNothing) {
  Roof();
  Select();
  const std::vector<std::string> before = run.Journal();
  const auto vertex = At(2);
  Fix("FixItv", {1, 3}, "7");   // shorter than the chord
  EXPECT_EQ(p.command.record.CommandDone, 0);
  Fix("FixItv", {3, 4}, "9");   // a straight stretch
  EXPECT_EQ(p.command.record.CommandDone, 0);
  Fix("FixItv3PtsMoveY", {1, 5, 3}, "9");  // the middle point outside
  EXPECT_EQ(p.command.record.CommandDone, 0);
  EXPECT_EQ(At(2), vertex);
  EXPECT_EQ(At(4), (std::pair<float, float>{8, -5}));
  EXPECT_EQ(run.Journal(), before);
}

TEST_F(FixItvTest, ThroughTheClosingPointTheFirstAndLastVertexMoveTogether) {
  // 0,0 is the middle of the stretch 4..2 through the closing point.
  Build({{"0,0", 1}, {"4,-3", 1}, {"4,-8", 1}, {"-4,-8", 1}, {"-4,-3", 1}});
  Select();
  ASSERT_EQ(p.drawing.TempPoints.Count, 6);
  Fix("FixItv3Pts", {2, 1, 5}, "9");
  EXPECT_NEAR(Length(5, 2), 9, 0.0005);
  EXPECT_EQ(At(1), At(6));
  EXPECT_NEAR(At(1).second, -3 + std::sqrt(17.0f) / 2, 1e-4);
  EXPECT_EQ(At(2), (std::pair<float, float>{4, -3}));
  ExpectReplayGivesTheSame();
}

TEST_F(MeasureTest, ParallelGradeRecordsItsStretchAndReplays) {
  Rectangle();
  Select();
  Controls("ParallelGrade", {1, 2, 3});
  EXPECT_EQ(p.command.record.CommandDone, 1);
  const auto lines = run.Journal();
  int vertices = 0;
  for (const std::string& l : lines) vertices += l.starts_with("-78,") ? 1 : 0;
  EXPECT_EQ(vertices, 3);
  ExpectReplayGivesTheSame();
}

// Replayed against a recorded shape 1 beside the left side and 3 below the
// bottom, the stretch 0,6 - 0,0 - 10,0 through the closing point (its ends
// picked either way round) moves its corner 0,0 to 1.75 (6 of 16 along) from
// the left side's line: the first and the closing vertex move together and
// the outline stays closed.
TEST_F(MeasureTest, AReplayedParallelGradeMovesTheClosingVertexWithTheFirst) {
  const struct {
    int16_t first, middle, last;
  } kCases[] = {{2, 1, 4}, {4, 1, 2}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.first << " " << c.middle << " " << c.last);
    Fresh();
    Rectangle();
    Select();
    const auto& t = p.drawing.TempPoints;
    ASSERT_EQ(t.Count, 5);
    const int16_t first = t.VertexElement[1], closing = t.VertexElement[5];
    ASSERT_NE(first, closing);
    auto& rec = p.work.Aux;
    rec.Count = 3;
    rec.X[1] = -1, rec.Y[1] = 6;
    rec.X[2] = -1, rec.Y[2] = -3;
    rec.X[3] = 10, rec.Y[3] = -3;
    p.command.ReplayState[1] = 1;
    auto& in = p.command.input;
    in.StepElement[0] = c.first, in.StepElement[1] = c.middle, in.StepElement[2] = c.last;
    p.command.record.CommandVerb = "ParallelGrade";
    pieces::RunMeaCommand(p);
    p.command.ReplayState[1] = 0;
    for (int16_t e : {first, closing}) {
      SCOPED_TRACE(e);
      EXPECT_NEAR(p.store.ElemX[e], 0.75f, 1e-5);
      EXPECT_NEAR(p.store.ElemY[e], 0, 1e-5);
    }
  }
}

TEST_F(MeasureTest, DivItvPlacesOneLessThanAWholeCountAndRoundsAFraction) {
  Rectangle();
  Select();
  const struct {
    const char* parts;
    std::vector<float> x;
  } kCases[] = {{"4", {2.5f, 5, 7.5f}}, {"2.5", {4, 8}}, {"3.5", {10 / 3.5f, 20 / 3.5f, 30 / 3.5f, 40 / 3.5f}}};
  for (const auto& c : kCases) {
    store::ResetElementStore(p, 0);
    command::SelectLayer(p, 8, 0);
    Rectangle();
    Select();
    run.Define("Mea_DivItv", {{kStepControlPoint}, {kStepControlPoint}, {kStepValue}});
    run.Click(0, 0);
    run.Click(10, 0);
    run.Type(c.parts);
    const auto got = Points();
    ASSERT_EQ(got.size(), c.x.size()) << c.parts;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i].first, c.x[i], 1e-4) << c.parts << " " << i;
  }
}

// AlongItv from control point 2 towards 4 of the rectangle: the stretch
// 10,0 - 10,6 - 0,6, 16 long; the point at the distance along it, at a
// vertex on the vertex, before the start and past the end on the extension
// of the end segment.
TEST_F(MeasureTest, APointAlongAStretchOfSeveralSegments) {
  const struct {
    const char* distance;
    float x, y;
  } kCases[] = {
      {"0", 10, 0}, {"4", 10, 4}, {"6", 10, 6}, {"8", 8, 6}, {"16", 0, 6}, {"18", -2, 6}, {"-1", 10, -1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.distance);
    store::ResetElementStore(p, 0);
    command::SelectLayer(p, 8, 0);
    Rectangle();
    Select();
    run.Define("Mea_AlongItv", {{kStepControlPoint}, {kStepControlPoint}, {kStepValue}});
    run.Click(10, 0);
    run.Click(0, 6);
    run.Type(c.distance);
    const auto got = Points();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NEAR(got[0].first, c.x, 1e-5);
    EXPECT_NEAR(got[0].second, c.y, 1e-5);
  }
}

// DivAng on the bisector inside a corner of the rectangle 2..12 x 1..7; the
// first and the closing control point are one corner.
TEST_F(MeasureTest, APointOnTheBisectorOfEachCornerAndOfTheClosingPoint) {
  const float h = std::sqrt(0.5f);
  const struct {
    int16_t point;
    float x, y;
  } kCases[] = {{1, 2 + h, 1 + h}, {5, 2 + h, 1 + h}, {2, 12 - h, 1 + h}, {3, 12 - h, 7 - h}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.point);
    Fresh();
    Build({{"2,1", 1}, {"12,1", 1}, {"12,7", 1}, {"2,7", 1}});
    Select();
    ASSERT_EQ(p.drawing.TempPoints.Count, 5);
    auto& in = p.command.input;
    in.StepElement[0] = c.point;  // the list position a replayed step holds
    in.StepValue[1] = 1;
    p.command.record.CommandVerb = "DivAng";
    pieces::RunMeaCommand(p);
    const auto got = Points();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NEAR(got[0].first, c.x, 1e-5);
    EXPECT_NEAR(got[0].second, c.y, 1e-5);
  }
}

// At a close zoom a click's reach is under one drawing unit: a click a
// hair beside each corner still takes it, and the grade measures the same
// corners.
TEST_F(MeasureTest, AtACloseZoomAClickAHairBesideACornerTakesIt) {
  ThreeSizesOfA(200, 20);
  Build({{"0,0", 1}, {"200,0", 1}, {"200,300", 1}, {"0,300", 1}});
  Select();
  run.Define("Mod_Range", {{kStepValue}, {kStepValue}});
  run.Type("A");
  run.Type("300");
  Select();
  NewSiNa("Hem");
  p.viewScale.SnapMode = 0;
  p.geomutil.UnitsPerPixel = 0.01f;  // a reach of 0.32 units
  run.Define("Mea_MeasLeng", {{kStepPoint}, {kStepPoint}});
  run.Click(0.1f, -0.1f);
  run.Click(199.9f, 0.1f);
  EXPECT_NEAR(p.pieces.LastMeasure, 200, 1e-3);
  const int16_t hem = p.sizeTable.TargetCode;
  command::CancelCommand(p);
  p.sizeTable.CurrentSize = 2;
  replay.Regenerate();
  EXPECT_NEAR(Cell(hem, 2), 220, 1e-3);
}

// A measure on the seam line ends its record as the seam-line commands do,
// saying that the seam line is in hand.
TEST_F(MeasureTest, AMeasureOnTheSeamLineJournalsThatTheSeamLineIsInHand) {
  Rectangle();
  Select();
  pieces::SetModifySeamOption(p, 1);
  NewSiNa("Bust");
  run.Define("Mea_MeasLeng", {{kStepPoint}, {kStepPoint}});
  run.Type("0,0");
  run.Type("3,4");
  const std::vector<std::string> lines = run.Journal();
  // The command's own records come before its command line.
  const auto starts = [&](const char* head) {
    return std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(head, 0) == 0; });
  };
  const auto named = starts("0,\"Mea_NewSiNa\""), measured = starts("0,\"Mea_MeasLeng\"");
  ASSERT_NE(measured, lines.end());
  ASSERT_LT(named, measured);
  EXPECT_NE(std::find(named, measured, "-71,1"), measured);
}

// A measure on the seam line whose records the disk cannot take (the disk
// full inside the first, or inside the closing one after the first went
// in): the measure is kept, the error told once, and the journal holds none
// of the command rather than a part of it.
TEST_F(MeasureTest, AMeasureTheJournalCannotTakeIsKeptUnjournaled) {
  const auto start = [&] {
    Fresh();
    Rectangle();
    Select();
    pieces::SetModifySeamOption(p, 1);
    NewSiNa("Bust");
    run.Define("Mea_MeasLeng", {{kStepPoint}, {kStepPoint}});
    run.Type("0,0");
  };
  // The measure's own record, learnt on a disk with room.
  start();
  const size_t before = run.Journal().size();
  run.Type("3,4");
  const std::vector<std::string> lines = run.Journal();
  ASSERT_GT(lines.size(), before + 1);
  ASSERT_EQ(lines[before + 1], "-71,1") << "the measure's record, then the seam line's";
  for (const rlim_t room : {rlim_t{3}, static_cast<rlim_t>(lines[before].size() + 2 + 3)}) {
    SCOPED_TRACE(room);
    start();
    const std::vector<std::string> journal = run.Journal();
    messages.clear();
    {
      const protamsu::testing::FullDisk full(
          static_cast<rlim_t>(std::filesystem::file_size(platform::HostPath(store::LayerMacroFile(8)))) + room);
      run.Type("3,4");
    }
    EXPECT_EQ(messages, std::vector<int16_t>{words::kMsgPreparedError});
    EXPECT_EQ(run.Journal(), journal);
    EXPECT_NEAR(p.pieces.LastMeasure, 5, 1e-4) << "the measure stands";
  }
}

// The chord fit at any slant of the chord: the roof turned about its first
// corner keeps its ends and its apex is drawn towards the chord's middle
// along the chord's normal, as the level roof's.
TEST_F(FixItvTest, TheChordFitIsTheSameAtAnySlantOfTheChord) {
  const struct {
    const char* what;
    float c, s;  // the turn's cosine and sine
  } kTurns[] = {{"rising", 0.8f, 0.6f}, {"upright", 0, 1}, {"falling", 0.6f, -0.8f}, {"turned back", -1, 0}};
  for (const auto& turn : kTurns) {
    SCOPED_TRACE(turn.what);
    Fresh();
    const auto turned = [&](float x, float y) { return std::pair{x * turn.c - y * turn.s, x * turn.s + y * turn.c}; };
    std::vector<std::pair<std::string, int16_t>> corners;
    for (const auto& [x, y] : {std::pair{0.0f, 0.0f}, {4.0f, 3.0f}, {8.0f, 0.0f}, {8.0f, -5.0f}, {0.0f, -5.0f}}) {
      const auto [u, v] = turned(x, y);
      corners.emplace_back(vb::CStr(u) + "," + vb::CStr(v), 1);
    }
    Build(corners);
    Select();
    ASSERT_EQ(p.drawing.TempPoints.Count, 6);
    const auto first = At(1), end = At(3);
    Fix("FixItv", {1, 3}, "9");
    EXPECT_EQ(p.command.record.CommandDone, 1);
    EXPECT_NEAR(Length(1, 3), 9, 0.0005);
    EXPECT_EQ(At(1), first);
    EXPECT_EQ(At(3), end);
    const auto apex = turned(4, std::sqrt(17.0f) / 2);
    EXPECT_NEAR(At(2).first, apex.first, 1e-4);
    EXPECT_NEAR(At(2).second, apex.second, 1e-4);
  }
}

}  // namespace
