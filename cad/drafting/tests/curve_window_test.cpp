// The curve-creation window and the curve palette driven as the user does:
// the windows' buttons pressed, points typed in the command box, polyline
// points picked by clicks, on journaled layer 8.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/drafting/curve_edits.h"
#include "cad/drafting/curve_window.h"
#include "cad/drafting/segment_palette.h"
#include "cad/drafting/tests/drafting_fixture.h"
#include "cad/grading/replay.h"
#include "cad/program.h"
#include "cad/store/element_store.h"
#include "cad/store/journal_file.h"
#include "cad/store/store_debug.h"
#include "cad/words/messages.h"
#include "common/vb_text_file.h"
#include "platform/paths.h"
#include "testing/full_disk.h"
#include "testing/replay_harness.h"

namespace tamsu::drafting {
namespace {

using testing::DraftingTest;

std::string Elements(const std::string& dump) { return dump.substr(dump.find('\n')); }

struct CurveWindowTest : DraftingTest {
  void SetUp() override {
    DraftingTest::SetUp();
    grading::RegisterReplayRecords(p);
    RegisterCurveWindow(p);
    RegisterCurveEdits(p);
  }
  void Open(std::string_view pending = "Crv_OpenCrv") {
    p.drafting.PendingCurveCommand = std::string(pending);
    command::ShowCreateCurveForm(p);
  }
  void Points(std::initializer_list<std::string_view> points) {
    PressCurveWindowButton(p, "DigiPoly");
    for (std::string_view at : points) run.Type(at);
  }
  const store::ChainBuffer& Chain() const { return p.work.Chain; }
  // The curve vertices of the layer's objects, in ring order.
  std::vector<int16_t> CurveVertices() const {
    std::vector<int16_t> out;
    const store::ElementStore& s = p.store;
    const int16_t h = p.layers.LayerObjectFirst[8];
    if (h == 0) return out;
    for (int16_t e = s.ElemNext[store::ServiceElement(s, h, 4)];; e = s.ElemNext[e]) {
      if (s.ElemType[e] == store::ElemCurveVertex) out.push_back(e);
      if (e == store::ObjectEnd(s, h)) break;
    }
    return out;
  }
  size_t Count(const std::vector<std::string>& lines, std::string_view start) const {
    return static_cast<size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; }));
  }
};

TEST_F(CurveWindowTest, TheSamePointTwiceGivesMessage41) {
  Open();
  EXPECT_EQ(p.command.BusyMode, command::kBusyCurveCreation);
  Points({"0,0", "0,0"});
  EXPECT_EQ(Chain().Count, 1);
  EXPECT_EQ(messages, std::vector<int16_t>{kMsgSamePoint});
  messages.clear();
  Points({"10,0", "0,0"});  // after one other point: still one of the last two
  EXPECT_EQ(Chain().Count, 2);
  EXPECT_EQ(messages, std::vector<int16_t>{kMsgSamePoint});
  messages.clear();
  Points({"20,0", "0,0"});  // after two other points it is taken
  EXPECT_EQ(Chain().Count, 4);
  EXPECT_TRUE(messages.empty());
}

TEST_F(CurveWindowTest, ShiftCtrlAndAltMarkThePoint) {
  Open();
  const struct {
    int16_t shift;
    int16_t corner;
    int32_t fixed;
  } kCases[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {3, 1, 1}, {4, 1, 1}};
  PressCurveWindowButton(p, "DigiPoly");
  int x = 0;
  for (const auto& c : kCases) {
    p.shell.PickShift = c.shift;
    run.Type(std::to_string(x += 10) + ",0");
    const int16_t k = Chain().Count;
    EXPECT_EQ(Chain().SectionEnd[k], c.corner) << c.shift;
    EXPECT_EQ(Chain().Fixed[k], c.fixed) << c.shift;
    EXPECT_EQ(p.shell.PickShift, 0) << "the state is used once";
  }
}

