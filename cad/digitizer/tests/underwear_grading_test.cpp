// Underwear grading on a digitized piece of five sizes: the instructions
// the "Gda_Unw..." commands record, the rule rows "Gda_UnwFinish" writes
// for them, the lengths it measures into size codes, and the refusals of a
// full list and of a fixed length of 0 at the base size.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "cad/command/command.h"
#include "cad/digitizer/digitizer.h"
#include "cad/grading/size_table.h"
#include "cad/shell/tests/shell_fixture.h"
#include "testing/command_driver.h"

namespace {

using namespace tamsu;
namespace fs = std::filesystem;

struct UnderwearTest : shelltest::ShellFixture {
  protamsu::testing::CommandDriver run{p};

  void SetUp() override {
    ShellFixture::SetUp();
    for (const char* w : {"ePdg.Mnu", "cMess.Mnu"}) fs::copy_file(fs::path(PROTAMSU_WORD_DIR) / w, Host("DazEdev/Menu/") / w);
    StartWithWords();
    p.messages.Recorder = &messageRecorder;
    command::SelectLayer(p, 8, 0);
    p.layers.LayerInUse[8] = 1;
    auto& s = p.sizeTable;
    s.SizeCount = 5;
    s.SizeNames = {"XS", "S", "M", "L", "XL"};
    s.CodeCount = 0;
    s.CodeNames.clear();
    s.CurrentSize = s.BaseSize = 3;
    grading::BuildUsedSizeList(p);
    // A 100 by 50 piece of four corners.
    run.Define("Dgt_BeginDigi", {{201}}, 1);
    for (auto [x, y] : {std::pair{0.0f, 0.0f}, {100.0f, 0.0f}, {100.0f, 50.0f}, {0.0f, 50.0f}}) Key("1", x, y);
    Key("F");
    command::ClearCommand(p);
    ASSERT_NE(p.store.CurrentObject, 0);
    p.digitizer.GradeInputIncrement = 0;  // typed values are steps from size to size
  }
  void Key(const std::string& key, float x = 0, float y = 0) {
    auto& in = p.command.input;
    in.StepX[0] = x, in.StepY[0] = y, in.StepText[0] = key;
    command::AdvanceStep(p);
  }
  struct Step {
    int16_t point = 0, kind = 0;  // a control point (kind 0) ...
    float value = 0;              // ... or a value
    std::string text;             // a typed text (a name or a formula)
    Step(int16_t pt, int16_t k = 0) : point(pt), kind(k) {}
    Step(int16_t pt, int16_t k, float v, std::string t = {}) : point(pt), kind(k), value(v), text(std::move(t)) {}
  };
  void Give(const std::string& verb, const std::vector<Step>& steps) {
    command::ClearCommand(p);
    auto& r = p.command.record;
    r.CommandName = "Gda_" + verb;
    r.StepCount = static_cast<int16_t>(steps.size());
    command::BeginCommand(p);
    auto& in = p.command.input;
    for (size_t i = 0; i < steps.size(); ++i) {
      in.StepElement[i] = steps[i].point, in.StepGradePointMode[i] = steps[i].kind;
      in.StepValue[i] = steps[i].value, in.StepText[i] = steps[i].text;
      in.StepValueHasText[i] = steps[i].text.empty() ? 0 : 1;
    }
    command::ExecuteCommand(p);
  }
  std::vector<float> Row(const std::string& name) {
    for (int16_t c = 1; c <= p.sizeTable.CodeCount; ++c)
      if (grading::CodeName(p, c) == name) {
        std::vector<float> v;
        for (int16_t s = 1; s <= 5; ++s) v.push_back(std::round(p.sizeTable.Value(c, s) * 1000) / 1000);
        return v;
      }
    return {};
  }
  int16_t Count() const { return p.digitizer.UnwGradeList.Count; }
};

TEST_F(UnderwearTest, FinishWritesTheRulesOfFixedTypedAndCopiedGrading) {
  Give("UnwFixGrd", {{1}});
  Give("UnwGrdDa", {{2}, {0, 0, 1}, {0, 0, 0, "2"}});  // X steps 1, Y steps by a formula
  Give("UnwSameGrd", {{2}, {3}});
  Give("UnwSameGrd", {{4}, {1}});  // point 4 has no rules yet: point 1 takes zeros
  EXPECT_EQ(Count(), 4);
  EXPECT_TRUE(Row("X0101").empty()) << "nothing is written before Finish";
  Give("UnwFinish", {});
  const std::vector<float> zeros(5, 0), ones(5, 1), twos(5, 2);
  EXPECT_EQ(Row("X0101"), zeros);
  EXPECT_EQ(Row("Y0101"), zeros);
  EXPECT_EQ(Row("X0102"), ones);
  EXPECT_EQ(Row("Y0102"), twos);
  EXPECT_EQ(Row("X0103"), ones) << "the copy takes the source's rules";
  EXPECT_EQ(Row("Y0103"), twos);
  EXPECT_EQ(Count(), 4) << "Finish keeps the list";
  EXPECT_TRUE(messages.empty()) << messages[0];

  // With "DelPatGrdDa" an empty list removes the piece's rules.
  Give("UnwReset", {});
  EXPECT_EQ(Count(), 0);
  p.digitizer.DeleteOwnGradeRules = 1;
  Give("UnwFinish", {});
  EXPECT_TRUE(Row("X0102").empty());
}

TEST_F(UnderwearTest, MeasuresNameOneCodeAndHoldTheGradedLengths) {
  Give("UnwMeaLen", {{0, 0, 0, ""}, {1}, {2}});
  Give("UnwMeaLen", {{0, 0, 0, "W1"}, {1}, {2, 2}});
  EXPECT_EQ(Count(), 0) << "no name, or points of two lists: nothing recorded";
  Give("UnwGrdDa", {{2}, {0, 0, 1}, {0, 0, 0}});
  Give("UnwMeaLen", {{0, 0, 0, "W1"}, {1}, {2}});
  Give("UnwMeaLen", {{0, 0, 0, "W1"}, {2}, {1}});
  Give("UnwFinish", {});
  int16_t named = 0;
  for (int16_t c = 1; c <= p.sizeTable.CodeCount; ++c) named += grading::CodeName(p, c) == "W1";
  EXPECT_EQ(named, 1) << "both measures share one code";
  EXPECT_EQ(Row("W1"), (std::vector<float>{98, 99, 100, 101, 102}));
  EXPECT_EQ(p.sizeTable.CurrentSize, p.sizeTable.BaseSize);

  // A new name takes the first code without a name; no code is added.
  grading::SetSizeOrCodeName(p, 0, 1, "");
  const int16_t codes = p.sizeTable.CodeCount;
  Give("UnwReset", {});
  Give("UnwMeaLen", {{0, 0, 0, "W2"}, {1}, {2}});
  Give("UnwFinish", {});
  EXPECT_EQ(grading::CodeName(p, 1), "W2");
  EXPECT_EQ(p.sizeTable.CodeCount, codes);
}

TEST_F(UnderwearTest, AFullListAndAFixedLengthOfNoneAtTheBaseAreRefused) {
  for (int i = 0; i < 100; ++i) Give("UnwFixGrd", {{1}});
  EXPECT_TRUE(messages.empty());
  Give("UnwFixGrd", {{2}});
  EXPECT_EQ(messages, std::vector<int16_t>{304});
  EXPECT_EQ(Count(), 100);

  Give("UnwReset", {});
  messages.clear();
  // Point 3 along 2 -> 3, its length fixed by a formula that is 0 in M.
  Give("UnwAlong2Pt", {{3}, {2}, {3}});
  Give("UnwFixLen", {{3}, {2}, {0, 0, 0, "0"}});
  Give("UnwFinish", {});
  EXPECT_EQ(messages, std::vector<int16_t>{305});
  EXPECT_TRUE(Row("X0103").empty()) << "the instruction was skipped";

  // The same length in every size leaves the point where it is.
  Give("UnwReset", {});
  messages.clear();
  Give("UnwAlong2Pt", {{3}, {2}, {3}});
  Give("UnwFixLen", {{3}, {2}, {0, 0, 50}});
  Give("UnwFinish", {});
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(Row("X0103"), std::vector<float>(5, 0));
  EXPECT_EQ(Row("Y0103"), std::vector<float>(5, 0));
}

// A fixed length moves the point along its line so that the graded copies
// measure the formula's length in each size, whichever way the length's two
// points are picked: the moved point and another, or the line's two ends in
// either order. A length naming neither is skipped.
TEST_F(UnderwearTest, AFixedLengthGivesTheGradedCopiesItsLengthInEverySize) {
  grading::AppendSizeCode(p);
  const int16_t code = p.sizeTable.CodeCount;
  grading::SetSizeOrCodeName(p, 0, code, "Len");
  for (int16_t s = 1; s <= 5; ++s) grading::SetSizeValue(p, 1, s, code, 97.0f + static_cast<float>(s));  // M 100
  p.digitizer.DeleteOwnGradeRules = 1;  // each Finish starts from no rules of the piece
  const struct {
    const char* verb;
    int16_t a, b;
    int16_t lineKind;  // the list of the line's first end: 3, the seam points, gives no position
    bool taken;
  } kCases[] = {
      {"UnwFixLen", 3, 4, 0, true},  {"UnwFixLen", 1, 2, 0, true}, {"UnwFixItv", 2, 1, 0, true},
      {"UnwFixLen", 4, 1, 0, false}, {"UnwFixLen", 3, 4, 3, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.verb) + " " + std::to_string(c.a) + "-" + std::to_string(c.b));
    Give("UnwReset", {});
    for (const int16_t fixed : {1, 2, 4}) Give("UnwFixGrd", {{fixed}});
    // Point 3 (100, 50) moves along the direction from point 1 to point 2.
    Give("UnwAlong2Pt", {{3}, {1, c.lineKind}, {2}});
    Give(c.verb, {{c.a}, {c.b}, {0, 0, 0, "Len"}});
    const std::string side = "Side" + std::to_string(&c - kCases);  // a row of its own, none left from before
    Give("UnwMeaLen", {{0, 0, 0, side}, {4}, {3}});
    Give("UnwFinish", {});
    EXPECT_EQ(Row(side), c.taken ? (std::vector<float>{98, 99, 100, 101, 102}) : std::vector<float>(5, 100));
    EXPECT_TRUE(messages.empty()) << messages[0];
  }
}

