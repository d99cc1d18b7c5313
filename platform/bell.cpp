// platform: the computer's bell (bell.h).
#include "platform/bell.h"

#include <unistd.h>

#include <atomic>

namespace platform {

namespace {
std::atomic<int64_t> rung{0};
}

void Beep() {
  ++rung;
  if (::isatty(STDERR_FILENO) == 1) {
    const char bell = '\a';
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, &bell, 1);
  }
}

int64_t BeepCount() { return rung.load(); }

}  // namespace platform
