// The piece commands as a user reaches them through the windows: a cut of
// the cut palette confirmed by Enter on the command line or by the
// keyboard toolbar's Enter, and refused with a word; a facing at a
// distance graded over three sizes; a piece with a seam widened and
// lengthened by the translation palette and graded, or refused with the
// control points left to pick; the measure palette's
// lengths between the control points nearest two clicks; the garment files
// and a cut's records on a disk that fills. Qt's own mouse and key events, offscreen, in
// English and in Chinese.
#include <gtest/gtest.h>

#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "cad/app/tests/real_window.h"
#include "cad/grading/size_table.h"
#include "cad/store/element_store.h"
#include "cad/store/layers.h"
#include "cad/store/size_cache.h"
#include "platform/paths.h"
#include "testing/full_disk.h"

namespace {

using tamsu::app::testing::Pieces;
using tamsu::app::testing::RealWindow;
namespace store = tamsu::store;

struct Box {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  float Width() const { return x1 - x0; }
  float Height() const { return y1 - y0; }
};

// The box of section k of piece h: 1 the sew line, 2 the seam (cut) line.
Box SectionBox(tamsu::Program& p, int16_t h, int k) {
  const store::ElementStore& s = p.store;
  Box b;
  const int16_t end = store::SectionEnd(s, h, k);
  if (end == 0) return b;
  for (int16_t e = k == 1 ? store::ServiceElement(s, h, 4) : store::SectionEnd(s, h, k - 1); e != end && e != 0;) {
    e = s.ElemNext[e];
    b.x0 = std::min(b.x0, s.ElemX[e]), b.x1 = std::max(b.x1, s.ElemX[e]);
    b.y0 = std::min(b.y0, s.ElemY[e]), b.y1 = std::max(b.y1, s.ElemY[e]);
  }
  return b;
}

// The store as it holds size `size` of the current layer, the base size put
// back after.
template <typename F>
void InSize(RealWindow& w, int16_t size, F read) {
  tamsu::Program& p = w.P();
  store::SwapSizeGeometry(p, 1);
  p.sizeTable.CurrentSize = size;
  store::SwapSizeGeometry(p, 0);
  read();
  store::SwapSizeGeometry(p, 1);
  p.sizeTable.CurrentSize = p.sizeTable.BaseSize;
  store::SwapSizeGeometry(p, 0);
}

// Garment > New Piece, "Rectangle": `width` x `height` from 0,0, typed.
void Rectangle(RealWindow& w, const std::string& width, const std::string& height) {
  ASSERT_TRUE(w.ChooseMenu("GarmMnu", "NewMnu"));
  ASSERT_TRUE(w.ClickControl("PieceFrm", "RelXYRect"));
  for (const std::string& v : {std::string("0,0"), width, height}) TypeLine(w, v);
  w.Key(Qt::Key_Escape);
  ASSERT_EQ(Pieces(w.P()).size(), 1u) << w.MessageField();
}

// The palette's piece selection, a click on the bottom side at x.
void SelectPiece(RealWindow& w, const char* form, float x) {
  ASSERT_TRUE(w.ClickControl(form, "SelPcs"));
  w.ClickDrawing(Pixel(w, x, 0));
  ASSERT_NE(w.P().store.CurrentObject, 0) << w.MessageField();
}

// File > Grade, "Grade the current layer".
void GradeLayer(RealWindow& w) {
  ASSERT_TRUE(w.ChooseMenu("FileMnu", "GradeMnu"));
  ASSERT_TRUE(w.ClickControl("GradeFrm", "GradeOneLay"));
  w.Window("GradeFrm")->close();
  w.Settle();
}

class PieceCommandsWindowTest : public ::testing::TestWithParam<RealWindow::Language> {};

// Each straight cut of the cut palette on a 200 x 300 piece, its line 220
// up, confirmed as the prompt says: the two parts stand in the layer. "N"
// cuts nothing and says so.
TEST_P(PieceCommandsWindowTest, EnterConfirmsTheCut) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  const struct {
    const char* button;
    std::vector<std::string> inputs;
    const char* confirm;  // typed before Enter; none: the keyboard toolbar's Enter
  } kCases[] = {
      {"PallLnSnap", {"0,220", "200,220", "100,220"}, ""},
      {"PallLnDist", {"0,300", "200,300", "100,200", "80"}, ""},
      {"AngLnSnap", {"0", "100,220"}, ""},
      {"PallLnSnap", {"0,220", "200,220", "100,220"}, nullptr},
      {"AngLnSnap", {"0", "100,220"}, "N"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.button) + (c.confirm ? std::string(", \"") + c.confirm + "\" Enter" : ", the toolbar's Enter"));
    RealWindow w(GetParam());
    ASSERT_TRUE(w.Started());
    ASSERT_NO_FATAL_FAILURE(Rectangle(w, "200", "300"));
    ASSERT_TRUE(w.ChooseMenu("GarmMnu", "CutMnu"));
    ASSERT_NO_FATAL_FAILURE(SelectPiece(w, "CutFrm", 100));
    ASSERT_TRUE(w.ClickControl("CutFrm", c.button));
    for (const std::string& in : c.inputs) TypeLine(w, in);
    if (c.confirm) TypeLine(w, c.confirm);
    else ClickToolbarButton(w, "KbdToolbar", 18);
    if (c.confirm && std::string(c.confirm) == "N") {
      EXPECT_EQ(Pieces(w.P()).size(), 1u);
      ASSERT_EQ(w.Boxes().size(), 1u);
      EXPECT_NE(w.Boxes().front().find(w.language() == RealWindow::English ? "Enter or Y" : "Enter 或 Y"),
                std::string::npos)
          << w.Boxes().front();
      continue;
    }
    const std::vector<int16_t> parts = Pieces(w.P());
    ASSERT_EQ(parts.size(), 2u) << w.MessageField();
    std::vector<float> heights;
    for (int16_t h : parts) heights.push_back(SectionBox(w.P(), h, 1).Height());
    std::sort(heights.begin(), heights.end());
    EXPECT_NEAR(heights[0], 80, 1e-3);
    EXPECT_NEAR(heights[1], 220, 1e-3);
    EXPECT_TRUE(w.Boxes().empty());
  }
}

