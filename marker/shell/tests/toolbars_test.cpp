// The toolbars, the status bar UseMess and the keyboard box of Marker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "marker/command/engine.h"
#include "marker/placement/placement.h"
#include "marker/shell/main_window.h"
#include "marker/shell/toolbars.h"
#include "marker/words/words.h"
#include "platform/ui_test_backend.h"
#include "testing/marker_command_driver.h"
#include "testing/marker_fixture.h"

namespace {

namespace ui = platform::ui;
using namespace marker::shell;
using marker::command::kStepValue;

struct Recorder : marker::words::MarkerMessageRecorder {
  std::vector<std::pair<int16_t, std::string>> shown;
  int16_t Shown(int16_t n, std::string_view extra) override {
    shown.emplace_back(n, std::string(extra));
    return 0;
  }
};

struct ToolbarTest : protamsu::testing::MarkerFixture {
  Recorder messages;
  std::unique_ptr<protamsu::testing::MarkerCommandDriver> run;
  void SetUp() override {
    MarkerFixture::SetUp();
    p.words.messages.Recorder = &messages;
    p.fabric.FabricWidth = 100;
    run = std::make_unique<protamsu::testing::MarkerCommandDriver>(p);
  }
  ui::Control& Bar(const char* name) { return run->Window().Get(name); }
};

TEST_F(ToolbarTest, TheLengthStatusFollowsUnitModeAndBed) {
  p.shell.settings.DimensionDecimals = 2;
  const struct {
    float factor;
    const char* label;
    int16_t eighths, mode, bed;
    float length;
    const char* want;
  } kCases[] = {
      {1, "mm", 0, 0, 0, 1234.5f, "1234.5mm"},      {1, "mm", 0, 2, 2, 1234.5f, "2B:1234.5mm"},
      {25.4f, "in", 0, 2, 0, 123.4f, "3ya15.4in"},  {25.4f, "in", 0, 2, 0, 35.6f, "0ya35.6in"},
      {25.4f, "in", 0, 0, 0, 35.6f, "35.6in"},      {25.4f, "in", 0, 1, 0, 72, "2ya"},
      {25.4f, "in", 1, 0, 0, 2.5f, "2.4in"},        {10, "cm", 0, 1, 0, 200, "200cm;2.19ya"},
      {10, "cm", 0, 0, 0, 200, "200cm"},            {10, "cm", 0, 2, 0, 200, "200cm;2ya6.74in"},
      {304.801f, "ft", 0, 2, 0, 3.5f, "3.5ft"},     {1000, " m", 0, 1, 3, 1.25f, "3B:1.25 m"},
  };
  for (const auto& c : kCases) {
    p.shell.settings.MarkerUnitFactor = c.factor;
    p.shell.settings.MarkerUnitLabel = c.label;
    p.shell.settings.MkInchEighthsFlag = c.eighths;
    p.shell.LengthDisplayMode = c.mode;
    p.fabric.CurrentBed = c.bed;
    p.fabric.UsedLength = c.length;
    FormatLengthStatus(p);
    EXPECT_EQ(Bar("UseMess").Panel(1).text, c.want) << c.length << " " << c.label << " mode " << c.mode;
  }
}

TEST_F(ToolbarTest, TheMarkerLengthShowsItselfWithTheEfficiency) {
  p.shell.settings.MarkerUnitFactor = 10;
  p.shell.settings.DimensionDecimals = 1;
  auto& m = p.pieces;
  m.MarkerPieceCount = m.GarmentPieceCount = 1;
  auto& piece = m.Piece(1);
  piece.FirstPoint = marker::files::kFirstGarmentSlot;
  const float xs[] = {0, 40, 40, 0, 0}, ys[] = {0, 0, 50, 50, 0};
  for (int k = 0; k < 5; ++k) {
    const size_t at = marker::files::PointStore::At(piece.FirstPoint + k);
    m.MarkerPointStore.SourceX[at] = xs[k], m.MarkerPointStore.SourceY[at] = ys[k];
  }
  piece.OutlineCount = 5;
  piece.LaidFlag = 1;
  piece.PosX = 10;
  marker::placement::PlacePieceGeometry(p, 1);
  marker::placement::ComputePieceAreaPerimeter(p, 0);
  marker::placement::UpdateMarkerLength(p);  // 50 long; 2000 of 100 x 50
  EXPECT_EQ(Bar("UseMess").Panel(1).text, "50cm");
  EXPECT_EQ(Bar("UseMess").Panel(2).text, "40 %");
}

TEST_F(ToolbarTest, TheCurrentPieceShowsItsAngleAndMirror) {
  auto& m = p.pieces;
  m.MarkerPieceCount = 1;
  const struct {
    float angle;
    int16_t mirror;
    const char* angleText;
    const char* mirrorText;
    float stored;
  } kCases[] = {{370, 0, "10", "0", 10}, {12.34567f, 1, "12.345", "--", 12.34567f}, {-370, 2, "-10", "|", -370}};
  for (const auto& c : kCases) {
    m.CurrentMarkerPiece = 1;
    m.Piece(1).PieceAngle = c.angle;
    m.Piece(1).MirrorFlags = c.mirror;
    RefreshMarkerToolbars(p);
    EXPECT_EQ(Bar("UseMess").Panel(3).text, c.angleText) << c.angle;
    EXPECT_EQ(Bar("UseMess").Panel(4).text, c.mirrorText) << c.angle;
    EXPECT_FLOAT_EQ(m.Piece(1).PieceAngle, c.stored);
  }
  // The last piece was mirrored (2): its image and option button are pressed.
  ui::Control& para = Bar("ParaToolbar");
  EXPECT_EQ(para.Button(39).value, 1);
  EXPECT_EQ(para.Button(38).value, 0);
  EXPECT_EQ(p.shell.ImageDown[8], 1);
  EXPECT_EQ(p.shell.ImageDown[9], 0);
  const float top8 = run->Window().Get("ImageRotMir", 8).top;
  RefreshMarkerToolbars(p);  // nothing changed: nothing moves
  EXPECT_FLOAT_EQ(run->Window().Get("ImageRotMir", 8).top, top8);
  p.shell.SlideMode = 1;
  RefreshMarkerToolbars(p);
  EXPECT_EQ(para.Button(46).value, 1);
  EXPECT_EQ(para.Button(45).value, 0);
  m.CurrentMarkerPiece = 0;
  RefreshMarkerToolbars(p);
  EXPECT_EQ(p.shell.ShownMirror, 2);  // read back from the option buttons
  EXPECT_EQ(Bar("UseMess").Panel(3).text, "");
  EXPECT_EQ(Bar("UseMess").Panel(4).text, "");
}

TEST_F(ToolbarTest, SnapButtonsAndTheLatticeFallBack) {
  ui::Control& para = Bar("ParaToolbar");
  ui::test::ClickButton(t.ui, para, 3);
  EXPECT_EQ(p.steps.MarkerSnapMode, 1);
  ui::test::ClickButton(t.ui, para, 1);  // no lattice: the free snap
  EXPECT_EQ(p.steps.MarkerSnapMode, 0);
  EXPECT_EQ(para.Button(2).value, 1);
  p.lattice.YPitch = 5;
  ui::test::ClickButton(t.ui, para, 1);
  EXPECT_EQ(p.steps.MarkerSnapMode, 9);
  EXPECT_EQ(para.Button(1).value, 1);
  EXPECT_EQ(para.Button(2).value, 0);
}

TEST_F(ToolbarTest, EndButtonAndAnswerButtonsCloseTheCommand) {
  run->Define("GridVal", {{kStepValue, "> 0"}, {kStepValue}});
  ui::Control& pss = Bar("PssToolbar");
  ui::test::ClickButton(t.ui, pss, 42);  // "2"
  EXPECT_EQ(p.steps.CurrentStep, 2);
  ui::test::ClickButton(t.ui, Bar("CmmdToolbar"), 27);
  EXPECT_EQ(p.steps.StepCount, 0);
  // Enter as a button: the calculator.
  ui::SetText(t.ui, Bar("Kbd"), "2*3+1");
  ui::test::ClickButton(t.ui, pss, 37);
  EXPECT_EQ(run->Kbd(), "7");
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ToolbarTest, EveryButtonWithAPictureHasItsTipInBothLanguages) {
  for (char language : {'e', 'c'}) {
    InstallWords(language);
    for (int16_t item : {0, 1, 2}) marker::words::LoadMarkerMainWords(p, 2, item);
    for (const char* name : {"CmmdToolbar", "ParaToolbar", "PssToolbar"}) {
      ui::Control& bar = Bar(name);
      for (int16_t b = 1; b <= static_cast<int16_t>(bar.buttons.size()); ++b) {
        const ui::ToolButton& button = bar.Button(b);
        if (button.image == 0) continue;
        EXPECT_FALSE(button.toolTip.empty()) << language << " " << name << " " << b;
      }
    }
    for (int16_t k = 1; k <= 4; ++k) EXPECT_FALSE(Bar("UseMess").Panel(k).toolTip.empty()) << k;
    EXPECT_FALSE(Bar("Kbd").toolTip.empty());
  }
  EXPECT_NE(Bar("CmmdToolbar").Button(7).toolTip, "Open marker");  // the Chinese file came last
}

}  // namespace
