// platform/files: file lists and whole-file copies (files.h).
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "common/vb_text_file.h"

namespace fs = std::filesystem;

namespace platform {

bool ListFiles(const fs::path& folder, std::vector<std::string>* names, std::string* why) {
  names->clear();
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return *why = folder.string() + ": " + ec.message(), false;
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code kind;
    if (!name.empty() && name[0] != '.' && it->is_regular_file(kind)) names->push_back(name);
  }
  if (ec) return names->clear(), *why = folder.string() + ": " + ec.message(), false;
  std::sort(names->begin(), names->end());
  return true;
}

namespace {

// Closes a descriptor when it goes.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

bool WriteAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      if (w == 0) errno = EIO;
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

}  // namespace

// The temporaries are the text writer's own kind, so that a save clears
// those a killed save of the same file left.
bool WriteWholeFile(const fs::path& file, std::string_view bytes, unsigned mode, std::string* why) {
  fs::path temp;
  const int fd = vb::OpenTemporaryFileBeside(file, temp);
  if (fd < 0) return *why = file.string() + " cannot be written: " + std::strerror(errno), false;
  int e = WriteAll(fd, bytes.data(), bytes.size()) ? 0 : errno;
  if (e == 0 && ::fchmod(fd, static_cast<mode_t>(mode)) != 0) e = errno;
  if (::close(fd) != 0 && e == 0) e = errno;
  if (e == 0 && std::rename(temp.c_str(), file.c_str()) != 0) e = errno;
  if (e != 0) ::unlink(temp.c_str());
  vb::ReleaseTemporaryFile(temp);
  if (e != 0) return *why = file.string() + " cannot be written: " + std::strerror(e), false;
  return true;
}

bool CopyFileKeepingTimes(const fs::path& source, const fs::path& target, std::string* why) {
  Fd in;
  in.fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in.fd < 0) return *why = source.string() + " cannot be read: " + std::strerror(errno), false;
  struct stat from {};
  if (::fstat(in.fd, &from) != 0 || !S_ISREG(from.st_mode))
    return *why = source.string() + " is not a file", false;
  struct stat to {};
  if (::stat(target.c_str(), &to) == 0) {
    if (S_ISDIR(to.st_mode)) return *why = target.string() + " is a folder", false;
    if ((to.st_mode & 0222) == 0) return *why = target.string() + " is read-only", false;
    if (to.st_dev == from.st_dev && to.st_ino == from.st_ino)
      return *why = source.string() + " cannot be copied onto itself", false;
  }

  fs::path temp;
  Fd out;
  out.fd = vb::OpenTemporaryFileBeside(target, temp);
  if (out.fd < 0) return *why = target.string() + " cannot be written: " + std::strerror(errno), false;
  struct Released {
    const fs::path& temp;
    ~Released() { vb::ReleaseTemporaryFile(temp); }
  } released{temp};
  int e = 0;
  bool reading = false;  // the error came from the source
  char buffer[1 << 16];
  for (;;) {
    const ssize_t r = ::read(in.fd, buffer, sizeof buffer);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      e = errno;
      reading = true;
      break;
    }
    if (r == 0) break;
    if (!WriteAll(out.fd, buffer, static_cast<size_t>(r))) {
      e = errno;
      break;
    }
  }
  if (e == 0 && ::fchmod(out.fd, from.st_mode & 07777) != 0) e = errno;
  const struct timespec times[2] = {from.st_atim, from.st_mtim};
  if (e == 0 && ::futimens(out.fd, times) != 0) e = errno;
  if (::close(out.fd) != 0 && e == 0) e = errno;
  out.fd = -1;
  if (e == 0 && std::rename(temp.c_str(), target.c_str()) != 0) e = errno;
  if (e != 0) {
    ::unlink(temp.c_str());
    if (reading) return *why = source.string() + " cannot be read: " + std::strerror(e), false;
    return *why = target.string() + " cannot be written: " + std::strerror(e), false;
  }
  return true;
}

}  // namespace platform