// A facing 50 deep from the top of a W x H piece (W 200, 220, 240 and
// H = W/2 + 200), its side named by a plain point: 50 deep in every size.
TEST_P(PieceCommandsWindowTest, AFacingKeepsItsDepthInEverySize) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  constexpr float kW[] = {200, 220, 240};
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  ASSERT_TRUE(TypeSizeTable(w, {"S", "M", "L"}, "W", {std::begin(kW), std::end(kW)}));
  ASSERT_NO_FATAL_FAILURE(Rectangle(w, "W", "W/2+200"));
  ASSERT_TRUE(w.ChooseMenu("GarmMnu", "FacMnu"));
  ASSERT_NO_FATAL_FAILURE(SelectPiece(w, "FacingFrm", 100));
  ASSERT_TRUE(w.ClickControl("FacingFrm", "PallLnDist"));
  for (const char* in : {"0,W/2+200", "W,W/2+200", "100,200", "50"}) TypeLine(w, in);
  w.ClickDrawing(Pixel(w, 0, 300));  // the control point at the top left corner
  TypeLine(w, "100,W/2+300");        // the mirror axis 100 above the top
  ASSERT_EQ(Pieces(w.P()).size(), 2u) << w.MessageField();
  w.Key(Qt::Key_Escape);
  ASSERT_NO_FATAL_FAILURE(GradeLayer(w));
  for (int16_t size = 1; size <= 3; ++size) {
    SCOPED_TRACE(size);
    InSize(w, size, [&] {
      const std::vector<int16_t> parts = Pieces(w.P());
      ASSERT_EQ(parts.size(), 2u);
      const Box facing = SectionBox(w.P(), parts[1], 1);
      EXPECT_NEAR(facing.Width(), kW[size - 1], 1e-2);
      EXPECT_NEAR(facing.Height(), 50, 1e-2);
    });
  }
}

