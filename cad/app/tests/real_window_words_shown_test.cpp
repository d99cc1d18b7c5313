// Words and choices that say what they are, through the real window: the
// Molds palette keeps the source chosen over a close, a language switch
// and a reopening, and writes its options whole in the window's font; the
// Undo Part list names each command by its words; the piece-area window
// names every piece, facings too. Offscreen, in English and in Chinese.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontInfo>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>

#include <regex>
#include <string>

#include "cad/app/tests/real_window.h"

namespace {

using tamsu::app::testing::Pixel;
using tamsu::app::testing::RealWindow;
using tamsu::app::testing::RectanglePiece;
using tamsu::app::testing::TypeLine;
namespace ui = platform::ui;

class WordsShownTest : public ::testing::TestWithParam<RealWindow::Language> {};

// File > Setup's language box, on its "Paper and Plot" page.
void SwitchLanguage(RealWindow& w) {
  ASSERT_TRUE(w.ChooseMenu("FileMnu", "SetMnu"));
  auto* tabs = w.Window("SetFrm")->findChild<QTabBar*>();
  ASSERT_NE(tabs, nullptr);
  w.Click(tabs, tabs->tabRect(1).center());
  ASSERT_TRUE(w.ClickControl("SetFrm", "EnglishVer"));
  w.Window("SetFrm")->close();
  w.Settle();
}

// The Molds palette's "Make Molds" frame opened; false when it is not there.
bool OpenMakeMolds(RealWindow& w) {
  if (!w.ChooseMenu("FileMnu", "TemplateMnu") || !w.Visible("TemplateFrm")) return false;
  return w.ClickControl("TemplateFrm", "Frame1");
}

TEST_P(WordsShownTest, TheMoldSourceStaysChosenAndItsWordsFitTheWindowsFont) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  constexpr const char* kSources[] = {"MoldPat", "MoldSgm", "MoldSeam", "MoldNocth", "MoldSym", "MoldText"};
  const auto checked = [&](const char* option) {
    auto* b = qobject_cast<QRadioButton*>(w.Widget(*w.Form("TemplateFrm"), option));
    return b && b->isChecked();
  };
  ASSERT_TRUE(OpenMakeMolds(w));
  EXPECT_TRUE(checked("MoldPat")) << "\"Both\" at the first opening";
  // "Net", then "Both" again: the last choice is the one that stays.
  for (const char* chosen : {"MoldSgm", "MoldPat"}) {
    SCOPED_TRACE(chosen);
    if (!w.Visible("TemplateFrm")) { ASSERT_TRUE(OpenMakeMolds(w)); }
    ASSERT_TRUE(w.ClickControl("TemplateFrm", chosen));
    ASSERT_TRUE(checked(chosen));
    ASSERT_TRUE(w.ChooseMenu("GarmMnu", "MeasMnu"));  // another palette takes the command area
    ASSERT_FALSE(w.Visible("TemplateFrm"));
    for (int round = 0; round < 2; ++round) {  // reopened in this language, then in the other
      if (round == 1) { ASSERT_NO_FATAL_FAILURE(SwitchLanguage(w)); }
      ASSERT_TRUE(OpenMakeMolds(w));
      for (const char* option : kSources) EXPECT_EQ(checked(option), option == std::string(chosen)) << option;
      if (round == 0) { ASSERT_TRUE(w.ChooseMenu("GarmMnu", "MeasMnu")); }
    }
    // Each option reads whole in the palette's own font, in both languages.
    QWidget* palette = w.Window("TemplateFrm");
    const int px = QFontInfo(palette->font()).pixelSize();
    for (const char* option : kSources) {
      QWidget* b = w.Widget(*w.Form("TemplateFrm"), option);
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(QFontInfo(b->font()).pixelSize(), px) << option << " '" << qobject_cast<QRadioButton*>(b)->text().toStdString()
                                                      << "' is drawn in a smaller font";
    }
    EXPECT_EQ(w.CutControls(palette), std::vector<std::string>{});
    ASSERT_TRUE(w.ChooseMenu("GarmMnu", "MeasMnu"));
    ASSERT_NO_FATAL_FAILURE(SwitchLanguage(w));  // back to the test's language
  }
}

