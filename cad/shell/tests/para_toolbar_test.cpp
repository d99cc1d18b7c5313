// The parameter toolbar and the picture list: each button's action, the
// toggles read from the pictures and the parked piece switches, the snap
// button released by a press over the snap group, the lists placed and
// picked, the size list, and the colour and line-type journal lines.
#include "cad/shell/para_toolbar.h"

#include <fstream>
#include <sstream>

#include "cad/command/command.h"
#include "cad/shell/message_toolbar.h"
#include "cad/shell/picture_list.h"
#include "cad/store/element_store.h"
#include "cad/store/layers.h"
#include "cad/words/messages.h"
#include "platform/paths.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using namespace tamsu;
using shell::ClickParaToolbarButton;

struct ParaToolbarTest : ShellFixture {
  void SetUp() override {
    ShellFixture::SetUp();
    StartWithWords();
  }
  ui::Control& Bar() { return Main().Get("ParaToolbar"); }
  void Click(int16_t b) { ui::UserToolButton(t.ui, Bar(), b); }
  ui::Form* List() { return ui::FindForm(t.ui, "PictureList"); }
  std::string Journal(int16_t layer) const {
    std::ifstream f(platform::HostPath(store::LayerMacroFile(layer)), std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }
  void PickInList(int16_t n) { ui::UserClick(t.ui, List()->Get("DspPict", n)); }
};

TEST_F(ParaToolbarTest, SnapAndViewButtonsSetTheModeOrStartTheView) {
  const struct { int16_t button, snap; } kSnaps[] = {
      {3, 10}, {4, 1}, {5, 0}, {6, 9}, {7, 5}, {8, 6}, {9, 8}, {10, 2}, {11, 3}, {12, 4}, {13, 7},
  };
  for (const auto& c : kSnaps) {
    Click(c.button);
    EXPECT_EQ(p.viewScale.SnapMode, c.snap) << c.button;
    EXPECT_EQ(shell::SnapModeButton(c.snap), c.button);
    EXPECT_EQ(p.shell.ParaToolbarButton, c.button);
    EXPECT_EQ(p.shell.PictureListSource, 2);
  }
  Click(5);
  // The view buttons: the ones that wait for input leave their state.
  const struct { int16_t button, state; } kViews[] = {{19, 3}, {20, 1}, {21, 2}, {22, 2}, {26, 0}};
  for (const auto& c : kViews) {
    command::ClearCommand(p);
    Click(c.button);
    EXPECT_EQ(p.command.ViewState, c.state) << c.button;
  }
}

TEST_F(ParaToolbarTest, APressOverTheSnapGroupReleasesTheCurrentSnapButton) {
  Click(8);  // end points: button 8 pressed
  ASSERT_EQ(Bar().Button(8).value, 1);
  const struct { float x; int16_t button; int16_t value; } kCases[] = {
      {450, ui::kLeftButton, 1}, {4260, ui::kLeftButton, 1}, {2000, ui::kRightButton, 1}, {451, ui::kLeftButton, 0},
  };
  for (const auto& c : kCases) {
    Bar().Button(8).value = 1;
    shell::ParaToolbarMouseDown(p, c.button, c.x);
    EXPECT_EQ(Bar().Button(8).value, c.value) << c.x;
  }
}

TEST_F(ParaToolbarTest, TogglesReadTheirPicturesAndThePatternsParkTheirSubSwitches) {
  auto& s = p.shell.layout.switches;
  ASSERT_EQ(Bar().Button(28).image, 35);
  Click(28);
  EXPECT_EQ(s.ShowLines, 0);
  EXPECT_EQ(Bar().Button(28).image, 36);
  Click(28);
  EXPECT_EQ(s.ShowLines, 1);
  EXPECT_EQ(Bar().Button(28).image, 35);
  Click(35);
  EXPECT_EQ(s.ShowDimensions, 0);
  EXPECT_EQ(Bar().Button(35).image, 53);

  s.PieceDisplayMode = 3;
  s.ShowNotches = 1;
  shell::InitMainWindowState(p, 1);
  Click(29);  // patterns off
  EXPECT_EQ(s.ShowPatterns, 0);
  EXPECT_EQ(s.PieceDisplayMode, 0);
  EXPECT_EQ(s.ShowNotches, 0);
  for (int16_t b : {31, 32, 33, 30}) Click(b);  // inert while parked
  EXPECT_EQ(s.ShowNotches, 0);
  EXPECT_EQ(List(), nullptr);
  const int16_t shown[] = {38, 43, 45, 47, 49};
  for (int16_t b = 29; b <= 33; ++b) EXPECT_EQ(Bar().Button(b).image, shown[b - 29]) << b;
  Click(29);
  EXPECT_EQ(s.PieceDisplayMode, 3);
  EXPECT_EQ(s.ShowNotches, 1);
}

TEST_F(ParaToolbarTest, TheLayerListPicksJournaledLayersFirst) {
  const float b = p.shell.metrics.WindowBorderPixels;
  Click(1);
  ui::Form* list = List();
  ASSERT_TRUE(list && list->visible);
  EXPECT_EQ(list->height, b * 15 + 3660);
  EXPECT_EQ(list->width, b * 15 + 330);
  EXPECT_EQ(list->left, Main().left + b * 15);
  const float bars = (Main().Get("CmmdToolbar").height + Main().Get("ParaToolbar").height) / 15;
  EXPECT_EQ(list->top, Main().top + (p.shell.metrics.WindowCaptionPixels + bars) * 15);
  for (int16_t n = 1; n <= 12; ++n) {
    EXPECT_TRUE(list->Get("DspPict", n).visible) << n;
    EXPECT_EQ(list->Get("DspPict", n).top, (n - 1) * 300 + 30);
  }
  EXPECT_EQ(list->Get("DspPict", 1).toolTip, "Journaled layer 1");
  EXPECT_EQ(list->Get("DspPict", 7).toolTip, "General layer 1");
  EXPECT_EQ(list->Get("DspPict", 12).toolTip, "General layer 6");
  EXPECT_TRUE(list->topmost);
  EXPECT_EQ(list->borderStyle, ui::BorderStyle::FixedDialog);  // not to be resized
  const std::vector<std::string>& images = Bar().imageList;
  EXPECT_EQ(list->Get("DspPict", 1).picture, images[0]);
  EXPECT_EQ(list->Get("DspPict", 12).picture, images[11]);
  PickInList(1);
  EXPECT_EQ(p.layers.CurrentLayer, 7);
  EXPECT_EQ(List(), nullptr);  // every pick unloads the list
  Click(1);
  PickInList(7);
  EXPECT_EQ(p.layers.CurrentLayer, 1);
  EXPECT_EQ(Bar().Button(1).image, 7);

  // The piece display list: four pictures, the others hidden.
  Click(30);
  list = List();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->height, b * 15 + 1260);
  for (int16_t n = 5; n <= 12; ++n) EXPECT_FALSE(list->Get("DspPict", n).visible) << n;
  EXPECT_EQ(list->Get("DspPict", 4).toolTip, "Outline only");
  EXPECT_EQ(list->Get("DspPict", 1).picture, images[38]);
  EXPECT_EQ(list->left, Main().left + 9165);  // under its button
  PickInList(4);
  EXPECT_EQ(p.shell.layout.switches.PieceDisplayMode, 4);
  EXPECT_EQ(Bar().Button(30).image, 42);
  Click(42);
  EXPECT_EQ(List()->left, Main().left + 13365);
  PickInList(3);
  EXPECT_EQ(p.shell.layout.CursorShape, 2);
  EXPECT_EQ(Bar().Button(42).image, 63);