// A W x 300 piece with a seam 10 wide, widened by 40 and lengthened by 40
// on the translation palette, graded: its sew line 40 wider or longer in
// every size, its seam still 10 beside every side.
TEST_P(PieceCommandsWindowTest, WideningKeepsTheSeamAllowanceInEverySize) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  constexpr float kW[] = {200, 220, 240};
  for (const char* button : {"ShrinkX", "ShrinkY"}) {
    SCOPED_TRACE(button);
    const bool wide = std::string(button) == "ShrinkX";
    RealWindow w(GetParam());
    ASSERT_TRUE(w.Started());
    ASSERT_TRUE(TypeSizeTable(w, {"S", "M", "L"}, "W", {std::begin(kW), std::end(kW)}));
    ASSERT_NO_FATAL_FAILURE(Rectangle(w, "W", "300"));
    ASSERT_TRUE(w.ChooseMenu("GarmMnu", "SeamMnu"));
    ASSERT_NO_FATAL_FAILURE(SelectPiece(w, "SeamFrm", 100));
    ASSERT_TRUE(w.ClickControl("SeamFrm", "SeamVal"));
    TypeLine(w, "10");
    ASSERT_TRUE(w.ClickControl("SeamFrm", "FinishSeam"));
    TypeLine(w, "Y");
    ASSERT_TRUE(w.ChooseMenu("GarmMnu", "TransMnu"));
    ASSERT_NO_FATAL_FAILURE(SelectPiece(w, "TransPcsFrm", 100));
    ASSERT_TRUE(w.ClickControl("TransPcsFrm", button));
    TypeLine(w, "40");
    w.Key(Qt::Key_Escape);
    ASSERT_NO_FATAL_FAILURE(GradeLayer(w));
    for (int16_t size = 1; size <= 3; ++size) {
      SCOPED_TRACE(size);
      InSize(w, size, [&] {
        const int16_t h = Pieces(w.P()).front();
        const Box sew = SectionBox(w.P(), h, 1), cut = SectionBox(w.P(), h, 2);
        EXPECT_NEAR(sew.Width(), kW[size - 1] + (wide ? 40 : 0), 1e-2);
        EXPECT_NEAR(sew.Height(), wide ? 300 : 340, 1e-2);
        for (float allowance : {sew.x0 - cut.x0, cut.x1 - sew.x1, sew.y0 - cut.y0, cut.y1 - sew.y1})
          EXPECT_NEAR(allowance, 10, 1e-2);
      });
    }
  }
}

// A widening or lengthening the whole width or height off is refused and
// leaves the piece's control points: the part shrink picks the bottom left
// corner of the 200 x 300 piece next and doubles the piece right of it.
TEST_P(PieceCommandsWindowTest, ARefusedWideningLeavesTheControlPointsToPick) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  const struct {
    const char* button;
    const char* length;
  } kCases[] = {{"ShrinkX", "-200"}, {"ShrinkY", "-300"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.button);
    RealWindow w(GetParam());
    ASSERT_TRUE(w.Started());
    ASSERT_NO_FATAL_FAILURE(Rectangle(w, "200", "300"));
    ASSERT_TRUE(w.ChooseMenu("GarmMnu", "TransMnu"));
    ASSERT_NO_FATAL_FAILURE(SelectPiece(w, "TransPcsFrm", 100));
    ASSERT_TRUE(w.ClickControl("TransPcsFrm", c.button));
    TypeLine(w, c.length);
    EXPECT_EQ(w.Boxes().size(), 1u) << "the refusal told";
    w.ForgetBoxes();
    const int16_t h = Pieces(w.P()).front();
    EXPECT_NEAR(SectionBox(w.P(), h, 1).Width(), 200, 1e-3);
    ASSERT_TRUE(w.ClickControl("TransPcsFrm", "ShrinkPartX"));
    w.ClickDrawing(Pixel(w, 0, 0));
    for (const char* in : {"2", "1", "1"}) TypeLine(w, in);
    w.Key(Qt::Key_Escape);
    EXPECT_NEAR(SectionBox(w.P(), h, 1).Width(), 400, 1e-3) << w.MessageField();
    EXPECT_NEAR(SectionBox(w.P(), h, 1).Height(), 300, 1e-3);
    EXPECT_TRUE(w.Boxes().empty()) << "the part shrink told nothing";
  }
}

