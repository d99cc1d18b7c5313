// Desktop entries: the file passes desktop-file-validate and its Exec gives
// back every argument as written, whatever characters the paths hold.
#include "platform/desktop_entry.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "testing/temp_drive.h"

namespace {

namespace fs = std::filesystem;

// What desktop-file-validate says of the file; empty when it has nothing to say.
std::string Validate(const fs::path& file) {
  const std::string command = "desktop-file-validate '" + file.string() + "' 2>&1";
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return "desktop-file-validate cannot be started";
  std::string out;
  char buf[512];
  while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  const int status = ::pclose(p);
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 127) return "desktop-file-validate is not installed: " + out;
  if (WEXITSTATUS(status) != 0 && out.empty()) out = "invalid";
  return out;
}

std::string ExecValue(const std::string& text) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("Exec=", 0) == 0) return line.substr(5);
  return {};
}

TEST(DesktopEntry, PassesTheValidatorAndItsExecGivesBackEveryArgument) {
  const protamsu::testing::TempDrive drive("desktop");
  const std::vector<std::vector<std::string>> kCommands = {
      {"/opt/ProTamsu/Kavrel/tamsu"},
      {"env", "PROTAMSU_DRIVE_C=/tmp/my drive", "/tmp/my drive/ProTamsu/Kavrel/tamsu"},
      {"/a/b\"q\"/$HOME/`x`/back\\slash/100%/x;y&z(1)#~'s'/tamsu", "--flag=%f"},
  };
  for (const auto& command : kCommands) {
    platform::DesktopEntry e{"Tamsu", "Pattern design", command, drive.Root() / "a b\\c", drive.Root() / "Icon/Tamsu.png"};
    const fs::path file = drive.Root() / "Tamsu.desktop";
    std::string why;
    ASSERT_TRUE(platform::WriteDesktopEntry(file, e, true, &why)) << why;
    EXPECT_EQ(Validate(file), "") << platform::DesktopEntryText(e);
    EXPECT_EQ(platform::DesktopExecArguments(ExecValue(drive.Get(file))), command) << drive.Get(file);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    EXPECT_NE(drive.Get(file).find("Path=" + drive.Root().string() + "/a b\\\\c\n"), std::string::npos)
        << "a string value escapes its backslash";
  }
  std::string why;
  platform::DesktopEntry e{"Vudo", "", {"/x/vudo"}, "/x", ""};
  ASSERT_TRUE(platform::WriteDesktopEntry(drive.Root() / "Vudo.desktop", e, false, &why)) << why;
  struct stat st {};
  ASSERT_EQ(::stat((drive.Root() / "Vudo.desktop").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  EXPECT_EQ(Validate(drive.Root() / "Vudo.desktop"), "");
}

TEST(DesktopEntry, ExecValuesThatDoNotParseGiveNoArguments) {
  EXPECT_TRUE(platform::DesktopExecArguments("\"/x/tamsu").empty()) << "an open quote";
  EXPECT_EQ(platform::DesktopExecArguments("/x/tamsu %U"), (std::vector<std::string>{"/x/tamsu"}))
      << "a field code alone stands for no argument";
}

}  // namespace
