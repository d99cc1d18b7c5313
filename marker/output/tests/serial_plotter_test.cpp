// A plotter on a pseudo-terminal: a plot to COM2 through Tolvane, and the
// paper query.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "marker/output/output_commands.h"
#include "marker/output/plot_run.h"
#include "marker/output/tests/plot_run_fixture.h"
#include "platform/plot_handover.h"

namespace {

using plotrun::PlotRunFixture;

struct SerialPlotterTest : PlotRunFixture {
  int master = -1;
  void OpenPlotter(int com) {
    master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    setenv(("PROTAMSU_COM" + std::to_string(com)).c_str(), ::ptsname(master), 1);
    setenv("PROTAMSU_PROGRAMS", PROTAMSU_SENDER_DIR, 1);
  }
  void TearDown() override {
    unsetenv("PROTAMSU_PROGRAMS");
    for (int c = 1; c <= 4; ++c) unsetenv(("PROTAMSU_COM" + std::to_string(c)).c_str());
    if (master >= 0) ::close(master);
    PlotRunFixture::TearDown();
  }
  std::string Read(size_t n, int ms) const {
    std::string got;
    for (int t = 0; got.size() < n && t < ms / 10; ++t) {
      pollfd pf{master, POLLIN, 0};
      if (::poll(&pf, 1, 10) <= 0) continue;
      char buf[4096];
      const ssize_t k = ::read(master, buf, sizeof buf);
      if (k > 0) got.append(buf, static_cast<size_t>(k));
    }
    return got;
  }
  // Answers the query (after its last word) with `reply`, or stays silent.
  std::thread Answer(std::string last, std::string reply) {
    return std::thread([this, last, reply] {
      const std::string got = Read(64, 3000);
      if (got.find(last) != std::string::npos && !reply.empty())
        (void)!::write(master, reply.data(), reply.size());
    });
  }
};

TEST_F(SerialPlotterTest, APlotToCom2GoesThroughTolvane) {
  FixtureMarker();
  OpenPlotter(2);
  Plotter(2, 3);
  Command("PracPlot", 1);
  marker::output::RunMarkerPlot(p);
  EXPECT_TRUE(messages.shown.empty());
  std::string stream;
  for (char c : Dora("Current.Plt"))
    if (c != '\r' && c != '\n') stream += c;
  ASSERT_FALSE(stream.empty());
  EXPECT_EQ(Read(stream.size(), 10000), stream);
  int16_t busy = 1;
  for (int t = 0; t < 500 && busy != 0; ++t) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::string error;
    if (auto r = platform::ReadPlotHandOver(1000, &error)) busy = r->PlotHandOverBusy;
  }
  EXPECT_EQ(busy, 0);
}

TEST_F(SerialPlotterTest, ThePaperQueryTakesThePlottersCorners) {
  OpenPlotter(1);
  Plotter(1, 2);
  Command("GetPaperLw");
  std::thread plotter = Answer("OH;", "-16180,-11040,16180,11040\r");
  marker::output::QueryPlotterPaper(p);
  plotter.join();
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_NEAR(p.shell.settings.PlotPaperLength, -80.9f, 1e-3);
  EXPECT_NEAR(p.shell.settings.PlotPaperWidth, -55.2f, 1e-3);
  EXPECT_NEAR(p.output.PaperCorners[0], -40.45f, 1e-3);
  EXPECT_NEAR(p.output.PaperCorners[3], 27.6f, 1e-3);
}

TEST_F(SerialPlotterTest, AFailedPaperQueryKeepsThePaper) {
  OpenPlotter(1);
  Plotter(1, 2);
  Command("GetPaperLw");
  for (const std::string& reply : {std::string(), std::string(300, '7'), std::string("a,b,c,d\r")}) {
    messages.shown.clear();
    std::thread plotter = Answer("OH;", reply);
    marker::output::QueryPlotterPaper(p);
    plotter.join();
    EXPECT_EQ(messages.Numbers(), std::vector<int16_t>{11}) << reply.size();
    EXPECT_EQ(p.shell.settings.PlotPaperLength, 100);
    EXPECT_EQ(p.shell.settings.PlotPaperWidth, 40);
  }
  // A typed size; a 0 leaves it.
  Command("InputPaperLw", -1000, 900);
  marker::output::QueryPlotterPaper(p);
  EXPECT_EQ(p.output.PaperCorners, (std::array<float, 4>{-500, 0, 500, 900}));
  Command("InputPaperLw", 0, 50);
  marker::output::QueryPlotterPaper(p);
  EXPECT_EQ(p.shell.settings.PlotPaperLength, -1000);
}

}  // namespace
