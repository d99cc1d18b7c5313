// The delete palette DelEleFrm: element deletes and their undo, dividing,
// the pattern merges and divide, pattern to piece, each against its replay.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "cad/drafting/hatches.h"
#include "cad/drafting/palettes.h"
#include "cad/drafting/pattern_chain.h"
#include "cad/drafting/patterns.h"
#include "cad/drafting/segment_palette.h"
#include "cad/drafting/tests/drafting_fixture.h"
#include "cad/geomutil/extents.h"
#include "cad/grading/replay.h"
#include "cad/store/draw_objects.h"
#include "cad/store/journal_file.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "cad/workspace/workspace.h"
#include "testing/replay_harness.h"

namespace tamsu::drafting {
namespace {

using testing::DraftingTest;

struct Vx {
  int16_t type;
  float x, y, value;
  bool operator==(const Vx& o) const {
    return type == o.type && std::fabs(x - o.x) < 1e-3f && std::fabs(y - o.y) < 1e-3f &&
           std::fabs(value - o.value) < 1e-3f;
  }
};
std::ostream& operator<<(std::ostream& o, const Vx& v) {
  return o << "{" << v.type << " (" << v.x << ", " << v.y << ") " << v.value << "}";
}

std::string At(float x, float y) { return std::to_string(x) + "," + std::to_string(y); }

constexpr int16_t O = store::ElemOutlineVertex, A = store::ElemArcVertex, C = store::ElemCircleVertex;

struct PatternTest : DraftingTest {
  protamsu::testing::ReplayHarness replay{p};
  void SetUp() override {
    DraftingTest::SetUp();
    grading::RegisterReplayRecords(p);
    RegisterHatchRecords(p);
    workspace::RegisterWorkspace(p);
    p.layers.LayerInUse[8] = 1;
    p.settings.CurveSectionCount = 1;
  }
  // A pattern of three corners, (0, 0), (10, 0) and (10, 10), current.
  int16_t Triangle() {
    float v = 0;
    store::AddObjectVertex(p, O, 0, 0, v = 0, 0);
    store::AddObjectVertex(p, O, 10, 0, v = 1, 0);
    store::AddObjectVertex(p, O, 10, 10, v = 1, 0);
    const int16_t h = p.store.CurrentObject;
    geomutil::UpdateObjectBounds(p, h);
    return h;
  }
  void Answer(std::initializer_list<std::string_view> inputs) {
    for (std::string_view in : inputs) {
      if (in.starts_with("@")) {
        const std::string s(in.substr(1));
        const size_t comma = s.find(',');
        run.Click(std::stof(s.substr(0, comma)), std::stof(s.substr(comma + 1)));
      } else {
        run.Type(in);
      }
    }
  }
  void Del(std::string_view control, std::initializer_list<std::string_view> inputs = {}) {
    PressDeletePaletteButton(p, control);
    Answer(inputs);
    command::ClearCommand(p);
  }
  // A run of outline vertices through the points, in the current pattern.
  void Run(std::initializer_list<std::string_view> points) {
    bool first = true;
    for (std::string_view pt : points) {
      PressSegmentButton(p, first ? "MvSgm" : "DwSgm");
      run.Type(pt);
      command::ClearCommand(p);
      first = false;
    }
  }
  void Point(float x, float y) {
    PressPaletteButton(p, "PtFrm", "Absolute");
    run.Type(std::to_string(x) + "," + std::to_string(y));
    command::ClearCommand(p);
  }
  // The next elements go into a new pattern.
  void NewPattern() {
    run.Define("Pt_Absolute", {{command::kStepPoint}});
    command::ClearCommand(p);
  }
  std::vector<Vx> Elements(int16_t h) const {
    std::vector<Vx> out;
    const store::ElementStore& s = p.store;
    if (h == 0 || s.ElemType[h] == 0) return out;
    const int16_t end = store::ObjectEnd(s, h);
    if (end == store::ServiceElement(s, h, 4)) return out;
    for (int16_t e = s.ElemNext[store::ServiceElement(s, h, 4)];; e = s.ElemNext[e]) {
      out.push_back({s.ElemType[e], s.ElemX[e], s.ElemY[e], s.ElemValue[e]});
      if (e == end) break;
    }
    return out;
  }
  std::vector<int16_t> Objects(int16_t kind) const {
    std::vector<int16_t> out;
    const int16_t l = p.layers.CurrentLayer;
    const int16_t first = p.layers.LayerObjectFirst[l], last = p.layers.LayerObjectLast[l];
    if (first == 0) return out;
    int16_t o = first;
    for (int32_t walked = 0; walked <= 65536; ++walked, o = store::NextObjectHeader(p.store, o)) {
      if (p.store.ElemType[o] == kind) out.push_back(o);
      if (o == last) return out;
    }
    ADD_FAILURE() << "the layer's objects never come to its last";  // a broken ring
    return out;
  }
  void ExpectReplayGivesTheSame(const char* what) {
    const auto o = replay.LiveAgainstReplay();
    EXPECT_EQ(o.replayed, o.live) << what;
    EXPECT_EQ(o.again, o.live) << what;
    EXPECT_EQ(o.ring, "") << what;
  }
};

TEST_F(PatternTest, DeletingTheMiddleStretchUndoAndNeighbours) {
  Point(100, 100);
  Run({"0,0", "10,0", "20,0", "30,0"});
  Del("SelPat", {"@5,0"});
  const int16_t h = p.store.CurrentObject;
  ASSERT_NE(h, 0);
  Del("DelOneEle", {"@15,0"});
  EXPECT_EQ(Elements(h), (std::vector<Vx>{{O, 0, 0, 0}, {O, 10, 0, 1}, {O, 20, 0, 0}, {O, 30, 0, 1}}));
  Del("UndoDel");
  EXPECT_EQ(Elements(h), (std::vector<Vx>{{O, 0, 0, 0}, {O, 10, 0, 1}, {O, 20, 0, 1}, {O, 30, 0, 1}}));
  messages.clear();
  Del("UndoDel");  // a second undo has nothing to put back
  EXPECT_EQ(messages, (std::vector<int16_t>{45}));
  Del("DelOneEle", {"@15,0"});
  Del("DelNext");
  EXPECT_EQ(Elements(h), (std::vector<Vx>{{O, 0, 0, 0}, {O, 10, 0, 1}}));
  Del("DelPrevious");
  EXPECT_TRUE(Objects(store::KindPattern).empty());
  // The pattern went with its last element: the undo makes it again.
  Del("UndoDel");
  ASSERT_EQ(Objects(store::KindPattern).size(), 1u);
  EXPECT_EQ(Elements(Objects(store::KindPattern)[0]), (std::vector<Vx>{{O, 0, 0, 0}, {O, 10, 0, 1}}));
  ExpectReplayGivesTheSame("previous and undo into a new pattern");
}

TEST_F(PatternTest, FirstAndLastStretchAndTheRefusals) {
  Point(100, 100);
  Run({"0,0", "10,0", "20,0"});
  Del("SelPat", {"@5,0"});
  const int16_t h = p.store.CurrentObject;
  const size_t lines = run.Journal().size();
  messages.clear();
  Del("DelPrevious");
  Del("DelNext");
  EXPECT_EQ(messages, (std::vector<int16_t>{45, 45}));
  EXPECT_EQ(run.Journal().size(), lines) << "refused commands journal nothing";
  Del("DelOneEle", {"@5,0"});  // the first stretch: its start goes
  EXPECT_EQ(Elements(h), (std::vector<Vx>{{O, 10, 0, 0}, {O, 20, 0, 1}}));
  messages.clear();
  Del("DelPrevious");
  EXPECT_EQ(messages, (std::vector<int16_t>{43}));
  Del("UndoDel");
  Del("DelLast");  // the last stretch: its end goes
  EXPECT_EQ(Elements(h), (std::vector<Vx>{{O, 0, 0, 0}, {O, 10, 0, 1}}));
  messages.clear();
  Del("DelNext");
  EXPECT_EQ(messages, (std::vector<int16_t>{44}));
  // A pattern deleted by another command empties the record.
  Del("DelPat", {"@5,0"});
  messages.clear();
  Del("UndoDel");
  EXPECT_EQ(messages, (std::vector<int16_t>{45}));
  EXPECT_TRUE(Objects(store::KindPattern).empty());
  NewPattern();
  messages.clear();
  Del("DelLast");
  EXPECT_EQ(messages, (std::vector<int16_t>{42}));
  ExpectReplayGivesTheSame("first, last, refusals");
}

TEST_F(PatternTest, DividingACircleAtNinetyDegreesLeavesTheConstructionLine) {
  PressPaletteButton(p, "CirFrm", "RadCnt");
  Answer({"10", "0,0"});
  command::ClearCommand(p);
  const int16_t h = p.store.CurrentObject;
  ASSERT_NE(h, 0);
  PressPaletteButton(p, "LnCrFrm", "PosPos");
  Answer({"0,-20", "0,20"});
  command::ClearCommand(p);
  const size_t points = Points().size();
  messages.clear();
  const int16_t kept = p.viewScale.SnapMode;
  p.viewScale.SnapMode = 0;
  Del("DivEle", {"@0.2,10.1"});
  p.viewScale.SnapMode = kept;
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(Elements(h), (std::vector<Vx>{{A, 0, 0, 10}, {A, 0, 90, -1}, {A, 0, 0, 10}, {A, 90, 360, -1}}));
  EXPECT_EQ(Points().size(), points);
  ExpectReplayGivesTheSame("divided circle");
}

// Both elements that cross are divided there: a stretch gets a vertex
// between its ends in its own colour and style, an arc becomes two arcs
// meeting at the crossing (not at one of its ends); afterwards the current
// pattern goes on growing at its end. Each case stands 100 further right.
TEST_F(PatternTest, DividingAtACrossingCutsBothElementsThere) {
  constexpr int32_t kOwnAttr = 0x00FF00 * 10 + 3;
  const struct {
    const char* what;
    void (*build)(PatternTest&, float dx);
    float x, y;
    std::vector<Vx> first, second;  // about x = 0
  } kCases[] = {
      {"two stretches",
       [](PatternTest& t, float dx) {
         t.Run({At(dx, 0), At(dx + 20, 0)});
         t.NewPattern();
         t.Run({At(dx + 10, -10), At(dx + 10, 10)});
       },
       10, 0, {{O, 0, 0, 0}, {O, 10, 0, 1}, {O, 20, 0, 1}}, {{O, 10, -10, 0}, {O, 10, 0, 1}, {O, 10, 10, 1}}},
      {"an arc followed by a run, and a stretch",
       [](PatternTest& t, float dx) {
         PressPaletteButton(t.p, "ArcFrm", "Pos3");
         for (const std::string& pt : {At(dx + 10, 0), At(dx, 10), At(dx - 10, 0)}) t.run.Type(pt);
         command::ClearCommand(t.p);
         t.Run({At(dx - 10, -5), At(dx + 10, -5)});
         t.NewPattern();
         t.Run({At(dx, -20), At(dx, 20)});
       },
       0, 10, {{A, 0, 0, 10}, {A, 0, 90, -1}, {A, 0, 0, 10}, {A, 90, 180, -1}, {O, -10, -5, 0}, {O, 10, -5, 1}},
       {{O, 0, -20, 0}, {O, 0, 10, 1}, {O, 0, 20, 1}}},
      {"an arc at its start",
       [](PatternTest& t, float dx) {
         PressPaletteButton(t.p, "ArcFrm", "Pos3");
         for (const std::string& pt : {At(dx + 10, 0), At(dx, 10), At(dx - 10, 0)}) t.run.Type(pt);
         command::ClearCommand(t.p);
         t.NewPattern();
         t.Run({At(dx + 10, -20), At(dx + 10, 20)});
       },
       10, 0, {{A, 0, 0, 10}, {A, 0, 180, -1}}, {{O, 10, -20, 0}, {O, 10, 0, 1}, {O, 10, 20, 1}}},
      {"a circle followed by a run, and a stretch",
       [](PatternTest& t, float dx) {
         PressPaletteButton(t.p, "CirFrm", "RadCnt");
         for (const std::string& in : {std::string("10"), At(dx, 0)}) t.run.Type(in);
         command::ClearCommand(t.p);
         t.Run({At(dx - 10, -15), At(dx + 10, -15)});
         t.NewPattern();
         t.Run({At(dx, -20), At(dx, 20)});
       },
       0, 10, {{A, 0, 0, 10}, {A, 0, 90, -1}, {A, 0, 0, 10}, {A, 90, 360, -1}, {O, -10, -15, 0}, {O, 10, -15, 1}},
       {{O, 0, -20, 0}, {O, 0, 10, 1}, {O, 0, 20, 1}}},
      {"an arc at its end",
       [](PatternTest& t, float dx) {
         PressPaletteButton(t.p, "ArcFrm", "Pos3");
         for (const std::string& pt : {At(dx + 10, 0), At(dx, 10), At(dx - 10, 0)}) t.run.Type(pt);
         command::ClearCommand(t.p);
         t.NewPattern();
         t.Run({At(dx - 10, -20), At(dx - 10, 20)});
       },
       -10, 0, {{A, 0, 0, 10}, {A, 0, 180, -1}}, {{O, -10, -20, 0}, {O, -10, 0, 1}, {O, -10, 20, 1}}},
  };
  float dx = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    NewPattern();
    c.build(*this, dx);
    const std::vector<int16_t> patterns = Objects(store::KindPattern);
    ASSERT_GE(patterns.size(), 2u);
    const int16_t first = patterns[patterns.size() - 2], second = patterns.back();
    const int16_t kept = p.viewScale.SnapMode;
    p.viewScale.SnapMode = 0;
    messages.clear();
    Del("DivEle", {"@" + std::to_string(dx + c.x + 0.2f) + "," + std::to_string(c.y + 0.1f)});
    p.viewScale.SnapMode = kept;
    EXPECT_TRUE(messages.empty()) << (messages.empty() ? 0 : messages[0]);
    const auto moved = [&](std::vector<Vx> v) {
      for (Vx& e : v)
        if (e.value != -1) e.x += dx;  // an arc's angle element holds angles
      return v;
    };
    EXPECT_EQ(Elements(first), moved(c.first));
    EXPECT_EQ(Elements(second), moved(c.second));
    // The circle's vertex, now an arc's, carries the divide's command number
    // as the vertices the divide added.
    if (std::string_view(c.what).starts_with("a circle")) {
      const store::ElementStore& st = p.store;
      const int16_t v = st.ElemNext[store::ServiceElement(st, first, 4)];
      EXPECT_EQ(st.ElemCommand[v], st.ElemCommand[st.ElemNext[st.ElemNext[v]]]) << "the divided element's vertex";
    }
    // The next stretch goes at the end of the pattern that was current.
    EXPECT_EQ(p.store.CurrentObject, second);
    PressSegmentButton(p, "DwSgm");
    run.Type(At(dx + 30, 30));
    command::ClearCommand(p);
    std::vector<Vx> grown = moved(c.second);
    grown.push_back({O, dx + 30, 30, 1});
    EXPECT_EQ(Elements(second), grown);
    dx += 100;
  }
  if (HasFailure()) return;  // a store already wrong: its replay diff says nothing more
  ExpectReplayGivesTheSame("divided stretches and arcs");

