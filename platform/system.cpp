// platform/system: locale and waits.
#include "platform/system.h"

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "platform/paths.h"

namespace platform {

int32_t LocaleIdFromName(std::string_view name) {
  if (name.substr(0, 5) == "zh_TW" || name.substr(0, 5) == "zh_HK") return 1028;
  if (name.substr(0, 5) == "zh_CN" || name.substr(0, 5) == "zh_SG") return 2052;
  return 1033;
}

int32_t SystemLocaleId() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(var); v && *v) return LocaleIdFromName(v);
  return 1033;
}

int16_t DriveType(char letter) {
  const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  const char* cd = std::getenv("PROTAMSU_CDROM");
  for (const char* c = cd ? cd : "D"; *c; ++c)
    if (std::toupper(static_cast<unsigned char>(*c)) == up) return kDriveCdRom;
  std::error_code ec;
  return std::filesystem::is_directory(DriveRoot(up), ec) ? kDriveFixed : kDriveNoRootDir;
}

namespace {

namespace fs = std::filesystem;

// A setting that names a folder: used only when it is an absolute path.
fs::path AbsoluteOrNothing(const std::string& value) {
  if (value.empty() || value[0] != '/') return {};
  return fs::path(value).lexically_normal();
}

fs::path Home() {
  const char* h = std::getenv("HOME");
  return h ? AbsoluteOrNothing(h) : fs::path();
}

// XDG_DESKTOP_DIR's line of user-dirs.dirs: XDG_DESKTOP_DIR="$HOME/Desktop"
// (a path from the home folder, or an absolute one). nullopt without such a
// line; an empty path for a value that names no folder.
std::optional<fs::path> DesktopFromUserDirs() {
  fs::path config;
  if (const char* c = std::getenv("XDG_CONFIG_HOME")) config = AbsoluteOrNothing(c);
  if (const fs::path home = Home(); config.empty() && !home.empty()) config = home / ".config";
  if (config.empty()) return std::nullopt;
  std::ifstream in(config / "user-dirs.dirs");
  constexpr std::string_view kKey = "XDG_DESKTOP_DIR=";
  for (std::string line; std::getline(in, line);) {
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, kKey.size(), kKey) != 0) continue;
    std::string value = line.substr(start + kKey.size());
    while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back()))) value.pop_back();
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (value.rfind("$HOME", 0) == 0) {
      const fs::path home = Home();
      if (home.empty()) return fs::path();
      return AbsoluteOrNothing(home.string() + value.substr(5));
    }
    return AbsoluteOrNothing(value);
  }
  return std::nullopt;
}

}  // namespace

fs::path GetSpecialFolderPath(int32_t folder) {
  if (folder == kFolderDesktop) {
    if (const char* d = std::getenv("XDG_DESKTOP_DIR")) return AbsoluteOrNothing(d);
    if (std::optional<fs::path> d = DesktopFromUserDirs()) return *d;
    const fs::path home = Home();
    return home.empty() ? home : home / "Desktop";
  }
  if (folder == kFolderPrograms) {
    // A data home that is not an absolute path is ignored, as XDG says.
    if (const char* d = std::getenv("XDG_DATA_HOME"))
      if (const fs::path data = AbsoluteOrNothing(d); !data.empty()) return data / "applications";
    const fs::path home = Home();
    return home.empty() ? home : home / ".local" / "share" / "applications";
  }
  return {};
}

void Sleep(int32_t milliseconds) {
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace platform
