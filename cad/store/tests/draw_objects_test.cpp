// Object drawing: a piece's outline, seam, notch and grain line reach the
// plot stream with their class pens; the labels as laid out (read through
// the label capture); the graded-size gate; erasing; the default grain line
// laid where the piece is made, never while it is drawn.

#include "cad/pieces/cut_crossings.h"
#include "cad/pieces/pieces.h"
#include "cad/store/tests/redraw_fixture.h"

#include "cad/geomutil/text_util.h"
#include "cad/geomutil/view_scale.h"
#include "cad/store/draw_objects.h"
#include "common/vb_number.h"
#include "platform/canvas.h"
#include "platform/printer.h"

namespace storetest {
namespace {

using namespace tamsu::store;

struct DrawObjects : RedrawFixture {
  void SetUp() override {
    RedrawFixture::SetUp();
    p.plot.PlotClassPens = {1, 2, 3, 4, 5, 6};
  }
  ObjectDrawingState& st() { return p.redraw.objects; }

  // The label fields captured for piece h: text, size, angle, x, y.
  std::vector<std::vector<std::string>> Capture(int16_t h) {
    st().LabelCaptureCount = 1;
    DrawObject(p, h, 5);
    std::vector<std::vector<std::string>> out;
    for (int i = 0; i < st().LabelCaptureCount - 1; ++i) {
      std::vector<std::string> f;
      std::string r = st().CapturedLabels[static_cast<size_t>(i)];
      for (size_t at; (at = r.find("'`")) != std::string::npos; r = r.substr(at + 2)) f.push_back(r.substr(0, at));
      f.push_back(r);
      out.push_back(f);
    }
    st().LabelCaptureCount = 0;
    return out;
  }
};

TEST_F(DrawObjects, PieceReachesThePlotStreamWithItsClassPens) {
  const int16_t h = Piece(0, 0, 100, 80);
  Plot();
  DrawObject(p, h, -1);
  // Grain line and arrow head in the class-1 pen, solid.
  ASSERT_FALSE(plot.Calls.empty());
  EXPECT_EQ(std::get<platform::PlotLineTypeCall>(plot.Calls[0]), (platform::PlotLineTypeCall{0, 0}));
  EXPECT_EQ(PenOf(50, 10, 50, 70), 1);
  EXPECT_EQ(PenOf(50, 70, 55, 70 - 8.660254f), 1);
  EXPECT_EQ(PenOf(50, 70, 45, 70 - 8.660254f), 1);
  // Outline in the pattern pen, seam in the seam pen, the notch in the notch pen.
  EXPECT_EQ(PenOf(0, 0, 100, 0), 2);
  EXPECT_EQ(PenOf(100, 80, 0, 80), 2);
  EXPECT_EQ(PenOf(-10, -10, 110, -10), 3);
  EXPECT_EQ(PenOf(100, 40, 105, 40), 4);
  EXPECT_EQ(PenSegments().size(), 3u + 4 + 4 + 1);

  // Automatic line mode: a piece with a seam shows the seam only, for this call.
  p.shell.layout.switches.PieceDisplayMode = 1;
  Plot();
  DrawObject(p, h, -1);
  EXPECT_EQ(PenOf(0, 0, 100, 0), -1);
  EXPECT_EQ(PenOf(-10, -10, 110, -10), 3);
  EXPECT_EQ(p.shell.layout.switches.PieceDisplayMode, 1);
}

TEST_F(DrawObjects, GrainArrowHeads) {
  const struct {
    float direction;
    int heads;  // strokes at the arrow end and at the other end
    int tailStrokes;
  } kCases[] = {
      {90, 2, 0},
      {90 - 360, 2, 2},  // a double grain line keeps both heads
      {0, 2, 0},         // a grain of 0 degrees has one
  };
  for (const auto& c : kCases) {
    const int16_t h = Piece(0, 0, 100, 80, c.direction);
    Plot();
    DrawObject(p, h, -1);
    int atP = 0, atQ = 0;
    for (const PenSegment& s : PenSegments()) {
      const bool fromP = s.s.x1 == 50 && s.s.y1 == 70 && s.s.y2 != 10;
      const bool fromQ = s.s.x1 == 50 && s.s.y1 == 10 && s.s.y2 != 70;
      atP += fromP;
      atQ += fromQ;
    }
    EXPECT_EQ(atP, c.heads) << c.direction;
    EXPECT_EQ(atQ, c.tailStrokes) << c.direction;
    DeleteObject(p, h);
  }
}

TEST_F(DrawObjects, LabelTextsByStyleSizeCodeAndQuantity) {
  p.sizeTable.SizeNames = {"36", "38"};
  const struct {
    const char* style;
    int16_t sizeCode;
    float quantity;
    const char* category;
    const char* name, *categoryShown;
    int16_t size = 2;
  } kCases[] = {
      {"", 0, 1, "", "FRONT", nullptr},
      {"", 0, 2, "", "FRONT*2", nullptr},
      {"", 0, -2, "", "FRONT*-2", nullptr},
      {"S1", 1, 2, "", "S1-FRONT-38*2", nullptr},
      {"", 1, 1, "", "FRONT-36", nullptr, 1},  // the first size has its code too
      {"", 0, 2, "LINING", "FRONT", "LINING*2"},  // a category takes the quantity
  };
  for (const auto& c : kCases) {
    const int16_t h = Piece(0, 0, 100, 80);
    Labels(h, "FRONT", c.category);
    S(h, 3).ElemValue = c.quantity;
    p.files.StyleName = c.style;
    p.translate.ShowSizeCode = c.sizeCode;
    p.sizeTable.CurrentSize = c.size;
    const auto labels = Capture(h);
    ASSERT_GE(labels.size(), 1u) << c.name;
    EXPECT_EQ(labels[0][0], c.name);
    if (c.categoryShown) {
      ASSERT_EQ(labels.size(), 2u);
      EXPECT_EQ(labels[1][0], c.categoryShown);
    } else {
      EXPECT_EQ(labels.size(), 1u) << c.name;
    }
    DeleteObject(p, h);
  }
}

TEST_F(DrawObjects, AutomaticLayoutCentresTheLabelOnTheGrainLine) {
  const int16_t h = Piece(0, 0, 100, 80);
  Labels(h, "FRONT");
  const auto labels = Capture(h);
  ASSERT_EQ(labels.size(), 1u);
  // 50 mm would make FRONT wider than 0.66 of the 60-long grain line.
  const float height = 0.66f * 60 / 5 * 2;
  EXPECT_EQ(labels[0][1], vb::CStr(height));
  EXPECT_EQ(labels[0][2], "90");
  EXPECT_EQ(labels[0][3], "50");
  EXPECT_EQ(labels[0][4], vb::CStr(40 - 5 * height / 4));
}

TEST_F(DrawObjects, LabelsStayUprightUnlessTheyFollowTheGrain) {
  const struct {
    int16_t dependent;
    const char* angle;
  } kCases[] = {{0, "360"}, {1, "180"}};  // turned half round: read left to right
  for (const auto& c : kCases) {
    const int16_t h = Piece(0, 0, 100, 80, 180, 1, 1, std::array<float, 4>{10, 40, 90, 40});
    Labels(h, "BACK");
    p.translate.DependentGrainText = c.dependent;
    const auto labels = Capture(h);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0][2], c.angle) << c.dependent;
    DeleteObject(p, h);
  }
}

