// The grain verbs: the direction from two points or a typed angle with its
// arrow heads, laid across the piece and cut back; the scope of a typed
// angle; moved and snapped grain lines; -65 before the command; the replay
// making the same.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "cad/translate/grain_form.h"
#include "cad/translate/tests/translate_fixture.h"
#include "common/vb_number.h"
#include "platform/ui_model.h"

namespace {

using namespace tamsu;
namespace cmd = tamsu::command;
namespace ui = platform::ui;
constexpr int16_t P = cmd::kStepPoint, N = cmd::kStepValue;

struct Grain : translatetest::TranslateFixture {
  int16_t h = 0;
  // 40 by 30 from (dx, 0).
  void Rectangle(int dx = 0) {
    const std::string l = std::to_string(dx), r = std::to_string(dx + 40);
    Build({{l + ",0", 1}, {r + ",0", 1}, {r + ",30", 1}, {l + ",30", 1}});
    Select();
    h = Last();
  }
  void Run(const std::string& verb, std::initializer_list<protamsu::testing::CommandDriver::Step> steps,
           const std::vector<std::string>& input) {
    run.Define("Tan_" + verb, steps);
    Answer(input);
  }
  std::vector<float> Line(int16_t o) const {
    const store::ElementStore& s = p.store;
    const int16_t g2 = Service(o, 2), g3 = s.ElemNext[g2];
    return {s.ElemX[g2], s.ElemY[g2], s.ElemX[g3], s.ElemY[g3], s.ElemValue[g2]};
  }
};

TEST_F(Grain, TwoPointsGiveTheDirectionAndTheHeads) {
  Rectangle();
  p.translate.ShowGrain = 0;
  p.translate.DoubleGrainFlag = -1;
  Run("Grain2Pos", {{P}, {P}, {N}}, {"5,5", "5,15", "1"});
  const std::vector<float> g = Line(h);
  EXPECT_NEAR(g[4], -270, 1e-4) << "90 with two heads";
  EXPECT_NEAR(g[0], 20, 1e-3);
  EXPECT_NEAR(std::fabs(g[3] - g[1]), 20, 1e-3) << "30 across, a sixth off each end";
  EXPECT_EQ(p.translate.ShowGrain, 1);
  const std::vector<std::string> j = run.Journal();
  // With the grain palette shown, its "View Grain" box is ticked too.
  p.translate.ShowGrain = 0;
  translate::RegisterGrainPalette(p);
  ui::Form& palette = ui::Load(t.ui, translate::kGrainForm);
  ui::Show(t.ui, palette);
  ui::Control& box = palette.Get("ViewGrain");
  ASSERT_EQ(box.value, 0);
  Run("Grain2Pos", {{P}, {P}, {N}}, {"5,5", "5,15", "1"});
  EXPECT_EQ(box.value, 1);
  EXPECT_EQ(j[j.size() - 5], "-65,-1");
  cmd::ClearCommand(p);
  p.translate.DoubleGrainFlag = 1;
  const auto o = replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live) << "the journaled heads come back";
}

TEST_F(Grain, ATypedAngleForOneOrEveryPiece) {
  Rectangle();
  p.translate.DoubleGrainFlag = 1;
  Run("GrainAng1", {{N}, {N}, {N}}, {"1", "-30", "0"});
  EXPECT_NEAR(Line(h)[4], 330, 1e-3);
  cmd::ClearCommand(p);
  const auto o = replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live);
  h = p.layers.LayerObjectFirst[8];  // the replay built the piece anew
  // Scope 2: only pieces without a grain line get one.
  Build({{"100,0", 1}, {"140,0", 1}, {"140,30", 1}, {"100,30", 1}});
  const int16_t second = Last();
  {
    // The drawing laid it a grain line: take it away.
    const int16_t g2 = Service(second, 2);
    p.store.ElemX[p.store.ElemNext[g2]] = p.store.ElemX[g2], p.store.ElemY[p.store.ElemNext[g2]] = p.store.ElemY[g2];
  }
  const std::vector<float> first = Line(h);
  Run("GrainAng1", {{N}, {N}, {N}}, {"2", "0", "2"});
  EXPECT_EQ(Line(h), first);
  EXPECT_NEAR(Line(second)[4], 0, 1e-4);
  EXPECT_NEAR(std::fabs(Line(second)[2] - Line(second)[0]), 20, 1e-3) << "40 across, a quarter off each end";
  // In a store just emptied the piece drawn first is its first element; it
  // gets its grain line like any other.
  cmd::ClearCommand(p);
  store::ResetElementStore(p, 0);
  std::filesystem::remove(platform::HostPath(store::LayerMacroFile(8)));
  Rectangle();
  ASSERT_EQ(p.layers.LayerObjectFirst[8], h);
  {
    const int16_t g2 = Service(h, 2);
    p.store.ElemX[p.store.ElemNext[g2]] = p.store.ElemX[g2], p.store.ElemY[p.store.ElemNext[g2]] = p.store.ElemY[g2];
  }
  Run("GrainAng1", {{N}, {N}, {N}}, {"2", "90", "2"});
  EXPECT_NEAR(Line(h)[4], 90, 1e-4);
  EXPECT_NEAR(std::fabs(Line(h)[3] - Line(h)[1]), 15, 1e-3) << "30 high, a quarter off each end";
}

