// Vudo in the real window, as a marker maker meets it: each row of the
// table is something the user must see or be able to do, driven through
// Qt's own events on the offscreen window system and read back from the
// widgets, in English and in Chinese.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QToolButton>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "marker/app/tests/real_window.h"
#include "marker/command/engine.h"
#include "marker/shell/stock_panel.h"
#include "marker/view/numeric.h"
#include "marker/words/words.h"
#include "platform/printer.h"
#include "platform/qt/form_check.h"
#include "testing/fifo_release.h"
#include "testing/marker_windows.h"

namespace {

using namespace marker::app::testing;
namespace ui = platform::ui;

// The longest text of a word-file source, as bytes.
std::string LongestText(const std::string& source) {
  return protamsu::testing::LongestWordText(std::string(PROTAMSU_SOURCE_WORDS) + "/" + source);
}

// Every bar spans the window's client area, the parameter toolbar's last
// button lies whole on the screen, and the fabric view fills the window's
// width with its ruler drawn at its foot.
void ExpectWholeWindow(VudoWindow& w, const char* when) {
  SCOPED_TRACE(when);
  w.Settle();
  QWidget* client = w.App().qt.ClientOf(w.Main());
  const int width = client->width();
  for (const char* bar : {"CmmdToolbar", "ParaToolbar", "PssToolbar", "FabricHScroll", "oViewScroll", "ArrPcs"}) {
    QWidget* b = w.Widget(w.Main(), bar);
    ASSERT_NE(b, nullptr) << bar;
    if (!b->isVisible()) continue;
    EXPECT_EQ(b->x(), 0) << bar;
    EXPECT_GE(b->width(), width) << bar << " in a client " << width << " wide";
  }
  ui::Control& para = w.Main().Get("ParaToolbar");
  int16_t last = static_cast<int16_t>(para.buttons.size());
  while (last > 1 && (para.Button(last).style == ui::ToolButton::Separator || !para.Button(last).visible)) --last;
  QToolButton* lastButton = nullptr;
  for (QToolButton* b : w.Widget(w.Main(), "ParaToolbar")->findChildren<QToolButton*>())
    if (b->property("protamsuButton").toInt() == last) lastButton = b;
  ASSERT_NE(lastButton, nullptr);
  // Whole on the bar, or in the menu of the button at the bar's end.
  bool reachable = lastButton->isVisible() && w.Whole(lastButton);
  if (!reachable)
    if (auto* more = w.Widget(w.Main(), "ParaToolbar")->findChild<QToolButton*>("protamsuMore");
        more && more->isVisible() && w.Whole(more)) {
      emit more->menu()->aboutToShow();
      for (QAction* a : more->menu()->actions()) reachable = reachable || a->data().toInt() == last;
    }
  EXPECT_TRUE(reachable) << "button " << last << " of the parameter toolbar";
  // The typed line lies under no button of its row, and the prompt field
  // ends where the line's picture begins.
  QWidget* pss = w.Widget(w.Main(), "PssToolbar");
  const QRect line = w.Widget(w.Main(), "Kbd")->geometry();
  for (QToolButton* b : pss->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
    if (b->isVisible()) {
      EXPECT_FALSE(b->geometry().intersects(line)) << "button " << b->property("protamsuButton").toInt();
    }
  EXPECT_TRUE(w.Whole(w.Widget(w.Main(), "Kbd"))) << "the typed line";
  EXPECT_LE(w.Widget(w.Main(), "OpMess")->geometry().right(), w.Widget(w.Main(), "KBPict")->x());
  QWidget* fabric = w.Widget(w.Main(), "FabricPict");
  EXPECT_GE(fabric->width(), width - w.Widget(w.Main(), "FabricVScroll")->width());
  EXPECT_EQ(w.App().fabric.Width(), fabric->width()) << "the picture follows its view";
  const QImage shown = w.Picture("FabricPict");
  const int32_t vb = marker::view::MkPenColour(w.P(), 11);  // &H00BBGGRR
  const QRgb ruler = qRgb(vb & 0xFF, (vb >> 8) & 0xFF, (vb >> 16) & 0xFF);
  int ticks = 0;
  for (int x = 0; x < shown.width(); ++x)
    if ((shown.pixel(x, shown.height() - 5) | 0xFF000000) == ruler) ++ticks;
  EXPECT_GT(ticks, shown.width() / 40) << "the ruler along the whole fabric view";
}

// The pixels of a PDF's first page that are not white, as pdftoppm (a real
// PDF reader) renders it at 36 dots to the inch; -1 when it cannot read it.
int InkedPixels(const std::filesystem::path& pdf) {
  const std::string out = pdf.string() + ".page";
  const std::string cmd =
      "pdftoppm -r 36 -f 1 -l 1 -singlefile -gray '" + pdf.string() + "' '" + out + "' 2>/dev/null";
  if (std::system(cmd.c_str()) != 0) return -1;
  std::ifstream in(out + ".pgm", std::ios::binary);
  std::string magic;
  int w = 0, h = 0, max = 0;
  in >> magic >> w >> h >> max;
  in.get();
  int inked = 0;
  for (int i = 0; i < w * h; ++i) inked += in.get() < 200;
  return magic == "P5" ? inked : -1;
}

// Chooses an entry of a combo box of a window as the user does: the list
// opens and the entry is clicked.
bool ChooseEntry(VudoWindow& w, const char* form, const char* combo, const QString& entry) {
  auto* box = qobject_cast<QComboBox*>(w.Widget(*w.Form(form), combo));
  if (!box) return false;
  const int i = box->findText(entry);
  if (i < 0) return false;
  box->setCurrentIndex(i);
  emit box->activated(i);
  w.Settle();
  return true;
}

using Case = WindowCase;

const Case kCases[] = {
    {"the longest prompt shows whole in the message field or its tip",
     [](VudoWindow& w) {
       const std::string longest =
           LongestText(w.language() == VudoWindow::Chinese ? "cMakCtxt.txt" : "eMakCtxt.txt");
       ASSERT_GT(longest.size(), 40u);
       marker::command::MarkerStepTable& s = w.P().steps;
       s.StepCount = 1;
       s.CurrentStep = 1;
       s.Prompt[1] = longest;
       marker::command::RefreshMarkerPrompt(w.P());
       EXPECT_EQ(w.MessageField(), "1' " + w.Shown(longest));
       EXPECT_TRUE(w.PromptWhole()) << w.MessageField();
     }},
    {"maximized and restored, every bar spans the window and the fabric view is drawn whole",
     [](VudoWindow& w) {
       ExpectWholeWindow(w, "as started");
       w.MainWindow()->showMaximized();
       w.Settle();
       EXPECT_EQ(w.Main().windowState, ui::WindowState::Maximized);
       EXPECT_GT(w.App().qt.ClientOf(w.Main())->width(), 800);
       ExpectWholeWindow(w, "maximized");
       w.MainWindow()->showNormal();
       w.Settle();
       EXPECT_EQ(w.Main().windowState, ui::WindowState::Normal);
       ExpectWholeWindow(w, "restored");
     }},
    {"carrying a piece, the prompt names the keys that turn, push and mirror it, whole",
     [](VudoWindow& w) {
       w.P().pieces.CurrentStyleCode = 1;  // a piece of the first style is carried
       marker::shell::ShowStockHint102(w.P());
       const std::string shown = w.MessageField();
       const bool chinese = w.language() == VudoWindow::Chinese;
       for (const char* key : {"PgUp", "PgDn"}) EXPECT_NE(shown.find(key), std::string::npos) << shown;
       EXPECT_NE(shown.find(chinese ? "空白鍵" : "Space"), std::string::npos) << shown;
       EXPECT_NE(shown.find(chinese ? "方向鍵" : "arrows"), std::string::npos) << shown;
       EXPECT_TRUE(w.PromptWhole()) << shown;
     }},
    {"the parameter toolbar's information button, clicked where the screen shows it, opens the information "
     "window whole and closes it, at every window size and in both modes of the bar",
     [](VudoWindow& w) {
       const struct {
         const char* size;
         std::function<void(QWidget*)> make;
       } kSizes[] = {
           {"as started", [](QWidget*) {}},
           {"maximized", [](QWidget* m) { m->showMaximized(); }},
           {"small", [](QWidget* m) { m->showNormal(), m->resize(660, 500); }},
       };
       for (int16_t mode : {24, 25})
         for (const auto& size : kSizes) {
           SCOPED_TRACE(std::string(size.size) + ", mode button " + std::to_string(mode));
           size.make(w.MainWindow());
           w.Settle();
           ASSERT_TRUE(w.ClickToolButton("ParaToolbar", mode));
           ASSERT_TRUE(w.ClickToolButton("ParaToolbar", 22)) << "the button lies whole and uppermost";
           ASSERT_TRUE(w.Visible("InfoFrm"));
           for (const std::string& fault : platform::qt::FormFaults(w.App().qt, *w.Form("InfoFrm"))) ADD_FAILURE() << fault;
           const std::string shown = w.Shown(w.Form("InfoFrm")->caption);
           EXPECT_EQ(w.Window("InfoFrm")->windowTitle().toStdString(), shown);
           ASSERT_TRUE(w.ClickToolButton("ParaToolbar", 22));
           EXPECT_EQ(w.Form("InfoFrm"), nullptr) << "a second click closes it";
         }
     }},
    {"the overview shows the laid marker, and the turn palette the part of a carried piece under it",
     [](VudoWindow& w) {
       // Pixels of a picture not of its background (its first pixel).
       auto drawn = [](const QImage& picture) {
         int n = 0;
         for (int y = 0; y < picture.height(); ++y)
           for (int x = 0; x < picture.width(); ++x) n += picture.pixel(x, y) != picture.pixel(0, 0);
         return n;
       };
       LayShirt(w);
       EXPECT_GT(drawn(w.Picture("oView")), 100) << "the laid pieces in the overview";
       // A piece picked up, the bar set to its tool mode, and the piece
       // carried under the palette at the fabric view's top left corner.
       marker::Program& p = w.P();
       const marker::files::MarkerPiece& mp = p.pieces.Piece(1);
       const QPoint centre = w.FabricPixel((mp.PlacedXMin + mp.PlacedXMax) / 2, (mp.PlacedYMin + mp.PlacedYMax) / 2);
       w.MoveOverFabric(centre);
       w.ClickFabric(centre);
       ASSERT_EQ(p.pieces.CurrentMarkerPiece, 1);
       ASSERT_TRUE(w.ClickToolButton("ParaToolbar", 25));
       ASSERT_EQ(p.steps.CarryState, 1);
       ASSERT_TRUE(w.Main().Get("RtMr").visible);
       const QImage before = w.Picture("RtMr");
       w.MoveOverFabric(QPoint(60, 80));
       w.MoveOverFabric(QPoint(64, 90));
       const QImage under = w.Picture("RtMr");
       ASSERT_EQ(under.size(), before.size());
       int differ = 0;
       for (int y = 0; y < under.height(); ++y)
         for (int x = 0; x < under.width(); ++x) differ += under.pixel(x, y) != before.pixel(x, y);
       EXPECT_GT(differ, 20) << "the carried outline drawn on the palette";
       w.KeyOnFabric(Qt::Key_Escape);
     }},
    {"the print window prints to a PDF file, which a PDF reader shows",
     [](VudoWindow& w) {
       // A marker with a piece laid: with nothing laid nothing is printed.
       LayShirt(w);
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "PrintMnu"));
       ASSERT_TRUE(w.Visible("PrintFrm"));
       std::string pdfPrinter;  // the PDF file printer in the user's language
       marker::words::RunMarkerWordLoader(w.P(), marker::words::kDomainMakFile, [&] {
         pdfPrinter = marker::words::ReadMarkerWord(w.P(), marker::words::kPdfFileWord);
       });
       ASSERT_TRUE(ChooseEntry(w, "PrintFrm", "PrintCmb", QString::fromStdString(w.Shown(pdfPrinter))));
       EXPECT_EQ(w.App().printer.Device().DeviceName, platform::kPdfFilePrinter);
       w.AnswerFileDialog("ProTamsu/mini.pdf");
       ASSERT_TRUE(w.ClickControl("PrintFrm", "PrintAct"));
       const std::filesystem::path pdf = w.Drive() / "ProTamsu/mini.pdf";
       ASSERT_TRUE(std::filesystem::exists(pdf)) << "the save dialog's file";
       EXPECT_GT(InkedPixels(pdf), 100) << "the fabric and its rulers on the page";
     }},
    {"a fifo chosen as the plot of LOAD Pcs or LOAD HPGL is refused at once, the message naming it",
     [](VudoWindow& w) {
       const std::filesystem::path fifo = w.Drive() / "ProTamsu/Fifo.plt";
       ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
       protamsu::testing::FifoRelease release(fifo.string());
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "MakFileMnu"));
       for (const char* button : {"LoadHPGL", "LoadHPGLDraw"}) {
         SCOPED_TRACE(button);
         const size_t before = w.Boxes().size();
         w.AnswerFileDialog("ProTamsu/Fifo.plt");
         const auto start = std::chrono::steady_clock::now();
         EXPECT_TRUE(w.ClickControl("MarkFileFrm", button));
         EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
         ASSERT_EQ(w.Boxes().size(), before + 1);
         EXPECT_NE(w.Boxes().back().find("Fifo.plt"), std::string::npos) << w.Boxes().back();
       }
     },
     2},
};

class VudoRealWindowTest : public ::testing::TestWithParam<VudoWindow::Language> {};

TEST_P(VudoRealWindowTest, TheUserSeesAndDoesWhatEachCaseNames) {
  RunWindowCases(GetParam(), kCases);
}

INSTANTIATE_TEST_SUITE_P(Languages, VudoRealWindowTest, ::testing::Values(VudoWindow::English, VudoWindow::Chinese),
                         LanguageName);

}  // namespace
