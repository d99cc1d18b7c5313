// The digitize palette GCopyFrm in the started program: opened by its menu
// item and toolbar button in English and Chinese, each button's command
// record in both modes, every button starting its command; and its digitizing loop fed by a fake tablet on a
// pseudo-terminal: the command area's cells, key pairs, a piece stored, the
// exit by C E, a record that holds no number ending the loop, and grade values
// keyed with E (one size) and F (the sizes after it too).
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <thread>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "cad/command/command.h"
#include "cad/digitizer/digitizer.h"
#include "cad/digitizer/grade_codes.h"
#include "cad/grading/size_table.h"
#include "cad/geomutil/lookups.h"
#include "cad/store/layers.h"
#include "cad/shell/tests/shell_fixture.h"
#include "cad/store/element_store.h"
#include "common/vb_record_file.h"
#include "platform/bell.h"
#include "testing/tablet_line.h"

namespace {

using namespace tamsu;
namespace fs = std::filesystem;
namespace ui = platform::ui;

struct GCopyTest : shelltest::ShellFixture {
  void SetUp() override {
    ShellFixture::SetUp();
    for (const char* w : {"ePdg.Mnu", "cPdg.Mnu", "cMess.Mnu", "cTamsu.Mnu"})
      fs::copy_file(fs::path(PROTAMSU_WORD_DIR) / w, Host("DazEdev/Menu/") / w);
    StartWithWords();
    command::SelectLayer(p, 8, 0);
  }
  ui::Form* Palette() { return ui::FindForm(t.ui, "GCopyFrm"); }
};

TEST_F(GCopyTest, TheMenuItemAndTheToolbarButtonOpenItInItsLanguage) {
  ui::UserMenu(t.ui, Main().Menu("BgnMnu"));
  ui::DeliverPending(t.ui);
  ui::Form* f = Palette();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->visible);
  EXPECT_EQ(f->caption, "Copy Pcs");
  EXPECT_EQ(f->Get("BeginDigi").caption, "Begin Digitize");
  EXPECT_EQ(f->Get("ScrAllPdg").caption, "Scratch All");
  ui::Unload(t.ui, *f);
  p.settings.EnglishWords = 0;
  ui::UserToolButton(t.ui, Main().Get("CmmdToolbar"), 20);
  ui::DeliverPending(t.ui);
  f = Palette();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->visible);
  EXPECT_EQ(f->caption, "\xBD\xC6\xBB\x73\xA6\xE7\xA4\xF9");  // "複製衣片" in Big5
}

TEST_F(GCopyTest, EachButtonFillsItsCommandInBothModes) {
  struct Case {
    const char* button;
    int16_t mode;
    const char* command;
    std::vector<int16_t> kinds;
    const char* check2;
    int16_t op2, repeat, preselect;
  } cases[] = {
      {"SelPdg", 0, "Pdg_SelPdg", {206}, "", 0, 0, 0},
      {"PcsHori", 0, "Pdg_PcsHori", {7, 7}, "Not Same Prev. Sel.", 0, 1, 7},
      {"PcsHori", 1, "Pdg_PcsHori", {9, 9}, "", 0, 1, 7},
      {"LnVert", 1, "Pdg_LnVert", {9, 9}, "", 0, 1, 7},
      {"MovePt", 0, "Pdg_MovePt", {7, 1}, "", 141, 1, 7},
      {"MovePt", 1, "Pdg_MovePt", {9, 1}, "", 151, 1, 7},
      {"AlterVtx", 0, "Pdg_AlterVtx", {7}, "", 0, 1, 7},
      {"MovePdg", 0, "Pdg_MovePdg", {1, 1}, "", 171, 1, 7},
      {"MovePdg", 1, "Pdg_MovePdg", {9, 1, 1}, "", 0, 1, 7},
      {"ParallelGrade", 1, "Pdg_ParallelGrade", {7, 7, 7}, "Not Same Prev. Sel.", 0, 0, 7},
      {"FixItv", 0, "Pdg_FixItv", {7, 7, 2}, "Not Same Prev. Sel.", 0, 0, 7},
      {"DelPdg", 0, "Pdg_DelPdg1", {206}, "", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " " + std::to_string(c.mode));
    command::ClearCommand(p);
    p.digitizer.ModifyNotchMode = c.mode;
    ASSERT_TRUE(digitizer::FillDigitizePaletteCommand(p, c.button));
    const auto& r = p.command.record;
    EXPECT_EQ(r.CommandName, c.command);
    ASSERT_EQ(r.StepCount, static_cast<int16_t>(c.kinds.size()));
    for (size_t i = 0; i < c.kinds.size(); ++i) EXPECT_EQ(r.StepKinds[i], c.kinds[i]) << i;
    if (c.kinds.size() > 1) {
      EXPECT_EQ(r.StepChecks[1], c.check2);
      EXPECT_EQ(r.StepOps[1], c.op2);
    }
    EXPECT_EQ(r.RepeatStep, c.repeat);
    EXPECT_EQ(r.PreselectKind, c.preselect);
  }
  // The alter step of the piece mode checks its pick.
  command::ClearCommand(p);
  p.digitizer.ModifyNotchMode = 0;
  digitizer::FillDigitizePaletteCommand(p, "AlterVtx");
  EXPECT_EQ(p.command.record.StepChecks[0], "> 1");
  EXPECT_FALSE(digitizer::FillDigitizePaletteCommand(p, "NoSuchButton"));
}

