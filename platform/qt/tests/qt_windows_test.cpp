// The Qt backend under the offscreen platform: a form's controls become
// widgets of their kind, the user's input through real Qt events reaches the
// handlers in the model's order, and the modal boxes return their answers.
// Set PROTAMSU_UI_SHOTS to a folder to keep a picture of the example form.
#include "platform/qt/qt_windows.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QPaintEvent>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "common/vb_error.h"
#include "platform/canvas.h"
#include "testing/comma_locale.h"
#include "testing/temp_drive.h"

namespace fs = std::filesystem;
using namespace platform::ui;
using platform::qt::QtWindows;

namespace {

// Qt hands the C library the user's locale as the application starts; the
// programs' files must still read and write their numbers with a point.
TEST(QtLocale, NumbersKeepTheirPointUnderACommaLocale) {
  const std::string comma = protamsu::testing::CommaLocale();
  if (comma.empty()) GTEST_SKIP() << "no locale with a decimal comma can be had";
  if (QApplication::instance()) GTEST_SKIP() << "the application was started before the locale was set";
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const char* before = std::getenv("LC_ALL");
  const std::string saved = before ? before : "";
  setenv("LC_ALL", comma.c_str(), 1);
  double read = 0;
  char written[32] = {};
  {
    int argc = 1;
    char name[] = "qt_locale_test";
    char* argv[] = {name, nullptr};
    QtWindows qt(argc, argv);
    read = std::strtod("12.5", nullptr);
    std::snprintf(written, sizeof written, "%.2f", 12.5);
  }
  if (before) setenv("LC_ALL", saved.c_str(), 1);
  else unsetenv("LC_ALL");
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(read, 12.5);
  EXPECT_STREQ(written, "12.50");
}

struct QtTest : ::testing::Test {
  static inline int argc = 1;
  static inline char name[] = "qt_windows_test";
  static inline char* argv[] = {name, nullptr};
  protamsu::testing::TempDrive temp{"qt_windows"};
  const fs::path& drive = temp.Root();
  std::unique_ptr<QtWindows> qt;
  std::unique_ptr<Ui> ui;
  std::vector<uint32_t> pixels;
  RasterView raster;
  std::vector<std::string> events;

  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    qt = std::make_unique<QtWindows>(argc, argv);
    ui = std::make_unique<Ui>(*qt);
    qt->Attach(*ui);
  }
  void TearDown() override {
    ui.reset();
    qt.reset();
  }

