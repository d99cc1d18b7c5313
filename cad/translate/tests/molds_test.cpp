// The mold executor: molds brought from a piece's lines, notches and
// symbols; stretches between two picks; frames, polygons and rounded
// corners; the clip to a frame; merging and dividing; signs, the selection
// and its transforms; the refusals that leave store and journal as they
// were; the replay making the same in the base size and in another.
#include "cad/translate/molds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "cad/drafting/executor_frame.h"
#include "cad/drafting/palettes.h"
#include "cad/geomutil/text_store.h"
#include "cad/pieces/piece_select.h"
#include "cad/pieces/preview_anchors.h"
#include "cad/store/chains.h"
#include "cad/store/redraw.h"
#include "cad/translate/template_form.h"
#include "cad/translate/tests/translate_fixture.h"
#include "platform/paths.h"
#include "cad/plot/plot_commands.h"
#include "cad/grading/size_table.h"
#include "cad/grading/grading.h"
#include "cad/store/store_debug.h"

namespace {

using namespace tamsu;
namespace cmd = tamsu::command;
using Step = protamsu::testing::CommandDriver::Step;
constexpr int16_t P = cmd::kStepPoint, N = cmd::kStepValue, E = cmd::kStepElementPair, K = cmd::kStepControlPoint;

struct Molds : translatetest::TranslateFixture {
  void SetUp() override {
    TranslateFixture::SetUp();
    drafting::RegisterExecutors(p);
    pieces::RegisterAnchorPreviews(p);  // the polygon's entry operation
    translate::RegisterMoldCommands(p);
  }
  // The laid piece with each symbol line's first vertex made its start (pen up).
  int16_t LaySymbolsPiece() {
    const int16_t h = LayPiece(90);
    store::LoadCurveToTempPoints(p, h);
    const store::ElementStore& s = p.store;
    for (int16_t e = Service(h, 4); e != store::ObjectEnd(s, h); e = s.ElemNext[e])
      if (s.ElemType[e] == store::ElemSymbolVertex && s.ElemValue[e] == 1) p.store.ElemValue[e] = 0;
    return h;
  }
  // A 40 x 30 rectangle, with a seam 1 outside when asked, selected.
  void Rectangle(bool seam) {
    Build({{"0,0", 1}, {"40,0", 1}, {"40,30", 1}, {"0,30", 1}});
    Select();
    if (!seam) return;
    Seam("1");
    Select();
  }
  // A command without steps, executed at once.
  void Now(const std::string& name) {
    cmd::ClearCommand(p);
    p.command.record.CommandName = name;
    p.command.record.StepCount = 0;
    cmd::BeginCommand(p);
    cmd::ExecuteCommand(p);
  }
  void Command(const std::string& name, std::initializer_list<Step> steps, const std::vector<std::string>& input,
               int16_t repeat = 0) {
    run.Define(name, steps, repeat);
    Answer(input);
  }
  void Width(const std::string& w) { Command("Mld_MoldWid", {{N}}, {w}); }
  void Frame(const std::string& a, const std::string& b) {
    Command("Mld_MoldFrame", {{P}, {P, "", "Not Same Prev. X or Y", 97}}, {a, b}, 1);
  }

  // The molds of layer 8 in point-list order: each a run of (type, number,
  // x, y, value).
  std::vector<std::vector<V>> MoldList() const {
    std::vector<std::vector<V>> out;
    const store::ElementStore& s = p.store;
    const int16_t first = p.layers.LayerPointFirst[8], last = p.layers.LayerPointLast[8];
    if (first == 0) return out;
    for (int16_t e = first;; e = s.ElemNext[e]) {
      const int16_t t = s.ElemType[e];
      const long code = std::lrint(s.ElemValue[e]) % 10;
      if (t == store::ElemMoldText || (t == store::ElemMoldVertex && code == 0)) out.emplace_back();
      if ((t == store::ElemMoldText || t == store::ElemMoldVertex) && !out.empty())
        out.back().push_back({t, s.ElemNumber[e], s.ElemX[e], s.ElemY[e], s.ElemValue[e]});
      if (e == last) break;
    }
    return out;
  }
  // The point-list element numbered n.
  int16_t Numbered(int16_t n) const {
    const store::ElementStore& s = p.store;
    for (int16_t e = p.layers.LayerPointFirst[8]; e != 0; e = s.ElemNext[e]) {
      if (s.ElemNumber[e] == n) return e;
      if (e == p.layers.LayerPointLast[8]) break;
    }
    return 0;
  }
  // Live against replay, then the same journal in size M.
  void ExpectReplay() {
    cmd::ClearCommand(p);
    const auto o = replay.LiveAgainstReplay();
    EXPECT_EQ(o.replayed, o.live);
    EXPECT_EQ(o.again, o.live);
    EXPECT_EQ(o.ring, "");
    EXPECT_EQ(o.journalAfter, o.journalBefore);
    p.sizeTable.CurrentSize = 2;
    replay.Regenerate();
    EXPECT_EQ(store::DumpStore(p), o.live) << "the size M of an ungraded piece";
    p.sizeTable.CurrentSize = 1;
    replay.Regenerate();
  }
};

// ---- Whole lines -------------------------------------------------------------------

TEST_F(Molds, BringMoldOfOutlineAndSeamCentredGivesFourMolds) {
  Rectangle(true);
  Width("10");
  p.translate.MoldSource = 0;
  p.translate.MoldWidthMode = 0;
  const size_t before = run.Journal().size();
  Now("Mld_BringMold");
  EXPECT_EQ(p.command.record.CommandDone, 1);
  const auto molds = MoldList();
  ASSERT_EQ(molds.size(), 4u);
  // The outline offset by 5 out and in, then the seam likewise.
  auto box = [](const std::vector<V>& m) {
    float x0 = 1e9f, x1 = -1e9f;
    for (const V& v : m) x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
    return std::pair{std::round(x0 * 1000) / 1000, std::round(x1 * 1000) / 1000};
  };
  EXPECT_EQ(box(molds[0]), (std::pair{-5.f, 45.f}));
  EXPECT_EQ(box(molds[1]), (std::pair{5.f, 35.f}));
  EXPECT_EQ(box(molds[2]), (std::pair{-6.f, 46.f}));
  EXPECT_EQ(box(molds[3]), (std::pair{4.f, 36.f}));
  EXPECT_EQ(p.translate.MoldSource, 0) << "set back after the two lines";
  const std::vector<std::string> j = run.Journal();
  ASSERT_EQ(j.size(), before + 3);
  EXPECT_EQ(j[before], "-36,10") << "the width reaches the journal only here";
  EXPECT_EQ(j[before + 1], "-38,0,0,0");
  EXPECT_EQ(j[before + 2].rfind("0,\"Mld_BringMold\",0,0,", 0), 0u);
  ExpectReplay();
}

TEST_F(Molds, WidthZeroFollowsTheLineAndAGradedWidthReplaysPerSize) {
  Rectangle(false);
  Width("0.00005");
  p.translate.MoldSource = 1;
  Now("Mld_BringMold");
  auto molds = MoldList();
  ASSERT_EQ(molds.size(), 1u) << "a width up to 0.0001 counts as 0";
  ASSERT_EQ(molds[0].size(), 5u);
  EXPECT_FLOAT_EQ(molds[0][2].x, 40);
  EXPECT_FLOAT_EQ(molds[0][2].y, 30);
  EXPECT_EQ(molds[0][0].value, 0);
  EXPECT_EQ(molds[0][1].value, 2) << "the pen flag of an even vertex value: marked";
  EXPECT_NE(molds[0][1].number, 0) << "the numbered outline vertex gives a numbered mold vertex";
  ExpectReplay();

  // "A*2" is 2, 4, 6 in the sizes: -37 keeps the text and the replay evaluates it.
  Now("Mld_DelAllMold");
  Select();  // the regeneration let the piece go
  Width("A*2");
  EXPECT_EQ(p.translate.MoldWidthText, "A*2");
  p.translate.MoldWidthMode = 1;  // outward: the line and the line 2 * A outside
  Now("Mld_BringMold");
  const std::vector<std::string> j = run.Journal();
  EXPECT_EQ(j[j.size() - 3], "-37,\"A*2\"");
  EXPECT_EQ(j[j.size() - 2], "-38,1,1,0");
  cmd::ClearCommand(p);
  const auto o = replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live);
  p.sizeTable.CurrentSize = 3;
  replay.Regenerate();
  molds = MoldList();
  ASSERT_EQ(molds.size(), 2u);
  float x0 = 1e9f;
  for (const V& v : molds[1]) x0 = std::min(x0, v.x);
  EXPECT_NEAR(x0, -6, 1e-3) << "size L: 6 outside";
}

// ---- Notches and symbols ----------------------------------------------------------

