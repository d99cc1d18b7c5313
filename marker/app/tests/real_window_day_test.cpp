// A marker maker's day in the real window: each row of the table is a step
// of it, driven only through Vudo's menus, buttons, lists, file dialogs,
// mouse and keys (Qt's own events, offscreen), and read back as the user
// sees it: the prompt whole, every window whole, and the picture.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "marker/app/tests/real_window.h"
#include "marker/output/nc_cut.h"
#include "marker/shell/stock_panel.h"
#include "marker/view/redraw.h"
#include "marker/words/words.h"
#include "platform/printer.h"
#include "testing/marker_windows.h"

namespace {

using namespace marker::app::testing;
namespace ui = platform::ui;
namespace fs = std::filesystem;

// What every step leaves: the prompt whole, every window whole.
void ExpectWhole(VudoWindow& w, const char* when) {
  SCOPED_TRACE(when);
  EXPECT_TRUE(w.PromptWhole()) << w.MessageField();
  for (const std::string& fault : w.WindowFaults()) ADD_FAILURE() << fault;
}

// The last file dialog opened in this folder of the drive, where the
// program keeps the files it asks for.
void ExpectDialogIn(VudoWindow& w, const std::string& folder) {
  ASSERT_FALSE(w.FileDialogs().empty());
  EXPECT_EQ(fs::path(w.FileDialogs().back().folder), w.Drive() / folder) << w.FileDialogs().back().title;
  // A dialog the program gives no title of its own is titled in its language.
  const std::string& title = w.FileDialogs().back().title;
  if (w.language() == VudoWindow::Chinese) {
    EXPECT_TRUE(title != "Open" && title != "Save As") << title;
  }
  EXPECT_FALSE(title.empty());
}

// A garment opened from its window and one garment of each size assorted:
// by default the shirt of three small pieces in M and L.
void OpenGarment(VudoWindow& w, const std::string& name = "Shirt", const std::vector<std::string>& sizes = {"M", "L"}) {
  PutGarment(w, name);
  ASSERT_TRUE(w.ChooseMenu("FileMnu", "GarFileMnu"));
  ASSERT_TRUE(w.Visible("GarFileFrm"));
  ExpectWhole(w, "the garment window");
  w.AnswerFileDialog("ProTamsu/Garment/" + name + ".Gar");
  ASSERT_TRUE(w.ClickControl("GarFileFrm", "LoadGarPcs"));
  ExpectDialogIn(w, "ProTamsu/Garment");
  ASSERT_GE(w.P().pieces.GarmentCodeCount, static_cast<int16_t>(sizes.size()));
  for (const std::string& size : sizes) {
    ASSERT_TRUE(w.ChooseEntry("GarFileFrm", "CodeCmb", QString::fromStdString(size))) << size;
    ASSERT_TRUE(w.ChooseEntry("GarFileFrm", "AssortCmb", "1")) << size;
  }
  ASSERT_TRUE(w.ClickControl("GarFileFrm", "AssortmentNo"));
}

// The box round what a picture shows that differs from its background
// (its first pixel); empty when nothing is drawn.
QRect DrawnBox(const QImage& picture, QRect within = {}) {
  if (picture.isNull()) return {};
  if (within.isNull()) within = picture.rect();
  const QRgb back = picture.pixel(within.topLeft());
  int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
  for (int y = within.top(); y <= within.bottom(); ++y)
    for (int x = within.left(); x <= within.right(); ++x)
      if (picture.pixel(x, y) != back) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The fabric view as the screen shows it.
QImage Fabric(VudoWindow& w) { return w.Picture("FabricPict"); }

// Every stock picture shown holds its whole piece: inside its border, what
// is drawn keeps as much room to its left as to its right and above as
// below (a piece cut at an edge keeps none there). The picture's own
// pixels, without its number labels.
void ExpectStockWhole(VudoWindow& w) {
  for (int16_t s = 1; s <= marker::shell::kMaxStockPictures; ++s) {
    QWidget* pic = w.Widget(w.Main(), "ArrP", s);
    if (!pic || !pic->isVisible()) continue;
    QImage own(pic->size(), QImage::Format_RGB32);
    own.fill(Qt::white);
    pic->render(&own, {}, {}, QWidget::RenderFlags(QWidget::DrawWindowBackground));
    int32_t iw = 0, ih = 0;
    ui::ClientPixels(w.Main().Get("ArrP", s), iw, ih);
    const QRect inside((pic->width() - iw) / 2, (pic->height() - ih) / 2, iw, ih);
    const QRect d = DrawnBox(own, inside);
    if (d.isNull()) continue;  // none of its kind left
    const int left = d.left() - inside.left(), right = inside.right() - d.right();
    const int above = d.top() - inside.top(), below = inside.bottom() - d.bottom();
    EXPECT_LE(std::abs(left - right), 1) << "stock picture " << s << ": " << left << " left, " << right << " right";
    EXPECT_LE(std::abs(above - below), 1) << "stock picture " << s << ": " << above << " above, " << below << " below";
  }
}

int LaidCount(VudoWindow& w) {
  int n = 0;
  for (int16_t k = 1; k <= w.P().pieces.MarkerPieceCount; ++k) n += w.P().pieces.Piece(k).LaidFlag != 0;
  return n;
}
// The count a stock picture shows.
std::string StockCount(VudoWindow& w, int16_t s) {
  auto* l = qobject_cast<QLabel*>(w.Widget(w.Main(), "N", s));
  return l ? l->text().toStdString() : "<none>";
}

// "Start Lay" of the Auto Marker window, opened from its menu.
void StartLay(VudoWindow& w) {
  ASSERT_TRUE(w.ChooseMenu("LayoutMnu", "AutoMark"));
  ASSERT_TRUE(w.Visible("AutoFrm"));
  ExpectWhole(w, "the Auto Marker window");
  w.P().autoLay.StartRounds = 2;  // a short search after the rows: the cases are about the window
  ASSERT_TRUE(w.ClickControl("AutoFrm", "StartLay"));
  ASSERT_EQ(LaidCount(w), w.P().pieces.MarkerPieceCount);
}

// What a command prints.
std::string Run(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
  return pclose(pipe) == 0 ? out : std::string();
}

// Where every piece lies: position, angle, mirror, laid.
std::vector<std::vector<float>> Places(VudoWindow& w) {
  std::vector<std::vector<float>> v;
  for (int16_t k = 1; k <= w.P().pieces.MarkerPieceCount; ++k) {
    const auto& q = w.P().pieces.Piece(k);
    v.push_back({q.PosX, q.PosY, q.PieceAngle, static_cast<float>(q.MirrorFlags), static_cast<float>(q.LaidFlag)});
  }
  return v;
}
// The fabric view as a full redraw draws it.
QImage Redrawn(VudoWindow& w) {
  marker::view::ClearMarkerViews(w.P());
  marker::view::RedrawMarker(w.P());
  return Fabric(w);
}

using Case = WindowCase;

const Case kCases[] = {
    {"a garment opened from its window and sizes assorted fills the stock panel, each picture whole",
     [](VudoWindow& w) {
       OpenGarment(w);
       EXPECT_FALSE(w.Visible("GarFileFrm")) << "OK closes the window";
       EXPECT_EQ(w.P().pieces.AssortLineCount, 2);
       ASSERT_TRUE(w.Widget(w.Main(), "ArrP", 1)->isVisible());
       EXPECT_FALSE(DrawnBox(w.Widget(w.Main(), "ArrP", 1)->grab().toImage()).isNull()) << "the first piece's picture";
       EXPECT_EQ(StockCount(w, 1), "1");
       // The size whose counts the strip shows stands chosen.
       for (int16_t b = 1; b <= 2; ++b) {
         auto* size = qobject_cast<QAbstractButton*>(w.Widget(w.Main(), "CoNaOp", b));
         ASSERT_NE(size, nullptr) << b;
         EXPECT_EQ(size->isChecked(), b == w.P().pieces.CurrentStyleCode) << b;
       }
       ExpectStockWhole(w);
       ExpectWhole(w, "assorted");
     }},
    {"the partition panel's View Mirror box shows the setting and, refused, keeps it",
     [](VudoWindow& w) {
       w.P().shell.settings.PartViewMirror = 1;
       ASSERT_TRUE(w.ChooseMenu("LayoutMnu", "PartitionMnu"));
       ASSERT_TRUE(w.Visible("PartFrm"));
       auto* box = qobject_cast<QCheckBox*>(w.Widget(*w.Form("PartFrm"), "ViewMirror"));
       ASSERT_NE(box, nullptr);
       EXPECT_TRUE(box->isChecked()) << "the setting shown";
       w.AnswerBox(QMessageBox::Ok);  // the command is not designed: told so
       ASSERT_TRUE(w.ClickControl("PartFrm", "ViewMirror"));
       EXPECT_TRUE(box->isChecked()) << "refused, the box keeps the setting";
       EXPECT_EQ(w.P().shell.settings.PartViewMirror, 1);
     },
     1},
    {"a piece taken from stock follows the mouse and a click lays it on the fabric",
     [](VudoWindow& w) {
       OpenGarment(w);
       const QImage before = Fabric(w);
       ASSERT_TRUE(w.ClickStock(1));
       ASSERT_NE(Carried(w), 0);
       EXPECT_EQ(StockCount(w, 1), "0") << "the count shows the piece in hand";
       // The prompt names the keys that turn, push and mirror it.
       const std::string prompt = w.MessageField();
       const bool chinese = w.language() == VudoWindow::Chinese;
       for (const char* key : {"PgUp", "PgDn", chinese ? "空白鍵" : "Space", chinese ? "方向鍵" : "arrows"})
         EXPECT_NE(prompt.find(key), std::string::npos) << key << " in " << prompt;
       ExpectWhole(w, "in hand");
       w.MoveOverFabric({200, 150});
       const QImage at1 = Fabric(w);
       const QRect d1 = DrawnBox(at1, QRect(150, 100, 100, 100));
       EXPECT_FALSE(d1.isNull()) << "the piece is drawn under the pointer";
       w.MoveOverFabric({320, 120});
       const QRect d2 = DrawnBox(Fabric(w), QRect(270, 70, 100, 100));
       EXPECT_FALSE(d2.isNull()) << "it follows the pointer";
       EXPECT_TRUE(DrawnBox(Fabric(w), QRect(150, 100, 60, 60)).isNull()) << "and is gone from where it was";
       w.ClickFabric({320, 120});
       EXPECT_EQ(Carried(w), 0);
       EXPECT_EQ(LaidCount(w), 1);
       EXPECT_NE(Fabric(w), before) << "the laid piece is drawn";
       EXPECT_GT(w.P().fabric.UsedLength, 0);
       ExpectWhole(w, "dropped");
     }},
    {"a piece dragged from stock onto the fabric follows the pointer and lies where it is let go, as a click lays it",
     [](VudoWindow& w) {
       OpenGarment(w);
       // Pressed, moved and released through the window, as the window
       // system sends them: the picture pressed keeps the moves.
       QWindow* window = w.MainWindow()->windowHandle();
       ASSERT_NE(window, nullptr);
       QWidget* stock = w.Widget(w.Main(), "ArrP", 1);
       QWidget* fabric = w.Widget(w.Main(), "FabricPict");
       ASSERT_TRUE(stock && stock->isVisible() && w.Whole(stock) && w.Uppermost(stock));
       auto onWindow = [&](QWidget* from, QPoint at) { return from->mapTo(w.MainWindow(), at); };
       const QPoint at(320, 120);
       QTest::mousePress(window, Qt::LeftButton, {}, onWindow(stock, stock->rect().center()));
       w.Settle();
       for (const QPoint via : {QPoint(200, 150), at}) {
         QTest::mouseMove(window, onWindow(fabric, via));
         w.Settle();
         ASSERT_NE(Carried(w), 0) << "taken once the pointer is on the fabric";
         EXPECT_FALSE(DrawnBox(Fabric(w), QRect(via - QPoint(50, 50), QSize(100, 100))).isNull())
             << "the piece is drawn under the pointer at " << via.x() << "," << via.y();
       }
       EXPECT_EQ(StockCount(w, 1), "0");
       QTest::mouseRelease(window, Qt::LeftButton, {}, onWindow(fabric, at));
       w.Settle();
       EXPECT_EQ(Carried(w), 0) << "let go, it is laid";
       ASSERT_EQ(LaidCount(w), 1);
       const QImage dragged = Fabric(w);
       int16_t k = 1;
       while (w.P().pieces.Piece(k).LaidFlag == 0) ++k;
       const marker::files::MarkerPiece laid = w.P().pieces.Piece(k);
       ExpectWhole(w, "dragged");
       // The same piece taken by a click and laid by a click there.
       ASSERT_TRUE(w.ChooseMenu("DelStep"));
       ASSERT_EQ(LaidCount(w), 0);
       LayByHand(w, 1, at);
       EXPECT_NE(w.P().pieces.Piece(k).LaidFlag, 0) << "the same piece";
       EXPECT_EQ(w.P().pieces.Piece(k).PosX, laid.PosX);
       EXPECT_EQ(w.P().pieces.Piece(k).PosY, laid.PosY);
       EXPECT_EQ(Fabric(w), dragged) << "the screen as after the drag";
     }},
    {"Space turns the piece in hand, PgUp and PgDn mirror it, it drops as turned, and an arrow pushes it",
     [](VudoWindow& w) {
       OpenGarment(w, "Lay4x12", {"M"});  // its front shows how it is turned and mirrored
       ExpectStockWhole(w);                // twelve pieces of many shapes and sizes
       ASSERT_TRUE(w.ClickStock(1));
       const int16_t k = Carried(w);
       ASSERT_NE(k, 0);
       const QPoint at(300, 150);
       const QRect around(200, 50, 200, 200);
       w.MoveOverFabric(at);
       const QRect flat = DrawnBox(Fabric(w), around);
       const QImage flatPicture = Fabric(w).copy(around);
       ASSERT_FALSE(flat.isNull());
       const float angle = w.P().pieces.Piece(k).PieceAngle;
       w.KeyOnFabric(Qt::Key_Space);
       EXPECT_NE(w.P().pieces.Piece(k).PieceAngle, angle) << "Space turns it";
       const QImage turnedPicture = Fabric(w).copy(around);
       EXPECT_NE(turnedPicture, flatPicture) << "the picture turns with it, where the key was pressed";
       const int16_t mirror = w.P().pieces.Piece(k).MirrorFlags;
       w.KeyOnFabric(Qt::Key_PageUp);
       EXPECT_NE(w.P().pieces.Piece(k).MirrorFlags, mirror) << "PgUp mirrors it";
       const QImage upPicture = Fabric(w).copy(around);
       EXPECT_NE(upPicture, turnedPicture) << "the picture mirrors with it";
       const int16_t up = w.P().pieces.Piece(k).MirrorFlags;
       w.KeyOnFabric(Qt::Key_PageDown);
       EXPECT_NE(w.P().pieces.Piece(k).MirrorFlags, up) << "PgDn mirrors it the other way";
       EXPECT_NE(Fabric(w).copy(around), upPicture) << "the picture mirrors with it";
       EXPECT_EQ(Carried(w), k) << "still in hand";
       ExpectWhole(w, "turned");
       const float turnedAngle = w.P().pieces.Piece(k).PieceAngle;
       const int16_t mirrored = w.P().pieces.Piece(k).MirrorFlags;
       w.ClickFabric(at);
       EXPECT_EQ(w.P().pieces.Piece(k).LaidFlag != 0, true);
       EXPECT_EQ(w.P().pieces.Piece(k).PieceAngle, turnedAngle);
       EXPECT_EQ(w.P().pieces.Piece(k).MirrorFlags, mirrored);
       // An arrow pushes the laid piece under the pointer until it meets
       // another or the fabric's edge, on the screen too.
       const QImage laid = Fabric(w);
       const QRect piece = DrawnBox(laid, QRect(0, 0, laid.width(), laid.height() - 20));  // above the ruler
       ASSERT_FALSE(piece.isNull());
       w.MoveOverFabric(piece.center());
       const float x = w.P().pieces.Piece(k).PosX;
       w.KeyOnFabric(Qt::Key_Right);
       EXPECT_GT(w.P().pieces.Piece(k).PosX, x + 1) << "Right pushes it along the fabric";
       EXPECT_NE(Fabric(w), laid) << "and the screen shows it pushed";
       EXPECT_EQ(LaidCount(w), 1);
     }},
    {"UnDo takes the last drop back to stock and ReDo lays it again, on the screen too",
     [](VudoWindow& w) {
       OpenGarment(w);
       LayByHand(w, 1, {200, 150});
       const QImage one = Fabric(w);
       LayByHand(w, 2, {400, 150});
       const QImage two = Fabric(w);
       ASSERT_EQ(LaidCount(w), 2);
       ASSERT_NE(one, two);
       ASSERT_TRUE(w.ChooseMenu("DelStep"));
       EXPECT_EQ(LaidCount(w), 1);
       EXPECT_EQ(StockCount(w, 2), "1") << "back in stock";
       EXPECT_EQ(Fabric(w), one) << "the screen as after the first drop";
       ASSERT_TRUE(w.ChooseMenu("RetStep"));
       EXPECT_EQ(LaidCount(w), 2);
       EXPECT_EQ(StockCount(w, 2), "0");
       EXPECT_EQ(Fabric(w), two) << "the screen as after the second drop";
       ExpectWhole(w, "redone");
     }},
    {"a push off a neighbour leaves the neighbour whole: the screen equals the redraw button's",
     [](VudoWindow& w) {
       OpenGarment(w);
       LayByHand(w, 1, {200, 150});
       LayByHand(w, 2, {420, 150});
       ASSERT_EQ(LaidCount(w), 2);
       auto over = [&](int16_t k) {
         const auto& q = w.P().pieces.Piece(k);
         w.MoveOverFabric(w.FabricPixel((q.PlacedXMin + q.PlacedXMax) / 2, (q.PlacedYMin + q.PlacedYMax) / 2));
       };
       int16_t second = 0;
       for (int16_t k = 1; k <= w.P().pieces.MarkerPieceCount; ++k)
         if (w.P().pieces.Piece(k).LaidFlag != 0 && (second == 0 || w.P().pieces.Piece(k).PosX >
                                                                          w.P().pieces.Piece(second).PosX))
           second = k;
       over(second);
       w.KeyOnFabric(Qt::Key_Left);  // against the first
       ASSERT_TRUE(w.ClickToolButton("ParaToolbar", 20));
       over(second);
       const float y = w.P().pieces.Piece(second).PosY;
       w.KeyOnFabric(Qt::Key_Down);
       EXPECT_NE(w.P().pieces.Piece(second).PosY, y) << "Down pushes it";
       const QImage pushed = Fabric(w);
       ASSERT_TRUE(w.ClickToolButton("ParaToolbar", 20));
       EXPECT_TRUE(pushed == Fabric(w)) << "the redraw changes nothing";
     }},
    {"Start Lay of the Auto Marker window lays every piece and shows the lay, its length and efficiency",
     [](VudoWindow& w) {
       OpenGarment(w);
       const QImage empty = Fabric(w);
       StartLay(w);
       EXPECT_EQ(LaidCount(w), w.P().pieces.MarkerPieceCount) << "every piece laid";
       EXPECT_GT(w.P().fabric.UsedLength, 0);
       EXPECT_NE(Fabric(w), empty) << "the lay is drawn";
       EXPECT_NE(UseField(w, 1).rfind("0 ", 0), 0u) << "the length shows: " << UseField(w, 1);
       EXPECT_NE(UseField(w, 2), "0 %") << "the efficiency shows";
       ExpectWhole(w, "laid");
     }},
    {"Optimal searches for its budget and keeps every piece laid, no longer than Start Lay's lay",
     [](VudoWindow& w) {
       OpenGarment(w);
       StartLay(w);
       const float started = w.P().fabric.UsedLength;
       w.P().autoLay.SearchSeconds = 1;  // a short search: the case is about the window, not the search
       w.P().autoLay.SearchThreads = 1;
       ASSERT_TRUE(w.ChooseMenu("LayoutMnu", "AutoMark"));
       ASSERT_TRUE(w.ClickControl("AutoFrm", "Optimal"));
       for (int i = 0; i < 300 && w.P().autoLay.Searching != 0; ++i) QTest::qWait(10);
       EXPECT_EQ(w.P().autoLay.Searching, 0);
       EXPECT_EQ(LaidCount(w), w.P().pieces.MarkerPieceCount);
       EXPECT_LE(w.P().fabric.UsedLength, started + 0.01f);
       ExpectWhole(w, "searched");
     }},
    {"Escape stops Optimal at once wherever the pointer is and whichever window holds the focus, keeping its "
     "lay; meanwhile the message field says so and the stock strip shows the stock as it is",
     [](VudoWindow& w) {
       OpenGarment(w);
       const std::string hint = [&] {
         std::string text;
         marker::words::RunMarkerWordLoader(w.P(), marker::words::kDomainMakCtxt,
                                            [&] { text = marker::words::ReadMarkerWord(w.P(), 408); });
         return w.Shown(text);
       }();
       ASSERT_NE(hint.find("Esc"), std::string::npos) << hint;
       w.P().autoLay.SearchSeconds = 30;
       w.P().autoLay.SearchThreads = 1;
       // The pointer rests on the message row, then on the stock strip, the
       // focus where the lay left it, in the typed line.
       for (const char* where : {"OpMess", "ArrPcs"}) {
         SCOPED_TRACE(where);
         ASSERT_TRUE(w.ChooseMenu("LayoutMnu", "AutoMark"));
         w.FocusOn(w.Widget(w.Main(), "Kbd"));
         std::string shown;
         std::vector<std::string> counts;
         bool pressed = false;
         QTimer::singleShot(1500, [&] {
           QWidget* at = w.Widget(w.Main(), where);
           QTest::mouseMove(at, at->rect().center());
           QApplication::processEvents();
           w.App().qt.Refresh();
           shown = w.MessageField();
           for (int16_t k = 1; k <= w.P().pieces.MarkerPieceCount; ++k)
             if (w.Widget(w.Main(), "N", k) && w.Widget(w.Main(), "N", k)->isVisible()) counts.push_back(StockCount(w, k));
           pressed = w.P().autoLay.Laying != 0;
           QWidget* focus = w.Focus();
           ASSERT_NE(focus, nullptr) << "a widget holds the focus";
           EXPECT_NE(focus, w.Widget(w.Main(), "FabricPict"));
           QTest::keyClick(focus, Qt::Key_Escape);
         });
         const auto begin = std::chrono::steady_clock::now();
         ASSERT_TRUE(w.ClickControl("AutoFrm", "Optimal"));
         const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
         EXPECT_TRUE(pressed) << "Escape came while the lay ran";
         EXPECT_LT(took, 10) << "Escape stopped the search";
         EXPECT_EQ(w.P().autoLay.Laying, 0);
         EXPECT_EQ(shown, hint) << "the message field tells how to stop";
         EXPECT_NE(w.MessageField(), hint) << "and stops telling once it stopped";
         EXPECT_EQ(LaidCount(w), w.P().pieces.MarkerPieceCount) << "the best lay kept";
         for (const std::string& c : counts) EXPECT_EQ(c, "0") << "the strip during the search";
         for (int16_t k = 1; k <= w.P().pieces.MarkerPieceCount; ++k)
           if (w.Widget(w.Main(), "N", k) && w.Widget(w.Main(), "N", k)->isVisible()) {
             EXPECT_EQ(StockCount(w, k), "0") << "the strip after the search, picture " << k;
           }
         ExpectWhole(w, "stopped");
       }
     }},
    {"at Optimal's pass question the focus is in the typed line: a typed y and Enter runs the pass",
     [](VudoWindow& w) {
       OpenGarment(w);
       w.P().autoLay.SearchSeconds = 0.3f;
       w.P().autoLay.SearchThreads = 1;
       ASSERT_TRUE(w.ChooseMenu("LayoutMnu", "AutoMark"));
       ASSERT_TRUE(w.ClickControl("AutoFrm", "Optimal"));
       ASSERT_EQ(w.P().steps.StepCount, 1) << "the pass question waits";
       EXPECT_EQ(w.Focus(), w.Widget(w.Main(), "Kbd"));
       // Each move over the fabric gives it the focus and the question's
       // line takes it back, after one move as after any number.
       for (const QPoint at : {QPoint(200, 150), QPoint(210, 150), QPoint(220, 160)}) {
         w.MoveOverFabric(at);
         EXPECT_EQ(w.Focus(), w.Widget(w.Main(), "Kbd")) << "after the move to " << at.x() << "," << at.y();
       }
       const int64_t passes = w.P().autoLay.SearchPasses;
       w.Type("y");
       w.Key(Qt::Key_Return);
       EXPECT_EQ(w.P().autoLay.OptimalPassCount, 2) << "the first pass ran and asks for the second";
       EXPECT_NE(w.P().autoLay.SearchPasses, passes);
     }},
    {"Escape puts a piece in hand back into stock, wherever the pointer is",
     [](VudoWindow& w) {
       OpenGarment(w);
       ASSERT_TRUE(w.ClickStock(1));
       ASSERT_NE(Carried(w), 0);
       ASSERT_EQ(StockCount(w, 1), "0");
       QWidget* row = w.Widget(w.Main(), "OpMess");
       QTest::mouseMove(row, row->rect().center());
       w.FocusOn(w.Widget(w.Main(), "Kbd"));
       w.Key(Qt::Key_Escape);
       EXPECT_EQ(Carried(w), 0);
       EXPECT_EQ(LaidCount(w), 0);
       EXPECT_EQ(StockCount(w, 1), "1") << "back in stock";
       ExpectWhole(w, "put back");
     }},
    {"a marker saved from the Marker File window opens again as it was saved, on the screen too",
     [](VudoWindow& w) {
       OpenGarment(w);
       StartLay(w);
       const QImage laid = Fabric(w);
       const float length = w.P().fabric.UsedLength;
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "MakFileMnu"));
       ASSERT_TRUE(w.Visible("MarkFileFrm"));
       ExpectWhole(w, "the marker file window");
       w.AnswerFileDialog("ProTamsu/Marker/Day.Mak");
       ASSERT_TRUE(w.ClickControl("MarkFileFrm", "SaveMarker"));
       ExpectDialogIn(w, "ProTamsu/Marker");
       ASSERT_TRUE(fs::exists(w.Drive() / "ProTamsu/Marker/Day.Mak"));
       w.AnswerBox(QMessageBox::Yes);  // Relay's question: every piece back to stock
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "Relay"));
       ASSERT_EQ(LaidCount(w), 0);
       ASSERT_NE(Fabric(w), laid);
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "MakFileMnu"));
       w.AnswerBox(QMessageBox::Yes);  // the unsaved change is given up
       w.AnswerFileDialog("ProTamsu/Marker/Day.Mak");
       ASSERT_TRUE(w.ClickControl("MarkFileFrm", "LoadMarker"));
       ASSERT_EQ(w.Boxes().size(), 2u);
       EXPECT_EQ(w.Boxes()[1], MessageRecord(w, 15)) << "the question of a changed marker, worded for opening too";
       EXPECT_EQ(LaidCount(w), w.P().pieces.MarkerPieceCount);
       EXPECT_FLOAT_EQ(w.P().fabric.UsedLength, length);
       EXPECT_EQ(Fabric(w), laid) << "the screen as when it was saved";
       EXPECT_NE(w.MainWindow()->windowTitle().toStdString().find("Day.Mak"), std::string::npos)
           << w.MainWindow()->windowTitle().toStdString();
       ExpectWhole(w, "reopened");
     },
     2},  // Relay's question and the changed marker's
    {"a garment loaded after a saved marker leaves neither the title nor the Marker File window with the marker's name",
     [](VudoWindow& w) {
       OpenGarment(w);
       StartLay(w);
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "MakFileMnu"));
       w.AnswerFileDialog("ProTamsu/Marker/Day.Mak");
       ASSERT_TRUE(w.ClickControl("MarkFileFrm", "SaveMarker"));
       ASSERT_NE(w.MainWindow()->windowTitle().toStdString().find("Day.Mak"), std::string::npos);
       PutGarment(w, "Lay4x12");
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "GarFileMnu"));
       w.AnswerFileDialog("ProTamsu/Garment/Lay4x12.Gar");
       ASSERT_TRUE(w.ClickControl("GarFileFrm", "LoadGarPcs"));
       ASSERT_EQ(w.P().pieces.GarmentFilePath.find("Lay4x12"), w.P().pieces.GarmentFilePath.size() - 11);
       const std::string title = w.MainWindow()->windowTitle().toStdString();
       EXPECT_EQ(title.find("Day.Mak"), std::string::npos) << title;
       EXPECT_NE(title.find("Lay4x12.Gar"), std::string::npos) << title;
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "MakFileMnu"));
       ASSERT_TRUE(w.Visible("MarkFileFrm"));
       const std::string caption = w.Window("MarkFileFrm")->windowTitle().toStdString();
       EXPECT_EQ(caption.find("Day.Mak"), std::string::npos) << caption;
       ExpectWhole(w, "the new garment");
     }},
    {"the plot window writes the marker to a plot file, which an HP-GL reader draws",
     [](VudoWindow& w) {
       OpenGarment(w);
       StartLay(w);
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "PlotMnu"));
       ASSERT_TRUE(w.Visible("PlotFrm"));
       ExpectWhole(w, "the plot window");
       w.AnswerFileDialog("ProTamsu/DazEdev/Dora/Day.Plt");
       ASSERT_TRUE(w.ClickControl("PlotFrm", "PltFilName"));
       ExpectDialogIn(w, "ProTamsu/DazEdev/Dora");
       if (w.Form("PlotFrm")->Get("OnlySaveChk").value == 0) {
         ASSERT_TRUE(w.ClickControl("PlotFrm", "OnlySaveChk"));
       }
       ASSERT_TRUE(w.ClickControl("PlotFrm", "MiniMarker"));
       const fs::path plot = w.Drive() / "ProTamsu/DazEdev/Dora/Day.Plt";
       ASSERT_TRUE(fs::exists(plot));
       EXPECT_GT(fs::file_size(plot), 100u);
       EXPECT_EQ(std::system(("hp2xx -q -m pbm -f /dev/null '" + plot.string() + "' >/dev/null 2>&1").c_str()), 0)
           << "hp2xx reads it";
       ExpectWhole(w, "plotted");
     }},
    {"a plot file typed without its extension gets the plot's, and Dora Mold with no mold to plot writes over "
     "no file of the user's and says so",
     [](VudoWindow& w) {
       OpenGarment(w);
       StartLay(w);
       w.P().display.DspSymbolOption = 0;  // no mold line is plotted
       w.Temp().Put("ProTamsu/DazEdev/Dora/Shirt3.Plt", "the user's plot");
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "PlotMnu"));
       w.AnswerFileDialog("ProTamsu/DazEdev/Dora/Shirt3");
       w.AnswerBox(QMessageBox::Yes);  // the existing Shirt3.Plt taken as the plot file
       ASSERT_TRUE(w.ClickControl("PlotFrm", "PltFilName"));
       EXPECT_EQ(w.P().shell.settings.MkPlotFileName, "C:\\ProTamsu\\DazEdev\\Dora\\Shirt3.Plt");
       if (w.Form("PlotFrm")->Get("OnlySaveChk").value == 0) {
         ASSERT_TRUE(w.ClickControl("PlotFrm", "OnlySaveChk"));
       }
       w.AnswerBox(QMessageBox::Ok);
       ASSERT_TRUE(w.ClickControl("PlotFrm", "PlotMold"));
       ASSERT_EQ(w.Boxes().size(), 2u);
       EXPECT_NE(w.Boxes()[0].find("Shirt3.Plt"), std::string::npos) << "the question names the file: " << w.Boxes()[0];
       EXPECT_NE(w.Boxes().back().find(MessageRecord(w, 152)), std::string::npos) << w.Boxes().back();
       EXPECT_EQ(w.Temp().Get(w.Drive() / "ProTamsu/DazEdev/Dora/Shirt3.Plt"), "the user's plot");
       EXPECT_FALSE(fs::exists(w.Drive() / "ProTamsu/DazEdev/Dora/Shirt3")) << "no file without its extension";
       ExpectWhole(w, "nothing plotted");
     },
     2},
    {"the NC window builds the cutter file of the marker and shows its cut paths",
     [](VudoWindow& w) {
       OpenGarment(w);
       StartLay(w);
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "PlotMnu"));
       ASSERT_TRUE(w.ClickControl("PlotFrm", "ModifyNCCut"));
       ASSERT_TRUE(w.Visible("ModNcCutFrm"));
       ExpectWhole(w, "the NC window");
       auto* scale = qobject_cast<QComboBox*>(w.Widget(*w.Form("ModNcCutFrm"), "NcScaleCbl"));
       ASSERT_NE(scale, nullptr);
       EXPECT_EQ(scale->currentText().toStdString(), "100") << "the scale box shows its value";
       const QImage marker = Fabric(w);
       w.AnswerFileDialog("ProTamsu/DazEdev/Day.NC");
       ASSERT_TRUE(w.ClickControl("ModNcCutFrm", "MarkIntoNC"));
       const fs::path nc = w.Drive() / "ProTamsu/DazEdev/Day.NC";
       ASSERT_TRUE(fs::exists(nc));
       std::ifstream in(nc, std::ios::binary);
       const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
       EXPECT_NE(text.find("M0"), std::string::npos) << "the program's end";
       EXPECT_NE(w.Window("ModNcCutFrm")->windowTitle().toStdString().find("Day.NC"), std::string::npos)
           << w.Window("ModNcCutFrm")->windowTitle().toStdString();
       EXPECT_FALSE(DrawnBox(Fabric(w)).isNull()) << "the cut paths are drawn";
       ExpectWhole(w, "built");
     }},
    {"while the fabric view shows the NC cut path, File > Marker File says why it opens nothing",
     [](VudoWindow& w) {
       OpenGarment(w);
       StartLay(w);
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "PlotMnu"));
       ASSERT_TRUE(w.ClickControl("PlotFrm", "ModifyNCCut"));
       ASSERT_TRUE(w.Visible("ModNcCutFrm"));
       w.AnswerFileDialog("ProTamsu/DazEdev/Day.NC");
       ASSERT_TRUE(w.ClickControl("ModNcCutFrm", "MarkIntoNC"));
       ASSERT_NE(w.P().output.ViewNcOption, 0);
       w.AnswerBox(QMessageBox::Ok);
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "MakFileMnu"));
       EXPECT_FALSE(w.Visible("MarkFileFrm"));
       ASSERT_EQ(w.Boxes().size(), 1u);
       EXPECT_NE(w.Boxes().back().find(MessageRecord(w, 163)), std::string::npos) << w.Boxes().back();
       EXPECT_NE(w.Boxes().back().find(MessageRecord(w, 164)), std::string::npos) << w.Boxes().back();
     },
     1},
    {"Minimum Seg of the NC window keeps a knife-up move between two short cuts",
     [](VudoWindow& w) {
       OpenGarment(w);
       StartLay(w);
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "PlotMnu"));
       ASSERT_TRUE(w.ClickControl("PlotFrm", "ModifyNCCut"));
       ASSERT_TRUE(w.Visible("ModNcCutFrm"));
       auto& t = w.P().output.NcCutPath;
       marker::output::ClearNcCutPath(t);
       t.PieceCount = 1, t.Start[2] = t.Start[1], t.Serial[1] = 1;
       const std::vector<marker::output::NcPoint> path = {{0, 0, 0},    {10, 0, 1},    {10, 0.5f, 1}, {10, 1, 0},
                                                          {10, 1.5f, 1}, {10, 10, 1}, {0, 10, 1},    {0, 0, 1}};
       ASSERT_TRUE(marker::output::NcReplacePiecePoints(t, 1, path));
       ASSERT_TRUE(w.ClickControl("ModNcCutFrm", "MinSeg"));
       w.FocusOn(w.Widget(w.Main(), "Kbd"));
       w.Type("1");
       w.Key(Qt::Key_Return);
       w.Type("Y");
       w.Key(Qt::Key_Return);
       EXPECT_EQ(t.Start[2] - t.Start[1], static_cast<int32_t>(path.size()));
       for (size_t k = 0; k < path.size() && t.Start[1] + static_cast<int32_t>(k) < t.Start[2]; ++k) {
         const size_t at = static_cast<size_t>(t.Start[1]) + k;
         EXPECT_EQ(t.Code[at], path[k].Code) << k;
         EXPECT_FLOAT_EQ(t.Y[at], path[k].Y) << k;
       }
       EXPECT_EQ(w.P().output.NcFound.Count, 0) << "the answer Y carried the re-division out";
     }},
    {"SAVE AAMA of the Marker File window writes the marker as a DXF that ezdxf places piece by piece",
     [](VudoWindow& w) {
       OpenGarment(w);
       StartLay(w);
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "MakFileMnu"));
       w.AnswerFileDialog("ProTamsu/Marker/Day.dxf");
       ASSERT_TRUE(w.ClickControl("MarkFileFrm", "SaveAAMAMak"));
       ExpectDialogIn(w, "ProTamsu/Marker");
       const fs::path dxf = w.Drive() / "ProTamsu/Marker/Day.dxf";
       ASSERT_TRUE(fs::exists(dxf));
       const std::string listing = Run("/usr/bin/python3 '" + std::string(PROTAMSU_SOURCE_DIR) +
                                       "/testing/ezdxf_placed.py' '" + dxf.string() + "'");
       if (listing.empty()) GTEST_SKIP() << "no ezdxf";
       EXPECT_NE(listing.find("audit errors 0"), std::string::npos) << listing;
       int inserts = 0;
       for (size_t at = 0; (at = listing.find("insert ", at)) != std::string::npos; ++at) ++inserts;
       EXPECT_EQ(inserts, LaidCount(w)) << listing;
       ExpectWhole(w, "exported");
     }},
    {"the information window opens from its button over the laid marker, whole, its values those of the marker",
     [](VudoWindow& w) {
       OpenGarment(w);
       StartLay(w);
       ASSERT_TRUE(w.ClickToolButton("ParaToolbar", 22));
       ASSERT_TRUE(w.Visible("InfoFrm"));
       ExpectWhole(w, "informed");
       // The efficiency as the status field shows it ("33.11 %").
       auto* efficiency = qobject_cast<QLineEdit*>(w.Widget(*w.Form("InfoFrm"), "iEfficiency"));
       ASSERT_NE(efficiency, nullptr);
       std::string status = UseField(w, 2);
       status = status.substr(0, status.find(' '));
       EXPECT_FALSE(status.empty() || status == "0") << UseField(w, 2);
       EXPECT_NE(efficiency->text().toStdString().find(status), std::string::npos)
           << efficiency->text().toStdString() << " against " << UseField(w, 2);
       // An efficiency typed over it is the one the plot label gives.
       w.Click(efficiency);
       ASSERT_EQ(w.Focus(), efficiency);
       w.Key(Qt::Key_A, Qt::ControlModifier);
       w.Type("99.5");
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "PlotMnu"));
       ASSERT_TRUE(w.Visible("PlotFrm"));
       ASSERT_TRUE(w.Visible("InfoFrm"));
       if (w.Form("PlotFrm")->Get("ModifyLabel").value == 0) {
         ASSERT_TRUE(w.ClickControl("PlotFrm", "ModifyLabel"));
       }
       auto* label = qobject_cast<QLineEdit*>(w.Widget(*w.Form("PlotFrm"), "KbdLabel", 2));
       ASSERT_NE(label, nullptr);
       EXPECT_NE(label->text().toStdString().find(",R=99.5%"), std::string::npos) << label->text().toStdString();
     }},
    {"Info Match of the lattice panel reports each match group, its members as their stock pictures",
     [](VudoWindow& w) {
       OpenGarment(w);
       ASSERT_TRUE(w.ClickToolButton("CmmdToolbar", 16));
       ASSERT_TRUE(w.Visible("LatticeFrm"));
       auto& g = w.P().match;  // one group of the first two kinds, its direction the first ("-")
       g.GroupCount = 1, g.CodeValue[1] = 102, g.Mode[1] = 1, g.EntrySlot[1] = 1, g.EntrySlot[2] = 2;
       auto& m = w.P().pieces;
       int16_t shows[3] = {0, 0, 0};  // the stock picture of kinds 1 and 2
       for (int16_t s = 1; s <= m.AssortLines[static_cast<size_t>(m.CurrentStyleCode)].LinePieceCount; ++s)
         if (const int16_t kind = m.StockSlotOrder(s, m.CurrentStyleCode); kind == 1 || kind == 2) shows[kind] = s;
       w.AnswerBox(QMessageBox::Ok);
       ASSERT_TRUE(w.ClickControl("LatticeFrm", "InfoMatch"));
       ASSERT_FALSE(w.Boxes().empty());
       const std::string want = MessageRecord(w, 40) + "1 , " + MessageRecord(w, 41) + std::to_string(shows[1]) +
                                ", " + std::to_string(shows[2]) + ", " + MessageRecord(w, 42) + "-";
       EXPECT_EQ(w.Boxes().back().substr(0, want.size()), want) << w.Boxes().back();
       EXPECT_EQ(w.BoxTitles().back(), MessageRecord(w, 43));
     },
     1},
    {"with nothing laid (an empty marker, then every piece in stock) the NC window and the prints write no file "
     "and say so, asking for none",
     [](VudoWindow& w) {
       const std::string told = MessageRecord(w, 158);
       for (const bool garment : {false, true}) {
         SCOPED_TRACE(garment ? "pieces in stock" : "empty marker");
         if (garment) OpenGarment(w);
         const size_t dialogs = w.FileDialogs().size(), boxes = w.Boxes().size();
         ASSERT_TRUE(w.ChooseMenu("FileMnu", "PlotMnu"));
         ASSERT_TRUE(w.ClickControl("PlotFrm", "ModifyNCCut"));
         ASSERT_TRUE(w.Visible("ModNcCutFrm"));
         for (const char* button : {"MarkIntoNC", "SaveCutFile"}) {
           w.AnswerBox(QMessageBox::Ok);
           ASSERT_TRUE(w.ClickControl("ModNcCutFrm", button)) << button;
         }
         ASSERT_TRUE(w.ChooseMenu("FileMnu", "PrintMnu"));
         for (const char* button : {"PrintAct", "PracPrint"}) {
           w.AnswerBox(QMessageBox::Ok);
           ASSERT_TRUE(w.ClickControl("PrintFrm", button)) << button;
         }
         EXPECT_EQ(w.FileDialogs().size(), dialogs) << "no file asked for";
         ASSERT_EQ(w.Boxes().size(), boxes + 4);
         for (size_t b = boxes; b < w.Boxes().size(); ++b) EXPECT_NE(w.Boxes()[b].find(told), std::string::npos) << w.Boxes()[b];
       }
     },
     8},
    {"with no printer on the computer the print window says so in Vudo's words, and its prints go to a PDF file",
     [](VudoWindow& w) {
       OpenGarment(w);
       StartLay(w);
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "PrintMnu"));
       ASSERT_TRUE(w.Visible("PrintFrm"));
       auto* printers = qobject_cast<QComboBox*>(w.Widget(*w.Form("PrintFrm"), "PrintCmb"));
       ASSERT_NE(printers, nullptr);
       const std::string only = MessageRecord(w, 153);
       ASSERT_EQ(printers->count(), 1) << "the harness's desk has no printer queue";
       std::string pdfPrinter;  // the PDF file printer in the user's language
       marker::words::RunMarkerWordLoader(w.P(), marker::words::kDomainMakFile, [&] {
         pdfPrinter = marker::words::ReadMarkerWord(w.P(), marker::words::kPdfFileWord);
       });
       EXPECT_EQ(printers->itemText(0).toStdString(), w.Shown(pdfPrinter));
       EXPECT_EQ(w.MessageField(), only);
       EXPECT_NE(only.find("PDF"), std::string::npos) << only;
       EXPECT_TRUE(w.PromptWhole()) << w.MessageField();
       ExpectWhole(w, "the print window");
       // "Practic" prints the marker at full size, page by page, into one file.
       const size_t dialogs = w.FileDialogs().size();
       w.AnswerFileDialog("ProTamsu/practic.pdf");
       ASSERT_TRUE(w.ClickControl("PrintFrm", "PracPrint"));
       const fs::path pdf = w.Drive() / "ProTamsu/practic.pdf";
       ASSERT_TRUE(fs::exists(pdf)) << "the save dialog's file";
       EXPECT_EQ(w.FileDialogs().size(), dialogs + 1) << "one file for the print, not one a page";
       const std::string info = Run("pdfinfo '" + pdf.string() + "' 2>/dev/null");
       const size_t at = info.find("Pages:");
       ASSERT_NE(at, std::string::npos) << "a PDF reader reads it";
       EXPECT_GT(std::atoi(info.c_str() + at + 6), 1) << "every page of the marker in it";
     }},
    {"after a take from the fabric or from stock cancelled by Escape nothing is in hand: a key over empty fabric "
     "changes nothing, over a piece it acts on that piece, drawn at once, undone by UnDo",
     [](VudoWindow& w) {
       OpenGarment(w);
       LayByHand(w, 1, {150, 150});
       LayByHand(w, 2, {320, 150});
       int16_t a = 0, b = 0;
       for (int16_t k = 1; k <= w.P().pieces.MarkerPieceCount; ++k)
         if (w.P().pieces.Piece(k).LaidFlag != 0) (a == 0 ? a : b) = k;
       ASSERT_NE(b, 0);
       const QPoint empty(250, 40);
       const struct {
         const char* name;
         Qt::Key key;
       } kKeys[] = {{"PageUp", Qt::Key_PageUp}, {"Space", Qt::Key_Space}, {"Down", Qt::Key_Down}};
       for (const bool fromStock : {false, true})
         for (const auto& k : kKeys) {
           const std::string c = std::string(fromStock ? "from stock, " : "from the fabric, ") + k.name;
           const auto before = Places(w);
           const QImage shown = Fabric(w);
           if (fromStock) ASSERT_TRUE(w.ClickStock(3)) << c;
           else w.ClickFabric(PieceMiddle(w, a));
           ASSERT_NE(Carried(w), 0) << c;
           w.KeyOnFabric(Qt::Key_Escape);
           ASSERT_EQ(Carried(w), 0) << c;
           w.MoveOverFabric(empty);
           w.KeyOnFabric(k.key);
           EXPECT_EQ(Places(w), before) << c << ": over empty fabric";
           EXPECT_EQ(Fabric(w), shown) << c << ": over empty fabric";
           w.P().pieces.MarkerModified = 0;
           w.MoveOverFabric(PieceMiddle(w, b));
           w.KeyOnFabric(k.key);
           const auto after = Places(w);
           EXPECT_EQ(after[static_cast<size_t>(a - 1)], before[static_cast<size_t>(a - 1)]) << c << ": the piece put back";
           EXPECT_NE(after[static_cast<size_t>(b - 1)], before[static_cast<size_t>(b - 1)]) << c << ": the piece under the pointer";
           EXPECT_NE(w.P().pieces.MarkerModified, 0) << c;
           const QImage drawn = Fabric(w);
           EXPECT_EQ(drawn, Redrawn(w)) << c << ": drawn at once";
           ASSERT_TRUE(w.ChooseMenu("DelStep"));
           EXPECT_EQ(Places(w), before) << c << ": UnDo";
           const QImage undone = Fabric(w);
           EXPECT_EQ(undone, Redrawn(w)) << c << ": UnDo drawn at once";
           // Page Up and Page Down toggle a mirror state of their own, which
           // UnDo leaves: the next take starts from the same state.
           w.P().placing.MirrorKeyOn = w.P().placing.FlipKeyOn = 0;
           ExpectWhole(w, c.c_str());
         }
     }},
    {"Relay answered No and Save Temp from the menu put a piece in hand back first; the working copy holds it in stock",
     [](VudoWindow& w) {
       OpenGarment(w);
       LayByHand(w, 1, {150, 150});
       const fs::path temp = w.Drive() / "ProTamsu/Temp/Temp.Mak";
       ASSERT_TRUE(w.ChooseMenu("SaveTemp"));
       std::ifstream in0(temp, std::ios::binary);
       const std::string clean((std::istreambuf_iterator<char>(in0)), std::istreambuf_iterator<char>());
       ASSERT_FALSE(clean.empty());
       ASSERT_TRUE(w.ClickStock(2));
       ASSERT_NE(Carried(w), 0);
       w.AnswerBox(QMessageBox::No);
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "Relay"));
       EXPECT_EQ(Carried(w), 0) << "Relay, No";
       EXPECT_EQ(StockCount(w, 2), "1");
       EXPECT_EQ(LaidCount(w), 1);
       ASSERT_TRUE(w.ClickStock(2));
       ASSERT_NE(Carried(w), 0);
       ASSERT_TRUE(w.ChooseMenu("SaveTemp"));
       EXPECT_EQ(Carried(w), 0) << "Save Temp";
       EXPECT_EQ(StockCount(w, 2), "1");
       std::ifstream in(temp, std::ios::binary);
       EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), clean);
       ExpectWhole(w, "after Save Temp");
     },
     1},
    {"the length and the efficiency stand whole in sight at the start size, in both modes of the parameter bar",
     [](VudoWindow& w) {
       OpenGarment(w);
       StartLay(w);
       for (const int16_t mode : {0, 24, 25}) {
         if (mode != 0) {
           ASSERT_TRUE(w.ClickToolButton("ParaToolbar", mode)) << mode;
         }
         const std::string m = "mode button " + std::to_string(mode);
         QWidget* use = w.Widget(w.Main(), "UseMess");
         ASSERT_NE(use, nullptr);
         EXPECT_TRUE(use->isVisible()) << m;
         EXPECT_TRUE(w.Whole(use)) << m;
         EXPECT_TRUE(w.Uppermost(use)) << m;
         const QRect inWindow(use->mapTo(w.MainWindow(), QPoint(0, 0)), use->size());
         EXPECT_TRUE(w.MainWindow()->rect().contains(inWindow)) << m;
         EXPECT_NE(UseField(w, 1), "") << m << ": the length";
         if (mode != 25) {
           EXPECT_NE(UseField(w, 2).find('%'), std::string::npos) << m << ": the efficiency";
         }
         // No button under the fields.
         QWidget* bar = w.Widget(w.Main(), "ParaToolbar");
         for (QWidget* b : bar->findChildren<QWidget*>())
           if (b->property("protamsuButton").isValid() && b->isVisible()) {
             EXPECT_FALSE(QRect(b->mapTo(bar, QPoint(0, 0)), b->size()).intersects(QRect(use->mapTo(bar, QPoint(0, 0)), use->size())))
                 << m << ": button " << b->property("protamsuButton").toInt();
           }
       }
     }},
    {"Rotate ticked in the garment window asks the loading angle; the typed angle shows in its caption, whole",
     [](VudoWindow& w) {
       PutGarment(w, "Lay4x12");
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "GarFileMnu"));
       // A click on the box's blank end, past its caption, ticks it as a click on the caption would.
       QWidget* rot = w.Widget(*w.Form("GarFileFrm"), "Rot90");
       ASSERT_NE(rot, nullptr);
       w.Click(rot, {rot->width() - 3, rot->height() / 2});
       EXPECT_EQ(w.P().shell.settings.LoadRotateFlag, 1);
       EXPECT_EQ(w.P().steps.MarkerCommandKeyword, "LoadRotAng") << "the tick asks for the angle";
       EXPECT_TRUE(w.PromptWhole()) << w.MessageField();
       w.FocusOn(w.Widget(w.Main(), "Kbd"));
       w.Type("45");
       w.Key(Qt::Key_Return);
       EXPECT_EQ(w.P().shell.settings.LoadRotation, 45);
       auto* box = qobject_cast<QAbstractButton*>(w.Widget(*w.Form("GarFileFrm"), "Rot90"));
       ASSERT_NE(box, nullptr);
       // "Rotate 45", "旋轉45度": the word whole, the angle after it.
       const std::string caption = box->text().toStdString();
       EXPECT_NE(caption.find("45"), std::string::npos) << caption;
       EXPECT_TRUE(QString::fromStdString(caption).toUtf8().toStdString() == caption &&
                   caption.find("\xEF\xBF\xBD") == std::string::npos)
           << "no broken character: " << caption;
       EXPECT_EQ(caption.rfind(w.language() == VudoWindow::Chinese ? "旋轉45度" : "Rotate 45", 0), 0u) << caption;
       ExpectWhole(w, "the angle typed");
       w.AnswerFileDialog("ProTamsu/Garment/Lay4x12.Gar");
       ASSERT_TRUE(w.ClickControl("GarFileFrm", "LoadGarPcs"));
       ASSERT_TRUE(w.ChooseEntry("GarFileFrm", "CodeCmb", "M"));
       ASSERT_TRUE(w.ChooseEntry("GarFileFrm", "AssortCmb", "1"));
       ASSERT_TRUE(w.ClickControl("GarFileFrm", "AssortmentNo"));
       ExpectStockWhole(w);
       ExpectWhole(w, "loaded turned");
     }},
};

class VudoDayTest : public ::testing::TestWithParam<VudoWindow::Language> {};

TEST_P(VudoDayTest, EachStepOfTheDayAsTheUserDoesAndSeesIt) {
  RunWindowCases(GetParam(), kCases);
}

INSTANTIATE_TEST_SUITE_P(Languages, VudoDayTest, ::testing::Values(VudoWindow::English, VudoWindow::Chinese),
                         LanguageName);

}  // namespace
