// The command line's arrow keys over the size grid and the grade-data grid:
// where each key moves the cell, the edges, the key kept from the caret, and
// the line's own keys when no grid is being filled.
#include "cad/shell/grid_keys.h"

#include "shell_fixture.h"

namespace shelltest {
namespace {

using namespace tamsu;

constexpr int16_t kLeft = 37, kUp = 38, kRight = 39, kDown = 40;

struct GridKeysTest : ShellFixture {
  void SetUp() override {
    ShellFixture::SetUp();
    p.messages.Recorder = &messageRecorder;
    p.sizeTable.SizeCount = 3;
    p.sizeTable.CodeCount = 2;
  }
  // A window `form` holding Grid1 of rows x cols, its cell at (row, col).
  ui::Grid& GridWindow(const char* form, int32_t rows, int32_t cols, int32_t row, int32_t col) {
    ui::Register(t.ui, form, [](ui::Form& f) { f.Add(ui::Kind::Grid, "Grid1"); });
    ui::Form& f = ui::Load(t.ui, form);
    ui::Grid& g = f.Get("Grid1").grid;
    g.Resize(rows, cols);
    g.row = row, g.col = col;
    return g;
  }
  int16_t Press(int16_t key) {
    shell::WalkGridByArrowKey(p, key);
    return key;
  }
};

TEST_F(GridKeysTest, TheSizeGridWalksWithinTheTableAndHandsEveryCellOn) {
  // Rows: header + 3 sizes + one spare; columns: header + 2 codes + one spare.
  const struct { int16_t key; int32_t row, col, wantRow, wantCol, rows = 5, cols = 4; } kCases[] = {
      {kLeft, 2, 2, 2, 1}, {kLeft, 2, 1, 2, 1},    // not onto the size names
      {kUp, 2, 2, 1, 2},   {kUp, 1, 2, 1, 2},
      {kRight, 1, 1, 1, 2}, {kRight, 1, 2, 1, 2},  // the last code column
      {kDown, 2, 1, 3, 1}, {kDown, 3, 1, 3, 1},    // the last size row
      {kDown, 2, 1, 3, 1, 4, 3},                   // a grid of the table's own size
      {kDown, 2, 1, 2, 1, 3, 4},                   // a grid showing fewer sizes: its last row
  };
  p.command.record.CommandName = "Siz_SizeData";
  p.shell.SizeGridNavigation = 1;
  for (const auto& c : kCases) {
    ui::Grid& g = GridWindow("SizeFrm", c.rows, c.cols, c.row, c.col);
    messages.clear();
    EXPECT_EQ(Press(c.key), 16) << c.key << " at " << c.row << "," << c.col;  // the caret stays
    EXPECT_EQ(g.row, c.wantRow) << c.key << " at " << c.row << "," << c.col;
    EXPECT_EQ(g.col, c.wantCol) << c.key << " at " << c.row << "," << c.col;
    // The cell goes to the size window's pick even where the key moved
    // nothing: its entry starts there.
    EXPECT_EQ(p.grading.LastGridCell, (grading::GridCell{static_cast<int16_t>(c.wantRow), static_cast<int16_t>(c.wantCol)}));
    EXPECT_EQ(p.command.record.CommandName, "Siz_SizeData");
    EXPECT_EQ(messages, std::vector<int16_t>{});
  }
}

TEST_F(GridKeysTest, TheGradeDataGridHasTwoValueColumnsAndStopsAtTheLastSize) {
  p.command.record.CommandName = "Gda_ChnGrdDa";
  const struct { int16_t key; int32_t row, col, wantRow, wantCol; } kCases[] = {
      {kRight, 1, 1, 1, 2}, {kRight, 1, 2, 1, 2}, {kLeft, 1, 2, 1, 1}, {kLeft, 1, 1, 1, 1},
      {kDown, 2, 1, 3, 1},  {kDown, 3, 1, 3, 1},  {kUp, 2, 1, 1, 1},   {kUp, 1, 1, 1, 1},
  };
  for (const auto& c : kCases) {
    ui::Grid& g = GridWindow("ModGrdData", 6, 3, c.row, c.col);
    EXPECT_EQ(Press(c.key), 16);
    EXPECT_EQ(g.row, c.wantRow) << c.key << " at " << c.row << "," << c.col;
    EXPECT_EQ(g.col, c.wantCol) << c.key << " at " << c.row << "," << c.col;
    EXPECT_EQ(p.digitizer.GradeGridRow, c.wantRow);
    EXPECT_EQ(p.digitizer.GradeGridCol, c.wantCol);
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(GridKeysTest, WithoutAGridBeingFilledTheKeysStayTheLines) {
  ui::Grid& g = GridWindow("SizeFrm", 5, 4, 2, 2);
  p.command.record.CommandName = "Siz_SizeData";
  p.shell.SizeGridNavigation = 0;  // the line was clicked since
  EXPECT_EQ(Press(kRight), kRight);
  p.shell.SizeGridNavigation = 1;
  p.command.record.CommandName = "Pt_Absolute";
  EXPECT_EQ(Press(kDown), kDown);
  p.command.record.CommandName = "Siz_SizeData";
  EXPECT_EQ(Press(65), 65);  // a letter
  EXPECT_EQ(g.row, 2);
  EXPECT_EQ(g.col, 2);
  p.command.record.CommandName = "Gda_ChnGrdDa";  // its window is not open
  EXPECT_EQ(Press(kDown), kDown);
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace shelltest
