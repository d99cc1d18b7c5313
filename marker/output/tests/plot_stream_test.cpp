// A marker's plot stream by command and plotter type, and the plot driver:
// the paper and bed checks, "Marker Name", the hand-over file, the port's
// sender, a tool change in two parts, failures, the batch plot's paced send.
#include "marker/output/plot_stream.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "marker/output/plot_run.h"
#include "marker/output/tests/plot_run_fixture.h"
#include "marker/view/views.h"
#include "marker/words/messages.h"
#include "testing/full_disk.h"
#include "platform/plot_handover.h"
#include "platform/plot_serial.h"

namespace {

using marker::output::RunMarkerPlot;
using plotrun::PlotRunFixture;
using L = std::vector<std::string>;

struct PlotStreamTest : PlotRunFixture {
  // The plot of the current command as WriteMarkerPlotFile writes it.
  L Plot(const std::string& keyword, float v1 = 0, float v2 = 0) {
    Command(keyword, v1, v2);
    auto& run = p.output.PlotRun;
    run = {};
    run.PlotStepsPerUnit = 400;
    marker::output::ForgetPlotPen(p);
    marker::output::SetUpPlotPaper(p);
    marker::output::MarkerPlotFile file(p);
    marker::output::WriteMarkerPlotFile(p, file, "C:\\ProTamsu\\DazEdev\\Dora\\Test.Plt");
    return Lines(Dora("Test.Plt"));
  }
  // The pen's strokes of an "PA" plot (types 2, 5, 8, 9), each with whether
  // it was drawn in a broken line type.
  struct Stroke {
    int x1, y1, x2, y2;
    bool broken = false;
    bool operator==(const Stroke&) const = default;
  };
  static std::vector<Stroke> Strokes(const L& lines) {
    std::vector<Stroke> out;
    bool down = false, broken = false;
    int x = 0, y = 0;
    for (const std::string& l : lines) {
      if (l.rfind("LT", 0) == 0) broken = l != "LT;";
      if (l.rfind("PU;", 0) == 0) down = false;
      if (l == "PD;") down = true;
      int nx, ny;
      if (l.rfind("PA", 0) == 0 && std::sscanf(l.c_str(), "PA%d,%d;", &nx, &ny) == 2) {
        if (down) out.push_back({x, y, nx, ny, broken});
        x = nx, y = ny;
      }
    }
    return out;
  }
  // A stroke from one end to the other, within a unit of rounding.
  static bool Has(const std::vector<Stroke>& strokes, Stroke s) {
    const auto near = [](int a, int b) { return std::abs(a - b) <= 1; };
    for (const Stroke& t : strokes)
      if (near(t.x1, s.x1) && near(t.y1, s.y1) && near(t.x2, s.x2) && near(t.y2, s.y2)) return true;
    return false;
  }
  platform::PlotHandOverRecord HandOver() {
    std::string error;
    auto r = platform::ReadPlotHandOver(1000, &error);
    EXPECT_TRUE(r.has_value()) << error;
    return r.value_or(platform::PlotHandOverRecord{});
  }
  void Busy(int16_t busy) {
    platform::PlotHandOver h(1000);
    ASSERT_TRUE(h.Lock());
    ASSERT_TRUE(h.Write({1, 2, busy, "9600,N,7,2"}));
  }
};

TEST_F(PlotStreamTest, CopiesHeadersAndTrailersBySheetAndRollPlotters) {
  FixtureMarker();
  // Type 2: one header for the run, every copy ended by its pen put away and a page.
  L lines = Plot("PracPlot", 3);
  EXPECT_EQ(L(lines.begin(), lines.begin() + 2), (L{"IN;", "LT;"}));
  // The second row of each copy goes on the same sheet, right behind the first.
  EXPECT_EQ(Count(lines, "IN;"), 1);
  EXPECT_EQ(Count(lines, "SP0;"), 3);
  EXPECT_EQ(L(lines.end() - 3, lines.end()), (L{"PU;", "SP0;", "PG;"}));
  // Type 1: every copy starts with its header.
  Plotter(4, 1);
  lines = Plot("PracPlot", 2);
  EXPECT_EQ(Count(lines, "PA;"), 2);
  EXPECT_EQ(L(lines.begin(), lines.begin() + 3), (L{"IN;", "LT;", "PA;"}));
  // Type 4: each page (one a row) sized to the marker still to come, 50 cm
  // or 20000 units and one.
  Plotter(4, 4);
  lines = Plot("PracPlot", 1);
  EXPECT_EQ(lines[0], "\x1b%-1BBPIN");
  EXPECT_EQ(Count(lines, "PS20001,16000;"), 2);
  // A marker shorter than the paper is wide: the length goes into the copy's end.
  p.fabric.UsedLength = 30;
  lines = Plot("PracPlot", 1);
  EXPECT_EQ(Count(lines, "PS16400,16000;"), 2);
  EXPECT_EQ(L(lines.end() - 2, lines.end()), (L{"PS12001;", "PG;"}));
}

TEST_F(PlotStreamTest, RowsOfPaperNarrowerThanTheFabric) {
  FixtureMarker();
  p.output.PlotOptions.PlotNoFrameFlag = 0;
  const L lines = Plot("PracPlot", 1);
  // Two rows (40 of 60); the second row's bottom edge is dashed.
  EXPECT_EQ(Count(lines, "PG;"), 2);
  EXPECT_GE(Count(lines, "LT2,1;"), 1);
  // Only the cut edge is dashed: each dashed stroke lies on its page's
  // bottom, and the row's end and top edges that follow it are solid.
  const auto strokes = Strokes(lines);
  int dashed = 0;
  for (const Stroke& s : strokes)
    if (s.broken) {
      ++dashed;
      EXPECT_TRUE(s.y1 == 0 && s.y2 == 0) << s.x1 << "," << s.y1 << " " << s.x2 << "," << s.y2;
    }
  EXPECT_GE(dashed, 1);
  EXPECT_TRUE(Has(strokes, {40000, 8000, 21919, 8000}));
  // "No Frame": no edges at all, so no dashes.
  p.output.PlotOptions.PlotNoFrameFlag = 1;
  EXPECT_EQ(Count(Plot("PracPlot", 1), "LT2,1;"), 0);
}

// A turned HPGL/2 roll page runs along the fabric's width, each at most
// 15.2 m (608000 units): the next row's page holds only what is left.
TEST_F(PlotStreamTest, ATurnedRollPageHoldsTheWidthStillToCome) {
  FixtureMarker();
  Plotter(4, 4);
  p.shell.settings.PlotPaperRotation = 90;
  p.shell.settings.PlotPaperLength = 40;
  p.shell.settings.PlotPaperWidth = 20;
  p.fabric.FabricWidth = 1600;
  const L lines = Plot("PracPlot", 1);
  // Three pages of 20 along the marker in each of the two rows.
  EXPECT_EQ(Count(lines, "PS608000,8000;"), 3);
  EXPECT_EQ(Count(lines, "PS32001,8000;"), 3);  // 1600 - 1520 = 80 left
}

// The frame's edges of the plotters that feed by the piece (types 5, 8,
// 9): the bottom and top edges run to the far end of the laid pieces, the
// end line closes them.
TEST_F(PlotStreamTest, AFeedingPlotterDrawsTheFabricsEdgesAlongThePieces) {
  FixtureMarker();
  p.output.PlotOptions.PlotNoFrameFlag = 0;
  p.shell.settings.PlotPaperWidth = 70;
  for (int16_t type : {5, 8, 9}) {
    Plotter(4, type);
    const auto strokes = Strokes(Plot("PracPlot", 1));
    // The marker starts 1.6 cm (640 units) in; the edges lie one unit
    // inside the fabric.
    EXPECT_TRUE(Has(strokes, {640, 1, 20640, 1})) << type;
    EXPECT_TRUE(Has(strokes, {20640, 23999, 640, 23999})) << type;
    EXPECT_TRUE(Has(strokes, {20640, 24000, 20640, 0})) << type;
  }
}

// A slanted fabric's start edge runs along the slant: from its top corner,
// moved by the slant, to its bottom corner (the other way for a slant to
// the left).
TEST_F(PlotStreamTest, ASlantedFabricsStartEdgeIsPlottedSlanted) {
  const struct {
    float slant;
    Stroke edge;
  } kCases[] = {{5, {2640, 24000, 640, 0}}, {-5, {640, 24000, 2640, 0}}};
  for (const auto& c : kCases) {
    FixtureMarker();
    p.output.PlotOptions.PlotNoFrameFlag = 0;
    p.shell.settings.PlotPaperWidth = 70;
    p.fabric.SlantValue = c.slant, p.fabric.SlantMode = 1;
    p.view.ViewSlantOption = 1;
    marker::view::ResetMarkerFrame(p);
    p.fabric.UsedLength = 50;
    EXPECT_TRUE(Has(Strokes(Plot("PracPlot", 1)), c.edge)) << c.slant;
  }
}

// The lattice's lines along the marker, one at each pitch however small
// the pitch, from the marker's start to its end.
TEST_F(PlotStreamTest, TheLatticeIsPlottedAtEveryPitch) {
  FixtureMarker();
  p.output.PlotOptions.PlotNoFrameFlag = 0;
  p.shell.settings.PlotPaperWidth = 70;
  p.shell.settings.LatticeOptions[1] = 1;
  p.lattice.XOffsetCount = 1, p.lattice.XOffsets[1] = 0;
  for (float pitch : {0.5f, 1.0f, 2.5f}) {
    p.lattice.XPitch = pitch;
    const auto strokes = Strokes(Plot("PracPlot", 1));
    for (float x = 0; x <= 50; x += pitch) {
      const int at = 640 + static_cast<int>(x * 400);
      EXPECT_TRUE(Has(strokes, {at, 0, at, 24000}) || Has(strokes, {at, 24000, at, 0})) << pitch << " at " << x;
    }
  }
}

TEST_F(PlotStreamTest, ContinuedPlotSkipsThePagesBeforeItsFirst) {
  FixtureMarker();
  // Two pages along the marker, one row.
  p.shell.settings.PlotPaperLength = 30;
  p.shell.settings.PlotPaperWidth = 70;
  const L all = Plot("PracPlot", 1);
  const L from2 = Plot("ContiPlot", 2);
  // Page 1 is stepped over: no lines, no page feed, no header; its set-up
  // words stay.
  EXPECT_EQ(Count(all, "PG;"), 2);
  EXPECT_EQ(Count(from2, "PG;"), 1);
  EXPECT_EQ(Count(from2, "IN;"), 1);
  ASSERT_GE(from2.size(), 4u);
  EXPECT_EQ(L(from2.begin(), from2.begin() + 4), (L{"IN;", "LT;", "PU;SP1;", "PU;SP1;"}));
  EXPECT_LT(Count(from2, "PD;"), Count(all, "PD;"));
  EXPECT_GT(Count(from2, "PD;"), 0);
}

// Type 1 has no page feed: each later page of a copy lies a page length
// further along X, counted from the copy's header.
TEST_F(PlotStreamTest, TypeOneShiftsEveryLaterPageOfACopy) {
  Piece(1, {{10, 10, 0}, {50, 10, 1}}, {});
  Plotter(4, 1);
  p.shell.settings.PlotPaperLength = 30;  // 12000 units a page
  p.shell.settings.PlotPaperWidth = 70;
  const L lines = Plot("PracPlot", 2);
  // Page 1 draws x 10 to 30, page 2 from 30 on at 12000 further, in both
  // copies.
  EXPECT_EQ(Count(lines, "PD12000,4000;") + Count(lines, "PD4000,4000;"), 2);
  EXPECT_EQ(Count(lines, "PD20000,4000;"), 2);
  EXPECT_EQ(Count(lines, "PD8000,4000;"), 0);
}

// The feed at the end of a copy is the used part of its last page: on the
// sheet of type 5 the second row fills the page behind the first, on the
// colon plotter's roll each row was fed by its own used part.
TEST_F(PlotStreamTest, AFeedingPlotterFeedsWhatTheRowsUsed) {
  FixtureMarker();  // 50 long, two rows of the 40 wide paper
  const struct {
    int16_t type;
    L feeds;
  } cases[] = {
      {5, {"FL40000;", "FL40000;"}},
      {6, {";:F20001", ";:F20001", ";:F20001", ";:F20001"}},
  };
  for (const auto& c : cases) {
    Plotter(4, c.type);
    L feeds;
    for (const std::string& l : Plot("PracPlot", 2))
      if (l.rfind("FL", 0) == 0 || l.rfind(";:F", 0) == 0) feeds.push_back(l);
    EXPECT_EQ(feeds, c.feeds) << c.type;
  }
  // One row on a page twice the marker's length: half a page.
  p.shell.settings.PlotPaperWidth = 70;
  Plotter(4, 5);
  EXPECT_EQ(Count(Plot("PracPlot", 1), "FL20001;"), 1);
}

// Type 4's "PS" of a short page is the page set-up's own: a mini plot after
// a bed plot ends on a plain page change, not on the bed plot's length.
TEST_F(PlotStreamTest, AMiniPlotEndsOnItsOwnPageAfterAShortPlot) {
  FixtureMarker();
  Plotter(4, 4);
  p.fabric.BedCount = 1;
  p.fabric.BedLength[1] = 30, p.fabric.BedWidth[1] = 60;
  const L bed = Plot("BedPlot", 1, 1);
  EXPECT_EQ(L(bed.end() - 2, bed.end()), (L{"PS13281;", "PG;"}));
  for (const char* k : {"MiniPlot", "MiniBedPlot", "PlotRolling"}) {
    Plot("BedPlot", 1, 1);
    const L lines = Plot(k, 1);
    EXPECT_EQ(lines.back(), "PG;") << k;
    EXPECT_EQ(Count(lines, "PS13281;"), 0) << k;
  }
}

// A cutting pen (notch pen 11 in holder 3): "Draw 1 Cut 1" cuts each piece
// right after drawing it; otherwise every piece is drawn, then all are cut.
TEST_F(PlotStreamTest, DrawOneCutOneCutsEachPieceAfterDrawingIt) {
  Piece(1, {{10, 10, 0}, {20, 10, 1}, {20, 20, 1}, {10, 20, 1}, {10, 10, 1}}, {{15, 12, 21}});
  Piece(2, {{30, 10, 0}, {40, 10, 1}, {40, 20, 1}, {30, 20, 1}, {30, 10, 1}}, {{35, 12, 21}});
  p.display.DspNotchOption = 1;
  p.shell.settings.MkPlotPenTable = {0, 1, 2, 11, 4, 0};
  p.shell.settings.PlotPaperWidth = 70;
  for (int16_t each : {1, 0}) {
    p.output.PlotOptions.PlotDraw1Cut1Flag = each;
    const L lines = Plot("PracPlot", 1);
    std::vector<size_t> outlines, cuts, cutPens;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i] == "PU;SP2;") outlines.push_back(i);
      if (lines[i] == "UL 7,400,5") cuts.push_back(i);
      if (lines[i] == "PU;SP3;") cutPens.push_back(i);
    }
    ASSERT_EQ(outlines.size(), 2u) << each;
    ASSERT_EQ(cuts.size(), each != 0 ? 2u : 1u);
    // The notch lines are cut on the folded pen 3, never drawn in pass 1.
    ASSERT_EQ(cutPens.size(), 2u) << each;
    if (each != 0) {
      EXPECT_LT(outlines[0], cuts[0]);
      EXPECT_LT(cutPens[0], outlines[1]);
      EXPECT_LT(outlines[1], cuts[1]);
      EXPECT_EQ(Count(lines, "PU;SP1;"), 4);  // the page, the label pens, the end of the cuts
    } else {
      EXPECT_LT(outlines[1], cuts[0]);
      EXPECT_LT(cuts[0], cutPens[0]);
    }
  }
}

