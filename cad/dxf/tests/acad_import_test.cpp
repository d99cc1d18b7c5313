// The AutoCAD drawing import as the user runs it: "Fil_LoadACAD" with the
// kinds 0 and 1 from the graph-file window, the journal lines each entity
// gives in the work graph file (hand-written R12 files for each rule, and an
// R2000 file with a bulged LWPOLYLINE written by ezdxf), the drawing the
// replay of those lines draws, and bad files that change nothing.
#include "cad/dxf/acad_import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cad/dxf/dxf_import.h"
#include "cad/dxf/tests/dxf_import_fixture.h"
#include "cad/files/graph_files.h"
#include "cad/store/layers.h"
#include "cad/words/messages.h"
#include "platform/ui_test_backend.h"
#include "testing/replay_harness.h"

namespace tamsu::dxf {
namespace {

using testing::CrLf;
using testing::Dxf;
using testing::DxfImportTest;
using testing::FixtureBytes;
namespace fs = std::filesystem;
namespace ui = platform::ui;
namespace uit = platform::ui::test;
using Lines = std::vector<std::string>;

constexpr const char* kUsPat = "0,\"UsPat=0\",0,0,0";

std::string Point(const std::string& xy) { return "1,0," + xy + ",0,0,0,0,0"; }

struct AcadTest : DxfImportTest {
  // The import of `bytes` as Draw.dxf with the polyline kind typed.
  void Import(const std::string& bytes, int16_t kind = 0) {
    PutDxf("Draw.dxf", bytes);
    t.windows.ExpectFile(DxfPath("Draw.dxf"));
    p.command.DxfImportKind = kind;
    ImportAcadDxf(p);
  }
  Lines GraphLines() const {
    Lines out;
    const std::string g = WorkGraph();
    for (size_t at = 0; at < g.size();) {
      const size_t end = g.find("\r\n", at);
      out.push_back(g.substr(at, end - at));
      at = end + 2;
    }
    return out;
  }
  // The lines the entities gave: after the section count 1, before the
  // closing "UsPat=0" and the settings' section count.
  Lines EntityLines() const {
    const Lines all = GraphLines();
    size_t from = 0;
    while (from < all.size() && all[from] != "-22,0,1") ++from;
    if (all.size() < from + 4) return {"no work graph file"};
    return {all.begin() + static_cast<std::ptrdiff_t>(from + 1), all.end() - 3};
  }
  struct Snapshot {
    std::string layer8, graphName, caption;
    bool operator==(const Snapshot&) const = default;
  };
  Snapshot Take() { return {DumpLayer(8), p.files.GraphFileName, Main().caption}; }
};

// One R12 entity section around `entities` (pairs).
std::string Entities(const Lines& entities) {
  Lines all = {"0", "SECTION", "2", "ENTITIES"};
  all.insert(all.end(), entities.begin(), entities.end());
  for (const char* l : {"0", "ENDSEC", "0", "EOF"}) all.push_back(l);
  return Dxf(all);
}

TEST_F(AcadTest, EachEntityGivesItsJournalLines) {
  const Lines polyline = {"0", "POLYLINE", "8", "0", "66", "1", "10", "0", "20", "0",
                          "0", "VERTEX", "10", "1", "20", "2",
                          "0", "VERTEX", "10", "3", "20", "4",
                          "0", "VERTEX", "10", "5", "20", "6",
                          "0", "SEQEND"};
  const struct {
    const char* what;
    Lines entities;
    int16_t kind;
    Lines want;  // after the section's "UsPat=0"
  } kCases[] = {
      {"a line", {"0", "LINE", "8", "A", "10", "1.5", "20", "-2", "30", "7", "11", "4", "21", "5"}, 0,
       {"0,\"Sgm_Single\",2,1,1", Point("1.5,-2"), Point("4,5")}},
      {"a circle: group 41 after 40 replaces the radius",
       {"0", "CIRCLE", "10", "3", "20", "4", "40", "2", "41", "2.5"}, 0,
       {"0,\"Cir_RadCnt\",2,2,1", "3,2.5", Point("3,4")}},
      {"an arc past 0 degrees ends above 360",
       {"0", "ARC", "10", "1", "20", "1", "40", "5", "50", "350", "51", "10"}, 0,
       {"0,\"Arc_RadAgAgCnt\",4,4,1", "3,5", "3,350", "3,370", Point("1,1")}},
      {"an arc that does not pass 0 keeps its angles",
       {"0", "ARC", "10", "1", "20", "1", "40", "5", "50", "10", "51", "350"}, 0,
       {"0,\"Arc_RadAgAgCnt\",4,4,1", "3,5", "3,10", "3,350", Point("1,1")}},
      {"a polyline of three vertices: one move, one draw of two points", polyline, 0,
       {"0,\"Sgm_Move\",1,1,1", Point("1,2"), "0,\"Sgm_Draw\",1,1,2", Point("3,4"), Point("5,6")}},
      {"kind 1 closes an open polyline", polyline, 1,
       {"0,\"Sgm_Move\",1,1,1", Point("1,2"), "0,\"Sgm_Draw\",1,1,2", Point("3,4"), Point("5,6"), Point("1,2")}},
      {"kind 1 leaves a closed polyline as it is",
       {"0", "POLYLINE", "0", "VERTEX", "10", "1", "20", "2", "0", "VERTEX", "10", "3", "20", "2", "0", "VERTEX",
        "10", "1", "20", "2", "0", "SEQEND"},
       1, {"0,\"Sgm_Move\",1,1,1", Point("1,2"), "0,\"Sgm_Draw\",1,1,2", Point("3,2"), Point("1,2")}},
      {"a one-vertex polyline draws to no point",
       {"0", "POLYLINE", "0", "VERTEX", "10", "8", "20", "9", "0", "SEQEND"}, 0,
       {"0,\"Sgm_Move\",1,1,1", Point("8,9"), "0,\"Sgm_Draw\",1,1,2"}},
      {"a polyline and a spline without points write nothing; the numbering goes on",
       {"0", "POLYLINE", "0", "SEQEND", "0", "SPLINE", "70", "8", "0", "LINE", "10", "0", "20", "0", "11", "1",
        "21", "1"},
       1, {"0,\"Sgm_Single\",2,1,1", Point("0,0"), Point("1,1")}},
      {"a spline after a polyline holds only its control points, never its fit points",
       {"0", "POLYLINE", "0", "VERTEX", "10", "1", "20", "1", "0", "SPLINE", "10", "0", "20", "0", "10", "2", "20",
        "3", "11", "9", "21", "9", "10", "4", "20", "0"},
       1, {"0,\"Sgm_Move\",1,1,1", Point("0,0"), "0,\"Sgm_Draw\",1,1,2", Point("2,3"), Point("4,0")}},
      {"a code line that is not digits alone is skipped by itself",
       {"0", "LINE", "-1", "10", "7", "20", "8", "8 A", "11", "9", "21", "10"}, 0,
       {"0,\"Sgm_Single\",2,1,1", Point("7,8"), Point("9,10")}},
      {"a line without a second point takes the last one read",
       {"0", "LINE", "10", "0", "20", "0", "11", "6", "21", "6", "0", "LINE", "10", "1", "20", "1"}, 0,
       {"0,\"Sgm_Single\",2,1,1", Point("0,0"), Point("6,6"), "0,\"Sgm_Single\",2,1,2", Point("1,1"), Point("6,6")}},
      {"a one-vertex lwpolyline draws to no point", {"0", "LWPOLYLINE", "10", "8", "20", "9"}, 0,
       {"0,\"Sgm_Move\",1,1,1", Point("8,9"), "0,\"Sgm_Draw\",1,1,2"}},
      {"the values a file has not yet given are 0",
       {"0", "ARC", "0", "LINE"}, 0,
       {"0,\"Arc_RadAgAgCnt\",4,4,1", "3,0", "3,0", "3,0", Point("0,0"), "0,\"Sgm_Single\",2,1,2", Point("0,0"),
        Point("0,0")}},
      {"texts, points and inserts give nothing",
       {"0", "TEXT", "10", "1", "20", "1", "1", "A", "0", "POINT", "10", "2", "20", "2", "0", "INSERT", "2", "B",
        "10", "3", "20", "3"},
       0, {}},
  };
  for (const auto& c : kCases) {
    Import(Entities(c.entities), c.kind);
    Lines want = {kUsPat};
    want.insert(want.end(), c.want.begin(), c.want.end());
    EXPECT_EQ(EntityLines(), want) << c.what;
  }
}

TEST_F(AcadTest, TheWorkGraphFileOpensAndClosesAsTheJournalNeeds) {
  p.settings.CurveSectionCount = 0;
  p.settings.DefaultSectionCount = 5;
  Import(Entities({"0", "LINE", "10", "0", "20", "0", "11", "1", "21", "0"}));
  const Lines all = GraphLines();
  ASSERT_GE(all.size(), 8u);
  EXPECT_EQ(all[0], "8,\"C:\\ProTamsu\\DazEdev\\Setup\\Setup.set\",\"C:\\ProTamsu\\DazEdev\\Size\\Size.siz\",\"\"");
  EXPECT_EQ(all[1], "0,0,0,\"\",\"\",\"\"");
  EXPECT_EQ(all[2], "1,0,0,7,0,0");
  Lines opening = store::LayerMacroHeaderLines(p);
  EXPECT_EQ(Lines(all.begin() + 3, all.begin() + 3 + static_cast<std::ptrdiff_t>(opening.size())), opening);
  EXPECT_EQ(Lines(all.end() - 3, all.end()), (Lines{kUsPat, "-22,0,5", "\"0-0\""}));
  EXPECT_EQ(p.settings.CurveSectionCount, 5) << "the settings' count, taken again after the import";
}

// Blocks are read as entities at their own coordinates, one pattern each.
TEST_F(AcadTest, EveryBlockStartsAPattern) {
  Import(Dxf({"0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "2", "A", "10", "100", "20", "100", "0", "LINE", "10",
              "0", "20", "0", "11", "1", "21", "1", "0", "ENDBLK", "0", "BLOCK", "2", "B", "0", "CIRCLE", "10", "5",
              "20", "5", "40", "1", "0", "ENDBLK", "0", "ENDSEC", "0", "SECTION", "2", "ENTITIES", "0", "INSERT",
              "2", "A", "10", "50", "20", "50", "0", "ENDSEC", "0", "EOF"}));
  EXPECT_EQ(EntityLines(), (Lines{kUsPat, "0,\"Sgm_Single\",2,1,1", Point("0,0"), Point("1,1"), kUsPat,
                                  "0,\"Cir_RadCnt\",2,2,2", "3,1", Point("5,5"), kUsPat}));
}

// The bulged LWPOLYLINE of an R2000 file ezdxf wrote: straight stretches as
// a polyline's, the stretch of bulge 0.5 from (10,0) to (10,10) as the arc of
// radius 6.25 about (6.25,5) from -53.13 to 53.13 degrees, the half circle of
// bulge -1 back to (0,10) from 180 to 360 degrees (its ends swapped, since it
// turns clockwise); then the LINE of the file. The file's blocks of model and
// paper space and its entity section each begin a pattern.
TEST_F(AcadTest, AnEzdxfLwpolylineGivesSegmentsAndArcs) {
  for (int16_t kind : {int16_t{0}, int16_t{1}}) {
    Import(FixtureBytes("bulge_r2000.dxf"), kind);
    Lines want = {kUsPat,
                  kUsPat,
                  kUsPat,
                  "0,\"Sgm_Move\",1,1,1",
                  Point("0,0"),
                  "0,\"Sgm_Draw\",1,1,2",
                  Point("10,0"),
                  "0,\"Arc_RadAgAgCnt\",4,4,3",
                  "3,6.25",
                  "3,306.8699",
                  "3,413.1301",
                  Point("6.25,5"),
                  "0,\"Arc_RadAgAgCnt\",4,4,4",
                  "3,5",
                  "3,180",
                  "3,360",
                  Point("5,10"),
                  "0,\"Sgm_Move\",1,1,5",
                  Point("0,10"),
                  "0,\"Sgm_Draw\",1,1,6",
                  Point("0,5")};
    if (kind == 1) want.push_back(Point("0,0"));  // closed by the kind, its flag unread
    for (const std::string& l : {std::string("0,\"Sgm_Single\",2,1,7"), Point("20,0"), Point("30,5")})
      want.push_back(l);
    EXPECT_EQ(EntityLines(), want) << kind;
  }
}

// Our own AutoCAD export read back: r12_acad.dxf is what the "SaveACADDXF"
// button writes for two pieces (r12_export_test holds the export to it byte
// for byte). Each block is a pattern; every outline, sew line, notch and
// inner line comes back as written, at the block's coordinates (the inserts
// stand at 0,0), in file order; texts and inserts give nothing.
TEST_F(AcadTest, OurAcadExportComesBackLineForLine) {
  Import(FixtureBytes("r12_acad.dxf"), 0);
  EXPECT_EQ(EntityLines(),
            (Lines{kUsPat,
                   // Front-M-1: outline, inner line, notch, V notch, drill hole, symbol, grain
                   "0,\"Sgm_Move\",1,1,1", Point("0,0"), "0,\"Sgm_Draw\",1,1,2", Point("10,0"), Point("10,10"),
                   "0,\"Sgm_Move\",1,1,3", Point("2,2"), "0,\"Sgm_Draw\",1,1,4", Point("4,2"), Point("4,4"),
                   "0,\"Sgm_Single\",2,1,5", Point("10,5"), Point("9,5"),
                   "0,\"Sgm_Move\",1,1,6", Point("0,4"), "0,\"Sgm_Draw\",1,1,7", Point("0.5,5"), Point("0,6"),
                   "0,\"Sgm_Single\",2,1,8", Point("5,5"), Point("5,6"),
                   "0,\"Sgm_Single\",2,1,9", Point("1,8"), Point("3,8"),
                   "0,\"Sgm_Single\",2,1,10", Point("2,5"), Point("8,5"),
                   // M-1: sew line, outline, grain
                   kUsPat,
                   "0,\"Sgm_Move\",1,1,11", Point("21,1"), "0,\"Sgm_Draw\",1,1,12", Point("27,1"), Point("27,5"),
                   "0,\"Sgm_Move\",1,1,13", Point("20,0"), "0,\"Sgm_Draw\",1,1,14", Point("28,0"), Point("28,6"),
                   "0,\"Sgm_Single\",2,1,15", Point("22,3"), Point("26,3"),
                   kUsPat}));
  EXPECT_TRUE(messages.empty());
}

// The drawing the open replays: pattern lines on layer 7, the same when the
// layer is regenerated in the base size and in another; the drawing takes
// the DXF's name by its file name's last dot (a dot in a folder name does
// not cut it) and stays unsaved until a Save writes it.
TEST_F(AcadTest, TheOpenedDrawingReplaysAlikeUnderTheDxfsName) {
  p.sizeTable.SizeNames = {"S", "M", "L"};
  p.sizeTable.SizeCount = 3;
  p.sizeTable.CurrentSize = 2;
  fs::create_directories(dxfFolder / "v1.2");
  const std::string bytes = FixtureBytes("bulge_r2000.dxf");
  WriteHost(dxfFolder / "v1.2" / "Coat.back.dxf", bytes);
  t.windows.ExpectFile(DxfPath("v1.2\\Coat.back.dxf"));
  p.command.DxfImportKind = 1;
  ImportAcadDxf(p);
  EXPECT_EQ(p.files.GraphFileName, DxfPath("v1.2\\Coat.back.Gph"));
  EXPECT_FALSE(fs::exists(dxfFolder / "v1.2" / "Coat.back.Gph")) << "only a Save writes the drawing";
  EXPECT_FALSE(fs::exists(dxfFolder / "v1.Gph"));
  EXPECT_TRUE(files::UnsavedChanges(p));
  EXPECT_NE(Main().caption.find(DxfPath("v1.2\\Coat.back.Gph")), std::string::npos);
  EXPECT_EQ(Recent(1), "") << "the work file is not offered as a recent drawing";
  EXPECT_EQ(p.layers.CurrentLayer, 7);
  const std::string layer = DumpLayer(7);
  // The bulged stretch is an arc vertex about its centre, with its radius.
  EXPECT_NE(layer.find("type 32 (6.25, 5) value 6.25"), std::string::npos) << layer;
  EXPECT_NE(layer.find("type 32 (306.8699, 413.1301)"), std::string::npos) << layer;
  for (int16_t size : {int16_t{2}, int16_t{1}}) {
    p.sizeTable.CurrentSize = size;
    protamsu::testing::ReplayHarness replay{p};
    const protamsu::testing::ReplayHarness::Outcome o = replay.LiveAgainstReplay();
    EXPECT_EQ(o.replayed, o.live) << size;
    EXPECT_EQ(o.again, o.live) << size;
    EXPECT_EQ(o.ring, "") << size;
    EXPECT_EQ(o.journalAfter, o.journalBefore) << size;
  }
}

// A file that cannot be taken whole: message 273 names the file and the
// line, and the drawing, its name and caption stay as they were.
TEST_F(AcadTest, BadFilesChangeNothingAndNameFileAndLine) {
  DrawEveryForm();
  std::string manyVertices = "0\r\nPOLYLINE\r\n";
  for (int k = 0; k <= 10240; ++k) manyVertices += "0\r\nVERTEX\r\n10\r\n1\r\n20\r\n2\r\n";
  // Polylines that each fit and lines, together past the store: told before
  // the drawing is read, never opened in part.
  const auto pastTheStore = [](int polylines, int lines, const char* point, const char* vertex) {
    std::string b = "0\r\nSECTION\r\n2\r\nENTITIES\r\n";
    for (int k = 0; k < polylines; ++k) {
      b += "0\r\nPOLYLINE\r\n";
      for (int v = 0; v < 10000; ++v)
        b += std::string("0\r\n") + vertex + "\r\n10\r\n" + std::to_string(v) + "\r\n20\r\n2\r\n";
      b += "0\r\nSEQEND\r\n";
    }
    for (int k = 0; k < lines; ++k) b += "0\r\nLINE\r\n10\r\n0\r\n20\r\n0\r\n11\r\n1\r\n21\r\n1\r\n";
    for (int k = 0; k < 70000 && point; ++k) b += std::string("0\r\n") + point + "\r\n10\r\n1\r\n20\r\n1\r\n";
    return b + "0\r\nENDSEC\r\n0\r\nEOF\r\n";
  };
  const struct {
    const char* what;
    std::string bytes;  // "" : the file is missing
    const char* said;
  } kCases[] = {
      {"missing file", "", "cannot be read"},
      {"group code above 32767", Entities({"0", "LINE", "32768", "x"}), "(8)"},
      {"coordinate not a number", Entities({"0", "LINE", "10", "1", "20", "2O"}), "(10)"},
      {"radius not a number", Entities({"0", "CIRCLE", "40", ""}), "(8)"},
      {"bulge not a number", Entities({"0", "LWPOLYLINE", "10", "1", "20", "1", "42", "1,5"}), "(12)"},
      {"a polyline of 10,241 points", manyVertices + "0\r\nSEQEND\r\n", "(61450)"},
      {"7 polylines of 10,000 points", pastTheStore(7, 0, nullptr, "VERTEX"),
       "Draw.dxf: its blocks and entities together hold more points than the store can take (65,532 elements)"},
      {"6 polylines and 2,767 lines", pastTheStore(6, 2767, nullptr, "VERTEX"), "store can take (65,532 elements)"},
  };
  for (const auto& c : kCases) {
    fs::remove(dxfFolder / "Draw.dxf");
    fs::remove(temp / "DXFTemp.Gph");
    const Snapshot before = Take();
    messages.clear();
    messageTexts.clear();
    if (c.bytes.empty()) {
      t.windows.ExpectFile(DxfPath("Draw.dxf"));
      ImportAcadDxf(p);
    } else {
      Import(c.bytes);
    }
    EXPECT_EQ(messages, std::vector<int16_t>{273}) << c.what;
    ASSERT_EQ(messageTexts.size(), 1u) << c.what;
    EXPECT_NE(messageTexts[0].find(DxfPath("Draw.dxf")), std::string::npos) << c.what << ": " << messageTexts[0];
    EXPECT_NE(messageTexts[0].find(c.said), std::string::npos) << c.what << ": " << messageTexts[0];
    EXPECT_EQ(Take(), before) << c.what;
    EXPECT_FALSE(fs::exists(temp / "DXFTemp.Gph")) << c.what;
  }
  // What the import passes over does not count: POINT entities, names not
  // written in capitals.
  for (const auto& [what, bytes] : {std::pair{"70,000 POINTs", pastTheStore(6, 0, "POINT", "VERTEX")},
                                    std::pair{"vertex in small letters", pastTheStore(7, 0, nullptr, "vertex")}}) {
    messages.clear();
    messageTexts.clear();
    Import(bytes);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), 273), 0)
        << what << ": " << ::testing::PrintToString(messageTexts);
  }
  // A good file: the unsaved drawing is asked about once it was read; No
  // keeps it.
  const Snapshot before = Take();
  messages.clear();
  Import(Entities({"0", "LINE", "10", "0", "20", "0", "11", "1", "21", "1"}));
  EXPECT_EQ(messages, std::vector<int16_t>{331});
  EXPECT_EQ(Take(), before);
  // A work file that cannot be written (its name held by a folder) is told
  // with its name, and nothing is asked or opened.
  fs::remove(temp / "DXFTemp.Gph");
  fs::create_directories(temp / "DXFTemp.Gph");
  messages.clear();
  messageTexts.clear();
  Import(Entities({"0", "LINE", "10", "0", "20", "0", "11", "1", "21", "1"}));
  EXPECT_EQ(messages, std::vector<int16_t>{279});
  ASSERT_EQ(messageTexts.size(), 1u);
  EXPECT_NE(messageTexts[0].find("DXFTemp.Gph"), std::string::npos) << messageTexts[0];
  EXPECT_EQ(Take(), before);
  fs::remove(temp / "DXFTemp.Gph");
  // A cancelled dialog asks and changes nothing; nor does a busy program.
  messages.clear();
  t.windows.ExpectFileCancel();
  ImportAcadDxf(p);
  p.command.BusyMode = 3;
  ImportAcadDxf(p);
  p.command.BusyMode = 0;
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(Take(), before);
  EXPECT_EQ(t.windows.Unanswered(), 0u);
}

