// The "Plt" commands: the paper-size query against a plotter on a
// pseudo-terminal (its replies, and the replies that are not a paper size),
// the typed paper and region, the cut line type, the frames, the nest list,
// and that none of them reaches the layer journal.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "cad/command/command.h"
#include "cad/plot/plot_commands.h"
#include "cad/plot/plot_form.h"
#include "cad/store/layers.h"
#include "cad/words/words_state.h"
#include "platform/paths.h"
#include "platform/serial.h"
#include "platform/ui_model.h"
#include "testing/command_driver.h"
#include "testing/program_fixture.h"

namespace {

using namespace tamsu;

// The plotter: answers the query's last command with `reply`.
struct PlotterPty {
  int master = -1;
  std::thread peer;
  std::string heard;
  PlotterPty() {
    master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return;
    setenv("PROTAMSU_COM1", ::ptsname(master), 1);
  }
  ~PlotterPty() {
    if (peer.joinable()) peer.join();
    unsetenv("PROTAMSU_COM1");
    if (master >= 0) ::close(master);
  }
  void Answer(std::string ask, std::string reply) {
    peer = std::thread([this, ask, reply] {
      for (int t = 0; t < 300 && heard.find(ask) == std::string::npos; ++t) {
        pollfd pf{master, POLLIN, 0};
        if (::poll(&pf, 1, 10) <= 0) continue;
        char buf[256];
        const ssize_t n = ::read(master, buf, sizeof buf);
        if (n > 0) heard.append(buf, static_cast<size_t>(n));
      }
      if (!reply.empty()) (void)!::write(master, reply.data(), reply.size());
    });
  }
};

struct PlotCommandTest : protamsu::testing::ProgramFixture {
  void SetUp() override {
    ProgramFixture::SetUp();
    plot::RegisterPlotCommands(p);
    p.settings.UnitFactor = 1;
    p.settings.CurrentPlotterSlot = 1;
    p.settings.PlotterSetupTable[1] = {12, "9600,N,8,1", 0, 1016, ""};  // COM1, HP7596A
    p.settings.CurrentPlotterType = 2;
    p.settings.PaperLength = 500;
    p.settings.PaperWidth = 300;
  }
  void Run(const std::string& verb, float a = 0, float b = 0) {
    p.command.record.CommandVerb = verb;
    p.command.input.StepValue[0] = a;
    p.command.input.StepValue[1] = b;
    plot::RunPlotWorkspaceCommand(p);
  }
};

TEST_F(PlotCommandTest, ThePlotterTellsItsPaper) {
  struct Case {
    std::string reply;
    std::array<float, 4> extent;
    float length, width;
  };
  const Case cases[] = {
      {"-20320,-15240,20320,15240\r", {-508, -381, 508, 381}, -1016, -762},
      {"0,0,43180,35560\n", {0, 0, 1079.5f, 889}, 1079.5f, 889},
      {"0 0 43180 35560\r\n", {0, 0, 1079.5f, 889}, 1079.5f, 889},
  };
  // The paper found is shown where the typed one is: the window's paper
  // words are loaded again.
  struct Asks : words::FormWordsRecorder {
    std::vector<std::pair<int16_t, int16_t>> asked;
    void Loaded(std::string_view, int16_t group, int16_t item) override { asked.emplace_back(group, item); }
  } asks;
  p.words.FormWords = &asks;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    PlotterPty plotter;
    ASSERT_GE(plotter.master, 0);
    plotter.Answer("OH;", c.reply);
    messages.clear();
    Run("GetPaperLw");
    plotter.peer.join();
    EXPECT_EQ(plotter.heard, "IN;OH;");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(p.plot.PaperExtent, c.extent);
    EXPECT_FLOAT_EQ(p.settings.PaperLength, c.length);
    EXPECT_FLOAT_EQ(p.settings.PaperWidth, c.width);
    EXPECT_EQ(asks.asked, (std::vector<std::pair<int16_t, int16_t>>{{6, 10}}));
    asks.asked.clear();
  }
}

