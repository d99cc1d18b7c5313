// What Vudo's windows show and answer, as a marker maker meets them in the
// real window: the fabric view after the range-group picks is what a Redraw
// draws; Copy Pcs and Interval tell why they did nothing; the plotter window
// stays open after the box of a plot that did not go; the lists, labels and
// buttons speak the chosen language. Driven through Qt's own events on the
// offscreen window system, in English and in Chinese.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QTabBar>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "marker/app/tests/real_window.h"
#include "marker/words/messages.h"
#include "marker/words/words.h"
#include "platform/printer.h"
#include "testing/marker_windows.h"

namespace {

using namespace marker::app::testing;
namespace fs = std::filesystem;
namespace words = marker::words;

// The pixels of the fabric view and the overview that a Redraw (the
// parameter toolbar's button 20) changes.
int RedrawChanges(VudoWindow& w) {
  const QImage fabric = w.Picture("FabricPict"), overview = w.Picture("oView");
  if (!w.ClickToolButton("ParaToolbar", 20)) return -1;
  int differ = 0;
  for (const auto& [before, name] : {std::pair{fabric, "FabricPict"}, std::pair{overview, "oView"}}) {
    const QImage after = w.Picture(name);
    if (after.size() != before.size()) return -1;
    for (int y = 0; y < after.height(); ++y)
      for (int x = 0; x < after.width(); ++x) differ += after.pixel(x, y) != before.pixel(x, y);
  }
  return differ;
}

using Case = WindowCase;

const Case kCases[] = {
    {"the range group's picks of either panel, before and after End Range, show as a Redraw draws them",
     [](VudoWindow& w) {
       LayShirt(w);
       const struct {
         const char* menu;
         const char* form;
         const char* start;
         const char* end;
       } kPanels[] = {{"GroupMnu", "GroupFrm", "StartRangeGp", "EndRangeGp"},
                      {"AutoMark", "AutoFrm", "StartRangeGp", "EndRangeGp"}};
       int16_t first = 1;
       for (const auto& panel : kPanels) {
         SCOPED_TRACE(panel.form);
         ASSERT_TRUE(w.ChooseMenu("LayoutMnu", panel.menu));
         ASSERT_TRUE(w.ClickControl(panel.form, panel.start));
         for (int16_t k = first; k < first + 2; ++k) {
           w.ClickFabric(PieceMiddle(w, k));
           EXPECT_EQ(RedrawChanges(w), 0) << "after the pick of piece " << k;
         }
         ASSERT_TRUE(w.ClickControl(panel.form, panel.end));
         EXPECT_EQ(w.P().ranges.Count, panel.form == std::string("GroupFrm") ? 1 : 2);
         EXPECT_EQ(RedrawChanges(w), 0) << "after End Range";
         first = 3;
       }
     }},
    {"Copy Pcs with the copies the piece has says so and keeps the choices; without a choice it asks for one",
     [](VudoWindow& w) {
       LayShirt(w);
       ASSERT_TRUE(w.ChooseMenu("LayoutMnu", "CpyPcsMnu"));
       // Without a number of copies, then (the lists filled afresh) without a code.
       ASSERT_TRUE(w.ChooseEntry("CpyPcsFrm", "CodeCmb", "M"));
       ASSERT_TRUE(w.ChooseEntry("CpyPcsFrm", "PatIdCmb", "1"));
       w.AnswerBox(QMessageBox::Ok);
       ASSERT_TRUE(w.ClickControl("CpyPcsFrm", "CpyPcs"));
       ASSERT_EQ(w.Boxes().size(), 1u);
       EXPECT_EQ(w.Boxes()[0], Word(w, words::kDomainMakMess, 194));
       // The shirt's first piece is cut twice a garment: one copy, then one again.
       const auto& m = w.P().pieces;
       ASSERT_EQ(m.KindCopies(1, 1), 2);
       const int16_t pieces = m.MarkerPieceCount;
       auto copy = [&](const char* copies) {
         ASSERT_TRUE(w.ChooseEntry("CpyPcsFrm", "CodeCmb", "M"));
         ASSERT_TRUE(w.ChooseEntry("CpyPcsFrm", "PatIdCmb", "1"));
         ASSERT_TRUE(w.ChooseEntry("CpyPcsFrm", "CpyNoCmb", copies));
         ASSERT_TRUE(w.ClickControl("CpyPcsFrm", "CpyPcs"));
       };
       copy("1");
       ASSERT_EQ(m.MarkerPieceCount, pieces - 1);
       ASSERT_EQ(w.Boxes().size(), 1u);
       ASSERT_TRUE(w.ChooseEntry("CpyPcsFrm", "PatIdCmb", "1"));
       ASSERT_TRUE(w.ChooseEntry("CpyPcsFrm", "CpyNoCmb", "1"));
       w.AnswerBox(QMessageBox::Ok);
       ASSERT_TRUE(w.ClickControl("CpyPcsFrm", "CpyPcs"));
       ASSERT_EQ(w.Boxes().size(), 2u);
       EXPECT_EQ(w.Boxes()[1], Word(w, words::kDomainMakMess, 194));
       w.AnswerBox(QMessageBox::Ok);
       copy("1");
       ASSERT_EQ(w.Boxes().size(), 3u);
       EXPECT_EQ(w.Boxes()[2], Word(w, words::kDomainMakMess, 192) + "\nM, 1: 1\n" + Word(w, words::kDomainMakMess, 193));
       EXPECT_EQ(m.MarkerPieceCount, pieces - 1);
       for (const auto& [combo, shown] : {std::pair{"CodeCmb", "M"}, std::pair{"PatIdCmb", "1"}, std::pair{"CpyNoCmb", "1"}}) {
         auto* box = qobject_cast<QComboBox*>(w.Widget(*w.Form("CpyPcsFrm"), combo));
         ASSERT_NE(box, nullptr) << combo;
         EXPECT_EQ(box->currentText().toStdString(), shown) << combo;
       }
       // Two copies again, as before.
       copy("2");
       EXPECT_EQ(m.MarkerPieceCount, pieces);
     },
     3},
    {"Interval between two clicks on empty fabric says it wants the vertices of a laid piece and shows no length",
     [](VudoWindow& w) {
       LayShirt(w);
       ASSERT_TRUE(w.ChooseMenu("LayoutMnu", "MeasureMnu"));
       w.P().values.MeasuredInterval = 5;  // an interval measured before stays
       ASSERT_TRUE(w.ClickControl("MeasureFrm", "MeasItv"));
       const auto& f = w.P().fabric;
       const float y = f.FabricWidth * 0.9f, x = w.P().fabric.UsedLength + 10;
       w.ClickFabric(w.FabricPixel(x, y));
       w.AnswerBox(QMessageBox::Ok);
       w.ClickFabric(w.FabricPixel(x + 100, y));
       ASSERT_EQ(w.Boxes().size(), 1u);
       EXPECT_EQ(w.Boxes()[0], Word(w, words::kDomainMakMess, 195) + "\n" + Word(w, words::kDomainMakMess, 196));
       EXPECT_EQ(w.P().values.MeasuredInterval, 5);
       // Two vertices of a laid piece, clicked, measure along its outline.
       const auto& st = w.P().pieces.MarkerPointStore;
       const auto& q = w.P().pieces.Piece(w.P().pieces.MarkerPieceCount);
       const size_t a = marker::files::PointStore::At(q.FirstPoint), b = marker::files::PointStore::At(q.FirstPoint + 1);
       ASSERT_TRUE(w.ClickControl("MeasureFrm", "MeasItv"));
       for (const size_t at : {a, b}) w.ClickFabric(w.FabricPixel(st.PlacedX[at], st.PlacedY[at]));
       EXPECT_NE(w.P().values.MeasuredInterval, 5);
       EXPECT_GT(w.P().values.MeasuredInterval, 0);
     },
     1},
    {"the plotter window stays open after the box of a Dora Mold that plotted nothing",
     [](VudoWindow& w) {
       LayShirt(w);
       w.P().display.DspSymbolOption = 0;  // no mold line is plotted
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "PlotMnu"));
       w.Temp().Put("ProTamsu/DazEdev/Dora/Mold.Plt", "the user's plot");
       w.AnswerFileDialog("ProTamsu/DazEdev/Dora/Mold.Plt");
       w.AnswerBox(QMessageBox::Yes);  // the existing file taken as the plot file
       ASSERT_TRUE(w.ClickControl("PlotFrm", "PltFilName"));
       if (w.Form("PlotFrm")->Get("OnlySaveChk").value == 0) {
         ASSERT_TRUE(w.ClickControl("PlotFrm", "OnlySaveChk"));
       }
       w.AnswerBox(QMessageBox::Ok);
       ASSERT_TRUE(w.ClickControl("PlotFrm", "PlotMold"));
       ASSERT_EQ(w.Boxes().size(), 2u);
       EXPECT_TRUE(w.Visible("PlotFrm"));
       // A plot that goes closes it, as before.
       w.P().display.DspSymbolOption = 1;
       ASSERT_TRUE(w.ClickControl("PlotFrm", "MiniMarker"));
       EXPECT_FALSE(w.Visible("PlotFrm"));
     },
     2},
    {"the information window's Printer button, Edit Screen's pens, Setup's keyboard and the printer list speak the "
     "language",
     [](VudoWindow& w) {
       ASSERT_TRUE(w.ClickToolButton("ParaToolbar", 22));
       ASSERT_TRUE(w.Visible("InfoFrm"));
       auto* print = qobject_cast<QAbstractButton*>(w.Widget(*w.Form("InfoFrm"), "PrintAct"));
       ASSERT_NE(print, nullptr);
       EXPECT_EQ(print->text().toStdString(), Word(w, words::kDomainMark, 9));
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "ScreenMnu"));
       QWidget* frame = w.Widget(*w.Form("ScrnFrm"), "SaveScrn");
       for (int16_t i = 1; i <= 12; ++i) {
         auto* pen = qobject_cast<QLabel*>(w.Widget(*w.Form("ScrnFrm"), "PenLab", i));
         ASSERT_NE(pen, nullptr) << i;
         EXPECT_EQ(pen->text().toStdString(), Word(w, words::kDomainMakFile, words::kPenWord) + std::to_string(i));
         EXPECT_EQ(pen->font().pointSizeF(), frame->font().pointSizeF()) << "pen " << i << " in the window's font";
         EXPECT_EQ(pen->font().family().toStdString(), frame->font().family().toStdString()) << i;
       }
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "SetMnu"));
       auto* devices = qobject_cast<QComboBox*>(w.Widget(*w.Form("SetFrm"), "PeriDevice"));
       ASSERT_NE(devices, nullptr);
       ASSERT_GE(devices->count(), 2);
       EXPECT_EQ(devices->itemText(0).toStdString(), Word(w, words::kDomainMakFile, words::kKeyboardWord));
       EXPECT_EQ(devices->itemText(1).toStdString(), Word(w, words::kDomainMakFile, words::kMouseWord));
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "PrintMnu"));
       auto* printers = qobject_cast<QComboBox*>(w.Widget(*w.Form("PrintFrm"), "PrintCmb"));
       ASSERT_NE(printers, nullptr);
       const int pdf = printers->findText(QString::fromStdString(Word(w, words::kDomainMakFile, words::kPdfFileWord)));
       ASSERT_GE(pdf, 0) << "the PDF file printer in the language";
       // Chosen by its shown name, it is the PDF file printer.
       ASSERT_TRUE(w.ChooseEntry("PrintFrm", "PrintCmb", printers->itemText(pdf)));
       EXPECT_EQ(w.P().os->printer.Device().DeviceName, platform::kPdfFilePrinter);
     }},
    {"the Printer window's frame titles stand in the frames' top margins, above their first controls",
     [](VudoWindow& w) {
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "PrintMnu"));
       ASSERT_TRUE(w.Visible("PrintFrm"));
       for (const char* name : {"Frame1", "Frame2", "Frame3"}) {
         QWidget* frame = w.Widget(*w.Form("PrintFrm"), name);
         ASSERT_NE(frame, nullptr) << name;
         int top = frame->height();
         for (QWidget* c : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
           if (c->isVisible()) top = std::min(top, c->geometry().top());
         const auto* box = qobject_cast<QGroupBox*>(frame);
         ASSERT_NE(box, nullptr) << name;
         EXPECT_LE(QFontMetrics(frame->font()).boundingRect(box->title()).height(), top) << name;
       }
     }},
    {"the context panel shows no empty row under Label while the marker has no label, and its label when it has one",
     [](VudoWindow& w) {
       ASSERT_TRUE(w.ChooseMenu("LayoutMnu", "Context"));
       QWidget* label = w.Widget(*w.Form("ContextFrm"), "LabelNa");
       QWidget* style = w.Widget(*w.Form("ContextFrm"), "StyleNo");
       ASSERT_TRUE(label && style);
       const int pitch = style->geometry().top() - label->geometry().top();
       EXPECT_LT(pitch, 2 * label->height()) << "the next button follows at once";
       w.P().pieces.MarkerLabel = "Lot 7";
       ASSERT_TRUE(w.ChooseMenu("LayoutMnu", "Context"));
       QWidget* shown = w.Widget(*w.Form("ContextFrm"), "LabLen");
       ASSERT_NE(shown, nullptr);
       EXPECT_TRUE(shown->isVisible());
       EXPECT_GT(w.Widget(*w.Form("ContextFrm"), "StyleNo")->geometry().top(), shown->geometry().top());
       for (const std::string& fault : w.WindowFaults()) ADD_FAILURE() << fault;
     }},
};

class VudoAnswersTest : public ::testing::TestWithParam<VudoWindow::Language> {};

TEST_P(VudoAnswersTest, EachStepAsTheUserDoesIt) {
  RunWindowCases(GetParam(), kCases);
}

INSTANTIATE_TEST_SUITE_P(Languages, VudoAnswersTest, ::testing::Values(VudoWindow::English, VudoWindow::Chinese),
                         LanguageName);

}  // namespace
