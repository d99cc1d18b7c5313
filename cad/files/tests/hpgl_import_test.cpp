// The HP-GL import: the journal lines plot strings give (scaling, pens,
// closed contours, labels, the polyline limit), the run from the graph-file
// window's button with its names and work file, live against replay in two
// sizes, plot files written by other programs, and input it refuses with
// the drawing left as it was.
#include "cad/files/hpgl_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cad/files/file_windows.h"
#include "cad/files/tests/files_fixture.h"
#include "cad/store/layers.h"
#include "cad/words/messages.h"
#include "platform/ui_test_backend.h"
#include "testing/replay_harness.h"

namespace tamsu::files {
namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;
namespace uit = platform::ui::test;

constexpr float kS0 = 40;  // 1016 lines per inch, millimetres

const std::string kEnd = "0,\"UsPat=0\",0,0,0";
std::string Cmd(const char* name, int steps, int n) {
  return "0,\"" + std::string(name) + "\"," + std::to_string(steps) + ",1," + std::to_string(n);
}
std::string Pt(const char* x, const char* y) { return "1,0," + std::string(x) + "," + y + ",0,0,0,0,0"; }

std::vector<std::string> Read(std::string_view text, float s0 = kS0) {
  HpglPlotReading r;
  HpglPlotFault f;
  const std::vector<HpglSource> files{{"A.plt", std::string(text)}};
  if (!ReadHpglPlot(nullptr, files, s0, &r, &f)) return {"FAIL " + std::to_string(f.line) + " " + f.what};
  return r.lines;
}

TEST(HpglReading, PlotStringsGiveTheirJournalLines) {
  const struct {
    std::string_view in;
    std::vector<std::string> want;
  } kCases[] = {
      // S0 = 40: 400 plotter units are 10 millimetres.
      {"PU0,0;PD400,0;", {Cmd("Sgm_Move", 1, 1), Pt("0", "0"), Cmd("Sgm_Draw", 1, 2), Pt("10", "0"), kEnd}},
      // A relative move starts from the last absolute position; the lone
      // pen-up point before it is written as a move of its own.
      {"PA400,0;PR400,0;PD0,40;",
       {Cmd("Sgm_Move", 1, 1), Pt("10", "0"), Cmd("Sgm_Move", 1, 2), Pt("20", "0"), Cmd("Sgm_Draw", 1, 3),
        Pt("20", "1"), kEnd}},
      // A closed contour is written at once, before the open polyline drawn
      // earlier, which waits for the end of the file.
      {"PU0,0;PD40,0;PU400,0;PD800,0,800,400,400,0;",
       {Cmd("Sgm_Move", 1, 1), Pt("10", "0"), Cmd("Sgm_Draw", 1, 2), Pt("20", "0"), Pt("20", "10"), Pt("10", "0"),
        Cmd("Sgm_Move", 1, 3), Pt("0", "0"), Cmd("Sgm_Draw", 1, 4), Pt("1", "0"), kEnd}},
      // A repeated move is ignored; a polyline of only its pen-up point is
      // dropped at the end.
      {"PD40,0;PU0,0;PU0,0;PU400,0;",
       {Cmd("Sgm_Move", 1, 1), Pt("0", "0"), Cmd("Sgm_Draw", 1, 2), Pt("1", "0"), Cmd("Sgm_Move", 1, 3), Pt("0", "0"),
        kEnd}},
      // A stroke with no move before it starts where the pen stands.
      {"PD400,0;", {Cmd("Sgm_Move", 1, 1), Pt("0", "0"), Cmd("Sgm_Draw", 1, 2), Pt("10", "0"), kEnd}},
      {"PU0,0;PD40,0,0,0,40,40;",
       {Cmd("Sgm_Move", 1, 1), Pt("0", "0"), Cmd("Sgm_Draw", 1, 2), Pt("1", "0"), Pt("0", "0"), Cmd("Sgm_Move", 1, 3),
        Pt("0", "0"), Cmd("Sgm_Draw", 1, 4), Pt("1", "1"), kEnd}},
      // IP and SC: S = (100 - 0) / (4000 - 0) x 40 = 1; only xmin and xmax count.
      {"IP0,0,4000,4000;SC0,100,0,100;PU0,0;PD50,50;",
       {Cmd("Sgm_Move", 1, 1), Pt("0", "0"), Cmd("Sgm_Draw", 1, 2), Pt("50", "50"), kEnd}},
      {"IP0,0,4000,4000;SC0,100,0,50;PU0,0;PD50,50;",
       {Cmd("Sgm_Move", 1, 1), Pt("0", "0"), Cmd("Sgm_Draw", 1, 2), Pt("50", "50"), kEnd}},
      // A scale of no size or an infinite one is not taken: S stays 40, the
      // offset P1 = 100 still counts.
      {"IP100,0,100,4000;SC0,100,0,100;PU0,0;PD400,0;",
       {Cmd("Sgm_Move", 1, 1), Pt("2.5", "0"), Cmd("Sgm_Draw", 1, 2), Pt("12.5", "0"), kEnd}},
      // Without a P2 off x = 0 no scale is taken either.
      {"IP100,0,0,4000;SC0,100,0,100;PU0,0;PD400,0;",
       {Cmd("Sgm_Move", 1, 1), Pt("2.5", "0"), Cmd("Sgm_Draw", 1, 2), Pt("12.5", "0"), kEnd}},
      {"IP0,0,4000,4000;SC5,5,0,100;PU0,0;PD400,0;",
       {Cmd("Sgm_Move", 1, 1), Pt("0", "0"), Cmd("Sgm_Draw", 1, 2), Pt("10", "0"), kEnd}},
      // Labels: size, direction and text after the lines; the move that
      // placed a label draws nothing.
      {"PU40,80;SI0.3,0.4;LBAB\x03",
       {"-52,0.15,0", Cmd("Sgm_PcsText", 2, 1), "5,\"AB\"", Pt("1", "2"), kEnd}},
      {"LBAB\x03", {"-52,1,0", Cmd("Sgm_PcsText", 2, 1), "5,\"AB\"", Pt("0", "0"), kEnd}},
      // A label runs to ETX or ";" with its commas; a quote becomes an
      // apostrophe, a control character a blank.
      {"LBA, B;LB12\" zip\x03",
       {"-52,1,0", Cmd("Sgm_PcsText", 2, 1), "5,\"A, B\"", Pt("0", "0"), "-52,1,0", Cmd("Sgm_PcsText", 2, 2),
        "5,\"12' zip\"", Pt("0", "0"), kEnd}},
      {std::string_view("LBa\0b\x1a\x03", 6), {"-52,1,0", Cmd("Sgm_PcsText", 2, 1), "5,\"a b \"", Pt("0", "0"), kEnd}},
      {"DI0,1;LBA\x03", {"-52,1,90", Cmd("Sgm_PcsText", 2, 1), "5,\"A\"", Pt("0", "0"), kEnd}},
      {"DI-1,0;LBA\x03", {"-52,1,180", Cmd("Sgm_PcsText", 2, 1), "5,\"A\"", Pt("0", "0"), kEnd}},
      {"DI2,1;LBA\x03", {"-52,1,90", Cmd("Sgm_PcsText", 2, 1), "5,\"A\"", Pt("0", "0"), kEnd}},
      {"DI0,-1;LBA\x03", {"-52,1,-90", Cmd("Sgm_PcsText", 2, 1), "5,\"A\"", Pt("0", "0"), kEnd}},
      // Label origins move the anchor by the text's length.
      {"DI0,1;LO2;LBABCD\x03", {"-52,1,90", Cmd("Sgm_PcsText", 2, 1), "5,\"ABCD\"", Pt("0", "-1"), kEnd}},
      {"LO9;LBAB\x03", {"-52,1,0", Cmd("Sgm_PcsText", 2, 1), "5,\"AB\"", Pt("-1", "0"), kEnd}},
      // After a label the next stroke starts at the label's place.
      {"PU40,40;LBA\x03PD80,40;",
       {Cmd("Sgm_Move", 1, 1), Pt("1", "1"), Cmd("Sgm_Draw", 1, 2), Pt("2", "1"), "-52,1,0", Cmd("Sgm_PcsText", 2, 3),
        "5,\"A\"", Pt("1", "1"), kEnd}},
      // Lower case and unknown instructions are skipped with their numbers;
      // a plot that then draws nothing, moves only, or is empty, is refused.
      {"pd400,0;CI50;PA400,0;PD800,0;", {Cmd("Sgm_Move", 1, 1), Pt("10", "0"), Cmd("Sgm_Draw", 1, 2), Pt("20", "0"), kEnd}},
      {"pd400,0;CI50;PA400,0;", {"FAIL 0 the file draws no line and no label"}},
      {"PU0,0;PU0,0;PU40,0;", {"FAIL 0 the file draws no line and no label"}},
      {"", {"FAIL 0 the file is empty"}},
      {" \r\n\r\n\x1a", {"FAIL 0 the file is empty"}},
  };
  for (const auto& c : kCases) EXPECT_EQ(Read(c.in), c.want) << c.in;
}

// Points beyond the 5,120 a polyline holds begin a new polyline at the
// last point, so the stroke goes on.
TEST(HpglReading, AFullPolylineContinuesInANewOne) {
  std::string plot = "PU0,0;PD";
  for (int k = 1; k <= 5121; ++k) plot += std::to_string(k * 40) + ",0,";
  plot.back() = ';';
  const std::vector<std::string> lines = Read(plot);
  ASSERT_EQ(lines.size(), 5 + 5121 + 2u) << lines.front();
  EXPECT_EQ(lines[0], Cmd("Sgm_Move", 1, 1));
  EXPECT_EQ(lines[2], Cmd("Sgm_Draw", 1, 2));
  EXPECT_EQ(lines[2 + 5119], Pt("5119", "0"));
  EXPECT_EQ(lines[3 + 5119], Cmd("Sgm_Move", 1, 3));
  EXPECT_EQ(lines[4 + 5119], Pt("5119", "0"));
  EXPECT_EQ(lines[5 + 5119], Cmd("Sgm_Draw", 1, 4));
  EXPECT_EQ(lines[6 + 5119], Pt("5120", "0"));
  EXPECT_EQ(lines[lines.size() - 2], Pt("5121", "0"));
}

TEST(HpglReading, WhatCannotBeTakenIsNamedWithItsLine) {
  std::string labels = "IN;\r\n";
  for (int k = 0; k < 5121; ++k) labels += "LBA\x03";
  std::string points = "PU0,0;\r\nPD";
  for (int k = 1; k <= 10241; ++k) points += std::to_string(k % 2 == 0 ? 0 : 40) + "," + std::to_string(k * 40) + (k % 100 == 0 ? ";PU0,0;PD" : ",");
  points += "0,0;";
  const struct {
    std::string text;
    float s0;
    std::string want;
  } kCases[] = {
      {"IN;\r\nPA1.2.3;", kS0, "FAIL 2 \"1.2.3\" is not a number (PA)"},
      {"PA-,5;", kS0, "FAIL 1 \"-\" is not a number (PA)"},
      {labels, kS0, "FAIL 2 the file holds more than 5,120 labels"},
      {points, kS0, "FAIL 2 the file holds more than 10,240 points and labels"},
      {"LO40000;LBA\x03", kS0, "FAIL 1 LO 40000 is no label origin"},
      {"PA300000000000000000000000000000000000000,0;", 0.001f, "FAIL 1 a point lies beyond the range of drawing values"},
      {"PD400,0;", 0, "FAIL 0 the plotter set-up in use gives no resolution or the drawing no unit"},
  };
  for (const auto& c : kCases) EXPECT_EQ(Read(c.text, c.s0), std::vector<std::string>{c.want}) << c.text.substr(0, 40);
}

// A set reads as one stream: the instruction and the pen carry over; each
// file ends its own polylines and labels.
// Numbers that are none, or not finite, stop the reading where they stand;
// a cut instruction keeps what came before it and says where it was cut.
TEST(HpglReading, NonFiniteNumbersAreRefusedAndACutInstructionIsNamed) {
  const struct {
    std::string text;
    std::string want;  // the fault, or "" for a reading
    std::string cut;   // the end it names, when read
  } kCases[] = {
      {"IN;SP1;PUnan,nan;PDnan,nan;", "FAIL 1 \"nan\" is not a number (PU)", ""},
      {"IN;SP1;PU0,0;PDINF,0;", "FAIL 1 \"INF\" is not a number (PD)", ""},
      {"PU0,0;PD100,Infinity;", "FAIL 1 \"Infinity\" is not a number (PD)", ""},
      {"PU0,0;\r\nPD-nan,5;", "FAIL 2 \"-\" is not a number (PD)", ""},
      {"IN;SP1;PD0,0;PU61E+308,0;PD5,5;", "FAIL 1 \"61E+308\" is not a number (PU)", ""},
      {"IN;PU0,0;PD1.5e3,0;", "FAIL 1 \"1.5e3\" is not a number (PD)", ""},
      {"IN;PU0,0;PD10,-2E-4;", "FAIL 1 \"-2E-4\" is not a number (PD)", ""},
      {"PU0,0;PD1" + std::string(40, '0') + ",0;", "FAIL 1 \"1" + std::string(40, '0') + "\" is not a number (PD)", ""},
      {"IN;PU0,0;PD400,0,400", "", "A.plt (1): the file ends inside PD, between an X and its Y"},
      {"IN;PU0,0;PD400,0;\r\nLBHALF A LAB", "", "A.plt (2): the file ends inside a label (LB)"},
      {"IN;PU0,0;PD400,0;P", "", "A.plt (1): the file ends inside an instruction, after a lone letter or a comma"},
      {"IN;PU0,0;PD400,0,\r\n", "", "A.plt (2): the file ends inside an instruction, after a lone letter or a comma"},
      {"IN;PU0,0;PD400,0;IP0,0,4000", "", "A.plt (1): the file ends inside IP, before its fourth number"},
      {"IN;PU0,0;PD400,0;SC0", "", "A.plt (1): the file ends inside SC, before its fourth number"},
      // Whole instructions without a last terminator are no cut.
      {"IN;PU0,0;PD400,0,400,400", "", ""},
      {"IN;PU0,0;PD400,0;LBDONE\x03", "", ""},
  };
  for (const auto& c : kCases) {
    HpglPlotReading r;
    HpglPlotFault f;
    const std::vector<HpglSource> files{{"A.plt", c.text}};
    const bool read = ReadHpglPlot(nullptr, files, kS0, &r, &f);
    EXPECT_EQ(read ? std::string() : "FAIL " + std::to_string(f.line) + " " + f.what, c.want) << c.text;
    if (!read) continue;
    EXPECT_FALSE(r.strokes.empty()) << c.text << ": what was whole is read";
    const HpglPlotFault& e = r.endedEarly;
    EXPECT_EQ(e.file.empty() ? std::string() : e.file + " (" + std::to_string(e.line) + "): " + e.what, c.cut) << c.text;
  }
}

TEST(HpglReading, TheFilesOfASetReadAsOneStream) {
  const std::vector<HpglSource> files{{"A.001", "PU0,0;PD40,0"}, {"A.002", ",40,40;LBx\x03"}};
  HpglPlotReading r;
  HpglPlotFault f;
  ASSERT_TRUE(ReadHpglPlot(nullptr, files, kS0, &r, &f)) << f.what;
  EXPECT_EQ(r.lines, (std::vector<std::string>{Cmd("Sgm_Move", 1, 1), Pt("0", "0"), Cmd("Sgm_Draw", 1, 2), Pt("1", "0"),
                                              kEnd, Cmd("Sgm_Move", 1, 3), Pt("1", "0"), Cmd("Sgm_Draw", 1, 4),
                                              Pt("1", "1"), "-52,1,0", Cmd("Sgm_PcsText", 2, 5), "5,\"x\"",
                                              Pt("1", "1"), kEnd}));
  EXPECT_EQ(r.strokes.size(), 2u);
  const std::vector<HpglSource> bad{{"A.001", "PU0,0;"}, {"A.002", "\r\n\r\nPA1..2"}};
  EXPECT_FALSE(ReadHpglPlot(nullptr, bad, kS0, &r, &f));
  EXPECT_EQ(f.file, "A.002");
  EXPECT_EQ(f.line, 3) << "lines count in each file";
  EXPECT_TRUE(r.lines.empty());
}

struct HpglImportTest : files::testing::FilesTest {
  const fs::path plots = drive / "ProTamsu" / "Plot";

