// The demo slide show: which files of the demo folder it shows, help mode,
// an empty folder, and a mouse press in the drawing area ending the show
// while a drawing is regraded.
#include "cad/shell/demo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/command/router.h"
#include "cad/drafting/palettes.h"
#include "cad/drafting/segment_palette.h"
#include "cad/files/graph_files.h"
#include "cad/shell/message_toolbar.h"
#include "platform/paths.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using namespace tamsu;

struct DemoTest : ShellFixture {
  void SetUp() override {
    ShellFixture::SetUp();
    StartWithWords();
    fs::create_directories(Demo());
  }
  fs::path Demo() const { return platform::HostPath(shell::kDemoFolder); }
  void Touch(const std::string& name) const { tempDrive.Put(Demo() / name, "x"); }
  // One size, M; layer 8 holds the point (1, 2).
  void OnePoint() {
    auto& s = p.sizeTable;
    s.SizeCount = 1;
    s.SizeNames = {"M"};
    s.CurrentSize = s.BaseSize = 1;
    p.viewScale.SnapMode = geomutil::kSnapTypedCoordinates;
    command::SelectLayer(p, 8, 0);
    drafting::PressPaletteButton(p, "PtFrm", "Absolute");
    command::OnValueEntered(p, "1,2");
    command::ClearCommand(p);
  }
  // ShirtDM.Gph in the demo folder: layer 8 holds a point and a segment.
  void SaveShirt() {
    OnePoint();
    drafting::PressSegmentButton(p, "SingleSgm");
    command::OnValueEntered(p, "1,1");
    command::OnValueEntered(p, "2,3");
    command::ClearCommand(p);
    ASSERT_NE(p.layers.LayerPointFirst[8], 0);
    ASSERT_NE(p.layers.LayerObjectFirst[8], 0);
    t.windows.ExpectFile(std::string(shell::kDemoFolder) + "ShirtDM.Gph");
    files::SaveGraphFile(p);
    ASSERT_TRUE(fs::exists(Demo() / "ShirtDM.Gph"));
  }
  // Runs the show and presses in the drawing area during the first replay
  // while the status bar's first panel reads `pass` (any, when empty): the
  // replay of the open, so the press ends the show in the regrade that
  // follows. What the panel read at the press; `regraded` tells whether a
  // regrade ran before it.
  bool regraded = false;
  std::string RunAndPressDuringReplay(const std::string& pass) {
    std::string seen;
    regraded = false;
    std::function<void()> user = [&] {
      const std::string status = Main().Get("InfoMess").Panel(1).text;
      const bool opening = p.drawing.output.ViewProcessMode != 0;
      if (p.command.BusyMode == command::kBusyReplay && !opening) regraded = true;
      if (p.command.BusyMode != command::kBusyReplay || (!pass.empty() && status != pass))
        return t.windows.DuringDoEvents(user);
      seen = status;
      ui::UserMouse(t.ui, Main().Get("CadPict"), ui::MouseAction::Down, ui::kLeftButton, 0, 5, 5);
    };
    t.windows.DuringDoEvents(user);
    shell::RunDemo(p);
    return seen;
  }
};

TEST_F(DemoTest, TheListTakesDemoDrawingsInListOrderAndKeepsThirty) {
  for (const char* name : {"shirtdm.gph", "DM1.GPH", "plain.gph", "dm.txt", "d_m.Gph", "aDmX.Gph", "skirtDM.gph.bak"})
    Touch(name);
  EXPECT_EQ(shell::DemoDrawings(), (std::vector<std::string>{"aDmX.Gph", "DM1.GPH", "shirtdm.gph"}));

  fs::remove_all(Demo());
  fs::create_directories(Demo());
  for (int k = 1; k <= 35; ++k) Touch("DM" + std::string(k < 10 ? "0" : "") + std::to_string(k) + ".Gph");
  const std::vector<std::string> list = shell::DemoDrawings();
  ASSERT_EQ(list.size(), shell::kDemoListSize);
  EXPECT_EQ(list[28], "DM29.Gph");
  EXPECT_EQ(list.back(), "DM35.Gph");  // every later match takes the 30th place
}

