// Replay of the commands that decide a side or round a value: re-issued with
// MacroParameters as the replay fills them from the journal, each makes the
// element of the live run although its picks would now choose the other
// one, and writes no record.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "cad/drafting/easy_palette.h"
#include "cad/drafting/palettes.h"
#include "cad/drafting/segment_palette.h"
#include "cad/drafting/tests/drafting_fixture.h"
#include "cad/grading/replay.h"
#include "cad/store/layers.h"
#include "cad/words/messages.h"
#include "platform/paths.h"
#include "testing/full_disk.h"
#include "testing/replay_harness.h"

namespace tamsu::drafting {
namespace {

using testing::DraftingTest;

struct Step {
  float x = 0, y = 0;
  int element = -1;  // index into the case's elements; -1 no pick
};
struct Elem {
  int16_t type;
  float x, y, v;
};

struct ReplaySidesTest : DraftingTest {
  std::vector<int16_t> made;

  // Sets the inputs and runs the command; the last point-list element, or
  // nothing when no element was made.
  bool Issue(std::string_view name, std::array<float, 3> values, std::array<Step, 3> steps, std::array<float, 3>& out) {
    auto& in = p.command.input;
    for (size_t i = 0; i < 3; ++i) {
      in.StepValue[i] = values[i];
      in.StepX[i] = steps[i].x;
      in.StepY[i] = steps[i].y;
      in.StepPickElement[i] = steps[i].element < 0 ? int16_t{0} : made[static_cast<size_t>(steps[i].element)];
    }
    auto& r = p.command.record;
    r.CommandName = std::string(name);
    r.CommandPrefix = r.CommandName.substr(0, r.CommandName.find('_'));
    r.CommandVerb = r.CommandName.substr(r.CommandName.find('_') + 1);
    r.CommandDone = 0;
    const size_t before = Points().size();
    RunGeoPatCommand(p);
    const std::vector<int16_t> pts = Points();
    if (r.CommandDone == 0 || pts.size() != before + 1) return false;
    const int16_t e = pts.back();
    out = {p.store.ElemX[e], p.store.ElemY[e], p.store.ElemValue[e]};
    store::DeletePoint(p, e);
    return true;
  }
};

TEST_F(ReplaySidesTest, TheJournaledSidesHoldAgainstThePicks) {
  const struct {
    std::string_view command;
    std::vector<Elem> elements;
    std::array<float, 3> values;
    std::array<Step, 3> live, moved;  // the live picks, and picks on the other side
  } kCases[] = {
      {"Ln_ItvPara", {{22, 0, 1, 5}}, {10}, {{{}, {3, 6, 0}}}, {{{}, {3, 4, 0}}}},
      {"Ln_AngTan", {{23, 0, 0, 5}}, {0}, {{{}, {0, 5.1f, 0}}}, {{{}, {0, -5.1f, 0}}}},
      {"Ln_PosTan", {{23, 0, 0, 5}}, {}, {{{10, 0}, {0, 5, 0}}}, {{{10, 0}, {0, -5, 0}}}},
      {"Ln_Tan2Cir", {{23, 0, 0, 1}, {23, 4, 0, 1}}, {}, {{{0, 1, 0}, {4, 1, 1}}}, {{{0, -1, 0}, {4, -1, 1}}}},
      {"Cr_CntTan", {{23, 30, 0, 2}}, {}, {{{20, 0}, {28, 0, 0}}}, {{{20, 0}, {32, 0, 0}}}},
      {"Cr_RadPosTan", {{23, 30, 0, 2}}, {5}, {{{}, {20, 0}, {30, 2, 0}}}, {{{}, {20, 0}, {30, -2, 0}}}},
      {"Cr_RadTanLnCr", {{22, 0, 1, 0}, {22, 1, 0, 0}}, {1}, {{{}, {3, 0, 0}, {0, 3, 1}}}, {{{}, {3, 0, 0}, {0, -3, 1}}}},
      {"Pt_RelDeg15Hyp", {}, {2}, {{{}, {0, 0}, {10, 1}}}, {{{}, {0, 0}, {1, 10}}}},
  };
  for (const auto& c : kCases) {
    for (int16_t e : Points()) store::DeletePoint(p, e);
    made.clear();
    for (const Elem& e : c.elements) made.push_back(store::AddPoint(p, e.type, e.x, e.y, e.v, 0));
    std::array<float, 3> live{}, other{}, replayed{};
    ASSERT_TRUE(Issue(c.command, c.values, c.live, live)) << c.command;
    const std::array<int16_t, 3> sides = p.drafting.MacroParameters;
    ASSERT_TRUE(Issue(c.command, c.values, c.moved, other)) << c.command;
    EXPECT_NE(live, other) << c.command;  // the picks alone choose the other element

    p.command.ReplayState = {1, 1};
    p.drafting.MacroParameters = sides;
    const size_t lines = run.Journal().size();
    ASSERT_TRUE(Issue(c.command, c.values, c.moved, replayed)) << c.command;
    EXPECT_EQ(replayed, live) << c.command;
    EXPECT_EQ(run.Journal().size(), lines) << c.command;
    p.command.ReplayState = {0, 0};
  }
}

// A record the journal cannot take (a folder in the journal's place, or the
// disk full a few bytes on, inside the record): the error is told once, the
// command is refused with the drawing and the journal as they were, and the
// journal replays to what the live run left.
struct RefusedRecordTest : DraftingTest {
  protamsu::testing::ReplayHarness replay{p};
  void SetUp() override {
    DraftingTest::SetUp();
    grading::RegisterReplayRecords(p);
    p.layers.LayerInUse[8] = 1;
  }
  using PressButton = void (*)(Program&, std::string_view);
  struct Press {
    PressButton button;
    std::string_view control;
    std::vector<std::string_view> inputs;  // typed, or "@x,y" clicked
  };
  void Input(std::string_view in) {
    if (in.front() == '@') {
      const size_t comma = in.find(',');
      run.Click(std::stof(std::string(in.substr(1, comma - 1))), std::stof(std::string(in.substr(comma + 1))));
    } else {
      run.Type(in);
    }
  }
  void Run(const Press& press, size_t leave = 0) {
    press.button(p, press.control);
    for (size_t i = 0; i + leave < press.inputs.size(); ++i) Input(press.inputs[i]);
  }
  std::filesystem::path JournalPath() const { return platform::HostPath(store::LayerMacroFile(8)); }
};

void PointButton(Program& p, std::string_view c) { PressPaletteButton(p, "PtFrm", c); }
void LineCircleButton(Program& p, std::string_view c) { PressPaletteButton(p, "LnCrFrm", c); }
void SegmentButton(Program& p, std::string_view c) { PressSegmentButton(p, c); }

TEST_F(RefusedRecordTest, ACommandWhoseRecordTheJournalRefusesChangesNothing) {
  using P = Press;
  const P xAxis{LineCircleButton, "Xaxis", {}}, yAxis{LineCircleButton, "Yaxis", {}};
  const struct {
    const char* what;
    std::vector<P> before;  // journaled as usual
    P refused;             // its record meets the fault
  } kCases[] = {
      {"a rounded direction", {}, {PointButton, "RelDeg15Hyp", {"2", "0,0", "10,1"}}},
      {"a parallel's side", {xAxis}, {LineCircleButton, "ItvPara", {"10", "@3,0.5"}}},
      {"a tangent circle's side",
       {{LineCircleButton, "RadCnt", {"2", "30,0"}}},
       {LineCircleButton, "CntTan", {"20,0", "@28.1,0"}}},
      {"a fillet circle's sides", {xAxis, yAxis}, {LineCircleButton, "RadTanLnCr", {"1", "@3,0", "@0,3"}}},
      {"a segment's sides", {xAxis, yAxis}, {SegmentButton, "Equiangular", {"2", "@5,0", "@0,5"}}},
      {"an easy rectangle's quadrant", {}, {PressEasyPieceButton, "RectangleDist", {"0,0", "-1,-1", "2", "3"}}},
  };
  for (const auto& c : kCases) {
    for (const bool folder : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (folder ? ", a folder in the journal's place" : ", the disk full"));
      command::ClearCommand(p);
      store::ResetElementStore(p, 0);
      command::SelectLayer(p, 8, 0);
      std::filesystem::remove(JournalPath());
      store::WriteLayerMacroHeader(p);
      for (const P& b : c.before) {
        Run(b);
        command::ClearCommand(p);
      }
      const std::string drawing = store::DumpStore(p);
      const std::vector<std::string> journal = run.Journal();
      messages.clear();
      Run(c.refused, 1);  // the last input runs the command: the fault waits for it
      const std::filesystem::path file = JournalPath(), aside = file.string() + ".kept";
      const auto length = static_cast<rlim_t>(std::filesystem::file_size(file));
      if (folder) {
        std::filesystem::rename(file, aside);
        std::filesystem::create_directory(file);
      }
      {
        const protamsu::testing::FullDisk full(length + 3, !folder);
        Input(c.refused.inputs.back());
      }
      if (folder) {
        std::filesystem::remove(file);
        std::filesystem::rename(aside, file);
      }
      command::ClearCommand(p);
      EXPECT_EQ(messages, std::vector<int16_t>{words::kMsgPreparedError});
      EXPECT_EQ(store::DumpStore(p), drawing);
      EXPECT_EQ(run.Journal(), journal);
      const auto o = replay.LiveAgainstReplay();
      EXPECT_EQ(o.replayed, o.live);
      EXPECT_EQ(o.ring, "");
    }
  }
}

}  // namespace
}  // namespace tamsu::drafting
