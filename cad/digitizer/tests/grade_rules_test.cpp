// Grade-point labels and their rule rows in the size table: labels by mode
// and out of range, rule pairs found, completed, made and refused where
// they would harm another code, the step conversion both ways, the rules of
// a piece deleted, and a digitized piece's lists moved to a size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cad/digitizer/digitizer.h"
#include "cad/grading/size_grid.h"
#include "cad/grading/size_table.h"
#include "cad/program.h"
#include "platform/ui_model.h"
#include "testing/program_fixture.h"

namespace {

using namespace tamsu;
using digitizer::DigitizerState;

constexpr int16_t kPiece = 200;  // an element id standing for a piece header

struct GradeRulesTest : protamsu::testing::ProgramFixture {
  DigitizerState& d = p.digitizer;
  void SetUp() override {
    ProgramFixture::SetUp();
    Sizes(5);
  }
  void Sizes(int16_t n) {
    p.sizeTable.SizeCount = n;
    p.sizeTable.SizeNames.clear();
    for (int16_t s = 1; s <= n; ++s) p.sizeTable.SizeNames.push_back("S" + std::to_string(s));
    p.sizeTable.CurrentSize = p.sizeTable.BaseSize = 1;
  }
  // Codes 1..n named as given, code c holding c * 10 + s in size s.
  void Codes(const std::vector<std::string>& names) {
    p.sizeTable.CodeNames.clear();
    p.sizeTable.values.clear();
    p.sizeTable.SizeModified = 0;
    p.sizeTable.CodeCount = static_cast<int16_t>(names.size());
    for (size_t k = 0; k < names.size(); ++k) {
      const auto c = static_cast<int16_t>(k + 1);
      grading::SetSizeOrCodeName(p, 0, c, names[k]);
      for (int16_t s = 1; s <= p.sizeTable.SizeCount; ++s) p.sizeTable.Value(c, s) = static_cast<float>(c * 10 + s);
    }
  }
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (int16_t c = 1; c <= p.sizeTable.CodeCount; ++c) out.push_back(grading::CodeName(p, c));
    return out;
  }
  std::string Label(int16_t mode, int16_t number, int16_t point) {
    d.GradePointLabelMode = mode;
    p.store.ElemNumber[kPiece] = number;
    digitizer::FormatGradePointLabel(p, kPiece, point);
    return d.GradePieceCode + d.GradePointPart;
  }
  std::vector<float> Work(int16_t n) {
    return std::vector<float>(d.GradeWork.begin() + 1, d.GradeWork.begin() + 1 + n);
  }
};

TEST_F(GradeRulesTest, LabelsByModeAndNoneOutsideTheirRanges) {
  d.DigiGradePointList = {{1, 2, 7}, {3, 4, 12}};
  const struct {
    int16_t mode, number, point;
    const char* want;
  } kCases[] = {
      {0, 0, 0, "0000"},  {1, 99, 9, "9909"}, {0, 100, 10, "A010"}, {0, 359, 1, "Z901"}, {0, 360, 1, "a001"},
      {3, 113, 12, "B3S12"}, {3, 123, 12, "C3S12"}, {4, 5, 1, "05s1"}, {3, 5, 1, "05S1"}, {2, 42, 1, "0007"}, {2, 0, 2, "0012"},
      {0, 5, 123, "05123"}, {5, 5, 3, "05G3"}, {6, 5, 3, "05T3"}, {0, 1949, 1, "\xFF" "901"},
      // Out of range: no label at all.
      {0, 1950, 1, ""}, {0, -1, 1, ""}, {2, 5, 0, ""}, {2, 5, 3, ""},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Label(c.mode, c.number, c.point), c.want) << c.mode << " " << c.number << " " << c.point;
    EXPECT_EQ(d.CurrentGradePiece, kPiece);
    EXPECT_EQ(d.CurrentGradePoint, c.point);
  }
  // A point without a label finds and makes no rule rows, even beside a
  // row whose name is a letter alone.
  Codes({"X", "Y"});
  Label(0, 1950, 1);
  digitizer::FillSizeGridWithGradeRule(p, 1);
  EXPECT_EQ(d.GradeRuleRow, 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"X", "Y"}));
}

