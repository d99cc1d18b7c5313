// An imported drawing redrawn: strokes in their pens and line styles on the
// fabric view, the pen-5 strokes of a plot with a cutting pass plotted last
// with the cut line type, and a label's origin code moving its anchor.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "geometry/tools_implementation.h"
#include "marker/view/numeric.h"
#include "marker/view/redraw.h"
#include "marker/view/texts.h"
#include "marker/view/views.h"
#include "platform/plot_recorder.h"
#include "testing/marker_fixture.h"

namespace {

using namespace marker::view;
namespace files = marker::files;

struct DrawingPt {
  float x, y;
  int16_t kind, pen, style;
};

struct ImportedDrawingTest : protamsu::testing::MarkerFixture {
  vorlix::ToolsImplementation tools;
  platform::PlotRecorder plot;
  void SetUp() override {
    MarkerFixture::SetUp();
    p.tools = &tools;
    fabric.Resize(400, 300);
    overview.Resize(400, 40);
    p.fabric.FabricWidth = 300;
    p.fabric.MarkerLengthLimit = 16000;
    for (size_t k = 0; k < 12; ++k) p.shell.screen.PenColourTable[k] = static_cast<int32_t>(0x101010 * (k + 2));
    p.shell.layout.BackgroundColour = 0x808000;
    p.shell.settings.MkPlotPenTable = {0, 3, 4, 0, 0, 0};
    ResetFabricView(p);  // 1 unit a pixel, the frame 400 x 300
  }
  void Drawing(const std::vector<DrawingPt>& pts) {
    auto& m = p.pieces;
    auto& st = m.MarkerPointStore;
    int32_t slot = files::kFirstGarmentSlot;
    st.SourceX[files::PointStore::At(slot)] = st.SourceY[files::PointStore::At(slot)] = 0;
    for (const DrawingPt& q : pts) {
      const size_t a = files::PointStore::At(++slot);
      st.SourceX[a] = q.x, st.SourceY[a] = q.y;
      st.PointKind[a] = q.kind, st.PlacedKind[a] = q.pen, st.PointStyle[a] = q.style;
    }
    m.MarkerPieceCount = 1;
    m.MarkerDrawingFlag = 1;
    m.Piece(1).LaidFlag = 2;
    m.Piece(1).FirstPoint = slot;
  }
  int32_t At(float x, float y) {
    const platform::PixelPoint px = fabric.ToPixel(x, y);
    return fabric.PixelColour(px.x, px.y);
  }
  std::vector<platform::PlotCall> Plot(int16_t cutState) {
    plot.Calls.clear();
    p.canvases.Plot = &plot;
    p.view.PlotPassState = 2;
    p.view.PlotCutPassState = cutState;
    RedrawMarker(p);
    p.view.PlotPassState = 0;
    p.canvases.Plot = nullptr;
    return plot.Calls;
  }
  static std::vector<platform::PlotSegmentCall> Segments(const std::vector<platform::PlotCall>& calls) {
    std::vector<platform::PlotSegmentCall> out;
    for (const auto& c : calls)
      if (const auto* s = std::get_if<platform::PlotSegmentCall>(&c)) out.push_back(*s);
    return out;
  }
  // The segments plotted for a label of `text` at (100, 50), `w` x `h` a
  // character, turned by `angle`, and no stroke after it.
  std::vector<platform::PlotSegmentCall> Label(const std::string& text, float angle = 0, float w = 10, float h = 12) {
    p.texts.MkCurrentText = text;
    MkTextRecord(p, -3);
    Drawing({{100, 50, 51, 6, 0}, {w, h, 0, 0, 0}, {0, angle, 0, 0, 0}, {3, 0, 0, 0, 0}});
    return Segments(Plot(0));
  }
  static std::vector<float> SegmentStartsX(const std::vector<platform::PlotCall>& calls) {
    std::vector<float> out;
    for (const auto& c : calls)
      if (const auto* s = std::get_if<platform::PlotSegmentCall>(&c)) out.push_back(s->x1);
    return out;
  }
};

TEST_F(ImportedDrawingTest, StrokesInTheirPensAndStylesOnTheFabricView) {
  // A stroke right after the first point comes from point -32763 (0, 0);
  // a move draws nothing; style 7 is drawn solid.
  Drawing({{100, 0, 2, 3, 0}, {100, 100, 0, 4, 0}, {300, 100, 2, 5, 7}, {300, 200, 2, 6, 1}});
  ClearMarkerViews(p);
  RedrawMarker(p);
  EXPECT_EQ(At(50, 0), MkPenColour(p, 3));
  EXPECT_EQ(At(100, 50), p.shell.layout.BackgroundColour);
  for (float x = 110; x < 300; x += 7) EXPECT_EQ(At(x, 100), MkPenColour(p, 5)) << x;  // pen 5 on the screen too
  int gaps = 0;
  for (float y = 102; y < 200; y += 1) gaps += At(300, y) != MkPenColour(p, 6);
  EXPECT_GT(gaps, 10);  // dashed
  EXPECT_EQ(p.canvases.FabricPict->DrawStyle, 0);
  // An empty drawing draws nothing.
  Drawing({});
  ClearMarkerViews(p);
  RedrawMarker(p);
  EXPECT_EQ(At(50, 0), p.shell.layout.BackgroundColour);
}

TEST_F(ImportedDrawingTest, ACuttingPlotPlotsThePenFiveStrokesLast) {
  Drawing({{10, 10, 0, 6, 0}, {20, 10, 2, 5, 0}, {30, 10, 2, 6, 0}, {40, 10, 2, 5, 0}});
  const std::vector<platform::PlotCall> cut = Plot(1);
  EXPECT_EQ(p.view.PlotCutPassState, 2);
  ASSERT_GE(cut.size(), 1u);
  EXPECT_EQ(cut.front(), platform::PlotCall(platform::PlotPenCall{3}));
  const std::vector<platform::PlotCall> kAfter = {platform::PlotLineTypeCall{1, 1}, platform::PlotPenCall{4}};
  size_t second = 0;
  for (size_t i = 0; i + 1 < cut.size(); ++i)
    if (cut[i] == kAfter[0] && cut[i + 1] == kAfter[1]) second = i;
  ASSERT_NE(second, 0u);
  EXPECT_EQ(SegmentStartsX({cut.begin(), cut.begin() + static_cast<long>(second)}), std::vector<float>{20});
  EXPECT_EQ(SegmentStartsX({cut.begin() + static_cast<long>(second), cut.end()}), (std::vector<float>{10, 30}));
  EXPECT_EQ(cut.back(), platform::PlotCall(platform::PlotLineTypeCall{1, 0}));
  // Without a cutting pass the pen-5 strokes plot with the others.
  const std::vector<platform::PlotCall> plain = Plot(0);
  EXPECT_EQ(SegmentStartsX(plain), (std::vector<float>{10, 20, 30}));
  for (const auto& c : plain) EXPECT_FALSE(std::holds_alternative<platform::PlotLineTypeCall>(c));
  // No pen-5 stroke: the state stays 1 and there is no second pass.
  Drawing({{10, 10, 0, 6, 0}, {20, 10, 2, 6, 0}});
  const std::vector<platform::PlotCall> none = Plot(1);
  EXPECT_EQ(p.view.PlotCutPassState, 1);
  for (const auto& c : none) EXPECT_FALSE(std::holds_alternative<platform::PlotLineTypeCall>(c));
}

TEST_F(ImportedDrawingTest, ALabelsOriginCodeMovesItsAnchor) {
  p.shell.settings.PieceTextType = 1;
  p.texts.MkCurrentText = "ABCD";
  MkTextRecord(p, -3);
  // Origin 5, angle 0, four characters 10 wide: the anchor moves 10 left,
  // and the stroke after the label starts there.
  Drawing({{100, 50, 51, 6, 0}, {10, 12, 0, 0, 0}, {5, 0, 0, 0, 0}, {3, 0, 0, 0, 0}, {200, 50, 2, 6, 0}});
  const std::vector<float> starts = SegmentStartsX(Plot(0));
  ASSERT_FALSE(starts.empty());
  EXPECT_FLOAT_EQ(starts.back(), 90);
  // The label's data points are never strokes: with an empty text only the
  // last stroke is plotted.
  p.texts.MkCurrentText.clear();
  MkTextRecord(p, -3);
  EXPECT_EQ(SegmentStartsX(Plot(0)), std::vector<float>{100});
}

// Each character of a label follows the one before along the label's
// direction; a character of two bytes (Big5) is one character one width on,
// and an outline font is found even where none was loaded before.
TEST_F(ImportedDrawingTest, ALabelsCharactersFollowOneAnotherAlongItsDirection) {
  protamsu::testing::UseOriginStrokeFont(p);  // stroke characters, half a width apart
  const auto one = Label("A", 90), two = Label("AA", 90);
  ASSERT_FALSE(one.empty());
  ASSERT_EQ(two.size(), 2 * one.size());
  for (size_t i = 0; i < one.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(two[i].y1, one[i].y1, 1e-4);
    EXPECT_NEAR(two[one.size() + i].y1, one[i].y1 + 12 * 0.5f, 1e-4) << "turned a quarter: half a height up";
    EXPECT_NEAR(two[one.size() + i].x1, one[i].x1, 1e-4);
  }
  p.shell.settings.PieceTextType = 0;  // outline characters
  p.texts.Fonts.reset();
  const std::string big5 = "\xA4\xA4";  // one character of two bytes
  const auto wide = Label(big5), wider = Label(big5 + big5);
  ASSERT_FALSE(wide.empty());
  ASSERT_EQ(wider.size(), 2 * wide.size());
  for (size_t i = 0; i < wide.size(); ++i) EXPECT_NEAR(wider[wide.size() + i].x1, wide[i].x1 + 10, 1e-3) << i;
  p.texts.Fonts.reset();
  ASSERT_FALSE(Label("A").empty());
}

// A label's record number is read, never written: a damaged label whose
// number is negative or 0 leaves the texts file as it was and draws no text.
TEST_F(ImportedDrawingTest, ALabelNeverWritesTheTextsFile) {
  p.shell.settings.PieceTextType = 1;
  p.texts.MkCurrentText = "ABCD";
  MkTextRecord(p, -3);
  for (const float record : {-3.0f, 0.0f}) {
    SCOPED_TRACE(record);
    Drawing({{100, 50, 51, 6, 0}, {10, 12, 0, 0, 0}, {0, 0, 0, 0, 0}, {record, 0, 0, 0, 0}});
    EXPECT_TRUE(Segments(Plot(0)).empty());
    MkTextRecord(p, 3);
    EXPECT_EQ(p.texts.MkCurrentText, "ABCD");
  }
}

// The first point's own line style is taken (the pen starts solid), and in
// a cutting plot a pen-5 stroke at the first point starts, like any other,
// from the drawing's start point.
TEST_F(ImportedDrawingTest, TheFirstPointsStyleAndCutStrokeStartFromTheDrawingsStart) {
  Drawing({{0, 150, 2, 6, 1}});
  ClearMarkerViews(p);
  RedrawMarker(p);
  int gaps = 0;
  for (float y = 2; y < 150; y += 1) gaps += At(0, y) != MkPenColour(p, 6);
  EXPECT_GT(gaps, 10) << "dashed";
  Drawing({{30, 20, 2, 5, 0}});
  const auto cut = Segments(Plot(1));
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_EQ(cut[0], (platform::PlotSegmentCall{0, 0, 30, 20}));
}

}  // namespace
