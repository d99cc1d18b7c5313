// The automatic lay: what each rule changes, and what every lay keeps: no
// overlaps, every piece inside the frame, "Continue" moving nothing laid,
// "Optimal" never longer than "Start Lay", one result for one input, and a
// laid marker that survives its file.
#include <gtest/gtest.h>

#include <polyclipping/clipper.hpp>

#include <chrono>
#include <functional>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/tools_implementation.h"
#include "marker/command/assortment.h"
#include "marker/command/auto_lay.h"
#include "marker/files/assort_flags.h"
#include "marker/files/garments.h"
#include "marker/files/marker_file.h"
#include "marker/files/piece_set.h"
#include "marker/placement/placement.h"
#include "marker/program.h"
#include "testing/exact_lay.h"
#include "testing/sanitized.h"
#include "marker/shell/hand_placing.h"
#include "marker/command/tests/command_fixture.h"
#include "marker/shell/toolbars.h"
#include "platform/ui_test_backend.h"

namespace {

using protamsu::testing::kSanitized;

using namespace commandtest;
namespace files = marker::files;
namespace placement = marker::placement;
namespace ui = platform::ui;

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(PROTAMSU_FIXTURE_DIR) + "/garments/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct AutoLay : CommandFixture {
  vorlix::ToolsImplementation tools;

  void SetUp() override {
    CommandFixture::SetUp();
    // Under the sanitizer a lay tries a few orders only; what it keeps is
    // checked as fully.
    if (kSanitized) p.autoLay.OrderTrials = 4;
    // "Start Lay" lays by its rows alone unless a case asks for its search.
    p.autoLay.StartRounds = 0;
    // Under the sanitizer every allocation traces its stack, and the exact
    // fill allocates at every place it tries: there only its own cases lay
    // by it.
    if (kSanitized) p.autoLay.ExactFill = 0;
  }

  // The shirt garments in sizes M and L, `garments` of each, on a fabric 30
  // wide; the stock shows line 1.
  void Load(int16_t garments = 2) {
    InstallWords('e');
    p.tools = &tools;
    for (const char* f : {"Shirt.Gar", "ShirtM.Gam", "ShirtL.Gam"}) Put(std::string("Gar/") + f, Fixture(f));
    t.windows.ExpectFile("C:\\ProTamsu\\Gar\\Shirt.Gar");
    files::LoadGarmentsIntoMarker(p);
    p.pieces.Code(1).CodeAssortCount = garments;
    p.pieces.Code(2).CodeAssortCount = garments;
    ASSERT_TRUE(RunAssortment(p));
    p.pieces.CurrentStyleCode = 1;
    p.fabric.FabricWidth = 30;
    p.fabric.MarkerLengthLimit = 16000;  // 160 m in cm, as Vudo sets it
    marker::view::ResetMarkerFrame(p);
    messages.shown.clear();
  }

  // A command of the window: its keyword and typed steps, run as the
  // engine runs it after the last step.
  void Run(const std::string& keyword, std::vector<std::string> typed = {}) {
    MarkerStepTable& s = p.steps;
    s.MarkerCommandKeyword = keyword;
    for (size_t k = 0; k < typed.size(); ++k) {
      s.Text[k + 1] = typed[k];
      s.Value[k + 1] = static_cast<float>(std::atof(typed[k].c_str()));
    }
    RunAutoMarkCommand(p);
    s.MarkerCommandKeyword.clear();
  }

  // Every piece back to the stock first (the rules stay), then "Start
  // Lay": the whole set laid, as "Start Lay" keeps what lies.
  void StartLayAnew() {
    p.steps.MarkerCommandKeyword = "Auto_StartLay";
    marker::shell::ReleaseAllPieces(p);
    Run("Auto_StartLay");
  }

  // A piece's place, turn and mirror; one laid there by hand.
  struct Spot {
    float x = 0, y = 0, angle = 0;
    int16_t mirror = 0;
    bool operator==(const Spot&) const = default;
  };
  Spot SpotOf(int16_t k) {
    const files::MarkerPiece& mp = p.pieces.Piece(k);
    return {mp.PosX, mp.PosY, mp.PieceAngle, mp.MirrorFlags};
  }
  void LayByHand(int16_t k, const Spot& at) {
    files::MarkerPiece& mp = p.pieces.Piece(k);
    mp.PosX = at.x, mp.PosY = at.y, mp.PieceAngle = at.angle, mp.MirrorFlags = at.mirror, mp.LaidFlag = 1;
    placement::DecodePieceNumber(p, k);
    p.pieces.SlotStock(p.pieces.CurrentPieceSlot, p.pieces.CurrentPieceLine) -= 1;
    placement::PlacePieceGeometry(p, k);
  }

  // Every distance between a vertex of a and one of b, as they lie: equal
  // before and after means the two moved as one rigid block.
  std::vector<float> VertexDistances(int16_t a, int16_t b) {
    std::vector<float> d;
    const files::PointStore& s = p.pieces.MarkerPointStore;
    const files::MarkerPiece &pa = p.pieces.Piece(a), &pb = p.pieces.Piece(b);
    for (int32_t i = 0; i < pa.OutlineCount; ++i)
      for (int32_t j = 0; j < pb.OutlineCount; ++j) {
        const size_t u = files::PointStore::At(pa.FirstPoint + i), v = files::PointStore::At(pb.FirstPoint + j);
        d.push_back(std::hypot(s.PlacedX[u] - s.PlacedX[v], s.PlacedY[u] - s.PlacedY[v]));
      }
    return d;
  }

  int Laid() {
    int n = 0;
    for (int16_t k = 1; k <= p.pieces.MarkerPieceCount; ++k) n += p.pieces.Piece(k).LaidFlag != 0 ? 1 : 0;
    return n;
  }

  // Every laid piece inside the fabric and no pair overlapping.
  void ExpectSound() {
    int16_t all = 0, mode = 0;
    placement::FindPieceOverlaps(p, all, mode);
    EXPECT_EQ(p.overlaps.Count, 0);
    for (int16_t k = 1; k <= p.pieces.MarkerPieceCount; ++k) {
      const files::MarkerPiece& mp = p.pieces.Piece(k);
      if (mp.LaidFlag == 0) continue;
      EXPECT_GE(mp.PlacedYMin, 0) << k;
      EXPECT_LE(mp.PlacedYMax, p.fabric.FabricWidth) << k;
      EXPECT_GE(mp.PlacedXMin, 0) << k;
      EXPECT_GT(mp.PosX, 0) << k;
      EXPECT_GT(mp.PosY, 0) << k;
      EXPECT_LT(mp.PosY, p.fabric.FabricWidth) << k;
    }
  }

  // The same judged by exact polygon intersection (Clipper, on integers
  // of a millionth of a unit), not the program's own test: no two laid
  // pieces share more than 1e-5 of the smaller one's area, and every
  // outline lies inside the fabric.
  void ExpectExactlySound(const std::string& when) {
    // A push moves in single precision: it may end a float's step past an edge.
    for (const std::string& fault : protamsu::testing::ExactLayFaults(p, 1e-6 * p.fabric.FabricWidth, 1e-5))
      ADD_FAILURE() << when << ": " << fault;
  }

  // The outlines, each its own kind in stock once, on a fabric 60 wide
  // whose length limit is a thousand widths.
  using Outline = std::vector<std::pair<float, float>>;
  void SetPieces(const std::vector<Outline>& outlines, bool turnable) {
    auto& m = p.pieces;
    InstallWords('e');
    p.fabric.FabricWidth = 60;
    p.fabric.MarkerLengthLimit = 60000;
    const int16_t count = static_cast<int16_t>(outlines.size());
    int32_t slot = files::kFirstGarmentSlot;
    for (int16_t n = 1; n <= count; ++n) {
      files::MarkerPiece& mp = m.Piece(n);
      const Outline& pts = outlines[static_cast<size_t>(n - 1)];
      mp.FirstPoint = slot;
      mp.OutlineCount = static_cast<int16_t>(pts.size() + 1);
      mp.XMin = mp.YMin = 1e9f, mp.XMax = mp.YMax = -1e9f;
      for (size_t k = 0; k <= pts.size(); ++k) {
        const auto [x, y] = pts[k % pts.size()];
        const size_t at = files::PointStore::At(slot++);
        m.MarkerPointStore.SourceX[at] = x, m.MarkerPointStore.SourceY[at] = y, m.MarkerPointStore.PointKind[at] = 1;
        mp.XMin = std::min(mp.XMin, x), mp.XMax = std::max(mp.XMax, x);
        mp.YMin = std::min(mp.YMin, y), mp.YMax = std::max(mp.YMax, y);
      }
      m.SlotStock(n, 1) = 1;
    }
    m.MarkerPieceCount = m.GarmentPieceCount = count;
    m.AssortLineCount = 1;
    m.Line(1).LinePieceCount = count;
    m.Line(1).LineGarmentCount = 1;
    m.CurrentStyleCode = 1;
    for (int16_t n = 1; n <= count; ++n) placement::PlacePieceGeometry(p, n);
    placement::ComputePieceAreaPerimeter(p, 0);
    marker::view::ResetMarkerFrame(p);
    p.autoLay.Prepared = 1;
    if (turnable)
      for (int16_t n = 1; n <= count; ++n) p.autoLay.TurnMode(n, 1) = marker::placement::kAutoTurnMay180;
    p.shell.settings.FixDirection = 180;
  }

  // `count` random outlines, convex and deeply notched, of radius 2 to 12.
  void RandomPieces(uint32_t seed, int16_t count, bool turnable) {
    auto next = [&] {
      seed = seed * 1103515245u + 12345u;
      return static_cast<float>((seed >> 8) % 10000) / 10000.0f;
    };
    std::vector<Outline> outlines;
    for (int16_t n = 1; n <= count; ++n) {
      const int points = 4 + static_cast<int>(next() * 14);
      const float r = 2 + next() * 10, squash = 0.5f + next();
      Outline& pts = outlines.emplace_back();
      for (int k = 0; k < points; ++k) {
        const float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(points);
        const float rr = r * (0.35f + 0.65f * next());
        pts.emplace_back(rr * std::cos(a), rr * std::sin(a) * squash);
      }
    }
    SetPieces(outlines, turnable);
  }

  // Pieces first, first + every, ... of line 1 back in stock, for "Continue".
  void BackToStock(int16_t first, int16_t every) {
    for (int16_t k = first; k <= p.pieces.MarkerPieceCount; k = static_cast<int16_t>(k + every)) {
      files::MarkerPiece& mp = p.pieces.Piece(k);
      mp.LaidFlag = 0, mp.PosX = mp.PosY = 0;
      placement::PlacePieceGeometry(p, k);
      p.pieces.SlotStock(k, 1) = 1;
    }
  }

