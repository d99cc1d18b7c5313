// The seam beside every side of an outline a dart command changed, side by
// side: each seam side lies at its width from its own outline side, along
// the whole side, so consecutive seam sides meet on both offsets with no
// gap and no step; live, replayed, and in another size. README's bodice (a
// seam 1 wide, 2 at the side, the dart opened at a point of the hem) and a
// simple piece under the dart palette's commands that open, turn, close,
// fold, tuck, gather and add darts, expand and lay pleats.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cad/darts/dart_form.h"
#include "cad/darts/darts.h"
#include "cad/pieces/parallel_curve.h"
#include "cad/pieces/tests/journaled_piece_test.h"
#include "cad/seams/seams.h"
#include "cad/store/element_store.h"
#include "testing/seam_sides.h"

namespace {

using namespace tamsu;
namespace cmd = tamsu::command;

constexpr int16_t kSnapVertex = 6;  // a click takes the nearest vertex
constexpr int16_t kGraded = 3;      // a typed control point made a corner and a grade point

struct Vertex {
  float x, y;
  int16_t number;
};

struct SeamBesideDartsTest : piecetest::JournaledPieceTest {
  void SetUp() override {
    JournaledPieceTest::SetUp();
    darts::RegisterDartCommands(p);
    seams::RegisterSeamCommands(p);
    pieces::RegisterParallelCurveRecords(p);
    // README's sizes, two of them: Hip 90 (base) and 100.
    TwoSizesOf("Hip", 90, 100);
    p.settings.CurveSectionCount = 1;
  }

  // "@x,y" a click on the nearest vertex, else typed.
  void Answer(const std::vector<std::string>& inputs) {
    for (const std::string& in : inputs) {
      if (in[0] == '@') {
        const size_t comma = in.find(',');
        p.viewScale.SnapMode = kSnapVertex;
        run.Click(std::stof(in.substr(1, comma - 1)), std::stof(in.substr(comma + 1)));
        p.viewScale.SnapMode = geomutil::kSnapTypedCoordinates;
      } else {
        run.Type(in);
      }
    }
  }

  std::vector<Vertex> Section(int k) const {
    std::vector<Vertex> out;
    const store::ElementStore& s = p.store;
    const int16_t h = p.layers.LayerObjectLast[8];
    const int16_t last = h == 0 ? 0 : store::SectionEnd(s, h, k);
    if (last == 0) return out;
    int16_t e = k == 1 ? store::ServiceElement(s, h, 4) : store::SectionEnd(s, h, k - 1);
    do {
      e = s.ElemNext[e];
      out.push_back({s.ElemX[e], s.ElemY[e], s.ElemNumber[e]});
    } while (e != last && out.size() < 1000);
    return out;
  }

