// Prompts through the real window in both languages: each asks for what
// its step takes, and what is given is taken as the prompt says: the plot
// window's frames (their centre) and cut line (the length of a cut, the gap
// between cuts); the measure palette's fixed intervals (the start, which
// stays, and the end, which moves); the modify palette's lines over two to
// four pieces (a piece, then its two control points, for each piece); the
// prompt list, whose every row says what its step asks or waits for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "cad/app/tests/real_window.h"
#include "cad/command/router.h"

namespace {

using tamsu::app::testing::RealWindow;

class PromptsTest : public ::testing::TestWithParam<RealWindow::Language> {};

TEST_P(PromptsTest, TheFrameAndCutLinePromptsSayWhatTheStepsTake) {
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

TEST_P(PromptsTest, TheFixedIntervalMovePromptsNameThePointThatStaysAndThePointThatMoves) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  const bool english = w.language() == RealWindow::English;
  ASSERT_TRUE(RectanglePiece(w));
  ASSERT_TRUE(w.ChooseMenu("GarmMnu", "MeasMnu"));
  ASSERT_TRUE(w.ClickControl("MeasureFrm", "SelPcs"));
  w.ClickDrawing(Pixel(w, 100, 0));
  ASSERT_NE(w.P().store.CurrentObject, 0) << w.MessageField();
  ASSERT_TRUE(w.ClickControl("MeasureFrm", "FixItvMoveX"));
  EXPECT_NE(w.MessageField().find(english ? "Fixed point" : "固定的點"), std::string::npos)
      << w.MessageField();
  w.ClickDrawing(Pixel(w, 0, 0));
  EXPECT_NE(w.MessageField().find(english ? "Point to move" : "要移動的點"), std::string::npos)
      << w.MessageField();
  w.ClickDrawing(Pixel(w, 200, 0));
  TypeLine(w, "250");
  const auto& t = w.P().drawing.TempPoints;
  auto at = [&](float x, float y) {
    for (int16_t k = 1; k <= t.Count; ++k)
      if (std::fabs(t.X[k] - x) < 0.01f && std::fabs(t.Y[k] - y) < 0.01f) return true;
    return false;
  };
  EXPECT_TRUE(at(0, 0)) << "the start stays";
  EXPECT_TRUE(at(250, 0)) << "the end moves: " << w.MessageField();
  EXPECT_FALSE(at(200, 0));
  w.ForgetBoxes();
}

// Each step names the piece it is on, by its place in the chain; a step that
// picks the piece asks for no point.
TEST_P(PromptsTest, TheLinesOverConnectedPiecesPromptThePieceEachStepIsOn) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  const bool english = w.language() == RealWindow::English;
  const std::vector<std::string> nth = english ? std::vector<std::string>{"first piece", "second piece", "third piece",
                                                                          "fourth piece"}
                                               : std::vector<std::string>{"第一個裁片", "第二個裁片", "第三個裁片",
                                                                          "第四個裁片"};
  const std::string point = english ? "point" : "點";
  ASSERT_TRUE(w.ChooseMenu("GarmMnu", "ModiMnu"));
  for (const char* button : {"ModifyConn2PcsDR", "ModifyConn3PcsDR", "ModifyConn4PcsDR"}) {
    SCOPED_TRACE(button);
    ASSERT_TRUE(w.ClickControl("ModifyFrm", button));
    const auto& r = w.P().command.record;
    ASSERT_GE(r.StepCount, 6);
    for (int16_t k = 0; k < r.StepCount; ++k) {
      const bool picksAPiece = r.StepKinds[static_cast<size_t>(k)] == tamsu::command::kStepPieceSelection;
      std::string prompt = w.Shown(r.StepPrompts[static_cast<size_t>(k)]);
      for (char& c : prompt) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      EXPECT_NE(prompt.find(nth[static_cast<size_t>(k / 3)]), std::string::npos) << "step " << k + 1 << ": " << prompt;
      const bool asksPoint =
          prompt.find(point) != std::string::npos || (english && prompt.find("where") != std::string::npos);
      EXPECT_EQ(asksPoint, !picksAPiece) << "step " << k + 1 << ": " << prompt;
    }
    w.Key(Qt::Key_Escape);
  }
  w.ForgetBoxes();
}

