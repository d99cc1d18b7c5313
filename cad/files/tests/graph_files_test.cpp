// Saving and opening graph files: the round trip of every record form to
// the same bytes, the reader's treatment of texts, merges, version 4,
// rescue files and damaged files, and the caption and recent drawings.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cad/files/graph_file_format.h"
#include "cad/geomutil/extents.h"
#include "cad/grading/size_table.h"
#include "cad/settings/settings_state.h"
#include "cad/files/tests/files_fixture.h"
#include "cad/grading/size_switch.h"
#include "cad/geomutil/text_store.h"
#include "cad/words/messages.h"
#include "cad/store/layers.h"
#include "common/vb_error.h"
#include "testing/full_disk.h"

namespace tamsu::files {
namespace {

using testing::FilesTest;
namespace fs = std::filesystem;
namespace ui = platform::ui;

std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < bytes.size()) {
    const size_t end = bytes.find("\r\n", at);
    out.push_back(bytes.substr(at, end - at));
    if (end == std::string::npos) break;
    at = end + 2;
  }
  return out;
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  for (const std::string& l : lines)
    if (l == line) return true;
  return false;
}

// The element of layer 2 of `type`, the first one.
int16_t FirstOfType(const Program& p, int16_t type) {
  const store::ElementStore& s = p.store;
  for (int16_t h = p.layers.LayerObjectFirst[2]; h != 0; h = store::NextObjectHeader(s, h)) {
    for (int16_t e = h;; e = s.ElemNext[e]) {
      if (s.ElemType[e] == type && e != h) return e;
      if (e == store::ObjectEnd(s, h)) break;
    }
    if (h == p.layers.LayerObjectLast[2]) break;
  }
  return 0;
}

TEST_F(FilesTest, SaveNewOpenSaveGivesTheSameBytesAndTheSameDrawing) {
  DrawEveryForm();
  const std::string layer8 = DumpLayer(8);
  Save("Coat");  // the extension is added
  const std::string first = Bytes("Coat.Gph");
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(p.files.GraphFileName, Path("Coat.Gph"));
  EXPECT_EQ(p.store.DrawingChanged, 0);
  EXPECT_EQ(Recent(1), Path("Coat.Gph"));
  EXPECT_EQ(Main().caption, Path("Coat.Gph") + " - Tamsu");

  // Forms of the file: texts in place of record numbers, the free-list head 0.
  const std::vector<std::string> lines = Lines(first);
  EXPECT_EQ(lines[0], "6,\"C:\\ProTamsu\\DazEdev\\Setup\\Setup.set\",\"C:\\ProTamsu\\DazEdev\\Size\\Size.siz\",\"\"");
  EXPECT_EQ(lines[1], "0,0,0,\"\",\"\",\"\"");
  EXPECT_TRUE(Has(lines, "1,0,0,2,0,0"));
  EXPECT_TRUE(Has(lines, "1,0,0,8,0,0"));
  bool anchor = false, seven = false, minusTwo = false, labels = false;
  for (const std::string& l : lines) {
    anchor = anchor || l.find("\"FRONT, size 38\",2,0.7") != std::string::npos;
    seven = seven || l.find(",5,5,\"7 \"") != std::string::npos;
    minusTwo = minusTwo || l.find(",6,6,\"0+-2\"") != std::string::npos;
    labels = labels || l.find("\"Back\",\"\",\"cut 2\"") != std::string::npos;
  }
  EXPECT_TRUE(anchor && seven && minusTwo && labels) << first;
  EXPECT_EQ(lines.back(), "\"0-0\"");
  EXPECT_EQ(lines[lines.size() - 2], "0,\"UsPcs=0 [2026/12/29]\",0,0,0");

  Open("Coat.Gph");
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(DumpLayer(8), layer8);
  EXPECT_EQ(store::CheckRing(p), "");
  // The texts came back as texts: the one-character piece text too.
  const int16_t anchorElem = FirstOfType(p, store::ElemTextAnchor);
  ASSERT_NE(anchorElem, 0);
  EXPECT_EQ(geomutil::ReadTextRecord(p, p.store.ElemX[anchorElem]), "FRONT, size 38");
  const int16_t pieceText = FirstOfType(p, store::ElemPieceTextVertex);
  ASSERT_NE(pieceText, 0);
  EXPECT_EQ(geomutil::ReadTextRecord(p, p.store.ElemValue[pieceText]), "7");
  EXPECT_EQ(p.store.ElemValue[p.store.ElemNext[pieceText]], -2);
  // The annotation's data element kept its type and colour.
  const int16_t data = FirstOfType(p, 9);
  ASSERT_NE(data, 0);
  EXPECT_EQ(p.store.ElemAttr[data], 35);

  Save("Coat2.Gph");
  EXPECT_EQ(Bytes("Coat2.Gph"), first);
  EXPECT_EQ(Recent(1), Path("Coat2.Gph"));
  EXPECT_EQ(Recent(2), Path("Coat.Gph"));
}

// A piece stored without a grain line (its two ends at one point) gets its
// default one when the drawing is read; one stored with a grain line keeps
// it as stored.
TEST_F(FilesTest, APieceReadWithoutAGrainLineGetsItsDefaultOne) {
  command::SelectLayer(p, 2, 0);
  std::array<int16_t, 2> pieces{};
  for (int k = 0; k < 2; ++k) {
    store::BeginObject(p, store::KindPiece);
    pieces[static_cast<size_t>(k)] = p.store.CurrentObject;
    const float x0 = 100.0f * static_cast<float>(k);
    Vertex(store::ElemOutlineVertex, x0, 0, 0);
    Vertex(store::ElemOutlineVertex, x0 + 60, 0, 2);
    Vertex(store::ElemOutlineVertex, x0 + 60, 30, 2);
    Vertex(store::ElemOutlineVertex, x0, 30, 2);
    Vertex(store::ElemOutlineVertex, x0, 0, 2);
    geomutil::UpdateObjectBounds(p, p.store.CurrentObject);
    p.store.CurrentObject = 0;
  }
  const auto grain = [&](int16_t h) {
    const store::ElementStore& s = p.store;
    const int16_t g2 = store::ServiceElement(s, h, 2), g3 = store::ServiceElement(s, h, 3);
    return std::array<float, 4>{s.ElemX[g2], s.ElemY[g2], s.ElemX[g3], s.ElemY[g3]};
  };
  const int16_t kept = pieces[1];
  const int16_t g2 = store::ServiceElement(p.store, kept, 2), g3 = store::ServiceElement(p.store, kept, 3);
  p.store.ElemX[g2] = 150, p.store.ElemY[g2] = 25, p.store.ElemX[g3] = 110, p.store.ElemY[g3] = 5;
  command::SelectLayer(p, 8, 0);
  Save("Grain.Gph");
  Open("Grain.Gph");
  EXPECT_TRUE(messages.empty()) << messages.front();
  std::vector<int16_t> read;
  for (int16_t h = p.layers.LayerObjectFirst[2]; h != 0; h = store::NextObjectHeader(p.store, h)) {
    read.push_back(h);
    if (h == p.layers.LayerObjectLast[2]) break;
  }
  ASSERT_EQ(read.size(), 2u);
  const std::array<float, 4> laid = grain(read[0]);
  EXPECT_NEAR(laid[0], 50, 1e-4) << "the arrow end, a sixth of the chord in";
  EXPECT_NEAR(laid[2], 10, 1e-4);
  EXPECT_FLOAT_EQ(laid[1], 15);
  EXPECT_FLOAT_EQ(laid[3], 15);
  EXPECT_EQ(grain(read[1]), (std::array<float, 4>{150, 25, 110, 5}));
}

