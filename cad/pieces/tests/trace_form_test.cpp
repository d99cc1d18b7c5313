// The trace palette and the stored-curve window: each button starts its
// command with the steps of the placement mode and shows the curve only
// when one is chosen; choosing a slot while a command waits completes that
// command's set-up; the window reads and previews the store, marks the
// current slot and keeps to whole rows.
#include "cad/pieces/trace_form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "cad/command/command.h"
#include "cad/pieces/tests/piece_builder.h"
#include "cad/pieces/trace_store.h"
#include "platform/canvas.h"
#include "platform/ui_model.h"

namespace {

using namespace tamsu;
namespace ui = platform::ui;
namespace fs = std::filesystem;

struct TraceFormTest : piecetest::PieceTest {
  void SetUp() override {
    PieceTest::SetUp();
    pieces::RegisterTracePalette(p);
    pieces::RegisterTraceOperations(p);
    const fs::path folder = drive / "ProTamsu" / "DazEdev" / "Poly";
    fs::create_directories(folder);
    // Slot 1 a curve of three points, slot 2 another of two, the rest empty.
    std::string index = "3,4,1\r\n2,4,1\r\n";
    for (int s = 3; s <= pieces::kTraceSlots; ++s) index += "0,0,0\r\n";
    Write(folder / "Poly0.Cuv", index);
    Write(folder / "Poly1.Cuv", "0,0,-1\r\n5,5,1\r\n10,0,-1\r\n");
    Write(folder / "Poly2.Cuv", "0,0,-1\r\n0,8,-1\r\n");
    ASSERT_TRUE(pieces::ReadWriteTraceSlot(p, 1, 0, 0));
    piece = Piece({{0, 0}, {10, 0}, {10, 10}, {0, 0}});
  }
  int16_t piece = 0;
  // A button of the palette clicked with the piece current.
  void Click(ui::Form& f, std::string_view control) {
    p.store.CurrentObject = piece;
    ui::UserClick(t.ui, f.Get(control));
  }
  static void Write(const fs::path& file, const std::string& bytes) {
    std::ofstream f(file, std::ios::binary);
    f << bytes;
  }
  void Choose(int16_t slot) {
    p.pieces.CurrentTraceSlot = slot;
    if (slot != 0) {
      ASSERT_TRUE(pieces::ReadWriteTraceSlot(p, 1, slot, 0));
    }
  }
  ui::Form& Palette() {
    ui::Form& f = ui::Load(t.ui, pieces::kTraceForm);
    ui::Show(t.ui, f);
    return f;
  }
  const command::CommandRecord& R() const { return p.command.record; }
};

TEST_F(TraceFormTest, ButtonsTakeTheModesStepsAndShowTheCurveOnlyWhenOneIsChosen) {
  ui::Form& f = Palette();
  for (int16_t mode : {0, 1})
    for (int16_t slot : {0, 1})
      for (const pieces::TraceButton& b : pieces::TracePalette()) {
        const std::string what = std::string(b.control) + " mode " + std::to_string(mode) + " slot " +
                                 std::to_string(slot);
        p.pieces.TraceCurveOption = mode;
        Choose(slot);
        Click(f, b.control);
        EXPECT_EQ(R().CommandName, b.command) << what;
        const auto& steps = mode == 1 && b.mapping[0].kind != 0 ? b.mapping : b.reference;
        int16_t n = 0;
        while (n < command::kMaxSteps && steps[static_cast<size_t>(n)].kind != 0) ++n;
        ASSERT_EQ(R().StepCount, n) << what;
        for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
          EXPECT_EQ(R().StepKinds[i], steps[i].kind) << what << " step " << i + 1;
          EXPECT_EQ(R().StepPickModes[i], steps[i].pickMode) << what << " step " << i + 1;
          const bool shown = slot != 0 || b.opsAlways;
          EXPECT_EQ(R().StepOps[i], shown ? steps[i].op : 0) << what << " step " << i + 1;
        }
        EXPECT_EQ(R().RepeatStep, b.repeat) << what;
        command::ClearCommand(p);
      }
}

TEST_F(TraceFormTest, ReferencePlacementCentresTheCurveBeforeTheFirstStep) {
  ui::Form& f = Palette();
  Choose(1);
  Click(f, "CrvToCut");
  // The curve 10 wide is centred on the origin, ready for figure 173.
  ASSERT_EQ(p.work.Aux.Count, 3);
  EXPECT_FLOAT_EQ(p.work.Aux.X[1], -5);
  EXPECT_FLOAT_EQ(p.work.Aux.X[3], 5);
  EXPECT_EQ(R().StepOps[0], 173);
}

TEST_F(TraceFormTest, OptionsChooseThePlacementModeAndActivationShowsIt) {
  ui::Form& f = Palette();
  ui::UserClick(t.ui, f.Get("Map"));
  EXPECT_EQ(p.pieces.TraceCurveOption, 1);
  ui::UserClick(t.ui, f.Get("Refer"));
  EXPECT_EQ(p.pieces.TraceCurveOption, 0);
  p.pieces.TraceCurveOption = 1;
  ui::Hide(t.ui, f);
  ui::Show(t.ui, f);
  ui::UserActivate(t.ui, f);
  EXPECT_EQ(f.Get("Map").value, 1);
  EXPECT_EQ(f.Get("Refer").value, 0);
}

