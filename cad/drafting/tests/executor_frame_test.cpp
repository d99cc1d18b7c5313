// The executor frame: dispatch by prefix and verb, the refusal of what it
// does not know, the parameter records and the palette-button handler.
#include "cad/drafting/executor_frame.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>
#include <vector>

#include "cad/drafting/tests/drafting_fixture.h"
#include "cad/words/messages.h"

namespace tamsu::drafting {
namespace {

using testing::DraftingTest;

// A test family standing in for a built one: its verb "Make" makes a point
// at step 1, "Fail" finds no solution after journaling a side.
bool TestBranch(Program& p) {
  static constexpr VerbRow kVerbs[] = {
      {"Make", [](Program& q, FinalElement& f) {
         f.x = StepPoint(q, 1).x;
         f.y = StepPoint(q, 1).y;
         return true;
       }},
      {"Fail", [](Program& q, FinalElement&) {
         EXPECT_TRUE(KeepMacroParameters(q, -11, {1}));
         return false;
       }},
  };
  FinalElement f;
  if (!RunVerb(p, kVerbs, f)) return false;
  return !f.pending || MakePoint(p, 21, f.x, f.y, 0) != 0;
}

struct FrameTest : DraftingTest {
  void SetUp() override {
    DraftingTest::SetUp();
    RegisterFamilyBranch(p, GeoPatFamily::Pattern, TestBranch);
  }
  static constexpr PaletteButton Button(std::string_view command) {
    return {.control = "Test", .caption = "", .command = command, .steps = {{{command::kStepPoint}}}};
  }
};

TEST_F(FrameTest, WhatTheExecutorDoesNotKnowIsRefusedAndNotJournaled) {
  RegisterFamilyBranch(p, GeoPatFamily::Pattern, nullptr);
  for (std::string_view command : {"Pat_Make", "Sgm_Absolute"}) {  // families not built
    messages.clear();
    Press(Button(command));
    run.Type("1,2");
    EXPECT_EQ(messages, std::vector<int16_t>{1000}) << command;
    EXPECT_TRUE(Points().empty());
    EXPECT_TRUE(NewLines().empty()) << command;
  }
  RegisterFamilyBranch(p, GeoPatFamily::Pattern, TestBranch);
  messages.clear();
  Press(Button("Pat_Unknown"));  // a verb the family does not have
  run.Type("1,2");
  EXPECT_EQ(messages, std::vector<int16_t>{1000});
  EXPECT_TRUE(NewLines().empty());
  // A prefix of no family, handed over directly.
  auto& r = p.command.record;
  r.CommandName = "Xyz_Make";
  r.CommandPrefix = "Xyz";
  r.CommandVerb = "Make";
  r.CommandDone = 0;
  RunGeoPatCommand(p);
  EXPECT_EQ(r.CommandDone, 0);
  EXPECT_EQ(p.command.MacroLayer, 0);
}

TEST_F(FrameTest, ParameterRecordsStandBeforeTheCommandAndOnlyLive) {
  Press(Button("Pat_Fail"));
  run.Type("1,2");
  Press(Button("Pat_Make"));
  run.Type("1,2");
  EXPECT_EQ(NewLines(), (std::vector<std::string>{"-11,1", "0,\"Pat_Make\",1,0,1", "101,1,2,\"1,2\""}));
  EXPECT_EQ(p.drafting.MacroParameters[0], 1);
  ASSERT_EQ(Points().size(), 1u);

  // In a replay the slots stay as the replay set them and nothing is written.
  const size_t before = run.Journal().size();
  p.drafting.MacroParameters[0] = -1;
  p.command.ReplayState = {1, 1};
  auto& r = p.command.record;
  r.CommandName = "Pat_Fail";
  r.CommandPrefix = "Pat";
  r.CommandVerb = "Fail";
  RunGeoPatCommand(p);
  EXPECT_EQ(p.drafting.MacroParameters[0], -1);
  EXPECT_EQ(run.Journal().size(), before);
  p.command.ReplayState = {0, 0};

  // Off a journaled layer: the slots are set, no record written.
  command::SelectLayer(p, 3, 0);
  Press(Button("Pat_Fail"));
  run.Type("1,2");
  EXPECT_EQ(p.drafting.MacroParameters[0], 1);
  command::SelectLayer(p, 8, 0);
  EXPECT_EQ(run.Journal().size(), before);
}

// A row's steps are its leading steps of a kind: a row with none has none.
TEST_F(FrameTest, ARowCountsItsLeadingSteps) {
  constexpr int16_t P = command::kStepPoint, V = command::kStepValue;
  const struct {
    std::array<PaletteStep, command::kMaxSteps> steps;
    int16_t count;
  } kCases[] = {
      {{}, 0},
      {{{{P}}}, 1},
      {{{{V}, {P}, {P}}}, 3},
      {{{{P}, {}, {P}}}, 1},  // the steps after a gap are none of the row's
  };
  for (const auto& c : kCases) {
    PaletteButton b = Button("Pat_Make");
    b.steps = c.steps;
    EXPECT_EQ(StepCountOf(b), c.count);
  }
}

// A picture button shows its picture in the help window's icon; a row that
// asks for a pre-selected text first has the text picked.
TEST_F(FrameTest, APressedButtonShowsItsPictureAndAsksForItsPreselection) {
  namespace ui = platform::ui;
  ui::Register(t.ui, "Hp", [](ui::Form& f) { f.Add(ui::Kind::Image, "ImageIcon"); });
  ui::Load(t.ui, "Hp");
  RunPaletteButton(p, Button("Pat_Make"), "Picture\\BtnMake.png");
  EXPECT_EQ(ui::FindForm(p.os->windows, "Hp")->Find("ImageIcon")->picture, "Picture\\BtnMake.png");
  EXPECT_EQ(p.command.record.CommandName, "Pat_Make");

  PaletteButton text = Button("Pat_Make");
  text.preselect = 4;
  Press(text);
  EXPECT_EQ(p.command.record.CommandName, "Tex_SelTex") << "the text is picked first";
}

// While the seam width to keep is asked, from its first step on, another
// button is refused with message 393 and the question stays.
TEST_F(FrameTest, AButtonWaitsForTheSeamWidthToKeep) {
  auto& r = p.command.record;
  for (std::string_view command : {"Cut_KeepSeam", "Fac_KeepSeam"}) {
    command::ClearCommand(p);
    r.CommandName = std::string(command);
    r.CurrentStep = 1;
    messages.clear();
    Press(Button("Pat_Make"));
    EXPECT_EQ(messages, std::vector<int16_t>{words::kMsgKeepSeamAsked}) << command;
    EXPECT_EQ(r.CommandName, command);
  }
  command::ClearCommand(p);
  r.CommandName = "Cut_KeepSeam";  // not running yet
  r.CurrentStep = 0;
  messages.clear();
  Press(Button("Pat_Make"));
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(r.CommandName, "Pat_Make");
}

TEST_F(FrameTest, NoValueThatIsNotFiniteReachesTheStore) {
  EXPECT_EQ(MakePoint(p, 21, std::numeric_limits<float>::quiet_NaN(), 0, 0), 0);
  EXPECT_EQ(MakePoint(p, 21, 0, std::numeric_limits<float>::infinity(), 0), 0);
  EXPECT_EQ(MakeVertex(p, 31, 0, 0, -std::numeric_limits<float>::infinity(), 1), 0);
  EXPECT_TRUE(Points().empty());
  EXPECT_NE(MakePoint(p, 21, 1, 2, 0), 0);
}

}  // namespace
}  // namespace tamsu::drafting

namespace tamsu::drafting {
namespace {

// The layer's point and object numbers stop at 32767: the element is
// refused with message 16, the command is not done and not journaled.
TEST_F(FrameTest, ALayerWhoseNumbersAreUsedUpRefusesTheElement) {
  for (bool object : {false, true}) {
    messages.clear();
    auto& counter = object ? p.layers.LayerObjectCounter[8] : p.layers.LayerPointCounter[8];
    counter = 32767;
    p.store.CurrentObject = 0;
    p.store.StoreFullWarned = 0;  // message 16 is shown once until an element is made again
    if (object) {
      EXPECT_EQ(MakeVertex(p, store::ElemCircleVertex, 0, 0, 1, 1), 0);
    } else {
      Press(Button("Pat_Make"));
      run.Type("1,2");
      EXPECT_TRUE(Points().empty());
      EXPECT_TRUE(NewLines().empty());
      EXPECT_EQ(p.command.record.CommandDone, 0);
    }
    EXPECT_EQ(counter, 32767);
    EXPECT_EQ(messages, std::vector<int16_t>{16}) << object;
    counter = 0;
  }
}

}  // namespace
}  // namespace tamsu::drafting
