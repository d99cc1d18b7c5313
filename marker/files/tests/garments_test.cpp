// Garments into the marker: the loaders with scripted dialogs, the build of
// the piece set from the assortment lines, and their refusals.
#include "marker/files/garments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/vb_error.h"
#include "common/vb_text_file.h"
#include "marker/command/assortment.h"
#include "marker/files/garment_format.h"
#include "marker/files/piece_set.h"
#include "testing/marker_fixture.h"

namespace {

namespace files = marker::files;

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(PROTAMSU_FIXTURE_DIR) + "/garments/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct GarmentTest : protamsu::testing::MarkerFixture {
  void SetUp() override {
    MarkerFixture::SetUp();
    InstallWords('e');
    for (const char* f : {"Shirt.Gar", "ShirtM.Gam", "ShirtL.Gam"}) Put(std::string("Gar/") + f, Fixture(f));
  }
  void Load(const std::string& path = "C:\\ProTamsu\\Gar\\Shirt.Gar") {
    t.windows.ExpectFile(path);
    files::LoadGarmentsIntoMarker(p);
  }
  // The marker with one code loaded and built, as a user would leave it.
  void LoadedAndBuilt() {
    Load();
    p.pieces.Code(1).CodeAssortCount = 1;
    ASSERT_TRUE(marker::command::RunAssortment(p));
  }
};

// A point record is read as Input # reads each of its fields, in any of the
// forms Input # takes: blanks about a field, an exponent, a quoted number,
// #TRUE#, an empty line before a field, a code with a half (to even) or
// with its style and digit. A field that is no number is refused.
TEST(GarmentPoints, EveryFormOfAPointRecordReadsAsInputReadsIt) {
  const std::string head = "0,1,100\r\n0,1,100\r\n";
  // Blank lines after the piece: room for the reader to take a record's
  // plain fields at once.
  const std::string tail = "0,0,-1\r\n" + std::string(200, ' ') + "\r\n";
  const struct {
    const char* record;
    float x, y;
    int16_t kind, style, digit;
  } cases[] = {
      {"12.5,-3.25,2", 12.5f, -3.25f, 2, 0, 0},
      {" 12.5 , -3.25 ,  2 ", 12.5f, -3.25f, 2, 0, 0},
      {"1.25E+01,-325e-2,2", 12.5f, -3.25f, 2, 0, 0},
      {"\"12.5\",-3.25,\"2\"", 12.5f, -3.25f, 2, 0, 0},
      {"12.5\r\n\r\n-3.25\r\n2", 12.5f, -3.25f, 2, 0, 0},
      {"#TRUE#,#FALSE#,1", -1, 0, 1, 0, 0},
      {"0.1,100000000,2.5", 0.1f, 1e8f, 2, 0, 0},
      {"0.1,1,3.5", 0.1f, 1, 4, 0, 0},
      {"5,6,2126", 5, 6, 26, 2, 1},
      {"5,6,100", 5, 6, 0, 0, 1},  // an outline's first point, digit 1
      {"-0,.5,12", 0.0f, 0.5f, 12, 0, 0},  // Val gives 0, not -0
  };
  for (const auto& c : cases) {
    vb::TextReader r = vb::TextReader::FromBytes(head + c.record + "\r\n" + tail);
    const std::vector<files::GarmentPiece> pieces = files::ReadGarmentSizeFile(r, 8, 1, 10);
    ASSERT_EQ(pieces.size(), 1u) << c.record;
    const std::vector<files::GarmentPoint>& pts = c.kind <= 9 ? pieces[0].outline : pieces[0].inner;
    ASSERT_EQ(pts.size(), 1u) << c.record;
    EXPECT_EQ(pts[0].x, c.x) << c.record;
    EXPECT_EQ(std::signbit(pts[0].x), std::signbit(c.x)) << c.record;
    EXPECT_EQ(pts[0].y, c.y) << c.record;
    EXPECT_EQ(pts[0].kind, c.kind) << c.record;
    EXPECT_EQ(pts[0].style, c.style) << c.record;
    EXPECT_EQ(pts[0].digit, c.digit) << c.record;
  }
  // Kinds no reader knows (51 to 59, 70 to 99) are passed over.
  for (const char* unknown : {"5,6,55", "5,6,70", "5,6,99"}) {
    vb::TextReader r = vb::TextReader::FromBytes(head + unknown + "\r\n" + tail);
    const std::vector<files::GarmentPiece> pieces = files::ReadGarmentSizeFile(r, 8, 1, 10);
    ASSERT_EQ(pieces.size(), 1u) << unknown;
    EXPECT_TRUE(pieces[0].outline.empty() && pieces[0].inner.empty()) << unknown;
    EXPECT_FALSE(pieces[0].checkNotch) << unknown;
  }
  for (const char* bad : {"12.5,x,2", "12.5,-3.25,40000", "1e39,0,2"}) {
    vb::TextReader r = vb::TextReader::FromBytes(head + bad + "\r\n" + tail);
    EXPECT_THROW(files::ReadGarmentSizeFile(r, 8, 1, 10), vb::Error) << bad;
  }
}