// "2 Ctrl Pts", then the interval, the clicks a few pixels off the bottom
// corners of a 200 x 300 piece: the length between those corners, 200.
TEST_P(PieceCommandsWindowTest, TheIntervalRunsBetweenTheControlPointsNearestTheClicks) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  for (const char* button : {"MeasItv", "MeasLeng"}) {
    SCOPED_TRACE(button);
    RealWindow w(GetParam());
    ASSERT_TRUE(w.Started());
    ASSERT_NO_FATAL_FAILURE(Rectangle(w, "200", "300"));
    ASSERT_TRUE(w.ChooseMenu("GarmMnu", "MeasMnu"));
    ASSERT_NO_FATAL_FAILURE(SelectPiece(w, "MeasureFrm", 100));
    ASSERT_TRUE(w.ClickControl("MeasureFrm", "Meas2Pts"));
    ASSERT_TRUE(w.ClickControl("MeasureFrm", button));
    w.ClickDrawing(Pixel(w, 0, 0) + QPoint(2, -1));
    w.ClickDrawing(Pixel(w, 200, 0) + QPoint(-2, 1));
    EXPECT_NEAR(w.P().pieces.LastMeasure, 200, 1e-3) << w.MessageField();
    w.Key(Qt::Key_Escape);
  }
}

// What the size window's grid shows in a size's row (from 1) and a code's
// column (from 1).
std::vector<std::vector<std::string>> SizeGridShown(RealWindow& w, int sizes, int codes) {
  std::vector<std::vector<std::string>> out;
  QWidget* window = w.Window("SizeFrm");
  auto* grid = window && window->isVisible() ? window->findChild<QTableView*>() : nullptr;
  if (!grid) return out;
  for (int row = 1; row <= sizes; ++row) {
    out.emplace_back();
    for (int column = 1; column <= codes; ++column)
      out.back().push_back(grid->model()->index(row, column).data().toString().trimmed().toStdString());
  }
  return out;
}

// Two straight lengths of the measure palette into codes of their own on a
// W x 300 piece (W 200, 220, 240): "Hem" by clicks a few pixels beside the
// bottom corners, "Typed" by the points 5,0 and 100,0 typed. Each grade
// (File > Grade's "Grade the current layer"), at the zoom the piece was
// drawn at with the size window closed (File > Size opens it afterwards)
// and again zoomed in with the window open, shows every size's row:
// Hem W, Typed 95.
TEST_P(PieceCommandsWindowTest, AGradeShowsEverySizesMeasuresInTheSizeWindow) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  constexpr float kW[] = {200, 220, 240};
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  ASSERT_TRUE(TypeSizeTable(w, {"S", "M", "L"}, "W", {std::begin(kW), std::end(kW)}));
  ASSERT_NO_FATAL_FAILURE(Rectangle(w, "W", "300"));
  ASSERT_TRUE(w.ChooseMenu("GarmMnu", "MeasMnu"));
  ASSERT_NO_FATAL_FAILURE(SelectPiece(w, "MeasureFrm", 100));
  ASSERT_TRUE(w.ClickControl("MeasureFrm", "NewSiNa"));
  TypeLine(w, "Hem");
  ASSERT_TRUE(w.ClickControl("MeasureFrm", "MeasLeng"));
  w.ClickDrawing(Pixel(w, 0, 0) + QPoint(2, -1));
  w.ClickDrawing(Pixel(w, 200, 0) + QPoint(-2, 1));
  EXPECT_NEAR(w.P().pieces.LastMeasure, 200, 1e-3) << w.MessageField();
  ASSERT_TRUE(w.ClickControl("MeasureFrm", "NewSiNa"));
  TypeLine(w, "Typed");
  ASSERT_TRUE(w.ClickControl("MeasureFrm", "MeasLeng"));
  TypeLine(w, "5,0");
  TypeLine(w, "100,0");
  EXPECT_NEAR(w.P().pieces.LastMeasure, 95, 1e-3) << w.MessageField();
  w.Key(Qt::Key_Escape);
  const struct {
    const char* what;
    bool zoomIn, windowOpen;
  } kRounds[] = {{"as drawn, the size window closed", false, false}, {"zoomed in, the size window open", true, true}};
  for (const auto& r : kRounds) {
    SCOPED_TRACE(r.what);
    if (r.zoomIn) {
      const float before = w.P().geomutil.UnitsPerPixel;
      ClickToolbarButton(w, "ParaToolbar", 21);  // "Zoom in", its centre clicked on the piece
      w.ClickDrawing(Pixel(w, 100, 150));
      ASSERT_LT(w.P().geomutil.UnitsPerPixel, before) << w.MessageField();
    }
    if (r.windowOpen) { ASSERT_TRUE(w.ChooseMenu("FileMnu", "SizeMnu")); }
    ASSERT_NO_FATAL_FAILURE(GradeLayer(w));
    if (!r.windowOpen) { ASSERT_TRUE(w.ChooseMenu("FileMnu", "SizeMnu")); }
    const std::vector<std::vector<std::string>> shown = SizeGridShown(w, 3, 3);
    ASSERT_EQ(shown.size(), 3u);
    for (int s = 0; s < 3; ++s) {
      SCOPED_TRACE(s + 1);
      EXPECT_EQ(shown[s][0], std::to_string(static_cast<int>(kW[s])));
      EXPECT_EQ(shown[s][1], std::to_string(static_cast<int>(kW[s]))) << "Hem";
      EXPECT_EQ(shown[s][2], "95") << "Typed";
    }
    w.Window("SizeFrm")->close();
    w.Settle();
  }
}