// The golden files of the record forms: tests/golden/<name>. With
// PROTAMSU_WRITE_GOLDEN set the test writes them instead of reading them.
std::string GoldenPath(const std::string& name) {
  const char* root = std::getenv("PROTAMSU_SOURCE_DIR");
  return std::string(root ? root : ".") + "/cad/files/tests/golden/" + name;
}
void ExpectGolden(const std::string& name, const std::string& bytes) {
  if (std::getenv("PROTAMSU_WRITE_GOLDEN")) {
    std::ofstream(GoldenPath(name), std::ios::binary) << bytes;
    return;
  }
  std::ifstream in(GoldenPath(name), std::ios::binary);
  EXPECT_EQ(bytes, std::string(std::istreambuf_iterator<char>(in), {})) << name;
}

// A size table of two sizes and one code.
void TwoSizes(Program& p) {
  grading::SizeTable& t = p.sizeTable;
  t.SizeCount = 2;
  t.SizeNames = {"36", "38"};
  t.CodeCount = 1;
  t.CodeNames = {"Waist"};
  t.Value(1, 1) = 70;
  t.Value(1, 2) = 74.5f;
  t.CurrentSize = t.BaseSize = 1;
  grading::BuildUsedSizeList(p);
}

TEST_F(FilesTest, TheDrawingOfEveryFormWritesItsGoldenFile) {
  DrawEveryForm();
  Save("Every.Gph");
  ExpectGolden("Every.Gph", Bytes("Every.Gph"));
}

// Embedded settings and size table, the style and exchange names and the
// grading methods.
TEST_F(FilesTest, EmbeddedBlocksCarryTheDrawingsUnitsAndSizesNotThisMachinesDevices) {
  DrawEveryForm();
  TwoSizes(p);
  p.settings.UnitName = "in";
  p.settings.UnitFactor = 25.4f;
  p.files.IncludeSetup = p.files.IncludeSize = 1;
  p.files.StyleName = "Coat";
  p.files.ExchangeBaseName = "Ex";
  p.pieces.PieceGradeMethod = 1;
  Save("Embedded.Gph");
  const std::string saved = Bytes("Embedded.Gph");
  ExpectGolden("Embedded.Gph", saved);
  const std::vector<std::string> lines = Lines(saved);
  EXPECT_EQ(lines[0], "6,\"Setup.set\",\"Size.siz\",\"\"");
  EXPECT_EQ(lines[1], "999,\"Start Save Setup File\"");
  EXPECT_TRUE(Has(lines, "0,0,0,\"Coat\",\"Ex\",\"\""));
  EXPECT_TRUE(Has(lines, "0,-2,0,1,0,0"));

  // Another machine's values: its units are the drawing's, its devices stay.
  p.settings.UnitName = "cm";
  p.settings.UnitFactor = 10;
  p.settings.PlotterSetupTable[1].Path = "\\\\server\\plot";
  p.settings.PlotFolder = "C:\\Plots\\";
  p.files.IncludeSetup = p.files.IncludeSize = 0;
  p.pieces.PieceGradeMethod = 0;
  grading::ClearSizeTables(p, 1);
  p.store.DrawingChanged = 0;
  Open("Embedded.Gph");
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(p.settings.UnitName, "in");
  EXPECT_EQ(p.settings.UnitFactor, 25.4f);
  EXPECT_EQ(p.settings.PlotterSetupTable[1].Path, "\\\\server\\plot");
  EXPECT_EQ(p.settings.PlotFolder, "C:\\Plots\\");
  EXPECT_EQ(p.files.IncludeSetup, 1);
  EXPECT_EQ(p.files.IncludeSize, 1);
  EXPECT_EQ(p.sizeTable.SizeCount, 2);
  EXPECT_EQ(p.sizeTable.Value(1, 2), 74.5f);
  EXPECT_EQ(p.files.StyleName, "Coat");
  EXPECT_EQ(p.pieces.PieceGradeMethod, 1);
  p.settings.PlotterSetupTable[1].Path.clear();
  p.settings.PlotFolder = std::string(settings::kDefaultPlotFolder);
  Save("Again.Gph");
  EXPECT_EQ(Bytes("Again.Gph"), saved);
}

