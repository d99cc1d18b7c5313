// The plot of a hand-laid marker (two sizes, every turn, both mirrors, two
// pieces in stock) as a plotter gets it, in every plotter type and at the
// plot scales 0.1, 1 and 10: the stream parsed in its own dialect puts every
// corner of every laid outline within one plotter step of its place, writes
// no number in exponent form, and hp2xx renders the HP-GL types. Numbers
// past what the plotters hold refuse the plot before anything is sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "common/hpgl_scan.h"
#include "marker/output/plot_run.h"
#include "marker/output/plot_stream.h"
#include "marker/output/tests/plot_run_fixture.h"
#include "marker/words/messages.h"
#include "platform/paths.h"
#include "testing/marker_sample.h"

namespace {

namespace fs = std::filesystem;
using plotrun::PlotRunFixture;
using Point = std::pair<double, double>;

// The points a HP-GL stream moves and draws to (PU, PD, PA; PR relative).
struct HpglPoints final : hpgl::HpglSink {
  std::vector<Point> points;
  double x = 0, y = 0, half = 0;
  bool relative = false;
  bool Mnemonic(std::string_view m) override {
    if (m == "PA") relative = false;
    if (m == "PR") relative = true;
    return true;
  }
  bool Number(std::string_view m, int32_t index, float v) override {
    if (m != "PU" && m != "PD" && m != "PA" && m != "PR") return true;
    if (index % 2 == 0) {
      half = v;
      return true;
    }
    x = relative ? x + half : half;
    y = relative ? y + v : v;
    points.emplace_back(x, y);
    return true;
  }
  bool Text(std::string_view, std::string_view) override { return true; }
};

// The points of the colon dialect (";:U dx,dy", ";:D dx,dy": relative
// steps) and of the letter dialect ("U x,y", "D x,y": absolute).
std::vector<Point> DialectPoints(const std::string& text, bool colon) {
  std::vector<Point> out;
  double x = 0, y = 0;
  const std::regex move(colon ? ";:([UD])\\s*(-?[0-9]+)\\s*,\\s*(-?[0-9]+)" : "(?:^|\\n)([UD])\\s*(-?[0-9]+)\\s*,\\s*(-?[0-9]+)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), move); it != std::sregex_iterator(); ++it) {
    const double a = std::stod((*it)[2]), b = std::stod((*it)[3]);
    x = colon ? x + a : a, y = colon ? y + b : b;
    out.emplace_back(x, y);
  }
  return out;
}

struct PlotExactnessTest : PlotRunFixture {
  void SetUp() override {
    PlotRunFixture::SetUp();
    protamsu::testing::BuildSampleMarker(p);
    p.fabric.UsedLength = 0;
    for (int16_t n = 1; n <= p.pieces.MarkerPieceCount; ++n)
      p.fabric.UsedLength = std::max(p.fabric.UsedLength, p.pieces.Piece(n).PlacedXMax);
  }
  std::string ScalePlot(float scale) {
    Command("ScalePlot");
    p.output.PlotOptions.PlotScale = scale;
    // One sheet for the whole marker at this scale.
    p.shell.settings.PlotPaperLength = std::max(60.0f, 300 * scale);
    p.shell.settings.PlotPaperWidth = std::max(30.0f, 170 * scale);
    auto& run = p.output.PlotRun;
    run = {};
    run.PlotStepsPerUnit = 400;
    p.output.PlotStream = {};
    marker::output::ForgetPlotPen(p);
    marker::output::SetUpPlotPaper(p);
    marker::output::MarkerPlotFile file(p);
    try {
      marker::output::WriteMarkerPlotFile(p, file, "C:\\ProTamsu\\DazEdev\\Dora\\Exact.Plt");
    } catch (const marker::output::PlotError& e) {
      ADD_FAILURE() << "scale " << scale << ": " << e.why;
    }
    return Dora("Exact.Plt");
  }
};

TEST_F(PlotExactnessTest, EveryLaidOutlineLiesWithinOneStepInEveryTypeAndScale) {
  const bool hp2xx = std::system("command -v hp2xx >/dev/null 2>&1") == 0;
  const fs::path dir = platform::HostPath("C:\\ProTamsu\\DazEdev\\Dora");
  for (int16_t type = 0; type <= 9; ++type) {
    for (float scale : {0.1f, 1.0f, 10.0f}) {
      SCOPED_TRACE("type " + std::to_string(type) + ", scale " + std::to_string(scale));
      Plotter(4, type);
      const std::string plot = ScalePlot(scale);
      ASSERT_NE(plot, "(none)");
      EXPECT_FALSE(std::regex_search(plot, std::regex("[0-9]\\.?[0-9]*[eE][-+]?[0-9]"))) << "a number in exponent form";
      // A roll plotter feeds a page after each piece of the marker as long
      // as the page: page k starts k page spans along.
      const double kx = p.output.PlotStepX, ky = p.output.PlotStepY;
      const double span = p.output.PlotRun.PlotPageSpanX * kx;
      const std::string feed = type == 7 ? "U F @" : type == 8 || type == 9 ? "PG;" : "\x01";
      std::vector<Point> drawn;
      size_t from = 0;
      for (int page = 0; from <= plot.size(); ++page) {
        const size_t to = std::min(plot.find(feed, from), plot.size());
        const std::string text = plot.substr(from, to - from);
        std::vector<Point> pts;
        if (type == 6 || type == 7) {
          pts = DialectPoints(text, type == 6);
        } else {
          HpglPoints sink;
          hpgl::HpglScanner scanner{sink};
          ASSERT_TRUE(scanner.Scan(text)) << scanner.Fault().number;
          pts = sink.points;
        }
        for (const Point& q : pts) drawn.emplace_back(q.first + page * span, q.second);
        from = to + feed.size();
      }
      ASSERT_FALSE(drawn.empty()) << plot.substr(0, 600);
      // Where the corners must lie, in steps, up to where the paper puts the
      // marker: found as the shift that fits the most corners.
      EXPECT_NEAR(std::fabs(kx), 400 * scale, 1e-3 * 400 * scale);
      std::vector<Point> want;
      for (int16_t n = 1; n <= p.pieces.MarkerPieceCount; ++n)
        if (p.pieces.Piece(n).LaidFlag != 0)
          for (const auto& [x, y] : protamsu::testing::PlacedOutline(p, n)) want.emplace_back(x * kx, y * ky);
      auto fits = [&](double tx, double ty, double tolerance) {
        int met = 0;
        for (const Point& w : want)
          for (const Point& d : drawn)
            if (std::fabs(d.first - w.first - tx) <= tolerance && std::fabs(d.second - w.second - ty) <= tolerance) {
              ++met;
              break;
            }
        return met;
      };
      double bestX = 0, bestY = 0;
      int best = -1;
      for (const Point& d : drawn) {
        const int met = fits(d.first - want[0].first, d.second - want[0].second, 2);
        if (met > best) best = met, bestX = d.first - want[0].first, bestY = d.second - want[0].second;
      }
      // The shift of the paper, made exact from every corner it met: the
      // middle of their spread, as a step is whole.
      double loX = 1e300, hiX = -1e300, loY = 1e300, hiY = -1e300;
      for (const Point& w : want)
        for (const Point& d : drawn)
          if (std::fabs(d.first - w.first - bestX) <= 2 && std::fabs(d.second - w.second - bestY) <= 2) {
            loX = std::min(loX, d.first - w.first), hiX = std::max(hiX, d.first - w.first);
            loY = std::min(loY, d.second - w.second), hiY = std::max(hiY, d.second - w.second);
            break;
          }
      ASSERT_LE(loX, hiX);
      const double tx = (loX + hiX) / 2, ty = (loY + hiY) / 2;
      for (const Point& w : want) {
        double nearest = 1e300;
        for (const Point& d : drawn)
          nearest = std::min(nearest, std::max(std::fabs(d.first - w.first - tx), std::fabs(d.second - w.second - ty)));
        // One step, and the single-precision noise of the corners themselves.
        EXPECT_LE(nearest, 1.001) << "the corner (" << w.first << ", " << w.second << ") steps is " << nearest
                                  << " steps off";
      }

      if (!hp2xx || type == 6 || type == 7) continue;
      std::ofstream(dir / "exact.plt", std::ios::binary) << plot;
      const std::string cmd = "cd '" + dir.string() + "' && hp2xx -m pbm -f exact.pbm exact.plt > hp2xx.log 2>&1 < /dev/null";
      EXPECT_EQ(std::system(cmd.c_str()), 0);
      std::ifstream in(dir / "hp2xx.log");
      const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      const size_t u = log.find("Unexpected event(s):");
      ASSERT_NE(u, std::string::npos) << log;
      EXPECT_EQ(std::stoi(log.substr(u + 20)), 0) << log;
    }
  }
}

TEST_F(PlotExactnessTest, LargeCoordinatesAreWholeAndThosePastThePlottersRangeAreRefusedBeforeSending) {
  // 1000 times: coordinates in the tens of millions, in plain digits.
  Plotter(4, 2);
  const std::string big = ScalePlot(200);
  EXPECT_NE(big.find("PA"), std::string::npos);
  EXPECT_FALSE(std::regex_search(big, std::regex("[0-9]\\.?[0-9]*[eE][-+]?[0-9]")));
  EXPECT_TRUE(std::regex_search(big, std::regex("PA[0-9]{7,},")));

  // Past 2^30 steps: the run tells why, and nothing is written or handed on.
  Command("ScalePlot");
  p.output.PlotOptions.PlotScale = 100000;
  p.shell.settings.PlotPaperLength = 3e7f, p.shell.settings.PlotPaperWidth = 2e7f;
  marker::output::RunMarkerPlot(p);
  ASSERT_EQ(messages.Numbers(), std::vector<int16_t>{11});
  EXPECT_NE(messages.shown[0].second.find("past what the plotter holds"), std::string::npos) << messages.shown[0].second;
  EXPECT_EQ(Dora("Current.Plt"), "(none)");
  // Refused before any file is opened: Only Save keeps the file it had.
  messages.shown.clear();
  Put("DazEdev/Dora/User.Plt", "old");
  p.shell.settings.MkPlotOnlySaveFlag = 1;
  p.shell.settings.MkPlotFileName = "C:\\ProTamsu\\DazEdev\\Dora\\User.Plt";
  marker::output::RunMarkerPlot(p);
  EXPECT_EQ(messages.Numbers(), std::vector<int16_t>{11});
  EXPECT_EQ(Dora("User.Plt"), "old");
  // A marker past the range on a common paper: refused at the scale of 1,
  // which a scale plot of no scale takes too.
  p.shell.settings.PlotPaperLength = 100, p.shell.settings.PlotPaperWidth = 40;
  p.shell.settings.MkPlotOnlySaveFlag = 0;
  p.output.PlotOptions.PlotScale = 0;
  p.fabric.TotalBedLength = 3e6f;  // 30 km of beds: 1.2e9 steps
  for (const char* keyword : {"PracPlot", "ContiPlot", "ScalePlot"}) {
    messages.shown.clear();
    Command(keyword, 1);
    marker::output::RunMarkerPlot(p);
    ASSERT_EQ(messages.Numbers(), std::vector<int16_t>{11}) << keyword;
    EXPECT_NE(messages.shown[0].second.find("past what the plotter holds"), std::string::npos) << keyword;
    EXPECT_EQ(Dora("Current.Plt"), "(none)") << keyword;
  }
}

TEST(PlotNumbers, WholeInPlainDigitsAndRefusedPastTheRange) {
  namespace out = marker::output;
  EXPECT_EQ(out::PlotNumber(19814360.0f), "19814360");  // not 1.981436E+07
  EXPECT_EQ(out::PlotNumber(-12.9), "-12");             // truncated, as the steps are
  EXPECT_EQ(out::PlotNumber(1073741823), "1073741823");
  EXPECT_EQ(out::PlotListNumber(7), " 7 ");
  EXPECT_EQ(out::PlotListNumber(-7.5), "-7 ");
  EXPECT_EQ(out::PlotDecimal(0.00001), "0");
  EXPECT_EQ(out::PlotDecimal(-90), "-90");
  EXPECT_EQ(out::PlotDecimal(0.25), "0.25");
  for (double bad : {1073741824.0, -2e9, std::nan(""), HUGE_VAL}) {
    EXPECT_THROW(out::PlotNumber(bad), out::PlotError) << bad;
    EXPECT_THROW(out::PlotListNumber(bad), out::PlotError) << bad;
    EXPECT_THROW(out::PlotDecimal(bad), out::PlotError) << bad;
  }
}

TEST_F(PlotExactnessTest, OnlySaveSaysWhatItWroteOrThatNothingWas) {
  auto& s = p.shell.settings;
  s.MkPlotOnlySaveFlag = 1;
  s.MkPlotFileName = "C:\\ProTamsu\\DazEdev\\Dora\\User.Plt";
  // Rolling on a plotter that feeds by itself: nothing to write.
  Plotter(4, 1);
  Command("PlotRolling");
  marker::output::RunMarkerPlot(p);
  ASSERT_EQ(messages.Numbers(), std::vector<int16_t>{marker::words::kMkMsgPlotNothing});
  EXPECT_EQ(messages.shown[0].second, s.MkPlotFileName);
  EXPECT_EQ(Dora("User.Plt"), "(none)");
  // A plot: written, nothing to tell.
  messages.shown.clear();
  Command("PracPlot", 1);
  marker::output::RunMarkerPlot(p);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_NE(Dora("User.Plt"), "(none)");
  EXPECT_FALSE(Dora("User.Plt").empty());
}

}  // namespace