  // The example form: a bit of every control kind, laid out in twips.
  Form& Example() {
    Register(*ui, "PtFrm", [this](Form& f) {
      f.caption = "Points";
      f.AddMenu("FileMnu", "&File").Add("NewItem", "&New").Click = [this](MenuItem&) { events.push_back("New"); };
      Control& bar = f.Add(Kind::Toolbar, "CmmdToolbar");
      SetAlign(f, bar, Align::Top);
      for (int i = 0; i < 5; ++i) bar.buttons.push_back({.style = i == 2 ? ToolButton::Separator : ToolButton::Group});
      bar.buttons[0].toolTip = "Open";
      bar.on.ButtonClick = [this](Control&, int16_t i) { events.push_back("Button " + std::to_string(i)); };
      Control& label = f.Add(Kind::Label, "Title");
      Move(*ui, label, 120, 600, 2400, 255);
      label.caption = "\xA4\xA4\xA4\xE5 Points";  // Big5
      Control& kbd = f.Add(Kind::TextBox, "Kbd");
      Move(*ui, kbd, 120, 900, 2400, 285);
      kbd.on.Change = [this](Control& c) { events.push_back("Change " + c.text); };
      kbd.on.KeyDown = [](Control&, KeyEvent& e) { if (e.keyCode == vk::kLeft) e.keyCode = vk::kShift; };
      Control& ok = f.Add(Kind::CommandButton, "Ok");
      Move(*ui, ok, 2640, 900, 1000, 330);
      ok.caption = "OK";
      ok.on.Click = [this](Control&) { events.push_back("Ok"); };
      Control& chk = f.Add(Kind::CheckBox, "ViewSegVtx");
      Move(*ui, chk, 120, 1300, 2400, 255);
      chk.caption = "View Easy Vtx.";
      Control& frame = f.Add(Kind::Frame, "Page");
      Move(*ui, frame, 120, 1650, 3500, 900);
      frame.caption = "Snap";
      frame.on.Click = [this](Control&) { events.push_back("Page"); };
      Control& hint = f.Add(Kind::Label, "Hint", &frame);
      Move(*ui, hint, 1800, 300, 1500, 255);
      hint.caption = "Pick mode";
      hint.on.Click = [this](Control&) { events.push_back("Hint"); };
      for (int16_t i = 0; i < 2; ++i) {
        Control& o = f.Add(Kind::OptionButton, "Snap", &frame, i);
        Move(*ui, o, 120, 300 + i * 270, 1500, 255);
        o.caption = i ? "Grid" : "Off";
      }
      Control& pict = f.Add(Kind::PictureBox, "CadPict");
      Move(*ui, pict, 3900, 600, 3000, 1950);
      pict.borderStyle = 0;
      pict.raster = &raster;
      SetScale(*ui, pict, 0, 130, 200, 0);
      pict.on.MouseDown = [this](Control&, MouseEvent& e) {
        events.push_back("Down " + std::to_string(e.button) + " " + std::to_string(static_cast<int>(e.x)) + "," +
                         std::to_string(static_cast<int>(e.y)));
      };
      Control& grid = f.Add(Kind::Grid, "Grid1");
      Move(*ui, grid, 120, 2700, 3500, 1200);
      grid.grid.Resize(5, 3);
      for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 3; ++c) grid.grid.SetTextMatrix(r, c, r == 0 ? "Size" : std::to_string(r * 10 + c));
      Control& list = f.Add(Kind::ComboBox, "ReDrawCode");
      Move(*ui, list, 3900, 2700, 1500, 315);
      for (const char* s : {"S", "M", "L"}) AddItem(list, s);
      list.comboStyle = 2;
      Control& status = f.Add(Kind::StatusBar, "XYMess");
      SetAlign(f, status, Align::Bottom);
      status.panels = {{.text = "10.5, 20.25", .width = 2400}, {.text = "1.000", .width = 1200}};
      status.on.PanelClick = [this](Control&, int16_t i) { events.push_back("Panel " + std::to_string(i)); };
    });
    Form& f = Load(*ui, "PtFrm");
    Move(*ui, f, 300, 300, 7400, 5400);
    return f;
  }

  void Paint(int w, int h) {
    pixels.assign(static_cast<size_t>(w) * h, 0x00FFFFFF);
    for (int x = 0; x < w; ++x) pixels[static_cast<size_t>(h / 2) * w + x] = 0x000000FF;
    const uint64_t revision = raster.revision + 1;
    raster = {};
    raster.width = w, raster.height = h, raster.stride = w, raster.pixels = pixels.data();
    raster.revision = revision;
  }

  template <class W>
  W* Widget(Form& f, const char* control, int16_t index = -1) {
    return qobject_cast<W*>(qt->WidgetOf(f.Get(control, index)));
  }
};

TEST_F(QtTest, ControlsBecomeWidgetsOfTheirKind) {
  ui->codePage = 950;
  Paint(200, 130);
  Form& f = Example();
  Show(*ui, f);
  qt->Refresh();
  ASSERT_NE(qt->WidgetOf(f), nullptr);
  EXPECT_TRUE(qt->WidgetOf(f)->isVisible());
  EXPECT_EQ(qt->WidgetOf(f)->windowTitle(), "Points");
  ASSERT_NE(Widget<QLabel>(f, "Title"), nullptr);
  EXPECT_EQ(Widget<QLabel>(f, "Title")->text(), QString::fromUtf8("\xE4\xB8\xAD\xE6\x96\x87 Points"));
  EXPECT_EQ(Widget<QPushButton>(f, "Ok")->geometry(), QRect(176, 60, 67, 22));  // twips to pixels
  EXPECT_EQ(qt->WidgetOf(f.Get("Snap", 1))->parentWidget(), qt->WidgetOf(f.Get("Page")));
  const auto tools = qt->WidgetOf(f.Get("CmmdToolbar"))->findChildren<QToolButton*>();
  EXPECT_EQ(tools.size(), 4);  // the separator has no button
  auto* grid = Widget<QTableView>(f, "Grid1");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->model()->rowCount(), 5);
  EXPECT_EQ(grid->model()->data(grid->model()->index(2, 1)).toString(), "21");
  auto* menus = qt->WidgetOf(f)->findChild<QMenuBar*>();
  ASSERT_NE(menus, nullptr);
  ASSERT_EQ(menus->actions().size(), 1);
  EXPECT_EQ(menus->actions()[0]->text(), "&File");
  EXPECT_EQ(menus->actions()[0]->menu()->actions()[0]->text(), "&New");
  // Changes of the model show at the next refresh.
  f.Get("Ok").caption = "Done";
  f.Get("Grid1").grid.SetTextMatrix(2, 1, "x");
  f.Get("ViewSegVtx").value = 1;
  qt->Refresh();
  EXPECT_EQ(Widget<QPushButton>(f, "Ok")->text(), "Done");
  EXPECT_EQ(grid->model()->data(grid->model()->index(2, 1)).toString(), "x");
  EXPECT_TRUE(Widget<QCheckBox>(f, "ViewSegVtx")->isChecked());

  if (const char* shots = std::getenv("PROTAMSU_UI_SHOTS")) {
    const QImage shot = qt->Grab(f);
    EXPECT_TRUE(shot.save(QString::fromStdString((fs::path(shots) / "example_form.png").string())));
  }
}

