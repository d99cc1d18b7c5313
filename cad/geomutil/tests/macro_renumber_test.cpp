// Journal lines of a merged graph file: the renumbering of each record code,
// the two orders of snap lines, the repair of decimal commas and the lines
// that must make the merge fail rather than be written wrong.
#include "cad/geomutil/macro_renumber.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/vb_error.h"
#include "platform/ui_test_backend.h"

namespace {

using tamsu::files::MergeOffsets;
using tamsu::geomutil::RenumberMacroLine;
using tamsu::geomutil::ReorderSnapLine;

constexpr MergeOffsets kMerging{-1, 10, 25, 4};  // command, point and object offsets
constexpr MergeOffsets kNotMerging{0, 10, 25, 4};

std::string Renumber(const MergeOffsets& m, const std::string& line) { return RenumberMacroLine(m, line, nullptr); }

TEST(MacroRenumber, MergedLinesMovePastTheNumbersInUse) {
  const struct {
    const char* in;
    const char* out;
  } kCases[] = {
      {"0,\"Pt_Absolute\",2,0,7", "0,\"Pt_Absolute\",2,0,17"},
      {"0,\"Pt_Absolute\",2,0,0", "0,\"Pt_Absolute\",2,0,0"},  // a side-journal record keeps 0
      {"0,\"Pt_Absolute\",2,0", "0,\"Pt_Absolute\",2,0"},      // not a five-field record
      {"11,3,1", "11,7,1"},
      {"11,0,1", "11,0,1"},  // 0 names no object
      {"6,0,5,2", "6,0,30,2"},
      {"6,2,5,2", "6,6,5,2"},
      {"6,0,0", "6,0,0"},
      {"-93,1,2,3", "-93,1,2,7"},
      {"108,1,2,3,5", "108,5,2,3,9"},
      {"-85,2,9,3", "-85,6,9,7"},
      {"-82,0,3", "-82,0,28"},
      {"3,12.5", "3,12.5"},  // a value line names nothing
      {"-1000", "-1000"},    // no comma
      {"11,10,1", "11,14,1"},          // a number with a zero digit
      {"11,-32768,1", "11,-32764,1"},  // past 32767 the numbers go on below zero
      {"11,+3,1", "11,7,1"},
  };
  for (auto c : kCases) EXPECT_EQ(Renumber(kMerging, c.in), c.out) << c.in;
}

// A merge that moves only some kinds of number: each moves by its own offset,
// whatever the others are.
TEST(MacroRenumber, EachOffsetAppliesWithoutTheOthers) {
  const struct {
    MergeOffsets offsets;
    const char* in;
    const char* out;
  } kCases[] = {
      {{-1, 1, 0, 0}, "0,\"Pt_Absolute\",2,0,7", "0,\"Pt_Absolute\",2,0,8"},
      {{-1, 0, 4, 4}, "11,3,1", "11,7,1"},
      {{-1, 0, 4, 4}, "6,0,5,2", "6,0,9,2"},
      {{-1, 0, 4, 4}, "0,\"Pt_Absolute\",2,0,7", "0,\"Pt_Absolute\",2,0,7"},
  };
  for (auto c : kCases) EXPECT_EQ(Renumber(c.offsets, c.in), c.out) << c.in;
}

TEST(MacroRenumber, OutsideAMergeOnlySnapLinesChange) {
  for (const char* line : {"0,\"Pt_Absolute\",2,0,7", "11,3,1", "6,0,5,2", "-93,1,2,3"}) {
    EXPECT_EQ(Renumber(kNotMerging, line), line);
    EXPECT_EQ(Renumber(MergeOffsets{-1, 0, 0, 0}, line), line) << "a merge into an empty layer";
  }
}

TEST(MacroRenumber, SnapLinesGoFromFileOrderToJournalOrder) {
  // File: 1,Snap,X,Y,Pat1,Pt1,Pat2,Pt2,Result; journal: ...,Pt2,Pat2,Result,Pat1,Pt1.
  EXPECT_EQ(Renumber(kNotMerging, "1,3,1.5,-2,0,5,2,7,1"), "1,3,1.5,-2,7,2,1,0,5");
  // While merging, point references take the point offset, object references the object offset.
  EXPECT_EQ(Renumber(kMerging, "1,3,1.5,-2,0,5,2,7,1"), "1,3,1.5,-2,7,6,1,0,30");
  EXPECT_EQ(Renumber(kMerging, "1,0,1,1,0,0,0,0,0"), "1,0,1,1,0,0,0,0,0");
  // Fewer than nine fields: copied as it is.
  EXPECT_EQ(Renumber(kMerging, "1,3,1.5,-2,0,5,2,7"), "1,3,1.5,-2,0,5,2,7");
}

TEST(MacroRenumber, WritingThenReadingLeavesSnapLinesUnchanged) {
  for (const char* journal : {"1,3,1.5,-2,7,2,1,0,5", "1,4,0,0,0,0,0,3,12", "1,9,12.25,7,0,0,2,0,0"}) {
    const std::string file = ReorderSnapLine(journal);
    EXPECT_NE(file, journal);
    EXPECT_EQ(Renumber(kNotMerging, file), journal);
  }
  // Anything but a nine-field snap line is saved as it is.
  for (const char* line : {"0,\"Pt_Absolute\",2,0,7", "1,3,1.5", "11,3,1", "1,1,1,1,1,1,1,1,1,1"})
    EXPECT_EQ(ReorderSnapLine(line), line);
}

TEST(MacroRenumber, ADecimalCommaIsRepairedAndOfferedForConfirmation) {
  const struct {
    const char* in;
    const char* offered;  // in the file's order, as the prompt names the fields
    const char* out;
  } kCases[] = {
      {"1,3,12,5,7.25,0,5,0,6,1", "1,3,12.5,7.25,0,5,0,6,1", "1,3,12.5,7.25,6,0,1,0,5"},  // x split
      {"1,3,12.5,7,25,0,5,0,6,1", "1,3,12.5,7.25,0,5,0,6,1", "1,3,12.5,7.25,6,0,1,0,5"},  // y split
  };
  platform::ui::test::TestUi t;
  for (auto c : kCases) {
    t.windows.ExpectInput(c.offered, "Data Format");  // the user confirms the repair
    const std::string out = RenumberMacroLine(kNotMerging, c.in, &t.windows);
    ASSERT_EQ(t.windows.log.size(), 1u) << c.in;
    EXPECT_EQ(t.windows.log.back().title, "Snap Pt");
    EXPECT_EQ(t.windows.log.back().defaultText, c.offered);
    EXPECT_EQ(out, c.out);
    t.windows.log.clear();
  }
  // An answer that is no nine-field snap line is kept as typed.
  t.windows.ExpectInput("1,3,12,5,7.25,0,5,0,6,1");
  EXPECT_EQ(RenumberMacroLine(kNotMerging, "1,3,12,5,7.25,0,5,0,6,1", &t.windows), "1,3,12,5,7.25,0,5,0,6,1");
  // Cancelling the box keeps the repaired line instead of losing it.
  t.windows.ExpectInput("");
  EXPECT_EQ(RenumberMacroLine(kNotMerging, "1,3,12,5,7.25,0,5,0,6,1", &t.windows), "1,3,12.5,7.25,6,0,1,0,5");
  EXPECT_TRUE(t.windows.failures.empty());
}

TEST(MacroRenumber, LinesThatCannotBeRenumberedFail) {
  const struct {
    const char* line;
    int32_t error;
  } kCases[] = {
      {"11,x,1", vb::kErrTypeMismatch},
      {"11,2.5,1", vb::kErrTypeMismatch},
      {"11", 0},  // no comma: unchanged, no failure
      {"-93,1,2", vb::kErrSubscript},  // the object field is missing
      {"11,32767,1", vb::kErrOverflow},
      {"11,40000,1", vb::kErrOverflow},  // beyond 16 bits before any offset
      {"11,-,1", vb::kErrTypeMismatch},
      {"11,-x5,1", vb::kErrTypeMismatch},
      {"1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1", vb::kErrSubscript},  // 19 fields
  };
  for (auto c : kCases) {
    if (c.error == 0) {
      EXPECT_NO_THROW(Renumber(kMerging, c.line)) << c.line;
      continue;
    }
    try {
      Renumber(kMerging, c.line);
      ADD_FAILURE() << c.line << " was renumbered";
    } catch (const vb::Error& e) {
      EXPECT_EQ(e.number, c.error) << c.line;
    }
  }
}

}  // namespace
