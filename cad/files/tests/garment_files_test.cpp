// The garment files for the marker program: the golden pair of a graded
// drawing (the marker program's tests read the same files), the division
// into garments, the turn to the grain line, the base and size names, and
// the runs that write nothing.
#include "cad/files/garment_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cad/files/tests/files_fixture.h"
#include "cad/grading/size_table.h"
#include "cad/store/size_cache.h"
#include "cad/translate/translate_state.h"
#include "cad/words/messages.h"
#include "testing/full_disk.h"

namespace tamsu::files {
namespace {

using testing::FilesTest;
namespace fs = std::filesystem;
namespace ui = platform::ui;

// testing/fixtures/garments/<name>, which the marker program's tests read
// too. With PROTAMSU_WRITE_GOLDEN set the test writes it.
std::string FixturePath(const std::string& name) {
  const char* root = std::getenv("PROTAMSU_SOURCE_DIR");
  return std::string(root ? root : ".") + "/testing/fixtures/garments/" + name;
}
void ExpectFixture(const std::string& name, const std::string& bytes) {
  if (std::getenv("PROTAMSU_WRITE_GOLDEN")) {
    std::ofstream(FixturePath(name), std::ios::binary) << bytes;
    return;
  }
  std::ifstream in(FixturePath(name), std::ios::binary);
  EXPECT_EQ(bytes, std::string(std::istreambuf_iterator<char>(in), {})) << name;
}

std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> out;
  for (size_t at = 0; at < bytes.size();) {
    const size_t end = bytes.find("\r\n", at);
    out.push_back(bytes.substr(at, end - at));
    if (end == std::string::npos) break;
    at = end + 2;
  }
  return out;
}

struct GarmentTest : FilesTest {
  fs::path garments = drive / "ProTamsu" / "Garment";
  void SetUp() override {
    FilesTest::SetUp();
    fs::create_directories(garments);
    grading::SizeTable& t = p.sizeTable;
    t.SizeCount = 2;
    t.SizeNames = {"36", "36/38"};
    t.CurrentSize = t.BaseSize = 1;
    grading::BuildUsedSizeList(p);
  }
  std::vector<std::string> categories = {"Front", "Lining", ""};
  std::string Garment(const std::string& name) const { return ReadHost(garments / name); }

  // A piece of the current layer: a w x h rectangle from (x0, 0) whose
  // first outline point is a curve end on line style 2, a seam when asked,
  // the grain at `angle`, `quantity` copies and a category label.
  int16_t Piece(float x0, float w, float h, float angle, float quantity, const std::string& category, bool seam = false) {
    store::BeginObject(p, store::KindPiece);
    const int16_t piece = p.store.CurrentObject;
    const float xs[] = {x0, x0 + w, x0 + w, x0}, ys[] = {0, 0, h, h};
    for (int k = 0; k < 4; ++k) {
      const int16_t v = Vertex(store::ElemOutlineVertex, xs[k], ys[k], k == 0 ? 11 : 1);
      p.store.ElemAttr[v] = 52;
    }
    if (seam)
      for (int k = 0; k < 4; ++k) Vertex(store::ElemSeamVertex, xs[k] - 1, ys[k] - 1, k == 0 ? 0 : 1);
    Vertex(store::ElemNotchVertex, x0, h / 2, 0);
    Vertex(store::ElemNotchVertex, x0 + 0.5f, h / 2, 1);
    Vertex(store::ElemPieceTextVertex, x0 + 1, 1, Text("Front'`0.5'`0'`" + std::to_string(x0 + 1) + "'`1"));
    store::ElementStore& s = p.store;
    s.ElemX[piece] = x0;
    s.ElemY[piece] = x0 + w;
    const int16_t s1 = store::ServiceElement(s, piece, 1), s2 = store::ServiceElement(s, piece, 2);
    const int16_t s3 = store::ServiceElement(s, piece, 3), s4 = store::ServiceElement(s, piece, 4);
    s.ElemX[s1] = 0;
    s.ElemY[s1] = h;
    s.ElemX[s2] = x0 + w / 2;
    s.ElemY[s2] = 1;
    s.ElemValue[s2] = angle;
    s.ElemX[s3] = x0 + w / 2;
    s.ElemY[s3] = h - 1;
    s.ElemValue[s3] = quantity;
    s.ElemX[s4] = Text("Back'`1'`0'`" + std::to_string(x0) + "'`2'`258");
    s.ElemY[s4] = category.empty() ? 0 : Text(category);
    p.store.CurrentObject = 0;
    return piece;
  }

