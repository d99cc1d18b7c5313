// The expansions, the gathered dart and the surplus dart on a journaled
// layer, started from the dart palette (or, for the verbs without a button,
// as a journal names them): the outline each makes, the replay making the
// same in the base size and in another size, and the refusals leaving
// store, journal and screen as they were.
#include "cad/darts/expand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cad/command/stepops/step_ops.h"
#include "cad/darts/dart_form.h"
#include "cad/darts/darts.h"
#include "cad/darts/tests/dart_fixture.h"
#include "cad/drafting/curve_edits.h"
#include "cad/drafting/curve_window.h"
#include "cad/drafting/drafting.h"
#include "cad/drafting/texts.h"
#include "cad/store/element_store.h"
#include "cad/store/store_debug.h"
#include "cad/words/messages.h"
#include "platform/paths.h"

namespace {

using namespace tamsu;
namespace cmd = tamsu::command;

using darttest::Vertex;

struct ExpandTest : darttest::DartFixture {
  void SetUp() override {
    DartFixture::SetUp();
    pieces::RegisterCheckRuleTests(p);  // "Ino > 1" of the parallel pleat
  }

  // A 40 x 30 rectangle, its right side graded by the size code A.
  void Rectangle() { Piece({"0,0", "40+A,0", "40+A,30", "0,30"}); }

  // A verb without a button, as a journal would name it.
  void Journaled(const char* name, std::initializer_list<protamsu::testing::CommandDriver::Step> steps,
                 const std::vector<std::string>& inputs) {
    p.command.record.PreselectKind = 0;
    run.Define(name, steps);
    Answer(inputs);
  }

  // A point as "x,y" with two decimals.
  static std::string at(float x, float y) {
    char b[64];
    std::snprintf(b, sizeof b, "%.2f,%.2f", static_cast<double>(x) + 0.0, static_cast<double>(y) + 0.0);
    return b;
  }

  std::vector<uint32_t> Pixels() const { return {canvas.Pixels(), canvas.Pixels() + 800 * 400}; }

