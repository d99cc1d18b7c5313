// The assortment flags and the copy code list.
#include "marker/files/assort_flags.h"

#include <gtest/gtest.h>

#include <memory>

#include "marker/program.h"

namespace {

using marker::Program;

TEST(VudoAssortFlags, CopyFlagsFollowTheMirrorMarksAndTheLimitTheStockLine) {
  auto p = std::make_unique<Program>();
  auto& m = p->pieces;
  marker::files::FillCopyCodeList(*p);  // no lines: nothing
  EXPECT_EQ(m.CopyNumberLimit, 0);
  m.AssortLineCount = 2;
  m.Line(1).LinePieceCount = 12;
  m.Line(2).LinePieceCount = 3;
  m.SlotMirror(2, 1) = -1;
  m.SlotMirror(3, 2) = -1;
  m.SlotCopyFlag(1, 1) = 7;
  const struct {
    int16_t stockLine, limit;
  } cases[] = {{0, 200}, {1, 188}, {2, 197}};
  for (const auto& c : cases) {
    m.CurrentStyleCode = c.stockLine;
    marker::files::FillCopyCodeList(*p);
    EXPECT_EQ(m.CopyNumberLimit, c.limit) << c.stockLine;
  }
  EXPECT_EQ(m.SlotCopyFlag(1, 1), 1);
  EXPECT_EQ(m.SlotCopyFlag(2, 1), -1);
  EXPECT_EQ(m.SlotCopyFlag(12, 1), 1);
  EXPECT_EQ(m.SlotCopyFlag(3, 2), -1);
}

TEST(VudoAssortFlags, ResetClearsEveryCodesCountAndChange) {
  auto p = std::make_unique<Program>();
  auto& m = p->pieces;
  m.GarmentCodeCount = 2;
  m.AssortMode = 1;
  m.Code(1).CodeAssortCount = 3, m.Code(2).CodeAssortDelta = -1;
  m.Code(3).CodeAssortCount = 9;  // not a code in use
  marker::files::ResetAssortFlags(*p);
  EXPECT_EQ(m.AssortMode, 0);
  EXPECT_EQ(m.Code(1).CodeAssortCount, 0);
  EXPECT_EQ(m.Code(2).CodeAssortDelta, 0);
  EXPECT_EQ(m.Code(3).CodeAssortCount, 9);
}

}  // namespace