  // The new vertex takes the pen of the divided element's vertex.
  NewPattern();
  Run({At(dx, 0), At(dx + 20, 0)});
  const int16_t h = p.store.CurrentObject;
  const int16_t v = p.store.ElemNext[store::ServiceElement(p.store, h, 4)];
  p.store.ElemAttr[v] = kOwnAttr;
  NewPattern();
  Run({At(dx + 10, -10), At(dx + 10, 10)});
  const int16_t kept = p.viewScale.SnapMode;
  p.viewScale.SnapMode = 0;
  Del("DivEle", {"@" + std::to_string(dx + 10.2f) + ",0.1"});
  p.viewScale.SnapMode = kept;
  EXPECT_EQ(Elements(h), (std::vector<Vx>{{O, dx, 0, 0}, {O, dx + 10, 0, 1}, {O, dx + 20, 0, 1}}));
  EXPECT_EQ(p.store.ElemAttr[p.store.ElemNext[v]], kOwnAttr);
  // A stretch drawn next takes the pattern's pen again.
  const int32_t plain = p.store.ElemAttr[store::ObjectEnd(p.store, p.store.CurrentObject)];
  PressSegmentButton(p, "DwSgm");
  run.Type(At(dx + 30, 30));
  command::ClearCommand(p);
  EXPECT_EQ(p.store.ElemAttr[store::ObjectEnd(p.store, p.store.CurrentObject)], plain);
}

TEST_F(PatternTest, MergeMovesOnePatternBehindTheOther) {
  Run({"0,0", "10,0"});
  const int16_t a = p.store.CurrentObject;
  p.store.ElemAttr[store::ObjectEnd(p.store, a)] = 0x0000FF * 10 + 2;  // its own colour and style
  NewPattern();
  Run({"0,20", "10,20"});
  const int16_t b = p.store.CurrentObject;
  ASSERT_NE(a, b);
  Del("MergePat", {"@5,0", "@5,20"});
  EXPECT_EQ(p.store.ElemType[a], 0) << "the merged pattern is gone";
  ASSERT_EQ(Objects(store::KindPattern), (std::vector<int16_t>{b}));
  EXPECT_EQ(Elements(b), (std::vector<Vx>{{O, 0, 20, 0}, {O, 10, 20, 1}, {O, 0, 0, 0}, {O, 10, 0, 1}}));
  EXPECT_EQ(p.store.ElemAttr[store::ObjectEnd(p.store, b)], 0x0000FF * 10 + 2);
}

TEST_F(PatternTest, MergeAndDeleteReplay) {
  Point(200, 200);
  Run({"0,0", "10,0"});
  NewPattern();
  Run({"0,20", "10,20"});
  NewPattern();
  Run({"50,50", "60,50"});
  Del("MergePat", {"@5,0", "@5,20"});
  Del("DelPat", {"@55,50"});
  ASSERT_EQ(Objects(store::KindPattern).size(), 1u);
  EXPECT_EQ(Elements(Objects(store::KindPattern)[0]).size(), 4u);
  ExpectReplayGivesTheSame("merge and delete");
}

// The element deletes, the divide and the frame merge stay armed after each
// use: one press of the button serves pick after pick.
TEST_F(PatternTest, TheDeletingButtonsServeOnePickAfterAnother) {
  const struct {
    const char* control;
    void (*build)(PatternTest&);
    std::vector<std::string_view> inputs;
    std::vector<std::vector<Vx>> patterns;  // the layer's patterns after
  } kCases[] = {
      {"DelOneEle", [](PatternTest& t) { t.Run({"0,0", "10,0", "20,0", "30,0"}); }, {"@5,0", "@25,0"},
       {{{O, 10, 0, 0}, {O, 20, 0, 1}}}},
      {"DelPat",
       [](PatternTest& t) {
         t.Run({"0,0", "10,0"});
         t.NewPattern();
         t.Run({"0,20", "10,20"});
         t.NewPattern();
         t.Run({"0,40", "10,40"});
       },
       {"@5,0", "@5,40"}, {{{O, 0, 20, 0}, {O, 10, 20, 1}}}},
      {"DivEle",
       [](PatternTest& t) {
         t.Run({"0,0", "40,0"});
         t.NewPattern();
         t.Run({"10,-10", "10,10"});
         t.NewPattern();
         t.Run({"30,-10", "30,10"});
       },
       {"@10.2,0.1", "@30.2,0.1"},
       {{{O, 0, 0, 0}, {O, 10, 0, 1}, {O, 30, 0, 1}, {O, 40, 0, 1}},
        {{O, 10, -10, 0}, {O, 10, 0, 1}, {O, 10, 10, 1}},
        {{O, 30, -10, 0}, {O, 30, 0, 1}, {O, 30, 10, 1}}}},
      {"FrameMerge",
       [](PatternTest& t) {
         for (const char* y : {"0", "20"}) {
           t.NewPattern();
           t.Run({std::string("0,") + y, std::string("10,") + y});
           t.NewPattern();
           t.Run({std::string("100,") + y, std::string("110,") + y});
         }
       },
       {"-5,-5", "15,25", "Y", "95,-5", "115,25", "Y"},
       {{{O, 0, 0, 0}, {O, 10, 0, 1}, {O, 0, 20, 0}, {O, 10, 20, 1}},
        {{O, 100, 0, 0}, {O, 110, 0, 1}, {O, 100, 20, 0}, {O, 110, 20, 1}}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.control);
    store::ResetElementStore(p, 0);
    command::SelectLayer(p, 8, 0);
    c.build(*this);
    const int16_t kept = p.viewScale.SnapMode;
    p.viewScale.SnapMode = 0;
    PressDeletePaletteButton(p, c.control);
    for (std::string_view in : c.inputs) Answer({in});
    command::ClearCommand(p);
    p.viewScale.SnapMode = kept;
    std::vector<std::vector<Vx>> got;
    for (int16_t h : Objects(store::KindPattern)) got.push_back(Elements(h));
    EXPECT_EQ(got, c.patterns);
  }
}

TEST_F(PatternTest, AChainPastTheWorkBufferIsRefused) {
  // An open run one point past the buffer; a closed one, which needs no
  // closing point and is refused all the same; an open run that fills the
  // buffer and has no room left for its closing point.
  const struct {
    const char* what;
    int points;
    bool closed;
  } kCases[] = {
      {"open, past the buffer", store::kWorkBufferSize + 1, false},
      {"closed, past the buffer", store::kWorkBufferSize + 1, true},
      {"open, filling the buffer", store::kWorkBufferSize, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    store::ResetElementStore(p, 0);
    command::SelectLayer(p, 8, 0);
    float v = 0;
    for (int i = 0; i < c.points; ++i) {
      const bool back = c.closed && i == c.points - 1;
      store::AddObjectVertex(p, O, back ? 0.0f : static_cast<float>(i % 100), back ? 0.0f : static_cast<float>(i / 100),
                             v = i == 0 ? 0.0f : 1.0f, 0);
    }
    const int16_t h = p.store.CurrentObject;
    geomutil::UpdateObjectBounds(p, h);
    messages.clear();
    p.command.input.StepPickObject[0] = h;
    EXPECT_FALSE(ConvertPatternToPiece(p, h));
    EXPECT_EQ(messages, (std::vector<int16_t>{words::kMsgChainTooLong}));
    EXPECT_EQ(p.store.ElemType[h], store::KindPattern) << "the pattern is kept";
    EXPECT_EQ(p.work.Aux.Count, 0) << "the work buffers are left empty";
  }
}

// A pattern holding a run of three corners, a notch and a piece text becomes
// a closed piece: every corner a numbered vertex, the closing one too; the
// notch and the text carried over where they were with their pens; the
// piece's curve style kept in its header.
TEST_F(PatternTest, APatternsNotchesAndTextsGoWithItsPiece) {
  float v = 0;
  store::AddObjectVertex(p, O, 1, 2, v = 0, 0);
  store::AddObjectVertex(p, O, 11, 2, v = 1, 0);
  store::AddObjectVertex(p, O, 11, 12, v = 1, 0);
  store::AddObjectVertex(p, store::ElemNotchVertex, 6, 2, v = 3, 0);
  store::AddObjectVertex(p, store::ElemPieceTextVertex, 6, 7, v = 4, 0);
  const int16_t h = p.store.CurrentObject;
  geomutil::UpdateObjectBounds(p, h);
  p.work.CurveModeFlag = 1;
  auto& layout = p.shell.layout;
  layout.PatternColour = 0x0000FF, layout.TextColour = 0x00FF00, layout.HatchColour = 0xFF0000;
  p.command.input.StepPickObject[0] = h;
  ASSERT_TRUE(ConvertPatternToPiece(p, h));
  const std::vector<int16_t> pieces = Objects(store::KindPiece);
  ASSERT_EQ(pieces.size(), 1u);
  const int16_t piece = pieces[0];
  EXPECT_EQ(p.store.ElemValue[piece], 10.0f * p.settings.CurveSectionCount + 1) << "the curve style";
  const std::vector<Vx> want = {{O, 1, 2, 0},
                                {O, 11, 2, 2},
                                {O, 11, 12, 2},
                                {O, 1, 2, 2},
                                {store::ElemNotchVertex, 6, 2, 3},
                                {store::ElemPieceTextVertex, 6, 7, 4}};
  std::vector<Vx> got;
  for (const Vx& e : Elements(piece))
    if (e.type == O || e.type == store::ElemNotchVertex || e.type == store::ElemPieceTextVertex) got.push_back(e);
  EXPECT_EQ(got, want);
  const store::ElementStore& s = p.store;
  int16_t e = s.ElemNext[store::ServiceElement(s, piece, 4)];
  for (int i = 0; i < 4; ++i, e = s.ElemNext[e]) EXPECT_NE(s.ElemNumber[e], 0) << "corner " << i;
  // The outline in the pattern colour, the notches in the text colour, the
  // piece texts in the hatch colour.
  for (e = s.ElemNext[store::ServiceElement(s, piece, 4)];; e = s.ElemNext[e]) {
    const int32_t want = s.ElemType[e] == store::ElemNotchVertex       ? layout.TextColour
                         : s.ElemType[e] == store::ElemPieceTextVertex ? layout.HatchColour
                                                                       : layout.PatternColour;
    EXPECT_EQ(s.ElemAttr[e] / 10, want) << "element of type " << s.ElemType[e];
    if (e == store::ObjectEnd(s, piece)) break;
  }
  EXPECT_EQ(p.work.Aux.Count, 0) << "the work buffers are left empty";
  EXPECT_EQ(p.outline.Count, 0);
  EXPECT_TRUE(p.drafting.TextPointBuffer.empty());
  // A piece is no pattern: asked to convert it, nothing happens.
  messages.clear();
  EXPECT_FALSE(ConvertPatternToPiece(p, piece));
  EXPECT_EQ(Objects(store::KindPiece), pieces);
  EXPECT_EQ(messages, std::vector<int16_t>{});
}

// Replayed from a journal whose lines are not sent again, the conversion
// leaves the replay state as it found it: the lines after it are not taken
// for lines sent again.
TEST_F(PatternTest, AReplayedConversionKeepsTheReplayState) {
  const int16_t h = Triangle();
  p.command.ReplayState = {1, 0};
  p.command.input.StepPickObject[0] = h;
  ASSERT_TRUE(ConvertPatternToPiece(p, h));
  EXPECT_EQ(p.command.ReplayState, (std::array<int16_t, 2>{1, 0}));
}

// The pattern leaves the drawing with the conversion: a circle it held, which
// is no part of the outline, is no longer shown.
TEST_F(PatternTest, AConvertedPatternIsErasedFromTheDrawing) {
  float v = 0;
  p.command.record.FamilyColour = p.shell.layout.PatternColour;
  store::AddObjectVertex(p, O, 0, 0, v = 0, 0);
  store::AddObjectVertex(p, O, 40, 0, v = 1, 0);
  store::AddObjectVertex(p, O, 40, 40, v = 1, 0);
  store::AddObjectVertex(p, C, 100, 100, v = 20, 0);
  const int16_t h = p.store.CurrentObject;
  geomutil::UpdateObjectBounds(p, h);
  canvas.BackColor = p.shell.layout.BackgroundColour;
  canvas.Cls();
  store::DrawObject(p, h, -1);
  const platform::PixelPoint rim = canvas.ToPixel(120, 100);
  ASSERT_NE(canvas.PixelColour(rim.x, rim.y), canvas.BackColor) << "the circle is shown";
  p.command.input.StepPickObject[0] = h;
  ASSERT_TRUE(ConvertPatternToPiece(p, h));
  EXPECT_EQ(canvas.PixelColour(rim.x, rim.y), canvas.BackColor);
}

// A piece the store cannot take (the layer's object numbers are used up) is
// refused with the store's message, and the pattern stays as it was.
TEST_F(PatternTest, APatternTheStoreHasNoRoomToTurnIntoAPieceIsKept) {
  const int16_t h = Triangle();
  const std::vector<Vx> before = Elements(h);
  p.layers.LayerObjectCounter[8] = 32767;
  messages.clear();
  p.command.input.StepPickObject[0] = h;
  EXPECT_FALSE(ConvertPatternToPiece(p, h));
  EXPECT_EQ(messages, std::vector<int16_t>{store::kMsgStoreFull});
  EXPECT_TRUE(Objects(store::KindPiece).empty());
  ASSERT_EQ(Objects(store::KindPattern), std::vector<int16_t>{h});
  EXPECT_EQ(Elements(h), before);
  EXPECT_EQ(p.work.Aux.Count, 0) << "the work buffers are left empty";
}

// An empty pattern is only cleared away: no object is current after it, so
// that what is drawn next goes into no piece drawn before.
TEST_F(PatternTest, AnEmptyPatternIsClearedAwayAndLeavesNoCurrentObject) {
  store::BeginObject(p, store::KindPiece);
  const int16_t piece = p.store.CurrentObject;
  float v = 0;
  store::AddObjectVertex(p, O, 0, 0, v = 0, 0);
  store::AddObjectVertex(p, O, 10, 0, v = 2, 0);
  store::AddObjectVertex(p, O, 10, 10, v = 2, 0);
  geomutil::UpdateObjectBounds(p, piece);
  store::BeginObject(p, store::KindPattern);
  const int16_t empty = p.store.CurrentObject;
  ASSERT_NE(empty, piece);
  p.command.input.StepPickObject[0] = empty;
  EXPECT_TRUE(ConvertPatternToPiece(p, empty));
  EXPECT_TRUE(Objects(store::KindPattern).empty());
  EXPECT_EQ(Objects(store::KindPiece), std::vector<int16_t>{piece});
  EXPECT_EQ(p.store.CurrentObject, 0);
}

// A pattern of circles alone has no run or arc to chain into an outline: it
// is kept as it was, with the message, and no piece without an outline is made.
TEST_F(PatternTest, APatternOfCirclesAloneIsKept) {
  float v = 0;
  store::AddObjectVertex(p, C, 0, 0, v = 5, 0);
  store::AddObjectVertex(p, C, 20, 0, v = 3, 0);
  const int16_t h = p.store.CurrentObject;
  geomutil::UpdateObjectBounds(p, h);
  const std::vector<Vx> before = Elements(h);
  messages.clear();
  p.command.input.StepPickObject[0] = h;
  EXPECT_FALSE(ConvertPatternToPiece(p, h));
  EXPECT_EQ(messages, (std::vector<int16_t>{words::kMsgPatternNoOutline}));
  EXPECT_TRUE(Objects(store::KindPiece).empty());
  ASSERT_EQ(Objects(store::KindPattern).size(), 1u);
  EXPECT_EQ(Elements(h), before);
}

TEST_F(PatternTest, DividingTakesThePartsInsideTheFrame) {
  Run({"0,0", "10,0", "20,0", "30,0"});
  const int16_t h = p.store.CurrentObject;
  PressPaletteButton(p, "CirFrm", "RadCnt");  // a circle crossing the frame's border stays
  Answer({"5", "15,0"});
  command::ClearCommand(p);
  Del("DivPat", {"@5,0", "8,-2", "22,2"});
  EXPECT_EQ(Elements(h), (std::vector<Vx>{{O, 0, 0, 0}, {O, 10, 0, 1}, {O, 20, 0, 0}, {O, 30, 0, 1}, {C, 15, 0, 5}}));
  const std::vector<int16_t> patterns = Objects(store::KindPattern);
  ASSERT_EQ(patterns.size(), 2u);
  EXPECT_EQ(Elements(patterns[1]), (std::vector<Vx>{{O, 10, 0, 0}, {O, 20, 0, 1}}));
  EXPECT_EQ(p.store.CurrentObject, 0);
  std::vector<std::string> records;
  for (const std::string& l : NewLines())
    if (l.starts_with("-83")) records.push_back(l);
  EXPECT_EQ(records.size(), 2u);
  ExpectReplayGivesTheSame("divide");
}

// An arc goes with a divide when both its ends are inside the frame, a
// circle when all of it is; either goes whole, wherever it stands in the
// pattern.
TEST_F(PatternTest, DividingTakesArcsAndCirclesOnlyInsideTheFrame) {
  const std::vector<Vx> arc = {{A, 150, 150, 10}, {A, 0, 180, -1}}, circle = {{C, 150, 120, 5}},
                        stretch = {{O, 200, 0, 0}, {O, 210, 0, 1}};
  const auto join = [](std::initializer_list<std::vector<Vx>> parts) {
    std::vector<Vx> out;
    for (const auto& v : parts) out.insert(out.end(), v.begin(), v.end());
    return out;
  };
  const struct {
    const char* what;
    std::string a, b;  // the frame's corners
    std::vector<Vx> kept, moved;
  } kCases[] = {
      {"both inside", "130,110", "170,170", stretch, join({arc, circle})},
      {"the arc's end outside", "145,110", "170,170", join({arc, stretch}), circle},
      {"the circle across the border", "130,118", "170,170", join({circle, stretch}), arc},
      {"the frame given from its other corners", "170,110", "130,170", stretch, join({arc, circle})},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    store::ResetElementStore(p, 0);
    command::SelectLayer(p, 8, 0);
    NewPattern();
    PressPaletteButton(p, "ArcFrm", "Pos3");
    Answer({"160,150", "150,160", "140,150"});
    command::ClearCommand(p);
    PressPaletteButton(p, "CirFrm", "RadCnt");
    Answer({"5", "150,120"});
    command::ClearCommand(p);
    Run({"200,0", "210,0"});
    const int16_t h = p.store.CurrentObject;
    ASSERT_EQ(Elements(h), join({arc, circle, stretch}));
    Del("DivPat", {"@205,0", c.a, c.b});
    EXPECT_EQ(Elements(h), c.kept);
    const std::vector<int16_t> patterns = Objects(store::KindPattern);
    ASSERT_EQ(patterns.size(), 2u);
    EXPECT_EQ(Elements(patterns[1]), c.moved);
  }
}

// Parts moved into a new pattern keep their pen: a frame merge gives a
// stretch its first vertex's, a divide each vertex its own. A stretch drawn
// afterwards takes the pattern's pen again.
TEST_F(PatternTest, MovedPartsKeepTheirPen) {
  constexpr int32_t kFirst = 0x00FF00 * 10 + 3, kSecond = 0x0000FF * 10 + 2;
  const struct {
    const char* control;
    std::vector<std::string_view> inputs;
    bool own;  // each vertex keeps its own pen
  } kCases[] = {
      {"FrameMerge", {"-5,-5", "25,5", "Y"}, false},
      {"DivPat", {"@5,0", "-5,-5", "25,5"}, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.control);
    store::ResetElementStore(p, 0);
    command::SelectLayer(p, 8, 0);
    NewPattern();
    Run({"0,0", "10,0", "20,0"});
    const store::ElementStore& s = p.store;
    const int16_t v1 = s.ElemNext[store::ServiceElement(s, p.store.CurrentObject, 4)], v2 = s.ElemNext[v1];
    const int32_t plain = s.ElemAttr[s.ElemNext[v2]];
    ASSERT_NE(plain, kFirst);
    p.store.ElemAttr[v1] = kFirst;
    p.store.ElemAttr[v2] = kSecond;
    PressDeletePaletteButton(p, c.control);
    for (std::string_view in : c.inputs) Answer({in});
    command::ClearCommand(p);
    const std::vector<int16_t> patterns = Objects(store::KindPattern);
    ASSERT_EQ(patterns.size(), 1u);
    std::vector<int32_t> pens;
    const int16_t end = store::ObjectEnd(s, patterns[0]);
    for (int16_t e = s.ElemNext[store::ServiceElement(s, patterns[0], 4)];; e = s.ElemNext[e]) {
      pens.push_back(s.ElemAttr[e]);
      if (e == end) break;
    }
    const std::vector<int32_t> want =
        c.own ? std::vector<int32_t>{kFirst, kSecond, plain} : std::vector<int32_t>{kFirst, kFirst, kFirst};
    EXPECT_EQ(pens, want);
    NewPattern();
    Run({"0,50", "10,50"});
    EXPECT_EQ(s.ElemAttr[store::ObjectEnd(s, p.store.CurrentObject)], plain) << "the next stretch";
  }
}

TEST_F(PatternTest, AFullDivideListLeavesTheRunItCollectsWhole) {
  // 255 stretches fill the 510 entries; the run after them stays, all of it.
  float v = 0;
  for (int i = 0; i < 255; ++i) {
    store::AddObjectVertex(p, O, static_cast<float>(i), 0, v = 0, 0);
    store::AddObjectVertex(p, O, static_cast<float>(i), 1, v = 1, 0);
  }
  store::AddObjectVertex(p, O, 300, 0, v = 0, 0);
  store::AddObjectVertex(p, O, 300, 1, v = 1, 0);
  store::AddObjectVertex(p, O, 300, 2, v = 1, 0);
  const int16_t h = p.store.CurrentObject;
  ASSERT_NE(h, 0);
  geomutil::UpdateObjectBounds(p, h);
  Del("DivPat", {"@300,1.5", "-1,-1", "301,3"});
  const std::vector<Vx> kept = Elements(h);
  EXPECT_EQ(kept, (std::vector<Vx>{{O, 300, 0, 0}, {O, 300, 1, 1}, {O, 300, 2, 1}}));
  const std::vector<int16_t> patterns = Objects(store::KindPattern);
  ASSERT_EQ(patterns.size(), 2u);
  EXPECT_EQ(Elements(patterns[1]).size(), 510u);
}

TEST_F(PatternTest, TheHatchParameterRecordIsReadForTheCommandOfItsBlock) {
  Point(100, 100);
  const struct {
    std::string command;
    float angle;  // HatchAngle after the replay
  } kCases[] = {{"Pat_PatAllAltPcs", 7}, {"Hat_ScrAllHats", 30}};  // the journal grows case by case
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.command);
    store::AppendJournalLines(p, store::kLayerJournalFile,
                              {"-26,30,5,2,2,40", "0,\"" + c.command + "\",0,0," +
                                                      std::to_string(p.layers.LayerCommandCount[8] + 1)});
    ++p.layers.LayerCommandCount[8];
    p.settings.HatchAngle = 7;
    p.drafting.ArcStepMode = 0;
    messages.clear();
    replay.Regenerate();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(p.settings.HatchAngle, c.angle);
    EXPECT_EQ(p.drafting.ArcStepMode, 2) << "the arc steps are taken for both";
    EXPECT_EQ(p.drafting.ArcStepValue, 40);
  }
}

TEST_F(PatternTest, FrameMergeReplaysFromItsRecords) {
  Run({"0,0", "10,0"});
  NewPattern();
  Run({"0,20", "10,20"});
  NewPattern();
  Run({"100,100", "110,100"});
  Del("FrameMerge", {"-5,-5", "15,25", "Y"});
  const std::vector<int16_t> patterns = Objects(store::KindPattern);
  ASSERT_EQ(patterns.size(), 2u);
  EXPECT_EQ(Elements(patterns[1]), (std::vector<Vx>{{O, 0, 0, 0}, {O, 10, 0, 1}, {O, 0, 20, 0}, {O, 10, 20, 1}}));
  EXPECT_EQ(p.workspace.Selection.SelCount, 0);
  ExpectReplayGivesTheSame("frame merge");
  // Not "Y", or nothing inside: nothing changes, nothing is journaled.
  const size_t lines = run.Journal().size();
  Del("FrameMerge", {"-5,-5", "15,25", "N"});
  Del("FrameMerge", {"500,500", "600,600", "Y"});
  EXPECT_EQ(run.Journal().size(), lines);
  EXPECT_EQ(Objects(store::KindPattern).size(), 2u);
}

TEST_F(PatternTest, ScratchAllAnsweredNoChangesNothing) {
  Point(100, 100);
  Run({"0,0", "10,0"});
  const size_t lines = run.Journal().size();
  messageRecorder.answer = platform::ui::kAnswerNo;
  Del("ScrAllPats");
  EXPECT_EQ(Objects(store::KindPattern).size(), 1u);
  EXPECT_EQ(run.Journal().size(), lines);
  messageRecorder.answer = platform::ui::kAnswerYes;
  Del("ScrAllPats");
  EXPECT_TRUE(Objects(store::KindPattern).empty());
  ExpectReplayGivesTheSame("scratch all");
}

// ---- Pattern to piece -----------------------------------------------------------

struct Pt {
  float x, y;
  float value;
};

std::vector<Pt> Outline(const Program& p, int16_t h) {
  std::vector<Pt> out;
  const store::ElementStore& s = p.store;
  const int16_t end = store::ObjectEnd(s, h);
  for (int16_t e = s.ElemNext[store::ServiceElement(s, h, 4)];; e = s.ElemNext[e]) {
    if (s.ElemType[e] == store::ElemOutlineVertex) out.push_back({s.ElemX[e], s.ElemY[e], s.ElemValue[e]});
    if (e == end) break;
  }
  return out;
}

TEST_F(PatternTest, HeadToHeadLinesChainIntoOnePiece) {
  Run({"0,0", "10,0"});
  Run({"10,10", "10,0.5"});  // drawn back towards the first: reversed, a joint of 0.5
  Del("PatAltPcs", {"@5,0"});
  ASSERT_TRUE(Objects(store::KindPattern).empty());
  const std::vector<int16_t> pieces = Objects(store::KindPiece);
  ASSERT_EQ(pieces.size(), 1u);
  const std::vector<Pt> got = Outline(p, pieces[0]);
  const std::vector<Pt> want = {{0, 0, 0}, {10, 0, 2}, {10, 0.5f, 2}, {10, 10, 2}, {0, 0, 2}};
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_FLOAT_EQ(got[i].x, want[i].x) << i;
    EXPECT_FLOAT_EQ(got[i].y, want[i].y) << i;
    EXPECT_EQ(got[i].value, want[i].value) << i;
  }
  EXPECT_EQ(p.store.ElemValue[pieces[0]], 10.0f * p.settings.CurveSectionCount + p.work.CurveModeFlag);
  EXPECT_EQ(p.store.CurrentObject, pieces[0]);
  // The new piece has its default grain line: along its direction (0)
  // through the centre of its extent, a sixth of the chord free at each end.
  const int16_t g2 = store::ServiceElement(p.store, pieces[0], 2), g3 = store::ServiceElement(p.store, pieces[0], 3);
  EXPECT_NEAR(p.store.ElemX[g3], 5 + 5.0f / 6, 1e-4);
  EXPECT_NEAR(p.store.ElemX[g2], 10 - 5.0f / 6, 1e-4);
  EXPECT_FLOAT_EQ(p.store.ElemY[g2], 5);
  EXPECT_FLOAT_EQ(p.store.ElemY[g3], 5);
  ExpectReplayGivesTheSame("head to head");
}

