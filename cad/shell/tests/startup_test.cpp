// Start-up on a fresh drive, the close rule with unsaved changes, the recent
// drawings and the plot hand-over, through the program's own entry points.
#include "cad/shell/startup.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

#include "cad/command/command.h"
#include "cad/grading/replay.h"
#include "cad/geomutil/keyboard_entry.h"
#include "cad/words/messages.h"
#include "cad/shell/recent_drawings.h"
#include "cad/shell/screen_file.h"
#include "cad/shell/tool_forms.h"
#include "cad/store/draw_elements.h"
#include "cad/store/redraw.h"
#include "cad/store/element_store.h"
#include "cad/store/layers.h"
#include "cad/store/size_cache.h"
#include "cad/store/store_debug.h"
#include "common/vb_error.h"
#include "common/vb_text_file.h"
#include "common/vb_number.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using namespace tamsu::shell;

// A settings file of the built-in settings whose paper length is `length`.
std::string SetupWithPaper(int length) {
  std::ifstream in(fs::path(std::getenv("PROTAMSU_SOURCE_DIR") ? std::getenv("PROTAMSU_SOURCE_DIR") : ".") / "data/defaults/Setup.set", std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), {}};
  const size_t at = bytes.find("500,150");
  return bytes.replace(at, 3, std::to_string(length));
}

struct StartupTest : ShellFixture {
  void SetUp() override {
    ShellFixture::SetUp();
    InstallWords();
  }
  void Start() {
    StartProgram(p);
    ui::DeliverPending(t.ui);
  }
};

TEST_F(StartupTest, AFreshDriveStartsWithTheBuiltInLayoutAndEnglishWords) {
  Start();
  ui::Form& f = Main();
  EXPECT_TRUE(f.visible);
  EXPECT_EQ(f.caption, "Tamsu");
  EXPECT_EQ(f.Menu("FileMnu").caption, "File");
  EXPECT_EQ(f.Menu("EndCmd").caption, "END");
  EXPECT_EQ(f.Menu("OutsideMnu").caption, "Outside File");
  EXPECT_EQ(f.Get("CmmdToolbar").Button(1).toolTip, "Setup: devices, drawing and common parameters");
  EXPECT_EQ(f.Get("Kbd").toolTip, "Command line: type values, texts and expressions");
  for (int k = 1; k <= 4; ++k) EXPECT_FALSE(f.Menu("FileName" + std::to_string(k)).visible);

  // No Screen.Stp: a usable window and a drawing area that reads well.
  EXPECT_EQ(f.width, kDefaultWindowWidth);
  EXPECT_EQ(f.height, kDefaultWindowHeight);
  const ScreenLayout& L = p.shell.layout;
  EXPECT_NE(L.GeometryColour, L.BackgroundColour);
  EXPECT_EQ(f.Get("CadPict").backColor, L.BackgroundColour);
  EXPECT_EQ(p.shell.layout.GeometryColour, L.GeometryColour);
  EXPECT_EQ(p.command.DrawingCursorIndex, 1);

  // First state: layer 7 with a fresh journal, the first values.
  EXPECT_EQ(p.layers.CurrentLayer, 7);
  EXPECT_TRUE(fs::exists(Host("Temp/Layer7.Mac")));
  EXPECT_EQ(f.Get("ParaToolbar").Button(1).image, 1);
  EXPECT_EQ(p.store.FreeElementCount, tamsu::store::kFreeCountAfterReset);
  EXPECT_EQ(p.shell.MessToolbarMode, 22);
  EXPECT_EQ(p.viewScale.GridStepX, 10);
  EXPECT_EQ(p.viewScale.GridStepY, 10);
  EXPECT_EQ(p.viewScale.SnapMode, 0);
  EXPECT_NE(p.tools, nullptr);
  EXPECT_EQ(t.ui.focus, &f.Get("CadPict"));
  EXPECT_EQ(Get("DazEdev/Dora/SetPlot.Stp"), "1,1,0\r\n\"9600,N,7,2\",\"\",\"\"\r\n");
  EXPECT_EQ(p.command.SessionDateStamp.substr(0, 2), " [");

  // The splash came and went; its window holds the splash picture's size.
  EXPECT_EQ(ui::FindForm(t.ui, "LoadPic"), nullptr);
  ui::Control& pic = ui::Load(t.ui, "LoadPic").Get("Picture1");
  EXPECT_EQ(pic.width, kSplashWidthTwips);
  EXPECT_EQ(pic.height, kSplashHeightTwips);
}