  // After the user pushed range group a, b to the edges: "Start Lay"
  // keeps every laid piece where it lies and lays the stock; "Optimal" lays the group again
  // as its block where it `fits` (its members as they lay to each other,
  // where `placed` expects, every piece laid, no notice, the lay sound),
  // else both stay in stock with the notice of two.
  void LayGroupAgain(int16_t a, int16_t b, bool fits, const std::function<void()>& placed) {
    const files::MarkerPiece &pa = p.pieces.Piece(a), &pb = p.pieces.Piece(b);
    const float dx = pb.PosX - pa.PosX, dy = pb.PosY - pa.PosY;
    {
      SCOPED_TRACE("Start Lay");
      std::vector<std::string> laid;
      auto spots = [&] {
        std::vector<std::string> out;
        for (int16_t k = 1; k <= p.pieces.MarkerPieceCount; ++k) {
          const files::MarkerPiece& mp = p.pieces.Piece(k);
          if (mp.LaidFlag != 0 && (laid.empty() || !laid[static_cast<size_t>(k - 1)].empty()))
            out.push_back(std::to_string(mp.PosX) + "," + std::to_string(mp.PosY) + "," + std::to_string(mp.PieceAngle));
          else out.emplace_back();
        }
        return out;
      };
      laid = spots();
      Run("Auto_StartLay");
      EXPECT_EQ(spots(), laid);
    }
    for (const char* lay : {"Optimal"}) {
      SCOPED_TRACE(lay);
      messages.shown.clear();
      Optimal();
      if (!fits) {
        EXPECT_EQ(pa.LaidFlag, 0);
        EXPECT_EQ(pb.LaidFlag, 0);
        EXPECT_EQ(Laid(), p.pieces.MarkerPieceCount - 2);
        ASSERT_EQ(messages.Numbers(), std::vector<int16_t>{marker::words::kMkMsgAutoInStock});
        EXPECT_EQ(messages.shown[0].second, "2");
        return;  // in stock it is no block: the next lay lays its pieces alone
      }
      EXPECT_EQ(Laid(), p.pieces.MarkerPieceCount);
      EXPECT_TRUE(messages.shown.empty());
      EXPECT_NEAR(pb.PosX - pa.PosX, dx, 1e-3);
      EXPECT_NEAR(pb.PosY - pa.PosY, dy, 1e-3);
      placed();
      ExpectSound();
      ExpectExactlySound(lay);
    }
  }

  // "Optimal" as its button starts it, "N" to its first question.
  void Optimal() {
    MarkerStepTable& s = p.steps;
    s.MarkerCommandKeyword = "Auto_Optimal";
    s.StepCount = 0;
    p.autoLay.OptimalPassCount = 0;
    ExecuteMarkerCommand(p);
    if (s.StepCount >= 1) run->Type("N");
  }

  std::string Places() {
    std::string out;
    for (int16_t k = 1; k <= p.pieces.MarkerPieceCount; ++k) {
      const files::MarkerPiece& mp = p.pieces.Piece(k);
      out += std::to_string(mp.PosX) + "," + std::to_string(mp.PosY) + "," + std::to_string(mp.PieceAngle) + ";";
    }
    return out;
  }
};

TEST_F(AutoLay, StartLayLaysEveryPieceSoundlyWithoutUndo) {
  Load();
  const int16_t total = p.pieces.MarkerPieceCount;
  ASSERT_EQ(total, 32);
  p.pieces.MarkerModified = 0;
  p.placing.Undo.StepsBack = 3;
  p.pieces.CurrentMarkerPiece = 5;  // a piece picked before the lay
  p.selection.Count = 1;
  p.selection.Pieces[1] = 5;
  Run("Auto_StartLay");
  EXPECT_EQ(Laid(), total);
  ExpectSound();
  EXPECT_EQ(p.pieces.MarkerModified, 1);
  // The lay moved every piece: none is left picked for the next command.
  EXPECT_EQ(p.pieces.CurrentMarkerPiece, 0);
  EXPECT_EQ(p.selection.Count, 0);
  EXPECT_EQ(p.placing.Undo.StepsBack, 0);
  EXPECT_EQ(p.placing.Undo.UndoPosition, 0);
  EXPECT_GT(p.fabric.Efficiency, 60);
  EXPECT_TRUE(messages.shown.empty());
  for (int16_t s = 1; s <= p.pieces.Line(1).LinePieceCount; ++s) EXPECT_EQ(p.pieces.SlotStock(s, 1), 0) << s;
  // The same input lays the same marker.
  const std::string first = run->Dump();
  StartLayAnew();
  EXPECT_TRUE(run->Dump() == first);
}

// The pieces of slot `slot` of each line: their angles, and whether laid.
struct SlotState {
  std::vector<float> angles;
  int laid = 0, pieces = 0;
};
std::map<std::pair<int, int>, SlotState> Slots(marker::Program& p) {
  std::map<std::pair<int, int>, SlotState> out;
  for (int16_t k = 1; k <= p.pieces.MarkerPieceCount; ++k) {
    placement::DecodePieceNumber(p, k);
    SlotState& st = out[{p.pieces.CurrentPieceLine, p.pieces.CurrentPieceSlot}];
    const files::MarkerPiece& mp = p.pieces.Piece(k);
    ++st.pieces;
    if (mp.LaidFlag == 0) continue;
    ++st.laid;
    st.angles.push_back(mp.PieceAngle);
  }
  return out;
}

TEST_F(AutoLay, EachRuleChangesTheLayAsItSays) {
  Load(1);
  // Slots of a shirt: 1, 2 fronts (area 40 in M), 3 to 6 backs (48), 7, 8
  // sleeves (9); stock picture n shows slot n.
  const struct {
    const char* name;
    int16_t fix;  // "Fix Direction"
    std::vector<std::pair<const char*, std::vector<std::string>>> commands;
    // per (line, slot) the angles allowed to laid pieces, and whether laid
    std::map<std::pair<int, int>, std::vector<float>> angles;
    std::vector<std::pair<int, int>> inStock;
  } kCases[] = {
      {"no rule: every piece at its stock turn", 0, {}, {{{1, 1}, {0}}, {{2, 7}, {0}}}, {}},
      {"Revers(Fix) on line 1 only", 0, {{"Auto_ReverFix", {"N", "1"}}}, {{{1, 1}, {180}}, {{2, 1}, {0}}}, {}},
      {"Revers(Fix) for every size", 0, {{"Auto_ReverFix", {"Y", "1"}}}, {{{1, 1}, {180}}, {{2, 1}, {180}}}, {}},
      {"Revers(180) may turn", 0, {{"Auto_Rever180", {"Y", "3"}}}, {{{1, 3}, {0, 180}}, {{1, 1}, {0}}}, {}},
      {"Rotation at +a and -a", 0, {{"Auto_Rotation", {"N", "7", "90"}}}, {{{1, 7}, {0, 90, 270}}, {{2, 7}, {0}}}, {}},
      {"Rot.(Fix) always at +a", 0, {{"Auto_RotFix", {"Y", "7", "90"}}}, {{{1, 7}, {90}}, {{2, 7}, {90}}}, {}},
      {"Fix 180 refuses a quarter turn", 180, {{"Auto_RotFix", {"Y", "7", "90"}}}, {{{1, 7}, {0}}}, {}},
      {"Fix 180 keeps a half turn", 180, {{"Auto_ReverFix", {"Y", "7"}}}, {{{1, 7}, {180}}}, {}},
      {"Fix All refuses every turn", 360, {{"Auto_ReverFix", {"Y", "1"}}}, {{{1, 1}, {0}}}, {}},
      {"Release clears the turns", 0, {{"Auto_ReverFix", {"Y", "1"}}, {"Auto_ReleaseRt", {}}}, {{{1, 1}, {0}}}, {}},
      {"No Laying keeps a kind in stock", 0, {{"Auto_NoLay", {"7"}}, {"Auto_NoLay", {"8"}}}, {}, {{1, 7}, {1, 8}, {2, 7}, {2, 8}}},
      // In L the fronts are as large as the backs: equal areas go by slot.
      {"Large Only lays the largest kinds", 0, {{"Auto_LargeOnly", {"4"}}}, {}, {{1, 1}, {1, 2}, {1, 7}, {1, 8}, {2, 5}, {2, 6}, {2, 7}, {2, 8}}},
      {"Release clears the kind rules", 0, {{"Auto_NoLay", {"7"}}, {"Auto_ReleaseCd", {}}}, {}, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    p.shell.settings.FixDirection = c.fix;
    Run("Auto_ReleaseRt");
    Run("Auto_ReleaseCd");
    for (const auto& [keyword, typed] : c.commands) Run(keyword, typed);
    StartLayAnew();
    ExpectSound();
    const auto slots = Slots(p);
    for (const auto& [at, want] : c.angles)
      for (float a : slots.at(at).angles)
        EXPECT_NE(std::find(want.begin(), want.end(), a), want.end()) << "line " << at.first << " slot " << at.second << " angle " << a;
    for (const auto& [at, st] : slots) {
      const bool stays = std::find(c.inStock.begin(), c.inStock.end(), at) != c.inStock.end();
      EXPECT_EQ(st.laid, stays ? 0 : st.pieces) << "line " << at.first << " slot " << at.second;
    }
    // Pieces a rule leaves out are no misfit: no notice.
    EXPECT_TRUE(messages.shown.empty());
    messages.shown.clear();
  }
}

// Relay takes every piece off the fabric and, as it does, the automatic
// lay's rules: a box says so, and only then. Answered No it changes
// nothing, and the next lay keeps the rules; after a Yes a rule set again
// holds for the next lay.
TEST_F(AutoLay, RelayTellsItReleasesTheRulesAndANoKeepsThemForTheNextLay) {
  Load(1);
  const int16_t yes = ui::kAnswerYes, no = ui::kAnswerNo;
  // Slots of a shirt: 1, 2 fronts, 3 to 6 backs, 7, 8 sleeves.
  const struct {
    const char* name;
    std::vector<std::pair<const char*, std::vector<std::string>>> commands;
    std::function<bool()> holds;  // whether the lay on the fabric keeps the rule
  } kRules[] = {
      {"Rot.(Fix)", {{"Auto_RotFix", {"Y", "7", "90"}}},
       [&] { return Slots(p)[{1, 7}].angles == std::vector<float>{90} && Slots(p)[{2, 7}].angles == std::vector<float>{90}; }},
      {"Revers(Fix)", {{"Auto_ReverFix", {"N", "1"}}}, [&] { return Slots(p)[{1, 1}].angles == std::vector<float>{180}; }},
      {"No Laying", {{"Auto_NoLay", {"7"}}}, [&] { return Slots(p)[{1, 7}].laid == 0 && Slots(p)[{2, 7}].laid == 0; }},
      {"Large Only", {{"Auto_LargeOnly", {"4"}}}, [&] { return Slots(p)[{1, 8}].laid == 0 && Slots(p)[{1, 1}].laid == 0; }},
      {"ReArrange", {{"Auto_ReArrange", {"7", "1"}}}, [&] { return p.autoLay.ReArrange.size() == 1; }},
      {"a range group", {}, [&] { return p.ranges.Count == 1; }},
  };
  auto relay = [&](int16_t answer) {
    messages.shown.clear();
    messages.answer = answer;
    ui::test::ClickMenu(t.ui, run->Window(), "Relay");
    messages.answer = 0;
  };
  for (const auto& r : kRules) {
    for (const int16_t answer : {no, yes}) {
      SCOPED_TRACE(std::string(r.name) + (answer == yes ? ", Yes" : ", No"));
      Run("Auto_ReleaseRt");
      Run("Auto_ReleaseCd");
      Run("Auto_ReleaseGp");
      for (const auto& [keyword, typed] : r.commands) Run(keyword, typed);
      StartLayAnew();
      if (r.commands.empty()) {
        p.ranges.Count = 1;
        p.ranges.Groups[1][0] = 2, p.ranges.Groups[1][1] = 1, p.ranges.Groups[1][2] = 2;
      }
      ASSERT_TRUE(r.holds());
      const std::string before = run->Dump();
      relay(answer);
      if (answer == no) {
        EXPECT_EQ(messages.Numbers(), std::vector<int16_t>{marker::words::kMkMsgRelay});
        EXPECT_EQ(run->Dump(), before) << "No changes nothing";
        EXPECT_TRUE(AutoLayRulesSet(p));
        StartLayAnew();
        EXPECT_TRUE(r.holds()) << "the next lay keeps the rule";
        continue;
      }
      EXPECT_EQ(messages.Numbers(), (std::vector<int16_t>{marker::words::kMkMsgRelay, marker::words::kMkMsgAutoRulesReleased}));
      EXPECT_EQ(Laid(), 0);
      EXPECT_FALSE(AutoLayRulesSet(p)) << "the box told the truth";
      // Set again, the rule holds for the next lay.
      for (const auto& [keyword, typed] : r.commands) Run(keyword, typed);
      if (r.commands.empty()) continue;
      Run("Auto_StartLay");
      EXPECT_TRUE(r.holds()) << "a rule set after Relay";
    }
  }
  // With no rule set Relay says nothing more than its question.
  Run("Auto_ReleaseRt");
  Run("Auto_ReleaseCd");
  Run("Auto_StartLay");
  relay(yes);
  EXPECT_EQ(messages.Numbers(), std::vector<int16_t>{marker::words::kMkMsgRelay});
  EXPECT_EQ(Laid(), 0);
  messages.shown.clear();
}

TEST_F(AutoLay, ReArrangeLaysAKindFirst) {
  Load(1);
  // Room for one column of backs: by area the backs come first and the
  // sleeves of slot 7 find no room; moved to the first place they all lie.
  p.fabric.MarkerLengthLimit = 8.5f;
  auto sleevesLaid = [&] { return Slots(p)[{1, 7}].laid + Slots(p)[{2, 7}].laid; };
  Run("Auto_StartLay");
  EXPECT_LT(sleevesLaid(), 2);
  Run("Auto_ReArrange", {"7", "1"});
  StartLayAnew();
  EXPECT_EQ(sleevesLaid(), 2);
  ExpectSound();
}

// "Continue" lays the stock about what lies (without a search that moves
// nothing laid), then improves the whole lay: never longer than the lay it
// started from, never an overlap; Escape keeps the best lay it showed. On
// these shirts the search's first shorter lay has two pieces lying along
// each other a little too deep, a lay that is never shown or kept.
TEST_F(AutoLay, ContinueLaysTheStockThenImprovesTheLayAndKeepsItsBestAtEscape) {
  Load(1);
  auto layAllBut3And4 = [&] {
    Run("Auto_NoLay", {"3"});
    Run("Auto_NoLay", {"4"});
    Run("Auto_StartLay");
    Run("Auto_ReleaseCd");
  };
  layAllBut3And4();
  std::map<int16_t, std::vector<float>> before;
  for (int16_t k = 1; k <= p.pieces.MarkerPieceCount; ++k) {
    const files::MarkerPiece& mp = p.pieces.Piece(k);
    if (mp.LaidFlag != 0) before[k] = {mp.PosX, mp.PosY, mp.PieceAngle};
  }
  ASSERT_EQ(before.size(), 12u);  // slots 3 and 4 of each line stay
  const float seconds = p.autoLay.SearchSeconds;
  p.autoLay.SearchSeconds = 0;  // no search: the stock alone
  Run("Auto_ContiLay");
  EXPECT_EQ(Laid(), p.pieces.MarkerPieceCount);
  for (const auto& [k, at] : before) {
    const files::MarkerPiece& mp = p.pieces.Piece(k);
    EXPECT_EQ((std::vector<float>{mp.PosX, mp.PosY, mp.PieceAngle}), at) << k;
  }
  ExpectExactlySound("after the stock alone");
  const float stockOnly = p.fabric.UsedLength;
  // With its search, from the same lay.
  p.autoLay.SearchSeconds = seconds;
  layAllBut3And4();
  Run("Auto_ContiLay");
  EXPECT_EQ(Laid(), p.pieces.MarkerPieceCount);
  EXPECT_LT(p.fabric.UsedLength, stockOnly);
  ExpectExactlySound("after Continue");
  // Nothing in stock: the lay as it lies is improved, or stays.
  const float laid = p.fabric.UsedLength;
  Run("Auto_ContiLay");
  EXPECT_LE(p.fabric.UsedLength, laid);
  EXPECT_EQ(Laid(), p.pieces.MarkerPieceCount);
  ExpectExactlySound("after Continue on a whole lay");
  EXPECT_TRUE(messages.shown.empty());
  // Escape while the search runs with no bound but a long time, once it
  // shows a shorter lay.
  layAllBut3And4();
  p.autoLay.SearchRounds = 0;
  p.autoLay.SearchSeconds = 300;
  float shown = 0;
  std::function<void()> user = [&] {
    if (p.autoLay.Searching == 0 || !(p.fabric.UsedLength < stockOnly)) return t.windows.DuringDoEvents(user);
    shown = p.fabric.UsedLength;
    ui::test::PressKey(t.ui, run->Window().Get("FabricPict"), 27, 0);
  };
  t.windows.DuringDoEvents(user);
  const auto t0 = std::chrono::steady_clock::now();
  p.steps.MarkerCommandKeyword = "Auto_ContiLay";
  ExecuteMarkerCommand(p);
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::duration<float>(60));
  EXPECT_GT(shown, 0) << "the search showed a shorter lay";
  EXPECT_LE(p.fabric.UsedLength, shown);
  EXPECT_EQ(p.steps.MarkerCommandKeyword, "");
  EXPECT_EQ(Laid(), p.pieces.MarkerPieceCount);
  ExpectExactlySound("after Escape");
}

