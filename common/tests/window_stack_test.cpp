// The stack of a program's floating windows: recording keeps the first
// place, forgetting closes the gap, a full stack records nothing, and a
// pass is taken once in its order.
#include "common/vb_window_stack.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

struct Stack {
  int16_t count = 0;
  std::array<int16_t, 5> slots{};  // room for four
  vb::WindowPass Do(int16_t n, int16_t highest = 21) { return vb::UpdateWindowStack(slots, count, highest, n); }
  std::vector<int16_t> Held() const { return {slots.begin() + 1, slots.begin() + 1 + count}; }
};

TEST(WindowStack, RecordsOnceForgetsAndKeepsWithinItsSlots) {
  const struct {
    const char* what;
    std::vector<int16_t> calls;
    std::vector<int16_t> held;
  } kCases[] = {
      {"in the order recorded, once", {11, 3, 6, 3}, {11, 3, 6}},
      {"forgetting closes the gap", {11, 3, 6, -3}, {11, 6}},
      {"forgetting what is not there", {11, -3, -11, -11}, {}},
      {"window 1 forgotten like any other", {1, 6, -1}, {6}},
      {"beyond the highest number", {22, -22, 0, -999, -998, 1000}, {}},
      {"a full stack records nothing more", {1, 2, 3, 4, 5}, {1, 2, 3, 4}},
      {"room again after a window goes", {1, 2, 3, 4, -2, 5}, {1, 3, 4, 5}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Stack s;
    for (int16_t n : c.calls) s.Do(n);
    EXPECT_EQ(s.Held(), c.held);
    for (size_t i = c.held.size() + 1; i < s.slots.size(); ++i) EXPECT_EQ(s.slots[i], 0) << i;
  }
}

TEST(WindowStack, PassesShowOldestFirstAndHideNewestFirst) {
  Stack s;
  for (int16_t n : {11, 3, 6}) EXPECT_EQ(s.Do(n), vb::WindowPass::None);
  EXPECT_EQ(s.Do(vb::kShowAllWindows), vb::WindowPass::Show);
  EXPECT_EQ(s.Do(vb::kHideAllWindows), vb::WindowPass::Hide);
  EXPECT_EQ(s.Held(), (std::vector<int16_t>{11, 3, 6})) << "a pass forgets nothing";
  EXPECT_EQ(vb::WindowPassOrder(s.slots, s.count, vb::WindowPass::Show), (std::vector<int16_t>{11, 3, 6}));
  EXPECT_EQ(vb::WindowPassOrder(s.slots, s.count, vb::WindowPass::Hide), (std::vector<int16_t>{6, 3, 11}));
  EXPECT_TRUE(vb::WindowPassOrder(s.slots, s.count, vb::WindowPass::None).empty());
  // A count past the slots (a damaged state) reads as their end.
  s.count = 99;
  EXPECT_EQ(vb::WindowPassOrder(s.slots, s.count, vb::WindowPass::Show).size(), 4u);
  EXPECT_EQ(s.Do(7), vb::WindowPass::None);
}

}  // namespace
