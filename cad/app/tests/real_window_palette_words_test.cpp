// Pictures and words that say what they do, through the real window: the
// symbol palette's hatched boxes each show a box standing on the outline
// and carry a tip of their own, and each starts the box it shows; Save of
// an empty drawing says why nothing is saved; the switch of language
// (File > Setup, "English") relabels a palette standing, keeps the
// drawing's name in the title and turns Qt's own dialog words too.
// Offscreen, in English and in Chinese.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QTabBar>

#include <set>
#include <string>

#include "cad/app/tests/real_window.h"

namespace {

using tamsu::app::testing::RealWindow;
using tamsu::app::testing::RectanglePiece;
namespace ui = platform::ui;

class PaletteWordsTest : public ::testing::TestWithParam<RealWindow::Language> {};

TEST_P(PaletteWordsTest, EachHatchedBoxPictureShowsABoxOnTheOutlineWithATipOfItsOwn) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  ASSERT_TRUE(RectanglePiece(w));
  ASSERT_TRUE(w.ChooseMenu("GarmMnu", "SymbolMnu"));
  ASSERT_TRUE(w.Visible("SymFrm"));
  ui::Form& palette = *w.Form("SymFrm");
  // The piece selected, so that each picture starts its own command at once.
  ASSERT_TRUE(w.ClickControl("SymFrm", "SelPcs"));
  w.ClickDrawing(tamsu::app::testing::Pixel(w, 0, 50));
  ASSERT_NE(w.P().store.CurrentObject, 0);
  const struct {
    const char* control;
    const char* command;
  } kBoxes[] = {{"Symbol7", "Sym_Symbol7"}, {"Symbol70", "Sym_Symbol70"}, {"Symbol8", "Sym_Symbol8"},
                {"Symbol80", "Sym_Symbol80"}, {"Symbol9", "Sym_Symbol9"}, {"Symbol90", "Sym_Symbol90"}};
  std::set<std::string> tips;
  std::vector<QImage> pictures;
  for (const auto& b : kBoxes) {
    QWidget* button = w.Widget(palette, b.control);
    ASSERT_NE(button, nullptr) << b.control;
    const std::string tip = button->toolTip().toStdString();
    EXPECT_FALSE(tip.empty()) << b.control;
    EXPECT_TRUE(tips.insert(tip).second) << b.control << "'s tip \"" << tip << "\" is another picture's";
    // The picture: the outline (navy) it stands on in its lower part, the
    // box's sides and hatching (red) above it.
    const QImage shown = button->grab().toImage();
    int navyBelow = 0, redAbove = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) {
        const QRgb c = shown.pixel(x, y);
        if (y > shown.height() / 2 && qRed(c) < 40 && qGreen(c) < 40 && qBlue(c) > 100) ++navyBelow;
        if (y < shown.height() / 2 && qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60) ++redAbove;
      }
    EXPECT_GT(navyBelow, 8) << b.control << ": no outline under the box";
    EXPECT_GT(redAbove, 8) << b.control << ": no box";
    for (const QImage& other : pictures) EXPECT_NE(shown, other) << b.control << " shows another picture";
    pictures.push_back(shown);
    // It starts the box it shows: the height of the box first.
    ASSERT_TRUE(w.ClickControl("SymFrm", b.control));
    EXPECT_EQ(w.P().command.record.CommandName, b.command);
    EXPECT_EQ(w.P().command.record.StepKinds[0], 2) << b.control << " asks a value first";
    w.Key(Qt::Key_Escape);
  }
}

TEST_P(PaletteWordsTest, SaveOfAnEmptyDrawingSaysWhyNothingIsSaved) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  w.ForgetBoxes();
  tamsu::app::testing::ClickToolbarButton(w, "CmmdToolbar", 6);
  EXPECT_TRUE(w.FileDialogs().empty()) << "no file is asked for";
  ASSERT_EQ(w.Boxes().size(), 1u);
  EXPECT_FALSE(w.Boxes()[0].empty());
  if (GetParam() == RealWindow::English) { EXPECT_NE(w.Boxes()[0].find("nothing to save"), std::string::npos); }
}

TEST_P(PaletteWordsTest, TheLanguageSwitchRelabelsThePaletteStandingTheTitleAndQtsOwnWords) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  ASSERT_TRUE(RectanglePiece(w));
  // Saved under a name, which the title shows.
  w.AnswerBox(QMessageBox::No);  // no size file of its own
  w.AnswerFileDialog("ProTamsu/Graph/Flap.Gph");
  tamsu::app::testing::ClickToolbarButton(w, "CmmdToolbar", 6);
  w.ForgetAnswers();
  ASSERT_NE(w.MainWindow()->windowTitle().toStdString().find("Flap.Gph"), std::string::npos);
  ASSERT_TRUE(w.ChooseMenu("FileMnu", "TemplateMnu"));
  ASSERT_TRUE(w.Visible("TemplateFrm"));
  const std::string moldsBefore = w.Form("TemplateFrm")->caption, selectBefore = w.Form("TemplateFrm")->Get("SelPcs").caption;
  const QString lookInBefore = QCoreApplication::translate("QFileDialog", "Look in:");
  EXPECT_EQ(lookInBefore == "Look in:", GetParam() == RealWindow::English);

  ASSERT_TRUE(w.ChooseMenu("FileMnu", "SetMnu"));
  ASSERT_TRUE(w.Visible("SetFrm"));
  auto* tabs = w.Window("SetFrm")->findChild<QTabBar*>();
  ASSERT_NE(tabs, nullptr);
  w.Click(tabs, tabs->tabRect(1).center());  // "Paper and Plot", where the language box stands
  ASSERT_TRUE(w.ClickControl("SetFrm", "EnglishVer"));
  ASSERT_EQ(w.P().settings.EnglishWords, GetParam() == RealWindow::English ? 0 : 1) << "the language switched";

  EXPECT_NE(w.MainWindow()->windowTitle().toStdString().find("Flap.Gph"), std::string::npos)
      << "the title \"" << w.MainWindow()->windowTitle().toStdString() << "\" lost the drawing's name";
  EXPECT_NE(w.Form("TemplateFrm")->caption, moldsBefore) << "the molds palette kept its words";
  EXPECT_NE(w.Form("TemplateFrm")->Get("SelPcs").caption, selectBefore);
  EXPECT_EQ(w.Form("TemplateFrm")->caption == "Molds", GetParam() == RealWindow::Chinese);
  // Qt's own words, those of its file dialogs, follow at the next dialog.
  tamsu::app::testing::ClickToolbarButton(w, "CmmdToolbar", 5);  // File > Open, cancelled
  w.ForgetAnswers();
  const QString lookIn = QCoreApplication::translate("QFileDialog", "Look in:");
  EXPECT_EQ(lookIn == "Look in:", GetParam() == RealWindow::Chinese) << lookIn.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, PaletteWordsTest, ::testing::Values(RealWindow::English, RealWindow::Chinese),
                         [](const ::testing::TestParamInfo<RealWindow::Language>& i) {
                           return i.param == RealWindow::English ? std::string("English") : std::string("Chinese");
                         });

}  // namespace
