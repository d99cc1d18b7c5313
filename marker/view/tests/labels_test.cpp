// The label lines of laid pieces: their texts, code names and numbers, the
// chord they are centred on, and what is drawn per layout mode.
#include "marker/view/labels.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "marker/placement/placement.h"
#include "marker/program.h"
#include "common/vb_stroke_font.h"
#include "platform/canvas.h"

namespace {

using marker::Program;
namespace view = marker::view;
using marker::files::PointStore;

// Four lines of 2 garments x 3 slots; lines 2 and 3 share the code name "M".
std::unique_ptr<Program> Lines() {
  auto p = std::make_unique<Program>();
  auto& m = p->pieces;
  const char* codes[] = {"S", "M", "M", "L"};
  m.AssortLineCount = 4;
  for (int16_t j = 1; j <= 4; ++j) {
    auto& line = m.Line(j);
    line.LineCodeName = codes[j - 1];
    line.LineStyleName = "Shirt";
    line.LinePieceCount = 3;
    line.LineGarmentCount = 2;
    for (int16_t s = 1; s <= 3; ++s) {
      m.SlotTextA(s, j) = "Front";
      m.SlotTextB(s, j) = "Cut";
      m.KindQuantity(s, j) = 2;
      m.StockSlotOrder(4 - s, j) = s;  // slot s shown at position 4 - s
    }
  }
  m.MarkerPieceCount = m.GarmentPieceCount = 24;
  return p;
}

TEST(VudoLabels, TextsFollowTheOptions) {
  auto p = Lines();
  auto& d = p->display;
  struct Case {
    int16_t style, name, quantity, code, number, piece;
    const char *nameLine, *category;
  } cases[] = {
      {1, 1, 1, 0, 0, 1, "Shirt-Front*2", "Cut"},
      {1, 0, 0, 0, 0, 1, "Shirt", ""},
      {0, 1, 0, 2, 0, 1, "Front", "Cut-S"},
      {0, 0, 0, 2, 0, 1, "", "S"},
      {0, 1, 0, 1, 1, 1, "Front-S-1-3", "Cut"},
      {0, 0, 0, 0, 1, 7, "A1-3", ""},   // line 2, garment 1, slot 1 at position 3
      {0, 0, 0, 0, 1, 18, "B2-1", ""},  // line 3, garment 2, slot 3 at position 1
      {0, 0, 0, 0, 1, 4, "2-3", ""},    // line 1 alone: no letter
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nameLine);
    d.DspStyleOption = c.style, d.DspNameOption = c.name, d.DspCodeLine = c.code, d.DspNumberLine = c.number;
    p->pieces.DspQuantityOption = c.quantity;
    const view::PieceLabelTexts t = view::BuildPieceLabelTexts(*p, c.piece);
    EXPECT_EQ(t.name, c.nameLine);
    EXPECT_EQ(t.category, c.category);
  }
}

TEST(VudoLabels, ACopyShowsEverythingAndTheOptionsStay) {
  auto p = Lines();
  auto& m = p->pieces;
  m.MarkerPieceCount = 26;  // a copy pair made from piece 8 (line 2, garment 1, slot 2)
  m.Piece(8).LaidFlag = -25;
  m.Piece(25).NameLabel.Text = "Own";
  const view::PieceLabelTexts t = view::BuildPieceLabelTexts(*p, 26);
  EXPECT_EQ(t.name, "Shirt-Front-M-A1-2");  // the pair's second piece names the first's garment piece
  EXPECT_EQ(p->display.DspStyleOption, 0);
  EXPECT_EQ(p->display.DspCodeLine, 0);
  EXPECT_EQ(view::BuildPieceLabelTexts(*p, 25).name, "Shirt-Own-M-A1-2");
  m.Piece(8).LaidFlag = 0;  // linked to none: its own index, beyond every line
  EXPECT_EQ(view::BuildPieceLabelTexts(*p, 25).name, "Own--0-0");  // an empty code name still takes its dash
}