  // A layer (8 unless told) graded: each size's pieces kept in the size
  // cache as a regrade leaves them, the base size current.
  void Graded(int pieces36 = 3, int pieces38 = 3, int16_t layer = 8) {
    command::SelectLayer(p, layer, 0);
    for (int16_t size = 1; size <= 2; ++size) {
      p.sizeTable.CurrentSize = size;
      store::SwapSizeGeometry(p, 0);
      const float grow = size == 1 ? 0 : 2;
      const int n = size == 1 ? pieces36 : pieces38;
      for (int k = 0; k < n; ++k)
        Piece(static_cast<float>(40 * k), 20 + grow, 30 + grow, k == 0 ? -90.0f : 0.0f, k == 1 ? -2.0f : 1.0f,
              categories[static_cast<size_t>(k) % categories.size()], k == 2);
      store::SwapSizeGeometry(p, 1);
    }
    p.sizeTable.CurrentSize = 1;
    store::SwapSizeGeometry(p, 0);
  }
  void Save(const std::string& windowsPath) {
    t.windows.ExpectFile(windowsPath);
    SaveGarmentFiles(p);
  }
};

TEST_F(GarmentTest, AGradedDrawingWritesItsGoldenGarment) {
  Graded();
  p.files.StyleName = "Shirt";
  p.files.MarkGrainDirection = 1;
  p.translate.UseLabelParams = 1;
  Save("C:\\ProTamsu\\Garment\\Tamsu.Gar");
  ASSERT_TRUE(messages.empty()) << messages.front();
  const std::string gar = Garment("Tamsu.Gar");
  const std::vector<std::string> lines = Lines(gar);
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0], "6,10,0,2,3");
  EXPECT_EQ(lines[1], "\"36\"");
  EXPECT_EQ(lines[2], "\"36-38\"");  // 36/38: the slash would be a folder
  EXPECT_EQ(lines[3], "0,\"Shirt\",\"\"");
  EXPECT_EQ(lines[4], "107,\"C:\\ProTamsu\\DazEdev\\Setup\\Setup.set\",\"C:\\ProTamsu\\DazEdev\\Size\\Size.siz\"");
  const std::vector<std::string> gam = Lines(Garment("Tamsu36.Gam"));
  ASSERT_FALSE(gam.empty());
  EXPECT_EQ(gam[0], "-360,1,101");  // angle -90, turned to the grain line
  auto has = [&](const std::string& l) { return std::find(gam.begin(), gam.end(), l) != gam.end(); };
  EXPECT_TRUE(has("-2,0,110"));
  EXPECT_TRUE(has("2,1,0")) << "style 258";
  EXPECT_TRUE(has("0,0,-1"));
  // The curve end on line style 2 with a point number, in the cut outline
  // and as the net inner line of the seamed piece.
  bool cut = false, net = false;
  for (const std::string& l : gam) {
    cut = cut || l.ends_with(",2105");
    net = net || l.ends_with(",2115");
  }
  EXPECT_TRUE(cut && net);
  // After the run the base size is current and the layer as it was.
  EXPECT_EQ(p.sizeTable.CurrentSize, 1);
  EXPECT_EQ(p.layers.CurrentLayer, 8);
  ExpectFixture("Tamsu.Gar", gar);
  ExpectFixture("Tamsu36.Gam", Garment("Tamsu36.Gam"));
  ExpectFixture("Tamsu36-38.Gam", Garment("Tamsu36-38.Gam"));
}