TEST_F(GCopyTest, EveryButtonStartsItsCommandAndScratchAllAsksFirst) {
  ui::UserMenu(t.ui, Main().Menu("BgnMnu"));
  ui::DeliverPending(t.ui);
  ui::Form& f = *Palette();
  for (const char* b : {"PcsHori", "PcsVert", "LnHori", "LnVert", "MovePt", "AlterVtx", "MovePdg", "ParallelGrade",
                        "FixItv", "DelPdg"}) {
    ui::UserClick(t.ui, f.Get(b));
    // With no digitized piece current the pick of one goes first.
    EXPECT_GT(p.command.record.StepCount, 0) << b;
    EXPECT_EQ(p.command.record.CommandName.rfind("Pdg_", 0), 0u) << b;
    command::ClearCommand(p);
  }
  const auto journal = [&] { return fs::exists(platform::HostPath(store::LayerMacroFile(8))); };
  const bool before = journal();
  t.windows.ExpectMessage(ui::kAnswerNo);
  ui::UserClick(t.ui, f.Get("ScrAllPdg"));
  EXPECT_EQ(p.command.record.StepCount, 0) << "No starts nothing";
  EXPECT_EQ(journal(), before);
  // "Select DigiPcs" starts its command.
  ui::UserClick(t.ui, f.Get("SelPdg"));
  EXPECT_EQ(p.command.record.CommandName, "Pdg_SelPdg");
  // The options follow their controls.
  ui::UserClick(t.ui, f.Get("ModNoc"));
  EXPECT_EQ(p.digitizer.ModifyNotchMode, 1);
  ui::UserClick(t.ui, f.Get("IncludePtChk"));
  EXPECT_EQ(p.digitizer.IncludePointsOption, 1);
}

// A pseudo-terminal standing for the tablet on COM3: records of five-digit
// X and Y in drawing units and a button digit.
struct FakeTablet {
  int master = -1;
  FakeTablet() {
    master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return;
    setenv("PROTAMSU_COM3", ::ptsname(master), 1);
  }
  ~FakeTablet() {
    unsetenv("PROTAMSU_COM3");
    if (peer.joinable()) peer.join();
    if (master >= 0) ::close(master);
  }
  // The records go out once the program has opened and set up the port (it
  // empties the port's input when it opens it): the line leaves the
  // canonical mode a fresh line is in, and the program flushes just after.
  void Feed() {
    if (peer.joinable()) peer.join();
    protamsu::testing::CanonicalLine(master);
    peer = protamsu::testing::SendOnceSetUp(master, std::move(pending));
    pending.clear();
  }
  void Send(const std::string& x, const std::string& y, const std::string& key) {
    pending += x + "," + y + "," + key + "\r\n";
  }
  std::thread peer;
  std::string pending;
  void Point(int x, int y, const std::string& key) {
    char b[16];
    std::snprintf(b, sizeof b, "%05d", x);
    const std::string xs = b;
    std::snprintf(b, sizeof b, "%05d", y);
    Send(xs, b, key);
  }
};

