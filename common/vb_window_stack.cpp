// common: the stack of a program's floating windows (vb_window_stack.h).
#include "common/vb_window_stack.h"

#include <algorithm>

namespace vb {

WindowPass UpdateWindowStack(std::span<int16_t> slots, int16_t& count, int16_t highest, int16_t n) {
  // A count the slots cannot hold is read as the slots' end.
  const int16_t last = static_cast<int16_t>(std::clamp<ptrdiff_t>(count, 0, std::ssize(slots) - 1));
  if (n == kShowAllWindows) return WindowPass::Show;
  if (n == kHideAllWindows) return WindowPass::Hide;
  if (n >= 1 && n <= highest) {
    for (int16_t i = 1; i <= last; ++i)
      if (slots[static_cast<size_t>(i)] == n) return WindowPass::None;
    if (last + 1 >= std::ssize(slots)) return WindowPass::None;
    count = static_cast<int16_t>(last + 1);
    slots[static_cast<size_t>(count)] = n;
  } else if (n >= -highest && n <= -1) {
    for (int16_t i = 1; i <= last; ++i) {
      if (slots[static_cast<size_t>(i)] != -n) continue;
      for (int16_t j = i; j < last; ++j) slots[static_cast<size_t>(j)] = slots[static_cast<size_t>(j + 1)];
      slots[static_cast<size_t>(last)] = 0;
      count = static_cast<int16_t>(last - 1);
      break;
    }
  }
  return WindowPass::None;
}

std::vector<int16_t> WindowPassOrder(std::span<const int16_t> slots, int16_t count, WindowPass pass) {
  std::vector<int16_t> order;
  if (pass == WindowPass::None) return order;
  const int16_t last = static_cast<int16_t>(std::clamp<ptrdiff_t>(count, 0, std::ssize(slots) - 1));
  for (int16_t i = 1; i <= last; ++i) order.push_back(slots[static_cast<size_t>(i)]);
  if (pass == WindowPass::Hide) std::reverse(order.begin(), order.end());
  return order;
}

}  // namespace vb
