// The link arrays with their list ends, and the value helpers.
#include <gtest/gtest.h>

#include <vector>

#include "common/vb_error.h"
#include "geometry/tools_implementation.h"

namespace {

TEST(LinkArrays, FreshObjectHoldsZeros) {
  vorlix::ToolsImplementation t;
  EXPECT_EQ(t.oHead(), 0);
  EXPECT_EQ(t.oTail(), 0);
  const vorlix::LinkArray bw = t.oBw(), fw = t.oFw();
  ASSERT_EQ(bw.v.size(), 65536u);
  ASSERT_EQ(fw.v.size(), 65536u);
  EXPECT_EQ(bw.v, std::vector<int16_t>(65536, 0));
  EXPECT_EQ(fw.v, std::vector<int16_t>(65536, 0));
}

TEST(LinkArrays, InitTamsuLinksEveryIndexButZero) {
  vorlix::ToolsImplementation t;
  int16_t f = 7;
  t.InitTamsu(f);
  EXPECT_EQ(f, 7);  // accepted and ignored
  EXPECT_EQ(t.oHead(), 1);
  EXPECT_EQ(t.oTail(), -1);
  const vorlix::LinkArray bw = t.oBw(), fw = t.oFw();
  // The joints: over 0, at 0, and where the ring wraps from 32767 to -32768.
  const struct { int i; int16_t next, prev; } kJoints[] = {
      {1, 2, -1},          {-1, 1, -2},           {0, 0, 0},       {2, 3, 1},
      {32767, -32768, 32766}, {-32768, -32767, 32767}, {32766, 32767, 32765},
      {-32767, -32766, -32768},
  };
  for (const auto& k : kJoints) {
    EXPECT_EQ(bw[k.i], k.next) << k.i;
    EXPECT_EQ(fw[k.i], k.prev) << k.i;
  }
  // One ring over 65,535 indexes, handed out 1, 2, 3 ... and never meeting 0;
  // the backward array is its exact inverse.
  std::vector<bool> seen(65536, false);
  int count = 0, i = t.oHead();
  do {
    ASSERT_NE(i, 0);
    ASSERT_FALSE(seen[static_cast<size_t>(i + 32768)]) << i;
    seen[static_cast<size_t>(i + 32768)] = true;
    ASSERT_EQ(fw[bw[i]], i) << i;
    ++count;
    i = bw[i];
  } while (i != t.oHead());
  EXPECT_EQ(count, 65535);
  EXPECT_EQ(fw[t.oHead()], t.oTail());
}

TEST(LinkArrays, ReadsAndStoresAreCopies) {
  vorlix::ToolsImplementation t;
  int16_t f = 0;
  t.InitTamsu(f);
  vorlix::LinkArray taken = t.oBw();
  taken[5] = 99;
  EXPECT_EQ(t.oBw()[5], 6) << "a change to a copy reached the object";

  vorlix::LinkArray given = t.oFw();
  given[5] = 42;
  t.set_oFw(given);
  given[5] = 43;
  EXPECT_EQ(t.oFw()[5], 42) << "the object kept the caller's array, not a copy";

  t.set_oBw(taken);
  EXPECT_EQ(t.oBw()[5], 99);
  t.InitTamsu(f);  // every call rebuilds from scratch
  EXPECT_EQ(t.oBw()[5], 6);
  EXPECT_EQ(t.oFw()[5], 4);
}

TEST(LinkArrays, ArrayOfWrongShapeIsRefused) {
  vorlix::ToolsImplementation t;
  int16_t f = 0;
  t.InitTamsu(f);
  vorlix::LinkArray shortArray;
  shortArray.v.resize(10);
  for (auto set : {&vorlix::Tools::set_oBw, &vorlix::Tools::set_oFw}) {
    try {
      (t.*set)(shortArray);
      ADD_FAILURE() << "a 10-entry link array was accepted";
    } catch (const vb::Error& e) {
      EXPECT_EQ(e.number, vb::kErrTypeMismatch);
    }
  }
  EXPECT_EQ(t.oBw()[32767], -32768);
  EXPECT_EQ(t.oFw()[-32768], 32767);
}

TEST(LinkArrays, ListEndsAreWritable) {
  vorlix::ToolsImplementation t;
  t.set_oHead(-5);
  t.set_oTail(32767);
  EXPECT_EQ(t.oHead(), -5);
  EXPECT_EQ(t.oTail(), 32767);
}

TEST(ValueHelpers, CuintReadsIndexAsUnsigned) {
  const struct { int16_t v; int32_t want; } kCases[] = {
      {1, 1}, {32767, 32767}, {0, 65536}, {-1, 65535}, {-32768, 32768},
  };
  vorlix::ToolsImplementation t;
  for (const auto& k : kCases) EXPECT_EQ(t.Cuint(k.v), k.want) << k.v;
}

TEST(ValueHelpers, ReintFoldsBackOrOverflows) {
  const struct { int32_t v; int16_t want; } kCases[] = {
      {65536, 0}, {65535, -1}, {32768, -32768}, {32767, 32767}, {-5, -5}, {-32768, -32768},
      {98303, 32767},  // the largest that folds
  };
  vorlix::ToolsImplementation t;
  for (const auto& k : kCases) EXPECT_EQ(t.Reint(k.v), k.want) << k.v;
  for (int32_t v : {98304, 200000, -32769, -100000}) {
    try {
      t.Reint(v);
      ADD_FAILURE() << v << " did not overflow";
    } catch (const vb::Error& e) {
      EXPECT_EQ(e.number, vb::kErrOverflow) << v;
      EXPECT_EQ(e.description, "Overflow");
    }
  }
}

TEST(ValueHelpers, SwapPtOrdersSpanOnClosedChain) {
  const struct { int16_t add, pt1, pt2, want1, want2; } kCases[] = {
      {10, 7, 1, 7, 10},  // ordered, then from point 1 past the middle: to the end
      {10, 1, 5, 1, 5},   // exactly the middle stays
      {9, 1, 5, 5, 9},    // the half is 4.5, not 4
      {10, 2, 9, 2, 9},   // not from point 1
      {10, 9, 2, 2, 9},
      {10, 3, 3, 3, 3},
  };
  vorlix::ToolsImplementation t;
  for (const auto& k : kCases) {
    int16_t a = k.pt1, b = k.pt2;
    t.SwapPt(k.add, a, b);
    EXPECT_EQ(a, k.want1) << k.add << " " << k.pt1 << " " << k.pt2;
    EXPECT_EQ(b, k.want2) << k.add << " " << k.pt1 << " " << k.pt2;
  }
}

TEST(ValueHelpers, SwapExchanges) {
  vorlix::ToolsImplementation t;
  float a = 1.5f, b = -2.25f;
  t.Swap(a, b);
  EXPECT_EQ(a, -2.25f);
  EXPECT_EQ(b, 1.5f);
  int16_t i = 3, j = -32768;
  t.SwapI(i, j);
  EXPECT_EQ(i, -32768);
  EXPECT_EQ(j, 3);
}

}  // namespace
