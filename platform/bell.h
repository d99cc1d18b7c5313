// platform: the computer's bell. Beep rings it once: the window system's
// bell while a window backend has set one (SetWindowBell), otherwise the
// terminal's bell character on the standard error when that is a terminal.
// BeepCount tells how often it rang since the program started, for tests.
#pragma once

#include <cstdint>

namespace platform {

// Rings the window system's bell; set by the window backend for as long as
// it runs, nullptr when it ends. Called from any thread.
using WindowBell = void (*)();
void SetWindowBell(WindowBell ring);

void Beep();
int64_t BeepCount();

}  // namespace platform
