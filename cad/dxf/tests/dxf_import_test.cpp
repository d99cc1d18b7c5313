// The AAMA DXF import as the user runs it: from the graph-file window's
// button and from "Fil_LoadACAD", the work graph file it hands to the open
// (compared with a file written by hand from the exchange records), the
// names it takes, and bad input that leaves drawing and size table as they
// were.
#include "cad/dxf/dxf_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/files/graph_files.h"
#include "cad/grading/grading.h"
#include "cad/words/messages.h"
#include "cad/dxf/tests/dxf_export_fixture.h"
#include "cad/dxf/tests/dxf_import_fixture.h"
#include "cad/store/layers.h"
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

struct ImportTest : DxfImportTest {
  void SetUp() override {
    DxfImportTest::SetUp();
    PutDxf("Skirt.dxf", FixtureBytes("skirt_sizes.dxf"));
  }
};

TEST_F(ImportTest, TheWorkGraphFileHoldsOneRecordGroupPerPieceAsWrittenByHand) {
  Import("Skirt.dxf");
  EXPECT_EQ(WorkGraph(), FixtureBytes("skirt_sizes.Gph"));
  EXPECT_EQ(p.files.GraphFileName, kDxfWorkGraph);
  EXPECT_EQ(p.sizeTable.SizeNames, (std::vector<std::string>{"S", "M", "L"}));
  EXPECT_EQ(p.sizeTable.SizeCount, 3);
  EXPECT_EQ(p.sizeTable.CurrentSize, 2);
  EXPECT_EQ(p.sizeTable.BaseSize, 2);
  EXPECT_EQ(p.files.StyleName, "SKIRT");
  EXPECT_EQ(p.settings.UnitName, "cm");
  EXPECT_EQ(p.files.ExchangeImportMode, 0) << "set only while the file is opened";
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages[0], 7);
  EXPECT_EQ(DxfBytes("Skirt.dxf"), FixtureBytes("skirt_sizes.dxf"));
  EXPECT_FALSE(fs::exists(dxfFolder / "DXFTemp.Gph")) << "work files stay in the Temp folder";
  EXPECT_FALSE(fs::exists(temp / "BF.tmp")) << "only a Same Sample run uses it";
}

TEST_F(ImportTest, TheButtonAndFilLoadAcadTwoAndThreeWriteTheSameFile) {
  GraphWindow();
  t.windows.ExpectFile(DxfPath("Skirt.dxf"));
  uit::Click(t.ui, ui::FindForm(t.ui, "GFileFrm")->Get("LoadAAMAGraph"));
  EXPECT_EQ(p.command.DxfImportKind, 0);
  EXPECT_EQ(WorkGraph(), FixtureBytes("skirt_sizes.Gph"));
  for (const char* kind : {"2", "3"}) {
    fs::remove(temp / "DXFTemp.Gph");
    uit::Click(t.ui, ui::FindForm(t.ui, "GFileFrm")->Get("LoadACADGraph"));
    EXPECT_EQ(p.command.record.CommandName, "Fil_LoadACAD");
    t.windows.ExpectFile(DxfPath("Skirt.dxf"));
    run.Type(kind);
    EXPECT_EQ(p.command.DxfImportKind, kind[0] - '0');
    const std::string g = WorkGraph();
    if (kind[0] == '2') {
      // "Digi.": LINEs before the first polyline are the grain line, the
      // first polyline is the boundary, the later strokes internal lines.
      EXPECT_NE(g.find("\r\n\"AAMA:M\",9,0,1,2\r\n1,1,0,0,6\r\n30,17,0,30,5,0\r\n"), std::string::npos) << g;
      EXPECT_NE(g.find("\r\n34,7,0,5,-7\r\n34,15,2,5,0\r\n"), std::string::npos) << g;
    } else {
      // "Sofa" reads pieces only after a 12_TEXT layer: this file has none.
      EXPECT_EQ(g.find("Dgt_BeginDigi"), std::string::npos) << g;
      EXPECT_NE(g.find("-900,\"AAMA SIZE:,S,M,L,\"\r\n0,\"UsPcs=0"), std::string::npos) << g;
    }
  }
  // Kinds 0 and 1 go to the AutoCAD import (acad_import_test.cpp).
}

