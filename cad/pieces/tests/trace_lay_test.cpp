// Stored curves laid onto a piece through the command engine on a journaled
// layer, in both placement modes: the cut and the symbol they make, the
// curve's records ahead of the command's, the refusals, and every journal
// replayed gives the same store.
#include "cad/pieces/trace_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "cad/command/command.h"
#include "cad/geomutil/picking/drawing_scale.h"
#include "cad/geomutil/text_store.h"
#include "cad/geomutil/view_scale.h"
#include "cad/grading/replay.h"
#include "cad/pieces/cut_form.h"
#include "cad/pieces/piece_cut.h"
#include "cad/pieces/parallel_curve.h"
#include "cad/pieces/piece_commands.h"
#include "cad/pieces/piece_split.h"
#include "cad/pieces/pieces.h"
#include "cad/pieces/tests/cut_fixture.h"
#include "cad/program.h"
#include "cad/store/element_store.h"
#include "cad/store/layers.h"
#include "platform/ui_model.h"
#include "testing/command_driver.h"
#include "testing/program_fixture.h"
#include "testing/replay_harness.h"

namespace {

using namespace tamsu;
namespace ui = platform::ui;
using command::kStepControlPoint, command::kStepElementPair, command::kStepPoint, command::kStepString,
    command::kStepValue;
using Pts = std::vector<std::pair<float, float>>;
using Step = protamsu::testing::CommandDriver::Step;

struct LayTest : piecetest::CutTest {
  void SetUp() override {
    CutTest::SetUp();
    pieces::RegisterTraceRecords(p);
    pieces::RegisterTraceOperations(p);
  }

  // Slot 1: a bow from (0, 0) through (5, 1) to (10, 0); slot 2 empty.
  void StoreCurve() {
    const std::filesystem::path folder = drive / "ProTamsu" / "DazEdev" / "Poly";
    std::filesystem::create_directories(folder);
    std::string index = "3,4,1\r\n";
    for (int s = 2; s <= pieces::kTraceSlots; ++s) index += "0,0,0\r\n";
    std::ofstream(folder / "Poly0.Cuv", std::ios::binary) << index;
    std::ofstream(folder / "Poly1.Cuv", std::ios::binary) << "0,0,-1\r\n5,1,1\r\n10,0,-1\r\n";
    ASSERT_TRUE(pieces::ReadWriteTraceSlot(p, 1, 0, 0));
    p.pieces.CurrentTraceSlot = 1;
    ASSERT_TRUE(pieces::ReadWriteTraceSlot(p, 1, 1, 0));
  }
  // The symbol points of the layer's dump.
  int SymbolPoints() {
    const std::string dump = replay.LiveAgainstReplay().live;
    int n = 0;
    for (size_t at = dump.find("type 63"); at != std::string::npos; at = dump.find("type 63", at + 1)) ++n;
    return n;
  }
  // The new journal lines that start with `code`.
  std::vector<std::string> Records(std::string_view code) const {
    std::vector<std::string> out;
    for (const std::string& l : NewLines())
      if (l.rfind(std::string(code) + ",", 0) == 0) out.push_back(l);
    return out;
  }
};

TEST_F(LayTest, MappedCurveCutsThePieceAlongItAndReplays) {
  Rectangle();
  StoreCurve();
  p.pieces.TraceCurveOption = 1;
  Command("Tra_CrvToCut", {{kStepPoint}, {kStepPoint, "Check Trace Id3"}, {kStepString}}, {"-1,3", "11,3", "Y"});
  EXPECT_TRUE(messages.empty()) << messages.front();
  // The bow, stretched to 12 wide, bulges 1.2 above y = 3.
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].y0, 0);
  EXPECT_NEAR(boxes[0].y1, 4.1f, 0.11f);
  EXPECT_EQ(boxes[1].y1, 6);
  const auto lines = NewLines();
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0], "-63,1");
  EXPECT_EQ(lines[1], "-64,0,0,1,1");
  EXPECT_EQ(lines[2], "-64,5,1,1,0");
  EXPECT_EQ(lines[3], "-64,10,0,1,1");
  ExpectReplayGivesTheSame();
}