  void SetUp() override {
    FilesTest::SetUp();
    RegisterFileWindows(p);
    fs::create_directories(plots);
    p.settings.UnitFactor = 1;
    p.settings.CurrentPlotterSlot = 2;
    p.settings.PlotterSetupTable[2].Resolution = 1016;
    messages.clear();
    messageTexts.clear();
  }
  static std::string PlotPath(const std::string& name) { return "C:\\ProTamsu\\Plot\\" + name; }
  void PutPlot(const std::string& name, const std::string& bytes) const { WriteHost(plots / name, bytes); }
  void Import(const std::string& name) {
    t.windows.ExpectFile(PlotPath(name));
    ImportHpglPlot(p);
  }
  void PressHpglButton() {
    ui::Form& f = ui::Load(t.ui, "GFileFrm");
    ui::Show(t.ui, f);
    uit::Click(t.ui, f.Get("LoadHPGLGraph"));
  }
  // The lines of layer 7's journal from its first command record.
  std::vector<std::string> Commands() {
    std::vector<std::string> lines;
    std::istringstream in(Read("Layer7.Mac"));
    bool started = false;
    for (std::string l; std::getline(in, l);) {
      if (!l.empty() && l.back() == '\r') l.pop_back();
      started = started || l.rfind("0,\"Sgm_", 0) == 0 || l.rfind("-52,", 0) == 0;
      if (started) lines.push_back(l);
    }
    return lines;
  }
  // What a refused import must leave alone.
  struct Snapshot {
    std::string layer8, graphName, caption, workGraph;
    bool operator==(const Snapshot&) const = default;
  };
  Snapshot Take() { return {DumpLayer(8), p.files.GraphFileName, Main().caption, Read("HPGLTemp.Gph")}; }
  void DrawSomething() {
    const drafting::PaletteButton* b = drafting::FindButton(drafting::PointPalette(), "Absolute");
    ASSERT_NE(b, nullptr);
    Press(*b);
    run.Type("3,4");
    p.files.GraphFileName = Path("Mine.Gph");
  }
};

TEST_F(HpglImportTest, TheButtonReadsThePlotIntoANewDrawingNamedAfterIt) {
  DrawSomething();
  PutPlot("Shirt.plt", "IN;SP1;PU0,0;PD400,0,400,400;\r\nPU800,0;LBFront, left\x03");
  messageRecorder.answer = ui::kAnswerYes;
  t.windows.ExpectFile(PlotPath("Shirt.plt"));
  PressHpglButton();
  EXPECT_EQ(messages, std::vector<int16_t>{331}) << "the drawing had changes";
  EXPECT_EQ(p.layers.CurrentLayer, 7);
  EXPECT_EQ(p.layers.LayerPointFirst[8], 0) << "a new drawing";
  EXPECT_EQ(Commands(), (std::vector<std::string>{Cmd("Sgm_Move", 1, 1), Pt("0", "0"), Cmd("Sgm_Draw", 1, 2),
                                                   Pt("10", "0"), Pt("10", "10"), "-52,1,0",
                                                   Cmd("Sgm_PcsText", 2, 3), "5,\"Front, left\"", Pt("20", "0"),
                                                   kEnd}));
  // The lines and the label are in the store.
  const std::string layer = DumpLayer(7);
  EXPECT_NE(layer.find("(10, 10)"), std::string::npos) << layer;
  EXPECT_EQ(geomutil::ReadTextRecord(p, p.geomutil.Texts.TextStoreCount), "Front, left'`1'`0'`20'`0");
  // Named after the plot, written only by a Save; the work file in Temp.
  EXPECT_EQ(p.files.GraphFileName, PlotPath("Shirt.Gph"));
  EXPECT_EQ(Main().caption, PlotPath("Shirt.Gph") + " - Tamsu");
  EXPECT_FALSE(fs::exists(plots / "Shirt.Gph"));
  EXPECT_NE(Read("HPGLTemp.Gph").find("\"Front, left\""), std::string::npos);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(Recent(k).find("HPGLTemp"), std::string::npos) << k;
  EXPECT_TRUE(UnsavedChanges(p)) << "a New asks before the import is lost";
  EXPECT_EQ(p.files.HpglFilePath, PlotPath("Shirt.plt"));
  // The next import proposes the file read last, in its folder.
  t.windows.ExpectFileCancel();
  ImportHpglPlot(p);
  ASSERT_FALSE(t.windows.log.empty());
  EXPECT_EQ(t.windows.log.back().file.fileName, "Shirt.plt");
  EXPECT_EQ(t.windows.log.back().file.initDir, "C:\\ProTamsu\\Plot\\");
}

TEST_F(HpglImportTest, TheImportReplaysAsItWasBuiltInTwoSizes) {
  PutPlot("Cup.plt", "PU0,0;PD400,0,400,400,0,0;PU800,800;PD1200,800,1200,1600;LBCup\x03");
  grading::SizeTable& st = p.sizeTable;
  st.SizeNames = {"S", "M"};
  st.SizeCount = 2;
  st.CurrentSize = st.BaseSize = 1;
  Import("Cup.plt");
  ASSERT_TRUE(messages.empty()) << messages.front();
  // The live drawing is what the open's replay built; each regeneration
  // takes its label's text record anew, from the same count.
  protamsu::testing::ReplayHarness replay{p};
  const std::string live = store::DumpStore(p);
  const std::vector<std::string> journal = replay.Journal();
  const float texts = p.geomutil.Texts.TextStoreCount - 1;
  EXPECT_NE(live.find("(30, 40)"), std::string::npos) << live;
  for (int16_t size : {1, 2, 1}) {
    st.CurrentSize = size;
    p.geomutil.Texts.TextStoreCount = texts;
    replay.Regenerate();
    EXPECT_EQ(store::DumpStore(p), live) << size;
    EXPECT_EQ(store::CheckRing(p), "") << size;
    EXPECT_EQ(replay.Journal(), journal) << size;
  }
}

// The plotter set-up in use gives the resolution, the last slot as well:
// 2,032 units an inch make 400 units 5 millimetres.
TEST_F(HpglImportTest, TheLastPlotterSlotGivesItsResolution) {
  p.settings.CurrentPlotterSlot = 3;
  p.settings.PlotterSetupTable[3].Resolution = 2032;
  PutPlot("Fine.plt", "PU0,0;PD400,0;");
  Import("Fine.plt");
  EXPECT_EQ(Commands(), (std::vector<std::string>{Cmd("Sgm_Move", 1, 1), Pt("0", "0"), Cmd("Sgm_Draw", 1, 2),
                                                   Pt("5", "0"), kEnd}));
}

// The new drawing reads the settings file again (the shell's reset): the
// plot is scaled by the unit that drawing has, here centimetres.
TEST_F(HpglImportTest, TheNewDrawingsUnitScalesThePlot) {
  RegisterDrawingReset(p, [](Program& q, int16_t) {
    if (store::StoreResetNeeded(q)) store::ResetElementStore(q, 1);
    q.settings.UnitFactor = 10;
  });
  PutPlot("Cm.plt", "PU0,0;PD400,0;");
  Import("Cm.plt");
  EXPECT_EQ(Commands(), (std::vector<std::string>{Cmd("Sgm_Move", 1, 1), Pt("0", "0"), Cmd("Sgm_Draw", 1, 2),
                                                   Pt("1", "0"), kEnd}));
}

TEST_F(HpglImportTest, AFileSetReadsEveryFileOfItsNameButTheIndexAndDrawings) {
  PutPlot("Set.u", "PU0,0;PD40,0;");            // the chosen index: not read
  PutPlot("SET.001", "PU0,0;PD400,0;");
  PutPlot("set.002", "PU0,400;PD400,400;");
  PutPlot("Set.Gph", "not a plot");
  PutPlot("Set.zip", "not a plot");
  PutPlot("Other.003", "PU0,0;PD4000,0;");
  Import("Set.u");
  ASSERT_TRUE(messages.empty()) << messageTexts.front();
  EXPECT_EQ(Commands(), (std::vector<std::string>{Cmd("Sgm_Move", 1, 1), Pt("0", "0"), Cmd("Sgm_Draw", 1, 2),
                                                   Pt("10", "0"), kEnd, Cmd("Sgm_Move", 1, 3), Pt("0", "10"),
                                                   Cmd("Sgm_Draw", 1, 4), Pt("10", "10"), kEnd}));
  EXPECT_EQ(p.files.HpglFilePath, PlotPath("set.002"));
  EXPECT_EQ(p.files.GraphFileName, PlotPath("Set.Gph"));
  // Only the file's own name makes a set, not a folder's.
  fs::create_directories(plots / "Old.up");
  PutPlot("Old.up/One.plt", "PU0,0;PD400,0;");
  PutPlot("Old.up/One.2", "PU0,0;PD4000,0;");  // a set would read it too
  messageRecorder.answer = ui::kAnswerYes;
  Import("Old.up\\One.plt");
  EXPECT_EQ(Commands(), (std::vector<std::string>{Cmd("Sgm_Move", 1, 1), Pt("0", "0"), Cmd("Sgm_Draw", 1, 2),
                                                   Pt("10", "0"), kEnd}));
}

TEST_F(HpglImportTest, ARefusedImportLeavesTheDrawingAsItWas) {
  DrawSomething();
  PutPlot("Bad.plt", "IN;\r\nPU0,0;PD1.2.3;");
  PutPlot("Good.plt", "PU0,0;PD400,0;");
  PutPlot("None.u", "PU0,0;");
  PutPlot("Empty.plt", "");
  PutPlot("Nan.plt", "IN;SP1;PUnan,nan;PDnan,nan;");
  PutPlot("Circles.plt", "IN;SP1;PU100,100;CI50;");
  fs::create_directories(plots / "Folder.plt");
  const Snapshot before = Take();
  const struct {
    const char* file;
    std::string said;
  } kCases[] = {
      {"Bad.plt", PlotPath("Bad.plt") + " (2): \"1.2.3\" is not a number (PD)"},
      {"Folder.plt", PlotPath("Folder.plt") + ": the file cannot be read"},
      {"None.u", PlotPath("None.u") + ": no plot file of the set was found"},
      {"Empty.plt", PlotPath("Empty.plt") + ": the file is empty"},
      {"Nan.plt", PlotPath("Nan.plt") + " (1): \"nan\" is not a number (PU)"},
      {"Circles.plt", PlotPath("Circles.plt") + ": the file draws no line and no label"},
  };
  for (const auto& c : kCases) {
    messages.clear();
    messageTexts.clear();
    Import(c.file);
    EXPECT_EQ(messages, std::vector<int16_t>{318}) << c.file;
    EXPECT_EQ(messageTexts, std::vector<std::string>{c.said}) << c.file;
    EXPECT_EQ(Take(), before) << c.file;
    EXPECT_EQ(p.files.HpglFilePath, PlotPath(c.file)) << "the next dialog offers the file chosen";
  }
  // No resolution in the plotter set-up in use.
  p.settings.PlotterSetupTable[2].Resolution = 0;
  messages.clear();
  Import("Good.plt");
  EXPECT_EQ(messages, std::vector<int16_t>{318});
  EXPECT_EQ(Take(), before);
  p.settings.PlotterSetupTable[2].Resolution = 1016;
  // The work graph file cannot be written (a folder holds its name).
  const fs::path work = drive / "ProTamsu" / "Temp" / "HPGLTemp.Gph";
  fs::remove(work);
  fs::create_directories(work);
  messages.clear();
  messageTexts.clear();
  Import("Good.plt");
  ASSERT_EQ(messages, std::vector<int16_t>{279});
  EXPECT_EQ(messageTexts[0].rfind("C:\\ProTamsu\\Temp\\HPGLTemp.Gph: ", 0), 0u) << messageTexts[0];
  EXPECT_EQ(DumpLayer(8), before.layer8);
  EXPECT_EQ(p.files.GraphFileName, before.graphName);
  fs::remove(work);
  // Unsaved changes kept (message 6 answered No), and a cancelled dialog.
  messages.clear();
  Import("Good.plt");
  EXPECT_EQ(messages, std::vector<int16_t>{331});
  EXPECT_EQ(DumpLayer(8), before.layer8);
  EXPECT_EQ(p.files.GraphFileName, before.graphName);
  messages.clear();
  t.windows.ExpectFileCancel();
  ImportHpglPlot(p);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(DumpLayer(8), before.layer8);
  // Nothing while a busy mode holds.
  p.command.BusyMode = 1;
  ImportHpglPlot(p);
  p.command.BusyMode = 0;
  EXPECT_EQ(DumpLayer(8), before.layer8);
  // A plot cut inside an instruction: what was whole is the drawing, and
  // the user is told where it ended.
  PutPlot("Cut.plt", "IN;PU0,0;PD400,0;\r\nPD400,400,0");
  messages.clear();
  messageTexts.clear();
  messageRecorder.answer = ui::kAnswerYes;
  Import("Cut.plt");
  EXPECT_EQ(messages, (std::vector<int16_t>{331, 330}));
  EXPECT_EQ(messageTexts.back(), PlotPath("Cut.plt") + " (2): the file ends inside PD, between an X and its Y");
  EXPECT_EQ(p.files.GraphFileName, GraphFileWithExtension(PlotPath("Cut.plt")));
  const std::vector<std::string> lines = Commands();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), Pt("10", "10")), 1) << "the whole pair is drawn";
}

