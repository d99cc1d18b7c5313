// Tamsu in the real window, as a pattern maker meets it: each row of the
// table is something the user must see or be able to do, driven through Qt's
// own mouse and key events on the offscreen window system and read back from
// the widgets, in English and in Chinese.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cad/app/tests/real_window.h"
#include "cad/command/command.h"
#include "cad/command/command_state.h"
#include "cad/grading/grading_state.h"
#include "cad/shell/menus.h"
#include "cad/shell/message_toolbar.h"
#include "cad/shell/tool_forms.h"
#include "cad/command/command.h"
#include "cad/geomutil/text_store.h"
#include "cad/store/element_store.h"
#include "cad/store/size_cache.h"
#include "cad/store/store_debug.h"
#include "cad/words/words.h"
#include "platform/printer.h"
#include "testing/tablet_line.h"

namespace {

using protamsu::testing::CanonicalLine;
using protamsu::testing::SendOnceSetUp;
using tamsu::app::testing::RealWindow;
namespace ui = platform::ui;

bool HasNonAscii(const std::string& s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// "n' text": the prompt of step n, in the user's language.
std::string StepOf(const std::string& shown) {
  const size_t mark = shown.find("' ");
  return mark == std::string::npos ? std::string() : shown.substr(0, mark);
}
std::string TextOf(const std::string& shown) {
  const size_t mark = shown.find("' ");
  return mark == std::string::npos ? shown : shown.substr(mark + 2);
}

// A prompt the user can read: the step's number and a text of the language.
void ExpectPrompt(RealWindow& w, const std::string& shown, const std::string& step) {
  EXPECT_EQ(StepOf(shown), step) << shown;
  const std::string text = TextOf(shown);
  EXPECT_FALSE(text.empty()) << shown;
  if (w.language() == RealWindow::Chinese) EXPECT_TRUE(HasNonAscii(text)) << shown;
  else EXPECT_FALSE(HasNonAscii(text)) << shown;
}

void StartSingleSegment(RealWindow& w) {
  ASSERT_TRUE(w.ChooseMenu("PatMnu", "SegMnu"));
  ASSERT_TRUE(w.ClickControl("SegFrm", "SingleSgm"));
}

// "Back" on layer 7 in S, M and L (8, 10 and 12 wide): S and L kept in the
// size cache, M current and drawn last, not set aside yet (as an edit after
// a regrade leaves it).
void DrawGradedBack(RealWindow& w) {
  namespace store = tamsu::store;
  tamsu::Program& p = w.P();
  auto& t = p.sizeTable;
  t.SizeNames = {"S", "M", "L"};
  t.SizeCount = 3;
  t.BaseSize = t.CurrentSize = 2;
  tamsu::command::SelectLayer(p, 7, 0);
  auto& texts = p.geomutil.Texts;
  const float name = texts.TextStoreCount + 1;
  tamsu::geomutil::WriteTextRecord(p, name, "Back");
  texts.TextStoreCount = name;
  store::LayerTable& lt = p.layers;
  store::ElementStore& s = p.store;
  for (const int16_t size : {int16_t{1}, int16_t{3}, int16_t{2}}) {
    t.CurrentSize = size;
    lt.LayerObjectFirst[7] = lt.LayerObjectLast[7] = lt.LayerObjectCounter[7] = 0;
    const float wide = 6.0f + 2.0f * static_cast<float>(size);
    store::BeginObject(p, store::KindPiece);
    const int16_t h = s.CurrentObject;
    s.ElemX[store::ServiceElement(s, h, 4)] = name;
    const float corners[5][2] = {{0, 0}, {wide, 0}, {wide, 4}, {0, 4}, {0, 0}};
    for (int16_t k = 0; k < 5; ++k) {
      float code = k == 0 ? 0.0f : 2.0f;
      const int16_t e = store::AddObjectVertex(p, store::ElemOutlineVertex, corners[k][0], corners[k][1], code, 0);
      s.ElemNumber[e] = static_cast<int16_t>(k % 4 + 1);
    }
    const int16_t s1 = store::ServiceElement(s, h, 1), s2 = store::ServiceElement(s, h, 2), s3 = store::ServiceElement(s, h, 3);
    s.ElemX[h] = 0, s.ElemY[h] = wide, s.ElemX[s1] = 0, s.ElemY[s1] = 4;
    s.ElemX[s3] = 1, s.ElemY[s3] = 2, s.ElemX[s2] = wide - 1, s.ElemY[s2] = 2;
    s.CurrentObject = 0;
    if (size != 2) store::SwapSizeGeometry(p, 1);
  }
}

void StartCircleByRadius(RealWindow& w) {
  ASSERT_TRUE(w.ChooseMenu("PatMnu", "CirMnu"));
  ASSERT_TRUE(w.ClickControl("CirFrm", "RadCnt"));
}

// The longest text of the word-file sources the command prompts come from
// ("number "text"" lines), as bytes.
std::string LongestPrompt(RealWindow::Language language) {
  std::string longest;
  for (const char* source : {"Ann", "Geo", "Mark", "Pcs", "Pdg", "Wks"}) {
    const std::string text = protamsu::testing::LongestWordText(std::string(PROTAMSU_SOURCE_WORDS) + "/" +
                                                                (language == RealWindow::Chinese ? "c" : "e") +
                                                                source + ".txt");
    if (text.size() > longest.size()) longest = text;
  }
  return longest;
}

// Every bar spans the main window's client area, each toolbar's last button
// can be reached (whole on its bar or in the menu at the bar's end), and the
// drawing area reaches the window's right edge with its raster as large as
// the picture shown.
void ExpectWholeWindow(RealWindow& w, const char* when) {
  SCOPED_TRACE(when);
  w.Settle();
  QWidget* client = w.App().qt.ClientOf(w.Main());
  const int width = client->width();
  for (const char* name : {"CmmdToolbar", "ParaToolbar", "MessToolbar", "KbdToolbar"}) {
    SCOPED_TRACE(name);
    QWidget* bar = w.Widget(w.Main(), name);
    ASSERT_NE(bar, nullptr);
    if (!bar->isVisible()) continue;
    EXPECT_EQ(bar->x(), 0);
    EXPECT_GE(bar->width(), width) << "in a client " << width << " wide";
    ui::Control& model = w.Main().Get(name);
    int16_t last = static_cast<int16_t>(model.buttons.size());
    while (last > 1 && (model.Button(last).style == ui::ToolButton::Separator || !model.Button(last).visible)) --last;
    QToolButton* lastButton = nullptr;
    for (QToolButton* b : bar->findChildren<QToolButton*>())
      if (b->property("protamsuButton").toInt() == last) lastButton = b;
    ASSERT_NE(lastButton, nullptr);
    bool reachable = lastButton->isVisible() && w.Whole(lastButton);
    if (!reachable)
      if (auto* more = bar->findChild<QToolButton*>("protamsuMore"); more && more->isVisible() && w.Whole(more)) {
        emit more->menu()->aboutToShow();
        for (QAction* a : more->menu()->actions()) reachable = reachable || a->data().toInt() == last;
      }
    EXPECT_TRUE(reachable) << "button " << last;
  }
  QWidget* cad = w.Widget(w.Main(), "CadPict");
  ASSERT_NE(cad, nullptr);
  const QRect inClient(cad->mapTo(client, QPoint(0, 0)), cad->size());
  QWidget* vs = w.Widget(w.Main(), "CadPictVScroll");
  const int scroll = vs && vs->isVisible() ? vs->width() : 0;
  EXPECT_GE(inClient.right() + 1 + scroll, width) << "the drawing area reaches the window's edge";
  EXPECT_TRUE(w.Whole(cad)) << "the drawing area";
  EXPECT_EQ(w.App().drawing.Width(), cad->width()) << "the raster follows its view";
  const QImage shown = w.Drawing();
  EXPECT_EQ(shown.size(), cad->size()) << "the picture fills its view";
}

// A 24-bit Windows bitmap as the saved picture holds it: its size and its
// pixels, top row first, as 0xRRGGBB; empty when the file is no such bitmap.
struct Bitmap {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
};
Bitmap ReadBitmap(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto u32 = [&](size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
  };
  Bitmap m;
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || (u32(28) & 0xFFFF) != 24) return m;
  const int w = static_cast<int>(u32(18)), h = static_cast<int>(u32(22));
  const size_t row = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3}, at = u32(10);
  if (w <= 0 || h <= 0 || b.size() < at + row * static_cast<size_t>(h)) return m;
  m.width = w, m.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t o = at + row * static_cast<size_t>(h - 1 - y) + static_cast<size_t>(x) * 3;
      m.pixels.push_back(static_cast<uint32_t>(static_cast<unsigned char>(b[o + 2])) << 16 |
                         static_cast<uint32_t>(static_cast<unsigned char>(b[o + 1])) << 8 |
                         static_cast<uint32_t>(static_cast<unsigned char>(b[o])));
    }
  return m;
}

// What the real image tool makes of a file: "width height format".
std::string Identified(const std::filesystem::path& file) {
  const std::string out = file.string() + ".id";
  const std::string command = "identify -format '%w %h %m' '" + file.string() + "' > '" + out + "' 2>/dev/null";
  if (std::system(command.c_str()) != 0) return "";
  std::ifstream in(out);
  std::string text;
  std::getline(in, text);
  return text;
}

// The print window with a drawn segment, its picture sized w x h pixels
// through "Picture Size" (height first, in screen points).
void PreparePicture(RealWindow& w, int width, int height) {
  StartSingleSegment(w);
  w.ClickDrawing({40, 40});
  w.ClickDrawing({400, 300});
  w.Key(Qt::Key_Escape);
  ASSERT_TRUE(w.ChooseMenu("FileMnu", "PrintMnu"));
  ASSERT_TRUE(w.ClickControl("PrintFrm", "InputPictLw"));
  for (int side : {height, width}) {
    w.Type(std::to_string(side));
    w.Key(Qt::Key_Return);
  }
}

struct Case {
  const char* fault;
  std::function<void(RealWindow&)> run;
  size_t boxes = 0;  // the questions the case answers; any other box is a fault
};

