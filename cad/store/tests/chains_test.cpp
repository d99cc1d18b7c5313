// The chain buffers: which points a picked run loads, the closed
// regeneration, the reversal, the piece loader, and the drawing of a layer in
// every size finding its current piece again after a pool restore.
#include "cad/store/chains.h"

#include <string>
#include <vector>

#include "cad/drafting/drafting_state.h"
#include "cad/geomutil/text_util.h"
#include "cad/geomutil/picking/drawing_scale.h"
#include "cad/geomutil/view_scale.h"
#include "cad/store/curves.h"
#include "cad/store/layers.h"
#include "cad/store/output_device.h"
#include "cad/store/size_cache.h"
#include "common/vb_text_file.h"
#include "platform/canvas.h"
#include "store_fixture.h"

namespace storetest {
namespace {

using namespace tamsu::store;

struct ChainTest : StoreFixture {
  void SetUp() override {
    StoreFixture::SetUp();
    p.settings.CurveSectionCount = 3;
    UseLayer(7);
  }
  // An object of `kind` whose vertices have `type` and the given values; returns them.
  std::vector<int16_t> Object(int16_t kind, int16_t type, const std::vector<float>& values) {
    BeginObject(p, kind);
    std::vector<int16_t> v;
    for (size_t i = 0; i < values.size(); ++i) {
      float value = values[i];
      v.push_back(AddObjectVertex(p, type, static_cast<float>(i * 10), static_cast<float>((i % 2) * 5), value, 0));
    }
    return v;
  }
  void Pick(int16_t e) { p.command.input.StepPickElement[0] = e; }
  void Chain(const std::vector<std::vector<float>>& pts) {
    ChainBuffer& c = p.work.Chain;
    ClearChainBuffer(p);
    for (const auto& q : pts) {
      ++c.Count;
      c.X[c.Count] = c.OldX[c.Count] = q[0];
      c.Y[c.Count] = c.OldY[c.Count] = q[1];
    }
  }
};

TEST_F(ChainTest, AnyVertexOfACurveRunLoadsTheSameControlPoints) {
  // Control points with value 2, generated points (value 1) between them.
  const std::vector<int16_t> v = Object(KindPattern, ElemCurveVertex, {0, 1, 2, 1, 2});
  for (int16_t picked : v) {
    Pick(picked);
    LoadCurveVertexChain(p);
    const ChainBuffer& c = p.work.Chain;
    ASSERT_EQ(c.Count, 3) << picked;
    EXPECT_EQ(c.X[2], 20);
    EXPECT_EQ(c.X[3], 40);
    EXPECT_EQ(p.command.input.StepPickElement[0], v[0]);
    EXPECT_EQ(c.Fixed[1] * c.SectionEnd[1] * c.Fixed[3] * c.SectionEnd[3], 1);
    EXPECT_EQ(c.Fixed[2], 0);
    EXPECT_EQ(p.workspace.Selection.SelCount, 2);
    EXPECT_EQ(p.workspace.Selection.SelNode[2], v[4]);
  }
}

// A run of more control points than the work buffer holds is refused with
// its message, and nothing of it is kept.
TEST_F(ChainTest, ACurveRunTooLongForTheBufferIsRefusedAndSaidSo) {
  struct Recorder : tamsu::words::MessageRecorder {
    std::vector<int16_t> numbers;
    std::vector<std::string> texts;
    int16_t Shown(int16_t number, std::string_view extra) override {
      numbers.push_back(number), texts.emplace_back(extra);
      return 0;
    }
  } shown;
  p.messages.Recorder = &shown;
  const std::vector<int16_t> v = Object(KindPattern, ElemCurveVertex, std::vector<float>(kWorkBufferSize + 1, 2));
  Pick(v[0]);
  LoadCurveVertexChain(p);
  p.messages.Recorder = nullptr;
  EXPECT_EQ(p.work.Chain.Count, 0);
  ASSERT_EQ(shown.numbers.size(), 1u);
  EXPECT_EQ(shown.numbers[0], kMsgCurveTooLong);
  EXPECT_TRUE(shown.texts[0].empty()) << "the message's own words, in the user's language";
}

TEST_F(ChainTest, AnOutlineRunIsGeneratedIntoThePreview) {
  const std::vector<int16_t> v = Object(KindPiece, ElemOutlineVertex, {0, 1, 1, 2});
  Pick(v[2]);
  LoadOutlineChain(p);
  EXPECT_EQ(p.command.input.StepPickElement[0], v[0]);
  const AuxPointBuffer& a = p.work.Aux;
  ASSERT_EQ(a.Count, 1 + 3 * 3);
  EXPECT_EQ(a.PointMark[10], 4);
  EXPECT_EQ(a.SectionMark[1] + a.SectionMark[10], 2);
  EXPECT_EQ(a.SectionMark[5], 0);
  EXPECT_EQ(p.outline.Count, 0);
}

TEST_F(ChainTest, AnEasySegmentLoadsItsTwoEnds) {
  const std::vector<int16_t> v = Object(KindPattern, ElemEasySegmentVertex, {0, 2});
  Pick(v[0]);
  LoadEasySegmentChain(p);
  const ChainBuffer& c = p.work.Chain;
  ASSERT_EQ(c.Count, 2);
  EXPECT_EQ(c.ChainPickPosition, 1);
  for (int i = 1; i <= 2; ++i) EXPECT_EQ(c.Fixed[i] * c.SectionEnd[i], 1);
}

TEST_F(ChainTest, AnEasyCurveNotesWhereThePickLies) {
  const std::vector<int16_t> v = Object(KindPattern, ElemEasyCurveVertex, {0, 1, 2, 1, 2});
  // The pick on the run's first vertex, then on a later control point.
  for (const auto& [at, position] : {std::pair{0, 1}, std::pair{2, 2}}) {
    SCOPED_TRACE(at);
    p.work.Chain.ChainPickPosition = 0;
    Pick(v[static_cast<size_t>(at)]);
    LoadEasySegmentChain(p);
    const ChainBuffer& c = p.work.Chain;
    ASSERT_EQ(c.Count, 3);
    EXPECT_EQ(c.ChainPickPosition, position);
    EXPECT_EQ(c.ChainFirstElement, v[0]);
    EXPECT_EQ(c.ChainLastElement, v[4]);
    EXPECT_EQ(c.Fixed[1] * c.SectionEnd[1], 1) << "the run's first point is a fixed section end";
  }
}

TEST_F(ChainTest, AClosedSquareGivesOnePlusFourSpansOfPoints) {
  for (int16_t s : {2, 3, 5}) {
    p.settings.CurveSectionCount = s;
    Chain({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    p.work.Chain.PenFlag[2] = 1;
    RegenerateClosedCurve(p);
    const AuxPointBuffer& a = p.work.Aux;
    ASSERT_EQ(a.Count, 1 + 4 * s) << s;
    EXPECT_EQ(a.X[1], 0);
    EXPECT_EQ(a.Y[1], 0);
    EXPECT_EQ(a.X[a.Count], 0);
    EXPECT_EQ(a.Y[a.Count], 0);
    EXPECT_EQ(a.X[1 + s], 10);  // the second corner, one span on
    for (int i = 1; i <= a.Count; ++i) EXPECT_EQ(a.SectionMark[i], 0) << s << ": no section ends at the join, " << i;
    // The chain comes back as it was, its line flags cleared.
    const ChainBuffer& c = p.work.Chain;
    ASSERT_EQ(c.Count, 4);
    const float corners[][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (int i = 1; i <= 4; ++i) {
      EXPECT_EQ(c.X[i], corners[i - 1][0]) << i;
      EXPECT_EQ(c.Y[i], corners[i - 1][1]) << i;
      EXPECT_EQ(c.OldX[i], corners[i - 1][0]) << i;
    }
    EXPECT_EQ(c.PenFlag[2], 0);
    EXPECT_EQ(c.Fixed[1], 0);
  }
}

TEST_F(ChainTest, AClosedChainOfMoreThan508PointsIsLeftAlone) {
  std::vector<std::vector<float>> pts;
  for (int i = 0; i < 509; ++i) pts.push_back({static_cast<float>(i), static_cast<float>(i % 3)});
  Chain(pts);
  p.work.Aux.Count = 7;
  RegenerateClosedCurve(p);
  EXPECT_EQ(p.work.Aux.Count, 7);
}

TEST_F(ChainTest, ReversingMovesEachMissingLineToTheOtherEndOfItsSegment) {
  Chain({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}});
  ChainBuffer& c = p.work.Chain;
  for (int i = 1; i <= 5; ++i) c.PenFlag[i] = 1;
  c.PenFlag[3] = 0;
  c.Fixed[1] = 1;
  ReverseChainBuffer(p);
  const float kX[] = {5, 4, 3, 2, 1};
  const int16_t kPen[] = {1, 1, 1, 0, 1};
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(c.X[i], kX[i - 1]) << i;
    EXPECT_EQ(c.PenFlag[i], kPen[i - 1]) << i;
  }
  EXPECT_EQ(c.Fixed[1], 1);  // the ends keep their flags in place
}

TEST_F(ChainTest, ThePieceLoaderTakesOnlyPiecesAndTheirSectionCount) {
  Object(KindText, ElemOutlineVertex, {0, 2});
  LoadCurveToTempPoints(p, p.store.CurrentObject);
  EXPECT_EQ(p.drawing.TempPoints.Count, 0);

  Object(KindPiece, ElemOutlineVertex, {0, 2, 2});
  p.store.ElemValue[p.store.CurrentObject] = 52;
  p.seams.SeamWidthsReady = 1;
  p.command.JournalLayer = 7;
  LoadCurveToTempPoints(p, p.store.CurrentObject);
  EXPECT_EQ(p.drawing.TempPoints.Count, 3);
  EXPECT_EQ(p.settings.CurveSectionCount, 5);
  EXPECT_EQ(p.seams.SeamWidthsReady, 0);
  EXPECT_EQ(Read("Layer7.Mac"), "-22,0,5\r\n");  // the replay takes the new count at this place

  // Re-issued journal lines keep the count the journal set.
  p.settings.CurveSectionCount = 3;
  p.command.ReplayState = {1, 1};
  LoadCurveToTempPoints(p, p.store.CurrentObject);
  EXPECT_EQ(p.settings.CurveSectionCount, 3);
  EXPECT_EQ(p.drawing.TempPoints.Count, 3);
}

TEST_F(ChainTest, DrawingEverySizeFindsTheCurrentPieceAgainAfterAPoolRestore) {
  p.sizeCache.VirtualData = 1;
  p.sizeTable.SizeCount = 2;
  p.sizeTable.BaseSize = 1;
  // Size 2 and then size 1 of layer 7: two pieces numbered 1 and 2.
  for (int16_t size : {2, 1}) {
    p.sizeTable.CurrentSize = size;
    Object(KindPiece, ElemOutlineVertex, {0, 2, 2});
    Object(KindPiece, ElemOutlineVertex, {0, 2, 2, 2});
    SwapSizeGeometry(p, 1);
    if (size == 2) {
      while (p.layers.LayerObjectFirst[7] != 0) DeleteObject(p, p.layers.LayerObjectFirst[7]);
      p.layers.LayerObjectCounter[7] = 0;
    }
  }
  const int16_t first = p.layers.LayerObjectFirst[7];
  p.store.CurrentObject = first;
  const int16_t number = p.store.ElemNumber[first];
  LoadCurveToTempPoints(p, first);
  // The pieces are drawn on a canvas; a size's colour is PenColour(size + 1).
  platform::Canvas canvas{800, 600};
  canvas.BackColor = 0;
  p.shell.layout.BackgroundColour = 0;
  p.drawing.devices.CadPict = &canvas;
  p.viewScale.BaseUnitsPerPixel = 0.5f;
  tamsu::geomutil::SetDrawingScale(p);
  auto shows = [&](int16_t pen) {
    const uint32_t want = platform::RasterWord(tamsu::geomutil::PenColour(pen, 0)) & 0xFFFFFFu;
    for (const uint32_t* w = canvas.Pixels(); w != canvas.Pixels() + 800 * 600; ++w)
      if ((*w & 0xFFFFFFu) == want) return true;
    return false;
  };

  DrawLayerForAllSizes(p, 7);
  EXPECT_TRUE(shows(3));  // size 2, drawn last, in a colour of its own
  const int16_t h = p.store.CurrentObject;
  ASSERT_NE(h, 0);
  EXPECT_EQ(p.store.ElemType[h], KindPiece);
  EXPECT_EQ(p.store.ElemNumber[h], number);
  const TempPointList& t = p.drawing.TempPoints;
  for (int i = 1; i <= t.Count; ++i) {
    EXPECT_EQ(p.store.ElemType[t.VertexElement[i]], ElemOutlineVertex) << i;
    EXPECT_EQ(p.store.ElemNumber[t.VertexElement[i]], t.VertexNumber[i]) << i;
  }

  // ShownGradedSize draws one size alone, each in its own colour.
  for (int16_t size : {1, 2}) {
    canvas.Cls();
    p.shell.ShownGradedSize = size;
    DrawLayerForAllSizes(p, 7);
    EXPECT_TRUE(shows(static_cast<int16_t>(size + 1))) << size;
    EXPECT_EQ(p.sizeTable.CurrentSize, 1);
  }
  p.drawing.devices.CadPict = nullptr;
}

TEST_F(ChainTest, DeletingMarkedObjectsEmptiesTheChain) {
  Chain({{0, 0}, {1, 1}, {2, 0}});
  p.work.Chain.Fixed[2] = 1;
  p.work.Chain.ChainMarks = {1, 2, 3};
  DeleteMarkedObjects(p);
  EXPECT_EQ(p.work.Chain.Count, 0);
  EXPECT_EQ(p.work.Chain.Fixed[2], 0);
  EXPECT_EQ(p.work.Chain.ChainMarks, (std::array<int16_t, 3>{}));
}

}  // namespace
}  // namespace storetest