TEST_F(QtTest, UserInputReachesTheHandlers) {
  Paint(200, 130);
  Form& f = Example();
  Show(*ui, f);
  qt->Refresh();
  QTest::mouseClick(Widget<QPushButton>(f, "Ok"), Qt::LeftButton);
  auto* kbd = Widget<QLineEdit>(f, "Kbd");
  kbd->setFocus();
  QTest::keyClicks(kbd, "12");
  QTest::keyClick(kbd, Qt::Key_Left);  // replaced by its handler: the caret stays
  QTest::keyClicks(kbd, "5");
  EXPECT_EQ(f.Get("Kbd").text, "125");
  // The picture box reports its user scale: 200 x 130 pixels map to 0..200, 130..0.
  QTest::mouseClick(qt->WidgetOf(f.Get("CadPict")), Qt::RightButton, {}, QPoint(100, 30));
  const auto tools = qt->WidgetOf(f.Get("CmmdToolbar"))->findChildren<QToolButton*>();
  QTest::mouseClick(tools[1], Qt::LeftButton);
  qt->WidgetOf(f)->findChild<QMenuBar*>()->actions()[0]->menu()->actions()[0]->trigger();
  QTest::mouseClick(Widget<QLabel>(f, "Hint"), Qt::LeftButton);  // the label's, not its frame's too
  QApplication::processEvents();
  EXPECT_EQ(events, (std::vector<std::string>{"Ok", "Change 1", "Change 12", "Change 125", "Down 2 100,100",
                                              "Button 2", "New", "Hint"}));
  EXPECT_EQ(f.Get("CmmdToolbar").buttons[1].value, 1);
  EXPECT_EQ(ui->focus, &f.Get("CadPict"));  // a click gives the picture box the focus
}

// A rubber band from a corner to the cursor repaints the strips along it,
// not their box; every pixel the canvas changed is in what was repainted.
TEST_F(QtTest, ALongBandRepaintsTheStripsAlongIt) {
  platform::Canvas canvas(400, 300);
  Register(*ui, "Tamsu", [&](Form& f) {
    f.borderStyle = BorderStyle::None;
    Control& pict = f.Add(Kind::PictureBox, "CadPict");
    pict.borderStyle = 0;
    Move(*ui, pict, 0, 0, 400 * kTwipsPerPixel, 300 * kTwipsPerPixel);
    pict.raster = &canvas.View();
  });
  Form& f = Load(*ui, "Tamsu");
  Move(*ui, f, 0, 0, 400 * kTwipsPerPixel, 300 * kTwipsPerPixel);
  Show(*ui, f);
  qt->Refresh();
  QApplication::processEvents();
  struct Regions : QObject {
    QRegion painted;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
      return false;
    }
  } regions;
  QWidget* area = qt->WidgetOf(f.Get("CadPict"));
  ASSERT_NE(area, nullptr);
  area->installEventFilter(&regions);
  const std::vector<uint32_t> before(canvas.Pixels(), canvas.Pixels() + 400 * 300);
  canvas.DrawMode = platform::kDrawModeXor;
  canvas.Line(5, 4, 390, 290, 0xFFFFFF);
  canvas.Line(5, 4, 390, 4, 0xFFFFFF);
  canvas.Line(390, 4, 390, 290, 0xFFFFFF);
  qt->Refresh();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
  QApplication::processEvents();
  int64_t area2 = 0;
  for (const QRect& r : regions.painted) area2 += int64_t(r.width()) * r.height();
  EXPECT_GT(area2, 0);
  EXPECT_LT(area2 * 4, 400 * 300) << "the strips, not the box of the band";
  int missed = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x)
      if (canvas.Pixels()[y * 400 + x] != before[static_cast<size_t>(y * 400 + x)] && !regions.painted.contains(QPoint(x, y)))
        ++missed;
  EXPECT_EQ(missed, 0);
  EXPECT_EQ(qt->Grab(f).copy(0, 0, 400, 300).pixelColor(200, 4), QColor(0, 0, 0)) << "white XOR white";
}