TEST_F(GarmentTest, AFileDivisionByCategoryWritesAGarmentForEachCharacter) {
  Graded();
  p.garmentDivision.FileDivideMode = 2;  // category
  p.garmentDivision.FileDivideLength = 1;
  Save("C:\\ProTamsu\\Garment\\Coat.Gar");
  ASSERT_TRUE(messages.empty());
  for (const char* f : {"Coat.Gar", "CoatF.Gar", "CoatL.Gar", "Coat36.Gam", "CoatF36.Gam", "CoatL36-38.Gam"})
    EXPECT_FALSE(Garment(f).empty()) << f;
  EXPECT_EQ(Lines(Garment("CoatF.Gar"))[0], "6,10,0,2,1");
}

// Every piece goes under the character its name label gives: none is left
// in the garment of the pieces without one.
TEST_F(GarmentTest, AFileDivisionByNameWritesEveryPieceUnderItsCharacter) {
  Graded();
  p.garmentDivision.FileDivideMode = 1;  // the name label, "Back" on every piece
  p.garmentDivision.FileDivideLength = 1;
  Save("C:\\ProTamsu\\Garment\\Coat.Gar");
  ASSERT_TRUE(messages.empty());
  const std::vector<std::string> gar = Lines(Garment("CoatB.Gar"));
  ASSERT_FALSE(gar.empty());
  EXPECT_EQ(gar[0], "6,10,0,2,3");
  EXPECT_FALSE(Garment("CoatB36-38.Gam").empty());
}

// The pieces of the last layer that keeps a journal are a garment as well.
TEST_F(GarmentTest, PiecesOnTheLastJournaledLayerAloneAreAGarment) {
  Graded(3, 3, store::kLastJournaledLayer);
  Save("C:\\ProTamsu\\Garment\\Top.Gar");
  ASSERT_TRUE(messages.empty()) << messages.front();
  const std::vector<std::string> gar = Lines(Garment("Top.Gar"));
  ASSERT_FALSE(gar.empty());
  EXPECT_EQ(gar[0], "6,10,0,2,3");
  EXPECT_FALSE(Garment("Top36-38.Gam").empty());
}

TEST_F(GarmentTest, ABlankAtTheDivisionPositionIsNoCharacter) {
  categories = {"F B", "Fur"};
  Graded(2, 2);
  p.garmentDivision.FileDivideMode = 2;
  p.garmentDivision.FileDivideLength = 2;
  Save("C:\\ProTamsu\\Garment\\Pad.Gar");
  EXPECT_EQ(Lines(Garment("Pad.Gar"))[0], "6,10,0,2,1") << "the piece with the blank, once";
  EXPECT_EQ(Lines(Garment("Padu.Gar"))[0], "6,10,0,2,1");
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(garments)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Pad.Gar", "Pad36-38.Gam", "Pad36.Gam", "Padu.Gar", "Padu36-38.Gam",
                                              "Padu36.Gam"}));
}

// A size pool without room for the base size as the store holds it, an
// edit since its copy: the garment is not written, the store told full;
// the drawing keeps the edit, and the pool no copy older than it.
TEST_F(GarmentTest, AFullSizePoolWritesNothingAndKeepsTheDrawing) {
  p.sizeCache.VirtualData = 1;
  store::ResetSizeGeometryCache(p);
  Graded();
  Piece(200, 10, 10, 0, 1, "");  // a piece more than the base size's copy
  const std::vector<int32_t> copy = {store::CacheSlot(p, 1, 8).Cached, store::CacheSlot(p, 1, 8).RecordCount};
  ASSERT_EQ(copy[0], 1);
  p.sizeCache.PoolFreeCount = 1;  // the record that always stays free
  const std::string before = store::DumpStore(p);
  Save("C:\\ProTamsu\\Garment\\Full.Gar");
  EXPECT_EQ(messages, std::vector<int16_t>{store::kMsgStoreFull});
  EXPECT_TRUE(fs::is_empty(garments));
  EXPECT_EQ(store::DumpStore(p), before);
  EXPECT_FALSE(store::SlotHoldsGeometry(p, 1, 8)) << "a copy older than the drawing";
}