struct TabletLoopTest : GCopyTest {
  FakeTablet tablet;
  void SetUp() override {
    GCopyTest::SetUp();
    p.messages.Recorder = &messageRecorder;
    settings::InputDeviceSetup& d = p.settings.DigitizerSetup;
    d.DeviceCode = 35;
    d.CommSettings = "9600,N,8,1";
    d.Resolution = 1;
    d.DigitizerRecordFormat = "XXXXX,YYYYY,FCL";
    p.settings.UnitFactor = 25.4f;  // one count a drawing unit
    p.settings.DigitizerButtonMode = 150;
    for (int i = 0; i < 16; ++i) p.settings.DigitizerButtonTable[static_cast<size_t>(i)] = std::string(1, "0123456789ABCDEF"[i]);
    p.digitizer.ArrDigiSlots.CurrentFrame = 2;
    p.layers.LayerInUse[8] = 1;
  }
};

TEST_F(TabletLoopTest, RecordsDigitizeAPieceAndCEEndsTheLoop) {
  ASSERT_GE(tablet.master, 0);
  tablet.Point(500, 500, "B");
  for (auto [x, y, k] : std::vector<std::tuple<int, int, const char*>>{
           {0, 0, "1"}, {100, 0, "0"}, {100, 100, "0"}, {0, 100, "1"}, {50, 1, "2"}, {50, 50, "3"}, {9, 9, "D"},
           {40, 50, "3"}, {1, 20, "4"}, {99, 20, "4"}, {20, 20, "5"}, {30, 30, "5"}, {40, 20, "7"}, {50, 80, "9"},
           {0, 0, "F"}, {0, 0, "C"}, {0, 0, "E"}})
    tablet.Point(x, y, k);
  const int64_t rung = platform::BeepCount();
  tablet.Feed();
  p.translate.ShowGrain = 0;
  digitizer::RunDigitizingLoop(p);
  EXPECT_EQ(p.translate.ShowGrain, 1) << "the grain lines shown while digitizing";
  EXPECT_EQ(p.command.BusyMode, command::kBusyNone);
  EXPECT_FALSE(p.digitizer.TabletCom->IsOpen());
  EXPECT_EQ(platform::BeepCount() - rung, 18) << "one beep a record";
  EXPECT_EQ(p.layers.LayerObjectCounter[8], 1);
  const int16_t h = geomutil::FindObjectByNumber(p, 1);
  ASSERT_NE(h, 0);
  EXPECT_EQ(p.store.ElemType[h], store::KindDigitizedPiece);
  EXPECT_TRUE(messages.empty()) << messages[0];
}