// A typed angle for the selected piece: in degrees, or in radians where the
// angles are set so; a negative angle for two heads; the line laid through
// the middle of the piece's box; "View Grain" turned on.
TEST_F(Grain, ATypedAngleInEachUnitAndWithTwoHeadsCrossesTheMiddle) {
  const struct {
    const char* what;
    bool radians;
    int16_t heads;
    int at;  // the piece's left side
    const char* angle;
    float value, x;  // the line's angle record, its start's x
  } kCases[] = {
      {"degrees", false, 1, -30, "90", 90, -10},
      {"radians", true, 1, -30, "1.5707963", 90, -10},
      {"two heads", false, -1, -30, "90", -270, -10},
  };
  const float degrees = p.settings.AngleFactor;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    cmd::ClearCommand(p);
    store::ResetElementStore(p, 0);
    std::filesystem::remove(platform::HostPath(store::LayerMacroFile(8)));
    Rectangle(c.at);
    p.settings.AngleFactor = c.radians ? 1.0f : degrees;
    p.translate.DoubleGrainFlag = c.heads;
    p.translate.ShowGrain = 0;
    Run("GrainAng1", {{N}, {N}, {N}}, {"1", c.angle, "0"});
    EXPECT_NEAR(Line(h)[4], c.value, 1e-3);
    EXPECT_NEAR(Line(h)[0], c.x, 1e-3);
    EXPECT_EQ(p.translate.ShowGrain, 1);
  }
  p.settings.AngleFactor = degrees;
  p.translate.DoubleGrainFlag = 1;
  // No piece selected: nothing is laid.
  cmd::ClearCommand(p);
  p.store.CurrentObject = 0;
  const std::string before = store::DumpStore(p);
  Run("Grain2Pos", {{P}, {P}, {N}}, {"0,0", "10,0", "2"});
  EXPECT_EQ(p.command.record.CommandDone, 0);
  EXPECT_EQ(store::DumpStore(p), before);
}

TEST_F(Grain, MovedAndSnappedLines) {
  Rectangle();
  Run("Grain2Pos", {{P}, {P}, {N}}, {"0,0", "10,0", "2"});
  const std::vector<float> g = Line(h);
  Run("MoveGrain", {{P}, {P}, {N}}, {"0,0", "0,5", "3"});
  EXPECT_NEAR(Line(h)[1], g[1] + 5, 1e-4);
  EXPECT_NEAR(Line(h)[0], g[0], 1e-4) << "choice 3 keeps the length";
  Run("SnapGrain", {{N}, {P}, {N}}, {"1", "20,10", "0"});
  EXPECT_NEAR(Line(h)[1], 10, 1e-4);
  // Laid again from outline to outline, the head where the direction points.
  EXPECT_NEAR(Line(h)[0], 40, 1e-3);
  EXPECT_NEAR(Line(h)[2], 0, 1e-3);
  // A slant line moved by the step between two points away from the
  // origin, then its middle snapped to a point, both keeping its length.
  Run("Grain2Pos", {{P}, {P}, {N}}, {"0,0", "10,10", "2"});
  const std::vector<float> slant = Line(h);
  Run("MoveGrain", {{P}, {P}, {N}}, {"3,4", "5,9", "3"});
  std::vector<float> m = Line(h);
  EXPECT_NEAR(m[0], slant[0] + 2, 1e-4);
  EXPECT_NEAR(m[1], slant[1] + 5, 1e-4);
  EXPECT_NEAR(m[3] - m[1], slant[3] - slant[1], 1e-4);
  Run("SnapGrain", {{N}, {P}, {N}}, {"1", "20,10", "3"});
  m = Line(h);
  EXPECT_NEAR((m[0] + m[2]) / 2, 20, 1e-3) << "its middle on the point";
  EXPECT_NEAR((m[1] + m[3]) / 2, 10, 1e-3);
  EXPECT_NEAR(m[2] - m[0], slant[2] - slant[0], 1e-4);
  cmd::ClearCommand(p);
  const auto o = replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live);
}

}  // namespace