// A drawing never names a size file that does not hold its table: a table
// not written to its file goes into the drawing for that save, as "Include
// Sizes" writes it, the size file stays as it was, and the drawing opens
// with its sizes when nothing of them is in memory.
TEST_F(FilesTest, ASizeTableNotInItsFileGoesIntoTheDrawing) {
  DrawEveryForm();
  const fs::path sizes = drive / "ProTamsu" / "DazEdev" / "Size";
  fs::create_directories(sizes / "Folder.siz");
  const struct {
    const char* what;
    const char* file;  // the table's file in the Size folder
    int16_t modified, answer;
    bool embedded;
  } kCases[] = {
      {"No to saving the size file", "Size.siz", 1, ui::kAnswerNo, true},
      {"Yes, and the size file cannot be written", "Folder.siz", 1, ui::kAnswerYes, true},
      {"a table unchanged whose file is not there", "Gone.siz", 0, ui::kAnswerNo, true},
      {"Yes, and the size file written", "Own.siz", 1, ui::kAnswerYes, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    TwoSizes(p);
    p.sizeTable.SizeFilePath = std::string("C:\\ProTamsu\\DazEdev\\Size\\") + c.file;
    p.sizeTable.SizeModified = c.modified;
    p.files.IncludeSize = 0;
    messageRecorder.answer = c.answer;
    Save("Flap.Gph");
    const std::vector<std::string> lines = Lines(Bytes("Flap.Gph"));
    ASSERT_GE(lines.size(), 2u);
    const std::string ref = c.embedded ? std::string(c.file) : p.sizeTable.SizeFilePath;
    EXPECT_EQ(lines[0], "6,\"C:\\ProTamsu\\DazEdev\\Setup\\Setup.set\",\"" + ref + "\",\"\"");
    EXPECT_EQ(Bytes("Flap.Gph").find("Waist") != std::string::npos, c.embedded) << "the table in the drawing";
    EXPECT_EQ(p.files.IncludeSize, 0) << "for that save only";
    if (std::string(c.file) == "Size.siz") {
      EXPECT_FALSE(fs::exists(sizes / "Size.siz")) << "the size file stays as it was";
      EXPECT_EQ(p.sizeTable.SizeModified, 1);
    }
    // Nothing of the sizes in memory: the drawing brings its own.
    grading::ClearSizeTables(p, 1);
    p.sizeTable.SizeFilePath = "C:\\ProTamsu\\DazEdev\\Size\\Size.siz";
    if (!c.embedded) fs::remove(sizes / c.file);
    p.store.DrawingChanged = 0;
    messages.clear();
    Open("Flap.Gph");
    EXPECT_EQ(p.sizeTable.SizeCount, c.embedded ? 2 : 0);
    if (c.embedded) {
      EXPECT_EQ(p.sizeTable.Value(1, 2), 74.5f);
      EXPECT_EQ(grading::CodeName(p, 1), "Waist");
    }
    p.files.IncludeSize = 0;
    p.files.GraphFileName.clear();
    fs::remove(graph / "Flap.Gph");
  }
}

// A golden file opened and saved again gives its own bytes.
TEST_F(FilesTest, GoldenFilesOpenAndSaveToTheirOwnBytes) {
  for (const char* name : {"Every.Gph", "Embedded.Gph"}) {
    SCOPED_TRACE(name);
    std::ifstream in(GoldenPath(name), std::ios::binary);
    const std::string golden{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(golden.empty());
    PutGraph(name, golden);
    p.store.DrawingChanged = 0;
    Open(name);
    EXPECT_TRUE(messages.empty());
    fs::remove(graph / "Copy.Gph");  // the copy of the file before: another drawing's
    Save("Copy.Gph");
    EXPECT_EQ(Bytes("Copy.Gph"), golden);
  }
}

TEST_F(FilesTest, TheSaveNameTakesItsExtensionFromTheFileNamesLastDot) {
  const struct {
    const char* in;
    const char* out;
  } kCases[] = {
      {"C:\\G\\coat", "C:\\G\\coat.Gph"},     {"C:\\G\\coat.Gph", "C:\\G\\coat.Gph"},
      {"C:\\G\\coat.gph", "C:\\G\\coat.gph"}, {"C:\\G\\coat.txt", "C:\\G\\coat.Gph"},
      {"C:\\G.v2\\coat", "C:\\G.v2\\coat.Gph"}, {"C:\\G\\coat.", "C:\\G\\coat.Gph"},
      {"C:\\G\\a.b.Gam", "C:\\G\\a.b.Gph"},
  };
  for (const auto& c : kCases) EXPECT_EQ(GraphFileWithExtension(c.in), c.out) << c.in;
}

TEST_F(FilesTest, CancelledDialogsChangeNothing) {
  DrawEveryForm();
  p.files.GraphFileName = Path("Old.Gph");
  t.windows.ExpectFileCancel();
  SaveGraphFile(p);
  EXPECT_TRUE(fs::is_empty(graph));
  EXPECT_EQ(p.files.GraphFileName, Path("Old.Gph"));
  EXPECT_NE(p.store.DrawingChanged, 0);

  const std::string before = store::DumpStore(p);
  messageRecorder.answer = 6;  // the changes may go
  t.windows.ExpectFileCancel();
  OpenGraphFile(p, 1);
  EXPECT_EQ(store::DumpStore(p), before);
  EXPECT_EQ(p.files.GraphFileName, Path("Old.Gph"));
}

TEST_F(FilesTest, UnsavedChangesAreAskedOnceAndNoKeepsTheDrawing) {
  DrawEveryForm();
  Save("A.Gph");
  const std::string saved = DumpLayer(2);
  command::SelectLayer(p, 2, 0);
  store::AddPoint(p, store::ElemPoint, 9, 9, 0, 0);
  command::SelectLayer(p, 8, 0);
  const std::string changed = store::DumpStore(p);
  messageRecorder.answer = 7;
  OpenDrawingFile(p, Path("A.Gph"));
  EXPECT_EQ(messages, std::vector<int16_t>{words::kMsgOpenOverUnsaved});
  EXPECT_EQ(store::DumpStore(p), changed);

  messages.clear();
  messageRecorder.answer = 6;
  OpenDrawingFile(p, Path("A.Gph"));
  EXPECT_EQ(messages, std::vector<int16_t>{words::kMsgOpenOverUnsaved});
  EXPECT_NE(DumpLayer(8).find("point 2 type 21 (5.5, -6.25)"), std::string::npos);
  // The point added after the save is gone; the points saved are back.
  EXPECT_EQ(DumpLayer(2).substr(0, DumpLayer(2).find("object")), saved.substr(0, saved.find("object")));
}

TEST_F(FilesTest, AMissingTruncatedOrDamagedFileLeavesTheDrawing) {
  Save("Blank.Gph");  // a drawing with nothing drawn
  DrawEveryForm();
  Save("Good.Gph");
  const std::string good = Bytes("Good.Gph");
  PutGraph("Cut.Gph", good.substr(0, good.size() / 2));
  // An empty file, or one cut after its first line, is no empty drawing.
  PutGraph("Empty.Gph", "");
  PutGraph("FirstLine.Gph", good.substr(0, good.find("\r\n") + 2));
  PutGraph("FirstLineCut.Gph", good.substr(0, good.find("\r\n")));
  PutGraph("Junk.Gph", "6,\"a\",\"b\",\"\"\r\nnot a record\r\n");
  PutGraph("Big.Gph", "6,\"\",\"\",\"\"\r\n1,0,0,99999,0,0\r\n");
  p.files.GraphFileName = Path("Good.Gph");
  p.store.DrawingChanged = 0;
  const std::string before = store::DumpStore(p);
  const std::string journal = Read("Layer8.Mac");
  for (const char* name :
       {"Missing.Gph", "Cut.Gph", "Junk.Gph", "Big.Gph", "Empty.Gph", "FirstLine.Gph", "FirstLineCut.Gph"}) {
    SCOPED_TRACE(name);
    messages.clear();
    messageTexts.clear();
    p.files.GraphFileName = Path(name);
    UpdateRecentGraphMenu(p, 1);
    p.files.GraphFileName = Path("Good.Gph");
    OpenDrawingFile(p, Path(name));
    ASSERT_EQ(messages, std::vector<int16_t>{1000});
    EXPECT_NE(messageTexts[0].find(Path(name)), std::string::npos) << messageTexts[0];
    EXPECT_EQ(store::DumpStore(p), before);
    EXPECT_EQ(Read("Layer8.Mac"), journal);
    EXPECT_NE(Recent(1), Path(name));  // off the recent list
    EXPECT_EQ(p.files.GraphFileName, Path("Good.Gph")) << "the name of the drawing shown is kept";
  }
  // The drawing with nothing drawn is no damaged file.
  messages.clear();
  p.store.DrawingChanged = 0;
  Open("Blank.Gph");
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(p.files.GraphFileName, Path("Blank.Gph"));
}

// The drawing's work files are set aside before an open changes anything:
// a disk that cannot take their copies refuses the open, naming the file,
// and the drawing, its journals and its texts stay as they were.
TEST_F(FilesTest, AnOpenThatCannotSetTheDrawingAsideChangesNothing) {
  DrawEveryForm();
  Save("Good.Gph");
  const std::string before = store::DumpStore(p), journal = Read("Layer8.Mac"), texts = Read("Text.fil");
  ASSERT_GT(texts.size(), 100u);
  messages.clear();
  messageTexts.clear();
  {
    const protamsu::testing::FullDisk disk(100);
    Open("Good.Gph");
  }
  ASSERT_EQ(messages, std::vector<int16_t>{words::kMsgPreparedError});
  EXPECT_NE(messageTexts[0].find(Path("Good.Gph")), std::string::npos) << messageTexts[0];
  EXPECT_NE(messageTexts[0].find("cannot be set aside"), std::string::npos) << messageTexts[0];
  EXPECT_EQ(store::DumpStore(p), before);
  EXPECT_EQ(Read("Layer8.Mac"), journal);
  EXPECT_EQ(Read("Text.fil"), texts);
  EXPECT_FALSE(fs::exists(temp / "Held1")) << "no copy left behind";
  // With room for the copies the same file opens.
  messages.clear();
  Open("Good.Gph");
  EXPECT_TRUE(messages.empty()) << messageTexts[0];
  EXPECT_EQ(store::CheckRing(p), "");
}

// A drawing opened by name (a recent drawing) that does not come in keeps
// the name of the drawing shown: the next Save proposes that drawing's own
// file and writes it, and the file that did not open stays byte for byte.
TEST_F(FilesTest, ADrawingThatDoesNotOpenByNameLeavesTheNameForTheNextSave) {
  DrawEveryForm();
  Save("Good.Gph");
  const std::string good = Bytes("Good.Gph");
  const std::string head = "6,\"\",\"\",\"\"\r\n0,0,0,\"\",\"\",\"\"\r\n";
  const auto points = [](int layer, int n) {
    std::string s = "1,0,0," + std::to_string(layer) + ",0,0\r\n8,0,0,0,0,0\r\n";
    for (int k = 0; k < n; ++k) s += "21,0,0," + std::to_string(k % 500) + ",1.5,0\r\n";
    return s + "0,0,0,0,0,0\r\n";
  };
  std::string stepFails = good;
  const std::string step = "0,\"Pt_Absolute\",1,1,2";
  ASSERT_NE(stepFails.find(step), std::string::npos);
  stepFails.replace(stepFails.find(step), step.size(), "0,\"Pt_Absolute\",99,1,2");
  const struct {
    const char* what;
    std::string bytes;
    int16_t answer;  // to dropping the unsaved changes
    bool fullDisk;
    int16_t told;    // the message of the refusal; 0 none
  } kCases[] = {
      {"No to dropping the changes", good, ui::kAnswerNo, false, 0},
      {"a file past the store", head + points(1, 32767) + points(2, 32767), ui::kAnswerYes, false,
       words::kMsgPastTheStore},
      {"a damaged file", good.substr(0, good.size() / 2), ui::kAnswerYes, false, words::kMsgPreparedError},
      {"a journal that no longer replays", stepFails, ui::kAnswerYes, false, words::kMsgReplayCut},
      {"a full disk", good, ui::kAnswerYes, true, words::kMsgPreparedError},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    // A change after the save: the drawing has something to lose.
    command::SelectLayer(p, 2, 0);
    store::AddPoint(p, store::ElemPoint, 9, 9, 0, 0);
    command::SelectLayer(p, 8, 0);
    const std::string shown = store::DumpStore(p);
    PutGraph("Big.Gph", c.bytes);
    p.files.GraphFileName = Path("Big.Gph");  // a recent drawing
    UpdateRecentGraphMenu(p, 1);
    p.files.GraphFileName = Path("Good.Gph");
    messages.clear();
    messageTexts.clear();
    messageRecorder.answer = c.answer;
    {
      const protamsu::testing::FullDisk disk(100, c.fullDisk);
      EXPECT_FALSE(OpenDrawingFile(p, Path("Big.Gph")));
    }
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(), words::kMsgOpenOverUnsaved);
    if (c.told != 0) {
      EXPECT_EQ(messages.back(), c.told) << messageTexts.back();
    }
    if (c.told == 0) {
      EXPECT_EQ(messages.size(), 1u) << ::testing::PrintToString(messages);
    }
    EXPECT_EQ(p.files.GraphFileName, Path("Good.Gph"));
    EXPECT_EQ(Main().caption, Path("Good.Gph") + " - Tamsu");
    // A refused file leaves the recent drawings, the drawing's own stays.
    std::vector<std::string> recent;
    for (int k = 1; k <= 4; ++k) recent.push_back(Recent(k));
    EXPECT_EQ(std::count(recent.begin(), recent.end(), Path("Big.Gph")), c.told != 0 ? 0 : 1);
    EXPECT_EQ(std::count(recent.begin(), recent.end(), Path("Good.Gph")), 1);
    EXPECT_EQ(store::DumpStore(p), shown);
    // The next Save proposes the drawing's own file and writes it unasked.
    messages.clear();
    Save("Good.Gph");
    ASSERT_FALSE(t.windows.log.empty());
    EXPECT_EQ(t.windows.log.back().file.fileName, "Good.Gph");
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(Bytes("Big.Gph"), c.bytes) << "the file that did not open";
  }
  // The same file whole opens, and the drawing takes its name.
  PutGraph("Big.Gph", good);
  messageRecorder.answer = ui::kAnswerYes;
  EXPECT_TRUE(OpenDrawingFile(p, Path("Big.Gph")));
  EXPECT_EQ(p.files.GraphFileName, Path("Big.Gph"));
}

// A save asks before it writes over a file other than the drawing's own;
// No leaves that file as it was and the drawing's name as it was.
TEST_F(FilesTest, ASaveOverAnotherFileAsksAndNoKeepsIt) {
  DrawEveryForm();
  PutGraph("Other.Gph", "another drawing");
  Save("Mine.Gph");
  EXPECT_TRUE(messages.empty()) << "a new file is not asked about";
  messages.clear();
  Save("Mine.Gph");
  EXPECT_TRUE(messages.empty()) << "the drawing's own file is not asked about";
  const struct {
    const char* typed;  // in the dialog
    int16_t answer;
    bool replaced;
  } kCases[] = {{"Other.Gph", ui::kAnswerNo, false}, {"OTHER", ui::kAnswerNo, false}, {"Other.Gph", ui::kAnswerYes, true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.typed);
    PutGraph("Other.Gph", "another drawing");
    messages.clear();
    messageTexts.clear();
    messageRecorder.answer = c.answer;
    p.files.GraphFileName = Path("Mine.Gph");
    Save(c.typed);
    ASSERT_EQ(messages, std::vector<int16_t>{words::kMsgReplaceFile});
    EXPECT_EQ(messageTexts[0], GraphFileWithExtension(Path(c.typed)));
    EXPECT_EQ(Bytes("Other.Gph") == "another drawing", !c.replaced);
    EXPECT_EQ(p.files.GraphFileName, c.replaced ? Path("Other.Gph") : Path("Mine.Gph"));
  }
}

// The Open dialog takes a name typed without an extension as the drawing a
// save of that name wrote.
TEST_F(FilesTest, AnOpenOfANameWithoutExtensionOpensItsGph) {
  DrawEveryForm();
  Save("Flap");
  ASSERT_FALSE(Bytes("Flap.Gph").empty());
  p.store.DrawingChanged = 0;
  messages.clear();
  Open("Flap");
  EXPECT_TRUE(messages.empty()) << messageTexts.front();
  EXPECT_EQ(p.files.GraphFileName, Path("Flap.Gph"));
  EXPECT_EQ(t.windows.log.back().file.defaultExt, "Gph");
}

// Each case damages one record of a good file: a service record of a type
// its object does not keep there (its attribute would be taken as the
// section's end, an element anywhere in the ring), or a version the reader
// does not know.
TEST_F(FilesTest, DamagedServiceRecordsAndUnknownVersionsLeaveTheDrawingAndNameTheFile) {
  DrawEveryForm();
  Save("Good.Gph");
  const std::string good = Bytes("Good.Gph");
  const struct {
    const char* what;
    const char* from;
    const char* to;
    const char* said = nullptr;  // a part of the message, where the case says it
  } kCases[] = {
      {"pattern service 2 as a vertex", "2,7,3,0,0,0\r\n2,0,0,0,0,0", "2,7,3,0,0,0\r\n31,0,0,0,0,0"},
      {"pattern service 4 as a vertex", "2,0,0,0,0,0\r\n31,", "31,0,0,0,0,0\r\n31,",
       "service element 4 of an object of kind 2 has type 31"},
      {"a layer header naming layer 13", "1,0,0,8,0,0", "1,0,0,13,0,0", "names layer 13."},
      {"a layer header naming layer 0", "1,0,0,2,0,0", "1,0,0,0,0,0", "names layer 0."},
      {"piece outline end naming element 8", "6,8,4,0,0,0", "9,8,4,0,0,0"},
      {"text outline end naming element 3", "4,5,1,0,0,0\r\n4,0,0,0,0,0", "4,5,1,0,0,0\r\n62,3,0,0,0,0"},
      {"dimension vertex section as data", "3,6,2,0,0,0", "41,6,2,0,0,0"},
      {"version 7", "6,\"C:", "7,\"C:"},
      {"version 9", "6,\"C:", "9,\"C:"},
      {"version -1", "6,\"C:", "-1,\"C:"},
      // Element types no element has.
      {"a point of type -3", "8,0,0,0,0,0\r\n21,", "8,0,0,0,0,0\r\n-3,"},
      {"a point of type 8000", "8,0,0,0,0,0\r\n21,", "8,0,0,0,0,0\r\n8000,"},
      {"a vertex of type 8000", "\r\n31,", "\r\n8000,"},
      // A point list opened by no code the reader knows.
      {"a point list of code -3", "\r\n8,0,0,0,0,0\r\n", "\r\n-3,0,0,0,0,0\r\n"},
      {"a point list of code 13", "\r\n8,0,0,0,0,0\r\n", "\r\n13,0,0,0,0,0\r\n"},
      {"a point list of code 8000", "\r\n8,0,0,0,0,0\r\n", "\r\n8000,0,0,0,0,0\r\n"},
  };
  p.files.GraphFileName = Path("Good.Gph");
  p.store.DrawingChanged = 0;
  const std::string before = store::DumpStore(p);
  const std::string journal = Read("Layer8.Mac");
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    std::string bad = good;
    const size_t at = bad.find(c.from);
    ASSERT_NE(at, std::string::npos);
    bad.replace(at, std::string(c.from).size(), c.to);
    PutGraph("Bad.Gph", bad);
    messages.clear();
    messageTexts.clear();
    OpenDrawingFile(p, Path("Bad.Gph"));
    ASSERT_EQ(messages, std::vector<int16_t>{1000});
    EXPECT_NE(messageTexts[0].find(Path("Bad.Gph")), std::string::npos) << messageTexts[0];
    // The line of the damaged record.
    const std::string line = "(line " + std::to_string(std::count(bad.begin(), bad.begin() + at, '\n') + 1) + ")";
    const std::string next = "(line " + std::to_string(std::count(bad.begin(), bad.begin() + at, '\n') + 2) + ")";
    EXPECT_TRUE(messageTexts[0].find(line) != std::string::npos || messageTexts[0].find(next) != std::string::npos)
        << messageTexts[0];
    if (c.said) { EXPECT_NE(messageTexts[0].find(c.said), std::string::npos) << messageTexts[0]; }
    EXPECT_EQ(store::DumpStore(p), before);
    EXPECT_EQ(store::CheckRing(p), "");
    EXPECT_EQ(Read("Layer8.Mac"), journal);
  }
  // Blank lines before the damaged record do not move the line told.
  std::string spaced = good;
  const size_t at = spaced.find("\r\n31,");
  spaced.replace(at, 5, "\r\n\r\n \r\n8000,");
  PutGraph("Bad.Gph", spaced);
  messages.clear();
  messageTexts.clear();
  OpenDrawingFile(p, Path("Bad.Gph"));
  ASSERT_EQ(messages, std::vector<int16_t>{1000});
  const std::string line = "(line " + std::to_string(std::count(spaced.begin(), spaced.begin() + at, '\n') + 4) + ")";
  EXPECT_NE(messageTexts[0].find(line), std::string::npos) << messageTexts[0];
  // The data a dimension keeps in its services, of a type of its own, opens;
  // so do a file of version 0 (the current one) and a digitized piece (kind
  // 7), whose services are a piece's.
  std::string digitized = good;
  for (const char* record : {"6,11,3,0,0,0", "6,8,4,0,0,0", "6,0,0,0,0,0", "6,0,0,0,0,1", "6,11,25003,"}) {
    const size_t piece = digitized.find(std::string("\r\n") + record);
    ASSERT_NE(piece, std::string::npos) << record;
    digitized[piece + 2] = '7';
  }
  PutGraph("Digitized.Gph", digitized);
  PutGraph("Version0.Gph", "0" + good.substr(good.find(',')));
  for (const char* name : {"Good.Gph", "Version0.Gph", "Digitized.Gph"}) {
    messages.clear();
    Open(name);
    EXPECT_TRUE(messages.empty()) << name << ": " << messageTexts.front();
    EXPECT_EQ(store::CheckRing(p), "") << name;
  }
}