TEST_F(ImportTest, TheDrawingNamedAfterTheDxfAsksBeforeReplacingAFile) {
  answers[7] = ui::kAnswerYes;
  PutDxf("Skirt.Gph", "old");
  // No: nothing changes, the old file stays.
  const Snapshot before = Take();
  Import("Skirt.dxf");
  EXPECT_EQ(messages, (std::vector<int16_t>{7, 276}));
  EXPECT_EQ(p.messages.ImportedGraphName, DxfPath("Skirt.Gph")) << "the name the first question offers";
  EXPECT_EQ(messageTexts[1], DxfPath("Skirt.Gph"));
  EXPECT_EQ(DxfBytes("Skirt.Gph"), "old");
  EXPECT_EQ(Take(), before);
  // Yes: the drawing takes the DXF's name and its size file beside it.
  answers[276] = ui::kAnswerYes;
  Import("Skirt.dxf");
  EXPECT_EQ(p.files.GraphFileName, DxfPath("Skirt.Gph"));
  EXPECT_EQ(p.sizeTable.SizeFilePath, DxfPath("Skirt.siz"));
  std::string expected = FixtureBytes("skirt_sizes.Gph");
  const std::string oldSize = "C:\\ProTamsu\\DazEdev\\Size\\Size.siz";
  expected.replace(expected.find(oldSize), oldSize.size(), DxfPath("Skirt.siz"));
  EXPECT_EQ(DxfBytes("Skirt.Gph"), expected);
}

// A file that cannot be taken whole leaves everything as it was and says
// which file and line.
TEST_F(ImportTest, BadInputChangesNothingAndNamesFileAndLine) {
  DrawEveryForm();
  const std::string front = FixtureBytes("skirt_sizes.dxf");
  std::string manySizes;
  for (int s = 1; s <= 226; ++s) manySizes += "999\r\nSIZE: " + std::to_string(s) + "\r\n";
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string b = front;
    b.replace(b.find(from), from.size(), to);
    return b;
  };
  const struct {
    const char* what;
    std::string bytes;  // "" : the file is missing
    const char* said;   // part of the message's extra text
  } kCases[] = {
      {"missing file", "", "Skirt.dxf"},
      {"rule text without a number", replaced("#5", "#x"), "(104)"},
      {"226 sizes", manySizes + front, "(452)"},
      {"coordinate not a number", replaced(" 10\r\n10\r\n 20\r\n20", " 10\r\n1O\r\n 20\r\n20"), "(68)"},
      {"INSERT point not a number", replaced("BACK\r\n 10\r\n30", "BACK\r\n 10\r\n3x0"), "(316)"},
  };
  for (const auto& c : kCases) {
    fs::remove(dxfFolder / "Skirt.dxf");
    if (!c.bytes.empty()) PutDxf("Skirt.dxf", c.bytes);
    const Snapshot before = Take();
    messages.clear();
    messageTexts.clear();
    Import("Skirt.dxf");
    EXPECT_EQ(messages, (std::vector<int16_t>{273})) << c.what << ": told before the drawing's name is asked";
    ASSERT_EQ(messageTexts.size(), 1u) << c.what;
    EXPECT_NE(messageTexts[0].find(DxfPath("Skirt.dxf")), std::string::npos) << c.what << ": " << messageTexts[0];
    EXPECT_NE(messageTexts[0].find(c.said), std::string::npos) << c.what << ": " << messageTexts[0];
    EXPECT_EQ(Take(), before) << c.what;
  }
  // A cancelled dialog ends the run before anything is asked.
  const Snapshot before = Take();
  messages.clear();
  t.windows.ExpectFileCancel();
  ImportAamaDxf(p);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(Take(), before);
  // Embedded sizes of a table that has no file: the import cannot hand them
  // on and says so.
  p.files.IncludeSize = 1;
  p.sizeTable.SizeFilePath = "Size.siz";
  ImportAamaDxf(p);
  EXPECT_EQ(messages, std::vector<int16_t>{278});
  p.files.IncludeSize = 0;
  // While digitizing no DXF import starts.
  p.command.BusyMode = 3;
  ImportAamaDxf(p);
  EXPECT_EQ(messages, std::vector<int16_t>{278});
  p.command.BusyMode = 0;
}

