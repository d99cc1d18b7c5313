// platform/paths: the one mapping from the Windows paths the programs use
// (C:\ProTamsu\DazEdev\Setup\Setup.set) to paths on this machine. Every file
// access goes through HostPath; files never hold host paths.
//
// A drive letter is a folder: PROTAMSU_DRIVE_<letter> names it, else it is
// ~/.protamsu/drive_<letter>. A UNC path \\server\share\... lies under
// PROTAMSU_UNC (else ~/.protamsu/unc). Names match existing entries without
// regard to case, as on Windows; a name that does not exist yet is kept as
// written, so new files get the case the program gave them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace platform {

// The host folder that stands for drive `letter` ('C', 'd' ...).
std::filesystem::path DriveRoot(char letter);

// Maps a Windows path. Backslashes and slashes both separate; "." and ".."
// are resolved without climbing above the drive. A path without a drive is
// taken from the current directory ("\x" from the root of drive C). A host
// absolute path (starting with '/') passes through unchanged.
std::filesystem::path HostPath(std::string_view windowsPath);

// What tells one version of a file from another: a file replaced (a new
// inode) or written (a new size or time) has another identity. All zero
// when the file does not exist.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t size = 0;
  int64_t modified = 0;  // nanoseconds since the epoch
  bool operator==(const FileIdentity&) const = default;
};
FileIdentity IdentityOf(std::string_view windowsPath);

}  // namespace platform