TEST_F(DrawObjects, StoredPlacementIsKeptOnlyWithNamePara) {
  const int16_t h = Piece(0, 0, 100, 80);
  Labels(h, "FRONT'`5'`30'`12'`34");
  const struct {
    int16_t useParams;
    const char* size, *angle, *x;
    float quantity = 1;
  } kCases[] = {{1, "5", "30", "12"},
                {1, "5", "30", "12", 2},  // the quantity joins the name, which keeps its placement
                {0, nullptr, "90", "50"}};
  for (const auto& c : kCases) {
    p.translate.UseLabelParams = c.useParams;
    S(h, 3).ElemValue = c.quantity;
    const auto labels = Capture(h);
    ASSERT_EQ(labels.size(), 1u);
    if (c.size) {
      EXPECT_EQ(labels[0][1], c.size);
    }
    EXPECT_EQ(labels[0][2], c.angle);
    EXPECT_EQ(labels[0][3], c.x);
  }
}

TEST_F(DrawObjects, GradedSizeShowsNoGrainLineUnlessChosenForDisplay) {
  const int16_t h = Piece(0, 0, 100, 80);
  p.sizeTable.BaseSize = 1;
  p.sizeTable.CurrentSize = 2;
  const struct {
    int16_t redrawSize;
    int grain;
  } kCases[] = {{0, 0}, {2, 1}};
  for (const auto& c : kCases) {
    p.shell.ShownGradedSize = c.redrawSize;
    Plot();
    DrawObject(p, h, -1);
    EXPECT_EQ(Count(50, 10, 50, 70), c.grain) << c.redrawSize;
    EXPECT_EQ(PenOf(0, 0, 100, 0), 2) << "the outline is always drawn";
  }
}