TEST_F(Molds, ANotchOfCode9GivesTheCircleAndTheCross) {
  const int16_t h = LayPiece(90);
  const store::ElementStore& s = p.store;
  int16_t notch = 0;
  for (int16_t e = Service(h, 4); e != store::ObjectEnd(s, h); e = s.ElemNext[e])
    if (s.ElemType[e] == store::ElemNotchVertex && s.ElemValue[e] != 0) notch = e;
  ASSERT_NE(notch, 0);
  p.store.ElemValue[notch] = 9;
  store::LoadCurveToTempPoints(p, h);
  Now("Mld_AllNotchBringMold");
  auto molds = MoldList();
  ASSERT_EQ(molds.size(), 3u);
  ASSERT_EQ(molds[0].size(), 13u);
  EXPECT_FLOAT_EQ(molds[0][0].x, 22);
  EXPECT_FLOAT_EQ(molds[0][0].y, 0);
  EXPECT_EQ(molds[0][12].x, molds[0][0].x);
  EXPECT_EQ(molds[0][12].y, molds[0][0].y);
  EXPECT_EQ(molds[0][12].value, 2) << "the closing point marked";
  EXPECT_NEAR(molds[0][3].x, 20, 1e-5);
  EXPECT_NEAR(molds[0][3].y, 2, 1e-5) << "radius 2 around the notch's first vertex";
  for (int i : {1, 2, 4, 5, 7, 8, 10, 11}) EXPECT_EQ(molds[0][static_cast<size_t>(i)].number, 0) << i;
  // Numbering is off outside a journaled command here; the cross strokes.
  EXPECT_EQ(molds[1].size(), 2u);
  EXPECT_EQ(molds[2].size(), 2u);
  EXPECT_FLOAT_EQ(molds[2][1].y, -2);

  // Code 8: the circle alone; code 2: the notch itself, marked.
  Now("Mld_DelAllMold");
  p.store.ElemValue[notch] = 8;
  Now("Mld_AllNotchBringMold");
  EXPECT_EQ(MoldList().size(), 1u);
  Now("Mld_DelAllMold");
  p.store.ElemValue[notch] = 2;
  Now("Mld_AllNotchBringMold");
  molds = MoldList();
  ASSERT_EQ(molds.size(), 1u);
  ASSERT_EQ(molds[0].size(), 2u);
  EXPECT_EQ(molds[0][1].value, 2);
}

TEST_F(Molds, AllSymbolsTakeTheirNumbersFiftyAheadAndAOneVertexSymbolRefuses) {
  const int16_t h = LaySymbolsPiece();
  Width("4");
  p.translate.MoldWidthMode = 1;  // the symbol line and a strip of it
  const int16_t counter = p.layers.LayerPointCounter[8];
  Command("Mld_AllSymBringMold1", {{N}, {N}}, {"-2", "0"});
  EXPECT_EQ(p.command.record.CommandDone, 1);
  auto molds = MoldList();
  ASSERT_EQ(molds.size(), 1u);
  // The polyline (10,10) (30,10) (30,20), its start shortened by 2, and
  // the offset line back, closed.
  EXPECT_FLOAT_EQ(molds[0].front().x, 12);
  EXPECT_EQ(molds[0].back().x, molds[0].front().x);
  const std::vector<std::string> j = run.Journal();
  ASSERT_GE(j.size(), 6u);
  EXPECT_EQ(j[j.size() - 6].rfind("-75,", 0), 0u);
  {
    // The record counts the numbered points of the symbols' lines: the
    // strip's closing point, the first again, not twice.
    int numbered = 0;
    for (size_t i = 0; i + 1 < molds[0].size(); ++i) numbered += molds[0][i].number != 0 ? 1 : 0;
    EXPECT_EQ(j[j.size() - 6], "-75," + std::to_string(numbered));
  }
  EXPECT_GE(p.layers.LayerPointCounter[8], counter + 50);
  EXPECT_EQ(p.store.ElemNumber[p.layers.LayerPointLast[8]], p.layers.LayerPointCounter[8])
      << "the mold's last point takes the counter";

  // A symbol of one vertex: refused, and the molds of the symbols before
  // it are taken back; the counters stay.
  const std::vector<std::string> journal = run.Journal();
  const int16_t last = store::ObjectEnd(p.store, h);
  p.store.CurrentObject = h;
  {
    store::NumberingSuspended off(p);
    float value = 0;
    store::AddObjectVertexCarryingNumber(p, store::ElemSymbolVertex, 5, 5, value, 0);
  }
  ASSERT_NE(store::ObjectEnd(p.store, h), last);
  const std::string withLone = store::DumpStore(p);
  Command("Mld_AllSymBringMold1", {{N}, {N}}, {"0", "0"});
  EXPECT_EQ(p.command.record.CommandDone, 0);
  EXPECT_EQ(store::DumpStore(p), withLone) << "the first symbol's mold is gone again";
  EXPECT_EQ(run.Journal(), journal) << "no -75, no width records";
}

TEST_F(Molds, WithoutSymbolsTheCounterMovesOnButAnEarlierPointKeepsItsNumber) {
  Rectangle(false);
  Frame("100,0", "110,10");
  cmd::ClearCommand(p);
  Select();
  const int16_t last = p.layers.LayerPointLast[8], number = p.store.ElemNumber[last];
  const int16_t counter = p.layers.LayerPointCounter[8];
  Command("Mld_AllSymBringMold1", {{N}, {N}}, {"0", "0"});
  EXPECT_EQ(p.command.record.CommandDone, 1);
  EXPECT_EQ(p.layers.LayerPointCounter[8], counter + 50);
  EXPECT_EQ(p.store.ElemNumber[last], number) << "a point this command did not add keeps its number";
  const std::vector<std::string> j = run.Journal();
  EXPECT_EQ(j[j.size() - 6], "-75,0");
  ExpectReplay();
}

// One symbol picked by a vertex as a mold and a strip of it: "SymBringMold1"
// moves its ends by the two values typed (the start shortened by 2 here),
// the plain one by half the width.
TEST_F(Molds, OnePickedSymbolBecomesAMoldWithItsEndsMoved) {
  const struct {
    const char* name;
    std::initializer_list<Step> steps;
    std::vector<std::string> input;
    float firstX;
  } kCases[] = {
      {"Mld_SymBringMold1", {{cmd::kStepSymbolVertex}, {N}, {N}}, {"@30,10", "-2", "0"}, 12},
      {"Mld_SymBringMold", {{cmd::kStepSymbolVertex}}, {"@30,10"}, 8},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    cmd::ClearCommand(p);
    store::ResetElementStore(p, 0);
    std::filesystem::remove(platform::HostPath(store::LayerMacroFile(8)));
    LaySymbolsPiece();
    Width("4");
    p.translate.MoldWidthMode = 1;  // the symbol line and a strip of it
    Command(c.name, c.steps, c.input);
    EXPECT_EQ(p.command.record.CommandDone, 1);
    const auto molds = MoldList();
    ASSERT_EQ(molds.size(), 1u);
    EXPECT_FLOAT_EQ(molds[0].front().x, c.firstX);
    EXPECT_FLOAT_EQ(molds[0].front().y, 10);
    EXPECT_EQ(molds[0].back().x, molds[0].front().x) << "closed";
  }
}

// An end given as "-" meets the seam line, on the symbol line and on the
// other side of its strip alike; a piece without a seam has no line to meet
// and the mold is refused, leaving the store as it was. A stretch between
// two vertices of a symbol meets the seam at its last end only: its first
// end is moved by half the width.
TEST_F(Molds, AnEndGivenAsADashMeetsTheSeamLine) {
  const struct {
    const char* what;
    const char* verb;
    bool seam;
    std::vector<std::string> entries;  // the typed entries from the first value on
    bool done;
    float firstX, stripFirstX, lastY;  // lastY: the symbol line's end
  } kCases[] = {
      {"one symbol, its start to the seam", "Mld_SymBringMold1", true, {"-", "0"}, true, -1, -1, 20},
      {"one symbol, no seam", "Mld_SymBringMold1", false, {"-", "0"}, false, 0, 0, 0},
      {"a stretch of a symbol, both ends a dash", "Mld_Mold2Pts", true, {"-", "-"}, true, 8, 8, 31},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    cmd::ClearCommand(p);
    store::ResetElementStore(p, 0);
    std::filesystem::remove(platform::HostPath(store::LayerMacroFile(8)));
    int16_t h = 0;
    if (c.seam) {
      h = LaySymbolsPiece();
    } else {
      Rectangle(false);
      h = p.store.CurrentObject;
      store::NumberingSuspended off(p);
      for (auto [x, y, v] : {std::tuple{10.f, 10.f, 0.f}, {30.f, 10.f, 2.f}, {30.f, 20.f, 3.f}})
        store::AddObjectVertexCarryingNumber(p, store::ElemSymbolVertex, x, y, v, 0);
    }
    auto symbol = [&](float x, float y) {
      const store::ElementStore& s = p.store;
      for (int16_t e = Service(h, 4); e != store::ObjectEnd(s, h); e = s.ElemNext[e])
        if (s.ElemType[e] == store::ElemSymbolVertex && s.ElemX[e] == x && s.ElemY[e] == y) return e;
      return int16_t{0};
    };
    Width("4");
    p.translate.MoldWidthMode = 1;  // the symbol line and a strip of it
    p.translate.MoldSource = 4;
    const std::string before = store::DumpStore(p);
    // As the picks and the typed ends leave the steps.
    cmd::ClearCommand(p);
    p.command.record.CommandName = c.verb;
    p.command.record.StepCount = 0;
    cmd::BeginCommand(p);
    auto& in = p.command.input;
    in.StepElement[0] = symbol(10, 10);
    size_t first = 1;
    if (std::string(c.verb) == "Mld_Mold2Pts") in.StepElement[1] = symbol(30, 20), first = 2;
    for (size_t i = 0; i < c.entries.size(); ++i) {
      in.StepText[first + i] = c.entries[i];
      in.StepValue[first + i] = c.entries[i] == "-" ? 0 : std::stof(c.entries[i]);
    }
    cmd::ExecuteCommand(p);
    EXPECT_EQ(p.command.record.CommandDone, c.done ? 1 : 0);
    const auto molds = MoldList();
    if (!c.done) {
      EXPECT_TRUE(molds.empty());
      EXPECT_EQ(store::DumpStore(p), before);
      continue;
    }
    ASSERT_EQ(molds.size(), 1u);
    const auto& m = molds[0];
    ASSERT_GE(m.size(), 4u);
    EXPECT_FLOAT_EQ(m.front().x, c.firstX);
    EXPECT_FLOAT_EQ(m.front().y, 10);
    EXPECT_FLOAT_EQ(m[2].y, c.lastY);
    EXPECT_FLOAT_EQ(m[m.size() - 2].x, c.stripFirstX) << "the strip's other side starts level with it";
  }
}

