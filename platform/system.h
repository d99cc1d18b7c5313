// platform/system: the few system queries the programs make at start-up and
// the waits between plot retries.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace platform {

// The system locale number: 1028 for Traditional Chinese (zh_TW), 2052 for
// Simplified Chinese (zh_CN), 1033 for everything else. Read from LC_ALL,
// then LC_MESSAGES, then LANG.
int32_t SystemLocaleId();
// The same rule on one locale name ("zh_TW.UTF-8").
int32_t LocaleIdFromName(std::string_view name);

// Drive types as the system numbers them.
inline constexpr int16_t kDriveNoRootDir = 1, kDriveFixed = 3, kDriveCdRom = 5;
// The type of drive `letter`: a CD-ROM drive when PROTAMSU_CDROM lists the
// letter (letters in any case, "DE"; unset: D), whether or not it holds a
// disc; else a fixed drive when its folder (DriveRoot) exists, else none.
int16_t DriveType(char letter);

// Special folders by the system's numbers.
inline constexpr int32_t kFolderDesktop = 0, kFolderPrograms = 2;
// The folder of this machine a special folder stands for: the desktop is
// the XDG desktop folder (XDG_DESKTOP_DIR, else its line in
// $XDG_CONFIG_HOME/user-dirs.dirs, else ~/Desktop); the programs folder of
// the Start menu is the applications folder of the XDG data home
// ($XDG_DATA_HOME/applications, else ~/.local/share/applications). Empty
// when the folder is not known: another number, no home folder, a desktop
// setting that is empty or not an absolute path (a data or config home that
// is not absolute is ignored, as XDG says).
std::filesystem::path GetSpecialFolderPath(int32_t folder);

// Waits `milliseconds`.
void Sleep(int32_t milliseconds);

}  // namespace platform
