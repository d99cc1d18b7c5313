// cad/translate: the state of the mold executor that outlives one command:
// the cut list of "KeepInnerPart", filled by its first phase or, in a
// replay, by the records -79 read before the command.
#pragma once

#include <array>
#include <cstdint>

namespace tamsu::translate {

inline constexpr int16_t kFrameCuts = 512;  // entries of the FrameCutList

// One cut of a mold by a frame. First and Last are element ids of mold
// vertices of the CurrentLayer; the fractions are measured between numbered
// vertices so that a replay cuts every size at the same place.
struct FrameCut {
  int16_t Kind = 0;   // 1 head, 2 tail, 3 middle cut; 0 given up
  int16_t First = 0;  // the first numbered vertex of the outside run
  int16_t Last = 0;   // its last numbered vertex
  float Enter = 0;    // where the mold enters: the fraction from Last to the numbered vertex after it
  float Leave = 0;    // where it leaves: the fraction back from First to the numbered vertex before it
};

struct MoldState {
  int16_t FrameCutCount = 0;                   // entries 1..FrameCutCount in use
  std::array<FrameCut, kFrameCuts + 1> FrameCuts{};  // entry 0 unused
};

}  // namespace tamsu::translate
