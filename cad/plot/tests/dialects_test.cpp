// The plot stream dialects: one fixture written in every plotter language
// and compared byte for byte with the streams kept beside the tests; the
// rules of moves, arcs, pens, line types and paper sizes case by case; and
// hp2xx, an independent HP-GL reader, reading what we write.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cad/plot/dialects.h"
#include "cad/plot/paper.h"
#include "testing/program_fixture.h"

namespace {

using namespace tamsu;
namespace fs = std::filesystem;

// Millimetres, 1016 lines per inch (40 steps to the mm), paper 914 x 600
// plotted at 1:1 from a page window at the origin.
struct DialectTest : protamsu::testing::ProgramFixture {
  void SetUp() override {
    ProgramFixture::SetUp();
    p.settings.UnitFactor = 1;
    p.settings.CurrentPlotterSlot = 1;
    p.settings.PlotterSetupTable[1].Resolution = 1016;
    p.settings.PaperRatioLength = 1;
    p.settings.PaperRatioWidth = 1;
    p.files.GraphFileName = "C:\\ProTamsu\\Graph\\Shirt.Gra";
    Paper(914, 600);
  }
  void Paper(float length, float width) {
    p.settings.PaperLength = length;
    p.settings.PaperWidth = width;
    plot::SetPlotPaperExtent(p);
    Page(0, 0);
  }
  // The page window of the paper's size with its lower left corner at (x, y).
  void Page(float x, float y) {
    const auto& e = p.plot.PaperExtent;
    p.drawing.ViewWindow = {x, x + e[2] - e[0], y, y + e[3] - e[1]};
    p.plot.StepTransform.StepsPerUnit = p.settings.UnitFactor * 1016 / 25.4f;
    plot::ComputePlotStepTransform(p);
  }
  void Type(int16_t type, bool nc = false) {
    p.settings.CurrentPlotterType = type;
    p.plot.PlotNcCutFlag = nc ? 1 : 0;
  }
  void PenMode(int mode) {  // 0 fixed, 1 relative, 2 colour
    p.plot.PlotFixPenFlag = mode == 0;
    p.plot.PlotRelativePenFlag = mode == 1;
    p.plot.PlotColourPenFlag = mode == 2;
  }
  // Lines of the text written since `from`, without their CR LF.
  static std::vector<std::string> Lines(const std::string& s, size_t from = 0) {
    std::vector<std::string> out;
    size_t i = from;
    while (i < s.size()) {
      const size_t k = s.find("\r\n", i);
      out.push_back(s.substr(i, k - i));
      i = k + 2;
    }
    return out;
  }

  // The fixture: three pages side by side; segments that join and that do
  // not, arcs and a circle, the three pen modes, every element line type and
  // the cut line type.
  std::string Fixture() {
    plot::PlotStreamWriter w(p);
    plot::BeginPlotStream(p);
    p.plot.CutLineDash = 5;
    p.plot.CutLineGap = 2;
    PenMode(1);
    w.WritePlotHeader();
    for (int page = 0; page < 3; ++page) {
      const float x0 = 914.0f * static_cast<float>(page);
      if (page > 0) {
        Page(x0, 0);
        w.WritePageAdvance();
      }
      PenMode(page == 0 ? 1 : page == 1 ? 2 : 0);
      w.SelectPlotPen(page == 1 ? 0x0000FF : 1);
      for (int16_t lt = 0; lt <= 4; ++lt) {
        w.SetPlotLineType(0, lt);
        const float y = 20.0f + 30.0f * lt;
        w.PlotSegment(x0 + 10, y, x0 + 110.25f, y);
        w.PlotSegment(x0 + 110.25f, y, x0 + 110.25f, y + 20);  // joins: no pen-up move
      }
      w.SelectPlotPen(page == 1 ? 0x00FF00 : 2);
      w.SetPlotLineType(0, 0);
      w.PlotArc(x0 + 300, 300, 50, 0, 360);
      w.PlotArc(x0 + 500, 300, 120.5f, 30, 145);
      w.PlotSegment(x0 + 500 + 120.5f * 0.8660254f, 300 + 120.5f * 0.5f, x0 + 700, 500);
      w.SetPlotLineType(1, 0);  // the cut line
      w.PlotSegment(x0 + 700, 500, x0 + 10, 590);
      w.WritePlotLine("LT;");
    }
    w.WritePlotTrailer();
    p.plot.PlotJobActive = 0;
    return w.Text();
  }
};

struct GoldenCase {
  int16_t type;
  bool nc;
  const char* file;
};

TEST_F(DialectTest, TheFixtureMatchesItsStreamInEveryDialect) {
  const GoldenCase cases[] = {{0, false, "type0.Plt"}, {0, true, "type0_nc.Plt"}, {1, false, "type1.Plt"},
                              {2, false, "type2.Plt"}, {3, false, "type3.Plt"},   {4, false, "type4.Plt"},
                              {5, false, "type5.Plt"}, {6, false, "type6.Plt"},   {7, false, "type7.Plt"},
                              {8, false, "type8.Plt"}, {9, false, "type9.Plt"}};
  const char* src = std::getenv("PROTAMSU_SOURCE_DIR");
  ASSERT_NE(src, nullptr);
  const fs::path dir = fs::path(src) / "cad" / "plot" / "tests" / "golden";
  const bool update = std::getenv("PROTAMSU_UPDATE_GOLDEN") != nullptr;
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(c.file);
    Type(c.type, c.nc);
    Paper(914, 600);
    const std::string got = Fixture();
    if (update) std::ofstream(dir / c.file, std::ios::binary) << got;
    EXPECT_EQ(got, ReadHost(dir / c.file));
  }
}

