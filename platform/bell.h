// platform: the computer's bell. Beep rings it once (the terminal's bell
// character on the standard error when that is a terminal); BeepCount tells
// how often it rang since the program started, for tests.
#pragma once

#include <cstdint>

namespace platform {

void Beep();
int64_t BeepCount();

}  // namespace platform