struct LabelDrawing : ::testing::Test {
  platform::Canvas fabric{80, 60};
  std::unique_ptr<Program> p = Lines();
  void SetUp() override {
    fabric.Scale(0, 60, 80, 0);
    fabric.BackColor = 0;
    fabric.Cls();
    p->canvases.FabricPict = &fabric;
    p->view.MarkerViewWindow = {0, 80, 0, 60};
    p->view.MarkerUnitsPerPixel = p->view.FabricUnitsPerPixel = 1;
    p->view.OverviewEcho = 0;
    p->shell.settings.MarkerUnitFactor = 1;
  }
  // Piece 1 at (40, 30): an outline crossed by its x axis at the given x.
  void Crossed(const std::vector<float>& xs, int16_t n = 1, int32_t first = marker::files::kFirstGarmentSlot) {
    auto& piece = p->pieces.Piece(n);
    piece.FirstPoint = first;
    piece.LaidFlag = 1;
    piece.PosX = 40, piece.PosY = 30;
    auto& s = p->pieces.MarkerPointStore;
    s.SourceChanged();
    int32_t k = piece.FirstPoint;
    bool up = true;
    for (float x : xs) {  // a vertical edge through each crossing
      for (float y : {up ? -1.0f : 1.0f, up ? 1.0f : -1.0f}) {
        const size_t at = PointStore::At(k++);
        s.SourceX[at] = x, s.SourceY[at] = y, s.PointKind[at] = k == piece.FirstPoint + 1 ? 0 : 1;
      }
      up = !up;
    }
    piece.OutlineCount = static_cast<int16_t>(2 * xs.size());
    marker::placement::PlacePieceGeometry(*p, n);
  }
  bool Blank() const {
    for (int32_t y = 0; y < 60; ++y)
      for (int32_t x = 0; x < 80; ++x)
        if (fabric.PixelColour(x, y) != 0) return false;
    return true;
  }
};

TEST_F(LabelDrawing, TheChordIsTheFirstLongestSpan) {
  const struct {
    std::vector<float> xs;
    float x1, x2;
  } cases[] = {{{-5, -1, 2, 6}, -5, -1},
               {{-5, -1, 2, 7}, 2, 7},
               {{0, 10, 20, 40, 50, 80, 90, 130}, 90, 130},
               {{-5, -1, 2, 6}, -5, -1},  // after a piece of more crossings: its own only
               // The first ten crossings only.
               {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -100, 50}, 0, 1}};
  for (const auto& c : cases) {
    Crossed(c.xs);
    view::PiecePen pen{2, 0xFFFFFF, 0xFFFFFF};
    p->display.DspNameOption = 1;
    view::DrawPieceLabels(*p, 1, pen);
    ASSERT_GE(p->crossings.Count, 2);
    EXPECT_FLOAT_EQ(p->crossings.X[0], c.x1);
    EXPECT_FLOAT_EQ(p->crossings.X[1], c.x2);
  }
}

// The label drawn by a view that kept the chord from the view before is the
// one a first view draws, whatever changed in between.
TEST_F(LabelDrawing, AKeptChordFollowsEveryChangeOfThePiece) {
  p->display.DspNameOption = 1;
  p->display.LabelLayoutMode = 1;  // the grain line drawn along the chord
  auto draw = [&](bool fresh) {
    if (fresh) p->view.LabelChords.clear();
    fabric.Cls();
    view::PiecePen pen{2, 0xFFFFFF, 0xFFFFFF};
    view::DrawPieceLabels(*p, 1, pen);
    std::vector<uint32_t> px;
    for (int32_t y = 0; y < 60; ++y)
      for (int32_t x = 0; x < 80; ++x) px.push_back(fabric.PixelColour(x, y));
    return px;
  };
  auto& piece = p->pieces.Piece(1);
  auto& s = p->pieces.MarkerPointStore;
  Crossed({-30, -10, 5, 30});
  std::vector<uint32_t> before = draw(false);
  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {
      {"the points rewritten", [&] { Crossed({-30, -20, 0, 35}); }},
      {"one point moved by a writer", [&] {
         s.SourceChanged();
         s.SourceX[PointStore::At(piece.FirstPoint + 4)] = -15;
         s.SourceX[PointStore::At(piece.FirstPoint + 5)] = -15;
       }},
      {"the outline made shorter", [&] { piece.OutlineCount = 4; }},
      {"the outline moved to other slots", [&] {
         s.SourceChanged();
         for (int32_t i = 0; i < piece.OutlineCount; ++i) {
           const size_t from = PointStore::At(piece.FirstPoint + i), to = PointStore::At(piece.FirstPoint + 100 + i);
           s.SourceX[to] = s.SourceX[from] * 0.5f, s.SourceY[to] = s.SourceY[from], s.PointKind[to] = s.PointKind[from];
         }
         piece.FirstPoint += 100;
       }},
      {"turned", [&] { piece.PieceAngle = 90; }},
      {"moved", [&] { piece.PosX = 30; }},
      {"the store copied back from a saved one", [&] {
         const PointStore saved = s;
         Crossed({-25, 25});
         draw(false);
         s = saved;
       }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.what);
    c.change();
    marker::placement::PlacePieceGeometry(*p, 1);
    const std::vector<uint32_t> kept = draw(false);
    EXPECT_NE(kept, before);
    EXPECT_EQ(kept, draw(true));
    before = draw(false);
  }
}