TEST_F(GarmentTest, TheGoldenGarmentLoadsAndBuildsItsAssortment) {
  p.shell.settings.LoadRotateFlag = 1;
  p.shell.settings.LoadRotation = 90;
  Load();
  EXPECT_EQ(p.pieces.GarmentBaseName, "C:\\ProTamsu\\Gar\\Shirt");
  EXPECT_EQ(p.pieces.AssortLineCount, 0);
  EXPECT_EQ(p.pieces.MarkerPieceCount, 0);
  EXPECT_EQ(p.shell.MkPictureName, "Shirt.bmp");
  p.fabric.ShrinkFactorX = 1.02f;
  p.pieces.Code(1).CodeAssortCount = 1;
  p.pieces.Code(2).CodeAssortCount = 1;
  ASSERT_TRUE(marker::command::RunAssortment(p));
  const std::string dump = files::DumpMarker(p);
  const std::string golden = Fixture("Shirt.dump");
  if (dump != golden) std::ofstream(tempDrive.Host("Shirt.dump.new"), std::ios::binary) << dump;
  EXPECT_EQ(dump, golden);
  EXPECT_EQ(p.shell.settings.ContextCheckNotch, 1);
  EXPECT_EQ(Get("Temp/MText.fil").substr(0, 1), "M");
}

TEST_F(GarmentTest, ACancelledDialogChangesNothing) {
  LoadedAndBuilt();
  const std::string before = files::DumpMarker(p);
  t.windows.ExpectFileCancel();
  files::LoadGarmentsIntoMarker(p);
  EXPECT_EQ(files::DumpMarker(p), before);
}

