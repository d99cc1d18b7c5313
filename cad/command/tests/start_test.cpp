// Starting and executing commands: step by step to the executor of the
// family, the small commands of the empty family, and the refusals (busy
// modes, help mode, missing executors, journals that cannot be written),
// which leave no steps for the next command.
#include "cad/command/tests/command_fixture.h"

#include <sys/resource.h>

#include <csignal>
#include <iterator>

#include "cad/geomutil/pick_runs.h"
#include "cad/geomutil/picking/nearest_element.h"

namespace tamsu::command {
namespace {

// ---- Start, prompts and execution ----------------------------------------------

TEST_F(CommandTest, FiveStepDartIsJournaledLineByLine) {
  Define("Dat_OpenDart", {{kStepPoint, 0, "", "Tip"},
                          {kStepPoint, 0, "", "Leg"},
                          {kStepValue, 0, "NoDcAv", "Width"},
                          {kStepValue, 0, "", "Angle"},
                          {kStepString, 0, "", "Side"}});
  EXPECT_EQ(p_->command.record.CommandFamily, "Pcs");
  EXPECT_EQ(p_->command.record.CommandPrefix, "Dat");
  EXPECT_EQ(p_->command.record.CommandVerb, "OpenDart");
  EXPECT_EQ(p_->command.display.StatusPrompt, "1' Tip");
  EXPECT_TRUE(p_->command.display.PromptItemVisible[4]);
  EXPECT_FALSE(p_->command.display.PromptItemVisible[5]);
  EXPECT_EQ(p_->command.display.PromptItems[1], "2' Leg");

  Pick(5, 120.5f, 80, 103, 117);
  EXPECT_EQ(p_->command.display.StatusPrompt, "2' Leg");
  auto& in = p_->command.input;
  in.StepOffsetX[1] = 2.5f;  // typed on top of the snapped point
  Pick(5, 12.5f, 7);
  Type(2.5f, "A+1", true);
  Type(45);
  in.StepText[4] = "Y";
  AdvanceStep(*p_);

  EXPECT_EQ(executed_, 1);
  EXPECT_EQ(Journal(),
            "0,\"Dat_OpenDart\",5,0,14\r\n"
            "1,5,120.5,80,0,0,0,3,17\r\n"
            "-101,2,2.5,0\r\n"
            "1,5,10,7,0,0,0,0,0\r\n"
            "12,2.5,\"A+1\"\r\n"
            "3,45\r\n"
            "5,\"Y\"\r\n");
  EXPECT_EQ(p_->layers.LayerCommandCount[8], 14);
  EXPECT_EQ(p_->command.record.StepCount, 0) << "no repeat step: the command ends";
  EXPECT_EQ(p_->command.record.CommandName, "");
}

TEST_F(CommandTest, TwelveStepsExecuteAtTheLastAndRepeatFromTheirRepeatStep) {
  std::vector<StepDef> steps(12, StepDef{kStepValue});
  Define("Dat_Twelve", steps, 7);
  for (int k = 1; k <= 11; ++k) Type(float(k));
  EXPECT_EQ(executed_, 0);
  EXPECT_EQ(p_->command.record.CurrentStep, 12);
  Type(12);
  EXPECT_EQ(executed_, 1);
  EXPECT_EQ(p_->command.record.CurrentStep, 7);
  for (int k = 7; k <= 12; ++k) Type(float(100 + k));
  EXPECT_EQ(executed_, 2);
  std::string want = "0,\"Dat_Twelve\",12,7,14\r\n";
  for (int k = 1; k <= 12; ++k) want += "3," + std::to_string(k) + "\r\n";
  for (int k = 7; k <= 12; ++k) want += "3," + std::to_string(100 + k) + "\r\n";
  EXPECT_EQ(Journal(), want);
}

// A command that wrote the coordinates of every point of a drawing leaves
// the pick grid that the searches took laid out for what it wrote, so that
// no hover after it waits for a layout.
TEST_F(CommandTest, ACommandThatWroteManyCoordinatesLeavesThePickGridReady) {
  UseOwnTools();
  store::ResetElementStore(*p_, 0);
  ASSERT_EQ(p_->layers.CurrentLayer, 8);
  for (int i = 0; i < 6000; ++i) store::AddPoint(*p_, store::ElemPoint, float(i % 97), float(i / 97), 0, 0);
  geomutil::NearestKinds kinds;
  kinds.pointKinds = 1;
  for (int i = 0; i < 4; ++i) geomutil::FindNearestElement(*p_, 1, kinds);  // the grid laid out and taken
  const store::PickGrid& g = p_->store.PickRuns.Layers[8].Grid;
  ASSERT_TRUE(g.Built);
  RegisterExecutor(*p_, ExecutorId::RunDartCommand, [](Program& p) {
    for (int16_t e = p.layers.LayerPointFirst[8];; e = p.store.ElemNext[e]) {
      p.store.ElemX[e] += 5;
      if (e == p.layers.LayerPointLast[8]) break;
    }
    p.command.record.CommandDone = 1;
  });
  Define("Dat_MoveAll", {{kStepValue}});
  Type(1);
  EXPECT_TRUE(g.Built && g.CoordsAt == geomutil::NoteCoordinateWrites(p_->store));
}

// ---- The empty family ------------------------------------------------------------

TEST_F(CommandTest, SizeCopiesStayInsideTheTable) {
  const struct {
    float a, b;
    int16_t sizes;
    bool extrapolate;
    float want4;  // size 4 (Siz_CpyCode target 4) or the target's value below
    int16_t target;
  } kCases[] = {
      {3, 4, 5, true, 2 * 109 - 104, 4},  // next size: extrapolated from the two before
      {3, 4, 5, false, 109, 4},
      {1, 2, 5, true, 101, 2},            // no size 0 to extrapolate from
      {5, 4, 5, true, 125, 4},            // size 6 does not exist: copied
      {5, 4, 6, true, 2 * 125 - 136, 4},  // previous size: extrapolated from the two after
      {2, 5, 6, true, 104, 5},            // not a neighbour: copied
      {0, 2, 5, false, 104, 2},           // no size 0: nothing written
      {2, -1, 5, false, 101, 1},          // no size -1: nothing written
      {3, 3, 5, false, 109, 3},
      {7, 2, 6, false, 104, 2},           // beyond SizeCount
      {2.5f, 4, 5, false, 104, 4},        // 2.5 is size 2 (half to even)
      {2, 0, 5, true, 104, 2},            // no size 0: nothing written
      {2, 40000, 5, false, 104, 2},       // no Integer: nothing written
      {40000, 2, 5, false, 104, 2},
  };
  static int grids;
  grids = 0;
  RegisterExecutor(*p_, ExecutorId::DrawSizeGrid, [](Program&) { ++grids; });
  for (const auto& c : kCases) {
    auto& t = p_->sizeTable;
    t = {};
    t.SizeCount = c.sizes;
    t.CodeCount = 2;
    t.SizeExtrapolate = c.extrapolate ? 1 : 0;
    for (int16_t code = 1; code <= 2; ++code)
      for (int16_t size = 1; size <= 6; ++size) t.Value(code, size) = float(code * 100 + size * size);
    const std::vector<float> before = t.values;
    Define("Siz_CpyCode", {{kStepValue}, {kStepValue}});
    Type(c.a);
    Type(c.b);
    SCOPED_TRACE(std::to_string(c.a) + " -> " + std::to_string(c.b));
    ASSERT_EQ(t.values.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
      if (i % grading::kMaxSizes == static_cast<size_t>(c.target - 1)) continue;
      EXPECT_EQ(t.values[i], before[i]) << "only the target size is written";
    }
    EXPECT_EQ(t.Value(1, c.target), c.want4);
    EXPECT_EQ(t.Value(2, c.target) - t.Value(1, c.target), 100) << "every code is written alike";
  }
  EXPECT_EQ(grids, static_cast<int>(std::size(kCases))) << "the grid is redrawn all the same";
  EXPECT_EQ(Journal(), "") << "the empty family is never journaled";
  EXPECT_EQ(p_->command.MacroLayer, 8);
}

TEST_F(CommandTest, CodeCopiesStayInsideTheTable) {
  const struct {
    float a, b;
    int16_t target;  // the code written; 0 none
  } kCases[] = {
      {2, 1, 1}, {2.5f, 3, 3},  // 2.5 is code 2 (half to even)
      {0, 1, 0}, {2, 0, 0},     // no code 0
      {4, 1, 0}, {2, 4, 0},     // beyond CodeCount
      {2, 2, 0}, {2, 40000, 0}, {40000, 2, 0},
  };
  auto& t = p_->sizeTable;
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.a) + " -> " + std::to_string(c.b));
    t = {};
    t.SizeCount = 2;
    t.CodeCount = 3;
    for (int16_t code = 1; code <= 3; ++code)
      for (int16_t size = 1; size <= 2; ++size) t.Value(code, size) = float(code * 10 + size);
    const std::vector<float> before = t.values;
    Define("Siz_CpySize", {{kStepValue}, {kStepValue}});
    Type(c.a);
    Type(c.b);
    ASSERT_EQ(t.values.size(), before.size()) << "no code past the table is written";
    for (int16_t code = 1; code <= 3; ++code)
      for (int16_t size = 1; size <= 2; ++size)
        EXPECT_EQ(t.Value(code, size), code == c.target ? float(2 * 10 + size) : float(code * 10 + size))
            << code << "," << size;
  }
}

