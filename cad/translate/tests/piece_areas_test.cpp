// The piece area table: areas, perimeters, names and totals as the grid
// shows them, and the cells of the preview.

#include <gmock/gmock.h>

#include "cad/geomutil/tests/pick_fixture.h"
#include "cad/geomutil/text_store.h"
#include "cad/translate/piece_tables.h"

namespace geomutiltest {
namespace {

using namespace tamsu::store;
using namespace tamsu::geomutil;
using tamsu::translate::PreviewStroke;
using tamsu::translate::ShowPieceAreaTable;

struct PieceArea : PickFixture {
  void SetUp() override {
    PickFixture::SetUp();
    p.words.FormWords = &headWords;
    p.settings.UnitName = "cm";
  }
  // The heads the piece words' group 15 gives the table.
  struct HeadWords : tamsu::words::FormWordsRecorder {
    explicit HeadWords(tamsu::Program& p) : p(p) {}
    void Loaded(std::string_view, int16_t group, int16_t) override {
      if (group != 15) return;
      const char* words[] = {"No", "Name", "Area", "Perim", "Total"};
      for (size_t k = 0; k < 5; ++k) p.words.TableHeadings[k] = words[k];
    }
    tamsu::Program& p;
  } headWords{p};
  const std::string& Cell(int r, int c) const { return p.translate.area.Grid.TextMatrix(r, c); }
  int16_t Rect(float x, float y, float w, float h) { return Piece({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}); }
};

TEST_F(PieceArea, ASquareListsItsAreaPerimeterAndTotals) {
  Rect(0, 0, 10, 10);
  Rect(20, 0, 2, 3);
  ShowPieceAreaTable(p);
  const auto& t = p.translate.area;
  ASSERT_EQ(p.translate.table.TextRowCount, 2);
  EXPECT_EQ(t.Grid.rows, 4);
  const std::vector<std::vector<std::string>> want = {
      {"No", "Name", "Area(cm^2)", "Perim(cm)"},
      {"1", "", "100", "40"},
      {"2", "", "6", "10"},
      {"Total", "", "106", "50"},
  };
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(Cell(r, c), want[r][c]) << r << "," << c;
  EXPECT_FLOAT_EQ(t.Grid.colWidth[0], 585);
}

TEST_F(PieceArea, NamesComeFromTheLabelTextBeforeItsSeparator) {
  const struct {
    const char* label;
    const char* name;
    float record;
  } kCases[] = {{"Front'`Cat'`Note", "Front", 3},
                {"Facing", "Facing", 3},  // a bare name, as a facing's copy, whole
                {"First'`", "First", 1}};  // the store's first record names a piece too
  for (const auto& c : kCases) {
    ResetElementStore(p, 0);
    p.layers.CurrentLayer = 1;
    const int16_t h = Rect(0, 0, 1, 1);
    WriteTextRecord(p, c.record, c.label);
    p.store.ElemX[ServiceElement(p.store, h, 4)] = c.record;
    ShowPieceAreaTable(p);
    EXPECT_EQ(Cell(1, 1), c.name) << c.label;
  }
}

TEST_F(PieceArea, SeamAllowanceOnlyWhereThePieceHasOne) {
  Rect(0, 0, 10, 10);
  p.pieces.AreaInclSeam = 1;
  ShowPieceAreaTable(p);
  EXPECT_EQ(Cell(1, 2), "100") << "no seam: the outline is measured";
}

// The sheet draws a seamed piece by its seam run (here of five strokes, the
// outline's four), whatever the area option.
TEST_F(PieceArea, TheSheetDrawsASeamedPieceBySeam) {
  Rect(0, 0, 10, 10);
  Vertex(ElemSeamVertex, -1, -1, 0);
  for (auto [x, y] : {std::pair{5.0f, -2.0f}, {11, -1}, {11, 11}, {-1, 11}, {-1, -1}}) Vertex(ElemSeamVertex, x, y, 2);
  p.pieces.AreaInclSeam = 0;
  ShowPieceAreaTable(p);
  EXPECT_EQ(Cell(1, 2), "100") << "the outline is measured";
  size_t strokes = 0;
  for (const auto& k : p.translate.area.Preview) strokes += k.kind == PreviewStroke::Line && k.pen == 5;
  EXPECT_EQ(strokes, 5u);
}

TEST_F(PieceArea, InchEighthsShowOnlyInThePerimeter) {
  p.settings.InchEighthsOption = 1;
  Rect(0, 0, 1.25f, 1);  // perimeter 4.5 = 4 4/8
  ShowPieceAreaTable(p);
  EXPECT_EQ(Cell(1, 2), "1.25");
  EXPECT_EQ(Cell(1, 3), "4.4");
  EXPECT_EQ(Cell(2, 2), "1.25") << "the total area in decimals too";
  EXPECT_EQ(Cell(2, 3), "4.4");
  EXPECT_EQ(p.settings.EighthsDisplayOff, 0);
  // The table's own switching leaves the display setting as it found it.
  p.settings.EighthsDisplayOff = 1;
  ShowPieceAreaTable(p);
  EXPECT_EQ(Cell(2, 3), "4.4");
  EXPECT_EQ(p.settings.EighthsDisplayOff, 1);
}

TEST_F(PieceArea, ThirtyThreePiecesGrowThePictureByACellRow) {
  for (int i = 0; i < 33; ++i) Rect(static_cast<float>(i * 20), 0, 10, 10);
  ShowPieceAreaTable(p);
  const auto& t = p.translate.area;
  EXPECT_FLOAT_EQ(t.PictureHeight, 225);
  // The start circles mark each piece's first point: the 33rd sits in the
  // first cell of the fifth row.
  std::vector<PreviewStroke> starts;
  for (const auto& s : t.Preview)
    if (s.kind == PreviewStroke::Circle) starts.push_back(s);
  ASSERT_EQ(starts.size(), 33u);
  EXPECT_GE(starts[32].x1, 0);
  EXPECT_LT(starts[32].x1, 48);
  EXPECT_GE(starts[32].y1, 180);
  EXPECT_LT(starts[32].y1, 225);
}

TEST_F(PieceArea, NoPiecesEmptyTheOldRowsButTheirNumbers) {
  Rect(0, 0, 10, 10);
  ShowPieceAreaTable(p);
  ResetElementStore(p, 0);
  p.layers.CurrentLayer = 1;
  ShowPieceAreaTable(p);
  EXPECT_EQ(Cell(1, 0), "1");
  EXPECT_EQ(Cell(1, 2), "");
  EXPECT_EQ(Cell(2, 3), "");
  EXPECT_TRUE(p.translate.area.Preview.empty());
}

}  // namespace
}  // namespace geomutiltest
