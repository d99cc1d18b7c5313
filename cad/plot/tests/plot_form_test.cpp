// The plot window driven as the user drives it: the pen mode and the pen of
// each class as the settings hold them, the rotation and frame commands it
// defines, the mold plot, its plot buttons writing the stream; and the plot
// job's questions a window user meets: message 19 before the drill part of
// a split job, and a retry at a busy hand-over.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/pieces/preview_outlines.h"
#include "cad/plot/plot_commands.h"
#include "cad/plot/plot_form.h"
#include "cad/plot/plot_job.h"
#include "cad/plot/tests/plotter_fixture.h"
#include "platform/paths.h"
#include "platform/plot_handover.h"
#include "platform/ui_test_backend.h"
#include "testing/command_driver.h"

namespace {

using namespace tamsu;
namespace fs = std::filesystem;
namespace ui = platform::ui;
namespace uit = platform::ui::test;

using plottest::kStream;

struct PlotFormTest : plottest::PlotterFixture {
  void SetUp() override {
    PlotterFixture::SetUp();
    plot::RegisterPlotCommands(p);
    plot::RegisterPlotWindow(p);
    p.plot.PlotFixPenFlag = p.plot.PlotColourPenFlag = p.plot.PlotRelativePenFlag = 0;
  }
  // Opens the window as the tool-form manager does: shown, its words, then
  // what it does on activation. The pen lists are the words' (group 6):
  // where no word file filled them they are filled here the same way.
  ui::Form& Open() {
    ui::Form& f = ui::Load(t.ui, plot::kPlotWindow);
    ui::Show(t.ui, f);
    for (const char* name : {"SelGeoPen", "SelPatPen", "SelDimPen", "SelTexPen", "SelHatPen", "SelDrillPen"}) {
      ui::Control& list = f.Get(name);
      if (!list.items.empty()) continue;
      const bool drill = std::string(name) == "SelDrillPen";
      if (drill) ui::AddItem(list, "0");
      for (const char* w : {drill ? "Drill" : "Pen", "Knife"})
        for (int n = 1; n <= 8; ++n) ui::AddItem(list, std::string(w) + " " + std::to_string(n));
    }
    f.on.Activate(f);
    ui::DeliverPending(t.ui);
    return f;
  }
  ui::Control& Box(std::string_view name) { return ui::FindForm(t.ui, plot::kPlotWindow)->Get(name); }
  void Press(std::string_view name) { uit::Click(t.ui, Box(name)); }
};

TEST_F(PlotFormTest, TheWindowShowsThePensTheSettingsHold) {
  // A fresh settings file: no pen mode, pens out of range.
  p.plot.PlotClassPens = {0, 17, 3, 16, -2, 0};
  ui::Form& f = Open();
  EXPECT_EQ(p.plot.PlotFixPenFlag, 1);
  EXPECT_EQ(Box("FixPenOpt").value, 1);
  EXPECT_FALSE(Box("SelGeoPen").visible) << "the pen block is for relative pens";
  EXPECT_EQ(p.plot.PlotClassPens, (std::array<int16_t, 6>{7, 5, 3, 16, 6, 0}));
  EXPECT_EQ(Box("SelGeoPen").listIndex, 6);
  EXPECT_EQ(Box("SelTexPen").listIndex, 15);
  EXPECT_EQ(Box("SelDrillPen").listIndex, 0);
  EXPECT_EQ(Box("NestRot").items, (std::vector<std::string>{"0", "90", "180", "270"}));
  EXPECT_EQ(Box("NestRot").listIndex, 0);

  // Relative pens show the block; the first entries are pen 1 and no drill.
  Press("RelPenOpt");
  EXPECT_EQ(p.plot.PlotRelativePenFlag, 1);
  EXPECT_EQ(p.plot.PlotFixPenFlag, 0);
  EXPECT_TRUE(Box("SelPatPen").visible);
  EXPECT_FALSE(Box("Frame1").visible);
  uit::ChooseItem(t.ui, Box("SelPatPen"), 0);
  uit::ChooseItem(t.ui, Box("SelDrillPen"), 9);
  EXPECT_EQ(p.plot.PlotClassPens[1], 1);
  EXPECT_EQ(p.plot.PlotClassPens[5], 9);
  uit::ChooseItem(t.ui, Box("SelDrillPen"), 0);
  EXPECT_EQ(p.plot.PlotClassPens[5], 0);

  // "Finish Set Rel.Pen" hides the block and keeps the mode; a press on
  // "Relative Pen" brings it back.
  Press("FinishSetRelPen");
  EXPECT_FALSE(Box("SelPatPen").visible);
  EXPECT_TRUE(Box("Frame1").visible);
  EXPECT_EQ(p.plot.PlotRelativePenFlag, 1);
  Press("RelPenOpt");
  EXPECT_TRUE(Box("SelPatPen").visible);

  // The boxes store their flags; shown again, the window shows them.
  Press("ColorPenOpt");
  EXPECT_EQ(p.plot.PlotColourPenFlag, 1);
  EXPECT_EQ(p.plot.PlotRelativePenFlag, 0);
  for (const char* b : {"PlotFrameChk", "OnlySaveChk", "PlotLptUsb", "NCCutChk", "Dw1Cut1Chk"}) Press(b);
  EXPECT_EQ(p.plot.PlotFrameFlag, 1);
  EXPECT_EQ(p.plot.PlotOnlySaveFlag, 1);
  EXPECT_EQ(p.plot.PlotRawSpoolFlag, 1);
  EXPECT_EQ(p.plot.PlotNcCutFlag, 1);
  EXPECT_EQ(p.plot.PlotDraw1Cut1Flag, 1);
  p.plot.PlotOnlySaveFlag = 0;
  f.on.Activate(f);
  EXPECT_EQ(Box("OnlySaveChk").value, 0);
  EXPECT_TRUE(messages.empty());
}

TEST_F(PlotFormTest, InHelpModeTheControlsExplainThemselves) {
  Open();
  p.command.HelpWindowVisible = true;
  Press("PlotFrameChk");
  EXPECT_EQ(p.plot.PlotFrameFlag, 0);
  const int16_t pat = p.plot.PlotClassPens[1];
  uit::ChooseItem(t.ui, Box("SelPatPen"), 3);
  EXPECT_EQ(p.plot.PlotClassPens[1], pat) << "a class list in help mode changes nothing";
  Press("ClearNest");  // no steps: not carried out
  Press("PlotScreen");
  Press("PlotMold");
  EXPECT_FALSE(fs::exists(platform::HostPath(kStream)));
  p.command.HelpWindowVisible = false;
}

TEST_F(PlotFormTest, PaperRotationIsAskedAndUntickingTurnsItOff) {
  Open();
  protamsu::testing::CommandDriver run{p};
  Press("PaperRotateChk");
  const auto& r = p.command.record;
  EXPECT_EQ(r.CommandName, "Plt_PaperRotateChk");
  EXPECT_EQ(r.StepCount, 1);
  EXPECT_EQ(r.StepChecks[0], "Integer 0~2");
  EXPECT_EQ(r.StepOps[0], -93);
  run.Type("3");
  EXPECT_EQ(p.plot.PaperRotation, 0) << "3 is no rotation";
  run.Type("2");
  EXPECT_EQ(p.plot.PaperRotation, 270);
  Press("PaperRotateChk");  // unticked
  EXPECT_EQ(p.plot.PaperRotation, 0);
  EXPECT_NE(p.command.record.CommandName, "Plt_PaperRotateChk");
}

TEST_F(PlotFormTest, TheButtonsDefineTheirCommands) {
  Open();
  struct Case {
    const char* button;
    const char* command;
    int16_t steps;
    std::array<int16_t, 2> kinds, ops;
    const char* check;
    int16_t repeat;
  };
  const Case cases[] = {
      {"InputPaperLw", "Plt_InputPaperLw", 2, {2, 2}, {0, 0}, "", 0},
      {"InputDrawLw", "Plt_InputDrawLw", 2, {2, 2}, {0, 0}, "", 0},
      {"SetCutLT", "Plt_SetCutLT", 2, {2, 2}, {0, 0}, "", 0},
      {"SetScaleFrame", "Plt_SetScaleFrame", 1, {1, 0}, {75, 0}, "", 0},
      {"SetPlotFrame", "Plt_SetPlotFrame", 1, {1, 0}, {74, 0}, "", 0},
      {"NestPcs", "Plt_NestPcs", 2, {6, 1}, {0, 177}, "All Pattern", 1},
      {"MovePcs", "Plt_MovePcs", 2, {6, 1}, {0, 178}, "Nest Pattern", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Press(c.button);
    const auto& r = p.command.record;
    EXPECT_EQ(r.CommandName, c.command);
    EXPECT_EQ(r.StepCount, c.steps);
    for (size_t k = 0; k < 2; ++k) {
      EXPECT_EQ(r.StepKinds[k], c.kinds[k]);
      EXPECT_EQ(r.StepOps[k], c.ops[k]);
    }
    EXPECT_EQ(r.StepChecks[0], c.check);
    EXPECT_EQ(r.RepeatStep, c.repeat);
  }
  // Typed through the window's command, the paper changes.
  protamsu::testing::CommandDriver run{p};
  Press("InputPaperLw");
  run.Type("1200");
  run.Type("900");
  EXPECT_EQ(p.settings.PaperLength, 1200);
  EXPECT_EQ(p.settings.PaperWidth, 900);
  // No paper: the frames are refused with message 26 and start nothing.
  command::CancelCommand(p);
  p.settings.PaperLength = 0;
  Press("SetPlotFrame");
  EXPECT_EQ(messages, std::vector<int16_t>{26});
  EXPECT_NE(p.command.record.CommandName, "Plt_SetPlotFrame");
}

// "Select Pcs" nests two pieces; "Move Pcs" picks one at its nested place
// and moves that entry alone, its centre to the point given.
TEST_F(PlotFormTest, MovePcsMovesTheNestedPieceThatWasPicked) {
  pieces::RegisterOutlinePreviews(p);  // the drag outlines of the nest steps
  Piece(0, 0, 100, 80);    // centre (50, 40)
  Piece(200, 0, 300, 80);  // centre (250, 40)
  p.store.CurrentObject = 0;
  Open();
  protamsu::testing::CommandDriver run{p};
  Press("NestPcs");
  run.Click(0, 40);  // on the first piece's left edge
  run.Click(500, 300);
  run.Click(300, 40);  // on the second's right edge
  run.Click(1100, 300);
  const auto& nest = p.plot.PlotNest;
  ASSERT_EQ(nest.Count, 2);
  const auto offsets = [&](int k) {
    const auto& e = nest.Entries[static_cast<size_t>(k)];
    return std::array<float, 2>{e.OffsetX, e.OffsetY};
  };
  EXPECT_EQ(offsets(0), (std::array<float, 2>{450, 260}));
  EXPECT_EQ(offsets(1), (std::array<float, 2>{850, 260}));

  Press("MovePcs");
  EXPECT_EQ(p.command.record.CommandName, "Plt_MovePcs");
  run.Click(1090, 310);  // near the second nested centre
  EXPECT_EQ(p.command.record.CurrentStep, 2) << "the nested piece was not found";
  run.Click(700, 100);
  EXPECT_EQ(offsets(1), (std::array<float, 2>{450, 60}));
  EXPECT_EQ(offsets(0), (std::array<float, 2>{450, 260})) << "only the picked entry moves";

  // Repeated from step 1: the first entry now, onto the second's old place.
  run.Click(505, 295);
  run.Click(1100, 300);
  EXPECT_EQ(offsets(0), (std::array<float, 2>{1050, 260}));
  EXPECT_EQ(offsets(1), (std::array<float, 2>{450, 60}));

  // Far from every nested piece the pick is refused and nothing moves.
  messages.clear();
  run.Click(-3000, -3000);
  EXPECT_EQ(messages, std::vector<int16_t>{32});
  EXPECT_EQ(p.command.record.CurrentStep, 1);
  EXPECT_EQ(offsets(0), (std::array<float, 2>{1050, 260}));
}

TEST_F(PlotFormTest, TheMoldPlotStartsAtTheMoldGap) {
  Open();
  p.settings.PaperLength = 0;  // the job refuses itself: the layout origin stays as set
  struct Case {
    float unitFactor, gap;
  };
  for (const Case c : {Case{10, 2.5f}, Case{1, 1}, Case{25.4f, 1}}) {
    p.settings.UnitFactor = c.unitFactor;
    Press("PlotMold");
    EXPECT_EQ(p.plot.MoldLayoutOrigin, (std::array<float, 2>{c.gap, c.gap}));
    EXPECT_EQ(p.plot.MoldPlotMode, 0);
  }
}

TEST_F(PlotFormTest, ItsPlotButtonsWriteTheStreamAndThePlotFile) {
  Piece(0, 0, 100, 80, 90, 1, 8);
  p.store.CurrentObject = 0;
  Open();
  Press("Plot11");
  const std::string stream = Stream();
  EXPECT_EQ(stream.substr(0, 5), "IN;\r\n");
  EXPECT_NE(stream.find("PD"), std::string::npos);
  // "Dora Screen" fits the screen: another page window, another stream.
  Press("PlotScreen");
  EXPECT_NE(Stream(), stream);
  // The plot file through its dialog, then Only Save writes it alone.
  t.windows.ExpectFile("C:\\Plots\\Mine.Plt");
  Press("PltFilName");
  EXPECT_EQ(p.plot.PlotFileName, "C:\\Plots\\Mine.Plt");
  EXPECT_EQ(Box("PltFilLab").caption, "Mine.Plt");
  Press("OnlySaveChk");
  Press("Plot11");
  EXPECT_EQ(ReadHost(platform::HostPath("C:\\Plots\\Mine.Plt")), stream);
  // A cancelled dialog keeps the name.
  t.windows.ExpectFileCancel();
  Press("PltFilName");
  EXPECT_EQ(p.plot.PlotFileName, "C:\\Plots\\Mine.Plt");
  EXPECT_TRUE(messages.empty());
}

// "Dora 1:1" to a plotter on COM1: our sender takes the stream to the
// plotter on a pseudo-terminal without its line ends and frees the hand-over.
TEST_F(PlotFormTest, ItsPlotButtonReachesASerialPlotter) {
  int master = -1;
  ASSERT_NO_FATAL_FAILURE(OpenSerialPlotter(master));
  Piece(0, 0, 100, 80, 90, 1, 8);
  p.store.CurrentObject = 0;
  Port(1, 2);
  Open();
  Press("Plot11");
  EXPECT_TRUE(messages.empty());
  const std::string want = StreamWithoutLineEnds();
  ASSERT_GT(want.size(), 40u);
  EXPECT_EQ(ReadPlotter(master, want.size(), 10000), want);
  EXPECT_EQ(BusyAfterSender(), 0);
  CloseSerialPlotter(master);
}

// Relative pens where Pat 9 is cut with pen 1, the drill pen: the part
// before the drill pass goes first and message 19 asks for the drill.
TEST_F(PlotFormTest, ADrillPenInUseSplitsTheJobWithMessage19) {
  Piece(0, 0, 100, 80, 90, 1, 8);
  p.store.CurrentObject = 0;
  p.plot.PlotRelativePenFlag = 1;
  p.plot.PlotClassPens = {2, 9, 3, 4, 5, 1};
  Open();
  Press("PlotLptUsb");  // each part is spooled as it is finished
  Press("Plot11");
  EXPECT_EQ(messages, std::vector<int16_t>{19});
  ASSERT_EQ(queue->Jobs.size(), 2u);
  EXPECT_EQ(ReadHost(queue->Jobs[0].file).substr(0, 5), "IN;\r\n");
  EXPECT_NE(ReadHost(queue->Jobs[1].file).substr(0, 5), "IN;\r\n");
  // Without the collision one job and no message.
  messages.clear();
  queue->Jobs.clear();
  p.plot.PlotClassPens = {2, 9, 3, 4, 5, 6};
  Press("Plot11");
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(queue->Jobs.size(), 1u);
}

// A busy hand-over answered with retry looks again: the other program has
// finished meanwhile, so the job goes on and leaves the flag clear.
TEST_F(PlotFormTest, ARetryAtABusyHandOverLooksAgain) {
  struct RetryOnce : words::MessageRecorder {
    PlotFormTest& f;
    int asked = 0;
    explicit RetryOnce(PlotFormTest& t) : f(t) {}
    int16_t Shown(int16_t n, std::string_view) override {
      f.messages.push_back(n);
      if (n == 29 && ++asked == 1) {
        f.Busy(0);  // the sender ends while the question is open
        return ui::kAnswerRetry;
      }
      return ui::kAnswerAbort;
    }
  } recorder{*this};
  p.messages.Recorder = &recorder;
  Port(1, 0);
  Open();
  Press("NCCutChk");  // the cutter: nothing is started
  Busy(1);
  Press("Plot11");
  EXPECT_EQ(messages, std::vector<int16_t>{29});
  EXPECT_EQ(recorder.asked, 1);
  EXPECT_TRUE(fs::exists(platform::HostPath(kStream)));
  EXPECT_EQ(HandOver().PlotHandOverBusy, 0);
  // Still busy at the retry: asked again, abort writes nothing.
  fs::remove(platform::HostPath(kStream));
  recorder.asked = 1;
  messages.clear();
  Busy(1);
  Press("Plot11");
  EXPECT_EQ(messages, std::vector<int16_t>{29});
  EXPECT_FALSE(fs::exists(platform::HostPath(kStream)));
  p.messages.Recorder = &messageRecorder;
}

}  // namespace
