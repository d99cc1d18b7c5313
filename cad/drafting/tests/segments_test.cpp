// The segment commands through SegFrm's buttons: the vertices each makes,
// the missing end vertex refused from the palette and from a journal, the
// run copies, the insert position, the sides journaled, imported labels.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "cad/drafting/segment_palette.h"
#include "cad/drafting/segments.h"
#include "cad/drafting/tests/drafting_fixture.h"
#include "cad/geomutil/text_store.h"
#include "cad/words/messages.h"

namespace tamsu::drafting {
namespace {

using testing::DraftingTest;

struct Vx {
  float x, y, pen;
};

struct SegmentTest : DraftingTest {
  // A typed input, or a click at (x, y) when it starts with "@".
  void Run(std::string_view control, std::initializer_list<std::string_view> inputs) {
    PressSegmentButton(p, control);
    for (std::string_view in : inputs) {
      if (in.front() == '@') {
        const size_t comma = in.find(',');
        run.Click(std::stof(std::string(in.substr(1, comma - 1))), std::stof(std::string(in.substr(comma + 1))));
      } else {
        run.Type(in);
      }
    }
    command::ClearCommand(p);
  }
  // The outline vertices of the current object, in ring order.
  std::vector<Vx> Vertices() const {
    std::vector<Vx> out;
    const store::ElementStore& s = p.store;
    const int16_t h = s.CurrentObject;
    if (h == 0) return out;
    const int16_t end = store::ObjectEnd(s, h);
    for (int16_t e = s.ElemNext[store::ServiceElement(s, h, 4)];; e = s.ElemNext[e]) {
      if (s.ElemType[e] == store::ElemOutlineVertex) out.push_back({s.ElemX[e], s.ElemY[e], s.ElemValue[e]});
      if (e == end) break;
    }
    return out;
  }
  int16_t VertexAt(float x, float y) const {
    const store::ElementStore& s = p.store;
    const int16_t h = s.CurrentObject;
    for (int16_t e = s.ElemNext[store::ServiceElement(s, h, 4)];; e = s.ElemNext[e]) {
      if (s.ElemType[e] == store::ElemOutlineVertex && s.ElemX[e] == x && s.ElemY[e] == y) return e;
      if (e == store::ObjectEnd(s, h)) return 0;
    }
  }
  void Fresh() {
    store::ResetElementStore(p, 0);
    command::SelectLayer(p, 8, 0);
    header = run.Journal();
    messages.clear();
  }
  // A fresh drawing with circles at (40, -40) and (60, -40) of radius 5, a
  // line from (0, 20) to (0, 30), a circle vertex at (40, 0), and a segment
  // drawn from (0, 0) to (10, 0): what the segment buttons work from.
  void TwoCirclesALineAndASegment() {
    Fresh();
    store::AddPoint(p, store::ElemCircle, 40, -40, 5, 0);
    store::AddPoint(p, store::ElemCircle, 60, -40, 5, 0);
    Run("SingleSgm", {"0,20", "0,30"});
    float radius = 5;
    store::AddObjectVertex(p, store::ElemCircleVertex, 40, 0, radius, 1);
    Run("MvSgm", {"0,0"});
    Run("DwSgm", {"10,0"});
  }
};

void ExpectVertices(const std::vector<Vx>& got, const std::vector<Vx>& want, std::string_view what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-3f) << what << " vertex " << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-3f) << what << " vertex " << i;
    EXPECT_EQ(got[i].pen, want[i].pen) << what << " vertex " << i;
  }
}