// A file opened over a drawing the user let go keeps nothing of that
// drawing: its layers are as a first import leaves them.
TEST_F(AcadTest, AnImportOverADrawingKeepsNothingOfIt) {
  const std::string line = Entities({"0", "LINE", "10", "0", "20", "0", "11", "1", "21", "1"});
  Import(line);
  const std::string fresh = DumpLayer(2);
  DrawEveryForm();
  ASSERT_NE(DumpLayer(2), fresh);
  answers[words::kMsgOpenOverUnsaved] = ui::kAnswerYes;
  Import(line);
  EXPECT_EQ(DumpLayer(2), fresh);
}

// "ACAD" of the graph-file window asks the polyline kind; 0 and 1 run this
// import, and its end text is the file words' record 303 alone.
TEST_F(AcadTest, TheAcadButtonRunsTheImportForKindsZeroAndOne) {
  ui::Form& f = ui::Load(t.ui, "GFileFrm");
  ui::Show(t.ui, f);
  ui::DeliverPending(t.ui);
  PutDxf("Draw.dxf", Entities({"0", "LINE", "10", "0", "20", "0", "11", "1", "21", "1"}));
  for (const char* kind : {"0", "1"}) {
    fs::remove(temp / "DXFTemp.Gph");
    uit::Click(t.ui, ui::FindForm(t.ui, "GFileFrm")->Get("LoadACADGraph"));
    EXPECT_EQ(p.command.record.CommandName, "Fil_LoadACAD");
    t.windows.ExpectFile(DxfPath("Draw.dxf"));
    run.Type(kind);
    EXPECT_EQ(p.command.DxfImportKind, kind[0] - '0');
    EXPECT_EQ(EntityLines(), (Lines{kUsPat, "0,\"Sgm_Single\",2,1,1", Point("0,0"), Point("1,1")})) << kind;
    EXPECT_EQ(p.files.GraphFileName, DxfPath("Draw.Gph")) << kind;
  }
  EXPECT_EQ(t.windows.Unanswered(), 0u);
}

}  // namespace
}  // namespace tamsu::dxf