// A notch picked by either of its vertices comes whole as a mold.
TEST_F(Molds, ANotchPickedByEitherVertexComesWhole) {
  for (const char* pick : {"@20,0", "@20,2"}) {
    SCOPED_TRACE(pick);
    cmd::ClearCommand(p);
    store::ResetElementStore(p, 0);
    std::filesystem::remove(platform::HostPath(store::LayerMacroFile(8)));
    const int16_t h = LayPiece(90);
    store::LoadCurveToTempPoints(p, h);
    Command("Mld_NotchBringMold", {{cmd::kStepNotchVertex}}, {pick});
    EXPECT_EQ(p.command.record.CommandDone, 1);
    const auto molds = MoldList();
    ASSERT_EQ(molds.size(), 1u);
    ASSERT_EQ(molds[0].size(), 2u);
    EXPECT_FLOAT_EQ(molds[0][0].y, 0);
    EXPECT_FLOAT_EQ(molds[0][1].y, 2);
    EXPECT_FLOAT_EQ(molds[0][1].x, 20);
  }
}

// ---- Labels and texts ------------------------------------------------------------------

TEST_F(Molds, LabelsAndAPieceTextBecomeMoldTexts) {
  const int16_t h = LayPiece(90);
  store::LoadCurveToTempPoints(p, h);
  const float records = p.geomutil.Texts.TextStoreCount;
  Now("Mld_ContextBringMold");
  EXPECT_EQ(p.command.record.CommandDone, 1);
  auto molds = MoldList();
  ASSERT_GE(molds.size(), 1u);
  for (const auto& m : molds) EXPECT_EQ(m[0].type, store::ElemMoldText);
  // The name and the category as they were drawn, laid along the grain.
  ASSERT_EQ(molds.size(), 2u);
  EXPECT_EQ(Record(molds[0][0].value), "Front'`5.28'`90'`20'`8.4");
  EXPECT_FLOAT_EQ(molds[0][0].x, 20);
  EXPECT_FLOAT_EQ(molds[0][0].y, 8.4f);
  EXPECT_EQ(Record(molds[1][0].value).rfind("Cat", 0), 0u);
  EXPECT_EQ(p.geomutil.Texts.TextStoreCount, records + static_cast<float>(molds.size()));
  // Again: message 75 for the first; No takes nothing.
  const std::string dump = store::DumpStore(p);
  messages.clear();
  messageRecorder.answer = 7;
  Now("Mld_ContextBringMold");
  EXPECT_EQ(messages, (std::vector<int16_t>{translate::kMsgMoldTwice}));
  EXPECT_EQ(store::DumpStore(p), dump);
  EXPECT_EQ(p.geomutil.Texts.TextStoreCount, records + static_cast<float>(molds.size()));
  messageRecorder.answer = 0;

  // The piece text with its leader: a mold text and a mold from the leader.
  Now("Mld_DelAllMold");
  const store::ElementStore& s = p.store;
  int16_t text = 0;
  for (int16_t e = Service(h, 4); e != store::ObjectEnd(s, h) && !text; e = s.ElemNext[e])
    if (s.ElemType[e] == store::ElemPieceTextVertex && s.ElemValue[e] > 0) text = e;
  ASSERT_NE(text, 0);
  // As the pick of step 1 leaves it.
  cmd::ClearCommand(p);
  p.command.record.CommandName = "Mld_TextBringMold";
  p.command.record.StepCount = 0;
  cmd::BeginCommand(p);
  p.command.input.StepElement[0] = text;
  cmd::ExecuteCommand(p);
  molds = MoldList();
  ASSERT_EQ(molds.size(), 2u);
  EXPECT_EQ(molds[0][0].type, store::ElemMoldText);
  EXPECT_EQ(Record(molds[0][0].value), "Note'`4'`0'`5'`20'`255");
  EXPECT_EQ(molds[1][0].x, 8) << "the leader's start";
}

// ---- Refusals ----------------------------------------------------------------------

TEST_F(Molds, NoToTheSecondMoldLeavesStoreAndJournalAsTheyWere) {
  Rectangle(true);
  Width("2");
  p.translate.MoldSource = 2;  // the seam's molds first
  Now("Mld_BringMold");
  ASSERT_EQ(MoldList().size(), 2u);
  p.translate.MoldSource = 0;  // the outline's are new, the seam's asked for
  const std::string dump = store::DumpStore(p);
  const std::vector<std::string> journal = run.Journal();
  messages.clear();
  messageRecorder.answer = 7;  // No
  Now("Mld_BringMold");
  EXPECT_EQ(messages, (std::vector<int16_t>{translate::kMsgMoldTwice}));
  EXPECT_EQ(p.command.record.CommandDone, 0);
  EXPECT_EQ(store::DumpStore(p), dump) << "the outline's molds are taken back";
  EXPECT_EQ(run.Journal(), journal);
  // Yes to each: four more molds, each of the seam's two asked for.
  messageRecorder.answer = 6;
  messages.clear();
  Now("Mld_BringMold");
  EXPECT_EQ(MoldList().size(), 6u);
  EXPECT_EQ(messages, (std::vector<int16_t>{translate::kMsgMoldTwice, translate::kMsgMoldTwice}));
}

// ---- Stretches -----------------------------------------------------------------------

TEST_F(Molds, Mold2PtsPicksInEitherOrderAndACentredStrip) {
  Rectangle(false);
  p.translate.MoldSource = 1;
  Width("0");
  const Step kSteps[] = {{K}, {K, "", "Not Same Prev. Sel."}, {N}, {N}};
  run.Define("Mld_Mold2Pts", kSteps, 1);
  Answer({"@40,30", "@40,0", "0", "3"});  // the 3 belongs to the end at (40, 0)
  auto molds = MoldList();
  ASSERT_EQ(molds.size(), 1u);
  ASSERT_EQ(molds[0].size(), 2u);
  EXPECT_FLOAT_EQ(molds[0][0].y, -3);
  EXPECT_FLOAT_EQ(molds[0][1].y, 30);
  EXPECT_EQ(molds[0][1].value, 2) << "the stretch's last vertex marked";
  cmd::ClearCommand(p);
  Width("10");
  p.translate.MoldWidthMode = 0;
  run.Define("Mld_Mold2Pts", kSteps, 1);
  Answer({"@0,0", "@40,0", "", ""});
  molds = MoldList();
  ASSERT_EQ(molds.size(), 2u);
  float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
  for (const V& v : molds[1]) x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
  EXPECT_NEAR(x0, -5, 1e-3);
  EXPECT_NEAR(x1, 45, 1e-3);
  EXPECT_NEAR(y1 - y0, 10, 1e-3) << "10 wide, centred";
  EXPECT_EQ(molds[1].back().x, molds[1].front().x);
  // A straight stretch: every later vertex of the strip ends one of its
  // two lines or closes it, marked so.
  for (size_t i = 1; i < molds[1].size(); ++i) EXPECT_EQ(molds[1][i].value, 2) << i;
  ExpectReplay();
}

// The seam as the source: the strip follows the seam's corners, and the
// replay loads the seam's control points again for the picks.
TEST_F(Molds, Mold2PtsOnTheSeamReplaysOnTheSeam) {
  Rectangle(true);
  // As the palette's seam option takes it: the seam's control points listed.
  int16_t last = 0;
  pieces::CollectPieceControlPoints(p, last, 1);
  ASSERT_NE(last, 0);
  p.translate.MoldSource = 2;
  Width("0");
  run.Define("Mld_Mold2Pts", {{K}, {K, "", "Not Same Prev. Sel."}, {N}, {N}}, 1);
  Answer({"@41,31", "@41,-1", "0", "0"});
  const auto molds = MoldList();
  ASSERT_EQ(molds.size(), 1u);
  ASSERT_EQ(molds[0].size(), 2u);
  EXPECT_FLOAT_EQ(molds[0][0].x, 41);
  EXPECT_FLOAT_EQ(molds[0][1].x, 41);
  ExpectReplay();
}

// ---- Frames, polygons, corners -----------------------------------------------------

