// The batch plot and batch NC windows over one list of marker files: the
// list keeps 32 files, each marker is plotted (with its pauses) or cut as
// its own file, all markers go in one stream, the rotation is 0 during a
// batch, and a marker that cannot be read is skipped and named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "marker/command/assortment.h"
#include "marker/files/garments.h"
#include "marker/files/marker_file.h"
#include "marker/output/nc_cut.h"
#include "marker/output/output_commands.h"
#include "marker/output/tests/plot_run_fixture.h"
#include "marker/placement/placement.h"
#include "marker/shell/output_windows.h"
#include "marker/shell/panels.h"
#include "marker/view/views.h"
#include "marker/words/messages.h"
#include "platform/ui_test_backend.h"
#include "testing/marker_command_driver.h"

namespace {

namespace ui = platform::ui;
namespace files = marker::files;
using namespace marker::shell;

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(PROTAMSU_FIXTURE_DIR) + "/garments/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<int32_t> gPauses;
std::vector<int16_t> gRotations;
marker::Program* gProgram = nullptr;
void RecordPause(int32_t ms) {
  gPauses.push_back(ms);
  gRotations.push_back(gProgram->shell.settings.PlotPaperRotation);
}

struct BatchFormsTest : plotrun::PlotRunFixture {
  std::unique_ptr<protamsu::testing::MarkerCommandDriver> run;
  void (*keptPause)(int32_t) = nullptr;
  void SetUp() override {
    PlotRunFixture::SetUp();
    run = std::make_unique<protamsu::testing::MarkerCommandDriver>(p);
    marker::output::RegisterMarkerOutput(p);
    RegisterBatchWindows(p);
    InstallWords('e');
    for (const char* f : {"Shirt.Gar", "ShirtM.Gam", "ShirtL.Gam"}) Put(std::string("Gar/") + f, Fixture(f));
    p.fabric.FabricWidth = 150;
    p.fabric.MarkerLengthLimit = 16000;
    marker::view::ResetFabricView(p);
    keptPause = BatchPlotPause();
    BatchPlotPause() = RecordPause;
    gProgram = &p;
    gPauses.clear();
    gRotations.clear();
  }
  void TearDown() override {
    BatchPlotPause() = keptPause;
    PlotRunFixture::TearDown();
  }
  // A laid marker of the golden garments saved as `path`; `shift` moves its
  // pieces along the marker, so that two markers differ.
  void SaveMarker(const std::string& path, float shift) {
    if (p.pieces.MarkerPieceCount == 0) {
      t.windows.ExpectFile("C:\\ProTamsu\\Gar\\Shirt.Gar");
      files::LoadGarmentsIntoMarker(p);
      p.pieces.Code(1).CodeAssortCount = 1;
      p.pieces.Code(2).CodeAssortCount = 1;
      ASSERT_TRUE(marker::command::RunAssortment(p));
    }
    for (int16_t n = 1; n <= 3; ++n) {
      auto& piece = p.pieces.Piece(n);
      piece.LaidFlag = 1;
      piece.PosX = 30 * n + shift;
      piece.PosY = 40;
      marker::placement::PlacePieceGeometry(p, n);
    }
    marker::placement::UpdateMarkerLength(p);
    p.pieces.MarkerFileName = path;
    ASSERT_TRUE(files::WriteMarkerFile(p));
  }
  ui::Form& Window(const char* name, int16_t form) {
    EXPECT_TRUE(ShowToolWindow(p, name, form));
    return *ui::FindForm(t.ui, name);
  }
  void Choose(ui::Form& f, const std::vector<std::string>& paths) {
    for (const std::string& path : paths) t.windows.ExpectFile(path);
    t.windows.ExpectFileCancel();
    ui::test::Click(t.ui, f.Get("MarkFilName"));
  }
  std::vector<std::pair<int16_t, std::string>> Skipped() const {
    std::vector<std::pair<int16_t, std::string>> out;
    for (const auto& m : messages.shown)
      if (m.first == marker::words::kMkMsgBatchSkipped) out.push_back(m);
    return out;
  }
};

TEST_F(BatchFormsTest, TheListKeepsThirtyTwoFilesAndIsSharedByBothWindows) {
  ui::Form& plot = Window("DrovixFrm", 21);
  EXPECT_EQ(plot.width, 6375);
  p.pieces.MarkerFileName = "C:\\Marks\\Kept.Mak";
  Choose(plot, {});
  EXPECT_TRUE(p.output.BatchMarkerFiles.empty());
  EXPECT_EQ(p.pieces.MarkerFileName, "C:\\Marks\\Kept.Mak");
  std::vector<std::string> forty;
  for (int k = 1; k <= 40; ++k) forty.push_back("C:\\Marks\\M" + std::to_string(k) + ".Mak");
  Choose(plot, forty);
  ASSERT_EQ(p.output.BatchMarkerFiles.size(), 32u);
  EXPECT_EQ(p.output.BatchMarkerFiles.back(), forty[31]);
  EXPECT_EQ(p.pieces.MarkerFileName, "C:\\Marks\\Kept.Mak") << "choosing the list renames no marker";
  const ui::Control& box = plot.Get("DspFilName");
  ASSERT_EQ(box.items.size(), 32u);
  EXPECT_EQ(box.items[0], "1:" + forty[0]);
  EXPECT_EQ(box.items[31], "32:" + forty[31]);
  EXPECT_EQ(box.listIndex, 0);
  // Each dialog starts at the file chosen before, in its folder, and takes
  // only a file that is there.
  EXPECT_EQ(t.windows.log.back().file.fileName, "M40.Mak");
  EXPECT_EQ(t.windows.log.back().file.initDir, "C:\\Marks\\");
  EXPECT_EQ(t.windows.log.back().file.filter, "Vudo File|*.Mak|All File|*.*|");
  for (const auto& shown : t.windows.log)
    if (shown.kind == "file") {
      EXPECT_TRUE(shown.file.fileMustExist) << shown.file.fileName;
    }
  // Without a marker in work the first dialog opens in the marker folder.
  p.pieces.MarkerFileName.clear();
  p.shell.settings.MarkerFolder = "C:\\ProTamsu\\Marker\\";
  Choose(plot, {"D:\\Other\\M1.Mak"});
  const size_t dialogs = t.windows.log.size();
  EXPECT_EQ(t.windows.log[dialogs - 2].file.initDir, "C:\\ProTamsu\\Marker\\");
  EXPECT_EQ(t.windows.log[dialogs - 1].file.initDir, "D:\\Other\\");
  p.pieces.MarkerFileName = "C:\\Marks\\Kept.Mak";
  Choose(plot, forty);
  ui::test::Click(t.ui, plot.Get("EndPlot"));
  EXPECT_EQ(ui::FindForm(t.ui, "DrovixFrm"), nullptr);
  EXPECT_EQ(p.words.forms.Entries[p.words.forms.Count], 0);
  ui::Form& cut = Window("BatchCutFrm", 24);
  EXPECT_EQ(cut.Get("DspFilName").items.size(), 32u);
  ui::test::Click(t.ui, cut.Get("EndTrans"));
  EXPECT_EQ(p.words.forms.Count, 0);
}

TEST_F(BatchFormsTest, EachWindowHoldsItsOwnButtonsAndKeepsItsSize) {
  p.shell.WindowFrameHeight = 30;
  const struct {
    const char* window;
    int16_t form;
    std::vector<std::string> buttons;
  } kCases[] = {{"DrovixFrm", 21, {"MarkFilName", "PlottingEach", "PlottingAll", "EndPlot"}},
                {"BatchCutFrm", 24, {"MarkFilName", "TransToCut", "EndTrans"}}};
  for (const auto& c : kCases) {
    ui::Form& f = Window(c.window, c.form);
    std::vector<std::string> buttons;
    for (const auto& k : f.controls)
      if (k->kind == ui::Kind::CommandButton) buttons.push_back(k->name);
    EXPECT_EQ(buttons, c.buttons) << c.window;
    const float height = 3930 + 30 * ui::kTwipsPerPixel;
    EXPECT_EQ(f.height, height) << c.window;
    // A fixed window: sized by the user or the window system, it comes back.
    ui::UserMoved(t.ui, f, f.left, f.top, 9000, 6000);
    EXPECT_EQ(f.width, 6375) << c.window;
    EXPECT_EQ(f.height, height) << c.window;
    ui::Unload(t.ui, f);
  }
}

TEST_F(BatchFormsTest, BothWindowsHaveTheirWordsInBothLanguages) {
  const struct {
    char language;
    const char *each, *translate;
  } kCases[] = {{'e', "Plotting (Each)", "Translate to NC Cut"},
                // "逐一繪圖", "轉成 NC 裁剪檔" in Big5
                {'c', "\xB3\x76\xA4\x40\xC3\xB8\xB9\xCF", "\xC2\xE0\xA6\xA8\x20\x4E\x43\x20\xB5\xF4\xB0\xC5\xC0\xC9"}};
  for (const auto& c : kCases) {
    InstallWords(c.language);
    ui::Form& plot = Window("DrovixFrm", 21);
    EXPECT_EQ(plot.Get("PlottingEach").caption, c.each) << c.language;
    ui::Unload(t.ui, plot);
    ui::Form& cut = Window("BatchCutFrm", 24);
    EXPECT_EQ(cut.Get("TransToCut").caption, c.translate) << c.language;
    ui::Unload(t.ui, cut);
  }
}

TEST_F(BatchFormsTest, PlottingEachWritesOnePlotAMarkerWithTheRotationOffAndSkipsAnUnreadableOne) {
  SaveMarker("C:\\ProTamsu\\Temp\\A.Mak", 0);
  SaveMarker("C:\\ProTamsu\\Temp\\B.x.Mak", 25);
  SaveMarker("C:\\ProTamsu\\Temp\\C.Mak", 50);
  auto& s = p.shell.settings;
  s.MkPlotOnlySaveFlag = 1;
  s.PlotPaperRotation = 90;
  ui::Form& f = Window("DrovixFrm", 21);
  Choose(f, {"C:\\ProTamsu\\Temp\\A.Mak", "C:\\ProTamsu\\Temp\\B.x.Mak", "C:\\ProTamsu\\Temp\\C.Mak"});
  ui::test::Click(t.ui, f.Get("PlottingEach"));
  EXPECT_EQ(gPauses, (std::vector<int32_t>{100, 100}));
  EXPECT_EQ(gRotations, (std::vector<int16_t>{0, 0}));
  EXPECT_EQ(s.PlotPaperRotation, 90);
  const std::string a = Dora("A.Plt"), b = Dora("B.Plt"), c = Dora("C.Plt");
  EXPECT_NE(a, "(none)");
  EXPECT_NE(b, "(none)");
  EXPECT_NE(a, b);
  EXPECT_NE(b, c);
  EXPECT_EQ(s.MkPlotFileName, "C:\\ProTamsu\\DazEdev\\Dora\\C.Plt");
  EXPECT_EQ(p.pieces.MarkerFileName, "C:\\ProTamsu\\Temp\\C.Mak");
  EXPECT_EQ(f.Get("DspCurrent", 0).caption, "");
  EXPECT_TRUE(Skipped().empty());

  // The second marker cannot be read: it is not plotted as the first again.
  Put("Temp/B.x.Mak", "not a marker\r\n");
  for (const char* n : {"A.Plt", "B.Plt", "C.Plt"}) std::filesystem::remove(Host(std::string("DazEdev/Dora/") + n));
  gPauses.clear();
  ui::test::Click(t.ui, f.Get("PlottingEach"));
  EXPECT_NE(Dora("A.Plt"), "(none)");
  EXPECT_EQ(Dora("B.Plt"), "(none)");
  EXPECT_NE(Dora("C.Plt"), "(none)");
  EXPECT_EQ(gPauses.size(), 1u);
  const auto skipped = Skipped();
  ASSERT_EQ(skipped.size(), 1u);
  EXPECT_EQ(skipped[0].second, "C:\\ProTamsu\\Temp\\B.x.Mak");

  // A changed marker in work is not dropped for the batch without a Yes.
  p.pieces.MarkerModified = 1;
  messages.shown.clear();
  std::filesystem::remove(Host("DazEdev/Dora/A.Plt"));
  for (const char* button : {"PlottingEach", "PlottingAll"}) ui::test::Click(t.ui, f.Get(button));
  EXPECT_EQ(messages.Numbers(), (std::vector<int16_t>{6, 6}));
  EXPECT_EQ(Dora("A.Plt"), "(none)");
  p.pieces.MarkerModified = 0;

  // One marker: no pause.
  gPauses.clear();
  Choose(f, {"C:\\ProTamsu\\Temp\\A.Mak"});
  ui::test::Click(t.ui, f.Get("PlottingEach"));
  EXPECT_TRUE(gPauses.empty());
}

TEST_F(BatchFormsTest, PlottingAllHandsOverOneStreamHoldingEveryMarker) {
  SaveMarker("C:\\ProTamsu\\Temp\\A.Mak", 0);
  SaveMarker("C:\\ProTamsu\\Temp\\B.Mak", 25);
  auto& s = p.shell.settings;
  s.MkPlotOnlySaveFlag = 1;
  s.PlotPaperRotation = 270;
  ui::Form& f = Window("DrovixFrm", 21);
  Choose(f, {"C:\\ProTamsu\\Temp\\A.Mak"});
  s.MkPlotFileName = "C:\\ProTamsu\\DazEdev\\Dora\\All.Plt";
  ui::test::Click(t.ui, f.Get("PlottingAll"));
  const std::string one = Dora("All.Plt");
  Choose(f, {"C:\\ProTamsu\\Temp\\A.Mak", "C:\\ProTamsu\\Temp\\B.Mak"});
  // While each marker is read the window names it.
  std::vector<std::string> named;
  bool watching = true;
  std::function<void()> watch = [&] {
    const std::string& now = f.Get("DspCurrent", 0).caption;
    if (named.empty() || named.back() != now) named.push_back(now);
    if (watching) t.windows.DuringDoEvents(watch);
  };
  t.windows.DuringDoEvents(watch);
  ui::test::Click(t.ui, f.Get("PlottingAll"));
  watching = false;
  ui::DoEvents(t.ui);
  ASSERT_GE(named.size(), 2u);
  EXPECT_EQ(named[0], "1:C:\\ProTamsu\\Temp\\A.Mak");
  EXPECT_EQ(named[1], "2:C:\\ProTamsu\\Temp\\B.Mak");
  const std::string both = Dora("All.Plt");
  ASSERT_NE(one, "(none)");
  EXPECT_GT(both.size(), one.size());
  EXPECT_EQ(both.substr(0, 3), one.substr(0, 3));
  EXPECT_EQ(s.PlotPaperRotation, 270);
  EXPECT_TRUE(gPauses.empty());
  EXPECT_EQ(p.pieces.MarkerFileName, "C:\\ProTamsu\\Temp\\B.Mak");
  EXPECT_TRUE(Skipped().empty());
  // A marker that cannot be read is left out of the stream and named.
  Put("Temp/B.Mak", "not a marker\r\n");
  ui::test::Click(t.ui, f.Get("PlottingAll"));
  const std::string left = Dora("All.Plt");
  ASSERT_NE(left, "(none)");
  EXPECT_LT(left.size(), both.size());
  const auto skipped = Skipped();
  ASSERT_EQ(skipped.size(), 1u);
  EXPECT_EQ(skipped[0].second, "C:\\ProTamsu\\Temp\\B.Mak");
  EXPECT_EQ(p.output.BatchMarkerFiles.size(), 2u);  // the list stays as chosen
}

TEST_F(BatchFormsTest, TranslateToNcWritesEachMarkersNcFileAsTheNcWindowWould) {
  SaveMarker("C:\\ProTamsu\\Temp\\A.Mak", 0);
  SaveMarker("C:\\ProTamsu\\Temp\\B.x.Mak", 25);
  // What a build of each marker writes by itself.
  std::vector<std::string> direct;
  for (const char* m : {"C:\\ProTamsu\\Temp\\A.Mak", "C:\\ProTamsu\\Temp\\B.x.Mak"}) {
    p.pieces.MarkerFileName = m;
    ASSERT_TRUE(files::ReadMarkerFile(p));
    p.output.NcFilePath = "C:\\ProTamsu\\Temp\\Direct.NC";
    ASSERT_TRUE(marker::output::BuildNcCutData(p));
    direct.push_back(Get("Temp/Direct.NC"));
  }
  ASSERT_NE(direct[0], direct[1]);
  ui::Form& f = Window("BatchCutFrm", 24);
  EXPECT_EQ(f.caption, "Batch into NC");  // not the NC window's "NC Cut"
  ui::test::Click(t.ui, f.Get("TransToCut"));  // an empty list does nothing
  EXPECT_EQ(Dora("A.NC"), "(none)");
  Choose(f, {"C:\\ProTamsu\\Temp\\A.Mak", "C:\\ProTamsu\\Temp\\B.x.Mak"});
  ui::test::Click(t.ui, f.Get("TransToCut"));
  EXPECT_EQ(Dora("A.NC"), direct[0]);
  EXPECT_EQ(Dora("B.NC"), direct[1]);
  EXPECT_EQ(p.output.NcFilePath, "C:\\ProTamsu\\DazEdev\\Dora\\B.NC");
  EXPECT_EQ(f.Get("DspCurrent", 0).caption, "2:C:\\ProTamsu\\DazEdev\\Dora\\B.NC");  // where the batch wrote
  EXPECT_TRUE(Skipped().empty());
  p.pieces.MarkerModified = 1;
  messages.shown.clear();
  std::filesystem::remove(Host("DazEdev/Dora/A.NC"));
  ui::test::Click(t.ui, f.Get("TransToCut"));
  EXPECT_EQ(messages.Numbers(), std::vector<int16_t>{6});
  EXPECT_EQ(Dora("A.NC"), "(none)");
  p.pieces.MarkerModified = 0;
  ui::test::Click(t.ui, f.Get("TransToCut"));
  // An unreadable marker gives no NC file, not the one before under its name.
  std::filesystem::remove(Host("DazEdev/Dora/B.NC"));
  Put("Temp/B.x.Mak", "not a marker\r\n");
  ui::test::Click(t.ui, f.Get("TransToCut"));
  EXPECT_EQ(Dora("A.NC"), direct[0]);
  EXPECT_EQ(Dora("B.NC"), "(none)");
  const auto skipped = Skipped();
  ASSERT_EQ(skipped.size(), 1u);
  EXPECT_EQ(skipped[0].second, "C:\\ProTamsu\\Temp\\B.x.Mak");
}

}  // namespace