TEST_F(SegmentTest, EachCommandAddsItsVertices) {
  // Each case starts from a run (0, 0) -> (10, 0), so E = (10, 0), after a
  // separate segment (0, 20) -> (0, 30) to pick and a pattern circle about
  // (40, 0), radius 5; a construction circle about (40, -40) for PosTan.
  const struct {
    std::string_view control;
    std::initializer_list<std::string_view> inputs;
    std::vector<Vx> added;
  } kCases[] = {
      {"MvSgm", {"5,5"}, {{5, 5, 0}}},
      {"DwSgm", {"5,5"}, {{5, 5, 1}}},
      {"SingleSgm", {"1,1", "2,3"}, {{1, 1, 0}, {2, 3, 1}}},
      {"AngHyp", {"90", "4"}, {{10, 4, 1}}},
      {"Horizontal", {"3,7"}, {{3, 0, 1}}},
      {"Vertical", {"3,7"}, {{10, 7, 1}}},
      {"Parallel", {"@0,25", "3,7"}, {{10, 7, 1}}},    // parallel to the vertical segment
      {"Orthogonal", {"@5,0", "3,7"}, {{10, 7, 1}}},   // on a horizontal segment: vertical to P2's height
      {"RelXYLn", {"2", "3"}, {{12, 3, 1}}},
      {"RelXLn", {"-4"}, {{6, 0, 1}}},
      {"RelYLn", {"6"}, {{10, 6, 1}}},
      {"RelXYRect", {"10", "-5"}, {{20, 0, 1}, {20, -5, 1}, {10, -5, 1}, {10, 0, 1}}},
      {"Rectangle", {"14,3"}, {{14, 0, 1}, {14, 3, 1}, {10, 3, 1}, {10, 0, 1}}},
      {"EachSgm", {"@0,25", "0,0", "5,1"}, {{5, 21, 0}, {5, 31, 1}}},
      {"CpyParaX", {"@0,25", "3"}, {{3, 20, 0}, {3, 30, 1}}},
      {"CpyParaY", {"@0,25", "-2"}, {{0, 18, 0}, {0, 28, 1}}},
      {"ToEle", {"@0,25"}, {{0, 0, 1}}},                 // foot on the line x = 0
      {"OnEle", {"@0,25", "7,9"}, {{0, 9, 1}}},
      {"ToEle", {"@45,0.1"}, {{35, 0, 1}}},              // nearest point of the circle
      {"OnEle", {"@45,0.1", "40,20"}, {{40, 5, 1}}},
      {"PosTan", {"40,-30", "@44,-37"}, {{40, -30, 0}, {44.330127f, -37.5f, 1}}},  // on the clicked side
      {"Tan2Cir", {"@40,-35.2", "@60,-35.2"}, {{40, -35, 0}, {60, -35, 1}}},      // first circle to second
      {"Tan2Cir", {"@60,-44.8", "@40,-44.8"}, {{60, -45, 0}, {40, -45, 1}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.control);
    TwoCirclesALineAndASegment();
    const size_t before = Vertices().size();
    Run(c.control, c.inputs);
    const std::vector<Vx> all = Vertices();
    ExpectVertices({all.begin() + static_cast<std::ptrdiff_t>(before), all.end()}, c.added, c.control);
  }
}

TEST_F(SegmentTest, ARepeatingButtonTakesTheNextPassFromItsRepeatStep) {
  // The world of EachCommandAddsItsVertices; each row gives two passes of
  // one press: the second starts at the button's repeat step and goes on from
  // the vertex the first pass left.
  const struct {
    std::string_view control;
    std::initializer_list<std::string_view> inputs;
    std::vector<Vx> added;
  } kCases[] = {
      {"SingleSgm", {"1,1", "2,3", "4,4", "5,5"}, {{1, 1, 0}, {2, 3, 1}, {4, 4, 0}, {5, 5, 1}}},
      {"AngHyp", {"90", "4", "90", "3"}, {{10, 4, 1}, {10, 7, 1}}},         // both values again
      {"Parallel", {"@0,25", "3,7", "@5,0", "5,9"}, {{10, 7, 1}, {5, 7, 1}}},  // then to the horizontal segment
      {"Orthogonal", {"@5,0", "3,7", "@0,25", "5,9"}, {{10, 7, 1}, {5, 7, 1}}},  // then to the vertical segment
      {"PosTan", {"40,-30", "@44,-37", "40,-50", "@44,-43"},  // a new point, then the circle again
       {{40, -30, 0}, {44.330127f, -37.5f, 1}, {40, -50, 0}, {44.330127f, -42.5f, 1}}},
      {"Tan2Cir", {"@40,-35.2", "@60,-35.2", "@60,-44.8", "@40,-44.8"},
       {{40, -35, 0}, {60, -35, 1}, {60, -45, 0}, {40, -45, 1}}},
      {"RelXYLn", {"2", "3", "1", "1"}, {{12, 3, 1}, {13, 4, 1}}},
      {"RelXLn", {"-4", "-1"}, {{6, 0, 1}, {5, 0, 1}}},
      {"RelXYRect", {"10", "-5", "4", "2"},
       {{20, 0, 1}, {20, -5, 1}, {10, -5, 1}, {10, 0, 1}, {14, 0, 1}, {14, 2, 1}, {10, 2, 1}, {10, 0, 1}}},
      {"RelYLn", {"6", "2"}, {{10, 6, 1}, {10, 8, 1}}},
      {"Rectangle", {"14,3", "12,-2"},
       {{14, 0, 1}, {14, 3, 1}, {10, 3, 1}, {10, 0, 1}, {12, 0, 1}, {12, -2, 1}, {10, -2, 1}, {10, 0, 1}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.control);
    TwoCirclesALineAndASegment();
    const size_t before = Vertices().size();
    Run(c.control, c.inputs);
    const std::vector<Vx> all = Vertices();
    ExpectVertices({all.begin() + static_cast<std::ptrdiff_t>(before), all.end()}, c.added, c.control);
  }
}

TEST_F(SegmentTest, WithoutEndVertexRunsStartAndOthersAreRefused) {
  // The first Draw, Horizontal, Vertical or Rectangle starts a run; a second
  // Rectangle draws from there.
  for (std::string_view control : {"DwSgm", "Horizontal", "Vertical", "Rectangle"}) {
    Fresh();
    Run(control, {"4,3"});
    ExpectVertices(Vertices(), {{4, 3, 0}}, control);
  }
  Run("Rectangle", {"6,4"});
  ExpectVertices(Vertices(), {{4, 3, 0}, {6, 3, 1}, {6, 4, 1}, {4, 4, 1}, {4, 3, 1}}, "second Rectangle");

  // The buttons that go on from E refuse to start.
  for (std::string_view control : {"AngHyp", "RelXYLn", "RelXLn", "RelYLn", "RelXYRect", "Parallel", "Orthogonal",
                                   "ToEle", "OnEle"}) {
    Fresh();
    PressSegmentButton(p, control);
    EXPECT_EQ(messages, std::vector<int16_t>{kMsgNoEndVertex}) << control;
    EXPECT_EQ(p.command.record.StepCount, 0) << control;
  }

  // A journal line of such a command is refused too: nothing is taken from
  // the origin, nothing added, the command not done.
  Fresh();
  auto& r = p.command.record;
  r.CommandName = "Sgm_RelLengXY", r.CommandPrefix = "Sgm", r.CommandVerb = "RelLengXY", r.CommandDone = 0;
  p.command.input.StepValue[0] = 2, p.command.input.StepValue[1] = 3;
  p.command.ReplayState = {1, 1};
  RunGeoPatCommand(p);
  EXPECT_EQ(r.CommandDone, 0);
  EXPECT_TRUE(Vertices().empty());
  EXPECT_EQ(messages, std::vector<int16_t>{kMsgNoEndVertex});
}

TEST_F(SegmentTest, RunCopies) {
  Fresh();
  Run("MvSgm", {"0,0"});
  Run("DwSgm", {"10,0", "10,10", "0,10"});  // a run of four vertices
  Run("MvSgm", {"50,50"});                   // to become a lone pen-up vertex: a run with no last
  Run("DwSgm", {"60,60", "70,70"});
  p.store.ElemValue[VertexAt(60, 60)] = 0;
  const size_t before = Vertices().size();
  Run("ContiSeg", {"@10,5", "0,0", "1,2"});  // any segment of the run: the whole run
  std::vector<Vx> all = Vertices();
  ExpectVertices({all.begin() + static_cast<std::ptrdiff_t>(before), all.end()},
                 {{1, 2, 0}, {11, 2, 1}, {11, 12, 1}, {1, 12, 1}}, "ContiSeg");

  // PartSeg between two vertices of the run, picked in either order, moved
  // by the step from the reference point to its place (0, -20 both times).
  for (auto [first, second, from, to] : {std::tuple{"@10,0", "@0,10", "0,0", "0,-20"},
                                         std::tuple{"@0,10", "@10,0", "5,7", "5,-13"}}) {
    const size_t n = Vertices().size();
    Run("PartSeg", {first, second, from, to});
    all = Vertices();
    ExpectVertices({all.begin() + static_cast<std::ptrdiff_t>(n), all.end()},
                   {{10, -20, 0}, {10, -10, 1}, {0, -10, 1}}, first);
  }
  // Not in one run: nothing.
  const size_t n = Vertices().size();
  Run("PartSeg", {"@10,0", "@50,50", "0,0", "0,-20"});
  EXPECT_EQ(Vertices().size(), n);

  // A run without a last vertex: the copy stops after its first vertex.
  auto& in = p.command.input;
  auto& r = p.command.record;
  r.CommandName = "Sgm_ContiSeg", r.CommandPrefix = "Sgm", r.CommandVerb = "ContiSeg", r.CommandDone = 0;
  in.StepPickElement[0] = VertexAt(50, 50);
  in.StepX[1] = 0, in.StepY[1] = 0, in.StepX[2] = 1, in.StepY[2] = 1;
  RunGeoPatCommand(p);
  EXPECT_EQ(r.CommandDone, 1);
  all = Vertices();
  ExpectVertices({all.begin() + static_cast<std::ptrdiff_t>(n), all.end()}, {{51, 51, 0}}, "lone vertex");
}

TEST_F(SegmentTest, InsertPositionBranchesFromAVertexInsideARun) {
  Fresh();
  Run("MvSgm", {"0,0"});
  Run("DwSgm", {"10,0", "20,0"});
  Run("IsrPos", {"@10,0.2"});
  Run("DwSgm", {"10,5", "10,9"});
  ExpectVertices(Vertices(), {{0, 0, 0}, {10, 0, 1}, {10, 5, 1}, {10, 9, 1}, {10, 0, 0}, {20, 0, 1}}, "inserted");

  // One pick ends the command: a later click does not move the position.
  Fresh();
  Run("MvSgm", {"0,0"});
  Run("DwSgm", {"10,0", "20,0", "30,0"});
  Run("IsrPos", {"@10,0.2", "@20,0.2"});
  Run("DwSgm", {"10,5"});
  ExpectVertices(Vertices(), {{0, 0, 0}, {10, 0, 1}, {10, 5, 1}, {10, 0, 0}, {20, 0, 1}, {30, 0, 1}}, "one pick");

  // A pen-up vertex cannot be an insert position.
  Fresh();
  Run("MvSgm", {"0,0"});
  Run("DwSgm", {"10,0"});
  Run("IsrPos", {"@0,0"});
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back(), kMsgNoInsertVertex);
  ExpectVertices(Vertices(), {{0, 0, 0}, {10, 0, 1}}, "refused");
}

TEST_F(SegmentTest, EquiangularEdgeKeepsItsSidesThroughTheJournal) {
  Fresh();
  store::AddPoint(p, store::ElemInfiniteLine, 0, 1, 0, 0);  // y = 0
  store::AddPoint(p, store::ElemInfiniteLine, 1, 0, 0, 0);  // x = 0
  Run("Equiangular", {"2", "@5,0", "@0,5"});
  const float d = 1 / std::cos(45 * 3.14159265f / 180);  // each end from the intersection
  const std::vector<Vx> got = Vertices();
  ExpectVertices(got, {{d, 0, 0}, {0, d, 1}}, "Equiangular");
  EXPECT_EQ(NewLines(),
            (std::vector<std::string>{"-12,0,0", "0,\"Sgm_Equiangular\",3,2,1", "3,2", "6,0,1", "6,0,2"}));

  // A pick on a line's other half-line turns the base to that side, and
  // the side is journaled for the replay.
  const struct {
    const char *first, *second;
    std::vector<Vx> base;
    const char* sides;
  } kSides[] = {
      {"@-5,0", "@0,-5", {{-d, 0, 0}, {0, -d, 1}}, "-12,1,1"},
      {"@-5,0", "@0,5", {{0, d, 0}, {-d, 0, 1}}, "-12,1,0"},
      {"@5,0", "@0,-5", {{0, -d, 0}, {d, 0, 1}}, "-12,0,1"},
  };
  for (const auto& c : kSides) {
    SCOPED_TRACE(std::string(c.first) + " " + c.second);
    Fresh();
    store::AddPoint(p, store::ElemInfiniteLine, 0, 1, 0, 0);
    store::AddPoint(p, store::ElemInfiniteLine, 1, 0, 0, 0);
    Run("Equiangular", {"2", c.first, c.second});
    ExpectVertices(Vertices(), c.base, "Equiangular");
    const std::vector<std::string> lines = NewLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], c.sides);
  }

  // Replayed with the recorded sides, although the picks now lie on the
  // negative half-lines.
  Fresh();
  store::AddPoint(p, store::ElemInfiniteLine, 0, 1, 0, 0);
  store::AddPoint(p, store::ElemInfiniteLine, 1, 0, 0, 0);
  auto& in = p.command.input;
  auto& r = p.command.record;
  r.CommandName = "Sgm_Equiangular", r.CommandPrefix = "Sgm", r.CommandVerb = "Equiangular", r.CommandDone = 0;
  in.StepValue[0] = 2;
  in.StepPickElement[1] = Points()[0], in.StepX[1] = -5, in.StepY[1] = 0;
  in.StepPickElement[2] = Points()[1], in.StepX[2] = 0, in.StepY[2] = -5;
  p.command.ReplayState = {1, 1};
  p.drafting.MacroParameters = {0, 0, 0};
  RunGeoPatCommand(p);
  ExpectVertices(Vertices(), {{d, 0, 0}, {0, d, 1}}, "replayed");

  // The tangent constructions journal their sides before the command.
  for (auto [control, record] : {std::pair{"Tan2Cir", "-12,-1,-1"}, std::pair{"PosTan", "-11,-1"}}) {
    Fresh();
    p.command.ReplayState = {0, 0};
    store::AddPoint(p, store::ElemCircle, 40, -40, 5, 0);
    store::AddPoint(p, store::ElemCircle, 60, -40, 5, 0);
    if (std::string_view(control) == "Tan2Cir") Run(control, {"@40,-35.2", "@60,-35.2"});
    else Run(control, {"40,-30", "@44,-37"});
    const std::vector<std::string> lines = NewLines();
    ASSERT_GE(lines.size(), 2u) << control;
    EXPECT_EQ(lines[0], record) << control;
    EXPECT_EQ(lines[1].substr(0, 8 + std::string_view(control).size()), "0,\"Sgm_" + std::string(control) + "\"");
  }

  // Parallel lines: nothing, not done.
  Fresh();
  p.command.ReplayState = {0, 0};
  store::AddPoint(p, store::ElemInfiniteLine, 0, 1, 0, 0);
  store::AddPoint(p, store::ElemInfiniteLine, 0, 1, 3, 0);
  Run("Equiangular", {"2", "@5,0", "@5,3"});
  EXPECT_TRUE(Vertices().empty());
}