// A text's outline section ends at service element 2, which holds the
// text's parameters (type 51): the end goes into the file as a place, not
// as an element id of this drawing, and the store rebuilds it on reading.
TEST_F(FilesTest, ATextsOutlineSectionSurvivesSaveAndReopen) {
  command::SelectLayer(p, 2, 0);
  store::BeginObject(p, store::KindText);
  const int16_t h = p.store.CurrentObject;
  for (int k = 2; k <= 4; ++k) p.store.ElemType[store::ServiceElement(p.store, h, k)] = store::ElemTextAnchor;
  Vertex(store::ElemTextAnchor, Text("AB"), 2, 0.7f);
  Vertex(store::ElemOutlineVertex, 1, 2, 0);
  Vertex(store::ElemOutlineVertex, 3, 2, 1);
  p.store.CurrentObject = 0;
  command::SelectLayer(p, 8, 0);
  ASSERT_EQ(store::CheckRing(p), "");
  // The anchor's X is a text record, numbered anew on reading.
  auto withoutAnchor = [this] {
    std::string layer = DumpLayer(2);
    const size_t at = layer.find("    vertex 1 type 51");
    if (at != std::string::npos) layer.erase(at, layer.find('\n', at) - at);
    return layer;
  };
  const std::string layer2 = withoutAnchor();
  Save("Text.Gph");
  const std::string first = Bytes("Text.Gph");
  EXPECT_TRUE(Has(Lines(first), "51,7,10002,0,0,0")) << first;  // the outline ends at the object's place 7
  p.store.DrawingChanged = 0;
  Open("Text.Gph");
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(store::CheckRing(p), "");
  EXPECT_EQ(withoutAnchor(), layer2);
  const int16_t anchor = p.store.ElemNext[store::ServiceElement(p.store, p.layers.LayerObjectFirst[2], 4)];
  EXPECT_EQ(geomutil::ReadTextRecord(p, p.store.ElemX[anchor]), "AB");
  Save("Text2.Gph");
  EXPECT_EQ(Bytes("Text2.Gph"), first);
}

