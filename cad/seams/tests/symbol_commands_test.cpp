// The symbol commands on a journaled layer: the bundle of parallel lines
// around its base line, the parallel-line and curve symbols, the journal's
// bundle and count records, the replay drawing the same in the base size
// and in another size, and the refusals that change and journal nothing.
#include "cad/seams/symbols.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cad/drafting/curve_edits.h"
#include "cad/drafting/drafting.h"
#include "cad/drafting/texts.h"
#include "cad/drafting/curve_window.h"
#include "cad/drafting/executor_frame.h"
#include "cad/geomutil/glyphs.h"
#include "cad/geomutil/text_store.h"
#include "cad/pieces/modify_form.h"
#include "cad/pieces/parallel_curve.h"
#include "cad/pieces/tests/journaled_piece_test.h"
#include "cad/seams/seams.h"
#include "cad/seams/symbol_form.h"
#include "cad/store/element_store.h"
#include "cad/words/messages.h"

namespace {

using namespace tamsu;
namespace cmd = tamsu::command;
constexpr int16_t K = cmd::kStepControlPoint, V = cmd::kStepValue, T = cmd::kStepString, P = cmd::kStepPoint;

struct Vertex {
  float x, y, value;
  int16_t number;
};
using Chain = std::vector<Vertex>;

struct SymbolCommandTest : piecetest::JournaledPieceTest {
  void SetUp() override {
    JournaledPieceTest::SetUp();
    drafting::RegisterExecutors(p);
    drafting::RegisterCurveWindow(p);
    drafting::RegisterCurveEdits(p);
    pieces::RegisterParallelCurveRecords(p);
    seams::RegisterSeamCommands(p);
    seams::RegisterSymbolRecords(p);
    seams::RegisterSymbolPalette(p);
    pieces::RegisterModifyStepOps(p);
    ThreeSizesOfA(1, 1);  // A: 1, 2, 3
    p.settings.CurveSectionCount = 1;
  }

  // A program of its own for the next case.
  void Fresh() {
    auto fresh = std::make_unique<tamsu::Program>();
    *prog = std::move(*fresh);
    messages.clear();
    messageTexts.clear();
    SetUp();
  }

  // The free list turned until its head has a negative id, as long use
  // leaves it: what is built next stands at negative ids.
  void TurnFreeList() {
    {
      store::TempMacHold once(p);
      store::NumberingSuspended numbering(p);
      for (int n = 0; n < 70000 && p.store.FreeListHead > 0; ++n)
        store::DeletePoint(p, store::AddPoint(p, 1, 0, 0, 0, 0));
    }
    ASSERT_LT(p.store.FreeListHead, 0);
  }

  // A 40 x 30 rectangle, selected.
  void Rectangle() {
    Build({{"0,0", 1}, {"40,0", 1}, {"40,30", 1}, {"0,30", 1}});
    Select();
  }
  int16_t Piece() const { return p.layers.LayerObjectLast[8]; }

  // The symbol lines of the layer's last piece, one chain from each pen code 0.
  std::vector<Chain> Symbols() const {
    std::vector<Chain> out;
    const store::ElementStore& s = p.store;
    const int16_t h = Piece();
    if (h == 0) return out;
    const int16_t end = store::ObjectEnd(s, h);
    for (int16_t e = store::ServiceElement(s, h, 4); e != end;) {
      e = s.ElemNext[e];
      if (s.ElemType[e] != store::ElemSymbolVertex) continue;
      if (s.ElemValue[e] == 0 || out.empty()) out.emplace_back();
      out.back().push_back({s.ElemX[e], s.ElemY[e], s.ElemValue[e], s.ElemNumber[e]});
    }
    return out;
  }

  // The text vertices of the layer's last piece.
  std::vector<Vertex> PieceTexts() const {
    std::vector<Vertex> texts;
    const store::ElementStore& st = p.store;
    const int16_t h = Piece();
    for (int16_t e = store::ServiceElement(st, h, 4); e != store::ObjectEnd(st, h);) {
      e = st.ElemNext[e];
      if (st.ElemType[e] == store::ElemPieceTextVertex) texts.push_back({st.ElemX[e], st.ElemY[e], st.ElemValue[e], 0});
    }
    return texts;
  }

  void Bundle(const std::string& spacing, const std::string& count) {
    run.Define("Sym_SymDblLin", {{V, "", ">= 0"}});
    run.Type(spacing);
    run.Define("Sym_SymDblQnt", {{V, "", "Integer > 0"}});
    run.Type(count);
  }
  // A parallel line command from the control point at a to the one at b.
  struct At {
    float x, y;
  };
  void Parallel(const char* command, At a, At b, const std::string& distance,
                const std::string& answer = "Y") {
    run.Define(command, {{K}, {K}, {V}, {T}});
    run.Click(a.x, a.y);
    run.Click(b.x, b.y);
    run.Type(distance);
    run.Type(answer);
  }
  void Between(const char* a, const char* b, const std::string& distance) {
    run.Define("Sym_ParallelIntCrv", {{P}, {P}, {V}});
    run.Type(a);
    run.Type(b);
    run.Type(distance);
  }

  std::vector<std::string> Journal() const { return replay.Journal(); }
  bool JournalHas(const std::string& line) const {
    const auto j = Journal();
    return std::find(j.begin(), j.end(), line) != j.end();
  }
  // The journal's lines from the first that starts with `head`.
  std::vector<std::string> From(const std::string& head) const {
    const std::vector<std::string> j = Journal();
    auto it = std::find_if(j.begin(), j.end(), [&](const std::string& l) { return l.rfind(head, 0) == 0; });
    return {it, j.end()};
  }
  // The layer journal's line `from` rewritten as `to`.
  void RewriteJournal(const std::string& from, const std::string& to) {
    const std::filesystem::path f = temp / "Layer8.Mac";
    std::ifstream in(f, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string bytes = ss.str();
    size_t at = bytes.find("\n" + from + "\r");
    if (at == std::string::npos) at = bytes.find("\n" + from + "\n");
    ASSERT_NE(at, std::string::npos) << from;
    bytes.replace(at + 1, from.size(), to);
    std::ofstream(f, std::ios::binary | std::ios::trunc) << bytes;
  }

  // A text entered through the text button with the text settings as they
  // stand: typed at `at`, then its lines. The text's object number.
  int16_t EnteredText(const std::string& at, const std::vector<std::string>& lines) {
    drafting::PressTextButton(p, "EntTex");
    run.Type(at);
    for (const std::string& l : lines) run.Type(l);
    cmd::ClearCommand(p);
    return p.layers.LayerObjectLast[8];
  }
  // "Sym_ChnText" on the text as a pick of one of its strokes gives it;
  // whether it was done.
  int16_t TextToSymbol(int16_t text) {
    cmd::ClearCommand(p);
    auto& r = p.command.record;
    r.CommandName = "Sym_ChnText";
    r.StepCount = 1;
    r.StepKinds[0] = cmd::kStepElementPair;
    r.StepPickModes[0] = "12 Sm Sgm Box";
    p.command.input.StepPickObject[0] = text;
    p.command.input.StepPickElement[0] = store::ServiceElement(p.store, text, 4);
    cmd::BeginCommand(p);
    cmd::ExecuteCommand(p);
    const int16_t done = r.CommandDone;
    cmd::ClearCommand(p);
    return done;
  }

  void ExpectReplayAlike() {
    const auto o = replay.LiveAgainstReplay();
    EXPECT_EQ(o.replayed, o.live);
    EXPECT_EQ(o.again, o.live);
    EXPECT_EQ(o.ring, "");
    EXPECT_EQ(o.journalAfter, o.journalBefore);
  }
};

// Every line of a chain at the same y: the bundle's lines along the bottom.
std::vector<float> LevelsOf(const std::vector<Chain>& chains) {
  std::vector<float> ys;
  for (const Chain& c : chains) {
    if (c.empty()) continue;
    for (const Vertex& v : c) EXPECT_NEAR(v.y, c[0].y, 1e-4);
    ys.push_back(c[0].y);
  }
  return ys;
}

TEST_F(SymbolCommandTest, OffsetPolylineMovesSidewaysAndInterpolatesCollinearJoints) {
  auto& a = p.work.Aux;
  const float xs[] = {0, 1, 10};
  for (int i = 1; i <= 3; ++i) a.X[i] = xs[i - 1], a.Y[i] = 0;
  a.Count = 3;
  ASSERT_TRUE(seams::OffsetPolyline(p, 1));
  const float want[][2] = {{0, 1}, {5, 1}, {10, 1}};
  for (int i = 1; i <= 3; ++i) {
    EXPECT_NEAR(p.outline.X[i], want[i - 1][0], 1e-5) << i;
    EXPECT_NEAR(p.outline.Y[i], want[i - 1][1], 1e-5) << i;
    EXPECT_EQ(p.outline.Pen[i], 0) << "the work flags are left at 0";
  }
  // A corner is a mitre; a negative distance goes to the right.
  a.X[3] = 1, a.Y[3] = 10;
  ASSERT_TRUE(seams::OffsetPolyline(p, -1));
  EXPECT_NEAR(p.outline.X[2], 2, 1e-5);
  EXPECT_NEAR(p.outline.Y[2], -1, 1e-5);
  EXPECT_NEAR(p.outline.X[3], 2, 1e-5);
  EXPECT_NEAR(p.outline.Y[3], 10, 1e-5);
  // A collinear joint after a corner: the points before it stay.
  {
    const float in[][2] = {{0, 0}, {10, 0}, {10, 5}, {10, 10}}, out[][2] = {{0, 1}, {9, 1}, {9, 5.5}, {9, 10}};
    for (int i = 1; i <= 4; ++i) a.X[i] = in[i - 1][0], a.Y[i] = in[i - 1][1];
    a.Count = 4;
    ASSERT_TRUE(seams::OffsetPolyline(p, 1));
    for (int i = 1; i <= 4; ++i) {
      EXPECT_NEAR(p.outline.X[i], out[i - 1][0], 1e-5) << i;
      EXPECT_NEAR(p.outline.Y[i], out[i - 1][1], 1e-5) << i;
    }
  }

  // No side to move to: refused, nothing written.
  p.outline.X[1] = 99;
  const struct {
    int count;
    float x2, y2, x3, y3;
  } kRefused[] = {{1, 0, 0, 0, 0}, {3, 0, 0, 10, 0}, {3, 5, 0, 5, 0}};
  for (const auto& c : kRefused) {
    a.Count = static_cast<int16_t>(c.count);
    a.X[2] = c.x2, a.Y[2] = c.y2, a.X[3] = c.x3, a.Y[3] = c.y3;
    EXPECT_FALSE(seams::OffsetPolyline(p, 1)) << c.count << " " << c.x2;
    EXPECT_EQ(p.outline.X[1], 99);
  }
}

// Bundles around the typed distance A (1 in the base size, 3 in size L):
// only the first line is built with level 3, and the journal holds the
// bundle and one -62 before the command.
struct BundleCase {
  const char* spacing;
  const char* count;
  std::vector<float> base, large;  // the lines' distances from the bottom
};
struct SymbolBundleTest : SymbolCommandTest, ::testing::WithParamInterface<BundleCase> {};

TEST_P(SymbolBundleTest, LinesLieAroundTheDistanceAndReplayInEverySize) {
  const BundleCase& c = GetParam();
  Rectangle();
  Bundle(c.spacing, c.count);
  p.settings.PendingEliminateMode = 2;  // the user's level
  Parallel("Sym_ParallelCrv-1", {0, 0}, {40, 0}, "A");
  EXPECT_EQ(p.settings.PendingEliminateMode, 2) << "the user's level comes back";
  std::vector<float> ys = LevelsOf(Symbols());
  std::sort(ys.begin(), ys.end());
  ASSERT_EQ(ys.size(), c.base.size());
  for (size_t k = 0; k < ys.size(); ++k) EXPECT_NEAR(ys[k], c.base[k], 1e-4) << k;
  const auto tail = From("-46");
  ASSERT_GE(tail.size(), 4u);
  EXPECT_EQ(tail[0], "-46," + std::string(c.spacing));
  EXPECT_EQ(tail[1], std::string("-47,") + (std::string(c.spacing) == "0" ? "1" : c.count));
  EXPECT_EQ(tail[2], "-62,3");
  EXPECT_EQ(tail[3].substr(0, 24), "0,\"Sym_ParallelCrv-1\",4,");
  for (const std::string& l : Journal()) EXPECT_EQ(l.find("SymDbl"), std::string::npos) << "never journaled";
  p.settings.PendingEliminateMode = 0;
  ExpectReplayAlike();
  p.sizeTable.CurrentSize = 3;
  replay.Regenerate();
  ys = LevelsOf(Symbols());
  std::sort(ys.begin(), ys.end());
  ASSERT_EQ(ys.size(), c.large.size());
  for (size_t k = 0; k < ys.size(); ++k) EXPECT_NEAR(ys[k], c.large[k], 1e-4) << k;
  EXPECT_EQ(p.settings.PendingEliminateMode, 0) << "a replay leaves no level for the commands after it";
}

INSTANTIATE_TEST_SUITE_P(Bundles, SymbolBundleTest,
                         ::testing::Values(BundleCase{"2", "3", {-1, 1, 3}, {1, 3, 5}},
                                           BundleCase{"1", "2", {0.5f, 1.5f}, {2.5f, 3.5f}},
                                           BundleCase{"0", "5", {1}, {3}}));

TEST_F(SymbolCommandTest, PickedOrderAndTaperedLines) {
  Rectangle();  // entries 1 (0,0), 2 (40,0), 3 (40,30), 4 (0,30), 5 closing
  // "-1" keeps the picked order; a second pick on entry 1 runs to the closing point.
  Parallel("Sym_ParallelCrv-1", {0, 30}, {0, 0}, "2");
  std::vector<Chain> s = Symbols();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_NEAR(s[0].front().x, 2, 1e-4);
  EXPECT_NEAR(s[0].back().x, 2, 1e-4) << "along the left side, from 4 to 5";
  // A taper from 1 at the first pick to 5 at the second; "IncParallelCrv"
  // turns the pair round and the distances follow their points.
  run.Define("Sym_IncParallelCrv", {{K}, {K}, {V}, {V}, {T}});
  run.Click(40, 0);
  run.Click(0, 0);
  run.Type("1");
  run.Type("5");
  run.Type("Y");
  s = Symbols();
  ASSERT_EQ(s.size(), 2u);
  const Chain& taper = s[1];
  const auto at = [&](float x) {
    for (const Vertex& v : taper)
      if (std::fabs(v.x - x) < 1e-3) return v.y;
    return -1.0f;
  };
  EXPECT_NEAR(at(40), 1, 1e-3) << "the start distance stays with the point it was typed for";
  EXPECT_NEAR(taper.front().y + taper.back().y, 6, 1e-3);
  // "IncParallelCrv-1" keeps the picked order too: from 4 to the closing
  // point, up the left side alone, 1 at the top and 5 at the bottom.
  run.Define("Sym_IncParallelCrv-1", {{K}, {K}, {V}, {V}, {T}});
  run.Click(0, 30);
  run.Click(0, 0);
  run.Type("1");
  run.Type("5");
  run.Type("Y");
  s = Symbols();
  ASSERT_EQ(s.size(), 3u);
  for (const Vertex& v : s[2]) {
    EXPECT_GE(v.x, 1 - 1e-3) << v.y;
    EXPECT_LE(v.x, 5 + 1e-3) << v.y;
  }
  ExpectReplayAlike();
}

// A symbol's parallel line is as far from every side and has plain
// corners: a taper or a hem the seam edit gave the control points before it
// is the seam's, not the symbol's. The line is the one made without them.
TEST_F(SymbolCommandTest, AParallelLineKeepsNoneOfTheSeamsTapersAndHems) {
  const auto line = [this](bool seamEdits) {
    Fresh();
    Rectangle();
    if (seamEdits) {
      run.Define("Sem_TaperVal1", {{K}, {K}, {V}, {V}}, 1);
      run.Click(0, 0);
      run.Click(0, 30);
      run.Type("3");
      run.Type("5");
      run.Define("Sem_CnrHem", {{K}, {V}, {V}}, 1);
      run.Click(0, 30);
      run.Type("0");
      run.Type("1");
    }
    Parallel("Sym_ParallelCrv", {0, 0}, {40, 30}, "2");
    const std::vector<Chain> s = Symbols();
    EXPECT_EQ(s.size(), 1u);
    std::vector<std::pair<float, float>> places;
    for (const Chain& c : s)
      for (const Vertex& v : c) places.emplace_back(v.x, v.y);
    return places;
  };
  const auto plain = line(false);
  EXPECT_EQ(line(true), plain);
  ExpectReplayAlike();
}

// "ParallelIntCrv" journals its point count; the replay fits every size's
// stretch to it: the ends of the shortest segments go, or points are laid
// on the last segment.
TEST_F(SymbolCommandTest, TheStretchBetweenPicksKeepsItsRecordedCount) {
  // A bottom side of unequal steps: the inner line has a point over each.
  Build({{"0,0", 1}, {"4,0", 1}, {"5,0", 1}, {"9,0", 1}, {"11,0", 1}, {"16,0", 1}, {"19,0", 1}, {"40,0", 1},
         {"40,30", 1}, {"0,30", 1}});
  Select();
  Between("3,2", "30,2", "2");
  std::vector<Chain> s = Symbols();
  ASSERT_EQ(s.size(), 1u);
  const size_t live = s[0].size();
  ASSERT_GE(live, 6u);
  EXPECT_NEAR(s[0].front().x, 3, 1e-3);
  EXPECT_NEAR(s[0].back().x, 30, 1e-3);
  EXPECT_TRUE(JournalHas("-76," + std::to_string(live)));
  // Each point over a numbered vertex of the outline is numbered, so that
  // a grading finds it.
  for (const Vertex& v : s[0]) EXPECT_NE(v.number, 0) << v.x;
  ExpectReplayAlike();

  const struct {
    int target;
    std::vector<float> xs;
  } kFits[] = {
      // 3 4 5 9 11 16 19 30 live: the first of the shortest segments gives
      // up its end each time: 4 (3..4), then 5 (3..5), then 11 (9..11).
      {5, {3, 9, 16, 19, 30}},
      // Two more on the last segment, at its thirds.
      {10, {3, 4, 5, 9, 11, 16, 19, 22.666666f, 26.333334f, 30}},
  };
  std::string recorded = "-76," + std::to_string(live);
  for (const auto& f : kFits) {
    SCOPED_TRACE(f.target);
    const std::string to = "-76," + std::to_string(f.target);
    RewriteJournal(recorded, to);
    recorded = to;
    replay.Regenerate();
    s = Symbols();
    ASSERT_EQ(s.size(), 1u);
    ASSERT_EQ(s[0].size(), f.xs.size());
    for (size_t k = 0; k < f.xs.size(); ++k) EXPECT_NEAR(s[0][k].x, f.xs[k], 1e-3) << k;
  }

  // Up a side: the first segment's length counts whole, also where it
  // runs along y alone.
  Fresh();
  Build({{"0,0", 1}, {"40,0", 1}, {"40,10", 1}, {"40,14", 1}, {"40,15", 1}, {"40,25", 1}, {"40,30", 1}, {"0,30", 1}});
  Select();
  Between("38,3", "38,27", "2");
  s = Symbols();
  ASSERT_EQ(s.size(), 1u);
  ASSERT_EQ(s[0].size(), 6u);  // 3 10 14 15 25 27 live
  RewriteJournal("-76,6", "-76,5");
  replay.Regenerate();
  s = Symbols();
  ASSERT_EQ(s.size(), 1u);
  std::vector<float> ys;
  for (const Vertex& v : s[0]) ys.push_back(std::round(v.y * 1000) / 1000);
  EXPECT_EQ(ys, (std::vector<float>{3, 10, 14, 25, 27})) << "15 ends the shortest segment";
}

TEST_F(SymbolCommandTest, ACurveSymbolAndItsBundleReplay) {
  Rectangle();
  Bundle("2", "3");
  seams::PressSymbolButton(p, "Curve");
  ASSERT_EQ(p.command.BusyMode, cmd::kBusyCurveCreation);
  drafting::PressCurveWindowButton(p, "DigiPoly");
  for (const char* at : {"5,10", "20,15", "35,10"}) run.Type(at);
  drafting::PressCurveWindowButton(p, "ExitPoly");
  EXPECT_EQ(p.command.record.CommandName, "Sym_Curve");
  run.Type("Y");
  const std::vector<Chain> s = Symbols();
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0].size(), s[1].size());
  // Centred on the curve: the first points lie 2 apart across it.
  EXPECT_NEAR(std::hypot(s[0][0].x - s[1][0].x, s[0][0].y - s[1][0].y), 2, 1e-3);
  EXPECT_NEAR((s[0][0].x + s[2][0].x) / 2, s[1][0].x, 1e-3);
  const std::vector<std::string> j = Journal();
  const auto at = [&](const std::string& head) {
    return std::find_if(j.begin(), j.end(), [&](const std::string& l) { return l.rfind(head, 0) == 0; }) - j.begin();
  };
  EXPECT_LT(at("-21,"), at("-102,\"Sym_Curve\""));
  EXPECT_LT(at("-102,"), at("0,\"Pol_DigiPoly\""));
  EXPECT_LT(at("0,\"Pol_DigiPoly\""), at("-46,2"));
  EXPECT_LT(at("-46,2"), at("-47,3"));
  EXPECT_LT(at("-47,3"), at("0,\"Sym_Curve\""));
  ExpectReplayAlike();
  p.sizeTable.CurrentSize = 2;
  replay.Regenerate();
  EXPECT_EQ(Symbols().size(), 3u);
}

