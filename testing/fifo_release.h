// testing: a writer standing by a FIFO a reader must refuse. Should a reader
// open it all the same and wait, the writer opens it after two seconds and
// lets it go, so the test ends (and fails on its time) instead of hanging.
// The writer stops when the scope ends.
//
//   { FifoRelease release(fifo); EXPECT_FALSE(Read(fifo)); }
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace protamsu::testing {

class FifoRelease {
 public:
  explicit FifoRelease(std::string path) : path_(std::move(path)), writer_([this] { Release(); }) {}
  ~FifoRelease() {
    done_ = true;
    writer_.join();
  }
  FifoRelease(const FifoRelease&) = delete;
  FifoRelease& operator=(const FifoRelease&) = delete;

 private:
  void Release() {
    using namespace std::chrono;
    const auto until = steady_clock::now() + seconds(2);
    while (!done_ && steady_clock::now() < until) std::this_thread::sleep_for(milliseconds(10));
    while (!done_) {
      const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
      std::this_thread::sleep_for(milliseconds(10));
    }
  }
  std::string path_;
  std::atomic<bool> done_{false};
  std::thread writer_;  // last: it starts once the rest stands
};

}  // namespace protamsu::testing
