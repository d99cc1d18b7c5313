// The seam-line previews -56, -52, -51 and -36: the widths set up once per
// piece and kept after, the side journal begun once, the warning of -51 with
// one or two items, the symbol's run between two control points, the curve
// that cannot be built ending the command, and the command's clearing
// taking the curve off the screen.
#include "cad/pieces/preview_seams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cad/pieces/parallel_curve.h"
#include "cad/pieces/tests/preview_fixture.h"
#include "cad/store/redraw.h"
#include "cad/words/messages.h"
#include "testing/word_files.h"

namespace {

using namespace tamsu;
using piecetest::PreviewTest;
using V = PreviewTest::V;

constexpr int16_t kRed = 2;

// A square with a slot 2 wide cut in from the top: a seam 3 wide outside
// it crosses itself in the slot, and the strictest loop removal takes out
// four of its points. With `along`, four unnumbered vertices on the bottom
// edge give the seam line more points than the piece has control points.
std::vector<V> SlottedSquare(bool along) {
  std::vector<V> o = {{-20, -20}, {20, -20}, {20, 20}, {1, 20}, {1, 0}, {-1, 0}, {-1, 20}, {-20, 20}};
  if (along) o.insert(o.begin() + 1, {{-10, -20, 1, false}, {0, -20, 1, false}, {10, -20, 1, false}, {15, -20, 1, false}});
  return o;
}

const std::vector<V> kSquare = {{-20, -20}, {20, -20}, {20, 20}, {-20, 20}};
const std::vector<V> kInnerSquare = {{-15, -15}, {15, -15}, {15, 15}, {-15, 15}};

struct SeamPreviewTest : PreviewTest {
  void SetUp() override {
    PreviewTest::SetUp();
    p.seams.DefaultSeamWidth = 3;
    p.store.NumberingLayer = 8;  // a journaled layer: the seam commands begin a side journal
    p.journals.SideJournalPath = std::string(store::kSideJournalPath);
    protamsu::testing::WriteWordFile(drive, "ePcs.Mnu", {{685, "Points lost:"}, {686, "Fewer points"}, {687, "Check"}});
  }
  void WriteSideJournal(const std::string& text) const { std::ofstream(temp / "Layer0.Mac", std::ios::binary) << text; }
};

TEST_F(SeamPreviewTest, WidthsAreSetUpOncePerPieceAndKeptAfter) {
  const struct {
    int16_t code;
    const char* command;
  } kCases[] = {{-56, "Sem_SeamExpand"}, {-52, "Sem_SwapPatSeam1"}, {-51, "Sem_FinishSeam"}};
  for (const auto& c : kCases) {
    store::ResetElementStore(p, 0);
    Piece(kSquare, kInnerSquare);
    EXPECT_EQ(p.seams.SeamWidthsReady, 0) << "loading the control points asks for new widths";
    p.pieces.SegmentWidth[2] = 9;  // left by the piece before
    p.pieces.TaperWidth[3] = 4;
    WriteSideJournal("1,Sem_Old\r\n");
    p.command.SideJournalLayer = 8;
    Run(c.command, c.code);
    EXPECT_EQ(p.seams.SeamWidthsReady, 1) << c.code;
    EXPECT_EQ(p.command.SideJournalLayer, 0) << c.code;
    EXPECT_EQ(Read("Layer0.Mac"), "") << c.code << ": the seam command's side journal begins empty";
    for (int16_t k = 1; k <= p.drawing.TempPoints.Count; ++k) {
      EXPECT_EQ(p.pieces.SegmentWidth[k], 3.0f) << c.code << " " << k;
      EXPECT_EQ(p.pieces.TaperWidth[k], 0.0f) << c.code << " " << k;
    }
    EXPECT_GT(p.work.Aux.Count, 4) << c.code;
    EXPECT_GT(Count(kRed), 0) << c.code;
    EXPECT_EQ(p.command.record.StepCount, 1) << c.code << ": the command goes on";

    // A later pass (after a zoom, or the next repetition) keeps what the
    // command changed since and does not begin the side journal again.
    p.pieces.SegmentWidth[2] = 5;
    WriteSideJournal("1,Sem_Width\r\n");
    Run(c.command, c.code);
    EXPECT_EQ(p.pieces.SegmentWidth[2], 5.0f) << c.code;
    EXPECT_EQ(Read("Layer0.Mac"), "1,Sem_Width\r\n") << c.code;
    command::ClearCommand(p);
  }
  EXPECT_TRUE(messages.empty());
}

// A side journal that cannot be begun (its file stands as a folder): the
// fault is shown and the seam line is still built and shown.
TEST_F(SeamPreviewTest, ASideJournalThatCannotBeBegunIsToldAndTheSeamStillShows) {
  Piece(kSquare, kInnerSquare);
  std::filesystem::create_directory(temp / "Layer0.Mac");
  Run("Sem_FinishSeam", -51);
  std::filesystem::remove(temp / "Layer0.Mac");
  EXPECT_EQ(messages, (std::vector<int16_t>{words::kMsgPreparedError}));
  EXPECT_GT(p.work.Aux.Count, 4);
  EXPECT_GT(Count(kRed), 0);
  EXPECT_EQ(p.command.record.StepCount, 1) << "the command goes on";
}

TEST_F(SeamPreviewTest, TheSeamLineLiesOnItsSide) {
  Piece(kSquare, kInnerSquare);
  Run("Sem_SwapPatSeam1", -52);
  const store::AuxPointBuffer& a = p.work.Aux;
  for (int i = 1; i <= a.Count; ++i) EXPECT_NEAR(std::max(std::abs(a.X[i]), std::abs(a.Y[i])), 17.0f, 1e-3) << "inside the outline: " << i;
  command::ClearCommand(p);
  Run("Sem_FinishSeam", -51);
  for (int i = 1; i <= a.Count; ++i) EXPECT_NEAR(std::max(std::abs(a.X[i]), std::abs(a.Y[i])), 23.0f, 1e-3) << i;
  command::ClearCommand(p);
  Run("Sem_SeamExpand", -56);
  for (int i = 1; i <= a.Count; ++i)
    EXPECT_NEAR(std::max(std::abs(a.X[i]), std::abs(a.Y[i])), 18.0f, 1e-3) << "outside the seam: " << i;
}

TEST_F(SeamPreviewTest, FinishSeamWarnsOfDroppedPointsWithOneOrTwoItems) {
  const std::string br = p.shell.LineBreak;
  const struct {
    bool along;
    std::string warning;
  } kCases[] = {
      {false, "Points lost:" + br + "1. Fewer points" + br + "2. Check"},
      {true, "Points lost:" + br + "1. Check"},
  };
  for (const auto& c : kCases) {
    store::ResetElementStore(p, 0);
    Piece(SlottedSquare(c.along));
    messages.clear();
    messageTexts.clear();
    Run("Sem_FinishSeam", -51);
    ASSERT_EQ(messages, std::vector<int16_t>{pieces::kMsgSeamPointsDropped}) << c.along;
    EXPECT_EQ(messageTexts[0], c.warning);
    EXPECT_EQ(words::MessageStyle(pieces::kMsgSeamPointsDropped), 0) << "OK only, no icon";
    EXPECT_EQ(p.settings.PendingEliminateMode, 0) << "the trial's level is not kept";
    EXPECT_GT(Count(kRed), 0) << "the seam line is shown";
    command::ClearCommand(p);
  }
}

TEST_F(SeamPreviewTest, ALevelChosenByTheUserBuildsOnceWithoutWarning) {
  Piece(SlottedSquare(false));
  p.settings.PendingEliminateMode = 2;
  Run("Sem_FinishSeam", -51);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(p.settings.PendingEliminateMode, 2);
  int16_t mode = 1, first = 0, last = 0;
  const int16_t shown = p.work.Aux.Count;
  ASSERT_TRUE(pieces::BuildCutLine(p, mode, first, last));
  EXPECT_EQ(p.work.Aux.Count, shown) << "the curve shown is the cut line of the chosen level";
}

TEST_F(SeamPreviewTest, SymbolRunGoesBetweenItsTwoControlPoints) {
  // Eight control points and the closing one (9).
  Piece({{-20, -20}, {0, -20}, {20, -20}, {20, 0}, {20, 20}, {0, 20}, {-20, 20}, {-20, 0}});
  const int16_t last = p.drawing.TempPoints.Count;
  ASSERT_EQ(last, 9);
  const struct {
    const char* command;
    int16_t a, b;
    int16_t first, final;  // control-point numbers at the ends of the curve
  } kCases[] = {
      {"Sym_ParallelIntCrv1-1", 5, 1, 5, 9},  // on to the last point of the closed chain
      {"Sym_ParallelIntCrv1-1", 6, 3, 3, 6},
      {"Sym_ParallelIntCrv1-1", 2, 4, 2, 4},
      {"Sym_ParallelIntCrv1", 1, 6, 6, 9},  // in chain order: the short way round
      {"Sym_ParallelIntCrv1", 7, 2, 2, 7},
  };
  p.seams.SeamWidthsReady = 1;
  WriteSideJournal("1,Sym_Old\r\n");
  for (const auto& c : kCases) {
    auto& in = p.command.input;
    in.StepElement[0] = c.a, in.StepElement[1] = c.b;
    in.StepValue[2] = 2;
    p.pieces.SegmentWidth[4] = 7;
    Run(c.command, -36, 4, 4);
    const store::AuxPointBuffer& aux = p.work.Aux;
    ASSERT_GE(aux.Count, 2) << c.command << " " << c.a << "," << c.b;
    EXPECT_EQ(aux.PointMark[1], c.first) << c.command << " " << c.a << "," << c.b;
    EXPECT_EQ(aux.PointMark[aux.Count], c.final) << c.command << " " << c.a << "," << c.b;
    EXPECT_EQ(p.pieces.SegmentWidth[4], 2.0f) << "the typed distance, though the seam widths were ready";
    EXPECT_GT(Count(kRed), 0);
    command::ClearCommand(p);
  }
  EXPECT_EQ(p.seams.SeamWidthsReady, 1);
  EXPECT_EQ(Read("Layer0.Mac"), "1,Sym_Old\r\n") << "the symbol keeps the seam's side journal";
}

TEST_F(SeamPreviewTest, ClearingTheCommandTakesTheSeamLineOff) {
  Piece(kSquare, kInnerSquare);
  const std::vector<uint32_t> before = Pixels();
  for (int16_t code : {int16_t{-56}, int16_t{-52}, int16_t{-51}}) {
    Run("Sem_Test", code);
    ASSERT_GT(Count(kRed), 0) << code;
    command::ClearCommand(p);
    EXPECT_EQ(Pixels(), before) << code;
    EXPECT_EQ(p.work.Aux.Count, 0) << code;
  }
}

TEST_F(SeamPreviewTest, ASeamLineThatCannotBeBuiltEndsTheCommand) {
  // No piece is current: no curve, no picture, the command ends.
  Run("Sem_FinishSeam", -51);
  EXPECT_EQ(p.command.record.StepCount, 0);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(Count(kRed), 0);

  // A piece without a seam chain: the seam expansion has nothing to build
  // and shows what the buffer holds; the command goes on.
  Piece(kSquare);
  Run("Sem_SeamExpand", -56);
  EXPECT_EQ(p.command.record.StepCount, 1);
  EXPECT_EQ(p.work.Aux.Count, 0);
  command::ClearCommand(p);

  // A run whose ends are not control points of the piece.
  auto& in = p.command.input;
  in.StepElement[0] = 2, in.StepElement[1] = 40;
  in.StepValue[2] = 1;
  Run("Sym_ParallelIntCrv1-1", -36, 4, 4);
  EXPECT_EQ(p.command.record.StepCount, 0);
}

TEST_F(SeamPreviewTest, ASeamLinePastItsCapacityIsToldOnceAndEndsTheCommand) {
  // A circle of 6,000 vertices, its quarter points numbered.
  std::vector<V> circle;
  for (int i = 0; i < 6000; ++i) {
    const double t = 2 * 3.14159265358979 * i / 6000;
    circle.push_back({static_cast<float>(30 * std::cos(t)), static_cast<float>(30 * std::sin(t)), 1, i % 1500 == 0});
  }
  Piece(circle);
  Run("Sem_FinishSeam", -51);
  EXPECT_EQ(messages, std::vector<int16_t>{words::kMsgParallelCurveFull});
  EXPECT_EQ(p.command.record.StepCount, 0);
  EXPECT_EQ(p.work.Aux.Count, 0);
  EXPECT_EQ(p.settings.PendingEliminateMode, 0);
}

}  // namespace
