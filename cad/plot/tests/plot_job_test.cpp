// The plot job: the page window on the paper, the pages of a region, the
// stream file and where it goes by port, the hand-over's busy flag on every
// way out, the split of a job whose pens collide, and raw spooling.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cad/geomutil/view_scale.h"
#include "cad/plot/plot_job.h"
#include "cad/plot/tests/plotter_fixture.h"
#include "cad/words/words_state.h"
#include "platform/paths.h"
#include "platform/plot_handover.h"
#include "platform/plot_port.h"
#include "platform/ui_dialogs.h"

namespace {

using namespace tamsu;
namespace fs = std::filesystem;

namespace ui = platform::ui;
using plottest::kStream;

size_t CountLine(const std::string& s, const std::string& line) {
  size_t n = 0;
  for (size_t i = s.find(line + "\r\n"); i != std::string::npos; i = s.find(line + "\r\n", i + 1))
    if (i == 0 || s[i - 1] == '\n') ++n;
  return n;
}

// Millimetres, 40 steps to the mm, a picture of 800 x 600 pixels showing
// -200..200 by -150..150; paper 1000 x 500; the plotter HP7596A.
struct PlotJobTest : plottest::PlotterFixture {
  void SetUp() override {
    PlotterFixture::SetUp();
    p.plot.PlotDrawingSize = {0, 0};
    p.plot.PlotClassPens = {1, 2, 3, 4, 5, 0};
  }
  void Plot(float scale) { plot::PlotToDevice(p, scale); }
};

TEST_F(PlotJobTest, TheScreenIsStretchedToThePaper) {
  Plot(0);  // paper 2:1 on a 4:3 picture: Q = 1.5
  EXPECT_FLOAT_EQ(p.plot.StepTransform.OriginX, -300);  // a quarter of 400 more on each side
  EXPECT_FLOAT_EQ(p.plot.StepTransform.BaseScale, 1000.0f / 600 * 40);
  EXPECT_EQ(p.drawing.output.PlotState, 0);
  EXPECT_FLOAT_EQ(p.drawing.ViewWindow.XMin, -200);  // the screen's view is back
  EXPECT_TRUE(messages.empty());
}

// The frame option draws two rectangles inside each page's edge, 1 mm and
// 6 mm in; without it the page has no lines of its own.
TEST_F(PlotJobTest, TheFrameOptionDrawsTwoRectanglesInsideThePage) {
  const auto count = [](const std::string& s, const std::string& what) {
    size_t n = 0;
    for (size_t i = s.find(what); i != std::string::npos; i = s.find(what, i + 1)) ++n;
    return n;
  };
  p.plot.PlotFrameFlag = 0;
  Plot(1);
  const std::string without = Stream();
  p.plot.PlotFrameFlag = 1;
  Plot(1);
  const std::string with = Stream();
  EXPECT_EQ(count(without, "PD"), 0u) << without;
  EXPECT_GE(count(with, "PD"), 2u) << with;
  EXPECT_EQ(count(with, "PU") - count(without, "PU"), count(with, "PD")) << "each rectangle starts with the pen up";
}

// A nest plots each of its entries, the first too, at its offset.
TEST_F(PlotJobTest, ANestPlotsEachOfItsEntries) {
  const auto count = [](const std::string& s, const std::string& what) {
    size_t n = 0;
    for (size_t i = s.find(what); i != std::string::npos; i = s.find(what, i + 1)) ++n;
    return n;
  };
  const int16_t h = Piece(0, 0, 50, 40);
  p.store.CurrentObject = 0;
  auto& nest = p.plot.PlotNest;
  const plot::PlotNestEntry one{p.store.ElemNumber[h], p.layers.CurrentLayer, p.sizeTable.CurrentSize, 0, 0, 0};
  nest.Count = 1;
  nest.Entries[0] = one;
  Plot(1);
  const size_t single = count(Stream(), "PD");
  EXPECT_GT(single, 0u) << Stream();
  nest.Count = 2;
  nest.Entries[1] = one;
  nest.Entries[1].OffsetX = 100;
  Plot(1);
  EXPECT_EQ(count(Stream(), "PD"), 2 * single) << Stream();
}

TEST_F(PlotJobTest, ARegionTakesAsManyPagesAsItReaches) {
  p.settings.PaperLength = 100;
  p.settings.PaperWidth = 50;
  struct Case {
    float length, width;
    size_t pages;
  };
  const Case cases[] = {
      {0, 0, 1}, {250, 0, 3}, {200.00005f, 0, 2}, {200.0002f, 0, 3}, {100, 100, 2}, {250, 75, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length * 1000 + c.width);
    p.plot.PlotDrawingSize = {c.length, c.width};
    Plot(1);
    // "PG;" ends every page: the page advances and the trailer.
    EXPECT_EQ(CountLine(Stream(), "PG;"), c.pages);
  }
}

// Each page of a region is plotted from its own corner: a piece on the
// second row of pages comes out where the same piece one page lower comes
// out on a single page.
TEST_F(PlotJobTest, ThePagesOfTheSecondRowStartAtTheirOwnCorner) {
  p.settings.PaperLength = 100;
  p.settings.PaperWidth = 50;  // a page shows -50..50 by -25..25
  const auto body = [](const std::string& s) { return s.substr(std::min(s.find("PA"), s.size())); };
  Piece(-20, -15, 20, 15);
  p.store.CurrentObject = 0;
  Plot(1);
  const std::string single = body(Stream());
  ASSERT_GT(single.size(), 40u) << Stream();
  store::ResetElementStore(p, 0);
  Piece(-20, 35, 20, 65);
  p.store.CurrentObject = 0;
  p.plot.PlotDrawingSize = {100, 100};  // two rows of one page
  Plot(1);
  const std::string both = Stream();
  const size_t advance = both.find("PG;\r\n");
  ASSERT_NE(advance, std::string::npos) << both;
  EXPECT_EQ(body(both.substr(advance)), single);
}

// With "Draw 1 Cut 1" a nest draws, cuts and drills each entry before the
// next; without it every entry is drawn before the cut pass starts.
TEST_F(PlotJobTest, DrawOneCutOneFinishesEachNestEntryBeforeTheNext) {
  const int16_t h = Piece(0, 0, 100, 80, 90, 1, 8);
  p.store.CurrentObject = 0;
  p.plot.PlotClassPens = {1, 10, 3, 4, 5, 6};  // the pattern pen cuts, pen 6 drills
  auto& nest = p.plot.PlotNest;
  const plot::PlotNestEntry one{p.store.ElemNumber[h], p.layers.CurrentLayer, p.sizeTable.CurrentSize, 0, 0, 0};
  nest.Count = 2;
  nest.Entries[0] = nest.Entries[1] = one;
  nest.Entries[1].OffsetX = 200;
  // The pens and line types of the stream, in order: "cut" for the cut line
  // type, "LT" for the solid line after it.
  const auto tape = [this] {
    std::string out, line;
    std::istringstream in(Stream());
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.starts_with("PU;SP")) out += line.substr(5, line.size() - 6) + " ";
      if (line == "LT-7,4") out += "cut ";
      if (line == "LT;" && !out.empty()) out += "LT ";
    }
    return out;
  };
  const struct {
    int16_t draw1Cut1;
    const char* tape;
  } kCases[] = {
      {0, "1 3 4 1 3 4 cut 2 LT 6 "},
      {1, "1 3 4 cut 2 LT 6 1 3 4 cut 2 LT 6 "},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.draw1Cut1);
    p.plot.PlotDraw1Cut1Flag = c.draw1Cut1;
    Plot(1);
    EXPECT_EQ(tape(), c.tape) << Stream();
  }
}