// The files of the garment folder, by name.
std::map<std::string, std::string> GarmentFolder(RealWindow& w) {
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(w.Drive() / "ProTamsu" / "Garment")) {
    std::ifstream in(e.path(), std::ios::binary);
    out[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return out;
}

// File > Graph File's "Save garment files for the marker" of a drawing of
// three sizes, saved once, then again on a disk that fills after the first
// size's file: the garment saved before stands whole, nothing new beside
// it, and the box names the file that failed and says the old ones stay.
TEST_P(PieceCommandsWindowTest, AFullDiskKeepsTheGarmentSavedBefore) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  constexpr float kW[] = {200, 220.125f, 240.125f};  // the later sizes' files the longer
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  ASSERT_TRUE(TypeSizeTable(w, {"S", "M", "L"}, "W", {std::begin(kW), std::end(kW)}));
  ASSERT_NO_FATAL_FAILURE(Rectangle(w, "W", "300"));
  ASSERT_NO_FATAL_FAILURE(GradeLayer(w));
  const auto save = [&](const std::string& name) {
    w.AnswerFileDialog("ProTamsu/Garment/" + name + ".Gar");
    ASSERT_TRUE(w.ChooseMenu("FileMnu", "GraphMnu"));
    w.Click(w.Widget(*w.Form("GFileFrm"), "Frame1"), QPoint(10, 5));
    ASSERT_TRUE(w.ClickControl("GFileFrm", "SaveMark"));
  };
  ASSERT_NO_FATAL_FAILURE(save("yoke"));
  const std::map<std::string, std::string> before = GarmentFolder(w);
  ASSERT_EQ(before.size(), 4u);
  // The piece then gets a seam and is graded again; a save under another
  // name gives the new files' lengths, the first size's the shortest.
  ASSERT_TRUE(w.ChooseMenu("GarmMnu", "SeamMnu"));
  ASSERT_NO_FATAL_FAILURE(SelectPiece(w, "SeamFrm", 100));
  ASSERT_TRUE(w.ClickControl("SeamFrm", "SeamVal"));
  TypeLine(w, "10");
  ASSERT_TRUE(w.ClickControl("SeamFrm", "FinishSeam"));
  TypeLine(w, "Y");
  ASSERT_NO_FATAL_FAILURE(GradeLayer(w));
  ASSERT_NO_FATAL_FAILURE(save("probe"));
  const std::map<std::string, std::string> probe = GarmentFolder(w);
  ASSERT_LT(probe.at("probeS.Gam").size(), probe.at("probeM.Gam").size());
  ASSERT_NE(probe.at("probeS.Gam"), before.at("yokeS.Gam"));
  for (const char* f : {"probe.Gar", "probeS.Gam", "probeM.Gam", "probeL.Gam"})
    std::filesystem::remove(w.Drive() / "ProTamsu" / "Garment" / f);
  w.ForgetBoxes();
  {
    const protamsu::testing::FullDisk disk(static_cast<rlim_t>(probe.at("probeS.Gam").size() + 1));
    ASSERT_NO_FATAL_FAILURE(save("yoke"));
  }
  EXPECT_EQ(GarmentFolder(w), before);
  ASSERT_EQ(w.Boxes().size(), 1u);
  const std::string& box = w.Boxes().front();
  EXPECT_NE(box.find("yokeM.Gam"), std::string::npos) << box;
  const std::string kept = w.language() == RealWindow::English ? "kept as they were" : "保留原樣";
  EXPECT_NE(box.find(kept), std::string::npos) << box;
}