TEST_F(StartupTest, TheStartedProgramConnectsItsSubsystems) {
  Start();
  // The full redraw puts what the store holds on the drawing area.
  auto distinct = [this] {
    const ui::RasterView& v = canvas.View();
    std::set<uint32_t> colours;
    for (int32_t y = 0; y < v.height; ++y)
      for (int32_t x = 0; x < v.width; ++x) colours.insert(v.pixels[y * v.stride + x] & 0xFFFFFF);
    return colours.size();
  };
  tamsu::store::AddPoint(p, tamsu::store::ElemCircle, 0, 0, 50, 0);
  tamsu::store::ClearDrawingArea(p);
  EXPECT_EQ(distinct(), 1u);
  tamsu::store::RedrawAll(p);
  EXPECT_GT(distinct(), 1u);

  // Deleting the marked objects empties the ChainBuffer through the store's call.
  p.work.Chain.Count = 3;
  tamsu::store::DeleteMarkedObjects(p);
  EXPECT_EQ(p.work.Chain.Count, 0);

  // A layer switch ends the command in progress before it changes layer.
  p.command.BusyMode = tamsu::command::kBusyCurveCreation;
  tamsu::command::SelectLayer(p, 8, 0);
  EXPECT_EQ(p.command.BusyMode, tamsu::command::kBusyNone);
  EXPECT_EQ(p.layers.CurrentLayer, 8);

  // A command refused during a piece construction opens the piece palette
  // only when it is not shown already.
  ui::Register(t.ui, "PieceFrm", [](ui::Form& f) { f.borderStyle = ui::BorderStyle::None; });
  p.command.BusyMode = tamsu::command::kBusyPieceConstruction;
  p.command.record.CommandPrefix = "Pcs";
  for (int i = 0; i < 2; ++i) {
    t.windows.ExpectMessage(1, "piece under construction");
    tamsu::command::RefuseCommandInMode(p);
  }
  EXPECT_EQ(p.shell.ShownToolForms, (std::array<int16_t, 3>{5000, 0, 0}));

  // Keyboard entry reaches the command line of the main window.
  ui::Control& kbd = Main().Get("Kbd");
  EXPECT_EQ(tamsu::geomutil::MainWindowControl(p, "Kbd"), &kbd);
  p.shell.KbdFocusLost = 1;
  tamsu::geomutil::InsertIntoCommandBox(p, "", 1);  // gives the command line its focus back
  ui::DeliverPending(t.ui);
  EXPECT_EQ(t.ui.focus, &kbd);
  p.shell.KbdFocusLost = 0;
  p.command.BusyMode = tamsu::command::kBusyNone;

  // A replayed journal's records reach the subsystem that wrote them.
  const auto replay = [this](int16_t code, std::string fields) {
    const auto reader = p.grading.replayRecords.entries[static_cast<size_t>(code - tamsu::grading::kReplayLowestCode)];
    ASSERT_NE(reader, nullptr) << code;
    tamsu::grading::ReplayRun run;
    vb::TextReader f = vb::TextReader::FromBytes(std::move(fields));
    EXPECT_TRUE(reader(p, run, f)) << code;
  };
  replay(-24, "3.5,4\r\n");  // the dimension text size and decimals
  EXPECT_EQ(p.settings.DimTextSize, 3.5f);
  EXPECT_EQ(p.settings.DisplayDigits, 4);
  replay(-25, "1,0.5,1.5,2,3,45,2\r\n");  // the text parameters
  EXPECT_EQ((std::array{p.settings.TextHeight, p.settings.TextAngle}), (std::array{3.f, 45.f}));
  EXPECT_EQ(p.settings.TextKind, 2);
}