TEST_F(AutoLay, APieceThatFitsNowhereStaysInStockWithANotice) {
  Load(1);
  p.fabric.MarkerLengthLimit = 12;  // room for a few pieces only
  Run("Auto_StartLay");
  const int laid = Laid();
  EXPECT_GT(laid, 0);
  EXPECT_LT(laid, p.pieces.MarkerPieceCount);
  ASSERT_EQ(messages.Numbers(), std::vector<int16_t>{marker::words::kMkMsgAutoInStock});
  EXPECT_EQ(messages.shown[0].second, std::to_string(p.pieces.MarkerPieceCount - laid));
  ExpectSound();
  for (int16_t k = 1; k <= p.pieces.MarkerPieceCount; ++k)
    if (p.pieces.Piece(k).LaidFlag == 0) {
      EXPECT_EQ(p.pieces.Piece(k).PosX, 0) << k;
    }
  // Nothing to lay on: refused with its message, nothing changed.
  messages.shown.clear();
  const std::string dump = run->Dump();
  p.fabric.FabricWidth = 0;
  Run("Auto_StartLay");
  EXPECT_EQ(messages.Numbers(), std::vector<int16_t>{marker::words::kMkMsgAutoNothing});
  EXPECT_EQ(run->Dump(), dump);
}

// "Optimal" searches for one budget, and each extra pass the user takes
// searches for one more: the work the searches report grows by one
// budget's a pass taken, and not at all for a pass declined. Escape in a
// pass ends the command keeping the best lay.
TEST_F(AutoLay, OptimalAsksTwoPassesEachSearchingOneBudgetAndIsNeverLongerThanStartLay) {
  Load(kSanitized ? 1 : 2);
  p.autoLay.SearchRounds = 1;  // a budget of one round a thread
  Run("Auto_StartLay");
  const float start = p.fabric.UsedLength;
  // As the window's button starts it.
  MarkerStepTable& s = p.steps;
  s.MarkerCommandKeyword = "Auto_Optimal";
  s.Text[1] = "N";
  p.autoLay.OptimalPassCount = 0;
  ExecuteMarkerCommand(p);
  EXPECT_EQ(s.StepCount, 1);
  const int64_t budget = p.autoLay.SearchPasses;
  EXPECT_GT(budget, 0) << "the main search ran";
  const float first = p.fabric.UsedLength;
  EXPECT_EQ(run->Prompt(), "1' Try pass 1 for a shorter lay? (Y/N)");
  run->Type("Y");
  EXPECT_EQ(p.autoLay.SearchPasses, 2 * budget) << "pass 1 searched one budget more";
  EXPECT_LE(p.fabric.UsedLength, first);
  EXPECT_EQ(run->Prompt(), "1' Try pass 2 for a shorter lay? (Y/N)");
  run->Type("Y");
  EXPECT_EQ(p.autoLay.SearchPasses, 3 * budget) << "pass 2 searched one budget more";
  EXPECT_EQ(s.StepCount, 0);
  EXPECT_TRUE(s.MarkerCommandKeyword.empty());
  EXPECT_LE(p.fabric.UsedLength, start);
  EXPECT_EQ(Laid(), p.pieces.MarkerPieceCount);
  ExpectSound();
  ExpectExactlySound("after the passes");
  // "N" ends at the first question, with the one budget.
  s.MarkerCommandKeyword = "Auto_Optimal";
  p.autoLay.OptimalPassCount = 0;
  ExecuteMarkerCommand(p);
  run->Type("N");
  EXPECT_EQ(s.StepCount, 0);
  EXPECT_EQ(p.autoLay.OptimalPassCount, 1);
  EXPECT_EQ(p.autoLay.SearchPasses, budget);
  // Escape while pass 1 searches with no bound but a long time: the
  // command ends, no second question, and the lay is no longer than the
  // one before the pass.
  s.MarkerCommandKeyword = "Auto_Optimal";
  p.autoLay.OptimalPassCount = 0;
  ExecuteMarkerCommand(p);
  const float beforePass = p.fabric.UsedLength;
  p.autoLay.SearchRounds = 0;
  p.autoLay.SearchSeconds = 300;
  std::function<void()> user = [&] {
    if (p.autoLay.Searching == 0) return t.windows.DuringDoEvents(user);
    ui::test::PressKey(t.ui, run->Window().Get("FabricPict"), 27, 0);
  };
  t.windows.DuringDoEvents(user);
  const auto t0 = std::chrono::steady_clock::now();
  run->Type("Y");
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::duration<float>(60));
  EXPECT_EQ(s.StepCount, 0);
  EXPECT_TRUE(s.MarkerCommandKeyword.empty());
  EXPECT_LE(p.fabric.UsedLength, beforePass);
  EXPECT_EQ(Laid(), p.pieces.MarkerPieceCount);
  ExpectExactlySound("after Escape in a pass");
}

