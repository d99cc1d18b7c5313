#include "platform/system.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "testing/temp_drive.h"

TEST(System, LocaleIdFromLanguage) {
  const struct { const char* name; int32_t want; } kCases[] = {
      {"zh_TW.UTF-8", 1028}, {"zh_HK", 1028}, {"zh_CN.GB2312", 2052},
      {"en_US.UTF-8", 1033}, {"C", 1033}, {"", 1033}, {"zh", 1033},
  };
  for (const auto& k : kCases) EXPECT_EQ(platform::LocaleIdFromName(k.name), k.want) << k.name;
}

namespace {

namespace fs = std::filesystem;

// Sets or clears the variables for one case and puts them back after it.
struct Env {
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
  void Set(const std::string& name, const char* value) {
    const char* old = std::getenv(name.c_str());
    saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value) ::setenv(name.c_str(), value, 1);
    else ::unsetenv(name.c_str());
  }
  ~Env() {
    for (auto it = saved.rbegin(); it != saved.rend(); ++it)
      if (it->second) ::setenv(it->first.c_str(), it->second->c_str(), 1);
      else ::unsetenv(it->first.c_str());
  }
};

}  // namespace

TEST(System, DriveTypesFollowTheCdRomSettingAndTheDriveFolders) {
  const protamsu::testing::TempDrive e("drive_e", {}, 'E');
  Env env;
  env.Set("PROTAMSU_DRIVE_F", "/nonexistent/protamsu_drive_f");
  env.Set("PROTAMSU_CDROM", nullptr);
  EXPECT_EQ(platform::DriveType('D'), platform::kDriveCdRom) << "D is the CD-ROM drive by default";
  EXPECT_EQ(platform::DriveType('e'), platform::kDriveFixed);
  EXPECT_EQ(platform::DriveType('F'), platform::kDriveNoRootDir);
  env.Set("PROTAMSU_CDROM", "fe");
  EXPECT_EQ(platform::DriveType('D'), platform::kDriveNoRootDir) << "no folder for D here";
  EXPECT_EQ(platform::DriveType('E'), platform::kDriveCdRom);
  EXPECT_EQ(platform::DriveType('F'), platform::kDriveCdRom) << "a CD-ROM drive without a disc is one still";
}

TEST(System, SpecialFoldersComeFromTheXdgSettings) {
  const protamsu::testing::TempDrive home("home");
  const fs::path h = home.Root();
  home.Put(".config/user-dirs.dirs", "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
  home.Put("other/user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n  XDG_DESKTOP_DIR=\"/srv/desk\"\n");
  home.Put("empty/user-dirs.dirs", "XDG_DESKTOP_DIR=\"\"\n");
  using Opt = std::optional<std::string>;
  const std::string hs = h.string();
  const struct {
    Opt home, config, desktop, data;
    fs::path wantDesktop, wantPrograms;
  } kCases[] = {
      {hs, {}, {}, {}, h / "Schreibtisch", h / ".local/share/applications"},
      {hs, hs + "/other", {}, "/srv/data", "/srv/desk", "/srv/data/applications"},
      {hs, hs + "/none", {}, "relative", h / "Desktop", h / ".local/share/applications"},
      {hs, {}, "/srv/mine/", "", "/srv/mine/", h / ".local/share/applications"},
      {hs, hs + "/empty", {}, {}, "", h / ".local/share/applications"},
      {hs, {}, "", {}, "", h / ".local/share/applications"},
      {hs, {}, "Desktop", {}, "", h / ".local/share/applications"},
      {{}, {}, {}, {}, "", ""},
  };
  for (const auto& k : kCases) {
    Env env;
    auto c = [](const Opt& o) { return o ? o->c_str() : nullptr; };
    env.Set("HOME", c(k.home));
    env.Set("XDG_CONFIG_HOME", c(k.config));
    env.Set("XDG_DESKTOP_DIR", c(k.desktop));
    env.Set("XDG_DATA_HOME", c(k.data));
    EXPECT_EQ(platform::GetSpecialFolderPath(platform::kFolderDesktop), k.wantDesktop)
        << k.config.value_or("-") << " " << k.desktop.value_or("-");
    EXPECT_EQ(platform::GetSpecialFolderPath(platform::kFolderPrograms), k.wantPrograms) << k.data.value_or("-");
    EXPECT_EQ(platform::GetSpecialFolderPath(5), fs::path());
  }
}
