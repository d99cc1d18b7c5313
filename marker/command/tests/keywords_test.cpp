// The engine's own keywords, each run as its window starts it.
#include <gtest/gtest.h>

#include "command_fixture.h"
#include "marker/words/words.h"

namespace commandtest {
namespace {

using Keywords = CommandFixture;

TEST_F(Keywords, LatticeRepeatsAddUpAsCumulativeOffsets) {
  run->Define("LatticeY", {{kStepValue}, {kStepValue}});
  run->Type("3");
  run->Type("10");
  run->Define("LatticeY", {{kStepValue}, {kStepValue}});
  run->Type("0");  // start 0 keeps the origin
  run->Type("5");
  const auto& l = p.lattice;
  EXPECT_FLOAT_EQ(l.XOrigin, 3);
  EXPECT_FLOAT_EQ(l.XPitch, 15);
  ASSERT_EQ(l.XOffsetCount, 2);
  EXPECT_FLOAT_EQ(l.XOffsets[1], 10);
  EXPECT_FLOAT_EQ(l.XOffsets[2], 15);
  EXPECT_EQ(p.shell.settings.LatticeOptions[1], 1);  // "View Lattice" on
  // A distance of 0 or a negative start changes nothing; "LatticeX" is the other axis.
  run->Define("LatticeY", {{kStepValue}, {kStepValue}});
  run->Type("-1");
  run->Type("5");
  EXPECT_FLOAT_EQ(l.XPitch, 15);
  run->Define("LatticeX", {{kStepValue}, {kStepValue}});
  run->Type("2");
  run->Type("4");
  EXPECT_FLOAT_EQ(l.YOrigin, 2);
  EXPECT_FLOAT_EQ(l.YPitch, 4);
  EXPECT_EQ(l.YOffsetCount, 1);
}

TEST_F(Keywords, BedsAreAddedWhileTheyFitAndThePromptsCountOn) {
  InstallWords('e');
  p.fabric.MarkerLengthLimit = 250;
  run->Define("BedLW", {{kStepValue}, {kStepValue}}, 1);
  marker::words::LoadMarkerCommandWords(p, 2, 1);
  EXPECT_EQ(p.steps.Prompt[1], "Type bed 1's length");
  run->Type("100");
  run->Type("80");
  EXPECT_EQ(p.fabric.BedCount, 1);
  EXPECT_EQ(p.steps.Prompt[1], "Type bed 2's length");
  EXPECT_EQ(p.steps.Prompt[2], "Type bed 2's width");
  EXPECT_EQ(p.steps.CurrentStep, 1);  // repeats for the next bed
  run->Type("200");                   // past the length limit: the command ends
  run->Type("80");
  EXPECT_EQ(p.fabric.BedCount, 1);
  EXPECT_EQ(p.steps.StepCount, 0);
  EXPECT_FLOAT_EQ(p.fabric.TotalBedLength, 100);
  EXPECT_FLOAT_EQ(p.fabric.BedWidth[1], 80);
}

TEST_F(Keywords, OverlapAllowancesForAllPiecesAndForOne) {
  const int16_t a = LayRectangle(20, 20, 30, 12);
  run->Define("AllAllowOver", {{kStepValue}});
  run->Type("1.5");
  EXPECT_EQ(p.gaps.PieceGapSetting, -1);
  EXPECT_FLOAT_EQ(p.gaps.Value[1], 1.5f);
  const struct {
    const char* value;
    int16_t count;
    float stored;
  } kCases[] = {{"3", 1, 3}, {"2", 1, 2}, {"5", 1, 2}};  // a third of 12 is the most
  for (const auto& c : kCases) {
    run->Define("PcsAllowOver", {{kStepPiece}, {kStepValue}});
    run->Click(25, 25);
    run->Type(c.value);
    EXPECT_EQ(p.gaps.Count, c.count) << c.value;
    EXPECT_EQ(p.gaps.Piece[1], a);
    EXPECT_FLOAT_EQ(p.gaps.Value[1], c.stored) << c.value;
  }
  // A full table takes no further piece.
  p.gaps.Count = kMaxPieceGaps;
  for (int16_t e = 1; e <= kMaxPieceGaps; ++e) p.gaps.Piece[static_cast<size_t>(e)] = static_cast<int16_t>(100 + e);
  run->Define("PcsAllowOver", {{kStepPiece}, {kStepValue}});
  run->Click(25, 25);
  run->Type("1");
  EXPECT_EQ(p.gaps.Count, kMaxPieceGaps);
  // One allowance for all pieces replaces those of single pieces.
  run->Define("AllAllowOver", {{kStepValue}});
  run->Type("0.5");
  EXPECT_EQ(p.gaps.Count, 0);
  EXPECT_FLOAT_EQ(p.gaps.Value[1], 0.5f);
  run->Define("RedoAllow", {{kStepAnswer}});
  run->Type("Y");
  EXPECT_EQ(p.gaps.Count, 0);
  EXPECT_EQ(p.gaps.PieceGapSetting, 0);
}

TEST_F(Keywords, SettingsKeywordsStoreTheirTypedValues) {
  run->Define("GridVal", {{kStepValue, "> 0"}});
  run->Type("2.5");
  EXPECT_FLOAT_EQ(p.shell.settings.PartGridSize, 2.5f);
  run->Define("GridVal", {{kStepValue, "> 0"}});
  run->Type("0.5");
  EXPECT_FLOAT_EQ(p.shell.settings.PartGridSize, 0.5f) << "a grid finer than one unit";
  run->Define("LoadRotAng", {{kStepValue}});
  run->Type("45");
  EXPECT_FLOAT_EQ(p.shell.settings.LoadRotation, 45);
  const struct {
    const char* text;
    const char* position;
    int16_t want;
  } kStock[] = {{"1", "0", 1}, {"2", "3", 260}, {"3", "254", 767}};
  for (const auto& c : kStock) {
    run->Define("DspStock", {{kStepValue, "Integer 1~3"}, {kStepValue, "Integer >= 0"}});
    run->Type(c.text);
    run->Type(c.position);
    EXPECT_EQ(p.shell.settings.StockLabelOption, c.want) << c.text;
  }
  run->Define("DspCodeArr", {{kStepValue, "Integer 1~3"}});
  run->Type("2");
  EXPECT_EQ(p.display.DspCodeLine, 2);
  run->Define("DspNumArr", {{kStepValue, "Integer 1~3"}});
  run->Type("3");
  EXPECT_EQ(p.display.DspNumberLine, 3);
  run->Define("PaperRotateChk", {{kStepValue, "Integer 0~2"}});
  run->Type("2");
  EXPECT_EQ(p.shell.settings.PlotPaperRotation, 270);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Keywords, RangeGroupsTakeTheSelectionOfTwoTo128Pieces) {
  auto& sel = p.selection;
  sel.Count = 1, sel.Pieces[1] = 4;
  run->Define("EndRangeGp", {{kStepAnswer}});
  run->Type("Y");
  EXPECT_EQ(p.ranges.Count, 0);
  sel.Count = 3, sel.Pieces[1] = 4, sel.Pieces[2] = 7, sel.Pieces[3] = 9;
  run->Define("EndRangeGp", {{kStepAnswer}});
  run->Type("Y");
  ASSERT_EQ(p.ranges.Count, 1);
  EXPECT_EQ(p.ranges.Groups[1][0], 3);
  EXPECT_EQ(p.ranges.Groups[1][3], 9);
}

TEST_F(Keywords, MeasuresKeepTheLastSix) {
  for (int k = 1; k <= 8; ++k) {
    run->Define(k % 2 ? "MeaHorizontal" : "MeaVertical", {{kStepPoint}, {kStepPoint}, {kStepPoint}});
    run->Click(10, 10);
    run->Click(10.0f + static_cast<float>(k), 20);
    run->Click(15, 30);
  }
  const auto& sm = p.measures;
  for (size_t e = 1; e <= 6; ++e) {
    EXPECT_EQ(sm.Mode[e], e % 2 ? 1 : 2) << e;  // the 3rd to 8th measures
    EXPECT_NEAR(sm.X[e][2], 12.0f + static_cast<float>(e), 0.01) << e;
  }
}

}  // namespace
}  // namespace commandtest