namespace {

// A plot that draws nothing never writes over the user's file: Only Save and
// the file named after the marker keep what they held, the user is told, and
// no part file is left beside them. A marker with something to draw is
// written, so the rule is not "never write".
TEST_F(PlotExactnessTest, APlotOfNothingLeavesTheUsersFileAsItWas) {
  using Make = void (*)(PlotExactnessTest&);
  const struct {
    const char* marker;
    Make make;
    const char* keyword;
    bool nothing;
  } kCases[] = {
      {"empty", [](PlotExactnessTest&) {}, "PracPlot", true},
      {"empty", [](PlotExactnessTest&) {}, "PlotMold", true},
      {"empty", [](PlotExactnessTest&) {}, "ScalePlot", true},
      {"without molds", [](PlotExactnessTest& t) { t.FixtureMarker(); }, "PlotMold", true},
      {"without molds", [](PlotExactnessTest& t) { t.FixtureMarker(); }, "PracPlot", false},
      {"with a mold",
       [](PlotExactnessTest& t) {
         t.Piece(1, {{10, 10, 0}, {50, 10, 1}, {50, 30, 1}, {10, 30, 1}, {10, 10, 1}}, {{20, 12, 0}, {40, 12, 61}});
       },
       "PlotMold", false},
      {"without laid pieces",
       [](PlotExactnessTest& t) {
         t.FixtureMarker();
         t.p.pieces.Piece(1).LaidFlag = 0;
         t.p.fabric.UsedLength = 0;
       },
       "PracPlot", true},
      {"without laid pieces",
       [](PlotExactnessTest& t) {
         t.FixtureMarker();
         t.p.pieces.Piece(1).LaidFlag = 0;
         t.p.fabric.UsedLength = 0;
       },
       "PlotMold", true},
  };
  auto& s = p.shell.settings;
  p.display.DspSymbolOption = 1;  // molds are plotted
  for (const auto& c : kCases)
    for (const bool markName : {false, true}) {
      SCOPED_TRACE(std::string(c.marker) + " marker, " + c.keyword + (markName ? ", named after the marker" : ", Only Save"));
      p.pieces.MarkerPieceCount = p.pieces.GarmentPieceCount = 0;
      p.fabric.UsedLength = 0;
      c.make(*this);
      messages.shown.clear();
      const std::string file = markName ? "Shirt.Plt" : "User.Plt";
      Put("DazEdev/Dora/" + file, "the user's plot");
      s.MkPlotOnlySaveFlag = 1;
      s.MkPlotFileName = "C:\\ProTamsu\\DazEdev\\Dora\\User.Plt";
      p.output.PlotOptions.PlotMarkNameFlag = markName ? 1 : 0;
      Command(c.keyword, 1);
      marker::output::RunMarkerPlot(p);
      if (c.nothing) {
        EXPECT_EQ(Dora(file), "the user's plot");
        EXPECT_EQ(messages.Numbers(), std::vector<int16_t>{marker::words::kMkMsgPlotNothing});
      } else {
        EXPECT_NE(Dora(file), "the user's plot");
        EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().first;
      }
      EXPECT_EQ(Dora(file + ".part"), "(none)");
    }
}

}  // namespace