namespace {

using namespace tamsu;
namespace cmd = tamsu::command;

struct LineAcross : Grain {
  std::vector<std::pair<float, float>> OutlineOf(int16_t o) const {
    std::vector<std::pair<float, float>> out;
    for (const V& v : Vertices(o))
      if (v.type == store::ElemOutlineVertex) out.emplace_back(std::round(v.x * 1000) / 1000, std::round(v.y * 1000) / 1000);
    return out;
  }
};

TEST_F(LineAcross, LinePcsVtxMarksBothEnds) {
  Rectangle();
  run.Define("Tan_LinePcsVtx", {{cmd::kStepPoint}, {cmd::kStepPoint, "", "Not Same Prev. 1Pt", 21}});
  Answer({"20,-10", "20,40"});
  EXPECT_EQ(OutlineOf(h), (std::vector<std::pair<float, float>>{{0, 0}, {20, 0}, {40, 0}, {40, 30}, {20, 30}, {0, 30}, {0, 0}}));
  int marks = 0;
  for (const V& v : Vertices(h)) marks += v.value == 2 && (v.x == 20) ? 1 : 0;
  EXPECT_EQ(marks, 2);
  cmd::ClearCommand(p);
  const auto o = replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live);
}

// The part holding the picked point turns over the line: the run between
// the line's ends, or the runs before its first end and after its second
// when the point lies past them (the outline's start is in that part),
// whichever way the line is drawn. Each piece stands 100 to the right of the
// one before; the places are from its left side.
TEST_F(LineAcross, MirrorPartPcsTurnsThePartOfThePickedPoint) {
  using Outline = std::vector<std::pair<float, float>>;
  const Outline rightTurned{{0, 0}, {20, 0}, {0, 0}, {0, 30}, {20, 30}, {0, 30}, {0, 0}};
  const Outline leftTurned{{40, 0}, {20, 0}, {40, 0}, {40, 30}, {20, 30}, {40, 30}, {40, 0}};
  const struct {
    float from[2], to[2], pick[2];
    Outline outline;
  } kCases[] = {
      {{20, -10}, {20, 40}, {40, 0}, rightTurned},
      {{20, -10}, {20, 40}, {0, 30}, leftTurned},
      {{20, -10}, {20, 40}, {0, 0}, leftTurned},  // the outline's first point
      {{20, 40}, {20, -10}, {40, 0}, rightTurned},
      {{20, 40}, {20, -10}, {0, 30}, leftTurned},
      // Across the left and right sides, the upper part turned: (40, 30) to
      // (45, 15) and (0, 30) to (13, -9).
      {{-10, 5}, {50, 25}, {40, 30}, {{0, 0}, {40, 0}, {40, 21.667f}, {45, 15}, {13, -9}, {0, 8.333f}, {0, 0}}},
  };
  int dx = 0;
  auto at = [&dx](const float* xy) { return vb::NumberText(xy[0] + dx) + "," + vb::NumberText(xy[1]); };
  for (const auto& c : kCases) {
    SCOPED_TRACE(at(c.from) + " to " + at(c.to) + ", " + at(c.pick));
    Rectangle(dx);
    run.Define("Tan_MirrorPartPcs", {{cmd::kStepPoint},
                                     {cmd::kStepPoint, "", "Not Same Prev. 1Pt", 21},
                                     {cmd::kStepControlPoint, "", "", 77}});
    Answer({at(c.from), at(c.to), "@" + at(c.pick)});
    Outline want = c.outline;
    for (auto& [x, y] : want) x += static_cast<float>(dx);
    EXPECT_EQ(OutlineOf(h), want);
    cmd::ClearCommand(p);
    dx += 100;
  }
  const auto o = replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live);
}