TEST_F(TabletLoopTest, CellsOfTheCommandAreaAndARecordWithoutANumber) {
  // The area (0, 0)-(29, 290): Y 285 is cell 1, 5 cell 29, 145 cell 15.
  const digitizer::DigitizerCommandArea area{0, 0, 29, 290};
  EXPECT_EQ(digitizer::CommandAreaCell(area, 10, 285), 1);
  EXPECT_EQ(digitizer::CommandAreaCell(area, 10, 5), 29);
  EXPECT_EQ(digitizer::CommandAreaCell(area, 10, 145), 15);
  EXPECT_EQ(digitizer::CommandAreaCell(area, 0, 145), 0) << "the border is outside";
  vb::RecordPacker bytes;
  bytes.PutSingle(0).PutSingle(0).PutSingle(29).PutSingle(290);
  Put("DazEdev/Setup/CmmdArea.Stp", bytes.bytes());
  // A "C" left from an earlier run forms no pair with this run's "E": the
  // keys start empty, and the loop reads on to the record without a number.
  p.digitizer.DigitizerLastKeys = {"", "C"};
  p.digitizer.MenuCells.CurrentKey = "C";
  tablet.Point(500, 500, "E");
  // Cell 29 after a key A completes the pair AB; after D it begins a piece.
  tablet.Point(500, 500, "D");
  tablet.Point(10, 5, "0");
  tablet.Send("abcde", "00000", "0");  // no number: the loop ends
  tablet.Feed();
  digitizer::RunDigitizingLoop(p);
  EXPECT_EQ(p.digitizer.CommandArea.Y1, 290);
  // Held, or "Begin Digitize" below would open the port and wait on a silent tablet.
  ASSERT_EQ(p.command.BusyMode, command::kBusyDigitizing) << "the mode holds after the fault until Esc";
  EXPECT_FALSE(p.digitizer.TabletCom->IsOpen());
  EXPECT_EQ(messages, std::vector<int16_t>{1000});
  EXPECT_EQ(p.command.record.CommandName, "Dgt_BeginDigi");
  messages.clear();
  digitizer::RunDigitizingLoop(p);
  EXPECT_FALSE(p.digitizer.TabletCom->IsOpen()) << "Begin Digitize again while the mode holds opens nothing";
  command::CancelCommand(p);
  EXPECT_EQ(p.command.BusyMode, command::kBusyNone) << "Esc ends the mode";
  EXPECT_TRUE(messages.empty()) << messages[0];
  tablet.Point(500, 500, "A");
  tablet.Point(10, 5, "0");
  tablet.Send("abcde", "00000", "0");
  tablet.Feed();
  digitizer::RunDigitizingLoop(p);
  // "Dgt_StackGrdDa" started, asking for its digitized piece first.
  EXPECT_EQ(p.command.record.CommandName, "Pdg_SelPdg");
  EXPECT_EQ(p.digitizer.MenuCells.PreviousKey, "A");
  EXPECT_EQ(p.digitizer.MenuCells.CurrentKey, "") << "the pair AB clears the current key";
}

}  // namespace