TEST_F(PlotJobTest, OnlySaveWithoutAFileWritesNoStreamButFreesTheHandOver) {
  ui::Register(t.ui, std::string(geomutil::kMainWindow),
               [](ui::Form& f) { f.Add(ui::Kind::StatusBar, "OpMess").panels.resize(2); });
  ui::Load(t.ui, geomutil::kMainWindow);
  std::string& status = ui::FindForm(t.ui, geomutil::kMainWindow)->Get("OpMess").Panel(1).text;
  // The status texts a plot shows as it starts and ends, in the words' place.
  struct StatusWords : words::FormWordsRecorder {
    std::string* status = nullptr;
    void Loaded(std::string_view, int16_t group, int16_t item) override {
      if (group == 6 && item == 11) *status = "Plotting, please wait";
      if (group == 6 && item == 12) *status = "Plot sent";
    }
  } statusWords;
  statusWords.status = &status;
  p.words.FormWords = &statusWords;
  Plot(1);
  EXPECT_EQ(status, "Plot sent");
  fs::remove(platform::HostPath(kStream));
  Port(1, 2);
  p.plot.PlotOnlySaveFlag = 1;
  Plot(1);
  EXPECT_EQ(status, "") << "no \"please wait\" is left for a plot that never went";
  p.words.FormWords = nullptr;
  EXPECT_FALSE(fs::exists(platform::HostPath(kStream)));
  const auto h = HandOver();
  EXPECT_EQ(h.PlotHandOverBusy, 0);
  EXPECT_EQ(h.PlotPortCode, 1);
  EXPECT_EQ(h.SerialSettings, "9600,N,7,2");
  EXPECT_EQ(messages, (std::vector<int16_t>{375})) << "nothing written is told, not a plot handed over";
}