TEST_F(QtTest, ModalFormsAndBoxesReturnTheirAnswers) {
  Register(*ui, "ScrnFrm", [this](Form& f) {
    f.borderStyle = BorderStyle::FixedDialog;
    Control& ok = f.Add(Kind::CommandButton, "Ok");
    ok.caption = "OK";
    ok.on.Click = [this](Control& c) { Hide(*ui, *c.form); };
  });
  Form& dlg = Load(*ui, "ScrnFrm");
  QTimer::singleShot(0, [&] { QTest::mouseClick(Widget<QPushButton>(dlg, "Ok"), Qt::LeftButton); });
  Show(*ui, dlg, true);
  EXPECT_FALSE(dlg.visible);

  QTimer::singleShot(0, [] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    box->button(QMessageBox::No)->click();
  });
  EXPECT_EQ(qt->MessageBox("Quit?", kYesNo + kQuestion, ""), kAnswerNo);
  QTimer::singleShot(0, [] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    QTest::keyClick(box, Qt::Key_Escape);
  });
  EXPECT_EQ(qt->MessageBox("Retry?", kRetryCancel + kExclamation, ""), kAnswerCancel);
  // A box of a few words is as wide as its title needs, so that the window
  // manager shows the title whole.
  int width = 0, titleNeeds = 0;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    QFont bold = QApplication::font();
    bold.setBold(true);
    titleNeeds = QFontMetrics(bold).horizontalAdvance(box->windowTitle()) + 100;
    width = box->width();
    box->button(QMessageBox::Ok)->click();
  });
  EXPECT_EQ(qt->MessageBox("Time:1.5", kOkOnly, "The time the grade took"), kAnswerOk);
  EXPECT_GE(width, titleNeeds);
}

// An error a click handler lets escape shows a critical box and the window
// takes the next click; with the program's handler set, that one is told.
TEST_F(QtTest, AnErrorEscapingAHandlerEndsNeitherTheLoopNorTheProgram) {
  Form& f = Example();
  Show(*ui, f);
  qt->Refresh();
  f.Get("Ok").on.Click = [](Control&) { vb::Raise(vb::kErrDiskFull); };
  QString shown;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    shown = box->text();
    box->button(QMessageBox::Ok)->click();
  });
  QTest::mouseClick(Widget<QPushButton>(f, "Ok"), Qt::LeftButton);
  EXPECT_EQ(shown, "Disk full");
  std::string told;
  ui->onUncaught = [](void* c, std::string_view d) { *static_cast<std::string*>(c) = d; };
  ui->onUncaughtContext = &told;
  QTest::mouseClick(Widget<QPushButton>(f, "Ok"), Qt::LeftButton);
  EXPECT_EQ(told, "Disk full");
  QTest::mouseClick(Widget<QLabel>(f, "Hint"), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(events, std::vector<std::string>{"Hint"});
}

TEST_F(QtTest, PalettesStandInsideTheirHost) {
  Register(*ui, "Tamsu", [](Form& f) { f.Add(Kind::PictureBox, "CmmdArea"); });
  Register(*ui, "DartFrm", [](Form& f) { f.borderStyle = BorderStyle::None; });
  Form& main = Load(*ui, "Tamsu");
  Show(*ui, main);
  Form& dart = Load(*ui, "DartFrm");
  dart.host = &main.Get("CmmdArea");
  Move(*ui, dart, 0, 375, 1740, 3000);
  Show(*ui, dart);
  qt->Refresh();
  EXPECT_EQ(qt->WidgetOf(dart)->parentWidget(), qt->WidgetOf(main.Get("CmmdArea")));
  EXPECT_EQ(qt->WidgetOf(dart)->geometry(), QRect(0, 25, 116, 200));
  EXPECT_TRUE(Unload(*ui, main));  // the palette loses its host and hides
  qt->Refresh();
  EXPECT_FALSE(dart.visible);
  EXPECT_EQ(dart.host, nullptr);
}