TEST_F(Molds, MoldFrameAroundTheMoldsGrownByTheDistancesAndReplayed) {
  Rectangle(false);
  p.translate.MoldSource = 1;
  Width("0");
  Now("Mld_BringMold");
  Command("Mld_MoldFrameDis", {{cmd::kStepValueList}}, {"1,2,3,4"});
  EXPECT_EQ(p.translate.MoldFrameDistances, (std::array<float, 4>{1, 2, 3, 4}));
  Frame("30,20", "50,50");  // takes in one vertex of the outline mold: the whole mold counts
  auto molds = MoldList();
  ASSERT_EQ(molds.size(), 2u);
  const std::vector<V>& f = molds[1];
  ASSERT_EQ(f.size(), 5u);
  EXPECT_EQ((std::vector<float>{f[0].x, f[0].y, f[2].x, f[2].y}), (std::vector<float>{-1, -4, 43, 32}));
  EXPECT_EQ(f[1].x, -1) << "lower left, upper left, upper right, lower right, lower left";
  const std::vector<std::string> j = run.Journal();
  EXPECT_EQ(j[j.size() - 4], "-88,1,2,3,4");
  // Over four distances: refused with message 21, nothing changed.
  messages.clear();
  Command("Mld_MoldFrameDis", {{cmd::kStepValueList}}, {"5,5,5,5,5"});
  EXPECT_EQ(messages, (std::vector<int16_t>{21}));
  EXPECT_EQ(p.translate.MoldFrameDistances, (std::array<float, 4>{1, 2, 3, 4}));
  ExpectReplay();
}

// Distances of nought leave the frame on the two points picked; one
// distance alone grows the box of the molds taken in on its own side only;
// a frame that takes in no mold stands on its picks, whatever the distances.
TEST_F(Molds, AMoldFrameWithoutDistancesStandsOnItsPicksAndOneDistanceGrowsOneSide) {
  const struct {
    const char* distances;
    const char *from, *to;
    std::vector<float> corners;  // lower left, upper right
  } kCases[] = {
      {"0,0,0,0", "30,20", "50,50", {30, 20, 50, 50}},
      {"0,2,0,0", "30,20", "50,50", {0, 0, 40, 32}},
      {"0,2,0,0", "100,100", "120,120", {100, 100, 120, 120}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.distances);
    cmd::ClearCommand(p);
    store::ResetElementStore(p, 0);
    std::filesystem::remove(platform::HostPath(store::LayerMacroFile(8)));
    Rectangle(false);
    p.translate.MoldSource = 1;
    Width("0");
    Now("Mld_BringMold");
    Command("Mld_MoldFrameDis", {{cmd::kStepValueList}}, {c.distances});
    Frame(c.from, c.to);
    const auto molds = MoldList();
    ASSERT_EQ(molds.size(), 2u);
    const std::vector<V>& f = molds[1];
    ASSERT_EQ(f.size(), 5u);
    EXPECT_EQ((std::vector<float>{f[0].x, f[0].y, f[2].x, f[2].y}), c.corners);
  }
}

TEST_F(Molds, APolygonClosesOnItsFirstPointAndReplaysAfterItsCorners) {
  p.drawing.PickSize = 1;
  run.Define("Mld_MoldPolygon", {{P, "", "", 197}}, 1);
  store::ReopenSideJournal(p);
  p.outline.Count = 0;
  // The third click near the first is an ordinary corner; the fifth closes.
  Answer({"0,0", "20,0", "1,1", "20,20", "0.5,0.5"});
  auto molds = MoldList();
  ASSERT_EQ(molds.size(), 1u);
  ASSERT_EQ(molds[0].size(), 5u);
  EXPECT_EQ(molds[0][4].x, 0);
  EXPECT_EQ(molds[0][4].y, 0);
  EXPECT_EQ(molds[0][2].x, 1);
  const std::vector<std::string> j = run.Journal();
  ASSERT_GE(j.size(), 6u);
  EXPECT_EQ(j[j.size() - 6], "-11,4");
  EXPECT_EQ(j[j.size() - 5].rfind("0,\"Mld_MoldPolygon\",1,1,", 0), 0u);
  // A first side upright closes as well.
  run.Define("Mld_MoldPolygon", {{P, "", "", 197}}, 1);
  store::ReopenSideJournal(p);
  Answer({"40,0", "40,20", "60,20", "40.5,0.5"});
  molds = MoldList();
  ASSERT_EQ(molds.size(), 2u);
  ASSERT_EQ(molds[1].size(), 4u);
  EXPECT_EQ(molds[1][3].x, 40);
  EXPECT_EQ(molds[1][3].y, 0);
  // A replay finds the OutlineBuffer holding something else.
  p.outline.Count = 3;
  ExpectReplay();
}

TEST_F(Molds, BendRoundsACornerWithSixVerticesAndRefusesTheOpenEnd) {
  Frame("0,0", "40,30");
  Command("Mld_MoldRadius", {{N}}, {"5"});
  EXPECT_EQ(p.translate.MoldCornerRadius, 5);
  auto molds = MoldList();
  ASSERT_EQ(molds[0].size(), 5u);
  Command("Mld_Bend", {{E, "02 Mold", "Vtx"}}, {"@0,30"}, 1);
  molds = MoldList();
  ASSERT_EQ(molds.size(), 1u);
  ASSERT_EQ(molds[0].size(), 11u);
  EXPECT_NEAR(molds[0][1].x, 0, 1e-4);
  EXPECT_NEAR(molds[0][1].y, 25, 1e-4) << "the corner moved to the first tangent point";
  EXPECT_NEAR(molds[0][7].x, 5, 1e-4);
  EXPECT_NEAR(molds[0][7].y, 30, 1e-4);
  for (int i = 2; i <= 7; ++i) EXPECT_EQ(molds[0][static_cast<size_t>(i)].value, i == 7 ? 2 : 1) << i;
  for (int i = 2; i <= 7; ++i) EXPECT_EQ(molds[0][static_cast<size_t>(i)].number != 0, i == 4 || i == 7) << i;
  const std::vector<std::string> j = run.Journal();
  EXPECT_EQ(j[j.size() - 3], "-86,5");
  cmd::ClearCommand(p);

  // The first vertex of the closed frame: its closing vertex and it take
  // the two tangent points, the frame stays closed.
  Command("Mld_Bend", {{E, "02 Mold", "Vtx"}}, {"@0,0"}, 1);
  molds = MoldList();
  ASSERT_EQ(molds[0].size(), 17u);
  EXPECT_EQ(molds[0].front().x, molds[0].back().x);
  EXPECT_EQ(molds[0].front().y, molds[0].back().y);
  EXPECT_NEAR(molds[0].front().x, 0, 1e-4);
  EXPECT_NEAR(molds[0].front().y, 5, 1e-4) << "the second tangent point starts and closes it";
  ExpectReplay();

  // The last vertex of an open mold has no corner: nothing changes.
  Now("Mld_DelAllMold");
  Command("Mld_SignMold", {{N}, {N}, {P}}, {"1", "10", "100,100"}, 3);
  cmd::ClearCommand(p);
  const std::string dump = store::DumpStore(p);
  const std::vector<std::string> journal = run.Journal();
  Command("Mld_Bend", {{E, "02 Mold", "Vtx"}}, {"@95,100"}, 1);
  EXPECT_EQ(p.command.record.CommandDone, 0);
  EXPECT_EQ(store::DumpStore(p), dump);
  EXPECT_EQ(run.Journal(), journal);
}

// Each corner of the frame rounds into the frame, its vertex moved to the
// tangent point on the side before it and the arc ending on the side after.
TEST_F(Molds, BendRoundsEachCornerOfTheFrameInward) {
  const struct {
    const char* corner;
    float x1, y1, x2, y2;  // the tangent points: on the side before, on the side after
  } kCases[] = {
      {"@0,30", 0, 25, 5, 30},
      {"@40,30", 35, 30, 40, 25},
      {"@40,0", 40, 5, 35, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.corner);
    Now("Mld_DelAllMold");
    Frame("0,0", "40,30");
    Command("Mld_MoldRadius", {{N}}, {"5"});
    Command("Mld_Bend", {{E, "02 Mold", "Vtx"}}, {c.corner}, 1);
    const auto molds = MoldList();
    ASSERT_EQ(molds.size(), 1u);
    ASSERT_EQ(molds[0].size(), 11u);
    size_t at = 0;
    while (at < molds[0].size() && !(std::fabs(molds[0][at].x - c.x1) < 1e-4 && std::fabs(molds[0][at].y - c.y1) < 1e-4))
      ++at;
    ASSERT_LT(at + 6, molds[0].size()) << "the first tangent point";
    EXPECT_NEAR(molds[0][at + 6].x, c.x2, 1e-4);
    EXPECT_NEAR(molds[0][at + 6].y, c.y2, 1e-4);
    cmd::ClearCommand(p);
  }
}

// ---- Keeping the inner part -----------------------------------------------------------