// The text of each entry of the prompt list, its "n' " taken off.
std::vector<std::string> PromptRows(RealWindow& w) {
  std::vector<std::string> rows;
  for (const std::string& e : w.PromptList()) {
    const size_t mark = e.find("' ");
    rows.push_back(mark == std::string::npos ? e : e.substr(mark + 2));
  }
  return rows;
}

// No step of the prompt list shows an empty row: a step whose prompt comes
// with an earlier answer says so until that answer is given, then shows the
// prompt it asks; the trace commands started before a curve is chosen show
// the prompts their steps will ask.
TEST_P(PromptsTest, EveryRowOfThePromptListSaysWhatItsStepAsks) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  const bool english = w.language() == RealWindow::English;
  ASSERT_TRUE(RectanglePiece(w));
  const std::string waits = english ? "step 1" : "第 1 步";
  struct Button {
    const char *top, *item, *form, *control;
    const char *answer;  // to step 1; empty: none
    bool waits;          // the rows after step 1 wait for its answer
  };
  const Button buttons[] = {
      {"GarmMnu", "FacMnu", "FacingFrm", "MirrAng", "2", true},
      {"AnnoMnu", "HatchMnu", "HatchFrm", "ArcScn", "1", true},
      {"WsMnu", "CvsMnu", "ConversionFrm", "Mirror", "2", false},
      {"GarmMnu", "TransMnu", "TransPcsFrm", "Mirror", "2", false},
      {"GarmMnu", "TracMnu", "TraceFrm", "ModiTra", "", false},
      {"GarmMnu", "TracMnu", "TraceFrm", "CrvToMod", "", false},
      {"GarmMnu", "TracMnu", "TraceFrm", "CrvToFac", "", false},
      {"GarmMnu", "TracMnu", "TraceFrm", "FrameTraPcsSym", "", false},
  };
  for (const Button &b : buttons) {
    SCOPED_TRACE(std::string(b.form) + "." + b.control);
    ASSERT_TRUE(w.ChooseMenu(b.top, b.item));
    ASSERT_TRUE(w.ClickControl(b.form, b.control));
    const auto &r = w.P().command.record;
    if (r.StepPickModes[0] == "06 Sm Sgm") w.ClickDrawing(Pixel(w, 100, 0));  // the piece asked first
    const std::vector<std::string> rows = PromptRows(w);
    ASSERT_EQ(rows.size(), static_cast<size_t>(r.StepCount)) << w.MessageField();
    for (size_t k = 0; k < rows.size(); ++k) {
      EXPECT_FALSE(rows[k].empty()) << "row " << k + 1;
      if (!b.waits) {
        EXPECT_EQ(rows[k].find(waits), std::string::npos) << "row " << k + 1 << ": " << rows[k];
      }
    }
    if (*b.answer) {
      for (size_t k = 1; k < rows.size() && b.waits; ++k)
        EXPECT_NE(rows[k].find(waits), std::string::npos) << "row " << k + 1 << ": " << rows[k];
      TypeLine(w, b.answer);
      const std::vector<std::string> asked = PromptRows(w);
      ASSERT_EQ(asked.size(), static_cast<size_t>(r.StepCount));
      ASSERT_GE(asked.size(), 2u) << w.MessageField();
      for (size_t k = 1; k < asked.size(); ++k) {
        EXPECT_FALSE(asked[k].empty()) << "row " << k + 1;
        EXPECT_EQ(asked[k].find(waits), std::string::npos) << "row " << k + 1 << ": " << asked[k];
      }
      EXPECT_EQ(w.MessageField().substr(w.MessageField().find("' ") + 2), asked[1]) << "step 2 asks its row";
    } else {
      EXPECT_FALSE(w.P().pieces.CurrentTraceSlot >= 1) << "no curve chosen";
    }
    w.Key(Qt::Key_Escape);
  }
  ASSERT_TRUE(w.ChooseMenu("GarmMnu", "TracMnu"));
  ASSERT_TRUE(w.ClickControl("TraceFrm", "ModiTra"));
  EXPECT_EQ(PromptRows(w).back(), english ? "New position" : "新位置");
  w.Key(Qt::Key_Escape);
  w.ForgetBoxes();
}