// "N", no parallel line, an end segment with no side: nothing is added and
// nothing journaled, and the user's level comes back.
TEST_F(SymbolCommandTest, RefusalsLeaveStoreAndJournalUnchanged) {
  Rectangle();
  Bundle("1", "2");
  p.settings.PendingEliminateMode = 1;
  const auto refused = [&](const char* what, auto&& command) {
    SCOPED_TRACE(what);
    const std::string before = store::DumpStore(p);
    const std::vector<std::string> journal = Journal();
    command();
    cmd::ClearCommand(p);
    EXPECT_EQ(store::DumpStore(p), before);
    EXPECT_EQ(Journal(), journal);
    EXPECT_EQ(p.settings.PendingEliminateMode, 1);
    Select();
  };
  refused("N", [&] { Parallel("Sym_ParallelCrv-1", {0, 0}, {40, 0}, "2", "N"); });
  refused("no seam line", [&] { Parallel("Sym_ParallelCrvToSti", {0, 0}, {40, 0}, "2"); });
  refused("picks far from the line", [&] { Between("20,-500", "20,500", "2"); });
  // The first foot on the inner line's corner: an end segment of no length.
  refused("zero end segment", [&] { Between("30,10", "20,20", "10"); });
  // A pick the list does not hold, as a journal from a piece of more
  // control points gives it.
  refused("a control point past the list", [&] {
    cmd::ClearCommand(p);
    p.command.record.CommandName = "Sym_IncParallelCrv";
    p.command.record.StepCount = 0;
    cmd::BeginCommand(p);
    auto& in = p.command.input;
    in.StepElement[0] = 1, in.StepElement[1] = 99;
    in.StepValue[2] = 1, in.StepValue[3] = 5;
    in.StepText[4] = "Y";
    cmd::ExecuteCommand(p);
  });
  // The symbol's own commands on a vertex that is no symbol's, as a journal
  // whose symbol has gone gives it.
  for (const char* verb : {"Sym_MoveSymbol", "Sym_CopySymbol", "Sym_DelOneSymbol", "Sym_AlongDivSymbol"})
    refused(verb, [&] {
      cmd::ClearCommand(p);
      p.command.record.CommandName = verb;
      p.command.record.StepCount = 0;
      cmd::BeginCommand(p);
      auto& in = p.command.input;
      in.StepElement[0] = store::SectionEnd(p.store, Piece(), 1);
      in.StepX[1] = 5, in.StepY[1] = 5;
      in.StepValue[1] = 0, in.StepValue[2] = 0, in.StepValue[3] = 2;
      cmd::ExecuteCommand(p);
    });
  // Marks between typed points with no piece to put them on.
  refused("an elastic with no piece", [&] {
    p.store.CurrentObject = 0;
    run.Define("Sym_Elastic", {{V}, {P}, {P}}, 2);
    run.Type("10");
    run.Type("0,10");
    run.Type("30,10");
    p.store.CurrentObject = Piece();
  });
  // A hole with no piece to put it in, or of no radius; a hatch with no piece.
  for (const char* radius : {"0", "-1", "2"})
    refused(radius, [&] {
      if (radius[0] == '2') p.store.CurrentObject = 0;
      run.Define("Sym_Hole", {{V}, {P}}, 2);
      run.Type(radius);
      run.Type("20,15");
      p.store.CurrentObject = Piece();
    });
  refused("a hatch with no piece", [&] {
    p.store.CurrentObject = 0;
    run.Define("Sym_Hatch1", {{V, "NoDcAv"}, {V}, {V}, {P}});
    for (const char* typed : {"0", "5", "1", "20,15"}) run.Type(typed);
    p.store.CurrentObject = Piece();
  });
  // Lines along A -> B where B is A, as a journal gives them unchecked.
  for (const char* verb : {"Sym_Symbol5", "Sym_PressLining"})
    refused(verb, [&] {
      run.Define(verb, {{P}, {P}}, 1);
      run.Type("20,10");
      run.Type("20,10");
    });
  refused("a curve bundle whose first segment has no length", [&] {
    seams::PressSymbolButton(p, "Curve");
    drafting::PressCurveWindowButton(p, "DigiPoly");
    for (const char* at : {"5,10", "5.01,10", "35,10"}) run.Type(at);
    drafting::PressCurveWindowButton(p, "ExitPoly");
    run.Type("Y");
  });
}