TEST_F(PatternTest, ArcChordsFollowTheSectionCountUpTo63) {
  const struct {
    int16_t sections, mode, value;
    size_t chords;
  } kCases[] = {{3, 2, 7, 9}, {1, 2, 7, 7}, {1, 2, 100, 63}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.value);
    store::ResetElementStore(p, 0);
    command::SelectLayer(p, 8, 0);
    p.settings.CurveSectionCount = c.sections;
    p.drafting.ArcStepMode = c.mode;
    p.drafting.ArcStepValue = c.value;
    PressPaletteButton(p, "ArcFrm", "SemiCir");
    Answer({"10,0", "-10,0"});
    command::ClearCommand(p);
    Del("PatAltPcs", {"@0,10"});
    const std::vector<int16_t> pieces = Objects(store::KindPiece);
    ASSERT_EQ(pieces.size(), 1u);
    // The arc's chords, then the closing joint back to its start.
    const std::vector<Pt> got = Outline(p, pieces[0]);
    ASSERT_EQ(got.size(), c.chords + 2);
    size_t corners = 0;
    for (size_t i = 1; i < c.chords; ++i) corners += got[i].value == 2 ? 1u : 0u;
    EXPECT_EQ(corners, 0u);
    // Every section point of the arc keeps its vertex number; the others get 0.
    const store::ElementStore& s = p.store;
    int16_t e = s.ElemNext[store::ServiceElement(s, pieces[0], 4)];
    for (size_t i = 0; i <= c.chords; ++i, e = s.ElemNext[e])
      EXPECT_EQ(s.ElemNumber[e] != 0, i % static_cast<size_t>(c.sections) == 0 || i == c.chords) << i;
  }
}

