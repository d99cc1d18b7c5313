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

}  // namespace platform