// Plot files written by other programs and drivers: each gives a drawing
// of its pen strokes and labels (arcs, circles and fills are not read), or a
// message with nothing changed.
TEST_F(HpglImportTest, RealPlotFilesBecomeDrawingsOrAReason) {
  const struct {
    const char* file;
    int commands;  // command records of the journal; -1 refused
  } kFiles[] = {
      {"acad.hp", 738}, {"arcs.hp", 2}, {"at.hpg", 11},    {"colors.hp", 14},
      // Circles only, which the import does not read: nothing to draw.
      {"ci.hp", -1},
      {"fill.plt", 97}, {"iw.hp", 5},   {"la.hp", 70},  {"lt.hp", 12},    {"pages.hp", 5},
      {"pm.hp", 2},     {"pw.hpg", 75}, {"win_1.hp", 316},
      // Its labels run to ETX and one holds a ";": what follows it reads as
      // instructions and "Yu." is no number.
      {"pcl_wrapped.plt", -1},
  };
  for (const auto& f : kFiles) {
    std::ifstream in(fs::path(PROTAMSU_FIXTURE_DIR) / "hpgl" / f.file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(bytes.empty()) << f.file;
    PutPlot(f.file, bytes);
    DrawSomething();
    const std::string layer8 = DumpLayer(8);
    messages.clear();
    messageTexts.clear();
    messageRecorder.answer = ui::kAnswerYes;
    Import(f.file);
    if (f.commands >= 0) {
      EXPECT_EQ(messages, std::vector<int16_t>{331}) << f.file << ": " << messageTexts.back();
      EXPECT_EQ(p.files.GraphFileName, GraphFileWithExtension(PlotPath(f.file))) << f.file;
      EXPECT_EQ(store::CheckRing(p), "") << f.file;
      const std::vector<std::string> lines = Commands();
      EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("0,\"Sgm_", 0) == 0; }),
                f.commands)
          << f.file;
    } else {
      EXPECT_EQ(messages, std::vector<int16_t>{318}) << f.file;
      EXPECT_EQ(DumpLayer(8), layer8) << f.file;
    }
    command::SelectLayer(p, 8, 0);
  }
}