TEST_F(GarmentTest, DifferentPieceCountsOrACancelledDialogWriteNothing) {
  Graded(3, 2);
  Save("C:\\ProTamsu\\Garment\\Odd.Gar");
  EXPECT_EQ(messages, std::vector<int16_t>{159});
  EXPECT_NE(messageTexts[0].find("36-38"), std::string::npos);
  EXPECT_TRUE(fs::is_empty(garments));
  t.windows.ExpectFileCancel();
  SaveGarmentFiles(p);
  EXPECT_TRUE(fs::is_empty(garments));
}

// A garment is never written under an empty name (its files would be
// hidden, and the next unnamed garment would write over them): a drawing
// not saved yet proposes none, and a name of the extension alone is
// refused. A garment there is replaced only after a Yes.
TEST_F(GarmentTest, AGarmentNeedsANameAndAsksBeforeReplacingOne) {
  Graded();
  p.files.GraphFileName.clear();
  for (const char* typed : {"C:\\ProTamsu\\Garment\\.Gar", "C:\\ProTamsu\\Garment\\ .Gar",
                            "C:\\ProTamsu\\Garment\\"}) {
    SCOPED_TRACE(typed);
    messages.clear();
    Save(typed);
    EXPECT_EQ(t.windows.log.back().file.fileName, "") << "no name proposed";
    EXPECT_EQ(messages, std::vector<int16_t>{words::kMsgGarmentUnnamed});
    EXPECT_TRUE(fs::is_empty(garments));
  }
  p.files.GraphFileName = "C:\\ProTamsu\\Graph\\Shirt.Gph";
  messages.clear();
  Save("C:\\ProTamsu\\Garment\\Shirt.Gar");
  EXPECT_EQ(t.windows.log.back().file.fileName, "Shirt.Gar") << "the drawing's name proposed";
  EXPECT_TRUE(t.windows.log.back().file.save) << "a Save dialog";
  EXPECT_NE(t.windows.log.back().file.filter.find("*.Gar"), std::string::npos);
  EXPECT_FALSE(t.windows.log.back().file.initDir.empty()) << "in the garment folder";
  EXPECT_TRUE(messages.empty()) << messages.front();
  const std::string gar = Garment("Shirt.Gar"), gam = Garment("Shirt36.Gam");
  ASSERT_FALSE(gar.empty());
  // Another drawing's garment of that name: No keeps it, Yes replaces it.
  Graded(2, 2);
  for (const int16_t answer : {ui::kAnswerNo, ui::kAnswerYes}) {
    messages.clear();
    messageTexts.clear();
    messageRecorder.answer = answer;
    Save("C:\\ProTamsu\\Garment\\Shirt.Gar");
    ASSERT_EQ(messages, std::vector<int16_t>{words::kMsgReplaceFile});
    EXPECT_NE(messageTexts[0].find("Shirt"), std::string::npos) << messageTexts[0];
    EXPECT_EQ(Garment("Shirt.Gar") == gar && Garment("Shirt36.Gam") == gam, answer == ui::kAnswerNo);
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(garments)) files += e.path().extension() == ".new" ? 100 : 1;
    EXPECT_EQ(files, 3u) << "no file of the declined garment left beside";
  }
}