TEST_F(QtTest, AWindowUnloadedOutsideTheEventLoopGoesBeforeItsApplication) {
  Register(*ui, "Gone", [](Form& f) { f.Add(Kind::PictureBox, "Area"); });
  Form& f = Load(*ui, "Gone");
  Show(*ui, f);
  qt->Refresh();
  const QPointer<QWidget> window = qt->WidgetOf(f);
  ASSERT_FALSE(window.isNull());
  EXPECT_TRUE(Unload(*ui, f));
  qt->Refresh();
  ui.reset();
  qt.reset();
  EXPECT_TRUE(window.isNull());
}

TEST_F(QtTest, PicturesAreNamedByWindowsPaths) {
  QImage img(12, 8, QImage::Format_RGB32);
  img.fill(Qt::red);
  // PNG data under a .jpg name, as the splash picture is laid: read by content
  ASSERT_TRUE(img.save(QString::fromStdString((drive / "Kavrel.jpg").string()), "PNG"));
  Register(*ui, "LoadPic", [](Form& f) {
    f.Add(Kind::Image, "Picture1").picture = "C:\\KAVREL.jpg";  // names match without regard to case
    f.Add(Kind::Image, "Missing").picture = "C:\\NoSuch.jpg";   // shows nothing, breaks nothing
  });
  Form& f = Load(*ui, "LoadPic");
  Show(*ui, f);
  qt->Refresh();
  const QPixmap shown = Widget<QLabel>(f, "Picture1")->pixmap();
  EXPECT_EQ(shown.size(), QSize(12, 8));
  EXPECT_TRUE(Widget<QLabel>(f, "Missing")->pixmap().isNull());
}

TEST_F(QtTest, TimersTickWhileEnabled) {
  int ticks = 0;
  Register(*ui, "Demo", [&](Form& f) {
    Control& t = f.Add(Kind::Timer, "Tick");
    t.interval = 5;
    t.on.Timer = [&](Control& c) {
      if (++ticks == 3) c.enabled = false;  // stops at the next refresh
    };
  });
  Form& f = Load(*ui, "Demo");
  Show(*ui, f);
  for (int i = 0; i < 50 && ticks < 3; ++i) QTest::qWait(5);
  QTest::qWait(30);
  EXPECT_EQ(ticks, 3);
}

TEST(QtKeys, VirtualKeyCodes) {
  const struct { int key; bool keypad; int16_t want; } kCases[] = {
      {Qt::Key_A, false, 65}, {Qt::Key_5, false, 53}, {Qt::Key_5, true, 101}, {Qt::Key_F1, false, 112},
      {Qt::Key_Return, false, 13}, {Qt::Key_Enter, true, 13}, {Qt::Key_Escape, false, 27},
      {Qt::Key_Left, false, 37}, {Qt::Key_Down, false, 40}, {Qt::Key_Delete, false, 46},
      {Qt::Key_Semicolon, false, 186}, {Qt::Key_Plus, false, 187}, {Qt::Key_Plus, true, 107},
      {Qt::Key_Comma, false, 188}, {Qt::Key_Minus, false, 189}, {Qt::Key_Period, false, 190},
      {Qt::Key_Slash, false, 191}, {Qt::Key_QuoteLeft, false, 192}, {Qt::Key_BracketLeft, false, 219},
      {Qt::Key_Backslash, false, 220}, {Qt::Key_BracketRight, false, 221}, {Qt::Key_Apostrophe, false, 222},
      {Qt::Key_Exclam, false, '1'}, {Qt::Key_Asterisk, true, 106}, {Qt::Key_unknown, false, 0},
  };
  for (auto k : kCases) EXPECT_EQ(platform::qt::VirtualKeyOf(k.key, k.keypad), k.want) << k.key;
}

}  // namespace