  // The outline as "x,y" with two decimals, in ring order.
  std::vector<std::string> Ring() const {
    std::vector<std::string> out;
    for (const Vertex& v : Outline()) {
      char b[64];
      std::snprintf(b, sizeof b, "%.2f,%.2f", static_cast<double>(v.x) + 0.0, static_cast<double>(v.y) + 0.0);
      std::string s = b;
      for (std::string neg : {"-0.00"})
        for (size_t at; (at = s.find(neg)) != std::string::npos;) s.replace(at, neg.size(), "0.00");
      out.push_back(s);
    }
    return out;
  }
};

using Points = std::vector<std::string>;

// Each half swings about its base point: the apex becomes Q1, their
// midpoint, Q2; an apex at control point 1 gives both ends of the ring Q2.
TEST_F(ExpandTest, ExpandWidthAndHighSwingTheHalvesAboutTheirBasePoints) {
  const struct {
    const char* control;
    std::vector<std::string> piece, inputs;
    Points ring;
  } kCases[] = {
      {"ExpandWidth",
       {"0,0", "40,0", "40,20", "20,40", "0,20"},
       {"@40,20", "@0,20", "@20,40", "4"},
       {"0.00,0.00", "40.00,0.00", "40.00,20.00", "22.00,41.82", "20.00,41.82", "18.00,41.82", "0.00,20.00",
        "0.00,0.00"}},
      {"ExpandHigh",
       {"0,0", "40,0", "40,20", "20,40", "0,20"},
       {"@0,20", "@40,20", "@20,40", "5"},
       {"0.00,0.00", "40.00,0.00", "40.00,20.00", "26.77,45.00", "20.00,45.00", "13.23,45.00", "0.00,20.00",
        "0.00,0.00"}},
      {"ExpandWidth",
       {"20,40", "0,20", "0,0", "40,0", "40,20"},
       {"@0,20", "@40,20", "@20,40", "4"},
       {"18.00,41.82", "0.00,20.00", "0.00,0.00", "40.00,0.00", "40.00,20.00", "22.00,41.82", "20.00,41.82",
        "18.00,41.82"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.control) + " " + c.piece[0]);
    Fresh();
    Piece(c.piece);
    Press(c.control, c.inputs);
    EXPECT_EQ(p.command.record.CommandName, "");
    EXPECT_EQ(Ring(), c.ring);
    EXPECT_EQ(Symbols().size(), 6u) << "each half's mark: base point, foot turned, apex";
    ReplaysAlike();
  }
}

// A cut across the rectangle at x = 20: the part after it moves right by
// the amounts, the gap joins the outline, the cut and its copy stay as marks.
TEST_F(ExpandTest, ExpandLineSpreadsThePartBeyondTheCut) {
  const struct {
    std::vector<std::string> inputs;
    Points ring;
  } kCases[] = {
      {{"20,-5", "20,35", "4", "4"},
       {"0.00,0.00", "20.00,0.00", "24.00,0.00", "44.00,0.00", "44.00,30.00", "24.00,30.00", "20.00,30.00",
        "0.00,30.00", "0.00,0.00"}},
      // One end 0: a hinge there, no second vertex.
      {{"20,-5", "20,35", "4", "0"},
       {"0.00,0.00", "20.00,0.00", "23.99,0.26", "43.81,2.93", "39.82,32.66", "20.00,30.00", "0.00,30.00",
        "0.00,0.00"}},
      // A horizontal cut spreads straight up.
      {{"-5,15", "45,15", "3", "3"},
       {"0.00,0.00", "40.00,0.00", "40.00,15.00", "40.00,18.00", "40.00,33.00", "0.00,33.00", "0.00,18.00",
        "0.00,15.00", "0.00,0.00"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.inputs[0] + " " + c.inputs[2] + " " + c.inputs[3]);
    Fresh();
    Rectangle();
    Press("ExpandLine", c.inputs);
    EXPECT_EQ(p.command.record.CommandName, "");
    EXPECT_EQ(Ring(), c.ring);
    EXPECT_EQ(Symbols().size(), 4u) << "the cut and its moved copy";
    std::vector<float> strokes;
    for (const Vertex& m : Symbols()) strokes.push_back(m.value);
    EXPECT_EQ(strokes, (std::vector<float>{0, 1, 0, 1})) << "two marks, each a stroke of its own";
    ReplaysAlike();
  }
}

// A cut end on an existing vertex does not double it; a cut picked the
// other way round keeps each amount at its own end.
TEST_F(ExpandTest, ACutEndOnAVertexIsNotDoubled) {
  const struct {
    std::vector<std::string> inputs;
    Points ring;
  } kCases[] = {
      {{"20,0", "20,30", "4", "4"},
       {"0.00,0.00", "20.00,0.00", "24.00,0.00", "44.00,0.00", "44.00,30.00", "24.00,30.00", "20.00,30.00",
        "0.00,30.00", "0.00,0.00"}},
      {{"20,35", "20,-5", "0", "4"}, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.inputs[0]);
    Fresh();
    Piece({"0,0", "20,0", "40,0", "40,30", "20,30", "0,30"});
    Press("ExpandLine", c.inputs);
    EXPECT_EQ(p.command.record.CommandName, "");
    if (c.inputs[2] == "4") {
      EXPECT_EQ(Ring(), c.ring);
    } else {
      const Points r = Ring();
      EXPECT_EQ(r[1], "20.00,0.00");
      EXPECT_EQ(r[2], "23.99,0.26") << "the first end takes the second end's amount";
    }
    ReplaysAlike();
  }
}

// Unequal amounts tilt the moved cut by half the change of direction.
TEST_F(ExpandTest, UnequalAmountsTiltTheMovedCut) {
  Rectangle();
  Press("ExpandLine", {"20,-5", "20,35", "2", "6"});
  const std::vector<Vertex> v = Outline();
  ASSERT_EQ(v.size(), 9u);
  const Vertex b = v[3], t = v[4];  // the moved corners (40, 0) and (40, 30)
  EXPECT_NEAR(std::hypot(t.x - b.x, t.y - b.y), 30, 1e-3) << "the moved part keeps its size";
  EXPECT_GT(t.x, b.x + 1) << "the second end moves further";
  EXPECT_GT(b.x, 40);
  ReplaysAlike();
}

// "ExpandLine2" carries the symbols beyond the cut; a journaled
// "ExpandLine" leaves them where they were.
TEST_F(ExpandTest, TheMarksTravelWithExpandLine2Only) {
  for (const bool carried : {true, false}) {
    SCOPED_TRACE(carried);
    Fresh();
    Rectangle();
    // A symbol stroke on each side of the cut, drawn before the command.
    p.store.CurrentObject = PieceId();
    for (const float x : {10.0f, 30.0f}) {
      float v0 = 0, v1 = 1;
      store::AddObjectVertex(p, store::ElemSymbolVertex, x, 10, v0, 0);
      store::AddObjectVertex(p, store::ElemSymbolVertex, x, 20, v1, 0);
    }
    if (carried) {
      Press("ExpandLine", {"20,-5", "20,35", "4", "4"});
    } else {
      Journaled("Dat_ExpandLine", {{cmd::kStepPoint}, {cmd::kStepPoint}, {cmd::kStepValue}, {cmd::kStepValue}},
                {"20,-5", "20,35", "4", "4"});
    }
    const std::vector<Vertex> s = Symbols();
    ASSERT_EQ(s.size(), 8u);
    EXPECT_FLOAT_EQ(s[0].x, 10) << "the fixed side's stroke stays";
    EXPECT_FLOAT_EQ(s[2].x, carried ? 34 : 30);
    EXPECT_FLOAT_EQ(s[3].x, carried ? 34 : 30);
  }
}

// N cuts each take the full amounts; the marks of the cuts spread first
// travel with the later spreads.
TEST_F(ExpandTest, ExpandLinesSpreadsEveryCut) {
  const struct {
    const char* count;
    float width;
  } kCases[] = {{"1", 42}, {"3", 46}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.count);
    Fresh();
    Rectangle();
    Press("ExpandLines", {"10,-5", "10,35", c.count, "5", "5", "2", "2"});
    EXPECT_EQ(p.command.record.CommandName, "");
    float right = 0;
    for (const Vertex& v : Outline()) right = std::max(right, v.x);
    EXPECT_FLOAT_EQ(right, c.width);
    const std::vector<Vertex> marks = Symbols();
    ASSERT_EQ(marks.size(), 4u * static_cast<size_t>(std::stoi(c.count)));
    // The first cut's moved copy lies 2 right of it; the last cut's moved
    // copy lies as far right as the spreads before it carried it.
    EXPECT_FLOAT_EQ(marks[marks.size() - 2].x, 12);
    EXPECT_EQ(p.redraw.PolylineBufferA.Count, 0) << "the laid lines are gone";
    ReplaysAlike();
  }
}

// The cuts divide the two stretches evenly; equal amounts leave the piece
// unturned, unequal ones turn it back about control point 1.
TEST_F(ExpandTest, ExpandAverageKeepsTheMeanDirection) {
  const struct {
    const char* a0;
    const char* a1;
  } kCases[] = {{"2", "2"}, {"1", "3"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.a0) + " " + c.a1);
    Fresh();
    Rectangle();
    Press("ExpandAverage", {"@0,0", "@40,0", "@40,30", "@0,30", "1", c.a0, c.a1});
    EXPECT_EQ(p.command.record.CommandName, "");
    const std::vector<Vertex> v = Outline();
    EXPECT_FLOAT_EQ(v[0].x, 0);
    EXPECT_FLOAT_EQ(v[0].y, 0);
    if (std::string(c.a0) == c.a1) {
      EXPECT_EQ(Ring(), (Points{"0.00,0.00", "20.00,0.00", "22.00,0.00", "42.00,0.00", "42.00,30.00", "22.00,30.00",
                              "20.00,30.00", "0.00,30.00", "0.00,0.00"}));
    } else {
      EXPECT_EQ(v.size(), 9u);
    }
    ReplaysAlike();
  }
}

