// The NC cut window's commands as the engine runs them: each on a small
// path gives the path it should, "Retrieve" gives back the one before, and
// the options, serials and refusals behave as the window's table says.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "geometry/tools_implementation.h"
#include "marker/command/engine.h"
#include "marker/output/nc_commands.h"
#include "marker/output/nc_cut.h"
#include "marker/output/output_commands.h"
#include "marker/output/tests/nc_test_support.h"

namespace {

using namespace marker::output;
using nc_test::Piece;
namespace command = marker::command;

struct In {
  float a = 0, b = 0;  // a value (b unused), or a pick (a, b)
  const char* text = "";
  int16_t code = 0;    // the step's entry operation, run when it becomes current
  bool pick = false;
};
In Value(float v, int16_t code = 0) { return {v, 0, "", code, false}; }
In Pick(float x, float y, int16_t code = 0) { return {x, y, "", code, true}; }
In Answer(const char* t, int16_t code = 0) { return {0, 0, t, code, false}; }

struct NcCommandsTest : nc_test::NcFixture {
  vorlix::ToolsImplementation tools;
  void SetUp() override {
    NcFixture::SetUp();
    p.tools = &tools;
    p.view.MarkerUnitsPerPixel = 0.1f;
    command::RegisterMarkerCommands(p);
    RegisterMarkerOutput(p);
  }
  void Table(const std::vector<Piece>& pieces) { nc_test::SetTable(p.output.NcCutPath, pieces); }
  // The steps as the engine takes them: each step's entry operation when it
  // becomes current, then the keyword.
  void Run(const std::string& keyword, const std::vector<In>& steps) {
    command::MarkerStepTable& s = p.steps;
    s.MarkerCommandKeyword = keyword;
    s.StepCount = static_cast<int16_t>(steps.size());
    for (size_t k = 1; k <= steps.size(); ++k) {
      const In& in = steps[k - 1];
      s.Code[k] = in.code;
      s.CurrentStep = static_cast<int16_t>(k);
      command::PrepareMarkerStep(p);
      if (in.pick) s.PickX[k] = in.a, s.PickY[k] = in.b;
      else s.Value[k] = in.a, s.Text[k] = in.text;
    }
    command::ExecuteMarkerCommand(p);
  }
  std::string Path() {
    const NcCutPathTable& t = p.output.NcCutPath;
    std::string s;
    for (int16_t n = 1; n <= t.PieceCount; ++n) {
      s += "#" + std::to_string(t.Serial[static_cast<size_t>(n)]);
      for (const NcPoint& q : NcPiecePoints(t, n)) {
        char b[64];
        std::snprintf(b, sizeof b, " %g,%g,%d", q.X, q.Y, q.Code);
        s += b;
      }
      s += ";";
    }
    return s;
  }
};

const Piece kLeft = {{0, 0, 0}, {10, 0, 1}, {10, 10, 1}, {0, 10, 1}, {0, 0, 1}};
const Piece kRight = {{10, 0, 0}, {20, 0, 1}, {20, 10, 1}, {10, 10, 1}, {10, 0, 1}};
const Piece kFar = {{40, 0, 0}, {50, 0, 1}, {50, 10, 1}, {40, 10, 1}, {40, 0, 1}};

TEST_F(NcCommandsTest, EachEditGivesItsPathAndRetrieveGivesTheOneBefore) {
  const struct Case {
    const char* what;
    std::vector<Piece> path;
    std::string keyword;
    std::vector<In> steps;
    const char* after;
  } kCases[] = {
      {"a closed run starts at the picked vertex", {kLeft}, "Chn1stPt", {Pick(10.1f, 9.9f)},
       "#1 10,10,0 0,10,1 0,0,1 10,0,1 10,10,1;"},
      {"a new run starts at the vertex", {kLeft}, "Add1stPt", {Pick(10, 0.2f)},
       "#1 0,0,0 10,0,1 10,0,0 10,10,1 0,10,1 0,0,1;"},
      {"the extra start goes", {{{0, 0, 0}, {10, 0, 1}, {10, 0, 0}, {10, 10, 1}, {0, 10, 1}, {0, 0, 1}}}, "Del1stPt",
       {Pick(10, 0.2f)}, "#1 0,0,0 10,0,1 10,10,1 0,10,1 0,0,1;"},
      {"the run turns round", {kLeft}, "ChnDirection", {Pick(5, 0.2f)}, "#1 0,0,0 0,10,1 10,10,1 10,0,1 0,0,1;"},
      {"the segment is no longer cut", {kLeft}, "DelSeg", {Pick(5, 0.2f)}, "#1 0,0,0 10,0,0 10,10,1 0,10,1 0,0,1;"},
      {"the vertex goes", {kLeft}, "DelOnePt", {Pick(10, 10.2f)}, "#1 0,0,0 10,0,1 0,10,1 0,0,1;"},
      {"the vertex moves", {kLeft}, "MoveOnePt", {Pick(10, 10.2f), Pick(12, 13, 73)},
       "#1 0,0,0 10,0,1 12,13,1 0,10,1 0,0,1;"},
      {"a start moves with its closing cut", {kLeft}, "MoveOnePt", {Pick(0.1f, 0.1f), Pick(-1, -2, 73)},
       "#1 -1,-2,0 10,0,1 10,10,1 0,10,1 -1,-2,1;"},
      {"the piece moves its centre to the pick", {kLeft, kFar}, "MovePcs", {Pick(45, 5), Pick(25, 25, 61)},
       "#1 0,0,0 10,0,1 10,10,1 0,10,1 0,0,1;#2 20,20,0 30,20,1 30,30,1 20,30,1 20,20,1;"},
      {"short runs are re-divided", {{{0, 0, 0}, {10, 0, 1}, {10, 0.5f, 1}, {10, 1, 1}, {10, 1.5f, 1}, {10, 2, 1},
                                      {10, 10, 1}, {0, 10, 1}, {0, 0, 1}}},
       "MinSeg", {Value(1), Answer("y", 82)}, "#1 0,0,0 10,0,1 10,1,1 10,2,1 10,10,1 0,10,1 0,0,1;"},
      {"a short run is split where it turns back",
       {{{0, 0, 0}, {10, 0, 1}, {10, 0.5f, 1}, {10, 1, 1}, {10.5f, 0.5f, 1}, {11, 0, 1}, {11, 10, 1}, {0, 0, 1}}},
       "MinSeg", {Value(1), Answer("Y", 82)}, "#1 0,0,0 10,0,1 10,1,1 11,0,1 11,10,1 0,0,1;"},
      {"a knife-up move between short cuts stays a move",
       {{{0, 0, 0}, {10, 0, 1}, {10, 0.5f, 1}, {10, 1, 0}, {10, 1.5f, 1}, {10, 10, 1}, {0, 10, 1}, {0, 0, 1}}},
       "MinSeg", {Value(1), Answer("y", 82)}, "#1 0,0,0 10,0,1 10,0.5,1 10,1,0 10,1.5,1 10,10,1 0,10,1 0,0,1;"},
      {"the shared line is cut once", {kLeft, kRight}, "CommonLine", {Value(0.01f), Answer("Y", 80)},
       "#1 0,0,0 10,0,1 10,10,1 0,10,1 0,0,1;#2 10,0,0 20,0,1 20,10,1 10,10,1 10,0,0;"},
      {"the picked piece keeps its shared line", {kLeft, kRight}, "CommonOne", {Value(0.01f), Pick(15, 5)},
       "#1 0,0,0 10,0,1 10,10,0 0,10,1 0,0,1;#2 10,0,0 20,0,1 20,10,1 10,10,1 10,0,1;"},
  };
  for (const Case& c : kCases) {
    Table(c.path);
    const std::string before = Path();
    ResetNcUndoFiles(p);
    Run(c.keyword, c.steps);
    EXPECT_EQ(Path(), c.after) << c.what;
    EXPECT_TRUE(NcTableConsistent(p.output.NcCutPath)) << c.what;
    EXPECT_TRUE(messages.shown.empty()) << c.what;
    Run("NCCutRetrieve", {});
    EXPECT_EQ(Path(), before) << c.what;
    messages.shown.clear();
  }
}

TEST_F(NcCommandsTest, TheNotchIsCutFlatBottomedAtTheSideTheRunsSumGives) {
  // Anticlockwise: the sum is negative and the notch turns to the right,
  // out of the piece.
  Table({kLeft});
  p.output.Nc.NcNotchDepth = 1, p.output.Nc.NcNotchWidth = 2;
  const std::string before = Path();
  Run("AddNcNoc", {Pick(5, 0.1f)});
  EXPECT_EQ(Path(), "#1 0,0,0 3,0,1 4,-1,1 6,-1,1 7,0,1 10,0,1 10,10,1 0,10,1 0,0,1;");
  EXPECT_EQ(p.output.NcCutPath.MinY[1], -1);  // the box follows
  // Only the piece went to the undo ring, and comes back.
  Run("NCCutRetrieve", {});
  EXPECT_EQ(Path(), before);
  // On a later edge of the run alike.
  Run("AddNcNoc", {Pick(5, 9.9f)});
  EXPECT_EQ(Path(), "#1 0,0,0 10,0,1 10,10,1 7,10,1 6,11,1 4,11,1 3,10,1 0,10,1 0,0,1;");
  EXPECT_EQ(p.output.NcCutPath.MaxY[1], 11);
  // And on another piece than the first.
  Table({kLeft, kFar});
  Run("AddNcNoc", {Pick(45, 0.1f)});
  EXPECT_EQ(Path(), "#1 0,0,0 10,0,1 10,10,1 0,10,1 0,0,1;#2 40,0,0 43,0,1 44,-1,1 46,-1,1 47,0,1 50,0,1 50,10,1 40,10,1 40,0,1;");
  Table({kLeft});
  // Clockwise the sum turns the other way: the notch stands out of the
  // piece on both.
  Table({{{0, 0, 0}, {0, 10, 1}, {10, 10, 1}, {10, 0, 1}, {0, 0, 1}}});
  Run("AddNcNoc", {Pick(5, 0.1f)});
  EXPECT_EQ(Path(), "#1 0,0,0 0,10,1 10,10,1 10,0,1 7,0,1 6,-1,1 4,-1,1 3,0,1 0,0,1;") << "clockwise";
  EXPECT_TRUE(messages.shown.empty());
  // A notch whose ends lie either side of the run's start would take the
  // long way round: nothing is cut.
  Table({kLeft});
  ResetNcUndoFiles(p);
  Run("AddNcNoc", {Pick(0.1f, 0.5f)});
  EXPECT_EQ(Path(), "#1 0,0,0 10,0,1 10,10,1 0,10,1 0,0,1;");
  EXPECT_EQ(NcUndoUsedCount(p), 0);
  // Without a depth or width nothing is cut and the user is told.
  for (float* size : {&p.output.Nc.NcNotchDepth, &p.output.Nc.NcNotchWidth}) {
    Table({kLeft});
    p.output.Nc.NcNotchDepth = 1, p.output.Nc.NcNotchWidth = 2;
    *size = 0;
    Run("AddNcNoc", {Pick(5, 0.1f)});
    EXPECT_EQ(Path(), "#1 0,0,0 10,0,1 10,10,1 0,10,1 0,0,1;");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, 114);
    messages.shown.clear();
  }
}