TEST_F(CommandTest, GarmentDivisionAndDxfKind) {
  auto& d = p_->garmentDivision;
  const struct {
    float a, b;
    int16_t oldMode;
    int16_t mode, length;
  } kCases[] = {
      {2, 40, 0, 2, 40}, {2, 41, 1, 2, 0}, {0, 20, 3, 3, 20}, {0, 20, 0, 0, 0}, {4, 5, 1, 1, 5},
      // The range is tested on the value typed, which is then rounded.
      {2, 40.6f, 0, 2, 41}, {2, 0.4f, 0, 2, 0}, {2, 0.6f, 0, 2, 1}, {2, 41.2f, 0, 2, 0},
  };
  for (const auto& c : kCases) {
    d.GroupDivideMode = c.oldMode;
    Define("Fil_DiviGroup", {{kStepValue}, {kStepValue}});
    Type(c.a);
    Type(c.b);
    EXPECT_EQ(d.GroupDivideMode, c.mode) << c.a << "," << c.b;
    EXPECT_EQ(d.GroupDivideLength, c.length) << c.a << "," << c.b;
  }
  static std::vector<std::string> imports;
  imports.clear();
  RegisterExecutor(*p_, ExecutorId::ImportAcadDxf, [](Program&) { imports.push_back("AutoCAD"); });
  RegisterExecutor(*p_, ExecutorId::ImportAamaDxf, [](Program&) { imports.push_back("AAMA"); });
  const struct {
    float typed;
    const char* import;
    int16_t kind;
  } kKinds[] = {
      {1.4f, "AutoCAD", 1}, {1.6f, "AAMA", 2},
      {32767, "AAMA", 32767},  // the largest Integer is a kind as any other
      {32768, "AutoCAD", 0},   // no Integer: no kind
  };
  for (const auto& k : kKinds) {
    imports.clear();
    Define("Fil_LoadACAD", {{kStepValue}});
    Type(k.typed);
    EXPECT_EQ(imports, std::vector<std::string>{k.import}) << k.typed;
    EXPECT_EQ(p_->command.DxfImportKind, k.kind) << k.typed;
  }
}