// A deleted pair of copies moves the pair behind it into its numbers and
// slots: the same first slot and point count, another outline.
TEST_F(LabelDrawing, AfterACopyPairIsDeletedThePairBehindTakesItsOwnChords) {
  p->display.LabelLayoutMode = 1;
  auto& m = p->pieces;
  m.MarkerPieceCount = 5, m.GarmentPieceCount = 1;
  const int32_t first = marker::files::kFirstGarmentSlot;
  Crossed({-10, 10}, 1, first);
  Crossed({-20, 20}, 2, first + 4), Crossed({-21, 21}, 3, first + 8);
  Crossed({-5, 5}, 4, first + 12), Crossed({-6, 6}, 5, first + 16);
  auto chords = [&](bool fresh) {
    if (fresh) p->view.LabelChords.clear();
    std::vector<float> out;
    for (int16_t n = 1; n <= m.MarkerPieceCount; ++n) {
      view::PiecePen pen{2, 0xFFFFFF, 0xFFFFFF};
      view::DrawPieceLabels(*p, n, pen);
      const auto& c = p->view.LabelChords.at(static_cast<size_t>(n));
      out.insert(out.end(), {static_cast<float>(c.axis), c.v1, c.v2});
    }
    return out;
  };
  chords(false);
  m.CurrentMarkerPiece = 2;
  marker::placement::DeleteCopiedPiece(*p);
  ASSERT_EQ(m.MarkerPieceCount, 3);
  ASSERT_EQ(m.Piece(2).FirstPoint, first + 4);
  const auto kept = chords(false);
  EXPECT_EQ(kept, chords(true));
  EXPECT_FLOAT_EQ(kept[4], -5);
}

// A stroke font whose every character is a move to its origin and a line
// of its width along the text: the buffer holds two points a character.
void OriginFont(Program& p) {
  p.texts.StrokeFontRead = true;
  p.texts.Stroke.A.assign(vb::kStrokeRecords, 0);
  p.texts.Stroke.B.assign(vb::kStrokeRecords, 0);
  for (int code = vb::kFirstStrokeCode; code <= vb::kLastStrokeCode; ++code) {
    const size_t first = static_cast<size_t>(code - vb::kFirstStrokeCode) * vb::kStrokeRecordsPerCode;
    p.texts.Stroke.A[first] = 2, p.texts.Stroke.A[first + 1] = 0, p.texts.Stroke.A[first + 2] = 11;
  }
}

