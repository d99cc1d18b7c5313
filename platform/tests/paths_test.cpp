// Windows path mapping: drives, separators, case-insensitive match.
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace {

struct TempDrive : ::testing::Test {
  fs::path c, d;
  void SetUp() override {
    c = fs::temp_directory_path() / ("paths_c_" + std::to_string(::getpid()));
    d = fs::temp_directory_path() / ("paths_d_" + std::to_string(::getpid()));
    fs::create_directories(c / "ProTamsu" / "DazEdev" / "Setup");
    fs::create_directories(d);
    std::ofstream(c / "ProTamsu" / "DazEdev" / "Setup" / "Setup.set") << "6\r\n";
    setenv("PROTAMSU_DRIVE_C", c.c_str(), 1);
    setenv("PROTAMSU_DRIVE_D", d.c_str(), 1);
  }
  void TearDown() override {
    fs::remove_all(c);
    fs::remove_all(d);
  }
};

TEST_F(TempDrive, MapsDrivesSeparatorsAndCase) {
  const fs::path setup = c / "ProTamsu" / "DazEdev" / "Setup" / "Setup.set";
  const struct { const char* win; fs::path want; } kCases[] = {
      {"C:\\ProTamsu\\DazEdev\\Setup\\Setup.set", setup},
      {"c:\\PROTAMSU\\dazedev\\setup\\SETUP.SET", setup},             // existing names win over case
      {"C:/ProTamsu/DazEdev/Setup/Setup.set", setup},                 // slashes separate too
      {"C:\\ProTamsu\\\\DazEdev\\.\\Setup\\Setup.set", setup},        // doubled and dot names
      {"C:\\ProTamsu\\Temp\\..\\DazEdev\\Setup\\Setup.set", setup},   // .. climbs
      {"C:\\..\\..\\ProTamsu", c / "ProTamsu"},                       // never above the drive
      {"\\ProTamsu\\NEW\\Layer7.Mac", c / "ProTamsu" / "NEW" / "Layer7.Mac"},  // new names as written
      {"D:\\Styles\\Shirt.Gph", d / "Styles" / "Shirt.Gph"},
      {"/tmp/host/file", fs::path("/tmp/host/file")},                 // host paths pass through
  };
  for (const auto& k : kCases) EXPECT_EQ(platform::HostPath(k.win), k.want) << k.win;
}

TEST_F(TempDrive, DriveRootFollowsSettingElseHome) {
  EXPECT_EQ(platform::DriveRoot('c'), c);
  unsetenv("PROTAMSU_DRIVE_C");
  const char* home = std::getenv("HOME");
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(platform::DriveRoot('C'), fs::path(home) / ".protamsu" / "drive_c");
}

}  // namespace
