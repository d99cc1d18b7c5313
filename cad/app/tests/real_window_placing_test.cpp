// Where the pop-up windows stand and where the keys go, through the real
// window: the piece-text and piece-use tables at the drawing area's top
// beside the command area, wherever the main window stands; the curve
// window against the command area on either side, clear of it at the width
// the screen shows, waiting for points from the start and closed by Escape;
// the value-entry window at the point picked last, closed with its command.
// Offscreen, in English and in Chinese.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>

#include "cad/app/tests/real_window.h"
#include "cad/shell/main_window.h"

namespace {

using tamsu::app::testing::RealWindow;
using tamsu::app::testing::TypeLine;
namespace ui = platform::ui;

std::string LanguageName(RealWindow::Language l) { return l == RealWindow::English ? "English" : "Chinese"; }

// The main window moved off the screen's corner, as a user drags it.
void MoveMainWindow(RealWindow& w, float left, float top) {
  ui::Form& main = w.Main();
  ui::SetWindowState(w.App().ui, main, ui::WindowState::Normal);
  ui::Move(w.App().ui, main, left, top, main.width, main.height);
  w.Settle();
}

// On a laptop's 1024x768 desk, with a window place saved a few pixels past
// the screen (within what the screen file lets stand: a place saved on
// another screen, or the window dragged a little past the edge), the main
// window stands within the screen and is laid out for that room: the model
// has the size it has, and nothing in it scrolls.
class SmallScreenTest : public ::testing::TestWithParam<RealWindow::Language> {};

// The screen file as installed, its window place line (the tenth) replaced.
std::string ScreenFileWithPlace(const char* name, const std::string& place) {
  std::ifstream in(std::string(PROTAMSU_DATA_DIR) + "/Setup/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string s = text.str();
  size_t at = 0;
  for (int line = 1; line < 10; ++line) at = s.find('\n', at) + 1;
  return s.substr(0, at) + place + "\r" + s.substr(s.find('\n', at));
}

TEST_P(SmallScreenTest, TheMainWindowFitsTheScreenAndIsLaidOutForIt) {
  const std::string place = "0,0,15360,11640,0,0";  // 1024 x 776 pixels at the screen's corner
  setenv("PROTAMSU_DESK_SIZE", "1024x768", 1);
  RealWindow w(GetParam(), {{"ProTamsu/DazEdev/Setup/Screen.Stp", ScreenFileWithPlace("Screen.Stp", place)},
                            {"ProTamsu/DazEdev/Setup/eScreen.Stp", ScreenFileWithPlace("eScreen.Stp", place)}});
  unsetenv("PROTAMSU_DESK_SIZE");
  ASSERT_TRUE(w.Started());
  w.Settle();
  const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
  ASSERT_EQ(room.height(), 768) << "the desk asked for";
  QWidget* window = w.Window(tamsu::shell::kMainWindow);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(room.contains(window->frameGeometry())) << "the main window within the screen";
  EXPECT_LE(w.Main().height, static_cast<float>(room.height()) * ui::kTwipsPerPixel) << "the model has its size";
  auto* area = window->findChild<QScrollArea*>();
  ASSERT_NE(area, nullptr);
  EXPECT_FALSE(area->verticalScrollBar()->isVisible()) << "laid out for the room";
  EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
  QWidget* drawing = w.Widget(w.Main(), "CadPict");
  ASSERT_NE(drawing, nullptr);
  EXPECT_LE(drawing->mapTo(window, QPoint(0, drawing->height())).y(), window->height()) << "the drawing area ends inside";
}

INSTANTIATE_TEST_SUITE_P(Languages, SmallScreenTest, ::testing::Values(RealWindow::English, RealWindow::Chinese),
                         [](const auto& info) { return LanguageName(info.param); });

class TableWindowTest : public ::testing::TestWithParam<RealWindow::Language> {};

TEST_P(TableWindowTest, ThePieceTextAndPieceUseTablesStandBesideTheCommandAreaUnderTheBars) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  MoveMainWindow(w, 900, 600);
  const struct {
    const char* button;
    const char* form;
  } kCases[] = {{"ShowPcsContext", "PcsContext"}, {"SetPcsUseCmmd", "SetPcsUse"}};
  for (const auto& c : kCases) {
    ASSERT_TRUE(w.ChooseMenu("GarmMnu", "CtxtMnu"));
    ASSERT_TRUE(w.ClickControl("ContextFrm", c.button)) << c.button;
    ASSERT_TRUE(w.Visible(c.form)) << c.form;
    ui::Form& main = w.Main();
    ui::Form& table = *w.Form(c.form);
    const auto& m = w.P().shell.metrics;
    EXPECT_EQ(table.left, main.left + m.DrawAreaLeftOffset + 1200) << c.form;
    EXPECT_EQ(table.top, main.top + m.DrawAreaTopOffset) << c.form;
    EXPECT_EQ(table.width, 10620) << c.form;
    EXPECT_TRUE(table.topmost) << c.form << " stays above the drawing";
    // On the screen: below the main window's menus and bars, over its drawing.
    QWidget* window = w.Window(c.form);
    QWidget* cad = w.Widget(main, "CadPict");
    const QPoint drawing = cad->mapToGlobal(QPoint(0, 0));
    EXPECT_GE(window->geometry().top(), drawing.y() - 2) << c.form;
    EXPECT_GT(window->geometry().left(), w.MainWindow()->geometry().left()) << c.form;
    window->close();
    w.Settle();
    EXPECT_FALSE(w.Visible(c.form)) << c.form;
  }
}

// Escape typed where the keys are once a table opens closes it as its
// Cancel (Exit) does; the grid's own keys still edit it.
TEST_P(TableWindowTest, EscapeClosesEachTableAsItsCancelDoes) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  ASSERT_TRUE(tamsu::app::testing::RectanglePiece(w));
  for (const char* button : {"ShowPcsContext", "SetPcsUseCmmd"}) {
    const std::string form = std::string(button) == "ShowPcsContext" ? "PcsContext" : "SetPcsUse";
    ASSERT_TRUE(w.ChooseMenu("GarmMnu", "CtxtMnu"));
    ASSERT_TRUE(w.ClickControl("ContextFrm", button)) << button;
    ASSERT_TRUE(w.Visible(form)) << form;
    // The window system gives the shown table the keys (offscreen, its
    // activation stands in for the window manager's).
    QWidget* table = w.Window(form);
    table->activateWindow();
    w.Settle();
    ASSERT_TRUE(table->isAncestorOf(w.Focus())) << form << ": the keys are with "
                                                << w.Focus()->metaObject()->className();
    // The grid's own keys: a name typed into the piece's row, Backspace
    // taking its last letter.
    ui::Control* grid = w.Form(form)->Find("PcsTextGrid");
    ASSERT_TRUE(grid && grid->grid.rows > 1) << form << ": the piece's row";
    grid->grid.row = 1, grid->grid.col = 1;
    w.FocusOn(w.Widget(*w.Form(form), "PcsTextGrid"));
    const std::string name = grid->grid.TextMatrix(1, 1);
    w.Type("AB");
    w.Key(Qt::Key_Backspace);
    EXPECT_EQ(grid->grid.TextMatrix(1, 1), name + "A") << form;
    w.Key(Qt::Key_Escape);
    EXPECT_FALSE(w.Visible(form)) << form << " closed by Escape";
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, TableWindowTest, ::testing::Values(RealWindow::English, RealWindow::Chinese),
                         [](const ::testing::TestParamInfo<RealWindow::Language>& i) { return LanguageName(i.param); });

// The grade-data window, opened by a measurement from the grade window
// (File > Grade), stands under the menu bar and the toolbars docked above
// the drawing, over the drawing area and within the screen, wherever the
// main window stands.
class GradeDataWindowTest : public ::testing::TestWithParam<RealWindow::Language> {};

TEST_P(GradeDataWindowTest, TheGradeDataWindowOpensUnderTheMenusAndBars) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  MoveMainWindow(w, 900, 600);
  ASSERT_TRUE(tamsu::app::testing::TypeSizeTable(w, {"S", "M", "L"}, "A", {1, 2, 3}));
  ASSERT_TRUE(w.ChooseMenu("GeoMnu", "PtMnu"));
  ASSERT_TRUE(w.ClickControl("PtFrm", "Absolute"));
  TypeLine(w, "A*10,20");
  w.Key(Qt::Key_Escape);
  ASSERT_TRUE(w.ChooseMenu("FileMnu", "GradeMnu"));
  ASSERT_TRUE(w.ClickControl("GradeFrm", "GradeOneLay"));
  tamsu::app::testing::ClickToolbarButton(w, "ParaToolbar", 7);  // snap to a reference point
  ASSERT_TRUE(w.ClickControl("GradeFrm", "PositionGD"));
  w.ClickDrawing(tamsu::app::testing::Pixel(w, 20, 20));
  ASSERT_TRUE(w.Visible("ModGrdData")) << w.MessageField();
  QWidget* window = w.Window("ModGrdData");
  QWidget* main = w.MainWindow();
  const QRect shown = window->frameGeometry();
  auto* menus = main->findChild<QMenuBar*>();
  ASSERT_NE(menus, nullptr);
  const QRect menuBar(menus->mapToGlobal(QPoint(0, 0)), menus->size());
  EXPECT_FALSE(shown.intersects(menuBar)) << "over the menu bar: window top " << shown.top() << ", bar "
                                          << menuBar.top() << ".." << menuBar.bottom();
  for (const char* bar : {"CmmdToolbar", "ParaToolbar", "MessToolbar", "KbdToolbar"}) {
    QWidget* b = w.Widget(w.Main(), bar);
    if (!b || !b->isVisible()) continue;
    const QRect onScreen(b->mapToGlobal(QPoint(0, 0)), b->size());
    EXPECT_FALSE(shown.intersects(onScreen)) << "over " << bar;
  }
  QWidget* cad = w.Widget(w.Main(), "CadPict");
  const QRect drawing(cad->mapToGlobal(QPoint(0, 0)), cad->size());
  EXPECT_TRUE(drawing.contains(shown.topLeft())) << "over the drawing area";
  EXPECT_TRUE(window->screen()->availableGeometry().contains(shown)) << "within the screen";
}