TEST_F(FilesTest, AFailedSaveKeepsTheOldFileAndTheUnsavedMark) {
  DrawEveryForm();
  Save("Keep.Gph");
  const std::string old = Bytes("Keep.Gph");
  command::SelectLayer(p, 2, 0);
  store::AddPoint(p, store::ElemPoint, 9, 9, 0, 0);
  command::SelectLayer(p, 8, 0);
  // On a full disk, and with a journal that cannot be read: the box names
  // the file and what was wrong.
  for (const bool full : {true, false}) {
    SCOPED_TRACE(full ? "full disk" : "no journal");
    messages.clear();
    messageTexts.clear();
    if (!full) fs::remove(temp / "Layer8.Mac");
    {
      const protamsu::testing::FullDisk disk(static_cast<rlim_t>(old.size() / 2), full);
      Save("Keep.Gph");
    }
    ASSERT_EQ(messages, std::vector<int16_t>{370});
    EXPECT_NE(messageTexts[0].find(Path("Keep.Gph")), std::string::npos) << messageTexts[0];
    EXPECT_NE(messageTexts[0].find(full ? "Disk full" : "File not found"), std::string::npos) << messageTexts[0];
    EXPECT_EQ(Bytes("Keep.Gph"), old);
    EXPECT_NE(p.store.DrawingChanged, 0);
    EXPECT_EQ(fs::directory_iterator(graph)->path().filename(), "Keep.Gph") << "no temporary file is left";
  }

  messages.clear();
  t.windows.ExpectFile("C:\\ProTamsu\\NoSuchFolder\\Coat.Gph");
  SaveGraphFile(p);
  EXPECT_EQ(messages, std::vector<int16_t>{370});
  // A drawing not written is not offered among the recent ones.
  for (int k = 1; k <= 4; ++k) EXPECT_NE(Recent(k), "C:\\ProTamsu\\NoSuchFolder\\Coat.Gph") << k;
}