  // Another toolbar clicked while the list is open: its pick does nothing.
  Click(1);
  p.shell.PictureListSource = 4;
  PickInList(2);
  EXPECT_EQ(p.layers.CurrentLayer, 1);
}

TEST_F(ParaToolbarTest, WithTheToolbarAtTheBottomTheListsOpenUpward) {
  p.shell.layout.ParaToolbarAtBottom = 1;
  shell::LayoutMainWindow(p);
  const float b = p.shell.metrics.WindowBorderPixels;
  Click(42);
  ui::Form* list = List();
  ASSERT_TRUE(list);
  const float h = Main().Get("ParaToolbar").height / 15;
  EXPECT_EQ(list->top + list->height, Main().top + Main().height - (b + h) * 15);
}

// The layer list opens under the toolbars above it; the line-type list
// under the message toolbar, or upward from it when it is at the bottom.
TEST_F(ParaToolbarTest, TheListsOpenAgainstTheToolbarsShown) {
  auto& L = p.shell.layout;
  const float b = p.shell.metrics.WindowBorderPixels, caption = p.shell.metrics.WindowCaptionPixels;
  const auto bar = [&](const char* name) { return Main().Get(name).height / 15; };
  L.CommandBarMode = 1;  // no command toolbar
  shell::LayoutMainWindow(p);
  Click(1);
  ASSERT_TRUE(List());
  EXPECT_EQ(List()->top, Main().top + (caption + bar("ParaToolbar")) * 15);
  ui::Unload(t.ui, *List());

  L.CommandBarMode = 0;
  shell::LayoutMainWindow(p);
  shell::PickColourOrLineType(p, 6);
  ASSERT_TRUE(List());
  EXPECT_EQ(List()->top,
            Main().top + (caption + bar("CmmdToolbar") + bar("ParaToolbar") + bar("MessToolbar")) * 15);
  EXPECT_EQ(List()->Get("DspPict", 1).picture, "C:\\ProTamsu\\DazEdev\\Picture\\LnTpList01.png");
  EXPECT_EQ(List()->Get("DspPict", 8).picture, "C:\\ProTamsu\\DazEdev\\Picture\\LnTpList08.png");
  ui::Unload(t.ui, *List());

  L.MessToolbarAtBottom = L.KbdToolbarAtBottom = 1;
  shell::LayoutMainWindow(p);
  shell::PickColourOrLineType(p, 6);
  ASSERT_TRUE(List());
  EXPECT_EQ(List()->top + List()->height,
            Main().top + Main().height - (b + bar("MessToolbar") + bar("KbdToolbar")) * 15);
  ui::Unload(t.ui, *List());

  // No seventh picture: nothing is asked.
  const shell::ScreenLayout before = L;
  shell::PickColourOrLineType(p, 7);
  EXPECT_EQ(List(), nullptr);
  EXPECT_EQ(L.HatchColour, before.HatchColour);
}

