// platform/plot_handover: SetPlot.Stp under its lock file, and the
// instance lock. The contract is in plot_handover.h.
#include "platform/plot_handover.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "common/vb_error.h"
#include "common/vb_text_file.h"
#include "platform/paths.h"
#include "platform/system.h"

namespace platform {

namespace {

constexpr int32_t kLockPollMs = 20;  // between tries for a lock another program holds

// Opens (making it when missing) a lock file; -1 with the reason in *error.
int OpenLockFile(std::string_view windowsPath, std::string* error) {
  const std::filesystem::path host = HostPath(windowsPath);
  const int fd = ::open(host.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0 && error) *error = "The lock file " + std::string(windowsPath) + " cannot be opened: " + std::strerror(errno);
  return fd;
}

}  // namespace

// -------------------------------------------------------------- hand-over --

bool PlotHandOver::Lock() {
  Error.clear();
  if (fd_ >= 0) return true;
  const int fd = OpenLockFile(kPlotHandOverLockFile, &Error);
  if (fd < 0) return false;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(waitMs_);
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      fd_ = fd;
      return true;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) {
      Error = "The lock file " + std::string(kPlotHandOverLockFile) + " cannot be locked: " + std::strerror(errno);
      ::close(fd);
      return false;
    }
    if (Clock::now() >= deadline) {
      ::close(fd);
      return false;
    }
    Sleep(kLockPollMs);
  }
}

void PlotHandOver::Release() {
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

bool PlotHandOver::Read() {
  Found = {};
  FoundReadable = false;
  try {
    vb::TextReader r(kPlotHandOverFile);
    r.Input(Found.PlotPortCode, Found.PlotterType, Found.PlotHandOverBusy);
    FoundReadable = true;
    r.Input(Found.SerialSettings);
  } catch (const vb::Error&) {
    // Missing or short: what line 1 gave stands; without line 1 it is not busy.
    if (!FoundReadable) Found = {};
  }
  return FoundReadable;
}

bool PlotHandOver::Write(const PlotHandOverRecord& record) {
  Error.clear();
  try {
    vb::TextWriter w(kPlotHandOverFile, vb::TextWriter::Mode::Replace);
    w.Write(record.PlotPortCode, record.PlotterType, record.PlotHandOverBusy);
    w.Write(record.SerialSettings, "", "");
    w.Close();
    return true;
  } catch (const vb::Error& e) {
    Error = std::string(kPlotHandOverFile) + ": " + e.description;
    return false;
  }
}

namespace {

// The start time of a running process in clock ticks since boot (field 22 of
// /proc/<pid>/stat), which tells a process from a later one given its pid;
// -1 when there is no such process.
int64_t ProcessStart(int32_t pid) {
  std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
  if (!f) return -1;
  char buf[1024];
  const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  buf[n] = 0;
  // The name (field 2) is in parentheses and may hold anything: count the
  // fields after its last ')'.
  const char* p = std::strrchr(buf, ')');
  if (!p) return -1;
  int field = 2;
  for (++p; *p && field < 22; ++p)
    if (*p == ' ') ++field;
  return field == 22 ? std::strtoll(p, nullptr, 10) : -1;
}

}  // namespace

void PlotHandOver::MarkHolder() {
  try {
    vb::TextWriter w(kPlotHandOverHolderFile, vb::TextWriter::Mode::Replace);
    const int32_t pid = static_cast<int32_t>(::getpid());
    w.Write(pid, std::to_string(ProcessStart(pid)));
    w.Close();
  } catch (const vb::Error&) {
    // Without the holder file the mark is taken as held, as before.
  }
}

void PlotHandOver::ClearHolder() {
  std::error_code ignored;
  std::filesystem::remove(HostPath(kPlotHandOverHolderFile), ignored);
}

int32_t PlotHandOver::GoneHolder() const {
  int32_t pid = 0;
  std::string start;
  try {
    vb::TextReader r(kPlotHandOverHolderFile);
    r.Input(pid, start);
  } catch (const vb::Error&) {
    return 0;
  }
  if (pid <= 0) return 0;
  if (::kill(pid, 0) == 0 || errno == EPERM) {
    // A process of that pid runs: the holder unless it started later.
    const int64_t now = ProcessStart(pid);
    if (now < 0 || start.empty() || start == std::to_string(now)) return 0;
  }
  return pid;
}

std::optional<PlotHandOverRecord> ReadPlotHandOver(int32_t lockWaitMs, std::string* error, bool claim,
                                                   int32_t* staleHolder) {
  if (staleHolder) *staleHolder = 0;
  PlotHandOver h(lockWaitMs);
  if (!h.Lock()) {
    if (error) *error = h.Error.empty() ? std::string(kPlotHandOverFile) + " is locked by another program" : h.Error;
    return std::nullopt;
  }
  if (!h.Read()) {
    if (error) *error = std::string(kPlotHandOverFile) + " is missing or cannot be read";
    return std::nullopt;
  }
  if (claim && h.Found.PlotHandOverBusy != 0) {
    if (staleHolder) *staleHolder = h.GoneHolder();
    h.MarkHolder();
  }
  return h.Found;
}

// ---------------------------------------------------------- instance lock --

InstanceLock& InstanceLock::operator=(InstanceLock&& o) noexcept {
  if (this != &o) {
    Release();
    fd_ = o.fd_;
    file_ = std::move(o.file_);
    o.fd_ = -1;
  }
  return *this;
}

void InstanceLock::Release() {
  if (fd_ < 0) return;
  // Removed while still held: a program starting now either finds no file
  // and makes its own, or locks this one after it is gone and tries again.
  std::error_code ignored;
  std::filesystem::remove(file_, ignored);
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

std::optional<InstanceLock> TakeInstanceLock(std::string_view program) {
  InstanceLock lock;
  const std::string file = "C:\\ProTamsu\\Temp\\" + std::string(program) + ".lck";
  // A lock taken on a file that its holder removed on ending holds nothing:
  // the lock is taken again on the file now at the path.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const int fd = OpenLockFile(file, nullptr);
    if (fd < 0) return lock;  // no Temp folder yet: no work files to keep apart
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);
      return std::nullopt;
    }
    struct stat held {}, named {};
    if (::fstat(fd, &held) == 0 && ::stat(HostPath(file).c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino) {
      lock.fd_ = fd;
      lock.file_ = HostPath(file);
      return lock;
    }
    ::close(fd);
  }
  return std::nullopt;
}

}  // namespace platform