TEST_F(SegmentTest, ImportedLabelLosesTheWordSeparator) {
  EXPECT_EQ(StripWordSeparator("Front'`Left"), "FrontLeft");
  EXPECT_EQ(StripWordSeparator("''``"), "");  // one taken out makes another
  EXPECT_EQ(StripWordSeparator("O'Neil `x`"), "O'Neil `x`");  // alone they are text

  Fresh();
  geomutil::OpenTextStore(p);
  p.settings.PieceNameSize = 1.5f;
  p.settings.PieceNameAngle = 90;
  auto& in = p.command.input;
  auto& r = p.command.record;
  r.CommandName = "Sgm_PcsText", r.CommandPrefix = "Sgm", r.CommandVerb = "PcsText", r.CommandDone = 0;
  r.CommandFamily = "Pat";
  in.StepText[0] = "Back'`Part";
  in.StepX[1] = 3, in.StepY[1] = 4;
  RunGeoPatCommand(p);
  EXPECT_EQ(r.CommandDone, 1);
  EXPECT_EQ(p.geomutil.Texts.TextStoreCount, 1);
  EXPECT_EQ(geomutil::ReadTextRecord(p, 1), "BackPart'`1.5'`90'`3'`4");

  // A text store that cannot be written: message 1000, no label, not done.
  std::filesystem::remove_all(temp);
  const int16_t label = store::ObjectEnd(p.store, p.store.CurrentObject);
  EXPECT_EQ(p.store.ElemType[label], store::ElemPieceTextVertex);
  ASSERT_NE(p.shell.layout.HatchColour, p.shell.layout.PatternColour);
  EXPECT_EQ(p.store.ElemAttr[label] / 10, p.shell.layout.HatchColour) << "a label keeps the text colour";
  r.CommandDone = 0;
  messages.clear();
  RunGeoPatCommand(p);
  EXPECT_EQ(r.CommandDone, 0);
  EXPECT_EQ(messages, std::vector<int16_t>{words::kMsgPreparedError});
  EXPECT_EQ(p.geomutil.Texts.TextStoreCount, 1);
  EXPECT_EQ(store::ObjectEnd(p.store, p.store.CurrentObject), label);
  std::filesystem::create_directories(temp);
}

}  // namespace
}  // namespace tamsu::drafting
