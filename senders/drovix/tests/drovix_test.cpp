// Drovix: the pacings by build and plotter type against a fake plotter line
// (the queries after every eighth line of the batch, the first "OF;", the
// modem lines), the spooled documents, the hand-over held busy while a file
// goes and freed after it, and the files not sent named at the end.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/paths.h"
#include "platform/plot_handover.h"
#include "platform/printer.h"
#include "senders/drovix/drovix.h"
#include "testing/fifo_release.h"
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

// A file that cannot be sent is named under "not sent" and the program
// ends with 1, so a batch that started it can tell.
TEST_F(DrovixTest, AFileNotSentIsNamedAndTheProgramEndsWithOne) {
  char program[] = "drovix";
  std::string missing = "C:\\ProTamsu\\DazEdev\\Dora\\NoSuch.Plt";
  char* argv[] = {program, missing.data(), nullptr};
  ::testing::internal::CaptureStderr();
  const int code = drovix::RunDrovix(Build::Drovix, 2, argv);
  const std::string told = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 1);
  const size_t heading = told.find("These plot files were not sent:");
  ASSERT_NE(heading, std::string::npos) << told;
  EXPECT_NE(told.find(missing, heading), std::string::npos) << told;
}

// Stops the batch from its events once the file is being sent: the batch
// ends at the next wait, and that file and those after it are named.
drovix::Batch* gStopped = nullptr;
int gStopAfterEvents = 0;
void StopWhileSending() {
  if (gStopped && gStopped->Running() && --gStopAfterEvents == 0) gStopped->Stop();
}
void SignalWhileSending() {
  if (gStopped && gStopped->Running() && --gStopAfterEvents == 0) std::raise(SIGTERM);
}

TEST_F(DrovixTest, AStoppedBatchNamesEveryFileItDidNotSendAndFreesThePlotter) {
  for (const drovix::Events events : {StopWhileSending, SignalWhileSending}) {
    SCOPED_TRACE(events == StopWhileSending ? "End Plot" : "SIGTERM");
    HandOver(1, 1);
    line.answers = false;  // the first file waits on the plotter's reply
    drovix::Batch b(Build::Drovix1, line, spooler, queue.DefaultPrinter(), events, 60000);
    gStopped = &b;
    gStopAfterEvents = 3;
    b.Add(File("A.Plt", 3));
    b.Add(File("B.Plt", 3));
    const auto notSent = b.Plot();
    gStopped = nullptr;
    ASSERT_EQ(notSent.size(), 2u);
    EXPECT_EQ(notSent[0], "C:\\ProTamsu\\DazEdev\\Dora\\A.Plt: the plot was ended");
    EXPECT_EQ(notSent[1], "C:\\ProTamsu\\DazEdev\\Dora\\B.Plt: the plot was ended before this file");
    EXPECT_EQ(Busy(), 0);
    EXPECT_EQ(line.opened, line.closed);
    // The next batch is not stopped by the last one.
    line.answers = true;
    drovix::Batch again(Build::Drovix1, line, spooler, queue.DefaultPrinter());
    again.Add(File("C.Plt", 2));
    EXPECT_TRUE(again.Plot().empty());
  }
}

TEST_F(DrovixTest, APlotFileThatIsNoRegularFileIsRefusedAtOnceByName) {
  HandOver(5, 2);
  const fs::path dora = drive.Root() / "ProTamsu" / "DazEdev" / "Dora";
  ASSERT_EQ(::mkfifo((dora / "Fifo.Plt").c_str(), 0600), 0);
  fs::create_directory(dora / "Folder.Plt");
  fs::create_symlink("/dev/zero", dora / "Zero.Plt");
  protamsu::testing::FifoRelease release((dora / "Fifo.Plt").string());
  drovix::Batch b(Build::Drovix1, line, spooler, queue.DefaultPrinter());
  for (const char* name : {"Fifo.Plt", "Folder.Plt", "Zero.Plt", "Missing.Plt"})
    b.Add(std::string("C:\\ProTamsu\\DazEdev\\Dora\\") + name);
  const auto notSent = b.Plot();
  ASSERT_EQ(notSent.size(), 4u);
  for (const std::string& s : notSent) EXPECT_NE(s.find(": cannot read C:\\ProTamsu"), std::string::npos) << s;
  EXPECT_TRUE(queue.Jobs.empty());
}

