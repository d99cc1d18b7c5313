// The numbering, placing, measuring and stock recount of the marker's pieces.
#include "marker/placement/placement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "marker/files/piece_set.h"
#include "marker/program.h"

namespace {

using marker::Program;
namespace placement = marker::placement;

std::unique_ptr<Program> TwoLines() {
  auto p = std::make_unique<Program>();
  auto& m = p->pieces;
  m.AssortLineCount = 2;
  m.Line(1).LinePieceCount = 3, m.Line(1).LineGarmentCount = 2;
  m.Line(2).LinePieceCount = 2, m.Line(2).LineGarmentCount = 1;
  m.MarkerPieceCount = m.GarmentPieceCount = 8;
  return p;
}

// A square with a V cut from its whole top and a bulge to the right, given
// open (it closes back to its first point), in both windings: the points
// counted are those strictly inside both the box and the outline, of the
// first m given; a point on an edge is not inside.
TEST(VudoPlacement, TheInsideCountTakesThePointsWithinTheBoxAndTheOutline) {
  const std::vector<std::pair<float, float>> kOutline = {{0, 0}, {10, 0}, {12, 5}, {10, 10}, {5, 4}, {0, 10}};
  const struct {
    const char* name;
    placement::InsideBox box;
    std::vector<std::pair<float, float>> points;
    int32_t m;
    std::vector<int32_t> inside;
  } kCases[] = {
      // The left prong, the V, below the V, on the left edge, on the V's
      // right edge, the bulge (its ray through the bulge's tip), outside;
      // the last beyond the m given.
      {"the outline's own box",
       {-1, 13, -1, 11},
       {{1, 5}, {5, 6}, {5, 2}, {0, 5}, {7.5f, 7}, {11, 5}, {20, 5}, {9, 1}},
       7,
       {0, 2, 5}},
      // Inside the outline: on the box's four edges, within, left and right of it.
      {"a box within the outline", {2, 11, 1, 9}, {{2, 2}, {11, 3}, {3, 1}, {10, 9}, {5, 2}, {1, 5}, {11.5f, 5}}, 7, {4}},
  };
  for (bool reversed : {false, true}) {
    std::vector<float> ox, oy;
    for (auto [x, y] : kOutline) ox.push_back(x), oy.push_back(y);
    if (reversed) std::reverse(ox.begin(), ox.end()), std::reverse(oy.begin(), oy.end());
    for (const auto& k : kCases) {
      std::vector<float> px, py;
      for (auto [x, y] : k.points) px.push_back(x), py.push_back(y);
      std::vector<int32_t> inside;
      const int16_t n = placement::CountPointsInsideOutline(ox.data(), oy.data(), static_cast<int32_t>(ox.size()), k.box,
                                                            px.data(), py.data(), k.m, &inside);
      EXPECT_EQ(inside, k.inside) << k.name << (reversed ? ", reversed" : "");
      EXPECT_EQ(n, static_cast<int16_t>(k.inside.size())) << k.name;
    }
  }
}

TEST(VudoPlacement, DecodesPieceNumbersByLineGarmentAndSlot) {
  auto p = TwoLines();
  struct Case {
    int16_t n, line, garment, slot;
  } cases[] = {{1, 1, 1, 1}, {3, 1, 1, 3}, {4, 1, 2, 1}, {6, 1, 2, 3}, {7, 2, 1, 1}, {8, 2, 1, 2},
               {9, 0, 0, 0}, {0, 0, 0, 0}, {-3, 0, 0, 0}};
  for (const Case& c : cases) {
    placement::DecodePieceNumber(*p, c.n);
    EXPECT_EQ(p->pieces.CurrentPieceLine, c.line) << c.n;
    EXPECT_EQ(p->pieces.CurrentPieceGarment, c.garment) << c.n;
    EXPECT_EQ(p->pieces.CurrentPieceSlot, c.slot) << c.n;
  }
}

TEST(VudoPlacement, RecountsStockFromTheLaidPiecesAndReturnsThoseOffTheFabric) {
  auto p = TwoLines();
  auto& m = p->pieces;
  p->fabric.FabricWidth = 150;
  auto lay = [&](int16_t n, float x, float y) {
    m.Piece(n).LaidFlag = 1;
    m.Piece(n).PosX = x;
    m.Piece(n).PosY = y;
  };
  lay(1, 10, 10);   // line 1 slot 1
  lay(2, 10, 0);    // y at 0: back to stock
  lay(4, 20, 20);   // line 1 slot 1, garment 2
  lay(5, 0, 20);    // x at 0: back to stock
  lay(6, 10, 150);  // y at the width: back to stock
  lay(8, 30, 0.5f); // line 2 slot 2
  m.SlotStock(3, 1) = 77;
  placement::RecountStockPieces(*p);
  EXPECT_EQ(m.SlotStock(1, 1), 0);
  EXPECT_EQ(m.SlotStock(2, 1), 2);
  EXPECT_EQ(m.SlotStock(3, 1), 2);
  EXPECT_EQ(m.SlotStock(1, 2), 1);
  EXPECT_EQ(m.SlotStock(2, 2), 0);
  EXPECT_EQ(m.Piece(2).LaidFlag, 0);
  EXPECT_EQ(m.Piece(5).LaidFlag, 0);
  EXPECT_EQ(m.Piece(6).LaidFlag, 0);
  EXPECT_EQ(m.Piece(8).LaidFlag, 1);
}

// A 4 x 2 rectangle about its centre with a grain line and a name label.
std::unique_ptr<Program> OneRectangle() {
  auto p = std::make_unique<Program>();
  auto& m = p->pieces;
  m.MarkerPieceCount = 1;
  auto& piece = m.Piece(1);
  piece.FirstPoint = marker::files::kFirstGarmentSlot;
  piece.OutlineCount = 5;
  piece.InnerCount = 3;
  const float pts[8][3] = {{-2, -1, 0}, {2, -1, 1}, {2, 1, 1}, {-2, 1, 1}, {-2, -1, 1},
                           {1, 0.5f, 50}, {0.3f, 30, 50}, {7, 0, 50}};
  auto& s = m.MarkerPointStore;
  for (int k = 0; k < 8; ++k) {
    const size_t at = marker::files::PointStore::At(piece.FirstPoint + k);
    s.SourceX[at] = pts[k][0], s.SourceY[at] = pts[k][1], s.PointKind[at] = static_cast<int16_t>(pts[k][2]);
    s.PointStyle[at] = 2, s.PointDigit[at] = 3;
  }
  piece.XMin = -2, piece.XMax = 2, piece.YMin = -1, piece.YMax = 1;
  piece.GrainStart = {-1, 0}, piece.GrainEnd = {1, 0};
  piece.NameLabel.X = 1, piece.NameLabel.Y = 0, piece.NameLabel.Angle = 10, piece.NameLabel.Height = 1;
  return p;
}

TEST(VudoPlacement, PlacesByTurnMirrorAndPosition) {
  struct Case {
    float angle;
    int16_t mirror;
    float first[2];    // the first outline point placed
    float box[4];      // placed xmin, xmax, ymin, ymax
    float grainEnd[2];
    float label;       // the name label's placed angle
    float textAngle;   // the kind-50 entry's angle
  } cases[] = {
      {0, 0, {98, 49}, {98, 102, 49, 51}, {101, 50}, 10, 30},
      {90, 0, {101, 48}, {99, 101, 48, 52}, {100, 51}, 100, 120},
      {180, 0, {102, 51}, {98, 102, 49, 51}, {99, 50}, 190, 210},
      {0, 1, {98, 51}, {98, 102, 49, 51}, {101, 50}, 350, 330},
      {90, 2, {99, 48}, {99, 101, 48, 52}, {100, 51}, 80, 60},
  };
  for (const Case& c : cases) {
    auto p = OneRectangle();
    auto& piece = p->pieces.Piece(1);
    piece.PosX = 100, piece.PosY = 50, piece.PieceAngle = c.angle, piece.MirrorFlags = c.mirror;
    placement::PlacePieceGeometry(*p, 1);
    const auto& s = p->pieces.MarkerPointStore;
    const size_t first = marker::files::PointStore::At(piece.FirstPoint);
    EXPECT_FLOAT_EQ(s.PlacedX[first], c.first[0]) << c.angle << " " << c.mirror;
    EXPECT_FLOAT_EQ(s.PlacedY[first], c.first[1]) << c.angle << " " << c.mirror;
    EXPECT_EQ(s.PlacedKind[first], 0);
    EXPECT_EQ(s.PlacedStyle[first], 2);
    EXPECT_EQ(s.PlacedDigit[first], 3);
    EXPECT_FLOAT_EQ(piece.PlacedXMin, c.box[0]) << c.angle;
    EXPECT_FLOAT_EQ(piece.PlacedXMax, c.box[1]) << c.angle;
    EXPECT_FLOAT_EQ(piece.PlacedYMin, c.box[2]) << c.angle;
    EXPECT_FLOAT_EQ(piece.PlacedYMax, c.box[3]) << c.angle;
    EXPECT_FLOAT_EQ(piece.PlacedGrainEnd[0], c.grainEnd[0]) << c.angle;
    EXPECT_FLOAT_EQ(piece.PlacedGrainEnd[1], c.grainEnd[1]) << c.angle;
    // The grain runs through the piece's centre: its start lies opposite its end.
    EXPECT_FLOAT_EQ(piece.PlacedGrainStart[0], 200 - c.grainEnd[0]) << c.angle << " " << c.mirror;
    EXPECT_FLOAT_EQ(piece.PlacedGrainStart[1], 100 - c.grainEnd[1]) << c.angle << " " << c.mirror;
    EXPECT_FLOAT_EQ(piece.NameLabel.PlacedAngle, c.label) << c.angle;
    // The text's height and number are not coordinates.
    EXPECT_FLOAT_EQ(s.PlacedX[first + 6], 0.3f);
    EXPECT_FLOAT_EQ(s.PlacedY[first + 6], c.textAngle) << c.angle;
    EXPECT_FLOAT_EQ(s.PlacedX[first + 7], 7);
    EXPECT_FLOAT_EQ(s.PlacedY[first + 7], 0);
  }
}

TEST(VudoPlacement, RoundsTheSineAndCosineToFiveDecimals) {
  double s = 0, c = 0;
  placement::RoundedSinCos(30, s, c);
  EXPECT_DOUBLE_EQ(s, 0.5);
  EXPECT_DOUBLE_EQ(c, 0.86603);
  placement::RoundedSinCos(-90, s, c);
  EXPECT_EQ(s, -1);
  EXPECT_EQ(c, 0);
}

TEST(VudoPlacement, MeasuresAreaAndPerimeterOfTheSourceOutline) {
  auto p = OneRectangle();
  p->pieces.Piece(1).PosX = 500;  // placing plays no part
  placement::ComputePieceAreaPerimeter(*p, 0);
  EXPECT_FLOAT_EQ(p->pieces.Piece(1).PieceArea, 8);
  EXPECT_FLOAT_EQ(p->pieces.Piece(1).PiecePerimeter, 12);
}

TEST(VudoPieceSet, AnIndexOutsideItsTableIsAnErrorNotAnOverrun) {
  auto p = std::make_unique<Program>();
  auto& m = p->pieces;
  EXPECT_THROW(m.Piece(4001), vb::Error);
  EXPECT_THROW(m.Code(81), vb::Error);
  EXPECT_THROW(m.Line(-1), vb::Error);
  EXPECT_THROW(m.SlotStock(401, 1), vb::Error);
  EXPECT_THROW(m.KindCopies(1, 81), vb::Error);
  EXPECT_THROW(marker::files::PointStore::At(655341), vb::Error);
  EXPECT_THROW(marker::files::PointStore::At(-32769), vb::Error);
  EXPECT_NO_THROW(marker::files::PointStore::At(655340));
  EXPECT_NO_THROW(m.SlotStock(400, 80));
}

TEST(VudoPieceSet, TheLineClearKeepsTheCodesAndTheFullClearEmptiesThem) {
  auto p = std::make_unique<Program>();
  auto& m = p->pieces;
  m.GarmentCodeCount = 1;
  m.Code(1).CodeName = "M", m.Code(1).CodeKindCount = 2, m.Code(1).CodeGarmentVersion = 6;
  m.Code(1).CodePointsPerGarment = 40, m.Code(1).CodeAssortCount = 3, m.Code(1).CodeLaidGarments = 3;
  m.CodeKindTextA(2, 1) = "Back";
  m.AssortLineCount = 1;
  m.Line(1).LineCodeName = "M", m.Line(1).LinePieceCount = 2, m.Line(1).LineGarmentCount = 3;
  m.SlotStock(2, 1) = 3, m.SlotTextA(2, 1) = "Back", m.KindCopies(2, 1) = 2, m.SlotMirror(2, 1) = -1;
  m.SlotTextB(2, 1) = "Left", m.SlotStockMark(2, 1) = 1;
  m.Line(1).LineGarmentBase = "C:\\G\\Shirt", m.Line(1).LineStyleName = "S1";
  m.MarkerPieceCount = m.GarmentPieceCount = 6;
  m.CurrentStyleCode = 1, m.CurrentMarkerPiece = 6;
  m.Piece(6).LaidFlag = 1, m.Piece(6).PosX = 5, m.Piece(6).OutlineCount = 9;
  m.Piece(6).PosY = 7, m.Piece(6).PieceAngle = 90, m.Piece(6).MirrorFlags = 2;
  m.Piece(6).FixAssortAngle = 180, m.Piece(6).FixAssortFlags = 1;
  m.Piece(1).LaidFlag = 1, m.Piece(1).PosX = 3;
  p->texts.MkTextCount = 4;
  p->fabric.ShrinkFactorX = 1.02f, p->fabric.ShrinkFactorY = 1.05f;
  p->fabric.UsedLength = 120;

  marker::files::ClearMarkerCodeTables(*p, marker::files::kClearLines);
  EXPECT_EQ(m.GarmentCodeCount, 1);
  EXPECT_EQ(m.Code(1).CodeName, "M");
  EXPECT_EQ(m.CodeKindTextA(2, 1), "Back");
  EXPECT_EQ(m.AssortLineCount, 0);
  EXPECT_EQ(m.Line(1).LinePieceCount, 0);
  EXPECT_EQ(m.Line(1).LineCodeName, "");
  EXPECT_EQ(m.SlotStock(2, 1), 0);
  EXPECT_EQ(m.SlotTextA(2, 1), "");
  EXPECT_EQ(m.SlotTextB(2, 1), "");
  EXPECT_EQ(m.SlotStockMark(2, 1), 0);
  EXPECT_EQ(m.Line(1).LineGarmentBase, "");
  EXPECT_EQ(m.Line(1).LineStyleName, "");
  EXPECT_EQ(m.Line(1).LineGarmentCount, 0);
  EXPECT_EQ(m.KindCopies(2, 1), 2);   // the builders overwrite what they use
  EXPECT_EQ(m.SlotMirror(2, 1), -1);
  EXPECT_EQ(m.MarkerPieceCount, 0);
  EXPECT_EQ(m.GarmentPieceCount, 0);
  EXPECT_EQ(m.CurrentStyleCode, 0);
  EXPECT_EQ(m.CurrentMarkerPiece, 0);
  EXPECT_EQ(m.Piece(6).LaidFlag, 0);
  EXPECT_EQ(m.Piece(6).PosX, 0);
  EXPECT_EQ(m.Piece(6).PosY, 0);
  EXPECT_EQ(m.Piece(6).PieceAngle, 0);
  EXPECT_EQ(m.Piece(6).MirrorFlags, 0);
  EXPECT_EQ(m.Piece(6).FixAssortAngle, 0);
  EXPECT_EQ(m.Piece(6).FixAssortFlags, 0);
  EXPECT_EQ(m.Piece(6).OutlineCount, 9);
  EXPECT_EQ(m.Piece(1).LaidFlag, 0) << "the first piece too";
  EXPECT_EQ(m.Piece(1).PosX, 0);
  EXPECT_EQ(p->texts.MkTextCount, 0);
  EXPECT_EQ(p->fabric.UsedLength, 0);
  EXPECT_EQ(p->fabric.ShrinkFactorX, 1);
  EXPECT_EQ(p->fabric.ShrinkFactorY, 1);

  marker::files::ClearMarkerCodeTables(*p, marker::files::kClearAll);
  EXPECT_EQ(m.GarmentCodeCount, 0);
  EXPECT_EQ(m.Code(1).CodeName, "");
  EXPECT_EQ(m.Code(1).CodeKindCount, 0);
  EXPECT_EQ(m.Code(1).CodeLaidGarments, 0);
  EXPECT_EQ(m.CodeKindTextA(2, 1), "");
  EXPECT_EQ(m.Code(1).CodeGarmentVersion, 6);
  EXPECT_EQ(m.Code(1).CodePointsPerGarment, 40);
  EXPECT_EQ(m.Code(1).CodeAssortCount, 3);
}

}  // namespace

