// platform: the computer's bell (bell.h).
#include "platform/bell.h"

#include <unistd.h>

#include <atomic>

namespace platform {

namespace {
std::atomic<int64_t> rung{0};
std::atomic<WindowBell> windowBell{nullptr};
}  // namespace

void SetWindowBell(WindowBell ring) { windowBell.store(ring); }

void Beep() {
  ++rung;
  // A program started from its desktop entry has no terminal: the window
  // system rings for it.
  if (const WindowBell ring = windowBell.load()) {
    ring();
    return;
  }
  if (::isatty(STDERR_FILENO) == 1) {
    const char bell = '\a';
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, &bell, 1);
  }
}

int64_t BeepCount() { return rung.load(); }

}  // namespace platform