const Case kCases[] = {
    {"maximized and restored, every bar spans the window and the drawing area is drawn whole",
     [](RealWindow& w) {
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
    {"the longest prompt shows whole in the message field or its tip",
     [](RealWindow& w) {
       const std::string longest = LongestPrompt(w.language());
       ASSERT_GT(longest.size(), 40u);
       w.P().command.display.StatusPrompt = "1' " + longest;
       tamsu::command::ShowPromptDisplay(w.P());
       EXPECT_EQ(w.MessageField(), "1' " + w.Shown(longest));
       EXPECT_TRUE(w.PromptWhole()) << w.MessageField();
     }},
    {"every step of a segment shows its prompt, and it changes with the step",
     [](RealWindow& w) {
       StartSingleSegment(w);
       const std::string first = w.MessageField();
       ExpectPrompt(w, first, "1");
       w.ClickDrawing({120, 90});
       const std::string second = w.MessageField();
       ExpectPrompt(w, second, "2");
       EXPECT_NE(TextOf(second), TextOf(first));
       EXPECT_EQ(w.PromptList(), (std::vector<std::string>{first, second})) << "the list of all the steps";
       const QImage before = w.Drawing();
       w.ClickDrawing({260, 150});
       EXPECT_NE(w.Drawing(), before) << "the segment was drawn";
       EXPECT_EQ(w.MessageField(), first) << "the command goes on from step 1";
     }},
    {"a circle by a typed radius prompts for the radius, then for the centre",
     [](RealWindow& w) {
       StartCircleByRadius(w);
       ExpectPrompt(w, w.MessageField(), "1");
       EXPECT_EQ(w.Focus(), w.Widget(w.Main(), "Kbd")) << "a typed step takes the command line";
       w.Type("25");
       w.Key(Qt::Key_Return);
       ExpectPrompt(w, w.MessageField(), "2");
       const QImage before = w.Drawing();
       w.ClickDrawing({200, 160});
       EXPECT_NE(w.Drawing(), before) << "the circle was drawn";
     }},
    {"Escape in the command line ends the command",
     [](RealWindow& w) {
       StartCircleByRadius(w);
       ASSERT_EQ(w.Focus(), w.Widget(w.Main(), "Kbd"));
       w.Key(Qt::Key_Escape);
       EXPECT_EQ(w.MessageField(), "");
       EXPECT_EQ(w.P().command.record.StepCount, 0);
     }},
    {"Escape in the drawing area ends the command",
     [](RealWindow& w) {
       StartSingleSegment(w);
       w.ClickDrawing({120, 90});
       w.FocusOn(w.Widget(w.Main(), "CadPict"));
       w.Key(Qt::Key_Escape);
       EXPECT_EQ(w.MessageField(), "");
       EXPECT_EQ(w.P().command.record.StepCount, 0);
     }},
    {"Escape right after a palette button ends the command, wherever the focus went",
     [](RealWindow& w) {
       StartSingleSegment(w);
       w.Key(Qt::Key_Escape);
       EXPECT_EQ(w.MessageField(), "") << "focus on " << w.Focus()->metaObject()->className();
       EXPECT_EQ(w.P().command.record.StepCount, 0);
     }},
    {"End Command ends the command",
     [](RealWindow& w) {
       StartSingleSegment(w);
       ClickToolbarButton(w, "KbdToolbar", 35);
       EXPECT_EQ(w.MessageField(), "");
       EXPECT_EQ(w.P().command.record.StepCount, 0);
     }},
    {"the help of a repeating command tells how it ends as it does end: End Command or Esc",
     [](RealWindow& w) {
       ASSERT_TRUE(w.ChooseMenu("PatMnu", "SegMnu"));
       ASSERT_TRUE(w.ChooseMenu("Helps"));
       ASSERT_TRUE(w.Visible("Hp"));
       ASSERT_TRUE(w.ClickControl("SegFrm", "SingleSgm"));
       const std::string note = RealWindow::TextShown(w.Widget(*w.Form("Hp"), "Textnb"));
       EXPECT_NE(note.find("Esc"), std::string::npos) << note;
       EXPECT_EQ(note.find(w.language() == RealWindow::Chinese ? "\xE5\x8F\xB3\xE9\x8D\xB5" : "right click"),
                 std::string::npos)
           << "a right click opens the snap pop-up: " << note;
       EXPECT_EQ(w.MessageField(), "") << "in help mode the command is explained, not run";
     }},
    {"a right click at a point step opens the snap pop-up and the command goes on",
     [](RealWindow& w) {
       StartSingleSegment(w);
       w.ClickDrawing({120, 90});
       const std::string prompt = w.MessageField();
       w.ClickDrawing({200, 120}, Qt::RightButton);
       EXPECT_TRUE(w.Visible("SnapFrm"));
       EXPECT_EQ(w.MessageField(), prompt);
       EXPECT_EQ(w.P().command.record.CurrentStep, 2);
     }},
    {"zoom in and zoom out ask for a click at the centre",
     [](RealWindow& w) {
       for (int16_t button : {21, 22}) {
         ClickToolbarButton(w, "ParaToolbar", button);
         const std::string prompt = w.MessageField();
         ExpectPrompt(w, prompt, "1");
         const std::string zoom = w.PanelText("XYMess", 2);
         w.ClickDrawing({200, 150});
         EXPECT_EQ(w.MessageField(), "") << button;
         EXPECT_NE(w.PanelText("XYMess", 2), zoom) << "the zoom shown (button " << button << ")";
       }
     }},
    {"the keyboard toolbar's zoom button frames a picture copy and leaves the view; the parameter toolbar's zooms; with six copies open the frame zooms",
     [](RealWindow& w) {
       const auto frame = [&](const char* toolbar, int16_t button) {
         ClickToolbarButton(w, toolbar, button);
         w.ClickDrawing({300, 200});
         w.ClickDrawing({420, 280});
       };
       const std::string home = w.PanelText("XYMess", 2);
       for (int k = 1; k <= 6; ++k) {
         frame("KbdToolbar", 31);
         const std::string copy = "CpyPictFrm" + std::to_string(k);
         ASSERT_TRUE(w.Visible(copy)) << copy;
         EXPECT_EQ(w.PanelText("XYMess", 2), home) << "the view stays (copy " << k << ")";
         EXPECT_EQ(w.MessageField(), "");
         if (k == 1) {
           frame("ParaToolbar", 19);
           EXPECT_NE(w.PanelText("XYMess", 2), home) << "the parameter toolbar's frame zooms";
           EXPECT_FALSE(w.Visible("CpyPictFrm2"));
           ClickToolbarButton(w, "ParaToolbar", 26);  // the home view again
           ASSERT_EQ(w.PanelText("XYMess", 2), home);
         }
       }
       frame("KbdToolbar", 31);
       EXPECT_NE(w.PanelText("XYMess", 2), home) << "with six copies open the frame zooms";
       EXPECT_FALSE(w.Visible("CpyPictFrm7"));
     }},
    {"the drafting palettes open from their menus with every label whole",
     [](RealWindow& w) {
       const struct { const char *menu, *item, *form; } kPalettes[] = {
           {"GeoMnu", "PtMnu", "PtFrm"},      {"GeoMnu", "LnMnu", "LnCrFrm"},    {"PatMnu", "SegMnu", "SegFrm"},
           {"PatMnu", "CirMnu", "CirFrm"},    {"PatMnu", "ArcMnu", "ArcFrm"},    {"PatMnu", "CrvMnu", "CrvFrm"},
           {"PatMnu", "DelEleMnu", "DelEleFrm"}, {"AnnoMnu", "DimMnu", "DimFrm"}, {"AnnoMnu", "TextMnu", "TextFrm"},
           {"AnnoMnu", "HatchMnu", "HatchFrm"},
       };
       for (const auto& c : kPalettes) {
         ASSERT_TRUE(w.ChooseMenu(c.menu, c.item)) << c.item;
         QWidget* palette = w.Window(c.form);
         ASSERT_TRUE(palette && palette->isVisible()) << c.form;
         const std::vector<std::string> cut = w.CutControls(palette);
         EXPECT_TRUE(cut.empty()) << c.form << ": " << cut.front();
       }
     }},
    {"the size window's AddVal box shows its work on its pictures, and the .8=1 in box and a conversion show the unit in the status bar",
     [](RealWindow& w) {
       w.P().settings.UnitFactor = 25.4f;
       w.P().settings.UnitName = "in";
       ClickToolbarButton(w, "MessToolbar", tamsu::shell::kViewDrawingInfo);
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "SizeMnu"));
       ASSERT_TRUE(w.ClickControl("SizeFrm", "Chk"));
       EXPECT_EQ(w.PanelText("InfoMess", 3), "in(1= 0.8)");
       ASSERT_TRUE(w.ClickControl("SizeFrm", "Chk"));
       EXPECT_EQ(w.PanelText("InfoMess", 3), "in");
       auto* copy = qobject_cast<QLabel*>(w.Widget(*w.Form("SizeFrm"), "CpyCode"));
       ASSERT_TRUE(copy && !copy->pixmap().isNull());
       const QImage before = copy->pixmap().toImage();
       ASSERT_TRUE(w.ClickControl("SizeFrm", "AddSizVal"));
       EXPECT_FALSE(copy->pixmap().isNull());
       EXPECT_NE(copy->pixmap().toImage(), before) << "the picture of AddVal's copy";
       ASSERT_TRUE(w.ClickControl("SizeFrm", "InToCm"));
       EXPECT_EQ(w.PanelText("InfoMess", 3), "cm");
       w.Window("SizeFrm")->close();
       w.Settle();
     }},
    {"a code name clicked in the picker while the piece-text table waits for a text goes to the table, not the command line",
     [](RealWindow& w) {
       ASSERT_TRUE(TypeSizeTable(w, {"S", "M"}, "Hip", {90, 94}));
       ASSERT_TRUE(w.ChooseMenu("GarmMnu", "CtxtMnu"));
       ASSERT_TRUE(w.ClickControl("ContextFrm", "ShowPcsContext"));
       ASSERT_TRUE(w.Visible("PcsContext"));
       ASSERT_TRUE(w.ClickControl("PcsContext", "Dr", 1));  // take a text
       const std::string line = RealWindow::TextShown(w.Widget(w.Main(), "Kbd"));
       ClickToolbarButton(w, "KbdToolbar", 26);
       QWidget* picker = w.Window("SzWdFrm");
       ASSERT_TRUE(picker && picker->isVisible());
       auto* words = picker->findChild<QTableView*>();
       ASSERT_TRUE(words);
       w.Settle();
       EXPECT_FALSE(words->horizontalScrollBar()->isVisible()) << "ten words a row, whole";
       EXPECT_GE(words->viewport()->width(), words->columnViewportPosition(9) + words->columnWidth(9));
       w.Click(words->viewport(), words->visualRect(words->model()->index(0, 0)).center());
       EXPECT_EQ(w.P().translate.table.CopiedCellText, "Hip");
       EXPECT_EQ(w.P().translate.table.GridEditMode, -7);
       EXPECT_EQ(RealWindow::TextShown(w.Widget(w.Main(), "Kbd")), line) << "the command line keeps its text";
     }},
    {"the size window shows its grid, options and pictures whole, and takes sizes and values typed after a click on a cell",
     [](RealWindow& w) {
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "SizeMnu"));
       QWidget* window = w.Window("SizeFrm");
       ASSERT_TRUE(window && window->isVisible());
       EXPECT_TRUE(w.CutControls(window).empty()) << w.CutControls(window).front();
       // Nothing lies over another, and every picture is drawn.
       std::vector<QRect> taken;
       for (QWidget* c : window->findChildren<QWidget*>()) {
         if (!c->isVisibleTo(window) || c->parentWidget() != window->findChild<QWidget*>() || c->width() == 0) continue;
         const QRect r(c->mapTo(window, QPoint(0, 0)), c->size());
         EXPECT_TRUE(window->rect().contains(r)) << c->metaObject()->className() << " reaches outside the window";
         for (const QRect& other : taken) EXPECT_FALSE(r.intersects(other)) << c->metaObject()->className() << " overlaps";
         taken.push_back(r);
         if (auto* l = qobject_cast<QLabel*>(c); l && l->text().isEmpty() && l->width() == 24) {
           EXPECT_FALSE(l->pixmap().isNull()) << "a picture of the size window without its picture";
         }
       }
       auto* grid = window->findChild<QTableView*>();
       ASSERT_TRUE(grid);
       // Its tips say what the pictures add: "AddCode" a size (a row), "AddSize" a code (a column).
       if (w.language() == RealWindow::English) {
         EXPECT_EQ(w.Form("SizeFrm")->Get("AddCode").toolTip, "Add a size");
         EXPECT_EQ(w.Form("SizeFrm")->Get("AddSize").toolTip, "Add a code");
       }
       ASSERT_TRUE(w.ClickControl("SizeFrm", "AddCode"));  // a size, its name asked for
       TypeIntoSizeWindow(w, "S");
       ASSERT_TRUE(w.ClickControl("SizeFrm", "AddCode"));
       TypeIntoSizeWindow(w, "M");
       ASSERT_TRUE(w.ClickControl("SizeFrm", "AddSize"));  // a code
       TypeIntoSizeWindow(w, "Hip");
       const QRect cell = grid->visualRect(grid->model()->index(1, 1));
       w.Click(grid->viewport(), cell.center());
       TypeIntoSizeWindow(w, "46");
       // Typed straight after the click, the mouse kept still over the cell,
       // the window system having activated the size window after the click.
       w.Click(grid->viewport(), grid->visualRect(grid->model()->index(2, 1)).center());
       for (const Qt::Key key : {Qt::Key_4, Qt::Key_7, Qt::Key_Backspace, Qt::Key_8, Qt::Key_Return}) {
         w.FocusOn(grid);
         w.Key(key);
       }
       const auto& t = w.P().sizeTable;
       EXPECT_EQ(t.SizeCount, 2);
       EXPECT_EQ(t.CodeCount, 1);
       EXPECT_EQ(grid->model()->data(grid->model()->index(2, 0)).toString(), "M");
       EXPECT_EQ(grid->model()->data(grid->model()->index(0, 1)).toString(), "Hip");
       EXPECT_EQ(grid->model()->data(grid->model()->index(1, 1)).toString(), "46");
       EXPECT_EQ(grid->model()->data(grid->model()->index(2, 1)).toString(), "48");
       EXPECT_EQ(w.P().sizeTable.Value(1, 2), 48);
       // Escape there ends the cell's entry as on the keyboard line.
       w.FocusOn(grid);
       w.Key(Qt::Key_Escape);
       EXPECT_EQ(w.P().command.record.CommandName, "");
     }},
    {"undo tells why it can do nothing without a size; with one, undo removes the last command and redo brings it back",
     [](RealWindow& w) {
       const auto segment = [&](QPoint a, QPoint b) {
         StartSingleSegment(w);
         w.ClickDrawing(a);
         w.ClickDrawing(b);
         w.Key(Qt::Key_Escape);
       };
       segment({120, 90}, {260, 150});
       ASSERT_TRUE(w.ChooseMenu("Undo", "UndoLastMnu"));
       ASSERT_TRUE(w.ChooseMenu("Undo", "UndoPartMnu"));
       ASSERT_EQ(w.Boxes().size(), 2u);
       for (const std::string& box : w.Boxes()) EXPECT_FALSE(box.empty());
       EXPECT_FALSE(w.Visible("UndoFrm"));
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "SizeMnu"));
       ASSERT_TRUE(w.ClickControl("SizeFrm", "AddCode"));
       TypeIntoSizeWindow(w, "M");
       w.Window("SizeFrm")->close();
       w.Settle();
       ASSERT_EQ(w.P().sizeTable.SizeCount, 1);
       // Something is drawn in the few pixels round a point of the screen.
       const auto inked = [&](QPoint at) {
         const QImage shown = w.Drawing();
         const QRgb back = shown.pixel(5, 5);
         for (int dx = -2; dx <= 2; ++dx)
           for (int dy = -2; dy <= 2; ++dy)
             if (shown.pixel(at + QPoint(dx, dy)) != back) return true;
         return false;
       };
       const QPoint first{190, 120}, second{200, 210};  // the segments' middles
       const int16_t commands = w.P().layers.LayerCommandCount[w.P().layers.CurrentLayer];
       segment({100, 200}, {300, 220});
       ASSERT_TRUE(inked(second));
       ui::Control& bar = w.Main().Get("CmmdToolbar");
       EXPECT_FALSE(bar.Button(39).enabled) << "redo before any undo";
       std::string undone, redone;
       for (int round = 0; round < 2; ++round) {
         ASSERT_TRUE(w.ChooseMenu("Undo", "UndoLastMnu"));
         const std::string u = tamsu::store::DumpStore(w.P());
         EXPECT_NE(u.find("object 1 "), std::string::npos);
         EXPECT_EQ(u.find("object 2 "), std::string::npos) << "the last segment is gone";
         EXPECT_EQ(w.P().layers.LayerCommandCount[w.P().layers.CurrentLayer], commands);
         EXPECT_TRUE(inked(first)) << "the kept segment is drawn again";
         EXPECT_FALSE(inked(second)) << "the undone one is not";
         EXPECT_TRUE(bar.Button(39).enabled) << "redo after the undo";
         ClickToolbarButton(w, "CmmdToolbar", 39);
         const std::string r = tamsu::store::DumpStore(w.P());
         EXPECT_NE(r.find("object 2 "), std::string::npos) << "redo brings it back";
         EXPECT_TRUE(inked(first));
         EXPECT_TRUE(inked(second));
         if (round == 1) {
           EXPECT_EQ(u, undone);
           EXPECT_EQ(r, redone);
         }
         undone = u, redone = r;
       }
       ASSERT_TRUE(w.ChooseMenu("Undo", "UndoPartMnu"));
       EXPECT_TRUE(w.Visible("UndoFrm")) << "Undo Part opens its window";
       EXPECT_EQ(w.Boxes().size(), 2u);
       // The last command chosen from the keyboard shows its steps; a click
       // on its first row offers that row's value under the command's number.
       ui::Form& undo = *w.Form("UndoFrm");
       auto* list = qobject_cast<QComboBox*>(w.Widget(undo, "CmmdName"));
       ASSERT_TRUE(list && list->count() > 0);
       w.FocusOn(list);
       for (int i = 0; i < list->count() && list->currentIndex() < list->count() - 1; ++i) w.Key(Qt::Key_Down);
       const std::string row = undo.Get("D", 1).text, chosen = list->currentText().toStdString();
       ASSERT_NE(row.find("[ "), std::string::npos) << row;
       ASSERT_TRUE(w.ClickControl("UndoFrm", "D", 1));
       EXPECT_TRUE(w.Visible("FormulaFrm")) << "the formula window opens beside it";
       ASSERT_NE(w.Form("EnterFrm"), nullptr);
       const std::string offered = w.Form("EnterFrm")->Get("EnterTxt", 1).text;
       const size_t colon = chosen.find(':');
       ASSERT_NE(colon, std::string::npos) << chosen;
       EXPECT_EQ(offered.substr(0, colon + 1), chosen.substr(0, colon + 1)) << offered;
       EXPECT_GT(offered.size(), colon + 1) << offered;
       EXPECT_NE(row.find("[ " + offered.substr(colon + 1) + " ]"), std::string::npos) << row << " / " << offered;
       // In help mode the list explains itself as it drops down, and drops down.
       ASSERT_TRUE(w.ChooseMenu("Helps"));
       w.FocusOn(list);
       QTest::keyClick(w.Focus(), Qt::Key_Down, Qt::AltModifier);  // the list's own key to drop down
       w.Settle();
       EXPECT_TRUE(list->view()->isVisible()) << "the list dropped down";
       ui::Form& hp = *w.Form("Hp");
       EXPECT_EQ(hp.Get("SaveName").caption, "Und_ListCmmdName");
       const std::string caption = RealWindow::TextShown(w.Widget(hp, "TextCaption"));
       EXPECT_FALSE(caption.empty());
       EXPECT_EQ(HasNonAscii(caption), w.language() == RealWindow::Chinese) << caption;
       list->hidePopup();
       w.Settle();
     },
     2},
    {"the file dialogs open in the drive's folders and name their own file types",
     [](RealWindow& w) {
       StartSingleSegment(w);
       w.ClickDrawing({120, 90});
       w.ClickDrawing({260, 150});
       w.Key(Qt::Key_Escape);
       ClickToolbarButton(w, "CmmdToolbar", 6);  // save a new drawing: the save dialog, cancelled
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "GraphMnu"));
       ASSERT_TRUE(w.ClickControl("GFileFrm", "Frame1"));    // the folded garment frame opens
       ASSERT_TRUE(w.ClickControl("GFileFrm", "SaveMark"));  // the garment files' dialog, cancelled
       ASSERT_EQ(w.FileDialogs().size(), 2u);
       const auto folder = [&](const char* sub) {
         return std::filesystem::weakly_canonical(w.Drive() / sub).string();
       };
       EXPECT_EQ(std::filesystem::weakly_canonical(w.FileDialogs()[0].folder).string(), folder("ProTamsu/Graph"));
       EXPECT_TRUE(w.FileDialogs()[0].filters.front().contains("*.Gph"));
       const auto& garment = w.FileDialogs()[1];
       EXPECT_TRUE(garment.filters.front().contains("*.Gar"));
       EXPECT_FALSE(garment.filters.front().startsWith("Graph")) << garment.filters.front().toStdString();
       EXPECT_NE(std::filesystem::weakly_canonical(garment.folder).string(), std::filesystem::current_path().string());
     }},
    {"every palette of the command area opens with every label and picture whole",
     [](RealWindow& w) {
       int shown = 0;
       for (const tamsu::shell::ToolFormEntry& e : tamsu::shell::ToolForms()) {
         if (!tamsu::shell::ToolFormDesigned(w.P(), e.code)) continue;  // refused by name until built
         tamsu::shell::ShowToolForm(w.P(), e.code);
         QWidget* palette = w.Window(e.form);
         ASSERT_TRUE(palette && palette->isVisible()) << e.form;
         ++shown;
         for (const std::string& cut : w.CutControls(palette)) ADD_FAILURE() << e.form << ": " << cut;
         for (QPushButton* b : palette->findChildren<QPushButton*>()) {
           if (b->isVisibleTo(palette) && b->text().isEmpty()) {
             EXPECT_FALSE(b->icon().isNull()) << e.form << ": a picture button without its picture";
           }
         }
       }
       EXPECT_GE(shown, 20);
     }},
    {"the snap pop-up is sized to its buttons: each whole, nothing empty below",
     [](RealWindow& w) {
       w.ClickDrawing({200, 150}, Qt::RightButton);
       ASSERT_TRUE(w.Visible("SnapFrm"));
       QWidget* snap = w.Window("SnapFrm");
       const auto buttons = snap->findChildren<QToolButton*>();
       ASSERT_EQ(buttons.size(), 18);
       int bottom = 0;
       for (QToolButton* b : buttons) {
         const QRect r(b->mapTo(snap, QPoint(0, 0)), b->size());
         EXPECT_TRUE(snap->rect().contains(r)) << "button at " << r.x() << "," << r.y() << " in a window of "
                                              << snap->width() << " x " << snap->height();
         EXPECT_GE(b->iconSize().width(), 16);
         bottom = std::max(bottom, r.bottom());
       }
       EXPECT_LE(snap->height() - bottom, 8) << "empty below the buttons";
       EXPECT_TRUE(w.CutControls(snap).empty());
     }},
    {"after File > New the title no longer names the last file, and a save asks nothing of an untouched size table",
     [](RealWindow& w) {
       StartSingleSegment(w);
       w.ClickDrawing({120, 90});
       w.ClickDrawing({260, 150});
       w.Key(Qt::Key_Escape);
       const std::string fresh = w.Window(tamsu::shell::kMainWindow)->windowTitle().toStdString();
       w.AnswerFileDialog("ProTamsu/Graph/first.Gph");
       ClickToolbarButton(w, "CmmdToolbar", 6);
       EXPECT_TRUE(std::filesystem::exists(w.Drive() / "ProTamsu/Graph/first.Gph"));
       const std::string saved = w.Window(tamsu::shell::kMainWindow)->windowTitle().toStdString();
       EXPECT_NE(saved.find("first.Gph"), std::string::npos) << saved;
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "NewGraph"));  // saved: nothing to ask
       EXPECT_EQ(w.Window(tamsu::shell::kMainWindow)->windowTitle().toStdString(), fresh);
       // A new drawing saved, with the size window opened and closed
       // untouched on the way: still no question of the size table.
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "SizeMnu"));
       if (w.Window("SizeFrm")) w.Window("SizeFrm")->close();
       w.Settle();
       StartSingleSegment(w);
       w.ClickDrawing({100, 60});
       w.ClickDrawing({200, 60});
       w.Key(Qt::Key_Escape);
       w.AnswerFileDialog("ProTamsu/Graph/second.Gph");
       ClickToolbarButton(w, "CmmdToolbar", 6);
       EXPECT_TRUE(std::filesystem::exists(w.Drive() / "ProTamsu/Graph/second.Gph"));
     },
     0},  // a saved drawing: New asks nothing
    {"an AAMA export with Add Rule writes the DXF and its rule file and leaves the graded drawing as it was, "
     "export after export",
     [](RealWindow& w) {
       DrawGradedBack(w);
       tamsu::Program& p = w.P();
       const std::string before = tamsu::store::DumpStore(p);
       const int16_t changed = p.store.DrawingChanged;
       std::filesystem::create_directories(w.Drive() / "ProTamsu/Dxf");
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "GraphMnu"));
       ASSERT_TRUE(w.ClickControl("GFileFrm", "Frame2"));  // the DXF frame opened
       ASSERT_TRUE(w.ClickControl("GFileFrm", "AddRuleChk"));
       ASSERT_EQ(p.dxf.AddRuleOption, 1);
       for (int round = 0; round < 2; ++round) {
         SCOPED_TRACE(round);
         std::filesystem::remove(w.Drive() / "ProTamsu/Dxf/rule.rul");
         // The second export asks before replacing the first one's file.
         if (round == 1) w.AnswerBox(QMessageBox::Yes);
         w.AnswerFileDialog("ProTamsu/Dxf/rule.dxf");
         ASSERT_TRUE(w.ClickControl("GFileFrm", "SaveAAMADXF"));
         EXPECT_EQ(w.Boxes().size(), static_cast<size_t>(round));
         EXPECT_TRUE(std::filesystem::exists(w.Drive() / "ProTamsu/Dxf/rule.rul"));
         std::ifstream in(w.Drive() / "ProTamsu/Dxf/rule.dxf", std::ios::binary);
         const std::string dxf{std::istreambuf_iterator<char>(in), {}};
         EXPECT_NE(dxf.find("Back-M-1"), std::string::npos) << "the piece is written";
         // The message row tells the size written and the table grading the others.
         const std::string told = w.language() == RealWindow::English
                                      ? "Saved, sizes: M; the others by the grade-rule table"
                                      : "\xE5\xB7\xB2\xE5\x84\xB2\xE5\xAD\x98\xEF\xBC\x8C\xE5\xB0\xBA\xE7\xA2\xBC\xEF\xBC\x9A" " M" "\xEF\xBC\x9B\xE5\x85\xB6\xE4\xBB\x96\xE5\xB0\xBA\xE7\xA2\xBC\xE4\xBE\x9D\xE6\x94\xBE\xE7\xA2\xBC\xE8\xA6\x8F\xE5\x89\x87\xE8\xA1\xA8";
         EXPECT_EQ(w.MessageField(), told);
         EXPECT_EQ(tamsu::store::DumpStore(p), before);
         EXPECT_EQ(p.sizeTable.CurrentSize, 2);
         EXPECT_EQ(p.store.DrawingChanged, changed);
       }
     },
     1},  // the replace question of the second export
    {"a normal END removes the lock file the program made in Temp",
     [](RealWindow& w) {
       const auto lock = w.Drive() / "ProTamsu/Temp/Tamsu.lck";
       ASSERT_TRUE(std::filesystem::exists(lock)) << "held while the program runs";
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "EndCmd"));
       EXPECT_FALSE(w.Visible(tamsu::shell::kMainWindow));
       EXPECT_FALSE(std::filesystem::exists(lock));
     }},
    {"a segment keeps its own colour: drawn live, after save and open, and after undo and redo",
     [](RealWindow& w) {
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "SizeMnu"));
       ASSERT_TRUE(w.ClickControl("SizeFrm", "AddCode"));
       TypeIntoSizeWindow(w, "M");
       w.Window("SizeFrm")->close();
       w.Settle();
       for (int y : {90, 190}) {
         StartSingleSegment(w);
         w.ClickDrawing({120, y});
         w.ClickDrawing({260, y + 60});
         w.Key(Qt::Key_Escape);
       }
       // The segments' middles; the colour found in the few pixels round one.
       const QPoint first{190, 120}, last{190, 220};
       const auto shownIn = [&](QPoint at, QRgb colour) {
         const QImage shown = w.Drawing();
         for (int dx = -2; dx <= 2; ++dx)
           for (int dy = -2; dy <= 2; ++dy)
             if ((shown.pixel(at + QPoint(dx, dy)) & 0xFFFFFF) == (colour & 0xFFFFFF)) return true;
         return false;
       };
       EXPECT_TRUE(shownIn(last, qRgb(0, 255, 255))) << "the pattern being drawn shows in the highlight colour";
       // A command of another family lets the pattern go: it shows in the
       // pattern colour it was drawn in, as it is kept.
       ASSERT_TRUE(w.ChooseMenu("GeoMnu", "PtMnu"));
       ASSERT_TRUE(w.ClickControl("PtFrm", "Absolute"));
       w.Key(Qt::Key_Escape);
       const QRgb own = static_cast<QRgb>(w.P().shell.layout.PatternColour);
       EXPECT_TRUE(shownIn(first, own));
       EXPECT_TRUE(shownIn(last, own));
       // The colours and line types the store keeps for the vertices.
       const auto attrs = [&] {
         std::set<std::string> out;
         const std::string dump = tamsu::store::DumpStore(w.P());
         for (size_t at = dump.find(" attr "); at != std::string::npos; at = dump.find(" attr ", at + 1))
           out.insert(dump.substr(at, dump.find('\n', at) - at));
         return out;
       };
       const std::set<std::string> live = attrs();
       EXPECT_EQ(live, (std::set<std::string>{" attr " + std::to_string(w.P().shell.layout.PatternColour * 10)}));
       ASSERT_TRUE(w.ChooseMenu("Undo", "UndoLastMnu"));
       EXPECT_FALSE(shownIn(last, own)) << "the last segment undone";
       ClickToolbarButton(w, "CmmdToolbar", 39);
       EXPECT_EQ(attrs(), live) << "the colours as drawn";
       EXPECT_TRUE(shownIn(first, own)) << "the kept one drawn again in its own colour";
       EXPECT_TRUE(shownIn(last, own)) << "the redone one drawn in its own colour";
       w.AnswerFileDialog("ProTamsu/Graph/colours.Gph");
       ClickToolbarButton(w, "CmmdToolbar", 6);
       w.AnswerBox(QMessageBox::Yes);
       w.AnswerFileDialog("ProTamsu/Graph/colours.Gph");
       ClickToolbarButton(w, "CmmdToolbar", 5);
       EXPECT_EQ(attrs(), live) << "the colours as saved";
       EXPECT_TRUE(shownIn(first, own));
       EXPECT_TRUE(shownIn(last, own));
     },
     1},  // the question before the open replaces the drawing
    {"a curve finished in the curve window is stored and journaled, and comes back so after save and open",
     [](RealWindow& w) {
       ASSERT_TRUE(w.ChooseMenu("PatMnu", "CrvMnu"));
       ASSERT_TRUE(w.ClickControl("CrvFrm", "OpenCrv"));
       ASSERT_TRUE(w.ClickControl("CreateCrvFrm", "DigiPoly"));
       for (QPoint at : {QPoint(100, 100), QPoint(200, 150), QPoint(300, 100)}) w.ClickDrawing(at);
       ASSERT_TRUE(w.ClickControl("CreateCrvFrm", "ExitPoly"));
       EXPECT_FALSE(w.Visible("CreateCrvFrm"));
       const std::string stored = VertexLines(w);
       ASSERT_NE(stored.find("vertex 7 type 34"), std::string::npos) << "the generated curve in the store:\n" << stored;
       ClickToolbarButton(w, "KbdToolbar", 35);  // End Command
       EXPECT_EQ(VertexLines(w), stored) << "End Command keeps it";
       w.AnswerFileDialog("ProTamsu/Graph/curve.Gph");
       ClickToolbarButton(w, "CmmdToolbar", 6);
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "NewGraph"));  // saved: nothing to ask
       w.AnswerFileDialog("ProTamsu/Graph/curve.Gph");
       ClickToolbarButton(w, "CmmdToolbar", 5);
       EXPECT_EQ(VertexLines(w), stored) << "the journal builds it again";
     },
     0},  // saved: New asks nothing
    {"a first pattern: five sizes and a code typed, a segment, a circle by a formula, a grade, save, New, open and a "
     "second save of the same bytes",
     [](RealWindow& w) {
       ASSERT_TRUE(TypeSizeTable(w, {"S", "M", "L", "XL", "XXL"}, "Hip", {92, 96, 100, 104, 108}));
       auto& t = w.P().sizeTable;
       ASSERT_EQ(t.SizeCount, 5);
       ASSERT_EQ(t.CodeCount, 1);
       EXPECT_EQ(t.Value(1, 5), 108.0f);
       StartSingleSegment(w);
       w.ClickDrawing({120, 90});
       w.ClickDrawing({260, 150});
       w.Key(Qt::Key_Escape);
       StartCircleByRadius(w);
       w.Type("Hip/4");
       w.Key(Qt::Key_Return);
       w.ClickDrawing({200, 200});
       w.Key(Qt::Key_Escape);
       // A closed piece by four control points clicked, then Finish.
       ASSERT_TRUE(w.ChooseMenu("GarmMnu", "NewMnu"));
       ASSERT_TRUE(w.ClickControl("PieceFrm", "CtrlPt"));
       for (QPoint at : {QPoint(300, 60), QPoint(380, 60), QPoint(380, 140), QPoint(300, 140)}) w.ClickDrawing(at);
       ASSERT_TRUE(w.ClickControl("PieceFrm", "FinishPcs"));
       const std::string drawn = tamsu::store::DumpStore(w.P());
       ASSERT_NE(drawn.find(" kind " + std::to_string(tamsu::store::KindPiece) + " "), std::string::npos) << drawn;
       ASSERT_NE(drawn.find("commands 3,"), std::string::npos) << drawn;
       ASSERT_NE(drawn.find(" type 33 "), std::string::npos) << "the circle:\n" << drawn;
       // The grade draws the layer in every size: the circle follows Hip.
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "GradeMnu"));
       const QImage oneSize = w.Drawing();
       ASSERT_TRUE(w.ClickControl("GradeFrm", "GradeOneLay"));
       EXPECT_EQ(w.Boxes().size(), 0u) << w.Boxes().front();
       EXPECT_NE(w.Drawing(), oneSize) << "the other sizes drawn";
       w.AnswerFileDialog("ProTamsu/Graph/walk.Gph");
       w.AnswerBox(QMessageBox::No);  // the typed size table goes into the drawing, not a size file
       ClickToolbarButton(w, "CmmdToolbar", 6);
       const auto file = w.Drive() / "ProTamsu/Graph/walk.Gph";
       ASSERT_TRUE(std::filesystem::exists(file));
       const auto bytes = [&] {
         std::ifstream in(file, std::ios::binary);
         return std::string{std::istreambuf_iterator<char>(in), {}};
       };
       const std::string first = bytes();
       const std::string beforeNew = tamsu::store::DumpStore(w.P());
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "NewGraph"));  // saved: nothing to ask
       EXPECT_EQ(tamsu::store::DumpStore(w.P()).find(" type 33 "), std::string::npos) << "New empties the drawing";
       w.AnswerFileDialog("ProTamsu/Graph/walk.Gph");
       ClickToolbarButton(w, "CmmdToolbar", 5);
       EXPECT_EQ(tamsu::store::DumpStore(w.P()), beforeNew) << "open gives the drawing as saved";
       EXPECT_EQ(w.P().sizeTable.SizeCount, 5);
       // The drawing carries its table now: its save asks nothing.
       w.AnswerFileDialog("ProTamsu/Graph/walk.Gph");
       ClickToolbarButton(w, "CmmdToolbar", 6);
       EXPECT_EQ(bytes(), first) << "saved again, byte for byte";
     },
     1},  // the size table's question at the first save; New after a save asks nothing
    {"Save Picture shows the clip in place of the drawing area and saves it as a bitmap an image tool opens",
     [](RealWindow& w) {
       PreparePicture(w, 120, 90);
       w.AnswerFileDialog("ProTamsu/Pictures/clip.bmp");
       ASSERT_TRUE(w.ClickControl("PrintFrm", "PictFiNa"));
       const QImage before = w.Drawing();
       ASSERT_TRUE(w.ClickControl("PrintFrm", "SavePict"));
       EXPECT_EQ(w.P().command.record.CommandName, "Lpt_SavePict");
       // What the screen shows while the question waits.
       bool pictureShown = false, drawingShown = true;
       QImage shown;
       QTimer watch;
       QObject::connect(&watch, &QTimer::timeout, [&] {
         if (!qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) return;
         QWidget* print = w.Widget(w.Main(), "PrintPict");
         pictureShown = print->isVisible();
         drawingShown = w.Widget(w.Main(), "CadPict")->isVisible();
         if (shown.isNull() && pictureShown) shown = print->grab().toImage();
       });
       watch.start(0);  // at once, before the harness answers the box
       w.AnswerBox(QMessageBox::Yes);
       w.ClickDrawing({220, 170});  // the middle of the segment
       watch.stop();
       EXPECT_TRUE(pictureShown) << "the picture is shown while the question waits";
       EXPECT_FALSE(drawingShown) << "in place of the drawing area";
       EXPECT_EQ(shown.size(), QSize(120, 90)) << "the size typed, in screen points";
       int dark = 0;
       for (int y = 0; y < shown.height(); ++y)
         for (int x = 0; x < shown.width(); ++x) dark += qGray(shown.pixel(x, y)) < 64 ? 1 : 0;
       EXPECT_GT(dark, 40) << "the segment stands in the picture shown, not an empty area";
       ASSERT_EQ(w.BoxButtons().size(), 1u);
       ASSERT_EQ(w.BoxButtons()[0].size(), 2u) << "Yes and No";
       for (const std::string& b : w.BoxButtons()[0])
         EXPECT_EQ(HasNonAscii(b), w.language() == RealWindow::Chinese) << "the question's buttons: " << b;
       const std::filesystem::path file = w.Drive() / "ProTamsu/Pictures/clip.bmp";
       EXPECT_EQ(Identified(file).substr(0, 10), "120 90 BMP") << "BMP or BMP3";
       const Bitmap m = ReadBitmap(file);
       ASSERT_EQ(m.pixels.size(), 120u * 90u);
       EXPECT_EQ(m.pixels.front(), 0xFFFFFFu) << "drawn on white";
       EXPECT_GT(std::count_if(m.pixels.begin(), m.pixels.end(), [](uint32_t c) { return c == 0; }), 40)
           << "the segment, in black";
       EXPECT_FALSE(w.Widget(w.Main(), "PrintPict")->isVisible());
       EXPECT_TRUE(w.Widget(w.Main(), "CadPict")->isVisible());
       // The drawing comes back in its own colours; only the last-point
       // mark moved, from the segment's end to the point clicked.
       const QImage after = w.Drawing();
       ASSERT_EQ(after.size(), before.size());
       int moved = 0;
       for (int y = 0; y < after.height(); ++y)
         for (int x = 0; x < after.width(); ++x)
           if (after.pixel(x, y) != before.pixel(x, y)) {
             const bool nearMark = (std::abs(x - 220) < 8 && std::abs(y - 170) < 8) ||
                                   (std::abs(x - 400) < 8 && std::abs(y - 300) < 8);
             moved += nearMark ? 0 : 1;
           }
       EXPECT_EQ(moved, 0) << "the drawing comes back as it was";
     },
     1},  // the question whether to save
    {"Save Picture into a folder that cannot take it says so and keeps the picture file there was",
     [](RealWindow& w) {
       PreparePicture(w, 60, 40);
       w.AnswerFileDialog("ProTamsu/Pictures/keep.bmp");
       ASSERT_TRUE(w.ClickControl("PrintFrm", "PictFiNa"));
       const std::filesystem::path kept = w.Drive() / "ProTamsu/Pictures/keep.bmp";
       std::ofstream(kept, std::ios::binary) << "the user's own picture";
       std::filesystem::permissions(kept.parent_path(), std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_exec);
       const bool writable = std::ofstream(kept.parent_path() / "probe").good();  // root writes anyway
       std::filesystem::remove(kept.parent_path() / "probe");
       if (writable) w.P().plot.PictureFileName = "C:\\ProTamsu\\NoSuchFolder\\keep.bmp";
       w.AnswerBox(QMessageBox::Yes);
       ASSERT_TRUE(w.ClickControl("PrintFrm", "SavePict"));
       w.ClickDrawing({220, 170});
       std::filesystem::permissions(kept.parent_path(), std::filesystem::perms::owner_all);
       ASSERT_EQ(w.Boxes().size(), 2u);
       EXPECT_NE(w.Boxes()[1].find("keep.bmp"), std::string::npos) << "the box names the file: " << w.Boxes()[1];
       std::ifstream in(kept, std::ios::binary);
       EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the user's own picture");
       EXPECT_EQ(std::distance(std::filesystem::directory_iterator(kept.parent_path()), {}), 1)
           << "nothing left beside it";
       EXPECT_TRUE(w.Widget(w.Main(), "CadPict")->isVisible());
     },
     2},  // the question, then the failure
    {"Only Save with no plot file chosen tells that nothing was written, not that a plot went out",
     [](RealWindow& w) {
       StartSingleSegment(w);
       w.ClickDrawing({40, 40});
       w.ClickDrawing({400, 300});
       w.Key(Qt::Key_Escape);
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "PlotMnu"));
       ASSERT_TRUE(w.ClickControl("PlotFrm", "OnlySaveChk"));
       ASSERT_EQ(w.P().plot.PlotOnlySaveFlag, 1);
       ASSERT_TRUE(w.P().plot.PlotFileName.empty());
       ASSERT_TRUE(w.ClickControl("PlotFrm", "Plot11"));
       ASSERT_EQ(w.Boxes().size(), 1u);
       EXPECT_EQ(HasNonAscii(w.Boxes()[0]), w.language() == RealWindow::Chinese) << w.Boxes()[0];
       if (w.language() == RealWindow::English) {
         EXPECT_NE(w.Boxes()[0].find("nothing was written"), std::string::npos) << w.Boxes()[0];
       }
       EXPECT_EQ(w.MessageField(), "") << "no plot is on its way";
       const std::filesystem::path dora = w.Drive() / "ProTamsu/DazEdev/Dora";
       EXPECT_FALSE(std::filesystem::exists(dora / "Current.Plt"));
     },
     1},
    {"Save Picture before the picture has a size is told and starts nothing",
     [](RealWindow& w) {
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "PrintMnu"));
       w.AnswerFileDialog("ProTamsu/Pictures/clip.bmp");
       ASSERT_TRUE(w.ClickControl("PrintFrm", "PictFiNa"));
       ASSERT_TRUE(w.ClickControl("PrintFrm", "SavePict"));
       EXPECT_NE(w.P().command.record.CommandName, "Lpt_SavePict");
       ASSERT_EQ(w.Boxes().size(), 1u);
       EXPECT_EQ(HasNonAscii(w.Boxes()[0]), w.language() == RealWindow::Chinese) << w.Boxes()[0];
     },
     1},
    {"Clip Example with the help window open paints the drawing around the click into its example picture",
     [](RealWindow& w) {
       StartSingleSegment(w);
       w.ClickDrawing({40, 40});
       w.ClickDrawing({400, 300});
       w.Key(Qt::Key_Escape);
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "PrintMnu"));
       ASSERT_TRUE(w.ChooseMenu("Helps"));
       ASSERT_TRUE(w.ClickControl("PrintFrm", "ClipExample"));
       EXPECT_EQ(w.P().command.record.CommandName, "Lpt_ClipExample");
       ExpectPrompt(w, w.MessageField(), "1");  // the clip starts in help mode, where others explain themselves
       QWidget* example = w.Widget(*w.Form("Hp"), "PictExample");
       ASSERT_NE(example, nullptr);
       const QImage empty = example->grab().toImage();
       const auto& layers = w.P().layers;
       const int16_t commands = layers.LayerCommandCount[layers.CurrentLayer];
       w.ClickDrawing({220, 170});
       w.Settle();
       const QImage clip = example->grab().toImage();
       EXPECT_NE(clip, empty) << "the example shows the clip";
       const QImage drawn = w.Drawing();
       const QColor middle = drawn.pixelColor(220, 170), shown = clip.pixelColor(clip.width() / 2, clip.height() / 2);
       EXPECT_EQ(shown, middle) << "the clicked point lies at the picture's middle";
       EXPECT_EQ(layers.LayerCommandCount[layers.CurrentLayer], commands) << "nothing journaled";
     }},
    {"the easy-piece palette's segment and curve layouts show every tool whole, uppermost and working",
     [](RealWindow& w) {
       ClickToolbarButton(w, "CmmdToolbar", 17);
       ASSERT_TRUE(w.Visible("EasyPcsFrm"));
       ui::Form& f = *w.Form("EasyPcsFrm");
       QWidget* window = w.Window("EasyPcsFrm");
       const auto at = [&](const char* name) {
         QWidget* c = w.Widget(f, name);
         return c ? c->mapTo(window, QPoint(0, 0)) : QPoint(-1, -1);
       };
       const auto expectToolsWhole = [&](const char* layout) {
         SCOPED_TRACE(layout);
         for (auto& c : f.controls) {
           if (!c->container || c->container->kind != ui::Kind::Frame) continue;
           QWidget* tool = w.Widget(f, c->name);
           ASSERT_NE(tool, nullptr) << c->name;
           EXPECT_EQ(tool->isVisible(), c->visible) << c->name;
           if (!tool->isVisible()) continue;
           EXPECT_TRUE(w.Whole(tool)) << c->name;
           QWidget* top = window->childAt(tool->mapTo(window, tool->rect().center()));
           EXPECT_TRUE(top == tool || tool->isAncestorOf(top)) << c->name << " is covered";
         }
       };
       // Segment work: the curve frame's delete tool beside MovePts, no "delete all curves".
       ASSERT_TRUE(w.ClickControl("EasyPcsFrm", "PtPtEsSg"));
       w.Key(Qt::Key_Escape);
       EXPECT_FALSE(w.Widget(f, "DelAllCrv")->isVisible());
       EXPECT_EQ(at("DelCrv").y(), at("MovePts").y());
       EXPECT_GT(at("DelCrv").x(), at("MovePts").x());
       expectToolsWhole("segments");
       // Curve work: the segment frame a row shorter, DelEsSg beside Divide.
       ASSERT_TRUE(w.ClickControl("EasyPcsFrm", "MovePt"));
       w.Key(Qt::Key_Escape);
       EXPECT_FALSE(w.Widget(f, "ScrAllEsSg")->isVisible());
       EXPECT_TRUE(w.Widget(f, "DelAllCrv")->isVisible());
       EXPECT_EQ(at("DelEsSg").y(), at("Divide").y());
       EXPECT_GT(at("DelEsSg").x(), at("Divide").x());
       expectToolsWhole("curves");
       ASSERT_TRUE(w.ClickControl("EasyPcsFrm", "DelEsSg"));
       EXPECT_EQ(w.P().command.record.CommandName, "EsSg_DelEsSg") << "the moved tool works";
       ExpectPrompt(w, w.MessageField(), "1");
       w.Key(Qt::Key_Escape);
     }},
    {"the calculator's sign keys wrap the command line and hand it the focus; a sign change only changes the sign",
     [](RealWindow& w) {
       QWidget* kbd = w.Widget(w.Main(), "Kbd");
       w.Click(kbd);
       w.Type("12");
       ClickToolbarButton(w, "KbdToolbar", 29);
       ASSERT_TRUE(w.Visible("Calculator"));
       QWidget* drawing = w.Widget(w.Main(), "CadPict");
       const auto press = [&](int16_t key) {
         w.FocusOn(drawing);  // the focus elsewhere, as after a look at the drawing
         ASSERT_NE(w.Focus(), kbd);
         ASSERT_TRUE(w.ClickControl("Calculator", "Dr", key));
       };
       press(1);  // below the centre
       EXPECT_EQ(RealWindow::TextShown(kbd), "-(12)");
       EXPECT_EQ(w.Focus(), kbd) << "the wrap hands the command line the focus";
       press(0);  // above the centre
       EXPECT_EQ(RealWindow::TextShown(kbd), "+(12)");
       EXPECT_NE(w.Focus(), kbd) << "a sign change leaves the focus where it is";
     }},
    {"the Swift Key window keeps its own size, every key box whole in it",
     [](RealWindow& w) {
       ClickToolbarButton(w, "ParaToolbar", 45);
       ASSERT_TRUE(w.Visible("SwiftFrm"));
       ui::Form& f = *w.Form("SwiftFrm");
       EXPECT_EQ(f.Get("SwiftKeyTxt", 0).text, "Space") << "opening the window adds nothing to a key";
       QWidget* window = w.Window("SwiftFrm");
       window->resize(window->width() + 200, window->height() + 300);
       w.Settle();
       EXPECT_EQ(f.width, 6000);
       EXPECT_EQ(ui::ClientHeight(w.App().ui, f), 4080);
       for (auto& c : f.controls) {
         QWidget* widget = w.Widget(f, c->name, c->index);
         if (!widget || !widget->isVisible()) continue;
         EXPECT_TRUE(w.Whole(widget)) << c->name << " " << c->index;
       }
       ASSERT_TRUE(w.ClickControl("SwiftFrm", "SwiftKeyTxt", 30));
       // A key name chosen in its list goes into the box last clicked.
       auto* names = qobject_cast<QListWidget*>(w.Widget(f, "KeyNameCbl"));
       ASSERT_NE(names, nullptr);
       w.Click(names->viewport(), names->visualItemRect(names->item(1)).center());  // "Ctrl"
       EXPECT_EQ(f.Get("SwiftKeyTxt", 30).text, "Ctrl");
       EXPECT_EQ(f.Get("SwiftKeyTxt", 0).text, "Space");
       ASSERT_TRUE(w.ClickControl("SwiftFrm", "SaveSwift")) << "the last box and Save within reach";
     }},
    {"the Edit Screen window keeps its own size, each page whole in it",
     [](RealWindow& w) {
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "ScreenMnu"));
       ASSERT_TRUE(w.Visible("ScrnFrm"));
       ui::Form& f = *w.Form("ScrnFrm");
       QWidget* window = w.Window("ScrnFrm");
       window->resize(window->width() + 200, window->height() + 300);
       w.Settle();
       EXPECT_EQ(f.width, 7800);
       EXPECT_EQ(ui::ClientHeight(w.App().ui, f), 3870);
       for (int16_t tab = 1; tab <= 4; ++tab) {
         SCOPED_TRACE(tab);
         ui::Control& strip = f.Get("SSTab");
         strip.selectedTab = tab;
         strip.on.Click(strip);
         w.Settle();
         for (auto& c : f.controls) {
           QWidget* widget = w.Widget(f, c->name, c->index);
           if (!widget || !widget->isVisible()) continue;
           EXPECT_TRUE(w.Whole(widget)) << c->name << " " << c->index;
         }
       }
       ASSERT_TRUE(w.ClickControl("ScrnFrm", "SaveScrn")) << "Save within reach";
     }},
    {"the print window prints the drawing to a PDF file, which a PDF reader shows",
     [](RealWindow& w) {
       StartSingleSegment(w);
       w.ClickDrawing({40, 40});
       w.ClickDrawing({400, 300});
       w.Key(Qt::Key_Escape);
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "PrintMnu"));
       auto* printers = qobject_cast<QComboBox*>(w.Widget(*w.Form("PrintFrm"), "PrintCmb"));
       ASSERT_NE(printers, nullptr);
       const int pdfPrinter = printers->findText(QString::fromUtf8(platform::kPdfFilePrinter.data(),
                                                                   static_cast<int>(platform::kPdfFilePrinter.size())));
       ASSERT_GE(pdfPrinter, 0) << "the PDF file printer is offered";
       // With no printer queue on the machine the window tells so.
       const std::string noPrinter = w.Shown(tamsu::words::ReadOneCaption(w.P(), tamsu::words::kDomainMess, 374));
       if (printers->count() == 1) {
         EXPECT_EQ(w.MessageField(), noPrinter);
         EXPECT_TRUE(w.PromptWhole()) << w.MessageField();
       } else {
         EXPECT_NE(w.MessageField(), noPrinter) << "the machine has a printer queue";
       }
       printers->setCurrentIndex(pdfPrinter);
       emit printers->activated(pdfPrinter);
       w.Settle();
       w.AnswerFileDialog("ProTamsu/drawing.pdf");
       ASSERT_TRUE(w.ClickControl("PrintFrm", "PrintAct"));
       const std::filesystem::path pdf = w.Drive() / "ProTamsu/drawing.pdf";
       ASSERT_TRUE(std::filesystem::exists(pdf)) << "the save dialog's file";
       const std::string page = pdf.string() + ".page";
       ASSERT_EQ(std::system(("pdftoppm -r 36 -singlefile -gray '" + pdf.string() + "' '" + page + "'").c_str()), 0);
       std::ifstream in(page + ".pgm", std::ios::binary);
       std::string magic;
       int width = 0, height = 0, max = 0;
       in >> magic >> width >> height >> max;
       in.get();
       int inked = 0;
       for (int i = 0; i < width * height; ++i) inked += in.get() < 200;
       EXPECT_EQ(magic, "P5");
       EXPECT_GT(inked, 20) << "the segment is on the page";
     }},
    {"each step of a line over connected pieces prompts for what it picks: a piece, a control point, the curve last",
     [](RealWindow& w) {
       ASSERT_TRUE(w.ChooseMenu("GarmMnu", "ModiMnu"));
       const bool english = w.language() == RealWindow::English;
       const std::string point = english ? "point" : w.Shown("\xC2\x49"), where = english ? "where" : point;
       const std::string curve = english ? "curve" : w.Shown("\xA6\xB1\xBD\x75");
       for (const char* button : {"ModifyConnPcs", "ModifyConn2PcsDR", "ModifyConn3PcsDR", "ModifyConn4PcsDR"}) {
         SCOPED_TRACE(button);
         ASSERT_TRUE(w.ClickControl("ModifyFrm", button));
         const auto& r = w.P().command.record;
         const std::vector<std::string> prompts = w.PromptList();
         ASSERT_EQ(prompts.size(), static_cast<size_t>(r.StepCount));
         std::set<std::string> texts;
         for (size_t k = 0; k < prompts.size(); ++k) {
           const std::string text = TextOf(prompts[k]);
           ExpectPrompt(w, prompts[k], std::to_string(k + 1));
           EXPECT_TRUE(texts.insert(text).second) << "two steps, one prompt: " << text;
           const bool asksPoint = text.find(point) != std::string::npos || text.find(where) != std::string::npos;
           if (r.StepKinds[k] == tamsu::command::kStepPieceSelection) {
             EXPECT_FALSE(asksPoint) << "a piece is picked: " << text;
           } else {
             EXPECT_EQ(r.StepKinds[k], tamsu::command::kStepControlPoint);
             EXPECT_TRUE(asksPoint) << "a control point is picked: " << text;
           }
         }
         EXPECT_NE(TextOf(prompts.back()).find(curve), std::string::npos) << "the curve is drawn after the last pick";
         w.Key(Qt::Key_Escape);
       }
     }},
    {"widening and lengthening a piece ask for the length they add, and add it",
     [](RealWindow& w) {
       ClickToolbarButton(w, "ParaToolbar", 3);
       ClickToolbarButton(w, "CmmdToolbar", 17);
       ASSERT_TRUE(w.ClickControl("EasyPcsFrm", "SelCtrlPt"));
       for (const char* corner : {"0,0", "10,0", "10,10", "0,10"}) TypeLine(w, corner);
       ASSERT_TRUE(w.ClickControl("EasyPcsFrm", "FinishPcs"));
       ASSERT_TRUE(w.ChooseMenu("GarmMnu", "TransMnu"));
       ClickToolbarButton(w, "ParaToolbar", 6);  // the smart snap: a click picks the piece
       ASSERT_TRUE(w.ClickControl("TransPcsFrm", "SelPcs"));
       w.ClickDrawing(Pixel(w, 5, 0));
       const bool english = w.language() == RealWindow::English;
       const std::string length = english ? "Length" : w.Shown("\xAA\xF8\xAB\xD7");
       const std::string factor = english ? "factor" : w.Shown("\xAD\xBF\xBC\xC6");
       for (const char* button : {"ShrinkX", "ShrinkY"}) {
         SCOPED_TRACE(button);
         const int16_t h = w.P().store.CurrentObject;
         ASSERT_NE(h, 0);
         const auto size = [&](bool x) {
           const auto& s = w.P().store;
           const int16_t b = x ? h : s.ElemNext[h];  // the header's extents: min and max in X and Y
           return s.ElemY[b] - s.ElemX[b];
         };
         const float wide = size(true), high = size(false);
         ASSERT_TRUE(w.ClickControl("TransPcsFrm", button));
         const std::string prompt = TextOf(w.MessageField());
         EXPECT_NE(prompt.find(length), std::string::npos) << prompt;
         EXPECT_EQ(prompt.find(factor), std::string::npos) << prompt;
         TypeLine(w, "2");
         const bool x = std::string(button) == "ShrinkX";
         EXPECT_NEAR(size(true), wide + (x ? 2 : 0), 1e-3) << "the width";
         EXPECT_NEAR(size(false), high + (x ? 0 : 2), 1e-3) << "the length";
         w.Key(Qt::Key_Escape);
       }
     }},
    {"every window a menu item names is built: none is refused as missing",
     [](RealWindow& w) {
       for (const tamsu::shell::ToolFormEntry& e : tamsu::shell::ToolForms()) {
         if (tamsu::shell::MenuCaptionOf(w.P(), e.code).empty()) continue;
         EXPECT_TRUE(tamsu::shell::ToolFormDesigned(w.P(), e.code)) << e.form;
       }
     }},
};