// A cut confirmed while the disk takes no more of the layer journal: the
// error is told once, the piece stays whole and the journal as it was.
TEST_P(PieceCommandsWindowTest, ACutTheJournalCannotTakeLeavesPieceAndJournalAsTheyWere) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  ASSERT_NO_FATAL_FAILURE(Rectangle(w, "200", "300"));
  ASSERT_TRUE(w.ChooseMenu("GarmMnu", "CutMnu"));
  ASSERT_NO_FATAL_FAILURE(SelectPiece(w, "CutFrm", 100));
  ASSERT_TRUE(w.ClickControl("CutFrm", "PallLnSnap"));
  for (const char* in : {"0,220", "200,220", "100,220"}) TypeLine(w, in);
  const std::filesystem::path journal = platform::HostPath(store::LayerMacroFile(w.P().layers.CurrentLayer));
  const auto read = [&] {
    std::ifstream in(journal, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string before = read();
  ASSERT_FALSE(before.empty());
  w.ForgetBoxes();
  {
    const protamsu::testing::FullDisk disk(static_cast<rlim_t>(before.size() + 3));
    TypeLine(w, "Y");
  }
  EXPECT_EQ(Pieces(w.P()).size(), 1u);
  EXPECT_EQ(w.Boxes().size(), 1u);
  EXPECT_EQ(read(), before);
}

// "Keep Seam" on the cut palette of a 200 x 300 piece seamed 10 wide, cut
// along y = 220. Ticking it asks the width to keep; a picture pressed
// meanwhile is refused with a word and the question holds; the width typed
// gives both parts a seam, the new edges' that width. Escape, or unticking
// the box while it asks, leaves the box unticked; unticked during a cut it
// leaves the cut running; with the box off (as it starts) a cut leaves
// both parts without a seam.
TEST_P(PieceCommandsWindowTest, KeepSeamHoldsItsQuestionAndSeamsBothParts) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  enum class End { Typed, Escape, Unticked, UntickedInTheCut, NotTicked };
  for (End end : {End::Typed, End::Escape, End::Unticked, End::UntickedInTheCut, End::NotTicked}) {
    const bool typed = end == End::Typed || end == End::UntickedInTheCut;
    SCOPED_TRACE(static_cast<int>(end));
    RealWindow w(GetParam());
    ASSERT_TRUE(w.Started());
    ASSERT_NO_FATAL_FAILURE(Rectangle(w, "200", "300"));
    ASSERT_TRUE(w.ChooseMenu("GarmMnu", "SeamMnu"));
    ASSERT_NO_FATAL_FAILURE(SelectPiece(w, "SeamFrm", 100));
    ASSERT_TRUE(w.ClickControl("SeamFrm", "SeamVal"));
    TypeLine(w, "10");
    ASSERT_TRUE(w.ClickControl("SeamFrm", "FinishSeam"));
    TypeLine(w, "Y");
    ASSERT_TRUE(w.ChooseMenu("GarmMnu", "CutMnu"));
    auto* keep = qobject_cast<QCheckBox*>(w.Widget(*w.Form("CutFrm"), "KeepSeamChk"));
    ASSERT_NE(keep, nullptr);
    EXPECT_FALSE(keep->isChecked()) << "off as it starts";
    if (end != End::NotTicked) {
      ASSERT_TRUE(w.ClickControl("CutFrm", "KeepSeamChk"));
      const std::string asked = w.MessageField();
      EXPECT_EQ(w.P().command.record.CommandName, "Cut_KeepSeam");
      w.ForgetBoxes();
      ASSERT_TRUE(w.ClickControl("CutFrm", "PallLnSnap"));
      ASSERT_EQ(w.Boxes().size(), 1u) << "the picture refused with a word";
      EXPECT_EQ(w.Boxes()[0], w.language() == RealWindow::English
                                  ? "The seam width to keep is still asked.\nType it and press Enter, or Escape "
                                    "to leave Keep Seam off."
                                  : "仍在詢問要保留的縫份寬度。\n請輸入寬度後按 Enter，或按 Esc 不保留縫份。");
      EXPECT_EQ(w.P().command.record.CommandName, "Cut_KeepSeam") << "the question holds";
      EXPECT_EQ(w.MessageField(), asked);
      EXPECT_TRUE(keep->isChecked());
      w.ForgetBoxes();
      if (typed) TypeLine(w, "6");
      else if (end == End::Escape) w.Key(Qt::Key_Escape);
      else ASSERT_TRUE(w.ClickControl("CutFrm", "KeepSeamChk"));
      EXPECT_EQ(w.P().command.record.CommandName, "") << "the question answered";
      EXPECT_EQ(keep->isChecked(), typed);
      EXPECT_EQ(w.P().pieces.KeepSeamOn, typed ? 1 : 0);
      if (typed) { EXPECT_NE(keep->text().toStdString().find(" : 6"), std::string::npos) << keep->text().toStdString(); }
    }
    ASSERT_NO_FATAL_FAILURE(SelectPiece(w, "CutFrm", 100));
    ASSERT_TRUE(w.ClickControl("CutFrm", "PallLnSnap"));
    TypeLine(w, "0,220");
    if (end == End::UntickedInTheCut) {
      ASSERT_TRUE(w.ClickControl("CutFrm", "KeepSeamChk"));
      EXPECT_EQ(w.P().command.record.CommandName, "Cut_PallLnSnap") << "the cut goes on";
      EXPECT_EQ(w.P().command.record.CurrentStep, 2);
      EXPECT_FALSE(keep->isChecked());
      EXPECT_EQ(w.P().pieces.KeepSeamOn, 0);
      w.Click(w.Widget(w.Main(), "Kbd"));  // the keys back to the command line, as a user clicks it
    }
    for (const char* in : {"200,220", "100,220", "Y"}) TypeLine(w, in);
    const std::vector<int16_t> parts = Pieces(w.P());
    ASSERT_EQ(parts.size(), 2u) << w.MessageField();
    EXPECT_TRUE(w.Boxes().empty());
    for (int16_t h : parts) {
      const Box sew = SectionBox(w.P(), h, 1), cut = SectionBox(w.P(), h, 2);
      if (end != End::Typed) {
        EXPECT_LT(cut.Width(), 0) << "no seam kept";
        continue;
      }
      const bool lower = sew.y0 < 1;  // the part below the cut
      EXPECT_NEAR(sew.x0 - cut.x0, 10, 1e-2);
      EXPECT_NEAR(cut.x1 - sew.x1, 10, 1e-2);
      EXPECT_NEAR(sew.y0 - cut.y0, lower ? 10 : 6, 1e-2);
      EXPECT_NEAR(cut.y1 - sew.y1, lower ? 6 : 10, 1e-2);
    }
  }
}