TEST_F(SymbolCommandTest, HolesHaveSeventeenVerticesAtEveryRadius) {
  Rectangle();
  // The last at a centre on the x axis: a point a round short of closing
  // would stand off it.
  const struct {
    const char *radius, *centre;
    float cx;
  } kHoles[] = {{"A", "20,15", 20}, {"0.001", "20,15", 20}, {"10", "20,0", 20}};
  for (const auto& h : kHoles) {
    run.Define("Sym_Hole", {{V}, {P}}, 2);
    run.Type(h.radius);
    run.Type(h.centre);
  }
  std::vector<Chain> s = Symbols();
  ASSERT_EQ(s.size(), std::size(kHoles));
  for (size_t n = 0; n < s.size(); ++n) {
    SCOPED_TRACE(kHoles[n].radius);
    const Chain& c = s[n];
    ASSERT_EQ(c.size(), 17u);
    EXPECT_EQ(c[0].value, 0);
    for (size_t k = 1; k < c.size(); ++k) EXPECT_EQ(c[k].value, 6) << k;
    EXPECT_EQ(c.back().x, c.front().x) << "closed";
    EXPECT_EQ(c.back().y, c.front().y);
    // Sixteen equal sides round the circle, counterclockwise.
    const float r = c[0].x - kHoles[n].cx, chord = 2 * r * std::sin(11.25f * 3.14159265f / 180);
    for (size_t k = 1; k < c.size(); ++k) {
      EXPECT_NEAR(std::hypot(c[k].x - c[k - 1].x, c[k].y - c[k - 1].y), chord, chord * 0.02f) << k;
      const float ax = c[k - 1].x - kHoles[n].cx, ay = c[k - 1].y - c[0].y, bx = c[k].x - kHoles[n].cx,
                  by = c[k].y - c[0].y;
      EXPECT_GT(ax * by - ay * bx, 0) << k;
    }
  }
  EXPECT_NEAR(s[0][0].x, 21, 1e-5);
  EXPECT_NEAR(s[0][4].y, 16, 1e-5) << "a quarter round";
  ExpectReplayAlike();
  p.sizeTable.CurrentSize = 3;
  replay.Regenerate();
  s = Symbols();
  ASSERT_EQ(s.size(), std::size(kHoles));
  EXPECT_NEAR(s[0][0].x, 23, 1e-5) << "size L's radius";
}

TEST_F(SymbolCommandTest, ALineParallelToADirectionAtADistance) {
  Rectangle();
  const struct {
    const char* verb;
    const char* p3;
    const char* d;
    float y;
  } kCases[] = {
      {"Sym_PallLnDist", "20,5", "3", 8},
      {"Sym_PallLnDist", "20,5", "0", 5},       // through P3, no other side tried
      {"Sym_PallLnDist", "20,28", "5", 23},     // the positive side leaves the piece
      {"Sym_SeamPallLnDist", "20,10", "4", 14},  // no seam line: the outline
  };
  for (const auto& c : kCases) {
    run.Define(c.verb, {{P}, {P}, {P}, {V}}, 4);
    run.Type("0,2");  // the direction, away from the piece's edge
    run.Type("10,2");
    run.Type(c.p3);
    run.Type(c.d);
  }
  const std::vector<Chain> s = Symbols();
  ASSERT_EQ(s.size(), std::size(kCases));
  for (size_t k = 0; k < s.size(); ++k) {
    SCOPED_TRACE(k);
    ASSERT_EQ(s[k].size(), 2u);
    EXPECT_EQ(s[k][0].value, 0);
    EXPECT_EQ(s[k][1].value, 6);
    EXPECT_NEAR(s[k][0].y, kCases[k].y, 1e-4);
    EXPECT_NEAR(s[k][1].y, kCases[k].y, 1e-4);
    EXPECT_NEAR(std::fabs(s[k][0].x - s[k][1].x), 40, 1e-4) << "from side to side";
  }
  ExpectReplayAlike();

  // No piece chosen: no line, and nothing journaled.
  p.store.CurrentObject = 0;
  const std::vector<std::string> journal = Journal();
  run.Define("Sym_PallLnDist", {{P}, {P}, {P}, {V}}, 4);
  run.Type("0,2");
  run.Type("10,2");
  run.Type("20,5");
  run.Type("3");
  EXPECT_EQ(Symbols().size(), std::size(kCases));
  EXPECT_EQ(Journal(), journal);
}

// The hatch lines show at once, without a redraw of the piece.
TEST_F(SymbolCommandTest, HatchLinesShowAtOnce) {
  Rectangle();
  run.Define("Sym_Hatch1", {{V, "NoDcAv"}, {V}, {V}, {P}});
  run.Type("0");
  run.Type("10");
  run.Type("1");
  run.Type("1,11");
  ASSERT_FALSE(Symbols().empty());
  const platform::PixelPoint empty = canvas.ToPixel(100, 15), on = canvas.ToPixel(20, 11);
  EXPECT_NE(canvas.PixelColour(on.x, on.y), canvas.PixelColour(empty.x, empty.y));
}

// A hatch whose lines end within the numbers but whose block passes 32767:
// the block goes on 65535 lower, and the hole after it numbers from there.
TEST_F(SymbolCommandTest, AHatchBlockPastTheLastNumberGoesOnFromTheLowest) {
  Rectangle();
  p.store.ElemNumber[store::ServiceElement(p.store, Piece(), 4)] = 32730;
  run.Define("Sym_Hatch1", {{V, "NoDcAv"}, {V}, {V}, {P}});
  run.Type("0");
  run.Type("2");
  run.Type("1");
  run.Type("1,1");
  const auto tail = From("-76");
  ASSERT_GE(tail.size(), 2u);
  const int recorded = std::stoi(tail[0].substr(4));
  run.Define("Sym_Hole", {{V}, {P}}, 2);
  run.Type("1");
  run.Type("5,5");
  cmd::ClearCommand(p);
  const std::vector<Chain> s = Symbols();
  ASSERT_FALSE(s.empty());
  ASSERT_LE(32730 + recorded, 32767) << "the lines themselves within the range";
  ASSERT_GT(32730 + recorded + 30, 32767) << "their block past it";
  EXPECT_EQ(s.back().front().number, 32730 + recorded + 30 - 65535 + 1);
}

// A hatch that finds no line in the piece (a reference point outside it)
// takes its block of numbers but renumbers none of the symbols before it.
TEST_F(SymbolCommandTest, AHatchWithNoLineLeavesTheSymbolBeforeItAsItWas) {
  Rectangle();
  run.Define("Sym_Hole", {{V}, {P}}, 2);
  run.Type("1");
  run.Type("5,5");
  cmd::ClearCommand(p);
  const std::vector<Chain> before = Symbols();
  ASSERT_EQ(before.size(), 1u);
  run.Define("Sym_Hatch1", {{V, "NoDcAv"}, {V}, {V}, {P}});
  run.Type("0");
  run.Type("1000");
  run.Type("1");
  run.Type("500,500");
  cmd::ClearCommand(p);
  const std::vector<Chain> after = Symbols();
  ASSERT_EQ(after.size(), 1u) << "no hatch line";
  EXPECT_EQ(after[0].back().number, before[0].back().number);
}

// A block that ends on 32767 itself stays in the range: the hatch's last
// vertex carries 32767, and the hole after it numbers from the lowest.
TEST_F(SymbolCommandTest, AHatchBlockEndingOnTheLastNumberKeepsIt) {
  Rectangle();
  const auto hatch = [&] {
    run.Define("Sym_Hatch1", {{V, "NoDcAv"}, {V}, {V}, {P}});
    run.Type("0");
    run.Type("2");
    run.Type("1");
    run.Type("1,1");
    cmd::ClearCommand(p);
  };
  hatch();
  const int recorded = std::stoi(From("-76")[0].substr(4));
  p.store.ElemNumber[store::ServiceElement(p.store, Piece(), 4)] = static_cast<int16_t>(32767 - 30 - recorded);
  hatch();
  EXPECT_EQ(Symbols().back().back().number, 32767);
  run.Define("Sym_Hole", {{V}, {P}}, 2);
  run.Type("1");
  run.Type("5,5");
  cmd::ClearCommand(p);
  EXPECT_EQ(Symbols().back().front().number, -32767);
}

// A crossed hatch journals the counts of both passes and keeps a block of
// vertex numbers for them, so the symbols after it keep their numbers in a
// size with fewer hatch lines (its spacing the size code A: 2 in the base
// size, 3 in size L).
TEST_F(SymbolCommandTest, ACrossedHatchKeepsTheLaterNumbersInEverySize) {
  p.sizeTable.CurrentSize = p.sizeTable.BaseSize = 2;
  Rectangle();
  run.Define("Sym_Hatch1", {{V, "NoDcAv"}, {V}, {V}, {P}});
  run.Type("0");
  run.Type("A");
  run.Type("2");
  run.Type("1,1");
  const std::vector<Chain> hatch = Symbols();
  const size_t lines = hatch.size();
  ASSERT_GE(lines, 10u);
  for (const Chain& c : hatch) {
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].value, 0);
    EXPECT_EQ(c[1].value, 1);
  }
  EXPECT_EQ(p.command.input.StepValue[0], 0) << "the angle step keeps its typed value";
  const auto tail = From("-76");
  ASSERT_GE(tail.size(), 3u);
  const int first = std::stoi(tail[0].substr(4)), second = std::stoi(tail[1].substr(4));
  EXPECT_EQ(tail[1].substr(0, 4), "-75,");
  EXPECT_EQ(static_cast<size_t>(first + second), 2 * lines);
  EXPECT_EQ(tail[2].substr(0, 15), "0,\"Sym_Hatch1\",");
  run.Define("Sym_Hole", {{V}, {P}}, 2);
  run.Type("1");
  run.Type("5,5");
  cmd::ClearCommand(p);
  const auto holeNumbers = [&] {
    std::vector<int16_t> n;
    const std::vector<Chain> s = Symbols();
    for (const Vertex& v : s.back()) n.push_back(v.number);
    return n;
  };
  // Each pass's last vertex carries the top of its block, in every size.
  const auto endsOfBlocks = [&] {
    int found = 0;
    for (const Chain& c : Symbols())
      for (const int top : {25000 + first + 30, 25000 + first + second + 2 * 30})
        if (c.size() == 2 && c.back().number == top) ++found;
    return found;
  };
  const std::vector<int16_t> base = holeNumbers();
  EXPECT_EQ(base.front(), 25000 + first + second + 2 * 30 + 1);
  EXPECT_EQ(endsOfBlocks(), 2);
  ExpectReplayAlike();
  p.sizeTable.CurrentSize = 3;
  replay.Regenerate();
  EXPECT_LT(Symbols().size(), lines + 1) << "fewer hatch lines in size L";
  EXPECT_EQ(holeNumbers(), base);
  EXPECT_EQ(endsOfBlocks(), 2);
}

// The seam verbs hatch inside the seam line when the piece has one, the
// outline when it has none; the plain verbs always the outline. Lines at
// angle 0 run from side to side.
TEST_F(SymbolCommandTest, AHatchFillsTheSeamLineOrTheOutline) {
  const struct {
    bool seam;
    const char* verb;
    float left, right;
  } kCases[] = {
      {false, "Sym_SeamHatch1", 0, 40},  // no seam line: the outline
      {false, "Sym_Hatch1", 0, 40},
      {true, "Sym_SeamHatch1", -1, 41},
      {true, "Sym_Hatch1", 0, 40},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.verb) + (c.seam ? " with a seam line" : ""));
    Fresh();
    Rectangle();
    if (c.seam) {
      run.Define("Sem_SeamVal", {{V}});
      run.Type("1");
      run.Define("Sem_FinishSeam", {{T, "", "", -51}});
      run.Type("Y");
      Select();
    }
    run.Define(c.verb, {{V, "NoDcAv"}, {V}, {V}, {P}});
    run.Type("0");
    run.Type("5");
    run.Type("1");
    run.Type("20,15");
    const std::vector<Chain> s = Symbols();
    ASSERT_GE(s.size(), 5u);
    for (const Chain& l : s) {
      ASSERT_EQ(l.size(), 2u);
      EXPECT_NEAR(std::min(l[0].x, l[1].x), c.left, 1e-4);
      EXPECT_NEAR(std::max(l[0].x, l[1].x), c.right, 1e-4);
      EXPECT_EQ(l[0].y, l[1].y) << "a line of the pass";
    }
  }
}

// A hatch right after a parallel line: the line's ends, left behind in the
// work buffers, are no part of the boundary; the lines at 90 degrees run
// from the bottom to the top of the outline.
TEST_F(SymbolCommandTest, AHatchAfterAParallelLineFillsTheOutlineAlone) {
  Rectangle();
  run.Define("Sym_PallLnDist", {{P}, {P}, {P}, {V}}, 4);
  run.Type("0,0");
  run.Type("10,0");
  run.Type("20,28");
  run.Type("5");
  cmd::ClearCommand(p);
  const size_t before = Symbols().size();
  run.Define("Sym_Hatch1", {{V, "NoDcAv"}, {V}, {V}, {P}});
  run.Type("90");
  run.Type("5");
  run.Type("1");
  run.Type("20,15");
  const std::vector<Chain> s = Symbols();
  ASSERT_EQ(s.size() - before, 7u) << "at x = 5, 10, ... 35";
  for (size_t k = before; k < s.size(); ++k) {
    SCOPED_TRACE(k);
    ASSERT_EQ(s[k].size(), 2u);
    EXPECT_NEAR(s[k][0].x, s[k][1].x, 1e-4);
    EXPECT_NEAR(std::min(s[k][0].y, s[k][1].y), 0, 1e-4);
    EXPECT_NEAR(std::max(s[k][0].y, s[k][1].y), 30, 1e-4);
  }
}