// Layer 6, the last free drawing layer: the curve is laid, its records kept nowhere.
TEST_F(LayTest, ACurveLaidOnAFreeLayerWritesNoRecords) {
  command::SelectLayer(p, 6, 0);
  p.layers.LayerInUse[6] = 1;
  Rectangle();
  StoreCurve();
  p.pieces.TraceCurveOption = 1;
  Command("Tra_CrvToCut", {{kStepPoint}, {kStepPoint, "Check Trace Id3"}, {kStepString}}, {"-1,3", "11,3", "Y"});
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_NE(p.layers.LayerObjectFirst[6], p.layers.LayerObjectLast[6]) << "the cut made two pieces";
  EXPECT_TRUE(run.Journal().empty()) << run.Journal().front();
}

TEST_F(LayTest, MappedCurveReplacesTheOutlineBetweenTwoControlPoints) {
  Rectangle();
  StoreCurve();
  p.pieces.TraceCurveOption = 1;
  run.Define("Tra_CrvToMod", {{kStepControlPoint}, {kStepControlPoint, "Check Trace Id2"}, {kStepString}});
  run.Click(10, 0);
  run.Click(10, 6);
  run.Type("Y");
  EXPECT_TRUE(messages.empty()) << messages.front();
  // The piece in hand has a control point more (a replay lets it go).
  const store::TempPointList& t = p.drawing.TempPoints;
  ASSERT_EQ(t.Count, 6) << "a control point more";
  EXPECT_EQ(std::make_pair(t.X[2], t.Y[2]), std::make_pair(10.0f, 0.0f));
  EXPECT_NEAR(t.X[3], 9.4, 1e-4) << "the new one between the two picked";
  EXPECT_NEAR(t.Y[3], 3, 1e-4);
  EXPECT_EQ(std::make_pair(t.X[4], t.Y[4]), std::make_pair(10.0f, 6.0f));
  // The bow turned onto the right edge: its inner point bulges inwards to (9.4, 3).
  const std::string dump = replay.LiveAgainstReplay().live;
  EXPECT_NE(dump.find("type 31 (9.4, 3) value 1"), std::string::npos) << dump;
  EXPECT_EQ(Records("-64").size(), 3u);
  ExpectReplayGivesTheSame();
}

// Both targets on one control point: no stretch between them to replace.
TEST_F(LayTest, ACurveOntoOneControlPointTwiceLeavesTheOutline) {
  Rectangle();
  StoreCurve();
  p.pieces.TraceCurveOption = 1;
  const Pts outline = Section(Pieces().at(0), 1);
  run.Define("Tra_CrvToMod", {{kStepControlPoint}, {kStepControlPoint}, {kStepString}});
  run.Click(10, 0);
  run.Click(10, 0);
  run.Type("Y");
  EXPECT_EQ(Section(Pieces().at(0), 1), outline);
  EXPECT_EQ(p.drawing.TempPoints.Count, 5) << "the four corners and the closing point";
  for (const std::string& l : NewLines()) EXPECT_EQ(l.find("\"Tra_CrvToMod\""), std::string::npos) << "not done: " << l;
}

TEST_F(LayTest, MappedCurveFacingAsksNoConfirmationAndReplays) {
  Rectangle();
  StoreCurve();
  p.pieces.TraceCurveOption = 1;
  p.pieces.MirrorAngle = 0;
  run.Define("Tra_CrvToFac", {{kStepPoint}, {kStepPoint, "Check Trace Id4"}, {kStepControlPoint}, {kStepPoint}});
  run.Type("-1,2");
  run.Type("11,2");
  run.Click(10, 6);  // a corner of the upper part
  run.Type("0,4");
  const auto pieces = Pieces();
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(BoxOf(pieces[0]), (Box{0, 0, 10, 6})) << "the piece stays";
  EXPECT_EQ(Records("-63").size(), 1u);
  ExpectReplayGivesTheSame();
}

