// The Set Layout panels and the settings as a marker maker meets them in
// the real window: the beds typed on the fabric panel, a unit change over a
// laid marker, a copied piece through a save and an open. Driven only
// through Vudo's menus, buttons, lists, file dialogs and keys (Qt's own
// events, offscreen), in either language.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>
#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollBar>
#include <QTabBar>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "marker/app/tests/real_window.h"
#include "marker/placement/placement.h"
#include "marker/shell/stock_panel.h"
#include "testing/full_disk.h"
#include "testing/marker_windows.h"

namespace {

using namespace marker::app::testing;
namespace fs = std::filesystem;

// A value typed into the command line, then Return.
void TypeValue(VudoWindow& w, const char* text) {
  w.FocusOn(w.Widget(w.Main(), "Kbd"));
  w.Type(text);
  w.Key(Qt::Key_Return);
}

std::string Beds(VudoWindow& w) {
  const auto& f = w.P().fabric;
  std::string out;
  for (int16_t i = 1; i <= f.BedCount; ++i)
    out += std::to_string(static_cast<int>(f.BedLength[static_cast<size_t>(i)])) + "x" +
           std::to_string(static_cast<int>(f.BedWidth[static_cast<size_t>(i)])) + " ";
  return out;
}

using Case = WindowCase;

const Case kCases[] = {
    {"Bed L/W and then Escape leaves the beds there; its first bed typed replaces them",
     [](VudoWindow& w) {
       OpenShirt(w);
       ASSERT_TRUE(w.ChooseMenu("LayoutMnu", "FabricMnu"));
       ASSERT_TRUE(w.ClickControl("FabricFrm", "BedLW"));
       for (const char* v : {"80", "150", "120", "140"}) TypeValue(w, v);
       w.KeyOnFabric(Qt::Key_Escape);
       ASSERT_EQ(Beds(w), "80x150 120x140 ");
       // Escape at the first prompt, and with the first bed half typed.
       for (const std::vector<const char*>& typed : {std::vector<const char*>{}, std::vector<const char*>{"90"}}) {
         ASSERT_TRUE(w.ClickControl("FabricFrm", "BedLW"));
         for (const char* v : typed) TypeValue(w, v);
         w.KeyOnFabric(Qt::Key_Escape);
         EXPECT_EQ(Beds(w), "80x150 120x140 ") << typed.size() << " typed";
       }
       ASSERT_TRUE(w.ClickControl("FabricFrm", "BedLW"));
       for (const char* v : {"100", "150"}) TypeValue(w, v);
       w.KeyOnFabric(Qt::Key_Escape);
       EXPECT_EQ(Beds(w), "100x150 ");
       EXPECT_FLOAT_EQ(w.P().fabric.TotalBedLength, 100);
     }},
    {"a unit change over a laid marker keeps its size through a save and an open",
     [](VudoWindow& w) {
       OpenShirt(w);
       ASSERT_TRUE(w.ChooseMenu("LayoutMnu", "AutoMark"));
       w.P().autoLay.StartRounds = 2;  // a short search after the rows
       ASSERT_TRUE(w.ClickControl("AutoFrm", "StartLay"));
       const auto& m = w.P().pieces;
       auto millimetres = [&] {
         std::vector<float> out;
         const float f = w.P().shell.settings.MarkerUnitFactor;
         for (int16_t k = 1; k <= m.MarkerPieceCount; ++k)
           out.push_back(m.MarkerPieceTable[static_cast<size_t>(k)].PosX * f);
         out.push_back(w.P().fabric.FabricWidth * f);
         out.push_back(w.P().fabric.UsedLength * f);
         return out;
       };
       const std::vector<float> before = millimetres();
       ASSERT_GT(before.back(), 0);
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "SetMnu"));
       auto* tabs = qobject_cast<QTabBar*>(w.Widget(*w.Form("SetFrm"), "SSTab"));
       ASSERT_NE(tabs, nullptr);
       w.Click(tabs, tabs->tabRect(1).center());
       ASSERT_TRUE(w.ChooseEntry("SetFrm", "SpecUnit", "in / 25.4"));
       EXPECT_FLOAT_EQ(w.P().shell.settings.MarkerUnitFactor, 25.4f);
       {  // the fabric and the overview as a Redraw draws them
         const QImage fabric = w.Picture("FabricPict"), overview = w.Picture("oView");
         ASSERT_TRUE(w.ClickToolButton("ParaToolbar", 20));
         EXPECT_TRUE(w.Picture("FabricPict") == fabric);
         EXPECT_TRUE(w.Picture("oView") == overview) << "the overview after the unit change";
       }
       // The length field shows the marker's length in the new unit.
       const std::string shown = w.Main().Get("UseMess").Panel(1).text;
       EXPECT_EQ(shown.rfind("0 ", 0), std::string::npos) << shown;
       EXPECT_NE(shown.find("in"), std::string::npos) << shown;
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "MakFileMnu"));
       w.AnswerFileDialog("ProTamsu/Marker/Inch.Mak");
       ASSERT_TRUE(w.ClickControl("MarkFileFrm", "SaveMarker"));
       // Opened again in inches and saved again: the same bytes.
       auto bytes = [&](const char* name) {
         std::ifstream in(w.Drive() / "ProTamsu/Marker" / name, std::ios::binary);
         std::stringstream all;
         all << in.rdbuf();
         return all.str();
       };
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "MakFileMnu"));
       w.AnswerFileDialog("ProTamsu/Marker/Inch.Mak");
       ASSERT_TRUE(w.ClickControl("MarkFileFrm", "LoadMarker"));
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "MakFileMnu"));
       w.AnswerFileDialog("ProTamsu/Marker/Inch2.Mak");
       ASSERT_TRUE(w.ClickControl("MarkFileFrm", "SaveMarker"));
       ASSERT_FALSE(bytes("Inch.Mak").empty());
       EXPECT_EQ(bytes("Inch2.Mak"), bytes("Inch.Mak")) << "the save after the reopen";
       // Back in centimetres, the marker read again from its file.
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "SetMnu"));
       w.Click(tabs, tabs->tabRect(1).center());
       ASSERT_TRUE(w.ChooseEntry("SetFrm", "SpecUnit", "cm / 10"));
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "MakFileMnu"));
       w.AnswerFileDialog("ProTamsu/Marker/Inch.Mak");
       ASSERT_TRUE(w.ClickControl("MarkFileFrm", "LoadMarker"));
       EXPECT_FLOAT_EQ(w.P().shell.settings.MarkerUnitFactor, 25.4f) << "the file names its unit";
       const std::vector<float> after = millimetres();
       ASSERT_EQ(after.size(), before.size());
       for (size_t i = 0; i < before.size(); ++i) EXPECT_NEAR(after[i], before[i], 0.05f) << i;
     }},
    {"a unit change keeps the plotter's paper the same size, through an open of a marker saved in the other unit",
     [](VudoWindow& w) {
       OpenShirt(w);
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "MakFileMnu"));
       w.AnswerFileDialog("ProTamsu/Marker/Cm.Mak");
       ASSERT_TRUE(w.ClickControl("MarkFileFrm", "SaveMarker"));
       const auto& s = w.P().shell.settings;
       auto millimetres = [&] {
         return std::pair{s.PlotPaperLength * s.MarkerUnitFactor, s.PlotPaperWidth * s.MarkerUnitFactor};
       };
       const auto paper = millimetres();
       ASSERT_GT(paper.first, 0);
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "SetMnu"));
       auto* tabs = qobject_cast<QTabBar*>(w.Widget(*w.Form("SetFrm"), "SSTab"));
       ASSERT_NE(tabs, nullptr);
       w.Click(tabs, tabs->tabRect(1).center());
       for (const char* unit : {"in / 25.4", "m / 1000"}) {
         ASSERT_TRUE(w.ChooseEntry("SetFrm", "SpecUnit", unit)) << unit;
         EXPECT_NEAR(millimetres().first, paper.first, 0.01f) << unit;
         EXPECT_NEAR(millimetres().second, paper.second, 0.01f) << unit;
         // The page's boxes show it in the new unit.
         auto* length = qobject_cast<QLineEdit*>(w.Widget(*w.Form("SetFrm"), "PlotPaperL"));
         ASSERT_NE(length, nullptr);
         EXPECT_NEAR(length->text().toDouble(), s.PlotPaperLength, 0.01) << unit << " " << length->text().toStdString();
       }
       // The centimetre marker opened while the unit is metres.
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "MakFileMnu"));
       w.AnswerFileDialog("ProTamsu/Marker/Cm.Mak");
       ASSERT_TRUE(w.ClickControl("MarkFileFrm", "LoadMarker"));
       ASSERT_FLOAT_EQ(s.MarkerUnitFactor, 10);
       EXPECT_NEAR(millimetres().first, paper.first, 0.01f);
       EXPECT_NEAR(millimetres().second, paper.second, 0.01f);
     }},
    {"a marker whose size has a copied piece opens again, in a new start too, with the strip its checked code "
     "button names and the piece left in stock shown",
     [](VudoWindow& w) {
       OpenShirt(w);
       ASSERT_TRUE(w.ChooseMenu("LayoutMnu", "CpyPcsMnu"));
       ASSERT_TRUE(w.ChooseEntry("CpyPcsFrm", "CodeCmb", "M"));
       ASSERT_TRUE(w.ChooseEntry("CpyPcsFrm", "PatIdCmb", "3"));
       ASSERT_TRUE(w.ChooseEntry("CpyPcsFrm", "CpyNoCmb", "2"));
       ASSERT_TRUE(w.ClickControl("CpyPcsFrm", "CpyPcs"));
       ASSERT_TRUE(w.ChooseMenu("LayoutMnu", "AutoMark"));
       w.P().autoLay.StartRounds = 2;  // a short search after the rows
       ASSERT_TRUE(w.ClickControl("AutoFrm", "StartLay"));
       // M's last piece back in stock.
       auto& m = w.P().pieces;
       const int16_t inLine = m.Line(1).LinePieceCount;
       ASSERT_EQ(inLine, 6);
       auto& back = m.Piece(inLine);
       back.LaidFlag = 0, back.PosX = back.PosY = 0;
       marker::placement::PlacePieceGeometry(w.P(), inLine);
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "MakFileMnu"));
       w.AnswerFileDialog("ProTamsu/Marker/Copy.Mak");
       ASSERT_TRUE(w.ClickControl("MarkFileFrm", "SaveMarker"));
       std::ifstream in(w.Drive() / "ProTamsu/Marker/Copy.Mak", std::ios::binary);
       std::stringstream mak;
       mak << in.rdbuf();
       VudoWindow v(w.language());
       PutGarment(v, "Shirt");
       v.Temp().Put("ProTamsu/Marker/Copy.Mak", mak.str());
       ASSERT_TRUE(v.ChooseMenu("FileMnu", "MakFileMnu"));
       v.AnswerFileDialog("ProTamsu/Marker/Copy.Mak");
       ASSERT_TRUE(v.ClickControl("MarkFileFrm", "LoadMarker"));
       auto checked = [&] {
         std::string names;
         for (int16_t b = 1; b <= v.P().pieces.AssortLineCount; ++b)
           if (auto* op = qobject_cast<QAbstractButton*>(v.Widget(v.Main(), "CoNaOp", b)); op && op->isChecked())
             names += op->text().toStdString();
         return names;
       };
       auto& n = v.P().pieces;
       EXPECT_EQ(checked(), n.Line(n.CurrentStyleCode).LineCodeName) << "the strip shown is the line its button names";
       ASSERT_TRUE(v.ClickControl("Marker", "CoNaOp", 1));
       EXPECT_EQ(checked(), "M");
       std::string counts;
       for (int16_t s = 1; s <= 8; ++s) {
         auto* l = qobject_cast<QLabel*>(v.Widget(v.Main(), "N", s));
         counts += l && l->isVisible() ? l->text().toStdString() : std::string("-");
       }
       EXPECT_EQ(counts, "000001--");
       EXPECT_TRUE(v.Boxes().empty()) << v.Boxes().front();
     }},
    {"a Partition button not built yet names itself by the caption the user clicked",
     [](VudoWindow& w) {
       OpenShirt(w);
       ASSERT_TRUE(w.ChooseMenu("LayoutMnu", "PartitionMnu"));
       QWidget* button = w.Widget(*w.Form("PartFrm"), "PartAnyPos");
       ASSERT_NE(button, nullptr);
       const std::string caption = qobject_cast<QAbstractButton*>(button)->text().toStdString();
       ASSERT_TRUE(w.ClickControl("PartFrm", "PartAnyPos"));
       ASSERT_EQ(w.Boxes().size(), 1u);
       EXPECT_NE(w.Boxes()[0].find(caption), std::string::npos) << w.Boxes()[0];
       EXPECT_EQ(w.Boxes()[0].find("PartAnyPos"), std::string::npos) << w.Boxes()[0];
       // Its button speaks the language too.
       ASSERT_EQ(w.BoxButtons().size(), 1u);
       EXPECT_EQ(w.BoxButtons()[0], std::vector<std::string>{w.language() == VudoWindow::Chinese ? "確定" : "OK"});
     },
     1},
    {"every panel and the picture window are wide enough for the window manager to show their title whole",
     [](VudoWindow& w) {
       OpenShirt(w);
       QFont bold = QApplication::font();
       bold.setBold(true);
       const QFontMetrics fm(bold);
       const std::pair<const char*, const char*> kWindows[] = {
           {"FabricMnu", "FabricFrm"}, {"Context", "ContextFrm"}, {"LatticeMnu", "LatticeFrm"},
           {"CpyPcsMnu", "CpyPcsFrm"}, {"PartitionMnu", "PartFrm"}, {"GroupMnu", "GroupFrm"},
           {"AutoMark", "AutoFrm"},    {"MeasureMnu", "MeasureFrm"}, {"LoadPicture", "LoadPic"}};
       for (const auto& [item, form] : kWindows) {
         ASSERT_TRUE(w.ChooseMenu(std::string(item) == "LoadPicture" ? "FileMnu" : "LayoutMnu", item)) << item;
         QWidget* window = w.Window(form);
         ASSERT_NE(window, nullptr) << form;
         const QString title = window->windowTitle();
         EXPECT_FALSE(title.isEmpty()) << form;
         // Room for an icon and three title buttons besides, as a window manager draws them.
         EXPECT_GE(window->width(), fm.horizontalAdvance(title) + 120) << form << " " << title.toStdString();
       }
     }},
    {"Copy Piece's Cpy No list opens as a bounded, scrolled list",
     [](VudoWindow& w) {
       OpenShirt(w);
       ASSERT_TRUE(w.ChooseMenu("LayoutMnu", "CpyPcsMnu"));
       auto* box = qobject_cast<QComboBox*>(w.Widget(*w.Form("CpyPcsFrm"), "CpyNoCmb"));
       ASSERT_NE(box, nullptr);
       ASSERT_GT(box->count(), 30);
       w.Click(box);
       QAbstractItemView* list = box->view();
       ASSERT_TRUE(list->isVisible());
       const int row = list->sizeHintForRow(0);
       EXPECT_LE(list->window()->height(), 20 * row) << box->count() << " entries of " << row << " px";
       QTest::keyClick(list, Qt::Key_Escape);
     }},
    {"Escape ends a command asked for and clears its prompt, from the fabric or the typing box",
     [](VudoWindow& w) {
       OpenShirt(w);
       ASSERT_TRUE(w.ChooseMenu("LayoutMnu", "FabricMnu"));
       for (const bool typing : {false, true}) {
         ASSERT_TRUE(w.ClickControl("FabricFrm", "BedLW"));
         for (const char* v : {"80", "150"}) TypeValue(w, v);
         ASSERT_NE(w.MessageField(), "") << "the next bed's prompt";
         if (typing) w.Key(Qt::Key_Escape);  // the typing box keeps the focus
         else w.KeyOnFabric(Qt::Key_Escape);
         EXPECT_EQ(w.MessageField(), "") << typing;
         EXPECT_EQ(w.P().steps.StepCount, 0) << typing;
         EXPECT_EQ(Beds(w), "80x150 ") << typing;
       }
       // A finished command's words go too.
       ASSERT_TRUE(w.ChooseMenu("LayoutMnu", "MeasureMnu"));
       ASSERT_TRUE(w.ClickControl("MeasureFrm", "MeasItv"));
       ASSERT_NE(w.MessageField(), "");
       w.KeyOnFabric(Qt::Key_Escape);
       EXPECT_EQ(w.MessageField(), "");
       w.KeyOnFabric(Qt::Key_Escape);
       EXPECT_EQ(w.MessageField(), "");
     }},
    {"the NC window's Batch into NC opens a window with a title of its own",
     [](VudoWindow& w) {
       OpenShirt(w);
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "PlotMnu"));
       ASSERT_TRUE(w.ClickControl("PlotFrm", "ModifyNCCut"));
       ASSERT_TRUE(w.Visible("ModNcCutFrm"));
       ASSERT_TRUE(w.ClickControl("ModNcCutFrm", "BatchIntoNC"));
       ASSERT_TRUE(w.Visible("BatchCutFrm"));
       const std::string nc = w.Window("ModNcCutFrm")->windowTitle().toStdString();
       const std::string batch = w.Window("BatchCutFrm")->windowTitle().toStdString();
       EXPECT_FALSE(batch.empty());
       // The NC window's title is its word, then the cutter file's name.
       EXPECT_NE(batch, nc.substr(0, nc.find("  "))) << nc;
     }},
    {"Batch into NC asks before the marker in work is dropped, then writes each marker's NC file and names it",
     [](VudoWindow& w) {
       OpenShirt(w);
       ASSERT_TRUE(w.ChooseMenu("LayoutMnu", "AutoMark"));
       w.P().autoLay.StartRounds = 2;  // a short search after the rows
       ASSERT_TRUE(w.ClickControl("AutoFrm", "StartLay"));
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "MakFileMnu"));
       w.AnswerFileDialog("ProTamsu/Marker/Laid.Mak");
       ASSERT_TRUE(w.ClickControl("MarkFileFrm", "SaveMarker"));
       // The marker in work changed since: every piece back in stock.
       w.AnswerBox(QMessageBox::Yes);
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "Relay"));
       auto laid = [&] {
         int16_t n = 0;
         for (int16_t k = 1; k <= w.P().pieces.MarkerPieceCount; ++k) n += w.P().pieces.Piece(k).LaidFlag != 0;
         return n;
       };
       ASSERT_EQ(laid(), 0);
       ASSERT_NE(w.P().pieces.MarkerModified, 0);
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "PlotMnu"));
       ASSERT_TRUE(w.ClickControl("PlotFrm", "ModifyNCCut"));
       ASSERT_TRUE(w.ClickControl("ModNcCutFrm", "BatchIntoNC"));
       ASSERT_TRUE(w.Visible("BatchCutFrm"));
       w.AnswerFileDialog("ProTamsu/Marker/Laid.Mak");  // the next dialog is cancelled: the list ends
       ASSERT_TRUE(w.ClickControl("BatchCutFrm", "MarkFilName"));
       // After the file dialog the batch window is the one in front, not the NC window over it.
       EXPECT_EQ(QApplication::activeWindow(), w.Window("BatchCutFrm"))
           << (QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle().toStdString() : "none");
       // The list holds what the dialog chose, numbered; it takes no typing.
       auto* list = qobject_cast<QComboBox*>(w.Widget(*w.Form("BatchCutFrm"), "DspFilName"));
       ASSERT_NE(list, nullptr);
       EXPECT_FALSE(list->isEditable());
       EXPECT_EQ(list->currentText().left(2).toStdString(), "1:");
       EXPECT_TRUE(list->currentText().endsWith("Laid.Mak", Qt::CaseInsensitive)) << list->currentText().toStdString();
       auto shown = [&] {
         auto* l = qobject_cast<QLabel*>(w.Widget(*w.Form("BatchCutFrm"), "DspCurrent", 0));
         return l ? l->text().toStdString() : std::string("<no label>");
       };
       const fs::path nc = w.Drive() / "ProTamsu/DazEdev/Dora/Laid.NC";
       // No: the marker in work stays as it is, nothing is written.
       w.ForgetBoxes();
       w.AnswerBox(QMessageBox::No);
       ASSERT_TRUE(w.ClickControl("BatchCutFrm", "TransToCut"));
       ASSERT_EQ(w.Boxes().size(), 1u) << "the question before the marker in work is dropped";
       EXPECT_EQ(w.BoxButtons()[0].size(), 2u) << w.Boxes()[0];  // Yes and No
       EXPECT_EQ(laid(), 0) << "the picked marker is not loaded";
       EXPECT_FALSE(fs::exists(nc));
       EXPECT_EQ(shown(), "");
       // Yes: the marker is read and its NC file written and named.
       w.ForgetBoxes();
       w.AnswerBox(QMessageBox::Yes);
       ASSERT_TRUE(w.ClickControl("BatchCutFrm", "TransToCut"));
       ASSERT_EQ(w.Boxes().size(), 1u);
       EXPECT_EQ(laid(), w.P().pieces.MarkerPieceCount);
       EXPECT_TRUE(fs::exists(nc));
       EXPECT_NE(shown().find("Laid.NC"), std::string::npos) << shown();
       w.ForgetBoxes();
     }},
    {"Edit Screen's Same Level over a scrolled fabric shows it from the start with its bar, and a click there picks "
     "the piece under the pointer",
     [](VudoWindow& w) {
       LayShirt(w);
       auto* bar = qobject_cast<QScrollBar*>(w.Widget(w.Main(), "FabricHScroll"));
       QWidget* fabric = w.Widget(w.Main(), "FabricPict");
       ASSERT_TRUE(bar && fabric);
       // A page on: a click on the bar right of its thumb.
       QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 20, bar->height() / 2));
       w.Settle();
       ASSERT_GT(bar->value(), 0);
       ASSERT_EQ(fabric->x(), -bar->value());
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "ScreenMnu"));
       ASSERT_TRUE(w.ClickControl("ScrnFrm", "SameLevelChk"));
       ASSERT_EQ(w.P().shell.screen.StockSameLevelFlag, 1);
       w.Settle();
       EXPECT_EQ(fabric->x(), -bar->value()) << "the picture stands where its bar says";
       // Piece 1 where the bar's place shows it in the window: the pointer
       // there is over the fabric, and over that piece.
       QWidget* window = fabric->parentWidget();
       const QPoint middle = PieceMiddle(w, 1);
       const QPoint inWindow(middle.x() - bar->value(), fabric->y() + middle.y());
       ASSERT_EQ(window->childAt(inWindow), fabric) << "the pointer over the fabric";
       w.ClickFabric(fabric->mapFrom(window, inWindow));
       EXPECT_EQ(w.P().pieces.CurrentMarkerPiece, 1) << "the piece under the pointer in hand";
     }},
    {"a scrolled overview laid out again (Same Level, Piece Stock Top), then a marker opened, an HP-GL drawing read "
     "or the fabric width typed: the fabric view, the overview and its bar stand at the marker's start, the frame "
     "view stays there, and a click on the bar moves the frame a page on from there",
     [](VudoWindow& w) {
       OpenShirt(w);
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "MakFileMnu"));
       w.AnswerFileDialog("ProTamsu/Marker/Shirt.Mak");
       ASSERT_TRUE(w.ClickControl("MarkFileFrm", "SaveMarker"));
       w.Temp().Put("ProTamsu/Marker/Square.plt", "IN;PU0,0;PD1000,0,1000,1000,0,1000,0,0;");
       auto* bar = qobject_cast<QScrollBar*>(w.Widget(w.Main(), "oViewScroll"));
       QWidget* over = w.Widget(w.Main(), "oView");
       ASSERT_TRUE(bar && over);
       const auto& v = w.P().view;
       const auto pageOn = [&] {  // a click on the bar right of its thumb
         QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 20, bar->height() / 2));
         w.Settle();
       };
       const auto fromFile = [&](const char* path, const char* button) {
         ASSERT_TRUE(w.ChooseMenu("FileMnu", "MakFileMnu"));
         w.AnswerFileDialog(path);
         ASSERT_TRUE(w.ClickControl("MarkFileFrm", button));
       };
       const std::function<void()> kResets[] = {
           [&] {
             ASSERT_TRUE(w.ChooseMenu("FileMnu", "ScreenMnu"));
             ASSERT_TRUE(w.ClickControl("ScrnFrm", "SameLevelChk"));
           },
           [&] {
             ASSERT_TRUE(w.ChooseMenu("FileMnu", "ScreenMnu"));
             ASSERT_TRUE(w.ClickControl("ScrnFrm", "StockPcsTopChk"));
           },
           [&] { fromFile("ProTamsu/Marker/Shirt.Mak", "LoadMarker"); },
           [&] { fromFile("ProTamsu/Marker/Square.plt", "LoadHPGL"); },
           [&] {
             ASSERT_TRUE(w.ChooseMenu("LayoutMnu", "FabricMnu"));
             ASSERT_TRUE(w.ClickControl("FabricFrm", "FabricWidth"));
             TypeValue(w, "140");
             ASSERT_FLOAT_EQ(w.P().fabric.FabricWidth, 140);
           },
       };
       for (size_t k = 0; k < std::size(kResets); ++k) {
         SCOPED_TRACE(k);
         pageOn();
         pageOn();
         ASSERT_GT(bar->value(), 0);
         ASSERT_GT(v.MarkerFrameRect.XMin, 0);
         kResets[k]();
         w.Settle();
         EXPECT_EQ(bar->value(), 0);
         EXPECT_EQ(over->x(), 0);
         EXPECT_FLOAT_EQ(v.MarkerFrameRect.XMin, 0) << "the fabric view shows the marker's start";
         ASSERT_TRUE(w.ClickToolButton("ParaToolbar", 13));  // the frame view
         EXPECT_FLOAT_EQ(v.MarkerFrameRect.XMin, 0) << "the frame view stays at the start";
         pageOn();
         // A window's width of the overview is one frame length.
         const int page = bar->pageStep();
         const float framePage = static_cast<float>(page) * v.FrameBase.XMax / static_cast<float>(bar->width());
         EXPECT_EQ(bar->value(), page) << "a page from the start";
         EXPECT_EQ(over->x(), -page);
         EXPECT_NEAR(v.MarkerFrameRect.XMin, framePage, framePage / 100);
       }
     }},
    {"Frame Start and a start typed take the overview and its bar there at once, and a click on the bar moves the "
     "frame a page on from there; a start past the overview leaves the bar at its end",
     [](VudoWindow& w) {
       OpenShirt(w);
       auto* bar = qobject_cast<QScrollBar*>(w.Widget(w.Main(), "oViewScroll"));
       QWidget* over = w.Widget(w.Main(), "oView");
       ASSERT_TRUE(bar && over);
       const auto& v = w.P().view;
       const float frame = v.FrameBase.XMax;
       // A window's width of the overview is one frame length.
       const float pixel = frame / static_cast<float>(bar->width());
       for (const float start : {std::round(frame / 2), std::round(5 * frame)}) {
         SCOPED_TRACE(start);
         ASSERT_TRUE(w.ClickToolButton("ParaToolbar", 17));
         TypeValue(w, std::to_string(static_cast<int>(start)).c_str());
         w.Settle();
         ASSERT_FLOAT_EQ(v.MarkerFrameRect.XMin, start);
         EXPECT_EQ(over->x(), -bar->value()) << "the overview stands where its bar says";
         if (start > 4 * frame) {
           EXPECT_EQ(bar->value(), bar->maximum());
           continue;
         }
         EXPECT_NEAR(bar->value(), start / pixel, 1) << "the bar at the typed start";
         QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 20, bar->height() / 2));
         w.Settle();
         const float framePage = static_cast<float>(bar->pageStep()) * pixel;
         EXPECT_NEAR(v.MarkerFrameRect.XMin, start + framePage, framePage / 100 + pixel);
       }
     }},
    {"Edit Screen's Piece Stock Top shows the stock strip over the fabric at once, as a Redraw shows it",
     [](VudoWindow& w) {
       OpenShirt(w);
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "ScreenMnu"));
       ASSERT_TRUE(w.Visible("ScrnFrm"));
       for (const int top : {1, 0}) {
         SCOPED_TRACE(top);
         ASSERT_TRUE(w.ClickControl("ScrnFrm", "StockPcsTopChk"));
         ASSERT_EQ(w.P().shell.screen.StockPanelTop, top);
         QWidget* strip = w.Widget(w.Main(), "ArrPcs");
         QWidget* fabric = w.Widget(w.Main(), "FabricPict");
         ASSERT_TRUE(strip && fabric);
         EXPECT_EQ(strip->geometry().top() < fabric->geometry().top(), top == 1);
         for (int16_t s = 1; s <= 3; ++s) {
           QWidget* picture = w.Widget(w.Main(), "ArrP", s);
           ASSERT_NE(picture, nullptr) << s;
           EXPECT_TRUE(picture->isVisible() && w.Whole(picture)) << s;
         }
         // The strip, its code buttons and the fabric as a Redraw draws them
         // (the rest of the window shows the pressed button).
         const char* kShown[] = {"ArrPcs", "ArrCod", "FabricPict"};
         std::vector<QImage> now;
         for (const char* c : kShown) now.push_back(w.Picture(c));
         ASSERT_TRUE(w.ClickToolButton("ParaToolbar", 20));
         for (size_t i = 0; i < now.size(); ++i) {
           const QImage redrawn = w.Picture(kShown[i]);
           ASSERT_EQ(now[i].size(), redrawn.size()) << kShown[i];
           int differ = 0;
           for (int y = 0; y < redrawn.height(); ++y)
             for (int x = 0; x < redrawn.width(); ++x) differ += now[i].pixel(x, y) != redrawn.pixel(x, y);
           EXPECT_EQ(differ, 0) << kShown[i] << ": pixels the Redraw changed";
         }
       }
     }},
    {"Setup's English box switches the Drawing page's font frame to the other language and back",
     [](VudoWindow& w) {
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "SetMnu"));
       auto* tabs = qobject_cast<QTabBar*>(w.Widget(*w.Form("SetFrm"), "SSTab"));
       ASSERT_NE(tabs, nullptr);
       w.Click(tabs, tabs->tabRect(1).center());
       const char* kControls[] = {"Frame19", "EnglishVer", "PcsStyFont", "DspFont", "Chk"};
       const std::vector<std::string> kEnglish = {"Font", "English", "PcsStyle", "Display", ".8=1 in"};
       auto shown = [&] {
         std::vector<std::string> out;
         for (const char* c : kControls) out.push_back(w.Shown(w.Form("SetFrm")->Get(c).caption));
         return out;
       };
       const bool english = w.language() == VudoWindow::English;
       auto expectLanguage = [&](bool inEnglish) {
         const std::vector<std::string> now = shown();
         for (size_t i = 0; i < now.size(); ++i)
           if (inEnglish) EXPECT_EQ(now[i], kEnglish[i]) << kControls[i];
           else EXPECT_NE(now[i], kEnglish[i]) << kControls[i] << " keeps its English word";
       };
       expectLanguage(english);
       for (const bool back : {false, true}) {
         ASSERT_TRUE(w.ClickControl("SetFrm", "EnglishVer"));
         expectLanguage(back ? english : !english);
       }
     }},
    {"Start Match's prompt says its picks become a group only at Fix Match",
     [](VudoWindow& w) {
       OpenShirt(w);
       ASSERT_TRUE(w.ChooseMenu("LayoutMnu", "LatticeMnu"));
       auto* fix = qobject_cast<QAbstractButton*>(w.Widget(*w.Form("LatticeFrm"), "FixMatch"));
       ASSERT_NE(fix, nullptr);
       ASSERT_TRUE(w.ClickControl("LatticeFrm", "StartMatch"));
       const std::string prompt = w.MessageField();
       EXPECT_NE(prompt.find(fix->text().toStdString()), std::string::npos) << prompt;
       EXPECT_TRUE(w.PromptWhole()) << prompt;
     }},
    {"Plot's Batch Dora opens the batch plot window",
     [](VudoWindow& w) {
       OpenShirt(w);
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "PlotMnu"));
       ASSERT_TRUE(w.Visible("PlotFrm"));
       ASSERT_TRUE(w.ClickControl("PlotFrm", "Drovix"));
       ASSERT_TRUE(w.Visible("DrovixFrm"));
       // A title of its own, not the Plot window's.
       const std::string plot = w.Window("PlotFrm")->windowTitle().trimmed().toStdString();
       const std::string batch = w.Window("DrovixFrm")->windowTitle().trimmed().toStdString();
       EXPECT_FALSE(batch.empty());
       EXPECT_NE(batch, plot);
     }},
    {"Measure's Interval along a laid piece's outline shows its length on the message row, in the unit",
     [](VudoWindow& w) {
       OpenShirt(w);
       ASSERT_TRUE(w.ChooseMenu("LayoutMnu", "AutoMark"));
       w.P().autoLay.StartRounds = 2;  // a short search after the rows
       ASSERT_TRUE(w.ClickControl("AutoFrm", "StartLay"));
       ASSERT_TRUE(w.ChooseMenu("LayoutMnu", "MeasureMnu"));
       ASSERT_TRUE(w.ClickControl("MeasureFrm", "MeasItv"));
       // Two neighbouring vertices of piece 1: the interval is that side.
       const auto& m = w.P().pieces;
       const auto& pc = m.MarkerPieceTable[1];
       const auto& st = m.MarkerPointStore;
       const size_t a = marker::files::PointStore::At(pc.FirstPoint), b = marker::files::PointStore::At(pc.FirstPoint + 1);
       const double side = std::hypot(st.PlacedX[b] - st.PlacedX[a], st.PlacedY[b] - st.PlacedY[a]);
       // The side whichever corner is clicked first, not the rest of the outline.
       for (const auto& [first, second] : {std::pair{a, b}, std::pair{b, a}}) {
         if (first == b) {
           ASSERT_TRUE(w.ClickControl("MeasureFrm", "MeasItv"));
         }
         w.ClickFabric(w.FabricPixel(st.PlacedX[first], st.PlacedY[first]));
         w.ClickFabric(w.FabricPixel(st.PlacedX[second], st.PlacedY[second]));
         const std::string shown = w.MessageField();
         EXPECT_NEAR(std::atof(shown.c_str()), side, 0.01) << shown << (first == a ? " forward" : " backward");
         EXPECT_NE(shown.find("cm"), std::string::npos) << shown;
       }
     }},
    {"a SAVE Marker on a full disk keeps the title of the file there and tells no writing",
     [](VudoWindow& w) {
       OpenShirt(w);
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "MakFileMnu"));
       w.AnswerFileDialog("ProTamsu/Marker/Kept.Mak");
       ASSERT_TRUE(w.ClickControl("MarkFileFrm", "SaveMarker"));
       const std::string title = w.Main().caption;
       ASSERT_NE(title.find("Kept.Mak"), std::string::npos) << title;
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "MakFileMnu"));
       w.AnswerFileDialog("ProTamsu/Marker/New.Mak");
       {
         protamsu::testing::FullDisk full(1);
         ASSERT_TRUE(w.ClickControl("MarkFileFrm", "SaveMarker"));
       }
       ASSERT_EQ(w.Boxes().size(), 1u);
       EXPECT_EQ(w.Main().caption, title);
       EXPECT_EQ(w.MessageField(), "") << "nothing is being written";
       EXPECT_FALSE(fs::exists(w.Drive() / "ProTamsu/Marker/New.Mak"));
     },
     1},
};

class VudoPanelsTest : public ::testing::TestWithParam<VudoWindow::Language> {};

TEST_P(VudoPanelsTest, EachStepAsTheUserDoesIt) {
  RunWindowCases(GetParam(), kCases);
}

INSTANTIATE_TEST_SUITE_P(Languages, VudoPanelsTest, ::testing::Values(VudoWindow::English, VudoWindow::Chinese),
                         LanguageName);

}  // namespace