// A store used through: its free list come round so that element 1 is a
// corner of the piece. The hatch's boundary is the whole outline all the
// same; the lines at 90 degrees run from the bottom to the top.
TEST_F(SymbolCommandTest, AHatchFillsTheOutlineWhoseCornerIsElementOne) {
  {
    store::TempMacHold once(p);
    store::NumberingSuspended numbering(p);
    // The rectangle's second corner takes the sixth free element on.
    const auto sixthFree = [&] {
      int16_t e = p.store.FreeListHead;
      for (int k = 0; k < 6; ++k) e = p.store.ElemNext[e];
      return e;
    };
    for (int n = 0; n < 70000 && sixthFree() != 1; ++n) store::DeletePoint(p, store::AddPoint(p, 1, 0, 0, 0, 0));
  }
  Rectangle();
  ASSERT_EQ(p.store.ElemType[1], store::ElemOutlineVertex);
  ASSERT_EQ(p.store.ElemX[1], 40);
  ASSERT_EQ(p.store.ElemY[1], 0);
  run.Define("Sym_Hatch1", {{V, "NoDcAv"}, {V}, {V}, {P}});
  run.Type("90");
  run.Type("5");
  run.Type("1");
  run.Type("20,15");
  const std::vector<Chain> s = Symbols();
  ASSERT_EQ(s.size(), 7u) << "at x = 5, 10, ... 35";
  for (size_t k = 0; k < s.size(); ++k) {
    SCOPED_TRACE(k);
    ASSERT_EQ(s[k].size(), 2u);
    EXPECT_NEAR(s[k][0].x, s[k][1].x, 1e-4);
    EXPECT_NEAR(std::min(s[k][0].y, s[k][1].y), 0, 1e-4);
    EXPECT_NEAR(std::max(s[k][0].y, s[k][1].y), 30, 1e-4);
  }
}

// A round piece, radius 100 about (100, 100), its outline a curve through
// control points with a corner at every twentieth, hatched at angle 0
// every 10 through its centre: one whose outline a hatch scan crosses
// whole (10,208 points at most) gets its lines from side to side; one
// longer is told so and keeps its outline alone, nothing journaled. Live
// and replayed in both sizes.
TEST_F(SymbolCommandTest, AnOutlineTooLongToScanIsToldAndGetsNoHatch) {
  const struct {
    int controls;
    int16_t sections;  // generated points a span
    int points;        // of the outline
    bool hatched;
  } kCases[] = {{200, 51, 10201, true}, {140, 73, 10221, false}, {160, 64, 10241, false}, {200, 55, 11001, false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.points);
    Fresh();
    std::vector<std::pair<std::string, int16_t>> controls;
    for (int i = 0; i < c.controls; ++i) {
      const double a = 2 * M_PI * i / c.controls;
      char xy[64];
      std::snprintf(xy, sizeof xy, "%.4f,%.4f", 100 + 100 * std::cos(a), 100 + 100 * std::sin(a));
      controls.emplace_back(xy, i % 20 == 0 ? 1 : 0);
    }
    p.settings.CurveSectionCount = c.sections;
    Build(controls);
    Select();
    {
      const store::ElementStore& st = p.store;
      int n = 0;
      for (int16_t e = store::ServiceElement(st, Piece(), 4); e != store::SectionEnd(st, Piece(), 1);) {
        e = st.ElemNext[e];
        ++n;
      }
      ASSERT_EQ(n, c.points);
    }
    const std::vector<std::string> journal = Journal();
    messages.clear();
    run.Define("Sym_Hatch1", {{V, "NoDcAv"}, {V}, {V}, {P}});
    run.Type("0");
    run.Type("10");
    run.Type("1");
    run.Type("100,100");
    cmd::ClearCommand(p);
    const std::vector<Chain> s = Symbols();
    if (c.hatched) {
      EXPECT_TRUE(messages.empty()) << ::testing::PrintToString(messages);
      ASSERT_EQ(s.size(), 19u) << "at y = 10, 20, ... 190";
      for (const Chain& l : s) {
        ASSERT_EQ(l.size(), 2u);
        const float half = std::sqrt(100 * 100 - (l[0].y - 100) * (l[0].y - 100));
        EXPECT_NEAR(std::min(l[0].x, l[1].x), 100 - half, 0.01);
        EXPECT_NEAR(std::max(l[0].x, l[1].x), 100 + half, 0.01);
      }
    } else {
      EXPECT_EQ(messages, std::vector<int16_t>{words::kMsgHatchBoundaryTooLong});
      EXPECT_TRUE(s.empty());
      EXPECT_EQ(Journal(), journal);
    }
    ExpectReplayAlike();
    p.sizeTable.CurrentSize = 3;
    replay.Regenerate();
    EXPECT_EQ(Symbols().size(), s.size()) << "size L";
  }
}

// A size whose outline a hatch scan cannot cross whole (10,208 points at
// most; here its curve has longer spans than the base size's) is told so
// and gets no hatch, yet takes the hatch's block of vertex numbers: the
// hole after the hatch keeps its numbers in that size.
TEST_F(SymbolCommandTest, ASizeTooLongToHatchKeepsTheLaterNumbers) {
  p.sizeTable.CurrentSize = p.sizeTable.BaseSize = 2;
  std::vector<std::pair<std::string, int16_t>> controls;
  for (int i = 0; i < 200; ++i) {
    const double a = 2 * M_PI * i / 200;
    char xy[64];
    std::snprintf(xy, sizeof xy, "%.4f,%.4f", 100 + 100 * std::cos(a), 100 + 100 * std::sin(a));
    controls.emplace_back(xy, i % 20 == 0 ? 1 : 0);
  }
  p.settings.CurveSectionCount = 51;  // 10,201 outline points
  Build(controls);
  Select();
  run.Define("Sym_Hatch1", {{V, "NoDcAv"}, {V}, {V}, {P}});
  run.Type("0");
  run.Type("10");
  run.Type("2");
  run.Type("100,100");
  run.Define("Sym_Hole", {{V}, {P}}, 2);
  run.Type("5");
  run.Type("100,100");
  cmd::ClearCommand(p);
  const auto holeNumbers = [&] {
    std::vector<int16_t> n;
    const std::vector<Chain> s = Symbols();
    if (!s.empty())
      for (const Vertex& v : s.back()) n.push_back(v.number);
    return n;
  };
  ASSERT_GT(Symbols().size(), 2 * 19u) << "crossed hatch lines, then the hole";
  const std::vector<int16_t> hole = holeNumbers();
  ASSERT_EQ(hole.size(), 17u);
  // Size L's curve with longer spans: 11,001 outline points.
  std::string text;
  for (const std::string& l : Journal()) text += (l == "-22,0,51" ? std::string("-22,0,55") : l) + "\r\n";
  std::ofstream(platform::HostPath(store::LayerMacroFile(8)), std::ios::binary) << text;
  messages.clear();
  p.sizeTable.CurrentSize = 3;
  messageRecorder.answer = platform::ui::kAnswerYes;  // the replay goes on past the hatch without effect
  replay.Regenerate();
  messageRecorder.answer = 0;
  {
    const store::ElementStore& st = p.store;
    int n = 0;
    for (int16_t e = store::ServiceElement(st, Piece(), 4); e != store::SectionEnd(st, Piece(), 1);) {
      e = st.ElemNext[e];
      ++n;
    }
    ASSERT_EQ(n, 11001);
  }
  EXPECT_EQ(messages, (std::vector<int16_t>{words::kMsgHatchBoundaryTooLong, 86}));
  ASSERT_EQ(Symbols().size(), 1u) << "the hole alone";
  EXPECT_EQ(holeNumbers(), hole);
}

// The wave marks' division counts, with 1 mm a drawing unit.
TEST_F(SymbolCommandTest, WaveMarksDivideTheirLength) {
  p.settings.UnitFactor = 1;
  Build({{"0,0", 1}, {"600,0", 1}, {"600,300", 1}, {"0,300", 1}});
  Select();
  const auto elastic = [&](const char* spacing, const char* a, const char* b) {
    run.Define("Sym_Elastic", {{V}, {P}, {P}}, 2);
    run.Type(spacing);
    run.Type(a);
    run.Type(b);
  };
  const auto shrink = [&](const char* verb, const char* a, const char* b) {
    run.Define(verb, {{P}, {P}}, 1);
    run.Type(a);
    run.Type(b);
  };
  elastic("10", "10,100", "60,100");
  elastic("12", "10,150", "60,150");
  shrink("Sym_Shrink01", "50,0", "150,0");
  shrink("Sym_Shrink01", "100,300", "500,300");
  shrink("Sym_Shrink", "50,0", "150,0");
  const struct {
    size_t vertices;
    const char* record;
  } kMarks[] = {
      {1 + 5 * 6, "-76,5"},    // 50 at 10: 5 divisions of six points each
      {1 + 4 * 6, "-76,4"},    // 50 at 12: 4.17 rounds to 4
      {1 + 10 * 6, "-76,10"},  // 100 mm: 20, then k = 1.67 raised to 2
      {1 + 27 * 6, "-76,27"},  // 400 mm: 80, then k = 3.67 lowered to 3
      {1 + 20 * 6, "-76,20"},  // the older name: 5 mm divisions
  };
  const std::vector<Chain> s = Symbols();
  ASSERT_EQ(s.size(), std::size(kMarks));
  std::vector<std::string> records;
  for (const std::string& l : Journal())
    if (l.rfind("-76,", 0) == 0) records.push_back(l);
  ASSERT_EQ(records.size(), std::size(kMarks));
  for (size_t k = 0; k < s.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(s[k].size(), kMarks[k].vertices);
    EXPECT_EQ(records[k], kMarks[k].record);
    EXPECT_EQ(s[k][0].value, 0);
    EXPECT_EQ(s[k].back().value, 6);
  }
  // The elastic's division points lie 10 apart; its first bump, of height
  // 5, bulges to the left of the direction.
  const Chain& e = s[0];
  for (int d = 0; d <= 5; ++d) EXPECT_NEAR(e[static_cast<size_t>(6 * d)].x, 10 + 10 * d, 1e-3) << d;
  EXPECT_NEAR(e[3].x, 15, 1e-3);
  EXPECT_NEAR(e[3].y, 105, 1e-3);
  EXPECT_NEAR(e[9].y, 95, 1e-3) << "the second to the right";
  // The shrink mark lies 5 mm inside, 2.5 mm high.
  EXPECT_NEAR(s[2][0].y, 5, 1e-3);
  EXPECT_NEAR(s[2][3].y, 7.5, 1e-3);
  ExpectReplayAlike();
}

// The marks along a side between two control points: the zigzag at its
// distance, a peak each division half a division high to either side in
// turn; the shrink marks 5 mm inside, bumps 2.5 mm high inwards.
TEST_F(SymbolCommandTest, ZigzagAndShrinkMarksRunBetweenTheirControlPoints) {
  p.settings.UnitFactor = 1;
  Build({{"0,0", 1}, {"600,0", 1}, {"600,300", 1}, {"0,300", 1}});
  Select();
  run.Define("Sym_ParallelCling", {{K}, {K}, {V}, {V}});
  run.Click(0, 0);
  run.Click(600, 0);
  run.Type("3");
  run.Type("10");
  run.Define("Sym_Shrink11", {{K}, {K}}, 1);
  run.Click(600, 0);
  run.Click(600, 300);
  run.Define("Sym_Shrink1", {{K}, {K}}, 1);
  run.Click(600, 300);
  run.Click(0, 300);
  const struct {
    const char* name;
    size_t vertices;
    const char* record;
    std::array<float, 2> start, end, peak;  // peak: the first division's highest point
  } kMarks[] = {
      {"zigzag", 1 + 60 * 2, "-76,60", {0, 3}, {600, 3}, {5, 8}},
      // 300 at 5 mm is 60, then k = 3: 20 divisions of 15
      {"shrink, fewer", 1 + 20 * 6, "-76,20", {595, 0}, {595, 300}, {592.5f, 7.5f}},
      {"shrink", 1 + 120 * 6, "-76,120", {600, 295}, {0, 295}, {597.5f, 292.5f}},
  };
  const std::vector<Chain> s = Symbols();
  ASSERT_EQ(s.size(), std::size(kMarks));
  std::vector<std::string> records;
  for (const std::string& l : Journal())
    if (l.rfind("-76,", 0) == 0) records.push_back(l);
  ASSERT_EQ(records.size(), std::size(kMarks));
  for (size_t k = 0; k < s.size(); ++k) {
    const auto& m = kMarks[k];
    SCOPED_TRACE(m.name);
    const Chain& c = s[k];
    ASSERT_EQ(c.size(), m.vertices);
    EXPECT_EQ(records[k], m.record);
    EXPECT_NEAR(c.front().x, m.start[0], 1e-3);
    EXPECT_NEAR(c.front().y, m.start[1], 1e-3);
    EXPECT_NEAR(c.back().x, m.end[0], 1e-3);
    EXPECT_NEAR(c.back().y, m.end[1], 1e-3);
    const size_t peak = k == 0 ? 1 : 3;
    EXPECT_NEAR(c[peak].x, m.peak[0], 1e-3);
    EXPECT_NEAR(c[peak].y, m.peak[1], 1e-3);
  }
  EXPECT_NEAR(s[0][3].y, -2, 1e-3) << "the zigzag's second peak on the other side";
  ExpectReplayAlike();
}