// With "Include Sizes" ticked the import waits only for a size table that
// has no file of its own; once it has one, the import goes on.
TEST_F(ImportTest, IncludedSizesWaitOnlyForASizeTableWithoutItsFile) {
  fs::create_directories(drive / "ProTamsu" / "DazEdev" / "Size");
  WriteHost(drive / "ProTamsu" / "DazEdev" / "Size" / "Kept.siz", "a size file");
  const struct {
    const char* what;
    std::string path;
    int16_t imported;
    bool refused;
  } kCases[] = {
      {"a table embedded in the drawing", "Kept.siz", 0, true},
      {"a path no file stands at", "C:\\ProTamsu\\DazEdev\\Size\\Never.siz", 0, true},
      {"a file an import named, which does not hold the table", "C:\\ProTamsu\\DazEdev\\Size\\Kept.siz", 1, true},
      {"a folder of that name", "C:\\ProTamsu\\DazEdev\\Size", 0, true},
      {"the table's own file", "C:\\ProTamsu\\DazEdev\\Size\\Kept.siz", 0, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    fs::remove(temp / "DXFTemp.Gph");
    p.files.IncludeSize = 1;
    p.sizeTable.SizeFilePath = c.path;
    p.sizeTable.ImportedTable = c.imported;
    messages.clear();
    if (!c.refused) t.windows.ExpectFile(DxfPath("Skirt.dxf"));
    ImportAamaDxf(p);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0], c.refused ? 278 : 7);
    EXPECT_EQ(fs::exists(temp / "DXFTemp.Gph"), !c.refused);
  }
  EXPECT_EQ(p.sizeTable.SizeNames, (std::vector<std::string>{"S", "M", "L"}));
}

TEST_F(ImportTest, UnsavedChangesAreAskedAboutOnlyAfterTheFileWasRead) {
  DrawEveryForm();
  ASSERT_TRUE(files::UnsavedChanges(p));
  const Snapshot before = Take();
  Import("Skirt.dxf");
  EXPECT_EQ(messages, (std::vector<int16_t>{7, 331}));
  EXPECT_EQ(Take(), before) << "No keeps the drawing";
  messages.clear();
  answers[331] = ui::kAnswerYes;
  Import("Skirt.dxf");
  EXPECT_EQ(messages.at(1), 331);
  EXPECT_EQ(p.sizeTable.SizeNames, (std::vector<std::string>{"S", "M", "L"}));
  EXPECT_NE(DumpLayer(8), before.layer8) << "the drawing was replaced";
}

TEST_F(ImportTest, ARuleNameThatIsNoBareFileNameReadsNoRuleTable) {
  const std::string front = FixtureBytes("skirt_sizes.dxf");
  const auto withRule = [&](const std::string& rule) {
    std::string b = front;
    const std::string at = "STYLE: SKIRT";
    b.replace(b.find(at), at.size(), "RULE: " + rule);
    return b;
  };
  // The rule table beside the DXF names the sizes.
  PutDxf("Grades.rul", CrLf({"NUMBER OF SIZES: 3", "SIZE LIST: s m", "l", "END"}));
  PutDxf("Skirt.dxf", withRule("Grades"));
  Import("Skirt.dxf");
  EXPECT_EQ(p.files.ExchangeBaseName, "Grades");
  EXPECT_EQ(p.sizeTable.SizeNames, (std::vector<std::string>{"S", "M", "L"}));
  answers[329] = ui::kAnswerYes;  // told, and taken with the base size only
  for (const char* rule : {"..\\Grades", "C:Grades", "sub/Grades"}) {
    PutDxf("Skirt.dxf", withRule(rule));
    messages.clear();
    Import("Skirt.dxf");
    ASSERT_GE(messages.size(), 1u) << rule;
    EXPECT_EQ(messages[0], 329) << rule;
    EXPECT_EQ(p.files.ExchangeBaseName, "") << rule;
    EXPECT_EQ(WorkGraph().substr(WorkGraph().find("\r\n") + 2, 16), "0,0,0,\"\",\"\",\"\"\r\n") << rule;
  }
}