// Saving a drawing whose size table was edited, answering Yes to saving the
// table too, on a size file that cannot be written (a folder in its place)
// and on a full disk (a file size limit stands in): the table stays as
// edited and marked, message 1000 names the size file, the old file stays.
TEST_F(FilesTest, ASizeTableThatCannotBeSavedWithTheDrawingStaysAsEdited) {
  DrawEveryForm();
  const fs::path sizes = drive / "ProTamsu" / "DazEdev" / "Size";
  fs::create_directories(sizes / "Folder.siz");
  const std::string old = "6\r\n1,1,1,0,10,0,0\r\n\"S\"\r\n\"Old\"\r\n5\r\n";
  tempDrive.Put(sizes / "Size.siz", old);
  grading::SizeTable& table = p.sizeTable;
  for (const char* name : {"Folder.siz", "Size.siz"}) {
    SCOPED_TRACE(name);
    const bool full = std::string(name) == "Size.siz";
    table.SizeFilePath = std::string("C:\\ProTamsu\\DazEdev\\Size\\") + name;
    table.SizeCount = 30;
    table.CodeCount = 1;
    table.SizeNames.assign(30, "S");
    for (int16_t z = 1; z <= 30; ++z) table.SizeNames[static_cast<size_t>(z - 1)] += std::to_string(z);
    table.CodeNames = {"Chest"};
    table.Value(1, 2) = 99;
    table.SizeModified = 1;
    messages.clear();
    messageTexts.clear();
    messageRecorder.answer = 6;  // Yes: save the table too
    t.windows.ExpectFile(Path("Sized.Gph"));
    {
      const protamsu::testing::FullDisk disk(200, full);
      SaveGraphFile(p);
    }
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[1], 1000);
    EXPECT_NE(messageTexts[1].find(name), std::string::npos) << messageTexts[1];
    EXPECT_EQ(table.SizeCount, 30);
    EXPECT_EQ(table.Value(1, 2), 99.0f);
    EXPECT_EQ(grading::CodeName(p, 1), "Chest");
    EXPECT_EQ(table.SizeModified, 1);
    EXPECT_EQ(ReadHost(sizes / "Size.siz"), old);
  }
}

// The drawing's own size table is the main one, whichever table the size
// window has active: a save with Yes writes the main table into the size
// file, and an open reads the drawing's table into the main one, which the
// next switch of tables keeps.
TEST_F(FilesTest, ASaveOrAnOpenTakesTheMainSizeTableWhileAnExtraOneIsActive) {
  DrawEveryForm();
  fs::create_directories(drive / "ProTamsu" / "DazEdev" / "Size");
  grading::SizeTable& table = p.sizeTable;
  // The main sizes combine the two extra tables' (2 by 3); its code Hip is
  // 106 in "170-92" or `hip` in another table in hand.
  auto extraActive = [&](float hip) {
    auto& x = p.grading.ExtraSizeTables;
    x[0].ExtraSizeCount = 2;
    x[0].ExtraSizeNames = {"160", "170"};
    x[0].ExtraCodeCount = 1;
    x[0].ExtraCodeNames = {"Chest"};
    x[0].Value(1, 2) = 84;
    x[0].ExtraCurrentSize = x[0].ExtraBaseSize = 1;
    x[1].ExtraSizeCount = 3;
    x[1].ExtraSizeNames = {"84", "88", "92"};
    x[1].ExtraCodeCount = 1;
    x[1].ExtraCodeNames = {"Waist"};
    x[1].ExtraCurrentSize = x[1].ExtraBaseSize = 1;
    table.SizeCount = 6;
    table.SizeNames = {"160-84", "160-88", "160-92", "170-84", "170-88", "170-92"};
    table.CodeCount = 1;
    table.CodeNames = {"Hip"};
    table.Value(1, 6) = hip;
    table.CurrentSize = table.BaseSize = 1;
    grading::SwitchSizeTable(p, 1);
    ASSERT_EQ(table.ActiveSizeTable, 1);
    ASSERT_EQ(table.SizeCount, 2);
  };
  auto hipOf170_92 = [&] {
    for (int16_t z = 1; z <= table.SizeCount; ++z)
      if (grading::SizeName(p, z) == "170-92") return table.Value(1, z);
    return -1.0f;
  };
  table.SizeFilePath = "C:\\ProTamsu\\DazEdev\\Size\\Own.siz";
  extraActive(106);
  table.SizeModified = 1;
  messageRecorder.answer = 6;  // Yes: save the table too
  Save("Own.Gph");
  EXPECT_EQ(messages, std::vector<int16_t>{70});
  EXPECT_EQ(table.ActiveSizeTable, 0);
  EXPECT_EQ(table.SizeCount, 6);
  const std::string written = ReadHost(drive / "ProTamsu" / "DazEdev" / "Size" / "Own.siz");
  EXPECT_NE(written.find("\"Hip\""), std::string::npos) << written;
  EXPECT_NE(written.find("\"170-92\""), std::string::npos) << written;
  // With the two extra tables it combines, which the size window reads back.
  EXPECT_NE(written.find("\"Chest\""), std::string::npos) << written;
  EXPECT_NE(written.find("\"Waist\""), std::string::npos) << written;

  // Another table in hand, an extra one active: the open brings the drawing's.
  table.SizeFilePath = "C:\\ProTamsu\\DazEdev\\Size\\Other.siz";
  extraActive(5);
  Open("Own.Gph");
  EXPECT_EQ(table.ActiveSizeTable, 0);
  grading::SwitchSizeTable(p, 1);
  grading::SwitchSizeTable(p, 0);
  EXPECT_EQ(table.SizeCount, 6);
  EXPECT_EQ(hipOf170_92(), 106.0f);
}