// A line turned by no angle grades its point as the plain line does, also
// when the fixed length's other end is graded along a line of its own.
TEST_F(UnderwearTest, ALineTurnedByNoAngleFixesTheLengthAsThePlainLine) {
  grading::AppendSizeCode(p);
  const int16_t code = p.sizeTable.CodeCount;
  grading::SetSizeOrCodeName(p, 0, code, "Len");
  for (int16_t s = 1; s <= 5; ++s) grading::SetSizeValue(p, 1, s, code, 97.0f + static_cast<float>(s));  // M 100
  p.digitizer.DeleteOwnGradeRules = 1;
  std::vector<float> want;
  for (int16_t s = 1; s <= 5; ++s) want.push_back(static_cast<float>(std::round(std::hypot(97 + s, 50) * 1000) / 1000));
  for (const char* verb : {"UnwAlong2Pt", "UnwAlong2PtRot"}) {
    SCOPED_TRACE(verb);
    Give("UnwReset", {});
    for (const int16_t fixed : {1, 2}) Give("UnwFixGrd", {{fixed}});
    // Point 3 (100, 50) along the direction from point 1 to point 2, turned by 0.
    Give(verb, {{3}, {1}, {2}, {0, 0, 0}});
    Give("UnwAlong2Pt", {{4}, {1}, {2}});  // the length's other end
    Give("UnwFixLen", {{3}, {4}, {0, 0, 0, "Len"}});
    const std::string side = std::string("Diagonal") + verb;  // a row of its own, none left from before
    Give("UnwMeaLen", {{0, 0, 0, side}, {1}, {3}});
    Give("UnwFinish", {});
    EXPECT_EQ(Row(side), want);
    EXPECT_TRUE(messages.empty()) << messages[0];
  }
}