// A button of the snap pop-up, opened by a right click in the drawing area:
// 9 "Redraw all layers", 18 "Overall view".
void SnapButton(RealWindow& w, int button) {
  w.ClickDrawing({40, 600}, Qt::RightButton);
  ASSERT_TRUE(w.Visible("SnapFrm"));
  const auto buttons = w.Window("SnapFrm")->findChildren<QToolButton*>();
  ASSERT_GE(buttons.size(), button);
  w.Click(buttons[button - 1]);
}

// A cut of a W x 300 piece graded over three sizes (W 200, 220, 240),
// across at y = 220: the picture it leaves is the one "Redraw all layers"
// draws, with every size shown (no line of the other sizes' old piece
// left half erased) and with the base size alone.
TEST_P(PieceCommandsWindowTest, ACutLeavesThePictureARedrawDraws) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  constexpr float kW[] = {200, 220, 240};
  for (const bool graded : {true, false}) {
    SCOPED_TRACE(graded ? "every size shown" : "the base size");
    RealWindow w(GetParam());
    ASSERT_TRUE(w.Started());
    ASSERT_TRUE(TypeSizeTable(w, {"S", "M", "L"}, "W", {std::begin(kW), std::end(kW)}));
    ASSERT_NO_FATAL_FAILURE(Rectangle(w, "W", "300"));
    ASSERT_NO_FATAL_FAILURE(GradeLayer(w));
    if (graded) ClickToolbarButton(w, "ParaToolbar", 34);
    ASSERT_EQ(w.P().shell.layout.switches.ShowGrading, graded ? 1 : 0);
    ASSERT_NO_FATAL_FAILURE(SnapButton(w, 18));
    const QImage before = w.Drawing();
    ASSERT_TRUE(w.ChooseMenu("GarmMnu", "CutMnu"));
    ASSERT_NO_FATAL_FAILURE(SelectPiece(w, "CutFrm", 100));
    ASSERT_TRUE(w.ClickControl("CutFrm", "PallLnSnap"));
    for (const char* in : {"0,220", "200,220", "100,220", "Y"}) TypeLine(w, in);
    ASSERT_EQ(Pieces(w.P()).size(), 2u) << w.MessageField();
    const QImage live = w.Drawing();
    EXPECT_NE(live, before) << "the cut drawn";
    ASSERT_NO_FATAL_FAILURE(SnapButton(w, 9));
    const QImage redrawn = w.Drawing();
    int differ = 0;
    for (int y = 0; y < live.height(); ++y)
      for (int x = 0; x < live.width(); ++x) differ += live.pixel(x, y) != redrawn.pixel(x, y);
    EXPECT_EQ(differ, 0) << "pixels the cut left otherwise than a redraw draws them";
  }
}