// The dart closes into the gathered stretch: n - 1 unnumbered curve points
// for a whole n, its integer part otherwise, in place of the stretch's own
// vertices.
TEST_F(ExpandTest, GatherDartSpreadsTheDartOverItsStretch) {
  const struct {
    const char* n;
    size_t added;
    bool topVertex;  // a vertex (20, 30) inside the stretch, which goes
  } kCases[] = {{"1", 0, false}, {"4", 3, false}, {"4.5", 4, false}, {"4", 3, true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.n) + (c.topVertex ? " top vertex" : ""));
    Fresh();
    if (c.topVertex)
      Piece({"0,0", "18,0", "20,10", "22,0", "40,0", "40,30", "20,30", "0,30"});
    else
      Piece({"0,0", "18,0", "20,10", "22,0", "40,0", "40,30", "0,30"});
    const size_t before = Outline().size();
    // The pivot clicked on the apex, which the gather deletes.
    Press("GatherDart", {"@40,30", "@0,30", c.n, "@20,10", "@20,10", "@22,0"});
    EXPECT_EQ(p.command.record.CommandName, "");
    const std::vector<Vertex> v = Outline();
    EXPECT_EQ(v.size(), before - 2 - (c.topVertex ? 1 : 0) + c.added) << "the dart's leg end and apex go";
    size_t curve = 0;
    for (const Vertex& q : v)
      if (q.value == 1) {
        ++curve;
        EXPECT_EQ(q.number, 0);
      }
    EXPECT_EQ(curve, c.added);
    ReplaysAlike();
  }
}

// Between adjacent control points five curve points come first; each is
// cut along its normal and overlapped by a fifth of the amount, the wedge
// vanishing at the far side: the top's six spans are 40 / 6 at the corner
// and a fifth of the amount shorter (a negative amount: longer) at each
// cut, the bottom keeps its 40.
TEST_F(ExpandTest, SurplusDartOverlapsEachNormal) {
  for (const float amount : {1.0f, -1.0f, 2.5f}) {
    SCOPED_TRACE(amount);
    Fresh();
    Rectangle();
    const size_t before = Outline().size();
    Press("SurplusDart", {"@0,30", "@40,30", std::to_string(amount)});
    EXPECT_EQ(p.command.record.CommandName, "");
    const std::vector<Vertex> v = Outline();
    EXPECT_EQ(v.size(), before + 10);
    std::vector<Vertex> top, bottom;
    for (const Vertex& q : v) (q.y > 15 ? top : bottom).push_back(q);
    ASSERT_EQ(top.size(), 7u);
    const auto span = [](const Vertex& a, const Vertex& b) { return std::hypot(a.x - b.x, a.y - b.y); };
    EXPECT_NEAR(span(top[0], top[1]), 40.0f / 6, 0.01f);
    for (size_t i = 1; i + 1 < top.size(); ++i) EXPECT_NEAR(span(top[i], top[i + 1]), 40.0f / 6 - amount / 5, 0.01f) << i;
    float length = 0;
    for (size_t i = 0; i + 2 < bottom.size(); ++i) length += span(bottom[i], bottom[i + 1]);  // to the right corner
    EXPECT_NEAR(length, 40, 0.01f);
    ReplaysAlike();
  }
}

// Cuts that meet the far side on its vertices: each wedge's vanishing
// end is set a thousandth beside the vertex, never on it, so no two
// neighbouring vertices coincide.
TEST_F(ExpandTest, ASurplusCutOnAFarVertexDoesNotDoubleIt) {
  Piece({"0,0", "10,0", "20,0", "30,0", "40,0", "40,30", "30,30", "20,30", "10,30", "0,30"});
  Press("SurplusDart", {"@0,30", "@40,30", "1"});
  EXPECT_EQ(p.command.record.CommandName, "");
  const std::vector<Vertex> v = Outline();
  ASSERT_EQ(v.size(), 14u);
  for (size_t i = 0; i + 1 < v.size(); ++i)
    EXPECT_GT(std::hypot(v[i + 1].x - v[i].x, v[i + 1].y - v[i].y), 0.0009f) << i;
  EXPECT_TRUE(darttest::Has(v, 10, 0)) << "the far vertex stays";
  ReplaysAlike();
}

// Each gathered point is its share of the stretch, turned about the pivot
// by its share of the dart's angle; the side beyond turns by all of it.
TEST_F(ExpandTest, GatherDartTurnsEachPointByItsShareOfTheAngle) {
  Piece({"0,0", "18,0", "20,10", "22,0", "40,0", "40,30", "0,30"});
  Press("GatherDart", {"@40,30", "@0,30", "4", "@20,10", "@20,10", "@22,0"});
  const double theta = 2 * std::atan(2.0 / 10);  // the dart, counter-clockwise from leg to leg
  const auto turned = [&](double x, double y, double a) {
    return std::pair{20 + (x - 20) * std::cos(a) - (y - 10) * std::sin(a), 10 + (x - 20) * std::sin(a) + (y - 10) * std::cos(a)};
  };
  const std::vector<Vertex> v = Outline();
  size_t at = 0;
  while (at < v.size() && !(v[at].x == 40 && v[at].y == 30)) ++at;
  ASSERT_LT(at + 4, v.size());
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    const auto [x, y] = turned(40 - 10.0 * i, 30, theta * i / 4);
    EXPECT_NEAR(v[at + static_cast<size_t>(i)].x, x, 1e-3);
    EXPECT_NEAR(v[at + static_cast<size_t>(i)].y, y, 1e-3);
  }
}