// One mark holds 5120 points: each wave division takes six, each zigzag
// division two; a mark of more is refused with message 235.
TEST_F(SymbolCommandTest, AMarkOfAsManyPointsAsOneHoldsIsDrawn) {
  p.settings.UnitFactor = 1;
  Build({{"0,0", 1}, {"600,0", 1}, {"600,300", 1}, {"0,300", 1}});
  Select();
  const struct {
    const char* name;
    const char* verb;
    const char* spacing;
    size_t vertices;  // 0: refused
  } kCases[] = {
      {"853 waves", "Sym_Elastic", "0.7034", 1 + 853 * 6},
      {"854 waves", "Sym_Elastic", "0.7026", 0},
      {"2400 zigzags", "Sym_ParallelCling", "0.25", 1 + 2400 * 2},
  };
  size_t marks = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    if (std::string(c.verb) == "Sym_Elastic") {
      run.Define(c.verb, {{V}, {P}, {P}}, 2);
      run.Type(c.spacing);
      run.Type("0,100");
      run.Type("600,100");
    } else {
      run.Define(c.verb, {{K}, {K}, {V}, {V}});
      run.Click(0, 0);
      run.Click(600, 0);
      run.Type("3");
      run.Type(c.spacing);
    }
    cmd::ClearCommand(p);
    const std::vector<Chain> s = Symbols();
    if (c.vertices == 0) {
      EXPECT_EQ(messages, std::vector<int16_t>{seams::kMsgTooManyDivisions});
      EXPECT_EQ(s.size(), marks);
      continue;
    }
    EXPECT_EQ(messages, std::vector<int16_t>{});
    ASSERT_EQ(s.size(), ++marks);
    EXPECT_EQ(s.back().size(), c.vertices);
    EXPECT_NEAR(s.back().back().x, 600, 1e-2);
  }
}

TEST_F(SymbolCommandTest, ADivisionCountKeepsInEverySizeAndTooManyAreRefused) {
  Rectangle();
  run.Define("Sym_Elastic", {{V}, {P}, {P}}, 2);
  run.Type("A");
  run.Type("0,10");
  run.Type("30,10");
  ASSERT_EQ(Symbols().size(), 1u);
  EXPECT_EQ(Symbols()[0].size(), 1u + 30 * 6);
  // Too many divisions for one mark: message 235, nothing added or journaled.
  const std::string before = store::DumpStore(p);
  const std::vector<std::string> journal = Journal();
  for (const char* spacing : {"0.001", "0.0000001"}) {
    messages.clear();
    run.Define("Sym_Elastic", {{V}, {P}, {P}}, 2);
    run.Type(spacing);
    run.Type("0,20");
    run.Type("30,20");
    EXPECT_EQ(messages, std::vector<int16_t>{seams::kMsgTooManyDivisions}) << spacing;
  }
  cmd::ClearCommand(p);
  EXPECT_EQ(Journal(), journal);
  const std::string after = store::DumpStore(p);
  EXPECT_EQ(after.substr(after.find('\n')), before.substr(before.find('\n')));
  ExpectReplayAlike();
  p.sizeTable.CurrentSize = 3;
  replay.Regenerate();
  ASSERT_EQ(Symbols().size(), 1u);
  EXPECT_EQ(Symbols()[0].size(), 1u + 30 * 6) << "the journaled count, each division 3 long";
  EXPECT_NEAR(Symbols()[0][6].x, 1, 1e-4);
}

// The fixed marks, with 1 mm a drawing unit, on the 40 x 30 rectangle.
TEST_F(SymbolCommandTest, ArrowsLinesAndBoxes) {
  p.settings.UnitFactor = 1;
  Rectangle();
  run.Define("Sym_Symbol4", {{K}}, 1);
  run.Click(0, 0);
  run.Define("Sym_Symbol5", {{P}, {P}}, 1);
  run.Type("20,10");
  run.Type("20,-5");
  run.Define("Sym_PressLining", {{P}, {P}}, 1);
  run.Type("10,20");
  run.Type("30,20");
  run.Define("Sym_Symbol7", {{V}, {P}, {P}}, 2);
  run.Type("4");
  run.Type("10,0");
  run.Type("30,0");
  run.Define("Sym_Symbol90", {{V}, {P}, {P}}, 2);
  run.Type("3");
  run.Type("40,20");
  run.Type("40,5");
  const std::vector<Chain> s = Symbols();
  ASSERT_EQ(s.size(), 5u);
  const auto expect = [](const Chain& c, std::vector<std::array<float, 3>> want) {
    ASSERT_EQ(c.size(), want.size());
    for (size_t k = 0; k < want.size(); ++k) {
      SCOPED_TRACE(k);
      EXPECT_NEAR(c[k].x, want[k][0], 1e-3);
      EXPECT_NEAR(c[k].y, want[k][1], 1e-3);
      EXPECT_EQ(c[k].value, want[k][2]);
    }
  };
  const float t = 7 / std::sqrt(2.0f);  // the tip 7 mm into the corner on its bisector
  {
    SCOPED_TRACE("corner arrow");
    expect(s[0], {{t, t + 10, 0}, {t, t, 6}, {t + 10, t, 6}});
  }
  {
    SCOPED_TRACE("double line from the outline to B");
    expect(s[1], {{18, 0, 0}, {18, 10, 6}, {22, 0, 9}, {22, 10, 6}});
  }
  {
    SCOPED_TRACE("triple line");
    expect(s[2], {{10, 17, 0}, {30, 17, 6}, {30, 20, 9}, {10, 20, 6}, {10, 23, 9}, {30, 23, 6}});
  }
  {
    SCOPED_TRACE("box on the outline");
    expect(s[3], {{10, 0, 0}, {10, 4, 6}, {30, 4, 9}, {30, 0, 6}, {10, 0, 2}});
  }
  {
    SCOPED_TRACE("box on the chord, its points in outline order");
    expect(s[4], {{40, 5, 0}, {37, 5, 6}, {37, 20, 9}, {40, 20, 6}, {40, 5, 4}});
  }
  ExpectReplayAlike();
}

// A line across the piece through (x, y), along x.
void SymbolCommandTest_Line(SymbolCommandTest& t, const char* through) {
  t.run.Define("Sym_PallLnDist", {{P}, {P}, {P}, {V}}, 4);
  t.run.Type("0,0");
  t.run.Type("10,0");
  t.run.Type(through);
  t.run.Type("0");
  cmd::ClearCommand(t.p);
}

TEST_F(SymbolCommandTest, SymbolsMoveCopyAndGo) {
  // At negative ids too, where long use leaves the store.
  for (bool negative : {false, true}) {
    SCOPED_TRACE(negative ? "negative ids" : "positive ids");
    if (negative) {
      Fresh();
      TurnFreeList();
    }
    Rectangle();
    SymbolCommandTest_Line(*this, "0,10");
    SymbolCommandTest_Line(*this, "0,20");
    std::vector<Chain> s = Symbols();
    ASSERT_EQ(s.size(), 2u);
    const std::vector<int16_t> numbers = {s[0][0].number, s[0][1].number};
    run.Define("Sym_MoveSymbol", {{cmd::kStepSymbolVertex}, {P}}, 1);
    run.Click(40, 10);
    run.Type("40,5");
    run.Define("Sym_CopySymbol", {{cmd::kStepSymbolVertex}, {P}}, 1);
    run.Click(0, 20);
    run.Type("0,25");
    run.Click(0, 20);  // picked again: a second copy on the first
    run.Type("0,25");
    s = Symbols();
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0][0].y, 5);
    EXPECT_EQ(s[0][1].y, 5);
    EXPECT_EQ(s[0][0].number, numbers[0]) << "a moved symbol keeps its numbers";
    EXPECT_EQ(s[0][1].number, numbers[1]);
    EXPECT_EQ(s[2][0].y, 25);
    EXPECT_EQ(s[3][0].y, 25);
    EXPECT_EQ(s[2][1].value, 6);
    EXPECT_NE(s[2][1].number, 0) << "a copy of a numbered vertex is numbered";
    EXPECT_NE(s[2][1].number, s[1][1].number);
    run.Define("Sym_DelOneSymbol", {{cmd::kStepSymbolVertex}}, 1);
    run.Click(0, 5);
    s = Symbols();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0][0].y, 20);
    ExpectReplayAlike();
  }
}

TEST_F(SymbolCommandTest, DivisionPointsAlongASymbol) {
  Build({{"0,0", 1}, {"100,0", 1}, {"100,30", 1}, {"0,30", 1}});
  Select();
  SymbolCommandTest_Line(*this, "0,10");
  const auto divide = [&](const char* verb, const char* a, const char* b, const char* n) {
    run.Define(verb, {{cmd::kStepSymbolVertex}, {V}, {V}, {V}}, 1);
    run.Click(0, 10);
    run.Type(a);
    run.Type(b);
    run.Type(n);
    cmd::ClearCommand(p);
  };
  const auto points = [&] {
    std::vector<float> xs;
    const auto& l = p.layers;
    for (int16_t e = l.LayerPointFirst[8]; e != 0; e = p.store.ElemNext[e]) {
      if (p.store.ElemType[e] == store::ElemPoint) xs.push_back(p.store.ElemX[e]);
      if (e == l.LayerPointLast[8]) break;
    }
    std::sort(xs.begin(), xs.end());
    return xs;
  };
  divide("Sym_AlongDivSymbol", "10", "10", "4");
  const std::vector<float> want = {10, 30, 50, 70, 90};
  ASSERT_EQ(points().size(), want.size());
  for (size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(points()[k], want[k], 1e-3) << k;
  divide("Sym_AlongDivSymbol", "60", "50", "2");  // the ends do not fit: nothing
  EXPECT_EQ(points().size(), 5u);
  divide("Sym_AlongDivSymbol", "0", "0", "3");  // b = 0: the last on the last vertex
  EXPECT_EQ(points().size(), 9u);
  EXPECT_NEAR(points().back(), 100, 1e-3);
  ExpectReplayAlike();

  // A slanted symbol: the points lie on it, 10 apart along it.
  Fresh();
  Build({{"0,0", 1}, {"100,0", 1}, {"100,100", 1}, {"0,100", 1}});
  Select();
  run.Define("Sym_PallLnDist", {{P}, {P}, {P}, {V}}, 4);
  run.Type("0,0");
  run.Type("30,40");
  run.Type("0,0");
  run.Type("0");
  cmd::ClearCommand(p);
  const std::vector<Chain> line = Symbols();
  ASSERT_EQ(line.size(), 1u);
  ASSERT_EQ(line[0].size(), 2u);
  run.Define("Sym_AlongDivSymbol", {{cmd::kStepSymbolVertex}, {V}, {V}, {V}}, 1);
  run.Click(line[0][0].x, line[0][0].y);
  run.Type("10");
  run.Type("0");
  run.Type("1");
  cmd::ClearCommand(p);
  std::vector<std::array<float, 2>> at;
  for (int16_t e = p.layers.LayerPointFirst[8]; e != 0; e = p.store.ElemNext[e]) {
    if (p.store.ElemType[e] == store::ElemPoint) at.push_back({p.store.ElemX[e], p.store.ElemY[e]});
    if (e == p.layers.LayerPointLast[8]) break;
  }
  ASSERT_EQ(at.size(), 2u);
  const Vertex& a = line[0][0];
  const float ux = (line[0][1].x - a.x) / 125, uy = (line[0][1].y - a.y) / 125;  // 0,0 to 75,100
  EXPECT_NEAR(at[0][0], a.x + 10 * ux, 1e-3);
  EXPECT_NEAR(at[0][1], a.y + 10 * uy, 1e-3);
  EXPECT_NEAR(at[1][0], line[0][1].x, 1e-3);
  EXPECT_NEAR(at[1][1], line[0][1].y, 1e-3);
}

TEST_F(SymbolCommandTest, AMirroredHalfClosesAlongTheMirrorLine) {
  Rectangle();
  const auto mirror = [&](float kx, float ky) {
    run.Define("Sym_MirrorPartPcs", {{P}, {P}, {K}});
    run.Type("20,-5");
    run.Type("20,35");
    run.Click(kx, ky);
  };
  mirror(0, 30);   // the left half onto the right
  mirror(40, 0);   // the right half onto the left
  {
    SCOPED_TRACE("a mirror line beside the piece");
    const std::string before = store::DumpStore(p);
    const std::vector<std::string> journal = Journal();
    run.Define("Sym_MirrorPartPcs", {{P}, {P}, {K}});
    run.Type("60,-5");
    run.Type("60,35");
    run.Click(0, 30);
    cmd::ClearCommand(p);
    EXPECT_EQ(store::DumpStore(p), before);
    EXPECT_EQ(Journal(), journal);
  }
  const std::vector<Chain> s = Symbols();
  ASSERT_EQ(s.size(), 2u);
  const auto expect = [](const Chain& c, std::vector<std::array<float, 2>> want) {
    ASSERT_EQ(c.size(), want.size());
    for (size_t k = 0; k < want.size(); ++k) {
      EXPECT_NEAR(c[k].x, want[k][0], 1e-4) << k;
      EXPECT_NEAR(c[k].y, want[k][1], 1e-4) << k;
      EXPECT_EQ(c[k].value, k == 0 ? 0 : 6) << k;
    }
  };
  expect(s[0], {{40, 0}, {20, 0}, {20, 30}, {40, 30}, {40, 0}});
  expect(s[1], {{20, 30}, {20, 0}, {0, 0}, {0, 30}, {20, 30}});
  ExpectReplayAlike();
}

// A replay whose picked side point is no longer found (a damaged journal,
// a point gone) mirrors no half of its own choosing: it draws nothing.
TEST_F(SymbolCommandTest, AMirrorWhosePickedPointIsGoneMirrorsNothing) {
  Rectangle();
  run.Define("Sym_MirrorPartPcs", {{P}, {P}, {K}});
  run.Type("20,-5");
  run.Type("20,35");
  run.Click(0, 30);
  ASSERT_EQ(Symbols().size(), 1u);
  std::string recorded = "7,4,4";
  for (const char* gone : {"7,0,99", "7,9,99"}) {
    SCOPED_TRACE(gone);
    RewriteJournal(recorded, gone);
    recorded = gone;
    replay.Regenerate();
    EXPECT_EQ(Symbols().size(), 0u);
  }
}

TEST_F(SymbolCommandTest, OtherThingsBecomeSymbols) {
  // At negative ids too, where long use leaves the store.
  for (bool negative : {false, true}) {
    SCOPED_TRACE(negative ? "negative ids" : "positive ids");
    if (negative) {
      Fresh();
      TurnFreeList();
    }
    Build({{"50,0", 1}, {"60,0", 1}, {"60,10", 1}});
    Rectangle();
    // Another piece: its points, and it goes.
    run.Define("Sym_ChnPcs", {{cmd::kStepElementPair, "06 Sm Sgm"}}, 1);
    run.Click(55, 0);
    cmd::ClearCommand(p);
    std::vector<Chain> s = Symbols();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].size(), 4u);
    EXPECT_EQ(s[0][0].x, 50);
    EXPECT_EQ(p.layers.LayerObjectFirst[8], p.layers.LayerObjectLast[8]) << "one piece left";
    ExpectReplayAlike();

    // Notches of codes 0, 7 and 0, 9: circles round their first points.
    const int16_t h = Piece();
    p.store.CurrentObject = h;
    const auto notch = [&](float x, float y, float value) {
      store::AddObjectVertex(p, store::ElemNotchVertex, x, y, value, 0);
    };
    notch(10, 10, 0);
    notch(12, 10, 7);
    notch(30, 10, 0);
    notch(30, 13, 9);
    run.Define("Sym_ChnNotch", {{cmd::kStepNotchVertex}}, 1);
    run.Click(12, 10);
    run.Click(30, 13);
    s = Symbols();
    ASSERT_EQ(s.size(), 3u);
    const struct {
      size_t points;
      float cx, cy, r;
    } kCircles[] = {{13, 10, 10, 2}, {17, 30, 10, 3}};
    for (size_t k = 0; k < 2; ++k) {
      SCOPED_TRACE(k);
      const Chain& c = s[k + 1];
      const auto& w = kCircles[k];
      ASSERT_EQ(c.size(), w.points);
      EXPECT_EQ(c[0].value, 0);
      EXPECT_NEAR(c[0].x, w.cx + w.r, 1e-4);
      for (size_t i = 0; i < 13; ++i)
        EXPECT_NEAR(std::hypot(c[i].x - w.cx, c[i].y - w.cy), w.r, 1e-4) << i;
      EXPECT_NEAR(c[12].x, w.cx + w.r, 1e-4) << "closed";
    }
    EXPECT_EQ(s[2][13].value, 9);
    EXPECT_NEAR(s[2][14].x, 27, 1e-4);
    EXPECT_EQ(s[2][15].value, 9);
    EXPECT_NEAR(s[2][16].y, 7, 1e-4);
    EXPECT_EQ(store::SectionEnd(p.store, h, 3), 0) << "the notches are gone";
  }
}

