// Vudo's rounding, pen colours and quotes.
#include "marker/view/numeric.h"

#include <gtest/gtest.h>

#include <memory>

#include "marker/program.h"

namespace {

using marker::Program;
namespace view = marker::view;

TEST(VudoNumeric, RoundsThousandthsWithHalvesUp) {
  const struct {
    float x, r;
  } cases[] = {{0.0625f, 0.063f}, {-0.0625f, -0.062f}, {1.2344f, 1.234f}, {0, 0}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(view::MkRoundThousandths(c.x), c.r) << c.x;
}

TEST(VudoNumeric, RoundsForDisplayInTheEighthsNotationWithItsCarry) {
  auto p = std::make_unique<Program>();
  p->shell.settings.DimensionDecimals = 2;
  const struct {
    int16_t eighths, off;
    float x, r;
  } cases[] = {
      {1, 0, 2.5f, 2.4f},     // 2 and 4/8
      {1, 0, 2.999f, 3},      // 2.7992 rounds to 2.8: eight eighths carry
      {1, 0, -2.5f, -2.4f},
      {1, 1, 2.5f, 2.5f},     // held decimal
      {0, 0, 2.999f, 3},
      {0, 0, 1.234f, 1.23f},
  };
  for (const auto& c : cases) {
    p->shell.settings.MkInchEighthsFlag = c.eighths;
    p->view.MkEighthsDisplayOff = c.off;
    EXPECT_FLOAT_EQ(view::MkRoundForDisplay(*p, c.x), c.r) << c.x << " " << c.eighths << c.off;
  }
  p->shell.settings.MkInchEighthsFlag = 1;
  p->view.MkEighthsDisplayOff = 0;
  EXPECT_FLOAT_EQ(view::MkRoundHundredths(*p, 8.5f), 8.4f);
  p->shell.settings.MkInchEighthsFlag = 0;
  EXPECT_FLOAT_EQ(view::MkRoundHundredths(*p, 8.505f), 8.51f);
}

// The cursor's figures: three decimals under 100, two under 1000, one from
// 1000 on, halves up, by the figure's size whatever its sign.
TEST(VudoNumeric, TheCursorKeepsFewerDecimalsTheLargerItsFigure) {
  const struct {
    float v, r;
  } cases[] = {{12.34567f, 12.346f}, {-99.9994f, -99.999f}, {100.004f, 100}, {123.456f, 123.46f},
               {-999.994f, -999.99f}, {1000.04f, 1000}, {1234.56f, 1234.6f}, {-1234.56f, -1234.6f}};
  for (const auto& c : cases) {
    float x = c.v, y = c.v;
    view::MkRoundCursorXY(x, y);
    EXPECT_FLOAT_EQ(x, c.r) << c.v;
    EXPECT_FLOAT_EQ(y, c.r) << c.v;
  }
}

TEST(VudoNumeric, PenColoursOnScreenAndInPrint) {
  auto p = std::make_unique<Program>();
  for (int k = 0; k < 12; ++k) p->shell.screen.PenColourTable[static_cast<size_t>(k)] = 100 + k;
  p->shell.layout.BackgroundColour = 0x808000;
  const struct {
    int16_t mode, colourPrint, pen;
    int32_t colour;
  } cases[] = {
      {0, 0, 0, 0x808000}, {0, 0, 1, 0xFFFFFF}, {0, 0, 2, 100},  {0, 0, 13, 111}, {0, 0, 14, 100},
      {0, 0, 26, 100},     {0, 0, -3, 0},       {4, 0, 0, 0},    {4, 0, 5, 0},    {4, 1, 1, 0},
      {5, 1, 3, 101},      {2, 0, 1, 0},        {1, 0, 1, 0xFFFFFF},
  };
  for (const auto& c : cases) {
    p->view.MarkerOutputMode = c.mode;
    p->shell.settings.MkColorPrintFlag = c.colourPrint;
    EXPECT_EQ(view::MkPenColour(*p, c.pen), c.colour) << c.mode << " " << c.colourPrint << " " << c.pen;
  }
}

TEST(VudoNumeric, DoubleQuotesBecomeApostrophes) {
  EXPECT_EQ(view::MkReplaceDoubleQuotes("\"\"\""), "'''");
  EXPECT_EQ(view::MkReplaceDoubleQuotes("Front 2"), "Front 2");
  EXPECT_EQ(view::MkReplaceDoubleQuotes("5\" hem"), "5' hem");
}

}  // namespace