// The picture command saves through the print window's saver; without one
// it is refused, and no other command of the empty family saves.
TEST_F(CommandTest, ThePictureIsSavedByItsSaverOnly) {
  static int saved;
  saved = 0;
  Define("Lpt_SavePict", {{kStepPoint}});
  Pick(1, 5, 5);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].first, 1000);
  EXPECT_NE(messages_[0].second.find("Lpt_SavePict"), std::string::npos);
  RegisterExecutor(*p_, ExecutorId::SavePrintPicture, [](Program&) { ++saved; });
  messages_.clear();
  Define("Lpt_SavePict", {{kStepPoint}});
  Pick(1, 5, 5);
  EXPECT_EQ(saved, 1);
  EXPECT_TRUE(messages_.empty());
  Define("Lpt_InputPictLw", {{kStepValue}, {kStepValue}});
  Type(40);
  Type(30);
  Define("Lpt_Unknown", {{kStepValue}});
  Type(1);
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(Journal(), "");
}

// The seam watch sees the outline before every piece command that runs and
// follows it after; the other families' commands leave it alone.
TEST_F(CommandTest, EveryPieceCommandRunsInsideTheSeamWatch) {
  static std::vector<std::string> calls;
  RegisterPieceEditWatch(
      *p_, [](Program&) { calls.push_back("before"); }, [](Program&) { calls.push_back("after"); });
  RegisterExecutor(*p_, ExecutorId::RunPcsCommand, [](Program&) { calls.push_back("run"); });
  RegisterExecutor(*p_, ExecutorId::RunDimCommand, [](Program&) { calls.push_back("run"); });
  RegisterExecutor(*p_, ExecutorId::RunDartCommand, [](Program&) { calls.push_back("run"); });
  const struct {
    const char* name;
    std::vector<std::string> want;
  } kCases[] = {
      {"Pcs_Test", {"before", "run", "after"}},
      {"Dat_Test", {"before", "run", "after"}},
      {"Dim_Test", {"run"}},
  };
  for (const auto& c : kCases) {
    calls.clear();
    Define(c.name, {{kStepValue}});
    Type(1);
    EXPECT_EQ(calls, c.want) << c.name;
  }
}