TEST_F(ImportTest, TheUnitQuestionIsAskedOnceARun) {
  p.dxf.ExchangeUnitOption = 1;
  std::string twice = FixtureBytes("skirt_sizes.dxf");
  const std::string unit = "UNITS: METRIC";
  twice.replace(twice.find(unit), unit.size(), "UNITS: METRIC\r\n  0\r\nTEXT\r\n  8\r\n1\r\n  1\r\nUNITS: METRIC");
  PutDxf("Skirt.dxf", twice);
  answers[274] = ui::kAnswerYes;
  Import("Skirt.dxf");
  EXPECT_EQ(std::count(messages.begin(), messages.end(), int16_t{274}), 1);
  EXPECT_EQ(p.settings.UnitName, "in");
  EXPECT_FLOAT_EQ(p.dxf.DxfScale, 2.54f);
  // The INSERT at 30, 5 centimetres is placed once in inches.
  EXPECT_NE(WorkGraph().find("\r\n13.385827,2.7559056,-7,13.385827,5.905512,0\r\n"), std::string::npos) << WorkGraph();
}

TEST_F(ImportTest, AFamilyIsFoundIgnoringCaseAndReadByItsOwnNames) {
  const std::string one = FixtureBytes("skirt_sizes.dxf");
  fs::remove(dxfFolder / "Skirt.dxf");
  PutDxf("skirt-s.dxf", one);
  PutDxf("SKIRT-M.DXF", one);
  PutDxf("other.dxf", one);
  PutDxf("Skirt-notes.txt", "x");
  Import("Skirt~.dxf");
  EXPECT_EQ(p.dxf.ExchangeFilePath, DxfPath("Skirt.dxf"));
  const std::string g = WorkGraph();
  size_t groups = 0;
  for (size_t at = g.find("Dgt_BeginDigi"); at != std::string::npos; at = g.find("Dgt_BeginDigi", at + 1)) ++groups;
  EXPECT_EQ(groups, 4u);
  EXPECT_NE(g.find("\"Dgt_BeginDigi\",0,0,4\r\n"), std::string::npos);
  // A family past 500 files is told with the first file past them, before
  // any is read.
  for (int k = 1; k <= 501; ++k) PutDxf("Coat-" + std::to_string(1000 + k) + ".dxf", "x");
  messages.clear();
  messageTexts.clear();
  Import("Coat~.dxf");
  EXPECT_EQ(messages, std::vector<int16_t>{273});
  ASSERT_EQ(messageTexts.size(), 1u);
  EXPECT_NE(messageTexts[0].find(DxfPath("Coat-1501.dxf") + ": a run reads at most 500 files"), std::string::npos)
      << messageTexts[0];
}

TEST_F(ImportTest, TheRallyRepairReadsACopyAndLeavesTheUsersFile) {
  std::string lf = FixtureBytes("skirt_sizes.dxf");
  for (size_t at = lf.find("\r\n"); at != std::string::npos; at = lf.find("\r\n", at)) lf.erase(at, 1);
  PutDxf("Skirt.dxf", lf);
  p.dxf.RallyFileOption = 1;
  Import("Skirt.dxf");
  EXPECT_EQ(WorkGraph(), FixtureBytes("skirt_sizes.Gph"));
  EXPECT_EQ(DxfBytes("Skirt.dxf"), lf);
  EXPECT_FALSE(fs::exists(temp / "SkirtNew.Dxf"));
  EXPECT_FALSE(fs::exists(dxfFolder / "SkirtNew.Dxf"));
}