// ---- the rules, case by case -------------------------------------------------

TEST_F(DialectTest, JoinedSegmentsMoveThePenUpOnce) {
  struct Case {
    int16_t type;
    bool nc;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {2, false, {"PU;", "PA400,400;", "PD;", "PA800,400;", "PA800,800;"}},
      {7, false, {"U 400 , 400  ", "D 800 , 400  ", "D 800 , 800  "}},
      {0, true, {"M15*X400Y400*M14*", "X800Y400*", "X800Y800*"}},
      {6, false, {";:U 400 , 400  ", ";:D 400 , 0  ", ";:D 0 , 400  "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Type(c.type, c.nc);
    Page(0, 0);
    plot::BeginPlotStream(p);
    plot::PlotStreamWriter w(p);
    w.PlotSegment(10, 10, 20, 10);
    w.PlotSegment(20, 10, 20, 20);
    EXPECT_EQ(Lines(w.Text()), c.lines);
  }
}

TEST_F(DialectTest, ASegmentAfterAnArcAlwaysMovesThePenUp) {
  Type(2);
  plot::BeginPlotStream(p);
  plot::PlotStreamWriter w(p);
  w.PlotArc(0, 0, 10, 0, 90);  // ends at (0, 10)
  const size_t before = w.Text().size();
  w.PlotSegment(0, 10, 10, 10);
  EXPECT_EQ(Lines(w.Text(), before), (std::vector<std::string>{"PU;", "PA0,400;", "PD;", "PA400,400;"}));
}

// A segment that starts anywhere but where the pen stands is reached with
// the pen up, also when only one of its coordinates differs.
TEST_F(DialectTest, ASegmentStartingElsewhereMovesThePenUp) {
  const struct {
    float x, y;
    std::vector<std::string> lines;
  } kCases[] = {
      {30, 10, {"PU;", "PA1200,400;", "PD;", "PA1600,400;"}},  // along the same line
      {20, 30, {"PU;", "PA800,1200;", "PD;", "PA1200,1200;"}},  // straight above the end
  };
  Type(2);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.lines[1]);
    plot::BeginPlotStream(p);
    plot::PlotStreamWriter w(p);
    w.PlotSegment(10, 10, 20, 10);
    const size_t before = w.Text().size();
    w.PlotSegment(c.x, c.y, c.x + 10, c.y);
    EXPECT_EQ(Lines(w.Text(), before), c.lines);
  }
}