TEST_F(ParaToolbarTest, ScopeSizeListAndRescue) {
  p.shell.ShownGradedSize = 2;
  Click(38);
  EXPECT_EQ(p.shell.layout.switches.ShowAllLayers, 0);
  EXPECT_EQ(p.shell.ShownGradedSize, 0);
  Click(39);
  EXPECT_EQ(p.shell.layout.switches.ShowAllLayers, 1);

  // The size routines fill the list with the sizes in use.
  ui::Control& sizes = Main().Get("ReDrawCode");
  sizes.items = {"S", "M", "L"};
  sizes.itemData = {1, 2, 3};
  p.sizeTable.SizeCount = 3;
  p.sizeTable.CurrentSize = 2;
  Click(40);
  EXPECT_TRUE(sizes.visible);
  EXPECT_EQ(sizes.listIndex, 1);
  ui::UserSelect(t.ui, sizes, 2);
  EXPECT_EQ(p.shell.ShownGradedSize, 3);
  Click(38);
  EXPECT_FALSE(sizes.visible);

  // Rescue opens the rescue copy through the graph-file reader, which asks
  // about unsaved changes itself; without a rescue copy it says so, and the
  // drawing keeps its name.
  p.files.GraphFileName = "C:\\ProTamsu\\Graph\\Coat.Gph";
  t.windows.ExpectMessage(1, "not found");
  Click(44);
  EXPECT_EQ(p.files.GraphFileName, "C:\\ProTamsu\\Graph\\Coat.Gph");
}

// The size list, hidden until button 40, stands in the toolbar over the
// room of the scope and size buttons: past the first 37 buttons of 345
// twips, at the top, 1200 twips wide and 330 high.
TEST_F(ParaToolbarTest, TheSizeListStandsOverTheScopeAndSizeButtons) {
  const ui::Control& sizes = Main().Get("ReDrawCode");
  EXPECT_FALSE(sizes.visible);
  EXPECT_EQ(sizes.container, &Bar());
  EXPECT_EQ(sizes.left, 37 * 345 + 30);
  EXPECT_EQ(sizes.top, 0);
  EXPECT_EQ(sizes.width, 1200);
  EXPECT_EQ(sizes.height, 330);
}

