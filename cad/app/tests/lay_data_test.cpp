// Laying the installed data into a drive: what is missing is laid, what the
// user has is kept, and the default layout file is the built-in layout.
#include "cad/app/lay_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "cad/shell/screen_file.h"
#include "common/vb_error.h"
#include "testing/temp_drive.h"

namespace {

namespace fs = std::filesystem;

struct LayDataTest : ::testing::Test {
  protamsu::testing::TempDrive temp{"laydata"};
  const fs::path& drive = temp.Root();
  std::string Read(const fs::path& f) const { return temp.Get(f); }
};

TEST_F(LayDataTest, LaysWhatIsMissingAndKeepsWhatTheUserHas) {
  const fs::path setup = drive / "ProTamsu/DazEdev/Setup";
  fs::create_directories(setup);
  std::ofstream(setup / "escreen.stp") << "the user's layout";  // names match without regard to case

  const auto laid = tamsu::app::LayDataFiles(PROTAMSU_DATA_DIR);
  auto has = [&](const std::string& w) { return std::find(laid.begin(), laid.end(), w) != laid.end(); };
  EXPECT_TRUE(has("C:\\ProTamsu\\DazEdev\\Menu\\eMess.Mnu"));
  EXPECT_TRUE(has("C:\\ProTamsu\\DazEdev\\Menu\\eTamsu.Mnu"));
  EXPECT_TRUE(has("C:\\ProTamsu\\DazEdev\\Setup\\Setup.set"));
  EXPECT_TRUE(has("C:\\ProTamsu\\DazEdev\\Setup\\Screen.Stp"));
  EXPECT_TRUE(has("C:\\ProTamsu\\DazEdev\\Picture\\Kavrel.jpg"));  // the start-up splash
  EXPECT_TRUE(has("C:\\ProTamsu\\Kavrel\\Demo\\ShirtDM.Gph"));  // what File > Demo shows
  EXPECT_TRUE(has("C:\\ProTamsu\\DazEdev\\eHelp\\Mnu_Point"));
  EXPECT_TRUE(has("C:\\ProTamsu\\DazEdev\\cHelp\\Pt_Middle"));
  EXPECT_FALSE(has("C:\\ProTamsu\\DazEdev\\Setup\\eScreen.Stp"));
  for (const char* f : {"AutoCopy.Bat", "AutoCopy2.Bat", "AutoCopy3.Bat", "ComConfig.Stp"})
    EXPECT_TRUE(has(std::string("C:\\ProTamsu\\DazEdev\\Dora\\") + f)) << f;
  EXPECT_EQ(Read(setup / "escreen.stp"), "the user's layout");
  for (const char* f : {"Temp", "DazEdev/Dora", "DazEdev/Size", "DazEdev/Picture"})
    EXPECT_TRUE(fs::is_directory(drive / "ProTamsu" / f)) << f;
  if (fs::exists(fs::path(PROTAMSU_DATA_DIR) / "font/Alpha.wod")) {
    EXPECT_TRUE(fs::exists(drive / "ProTamsu/DazEdev/Message/Alpha.wod"));
  }

  EXPECT_TRUE(tamsu::app::LayDataFiles(PROTAMSU_DATA_DIR).empty());  // a second run lays nothing
}

TEST_F(LayDataTest, AMissingDataFolderIsAnError) {
  try {
    tamsu::app::LayDataFiles(drive / "no such folder");
    FAIL();
  } catch (const vb::Error& e) {
    EXPECT_EQ(e.number, vb::kErrPathNotFound);
  }
}

// The default layout files hold exactly the layout a run without them uses.
TEST_F(LayDataTest, TheDefaultLayoutIsTheBuiltInLayout) {
  using namespace tamsu::shell;
  for (const char* name : {"Screen.Stp", "eScreen.Stp"}) {
    const fs::path src = fs::path(PROTAMSU_DEFAULTS_DIR) / name;
    ScreenLayout read;
    read.CmmdAreaOption = 2, read.BackgroundColour = 0x123456, read.switches.ShowLines = 0;
    WindowPlace place;
    place.width = 1;
    EXPECT_EQ(ReadScreenFile(src.string(), read, place), 143) << name;
    WriteScreenFile("C:\\a.Stp", read, place, 7);
    WriteScreenFile("C:\\b.Stp", ScreenLayout{}, WindowPlace{}, 7);
    EXPECT_EQ(Read(drive / "a.Stp"), Read(drive / "b.Stp")) << name;
    EXPECT_EQ(Read(drive / "a.Stp"), Read(src)) << name;
  }
}

}  // namespace
