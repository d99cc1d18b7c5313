// Laying the installed data into a drive: what is missing is laid, what the
// user has is kept, and the default layout file is the built-in layout.
#include "cad/app/lay_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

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

// Each place lays only its own kind of file, a place the data folder lacks
// is passed over, and a folder or a file that cannot be made is an error.
TEST_F(LayDataTest, OnlyEachPlacesFilesAreLaidAndWhatCannotBeMadeIsAnError) {
  const fs::path data = drive / "data";
  fs::create_directories(data / "Menu/sub.Mnu");  // a folder named like a word file
  std::ofstream(data / "Menu/eMess.Mnu") << "words";
  std::ofstream(data / "Menu/notes.txt") << "not a word file";
  EXPECT_EQ(tamsu::app::LayDataFiles(data), (std::vector<std::string>{"C:\\ProTamsu\\DazEdev\\Menu\\eMess.Mnu"}));
  EXPECT_FALSE(fs::exists(drive / "ProTamsu/DazEdev/Menu/notes.txt"));
  EXPECT_FALSE(fs::exists(drive / "ProTamsu/DazEdev/Menu/sub.Mnu"));
  EXPECT_FALSE(fs::exists(drive / "ProTamsu/DazEdev/eHelp")) << "no place made for what the data lacks";

  // The word file's name taken by a link to nowhere: the copy fails.
  std::ofstream(data / "Menu/eTamsu.Mnu") << "words";
  fs::create_symlink(drive / "no such folder/eTamsu.Mnu", drive / "ProTamsu/DazEdev/Menu/eTamsu.Mnu");
  // A file where a work folder goes: the folder cannot be made.
  const fs::path blocked = drive / "ProTamsu/Marker";
  for (const bool folder : {false, true}) {
    SCOPED_TRACE(folder ? "a folder" : "a file");
    if (folder) fs::remove_all(blocked), std::ofstream(blocked) << "in the way";
    try {
      tamsu::app::LayDataFiles(data);
      ADD_FAILURE() << "no error";
    } catch (const vb::Error& e) {
      EXPECT_EQ(e.number, vb::kErrPathFileAccess);
      EXPECT_NE(e.description.find(folder ? "Marker" : "eTamsu.Mnu"), std::string::npos) << e.description;
    }
  }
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