TEST_F(CurveWindowTest, InsertingBetween3And4Renumbers) {
  Open();
  Points({"0,0", "10,0", "20,0", "30,0", "40,0"});
  PressCurveWindowButton(p, "IsrPolyPt");
  run.Click(20, 0);
  run.Click(30, 0);
  run.Type("25,5");
  ASSERT_EQ(Chain().Count, 6);
  EXPECT_EQ(Chain().X[4], 25);
  EXPECT_EQ(Chain().Y[4], 5);
  EXPECT_EQ(Chain().X[5], 30);
  EXPECT_EQ(Chain().X[6], 40);
}

TEST_F(CurveWindowTest, MovingTheFirstPointTurnsThePolylineAboutTheLast) {
  Open();
  Points({"0,0", "10,0", "20,0"});
  PressCurveWindowButton(p, "ModifyPoly");
  run.Click(0, 0);
  run.Type("40,0");  // a half turn about (20, 0)
  EXPECT_EQ(Chain().X[1], 40);
  EXPECT_NEAR(Chain().X[2], 30, 1e-4);
  EXPECT_NEAR(Chain().Y[2], 0, 1e-4);
  EXPECT_EQ(Chain().X[3], 20);
  // An inner point that is not fixed moves alone.
  PressCurveWindowButton(p, "ModifyPoly");
  run.Click(30, 0);
  run.Type("30,5");
  EXPECT_EQ(Chain().Y[2], 5);
  EXPECT_EQ(Chain().X[1], 40);
  EXPECT_EQ(Chain().X[3], 20);
}

TEST_F(CurveWindowTest, JunctionPointsMoveWithTheirPointsAndStay) {
  Open();
  Points({"0,0", "10,0", "20,0", "30,0"});
  p.work.Chain.ChainMarks = {3, 0, 0};
  PressCurveWindowButton(p, "IsrPolyPt");
  run.Click(0, 0);
  run.Click(10, 0);
  run.Type("5,5");
  EXPECT_EQ(Chain().ChainMarks[0], 4) << "the junction follows its point";
  messages.clear();
  PressCurveWindowButton(p, "DelPolyPt");
  run.Click(20, 0);
  EXPECT_EQ(Chain().Count, 5);
  EXPECT_EQ(messages, std::vector<int16_t>{kMsgJunctionKept});
  command::ClearCommand(p);
  p.work.Chain.ChainMarks = {0, 0, 0};
}

TEST_F(CurveWindowTest, ClosingWithOnePointResumesNothing) {
  Open();
  Points({"0,0"});
  PressCurveWindowButton(p, "ExitPoly");
  EXPECT_EQ(p.command.BusyMode, command::kBusyNone);
  EXPECT_EQ(Chain().Count, 0);
  EXPECT_TRUE(p.command.record.CommandName.empty());
}

TEST_F(CurveWindowTest, AFullPolylineRefusesMorePoints) {
  Open();
  store::ChainBuffer& c = p.work.Chain;
  c.Count = kPolylineLimit;
  for (int i = 1; i <= c.Count; ++i) c.X[i] = static_cast<float>(i), c.Y[i] = 100;
  const size_t lines = NewLines().size();
  Points({"0,0"});
  EXPECT_EQ(c.Count, kPolylineLimit);
  EXPECT_EQ(messages, std::vector<int16_t>{kMsgCurveFull});
  EXPECT_EQ(NewLines().size(), lines);
  c.Count = 0;
}