  // The seam 1 wide, the side that starts at the corner (x, y) 2, finished.
  void FinishSeam(float x, float y, float toX, float toY) {
    Select();
    run.Define("Sem_SeamVal", {{cmd::kStepValue}});
    run.Type("1");
    run.Define("Sem_ChnVal", {{cmd::kStepControlPoint}, {cmd::kStepControlPoint}, {cmd::kStepValue, "", "", -71}}, 1);
    p.viewScale.SnapMode = kSnapVertex;
    run.Click(x, y);
    run.Click(toX, toY);
    p.viewScale.SnapMode = geomutil::kSnapTypedCoordinates;
    run.Type("2");
    run.Define("Sem_FinishSeam", {{cmd::kStepString, "", "", -51}});
    run.Type("Y");
  }
};

// A piece 45 wide in the base size (Hip/2; 50 in size L) and 30 high, with a
// dart of apex (20, 10) between (18, 0) and (22, 0) when `dart`, a corner at
// (20, 0) when not.
void SimplePiece(SeamBesideDartsTest& t, bool dart) {
  if (dart)
    t.Build({{"0,0", kGraded},
             {"18,0", kGraded},
             {"20,10", kGraded},
             {"22,0", kGraded},
             {"Hip/2,0", kGraded},
             {"Hip/2,30", kGraded},
             {"0,30", kGraded}});
  else
    t.Build({{"0,0", kGraded}, {"20,0", kGraded}, {"Hip/2,0", kGraded}, {"Hip/2,30", kGraded}, {"0,30", kGraded}});
}

// A command of the dart palette on a piece (0 README's bodice, 1 the simple
// piece with its dart, 2 without) whose seam is finished: each seam side at
// its width beside its side, live, replayed, and in size L; the replay of
// the base size makes the live drawing again. A dart whose mouth is
// narrower than its seam can follow (`bridged`) has the seam run across it:
// there the seam only has to stay one line that never crosses itself.
struct Case {
  const char* name;
  int piece;
  const char* control;
  std::vector<std::string> inputs;
  bool bridged = false;
};

void ExpectSeamSidesAtTheirWidths(SeamBesideDartsTest& t, const Case& c) {
  SCOPED_TRACE(c.name);
  tamsu::Program& p = t.p;
  t.Fresh();
  float wideX = 45, wideTop = 30;
  if (c.piece == 0) {
    t.Build({{"0,0", kGraded}, {"Hip/4,0", kGraded}, {"Hip/4,40", kGraded}, {"0,40", kGraded}});
    wideX = 22.5f, wideTop = 40;
  } else {
    SimplePiece(t, c.piece == 1);
  }
  t.FinishSeam(wideX, 0, wideX, wideTop);
  int16_t wide = 0;
  for (const Vertex& v : t.Section(1))
    if (v.x == wideX && v.y == 0) wide = v.number;
  ASSERT_NE(wide, 0);
  ASSERT_EQ(t.Section(2).size(), t.Section(1).size());
  const auto places = [&t] {
    std::vector<std::pair<float, float>> out;
    for (const Vertex& v : t.Section(1)) out.push_back({v.x, v.y});
    return out;
  };
  const auto before = places();
  t.Select();
  darts::PressDartButton(p, c.control);
  t.Answer(c.inputs);
  ASSERT_EQ(p.command.record.CommandName, "") << "the command ran";
  ASSERT_NE(places(), before) << "the outline changed";
  // The side that starts at the corner `wide` 2 wide, the others 1.
  const protamsu::testing::SeamWidths width{wide, 2, 1};
  const auto expect = [&](const char* where) {
    const int16_t h = p.layers.LayerObjectLast[8];
    EXPECT_EQ(protamsu::testing::CutLineCrossings(p, h), "") << where;
    if (!c.bridged) {
      EXPECT_EQ(protamsu::testing::SeamSidesOffTheirWidth(p, h, width), "") << where;
    }
  };
  expect("live");
  const auto o = t.replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live);
  p.sizeTable.CurrentSize = 2;
  t.replay.Regenerate();
  expect("size L");
}

TEST_F(SeamBesideDartsTest, EverySeamSideLiesAtItsWidthAfterADart) {
  const Case kCases[] = {
      // README's walk: the front edge (the hem) clicked where the dart opens,
      // its pivot above, 2 from the pivot, Hip/45 wide.
      {"README's dart", 0, "OpenDart", {"11.25,0", "11.25,15", "2", "Hip/45", "Y"}},
      {"OpenDart", 2, "OpenDart", {"25,0", "25,20", "15", "Hip/20", "Y"}},
      {"OpenDart1", 2, "OpenDart1", {"25,0", "25,20", "15", "4", "@0,0", "@20,0"}},
      {"OpenDart2", 2, "OpenDart2", {"25,0", "25,20", "15", "4", "@45,30", "@45,0", "@0,30", "@20,0"}},
      {"OpenDart3", 2, "OpenDart3", {"@20,0", "20,12", "0,4", "2", "0"}, true},
      {"RotateDart", 1, "RotateDart", {"10,30", "20,10", "8", "@20,10", "@22,0"}},
      {"Rotate1to2", 1, "Rotate1to2", {"10,30", "20,10", "8", "@20,10", "@22,0", "0", "3"}},
      {"CloseDart", 1, "CloseDart", {"@0,30", "20,10", "@20,10", "@22,0"}},
      {"FoldDart", 1, "FoldDart", {"@18,0", "@22,0", "20,10", "0"}},
      {"FoldDart1", 1, "FoldDart1", {"@18,0", "20,10", "@22,0", "20,11", "1"}},
      {"TuckDart", 1, "TuckDart", {"@45,30", "@0,30", "5", "3", "10", "20,10", "@20,10", "@22,0", "0"}},
      {"GatherDart", 1, "GatherDart", {"@45,30", "@0,30", "4", "@20,10", "@20,10", "@22,0"}},
      {"SurplusDart", 2, "SurplusDart", {"@0,30", "@45,30", "1"}},
  };
  for (const Case& c : kCases) ExpectSeamSidesAtTheirWidths(*this, c);
}

