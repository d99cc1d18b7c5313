// cad/drafting: the drafting commands' state that the lower subsystems read.
// The CrossingList holds the crossings of a line with an outline (or points
// located on it) as the last search left them; the crossing searches fill
// it, the pick validation's rule "Ino > 1" and the command engine's undo of
// the crossing entry operations read it.
#pragma once

#include <array>
#include <cstdint>

namespace tamsu::drafting {

inline constexpr int kCrossingListSize = 512;

struct CrossingList {
  int16_t Count = 0;                            // entries 1..Count; 1 and 2 the pair a search chose
  std::array<float, kCrossingListSize + 1> X{}, Y{};  // entry 0 unused
};

}  // namespace tamsu::drafting