TEST_F(CurveWindowTest, AnOpenCurveIsStoredWithItsRecordsAndReplays) {
  PressCurvePaletteButton(p, "OpenCrv");
  EXPECT_EQ(p.command.BusyMode, command::kBusyCurveCreation);
  p.shell.PickShift = 2;  // a fixed point, journalled as -10
  Points({"0,0", "10,10", "20,0", "30,10"});
  PressCurveWindowButton(p, "ExitPoly");  // Finish gives the store step its "Y"
  EXPECT_EQ(p.command.record.CommandName, "") << "stored at once, the command done";
  const std::vector<int16_t> run34 = CurveVertices();
  ASSERT_GT(run34.size(), 4u);
  EXPECT_EQ(p.store.ElemValue[run34.front()], 0);
  const std::vector<std::string> lines = NewLines();
  EXPECT_EQ(Count(lines, "-21,"), 1u);
  EXPECT_EQ(Count(lines, "-102,\"Crv_OpenCrv\""), 1u);
  EXPECT_EQ(Count(lines, "-10,2"), 1u);
  const std::string number = std::to_string(p.layers.LayerCommandCount[8]);
  EXPECT_EQ(Count(lines, "0,\"Pol_DigiPoly\",1,1," + number), 1u);
  EXPECT_EQ(lines.back().substr(0, 16), "5,\"Y\"");
  protamsu::testing::ReplayHarness replay{p};
  const auto o = replay.LiveAgainstReplay();
  EXPECT_EQ(Elements(o.replayed), Elements(o.live));
  EXPECT_EQ(Elements(o.again), Elements(o.live));
  EXPECT_EQ(o.ring, "");
}

TEST_F(CurveWindowTest, SectionCountsRoundHalfToEvenAndAreNotJournalled) {
  const struct {
    std::string_view typed;
    int16_t want;
    bool refused;
  } kCases[] = {{"2.5", 2, false}, {"3.5", 4, false}, {"0.4", 4, true}, {"40000", 4, true}};
  for (const auto& c : kCases) {
    messages.clear();
    const size_t lines = NewLines().size();
    PressCurvePaletteButton(p, "SectionNo");
    run.Type(c.typed);
    EXPECT_EQ(p.settings.CurveSectionCount, c.want) << c.typed;
    EXPECT_EQ(p.settings.DefaultSectionCount, c.want) << c.typed;
    EXPECT_EQ(!messages.empty(), c.refused) << c.typed;
    EXPECT_EQ(NewLines().size(), lines) << c.typed;
  }
}

TEST_F(CurveWindowTest, MovingAControlPointKeepsTheFirstVertex) {
  PressCurvePaletteButton(p, "OpenCrv");
  Points({"0,0", "10,10", "20,0", "30,10"});
  PressCurveWindowButton(p, "ExitPoly");
  run.Type("Y");
  const std::vector<int16_t> before = CurveVertices();
  ASSERT_FALSE(before.empty());
  PressCurvePaletteButton(p, "MovePt");
  run.Click(p.store.ElemX[before[2]], p.store.ElemY[before[2]]);
  ASSERT_EQ(p.work.Chain.Count, 4);
  run.Click(20, 0);  // control point 3
  run.Type("20,-10");
  command::ClearCommand(p);
  const std::vector<int16_t> after = CurveVertices();
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(after.front(), before.front());
  bool moved = false;
  for (int16_t v : after) moved |= p.store.ElemX[v] == 20 && p.store.ElemY[v] == -10;
  EXPECT_TRUE(moved);
  const std::vector<std::string> lines = NewLines();
  EXPECT_EQ(Count(lines, "-2,0,-10"), 1u);
  protamsu::testing::ReplayHarness replay{p};
  const auto o = replay.LiveAgainstReplay();
  EXPECT_EQ(Elements(o.replayed), Elements(o.live));
  EXPECT_EQ(o.ring, "");
}

