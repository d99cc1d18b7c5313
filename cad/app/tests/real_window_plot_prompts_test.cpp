// The plot window's frame and cut-line commands through the real window in
// both languages: each prompt asks for what the step takes (the frame's
// centre; the length of a cut and the gap between cuts), and what is typed
// is taken as the prompt says.
#include <gtest/gtest.h>

#include <string>

#include "cad/app/tests/real_window.h"

namespace {

using tamsu::app::testing::RealWindow;

class PlotPromptsTest : public ::testing::TestWithParam<RealWindow::Language> {};

void TypeLine(RealWindow& w, const std::string& text) {
  w.FocusOn(w.Widget(w.Main(), "Kbd"));
  w.Type(text);
  w.Key(Qt::Key_Return);
}

TEST_P(PlotPromptsTest, TheFrameAndCutLinePromptsSayWhatTheStepsTake) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  const bool english = w.language() == RealWindow::English;
  ASSERT_TRUE(w.ChooseMenu("FileMnu", "PlotMnu"));
  ASSERT_GT(w.P().settings.PaperLength, 0);
  for (const char* frame : {"SetScaleFrame", "SetPlotFrame"}) {
    SCOPED_TRACE(frame);
    ASSERT_TRUE(w.ClickControl("PlotFrm", frame));
    EXPECT_NE(w.MessageField().find(english ? "Centre of the frame" : "外框的中心"), std::string::npos)
        << w.MessageField();
    TypeLine(w, "100,50");
    const auto& c = w.P().plot.PlotFrameCorners;
    EXPECT_FLOAT_EQ((c[0] + c[2]) / 2, 100) << "the point typed is the frame's centre";
    EXPECT_FLOAT_EQ((c[1] + c[3]) / 2, 50);
    w.Key(Qt::Key_Escape);
  }
  ASSERT_TRUE(w.ClickControl("PlotFrm", "SetCutLT"));
  EXPECT_NE(w.MessageField().find(english ? "Length of each cut" : "每段切口的長度"), std::string::npos)
      << w.MessageField();
  TypeLine(w, "5");
  EXPECT_NE(w.MessageField().find(english ? "Gap between two cuts" : "兩切口間的間隔"), std::string::npos)
      << w.MessageField();
  TypeLine(w, "2");
  EXPECT_EQ(w.P().plot.CutLineDash, 5) << "the first value is the length of a cut";
  EXPECT_EQ(w.P().plot.CutLineGap, 2) << "the second the gap";
  w.ForgetBoxes();
}

INSTANTIATE_TEST_SUITE_P(Languages, PlotPromptsTest, ::testing::Values(RealWindow::English, RealWindow::Chinese),
                         [](const auto& info) { return info.param == RealWindow::English ? "English" : "Chinese"; });

}  // namespace