// The inner marks of a piece go into its block while their box is ticked,
// and only the marks of an unticked box stay out: notches, symbols with
// the mold lines drawn on the piece, piece texts.
TEST_F(GarmentTest, EachMarkBoxLeavesOutOnlyItsOwnMarks) {
  command::SelectLayer(p, 8, 0);
  for (int16_t size = 1; size <= 2; ++size) {
    p.sizeTable.CurrentSize = size;
    store::SwapSizeGeometry(p, 0);
    p.store.CurrentObject = Piece(0, 20, 30, 0, 1, "Front");
    Vertex(store::ElemSymbolVertex, 5, 5, 0);
    Vertex(store::ElemSymbolVertex, 8, 5, 1);
    Vertex(store::ElemMoldLineVertex, 5, 9, 0);
    Vertex(store::ElemMoldLineVertex, 8, 9, 1);
    // A notch stroke on line style 3.
    p.store.ElemAttr[Vertex(store::ElemNotchVertex, 20, 10, 0)] = 3;
    p.store.ElemAttr[Vertex(store::ElemNotchVertex, 19, 10, 1)] = 3;
    p.store.CurrentObject = 0;
    store::SwapSizeGeometry(p, 1);
  }
  p.sizeTable.CurrentSize = 1;
  store::SwapSizeGeometry(p, 0);
  // The point codes of each kind: a stroke's start and its drawn point.
  const std::vector<std::string> notches{",20", ",21", ",3020", ",3021"};
  const std::vector<std::string> symbols{",40", ",41", ",60", ",61"}, texts{",50"};
  struct Row {
    const char* unticked;
    int16_t FilesState::*box;
    std::vector<std::string> gone;
  };
  const Row rows[] = {
      {"none", nullptr, {}},
      {"Notch", &FilesState::MarkNotch, notches},
      {"Symbox", &FilesState::MarkSymbol, symbols},
      {"Pcs Text", &FilesState::MarkPieceText, texts},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.unticked);
    p.files.MarkNotch = p.files.MarkSymbol = p.files.MarkPieceText = 1;
    if (r.box) p.files.*r.box = 0;
    fs::remove_all(garments);
    fs::create_directories(garments);
    messages.clear();
    Save("C:\\ProTamsu\\Garment\\Marks.Gar");
    ASSERT_TRUE(messages.empty());
    const std::vector<std::string> gam = Lines(Garment("Marks36.Gam"));
    for (const std::vector<std::string>* kind : {&notches, &symbols, &texts})
      for (const std::string& code : *kind) {
        const bool written =
            std::any_of(gam.begin(), gam.end(), [&](const std::string& l) { return l.ends_with(code); });
        EXPECT_EQ(written, std::find(r.gone.begin(), r.gone.end(), code) == r.gone.end()) << code;
      }
  }
}

// The piece-use table's export: the table's rows in manufacture order (rows
// of one number in table order), each with the table's singles, a row of
// none left out, in every size.
TEST_F(GarmentTest, ThePieceUseTableWritesItsRowsInManufactureOrder) {
  Graded();
  translate::PieceTextTable& table = p.translate.table;
  table.Layer = 8;
  table.TextRowCount = 3;
  table.RowManufactureNo[0] = 3, table.RowManufactureNo[1] = 1, table.RowManufactureNo[2] = 2;
  table.RowQuantity[0] = 1, table.RowQuantity[1] = 0, table.RowQuantity[2] = 4;
  table.NextManufactureNo = -2;
  Save("C:\\ProTamsu\\Garment\\Cut.Gar");
  ASSERT_TRUE(messages.empty()) << messages.front();
  const std::vector<std::string> gar = Lines(Garment("Cut.Gar"));
  ASSERT_FALSE(gar.empty());
  EXPECT_EQ(gar[0], "6,10,0,2,2");
  for (const char* size : {"Cut36.Gam", "Cut36-38.Gam"}) {
    SCOPED_TRACE(size);
    std::vector<std::string> blocks;  // each block's opening line and its quantity line
    for (const std::string& l : Lines(Garment(size)))
      if (l.ends_with(",101") || l.ends_with(",110")) blocks.push_back(l);
    // Row 2 (the third piece, upright, 4 singles), then row 0 (the first
    // piece, turned to its grain line, one single).
    EXPECT_EQ(blocks, (std::vector<std::string>{"0,0,101", "4,0,110", "-360,1,101"}));
  }
}

TEST_F(GarmentTest, WithoutASizeTableTheNullSizeLastsOnlyForTheRun) {
  p.sizeTable.SizeCount = 0;
  p.sizeTable.SizeNames.clear();
  p.sizeTable.CurrentSize = p.sizeTable.BaseSize = 0;
  grading::BuildUsedSizeList(p);
  Save("C:\\ProTamsu\\Garment\\Empty.Gar");
  EXPECT_EQ(p.sizeTable.SizeCount, 0);
  EXPECT_TRUE(p.sizeTable.SizeNames.empty() || p.sizeTable.SizeNames[0].empty());
  EXPECT_EQ(Lines(Garment("Empty.Gar"))[0], "6,10,0,0,0");
}