// Garment > Trace: the trace map shown, the polyline chosen as the stored
// curve, then the mouse trace started from its button.
bool StartPolylineTrace(RealWindow& w) {
  return w.ChooseMenu("GarmMnu", "TracMnu") && w.ClickControl("TraceFrm", "Map") &&
         w.ClickControl("TraceFrm", "ViewTra") && w.ClickControl("TraceCrv", "Poly", 1) &&
         w.ChooseMenu("GarmMnu", "TracMnu") && w.ClickControl("TraceFrm", "TraCrv") &&
         w.P().shell.MouseTraceActive == 1;
}

// The mouse trace's hints, done as they read: each names an input (a plain
// click, Shift, Alt or Ctrl with it, or the right button) and the input it
// names for the end ends the trace and starts storing the curve.
TEST_P(PromptsTest, TheMouseTraceEndsByTheInputItsHintNames) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  const bool english = w.language() == RealWindow::English;
  ASSERT_TRUE(StartPolylineTrace(w));
  const std::vector<std::string> atStart = w.PromptList();
  const std::string fieldAtStart = w.MessageField();
  struct Input {
    Qt::MouseButton button;
    Qt::KeyboardModifiers modifiers;
  };
  // The input a hint names before its colon.
  const auto named = [&](const std::string& hint) {
    const std::string input = hint.substr(0, std::min(hint.find(':'), hint.find("：")));
    Input in{Qt::LeftButton, {}};
    if (input.find("Right") != std::string::npos || input.find("右鍵") != std::string::npos) in.button = Qt::RightButton;
    if (input.find("Ctrl") != std::string::npos) in.modifiers |= Qt::ControlModifier;
    if (input.find("Shift") != std::string::npos) in.modifiers |= Qt::ShiftModifier;
    if (input.find("Alt") != std::string::npos) in.modifiers |= Qt::AltModifier;
    return in;
  };
  QWidget* cad = w.Widget(w.Main(), "CadPict");
  const auto give = [&](Input in, QPoint at) {
    QTest::mouseMove(cad, at);
    w.Settle();
    QTest::mouseClick(cad, in.button, in.modifiers, at);
    w.Settle();
  };
  std::vector<std::string> hints;
  for (int k = 0; k < 3; ++k) {
    give({Qt::LeftButton, {}}, Pixel(w, 20.0f * static_cast<float>(k), 10.0f * static_cast<float>(k * k)));
    if (k == 0) hints = w.PromptList();
  }
  const std::string point = english ? "a point" : "一點", end = english ? "end the curve" : "結束曲線";
  std::string pointHint, endHint;
  for (const std::string& h : hints) {
    if (h.find(point) != std::string::npos) pointHint = h;
    if (h.find(end) != std::string::npos) endHint = h;
  }
  ASSERT_FALSE(endHint.empty()) << "no hint names the end; the list holds " << hints.size() << " rows";
  ASSERT_FALSE(pointHint.empty()) << "no hint names a point";
  EXPECT_EQ(atStart, hints) << "the hints show from the start, before the first point";
  EXPECT_NE(fieldAtStart.find(point), std::string::npos) << "the message field asks for a point: " << fieldAtStart;
  const Input plain = named(pointHint);
  EXPECT_TRUE(plain.button == Qt::LeftButton && plain.modifiers == Qt::NoModifier) << pointHint;
  EXPECT_EQ(w.P().shell.MouseTraceActive, 1) << "three points taken, the trace goes on";
  give(named(endHint), Pixel(w, 60, 0));
  EXPECT_EQ(w.P().shell.MouseTraceActive, 0) << "\"" << endHint << "\" did not end the trace";
  EXPECT_EQ(w.P().command.record.CommandName, "Tra_TraCrv") << "the curve is not offered to store";
  w.Key(Qt::Key_Escape);
  w.ForgetBoxes();
}