// A set of plots each of which reads, but whose points together pass what
// the store holds, is refused by the open of its graph file: the drawing of
// before is on the screen again when the box tells why.
TEST_F(HpglImportTest, APlotTheStoreCannotHoldGivesTheDrawingBackBeforeItsBox) {
  DrawSomething();
  std::string plot = "PU0,0;PD";
  for (int k = 1; k <= 9000; ++k)
    plot += std::to_string(k % 2 * 40) + "," + std::to_string(k) + (k % 100 == 0 ? ";PU0,0;PD" : ",");
  plot += "0,0;";
  for (int k = 1; k <= 8; ++k) PutPlot("Big" + std::to_string(k) + ".plt", plot);  // 72,000 points
  const std::string layer8 = DumpLayer(8), graphName = p.files.GraphFileName;
  struct Seen : words::MessageRecorder {
    HpglImportTest& test;
    std::vector<int16_t> numbers;
    std::string layer8;  // layer 8 as the refusal's box shows
    explicit Seen(HpglImportTest& t) : test(t) {}
    int16_t Shown(int16_t n, std::string_view) override {
      numbers.push_back(n);
      if (n == words::kMsgPastTheStore) layer8 = test.DumpLayer(8);
      return ui::kAnswerYes;
    }
  } seen{*this};
  p.messages.Recorder = &seen;
  Import("Big.u");
  p.messages.Recorder = &messageRecorder;
  EXPECT_EQ(seen.numbers, (std::vector<int16_t>{331, words::kMsgPastTheStore}));
  EXPECT_EQ(seen.layer8, layer8);
  EXPECT_EQ(DumpLayer(8), layer8);
  EXPECT_EQ(p.files.GraphFileName, graphName);
}

