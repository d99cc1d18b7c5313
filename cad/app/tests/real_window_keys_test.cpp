// Where the keys go and what stays put, through the real window: a click
// on a palette's empty area, or on one of its boxes, options and buttons,
// gives the keys back to the step that waits, as a click in the drawing
// does; the grade's time box is as wide as its title needs. Offscreen, in
// English and in Chinese.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QScrollArea>
#include <QTableView>

#include <string>
#include <vector>

#include "cad/app/tests/real_window.h"

namespace {

using tamsu::app::testing::RealWindow;
using tamsu::app::testing::TypeLine;
namespace ui = platform::ui;

class KeysTest : public ::testing::TestWithParam<RealWindow::Language> {};

// A point of the palette's client area where no control stands: a click
// there reaches the client itself.
std::pair<QWidget*, QPoint> EmptySpot(QWidget* palette) {
  auto* area = palette->findChild<QScrollArea*>();
  QWidget* client = area ? area->widget() : palette;
  for (int y = client->height() - 4; y > 0; y -= 3)
    for (int x = 3; x < client->width(); x += 5)
      if (client->childAt(x, y) == nullptr) return {client, QPoint(x, y)};
  return {client, QPoint(-1, -1)};
}

TEST_P(KeysTest, AClickOnAPalettesEmptyAreaGivesTheKeysBackToTheStep) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  ASSERT_TRUE(w.ChooseMenu("FileMnu", "SizeMnu"));
  ASSERT_TRUE(w.Visible("SizeFrm"));
  ASSERT_TRUE(w.ChooseMenu("GarmMnu", "NewMnu"));
  ASSERT_TRUE(w.ClickControl("PieceFrm", "RelXYRect"));  // waits for the corner, typed
  ASSERT_EQ(w.P().command.record.CurrentStep, 1);
  // The keys elsewhere, as a box may leave them: in the size window's grid.
  w.FocusOn(w.Window("SizeFrm")->findChild<QTableView*>());
  ASSERT_TRUE(w.Window("SizeFrm")->isAncestorOf(w.Focus()));
  QWidget* palette = w.Window("PieceFrm");
  const auto [client, spot] = EmptySpot(palette);
  ASSERT_GE(spot.x(), 0) << "the palette has no empty area";
  w.Click(client, spot);
  TypeLine(w, "0,0");
  EXPECT_EQ(w.P().command.record.CurrentStep, 2) << "the corner did not reach the step: " << w.MessageField();
  // A window that does nothing with such a click takes it quietly.
  w.ForgetBoxes();
  const auto [sizeClient, sizeSpot] = EmptySpot(w.Window("SizeFrm"));
  ASSERT_GE(sizeSpot.x(), 0);
  w.Click(sizeClient, sizeSpot);
  EXPECT_EQ(w.Boxes(), std::vector<std::string>{});
}