// With the free-count view of the message toolbar chosen, panel 1 of the
// status bar follows every allocation and free of the store.
TEST_F(StartupTest, TheFreeCountViewShowsTheStoreFollowingEveryChange) {
  Start();
  ui::StatusPanel& panel = Main().Get("InfoMess").Panel(1);
  p.shell.MessToolbarMode = 23;
  const int16_t e = tamsu::store::AddPoint(p, tamsu::store::ElemPoint, 0, 0, 0, 0);
  EXPECT_EQ(panel.text, vb::CStr(p.store.FreeElementCount));
  const std::string afterAdding = panel.text;
  tamsu::store::DeletePoint(p, e);
  EXPECT_EQ(panel.text, vb::CStr(p.store.FreeElementCount));
  EXPECT_NE(panel.text, afterAdding);
  p.shell.MessToolbarMode = 22;  // pick details: the count is no longer written
  tamsu::store::AddPoint(p, tamsu::store::ElemPoint, 0, 0, 0, 0);
  EXPECT_NE(panel.text, vb::CStr(p.store.FreeElementCount));
}

TEST_F(StartupTest, AShortScreenFileKeepsTheDefaultsItDoesNotReach) {
  Put("DazEdev/Setup/eScreen.Stp", "9\r\n0\r\n1,0,0\r\n0,1,1,1,1,0,0\r\n");
  Start();
  const ScreenLayout& L = p.shell.layout;
  EXPECT_EQ(L.switches.ShowGrading, 1);
  EXPECT_EQ(L.switches.ShowLines, 0);
  const auto& s = L.switches;  // what the redraw reads
  EXPECT_EQ((std::array<int16_t, 5>{s.ShowLines, s.ShowPatterns, s.ShowDimensions, s.ShowTexts, s.ShowHatches}),
            (std::array<int16_t, 5>{0, 1, 1, 1, 1}));
  EXPECT_EQ(L.switches.ShowAllLayers, 1);
  EXPECT_EQ(L.GeometryColour, ScreenLayout{}.GeometryColour);
  EXPECT_EQ(Main().width, kDefaultWindowWidth);
  EXPECT_EQ(p.layers.CurrentLayer, 7);  // line 1 is not restored
  EXPECT_EQ(Main().Get("ParaToolbar").Button(28).image, 36);  // lines off
}

TEST_F(StartupTest, ChineseWordsChosenInTheSetupAreShownInTheirCodePage) {
  std::string setup = SetupWithPaper(500);
  const size_t at = setup.find("500,150\r\n1,");  // the English-words switch follows the paper
  ASSERT_NE(at, std::string::npos);
  setup[at + 9] = '0';
  Put("DazEdev/Setup/Setup.set", setup);
  Start();
  EXPECT_EQ(p.settings.EnglishWords, 0);
  EXPECT_EQ(t.ui.codePage, 950);  // Big5
}

TEST_F(StartupTest, TheScreenLayoutSavedIsTheLayoutReadNextTime) {
  Start();
  p.shell.layout.CmmdAreaOption = 2;
  p.shell.layout.BackgroundColour = 0xFFFFFF;
  ui::Move(t.ui, Main(), 450, 300, 15000, 10500);
  // Patterns hidden: the piece switches parked are the user's, and kept.
  auto& s = p.shell.layout.switches;
  s.ShowPatterns = 0;
  s.PieceDisplayMode = s.ShowNotches = s.ShowSymbols = s.ShowLabels = 0;
  p.shell.ParkedPatternSwitches = {1, 3, 1, 1, 1};
  // The first button of each toolbar list taken off.
  p.shell.layout.CmmdButtonHidden[0] = p.shell.layout.ParaButtonHidden[0] = p.shell.layout.MessKbdButtonHidden[0] = 1;
  WriteScreenSetup(p);
  ShutDownProgram(p);
  auto owned = std::make_unique<Program>();
  Program& next = *owned;
  next.os = os.get();
  ASSERT_TRUE(StartProgram(next));
  EXPECT_EQ(next.shell.layout.CmmdAreaOption, 2);
  EXPECT_EQ(next.shell.layout.BackgroundColour, 0xFFFFFF);
  EXPECT_EQ(next.command.DrawingCursorIndex, 2);
  const auto& park = next.shell.ParkedPatternSwitches;
  EXPECT_EQ((std::array{park.Flag, park.PieceDisplayMode, park.ShowNotches, park.ShowSymbols, park.ShowLabels}),
            (std::array<int16_t, 5>{1, 3, 1, 1, 1}));
  ui::Form& f = *ui::FindForm(t.ui, kMainWindow);
  EXPECT_EQ((std::array{f.left, f.top, f.width, f.height}), (std::array{450.f, 300.f, 15000.f, 10500.f}));
  EXPECT_FALSE(f.Get("CmmdToolbar").Button(1).visible);
  EXPECT_TRUE(f.Get("CmmdToolbar").Button(2).visible);
  EXPECT_FALSE(f.Get("ParaToolbar").Button(1).visible);  // the layer button
  EXPECT_TRUE(f.Get("ParaToolbar").Button(2).visible);
  EXPECT_FALSE(f.Get("MessToolbar").Button(22).visible);
  next.shell.ShuttingDown = true;  // the window goes with this test
}