TEST_F(AutoLay, ARangeGroupIsLaidAsOneBlock) {
  Load(1);
  Run("Auto_StartLay");
  // Two laid pieces picked, one a click, then made a group.
  auto centre = [&](int16_t k) {
    const files::MarkerPiece& mp = p.pieces.Piece(k);
    return std::pair<float, float>{(mp.PlacedXMin + mp.PlacedXMax) / 2, (mp.PlacedYMin + mp.PlacedYMax) / 2};
  };
  p.autoLay.RangePickCount = 0;
  for (int16_t k : {int16_t{1}, int16_t{7}}) {
    const auto [x, y] = centre(k);
    p.steps.PickX[1] = x, p.steps.PickY[1] = y;
    ASSERT_TRUE(placement::PointInPlacedOutline(p, k, x, y));
    Run("Auto_StartRangeGp");
  }
  EXPECT_EQ(p.autoLay.RangePickCount, 2);
  Run("Auto_EndRangeGp");
  ASSERT_EQ(p.ranges.Count, 1);
  const files::MarkerPiece& a = p.pieces.Piece(1);
  const files::MarkerPiece& b = p.pieces.Piece(7);
  const float dx = b.PosX - a.PosX, dy = b.PosY - a.PosY;
  // A rule would turn piece 1 alone: "Start Lay" keeps what lies, and
  // "Optimal", which lays anew, lays the group as its block.
  Run("Auto_ReverFix", {"Y", "1"});
  const std::string places = Places();
  Run("Auto_StartLay");
  EXPECT_EQ(Places(), places);
  p.autoLay.SearchRounds = 1;
  Optimal();
  EXPECT_NEAR(b.PosX - a.PosX, dx, 1e-3);
  EXPECT_NEAR(b.PosY - a.PosY, dy, 1e-3);
  EXPECT_EQ(a.PieceAngle, 0);
  EXPECT_EQ(p.pieces.Piece(9).PieceAngle, 180);  // slot 1 of line 2, not in the group
  ExpectSound();
  // One pick is no group.
  messages.shown.clear();
  p.steps.PickX[1] = centre(2).first, p.steps.PickY[1] = centre(2).second;
  p.autoLay.RangePickCount = 0;
  Run("Auto_StartRangeGp");
  Run("Auto_EndRangeGp");
  EXPECT_EQ(messages.Numbers(), std::vector<int16_t>{marker::words::kMkMsgAutoRangeCount});
  EXPECT_EQ(p.ranges.Count, 1);
  Run("Auto_ReleaseGp");
  EXPECT_EQ(p.ranges.Count, 0);
}

// A range group whose members the user pushed to the fabric's two edges
// spans the whole width: "Start Lay" and "Optimal" lay it again as its
// block, at that height, its members as they lay to each other; on a
// fabric narrowed below its height it fits nowhere and stays in stock
// with the notice (and, out of the lay, lays piece by piece the next time).
TEST_F(AutoLay, ARangeGroupPushedToBothEdgesIsLaidAgainAsItsBlock) {
  const struct {
    const char* name;
    float width;  // the fabric's width at the lay again
    bool fits;
  } kCases[] = {{"the same fabric", 30, true}, {"a fabric narrower than the group", 29, false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    p = marker::Program{};
    SetUp();
    Load(1);
    p.autoLay.SearchRounds = 1;
    Run("Auto_StartLay");
    auto centre = [&](int16_t k) {
      const files::MarkerPiece& mp = p.pieces.Piece(k);
      return std::pair<float, float>{(mp.PlacedXMin + mp.PlacedXMax) / 2, (mp.PlacedYMin + mp.PlacedYMax) / 2};
    };
    // A front and a sleeve carried past the lay, made a group, and pushed
    // by the arrow keys, the front down to the edge, the sleeve up.
    p.shell.FreeDrop = 1;
    const float free = p.fabric.UsedLength + 20;
    for (const auto& [k, dx] : {std::pair{int16_t{1}, 0.0f}, std::pair{int16_t{7}, 15.0f}}) {
      const auto [x, y] = centre(k);
      run->Click(x, y);
      run->Click(free + dx, 15);
    }
    p.autoLay.RangePickCount = 0;
    for (int16_t k : {int16_t{1}, int16_t{7}}) {
      p.steps.PickX[1] = centre(k).first, p.steps.PickY[1] = centre(k).second;
      Run("Auto_StartRangeGp");
    }
    Run("Auto_EndRangeGp");
    ASSERT_EQ(p.ranges.Count, 1);
    for (const auto& [k, key] : {std::pair{int16_t{1}, ui::vk::kDown}, std::pair{int16_t{7}, ui::vk::kUp}}) {
      run->Move(centre(k).first, centre(k).second);
      ui::test::PressKey(t.ui, run->Window().Get("FabricPict"), key, 0);
    }
    const files::MarkerPiece& a = p.pieces.Piece(1);
    const files::MarkerPiece& b = p.pieces.Piece(7);
    ASSERT_NEAR(a.PlacedYMin, 0, 1e-5);
    ASSERT_NEAR(b.PlacedYMax, 30, 1e-5);
    p.fabric.FabricWidth = c.width;
    LayGroupAgain(1, 7, c.fits, [&] { EXPECT_NEAR(a.PlacedYMin, 0, 1e-5); });
  }
}

// A range group whose members the user pushed to the two ends of a bed
// is as long as the bed: "Start Lay" and "Optimal" lay it again as its
// block in that bed, the one it fits (a bed before it is too short, the
// next too narrow), inside it and apart from the others; with the bed
// shortened below its length it fits nowhere and stays in stock with the
// notice.
TEST_F(AutoLay, ARangeGroupPushedToBothEndsOfABedIsLaidAgainInIt) {
  const Outline a = {{-5, -4}, {5, -4}, {5, 4}, {-5, 4}}, b = {{-4, -4}, {4, -4}, {4, 4}, {-4, 4}};
  const Outline square = {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}};
  const struct {
    const char* name;
    float before;  // the length of a bed before the group's, 0 none
    float bed;     // the group's bed's length at the lay again
    bool fits;
  } kCases[] = {{"the first bed", 0, 25, true},
                {"the second bed", 12, 25, true},
                {"the bed shortened", 12, 24.9f, false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    p = marker::Program{};
    SetUp();
    SetPieces({a, b, square, square, square, square}, false);
    MarkerFabric& f = p.fabric;
    const int16_t bed = c.before > 0 ? 2 : 1;
    f.BedCount = static_cast<int16_t>(bed + 1);
    f.BedLength[1] = c.before, f.BedWidth[1] = 60;
    f.BedLength[bed] = 25, f.BedWidth[bed] = 60;
    f.BedLength[bed + 1] = 1000, f.BedWidth[bed + 1] = 6;
    // The two laid by hand in that bed, made a group, and pushed by the
    // arrow keys to its two ends.
    for (const auto& [k, x] : {std::pair{int16_t{1}, 8.0f}, std::pair{int16_t{2}, 18.0f}}) {
      files::MarkerPiece& mp = p.pieces.Piece(k);
      mp.PosX = c.before + x, mp.PosY = 30, mp.LaidFlag = 1;
      p.pieces.SlotStock(k, 1) = 0;
      placement::PlacePieceGeometry(p, k);
    }
    p.ranges.Count = 1;
    p.ranges.Groups[1][0] = 2, p.ranges.Groups[1][1] = 1, p.ranges.Groups[1][2] = 2;
    const files::MarkerPiece &pa = p.pieces.Piece(1), &pb = p.pieces.Piece(2);
    for (const auto& [k, key] : {std::pair{int16_t{1}, ui::vk::kLeft}, std::pair{int16_t{2}, ui::vk::kRight}}) {
      run->Move(p.pieces.Piece(k).PosX, 30);
      ui::test::PressKey(t.ui, run->Window().Get("FabricPict"), key, 0);
    }
    ASSERT_NEAR(pa.PlacedXMin, c.before, 1e-5);
    ASSERT_NEAR(pb.PlacedXMax, c.before + 25, 1e-5);
    f.BedLength[bed] = c.bed;
    LayGroupAgain(1, 2, c.fits, [&] { EXPECT_NEAR(pa.PlacedXMin, c.before, 1e-5); });
  }
}

TEST_F(AutoLay, ALaidMarkerSavedOpenedAndSavedAgainIsByteIdentical) {
  Load();
  Run("Auto_StartLay");
  t.windows.ExpectFile("C:\\ProTamsu\\Temp\\Auto.Mak");
  files::SaveMarkerFile(p);
  const std::string first = Get("Temp/Auto.Mak");
  ASSERT_FALSE(first.empty());
  const int laid = Laid();
  t.windows.ExpectFile("C:\\ProTamsu\\Temp\\Auto.Mak");
  files::OpenMarkerFile(p);
  EXPECT_EQ(Laid(), laid);  // no piece lies where the file would count it in stock
  t.windows.ExpectFile("C:\\ProTamsu\\Temp\\Again.Mak");
  files::SaveMarkerFile(p);
  EXPECT_EQ(Get("Temp/Again.Mak"), first);
}

// Random outlines, concave ones among them, and outlines that are no shape
// or do not fit the fabric: the lay never overlaps two, and what it cannot
// place stays in stock and is counted.
TEST_F(AutoLay, RandomAndBrokenOutlinesNeverOverlap) {
  auto& m = p.pieces;
  p.fabric.FabricWidth = 60;
  p.fabric.MarkerLengthLimit = 16000;
  uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<float>((seed >> 8) % 10000) / 10000.0f;
  };
  constexpr int kPieces = 40;
  int32_t slot = files::kFirstGarmentSlot;
  for (int16_t n = 1; n <= kPieces + 3; ++n) {
    files::MarkerPiece& mp = m.Piece(n);
    const int points = 5 + static_cast<int>(next() * 30);
    std::vector<std::pair<float, float>> pts;
    const float r = 2 + next() * 10;
    for (int k = 0; k < points; ++k) {
      const float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(points);
      const float rr = r * (0.35f + 0.65f * next());  // deep notches make concave pieces
      pts.emplace_back(rr * std::cos(a), rr * std::sin(a) * (0.5f + next()));
    }
    if (n == kPieces + 1) pts.assign(6, {1.0f, 1.0f});                              // no area
    if (n == kPieces + 2) pts[2].first = std::numeric_limits<float>::quiet_NaN();  // a broken point
    if (n == kPieces + 3)
      for (auto& q : pts) q.second *= 20;  // taller than the fabric
    mp.FirstPoint = slot;
    mp.OutlineCount = static_cast<int16_t>(pts.size() + 1);
    mp.XMin = mp.YMin = 1e9f, mp.XMax = mp.YMax = -1e9f;
    for (size_t k = 0; k <= pts.size(); ++k) {
      const auto [x, y] = pts[k % pts.size()];
      const size_t at = files::PointStore::At(slot++);
      m.MarkerPointStore.SourceX[at] = x, m.MarkerPointStore.SourceY[at] = y, m.MarkerPointStore.PointKind[at] = 1;
      if (std::isfinite(x)) mp.XMin = std::min(mp.XMin, x), mp.XMax = std::max(mp.XMax, x);
      mp.YMin = std::min(mp.YMin, y), mp.YMax = std::max(mp.YMax, y);
    }
    m.SlotStock(n, 1) = 1;
  }
  m.MarkerPieceCount = m.GarmentPieceCount = kPieces + 3;
  m.AssortLineCount = 1;
  m.Line(1).LinePieceCount = kPieces + 3;
  m.Line(1).LineGarmentCount = 1;
  for (int16_t n = 1; n <= m.MarkerPieceCount; ++n) placement::PlacePieceGeometry(p, n);
  placement::ComputePieceAreaPerimeter(p, 0);
  marker::view::ResetMarkerFrame(p);
  Run("Auto_StartLay");
  ExpectSound();
  EXPECT_GE(Laid(), kPieces);
  for (int16_t n = kPieces + 2; n <= kPieces + 3; ++n) EXPECT_EQ(m.Piece(n).LaidFlag, 0) << n;
  ASSERT_EQ(messages.Numbers(), std::vector<int16_t>{marker::words::kMkMsgAutoInStock});
  EXPECT_EQ(messages.shown[0].second, std::to_string(m.MarkerPieceCount - Laid()));
}


