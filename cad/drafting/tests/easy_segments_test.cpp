// The easy segments and curves through the easy-piece palette: each command's
// strokes, the decisions it journals (-11, -12, -21, -3, -2), the refusal of
// a segment without length, the removal rule, and every journal replayed
// to the same store.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "cad/drafting/easy_palette.h"
#include "cad/drafting/easy_segments.h"
#include "cad/drafting/tests/drafting_fixture.h"
#include "cad/geomutil/check_rules.h"
#include "cad/grading/replay.h"
#include "cad/pieces/piece_commands.h"
#include "testing/replay_harness.h"

namespace tamsu::drafting {
namespace {

using testing::DraftingTest;

struct Vx {
  int16_t type;
  float x, y, value;
  bool operator==(const Vx&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Vx& v) {
  return o << "{" << v.type << " (" << v.x << ", " << v.y << ") " << v.value << "}";
}

struct EasyTest : DraftingTest {
  protamsu::testing::ReplayHarness replay{p};
  void SetUp() override {
    DraftingTest::SetUp();
    grading::RegisterReplayRecords(p);
    p.layers.LayerInUse[8] = 1;
    p.settings.CurveSectionCount = 3;
  }
  // Presses the button and answers its steps: "x,y" typed, "@x,y" clicked.
  void Run(std::string_view control, std::initializer_list<std::string_view> inputs) {
    PressEasyPieceButton(p, control);
    for (std::string_view in : inputs) {
      if (in.starts_with("@")) {
        const std::string s(in.substr(1));
        const size_t comma = s.find(',');
        const int16_t kept = p.viewScale.SnapMode;
        p.viewScale.SnapMode = 0;
        run.Click(std::stof(s.substr(0, comma)), std::stof(s.substr(comma + 1)));
        p.viewScale.SnapMode = kept;
      } else {
        run.Type(in);
      }
    }
  }
  std::vector<Vx> Made() const {
    std::vector<Vx> out;
    for (int16_t e : Points()) out.push_back({p.store.ElemType[e], p.store.ElemX[e], p.store.ElemY[e], p.store.ElemValue[e]});
    return out;
  }
  // The parameter records among the new journal lines.
  std::vector<std::string> Records() const {
    std::vector<std::string> out;
    for (const std::string& l : NewLines())
      if (l.starts_with("-1") || l.starts_with("-2") || l.starts_with("-3")) out.push_back(l);
    return out;
  }
  void ExpectReplayGivesTheSame(const char* what) {
    const auto o = replay.LiveAgainstReplay();
    EXPECT_EQ(o.replayed, o.live) << what;
    EXPECT_EQ(o.again, o.live) << what;
    EXPECT_EQ(o.ring, "") << what;
  }
  // Messages other than the previews of other parts answering not built yet.
  size_t Refusals() const {
    size_t n = 0;
    for (int16_t m : messages) n += m != 135;
    return n;
  }
  void Fresh() {
    command::ClearCommand(p);
    store::DrawLayerElements(p, 0);
    auto& l = p.layers;
    l.LayerPointCounter[8] = l.LayerObjectCounter[8] = l.LayerCommandCount[8] = 0;
    l.LayerInUse[8] = 1;
    std::filesystem::remove(temp / "Layer8.Mac");
    store::WriteLayerMacroHeader(p);
    header = run.Journal();
    messages.clear();
  }
};

constexpr int16_t S = store::ElemEasySegmentVertex, Cv = store::ElemEasyCurveVertex;

TEST_F(EasyTest, SegmentCommandsMakeTheirStrokesAndJournalTheirDecisions) {
  const struct {
    const char* what;
    std::vector<std::pair<std::string_view, std::vector<std::string_view>>> presses;
    std::vector<Vx> made;  // the last press's vertices after the earlier ones' (which come first)
    std::vector<std::string> records;
  } kCases[] = {
      {"PtPtEsSg", {{"PtPtEsSg", {"0,0", "3,4"}}}, {{S, 0, 0, 0}, {S, 3, 4, 1}}, {}},
      {"PtPtEsSg repeats from its first point",
       {{"PtPtEsSg", {"0,0", "3,4", "1,1", "1,5"}}},
       {{S, 0, 0, 0}, {S, 3, 4, 1}, {S, 1, 1, 0}, {S, 1, 5, 1}},
       {}},
      {"PtPtDist", {{"PtPtDist", {"0,0", "3,4", "10"}}}, {{S, 0, 0, 0}, {S, 6, 8, 1}}, {}},
      {"PtPtDist repeats from its first point",
       {{"PtPtDist", {"0,0", "3,4", "10", "1,1", "1,2", "3"}}},
       {{S, 0, 0, 0}, {S, 6, 8, 1}, {S, 1, 1, 0}, {S, 1, 4, 1}},
       {}},
      {"HrznVrtcEsSg equal: vertical", {{"HrznVrtcEsSg", {"0,0", "2,2"}}}, {{S, 0, 0, 0}, {S, 0, 2, 1}}, {}},
      {"HrznVrtcEsSg horizontal", {{"HrznVrtcEsSg", {"0,0", "3,2"}}}, {{S, 0, 0, 0}, {S, 3, 0, 1}}, {}},
      {"HrznVrtcDist left", {{"HrznVrtcDist", {"0,0", "-5,1", "4"}}}, {{S, 0, 0, 0}, {S, -4, 0, 1}}, {"-11,3"}},
      {"HrznVrtcDist down", {{"HrznVrtcDist", {"0,0", "1,-5", "4"}}}, {{S, 0, 0, 0}, {S, 0, -4, 1}}, {"-11,4"}},
      {"RectangleDist",
       {{"RectangleDist", {"0,0", "-1,-1", "2", "3"}}},
       {{S, 0, 0, 0}, {S, -2, 0, 1}, {S, -2, 0, 0}, {S, -2, -3, 1}, {S, -2, -3, 0}, {S, 0, -3, 1}, {S, 0, -3, 0}, {S, 0, 0, 1}},
       {"-11,3"}},
      {"AngHypEsSg left side, length 0 is the base's",
       {{"AngHypEsSg", {"0,0", "10,0", "5,5", "90", "0"}}},
       {{S, 0, 0, 0}, {S, 0, 10, 1}},
       {"-11,1"}},
      {"AngHypEsSg right side, the turn past 180 degrees",
       {{"AngHypEsSg", {"0,0", "10,0", "5,-5", "90", "0"}}},
       {{S, 0, 0, 0}, {S, 0, -10, 1}},
       {"-11,-1"}},
      {"TwoDist below", {{"TwoDist", {"0,0", "6,0", "3,-1", "5", "5"}}}, {{S, 0, 0, 0}, {S, 3, -4, 1}, {S, 6, 0, 0}, {S, 3, -4, 1}}, {"-11,2"}},
      {"CpyParaDist",
       {{"PtPtEsSg", {"0,0", "10,0"}}, {"CpyParaDist", {"@5,0", "5,-3", "2"}}},
       {{S, 0, 0, 0}, {S, 10, 0, 1}, {S, 0, -2, 0}, {S, 10, -2, 1}},
       {"-11,-1"}},
      {"CpyParaEsSg through a point",
       {{"PtPtEsSg", {"0,0", "10,0"}}, {"CpyParaEsSg", {"@5,0", "3,-3"}}},
       {{S, 0, 0, 0}, {S, 10, 0, 1}, {S, 0, -3, 0}, {S, 10, -3, 1}},
       {}},
      {"CpyParaEsSg of a slant segment: its ends' feet on the parallel",
       {{"PtPtEsSg", {"0,0", "10,10"}}, {"CpyParaEsSg", {"@5,5", "0,4"}}},
       {{S, 0, 0, 0}, {S, 10, 10, 1}, {S, -2, 2, 0}, {S, 8, 12, 1}},
       {}},
      {"AlongDist at the second vertex, beyond",
       {{"PtPtEsSg", {"0,0", "10,0"}}, {"AlongDist", {"@10,0", "15,0", "3"}}},
       {{S, 0, 0, 0}, {S, 10, 0, 1}, {S, 10, 0, 0}, {S, 13, 0, 1}},
       {"-12,1,-1"}},
      {"AlongDist at the first vertex, along",
       {{"PtPtEsSg", {"0,0", "10,0"}}, {"AlongDist", {"@0,0", "5,1", "3"}}},
       {{S, 0, 0, 0}, {S, 10, 0, 1}, {S, 0, 0, 0}, {S, 3, 0, 1}},
       {"-12,0,1"}},
      {"AlongDist repeats from its vertex",
       {{"PtPtEsSg", {"0,0", "10,0"}}, {"AlongDist", {"@10,0", "15,0", "3", "@0,0", "5,1", "3"}}},
       {{S, 0, 0, 0}, {S, 10, 0, 1}, {S, 10, 0, 0}, {S, 13, 0, 1}, {S, 0, 0, 0}, {S, 3, 0, 1}},
       {"-12,1,-1", "-12,0,1"}},
      {"AlongEsSg repeats from its vertex",
       {{"PtPtEsSg", {"0,0", "10,0"}}, {"AlongEsSg", {"@10,0", "15,0", "@0,0", "5,1"}}},
       {{S, 0, 0, 0}, {S, 10, 0, 1}, {S, 0, 0, 0}, {S, 15, 0, 1}, {S, 0, 0, 0}, {S, 5, 0, 1}},
       {}},
      {"ToEsSg repeats from its point",
       {{"PtPtEsSg", {"-10,3", "10,3"}}, {"ToEsSg", {"0,0", "@4,3", "2,0", "@4,3"}}},
       {{S, -10, 3, 0}, {S, 10, 3, 1}, {S, 0, 0, 0}, {S, 0, 3, 1}, {S, 2, 0, 0}, {S, 2, 3, 1}},
       {}},
      {"ToDist repeats from its point",
       {{"PtPtEsSg", {"-10,3", "10,3"}}, {"ToDist", {"0,0", "@4,3", "5", "2,0", "@4,3", "1"}}},
       {{S, -10, 3, 0}, {S, 10, 3, 1}, {S, 0, 0, 0}, {S, 0, 5, 1}, {S, 2, 0, 0}, {S, 2, 1, 1}},
       {}},
      {"OnDist the nearer crossing",
       {{"PtPtEsSg", {"-10,3", "10,3"}}, {"OnDist", {"0,0", "@4,3", "5"}}},
       {{S, -10, 3, 0}, {S, 10, 3, 1}, {S, 0, 0, 0}, {S, 4, 3, 1}},
       {"-11,1"}},
      {"OnDist repeats from its point",
       {{"PtPtEsSg", {"-10,3", "10,3"}}, {"OnDist", {"0,0", "@4,3", "5", "0,1", "@-4,3", "4"}}},
       {{S, -10, 3, 0}, {S, 10, 3, 1}, {S, 0, 0, 0}, {S, 4, 3, 1}, {S, 0, 1, 0}, {S, -3.4641016f, 3, 1}},
       {"-11,1", "-11,2"}},
      {"Divide by 3",
       {{"PtPtEsSg", {"0,0", "9,0"}}, {"Divide", {"3", "@4,0"}}},
       {{S, 0, 0, 0}, {S, 3, 0, 1}, {S, 3, 0, 0}, {S, 6, 0, 1}, {S, 6, 0, 0}, {S, 9, 0, 1}},
       {}},
      {"Divide by 2.5",
       {{"PtPtEsSg", {"0,0", "9,0"}}, {"Divide", {"2.5", "@4,0"}}},
       {{S, 0, 0, 0}, {S, 3.6f, 0, 1}, {S, 3.6f, 0, 0}, {S, 7.2f, 0, 1}, {S, 7.2f, 0, 0}, {S, 9, 0, 1}},
       {}},
      {"DelEsSg",
       {{"PtPtEsSg", {"0,0", "9,0"}}, {"PtPtEsSg", {"0,5", "9,5"}}, {"DelEsSg", {"@4,0"}}},
       {{S, 0, 5, 0}, {S, 9, 5, 1}},
       {}},
      {"DelAllCrv takes the curves, keeps the segments",
       {{"PtPtEsSg", {"0,0", "10,0"}}, {"IsrCtrlPt", {"@5,0", "5,2"}}, {"PtPtEsSg", {"0,5", "9,5"}}, {"DelAllCrv", {}}},
       {{S, 0, 5, 0}, {S, 9, 5, 1}},
       {"-21,0,3"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Fresh();
    for (const auto& [control, inputs] : c.presses) {
      PressEasyPieceButton(p, control);
      for (std::string_view in : inputs) {
        if (in.starts_with("@")) {
          const std::string s(in.substr(1));
          const size_t comma = s.find(',');
          const int16_t kept = p.viewScale.SnapMode;
          p.viewScale.SnapMode = 0;
          run.Click(std::stof(s.substr(0, comma)), std::stof(s.substr(comma + 1)));
          p.viewScale.SnapMode = kept;
        } else {
          run.Type(in);
        }
      }
    }
    EXPECT_EQ(Refusals(), 0);
    const std::vector<Vx> made = Made();
    ASSERT_EQ(made.size(), c.made.size());
    for (size_t i = 0; i < made.size(); ++i) {
      EXPECT_EQ(made[i].type, c.made[i].type) << i;
      EXPECT_NEAR(made[i].x, c.made[i].x, 1e-4) << i;
      EXPECT_NEAR(made[i].y, c.made[i].y, 1e-4) << i;
      EXPECT_EQ(made[i].value, c.made[i].value) << i;
    }
    EXPECT_EQ(Records(), c.records);
    ExpectReplayGivesTheSame(c.what);
  }
}

TEST_F(EasyTest, AngHypJournalsTheLengthItTook) {
  Run("AngHypEsSg", {"0,0", "10,0", "5,5", "90", "0"});
  const std::vector<std::string> lines = NewLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "3,10") << "the length taken, not the 0 typed";
}

TEST_F(EasyTest, ASegmentWithoutLengthIsRefused) {
  store::DrawLayerElements(p, 0);
  MakePoint(p, S, 1, 1, 0);
  MakePoint(p, S, 1, 1, 1);
  header = run.Journal();
  for (std::string_view control : {"CpyParaDist", "AlongEsSg", "IsrCtrlPt"}) {
    SCOPED_TRACE(control);
    messages.clear();
    const size_t before = Made().size();
    PressEasyPieceButton(p, control);
    const int16_t kept = p.viewScale.SnapMode;
    p.viewScale.SnapMode = 0;
    run.Click(1, 1);
    p.viewScale.SnapMode = kept;
    run.Type("5,5");
    if (std::string_view(control) == "CpyParaDist") run.Type("2");
    EXPECT_EQ(std::count(messages.begin(), messages.end(), kMsgNoLine), 1);
    EXPECT_EQ(Refusals(), 1u);
    EXPECT_EQ(Made().size(), before);
    EXPECT_TRUE(NewLines().empty()) << NewLines().front();
  }
}

TEST_F(EasyTest, RemovingTheMiddleOfAStrokeKeepsItsEnds) {
  MakePoint(p, S, 0, 0, 0);
  const int16_t b = MakePoint(p, S, 1, 0, 1);
  MakePoint(p, S, 2, 0, 1);
  MakePoint(p, S, 3, 0, 1);
  RemoveEasySegment(p, b);
  EXPECT_EQ(Made(), (std::vector<Vx>{{S, 0, 0, 0}, {S, 1, 0, 1}, {S, 2, 0, 0}, {S, 3, 0, 1}}));
}

TEST_F(EasyTest, CurveThroughAFreePointFollowsItsEnds) {
  Run("IsrCtrlPt2", {"0,0", "10,0", "@5,3"});
  const std::vector<Vx> made = Made();
  ASSERT_EQ(made.size(), 7u);  // two spans of three sections
  EXPECT_EQ(made[0], (Vx{Cv, 0, 0, 0}));
  EXPECT_EQ(made[3], (Vx{Cv, 5, 3, 2}));
  EXPECT_EQ(made[6], (Vx{Cv, 10, 0, 3}));
  for (size_t i : {1u, 2u, 4u, 5u}) EXPECT_EQ(made[i].value, 1) << i;
  EXPECT_EQ(Records(), (std::vector<std::string>{"-21,0,3", "-3,0,0,10,0"}));
  ExpectReplayGivesTheSame("IsrCtrlPt2");
}

TEST_F(EasyTest, CurveEditsAndReplays) {
  Run("PtPtEsSg", {"0,0", "10,0"});
  Run("IsrCtrlPt", {"@5,0", "5,2"});  // the segment becomes a curve
  std::vector<Vx> made = Made();
  ASSERT_FALSE(made.empty());
  for (const Vx& v : made) EXPECT_EQ(v.type, Cv);
  EXPECT_EQ(made.front(), (Vx{Cv, 0, 0, 0}));
  EXPECT_EQ(made.back(), (Vx{Cv, 10, 0, 3}));
  Run("MovePt", {"@5,2", "@5,3"});  // the middle control point, freely: -3 with its neighbours
  EXPECT_EQ(Records().back(), "-3,0,0,10,0");
  Run("MovePt", {"@5,3", "@5,2"});
  Run("MovePt", {"@0,0", "@-1,1"});  // the first control point, freely: -2
  EXPECT_EQ(Records().back(), "-2,-1,1");
  made = Made();
  EXPECT_EQ(made.front(), (Vx{Cv, -1, 1, 0}));
  Run("DelCtrlPt", {"@5,2"});  // three control points: a segment is left
  EXPECT_EQ(Made(), (std::vector<Vx>{{S, -1, 1, 0}, {S, 10, 0, 1}}));
  EXPECT_EQ(Records().back(), "-21,0,3") << "the count the delete used";
  ExpectReplayGivesTheSame("curve edits");
}

TEST_F(EasyTest, AControlPointInsertedAndDeletedAgainLeavesTheCurveAsItWas) {
  Run("PtPtEsSg", {"0,0", "20,0"});
  Run("IsrCtrlPt", {"@10,0", "10,4"});
  const std::vector<Vx> curve = Made();
  for (const char* at : {"16,6", "4,6"}) {  // after the middle point, and before it
    SCOPED_TRACE(at);
    const std::string pick = std::string("@") + (at[0] == '1' ? "15,2.8" : "5,2.8");
    Run("IsrCtrlPt", {pick, at});
    ASSERT_NE(Made(), curve);
    Run("DelCtrlPt", {std::string("@") + at});
    EXPECT_EQ(Made(), curve);
  }
  ExpectReplayGivesTheSame("insert and delete");
}

TEST_F(EasyTest, AFreelyMovedEndKeepsItsOffsetWhereTheCurvesEndStandsElsewhere) {
  Run("PtPtEsSg", {"0,0", "10,0"});
  Run("IsrCtrlPt", {"@5,0", "5,2"});
  Run("MovePt", {"@10,0", "@11,1"});  // the last control point, freely: -2
  ASSERT_EQ(Records().back(), "-2,1,1");
  EXPECT_EQ(Made().back(), (Vx{Cv, 11, 1, 3}));
  // The same journal where the segment ended at (10, 3), as another size
  // may have it: the end moves by the same (1, 1) from there.
  std::vector<std::string> lines = replay.Journal();
  const auto typed = std::find(lines.begin(), lines.end(), "101,10,0,\"10,0\"");
  ASSERT_NE(typed, lines.end());
  *typed = "101,10,3,\"10,3\"";
  {
    std::FILE* f = std::fopen((temp / "Layer8.Mac").c_str(), "wb");
    for (const std::string& l : lines) std::fputs((l + "\r\n").c_str(), f);
    std::fclose(f);
  }
  replay.Regenerate();
  EXPECT_EQ(Made().back(), (Vx{Cv, 11, 4, 3}));
}

TEST_F(EasyTest, DraggingAControlPointTakesItWhereItIsPut) {
  Run("PtPtEsSg", {"0,0", "20,0"});
  Run("IsrCtrlPt", {"@10,0", "10,4"});
  Run("MovePts", {"@10,4", "@10,6"});
  const std::vector<Vx> made = Made();
  EXPECT_NE(std::find(made.begin(), made.end(), Vx{Cv, 10, 6, 2}), made.end());
  EXPECT_EQ(made.front(), (Vx{Cv, 0, 0, 0}));
  EXPECT_EQ(made.back(), (Vx{Cv, 20, 0, 3}));
  // The command goes on from its pick: the next click takes another
  // control point, the curve's end, and the one after puts it.
  Run("MovePts", {"@10,6", "@10,7", "@20,0", "@20,2"});
  EXPECT_EQ(Made().back(), (Vx{Cv, 20, 2, 3}));
  ExpectReplayGivesTheSame("drag");
}

// Layers 1 to 6 keep no journal: a curve there leaves the journals as they were.
TEST_F(EasyTest, ACurveOnALayerWithoutAJournalWritesNoRecords) {
  const auto files = [&] {
    std::vector<std::pair<std::string, uintmax_t>> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(temp))
      if (e.is_regular_file() && e.path().filename() != "Temp.Mac")  // the last command's own
        out.emplace_back(e.path().string(), e.file_size());
    std::sort(out.begin(), out.end());
    return out;
  };
  command::SelectLayer(p, 3, 0);
  const auto before = files();
  Run("IsrCtrlPt2", {"0,0", "10,0", "@5,3"});
  EXPECT_FALSE(Made().empty());
  EXPECT_EQ(files(), before);
}

TEST_F(EasyTest, ScratchAllTakesTheSegmentsAndKeepsTheCurves) {
  Run("PtPtEsSg", {"0,0", "10,0"});
  Run("IsrCtrlPt", {"@5,0", "5,2"});
  const std::vector<Vx> curve = Made();
  Run("PtPtEsSg", {"0,5", "9,5"});
  Run("PtPtEsSg", {"1,1", "9,-5"});
  Run("ScrAllEsSg", {});
  EXPECT_EQ(Made(), curve);
  ExpectReplayGivesTheSame("scratch all");
}

TEST_F(EasyTest, EasyEnterGivesTheValueStepItsEntryOperation) {
  PressEasyPieceButton(p, "PtPtDist");
  EXPECT_EQ(p.command.record.StepOps[2], 0);
  p.command.valueEntry.EasyEnterOn = 1;
  PressEasyPieceButton(p, "PtPtDist");
  EXPECT_EQ(p.command.record.StepOps[2], -201);
  EXPECT_EQ(p.command.record.CommandName, "EsSg_PtPtDist");
  PressEasyPieceButton(p, "MovePts");
  EXPECT_EQ(p.command.record.CommandName, "EsCv_MovePts1");
}

}  // namespace
}  // namespace tamsu::drafting

namespace tamsu::drafting {
namespace {

TEST_F(EasyTest, EveryButtonStartsItsCommandWithKnownRules) {
  pieces::RegisterPieceCommands(p);  // the "Easy Pcs Make" frame's executor
  for (const PaletteButton& b : EasyPiecePalette()) {
    SCOPED_TRACE(std::string(b.control));
    for (const PaletteStep& s : b.steps) {
      if (!s.check.empty()) {
        EXPECT_TRUE(geomutil::IsKnownCheckRule(s.check)) << s.check;
      }
    }
    command::ClearCommand(p);
    p.command.BusyMode = command::kBusyNone;
    messages.clear();
    PressEasyPieceButton(p, b.control);
    if (b.control == "FinishPcs") {
      // No control point to finish on: told, not refused as unknown.
      EXPECT_EQ(messages, std::vector<int16_t>{kMsgPieceNeedsThreePoints});
      continue;
    }
    EXPECT_EQ(Refusals(), 0);
    if (b.form != ButtonForm::Stepped) continue;
    EXPECT_EQ(p.command.record.CommandName, b.command);
    EXPECT_EQ(p.command.record.StepCount, StepCountOf(b));
    EXPECT_EQ(p.command.record.RepeatStep, b.repeat);
  }
}

TEST_F(EasyTest, ConstructionButtonsKeepTheBusyModeAndClsPtsDropsIt) {
  PressEasyPieceButton(p, "SelCtrlPt");
  EXPECT_EQ(p.command.BusyMode, command::kBusyPieceConstruction);
  EXPECT_EQ(p.command.record.CommandName, "EsPcs_SelCtrlPt");
  p.command.BusyMode = command::kBusyCurveCreation;
  PressEasyPieceButton(p, "SelCtrlPt");
  EXPECT_EQ(p.command.BusyMode, command::kBusyCurveCreation) << "refused in a curve creation";
  p.command.BusyMode = command::kBusyPieceConstruction;
  p.drawing.TempPoints.Count = 2;
  const std::vector<std::string> before = run.Journal();
  PressEasyPieceButton(p, "ClsPts");
  EXPECT_EQ(p.command.BusyMode, command::kBusyNone);
  EXPECT_EQ(p.command.SideJournalLayer, 0);
  EXPECT_EQ(p.drawing.TempPoints.Count, 0);
  EXPECT_EQ(p.command.record.StepCount, 0) << "no command in progress";
  EXPECT_EQ(run.Journal(), before) << "nothing journaled";
}

// Finish and Clear points in help mode explain themselves and leave the
// construction to go on.
TEST_F(EasyTest, FinishAndClearInHelpModeKeepTheConstruction) {
  pieces::RegisterPieceCommands(p);
  PressEasyPieceButton(p, "SelCtrlPt");
  auto& pts = p.drawing.TempPoints;
  pts.Count = 3;
  pts.X[2] = 10, pts.X[3] = 10, pts.Y[3] = 10;
  const int16_t side = p.command.SideJournalLayer;
  const std::vector<std::string> before = run.Journal();
  p.command.HelpWindowVisible = true;
  for (const auto& [control, help] : {std::pair{"FinishPcs", "EsPcs_FinishPcs"}, std::pair{"ClsPts", "EsPcs_ClearPts"}}) {
    PressEasyPieceButton(p, control);
    EXPECT_EQ(p.command.record.CommandName, help) << "its help";
    EXPECT_EQ(p.command.BusyMode, command::kBusyPieceConstruction) << control;
    EXPECT_EQ(p.command.SideJournalLayer, side) << control;
    EXPECT_EQ(pts.Count, 3) << control;
    EXPECT_EQ(run.Journal(), before) << control << ": nothing built";
  }
}

TEST_F(EasyTest, PaletteLayoutsBoxesAndClosing) {
  namespace ui = platform::ui;
  RegisterEasyPiecePalette(p);
  // The shell lays the two layouts out; the palette asks for the right one.
  static std::vector<int16_t> layouts;
  layouts.clear();
  p.drafting.EasyPieceLayout = [](Program&, int16_t state) { layouts.push_back(state); };
  ui::Form& f = ui::Load(t.ui, std::string(kEasyPieceForm));
  EXPECT_EQ(layouts, std::vector<int16_t>{1}) << "segment work on load";
  PressEasyPieceButton(p, "IsrCtrlPt2");
  EXPECT_EQ(layouts.back(), 2) << "curve work";
  ui::SetValue(t.ui, f.Get("ViewSegVtx"), 1);
  f.Get("ViewSegVtx").on.Click(f.Get("ViewSegVtx"));
  EXPECT_EQ(p.pieces.ViewEasyVertices, 1);
  p.drawing.TempPoints.Count = 3;
  p.command.BusyMode = command::kBusyPieceConstruction;
  ui::Unload(t.ui, f);
  EXPECT_EQ(p.command.BusyMode, command::kBusyNone) << "closing ends the construction";
  EXPECT_EQ(p.drawing.TempPoints.Count, 0);
}

}  // namespace
}  // namespace tamsu::drafting