TEST_F(StartupTest, ASecondTamsuOnTheDriveIsRefused) {
  Start();
  auto second = std::make_unique<Program>();
  second->os = os.get();
  t.windows.ExpectMessage(1, "already running on this drive");
  EXPECT_FALSE(StartProgram(*second));
  ShutDownProgram(p);  // the lock goes with the first
  EXPECT_TRUE(StartProgram(*second));
  second->shell.ShuttingDown = true;
}

// The journals a crashed run left are copied aside before the start-up
// empties layer 7's journal, and put back at shut-down only while this run
// changed nothing.
TEST_F(StartupTest, TheRescueCopiesAreTakenFirstAndRestoredOnlyForAnUnchangedRun) {
  const std::string header = "\"Style\"\r\n\"Size\"\r\n1,0,0,0,0,0\r\n";
  const std::string journal = "\"Pnt\",1,2,1\r\n";
  for (bool change : {false, true}) {
    Put("Temp/Temp.Mac", header);
    Put("Temp/Layer7.Mac", journal);
    prog = std::make_unique<Program>();
    Program& q = *prog;
    q.os = os.get();
    ASSERT_TRUE(StartProgram(q));
    ui::DeliverPending(t.ui);
    EXPECT_EQ(Get("Temp/Layer7Temp.Mac"), journal) << change;
    EXPECT_NE(Get("Temp/Layer7.Mac"), journal) << "the start-up began a fresh journal";
    if (change) tamsu::store::AddPoint(q, tamsu::store::ElemPoint, 1, 2, 0, 0);
    Put("Temp/Temp.Mac", header);
    ShutDownProgram(q);
    EXPECT_EQ(Get("Temp/Layer7.Mac") == journal, !change) << change;
  }
}

// The start-up's line keeps the busy flag of a plot still with a sender: it
// stays busy until that sender clears it.
TEST_F(StartupTest, AHandOverBusyInTheMarkerProgramStaysBusy) {
  const std::string busy = "2,3,1\r\n\"19200,N,8,1\",\"\",\"\"\r\n";
  Put("DazEdev/Dora/SetPlot.Stp", busy);
  Start();
  EXPECT_EQ(Get("DazEdev/Dora/SetPlot.Stp"), "1,1,1\r\n\"9600,N,7,2\",\"\",\"\"\r\n");
  Put("DazEdev/Dora/SetPlot.Stp", "2,3,0\r\n\"19200,N,8,1\",\"\",\"\"\r\n");
  ShutDownProgram(p);
}

TEST_F(StartupTest, RecentDrawingsAreReadAtLoadAndWrittenAtTheEnd) {
  vb::TextWriter w("C:\\ProTamsu\\DazEdev\\Setup\\GraphFile.Stp");
  w.Write(std::string("C:\\ProTamsu\\Graph\\Shirt.Gph"));
  w.Write(std::string("C:\\ProTamsu\\Graph\\Skirt.Gph"));
  w.Close();
  Start();
  ui::Form& f = Main();
  EXPECT_TRUE(f.Menu("FileName1").visible);
  EXPECT_EQ(f.Menu("FileName2").caption, "C:\\ProTamsu\\Graph\\Skirt.Gph");
  EXPECT_FALSE(f.Menu("FileName3").visible);
  ui::test::ClickMenu(t.ui, f, "EndCmd");  // nothing changed: no question
  EXPECT_EQ(t.windows.quits, 1);
  EXPECT_EQ(Get("DazEdev/Setup/GraphFile.Stp"),
            "\"C:\\ProTamsu\\Graph\\Shirt.Gph\"\r\n\"C:\\ProTamsu\\Graph\\Skirt.Gph\"\r\n\"\"\r\n\"\"\r\n");
  EXPECT_EQ(ui::FindForm(t.ui, kMainWindow), nullptr);
}