// A move whose section record or offset the journal cannot take (the disk
// full inside the one or the other): told once, the curve and the journal
// as they were, and the journal replays to the same curve.
TEST_F(CurveWindowTest, AMoveTheJournalCannotTakeLeavesCurveAndJournalAsTheyWere) {
  const std::string sectionRecord =
      store::JournalLine().Int(-21).Int(p.work.CurveModeFlag).Int(p.settings.CurveSectionCount).text() + "\r\n";
  for (const size_t room : {size_t{3}, sectionRecord.size() + 3}) {
    SCOPED_TRACE(room);
    store::ResetElementStore(p, 0);
    command::SelectLayer(p, 8, 0);
    std::filesystem::remove(platform::HostPath(store::LayerMacroFile(8)));
    store::WriteLayerMacroHeader(p);
    PressCurvePaletteButton(p, "OpenCrv");
    Points({"0,0", "10,10", "20,0", "30,10"});
    PressCurveWindowButton(p, "ExitPoly");
    run.Type("Y");
    command::ClearCommand(p);
    const std::vector<int16_t> curve = CurveVertices();
    ASSERT_FALSE(curve.empty());
    const std::string drawing = store::DumpStore(p);
    const std::vector<std::string> journal = run.Journal();
    PressCurvePaletteButton(p, "MovePt");
    run.Click(p.store.ElemX[curve[2]], p.store.ElemY[curve[2]]);
    run.Click(20, 0);  // control point 3
    ASSERT_EQ(p.work.Chain.Count, 4);
    messages.clear();
    {
      const auto length = std::filesystem::file_size(platform::HostPath(store::LayerMacroFile(8)));
      const protamsu::testing::FullDisk full(static_cast<rlim_t>(length + room));
      run.Type("20,-10");
    }
    command::ClearCommand(p);
    EXPECT_EQ(messages, std::vector<int16_t>{words::kMsgPreparedError});
    EXPECT_EQ(store::DumpStore(p), drawing);
    EXPECT_EQ(run.Journal(), journal);
    protamsu::testing::ReplayHarness replay{p};
    const auto o = replay.LiveAgainstReplay();
    EXPECT_EQ(Elements(o.replayed), Elements(o.live));
  }
}

}  // namespace
}  // namespace tamsu::drafting

namespace tamsu::drafting {
namespace {

// A connection set-up standing in for the dart family's: a first curve of
// three points in the ChainBuffer.
void ThreePointCurve(Program& p, int16_t) {
  store::ChainBuffer& c = p.work.Chain;
  c.Count = 3;
  for (int16_t i = 1; i <= 3; ++i) c.X[i] = 10.0f * i, c.Y[i] = i == 2 ? 5.0f : 0.0f;
}

struct InterludeTest : CurveWindowTest {
  // A command whose last step waits for a curve.
  void Wait(std::string_view name) {
    run.Define(name, {{command::kStepPoint, "Create Curve"}});
    run.Type("1,1");
  }
};

TEST_F(InterludeTest, ACommandOutsideTheTableOpensTheCurveWindow) {
  Wait("Sym_Curve");
  EXPECT_EQ(p.drafting.PendingCurveCommand, "Sym_Curve");
  EXPECT_EQ(p.command.BusyMode, command::kBusyCurveCreation);
  const platform::ui::Form* f = platform::ui::FindForm(t.ui, "CreateCrvFrm");
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->visible);
  // The command waits under PendingCurveCommand; the window asks for the
  // curve's points from the start.
  EXPECT_EQ(p.command.record.CommandName, "Pol_DigiPoly");
}

TEST_F(InterludeTest, AnAutomaticCurveIsJournalledAndTheModeComesBack) {
  command::RegisterCurveSetUp(p, command::CurveSetUp::Connection, ThreePointCurve);
  p.command.AutoCurveMode = 1;
  Wait("Dat_ModifyConnPcs");
  EXPECT_EQ(p.command.AutoCurveMode, 1);
  EXPECT_EQ(p.work.Chain.Count, 3) << "the window keeps an automatic curve";
  std::vector<std::string> side;
  vb::TextReader in(p.journals.SideJournalPath);
  while (!in.Eof()) side.push_back(in.LineInput());
  ASSERT_EQ(side.size(), 4u);
  EXPECT_EQ(side[0], "0,\"Pol_DigiPoly\",1,1,0");
  EXPECT_EQ(side[2], "1,0,20,5,0,0,0,0,0");
  // Without the box the curve is drawn by hand and nothing is journalled.
  PressCurveWindowButton(p, "ExitPoly");
  command::CancelCommand(p);
  p.command.AutoCurveMode = 0;
  p.work.Chain.Count = 0;
  command::RegisterCurveSetUp(p, command::CurveSetUp::Connection, [](Program&, int16_t) {});
  Wait("Dat_ModifyConnPcs");
  EXPECT_EQ(p.command.AutoCurveMode, 0);
  vb::TextReader again(p.journals.SideJournalPath);
  EXPECT_TRUE(again.Eof());
}

// A side journal that takes no more (the disk full once the window emptied
// it) says so; the curve stays in the window.
TEST_F(InterludeTest, AnAutomaticCurveTheSideJournalCannotTakeIsReported) {
  command::RegisterCurveSetUp(p, command::CurveSetUp::Connection, ThreePointCurve);
  p.command.AutoCurveMode = 1;
  messages.clear();
  {
    const protamsu::testing::FullDisk full(1);
    Wait("Dat_ModifyConnPcs");
  }
  EXPECT_EQ(std::count(messages.begin(), messages.end(), words::kMsgPreparedError), 1);
  EXPECT_EQ(p.work.Chain.Count, 3);
}

TEST_F(InterludeTest, DirectConnectionsDisableTheDrawingButtons) {
  command::RegisterCurveSetUp(p, command::CurveSetUp::Connection, ThreePointCurve);
  Wait("Dat_ModifyConnPcsD");
  EXPECT_EQ(p.command.AutoCurveMode, 0);
  platform::ui::Form* f = platform::ui::FindForm(t.ui, "CreateCrvFrm");
  ASSERT_NE(f, nullptr);
  for (std::string_view b : {"DigiPoly", "SetPolyGrd", "IsrPolyPt", "DelPolyPt", "ClsPoly"})
    EXPECT_FALSE(f->Get(b).enabled) << b;
  for (std::string_view b : {"AltPolyVtx", "ModifyPoly", "ExitPoly"}) EXPECT_TRUE(f->Get(b).enabled) << b;
}

}  // namespace
}  // namespace tamsu::drafting

