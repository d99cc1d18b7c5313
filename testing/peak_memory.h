// testing: the peak memory a piece of work takes, read from getrusage in a
// forked child, so that what earlier tests left behind does not count.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>

namespace protamsu::testing {

inline int64_t PeakKilobytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

struct ForkedPeak {
  int64_t grownKb = -1;  // the child's peak growth over its start; -1 it died
  int64_t verdict = 0;   // what `work` returned
};
// Runs `work` (returning a verdict) in a child process and reports its
// peak growth and verdict.
template <typename Work>
ForkedPeak PeakOfForked(Work&& work) {
  ForkedPeak r;
  int out[2];
  if (pipe(out) != 0) return r;
  const pid_t child = fork();
  if (child < 0) return r;
  if (child == 0) {
    close(out[0]);
    const int64_t before = PeakKilobytes();
    const int64_t verdict = work();
    const int64_t report[2] = {PeakKilobytes() - before, verdict};
    (void)!write(out[1], report, sizeof report);
    _exit(0);
  }
  close(out[1]);
  int64_t report[2] = {-1, 0};
  if (read(out[0], report, sizeof report) == static_cast<ssize_t>(sizeof report)) r = {report[0], report[1]};
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return r;
}

}  // namespace protamsu::testing