// The elimination level chosen on the cut or the facing palette shows on
// its label, and on the other palette's when that one is opened.
TEST_P(PieceCommandsWindowTest, TheEliminationLevelShowsOnThePalettes) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  const struct {
    const char *menu, *form;
  } kPalettes[] = {{"FacMnu", "FacingFrm"}, {"CutMnu", "CutFrm"}};
  const auto label = [&](const char* form) {
    return w.Form(form) ? RealWindow::TextShown(w.Widget(*w.Form(form), "EliminateLab")) : std::string("(not open)");
  };
  std::map<std::string, std::string> word;  // each level's, as the first palette showed it
  for (const auto& at : kPalettes)
    for (const char* level : {"2", "1", "0"}) {
      SCOPED_TRACE(std::string(at.form) + " level " + level);
      ASSERT_TRUE(w.ChooseMenu("GarmMnu", at.menu));
      ASSERT_TRUE(w.ClickControl(at.form, "Eliminate"));
      TypeLine(w, level);
      EXPECT_FALSE(label(at.form).empty());
      if (!word.count(level)) word[level] = label(at.form);
      EXPECT_EQ(label(at.form), word[level]);
      const auto& other = &at == &kPalettes[0] ? kPalettes[1] : kPalettes[0];
      ASSERT_TRUE(w.ChooseMenu("GarmMnu", other.menu));
      EXPECT_EQ(label(other.form), word[level]) << "the other palette opened";
    }
  EXPECT_NE(word["2"], word["0"]);
}

INSTANTIATE_TEST_SUITE_P(Languages, PieceCommandsWindowTest,
                         ::testing::Values(RealWindow::English, RealWindow::Chinese),
                         [](const ::testing::TestParamInfo<RealWindow::Language>& i) {
                           return i.param == RealWindow::English ? std::string("English") : std::string("Chinese");
                         });

}  // namespace