// Random outlines under each rule of the panel, judged by exact polygon
// intersection after every lay and after every push: "Start Lay",
// "Continue" on pieces put back in stock, "Optimal" with its search, and
// each laid piece pushed four ways. Every outline lies inside the fabric
// and its beds, and no two overlap beyond their allowance.
TEST_F(AutoLay, RandomOutlinesNeverOverlapAfterAnyLayOrPush) {
  enum Rule { kNone, kBeds, kAllowance, kPieceAllowances, kQuarterTurnsAndMirrors, kRangeGroup, kMatchOnSlant };
  // The length limit far beyond the lay must not loosen anything.
  const struct {
    uint32_t seed;
    float limit;
    Rule rule;
    bool sanitized;  // a case of the sanitizer build alone; a rule's runs in both
  } kCases[] = {{7u, 6e4f, kNone, false},      {99991u, 6e4f, kNone, false},
                {4242u, 6e6f, kNone, false},   {99991u, 6e6f, kNone, true},
                {515u, 6e4f, kBeds, false},    {616u, 6e4f, kAllowance, false},
                {616u, 6e4f, kPieceAllowances, false},
                {717u, 6e4f, kQuarterTurnsAndMirrors, false}, {818u, 6e4f, kRangeGroup, false},
                {919u, 6e4f, kMatchOnSlant, false}};
  for (const auto& [seed, limit, rule, sanitized] : kCases) {
    if (rule == kNone && sanitized != kSanitized) continue;
    const int16_t pieces = rule != kNone ? (kSanitized ? 8 : 12) : kSanitized ? 16 : 30;
    p = marker::Program{};
    SetUp();
    RandomPieces(seed, pieces, seed % 2 == 1 || rule == kQuarterTurnsAndMirrors);
    p.fabric.MarkerLengthLimit = limit;
    p.autoLay.SearchRounds = 2;  // a short search: what counts is the lay it leaves
    p.autoLay.StartRounds = 2;
    if (rule != kNone) p.autoLay.OrderTrials = 4;  // a rule's cases lay a few orders, each judged as fully
    std::vector<double> allowances;
    switch (rule) {
      case kBeds:
        p.fabric.BedCount = 2;
        p.fabric.BedLength[1] = 20, p.fabric.BedWidth[1] = 60;
        p.fabric.BedLength[2] = 1e4f, p.fabric.BedWidth[2] = 45;
        break;
      case kAllowance:  // every piece's, as "AllAllowOver" sets it
        p.gaps.Count = 1, p.gaps.Value[1] = 0.4f, p.gaps.PieceGapSetting = -1;
        allowances.assign(static_cast<size_t>(pieces) + 1, 0.4);
        break;
      case kPieceAllowances:  // every other piece its own, as "PcsAllowOver" sets it
        allowances.assign(static_cast<size_t>(pieces) + 1, 0);
        for (int16_t k = 1; k <= pieces; k += 2) {
          PieceGapTable& g = p.gaps;
          ++g.Count;
          g.Piece[static_cast<size_t>(g.Count)] = k, g.Value[static_cast<size_t>(g.Count)] = 0.3f + 0.1f * static_cast<float>(k % 3);
          allowances[static_cast<size_t>(k)] = g.Value[static_cast<size_t>(g.Count)];
        }
        break;
      case kQuarterTurnsAndMirrors:
        p.shell.settings.FixDirection = 90;
        for (int16_t k = 1; k <= pieces; ++k) {
          p.autoLay.TurnMode(k, 1) = marker::placement::kAutoTurnMayAngle;
          p.autoLay.TurnAngle(k, 1) = 90;
          if (k % 3 == 0) p.pieces.Piece(k).MirrorFlags = 1;
          placement::PlacePieceGeometry(p, k);
        }
        break;
      case kMatchOnSlant: {
        MatchGroupTable& t = p.match;
        t.GroupCount = 1;
        t.CodeValue[0] = 0, t.CodeValue[1] = 1 * 100 + 2;
        t.Mode[1] = 2;  // the pieces agree in x, along the slanted checks
        t.EntrySlot[1] = 1, t.EntrySlot[2] = 2;
        p.lattice.XPitch = 5;
        p.fabric.SlantMode = 1, p.fabric.SlantValue = 3;
        marker::view::ResetMarkerFrame(p);
        break;
      }
      default: break;
    }
    const std::string at = "seed " + std::to_string(seed) + " limit " + std::to_string(limit);
    auto judge = [&](const std::string& when) {
      for (const std::string& fault : protamsu::testing::ExactLayFaults(p, 1e-6 * p.fabric.FabricWidth, 1e-5, allowances))
        ADD_FAILURE() << at << " after " << when << ": " << fault;
    };
    Run("Auto_StartLay");
    EXPECT_EQ(Laid(), pieces) << at;
    judge("Start Lay");
    if (rule == kRangeGroup) {
      // Two pieces made a group as they lie: "Optimal" lays them as one block.
      p.ranges.Count = 1;
      p.ranges.Groups[1][0] = 2, p.ranges.Groups[1][1] = 1, p.ranges.Groups[1][2] = 2;
    }
    BackToStock(3, 4);
    Run("Auto_ContiLay");
    judge("Continue");
    Optimal();
    EXPECT_EQ(Laid(), pieces) << at;
    judge("Optimal");
    // A hand push gives one outline the whole allowance against the other
    // whole, which lets a sharp corner in deeper than the lay's rule:
    // pushes are judged without one.
    if (!allowances.empty()) continue;
    // The frame the pushes meet: the whole lay in view.
    p.view.MarkerFrameRect = {0, p.fabric.UsedLength + 1, 0, p.fabric.FabricWidth};
    marker::view::BuildFabricFramePiece(p);
    for (int16_t k = 1; k <= pieces; ++k)
      for (float a : {0.0f, 30.0f, 90.0f, 270.0f}) {
        p.selection.Count = 1;
        p.selection.Pieces[1] = k;
        p.pieces.CurrentMarkerPiece = k;
        const int16_t flag = p.pieces.Piece(k).LaidFlag;
        p.pieces.Piece(k).LaidFlag = 0;
        p.bump.SlidFromTouch = 0;
        placement::BumpPiece(p, a);
        p.pieces.Piece(k).LaidFlag = flag;
      }
    p.selection.Count = 0;
    p.pieces.CurrentMarkerPiece = 0;
    judge("the pushes");
  }
}

// What "Start Lay" reaches on the shirts of Load(): its first trial lays
// them at about 76 %.
constexpr float kShirtStartEfficiency = 83;

// The lay keeps its best trial: on the shirts the first trial is far from
// the best, so a lay that kept another would fall well short of this.
TEST_F(AutoLay, StartLayKeepsTheBestOfItsTrials) {
  p.autoLay.OrderTrials = -1;  // every trial, under the sanitizer too
  Load();
  Run("Auto_StartLay");
  EXPECT_GT(p.fabric.Efficiency, kShirtStartEfficiency);
}

// "Start Lay" shortens its rows' lay by a short search of fixed work, its
// trials side by side, one a thread, trial t from seed + t: the lay is
// shorter, sound, the same every time for the same threads, and the
// shortest of the lays its trials make alone. The set is the first of a
// few where a later trial's lay is the shortest, so that a lay of the
// first trial alone fails.
// A set of more pieces than the rows lay in several cuts is laid by one
// cut and stays so: no search after it unless its rounds are set, where a
// smaller set is searched.
TEST_F(AutoLay, StartLaySearchesAfterItsRowsALargeSetOnlyWithItsRoundsSet) {
  const struct {
    int16_t garments;
    int32_t rounds;
    bool searched;
  } kCases[] = {{2, -1, true}, {26, -1, false}, {26, 1, true}};  // 32 and 416 pieces
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.garments << " garments, rounds " << c.rounds);
    p = marker::Program{};
    SetUp();
    Load(c.garments);
    p.autoLay.StartRounds = c.rounds;
    int stock = 0;
    for (int16_t k = 1; k <= p.pieces.MarkerPieceCount; ++k) stock += p.pieces.Piece(k).LaidFlag == 0 ? 1 : 0;
    Run("Auto_StartLay");
    EXPECT_EQ(Laid(), stock);
    EXPECT_EQ(p.autoLay.SearchPasses > 0, c.searched);
  }
}

TEST_F(AutoLay, StartLayShortensItsRowsLayTheSameWayEachTime) {
  const int16_t pieces = 20;
  float shortest = 0, first = 0, rows = 0;
  for (const uint32_t set : {1732u, 4242u, 2718u, 1414u, 99u}) {
    RandomPieces(set, pieces, true);
    p.autoLay.StartRounds = 0;
    p.autoLay.SearchSeed = 1;
    StartLayAnew();
    rows = p.fabric.UsedLength;
    p.autoLay.StartRounds = 3;
    p.autoLay.SearchThreads = 1;
    for (uint32_t t = 0; t < 4; ++t) {
      p.autoLay.SearchSeed = 1 + t;
      StartLayAnew();
      if (t == 0) first = shortest = p.fabric.UsedLength;
      shortest = std::min(shortest, p.fabric.UsedLength);
    }
    if (shortest < first) break;
  }
  ASSERT_LT(shortest, first) << "no set where a later trial lays shorter";
  EXPECT_LT(shortest, rows * 0.995f);
  p.autoLay.SearchSeed = 1;
  p.autoLay.SearchThreads = 4;
  StartLayAnew();
  EXPECT_EQ(p.fabric.UsedLength, shortest);
  EXPECT_EQ(Laid(), pieces);
  ExpectExactlySound("after Start Lay's search");
  const std::string places = Places();
  StartLayAnew();
  EXPECT_EQ(Places(), places);
}

// "Start Lay" also lays by its exact fill and keeps it where it lays
// shorter than the rows: on the first of a few random sets where it does,
// the lay is sound, the same every time, and the same on one thread as on
// four (the fill searches its orders alike whatever the threads); on two
// beds and with an allowance its lay keeps them.
TEST_F(AutoLay, StartLayKeepsItsExactFillWhereItLaysShorterTheSameOnAnyThreads) {
  const int16_t pieces = kSanitized ? 8 : 16;
  float rows = 0, exact = 0;
  uint32_t set = 0;
  // The sets, the one where it lays shorter first.
  const std::vector<uint32_t> sets = kSanitized ? std::vector<uint32_t>{37, 23, 11} : std::vector<uint32_t>{23, 11, 37, 41, 59};
  for (const uint32_t s : sets) {
    RandomPieces(s, pieces, true);
    p.autoLay.OrderTrials = 4;  // the same lay under the sanitizer
    p.autoLay.ExactFill = 0;
    StartLayAnew();
    rows = p.fabric.UsedLength;
    p.autoLay.ExactFill = 1;
    StartLayAnew();
    exact = p.fabric.UsedLength;
    if (exact < rows) {
      set = s;
      break;
    }
  }
  ASSERT_NE(set, 0u) << "no set where the exact fill lays shorter";
  EXPECT_EQ(Laid(), pieces);
  ExpectExactlySound("the exact fill's lay");
  // Laid on the threads of the machine (four, where it has them), then on one.
  const std::string places = Places();
  p.autoLay.SearchThreads = 1;
  StartLayAnew();
  EXPECT_EQ(Places(), places) << "on one thread";
  // Its beds and allowances under the sanitizer: the fill's own tests.
  if (kSanitized) return;
  const float kBed1 = 15;
  for (const bool beds : {true, false}) {
    SCOPED_TRACE(beds ? "two beds, the second narrower" : "an allowance on every piece");
    p = marker::Program{};
    SetUp();
    RandomPieces(set, pieces, true);
    p.autoLay.OrderTrials = 4;
    p.autoLay.ExactFill = 1;
    std::vector<double> allowances;
    if (beds) {
      p.fabric.BedCount = 2;
      p.fabric.BedLength[1] = kBed1, p.fabric.BedWidth[1] = 60;
      p.fabric.BedLength[2] = 1000, p.fabric.BedWidth[2] = 45;
    } else {
      p.gaps.Count = 1, p.gaps.Value[1] = 0.4f, p.gaps.PieceGapSetting = -1;
      allowances.assign(static_cast<size_t>(pieces) + 1, 0.4);
    }
    Run("Auto_StartLay");
    EXPECT_EQ(Laid(), pieces);
    for (const std::string& fault : protamsu::testing::ExactLayFaults(p, 1e-6 * p.fabric.FabricWidth, 1e-5, allowances))
      ADD_FAILURE() << fault;
    for (int16_t k = 1; beds && k <= pieces; ++k) {
      const files::MarkerPiece& mp = p.pieces.Piece(k);
      const bool first = mp.PlacedXMax <= kBed1 && mp.PlacedYMax <= 60;
      const bool second = mp.PlacedXMin >= kBed1 && mp.PlacedYMax <= 45;
      EXPECT_TRUE(first || second) << "piece " << k;
    }
  }
}

