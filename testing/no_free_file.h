// testing: no file can be opened for the length of a scope. The open-file
// limit is set to the lowest free descriptor, so the next open fails as on
// a file that cannot be read; it works for root too, which a file's
// permissions do not stop. The limit comes back at the end of the scope.
// The sanitizers open files of their own meanwhile: a case using it runs in
// the normal pass only.
//
//   { NoFreeFile none; EXPECT_FALSE(ReadPieceText(p, 3)); }
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

namespace protamsu::testing {

class NoFreeFile {
 public:
  NoFreeFile() {
    EXPECT_EQ(getrlimit(RLIMIT_NOFILE, &saved_), 0);
    const int next = ::open("/dev/null", O_RDONLY);  // the lowest free descriptor
    EXPECT_GE(next, 0);
    if (next < 0) return;
    ::close(next);
    rlimit few = saved_;
    few.rlim_cur = static_cast<rlim_t>(next);
    EXPECT_EQ(setrlimit(RLIMIT_NOFILE, &few), 0);
    on_ = true;
  }
  ~NoFreeFile() {
    if (on_) setrlimit(RLIMIT_NOFILE, &saved_);
  }
  NoFreeFile(const NoFreeFile&) = delete;
  NoFreeFile& operator=(const NoFreeFile&) = delete;

 private:
  bool on_ = false;
  rlimit saved_{};
};

}  // namespace protamsu::testing