TEST_F(GradeRulesTest, RulePairsAreFoundCompletedAndMade) {
  std::vector<std::string> base;
  for (int k = 1; k <= 20; ++k) base.push_back("C" + std::to_string(k));
  const struct {
    const char* what;
    int16_t labelMode, mode;
    std::vector<std::pair<int, std::string>> rows;  // rows renamed in the 20 codes
    int16_t wantRow;
    std::vector<std::pair<int, std::string>> wantNames;  // rows after, by number
    int16_t wantCount;
  } kCases[] = {
      {"a whole pair, found", 0, 0, {{12, "X0503"}, {13, "Y0503"}}, 12, {{12, "X0503"}, {13, "Y0503"}, {14, "C14"}}, 20},
      {"a whole pair, named again", 0, 1, {{12, "X0503"}, {13, "Y0503"}}, 12, {{12, "X0503"}, {13, "Y0503"}}, 20},
      {"an X row alone: a Y row inserted", 0, 1, {{12, "X0503"}}, 12,
       {{12, "X0503"}, {13, "Y0503"}, {14, "C13"}, {21, "C20"}}, 21},
      {"none: two free rows after the codes", 0, 1, {}, 21, {{20, "C20"}, {21, "X0503"}, {22, "Y0503"}}, 22},
      {"a notch: lower-case letters", 1, 1, {}, 21, {{21, "x0503"}, {22, "y0503"}}, 22},
      {"a notch does not take a control point's rows", 1, 0, {{12, "X0503"}, {13, "Y0503"}}, 0, {{12, "X0503"}}, 20},
      {"a Y row alone: its X row goes in front", 0, 1, {{12, "Y0503"}}, 12,
       {{11, "C11"}, {12, "X0503"}, {13, "Y0503"}, {14, "C13"}}, 21},
      {"an X row before another code, not made: the code keeps its name", 0, -1, {{12, "X0503"}}, 12,
       {{12, "X0503"}, {13, "C13"}}, 20},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    SetUp();
    std::vector<std::string> names = base;
    for (const auto& [row, name] : c.rows) names[static_cast<size_t>(row - 1)] = name;
    Codes(names);
    Label(c.labelMode, 5, 3);
    digitizer::FillSizeGridWithGradeRule(p, c.mode);
    EXPECT_EQ(d.GradeRuleRow, c.wantRow);
    EXPECT_EQ(p.sizeTable.CodeCount, c.wantCount);
    for (const auto& [row, name] : c.wantNames) EXPECT_EQ(grading::CodeName(p, static_cast<int16_t>(row)), name) << row;
  }
  // An inserted row holds zeros; the moved rows keep their values.
  SetUp();
  std::vector<std::string> names = base;
  names[11] = "X0503";
  Codes(names);
  Label(0, 5, 3);
  digitizer::FillSizeGridWithGradeRule(p, 1);
  EXPECT_EQ(p.sizeTable.Value(13, 1), 0.0f);
  EXPECT_EQ(p.sizeTable.Value(13, 2), 0.0f);
  EXPECT_EQ(p.sizeTable.Value(14, 2), 132.0f);
  EXPECT_EQ(p.sizeTable.SizeModified, 1);
}

