// The batch files' interpreter: COPY to folders, files, parallel ports and
// network folders; any line it does not know refuses the whole file.
#include "platform/batch.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "testing/temp_drive.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kStream = "IN;SP1;PU0,0;PD1000,0;\r\nPU;SP0;\r\n\x1A";
constexpr std::string_view kDora = "ProTamsu/DazEdev/Dora/";

struct BatchTest : ::testing::Test {
  protamsu::testing::TempDrive drive{"batch", {"ProTamsu/DazEdev/Dora", "Plots", "unc/plotserver/spool"}};
  platform::FolderQueue queue{drive.Host("jobs"),
                              {platform::PrinterInfo{.DeviceName = "Plotter Room"}, platform::PrinterInfo{.DeviceName = "Letter"}}};
  void SetUp() override {
    setenv("PROTAMSU_UNC", drive.Host("unc").c_str(), 1);
    drive.Put(std::string(kDora) + "Current.Plt", kStream);
    drive.Put(std::string(kDora) + "My Plot.Plt", "PU;");
  }
  void TearDown() override {
    for (const char* v : {"PROTAMSU_UNC", "PROTAMSU_LPT1", "PROTAMSU_LPT2", "PROTAMSU_LPT3"}) unsetenv(v);
  }
  bool Run(std::string_view lines, std::string* error) {
    drive.Put(std::string(kDora) + "AutoCopy.Bat", lines);
    return platform::RunBatchFile("C:\\ProTamsu\\DazEdev\\Dora\\AutoCopy.Bat", queue, error);
  }
};

TEST_F(BatchTest, CopiesTheStreamToEveryKindOfTarget) {
  const struct {
    const char* lines;
    const char* lpt1;        // PROTAMSU_LPT1, "" unset
    const char* file;        // where the bytes must be, relative to the drive; "" none
    const char* printer;     // the printer of the one raw job; "" no job
    const char* bytes;       // "" the stream
  } kCases[] = {
      {"@ECHO OFF\r\nCOPY Current.Plt C:\\Plots\r\nEXIT\r\n", "", "Plots/Current.Plt", "", ""},
      {"copy /b Current.Plt c:\\plots\\Out.plt /b\r\n", "", "Plots/Out.plt", "", ""},           // a file, any case
      {"COPY \"My Plot.Plt\" \"C:\\Plots\\A B.plt\"\r\n", "", "Plots/A B.plt", "", "PU;"},      // quoted names
      {"COPY C:\\ProTamsu\\DazEdev\\Dora\\Current.Plt \\Plots\r\n", "", "Plots/Current.Plt", "", ""},
      {"COPY Current.Plt \\\\PlotServer\\Spool\\\r\n", "", "unc/plotserver/spool/Current.Plt", "", ""},  // network
      {"@echo off\nREM to the plotter\n\nCOPY Current.Plt LPT1\nexit\n", "", "", "Plotter Room", ""},    // default printer
      {"COPY Current.Plt LPT1:\r\n", "Letter", "", "Letter", ""},                                    // a named queue
      {"COPY Current.Plt LPT1\r\n", "{drive}/lp0", "lp0", "", ""},                                   // a device
      {"ECHO copying\r\nEXIT\r\nDEL *.*\r\n", "", "", "", ""},                                       // EXIT ends the file
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.lines);
    std::string lpt1 = k.lpt1;
    if (lpt1.starts_with("{drive}")) lpt1 = drive.Root().string() + lpt1.substr(7);
    if (lpt1.empty()) unsetenv("PROTAMSU_LPT1");
    else setenv("PROTAMSU_LPT1", lpt1.c_str(), 1);
    queue.Jobs.clear();
    if (*k.file) fs::remove(drive.Host(k.file));

    std::string error;
    EXPECT_TRUE(Run(k.lines, &error)) << error;
    const std::string want = *k.bytes ? std::string(k.bytes) : std::string(kStream);
    if (*k.file) {
      EXPECT_EQ(drive.Get(k.file), want);
    }
    if (*k.printer) {
      ASSERT_EQ(queue.Jobs.size(), 1u);
      EXPECT_EQ(queue.Jobs[0].printer, k.printer);
      EXPECT_EQ(queue.Jobs[0].format, platform::JobFormat::Raw);
      EXPECT_EQ(queue.Jobs[0].title, "Current.Plt");
      EXPECT_EQ(drive.Get(queue.Jobs[0].file), want);
    } else {
      EXPECT_TRUE(queue.Jobs.empty());
    }
  }
  EXPECT_EQ(drive.Get(std::string(kDora) + "Current.Plt"), kStream) << "the stream itself stays";
}