namespace {

struct LengthTest : ::testing::Test {
  std::unique_ptr<marker::Program> p = std::make_unique<marker::Program>();
  // Piece n laid with its placed outline the points given.
  void Laid(int16_t n, std::initializer_list<std::pair<float, float>> pts, float area) {
    auto& m = p->pieces;
    m.MarkerPieceCount = std::max(m.MarkerPieceCount, n);
    auto& piece = m.Piece(n);
    piece.FirstPoint = marker::files::kFirstGarmentSlot + 100 * (n - 1);
    piece.OutlineCount = static_cast<int16_t>(pts.size());
    piece.LaidFlag = 1;
    piece.PieceArea = area;
    piece.PiecePerimeter = 10;
    int k = 0;
    piece.PlacedXMax = -1e9f;
    for (auto [x, y] : pts) {
      const size_t at = marker::files::PointStore::At(piece.FirstPoint + k++);
      p->pieces.MarkerPointStore.PlacedX[at] = x;
      p->pieces.MarkerPointStore.PlacedY[at] = y;
      piece.PlacedXMax = std::max(piece.PlacedXMax, x);
    }
  }
};

TEST_F(LengthTest, TheUsedLengthFollowsTheSlantAndTheEndLineTheBeds) {
  p->fabric.FabricWidth = 100;
  Laid(1, {{0, 0}, {50, 0}, {50, 100}, {0, 100}}, 5000);
  Laid(2, {{60, 0}, {70, 0}, {70, 10}}, 50);
  p->pieces.Piece(3).LaidFlag = 0;
  marker::placement::UpdateMarkerLength(*p);
  auto& f = p->fabric;
  EXPECT_FLOAT_EQ(f.UsedLength, 70);
  EXPECT_FLOAT_EQ(f.PatternArea, 5050);
  EXPECT_FLOAT_EQ(f.PatternPerimeter, 20);
  EXPECT_FLOAT_EQ(f.Efficiency, 5050.0f / 100 / 70 * 100);
  // A slant of 40 shown: x - 40 y / 100 (piece 2's (70, 0) still leads).
  f.SlantValue = 40, f.SlantOffset = 40;
  p->view.ViewSlantOption = 1;
  marker::placement::UpdateMarkerLength(*p);
  EXPECT_FLOAT_EQ(f.UsedLength, 70);
  Laid(2, {{60, 100}, {75, 100}}, 50);
  marker::placement::UpdateMarkerLength(*p);
  EXPECT_FLOAT_EQ(f.UsedLength, 50);  // (50, 0) leads: 75 - 40 = 35
  f.SlantValue = 1, f.SlantOffset = 1;
  marker::placement::UpdateMarkerLength(*p);
  EXPECT_FLOAT_EQ(f.UsedLength, 74);  // a slant of 1 alike: 75 - 1
  f.SlantValue = 40, f.SlantOffset = 40;
  // Below 0: x + s (1 - y / W).
  f.SlantValue = -40, f.SlantOffset = -40;
  marker::placement::UpdateMarkerLength(*p);
  EXPECT_FLOAT_EQ(f.UsedLength, 75);
  // No pieces laid: length and efficiency 0.
  p->pieces.Piece(1).LaidFlag = p->pieces.Piece(2).LaidFlag = 0;
  marker::placement::UpdateMarkerLength(*p);
  EXPECT_FLOAT_EQ(f.UsedLength, 0);
  EXPECT_FLOAT_EQ(f.Efficiency, 0);

  // The end line on beds: the end of the bed holding the used length.
  f.SlantValue = 0, f.SlantOffset = 0;
  f.BedCount = 2, f.BedLength[1] = 100, f.BedLength[2] = 50;
  for (auto [used, end] : {std::pair<float, float>{80, 100}, {100, 100}, {120, 150}, {170, 170}}) {
    f.UsedLength = used;
    marker::placement::DrawMarkerEndLine(*p);
    EXPECT_FLOAT_EQ(f.EndLineX, end) << used;
  }
  // Slanted: the end line's two ends.
  f.SlantValue = 40, f.SlantOffset = 40, f.UsedLength = 100;
  marker::placement::DrawMarkerEndLine(*p);
  EXPECT_FLOAT_EQ(f.TailLineTopX, 140);
  EXPECT_FLOAT_EQ(f.TailLineBottomX, 100);
  f.SlantValue = -40, f.SlantOffset = -40;
  marker::placement::DrawMarkerEndLine(*p);
  EXPECT_FLOAT_EQ(f.TailLineTopX, 100);
  EXPECT_FLOAT_EQ(f.TailLineBottomX, 140);
}

}  // namespace