// A length measured between two grade points takes both from their list.
TEST_F(UnderwearTest, ALengthBetweenGradePointsTakesBothFromTheirList) {
  run.Define("Dgt_BeginDigi", {{201}}, 1);
  for (auto [x, y] : {std::pair{0.0f, 0.0f}, {100.0f, 0.0f}, {100.0f, 50.0f}, {0.0f, 50.0f}}) Key("1", x, y);
  Key("9", 20, 10);
  Key("9", 80, 10);
  Key("F");
  command::ClearCommand(p);
  ASSERT_NE(p.store.CurrentObject, 0);
  for (const int16_t fixed : {1, 2, 3, 4}) Give("UnwFixGrd", {{fixed}});
  for (const int16_t fixed : {1, 2}) Give("UnwFixGrd", {{fixed, 2}});
  Give("UnwMeaLen", {{0, 0, 0, "Grade"}, {1, 2}, {2, 2}});
  Give("UnwFinish", {});
  EXPECT_EQ(Row("Grade"), std::vector<float>(5, 60));
}

TEST_F(UnderwearTest, MeasuresAreTakenOnTheGradedCopyOfEverySizeInUse) {
  // At size s, d = s - 3: point 2 at (100 + d, 0), point 3 at (100, 50 + 2d);
  // points 1 and 4 keep their places.
  Give("UnwFixGrd", {{1}});
  Give("UnwFixGrd", {{4}});
  Give("UnwGrdDa", {{2}, {0, 0, 1}, {0, 0, 0}});
  Give("UnwGrdDa", {{3}, {0, 0, 0}, {0, 0, 2}});
  struct Case {
    const char* verb;
    int16_t a, b;
    std::function<double(double)> length;
  };
  const Case cases[] = {
      {"UnwMeaLen", 1, 2, [](double d) { return 100 + d; }},
      {"UnwMeaLen", 2, 3, [](double d) { return std::hypot(d, 50 + 2 * d); }},
      {"UnwMeaItv", 1, 2, [](double d) { return 100 + d; }},
      {"UnwMeaItv", 2, 4, [](double d) { return std::hypot(d, 50 + 2 * d) + std::hypot(100, 2 * d); }},
      // 1 with a point past half the outline: from that point through the closing one.
      {"UnwMeaItv", 3, 1, [](double d) { return std::hypot(100, 2 * d) + 50; }},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    Give(cases[i].verb, {{0, 0, 0, "M" + std::to_string(i)}, {cases[i].a}, {cases[i].b}});
  // Sizes 2 and 4 are not in use: they get no copy and keep their values.
  auto& t = p.sizeTable;
  t.UsedSizeCount = 3;
  t.UsedSizeList[0] = 1, t.UsedSizeList[1] = 3, t.UsedSizeList[2] = 5;
  Give("UnwFinish", {});
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(std::string(cases[i].verb) + " " + std::to_string(cases[i].a) + "-" + std::to_string(cases[i].b));
    std::vector<float> want;
    for (int16_t s = 1; s <= 5; ++s)
      want.push_back(s % 2 == 0 ? 0.0f : static_cast<float>(std::round(cases[i].length(s - 3) * 1000) / 1000));
    EXPECT_EQ(Row("M" + std::to_string(i)), want);
  }
  EXPECT_EQ(p.digitizer.GradedCopyPiece, p.store.CurrentObject) << "the copies are the piece's";
  EXPECT_EQ(p.sizeTable.CurrentSize, p.sizeTable.BaseSize);
}

