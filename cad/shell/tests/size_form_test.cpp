// The size window: the current size chosen in its list or brought by a
// loaded file regenerates the drawing; the unit conversions refuse the
// wrong unit; the use-code box adds its "*" code; the colour schemes cycle;
// closing only hides the window; a file is deleted only on Yes; a save that
// fails keeps the table as edited, and a damaged file loaded changes nothing.

#include <filesystem>
#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/command/router.h"
#include "cad/drafting/palettes.h"
#include "cad/grading/grading.h"
#include "cad/grading/size_grid.h"
#include "cad/grading/size_table.h"
#include "cad/shell/message_toolbar.h"
#include "cad/shell/size_form.h"
#include "cad/shell/tool_forms.h"
#include "cad/store/layers.h"
#include "shell_fixture.h"
#include "testing/full_disk.h"

namespace shelltest {
namespace {

using namespace tamsu;
namespace test = platform::ui::test;

struct SizeFormTest : ShellFixture {
  void SetUp() override {
    ShellFixture::SetUp();
    // The setup dialog's lists take their entries from these words.
    std::filesystem::copy_file(std::filesystem::path(PROTAMSU_WORD_DIR) / "eFile.Mnu", Host("DazEdev/Menu/eFile.Mnu"));
    StartWithWords();
    ThreeSizes("Chest", 1);
  }
  void Point(const std::string& typed) { TypedPoint(8, typed); }
  ui::Form& Sizes() {
    shell::ShowToolForm(p, shell::kSizeFormCode);
    ui::DeliverPending(t.ui);
    return *ui::FindForm(t.ui, "SizeFrm");
  }
  float FirstX() const { return p.store.ElemX[p.layers.LayerPointFirst[8]]; }
};

TEST_F(SizeFormTest, ChoosingASizeRegeneratesTheDrawingForIt) {
  Point("Chest,0");
  ui::Form& f = Sizes();
  ui::Control& list = f.Get("ICurrent");
  EXPECT_EQ(list.items, (std::vector<std::string>{"S", "M", "L"}));
  ui::UserSelect(t.ui, list, 2);
  EXPECT_EQ(p.sizeTable.CurrentSize, 3);
  EXPECT_EQ(p.sizeTable.BaseSize, 3);
  EXPECT_EQ(FirstX(), 30.0f);
  EXPECT_EQ(p.layers.CurrentLayer, 8);
  EXPECT_EQ(list.listIndex, 2);
}

TEST_F(SizeFormTest, ALoadedFileWhoseCurrentSizeIsThreeRegeneratesForIt) {
  Point("Chest,0");
  Put("DazEdev/Size/Three.Siz", "");
  p.sizeTable.CurrentSize = p.sizeTable.BaseSize = 3;
  p.sizeTable.SizeFilePath = "C:\\ProTamsu\\DazEdev\\Size\\Three.Siz";
  grading::WriteSizeFile(p, 1);
  p.sizeTable.CurrentSize = p.sizeTable.BaseSize = 1;
  ui::Form& f = Sizes();
  t.windows.ExpectFile("C:\\ProTamsu\\DazEdev\\Size\\Three.Siz");
  ui::UserClick(t.ui, f.Get("LOAD"));
  EXPECT_EQ(p.sizeTable.CurrentSize, 3);
  EXPECT_EQ(FirstX(), 30.0f);
}

// A size file read while the window is shown (as opening a drawing reads
// its table) shows its names and its unit there at once.
TEST_F(SizeFormTest, ASizeFileReadShowsItsNamesAndUnitInTheShownWindow) {
  auto& s = p.sizeTable;
  Put("DazEdev/Size/Inch.Siz", "");
  s.SizeFilePath = "C:\\ProTamsu\\DazEdev\\Size\\Inch.Siz";
  s.SizeNames = {"XS", "SM", "LG"};
  p.settings.UnitFactor = 25.4f;
  p.settings.UnitName = "in";
  ASSERT_TRUE(grading::WriteSizeFile(p, 1));
  s.SizeNames = {"S", "M", "L"};
  p.settings.UnitFactor = 10;
  p.settings.UnitName = "cm";
  ui::Form& f = Sizes();
  ui::Grid& grid = f.Get(grading::kSizeGrid).grid;
  ASSERT_EQ(grid.TextMatrix(1, 0), "S");
  ASSERT_FALSE(f.Get("Chk").visible);
  ASSERT_TRUE(grading::ReadSizeFile(p, 1));
  EXPECT_EQ(grid.TextMatrix(1, 0), "XS");
  EXPECT_EQ(grid.TextMatrix(3, 0), "LG");
  EXPECT_TRUE(f.Get("Chk").visible) << "the inch box of the file's unit";
}

TEST_F(SizeFormTest, InchesToCentimetresTwiceGivesMessage114) {
  p.settings.UnitFactor = 25.4f;
  p.settings.UnitName = "in";
  ui::Form& f = Sizes();
  EXPECT_TRUE(f.Get("InToCm").visible);
  ui::UserClick(t.ui, f.Get("InToCm"));
  EXPECT_FLOAT_EQ(p.sizeTable.Value(1, 2), 50.8f);
  EXPECT_EQ(p.settings.UnitFactor, 10);
  EXPECT_EQ(p.settings.UnitName, "cm");
  EXPECT_FALSE(f.Get("InToCm").visible);
  EXPECT_TRUE(f.Get("UnitLabs").visible);
  // The hidden button's action, as a second conversion reaches it.
  t.windows.ExpectMessage(ui::kAnswerOk, "not the inch");
  f.Get("InToCm").on.Click(f.Get("InToCm"));
  EXPECT_FLOAT_EQ(p.sizeTable.Value(1, 2), 50.8f);
  ui::UserClick(t.ui, f.Get("CmToIn"));
  EXPECT_NEAR(p.sizeTable.Value(1, 2), 20.0f, 1e-4);
  t.windows.ExpectMessage(ui::kAnswerOk, "not the centimetre");
  f.Get("CmToIn").on.Click(f.Get("CmToIn"));
}

// A conversion and the ".8=1 in" box show the unit in the status bar, and a
// conversion shows it in the setup dialog's unit list while that is shown.
TEST_F(SizeFormTest, TheUnitBoxesShowTheUnitInTheStatusBarAndTheSetupDialog) {
  p.settings.UnitFactor = 25.4f;
  p.settings.UnitName = "in";
  test::ClickButton(t.ui, Main().Get("MessToolbar"), shell::kViewDrawingInfo);
  test::ClickMenu(t.ui, Main(), "SetMnu");
  ui::Form* setup = ui::FindForm(t.ui, "SetFrm");
  ASSERT_TRUE(setup && setup->visible);
  ui::UserTab(t.ui, setup->Get("SSTab"), 2);
  ui::Form& f = Sizes();
  const auto status = [&] { return Main().Get("InfoMess").Panel(3).text; };
  ui::UserClick(t.ui, f.Get("Chk"));
  EXPECT_EQ(status(), "in(1= 0.8)");
  ui::UserClick(t.ui, f.Get("Chk"));
  EXPECT_EQ(status(), "in");
  ui::UserClick(t.ui, f.Get("InToCm"));
  EXPECT_EQ(status(), "cm");
  EXPECT_EQ(setup->Get("SpecUnit").listIndex, 1);
  EXPECT_EQ(p.settings.UnitFactor, 10) << "shown, not chosen again";
  ui::UserClick(t.ui, f.Get("CmToIn"));
  EXPECT_EQ(status(), "in");
  EXPECT_EQ(setup->Get("SpecUnit").listIndex, 4);
  EXPECT_EQ(p.settings.UnitFactor, 25.4f);
}

// "AddVal" shows its work on the three grid buttons it changes.
TEST_F(SizeFormTest, AddValSwapsThePicturesOfTheButtonsItChanges) {
  ui::Form& f = Sizes();
  const auto pictures = [&] {
    std::vector<std::string> out;
    for (const char* b : {"CpyCode", "AddSize", "ColumnData"}) {
      const std::string& file = f.Get(b).picture;
      out.push_back(file.substr(file.rfind('\\') + 1));
    }
    return out;
  };
  EXPECT_EQ(pictures(), (std::vector<std::string>{"AddSizValList01.png", "AddSizValList03.png", "AddSizValList05.png"}));
  ui::UserClick(t.ui, f.Get("AddSizVal"));
  EXPECT_EQ(pictures(), (std::vector<std::string>{"AddSizValList02.png", "AddSizValList04.png", "AddSizValList06.png"}));
  EXPECT_EQ(f.Get("CpySize").picture.substr(f.Get("CpySize").picture.rfind('\\') + 1), "BtnCpySize.png");
  ui::UserClick(t.ui, f.Get("AddSizVal"));
  EXPECT_EQ(pictures(), (std::vector<std::string>{"AddSizValList01.png", "AddSizValList03.png", "AddSizValList05.png"}));
}

TEST_F(SizeFormTest, TheUseCodeBoxInsertsAStarCodeMarkingTheCurrentSize) {
  p.sizeTable.CurrentSize = p.sizeTable.BaseSize = 2;
  ui::Form& f = Sizes();
  ui::UserClick(t.ui, f.Get("SelUseCode"));
  auto& s = p.sizeTable;
  EXPECT_EQ(s.CodeCount, 2);
  EXPECT_EQ(grading::CodeName(p, 1), "*");
  EXPECT_EQ(grading::CodeName(p, 2), "Chest");
  for (int16_t z = 1; z <= 3; ++z) {
    EXPECT_EQ(s.Value(1, z), z == 2 ? 1.0f : 0.0f) << z;
    EXPECT_EQ(s.Value(2, z), 10.0f * z) << z;
  }
  EXPECT_EQ(f.Get("Grid1").grid.TextMatrix(0, 1), "*");
  EXPECT_EQ(f.Get("ICurrent").items, std::vector<std::string>{"M"});
}

TEST_F(SizeFormTest, BackColorCyclesThroughTheSixSchemes) {
  ui::Form& f = Sizes();
  std::vector<int32_t> colours;
  for (int k = 0; k < 6; ++k) {
    ui::UserClick(t.ui, f.Get("BCpale"));
    colours.push_back(f.Get("Grid1").backColor);
  }
  EXPECT_EQ(colours, (std::vector<int32_t>{0xA0A040, 0xC0C000, 0xF0F0F0, 0xFFFFFF, 0xF0D0FF, 0x808000}));
  EXPECT_EQ(p.grading.GridColourScheme, 0);
}

TEST_F(SizeFormTest, ClosingHidesTheWindowAndKeepsItsState) {
  ui::Form& f = Sizes();
  ui::UserClick(t.ui, f.Get("AddSizVal"));
  f.Get("Grid1").grid.row = 2;
  EXPECT_FALSE(ui::UserClose(t.ui, f));
  EXPECT_FALSE(f.visible);
  ui::Form& again = Sizes();
  EXPECT_EQ(&again, &f);
  EXPECT_EQ(again.Get("AddSizVal").value, 1);
  EXPECT_EQ(again.Get("Grid1").grid.row, 2);
  EXPECT_EQ(grading::SizeName(p, 3), "L");
}

TEST_F(SizeFormTest, AFileIsDeletedOnlyOnYes) {
  Put("DazEdev/Size/Old.Siz", "x");
  ui::Form& f = Sizes();
  for (int16_t answer : {ui::kAnswerNo, ui::kAnswerYes}) {
    t.windows.ExpectFile("C:\\ProTamsu\\DazEdev\\Size\\Old.Siz");
    t.windows.ExpectMessage(answer, "Old.Siz");
    ui::UserClick(t.ui, f.Get("DelFile"));
    EXPECT_EQ(fs::exists(Host("DazEdev/Size/Old.Siz")), answer == ui::kAnswerNo);
  }
}

// The table saved from the window on a file that cannot be written (a
// folder in its place), on a full disk (a file size limit stands in) over
// the old file and under a new name: the table stays as edited, still
// marked modified and naming its old file, the old file stays, message
// 1000 names the file; a save that works reads the table back unmarked.
TEST_F(SizeFormTest, ASaveThatFailsKeepsTheTableAsEdited) {
  auto& s = p.sizeTable;
  s.SizeFilePath = "C:\\ProTamsu\\DazEdev\\Size\\Old.Siz";
  fs::create_directories(Host("DazEdev/Size/Folder.Siz"));
  ASSERT_TRUE(grading::WriteSizeFile(p, 1));
  const std::string old = Get("DazEdev/Size/Old.Siz");
  for (int16_t z = 4; z <= 30; ++z) grading::AppendSize(p);
  for (int16_t z = 1; z <= 30; ++z) grading::SetSizeOrCodeName(p, z, 0, "Z" + std::to_string(z));
  s.Value(1, 2) = 99;  // edited since the file was read
  ui::Form& f = Sizes();
  const struct { const char* name; bool full; } kCases[] = {{"Folder.Siz", false}, {"Old.Siz", true}, {"New.Siz", true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string path = std::string("C:\\ProTamsu\\DazEdev\\Size\\") + c.name;
    t.windows.ExpectFile(path);
    t.windows.ExpectMessage(ui::kAnswerOk, c.name);
    {
      const protamsu::testing::FullDisk disk(200, c.full);
      ui::UserClick(t.ui, f.Get("Save"));
    }
    EXPECT_EQ(s.SizeCount, 30);
    EXPECT_EQ(grading::SizeName(p, 30), "Z30");
    EXPECT_EQ(s.Value(1, 2), 99.0f);
    EXPECT_EQ(s.SizeModified, 1);
    EXPECT_EQ(s.SizeFilePath, "C:\\ProTamsu\\DazEdev\\Size\\Old.Siz");
    EXPECT_EQ(Get("DazEdev/Size/Old.Siz"), old);
    EXPECT_FALSE(fs::exists(Host("DazEdev/Size/New.Siz")));
  }
  t.windows.ExpectFile("C:\\ProTamsu\\DazEdev\\Size\\New.Siz");
  ui::UserClick(t.ui, f.Get("Save"));
  EXPECT_EQ(s.SizeModified, 0);
  EXPECT_EQ(s.Value(1, 2), 99.0f);
  EXPECT_EQ(s.SizeFilePath, "C:\\ProTamsu\\DazEdev\\Size\\New.Siz");
}

// Loading a damaged or cut file keeps the table, the extra tables and the
// file name, and message 1000 names the file.
TEST_F(SizeFormTest, ADamagedFileLoadedLeavesEveryTableAsItWas) {
  auto& s = p.sizeTable;
  s.SizeFilePath = "C:\\ProTamsu\\DazEdev\\Size\\Size.siz";
  auto& x = p.grading.ExtraSizeTables[0];
  x.ExtraSizeCount = 1;
  x.ExtraSizeNames = {"160"};
  x.ExtraCodeCount = 1;
  x.ExtraCodeNames = {"Height"};
  x.Value(1, 1) = 160;
  x.ExtraCurrentSize = 1;
  Put("DazEdev/Size/Cut.Siz", "6\r\n2,1,1,0,10,0,0\r\n\"S\"\r\n\"M\"\r\n\"Chest\"\r\n1\r\n");
  Put("DazEdev/Size/Junk.Siz", "\x01\x02 not a size file");
  ui::Form& f = Sizes();
  for (const char* name : {"Cut.Siz", "Junk.Siz"}) {
    SCOPED_TRACE(name);
    t.windows.ExpectFile(std::string("C:\\ProTamsu\\DazEdev\\Size\\") + name);
    t.windows.ExpectMessage(ui::kAnswerOk, name);
    ui::UserClick(t.ui, f.Get("LOAD"));
    EXPECT_EQ(s.SizeCount, 3);
    EXPECT_EQ(grading::SizeName(p, 3), "L");
    EXPECT_EQ(s.Value(1, 3), 30.0f);
    EXPECT_EQ(x.ExtraSizeCount, 1);
    EXPECT_EQ(x.Value(1, 1), 160.0f);
    EXPECT_EQ(s.SizeFilePath, "C:\\ProTamsu\\DazEdev\\Size\\Size.siz");
  }
}

// The value of a clicked cell typed while the grid holds the focus goes
// into the keyboard line at its caret, as if typed there: a character
// before the caret's place, Backspace taking the character before it;
// Enter gives the cell the line's value.
TEST_F(SizeFormTest, KeysOnTheGridWhileACellsValueIsAskedEditTheLineAtItsCaret) {
  ui::Form& f = Sizes();
  ui::Control& grid = f.Get(std::string(grading::kSizeGrid));
  ui::UserGridCell(t.ui, grid, 2, 1);  // size M, code Chest
  ui::Control& kbd = Main().Get("Kbd");
  ASSERT_EQ(p.command.record.StepKinds[static_cast<size_t>(p.command.record.CurrentStep - 1)], command::kStepValue);
  ui::UserEdit(t.ui, kbd, "", 0);
  for (const int16_t key : {int16_t{'4'}, int16_t{'7'}}) ui::UserKeyPress(t.ui, grid, key);
  EXPECT_EQ(kbd.text, "47");
  ui::UserCaret(t.ui, kbd, 1, 0);
  ui::UserKeyPress(t.ui, grid, '8');
  EXPECT_EQ(kbd.text, "487") << "typed at the caret, the rest kept";
  ui::UserCaret(t.ui, kbd, 1, 0);
  ui::UserKeyPress(t.ui, grid, 8);  // Backspace
  EXPECT_EQ(kbd.text, "87") << "the character before the caret taken";
  ui::UserKeyPress(t.ui, grid, 13);
  EXPECT_EQ(p.sizeTable.Value(1, 2), 87);
}

}  // namespace
}  // namespace shelltest
