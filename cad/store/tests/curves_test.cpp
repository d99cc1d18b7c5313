// Curve regeneration and rebuild: how a chain is cut into sections and
// previewed, how moved fixed points carry the others, and what a rebuilt curve
// object holds (numbered control vertices, generated points between them,
// every section ending at its own end point).
#include "cad/store/curves.h"

#include <vector>

#include "cad/drafting/drafting_state.h"
#include "cad/store/chains.h"
#include "cad/store/output_device.h"
#include "cad/store/redraw.h"
#include "store_fixture.h"

namespace storetest {
namespace {

using namespace tamsu::store;

struct Pt {
  float x, y;
};

struct CurveTest : StoreFixture {
  void SetUp() override {
    StoreFixture::SetUp();
    p.settings.CurveSectionCount = 3;
  }
  void Chain(const std::vector<Pt>& pts) {
    ChainBuffer& c = p.work.Chain;
    ClearChainBuffer(p);
    for (const Pt& q : pts) {
      ++c.Count;
      c.X[c.Count] = c.OldX[c.Count] = q.x;
      c.Y[c.Count] = c.OldY[c.Count] = q.y;
    }
  }
  void Zigzag(int n) {
    std::vector<Pt> pts;
    for (int i = 0; i < n; ++i) pts.push_back({static_cast<float>(i * 10), static_cast<float>((i % 2) * 5)});
    Chain(pts);
  }
  // TempPointList points with their pen codes; every point fixed.
  void Temp(const std::vector<Pt>& pts, const std::vector<int16_t>& codes) {
    TempPointList& t = p.drawing.TempPoints;
    t.Count = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
      const int k = ++t.Count;
      t.X[k] = p.work.TempMoves.OldX[k] = pts[i].x;
      t.Y[k] = p.work.TempMoves.OldY[k] = pts[i].y;
      t.PenCode[k] = codes[i];
      t.Fixed[k] = 1;
    }
  }
  std::vector<int16_t> PointMarks() const {
    std::vector<int16_t> v;
    for (int i = 1; i <= p.work.Aux.Count; ++i) v.push_back(p.work.Aux.PointMark[i]);
    return v;
  }
  struct Vtx {
    float x, y, value;
    int16_t number;
  };
  std::vector<Vtx> Vertices(int16_t h) const {
    std::vector<Vtx> v;
    const ElementStore& s = p.store;
    for (int16_t e = s.ElemNext[ServiceElement(s, h, 4)];; e = s.ElemNext[e]) {
      v.push_back({s.ElemX[e], s.ElemY[e], s.ElemValue[e], s.ElemNumber[e]});
      if (e == ObjectEnd(s, h)) break;
    }
    return v;
  }
  void Journaled() {
    UseLayer(7);
    p.command.MacroLayer = 7;
    p.command.JournalLayer = 7;
  }
};

TEST_F(CurveTest, ChainsArePreviewedSectionBySection) {
  const struct {
    const char* what;
    std::vector<Pt> chain;
    int16_t lastSectionEnd;
    std::vector<int16_t> marks;
  } kCases[] = {
      {"a straight segment", {{0, 0}, {10, 0}}, 0, {1, 1}},
      {"a segment reached without a line", {{0, 0}, {10, 0}}, 9, {1, -1}},
      {"five points, one section", {{0, 0}, {10, 5}, {20, 0}, {30, 5}, {40, 0}}, 0,
       {1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0, 5}},
  };
  for (const auto& c : kCases) {
    Chain(c.chain);
    p.work.Chain.SectionEnd[p.work.Chain.Count] = c.lastSectionEnd;
    RegenerateCurve(p, 0);
    EXPECT_EQ(PointMarks(), c.marks) << c.what;
    const AuxPointBuffer& a = p.work.Aux;
    for (int i = 1; i <= a.Count; ++i) {
      const bool end = i == 1 || i == a.Count;
      EXPECT_EQ(a.SectionMark[i] != 0, end) << c.what << " " << i;
      EXPECT_EQ(a.FixedMark[i] != 0, end) << c.what << " " << i;
    }
    EXPECT_EQ(p.outline.Count, 0);
    EXPECT_EQ(p.curve.CurveControlPoints.Count, 0);
  }
}

TEST_F(CurveTest, VersionFourDrawingsCutSectionsAfterSixteenControlPoints) {
  p.files.GraphFileVersion = 4;
  Zigzag(40);
  RegenerateCurve(p, 0);
  for (int i = 1; i <= 40; ++i) EXPECT_EQ(p.work.Chain.SectionEnd[i] != 0, i == 16 || i == 31) << i;
  EXPECT_EQ(p.work.Aux.Count, 1 + 39 * 3);
}

TEST_F(CurveTest, AnOverlongSectionWarnsOncePerRegeneration) {
  p.settings.CurveSectionCount = 1;
  Zigzag(600);
  RegenerateCurve(p, 0);
  EXPECT_EQ(messages, std::vector<int16_t>{131});
  // Generated through 512 control points whose last is the section's end.
  ASSERT_EQ(p.work.Aux.Count, 512);
  EXPECT_EQ(p.work.Aux.X[512], p.work.Chain.X[600]);
}

TEST_F(CurveTest, APreviewLongerThanItsBufferIsRefusedWhole) {
  p.settings.CurveSectionCount = 6;
  Zigzag(2000);  // 1 + 1999 * 6 points
  for (int i = 100; i <= 2000; i += 100) p.work.Chain.SectionEnd[i] = 1;
  RegenerateCurve(p, 0);
  EXPECT_EQ(p.work.Aux.Count, 0);
  EXPECT_EQ(messages, std::vector<int16_t>{kMsgCurveTooLong});
}

TEST_F(CurveTest, InnerPointsFollowTheMovedFixedPoints) {
  Chain({{0, 0}, {5, 5}, {10, 0}});
  ChainBuffer& c = p.work.Chain;
  c.Fixed[1] = c.Fixed[3] = 1;
  c.X[3] = 20;  // the run doubles in length
  RegenerateCurve(p, 1);
  EXPECT_NEAR(c.X[2], 10, 1e-4);
  EXPECT_NEAR(c.Y[2], 10, 1e-4);
  // Two runs: each inner point follows the ends of its own run, and every
  // fixed point stays where it was put.
  Chain({{0, 0}, {5, 5}, {10, 0}, {15, 5}, {20, 0}});
  c.Fixed[1] = c.Fixed[3] = c.Fixed[5] = 1;
  c.X[3] = 20;  // the first run doubles
  c.X[5] = 30;  // the second moves right by 10
  RegenerateCurve(p, 1);
  const std::vector<std::pair<float, float>> want{{0, 0}, {10, 10}, {20, 0}, {25, 5}, {30, 0}};
  for (int i = 1; i <= 5; ++i) {
    EXPECT_NEAR(c.X[i], want[static_cast<size_t>(i - 1)].first, 1e-4) << i;
    EXPECT_NEAR(c.Y[i], want[static_cast<size_t>(i - 1)].second, 1e-4) << i;
  }
}

// A list whose first point is free: the points before its first fixed point
// and after its last follow the stretch from the last fixed point round to
// the first.
TEST_F(CurveTest, FreePointsAroundTheListsStartFollowTheClosingRun) {
  Temp({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {0, 2, 2, 2});
  TempPointList& t = p.drawing.TempPoints;
  t.Fixed[1] = t.Fixed[4] = 0;
  t.X[2] = 20, t.X[3] = 20;  // the fixed side moves right by 10
  RebuildCurveObject(p, 0, 0);
  EXPECT_NEAR(t.X[1], 10, 1e-4);
  EXPECT_NEAR(t.X[4], 10, 1e-4);
  EXPECT_NEAR(t.Y[4], 10, 1e-4);
}

TEST_F(CurveTest, RebuildWritesNumberedControlVerticesAndUnnumberedCurvePoints) {
  Journaled();
  // A curve through the second point, then a straight segment.
  Temp({{0, 0}, {10, 5}, {20, 0}, {30, 10}}, {0, 1, 2, 2});
  RebuildCurveObject(p, 0, KindPiece);
  const int16_t h = p.store.CurrentObject;
  ASSERT_NE(h, 0);
  EXPECT_EQ(p.store.ElemType[h], KindPiece);
  EXPECT_EQ(p.store.ElemValue[h], 30);  // section count 3, curve mode 0
  const std::vector<Vtx> v = Vertices(h);
  const float kValues[] = {0, 1, 1, 1, 1, 1, 2, 2};
  const int16_t kNumbers[] = {1, 0, 0, 2, 0, 0, 3, 4};
  ASSERT_EQ(v.size(), 8u);
  for (size_t i = 0; i < v.size(); ++i) {
    EXPECT_EQ(v[i].value, kValues[i]) << i;
    EXPECT_EQ(v[i].number, kNumbers[i]) << i;
  }
  EXPECT_EQ(v[3].x, 10);  // a control point is stored where it was placed
  EXPECT_EQ(p.outline.Count, 0);

  // Loading the object back gives the control points and their codes.
  p.settings.CurveSectionCount = 5;
  LoadCurveToTempPoints(p, h);
  const TempPointList& t = p.drawing.TempPoints;
  ASSERT_EQ(t.Count, 4);
  const int16_t kCodes[] = {0, 1, 2, 2};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(t.PenCode[i], kCodes[i - 1]) << i;
    EXPECT_EQ(t.VertexNumber[i], i);
  }
  EXPECT_EQ(p.settings.CurveSectionCount, 3);
}

TEST_F(CurveTest, ASectionWithoutACurveStillEndsAtItsEndPoint) {
  Journaled();
  Temp({{0, 0}, {5, 5}, {5, 5}, {10, 0}, {20, 0}}, {0, 1, 1, 2, 2});
  RebuildCurveObject(p, 0, KindPiece);
  const std::vector<Vtx> v = Vertices(p.store.CurrentObject);
  ASSERT_EQ(v.size(), 5u);
  const float kValues[] = {0, 1, 1, 2, 2};
  for (size_t i = 0; i < v.size(); ++i) {
    EXPECT_EQ(v[i].value, kValues[i]) << i;
    EXPECT_NE(v[i].number, 0) << i;
  }
  EXPECT_EQ(v[3].x, 10);
  EXPECT_EQ(v[4].x, 20);
}

TEST_F(CurveTest, ASectionOfMoreThan512ControlPointsBecomesAPolyline) {
  Journaled();
  std::vector<Pt> pts;
  std::vector<int16_t> codes;
  for (int i = 0; i < 600; ++i) {
    pts.push_back({static_cast<float>(i), static_cast<float>(i % 2)});
    codes.push_back(i == 0 ? 0 : i == 599 ? 2 : 1);
  }
  Temp(pts, codes);
  RebuildCurveObject(p, 0, KindPiece);
  const std::vector<Vtx> v = Vertices(p.store.CurrentObject);
  ASSERT_EQ(v.size(), 600u);
  for (size_t i = 1; i < v.size(); ++i) ASSERT_EQ(v[i].value, 2) << i;
  EXPECT_EQ(v[599].x, 599);
}

TEST_F(CurveTest, ACurveTheStoreCannotHoldWholeIsNotKept) {
  Journaled();
  // Leave room for the object's header, its service elements and a few vertices.
  // The layer's point numbers stop at 32767, so they are given again while filling.
  while (p.store.FreeElementCount > kFreeCountFloor + 12) {
    if (p.layers.LayerPointCounter[p.layers.CurrentLayer] == 32767) p.layers.LayerPointCounter[p.layers.CurrentLayer] = 0;
    ASSERT_NE(AddPoint(p, ElemPoint, 0, 0, 0, 0), 0);
  }
  const int32_t free = p.store.FreeElementCount;
  Temp({{0, 0}, {10, 5}, {20, 0}, {30, 10}}, {0, 1, 1, 2});  // 1 + 3 * 3 vertices
  RebuildCurveObject(p, 0, KindPiece);
  EXPECT_EQ(p.store.CurrentObject, 0);
  EXPECT_EQ(p.store.FreeElementCount, free);
  EXPECT_EQ(messages, std::vector<int16_t>{kMsgStoreFull});
  EXPECT_EQ(Ring(), "");
}

TEST_F(CurveTest, KindZeroOnlyMovesThePoints) {
  const struct {
    const char* what;
    int16_t mode;
    std::vector<Pt> before;
    Pt movedEnd;
    Pt wantMiddle;
  } kCases[] = {
      {"stretch keeps the relative place on each axis", kRebuildStretch, {{0, 0}, {5, 5}, {10, 10}}, {20, 10}, {10, 5}},
      {"an axis of no old extent is left as it was", kRebuildStretch, {{0, 0}, {0, 5}, {0, 10}}, {4, 20}, {0, 10}},
      {"similarity turns and scales with the run", 0, {{0, 0}, {5, 5}, {10, 0}}, {20, 0}, {10, 10}},
  };
  for (const auto& c : kCases) {
    Temp(c.before, {0, 1, 2});
    p.drawing.TempPoints.Fixed[2] = 0;
    p.drawing.TempPoints.X[3] = c.movedEnd.x;
    p.drawing.TempPoints.Y[3] = c.movedEnd.y;
    const int16_t current = p.store.CurrentObject;
    RebuildCurveObject(p, c.mode, 0);
    EXPECT_NEAR(p.drawing.TempPoints.X[2], c.wantMiddle.x, 1e-4) << c.what;
    EXPECT_NEAR(p.drawing.TempPoints.Y[2], c.wantMiddle.y, 1e-4) << c.what;
    EXPECT_EQ(p.store.CurrentObject, current) << c.what;
  }
}

TEST_F(CurveTest, TheClosedPreviewRunsBackToTheFirstPoint) {
  const int16_t& auxColour = p.redraw.BufferColourMemory[kMemAux];  // what the preview was last drawn in
  Temp({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {0, 2, 2, 2});
  LoadCurveIntoBuffer(p, 1);
  const AuxPointBuffer& a = p.work.Aux;
  ASSERT_EQ(a.Count, 5);
  EXPECT_EQ(a.X[5], 0);
  EXPECT_EQ(a.Y[5], 0);
  EXPECT_EQ(p.drawing.TempPoints.Count, 4);  // the closing copy is gone again
  EXPECT_EQ(auxColour, 2);  // drawn in red
  for (int i = 1; i <= a.Count; ++i) EXPECT_EQ(a.SectionMark[i], 1) << "point " << i << " ends its stretch as a corner";
  // Previewed again, the preview is made anew, not added to the old one.
  LoadCurveIntoBuffer(p, 1);
  EXPECT_EQ(a.Count, 5);

  // An empty list only erases the old preview.
  p.drawing.TempPoints.Count = 0;
  LoadCurveIntoBuffer(p, 1);
  EXPECT_EQ(auxColour, 0);
}

}  // namespace
}  // namespace storetest