class RealWindowTest : public ::testing::TestWithParam<RealWindow::Language> {};

// The measure palette's fixed intervals on a piece of six corners: the
// point a step's prompt names the point to move is the one that moves, the
// points of the other prompts stay; a plain fixed interval keeps both ends
// of its stretch and names no point to move.
TEST_P(RealWindowTest, AFixedIntervalMovesThePointItsPromptNames) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  const struct {
    const char *button, *sibling;  // the sibling row shares the prompts
    bool threePoints;
    std::vector<const char*> picks;
    size_t moving;  // the step whose point moves; 0 none
  } rows[] = {
      {"FixItvMoveY", "FixItvMoveX", false, {"0,0", "10,10"}, 2},
      {"FixItvMoveX", "FixItvMoveY", true, {"10,0", "10,10", "20,10"}, 3},
      {"FixItv", nullptr, false, {"0,0", "10,10"}, 0},
      {"FixItv", nullptr, true, {"0,0", "10,0", "10,10"}, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.button) + (row.threePoints ? " of three points" : " of two points"));
    RealWindow w(GetParam());
    ASSERT_TRUE(w.Started());
    ClickToolbarButton(w, "ParaToolbar", 3);
    ClickToolbarButton(w, "CmmdToolbar", 17);
    ASSERT_TRUE(w.ClickControl("EasyPcsFrm", "SelCtrlPt"));
    for (const char* corner : {"0,0", "10,0", "10,10", "20,10", "20,20", "0,20"}) TypeLine(w, corner);
    ASSERT_TRUE(w.ClickControl("EasyPcsFrm", "FinishPcs"));
    ASSERT_TRUE(w.ChooseMenu("GarmMnu", "MeasMnu"));
    ClickToolbarButton(w, "ParaToolbar", 6);  // the smart snap: a click picks the piece
    ASSERT_TRUE(w.ClickControl("MeasureFrm", "SelPcs"));
    w.ClickDrawing(Pixel(w, 5, 0));
    ASSERT_NE(w.P().store.CurrentObject, 0);
    ASSERT_TRUE(w.ClickControl("MeasureFrm", row.threePoints ? "Meas3Pts" : "Meas2Pts"));
    const std::string toMove =
        w.language() == RealWindow::English ? "Point to move" : w.Shown("\xAD\x6E\xB2\xBE\xB0\xCA\xAA\xBA\xC2\x49");
    if (row.sibling) {
      ASSERT_TRUE(w.ClickControl("MeasureFrm", row.sibling));
      const std::vector<std::string> sibling = w.PromptList();
      ASSERT_TRUE(w.ClickControl("MeasureFrm", row.button));
      EXPECT_EQ(w.PromptList(), sibling) << "the move along the other axis";
    } else {
      ASSERT_TRUE(w.ClickControl("MeasureFrm", row.button));
    }
    const std::vector<std::string> prompts = w.PromptList();
    ASSERT_EQ(prompts.size(), row.picks.size() + 1);
    const auto& t = w.P().drawing.TempPoints;
    std::vector<std::pair<float, float>> before;
    for (int16_t i = 1; i <= t.Count; ++i) before.push_back({t.X[i], t.Y[i]});
    for (const char* pick : row.picks) TypeLine(w, pick);
    TypeLine(w, "25");
    EXPECT_EQ(w.P().command.record.CurrentStep, 1) << "the interval applied: " << w.MessageField();
    for (size_t k = 0; k < row.picks.size(); ++k) {
      SCOPED_TRACE(prompts[k]);
      ExpectPrompt(w, prompts[k], std::to_string(k + 1));
      EXPECT_EQ(TextOf(prompts[k]) == toMove, k + 1 == row.moving) << "the prompt names the point to move";
      if (row.threePoints && row.moving == 0 && k == 1) continue;  // the point on the way follows the stretch
      float x = 0, y = 0;
      ASSERT_EQ(std::sscanf(row.picks[k], "%f,%f", &x, &y), 2);
      const auto at = std::find(before.begin(), before.end(), std::pair{x, y});
      ASSERT_NE(at, before.end());
      const int16_t i = static_cast<int16_t>(at - before.begin() + 1);
      const bool moved = t.X[i] != x || t.Y[i] != y;
      EXPECT_EQ(moved, k + 1 == row.moving) << "the point of step " << k + 1;
    }
    EXPECT_TRUE(w.Boxes().empty()) << w.Boxes().front();
  }
}