TEST_F(PlotStreamTest, RollingFeedsOnly) {
  Plotter(4, 0);
  EXPECT_EQ(Plot("PlotRolling"), (L{"PG;", "EF;"}));
  Plotter(4, 1);
  EXPECT_TRUE(Plot("PlotRolling").empty());
  EXPECT_EQ(p.output.PlotStream.PageCount, 1);
}

TEST_F(PlotStreamTest, EveryPenIsWrittenAgainAfterAPageSetUp) {
  Piece(1, {{10, 10, 0}, {50, 10, 1}, {50, 30, 1}, {10, 30, 1}, {10, 10, 1}}, {});
  // Type 0 keeps its pen between pages but for the set-up's own "SP1;";
  // the label pen is the OutLine pen, so a page ends with the pen the next
  // one starts with.
  Plotter(4, 0);
  p.shell.settings.MkPlotPenTable = {0, 2, 2, 3, 4, 0};
  p.shell.settings.PlotPaperLength = 30;
  p.shell.settings.PlotPaperWidth = 70;
  const L lines = Plot("PracPlot", 1);
  EXPECT_EQ(Count(lines, "PG;"), 2);
  EXPECT_EQ(Count(lines, "PU;SP2;"), 2);
  // A new run forgets the pen too.
  EXPECT_EQ(Count(Plot("PracPlot", 1), "PU;SP2;"), 2);
}

