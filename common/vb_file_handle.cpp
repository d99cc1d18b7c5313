// common: open files and their run-time errors (see vb_file_handle.h).
#include "common/vb_file_handle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "common/vb_error.h"

namespace vb {

namespace fs = std::filesystem;

void RaiseOpenError(const fs::path& hostPath, int err) {
  switch (err) {
    case ENOENT: {
      std::error_code ec;
      const fs::path folder = hostPath.parent_path();
      if (!folder.empty() && !fs::is_directory(folder, ec)) Raise(kErrPathNotFound);
      Raise(kErrFileNotFound);
    }
    case ENOTDIR: Raise(kErrPathNotFound);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY: Raise(kErrPathFileAccess);
    case EMFILE:
    case ENFILE: Raise(kErrTooManyFiles);
    case ENOSPC:
    case EDQUOT: Raise(kErrDiskFull);
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ: Raise(kErrBadFileName);
    default: Raise(kErrDeviceIo);
  }
}

void RaiseIoError(int err) {
  if (err == ENOSPC || err == EDQUOT || err == EFBIG) Raise(kErrDiskFull);
  if (err == EBADF) Raise(kErrPathFileAccess);  // a write to a file opened for reading
  Raise(kErrDeviceIo);
}

FileHandle::FileHandle(const fs::path& hostPath, Open how) : path_(hostPath) {
  int flags = O_CLOEXEC;
  switch (how) {
    case Open::Read: flags |= O_RDONLY; break;
    case Open::Write: flags |= O_WRONLY | O_CREAT | O_TRUNC; break;
    case Open::Append: flags |= O_WRONLY | O_CREAT | O_APPEND; break;
    case Open::ReadWrite: flags |= O_RDWR | O_CREAT; break;
    case Open::NewExclusive: flags |= O_WRONLY | O_CREAT | O_EXCL; break;
  }
  // A file read from must be a regular one: a fifo would block the open (and
  // every read after it) until some other program writes, and a device is
  // no data file. The open does not wait; the reads then do as usual.
  const bool reads = how == Open::Read || how == Open::ReadWrite;
  if (reads) flags |= O_NONBLOCK;
  fd_ = ::open(hostPath.c_str(), flags, 0666);  // the user's umask decides, as for any new file
  if (fd_ < 0) RaiseOpenError(hostPath, errno);
  struct stat st {};
  if (::fstat(fd_, &st) != 0) {
    const int err = errno;
    ::close(fd_);
    fd_ = -1;
    RaiseIoError(err);
  }
  if (S_ISDIR(st.st_mode) || (reads && !S_ISREG(st.st_mode))) {
    ::close(fd_);
    fd_ = -1;
    Raise(kErrPathFileAccess, ErrorDescription(kErrPathFileAccess) + ": " + hostPath.filename().string() +
                                  (S_ISDIR(st.st_mode) ? " is a folder" : " is not a regular file"));
  }
  if (reads) ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
}

FileHandle& FileHandle::operator=(FileHandle&& o) noexcept {
  if (this != &o) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = o.fd_;
    path_ = std::move(o.path_);
    o.fd_ = -1;
  }
  return *this;
}

FileHandle::~FileHandle() {
  if (fd_ >= 0) ::close(fd_);
}

int64_t FileHandle::Size() const {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) RaiseIoError(errno);
  return static_cast<int64_t>(st.st_size);
}

std::string FileHandle::ReadAt(int64_t offset, size_t n) const {
  std::string out(n, '\0');
  size_t got = 0;
  while (got < n) {
    const ssize_t r = ::pread(fd_, out.data() + got, n - got, static_cast<off_t>(offset + static_cast<int64_t>(got)));
    if (r < 0) {
      if (errno == EINTR) continue;
      RaiseIoError(errno);
    }
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  out.resize(got);
  return out;
}

std::string FileHandle::ReadAll() const { return ReadAt(0, static_cast<size_t>(Size())); }

// A write that fails part way (a full disk) must not leave part of a record
// that the next write would run on from: the file goes back to the length it
// had, and the error is raised.
void FileHandle::CutBackAndRaise(int64_t oldSize, int err) {
  struct stat st {};
  if (oldSize >= 0 && ::fstat(fd_, &st) == 0 && st.st_size > oldSize)
    while (::ftruncate(fd_, static_cast<off_t>(oldSize)) != 0 && errno == EINTR) {
    }
  RaiseIoError(err);
}

int64_t FileHandle::SizeOrUnknown() const {
  struct stat st {};
  return ::fstat(fd_, &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

void FileHandle::WriteAt(int64_t offset, std::string_view bytes) {
  const int64_t oldSize = SizeOrUnknown();
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t r = ::pwrite(fd_, bytes.data() + done, bytes.size() - done,
                               static_cast<off_t>(offset + static_cast<int64_t>(done)));
    if (r < 0) {
      if (errno == EINTR) continue;
      CutBackAndRaise(oldSize, errno);
    }
    done += static_cast<size_t>(r);
  }
}

void FileHandle::Append(std::string_view bytes) {
  const int64_t oldSize = SizeOrUnknown();
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t r = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (r < 0) {
      if (errno == EINTR) continue;
      CutBackAndRaise(oldSize, errno);
    }
    done += static_cast<size_t>(r);
  }
}

void FileHandle::Sync() {
  if (::fsync(fd_) != 0 && errno != EINVAL) RaiseIoError(errno);
}

void FileHandle::StartWriteback() {
#ifdef SYNC_FILE_RANGE_WRITE
  (void)::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);  // a refusal leaves it all to Sync
#endif
}

void FileHandle::Close() {
  if (fd_ < 0) return;
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && errno != EINTR) RaiseIoError(errno);
}

}  // namespace vb