TEST_P(RealWindowTest, TheUserSeesAndDoesWhatEachCaseNames) {
#if defined(__SANITIZE_ADDRESS__)
  // Every allocation of Qt's painting is traced by the sanitizer pass's slow
  // unwinder: the table would outlast the test's time limit there. The
  // normal pass runs it; the code it drives is the one the other tests run
  // under the sanitizers.
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.fault);
    RealWindow w(GetParam());
    ASSERT_TRUE(w.Started());
    c.run(w);
    EXPECT_EQ(w.Boxes().size(), c.boxes) << (w.Boxes().empty() ? "" : w.Boxes().back());
  }
}

// The tablet-frame window opens one row of slots high in the main
// window's lower right corner; its scroll bar brings the other rows. Grown
// to hold all hundred slots, it stood past the bottom of the screen.
TEST_P(RealWindowTest, TheTabletFrameWindowOpensOneRowHigh) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  ASSERT_TRUE(w.ChooseMenu("DigiMnu", "BgnMnu"));
  ASSERT_TRUE(w.Visible("ArrDigi"));
  QWidget* window = w.Window("ArrDigi");
  ASSERT_NE(window, nullptr);
  const int oneRow = 1065 / 15;  // the frame buttons and one row of slots, pixels
  EXPECT_LE(window->height(), oneRow + 2) << "one row of slots";
  QWidget* second = w.Widget(*w.Form("ArrDigi"), "ArrP", 11);
  ASSERT_NE(second, nullptr);
  EXPECT_GE(second->mapTo(window, QPoint(0, 0)).y(), window->height()) << "the second row waits for the scroll bar";
}