// The search makes the lay shorter, the same seed and threads give the
// same lay, and a run ended by Escape keeps the best lay it had, sound.
TEST_F(AutoLay, OptimalSearchShortensRepeatsItselfAndStopsAtEscapeKeepingItsBest) {
  const int16_t pieces = kSanitized ? 10 : 24;
  RandomPieces(31337, pieces, true);
  // Its rows lay is tight: the search needs a few more rounds than most.
  p.autoLay.SearchRounds = 14;
  Run("Auto_StartLay");
  const float start = p.fabric.UsedLength;
  const std::string startPlaces = Places();
  Optimal();
  EXPECT_LT(p.fabric.UsedLength, start * 0.99f);
  ExpectExactlySound("after Optimal");
  const std::string first = Places();
  StartLayAnew();
  EXPECT_EQ(Places(), startPlaces);
  Optimal();
  EXPECT_EQ(Places(), first);
  // Escape while the search runs with no bound but a long time ("Optimal"
  // lays anew before it searches).
  p.autoLay.SearchRounds = 0;
  p.autoLay.SearchSeconds = 300;
  p.autoLay.SearchThreads = 2;
  const auto t0 = std::chrono::steady_clock::now();
  // The window's events while it runs: once the search shows a shorter lay
  // (the lay before it lets events run too), Escape.
  int quiet = 0;
  float shown = 0;
  std::function<void()> user = [&] {
    const bool better = p.autoLay.Searching != 0 && p.fabric.UsedLength < start;
    if (p.autoLay.Searching == 0 || (!better && ++quiet < 60)) return t.windows.DuringDoEvents(user);
    shown = p.fabric.UsedLength;
    ui::test::PressKey(t.ui, run->Window().Get("FabricPict"), 27, 0);
  };
  t.windows.DuringDoEvents(user);
  Optimal();
  // Escape ended it, not its time budget.
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::duration<float>(p.autoLay.SearchSeconds));
  EXPECT_LT(shown, start);
  EXPECT_LE(p.fabric.UsedLength, shown);
  EXPECT_EQ(p.steps.MarkerCommandKeyword, "");
  EXPECT_EQ(Laid(), pieces);
  ExpectExactlySound("after Escape");
}

