// Vudo's smaller windows in the real window, as a marker maker meets them:
// the settings window's pages, the picture window, the NC window's notch
// sizes, what the plot window tells after a plot, and where the windows
// stand. Each row is driven through Qt's own events on the offscreen window
// system, in English and in Chinese, and read back from the widgets.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>

#include <filesystem>
#include <fstream>
#include <functional>
#include <tuple>
#include <iterator>
#include <string>

#include "marker/app/tests/real_window.h"
#include "marker/output/output_state.h"
#include "marker/words/words.h"
#include "platform/bell.h"
#include "platform/qt/form_check.h"
#include "testing/marker_windows.h"

namespace {

using namespace marker::app::testing;
namespace ui = platform::ui;
namespace fs = std::filesystem;

// A value typed where the focus is after the user's click, then Enter.
void TypeValue(VudoWindow& w, const std::string& value) {
  w.Type(value);
  w.Key(Qt::Key_Return);
}

// The plot window open, its plot file chosen and Only Save ticked.
void OnlySaveInto(VudoWindow& w, const std::string& file) {
  ASSERT_TRUE(w.ChooseMenu("FileMnu", "PlotMnu"));
  ASSERT_TRUE(w.Visible("PlotFrm"));
  if (!file.empty()) {
    w.AnswerFileDialog(file);
    ASSERT_TRUE(w.ClickControl("PlotFrm", "PltFilName"));
  }
  if (w.Form("PlotFrm")->Get("OnlySaveChk").value == 0) {
    ASSERT_TRUE(w.ClickControl("PlotFrm", "OnlySaveChk"));
  }
}

void ExpectNoFaults(VudoWindow& w, std::string_view form) {
  ASSERT_NE(w.Form(form), nullptr) << form;
  for (const std::string& fault : platform::qt::ShownPageFaults(w.App().qt, *w.Form(form))) ADD_FAILURE() << fault;
}

using Case = WindowCase;

const Case kCases[] = {
    {"Setup's Property page, its tab clicked, shows each of its frames whole, none under another or the buttons",
     [](VudoWindow& w) {
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "SetMnu"));
       ASSERT_TRUE(w.Visible("SetFrm"));
       auto* tabs = qobject_cast<QTabBar*>(w.Widget(*w.Form("SetFrm"), "SSTab"));
       ASSERT_NE(tabs, nullptr);
       w.Click(tabs, tabs->tabRect(2).center());
       ASSERT_TRUE(w.Widget(*w.Form("SetFrm"), "Frame11")->isVisible()) << "the Dimension frame shows";
       ExpectNoFaults(w, "SetFrm");
       // The dimension's size typed into its box is what OK keeps.
       w.Click(w.Widget(*w.Form("SetFrm"), "DimSizTxt"));
       w.Key(Qt::Key_End);
       for (int k = 0; k < 8; ++k) w.Key(Qt::Key_Backspace);
       w.Type("7");
       ASSERT_TRUE(w.ClickControl("SetFrm", "OkProperty"));
       EXPECT_EQ(w.P().shell.settings.DimensionTextSize, 7);
     }},
    {"Load Picture opens the picture window whose button, shown once the picture is clicked, shows its picture and "
     "tip and chooses the picture it then shows",
     [](VudoWindow& w) {
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "LoadPicture"));
       ASSERT_TRUE(w.Visible("LoadPic"));
       w.Click(w.Widget(*w.Form("LoadPic"), "Picture1"));
       auto* button = qobject_cast<QPushButton*>(w.Widget(*w.Form("LoadPic"), "PicName"));
       ASSERT_NE(button, nullptr);
       ASSERT_TRUE(button->isVisible()) << "the button shows while the picture has the focus";
       EXPECT_FALSE(button->icon().isNull()) << "a picture button shows its picture";
       EXPECT_EQ(button->toolTip().toStdString(), Word(w, marker::words::kDomainMakFile, 2));
       ExpectNoFaults(w, "LoadPic");
       const fs::path picture = w.Drive() / "ProTamsu/DazEdev/Picture/Sample.png";
       QImage image(160, 120, QImage::Format_RGB32);
       image.fill(Qt::darkCyan);
       ASSERT_TRUE(image.save(QString::fromStdString(picture.string())));
       w.AnswerFileDialog("ProTamsu/DazEdev/Picture/Sample.png");
       w.Click(button);
       ASSERT_FALSE(w.FileDialogs().empty());
       EXPECT_EQ(fs::path(w.FileDialogs().back().folder), w.Drive() / "ProTamsu/DazEdev/Picture");
       EXPECT_NE(w.Window("LoadPic")->windowTitle().toStdString().find("Sample.png"), std::string::npos);
       EXPECT_EQ(w.Form("LoadPic")->Get("Picture1").picture, "C:\\ProTamsu\\DazEdev\\Picture\\Sample.png");
     }},
    {"the NC window's notch depth and width read as fields with a tip that tells how to change them; a click and "
     "a typed value set them and the field shows the value",
     [](VudoWindow& w) {
       LayShirt(w);
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "PlotMnu"));
       ASSERT_TRUE(w.ClickControl("PlotFrm", "ModifyNCCut"));
       ASSERT_TRUE(w.Visible("ModNcCutFrm"));
       const struct {
         const char* label;
         int16_t tip, prompt, set;
         float marker::output::NcSettings::*value;
       } kSizes[] = {{"NocDepth", 541, 452, 450, &marker::output::NcSettings::NcNotchDepth},
                     {"NocWidth", 542, 453, 451, &marker::output::NcSettings::NcNotchWidth}};
       for (const auto& size : kSizes) {
         SCOPED_TRACE(size.label);
         auto* label = qobject_cast<QLabel*>(w.Widget(*w.Form("ModNcCutFrm"), size.label));
         ASSERT_NE(label, nullptr);
         EXPECT_NE(label->frameShape(), QFrame::NoFrame) << "it reads as a field";
         EXPECT_EQ(label->toolTip().toStdString(), Word(w, marker::words::kDomainMakFile, size.tip));
         w.Click(label);
         EXPECT_EQ(w.MessageField(), "1' " + Word(w, marker::words::kDomainMakFile, size.prompt));
         TypeValue(w, "3");
         EXPECT_EQ(w.P().output.Nc.*size.value, 3);
         EXPECT_EQ(label->text().toStdString(), Word(w, marker::words::kDomainMakFile, size.set) + "= 3");
       }
       ExpectNoFaults(w, "ModNcCutFrm");
     }},
    {"Practic with Only Save writes the plot file and the message field says it is written, naming it",
     [](VudoWindow& w) {
       LayShirt(w);
       OnlySaveInto(w, "ProTamsu/DazEdev/Dora/Practic.Plt");
       ASSERT_TRUE(w.ClickControl("PlotFrm", "PracPlot"));
       TypeValue(w, "1");
       const fs::path plot = w.Drive() / "ProTamsu/DazEdev/Dora/Practic.Plt";
       ASSERT_TRUE(fs::exists(plot));
       EXPECT_GT(fs::file_size(plot), 100u);
       const std::string told = w.MessageField();
       EXPECT_EQ(told.rfind(Word(w, marker::words::kDomainMakFile, 284), 0), 0u) << told;
       EXPECT_NE(told.find("Practic.Plt"), std::string::npos) << told;
       EXPECT_TRUE(w.PromptWhole()) << told;
     }},
    {"Only Save with no plot file chosen writes nothing and says so; with nothing to plot it names the file; no "
     "box ends in a colon",
     [](VudoWindow& w) {
       LayShirt(w);
       OnlySaveInto(w, "");
       w.P().shell.settings.MkPlotFileName.clear();
       w.AnswerBox(QMessageBox::Ok);
       ASSERT_TRUE(w.ClickControl("PlotFrm", "MiniMarker"));
       ASSERT_EQ(w.Boxes().size(), 1u);
       EXPECT_EQ(w.Boxes()[0], Word(w, marker::words::kDomainMakMess, 161) + "\n" + Word(w, marker::words::kDomainMakMess, 162));
       w.Temp().Put("ProTamsu/DazEdev/Dora/Mold.Plt", "the user's plot");
       w.AnswerBox(QMessageBox::Yes);  // the existing file taken as the plot file
       OnlySaveInto(w, "ProTamsu/DazEdev/Dora/Mold.Plt");
       ASSERT_EQ(w.Boxes().size(), 2u);
       EXPECT_EQ(w.Boxes()[1].rfind(Word(w, marker::words::kDomainMakMess, 191), 0), 0u) << w.Boxes()[1];
       w.P().display.DspSymbolOption = 0;  // no mold line is plotted
       w.AnswerBox(QMessageBox::Ok);
       ASSERT_TRUE(w.ClickControl("PlotFrm", "PlotMold"));
       ASSERT_EQ(w.Boxes().size(), 3u);
       EXPECT_EQ(w.Boxes()[2], Word(w, marker::words::kDomainMakMess, 152) + "\n" + "C:\\ProTamsu\\DazEdev\\Dora\\Mold.Plt");
       for (const std::string& box : w.Boxes()) EXPECT_NE(box.back(), ':') << box;
     },
     3},
    {"a click the program refuses rings the window system's bell, though the standard error is no terminal",
     [](VudoWindow& w) {
       LayShirt(w);  // every piece laid: the stock has none to take
       ASSERT_EQ(isatty(STDERR_FILENO), 0) << "the harness's standard error is a pipe or a file";
       const int64_t rung = platform::BeepCount(), shown = platform::qt::QtWindows::WindowBellCount();
       ASSERT_TRUE(w.ClickStock(1));
       EXPECT_EQ(platform::BeepCount() - rung, 1);
       EXPECT_EQ(platform::qt::QtWindows::WindowBellCount() - shown, 1) << "the window system rang it";
     }},
    {"with nothing opened yet the garment and marker dialogs open where the example lies while their folders hold "
     "none; a file in the marker folder keeps its dialog there, and a garment chosen keeps the next dialog in its "
     "folder",
     [](VudoWindow& w) {
       const fs::path example = w.Drive() / "ProTamsu/Pelvo/Vudo";
       fs::create_directories(example);
       for (const auto& e : fs::directory_iterator(std::string(PROTAMSU_DATA_DIR) + "/examples/Mark"))
         fs::copy_file(e.path(), example / e.path().filename(), fs::copy_options::overwrite_existing);
       for (const char* folder : {"ProTamsu/Garment", "ProTamsu/Marker"}) fs::create_directories(w.Drive() / folder);
       const auto lastFolder = [&w] { return w.FileDialogs().empty() ? fs::path() : fs::path(w.FileDialogs().back().folder); };
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "MakFileMnu"));
       ASSERT_TRUE(w.ClickControl("MarkFileFrm", "LoadMarker"));  // cancelled
       EXPECT_EQ(lastFolder(), example) << "the marker folder holds no marker";
       w.Temp().Put("ProTamsu/Marker/Mine.Mak", "a marker of the user's");
       ASSERT_TRUE(w.ClickControl("MarkFileFrm", "LoadMarker"));
       EXPECT_EQ(lastFolder(), w.Drive() / "ProTamsu/Marker") << "the user's own markers first";
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "GarFileMnu"));
       w.AnswerFileDialog("ProTamsu/Pelvo/Vudo/Shirt.Gar");
       ASSERT_TRUE(w.ClickControl("GarFileFrm", "LoadGarPcs"));
       EXPECT_EQ(lastFolder(), example) << "the garment folder holds no garment";
       EXPECT_EQ(w.P().pieces.GarmentCodeCount, 3) << "the example garment opened";
       w.Temp().Put("ProTamsu/Garment/Mine.Gar", "a garment of the user's");
       ASSERT_TRUE(w.ClickControl("GarFileFrm", "LoadGarPcs"));  // cancelled
       EXPECT_EQ(lastFolder(), example) << "the folder of the garment last chosen";
     }},
    {"the main window dragged aside, its tool windows open over its fabric view, clear of its menus and toolbars",
     [](VudoWindow& w) {
       QTest::qWait(1200);  // past the window system's own first moves
       QWidget* main = w.MainWindow();
       main->move(main->pos() + QPoint(400, 250));  // the user drags it aside
       w.Settle();
       const QWidget* fabric = w.Widget(w.Main(), "FabricPict");
       const QRect view(fabric->mapToGlobal(QPoint(0, 0)), fabric->size());
       const QRect bars(main->mapToGlobal(QPoint(0, 0)), QSize(main->width(), view.top() - main->mapToGlobal(QPoint(0, 0)).y()));
       for (const auto& [top, item, window] : {std::tuple{"FileMnu", "SetMnu", "SetFrm"},
                                               std::tuple{"FileMnu", "GarFileMnu", "GarFileFrm"},
                                               std::tuple{"FileMnu", "LoadPicture", "LoadPic"}}) {
         SCOPED_TRACE(window);
         ASSERT_TRUE(w.ChooseMenu(top, item));
         ASSERT_TRUE(w.Visible(window));
         const QPoint corner = w.Window(window)->frameGeometry().topLeft();
         EXPECT_TRUE(view.contains(corner)) << corner.x() << "," << corner.y() << " outside the fabric view at "
                                            << view.x() << "," << view.y();
         EXPECT_FALSE(bars.contains(corner)) << "over the menus and toolbars";
         ui::Unload(w.Ui(), *w.Form(window));
         w.Settle();
       }
     }},
};

class VudoWindowsTest : public ::testing::TestWithParam<VudoWindow::Language> {};

TEST_P(VudoWindowsTest, TheUserSeesAndDoesWhatEachCaseNames) {
  RunWindowCases(GetParam(), kCases);
}

INSTANTIATE_TEST_SUITE_P(Languages, VudoWindowsTest, ::testing::Values(VudoWindow::English, VudoWindow::Chinese),
                         LanguageName);

}  // namespace