// A plotter on the far end of a pseudo-terminal standing for COM1, which
// has no modem lines to report.
struct DrovixPty : DrovixTest {
  int master = -1;
  void SetUp() override {
    master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    setenv("PROTAMSU_COM1", ::ptsname(master), 1);
  }
  void TearDown() override {
    unsetenv("PROTAMSU_COM1");
    if (master >= 0) ::close(master);
  }
  std::string FarEndReads(int ms) {
    std::string got;
    for (int t = 0; t < ms / 10; ++t) {
      pollfd p{master, POLLIN, 0};
      if (::poll(&p, 1, 10) <= 0) continue;
      char buf[4096];
      const ssize_t n = ::read(master, buf, sizeof buf);
      if (n > 0) got.append(buf, static_cast<size_t>(n));
      // With no sender on the line the far end reads as hung up at once.
      if (n <= 0) ::usleep(10000);
    }
    return got;
  }
  bool HolderFileExists() { return fs::exists(platform::HostPath(platform::kPlotHandOverHolderFile)); }
};

TEST_F(DrovixPty, ALineWithoutModemLinesIsToldAtOnceNotWaitedOn) {
  HandOver(1, 1);
  platform::SerialPlotterLine serial;
  drovix::Batch b(Build::Drovix, serial, spooler, queue.DefaultPrinter());  // the full two-minute wait
  b.Add(File("A.Plt", 3));
  const auto notSent = b.Plot();
  ASSERT_EQ(notSent.size(), 1u);
  EXPECT_NE(notSent[0].find("A.Plt: The modem lines of COM1 (" + std::string(::ptsname(master)) + ") cannot be read"),
            std::string::npos)
      << notSent[0];
  EXPECT_EQ(FarEndReads(100), "");
  EXPECT_EQ(Busy(), 0);
  EXPECT_FALSE(HolderFileExists());
}

// Drovix started with its files, ended from outside while it waits on a
// silent plotter: a signal it can catch frees the plotter; after a kill it
// cannot catch, the mark it left names a process that is gone, and the next
// sender clears it and says so instead of waiting.
TEST_F(DrovixPty, AnEndedDrovixLeavesThePlotterFreeOrItsMarkIsCleared) {
  const std::string file = File("A.Plt", 3);
  for (const int sig : {SIGTERM, SIGKILL}) {
    SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGKILL");
    HandOver(1, 1);  // a query plotter that never answers
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      char program[] = "drovix1";
      std::string arg = file;
      char* argv[] = {program, arg.data(), nullptr};
      ::_exit(drovix::RunDrovix(Build::Drovix1, 2, argv));
    }
    // Wait until it holds the plotter and has asked its query.
    std::string got;
    for (int t = 0; t < 500 && got.find("OE;") == std::string::npos; ++t) got += FarEndReads(10);
    ASSERT_EQ(got, "OE;");
    ASSERT_EQ(Busy(), 1);
    ::kill(child, sig);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), sig);
    if (sig == SIGTERM) {
      EXPECT_EQ(Busy(), 0);
      EXPECT_FALSE(HolderFileExists());
      continue;
    }
    EXPECT_EQ(Busy(), 1) << "nothing runs after a kill";
    drovix::Batch next(Build::Drovix1, line, spooler, queue.DefaultPrinter(), nullptr, 60000);
    next.Add(file);
    EXPECT_TRUE(next.Plot().empty());
    ASSERT_EQ(next.Notices().size(), 1u);
    EXPECT_NE(next.Notices()[0].find("(process " + std::to_string(child) + "); the mark was cleared"),
              std::string::npos)
        << next.Notices()[0];
    EXPECT_EQ(Busy(), 0);
  }
}