TEST_F(Molds, KeepInnerPartWritesTheCutAsAFraction) {
  // A (5, 5) and B (15, 5), both numbered, in the frame (0, 0) - (10, 10).
  p.store.NumberingLayer = 8;
  p.command.record.FamilyColour = 1;
  store::AddPoint(p, store::ElemMoldVertex, 5, 5, 0, 0);
  const int16_t b = store::AddPoint(p, store::ElemMoldVertex, 15, 5, 1, 0);
  const int16_t nb = p.store.ElemNumber[b];
  Command("Mld_KeepInnerPart", {{P}, {P, "", "Not Same Prev. X or Y", 97}}, {"0,0", "10,10"}, 1);
  EXPECT_EQ(p.command.record.CommandDone, 1);
  const std::vector<std::string> j = run.Journal();
  ASSERT_GE(j.size(), 4u);
  EXPECT_EQ(j[j.size() - 4], "-79,2," + std::to_string(nb) + "," + std::to_string(nb) + ",0,0.5");
  EXPECT_FLOAT_EQ(p.store.ElemX[b], 10);
  EXPECT_EQ(p.store.ElemValue[b], 2);
  EXPECT_EQ(p.store.ElemNumber[b], nb);
  EXPECT_EQ(p.translate.Molds.FrameCutCount, 0);
}

// A leaving crossing whose span reaches no numbered vertex after it cannot
// be measured: the cut is given up whole, its outside run with it.
TEST_F(Molds, KeepInnerPartGivesUpACutWithoutANumberedSpan) {
  p.store.NumberingLayer = 8;
  p.command.record.FamilyColour = 1;
  const int16_t a = store::AddPoint(p, store::ElemMoldVertex, 5, 5, 0, 0);
  {
    store::NumberingSuspended off(p);
    store::AddPoint(p, store::ElemMoldVertex, 15, 5, 1, 0);
    store::AddPoint(p, store::ElemMoldVertex, 15, 8, 2, 0);
  }
  const auto before = MoldList();
  Command("Mld_KeepInnerPart", {{P}, {P, "", "Not Same Prev. X or Y", 97}}, {"0,0", "10,10"}, 1);
  EXPECT_EQ(p.command.record.CommandDone, 1);
  const auto after = MoldList();
  ASSERT_EQ(after.size(), 1u);
  ASSERT_EQ(after[0].size(), before[0].size()) << "nothing cut";
  for (size_t i = 0; i < after[0].size(); ++i) EXPECT_EQ(after[0][i].x, before[0][i].x) << i;
  for (const std::string& l : run.Journal()) EXPECT_NE(l.rfind("-79,", 0), 0u) << l;
  EXPECT_EQ(p.translate.Molds.FrameCutCount, 0);
  (void)a;
}

TEST_F(Molds, KeepInnerPartCutsHeadTailAndMiddleAndReplaysTheFractions) {
  // A frame mold 0,0 - 40,30, its vertices numbered; the rectangle
  // 10,-10 - 30,40 keeps two pieces of its top and bottom.
  Frame("0,0", "40,30");
  Command("Mld_KeepInnerPart", {{P}, {P, "", "Not Same Prev. X or Y", 97}}, {"10,-10", "30,40"}, 1);
  EXPECT_EQ(p.command.record.CommandDone, 0) << "no vertex inside: nothing";
  Command("Mld_KeepInnerPart", {{P}, {P, "", "Not Same Prev. X or Y", 97}}, {"-10,-10", "20,40"}, 1);
  EXPECT_EQ(p.command.record.CommandDone, 1);
  auto molds = MoldList();
  // The left half stays: from (20, 30) round the left side to (20, 0).
  ASSERT_EQ(molds.size(), 2u);
  EXPECT_FLOAT_EQ(molds[0].front().x, 0);
  EXPECT_FLOAT_EQ(molds[0].back().x, 20);
  EXPECT_FLOAT_EQ(molds[0].back().y, 30);
  EXPECT_FLOAT_EQ(molds[1].front().x, 20);
  EXPECT_NEAR(molds[1].front().y, 0, 1e-5);
  cmd::ClearCommand(p);
  const auto o = replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live);
}

// A frame 40 * A wide cut at half its top and bottom in size S: size M,
// 80 wide, is cut at the same fractions, at x = 40, not where the frame
// would cross it again.
TEST_F(Molds, KeepInnerPartReplaysTheJournaledFractionsInAnotherSize) {
  Frame("0,0", "40*A,30");
  Command("Mld_KeepInnerPart", {{P}, {P, "", "Not Same Prev. X or Y", 97}}, {"-10,-10", "20,40"}, 1);
  cmd::ClearCommand(p);
  const std::vector<std::string> j = run.Journal();
  size_t cuts = 0;
  for (const std::string& l : j) cuts += l.rfind("-79,", 0) == 0 ? 1 : 0;
  EXPECT_EQ(cuts, 1u) << "one middle cut";
  p.sizeTable.CurrentSize = 2;
  replay.Regenerate();
  const auto molds = MoldList();
  ASSERT_EQ(molds.size(), 2u);
  EXPECT_NEAR(molds[0].back().x, 40, 1e-4);
  EXPECT_NEAR(molds[0].back().y, 30, 1e-4);
  EXPECT_NEAR(molds[1].front().x, 40, 1e-4);
  EXPECT_NEAR(molds[1].back().x, 0, 1e-4);
}