TEST_F(PlotStreamTest, TheHpglTypesAreReadByHp2xx) {
  if (std::system("command -v hp2xx >/dev/null 2>&1") != 0) GTEST_SKIP() << "hp2xx is not installed";
  FixtureMarker();
  for (int16_t type : {0, 1, 2, 3, 4, 5, 8, 9}) {
    Plotter(4, type);
    Plot("PracPlot", 2);
    const auto in = platform::HostPath("C:\\ProTamsu\\DazEdev\\Dora\\Test.Plt");
    const auto log = in.parent_path() / "hp2xx.txt";
    const std::string cmd = "cd '" + in.parent_path().string() + "' && hp2xx -m pbm -f out.pbm '" + in.string() +
                            "' > '" + log.string() + "' 2>&1 < /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << type;
    std::ifstream f(log);
    const std::string r((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    for (size_t at = r.find(": ignored"); at != std::string::npos; at = r.find(": ignored", at + 1)) {
      const std::string c = r.substr(at - 2, 2);
      EXPECT_TRUE(c == "EF" || c == "FL" || c == "FF") << "type " << type << ": " << c;
    }
  }
}

TEST_F(PlotStreamTest, TheDriverChecksPaperAndBedBeforeAnyFile) {
  FixtureMarker();
  Plotter(1, 2);
  p.shell.settings.PlotPaperWidth = 0;
  Command("PracPlot", 1);
  RunMarkerPlot(p);
  EXPECT_EQ(messages.Numbers(), std::vector<int16_t>{12});
  EXPECT_EQ(Dora("Current.Plt"), "(none)");
  EXPECT_EQ(Dora("SetPlot.Stp"), "(none)");
  p.shell.settings.PlotPaperWidth = 40;
  p.fabric.BedCount = 1;
  p.fabric.BedLength[1] = 50, p.fabric.BedWidth[1] = 60;
  for (float bed : {0.0f, 2.0f}) {
    messages.shown.clear();
    Command("BedPlot", bed, 1);
    RunMarkerPlot(p);
    ASSERT_EQ(messages.Numbers(), std::vector<int16_t>{89});
    EXPECT_EQ(messages.shown[0].second, std::to_string(static_cast<int>(bed)));
  }
  p.fabric.BedLength[1] = 0;
  messages.shown.clear();
  Command("MiniBedPlot", 1);
  RunMarkerPlot(p);
  EXPECT_EQ(messages.Numbers(), std::vector<int16_t>{89});
  EXPECT_EQ(Dora("Current.Plt"), "(none)");
  EXPECT_EQ(Dora("SetPlot.Stp"), "(none)");
  // The last bed is one the marker has: plotted (to a plot file alone).
  p.fabric.BedLength[1] = 50;
  Plotter(4, 2);
  messages.shown.clear();
  Command("BedPlot", 1, 1);
  RunMarkerPlot(p);
  EXPECT_TRUE(messages.shown.empty()) << messages.Numbers()[0];
  EXPECT_NE(Dora("Current.Plt"), "(none)");
}

TEST_F(PlotStreamTest, MarkerNameWritesACopyAFileAndLeavesTheHandOver) {
  FixtureMarker();
  Plotter(1, 2);
  p.output.PlotOptions.PlotMarkNameFlag = 1;
  Command("PracPlot", 3);
  RunMarkerPlot(p);
  EXPECT_TRUE(messages.shown.empty());
  for (const char* n : {"Shirt1.Plt", "Shirt2.Plt", "Shirt3.Plt"}) {
    const L lines = Lines(Dora(n));
    EXPECT_EQ(Count(lines, "SP0;"), 1) << n;  // one copy each
  }
  EXPECT_EQ(Dora("SetPlot.Stp"), "(none)");
  EXPECT_EQ(p.shell.settings.MkPlotFileName, "C:\\ProTamsu\\DazEdev\\Dora\\Shirt3.Plt");
}

TEST_F(PlotStreamTest, APlotFileOnlyPortNamesTheJobAndLeavesItFree) {
  FixtureMarker();
  Command("PracPlot", 1);
  RunMarkerPlot(p);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_NE(Dora("Current.Plt"), "(none)");
  const auto r = HandOver();
  EXPECT_EQ(r.PlotPortCode, 4);
  EXPECT_EQ(r.PlotterType, 2);
  EXPECT_EQ(r.PlotHandOverBusy, 0);
  // A serial plot still being sent keeps its flag: a plot file alone neither
  // asks after it nor frees it.
  Busy(1);
  RunMarkerPlot(p);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(HandOver().PlotHandOverBusy, 1);
}

// A plot to COM1 to COM3 through Tolvane leaves the busy flag for Tolvane to
// free once it has sent the plot; the outside sender of type 0 never frees
// it, so the plot does.
TEST_F(PlotStreamTest, TheBusyFlagOfASentPlotIsFreedByWhoeverSendsIt) {
  // Senders that end at once without sending: the flag is as the plot left it.
  const auto bin = tempDrive.Host("bin");
  std::filesystem::create_directories(bin);
  std::ofstream(bin / "tolvane") << "#!/bin/sh\nexit 0\n";
  std::filesystem::permissions(bin / "tolvane", std::filesystem::perms::owner_all);
  setenv("PROTAMSU_PROGRAMS", bin.c_str(), 1);
  setenv("PROTAMSU_PROGRAM_ZEDEDOD", "/bin/true", 1);
  const struct {
    int16_t port, type;
    int16_t busyAfter;
  } kCases[] = {{1, 0, 0}, {3, 1, 1}, {2, 2, 1}, {0, 2, 0}};  // port 0: no sender, the plot frees it
  FixtureMarker();
  Command("PracPlot", 1);
  for (const auto& c : kCases) {
    Plotter(c.port, c.type);
    Busy(0);
    messages.shown.clear();
    RunMarkerPlot(p);
    EXPECT_TRUE(messages.shown.empty()) << "COM" << c.port << " type " << c.type;
    EXPECT_EQ(HandOver().PlotHandOverBusy, c.busyAfter) << "COM" << c.port << " type " << c.type;
  }
  unsetenv("PROTAMSU_PROGRAMS");
  unsetenv("PROTAMSU_PROGRAM_ZEDEDOD");
}

TEST_F(PlotStreamTest, RawSpoolingAndTheCopyBatchFilesByPort) {
  FixtureMarker();
  p.shell.settings.MkPlotRawSpoolFlag = 1;
  Command("PracPlot", 1);
  RunMarkerPlot(p);
  EXPECT_TRUE(messages.shown.empty());
  ASSERT_EQ(queue->Jobs.size(), 1u);
  EXPECT_EQ(queue->Jobs[0].title, "Vudo:Current.Plt");
  EXPECT_EQ(tempDrive.Get(queue->Jobs[0].file), Dora("Current.Plt"));
  // LPT2 without "Dora Lpt/Usb": its batch file copies the plot into a folder.
  p.shell.settings.MkPlotRawSpoolFlag = 0;
  Plotter(6, 2);
  std::filesystem::create_directories(Host("Queue"));
  Put("DazEdev/Dora/AutoCopy2.Bat", "COPY /B Current.Plt C:\\ProTamsu\\Queue\r\n");
  RunMarkerPlot(p);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(Get("Queue/Current.Plt"), Dora("Current.Plt"));
  // A batch file that is not there: message 11 naming it.
  std::filesystem::remove(Host("DazEdev/Dora/AutoCopy2.Bat"));
  RunMarkerPlot(p);
  ASSERT_EQ(messages.Numbers(), std::vector<int16_t>{11});
  EXPECT_NE(messages.shown[0].second.find("AutoCopy2.Bat"), std::string::npos) << messages.shown[0].second;
}

TEST_F(PlotStreamTest, ABusyHandOverAnsweredAbortWritesNothing) {
  FixtureMarker();
  Plotter(1, 2);
  Busy(1);
  const std::string before = Dora("SetPlot.Stp");
  messages.answer = 3;
  Command("PracPlot", 1);
  RunMarkerPlot(p);
  EXPECT_EQ(messages.Numbers(), std::vector<int16_t>{29});
  EXPECT_EQ(Dora("Current.Plt"), "(none)");
  EXPECT_EQ(Dora("SetPlot.Stp"), before);
}

// A busy mark whose holder (SetPlot.own) has ended is cleared with a notice
// naming the process, and the plot goes on; a holder that runs keeps the
// mark, and the plot asks as for any busy hand-over.
TEST_F(PlotStreamTest, ABusyMarkOfAnEndedHolderIsClearedWithANotice) {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  ASSERT_GT(child, 0);
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  const std::string ended = std::to_string(child), self = std::to_string(getpid());
  const struct {
    const char* what;
    std::string holder;  // SetPlot.own; "" this process marks itself
    bool stale;
  } cases[] = {
      {"the holder has ended", ended + ",\"12345\"\r\n", true},
      {"its pid runs a later process", self + ",\"1\"\r\n", true},
      {"the holder runs", "", false},
  };
  for (const auto& c : cases) {
    FixtureMarker();
    Plotter(1, 2);
    Busy(1);
    if (c.holder.empty()) platform::PlotHandOver(1000).MarkHolder();
    else Put("DazEdev/Dora/SetPlot.own", c.holder);
    const std::string before = Dora("SetPlot.Stp"), holder = Dora("SetPlot.own");
    std::filesystem::remove(Host("DazEdev/Dora/Out.Plt"));
    p.shell.settings.MkPlotOnlySaveFlag = 1;
    p.shell.settings.MkPlotFileName = "C:\\ProTamsu\\DazEdev\\Dora\\Out.Plt";
    messages.shown.clear();
    messages.answer = 3;  // asked: Abort
    Command("PracPlot", 1);
    RunMarkerPlot(p);
    if (c.stale) {
      ASSERT_EQ(messages.Numbers(), std::vector<int16_t>{marker::words::kMkMsgStaleBusy}) << c.what;
      EXPECT_EQ(messages.shown[0].second, c.holder.substr(0, c.holder.find(','))) << c.what;
      EXPECT_NE(Dora("Out.Plt"), "(none)") << c.what;
      EXPECT_EQ(Count(Lines(Dora("Out.Plt")), "SP0;"), 1) << c.what;
      EXPECT_EQ(HandOver().PlotHandOverBusy, 0) << c.what;
      EXPECT_EQ(Dora("SetPlot.own"), "(none)") << c.what;
    } else {
      EXPECT_EQ(messages.Numbers(), std::vector<int16_t>{marker::words::kMkMsgHandOverBusy}) << c.what;
      EXPECT_EQ(Dora("Out.Plt"), "(none)") << c.what;
      EXPECT_EQ(Dora("SetPlot.Stp"), before) << c.what;
      EXPECT_EQ(Dora("SetPlot.own"), holder) << c.what;
    }
    std::filesystem::remove(Host("DazEdev/Dora/SetPlot.own"));
  }
}

// A plot file that cannot be written is told as such, its cause on the
// first line; the plotter's box is for a plotter that does not answer.
TEST_F(PlotStreamTest, AFileThatCannotBeWrittenFreesTheHandOverAndSaysWhy) {
  const struct {
    const char* file;
    rlim_t diskBytes;  // 0: no full disk
    const char* cause;
  } kCases[] = {
      {"C:\\ProTamsu\\DazEdev\\Dora\\Block\\Out.Plt", 0, "Out.Plt"},  // a "folder" that is a file
      {"C:\\ProTamsu\\DazEdev\\Dora\\Out.Plt", 1, "full"},
  };
  for (const auto& c : kCases) {
    FixtureMarker();
    Plotter(1, 2);
    Put("DazEdev/Dora/Block", "x");
    p.shell.settings.MkPlotOnlySaveFlag = 1;
    p.shell.settings.MkPlotFileName = c.file;
    Command("PracPlot", 1);
    messages.shown.clear();
    {
      protamsu::testing::FullDisk full(c.diskBytes, c.diskBytes != 0);
      RunMarkerPlot(p);
    }
    ASSERT_EQ(messages.Numbers(), std::vector<int16_t>{marker::words::kMkMsgPlotNotWritten}) << c.file;
    EXPECT_NE(messages.shown[0].second.find(c.cause), std::string::npos) << messages.shown[0].second;
    EXPECT_EQ(HandOver().PlotHandOverBusy, 0) << c.file;
  }
}

TEST_F(PlotStreamTest, AToolSharingAPensHolderHandsThePlotOverInTwoParts) {
  FixtureMarker();
  Plotter(6, 2);
  // The notch pen 10 is the cutter in the OutLine pen 2's holder.
  p.shell.settings.MkPlotPenTable = {0, 1, 2, 10, 4, 0};
  p.shell.settings.PlotPaperWidth = 70;  // one page
  const auto lpt = tempDrive.Host("lpt2.out");
  setenv("PROTAMSU_LPT2", lpt.c_str(), 1);
  Put("DazEdev/Dora/AutoCopy2.Bat", "COPY /B Current.Plt LPT2\r\n");
  Command("PracPlot", 1);
  RunMarkerPlot(p);
  unsetenv("PROTAMSU_LPT2");
  EXPECT_EQ(messages.Numbers(), (std::vector<int16_t>{17, 18}));
  const std::string sent = tempDrive.Get(lpt), last = Dora("Current.Plt");
  // The first part ends before the cutting pass, the second holds it.
  ASSERT_GT(sent.size(), last.size());
  EXPECT_EQ(sent.substr(sent.size() - last.size()), last);
  const L first = Lines(sent.substr(0, sent.size() - last.size()));
  EXPECT_EQ(L(first.end() - 2, first.end()), (L{"PU;", "SP0;"}));
  EXPECT_EQ(Count(first, "UL 7,400,5"), 0);
  EXPECT_EQ(Count(Lines(last), "UL 7,400,5"), 1);
}

// The batch plot's paced send to a plotter that answers every "OE;".
struct FakePlotter : platform::PlotterLine {
  std::vector<std::string> out;
  bool answers = true;
  std::string pending;
  bool Open(int32_t, std::string_view, std::string*) override { return true; }
  void Close() override { closed = true; }
  bool Output(std::string_view t) override {
    out.emplace_back(t);
    if (answers && t == "OE;") pending += "0\r";
    return true;
  }
  std::string Input() override { return std::exchange(pending, {}); }
  bool ReadyToReceive() override { return true; }
  bool closed = false;
};

TEST_F(PlotStreamTest, ABatchPlotIsSentPacedAndASilentPlotterEndsIt) {
  FixtureMarker();
  Plotter(2, 2);
  FakePlotter fake;
  marker::output::BatchPlotLine() = &fake;
  Command("Drovix", 0);
  RunMarkerPlot(p);
  EXPECT_TRUE(messages.shown.empty());
  ASSERT_GT(fake.out.size(), 9u);
  EXPECT_EQ(fake.out[0], "OE;");
  for (size_t i = 1; i < fake.out.size(); ++i) EXPECT_EQ(fake.out[i] == "OE;", i % 9 == 0) << i;
  EXPECT_TRUE(fake.closed);
  EXPECT_EQ(HandOver().PlotHandOverBusy, 0);
  // Silence: over within the first answer's 2 s, port closed, flag free.
  FakePlotter silent;
  silent.answers = false;
  marker::output::BatchPlotLine() = &silent;
  const auto start = std::chrono::steady_clock::now();
  RunMarkerPlot(p);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  marker::output::BatchPlotLine() = nullptr;
  EXPECT_EQ(messages.Numbers(), std::vector<int16_t>{11});
  EXPECT_TRUE(silent.closed);
  EXPECT_EQ(HandOver().PlotHandOverBusy, 0);
  // A plot file that cannot be read is not sent, and says which file.
  FakePlotter unused;
  std::string why;
  EXPECT_FALSE(marker::output::SendPlotFileSerial(p, unused, "C:\\ProTamsu\\DazEdev\\Dora\\Gone.Plt", 2, &why));
  EXPECT_NE(why.find("Gone.Plt"), std::string::npos) << why;
  EXPECT_TRUE(unused.out.empty());
}

}  // namespace

namespace {

// Random pieces of every point kind, class and notch flag, in every plotter
// type and pen mode: the plot ends, every line ends in CR LF, nothing but
// plotter words.
TEST_F(PlotStreamTest, RandomPiecesPlotInEveryType) {
  uint32_t seed = 12345;
  const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFF; };
  for (int16_t n = 1; n <= 40; ++n) {
    std::vector<plotrun::Pt> outline, inner;
    const float x0 = static_cast<float>(next() % 200), y0 = static_cast<float>(next() % 60);
    for (int k = 0; k < 6; ++k)
      outline.push_back({x0 + static_cast<float>(next() % 30), y0 + static_cast<float>(next() % 20) - 5,
                         static_cast<int16_t>(k == 0 ? 0 : 1), static_cast<int16_t>(next() % 4 == 0)});
    for (int k = 0; k < 12; ++k)
      inner.push_back({x0 + static_cast<float>(next() % 30), y0 + static_cast<float>(next() % 20),
                       static_cast<int16_t>(next() % 72), static_cast<int16_t>(next() % 3 == 0)});
    Piece(n, outline, inner);
    auto& st = p.pieces.MarkerPointStore;
    for (int32_t k = p.pieces.Piece(n).FirstPoint; k < p.pieces.Piece(n).FirstPoint + 18; ++k)
      st.PointStyle[marker::files::PointStore::At(k)] = static_cast<int16_t>(next() % 14);
  }
  p.output.PlotOptions.PlotNoFrameFlag = 0;
  p.fabric.BedCount = 2;
  p.fabric.BedLength[1] = 120, p.fabric.BedWidth[1] = 60;
  p.fabric.BedLength[2] = 120, p.fabric.BedWidth[2] = 50;
  p.shell.settings.LatticeOptions[1] = 1;
  p.lattice.XPitch = 17, p.lattice.XOffsetCount = 2, p.lattice.XOffsets[1] = 3, p.lattice.XOffsets[2] = 9;
  p.lattice.YPitch = 11, p.lattice.YOffsetCount = 1;
  for (int16_t type = 0; type <= 9; ++type)
    for (int mode = 0; mode < 3; ++mode) {
      Plotter(4, type);
      auto& s = p.shell.settings;
      s.MkRelativePenFlag = mode == 0;
      s.MkColorPenFlag = mode == 1;
      s.MkFixPenFlag = mode == 2;
      s.MkPlotPenTable = {0, 9, 2, 10, 4, static_cast<int16_t>(mode == 0 ? 13 : 0)};
      s.PlotPaperRotation = mode == 1 ? 90 : 0;
      for (const char* k : {"PracPlot", "MiniPlot", "ContiPlot"}) {
        const std::string text = [&] {
          Plot(k, 2);
          return Dora("Test.Plt");
        }();
        ASSERT_FALSE(text.empty()) << type << " " << k;
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << type << " " << k;
        size_t lines = 0;
        for (size_t at = 0; (at = text.find('\n', at)) != std::string::npos; ++at, ++lines)
          ASSERT_EQ(text[at - 1], '\r') << type << " " << k;
        EXPECT_EQ(text.find('\0'), std::string::npos);
        EXPECT_GT(lines, 0u);
      }
    }
}

}  // namespace