// "ModifyMirrPcs": the axis through control points 2 and 5 of a hexagon,
// the half holding 3 chosen; the user gives the new place of a point on the
// preview's mirror image, and the point of the half moves to its
// reflection. A replay moves a corner by its journaled offset (-2) and
// keeps a curve point's place to its two neighbours (-3), so the move
// follows the piece in every size; the tests give the replay other records,
// as another size would find the piece.
struct MirrorHalf : LineAcross {
  void Hexagon(int16_t fourth) {
    Build({{"0,0", 1}, {"20,0", 1}, {"40,0", 1}, {"40,30", fourth}, {"20,30", 1}, {"0,30", 1}});
    Select();
    h = Last();
    run.Define("Tan_ModifyMirrPcs", {{cmd::kStepControlPoint, "Vtx"},
                                     {cmd::kStepControlPoint, "Vtx", "Not Same Prev. 1Pt", 66},
                                     {cmd::kStepControlPoint, "", "Not Same Prev. 2 Sel.", 79},
                                     {8, "", "", -79},
                                     {cmd::kStepPoint, "", "", 145}});
  }
  bool Has(float x, float y) const {
    for (const auto& [vx, vy] : OutlineOf(h))
      if (std::fabs(vx - x) < 1e-3 && std::fabs(vy - y) < 1e-3) return true;
    return false;
  }
  // The record the command wrote before its own line.
  std::string RecordBefore() {
    const std::vector<std::string> j = run.Journal();
    for (size_t i = 1; i < j.size(); ++i)
      if (j[i].rfind("0,\"Tan_ModifyMirrPcs\"", 0) == 0) return j[i - 1];
    return "";
  }
  void Rewrite(const std::string& from, const std::string& to) {
    std::vector<std::string> lines = run.Journal();
    for (std::string& line : lines)
      if (line == from) line = to;
    vb::TextWriter out(store::LayerMacroFile(8), vb::TextWriter::Mode::Replace);
    for (const std::string& line : lines) out.Print(line);
    out.Close();
  }
};

TEST_F(MirrorHalf, ACornerMovesToTheReflectionAndAReplayByItsOffset) {
  Hexagon(1);
  // The preview's point 2 is the image of (40, 0) at (0, 0).
  Answer({"@20,0", "@20,30", "@40,0", "@0,0", "-5,-5"});
  EXPECT_TRUE(Has(45, -5)) << ::testing::PrintToString(OutlineOf(h));
  EXPECT_FALSE(Has(40, 0));
  EXPECT_EQ(RecordBefore(), "-2,5,-5");
  cmd::ClearCommand(p);
  const auto o = replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live);
  Rewrite("-2,5,-5", "-2,7,-7");
  replay.Regenerate();
  EXPECT_TRUE(Has(47, -7)) << ::testing::PrintToString(OutlineOf(h));
}

TEST_F(MirrorHalf, ACurvePointKeepsItsPlaceToItsNeighbours) {
  Hexagon(0);
  // The preview's point 3 is the image of (40, 30) at (0, 30).
  Answer({"@20,0", "@20,30", "@40,0", "@0,30", "-4,34"});
  EXPECT_TRUE(Has(44, 34)) << ::testing::PrintToString(OutlineOf(h));
  EXPECT_EQ(RecordBefore(), "-3,40,0,20,30");
  cmd::ClearCommand(p);
  const auto o = replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live);
  // Neighbours journaled at (40, 0) and (20, 40), found at (40, 0) and
  // (20, 30): the similarity between the two pairs carries the point.
  Rewrite("-3,40,0,20,30", "-3,40,0,20,40");
  replay.Regenerate();
  const float ux = -20, uy = 40, vx = -20, vy = 30;  // journaled and present neighbour steps
  const float n = ux * ux + uy * uy;
  const float a = (vx * ux + vy * uy) / n, b = (vy * ux - vx * uy) / n;
  const float dx = 44 - 40, dy = 34 - 0;
  const float fx = 40 + a * dx - b * dy, fy = 0 + b * dx + a * dy;
  EXPECT_TRUE(Has(fx, fy)) << fx << "," << fy << " " << ::testing::PrintToString(OutlineOf(h));
}

TEST_F(MirrorHalf, APickOnTheAxisChangesNothing) {
  Hexagon(1);
  const std::string before = store::DumpStore(p);
  // The preview's first point is the start, on the axis.
  Answer({"@20,0", "@20,30", "@40,0", "@20,0", "-5,-5"});
  EXPECT_EQ(store::DumpStore(p), before);
  EXPECT_EQ(RecordBefore(), "") << "nothing journaled";
}

}  // namespace