// A save killed mid-way left its temporary file; the next save of that
// drawing takes it away and leaves another drawing's.
TEST_F(FilesTest, ASaveRemovesTheTemporaryFileAKilledSaveOfItLeft) {
  long gone = 0;  // pid_max: no process has it
  std::ifstream("/proc/sys/kernel/pid_max") >> gone;
  ASSERT_GT(gone, 1);
  const std::string stale = "Coat.Gph." + std::to_string(gone) + ".0.tmp";
  const std::string other = "Vest.Gph." + std::to_string(gone) + ".0.tmp";
  PutGraph(stale, "6,\"half");
  PutGraph(other, "6,\"half");
  DrawEveryForm();
  Save("Coat.Gph");
  EXPECT_TRUE(messages.empty());
  EXPECT_FALSE(fs::exists(graph / stale));
  EXPECT_TRUE(fs::exists(graph / other));
  EXPECT_TRUE(fs::exists(graph / "Coat.Gph"));
}

struct MergeRecorder : words::MessageRecorder {
  explicit MergeRecorder(Program& p) : p(p) {}
  int16_t Shown(int16_t n, std::string_view) override {
    shown.push_back(n);
    if (n == 1) {
      clashing = p.messages.ClashingLayer;
      suggested = p.messages.SuggestedLayer;
      p.messages.MessageInputText = reply;
    }
    return 6;
  }
  Program& p;
  std::string reply;
  std::vector<int16_t> shown;
  int16_t clashing = 0, suggested = 0;
};

TEST_F(FilesTest, AddingAFileWhoseLayerIsInUseAsksWhereItGoes) {
  DrawEveryForm();
  Save("Points.Gph");
  const struct {
    const char* reply;
    int16_t layer;
  } kCases[] = {{"3", 9}, {"13", 7}, {"", 8}, {"layer 8", 8}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.reply);
    // A fresh drawing: layer 8 with its two points.
    p.files.ResetDrawing = nullptr;
    p.store.DrawingChanged = 0;
    messageRecorder.answer = 6;
    Open("Points.Gph", 1);
    MergeRecorder rec{p};
    rec.reply = c.reply;
    p.messages.Recorder = &rec;
    Open("Points.Gph", 2);
    p.messages.Recorder = &messageRecorder;
    EXPECT_EQ(rec.shown, std::vector<int16_t>{1});
    EXPECT_EQ(rec.clashing, 8);
    EXPECT_EQ(rec.suggested, 7);
    const std::string journal = Read("Layer" + std::to_string(c.layer) + ".Mac");
    if (c.layer == 8) {
      EXPECT_NE(journal.find("-1000,1,0\r\n"), std::string::npos);
      EXPECT_NE(journal.find("-1001,0,0\r\n"), std::string::npos);
      EXPECT_EQ(p.layers.LayerPointCounter[8], 4);
    } else {
      EXPECT_EQ(journal.find("-1000,"), std::string::npos);
      EXPECT_EQ(p.layers.LayerPointCounter[c.layer], 2);
    }
    EXPECT_EQ(p.files.merge.MergeState, 0);
  }
}

TEST_F(FilesTest, AVersionFourJournalIsFramedForTheOldRules) {
  PutGraph("Old.Gph", "4,\"C:\\ProTamsu\\DazEdev\\Setup\\Setup.set\",\"C:\\ProTamsu\\DazEdev\\Size\\Size.siz\",\"\"\r\n"
                      "0,0,0,\"Shirt\",\"\",\"\"\r\n1,0,0,9,0,0\r\n-1,1,7\r\n\"0-0\"\r\n");
  messageRecorder.answer = 6;
  Open("Old.Gph");
  EXPECT_TRUE(messages.empty());
  const std::vector<std::string> j = Lines(Read("Layer9.Mac"));
  ASSERT_GE(j.size(), 3u);
  EXPECT_EQ(j[j.size() - 3], "-1002,4");
  EXPECT_EQ(j[j.size() - 2], "-1,1,7");
  EXPECT_EQ(j.back(), "-1002,6");
  EXPECT_EQ(p.files.StyleName, "Shirt");
  EXPECT_EQ(p.files.GraphFileVersion, 6);
}

TEST_F(FilesTest, TheRescueFileRestoresEachFlaggedJournal) {
  DrawEveryForm();
  const std::string layer8 = DumpLayer(8);
  fs::copy_file(temp / "Layer8.Mac", temp / "Layer8Temp.Mac");
  tempDrive.Put(temp / "Temp.Gph",
                "6,\"C:\\ProTamsu\\DazEdev\\Setup\\Setup.set\",\"C:\\ProTamsu\\DazEdev\\Size\\Size.siz\",\"\"\r\n"
                "0,-1,0,\"Coat\",\"\",\"C:\\ProTamsu\\Graph\\Coat.Gph\"\r\n0,1,0,0,0,0\r\n");
  messageRecorder.answer = 6;
  OpenDrawingFile(p, "C:\\ProTamsu\\Temp\\Temp.Gph");
  EXPECT_EQ(messages, std::vector<int16_t>{words::kMsgOpenOverUnsaved});
  EXPECT_EQ(DumpLayer(8), layer8);
  EXPECT_EQ(p.layers.LayerObjectFirst[2], 0) << "the free layers are not in the rescue file";
  EXPECT_EQ(p.files.GraphFileName, "C:\\ProTamsu\\Graph\\Coat.Gph");
  EXPECT_EQ(p.files.StyleName, "Coat");
  EXPECT_EQ(Main().caption, "C:\\ProTamsu\\Temp\\Temp.Gph - Tamsu");
}