TEST_F(TraceFormTest, ChoosingASlotWhileTheFirstStepWaitsCompletesTheSetUp) {
  const struct {
    const char* control;
    int16_t op1, op2;
  } kCases[] = {{"CrvToMod", 173, -84}, {"CrvToCut", 173, -84}, {"CrvToFac", 173, -84},
                {"ModiTra", -82, 124},  {"MirrTra", -81, 0}};
  ui::Form& f = Palette();
  for (const auto& c : kCases) {
    Choose(0);
    Click(f, c.control);
    ASSERT_EQ(R().CurrentStep, 1) << c.control;
    EXPECT_EQ(R().StepOps[0], 0) << c.control << ": no curve yet";
    pieces::ChooseTraceSlot(p, 1);
    EXPECT_EQ(R().CommandName, std::string("Tra_") + (c.control == std::string("ModiTra") ? "ModifyTra" : c.control))
        << c.control << ": not restarted";
    EXPECT_EQ(R().StepOps[0], c.op1) << c.control;
    if (R().StepCount > 1) {
      EXPECT_EQ(R().StepOps[1], c.op2) << c.control;
    }
    EXPECT_EQ(p.pieces.CurrentTraceSlot, 1);
    command::ClearCommand(p);
  }
  // The facing's mirror axis comes with it.
  Choose(0);
  Click(f, "CrvToFac");
  pieces::ChooseTraceSlot(p, 2);
  EXPECT_EQ(R().StepOps[4], 25);
}

TEST_F(TraceFormTest, AnotherSlotWhileAMappedCommandWaitsIsMappedOntoTheSamePicks) {
  ui::Form& f = Palette();
  p.pieces.TraceCurveOption = 1;
  Choose(1);
  Click(f, "CrvToCut");
  auto& in = p.command.input;
  in.StepX[0] = 1, in.StepY[0] = 1, in.StepX[1] = 1, in.StepY[1] = 5;
  p.command.record.CurrentStep = 3;  // waiting for its "Y"
  pieces::ChooseTraceSlot(p, 2);
  EXPECT_EQ(R().CommandName, "Tra_CrvToCut") << "still waiting";
  EXPECT_EQ(R().StepOps[2], -83);
  const auto& preview = p.redraw.PolylineBufferA;
  ASSERT_EQ(preview.Count, 2) << "slot 2's two points";
  EXPECT_NEAR(preview.X[1], 1, 1e-5);
  EXPECT_NEAR(preview.Y[1], 1, 1e-5);
  EXPECT_NEAR(preview.X[2], 1, 1e-5);
  EXPECT_NEAR(preview.Y[2], 5, 1e-5);
}

TEST_F(TraceFormTest, AnotherSlotAfterTheCurveWasLaidDownEndsTheCommand) {
  ui::Form& f = Palette();
  Choose(1);
  Click(f, "CrvToCut");
  p.command.input.StepX[0] = 3, p.command.input.StepY[0] = 4;
  p.command.record.CurrentStep = 2;  // the curve clicked down
  pieces::ChooseTraceSlot(p, 2);
  EXPECT_EQ(R().StepCount, 0) << "ended";
  EXPECT_EQ(p.work.Aux.Count, 0);
  EXPECT_EQ(p.pieces.CurrentTraceSlot, 2);
}

TEST_F(TraceFormTest, WindowPreviewsTheStoreAndMarksTheCurrentSlot) {
  Choose(2);
  pieces::ShowTraceWindow(p);
  ui::Form* w = ui::FindForm(t.ui, pieces::kTraceWindow);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->width, pieces::kTraceWindowWidth);
  const auto dark = [&](int16_t slot) {
    const platform::ui::RasterView* v = w->Get("Poly", slot).raster;
    if (!v) return -1;
    int n = 0;
    for (int32_t y = 0; y < v->height; ++y)
      for (int32_t x = 0; x < v->width; ++x) n += (v->pixels[y * v->stride + x] & 0xFFFFFF) == 0 ? 1 : 0;
    return n;
  };
  EXPECT_GT(dark(1), 10) << "slot 1 drawn";
  EXPECT_GT(dark(2), 10) << "slot 2 drawn";
  EXPECT_EQ(dark(3), 0) << "an empty slot";
  EXPECT_EQ(w->Get("Poly", 2).backColor, 0xFF0000) << "the current one in blue";
  EXPECT_FLOAT_EQ(p.outline.X[2], 0) << "slot 2's curve is the one in memory";
  EXPECT_FLOAT_EQ(p.outline.Y[2], 8);
  pieces::ChooseTraceSlot(p, 1);
  EXPECT_NE(w->Get("Poly", 2).backColor, 0xFF0000);
  EXPECT_EQ(w->Get("Poly", 1).backColor, 0xFF0000);
  EXPECT_GT(dark(2), 10) << "slot 2 keeps its preview";
}

TEST_F(TraceFormTest, WindowKeepsToWholeRowsBetweenOneAndSix) {
  pieces::ShowTraceWindow(p);
  ui::Form& w = *ui::FindForm(t.ui, pieces::kTraceWindow);
  const ui::FrameMetrics m = t.ui.backend.Frame(w);
  const float frame = static_cast<float>(m.caption + 2 * m.border + m.menuBar) * ui::kTwipsPerPixel;
  const struct {
    float asked;
    int rows;
  } kCases[] = {{100, 1}, {frame + 780 + 389, 1}, {frame + 780 + 390, 2}, {frame + 3 * 780, 3}, {20000, 6}};
  for (const auto& c : kCases) {
    ui::UserMoved(t.ui, w, w.left, w.top, 9000, c.asked);
    EXPECT_FLOAT_EQ(w.height, frame + 780.0f * static_cast<float>(c.rows)) << c.asked;
    EXPECT_EQ(w.width, pieces::kTraceWindowWidth) << c.asked;
    EXPECT_EQ(w.Get("VScroll1").max, (6 - c.rows) * 52) << c.asked;
  }
}

}  // namespace