TEST_F(SeamBesideDartsTest, EverySeamSideLiesAtItsWidthAfterAnExpansionOrPleat) {
  const Case kCases[] = {
      {"ExpandWidth", 1, "ExpandWidth", {"@18,0", "@22,0", "@20,10", "2"}},
      {"ExpandLine", 2, "ExpandLine", {"30,-5", "30,35", "2", "6"}},
      {"ExpandLines", 2, "ExpandLines", {"10,-5", "10,35", "3", "5", "5", "2", "2"}},
      {"ExpandAverage", 2, "ExpandAverage", {"@0,0", "@45,0", "@45,30", "@0,30", "1", "1", "3"}},
      {"PosPosPleat", 2, "PosPosPleat", {"14,-5", "14,35", "1", "5", "5", "4", "4", "0", "Y"}},
      {"OppositePleat", 2, "OppositePleat", {"14,-5", "14,35", "4"}},
  };
  for (const Case& c : kCases) ExpectSeamSidesAtTheirWidths(*this, c);
}

// README's dart 0.7 before the bodice's corner: its second leg lands past
// the corner, on the side 2 wide, and the command removes the corner. The
// rest of that side keeps its seam 2 wide, live, replayed and in size L;
// the hem keeps its 1. The seam wider than half the mouth bridges it, the
// two sides' offsets meeting below it: no spike runs off from the legs.
TEST_F(SeamBesideDartsTest, ADartOverACornerLeavesTheRestOfTheNextSideAsWide) {
  Build({{"0,0", kGraded}, {"Hip/4,0", kGraded}, {"Hip/4,40", kGraded}, {"0,40", kGraded}});
  FinishSeam(22.5f, 0, 22.5f, 40);
  Select();
  darts::PressDartButton(p, "OpenDart");
  Answer({"Hip/4-0.7,0", "Hip/4-0.7,15", "2", "1.6", "Y"});
  ASSERT_EQ(p.command.record.CommandName, "") << "the command ran";
  const auto expect = [this](float corner, const char* where) {
    SCOPED_TRACE(where);
    // The second leg's end, the hem's vertex farthest right, now starts the side.
    Vertex leg{-1e9f, 0, 0};
    for (const Vertex& v : Section(1)) {
      EXPECT_FALSE(std::fabs(v.x - corner) < 1e-3f && std::fabs(v.y) < 1e-3f) << "the corner is gone";
      if (v.y < 1 && v.x > leg.x) leg = v;
    }
    ASSERT_GT(leg.x, corner) << "the leg past the corner";
    const std::vector<Vertex> sew = Section(1), cut = Section(2);
    const auto distance = [](float x, float y, const std::vector<Vertex>& line) {
      double best = 1e30;
      for (size_t i = 0; i + 1 < line.size(); ++i) {
        const double ax = line[i].x, ay = line[i].y, dx = line[i + 1].x - ax, dy = line[i + 1].y - ay;
        const double l2 = dx * dx + dy * dy;
        const double t = l2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / l2, 0.0, 1.0) : 0.0;
        best = std::min(best, std::hypot(x - ax - t * dx, y - ay - t * dy));
      }
      return best;
    };
    const float top = sew[4].y;  // the side from the leg's end runs up to the top corner
    for (float f = 0.1f; f < 1; f += 0.2f) {
      EXPECT_NEAR(distance(leg.x + f * (corner - leg.x), leg.y + f * (top - leg.y), cut), 2, 1e-3) << "side " << f;
      EXPECT_NEAR(distance(f * 20, 0, cut), 1, 1e-3) << "hem " << f;
    }
    for (const Vertex& q : cut) {
      EXPECT_GE(distance(q.x, q.y, sew), 1 - 1e-3) << q.x << "," << q.y;
      EXPECT_LE(distance(q.x, q.y, sew), 2 * std::sqrt(2.0) + 1e-3) << "a spike at " << q.x << "," << q.y;
    }
  };
  expect(22.5f, "live");
  const auto o = replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live);
  p.sizeTable.CurrentSize = 2;
  replay.Regenerate();
  expect(25, "size L");
}

}  // namespace