TEST(GarmentNames, TheBaseNameEndsAtTheFileNamesLastDot) {
  EXPECT_EQ(GarmentBaseName("C:\\Work.1\\Coat.Gar"), "C:\\Work.1\\Coat");
  EXPECT_EQ(GarmentBaseName("C:\\Work\\Coat.v2.Gar"), "C:\\Work\\Coat.v2");
  EXPECT_EQ(GarmentBaseName("C:\\Work.1\\Coat"), "C:\\Work.1\\Coat");
}

// Molds: each size's copy of layer 8 holds one piece and two mold
// rectangles (the second, smaller one drawn first), growing with the size.
struct MoldGarmentTest : GarmentTest {
  float grow2 = 2;  // how much the second size grows
  void Rectangle(float x0, float y0, float w, float h) {
    const float xs[] = {x0, x0 + w, x0 + w, x0, x0}, ys[] = {y0, y0, y0 + h, y0 + h, y0};
    for (int k = 0; k < 5; ++k) store::AddPoint(p, store::ElemMoldVertex, xs[k], ys[k], k ? 1.0f : 0.0f, 0);
  }
  void MoldsGraded() {
    command::SelectLayer(p, 8, 0);
    for (int16_t size = 1; size <= 2; ++size) {
      p.sizeTable.CurrentSize = size;
      store::SwapSizeGeometry(p, 0);
      const float grow = size == 1 ? 0 : grow2;
      Piece(0, 20 + grow, 30, 0, 1, "Front");
      Rectangle(200, 0, 10 + grow, 5);
      Rectangle(100, 0, 40 + grow, 20);
      store::SwapSizeGeometry(p, 1);
    }
    p.sizeTable.CurrentSize = 1;
    store::SwapSizeGeometry(p, 0);
  }
  size_t Count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
  }
};

TEST_F(MoldGarmentTest, EveryMoldIsABlockAroundItsCentre) {
  MoldsGraded();
  p.settings.PaperLength = 120;
  p.plot.PlotOnlySaveFlag = 0;
  t.windows.ExpectFile("C:\\ProTamsu\\Garment\\Mold.Gar");
  SaveMoldGarment(p);
  ASSERT_TRUE(messages.empty());
  const std::vector<std::string> gar = Lines(Garment("Mold.Gar"));
  ASSERT_GE(gar.size(), 3u);
  EXPECT_EQ(gar[0], "6,10,0,2,2");
  EXPECT_EQ(gar[2], "\"36-38\"");
  const std::vector<std::string> small = Lines(Garment("Mold36.Gam")), large = Lines(Garment("Mold36-38.Gam"));
  ASSERT_FALSE(small.empty());
  EXPECT_EQ(small[0], "-20,20,100") << "the larger mold first, relative to its centre";
  EXPECT_EQ(large[0], "-21,21,100");
  EXPECT_EQ(Count(small, "0,0,-1"), 2u);
  // The plot state is the user's again; the base size is current.
  EXPECT_EQ(p.settings.PaperLength, 120);
  EXPECT_EQ(p.plot.PlotOnlySaveFlag, 0);
  EXPECT_EQ(p.plot.MoldFileMode, 0);
  EXPECT_EQ(p.plot.MoldFile, nullptr);
  EXPECT_EQ(p.sizeTable.CurrentSize, 1);
  EXPECT_EQ(p.layers.CurrentLayer, 8);
}

TEST_F(MoldGarmentTest, AGroupDivisionRepeatsTheMoldsAndCountsOnePass) {
  MoldsGraded();
  p.garmentDivision.GroupDivideMode = 2;  // category: "" and "F"
  p.garmentDivision.GroupDivideLength = 1;
  t.windows.ExpectFile("C:\\ProTamsu\\Garment\\Grp.Gar");
  SaveMoldGarment(p);
  EXPECT_EQ(Lines(Garment("Grp.Gar"))[0], "6,10,0,2,2");
  EXPECT_EQ(Count(Lines(Garment("Grp36.Gam")), "0,0,-1"), 4u);
}

