// The TIIP DXF import: from the graph-file window's "TIIP" button to the
// work graph file (compared with one written by hand), the names it takes,
// bad input that leaves drawing and size table as they were, the readings
// of the group-code reader and the entities, the Same Sample merge of three
// sizes, and the opened pieces alike live and replayed in two sizes.
#include "cad/dxf/tiip_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "cad/digitizer/digitizer.h"
#include "cad/dxf/dxf_import.h"
#include "cad/dxf/tests/dxf_import_fixture.h"
#include "cad/files/exchange_pieces.h"
#include "cad/store/layers.h"
#include "cad/store/store_debug.h"
#include "cad/translate/translate.h"
#include "geometry/tools_implementation.h"
#include "platform/ui_test_backend.h"
#include "testing/replay_harness.h"

namespace tamsu::dxf {
namespace {

using testing::CrLf;
using testing::DxfImportTest;
using testing::FixtureBytes;
namespace fs = std::filesystem;
namespace ui = platform::ui;
namespace uit = platform::ui::test;

// A TIIP file from code/value pairs.
std::string Tiip(const std::vector<std::string>& pairs) { return CrLf(pairs); }

std::string File(const std::vector<std::vector<std::string>>& blocks, const std::vector<std::string>& entities = {}) {
  std::vector<std::string> d{"0", "SECTION", "2", "BLOCKS"};
  for (const auto& b : blocks) d.insert(d.end(), b.begin(), b.end());
  for (const std::string v : {"0", "ENDSEC", "0", "SECTION", "2", "ENTITIES"}) d.push_back(v);
  d.insert(d.end(), entities.begin(), entities.end());
  for (const std::string v : {"0", "ENDSEC", "0", "EOF"}) d.push_back(v);
  return Tiip(d);
}

// The record lines of the pieces the pure passes give.
std::vector<std::string> Pieces(const std::string& bytes, TiipOptions o = {}) {
  o.resolution = 10;
  const DxfSource f{"T.DXF", bytes};
  AamaHeader h;
  ReadTiipHeader(f, o, h);
  SettleTiipSizes(o, h);
  AamaPieces out = ReadTiipPieces(f, o, h);
  EXPECT_EQ(out.pieces, std::count(out.lines.begin(), out.lines.end(), "\"CE\",0,0,0,0"))
      << "the pieces told are the pieces written";
  return std::move(out.lines);
}

struct TiipTest : DxfImportTest {
  void SetUp() override {
    DxfImportTest::SetUp();
    p.settings.DxfResolutionFactor = 10;
    PutDxf("Front.dxf", FixtureBytes("tiip_front.dxf"));
  }
  void Import(const std::string& name) {
    t.windows.ExpectFile(DxfPath(name));
    ImportTiipDxf(p);
  }
};

TEST_F(TiipTest, TheButtonWritesTheWorkGraphFileAsWrittenByHand) {
  GraphWindow();
  t.windows.ExpectFile(DxfPath("Front.dxf"));
  uit::Click(t.ui, ui::FindForm(t.ui, "GFileFrm")->Get("LoadTIIPGraph"));
  EXPECT_EQ(WorkGraph(), FixtureBytes("tiip_front.Gph"));
  EXPECT_EQ(p.files.GraphFileName, kDxfWorkGraph);
  EXPECT_EQ(p.sizeTable.SizeNames, std::vector<std::string>{"S"});
  EXPECT_EQ(p.files.StyleName, "TEE");
  EXPECT_EQ(p.settings.UnitName, "cm");
  const auto dialog = std::find_if(t.windows.log.begin(), t.windows.log.end(),
                                   [](const auto& s) { return s.kind == "file"; });
  ASSERT_NE(dialog, t.windows.log.end());
  EXPECT_EQ(dialog->file.filter, "TIIP.Dxf File|*.Dxf|All File|*.*|");
  EXPECT_FALSE(fs::exists(dxfFolder / "DXFTemp.Gph")) << "work files stay in the Temp folder";
}

TEST_F(TiipTest, NamesComeFromTheLastDotAndAYesOverAFileAsksFirst) {
  PutDxf("Front.v2.dxf", FixtureBytes("tiip_front.dxf"));
  PutDxf("Front.v2.Gph", "old");
  answers[7] = ui::kAnswerYes;
  const Snapshot before = Take();
  Import("Front.v2.dxf");
  EXPECT_EQ(messages, (std::vector<int16_t>{7, 276}));
  EXPECT_EQ(DxfBytes("Front.v2.Gph"), "old");
  EXPECT_EQ(Take(), before);
  answers[276] = ui::kAnswerYes;
  Import("Front.v2.dxf");
  EXPECT_EQ(p.files.GraphFileName, DxfPath("Front.v2.Gph"));
  EXPECT_EQ(p.sizeTable.SizeFilePath, DxfPath("Front.v2.siz"));
  EXPECT_NE(DxfBytes("Front.v2.Gph").find("\"TIIP:S\",8,2,1,1"), std::string::npos);
}

// A file that cannot be taken whole leaves everything as it was and says
// which file and line; a cancelled dialog changes nothing and says nothing.
TEST_F(TiipTest, BadInputChangesNothingAndNamesFileAndLine) {
  const std::string front = FixtureBytes("tiip_front.dxf");
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string b = front;
    b.replace(b.find(from), from.size(), to);
    return b;
  };
  std::string manySizes;
  for (int s = 1; s <= 226; ++s) manySizes += "999\r\nSIZE: " + std::to_string(s) + "\r\n";
  std::string longLine = "0\r\nPOLYLINE\r\n999\r\n5\r\n";
  for (int k = 0; k <= kMaxLinePoints; ++k) longLine += "0\r\nVERTEX\r\n10\r\n" + std::to_string(k) + "\r\n";
  const struct {
    const char* what;
    std::string bytes;  // empty: no file
    std::string said;   // part of the message's extra
  } kCases[] = {
      {"missing file", "", "Gone.dxf"},
      {"bad comment field", replaced("999\r\n1,0\r\n", "999\r\n1,x\r\n"), "T.dxf (50): the comment \"1,x\""},
      {"not a number", replaced("10\r\n100\r\n20\r\n0\r\n", "10\r\n1O0\r\n20\r\n0\r\n"), "T.dxf (52): \"1O0\" is not a number"},
      {"226 sizes", front + manySizes, "at most 225 sizes"},
      {"10,241 points", replaced("0\r\nENDBLK", longLine + "0\r\nENDBLK"), "passes 10,240 points"},
  };
  for (const auto& c : kCases) {
    messages.clear();
    messageTexts.clear();
    fs::remove(dxfFolder / "T.dxf");
    if (!c.bytes.empty()) PutDxf("T.dxf", c.bytes);
    const Snapshot before = Take();
    Import(c.bytes.empty() ? "Gone.dxf" : "T.dxf");
    ASSERT_EQ(messages, (std::vector<int16_t>{273})) << c.what << ": told before the drawing's name is asked";
    EXPECT_NE(messageTexts[0].find(c.said), std::string::npos) << c.what << ": " << messageTexts[0];
    EXPECT_EQ(Take(), before) << c.what;
  }
  messages.clear();
  const Snapshot before = Take();
  t.windows.ExpectFileCancel();
  ImportTiipDxf(p);
  EXPECT_EQ(messages, std::vector<int16_t>{});
  EXPECT_EQ(Take(), before);
}

// While a command holds the program (a piece under construction, the
// digitizer at work) the button asks for no file and changes nothing.
TEST_F(TiipTest, NothingWhileACommandHoldsTheProgram) {
  for (const int16_t busy : {command::kBusyPieceConstruction, command::kBusyDigitizing}) {
    const Snapshot before = Take();
    const size_t shown = t.windows.log.size();
    p.command.BusyMode = busy;
    ImportTiipDxf(p);
    EXPECT_EQ(t.windows.log.size(), shown) << busy << ": no file dialog";
    EXPECT_EQ(Take(), before) << busy;
  }
  p.command.BusyMode = command::kBusyNone;
}

// The window's "Sew into Piece" reaches the reading: a closed sew line of
// fewer points than the cut line becomes the piece line with it ticked, and
// stays the sew line without.
TEST_F(TiipTest, SewIntoPieceFromTheWindowMakesTheSewLineThePieceLine) {
  PutDxf("Sew.dxf", File({{"0", "BLOCK", "2", "A", "0", "POLYLINE", "999", "1", "0", "VERTEX", "10", "0", "20", "0",
                           "0", "VERTEX", "10", "100", "20", "0", "0", "VERTEX", "10", "100", "20", "100", "0",
                           "VERTEX", "10", "0", "20", "0", "0", "SEQEND", "0", "POLYLINE", "999", "2", "0", "VERTEX",
                           "10", "10", "20", "10", "0", "VERTEX", "10", "50", "20", "10", "0", "VERTEX", "10", "10",
                           "20", "10", "0", "SEQEND", "0", "ENDBLK"}}));
  std::string graphs[2];
  for (const int16_t sew : {0, 1}) {
    p.dxf.SewIntoPieceOption = sew;
    Import("Sew.dxf");
    graphs[sew] = WorkGraph();
  }
  p.dxf.SewIntoPieceOption = 0;
  EXPECT_NE(graphs[0].find("\r\n1,1,0,0,5\r\n"), std::string::npos) << "not swapped:\n" << graphs[0];
  EXPECT_NE(graphs[1].find("\r\n1,1,0,1,5\r\n"), std::string::npos) << "swapped:\n" << graphs[1];
}

// Lines no piece takes are passed over, as the dialect says of what it does
// not know: a LINE of a kind no piece line has, in the middle of a piece's
// lines, and a frame of lines and a polyline drawn outside every block. The
// pieces come in as the file without them gives them, and one notice names
// the file, the first such line and how many were passed over.
TEST_F(TiipTest, LinesNoPieceTakesArePassedOverAndTold) {
  const std::string front = FixtureBytes("tiip_front.dxf");
  const auto line = [](const char* comment, int x) {
    return "0\r\nLINE\r\n999\r\n" + std::string(comment) + "\r\n10\r\n" + std::to_string(x) + "\r\n20\r\n0\r\n11\r\n" +
           std::to_string(x + 1) + "\r\n21\r\n1\r\n";
  };
  const std::string polyline = "0\r\nPOLYLINE\r\n999\r\n1\r\n0\r\nVERTEX\r\n10\r\n0\r\n20\r\n0\r\n0\r\nVERTEX\r\n10\r\n900\r\n20\r\n0\r\n0\r\nSEQEND\r\n";
  // Lines put in the block before its internal line, and outside: before
  // the block, in the BLOCKS section, and among the ENTITIES.
  const auto with = [&](const std::string& inBlock, const std::string& outside, const std::string& beforeBlock = "") {
    std::string b = front;
    const size_t sewLine = b.find("0\r\nLINE\r\n999\r\n5,1,0,7");
    b.insert(sewLine, inBlock);
    const size_t entities = b.find("ENTITIES\r\n") + 10;
    b.insert(entities, outside);
    b.insert(b.find("0\r\nBLOCK\r\n"), beforeBlock);
    return b;
  };
  // Lines put as the block's first entities.
  const auto first = [&](const std::string& lines, const std::string& beforeBlock) {
    std::string b = with("", "", beforeBlock);
    b.insert(b.find("0\r\nPOLYLINE\r\n", b.find("0\r\nBLOCK\r\n")), lines);
    return b;
  };
  // An internal line of no line type of its own, and lines that carry one.
  const std::string internal = line("5", 20);
  const auto typed = [&](const char* comment, int x) {
    std::string l = line(comment, x);
    return l.insert(l.find("10\r\n"), "6\r\n3\r\n");
  };
  const auto lineOf = [](const std::string& b, const std::string& at) {
    return std::to_string(std::count(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(b.find(at)), '\n') + 1);
  };
  const struct {
    const char* what;
    std::string bytes;
    std::string first;  // the first line passed over
    const char* entity;
    int count;
    std::string kept = "";  // the file without the lines passed over, when it is not the fixture
  } kCases[] = {
      {"a LINE of kind 7 in the block", with(line("7", 3), ""), "999\r\n7\r\n", "LINE", 1},
      {"LINEs of kinds 0 and 11 in the block", with(line("0", 3) + line("11", 4), ""), "999\r\n0\r\n", "LINE", 2},
      {"a frame outside every block", with("", line("1", 500) + line("1", 600) + polyline + line("2", 700)),
       "999\r\n1\r\n10\r\n500", "LINE", 4},
      {"a polyline outside first", with("", polyline + line("3", 800)), "POLYLINE\r\n999\r\n1\r\n0\r\nVERTEX\r\n10\r\n0\r\n20\r\n0\r\n0\r\nVERTEX\r\n10\r\n900", "POLYLINE", 2},
      {"both", with(line("8", 3), line("1", 500)), "999\r\n8\r\n", "LINE", 2},
      // A line type passed over with its line: the next line has none.
      {"a LINE of kind 7 of a line type before an internal line", with(typed("7", 3) + internal, ""), "999\r\n7\r\n",
       "LINE", 1, with(internal, "")},
      {"a LINE of a line type before the block", first(internal, typed("1", 500)), "999\r\n1\r\n6\r\n3", "LINE", 1,
       first(internal, "")},
      {"a LINE of a file without blocks",
       Tiip({"0", "SECTION", "2", "ENTITIES"}) + line("1", 500) + Tiip({"0", "ENDSEC", "0", "EOF"}), "999\r\n1\r\n10\r\n500", "LINE", 1, Tiip({"0", "SECTION", "2", "ENTITIES", "0", "ENDSEC", "0", "EOF"})},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    messages.clear();
    messageTexts.clear();
    std::string want = FixtureBytes("tiip_front.Gph");
    if (!c.kept.empty()) {
      PutDxf("T.dxf", c.kept);
      Import("T.dxf");
      want = WorkGraph();
      messages.clear();
      messageTexts.clear();
    }
    fs::remove(temp / "DXFTemp.Gph");
    PutDxf("T.dxf", c.bytes);
    Import("T.dxf");
    EXPECT_EQ(WorkGraph(), want) << "the pieces as the file without those lines gives them";
    ASSERT_EQ(messages, (std::vector<int16_t>{7, 389})) << "asked the name, then told once";
    // The file, the first line's number (its entity's "0" value line), its
    // entity and the count, parted by tabs.
    const int first = std::stoi(lineOf(c.bytes, c.first)) - (std::string(c.entity) == "LINE" ? 1 : 0);
    EXPECT_EQ(messageTexts[1], DxfPath("T.dxf") + "\t" + std::to_string(first) + "\t" + c.entity + "\t" +
                                   std::to_string(c.count));
  }
}

TEST_F(TiipTest, ARuleNameIsReadOnlyAsABareFileNameBesideTheDxf) {
  const std::string rul = CrLf({"NUMBER OF SIZES: 3", "SIZE LIST: s, m", "l", "END"});
  WriteHost(drive / "ProTamsu" / "Tee.rul", rul);
  WriteHost(dxfFolder / "Tee.rul", rul);
  answers[7] = ui::kAnswerYes;
  answers[329] = ui::kAnswerYes;  // a path as rule name: the base size only
  for (const char* rule : {"..\\Tee", "Tee"}) {
    fs::remove(dxfFolder / "Front.Gph");
    std::string dxf = FixtureBytes("tiip_front.dxf");
    dxf.insert(dxf.rfind("0\r\nENDSEC"), CrLf({"0", "TEXT", "1", std::string("RULE: ") + rule}));
    PutDxf("Front.dxf", dxf);
    Import("Front.dxf");
    if (std::string(rule) == "Tee") {
      // The list line's names in capitals, the next line's as written.
      EXPECT_EQ(p.sizeTable.SizeNames, (std::vector<std::string>{"S", "M", "l"}));
      EXPECT_EQ(p.sizeTable.SizeFilePath, DxfPath("Tee.siz"));
    } else {
      EXPECT_EQ(p.sizeTable.SizeNames, std::vector<std::string>{"S"}) << "the path is not followed";
      EXPECT_NE(std::find(messages.begin(), messages.end(), 329), messages.end()) << "and the user is told";
      EXPECT_EQ(p.files.ExchangeBaseName, "");
      EXPECT_EQ(p.sizeTable.SizeFilePath, DxfPath("Front.siz"));
    }
  }
}

TEST_F(TiipTest, TheRallyRepairReadsACopyInTheTempFolder) {
  std::string lf = FixtureBytes("tiip_front.dxf");
  for (size_t at = lf.find("\r\n"); at != std::string::npos; at = lf.find("\r\n", at)) lf.erase(at, 1);
  PutDxf("Front.dxf", lf);
  p.dxf.RallyFileOption = 1;
  Import("Front.dxf");
  EXPECT_EQ(WorkGraph(), FixtureBytes("tiip_front.Gph"));
  EXPECT_EQ(DxfBytes("Front.dxf"), lf);
  EXPECT_FALSE(fs::exists(dxfFolder / "FrontNew.Dxf"));
  EXPECT_FALSE(fs::exists(temp / "FrontNew.Dxf"));
}

// The group-code reader and the entities, line by line.
TEST(TiipReadingTest, CodesValuesCommentsAndEntitiesReadAsTheDialectWrites) {
  const std::vector<std::string> square{"0", "POLYLINE", "999", "1", "0", "VERTEX", "10", "0",
                                        "20", "0", "0", "VERTEX", "10", "100", "20", "0", "0", "VERTEX", "10", "100",
                                        "20", "100", "0", "SEQEND"};
  const auto block = [&](std::vector<std::string> body) {
    std::vector<std::string> d{"0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "2", "A"};
    d.insert(d.end(), body.begin(), body.end());
    for (const std::string v : {"0", "ENDBLK", "0", "ENDSEC", "0", "EOF"}) d.push_back(v);
    return Tiip(d);
  };
  const struct {
    const char* what;
    std::string bytes;
    TiipOptions o;
    std::vector<std::string> expected;  // lines that must follow each other in the output
  } kCases[] = {
      {"a code with blanks is a code, a minus or a letter is skipped; 3..25 is 3.25",
       block({"0", "LINE", "999", "1", " 10 ", "3..25", "20", "0", "-5", "1l", "11", "10", "21", "0"}),
       {},
       {"0.325,0,0,2,0", "1,0,2,2,0", "0.325,0,2,2,0"}},
      {"two LINEs, the second from the first's end: one run 0, 2, 2",
       block({"0", "LINE", "999", "1", "10", "0", "20", "0", "11", "10", "21", "0", "0", "LINE", "10", "10", "20", "0",
              "11", "10", "21", "10"}),
       {},
       {"0,0,0,2,0", "1,0,2,2,0", "1,1,2,2,0", "0,0,2,2,0"}},
      {"a closed POLYLINE repeating its first point is closed once",
       block({"0", "POLYLINE", "999", "1", "0", "VERTEX", "10", "0", "20", "0", "0", "VERTEX", "10", "10", "20", "0",
              "0", "VERTEX", "10", "0", "20", "0", "0", "SEQEND"}),
       {},
       {"\"TIIP:\",3,0,0,1", "1,1,0,0,5"}},
      {"a notch with Z 0 marks its point only; with Z a notch of that depth",
       block({"0", "POLYLINE", "999", "1", "0", "VERTEX", "10", "0", "20", "0", "0", "VERTEX", "999", "1,0,1", "10",
              "10", "20", "0", "0", "VERTEX", "999", "1,1,1", "10", "10", "20", "10", "30", "3", "0", "SEQEND"}),
       {},
       {"1,0,11,2,0", "1,1,22,2,0", "0,0,2,2,0", "1,1,2,3,2,0,0.3,0,0"}},
      {"a notch vertex on a straight side leaves the line, its notch at its own place (index 0); the sew line's "
       "notch keeps its point",
       block({"0", "POLYLINE", "999", "1", "0", "VERTEX", "10", "0", "20", "0", "0", "VERTEX", "10", "100", "20", "0",
              "0", "VERTEX", "10", "100", "20", "100", "0", "VERTEX", "999", "1,1,1", "10", "50", "20", "100", "30", "3",
              "0", "VERTEX", "999", "1,1", "10", "0", "20", "100", "0", "SEQEND", "0", "POLYLINE", "999", "2", "0",
              "VERTEX", "10", "10", "20", "10", "0", "VERTEX", "10", "50", "20", "10", "0", "VERTEX", "10", "90", "20",
              "10", "0", "VERTEX", "999", "2,1,1", "10", "90", "20", "50", "30", "2", "0", "SEQEND"}),
       {},
       {"0,0,0,2,0", "10,0,2,2,0", "10,10,2,2,0", "0,10,2,2,0", "0,0,2,2,0", "1,1,0,1,0", "5,1,2,1,0", "9,1,2,1,0",
        "9,5,22,1,0", "5,10,2,0,2,0,0.3,0,0", "9,5,2,4,1,0,0.2,0,0"}},
      {"a comment of 5 only: turn 1 (a turn point), 1, 0, empty, 7: a curve point of rule 7",
       block({"0", "POLYLINE", "999", "5", "0", "VERTEX", "10", "0", "20", "0", "0", "VERTEX", "10", "10", "20", "0",
              "0", "VERTEX", "999", "5,0,,7", "10", "20", "20", "0", "0", "SEQEND"}),
       {},
       {"0,0,0,5,0", "1,0,2,5,0", "2,0,1,5,7"}},
      {"a comment's field of a half takes the even whole number, as VB's Integer does: rule 2.5 is 2",
       block({"0", "POLYLINE", "999", "5", "0", "VERTEX", "10", "0", "20", "0", "0", "VERTEX", "10", "10", "20", "0",
              "0", "VERTEX", "999", "5,0,,2.5", "10", "20", "20", "0", "0", "SEQEND"}),
       {},
       {"0,0,0,5,0", "1,0,2,5,0", "2,0,1,5,2"}},
      {"\"Alt. Vtx.\" makes a comment without field 2 a curve point",
       block({"0", "POLYLINE", "999", "5", "0", "VERTEX", "10", "0", "20", "0", "0", "VERTEX", "10", "10", "20", "0",
              "0", "SEQEND"}),
       {.altVertex = true},
       {"0,0,0,5,0", "1,0,1,5,0"}},
      {"a sew line of more points, closed, is the piece line (swap 1)",
       block({"0", "POLYLINE", "999", "1", "0", "VERTEX", "10", "0", "20", "0", "0", "VERTEX", "10", "10", "20", "0",
              "0", "VERTEX", "10", "0", "20", "0", "0", "SEQEND", "0", "POLYLINE", "999", "2", "0", "VERTEX", "10",
              "1", "20", "1", "0", "VERTEX", "10", "5", "20", "1", "0", "VERTEX", "10", "5", "20", "2", "0", "VERTEX",
              "10", "1", "20", "1", "0", "SEQEND"}),
       {},
       {"1,1,0,1,5", "0,0,0,0,0,0", "0,0,0,0,0,0", "0.1,0.1,0,2,0", "0.5,0.1,2,2,0", "0.5,0.2,2,2,0",
        "0.1,0.1,2,2,0", "0,0,0,1,0"}},
      {"a TEXT of height 0 names the size but is no piece text",
       block({"0", "TEXT", "1", "SIZE: 10", "0", "TEXT", "999", "0", "40", "20", "1", "Front"}),
       {},
       {"\"TIIP:10\",0,0,1,1", "1,1,0,0,5", "0,0,0,0,0,0", "0,0,0,0,0,0", "2,0,0,0,\"Front\"", "\"CE\",0,0,0,0"}},
      {"flags 1 of the later sew POLYLINE keep swap 1 for a sew line of fewer points",
       block({"0", "POLYLINE", "999", "1", "70", "0", "0", "VERTEX", "10", "0", "20", "0", "0", "VERTEX", "10", "10",
              "20", "0", "0", "VERTEX", "10", "10", "20", "10", "0", "VERTEX", "10", "0", "20", "0", "0", "SEQEND", "0",
              "POLYLINE", "999", "2", "70", "1", "0", "VERTEX", "10", "1", "20", "1", "0", "VERTEX", "10", "5", "20",
              "1", "0", "VERTEX", "10", "1", "20", "1", "0", "SEQEND"}),
       {},
       {"1,1,0,1,5", "0,0,0,0,0,0", "0,0,0,0,0,0", "0.1,0.1,0,2,0", "0.5,0.1,2,2,0", "0.1,0.1,2,2,0", "0,0,0,1,0"}},
      {"with \"Sew into Piece\" a closed sew line of fewer points is the piece line (swap 1)",
       block({"0", "POLYLINE", "999", "1", "0", "VERTEX", "10", "0", "20", "0", "0", "VERTEX", "10", "10", "20", "0",
              "0", "VERTEX", "10", "10", "20", "10", "0", "VERTEX", "10", "0", "20", "0", "0", "SEQEND", "0",
              "POLYLINE", "999", "2", "0", "VERTEX", "10", "1", "20", "1", "0", "VERTEX", "10", "5", "20", "1", "0",
              "VERTEX", "10", "1", "20", "1", "0", "SEQEND"}),
       {.sewIntoPiece = true},
       {"1,1,0,1,5", "0,0,0,0,0,0", "0,0,0,0,0,0", "0.1,0.1,0,2,0", "0.5,0.1,2,2,0", "0.1,0.1,2,2,0", "0,0,0,1,0"}},
      {"a block without an INSERT of its name is placed as drawn",
       block(square) + Tiip({"0", "INSERT", "2", "B", "10", "500", "20", "500"}),
       {},
       {"0,0,0,2,0", "10,0,2,2,0", "10,10,2,2,0"}},
      {"with \"Fix Position\" neither the INSERT nor EXTMIN moves the piece",
       block(square) + Tiip({"0", "INSERT", "2", "A", "10", "500", "20", "500", "9", "$EXTMIN", "10", "100", "20",
                             "100"}),
       {.fixPosition = true},
       {"0,0,0,2,0", "10,0,2,2,0", "10,10,2,2,0"}},
  };
  for (const auto& c : kCases) {
    std::vector<std::string> got;
    try {
      got = Pieces(c.bytes, c.o);
    } catch (const ImportFailure& e) {
      ADD_FAILURE() << c.what << ": " << e.what() << " line " << e.line;
      continue;
    }
    const auto at = std::search(got.begin(), got.end(), c.expected.begin(), c.expected.end());
    std::string all;
    for (const std::string& l : got) all += l + "\n";
    EXPECT_NE(at, got.end()) << c.what << "\n" << all;
  }
}

TEST(TiipReadingTest, SizesComeFromTheSizeTextsOrAreOneTilde) {
  TiipOptions o;
  AamaHeader h;
  // A sample size before the size texts it names finds none: the last size.
  ReadTiipHeader({"T", CrLf({"999", "SAMPLE SIZE: M", "999", "SIZE: S", "999", "SIZE: M", "999", "SIZE: L",
                             "999", "SIZE: M", "999", "UNIT: ENGLISH"})},
                 o, h);
  SettleTiipSizes(o, h);
  EXPECT_EQ(h.sizes, (std::vector<std::string>{"S", "M", "L"}));
  EXPECT_EQ(h.piecesPerSize, (std::vector<int16_t>{1, 2, 1}));
  EXPECT_EQ(h.baseSize, 3);
  EXPECT_EQ(h.unitName, "in");
  ReadTiipHeader({"T", CrLf({"0", "EOF"})}, o, h);
  SettleTiipSizes(o, h);
  EXPECT_EQ(h.sizes, std::vector<std::string>{"~"});
  EXPECT_EQ(SizeListText(h, "TIIP SIZE:"), "TIIP SIZE:,~,");
}

// Three sizes of one piece, twice; base M. Each size's cut line has its
// turn points at the corners; M has curve points the others lack.
struct TiipSameSampleTest : TiipTest {
  // Corners are turn points; M, the base, has three curve points along its
  // bottom edge at 25%, 55% and 80% of its width.
  std::string Graded(const std::vector<std::string>& order) {
    std::vector<std::vector<std::string>> blocks;
    int n = 0;
    for (const std::string& s : order) {
      const int w = s == "S" ? 100 : s == "M" ? 110 : 120;
      std::vector<std::string> b{"0", "BLOCK", "2", "P" + std::to_string(++n), "10", "0", "20", "0", "0", "POLYLINE"};
      const auto vertex = [&b](const std::string& x, const std::string& y, const std::string& comment) {
        for (const std::string& v : {std::string("0"), std::string("VERTEX"), std::string("999"), comment,
                                     std::string("10"), x, std::string("20"), y})
          b.push_back(v);
      };
      vertex("0", "0", "1,1");
      if (s == "M")
        for (const char* x : {"27.5", "60.5", "88"}) vertex(x, "0", "1,0");
      vertex(std::to_string(w), "0", "1,1");
      vertex(std::to_string(w), "200", "1,1");
      vertex("0", "200", "1,1");
      for (const std::string v : {"0", "SEQEND", "0", "TEXT", "999", "0", "40", "30", "1"}) b.push_back(v);
      b.push_back("SIZE: " + s);
      for (const std::string v : {"0", "ENDBLK"}) b.push_back(v);
      blocks.push_back(b);
    }
    return File(blocks, {"0", "TEXT", "1", "SAMPLE SIZE: M"});
  }
};

TEST_F(TiipSameSampleTest, EverySizeGetsTheBasePointsAtItsOwnProportions) {
  p.dxf.SameSampleOption = 1;
  PutDxf("G.dxf", Graded({"S", "M", "L", "S", "M", "L"}));
  Import("G.dxf");
  EXPECT_EQ(std::count(messages.begin(), messages.end(), int16_t{310}), 0);
  const std::string g = WorkGraph();
  // S's bottom edge of 10 gets the base's points at 25%, 55% and 80% of
  // its length; L's of 12 likewise.
  EXPECT_NE(g.find("\"TIIP:S\",8,0,1,1\r\n1,1,0,0,5\r\n0,0,0,0,0,0\r\n0,0,0,0,0,0\r\n0,0,0,2,0\r\n2.5,0,1,2,0\r\n"
                   "5.5,0,1,2,0\r\n8,0,1,2,0\r\n10,0,2,2,0\r\n"),
            std::string::npos)
      << g;
  EXPECT_NE(g.find("\"TIIP:L\",8,0,1,3\r\n1,1,0,0,5\r\n0,0,0,0,0,0\r\n0,0,0,0,0,0\r\n0,0,0,2,0\r\n3,0,1,2,0\r\n"
                   "6.6000004,0,1,2,0\r\n9.6,0,1,2,0\r\n12,0,2,2,0\r\n"),
            std::string::npos)
      << g;
  // Two sizes merge as three do.
  PutDxf("G.dxf", Graded({"S", "M", "S", "M"}));
  messages.clear();
  Import("G.dxf");
  EXPECT_EQ(std::count(messages.begin(), messages.end(), int16_t{310}), 0);
  EXPECT_NE(WorkGraph().find("\"TIIP:S\",8,0,1,1\r\n1,1,0,0,5\r\n0,0,0,0,0,0\r\n0,0,0,0,0,0\r\n0,0,0,2,0\r\n2.5,0,1,2,0\r\n"
                             "5.5,0,1,2,0\r\n8,0,1,2,0\r\n10,0,2,2,0\r\n"),
            std::string::npos)
      << WorkGraph();
  // A group without each size once is read as it is, and counted.
  PutDxf("G.dxf", Graded({"S", "M", "M", "S", "L", "L"}));
  messages.clear();
  messageTexts.clear();
  Import("G.dxf");
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back(), 310);
  EXPECT_EQ(messageTexts.back(), "2");
}

// The opened pieces, built by the exchange importer, are the same live and
// replayed, in the base size and another.
struct TiipPiecesTest : TiipSameSampleTest {
  void SetUp() override {
    TiipSameSampleTest::SetUp();
    digitizer::RegisterDigitizeCommands(p);
    translate::RegisterTranslationCommands(p);
    files::RegisterExchangeRecords(p);
  }
};

TEST_F(TiipPiecesTest, LiveAndReplayAgreeInTwoSizes) {
  p.dxf.SameSampleOption = 1;
  PutDxf("G.dxf", Graded({"S", "M", "L", "S", "M", "L"}));
  Import("G.dxf");
  EXPECT_EQ(p.files.ExchangeSizeList, "TIIP SIZE:,S,M,L,");
  EXPECT_EQ(messages, std::vector<int16_t>{7}) << "the replay built every piece";
  EXPECT_EQ(p.layers.CurrentLayer, 7);
  const std::string store = store::DumpStore(p);
  EXPECT_NE(store.find("object 2 kind 7"), std::string::npos) << "one digitized piece a group\n" << store;
  EXPECT_NE(store.find("vertex 2 type 31 (2.75, 0) value 1"), std::string::npos) << "M's own curve point";
  ASSERT_EQ(p.sizeTable.CurrentSize, 2);
  ExpectReplaysAlike({2, 1});
}

}  // namespace
}  // namespace tamsu::dxf
