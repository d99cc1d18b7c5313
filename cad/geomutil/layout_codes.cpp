// cad/geomutil: the list codes of the screen-layout dialog (see layout_codes.h).
#include "cad/geomutil/layout_codes.h"

#include <span>

namespace tamsu::geomutil {

namespace {

// Indexes first..last give index + offset.
struct Run {
  int16_t first, last, offset;
};

int16_t ByRuns(std::span<const Run> runs, int16_t index) {
  for (const Run& r : runs)
    if (index >= r.first && index <= r.last) return static_cast<int16_t>(index + r.offset);
  return 0;
}

// A single index is a run of one; its offset is the result minus the index.
constexpr Run kCodeA[] = {
    {0, 1, 1}, {2, 4, 2}, {5, 6, 3}, {7, 9, 4}, {10, 12, 5}, {13, 15, 6},
    {16, 27, 7}, {28, 28, 8}, {29, 32, 9}, {33, 33, 10},
};
constexpr Run kCodeB[] = {
    {0, 0, 1}, {1, 11, 2}, {12, 14, 3}, {15, 22, 4}, {23, 35, 5}, {36, 36, 6}, {37, 39, 7},
};
constexpr Run kCodeC[] = {
    {0, 4, 22}, {20, 26, -2}, {27, 30, -1}, {31, 32, 0}, {33, 34, 1},
};
// From index 23 on the ParaList pictures are spread out and, at the end, run
// backwards.
constexpr Run kCodeD[] = {
    {0, 0, 1}, {1, 22, 12}, {23, 23, 12}, {24, 24, 13}, {25, 25, 15}, {26, 26, 18},
    {27, 27, 19}, {28, 28, 20}, {29, 29, 21}, {30, 30, 22}, {31, 31, 23}, {32, 32, 24},
    {33, 36, 25}, {37, 37, 30}, {38, 38, 28}, {39, 39, 26},
};
constexpr Run kCodeE[] = {
    {0, 0, 2}, {1, 1, 4}, {2, 2, 11}, {3, 3, 13}, {4, 4, 15},
};

}  // namespace

int16_t ScreenListCodeA(int16_t index) { return ByRuns(kCodeA, index); }
int16_t ScreenListCodeB(int16_t index) { return ByRuns(kCodeB, index); }
int16_t ScreenListCodeC(int16_t index) { return ByRuns(kCodeC, index); }
int16_t ScreenListCodeD(int16_t index) { return ByRuns(kCodeD, index); }
int16_t ScreenListCodeE(int16_t index) { return ByRuns(kCodeE, index); }

}  // namespace tamsu::geomutil