// Each switch button flips its own switch; a second click flips it back.
TEST_F(ParaToolbarTest, EachSwitchButtonFlipsItsOwnSwitch) {
  using S = shell::DisplaySwitches;
  auto& s = p.shell.layout.switches;
  const struct { int16_t button; int16_t S::*flips; } kCases[] = {
      {28, &S::ShowLines},   {29, &S::ShowPatterns}, {31, &S::ShowNotches},    {32, &S::ShowSymbols}, {33, &S::ShowLabels},
      {34, &S::ShowGrading}, {35, &S::ShowDimensions}, {36, &S::ShowTexts}, {37, &S::ShowHatches},
  };
  for (const auto& c : kCases) {
    const S before = s;
    Click(c.button);
    EXPECT_NE(s.*c.flips, before.*c.flips) << c.button;
    Click(c.button);
    EXPECT_EQ(s.*c.flips, before.*c.flips) << c.button;
  }
}

// The scope buttons and a size chosen in the size list draw the drawing
// again (a mark left on the picture goes); the piece in hand is let go only
// under the template window, and not while plotting. A command in progress
// stays; a piece construction ends first.
TEST_F(ParaToolbarTest, TheScopeAndTheSizeShownRedrawAndKeepThePieceInHandOffTheTemplateWindow) {
  ui::Control& sizes = Main().Get("ReDrawCode");
  sizes.items = {"S", "M", "L"};
  sizes.itemData = {1, 2, 3};
  p.sizeTable.SizeCount = 3;
  p.sizeTable.CurrentSize = 1;
  const int16_t piece = store::AddPoint(p, store::ElemPoint, 0, 0, 0, 0);
  const double x = canvas.ScaleLeft + canvas.ScaleWidth / 4, y = canvas.ScaleTop + canvas.ScaleHeight / 4;
  const platform::PixelPoint at = canvas.ToPixel(x, y);
  const int32_t background = canvas.PixelColour(at.x, at.y);
  const struct { int16_t mold, plot; bool released; } kCases[] = {{0, 0, false}, {1, 0, true}, {1, 2, false}};
  for (const auto& c : kCases) {
    p.shell.MoldWindowOpen = c.mold;
    p.drawing.output.PlotState = c.plot;
    for (int k = 0; k < 3; ++k) {
      p.store.CurrentObject = piece;
      canvas.PSet(x, y, 0x00FF00);
      if (k < 2) {
        Click(k == 0 ? 38 : 39);
      } else {
        Click(40);  // the list opens on the current size
        ui::UserSelect(t.ui, sizes, 1);
        EXPECT_EQ(p.shell.ShownGradedSize, 2);
      }
      EXPECT_EQ(p.store.CurrentObject == 0, c.released) << c.mold << " " << c.plot << " " << k;
      EXPECT_EQ(canvas.PixelColour(at.x, at.y), background) << k;
    }
  }
  p.shell.MoldWindowOpen = 0;
  p.drawing.output.PlotState = 0;
  // The size shown chosen during a command and during a construction.
  Click(40);
  for (const int16_t busy : {command::kBusyNone, command::kBusyPieceConstruction}) {
    auto& r = p.command.record;
    command::ClearCommand(p);
    r.CommandName = "Dat_Fake";
    r.StepCount = 1;
    r.StepKinds[0] = command::kStepPoint;
    command::StartCommand(p);
    p.command.BusyMode = busy;
    sizes.listIndex = -1;
    ui::UserSelect(t.ui, sizes, 2);
    EXPECT_EQ(p.shell.ShownGradedSize, 3) << busy;
    EXPECT_EQ(p.command.BusyMode, command::kBusyNone);
    EXPECT_EQ(r.StepCount, busy == command::kBusyNone ? 1 : 0) << busy;
  }
  // A list left with nothing chosen shows the size as it was.
  ui::SetListIndex(t.ui, sizes, -1);
  EXPECT_EQ(p.shell.ShownGradedSize, 3);
}