TEST_F(DialectTest, ArcChordsFollowTheRadiusOnPaper) {
  struct Case {
    float r, a1, a2;
    size_t chords;
  };
  // 1 mm: 30-degree chords; 400 mm: 2-degree chords; half a degree: one chord.
  const Case cases[] = {{1, 0, 360, 12}, {400, 0, 360, 180}, {100, 10, 10.5f, 1}};
  Type(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.r);
    plot::BeginPlotStream(p);
    plot::PlotStreamWriter w(p);
    w.PlotArc(450, 300, c.r, c.a1, c.a2);
    const auto lines = Lines(w.Text());
    ASSERT_EQ(lines.size(), 3 + c.chords);  // PU; PA start; PD; then the chords
    const float ex = 450 + c.r * std::cos(c.a2 * 3.14159265358979f / 180), ey = 300 + c.r * std::sin(c.a2 * 3.14159265358979f / 180);
    EXPECT_EQ(lines.back(), "PA" + plot::PlainNumber(std::trunc(ex * 40)) + "," + plot::PlainNumber(std::trunc(ey * 40)) + ";");
    EXPECT_EQ(p.plot.Pen.PositionKnown, 0);
  }
}

TEST_F(DialectTest, ATinyArcWritesNothingAndKeepsThePen) {
  Type(3);
  plot::BeginPlotStream(p);
  plot::PlotStreamWriter w(p);
  w.PlotSegment(0, 0, 5, 5);
  const std::string before = w.Text();
  w.PlotArc(5, 5, 0.0009f, 0, 360);
  EXPECT_EQ(w.Text(), before);
  EXPECT_EQ(p.plot.Pen.PositionKnown, 1);
}

TEST_F(DialectTest, RelativeMovesCarryTheirFractions) {
  Type(6);
  Page(0, 0);
  plot::BeginPlotStream(p);
  plot::PlotStreamWriter w(p);
  // 1/64 mm = 0.625 steps: most moves alone are under one step; the
  // carried fractions make the whole distance.
  const float d = 1.0f / 64;
  for (int i = 0; i < 64; ++i) w.PlotSegment(d * static_cast<float>(i), 0, d * static_cast<float>(i + 1), 0);
  float sum = 0;
  const std::regex down(R"(;:D ([0-9]+) , 0  )");
  for (const std::string& l : Lines(w.Text())) {
    std::smatch m;
    if (std::regex_match(l, m, down)) sum += std::stof(m[1]);
  }
  EXPECT_EQ(sum, 40);  // 1 mm
  // Only the first segment moves the pen up.
  EXPECT_EQ(Lines(w.Text())[0], ";:U 0 , 0  ");
  EXPECT_EQ(std::count(w.Text().begin(), w.Text().end(), 'U'), 1);
}

TEST_F(DialectTest, RelativeCircleTurnsMinus360) {
  Type(6);
  plot::BeginPlotStream(p);
  plot::PlotStreamWriter w(p);
  w.PlotArc(100, 100, 10, 0, 360);
  EXPECT_EQ(Lines(w.Text()),
            (std::vector<std::string>{";:U 4400 , 4000  ", ";:D", ";:CA-400 , 0 ,-360  "}));
}

TEST_F(DialectTest, PensAreWrittenOnlyWhenTheyChange) {
  struct Case {
    int mode;
    int16_t type;
    bool nc;
    std::vector<int32_t> pens;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {1, 2, false, {3, 3, 0, 4}, {"PU;SP3;", "PU;SP4;"}},
      {2, 2, false, {255, 255, 0x00FF00, 0x123456}, {"PC1,255,0,0;", "PC1,0,255,0;", "PC1,86,52,18;"}},
      {0, 2, false, {3, 4}, {}},
      {1, 0, false, {3}, {}},
      {1, 6, false, {3}, {}},
      {1, 7, false, {3}, {}},
      {1, 3, true, {3}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode * 100 + c.type);
    Type(c.type, c.nc);
    PenMode(c.mode);
    plot::BeginPlotStream(p);
    plot::PlotStreamWriter w(p);
    for (int32_t pen : c.pens) w.SelectPlotPen(pen);
    EXPECT_EQ(Lines(w.Text()), c.lines);
  }
}