TEST_F(DrawObjects, ColourZeroErasesEveryPart) {
  p.drawing.output.PlotState = 1;  // as in a redraw: no last-point box
  const int16_t h = Piece(-100, -80, 100, 80);
  p.pieces.ShowSegmentLengths = 1;
  DrawObject(p, h, 5);
  EXPECT_GT(Lit(), 500);
  DrawObject(p, h, 0);
  EXPECT_EQ(Lit(), 0);
}

// On the drawing area the last-point box (exclusive-or) is taken off for the
// call and put back as it was: drawn over the yellow seam it would show blue
// pixels on a piece drawn in cyan, and erasing the piece would leave it. The
// box shown or hidden, on the seam, on an outline corner and on a length
// chord; with the outline lengths, which are drawn after the vertices.
TEST_F(DrawObjects, DrawingAndErasingLeaveTheLastPointBoxAsItWas) {
  struct Case {
    float x, y;
    bool shown, lengths;
  };
  const Case cases[] = {{110, -90, false, false}, {-100, -80, false, false}, {110, -90, true, false},
                        {-100, -80, true, false}, {100, 0, false, true},     {100, 0, true, true},
                        {0, -80, true, true},     {110, 0, false, true}};
  const uint32_t blue = platform::RasterWord(tamsu::geomutil::PenColour(6, 0));
  for (const Case& c : cases) {
    SetUp();
    p.pieces.ViewPatternControls = 1;
    p.pieces.ShowSegmentLengths = c.lengths ? 1 : 0;
    const int16_t h = Piece(-100, -80, 100, 80, 90, c.lengths ? 2 : 1);
    for (int16_t e = p.store.ElemNext[h]; e != p.store.ElemAttr[h];) {
      e = p.store.ElemNext[e];
      p.store.ElemNumber[e] = 1;  // every vertex a control point with its mark
    }
    tamsu::geomutil::ToggleLastPointMarker(p, c.x, c.y, 1);
    if (!c.shown) tamsu::geomutil::ToggleLastPointMarker(p, 0, 0, -1);
    const auto where = ::testing::Message() << c.x << "," << c.y << (c.shown ? " shown" : " hidden")
                                            << (c.lengths ? " with lengths" : "");
    const std::vector<uint32_t> before = Raster();
    DrawObject(p, h, 5);
    EXPECT_EQ(p.viewScale.LastPointShown != 0, c.shown) << where;
    if (!c.shown) {
      // Blue only on the first segment, y = -80 (rows 460 +- 1 with its marks).
      const std::vector<uint32_t> r = Raster();
      int stray = 0;
      for (size_t i = 0; i < r.size(); ++i)
        if ((r[i] & 0xFFFFFFu) == (blue & 0xFFFFFFu) && (i / 800 < 455 || i / 800 > 465)) ++stray;
      EXPECT_EQ(stray, 0) << where;
    }
    DrawObject(p, h, 0);
    EXPECT_EQ(p.viewScale.LastPointShown != 0, c.shown) << where;
    EXPECT_TRUE(Raster() == before) << where;
  }
}

TEST_F(DrawObjects, ReplayDrawsNothingButCaptureStillWorks) {
  const int16_t h = Piece(0, 0, 100, 80);
  Labels(h, "FRONT");
  p.command.ReplayState[0] = 1;
  Plot();
  DrawObject(p, h, -1);
  EXPECT_TRUE(PenSegments().empty());
  EXPECT_EQ(Capture(h).size(), 1u);
  // With View Process on, the replay shows the piece.
  p.drawing.output.ViewProcessMode = 1;
  Plot();
  DrawObject(p, h, -1);
  EXPECT_EQ(Count(0, 0, 100, 0), 1);
}

// Plotted with pens by colour, the name is in the label's green, not in the
// magenta of the grain line plotted just before it.
TEST_F(DrawObjects, ThePlottedNameTakesTheLabelPen) {
  const int16_t h = Piece(0, 0, 100, 80);
  Labels(h, "FRONT");
  p.plot.PlotRelativePenFlag = 0;
  Plot();
  DrawObject(p, h, -1);
  const int32_t green = 0x00FF00, magenta = 0xFF00FF;
  const std::vector<PenSegment> v = PenSegments();
  EXPECT_EQ(PenOf(50, 10, 50, 70), magenta);
  // The grain line and its head come first; the name's strokes follow, before the outline.
  size_t strokes = 0;
  for (size_t i = 3; i < v.size() && !Same(v[i].s, 0, 0, 100, 0); ++i, ++strokes) EXPECT_EQ(v[i].pen, green) << i;
  EXPECT_GT(strokes, 0u);
}