TEST_F(GarmentTest, BadGarmentFilesLeaveTheMarkerWithAMessageNamingThem) {
  static constexpr const char* kGoodGam = "0,1,0\r\n0,1,0\r\n0,0,0\r\n1,0,1\r\n1,1,1\r\n0,0,-1\r\n";
  struct Case {
    const char* what;
    const char* gar;      // the .Gar written, nullptr: missing
    const char* gam;      // the first code's .Gam, nullptr: missing
    const char* shown;    // part of the message
  } cases[] = {
      {"missing garment file", nullptr, "", "Bad.Gar"},
      {"damaged header", "6,ten,0,1,1\r\n\"S\"\r\n", "", "Bad.Gar"},
      {"picture without comma", "6,10,0,1,1\r\n\"S\"\r\n108,\"Pic\",\"\"\r\n", "", "Bad.Gar"},
      {"missing size file", "6,10,0,1,1\r\n\"S\"\r\n", nullptr, "BadS.Gam"},
      {"short size file", "6,10,0,1,2\r\n\"S\"\r\n", "0,1,0\r\n0,1,0\r\n0,0,0\r\n1,1,1\r\n0,0,-1\r\n", "BadS.Gam"},
      {"over 80 codes", "6,10,0,81,1\r\n", "", "Over 80 Code"},
      {"a negative count of codes", "6,10,0,-1,1\r\n\"S\"\r\n", kGoodGam, "Bad.Gar"},
      // A version no program writes, whatever the size file holds.
      {"version 11", "11,10,0,1,1\r\n\"S\"\r\n", kGoodGam, "version 11"},
      {"version 6000", "6000,10,0,1,1\r\n\"S\"\r\n", kGoodGam, "version 6000"},
      {"version -3", "-3,10,0,1,1\r\n\"S\"\r\n", kGoodGam, "version -3"},
      // The texts of kind 1 under a tag no record of this garment has.
      {"kind texts tagged -3", "6,10,0,1,1\r\n\"S\"\r\n0,\"Style\",\"\"\r\n-3,\"A\",\"B\"\r\n", kGoodGam, "tag -3 on line 4"},
      {"kind texts tagged 1000", "6,10,0,1,1\r\n\"S\"\r\n1000,\"A\",\"B\"\r\n", kGoodGam, "tag 1000 on line 3"},
      {"kind texts tagged 6 of 5 kinds", "6,10,0,1,5\r\n\"S\"\r\n\r\n6,\"A\",\"B\"\r\n", kGoodGam, "tag 6 on line 4"},
      {"kind texts tagged 401", "6,10,0,1,1\r\n\"S\"\r\n102,\"\",\"\"\r\n401,\"A\",\"B\"\r\n", kGoodGam, "tag 401 on line 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(Host("Gar/Bad.Gar"));
    std::filesystem::remove(Host("Gar/BadS.Gam"));
    if (c.gar) Put("Gar/Bad.Gar", c.gar);
    if (c.gam) Put("Gar/BadS.Gam", c.gam);
    if (p.pieces.MarkerPieceCount == 0) LoadedAndBuilt();
    const std::string before = files::DumpMarker(p);
    t.windows.ExpectFile("C:\\ProTamsu\\Gar\\Bad.Gar");
    t.windows.ExpectMessage(1, c.shown);
    files::LoadGarmentsIntoMarker(p);
    EXPECT_EQ(files::DumpMarker(p), before);
    EXPECT_EQ(p.pieces.GarmentFilePath, "C:\\ProTamsu\\Gar\\Shirt.Gar");
  }
}

TEST_F(GarmentTest, ALoadThatDropsAChangedMarkerAsksFirst) {
  LoadedAndBuilt();
  p.pieces.MarkerModified = 1;
  const std::string before = files::DumpMarker(p);
  t.windows.ExpectMessage(7);  // No: no dialog, nothing changes
  files::LoadGarmentsIntoMarker(p);
  EXPECT_EQ(files::DumpMarker(p), before);
  t.windows.ExpectMessage(6);
  Load();  // the question comes before the dialog
  EXPECT_EQ(p.pieces.MarkerPieceCount, 0);
  EXPECT_EQ(p.pieces.GarmentCodeCount, 2);
}

TEST_F(GarmentTest, TheBaseNameDropsOnlyTheLastExtension) {
  EXPECT_EQ(files::GarmentBaseOf("C:\\A.b\\Shirt.v2.Gar"), "C:\\A.b\\Shirt.v2");
  EXPECT_EQ(files::GarmentBaseOf("C:\\A.b\\Shirt"), "C:\\A.b\\Shirt");
  EXPECT_EQ(files::GarmentBaseOf("Shirt.Gar"), "Shirt");
  Put("Gar.v1/Shirt.v2.Gar", "6,10,0,1,1\r\n\"S\"\r\n");
  Put("Gar.v1/Shirt.v2S.Gam", "0,1,0\r\n0,1,0\r\n0,0,0\r\n1,0,1\r\n1,1,1\r\n0,0,-1\r\n");
  Load("C:\\ProTamsu\\Gar.v1\\Shirt.v2.Gar");
  EXPECT_EQ(p.pieces.Code(1).CodeGarmentBase, "C:\\ProTamsu\\Gar.v1\\Shirt.v2");
  EXPECT_EQ(p.pieces.Code(1).CodePointsPerGarment, 3);
}

TEST_F(GarmentTest, ASettingsFileNamedByTheGarmentIsReadOnlyAfterYesAndOnlyForDrawingValues) {
  // A settings file whose devices and folders must not reach the marker.
  std::string setup = Fixture("../../../data/defaults/Setup.set");
  ASSERT_FALSE(setup.empty());
  Put("Gar/Other.set", setup);
  Put("Gar/Set.Gar", "6,10,0,1,1\r\n\"S\"\r\n107,\"C:\\ProTamsu\\Gar\\Other.set\",\"\"\r\n");
  Put("Gar/SetS.Gam", "0,1,0\r\n0,1,0\r\n0,0,0\r\n1,0,1\r\n1,1,1\r\n0,0,-1\r\n");
  auto& s = p.shell.settings;
  s.GarmentFolder = "C:\\Mine\\";
  s.PlotFolder = "C:\\MyPlots\\";
  s.PlotterSetupTable[1].DevicePath = "\\\\mine\\plotter";
  s.NameSize = 777;
  t.windows.ExpectFile("C:\\ProTamsu\\Gar\\Set.Gar");
  t.windows.ExpectMessage(7, "Other.set");
  files::LoadGarmentsIntoMarker(p);
  EXPECT_EQ(s.NameSize, 777);
  t.windows.ExpectFile("C:\\ProTamsu\\Gar\\Set.Gar");
  t.windows.ExpectMessage(6, "Other.set");
  files::LoadGarmentsIntoMarker(p);
  EXPECT_NE(s.NameSize, 777);
  // Taken once, the same file is not offered again.
  s.NameSize = 777;
  Load("C:\\ProTamsu\\Gar\\Set.Gar");
  EXPECT_EQ(s.NameSize, 777);
  EXPECT_EQ(s.GarmentFolder, "C:\\Mine\\");
  EXPECT_EQ(s.PlotFolder, "C:\\MyPlots\\");
  EXPECT_EQ(s.PlotterSetupTable[1].DevicePath, "\\\\mine\\plotter");
}

// The unit of a garment's settings file, taken, goes through the unit
// change: the fabric and the plotter's paper in work keep their size.
TEST_F(GarmentTest, AGarmentsSettingsFileInInchesKeepsTheFabricInMillimetres) {
  std::string setup = Fixture("../../../data/defaults/Setup.set");
  const size_t unit = setup.find("10,\"cm\"");
  ASSERT_NE(unit, std::string::npos);
  Put("Gar/Inch.set", setup.replace(unit, 7, "25.4,\"in\""));
  Put("Gar/Set.Gar", "6,10,0,1,1\r\n\"S\"\r\n107,\"C:\\ProTamsu\\Gar\\Inch.set\",\"\"\r\n");
  Put("Gar/SetS.Gam", "0,4,0\r\n0,2,0\r\n0,0,0\r\n4,0,1\r\n4,2,1\r\n0,0,-1\r\n");
  auto& s = p.shell.settings;
  auto millimetres = [&] {
    return std::vector<float>{p.fabric.FabricWidth * s.MarkerUnitFactor, s.PlotPaperLength * s.MarkerUnitFactor,
                              s.PlotPaperWidth * s.MarkerUnitFactor};
  };
  for (const int16_t answer : {7, 6}) {  // No, then Yes
    p.fabric.FabricWidth = 150;
    s.PlotPaperLength = 200, s.PlotPaperWidth = 100;
    s.MarkerUnitFactor = 10;
    const std::vector<float> before = millimetres();
    t.windows.ExpectFile("C:\\ProTamsu\\Gar\\Set.Gar");
    t.windows.ExpectMessage(answer, "Inch.set");
    files::LoadGarmentsIntoMarker(p);
    ASSERT_FLOAT_EQ(s.MarkerUnitFactor, answer == 6 ? 25.4f : 10) << answer;
    const std::vector<float> after = millimetres();
    for (size_t i = 0; i < before.size(); ++i) EXPECT_NEAR(after[i], before[i], 0.01f) << answer << " " << i;
  }
}

TEST_F(GarmentTest, OldLayoutsReadTheirTextsUnitsAndInnerPoints) {
 for (const char* version : {"1", "2", "3", "4", "5"}) {
  SCOPED_TRACE(version);
  Put("Gar/Old.Gar", std::string(version) + ",-25.4,1,2\r\n\"S\"\r\n0,\"Style'`B\"\r\n2,\"Back'`Pair\"\r\n1,\"Front\"\r\n");
  // Piece 1: box, four outline points, inner points 20, 29 (same place), 21 (offset), 20, 23.
  Put("Gar/OldS.Gam",
      "0,4\r\n0,2\r\n0,0\r\n4,0\r\n4,2\r\n0,0\r\n"
      "32000,-32000\r\n1,1\r\n32000,-32000\r\n1,1\r\n32000,-32000\r\n20003,1\r\n"
      "32000,-32000\r\n2,1\r\n32000,-32000\r\n3,1\r\n32767,-32768\r\n"
      "0,1\r\n0,1\r\n0,0\r\n1,0\r\n0,1\r\n32767,-32768\r\n");
  Load("C:\\ProTamsu\\Gar\\Old.Gar");
  auto& m = p.pieces;
  EXPECT_FLOAT_EQ(p.shell.settings.MarkerUnitFactor, 25.4f);
  EXPECT_EQ(p.shell.settings.MkInchEighthsFlag, 1);
  EXPECT_EQ(m.Code(1).CodeStyleName, "Style");
  EXPECT_EQ(m.CodeKindTextA(2, 1), "Back");
  EXPECT_EQ(m.CodeKindTextB(2, 1), "Pair");
  EXPECT_EQ(m.CodeKindTextA(1, 1), "Front");
  EXPECT_EQ(m.CodeKindTextB(1, 1), "");
  EXPECT_EQ(m.Code(1).CodePointsPerGarment, 4 + 5 + 3);
  m.Code(1).CodeAssortCount = 1;
  ASSERT_TRUE(marker::command::RunAssortment(p));
  const auto& st = m.MarkerPointStore;
  const auto& piece = m.Piece(1);
  const int16_t kinds[] = {0, 1, 1, 1, 20, 29, 21, 20, 23};
  for (int k = 0; k < 9; ++k) {
    const size_t at = files::PointStore::At(piece.FirstPoint + k);
    EXPECT_EQ(st.PointKind[at], kinds[k]) << k;
    EXPECT_EQ(st.PointStyle[at], 0) << k << ": an old layout has no style or digit";
    EXPECT_EQ(st.PointDigit[at], 0) << k;
  }
  const size_t moved = files::PointStore::At(piece.FirstPoint + 5);
  EXPECT_NEAR(st.SourceX[moved], 1 - 2 + 3 / 25.4f, 1e-5);  // 3 mm along x, about the box centre
  EXPECT_FLOAT_EQ(st.SourceX[files::PointStore::At(piece.FirstPoint + 6)], 3 - 2);
  EXPECT_FLOAT_EQ(piece.XMax, 2);
  EXPECT_EQ(m.Code(1).CodeGarmentVersion, std::stoi(version));
 }
}

TEST_F(GarmentTest, OldLayoutsTurnAQuarterOnLoad) {
  Put("Gar/Old.Gar", "2,10,1,1\r\n\"S\"\r\n");
  Put("Gar/OldS.Gam", "0,10\r\n0,4\r\n0,0\r\n10,0\r\n10,4\r\n0,0\r\n32767,-32768\r\n");
  p.shell.settings.LoadRotateFlag = 1;
  p.shell.settings.LoadRotation = 33;  // old layouts always turn a quarter
  Load("C:\\ProTamsu\\Gar\\Old.Gar");
  auto& m = p.pieces;
  m.Code(1).CodeAssortCount = 1;
  ASSERT_TRUE(marker::command::RunAssortment(p));
  EXPECT_FLOAT_EQ(m.Piece(1).XMax, 2);
  EXPECT_FLOAT_EQ(m.Piece(1).YMax, 5);
  const size_t second = files::PointStore::At(m.Piece(1).FirstPoint + 1);
  EXPECT_FLOAT_EQ(m.MarkerPointStore.SourceX[second], 0 + 2);   // (10, 0) -> (0, 10), less the centre (-2, 5)
  EXPECT_FLOAT_EQ(m.MarkerPointStore.SourceY[second], 10 - 5);
}

// A .Gam of one kind: a rectangle w x h and `extra` records before the box.
std::string OneKind(const std::string& header, int points = 5) {
  std::string s = header + "0,4,0\r\n0,2,0\r\n";
  for (int k = 0; k < points; ++k) s += std::to_string(k % 4 == 1 || k % 4 == 2 ? 4 : 0) + "," +
                                         std::to_string(k % 4 >= 2 ? 2 : 0) + "," + (k ? "1" : "0") + "\r\n";
  return s + "0,0,-1\r\n";
}

TEST_F(GarmentTest, QuantitiesMakeCopiesAndMirroredCopies) {
  struct Case {
    float quantity;
    std::vector<int16_t> mirrors;  // SlotMirror of the slots made
    std::vector<float> firstY;     // y of each piece's third outline point
  } cases[] = {
      {2, {0, 0}, {1, 1}},
      {-2, {0, -1}, {1, -1}},
      {-4, {0, -1, -1, -1}, {1, -1, 1, -1}},
      {1, {0}, {1}},
      {-1, {0}, {1}},
      {0, {}, {}},
      {2.5f, {0, 0}, {1, 1}},  // halves to the even neighbour
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quantity);
    Put("Gar/Q.Gar", "6,10,0,1,2\r\n\"S\"\r\n");
    std::ostringstream q;
    q << c.quantity << ",0,110\r\n";
    Put("Gar/QS.Gam", OneKind(q.str()) + OneKind(""));
    Load("C:\\ProTamsu\\Gar\\Q.Gar");
    auto& m = p.pieces;
    m.Code(1).CodeAssortCount = 3;
    m.DspQuantityOption = 1;  // the quantities shown: a kind the file gives none counts one
    ASSERT_TRUE(marker::command::RunAssortment(p));
    EXPECT_EQ(m.KindQuantity(2, 1), 1);
    const int16_t slots = static_cast<int16_t>(c.mirrors.size());
    EXPECT_EQ(m.Line(1).LinePieceCount, slots + 1);
    EXPECT_EQ(m.MarkerPieceCount, 3 * (slots + 1));
    for (int16_t s = 1; s <= slots; ++s) {
      EXPECT_EQ(m.SlotMirror(s, 1), c.mirrors[static_cast<size_t>(s - 1)]) << s;
      EXPECT_EQ(m.SlotStock(s, 1), 3);
      for (int16_t g = 0; g < 3; ++g) {  // every garment repeats garment 1
        const auto& piece = m.Piece(g * (slots + 1) + s);
        EXPECT_FLOAT_EQ(m.MarkerPointStore.SourceY[files::PointStore::At(piece.FirstPoint + 2)],
                        c.firstY[static_cast<size_t>(s - 1)]);
      }
    }
    // Pieces own consecutive runs of points without gaps.
    for (int16_t n = 2; n <= m.MarkerPieceCount; ++n)
      EXPECT_EQ(m.Piece(n).FirstPoint, m.Piece(n - 1).FirstPoint + m.Piece(n - 1).OutlineCount + m.Piece(n - 1).InnerCount);
    EXPECT_EQ(m.Piece(1).FirstPoint, files::kFirstGarmentSlot);
  }
}

