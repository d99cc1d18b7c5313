// common: the stack of a program's floating windows. Each program numbers
// its tool and pop-up windows (its own table); a window records its number
// when it is shown and forgets it when it is unloaded, so that a modal box
// can hide them all first and show them again afterwards in the same order.
// The stack is entries 1..count of a program's slots (entry 0 unused), each
// number at most once, in the order recorded; it opens and looks up no
// window itself: the program does, in the order a pass gives.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vb {

inline constexpr int16_t kHideAllWindows = -999;
inline constexpr int16_t kShowAllWindows = 0;

enum class WindowPass : uint8_t { None, Show, Hide };

// n in 1..highest records n (once: a recorded window keeps its place;
// nothing when the slots are full); -highest..-1 forgets -n, the later
// entries moving up; 0 asks for the show pass, -999 for the hide pass. Other
// values do nothing.
WindowPass UpdateWindowStack(std::span<int16_t> slots, int16_t& count, int16_t highest, int16_t n);

// The windows of a pass in its order: oldest first to show, newest first to
// hide. Taken once, before the pass: a window that a show or hide records or
// forgets meanwhile does not change the pass.
std::vector<int16_t> WindowPassOrder(std::span<const int16_t> slots, int16_t count, WindowPass pass);

}  // namespace vb