TEST_F(PatternTest, TheArcStepRecordReplaysForBothWriters) {
  p.drafting.ArcStepMode = 2;
  p.drafting.ArcStepValue = 5;
  p.settings.HatchAngle = 45;
  PressPaletteButton(p, "ArcFrm", "SemiCir");
  Answer({"10,0", "-10,0"});
  command::ClearCommand(p);
  Del("PatAltPcs", {"@0,10"});
  const std::vector<std::string> lines = NewLines();
  bool record = false;
  for (const std::string& l : lines) record = record || l.starts_with("-26,45,");
  EXPECT_TRUE(record);
  // The replay cuts the arc with the journaled steps and leaves the hatch
  // parameters as they are now.
  p.drafting.ArcStepMode = 0;
  p.settings.HatchAngle = 30;
  ExpectReplayGivesTheSame("conversion");
  EXPECT_EQ(p.drafting.ArcStepMode, 2);
  EXPECT_EQ(p.settings.HatchAngle, 30);
}

TEST_F(PatternTest, APatternWithAFarPartIsKept) {
  Run({"0,0", "10,0"});
  Run({"20000,0", "20010,0"});
  const size_t lines = run.Journal().size();
  messages.clear();
  Del("PatAltPcs", {"@5,0"});
  EXPECT_EQ(messages, (std::vector<int16_t>{words::kMsgChainGap}));
  EXPECT_EQ(Objects(store::KindPattern).size(), 1u);
  EXPECT_TRUE(Objects(store::KindPiece).empty());
  const std::vector<std::string> all = run.Journal();
  for (size_t i = lines; i < all.size(); ++i) {
    EXPECT_FALSE(all[i].starts_with("-26")) << all[i];
    EXPECT_EQ(all[i].find("Pat_PatAltPcs"), std::string::npos) << all[i];
  }
}