TEST_F(GarmentTest, BuildsPastTheLimitsAreRefusedAndTheMarkerStays) {
  LoadedAndBuilt();
  const std::string before = files::DumpMarker(p);
  auto& m = p.pieces;
  struct Case {
    const char* what;
    void (*set)(marker::Program&);
    const char* shown;
  } cases[] = {
      {"pieces over the capacity", [](marker::Program& q) { q.pieces.Code(1).CodeAssortCount = 1334; }, "Over 4000 Pieces"},
      {"points over the capacity",
       [](marker::Program& q) {
         q.pieces.Code(1).CodeAssortCount = 10;
         q.pieces.Code(1).CodePointsPerGarment = 68801;
       },
       "Over 4000 Pieces"},
      {"more than 80 lines",
       [](marker::Program& q) {
         q.shell.settings.GarOneArtOneCor = 1;
         q.pieces.Code(1).CodeAssortCount = 81;
       },
       "Over 80 Code"},
      {"a garment that grows past 4000 pieces",
       [](marker::Program& q) {
         q.pieces.Code(1).CodeAssortCount = 501;  // 3 kinds counted, 8 slots built
       },
       "Over 4000 Pieces"},
      {"texts past 32767: the marker's own and the garment's",
       [](marker::Program& q) { q.texts.MkTextCount = 32767; }, "Over 688000 Points"},
  };
  const int16_t texts = p.texts.MkTextCount;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto saved = m.Code(1);
    c.set(p);
    t.windows.ExpectMessage(1, c.shown);
    EXPECT_FALSE(marker::command::RunAssortment(p));
    m.Code(1) = saved;
    p.shell.settings.GarOneArtOneCor = 0;
    p.texts.MkTextCount = texts;
    EXPECT_EQ(files::DumpMarker(p), before);
  }
}