// The size window's grid scrolls to the rule pair's Y column: from the
// column leftwards as many 46-pixel code columns as the grid shows; when
// they do not all fit, a table of 9 codes or more starts three columns
// after the one that overflowed, a smaller one stays where it was. Finding
// the rule scrolls alike; a point without one leaves the grid as it was.
TEST_F(GradeRulesTest, TheSizeGridScrollsToTheRulesColumn) {
  namespace ui = platform::ui;
  const struct {
    const char* what;
    int codes, xRow;
    float gridPixels;
    int32_t want;
  } kCases[] = {
      {"every column fits", 20, 12, 2000, 1},
      {"seven columns overflow 300 pixels", 20, 12, 300, 10},
      {"the rule at the table's end", 20, 19, 300, 17},
      {"under 9 codes the grid stays", 8, 5, 100, 2},
      {"no rule for the point", 20, 0, 300, 2},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    ui::Register(t.ui, std::string(grading::kSizeForm),
                 [](ui::Form& f) { f.Add(ui::Kind::Grid, std::string(grading::kSizeGrid)); });
    ui::Form& form = ui::Load(t.ui, grading::kSizeForm);
    ui::Control& grid = form.Get(grading::kSizeGrid);
    grid.width = c.gridPixels * ui::kTwipsPerPixel;
    grid.grid.leftCol = 2;
    std::vector<std::string> names;
    for (int k = 1; k <= c.codes; ++k) names.push_back("C" + std::to_string(k));
    if (c.xRow != 0) {
      names[static_cast<size_t>(c.xRow - 1)] = "X0503";
      names[static_cast<size_t>(c.xRow)] = "Y0503";
    }
    Codes(names);
    grading::SetSizeGridDimensions(p);  // the size window shows the table
    Label(0, 5, 3);
    digitizer::LocateGradePointRule(p);
    ASSERT_EQ(d.GradeRuleRow, c.xRow);
    EXPECT_EQ(grid.grid.leftCol, c.want) << "found";
    if (c.xRow != 0) {
      grid.grid.leftCol = 2;
      digitizer::FillSizeGridWithGradeRule(p, 1);
      ASSERT_EQ(d.GradeRuleRow, c.xRow);
      EXPECT_EQ(grid.grid.leftCol, c.want) << "filled";
    }
    ui::Unload(t.ui, form);
  }
}

TEST_F(GradeRulesTest, AFullTableMakesNothingAndPushesNoCodeOut) {
  std::vector<std::string> names(grading::kMaxCodes);
  for (size_t k = 0; k < names.size(); ++k) names[k] = "C" + std::to_string(k + 1);
  names[100] = "X0503";  // row 101, another code after it
  Codes(names);
  Label(0, 5, 3);
  digitizer::FillSizeGridWithGradeRule(p, 1);
  EXPECT_EQ(d.GradeRuleRow, 0);
  EXPECT_EQ(p.sizeTable.CodeCount, grading::kMaxCodes);
  EXPECT_EQ(grading::CodeName(p, 102), "C102");
  EXPECT_EQ(grading::CodeName(p, grading::kMaxCodes), "C15000");
  EXPECT_EQ(p.sizeTable.SizeModified, 0);
  // A label with no rows in a full table finds no room either.
  Label(0, 7, 1);
  digitizer::FillSizeGridWithGradeRule(p, 1);
  EXPECT_EQ(d.GradeRuleRow, 0);
  EXPECT_EQ(p.sizeTable.SizeModified, 0);
}