// A trace ended with Ctrl before its third point stores nothing and asks
// for nothing more: the message field no longer asks for a point and no
// rubber band stays behind the pointer.
TEST_P(PromptsTest, AMouseTraceEndedOnTwoPointsLeavesNoPromptOrRubberBand) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  const std::string point = w.language() == RealWindow::English ? "a point" : "一點";
  ASSERT_TRUE(StartPolylineTrace(w));
  QWidget* cad = w.Widget(w.Main(), "CadPict");
  const auto click = [&](QPoint at, Qt::KeyboardModifiers modifiers) {
    QTest::mouseMove(cad, at);
    w.Settle();
    QTest::mouseClick(cad, Qt::LeftButton, modifiers, at);
    w.Settle();
  };
  click(Pixel(w, 0, 0), {});
  click(Pixel(w, 20, 10), {});
  click(Pixel(w, 40, 0), Qt::ControlModifier);
  EXPECT_EQ(w.P().shell.MouseTraceActive, 0) << "Ctrl ends the trace";
  EXPECT_EQ(w.MessageField().find(point), std::string::npos) << w.MessageField();
  EXPECT_EQ(w.P().command.rubber.RubberBandShown, 0) << "no rubber band follows the pointer";
  w.ForgetBoxes();
}

// A trace asked for before any stored curve is chosen takes no point: the
// message field says where to choose one.
TEST_P(PromptsTest, ATraceWithNoStoredCurveChosenSaysWhereToChooseOne) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  const bool english = w.language() == RealWindow::English;
  ASSERT_TRUE(w.ChooseMenu("GarmMnu", "TracMnu"));
  ASSERT_EQ(w.P().pieces.CurrentTraceSlot, 0);
  ASSERT_TRUE(w.ClickControl("TraceFrm", "TraCrv"));
  EXPECT_EQ(w.P().shell.MouseTraceActive, 0);
  EXPECT_NE(w.MessageField().find(english ? "No stored curve chosen" : "未選儲存曲線"), std::string::npos)
      << w.MessageField();
  w.ForgetBoxes();
}

// The facing palette's mirror angle: its label names the angle in the
// user's words, and an angle typed through Mirror Angle shows there at once.
TEST_P(PromptsTest, TheMirrorAngleLabelShowsTheAngleGivenInTheUsersWords) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  const std::string named = w.language() == RealWindow::English ? "Deg = " : "\xE8\xA7\x92\xE5\xBA\xA6 = ";  // 角度
  ASSERT_TRUE(w.ChooseMenu("GarmMnu", "FacMnu"));
  QWidget* label = w.Widget(*w.Form("FacingFrm"), "MirrAngLab");
  ASSERT_TRUE(label && label->isVisible());
  EXPECT_EQ(RealWindow::TextShown(label), named + "0");
  ASSERT_TRUE(w.ClickControl("FacingFrm", "MirrAng"));
  TypeLine(w, "0");  // typed
  TypeLine(w, "45");
  EXPECT_FLOAT_EQ(w.P().pieces.MirrorAngle, 45);
  EXPECT_EQ(RealWindow::TextShown(label), named + "45") << "the angle given shows at once";
  w.Key(Qt::Key_Escape);
  ASSERT_TRUE(w.ChooseMenu("GarmMnu", "FacMnu"));
  EXPECT_EQ(RealWindow::TextShown(label), named + "45");
  w.ForgetBoxes();
}