TEST_F(UnderwearTest, AnIntervalMeasureFollowsEveryVertexOfACurve) {
  // A second piece whose side from point 2 to point 4 is a half circle of
  // radius 50 through point 3 (a curve point).
  run.Define("Dgt_BeginDigi", {{201}}, 1);
  const std::pair<const char*, std::pair<float, float>> points[] = {
      {"1", {0, 0}}, {"1", {100, 0}}, {"0", {150, 50}}, {"1", {100, 100}}, {"1", {0, 100}}};
  for (const auto& [key, at] : points) Key(key, at.first, at.second);
  Key("F");
  command::ClearCommand(p);
  ASSERT_NE(p.store.CurrentObject, 0);
  Give("UnwMeaItv", {{0, 0, 0, "Arc"}, {2}, {4}});
  Give("UnwMeaLen", {{0, 0, 0, "Chord"}, {2}, {4}});
  Give("UnwFinish", {});
  const std::vector<float> arc = Row("Arc");
  ASSERT_EQ(arc.size(), 5u);
  for (float v : arc) {
    // The two chords through point 3 alone make 141.4; the half circle 157.1.
    EXPECT_GT(v, 143.5);
    EXPECT_LT(v, 165);
  }
  EXPECT_EQ(Row("Chord"), std::vector<float>(5, 100));
}

}  // namespace