TEST_F(LayTest, CurveAsSymbolInBothModesReplays) {
  for (int16_t mode : {1, 0}) {
    SetUp();
    Rectangle();
    StoreCurve();
    p.pieces.TraceCurveOption = mode;
    if (mode == 1) {
      Command("Tra_CrvToSym", {{kStepPoint}, {kStepPoint, "Check Trace Id3"}, {kStepString}}, {"2,2", "8,2", "Y"});
    } else {
      pieces::PrepareTraceCurve(p);
      // Clicked down centred on (5, 3): the bow runs from (0, 2.5) to (10, 2.5).
      Command("Tra_CrvToSym", {{kStepPoint, "", "", 173}, {kStepPoint, "", "", -84}, {kStepPoint}},
              {"5,3", "0,2.5", "10,2.5"});
    }
    EXPECT_TRUE(messages.empty()) << mode << messages.front();
    EXPECT_EQ(SymbolPoints(), 3) << mode << ": the curve's three points as one symbol stroke";
    // Mapped, the bow runs from (2, 2) to (8, 2); placed, it stays where it was put down.
    EXPECT_NE(replay.LiveAgainstReplay().live.find(mode == 1 ? "type 63 (2, 2)" : "type 63 (0, 2.5)"), std::string::npos)
        << mode;
    EXPECT_EQ(Records("-63").size(), 1u) << mode;
    EXPECT_EQ(Records("-64").size(), 3u) << mode;
    EXPECT_EQ(p.work.Aux.Count, 0) << mode;
    ExpectReplayGivesTheSame();
  }
}

TEST_F(LayTest, AReferenceSymbolIsTheWholeCurveWhereverItsPicksLie) {
  Rectangle();
  StoreCurve();
  p.pieces.TraceCurveOption = 0;
  pieces::PrepareTraceCurve(p);
  // Down centred on (5, 3): (0, 2.5), (5, 3.5), (10, 2.5); picked inside both halves.
  Command("Tra_CrvToSym", {{kStepPoint, "", "", 173}, {kStepPoint, "", "", -84}, {kStepPoint}},
          {"5,3", "2.5,3", "7.5,3"});
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(SymbolPoints(), 3);
  const std::string dump = replay.LiveAgainstReplay().live;
  for (const char* end : {"type 63 (0, 2.5)", "type 63 (10, 2.5)"}) EXPECT_NE(dump.find(end), std::string::npos) << end;
  ExpectReplayGivesTheSame();
}

TEST_F(LayTest, ReferenceCutTakesTheStretchBetweenTheFeetOfThePicks) {
  Rectangle();
  StoreCurve();
  p.pieces.TraceCurveOption = 0;
  pieces::PrepareTraceCurve(p);
  // Down centred on (5, 3): (0, 2.5), (5, 3.5), (10, 2.5); picked at both ends.
  Command("Tra_CrvToCut", {{kStepPoint, "", "", 173}, {kStepPoint, "", "", -84}, {kStepPoint}},
          {"5,3", "0,2.5", "10,2.5"});
  EXPECT_EQ(Boxes().size(), 2u);
  const auto points = Records("-64");
  ASSERT_EQ(points.size(), 3u) << "the foot points and the inner point between them";
  EXPECT_EQ(points[0], "-64,0,2.5,1,1");
  EXPECT_EQ(points[1], "-64,5,3.5,1,0");
  EXPECT_EQ(points[2], "-64,10,2.5,1,1");
  ExpectReplayGivesTheSame();
}

TEST_F(LayTest, NothingLaidWithoutACurveAConfirmationOrANearPick) {
  const struct {
    const char* what;
    const char* command;
    int16_t mode, slot;
    std::string confirm;
    std::string second;
  } kCases[] = {
      {"no slot", "Tra_CrvToCut", 1, 0, "Y", "11,3"},
      {"a symbol, no slot", "Tra_CrvToSym", 1, 0, "Y", "11,3"},
      {"not confirmed", "Tra_CrvToCut", 1, 1, "N", "11,3"},
      {"far from the placed curve", "Tra_CrvToCut", 0, 1, "", "5,90"},
  };
  for (const auto& c : kCases) {
    SetUp();
    Rectangle();
    StoreCurve();
    p.pieces.CurrentTraceSlot = c.slot;
    p.pieces.TraceCurveOption = c.mode;
    if (c.mode == 1) {
      Command(c.command, {{kStepPoint}, {kStepPoint}, {kStepString}}, {"-1,3", c.second, c.confirm});
    } else {
      pieces::PrepareTraceCurve(p);
      Command(c.command, {{kStepPoint, "", "", 173}, {kStepPoint, "", "", -84}, {kStepPoint}},
              {"5,3", "0,2.5", c.second});
    }
    EXPECT_EQ(Boxes().size(), 1u) << c.what;
    EXPECT_TRUE(NewLines().empty()) << c.what << ": " << NewLines().front();
  }
}

}  // namespace