// One piece drawn once per size, size after size: a closed boundary on
// layer 1, a notch (layer 4) at one of its points in the base size only.
std::string GradedDxf(const std::vector<std::string>& order) {
  struct Size {
    std::string name;
    std::vector<std::pair<int, int>> pts;
  };
  const std::vector<Size> sizes{{"S", {{0, 0}, {10, 0}, {10, 20}, {0, 20}}},
                                {"M", {{0, 0}, {6, 0}, {11, 0}, {11, 21}, {0, 21}}},
                                {"L", {{0, 0}, {6, 0}, {12, 0}, {12, 22}, {4, 22}, {0, 22}}}};
  std::vector<std::string> d{"0", "SECTION", "2", "BLOCKS"};
  int n = 0;
  for (const std::string& name : order) {
    const Size& s = *std::find_if(sizes.begin(), sizes.end(), [&](const Size& z) { return z.name == name; });
    const auto add = [&d](const std::vector<std::string>& v) { d.insert(d.end(), v.begin(), v.end()); };
    add({"0", "BLOCK", "8", "1", "2", "P" + std::to_string(++n), "10", "0", "20", "0", "0", "POLYLINE", "8", "1",
         "66", "1", "70", "1"});
    for (const auto& [x, y] : s.pts) add({"0", "VERTEX", "8", "1", "10", std::to_string(x), "20", std::to_string(y)});
    add({"0", "SEQEND", "8", "1"});
    if (name == "M") add({"0", "POINT", "8", "4", "10", "11", "20", "21", "30", "0.5"});
    add({"0", "TEXT", "8", "1", "10", "1", "20", "1", "40", "0.3", "1", "SIZE: " + name, "0", "ENDBLK", "8", "1"});
  }
  for (const std::string v : {"0", "ENDSEC", "0", "SECTION", "2", "ENTITIES", "999", "SAMPLE SIZE: M", "0",
                              "ENDSEC", "0", "EOF"})
    d.push_back(v);
  return testing::Dxf(d);
}

// The record lines of the work graph's piece groups, each group one vector.
std::vector<std::vector<std::string>> Groups(const std::string& graph) {
  std::vector<std::vector<std::string>> g;
  size_t at = 0;
  while (at < graph.size()) {
    const size_t end = graph.find("\r\n", at);
    const std::string line = graph.substr(at, end - at);
    at = end + 2;
    if (line.rfind("0,\"Dgt_BeginDigi\"", 0) == 0) g.emplace_back();
    if (!g.empty() && (g.back().empty() || g.back().back() != "\"CE\",0,0,0,0")) g.back().push_back(line);
  }
  return g;
}

TEST_F(ImportTest, SameSampleCutsEverySizeToTheShortestOutlineAndCarriesTheBaseNotch) {
  p.dxf.SameSampleOption = 1;
  PutDxf("Graded.dxf", GradedDxf({"S", "M", "L", "S", "M", "L"}));
  Import("Graded.dxf");
  // (This fixture builds no digitized pieces: the replay reports each.)
  EXPECT_EQ(std::count(messages.begin(), messages.end(), int16_t{310}), 0) << "every group held each size once";
  const auto g = Groups(WorkGraph());
  ASSERT_EQ(g.size(), 6u) << WorkGraph();
  const auto kinds = [](const std::vector<std::string>& group) {
    std::vector<std::string> k;
    for (size_t i = 5; i < 10; ++i) k.push_back(group[i].substr(group[i].find(',', group[i].find(',') + 1)));
    return k;
  };
  for (const auto& group : g) {
    ASSERT_EQ(group.size(), 5u + 5 + 1 + 1 + 1) << "five outline points, one notch, one text, CE";
    EXPECT_EQ(kinds(group), kinds(g[1])) << "the sizes take the base's kinds and rules";
  }
  // L loses (0,22), ending the shortest segment, then (6,0), the first of
  // the two equal shortest; S keeps its five points.
  EXPECT_EQ(g[2][5].substr(0, 4), "0,0,");
  EXPECT_EQ(g[2][6].substr(0, 5), "12,0,");
  EXPECT_EQ(g[2][7].substr(0, 6), "12,22,");
  EXPECT_EQ(g[2][8].substr(0, 5), "4,22,");
  EXPECT_EQ(g[0][6].substr(0, 5), "10,0,");
  // The base notch at (11,21) is carried onto S's own outline at (10,20).
  EXPECT_EQ(g[0][10].substr(0, 9), "10,20,2,3") << g[0][10];
  // M's own notch, kept, follows its point (11,21) to its new number 3.
  EXPECT_EQ(g[1][10].substr(0, 9), "11,21,2,3") << g[1][10];
  // The graph file opens; its pieces are built by the replay.
  EXPECT_EQ(p.sizeTable.SizeNames, (std::vector<std::string>{"S", "M", "L"}));
  EXPECT_EQ(p.sizeTable.BaseSize, 2);
}

