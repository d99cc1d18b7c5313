// Pick validation through the clicks a user makes: a five-step command
// advances click by click and runs once; every refusal shows its message,
// stores nothing and leaves the step current.

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/geomutil/picking/pick_validation.h"
#include "cad/geomutil/tests/pick_fixture.h"
#include "cad/words/messages.h"

namespace geomutiltest {
namespace {

using namespace tamsu::store;
using namespace tamsu::geomutil;
using namespace tamsu::command;
using ::testing::ElementsAre;

struct StepDef {
  int16_t kind;
  std::string pickMode, check;
};

struct PickValidation : PickFixture {
  int executed = 0;
  int16_t currentAtRun = 0;  // the CurrentObject the executor saw

  static PickValidation* running;  // the test the plain executor reports to

  void SetUp() override {
    PickFixture::SetUp();
    running = this;
    RegisterExecutor(p, ExecutorId::RunDartCommand, [](tamsu::Program& q) {
      ++running->executed;
      running->currentAtRun = q.store.CurrentObject;
      q.command.record.CommandDone = 1;
    });
  }
  // The step definitions of a command at step `current` (1-based).
  void Steps(std::vector<StepDef> steps, int16_t current = 1) {
    auto& r = p.command.record;
    r.CommandName = "Dat_Fake";
    r.StepCount = static_cast<int16_t>(steps.size());
    for (size_t i = 0; i < steps.size(); ++i) {
      r.StepKinds[i] = steps[i].kind;
      r.StepPickModes[i] = steps[i].pickMode;
      r.StepChecks[i] = steps[i].check;
    }
    r.CurrentStep = current;
  }
  // Entries 1..n of the TempPointList at the given places.
  void TempPoints(std::vector<std::pair<float, float>> at) {
    auto& t = p.drawing.TempPoints;
    t.Count = static_cast<int16_t>(at.size());
    for (int16_t i = 1; i <= t.Count; ++i) {
      t.X[i] = at[static_cast<size_t>(i - 1)].first;
      t.Y[i] = at[static_cast<size_t>(i - 1)].second;
      t.VertexNumber[i] = i;
      t.PenCode[i] = 2;
    }
  }
};

PickValidation* PickValidation::running = nullptr;

TEST_F(PickValidation, AFiveStepCommandAdvancesClickByClick) {
  const int16_t line = Line(1, 0, 20);  // x = 20
  const int16_t h = Piece({{30, 0}, {40, 0}, {40, 10}, {30, 10}});
  Point(0, 0);
  TempPoints({{50, 0}, {55, 0}, {60, 0}});
  run.Define("Dat_Fake", {{kStepPoint, "Pt"},
                          {kStepPoint, "Snap Free", "Not Same Prev. 1Pt"},
                          {kStepElementPair, "02 Ln", "Line"},
                          {kStepControlPoint, "", "> 1"},
                          {kStepPieceSelection, "06 Sm Sgm"}});
  auto& r = p.command.record;
  p.viewScale.SnapMode = 0;

  const struct {
    float x, y;
    int16_t stepAfter;
  } kClicks[] = {{0.3f, 0.2f, 2}, {5, 5, 3}, {19.5f, 3, 4}, {55.1f, 0.1f, 5}, {35, -0.2f, 1}};
  for (const auto& c : kClicks) {
    run.Click(c.x, c.y);
    if (c.stepAfter != 1) {
      EXPECT_EQ(r.CurrentStep, c.stepAfter) << c.x;
    }
  }
  EXPECT_THAT(messages, ElementsAre());
  EXPECT_EQ(executed, 1);
  EXPECT_FLOAT_EQ(In().StepX[0], 0) << "step 1 snapped to the point";
  EXPECT_FLOAT_EQ(In().StepX[1], 5) << "step 2 free";
  EXPECT_EQ(In().StepPickElement[2], line);
  EXPECT_EQ(In().StepElement[3], 2);
  EXPECT_FLOAT_EQ(In().StepX[3], 55) << "a control point stores the entry's place";
  EXPECT_EQ(currentAtRun, h) << "the piece pick makes the piece current";
  EXPECT_EQ(p.viewScale.SnapMode, 0) << "the pick mode's snap is put back";
  EXPECT_FLOAT_EQ(p.keyboard.LastPickX, 5);
}

TEST_F(PickValidation, EveryRefusalShowsItsMessageAndStoresNothing) {
  using Setup = std::function<void(PickValidation&)>;
  const struct {
    const char* what;
    Setup setup;
    float x, y;
    int16_t message;
  } kCases[] = {
      {"no point to snap to", [](auto& t) { t.Steps({{kStepPoint, "Pt", ""}}); }, 0, 0, 30},
      {"1Pt at step 1", [](auto& t) { t.Steps({{kStepPoint, "", "Not Same Prev. 1Pt"}}); }, 1, 1, 31},
      {"1Pt on the previous point",
       [](auto& t) {
         t.Steps({{kStepPoint, "", ""}, {kStepPoint, "", "Not Same Prev. 1Pt"}}, 2);
         t.In().StepX[0] = 1.0004f, t.In().StepY[0] = 1;
       },
       1, 1, 31},
      {"X or Y shares x",
       [](auto& t) {
         t.Steps({{kStepPoint, "", ""}, {kStepPoint, "", "Not Same Prev. X or Y"}}, 2);
         t.In().StepX[0] = 1, t.In().StepY[0] = 5;
       },
       1, 1, 31},
      {"X or Y shares y",
       [](auto& t) {
         t.Steps({{kStepPoint, "", ""}, {kStepPoint, "", "Not Same Prev. X or Y"}}, 2);
         t.In().StepX[0] = 5, t.In().StepY[0] = 1;
       },
       1, 1, 31},
      {"2Pts at step 2", [](auto& t) { t.Steps({{kStepPoint, "", ""}, {kStepPoint, "", "Not Same Prev. 2Pts"}}, 2); },
       1, 1, 31},
      {"2Pts on the point just before",
       [](auto& t) {
         t.Steps({{kStepPoint, "", ""}, {kStepPoint, "", ""}, {kStepPoint, "", "Not Same Prev. 2Pts"}}, 3);
         t.In().StepX[0] = 5, t.In().StepY[0] = 5;
         t.In().StepX[1] = 1, t.In().StepY[1] = 1;
       },
       1, 1, 31},
      {"Pos on the last pick",
       [](auto& t) {
         t.Steps({{kStepPoint, "", "Not Same Prev. Pos"}});
         t.p.keyboard.LastPickX = 1, t.p.keyboard.LastPickY = 1;
       },
       1, 1, 31},
      {"Ele on the object's last vertex",
       [](auto& t) {
         t.Piece({{0, 0}, {1, 0}, {1, 1}});
         t.Steps({{kStepPoint, "", "Not Same Prev. Ele"}});
       },
       0, 0, 31},
      {"no element found", [](auto& t) { t.Steps({{kStepElementPair, "02 Ln", ""}}); }, 0, 0, 32},
      {"no pattern above mode 2",
       [](auto& t) {
         t.Point(0, 0);
         t.Steps({{kStepElementPair, "03 Pt Sm", ""}});
       },
       0, 0, 32},
      {"an element of the wrong type",
       [](auto& t) {
         t.Point(0, 0);
         t.Steps({{kStepElementPair, "02 Pt", "Line"}});
       },
       0, 0, 32},
      {"a free point is no easy segment", [](auto& t) { t.Steps({{kStepPoint, "Snap Free", "Easy Segment"}}); }, 0,
       0, 32},
      {"a pick mode without its search mode",
       [](auto& t) {
         t.Point(0, 0);
         t.Steps({{kStepElementPair, "Pt", ""}});
       },
       0, 0, 32},
      {"the same element again",
       [](auto& t) {
         const int16_t e = t.Point(0, 0);
         t.Steps({{kStepElementPair, "02 Pt", ""}, {kStepElementPair, "02 Pt", "Not Same Prev. Search"}}, 2);
         t.In().StepPickElement[0] = e;
       },
       0, 0, 33},
      {"the same pattern again",
       [](auto& t) {
         const int16_t h = t.Piece({{0, 0}, {4, 0}, {4, 4}});
         t.Steps({{kStepElementPair, "06 Sm", ""}, {kStepElementPair, "06 Sm", "Not Same Prev. Pattern"}}, 2);
         t.In().StepPickObject[0] = h;
       },
       4, 4, 33},
      {"no control point in reach",
       [](auto& t) {
         t.TempPoints({{10, 10}});
         t.Steps({{kStepControlPoint, "", ""}});
       },
       0, 0, 34},
      {"the same control point again",
       [](auto& t) {
         t.TempPoints({{0, 0}, {1, 0}});
         t.Steps({{kStepControlPoint, "", ""}, {kStepControlPoint, "", "Not Same Prev. Sel."}}, 2);
         t.In().StepElement[0] = 2;
       },
       1, 0, 35},
      {"a control point that is the first",
       [](auto& t) {
         t.TempPoints({{0, 0}, {1, 0}});
         t.Steps({{kStepControlPoint, "", "> 1"}});
       },
       0, 0, 36},
      {"a smooth control point for Vtx",
       [](auto& t) {
         t.TempPoints({{0, 0}});
         t.p.drawing.TempPoints.PenCode[1] = 1;
         t.Steps({{kStepControlPoint, "Vtx", ""}});
       },
       0, 0, 36},
      {"fewer than two crossings",
       [](auto& t) {
         t.p.crossings.Count = 1;
         t.Steps({{kStepPoint, "", "Ino > 1"}});
       },
       0, 0, 36},
      {"no trace curve chosen", [](auto& t) { t.Steps({{kStepPoint, "", "PolyNo(PolyId) > 0"}}); }, 0, 0, 36},
      {"a smooth vertex for Vtx",
       [](auto& t) {
         const int16_t h = t.Object(KindPattern);
         t.Vertex(ElemOutlineVertex, 0, 0, 1);
         UpdateObjectBounds(t.p, h);
         t.Steps({{kStepElementPair, "03 Sm", "Vtx"}});
       },
       0, 0, 36},
      {"two picks of two patterns",
       [](auto& t) {
         const int16_t a = t.Piece({{0, 0}, {4, 0}, {4, 4}});
         t.Piece({{10, 0}, {14, 0}, {14, 4}});
         t.p.viewScale.SnapMode = 8;
         t.Steps({{kStepPoint, "", ""}, {kStepPoint, "", "SamePat"}}, 2);
         t.In().StepPickObject[0] = a;
       },
       14, 4, 39},
      {"outside the piece, answered No",
       [](auto& t) {
         t.Piece({{0, 0}, {4, 0}, {4, 4}});
         t.Steps({{kStepPoint, "", "Piece Range"}});
       },
       5, 5, 72},
      {"a list pick without control points", [](auto& t) { t.Steps({{kStepControlPoint, "", ""}}); }, 0, 0, 14},
  };
  for (const auto& c : kCases) {
    ResetElementStore(p, 0);
    p.layers.CurrentLayer = 1;
    p.command.input = {};
    p.crossings.Count = 0;
    p.command.record.PreselectKind = 0;
    p.drawing.TempPoints.Count = 0;
    p.keyboard.LastPickX = p.keyboard.LastPickY = 0;
    p.viewScale.SnapMode = 0;
    c.setup(*this);
    const int16_t step = p.command.record.CurrentStep;
    const auto i = static_cast<size_t>(step - 1);
    In().StepX[i] = In().StepY[i] = 777;
    messages.clear();
    run.Click(c.x, c.y);
    EXPECT_THAT(messages, ElementsAre(c.message)) << c.what;
    EXPECT_EQ(p.command.record.CurrentStep, step) << c.what;
    EXPECT_FLOAT_EQ(In().StepX[i], 777) << c.what << ": nothing stored";
    EXPECT_EQ(executed, 0) << c.what;
  }
}

TEST_F(PickValidation, AnsweredYesAPointOutsideThePieceIsTaken) {
  Piece({{0, 0}, {4, 0}, {4, 4}});
  messageRecorder.answer = kAnswerYes;
  run.Define("Dat_Fake", {{kStepPoint, "", "Piece Range"}, {kStepPoint, "", "Piece Range"}});
  run.Click(4, 4.0f);  // on the extent's edge: inside, no question
  run.Click(5, 5);
  EXPECT_THAT(messages, ElementsAre(kMsgOutsidePiece));
  EXPECT_EQ(executed, 1);
}

TEST_F(PickValidation, TheSnapOfThePickModeAndTheOneShotOffset) {
  Point(1, 1);
  Steps({{kStepPoint, "Pt", ""}, {kStepPoint, "", ""}, {kStepPoint, "", ""}});
  p.viewScale.SnapMode = 10;
  run.Click(1, 1);
  EXPECT_EQ(p.command.record.CurrentStep, 1) << "typed points: a click changes nothing";
  p.viewScale.SnapMode = 0;
  p.shell.PickOffsetActive = 1;
  p.shell.PickOffsetX = 2;
  run.Click(1.2f, 1.1f);  // "Pt" snaps to (1, 1), then the offset
  EXPECT_FLOAT_EQ(In().StepX[0], 3);
  EXPECT_FLOAT_EQ(In().StepOffsetX[0], 0) << "free snapping folds the offset into the point";
  p.viewScale.SnapMode = 5;
  run.Click(1.2f, 1.1f);
  EXPECT_FLOAT_EQ(In().StepX[1], 3);
  EXPECT_FLOAT_EQ(In().StepOffsetX[1], 2) << "a snapped point keeps the offset apart";
  EXPECT_EQ(In().StepSnapKind[1], 5);
}

// A point snapped to a crossing of two pieces' segments (the two segments
// picked before) carries both segments into its step, where the journal
// takes them from: the first or the second of the two crossings.
TEST_F(PickValidation, ACrossingSnapCarriesBothSegmentsIntoItsStep) {
  const int16_t a = Piece({{0, 0}, {10, 0}, {10, 10}});
  const int16_t b = Piece({{20, 0}, {30, 0}, {30, 10}});
  const struct {
    int16_t button, snapKind;
    tamsu::command::CrossingSegment first, second;
  } kCases[] = {
      {2, 122, {a, 2, 7, 10, 0}, {b, 3, 9, 30, 10}},
      {3, 121, {b, 1, 4, 20, 0}, {a, 2, 6, 10, 10}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.button);
    p.command.CrossingSegmentFirst = c.first;
    p.command.CrossingSegmentSecond = c.second;
    p.viewScale.SpecialSnapButton = c.button;
    Steps({{kStepPoint, "Snap Free", ""}, {kStepPoint, "", ""}});
    run.Click(15, 5);
    EXPECT_THAT(messages, ElementsAre());
    ASSERT_EQ(p.command.record.CurrentStep, 2);
    const auto& in = In();
    EXPECT_EQ(in.StepSnapKind[0], c.snapKind);
    EXPECT_EQ(Pat1(), c.first.Pattern);
    EXPECT_EQ(Pat2(), c.second.Pattern);
    EXPECT_THAT((std::vector<int16_t>{in.StepSegmentIndex[0], in.StepSegmentNumber[0], in.StepSegmentIndex2[0],
                                      in.StepSegmentNumber2[0]}),
                ElementsAre(c.first.Index, c.first.Number, c.second.Index, c.second.Number));
    EXPECT_THAT((std::vector<float>{in.StepSegmentX1[0], in.StepSegmentY1[0], in.StepSegmentX2[0], in.StepSegmentY2[0]}),
                ElementsAre(c.first.X, c.first.Y, c.second.X, c.second.Y));
  }
  p.viewScale.SpecialSnapButton = 0;
}

TEST_F(PickValidation, SamePatternBringsTwoPicksToOnePattern) {
  // Step 1 clicks where pieces a and b meet: a's vertex is the best, b's the
  // tie at the same place. Step 2 clicks a vertex of b alone: the rule takes
  // b's tie as step 1's second pick and exchanges step 1's two picks.
  const int16_t a = Piece({{0, 0}, {4, 0}, {4, 4}});
  const int16_t b = Piece({{0, 0}, {-4, 0}, {-4, -4}});
  const int16_t c = Piece({{20, 20}, {24, 20}, {24, 24}});
  p.viewScale.SnapMode = 8;
  Steps({{kStepPoint, "", ""}, {kStepPoint, "", "SamePat"}, {kStepPoint, "", "SamePat"}});
  run.Click(0, 0);
  ASSERT_EQ(Pat1(1), a);
  run.Click(-4, 0.1f);
  EXPECT_THAT(messages, ElementsAre());
  EXPECT_EQ(Pat1(1), b);
  EXPECT_EQ(Pat2(1), a);
  EXPECT_EQ(Pat1(2), b);
  run.Click(24, 20);  // a pattern the previous step never picked
  EXPECT_THAT(messages, ElementsAre(kMsgNoCommonPattern));
  EXPECT_EQ(p.command.record.CurrentStep, 3);
  EXPECT_EQ(Pat1(3), c);
}

// Two clicks on the side two pieces share, each at a vertex of both: the
// side runs one way round one piece and the other way round the other, so
// both steps take the piece round which the second click follows the first.
TEST_F(PickValidation, SamePatternOnASharedSideTakesThePieceItRunsForwardOn) {
  const int16_t a = Piece({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
  const int16_t b = Piece({{4, 0}, {8, 0}, {8, 4}, {4, 4}});
  p.viewScale.SnapMode = 8;
  const struct {
    const char* name;
    std::pair<float, float> first, second;
    int16_t pattern, other;
  } kCases[] = {
      {"forward round the first piece", {4, 0}, {4, 4}, a, b},
      {"backward round it", {4, 4}, {4, 0}, b, a},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    Steps({{kStepPoint, "", ""}, {kStepPoint, "", "SamePat"}});
    run.Click(c.first.first, c.first.second);
    ASSERT_EQ(Pat1(1), a) << "the first piece's vertex is the best pick, the other's its tie";
    run.Click(c.second.first, c.second.second);
    EXPECT_THAT(messages, ElementsAre());
    EXPECT_EQ(Pat1(1), c.pattern);
    EXPECT_EQ(Pat1(2), c.pattern);
    EXPECT_EQ(Pat2(1), c.other);
    EXPECT_EQ(Pat2(2), c.other);
  }
}

}  // namespace
}  // namespace geomutiltest

namespace geomutiltest {
namespace {

// The rule "Ino > 1" counts the crossings of the computation the step's entry
// operation names, with that code's arguments; one nobody registered shows
// message 135 alone.
TEST_F(PickValidation, InoAboveOneCountsTheCrossingsOfTheEntryOperationsComputation) {
  static std::vector<float> called;  // which computation (1..3), then its arguments
  const InoCrossings computations{
      [](tamsu::Program& q, float x1, float y1, float x2, float y2, float x, float y) {
        called = {1, x1, y1, x2, y2, x, y};
        q.crossings.Count = 2;
      },
      [](tamsu::Program& q, int16_t object, float angle, float x, float y) {
        called = {2, static_cast<float>(object), angle, x, y};
        q.crossings.Count = 2;
      },
      [](tamsu::Program& q, float angle, float x, float y, int16_t element) {
        called = {3, angle, x, y, static_cast<float>(element)};
        q.crossings.Count = 1;
      }};
  const struct {
    int16_t code;
    bool registered;
    std::vector<float> called;
    PickVerdict verdict;
    std::vector<int16_t> messages;
  } kCases[] = {
      {161, true, {1, 1, 2, 3, 4, 5, 6}, PickVerdict::Accepted, {}},
      {162, true, {2, 7, 30, 5, 6}, PickVerdict::Accepted, {}},
      {163, true, {3, 45, 5, 6, 101}, PickVerdict::Refused, {kMsgPickRuleBroken}},
      {164, true, {3, 45, 5, 6, 102}, PickVerdict::Refused, {kMsgPickRuleBroken}},
      {0, true, {}, PickVerdict::Refused, {kMsgPickRuleBroken}},  // the list as it was: empty
      {161, false, {}, PickVerdict::Refused, {tamsu::words::kMsgNotBuilt}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.code);
    RegisterInoCrossings(p, c.registered ? computations : InoCrossings{});
    called.clear();
    messages.clear();
    p.crossings.Count = 0;
    Steps({{kStepPoint, "", ""}, {kStepPoint, "", ""}, {kStepPoint, "Snap Free", "Ino > 1"}}, 3);
    auto& in = p.command.input;
    in.StepX[0] = 1, in.StepY[0] = 2, in.StepX[1] = 3, in.StepY[1] = 4;
    in.StepValue[0] = 30;
    in.StepElement[0] = 1, in.StepElement[1] = 2;
    p.command.record.StepOps[2] = c.code;
    p.command.rubber.RubberBandLine[0] = 45;  // the trim angle of 163 and 164
    p.store.CurrentObject = 7;
    TempPoints({{0, 0}, {1, 0}});
    p.drawing.TempPoints.VertexElement[1] = 101;
    p.drawing.TempPoints.VertexElement[2] = 102;
    p.shell.CursorX = 5, p.shell.CursorY = 6;
    EXPECT_EQ(ValidatePick(p), c.verdict);
    EXPECT_EQ(called, c.called);
    EXPECT_EQ(messages, c.messages);
  }
}

}  // namespace
}  // namespace geomutiltest