// A pseudo-terminal standing in for the tablet on COM3: its master end, or
// -1 when none can be made.
int TabletTerminal() {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return -1;
  setenv("PROTAMSU_COM3", ::ptsname(master), 1);
  return master;
}

// The tablet the pseudo-terminal plays: device 35 at 9600 baud, records
// "XXXXX,YYYYY,FCL" of a count an inch, buttons 0 to F.
void TabletSettings(tamsu::Program& p) {
  tamsu::settings::InputDeviceSetup& d = p.settings.DigitizerSetup;
  d.DeviceCode = 35;
  d.CommSettings = "9600,N,8,1";
  d.Resolution = 1;
  d.DigitizerRecordFormat = "XXXXX,YYYYY,FCL";
  p.settings.UnitFactor = 25.4f;
  p.settings.DigitizerButtonMode = 150;
  for (int i = 0; i < 16; ++i)
    p.settings.DigitizerButtonTable[static_cast<size_t>(i)] = std::string(1, "0123456789ABCDEF"[i]);
}

// A tablet fault on either digitizing palette: the tablet on COM3 (a
// pseudo-terminal) sends a record without a number when "Set Cmmd Area" or
// "Begin Digitize" is clicked. The fault is told, the tablet's mode holds
// and another command of the palette is refused with "Finish or cancel
// digitizing first." until Esc ends the mode; the command then starts. Esc
// is typed where the refusal left the focus, as the user told to cancel
// does, or in the command line once a click gave it the focus. Both records
// are written before the click, once the port is set up, so nothing waits.
TEST_P(RealWindowTest, ATabletFaultKeepsTheTabletsModeUntilEsc) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  const struct {
    const char *menu, *palette, *start, *other, *otherCommand;
  } roads[] = {
      {"ArraMnu", "ArrangeFrm", "DigiCmmdArea", "PdgAltPcs", "Pdg_PdgAltPcs"},
      {"BgnMnu", "GCopyFrm", "BeginDigi", "SelPdg", "Pdg_SelPdg"},
  };
  const std::string refused = GetParam() == RealWindow::English ? "Finish or cancel digitizing first."
                                                                 : "請先完成或取消數位化。";
  for (const auto& road : roads)
    for (const bool inCommandLine : {false, true}) {
      SCOPED_TRACE(std::string(road.start) + (inCommandLine ? ", Esc in the command line" : ", Esc where the focus is"));
      const int master = TabletTerminal();
      ASSERT_GE(master, 0);
      RealWindow w(GetParam());
      ASSERT_TRUE(w.Started());
      tamsu::Program& p = w.P();
      TabletSettings(p);
      p.digitizer.CommandArea = {0, 0, 600, 600};
      CanonicalLine(master);
      std::thread tablet = SendOnceSetUp(master, "abcde,00000,0\r\n00010,00400,1\r\n");
      const bool opened = w.ChooseMenu("DigiMnu", road.menu) && w.Visible(road.palette);
      const bool clicked = opened && w.ClickControl(road.palette, road.start);
      tablet.join();
      unsetenv("PROTAMSU_COM3");
      ASSERT_TRUE(clicked);
      EXPECT_EQ(p.command.BusyMode, tamsu::command::kBusyDigitizing) << "the mode holds after the fault";
      EXPECT_EQ(w.Boxes().size(), 1u) << "the fault is told";
      if (std::string_view(road.start) == "DigiCmmdArea") {
        EXPECT_EQ(p.digitizer.CommandArea.X1, 600) << "the old area stays";
      }

      ASSERT_TRUE(w.ClickControl(road.palette, road.other));
      ASSERT_EQ(w.Boxes().size(), 2u);
      EXPECT_NE(w.Boxes().back().find(refused), std::string::npos) << w.Boxes().back();
      EXPECT_EQ(p.command.record.StepCount, 0) << "the command did not start";

      if (inCommandLine) {
        QWidget* line = w.Widget(w.Main(), "Kbd");
        w.Click(line);
        w.FocusOn(line);  // offscreen, a click does not move the focus between windows
        ASSERT_EQ(w.Focus(), line);
      }
      w.Key(Qt::Key_Escape);
      EXPECT_EQ(p.command.BusyMode, tamsu::command::kBusyNone) << "Esc ends the mode";
      ASSERT_TRUE(w.ClickControl(road.palette, road.other));
      EXPECT_EQ(w.Boxes().size(), 2u) << w.Boxes().back();
      EXPECT_EQ(p.command.record.CommandName, road.otherCommand);
      EXPECT_GT(p.command.record.StepCount, 0) << "the command starts again";
      w.ForgetBoxes();
      ::close(master);
    }
}

