// The marker's own name and figures in the real window: what a delete, a
// save over another file, an end with a piece in hand, a settings file in
// another unit, a lattice match laid by hand, an import and a batch leave of
// the marker in work and of the files on the disk. Driven only through
// Vudo's menus, buttons, file dialogs, mouse and keys (Qt's own events,
// offscreen), in either language.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "marker/app/tests/real_window.h"
#include "marker/words/words.h"
#include "testing/marker_windows.h"

namespace {

using namespace marker::app::testing;
namespace fs = std::filesystem;

// A button of the Marker File window, opened from its menu item (it closes
// after each action).
void MarkerFileButton(VudoWindow& w, const char* button, const std::string& chosen) {
  ASSERT_TRUE(w.ChooseMenu("FileMnu", "MakFileMnu"));
  w.AnswerFileDialog(chosen);
  ASSERT_TRUE(w.ClickControl("MarkFileFrm", button));
}

std::string Title(VudoWindow& w) { return w.MainWindow()->windowTitle().toStdString(); }

// Line n (from 1) of a file.
std::string Line(const std::string& text, int n) {
  std::istringstream in(text);
  std::string line;
  for (int i = 0; i < n && std::getline(in, line); ++i) {
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// Where the marker's laid pieces and its fabric lie, in millimetres.
std::vector<float> Millimetres(VudoWindow& w) {
  std::vector<float> out;
  const float f = w.P().shell.settings.MarkerUnitFactor;
  auto& m = w.P().pieces;
  for (int16_t k = 1; k <= m.MarkerPieceCount; ++k) {
    const auto& q = m.Piece(k);
    if (q.LaidFlag == 0) continue;
    for (float v : {q.PosX, q.PosY, q.PlacedXMax - q.PlacedXMin, q.PlacedYMax - q.PlacedYMin}) out.push_back(v * f);
  }
  out.push_back(w.P().fabric.FabricWidth * f);
  out.push_back(w.P().fabric.UsedLength * f);
  return out;
}

// A laid piece taken, mirrored and turned in hand, then Vudo ended by END
// or by the window's close: Temp.Mak holds the marker as it lies, as a Save
// Temp before the take wrote it.
void EndWithAPieceInHand(VudoWindow& w, bool close) {
  OpenShirt(w);
  LayByHand(w, 1, {200, 150});
  ASSERT_TRUE(w.ChooseMenu("SaveTemp"));
  const fs::path temp = w.Drive() / "ProTamsu/Temp/Temp.Mak";
  const std::string laid = Bytes(temp);
  ASSERT_FALSE(laid.empty());
  int16_t k = 1;
  while (w.P().pieces.Piece(k).LaidFlag == 0) ++k;
  const auto& q = w.P().pieces.Piece(k);
  const QPoint middle = w.FabricPixel((q.PlacedXMin + q.PlacedXMax) / 2, (q.PlacedYMin + q.PlacedYMax) / 2);
  w.MoveOverFabric(middle);
  w.ClickFabric(middle);
  ASSERT_EQ(Carried(w), k) << "the laid piece taken";
  w.KeyOnFabric(Qt::Key_PageUp);
  w.KeyOnFabric(Qt::Key_Space);
  ASSERT_EQ(Carried(w), k);
  w.AnswerBox(QMessageBox::Yes);  // the changed marker given up
  if (close) {
    w.MainWindow()->close();
    w.Settle();
  } else {
    ASSERT_TRUE(w.ChooseMenu("FileMnu", "EndCmd"));
  }
  ASSERT_TRUE(w.P().shell.ShuttingDown);
  EXPECT_EQ(Bytes(temp), laid) << "the piece as it lies, not as it was carried";
  EXPECT_EQ(w.Boxes().size(), 1u);
  w.ForgetBoxes();
}

using Case = WindowCase;

const Case kCases[] = {
    {"Delete Marker, answered No or Yes, leaves the open marker its name; a save over another file asks first",
     [](VudoWindow& w) {
       OpenShirt(w);
       LayByHand(w, 1, {200, 150});
       MarkerFileButton(w, "SaveMarker", "ProTamsu/Marker/A.Mak");
       ASSERT_NE(Title(w).find("A.Mak"), std::string::npos) << Title(w);
       const std::string a = Bytes(w.Drive() / "ProTamsu/Marker/A.Mak");
       const std::string other = "\"\",6,10,1,1,0\r\n";  // not this marker
       w.Temp().Put("ProTamsu/Marker/B.Mak", other);
       w.Temp().Put("ProTamsu/Marker/C.Mak", other);
       const fs::path b = w.Drive() / "ProTamsu/Marker/B.Mak", c = w.Drive() / "ProTamsu/Marker/C.Mak";
       auto named = [&](const char* file) {
         EXPECT_NE(Title(w).find(file), std::string::npos) << Title(w);
         EXPECT_TRUE(w.P().pieces.MarkerFileName.ends_with(file)) << w.P().pieces.MarkerFileName;
       };
       // No: nothing deleted, the name stays.
       w.AnswerBox(QMessageBox::No);
       MarkerFileButton(w, "DelMarker", "ProTamsu/Marker/B.Mak");
       ASSERT_EQ(w.Boxes().size(), 1u);
       EXPECT_NE(w.Boxes()[0].find("B.Mak"), std::string::npos) << "the question names the file: " << w.Boxes()[0];
       EXPECT_EQ(Bytes(b), other);
       named("A.Mak");
       EXPECT_EQ(Title(w).find("B.Mak"), std::string::npos) << Title(w);
       // The save goes to the marker's own file without a question.
       MarkerFileButton(w, "SaveMarker", "ProTamsu/Marker/A.Mak");
       EXPECT_EQ(w.Boxes().size(), 1u) << "its own file is written over without asking";
       EXPECT_EQ(Bytes(w.Drive() / "ProTamsu/Marker/A.Mak"), a);
       // A save over another file asks: No writes nothing and keeps the name.
       w.AnswerBox(QMessageBox::No);
       MarkerFileButton(w, "SaveMarker", "ProTamsu/Marker/B.Mak");
       ASSERT_EQ(w.Boxes().size(), 2u);
       EXPECT_EQ(w.Boxes()[1].rfind(MessageRecord(w, 191), 0), 0u) << w.Boxes()[1];
       EXPECT_NE(w.Boxes()[1].find("B.Mak"), std::string::npos) << w.Boxes()[1];
       EXPECT_EQ(w.BoxButtons()[1].size(), 2u) << "Yes and No";
       EXPECT_EQ(Bytes(b), other) << "No: the file stays";
       named("A.Mak");
       // Yes: deleted, and the next save still goes to the marker's own file.
       w.AnswerBox(QMessageBox::Yes);
       MarkerFileButton(w, "DelMarker", "ProTamsu/Marker/C.Mak");
       ASSERT_EQ(w.Boxes().size(), 3u);
       EXPECT_FALSE(fs::exists(c));
       named("A.Mak");
       MarkerFileButton(w, "SaveMarker", "ProTamsu/Marker/A.Mak");
       EXPECT_EQ(w.Boxes().size(), 3u);
       // Yes to the save over another file writes it, and the marker takes its name.
       w.AnswerBox(QMessageBox::Yes);
       MarkerFileButton(w, "SaveMarker", "ProTamsu/Marker/B.Mak");
       ASSERT_EQ(w.Boxes().size(), 4u);
       EXPECT_EQ(Bytes(b), a);
       named("B.Mak");
       // The marker's own file deleted: the name stays, the save writes it anew.
       w.AnswerBox(QMessageBox::Yes);
       MarkerFileButton(w, "DelMarker", "ProTamsu/Marker/B.Mak");
       ASSERT_EQ(w.Boxes().size(), 5u);
       EXPECT_FALSE(fs::exists(b));
       named("B.Mak");
       MarkerFileButton(w, "SaveMarker", "ProTamsu/Marker/B.Mak");
       EXPECT_EQ(Bytes(b), a);
       // A dialog cancelled deletes nothing and asks nothing.
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "MakFileMnu"));
       ASSERT_TRUE(w.ClickControl("MarkFileFrm", "DelMarker"));
       EXPECT_TRUE(fs::exists(b));
       named("B.Mak");
     },
     5},
    {"SAVE AAMA over an existing file asks; No keeps the file byte for byte and the marker as it was",
     [](VudoWindow& w) {
       OpenShirt(w);
       LayByHand(w, 1, {200, 150});
       const std::string own = "the user's own DXF\r\n";
       w.Temp().Put("ProTamsu/Dxf/Mark.dxf", own);
       const fs::path file = w.Drive() / "ProTamsu/Dxf/Mark.dxf";
       const std::string name = w.P().pieces.MarkerFileName, last = w.P().exchange.MarkerExchangePath;
       const int16_t modified = w.P().pieces.MarkerModified;
       w.AnswerBox(QMessageBox::No);
       MarkerFileButton(w, "SaveAAMAMak", "ProTamsu/Dxf/Mark.dxf");
       ASSERT_EQ(w.Boxes().size(), 1u);
       EXPECT_EQ(w.Boxes()[0].rfind(MessageRecord(w, 191), 0), 0u) << w.Boxes()[0];
       EXPECT_NE(w.Boxes()[0].find("Mark.dxf"), std::string::npos) << w.Boxes()[0];
       EXPECT_EQ(w.BoxButtons()[0].size(), 2u) << "Yes and No";
       EXPECT_EQ(Bytes(file), own);
       EXPECT_EQ(w.P().pieces.MarkerFileName, name);
       EXPECT_EQ(w.P().exchange.MarkerExchangePath, last);
       EXPECT_EQ(w.P().pieces.MarkerModified, modified);
     },
     1},
    {"END with a piece in hand, turned and mirrored, leaves the working copy as the marker lies",
     [](VudoWindow& w) { EndWithAPieceInHand(w, false); }},
    {"the window's close with a piece in hand, turned and mirrored, leaves the working copy as the marker lies",
     [](VudoWindow& w) { EndWithAPieceInHand(w, true); }},
    {"Setup's LOAD of a settings file in inches over a centimetre marker converts the marker; the save keeps its size",
     [](VudoWindow& w) {
       OpenShirt(w);
       LayByHand(w, 1, {200, 150});
       LayByHand(w, 2, {400, 150});
       const std::vector<float> before = Millimetres(w);
       ASSERT_FLOAT_EQ(w.P().shell.settings.MarkerUnitFactor, 10);
       // The drive's settings with the unit in inches.
       std::string set = Bytes(w.Drive() / "ProTamsu/DazEdev/Setup/Setup.set");
       const size_t unit = set.find("10,\"cm\"");
       ASSERT_NE(unit, std::string::npos);
       set.replace(unit, 7, "25.4,\"in\"");
       // Its fabric width another figure: the marker's fabric is its own.
       const size_t width = set.find("\r\n0,150,1,0\r\n");
       ASSERT_NE(width, std::string::npos);
       set.replace(width, 12, "\r\n0,80,1,0\r\n");
       w.Temp().Put("ProTamsu/DazEdev/Setup/Inch.set", set);
       // The plotter's paper is the file's (the same figures as the drive's).
       const float paperL = w.P().shell.settings.PlotPaperLength, paperW = w.P().shell.settings.PlotPaperWidth;
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "SetMnu"));
       w.AnswerFileDialog("ProTamsu/DazEdev/Setup/Inch.set");
       ASSERT_TRUE(w.ClickControl("SetFrm", "Load"));
       ASSERT_FLOAT_EQ(w.P().shell.settings.MarkerUnitFactor, 25.4f);
       EXPECT_FLOAT_EQ(w.P().shell.settings.PlotPaperLength, paperL);
       EXPECT_FLOAT_EQ(w.P().shell.settings.PlotPaperWidth, paperW);
       const std::vector<float> after = Millimetres(w);
       ASSERT_EQ(after.size(), before.size());
       for (size_t i = 0; i < before.size(); ++i) EXPECT_NEAR(after[i], before[i], 0.05f) << i;
       EXPECT_NE(UseField(w, 1).find("in"), std::string::npos) << UseField(w, 1);
       {  // the screen as a Redraw draws it
         const QImage fabric = w.Picture("FabricPict");
         ASSERT_TRUE(w.ClickToolButton("ParaToolbar", 20));
         EXPECT_TRUE(w.Picture("FabricPict") == fabric);
       }
       // Saved and opened again in a new start: the same size.
       MarkerFileButton(w, "SaveMarker", "ProTamsu/Marker/Inch.Mak");
       const std::string mak = Bytes(w.Drive() / "ProTamsu/Marker/Inch.Mak");
       EXPECT_NE(Line(mak, 1).find(",6,25.4,"), std::string::npos) << Line(mak, 1);
       VudoWindow v(w.language());
       PutGarment(v, "Shirt");
       v.Temp().Put("ProTamsu/Marker/Inch.Mak", mak);
       MarkerFileButton(v, "LoadMarker", "ProTamsu/Marker/Inch.Mak");
       const std::vector<float> read = Millimetres(v);
       ASSERT_EQ(read.size(), before.size());
       for (size_t i = 0; i < before.size(); ++i) EXPECT_NEAR(read[i], before[i], 0.05f) << i;
     }},
    {"with no marker, Setup's LOAD of a settings file in inches takes its unit and its fabric width as written",
     [](VudoWindow& w) {
       std::string set = Bytes(w.Drive() / "ProTamsu/DazEdev/Setup/Setup.set");
       const size_t unit = set.find("10,\"cm\""), width = set.find("\r\n0,150,1,0\r\n");
       ASSERT_TRUE(unit != std::string::npos && width != std::string::npos);
       set.replace(width, 12, "\r\n0,80,1,0\r\n").replace(unit, 7, "25.4,\"in\"");
       w.Temp().Put("ProTamsu/DazEdev/Setup/Inch.set", set);
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "SetMnu"));
       w.AnswerFileDialog("ProTamsu/DazEdev/Setup/Inch.set");
       ASSERT_TRUE(w.ClickControl("SetFrm", "Load"));
       EXPECT_FLOAT_EQ(w.P().shell.settings.MarkerUnitFactor, 25.4f);
       EXPECT_FLOAT_EQ(w.P().fabric.FabricWidth, 80);
     }},
    {"pieces laid by Start Match show the marker's length and efficiency at once, and Save Temp writes them",
     [](VudoWindow& w) {
       OpenShirt(w);
       const std::string zero = UseField(w, 1), none = UseField(w, 2);
       ASSERT_TRUE(w.ChooseMenu("LayoutMnu", "LatticeMnu"));
       ASSERT_TRUE(w.ClickControl("LatticeFrm", "StartMatch"));
       for (const auto& [s, at] : {std::pair{int16_t{1}, QPoint(200, 150)}, std::pair{int16_t{2}, QPoint(400, 150)}}) {
         ASSERT_TRUE(w.ClickStock(s)) << s;
         ASSERT_NE(Carried(w), 0) << s;
         w.MoveOverFabric(at);
         w.ClickFabric(at);
         ASSERT_EQ(Carried(w), 0) << s;
         EXPECT_GT(w.P().fabric.UsedLength, 0) << s;
         EXPECT_NE(UseField(w, 1), zero) << s;
         EXPECT_NE(UseField(w, 2), none) << s;
       }
       ASSERT_TRUE(w.ClickControl("LatticeFrm", "FixMatch"));
       const float length = w.P().fabric.UsedLength;
       EXPECT_GT(w.P().fabric.Efficiency, 0);
       ASSERT_TRUE(w.ClickToolButton("ParaToolbar", 20));  // Redraw
       EXPECT_FLOAT_EQ(w.P().fabric.UsedLength, length);
       ASSERT_TRUE(w.ChooseMenu("SaveTemp"));
       const std::string second = Line(Bytes(w.Drive() / "ProTamsu/Temp/Temp.Mak"), 2);
       EXPECT_NE(second.find(","), std::string::npos) << second;
       EXPECT_EQ(second.find(",0,0,0,0,0"), std::string::npos) << second;
     }},
    {"a marker made by an import has no file name until it is saved",
     [](VudoWindow& w) {
       const std::string square = "IN;PU0,0;PD1000,0,1000,1000,0,1000,0,0;PU2000,0;PD3000,0,3000,1000,2000,1000,2000,0;";
       w.Temp().Put("ProTamsu/Marker/Pieces.plt", square);
       w.Temp().Put("ProTamsu/Dxf/Skirt.dxf", Bytes(std::string(PROTAMSU_FIXTURE_DIR) + "/dxf/skirt_aama.dxf"));
       struct Import {
         const char* how;
         std::function<void()> run;
       };
       const Import kImports[] = {
           {"LOAD Pcs of HP-GL",
            [&] { MarkerFileButton(w, "LoadHPGL", "ProTamsu/Marker/Pieces.plt"); }},
           {"the garment window's LOAD AAMA",
            [&] {
              ASSERT_TRUE(w.ChooseMenu("FileMnu", "GarFileMnu"));
              w.AnswerFileDialog("ProTamsu/Dxf/Skirt.dxf");
              ASSERT_TRUE(w.ClickControl("GarFileFrm", "LoadAAMAGraph"));
            }},
           {"the Marker File window's LOAD AAMA", [&] { MarkerFileButton(w, "LoadAAMAMak", "ProTamsu/Dxf/Skirt.dxf"); }},
       };
       OpenShirt(w);
       for (const Import& i : kImports) {
         SCOPED_TRACE(i.how);
         MarkerFileButton(w, "SaveMarker", "ProTamsu/Marker/Old.Mak");
         ASSERT_NE(Title(w).find("Old.Mak"), std::string::npos) << Title(w);
         w.ForgetBoxes();
         w.AnswerBox(QMessageBox::Yes);  // the garment file the import writes replaced
         i.run();
         w.ForgetAnswers();
         w.ForgetBoxes();
         ASSERT_GT(w.P().pieces.MarkerPieceCount, 0);
         EXPECT_EQ(w.P().pieces.MarkerFileName, "");
         EXPECT_EQ(Title(w).find("Old.Mak"), std::string::npos) << Title(w);
         ASSERT_TRUE(w.ChooseMenu("FileMnu", "MakFileMnu"));
         EXPECT_EQ(w.Shown(w.Form("MarkFileFrm")->caption).find("Old.Mak"), std::string::npos)
             << w.Shown(w.Form("MarkFileFrm")->caption);
         w.Key(Qt::Key_Escape);
       }
     }},
    {"a marker Batch into NC reads is the marker as saved: the next garment loads without the changed marker's question",
     [](VudoWindow& w) {
       OpenShirt(w);
       LayByHand(w, 1, {200, 150});
       MarkerFileButton(w, "SaveMarker", "ProTamsu/Marker/Laid.Mak");
       MarkerFileButton(w, "SaveMarker", "ProTamsu/Marker/Work.Mak");
       LayByHand(w, 2, {400, 150});  // changed since
       ASSERT_NE(w.P().pieces.MarkerModified, 0);
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "PlotMnu"));
       ASSERT_TRUE(w.ClickControl("PlotFrm", "ModifyNCCut"));
       ASSERT_TRUE(w.ClickControl("ModNcCutFrm", "BatchIntoNC"));
       w.AnswerFileDialog("ProTamsu/Marker/Laid.Mak");  // the next dialog is cancelled: the list ends
       ASSERT_TRUE(w.ClickControl("BatchCutFrm", "MarkFilName"));
       EXPECT_TRUE(w.P().pieces.MarkerFileName.ends_with("Work.Mak")) << "choosing the list renames nothing";
       EXPECT_NE(Title(w).find("Work.Mak"), std::string::npos) << Title(w);
       w.AnswerBox(QMessageBox::Yes);  // the changed marker given up for the batch
       ASSERT_TRUE(w.ClickControl("BatchCutFrm", "TransToCut"));
       ASSERT_EQ(w.Boxes().size(), 1u);
       EXPECT_TRUE(fs::exists(w.Drive() / "ProTamsu/DazEdev/Dora/Laid.NC"));
       EXPECT_EQ(w.P().pieces.MarkerModified, 0);
       EXPECT_TRUE(w.P().pieces.MarkerFileName.ends_with("Laid.Mak")) << "the marker read is named";
       ASSERT_TRUE(w.ClickControl("BatchCutFrm", "EndTrans"));
       // The garment loaded again over it asks nothing.
       w.ForgetBoxes();
       ASSERT_TRUE(w.ChooseMenu("FileMnu", "GarFileMnu"));
       w.AnswerFileDialog("ProTamsu/Garment/Shirt.Gar");
       ASSERT_TRUE(w.ClickControl("GarFileFrm", "LoadGarPcs"));
       EXPECT_TRUE(w.Boxes().empty()) << w.Boxes().front();
       EXPECT_TRUE(w.P().pieces.MarkerFileName.empty());
     }},
    {"HP-GL SAVE All writes the frame round the laid pieces and the texts typed, with the display's symbols off",
     [](VudoWindow& w) {
       LayShirt(w);
       ASSERT_EQ(w.P().display.DspSymbolOption, 0);
       auto save = [&](const char* button, const std::string& file, std::vector<const char*> texts) {
         EXPECT_TRUE(w.ChooseMenu("FileMnu", "MakFileMnu"));
         w.AnswerFileDialog("ProTamsu/Marker/" + file);
         EXPECT_TRUE(w.ClickControl("MarkFileFrm", button)) << button;
         for (const char* text : texts) {
           w.FocusOn(w.Widget(w.Main(), "Kbd"));
           w.Type(text);
           w.Key(Qt::Key_Return);
         }
         return Bytes(w.Drive() / "ProTamsu/Marker" / file);
       };
       const std::string pcs = save("SaveHPGL", "Pcs.plt", {});
       const std::string all = save("SaveAllHPGL", "All.plt", {"LOT", "7"});
       ASSERT_NE(pcs.find("PD"), std::string::npos);
       EXPECT_GT(all.size(), pcs.size()) << "the frame and the texts beside the pieces";
     }},
};

class VudoMarkerFilesTest : public ::testing::TestWithParam<VudoWindow::Language> {};

TEST_P(VudoMarkerFilesTest, TheMarkerKeepsItsNameAndFiguresAsTheUserWorks) {
  RunWindowCases(GetParam(), kCases);
}

INSTANTIATE_TEST_SUITE_P(Languages, VudoMarkerFilesTest, ::testing::Values(VudoWindow::English, VudoWindow::Chinese),
                         LanguageName);

}  // namespace