// Lines laid across the border of the frame (0, 0) - (10, 10), every
// vertex numbered but where marked: each keeps its part inside, cut where
// it crosses the border, upright, sloped or level, leaving or entering,
// however many vertices lie outside before it enters. A line whose leaving
// crossing cannot be measured from a numbered vertex is left whole, also
// where it comes back in; so is the journal.
TEST_F(Molds, KeepInnerPartCutsEachLineWhereItCrossesTheBorder) {
  struct At {
    float x, y;
    bool numbered = true;
  };
  const struct {
    const char* what;
    std::vector<At> line;
    std::vector<std::pair<float, float>> kept;  // empty: the line as it was
  } kCases[] = {
      {"sloped, leaving through the top", {{5, 5}, {8, 15}}, {{5, 5}, {6.5f, 10}}},
      {"sloped, leaving through the right", {{5, 5}, {15, 10}}, {{5, 5}, {10, 7.5f}}},
      {"upright, leaving through the top", {{5, 5}, {5, 15}}, {{5, 5}, {5, 10}}},
      {"two vertices inside, leaving through the right", {{2, 5}, {5, 5}, {15, 5}}, {{2, 5}, {5, 5}, {10, 5}}},
      {"sloped, entering through the bottom", {{3, -5}, {5, 5}}, {{4, 0}, {5, 5}}},
      {"level, entering after three vertices outside", {{-15, 5}, {-10, 5}, {-5, 5}, {5, 5}}, {{0, 5}, {5, 5}}},
      {"leaving from an unnumbered start", {{5, 5, false}, {15, 5}, {15, 8}}, {}},
      {"leaving from an unnumbered start and coming back", {{5, 5, false}, {15, 5}, {15, 8}, {5, 8}}, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    cmd::ClearCommand(p);
    store::ResetElementStore(p, 0);
    std::filesystem::remove(platform::HostPath(store::LayerMacroFile(8)));
    p.command.record.FamilyColour = 1;
    for (size_t i = 0; i < c.line.size(); ++i) {
      const At& at = c.line[i];
      p.store.NumberingLayer = at.numbered ? int16_t{8} : int16_t{0};
      store::AddPoint(p, store::ElemMoldVertex, at.x, at.y, i == 0 ? 0.f : 1.f, 0);
    }
    p.store.NumberingLayer = 8;
    const auto before = MoldList();
    const std::vector<std::string> journal = run.Journal();
    Command("Mld_KeepInnerPart", {{P}, {P, "", "Not Same Prev. X or Y", 97}}, {"0,0", "10,10"}, 1);
    const auto after = MoldList();
    ASSERT_EQ(after.size(), 1u);
    size_t cuts = 0;
    for (const std::string& l : run.Journal()) cuts += l.rfind("-79,", 0) == 0 ? 1 : 0;
    if (c.kept.empty()) {
      ASSERT_EQ(after[0].size(), before[0].size()) << "nothing cut";
      for (size_t i = 0; i < after[0].size(); ++i) {
        EXPECT_EQ(after[0][i].x, before[0][i].x) << i;
        EXPECT_EQ(after[0][i].y, before[0][i].y) << i;
      }
      EXPECT_EQ(cuts, 0u);
    } else {
      ASSERT_EQ(after[0].size(), c.kept.size());
      for (size_t i = 0; i < c.kept.size(); ++i) {
        EXPECT_NEAR(after[0][i].x, c.kept[i].first, 1e-4) << i;
        EXPECT_NEAR(after[0][i].y, c.kept[i].second, 1e-4) << i;
        EXPECT_NE(after[0][i].number, 0) << "the ends keep their numbers";
      }
      EXPECT_EQ(cuts, 1u);
    }
    EXPECT_EQ(p.translate.Molds.FrameCutCount, 0);
  }
}

// ---- Merging and dividing ----------------------------------------------------------------

TEST_F(Molds, DividedMoldsMergeBackWithoutTheSharedPoint) {
  Frame("0,0", "40,30");
  Command("Mld_DivMold", {{E, "02 Mold"}}, {"@40,30"}, 1);
  auto molds = MoldList();
  ASSERT_EQ(molds.size(), 2u);
  EXPECT_EQ(molds[0].size(), 3u);
  EXPECT_EQ(molds[1].size(), 3u);
  EXPECT_EQ(molds[0].back().x, molds[1].front().x);
  cmd::ClearCommand(p);
  // Near the end of the first and the start of the second.
  Command("Mld_MergeMold", {{E, "02 Mold Ln"}, {E, "02 Mold Ln"}}, {"@35,30", "@40,25"}, 1);
  EXPECT_EQ(p.command.record.CommandDone, 1);
  molds = MoldList();
  ASSERT_EQ(molds.size(), 1u);
  EXPECT_EQ(molds[0].size(), 5u) << "the shared point once";
  const std::vector<std::string> j = run.Journal();
  EXPECT_EQ(j[j.size() - 4], "-12,0,0");
  ExpectReplay();
}

// Both picks between the same numbered points of a sign's circle, the
// second where a stroke of the cross meets it: the circle merges with that
// stroke.
TEST_F(Molds, TwoPicksOnOneStretchMergeWithTheMoldMetAtTheSecond) {
  Command("Mld_SignMold", {{N}, {N}, {P}}, {"2", "10", "0,0"}, 3);
  cmd::ClearCommand(p);
  ASSERT_EQ(MoldList().size(), 3u);
  Command("Mld_MergeMold", {{E, "02 Mold Ln"}, {E, "02 Mold Ln"}}, {"@3.5,3.5", "@0,5"}, 1);
  EXPECT_EQ(p.command.record.CommandDone, 1);
  const auto molds = MoldList();
  ASSERT_EQ(molds.size(), 2u);
  EXPECT_EQ(std::make_pair(std::min(molds[0].size(), molds[1].size()), std::max(molds[0].size(), molds[1].size())),
            std::make_pair(size_t{2}, size_t{15}))
      << "the circle and the whole stroke, the other stroke apart";
  ExpectReplay();
}

// A merge puts the second mold after the first, turned round when it was
// picked nearer its last point, and each of its points keeps whether it is
// numbered: the circle's points between its quarters stay unnumbered.
TEST_F(Molds, AMergedMoldIsTurnedToMeetTheFirstAndKeepsItsUnnumberedPoints) {
  using Points = std::vector<std::pair<float, float>>;
  const struct {
    const char* what;
    std::vector<std::string> picks;  // on the first mold, on the second
    Points merged;                   // the merged mold's points, rounded
    int unnumbered;
  } kCases[] = {
      {"the cross's second stroke picked near its end", {"@-4,0", "@0,-4"}, {{5, 0}, {-5, 0}, {0, -5}, {0, 5}}, 0},
      {"a stroke and then the circle", {"@-4,0", "@4.33,2.5"},
       {{5, 0}, {-5, 0}, {5, 0}, {4.33f, 2.5f}, {2.5f, 4.33f}, {0, 5}, {-2.5f, 4.33f}, {-4.33f, 2.5f}, {-5, 0},
        {-4.33f, -2.5f}, {-2.5f, -4.33f}, {0, -5}, {2.5f, -4.33f}, {4.33f, -2.5f}, {5, 0}},
       8},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    cmd::ClearCommand(p);
    store::ResetElementStore(p, 0);
    std::filesystem::remove(platform::HostPath(store::LayerMacroFile(8)));
    Command("Mld_SignMold", {{N}, {N}, {P}}, {"2", "10", "0,0"}, 3);  // the circle, then the cross's two strokes
    cmd::ClearCommand(p);
    ASSERT_EQ(MoldList().size(), 3u);
    Command("Mld_MergeMold", {{E, "02 Mold Ln"}, {E, "02 Mold Ln"}}, c.picks, 1);
    EXPECT_EQ(p.command.record.CommandDone, 1);
    const auto molds = MoldList();
    ASSERT_EQ(molds.size(), 2u);
    const auto& m = molds[0].size() == c.merged.size() ? molds[0] : molds[1];  // the other is left as it was
    Points got;
    int unnumbered = 0;
    for (const V& v : m) {
      got.emplace_back(std::round(v.x * 100) / 100, std::round(v.y * 100) / 100);
      unnumbered += v.number == 0 ? 1 : 0;
    }
    EXPECT_EQ(got, c.merged);
    EXPECT_EQ(unnumbered, c.unnumbered);
    ExpectReplay();
  }
}

// ---- Signs, selection and transforms -----------------------------------------------------

TEST_F(Molds, SignsSelectionAndTheTransformsReplay) {
  Command("Mld_SignMold", {{N}, {N}, {P}}, {"2", "10", "0,0"}, 3);
  cmd::ClearCommand(p);
  auto molds = MoldList();
  ASSERT_EQ(molds.size(), 3u) << "a circle and the cross's two strokes";
  ASSERT_EQ(molds[0].size(), 13u);
  EXPECT_FLOAT_EQ(molds[0][0].x, 5);
  for (size_t i : {1u, 2u, 4u, 5u, 7u, 8u, 10u, 11u}) EXPECT_EQ(molds[0][i].number, 0) << i;
  Command("Mld_SelectMold1", {{E, "02 Mold Ln"}}, {"@-5,0"}, 1);
  EXPECT_EQ(p.workspace.Selection.SelCount, 1);
  messages.clear();
  Command("Mld_SelectMold1", {{E, "02 Mold Ln"}}, {"@-5,0.1"}, 1);
  EXPECT_EQ(messages, (std::vector<int16_t>{translate::kMsgMoldSelectedTwice}));
  EXPECT_EQ(p.workspace.Selection.SelCount, 1);
  cmd::ClearCommand(p);
  // Two target points twice as far apart: turned and moved, not enlarged.
  Command("Mld_Rel2ptsMold", {{P}, {P, "", "Not Same Prev. 1Pt"}, {P}, {P, "", "Not Same Prev. 1Pt"}},
          {"0,0", "10,0", "100,0", "100,20"});
  molds = MoldList();
  ASSERT_EQ(molds.size(), 4u);
  float y0 = 1e9f, y1 = -1e9f;
  for (const V& v : molds[3]) y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
  EXPECT_NEAR(y1 - y0, 10, 1e-3);
  EXPECT_NEAR(molds[3][0].x, 100, 1e-3);
  EXPECT_NEAR(molds[3][0].y, 5, 1e-3);
  EXPECT_NE(molds[3][0].number, 0) << "a copy's first vertex is numbered";
  ASSERT_EQ(molds[3].size(), 13u);
  for (size_t i : {1u, 2u, 4u, 5u, 7u, 8u, 10u, 11u}) EXPECT_EQ(molds[3][i].number, 0) << "as the circle: " << i;
  EXPECT_NE(molds[3][3].number, 0) << "its quarters numbered";
  Command("Mld_MoveMold", {{P}, {P, "", "", 195}}, {"0,0", "0,50"}, 1);
  EXPECT_NEAR(MoldList()[0][0].y, 50, 1e-4);
  cmd::ClearCommand(p);
  // A mirrored and a turned copy replay from their journaled steps.
  Command("Mld_MirrorMold", {{N, "Mirror Line", "Integer 0~2"}, {N}, {P}}, {"0", "30", "0,0"});
  cmd::ClearCommand(p);
  Command("Mld_RotateMold", {{N, "NoDcAv"}, {P}}, {"45", "1,1"});
  cmd::ClearCommand(p);
  EXPECT_EQ(MoldList().size(), 6u);
  Now("Mld_DelSelMold");
  EXPECT_EQ(store::CheckRing(p), "");
  EXPECT_EQ(MoldList().size(), 5u);
  EXPECT_EQ(p.workspace.Selection.SelCount, 0);
  ExpectReplay();
}

// The mirror's three axis modes and the rotation copy the selection: a
// mold vertex reflected or turned, a mold text's angle 2m - a (mirror,
// not brought into 0..360) or a + the turn (rotation, brought into it), its
// anchor first moved by the text size across its baseline before it is
// reflected. The selected molds stay.
TEST_F(Molds, MirrorInEachAxisModeAndRotateCopyTheSelection) {
  const int16_t h = LayPiece(90);
  store::LoadCurveToTempPoints(p, h);
  Now("Mld_ContextBringMold");  // "Front": size 5.28, angle 90 at (20, 8.4)
  cmd::ClearCommand(p);
  Command("Mld_SignMold", {{N}, {N}, {P}}, {"2", "10", "30,0"}, 3);  // a circle through (35, 0)
  cmd::ClearCommand(p);
  drafting::PressPaletteButton(p, "LnCrFrm", "PosPos");  // the line x = 0, for mode 1
  Answer({"0,0", "0,10"});
  cmd::ClearCommand(p);
  const size_t molds = MoldList().size();
  ASSERT_EQ(molds, 5u) << "two texts, the circle and the cross's strokes";
  Command("Mld_FrmSelMold1", {{P}, {P, "", "Not Same Prev. X or Y", 97}}, {"-100,-100", "100,100"}, 1);
  cmd::ClearCommand(p);
  ASSERT_EQ(p.workspace.Selection.SelCount, 5);
  const float shifted = 20 - 5.28f;  // the anchor moved across the vertical baseline
  const struct {
    const char* what;
    std::vector<std::string> input;
    std::initializer_list<Step> steps;
    float circleX, circleY;          // the copy of the circle's first vertex (35, 0)
    float textX, textY, angle;       // the copy of "Front": its element, its record's angle
    float anchorX, anchorY;          // and anchor
  } kCases[] = {
      {"mode 0: the axis at 0 degrees through (0, 50)", {"0", "0", "0,50"}, {{N, "Mirror Line", "Integer 0~2"}, {N}, {P}},
       35, 100, 20, 91.6f, -90, shifted, 91.6f},
      {"mode 1: the picked line x = 0", {"1", "@0,5"}, {{N, "Mirror Line", "Integer 0~2"}, {E, "01 Ln Sgm"}},
       -35, 0, -20, 8.4f, 90, -shifted, 8.4f},
      {"mode 2: the axis through two points", {"2", "10,0", "10,10"}, {{N, "Mirror Line", "Integer 0~2"}, {P}, {P}},
       -15, 0, 0, 8.4f, 90, 20 - shifted, 8.4f},
  };
  size_t copies = molds;
  const auto copyOf = [&](size_t first) { return MoldList()[first]; };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Command("Mld_MirrorMold", c.steps, c.input, 0);
    cmd::ClearCommand(p);
    const auto all = MoldList();
    ASSERT_EQ(all.size(), copies + molds) << "a copy of each, the selected ones kept";
    EXPECT_EQ(all[0][0].x, 20) << "the source stays";
    const auto text = copyOf(copies);
    EXPECT_EQ(text[0].type, store::ElemMoldText);
    EXPECT_NEAR(text[0].x, c.textX, 1e-3);
    EXPECT_NEAR(text[0].y, c.textY, 1e-3);
    const std::string rec = Record(text[0].value);
    float size = 0, angle = 0, ax = 0, ay = 0;
    ASSERT_EQ(std::sscanf(rec.c_str(), "Front'`%f'`%f'`%f'`%f", &size, &angle, &ax, &ay), 4) << rec;
    EXPECT_NEAR(angle, c.angle, 1e-3) << rec;
    EXPECT_NEAR(ax, c.anchorX, 1e-2) << rec;
    EXPECT_NEAR(ay, c.anchorY, 1e-2) << rec;
    const auto circle = copyOf(copies + 2);
    EXPECT_NEAR(circle[0].x, c.circleX, 1e-3);
    EXPECT_NEAR(circle[0].y, c.circleY, 1e-3);
    copies += molds;
  }
  // Turned by -180 about (0, 0): the text's angle 90 - 180 brought to 270.
  Command("Mld_RotateMold", {{N, "NoDcAv"}, {P}}, {"-180", "0,0"});
  cmd::ClearCommand(p);
  const auto text = copyOf(copies);
  EXPECT_NEAR(text[0].x, -20, 1e-3);
  EXPECT_NEAR(text[0].y, -8.4f, 1e-3);
  float size = 0, angle = 0, ax = 0, ay = 0;
  ASSERT_EQ(std::sscanf(Record(text[0].value).c_str(), "Front'`%f'`%f'`%f'`%f", &size, &angle, &ax, &ay), 4);
  EXPECT_NEAR(angle, 270, 1e-3);
  EXPECT_NEAR(ax, -20, 1e-3);
  EXPECT_NEAR(ay, -8.4f, 1e-3);
  const auto circle = copyOf(copies + 2);
  EXPECT_NEAR(circle[0].x, -35, 1e-3);
  EXPECT_NEAR(circle[0].y, 0, 1e-3);
  // A quarter turn about (10, 0): (35, 0) to (10, 25), the text to (1.6, 10).
  Command("Mld_RotateMold", {{N, "NoDcAv"}, {P}}, {"90", "10,0"});
  cmd::ClearCommand(p);
  copies += molds;
  EXPECT_NEAR(copyOf(copies)[0].x, 1.6f, 1e-3);
  EXPECT_NEAR(copyOf(copies)[0].y, 10, 1e-3);
  EXPECT_NEAR(copyOf(copies + 2)[0].x, 10, 1e-3);
  EXPECT_NEAR(copyOf(copies + 2)[0].y, 25, 1e-3);
}