TEST_F(ImportTest, SameSampleReadsAGroupWithoutEachSizeOnceAsItIsAndCountsIt) {
  p.dxf.SameSampleOption = 1;
  // Two pieces in every size, so a Same Sample run; but the groups S, M, M
  // and S, L, L do not hold each size once.
  PutDxf("Graded.dxf", GradedDxf({"S", "M", "M", "S", "L", "L"}));
  Import("Graded.dxf");
  ASSERT_EQ(messages.back(), 310) << "after the import";
  EXPECT_EQ(messageTexts.back(), "2");
  const auto g = Groups(WorkGraph());
  ASSERT_EQ(g.size(), 6u);
  EXPECT_EQ(g[5].size(), 5u + 7 + 1 + 1) << "L as read: seven points, its text, CE";
}

// What the replay of the landed program does with the work file: the
// journal of layer 7 holds the record groups as written, and replaying it
// in the base size and in another gives the same store each time, leaving
// the journal as it was. (This fixture registers no digitize executor: the
// pieces the blocks give are tested in dxf_pieces_test.cpp.)
TEST_F(ImportTest, TheOpenedJournalHoldsTheRecordGroupsAndReplaysAlike) {
  Import("Skirt.dxf");
  EXPECT_EQ(p.layers.CurrentLayer, 7);
  const std::string journal = Read("Layer7.Mac");
  const std::string golden = FixtureBytes("skirt_sizes.Gph");
  const size_t from = golden.find("0,\"Dgt_BeginDigi\""), to = golden.find("0,\"UsPcs=0");
  EXPECT_NE(journal.find(golden.substr(from, to - from)), std::string::npos) << journal;
  ExpectReplaysAlike({2, 1});
}

// A drawing opened after an import takes the size table its file names,
// though the import kept that file's name: nothing of the import's sizes
// or rule rows stays with it.
TEST_F(ImportTest, AnOpenAfterAnImportReadsItsOwnSizeTable) {
  grading::SizeTable& t = p.sizeTable;
  t.SizeNames = {"36", "38"};
  t.SizeCount = 2;
  t.CurrentSize = t.BaseSize = 1;
  t.SizeFilePath = Path("Own.siz");
  ASSERT_TRUE(grading::WriteSizeFile(p, 1));
  const std::string sizeFile = t.SizeFilePath;
  DrawEveryForm();
  Save("Own.Gph");
  PutDxf("Skirt.dxf", FixtureBytes("skirt_sizes.dxf"));
  answers[words::kMsgOpenOverUnsaved] = ui::kAnswerYes;
  Import("Skirt.dxf");  // not named: the size file's name stays
  ASSERT_EQ(t.SizeNames, (std::vector<std::string>{"S", "M", "L"}));
  ASSERT_EQ(t.SizeFilePath, sizeFile);
  t.CodeNames = {"X0101"};  // a rule row the import read
  t.CodeCount = 1;
  Open("Own.Gph");
  EXPECT_EQ(t.SizeNames, (std::vector<std::string>{"36", "38"}));
  EXPECT_EQ(t.CodeCount, 0);
}

// The outside skirt in millimetres read by what its file says of its unit:
// a header unit sets the scale whatever the DXF scale list holds; a
// "Units:" text names the drawing unit; a file saying nothing is read by
// the list as before, and the import tells which unit it took.
using UnitTest = testing::RoundTripTest;  // the pieces built by the replay