INSTANTIATE_TEST_SUITE_P(Languages, GradeDataWindowTest, ::testing::Values(RealWindow::English, RealWindow::Chinese),
                         [](const ::testing::TestParamInfo<RealWindow::Language>& i) { return LanguageName(i.param); });

// The value-entry window of the easy rectangle (Easy Enter on, as at start)
// stands centred on the point picked last, 3510 twips to its left; near the
// drawing area's top it stays under the menu bar and the toolbars docked
// above, within the drawing area and the screen, wherever the main window
// stands.
class ValueEntryWindowTest : public ::testing::TestWithParam<RealWindow::Language> {};

// The frame of a window or of a bar as the screen shows it.
QRect OnScreen(QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

TEST_P(ValueEntryWindowTest, OpensAtThePickPointUnderTheMenusAndBars) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  MoveMainWindow(w, 900, 600);
  tamsu::app::testing::ClickToolbarButton(w, "CmmdToolbar", 17);
  ASSERT_TRUE(w.Visible("EasyPcsFrm"));
  QWidget* cad = w.Widget(w.Main(), "CadPict");
  const QRect drawing = OnScreen(cad);
  const struct {
    const char* what;
    QPoint first, second;  // the rectangle's corners, in the drawing area's pixels
    bool centred;          // room all round: centred on the second corner
  } kCases[] = {
      {"mid drawing", {300, 260}, {400, 200}, true},
      {"at the drawing area's top", {300, 100}, {400, 8}, false},
  };
  for (const auto& c : kCases) {
    ASSERT_TRUE(w.ClickControl("EasyPcsFrm", "RectangleDist")) << c.what;
    w.ClickDrawing(c.first);
    w.ClickDrawing(c.second);
    ASSERT_TRUE(w.Visible("EnterFrm")) << c.what << ": " << w.MessageField();
    const QRect shown = w.Window("EnterFrm")->frameGeometry();
    const auto& k = w.P().keyboard;
    const QPoint pick = cad->mapToGlobal(tamsu::app::testing::Pixel(w, k.LastPickX, k.LastPickY));
    if (c.centred) {
      EXPECT_NEAR(shown.left(), pick.x() - 3510 / 15, 2) << c.what;
      EXPECT_NEAR(shown.center().y(), pick.y(), 5) << c.what << ": top " << shown.top() << ", pick " << pick.y();
    }
    auto* menus = w.MainWindow()->findChild<QMenuBar*>();
    ASSERT_NE(menus, nullptr);
    EXPECT_FALSE(shown.intersects(OnScreen(menus))) << c.what << ": over the menu bar, top " << shown.top();
    for (const char* bar : {"CmmdToolbar", "ParaToolbar", "MessToolbar", "KbdToolbar"}) {
      QWidget* b = w.Widget(w.Main(), bar);
      if (b && b->isVisible()) EXPECT_FALSE(shown.intersects(OnScreen(b))) << c.what << ": over " << bar;
    }
    EXPECT_TRUE(drawing.contains(shown.topLeft())) << c.what << ": over the drawing area";
    EXPECT_TRUE(w.Window("EnterFrm")->screen()->availableGeometry().contains(shown)) << c.what << ": on the screen";
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, ValueEntryWindowTest, ::testing::Values(RealWindow::English, RealWindow::Chinese),
                         [](const ::testing::TestParamInfo<RealWindow::Language>& i) { return LanguageName(i.param); });

// A box hides the pop-ups and shows them again: the keys go back to the
// line that had them, and the step that asked takes the next answer, with
// the size window standing.
class KeysAfterABoxTest : public ::testing::TestWithParam<RealWindow::Language> {};

TEST_P(KeysAfterABoxTest, TheStepThatAskedTakesTheAnswerTypedAfterTheBox) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  ASSERT_TRUE(w.ChooseMenu("FileMnu", "SizeMnu"));
  ASSERT_TRUE(w.Visible("SizeFrm"));
  QWidget* sizeWindow = w.Window("SizeFrm");
  QWidget* kbd = w.Widget(w.Main(), "Kbd");
  ASSERT_TRUE(w.ChooseMenu("GarmMnu", "NewMnu"));
  ASSERT_TRUE(w.ClickControl("PieceFrm", "RelXYRect"));
  TypeLine(w, "0,0");
  ASSERT_EQ(w.P().command.record.CurrentStep, 2);
  // A width of 0 is refused with a box; the step waits on.
  w.ForgetBoxes();
  TypeLine(w, "0");
  ASSERT_EQ(w.Boxes().size(), 1u);
  EXPECT_EQ(w.P().command.record.CurrentStep, 2);
  EXPECT_EQ(w.Focus(), kbd) << "the keys are with " << w.Focus()->metaObject()->className()
                            << (sizeWindow->isAncestorOf(w.Focus()) ? " in the size window" : "");
  TypeLine(w, "200");
  EXPECT_EQ(w.P().command.record.CurrentStep, 3) << "the width typed after the box reached its step";
  TypeLine(w, "100");
  EXPECT_NE(tamsu::app::testing::VertexLines(w), "") << "the rectangle is made";
  EXPECT_TRUE(w.Visible("SizeFrm")) << "the size window stands again";

  // A file dialog (File > Open, cancelled) hides them too.
  w.FocusOn(kbd);
  tamsu::app::testing::ClickToolbarButton(w, "CmmdToolbar", 5);
  ASSERT_EQ(w.FileDialogs().size(), 1u);
  EXPECT_EQ(w.Focus(), kbd);
  EXPECT_TRUE(w.Visible("SizeFrm"));
}