TEST_F(GarmentTest, APieceOverThePointLimitOrAStoreOverflowIsRefused) {
  std::string big = "0,4,0\r\n0,2,0\r\n";
  for (int k = 0; k < 25601; ++k) big += std::to_string(k % 7) + ",1," + (k ? "1" : "0") + "\r\n";
  // A first code that cannot fit is refused before the codes change.
  Put("Gar/Huge.Gar", "6,10,0,1,1\r\n\"S\"\r\n");
  Put("Gar/HugeS.Gam", big + "0,0,-1\r\n");
  t.windows.ExpectFile("C:\\ProTamsu\\Gar\\Huge.Gar");
  t.windows.ExpectMessage(1, "HugeS.Gam");
  files::LoadGarmentsIntoMarker(p);
  EXPECT_EQ(p.pieces.GarmentCodeCount, 0);
  EXPECT_EQ(p.pieces.GarmentFilePath, "");
  Put("Gar/Big.Gar", "6,10,0,2,1\r\n\"S\"\r\n\"T\"\r\n");
  Put("Gar/BigS.Gam", OneKind(""));
  Put("Gar/BigT.Gam", big + "0,0,-1\r\n");
  Load("C:\\ProTamsu\\Gar\\Big.Gar");
  auto& m = p.pieces;
  m.Code(1).CodeAssortCount = 1;
  ASSERT_TRUE(marker::command::RunAssortment(p));
  const std::string before = files::DumpMarker(p);
  m.Code(2).CodeAssortCount = 1;  // its points were never measured: the build finds them
  t.windows.ExpectMessage(1, "BigT.Gam");
  EXPECT_FALSE(marker::command::RunAssortment(p));
  m.Code(2).CodeAssortCount = 0;
  EXPECT_EQ(files::DumpMarker(p), before);

  // 27 garments of 25,600 points fill the store past its end.
  std::string full = "0,4,0\r\n0,2,0\r\n";
  for (int k = 0; k < 25600; ++k) full += std::to_string(k % 7) + ",1," + (k ? "1" : "0") + "\r\n";
  Put("Gar/BigT.Gam", full + "0,0,-1\r\n");
  m.Code(2).CodeAssortCount = 27;
  t.windows.ExpectMessage(1, "Over 688000 Points");
  EXPECT_FALSE(marker::command::RunAssortment(p));
  m.Code(2).CodeAssortCount = 0;
  EXPECT_EQ(files::DumpMarker(p), before);
}