TEST_F(UnitTest, AFileIsReadInTheUnitItNamesAndAFileNamingNoneIsTold) {
  const std::string skirt = FixtureBytes("skirt_aama.dxf");
  constexpr double kFirstPiece = 290.254;  // the first piece's width in the file's numbers
  const auto with = [&](const std::string& header, const std::string& text) {
    std::string b = skirt;
    const std::string lunits = "$LUNITS\r\n 70\r\n    2\r\n";
    if (!header.empty()) b.insert(b.find(lunits) + lunits.size(), header);
    const std::string end = "  0\r\nENDSEC\r\n  0\r\nEOF";
    if (!text.empty()) b.insert(b.rfind(end), "  0\r\nTEXT\r\n  8\r\n1\r\n 10\r\n0\r\n 20\r\n0\r\n 40\r\n1\r\n  1\r\n" + text + "\r\n");
    return b;
  };
  const std::string mm = "  9\r\n$INSUNITS\r\n 70\r\n     4\r\n", metric = "  9\r\n$MEASUREMENT\r\n 70\r\n     1\r\n";
  const std::string english = "  9\r\n$MEASUREMENT\r\n 70\r\n     0\r\n";
  const struct {
    const char* name;
    std::string bytes;
    float box;          // the DXF scale list's factor
    double width;       // the first piece's width in drawing units per file unit
    const char* unit;   // the drawing unit after
    bool told;
  } kCases[] = {
      {"no unit", skirt, 1, 1, "cm", true},
      {"no unit, the list at 1/10", skirt, 10, 0.1, "cm", true},
      {"$INSUNITS millimetres", with(mm, ""), 1, 0.1, "cm", false},
      {"$INSUNITS over the list", with(mm, ""), 25.4f, 0.1, "cm", false},
      {"$MEASUREMENT metric", with(metric, ""), 1, 0.1, "cm", false},
      {"$INSUNITS over $MEASUREMENT", with(english + mm, ""), 1, 0.1, "cm", false},
      {"Units: ENGLISH", with("", "Units: ENGLISH"), 1, 1, "in", false},
      {"Units: ENGLISH in millimetres", with(mm, "Units: ENGLISH"), 1, 1 / 25.4, "in", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    p.settings.UnitFactor = 10;
    p.settings.UnitName = "cm";
    p.settings.DxfResolutionFactor = c.box;
    PutDxf("Skirt.dxf", c.bytes);
    answers[words::kMsgOpenOverUnsaved] = ui::kAnswerYes;
    messages.clear();
    messageTexts.clear();
    Import("Skirt.dxf");
    const store::ElementStore& s = p.store;
    float x0 = 1e30f, x1 = -1e30f;  // the first piece's extent in X
    int pieces = 0;
    for (int16_t h = p.layers.LayerObjectFirst[7]; h != 0; ++pieces) {
      for (int16_t e = s.ElemNext[store::ServiceElement(s, h, 4)];; e = s.ElemNext[e]) {
        if (s.ElemType[e] == store::ElemOutlineVertex && pieces == 0)
          x0 = std::min(x0, s.ElemX[e]), x1 = std::max(x1, s.ElemX[e]);
        if (e == store::ObjectEnd(s, h)) break;
      }
      h = h == p.layers.LayerObjectLast[7] ? int16_t{0} : store::NextObjectHeader(s, h);
    }
    ASSERT_EQ(pieces, 2);
    EXPECT_NEAR(x1 - x0, c.width * kFirstPiece, c.width * 0.01);
    EXPECT_EQ(p.settings.UnitName, c.unit);
    const auto told = std::find(messages.begin(), messages.end(), int16_t{335});
    ASSERT_EQ(told != messages.end(), c.told) << ::testing::PrintToString(messages);
    if (c.told) {
      const std::string& text = messageTexts[static_cast<size_t>(told - messages.begin())];
      EXPECT_NE(text.find(std::string("Skirt.dxf: 1 = ") + (c.box == 1 ? "1" : "0.1") + " cm"), std::string::npos) << text;
    }
  }
}

}  // namespace
}  // namespace tamsu::dxf