// A palette's check boxes and options take no typing: after a click on
// one, the keys typed go to the step that waits, not to the box (where a
// space would tick it again).
TEST_P(KeysTest, AClickOnAPalettesBoxOrOptionGivesTheKeysBackToTheStep) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  ASSERT_TRUE(w.ChooseMenu("GarmMnu", "NewMnu"));
  ASSERT_TRUE(w.ClickControl("PieceFrm", "RelXYRect"));  // waits for the corner, typed
  QWidget* palette = w.Window("PieceFrm");
  const char* kControls[] = {"ViewCtrl", "GrdMthRatio", "GrdMthSimilar", "GrdMthSimilar", "ViewSeamCtrl", "ViewCtrl"};
  for (const char* control : kControls) {
    ASSERT_TRUE(w.ClickControl("PieceFrm", control)) << control;
    EXPECT_FALSE(palette->isAncestorOf(w.Focus())) << control << " kept the keys";
  }
  EXPECT_EQ(w.Form("PieceFrm")->Get("ViewCtrl").value, 0) << "ticked twice";
  TypeLine(w, "0,0");
  EXPECT_EQ(w.P().command.record.CurrentStep, 2) << "the corner did not reach the step: " << w.MessageField();
  // Measure's "Disp. Length" between the two points of a straight length.
  w.Key(Qt::Key_Escape);
  ASSERT_TRUE(tamsu::app::testing::RectanglePiece(w));
  ASSERT_TRUE(w.ChooseMenu("GarmMnu", "MeasMnu"));
  ASSERT_TRUE(w.ClickControl("MeasureFrm", "SelPcs"));
  w.ClickDrawing(tamsu::app::testing::Pixel(w, 100, 0));
  ASSERT_NE(w.P().store.CurrentObject, 0) << w.MessageField();
  ASSERT_TRUE(w.ClickControl("MeasureFrm", "MeasLeng"));
  TypeLine(w, "5,0");
  ASSERT_TRUE(w.ClickControl("MeasureFrm", "DispLengChk"));
  EXPECT_FALSE(w.Window("MeasureFrm")->isAncestorOf(w.Focus())) << "Disp. Length kept the keys";
  TypeLine(w, "100,0");
  EXPECT_NEAR(w.P().pieces.LastMeasure, 95, 1e-3) << w.MessageField();
}

TEST_P(KeysTest, TheGradesTimeBoxIsAsWideAsItsTitle) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  ASSERT_TRUE(tamsu::app::testing::TypeSizeTable(w, {"S", "M"}, "W", {200, 220}));
  ASSERT_TRUE(tamsu::app::testing::RectanglePiece(w));
  ASSERT_TRUE(w.ChooseMenu("FileMnu", "GradeMnu"));
  ASSERT_TRUE(w.ClickControl("GradeFrm", "TimeChk"));
  w.HoldBoxes();
  int width = 0, needs = 0;
  std::string text;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    QFont bold = QApplication::font();
    bold.setBold(true);
    // The title's letters, the icon and three buttons of a window manager's frame.
    needs = QFontMetrics(bold).horizontalAdvance(box->windowTitle()) + 100;
    width = box->frameGeometry().width();
    text = box->text().toStdString();
    box->button(QMessageBox::Ok)->click();
  });
  look.start(20);
  ASSERT_TRUE(w.ClickControl("GradeFrm", "GradeOneLay"));
  look.stop();
  w.AnswerBoxes();
  ASSERT_EQ(text.rfind("Time:", 0), 0u) << text;
  EXPECT_GE(width, needs);
}

// Inked: a pixel of the drawing not in the background's colour.
int InkedPixels(const QImage& image) {
  int n = 0;
  const QRgb background = image.pixel(image.width() - 2, image.height() - 2);
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2) n += image.pixel(x, y) != background;
  return n;
}

// The drawing stays drawn while palettes come and go: each of the
// Digitize and Workspace palettes leaves the piece on the screen.
TEST_P(KeysTest, TheDrawingStaysDrawnUnderTheDigitizeAndWorkspacePalettes) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  ASSERT_TRUE(tamsu::app::testing::RectanglePiece(w));
  const int drawn = InkedPixels(w.Drawing());
  ASSERT_GT(drawn, 100);
  const struct {
    const char* menu;
    const char* item;
  } kPalettes[] = {{"DigiMnu", "ArraMnu"}, {"DigiMnu", "BgnMnu"}, {"DigiMnu", "GdDaMnu"}, {"WsMnu", "SelGeoMnu"},
                   {"WsMnu", "SelEleMnu"}, {"WsMnu", "SelPatMnu"}, {"WsMnu", "CvsMnu"}, {"GarmMnu", "NewMnu"}};
  for (const auto& m : kPalettes) {
    ASSERT_TRUE(w.ChooseMenu(m.menu, m.item)) << m.item;
    w.Key(Qt::Key_Escape);
    EXPECT_GT(InkedPixels(w.Drawing()), drawn / 2) << "the drawing went blank after " << m.item;
  }
}