// A design's size is a least size: a fixed window grows to hold the button
// its design cuts, with a margin, and keeps telling the model its design
// size; a frame shows the controls whose middle lies inside it and hides a
// collapsed row whole; a form too big for the screen scrolls.
TEST_F(QtTest, AFormHoldsItsControlsWholeAndScrollsWhereTheScreenIsTooSmall) {
  Register(*ui, "SmallFrm", [](Form& f) {
    f.borderStyle = BorderStyle::FixedToolWindow;
    f.width = 100 * 15, f.height = 50 * 15;
    Control& b = f.Add(Kind::CommandButton, "Cut");
    b.caption = "Batch";
    b.left = 70 * 15, b.top = 40 * 15, b.width = 60 * 15, b.height = 20 * 15;
    Control& frame = f.Add(Kind::Frame, "Folded");
    frame.left = 0, frame.top = 0, frame.width = 60 * 15, frame.height = 18 * 15;
    Control& row = f.Add(Kind::CheckBox, "Row", &frame);
    row.left = 4 * 15, row.top = 18 * 15, row.width = 50 * 15, row.height = 16 * 15;
  });
  Form& small = Load(*ui, "SmallFrm");
  Show(*ui, small);
  qt->Refresh();
  QApplication::processEvents();
  QWidget* client = qt->ClientOf(small);
  ASSERT_NE(client, nullptr);
  EXPECT_GE(client->width(), 134);
  EXPECT_GE(client->height(), 64);
  EXPECT_FALSE(qt->WidgetOf(small.Get("Row"))->isVisibleTo(qt->WidgetOf(small))) << "a collapsed frame's row";
  EXPECT_EQ(small.width, 100 * 15) << "the model keeps the design's size";
  EXPECT_EQ(small.height, 50 * 15);

  int32_t screenW = 0, screenH = 0;
  qt->ScreenSize(screenW, screenH);
  Register(*ui, "TallFrm", [screenH](Form& f) {
    f.borderStyle = BorderStyle::FixedDialog;
    f.width = 300 * 15, f.height = 200 * 15;
    Control& b = f.Add(Kind::CommandButton, "Last");
    b.caption = "Last";
    b.left = 10 * 15, b.top = static_cast<float>(screenH + 200) * 15, b.width = 80 * 15, b.height = 20 * 15;
  });
  Form& tall = Load(*ui, "TallFrm");
  Show(*ui, tall);
  qt->Refresh();
  QApplication::processEvents();
  EXPECT_LE(qt->WidgetOf(tall)->height(), screenH) << "the window stays on the screen";
  EXPECT_GE(qt->ClientOf(tall)->height(), screenH + 220) << "its client holds the last button";
  auto* area = qt->WidgetOf(tall)->findChild<QScrollArea*>();
  ASSERT_NE(area, nullptr);
  EXPECT_TRUE(area->verticalScrollBar()->isVisible()) << "and scrolls to it";
}

// A sizable window the model makes taller or wider than the screen's room
// (the main window sized from the whole screen) is given that room, its
// frame with it, and the model learns the size it has: its Resize lays it
// out again and nothing is left to scroll.
TEST_F(QtTest, AWindowTooBigForTheScreenTakesItsRoomAndTheModelLaysItOut) {
  const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
  Register(*ui, "BigFrm", [](Form& f) {
    f.borderStyle = BorderStyle::Sizable;
    Control& area = f.Add(Kind::PictureBox, "Area");
    area.left = 0, area.top = 0;
    f.on.Resize = [&area](Form& g) {  // the area fills the window, as the main window's drawing does
      area.width = std::max(0.0f, g.width - 10 * 15);
      area.height = std::max(0.0f, g.height - 10 * 15);
    };
  });
  for (const QSize over : {QSize(0, 40), QSize(40, 0), QSize(40, 40)}) {
    SCOPED_TRACE(::testing::Message() << "past the room by " << over.width() << "x" << over.height());
    Form& f = Load(*ui, "BigFrm");
    Move(*ui, f, 0, 0, static_cast<float>(room.width() + over.width()) * 15,
         static_cast<float>(room.height() + over.height()) * 15);
    Show(*ui, f);
    for (int i = 0; i < 3; ++i) {
      qt->Refresh();
      QApplication::processEvents();
    }
    QWidget* w = qt->WidgetOf(f);
    EXPECT_LE(w->frameGeometry().height(), room.height()) << "the window stays within the screen's room";
    EXPECT_LE(w->frameGeometry().width(), room.width());
    EXPECT_LE(f.height, static_cast<float>(room.height()) * 15) << "the model has the size the window has";
    EXPECT_LE(f.width, static_cast<float>(room.width()) * 15);
    auto* area = w->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    EXPECT_FALSE(area->verticalScrollBar()->isVisible()) << "laid out for its room, nothing scrolls";
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    Unload(*ui, f);
    qt->Refresh();
  }
}

