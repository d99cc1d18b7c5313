// The plot hand-over between two programs (two processes here): a busy
// SetPlot.Stp makes the writer ask, the busy flag stays until the sender
// clears it, a lock held too long turns into a question instead of a hang;
// and the instance lock keeps a second copy of a program off the drive.
#include "platform/plot_handover.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <vector>

#include "platform/system.h"
#include "testing/temp_drive.h"

namespace {

using platform::HandOverAnswer;
using platform::HandOverBusy;
using platform::HandOverHold;
using platform::HandOverResult;
using platform::PlotHandOver;
using platform::PlotHandOverRecord;

constexpr const char* kSetPlot = "ProTamsu/DazEdev/Dora/SetPlot.Stp";

// Another program: a forked process that runs `body` and talks to the test
// through two pipes, one byte at a time.
class OtherProgram {
 public:
  template <class Body>  // int(OtherProgram&): the exit code
  explicit OtherProgram(Body body) {
    if (::pipe(toChild_) != 0 || ::pipe(fromChild_) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(toChild_[1]);
      ::close(fromChild_[0]);
      in_ = toChild_[0];
      out_ = fromChild_[1];
      ::_exit(body(*this));
    }
    ::close(toChild_[0]);
    ::close(fromChild_[1]);
    in_ = fromChild_[0];
    out_ = toChild_[1];
  }
  ~OtherProgram() {
    if (pid_ > 0) Wait();
    ::close(in_);
    ::close(out_);
  }
  bool Started() const { return pid_ > 0; }
  void Send(char c) { (void)!::write(out_, &c, 1); }
  // The next byte from the other side; 0 when none came within 10 s.
  char Receive() {
    pollfd p{in_, POLLIN, 0};
    char c = 0;
    if (::poll(&p, 1, 10000) == 1 && ::read(in_, &c, 1) == 1) return c;
    return 0;
  }
  int Wait() {
    int status = 0;
    if (pid_ > 0 && ::waitpid(pid_, &status, 0) == pid_) pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int toChild_[2] = {-1, -1}, fromChild_[2] = {-1, -1};
  int in_ = -1, out_ = -1;
};

struct PlotHandOverTest : ::testing::Test {
  protamsu::testing::TempDrive drive{"handover", {"ProTamsu/DazEdev/Dora", "ProTamsu/Temp"}};
  std::string SetPlot() { return drive.Get(kSetPlot); }
};

TEST_F(PlotHandOverTest, ABusyHandOverMakesTheWriterAskAndStaysBusyUntilTheSenderClearsIt) {
  drive.Put(kSetPlot, "1,4,0\r\n\"9600,N,7,2\",\"\",\"\"\r\n");
  // The marker program plots to COM2 and starts its sender, which ends when
  // the test says so.
  OtherProgram marker([](OtherProgram& self) {
    PlotHandOver job;
    const PlotHandOverRecord rec{2, 7, 0, "19200,N,8,1"};
    if (platform::TakePlotHandOver(job, &rec, HandOverBusy::SetBusy,
                                   [](HandOverHold, const PlotHandOverRecord&) { return HandOverAnswer::Abort; }) !=
        HandOverResult::Written)
      return 1;
    job.Release();  // the sender is started
    self.Send('h');
    if (self.Receive() != 'c') return 2;
    PlotHandOver sender;  // the sender ends: it clears the flag of the line it finds
    return platform::TakePlotHandOver(sender, nullptr, HandOverBusy::ClearBusy,
                                      [](HandOverHold, const PlotHandOverRecord&) { return HandOverAnswer::Ignore; }) ==
                   HandOverResult::Written
               ? 0
               : 3;
  });
  ASSERT_TRUE(marker.Started());
  ASSERT_EQ(marker.Receive(), 'h');
  EXPECT_EQ(SetPlot(), "2,7,1\r\n\"19200,N,8,1\",\"\",\"\"\r\n");

  // Tamsu plots to COM1: asked while busy; Retry looks again, Ignore goes on.
  std::vector<HandOverHold> asked;
  std::vector<int16_t> portsSeen;
  const HandOverAnswer answers[] = {HandOverAnswer::Retry, HandOverAnswer::Ignore};
  PlotHandOver job;
  const PlotHandOverRecord rec{1, 4, 0, "9600,N,7,2"};
  EXPECT_EQ(platform::TakePlotHandOver(job, &rec, HandOverBusy::SetBusy,
                                       [&](HandOverHold hold, const PlotHandOverRecord& found) {
                                         asked.push_back(hold);
                                         portsSeen.push_back(found.PlotPortCode);
                                         return answers[asked.size() - 1];
                                       }),
            HandOverResult::Written);
  EXPECT_EQ(asked, (std::vector{HandOverHold::BusyFlag, HandOverHold::BusyFlag}));
  EXPECT_EQ(portsSeen, (std::vector<int16_t>{2, 2})) << "the question sees the busy line";
  EXPECT_TRUE(job.Locked()) << "the lock stays until the sender is started";
  EXPECT_EQ(SetPlot(), "1,4,1\r\n\"9600,N,7,2\",\"\",\"\"\r\n");

  // The marker's sender ends while Tamsu still starts its own: it waits for
  // the lock, and the flag stays 1 until it has it.
  marker.Send('c');
  platform::Sleep(200);
  EXPECT_EQ(SetPlot(), "1,4,1\r\n\"9600,N,7,2\",\"\",\"\"\r\n");
  job.Release();
  EXPECT_EQ(marker.Wait(), 0);
  EXPECT_EQ(SetPlot(), "1,4,0\r\n\"9600,N,7,2\",\"\",\"\"\r\n") << "the sender clears busy, keeping the line";
}

TEST_F(PlotHandOverTest, ALockHeldTooLongTurnsIntoAQuestion) {
  const std::string before = "1,4,0\r\n\"9600,N,7,2\",\"\",\"\"\r\n";
  drive.Put(kSetPlot, before);
  OtherProgram holder([](OtherProgram& self) {
    PlotHandOver h;
    if (!h.Lock()) return 1;
    self.Send('l');
    return self.Receive() == 'e' ? 0 : 2;
  });
  ASSERT_TRUE(holder.Started());
  ASSERT_EQ(holder.Receive(), 'l');

  std::string error;
  EXPECT_FALSE(platform::ReadPlotHandOver(100, &error).has_value());
  EXPECT_NE(error.find("locked by another program"), std::string::npos) << error;

  const PlotHandOverRecord start{3, 2, 0, "4800,E,7,1"};
  std::vector<HandOverHold> asked;
  const auto answer = [&](std::initializer_list<HandOverAnswer> list) {
    return [&asked, answers = std::vector(list)](HandOverHold hold, const PlotHandOverRecord&) {
      asked.push_back(hold);
      return answers[std::min(asked.size(), answers.size()) - 1];
    };
  };
  {
    PlotHandOver h(100);
    EXPECT_EQ(platform::TakePlotHandOver(h, &start, HandOverBusy::KeepBusy,
                                         answer({HandOverAnswer::Retry, HandOverAnswer::Abort})),
              HandOverResult::Aborted);
    EXPECT_EQ(asked, (std::vector{HandOverHold::Lock, HandOverHold::Lock}));
    EXPECT_EQ(SetPlot(), before) << "abort writes nothing";
  }
  asked.clear();
  {
    PlotHandOver h(100);
    EXPECT_EQ(platform::TakePlotHandOver(h, &start, HandOverBusy::KeepBusy, answer({HandOverAnswer::Ignore})),
              HandOverResult::Written);
    EXPECT_EQ(asked, (std::vector{HandOverHold::Lock}));
    EXPECT_FALSE(h.Locked());
    EXPECT_EQ(SetPlot(), "3,2,0\r\n\"4800,E,7,1\",\"\",\"\"\r\n") << "going on writes the whole file anyway";
  }
  holder.Send('e');
  EXPECT_EQ(holder.Wait(), 0);
  EXPECT_TRUE(platform::ReadPlotHandOver(100, &error).has_value()) << error;
}

TEST_F(PlotHandOverTest, WritesByBusyModeAndWhatTheFileHolds) {
  const struct {
    const char* before;  // nullptr: no file
    bool job;            // the start-up's line, else the values found
    HandOverBusy busy;
    const char* after;   // nullptr: still no file
  } kCases[] = {
      {nullptr, true, HandOverBusy::KeepBusy, "1,0,0\r\n\"9600,N,7,2\",\"\",\"\"\r\n"},  // start-up, first run
      {"2,7,1\r\n\"19200,N,8,1\",\"\",\"\"\r\n", true, HandOverBusy::KeepBusy, "1,0,1\r\n\"9600,N,7,2\",\"\",\"\"\r\n"},
      {"garbage\r\n", true, HandOverBusy::SetBusy, "1,0,1\r\n\"9600,N,7,2\",\"\",\"\"\r\n"},  // unreadable: not busy
      {"2,7,1\r\n", false, HandOverBusy::ClearBusy, "2,7,0\r\n\"\",\"\",\"\"\r\n"},  // a line 1 alone
      {"2,7,1\r\n\"19200,N,8,1\",\"\",\"\"\r\n", false, HandOverBusy::ClearBusy, "2,7,0\r\n\"19200,N,8,1\",\"\",\"\"\r\n"},
      {nullptr, false, HandOverBusy::ClearBusy, nullptr},  // nothing to clear
  };
  const PlotHandOverRecord startUp{1, 0, 0, "9600,N,7,2"};
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.before ? k.before : "(no file)");
    std::filesystem::remove(drive.Host(kSetPlot));
    if (k.before) drive.Put(kSetPlot, k.before);
    int asked = 0;
    PlotHandOver h(100);
    EXPECT_EQ(platform::TakePlotHandOver(h, k.job ? &startUp : nullptr, k.busy,
                                         [&](HandOverHold, const PlotHandOverRecord&) {
                                           ++asked;
                                           return HandOverAnswer::Abort;
                                         }),
              HandOverResult::Written)
        << h.Error;
    EXPECT_EQ(asked, 0);
    if (k.after) {
      EXPECT_EQ(SetPlot(), k.after);
    } else {
      EXPECT_FALSE(std::filesystem::exists(drive.Host(kSetPlot)));
    }
  }
}