// Where the main window's parts stand in it: the command toolbar, the
// drawing area and the palette standing in the command area.
std::vector<QRect> MainParts(RealWindow& w) {
  w.Settle();
  std::vector<QRect> out;
  QWidget* main = w.MainWindow();
  for (QWidget* part : {w.Widget(w.Main(), "CmmdToolbar"), w.Widget(w.Main(), "CadPict"), w.Window("PieceFrm")})
    out.push_back(part ? QRect(part->mapTo(main, QPoint(0, 0)), part->size()) : QRect());
  return out;
}

// The first Save since the start, and every dialog after it, leave the main
// window's contents where they stood; a stray move of its central area
// (as a scroll of its viewport makes) is taken back at once.
TEST_P(KeysTest, TheMainWindowsContentsStayPutOverSaveAndEachDialog) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  ASSERT_TRUE(tamsu::app::testing::RectanglePiece(w));
  const std::vector<QRect> before = MainParts(w);
  ASSERT_FALSE(before[2].isEmpty()) << "the piece palette stands in the command area";
  w.AnswerBox(QMessageBox::No);  // no size file of its own
  w.AnswerFileDialog("ProTamsu/Graph/Stays.Gph");
  tamsu::app::testing::ClickToolbarButton(w, "CmmdToolbar", 6);
  w.ForgetAnswers();
  ASSERT_NE(w.MainWindow()->windowTitle().toStdString().find("Stays.Gph"), std::string::npos) << "saved";
  EXPECT_EQ(MainParts(w), before) << "after the first Save";
  tamsu::app::testing::ClickToolbarButton(w, "CmmdToolbar", 6);  // the second, to its own file
  w.ForgetAnswers();
  EXPECT_EQ(MainParts(w), before) << "after the second Save";
  tamsu::app::testing::ClickToolbarButton(w, "CmmdToolbar", 5);  // File > Open, cancelled
  w.ForgetAnswers();
  EXPECT_EQ(MainParts(w), before) << "after the open dialog";
  for (const char* item : {"SetMnu", "SizeMnu"}) {
    ASSERT_TRUE(w.ChooseMenu("FileMnu", item));
    w.Key(Qt::Key_Escape);
    for (const char* form : {"SetFrm", "SizeFrm"})
      if (w.Visible(form)) w.Window(form)->close();
    EXPECT_EQ(MainParts(w), before) << "after " << item;
  }
  // The central area nudged as a scroll would: it goes back to its corner.
  auto* area = w.MainWindow()->findChild<QScrollArea*>();
  ASSERT_NE(area, nullptr);
  area->widget()->move(-17, -17);
  EXPECT_EQ(MainParts(w), before) << "the central area stayed moved";
}