// Refusals the pattern maker could not foresee say so live (message 258)
// and leave store and journal as they were; a replay says nothing.
TEST_F(ExpandTest, RefusalsLeaveThePieceAsItWas) {
  const struct {
    const char* name;
    std::vector<std::string> piece;
    const char* command;
    std::vector<protamsu::testing::CommandDriver::Step> steps;
    std::vector<std::string> inputs;
    int16_t message;
  } kCases[] = {
      {"both amounts 0", {"0,0", "40,0", "40,30", "0,30"}, "Dat_ExpandLine2",
       {{cmd::kStepPoint}, {cmd::kStepPoint}, {cmd::kStepValue}, {cmd::kStepValue}}, {"20,-5", "20,35", "0", "0"},
       darts::kMsgPieceKept},
      {"apex on the base line", {"0,0", "40,0", "40,20", "20,20", "0,20"}, "Dat_ExpandWidth",
       {{cmd::kStepControlPoint}, {cmd::kStepControlPoint}, {cmd::kStepControlPoint}, {cmd::kStepValue}},
       {"@40,20", "@0,20", "@20,20", "4"}, darts::kMsgPieceKept},
      {"a width the halves cannot reach", {"0,0", "40,0", "40,20", "20,40", "0,20"}, "Dat_ExpandWidth",
       {{cmd::kStepControlPoint}, {cmd::kStepControlPoint}, {cmd::kStepControlPoint}, {cmd::kStepValue}},
       {"@40,20", "@0,20", "@20,40", "100"}, darts::kMsgPieceKept},
      {"a height the halves cannot reach", {"0,0", "40,0", "40,20", "20,40", "0,20"}, "Dat_ExpandHigh",
       {{cmd::kStepControlPoint}, {cmd::kStepControlPoint}, {cmd::kStepControlPoint}, {cmd::kStepValue}},
       {"@0,20", "@40,20", "@20,40", "10"}, darts::kMsgPieceKept},
      {"a surplus stretch from a control point to itself", {"0,0", "40,0", "40,30", "0,30"}, "Dat_SurplusDart",
       {{cmd::kStepControlPoint}, {cmd::kStepControlPoint}, {cmd::kStepValue}}, {"@40,30", "@40,30", "1"},
       darts::kMsgPieceKept},
      {"a gathered stretch from a control point to itself", {"0,0", "18,0", "20,10", "22,0", "40,0", "40,30", "0,30"},
       "Dat_GatherDart",
       {{cmd::kStepControlPoint}, {cmd::kStepControlPoint}, {cmd::kStepValue}, {cmd::kStepPoint},
        {cmd::kStepControlPoint}, {cmd::kStepControlPoint}},
       {"@40,30", "@40,30", "4", "@20,10", "@20,10", "@22,0"}, darts::kMsgPieceKept},
      {"reference point on the first line", {"0,0", "40,0", "40,30", "0,30"}, "Dat_ExpandLines2",
       {{cmd::kStepPoint}, {cmd::kStepPoint}, {cmd::kStepValue}, {cmd::kStepValue}, {cmd::kStepValue},
        {cmd::kStepValue}, {cmd::kStepValue}},
       {"-5,-5", "45,45", "2", "5", "5", "2", "2"}, darts::kMsgPieceKept},
      {"a count past the work buffers", {"0,0", "40,0", "40,30", "0,30"}, "Dat_ExpandLines2",
       {{cmd::kStepPoint}, {cmd::kStepPoint}, {cmd::kStepValue}, {cmd::kStepValue}, {cmd::kStepValue},
        {cmd::kStepValue}, {cmd::kStepValue}},
       {"10,-5", "10,35", "2561", "0.001", "0.001", "2", "2"}, darts::kMsgPieceKept},
      {"a pleat's reference point on its first line", {"0,0", "40,0", "40,30", "0,30"}, "Dat_PosPosPleat2",
       {{cmd::kStepPoint}, {cmd::kStepPoint}, {cmd::kStepValue}, {cmd::kStepValue}, {cmd::kStepValue},
        {cmd::kStepValue}, {cmd::kStepValue}, {cmd::kStepValue}, {cmd::kStepString}},
       {"-5,-5", "45,45", "1", "5", "5", "2", "2", "0", "Y"}, darts::kMsgPieceKept},
      {"a pleat across the outline's first vertex", {"16,0", "40,0", "40,30", "0,30", "0,0"}, "Dat_PosPosPleat2",
       {{cmd::kStepPoint}, {cmd::kStepPoint}, {cmd::kStepValue}, {cmd::kStepValue}, {cmd::kStepValue},
        {cmd::kStepValue}, {cmd::kStepValue}, {cmd::kStepValue}, {cmd::kStepString}},
       {"14,-5", "14,35", "1", "5", "5", "4", "4", "0", "Y"}, darts::kMsgPieceKept},
      // The corner (40, 0) is sharper than a right angle: its normal only
      // touches the piece, after the cut at (20, 0) was made.
      {"a normal that finds no far side", {"0,0", "20,0", "40,0", "10,30", "0,30", "0,20", "0,10"}, "Dat_SurplusDart",
       {{cmd::kStepControlPoint}, {cmd::kStepControlPoint}, {cmd::kStepValue}}, {"@0,0", "@10,30", "1"},
       darts::kMsgPieceKept},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Piece(c.piece);
    const std::string store = store::DumpStore(p);
    const auto journal = run.Journal();
    p.command.record.PreselectKind = 0;
    run.Define(c.command, std::span<const protamsu::testing::CommandDriver::Step>(c.steps));
    Answer(c.inputs);
    EXPECT_EQ(store::DumpStore(p), store);
    EXPECT_EQ(run.Journal(), journal);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], c.message);
  }
}

