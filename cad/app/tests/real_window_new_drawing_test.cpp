// File > New Graphy through the real window after a piece was picked with
// the pick details shown: the status fields tell nothing of the old
// drawing. Offscreen, in English and in Chinese.
#include <gtest/gtest.h>

#include <QMessageBox>

#include <string>

#include "cad/app/tests/real_window.h"
#include "cad/shell/main_window.h"

namespace {

using tamsu::app::testing::RealWindow;
using tamsu::app::testing::RectanglePiece;

class NewDrawingWindowTest : public ::testing::TestWithParam<RealWindow::Language> {};

TEST_P(NewDrawingWindowTest, ThePickDetailsGoWithTheOldDrawing) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  ASSERT_TRUE(RectanglePiece(w));
  tamsu::Program& p = w.P();
  p.shell.MessToolbarMode = 22;  // the status fields show what a pick found
  p.shell.InfoPanels = {"Pat:1/2,Ele:5/2", " Pt No:4"};
  tamsu::shell::ShowPickDetails(p);
  ASSERT_EQ(w.PanelText("InfoMess", 1), "Pat:1/2,Ele:5/2");
  w.AnswerBox(QMessageBox::Yes);
  ASSERT_TRUE(w.ChooseMenu("FileMnu", "NewGraph"));
  EXPECT_EQ(w.PanelText("InfoMess", 1), "");
  EXPECT_EQ(w.PanelText("InfoMess", 2), "");
  w.ForgetBoxes();
}

INSTANTIATE_TEST_SUITE_P(Languages, NewDrawingWindowTest, ::testing::Values(RealWindow::English, RealWindow::Chinese),
                         [](const ::testing::TestParamInfo<RealWindow::Language>& i) {
                           return i.param == RealWindow::English ? std::string("English") : std::string("Chinese");
                         });

}  // namespace
