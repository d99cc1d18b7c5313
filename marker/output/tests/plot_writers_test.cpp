// Vudo's plot stream writers: moves and the end swap, arcs, page changes,
// pens by pass, cut line types and line classes in every plotter type.
#include "marker/output/plot_writers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "marker/program.h"
#include "platform/plot_dialect.h"

namespace {

using marker::output::MkPlotStreamWriter;

struct WriterTest : ::testing::Test {
  std::unique_ptr<marker::Program> owner = std::make_unique<marker::Program>();
  marker::Program& p = *owner;
  MkPlotStreamWriter w{p};
  void SetUp() override {
    p.shell.settings.MarkerUnitFactor = 1;
    p.output.PlotStepX = p.output.PlotStepY = 40;
    Type(0);
  }
  void Type(int16_t t) { p.shell.settings.MkPlotterType = t; }
  // The lines written since the last call, without their CR LF.
  std::vector<std::string> Lines() {
    std::vector<std::string> out;
    const std::string& s = w.Text();
    size_t at = 0;
    while (at < s.size()) {
      const size_t e = s.find("\r\n", at);
      EXPECT_NE(e, std::string::npos) << "a line without CR LF";
      if (e == std::string::npos) break;
      out.push_back(s.substr(at, e - at));
      at = e + 2;
    }
    w.Clear();
    return out;
  }
  using L = std::vector<std::string>;
};

TEST(PlotCoreNumbers, PlainPaddedAndListForms) {
  namespace core = platform::plot;
  EXPECT_EQ(core::PlainNumber(1200), "1200");
  EXPECT_EQ(core::PlainNumber(-35), "-35");
  EXPECT_EQ(core::PlainNumber(0.5f), "0.5");
  EXPECT_EQ(core::ListNumber(100), " 100 ");
  EXPECT_EQ(core::ListNumber(-50), "-50 ");
  EXPECT_EQ(core::ListNumber(0.5f), " .5 ");
  EXPECT_EQ(core::ListNumber(-0.25f), "-.25 ");
  EXPECT_EQ(core::PaddedNumber(0.5f), " 0.5 ");
  EXPECT_EQ(core::PaperSpan(-1000), std::make_pair(-500.0f, 500.0f));
  EXPECT_EQ(core::PaperSpan(1000), std::make_pair(0.0f, 1000.0f));
  EXPECT_EQ(core::PaperSpan(0), std::make_pair(0.0f, 0.0f));
}

TEST_F(WriterTest, JoinedSegmentsAndTheEndSwap) {
  w.EmitPenMove(10, 0, 20, 0);
  EXPECT_EQ(Lines(), (L{"PU;", "PA400,0;", "PD;", "PA800,0;"}));
  w.EmitPenMove(20, 0, 20, 5);
  EXPECT_EQ(Lines(), (L{"PA800,200;"}));
  // The far end is given first: drawn backwards, after a pen-up move.
  w.EmitPenMove(0, 5, 20, 5);
  EXPECT_EQ(Lines(), (L{"PU;", "PA800,200;", "PD;", "PA0,200;"}));
  // Kept direction: from the given start.
  p.output.PlotOptions.MkKeepSegmentDirection = 1;
  w.EmitPenMove(20, 10, 0, 10);
  EXPECT_EQ(Lines(), (L{"PU;", "PA800,400;", "PD;", "PA0,400;"}));
  // The letter dialect swaps whatever the option says.
  Type(7);
  w.EmitPenMove(20, 0, 0, 10);
  EXPECT_EQ(Lines(), (L{"U 0 , 400  ", "D 800 , 0  "}));
}

TEST_F(WriterTest, OriginAndOffsetMoveEveryCoordinate) {
  p.output.PlotStream.OriginX = 5;
  p.output.PlotStream.OriginY = -1;
  p.output.PlotStream.OffsetX = -100;
  p.output.PlotStream.OffsetY = 0.9f;
  w.EmitPenMove(5.01f, -1, 6, 0);
  // Fix truncates toward zero: -99.6 gives -99, 0.9 gives 0.
  EXPECT_EQ(Lines(), (L{"PU;", "PA-99,0;", "PD;", "PA-60,40;"}));
}

TEST_F(WriterTest, TypeOneShiftsEveryPageAndWritesCoordinatesInItsMoves) {
  Type(1);
  p.output.PlotStream.PageLength = 1000;
  w.EmitPenMove(0, 0, 1, 0);
  w.PageAdvance(0);
  EXPECT_EQ(Lines(), (L{"PU0,0;", "PD40,0;"}));
  // The page change wrote nothing but starts the next segment afresh.
  w.EmitPenMove(1, 0, 2, 0);
  EXPECT_EQ(Lines(), (L{"PU1040,0;", "PD1080,0;"}));
  w.PlotArc(0, 0, 1, 0, 0);
  EXPECT_EQ(Lines(), (L{"PU1040,0;", "PD1040,0;"}));
}

TEST_F(WriterTest, RelativeStepsCarryTheirFractions) {
  Type(6);
  w.EmitPenMove(0, 0, 10, 0);
  EXPECT_EQ(Lines(), (L{";:U 0 , 0  ", ";:D 400 , 0  "}));
  // 0.01 units at 40 a unit: the step truncates to 0, no ";:U", 0.4 carried,
  // which makes the 399.6 of the draw a whole 400.
  w.EmitPenMove(10.01f, 0, 20, 0);
  EXPECT_EQ(Lines(), (L{";:D 400 , 0  "}));
  EXPECT_NEAR(p.output.PlotStream.Relative.CarryX, 0, 1e-3);
  // Never swapped, even when the far end is nearer.
  w.EmitPenMove(30, 0, 20, 0);
  EXPECT_EQ(Lines(), (L{";:U 400 , 0  ", ";:D-400 , 0  "}));
  // A pen-up move of (2.5, -1.25) from (20, 0): 100 and -50 steps, in list form.
  w.EmitPenMove(22.5f, -1.25f, 22.5f, -1.25f);
  EXPECT_EQ(Lines().front(), ";:U 100 ,-50  ");
}

TEST_F(WriterTest, RelativeArcCentresOnItsStart) {
  Type(6);
  w.PlotArc(10, 0, 5, 0, 360);
  EXPECT_EQ(Lines(), (L{";:U 600 , 0  ", ";:D", ";:CA-200 , 0 ,-360  "}));
  // The arc leaves the pen not continuing: a zero step is still written.
  w.EmitPenMove(15, 0, 15, 1);
  EXPECT_EQ(Lines(), (L{";:U 0 , 0  ", ";:D 0 , 40  "}));
}

TEST_F(WriterTest, ArcChordsAndTheirEdges) {
  // Radius 10 mm at 40 units a millimetre: 11 degree chords, 33 of them.
  w.PlotArc(0, 0, 10, 0, 360);
  const L full = Lines();
  ASSERT_EQ(full.size(), 3u + 33u);
  EXPECT_EQ((L{full[0], full[1], full[2]}), (L{"PU;", "PA400,0;", "PD;"}));
  EXPECT_EQ(full.back(), "PA400,0;");
  // 100 mm: 4 degrees.
  EXPECT_EQ(platform::plot::ArcChordCount(100, 40, 40, 0, 360), 90);
  // Below 0.001 units nothing at all; equal angles one draw to the start.
  w.PlotArc(0, 0, 0.0004f, 0, 90);
  EXPECT_TRUE(Lines().empty());
  w.PlotArc(0, 0, 10, 90, 90);
  EXPECT_EQ(Lines(), (L{"PU;", "PA0,400;", "PD;", "PA0,400;"}));
  // After an arc the next segment always starts with a pen-up move, also
  // in the letter dialect.
  Type(7);
  w.EmitPenMove(1, 1, 2, 2);
  w.PlotArc(0, 0, 1, 0, 0);
  Lines();
  w.EmitPenMove(2, 2, 3, 3);
  EXPECT_EQ(Lines(), (L{"U 80 , 80  ", "D 120 , 120  "}));
}

TEST_F(WriterTest, SelfDrawnDashes) {
  Type(2);
  p.output.PlotOptions.MkSelfDrawLineTypes = 1;
  w.SetLineClass(1);
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(p.output.PlotOptions.MkSelfDrawLineTypes, 2);
  // 1000 units: n = 6, dashes 1-2, 3-4, 5-6 of the sixths.
  w.EmitPenMove(0, 0, 25, 0);
  EXPECT_EQ(Lines(), (L{"PU;", "PA0,0;", "PD;", "PA166,0;", "PU;", "PA333,0;", "PD;", "PA500,0;", "PU;", "PA666,0;",
                        "PD;", "PA833,0;"}));
  w.SetLineClass(0);
  EXPECT_EQ(p.output.PlotOptions.MkSelfDrawLineTypes, 1);
  // Type 1 shifts these too.
  Type(1);
  p.output.PlotOptions.MkSelfDrawLineTypes = 2;
  p.output.PlotStream.PageCount = 1;
  p.output.PlotStream.PageLength = 10000;
  w.EmitPenMove(25, 0, 26, 0);
  EXPECT_EQ(Lines(), (L{"PU;", "PA11000,0;", "PD;", "PA11040,0;"}));
  // Type 0 has no self-drawn dashes: its line class is written.
  Type(0);
  w.SetLineClass(1);
  EXPECT_EQ(Lines(), (L{"LT 1,100;"}));
  EXPECT_EQ(p.output.PlotOptions.MkSelfDrawLineTypes, 2);
}

TEST_F(WriterTest, PageChangesByType) {
  p.view.MarkerFrameRect = {0, 100, 0, 50};
  p.shell.settings.CurrentPlotterSlot = 1;
  p.shell.settings.PlotterSetupTable[1].Resolution = 1016;
  struct Case {
    int16_t type;
    float length, sizeValue, ratio;
    L lines;
  } cases[] = {
      {0, 0, 0, 0, {"PG;"}},
      {1, 0, 0, 0, {}},
      {2, 0, 0, 0, {"PG;", "IN;"}},
      {3, 0, 0, 0, {"PG;", "IN;"}},
      {4, 0, 0, 0, {"PG;"}},
      {4, 0, 1234.9f, 0, {"PS1234;", "PG;"}},
      {5, 0, 0, 0, {}},
      {5, 4000, 0, 0, {"FL4000;", "FF;"}},
      {6, 0, 0, 0, {}},
      {6, 4000, 0, 0, {";:F4000", ";:H"}},
      {7, 0, 0, 0, {"U F @"}},
      // 100 mm at 1016 lines an inch: 4000 + 1.
      {8, 0, 0, 0, {"PS4001;", "PG;"}},
      {9, 0, 0, 1.5f, {"PS6001;", "PG;"}},
      {9, 0, 0, 0.5f, {"PS4001;", "PG;"}},
      {12, 0, 0, 0, {}},
  };
  for (const Case& c : cases) {
    Type(c.type);
    p.output.PlotOptions.MkPlotSizeValue = c.sizeValue;
    p.shell.settings.PlotPaperRatioL = c.ratio;
    p.output.PlotStream.PageCount = 0;
    w.PageAdvance(c.length);
    EXPECT_EQ(Lines(), c.lines) << "type " << c.type;
  }
  EXPECT_EQ(p.output.PlotStream.PageCount, 0);
  Type(1);
  w.PageAdvance(0);
  w.PageAdvance(0);
  EXPECT_EQ(p.output.PlotStream.PageCount, 2);
}

TEST_F(WriterTest, RelativePensByPass) {
  p.shell.settings.MkRelativePenFlag = 1;
  auto& pass = p.output.PlotOptions.MkPlotPass;
  pass = 1;
  EXPECT_EQ(w.SelectPen(3), 3);
  EXPECT_EQ(Lines(), (L{"PU;SP3;"}));
  EXPECT_EQ(w.SelectPen(3), 3);
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(w.SelectPen(11), -1);
  EXPECT_EQ(w.SelectPen(11), -1);
  EXPECT_TRUE(Lines().empty());
  pass = 2;
  w.SelectPen(0);
  EXPECT_EQ(w.SelectPen(11), 3);
  EXPECT_EQ(Lines(), (L{"PU;SP3;"}));
  EXPECT_EQ(w.SelectPen(3), -1);
  pass = 3;
  EXPECT_EQ(w.SelectPen(16), 8);
  EXPECT_EQ(w.SelectPen(2), 2);
  EXPECT_EQ(Lines(), (L{"PU;SP8;", "PU;SP2;"}));
  // Pen 0 forgets the pen: the same pen is written again.
  w.SelectPen(0);
  EXPECT_EQ(w.SelectPen(2), 2);
  EXPECT_EQ(Lines(), (L{"PU;SP2;"}));
  // A new run forgets it too.
  marker::output::ForgetPlotPen(p);
  w.SelectPen(2);
  EXPECT_EQ(Lines(), (L{"PU;SP2;"}));
  // The colon and letter dialects and "Fix Pen" never write a pen.
  for (int16_t t : {6, 7}) {
    Type(t);
    w.SelectPen(5);
    EXPECT_TRUE(Lines().empty());
  }
  Type(0);
  p.shell.settings.MkFixPenFlag = 1;
  EXPECT_EQ(w.SelectPen(7), 7);
  EXPECT_TRUE(Lines().empty());
}

// "PU;SP" lifts the pen: a segment going on from where the pen stands is
// drawn after a pen-down move, not moved over with the pen up. Type 1 draws
// by "PD" with coordinates, which puts the pen down where it stands.
TEST_F(WriterTest, APenChangeLiftsThePenForTheNextSegment) {
  p.shell.settings.MkRelativePenFlag = 1;
  for (int16_t t : {0, 2, 5}) {
    Type(t);
    marker::output::ForgetPlotPen(p);
    w.EmitPenMove(0, 0, 10, 0);
    Lines();
    w.SelectPen(3);
    w.EmitPenMove(10, 0, 20, 0);
    EXPECT_EQ(Lines(), (L{"PU;SP3;", "PU;", "PA400,0;", "PD;", "PA800,0;"})) << t;
    // A colour pen word does not lift the pen.
    p.shell.settings.MkColorPenFlag = 1;
    w.SelectPen(4);
    w.EmitPenMove(20, 0, 30, 0);
    EXPECT_EQ(Lines().back(), "PA1200,0;") << t;
    EXPECT_EQ(Lines().size(), 0u);
    p.shell.settings.MkColorPenFlag = 0;
  }
  Type(1);
  w.SelectPen(3);
  w.EmitPenMove(30, 0, 40, 0);
  EXPECT_EQ(Lines(), (L{"PU;SP3;", "PD1600,0;"}));
}

TEST_F(WriterTest, ColourPens) {
  p.shell.settings.MkColorPenFlag = 1;
  for (size_t k = 0; k < 12; ++k) p.shell.screen.PenColourTable[k] = 0x0A0B0C + static_cast<int32_t>(k);
  w.SelectPen(1);
  w.SelectPen(2);
  EXPECT_EQ(Lines(), (L{"PC1,0,0,0;", "PC1,12,11,10;"}));
  p.shell.settings.MkColorPenFlag = 0;
  p.output.PlotOptions.MkSetColorFlag = 1;
  p.output.PlotOptions.MkUserPenColours[3] = 0x030201;
  w.SelectPen(3);
  w.SelectPen(4);
  EXPECT_EQ(Lines(), (L{"PC1,1,2,3;", "PC1,14,11,10;"}));
}

TEST_F(WriterTest, CutLineTypes) {
  struct Case {
    int16_t type;
    float dash, gap;
    L on;
  } cases[] = {
      {0, 0, 0, {}},
      {1, 0, 0, {}},
      {2, 0, 0, {"UL 7,400,5", "LT7,4"}},
      {2, 2, 0.5f, {"UL7,80,20", "LT7,4"}},
      {2, -1, 0, {}},
      {3, 0, 0, {}},
      {4, 0, 0, {"UL 7,400,5", "LT7,4"}},
      {5, 0, 0, {"UL 7,400,5", "LT7,4"}},
      {8, 0, 0, {"UL 7,400,5", "LT7,4"}},
      {9, 0, 0, {"LT7,1,40,0.5"}},
  };
  for (const Case& c : cases) {
    Type(c.type);
    p.output.PlotOptions.MkCutLineDash = c.dash;
    p.output.PlotOptions.MkCutLineGap = c.gap;
    w.SelectLineType(1);
    EXPECT_EQ(Lines(), c.on) << "type " << c.type;
    w.SelectLineType(1);
    EXPECT_TRUE(Lines().empty()) << "type " << c.type << ": written again unchanged";
    w.SelectLineType(0);
    EXPECT_EQ(Lines(), (L{"LT;"})) << "type " << c.type;
  }
  for (int16_t t : {6, 7}) {
    Type(t);
    w.SelectLineType(1);
    w.SelectLineType(0);
    EXPECT_TRUE(Lines().empty());
  }
}

TEST_F(WriterTest, LineClassesByType) {
  const int16_t classes[] = {0, 1, 2, 3, 4, 11, 12, 7};
  struct Case {
    int16_t type;
    float length;
    L lines;  // in the order of `classes`
  } cases[] = {
      {6, 0, {";:L0", ";:L:", ";:L3", ";:L0", ";:L0", ";:L0", ";:L0", ";:L0"}},
      {7, 0, {"L0", "L:", "L3", "L0", "L0", "L0", "L0", "L0"}},
      {0, 0, {"LT 0;", "LT 1,100;", "LT 1,100;", "LT 1,100;", "LT 1,100;", "LT 1,100;", "LT 1,100;", "LT 1,100;"}},
      {0, 2.5f, {"LT 0;", "LT 1,2.5;", "LT 1,2.5;", "LT 1,2.5;", "LT 1,2.5;", "LT 1,2.5;", "LT 1,2.5;", "LT 1,2.5;"}},
      {1, 0, {"LT;", "LT3,1;", "LT2,1;", "LT5,1;", "LT6,1;", "LT3,1;", "LT2,1;", "LT;"}},
      {2, 2.5f, {"LT;", "LT3,2.5;", "LT2,2.5;", "LT5,2.5;", "LT6,2.5;", "LT3,2.5;", "LT2,2.5;", "LT;"}},
      {3, 2.5f, {"LT;", "LT3,1;", "LT2,0.2;", "LT5,1;", "LT6,1;", "LT3,1;", "LT2,0.2;", "LT;"}},
      {5, 0, {"LT;", "LT3,1;", "LT2,0.2;", "LT5,1;", "LT6,1;", "LT3,1;", "LT2,0.2;", "LT;"}},
      {8, 0, {"LT;", "LT3,1;", "LT2,0.2;", "LT5,1;", "LT6,1;", "LT3,1;", "LT2,0.2;", "LT;"}},
      {9, 0, {"LT;", "LT3,1;", "LT2,0.2;", "LT5,1;", "LT6,1;", "LT3,1;", "LT2,0.2;", "LT;"}},
      {4, 0, {"LT;", "LT3,1;", "LT2,0.2;", "LT5,1;", "LT6,1;", "LT1,0.5;", "LT2,0.2;", "LT;"}},
  };
  for (const Case& c : cases) {
    Type(c.type);
    p.output.PlotOptions.MkLineTypeLength = c.length;
    for (int16_t k : classes) w.SetLineClass(k);
    EXPECT_EQ(Lines(), c.lines) << "type " << c.type;
  }
  // Type 4's lattice class follows the paper width in millimetres.
  Type(4);
  p.shell.settings.MarkerUnitFactor = 10;
  for (const auto& [width, line] : std::vector<std::pair<float, std::string>>{
           {25, "LT1,0.5;"}, {-25.1f, "LT1,0.3;"}, {49.9f, "LT1,0.3;"}, {50, "LT1,0.1;"}}) {
    p.shell.settings.PlotPaperWidth = width;
    w.SetLineClass(11);
    EXPECT_EQ(Lines(), (L{line})) << width;
  }
  // Always written, no memory of the last class.
  w.SetLineClass(1);
  w.SetLineClass(1);
  EXPECT_EQ(Lines().size(), 2u);
}

TEST_F(WriterTest, TheDrawingsInterfaceReachesTheWriters) {
  platform::PlotStream& s = w;
  p.shell.settings.MkRelativePenFlag = 1;
  s.SelectPlotPen(4);
  s.SetPlotLineType(0, 2);
  s.SetPlotLineType(1, 0);
  s.PlotSegment(0, 0, 1, 0);
  EXPECT_EQ(Lines(), (L{"PU;SP4;", "LT 1,100;", "LT;", "PU;", "PA0,0;", "PD;", "PA40,0;"}));
  Type(2);
  s.SetPlotLineType(0, 2);
  EXPECT_EQ(Lines(), (L{"LT2,1;"}));
}

// hp2xx reads what every HP-GL type writes of a small drawing.
TEST_F(WriterTest, Hp2xxReadsTheHpglTypes) {
  if (std::system("command -v hp2xx >/dev/null 2>&1") != 0) GTEST_SKIP() << "hp2xx is not installed";
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("vudo_hp2xx_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  p.shell.settings.MkRelativePenFlag = 1;
  p.view.MarkerFrameRect = {0, 100, 0, 50};
  p.shell.settings.CurrentPlotterSlot = 1;
  p.shell.settings.PlotterSetupTable[1].Resolution = 1016;
  for (int16_t t : {0, 1, 2, 3, 4, 5, 8, 9}) {
    Type(t);
    marker::output::ForgetPlotPen(p);
    p.output.PlotStream = {};
    w.Clear();
    w.WritePlotLine("IN;");
    w.SelectPen(2);
    w.SetLineClass(1);
    w.EmitPenMove(0, 0, 50, 0);
    w.EmitPenMove(50, 0, 50, 20);
    w.SetLineClass(0);
    w.SelectLineType(1);
    w.PlotArc(25, 10, 8, 0, 270);
    w.SelectLineType(0);
    w.PageAdvance(4000);
    w.EmitPenMove(0, 0, 10, 10);
    const std::filesystem::path in = dir / ("t" + std::to_string(t) + ".plt");
    std::ofstream(in, std::ios::binary) << w.Text();
    const std::string cmd = "cd '" + dir.string() + "' && hp2xx -m pbm -f out.pbm '" + in.string() + "' > log 2>&1 < /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "type " << t;
    std::ifstream log(dir / "log");
    const std::string r((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    const std::regex ignored(R"(([A-Z][A-Z]): ignored)"), unexpected(R"(Unexpected event\(s\):\s+([0-9]+))");
    for (std::sregex_iterator i(r.begin(), r.end(), ignored), e; i != e; ++i) {
      const std::string c = (*i)[1];
      EXPECT_TRUE(c == "EF" || c == "FL" || c == "FF") << "type " << t << ": " << c;
    }
    int reports = 0;
    for (std::sregex_iterator i(r.begin(), r.end(), unexpected), e; i != e; ++i, ++reports)
      EXPECT_EQ((*i)[1], "0") << "type " << t;
    EXPECT_GE(reports, 1) << r;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