// A journal (edited or damaged) that enters a text while the piece stays
// selected and then darts or modifies before the text is released: the text
// holds the current object while the piece's points stay listed. The
// command refuses the text; text, piece and ring stay sound.
TEST_F(ExpandTest, AReplayedPieceCommandRefusesATextThatTookThePiecesPlace) {
  const struct {
    const char* command;  // its journal name
    void (*press)(ExpandTest&);
  } kCases[] = {
      {"Dat_ExpandWidth", [](ExpandTest& t) { t.Press("ExpandWidth", {"@40,20", "@0,20", "@20,40", "4"}); }},
      {"Mod_IsrCtrlPt",
       [](ExpandTest& t) {
         t.AddModifyPalette();
         pieces::PressModifyButton(t.p, "IsrCtrlPt");
         t.Answer({"@40,0", "@40,20", "45,10"});
       }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.command);
    Fresh();
    drafting::RegisterExecutors(p);
    drafting::RegisterTextCommands(p);
    drafting::RegisterTextRecords(p);
    p.settings.TextKind = 1;  // the stroke font: no font files needed
    Piece({"0,0", "40,0", "40,20", "20,40", "0,20"});
    drafting::PressTextButton(p, "EntTex");
    run.Type("10,20");
    run.Type("X");
    command::ClearCommand(p);
    // The piece (the layer's first object, the text its last) selected again.
    run.Define("Pcs_SelPcs", {{cmd::kStepElementPair, "06 Sm Sgm"}});
    const int16_t a = p.store.ElemNext[store::ServiceElement(p.store, p.layers.LayerObjectFirst[8], 4)];
    const int16_t b = p.store.ElemNext[a];
    run.Click((p.store.ElemX[a] + p.store.ElemX[b]) / 2, (p.store.ElemY[a] + p.store.ElemY[b]) / 2);
    ASSERT_EQ(p.store.CurrentObject, p.layers.LayerObjectFirst[8]);
    c.press(*this);
    const std::string name = "\"" + std::string(c.command) + "\"";
    ASSERT_TRUE(JournalHas("0," + name)) << "live, on the piece selected again, the command is done";
    // The journal without the piece's unselection, the text's release and
    // the piece's second selection, and that journal without the command.
    std::string damaged, without;
    int selections = 0;
    bool dropping = false, command = false;
    for (const std::string& line : replay.Journal()) {
      if (line.rfind("0,", 0) == 0) {
        if (line.find("\"Pcs_SelPcs\"") != std::string::npos) ++selections;
        dropping = (selections == 2 && line.find("\"Pcs_SelPcs\"") != std::string::npos) ||
                   line.find("\"UsPcs=0\"") != std::string::npos || line.find("\"UsPat=0\"") != std::string::npos;
        command = line.find(name) != std::string::npos;
      }
      if (!dropping) damaged += line + "\r\n";
      if (!dropping && !command) without += line + "\r\n";
    }
    ASSERT_EQ(selections, 2);
    const std::filesystem::path journal = platform::HostPath(store::LayerMacroFile(8));
    WriteHost(journal, without);
    replay.Regenerate();
    // The objects as the journal without the command leaves them (the
    // layer's line above them counts the journal's commands).
    const auto objects = [&] {
      const std::string d = store::DumpStore(p);
      return d.substr(d.find('\n'));
    };
    const std::string before = objects();
    ASSERT_EQ(p.store.ElemType[p.layers.LayerObjectLast[8]], store::KindText);
    WriteHost(journal, damaged);
    replay.Regenerate();
    EXPECT_EQ(store::CheckRing(p), "");
    EXPECT_EQ(objects(), before);
  }
}

// The palette's steps carry the previews of the base line (-28) and of the
// laid lines (-29); a line that misses the piece drops the command, and a
// preview drawn twice leaves the raster as it was.
TEST_F(ExpandTest, ThePreviewsShowTheLinesAndDropWhatCannotBeBuilt) {
  Rectangle();
  darts::PressDartButton(p, "ExpandLines");
  const auto& r = p.command.record;
  EXPECT_EQ(r.StepOps[1], 66);
  EXPECT_EQ(r.StepOps[2], -28);
  EXPECT_EQ(r.StepOps[5], -29);
  Answer({"10,-5", "10,35"});
  ASSERT_EQ(p.work.Aux.Count, 2) << "the base line's two crossings";
  EXPECT_EQ((Points{at(p.work.Aux.X[1], p.work.Aux.Y[1]), at(p.work.Aux.X[2], p.work.Aux.Y[2])}),
            (Points{"10.00,0.00", "10.00,30.00"}));
  // Three lines, 4 apart at their first ends and 5 at their second; each
  // further line marked by the four corners from the first line to it.
  Answer({"3", "4", "5"});
  const auto& guide = p.redraw.PolylineBufferA;
  ASSERT_EQ(guide.Count, 6);
  Points lines;
  for (int i = 1; i <= guide.Count; ++i) lines.push_back(at(guide.X[i], guide.Y[i]));
  EXPECT_EQ(lines, (Points{"10.00,0.00", "10.00,30.00", "14.00,0.00", "15.00,30.00", "18.00,0.00", "20.00,30.00"}));
  const auto& marked = p.work.Chain;
  ASSERT_EQ(marked.Count, 8);
  Points corners;
  for (int i = 1; i <= marked.Count; ++i)
    corners.push_back(at(marked.X[i], marked.Y[i]) + (marked.PenFlag[i] == 0 ? " up" : ""));
  EXPECT_EQ(corners, (Points{"10.00,0.00 up", "14.00,0.00", "15.00,30.00", "10.00,30.00", "10.00,0.00 up",
                             "18.00,0.00", "20.00,30.00", "10.00,30.00"}));
  const std::vector<uint32_t> shown = Pixels();
  cmd::RunStepOperation(p);  // run again, as after a zoom
  EXPECT_EQ(Pixels(), shown);
  EXPECT_EQ(p.redraw.PolylineBufferA.Count, 6);
  // Lines that run off the piece, or more than the buffers hold, end the command.
  for (const char* count : {"9", "2561"}) {
    SCOPED_TRACE(count);
    command::ClearCommand(p);
    darts::PressDartButton(p, "ExpandLines");
    Answer({"10,-5", "10,35", count, "5", "5"});
    EXPECT_EQ(r.CommandName, "");
  }
  // The pleat lines beside the laid lines: one pair a pleat, towards the
  // reference point for side 0, 4 from the first ends and 3 from the second.
  command::ClearCommand(p);
  darts::PressDartButton(p, "PosPosPleat");
  Answer({"14,-5", "14,35", "2", "5", "5", "4", "3", "0"});
  ASSERT_EQ(r.CommandName, "Dat_PosPosPleat2");
  ASSERT_EQ(p.work.Chain.Count, 4);
  EXPECT_FLOAT_EQ(p.work.Chain.X[1], 10);
  EXPECT_FLOAT_EQ(p.work.Chain.X[2], 11);
  EXPECT_FLOAT_EQ(p.work.Chain.X[3], 15);
  EXPECT_FLOAT_EQ(p.work.Chain.X[4], 16);
  const std::vector<uint32_t> pleats = Pixels();
  cmd::RunStepOperation(p);
  EXPECT_EQ(Pixels(), pleats);
  EXPECT_EQ(p.work.Chain.Count, 4);
  // Slanted lines, drawn downwards: the line from (20, 35) to (10, -5) meets
  // the top at x = 18.75 and the bottom at 11.25; across it, 5 between the
  // folds (away from the reference point, the piece's first corner (40,
  // 30)) and 4 to each edge line (towards it) are 5 and 4 times sqrt(17) / 4
  // along the top and bottom.
  Fresh();
  Piece({"40+A,30", "0,30", "0,0", "40+A,0"});
  darts::PressDartButton(p, "PosPosPleat");
  Answer({"20,35", "10,-5", "2", "5", "5", "4", "4", "0"});
  ASSERT_EQ(r.CommandName, "Dat_PosPosPleat2");
  ASSERT_EQ(p.redraw.PolylineBufferA.Count, 4);
  ASSERT_EQ(p.work.Chain.Count, 4);
  const float along = std::sqrt(17.0f) / 4;
  for (int line = 0; line < 2; ++line) {
    SCOPED_TRACE(line);
    const float fold = -5 * along * static_cast<float>(line), edge = fold + 4 * along;
    const int at = 2 * line + 1;  // its end on the top, then on the bottom
    const auto& folds = p.redraw.PolylineBufferA;
    const auto& edges = p.work.Chain;
    EXPECT_NEAR(folds.X[at], 18.75f + fold, 1e-3);
    EXPECT_NEAR(folds.Y[at], 30, 1e-3);
    EXPECT_NEAR(folds.X[at + 1], 11.25f + fold, 1e-3);
    EXPECT_NEAR(folds.Y[at + 1], 0, 1e-3);
    EXPECT_NEAR(edges.X[at], 18.75f + edge, 1e-3);
    EXPECT_NEAR(edges.Y[at], 30, 1e-3);
    EXPECT_NEAR(edges.X[at + 1], 11.25f + edge, 1e-3);
    EXPECT_NEAR(edges.Y[at + 1], 0, 1e-3);
  }
}

}  // namespace