// The search honours the panel's rules where the lay before it does: a
// kind that may lie at +a and -a takes those turns in the search too, and
// on a fabric with beds the last bed's pieces move within that bed (the
// beds before it stay as laid). A range group led by a mirrored piece
// turns as one rigid block: its plain member turns the other way with it.
TEST_F(AutoLay, TheSearchTurnsAsTheRulesAllowAndShortensTheLastBed) {
  const struct {
    const char* name;
    bool beds, mirroredGroup;
  } kCases[] = {{"Rotation 90 for every kind", false, false},
                {"two beds, the second narrower", true, false},
                {"Rotation 90, a group led by a mirrored piece", false, true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    p = marker::Program{};
    SetUp();
    // It shortens the rows' own lay: Start Lay's exact fill, already
    // tighter, would leave the search less to gain than it must show here.
    p.autoLay.ExactFill = 0;
    const int16_t pieces = kSanitized ? 10 : 16;
    const float kBed1 = kSanitized ? 8 : 15;  // the first bed's length: a few pieces go there
    RandomPieces(2024, pieces, false);
    if (c.beds) {
      p.fabric.BedCount = 2;
      p.fabric.BedLength[1] = kBed1, p.fabric.BedWidth[1] = 60;
      p.fabric.BedLength[2] = 1000, p.fabric.BedWidth[2] = 45;
    } else {
      p.shell.settings.FixDirection = 0;
      for (int16_t n = 1; n <= pieces; ++n) {
        p.autoLay.TurnMode(n, 1) = marker::placement::kAutoTurnMayAngle;
        p.autoLay.TurnAngle(n, 1) = 90;
      }
    }
    Run("Auto_StartLay");
    ASSERT_EQ(Laid(), pieces);
    // The two largest pieces made a group, the lower numbered (its lead)
    // mirrored and the other set beside it.
    int16_t a = 0, b = 0;
    std::vector<float> rigid;
    if (c.mirroredGroup) {
      std::vector<int16_t> bySize;
      for (int16_t k = 1; k <= pieces; ++k) bySize.push_back(k);
      std::sort(bySize.begin(), bySize.end(), [&](int16_t u, int16_t v) { return p.pieces.Piece(u).PieceArea < p.pieces.Piece(v).PieceArea; });
      const size_t n = bySize.size();
      a = std::min(bySize[n - 1], bySize[n - 2]), b = std::max(bySize[n - 1], bySize[n - 2]);
      files::MarkerPiece &pa = p.pieces.Piece(a), &pb = p.pieces.Piece(b);
      pa.MirrorFlags = 1;
      placement::PlacePieceGeometry(p, a);
      // Both where the lay ends, b beside a: the group lies clear of the rest.
      const float end = p.fabric.UsedLength + 1;
      pa.PosX += end - pa.PlacedXMin, pa.PosY += 1 - pa.PlacedYMin;
      placement::PlacePieceGeometry(p, a);
      pb.PosX += pa.PlacedXMax + 0.5f - pb.PlacedXMin, pb.PosY += pa.PlacedYMin - pb.PlacedYMin;
      placement::PlacePieceGeometry(p, b);
      p.ranges.Count = 1;
      p.ranges.Groups[1][0] = 2, p.ranges.Groups[1][1] = a, p.ranges.Groups[1][2] = b;
      placement::UpdateMarkerLength(p);
      ExpectExactlySound("the group set");
      rigid = VertexDistances(a, b);
    }
    const float start = p.fabric.UsedLength;
    std::vector<float> startAngles;
    for (int16_t k = 1; k <= pieces; ++k) startAngles.push_back(p.pieces.Piece(k).PieceAngle);
    Optimal();
    EXPECT_EQ(Laid(), pieces);
    EXPECT_LT(p.fabric.UsedLength, start * 0.99f);
    ExpectExactlySound(c.name);
    int turned = 0;
    for (int16_t k = 1; k <= pieces; ++k) {
      const files::MarkerPiece& mp = p.pieces.Piece(k);
      if (!c.beds) {
        EXPECT_TRUE(mp.PieceAngle == 0 || mp.PieceAngle == 90 || mp.PieceAngle == 270) << k << " at " << mp.PieceAngle;
        turned += mp.PieceAngle != startAngles[static_cast<size_t>(k - 1)] ? 1 : 0;
        continue;
      }
      // Inside one bed: the first (60 wide) or the second (45 wide).
      const bool first = mp.PlacedXMax <= kBed1 && mp.PlacedYMax <= 60;
      const bool second = mp.PlacedXMin >= kBed1 && mp.PlacedYMax <= 45;
      EXPECT_TRUE(first || second) << "piece " << k;
    }
    if (!c.beds) {
      EXPECT_GT(turned, 0) << "the search took another allowed turn";
    }
    if (c.mirroredGroup) {
      EXPECT_EQ(p.pieces.Piece(a).MirrorFlags, 1);
      EXPECT_EQ(p.pieces.Piece(b).MirrorFlags, 0);
      const float spinA = p.pieces.Piece(a).PieceAngle - startAngles[static_cast<size_t>(a - 1)];
      const float spinB = p.pieces.Piece(b).PieceAngle - startAngles[static_cast<size_t>(b - 1)];
      EXPECT_NE(spinA, 0) << "the search turned the group";
      EXPECT_EQ(std::fmod(spinA + spinB + 720, 360.0f), 0) << "the members turned opposite ways";
      const std::vector<float> now = VertexDistances(a, b);
      ASSERT_EQ(now.size(), rigid.size());
      float worst = 0;
      for (size_t i = 0; i < now.size(); ++i) worst = std::max(worst, std::fabs(now[i] - rigid[i]));
      EXPECT_LT(worst, 1e-3f) << "the group lies as one rigid block";
    }
  }
}

// "Start Lay" itself, its lays that weigh gaps and its short search on
// threads, keeps the rules the other tests check after "Optimal": on two
// beds every piece lies in one of them; with an allowance no two overlap
// beyond it; a range group of a mirrored and a plain piece, every kind free
// to turn a quarter, stays one rigid block (mirrors unchanged, every
// distance between the two outlines kept) and takes a quarter turn as one
// in the search (a mirrored piece turns the other way to go with it).
TEST_F(AutoLay, StartLayKeepsBedsAllowancesAndAMirroredGroupThroughItsWholeLay) {
  enum Rule { kBeds, kAllowance, kMirroredGroup };
  const struct {
    const char* name;
    Rule rule;
  } kCases[] = {{"two beds, the second narrower", kBeds},
                {"an allowance on every piece", kAllowance},
                {"a group of a mirrored and a plain piece laid by hand", kMirroredGroup}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    p = marker::Program{};
    SetUp();
    p.autoLay.OrderTrials = 4;  // the same lay under the sanitizer
    p.autoLay.StartRounds = kSanitized ? 3 : 6;
    p.autoLay.SearchThreads = 2;
    const int16_t pieces = kSanitized ? 10 : 16;
    RandomPieces(2024, pieces, false);
    std::vector<double> allowances;
    const float kBed1 = kSanitized ? 8 : 15;
    int16_t a = 0, b = 0;
    if (c.rule == kBeds) {
      p.fabric.BedCount = 2;
      p.fabric.BedLength[1] = kBed1, p.fabric.BedWidth[1] = 60;
      p.fabric.BedLength[2] = 1000, p.fabric.BedWidth[2] = 45;
    } else if (c.rule == kAllowance) {
      p.gaps.Count = 1, p.gaps.Value[1] = 0.4f, p.gaps.PieceGapSetting = -1;
      allowances.assign(static_cast<size_t>(pieces) + 1, 0.4);
    } else {
      p.shell.settings.FixDirection = 0;
      for (int16_t n = 1; n <= pieces; ++n) {
        p.autoLay.TurnMode(n, 1) = marker::placement::kAutoTurnMayAngle;
        p.autoLay.TurnAngle(n, 1) = 90;
      }
      std::vector<int16_t> bySize;
      for (int16_t k = 1; k <= pieces; ++k) bySize.push_back(k);
      std::sort(bySize.begin(), bySize.end(), [&](int16_t u, int16_t v) { return p.pieces.Piece(u).PieceArea < p.pieces.Piece(v).PieceArea; });
      a = std::min(bySize[0], bySize[1]), b = std::max(bySize[0], bySize[1]);
      Run("Auto_StartLay");
      ASSERT_EQ(Laid(), pieces);
      // b mirrored by hand and set beside a, the two then made a group.
      files::MarkerPiece &pa = p.pieces.Piece(a), &pb = p.pieces.Piece(b);
      pb.MirrorFlags = 1;
      placement::PlacePieceGeometry(p, b);
      pb.PosX += pa.PlacedXMax + 0.5f - pb.PlacedXMin, pb.PosY += pa.PlacedYMin - pb.PlacedYMin;
      placement::PlacePieceGeometry(p, b);
      p.ranges.Count = 1;
      p.ranges.Groups[1][0] = 2, p.ranges.Groups[1][1] = a, p.ranges.Groups[1][2] = b;
      // The rest back to the stock: the lay is laid about the group.
      const Spot spotA = SpotOf(a), spotB = SpotOf(b);
      p.steps.MarkerCommandKeyword = "Auto_StartLay";
      marker::shell::ReleaseAllPieces(p);
      LayByHand(a, spotA);
      LayByHand(b, spotB);
      ASSERT_EQ(Laid(), 2);
    }
    const std::vector<float> rigid = c.rule == kMirroredGroup ? VertexDistances(a, b) : std::vector<float>{};
    const float angleA = a != 0 ? p.pieces.Piece(a).PieceAngle : 0;
    const Spot before = a != 0 ? SpotOf(a) : Spot{};
    Run("Auto_StartLay");
    EXPECT_EQ(Laid(), pieces);
    EXPECT_GT(p.autoLay.SearchPasses, 0) << "Start Lay's search ran";
    for (const std::string& fault : protamsu::testing::ExactLayFaults(p, 1e-6 * p.fabric.FabricWidth, 1e-5, allowances))
      ADD_FAILURE() << fault;
    if (c.rule == kBeds)
      for (int16_t k = 1; k <= pieces; ++k) {
        const files::MarkerPiece& mp = p.pieces.Piece(k);
        const bool first = mp.PlacedXMax <= kBed1 && mp.PlacedYMax <= 60;
        const bool second = mp.PlacedXMin >= kBed1 && mp.PlacedYMax <= 45;
        EXPECT_TRUE(first || second) << "piece " << k;
      }
    if (c.rule == kMirroredGroup) {
      EXPECT_EQ(p.pieces.Piece(b).MirrorFlags, 1);
      EXPECT_EQ(p.pieces.Piece(a).MirrorFlags, 0);
      const std::vector<float> now = VertexDistances(a, b);
      ASSERT_EQ(now.size(), rigid.size());
      float worst = 0;
      for (size_t i = 0; i < now.size(); ++i) worst = std::max(worst, std::fabs(now[i] - rigid[i]));
      EXPECT_LT(worst, 1e-3f) << "the group lies as one rigid block";
      // Laid by hand, it stays where it lies, through the search too.
      EXPECT_EQ(SpotOf(a), before);
      EXPECT_EQ(p.pieces.Piece(a).PieceAngle, angleA);
    }
  }
}

// Pieces laid by hand stay exactly where they lie through "Start Lay" and
// its search, a range group and a match pair among them; the stock is laid
// about them, sound; what finds no room is told by its count.
TEST_F(AutoLay, StartLayKeepsThePiecesLaidByHandAndLaysTheStockAboutThem) {
  const struct {
    const char* name;
    float limit;  // the marker's length limit
    bool group;   // the two by hand made a range group
      int16_t match;  // the two by hand matched (the match's mode), 0 not
  } kCases[] = {{"two pieces by hand", 16000, false, 0},
                {"a range group by hand", 16000, true, 0},
                {"a matched pair by hand", 16000, false, 1},
                {"no room for part of the stock", 16, false, 0}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    p = marker::Program{};
    SetUp();
    Load(1);
    p.autoLay.StartRounds = 3;
    p.autoLay.SearchThreads = 2;
    if (c.match != 0) {
      // The front and the sleeve of line 1 match on the stripes.
      MatchGroupTable& t = p.match;
      t.GroupCount = 1;
      t.CodeValue[0] = 0, t.CodeValue[1] = 1 * 100 + 2;
      t.Mode[1] = c.match;
      t.EntrySlot[1] = 1, t.EntrySlot[2] = 7;
      p.lattice.YPitch = 5;
    }
    // A front and a sleeve laid by hand, apart, well into the fabric.
    const Spot one{12, 9, 180, 0}, seven{6, 22, 0, 1};
    LayByHand(1, one);
    LayByHand(7, seven);
    if (c.group) {
      p.ranges.Count = 1;
      p.ranges.Groups[1][0] = 2, p.ranges.Groups[1][1] = 1, p.ranges.Groups[1][2] = 7;
    }
    ExpectSound();
    ASSERT_EQ(Laid(), 2);
    p.fabric.MarkerLengthLimit = c.limit;
    Run("Auto_StartLay");
    EXPECT_EQ(SpotOf(1), one);
    EXPECT_EQ(SpotOf(7), seven);
    EXPECT_GT(p.autoLay.SearchPasses, 0) << "Start Lay's search ran";
    EXPECT_EQ(p.pieces.Piece(1).LaidFlag, 1);
    EXPECT_EQ(p.pieces.Piece(7).LaidFlag, 1);
    ExpectSound();
    ExpectExactlySound(c.name);
    const int left = p.pieces.MarkerPieceCount - Laid();
    if (c.limit < 1000) {
      EXPECT_GT(left, 0);
      EXPECT_GT(Laid(), 2);
      ASSERT_EQ(messages.Numbers(), std::vector<int16_t>{marker::words::kMkMsgAutoInStock});
      EXPECT_EQ(messages.shown[0].second, std::to_string(left));
    } else if (kSanitized && c.match != 0 && left > 0) {
      // In the sanitized build one of the matched pair's partners in stock
      // may find no place on its stripes: it is told, never dropped.
      EXPECT_LE(left, 1);
      ASSERT_EQ(messages.Numbers(), std::vector<int16_t>{marker::words::kMkMsgAutoInStock});
      EXPECT_EQ(messages.shown[0].second, std::to_string(left));
    } else {
      EXPECT_EQ(left, 0);
      EXPECT_TRUE(messages.shown.empty());
    }
    messages.shown.clear();
  }
}

// A range group and a match pair move as one in the search: after
// "Optimal" and after "Continue" their pieces lie as "Start Lay" laid them
// relative to each other (the group turned half round as one where its
// rules let every member turn, as it does here), the lay is shorter, they
// moved (a pair whose match ties it to the stripes stays), and no two
// outlines overlap.
TEST_F(AutoLay, TheSearchMovesARangeGroupAndAMatchPairAsOne) {
  const struct {
    const char* name;
    bool match;
    int16_t mode;  // of the match: 1 the pieces agree in y, 4 and the first lies on the fabric's stripes
  } kCases[] = {{"a range group", false, 0}, {"a match pair", true, 1}, {"a match pair tied to the stripes", true, 4}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    p = marker::Program{};
    SetUp();
    // It shortens the rows' own lay: Start Lay's exact fill, already
    // tighter, would leave the search less to gain than it must show here.
    p.autoLay.ExactFill = 0;
    p.autoLay.OrderTrials = 4;  // the same lay under the sanitizer
    const int16_t pieces = 16;
    RandomPieces(37, pieces, true);
    // The two smallest pieces: their group or match finds room.
    std::vector<int16_t> bySize;
    for (int16_t k = 1; k <= pieces; ++k) bySize.push_back(k);
    std::sort(bySize.begin(), bySize.end(), [&](int16_t u, int16_t v) { return p.pieces.Piece(u).PieceArea < p.pieces.Piece(v).PieceArea; });
    const int16_t a = std::min(bySize[0], bySize[1]), b = std::max(bySize[0], bySize[1]);
    if (c.match) {
      // One group of line 1 (entries 1 and 2: slots a and b) matching in y.
      MatchGroupTable& t = p.match;
      t.GroupCount = 1;
      t.CodeValue[0] = 0, t.CodeValue[1] = 1 * 100 + 2;
      t.Mode[1] = c.mode;
      t.EntrySlot[1] = a, t.EntrySlot[2] = b;
      p.lattice.YPitch = 5;  // stripes across the fabric: b lies on a's stripe
    }
    Run("Auto_StartLay");
    if (!c.match) {
      p.ranges.Count = 1;
      p.ranges.Groups[1][0] = 2, p.ranges.Groups[1][1] = a, p.ranges.Groups[1][2] = b;
      Run("Auto_StartLay");  // the group laid as a block
    }
    ASSERT_EQ(Laid(), pieces);
    const float start = p.fabric.UsedLength;
    const files::MarkerPiece &pa = p.pieces.Piece(a), &pb = p.pieces.Piece(b);
    const float dx = pb.PosX - pa.PosX, dy = pb.PosY - pa.PosY, angleA = pa.PieceAngle, angleB = pb.PieceAngle;
    const float startX = pa.PosX, startY = pa.PosY;
    if (c.match) {
      EXPECT_NEAR(std::remainder(dy, 5.0f), 0, 1e-3) << "Start Lay laid b on a's stripe";
    }
    bool turned = false;
    auto expectTogether = [&](const std::string& when) {
      const bool half = !c.match && pa.PieceAngle != angleA;
      turned = turned || half;
      const float sign = half ? -1 : 1, turn = half ? 180 : 0;
      EXPECT_NEAR(pb.PosX - pa.PosX, sign * dx, 1e-3) << when;
      EXPECT_NEAR(pb.PosY - pa.PosY, sign * dy, 1e-3) << when;
      EXPECT_EQ(pa.PieceAngle, std::fmod(angleA + turn, 360.0f)) << when;
      EXPECT_EQ(pb.PieceAngle, std::fmod(angleB + turn, 360.0f)) << when;
      EXPECT_EQ(Laid(), pieces) << when;
      ExpectExactlySound(when);
    };
    const bool tied = c.mode > 3;  // the pair keeps its place on the stripes
    Optimal();
    EXPECT_LE(p.fabric.UsedLength, tied ? start : start * 0.99f);
    expectTogether("after Optimal");
    if (tied) {
      EXPECT_EQ(pa.PosX, startX);
      EXPECT_EQ(pa.PosY, startY);
    }
    bool moved = pa.PosX != startX || pa.PosY != startY;
    for (int16_t k = 3; k <= pieces; k += 4) {
      if (k == a || k == b) continue;
      files::MarkerPiece& mp = p.pieces.Piece(k);
      mp.LaidFlag = 0, mp.PosX = mp.PosY = 0;
      placement::PlacePieceGeometry(p, k);
      p.pieces.SlotStock(k, 1) = 1;
    }
    const float x = pa.PosX, y = pa.PosY;
    Run("Auto_ContiLay");
    expectTogether("after Continue");
    moved = moved || pa.PosX != x || pa.PosY != y;
    EXPECT_EQ(moved, !tied) << "the search moves the pieces bound together unless the stripes hold them";
    if (!c.match) {
      EXPECT_TRUE(turned) << "the group took a half turn as one";
    }
  }
}

// "Start Lay" with a match: the piece taken second lies on its partner's
// stripe, as the match put it (no push takes it off), and a matched place
// that overlaps another piece by the exact test is not kept.
// A matched piece lies on its partner's checks: at its match, or whole
// pitches of the lattice from it where its match is taken; never off them.
TEST_F(AutoLay, StartLayKeepsAMatchedPieceOnItsPartnersStripeAndNeverOverlaps) {
  const struct {
    uint32_t seed;
    int16_t mode;        // 1 y, 2 x, 3 both
    float xPitch, yPitch;
  } kCases[] = {{3, 1, 0, 5}, {29, 1, 0, 5}, {29, 3, 10, 12}, {3, 2, 7, 0}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.seed) + " mode " + std::to_string(c.mode));
    p = marker::Program{};
    SetUp();
    p.autoLay.OrderTrials = 4;  // the same lay under the sanitizer
    const int16_t pieces = 16;
    RandomPieces(c.seed, pieces, true);
    const int16_t a = 1, b = 2;
    MatchGroupTable& t = p.match;
    t.GroupCount = 1;
    t.CodeValue[0] = 0, t.CodeValue[1] = 1 * 100 + 2;
    t.Mode[1] = c.mode;
    t.EntrySlot[1] = a, t.EntrySlot[2] = b;
    p.lattice.XPitch = c.xPitch, p.lattice.YPitch = c.yPitch;
    Run("Auto_StartLay");
    EXPECT_EQ(Laid(), pieces);
    ExpectExactlySound("after Start Lay");
    const marker::files::MarkerPiece &pa = p.pieces.Piece(a), &pb = p.pieces.Piece(b);
    if (c.yPitch > 0) {
      EXPECT_NEAR(std::remainder(pb.PosY - pa.PosY, c.yPitch), 0, 1e-3);
    }
    if (c.xPitch > 0) {
      EXPECT_NEAR(std::remainder(pb.PosX - pa.PosX, c.xPitch), 0, 1e-3);
    }
  }
}