// The label lines of a laid piece, character by character: where each line
// starts and which way it runs, h / 2 a character. On the chord (modes 0
// and 1, and a piece of no grain line) every line is centred on the
// chord's middle, the name h / 8 above it, the category below it, the
// annotation below that. On the grain line (mode 2) the longest line
// takes two thirds of the grain, centred on its middle and reading
// upwards or rightwards, each further line h below; a label of its own
// colour is drawn in it.
TEST_F(LabelDrawing, TheLinesStandAboutTheChordOrTheGrain) {
  OriginFont(*p);
  struct Line {
    float x, y;  // the first character's origin
    float h = 0;  // its height when not the case's
  };
  const struct {
    const char* what;
    int16_t mode;
    float angle;
    float chord, grainFrom, grainTo;  // the chord from -chord to chord, the grain along the piece's x axis
    float h, c, s;
    Line name, category, annotation;
  } kCases[] = {
      // "Front", "Cut", "Tag" at h = 2 on the chord from 30 to 50 at y 30.
      {"on the chord", 0, 0, 10, 0, 0, 2, 1, 0, {37.5f, 30.25f}, {38.5f, 28}, {38.5f, 25.75f}},
      {"on the chord, turned", 1, 90, 10, 0, 0, 2, 0, 1, {39.75f, 27.5f}, {42, 28.5f}, {44.25f, 28.5f}},
      {"mode 2, no grain line", 2, 0, 10, 0, 0, 2, 1, 0, {37.5f, 30.25f}, {38.5f, 28}, {38.5f, 25.75f}},
      // Each line made four fifths of the chord of half a unit.
      {"on a chord of half a unit", 0, 0, 0.25f, 0, 0, 0.16f, 1, 0, {39.8f, 30.02f},
       {39.8f, 29.7333f, 0.26667f}, {39.8f, 29.43333f, 0.26667f}},
      // The grain from 30 to 50: "Front" takes 13.2 at h = 5.28.
      {"on the grain", 2, 0, 10, -10, 10, 5.28f, 1, 0, {33.4f, 30}, {36.04f, 24.72f}, {36.04f, 19.44f}},
      {"on the grain, turned upright", 2, 90, 10, -10, 10, 5.28f, 0, 1, {40, 23.4f}, {45.28f, 26.04f}, {50.56f, 26.04f}},
      {"on the grain, turned over", 2, 180, 10, -10, 10, 5.28f, 1, 0, {33.4f, 30}, {36.04f, 24.72f}, {36.04f, 19.44f}},
      // A grain of 10 from 40 to 50: two thirds would make h 2.64, under 4;
      // twice the grain over the longest line gives 4, on the grain still.
      {"on a short grain", 2, 0, 10, 0, 10, 4, 1, 0, {40, 30}, {42, 26}, {42, 22}},
  };
  auto& piece = p->pieces.Piece(1);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Crossed({-c.chord, c.chord});
    p->shell.settings.NameSize = c.grainFrom != c.grainTo ? 0 : 2;
    p->shell.settings.PieceTextType = 1;  // the stroke font on the grain too
    p->display.DspNameOption = 1;
    p->display.LabelLayoutMode = c.mode;
    piece.AnnotationLabel.Text = "Tag";
    piece.NameLabel.Colour = 0x00FF00;
    piece.PieceAngle = c.angle;
    piece.GrainStart = {c.grainFrom, 0}, piece.GrainEnd = {c.grainTo, 0};
    marker::placement::PlacePieceGeometry(*p, 1);
    fabric.Cls();
    auto& b = p->pieces.ImportBuffer;
    b.Count = 0;
    p->texts.TextToBufferFlag = 1;
    view::PiecePen pen{2, 0xFFFFFF, 0xFFFFFF};
    view::DrawPieceLabels(*p, 1, pen);
    p->texts.TextToBufferFlag = 0;
    ASSERT_EQ(b.Count, 2 * (5 + 3 + 3));
    int at = 0;
    for (const auto& [line, chars] : {std::pair{c.name, 5}, std::pair{c.category, 3}, std::pair{c.annotation, 3}}) {
      EXPECT_NEAR(b.X[static_cast<size_t>(at)], line.x, 1e-3f) << "line from " << at;
      EXPECT_NEAR(b.Y[static_cast<size_t>(at)], line.y, 1e-3f) << "line from " << at;
      const float h = line.h != 0 ? line.h : c.h;
      for (int k = 1; k < chars; ++k) {
        const size_t i = static_cast<size_t>(at + 2 * k);
        EXPECT_NEAR(b.X[i] - b.X[i - 2], h / 2 * c.c, 1e-3f) << i;
        EXPECT_NEAR(b.Y[i] - b.Y[i - 2], h / 2 * c.s, 1e-3f) << i;
      }
      at += 2 * chars;
    }
    int inColour = 0;
    for (int32_t y = 0; y < 60; ++y)
      for (int32_t x = 0; x < 80; ++x) inColour += fabric.PixelColour(x, y) == 0x00FF00;
    if (c.h >= 1) {  // a smaller one falls within pixels
      EXPECT_GT(inColour, 0) << "the name in its own colour";
    }
  }
}

TEST_F(LabelDrawing, WithNothingToShowOnlyTheGrainModesDraw) {
  Crossed({-10, 10, 20, -20});
  for (int16_t s = 1; s <= 3; ++s) p->pieces.SlotTextA(s, 1) = p->pieces.SlotTextB(s, 1) = "";
  view::PiecePen pen{2, 0xFFFFFF, 0xFFFFFF};
  for (int16_t mode : {0, 2}) {
    p->display.LabelLayoutMode = mode;
    view::DrawPieceLabels(*p, 1, pen);
    EXPECT_TRUE(Blank()) << mode;
  }
  p->display.LabelLayoutMode = 1;
  view::DrawPieceLabels(*p, 1, pen);
  EXPECT_FALSE(Blank());
}

TEST_F(LabelDrawing, DependentGrainLineIsDrawnFromItsPlacedEnds) {
  Crossed({-10, 10, 20, -20});
  auto& piece = p->pieces.Piece(1);
  piece.GrainStart = {-10, 0}, piece.GrainEnd = {10, 0};
  marker::placement::PlacePieceGeometry(*p, 1);
  view::PiecePen pen{2, 0xFFFFFF, 0xFFFFFF};
  p->display.LabelLayoutMode = 3;
  view::DrawPieceLabels(*p, 1, pen);
  EXPECT_EQ(fabric.PixelColour(35, 30), 0xFFFFFF);  // the grain line through (40, 30)
  EXPECT_EQ(fabric.PixelColour(40, 10), 0);
}

}  // namespace
