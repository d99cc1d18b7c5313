// The graph-file window driven as the user drives it: open, add, save,
// delete and the garment files through its buttons with scripted dialogs,
// its option boxes (an embedded table that cannot be kept as a file stays
// embedded), and the buttons whose routines are not in this build.
#include "cad/files/file_windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cad/files/tests/files_fixture.h"
#include "platform/ui_test_backend.h"
#include "testing/command_driver.h"

namespace tamsu::files {
namespace {

using testing::FilesTest;
namespace fs = std::filesystem;
namespace uit = platform::ui::test;
namespace ui = platform::ui;

struct WindowTest : FilesTest {
  void SetUp() override {
    FilesTest::SetUp();
    RegisterFileWindows(p);
    ui::Show(t.ui, ui::Load(t.ui, "GFileFrm"));
    ui::DeliverPending(t.ui);
  }
  ui::Control& Box(std::string_view name) { return ui::FindForm(t.ui, "GFileFrm")->Get(name); }
  void Press(std::string_view name) { uit::Click(t.ui, Box(name)); }
};

TEST_F(WindowTest, ItsButtonsSaveOpenAddAndDeleteGraphFiles) {
  // An empty drawing is not saved: no file is asked for, and the user is told.
  Press("SaveGraph");
  EXPECT_EQ(messages, std::vector<int16_t>{390});
  messages.clear();
  DrawEveryForm();
  const std::string layer8 = DumpLayer(8);
  t.windows.ExpectFile(Path("Win.Gph"));
  Press("SaveGraph");
  const std::string saved = Bytes("Win.Gph");
  ASSERT_FALSE(saved.empty());

  messageRecorder.answer = 6;
  t.windows.ExpectFile(Path("Win.Gph"));
  Press("LoadGraph");
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(DumpLayer(8), layer8);

  // Adding the same file: its layer 8 is in use, the journal goes where
  // message 1 says (no digit: merged into layer 8).
  t.windows.ExpectFile(Path("Win.Gph"));
  Press("AddLoadGraph");
  EXPECT_EQ(messages, std::vector<int16_t>{1});
  EXPECT_EQ(p.layers.LayerPointCounter[8], 4);

  // Delete asks message 133 with the file's name; No keeps it, Yes deletes it.
  messages.clear();
  messageTexts.clear();
  messageRecorder.answer = 7;
  t.windows.ExpectFile(Path("Win.Gph"));
  Press("DelGraph");
  EXPECT_EQ(messages, std::vector<int16_t>{133});
  EXPECT_EQ(messageTexts[0], Path("Win.Gph"));
  EXPECT_TRUE(fs::exists(graph / "Win.Gph"));
  messageRecorder.answer = 6;
  t.windows.ExpectFile(Path("Win.Gph"));
  Press("DelGraph");
  EXPECT_FALSE(fs::exists(graph / "Win.Gph"));
}

TEST_F(WindowTest, TheIncludeBoxesSetTheFlagsTheSaveReads) {
  DrawEveryForm();
  Press("IncludeSetChk");
  EXPECT_EQ(p.files.IncludeSetup, 1);
  Save("Inc.Gph");
  EXPECT_EQ(Bytes("Inc.Gph").substr(0, 13), "6,\"Setup.set\"");
  // Settings that came embedded have no file of their own: unticking asks
  // to make one, and No keeps the option on.
  p.settings.SetupFilePath = "Setup.set";
  messageRecorder.answer = 7;
  Press("IncludeSetChk");
  EXPECT_EQ(messages, std::vector<int16_t>{1001});
  EXPECT_EQ(p.files.IncludeSetup, 1);
  EXPECT_EQ(Box("IncludeSetChk").value, 1);
  // A full path asks nothing.
  messages.clear();
  p.settings.SetupFilePath = "C:\\ProTamsu\\DazEdev\\Setup\\Setup.set";
  Press("IncludeSetChk");
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(p.files.IncludeSetup, 0);
}

// A size table that came embedded and cannot be kept as a file of its own
// (a folder in the file's place) stays embedded: the option stays on, the
// table keeps its name and its modified mark, and message 1000 tells.
TEST_F(WindowTest, AnEmbeddedTableThatCannotBeKeptAsAFileStaysIncluded) {
  Press("IncludeSizChk");
  ASSERT_EQ(p.files.IncludeSize, 1);
  p.files.GraphFileName = Path("Coat.Gph");
  p.sizeTable.SizeFilePath = "Coat.Siz";
  p.sizeTable.SizeModified = 1;
  fs::create_directories(graph / "Coat.Siz");
  messageRecorder.answer = 6;
  Press("IncludeSizChk");
  EXPECT_EQ(messages, (std::vector<int16_t>{1001, 1000}));
  EXPECT_EQ(p.files.IncludeSize, 1);
  EXPECT_EQ(Box("IncludeSizChk").value, 1);
  EXPECT_EQ(p.sizeTable.SizeFilePath, "Coat.Siz");
  EXPECT_EQ(p.sizeTable.SizeModified, 1);

  fs::remove(graph / "Coat.Siz");
  messages.clear();
  Press("IncludeSizChk");
  EXPECT_EQ(messages, std::vector<int16_t>{1001});
  EXPECT_EQ(p.files.IncludeSize, 0);
  EXPECT_EQ(p.sizeTable.SizeFilePath, Path("Coat.Siz"));
  EXPECT_EQ(p.sizeTable.SizeModified, 0);
  EXPECT_TRUE(fs::is_regular_file(graph / "Coat.Siz"));
}

TEST_F(WindowTest, TheOutlineOptionsNeverAllGoOff) {
  p.files.MarkSeamXorPiece = 0;
  p.files.MarkPiece = 1;
  p.files.MarkSeam = 0;
  p.files.MarkNotch = 0;
  ShowGraphFileOptions(p);
  Press("IncludePcs");  // the last outline option off
  EXPECT_EQ(p.files.MarkPiece, 0);
  EXPECT_EQ(p.files.MarkSeamXorPiece, 1);
  EXPECT_EQ(p.files.MarkNotch, 1);
  EXPECT_EQ(Box("PcsXorSeam").value, 1);
  EXPECT_EQ(Box("IncludeNoc").value, 1);
}

TEST_F(WindowTest, TheGarmentButtonWritesTheGarmentFiles) {
  DrawEveryForm();
  fs::create_directories(drive / "ProTamsu" / "Garment");
  t.windows.ExpectFile("C:\\ProTamsu\\Garment\\Win.Gar");
  Press("SaveMark");
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(fs::exists(drive / "ProTamsu" / "Garment" / "Win.Gar"));
}

TEST_F(WindowTest, TheDivisionBoxesAskForLabelAndPosition) {
  protamsu::testing::CommandDriver run{p};
  for (bool group : {true, false}) {
    const char* box = group ? "DiviGroup" : "DiviFile";
    const size_t journal = run.Journal().size();
    Press(box);
    const auto& r = p.command.record;
    ASSERT_EQ(r.CommandName, group ? "Fil_DiviGroup" : "Fil_DiviFile");
    EXPECT_EQ(r.StepCount, 2);
    EXPECT_EQ(r.StepChecks[0], "Integer 0~3");
    EXPECT_EQ(r.StepOps[1], group ? -90 : -91);
    run.Type("2");
    run.Type("5");
    const auto& d = p.garmentDivision;
    EXPECT_EQ(group ? d.GroupDivideMode : d.FileDivideMode, 2) << box;
    EXPECT_EQ(group ? d.GroupDivideLength : d.FileDivideLength, 5) << box;
    EXPECT_EQ(run.Journal().size(), journal) << "never journaled";
    // Unticked: the division is off, its label kind kept.
    Box(box).value = 1;
    Press(box);
    EXPECT_EQ(group ? d.GroupDivideLength : d.FileDivideLength, 0) << box;
    EXPECT_EQ(group ? d.GroupDivideMode : d.FileDivideMode, 2) << box;
  }
}

TEST_F(WindowTest, TheOutsideWindowKeepsItsOptionsForTheRun) {
  ui::Form& outside = ui::Load(t.ui, "OutsideFrm");
  ui::Show(t.ui, outside);
  uit::Click(t.ui, outside.Get("AllPcsOpt"));
  uit::Click(t.ui, outside.Get("SewToStiChk"));
  EXPECT_EQ(p.files.GerberPieceChoice, 1);
  EXPECT_EQ(p.files.GerberSewLineAsPiece, 1);
  ui::Unload(t.ui, outside);
  ui::Form& again = ui::Load(t.ui, "OutsideFrm");
  EXPECT_EQ(again.Get("AllPcsOpt").value, 1);
  EXPECT_EQ(again.Get("UsePcsFileOpt").value, 0);
  EXPECT_EQ(again.Get("SewToStiChk").value, 1);
  // Save on an empty drawing writes nothing, asks for no file and says why.
  ui::Show(t.ui, again);
  messages.clear();
  uit::Click(t.ui, again.Get("SaveGraph"));
  EXPECT_TRUE(fs::is_empty(graph));
  EXPECT_EQ(messages, std::vector<int16_t>{390});
}

// With the help window open, Save of either file window shows the help of
// "Fil_SaveGraph" and saves nothing: no file is asked for, none written.
TEST_F(WindowTest, WithHelpOpenSaveShowsItsHelpInBothWindows) {
  DrawEveryForm();
  ui::Form& outside = ui::Load(t.ui, "OutsideFrm");
  ui::Show(t.ui, outside);
  for (ui::Form* f : {ui::FindForm(t.ui, "GFileFrm"), &outside}) {
    SCOPED_TRACE(f->name);
    p.command.HelpWindowVisible = true;
    p.command.record.CommandName.clear();
    p.command.CommandIconSet = 0;
    uit::Click(t.ui, f->Get("SaveGraph"));
    EXPECT_EQ(p.command.record.CommandName, "Fil_SaveGraph") << "its help shown";
    // The outside window's button puts its picture into the help's icon.
    if (f == &outside) {
      EXPECT_EQ(p.command.CommandIconSet, 1);
    }
    EXPECT_TRUE(fs::is_empty(graph));
    EXPECT_EQ(t.windows.Unanswered(), 0u);
    // Help closed: the same click saves.
    p.command.HelpWindowVisible = false;
    t.windows.ExpectFile(Path("Help.Gph"));
    uit::Click(t.ui, f->Get("SaveGraph"));
    EXPECT_TRUE(fs::exists(graph / "Help.Gph"));
    fs::remove(graph / "Help.Gph");
  }
}

// The background picture: a file that names one shows it in the picture
// window at its place, the save writes it back, and the window keeps the
// picture across a close.
TEST_F(WindowTest, TheDrawingsPictureComesWithItsFile) {
  DrawEveryForm();
  Save("Pic.Gph");
  std::string bytes = Bytes("Pic.Gph");
  const std::string field = "C:\\ProTamsu\\DazEdev\\Picture\\a.jpg,120,240,3000,2000";
  bytes.replace(bytes.find(",\"\"\r\n"), 3, ",\"" + field + "\"");
  PutGraph("Pic.Gph", bytes);
  messageRecorder.answer = 6;
  Open("Pic.Gph");
  ui::Form* pic = ui::FindForm(t.ui, "LoadPic");
  ASSERT_NE(pic, nullptr);
  EXPECT_TRUE(pic->visible);
  EXPECT_EQ(pic->left, 120);
  EXPECT_EQ(pic->width, 3000);
  EXPECT_EQ(p.files.PicturePath, "C:\\ProTamsu\\DazEdev\\Picture\\a.jpg");
  EXPECT_EQ(p.files.PictureState, 1);
  EXPECT_EQ(pic->Get("Picture1").picture, p.files.PicturePath);
  Save("Pic2.Gph");
  EXPECT_EQ(Bytes("Pic2.Gph"), bytes);

  ui::Unload(t.ui, *pic);
  EXPECT_EQ(p.files.PictureState, -1);
  ui::Form& again = ui::Load(t.ui, "LoadPic");
  ui::Show(t.ui, again);
  ui::DeliverPending(t.ui);
  EXPECT_EQ(p.files.PictureState, 1);
  EXPECT_GE(again.width, 1800);
  EXPECT_GE(again.height, 1200);
}

// A picture chosen in the picture window or for the drawing area is shown
// and marked loaded; a file that is no picture keeps its name but loads
// nothing (state 0) and is named in message 228.
TEST_F(WindowTest, AChosenFileThatIsNoPictureIsNotTakenAsLoaded) {
  const fs::path folder = drive / "ProTamsu" / "DazEdev" / "Picture";
  tempDrive.Put(folder / "a.bmp", std::string("BM\x46\0\0\0", 6) + std::string(64, '\0'));
  tempDrive.Put(folder / "b.png", std::string("\x89PNG\r\n\x1A\n", 8) + std::string(64, '\0'));
  tempDrive.Put(folder / "notes.bmp", "not a picture\r\n");
  tempDrive.Put(folder / "empty.jpg", "");
  struct Case {
    const char* file;
    bool picture;
  };
  const Case cases[] = {{"a.bmp", true}, {"b.png", true}, {"notes.bmp", false}, {"empty.jpg", false}};
  for (const bool window : {true, false}) {
    for (const Case& c : cases) {
      const std::string path = "C:\\ProTamsu\\DazEdev\\Picture\\" + std::string(c.file);
      const std::string what = std::string(window ? "PicName " : "LoadBase ") + c.file;
      p.files.PictureState = -1;
      messages.clear();
      messageTexts.clear();
      t.windows.ExpectFile(path);
      if (window) {
        ui::Form& pic = ui::Load(t.ui, "LoadPic");
        ui::Show(t.ui, pic);
        ui::DeliverPending(t.ui);
        p.files.PictureState = -1;
        pic.Get("PicName").visible = true;
        uit::Click(t.ui, pic.Get("PicName"));
        if (c.picture) {
          EXPECT_EQ(pic.Get("Picture1").picture, path) << what;
        }
      } else {
        Press("LoadBase");
      }
      EXPECT_EQ(p.files.PicturePath, path) << what;
      EXPECT_EQ(p.files.PictureState, c.picture ? 1 : 0) << what;
      EXPECT_EQ(messages, c.picture ? std::vector<int16_t>{} : std::vector<int16_t>{228}) << what;
      if (!c.picture) {
        EXPECT_EQ(messageTexts, std::vector<std::string>{path}) << what;
      }
    }
  }
}

}  // namespace
}  // namespace tamsu::files
