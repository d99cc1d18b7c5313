// The size window's grid: its dimensions by the table's size, the cell entry
// through the command line with the name rule, and the entry modes that move
// on to the next cell, repeat the value above or continue the sizes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/geomutil/view_scale.h"
#include "cad/grading/size_grid.h"
#include "cad/grading/size_table.h"
#include "cad/grading/tests/grading_fixture.h"
#include "cad/program.h"
#include "platform/ui_model.h"
#include "testing/command_driver.h"
#include "testing/program_fixture.h"

namespace tamsu::grading {
namespace {

namespace ui = platform::ui;

struct SizeGridTest : protamsu::testing::ProgramFixture {
  protamsu::testing::CommandDriver run{p};
  void SetUp() override {
    ProgramFixture::SetUp();
    ui::Register(t.ui, std::string(geomutil::kMainWindow), [](ui::Form& f) {
      f.Add(ui::Kind::TextBox, "Kbd");
      f.Add(ui::Kind::StatusBar, "XYMess").panels.resize(2);
      f.Add(ui::Kind::StatusBar, "OpMess").panels.resize(2);
    });
    ui::Load(t.ui, geomutil::kMainWindow);
    ui::Register(t.ui, std::string(kSizeForm), [](ui::Form& f) {
      f.Add(ui::Kind::Grid, std::string(kSizeGrid));
      f.Add(ui::Kind::Label, "OldDatas");
    });
    ui::Load(t.ui, kSizeForm);
    RegisterSizeGrid(p);
    testing::NameSizes(p.sizeTable, {"XS", "S", "M", "L", "XL"}, {"Chest", "Waist"}, 3);
    RefreshSizeForm(p);
  }
  ui::Grid& Grid() { return ui::FindForm(t.ui, kSizeForm)->Get(kSizeGrid).grid; }
  void Pick(int32_t row, int32_t col) {
    Grid().row = row;
    Grid().col = col;
    PickSizeGridCell(p);
  }
  std::pair<int32_t, int32_t> Cell() { return {Grid().row, Grid().col}; }
};

TEST_F(SizeGridTest, DimensionsFollowTheTableWithinTheCellCap) {
  const struct {
    int16_t sizes, codes;
    int32_t rows, cols;
  } kCases[] = {{225, 15000, 226, 1457}, {3, 2, 10, 9}, {10, 10, 14, 14}, {225, 900, 229, 904}, {225, 1000, 226, 1001}};
  auto& s = p.sizeTable;
  for (const auto& c : kCases) {
    s.SizeCount = c.sizes;
    s.CodeCount = c.codes;
    SetSizeGridDimensions(p);
    EXPECT_EQ(Grid().rows, c.rows) << c.sizes << " x " << c.codes;
    EXPECT_EQ(Grid().cols, c.cols) << c.sizes << " x " << c.codes;
  }
}

TEST_F(SizeGridTest, TheGridShowsNamesAndValues) {
  p.sizeTable.Value(2, 4) = 76.5f;
  DrawSizeGrid(p);
  ui::Grid& g = Grid();
  EXPECT_EQ(g.TextMatrix(0, 1), "Chest");
  EXPECT_EQ(g.TextMatrix(4, 0), "L");
  EXPECT_EQ(g.TextMatrix(4, 2), "76.5");
  EXPECT_EQ(g.TextMatrix(6, 1), "");
}

// The steps an import brings into rule rows are stored as read and shown
// in the decimals the settings choose for display, like every value.
TEST_F(SizeGridTest, RuleStepsShowInTheDecimalsChosenForDisplay) {
  testing::NameSizes(p.sizeTable, {"S", "M", "L"}, {"X0101", "Y0101"}, 2);
  p.sizeTable.Value(1, 1) = -0.3175f;
  p.sizeTable.Value(2, 3) = 1.27f;
  const struct {
    float digits;
    const char* x, *y;
  } kCases[] = {{2, "-0.32", "1.27"}, {4, "-0.3175", "1.27"}, {5, "-0.3175", "1.27"}, {0, "0", "1"}};
  for (const auto& c : kCases) {
    p.settings.DisplayDigits = c.digits;
    DrawSizeGrid(p);
    EXPECT_EQ(Grid().TextMatrix(1, 1), c.x) << c.digits;
    EXPECT_EQ(Grid().TextMatrix(3, 2), c.y) << c.digits;
    EXPECT_EQ(p.sizeTable.Value(1, 1), -0.3175f) << "stored as read";
  }
}

TEST_F(SizeGridTest, CodeNamesFollowTheCharacterRuleAndAreUnique) {
  const struct {
    const char* name;
    bool taken;
  } kCases[] = {{"2Chest", false}, {"Waist", false}, {"Waist-2", false}, {"Hip Size", false},
                {"Taille_1", true}, {"@Back#1", true}, {"Épaule", true}};
  for (const auto& c : kCases) {
    messages.clear();
    Pick(0, 1);
    EXPECT_EQ(p.command.record.CommandName, "Siz_SizeData");
    run.Type(c.name);
    EXPECT_EQ(CodeName(p, 1), c.taken ? c.name : "Chest") << c.name;
    EXPECT_EQ(messages, c.taken ? std::vector<int16_t>{} : std::vector<int16_t>{10}) << c.name;
    SetSizeOrCodeName(p, 0, 1, "Chest");
  }
}

TEST_F(SizeGridTest, ColumnDataWithAddValContinuesTheSizes) {
  auto& s = p.sizeTable;
  s.Value(1, 1) = 86, s.Value(1, 2) = 88;
  s.SizeExtrapolate = 1;
  p.grading.GridEntryMode = 2;
  DrawSizeGrid(p);
  Pick(3, 1);
  run.Type("90");
  const float expected[] = {86, 88, 90, 92, 94};
  for (int16_t z = 1; z <= 5; ++z) EXPECT_EQ(s.Value(1, z), expected[z - 1]) << z;
  EXPECT_EQ(Grid().TextMatrix(5, 1), "94");
  EXPECT_EQ(Cell(), std::make_pair(4, 1));
  // Only an entry down the column continues it; along a row (RowData,
  // Row1Data) or cell by cell the sizes below keep their values.
  const struct {
    int16_t mode;
    float four, five;
  } kModes[] = {{4, 92, 94}, {1, 70, 71}, {3, 70, 71}, {0, 70, 71}};
  for (const auto& m : kModes) {
    s.Value(1, 3) = 0, s.Value(1, 4) = 70, s.Value(1, 5) = 71;
    p.grading.GridEntryMode = m.mode;
    DrawSizeGrid(p);
    Pick(3, 1);
    run.Type("90");
    EXPECT_EQ(s.Value(1, 3), 90) << m.mode;
    EXPECT_EQ(s.Value(1, 4), m.four) << m.mode;
    EXPECT_EQ(s.Value(1, 5), m.five) << m.mode;
  }
}

TEST_F(SizeGridTest, AnEmptyEntryMovingDownRepeatsTheValueAbove) {
  p.grading.GridEntryMode = 2;
  Pick(1, 2);
  run.Type("61.5");
  run.Type("");
  EXPECT_EQ(p.sizeTable.Value(2, 2), 61.5f);
  EXPECT_EQ(Cell(), std::make_pair(3, 2));
}

TEST_F(SizeGridTest, RowDataWrapsToTheNextSizeAndRow1DataStops) {
  p.grading.GridEntryMode = 1;
  Pick(2, 2);
  run.Type("5");
  EXPECT_EQ(Cell(), std::make_pair(3, 1));
  p.grading.GridEntryMode = 3;
  Pick(2, 2);
  run.Type("6");
  EXPECT_EQ(Cell(), std::make_pair(2, 2));
  EXPECT_EQ(p.sizeTable.Value(2, 2), 6.0f);
}

TEST_F(SizeGridTest, ASizeNameIsUniqueAndRefillsTheLists) {
  Pick(2, 0);
  run.Type("M");
  EXPECT_EQ(messages, std::vector<int16_t>{10});
  EXPECT_EQ(SizeName(p, 2), "S");
  // No size goes without a name: an empty entry is refused.
  messages.clear();
  Pick(2, 0);
  run.Type("");
  EXPECT_EQ(messages, std::vector<int16_t>{10});
  EXPECT_EQ(SizeName(p, 2), "S");
  messages.clear();
  Pick(2, 0);
  run.Type("Small");
  EXPECT_EQ(SizeName(p, 2), "Small");
  EXPECT_EQ(Grid().TextMatrix(2, 0), "Small");
  EXPECT_EQ(messages, std::vector<int16_t>{});
}

TEST_F(SizeGridTest, CopyingASizeIntoTheNextWithAddValContinuesIt) {
  auto& s = p.sizeTable;
  for (int16_t z = 1; z <= 5; ++z) s.Value(1, z) = 80.0f + z * z, s.Value(2, z) = 1.0f * z;
  s.SizeExtrapolate = 1;
  RunSizeGridButton(p, "CpyCode");
  EXPECT_EQ(p.command.record.CommandName, "Siz_CpyCode");
  s.SizeModified = 0;
  SizeGridMouseDown(p, 4, 1);
  SizeGridMouseDown(p, 5, 1);
  EXPECT_NE(s.SizeModified, 0) << "the table asks to be saved";
  EXPECT_EQ(s.Value(1, 5), 2 * 96.0f - 89.0f);
  EXPECT_EQ(s.Value(2, 5), 5.0f);
  EXPECT_EQ(Grid().TextMatrix(5, 1), "103");
  // From 4 to 2 it copies.
  RunSizeGridButton(p, "CpyCode");
  SizeGridMouseDown(p, 4, 1);
  SizeGridMouseDown(p, 2, 1);
  EXPECT_EQ(s.Value(1, 2), 96.0f);
}

TEST_F(SizeGridTest, AddingSizesByEnterOnTheLastRow) {
  RunSizeGridButton(p, "CtiAddCode");
  auto& s = p.sizeTable;
  EXPECT_EQ(s.SizeCount, 6);
  EXPECT_EQ(Cell(), std::make_pair(6, 0));
  run.Type("XXL");
  EXPECT_EQ(SizeName(p, 6), "XXL");
  EXPECT_EQ(s.SizeCount, 7);
  EXPECT_EQ(Cell(), std::make_pair(7, 0));
  // A cancelled entry drops the size still unnamed.
  messageRecorder.answer = platform::ui::kAnswerCancel;
  run.Type("M");
  EXPECT_EQ(s.SizeCount, 6);
}

// A click with InsCode puts a new size before the row clicked, one with
// InsSize a new code before the column; the grid then takes the new one's
// name. A plain click lets the arrow keys walk the grid.
TEST_F(SizeGridTest, InsertingASizeOrACodeByClickingItsRowOrColumn) {
  auto& s = p.sizeTable;
  RunSizeGridButton(p, "InsCode");
  EXPECT_EQ(p.command.record.CommandName, "Siz_InsCode");
  SizeGridMouseDown(p, 2, 1);
  EXPECT_EQ(s.SizeCount, 6);
  std::vector<std::string> sizes;
  for (int16_t z = 1; z <= s.SizeCount; ++z) sizes.push_back(SizeName(p, z));
  EXPECT_EQ(sizes, (std::vector<std::string>{"XS", "", "S", "M", "L", "XL"})) << "the names make room";
  EXPECT_EQ(Grid().TextMatrix(6, 0), "XL");
  EXPECT_EQ(Cell(), std::make_pair(2, 0));
  EXPECT_EQ(p.grading.AddingSizes, 1);

  RunSizeGridButton(p, "InsSize");
  SizeGridMouseDown(p, 1, 2);
  EXPECT_EQ(s.CodeCount, 3);
  EXPECT_EQ(CodeName(p, 1), "Chest");
  EXPECT_EQ(CodeName(p, 2), "");
  EXPECT_EQ(CodeName(p, 3), "Waist");
  EXPECT_EQ(Cell(), std::make_pair(0, 2));
  EXPECT_EQ(p.grading.AddingCodes, 1);

  command::CancelCommand(p);
  SizeGridMouseDown(p, 3, 1);
  EXPECT_EQ(p.command.record.CommandName, "Siz_SizeData");
  EXPECT_EQ(p.shell.SizeGridNavigation, 1);
}

TEST_F(SizeGridTest, DeletingASizeByClickingItsRow) {
  auto& s = p.sizeTable;
  RunSizeGridButton(p, "DelCode");
  SizeGridMouseDown(p, 2, 1);
  EXPECT_EQ(s.SizeCount, 4);
  EXPECT_EQ(SizeName(p, 2), "M");
  EXPECT_EQ(Grid().TextMatrix(2, 0), "M");
}

TEST_F(SizeGridTest, DeletingACodeByClickingItsColumn) {
  RunSizeGridButton(p, "DelSize");
  SizeGridMouseDown(p, 3, 1);
  EXPECT_EQ(p.sizeTable.CodeCount, 1);
  EXPECT_EQ(CodeName(p, 1), "Waist");
  EXPECT_EQ(Grid().TextMatrix(0, 1), "Waist");
  EXPECT_EQ(p.sizeTable.SizeModified, 2);
}

// A click with ReviseCode takes the cursor to the clicked size's name, one
// with ReviseSize to the clicked code's name, ready for the new name; the
// name typed replaces the old one, and the entry goes on along the row
// (ReviseCode) or down the column (ReviseSize), no value touched.
TEST_F(SizeGridTest, RevisingANameByClickingItsRowOrColumn) {
  const struct {
    const char* button;
    std::pair<int32_t, int32_t> cell, next;
  } kCases[] = {{"ReviseCode", {3, 0}, {3, 1}}, {"ReviseSize", {0, 2}, {1, 2}}};
  auto& s = p.sizeTable;
  s.Value(1, 1) = 7;
  for (const auto& c : kCases) {
    DrawSizeGrid(p);
    Pick(1, 1);
    RunSizeGridButton(p, c.button);
    SizeGridMouseDown(p, 3, 2);
    EXPECT_EQ(Cell(), c.cell) << c.button;
    run.Type("New");
    EXPECT_EQ(Grid().TextMatrix(c.cell.first, c.cell.second), "New") << c.button;
    EXPECT_EQ(Cell(), c.next) << c.button;
    EXPECT_EQ(s.Value(1, 1), 7.0f) << c.button;
    command::CancelCommand(p);
  }
  EXPECT_EQ(SizeName(p, 3), "New");
  EXPECT_EQ(CodeName(p, 2), "New");
}

// "DelSize" on a dragged block acts at once: a block over every size
// deletes its codes, any other block clears its values; a block in the name
// row or column, or with the code option on, starts the command instead or
// is ignored.
TEST_F(SizeGridTest, DelSizeOnABlockClearsItsValuesOrDeletesItsCodes) {
  auto& s = p.sizeTable;
  s.CodeCount = 3;
  s.CodeNames = {"Chest", "Waist", "Hip"};
  for (int16_t c = 1; c <= 3; ++c)
    for (int16_t z = 1; z <= 5; ++z) s.Value(c, z) = 10.0f * c + z;
  RefreshSizeForm(p);
  auto block = [&](int32_t row, int32_t col, int32_t selRow, int32_t selCol) {
    Grid().row = row, Grid().col = col;
    Grid().selRow = selRow, Grid().selCol = selCol;
  };

  block(4, 3, 2, 2);  // sizes S..L of Waist and Hip
  RunSizeGridButton(p, "DelSize");
  EXPECT_EQ(p.command.record.CommandName, "") << "acts at once";
  EXPECT_EQ(s.Value(2, 2), 0);
  EXPECT_EQ(s.Value(3, 4), 0);
  EXPECT_EQ(s.Value(2, 5), 25) << "XL is outside the block";
  EXPECT_EQ(s.Value(1, 3), 13);
  EXPECT_EQ(Grid().TextMatrix(3, 2), "0");
  EXPECT_EQ(Grid().selRow, -1) << "the block is gone";
  EXPECT_EQ(s.CodeCount, 3);

  block(7, 1, 3, 1);  // Chest from M down into the spare rows: only its sizes are cleared
  RunSizeGridButton(p, "DelSize");
  for (int16_t z = 1; z <= 5; ++z) EXPECT_EQ(s.Value(1, z), z < 3 ? 10.0f + z : 0) << z;
  EXPECT_EQ(s.Value(2, 5), 25);
  EXPECT_EQ(s.CodeCount, 3);

  block(1, 1, 5, 2);  // every size of Chest and Waist
  RunSizeGridButton(p, "DelSize");
  EXPECT_EQ(s.CodeCount, 1);
  EXPECT_EQ(CodeName(p, 1), "Hip");
  EXPECT_EQ(s.SizeModified, 2);

  block(0, 1, 3, 1);  // from the name row: ignored
  RunSizeGridButton(p, "DelSize");
  EXPECT_EQ(s.CodeCount, 1);
  EXPECT_EQ(p.command.record.CommandName, "");

  block(2, 1, -1, -1);  // no block: the command waits for a column
  RunSizeGridButton(p, "DelSize");
  EXPECT_EQ(p.command.record.CommandName, "Siz_DelSize");
}

}  // namespace
}  // namespace tamsu::grading
