// Adding garments, taking them off and copying kinds rebuild the piece set
// from Shirt's garment files; the laid pieces keep their places by line,
// garment, kind and copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>

#include "marker/command/engine.h"
#include "marker/exchange/exchange.h"
#include "marker/files/file_panels.h"
#include "marker/files/marker_file.h"
#include "marker/files/marker_lists.h"
#include "marker/files/piece_set.h"
#include "marker/placement/placement.h"
#include "marker/program.h"
#include "marker/shell/command_panels.h"
#include "marker/shell/main_window.h"
#include "marker/shell/hand_placing.h"
#include "marker/shell/panels.h"
#include "marker/shell/stock_panel.h"
#include "marker/words/messages.h"
#include "platform/services.h"
#include "platform/ui_test_backend.h"
#include "testing/marker_fixture.h"

namespace {

namespace ui = platform::ui;
namespace files = marker::files;

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(PROTAMSU_FIXTURE_DIR) + "/garments/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A laid piece as the user sees it: its line's code, its garment, its slot.
using Where = std::tuple<std::string, int16_t, int16_t>;

struct AssortmentChangeTest : protamsu::testing::MarkerFixture {
  struct Recorder : marker::words::MarkerMessageRecorder {
    std::vector<std::pair<int16_t, std::string>> shown;
    int16_t Shown(int16_t n, std::string_view extra) override {
      shown.emplace_back(n, std::string(extra));
      return 0;
    }
  } messages;
  void SetUp() override {
    MarkerFixture::SetUp();
    InstallWords('e');
    marker::shell::RegisterMarkerWindow(p);
    ui::Form& main = marker::shell::MarkerWindow(p);
    main.Get("CmmdToolbar").buttons.resize(30);
    ui::Show(t.ui, main);
    files::RegisterGarmentPanel(p);
    marker::shell::RegisterCommandPanels(p);
    marker::command::RegisterMarkerCommands(p);
    marker::exchange::RegisterExchangeSteps(p);
    for (const char* f : {"Shirt.Gar", "ShirtM.Gam", "ShirtL.Gam"}) Put(std::string("Gar/") + f, Fixture(f));
    p.fabric.FabricWidth = 150;
    p.fabric.MarkerLengthLimit = 16000;
  }
  ui::Form& Garments() {
    ui::test::ClickMenu(t.ui, marker::shell::MarkerWindow(p), "GarFileMnu");
    return *ui::FindForm(t.ui, "GarFileFrm");
  }
  void Click(ui::Form& f, const char* name, int16_t index = -1) { ui::test::Click(t.ui, f.Get(name, index)); }
  void Select(ui::Form& f, const char* name, int32_t index) { ui::UserSelect(t.ui, f.Get(name), index); }
  // The garment panel's OK with counts for M and L, in `mode` ("" plain).
  void Assort(int32_t m, int32_t l, const char* mode = nullptr) {
    ui::Form& g = Garments();
    if (mode) Click(g, mode);
    for (int32_t code : {0, 1}) {
      Select(g, "CodeCmb", code);
      Select(g, "AssortCmb", code == 0 ? m : l);
    }
    Click(g, "AssortmentNo");
  }
  void LoadShirt() {
    t.windows.ExpectFile("C:\\ProTamsu\\Gar\\Shirt.Gar");
    Click(Garments(), "LoadGarPcs");
    ASSERT_EQ(p.pieces.GarmentCodeCount, 2);
    Assort(1, 1);
    ASSERT_EQ(p.pieces.AssortLineCount, 2);
  }
  // Lays piece n at (x, y) as a hand drop leaves it.
  void Lay(int16_t n, float x, float y) {
    files::MarkerPiece& mp = p.pieces.Piece(n);
    mp.PosX = x, mp.PosY = y, mp.PieceAngle = 90;
    marker::placement::DecodePieceNumber(p, n);
    mp.LaidFlag = p.pieces.CurrentPieceLine;
    marker::placement::PlacePieceGeometry(p, n);
  }
  std::map<Where, std::pair<float, float>> Laid() {
    std::map<Where, std::pair<float, float>> laid;
    files::MarkerPieceSet& m = p.pieces;
    for (int16_t n = 1; n <= m.MarkerPieceCount; ++n) {
      if (m.Piece(n).LaidFlag == 0) continue;
      marker::placement::DecodePieceNumber(p, n);
      laid[{m.Line(m.CurrentPieceLine).LineCodeName, m.CurrentPieceGarment, m.CurrentPieceSlot}] = {m.Piece(n).PosX,
                                                                                                    m.Piece(n).PosY};
    }
    return laid;
  }
  std::vector<int16_t> LineCounts() {
    std::vector<int16_t> v;
    for (int16_t j = 1; j <= p.pieces.AssortLineCount; ++j) v.push_back(p.pieces.Line(j).LineGarmentCount);
    return v;
  }
};

TEST_F(AssortmentChangeTest, AddingAndTakingOffGarmentsKeepsTheLaidPieces) {
  LoadShirt();
  files::MarkerPieceSet& m = p.pieces;
  const int16_t perGarment = m.Line(1).LinePieceCount;
  Lay(1, 30, 40);
  Lay(static_cast<int16_t>(perGarment + 2), 80, 40);  // L's second slot
  const auto before = Laid();
  ASSERT_EQ(before.size(), 2u);

  Assort(2, 0, "AddAssort");
  EXPECT_EQ(LineCounts(), (std::vector<int16_t>{3, 1}));
  EXPECT_EQ(m.MarkerPieceCount, 4 * perGarment);
  EXPECT_EQ(Laid(), before) << "the pieces of L are numbered anew but lie where they lay";
  EXPECT_EQ(m.Piece(static_cast<int16_t>(3 * perGarment + 2)).LaidFlag, 2);
  EXPECT_EQ(m.SlotStock(1, 1), 2) << "M's first slot: one of three garments laid";
  EXPECT_EQ(m.Code(1).CodeAssortDelta, 0) << "the chosen counts are cleared";

  // Taking off more than a line has removes the line.
  Assort(3, 0, "DelAssort");
  EXPECT_EQ(LineCounts(), (std::vector<int16_t>{1}));
  EXPECT_EQ(m.Line(1).LineCodeName, m.Code(2).CodeName);
  EXPECT_EQ(m.MarkerPieceCount, perGarment);
  const auto after = Laid();
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after.begin()->second, (std::pair<float, float>{80, 40}));
  EXPECT_EQ(m.Piece(2).LaidFlag, 1);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(AssortmentChangeTest, OneArticleOneColourAddsALineAGarment) {
  LoadShirt();
  Lay(1, 30, 40);
  const auto before = Laid();
  p.shell.settings.GarOneArtOneCor = 1;
  p.pieces.AssortMode = 1;
  p.pieces.Code(2).CodeAssortDelta = 2;
  p.steps.MarkerCommandKeyword = "AddAssort";
  marker::command::ExecuteMarkerCommand(p);
  EXPECT_EQ(LineCounts(), (std::vector<int16_t>{1, 1, 1, 1}));
  EXPECT_EQ(p.pieces.Line(4).LineCodeName, p.pieces.Code(2).CodeName);
  EXPECT_EQ(Laid(), before);
  // More than 80 lines is refused and changes nothing.
  const std::string dump = files::DumpMarker(p);
  p.pieces.Code(1).CodeAssortDelta = 80;
  t.windows.ExpectMessage(ui::kAnswerOk, "Over 80 Code");
  marker::command::ExecuteMarkerCommand(p);
  EXPECT_EQ(files::DumpMarker(p), dump);
}

TEST_F(AssortmentChangeTest, CopiesOfAKindAreAddedMirroredOrTurnedAndTheOthersKeepTheirPlaces) {
  LoadShirt();
  files::MarkerPieceSet& m = p.pieces;
  // Shirt's kinds a garment: two fronts, four backs, two sleeves.
  ASSERT_EQ(m.Line(1).LinePieceCount, 8);
  Lay(7, 30, 40);  // M's first sleeve
  Lay(9, 80, 40);  // L's first front
  int16_t code = 2400;
  marker::shell::ShowSidePanel(p, code);
  ui::Form& copy = *ui::FindForm(t.ui, "CpyPcsFrm");
  ASSERT_EQ(copy.Get("CodeCmb").items.size(), 2u);
  const struct {
    const char* button;
    int16_t mark;  // the copies' slot mark: -1 mirrored, 1 turned
    float sx, sy;  // the copy's source point from the piece's own
    float labelAngle;  // of the copy's name, the back's own at 45 degrees
  } kCases[] = {{"MirrorCopy", -1, 1, -1, 315}, {"Rot180Copy", 1, -1, -1, 225}};
  for (const auto& c : kCases) {
    Select(copy, "CodeCmb", 0);
    Select(copy, "PatIdCmb", 2);  // slot 3: the back
    Select(copy, "CpyNoCmb", 2);  // two backs a garment
    Click(copy, c.button);
    EXPECT_EQ(m.KindCopies(2, 1), 2) << c.button;
    EXPECT_EQ(m.KindCopies(2, 2), 4) << c.button << " the other line keeps its backs";
    EXPECT_EQ(m.Line(1).LinePieceCount, 6) << c.button;
    EXPECT_EQ(m.SlotMirror(3, 1), 0) << c.button;
    EXPECT_EQ(m.SlotMirror(4, 1), c.mark) << c.button;
    EXPECT_EQ(m.SlotMirror(2, 1), -1) << c.button << " the front's own copy";
    EXPECT_EQ(m.SlotTextA(5, 1), "Sleeve") << c.button;
    EXPECT_EQ(m.KindCopiesChanged, 1);
    const files::MarkerPiece& own = m.Piece(3);
    const files::MarkerPiece& added = m.Piece(4);
    EXPECT_FLOAT_EQ(own.NameLabel.Angle, 45) << c.button;
    EXPECT_FLOAT_EQ(added.NameLabel.Angle, c.labelAngle) << c.button << ": the copy's label turns with it";
    const auto& st = m.MarkerPointStore;
    for (int k = 0; k < own.OutlineCount; ++k) {
      const size_t a = files::PointStore::At(own.FirstPoint + k), b = files::PointStore::At(added.FirstPoint + k);
      EXPECT_FLOAT_EQ(st.SourceX[b], c.sx * st.SourceX[a]) << c.button << k;
      EXPECT_FLOAT_EQ(st.SourceY[b], c.sy * st.SourceY[a]) << c.button << k;
    }
    // The sleeve now stands in slot 5 of M, L's front is piece 7: both lie where they lay.
    EXPECT_EQ(Laid().size(), 2u) << c.button;
    EXPECT_FLOAT_EQ(m.Piece(5).PosX, 30) << c.button;
    EXPECT_EQ(m.Piece(5).LaidFlag, 1) << c.button;
    EXPECT_FLOAT_EQ(m.Piece(7).PosX, 80) << c.button;
    EXPECT_EQ(m.Piece(7).LaidFlag, 2) << c.button;
  }
  // Any one of the three lists left without a choice: told so, nothing changes.
  for (const char* unchosen : {"CodeCmb", "PatIdCmb", "CpyNoCmb"}) {
    const std::string dump = files::DumpMarker(p);
    Select(copy, "CodeCmb", 0);
    Select(copy, "PatIdCmb", 2);
    Select(copy, "CpyNoCmb", 2);
    copy.Get(unchosen).listIndex = -1;
    t.windows.ExpectMessage(ui::kAnswerOk, "Choose a Code");
    Click(copy, "CpyPcs");
    EXPECT_EQ(t.windows.Unanswered(), 0u) << unchosen << ": told";
    EXPECT_EQ(files::DumpMarker(p), dump) << unchosen;
  }
  // "All Code": every line of the garment; 0 copies drops the kind.
  Click(copy, "AllCode");
  Select(copy, "CodeCmb", 0);
  Select(copy, "PatIdCmb", 4);  // slot 5: the sleeve
  Select(copy, "CpyNoCmb", 0);
  Click(copy, "CpyPcs");
  EXPECT_EQ(m.KindCopies(3, 1), 0);
  EXPECT_EQ(m.KindCopies(3, 2), 0);
  EXPECT_EQ(m.Line(1).LinePieceCount, 4);
  EXPECT_EQ(m.Line(2).LinePieceCount, 6);
  const auto left = Laid();
  ASSERT_EQ(left.size(), 1u) << "the laid sleeve is gone with its kind";
  EXPECT_EQ(left.begin()->second, (std::pair<float, float>{80, 40}));
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(AssortmentChangeTest, AShrinkRebuildsThePiecesWhereTheyLay) {
  LoadShirt();
  Lay(2, 30, 40);
  const auto before = Laid();
  const files::MarkerPiece was = p.pieces.Piece(2);
  p.steps.MarkerCommandKeyword = "ShrinkWidth";
  p.steps.Value[1] = 1.1f;
  marker::command::ExecuteMarkerCommand(p);
  EXPECT_FLOAT_EQ(p.fabric.ShrinkFactorY, 1.1f);
  EXPECT_EQ(Laid(), before);
  // One side of the piece grows by the factor.
  const files::MarkerPiece& now = p.pieces.Piece(2);
  const float area = (now.XMax - now.XMin) * (now.YMax - now.YMin), wasArea = (was.XMax - was.XMin) * (was.YMax - was.YMin);
  EXPECT_NEAR(area / wasArea, 1.1f, 1e-3);
}

}  // namespace

// A marker whose lines hold copied kinds, laid but for a few pieces, saved
// and opened again: every line keeps its slots, every stock count is the
// pieces of its slot still in stock, each of them is taken from its stock
// picture and laid, and a copy after the reopen leaves the other lines as
// they were.
struct CopiedKindsReopenTest : AssortmentChangeTest {
  struct Copy {
    int32_t line, slot, copies;  // the panel's choices, from 0
  };
  struct Left {
    int16_t line, garment, slot;  // a piece left in stock
  };
  struct Case {
    const char* name;
    bool onePerGarment;
    bool arranged;  // "Arrange Pcs": the pictures by area
    int32_t m, l;  // garments of M and L
    std::vector<Copy> copies;
    std::vector<Left> left;
    Copy after;  // a copy made after the reopen
  };
  using Places = std::vector<std::tuple<float, float, int16_t>>;