TEST_F(PlotCommandTest, ARepliesThatIsNoPaperSizeIsToldAndChangesNothing) {
  const std::string cases[] = {"", std::string(300, '7'), "a,b,c,d\r", "1,2,3\r", "1,2,3,4,5\r"};
  for (const std::string& reply : cases) {
    SCOPED_TRACE(reply.substr(0, 12));
    PlotterPty plotter;
    ASSERT_GE(plotter.master, 0);
    plotter.Answer("OH;", reply);
    messages.clear();
    p.plot.PaperExtent = {1, 2, 3, 4};
    const auto start = std::chrono::steady_clock::now();
    Run("GetPaperLw");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
    EXPECT_EQ(messages, (std::vector<int16_t>{25}));
    EXPECT_EQ(p.plot.PaperExtent, (std::array<float, 4>{1, 2, 3, 4}));
    EXPECT_EQ(p.settings.PaperLength, 500);
    EXPECT_EQ(p.settings.PaperWidth, 300);
    // The port was closed: it opens again at once.
    platform::SerialPort again;
    EXPECT_TRUE(again.Open(1, "9600,N,8,1")) << again.LastError();
  }
}

TEST_F(PlotCommandTest, TheQueryByPlotterType) {
  struct Case {
    int16_t type;
    std::string ask;
  };
  const Case cases[] = {{1, "IN;OP;"}, {3, "IN;OP;"}, {4, "\x1b%-1BBPININ;OH;"}, {5, "OH;"}, {9, "IN;OH;"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    PlotterPty plotter;
    p.settings.CurrentPlotterType = c.type;
    plotter.Answer(c.ask.substr(c.ask.size() - 3), "0,0,4000,4000\r");
    Run("GetPaperLw");
    plotter.peer.join();
    EXPECT_EQ(plotter.heard, c.ask);
  }
  // The cutter and the LP plotters are not asked.
  for (int16_t type : {0, 6, 7}) {
    p.settings.CurrentPlotterType = type;
    messages.clear();
    Run("GetPaperLw");
    EXPECT_TRUE(messages.empty());
  }
}

TEST(PaperReply, FourNumbersExactly) {
  float v[4];
  EXPECT_TRUE(plot::ParsePaperReply("-1.5, 2,3 ,4", v));
  EXPECT_EQ(v[0], -1.5f);
  EXPECT_EQ(v[3], 4);
  EXPECT_TRUE(plot::ParsePaperReply("1  2 3 4", v));
  EXPECT_FALSE(plot::ParsePaperReply("1,2,,4", v));
  EXPECT_FALSE(plot::ParsePaperReply("1,2,3,4x", v));
  EXPECT_FALSE(plot::ParsePaperReply("", v));
  // Numbers no Single holds are refused and leave the paper as it was.
  float kept[4] = {1, 2, 3, 4};
  EXPECT_FALSE(plot::ParsePaperReply("+1" + std::string(400, '6') + ",2,3,4", kept));
  EXPECT_FALSE(plot::ParsePaperReply("1e39,2,3,4", kept));
  EXPECT_EQ(kept[0], 1);
}

TEST_F(PlotCommandTest, TypedPaperRegionAndCutLine) {
  Run("InputPaperLw", 1000, 900);
  EXPECT_EQ(p.settings.PaperLength, 1000);
  EXPECT_EQ(p.plot.PaperExtent, (std::array<float, 4>{0, 0, 1000, 900}));
  Run("InputDrawLw", 2000, 800);
  EXPECT_EQ(p.plot.PlotDrawingSize, (std::array<float, 2>{2000, 800}));
  Run("InputPaperLw", 1000, 0);  // changes nothing but the region the paper covers
  EXPECT_EQ(p.settings.PaperWidth, 900);
  EXPECT_EQ(p.plot.PlotDrawingSize, (std::array<float, 2>{2000, 0}));
  Run("InputPaperLw", 2500, 900);
  Run("InputDrawLw", 2000, 800);  // fits on one sheet
  EXPECT_EQ(p.plot.PlotDrawingSize, (std::array<float, 2>{0, 0}));
  Run("SetCutLT", 5, 2);
  EXPECT_EQ(p.plot.CutLineDash, 5);
  EXPECT_EQ(p.plot.CutLineGap, 2);
  for (auto [v, r] : {std::pair{1.f, 90}, {2.f, 270}, {7.f, 270}, {0.f, 0}}) {
    Run("PaperRotateChk", v);
    EXPECT_EQ(p.plot.PaperRotation, r);
  }
}

TEST_F(PlotCommandTest, TheScaleFrameIsThePaperOverTheScale) {
  p.settings.PaperLength = 1000;
  p.settings.PaperWidth = 800;
  p.settings.DrawingScale = 0.1f;
  p.command.input.StepX[0] = 50;
  p.command.input.StepY[0] = 60;
  Run("SetScaleFrame");
  const auto& r = p.plot.PlotFrameCorners;
  EXPECT_FLOAT_EQ(r[2] - r[0], 10000);
  EXPECT_FLOAT_EQ(r[3] - r[1], 8000);
  EXPECT_FLOAT_EQ((r[0] + r[2]) / 2, 50);
  EXPECT_EQ(p.plot.ScaleFrameCentre, (std::array<float, 2>{50, 60}));
  Run("SetPlotFrame");
  EXPECT_FLOAT_EQ(r[2] - r[0], 1000);
  // A plotter whose origin is the paper's centre: the same frame.
  p.settings.PaperLength = -1000;
  p.settings.PaperWidth = -800;
  Run("SetScaleFrame");
  EXPECT_FLOAT_EQ(r[2] - r[0], 10000);
  EXPECT_FLOAT_EQ(r[3] - r[1], 8000);
  EXPECT_FLOAT_EQ((r[1] + r[3]) / 2, 60);
}

TEST_F(PlotCommandTest, TheNestHoldsAtMost64AndMovesOnlyItsOwn) {
  auto& in = p.command.input;
  auto& nest = p.plot.PlotNest;
  in.StepPickObject[0] = 1;
  p.store.ElemNumber[1] = 5;  // a piece picked
  // Each angle chosen in the plot window is the entry's; none chosen keeps
  // the slot's.
  plot::RegisterPlotWindow(p);
  platform::ui::Control& angle = platform::ui::Load(t.ui, plot::kPlotWindow).Get("NestRot");
  for (const int chosen : {3, 0, 2, 1}) {
    angle.listIndex = chosen;
    Run("NestPcs");
    EXPECT_EQ(nest.Entries[static_cast<size_t>(nest.Count - 1)].NestRotation, chosen);
  }
  angle.listIndex = -1;
  nest.Entries[4].NestRotation = 2;
  Run("NestPcs");
  EXPECT_EQ(nest.Count, 5);
  EXPECT_EQ(nest.Entries[4].NestRotation, 2);
  EXPECT_EQ(nest.Entries[4].PatternNumber, 5);
  // A pick that is no entry of the nest moves nothing.
  const plot::PlotNestList five = nest;
  in.StepX[1] = 30, in.StepY[1] = 20;
  for (const int16_t picked : {0, 6}) {
    in.StepPickElement[0] = picked;
    Run("MovePcs");
    EXPECT_EQ(nest.Entries, five.Entries) << picked;
  }
  nest.Count = 64;
  const plot::PlotNestList before = nest;
  Run("NestPcs");
  EXPECT_EQ(nest.Count, 64);
  EXPECT_EQ(nest.Entries, before.Entries);
  in.StepPickElement[0] = 65;
  Run("MovePcs");
  EXPECT_EQ(nest.Entries, before.Entries);
  // The cleared nest leaves the drawing: the area is drawn again without it.
  p.drawing.devices.CadPict = &canvas;
  Run("ClearNest");
  EXPECT_EQ(nest.Count, 0);
  const std::vector<uint32_t> clean(canvas.Pixels(), canvas.Pixels() + canvas.Width() * canvas.Height());
  nest.Count = 1;
  canvas.Line(-100, 0, 100, 10, 0x0000FF);  // the nest's drawing
  ASSERT_NE(std::vector<uint32_t>(canvas.Pixels(), canvas.Pixels() + clean.size()), clean);
  Run("ClearNest");
  EXPECT_EQ(std::vector<uint32_t>(canvas.Pixels(), canvas.Pixels() + clean.size()), clean) << "the nest's drawing stays";
}

TEST_F(PlotCommandTest, PlotCommandsJournalNothing) {
  command::SelectLayer(p, 8, 0);
  const auto journal = [&] {
    std::ifstream f(platform::HostPath(store::LayerMacroFile(8)), std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  };
  const std::string before = journal();
  protamsu::testing::CommandDriver run{p};
  plot::PressPlotCommandButton(p, "SetCutLT");  // as the plot window defines it
  run.Type("5");
  run.Type("2");
  EXPECT_EQ(p.plot.CutLineDash, 5);
  EXPECT_EQ(p.plot.CutLineGap, 2);
  plot::PressPlotCommandButton(p, "InputPaperLw");
  run.Type("700");
  run.Type("400");
  EXPECT_EQ(p.settings.PaperLength, 700);
  EXPECT_EQ(journal(), before);
}

}  // namespace