namespace tamsu::drafting {
namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;

struct CurveWordsTest : CurveWindowTest {
  void SetUp() override {
    CurveWindowTest::SetUp();
    const fs::path menu = drive / "ProTamsu" / "DazEdev" / "Menu";
    fs::create_directories(menu);
    for (const char* file : {"eTamsu.Mnu", "cTamsu.Mnu", "ePat.Mnu", "cPat.Mnu"})
      fs::copy_file(fs::path(PROTAMSU_WORD_DIR) / file, menu / file);
  }
};

TEST_F(CurveWordsTest, BothWindowsShowTheirWordsInBothLanguages) {
  const struct {
    const char* form;
    FormWordLoader loader;
    const char* control;
    const char* english;
  } kCases[] = {
      {"CreateCrvFrm", words::LoadCurveWindowWords, "ExitPoly", "Finish (Exit)"},
      {"CrvFrm", words::LoadPatternFormWords, "OpenCrv", "Open Curve"},
  };
  for (const auto& c : kCases) {
    p.settings.EnglishWords = 1;
    ui::Form& f = ui::Load(t.ui, c.form);
    c.loader(p, 3, 0);
    EXPECT_EQ(f.Get(c.control).caption, c.english) << c.form;
    p.settings.EnglishWords = 0;
    c.loader(p, 3, 0);
    EXPECT_FALSE(f.Get(c.control).caption.empty()) << c.form;
    EXPECT_NE(f.Get(c.control).caption, c.english) << c.form;
    ui::Unload(t.ui, f);
    p.command.BusyMode = command::kBusyNone;
  }
}

TEST_F(CurveWordsTest, ButtonsAndTheResumedCommandLoadTheirPrompts) {
  p.settings.EnglishWords = 1;
  PressCurvePaletteButton(p, "MovePt");
  EXPECT_EQ(p.command.record.StepPrompts[1], "Control point to move");
  command::ClearCommand(p);
  PressCurvePaletteButton(p, "OpenCrv");
  PressCurveWindowButton(p, "IsrPolyPt");
  EXPECT_EQ(p.command.record.StepPrompts[2], "Pick the position of the new point");
  Points({"0,0", "10,0"});
  // A command that goes on with steps of its own shows their prompts.
  p.drafting.PendingCurveCommand = "Mod_ChangePart";
  PressCurveWindowButton(p, "ExitPoly");
  EXPECT_EQ(p.command.record.StepPrompts[0], "Pick the first control point of the part to change");
}

}  // namespace
}  // namespace tamsu::drafting