TEST_F(GarmentTest, RotationShrinkAndTextsFollowTheBuild) {
  Put("Gar/R.Gar", "6,10,0,1,1\r\n\"S\"\r\n");
  Put("Gar/RS.Gam",
      "30,0,101\r\n1,1,0\r\n9,1,0\r\n1,15,105\r\n2,2,\"N\"\r\n"
      "0,10,0\r\n0,4,0\r\n0,0,0\r\n10,0,1\r\n10,4,1\r\n0,0,1\r\n5,2,50\r\n0.7,10,\"T\"\r\n0,0,-1\r\n");
  p.shell.settings.LoadRotateFlag = 1;
  p.shell.settings.LoadRotation = 90;
  Load("C:\\ProTamsu\\Gar\\R.Gar");
  auto& m = p.pieces;
  p.fabric.ShrinkFactorX = 1.02f;
  m.Code(1).CodeAssortCount = 1;
  ASSERT_TRUE(marker::command::RunAssortment(p));
  const auto& piece = m.Piece(1);
  EXPECT_FLOAT_EQ(piece.XMax, 2 * 1.02f);  // width 4 after the turn
  EXPECT_FLOAT_EQ(piece.YMax, 5);
  EXPECT_FLOAT_EQ(piece.GrainAngle, 120);
  EXPECT_FLOAT_EQ(piece.GrainEnd[0], -1 * 1.02f);
  EXPECT_FLOAT_EQ(piece.GrainEnd[1], 9);
  EXPECT_FLOAT_EQ(piece.NameLabel.Angle, 105);
  EXPECT_FLOAT_EQ(piece.NameLabel.X, -2 * 1.02f);
  EXPECT_FLOAT_EQ(piece.NameLabel.Height, 1);
  const auto& st = m.MarkerPointStore;
  const size_t text = files::PointStore::At(piece.FirstPoint + piece.OutlineCount);
  EXPECT_FLOAT_EQ(st.SourceX[text], (-2 + 2) * 1.02f);
  EXPECT_FLOAT_EQ(st.SourceX[text + 1], 0.7f);  // height and angle stay
  EXPECT_FLOAT_EQ(st.SourceY[text + 1], 100);
  EXPECT_FLOAT_EQ(st.SourceX[text + 2], 1);     // the text's number
  // A second build writes the texts again under new numbers.
  ASSERT_TRUE(marker::command::RunAssortment(p));
  EXPECT_FLOAT_EQ(st.SourceX[text + 2], 2);
  EXPECT_EQ(p.texts.MkTextCount, 2);
}