namespace {

// Grade values keyed on the tablet: E enters the value for the size asked,
// F enters it for that size and every one after. A piece digitized, then
// the command area's cell 21 (grade data by X,Y, relative), a control point
// and its two values.
TEST_F(TabletLoopTest, FEntersTheGradeValueForTheFollowingSizesAndEOnlyForItsOwn) {
  auto& t = p.sizeTable;
  t.SizeNames = {"S", "M", "L", "XL", "XXL"};
  t.SizeCount = 5;
  t.CodeCount = 1;
  t.CodeNames = {"A"};
  t.CurrentSize = t.BaseSize = 1;
  grading::BuildUsedSizeList(p);
  p.digitizer.GradeMethod = 0;
  p.digitizer.GradeInputIncrement = 0;
  vb::RecordPacker area;
  area.PutSingle(1000).PutSingle(0).PutSingle(1029).PutSingle(290);
  Put("DazEdev/Setup/CmmdArea.Stp", area.bytes());
  const struct {
    const char* what;
    std::vector<const char*> keys;  // after the pick
    std::vector<float> x, y;        // the point's rows, sizes S..XXL
  } kCases[] = {
      {"F for M", {"2", "F", "1", "F"}, {0, 2, 2, 2, 2}, {0, 1, 1, 1, 1}},
      {"E for each size", {"2", "E", "1", "E", "3", "E", "1", "E", "4", "E", "1", "E", "5", "E", "1", "E"},
       {0, 2, 3, 4, 5}, {0, 1, 1, 1, 1}},
      {"E for M, F for L", {"2", "E", "1", "E", "3", "F", "2", "F"}, {0, 2, 3, 3, 3}, {0, 1, 2, 2, 2}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    tablet.Point(500, 500, "B");
    for (auto [x, y, k] : std::vector<std::tuple<int, int, const char*>>{
             {0, 0, "1"}, {200, 0, "1"}, {200, 100, "1"}, {0, 100, "1"}, {0, 0, "F"}})
      tablet.Point(x, y, k);
    tablet.Point(1010, 85, "0");  // cell 21
    tablet.Point(200, 0, "0");    // the control point 2
    for (const char* k : c.keys) tablet.Point(900, 900, k);
    for (const char* k : {"E", "C", "E"}) tablet.Point(900, 900, k);  // the next pick ended, then the loop
    tablet.Feed();
    digitizer::RunDigitizingLoop(p);
    ASSERT_EQ(p.command.BusyMode, command::kBusyNone);
    EXPECT_TRUE(messages.empty()) << messages[0];
    const int16_t h = geomutil::FindObjectByNumber(p, p.layers.LayerObjectCounter[8]);
    ASSERT_NE(h, 0);
    const std::string code = digitizer::FormatGradePieceCode(p.store.ElemNumber[h]) + "02";
    const auto row = [&](const std::string& name) {
      std::vector<float> out(5, 0.0f);
      for (int16_t r = 1; r <= t.CodeCount; ++r)
        if (grading::CodeName(p, r) == name)
          for (int16_t s = 1; s <= 5; ++s) out[static_cast<size_t>(s - 1)] = t.Value(r, s);
      return out;
    };
    EXPECT_EQ(row("X" + code), c.x);
    EXPECT_EQ(row("Y" + code), c.y);
  }
}

TEST_F(TabletLoopTest, SetCmmdAreaTakesTwoTabletPointsEvenInsideTheOldArea) {
  vb::RecordPacker old;
  old.PutSingle(0).PutSingle(0).PutSingle(600).PutSingle(600);
  Put("DazEdev/Setup/CmmdArea.Stp", old.bytes());
  digitizer::ReadCommandArea(p);
  tablet.Point(300, 100, "0");
  tablet.Point(10, 400, "1");
  tablet.Feed();
  digitizer::SetCommandArea(p);
  const auto& a = p.digitizer.CommandArea;
  EXPECT_EQ(a.X0, 10);
  EXPECT_EQ(a.Y0, 100);
  EXPECT_EQ(a.X1, 300);
  EXPECT_EQ(a.Y1, 400);
  vb::RecordPacker bytes;
  bytes.PutSingle(10).PutSingle(100).PutSingle(300).PutSingle(400);
  EXPECT_EQ(Get("DazEdev/Setup/CmmdArea.Stp"), bytes.bytes());
  EXPECT_EQ(p.command.BusyMode, command::kBusyNone);
  EXPECT_FALSE(p.digitizer.TabletCom->IsOpen());
  EXPECT_TRUE(messages.empty()) << messages[0];
}

// "Set Cmmd Area" clicked on the arrange palette, and a record without a
// number while the area is defined: the port closes, the
// fault is told, and the tablet's mode holds, refusing other commands, until
// Esc ends it. Both records are sent first, so the read never waits.
TEST_F(TabletLoopTest, SetCmmdAreaKeepsTheTabletsModeAfterAFaultUntilEsc) {
  vb::RecordPacker old;
  old.PutSingle(0).PutSingle(0).PutSingle(600).PutSingle(600);
  Put("DazEdev/Setup/CmmdArea.Stp", old.bytes());
  digitizer::ReadCommandArea(p);
  tablet.Send("abcde", "00000", "0");
  tablet.Point(10, 400, "1");
  tablet.Feed();
  ui::UserMenu(t.ui, Main().Menu("ArraMnu"));
  ui::DeliverPending(t.ui);
  ui::Form* arrange = ui::FindForm(t.ui, "ArrangeFrm");
  ASSERT_NE(arrange, nullptr);
  ui::UserClick(t.ui, arrange->Get("DigiCmmdArea"));
  EXPECT_EQ(p.command.BusyMode, command::kBusyDigitizing);
  EXPECT_FALSE(p.digitizer.TabletCom->IsOpen());
  EXPECT_EQ(messages, std::vector<int16_t>{1000});
  EXPECT_EQ(p.digitizer.CommandArea.X1, 600) << "the old area stays";
  EXPECT_EQ(Get("DazEdev/Setup/CmmdArea.Stp"), old.bytes());
  messages.clear();
  p.command.record.CommandName = "Dgt_ClearDigi";
  p.command.record.StepCount = 1;
  command::StartCommand(p);
  EXPECT_EQ(messages, std::vector<int16_t>{13}) << "other commands refused while the mode holds";
  command::CancelCommand(p);
  EXPECT_EQ(p.command.BusyMode, command::kBusyNone) << "Esc ends the mode";
}

}  // namespace

namespace {

// "Begin Digitize" reads the command area: a file it cannot take whole (too
// short for its two records, a corner that is no finite number) is told
// with message 112 and the area stays; a missing file is an area never set.
TEST_F(TabletLoopTest, BeginDigitizeRefusesADamagedCommandAreaFile) {
  const auto records = [](float x0, float y0, float x1, float y1) {
    vb::RecordPacker r;
    r.PutSingle(x0).PutSingle(y0).PutSingle(x1).PutSingle(y1);
    return r.bytes();
  };
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const std::string good = records(10, 20, 300, 400);
  const struct {
    const char* what;
    std::string bytes;  // "-": no file
    bool told;
    digitizer::DigitizerCommandArea area;
  } kCases[] = {
      {"empty", "", true, {1, 2, 3, 4}},
      {"one record", good.substr(0, 8), true, {1, 2, 3, 4}},
      {"seven bytes", good.substr(0, 7), true, {1, 2, 3, 4}},
      {"fifteen bytes", good.substr(0, 15), true, {1, 2, 3, 4}},
      {"a NaN corner", records(10, nan, 300, 400), true, {1, 2, 3, 4}},
      {"an infinite corner", records(10, 20, inf, 400), true, {1, 2, 3, 4}},
      {"every corner NaN", records(nan, nan, nan, nan), true, {1, 2, 3, 4}},
      {"whole", good, false, {10, 20, 300, 400}},
      {"whole, with bytes after it", good + "xy", false, {10, 20, 300, 400}},
      {"missing", "-", false, {0, 0, 0, 0}},
  };
  const fs::path file = drive / "ProTamsu" / "DazEdev" / "Setup" / "CmmdArea.Stp";
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    fs::remove(file);
    if (c.bytes != "-") Put("DazEdev/Setup/CmmdArea.Stp", c.bytes);
    p.digitizer.CommandArea = {1, 2, 3, 4};
    messages.clear();
    tablet.Point(0, 0, "C");
    tablet.Point(0, 0, "E");
    tablet.Feed();
    digitizer::RunDigitizingLoop(p);
    EXPECT_EQ(messages, c.told ? std::vector<int16_t>{112} : std::vector<int16_t>{});
    const auto& a = p.digitizer.CommandArea;
    EXPECT_EQ(std::vector<float>({a.X0, a.Y0, a.X1, a.Y1}),
              std::vector<float>({c.area.X0, c.area.Y0, c.area.X1, c.area.Y1}));
    EXPECT_EQ(fs::exists(file), c.bytes != "-") << "reading writes nothing";
    EXPECT_EQ(p.command.BusyMode, command::kBusyNone);
  }
}

}  // namespace

namespace {

// The next piece's records sent right after a piece's F, with the C E that
// ends the loop, in one burst: each piece is stored, in its own slot.
TEST_F(TabletLoopTest, RecordsRightAfterFAreTheNextPiece) {
  for (int x : {0, 300}) {
    tablet.Point(500, 500, "B");
    for (auto [dx, y, k] : std::vector<std::tuple<int, int, const char*>>{
             {0, 0, "1"}, {200, 0, "1"}, {200, 100, "1"}, {0, 100, "1"}, {0, 0, "F"}})
      tablet.Point(x + dx, y, k);
  }
  for (const char* k : {"C", "E"}) tablet.Point(900, 900, k);
  tablet.Feed();
  digitizer::RunDigitizingLoop(p);
  EXPECT_EQ(p.command.BusyMode, command::kBusyNone);
  EXPECT_EQ(p.layers.LayerObjectCounter[8], 2);
  const auto& slots = p.digitizer.ArrDigiSlots.SlotPiece[2];
  EXPECT_EQ(slots[1], 1);
  EXPECT_EQ(slots[2], 2);
  EXPECT_TRUE(messages.empty()) << messages[0];
}

}  // namespace