TEST_F(GradeRulesTest, LocateFollowsTheLettersFillWritesAndLoadingTakesEitherCase) {
  Codes({"C1", "x05S3", "y05S3", "X05S3"});
  Label(3, 5, 3);  // a seam point: x and y
  digitizer::LocateGradePointRule(p);
  EXPECT_EQ(d.GradeRuleRow, 2);
  EXPECT_EQ(d.GradeDeltaX[2], 22.0f);
  EXPECT_EQ(d.GradeDeltaY[2], 32.0f);
  // A control point's upper-case rows are their own rule.
  Codes({"x0503", "y0503", "X0503", "Y0503"});
  Label(0, 5, 3);
  digitizer::LocateGradePointRule(p);
  EXPECT_EQ(d.GradeRuleRow, 3);
  EXPECT_EQ(d.GradeDeltaX[1], 31.0f);
  // Loading accepts either case and converts with Increment input.
  Codes({"x0503", "Y0503"});
  d.GradeRuleRow = 1;
  digitizer::LoadGradePointDeltas(p);
  EXPECT_EQ(d.GradeDeltaX[3], 13.0f);
  EXPECT_EQ(d.GradeDeltaY[3], 23.0f);
  EXPECT_EQ(d.GradeDeltaY[1], 21.0f) << "from the first size";
  EXPECT_EQ(d.GradeDeltaY[5], 25.0f) << "to the last";
  d.GradeInputIncrement = 1;
  p.sizeTable.CurrentSize = 1;
  digitizer::LoadGradePointDeltas(p);
  EXPECT_EQ(d.GradeDeltaX[1], 0.0f);
  EXPECT_EQ(d.GradeDeltaX[3], 12.0f + 13.0f);
  // A row of the same label but no axis letter after the X row is no Y rule.
  d.GradeInputIncrement = 0;
  Codes({"X0503", "W0503"});
  Label(0, 5, 3);
  digitizer::LocateGradePointRule(p);
  EXPECT_EQ(d.GradeRuleRow, 1);
  EXPECT_EQ(d.GradeDeltaX[2], 12.0f);
  EXPECT_EQ(d.GradeDeltaY[2], 0.0f);
}

TEST_F(GradeRulesTest, StepsAndOffsetsConvertBothWays) {
  p.sizeTable.CurrentSize = 3;
  const std::vector<float> steps{0, 1, 2, 3, 4}, offsets{-3, -2, 0, 3, 7};
  std::copy(steps.begin(), steps.end(), d.GradeWork.begin() + 1);
  digitizer::GetRuleRowDeltas(p, 0, 1);
  EXPECT_EQ(Work(5), offsets);
  digitizer::GetRuleRowDeltas(p, 0, -1);
  EXPECT_EQ(Work(5), steps);
  digitizer::GetRuleRowDeltas(p, 0, 7);  // no such mode
  EXPECT_EQ(Work(5), steps);
  p.sizeTable.CurrentSize = 1;
  digitizer::GetRuleRowDeltas(p, 0, 1);
  EXPECT_EQ(Work(5), (std::vector<float>{0, 1, 3, 6, 10}));
  // Rows: rules and "#" rows are copied, other codes are not.
  Codes({"#Waist", "W12", "y0101", ""});
  d.GradeWork.fill(-1);
  digitizer::GetRuleRowDeltas(p, 2, 1);
  EXPECT_EQ(d.GradeWork[1], -1.0f);
  digitizer::GetRuleRowDeltas(p, 1, 1);
  EXPECT_EQ(d.GradeWork[1], 11.0f);
  digitizer::GetRuleRowDeltas(p, 3, 1);
  EXPECT_EQ(d.GradeWork[5], 35.0f);
  digitizer::GetRuleRowDeltas(p, 3, 0);  // mode 0 copies nothing
  EXPECT_EQ(d.GradeWork[5], 35.0f);
}

TEST_F(GradeRulesTest, DeletingAPiecesRulesTakesOnlyItsRuleRowsInOnePass) {
  Codes({"X0501", "Y0501", "Waist", "x05S1", "y05S1", "W0501", "X05", "X0001", "Y0001", "X0601", "Y0501"});
  p.store.CurrentObject = kPiece;
  p.store.ElemNumber[kPiece] = 5;
  digitizer::DeletePieceGradeRules(p);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Waist", "W0501", "X05", "X0001", "Y0001", "X0601"}));
  EXPECT_EQ(p.sizeTable.Value(1, 1), 31.0f) << "Waist keeps its values";
  EXPECT_EQ(p.sizeTable.Value(6, 1), 101.0f) << "X0601 keeps its values";
  EXPECT_EQ(grading::CodeName(p, 7), "");
  EXPECT_EQ(p.sizeTable.Value(7, 1), 0.0f);
  // Every row freed, to the last one held, is empty: a later search past
  // the count finds no deleted rule there.
  for (int16_t r = 7; r <= 11; ++r) {
    EXPECT_EQ(grading::CodeName(p, r), "") << r;
    EXPECT_EQ(p.sizeTable.Value(r, 1), 0.0f) << r;
  }
  EXPECT_EQ(p.sizeTable.SizeModified, 1);
  // Piece 0's code is the reference points': their rows stay.
  p.sizeTable.SizeModified = 0;
  p.store.ElemNumber[kPiece] = 0;
  digitizer::DeletePieceGradeRules(p);
  EXPECT_EQ(p.sizeTable.CodeCount, 6);
  EXPECT_EQ(p.sizeTable.SizeModified, 0);
}