// ---- Refusals ------------------------------------------------------------------

TEST_F(CommandTest, BusyModeRefusesWithItsMessage) {
  const struct {
    int16_t mode;
    int16_t message;
  } kModes[] = {{kBusyPieceConstruction, 11}, {kBusyCurveCreation, 12}, {kBusyDigitizing, 13}};
  UseWindows({"CreateCrvFrm"});
  for (const auto& m : kModes) {
    messages_.clear();
    p_->command.BusyMode = m.mode;
    ClearCommand(*p_);
    auto& r = p_->command.record;
    r.CommandName = "Dat_OpenDart";
    r.StepCount = 2;
    r.StepKinds[0] = kStepPoint;
    r.StepKinds[1] = kStepValue;
    r.ExtraPrompts = {"First", "Second"};
    r.ExtraPromptCount = 2;  // as the palette's words give them
    StartCommand(*p_);
    ASSERT_EQ(messages_.size(), 1u) << m.mode;
    EXPECT_EQ(messages_[0].first, m.message);
    EXPECT_EQ(r.StepCount, 0) << "no step input is taken";
    ShowStepPrompts(*p_);
    EXPECT_FALSE(p_->command.display.PromptItemVisible[0]) << "the refused command's lines are never shown";
  }
  EXPECT_EQ(calls_, std::vector<std::string>{"Load CreateCrvFrm"}) << "the curve window is shown again";
  EXPECT_EQ(executed_, 0);
  EXPECT_EQ(Journal(), "");
}