TEST_F(PlotJobTest, APlotFileNamesTheFolderOfTheStream) {
  fs::create_directories(platform::HostPath("C:\\Plots"));
  p.plot.PlotFileName = "C:\\Plots\\Shirt.Plt";
  Plot(1);
  EXPECT_TRUE(fs::exists(platform::HostPath("C:\\Plots\\Current.Plt")));
  EXPECT_FALSE(fs::exists(platform::HostPath("C:\\Plots\\Shirt.Plt")));
  // Only Save writes the file itself.
  p.plot.PlotOnlySaveFlag = 1;
  Plot(1);
  EXPECT_EQ(ReadHost(platform::HostPath("C:\\Plots\\Shirt.Plt")), ReadHost(platform::HostPath("C:\\Plots\\Current.Plt")));
  EXPECT_TRUE(messages.empty());
}

TEST_F(PlotJobTest, PortFourKeepsTheFileOrSpoolsItRaw) {
  Busy(1);  // a serial plot of the marker program is still with its sender
  Plot(1);
  EXPECT_EQ(HandOver().PlotHandOverBusy, 1) << "ports 4 to 8 keep the flag found";
  EXPECT_EQ(HandOver().PlotPortCode, 4);
  EXPECT_NE(Stream().find("IN;\r\nSP1;\r\n"), std::string::npos);
  EXPECT_TRUE(queue->Jobs.empty());
  p.plot.PlotRawSpoolFlag = 1;
  Plot(1);
  ASSERT_EQ(queue->Jobs.size(), 1u);
  EXPECT_EQ(queue->Jobs[0].title, "Tamsu:Current.Plt");
  EXPECT_EQ(queue->Jobs[0].format, platform::JobFormat::Raw);
  EXPECT_EQ(ReadHost(queue->Jobs[0].file), Stream());
}

// A plotter set up on no port gets nothing handed: the stream is written,
// the hand-over of a serial plot still sending is neither asked about nor
// touched.
TEST_F(PlotJobTest, NoPortWritesTheStreamAndLeavesTheHandOverAlone) {
  Port(0, 2);
  Busy(1);
  Plot(1);
  EXPECT_TRUE(messages.empty());
  EXPECT_NE(Stream().find("IN;\r\n"), std::string::npos);
  const auto h = HandOver();
  EXPECT_EQ(h.PlotHandOverBusy, 1);
  EXPECT_EQ(h.PlotPortCode, 1);
}

