// The crossing figures of the piece cuts: each search starts from an empty
// CrossingList, so crossings an earlier search left are never drawn (here
// there is no current piece, so the search finds none).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cad/command/preview/rubber_band.h"
#include "cad/geomutil/picking/drawing_scale.h"
#include "cad/pieces/crossing_figures.h"
#include "platform/canvas.h"
#include "testing/program_fixture.h"

namespace {

using namespace tamsu;

struct CrossingFigureTest : protamsu::testing::ProgramFixture {
  CrossingFigureTest() : ProgramFixture(100, 100) {}
  void SetUp() override {
    ProgramFixture::SetUp();
    UseOwnTools();
    p.drawing.devices.CadPict = &canvas;
    p.viewScale.BaseUnitsPerPixel = 1;
    geomutil::SetDrawingScale(p);
    pieces::RegisterCrossingFigures(p);
    auto& r = p.command.record;
    r.StepCount = 3;
    r.CurrentStep = 3;
    r.StepKinds = {command::kStepPoint, command::kStepPoint, command::kStepPoint};
  }
};

TEST_F(CrossingFigureTest, AFigureStartsFromAnEmptyCrossingList) {
  const struct {
    int16_t code;
    const char* search;
  } kCases[] = {
      {161, "pieces::IntersectLineWithPiece"},
      {162, "pieces::IntersectAngleLineWithOutline"},
      {163, "pieces::TrimPieceCorner"},
      {164, "pieces::TrimPieceCorner"},
  };
  const std::vector<uint32_t> before(canvas.Pixels(), canvas.Pixels() + 100 * 100);
  for (const auto& c : kCases) {
    auto& l = p.crossings;
    l.Count = 2;  // what an earlier search left
    l.X[1] = -40, l.Y[1] = -40, l.X[2] = 40, l.Y[2] = 40;
    messages.clear();
    messageTexts.clear();
    p.command.record.StepOps[2] = c.code;
    p.command.rubber.RubberBandPoint = {5, 5};
    command::DrawRubberBand(p, 5, 5);
    EXPECT_EQ(l.Count, 0) << c.code;
    EXPECT_EQ(std::vector<uint32_t>(canvas.Pixels(), canvas.Pixels() + 100 * 100), before) << c.code;
    EXPECT_TRUE(messages.empty()) << c.search << ": no current piece is no fault";
  }
}

}  // namespace