TEST_F(DialectTest, LineTypesByPlotter) {
  struct Case {
    int16_t type;
    std::vector<std::string> lines;  // element types 0 to 5, then 5 again
  };
  const Case cases[] = {
      {0, {"LT 0;", "LT 1,100;", "LT 1,100;", "LT 1,100;", "LT 1,100;", "LT 1,100;"}},
      {1, {"LT;", "LT-3,5;", "LT-2,1;", "LT-5,5;", "LT-6,5;", "LT;"}},
      {2, {"LT;", "LT-3,5;", "LT-2,1;", "LT-5,5;", "LT-6,5;", "LT;"}},
      {4, {"LT;", "LT-3,1;", "LT-2,0.2;", "LT-5,1;", "LT-6,1;", "LT;"}},
      {9, {"LT;", "LT-3,1;", "LT-2,0.2;", "LT-5,1;", "LT-6,1;", "LT;"}},
      {6, {}},
      {7, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Type(c.type);
    plot::BeginPlotStream(p);
    plot::PlotStreamWriter w(p);
    for (int16_t t = 0; t <= 5; ++t) w.SetPlotLineType(0, t);
    w.SetPlotLineType(0, 5);
    EXPECT_EQ(Lines(w.Text()), c.lines);
  }
  // Mold plots and cutter streams carry no line types.
  Type(2);
  plot::BeginPlotStream(p);
  plot::PlotStreamWriter w(p);
  p.plot.MoldPlotMode = 1;
  w.SetPlotLineType(0, 1);
  w.SetPlotLineType(1, 0);
  p.plot.MoldPlotMode = 0;
  Type(0, true);
  w.SetPlotLineType(0, 2);
  EXPECT_EQ(w.Text(), "");
}

TEST_F(DialectTest, CutLineTypes) {
  struct Case {
    int16_t type;
    float dash, gap;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {2, 5, 2, {"UL 7,200,80", "LT-7,4"}},
      {2, 0, 0, {"UL 7,400,5", "LT-7,4"}},
      {2, -1, 0, {}},
      {4, 5, 2, {"LT;", "UL 7,400,5", "LT-7,4"}},
      {5, 5, 2, {"LT;", "UL 7,400,5", "LT-7,4"}},
      {8, 5, 2, {"LT;", "UL 7,400,5", "LT-7,4"}},
      {9, 5, 2, {"LT;", "LT-7,1,40,0.5"}},
      {0, 5, 2, {}},
      {1, 5, 2, {}},
      {3, 5, 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Type(c.type);
    p.plot.CutLineDash = c.dash;
    p.plot.CutLineGap = c.gap;
    plot::BeginPlotStream(p);
    plot::PlotStreamWriter w(p);
    w.SetPlotLineType(0, 3);
    const size_t before = w.Text().size();
    w.SetPlotLineType(1, 0);
    EXPECT_EQ(Lines(w.Text(), before), c.lines);
    EXPECT_EQ(p.plot.Pen.CurrentLineType, 3);  // the cut line keeps the element type
  }
}

TEST_F(DialectTest, Hpgl2PaperSizeLines) {
  struct Case {
    float length, width;
    std::string header, trailer;
  };
  const Case cases[] = {
      {914, 600, "PS36560,24000;", "PS36560,24000;"},
      {500, 600, "PS24400,24000;", "PS20000,24000;"},
      {50, 60, "PS4000,4000;", "PS4000,4000;"},
  };
  Type(4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    Paper(c.length, c.width);
    plot::BeginPlotStream(p);
    plot::PlotStreamWriter w(p);
    w.WritePlotHeader();
    auto lines = Lines(w.Text());
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "\x1b%-1BBPIN");
    EXPECT_EQ(lines[3], c.header);
    EXPECT_EQ(lines[4], "SP1;");
    const size_t before = w.Text().size();
    w.WritePlotTrailer();
    EXPECT_EQ(Lines(w.Text(), before), (std::vector<std::string>{c.trailer, "PG;"}));
  }
}

TEST_F(DialectTest, TurnedPaperAndTrailersOfTheWidePlotters) {
  Type(8);
  Paper(914, 600);
  p.plot.PaperRotation = 90;
  plot::PlotStreamWriter w(p);
  w.WritePlotHeader();
  EXPECT_EQ(Lines(w.Text()), (std::vector<std::string>{"IN;", "RO90;", "SP1;"}));
  w.Clear();
  w.WritePlotTrailer();
  EXPECT_EQ(Lines(w.Text()), (std::vector<std::string>{"PS24000;", "PU;", "SP0;", "PG;"}));
  // Type 0 is never turned by the plotter.
  Type(0);
  w.Clear();
  w.WritePlotHeader();
  EXPECT_EQ(Lines(w.Text()), (std::vector<std::string>{"IN;", "SP1;"}));
}

TEST_F(DialectTest, CutterStreamCarriesItsWidestStep) {
  Type(0, true);
  plot::BeginPlotStream(p);
  plot::PlotStreamWriter w(p);
  w.WritePlotHeader();
  EXPECT_EQ(Lines(w.Text()), (std::vector<std::string>{"H1*M70*D2*M15*M20*Shirt.Gra*"}));
  w.PlotSegment(10, 10, 250.5f, 10);
  w.PlotSegment(30, 10, 20, 10);
  w.Clear();
  w.WritePlotTrailer();
  EXPECT_EQ(Lines(w.Text()), (std::vector<std::string>{"M15*", "QX10020Y0*", "M0*", "N,0001", "L0*"}));
}

TEST_F(DialectTest, CentredPaperOffsetsTheSteps) {
  Type(2);
  p.settings.PaperLength = -1000;
  p.settings.PaperWidth = -500;
  plot::SetPlotPaperExtent(p);
  p.drawing.ViewWindow = {-500, 500, -250, 250};
  p.plot.StepTransform.StepsPerUnit = 40;
  plot::ComputePlotStepTransform(p);
  plot::BeginPlotStream(p);
  plot::PlotStreamWriter w(p);
  w.PlotSegment(-500, -250, 0, 0);
  // (x - OriginX) * 40 + MinX * 40: the page's corner at the paper's corner.
  EXPECT_EQ(Lines(w.Text()), (std::vector<std::string>{"PU;", "PA-20000,-10000;", "PD;", "PA0,0;"}));
}

// A paper ratio of 0 is no ratio: the steps are those of ratio 1.
TEST_F(DialectTest, APaperRatioOf0PlotsAsRatio1) {
  Type(2);
  const auto stream = [this] {
    Page(0, 0);
    plot::BeginPlotStream(p);
    plot::PlotStreamWriter w(p);
    w.PlotSegment(10, 10, 20, 30);
    return w.Text();
  };
  const std::string one = stream();
  p.settings.PaperRatioLength = 0;
  p.settings.PaperRatioWidth = 0;
  EXPECT_EQ(stream(), one);
}

// On paper a mark keeps the size a pixel gives it on the screen: the page
// window is the screen's widened (or heightened) to the paper, and the side
// it was not widened along still spans the picture.
TEST_F(DialectTest, MarksKeepTheirScreenSizeOnPaper) {
  p.viewScale.DrawingAreaPixelWidth = 800;
  p.viewScale.DrawingAreaPixelHeight = 600;  // the screen shows 400 x 300: half a unit a pixel
  const struct {
    float quotient;
    store::ViewRect window;
  } kCases[] = {
      {1.5f, {-300, 300, -150, 150}},  // a wide paper: the window widened
      {0.5f, {-200, 200, -300, 300}},  // a tall paper: the window heightened
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.quotient);
    p.plot.PaperAspectQuotient = c.quotient;
    p.drawing.ViewWindow = c.window;
    plot::ComputePlotStepTransform(p);
    EXPECT_FLOAT_EQ(p.drawing.PickSize, 0.5f);
    EXPECT_FLOAT_EQ(p.geomutil.UnitsPerPixel, 0.5f);
  }
}

