// Windows path mapping: drives, separators, case-insensitive match.
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "testing/temp_drive.h"

namespace fs = std::filesystem;

namespace {

struct TempDrive : ::testing::Test {
  protamsu::testing::TempDrive driveC{"paths_c"}, driveD{"paths_d", {}, 'D'};
  const fs::path &c = driveC.Root(), &d = driveD.Root();
  void SetUp() override { driveC.Put("ProTamsu/DazEdev/Setup/Setup.set", "6\r\n"); }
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