namespace tamsu::drafting {
namespace {

TEST_F(CurveWindowTest, AnotherSizeMovesTheFixedPointsAndCarriesTheOthers) {
  auto& t = p.sizeTable;
  t.SizeCount = 3;
  t.CodeCount = 1;
  t.SizeNames = {"S", "M", "L"};
  t.CodeNames = {"A"};
  for (int16_t s = 1; s <= 3; ++s) t.Value(1, s) = 10.0f * s;
  t.CurrentSize = t.BaseSize = 2;
  PressCurvePaletteButton(p, "OpenCrv");
  Points({"0,0", "10,10", "A,0"});  // the last point follows the size: 20 here, 30 in size 3
  PressCurveWindowButton(p, "ExitPoly");
  run.Type("Y");
  const std::string live = store::DumpStore(p);
  protamsu::testing::ReplayHarness replay{p};
  t.CurrentSize = 3;
  replay.Regenerate();
  // The inner point follows the similarity that takes (0, 0)-(20, 0) to
  // (0, 0)-(30, 0).
  bool carried = false, moved = false;
  for (int16_t v : CurveVertices()) {
    const float x = p.store.ElemX[v], y = p.store.ElemY[v];
    carried |= std::fabs(x - 15) < 1e-3f && std::fabs(y - 15) < 1e-3f;
    moved |= x == 30 && y == 0;
  }
  EXPECT_TRUE(carried);
  EXPECT_TRUE(moved);
  t.CurrentSize = 2;
  replay.Regenerate();
  EXPECT_EQ(Elements(store::DumpStore(p)), Elements(live));
}

}  // namespace
}  // namespace tamsu::drafting