INSTANTIATE_TEST_SUITE_P(Languages, KeysAfterABoxTest, ::testing::Values(RealWindow::English, RealWindow::Chinese),
                         [](const ::testing::TestParamInfo<RealWindow::Language>& i) { return LanguageName(i.param); });

// The command area on the left (0) or on the right (1).
class CurveWindowPlaceTest : public ::testing::TestWithParam<std::tuple<RealWindow::Language, int16_t>> {};

TEST_P(CurveWindowPlaceTest, StandsAgainstTheCommandAreaTakesPointsAtOnceAndClosesOnEscape) {
  const auto [language, side] = GetParam();
  RealWindow w(language);
  ASSERT_TRUE(w.Started());
  w.P().shell.layout.LeftRightOption = side;
  tamsu::shell::ResizeMainWindow(w.P());
  w.Settle();
  ASSERT_TRUE(w.ChooseMenu("PatMnu", "CrvMnu"));
  ASSERT_TRUE(w.ClickControl("CrvFrm", "OpenCrv"));
  ASSERT_TRUE(w.Visible("CreateCrvFrm"));
  QWidget* window = w.Window("CreateCrvFrm");
  QWidget* area = w.Widget(w.Main(), "CmmdArea");
  QWidget* kbd = w.Widget(w.Main(), "Kbd");
  const QRect areaOnScreen(area->mapToGlobal(QPoint(0, 0)), area->size());
  const QRect kbdOnScreen(kbd->mapToGlobal(QPoint(0, 0)), kbd->size());
  QWidget* palette = w.Window("CrvFrm");
  ASSERT_TRUE(palette && palette->isVisible());
  // Clear of the command line's row, of the command area and the palette in
  // it, and right beside the area under that row.
  auto standsBeside = [&](const char* when) {
    const QRect shown = window->frameGeometry();
    EXPECT_FALSE(areaOnScreen.intersects(shown)) << when << ": area " << areaOnScreen.left() << ".."
                                                 << areaOnScreen.right() << ", window " << shown.left() << ".."
                                                 << shown.right();
    if (side == 1) EXPECT_NEAR(shown.right() + 1, areaOnScreen.left(), 3) << when;
    else EXPECT_NEAR(shown.left(), areaOnScreen.right() + 1, 3) << when;
    EXPECT_GT(shown.top(), kbdOnScreen.bottom()) << when << ": over the command line's row";
    EXPECT_NEAR(shown.top(), areaOnScreen.top(), 3) << when << ": at the drawing's top";
    EXPECT_FALSE(QRect(palette->mapToGlobal(QPoint(0, 0)), palette->size()).intersects(shown))
        << when << ": over the curve palette";
  };
  standsBeside("opened");

  // It waits for the curve's points, and says so; the keys stay with the
  // command line, in the main window.
  EXPECT_EQ(QApplication::activeWindow(), w.MainWindow());
  EXPECT_EQ(w.P().command.record.CommandName, "Pol_DigiPoly");
  EXPECT_FALSE(w.MessageField().empty());
  for (const char* point : {"10,10", "60,40", "120,20"}) TypeLine(w, point);
  EXPECT_EQ(w.P().work.Chain.Count, 3);
  // Escape finishes the curve as "Finish (Exit)" does: the open curve is stored.
  const std::string before = tamsu::app::testing::VertexLines(w);
  w.Key(Qt::Key_Escape);
  EXPECT_FALSE(w.Visible("CreateCrvFrm"));
  EXPECT_EQ(w.P().command.BusyMode, 0);
  EXPECT_NE(tamsu::app::testing::VertexLines(w), before) << "the curve is drawn";
  // Opened again after a dialog (File > Open, cancelled): the same place.
  tamsu::app::testing::ClickToolbarButton(w, "CmmdToolbar", 5);
  w.ForgetAnswers();
  ASSERT_TRUE(w.ClickControl("CrvFrm", "OpenCrv"));
  ASSERT_TRUE(w.Visible("CreateCrvFrm"));
  window = w.Window("CreateCrvFrm");
  standsBeside("opened again after a dialog");
}

