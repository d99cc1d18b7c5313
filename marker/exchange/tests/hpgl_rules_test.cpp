// The HP-GL rules both marker readers share: the drawing of LOAD HPGL and
// the pieces of LOAD Pcs read one instruction alike.
#include "marker/exchange/hpgl_rules.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "marker/exchange/drawing_import.h"
#include "marker/exchange/exchange_files.h"
#include "marker/exchange/hpgl_pieces.h"

namespace {

namespace ex = marker::exchange;

constexpr const char* kSquare = "PU0,0;PD1000,0,1000,1000,0,1000,0,0;";

// The direction of a label as the drawing reader keeps it, in degrees.
float DrawingLabelDegrees(const std::string& settings) {
  std::vector<ex::DrawingPoint> points;
  std::vector<std::string> labels;
  ex::DrawingReadError error;
  EXPECT_TRUE(ex::ReadHpglDrawing("SP1;" + settings + "PU10,20;LBA\x03", {1}, points, labels, error)) << settings;
  return points.size() == 4 ? points[2].y : -1000;
}

// The same label inside a piece, as the piece reader keeps it.
float PieceLabelDegrees(const std::string& settings) {
  ex::HpglReadSettings s;
  s.PlotterUnitsPerUnit = 1;
  const ex::HpglPieceSet set = ex::ReadHpglPieces(std::string(kSquare) + settings + "PU500,500;LBA\x03", s);
  EXPECT_EQ(set.Fault, ex::HpglReadFault::None) << settings;
  if (set.Pieces.size() != 1 || set.Pieces[0].Points.size() != 9) return -1000;
  return set.Pieces[0].Points[7].Y;
}

TEST(HpglRules, BothReadersTakeALabelDirectionAlike) {
  const struct {
    const char* di;
    float degrees;
  } kCases[] = {
      {"DI0,-1;", -90},   // a run of 0 and a negative rise points down
      {"DI0,1;", 90},     {"DI0,0;", 90}, {"DI-1,0;", 180}, {"DI1,1;", 45},
      {"DI2,-1;", -90},   // a run over 1 counts as 0
  };
  for (const auto& c : kCases) {
    EXPECT_NEAR(DrawingLabelDegrees(c.di), c.degrees, 1e-3) << c.di << " (drawing)";
    EXPECT_NEAR(PieceLabelDegrees(c.di), c.degrees, 1e-3) << c.di << " (pieces)";
  }
}

TEST(HpglRules, BothReadersIgnoreADegenerateScaleAndReadOn) {
  // P1 = P2: SC would divide by zero; it is ignored, P1 still shifts.
  const std::string scale = "IP5,5,5,5;SC0,200,0,50;";
  std::vector<ex::DrawingPoint> points;
  std::vector<std::string> labels;
  ex::DrawingReadError error;
  ASSERT_TRUE(ex::ReadHpglDrawing("SP1;" + scale + "PA100,100;", {1}, points, labels, error)) << error.why;
  ASSERT_EQ(points.size(), 1u);
  EXPECT_FLOAT_EQ(points[0].x, 105);
  EXPECT_FLOAT_EQ(points[0].y, 105);

  ex::HpglReadSettings s;
  s.PlotterUnitsPerUnit = 1;
  const ex::HpglPieceSet set = ex::ReadHpglPieces(scale + kSquare, s);
  ASSERT_EQ(set.Fault, ex::HpglReadFault::None);
  ASSERT_EQ(set.Pieces.size(), 1u);
  EXPECT_FLOAT_EQ(set.Pieces[0].XMin, 5);
  EXPECT_FLOAT_EQ(set.Pieces[0].XMax, 1005);

  // An SC of two values, or one whose scale passes a single's range, sets
  // no scale: the square reads in plotter units.
  for (const char* sc : {"IP0,0,1000,1000;SC0,2000;", "IP0,0,1,1;SC0,300000000000000000000000000000000000000,0,1;"}) {
    const ex::HpglPieceSet read = ex::ReadHpglPieces(std::string(sc) + kSquare, s);
    ASSERT_EQ(read.Pieces.size(), 1u) << sc;
    EXPECT_FLOAT_EQ(read.Pieces[0].XMax, 1000) << sc;
  }

  // Plotter units a marker unit: half a unit is taken; none, or not a
  // number, reads the plotter's units as they are.
  const struct {
    float perUnit, xmax;
  } kUnits[] = {{0.5f, 2000}, {0, 1000}, {std::numeric_limits<float>::quiet_NaN(), 1000}};
  for (const auto& u : kUnits) {
    ex::HpglReadSettings us;
    us.PlotterUnitsPerUnit = u.perUnit;
    us.MarkerUnitFactor = 100;  // a square of 1000 units is no scrap at any of these scales
    const ex::HpglPieceSet read = ex::ReadHpglPieces(kSquare, us);
    ASSERT_EQ(read.Pieces.size(), 1u) << u.perUnit;
    EXPECT_FLOAT_EQ(read.Pieces[0].XMax, u.xmax) << u.perUnit;
  }
}

TEST(HpglRules, BothReadersRefuseAPointOutOfRangeAndTellACutEnd) {
  const std::string huge = "IP0,0,1000000,1000000;SC0,0.000000000000000000000000000000000001,0,1;";
  std::vector<ex::DrawingPoint> points;
  std::vector<std::string> labels;
  ex::DrawingReadError error;
  EXPECT_FALSE(ex::ReadHpglDrawing(huge + "PA1000000,0;", {1}, points, labels, error));
  EXPECT_EQ(error.word, ex::kWordHpglOutOfRange);
  ex::HpglReadSettings s;
  s.PlotterUnitsPerUnit = 1;
  EXPECT_EQ(ex::ReadHpglPieces(std::string(kSquare) + huge + "PA1000000,0;", s).Fault, ex::HpglReadFault::OutOfRange);

  // An x without its y at the end: what came before is read, and told.
  const std::string cut = std::string("SP1;") + kSquare + "\nPU2000,0;PD3000";
  points.clear();
  ASSERT_TRUE(ex::ReadHpglDrawing(cut, {1}, points, labels, error));
  EXPECT_EQ(error.cutLine, 2);
  const ex::HpglPieceSet set = ex::ReadHpglPieces(cut, s);
  EXPECT_EQ(set.Fault, ex::HpglReadFault::None);
  EXPECT_EQ(set.Pieces.size(), 1u);
  EXPECT_TRUE(set.Cut);
  EXPECT_EQ(set.LastLine, 2);
  error = {};
  ASSERT_TRUE(ex::ReadHpglDrawing(std::string("SP1;") + kSquare, {1}, points, labels, error));
  EXPECT_EQ(error.cutLine, 0);
}

}  // namespace