namespace tamsu::drafting {
namespace {

TEST_F(CurveWindowTest, EveryCurveCommandReplaysAsItWasDrawn) {
  const struct {
    const char* name;
    void (*draw)(CurveWindowTest& f);
  } kCases[] = {
      {"closed curve",
       [](CurveWindowTest& f) {
         PressCurvePaletteButton(f.p, "CloseCrv");
         f.Points({"0,0", "20,10", "40,0", "20,-10"});
         PressCurveWindowButton(f.p, "ExitPoly");
         f.run.Type("Y");
       }},
      {"curve through an outline run",
       [](CurveWindowTest& f) {
         PressSegmentButton(f.p, "MvSgm");
         f.run.Type("0,0");
         PressSegmentButton(f.p, "DwSgm");
         for (const char* at : {"10,10", "20,0", "30,10"}) f.run.Type(at);
         command::ClearCommand(f.p);
         PressCurvePaletteButton(f.p, "ThroughVtx");
         f.run.Click(15, 5);
         f.run.Type("Y");
       }},
      {"control point moved after the section count changed",
       [](CurveWindowTest& f) {
         PressCurvePaletteButton(f.p, "OpenCrv");
         f.Points({"0,0", "10,10", "20,0", "30,10"});
         PressCurveWindowButton(f.p, "ExitPoly");
         f.run.Type("Y");
         PressCurvePaletteButton(f.p, "SectionNo");
         f.run.Type("7");
         const std::vector<int16_t> v = f.CurveVertices();
         PressCurvePaletteButton(f.p, "MovePt");
         f.run.Click(f.p.store.ElemX[v[2]], f.p.store.ElemY[v[2]]);
         f.run.Click(20, 0);
         f.run.Type("20,-10");
         command::ClearCommand(f.p);
         f.p.settings.CurveSectionCount = 2;  // the replay takes the count the move used
       }},
      {"control points of two curves moved in turn with their neighbours",
       [](CurveWindowTest& f) {
         for (const char* y : {"0", "50"}) {
           PressCurvePaletteButton(f.p, "OpenCrv");
           const std::string at = std::string(",") + y;
           PressCurveWindowButton(f.p, "DigiPoly");
           for (const char* x : {"0", "10", "20", "30"}) f.run.Type(x + at);
           PressCurveWindowButton(f.p, "ExitPoly");
           f.run.Type("Y");
         }
         for (const float y : {50.0f, 0.0f}) {
           PressCurvePaletteButton(f.p, "MovePts");
           f.run.Click(15, y);
           f.run.Click(30, y);  // the last control point
           f.run.Type("40," + std::to_string(y + 20));
           command::ClearCommand(f.p);
         }
       }},
      {"control point moved with its neighbours",
       [](CurveWindowTest& f) {
         PressCurvePaletteButton(f.p, "OpenCrv");
         f.Points({"0,0", "10,10", "20,0", "30,10"});
         PressCurveWindowButton(f.p, "ExitPoly");
         f.run.Type("Y");
         const std::vector<int16_t> v = f.CurveVertices();
         PressCurvePaletteButton(f.p, "MovePts");
         f.run.Click(f.p.store.ElemX[v[2]], f.p.store.ElemY[v[2]]);
         f.run.Click(30, 10);  // the last control point
         f.run.Type("35,20");
         command::ClearCommand(f.p);
       }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    command::SelectLayer(p, 7, 0);
    std::filesystem::remove(temp / "Layer8.Mac");  // each case on a journal of its own
    store::ResetElementStore(p, 0);
    command::SelectLayer(p, 8, 0);
    header = run.Journal();
    c.draw(*this);
    ASSERT_FALSE(CurveVertices().empty());
    protamsu::testing::ReplayHarness replay{p};
    const auto o = replay.LiveAgainstReplay();
    EXPECT_EQ(Elements(o.replayed), Elements(o.live));
    EXPECT_EQ(Elements(o.again), Elements(o.live));
    EXPECT_EQ(o.ring, "");
  }
}

}  // namespace
}  // namespace tamsu::drafting

namespace tamsu::drafting {
namespace {

// In help mode the curve palette's buttons name their help and start
// nothing; while a piece is being built, a curve is refused with its message.
TEST_F(CurveWindowTest, CurveButtonsInHelpModeOrInAConstructionOpenNoWindow) {
  const struct {
    const char* control;
    const char* help;
  } kCases[] = {
      {"OpenCrv", "Crv_OpenCrv"},
      {"CloseCrv", "Crv_CloseCrv"},
      {"ViewCtrl", "Crv_ViewControl"},
      {"ScnLab", "Crv_SectionNoLabel"},
  };
  const auto windowShown = [&] {
    const platform::ui::Form* f = platform::ui::FindForm(t.ui, "CreateCrvFrm");
    return f != nullptr && f->visible;
  };
  p.command.HelpWindowVisible = true;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.control);
    p.command.record.CommandName.clear();
    PressCurvePaletteButton(p, c.control);
    EXPECT_EQ(p.command.record.CommandName, c.help);
    EXPECT_EQ(p.command.BusyMode, command::kBusyNone);
    EXPECT_FALSE(windowShown());
  }
  p.command.HelpWindowVisible = false;
  p.command.BusyMode = command::kBusyPieceConstruction;
  for (const char* control : {"OpenCrv", "CloseCrv"}) {
    SCOPED_TRACE(control);
    messages.clear();
    PressCurvePaletteButton(p, control);
    EXPECT_EQ(messages, std::vector<int16_t>{11});
    EXPECT_EQ(p.command.BusyMode, command::kBusyPieceConstruction);
    EXPECT_FALSE(windowShown());
    EXPECT_TRUE(p.drafting.PendingCurveCommand.empty());
  }
  p.command.BusyMode = command::kBusyNone;
  EXPECT_TRUE(NewLines().empty());
}

}  // namespace
}  // namespace tamsu::drafting