// A name and a category placed by hand with a note: the name laid out
// automatically is still fitted to the short grain line.
TEST_F(DrawObjects, AnAutomaticNameBesidePlacedLabelsIsFittedToTheGrainLine) {
  const int16_t h = Piece(0, 0, 100, 80);
  Labels(h, "FRONT", "LINING'`5'`0'`10'`20", "NOTE'`5'`0'`10'`30");
  p.translate.UseLabelParams = 1;
  const auto labels = Capture(h);
  ASSERT_EQ(labels.size(), 3u);
  // 0.66 of the 60-long grain line holds the widest label, LINING, at this height.
  EXPECT_EQ(labels[0][1], vb::CStr(0.66f * 60 / 6 * 2));
}

TEST_F(DrawObjects, OutlineLengthsCycleThroughThreeColours) {
  // Even corner codes end a stretch; each stretch's chord is drawn in turn
  // in dark red, dark yellow and dark green.
  const int16_t h = Piece(0, 0, 100, 80, 90, 2);
  p.pieces.ShowSegmentLengths = 1;
  p.translate.ShowGrain = 0;
  platform::Printer& printer = os->printer;
  p.drawing.devices.printer = &printer;
  p.drawing.output.PrintMode = kPrintColour;
  p.drawing.output.PlotState = 1;
  DrawObject(p, h, 5);
  std::vector<int32_t> colours;
  for (const auto& shape : printer.Pages().at(0).shapes)
    if (auto l = std::get_if<platform::PrintedLine>(&shape)) colours.push_back(l->colour);
  const int32_t darkRed = 0x0000BF, darkYellow = 0x00BFBF, darkGreen = 0x00BF00, cyan = 0xFFFF00;
  // Outline: blue first segment, three cyan; seam, notch; then the four chords.
  ASSERT_EQ(colours.size(), 4u + 4 + 1 + 4);
  EXPECT_EQ(colours[1], cyan);
  EXPECT_EQ(std::vector<int32_t>(colours.end() - 4, colours.end()),
            (std::vector<int32_t>{darkRed, darkYellow, darkGreen, darkRed}));
}

TEST_F(DrawObjects, CutterStreamWritesTheHeaderAndOnlyTheSeam) {
  const int16_t h = Piece(0, 0, 100, 80);
  p.settings.CurrentPlotterType = 0;  // the cutter
  p.plot.PlotJobActive = 1;
  p.plot.PlotNcCutFlag = 1;
  Plot();
  DrawObject(p, h, -1);
  DrawObject(p, h, -1);
  std::vector<std::string> lines;
  for (const auto& c : plot.Calls)
    if (auto l = std::get_if<platform::PlotLineCall>(&c)) lines.push_back(l->line);
  EXPECT_EQ(lines, (std::vector<std::string>{"N1*D2*", "N2*D2*"}));
  EXPECT_EQ(Count(0, 0, 100, 0), 0);
  EXPECT_EQ(Count(-10, -10, 110, -10), 2);
  EXPECT_EQ(Count(50, 10, 50, 70), 0);
  // A piece without a seam: the cutter follows its outline, with pens by
  // colour in the outline's own colour.
  BeginObject(p, KindPiece);
  const int16_t bare = p.store.CurrentObject;
  const int32_t cyan = 0xFFFF00;
  const float ring[5][2] = {{0, 0}, {100, 0}, {100, 80}, {0, 80}, {0, 0}};
  for (int i = 0; i < 5; ++i) Vertex(ElemOutlineVertex, ring[i][0], ring[i][1], i ? 2 : 0, cyan);
  tamsu::geomutil::UpdateObjectBounds(p, bare);
  p.plot.PlotRelativePenFlag = 0;
  DrawObject(p, bare, -1);
  EXPECT_EQ(Count(0, 0, 100, 0), 1);
  EXPECT_EQ(PenOf(100, 80, 0, 80), cyan);
}