TEST_F(GradeRulesTest, GradingListsMovesEachListByItsRows) {
  Sizes(3);
  p.sizeTable.BaseSize = 1;
  // Steps per size: size 3 lies 1 + 2 = 3 from the base (X) and 10 + 20 (Y).
  Codes({"X0502", "Y0502", "x05S1", "y05S1", "X0007", "Y0007", "x05s2", "x05G2", "X0602", "y05T1", "x0503", "x0501",
         "x0502"});
  for (int16_t c = 1; c <= 13; ++c) {
    p.sizeTable.Value(c, 1) = 0, p.sizeTable.Value(c, 2) = 1, p.sizeTable.Value(c, 3) = 2;
  }
  p.sizeTable.Value(2, 2) = 10, p.sizeTable.Value(2, 3) = 20;
  p.sizeTable.Value(6, 2) = 10, p.sizeTable.Value(6, 3) = 20;  // Y0007
  d.GradePieceCode = "05";
  store::TempPointList& t = p.drawing.TempPoints;
  t.Count = 4;
  for (int16_t i = 1; i <= 4; ++i) t.X[i] = t.Y[i] = static_cast<float>(i), t.Fixed[i] = 9;
  p.work.Aux.Count = 2, p.work.Aux.X[1] = 100, p.work.Aux.Y[1] = 100;
  p.work.Chain.Count = 2, p.work.Chain.X[2] = 50;
  d.DigiGradePointList = {{70, 70, 7}};
  d.DigiMarkList = {{0, 0, 1, 1, 0}, {0, 0, 1, -2, 0}, {5, 5, 1, 0, 0}};  // anchored at 1, released, none

  p.sizeTable.CurrentSize = 1;  // the base size: nothing moves
  digitizer::GradeDigitizedLists(p);
  EXPECT_EQ(t.X[2], 2.0f);
  EXPECT_EQ(t.Fixed[2], 9);

  p.sizeTable.CurrentSize = 3;
  digitizer::GradeDigitizedLists(p);
  EXPECT_EQ(t.X[2], 5.0f);
  EXPECT_EQ(t.Y[2], 32.0f);
  EXPECT_EQ(t.Fixed[2], 1);
  EXPECT_EQ(t.Fixed[3], 0) << "an unmoved point is no longer marked";
  EXPECT_EQ(t.Fixed[1], 9) << "the outline's ends keep their marks";
  EXPECT_EQ(p.work.Aux.X[1], 103.0f);
  EXPECT_EQ(p.work.Aux.Y[1], 103.0f);
  EXPECT_EQ(p.work.Chain.X[2], 53.0f);
  EXPECT_EQ(d.GrainLineEnds[2], 3.0f);
  EXPECT_EQ(d.DigiGradePointList[0].x, 73.0f);
  EXPECT_EQ(d.DigiGradePointList[0].y, 100.0f) << "by its Y row, the one after its X row";
  EXPECT_EQ(d.DigiMarkList[2].x, 8.0f) << "mark 3 moved by x0503";
  // A mark its own rule moves follows its outline point no longer.
  constexpr int16_t kOwnRuleWithoutAnchor = -1281;
  EXPECT_EQ(d.DigiMarkList[0].anchor, -1);
  EXPECT_EQ(d.DigiMarkList[1].anchor, -2);
  EXPECT_EQ(d.DigiMarkList[2].anchor, kOwnRuleWithoutAnchor);
  EXPECT_EQ(p.work.TempMoves.OldX[2], 2.0f) << "the base copy holds the stored point";
  ASSERT_EQ(d.GradedLists.auxX.size(), 2u);
  EXPECT_EQ(d.GradedLists.auxX[0], 100.0f);
  ASSERT_EQ(d.GradedLists.marks.size(), 3u);
  EXPECT_EQ(d.GradedLists.marks[2].x, 5.0f) << "the base copy holds the stored mark";
  ASSERT_EQ(d.GradedLists.grade.size(), 1u);
  EXPECT_EQ(d.GradedLists.grade[0].x, 70.0f);
  ASSERT_EQ(d.GradedLists.chainX.size(), 2u);
  EXPECT_EQ(d.GradedLists.chainX[1], 50.0f);
}