// A piece may overlap the others by its allowance and no more: every
// piece's (as "AllAllowOver" sets it) and one piece's (as "PcsAllowOver").
// "Optimal"'s search starts from the rows' lay, whose pieces overlap by
// their allowances, and shortens it; the outlines with their edges moved in
// by half their allowances share nothing, and every whole outline lies on
// the fabric.
TEST_F(AutoLay, TheSearchLetsPiecesOverlapByTheirAllowanceAndNoMore) {
  const struct {
    const char* name;
    bool all;
  } kCases[] = {{"every piece", true}, {"one piece", false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    p = marker::Program{};
    SetUp();
    // It shortens the rows' own lay: Start Lay's exact fill, already
    // tighter, would leave the search less to gain than it must show here.
    p.autoLay.ExactFill = 0;
    const int16_t pieces = kSanitized ? 10 : 16;
    RandomPieces(31337, pieces, true);
    constexpr float kAllowance = 0.4f;
    // The largest piece: it meets the most others.
    int16_t one = 1;
    for (int16_t k = 2; k <= pieces; ++k)
      if (p.pieces.Piece(k).PieceArea > p.pieces.Piece(one).PieceArea) one = k;
    PieceGapTable& g = p.gaps;
    g.Count = 1, g.Value[1] = kAllowance;
    if (c.all) g.PieceGapSetting = -1;
    else g.Piece[1] = one;
    std::vector<double> allowances(static_cast<size_t>(pieces) + 1, 0.0);
    for (int16_t k = 1; k <= pieces; ++k) allowances[static_cast<size_t>(k)] = c.all || k == one ? kAllowance : 0;
    Run("Auto_StartLay");
    ASSERT_EQ(Laid(), pieces);
    const float start = p.fabric.UsedLength;
    Optimal();
    EXPECT_EQ(Laid(), pieces);
    EXPECT_LT(p.fabric.UsedLength, start * 0.99f);
    for (const std::string& fault : protamsu::testing::ExactLayFaults(p, 1e-6 * p.fabric.FabricWidth, 1e-5, allowances))
      ADD_FAILURE() << fault;
    // The whole outlines do overlap: the allowance is used.
    EXPECT_FALSE(protamsu::testing::ExactLayFaults(p, 1e-6 * p.fabric.FabricWidth, 1e-5).empty());
  }
}

// An allowance wider than a piece's narrow waist cuts its outline in two:
// the small part may no more overlap another beyond the allowance than
// the large one. The lay's own exact check judges both parts (a dumbbell,
// a lobe of 10 and one of 3 on a waist 0.3 wide, and a square,
// each with an allowance of 0.4, the square laid by hand along the
// dumbbell's length); then dumbbells among small squares that would fill
// the notches, laid by each lay in turn, are judged by every part.
TEST_F(AutoLay, AnAllowanceThatCutsAPieceInTwoKeepsBothPartsApart) {
  const Outline dumbbell = {{-10, -5}, {0, -5},    {0, -0.15f}, {4, -0.15f}, {4, -1.5f}, {7, -1.5f},
                            {7, 1.5f}, {4, 1.5f},  {4, 0.15f},  {0, 0.15f},  {0, 5},     {-10, 5}};
  const Outline square = {{-1.2f, -1.2f}, {1.2f, -1.2f}, {1.2f, 1.2f}, {-1.2f, 1.2f}};
  auto allowEvery = [&] { p.gaps.Count = 1, p.gaps.Value[1] = 0.4f, p.gaps.PieceGapSetting = -1; };
  const struct {
    const char* name;
    float x;  // of the square's centre, the dumbbell's at 20
    bool apart;
  } kByHand[] = {{"beside the small part, within the allowance", 27.9f, true},
                 {"over the small part, beyond it", 27.0f, false},
                 {"over the large part, beyond it", 10.4f, false}};
  for (const auto& c : kByHand) {
    SCOPED_TRACE(c.name);
    p = marker::Program{};
    SetUp();
    SetPieces({dumbbell, square}, false);
    allowEvery();
    for (const auto& [k, x] : {std::pair{int16_t{1}, 20.0f}, std::pair{int16_t{2}, c.x}}) {
      files::MarkerPiece& mp = p.pieces.Piece(k);
      mp.PosX = x, mp.PosY = 20, mp.LaidFlag = 1;
      placement::PlacePieceGeometry(p, k);
    }
    EXPECT_EQ(LaidPiecesApart(p), c.apart);
  }
  std::vector<Outline> outlines(8, dumbbell);
  outlines.resize(kSanitized ? 16 : 24, square);
  const int16_t pieces = static_cast<int16_t>(outlines.size());
  const struct {
    const char* name;
    int16_t exactFill;
    int32_t startRounds;
  } kLays[] = {{"the rows", 0, 0}, {"the exact fill and the short search", 1, 3}};
  for (const auto& c : kLays) {
    SCOPED_TRACE(c.name);
    p = marker::Program{};
    SetUp();
    SetPieces(outlines, true);
    p.autoLay.ExactFill = c.exactFill;
    p.autoLay.StartRounds = c.startRounds;
    p.autoLay.SearchRounds = 3;
    allowEvery();
    const std::vector<double> allowances(static_cast<size_t>(pieces) + 1, 0.4);
    auto judge = [&](const std::string& when) {
      EXPECT_EQ(Laid(), pieces) << when;
      for (const std::string& fault : protamsu::testing::ExactLayFaults(p, 1e-6 * p.fabric.FabricWidth, 1e-5, allowances))
        ADD_FAILURE() << when << ": " << fault;
    };
    Run("Auto_StartLay");
    judge("after Start Lay");
    BackToStock(2, 3);
    Run("Auto_ContiLay");
    judge("after Continue");
    Optimal();
    judge("after Optimal");
  }
}

// Release All takes the lay's rules and range groups with the pieces,
// except inside a lay; a reset assortment has the rules prepared again, at
// once while the panel is open.
TEST_F(AutoLay, ReleaseAllAndAResetAssortmentReachTheRules) {
  Load(1);
  auto setRules = [&] {
    p.autoLay.TurnMode(1, 1) = marker::placement::kAutoTurnFix180;
    p.autoLay.NoLay(7, 1) = 1;
    p.ranges.Count = 1;
    p.ranges.Groups[1][0] = 2, p.ranges.Groups[1][1] = 1, p.ranges.Groups[1][2] = 2;
  };
  const struct {
    const char* keyword;
    bool released;
  } kCases[] = {{"", true}, {"GridVal", true}, {"Auto_StartLay", false}};
  for (const auto& c : kCases) {
    setRules();
    p.steps.MarkerCommandKeyword = c.keyword;
    marker::shell::ReleaseAllPieces(p);
    EXPECT_EQ(p.steps.MarkerCommandKeyword, c.keyword);
    EXPECT_EQ(p.autoLay.TurnMode(1, 1) == 0, c.released) << c.keyword;
    EXPECT_EQ(p.autoLay.NoLay(7, 1) == 0, c.released) << c.keyword;
    EXPECT_EQ(p.ranges.Count == 0, c.released) << c.keyword;
  }
  p.steps.MarkerCommandKeyword.clear();
  for (int16_t open : {0, 1}) {
    setRules();
    p.autoLay.Prepared = 1;
    p.autoLay.AutoLayOpen = open;
    marker::files::ResetAssortFlags(p);
    EXPECT_EQ(p.autoLay.Prepared, open) << open;  // prepared again at once while open
    Run("");  // the next run prepares
    EXPECT_EQ(p.autoLay.TurnMode(1, 1), 0) << open;
    EXPECT_EQ(p.autoLay.NoLay(7, 1), 0) << open;
  }
}

// "Continue" on random sets too long for the marker's length, with and
// without turns and a match on the lattice, some of Start Lay's pieces put
// back in stock: every piece it lays stays laid, and the notice and the
// stock counts name every piece left in stock.
TEST_F(AutoLay, ContinueTellsEveryPieceItLeavesInStockAndTakesNoLaidPieceBack) {
  for (uint32_t seed : {3u, 29u, 55u}) {
    for (int variant = 0; variant < 4; ++variant) {
      SCOPED_TRACE(std::to_string(seed) + " v" + std::to_string(variant));
      p = marker::Program{};
      SetUp();
      p.autoLay.OrderTrials = 4;
      p.autoLay.SearchSeconds = 0.5f;
      const int16_t pieces = 14;
      RandomPieces(seed, pieces, variant % 2 == 0);
      if (variant >= 2) {
        MatchGroupTable& t = p.match;
        t.GroupCount = 1;
        t.CodeValue[0] = 0, t.CodeValue[1] = 1 * 100 + 2;
        t.Mode[1] = 3;
        t.EntrySlot[1] = 1, t.EntrySlot[2] = 2;
        p.lattice.XPitch = 10, p.lattice.YPitch = 12;
      }
      p.fabric.MarkerLengthLimit = 22;
      Run("Auto_StartLay");
      BackToStock(2, 3);
      messages.shown.clear();
      std::vector<int16_t> laidBefore;
      for (int16_t k = 1; k <= pieces; ++k)
        if (p.pieces.Piece(k).LaidFlag != 0) laidBefore.push_back(k);
      Run("Auto_ContiLay");
      int left = 0;
      for (int16_t k = 1; k <= pieces; ++k) left += p.pieces.Piece(k).LaidFlag == 0;
      for (int16_t k : laidBefore) EXPECT_NE(p.pieces.Piece(k).LaidFlag, 0) << "piece " << k << " taken back";
      int told = 0;
      for (const auto& [n, extra] : messages.shown)
        if (n == marker::words::kMkMsgAutoInStock) told = std::atoi(extra.c_str());
      EXPECT_EQ(told, left) << "the notice counts every piece left in stock";
      int stock = 0;
      for (int16_t k = 1; k <= pieces; ++k) stock += p.pieces.SlotStock(k, 1);
      EXPECT_EQ(stock, left) << "the stock strip counts them too";
    }
  }
}

}  // namespace
