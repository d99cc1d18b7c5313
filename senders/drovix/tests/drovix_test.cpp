// Drovix: the pacings by build and plotter type against a fake plotter line
// (the queries after every eighth line of the batch, the first "OF;", the
// modem lines), the spooled documents, the hand-over held busy while a file
// goes and freed after it, and the files not sent named at the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/paths.h"
#include "platform/plot_handover.h"
#include "platform/printer.h"
#include "senders/drovix/drovix.h"
#include "testing/temp_drive.h"

namespace {

namespace fs = std::filesystem;
using drovix::Build;

// Answers every query with a line; holds DSR and CTS as told.
struct FakeLine : drovix::PlotterLine {
  std::vector<std::string> sent;
  std::string pending;
  bool answers = true;
  int notReadyPolls = 0;  // polls of the modem lines answered "not ready" first
  int opened = 0, closed = 0;
  int16_t busySeen = -1;  // the hand-over's busy flag while the port was open
  bool Open(int32_t, std::string_view, std::string*) override {
    ++opened;
    std::string e;
    if (auto r = platform::ReadPlotHandOver(1000, &e)) busySeen = r->PlotHandOverBusy;
    return true;
  }
  void Close() override { ++closed; }
  bool Output(std::string_view t) override {
    sent.emplace_back(t);
    if (answers && (t == ";:Q" || t == "OE;" || t == "OF;")) pending += "0\r";
    return true;
  }
  std::string Input() override { return std::exchange(pending, std::string{}); }
  bool ReadyToReceive() override { return notReadyPolls-- <= 0; }
};

struct DrovixTest : ::testing::Test {
  protamsu::testing::TempDrive drive{"drovix", {"ProTamsu/DazEdev/Dora"}};
  platform::FolderQueue queue{drive.Root() / "printed"};
  platform::RawSpooler spooler{queue};
  FakeLine line;
  void HandOver(int16_t port, int16_t type, int16_t busy = 0) {
    platform::PlotHandOver h(1000);
    ASSERT_TRUE(h.Lock());
    ASSERT_TRUE(h.Write({port, type, busy, "9600,N,7,2"}));
  }
  int16_t Busy() {
    std::string e;
    auto r = platform::ReadPlotHandOver(1000, &e);
    return r ? r->PlotHandOverBusy : -1;
  }
  // A plot file of n lines "L1;" ... "Ln;".
  std::string File(const std::string& name, int n) {
    const std::string path = "C:\\ProTamsu\\DazEdev\\Dora\\" + name;
    std::ofstream f(platform::HostPath(path), std::ios::binary);
    for (int i = 1; i <= n; ++i) f << "L" << i << ";\r\n";
    return path;
  }
};

TEST_F(DrovixTest, PacingByBuildAndType) {
  EXPECT_EQ(drovix::PacingFor(Build::Drovix1, 2), drovix::Pacing::ModemLines);
  EXPECT_EQ(drovix::PacingFor(Build::Drovix1, 7), drovix::Pacing::ModemLines);
  EXPECT_EQ(drovix::PacingFor(Build::Drovix2, 6), drovix::Pacing::LineQuery);
  EXPECT_EQ(drovix::PacingFor(Build::Drovix1, 1), drovix::Pacing::PlotterQuery);
  EXPECT_EQ(drovix::PacingFor(Build::Drovix, 6), drovix::Pacing::ModemLines);
}

TEST_F(DrovixTest, TheLineQueryFollowsEveryEighthLineOfTheBatch) {
  HandOver(1, 6);
  drovix::Batch b(Build::Drovix1, line, spooler, queue.DefaultPrinter());
  b.Add(File("A.Plt", 5));
  b.Add(File("B.Plt", 12));
  EXPECT_TRUE(b.Plot().empty());
  std::vector<size_t> at;
  for (size_t i = 0; i < line.sent.size(); ++i)
    if (line.sent[i] == ";:Q") at.push_back(i);
  // Lines 8 and 16 of the batch: after B's third and eleventh line.
  ASSERT_EQ(at.size(), 2u);
  EXPECT_EQ(line.sent[at[0] - 1], "L3;");
  EXPECT_EQ(line.sent[at[1] - 1], "L11;");
  EXPECT_EQ(line.sent.size(), 17u + 2u);
  EXPECT_EQ(line.opened, 2);
  EXPECT_EQ(line.closed, 2);
  EXPECT_EQ(line.busySeen, 1) << "busy while the file goes";
  EXPECT_EQ(Busy(), 0) << "free after it";
}

TEST_F(DrovixTest, Drovix2AsksOFFirst) {
  HandOver(2, 1);
  drovix::Batch b(Build::Drovix2, line, spooler, queue.DefaultPrinter());
  b.Add(File("A.Plt", 9));
  EXPECT_TRUE(b.Plot().empty());
  ASSERT_FALSE(line.sent.empty());
  EXPECT_EQ(line.sent.front(), "OF;");
  EXPECT_EQ(line.sent[9], "OF;");  // and after the eighth line
}

TEST_F(DrovixTest, ASilentPlotterGivesUpThatFileOnly) {
  HandOver(1, 1);
  line.answers = false;
  drovix::Batch b(Build::Drovix1, line, spooler, queue.DefaultPrinter(), nullptr, 200);
  b.Add(File("A.Plt", 3));
  b.Add(File("B.Plt", 3));
  const auto notSent = b.Plot();
  ASSERT_EQ(notSent.size(), 2u);
  EXPECT_NE(notSent[0].find("A.Plt"), std::string::npos);
  EXPECT_EQ(Busy(), 0);
  EXPECT_EQ(b.Current(), "");
}

// The program ends while a file waits for the plotter: the batch frees
// the plotter it holds busy, and only it; between files nothing is held.
drovix::Batch* gEnded = nullptr;
std::vector<int16_t> gBusyAround;
int16_t BusyNow() {
  std::string e;
  auto r = platform::ReadPlotHandOver(1000, &e);
  return r ? r->PlotHandOverBusy : -1;
}
void EndWhileWaiting() {
  if (!gEnded || !gEnded->Running() || !gBusyAround.empty() || BusyNow() != 1) return;
  gBusyAround.push_back(1);
  gEnded->FreePlotter();
  gBusyAround.push_back(BusyNow());
}

TEST_F(DrovixTest, EndingInTheMiddleOfABatchFreesThePlotter) {
  HandOver(1, 1, 1);
  line.answers = false;
  drovix::Batch b(Build::Drovix1, line, spooler, queue.DefaultPrinter(), EndWhileWaiting, 200);
  gEnded = &b;
  gBusyAround.clear();
  b.Add(File("A.Plt", 3));
  b.FreePlotter();
  EXPECT_EQ(Busy(), 1) << "another program's plot is left to it";
  HandOver(1, 1, 0);
  b.Plot();
  gEnded = nullptr;
  ASSERT_EQ(gBusyAround.size(), 2u) << "the plotter was held while its reply was awaited";
  EXPECT_EQ(gBusyAround[1], 0) << "and freed when the program ended";
}

TEST_F(DrovixTest, ModemLinesHoldEachLine) {
  HandOver(1, 2);
  line.notReadyPolls = 5;
  drovix::Batch b(Build::Drovix, line, spooler, queue.DefaultPrinter());
  b.Add(File("A.Plt", 3));
  EXPECT_TRUE(b.Plot().empty());
  EXPECT_EQ(line.sent, (std::vector<std::string>{"L1;", "L2;", "L3;"}));
  EXPECT_LT(line.notReadyPolls, 0);
  // Never ready: the file is named after the wait.
  line.sent.clear();
  line.notReadyPolls = 1 << 30;
  drovix::Batch stuck(Build::Drovix, line, spooler, queue.DefaultPrinter(), nullptr, 100);
  stuck.Add(File("B.Plt", 3));
  EXPECT_EQ(stuck.Plot().size(), 1u);
  EXPECT_TRUE(line.sent.empty());
}

TEST_F(DrovixTest, SpooledFilesAreExact) {
  HandOver(5, 2);
  drovix::Batch b(Build::Drovix1, line, spooler, queue.DefaultPrinter());
  const std::vector<size_t> sizes = {16384, 16385, 0};
  for (size_t i = 0; i < sizes.size(); ++i) {
    const std::string path = "C:\\ProTamsu\\DazEdev\\Dora\\S" + std::to_string(i) + ".Plt";
    std::ofstream(platform::HostPath(path), std::ios::binary) << std::string(sizes[i], static_cast<char>('a' + i));
    b.Add(path);
  }
  EXPECT_TRUE(b.Plot().empty());
  ASSERT_EQ(queue.Jobs.size(), 3u);
  EXPECT_EQ(queue.Jobs[0].title, "Drovix: S0.Plt");
  EXPECT_EQ(fs::file_size(queue.Jobs[0].file), 16384u);
  EXPECT_EQ(fs::file_size(queue.Jobs[1].file), 16385u);
  EXPECT_EQ(fs::file_size(queue.Jobs[2].file), 0u);  // an empty file: a document with no data
  EXPECT_EQ(spooler.WriteLengths, (std::vector<int32_t>{16384, 16384, 1}));
  EXPECT_EQ(line.opened, 0);
}

TEST_F(DrovixTest, PortFourAndAnEmptyList) {
  HandOver(4, 2, 1);
  drovix::Batch b(Build::Drovix1, line, spooler, queue.DefaultPrinter());
  EXPECT_TRUE(b.Plot().empty());  // nothing to do
  b.Add(File("A.Plt", 2));
  EXPECT_EQ(b.ListTexts(), (std::vector<std::string>{"1:C:\\ProTamsu\\DazEdev\\Dora\\A.Plt"}));
  EXPECT_EQ(b.Plot().size(), 1u);
  EXPECT_TRUE(line.sent.empty());
  EXPECT_EQ(Busy(), 1) << "the hand-over is not touched";
}

TEST_F(DrovixTest, ABusyPlotterIsWaitedFor) {
  HandOver(1, 2, 1);
  drovix::Batch b(Build::Drovix, line, spooler, queue.DefaultPrinter(), nullptr, 150);
  b.Add(File("A.Plt", 2));
  EXPECT_EQ(b.Plot().size(), 1u);  // another program kept it busy
  EXPECT_TRUE(line.sent.empty());
  EXPECT_EQ(Busy(), 1);
}

// The command-line body given no file says how it is used and ends with
// the usage code, sending nothing (the programs show their window then).
TEST_F(DrovixTest, NoArgumentTellsHowItIsUsed) {
  for (const auto& [build, name] : {std::pair{Build::Drovix, "drovix"}, {Build::Drovix1, "drovix1"}, {Build::Drovix2, "drovix2"}}) {
    char program[] = "drovix";
    char* argv[] = {program, nullptr};
    ::testing::internal::CaptureStderr();
    const int code = drovix::RunDrovix(build, 1, argv);
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2) << name;
    EXPECT_EQ(told.rfind(std::string("Usage: ") + name + " FILE.Plt", 0), 0u) << told;
    EXPECT_NE(told.find("SetPlot.Stp"), std::string::npos) << told;
  }
}

}  // namespace