TEST_F(PatternTest, AlterAllConvertsEveryPattern) {
  Run({"0,0", "10,0", "10,10"});
  NewPattern();
  Run({"50,0", "60,0", "60,10"});
  messageRecorder.answer = platform::ui::kAnswerYes;
  Del("PatAllAltPcs");
  EXPECT_TRUE(Objects(store::KindPattern).empty());
  EXPECT_EQ(Objects(store::KindPiece).size(), 2u);
  ExpectReplayGivesTheSame("alter all");
}

// A pattern of one circle has no outline to give a piece: turning every
// pattern into a piece keeps it, with the message, and converts the rest.
TEST_F(PatternTest, AlterAllKeepsAPatternOfOneCircle) {
  Run({"0,0", "10,0", "10,10"});
  NewPattern();
  PressPaletteButton(p, "CirFrm", "RadCnt");
  Answer({"5", "50,0"});
  command::ClearCommand(p);
  ASSERT_EQ(Objects(store::KindPattern).size(), 2u);
  messageRecorder.answer = platform::ui::kAnswerYes;
  messages.clear();
  Del("PatAllAltPcs");
  EXPECT_EQ(Objects(store::KindPiece).size(), 1u);
  const std::vector<int16_t> kept = Objects(store::KindPattern);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(Elements(kept[0]), (std::vector<Vx>{{C, 50, 0, 5}}));
  EXPECT_NE(std::find(messages.begin(), messages.end(), words::kMsgPatternNoOutline), messages.end());
  ExpectReplayGivesTheSame("alter all with a lone circle");
}