// A command refused while a mode holds leaves none of its steps behind once
// the mode has ended: the next command, which has fewer steps and gets its
// second prompt only from an answer, neither shows, checks nor picks by
// them, nor runs their entry operations.
TEST_F(CommandTest, ARefusedCommandLeavesNoStepsForTheNext) {
  const fs::path menu = drive / "ProTamsu" / "DazEdev" / "Menu";
  fs::create_directories(menu);
  fs::copy_file(fs::path(PROTAMSU_WORD_DIR) / "eTamsu.Mnu", menu / "eTamsu.Mnu");
  auto& r = p_->command.record;
  const auto twoSteps = [&] {  // as a palette defines it: the prompt of step 1
    ClearCommand(*p_);
    r.CommandName = "Dat_Two";
    r.StepCount = 2;
    r.StepKinds[0] = r.StepKinds[1] = kStepValue;
    r.StepPrompts[0] = "Depth";
    StartCommand(*p_);
  };
  twoSteps();
  const std::string onItsOwn = p_->command.display.PromptItems[1];
  p_->command.BusyMode = kBusyDigitizing;
  ClearCommand(*p_);
  r.CommandName = "Dat_OpenDart";
  r.StepCount = 3;
  for (size_t i = 0; i < 3; ++i) {
    r.StepKinds[i] = kStepValue, r.StepChecks[i] = "> 0";
    r.StepOps[i] = 21, r.StepPickModes[i] = "Snap End";
  }
  r.StepPrompts = {"Tip", "Leg", "Width"};
  StartCommand(*p_);
  ASSERT_EQ(r.StepCount, 0);
  p_->command.BusyMode = kBusyNone;
  twoSteps();
  EXPECT_EQ(p_->command.display.PromptItems[1], onItsOwn);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(r.StepChecks[i], "") << i + 1;
    EXPECT_EQ(r.StepOps[i], 0) << i + 1;
    EXPECT_EQ(r.StepPickModes[i], "") << i + 1;
  }
  EXPECT_EQ(r.StepKinds[2], 0);
  EXPECT_EQ(r.StepPrompts[2], "");
}

TEST_F(CommandTest, PromptsOfTheStepsAndTheExtraLines) {
  const struct {
    int16_t steps, current, extra;
    const char* status;        // panel 1 of OpMess
    std::vector<std::string> items;  // the visible items of the prompt list, in order
  } kCases[] = {
      {2, 2, 0, "2' Leg", {"1' Tip", "2' Leg"}},
      {1, 1, 3, "1' Tip", {"1' Tip", "   Second", "   Third"}},
      {-1, 1, 0, "Tip", {}},  // the digitizing display: no numbered prompt, no items
      {0, 1, 2, "First", {"   First", "   Second"}},
  };
  auto& r = p_->command.record;
  auto& d = p_->command.display;
  for (const auto& c : kCases) {
    r.StepPrompts[0] = "Tip";
    r.StepPrompts[1] = "Leg";
    r.ExtraPrompts = {"First", "Second", "Third", "Fourth"};
    r.StepCount = c.steps;
    r.CurrentStep = c.current;
    r.ExtraPromptCount = c.extra;
    ShowStepPrompts(*p_);
    EXPECT_EQ(d.StatusPrompt, c.status) << c.steps;
    std::vector<std::string> items;
    for (int i = 0; i < kMaxSteps; ++i)
      if (d.PromptItemVisible[i]) items.push_back(d.PromptItems[i]);
    EXPECT_EQ(items, c.items) << c.steps;
    EXPECT_EQ(r.ExtraPromptCount, 0) << "shown once";
  }
  r.StepCount = 0;
}