TEST_P(CurveWindowPlaceTest, EscapeHalfWayThroughAMoveLetsThePointGoAndKeepsTheWindow) {
  const auto [language, side] = GetParam();
  RealWindow w(language);
  ASSERT_TRUE(w.Started());
  w.P().shell.layout.LeftRightOption = side;
  tamsu::shell::ResizeMainWindow(w.P());
  w.Settle();
  ASSERT_TRUE(w.ChooseMenu("PatMnu", "CrvMnu"));
  ASSERT_TRUE(w.ClickControl("CrvFrm", "OpenCrv"));
  for (const char* point : {"10,10", "60,40"}) TypeLine(w, point);
  ASSERT_TRUE(w.ClickControl("CreateCrvFrm", "ModifyPoly"));
  const QPoint first = tamsu::app::testing::Pixel(w, 10, 10);
  w.ClickDrawing(first);
  ASSERT_EQ(w.P().command.record.CurrentStep, 2) << "the point to move is picked";
  w.Key(Qt::Key_Escape);
  EXPECT_TRUE(w.Visible("CreateCrvFrm"));
  EXPECT_FALSE(w.MessageField().empty()) << "the window says what it waits for";
  EXPECT_EQ(w.P().work.Chain.Count, 2);
  EXPECT_FLOAT_EQ(w.P().work.Chain.X[1], 10);
  w.Key(Qt::Key_Escape);
  EXPECT_FALSE(w.Visible("CreateCrvFrm"));
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndSides, CurveWindowPlaceTest,
                         ::testing::Combine(::testing::Values(RealWindow::English, RealWindow::Chinese),
                                            ::testing::Values(int16_t{0}, int16_t{1})),
                         [](const auto& i) {
                           return LanguageName(std::get<0>(i.param)) +
                                  (std::get<1>(i.param) == 1 ? "_AreaOnTheRight" : "_AreaOnTheLeft");
                         });

}  // namespace