// GraphFile.Stp is outside input: a name that is no full path of printable
// bytes within the path limit, or that climbs out of its folders, is no
// recent drawing; the names around it are kept.
TEST_F(StartupTest, RecentDrawingNamesThatAreNoPathsAreDropped) {
  const struct {
    std::string name;
    bool kept;
  } kNames[] = {
      {"C:\\ProTamsu\\Graph\\Shirt.Gph", true},
      {"D:\\Muster\\Hemd \xA6\xE7.Gph", true},  // blanks and Big5 bytes are letters of a name
      {"C:\\ProTamsu\\Graph\\..\\..\\..\\etc\\passwd", false},
      {"C:\\ProTamsu\\Graph\\.\\Shirt.Gph", false},
      {"C:\\ProTamsu\\Graph\\Sh\x1b[2Jirt.Gph", false},
      {"C:\\ProTamsu\\Graph\\Shirt.Gph\r\nX", false},
      {"C:\\" + std::string(300, 'a') + ".Gph", false},
      {"Shirt.Gph", false},
      {"/etc/passwd", false},
      {"C:\\ProTamsu\\Graph\\\\Shirt.Gph", false},
      {"C:\\A", true},                                   // the shortest full path
      {"C:\\" + std::string(252, 'a') + ".Gph", true},  // the longest
      {"1:\\Shirt.Gph", false},                          // no drive letter
      {"ab\\Shirt.Gph", false},                          // a relative path
      {"C:\\ProTamsu\\Graph\\Shirt\x7F.Gph", false},
      {"C:\\ProTamsu\\Graph\\", false},                // a folder
  };
  for (const auto& c : kNames) EXPECT_EQ(RecentDrawingName(c.name), c.kept ? c.name : "") << c.name;

  vb::TextWriter w("C:\\ProTamsu\\DazEdev\\Setup\\GraphFile.Stp");
  for (int k : {2, 0, 4, 1}) w.Write(kNames[k].name);
  w.Close();
  Start();
  ui::Form& f = Main();
  EXPECT_FALSE(f.Menu("FileName1").visible);
  EXPECT_EQ(f.Menu("FileName1").caption, "");
  EXPECT_EQ(f.Menu("FileName2").caption, kNames[0].name);
  EXPECT_FALSE(f.Menu("FileName3").visible);
  EXPECT_TRUE(f.Menu("FileName4").visible);
}

// The recent drawings and the plot hand-over that cannot be written are told
// with message 1000 instead of being lost in silence.
TEST_F(StartupTest, SetupFilesThatCannotBeWrittenAreTold) {
  fs::create_directories(Host("DazEdev/Dora"));
  fs::create_directories(Host("DazEdev/Dora/SetPlot.Stp"));  // the hand-over cannot be written over it
  t.windows.ExpectMessage(ui::kAnswerOk, "SetPlot.Stp");
  Start();
  fs::create_directories(Host("DazEdev/Setup/GraphFile.Stp"));  // nothing can take its place
  t.windows.ExpectMessage(ui::kAnswerOk, "Path/File access error");
  ui::test::ClickMenu(t.ui, Main(), "EndCmd");
  EXPECT_EQ(t.windows.quits, 1);
}

TEST_F(StartupTest, UnsavedChangesAskMessageSixFirst) {
  Start();
  const struct {
    const char* what;
    int16_t drawingChanged;
    int32_t freeCount;
    int16_t sizeChanged;
    bool asks;
  } kCases[] = {
      {"drawn and changed", 1, 59990, 0, true},
      {"size table edited", 0, 60000, 1, true},
      {"changed but empty again", 1, 60000, 0, false},
  };
  for (const auto& c : kCases) {
    p.store.DrawingChanged = c.drawingChanged;
    p.store.FreeElementCount = c.freeCount;
    p.shell.SizeTableChanged = c.sizeChanged;
    if (c.asks) {
      t.windows.ExpectMessage(7, "unsaved");  // No keeps the program running
      ui::test::ClickMenu(t.ui, Main(), "EndCmd");
      EXPECT_EQ(t.windows.quits, 0) << c.what;
      t.windows.ExpectMessage(7, "unsaved");
      EXPECT_FALSE(ui::UserClose(t.ui, Main())) << c.what;
      EXPECT_TRUE(Main().visible) << c.what;
    }
  }
  // The last case (empty again) ends without a question.
  ui::test::ClickMenu(t.ui, Main(), "EndCmd");
  EXPECT_EQ(t.windows.quits, 1);
}