// The drawing area's pointer: the plain one by the background, and under
// the step-kind guide the picture of what the waiting step takes.
TEST_P(PromptsTest, TheDrawingAreaPointerShowsWhatTheStepTakes) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  QWidget* cad = w.Widget(w.Main(), "CadPict");
  ASSERT_NE(cad, nullptr);
  const auto shown = [&] {  // the pointer as it stands, the mouse not moved
    EXPECT_EQ(cad->cursor().shape(), Qt::BitmapCursor);
    return cad->cursor().pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
  };
  const auto pointer = [&] {
    static int shift = 0;
    shift = (shift + 5) % 40;  // a move to where the mouse already is gives no event
    QTest::mouseMove(cad, QPoint(cad->width() / 2 + shift, cad->height() / 2 + 3));
    w.Settle();
    return shown();
  };
  const auto picture = [&](int n) {
    const std::filesystem::path file = w.Drive() / "ProTamsu" / "DazEdev" / "Picture" / ("CursorList0" + std::to_string(n) + ".png");
    const QImage image = QPixmap(QString::fromStdString(file.string())).toImage();
    EXPECT_FALSE(image.isNull()) << file;
    return image.convertToFormat(QImage::Format_ARGB32);
  };
  const int plain = tamsu::command::CursorForBackground(w.P().shell.layout.BackgroundColour);
  EXPECT_EQ(pointer(), picture(plain));
  // "Cursor guide", its fourth picture: the cursors of the step kinds.
  ClickToolbarButton(w, "ParaToolbar", 42);
  ASSERT_TRUE(w.Visible("PictureList"));
  ASSERT_TRUE(w.ClickControl("PictureList", "DspPict", 4));
  ASSERT_EQ(w.P().shell.layout.CursorShape, 3);
  ASSERT_TRUE(w.ChooseMenu("FileMnu", "PlotMnu"));
  const struct {
    const char* control;
    int16_t kind, cursor;
  } kCases[] = {{"SetScaleFrame", 1, 4}, {"SetCutLT", 2, 5}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.control);
    ASSERT_TRUE(w.ClickControl("PlotFrm", c.control));
    const auto& r = w.P().command.record;
    ASSERT_EQ(r.StepKinds[static_cast<size_t>(r.CurrentStep - 1)], c.kind);
    EXPECT_EQ(pointer(), picture(c.cursor));
    w.Key(Qt::Key_Escape);
    w.Settle();
    EXPECT_EQ(shown(), picture(plain)) << "Esc ends the step and its pointer with it, before the mouse moves";
  }
  // A middle-button pan while a step waits keeps the hand over every move,
  // also where the view is rebuilt at the picture's edge; let go, the
  // step's pointer comes back.
  ASSERT_TRUE(w.ClickControl("PlotFrm", "SetScaleFrame"));
  EXPECT_EQ(pointer(), picture(4));
  const QPoint from(cad->width() / 2, cad->height() / 2);
  QTest::mousePress(cad, Qt::MiddleButton, {}, from);
  w.Settle();
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    const QPointF at = from + QPoint(15 * k, 10 * k);
    QMouseEvent drag(QEvent::MouseMove, at, cad->mapToGlobal(at), Qt::NoButton, Qt::MiddleButton, Qt::NoModifier);
    QApplication::sendEvent(cad, &drag);
    w.Settle();
    EXPECT_EQ(shown(), picture(9));
  }
  QTest::mouseRelease(cad, Qt::MiddleButton, {}, from + QPoint(45, 30));
  w.Settle();
  EXPECT_EQ(pointer(), picture(4));
  w.Key(Qt::Key_Escape);
  // A command that ends with its last value typed takes its pointer along.
  ASSERT_TRUE(w.ClickControl("PlotFrm", "SetCutLT"));
  EXPECT_EQ(pointer(), picture(5));
  TypeLine(w, "5");
  TypeLine(w, "2");
  ASSERT_EQ(w.P().command.record.StepCount, 0) << "the cut line's command ended";
  EXPECT_EQ(shown(), picture(plain));
  w.ForgetBoxes();
}

INSTANTIATE_TEST_SUITE_P(Languages, PromptsTest, ::testing::Values(RealWindow::English, RealWindow::Chinese),
                         [](const auto& info) { return info.param == RealWindow::English ? "English" : "Chinese"; });

}  // namespace