// Rules naming points past the piece's lists (seam point 9 of 2, symbol
// point 9 of 2, mark 9 of 1) move nothing and write nothing beyond them.
TEST_F(GradeRulesTest, RulesPastTheListsArePassedOver) {
  Sizes(2);
  p.sizeTable.BaseSize = 1;
  Codes({"x05S9", "x05s9", "x0509"});
  for (int16_t c = 1; c <= 3; ++c) p.sizeTable.Value(c, 1) = 0, p.sizeTable.Value(c, 2) = 1;
  d.GradePieceCode = "05";
  p.drawing.TempPoints.Count = 3;
  p.work.Aux.Count = 2, p.work.Aux.X[9] = 0;
  p.work.Chain.Count = 2, p.work.Chain.X[9] = 0;
  d.DigiMarkList = {{5, 5, 1, 0, 0}};
  p.sizeTable.CurrentSize = 2;
  digitizer::GradeDigitizedLists(p);
  EXPECT_EQ(p.work.Aux.X[9], 0.0f);
  EXPECT_EQ(p.work.Aux.FixedMark[9], 0);
  EXPECT_EQ(p.work.Chain.X[9], 0.0f);
  ASSERT_EQ(d.DigiMarkList.size(), 1u);
  EXPECT_EQ(d.DigiMarkList[0].x, 5.0f);
}

// The reference points' code "00" names grade points only: its rules move
// them and no outline point of the same number.
TEST_F(GradeRulesTest, TheReferencePointsCodeMovesOnlyTheGradePoints) {
  Sizes(2);
  p.sizeTable.BaseSize = 1;
  Codes({"X0002", "Y0002"});
  for (int16_t c = 1; c <= 2; ++c) p.sizeTable.Value(c, 1) = 0, p.sizeTable.Value(c, 2) = 1;
  d.GradePieceCode = "00";
  store::TempPointList& t = p.drawing.TempPoints;
  t.Count = 4;
  for (int16_t i = 1; i <= 4; ++i) t.X[i] = t.Y[i] = static_cast<float>(i);
  d.DigiGradePointList = {{70, 70, 2}};
  p.sizeTable.CurrentSize = 2;
  digitizer::GradeDigitizedLists(p);
  EXPECT_EQ(d.DigiGradePointList[0].x, 71.0f);
  EXPECT_EQ(t.X[2], 2.0f);
  EXPECT_EQ(t.Y[2], 2.0f);
}

// The rows the Gerber import writes are named "#nX", n its rule number in
// decimal, negative ones too; a name that spells n otherwise names no rule.
TEST_F(GradeRulesTest, GerberRowsAreFoundByTheirRuleNumber) {
  Codes({"#012X", "#12X", "#12Y", "#-3X", "#-3Y", "#-X", "#7"});
  const struct {
    int32_t rule;
    int16_t row;
  } kCases[] = {{12, 2}, {-3, 4}, {7, 0}, {0, 0}, {3, 0}};
  for (const auto& c : kCases) EXPECT_EQ(digitizer::GerberRuleRow(p, c.rule), c.row) << c.rule;
}

}  // namespace