TEST_F(DemoTest, HelpModeNoDemoDrawingAndNoToTheQuestionChangeNothing) {
  p.shell.layout.switches.ShowGrading = 0;
  p.command.HelpWindowVisible = true;
  Touch("ShirtDM.Gph");
  shell::RunDemo(p);
  EXPECT_EQ(p.shell.layout.switches.ShowGrading, 0) << "help mode starts nothing";
  p.command.HelpWindowVisible = false;

  fs::remove(Demo() / "ShirtDM.Gph");
  Touch("readme.txt");
  t.windows.ExpectMessage(ui::kAnswerOk);  // the show says it has nothing to show
  shell::RunDemo(p);
  EXPECT_EQ(t.windows.Unanswered(), 0u) << "no demo drawing is told";
  EXPECT_EQ(p.shell.layout.switches.ShowGrading, 0) << "no demo drawing";

  // Unsaved changes are asked about once, before anything changes.
  Touch("ShirtDM.Gph");
  p.shell.SizeTableChanged = 1;
  t.windows.ExpectMessage(ui::kAnswerNo);
  shell::RunDemo(p);
  EXPECT_EQ(p.shell.layout.switches.ShowGrading, 0);
  EXPECT_EQ(p.shell.SizeTableChanged, 1);
  EXPECT_EQ(p.grading.DemoRunning, 0);
}

TEST_F(DemoTest, APressInTheDrawingAreaEndsTheShowDuringARegrade) {
  SaveShirt();

  // The press arrives while the replay lets events run (the open lets them
  // run too: there the press waits for the next DoEvents); without it the
  // show would go on pass after pass.
  bool pressed = false;
  std::string status;
  std::function<void()> user = [&] {
    if (p.command.BusyMode != command::kBusyReplay) return t.windows.DuringDoEvents(user);
    pressed = true;
    status = Main().Get("InfoMess").Panel(1).text;
    shell::RunDemo(p);  // the item again while the show runs: ignored
    ui::UserMouse(t.ui, Main().Get("CadPict"), ui::MouseAction::Down, ui::kLeftButton, 0, 5, 5);
  };
  t.windows.DuringDoEvents(user);
  shell::RunDemo(p);
  EXPECT_TRUE(pressed);
  EXPECT_EQ(status, "Demo 1 , 1");
  EXPECT_EQ(p.grading.DemoRunning, 0);
  EXPECT_EQ(p.grading.DemoStopRequested, 0);
  EXPECT_EQ(p.files.GraphFileName, std::string(shell::kDemoFolder) + "ShirtDM.Gph");
}

// A drawing whose layers hold points but no object is shown and not
// regraded.
TEST_F(DemoTest, ADrawingWithoutObjectsIsShownAndNotRegraded) {
  OnePoint();
  ASSERT_NE(p.layers.LayerPointFirst[8], 0);
  ASSERT_EQ(p.layers.LayerObjectFirst[8], 0);
  t.windows.ExpectFile(std::string(shell::kDemoFolder) + "PointDM.Gph");
  files::SaveGraphFile(p);
  EXPECT_EQ(RunAndPressDuringReplay("Demo 2 , 1"), "Demo 2 , 1");
  EXPECT_FALSE(regraded);
  // The shirt, with its segment, is.
  fs::remove(Demo() / "PointDM.Gph");
  SaveShirt();
  RunAndPressDuringReplay("Demo 2 , 1");
  EXPECT_TRUE(regraded);
}

// The show goes round its list again and leaves the view as it found it;
// the pass shows in the status bar in its default view only.
TEST_F(DemoTest, TheShowGoesRoundAgainAndShowsThePassInTheDefaultViewOnly) {
  SaveShirt();
  EXPECT_EQ(RunAndPressDuringReplay("Demo 2 , 1"), "Demo 2 , 1");
  EXPECT_EQ(p.grading.DemoRunning, 0);
  EXPECT_EQ(p.grading.ViewProcessMode, 0);
  EXPECT_EQ(p.drawing.output.ViewProcessMode, 0);

  shell::ClickMessToolbarButton(p, shell::kViewPickOffset);
  ASSERT_NE(p.shell.MessToolbarMode, 22);
  EXPECT_EQ(RunAndPressDuringReplay("").rfind("Demo", 0), std::string::npos);
}

}  // namespace
}  // namespace shelltest