namespace {

float Width(const std::vector<Vertex>& v) {
  float lo = 1e9f, hi = -1e9f;
  for (const Vertex& q : v) lo = std::min(lo, q.x), hi = std::max(hi, q.x);
  return hi - lo;
}

// A point-to-point pleat of depth 4 at x = 14 folds the band 10..14 in:
// the outline steps 14, 18, 22 at both ends and the piece widens by 8 a
// pleat; the mark's strokes are 80 mm long, or a quarter of a narrow pleat.
TEST_F(ExpandTest, PosPosPleatFoldsTheBandAndMarksIt) {
  const struct {
    const char* count;
    const char* side;
    float unit;
    float height;
    float mark;  // the first mark point's distance from the fold's first end
  } kCases[] = {{"1", "0", 10, 30, 7.5f}, {"1", "0", 10, 40, 8}, {"2", "0", 10, 40, 8}, {"1", "1", 10, 40, 8},
                {"2", "1", 10, 40, 8}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.count) + " side " + c.side + " height " + std::to_string(c.height));
    Fresh();
    p.settings.UnitFactor = c.unit;
    const std::string h = std::to_string(static_cast<int>(c.height));
    Piece({"0,0", "40+A,0", "40+A," + h, "0," + h});
    Press("PosPosPleat", {"14,-5", "14," + std::to_string(static_cast<int>(c.height) + 5), c.count, "5", "5", "4", "4",
                          c.side, "Y"});
    EXPECT_EQ(p.command.record.CommandName, "");
    EXPECT_FLOAT_EQ(Width(Outline()), 40 + 8 * std::stof(c.count));
    EXPECT_EQ(p.work.Chain.Count, 0) << "the edge lines are gone";
    EXPECT_EQ(p.redraw.PolylineBufferA.Count, 0) << "and the fold lines";
    const std::vector<Vertex> marks = Symbols();
    ASSERT_EQ(marks.size(), 12u * static_cast<size_t>(std::stoi(c.count)));
    EXPECT_NEAR(std::hypot(marks[0].x - marks[1].x, marks[0].y - marks[1].y), c.mark, 1e-3);
    EXPECT_EQ(marks[0].value, 0);
    EXPECT_EQ(marks[2].value, 9);
    EXPECT_EQ(marks[5].value, std::string(c.side) == "1" ? 3 : 2);
    if (std::string(c.count) == "1" && std::string(c.side) == "0" && c.height == 30) {
      EXPECT_EQ(Ring(), (Points{"0.00,0.00", "14.00,0.00", "18.00,0.00", "22.00,0.00", "48.00,0.00", "48.00,30.00",
                                "22.00,30.00", "18.00,30.00", "14.00,30.00", "0.00,30.00", "0.00,0.00"}));
    }
    ReplaysAlike();
  }
}

// A slanted pleat folds across its line: the line from (20, 35) to (10, -5)
// meets the top at x = 18.75 and the bottom at 11.25; its edge line lies 4
// across it towards the reference point (the piece's first corner), that is
// sqrt(17) along the top and bottom; the part beyond moves 8 across, by
// 8 (4, -1) / sqrt(17), carrying the edge line's ends and the folds' with it.
TEST_F(ExpandTest, ASlantedPleatFoldsAcrossItsLine) {
  Piece({"0,30", "0,0", "40+A,0", "40+A,30"});
  Press("PosPosPleat", {"20,35", "10,-5", "1", "5", "5", "4", "4", "0", "Y"});
  EXPECT_EQ(p.command.record.CommandName, "");
  const float r17 = std::sqrt(17.0f), mx = 32 / r17, my = -8 / r17;
  const auto at = [](float x, float y) {
    char b[64];
    std::snprintf(b, sizeof b, "%.2f,%.2f", static_cast<double>(x), static_cast<double>(y));
    return std::string(b);
  };
  EXPECT_EQ(Ring(), (Points{"0.00,30.00", "0.00,0.00", "11.25,0.00", at(11.25f - r17 + mx, my), at(11.25f + mx, my),
                            at(40 + mx, my), at(40 + mx, 30 + my), at(18.75f + mx, 30 + my),
                            at(18.75f - r17 + mx, 30 + my), "18.75,30.00", "0.00,30.00"}));
  ReplaysAlike();
}