TEST_F(StartupTest, YesToMessageSixEndsTheProgram) {
  Start();
  p.shell.SizeTableChanged = 1;
  t.windows.ExpectMessage(6, "unsaved");
  EXPECT_TRUE(ui::UserClose(t.ui, Main()));
  EXPECT_EQ(t.windows.quits, 1);
  EXPECT_TRUE(t.ui.forms.empty());
}

// An error escaping a menu handler (a full disk under File > New) shows
// message 1000 with its description and cancels the command in progress.
TEST_F(StartupTest, AnErrorEscapingAHandlerShowsMessage1000AndCancelsTheCommand) {
  Start();
  p.command.BusyMode = tamsu::command::kBusyCurveCreation;
  Main().Menu("NewGraph").Click = [](ui::MenuItem&) { vb::Raise(vb::kErrDiskFull); };
  t.windows.ExpectMessage(ui::kAnswerOk, "Disk full");
  ui::test::ClickMenu(t.ui, Main(), "NewGraph");
  EXPECT_EQ(p.command.BusyMode, tamsu::command::kBusyNone);
  EXPECT_TRUE(Main().visible);
}

TEST_F(StartupTest, NewGraphyAsksAndResetsTheDrawing) {
  Start();
  ui::Register(t.ui, "PtFrm", [](ui::Form& f) { f.borderStyle = ui::BorderStyle::None; });
  ui::test::ClickMenu(t.ui, Main(), "PtMnu");  // a menu item opens its palette
  EXPECT_TRUE(ui::FindForm(t.ui, "PtFrm")->visible);
  p.store.FreeElementCount = 59000;
  p.store.DrawingChanged = 1;  // unsaved changes: New asks
  t.windows.ExpectMessage(7, "new drawing");
  ui::test::ClickMenu(t.ui, Main(), "NewGraph");
  EXPECT_EQ(p.store.FreeElementCount, 59000);
  // The new drawing reads the settings again: what the file says now is seen.
  Put("DazEdev/Setup/Setup.set", SetupWithPaper(777));
  t.windows.ExpectMessage(6, "new drawing");
  ui::test::ClickMenu(t.ui, Main(), "NewGraph");
  EXPECT_EQ(p.store.FreeElementCount, tamsu::store::kFreeCountAfterReset);
  EXPECT_EQ(p.layers.CurrentLayer, 7);
  EXPECT_EQ(p.settings.PaperLength, 777);
}

// A reset that empties the store empties the workspace selection, whose
// entries named its elements; a reset of an empty store keeps it.
TEST_F(StartupTest, ADrawingResetEmptiesTheWorkspaceSelectionWithTheStore) {
  Start();
  for (int16_t mode : {0, 1, 2}) {
    tamsu::command::SelectLayer(p, 7, 0);
    const int16_t e = tamsu::store::AddPoint(p, tamsu::store::ElemPoint, 1, 2, 0, 0);
    auto& sel = p.workspace.Selection;
    sel.SelCount = 1;
    sel.SelNode[1] = e;
    ResetDrawingData(p, mode);
    EXPECT_EQ(sel.SelCount, 0) << "mode " << mode;
  }
}