TEST_F(DrawObjects, DefaultGrainLineIsLaidWhereThePieceIsMadeNotWhereItIsDrawn) {
  const int16_t h = Piece(0, 0, 100, 80, 90, 1, 1, std::array<float, 4>{0, 0, 0, 0});
  Plot();
  DrawObject(p, h, -1);
  EXPECT_EQ(S(h, 2).ElemX, 0);  // drawing changed nothing
  EXPECT_EQ(S(h, 2).ElemY, 0);
  EXPECT_EQ(S(h, 3).ElemY, 0);
  EXPECT_EQ(Count(50, 80 - 80.f / 6, 50, 80.f / 6), 0);

  EXPECT_TRUE(tamsu::pieces::SetDefaultGrainLine(p, h));  // the crossing is the piece family's
  EXPECT_FLOAT_EQ(S(h, 2).ElemX, 50);
  EXPECT_FLOAT_EQ(S(h, 2).ElemY, 80 - 80.f / 6);  // the arrow end lies the way the direction points
  EXPECT_FLOAT_EQ(S(h, 3).ElemY, 80.f / 6);
  EXPECT_FALSE(tamsu::pieces::SetDefaultGrainLine(p, h)) << "a piece with a grain line keeps it";
}

}  // namespace
}  // namespace storetest

namespace storetest {
namespace {

// A flap 160 wide whose lower edge is a half ellipse 30 deep (smooth points
// between its two corners), drawn with the outline lengths on, on the plot
// stream and on a 1:1 print: every plotted outline segment joins two
// neighbouring vertices of the curve, the curve's lowest point is plotted,
// and the straight 160 chord under it is not. (On the screen the chords are
// drawn in their own colours: the case of the three colours.)
TEST_F(DrawObjects, APlottedCurvedStretchKeepsItsCurveWithTheLengthsOn) {
  for (int device = 0; device < 2; ++device) {
    SetUp();
    BeginObject(p, KindPiece);
    const int16_t h = p.store.CurrentObject;
    std::vector<std::array<float, 2>> ring = {{0, 100}, {160, 100}, {160, 0}};
    for (int i = 1; i < 8; ++i) {
      const double t = 3.14159265358979 * i / 8;
      ring.push_back({static_cast<float>(80 + 80 * std::cos(t)), static_cast<float>(-30 * std::sin(t))});
    }
    ring.push_back({0, 0});
    ring.push_back({0, 100});
    for (size_t i = 0; i < ring.size(); ++i) {
      const bool corner = i == 0 || i < 3 || i + 2 >= ring.size();
      Vertex(ElemOutlineVertex, ring[i][0], ring[i][1], i == 0 ? 0 : (corner ? 2 : 1));
    }
    tamsu::geomutil::UpdateObjectBounds(p, h);
    p.translate.ShowGrain = 0;
    p.pieces.ShowSegmentLengths = 1;
    Plot();
    if (device == 1) p.drawing.output.TrueSizeOutput = 1;
    DrawObject(p, h, 5);
    const auto where = ::testing::Message() << "device " << device;
    auto onRing = [&](const platform::PlotSegmentCall& g) {
      for (size_t i = 0; i + 1 < ring.size(); ++i)
        if (Same(g, ring[i][0], ring[i][1], ring[i + 1][0], ring[i + 1][1])) return true;
      return false;
    };
    int off = 0, lowest = 0, chord = 0;
    for (const platform::PlotSegmentCall& g : Segments()) {
      if (Same(g, 160, 0, 0, 0)) ++chord;
      if (Same(g, 110.615f, -27.7164f, 80, -30) || Same(g, 80, -30, 49.3853f, -27.7164f)) ++lowest;
      if (!onRing(g)) ++off;
    }
    EXPECT_EQ(chord, 0) << where;
    EXPECT_EQ(off, 0) << where;
    EXPECT_EQ(lowest, 2) << where;
  }
}

// Along a grain line long enough for it a label keeps its own height: the
// automatic layout only ever makes it smaller.
TEST_F(DrawObjects, ALabelKeepsItsHeightAlongALongGrainLine) {
  const int16_t h = Piece(0, 0, 100, 800, 90, 1, 1, std::array<float, 4>{50, 700, 50, 100});
  Labels(h, "FRONT");
  const auto labels = Capture(h);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0][1], "50");
}

// A mold plot begins with the pass of the grain lines and labels.
TEST_F(DrawObjects, AMoldPlotBeginsWithTheGrainAndLabelPass) {
  const int16_t h = Piece(0, 0, 100, 80);
  p.plot.MoldPlotMode = 1;
  p.plot.PlotPass = 0;
  Plot();
  DrawObject(p, h, -1);
  EXPECT_EQ(p.plot.PlotPass, 1);
  EXPECT_EQ(Count(50, 10, 50, 70), 1) << "the grain line";
}

}  // namespace
}  // namespace storetest