TEST(PlotNumbers, PlainAndPadded) {
  EXPECT_EQ(plot::PlainNumber(1234), "1234");
  EXPECT_EQ(plot::PlainNumber(-56), "-56");
  EXPECT_EQ(plot::PlainNumber(43180.5f), "43180.5");
  EXPECT_EQ(plot::PaddedNumber(12), " 12 ");
  EXPECT_EQ(plot::PaddedNumber(-7), "-7 ");
  EXPECT_EQ(plot::PaddedNumber(0), " 0 ");
}

// ---- hp2xx -------------------------------------------------------------------

// hp2xx reads the HP-GL dialects; it must meet no command it does not know
// but the paper controls of the job (EF, FL, FF), and for the plain HP-GL
// plotters find the pages and the coordinate ranges we wrote.
struct Hp2xxPage {
  long x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool any = false;
};
// The pages and ranges of the PA coordinates of a plain HP-GL stream.
std::vector<Hp2xxPage> OurPages(const std::string& s) {
  std::vector<Hp2xxPage> pages(1);
  const std::regex pa(R"(PA(-?[0-9]+),(-?[0-9]+);)");
  for (const std::string& l : DialectTest::Lines(s)) {
    if (l == "PG;") {
      pages.emplace_back();
      continue;
    }
    std::smatch m;
    if (!std::regex_match(l, m, pa)) continue;
    const long x = std::stol(m[1]), y = std::stol(m[2]);
    Hp2xxPage& g = pages.back();
    if (!g.any) g = {x, y, x, y, true};
    g.x0 = std::min(g.x0, x), g.y0 = std::min(g.y0, y), g.x1 = std::max(g.x1, x), g.y1 = std::max(g.y1, y);
  }
  while (!pages.empty() && !pages.back().any) pages.pop_back();
  return pages;
}

