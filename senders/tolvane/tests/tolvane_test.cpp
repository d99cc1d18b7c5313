// Tolvane: the settings file and the settings text onto the port's rows,
// the error texts and the title, and the automatic send to a plotter on a
// pseudo-terminal: the lines joined without their ends, paced by XOFF and
// XON with Add Check, and the hand-over's busy flag cleared at the end.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <array>
#include <atomic>
#include <thread>
#include <vector>

#include "platform/paths.h"
#include "platform/plot_handover.h"
#include "senders/tolvane/tolvane.h"
#include "testing/fifo_release.h"
#include "testing/temp_drive.h"

namespace {

namespace fs = std::filesystem;
using tolvane::PortConfig;

std::vector<std::string> gTold;
void Record(std::string_view title, std::string_view text) {
  gTold.push_back(std::string(title) + ": " + std::string(text));
}

struct TolvaneTest : ::testing::Test {
  protamsu::testing::TempDrive drive{"tolvane", {"ProTamsu/DazEdev/Dora"}};
  void SetUp() override { gTold.clear(); }
  void Put(std::string_view windowsPath, const std::string& text) {
    std::ofstream(platform::HostPath(windowsPath), std::ios::binary) << text;
  }
};

TEST_F(TolvaneTest, TheSettingsFileFillsTheRowsAndTheCodesFollow) {
  struct Case {
    std::string text;
    bool whole;
    PortConfig want;
  };
  PortConfig full;
  full.Port = 2, full.BaudIndex = 13, full.ParityIndex = 1, full.DataBitsIndex = 3, full.StopBitsIndex = 1;
  full.HardwareFlow = 1, full.SoftwareFlow = 0, full.RtsState = 1, full.DtrState = 1, full.AddCheck = 1;
  tolvane::SetCodesFromRows(full);
  PortConfig firstLine;  // the second line is damaged: only the first is kept
  firstLine.Port = 2, firstLine.BaudIndex = 13, firstLine.ParityIndex = 1, firstLine.DataBitsIndex = 3,
  firstLine.StopBitsIndex = 1;
  tolvane::SetCodesFromRows(firstLine);
  PortConfig portOnly;
  portOnly.Port = 2;
  tolvane::SetCodesFromRows(portOnly);
  const Case cases[] = {
      {"2,13,1,3,1,0,0,0\r\n0,13,24,3,4,0,0,0\r\n1,0,0,1,1,0,1,0\r\n", true, full},
      {"2,13,1,3,1,0,0,0\r\n0,13,x,3,4,0,0,0\r\n1,0,0,1,1,0,1,0\r\n", false, firstLine},
      {"2,99,1,3,1,0,0,0\r\n", false, portOnly},  // a row outside its table
      {"2,13,1,3,1,0,0,0\r\n0,13,24\r\n", false, firstLine},
      {"", false, PortConfig{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Put(tolvane::kComConfigFile, c.text);
    PortConfig got;
    EXPECT_EQ(tolvane::LoadConfig(got), c.whole);
    EXPECT_EQ(got, c.want);
  }
  // What is saved reads back the same.
  std::string error;
  ASSERT_TRUE(tolvane::SaveConfig(full, &error)) << error;
  PortConfig back;
  EXPECT_TRUE(tolvane::LoadConfig(back));
  EXPECT_EQ(back, full);
  EXPECT_EQ(tolvane::ConfigText(full), "2,13,1,3,1,0,0,0\r\n0,13,24,3,4,0,0,0\r\n1,0,0,1,1,0,1,0\r\n");
}

// What is no set-up file is refused at once, by name, and changes nothing;
// an editor's UTF-8 mark is no part of the first number.
TEST_F(TolvaneTest, TheSettingsFileIsReadWholeOrRefusedByName) {
  const fs::path file = platform::HostPath(tolvane::kComConfigFile);
  const std::string good = "2,13,1,3,1,0,0,0\r\n0,13,24,3,4,0,0,0\r\n1,0,0,1,1,0,1,0\r\n";
  Put(tolvane::kComConfigFile, "\xEF\xBB\xBF" + good);
  PortConfig marked;
  std::string why;
  EXPECT_TRUE(tolvane::LoadConfig(marked, tolvane::kComConfigFile, &why)) << why;
  EXPECT_EQ(marked.Port, 2);
  EXPECT_EQ(marked.AddCheck, 1);
  struct Case {
    const char* kind;
    std::string told;  // empty: nothing to tell
  };
  const Case cases[] = {
      {"fifo", "cannot be read"},
      {"device", "cannot be read"},
      {"folder", "cannot be read"},
      {"missing", ""},
      {"long", "bytes, where a port set-up is three short lines"},
      {"two marks", "line 1, value 1"},
      {"short", "line 3 is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    std::error_code ec;
    fs::remove_all(file, ec);
    const std::string k = c.kind;
    if (k == "fifo") {
      ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    }
    if (k == "device") fs::create_symlink("/dev/zero", file);
    if (k == "folder") fs::create_directory(file);
    if (k == "long") Put(tolvane::kComConfigFile, good + std::string(5000, ' '));
    if (k == "two marks") Put(tolvane::kComConfigFile, "\xEF\xBB\xBF\xEF\xBB\xBF" + good);
    if (k == "short") Put(tolvane::kComConfigFile, good.substr(0, good.rfind("1,0,0")));
    protamsu::testing::FifoRelease release(file.string());
    PortConfig got = marked;
    why.clear();
    EXPECT_FALSE(tolvane::LoadConfig(got, tolvane::kComConfigFile, &why));
    if (c.told.empty()) {
      EXPECT_EQ(why, "") << "a port not set up yet is nothing to tell";
    } else {
      EXPECT_EQ(why.rfind(std::string(tolvane::kComConfigFile), 0), 0u) << why;
      EXPECT_NE(why.find(c.told), std::string::npos) << why;
    }
    if (k != "two marks" && k != "short") {
      EXPECT_EQ(got, marked) << "nothing read, nothing changed";
    }
  }
}

// Each value of the set-up is taken up to the last row of its table and
// refused one past it, by its line and place; the places no setting uses
// take any number.
TEST_F(TolvaneTest, EachSettingIsTakenWithinItsTableAndRefusedPastIt) {
  const std::string l1 = "2,13,1,3,1,0,0,0", l2 = "0,13,24,3,4,0,0,0", l3 = "1,0,0,1,1,0,1,0";
  auto file = [](const std::string& a, const std::string& b, const std::string& c) {
    return a + "\r\n" + b + "\r\n" + c + "\r\n";
  };
  struct Case {
    std::string text;
    const char* refused;  // empty: taken whole
  } cases[] = {
      {file("255,19,4,3,1,9,9,9", "9,9,9,9,9,9,9,9", "1,1,9,1,1,9,1,9"), ""},
      {file("0,0,0,0,0,0,0,0", "0,0,0,0,0,0,0,0", "0,0,0,0,0,0,0,0"), ""},
      {file("256,13,1,3,1,0,0,0", l2, l3), "line 1, value 1"},
      {file("-1,13,1,3,1,0,0,0", l2, l3), "line 1, value 1"},
      {file("2,20,1,3,1,0,0,0", l2, l3), "line 1, value 2"},
      {file("2,-1,1,3,1,0,0,0", l2, l3), "line 1, value 2"},
      {file("2,13,5,3,1,0,0,0", l2, l3), "line 1, value 3"},
      {file("2,13,1,4,1,0,0,0", l2, l3), "line 1, value 4"},
      {file("2,13,1,3,2,0,0,0", l2, l3), "line 1, value 5"},
      {file(l1, l2, "2,0,0,1,1,0,1,0"), "line 3, value 1"},
      {file(l1, l2, "1,2,0,1,1,0,1,0"), "line 3, value 2"},
      {file(l1, l2, "1,0,0,-1,1,0,1,0"), "line 3, value 4"},
      {file(l1, l2, "1,0,0,1,2,0,1,0"), "line 3, value 5"},
      {file(l1, l2, "1,0,0,1,1,0,2,0"), "line 3, value 7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Put(tolvane::kComConfigFile, c.text);
    PortConfig got;
    std::string why;
    const bool whole = tolvane::LoadConfig(got, tolvane::kComConfigFile, &why);
    EXPECT_EQ(whole, *c.refused == 0) << why;
    if (*c.refused) {
      EXPECT_NE(why.find(c.refused), std::string::npos) << why;
    }
  }
  Put(tolvane::kComConfigFile, cases[0].text);
  PortConfig top;
  ASSERT_TRUE(tolvane::LoadConfig(top));
  EXPECT_EQ((std::array<int32_t, 10>{top.Port, top.BaudIndex, top.ParityIndex, top.DataBitsIndex, top.StopBitsIndex,
                                     top.HardwareFlow, top.SoftwareFlow, top.RtsState, top.DtrState, top.AddCheck}),
            (std::array<int32_t, 10>{255, 19, 4, 3, 1, 1, 1, 1, 1, 1}));
}

TEST_F(TolvaneTest, TheSettingsTextIsTakenByFields) {
  struct Case {
    std::string text;
    std::array<int16_t, 4> rows, codes;
  };
  // From rows 5 (300), Odd, 6 bits, 1 stop bit.
  const Case cases[] = {
      {"9600,N,7,2", {12, 0, 2, 1}, {12, 0, 2, 4}},
      {"19200,N,8,1", {13, 0, 3, 0}, {13, 0, 3, 0}},
      {"9600,E,7,2", {12, 1, 2, 1}, {12, 24, 2, 4}},
      {"4800,M,8,1", {10, 3, 3, 0}, {10, 40, 3, 0}},
      {"115200, s ,8,2", {16, 4, 3, 1}, {16, 56, 3, 4}},
      {"7200,N,8,1", {5, 0, 3, 0}, {5, 0, 3, 0}},     // 7200 cannot be set: the row stays
      {"96000,X,9,3", {5, 2, 1, 0}, {5, 8, 1, 0}},    // nothing known: every row stays
      {"19200", {13, 2, 1, 0}, {13, 8, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    PortConfig p;
    p.BaudIndex = 5, p.ParityIndex = 2, p.DataBitsIndex = 1, p.StopBitsIndex = 0;
    tolvane::ApplySettingsText(p, c.text);
    EXPECT_EQ((std::array<int16_t, 4>{p.BaudIndex, p.ParityIndex, p.DataBitsIndex, p.StopBitsIndex}), c.rows);
    EXPECT_EQ((std::array<int16_t, 4>{p.BaudCode, p.ParityCode, p.DataBitsCode, p.StopBitsCode}), c.codes);
  }
}

TEST_F(TolvaneTest, ErrorTextsAndTitle) {
  // Each port error is told in its own words; a code without any by its number.
  const struct {
    int32_t code;
    const char* text;
  } kTexts[] = {
      {-1, "No such port or port not opened"}, {-2, "Can't control board"},
      {-4, "No data to read or no buffer to write"}, {-5, "No such port or port has opened"},
      {-6, "RTS can't set because H/W Flowctrl"}, {-7, "Bad parameter"},
      {-9, "Board does not support this function"}, {-10, "PComm function run result fail"},
      {-11, "Write has blocked, and user abort write"}, {-12, "Write timeout has happened"},
      {-3, "Unknown Error:-3"}, {-13, "Unknown Error:-13"},
  };
  for (const auto& t : kTexts) EXPECT_EQ(tolvane::PortErrorText(t.code), t.text) << t.code;
  PortConfig c;
  tolvane::Sender s(c, Record);
  EXPECT_EQ(s.Status(), "Tolvane");
}

// The plotter on the far end of a pseudo-terminal standing for COM1.
struct TolvanePty : TolvaneTest {
  int master = -1;
  void SetUp() override {
    TolvaneTest::SetUp();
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
  std::string FarEndReads(size_t want, int ms = 3000) {
    std::string got;
    for (int t = 0; got.size() < want && t < ms / 10; ++t) {
      pollfd p{master, POLLIN, 0};
      if (::poll(&p, 1, 10) <= 0) continue;
      char buf[4096];
      const ssize_t n = ::read(master, buf, sizeof buf);
      if (n > 0) got.append(buf, static_cast<size_t>(n));
    }
    return got;
  }
  void HandOver(int16_t port, int16_t busy) {
    platform::PlotHandOver h(1000);
    ASSERT_TRUE(h.Lock());
    ASSERT_TRUE(h.Write({port, 2, busy, "9600,N,8,1"}));
  }
  int16_t Busy() {
    std::string error;
    auto r = platform::ReadPlotHandOver(1000, &error);
    return r ? r->PlotHandOverBusy : -1;
  }
};

TEST_F(TolvanePty, TheStreamGoesWithoutItsLineEndsAndTheFlagIsCleared) {
  HandOver(1, 1);
  Put("C:\\ProTamsu\\DazEdev\\Dora\\Mine.Plt", "IN;\r\nSP1;\r\n\r\nPA10,10;\nPD;\r\n" + std::string(700, 'A') + "\r\n");
  ASSERT_EQ(tolvane::RunTolvane("C:\\ProTamsu\\DazEdev\\Dora\\Mine.Plt", Record), 0) << gTold.front();
  const std::string want = "IN;SP1;PA10,10;PD;" + std::string(700, 'A');
  EXPECT_EQ(FarEndReads(want.size()), want);
  EXPECT_TRUE(gTold.empty());
  EXPECT_EQ(Busy(), 0);
}

// A busy mark whose sender was killed before it freed the plotter is taken
// over and said so; the mark of the program that handed the plot over, still
// running, is taken without a word.
TEST_F(TolvanePty, ABusyMarkLeftByAnEndedSenderIsClearedAndSaidSo) {
  Put(tolvane::kDefaultStream, "IN;\r\n");
  for (const bool ended : {false, true}) {
    SCOPED_TRACE(ended ? "its holder has ended" : "its holder runs");
    gTold.clear();
    HandOver(1, 1);
    pid_t holder = ::getpid();
    if (ended) {
      holder = ::fork();
      ASSERT_GE(holder, 0);
      if (holder == 0) {
        std::string e;
        ::_exit(platform::ReadPlotHandOver(1000, &e, /*claim=*/true) ? 0 : 1);
      }
      int status = 0;
      ASSERT_EQ(::waitpid(holder, &status, 0), holder);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    } else {
      std::string e;
      ASSERT_TRUE(platform::ReadPlotHandOver(1000, &e, /*claim=*/true));
    }
    ASSERT_EQ(tolvane::RunTolvane("", Record), 0);
    EXPECT_EQ(FarEndReads(3), "IN;");
    if (ended) {
      ASSERT_EQ(gTold.size(), 1u);
      EXPECT_EQ(gTold[0], "Tolvane: The plotter was still marked busy by a sender that has ended (process " +
                              std::to_string(holder) + "); the mark was cleared.");
    } else {
      EXPECT_TRUE(gTold.empty()) << gTold.front();
    }
    EXPECT_EQ(Busy(), 0);
  }
}

TEST_F(TolvanePty, AddCheckHoldsAfterXoffUntilXon) {
  HandOver(1, 1);
  Put(tolvane::kComConfigFile, "1,12,0,3,0,0,0,0\r\n0,12,0,3,0,0,0,0\r\n0,0,0,0,0,0,1,0\r\n");
  const std::string want = "IN;PA1,1;" + std::string(3000, 'B');
  Put(tolvane::kDefaultStream, "IN;\r\nPA1,1;\r\n" + std::string(3000, 'B') + "\r\n");
  std::atomic<int> rc{-1};
  std::thread sender([&] { rc = tolvane::RunTolvane("", Record); });
  std::string got = FarEndReads(1);
  const char xoff = 19, xon = 17;
  if (rc != -1) {
    // A loaded machine ran this thread only after the sender had sent the
    // whole stream and ended: no hold can be seen in this run.
    sender.join();
    GTEST_SKIP() << "the sender ended before the XOFF could be sent";
  }
  ASSERT_EQ(::write(master, &xoff, 1), 1);  // the plotter is full
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  got += FarEndReads(want.size(), 100);  // what was on its way
  if (got.size() == want.size()) {
    // As above: the whole stream had gone before the XOFF came.
    sender.join();
    GTEST_SKIP() << "the sender sent the whole stream before the XOFF could be sent";
  }
  EXPECT_EQ(FarEndReads(1, 300), "") << "held while the last word is XOFF";
  ASSERT_EQ(::write(master, &xon, 1), 1);
  got += FarEndReads(want.size() - got.size());
  sender.join();
  got += FarEndReads(want.size() - got.size(), 500);  // a slow build may still have bytes on the way
  EXPECT_EQ(rc.load(), 0);
  EXPECT_EQ(got, want);
  EXPECT_EQ(Busy(), 0);
}

// With Add Check the plotter's last word decides, read before the first
// character: XOFF holds the send until XON comes, XOFF then XON lets it go.
// The words wait in the port before the send starts, so the hold is seen
// on any machine. RTS/CTS flow leaves RTS to the line and still sends.
TEST_F(TolvanePty, AddCheckHoldsWhileThePlottersLastWordIsXoff) {
  const std::string xoff(1, '\x13'), xon(1, '\x11');
  const struct {
    const char* what;
    std::string before;  // sent by the plotter once the port is open
    bool held;
    int16_t hardwareFlow;
  } kCases[] = {
      {"XOFF", xoff, true, 0},
      {"XON then XOFF", xon + xoff, true, 0},
      {"XOFF then XON", xoff + xon, false, 0},
      {"XOFF with RTS/CTS flow", xoff, true, 1},
  };
  const std::string stream = "C:\\ProTamsu\\DazEdev\\Dora\\Paced.Plt", want = "IN;PA1,1;PD;";
  Put(stream, "IN;\r\nPA1,1;\r\nPD;\r\n");
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    gTold.clear();
    PortConfig config;
    config.Port = 1, config.BaudIndex = 12, config.DataBitsIndex = 3, config.AddCheck = 1;
    config.HardwareFlow = c.hardwareFlow;
    tolvane::SetCodesFromRows(config);
    tolvane::Sender sender(config, Record);
    ASSERT_TRUE(sender.OpenPort()) << gTold.front();
    // The words are in the port's input before the send begins.
    ASSERT_EQ(::write(master, c.before.data(), c.before.size()), static_cast<ssize_t>(c.before.size()));
    const int watch = ::open(::ptsname(master), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(watch, 0);
    pollfd in{watch, POLLIN, 0};
    ASSERT_EQ(::poll(&in, 1, 2000), 1);
    ::close(watch);
    std::atomic<int> ok{-1};
    std::thread send([&] { ok = sender.SendPlotFile(stream) ? 1 : 0; });
    std::string got;
    if (c.held) {
      got = FarEndReads(1, 300);
      EXPECT_EQ(got, "") << "held while the last word is XOFF";
      ASSERT_EQ(::write(master, xon.data(), 1), 1);
    }
    got += FarEndReads(want.size() - got.size());
    send.join();
    EXPECT_EQ(ok.load(), 1) << (gTold.empty() ? "" : gTold.front());
    EXPECT_EQ(got, want);
  }
}

TEST_F(TolvanePty, APortAboveThreeIsToldAndSendsNothing) {
  HandOver(5, 1);
  Put(tolvane::kDefaultStream, "IN;\r\n");
  EXPECT_EQ(tolvane::RunTolvane("", Record), 1);
  ASSERT_EQ(gTold.size(), 1u);
  EXPECT_EQ(FarEndReads(1, 100), "");
  EXPECT_EQ(Busy(), 0);
  // COM3, the last it serves, is sent to.
  gTold.clear();
  HandOver(3, 1);
  setenv("PROTAMSU_COM3", getenv("PROTAMSU_COM1"), 1);
  EXPECT_EQ(tolvane::RunTolvane("", Record), 0);
  unsetenv("PROTAMSU_COM3");
  EXPECT_TRUE(gTold.empty()) << gTold.front();
  EXPECT_EQ(FarEndReads(3), "IN;");
}

TEST_F(TolvanePty, ADamagedSetUpIsToldAndThePlotGoesWithWhatWasRead) {
  HandOver(1, 1);
  Put(tolvane::kComConfigFile, "1,12,0,3,0,0,0,0\r\n0,12\r\n");
  Put(tolvane::kDefaultStream, "IN;\r\n");
  EXPECT_EQ(tolvane::RunTolvane("", Record), 0);
  ASSERT_EQ(gTold.size(), 1u);
  EXPECT_NE(gTold[0].find("not read whole: C:\\ProTamsu\\DazEdev\\Dora\\ComConfig.Stp, line 2"), std::string::npos)
      << gTold[0];
  EXPECT_EQ(FarEndReads(3), "IN;");
  EXPECT_EQ(Busy(), 0);
}

TEST_F(TolvanePty, AMissingPortIsToldWithItsDevice) {
  HandOver(1, 1);
  Put(tolvane::kDefaultStream, "IN;\r\n");
  setenv("PROTAMSU_COM1", "/nonexistent/ttyPlot", 1);
  EXPECT_EQ(tolvane::RunTolvane("", Record), 1);
  ASSERT_EQ(gTold.size(), 1u);
  EXPECT_EQ(gTold[0].find("Tolvane: The plot was not sent: COM1 (/nonexistent/ttyPlot) cannot be opened: No such file "
                          "or directory.\r\nCOM1 to COM4 are the devices"),
            0u)
      << gTold[0];
  EXPECT_EQ(Busy(), 0);
}

TEST_F(TolvanePty, AMissingStreamIsToldAndFreesTheHandOver) {
  HandOver(1, 1);
  EXPECT_EQ(tolvane::RunTolvane("C:\\ProTamsu\\DazEdev\\Dora\\None.Plt", Record), 1);
  ASSERT_EQ(gTold.size(), 1u);
  EXPECT_EQ(Busy(), 0);
}

}  // namespace