// A step whose prompt the answer to an earlier step gives waits for that
// answer: the last earlier step that rewrites the steps after it, else the
// step just before.
TEST_F(CommandTest, APromptNotYetGivenNamesTheStepThatGivesIt) {
  const fs::path menu = drive / "ProTamsu" / "DazEdev" / "Menu";
  fs::create_directories(menu);
  fs::copy_file(fs::path(PROTAMSU_WORD_DIR) / "eTamsu.Mnu", menu / "eTamsu.Mnu");
  const struct {
    std::vector<const char*> modes;
    std::vector<std::string> items;
  } kCases[] = {
      {{"", "", "", ""}, {"1' Tip", "2' Leg", "3' Asked once step 2 is answered", "4' Asked once step 3 is answered"}},
      {{"Mirror Angle", "", "", ""},
       {"1' Tip", "2' Leg", "3' Asked once step 1 is answered", "4' Asked once step 1 is answered"}},
      {{"Mirror Line", "Arc Section", "", ""},
       {"1' Tip", "2' Leg", "3' Asked once step 2 is answered", "4' Asked once step 2 is answered"}},
  };
  auto& r = p_->command.record;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.modes[0] + std::string("/") + c.modes[1]);
    r.StepCount = 4;
    r.CurrentStep = 1;
    r.StepPrompts = {};
    r.StepPrompts[0] = "Tip";
    r.StepPrompts[1] = "Leg";
    for (size_t i = 0; i < c.modes.size(); ++i) r.StepPickModes[i] = c.modes[i];
    ShowStepPrompts(*p_);
    std::vector<std::string> items;
    for (int i = 0; i < kMaxSteps; ++i)
      if (p_->command.display.PromptItemVisible[i]) items.push_back(p_->command.display.PromptItems[i]);
    EXPECT_EQ(items, c.items);
  }
  r.StepCount = 0;
}

TEST_F(CommandTest, ARefusalBringsBackThePaletteOfThePieceUnderConstruction) {
  const struct {
    const char* building;  // the command that began the construction
    bool paletteShown;
    int16_t want;  // menu code of the palette shown again; 0 none
  } kCases[] = {
      {"Pcs_Build", false, 5000}, {"Pcs_Build", true, 0}, {"EsPcs_Build", false, 2200}, {"Dat_Build", false, 0},
  };
  // The shell's tool-form manager as the engine sees it.
  static std::vector<int16_t> shown;
  static bool paletteShown;
  for (int16_t code : {int16_t{5000}, int16_t{2200}})
    RegisterToolForm(
        *p_, code, [](Program&, int16_t menuCode) { shown.push_back(menuCode); },
        [](Program&, int16_t) { return paletteShown; });
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.building);
    shown.clear();
    paletteShown = c.paletteShown;
    p_->command.BusyMode = kBusyNone;
    Define(c.building, {{kStepPoint}});
    p_->command.BusyMode = kBusyPieceConstruction;
    Define("Pt_Absolute", {{kStepPoint}});
    EXPECT_EQ(shown, c.want ? std::vector<int16_t>{c.want} : std::vector<int16_t>{});
    EXPECT_EQ(p_->command.record.StepCount, 0);
  }
  p_->command.BusyMode = kBusyNone;
  p_->command.FontDialogOpen = 1;  // the font choice is open: ignored without a message
  messages_.clear();
  static int opened;
  opened = 0;
  RegisterStepOperation(*p_, 21, [](Program&, int16_t) { ++opened; });
  Define("Pt_Absolute", {{kStepPoint, 21}});
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(opened, 0) << "not even the first step's entry operation";
  EXPECT_EQ(p_->command.display.StatusPrompt, "");
  EXPECT_EQ(p_->command.record.CommandPrefix, "Dat") << "not begun";
}

TEST_F(CommandTest, MissingExecutorRefusesAndJournalsNothing) {
  Define("Dim_Length", {{kStepPoint}});
  Pick(1, 0, 0);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].first, 1000);
  EXPECT_NE(messages_[0].second.find("Dim_Length"), std::string::npos);
  EXPECT_EQ(Journal(), "");
  EXPECT_EQ(p_->command.MacroLayer, 8) << "the next command is journaled again";
}

TEST_F(CommandTest, HelpModeExplainsAndTheNextCommandIsStillJournaled) {
  p_->os = os.get();
  platform::ui::Register(t.ui, "Hp", [](platform::ui::Form& f) { f.Add(platform::ui::Kind::Label, "SaveName"); });
  platform::ui::Form& hp = platform::ui::Load(t.ui, "Hp");
  p_->command.HelpWindowVisible = true;
  Define("Dat_OpenDart", {{kStepValue}});
  EXPECT_EQ(messages_.size(), 0u) << "explained, not refused";
  EXPECT_EQ(hp.Get("SaveName").caption, "Dat_OpenDart");
  EXPECT_EQ(p_->command.display.StatusPrompt, "") << "not started";
  auto& r = p_->command.record;
  r.CommandName = "Dat_Mirror";  // a step-less button
  BeginCommand(*p_);
  ExecuteCommand(*p_);
  EXPECT_EQ(executed_, 0);
  EXPECT_EQ(hp.Get("SaveName").caption, "Dat_Mirror") << "the step-less button is explained too";

  p_->command.HelpWindowVisible = false;
  Define("Dat_Test", {{kStepValue}});
  Type(7);
  EXPECT_EQ(Journal(), "0,\"Dat_Test\",1,0,14\r\n3,7\r\n");
}

