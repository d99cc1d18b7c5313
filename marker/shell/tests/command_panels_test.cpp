// The command panels: each opens from its menu with its words, each button
// starts its command with its prompts in both languages, the commands not
// designed yet refuse by name and change nothing, and the boxes keep their
// values where their owners read them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "marker/command/engine.h"
#include "marker/files/piece_set.h"
#include "marker/shell/command_panels.h"
#include "marker/shell/main_window.h"
#include "marker/shell/panels.h"
#include "marker/words/messages.h"
#include "platform/services.h"
#include "platform/ui_test_backend.h"
#include "testing/marker_fixture.h"
#include "testing/word_files.h"
#include "marker/words/words.h"

namespace {

namespace ui = platform::ui;
using namespace marker::shell;

struct CommandPanelTest : protamsu::testing::MarkerFixture {
  struct Recorder : marker::words::MarkerMessageRecorder {
    std::vector<std::pair<int16_t, std::string>> shown;
    int16_t Shown(int16_t n, std::string_view extra) override {
      shown.emplace_back(n, std::string(extra));
      return 0;
    }
  } messages;
  char language = 'e';
  void SetUp() override {
    MarkerFixture::SetUp();
    p.words.messages.Recorder = &messages;
    RegisterMarkerWindow(p);
    ui::Form& main = MarkerWindow(p);
    main.Get("CmmdToolbar").buttons.resize(30);
    ui::Show(t.ui, main);
    RegisterFabricPanel(p);
    RegisterCommandPanels(p);
    marker::command::RegisterMarkerCommands(p);
  }
  void Words(char l) {
    language = l;
    InstallWords(l);
  }
  // Record n of the installed command words, read straight from the file.
  std::string Record(int n) {
    std::ifstream in(Host(std::string("DazEdev/Menu/") + language + "MakCtxt.Mnu"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t at = static_cast<size_t>(n - 1) * 128;
    if (at >= bytes.size()) return {};
    return bytes.substr(at, bytes.find('\0', at) - at);
  }
  ui::Form& Dock(int16_t code) {
    ShowSidePanel(p, code);
    ui::Form* f = ui::FindForm(t.ui, SidePanelWindow(code));
    EXPECT_TRUE(f && f->visible) << code;
    return *f;
  }
  std::string Status() { return MarkerWindow(p).Get("OpMess").Panel(1).text; }
};

TEST_F(CommandPanelTest, EachPanelOpensFromItsMenu) {
  const struct {
    const char *menu, *window;
  } kMenus[] = {{"FabricMnu", "FabricFrm"}, {"Context", "ContextFrm"},   {"LatticeMnu", "LatticeFrm"},
                {"CpyPcsMnu", "CpyPcsFrm"}, {"PartitionMnu", "PartFrm"}, {"GroupMnu", "GroupFrm"},
                {"MeasureMnu", "MeasureFrm"}};
  Words('e');
  for (const auto& m : kMenus) {
    ui::test::ClickMenu(t.ui, MarkerWindow(p), m.menu);
    ui::Form* f = ui::FindForm(t.ui, m.window);
    ASSERT_TRUE(f && f->visible) << m.menu;
    EXPECT_FALSE(f->caption.empty()) << m.window;
  }
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(CommandPanelTest, EveryButtonStartsItsCommandWithItsPromptsInBothLanguages) {
  const struct {
    int16_t panel;
    const char *button, *keyword;
    std::vector<int> prompts;  // the records of prompts 1, 2, ...
  } kCases[] = {
      {2000, "FabricWidth", "FabricWidth", {10}},
      {2000, "ShrinkLength", "ShrinkLength", {12}},
      {2000, "ShrinkWidth", "ShrinkWidth", {14}},
      {2000, "SlantFabric", "SlantFabric", {16, 17}},
      {2000, "ModBedLW", "ModBedLW", {83, 84, 85}},
      {2100, "StyleNo", "Style", {55}},
      {2100, "PcsNa", "PcsName", {56, 57}},
      {2100, "PcsSubNa", "PcsSubName", {58, 59}},
      {2100, "PcsAnnotation", "PcsAnnotation", {65, 66}},
      {2100, "LabelNa", "Label", {60}},
      {2100, "DspStockBox", "DspStock", {62, 63}},
      {2100, "DspCodeBox", "DspCodeArr", {67}},
      {2100, "DspNumBox", "DspNumArr", {68}},
      {2300, "LatticeX", "LatticeX", {130, 131}},
      {2300, "LatticeY", "LatticeY", {133, 134}},
      {2300, "StartMatch", "StartMatch", {136, 137}},
      {2400, "NocDepth", "NocDepth", {401}},
      {2400, "NocWidth", "NocWidth", {403}},
      {2500, "AllAllowOver", "AllAllowOver", {182}},
      {2500, "PcsAllowOver", "PcsAllowOver", {183, 184}},
      {2500, "GridVal", "GridVal", {201}},
      {2600, "StartRangeGp", "StartRangeGp", {225}},
      {2600, "MoveGp", "MoveGp", {227}},
      {2600, "SlideGp", "SlideGp", {229}},
      {2800, "Horizontal", "MeaHorizontal", {330, 331, 332}},
      {2800, "Vertical", "MeaVertical", {334, 335, 336}},
      {2800, "Slant", "MeaSlant", {338, 339, 340}},
      {2800, "MeasItv", "MeaItv", {344, 345}},
      {2800, "AddMeasItv", "MeaAddItv", {347, 348}},
      {2800, "MeasAng", "MeaAng", {350, 351, 351}},
  };
  for (char l : {'e', 'c'}) {
    Words(l);
    for (const auto& c : kCases) {
      ui::Form& f = Dock(c.panel);
      ui::Control& b = f.Get(c.button);
      if (b.kind == ui::Kind::CheckBox) ui::SetValue(t.ui, b, 0);
      ui::test::Click(t.ui, b);
      const auto& s = p.steps;
      EXPECT_EQ(s.MarkerCommandKeyword, c.keyword) << l << c.button;
      ASSERT_EQ(s.StepCount, static_cast<int16_t>(c.prompts.size())) << l << c.button;
      for (size_t k = 0; k < c.prompts.size(); ++k) {
        EXPECT_FALSE(s.Prompt[k + 1].empty()) << l << c.button << k;
        EXPECT_EQ(s.Prompt[k + 1], Record(c.prompts[k])) << l << c.button << k;
      }
      EXPECT_EQ(Status(), "1' " + Record(c.prompts[0])) << l << c.button;
      marker::command::EndMarkerCommand(p);
    }
  }
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(CommandPanelTest, StartMatchReleasesThePiecesAndAsksForTheNotchWhenNotchMatchIsOn) {
  Words('e');
  ui::Form& f = Dock(2300);
  ui::test::Click(t.ui, f.Get("NotchMatch"));
  EXPECT_EQ(p.shell.settings.LatticeOptions[0], 1);
  ui::test::Click(t.ui, f.Get("StartMatch"));
  ASSERT_EQ(p.steps.StepCount, 3);
  EXPECT_EQ(p.steps.Kind[3], marker::command::kStepNotch);
  EXPECT_EQ(p.steps.Prompt[3], "Pick the notch to match");
  EXPECT_EQ(p.steps.RepeatStep, 1);
}

TEST_F(CommandPanelTest, ACommandOfNoStepsRunsAtOnceAndKeepsItsStatus) {
  for (char l : {'e', 'c'}) {
    Words(l);
    p.measures.Mode[1] = 1;
    ui::Form& f = Dock(2800);
    ui::test::Click(t.ui, f.Get("ScratchMeasure"));
    EXPECT_EQ(p.measures.Mode[1], 0) << l;
    EXPECT_EQ(Status(), Record(342)) << l;
    EXPECT_TRUE(p.steps.MarkerCommandKeyword.empty()) << l;
  }
  ui::test::Click(t.ui, Dock(2600).Get("ReleaseGp"));
  EXPECT_EQ(p.steps.StepCount, 0) << "the group's Release waits for nothing";
  EXPECT_TRUE(p.steps.MarkerCommandKeyword.empty());
  // Moving a group takes one point, with the move's own pick.
  for (const auto& [button, code] : {std::pair{"MoveGp", kMoveGroupCode}, std::pair{"SlideGp", kSlideGroupCode}}) {
    ui::test::Click(t.ui, Dock(2600).Get(button));
    EXPECT_EQ(p.steps.MarkerCommandKeyword, button);
    EXPECT_EQ(p.steps.Code[1], code) << button;
  }
}

TEST_F(CommandPanelTest, TheCommandsNotDesignedRefuseByNameAndChangeNothing) {
  const struct {
    int16_t panel;
    const char* button;
  } kCases[] = {
      {2000, "SameBedLW"},   {2000, "MoveBedL"},     {2000, "Simulate"},       {2400, "Rot180"},
      {2400, "RelSame"},     {2400, "DelOneNotch"},  {2400, "AddMarkNoc"},     {2500, "ViewMirror"},
      {2500, "PartAnyPos"},  {2500, "Part2Pos"},     {2500, "PartMidPos"},     {2500, "PartQuarPos"},
      {2500, "TrimLeng"},    {2500, "PartMark"},     {2600, "StartLineGp"},    {2600, "EndLineGp"},
      {2600, "DelLineGp"},   {2600, "GpShrinkWidth"}, {2600, "GpShrinkLength"},
  };
  Words('e');
  for (const auto& c : kCases) {
    ui::Form& f = Dock(c.panel);
    const std::string before = marker::files::DumpMarker(p);
    messages.shown.clear();
    ui::test::Click(t.ui, f.Get(c.button));
    ASSERT_EQ(messages.shown.size(), 1u) << c.button;
    // Named as the user sees it, by its caption.
    EXPECT_EQ(messages.shown[0], std::make_pair(marker::words::kMkMsgNotBuilt, f.Get(c.button).caption));
    EXPECT_EQ(marker::files::DumpMarker(p), before) << c.button;
    EXPECT_TRUE(p.steps.MarkerCommandKeyword.empty()) << c.button;
    EXPECT_EQ(f.Get(c.button).value, 0) << c.button << " a box keeps its old value";
  }
}

TEST_F(CommandPanelTest, ThePanelsShowTheirWordsInBothLanguages) {
  p.shell.SystemLocale = 1028;
  for (char l : {'e', 'c'}) {
    Words(l);
    p.shell.settings.DisplayFont.FaceName = std::string("Font-") + l;
    ui::Form& context = Dock(2100);
    EXPECT_EQ(context.caption, Record(30)) << l;
    EXPECT_EQ(context.Get("Fix180").caption, Record(39) + " 180") << l;
    EXPECT_EQ(context.Get("Fix90").caption, Record(39) + " 90") << l;
    EXPECT_EQ(context.Get("DspStyleBox").caption, Record(32)) << l;
    EXPECT_EQ(context.Get("NotchChk").caption, Record(166)) << l;
    EXPECT_EQ(context.Get("LabLen").fontName, p.shell.settings.DisplayFont.FaceName) << l;

    ui::Form& lattice = Dock(2300);
    EXPECT_EQ(lattice.caption, Record(100)) << l;
    // A Chinese system: the first two characters of "View Lattice" and the slant word.
    const std::string view = Record(112);
    const size_t two = l == 'e' ? 2 : 4;  // Big5 characters are two bytes each
    EXPECT_EQ(lattice.Get("ViewSlantChk").caption, view.substr(0, two) + Record(3)) << l;
    EXPECT_EQ(lattice.Get("FirstCmb").items, (std::vector<std::string>{Record(120), Record(121), Record(122), Record(123)}));
    EXPECT_EQ(lattice.Get("OtherCmb").items, (std::vector<std::string>{Record(125), Record(126), Record(127)}));
    EXPECT_EQ(lattice.Get("FirstCmb").listIndex, 0);
    EXPECT_EQ(lattice.Get("OtherCmb").listIndex, 2);

    p.values.MarkNotchDepth = 2.5f;
    p.values.MarkNotchWidth = 0;
    // From its menu: the window becomes active after its words are set.
    ui::test::ClickMenu(t.ui, MarkerWindow(p), "CpyPcsMnu");
    ui::Form& copy = *ui::FindForm(t.ui, "CpyPcsFrm");
    EXPECT_EQ(copy.caption, Record(150)) << l;
    EXPECT_EQ(copy.Get("CpyTp", 1).caption, Record(156)) << l;
    EXPECT_EQ(copy.Get("NocDepth").caption, Record(400) + "= 2.5") << l;
    EXPECT_EQ(copy.Get("NocWidth").caption, Record(384)) << l;

    ui::Form& part = Dock(2500);
    const std::string pos2 = Record(178);
    EXPECT_EQ(part.Get("PartQuarPos").caption, "1/4 " + pos2.substr(2)) << l;
    EXPECT_EQ(Dock(2600).Get("GpShrinkLength").caption, Record(224)) << l;
    ui::Form& measure = Dock(2800);
    EXPECT_EQ(measure.Get("MeasAng").caption, Record(328)) << l;
    EXPECT_EQ(measure.Get("DspMeasure").fontName, "") << "the result label is not touched";
  }
  // On another system the box takes its own word, in the language shown
  // ("顯示斜布" in Big5).
  p.shell.SystemLocale = 1033;
  Words('c');
  EXPECT_EQ(Dock(2300).Get("ViewSlantChk").caption, "\xC5\xE3\xA5\xDC\xB1\xD7\xA5\xAC");
}

TEST_F(CommandPanelTest, ShortWordsAndItemsWithoutEntriesChangeNothingTheyShouldNot) {
  protamsu::testing::WriteWordFile(tempDrive.Host(""), "eMakCtxt.Mnu", {{3, "S"}, {112, "V"}, {178, "ab"}, {55, "p"}});
  p.shell.settings.MarkerEnglishFlag = 1;
  p.shell.SystemLocale = 2052;
  EXPECT_EQ(Dock(2300).Get("ViewSlantChk").caption, "VS") << "a word shorter than two characters is used whole";
  EXPECT_EQ(Dock(2500).Get("PartQuarPos").caption, "1/4 ");
  ui::Form& context = Dock(2100);
  const std::string caption = context.caption;
  p.steps.Prompt[1] = "kept";
  for (auto [group, item] : {std::pair{9, 0}, std::pair{-1, 0}, std::pair{1, 5}, std::pair{7, 11}}) {
    marker::words::LoadMarkerCommandWords(p, static_cast<int16_t>(group), static_cast<int16_t>(item));
    EXPECT_EQ(p.steps.Prompt[1], "kept") << group << " " << item;
    EXPECT_EQ(context.caption, caption) << group << " " << item;
  }
  marker::words::LoadMarkerCommandWords(p, 1, 1);
  EXPECT_EQ(p.steps.Prompt[1], "p");
}

TEST_F(CommandPanelTest, TheBoxesKeepTheirValuesWithTheirOwners) {
  Words('e');
  ui::Form& context = Dock(2100);
  ui::test::Click(t.ui, context.Get("Fix180"));
  EXPECT_EQ(p.shell.settings.FixDirection, 180);
  ui::test::Click(t.ui, context.Get("FixMir"));
  EXPECT_EQ(p.shell.settings.FixDirection, -180);
  ui::test::Click(t.ui, context.Get("FixAssortChk"));
  EXPECT_EQ(p.shell.settings.FixAssortFlag, 1);
  ui::test::Click(t.ui, context.Get("DspPaintBox"));
  EXPECT_EQ(p.display.DspPaintOption, 1);
  ui::test::Click(t.ui, context.Get("DspDubSizBox"));
  EXPECT_EQ(p.display.LabelTextScale, 2);
  ui::test::Click(t.ui, context.Get("DspGrainBox"));
  EXPECT_EQ(p.display.LabelLayoutMode & 1, 1);
  // "Dep. Pcs" is offered only while the pieces carry dependent data.
  EXPECT_FALSE(context.Get("DepPcs").enabled);
  p.display.LabelLayoutMode = 3;
  SyncContextOptions(p);
  EXPECT_EQ(p.display.LabelLayoutMode, 1);
  EXPECT_EQ(context.Get("DepNorl").value, 1);
  p.pieces.DependentDataFlag = 1;
  p.display.LabelLayoutMode = 3;
  SyncContextOptions(p);
  EXPECT_TRUE(context.Get("DepPcs").enabled);
  EXPECT_EQ(context.Get("DepPcs").value, 1);
  EXPECT_EQ(p.display.LabelLayoutMode, 3) << "showing the options changes nothing";

  ui::Form& measure = Dock(2800);
  ui::test::Click(t.ui, measure.Get("SnapAllVtxOpt"));
  EXPECT_EQ(p.steps.MarkerSnapMode, 2);
  ui::Form& again = Dock(2800);
  EXPECT_EQ(again.Get("SnapAllVtxOpt").value, 1);
  EXPECT_EQ(again.Get("SnapFreeOpt").value, 0);
  ui::Form& copy = Dock(2400);
  ui::test::Click(t.ui, copy.Get("AllCode"));
  EXPECT_EQ(p.pieces.AllCodeOption, 1);
  p.shell.settings.LatticeOptions[0] = p.shell.settings.LatticeOptions[1] = 0;
  ui::test::Click(t.ui, Dock(2300).Get("ViewLatticeChk"));
  EXPECT_EQ(p.shell.settings.LatticeOptions[1], 1);
  EXPECT_EQ(p.shell.settings.LatticeOptions[0], 0);
}

// A panel opened shows the options as the drawing holds them, and a box
// that starts a command clears its option when unticked.
TEST_F(CommandPanelTest, ThePanelsShowTheOptionsTheDrawingHolds) {
  Words('e');
  p.display.LabelTextScale = 2;
  p.display.DspCodeLine = 2;
  p.display.DspNotchOption = 1;
  ui::Form& context = Dock(2100);
  for (const char* box : {"DspDubSizBox", "DspCodeBox", "DspNocBox"}) EXPECT_EQ(context.Get(box).value, 1) << box;
  EXPECT_EQ(context.Get("DspNumBox").value, 0);
  ui::test::Click(t.ui, context.Get("DspCodeBox"));
  EXPECT_EQ(p.display.DspCodeLine, 0) << "unticked: no code line";
  EXPECT_TRUE(p.steps.MarkerCommandKeyword.empty());
  ui::test::Click(t.ui, context.Get("DspCodeBox"));
  EXPECT_EQ(p.steps.MarkerCommandKeyword, "DspCodeArr") << "ticked: asks for the line";
  for (const auto& [mode, option] : std::initializer_list<std::pair<int16_t, const char*>>{
           {0, "SnapFreeOpt"}, {1, "SnapVtxOpt"}, {2, "SnapAllVtxOpt"}}) {
    p.steps.MarkerSnapMode = mode;
    EXPECT_EQ(Dock(2800).Get(option).value, 1) << option;
  }
}

// Copy Pieces opens with the marker's codes, the stock line's pieces, copy
// numbers from 0 to what the 200 pieces of a line leave, and All Code as the
// marker holds it; a marker of one line is listed as well as one of more.
TEST_F(CommandPanelTest, TheCopyPanelListsTheCodesPiecesAndCopyNumbers) {
  Words('e');
  auto& m = p.pieces;
  m.AssortLineCount = 1;
  m.Line(1).LineCodeName = "M";
  m.Line(1).LinePieceCount = 3;
  m.SlotMirror(2, 1) = -1;
  m.CurrentStyleCode = 1;
  m.AllCodeOption = 1;
  ui::Form& copy = Dock(2400);
  EXPECT_EQ(copy.Get("CodeCmb").items, std::vector<std::string>{"M"});
  EXPECT_EQ(copy.Get("PatIdCmb").items, (std::vector<std::string>{"1", "2", "3"}));
  const auto& copies = copy.Get("CpyNoCmb").items;
  ASSERT_EQ(copies.size(), 198u);
  EXPECT_EQ(copies.front(), "0");
  EXPECT_EQ(copies.back(), "197");
  EXPECT_EQ(copy.Get("AllCode").value, 1);
  EXPECT_EQ(m.SlotCopyFlag(1, 1), 1);
  EXPECT_EQ(m.SlotCopyFlag(2, 1), -1) << "a mirrored slot copies mirrored";
}

// The partition panel's boxes show the settings the setting file gave,
// View Mirror too, whose command refuses and leaves the box as it was.
TEST_F(CommandPanelTest, ThePartitionBoxesShowTheirSettings) {
  Words('e');
  p.shell.settings.PartViewGrid = 1;
  p.shell.settings.PartViewMirror = 1;
  ui::Form& part = Dock(2500);
  EXPECT_EQ(part.Get("ViewGrid").value, 1);
  EXPECT_EQ(part.Get("DrawGrid").value, 0);
  EXPECT_EQ(part.Get("ViewMirror").value, 1);
  ui::test::Click(t.ui, part.Get("ViewMirror"));
  EXPECT_EQ(part.Get("ViewMirror").value, 1) << "refused, the box keeps the setting";
  EXPECT_EQ(p.shell.settings.PartViewMirror, 1);
}

}  // namespace