namespace {

// A plot of an unchanged marker is the same file every time, in every
// plotter type and of every keyword: nothing a run leaves behind (the view,
// the frame, the pen, a page count) moves the next one.
TEST_F(PlotStreamTest, APlotOfAnUnchangedMarkerIsTheSameTwice) {
  FixtureMarker();
  p.output.PlotOptions.PlotNoFrameFlag = 0;  // the fabric's edges: a line from the marker's start to its end
  const struct {
    const char* keyword;
    float v1, v2;
  } kPlots[] = {{"PracPlot", 1, 0}, {"PracPlot", 2, 0}, {"ContiPlot", 1, 0}, {"MiniPlot", 0, 0},
                {"ScalePlot", 0, 0}};
  p.output.PlotOptions.PlotScale = 2;
  for (int16_t type = 0; type <= 9; ++type) {
    Plotter(4, type);
    for (const auto& c : kPlots) {
      std::string first;
      for (int run = 0; run < 2; ++run) {
        Command(c.keyword, c.v1, c.v2);
        RunMarkerPlot(p);
        const std::string got = Dora("Current.Plt");
        ASSERT_NE(got, "(none)") << type << " " << c.keyword;
        if (run == 0) first = got;
        else EXPECT_EQ(got, first) << "type " << type << " " << c.keyword;
      }
    }
  }
  EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