// ---- The palette and its words --------------------------------------------------

struct DeletePaletteTest : PatternTest {
  void SetUp() override {
    PatternTest::SetUp();
    namespace fs = std::filesystem;
    const fs::path menu = drive / "ProTamsu" / "DazEdev" / "Menu";
    fs::create_directories(menu);
    for (const char* file : {"ePat.Mnu", "cPat.Mnu", "eAnn.Mnu", "cAnn.Mnu"})
      fs::copy_file(fs::path(PROTAMSU_WORD_DIR) / file, menu / file);
    RegisterDeletePalette(p);
  }
};

TEST_F(DeletePaletteTest, WordsInBothLanguagesAndTheArcSectionLabel) {
  namespace ui = platform::ui;
  const struct {
    int16_t english;
    std::string form, merge;
  } kCases[] = {
      {1, "Delete Element", "Merge Pattern"},
      {0, "\xA7\x52\xB0\xA3\xA4\xB8\xAF\xC0", "\xA6\x58\xA8\xD6\xAA\xA9\xAB\xAC"},
  };
  for (const auto& c : kCases) {
    p.settings.EnglishWords = c.english;
    ui::Form& f = ui::Load(t.ui, "DelEleFrm");
    words::LoadPatternFormWords(p, 4, 0);
    EXPECT_EQ(f.caption, c.form) << c.english;
    EXPECT_EQ(f.Get("MergePat").caption, c.merge) << c.english;
    ui::Unload(t.ui, f);
  }
  p.settings.EnglishWords = 1;
  ui::Form& f = ui::Load(t.ui, "DelEleFrm");
  f.visible = true;
  p.drafting.ArcStepMode = 2;
  p.drafting.ArcStepValue = 5;
  words::RefreshHatchFormWords(p);
  EXPECT_EQ(f.Get("ScnLab").caption, "Arc sections:5");
  PressDeletePaletteButton(p, "FrameMerge");
  EXPECT_EQ(p.command.record.StepPrompts[2], "Y to merge the parts inside the frame");
  PressDeletePaletteButton(p, "PatAltPcs");
  EXPECT_EQ(p.command.record.StepPrompts[0], "Pattern to add the curve to") << "the curve palette's item 1";
  command::ClearCommand(p);
}