// Pieces in every size but no mold: no size file (an empty one would be
// read as a size without pieces), no garment file, and the user is told.
TEST_F(MoldGarmentTest, ADrawingWithoutAMoldWritesNothingAndSaysSo) {
  command::SelectLayer(p, 8, 0);
  for (int16_t size = 1; size <= 2; ++size) {
    p.sizeTable.CurrentSize = size;
    store::SwapSizeGeometry(p, 0);
    Piece(0, 20, 30, 0, 1, "Front");
    store::SwapSizeGeometry(p, 1);
  }
  p.sizeTable.CurrentSize = 1;
  store::SwapSizeGeometry(p, 0);
  t.windows.ExpectFile("C:\\ProTamsu\\Garment\\NoMold.Gar");
  SaveMoldGarment(p);
  EXPECT_EQ(messages, std::vector<int16_t>{340});
  EXPECT_TRUE(fs::is_empty(garments));
  EXPECT_EQ(p.plot.MoldFile, nullptr);
  EXPECT_EQ(p.sizeTable.CurrentSize, 1);
}

// A full disk halfway through a run: the garment saved there before is
// still whole (every file as it was, no new one beside it) and the box
// names the file that failed and says the old files are kept.
TEST_F(MoldGarmentTest, AFullDiskKeepsTheGarmentSavedBefore) {
  struct Saver {
    const char* what;
    void (*save)(Program&);
  };
  for (const Saver& s : {Saver{"pieces", SaveGarmentFiles}, Saver{"molds", SaveMoldGarment}}) {
    SCOPED_TRACE(s.what);
    fs::remove_all(garments);
    fs::create_directories(garments);
    MoldsGraded();
    t.windows.ExpectFile("C:\\ProTamsu\\Garment\\Old.Gar");
    s.save(p);
    std::vector<std::pair<std::string, std::string>> before;
    for (const auto& e : fs::directory_iterator(garments))
      before.emplace_back(e.path().filename().string(), ReadHost(e.path()));
    std::sort(before.begin(), before.end());
    ASSERT_EQ(before.size(), 3u);
    // The second size's file of the new drawing is the longest: the disk
    // fills while it is written, after the first size's file.
    grow2 = 2.125f;
    MoldsGraded();
    t.windows.ExpectFile("C:\\ProTamsu\\Garment\\Probe.Gar");
    s.save(p);
    const uintmax_t first = fs::file_size(garments / "Probe36.Gam");
    const uintmax_t second = fs::file_size(garments / "Probe36-38.Gam");
    ASSERT_LT(first, second);
    for (const char* f : {"Probe.Gar", "Probe36.Gam", "Probe36-38.Gam"}) fs::remove(garments / f);
    messages.clear();
    messageTexts.clear();
    t.windows.ExpectFile("C:\\ProTamsu\\Garment\\Old.Gar");
    {
      const protamsu::testing::FullDisk disk(static_cast<rlim_t>(first + 1));
      s.save(p);
    }
    std::vector<std::pair<std::string, std::string>> after;
    for (const auto& e : fs::directory_iterator(garments))
      after.emplace_back(e.path().filename().string(), ReadHost(e.path()));
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
    ASSERT_EQ(messages, std::vector<int16_t>{369});
    EXPECT_NE(messageTexts[0].find("Old36-38.Gam"), std::string::npos) << messageTexts[0];
    EXPECT_NE(messageTexts[0].find("Disk full"), std::string::npos) << messageTexts[0];
    EXPECT_EQ(p.sizeTable.CurrentSize, 1);
    grow2 = 2;
  }
}

TEST_F(MoldGarmentTest, ACancelledDialogWritesNothing) {
  MoldsGraded();
  t.windows.ExpectFileCancel();
  SaveMoldGarment(p);
  EXPECT_TRUE(fs::is_empty(garments));
  EXPECT_EQ(p.plot.MoldFileMode, 0);
}

}  // namespace
}  // namespace tamsu::files