TEST_P(WordsShownTest, TheUndoPartListNamesEachCommandByItsWords) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  ASSERT_TRUE(tamsu::app::testing::TypeSizeTable(w, {"M"}, "W", {200}));  // undo works in a size
  ASSERT_TRUE(RectanglePiece(w));
  ASSERT_TRUE(w.ChooseMenu("Undo", "UndoPartMnu"));
  ASSERT_TRUE(w.Visible("UndoFrm"));
  auto* list = w.Window("UndoFrm")->findChild<QComboBox*>();
  ASSERT_NE(list, nullptr);
  ASSERT_GT(list->count(), 0);
  const std::regex entry("[0-9]+:[^_]+");  // a number, a colon and words, no family prefix
  for (int i = 0; i < list->count(); ++i) {
    const std::string shown = list->itemText(i).toStdString();
    EXPECT_TRUE(std::regex_match(shown, entry)) << shown;
  }
  const std::string last = list->itemText(list->count() - 1).toStdString();
  if (GetParam() == RealWindow::English) { EXPECT_NE(last.find("Piece"), std::string::npos) << last; }
}

TEST_P(WordsShownTest, ThePieceAreaWindowNamesTheFacingsToo) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  ASSERT_TRUE(RectanglePiece(w));
  // Named "Flap" on Garment > Context.
  ASSERT_TRUE(w.ChooseMenu("GarmMnu", "CtxtMnu"));
  ASSERT_TRUE(w.ClickControl("ContextFrm", "SelPcs"));
  w.ClickDrawing(Pixel(w, 100, 0));
  ASSERT_TRUE(w.ClickControl("ContextFrm", "PcsName"));
  TypeLine(w, "Flap");
  w.Key(Qt::Key_Escape);
  // A facing 30 deep along its top, mirrored above it.
  ASSERT_TRUE(w.ChooseMenu("GarmMnu", "FacMnu"));
  ASSERT_TRUE(w.ClickControl("FacingFrm", "SelPcs"));
  w.ClickDrawing(Pixel(w, 100, 0));
  ASSERT_TRUE(w.ClickControl("FacingFrm", "PallLnDist"));
  for (const char* in : {"0,100", "200,100", "100,50", "30"}) TypeLine(w, in);
  w.ClickDrawing(Pixel(w, 0, 100));
  TypeLine(w, "100,200");
  w.Key(Qt::Key_Escape);

  ASSERT_TRUE(w.ChooseMenu("GarmMnu", "MeasMnu"));
  ASSERT_TRUE(w.ClickControl("MeasureFrm", "ShowPcsArea"));
  ASSERT_TRUE(w.Visible("DspPcsArea"));
  auto* grid = w.Window("DspPcsArea")->findChild<QTableView*>();
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->model()->rowCount(), 4) << "the piece, its facing and the total";
  for (int row = 1; row <= 2; ++row)
    EXPECT_EQ(grid->model()->index(row, 1).data().toString().toStdString(), "Flap") << "row " << row;
}

// Help, then a palette's button in help mode: the name row shows words,
// never the internal name the help file is kept under.
TEST_P(WordsShownTest, TheHelpWindowNamesWhatItExplainsByItsWords) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  ASSERT_TRUE(w.ChooseMenu("Helps"));
  ASSERT_TRUE(w.Visible("Hp"));
  const auto shownName = [&] {
    w.Settle();
    return RealWindow::TextShown(w.Widget(*w.Form("Hp"), "ShownName"));
  };
  EXPECT_FALSE(w.Widget(*w.Form("Hp"), "SaveName")->isVisible()) << "the file's name is not shown";
  EXPECT_EQ(shownName(), w.Shown(w.Main().Menu("Helps").caption));
  ASSERT_TRUE(w.ChooseMenu("PatMnu", "SegMnu"));
  ASSERT_TRUE(w.ClickControl("SegFrm", "SingleSgm"));
  const std::string segment = shownName();
  EXPECT_EQ(w.P().command.record.CommandName, "Sgm_Single") << "the command keeps its own name";
  EXPECT_FALSE(segment.empty());
  EXPECT_EQ(segment.find('_'), std::string::npos) << segment;
  if (GetParam() == RealWindow::English) { EXPECT_NE(segment.find("Segment"), std::string::npos) << segment; }
}

INSTANTIATE_TEST_SUITE_P(Languages, WordsShownTest, ::testing::Values(RealWindow::English, RealWindow::Chinese),
                         [](const ::testing::TestParamInfo<RealWindow::Language>& i) {
                           return i.param == RealWindow::English ? std::string("English") : std::string("Chinese");
                         });

}  // namespace