TEST_F(GarmentTest, AddingCodesAppendsUpTo80AndReadVersionsReadsEachFileOnce) {
  Load();
  auto& m = p.pieces;
  m.GarmentCodeCount = 70;
  t.windows.ExpectFile("C:\\ProTamsu\\Gar\\Shirt.Gar");
  files::AddGarmentsToMarker(p);
  EXPECT_EQ(m.GarmentCodeCount, 72);
  EXPECT_EQ(m.Code(71).CodeName, "M");
  EXPECT_EQ(m.Code(72).CodeStyleName, "Shirt");
  EXPECT_EQ(m.CodeKindTextA(3, 72), "Sleeve");
  EXPECT_EQ(m.GarmentKindCount, -3);
  EXPECT_EQ(m.Code(72).CodePointsPerGarment, m.Code(1).CodePointsPerGarment);
  m.GarmentCodeCount = 79;
  t.windows.ExpectFile("C:\\ProTamsu\\Gar\\Shirt.Gar");
  t.windows.ExpectMessage(1, "Over 80 Code");
  files::AddGarmentsToMarker(p);
  EXPECT_EQ(m.GarmentCodeCount, 79);

  m.GarmentCodeCount = 3;
  m.Code(3).CodeGarmentBase = "C:\\ProTamsu\\Gar\\Gone";
  files::ReadGarmentVersions(p, 4);
  EXPECT_EQ(m.Code(1).CodeGarmentVersion, 6);
  EXPECT_EQ(m.Code(2).CodeGarmentVersion, 6);
  EXPECT_EQ(m.Code(3).CodeGarmentVersion, 4);
  // The first code's garment gone as well: every code takes the marker's type.
  m.Code(1).CodeGarmentBase = "C:\\ProTamsu\\Gar\\Gone";
  files::ReadGarmentVersions(p, 4);
  for (int16_t c = 1; c <= 3; ++c) EXPECT_EQ(m.Code(c).CodeGarmentVersion, 4) << "code " << c;
}

}  // namespace

namespace {

// The marker holds 80 codes: a garment that fills it exactly loads, one
// code more is refused, loaded alone as added to the codes already there.
TEST_F(GarmentTest, EightyCodesFillTheMarkerAndOneMoreIsRefused) {
  static constexpr const char* kGam = "0,1,0\r\n0,1,0\r\n0,0,0\r\n1,0,1\r\n1,1,1\r\n0,0,-1\r\n";
  const struct {
    int16_t before, codes;
    bool loads;
  } kCases[] = {{0, 80, true}, {0, 81, false}, {2, 78, true}, {2, 79, false}};
  for (const auto& c : kCases) {
    const std::string what = std::to_string(c.before) + " codes and " + std::to_string(c.codes);
    std::string gar = "6,10,0," + std::to_string(c.codes) + ",1\r\n";
    for (int16_t k = 1; k <= c.codes; ++k) gar += "\"Z" + std::to_string(k) + "\"\r\n";
    Put("Gar/Many.Gar", gar);
    Put("Gar/ManyZ1.Gam", kGam);
    Load();  // the shirt's two codes; a load of its own replaces them
    const int16_t had = p.pieces.GarmentCodeCount;
    ASSERT_EQ(had, 2) << what;
    t.windows.ExpectFile("C:\\ProTamsu\\Gar\\Many.Gar");
    if (!c.loads) t.windows.ExpectMessage(1, "Over 80 Code");
    if (c.before == 0) files::LoadGarmentsIntoMarker(p);
    else files::AddGarmentsToMarker(p);
    EXPECT_EQ(p.pieces.GarmentCodeCount, c.loads ? c.before + c.codes : had) << what;
    EXPECT_EQ(t.windows.Unanswered(), 0u) << what;
  }
}

}  // namespace