TEST_F(DialectTest, Hp2xxReadsOurHpgl) {
  if (std::system("command -v hp2xx >/dev/null 2>&1") != 0) GTEST_SKIP() << "hp2xx is not installed";
  const int16_t types[] = {0, 1, 2, 3, 4, 5, 8, 9};
  for (int16_t type : types) {
    SCOPED_TRACE(type);
    Type(type);
    Paper(914, 600);
    const std::string stream = Fixture();
    const fs::path in = drive / ("t" + std::to_string(type) + ".plt");
    std::ofstream(in, std::ios::binary) << stream;
    const fs::path report = drive / "hp2xx.txt";
    const std::string cmd = "cd '" + drive.string() + "' && hp2xx -m hpgl -f out.hpgl '" + in.string() + "' > '" +
                            report.string() + "' 2>&1 < /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string r = ReadHost(report);
    const std::regex ignored(R"(([A-Z][A-Z]): ignored)"), unexpected(R"(Unexpected event\(s\):\s+([0-9]+))"),
        range(R"(Coordinate range: \((-?[0-9.e+]+), (-?[0-9.e+]+)\) \.\.\. \((-?[0-9.e+]+), (-?[0-9.e+]+)\))");
    for (std::sregex_iterator i(r.begin(), r.end(), ignored), e; i != e; ++i) {
      const std::string c = (*i)[1];
      EXPECT_TRUE(c == "EF" || c == "FL" || c == "FF") << c;
    }
    int pages = 0;
    for (std::sregex_iterator i(r.begin(), r.end(), unexpected), e; i != e; ++i, ++pages) EXPECT_EQ((*i)[1], "0");
    EXPECT_GE(pages, 1);
    if (type == 0 || type == 2 || type == 3) {
      const std::vector<Hp2xxPage> ours = OurPages(stream);
      ASSERT_EQ(ours.size(), 3u);
      std::vector<Hp2xxPage> theirs;
      for (std::sregex_iterator i(r.begin(), r.end(), range), e; i != e; ++i) {
        const double x0 = std::stod((*i)[1]), x1 = std::stod((*i)[3]);
        if (x0 > x1) continue;  // a page with nothing drawn
        theirs.push_back({std::lround(x0), std::lround(std::stod((*i)[2])), std::lround(x1),
                          std::lround(std::stod((*i)[4])), true});
      }
      ASSERT_EQ(theirs.size(), ours.size());
      for (size_t k = 0; k < ours.size(); ++k) {
        EXPECT_EQ(theirs[k].x0, ours[k].x0) << k;
        EXPECT_EQ(theirs[k].y0, ours[k].y0) << k;
        EXPECT_EQ(theirs[k].x1, ours[k].x1) << k;
        EXPECT_EQ(theirs[k].y1, ours[k].y1) << k;
      }
    }
  }
}

}  // namespace
