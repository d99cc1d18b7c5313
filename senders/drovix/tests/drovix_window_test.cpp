// Drovix's window driven as its user drives it (the test window system):
// the open dialog asked again until it is cancelled, starting where the last
// file was chosen, the "n:path" list (a new choice forgets the old one, at
// most 512 kept), "Plotting" with the file being plotted shown and the files
// not sent named in one box, and the ways out: "Plotting" with no files and
// "End Plot", never the window's own close.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/paths.h"
#include "platform/plot_handover.h"
#include "platform/printer.h"
#include "platform/ui_test_backend.h"
#include "senders/drovix/app/drovix_window.h"
#include "testing/temp_drive.h"

namespace {

namespace ui = platform::ui;
namespace uit = platform::ui::test;

// Takes every line; answers each query with a line end; notes what the
// current-file label showed while each file went.
struct Plotter : drovix::PlotterLine {
  std::string received, pending;
  std::vector<std::string> shownWhileSending;
  ui::Ui* ui = nullptr;
  bool Open(int32_t, std::string_view, std::string*) override {
    shownWhileSending.push_back(ui::FindForm(*ui, drovix::kDrovixWindow)->Get("DspCurrent", 0).caption);
    return true;
  }
  void Close() override {}
  bool Output(std::string_view t) override {
    if (t == "OE;" || t == "OF;" || t == ";:Q") pending += "0\r";
    else received += t;
    return true;
  }
  std::string Input() override { return std::exchange(pending, std::string{}); }
  bool ReadyToReceive() override { return true; }
};

struct DrovixWindowTest : ::testing::Test {
  protamsu::testing::TempDrive drive{"drovix_window", {"ProTamsu/DazEdev/Dora"}};
  uit::TestUi t;
  platform::FolderQueue queue{drive.Root() / "printed"};
  platform::RawSpooler spooler{queue};
  Plotter line;
  drovix::Batch batch{drovix::Build::Drovix1, line, spooler, "", drovix::DrovixWindowEvents, 200};
  drovix::DrovixProgram d{t.ui, t.windows, batch, {}};

  void SetUp() override {
    line.ui = &t.ui;
    drovix::RegisterDrovixWindow(d);
    ui::Show(t.ui, ui::Load(t.ui, drovix::kDrovixWindow));
    platform::PlotHandOver h(1000);
    ASSERT_TRUE(h.Lock());
    ASSERT_TRUE(h.Write({1, 1, 0, "9600,N,7,2"}));
  }
  void TearDown() override {
    for (const std::string& f : t.windows.failures) ADD_FAILURE() << f;
    EXPECT_EQ(t.windows.Unanswered(), 0u);
  }
  ui::Form& Window() { return *ui::FindForm(t.ui, drovix::kDrovixWindow); }
  std::string File(const std::string& name, const std::string& text, const std::string& folder = "") {
    const std::string path = (folder.empty() ? std::string(drovix::kPlotFolder) : folder) + name;
    std::filesystem::create_directories(platform::HostPath(path).parent_path());
    std::ofstream(platform::HostPath(path), std::ios::binary) << text;
    return path;
  }
  void Choose(const std::vector<std::string>& files) {
    for (const std::string& f : files) t.windows.ExpectFile(f);
    t.windows.ExpectFileCancel();
    uit::Click(t.ui, Window().Get("PltFilName"));
  }
};

TEST_F(DrovixWindowTest, TheChosenFilesAreListedAndSentInTurn) {
  ui::Form& w = Window();
  EXPECT_EQ(w.caption, "Plotter");
  EXPECT_EQ(w.left, 2610);
  EXPECT_EQ(w.top, 2160);
  const std::string a = File("A.Plt", "IN;\r\nPA1,1;\r\n"), b = File("Back.Plt", "PD2,2;\r\n", "C:\\ProTamsu\\Jobs\\");
  Choose({a, b});
  // The first dialog starts in the plot folder, the next where the last file was.
  ASSERT_EQ(t.windows.log.size(), 3u);
  EXPECT_EQ(t.windows.log[0].file.initDir, drovix::kPlotFolder);
  EXPECT_EQ(t.windows.log[0].file.filter, "Plot File|*.Plt|All File|*.*|");
  EXPECT_EQ(t.windows.log[2].file.fileName, "Back.Plt");
  EXPECT_EQ(t.windows.log[2].file.initDir, "C:\\ProTamsu\\Jobs\\");
  const ui::Control& list = w.Get("DspFilName");
  EXPECT_EQ(list.items, (std::vector<std::string>{"1:" + a, "2:" + b}));
  EXPECT_EQ(list.listIndex, 0);
  // A new choice forgets the old list.
  Choose({b});
  EXPECT_EQ(list.items, (std::vector<std::string>{"1:" + b}));
  Choose({a, b});
  uit::Click(t.ui, w.Get("Plotting"));
  EXPECT_EQ(line.received, "IN;PA1,1;PD2,2;");
  EXPECT_EQ(line.shownWhileSending, (std::vector<std::string>{"1:" + a, "2:" + b}));
  EXPECT_EQ(w.Get("DspCurrent", 0).caption, "") << "empty after the batch";
  EXPECT_EQ(t.windows.quits, 0);
}

TEST_F(DrovixWindowTest, TheFilesNotSentAreNamedInOneBox) {
  const std::string a = File("A.Plt", "IN;\r\n");
  const std::string gone = std::string(drovix::kPlotFolder) + "Gone.Plt";
  Choose({a, gone});
  std::filesystem::remove(platform::HostPath(gone));
  t.windows.ExpectMessage(ui::kAnswerOk, "Gone.Plt");
  uit::Click(t.ui, Window().Get("Plotting"));
  EXPECT_EQ(line.received, "IN;");
  EXPECT_EQ(t.windows.log.back().text.find("A.Plt"), std::string::npos) << "only the file not sent";
}

TEST_F(DrovixWindowTest, NoMoreThan512FilesAreKeptWhileTheDialogGoesOn) {
  const std::string a = File("A.Plt", "IN;\r\n");
  Choose(std::vector<std::string>(514, a));
  EXPECT_EQ(Window().Get("DspFilName").items.size(), 512u);
  EXPECT_EQ(Window().Get("DspFilName").items.back(), "512:" + a);
}

TEST_F(DrovixWindowTest, PlottingNoFilesOrEndPlotEndsTheProgramAndNothingElseCloses) {
  int16_t cancel = 0;
  Window().on.Unload(Window(), cancel);
  EXPECT_EQ(cancel, 1) << "no close box";
  uit::Click(t.ui, Window().Get("Plotting"));
  EXPECT_EQ(t.windows.quits, 1);
  EXPECT_EQ(ui::FindForm(t.ui, drovix::kDrovixWindow), nullptr);
  drovix::RegisterDrovixWindow(d);
  ui::Show(t.ui, ui::Load(t.ui, drovix::kDrovixWindow));
  uit::Click(t.ui, Window().Get("EndPlot"));
  EXPECT_EQ(t.windows.quits, 2);
  EXPECT_TRUE(line.received.empty());
}

}  // namespace