// A window shown, hidden and shown again stands where the model put it each
// time: the window manager's own placing while it maps the window (here a
// move of the window right after the show, as a window manager mapping a
// hidden window again makes one) is not taken as the user's. A move the
// user makes once the window stands is taken, and the window reopens there.
TEST_F(QtTest, AWindowReopensWhereItWas) {
  Register(*ui, "ToolFrm", [](Form& f) {
    f.borderStyle = BorderStyle::FixedToolWindow;
    f.width = 200 * 15, f.height = 100 * 15;
    f.left = 300 * 15, f.top = 200 * 15;
    Control& b = f.Add(Kind::CommandButton, "Go");
    b.left = 10 * 15, b.top = 10 * 15, b.width = 60 * 15, b.height = 20 * 15;
  });
  Form& f = Load(*ui, "ToolFrm");
  auto shown = [&](const char* when) {
    Show(*ui, f);
    qt->Refresh();
    QApplication::processEvents();
    // The window manager puts the client where the frame was; the window
    // goes back once the window system's reports have settled.
    QWidget* w = qt->WidgetOf(f);
    w->move(w->geometry().topLeft());
    QTest::qWait(400);
    EXPECT_EQ(w->frameGeometry().topLeft(), QPoint(f.left / 15, f.top / 15)) << when << ": where the model has it";
  };
  for (const char* when : {"first", "second", "third"}) {
    shown(when);
    EXPECT_EQ(f.left, 300 * 15) << when;
    EXPECT_EQ(f.top, 200 * 15) << when;
    f.visible = false;
    qt->Refresh();
    QApplication::processEvents();
  }
  shown("before the user's move");
  QTest::qWait(1100);
  qt->WidgetOf(f)->move(500, 400);
  QApplication::processEvents();
  EXPECT_EQ(f.left, 500 * 15) << "the user's move";
  EXPECT_EQ(f.top, 400 * 15);
  f.visible = false;
  qt->Refresh();
  QApplication::processEvents();
  shown("after the user's move");
  EXPECT_EQ(f.left, 500 * 15);
  EXPECT_EQ(f.top, 400 * 15);
}

// A window manager that sizes a window right after it is shown (its frame's
// margins taken onto the client) sizes it for itself: the model keeps the
// size it gave, so a window reopened at the model's size does not grow by a
// frame at each reopen. Later the user's sizing is taken.
TEST_F(QtTest, AWindowReopensAtItsSize) {
  Register(*ui, "SizeFrm", [](Form& f) {
    f.borderStyle = BorderStyle::SizableToolWindow;
    f.width = 300 * 15, f.height = 200 * 15;
    f.left = 300 * 15, f.top = 200 * 15;
    Control& b = f.Add(Kind::CommandButton, "Go");
    b.left = 10 * 15, b.top = 10 * 15, b.width = 60 * 15, b.height = 20 * 15;
  });
  Form& f = Load(*ui, "SizeFrm");
  constexpr QSize kFrame(8, 26);  // what the window manager adds
  auto shown = [&](const char* when) {
    Show(*ui, f);
    qt->Refresh();
    QApplication::processEvents();
    QWidget* w = qt->WidgetOf(f);
    w->resize(w->size() + kFrame);
    QApplication::processEvents();
    EXPECT_EQ(f.width, 300 * 15) << when;
    EXPECT_EQ(f.height, 200 * 15) << when;
  };
  for (const char* when : {"first", "second", "third"}) {
    shown(when);
    f.visible = false;
    qt->Refresh();
    QApplication::processEvents();
  }
  shown("before the user's sizing");
  QTest::qWait(1100);
  qt->WidgetOf(f)->resize(400, 250);
  QApplication::processEvents();
  const QSize outer = qt->WidgetOf(f)->frameGeometry().size();
  EXPECT_EQ(f.width, outer.width() * 15) << "the user's sizing, frame and all";
  EXPECT_EQ(f.height, outer.height() * 15);
  EXPECT_GE(outer.height(), 250);
}