// A notch's strokes become the symbol's strokes: its lines drawn lines,
// a negative code a move, whatever pen the notch drew it with.
TEST_F(SymbolCommandTest, ANotchsLinesBecomeDrawnSymbolLines) {
  const struct {
    const char* name;
    std::vector<float> notch;  // the codes after the notch's first point
    std::vector<float> symbol;
  } kCases[] = {
      {"an I", {1}, {0, 6}},
      {"a T", {1, 3}, {0, 6, 6}},
      {"a line of code 4", {4}, {0, 6}},
      {"a move between lines", {1, -1, 1}, {0, 6, 9, 6}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Rectangle();
    p.store.CurrentObject = Piece();
    const auto notch = [&](float x, float y, float value) {
      store::AddObjectVertex(p, store::ElemNotchVertex, x, y, value, 0);
    };
    notch(10, 0, 0);
    for (size_t k = 0; k < c.notch.size(); ++k)
      notch(10 + 2 * static_cast<float>(k % 2), 3 * static_cast<float>(k + 1), c.notch[k]);
    run.Define("Sym_ChnNotch", {{cmd::kStepNotchVertex}}, 1);
    run.Click(10, 3);
    const std::vector<Chain> s = Symbols();
    ASSERT_EQ(s.size(), 1u);
    ASSERT_EQ(s[0].size(), c.symbol.size());
    for (size_t k = 0; k < c.symbol.size(); ++k) {
      EXPECT_EQ(s[0][k].value, c.symbol[k]) << k;
      EXPECT_NEAR(s[0][k].y, 3 * static_cast<float>(k), 1e-4) << k;
    }
    EXPECT_EQ(store::SectionEnd(p.store, Piece(), 3), 0) << "the notch is gone";
  }
}

// "Sym_TextAlongLn1" with the piece-text window's three steps: one record
// for the whole text, centred on the line 10 mm inside, and a leader with
// an arrow from each control point.
TEST_F(SymbolCommandTest, ATextAlongTheLineWithItsLeaders) {
  p.settings.UnitFactor = 1;
  Build({{"0,0", 1}, {"100,0", 1}, {"100,30", 1}, {"0,30", 1}});
  Select();
  const auto pieceTexts = [&] { return PieceTexts(); };
  const size_t before = pieceTexts().size();  // the piece's own name and texts
  const float records = p.geomutil.Texts.TextStoreCount;
  run.Define("Sym_TextAlongLn1", {{K}, {K, "", "Not Same Prev. 1Pt"}, {T}}, 3);
  run.Click(0, 0);
  run.Click(100, 0);
  run.Type("ABCD");
  std::vector<Vertex> texts = pieceTexts();
  texts.erase(texts.begin(), texts.begin() + static_cast<std::ptrdiff_t>(before));
  // The text, then each leader: its start (0) and six vertices that draw
  // it (-1, the arrow -2); 12 leader vertices draw.
  ASSERT_EQ(texts.size(), 15u);
  EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](const Vertex& v) { return v.value < 0; }), 12);
  ASSERT_GT(texts[0].value, 0);
  EXPECT_EQ(geomutil::ReadTextRecord(p, texts[0].value), "ABCD'`10'`0'`40'`5");
  EXPECT_EQ(texts[0].x, 40);
  EXPECT_EQ(texts[0].y, 5);
  const float want[][3] = {{0, 0, 0},    {0, 10, -1},  {8, 10, -1},   {16, 10, -1},  {24, 10, -1},
                           {32, 10, -1}, {40, 10, -2}, {100, 0, 0},   {100, 10, -1}, {92, 10, -1},
                           {84, 10, -1}, {76, 10, -1}, {68, 10, -1},  {60, 10, -2}};
  for (size_t k = 0; k + 1 < texts.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(texts[k + 1].x, want[k][0], 1e-4);
    EXPECT_NEAR(texts[k + 1].y, want[k][1], 1e-4);
    EXPECT_EQ(texts[k + 1].value, want[k][2]);
  }
  // The arrow of the second leader points at the end of the last character.
  // A replay writes the text anew from where the text store stood.
  const std::string live = store::DumpStore(p);
  for (int pass = 0; pass < 2; ++pass) {
    p.geomutil.Texts.TextStoreCount = records;
    replay.Regenerate();
    EXPECT_EQ(store::DumpStore(p), live) << pass;
  }
}

// "TextAlongLn" writes one record a character, each standing where the
// character starts, the first leader after the first character; a text
// ending in "=" gets its formula's value, and a text too long for the line
// gets narrower characters so that it and two widths of margin fit.
TEST_F(SymbolCommandTest, ATextAlongTheLineOneRecordACharacter) {
  p.settings.UnitFactor = 1;
  Build({{"0,0", 1}, {"100,0", 1}, {"100,30", 1}, {"0,30", 1}});
  Select();
  const float records = p.geomutil.Texts.TextStoreCount;
  const struct {
    const char* typed;
    std::vector<std::string> records;  // each character's, in the piece's order
  } kCases[] = {
      {"AB", {"A'`10'`0'`45'`5", "B'`10'`0'`50'`5"}},
      {"12", {"1'`10'`0'`45'`5", "2'`10'`0'`50'`5"}},  // no "=": a number stays as typed
      {"2+3=", {"2'`10'`0'`37.5'`5", "+'`10'`0'`42.5'`5", "3'`10'`0'`47.5'`5", "='`10'`0'`52.5'`5",
                "5'`10'`0'`57.5'`5"}},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", {}},  // 15 units with the margins: 100 / 15 wide
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.typed);
    const size_t before = PieceTexts().size();
    run.Define("Sym_TextAlongLn", {{K}, {K, "", "Not Same Prev. 1Pt"}, {T}}, 3);
    run.Click(0, 0);
    run.Click(100, 0);
    run.Type(c.typed);
    std::vector<Vertex> texts = PieceTexts();
    texts.erase(texts.begin(), texts.begin() + static_cast<std::ptrdiff_t>(before));
    std::vector<std::string> records;
    std::vector<size_t> at;
    for (size_t k = 0; k < texts.size(); ++k)
      if (texts[k].value > 0) records.push_back(geomutil::ReadTextRecord(p, texts[k].value)), at.push_back(k);
    const std::string typed = c.typed;
    const size_t n = typed.size() + (typed.back() == '=' ? 1 : 0);
    ASSERT_EQ(records.size(), n);
    ASSERT_EQ(texts.size(), n + 14) << "and two leaders of seven vertices";
    EXPECT_EQ(at[1], 8u) << "the first leader after the first character";
    EXPECT_EQ(texts[1].x, 0);
    EXPECT_EQ(texts[1].y, 0) << "from the first control point";
    EXPECT_EQ(texts[7].value, -2) << "the first leader's arrow";
    EXPECT_EQ(texts[7].x, texts[0].x) << "at the first character";
    EXPECT_EQ(texts.back().value, -2) << "the second leader's arrow";
    EXPECT_NEAR(texts.back().x, 100 - texts[0].x, 1e-3) << "at the end of the last character";
    if (!c.records.empty()) {
      EXPECT_EQ(records, c.records);
    } else {
      const float w = 100.0f / 15;
      for (size_t k = 0; k < n; ++k) {
        EXPECT_NEAR(texts[at[k]].x, 50 - 6.5f * w + w / 2 * static_cast<float>(k), 1e-3) << k;
        EXPECT_NEAR(texts[at[k]].y, 10 - w / 2, 1e-3) << k;
      }
    }
  }
  // A replay writes the texts anew from where the text store stood.
  const std::string live = store::DumpStore(p);
  p.geomutil.Texts.TextStoreCount = records;
  replay.Regenerate();
  EXPECT_EQ(store::DumpStore(p), live);
}