// Type 0 on a serial port is the outside plotter's program, started with the
// stream after the port is named to it; a cutter's NC stream starts nothing.
TEST_F(PlotJobTest, TheOutsidePlotterProgramGetsASerialStreamButNotACut) {
  const fs::path args = drive / "outside.txt";
  const fs::path program = drive / "outside-plotter";
  {
    std::ofstream s(program);
    s << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << args.string() << ".tmp' && mv '" << args.string() << ".tmp' '"
      << args.string() << "'\n";
  }
  fs::permissions(program, fs::perms::owner_all);
  setenv("PROTAMSU_PROGRAM_ZEDEDOD", program.c_str(), 1);
  Port(1, 0);
  const struct {
    int16_t ncCut;
    bool started;
  } kCases[] = {{0, true}, {1, false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.ncCut);
    fs::remove(args);
    messages.clear();
    p.plot.PlotNcCutFlag = c.ncCut;
    Plot(1);
    for (int i = 0; i < 200 && c.started && !fs::exists(args); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(fs::exists(args), c.started);
    if (c.started) {
      EXPECT_EQ(ReadHost(args), platform::HostPath(kStream).string() + "\n");
      EXPECT_EQ(ReadHost(platform::HostPath(std::string(platform::kPlottestFile))), "COMM PLOTTER ON\r\nDEVICE COM1:\r\n");
    }
    EXPECT_EQ(HandOver().PlotHandOverBusy, 0) << "no sender of ours holds the flag";
  }
  unsetenv("PROTAMSU_PROGRAM_ZEDEDOD");
}

// "Only Save" sends nothing, so no pen has to be changed on the way: a drill
// pen another class cuts with splits a plot but not a saved file.
TEST_F(PlotJobTest, OnlySaveKeepsACollidingDrillPassInTheOneFile) {
  Piece(0, 0, 100, 80, 90, 1, 8);
  p.store.CurrentObject = 0;
  p.plot.PlotClassPens = {1, 10, 3, 4, 5, 2};  // the pattern pen cuts with pen 2, which also drills
  Plot(1);
  EXPECT_EQ(messages, (std::vector<int16_t>{19})) << "a plot stops for the pens";
  messages.clear();
  fs::create_directories(platform::HostPath("C:\\Plots"));
  p.plot.PlotFileName = "C:\\Plots\\Shirt.Plt";
  p.plot.PlotOnlySaveFlag = 1;
  Plot(1);
  EXPECT_TRUE(messages.empty());
  const std::string saved = ReadHost(platform::HostPath("C:\\Plots\\Shirt.Plt"));
  EXPECT_EQ(saved.substr(0, 5), "IN;\r\n") << saved;
  EXPECT_EQ(CountLine(saved, "IN;"), 1u) << saved;
  EXPECT_NE(saved.find("LT-7,4"), std::string::npos) << "the cut pass is in it" << saved;
}

TEST_F(PlotJobTest, RawSpoolingWritesWholeBlocks) {
  struct Case {
    size_t bytes;
    std::vector<int32_t> writes;
  };
  const Case cases[] = {{40000, {16384, 16384, 7232}}, {32768, {16384, 16384}}, {16385, {16384, 1}}, {0, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    std::ofstream(platform::HostPath("C:\\x.Plt"), std::ios::binary) << std::string(c.bytes, 'a');
    spooler->WriteLengths.clear();
    std::string error;
    ASSERT_TRUE(plot::SendPlotFileRaw(p, "C:\\x.Plt", queue->DefaultPrinter(), &error)) << error;
    EXPECT_EQ(spooler->WriteLengths, c.writes);
    EXPECT_EQ(queue->Jobs.back().title, "Tamsu:x.Plt");
  }
  std::string error;
  EXPECT_FALSE(plot::SendPlotFileRaw(p, "C:\\x.Plt", "No Such Printer", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(plot::SendPlotFileRaw(p, "C:\\missing.Plt", queue->DefaultPrinter(), &error));
}

TEST_F(PlotJobTest, CollidingPensSplitTheJobBeforeTheCutPass) {
  Piece(0, 0, 100, 80, 90, 1, 8);
  p.store.CurrentObject = 0;
  p.plot.PlotRawSpoolFlag = 1;
  struct Case {
    std::array<int16_t, 6> pens;
    std::vector<int16_t> messages;
    size_t jobs;
  };
  const Case cases[] = {
      {{1, 9, 3, 4, 5, 0}, {17, 18}, 2},   // Pat 9 is cut with pen 1, Geo's
      {{1, 16, 8, 4, 5, 0}, {17, 18}, 2},  // Pat 16 with pen 8, Dim's
      {{1, 10, 3, 4, 5, 0}, {}, 1},        // pen 2 is nobody else's
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pens[1]);
    messages.clear();
    queue->Jobs.clear();
    p.plot.PlotClassPens = c.pens;
    Plot(1);
    EXPECT_EQ(messages, c.messages);
    ASSERT_EQ(queue->Jobs.size(), c.jobs);
    // The part after the split starts without a header.
    if (c.jobs == 2) {
      EXPECT_NE(ReadHost(queue->Jobs[1].file).substr(0, 4), "IN;\r");
    }
  }
}

TEST_F(PlotJobTest, ABusyHandOverIsAskedAbout) {
  Port(1, 0);
  p.plot.PlotNcCutFlag = 1;  // nothing is started for the cutter
  Busy(1);
  messageRecorder.answer = platform::ui::kAnswerAbort;
  Plot(1);
  EXPECT_EQ(messages, (std::vector<int16_t>{29}));
  EXPECT_FALSE(fs::exists(platform::HostPath(kStream)));
  EXPECT_EQ(HandOver().PlotHandOverBusy, 1);
  messages.clear();
  messageRecorder.answer = platform::ui::kAnswerIgnore;
  Plot(1);
  EXPECT_EQ(messages, (std::vector<int16_t>{29}));
  EXPECT_TRUE(fs::exists(platform::HostPath(kStream)));
  EXPECT_EQ(HandOver().PlotHandOverBusy, 0);
}

// A busy mark whose holder has ended (a sender killed in its send) keeps no
// plot waiting: it is cleared, and said so, and the plot goes.
TEST_F(PlotJobTest, ABusyMarkOfAProgramThatHasEndedIsClearedAndTold) {
  Port(1, 0);
  p.plot.PlotNcCutFlag = 1;  // nothing is started for the cutter
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    platform::PlotHandOver h(1000);
    const platform::PlotHandOverRecord job{1, 2, 0, "9600,N,7,2"};
    platform::TakePlotHandOver(h, &job, platform::HandOverBusy::SetBusy,
                               [](platform::HandOverHold, const platform::PlotHandOverRecord&) {
                                 return platform::HandOverAnswer::Abort;
                               });
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(holder, &status, 0), holder);
  ASSERT_EQ(HandOver().PlotHandOverBusy, 1);
  messageRecorder.answer = platform::ui::kAnswerAbort;
  Plot(1);
  EXPECT_EQ(messages, (std::vector<int16_t>{381})) << "not asked to wait on a program that is gone";
  EXPECT_TRUE(fs::exists(platform::HostPath(kStream)));
  EXPECT_EQ(HandOver().PlotHandOverBusy, 0);
}

TEST_F(PlotJobTest, ASerialPlotStartsTolvaneWithTheStream) {
  const fs::path bin = drive / "bin";
  fs::create_directories(bin);
  const fs::path args = drive / "args.txt";
  {
    std::ofstream s(bin / "tolvane");
    s << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << args.string() << ".tmp' && mv '" << args.string() << ".tmp' '"
      << args.string() << "'\n";
  }
  fs::permissions(bin / "tolvane", fs::perms::owner_all);
  setenv("PROTAMSU_PROGRAMS", bin.c_str(), 1);
  Port(1, 2);
  Plot(1);
  unsetenv("PROTAMSU_PROGRAMS");
  for (int i = 0; i < 200 && !fs::exists(args); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(ReadHost(args), std::string(kStream) + "\n");
  EXPECT_TRUE(messages.empty());
  // The sender clears the flag when it ends; until then the job leaves it set.
  EXPECT_EQ(HandOver().PlotHandOverBusy, 1);
}

// The whole road to a serial plotter: the busy hand-over is asked about, our
// sender starts with the stream's path, the plotter on a pseudo-terminal
// gets the stream without its line ends, paced by XOFF and XON, and the
// sender frees the hand-over when it ends.
TEST_F(PlotJobTest, ACom1PlotReachesThePlotterThroughTolvane) {
  int master = -1;
  ASSERT_NO_FATAL_FAILURE(OpenSerialPlotter(master));
  std::ofstream(platform::HostPath("C:\\ProTamsu\\DazEdev\\Dora\\ComConfig.Stp"), std::ios::binary)
      << "1,12,0,3,0,0,0,0\r\n0,12,0,3,0,0,0,0\r\n0,0,0,0,0,0,1,0\r\n";  // Add Check
  Piece(0, 0, 100, 80, 90, 1, 8);
  p.store.CurrentObject = 0;
  Port(1, 2);
  Busy(1);
  messageRecorder.answer = platform::ui::kAnswerIgnore;
  Plot(1);
  EXPECT_EQ(messages, (std::vector<int16_t>{29}));
  const std::string want = StreamWithoutLineEnds();
  ASSERT_GT(want.size(), 40u);
  const auto reads = [master](size_t n, int ms) { return ReadPlotter(master, n, ms); };
  std::string got = reads(1, 5000);
  const char xoff = 19, xon = 17;
  ASSERT_EQ(::write(master, &xoff, 1), 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  got += reads(want.size(), 100);
  EXPECT_EQ(reads(1, 300), "") << "held after XOFF";
  ASSERT_EQ(::write(master, &xon, 1), 1);
  got += reads(want.size() - got.size(), 20000);
  EXPECT_EQ(got, want);
  EXPECT_EQ(BusyAfterSender(), 0);
  CloseSerialPlotter(master);
}

TEST_F(PlotJobTest, FailuresAreToldAndLeaveNothingBusy) {
  // No sender to start: message 25, the flag cleared, the screen as it was.
  setenv("PROTAMSU_PROGRAMS", (drive / "nothing").c_str(), 1);
  Port(1, 2);
  Plot(1);
  unsetenv("PROTAMSU_PROGRAMS");
  EXPECT_EQ(messages, (std::vector<int16_t>{25}));
  EXPECT_EQ(HandOver().PlotHandOverBusy, 0);
  EXPECT_EQ(p.drawing.output.PlotState, 0);
  EXPECT_EQ(p.plot.PlotJobActive, 0);
  EXPECT_EQ(p.drawing.output.TrueSizeOutput, 0);
  EXPECT_FLOAT_EQ(p.drawing.ViewWindow.XMax, 200);
  // A stream that cannot be written.
  messages.clear();
  Port(4, 2);
  fs::remove(platform::HostPath(kStream));
  fs::create_directories(platform::HostPath(kStream));  // a folder where the file should be
  Plot(1);
  EXPECT_EQ(messages, (std::vector<int16_t>{25}));
  // No paper: message 26 and nothing else, for a missing width or length.
  messages.clear();
  p.settings.PaperWidth = 0;
  Plot(1);
  EXPECT_EQ(messages, (std::vector<int16_t>{26}));
  messages.clear();
  p.settings.PaperWidth = 500;
  p.settings.PaperLength = 0;
  Plot(1);
  EXPECT_EQ(messages, (std::vector<int16_t>{26}));
}

TEST_F(PlotJobTest, ThePlotFileIsChosenInASaveDialog) {
  p.plot.PlotFileName = "C:\\Plots\\Old.Plt";
  t.windows.ExpectFile("C:\\Plots\\New.Plt");
  plot::ChoosePlotFileName(p);
  ASSERT_FALSE(t.windows.log.empty());
  const auto& r = t.windows.log.back().file;
  EXPECT_TRUE(r.save);
  EXPECT_EQ(r.initDir, "C:\\Plots\\");
  EXPECT_EQ(r.fileName, "Old.Plt");
  EXPECT_EQ(r.filter, "Plot File|*.Plt|All File|*.*|");
  EXPECT_EQ(p.plot.PlotFileName, "C:\\Plots\\New.Plt");
  t.windows.ExpectFileCancel();
  plot::ChoosePlotFileName(p);
  EXPECT_EQ(p.plot.PlotFileName, "C:\\Plots\\New.Plt");
}

}  // namespace

namespace {

// Port 8 writes the batch file for the job's own set-up before it runs it:
// the stream reaches the network folder of that set-up, whatever another
// set-up left in AutoCopyNet.Bat.
TEST_F(PlotJobTest, ANetworkPlotCopiesTheStreamToItsOwnSetUpsFolder) {
  const fs::path unc = drive / "unc";
  fs::create_directories(unc / "srv2" / "Plot Share");
  fs::create_directories(unc / "srv3" / "other");
  setenv("PROTAMSU_UNC", unc.c_str(), 1);
  tempDrive.Put(platform::HostPath("C:\\ProTamsu\\DazEdev\\Dora\\AutoCopyNet.Bat"),
                "@ECHO OFF\r\nCOPY Current.Plt \\\\srv3\\other\r\nEXIT\r\n");
  p.settings.PlotterSetupTable[2].Path = "\\\\srv2\\Plot Share";
  p.settings.PlotterSetupTable[3].Path = "\\\\srv3\\other";
  p.settings.CurrentPlotterSlot = 2;
  p.settings.PlotterSetupTable[2].DeviceCode = 82;
  p.settings.CurrentPlotterType = 2;
  Plot(1);
  unsetenv("PROTAMSU_UNC");
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(ReadHost(unc / "srv2" / "Plot Share" / "Current.Plt"), Stream());
  EXPECT_FALSE(fs::exists(unc / "srv3" / "other" / "Current.Plt"));
  EXPECT_EQ(ReadHost(platform::HostPath("C:\\ProTamsu\\DazEdev\\Dora\\AutoCopyNet.Bat")),
            "@ECHO OFF\r\nCOPY Current.Plt \"\\\\srv2\\Plot Share\"\r\nEXIT\r\n");
  // The first set-up as well.
  p.settings.PlotterSetupTable[1] = p.settings.PlotterSetupTable[3];
  p.settings.PlotterSetupTable[1].DeviceCode = 82;
  p.settings.CurrentPlotterSlot = 1;
  setenv("PROTAMSU_UNC", unc.c_str(), 1);
  Plot(1);
  unsetenv("PROTAMSU_UNC");
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(ReadHost(unc / "srv3" / "other" / "Current.Plt"), Stream());
  // A set-up without a network path plots nowhere and says why.
  p.settings.CurrentPlotterSlot = 2;
  p.settings.PlotterSetupTable[2].Path.clear();
  Plot(1);
  EXPECT_EQ(messages, (std::vector<int16_t>{25}));
  ASSERT_EQ(messageTexts.size(), 1u);
  EXPECT_NE(messageTexts[0].find("plotter set-up 2 has no network path"), std::string::npos) << messageTexts[0];
}

}  // namespace