TEST_F(BatchTest, ALineItDoesNotKnowCopiesNothing) {
  const struct {
    const char* lines;
    const char* reason;
  } kCases[] = {
      {"COPY Current.Plt C:\\Plots\r\nDEL Current.Plt\r\n", "line 2"},
      {"COPY Current.Plt C:\\Plots\r\nCOPY Current.Plt LPT1 & DEL x\r\n", "one file and one target"},
      {"COPY Current.Plt C:\\Plots\r\nstart calc.exe\r\n", "only REM, ECHO, EXIT and COPY"},
      {"COPY Current.Plt C:\\Plots\r\nCOPY *.Plt LPT1\r\n", "wildcards"},
      {"COPY Current.Plt C:\\Plots\r\nCOPY a.Plt+b.Plt LPT1\r\n", "joined"},
      {"COPY Current.Plt C:\\Plots\r\nCOPY /A Current.Plt LPT1\r\n", "/A"},
      {"COPY Current.Plt C:\\Plots\r\nCOPY Current.Plt COM1\r\n", "COM1"},
      {"COPY Current.Plt C:\\Plots\r\nCOPY Current.Plt LPT4\r\n", "LPT4"},
      {"COPY Current.Plt C:\\Plots\r\nCOPY Current.Plt\r\n", "one file and one target"},
      {"COPY Current.Plt C:\\Plots\r\nCOPY \"Current.Plt LPT1\r\n", "quote"},
      {"COPY Current.Plt C:\\Plots\r\nCOPY Current.Plt \\\\Nowhere\\Share\\\r\n", "\\\\Nowhere\\Share is not mapped"},
      {"COPY Current.Plt C:\\Plots\r\nEXIT now\r\n", "EXIT"},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.lines);
    std::string error;
    EXPECT_FALSE(Run(k.lines, &error));
    EXPECT_NE(error.find(k.reason), std::string::npos) << error;
    EXPECT_NE(error.find("nothing was copied"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(drive.Host("Plots/Current.Plt"))) << "the COPY before the line did not run";
    EXPECT_TRUE(queue.Jobs.empty());
  }
}

TEST_F(BatchTest, AFailedCopyEndsTheFileAndSaysWhere) {
  const struct {
    const char* lines;
    const char* reason;
  } kCases[] = {
      {"COPY Missing.Plt C:\\Plots\r\n", "line 1: Missing.Plt does not exist"},
      {"COPY Current.Plt C:\\NoFolder\\x.plt\r\n", "does not exist"},
      {"COPY Current.Plt C:\\Plots\\New\\\r\n", "the folder"},  // a folder that is not there is no file name
      {"COPY Current.Plt Current.Plt\r\n", "onto itself"},
  };
  for (const auto& k : kCases) {
    std::string error;
    EXPECT_FALSE(Run(k.lines, &error)) << k.lines;
    EXPECT_NE(error.find(k.reason), std::string::npos) << error;
  }
  setenv("PROTAMSU_LPT2", "No Such Printer", 1);
  std::string error;
  EXPECT_FALSE(Run("COPY Current.Plt LPT2\r\n", &error));
  EXPECT_NE(error.find("No Such Printer"), std::string::npos) << error;
  EXPECT_FALSE(platform::RunBatchFile("C:\\ProTamsu\\DazEdev\\Dora\\None.Bat", queue, &error));
  EXPECT_NE(error.find("None.Bat"), std::string::npos) << error;
  EXPECT_EQ(drive.Get(std::string(kDora) + "Current.Plt"), kStream) << "onto itself leaves it whole";
}

}  // namespace
