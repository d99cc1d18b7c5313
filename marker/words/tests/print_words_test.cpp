// The print window's words: the prompts of its picture size and paper
// frame commands in both languages; with no print window loaded its
// captions change nothing.
#include <gtest/gtest.h>

#include "marker/words/words.h"
#include "testing/marker_fixture.h"

namespace {

using namespace marker::words;

struct PrintWordsTest : protamsu::testing::MarkerFixture {};

TEST_F(PrintWordsTest, PromptsInBothLanguagesAndOnlyWhatTheItemNames) {
  const struct {
    char language;
    const char *width, *length, *frame;
  } kCases[] = {
      {'e', "Type the picture width.", "Type the picture length.", "Click the middle of the page to print."},
      // "請輸入圖形的寬度。", "請輸入圖形的長度。", "請點選要列印的紙張中心。" in Big5
      {'c', "\xBD\xD0\xBF\xE9\xA4J\xB9\xCF\xA7\xCE\xAA\xBA\xBC\x65\xAB\xD7\xA1" "C",
       "\xBD\xD0\xBF\xE9\xA4J\xB9\xCF\xA7\xCE\xAA\xBA\xAA\xF8\xAB\xD7\xA1" "C",
       "\xBD\xD0\xC2I\xBF\xEF\xADn\xA6" "C\xA6L\xAA\xBA\xAF\xC8\xB1i\xA4\xA4\xA4\xDF\xA1" "C"},
  };
  for (const auto& c : kCases) {
    InstallWords(c.language);
    p.steps.Prompt[2] = "two";
    LoadMarkerFileWords(p, 5, 4);
    EXPECT_EQ(p.steps.Prompt[1], c.frame) << c.language;
    EXPECT_EQ(p.steps.Prompt[2], "two") << c.language;
    LoadMarkerFileWords(p, 5, 3);
    EXPECT_EQ(p.steps.Prompt[1], c.width) << c.language;
    EXPECT_EQ(p.steps.Prompt[2], c.length) << c.language;
    for (int16_t item : {0, 1, 2, 5}) {
      LoadMarkerFileWords(p, 5, item);
      EXPECT_EQ(p.steps.Prompt[1], c.width) << item;
      EXPECT_EQ(p.steps.Prompt[2], c.length) << item;
    }
  }
}

// The paper size typed or asked of the plotter goes to the main window's
// status bar and the plot window's label; with neither window open it
// changes nothing and fails nothing.
TEST_F(PrintWordsTest, ThePaperSizeWithNoWindowOpenChangesNothing) {
  InstallWords('e');
  p.steps.Prompt[1] = "one";
  p.shell.settings.PlotPaperLength = 120;
  p.shell.settings.PlotPaperWidth = 90;
  LoadMarkerFileWords(p, 4, 5);
  EXPECT_EQ(p.steps.Prompt[1], "one");
  EXPECT_EQ(p.shell.settings.PlotPaperLength, 120);
}

}  // namespace
