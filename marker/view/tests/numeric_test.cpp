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
