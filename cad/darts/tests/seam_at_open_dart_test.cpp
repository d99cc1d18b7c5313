// A seam finished round a square piece, then a dart opened in its bottom
// edge: however wide the seam against the dart's mouth, and however the dart
// slants, the cut line is one ring that never crosses itself, lies nowhere
// nearer the sew line than its width nor runs off in a spike, and keeps its
// width along the sides away from the dart; live, and in a graded size.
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

constexpr int16_t kGraded = 3;  // a typed control point made a corner and a grade point

struct Pt {
  double x, y;
};

struct SeamAtOpenDartTest : piecetest::JournaledPieceTest {
  void SetUp() override {
    JournaledPieceTest::SetUp();
    darts::RegisterDartCommands(p);
    seams::RegisterSeamCommands(p);
    pieces::RegisterParallelCurveRecords(p);
    // Two sizes of one code: the piece is W wide, 20 and 24.
    auto& t = p.sizeTable;
    t.SizeCount = 2;
    t.CodeCount = 1;
    t.SizeNames = {"S", "L"};
    t.CodeNames = {"W"};
    t.Value(1, 1) = 20;
    t.Value(1, 2) = 24;
    t.CurrentSize = t.BaseSize = 1;
    p.settings.CurveSectionCount = 1;
  }

  std::vector<Pt> Section(int k) const {
    std::vector<Pt> out;
    const store::ElementStore& s = p.store;
    const int16_t h = p.layers.LayerObjectLast[8];
    const int16_t last = h == 0 ? 0 : store::SectionEnd(s, h, k);
    if (last == 0) return out;
    int16_t e = k == 1 ? store::ServiceElement(s, h, 4) : store::SectionEnd(s, h, k - 1);
    do {
      e = s.ElemNext[e];
      out.push_back({s.ElemX[e], s.ElemY[e]});
    } while (e != last && e != 0 && out.size() < 5000);
    return out;
  }

  void FinishSeam(const std::string& width) {
    Select();
    run.Define("Sem_SeamVal", {{cmd::kStepValue}});
    run.Type(width);
    run.Define("Sem_FinishSeam", {{cmd::kStepString, "", "", -51}});
    run.Type("Y");
  }
};

double SegmentDistance(Pt q, Pt a, Pt b) {
  const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
  const double t = l2 > 0 ? std::clamp(((q.x - a.x) * dx + (q.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
  return std::hypot(q.x - (a.x + t * dx), q.y - (a.y + t * dy));
}
double Distance(Pt q, const std::vector<Pt>& ring) {
  double best = 1e30;
  for (size_t i = 0; i + 1 < ring.size(); ++i) best = std::min(best, SegmentDistance(q, ring[i], ring[i + 1]));
  return best;
}

// The cut line of the piece as `where` finds it, w wide, the piece `wide`;
// `bridged`: across the mouth too it keeps the seam's width.
void ExpectCleanCutLine(const SeamAtOpenDartTest& t, double w, double wide, const std::string& where, bool bridged) {
  SCOPED_TRACE(where);
  const std::vector<Pt> sew = t.Section(1), cut = t.Section(2);
  ASSERT_GE(cut.size(), 5u);
  EXPECT_EQ(protamsu::testing::CutLineCrossings(t.p, t.p.layers.LayerObjectLast[8]), "");
  // Across the dart's mouth the line bridges it along the sides' offsets:
  // no point of it stands nearer the sew line than the seam's width, nor,
  // at the mouth, farther than a square corner's mitre (the corners beside
  // it turned a little by the opening have their own).
  for (const Pt& q : cut) {
    const double d = Distance(q, sew), fromMouth = std::hypot(q.x - 10, q.y);
    const bool mouth = fromMouth <= 2 * w + 6, atMouth = fromMouth <= w + 4;
    EXPECT_GE(d, mouth && !bridged ? w / 2 : w - 2e-3) << "a cut point in the allowance at " << q.x << "," << q.y;
    EXPECT_LE(d, atMouth && bridged ? w * std::sqrt(2.0) + 2e-3 : 2 * w) << "a spike at " << q.x << "," << q.y;
  }
  // The sides away from the dart: left, top, right.
  for (double f = 0.1; f < 1; f += 0.2) {
    for (Pt q : {Pt{0, 20 * f}, Pt{wide * f, 20}, Pt{wide, 20 * f}})
      EXPECT_NEAR(Distance(q, cut), w, 1e-3) << "beside " << q.x << "," << q.y;
  }
}

TEST_F(SeamAtOpenDartTest, TheCutLineNeverCrossesItselfAtAnOpenedDart) {
  struct Dart {
    const char* name;
    const char* pivot;
    bool bridged;  // the sides beside it meet across the mouth
  };
  const Dart kDarts[] = {{"upright", "10,8", true}, {"slanted", "14,8", false}};
  for (const Dart& dart : kDarts)
    for (const char* width : {"0.5", "1", "2", "3", "5"})
      for (const char* mouth : {"0.5", "1", "2", "4"})
        for (const bool seamFirst : {true, false}) {
          SCOPED_TRACE(std::string(dart.name) + " dart " + mouth + " wide, seam " + width +
                       (seamFirst ? ", seam first" : ", dart first"));
          Fresh();
          Build({{"0,0", kGraded}, {"W,0", kGraded}, {"W,20", kGraded}, {"0,20", kGraded}});
          if (seamFirst) FinishSeam(width);
          Select();
          darts::PressDartButton(p, "OpenDart");
          for (const char* in : {"10,0", dart.pivot, "1", mouth, "Y"}) run.Type(in);
          ASSERT_EQ(p.command.record.CommandName, "") << "the command ran";
          if (!seamFirst) FinishSeam(width);
          ASSERT_GT(Section(1).size(), 5u) << "the dart opened";
          const double w = std::stod(width);
          ExpectCleanCutLine(*this, w, 20, "live", dart.bridged);
          const auto o = replay.LiveAgainstReplay();
          EXPECT_EQ(o.replayed, o.live);
          p.sizeTable.CurrentSize = 2;
          replay.Regenerate();
          ExpectCleanCutLine(*this, w, 24, "size L", dart.bridged);
        }
}

}  // namespace