TEST_F(CommandTest, AJournalThatCannotBeWrittenIsReportedNotThrown) {
  fs::remove_all(temp);
  Define("Dat_Test", {{kStepValue}});
  p_->command.input.KeepPickNumbers = 1;  // as an executor that renumbered sets it
  Type(1);
  EXPECT_EQ(p_->command.input.KeepPickNumbers, 0) << "the next command journals current numbers again";
  CurrentObject() = 104;
  Define("Pcs_Pick", {{kStepPoint}});  // journals the release of the piece
  ASSERT_EQ(messages_.size(), 2u);
  EXPECT_EQ(messages_[0].first, 1000);
  EXPECT_EQ(messages_[1].first, 1000);
  EXPECT_EQ(CurrentObject(), 0);
  EXPECT_EQ(p_->command.MacroLayer, 8);
  EXPECT_EQ(p_->command.record.CommandName, "Pcs_Pick") << "the new command still starts";
}

// A disk that fills in the middle of a command's journal lines (a file size
// limit stands in): the journal keeps its old length, so the next command's
// lines do not run on from half a line, and the failure is told.
TEST_F(CommandTest, AJournalAppendOnAFullDiskLeavesNoHalfLine) {
  const fs::path journal = platform::HostPath(store::LayerMacroFile(8));
  const auto ReadHost = [](const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string before = ReadHost(journal);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = before.size() + 5;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  Define("Dat_Test", {{kStepValue}});
  Type(1);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].first, 1000);
  EXPECT_EQ(ReadHost(journal), before);
  Define("Dat_Test", {{kStepValue}});
  Type(2);
  const std::string after = ReadHost(journal);
  ASSERT_GT(after.size(), before.size());
  EXPECT_EQ(after.substr(0, before.size()), before);
  EXPECT_EQ(after.substr(before.size(), 1), "0") << "a whole command line follows: " << after.substr(before.size());
}

TEST_F(CommandTest, AFailedWriteKeepsTheNumberTheUndoListAndTheFormulaList) {
  p_->shell.UndoWindowOpen = 1;
  p_->shell.FormulaWindowOpen = 1;
  // A folder where the journal file should be: it cannot be opened, even by root.
  const fs::path journal = platform::HostPath(store::LayerMacroFile(8));
  const fs::path kept = journal.string() + ".kept";
  fs::rename(journal, kept);
  fs::create_directory(journal);
  Define("Dat_Test", {{kStepValue}});
  Type(1);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].first, 1000);
  EXPECT_EQ(p_->layers.LayerCommandCount[8], 13);
  EXPECT_TRUE(p_->command.UndoCommandList.empty());
  EXPECT_TRUE(p_->formulas.FormulaEntries.empty());

  fs::remove(journal);
  fs::rename(kept, journal);
  Define("Dat_Test", {{kStepValue}});
  Type(2);
  EXPECT_EQ(p_->layers.LayerCommandCount[8], 14);
  EXPECT_EQ(p_->command.UndoCommandList, (std::vector<std::string>{"14:Dat_Test"}));
  EXPECT_EQ(p_->formulas.FormulaEntries, (std::vector<std::string>{"14:2"}));
  EXPECT_EQ(Journal(), "0,\"Dat_Test\",1,0,14\r\n3,2\r\n");
}

}  // namespace
}  // namespace tamsu::command