  ui::Form& CopyPanel() {
    int16_t code = 2400;
    marker::shell::ShowSidePanel(p, code);
    return *ui::FindForm(t.ui, "CpyPcsFrm");
  }
  void MakeCopy(const Copy& k) {
    ui::Form& panel = CopyPanel();
    Select(panel, "CodeCmb", k.line);
    Select(panel, "PatIdCmb", k.slot);
    Select(panel, "CpyNoCmb", k.copies);
    Click(panel, "CpyPcs");
  }
  // The piece of (line, garment, slot).
  int16_t Number(int16_t j, int16_t g, int16_t s) {
    files::MarkerPieceSet& m = p.pieces;
    int32_t n = 0;
    for (int16_t i = 1; i < j; ++i) n += m.Line(i).LinePieceCount * m.Line(i).LineGarmentCount;
    return static_cast<int16_t>(n + (g - 1) * m.Line(j).LinePieceCount + s);
  }
  Places LinePlaces(int16_t j) {
    Places v;
    for (int16_t g = 1; g <= p.pieces.Line(j).LineGarmentCount; ++g)
      for (int16_t s = 1; s <= p.pieces.Line(j).LinePieceCount; ++s) {
        const files::MarkerPiece& mp = p.pieces.Piece(Number(j, g, s));
        v.emplace_back(mp.PosX, mp.PosY, mp.LaidFlag);
      }
    return v;
  }
  std::vector<int16_t> SlotCounts() {
    std::vector<int16_t> v;
    for (int16_t j = 1; j <= p.pieces.AssortLineCount; ++j) v.push_back(p.pieces.Line(j).LinePieceCount);
    return v;
  }
  // The stock picture that shows slot s of line j.
  int16_t PictureOf(int16_t j, int16_t s) {
    for (int16_t pic = 1; pic <= p.pieces.Line(j).LinePieceCount; ++pic)
      if (p.pieces.StockSlotOrder(pic, j) == s) return pic;
    return 0;
  }
  // Every stock count and the label of its picture: the pieces of the slot in stock.
  void ExpectStockCounts(const std::string& when) {
    files::MarkerPieceSet& m = p.pieces;
    for (int16_t j = 1; j <= m.AssortLineCount; ++j) {
      marker::shell::ChooseStockCode(p, j);
      for (int16_t s = 1; s <= m.Line(j).LinePieceCount; ++s) {
        int16_t in = 0;
        for (int16_t g = 1; g <= m.Line(j).LineGarmentCount; ++g) in += m.Piece(Number(j, g, s)).LaidFlag == 0 ? 1 : 0;
        EXPECT_EQ(m.SlotStock(s, j), in) << when << ", line " << j << " slot " << s;
        const int16_t pic = PictureOf(j, s);
        ASSERT_NE(pic, 0) << when << ", line " << j << " slot " << s << " has a picture";
        EXPECT_EQ(marker::shell::MarkerWindow(p).Get("N", pic).caption, std::to_string(in)) << when << ", line " << j << " slot " << s;
      }
    }
  }
  void Check(const Case& c);
};

void CopiedKindsReopenTest::Check(const Case& c) {
  files::MarkerPieceSet& m = p.pieces;
  p.shell.settings.GarOneArtOneCor = c.onePerGarment ? 1 : 0;
  m.MarkerModified = 0;  // the case before is given up
  p.shell.DspArrange = c.arranged ? 1 : 0;
  t.windows.ExpectFile("C:\\ProTamsu\\Gar\\Shirt.Gar");
  Click(Garments(), "LoadGarPcs");
  Assort(c.m, c.l);
  for (const Copy& k : c.copies) MakeCopy(k);
  std::vector<int16_t> stocked;
  for (const Left& l : c.left) stocked.push_back(Number(l.line, l.garment, l.slot));
  for (int16_t n = 1; n <= m.MarkerPieceCount; ++n)
    if (std::find(stocked.begin(), stocked.end(), n) == stocked.end()) Lay(n, 15.0f * static_cast<float>(n), 40);
  marker::placement::RecountStockPieces(p);
  marker::placement::UpdateMarkerLength(p);
  const std::vector<int16_t> slots = SlotCounts();
  std::vector<Places> laid;
  for (int16_t j = 1; j <= m.AssortLineCount; ++j) laid.push_back(LinePlaces(j));
  m.MarkerFileName = "C:\\ProTamsu\\Temp\\Copies.Mak";
  ASSERT_TRUE(files::WriteMarkerFile(p));
  const std::string saved = Get("Temp/Copies.Mak");
  m.MarkerModified = 0;  // saved
  t.windows.ExpectFile(m.MarkerFileName);
  files::OpenMarkerFile(p);
  ASSERT_TRUE(files::WriteMarkerFile(p));
  EXPECT_EQ(Get("Temp/Copies.Mak"), saved) << "a save right after the load";
  ASSERT_EQ(SlotCounts(), slots);
  for (int16_t j = 1; j <= m.AssortLineCount; ++j) EXPECT_EQ(LinePlaces(j), laid[static_cast<size_t>(j - 1)]) << "line " << j;
  ExpectStockCounts("reopened");
  for (const Left& l : c.left) {
    marker::shell::ChooseStockCode(p, l.line);
    marker::shell::StockPictureClick(p, PictureOf(l.line, l.slot));
    EXPECT_EQ(p.steps.CarryState, 1) << "line " << l.line << " slot " << l.slot << " taken";
    ASSERT_EQ(m.CurrentMarkerPiece, Number(l.line, l.garment, l.slot));
    files::MarkerPiece& mp = m.Piece(m.CurrentMarkerPiece);
    mp.PosX = 900, mp.PosY = 40;  // and dropped
    marker::placement::PlacePieceGeometry(p, m.CurrentMarkerPiece);
    p.steps.CarryState = 0, m.CurrentMarkerPiece = 0;
  }
  ExpectStockCounts("every piece laid");
  const int16_t copied = static_cast<int16_t>(c.after.line + 1);
  std::vector<Places> others;
  for (int16_t j = 1; j <= m.AssortLineCount; ++j) others.push_back(LinePlaces(j));
  MakeCopy(c.after);
  for (int16_t j = 1; j <= m.AssortLineCount; ++j)
    if (j != copied) {
      EXPECT_EQ(LinePlaces(j), others[static_cast<size_t>(j - 1)]) << "line " << j << " after a copy in line " << copied;
    }
}

TEST_F(CopiedKindsReopenTest, EveryStockPieceStaysCountedAndTakable) {
  // Shirt's slots a garment: 1, 2 fronts, 3 to 6 backs, 7, 8 sleeves.
  const Case kCases[] = {
      {"a back copied in M, the copy in stock", false, false, 1, 1, {{0, 2, 5}}, {{1, 1, 7}}, {1, 0, 2}},
      {"a back copied in M, the back copied in stock", false, false, 1, 1, {{0, 2, 5}}, {{1, 1, 3}}, {1, 0, 2}},
      {"the first kind copied in L", false, false, 1, 1, {{1, 0, 3}}, {{2, 1, 3}, {1, 1, 1}}, {0, 6, 3}},
      {"the last kind copied in M", false, false, 1, 1, {{0, 7, 3}}, {{1, 1, 9}}, {1, 7, 1}},
      {"two kinds copied in L", false, false, 1, 1, {{1, 0, 3}, {1, 8, 4}}, {{2, 1, 2}, {2, 1, 8}}, {0, 2, 1}},
      {"two garments a line, the second's copy in stock", false, false, 2, 2, {{0, 2, 5}}, {{1, 2, 7}, {2, 2, 1}}, {1, 7, 3}},
      {"a size in two lines, L after them", true, false, 2, 1, {{2, 7, 3}}, {{3, 1, 9}, {2, 1, 4}}, {0, 0, 1}},
      {"the pictures arranged by area, copies of two kinds", false, true, 1, 2, {{0, 0, 3}, {1, 7, 4}}, {{1, 1, 3}, {2, 2, 9}}, {1, 2, 1}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Check(c);
  }
  EXPECT_TRUE(messages.shown.empty());
}

// A file an older save wrote, whose list of kind copies left out the lines
// past the codes' count: where such a line's slots are one a kind, it is
// read with one copy a kind, and a copy in another line keeps its pieces.
TEST_F(CopiedKindsReopenTest, ALineLeftOutOfTheCopiesListKeepsItsPieces) {
  files::MarkerPieceSet& m = p.pieces;
  p.shell.settings.GarOneArtOneCor = 1;
  t.windows.ExpectFile("C:\\ProTamsu\\Gar\\Shirt.Gar");
  Click(Garments(), "LoadGarPcs");
  Assort(2, 1);
  ASSERT_EQ(m.AssortLineCount, 3);
  for (int16_t n = 1; n <= m.MarkerPieceCount; ++n) Lay(n, 15.0f * static_cast<float>(n), 40);
  m.MarkerFileName = "C:\\ProTamsu\\Temp\\Old.Mak";
  ASSERT_TRUE(files::WriteMarkerFile(p));
  std::string text = Get("Temp/Old.Mak");
  for (const char* record : {"3,1,2\r\n", "3,2,4\r\n", "3,3,2\r\n"}) {
    const size_t at = text.find(record);
    ASSERT_NE(at, std::string::npos) << record;
    text.erase(at, std::string(record).size());
  }
  ASSERT_EQ(text.find("3,1,2\r\n"), std::string::npos);
  Put("Temp/Old.Mak", text);
  m.MarkerModified = 0;
  t.windows.ExpectFile(m.MarkerFileName);
  files::OpenMarkerFile(p);
  EXPECT_EQ(m.KindCopies(1, 3), 2);
  EXPECT_EQ(m.KindCopies(2, 3), 4);
  EXPECT_EQ(m.KindCopies(3, 3), 2);
  const Places l = LinePlaces(3);
  MakeCopy({0, 2, 5});
  EXPECT_EQ(LinePlaces(3), l);
  EXPECT_TRUE(messages.shown.empty());
}

// "All Code" carries a copy into every line of the garment: a kind raised
// from no copies takes its names from the garment, a copy that would pass
// a line's 400 slots is refused for every line, and the marker tells
// whether any kind of any line has other than one copy.
TEST_F(AssortmentChangeTest, ACopyForEveryLineOfTheGarmentIsTakenByAllOrNone) {
  files::MarkerPieceSet& m = p.pieces;
  p.shell.settings.GarOneArtOneCor = 1;
  t.windows.ExpectFile("C:\\ProTamsu\\Gar\\Shirt.Gar");
  Click(Garments(), "LoadGarPcs");
  Assort(2, 1);
  ASSERT_EQ(m.AssortLineCount, 3);  // M, M, L: the stock shows L
  int16_t code = 2400;
  marker::shell::ShowSidePanel(p, code);
  ui::Form& copy = *ui::FindForm(t.ui, "CpyPcsFrm");
  const auto Copy = [&](int32_t line, int32_t slot, int32_t copies) {
    Select(copy, "CodeCmb", line);
    Select(copy, "PatIdCmb", slot);
    Select(copy, "CpyNoCmb", copies);
    Click(copy, "CpyPcs");
  };
  const auto Slots = [&] {
    std::vector<int16_t> v;
    for (int16_t j = 1; j <= m.AssortLineCount; ++j) v.push_back(m.Line(j).LinePieceCount);
    return v;
  };
  Click(copy, "AllCode");
  ASSERT_EQ(m.AllCodeOption, 1);
  Copy(0, 0, 1), Copy(0, 1, 1), Copy(0, 2, 1);  // one front, back and sleeve a garment
  EXPECT_EQ(Slots(), (std::vector<int16_t>{3, 3, 3}));
  EXPECT_EQ(m.KindCopiesChanged, 0) << "every kind one copy";
  EXPECT_EQ(copy.Get("PatIdCmb").items.size(), 3u) << "the slot list follows the stock's line";

  Click(copy, "AllCode");
  ASSERT_EQ(m.AllCodeOption, 0);
  Copy(0, 0, 2);  // only the first kind of the first line has two
  EXPECT_EQ(Slots(), (std::vector<int16_t>{4, 3, 3}));
  EXPECT_EQ(m.KindCopiesChanged, 1);

  Copy(2, 0, 0);  // L's front taken away, then raised again with every line's
  EXPECT_EQ(Slots(), (std::vector<int16_t>{4, 3, 2}));
  EXPECT_EQ(copy.Get("PatIdCmb").items.size(), 2u);
  const std::string front = m.SlotTextA(1, 2), frontB = m.SlotTextB(1, 2);
  ASSERT_FALSE(front.empty());
  Click(copy, "AllCode");
  Copy(1, 0, 2);
  EXPECT_EQ(Slots(), (std::vector<int16_t>{4, 4, 4}));
  for (int16_t s : {1, 2}) {
    EXPECT_EQ(m.SlotTextA(s, 3), front) << "L's raised front " << s;
    EXPECT_EQ(m.SlotTextB(s, 3), frontB) << "L's raised front " << s;
  }
  EXPECT_EQ(copy.Get("PatIdCmb").items.size(), 4u);

  // The second line's back and sleeve grown so that one more front passes its 400 slots.
  Click(copy, "AllCode");
  Copy(1, 3, 190), Copy(1, 2, 190);
  ASSERT_EQ(Slots(), (std::vector<int16_t>{4, 382, 4}));
  const std::string dump = files::DumpMarker(p);
  Click(copy, "AllCode");
  t.windows.ExpectMessage(ui::kAnswerOk, "Over 4000 Pieces");
  Copy(0, 0, 100);
  EXPECT_EQ(t.windows.Unanswered(), 0u) << "told";
  EXPECT_EQ(Slots(), (std::vector<int16_t>{4, 382, 4}));
  EXPECT_EQ(m.KindCopies(1, 1), 2) << "the first line, which could take it, is left as it was";
  EXPECT_EQ(files::DumpMarker(p), dump);
}

// A file whose list of codes no longer names a line's code (the code was
// renamed in the garment since): a copy in another line leaves every
// piece of that line where it lay, each slot its own place.
TEST_F(CopiedKindsReopenTest, ALineOfACodeTheFileDoesNotListKeepsItsPieces) {
  files::MarkerPieceSet& m = p.pieces;
  LoadShirt();
  for (int16_t n = 1; n <= m.MarkerPieceCount; ++n) Lay(n, 15.0f * static_cast<float>(n), 40);
  m.MarkerFileName = "C:\\ProTamsu\\Temp\\Renamed.Mak";
  ASSERT_TRUE(files::WriteMarkerFile(p));
  std::string text = Get("Temp/Renamed.Mak");
  const std::string code = "\"L\",3,\"C:\\ProTamsu\\Gar\\Shirt\"\r\n";
  const size_t at = text.find(code);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 3, "\"XL\"");
  Put("Temp/Renamed.Mak", text);
  m.MarkerModified = 0;
  t.windows.ExpectFile(m.MarkerFileName);
  files::OpenMarkerFile(p);
  const Places l = LinePlaces(2);
  MakeCopy({0, 2, 5});
  EXPECT_EQ(LinePlaces(2), l);
  EXPECT_TRUE(messages.shown.empty());
}
