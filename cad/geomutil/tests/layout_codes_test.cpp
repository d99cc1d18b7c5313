// The screen-layout dialog's list codes: every picture index of each array
// against the button or picture it stands for, and the indexes beside them.
#include <gtest/gtest.h>

#include <vector>

#include "cad/geomutil/layout_codes.h"

namespace {

using namespace tamsu::geomutil;

struct Table {
  const char* name;
  int16_t (*code)(int16_t);
  int16_t first;               // index of want[0]
  std::vector<int16_t> want;   // results from `first` on; 0 = outside the table
};

TEST(LayoutCodes, EveryPictureIndexGivesItsButtonOrPicture) {
  const Table tables[] = {
      {"A", ScreenListCodeA, -1,
       {0, 1, 2, 4, 5, 6, 8, 9, 11, 12, 13, 15, 16, 17, 19, 20, 21, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32,
        33, 34, 36, 38, 39, 40, 41, 43, 0}},
      {"B", ScreenListCodeB, -1,
       {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 19, 20, 21, 22, 23, 24, 25, 26, 28, 29, 30,
        31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 42, 44, 45, 46, 0}},
      {"C", ScreenListCodeC, -1,
       {0, 22, 23, 24, 25, 26, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 18, 19, 20, 21, 22, 23, 24, 26,
        27, 28, 29, 31, 32, 34, 35, 0}},
      {"D", ScreenListCodeD, -1,
       {0, 1, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35,
        37, 40, 44, 46, 48, 50, 52, 54, 56, 58, 59, 60, 61, 67, 66, 65, 0}},
      {"E", ScreenListCodeE, -1, {0, 2, 5, 13, 16, 19, 0}},
  };
  for (const Table& t : tables) {
    for (size_t i = 0; i < t.want.size(); ++i) {
      const auto index = static_cast<int16_t>(t.first + static_cast<int>(i));
      EXPECT_EQ(t.code(index), t.want[i]) << "ScreenListCode" << t.name << "(" << index << ")";
    }
    EXPECT_EQ(t.code(INT16_MIN), 0) << t.name;
    EXPECT_EQ(t.code(INT16_MAX), 0) << t.name;
  }
}

}  // namespace