TEST_F(NcCommandsTest, SerialsStayAPermutationAndUndoGoesBackOneChangeAtATime) {
  Table({kLeft, kFar, {{60, 0, 0}, {70, 0, 1}, {70, 10, 1}, {60, 10, 1}, {60, 0, 1}}});
  const auto serials = [&] {
    const NcCutPathTable& t = p.output.NcCutPath;
    return std::to_string(t.Serial[1]) + std::to_string(t.Serial[2]) + std::to_string(t.Serial[3]);
  };
  p.output.NcSerialCounter = 0;
  Run("SetPcsSerial", {Pick(65, 5)});
  EXPECT_EQ(serials(), "231");
  Run("SetPcsSerial", {Pick(5, 5)});
  EXPECT_EQ(serials(), "231");  // it has serial 2 already
  Run("SetPcsSerial", {Pick(45, 5)});
  EXPECT_EQ(serials(), "231");
  // "Conti. ReSet" goes on after the picked piece's serial.
  Run("ContiSetSerial", {Pick(65, 5)});
  EXPECT_EQ(p.output.NcSerialCounter, 1);
  EXPECT_EQ(p.steps.MarkerCommandKeyword, "SetPcsSerial");
  Run("SetPcsSerial", {Pick(45, 5)});
  EXPECT_EQ(serials(), "321");
  // "Change Serial": step 2's entry selects the piece of step 1's point.
  Run("ChnPcsSerial", {Pick(5, 5), Value(1, 40)});
  EXPECT_EQ(p.output.NcCutPath.SelectedPiece, 1);
  EXPECT_EQ(serials(), "132");
  Run("ChnPcsSerial", {Pick(5, 5), Value(7, 40)});  // no such serial
  EXPECT_EQ(serials(), "132");
  EXPECT_EQ(NcSerialUndoCount(p), 3);
  Run("UndoPcsSerial", {});
  EXPECT_EQ(serials(), "321");
  Run("UndoPcsSerial", {});
  EXPECT_EQ(serials(), "231");
  Run("UndoPcsSerial", {});
  EXPECT_EQ(serials(), "123");
  // An empty stack only clears the selection.
  p.output.NcCutPath.SelectedPiece = 2;
  Run("UndoPcsSerial", {});
  EXPECT_EQ(serials(), "123");
  EXPECT_EQ(p.output.NcCutPath.SelectedPiece, 0);
  // The stack keeps the last sixteen changes.
  for (int k = 0; k < 20; ++k) Run("ChnPcsSerial", {Pick(5, 5), Value(static_cast<float>(k % 3 + 1), 40)});
  EXPECT_EQ(NcSerialUndoCount(p), 16);
  Run("SelNcCutPcs", {Pick(44, 6)});
  EXPECT_EQ(p.output.NcCutPath.SelectedPiece, 2);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(NcCommandsTest, OptionsTakeTheirTypedValues) {
  const struct {
    const char* keyword;
    float typed;
    float NcSettings::*field;
    float expected;
  } kCases[] = {
      {"NocDepth", 2.5f, &NcSettings::NcNotchDepth, 2.5f}, {"NocDepth", 0, &NcSettings::NcNotchDepth, 0},
      {"NocDepth", -1, &NcSettings::NcNotchDepth, 0},      {"NocWidth", 1.5f, &NcSettings::NcNotchWidth, 1.5f},
      {"NCCurvature", 0.02f, &NcSettings::NcCurvature, 0.02f}, {"NCCurvature", 0, &NcSettings::NcCurvature, 0.005f},
      {"NCCurvature", -3, &NcSettings::NcCurvature, 0.005f},
  };
  for (const auto& c : kCases) {
    p.output.Nc = NcSettings{};
    p.steps.StartedByNcWindow = 1;
    Run(c.keyword, {Value(c.typed)});
    EXPECT_FLOAT_EQ(p.output.Nc.*(c.field), c.expected) << c.keyword << " " << c.typed;
  }
  for (int16_t rule : {2, 1, 0}) {
    Run("SetFirstPt", {Value(rule)});
    EXPECT_EQ(p.output.Nc.NcFirstPointMode, rule);
  }
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(NcCommandsTest, InspectionsAndOverlapsShowFirstAndChangeOnlyAfterwards) {
  // A spike: a corner of about 11 degrees, and a path that crosses itself.
  Table({{{0, 0, 0}, {10, 0, 1}, {0, 2, 1}, {0, 0, 1}},
         {{20, 0, 0}, {30, 10, 1}, {30, 0, 1}, {20, 10, 1}, {20, 0, 1}}});
  const std::string before = Path();
  messages.answer = 1;
  Run("FindSharp", {Value(30)});
  ASSERT_EQ(messages.shown.size(), 2u);
  EXPECT_EQ(messages.shown[0], (std::pair<int16_t, std::string>{80, "1"}));
  EXPECT_EQ(messages.shown[1], (std::pair<int16_t, std::string>{81, "1"}));
  EXPECT_EQ(Path(), before);
  messages.shown.clear();
  // Two squares over each other: step 1's entry only shows, the command trims.
  Table({kLeft, {{5, 5, 0}, {15, 5, 1}, {15, 15, 1}, {5, 15, 1}, {5, 5, 1}}});
  const std::string overlapping = Path();
  command::MarkerStepTable& s = p.steps;
  s.StepCount = 1, s.CurrentStep = 1, s.Code[1] = 81;
  command::PrepareMarkerStep(p);
  EXPECT_EQ(Path(), overlapping);
  Run("OverlayPart", {Value(0, 81)});
  EXPECT_NE(Path(), overlapping);
  EXPECT_TRUE(NcTableConsistent(p.output.NcCutPath));
  Run("NCCutRetrieve", {});
  EXPECT_EQ(Path(), overlapping);
  Run("OverlayOne", {Value(0), Pick(10, 10)});
  EXPECT_NE(Path(), overlapping);
  // "Minimum Seg" answered N changes nothing; nothing to retrieve changes nothing.
  Table({{{0, 0, 0}, {10, 0, 1}, {10, 0.5f, 1}, {10, 10, 1}, {0, 0, 1}}});
  const std::string shortOnes = Path();
  ResetNcUndoFiles(p);
  Run("MinSeg", {Value(1), Answer("N", 82)});
  EXPECT_EQ(p.output.NcFound.Count, 2);  // the run was shown
  Run("NCCutRetrieve", {});
  EXPECT_EQ(Path(), shortOnes);
  EXPECT_TRUE(messages.shown.empty());
}

// "Overlay Part" typed 0 trims the later piece where it runs inside the
// earlier one; typed 1 (or more) goes by the turns: of a square poking over
// a straight side, the square's part inside goes and the side stays whole.
TEST_F(NcCommandsTest, OverlayPartTypedOneGoesByTheTurns) {
  const Piece poke = {{15, 5, 0}, {25, 5, 1}, {25, 10, 1}, {15, 10, 1}, {15, 5, 1}};
  const Piece big = {{0, 0, 0}, {20, 0, 1}, {20, 20, 1}, {0, 20, 1}, {0, 0, 1}};
  const std::string sideCut = "#1 15,5,0 25,5,1 25,10,1 15,10,1 15,5,1;#2 0,0,0 20,0,1 20,5,1 20,10,0 20,20,1 0,20,1 0,0,1;";
  const std::string squareCut = "#1 20,5,0 25,5,1 25,10,1 20,10,1;#2 0,0,0 20,0,1 20,20,1 0,20,1 0,0,1;";
  const struct {
    float typed;
    const std::string& path;
  } kCases[] = {{0, sideCut}, {0.5f, sideCut}, {1, squareCut}, {2, squareCut}};
  for (const auto& c : kCases) {
    Table({poke, big});
    Run("OverlayPart", {Value(c.typed, 81)});
    EXPECT_EQ(Path(), c.path) << c.typed;
    EXPECT_TRUE(NcTableConsistent(p.output.NcCutPath)) << c.typed;
  }
}

// "Move Pcs" drags the picked piece's cut outline about its centre, none
// of another piece's; the moved piece's box and centre go with it.
TEST_F(NcCommandsTest, TheMovedPieceIsDraggedAloneAndKeepsItsBox) {
  Table({kFar, kLeft});
  command::MarkerStepTable& s = p.steps;
  s.MarkerCommandKeyword = "MovePcs";
  s.StepCount = 2;
  s.CurrentStep = 1, s.Code[1] = 0;
  command::PrepareMarkerStep(p);
  s.PickX[1] = 45, s.PickY[1] = 5;
  s.CurrentStep = 2, s.Code[2] = 61;
  command::PrepareMarkerStep(p);
  const marker::placement::PieceOutlineBuffer& drag = p.outline;
  ASSERT_EQ(drag.Count, 5);
  for (int k = 1; k <= drag.Count; ++k) {
    EXPECT_LE(std::fabs(drag.X[static_cast<size_t>(k)]), 5) << k;
    EXPECT_LE(std::fabs(drag.Y[static_cast<size_t>(k)]), 5) << k;
  }
  s.PickX[2] = 25, s.PickY[2] = 25;
  command::ExecuteMarkerCommand(p);
  const NcCutPathTable& t = p.output.NcCutPath;
  EXPECT_EQ((std::vector<float>{t.MinX[1], t.MaxX[1], t.MinY[1], t.MaxY[1], t.LabelX[1], t.LabelY[1]}),
            (std::vector<float>{20, 30, 20, 30, 25, 25}));
}

TEST_F(NcCommandsTest, AFailedUndoSaveLeavesThePathAlone) {
  Table({kLeft, kRight});
  const std::string before = Path();
  std::filesystem::remove_all(drive.Root() / "ProTamsu/Temp");
  for (const auto& [keyword, steps] : std::vector<std::pair<std::string, std::vector<In>>>{
           {"DelSeg", {Pick(5, 0.2f)}}, {"CommonLine", {Value(0.01f), Answer("Y", 80)}}, {"Add1stPt", {Pick(10, 0.2f)}}}) {
    messages.shown.clear();
    Run(keyword, steps);
    EXPECT_EQ(Path(), before) << keyword;
    ASSERT_EQ(messages.shown.size(), 1u) << keyword;
    EXPECT_EQ(messages.shown[0].first, 1000) << keyword;
  }
}

TEST_F(NcCommandsTest, RandomEditsKeepTheTableWholeAndRetrieveUndoesEach) {
  std::mt19937 rng(66);
  std::uniform_real_distribution<float> at(-5, 60), size(0, 4);
  const char* kEdits[] = {"Chn1stPt", "Add1stPt", "Del1stPt", "ChnDirection", "DelSeg", "DelOnePt", "MoveOnePt",
                          "MovePcs",  "AddNcNoc", "MinSeg",   "CommonLine",   "CommonOne", "OverlayPart", "OverlayOne"};
  for (int round = 0; round < 40; ++round) {
    std::vector<Piece> pieces;
    const int count = 1 + static_cast<int>(rng() % 4);
    for (int n = 0; n < count; ++n) {
      Piece q;
      const int points = 2 + static_cast<int>(rng() % 9);
      for (int k = 0; k < points; ++k) {
        const int16_t code = k == 0 ? int16_t{0} : static_cast<int16_t>(std::vector<int16_t>{1, 1, 1, 0, 21, 20, 121}[rng() % 7]);
        q.push_back({at(rng), at(rng) / 2, code});
      }
      if (rng() % 2) q.push_back(q.front()), q.back().Code = 1;  // closed
      if (rng() % 4 == 0) q.insert(q.begin(), {at(rng), at(rng), kNcNotch});
      pieces.push_back(q);
    }
    Table(pieces);
    ResetNcUndoFiles(p);
    p.output.Nc.NcNotchDepth = size(rng), p.output.Nc.NcNotchWidth = size(rng);
    for (int step = 0; step < 12; ++step) {
      const std::string keyword = kEdits[rng() % std::size(kEdits)];
      const std::string before = Path();
      const int16_t usedBefore = NcUndoUsedCount(p);
      const std::vector<In> steps = keyword == "MinSeg"       ? std::vector<In>{Value(size(rng)), Answer("Y", 82)}
                                    : keyword == "CommonLine" ? std::vector<In>{Value(size(rng) / 4), Answer("Y", 80)}
                                    : keyword == "CommonOne"  ? std::vector<In>{Value(size(rng) / 4), Pick(at(rng), at(rng))}
                                    : keyword == "OverlayPart" ? std::vector<In>{Value(static_cast<float>(rng() % 2), 81)}
                                    : keyword == "OverlayOne" ? std::vector<In>{Value(static_cast<float>(rng() % 2)), Pick(at(rng), at(rng))}
                                    : keyword == "MovePcs"    ? std::vector<In>{Pick(at(rng), at(rng)), Pick(at(rng), at(rng), 61)}
                                    : keyword == "MoveOnePt"  ? std::vector<In>{Pick(at(rng), at(rng)), Pick(at(rng), at(rng), 73)}
                                                              : std::vector<In>{Pick(at(rng), at(rng))};
      messages.shown.clear();
      Run(keyword, steps);
      ASSERT_TRUE(NcTableConsistent(p.output.NcCutPath)) << keyword << " round " << round;
      for (const auto& m : messages.shown) EXPECT_TRUE(m.first == 100 || m.first == 114) << keyword << " " << m.first;
      if (NcUndoUsedCount(p) > usedBefore && Path() != before) {
        Run("NCCutRetrieve", {});
        ASSERT_EQ(Path(), before) << keyword << " round " << round;
        Run(keyword, steps);  // and again, to go on from the edit
        ASSERT_TRUE(NcTableConsistent(p.output.NcCutPath));
      }
    }
  }
}

}  // namespace