TEST_F(PlotHandOverTest, AMissingPlotFolderFailsWithItsReason) {
  std::filesystem::remove_all(drive.Host("ProTamsu/DazEdev/Dora"));
  PlotHandOver h(100);
  const PlotHandOverRecord rec{1, 4, 0, "9600,N,7,2"};
  EXPECT_EQ(platform::TakePlotHandOver(h, &rec, HandOverBusy::SetBusy,
                                       [](HandOverHold, const PlotHandOverRecord&) { return HandOverAnswer::Ignore; }),
            HandOverResult::Failed);
  EXPECT_NE(h.Error.find("SetPlot.lck"), std::string::npos) << h.Error;
}

TEST_F(PlotHandOverTest, OneCopyOfAProgramPerDrive) {
  OtherProgram vudo([](OtherProgram& self) {
    std::optional<platform::InstanceLock> lock = platform::TakeInstanceLock("Vudo");
    if (!lock || !lock->Held()) return 1;
    self.Send('v');
    return self.Receive() == 'e' ? 0 : 2;
  });
  ASSERT_TRUE(vudo.Started());
  ASSERT_EQ(vudo.Receive(), 'v');
  EXPECT_FALSE(platform::TakeInstanceLock("Vudo").has_value()) << "a second Vudo on the drive";
  std::optional<platform::InstanceLock> tamsu = platform::TakeInstanceLock("Tamsu");
  ASSERT_TRUE(tamsu.has_value());
  EXPECT_TRUE(tamsu->Held()) << "Tamsu beside Vudo";
  EXPECT_FALSE(platform::TakeInstanceLock("Tamsu").has_value()) << "a second Tamsu, even from this process";
  vudo.Send('e');
  EXPECT_EQ(vudo.Wait(), 0);
  EXPECT_TRUE(platform::TakeInstanceLock("Vudo").has_value()) << "free once the other has ended";
  EXPECT_FALSE(std::filesystem::exists(drive.Host("ProTamsu/Temp/Vudo.lck"))) << "an ended program leaves no lock file";
  tamsu->Release();
  EXPECT_FALSE(std::filesystem::exists(drive.Host("ProTamsu/Temp/Tamsu.lck")));
  {
    // A file left by a program that did not end normally holds no lock.
    drive.Put("ProTamsu/Temp/Tamsu.lck", "");
    std::optional<platform::InstanceLock> again = platform::TakeInstanceLock("Tamsu");
    ASSERT_TRUE(again.has_value());
    EXPECT_TRUE(again->Held());
    // Moved to its new owner, the lock still holds and is let go once.
    std::optional<platform::InstanceLock> moved = std::move(again);
    EXPECT_FALSE(platform::TakeInstanceLock("Tamsu").has_value());
  }
  EXPECT_FALSE(std::filesystem::exists(drive.Host("ProTamsu/Temp/Tamsu.lck")));

  std::filesystem::remove_all(drive.Host("ProTamsu/Temp"));
  std::optional<platform::InstanceLock> none = platform::TakeInstanceLock("Tamsu");
  ASSERT_TRUE(none.has_value()) << "no Temp folder: nothing to keep apart";
  EXPECT_FALSE(none->Held());
}

}  // namespace
