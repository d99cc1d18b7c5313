// testing: a full disk for the length of a scope. A file size limit stands
// in for it (a write past `bytes` fails as on a full disk, and the signal
// the limit raises is ignored); it works for root too, which a read-only
// folder does not stop. The limit and the signal's handling come back at
// the end of the scope.
//
//   { FullDisk full(200); EXPECT_FALSE(WriteSizeFile(p, 1)); }
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

namespace protamsu::testing {

class FullDisk {
 public:
  explicit FullDisk(rlim_t bytes, bool on = true) {
    if (!on) return;
    EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &saved_), 0);
    handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved_;
    small.rlim_cur = bytes;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    on_ = true;
  }
  ~FullDisk() {
    if (!on_) return;
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, handler_);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

 private:
  bool on_ = false;
  rlimit saved_{};
  void (*handler_)(int) = SIG_DFL;
};

}  // namespace protamsu::testing