// The easy rectangle with "Easy Enter" asks its width and height in the
// value-entry window; the user clicks into its first field and types there.
// Enter moves on to the second field, Enter there hands both to the steps.
// A refused width (0 with its box, or an expression that does not evaluate,
// without one) stops the hand-over at its field: the window stays with both
// texts and the keys in that field, to be mended. Escape typed there
// changes nothing; Tab hands on as Enter does.
TEST_P(KeysTest, TheValueEntryWindowKeepsARefusedFieldToBeMended) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  tamsu::app::testing::ClickToolbarButton(w, "CmmdToolbar", 17);
  ASSERT_TRUE(w.Visible("EasyPcsFrm"));
  ASSERT_EQ(w.P().command.valueEntry.EasyEnterOn, 1) << "Easy Enter is on at start";
  auto& r = w.P().command.record;
  // The rectangle's two corners, then the window with its fields; a click
  // into field 1 gives it the keys.
  const auto open = [&] {
    ASSERT_TRUE(w.ClickControl("EasyPcsFrm", "RectangleDist"));
    w.ClickDrawing({100, 200});
    w.ClickDrawing({200, 120});
    ASSERT_TRUE(w.Visible("EnterFrm")) << w.MessageField();
    ASSERT_EQ(r.CurrentStep, 3);
    w.Window("EnterFrm")->activateWindow();  // offscreen, in the window manager's stead
    w.Settle();
    w.Click(w.Widget(*w.Form("EnterFrm"), "EnterTxt", 1));
    ASSERT_EQ(w.Focus(), w.Widget(*w.Form("EnterFrm"), "EnterTxt", 1));
  };
  const auto field = [&](int16_t i) { return w.Widget(*w.Form("EnterFrm"), "EnterTxt", i); };

  open();
  const std::string before = tamsu::store::DumpStore(w.P());
  w.Type("0");
  w.Key(Qt::Key_Return);
  EXPECT_EQ(w.Focus(), field(2)) << "Enter on the first field moves on";
  EXPECT_EQ(r.CurrentStep, 3) << "nothing sent yet";
  w.Type("30");
  w.ForgetBoxes();
  w.Key(Qt::Key_Return);
  EXPECT_EQ(w.Boxes().size(), 1u) << "the width of 0 is refused with its box";
  ASSERT_TRUE(w.Visible("EnterFrm"));
  EXPECT_EQ(RealWindow::TextShown(field(1)), "0");
  EXPECT_EQ(RealWindow::TextShown(field(2)), "30");
  EXPECT_EQ(w.Focus(), field(1)) << "the keys with the refused field";
  EXPECT_EQ(r.CurrentStep, 3);
  // Mended where the keys are, then Enter on each field.
  w.Key(Qt::Key_Backspace);
  w.Type("40");
  w.Key(Qt::Key_Return);
  w.Key(Qt::Key_Return);
  EXPECT_FALSE(w.Visible("EnterFrm")) << "both sent, the window goes";
  EXPECT_NE(tamsu::store::DumpStore(w.P()), before) << "the rectangle is drawn";

  // An expression that does not evaluate: no box, the caption says so.
  open();
  w.Type("3+");
  w.Key(Qt::Key_Return);
  w.Type("5");
  w.ForgetBoxes();
  w.Key(Qt::Key_Return);
  EXPECT_EQ(w.Boxes().size(), 0u);
  ASSERT_TRUE(w.Visible("EnterFrm"));
  EXPECT_EQ(RealWindow::TextShown(field(1)), "3+");
  EXPECT_EQ(RealWindow::TextShown(field(2)), "5");
  EXPECT_EQ(w.Focus(), field(1));
  EXPECT_NE(w.Window("EnterFrm")->windowTitle().toStdString().find("3+ = Error"), std::string::npos)
      << w.Window("EnterFrm")->windowTitle().toStdString();
  EXPECT_EQ(r.CurrentStep, 3);
  // Escape in a field is a key like any but Enter and Tab: it changes
  // nothing there, and the step still waits for the mended field.
  w.Key(Qt::Key_Escape);
  ASSERT_TRUE(w.Visible("EnterFrm"));
  EXPECT_EQ(RealWindow::TextShown(field(1)), "3+");
  EXPECT_EQ(r.CommandName, "EsSg_RectangleDist");
  EXPECT_EQ(r.CurrentStep, 3);
  w.Key(Qt::Key_Backspace);
  w.Type("25");
  w.Key(Qt::Key_Tab);
  EXPECT_EQ(w.Focus(), field(2)) << "Tab moves on as Enter does";
  w.Key(Qt::Key_Tab);
  EXPECT_FALSE(w.Visible("EnterFrm"));
  EXPECT_EQ(r.CurrentStep, 1) << "the rectangle made, the command waits for the next";
}

INSTANTIATE_TEST_SUITE_P(Languages, KeysTest, ::testing::Values(RealWindow::English, RealWindow::Chinese),
                         [](const ::testing::TestParamInfo<RealWindow::Language>& i) {
                           return i.param == RealWindow::English ? std::string("English") : std::string("Chinese");
                         });

}  // namespace