TEST_F(Molds, SelectionEntriesOfDeletedMoldsArePassedOverAndAFullSelectionRefuses) {
  Command("Mld_SignMold", {{N}, {N}, {P}}, {"1", "10", "0,0"}, 3);
  cmd::ClearCommand(p);
  auto& w = p.workspace.Selection;
  // A stale entry (an element that is no mold any more) and a good one.
  w.SelCount = 2;
  w.SelNode[1] = w.SelTag[1] = 12345;
  const int16_t first = p.layers.LayerPointFirst[8];
  w.SelNode[2] = first;
  w.SelTag[2] = p.store.ElemNext[first];
  Command("Mld_CopyMold", {{P}, {P, "", "", 195}}, {"0,0", "0,50"}, 1);
  EXPECT_EQ(MoldList().size(), 3u) << "one copy, of the good entry";
  cmd::ClearCommand(p);

  // A frame that would take the selection past its 5,120 entries.
  w.SelCount = 5120;
  for (int i = 1; i <= 5120; ++i) w.SelNode[i] = w.SelTag[i] = first;
  const std::string dump = store::DumpStore(p);
  const std::vector<std::string> journal = run.Journal();
  messages.clear();
  Command("Mld_FrmSelMold1", {{P}, {P, "", "Not Same Prev. X or Y", 97}}, {"-6,40", "6,60"}, 1);
  EXPECT_EQ(messages, (std::vector<int16_t>{translate::kMsgMoldSelectionFull}));
  EXPECT_EQ(w.SelCount, 5120);
  EXPECT_EQ(store::DumpStore(p), dump);
  EXPECT_EQ(run.Journal(), journal);
  w.SelCount = 0;

  // Nothing selected: deleting the selection is refused, journaling nothing.
  cmd::ClearCommand(p);
  Now("Mld_DelSelMold");
  EXPECT_EQ(p.command.record.CommandDone, 0);
  EXPECT_EQ(store::DumpStore(p), dump);
  EXPECT_EQ(run.Journal(), journal);
}

// A journal that cannot take the strip's lines (its file stands as a
// folder): the strip is taken back and the fault is shown.
TEST_F(Molds, AStripTheJournalCannotTakeIsTakenBackAndSaysSo) {
  Rectangle(false);
  p.translate.MoldSource = 1;
  Width("0");
  const std::filesystem::path journal = platform::HostPath(store::LayerMacroFile(8)), kept = journal.string() + ".kept";
  std::filesystem::rename(journal, kept);
  std::filesystem::create_directory(journal);
  messages.clear();
  run.Define("Mld_Mold2Pts", {{K}, {K, "", "Not Same Prev. Sel."}, {N}, {N}}, 1);
  Answer({"@40,30", "@40,0", "0", "0"});
  std::filesystem::remove(journal);
  std::filesystem::rename(kept, journal);
  EXPECT_EQ(messages, (std::vector<int16_t>{words::kMsgPreparedError}));
  EXPECT_TRUE(MoldList().empty());
  EXPECT_EQ(store::CheckRing(p), "");
}

TEST_F(Molds, AVerbOfNoRowIsRefusedLiveAndSkippedInAReplay) {
  const std::vector<std::string> journal = run.Journal();
  messages.clear();
  Now("Mld_NoSuchVerb");
  EXPECT_EQ(messages, (std::vector<int16_t>{words::kMsgPreparedError}));
  EXPECT_EQ(p.command.record.CommandDone, 0);
  EXPECT_EQ(run.Journal(), journal);
}

}  // namespace

