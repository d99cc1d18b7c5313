// common: the open file underneath the text and record files. It maps a
// Windows path through the platform layer, opens it, and turns every failure
// into the run-time error VB gives for it:
//   53 file not found          76 path not found (a folder is missing)
//   75 path/file access error  (no permission, read-only, a folder)
//   61 disk full               64 bad file name (too long, not allowed)
//   67 too many files          57 device I/O error (anything else)
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace vb {

class FileHandle {
 public:
  enum class Open {
    Read,          // must exist
    Write,         // created or emptied
    Append,        // created when missing, written at the end
    ReadWrite,     // created when missing (Random and Binary)
    NewExclusive,  // a new, private file (temporary files)
  };
  // Read and ReadWrite open regular files only: a folder, a fifo or a device
  // raises error 75 without waiting for it.

  FileHandle() = default;
  FileHandle(const std::filesystem::path& hostPath, Open how);
  FileHandle(FileHandle&& o) noexcept : fd_(o.fd_), path_(std::move(o.path_)) { o.fd_ = -1; }
  FileHandle& operator=(FileHandle&& o) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle();

  const std::filesystem::path& path() const { return path_; }
  bool IsOpen() const { return fd_ >= 0; }

  int64_t Size() const;  // LOF
  // Reads up to n bytes at offset; fewer at the end of the file.
  std::string ReadAt(int64_t offset, size_t n) const;
  std::string ReadAll() const;
  // Both write all of `bytes` or raise; a failed write that made the file
  // longer cuts it back to its old length.
  void WriteAt(int64_t offset, std::string_view bytes);
  void Append(std::string_view bytes);
  void Sync();
  // Has the system begin writing what was written so far to the disk, without
  // waiting: a Sync after it waits only for the rest. Only a hint.
  void StartWriteback();
  // Closes; a failure is raised. The destructor closes without raising.
  void Close();

 private:
  int64_t SizeOrUnknown() const;  // -1 when it cannot be told
  [[noreturn]] void CutBackAndRaise(int64_t oldSize, int err);

  int fd_ = -1;
  std::filesystem::path path_;
};

// Raises the run-time error for a failed open of hostPath with errno err.
[[noreturn]] void RaiseOpenError(const std::filesystem::path& hostPath, int err);
// Raises the run-time error for a failed read or write with errno err.
[[noreturn]] void RaiseIoError(int err);

}  // namespace vb