TEST_F(ParaToolbarTest, ColoursAndTheLineTypeAreJournaledOnJournaledLayersOnly) {
  shell::ClickMessToolbarButton(p, shell::kViewColours);
  const std::string before = Journal(7);
  // Dimension colour: slot 4; hatch colour: slot 3.
  t.windows.ExpectColour(0x123456);
  shell::PickColourOrLineType(p, 3);
  t.windows.ExpectColour(0x0000FF);
  shell::PickColourOrLineType(p, 5);
  EXPECT_EQ(p.shell.layout.DimensionColour, 0x123456);
  EXPECT_EQ(Main().Get("PictColor", 3).backColor, 0x123456);
  const int32_t geometry = p.shell.layout.GeometryColour;
  t.windows.ExpectColour(std::nullopt);  // Cancel keeps the colour and journals nothing
  shell::PickColourOrLineType(p, 1);
  EXPECT_EQ(p.shell.layout.GeometryColour, geometry);
  shell::PickColourOrLineType(p, 6);
  ui::Form* list = List();
  ASSERT_TRUE(list);
  for (int16_t n = 1; n <= 12; ++n) EXPECT_EQ(list->Get("DspPict", n).visible, n <= 8) << n;
  EXPECT_EQ(list->Get("DspPict", 8).toolTip, "Line type 8");
  PickInList(3);
  EXPECT_EQ(p.shell.layout.LineType, 2);
  EXPECT_EQ(Journal(7).substr(before.size()), "-1,4,1193046\r\n-1,3,255\r\n-6,0,2\r\n");

  // A general layer keeps no journal.
  command::SelectLayer(p, 2, 0);
  const std::string general = Journal(7);
  t.windows.ExpectColour(0x00FF00);
  shell::PickColourOrLineType(p, 4);
  EXPECT_EQ(p.shell.layout.TextColour, 0x00FF00);
  EXPECT_EQ(Journal(7), general);
}

// A colour other than the background's leaves the drawing as it is, and
// the pop-ups hidden for the colour box come back.
TEST_F(ParaToolbarTest, AColourOtherThanTheBackgroundsLeavesTheDrawingAndThePopUps) {
  ui::UserToolButton(t.ui, Main().Get("KbdToolbar"), 29);  // the calculator
  ASSERT_TRUE(ui::FindForm(t.ui, "Calculator"));
  const double x = canvas.ScaleLeft + canvas.ScaleWidth / 2, y = canvas.ScaleTop + canvas.ScaleHeight / 2;
  const platform::PixelPoint at = canvas.ToPixel(x, y);
  for (int16_t i = 1; i <= 5; ++i) {
    canvas.PSet(x, y, 0x00FF00);
    t.windows.ExpectColour(0x0000FF);
    shell::PickColourOrLineType(p, i);
    EXPECT_EQ(canvas.PixelColour(at.x, at.y), 0x00FF00) << i;
    EXPECT_TRUE(ui::FindForm(t.ui, "Calculator")->visible) << i;
  }
  // A colour box that fails (here: none was expected) keeps the colour and
  // journals nothing.
  const int32_t text = p.shell.layout.TextColour;
  const std::string journal = Journal(7);
  shell::PickColourOrLineType(p, 4);
  ASSERT_EQ(t.windows.failures.size(), 1u);
  t.windows.failures.clear();
  EXPECT_EQ(p.shell.layout.TextColour, text);
  EXPECT_EQ(Journal(7), journal);
}

TEST_F(ParaToolbarTest, ANewPatternColourReachesThePatternFamiliesAtOnce) {
  const struct { const char* family; bool follows; } kCases[] = {
      {"Pcs", true}, {"Pat", true}, {"Pdg", true}, {"Wks", true}, {"Dim", false},
  };
  for (const auto& c : kCases) {
    p.command.record.CommandFamily = c.family;
    p.command.record.FamilyColour = 7;
    t.windows.ExpectColour(0x445566);
    shell::PickColourOrLineType(p, 2);
    EXPECT_EQ(p.command.record.FamilyColour == 0x445566, c.follows) << c.family;
  }
}

}  // namespace
}  // namespace shelltest