// The parallel pleat lays its first line beside the picked direction; the
// opposite pleat builds two pleats of one depth, the second moving the
// piece back; an answer other than "Y" builds nothing.
TEST_F(ExpandTest, ParallelAndOppositePleats) {
  Rectangle();
  Press("ParallelPleat", {"0,0", "0,10", "10,15", "4", "1", "5", "5", "3", "3", "0", "Y"});
  EXPECT_EQ(p.command.record.CommandName, "") << p.command.record.CurrentStep << " " << messages.size();
  EXPECT_FLOAT_EQ(Width(Outline()), 46);
  // Its line lies 4 to the left of the direction upwards through (10, 15).
  const Points ring = Ring();
  EXPECT_NE(std::find(ring.begin(), ring.end(), "6.00,0.00"), ring.end()) << ::testing::PrintToString(ring);
  EXPECT_EQ(std::find(ring.begin(), ring.end(), "14.00,0.00"), ring.end());
  ReplaysAlike();
  // A count of 2.5 makes two pleats: halves go to the even number.
  Fresh();
  Rectangle();
  Press("ParallelPleat", {"0,0", "0,10", "10,15", "4", "2.5", "5", "5", "3", "3", "0", "Y"});
  EXPECT_FLOAT_EQ(Width(Outline()), 52);
  Fresh();
  Rectangle();
  Press("OppositePleat", {"14,-5", "14,35", "4"});
  EXPECT_EQ(p.command.record.CommandName, "");
  EXPECT_FLOAT_EQ(Width(Outline()), 56);
  EXPECT_EQ(Symbols().size(), 24u);
  ReplaysAlike();
  Fresh();
  Rectangle();
  const std::string store = store::DumpStore(p);
  Press("PosPosPleat", {"14,-5", "14,35", "1", "5", "5", "4", "4", "0", "N"});
  EXPECT_EQ(store::DumpStore(p), store);
}

}  // namespace

namespace {

struct ExpandCurveTest : ExpandTest {
  void SetUp() override {
    ExpandTest::SetUp();
    drafting::RegisterExecutors(p);
    drafting::RegisterCurveWindow(p);
    drafting::RegisterCurveEdits(p);
  }
  void Curve(std::initializer_list<std::string_view> points) {
    drafting::PressCurveWindowButton(p, "DigiPoly");
    for (std::string_view at : points) run.Type(at);
    drafting::PressCurveWindowButton(p, "ExitPoly");
  }
  size_t At(const std::vector<std::string>& lines, std::string_view start) const {
    for (size_t k = 0; k < lines.size(); ++k)
      if (lines[k].rfind(start, 0) == 0) return k;
    return lines.size();
  }
};

// Without a piece the button asks for one (message 14); with one it opens
// the curve window, and the finished curve cuts the piece: the part beyond
// it moves, the curve and its moved copy stay as marks, and the journal
// holds the curve's record, its lines, then the command.
TEST_F(ExpandCurveTest, TheDrawnCurveCutsAndSpreadsThePiece) {
  darts::PressDartButton(p, "ExpandCurve");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], 14);
  EXPECT_EQ(p.command.BusyMode, command::kBusyNone);
  messages.clear();
  Rectangle();
  darts::PressDartButton(p, "ExpandCurve");
  ASSERT_EQ(p.command.BusyMode, command::kBusyCurveCreation) << "the curve window is open";
  Curve({"20,-5", "22,15", "20,35"});
  EXPECT_EQ(p.command.record.CommandName, "Dat_ExpandCurve2");
  Answer({"3", "3"});
  EXPECT_EQ(p.command.record.CommandName, "");
  float right = 0;
  for (const Vertex& v : Outline()) right = std::max(right, v.x);
  EXPECT_NEAR(right, 43, 1e-3);
  EXPECT_GT(Symbols().size(), 4u) << "the curve and its copy, point by point";
  const auto lines = run.Journal();
  const size_t curve = At(lines, "-102,"), polyline = At(lines, "0,\"Pol_DigiPoly\""),
               command = At(lines, "0,\"Dat_ExpandCurve2\"");
  ASSERT_LT(command, lines.size());
  EXPECT_EQ(lines[curve], "-102,\"Dat_ExpandCurve2\"");
  EXPECT_LT(curve, polyline);
  EXPECT_LT(polyline, command);
  ReplaysAlike();

  // A curve drawn slanting in from below: the cut mark starts where it
  // crossed the bottom, on the cut's outline vertex, not at the drawn point.
  Fresh();
  Rectangle();
  darts::PressDartButton(p, "ExpandCurve");
  Curve({"16,-5", "22,15", "20,35"});
  Answer({"3", "3"});
  ASSERT_EQ(p.command.record.CommandName, "");
  const std::vector<Vertex> marks = Symbols();
  ASSERT_GT(marks.size(), 4u);
  EXPECT_EQ(marks[0].y, 0);
  EXPECT_TRUE(darttest::Has(Outline(), marks[0].x, 0)) << marks[0].x;
}

// A journal that cannot take the curve (the side journal that holds it
// unreadable, or the disk full in the curve's command record): the error
// is told once, the spread is played back and the journal is as it was,
// so that a replay never meets the command without its curve.
TEST_F(ExpandCurveTest, ACurveTheJournalCannotTakeLeavesPieceAndJournalAsTheyWere) {
  for (const Fault f : {Fault::UnreadableSideJournal, Fault::FullDisk}) {
    SCOPED_TRACE(FaultName(f));
    Fresh();
    Rectangle();
    const std::string before = store::DumpStore(p);
    darts::PressDartButton(p, "ExpandCurve");
    Curve({"20,-5", "22,15", "20,35"});
    ASSERT_EQ(p.command.record.CommandName, "Dat_ExpandCurve2");
    const auto journal = run.Journal();
    messages.clear();
    WithFault(f, [&] { Answer({"3", "3"}); });
    EXPECT_EQ(messages, std::vector<int16_t>{words::kMsgPreparedError});
    EXPECT_EQ(store::DumpStore(p), before);
    EXPECT_EQ(run.Journal(), journal);
    ReplaysAlike();
  }
}

}  // namespace