TEST_F(FilesTest, APictureFieldGivesThePartsThatAreThere) {
  const PictureField two = SplitPictureField("C:\\P\\a.jpg,120,240");
  EXPECT_EQ(two.path, "C:\\P\\a.jpg");
  EXPECT_EQ(two.given, (std::array<bool, 4>{true, false, false, false}));
  EXPECT_EQ(two.values[0], 120);
  const PictureField four = SplitPictureField("C:\\P\\a.jpg,120,240,3000,2000");
  EXPECT_EQ(four.given, (std::array<bool, 4>{true, true, true, true}));
  EXPECT_EQ(four.values, (std::array<int16_t, 4>{120, 240, 3000, 2000}));
  EXPECT_EQ(SplitPictureField("C:\\P\\a.jpg").given, (std::array<bool, 4>{}));
}

// The journal rules both sides keep, on the lines after a command record.
TEST(JournalRules, MarkerAndFrameRunsAreReduced) {
  const auto texts = [](const std::vector<KeptLine>& kept) {
    std::vector<std::string> out;
    for (const KeptLine& k : kept) out.emplace_back(k.text);
    return out;
  };
  // After a line with "No=0": of No=0, No=0, UsPat=0, No=0 only the first
  // UsPat=0 line stays.
  EXPECT_EQ(texts(KeepJournalLines({"0,\"No=0 a\",3", "0,\"No=0 b\"", "0,\"No=0 c\"", "0,\"UsPat=0 d\"",
                                    "0,\"No=0 e\"", "3,1"})),
            (std::vector<std::string>{"0,\"No=0 a\",3", "0,\"UsPat=0 d\"", "3,1"}));
  // Runs of -1002 records keep their last.
  EXPECT_EQ(texts(KeepJournalLines({"0,\"Pt_Absolute\",1", "-1002,4", "-1002,6", "3,1"})),
            (std::vector<std::string>{"0,\"Pt_Absolute\",1", "-1002,6", "3,1"}));
  // A digitize block is copied whole, markers and all.
  const std::vector<std::string> block = {"0,\"Dgt_Begin\",1", "0,\"No=0\"", "0,\"No=0\"", " CE", "2,1"};
  const std::vector<KeptLine> kept = KeepJournalLines(block);
  EXPECT_EQ(texts(kept), block);
  EXPECT_FALSE(kept[1].renumber);
  // The block ends at its " CE" line: what follows is reduced, and
  // renumbered, again.
  // (The kept lines point into the lines given: those must outlive them.)
  const std::vector<std::string> lines = {"0,\"Dgt_Begin\",1", " CE", "0,\"No=0 a\"", "0,\"No=0 b\"", "3,1"};
  const std::vector<KeptLine> after = KeepJournalLines(lines);
  EXPECT_EQ(texts(after), (std::vector<std::string>{"0,\"Dgt_Begin\",1", " CE", "0,\"No=0 a\"", "3,1"}));
  EXPECT_TRUE(after[2].renumber);
  // A line remembered for two markers is kept once.
  EXPECT_EQ(texts(KeepJournalLines({"0,\"No=0 a\"", "0,\"UsPat=0 UsPcs=0 x\"", "3,1"})),
            (std::vector<std::string>{"0,\"No=0 a\"", "0,\"UsPat=0 UsPcs=0 x\"", "3,1"}));
  // Reducing again changes nothing.
  const std::vector<std::string> once = texts(KeepJournalLines({"0,\"No=0 a\"", "0,\"UsPcs=0 x\"", "0,\"UsPcs=0 y\""}));
  EXPECT_EQ(texts(KeepJournalLines(once)), once);
}

TEST_F(FilesTest, ThePreambleKeepsItsLastSixColourLinesAndEveryOtherLine) {
  command::SelectLayer(p, 8, 0);
  {
    vb::TextWriter w(store::LayerMacroFile(8), vb::TextWriter::Mode::Replace);
    for (int k = 0; k < 10; ++k) w.Print("-1," + std::to_string(k) + ",5");
    for (int k = 0; k < 30; ++k) w.Print("-21," + std::to_string(k) + ",3");
    w.Close();
  }
  const drafting::PaletteButton* b = drafting::FindButton(drafting::PointPalette(), "Absolute");
  Press(*b);
  run.Type("1,1");
  Save("Pre.Gph");
  ASSERT_TRUE(messages.empty());
  const std::vector<std::string> lines = Lines(Bytes("Pre.Gph"));
  size_t at = 0;
  while (lines[at] != "1,0,0,8,0,0") ++at;
  for (int k = 0; k < 6; ++k) EXPECT_EQ(lines[at + 1 + static_cast<size_t>(k)], "-1," + std::to_string(k + 4) + ",5");
  for (int k = 0; k < 30; ++k) EXPECT_EQ(lines[at + 7 + static_cast<size_t>(k)], "-21," + std::to_string(k) + ",3");
}

TEST_F(FilesTest, TheRecentDrawingsMoveUpAndFallOff) {
  for (const char* n : {"A", "B", "C", "D", "E"}) {
    p.files.GraphFileName = Path(n);
    UpdateRecentGraphMenu(p, 1);
  }
  auto list = [&] { return std::vector<std::string>{Recent(1), Recent(2), Recent(3), Recent(4)}; };
  EXPECT_EQ(list(), (std::vector<std::string>{Path("E"), Path("D"), Path("C"), Path("B")}));
  p.files.GraphFileName = Path("C");
  UpdateRecentGraphMenu(p, 1);
  EXPECT_EQ(list(), (std::vector<std::string>{Path("C"), Path("E"), Path("D"), Path("B")}));
  p.files.GraphFileName = Path("E");
  UpdateRecentGraphMenu(p, -1);
  EXPECT_EQ(list(), (std::vector<std::string>{Path("C"), Path("D"), Path("B"), ""}));
  EXPECT_FALSE(Main().Menu("FileName4").visible);
  p.files.GraphFileName.clear();
  UpdateRecentGraphMenu(p, 1);
  UpdateRecentGraphMenu(p, -1);
  EXPECT_EQ(list(), (std::vector<std::string>{Path("C"), Path("D"), Path("B"), ""}));
}

TEST_F(FilesTest, TheCaptionCarriesTheFileName) {
  Main().caption = "C:\\a.Gph - Tamsu";
  p.files.GraphFileName = "C:\\b.Gph";
  ShowFileNameInCaption(p);
  EXPECT_EQ(Main().caption, "C:\\b.Gph - Tamsu");
  p.files.GraphFileName.clear();
  ShowFileNameInCaption(p);
  EXPECT_EQ(Main().caption, " - Tamsu");
}

TEST(GraphFileParse, DamagedRecordsFailTheWholeFile) {
  for (const char* bytes : {"6,\"a\",\"b\",\"\"\r\n8,0,0,0,0,0\r\n21,5,1,0,0\r\n",  // a point list without its end
                            "6,\"Setup.set\",\"\",\"\"\r\n999,\"Start Save Setup File\"\r\n6\r\n",  // a block without end
                            "6,\"a\",\"b\",\"\"\r\n2,0,0,0,0,0\r\n2,0,0,0,0,0\r\n"}) {
    EXPECT_THROW(ParseGraphFile(bytes), vb::Error) << bytes;
  }
  EXPECT_THROW(ParseGraphFile(""), vb::Error);
}

}  // namespace
}  // namespace tamsu::files