// Mode 2 (the grading window's clear and "Virtual Data") empties only what
// regrading rebuilds from the journals; the new drawing of modes 0 and 1
// empties everything and starts the current layer's journal afresh.
TEST_F(StartupTest, TheDrawingResetRenewsWhatItsModeNames) {
  namespace st = tamsu::store;
  const struct {
    int16_t mode;
    bool keeps;  // layer 3, the style name and the journal
    int reads;   // of the settings
    int16_t inUse;
  } kModes[] = {{0, false, 0, 0}, {1, false, 1, 0}, {2, true, 0, 1}};
  Start();
  Put("DazEdev/Setup/Setup.set", SetupWithPaper(777));
  for (auto c : kModes) {
    ResetDrawingData(p, 0);
    tamsu::command::SelectLayer(p, 3, 0);
    st::AddPoint(p, st::ElemPoint, 1, 2, 0, 0);
    st::BeginObject(p, st::KindPattern);
    float v = 1;
    st::AddObjectVertex(p, st::ElemOutlineVertex, 0, 0, v, 0);
    const std::string layer3 = st::DumpStore(p);
    tamsu::command::SelectLayer(p, 9, 0);
    st::AddPoint(p, st::ElemPoint, 0, 0, 0, 0);
    tamsu::command::SelectLayer(p, 7, 0);
    st::AddPoint(p, st::ElemPoint, 0, 0, 0, 0);
    st::CacheSlot(p, 1, 7).SavedCommandCount = 1;
    p.files.StyleName = "Shirt";
    const std::string journal = Get("Temp/Layer7.Mac") + "\"Pnt\",1,2,1\r\n";
    Put("Temp/Layer7.Mac", journal);
    p.settings.PaperLength = 0;

    ResetDrawingData(p, c.mode);
    EXPECT_EQ(st::CheckRing(p), "") << c.mode;
    for (int16_t l = 7; l <= 12; ++l)
      EXPECT_EQ(p.layers.LayerPointFirst[l] | p.layers.LayerObjectFirst[l], 0) << c.mode << " " << l;
    EXPECT_EQ(p.layers.LayerInUse[7], c.inUse) << c.mode;
    EXPECT_EQ(p.layers.LayerInUse[8], 0) << c.mode;
    EXPECT_EQ(p.layers.LayerInUse[9], c.inUse) << c.mode;
    EXPECT_FALSE(st::SizeCacheInUse(p)) << c.mode;
    EXPECT_EQ(p.layers.CurrentLayer, 7) << c.mode;
    EXPECT_EQ(p.settings.PaperLength == 777 ? 1 : 0, c.reads) << c.mode;
    if (c.keeps) {
      p.layers.LayerInUse[7] = p.layers.LayerInUse[9] = 0;  // marked for regrading; not part of layer 3
      EXPECT_EQ(st::DumpStore(p), layer3);
      EXPECT_EQ(p.files.StyleName, "Shirt");
      EXPECT_EQ(Get("Temp/Layer7.Mac"), journal);
    } else {
      EXPECT_EQ(p.store.FreeElementCount, tamsu::store::kFreeCountAfterReset) << c.mode;
      EXPECT_EQ(p.files.StyleName, "") << c.mode;
      EXPECT_NE(Get("Temp/Layer7.Mac"), journal) << c.mode;
    }
  }
}

TEST_F(StartupTest, TheSwitchPicturesFollowTheSwitchesAndParkThePieceValues) {
  Start();
  ui::Control& para = Main().Get("ParaToolbar");
  DisplaySwitches& s = p.shell.layout.switches;
  s.ShowPatterns = 0;
  InitMainWindowState(p, 1);
  EXPECT_EQ(para.Button(30).image, 43);
  EXPECT_EQ(s.PieceDisplayMode, 0);
  EXPECT_EQ(p.shell.ParkedPatternSwitches.Flag, 1);
  InitMainWindowState(p, 1);  // already parked: the parked values stay
  EXPECT_EQ(p.shell.ParkedPatternSwitches.PieceDisplayMode, 1);
  s.ShowPatterns = 1;
  InitMainWindowState(p, 1);
  EXPECT_EQ(s.PieceDisplayMode, 1);
  EXPECT_EQ(para.Button(30).image, 39);
  EXPECT_EQ(p.shell.ParkedPatternSwitches.Flag, 0);
  // The cursor button shows the picture of the cursor shape chosen.
  for (const auto [shape, picture] : {std::pair{2, 63}, std::pair{0, 61}}) {
    p.shell.layout.CursorShape = static_cast<int16_t>(shape);
    InitMainWindowState(p, 1);
    EXPECT_EQ(para.Button(42).image, picture) << shape;
  }
}

}  // namespace
}  // namespace shelltest