namespace {

// The plot and the garment files of two molds: a 20 x 10 frame with a
// cross inside, and a 10 x 10 frame beside it.
struct MoldOutput : Molds {
  void SetUp() override {
    Molds::SetUp();
    plot::RegisterPlotCommands(p);  // the mold pass of the plot
    p.drawing.devices.plot = nullptr;
    p.settings.PlotFolder = "C:\\ProTamsu\\DazEdev\\Dora\\";
    std::filesystem::create_directories(platform::HostPath(p.settings.PlotFolder));
    std::filesystem::create_directories(platform::HostPath("C:\\Plots"));
    p.settings.CurrentPlotterSlot = 1;
    p.settings.PlotterSetupTable[1].DeviceCode = 4 * 10 + 2;
    p.settings.CurrentPlotterType = 2;
    p.settings.PlotterSetupTable[1].Resolution = 1016;
    p.settings.PaperLength = 1000;
    p.settings.PaperWidth = 500;
    Rectangle(false);  // a layer hands its molds to the garment only with an object
    cmd::ClearCommand(p);
    Frame("0,0", "20,10");
    Command("Mld_SignMold", {{N}, {N}, {P}}, {"1", "4", "10,5"}, 3);
    Frame("30,0", "40,10");
    cmd::ClearCommand(p);
  }
};

// Lines joined with CR LF, each ended by one.
std::string Crlf(std::initializer_list<const char*> lines) {
  std::string out;
  for (const char* l : lines) out += std::string(l) + "\r\n";
  return out;
}

// The molds side by side from (1, 1), 1 apart, at 40 steps a unit: the
// cross of the first mold first, then its frame, then the second frame.
TEST_F(MoldOutput, SavePlotMoldWritesThePlotFileAndPutsThePaperBack) {
  translate::PressTemplateControl(p, "SavePlotMold");  // no plot file: nothing
  EXPECT_FALSE(std::filesystem::exists(platform::HostPath("C:\\Plots\\Molds.Plt")));
  p.plot.PlotFileName = "C:\\Plots\\Molds.Plt";
  translate::PressTemplateControl(p, "SavePlotMold");
  const std::string plt = ReadHost(platform::HostPath("C:\\Plots\\Molds.Plt"));
  EXPECT_EQ(plt, Crlf({"IN;", "SP1;", "PU;", "PA520,240;", "PD;", "PA360,240;", "PU;", "PA440,320;", "PD;",
                       "PA440,160;", "PU;", "PA40,40;", "PD;", "PA40,440;", "PA840,440;", "PA840,40;", "PA40,40;",
                       "PU;", "PA880,40;", "PD;", "PA880,440;", "PA1280,440;", "PA1280,40;", "PA880,40;", "PU;",
                       "SP0;", "PG;"}));
  EXPECT_EQ(p.settings.PaperLength, 1000);
  EXPECT_EQ(p.settings.PaperWidth, 500);
  EXPECT_EQ(p.plot.PlotOnlySaveFlag, 0);
  EXPECT_EQ(p.plot.MoldPlotMode, 0);
  EXPECT_EQ(p.command.display.StatusPrompt, p.command.record.StepPrompts[0]);
  // An independent HP-GL reader draws it without a complaint.
  if (std::system("command -v hp2xx >/dev/null 2>&1") != 0) GTEST_SKIP() << "hp2xx is not installed";
  const std::filesystem::path in = platform::HostPath("C:\\Plots\\Molds.Plt"), report = drive / "hp2xx.txt";
  const std::string cmd = "cd '" + drive.string() + "' && hp2xx -m hpgl -f out.hpgl '" + in.string() + "' > '" +
                          report.string() + "' 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << ReadHost(report);
  EXPECT_EQ(ReadHost(report).find("nknown"), std::string::npos) << ReadHost(report);
  EXPECT_TRUE(std::filesystem::exists(drive / "out.hpgl"));
}

// A plot file that exists (a plot of the drawing, just made) is replaced
// by the molds only when the user says Yes; No leaves it as it was.
TEST_F(MoldOutput, SavePlotMoldAsksBeforeWritingOverAPlotFile) {
  p.plot.PlotFileName = "C:\\Plots\\Pocket.Plt";
  const std::filesystem::path host = platform::HostPath(p.plot.PlotFileName);
  const std::string drawingPlot = "IN;SP1;PU0,0;PD400,0;PU;SP0;PG;\r\n";
  for (const int16_t answer : {platform::ui::kAnswerNo, platform::ui::kAnswerCancel, platform::ui::kAnswerYes}) {
    WriteHost(host, drawingPlot);
    messages.clear();
    messageTexts.clear();
    messageRecorder.answer = answer;
    translate::PressTemplateControl(p, "SavePlotMold");
    EXPECT_EQ(messages, (std::vector<int16_t>{376})) << answer;
    EXPECT_EQ(messageTexts, (std::vector<std::string>{p.plot.PlotFileName})) << answer;
    if (answer == platform::ui::kAnswerYes) {
      EXPECT_NE(ReadHost(host).find("PA880,440;"), std::string::npos) << "the molds were written";
    } else {
      EXPECT_EQ(ReadHost(host), drawingPlot) << answer;
    }
  }
  // A file not there yet is written without a question.
  std::filesystem::remove(host);
  messages.clear();
  translate::PressTemplateControl(p, "SavePlotMold");
  EXPECT_TRUE(messages.empty());
  EXPECT_NE(ReadHost(host).find("PA880,440;"), std::string::npos);
}

// Each mold a block of point triples around the centre of its outline:
// the box, the outline (0, then 6), the cross's strokes (40, then 46).
TEST_F(MoldOutput, SaveMarkMoldWritesTheGarmentOfTheMoldsAndKeepsTheSelection) {
  std::filesystem::create_directories(platform::HostPath("C:\\ProTamsu\\Garment"));
  grading::BuildUsedSizeList(p);
  Command("Mld_SelectMold1", {{E, "02 Mold Ln"}}, {"@35,0"}, 1);
  cmd::ClearCommand(p);
  ASSERT_EQ(p.workspace.Selection.SelCount, 1);
  t.windows.ExpectFile("C:\\ProTamsu\\Garment\\Mold.Gar");
  translate::PressTemplateControl(p, "SaveMarkMold");
  auto file = [&](const char* f) { return ReadHost(platform::HostPath(std::string("C:\\ProTamsu\\Garment\\") + f)); };
  EXPECT_EQ(file("Mold.Gar").substr(0, 11), Crlf({"6,1,0,1,2"}) ) << "version, one size, two blocks";
  EXPECT_EQ(file("MoldS.Gam"), Crlf({"-10,10,100", "-5,5,100", "-10,-5,0", "-10,5,6", "10,5,6", "10,-5,6", "-10,-5,6",
                                     "2,0,40", "-2,0,46", "0,2,40", "0,-2,46", "0,0,-1", "-5,5,100", "-5,5,100",
                                     "-5,-5,0", "-5,5,6", "5,5,6", "5,-5,6", "-5,-5,6", "0,0,-1"}));
  EXPECT_EQ(p.workspace.Selection.SelCount, 1) << "the mold selection is the user's still";
  EXPECT_EQ(p.settings.PaperLength, 1000);
  EXPECT_EQ(p.settings.PaperWidth, 500);
  EXPECT_EQ(p.plot.PlotOnlySaveFlag, 0);
  EXPECT_EQ(p.plot.MoldFileMode, 0);
}

}  // namespace

namespace {

// A mold frame replayed from a journal that holds only it (its distances,
// the command and its two corners), then with a KeepInnerPart after it, and
// with cuts (-79) journaled ahead of a KeepInnerPart that name numbered
// points in an order no live cut gives: the replay and a regrade leave every
// element in a run of the ring, in both cache modes.
TEST_F(Molds, AReplayedMoldFrameAndItsRegradeKeepTheRingWhole) {
  const std::vector<std::string> frame = {"-88,1,2,3,4", "0,\"Mld_MoldFrame\",2,1,1", "101,0,0,\"0,0\"",
                                          "101,20,10,\"20,10\""};
  const std::vector<std::string> keep = {"0,\"Mld_KeepInnerPart\",2,1,2", "101,5,-10,\"5,-10\"",
                                         "101,15,20,\"15,20\""};
  const std::vector<std::string> strayCuts = {"-79,2,2,3,0,0.5", "-79,3,3,4,0.25,0.5",
                                              "0,\"Mld_KeepInnerPart\",2,1,2", "101,-5,-5,\"-5,-5\"",
                                              "101,10,20,\"10,20\""};
  struct Journal {
    const char* name;
    std::vector<std::string> after;  // what follows the frame
  };
  // Fractions past their spans, as no live cut writes them.
  const std::vector<std::string> farCuts = {"-79,3,2,1,2,1", "-79,1,1,2,7,0", "-79,2,2,3,0,-3",
                                            "0,\"Mld_KeepInnerPart\",2,1,2", "101,-5,-5,\"-5,-5\"",
                                            "101,10,20,\"10,20\""};
  const Journal journals[] = {{"the frame alone", {}},
                              {"with KeepInnerPart", keep},
                              {"with stray cuts", strayCuts},
                              {"with cuts past their spans", farCuts}};
  for (const Journal& j : journals) for (const int16_t cache : {0, 1}) {
    p.sizeCache.VirtualData = cache;
    SCOPED_TRACE(std::string(j.name) + (cache ? ", pool mode" : ", bounds mode"));
    cmd::ClearCommand(p);
    store::ResetElementStore(p, 0);
    cmd::SelectLayer(p, 8, 0);
    auto& l = p.layers;
    l.LayerPointCounter[8] = l.LayerObjectCounter[8] = l.LayerCommandCount[8] = 0;
    std::filesystem::remove(temp / "Layer8.Mac");
    store::WriteLayerMacroHeader(p);
    std::vector<std::string> lines = frame;
    lines.insert(lines.end(), j.after.begin(), j.after.end());
    {
      std::ofstream out(temp / "Layer8.Mac", std::ios::binary | std::ios::app);
      for (const std::string& line : lines) out << line << "\r\n";
    }
    l.LayerInUse[8] = 1;
    messages.clear();
    replay.Regenerate();
    EXPECT_EQ(store::CheckRing(p), "") << "after the replay";
    EXPECT_FALSE(MoldList().empty()) << "the frame is built";
    const std::string replayed = store::DumpStore(p);
    grading::GradeCurrentLayer(p);
    EXPECT_EQ(store::CheckRing(p), "") << "after the regrade";
    EXPECT_EQ(store::DumpStore(p), replayed) << "the base size as replayed";
    for (int k = 0; k < 2; ++k) replay.Regenerate();
    EXPECT_EQ(store::CheckRing(p), "") << "after more replays";
    EXPECT_EQ(store::DumpStore(p), replayed);
    if (!j.after.empty()) continue;
    // The frame cut live by a KeepInnerPart across its top and bottom: the
    // cuts (-79) replay and regrade with the ring whole too.
    Command("Mld_KeepInnerPart", {{P}, {P, "", "Not Same Prev. X or Y", 97}}, {"5,-10", "15,20"}, 1);
    cmd::ClearCommand(p);
    const auto o = replay.LiveAgainstReplay();
    EXPECT_EQ(o.ring, "") << "the live cut replayed";
    EXPECT_EQ(o.replayed, o.live);
    grading::GradeCurrentLayer(p);
    EXPECT_EQ(store::CheckRing(p), "") << "the live cut regraded";
    EXPECT_EQ(store::DumpStore(p), o.live);
  }
}

}  // namespace