// ---- Hatches from the selection ------------------------------------------------

struct HatchTest : PatternTest {
  void Hat(std::string_view control, std::initializer_list<std::string_view> inputs = {}) {
    PressHatchButton(p, control);
    Answer(inputs);
    command::ClearCommand(p);
  }
  std::vector<Vx> Boundary() const {
    const std::vector<int16_t> hatches = Objects(store::KindHatch);
    return hatches.empty() ? std::vector<Vx>{} : Elements(hatches.back());
  }
};

TEST_F(HatchTest, ASelectedRectangleIsHatchedAndReplays) {
  Point(200, 200);
  Run({"0,0", "100,0", "100,50", "0,50", "0,0"});
  Hat("SelPoly", {"@50,0"});
  EXPECT_EQ(p.workspace.Selection.SelCount, 2);
  Hat("HatCmp");
  EXPECT_EQ(Boundary(), (std::vector<Vx>{{O, 0, 0, 0}, {O, 100, 0, 1}, {O, 100, 50, 1}, {O, 0, 50, 1}, {O, 0, 0, 1}}));
  EXPECT_EQ(p.workspace.Selection.SelCount, 0);
  bool selected = false, completed = false;
  for (const std::string& l : NewLines()) {
    selected = selected || l.starts_with("0,\"Hat_SelPoly\"");
    completed = completed || l.starts_with("0,\"Hat_HatCmp\"");
  }
  EXPECT_TRUE(selected) << "the side journal went into the layer's";
  EXPECT_TRUE(completed);
  ExpectReplayGivesTheSame("selected rectangle");
}

TEST_F(HatchTest, ASnappedPolygonRefusesARepeatedPointAndReplays) {
  Point(200, 200);
  messages.clear();
  Hat("SnapPos", {"0,0", "10,0", "10,10", "10,10"});
  EXPECT_EQ(messages, (std::vector<int16_t>{kMsgRepeatedPoint}));
  EXPECT_EQ(p.work.Chain.Count, 3);
  Hat("HatCmp");
  EXPECT_EQ(Boundary(), (std::vector<Vx>{{O, 0, 0, 0}, {O, 10, 0, 1}, {O, 10, 10, 1}}));
  EXPECT_EQ(p.work.Chain.Count, 0);
  ExpectReplayGivesTheSame("snapped polygon");
}

}  // namespace
}  // namespace tamsu::drafting