namespace {

// A garment loaded anew makes a marker with no file of its own: the name of
// the marker shown before goes, so that a save asks for a new one. Added
// garments keep it.
TEST_F(GarmentTest, ALoadedGarmentDropsTheLastMarkersNameAndAnAddedOneKeepsIt) {
  p.pieces.MarkerFileName = "C:\\ProTamsu\\Marker\\Old.Mak";
  Put("Gar/Again.Gar", Fixture("Shirt.Gar"));
  Put("Gar/AgainM.Gam", Fixture("ShirtM.Gam"));
  Put("Gar/AgainL.Gam", Fixture("ShirtL.Gam"));
  Load();
  ASSERT_EQ(p.pieces.GarmentCodeCount, 2);
  p.pieces.MarkerFileName = "C:\\ProTamsu\\Marker\\Old.Mak";
  t.windows.ExpectFile("C:\\ProTamsu\\Gar\\Again.Gar");
  files::AddGarmentsToMarker(p);
  ASSERT_EQ(p.pieces.GarmentCodeCount, 4);
  EXPECT_EQ(p.pieces.MarkerFileName, "C:\\ProTamsu\\Marker\\Old.Mak");
  Load();
  EXPECT_EQ(p.pieces.GarmentCodeCount, 2);
  EXPECT_EQ(p.pieces.MarkerFileName, "");
}

}  // namespace

namespace {

// Garments added while the assortment is being made join the marker as it
// stands; added otherwise they start it afresh, as a load does. Either way
// the picture and the settings stay the first garment's.
TEST_F(GarmentTest, AnAddedGarmentKeepsTheMarkerOnlyWhileAssorting) {
  std::string again = Fixture("Shirt.Gar");
  again.replace(again.find("Shirt.bmp"), 9, "Again.bmp");
  again.insert(again.find("108,"), "107,\"C:\\ProTamsu\\Gar\\Other.set\",\"\"\r\n");
  Put("Gar/Again.Gar", again);
  Put("Gar/AgainM.Gam", Fixture("ShirtM.Gam"));
  Put("Gar/AgainL.Gam", Fixture("ShirtL.Gam"));
  Put("Gar/Other.set", Fixture("../../../data/defaults/Setup.set"));
  files::MarkerPieceSet& m = p.pieces;
  for (const int16_t assorting : {1, 0}) {
    const std::string what = assorting ? "assorting" : "not assorting";
    LoadedAndBuilt();
    const int16_t pieces = m.MarkerPieceCount;
    ASSERT_GT(pieces, 0);
    m.MarkerModified = 0;
    m.AssortMode = assorting;
    p.view.FrameOffset = 500;  // the marker's view scrolled along
    t.windows.ExpectFile("C:\\ProTamsu\\Gar\\Again.Gar");
    files::AddGarmentsToMarker(p);
    EXPECT_EQ(t.windows.Unanswered(), 0u) << what << ": no settings offered";
    ASSERT_EQ(m.GarmentCodeCount, 4) << what;
    EXPECT_EQ(p.shell.MkPictureName, "Shirt.bmp") << what;
    EXPECT_EQ(m.AssortLineCount, assorting ? 1 : 0) << what;
    EXPECT_EQ(m.Line(1).LineCodeName, assorting ? "M" : "") << what;
    if (!assorting) {
      EXPECT_FLOAT_EQ(p.view.FrameOffset, 0) << what << ": the new marker is shown from its start";
    }
  }
}

}  // namespace

namespace {

// A garment of no codes is a garment still empty: it loads as such, with
// nothing to build and nothing to tell.
TEST_F(GarmentTest, AGarmentOfNoCodesLoadsWithoutAMessage) {
  LoadedAndBuilt();
  p.pieces.MarkerModified = 0;
  Put("Gar/None.Gar", "6,10,0,0,3\r\n0,\"Shirt\",\"\"\r\n");
  t.windows.ExpectFile("C:\\ProTamsu\\Gar\\None.Gar");
  files::LoadGarmentsIntoMarker(p);
  EXPECT_EQ(t.windows.log.size(), 2u) << "the first load's dialog and this one's, no message";
  EXPECT_EQ(p.pieces.GarmentCodeCount, 0);
  EXPECT_EQ(p.pieces.MarkerPieceCount, 0);
  EXPECT_EQ(p.pieces.GarmentBaseName, "C:\\ProTamsu\\Gar\\None");
}

}  // namespace