namespace {

// An older drawing's pleat copies the outline into a new piece: the part
// beyond the fold shifted by the first pleat's step, the band reflected,
// two mark lines a pleat; the old piece goes. The copied vertices keep
// their numbers, the fold and edge vertices take the piece's next ones.
TEST_F(ExpandTest, AVersion4PleatBuildsANewPiece) {
  const struct {
    const char* from;
    const char* to;
    Points ring;
    std::vector<int16_t> numbers;
    std::vector<std::pair<float, float>> marks;  // the fold's ends, then the edge's first end
  } kCases[] = {
      {"14,-5", "14,35",
       {"0.00,0.00", "14.00,0.00", "18.00,0.00", "48.00,0.00", "48.00,30.00", "18.00,30.00", "14.00,30.00",
        "0.00,30.00", "0.00,0.00"},
       {1, 6, 7, 2, 3, 8, 9, 4, 5},
       {{14, 0}, {14, 30}, {18, 0}}},
      // Across the piece: the corner (40, 0) before the fold is copied as it
      // is, the top moves up by the step.
      {"-5,14", "45,14",
       {"0.00,0.00", "40.00,0.00", "40.00,14.00", "40.00,18.00", "40.00,38.00", "0.00,38.00", "0.00,18.00",
        "0.00,14.00", "0.00,0.00"},
       {1, 2, 6, 7, 3, 4, 8, 9, 5},
       {{40, 14}, {0, 14}, {40, 18}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.from);
    Fresh();
    Piece({"0,0", "40,0", "40,30", "0,30"});
    const int16_t old = PieceId();
    p.files.GraphFileVersion = 4;
    Press("PosPosPleat", {c.from, c.to, "1", "5", "5", "4", "4", "0", "Y"});
    EXPECT_EQ(p.command.record.CommandName, "");
    EXPECT_NE(PieceId(), old);
    EXPECT_EQ(p.store.CurrentObject, PieceId());
    EXPECT_EQ(Ring(), c.ring);
    std::vector<int16_t> numbers;
    for (const Vertex& v : Outline()) numbers.push_back(v.number);
    EXPECT_EQ(numbers, c.numbers);
    const std::vector<Vertex> marks = Symbols();
    ASSERT_EQ(marks.size(), 4u);
    std::vector<std::pair<float, float>> places = darttest::Places(marks);
    places.pop_back();
    EXPECT_EQ(places, c.marks);
    EXPECT_EQ(marks[3].value, 1);
    const auto o = replay.LiveAgainstReplay();
    EXPECT_EQ(o.replayed, o.live);
    EXPECT_EQ(o.ring, "");
  }
}

}  // namespace

namespace {

// Two pleats in an older drawing: the part beyond each fold shifted by the
// pleats before it, each band reflected, two mark lines a pleat.
TEST_F(ExpandTest, AVersion4DrawingTakesTwoPleatsInTurn) {
  Piece({"0,0", "40,0", "40,30", "0,30"});
  p.files.GraphFileVersion = 4;
  Press("PosPosPleat", {"14,-5", "14,35", "2", "5", "5", "4", "4", "0", "Y"});
  EXPECT_EQ(p.command.record.CommandName, "");
  EXPECT_EQ(Ring(), (Points{"0.00,0.00", "14.00,0.00", "18.00,0.00", "27.00,0.00", "31.00,0.00", "56.00,0.00",
                            "56.00,30.00", "31.00,30.00", "27.00,30.00", "18.00,30.00", "14.00,30.00", "0.00,30.00",
                            "0.00,0.00"}));
  EXPECT_EQ(Symbols().size(), 8u);
  const auto o = replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live);
  EXPECT_EQ(o.ring, "");
}

// A curve symbol taken as the cut: the piece spreads along it, the symbol
// goes and the cut curve and its moved copy take its place; the command
// waits for the next symbol.
TEST_F(ExpandTest, ExpandSymbolSpreadsAlongACurveSymbol) {
  Rectangle();
  p.store.CurrentObject = PieceId();
  // A curve symbol as the curve-symbol command stores it: start 0,
  // control points 5 and 6, generated points 1.
  const struct {
    float x, y, value;
  } kSymbol[] = {{20, 2, 0}, {20.5f, 8, 1}, {21, 15, 5}, {20.5f, 22, 1}, {20, 28, 6}};
  for (const auto& v : kSymbol) {
    float value = v.value;
    store::AddObjectVertex(p, store::ElemSymbolVertex, v.x, v.y, value, 0);
  }
  Press("ExpandSymbol", {"@21,15", "3", "3"});
  EXPECT_EQ(p.command.record.CommandName, "Dat_ExpandSymbol") << "it repeats for the next symbol";
  EXPECT_EQ(p.command.record.CurrentStep, 1);
  float right = 0;
  for (const Vertex& v : Outline()) right = std::max(right, v.x);
  EXPECT_NEAR(right, 43, 1e-3);
  const std::vector<Vertex> marks = Symbols();
  ASSERT_FALSE(marks.empty());
  for (const Vertex& m : marks) EXPECT_FALSE(m.value == 5 || m.value == 6) << "the picked symbol is gone";
  EXPECT_EQ(store::CheckRing(p), "");
}

}  // namespace

namespace {

// An older drawing's cut takes the step points themselves, and its marks
// start at the second end; its widened apex takes the piece's next number
// before the midpoint is added.
TEST_F(ExpandTest, Version4CutsAndApexNumbers) {
  Rectangle();
  p.files.GraphFileVersion = 4;
  Journaled("Dat_ExpandLine", {{cmd::kStepPoint}, {cmd::kStepPoint}, {cmd::kStepValue}, {cmd::kStepValue}},
            {"20,0", "20,30", "4", "4"});
  EXPECT_EQ(p.command.record.CommandName, "");
  EXPECT_EQ(Ring(), (Points{"0.00,0.00", "20.00,0.00", "24.00,0.00", "44.00,0.00", "44.00,30.00", "24.00,30.00",
                            "20.00,30.00", "0.00,30.00", "0.00,0.00"}));
  const std::vector<Vertex> marks = Symbols();
  ASSERT_EQ(marks.size(), 4u);
  EXPECT_EQ(marks[0].y, 30) << "the ends exchanged";
  EXPECT_EQ(marks[1].y, 0);
  Fresh();
  Piece({"0,0", "40,0", "40,20", "20,40", "0,20"});
  p.files.GraphFileVersion = 4;
  const int16_t h = PieceId();
  Press("ExpandWidth", {"@40,20", "@0,20", "@20,40", "4"});
  EXPECT_EQ(p.command.record.CommandName, "");
  const int16_t counter = p.store.ElemNumber[store::ServiceElement(p.store, h, 1)];
  const std::vector<Vertex> v = Outline();
  ASSERT_EQ(v.size(), 8u);
  EXPECT_EQ(v[5].number, counter - 1) << "the apex, now at Q2, takes the next number";
  EXPECT_EQ(v[4].number, counter) << "then the midpoint";
  const auto o = replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live);
}

}  // namespace
