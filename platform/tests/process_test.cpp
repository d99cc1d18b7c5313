// Program starts: arguments reach the child unchanged (no shell parses
// them), the working folder is the child's alone, ended children are
// reaped, the suite's programs and outside programs are found by their
// Windows names, and a failed start is reported.
#include "platform/process.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "testing/temp_drive.h"

namespace fs = std::filesystem;

namespace {

struct ProcessTest : ::testing::Test {
  protamsu::testing::TempDrive drive{"process", {"ProTamsu/DazEdev/Dora", "programs"}};
  void TearDown() override {
    unsetenv("PROTAMSU_PROGRAMS");
    unsetenv("PROTAMSU_PROGRAM_ZEDEDOD");
  }
  // The file's bytes once it is complete (its writer renames it into
  // place), waiting 5 s at most.
  std::string WaitFor(const fs::path& file) {
    for (int tries = 0; tries < 500 && !fs::exists(file); ++tries) ::usleep(10000);
    return drive.Get(file);
  }
  // A script standing for one of our programs: it writes its working folder
  // and its arguments, one a line in brackets, to `out`.
  void Script(const fs::path& file, const fs::path& out) {
    drive.Put(file, "#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } > '" + out.string() +
                        ".tmp' && mv '" + out.string() + ".tmp' '" + out.string() + "'\n");
    fs::permissions(drive.Host(file), fs::perms::owner_all);
  }
};

TEST_F(ProcessTest, ArgumentsReachTheChildUnchangedWithoutAShell) {
  const fs::path out = drive.Host("args.txt");
  // The child is a shell only to write down what it got; the arguments
  // themselves are never read by one.
  const std::string script = "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$0.tmp\" && mv \"$0.tmp\" \"$0\"";
  const std::vector<std::string> args = {"-c", script, out.string(), "C:\\Pro Tamsu\\Dora\\Current.Plt",
                                         "a;b", "$(touch pwned)", "`id`", "'q' \"dq\"", "", "*"};
  std::string error;
  const fs::path cwd = fs::current_path();
  EXPECT_GT(platform::SpawnProgram("/bin/sh", args, drive.Root(), &error), 0) << error;
  EXPECT_EQ(WaitFor(out), "[C:\\Pro Tamsu\\Dora\\Current.Plt]\n[a;b]\n[$(touch pwned)]\n[`id`]\n['q' \"dq\"]\n[]\n[*]\n");
  EXPECT_FALSE(fs::exists(drive.Host("pwned")));
  EXPECT_EQ(fs::current_path(), cwd) << "the caller's folder stays";
}

TEST_F(ProcessTest, EndedChildrenAreReaped) {
  std::string error;
  const int32_t pid = platform::SpawnProgram("/bin/true", {}, {}, &error);
  ASSERT_GT(pid, 0) << error;
  // A zombie still answers kill(pid, 0); a reaped child is gone.
  bool gone = false;
  for (int tries = 0; tries < 500 && !gone; ++tries) {
    gone = ::kill(pid, 0) != 0 && errno == ESRCH;
    if (!gone) ::usleep(10000);
  }
  EXPECT_TRUE(gone) << "child " << pid << " lingers";
}

TEST_F(ProcessTest, TolvaneExeStartsOurSenderInTheGivenFolder) {
  setenv("PROTAMSU_PROGRAMS", drive.Host("programs").c_str(), 1);
  const fs::path out = drive.Host("tolvane.txt");
  Script("programs/tolvane", out);
  std::string error;
  const fs::path cwd = fs::current_path();
  EXPECT_GT(platform::StartWindowsProgram("c:\\protamsu\\dazedev\\dora\\TOLVANE.EXE",
                                          {"C:\\ProTamsu\\DazEdev\\Dora\\Current.Plt"}, "", &error),
            0)
      << error;
  EXPECT_EQ(WaitFor(out), drive.Host("ProTamsu/DazEdev/Dora").string() + "\n[C:\\ProTamsu\\DazEdev\\Dora\\Current.Plt]\n")
      << "any case and folder; the program's folder is the child's";
  EXPECT_EQ(fs::current_path(), cwd);
  EXPECT_EQ(platform::FindWindowsProgram("D:\\Elsewhere\\Tolvane.exe", &error), drive.Host("programs") / "tolvane");
}

TEST_F(ProcessTest, OutsideProgramsStartOnlyWhenASettingNamesThem) {
  std::string error;
  EXPECT_EQ(platform::StartWindowsProgram("C:\\ProTamsu\\DazEdev\\Dora\\ZEDEdod.exe", {"x"}, "", &error), 0);
  EXPECT_NE(error.find("not set up"), std::string::npos) << error;
  EXPECT_NE(error.find("PROTAMSU_PROGRAM_ZEDEDOD"), std::string::npos) << error;

  const fs::path out = drive.Host("diz.txt");
  Script("programs/diz-plotter", out);
  setenv("PROTAMSU_PROGRAM_ZEDEDOD", drive.Host("programs/diz-plotter").c_str(), 1);
  EXPECT_GT(platform::StartWindowsProgram("C:\\ProTamsu\\DazEdev\\Dora\\ZEDEdod.exe", {"/tmp/Current.Plt"},
                                          "C:\\ProTamsu", &error),
            0)
      << error;
  EXPECT_EQ(WaitFor(out), drive.Host("ProTamsu").string() + "\n[/tmp/Current.Plt]\n");
}

TEST_F(ProcessTest, FailedStartsAreReported) {
  const struct {
    const char* program;
    const char* folder;
    const char* reason;
  } kCases[] = {
      {"/nonexistent/program", "", "did not start"},
      {"/bin/true", "/nonexistent/folder", "working folder"},
  };
  for (const auto& k : kCases) {
    std::string error;
    EXPECT_EQ(platform::SpawnProgram(k.program, {}, k.folder, &error), 0) << k.program;
    EXPECT_NE(error.find(k.reason), std::string::npos) << error;
  }
  setenv("PROTAMSU_PROGRAMS", drive.Host("programs").c_str(), 1);
  std::string error;
  EXPECT_EQ(platform::StartWindowsProgram("C:\\X\\Drovix.exe", {}, "", &error), 0) << "no drovix installed";
  EXPECT_NE(error.find("drovix"), std::string::npos) << error;
}

}  // namespace