// Two pieces digitized through the tablet on COM3 (a pseudo-terminal), the
// second's records sent right after the first one's F, both inside the
// tablet: both are stored, in slots 1 and 2 of frame 1, the frame pressed
// when the palette opened and still pressed.
TEST_P(RealWindowTest, TwoPiecesDigitizedLandInTheFramePressed) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  const int master = TabletTerminal();
  ASSERT_GE(master, 0);
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  tamsu::Program& p = w.P();
  TabletSettings(p);
  p.settings.DigitizerSetup.TabletSizeIndex = 2;  // 24 x 18 inches
  CanonicalLine(master);
  std::string records;
  const auto point = [&records](int x, int y, const char* key) {
    char b[32];
    std::snprintf(b, sizeof b, "%05d,%05d,%s\r\n", x, y, key);
    records += b;
  };
  for (int x0 : {2, 12}) {
    point(20, 16, "B");
    for (auto [dx, y] : std::vector<std::pair<int, int>>{{0, 2}, {8, 2}, {8, 8}, {0, 8}}) point(x0 + dx, y, "1");
    point(x0, 2, "F");
  }
  point(20, 16, "C");
  point(20, 16, "E");
  std::thread tablet = SendOnceSetUp(master, records);
  const bool opened = w.ChooseMenu("DigiMnu", "BgnMnu") && w.Visible("GCopyFrm") && w.Visible("ArrDigi");
  platform::ui::Form* arr = w.Form("ArrDigi");
  const bool firstPressed = arr && arr->Get("FrameOp", 1).value == 1;
  const bool clicked = opened && w.ClickControl("GCopyFrm", "BeginDigi");
  tablet.join();
  unsetenv("PROTAMSU_COM3");
  ::close(master);
  ASSERT_TRUE(clicked);
  EXPECT_TRUE(firstPressed) << "Frame 1 pressed as the palette opens";
  EXPECT_EQ(p.command.BusyMode, tamsu::command::kBusyNone) << "C E ended the loop";
  EXPECT_TRUE(w.Boxes().empty()) << w.Boxes().back();
  const auto& frames = p.digitizer.ArrDigiSlots;
  EXPECT_EQ(p.layers.LayerObjectCounter[p.layers.CurrentLayer], 2) << "both pieces";
  EXPECT_EQ(frames.CurrentFrame, 1);
  EXPECT_EQ(frames.SlotPiece[1][1], 1);
  EXPECT_EQ(frames.SlotPiece[1][2], 2);
  ASSERT_TRUE(w.Visible("ArrDigi"));
  EXPECT_EQ(w.Form("ArrDigi")->Get("FrameOp", 1).value, 1) << "the frame pressed is still frame 1";
}

INSTANTIATE_TEST_SUITE_P(Languages, RealWindowTest, ::testing::Values(RealWindow::English, RealWindow::Chinese),
                         [](const auto& info) { return info.param == RealWindow::English ? "English" : "Chinese"; });

}  // namespace