// Drovix started with a file that the plotter takes, answering each query:
// the file goes whole, the plotter is free after, and the program ends with 0.
TEST_F(DrovixPty, AFileSentWholeEndsTheProgramWithZero) {
  const std::string file = File("A.Plt", 3);
  HandOver(1, 1);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    char program[] = "drovix1";
    std::string arg = file;
    char* argv[] = {program, arg.data(), nullptr};
    ::_exit(drovix::RunDrovix(Build::Drovix1, 2, argv));
  }
  std::string got;
  size_t answered = 0;
  int status = 0;
  for (int t = 0; t < 1000; ++t) {
    got += FarEndReads(10);
    for (size_t at; (at = got.find("OE;", answered)) != std::string::npos;) {
      answered = at + 3;
      ASSERT_EQ(::write(master, "0\r", 2), 2);
    }
    if (::waitpid(child, &status, WNOHANG) == child) break;
    status = -1;
  }
  if (status == -1) ::kill(child, SIGKILL), ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << got;
  EXPECT_EQ(WEXITSTATUS(status), 0) << got;
  EXPECT_NE(got.find("L1;L2;L3;"), std::string::npos) << got;
  EXPECT_EQ(Busy(), 0);
}

// Each of the stop signals ends the batch, and the handler that was there
// before the batch is there again after it.
int gSignal = 0;
void RaiseWhileSending() {
  if (gStopped && gStopped->Running() && --gStopAfterEvents == 0) std::raise(gSignal);
}
extern "C" void CallersHandler(int) {}

TEST_F(DrovixTest, EachStopSignalEndsTheBatchAndTheCallersHandlerComesBack) {
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    struct sigaction mine {}, before {}, after {};
    mine.sa_handler = CallersHandler;
    sigemptyset(&mine.sa_mask);
    ASSERT_EQ(::sigaction(sig, &mine, &before), 0);
    HandOver(1, 1);
    line.answers = false;
    drovix::Batch b(Build::Drovix1, line, spooler, queue.DefaultPrinter(), RaiseWhileSending, 60000);
    gStopped = &b, gStopAfterEvents = 3, gSignal = sig;
    b.Add(File("A.Plt", 3));
    const auto notSent = b.Plot();
    gStopped = nullptr;
    ASSERT_EQ(::sigaction(sig, nullptr, &after), 0);
    ::sigaction(sig, &before, nullptr);
    ASSERT_EQ(notSent.size(), 1u);
    EXPECT_EQ(notSent[0], "C:\\ProTamsu\\DazEdev\\Dora\\A.Plt: the plot was ended");
    EXPECT_EQ(after.sa_handler, CallersHandler);
    EXPECT_EQ(Busy(), 0);
  }
}

TEST_F(DrovixTest, AMarkHeldByARunningProgramIsWaitedFor) {
  {
    // This process sets the mark, as a plot job does before its sender runs.
    platform::PlotHandOver h(1000);
    const platform::PlotHandOverRecord job{1, 2, 0, "9600,N,7,2"};
    ASSERT_EQ(platform::TakePlotHandOver(h, &job, platform::HandOverBusy::SetBusy,
                                         [](platform::HandOverHold, const platform::PlotHandOverRecord&) {
                                           return platform::HandOverAnswer::Abort;
                                         }),
              platform::HandOverResult::Written);
  }
  drovix::Batch b(Build::Drovix, line, spooler, queue.DefaultPrinter(), nullptr, 150);
  b.Add(File("A.Plt", 2));
  EXPECT_EQ(b.Plot().size(), 1u);
  EXPECT_TRUE(b.Notices().empty());
  EXPECT_EQ(Busy(), 1);
}

}  // namespace