// hp2xx, an independent HP-GL reader, finds the same extent of the strokes
// (in plotter units, S0 = 40) in plots of strokes only, scaled by IP and SC
// and drawn absolute and relative (it draws labels as strokes, we as texts).
TEST_F(HpglImportTest, Hp2xxFindsTheExtentOfTheImportedLines) {
  if (std::system("command -v hp2xx >/dev/null 2>&1") != 0) GTEST_SKIP() << "hp2xx is not installed";
  for (const char* file : {"colors.hp", "lt.hp", "la.hp"}) {
    const fs::path in = fs::path(PROTAMSU_FIXTURE_DIR) / "hpgl" / file;
    const fs::path report = drive / "hp2xx.txt";
    const std::string cmd = "cd '" + drive.string() + "' && hp2xx -m hpgl -f out.hpgl '" + in.string() + "' > '" +
                            report.string() + "' 2>&1 < /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << file;
    const std::string r = ReadHost(report);
    std::smatch m;
    const std::regex range(R"(Coordinate range: \((-?[0-9.e+]+), (-?[0-9.e+]+)\) \.\.\. \((-?[0-9.e+]+), (-?[0-9.e+]+)\))");
    ASSERT_TRUE(std::regex_search(r, m, range)) << r;
    std::ifstream plot(in, std::ios::binary);
    PutPlot(file, std::string{std::istreambuf_iterator<char>(plot), {}});
    messages.clear();
    messageRecorder.answer = ui::kAnswerYes;  // the drawing before is not saved
    Import(file);
    ASSERT_EQ(std::count(messages.begin(), messages.end(), int16_t{318}), 0) << file;
    const std::string layer = DumpLayer(7);
    const std::regex vertex(R"(vertex [0-9]+ type 31 \((-?[0-9.e+]+), (-?[0-9.e+]+)\))");
    double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
    for (std::sregex_iterator i(layer.begin(), layer.end(), vertex), e; i != e; ++i) {
      const double x = std::stod((*i)[1]) * kS0, y = std::stod((*i)[2]) * kS0;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    EXPECT_NEAR(x0, std::stod(m[1]), 0.5) << file;
    EXPECT_NEAR(y0, std::stod(m[2]), 0.5) << file;
    EXPECT_NEAR(x1, std::stod(m[3]), 0.5) << file;
    EXPECT_NEAR(y1, std::stod(m[4]), 0.5) << file;
  }
}

}  // namespace
}  // namespace tamsu::files