// A line round a corner of the piece, 50 + 30 long 10 mm inside: the
// characters past the corner turn with the line and stand beside its
// second side, and the leaders run along both sides to the text's ends,
// each from its own control point; the line turns either way.
TEST_F(SymbolCommandTest, ATextAlongTheLineTurnsRoundACorner) {
  p.settings.UnitFactor = 1;
  Build({{"0,0", 1}, {"60,0", 1}, {"60,40", 1}, {"0,40", 1}});
  Select();
  struct Want {
    float x, y, value;
    const char* record;  // a character's, "" for a leader's vertex
  };
  // A leader: its control point, the line's end, four steps of a fifth of
  // the margin along the line, the arrow at the text's end.
  const struct {
    std::array<float, 4> clicks;
    std::vector<Want> texts;
  } kCases[] = {
      {{0, 0, 60, 40},
       {{40, 35, 1, "A'`10'`180'`40'`35"},
        {60, 40, 0, ""}, {60, 30, -1, ""}, {56, 30, -1, ""}, {52, 30, -1, ""}, {48, 30, -1, ""}, {44, 30, -1, ""},
        {40, 30, -2, ""},
        {35, 35, 2, "B'`10'`180'`35'`35"}, {30, 35, 3, "C'`10'`180'`30'`35"}, {25, 35, 4, "D'`10'`180'`25'`35"},
        {20, 35, 5, "E'`10'`180'`20'`35"}, {15, 35, 6, "F'`10'`180'`15'`35"},
        {5, 30, 7, "G'`10'`270'`5'`30"}, {5, 25, 8, "H'`10'`270'`5'`25"},  // past the corner at (10, 30)
        {0, 0, 0, ""}, {10, 0, -1, ""}, {10, 4, -1, ""}, {10, 8, -1, ""}, {10, 12, -1, ""}, {10, 16, -1, ""},
        {10, 20, -2, ""}}},
      {{60, 0, 0, 40},
       {{55, 20, 1, "A'`10'`90'`55'`20"},
        {60, 0, 0, ""}, {50, 0, -1, ""}, {50, 4, -1, ""}, {50, 8, -1, ""}, {50, 12, -1, ""}, {50, 16, -1, ""},
        {50, 20, -2, ""},
        {55, 25, 2, "B'`10'`90'`55'`25"},
        {50, 35, 3, "C'`10'`180'`50'`35"}, {45, 35, 4, "D'`10'`180'`45'`35"}, {40, 35, 5, "E'`10'`180'`40'`35"},
        {35, 35, 6, "F'`10'`180'`35'`35"}, {30, 35, 7, "G'`10'`180'`30'`35"}, {25, 35, 8, "H'`10'`180'`25'`35"},
        {0, 40, 0, ""}, {0, 30, -1, ""}, {4, 30, -1, ""}, {8, 30, -1, ""}, {12, 30, -1, ""}, {16, 30, -1, ""},
        {20, 30, -2, ""}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.clicks[0]);
    const size_t before = PieceTexts().size();
    run.Define("Sym_TextAlongLn", {{K}, {K, "", "Not Same Prev. 1Pt"}, {T}}, 3);
    run.Click(c.clicks[0], c.clicks[1]);
    run.Click(c.clicks[2], c.clicks[3]);
    run.Type("ABCDEFGH");
    std::vector<Vertex> texts = PieceTexts();
    texts.erase(texts.begin(), texts.begin() + static_cast<std::ptrdiff_t>(before));
    ASSERT_EQ(texts.size(), c.texts.size());
    for (size_t k = 0; k < texts.size(); ++k) {
      SCOPED_TRACE(k);
      EXPECT_NEAR(texts[k].x, c.texts[k].x, 1e-4);
      EXPECT_NEAR(texts[k].y, c.texts[k].y, 1e-4);
      if (c.texts[k].value > 0) {
        EXPECT_EQ(geomutil::ReadTextRecord(p, texts[k].value), c.texts[k].record);
      } else {
        EXPECT_EQ(texts[k].value, c.texts[k].value);
      }
    }
  }
}

// The control points of a curve symbol edited: they keep their numbers, a
// free move is journaled against the neighbours (-3) or as an offset (-2).
TEST_F(SymbolCommandTest, ACurveSymbolEditedThroughItsControlPoints) {
  p.settings.CurveSectionCount = 4;  // generated points between the control points
  Rectangle();
  seams::PressSymbolButton(p, "Curve");
  drafting::PressCurveWindowButton(p, "DigiPoly");
  for (const char* at : {"5,10", "15,20", "25,10", "35,20"}) run.Type(at);
  drafting::PressCurveWindowButton(p, "ExitPoly");
  run.Type("Y");
  const auto controls = [&] {
    std::vector<Vertex> c;
    const std::vector<Chain> s = Symbols();
    if (s.empty()) return c;
    for (const Vertex& v : s[0])
      if (v.value != 1) c.push_back(v);
    return c;
  };
  std::vector<Vertex> c = controls();
  ASSERT_EQ(c.size(), 4u);
  const std::vector<int16_t> numbers = {c[0].number, c[1].number, c[2].number, c[3].number};
  for (int16_t n : numbers) EXPECT_NE(n, 0);
  const auto lines = [&] { return Journal().size(); };
  // A position clicked with no snap.
  const auto Free = [&](float x, float y) {
    const int16_t kept = p.viewScale.SnapMode;
    p.viewScale.SnapMode = 0;
    run.Click(x, y);
    p.viewScale.SnapMode = kept;
  };

  // An inner point moved to a free position: -21 and -3 before the command.
  run.Define("Sym_ModifySymbol3", {{cmd::kStepSymbolVertex}, {P}}, 1);
  run.Click(15, 20);
  Free(15, 24);
  cmd::ClearCommand(p);
  c = controls();
  ASSERT_EQ(c.size(), 4u);
  EXPECT_NEAR(c[1].y, 24, 1e-3);
  for (size_t k = 0; k < 4; ++k) EXPECT_EQ(c[k].number, numbers[k]) << k;
  auto tail = From("-3,");
  ASSERT_GE(tail.size(), 2u);
  EXPECT_EQ(tail[0], "-3,5,10,25,10") << "the neighbours";
  EXPECT_EQ(tail[1].substr(0, 21), "0,\"Sym_ModifySymbol3\"");
  EXPECT_EQ(From("-21,").size() > 0, true);

  // The last point: its offset.
  run.Define("Sym_ModifySymbol3", {{cmd::kStepSymbolVertex}, {P}}, 1);
  run.Click(35, 20);
  Free(37, 21);
  cmd::ClearCommand(p);
  EXPECT_EQ(From("-2,")[0], "-2,2,1");
  EXPECT_NEAR(controls().back().x, 37, 1e-3);

  // A point inserted after the second: the others keep their numbers.
  const size_t before = lines();
  run.Define("Sym_InsertSymbol", {{cmd::kStepSymbolVertex}, {P}}, 1);
  run.Click(15, 24);
  Free(20, 18);
  cmd::ClearCommand(p);
  EXPECT_GT(lines(), before);
  c = controls();
  ASSERT_EQ(c.size(), 5u);
  EXPECT_EQ(c[0].number, numbers[0]);
  EXPECT_EQ(c[1].number, numbers[1]);
  EXPECT_EQ(c[3].number, numbers[2]);
  EXPECT_EQ(c[4].number, numbers[3]);
  EXPECT_NE(c[2].number, 0);
  for (int16_t n : numbers) EXPECT_NE(c[2].number, n) << "the new point takes a new number";

  // A smooth point made a corner; then removed.
  run.Define("Sym_AlterVtxSymbol", {{cmd::kStepSymbolVertex}}, 1);
  run.Click(20, 18);
  cmd::ClearCommand(p);
  EXPECT_EQ(controls()[2].value, 6);
  run.Define("Sym_DelPtSymbol", {{cmd::kStepSymbolVertex}}, 1);
  run.Click(20, 18);
  cmd::ClearCommand(p);
  c = controls();
  ASSERT_EQ(c.size(), 4u);
  for (size_t k = 0; k < 4; ++k) EXPECT_EQ(c[k].number, numbers[k]) << k;
  ExpectReplayAlike();

  // A generated point is no control point: nothing changes. The pick of a
  // symbol vertex offers only numbered ones, so the command is given it.
  Select();
  ASSERT_NE(p.store.CurrentObject, 0);
  const std::string drawing = store::DumpStore(p);
  const std::vector<std::string> journal = Journal();
  const Chain line = Symbols().at(0);
  int16_t generated = 0;
  const store::ElementStore& st = p.store;
  for (int16_t e = store::ServiceElement(st, Piece(), 4); e != store::ObjectEnd(st, Piece()) && generated == 0;) {
    e = st.ElemNext[e];
    if (st.ElemType[e] == store::ElemSymbolVertex && st.ElemValue[e] == 1) generated = e;
  }
  ASSERT_NE(generated, 0);
  // Nor is a vertex that is no symbol's, as a journal whose symbol has gone gives it.
  const int16_t outline = store::SectionEnd(st, Piece(), 1);
  for (const int16_t picked : {generated, outline}) {
    for (const char* verb : {"DelPtSymbol", "AlterVtxSymbol", "ModifySymbol3", "InsertSymbol"}) {
      SCOPED_TRACE(verb);
      cmd::ClearCommand(p);
      auto& r = p.command.record;
      r.CommandName = std::string("Sym_") + verb, r.CommandPrefix = "Sym", r.CommandVerb = verb;
      r.CommandDone = 0;
      p.command.input.StepElement[0] = picked;
      p.command.input.StepX[1] = 30, p.command.input.StepY[1] = 25;
      seams::RunSeamNotchSymbolCommand(p);
      EXPECT_EQ(r.CommandDone, 0);
      EXPECT_EQ(store::DumpStore(p).substr(store::DumpStore(p).find('\n')), drawing.substr(drawing.find('\n')));
    }
  }
  cmd::ClearCommand(p);
  EXPECT_EQ(Symbols().at(0).size(), line.size());
  EXPECT_EQ(Journal(), journal);
}

// The older names of the move: "ModifySymbol" journals the symbol's two
// ends as the reference points, the others the neighbours; "ModifySymbol2"
// moves the vertices in place, keeping their numbers (a curve of four
// sections a span, or the four typed points alone), the other two draw
// the symbol anew, numbered anew. Each replays alike.
TEST_F(SymbolCommandTest, TheOlderCurveEditNamesMoveThePointToo) {
  const struct {
    const char* verb;
    const char* reference;
    bool inPlace;
    int16_t sections;
    size_t moved;  // the moved point's place in the symbol
  } kNames[] = {
      {"Sym_ModifySymbol", "-3,5,10,35,20", false, 4, 4},
      {"Sym_ModifySymbol1", "-3,5,10,25,10", false, 4, 4},
      {"Sym_ModifySymbol2", "-3,5,10,25,10", true, 4, 4},
      {"Sym_ModifySymbol2", "-3,5,10,25,10", true, 1, 1},
  };
  for (const auto& n : kNames) {
    SCOPED_TRACE(std::string(n.verb) + " " + std::to_string(n.sections));
    Fresh();
    p.settings.CurveSectionCount = n.sections;
    Rectangle();
    seams::PressSymbolButton(p, "Curve");
    drafting::PressCurveWindowButton(p, "DigiPoly");
    for (const char* at : {"5,10", "15,20", "25,10", "35,20"}) run.Type(at);
    drafting::PressCurveWindowButton(p, "ExitPoly");
    run.Type("Y");
    const Chain was = Symbols().at(0);
    run.Define(n.verb, {{cmd::kStepSymbolVertex}, {P}}, 1);
    run.Click(15, 20);
    const int16_t kept = p.viewScale.SnapMode;
    p.viewScale.SnapMode = 0;
    run.Click(15, 24);
    p.viewScale.SnapMode = kept;
    cmd::ClearCommand(p);
    const std::vector<Chain> s = Symbols();
    ASSERT_EQ(s.size(), 1u);
    ASSERT_EQ(s[0].size(), was.size());
    EXPECT_NEAR(s[0][n.moved].x, 15, 1e-3);
    EXPECT_NEAR(s[0][n.moved].y, 24, 1e-3);
    EXPECT_EQ(s[0][n.moved].value, 5);
    EXPECT_NEAR(s[0].back().x, 35, 1e-3) << "the ends stay";
    EXPECT_NEAR(s[0].front().x, 5, 1e-3);
    const auto tail = From("-3,");
    ASSERT_FALSE(tail.empty());
    EXPECT_EQ(tail[0], n.reference);
    for (size_t k = 0; k < was.size(); ++k) {
      if (n.inPlace) EXPECT_EQ(s[0][k].number, was[k].number) << k;
      else if (was[k].number != 0) EXPECT_NE(s[0][k].number, was[k].number) << k;
    }
    ExpectReplayAlike();
  }
}

// A corner of a symbol moved freely keeps its place against its neighbours
// in every size: the line parallel at A runs (0, 1) - (39, 1) - (39, 30) in
// the base size and (0, 3) - (37, 3) - (37, 30) in the third; the corner
// moved to (34, 5) there stands where the turn and scale that take one
// pair of neighbours onto the other put it.
TEST_F(SymbolCommandTest, AFreeMoveKeepsItsPlaceAgainstTheNeighboursOfEachSize) {
  Rectangle();
  Parallel("Sym_ParallelCrv-1", {0, 0}, {40, 30}, "A");
  run.Define("Sym_ModifySymbol3", {{cmd::kStepSymbolVertex}, {P}}, 1);
  run.Click(39, 1);
  p.viewScale.SnapMode = 0;
  run.Click(34, 5);
  cmd::ClearCommand(p);
  ASSERT_EQ(From("-3,").at(0), "-3,0,1,39,30");
  const struct {
    int16_t size;
    std::array<float, 6> chain;  // the three points
  } kSizes[] = {
      {1, {0, 1, 34, 5, 39, 30}},
      {3, {0, 3, 32.0762f, 6.48179f, 37, 30}},
  };
  for (const auto& c : kSizes) {
    SCOPED_TRACE(c.size);
    p.sizeTable.CurrentSize = c.size;
    replay.Regenerate();
    const std::vector<Chain> symbols = Symbols();
    ASSERT_EQ(symbols.size(), 1u);
    ASSERT_EQ(symbols[0].size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
      EXPECT_NEAR(symbols[0][k].x, c.chain[2 * k], 1e-3) << k;
      EXPECT_NEAR(symbols[0][k].y, c.chain[2 * k + 1], 1e-3) << k;
    }
  }
}

// The first point of a curve symbol moved, the vertices moved in place:
// the symbol starts where the point was put, its vertices keep their
// numbers, and the replay puts it there again.
TEST_F(SymbolCommandTest, AMovedFirstPointStartsTheSymbolThere) {
  p.settings.CurveSectionCount = 4;
  Rectangle();
  seams::PressSymbolButton(p, "Curve");
  drafting::PressCurveWindowButton(p, "DigiPoly");
  for (const char* at : {"5,10", "15,20", "25,10", "35,20"}) run.Type(at);
  drafting::PressCurveWindowButton(p, "ExitPoly");
  run.Type("Y");
  const Chain was = Symbols().at(0);
  run.Define("Sym_ModifySymbol3", {{cmd::kStepSymbolVertex}, {P}}, 1);
  run.Click(5, 10);
  p.viewScale.SnapMode = 0;
  run.Click(3, 12);
  cmd::ClearCommand(p);
  const std::vector<Chain> s = Symbols();
  ASSERT_EQ(s.size(), 1u);
  ASSERT_EQ(s[0].size(), was.size());
  EXPECT_NEAR(s[0].front().x, 3, 1e-3);
  EXPECT_NEAR(s[0].front().y, 12, 1e-3);
  EXPECT_NEAR(s[0].back().x, 35, 1e-3) << "the other end stays";
  for (size_t k = 0; k < was.size(); ++k) EXPECT_EQ(s[0][k].number, was[k].number) << k;
  ExpectReplayAlike();
}

// A symbol of two strokes keeps its move between them when a point of the
// second is removed.
TEST_F(SymbolCommandTest, AStrokesMoveStaysWhenAPointAfterItGoes) {
  Rectangle();
  p.store.CurrentObject = Piece();
  const auto notch = [&](float x, float y, float value) {
    store::AddObjectVertex(p, store::ElemNotchVertex, x, y, value, 0);
  };
  notch(10, 0, 0);
  notch(10, 3, 1);
  notch(12, 6, -1);  // the move to the second stroke
  notch(10, 9, 1);
  notch(12, 12, 1);
  run.Define("Sym_ChnNotch", {{cmd::kStepNotchVertex}}, 1);
  run.Click(10, 3);
  cmd::ClearCommand(p);
  ASSERT_EQ(Symbols().size(), 1u);
  run.Define("Sym_DelPtSymbol", {{cmd::kStepSymbolVertex}}, 1);
  run.Click(10, 9);
  cmd::ClearCommand(p);
  const std::vector<Chain> s = Symbols();
  ASSERT_EQ(s.size(), 1u);
  const std::array<float, 3> want[] = {{10, 0, 0}, {10, 3, 6}, {12, 6, 9}, {12, 12, 6}};
  ASSERT_EQ(s[0].size(), std::size(want));
  for (size_t k = 0; k < std::size(want); ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(s[0][k].x, want[k][0], 1e-4);
    EXPECT_NEAR(s[0][k].y, want[k][1], 1e-4);
    EXPECT_EQ(s[0][k].value, want[k][2]);
  }
}

// A pattern's lines and circles become a symbol, its arcs cut into chords
// by the settings journaled with the command (-26); the pattern goes.
TEST_F(SymbolCommandTest, APatternBecomesASymbol) {
  // At negative ids too, where long use leaves the store.
  for (bool negative : {false, true}) {
    SCOPED_TRACE(negative ? "negative ids" : "positive ids");
    if (negative) {
      Fresh();
      TurnFreeList();
    }
    Rectangle();
    const int16_t piece = p.store.CurrentObject;
    store::BeginObject(p, store::KindPattern);
    const int16_t pattern = p.store.CurrentObject;
    const auto vertex = [&](int16_t type, float x, float y, float value) {
      float v = value;
      const int16_t e = store::AddObjectVertex(p, type, x, y, v, 0);
      p.store.ElemValue[e] = value;
    };
    vertex(store::ElemOutlineVertex, 100, 100, 0);
    vertex(store::ElemOutlineVertex, 110, 100, 1);
    vertex(store::ElemCircleVertex, 120, 120, 5);
    vertex(store::ElemArcVertex, 140, 100, 10);  // a quarter from 0 to 90 degrees
    vertex(store::ElemArcVertex, 0, 90, -1);
    geomutil::UpdateObjectBounds(p, pattern);
    p.store.CurrentObject = piece;
    p.drafting.ArcStepMode = 2;  // k chords
    p.drafting.ArcStepValue = 8;
    run.Define("Sym_ChnPat", {{cmd::kStepElementPair, "04 Sm Sgm Ac Arc Cir"}}, 1);
    run.Click(105, 100);
    cmd::ClearCommand(p);
    const std::vector<Chain> s = Symbols();
    ASSERT_EQ(s.size(), 3u) << "the line, and the circle and the arc each from its own start";
    ASSERT_EQ(s[0].size(), 2u);
    EXPECT_EQ(s[0][1].value, 6);
    ASSERT_EQ(s[1].size(), 9u) << "eight chords";
    for (const Vertex& v : s[1]) EXPECT_NEAR(std::hypot(v.x - 120, v.y - 120), 5, 1e-4);
    ASSERT_GE(s[2].size(), 2u);
    for (const Vertex& v : s[2]) EXPECT_NEAR(std::hypot(v.x - 140, v.y - 100), 10, 1e-4);
    EXPECT_NEAR(s[2].front().x, 150, 1e-4);
    EXPECT_NEAR(s[2].back().y, 110, 1e-4) << "the arc ends at its own end";
    EXPECT_EQ(p.store.CurrentObject, piece);
    EXPECT_EQ(p.layers.LayerObjectFirst[8], p.layers.LayerObjectLast[8]) << "the pattern is gone";
    const auto tail = From("-26,");
    ASSERT_GE(tail.size(), 2u);
    EXPECT_EQ(tail[0], "-26,45,0.5,0,2,8");
    EXPECT_EQ(tail[1].substr(0, 14), "0,\"Sym_ChnPat\"");
  }
}

// "Connect" and "Extract" at the outline point nearest the pick, on the
// piece's inner side whichever way it was drawn: the half circles of 10 and
// 6 mm and the chevrons, in millimetres and with a 10 cm unit.
TEST_F(SymbolCommandTest, ConnectAndExtractMarksAtTheOutlinePoint) {
  const struct {
    const char* verb;
    float unit;
    std::vector<std::array<float, 3>> marks;  // x, y, pen of the first, middle and last point of each stroke
  } kCases[] = {
      {"Sym_Connect", 1, {{30, 0, 0}, {20, 10, 6}, {10, 0, 6}, {26, 0, 9}, {20, 6, 6}, {14, 0, 6}}},
      {"Sym_Connect", 10, {{21, 0, 0}, {20, 1, 6}, {19, 0, 6}, {20.6f, 0, 9}, {20, 0.6f, 6}, {19.4f, 0, 6}}},
      {"Sym_Extract", 1, {{30, 0, 0}, {20, 10, 6}, {10, 0, 6}, {26, 0, 9}, {20, 6, 6}, {14, 0, 6}}},
  };
  for (const auto& c : kCases) {
    for (const bool clockwise : {false, true}) {
      SCOPED_TRACE(std::string(c.verb) + " " + std::to_string(c.unit) + (clockwise ? " clockwise" : ""));
      Fresh();
      p.settings.UnitFactor = c.unit;
      if (clockwise) Build({{"0,0", 1}, {"0,30", 1}, {"40,30", 1}, {"40,0", 1}});
      else Build({{"0,0", 1}, {"40,0", 1}, {"40,30", 1}, {"0,30", 1}});
      Select();
      run.Define(c.verb, {{P}}, 1);
      run.Type("20,0");
      cmd::ClearCommand(p);
      const std::vector<Chain> s = Symbols();
      ASSERT_EQ(s.size(), 1u);
      const Chain& m = s[0];
      const size_t outer = std::string(c.verb) == "Sym_Connect" ? 11 : 3;
      ASSERT_EQ(m.size(), outer + (outer == 11 ? 7 : 3));
      const std::array<size_t, 6> at = {0, outer / 2, outer - 1, outer, outer + (m.size() - outer) / 2, m.size() - 1};
      for (size_t k = 0; k < at.size(); ++k) {
        EXPECT_NEAR(m[at[k]].x, c.marks[k][0], 1e-3) << k;
        EXPECT_NEAR(m[at[k]].y, c.marks[k][1], 1e-3) << k;
        EXPECT_EQ(m[at[k]].value, c.marks[k][2]) << k;
      }
      ExpectReplayAlike();
    }
  }
}

// A text turned into a symbol of the piece: its strokes captured as drawn,
// the text gone, the piece current and the replay making the same.
TEST_F(SymbolCommandTest, ATextBecomesASymbolOfItsStrokes) {
  // At negative ids too, where long use leaves the store.
  for (bool negative : {false, true}) {
    SCOPED_TRACE(negative ? "negative ids" : "positive ids");
    if (negative) {
      Fresh();
      TurnFreeList();
    }
    drafting::RegisterDrawers(p);
    drafting::RegisterTextRecords(p);
    auto& st = p.settings;
    st.PieceStyleFont.FaceName = "DejaVu Sans";
    st.TextDirection = 0, st.TextCharSpacing = 0.2f, st.TextLineSpacing = 0.5f;
    st.TextWidth = 5, st.TextHeight = 7, st.TextAngle = 0;
    st.TextKind = 0;  // an outline font: its contours are the strokes
    const int16_t text = EnteredText("10,10", {"L"});
    ASSERT_EQ(p.store.ElemType[text], store::KindText);
    Rectangle();
    const int16_t piece = Piece();
    ASSERT_EQ(p.store.CurrentObject, piece);
    EXPECT_EQ(TextToSymbol(text), 1);
    EXPECT_EQ(p.store.CurrentObject, piece);
    EXPECT_EQ(p.layers.LayerObjectFirst[8], piece) << "the text is gone";
    const std::vector<Chain> s = Symbols();
    ASSERT_FALSE(s.empty());
    size_t points = 0;
    for (const Chain& c : s) points += c.size();
    EXPECT_GE(points, 3u) << "the L's two strokes";
    for (const Chain& c : s)
      for (const Vertex& v : c) {
        EXPECT_GE(v.x, 9.9f);
        EXPECT_LE(v.x, 20);
      }
    ExpectReplayAlike();
  }
}

// A text of a single stroke (one character of a stroke font of one line
// a character) becomes a symbol of that one line.
TEST_F(SymbolCommandTest, AOneStrokeTextBecomesASymbolLine) {
  drafting::RegisterDrawers(p);
  drafting::RegisterTextRecords(p);
  geomutil::StrokeFont& font = p.geomutil.Stroke;
  font.Read = true;
  font.A.assign(static_cast<size_t>(geomutil::kLastStrokeCode - geomutil::kFirstStrokeCode + 1) *
                    geomutil::kStrokeRecordsPerCode,
                0);
  font.B = font.A;
  for (size_t first = 0; first < font.A.size(); first += geomutil::kStrokeRecordsPerCode) {
    font.A[first] = 2;  // a move to the origin, a line to (22, 18): the whole cell
    font.A[first + 1] = -1;
    font.A[first + 2] = 22;
    font.B[first + 2] = 18;
  }
  auto& st = p.settings;
  st.TextDirection = 0, st.TextCharSpacing = 0.2f, st.TextLineSpacing = 0.5f;
  st.TextWidth = 5, st.TextHeight = 7, st.TextAngle = 0;
  st.TextKind = 1;
  const int16_t text = EnteredText("10,10", {"L"});
  ASSERT_EQ(p.store.ElemType[text], store::KindText);
  Rectangle();
  const int16_t piece = Piece();
  EXPECT_EQ(TextToSymbol(text), 1);
  EXPECT_EQ(p.layers.LayerObjectFirst[8], piece) << "the text is gone";
  const std::vector<Chain> s = Symbols();
  ASSERT_EQ(s.size(), 1u);
  ASSERT_EQ(s[0].size(), 2u);
  EXPECT_EQ(s[0][0].value, 0);
  EXPECT_EQ(s[0][1].value, 6);
  EXPECT_GT(s[0][1].x, s[0][0].x);
  EXPECT_GT(s[0][1].y, s[0][0].y);
}

// A text of more strokes than one capture holds stays a text: message
// 263, nothing added, nothing journaled.
TEST_F(SymbolCommandTest, ATextTooLongForASymbolStaysAText) {
  drafting::RegisterDrawers(p);
  drafting::RegisterTextRecords(p);
  auto& st = p.settings;
  st.PieceStyleFont.FaceName = "DejaVu Sans";
  st.TextDirection = 0, st.TextCharSpacing = 0.2f, st.TextLineSpacing = 0.5f;
  st.TextWidth = 1, st.TextHeight = 1, st.TextAngle = 0;
  st.TextKind = 0;
  const int16_t text = EnteredText("1,1", std::vector<std::string>(12, std::string(40, '@')));
  ASSERT_EQ(p.store.ElemType[text], store::KindText);
  Rectangle();
  const std::string before = store::DumpStore(p);
  const std::vector<std::string> journal = Journal();
  messages.clear();
  cmd::ClearCommand(p);
  auto& r = p.command.record;
  r.CommandName = "Sym_ChnText";
  r.StepCount = 1;
  r.StepKinds[0] = cmd::kStepElementPair;
  p.command.input.StepPickObject[0] = text;
  cmd::BeginCommand(p);
  cmd::ExecuteCommand(p);
  EXPECT_EQ(r.CommandDone, 0);
  cmd::ClearCommand(p);
  EXPECT_EQ(messages, std::vector<int16_t>{seams::kMsgTextTooLongForSymbol});
  EXPECT_EQ(store::DumpStore(p), before);
  EXPECT_EQ(Journal(), journal);
}

// Verbs of no command are done and change nothing.
TEST_F(SymbolCommandTest, UnknownVerbsAreDoneAndUnbuiltOnesRefuse) {
  Rectangle();
  const struct {
    const char* name;
    bool refused;
  } kVerbs[] = {{"Sym_MergeSymbol", false}, {"Sym_Nothing", false}};
  for (const auto& v : kVerbs) {
    SCOPED_TRACE(v.name);
    const auto drawing = [&] {
      const std::string d = store::DumpStore(p);
      return d.substr(d.find('\n'));  // without the layer's command count
    };
    const std::string before = drawing();
    const std::vector<std::string> journal = Journal();
    messages.clear();
    cmd::ClearCommand(p);
    p.command.record.CommandName = v.name;
    p.command.record.StepCount = 0;
    cmd::BeginCommand(p);
    cmd::ExecuteCommand(p);
    EXPECT_EQ(drawing(), before);
    EXPECT_EQ(Journal().size(), journal.size() + (v.refused ? 0 : 1)) << "done verbs are journaled as they stand";
    EXPECT_EQ(messages, v.refused ? std::vector<int16_t>{135} : std::vector<int16_t>{});
  }
}

}  // namespace
