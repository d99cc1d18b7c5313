// File lists and whole-file copies: what a list shows, what a copy keeps,
// and that a refused or failed copy leaves the target as it was.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "common/vb_text_file.h"
#include "platform/canvas.h"

#include "testing/temp_drive.h"

namespace {

namespace fs = std::filesystem;

struct FilesTest : ::testing::Test {
  protamsu::testing::TempDrive drive{"files"};
  fs::path At(const char* name) const { return drive.Host(name); }
  static struct stat Stat(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st;
  }
  static void SetTime(const fs::path& p, time_t seconds, long nanoseconds) {
    const struct timespec t[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), t, 0), 0);
  }
  std::vector<std::string> LeftInFolder() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(drive.Root())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(FilesTest, TheListHoldsFilesOnlyInNameOrderWithoutHiddenOnes) {
  drive.Put("b.Mnu", "b");
  drive.Put("A.Mnu", "a");
  drive.Put(".hidden", "h");
  drive.Put("sub/c.Mnu", "c");
  fs::create_symlink(At("b.Mnu"), At("link"));
  fs::create_symlink(At("sub"), At("folderlink"));
  std::vector<std::string> names;
  std::string why;
  ASSERT_TRUE(platform::ListFiles(drive.Root(), &names, &why)) << why;
  EXPECT_EQ(names, (std::vector<std::string>{"A.Mnu", "b.Mnu", "link"}));

  EXPECT_FALSE(platform::ListFiles(At("missing"), &names, &why));
  EXPECT_TRUE(names.empty());
  EXPECT_NE(why.find("missing"), std::string::npos) << why;
}

TEST_F(FilesTest, ACopyKeepsBytesTimeAndModeAndReplacesTheTargetWhole) {
  std::string bytes(200000, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  drive.Put("src", bytes);
  ASSERT_EQ(::chmod(At("src").c_str(), 0750), 0);
  SetTime(At("src"), 1000000000, 123456789);
  drive.Put("dst", "old and longer than nothing");
  const ino_t before = Stat(At("dst")).st_ino;
  std::string why;
  ASSERT_TRUE(platform::CopyFileKeepingTimes(At("src"), At("dst"), &why)) << why;
  EXPECT_EQ(drive.Get("dst"), bytes);
  const struct stat st = Stat(At("dst"));
  EXPECT_EQ(st.st_mode & 07777, 0750u);
  EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);
  EXPECT_EQ(st.st_mtim.tv_nsec, 123456789);
  EXPECT_NE(st.st_ino, before) << "a new file renamed in, not the old one rewritten";
  EXPECT_EQ(LeftInFolder(), (std::vector<std::string>{"dst", "src"})) << "no temporary file is left";
}

TEST_F(FilesTest, ARefusedCopyLeavesTheTargetAsItWas) {
  drive.Put("src", "new");
  drive.Put("readonly", "kept");
  ASSERT_EQ(::chmod(At("readonly").c_str(), 0444), 0);
  fs::create_directories(At("folder"));
  const struct { const char* source; const char* target; const char* reason; } kCases[] = {
      {"src", "readonly", "read-only"},
      {"src", "folder", "is a folder"},
      {"missing", "readonly", "cannot be read"},
      {"src", "src", "onto itself"},
      {"src", "nofolder/x", "cannot be written"},
  };
  for (const auto& k : kCases) {
    std::string why;
    EXPECT_FALSE(platform::CopyFileKeepingTimes(At(k.source), At(k.target), &why)) << k.target;
    EXPECT_NE(why.find(k.reason), std::string::npos) << why;
  }
  EXPECT_EQ(drive.Get("readonly"), "kept");
  EXPECT_EQ(drive.Get("src"), "new");
  EXPECT_EQ(LeftInFolder(), (std::vector<std::string>{"folder", "readonly", "src"}));
}

TEST_F(FilesTest, AWholeFileWriteGivesTheModeAndLeavesNothingBehindOnFailure) {
  std::string why;
  ASSERT_TRUE(platform::WriteWholeFile(At("f"), "text", 0755, &why)) << why;
  EXPECT_EQ(drive.Get("f"), "text");
  EXPECT_EQ(Stat(At("f")).st_mode & 07777, 0755u);
  EXPECT_FALSE(platform::WriteWholeFile(At("none/f"), "text", 0644, &why));
  EXPECT_NE(why.find("cannot be written: No such file or directory"), std::string::npos) << why;
}

// A temporary this process holds open is its save in progress: another
// save of the same file leaves it, and takes a name of its own.
TEST_F(FilesTest, AWholeFileWriteLeavesTheTemporaryOfASaveInProgress) {
  fs::path held;
  const int fd = vb::OpenTemporaryFileBeside(At("f"), held);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(held.parent_path(), At("f").parent_path()) << "beside its file";
  std::string why;
  ASSERT_TRUE(platform::WriteWholeFile(At("f"), "text", 0644, &why)) << why;
  EXPECT_TRUE(fs::exists(held));
  EXPECT_EQ(drive.Get("f"), "text");
  ::close(fd);
  vb::ReleaseTemporaryFile(held);
  ASSERT_TRUE(platform::WriteWholeFile(At("f"), "again", 0644, &why)) << why;
  EXPECT_FALSE(fs::exists(held)) << "let go, it is a stale one";
}

// A write killed midway leaves its temporary beside the file; the next
// write or copy of that file (a picture's save too) removes those of ended
// processes and leaves a live process's and other files' alone, and leaves
// none of its own behind.
TEST_F(FilesTest, AWholeFileWriteClearsTheTemporariesAKilledWriteLeft) {
  long gone = 0;
  std::ifstream("/proc/sys/kernel/pid_max") >> gone;  // above every process id
  ASSERT_GT(gone, 1);
  const std::string dead = std::to_string(gone), live = std::to_string(::getppid());
  drive.Put("source", "bytes");
  const struct {
    const char* what;
    std::function<bool(std::string*)> write;
  } kWriters[] = {
      {"a whole file", [&](std::string* why) { return platform::WriteWholeFile(At("f"), "text", 0644, why); }},
      {"a copy", [&](std::string* why) { return platform::CopyFileKeepingTimes(At("source"), At("f"), why); }},
      {"a picture", [&](std::string* why) {
         platform::RasterImage image;
         image.width = image.height = 2;
         image.pixels.assign(4, 0xFF0000u);
         return platform::SaveBmp(image, At("f"), why);
       }},
  };
  for (const auto& w : kWriters) {
    SCOPED_TRACE(w.what);
    const struct {
      std::string name;
      bool stays;
    } kLeft[] = {{"f." + dead + ".0.tmp", false}, {"f." + dead + ".7.tmp", false},
                 {"f." + live + ".0.tmp", true},  {"g." + dead + ".0.tmp", true}};
    for (const auto& l : kLeft) drive.Put(l.name, "half");
    std::string why;
    ASSERT_TRUE(w.write(&why)) << why;
    for (const auto& l : kLeft) EXPECT_EQ(fs::exists(At(l.name.c_str())), l.stays) << l.name;
    std::vector<std::string> expected = {"f", "f." + live + ".0.tmp", "g." + dead + ".0.tmp", "source"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(LeftInFolder(), expected) << "nothing of its own left";
    for (const auto& l : kLeft) fs::remove(At(l.name.c_str()));
  }
}

}  // namespace
