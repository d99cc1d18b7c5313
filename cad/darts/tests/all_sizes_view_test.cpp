// The all-sizes view of a graded piece with an opened dart, the outline
// drawn with its seam: each size's sew line is drawn in that size's colour
// with the dart's legs, not straight across the mouth.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "cad/darts/dart_form.h"
#include "cad/darts/darts.h"
#include "cad/geomutil/text_util.h"
#include "cad/grading/grading.h"
#include "cad/pieces/parallel_curve.h"
#include "cad/pieces/tests/journaled_piece_test.h"
#include "cad/seams/seams.h"
#include "cad/store/chains.h"
#include "platform/canvas.h"

namespace {

using namespace tamsu;

struct AllSizesViewTest : piecetest::JournaledPieceTest {
  void SetUp() override {
    JournaledPieceTest::SetUp();
    darts::RegisterDartCommands(p);
    seams::RegisterSeamCommands(p);
    pieces::RegisterParallelCurveRecords(p);
    TwoSizesOf("W", 300, 360);
    p.settings.CurveSectionCount = 1;
    p.shell.layout.BackgroundColour = 0;
    canvas.BackColor = 0;
    p.shell.layout.switches.PieceDisplayMode = 2;  // the outline with the seam
  }

  // The pixels of the row at height y from x0 to x1: '#' in colour, '.'
  // background, '?' anything else.
  std::string Row(float x0, float x1, float y, int32_t colour) const {
    const platform::PixelPoint a = canvas.ToPixel(x0, y), b = canvas.ToPixel(x1, y);
    std::string row;
    for (int32_t x = std::min(a.x, b.x); x <= std::max(a.x, b.x); ++x) {
      const int32_t c = canvas.PixelColour(x, a.y) & 0xFFFFFF;
      row += c == colour ? '#' : (c == 0 ? '.' : '?');
    }
    return row;
  }
};

TEST_F(AllSizesViewTest, EachSizeIsDrawnWithItsDartLegs) {
  Build({{"0,0", 3}, {"W,0", 3}, {"W,200", 3}, {"0,200", 3}});
  // A seam wider than half the dart's mouth: the cut line bridges it, so
  // only the sew line shows the legs.
  Select();
  run.Define("Sem_SeamVal", {{command::kStepValue}});
  run.Type("3");
  run.Define("Sem_FinishSeam", {{command::kStepString, "", "", -51}});
  run.Type("Y");
  Select();
  darts::PressDartButton(p, "OpenDart");
  for (const char* in : {"150,0", "150,100", "10", "4", "Y"}) run.Type(in);
  ASSERT_EQ(p.command.record.CommandName, "") << "the dart opened";
  p.command.BusyMode = command::kBusyReplay;
  grading::RegradeAllSizes(p);
  p.command.BusyMode = command::kBusyNone;

  // Half way up the dart both legs cross the row, in the size's colour;
  // nothing of the piece lies between them.
  for (int16_t size : {1, 2}) {
    SCOPED_TRACE(size);
    p.shell.ShownGradedSize = size;
    canvas.Cls();
    store::DrawLayerForAllSizes(p, 8);
    const int32_t colour = geomutil::PenColour(static_cast<int16_t>(size + 1), 0) & 0xFFFFFF;
    EXPECT_EQ(Row(140, 160, 45, colour), "...........#.#.......");
  }
}

}  // namespace
