// The windows of the File words take them when they are shown, and the work
// they start shows its prompts and status texts from them, in the language
// chosen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/files/graph_files.h"
#include "cad/grading/size_grid.h"
#include "cad/shell/menus.h"
#include "cad/shell/startup.h"
#include "cad/shell/tool_forms.h"
#include "cad/shell/tests/shell_fixture.h"
#include "cad/words/words.h"

namespace shelltest {
namespace {

using namespace tamsu;

struct FileWordsCallersTest : ShellFixture {
  void SetUp() override {
    ShellFixture::SetUp();
    InstallWords();
    for (const char* w : {"eFile.Mnu", "cFile.Mnu"})
      fs::copy_file(fs::path(PROTAMSU_WORD_DIR) / w, Host("DazEdev/Menu/") / w);
    shell::StartProgram(p);
    ui::DeliverPending(t.ui);
  }
  ui::Form& Shown(int16_t code, std::string_view name) {
    shell::ShowToolForm(p, code);
    ui::DeliverPending(t.ui);
    return *ui::FindForm(t.ui, name);
  }
  std::string Status() { return Main().Get("OpMess").Panel(1).text; }
  std::string ChineseRecord(int16_t n) {
    words::WordFileScope file(p, 0, words::kDomainFile, words::MissingWordFile::Fail);
    return words::ReadWordRecord(p, n);
  }
};

TEST_F(FileWordsCallersTest, WindowsShowTheirWordsWhenShown) {
  p.sizeTable.SizeFilePath = "C:\\ProTamsu\\DazEdev\\Size\\Shirt.Siz";
  EXPECT_EQ(Shown(1300, "SizeFrm").caption, "Size  C:\\ProTamsu\\DazEdev\\Size\\Shirt.Siz");
  EXPECT_EQ(ui::FindForm(t.ui, "SizeFrm")->Get("InsCode").toolTip, "Insert a size");  // the "Code" buttons work on the sizes
  EXPECT_EQ(ui::FindForm(t.ui, "SizeFrm")->Get("LOAD").toolTip, "Open a size file");
  ui::Form& grade = Shown(1500, "GradeFrm");
  EXPECT_EQ(grade.caption, "Grade");
  EXPECT_EQ(grade.Get("GradeAllLay").toolTip, "Grade all layers");
  EXPECT_EQ(grade.Get("Label1").caption, "1 C 1 L") << "the activation's label item";
  ui::Form& graph = Shown(1400, "GFileFrm");
  EXPECT_EQ(graph.Get("SaveGraph").toolTip, "Save the drawing");
  EXPECT_EQ(graph.Get("Frame2").caption, "*.DXF");
  EXPECT_EQ(Shown(1450, "OutsideFrm").Get("SewToStiChk").caption, "Sewing Line as Piece");
  shell::ShowScreenLayoutDialog(p);
  EXPECT_EQ(ui::FindForm(t.ui, "ScrnFrm")->Get("KbdToolbarFrame").caption, "Keyboard Toolbar");
  shell::ToggleHelpWindow(p);
  EXPECT_EQ(ui::FindForm(t.ui, "Hp")->Get("LabCondition").caption, "Condition");

  p.settings.EnglishWords = 0;
  EXPECT_EQ(Shown(1500, "GradeFrm").caption, ChineseRecord(310)) << "the next showing takes the other language";
  EXPECT_NE(ChineseRecord(310), "Grade");
}

TEST_F(FileWordsCallersTest, TheGraphWindowShowsTheDivideSettingsWithoutStartingAnything) {
  p.garmentDivision = {2, 12, 0, 5};  // a file position without its source is no setting
  ui::Form& graph = Shown(1400, "GFileFrm");
  EXPECT_EQ(graph.Get("DiviGroup").value, 1);
  EXPECT_EQ(p.garmentDivision.FileDivideLength, 0);
  EXPECT_EQ(graph.Get("DiviFile").value, 0);
  EXPECT_EQ(t.windows.Unanswered(), 0u);
  // The tick the words set ran no click (it would have started the
  // division's command); the user's clicks still reach the box: off, then on
  // again, which asks for the division anew.
  EXPECT_EQ(p.command.record.CommandName, "");
  ui::UserClick(t.ui, graph.Get("DiviGroup"));
  EXPECT_EQ(graph.Get("DiviGroup").value, 0);
  EXPECT_EQ(p.garmentDivision.GroupDivideLength, 0);
  ui::UserClick(t.ui, graph.Get("DiviGroup"));
  EXPECT_EQ(p.command.record.CommandName, "Fil_DiviGroup");
}

TEST_F(FileWordsCallersTest, TheSizeGridButtonsTakeTheirPrompts) {
  Shown(1300, "SizeFrm");
  auto& s = p.sizeTable;
  s.SizeCount = 2;
  s.CodeCount = 1;
  s.SizeNames = {"S", "M"};
  s.CodeNames = {"Chest"};
  // Each button that starts a command shows its steps' prompts, the first
  // in the status bar ("Copy a code" asks for codes).
  const struct {
    const char* button;
    const char* command;
    std::vector<std::string> prompts;
  } kCases[] = {
      {"CpySize", "Siz_CpySize", {"Code number to copy", "Copy it to code number"}},
      {"CpyCode", "Siz_CpyCode", {"Size number to copy", "Copy it to size number"}},
      {"InsCode", "Siz_InsCode", {"Insert a size before size number"}},
      {"InsSize", "Siz_InsSize", {"Insert a code before code number"}},
      {"ReviseCode", "Siz_RvsCode", {"Size number to rename"}},
      {"ReviseSize", "Siz_RvsSize", {"Code number to rename"}},
      {"DelCode", "Siz_DelCode", {"Size number to delete"}},
      {"DelSize", "Siz_DelSize", {"Code number to delete"}},
  };
  for (const auto& c : kCases) {
    command::CancelCommand(p);
    grading::RunSizeGridButton(p, c.button);
    EXPECT_EQ(p.command.record.CommandName, c.command);
    std::vector<std::string> shown;
    for (size_t i = 0; i < p.command.display.PromptItemVisible.size() && p.command.display.PromptItemVisible[i]; ++i)
      shown.push_back(p.command.record.StepPrompts[i]);
    EXPECT_EQ(shown, c.prompts) << c.button;
    EXPECT_EQ(Status(), "1' " + c.prompts[0]) << c.button;
  }
  grading::RunSizeGridButton(p, "RowData");
  EXPECT_EQ(Status(), "Value for the row") << "a button without a command shows it in the status bar";
  // The refresh puts the corner word in the corner cell; a chart in grid
  // layout begins with it.
  p.settings.EnglishWords = 0;
  grading::RefreshSizeForm(p);
  const ui::Grid& grid = ui::FindForm(t.ui, "SizeFrm")->Get("Grid1").grid;
  EXPECT_EQ(grid.TextMatrix(0, 0), ChineseRecord(232));
  EXPECT_EQ(p.sizeTable.GridCornerWord, ChineseRecord(232));
  EXPECT_EQ(ui::FindForm(t.ui, "SizeFrm")->caption.substr(0, ChineseRecord(169).size()), ChineseRecord(169));
}

TEST_F(FileWordsCallersTest, SavingAndReadingADrawingShowTheirStatus) {
  const std::string path = "C:\\ProTamsu\\DazEdev\\Graph\\Shirt.Gph";
  fs::create_directories(Host("DazEdev/Graph"));
  t.windows.ExpectFile(path);
  files::SaveGraphFile(p);
  EXPECT_EQ(Status(), "Finish Saving Graphic Data");
  files::OpenGraphFile(p, 3);
  EXPECT_EQ(Status(), "Finished reading the file");
  p.settings.EnglishWords = 0;
  files::OpenGraphFile(p, 3);
  EXPECT_EQ(Status(), ChineseRecord(303));
}

}  // namespace
}  // namespace shelltest
