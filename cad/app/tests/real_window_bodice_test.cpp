// A graded bodice through the real window, as README's first pattern walks
// it: five sizes and a code typed into the size window, an outline drawn by
// formulas of the code, a piece on its corners picked under a point snap, a
// seam of two widths, two notches, a dart, a label, a grade; then, size by
// size, the piece where the code puts it, in the store and in the picture
// of the drawing area. Qt's own mouse and key events, offscreen, in English
// and in Chinese.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cad/app/tests/real_window.h"
#include "platform/qt/form_check.h"
#include "cad/command/command_state.h"
#include "cad/geomutil/text_store.h"
#include "cad/grading/size_table.h"
#include "cad/store/draw_elements.h"
#include "cad/store/element_store.h"
#include "cad/store/layers.h"
#include "cad/store/redraw.h"
#include "cad/store/size_cache.h"
#include "cad/store/store_debug.h"

namespace {

using tamsu::app::testing::RealWindow;
namespace ui = platform::ui;

// The sizes in the order typed, and each one's Hip.
constexpr const char* kSizes[] = {"S", "L", "XL", "M", "XXL"};
constexpr float kHip[] = {90, 100, 105, 95, 110};
constexpr float kLength = 40;  // the bodice's fixed length
constexpr float kSeam = 1, kSideSeam = 2;
constexpr float kDartAt = 11.25f, kPivot = 15;  // where the dart opens on the front edge, its pivot above

// A button of the snap pop-up, opened by a right click in the drawing area.
void ChooseFromSnapPopup(RealWindow& w, int button) {
  w.ClickDrawing({40, 600}, Qt::RightButton);
  ASSERT_TRUE(w.Visible("SnapFrm"));
  const auto buttons = w.Window("SnapFrm")->findChildren<QToolButton*>();
  ASSERT_GE(buttons.size(), button);
  w.Click(buttons[button - 1]);
}

struct Corner {
  float x, y;
};
// The bodice's corners in a size: (0,0), (Hip/4,0), (Hip/4,L), (0,L).
std::vector<Corner> Corners(float hip) { return {{0, 0}, {hip / 4, 0}, {hip / 4, kLength}, {0, kLength}}; }

// The vertices of one type of the last piece of the layer in the store.
std::vector<Corner> PieceVertices(tamsu::Program& p, int16_t type) {
  const tamsu::store::ElementStore& s = p.store;
  std::vector<Corner> out;
  const int16_t h = p.layers.LayerObjectLast[p.layers.CurrentLayer];
  if (h == 0 || s.ElemType[h] != tamsu::store::KindPiece) return out;
  const int16_t end = tamsu::store::ObjectEnd(s, h);
  for (int16_t e = tamsu::store::ServiceElement(s, h, 4); e != end && e != 0;) {
    e = s.ElemNext[e];
    if (s.ElemType[e] == type) out.push_back({s.ElemX[e], s.ElemY[e]});
  }
  return out;
}

// The store as it holds size `size` of the current layer, read from the
// size geometry the grade kept, and the base size put back after.
template <typename F>
void InSize(RealWindow& w, int16_t size, F read) {
  tamsu::Program& p = w.P();
  tamsu::store::SwapSizeGeometry(p, 1);
  p.sizeTable.CurrentSize = size;
  tamsu::store::SwapSizeGeometry(p, 0);
  read();
  tamsu::store::SwapSizeGeometry(p, 1);
  p.sizeTable.CurrentSize = p.sizeTable.BaseSize;
  tamsu::store::SwapSizeGeometry(p, 0);
}

// Something other than the background within two pixels of a point.
bool Inked(const QImage& shown, QPoint at) {
  const QRgb back = shown.pixel(5, 5);
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      if (shown.valid(at + QPoint(dx, dy)) && shown.pixel(at + QPoint(dx, dy)) != back) return true;
  return false;
}

// The notch ticks of the last piece as the store holds them: (base, tip) pairs.
using Ticks = std::vector<std::pair<Corner, Corner>>;
Ticks NotchTicks(tamsu::Program& p) {
  const std::vector<Corner> v = PieceVertices(p, tamsu::store::ElemNotchVertex);
  Ticks out;
  for (size_t k = 0; k + 1 < v.size(); k += 2) out.push_back({v[k], v[k + 1]});
  return out;
}

std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string{std::istreambuf_iterator<char>(in), {}};
}

// The store as DumpStore gives it, a piece's name shown by its text: the
// number of its record in the text store is the file's own business (an
// opened drawing numbers its texts afresh).
std::string DrawingDump(RealWindow& w) {
  std::string d = tamsu::store::DumpStore(w.P());
  const std::string mark = "service 4 type 6 end - counter 0 (";
  for (size_t at = d.find(mark); at != std::string::npos; at = d.find(mark, at + 1)) {
    const size_t from = at + mark.size(), to = d.find(',', from);
    const float record = std::stof(d.substr(from, to - from));
    d.replace(from, to - from, "\"" + tamsu::geomutil::ReadTextRecord(w.P(), record) + "\"");
  }
  return d;
}

std::string Journal(RealWindow& w) { return Bytes(w.Drive() / "ProTamsu/Temp/Layer7.Mac"); }

// File > Size: the five sizes by name, the code Hip and its value in each.
void TypeSizes(RealWindow& w) {
  ASSERT_TRUE(TypeSizeTable(w, {std::begin(kSizes), std::end(kSizes)}, "Hip", {std::begin(kHip), std::end(kHip)}));
  ASSERT_EQ(w.P().sizeTable.SizeCount, 5);
  ASSERT_EQ(w.P().sizeTable.CodeCount, 1);
}

// Pattern > Segment: "Move to a point" typed at 0,0, then "Segment by dX and
// dY" four times from formulas of Hip.
void DrawBodice(RealWindow& w) {
  ASSERT_TRUE(w.ChooseMenu("PatMnu", "SegMnu"));
  ASSERT_TRUE(w.ClickControl("SegFrm", "MvSgm"));
  TypeLine(w, "0,0");
  EXPECT_EQ(RealWindow::TextShown(w.Widget(w.Main(), "Kbd")), "") << "a typed point empties the command line";
  ASSERT_TRUE(w.ClickControl("SegFrm", "RelXYLn"));
  for (const char* v : {"Hip/4", "0", "0", "40", "-Hip/4", "0", "0", "-40"}) TypeLine(w, v);
  w.Key(Qt::Key_Escape);
}

// The Easy pieces palette: "Pick the control points of a new piece" on the
// corners, clicked a few pixels off each, then "Finish the piece".
void PieceOnCorners(RealWindow& w) {
  ClickToolbarButton(w, "CmmdToolbar", 17);
  ASSERT_TRUE(w.Visible("EasyPcsFrm"));
  ASSERT_TRUE(w.ClickControl("EasyPcsFrm", "SelCtrlPt"));
  for (const Corner& c : Corners(kHip[0])) w.ClickDrawing(Pixel(w, c.x, c.y) + QPoint(3, -2));
  ASSERT_EQ(w.P().drawing.TempPoints.Count, 4) << w.MessageField();
  // "Corner or curve point" on corner 3 twice: a curve point, then a
  // corner again; "Finish the piece" ends the command that waits.
  ASSERT_TRUE(w.ClickControl("EasyPcsFrm", "VtxPt"));
  w.ClickDrawing(Pixel(w, kHip[0] / 4, kLength));
  EXPECT_EQ(w.P().drawing.TempPoints.PenCode[3] % 2, 1) << "a curve point";
  w.ClickDrawing(Pixel(w, kHip[0] / 4, kLength));
  EXPECT_EQ(w.P().drawing.TempPoints.PenCode[3] % 2, 0) << "a corner again";
  ASSERT_TRUE(w.ClickControl("EasyPcsFrm", "FinishPcs"));
  EXPECT_EQ(w.P().command.record.StepCount, 0) << "no command waits";
  const std::string journal = Journal(w);
  const size_t corner = journal.find("\"EsPcs_VtxPt\"");
  ASSERT_NE(corner, std::string::npos) << journal;
  EXPECT_NE(journal.find("\r\n7,3,3\r\n7,3,3\r\n", corner), std::string::npos) << journal.substr(corner);
}

// Garment > Seam: the piece selected, a default width, the side (corner 2
// to corner 3) wider, finished.
void SeamOfTwoWidths(RealWindow& w) {
  ASSERT_TRUE(w.ChooseMenu("GarmMnu", "SeamMnu"));
  ASSERT_TRUE(w.ClickControl("SeamFrm", "SelPcs"));
  w.ClickDrawing(Pixel(w, kHip[0] / 8, 0));
  ASSERT_TRUE(w.ClickControl("SeamFrm", "SeamVal"));
  TypeLine(w, "1");
  ASSERT_TRUE(w.ClickControl("SeamFrm", "ChnVal"));
  w.ClickDrawing(Pixel(w, kHip[0] / 4, 0));
  w.ClickDrawing(Pixel(w, kHip[0] / 4, kLength));
  TypeLine(w, "2");
  ASSERT_TRUE(w.ClickControl("SeamFrm", "FinishSeam"));
  TypeLine(w, "Y");
}

// Darts: "Select Piece" and the piece; "Open a dart at a point of the
// outline": a click on the front edge, one on the pivot, the length of the
// dart from the pivot, its width at the outline (Hip/45), and Y.
void OpenDartSteps(RealWindow& w, const char* width = "Hip/45") {
  ASSERT_TRUE(w.ChooseMenu("GarmMnu", "DartMnu"));
  ASSERT_TRUE(w.ClickControl("DartFrm", "SelPcs"));
  w.ClickDrawing(Pixel(w, kHip[0] / 8, 0));
  ASSERT_TRUE(w.ClickControl("DartFrm", "OpenDart"));
  w.ClickDrawing(Pixel(w, kDartAt, 0));
  w.ClickDrawing(Pixel(w, kDartAt, kPivot));
  TypeLine(w, "2");
  TypeLine(w, width);
}
void OpenDart(RealWindow& w, const char* width = "Hip/45") {
  OpenDartSteps(w, width);
  ASSERT_EQ(w.P().command.record.CurrentStep, 5) << "the preview shown, the question asked: " << w.MessageField();
  TypeLine(w, "Y");
  ASSERT_EQ(PieceVertices(w.P(), tamsu::store::ElemOutlineVertex).size(), 8u) << "the outline opened";
}

// Garment > Notch: "Select Piece" and the piece; a notch at each of the two
// top corners.
void TwoNotches(RealWindow& w) {
  ASSERT_TRUE(w.ChooseMenu("GarmMnu", "NotchMnu"));
  ASSERT_TRUE(w.ClickControl("NotchFrm", "SelPcs"));
  w.ClickDrawing(Pixel(w, kHip[0] / 8, kLength));
  ASSERT_TRUE(w.ClickControl("NotchFrm", "SelCtrlPt"));
  w.ClickDrawing(Pixel(w, kHip[0] / 4, kLength));
  w.ClickDrawing(Pixel(w, 0, kLength));
  w.Key(Qt::Key_Escape);
}

// Garment > Context: "Select Piece" and the piece; "Pcs Name", typed.
void Label(RealWindow& w) {
  ASSERT_TRUE(w.ChooseMenu("GarmMnu", "CtxtMnu"));
  ASSERT_TRUE(w.ClickControl("ContextFrm", "SelPcs"));
  w.ClickDrawing(Pixel(w, kHip[0] / 8, kLength));
  ASSERT_TRUE(w.ClickControl("ContextFrm", "PcsName"));
  TypeLine(w, "Front");
}

// File > New Graphy, Yes to dropping the drawing there is when asked (a
// drawing without unsaved changes is not asked about).
void NewDrawing(RealWindow& w) {
  w.AnswerBox(QMessageBox::Yes);
  ASSERT_TRUE(w.ChooseMenu("FileMnu", "NewGraph"));
  w.ForgetAnswers();
}
// The command toolbar's save, as `name` on the drive; No to writing the
// typed size table to a size file (it goes into the drawing).
void SaveDrawing(RealWindow& w, const std::string& name) {
  w.AnswerFileDialog(name);
  w.AnswerBox(QMessageBox::No);
  ClickToolbarButton(w, "CmmdToolbar", 6);
}
// The graph-file window's "Save", as `name`, likewise.
void SaveDrawingFromGraphFiles(RealWindow& w, const std::string& name) {
  w.AnswerFileDialog(name);
  w.AnswerBox(QMessageBox::No);
  ASSERT_TRUE(w.ChooseMenu("FileMnu", "GraphMnu"));
  ASSERT_TRUE(w.ClickControl("GFileFrm", "SaveGraph"));
}
// The command toolbar's open of `name`.
void OpenDrawing(RealWindow& w, const std::string& name) {
  w.AnswerFileDialog(name);
  ClickToolbarButton(w, "CmmdToolbar", 5);
}

// File > Grade, "Grade the current layer".
void Grade(RealWindow& w) {
  ASSERT_TRUE(w.ChooseMenu("FileMnu", "GradeMnu"));
  ASSERT_TRUE(w.ClickControl("GradeFrm", "GradeOneLay"));
}

// README's first pattern, stage by stage, each after the ones before it.
enum class Stage {
  kSizes,    // the five sizes and the code typed into the size window
  kKeyIn,    // the parameter toolbar's "Key-in (typed coordinates)"
  kOutline,  // the bodice outline from formulas of Hip
  kPiece,    // "Snap to all end points", a piece on the outline's corners
  kSeam,     // the smart snap, a seam of two widths
  kNotches,  // a notch at each top corner
  kDart,     // a dart opened Hip/45 wide
  kLabel,    // the piece's name
  kGraded,   // the grade of the current layer
};

// Walks the bodice on from the stage after the last one reached; a step
// that fails ends the walk there.
class BodiceWalk {
 public:
  explicit BodiceWalk(RealWindow& w) : w_(w) {}
  void To(Stage last) {
    for (; next_ <= static_cast<int>(last) && !::testing::Test::HasFatalFailure(); ++next_) Take(static_cast<Stage>(next_));
  }

 private:
  void Take(Stage stage) {
    switch (stage) {
      case Stage::kSizes: return TypeSizes(w_);
      case Stage::kKeyIn: return ClickToolbarButton(w_, "ParaToolbar", 3);
      case Stage::kOutline: return DrawBodice(w_);
      case Stage::kPiece:
        ChooseFromSnapPopup(w_, 3);
        EXPECT_EQ(w_.P().viewScale.SnapMode, 8) << "the snap its tip names";
        return PieceOnCorners(w_);
      case Stage::kSeam:
        ChooseFromSnapPopup(w_, 1);
        return SeamOfTwoWidths(w_);
      case Stage::kNotches: return TwoNotches(w_);
      case Stage::kDart: return OpenDart(w_);
      case Stage::kLabel: return Label(w_);
      case Stage::kGraded: return Grade(w_);
    }
  }
  RealWindow& w_;
  int next_ = 0;
};

// A case's walk from the start up to `last`.
void WalkBodice(RealWindow& w, Stage last) { BodiceWalk(w).To(last); }

// The piece of every size where Hip puts it: its control points and its
// seam, from the store the grade left.

void ExpectPieceInEverySize(RealWindow& w, std::vector<Ticks>& ticks) {
  ticks.assign(5, {});
  for (int16_t size = 1; size <= 5; ++size) {
    SCOPED_TRACE(kSizes[size - 1]);
    const float q = kHip[size - 1] / 4;
    InSize(w, size, [&] {
      const std::vector<Corner> outline = PieceVertices(w.P(), tamsu::store::ElemOutlineVertex);
      const std::vector<Corner> seam = PieceVertices(w.P(), tamsu::store::ElemSeamVertex);
      // The corner, the dart's three points, the other three corners, the end.
      ASSERT_EQ(outline.size(), 8u);
      const size_t corner[] = {0, 4, 5, 6};
      for (size_t k = 0; k < 4; ++k) {
        EXPECT_NEAR(outline[corner[k]].x, Corners(kHip[size - 1])[k].x, 1e-3) << "control point " << k + 1;
        EXPECT_NEAR(outline[corner[k]].y, Corners(kHip[size - 1])[k].y, 1e-3) << "control point " << k + 1;
      }
      // The dart opens at the click (within the pixel clicked), Hip/45 wide,
      // its tip 2 from the pivot.
      const float pixel = 1.5f * w.P().drawing.PickSize;
      EXPECT_NEAR(outline[1].x, kDartAt, pixel);
      EXPECT_NEAR(outline[1].y, 0, pixel);
      EXPECT_NEAR(std::hypot(outline[3].x - outline[1].x, outline[3].y - outline[1].y), kHip[size - 1] / 45, 1e-3)
          << "the dart's width";
      EXPECT_NEAR(std::hypot(outline[2].x - kDartAt, outline[2].y - kPivot), 2, pixel) << "the dart's tip";
      // The seam follows the outline, the dart with it (closing over it, a
      // narrow one), 1 wide and 2 at the side.
      ASSERT_EQ(seam.size(), outline.size());
      const Corner want[] = {{-kSeam, -kSeam}, {q + kSideSeam, -kSeam}, {q + kSideSeam, kLength + kSeam},
                             {-kSeam, kLength + kSeam}};
      for (size_t k = 0; k < 4; ++k) {
        EXPECT_NEAR(seam[corner[k]].x, want[k].x, 0.05) << "seam corner " << k + 1;
        EXPECT_NEAR(seam[corner[k]].y, want[k].y, 0.05) << "seam corner " << k + 1;
      }
      // The label's name kept on the piece.
      const int16_t h = w.P().layers.LayerObjectLast[w.P().layers.CurrentLayer];
      EXPECT_NE(w.P().store.ElemX[tamsu::store::ServiceElement(w.P().store, h, 4)], 0) << "the piece's name";
      // The two notches on the seam at the top corners, each a short tick.
      const std::vector<Corner> notches = PieceVertices(w.P(), tamsu::store::ElemNotchVertex);
      ASSERT_EQ(notches.size(), 4u);
      for (size_t k = 0; k < 2; ++k) {
        EXPECT_NEAR(notches[2 * k].x, want[2 + k].x, 0.05) << "notch " << k + 1;
        EXPECT_NEAR(notches[2 * k].y, want[2 + k].y, 0.05) << "notch " << k + 1;
        const float tick = std::hypot(notches[2 * k + 1].x - notches[2 * k].x, notches[2 * k + 1].y - notches[2 * k].y);
        EXPECT_GT(tick, 0.1f) << "notch " << k + 1;
        EXPECT_LT(tick, 2) << "notch " << k + 1;
        ticks[size - 1].push_back({notches[2 * k], notches[2 * k + 1]});
      }
    });
  }
}

// A size's side line, its seam line and the front's seam line drawn,
// mid-height, where Hip puts them.
void ExpectSidesDrawn(RealWindow& w, const QImage& shown, int16_t size) {
  const float q = kHip[size - 1] / 4;
  EXPECT_TRUE(Inked(shown, Pixel(w, q, kLength / 2))) << "the side";
  EXPECT_TRUE(Inked(shown, Pixel(w, q + kSideSeam, kLength / 2))) << "the side's seam";
  EXPECT_TRUE(Inked(shown, Pixel(w, -kSeam, kLength / 2))) << "the front's seam";
}

// Each notch tick drawn, at its middle.
void ExpectNotchesDrawn(RealWindow& w, const QImage& shown, const Ticks& ticks) {
  for (const auto& [base, tip] : ticks)
    EXPECT_TRUE(Inked(shown, Pixel(w, (base.x + tip.x) / 2, (base.y + tip.y) / 2)))
        << "the notch at " << base.x << "," << base.y << " drawn";
}

// The drawing area after "Redraw with all graded sizes": each size's sides
// and seams drawn, and the dart.
void ExpectPieceDrawnInEverySize(RealWindow& w) {
  const QImage shown = w.Drawing();
  for (int16_t size = 1; size <= 5; ++size) {
    SCOPED_TRACE(kSizes[size - 1]);
    ExpectSidesDrawn(w, shown, size);
  }
  EXPECT_TRUE(Inked(shown, Pixel(w, kDartAt, (kPivot - 2) / 2))) << "the dart's legs";
}

// What ezdxf, an independent reader, lists of a file
// (testing/ezdxf_listing.py); "" when ezdxf is not installed.
std::string EzdxfListing(const std::filesystem::path& file) {
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) return "";
  const std::string script = std::string(PROTAMSU_DEFAULTS_DIR) + "/../../testing/ezdxf_listing.py";
  std::string out;
  FILE* pipe = popen(("/usr/bin/python3 '" + script + "' '" + file.string() + "'").c_str(), "r");
  if (!pipe) return "";
  char buf[4096];
  for (size_t n = 0; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
  EXPECT_EQ(pclose(pipe), 0) << file;
  return out;
}

class BodiceTest : public ::testing::TestWithParam<RealWindow::Language> {
 protected:
  void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  }
};

TEST_P(BodiceTest, AGradedBodiceThroughTheWindow) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  NewDrawing(w);  // the first save after New is the one compared
  w.ForgetBoxes();
  BodiceWalk walk(w);
  // The snap pop-up's "Snap to all end points" takes the corners.
  walk.To(Stage::kPiece);
  const std::string journal = Journal(w);
  EXPECT_EQ(journal.find("\r\n1,0,", journal.find("EsPcs_SelCtrlPt")), std::string::npos)
      << "a corner journaled as a bare coordinate:\n" << journal;
  // The smart snap: a click away from any point is taken where it is.
  walk.To(Stage::kSeam);
  // The finished seam leaves the pattern lines under the piece's outline on
  // the screen, with no redraw asked for.
  {
    const QImage shown = w.Drawing();
    for (const Corner& at : {Corner{0, kLength / 2}, Corner{kHip[0] / 8, kLength}, Corner{kHip[0] / 4, kLength / 2}})
      EXPECT_TRUE(Inked(shown, Pixel(w, at.x, at.y))) << "the line at " << at.x << "," << at.y << " after the seam";
  }
  // The dart, opened after the seam: the click on the outline is taken
  // where it is, far from any corner, and the seam goes round the dart.
  walk.To(Stage::kDart);
  EXPECT_EQ(PieceVertices(w.P(), tamsu::store::ElemSeamVertex).size(), 8u) << "the seam follows the dart";
  walk.To(Stage::kGraded);
  std::vector<Ticks> ticks;
  ExpectPieceInEverySize(w, ticks);
  // "Redraw all layers" and "Overall view" draw the base size again, its
  // seam with it.
  for (int button : {9, 18}) {
    SCOPED_TRACE("after button " + std::to_string(button));
    ChooseFromSnapPopup(w, button);
    ExpectSidesDrawn(w, w.Drawing(), 1);
  }
  // "Piece display", its second picture: the outline with the seam, so that
  // the dart shows beside the seam that closes over it.
  ClickToolbarButton(w, "ParaToolbar", 30);
  ASSERT_TRUE(w.Visible("PictureList"));
  ASSERT_TRUE(w.ClickControl("PictureList", "DspPict", 2));
  ASSERT_EQ(w.P().shell.layout.switches.PieceDisplayMode, 2);
  ChooseFromSnapPopup(w, 8);  // "Redraw with all graded sizes"
  ExpectPieceDrawnInEverySize(w);
  // The notches of every size drawn: the picture changes round each tick
  // when the parameter toolbar's "Show notches (on/off)" takes them away.
  const QImage withNotches = w.Drawing();
  ClickToolbarButton(w, "ParaToolbar", 31);
  ChooseFromSnapPopup(w, 8);
  const QImage withoutNotches = w.Drawing();
  ClickToolbarButton(w, "ParaToolbar", 31);
  ChooseFromSnapPopup(w, 8);
  EXPECT_EQ(w.Drawing(), withNotches) << "the notches back";
  // The label "Front", drawn on the base size's piece: "Show labels
  // (on/off)" changes the picture inside the piece.
  ClickToolbarButton(w, "ParaToolbar", 33);
  ChooseFromSnapPopup(w, 8);
  const QImage withoutLabel = w.Drawing();
  ClickToolbarButton(w, "ParaToolbar", 33);
  ChooseFromSnapPopup(w, 8);
  bool labelShown = false;
  for (int x = Pixel(w, 1, 0).x(); x < Pixel(w, kHip[0] / 4 - 1, 0).x(); ++x)
    for (int y = Pixel(w, 0, kLength - 1).y(); y < Pixel(w, 0, kPivot + 1).y(); ++y)
      labelShown |= withNotches.pixel(x, y) != withoutLabel.pixel(x, y);
  EXPECT_TRUE(labelShown) << "the label drawn";
  for (int16_t size = 1; size <= 5; ++size)
    for (const auto& [base, tip] : ticks[size - 1]) {
      const QPoint at = Pixel(w, (base.x + tip.x) / 2, (base.y + tip.y) / 2);
      bool differs = false;
      for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy) differs |= withNotches.pixel(at + QPoint(dx, dy)) != withoutNotches.pixel(at + QPoint(dx, dy));
      EXPECT_TRUE(differs) << kSizes[size - 1] << ": the notch at " << base.x << "," << base.y << " drawn";
    }
  EXPECT_TRUE(w.Boxes().empty()) << w.Boxes().front();

  // The AAMA and TIIP exports of the graph-file window, read by ezdxf.
  ASSERT_TRUE(w.ChooseMenu("FileMnu", "GraphMnu"));
  for (const char* button : {"SaveAAMADXF", "SaveTIIPDXF"}) {
    const std::string name = std::string("ProTamsu/Graph/") + button + ".dxf";
    w.AnswerFileDialog(name);
    w.Click(w.Widget(*w.Form("GFileFrm"), "Frame2"), QPoint(10, 5));
    ASSERT_TRUE(w.ClickControl("GFileFrm", button)) << button;
    ASSERT_TRUE(std::filesystem::exists(w.Drive() / name)) << button;
    EXPECT_TRUE(w.FileDialogs().back().filters.front().contains("*.Dxf")) << "the save dialog offers the DXF type";
    const std::string listing = EzdxfListing(w.Drive() / name);
    if (listing.empty()) continue;  // ezdxf (python3-ezdxf) is not installed
    EXPECT_EQ(listing.rfind("audit errors 0\n", 0), 0u) << listing;
    EXPECT_NE(listing.find("layer 1 vertices "), std::string::npos) << "the outline:\n" << listing;
    if (std::string(button) == "SaveTIIPDXF") {
      for (const char* size : kSizes)
        EXPECT_NE(listing.find(std::string("text 1 Size:") + size + "\n"), std::string::npos) << size << "\n" << listing;
    }
  }
  // The garment files for the marker: one a size, each its own piece.
  {
    w.AnswerFileDialog("ProTamsu/Garment/bodice.Gar");
    w.Click(w.Widget(*w.Form("GFileFrm"), "Frame1"), QPoint(10, 5));
    ASSERT_TRUE(w.ClickControl("GFileFrm", "SaveMark"));
    std::vector<std::string> garments;
    for (const auto& e : std::filesystem::recursive_directory_iterator(w.Drive() / "ProTamsu"))
      if (e.path().extension() == ".Gam") garments.push_back(Bytes(e.path()));
    std::sort(garments.begin(), garments.end());
    EXPECT_EQ(garments.size(), 5u);
    EXPECT_EQ(std::unique(garments.begin(), garments.end()), garments.end()) << "a size's garment file like another's";
    EXPECT_TRUE(w.Boxes().empty()) << "graded: nothing to tell " << w.Boxes().front();
  }
  w.ForgetBoxes();

  // Save, New, open, save: the same bytes, the drawing as it was.
  const auto file = w.Drive() / "ProTamsu/Graph/bodice.Gph";
  SaveDrawing(w, "ProTamsu/Graph/bodice.Gph");
  ASSERT_TRUE(std::filesystem::exists(file));
  const std::string first = Bytes(file);
  const std::string drawn = DrawingDump(w);
  NewDrawing(w);
  OpenDrawing(w, "ProTamsu/Graph/bodice.Gph");
  EXPECT_EQ(DrawingDump(w), drawn) << "open gives the drawing as saved";
  EXPECT_NE(drawn.find("\"Front"), std::string::npos) << drawn;
  const auto again = w.Drive() / "ProTamsu/Graph/again.Gph";
  SaveDrawingFromGraphFiles(w, "ProTamsu/Graph/again.Gph");
  w.ForgetAnswers();
  EXPECT_EQ(Bytes(again), first) << "saved again, byte for byte";
  // The first save asks about the size file and puts the table into the
  // drawing, which carries it from then on; New after the save has nothing
  // to lose.
  EXPECT_EQ(w.Boxes().size(), 1u) << w.Boxes().back();
}

// Undo Last of the layer's first command, as README's walk does it: the
// colours and the line type its journal starts with stay (they went with the
// command undone), so the drawing saved, opened and saved again is the same
// bytes.
TEST_P(BodiceTest, UndoingTheFirstCommandKeepsTheLayersStyleLines) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  NewDrawing(w);
  w.ForgetBoxes();
  BodiceWalk walk(w);
  walk.To(Stage::kKeyIn);
  const std::string fresh = Journal(w);
  ASSERT_EQ(fresh.rfind("-1,0,", 0), 0u) << fresh;
  ASSERT_TRUE(w.ChooseMenu("PatMnu", "SegMnu"));
  ASSERT_TRUE(w.ClickControl("SegFrm", "MvSgm"));
  TypeLine(w, "10,10");
  w.Key(Qt::Key_Escape);
  ASSERT_TRUE(w.ChooseMenu("Undo", "UndoLastMnu"));
  EXPECT_EQ(Journal(w).rfind(fresh, 0), 0u) << "the layer's journal begins as it began:\n" << Journal(w);
  walk.To(Stage::kOutline);
  const auto file = w.Drive() / "ProTamsu/Graph/A.Gph", again = w.Drive() / "ProTamsu/Graph/B.Gph";
  SaveDrawing(w, "ProTamsu/Graph/A.Gph");
  ASSERT_TRUE(std::filesystem::exists(file));
  OpenDrawing(w, "ProTamsu/Graph/A.Gph");
  SaveDrawingFromGraphFiles(w, "ProTamsu/Graph/B.Gph");
  ASSERT_TRUE(std::filesystem::exists(again));
  EXPECT_EQ(Bytes(again), Bytes(file)) << "saved, opened and saved again, byte for byte";
}

// A dart opened after the seam is finished: the seam goes round the opened
// outline in every size, and in the default display (a piece with a seam
// drawn as its seam alone) the dart shows, after "Redraw all layers" too.
// The dart is wide enough for the 1 wide seam to reach into it.
TEST_P(BodiceTest, ADartOpenedAfterTheSeamTakesTheSeamWithIt) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  WalkBodice(w, Stage::kPiece);
  SeamOfTwoWidths(w);  // under "Snap to all end points" still
  ASSERT_EQ(PieceVertices(w.P(), tamsu::store::ElemSeamVertex).size(), 5u);
  ChooseFromSnapPopup(w, 1);
  OpenDart(w, "6");
  ASSERT_EQ(w.P().shell.layout.switches.PieceDisplayMode, 1) << "the default display";
  const auto seamInDart = [&] {
    std::vector<Corner> in;
    for (const Corner& c : PieceVertices(w.P(), tamsu::store::ElemSeamVertex))
      if (c.y > 1 && c.y < kPivot && c.x > 1 && c.x < kHip[0] / 4 - 1) in.push_back(c);
    return in;
  };
  EXPECT_EQ(PieceVertices(w.P(), tamsu::store::ElemSeamVertex).size(), 8u) << "the seam has the dart's vertices";
  EXPECT_EQ(seamInDart().size(), 1u) << "the seam reaches into the dart";
  // The picture: between the dart's legs, the seam's legs going in (the
  // outline itself is not drawn in this display).
  ChooseFromSnapPopup(w, 9);  // "Redraw all layers"
  const QImage shown = w.Drawing();
  const std::vector<Corner> outline = PieceVertices(w.P(), tamsu::store::ElemOutlineVertex);
  ASSERT_EQ(outline.size(), 8u);
  const Corner a = outline[1], t = outline[2], b = outline[3];
  for (const float y : {1.5f, 3.0f}) {
    const float xa = a.x + (t.x - a.x) * y / t.y, xb = b.x + (t.x - b.x) * y / t.y;
    bool inked = false;
    for (int x = Pixel(w, std::min(xa, xb), y).x() + 2; x <= Pixel(w, std::max(xa, xb), y).x() - 2; ++x)
      inked |= shown.pixel(x, Pixel(w, 0, y).y()) != shown.pixel(5, 5);
    EXPECT_TRUE(inked) << "the seam drawn inside the dart at " << y;
  }
  EXPECT_TRUE(Inked(shown, Pixel(w, kHip[0] / 4 + kSideSeam, kLength / 2))) << "the side's seam";
  // Graded: every size's seam goes round its dart.
  Grade(w);
  for (int16_t size = 1; size <= 5; ++size) {
    SCOPED_TRACE(kSizes[size - 1]);
    InSize(w, size, [&] {
      EXPECT_EQ(PieceVertices(w.P(), tamsu::store::ElemSeamVertex).size(), 8u);
      EXPECT_EQ(seamInDart().size(), 1u);
      const std::vector<Corner> seam = PieceVertices(w.P(), tamsu::store::ElemSeamVertex);
      const float right = std::max_element(seam.begin(), seam.end(), [](Corner a, Corner b) { return a.x < b.x; })->x;
      EXPECT_NEAR(right, kHip[size - 1] / 4 + kSideSeam, 0.05) << "the side's seam 2 wide";
    });
  }
  EXPECT_TRUE(w.Boxes().empty()) << w.Boxes().front();
}

// A dart opened and closed again after the seam and the notches: the
// closing turns the outline's run from the corner (0, L) about the dart's
// tip, and the seam and the notch on that corner turn with it; the picture
// after "Redraw all layers" shows the notch where it went.
TEST_P(BodiceTest, ClosingADartTurnsTheSeamAndTheNotchesWithTheOutline) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  WalkBodice(w, Stage::kNotches);
  ASSERT_EQ(PieceVertices(w.P(), tamsu::store::ElemNotchVertex).size(), 4u);
  OpenDart(w, "6");
  const std::vector<Corner> opened = PieceVertices(w.P(), tamsu::store::ElemOutlineVertex);
  const Corner tip = opened[2], leg = opened[3];
  // Darts > "Close a dart": the corner whose run turns, the pivot (typed:
  // the tip), the tip and the second leg's end.
  ASSERT_TRUE(w.ClickControl("DartFrm", "CloseDart"));
  w.ClickDrawing(Pixel(w, 0, kLength));
  TypeLine(w, std::to_string(tip.x) + "," + std::to_string(tip.y));
  w.ClickDrawing(Pixel(w, tip.x, tip.y));
  w.ClickDrawing(Pixel(w, leg.x, leg.y));
  ASSERT_EQ(PieceVertices(w.P(), tamsu::store::ElemOutlineVertex).size(), 6u) << "the dart closed: " << w.MessageField();
  const std::vector<Corner> seam = PieceVertices(w.P(), tamsu::store::ElemSeamVertex);
  EXPECT_EQ(seam.size(), 6u) << "the seam follows the closed outline";
  const std::vector<Corner> notches = PieceVertices(w.P(), tamsu::store::ElemNotchVertex);
  ASSERT_EQ(notches.size(), 4u);
  bool turned = false;
  for (size_t k = 0; k < 4; k += 2) {
    const Corner n = notches[k];
    EXPECT_TRUE(std::any_of(seam.begin(), seam.end(), [&](Corner c) { return std::hypot(c.x - n.x, c.y - n.y) < 1e-3; }))
        << "notch " << k / 2 + 1 << " on a seam corner, at " << n.x << "," << n.y;
    turned |= std::hypot(n.x - (-kSeam), n.y - (kLength + kSeam)) > 0.5f;
  }
  EXPECT_TRUE(turned) << "the corner (0, L) turned, its notch with it";
  ChooseFromSnapPopup(w, 9);  // "Redraw all layers"
  ExpectNotchesDrawn(w, w.Drawing(), NotchTicks(w.P()));
  EXPECT_TRUE(w.Boxes().empty()) << w.Boxes().front();
}

// A smart snap and an end-point snap take the corner near the click, a
// typed point is taken under any snap, and a click the snap cannot place is
// told.
TEST_P(BodiceTest, EachPointSnapTakesTheCornerAndATypedPointIsTaken) {
  for (int button : {1, 2, 3}) {  // smart, an end point, all end points
    SCOPED_TRACE(button);
    RealWindow w(GetParam());
    ASSERT_TRUE(w.Started());
    WalkBodice(w, Stage::kOutline);
    ClickToolbarButton(w, "CmmdToolbar", 17);
    ASSERT_TRUE(w.ClickControl("EasyPcsFrm", "SelCtrlPt"));
    ChooseFromSnapPopup(w, button);
    const std::string before = Journal(w);
    w.ClickDrawing(Pixel(w, kHip[0] / 4, 0) + QPoint(2, 3));
    ASSERT_EQ(w.P().drawing.TempPoints.Count, 1) << w.MessageField();
    EXPECT_NEAR(w.P().drawing.TempPoints.X[1], kHip[0] / 4, 1e-4);
    EXPECT_NEAR(w.P().drawing.TempPoints.Y[1], 0, 1e-4);
    // Typed corners under the same snap: taken, the line emptied each time.
    for (const char* typed : {"Hip/4,40", "0,40"}) {
      TypeLine(w, typed);
      EXPECT_EQ(RealWindow::TextShown(w.Widget(w.Main(), "Kbd")), "") << typed;
    }
    ASSERT_EQ(w.P().drawing.TempPoints.Count, 3);
    EXPECT_NEAR(w.P().drawing.TempPoints.X[2], kHip[0] / 4, 1e-4);
    EXPECT_NEAR(w.P().drawing.TempPoints.Y[3], kLength, 1e-4);
    // "Corner or curve point" on a typed control point: the point at those
    // coordinates turns, as a click on it turns it, and the line empties.
    const int16_t shape = w.P().drawing.TempPoints.PenCode[2];
    ASSERT_TRUE(w.ClickControl("EasyPcsFrm", "VtxPt"));
    TypeLine(w, "Hip/4,40");
    EXPECT_EQ(RealWindow::TextShown(w.Widget(w.Main(), "Kbd")), "") << "the typed control point taken";
    EXPECT_NE(w.P().drawing.TempPoints.PenCode[2] % 2, shape % 2) << "the typed control point turned";
    EXPECT_TRUE(w.Boxes().empty()) << w.Boxes().front();
    TypeLine(w, "Hip/8,20");  // no control point there: told, the line kept to mend
    EXPECT_EQ(w.Boxes().size(), 1u) << "a typed point on no control point is told";
    EXPECT_EQ(RealWindow::TextShown(w.Widget(w.Main(), "Kbd")), "Hip/8,20");
    w.ForgetBoxes();
    ASSERT_TRUE(w.ClickControl("EasyPcsFrm", "FinishPcs"));
    const std::string written = Journal(w).substr(before.size());
    EXPECT_EQ(written.find("\r\n1,0,"), std::string::npos) << written;
    EXPECT_NE(written.find("\"Hip/4,40\""), std::string::npos) << written;
    EXPECT_NE(written.find("\"EsPcs_VtxPt\",1,1,3\r\n7,2,2\r\n"), std::string::npos) << "the turn journaled:\n" << written;
    EXPECT_TRUE(w.Boxes().empty()) << w.Boxes().front();
  }
  // The reference-point snap finds no reference point: the click is told.
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  WalkBodice(w, Stage::kOutline);
  ClickToolbarButton(w, "ParaToolbar", 7);  // "Snap to a reference point"
  ClickToolbarButton(w, "CmmdToolbar", 17);
  ASSERT_TRUE(w.ClickControl("EasyPcsFrm", "SelCtrlPt"));
  w.ClickDrawing(Pixel(w, kHip[0] / 4, 0));
  EXPECT_EQ(w.P().drawing.TempPoints.Count, 0);
  EXPECT_EQ(w.Boxes().size(), 1u) << "the click the snap cannot place is told";
  w.Key(Qt::Key_Escape);
  // A dart under "Snap to all end points": its point on the edge and its
  // pivot lie far from every end point; each click is told and taken
  // nowhere (not moved to a corner across the piece), and nothing changes.
  ASSERT_TRUE(w.ClickControl("EasyPcsFrm", "SelCtrlPt"));
  ChooseFromSnapPopup(w, 3);
  for (const Corner& c : Corners(kHip[0])) w.ClickDrawing(Pixel(w, c.x, c.y));
  ASSERT_TRUE(w.ClickControl("EasyPcsFrm", "FinishPcs"));
  const std::string journal = Journal(w);
  ASSERT_TRUE(w.ChooseMenu("GarmMnu", "DartMnu"));
  ASSERT_TRUE(w.ClickControl("DartFrm", "SelPcs"));
  w.ClickDrawing(Pixel(w, kHip[0] / 8, 0));
  ASSERT_TRUE(w.ClickControl("DartFrm", "OpenDart"));
  w.ForgetBoxes();
  for (float y : {0.0f, kPivot}) {
    w.ClickDrawing(Pixel(w, kDartAt, y));
    EXPECT_EQ(w.Boxes().size(), 1u) << "a click far from every end point is told, at " << y;
    EXPECT_EQ(w.P().command.record.CurrentStep, 1) << "the step still waits for its point";
    w.ForgetBoxes();
  }
  w.Key(Qt::Key_Escape);
  EXPECT_EQ(Journal(w).find("Dat_OpenDart", journal.size()), std::string::npos) << "nothing journaled";
}

// One graded size chosen in the parameter toolbar's size list, as a user
// looks at a size after the grade: the drawing shows that size's piece with
// its seam and its notches.
TEST_P(BodiceTest, OneGradedSizeChosenShowsItsSeamAndNotches) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  WalkBodice(w, Stage::kGraded);
  std::vector<Ticks> ticks;
  ExpectPieceInEverySize(w, ticks);
  // Each graded size in turn, as the size list offers it (the base size is
  // the one every other redraw shows).
  for (int16_t size = 2; size <= 5; ++size) {
    SCOPED_TRACE(kSizes[size - 1]);
    ClickToolbarButton(w, "ParaToolbar", 40);
    auto* list = qobject_cast<QComboBox*>(w.Widget(w.Main(), "ReDrawCode"));
    ASSERT_TRUE(list && list->isVisible());
    const int index = list->findText(QString::fromUtf8(kSizes[size - 1]));
    ASSERT_GE(index, 0);
    list->setCurrentIndex(index);
    emit list->activated(index);
    w.Settle();
    ASSERT_EQ(w.P().shell.ShownGradedSize, size);
    const QImage shown = w.Drawing();
    ExpectSidesDrawn(w, shown, size);
    ExpectNotchesDrawn(w, shown, ticks[size - 1]);
  }
  EXPECT_TRUE(w.Boxes().empty()) << w.Boxes().front();
}

// "Finish the piece" on two control points while "Corner or curve point"
// waits, on both palettes that build a piece: the waiting command ends, the
// user is told, and the construction stays, so that a third point and
// Finish build the piece; nothing is journaled for the refused finish.
TEST_P(BodiceTest, FinishingOnFewerThanThreePointsIsToldAndKeepsTheConstruction) {
  const struct {
    const char *form, *start;
  } palettes[] = {{"EasyPcsFrm", "SelCtrlPt"}, {"PieceFrm", "CtrlPt"}};
  for (const auto& palette : palettes) {
    SCOPED_TRACE(palette.form);
    RealWindow w(GetParam());
    ASSERT_TRUE(w.Started());
    ClickToolbarButton(w, "ParaToolbar", 3);
    if (std::string(palette.form) == "EasyPcsFrm")
      ClickToolbarButton(w, "CmmdToolbar", 17);
    else
      ASSERT_TRUE(w.ChooseMenu("GarmMnu", "NewMnu"));
    ASSERT_TRUE(w.ClickControl(palette.form, palette.start));
    for (const char* corner : {"0,0", "40,0"}) TypeLine(w, corner);
    ASSERT_TRUE(w.ClickControl(palette.form, "VtxPt"));
    const std::string before = Journal(w);
    const int16_t side = w.P().command.SideJournalLayer;
    ASSERT_NE(side, 0);
    ASSERT_TRUE(w.ClickControl(palette.form, "FinishPcs"));
    ASSERT_EQ(w.Boxes().size(), 1u) << "the refused finish is told";
    const std::string told = w.language() == RealWindow::English ? "three control points"
                                                                  : w.Shown("\xA4\x54\xAD\xD3\xB1\xB1\xA8\xEE\xC2\x49");
    EXPECT_NE(w.Boxes().front().find(told), std::string::npos) << w.Boxes().front();
    w.ForgetBoxes();
    const auto& c = w.P().command;
    EXPECT_EQ(c.record.StepCount, 0) << "\"Corner or curve point\" ended";
    EXPECT_EQ(c.BusyMode, tamsu::command::kBusyPieceConstruction);
    EXPECT_EQ(c.SideJournalLayer, side) << "the side journal kept";
    EXPECT_EQ(w.P().drawing.TempPoints.Count, 2) << "the points kept";
    EXPECT_EQ(Journal(w), before) << "nothing journaled";
    // The construction goes on: a third point, and Finish builds the piece.
    ASSERT_TRUE(w.ClickControl(palette.form, palette.start));
    TypeLine(w, "40,30");
    ASSERT_TRUE(w.ClickControl(palette.form, "FinishPcs"));
    EXPECT_TRUE(w.Boxes().empty()) << w.Boxes().front();
    EXPECT_EQ(c.BusyMode, tamsu::command::kBusyNone);
    const std::string drawn = tamsu::store::DumpStore(w.P());
    EXPECT_NE(drawn.find(" kind " + std::to_string(tamsu::store::KindPiece) + " "), std::string::npos) << drawn;
    const std::string written = Journal(w).substr(before.size());
    EXPECT_NE(written.find("FinishPcs"), std::string::npos) << written;
    EXPECT_NE(written.find("\"40,0\""), std::string::npos) << "the first points journaled with the piece:\n" << written;
  }
}

// The screen layout saved while the patterns are hidden keeps the piece
// switches the user had: the next run shows the patterns again with their
// notches (the saved 0s of the hidden state turned them off for good).
TEST_P(BodiceTest, ALayoutSavedWithThePatternsHiddenKeepsTheirNotches) {
  std::string saved;
  std::filesystem::path layout;
  {
    RealWindow first(GetParam());
    ASSERT_TRUE(first.Started());
    ClickToolbarButton(first, "ParaToolbar", 29);  // "Show patterns (on/off)": hidden
    ASSERT_EQ(first.P().shell.layout.switches.ShowPatterns, 0);
    ASSERT_TRUE(first.ChooseMenu("FileMnu", "ScreenMnu"));
    ASSERT_TRUE(first.ClickControl("ScrnFrm", "SaveScrn"));
    layout = std::string("ProTamsu/DazEdev/Setup/") + (first.P().settings.EnglishWords != 0 ? "e" : "") + "Screen.Stp";
    saved = Bytes(first.Drive() / layout);
    ASSERT_FALSE(saved.empty());
  }
  RealWindow w(GetParam(), {{layout, saved}});
  ASSERT_TRUE(w.Started());
  const auto& s = w.P().shell.layout.switches;
  EXPECT_EQ(s.ShowPatterns, 0) << "the patterns hidden, as saved";
  ClickToolbarButton(w, "ParaToolbar", 29);
  EXPECT_EQ(s.PieceDisplayMode, 1);
  EXPECT_EQ(s.ShowNotches, 1);
  EXPECT_EQ(s.ShowSymbols, 1);
  EXPECT_EQ(s.ShowLabels, 1);
  WalkBodice(w, Stage::kNotches);
  ChooseFromSnapPopup(w, 9);  // "Redraw all layers"
  const Ticks ticks = NotchTicks(w.P());
  ASSERT_EQ(ticks.size(), 2u);
  ExpectNotchesDrawn(w, w.Drawing(), ticks);
}

// The size window: a size added and left unnamed goes again when its
// picture is pressed once more; "Delete a size" asks for a size and deletes
// the one whose number or name is typed.
TEST_P(BodiceTest, TheSizeWindowAddsNamedSizesAndDeletesTheOneTyped) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  WalkBodice(w, Stage::kSizes);
  ASSERT_TRUE(w.ChooseMenu("FileMnu", "SizeMnu"));
  auto& t = w.P().sizeTable;
  const auto names = [&] {
    std::vector<std::string> out;
    for (int16_t k = 1; k <= t.SizeCount; ++k) out.push_back(tamsu::grading::SizeName(w.P(), k));
    return out;
  };
  for (const char* button : {"CtiAddCode", "AddCode"}) {
    SCOPED_TRACE(button);
    ASSERT_TRUE(w.ClickControl("SizeFrm", button));
    ASSERT_TRUE(w.ClickControl("SizeFrm", button));  // the first left unnamed: pressed again while it waits
    TypeIntoSizeWindow(w, button == std::string("AddCode") ? "XS" : "XXXL");
    if (button == std::string("CtiAddCode")) w.Key(Qt::Key_Escape);
  }
  EXPECT_EQ(names(), (std::vector<std::string>{"S", "L", "XL", "M", "XXL", "XXXL", "XS"}))
      << "no unnamed size left behind";
  // Escape drops the size (code) still waiting for its name.
  for (const char* button : {"AddCode", "CtiAddCode", "AddSize", "CtiAddSize"}) {
    SCOPED_TRACE(button);
    ASSERT_TRUE(w.ClickControl("SizeFrm", button));
    w.Key(Qt::Key_Escape);
    EXPECT_EQ(t.SizeCount, 7);
    EXPECT_EQ(t.CodeCount, 1);
    EXPECT_EQ(w.P().command.record.StepCount, 0);
  }
  ASSERT_TRUE(w.ClickControl("SizeFrm", "DelCode"));
  if (w.language() == RealWindow::English) {
    EXPECT_EQ(w.MessageField(), "1' Size number to delete");
  }
  TypeIntoSizeWindow(w, "2");  // L
  TypeIntoSizeWindow(w, "XXL");
  EXPECT_EQ(names(), (std::vector<std::string>{"S", "XL", "M", "XXXL", "XS"}));
  EXPECT_EQ(t.Value(1, 2), 105.0f) << "XL keeps its Hip";
  TypeIntoSizeWindow(w, "XXS");  // no such size
  EXPECT_EQ(t.SizeCount, 5);
  EXPECT_EQ(w.Boxes().size(), 1u) << "the size that is not there is told";
  w.ForgetBoxes();
}

// The graph-file window's buttons, in help mode: each says what it does,
// with its tip, and none starts its work (no file dialog).
TEST_P(BodiceTest, TheGraphFileWindowsButtonsExplainThemselvesInHelpMode) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  WalkBodice(w, Stage::kOutline);
  ASSERT_TRUE(w.ChooseMenu("FileMnu", "GraphMnu"));
  w.Click(w.Widget(*w.Form("GFileFrm"), "Frame2"), QPoint(10, 5));
  ASSERT_TRUE(w.ChooseMenu("Helps"));
  std::set<std::string> explained;
  for (const char* button : {"LoadGraph", "AddLoadGraph", "SaveGraph", "DelGraph", "LoadBase", "LoadHPGLGraph", "SaveMark",
                             "LoadAAMAGraph", "LoadTIIPGraph", "LoadACADGraph", "SaveAAMADXF", "SaveTIIPDXF",
                             "SaveLectraDXF", "SaveACADDXF"}) {
    SCOPED_TRACE(button);
    // A folded frame's buttons are out of reach: the user opens its frame first.
    if (std::string(button) == "SaveMark") w.Click(w.Widget(*w.Form("GFileFrm"), "Frame1"), QPoint(10, 5));
    if (std::string(button) == "LoadAAMAGraph") w.Click(w.Widget(*w.Form("GFileFrm"), "Frame2"), QPoint(10, 5));
    ASSERT_TRUE(w.ClickControl("GFileFrm", button));
    const ui::Control& c = w.Form("GFileFrm")->Get(button);
    EXPECT_FALSE(c.toolTip.empty() && c.caption.empty()) << "its tip or its words";
    const std::string caption = RealWindow::TextShown(w.Widget(*w.Form("Hp"), "TextCaption"));
    const std::string explain = RealWindow::TextShown(w.Widget(*w.Form("Hp"), "TextExplain"));
    EXPECT_FALSE(caption.empty());
    EXPECT_FALSE(explain.empty());
    EXPECT_EQ(caption.find('_'), std::string::npos) << "an internal name: " << caption;
    if (w.language() == RealWindow::Chinese) {
      EXPECT_TRUE(std::any_of(explain.begin(), explain.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
          << explain;
    }
    explained.insert(explain);
  }
  // The outside-file window's imports likewise.
  ASSERT_TRUE(w.ChooseMenu("FileMnu", "OutsideMnu"));
  for (const char* button : {"LoadTmp", "LoadPce", "LoadIba"}) {
    SCOPED_TRACE(button);
    ASSERT_TRUE(w.ClickControl("OutsideFrm", button));
    const std::string explain = RealWindow::TextShown(w.Widget(*w.Form("Hp"), "TextExplain"));
    EXPECT_FALSE(RealWindow::TextShown(w.Widget(*w.Form("Hp"), "TextCaption")).empty());
    EXPECT_FALSE(explain.empty());
    explained.insert(explain);
  }
  EXPECT_EQ(explained.size(), 17u) << "each button its own help";
  EXPECT_TRUE(w.FileDialogs().empty()) << "a button ran in help mode: " << w.FileDialogs().front().title;
  w.ForgetBoxes();
}

// The DXF buttons of the graph-file window: each shows a picture of its
// own, the format's name with an arrow in or out, and its tip tells an
// import from an export.
TEST_P(BodiceTest, TheDxfButtonsShowWhetherTheyReadOrWrite) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  ASSERT_TRUE(w.ChooseMenu("FileMnu", "GraphMnu"));
  w.Click(w.Widget(*w.Form("GFileFrm"), "Frame2"), QPoint(10, 5));
  struct Button {
    const char* name;
    bool writes;
  };
  const Button buttons[] = {{"LoadAAMAGraph", false}, {"LoadTIIPGraph", false}, {"LoadACADGraph", false},
                            {"SaveAAMADXF", true},    {"SaveTIIPDXF", true},    {"SaveLectraDXF", true},
                            {"SaveACADDXF", true}};
  std::vector<QImage> looks;
  std::set<std::string> tips;
  std::string importTip, exportTip;  // the words before the format's name
  for (const Button& b : buttons) {
    SCOPED_TRACE(b.name);
    auto* button = qobject_cast<QPushButton*>(w.Widget(*w.Form("GFileFrm"), b.name));
    ASSERT_TRUE(button && button->isVisible());
    EXPECT_FALSE(button->icon().isNull()) << "a picture";
    EXPECT_TRUE(button->text().isEmpty()) << button->text().toStdString();
    EXPECT_TRUE(w.Whole(button));
    const QImage look = button->grab().toImage();
    for (const QImage& other : looks) EXPECT_NE(look, other) << "looks like another DXF button";
    looks.push_back(look);
    const std::string tip = button->toolTip().toStdString();
    tips.insert(tip);
    const std::string words = tip.substr(0, tip.rfind(' '));
    std::string& kind = b.writes ? exportTip : importTip;
    if (kind.empty()) kind = words;
    EXPECT_EQ(words, kind) << tip;
  }
  EXPECT_EQ(tips.size(), std::size(buttons)) << "each its own tip";
  EXPECT_NE(importTip, exportTip);
  if (w.language() == RealWindow::English) {
    EXPECT_EQ(importTip, "Import DXF");
    EXPECT_EQ(exportTip, "Export DXF");
  }
  EXPECT_TRUE(w.Boxes().empty()) << w.Boxes().front();
}

// The Easy pieces palette in each of its looks shows its tools whole and
// none over another: the segment layout at the first open; reopened while
// the work is still the segments', the design with every tool; the mouse
// over the curve frame, the curve layout; over the segment frame, the
// segment layout of the first open again.
TEST_P(BodiceTest, TheEasyPaletteShowsItsToolsWholeInEachLook) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  using Places = std::map<std::string, QRect>;
  const auto places = [&] {
    Places out;
    QWidget* palette = w.Window("EasyPcsFrm");
    for (auto& c : w.Form("EasyPcsFrm")->controls)
      if (QWidget* b = w.App().qt.WidgetOf(*c); b && b->isVisible() && qobject_cast<QAbstractButton*>(b))
        out[c->name] = QRect(b->mapTo(palette, QPoint(0, 0)), b->size());
    for (auto a = out.begin(); a != out.end(); ++a)
      for (auto b = std::next(a); b != out.end(); ++b)
        EXPECT_FALSE(a->second.intersects(b->second)) << a->first << " over " << b->first;
    for (const auto& [name, at] : out) EXPECT_TRUE(w.Whole(w.Widget(*w.Form("EasyPcsFrm"), name))) << name;
    return out;
  };
  ClickToolbarButton(w, "CmmdToolbar", 17);
  ASSERT_TRUE(w.Visible("EasyPcsFrm"));
  const Places first = places();
  EXPECT_EQ(first.count("DelAllCrv"), 0u) << "the segment layout hides the curve frame's last tool";
  EXPECT_EQ(first.count("ScrAllEsSg"), 1u);
  ClickToolbarButton(w, "CmmdToolbar", 18);  // another palette, then this one again
  ClickToolbarButton(w, "CmmdToolbar", 17);
  ASSERT_TRUE(w.Visible("EasyPcsFrm"));
  const Places design = places();
  EXPECT_EQ(design.count("DelAllCrv"), 1u) << "the design shows every tool";
  EXPECT_EQ(design.count("ScrAllEsSg"), 1u);
  // The curve layout: the mouse over the curve frame.
  QWidget* curves = w.Widget(*w.Form("EasyPcsFrm"), "CurveFrame");
  QTest::mouseMove(curves, QPoint(5, 5));
  w.Settle();
  const Places curveWork = places();
  EXPECT_EQ(curveWork.count("ScrAllEsSg"), 0u);
  EXPECT_EQ(curveWork.count("DelAllCrv"), 1u);
  QWidget* segments = w.Widget(*w.Form("EasyPcsFrm"), "SegmentFrame");
  QTest::mouseMove(segments, QPoint(5, 5));
  w.Settle();
  EXPECT_EQ(places(), first) << "the segment layout as at the first open";
}

// The palettes a menu opens: the menu, its item and the palette's form.
struct MenuPalette {
  const char *top, *item, *form;
};
constexpr MenuPalette kMenuPalettes[] = {
    {"GeoMnu", "CrMnu", "EasyPcsFrm"},     {"PatMnu", "SegMnu", "SegFrm"},
    {"PatMnu", "CrvMnu", "CrvFrm"},        {"GarmMnu", "NewMnu", "PieceFrm"},
    {"GarmMnu", "SeamMnu", "SeamFrm"},     {"GarmMnu", "NotchMnu", "NotchFrm"},
    {"GarmMnu", "DartMnu", "DartFrm"},     {"GarmMnu", "ModiMnu", "ModifyFrm"},
    {"GarmMnu", "MeasMnu", "MeasureFrm"},  {"GarmMnu", "CutMnu", "CutFrm"},
    {"GarmMnu", "SymbolMnu", "SymFrm"},    {"GarmMnu", "TransMnu", "TransPcsFrm"},
    {"GarmMnu", "CtxtMnu", "ContextFrm"},  {"GarmMnu", "GrainMnu", "GrainFrm"},
    {"FileMnu", "GradeMnu", "GradeFrm"},   {"FileMnu", "SizeMnu", "SizeFrm"},
    {"FileMnu", "GraphMnu", "GFileFrm"},   {"FileMnu", "OutsideMnu", "OutsideFrm"},
    {"FileMnu", "PlotMnu", "PlotFrm"},     {"WsMnu", "CvsMnu", "ConversionFrm"},
    {"GeoMnu", "PtMnu", "PtFrm"},          {"GeoMnu", "LnMnu", "LnCrFrm"},
    {"PatMnu", "CirMnu", "CirFrm"},        {"PatMnu", "ArcMnu", "ArcFrm"},
    {"AnnoMnu", "DimMnu", "DimFrm"},
};

// The palettes and windows a pattern maker uses most show each control in
// the user's words: a button without a caption by its picture, and in
// Chinese no caption or tip left in English, such as a button's internal
// name (the names of file formats, ports and units stand as they are).
TEST_P(BodiceTest, ThePalettesShowEveryControlInTheUsersWords) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  const auto& palettes = kMenuPalettes;
  // An English word: three letters in a row, outside the names that stand.
  const auto english = [](std::string text) {
    for (const char* kept : {"HPGL", "HP-GL", "DXF", "AAMA", "TIIP", "ACAD", "Lectra", "Gerber", "tmp", "pce", "iba",
                             "LPT", "USB", "TrueType"})
      for (size_t at = text.find(kept); at != std::string::npos; at = text.find(kept)) text.erase(at, strlen(kept));
    int run = 0;
    for (char ch : text) {
      run = std::isalpha(static_cast<unsigned char>(ch)) ? run + 1 : 0;
      if (run == 3) return true;
    }
    return false;
  };
  for (const auto& palette : palettes) {
    SCOPED_TRACE(palette.form);
    ASSERT_TRUE(w.ChooseMenu(palette.top, palette.item));
    ASSERT_TRUE(w.Visible(palette.form));
    for (auto& c : w.Form(palette.form)->controls) {
      QWidget* widget = w.App().qt.WidgetOf(*c);
      if (!widget || !widget->isVisibleTo(w.Window(palette.form))) continue;
      std::string text;
      if (auto* b = qobject_cast<QAbstractButton*>(widget)) text = b->text().toStdString();
      else if (auto* g = qobject_cast<QGroupBox*>(widget)) text = g->title().toStdString();
      else if (auto* l = qobject_cast<QLabel*>(widget)) text = l->text().toStdString();
      if (auto* b = qobject_cast<QPushButton*>(widget); b && c->caption.empty()) {
        EXPECT_FALSE(b->icon().isNull()) << c->name << ": neither caption nor picture";
      }
      if (w.language() != RealWindow::Chinese) {
        // And the English window none but English words (all plain ASCII).
        for (const std::string& shown : {text, widget->toolTip().toStdString()})
          EXPECT_TRUE(std::all_of(shown.begin(), shown.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; }))
              << c->name << " shows \"" << shown << "\"";
        continue;
      }
      EXPECT_FALSE(english(text)) << c->name << " shows \"" << text << "\"";
      EXPECT_FALSE(english(widget->toolTip().toStdString())) << c->name << "'s tip \"" << widget->toolTip().toStdString() << "\"";
    }
  }
  w.ForgetBoxes();
}

// Every picture button of every palette, opened from its menu item, says
// what it does in its tip, in the user's language.
TEST_P(BodiceTest, EveryPictureButtonOfAPaletteHasItsTip) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  const struct {
    const char *top, *item, *form;
  } palettes[] = {
      {"FileMnu", "GraphMnu", "GFileFrm"},     {"FileMnu", "OutsideMnu", "OutsideFrm"},
      {"FileMnu", "GradeMnu", "GradeFrm"},     {"FileMnu", "PlotMnu", "PlotFrm"},
      {"FileMnu", "PrintMnu", "PrintFrm"},     {"FileMnu", "TemplateMnu", "TemplateFrm"},
      {"GeoMnu", "PtMnu", "PtFrm"},            {"GeoMnu", "LnMnu", "LnCrFrm"},
      {"GeoMnu", "CrMnu", "EasyPcsFrm"},       {"PatMnu", "SegMnu", "SegFrm"},
      {"PatMnu", "CirMnu", "CirFrm"},          {"PatMnu", "ArcMnu", "ArcFrm"},
      {"PatMnu", "CrvMnu", "CrvFrm"},          {"PatMnu", "DelEleMnu", "DelEleFrm"},
      {"DigiMnu", "ArraMnu", "ArrangeFrm"},    {"DigiMnu", "BgnMnu", "GCopyFrm"},
      {"DigiMnu", "GdDaMnu", "GrdDataFrm"},    {"GarmMnu", "NewMnu", "PieceFrm"},
      {"GarmMnu", "TracMnu", "TraceFrm"},      {"GarmMnu", "ModiMnu", "ModifyFrm"},
      {"GarmMnu", "MeasMnu", "MeasureFrm"},    {"GarmMnu", "CutMnu", "CutFrm"},
      {"GarmMnu", "FacMnu", "FacingFrm"},      {"GarmMnu", "DartMnu", "DartFrm"},
      {"GarmMnu", "TransMnu", "TransPcsFrm"},  {"GarmMnu", "SeamMnu", "SeamFrm"},
      {"GarmMnu", "NotchMnu", "NotchFrm"},     {"GarmMnu", "SymbolMnu", "SymFrm"},
      {"GarmMnu", "CtxtMnu", "ContextFrm"},    {"GarmMnu", "GrainMnu", "GrainFrm"},
      {"AnnoMnu", "DimMnu", "DimFrm"},         {"AnnoMnu", "TextMnu", "TextFrm"},
      {"AnnoMnu", "HatchMnu", "HatchFrm"},     {"WsMnu", "SelGeoMnu", "SelGeoFrm"},
      {"WsMnu", "SelEleMnu", "SelEleFrm"},     {"WsMnu", "SelPatMnu", "SelPatFrm"},
      {"WsMnu", "CvsMnu", "ConversionFrm"},
  };
  size_t pictures = 0;
  for (const auto& palette : palettes) {
    SCOPED_TRACE(palette.form);
    ASSERT_TRUE(w.ChooseMenu(palette.top, palette.item));
    ASSERT_TRUE(w.Visible(palette.form));
    for (auto& c : w.Form(palette.form)->controls) {
      auto* button = qobject_cast<QAbstractButton*>(w.App().qt.WidgetOf(*c));
      if (!button || !button->isVisibleTo(w.Window(palette.form)) || !button->text().isEmpty() || !c->on.Click) continue;
      ++pictures;
      const std::string tip = button->toolTip().toStdString();
      EXPECT_FALSE(tip.empty()) << c->name;
      if (w.language() == RealWindow::Chinese && !tip.empty()) {
        EXPECT_TRUE(std::any_of(tip.begin(), tip.end(), [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; }))
            << c->name << ": " << tip;
      }
    }
  }
  EXPECT_GT(pictures, 200u);
  w.ForgetBoxes();
}

// In help mode every button and label of the seam, dart, notch and context
// palettes and the grade window explains itself: its own caption and text in the user's words,
// never an internal name, and the rows of the command it starts.
TEST_P(BodiceTest, ThePiecePalettesOfTheWalkExplainEachControlInHelpMode) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  WalkBodice(w, Stage::kPiece);
  ASSERT_TRUE(w.ChooseMenu("Helps"));
  size_t explained = 0;
  std::set<std::string> helped;  // form.control of each control that showed a help
  for (auto [top, item, form] : {std::tuple{"GarmMnu", "SeamMnu", "SeamFrm"}, std::tuple{"GarmMnu", "DartMnu", "DartFrm"},
                                 std::tuple{"GarmMnu", "NotchMnu", "NotchFrm"}, std::tuple{"GarmMnu", "CtxtMnu", "ContextFrm"},
                                 std::tuple{"FileMnu", "GradeMnu", "GradeFrm"}}) {
    ASSERT_TRUE(w.ChooseMenu(top, item));
    std::vector<ui::Control*> controls;
    for (auto& c : w.Form(form)->controls) controls.push_back(c.get());
    std::set<std::string> texts, names;
    for (ui::Control* c : controls) {
      QWidget* widget = w.App().qt.WidgetOf(*c);
      if (!c->on.Click || !widget || !widget->isVisible()) continue;
      // The grade window's trace switches have no help: they switch also in
      // help mode, and the replay of the current size they start runs the
      // journal's commands (it asked whether to go on at each of them).
      if (c->name == "DeBugChk" || c->name == "ReComposeChk" || c->name == "VirtualDataChk") {
        const size_t boxesBefore = w.Boxes().size();
        for (int tick = 0; tick < 2; ++tick) w.Click(widget);
        EXPECT_EQ(w.Boxes().size(), boxesBefore) << c->name << ": " << w.Boxes().back();
        EXPECT_EQ(PieceVertices(w.P(), tamsu::store::ElemOutlineVertex).size(), 5u) << c->name << ": the piece rebuilt";
        continue;
      }
      ui::Form& hp = *w.Form("Hp");
      hp.Get("SaveName").caption.clear();
      const size_t boxesBefore = w.Boxes().size();
      w.Click(widget);
      EXPECT_EQ(w.Boxes().size(), boxesBefore) << form << "." << c->name << " ran in help mode: " << w.Boxes().back();
      const std::string name = hp.Get("SaveName").caption;
      if (name.empty()) continue;  // a control with no help of its own (a list, a box that only switches)
      SCOPED_TRACE(std::string(form) + "." + c->name + " " + name);
      helped.insert(std::string(form) + "." + c->name);
      const std::string caption = RealWindow::TextShown(w.Widget(hp, "TextCaption"));
      const std::string explain = RealWindow::TextShown(w.Widget(hp, "TextExplain"));
      EXPECT_FALSE(caption.empty());
      EXPECT_EQ(caption.find('_'), std::string::npos) << "an internal name: " << caption;
      EXPECT_FALSE(explain.empty());
      if (w.language() == RealWindow::Chinese) {
        EXPECT_TRUE(std::any_of(explain.begin(), explain.end(), [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; }))
            << explain;
      }
      const auto& r = w.P().command.record;
      EXPECT_EQ(w.P().command.help.HelpRowCount, std::max<int16_t>(r.StepCount, 0)) << "the command's rows";
      // A command on several buttons (the notch kinds) has one help; two
      // commands never share one.
      if (names.insert(name).second) {
        EXPECT_TRUE(texts.insert(explain).second) << "another command's help: " << explain;
      }
      ++explained;
    }
  }
  EXPECT_GE(explained, 110u);
  // Buttons once found showing their internal name with an empty text.
  for (const char* control : {"GradeFrm.ClsGraph", "SeamFrm.SeamVal"})
    EXPECT_TRUE(helped.count(control)) << control << " showed no help of its own";
  EXPECT_TRUE(w.FileDialogs().empty()) << "a button ran in help mode";
  w.ForgetBoxes();
}

// An import over unsaved changes, once its file is read, asks whether to
// drop them for the imported drawing, not whether to end Tamsu; No keeps
// the drawing and the size table as they were.
TEST_P(BodiceTest, AnImportOverUnsavedChangesAsksToDropThem) {
  const std::filesystem::path fixtures = std::filesystem::path(PROTAMSU_DEFAULTS_DIR) / "../../testing/fixtures";
  const struct {
    const char *button, *file, *fixture, *typed;
  } imports[] = {
      {"LoadHPGLGraph", "ProTamsu/Graph/square.Plt", nullptr, nullptr},
      {"LoadAAMAGraph", "ProTamsu/Graph/skirt.dxf", "dxf/skirt_aama.dxf", nullptr},
      {"LoadACADGraph", "ProTamsu/Graph/skirt.dxf", "dxf/skirt_aama.dxf", "0"},
  };
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  WalkBodice(w, Stage::kOutline);
  std::filesystem::create_directories(w.Drive() / "ProTamsu/Graph");
  std::ofstream(w.Drive() / "ProTamsu/Graph/square.Plt") << "IN;SP1;PU0,0;PD4000,0,4000,4000,0,4000,0,0;PU;SP0;";
  ASSERT_TRUE(w.ChooseMenu("FileMnu", "GraphMnu"));  // the outline let go, its bounds taken
  const std::string drawn = tamsu::store::DumpStore(w.P());
  for (const auto& i : imports) {
    SCOPED_TRACE(i.button);
    if (i.fixture) std::filesystem::copy_file(fixtures / i.fixture, w.Drive() / i.file,
                                              std::filesystem::copy_options::overwrite_existing);
    if (std::string(i.button) != "LoadHPGLGraph") w.Click(w.Widget(*w.Form("GFileFrm"), "Frame2"), QPoint(10, 5));
    w.ForgetBoxes();
    w.AnswerFileDialog(i.file);
    // The AAMA file names the drawing (a question of its own), then the
    // unsaved changes are asked about: No.
    if (std::string(i.button) == "LoadAAMAGraph") w.AnswerBox(QMessageBox::Yes);
    w.AnswerBox(QMessageBox::No);
    ASSERT_TRUE(w.ClickControl("GFileFrm", i.button));
    if (i.typed) TypeLine(w, i.typed);
    ASSERT_FALSE(w.Boxes().empty()) << "asked";
    const std::string asked = w.Boxes().back();
    EXPECT_EQ(asked.find("End Tamsu"), std::string::npos) << asked;
    if (w.language() == RealWindow::English) {
      EXPECT_NE(asked.find("Drop them and open the other drawing?"), std::string::npos) << asked;
    }
    EXPECT_TRUE(tamsu::store::DumpStore(w.P()) == drawn) << "No keeps the drawing";
    EXPECT_EQ(w.P().sizeTable.SizeCount, 5);
  }
  w.ForgetBoxes();
}

// Escape while the snap pop-up is open closes it and the command waits on;
// a second Escape ends the command.
TEST_P(BodiceTest, EscapeClosesTheSnapPopupThenEndsTheCommand) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  ASSERT_TRUE(w.ChooseMenu("PatMnu", "SegMnu"));
  ASSERT_TRUE(w.ClickControl("SegFrm", "SingleSgm"));
  w.ClickDrawing({100, 100});
  const std::string prompt = w.MessageField();
  w.ClickDrawing({200, 100}, Qt::RightButton);
  ASSERT_TRUE(w.Visible("SnapFrm"));
  w.Key(Qt::Key_Escape);
  EXPECT_FALSE(w.Visible("SnapFrm")) << "the first Escape closes the pop-up";
  EXPECT_EQ(w.MessageField(), prompt) << "and the command waits on";
  EXPECT_EQ(w.P().command.record.CurrentStep, 2);
  w.Key(Qt::Key_Escape);
  EXPECT_EQ(w.P().command.record.StepCount, 0) << "the second ends the command";
  EXPECT_EQ(w.MessageField(), "");
}

// A recent drawing of the File menu over unsaved changes asks whether to
// drop them for the other drawing, not whether to end Tamsu; No keeps all.
TEST_P(BodiceTest, ARecentDrawingAsksToDropTheUnsavedChanges) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  WalkBodice(w, Stage::kOutline);
  SaveDrawing(w, "ProTamsu/Graph/recent.Gph");
  ASSERT_EQ(w.Boxes().size(), 1u) << "the size table's question";
  ASSERT_TRUE(w.ChooseMenu("PatMnu", "SegMnu"));
  ASSERT_TRUE(w.ClickControl("SegFrm", "SingleSgm"));
  TypeLine(w, "5,5");
  TypeLine(w, "10,10");
  w.Key(Qt::Key_Escape);
  const std::string drawn = VertexLines(w);
  ASSERT_NE(drawn.find("(10, 10)"), std::string::npos) << "a change after the save";
  w.ForgetBoxes();
  w.AnswerBox(QMessageBox::No);
  ASSERT_NE(w.Main().Menu("FileName1").caption.find("recent.Gph"), std::string::npos) << "the saved drawing is the first recent one";
  ASSERT_TRUE(w.ChooseMenu("FileMnu", "FileName1"));
  ASSERT_EQ(w.Boxes().size(), 1u);
  const std::string asked = w.Boxes().front();
  if (w.language() == RealWindow::English) {
    EXPECT_EQ(asked.find("End Tamsu"), std::string::npos) << asked;
    EXPECT_NE(asked.find("open the other drawing"), std::string::npos) << asked;
  } else {
    EXPECT_TRUE(std::any_of(asked.begin(), asked.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }));
  }
  EXPECT_EQ(VertexLines(w), drawn) << "No keeps the drawing";
  w.ForgetBoxes();
}

// While File > Open's dialog stands over the main window, the drawing area
// behind it keeps the drawing's picture, and Cancel leaves both as they were.
TEST_P(BodiceTest, TheDrawingKeepsItsPictureUnderTheOpenDialog) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  WalkBodice(w, Stage::kOutline);
  const std::string drawn = VertexLines(w);
  QImage under;  // the drawing area as the dialog last stood over it
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&] {
    if (qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
      under = w.Widget(w.Main(), "CadPict")->grab().toImage();
  });
  look.start(5);
  w.AnswerBox(QMessageBox::Yes);  // drop the unsaved changes: the dialog opens
  ClickToolbarButton(w, "CmmdToolbar", 5);
  look.stop();
  ASSERT_EQ(w.FileDialogs().size(), 1u) << "the Open dialog";
  ASSERT_FALSE(under.isNull());
  for (const Corner& at : Corners(kHip[0]))
    EXPECT_TRUE(Inked(under, Pixel(w, at.x, at.y))) << "the outline's corner " << at.x << "," << at.y;
  EXPECT_TRUE(w.Drawing() == under) << "Cancel leaves the picture";
  EXPECT_EQ(VertexLines(w), drawn) << "Cancel keeps the drawing";
}

// A segment from 5,5 to 10,10 typed, the command ended.
void TypedSegment(RealWindow& w) {
  ASSERT_TRUE(w.ChooseMenu("PatMnu", "SegMnu"));
  ASSERT_TRUE(w.ClickControl("SegFrm", "SingleSgm"));
  TypeLine(w, "5,5");
  TypeLine(w, "10,10");
  w.Key(Qt::Key_Escape);
}

// A recent drawing answered No, and the rescue button answered No, leave
// the drawing its own name: the toolbar's Save proposes the drawing's own
// file, not the recent one, and writes it unasked; a Save over the other
// drawing's file asks, and No leaves that file byte for byte.
TEST_P(BodiceTest, ADrawingNotOpenedLeavesSaveWithTheDrawingsOwnFile) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  WalkBodice(w, Stage::kOutline);
  SaveDrawing(w, "ProTamsu/Graph/Big.Gph");
  w.ForgetAnswers();
  NewDrawing(w);
  TypedSegment(w);
  SaveDrawing(w, "ProTamsu/Graph/Sleeve.Gph");
  w.ForgetAnswers();
  TypedSegment(w);  // a change the drawing would lose
  const auto big = w.Drive() / "ProTamsu/Graph/Big.Gph";
  const std::string bigBytes = Bytes(big);
  ASSERT_FALSE(bigBytes.empty());
  ASSERT_NE(w.Main().Menu("FileName2").caption.find("Big.Gph"), std::string::npos);
  const std::string own = w.P().files.GraphFileName;
  ASSERT_NE(own.find("Sleeve.Gph"), std::string::npos) << own;
  const std::string drawn = VertexLines(w);
  w.ForgetBoxes();
  w.AnswerBox(QMessageBox::No);
  ASSERT_TRUE(w.ChooseMenu("FileMnu", "FileName2"));
  w.AnswerBox(QMessageBox::No);
  ClickToolbarButton(w, "ParaToolbar", 44);  // "Rescue Break File"
  ASSERT_EQ(w.Boxes().size(), 2u) << "the unsaved changes asked about, each time";
  EXPECT_EQ(w.P().files.GraphFileName, own);
  EXPECT_EQ(w.Main().caption.rfind(own + " - ", 0), 0u) << w.Main().caption;
  EXPECT_EQ(VertexLines(w), drawn);

  w.ForgetBoxes();
  w.AnswerFileDialog("ProTamsu/Graph/Sleeve.Gph");
  w.AnswerBox(QMessageBox::No);  // the size file, if asked
  ClickToolbarButton(w, "CmmdToolbar", 6);
  w.ForgetAnswers();
  ASSERT_FALSE(w.FileDialogs().empty());
  EXPECT_EQ(w.FileDialogs().back().proposed, "Sleeve.Gph");
  EXPECT_EQ(Bytes(big), bigBytes);
  for (const std::string& box : w.Boxes()) EXPECT_EQ(box.find("Sleeve.Gph"), std::string::npos) << "its own file asked about: " << box;

  w.ForgetBoxes();
  w.AnswerFileDialog("ProTamsu/Graph/Big.Gph");
  w.AnswerBox(QMessageBox::No);
  w.AnswerBox(QMessageBox::No);
  ClickToolbarButton(w, "CmmdToolbar", 6);
  w.ForgetAnswers();
  ASSERT_FALSE(w.Boxes().empty());
  const std::string asked = w.Boxes().back();
  EXPECT_NE(asked.find("Big.Gph"), std::string::npos) << asked;
  EXPECT_NE(asked.find(w.language() == RealWindow::English ? "exists already" : "已經存在"), std::string::npos) << asked;
  EXPECT_EQ(Bytes(big), bigBytes) << "No keeps the other drawing's file";
  EXPECT_EQ(w.P().files.GraphFileName, own);
}

// A drawing saved as README says (the size table typed, "Save it to its
// size file too?" No, a name without extension) opens in a program started
// afresh with nothing of it in memory, by the name typed, and grades as it
// did.
TEST_P(BodiceTest, ADrawingSavedWithoutItsSizeFileOpensGradedInAFreshProgram) {
  std::string saved, graded;
  {
    RealWindow first(GetParam());
    ASSERT_TRUE(first.Started());
    WalkBodice(first, Stage::kPiece);
    Grade(first);
    graded = DrawingDump(first);
    SaveDrawing(first, "ProTamsu/Graph/Flap");
    EXPECT_EQ(first.MessageField(), first.language() == RealWindow::English ? "Finish Saving Graphic Data" : "圖形資料儲存完成")
        << "the message line tells the save is done";
    first.ForgetAnswers();
    saved = Bytes(first.Drive() / "ProTamsu/Graph/Flap.Gph");
    ASSERT_FALSE(saved.empty());
    EXPECT_FALSE(std::filesystem::exists(first.Drive() / "ProTamsu/DazEdev/Size/Size.siz")) << "the size file as it was";
  }
  RealWindow w(GetParam(), {{"ProTamsu/Graph/Flap.Gph", saved}});
  ASSERT_TRUE(w.Started());
  w.ForgetBoxes();
  OpenDrawing(w, "ProTamsu/Graph/Flap");
  EXPECT_TRUE(w.Boxes().empty()) << w.Boxes().front();
  EXPECT_NE(w.P().files.GraphFileName.find("Flap.Gph"), std::string::npos) << w.P().files.GraphFileName;
  EXPECT_EQ(w.P().sizeTable.SizeCount, 5);
  Grade(w);
  EXPECT_TRUE(w.Boxes().empty()) << w.Boxes().front();
  EXPECT_EQ(DrawingDump(w), graded);
  // The parameter toolbar's size list offers the drawing's sizes, to show
  // one of them alone.
  ClickToolbarButton(w, "ParaToolbar", 40);
  auto* list = qobject_cast<QComboBox*>(w.Widget(w.Main(), "ReDrawCode"));
  ASSERT_TRUE(list && list->isVisible());
  EXPECT_EQ(list->count(), 5);
  for (const char* size : kSizes) EXPECT_GE(list->findText(QString::fromUtf8(size)), 0) << size;
  const int index = list->findText(QString::fromUtf8(kSizes[1]));
  ASSERT_GE(index, 0);
  list->setCurrentIndex(index);
  emit list->activated(index);
  w.Settle();
  EXPECT_EQ(w.P().shell.ShownGradedSize, 2);
}

// "Save Garment" of a drawing not saved yet proposes no name, and a name of
// the extension alone is refused in the user's words; a name given writes
// the garment.
TEST_P(BodiceTest, AGarmentOfADrawingNotSavedYetNeedsAName) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  WalkBodice(w, Stage::kPiece);
  Grade(w);
  ASSERT_TRUE(w.P().files.GraphFileName.empty());
  ASSERT_TRUE(w.ChooseMenu("FileMnu", "GraphMnu"));
  w.ForgetBoxes();
  w.AnswerFileDialog("ProTamsu/Garment/.Gar");
  w.Click(w.Widget(*w.Form("GFileFrm"), "Frame1"), QPoint(10, 5));
  ASSERT_TRUE(w.ClickControl("GFileFrm", "SaveMark"));
  ASSERT_FALSE(w.FileDialogs().empty());
  EXPECT_EQ(w.FileDialogs().back().proposed, "");
  ASSERT_EQ(w.Boxes().size(), 1u);
  EXPECT_NE(w.Boxes().front().find(w.language() == RealWindow::English ? "needs a name" : "需要名稱"), std::string::npos)
      << w.Boxes().front();
  for (const auto& e : std::filesystem::recursive_directory_iterator(w.Drive() / "ProTamsu"))
    EXPECT_NE(e.path().filename().string().front(), '.') << e.path();
  w.ForgetBoxes();
  w.AnswerFileDialog("ProTamsu/Garment/Skirt.Gar");
  ASSERT_TRUE(w.ClickControl("GFileFrm", "SaveMark"));
  EXPECT_TRUE(std::filesystem::exists(w.Drive() / "ProTamsu/Garment/Skirt.Gar"));
  EXPECT_TRUE(w.Boxes().empty()) << w.Boxes().front();
}

// "Segment by dX and dY" with no point to go on from (the segments undone)
// says so, and starts nothing.
TEST_P(BodiceTest, ASegmentByDxAndDyWithoutACurrentPointSaysSo) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  WalkBodice(w, Stage::kOutline);
  ASSERT_TRUE(w.ChooseMenu("Undo", "UndoLastMnu"));
  ASSERT_TRUE(w.ChooseMenu("PatMnu", "SegMnu"));
  ASSERT_TRUE(w.ClickControl("SegFrm", "RelXYLn"));
  ASSERT_EQ(w.Boxes().size(), 1u) << "told";
  if (w.language() == RealWindow::English) {
    EXPECT_NE(w.Boxes().front().find("No current point"), std::string::npos) << w.Boxes().front();
  }
  EXPECT_EQ(w.P().command.record.StepCount, 0);
  w.ForgetBoxes();
}

// A drawing without a size table: "Redraw with all graded sizes", and a
// redraw while the parameter toolbar shows the graded sizes, draw the
// drawing itself, not an empty area.
TEST_P(BodiceTest, ARedrawOfAllSizesWithoutASizeTableShowsTheDrawing) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  ASSERT_EQ(w.P().sizeTable.SizeCount, 0);
  ClickToolbarButton(w, "ParaToolbar", 3);
  ASSERT_TRUE(w.ChooseMenu("PatMnu", "SegMnu"));
  ASSERT_TRUE(w.ClickControl("SegFrm", "SingleSgm"));
  TypeLine(w, "0,0");
  TypeLine(w, "20,40");
  w.Key(Qt::Key_Escape);
  ChooseFromSnapPopup(w, 9);
  ASSERT_TRUE(Inked(w.Drawing(), Pixel(w, 10, 20))) << "the segment drawn";
  ChooseFromSnapPopup(w, 8);
  EXPECT_TRUE(Inked(w.Drawing(), Pixel(w, 10, 20))) << "after \"Redraw with all graded sizes\"";
  ClickToolbarButton(w, "ParaToolbar", 34);  // "Show graded sizes"
  ASSERT_EQ(w.P().shell.layout.switches.ShowGrading, 1);
  ChooseFromSnapPopup(w, 9);
  EXPECT_TRUE(Inked(w.Drawing(), Pixel(w, 10, 20))) << "after a redraw showing the graded sizes";
  EXPECT_TRUE(w.Boxes().empty()) << w.Boxes().front();
}

// Garment files written before the grade: the base size's is written and
// the user is told that the other sizes were not, and to grade.
TEST_P(BodiceTest, GarmentFilesBeforeTheGradeSayTheSizesAreNotGraded) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  WalkBodice(w, Stage::kPiece);
  ASSERT_TRUE(w.ChooseMenu("FileMnu", "GraphMnu"));
  w.AnswerFileDialog("ProTamsu/Garment/early.Gar");
  w.Click(w.Widget(*w.Form("GFileFrm"), "Frame1"), QPoint(10, 5));
  ASSERT_TRUE(w.ClickControl("GFileFrm", "SaveMark"));
  EXPECT_TRUE(std::filesystem::exists(w.Drive() / "ProTamsu/Garment/earlyS.Gam"));
  ASSERT_EQ(w.Boxes().size(), 1u) << "told";
  if (w.language() == RealWindow::English) {
    EXPECT_NE(w.Boxes().front().find("not graded"), std::string::npos) << w.Boxes().front();
  }
  w.ForgetBoxes();
}

// "Mold" of a drawing that holds a piece but no mold: no garment file and
// no size file, and the user is told so in the window's language.
TEST_P(BodiceTest, MoldOfADrawingWithoutAMoldWritesNothingAndSaysSo) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  WalkBodice(w, Stage::kPiece);
  ASSERT_TRUE(w.ChooseMenu("FileMnu", "GraphMnu"));
  w.AnswerFileDialog("ProTamsu/Garment/nomold.Gar");
  w.Click(w.Widget(*w.Form("GFileFrm"), "Frame1"), QPoint(10, 5));
  ASSERT_TRUE(w.ClickControl("GFileFrm", "SaveMold"));
  EXPECT_FALSE(std::filesystem::exists(w.Drive() / "ProTamsu/Garment/nomold.Gar"));
  EXPECT_FALSE(std::filesystem::exists(w.Drive() / "ProTamsu/Garment/nomoldS.Gam"));
  // Told so (after the note that the sizes are not graded yet).
  const std::string told = w.language() == RealWindow::English ? "holds no mold" : "沒有模板";
  ASSERT_FALSE(w.Boxes().empty());
  EXPECT_NE(w.Boxes().back().find(told), std::string::npos) << w.Boxes().back();
  w.ForgetBoxes();
}

// The grade window's "Virtual Data", ticked and unticked after a grade:
// each switch rebuilds the drawing, and every size keeps its piece where the
// code puts it, as the grade left it.
TEST_P(BodiceTest, VirtualDataKeepsEveryGradedSize) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  WalkBodice(w, Stage::kPiece);
  Grade(w);
  const auto corners = [&w](int16_t size) {
    std::vector<std::pair<float, float>> out;
    InSize(w, size, [&] {
      for (const Corner& c : PieceVertices(w.P(), tamsu::store::ElemOutlineVertex)) out.emplace_back(c.x, c.y);
    });
    return out;
  };
  std::vector<std::vector<std::pair<float, float>>> graded;
  for (int16_t size = 1; size <= 5; ++size) {
    graded.push_back(corners(size));
    ASSERT_GE(graded.back().size(), 4u) << "size " << size;
    EXPECT_NEAR(graded.back()[1].first, kHip[size - 1] / 4, 0.01f) << "size " << size;
  }
  for (int tick = 0; tick < 2; ++tick) {
    SCOPED_TRACE(tick == 0 ? "ticked" : "unticked");
    ASSERT_TRUE(w.ClickControl("GradeFrm", "VirtualDataChk"));
    ASSERT_EQ(w.P().sizeCache.VirtualData, tick == 0 ? 1 : 0);
    for (int16_t size = 1; size <= 5; ++size) EXPECT_EQ(corners(size), graded[size - 1]) << "size " << size;
  }
  EXPECT_TRUE(w.Boxes().empty()) << w.Boxes().front();
  w.ForgetBoxes();
}

// A point typed while the drawing area holds the focus (the user clicked
// there last, and no Key-in snap moves the focus to the command line)
// reaches the command line, its first key included, and its step.
TEST_P(BodiceTest, APointTypedWhileTheDrawingAreaHoldsTheFocusReachesItsStep) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  WalkBodice(w, Stage::kOutline);
  ChooseFromSnapPopup(w, 1);  // the smart snap
  ASSERT_TRUE(w.ChooseMenu("PatMnu", "SegMnu"));
  w.ClickDrawing(Pixel(w, 50, 50));
  ASSERT_TRUE(w.ClickControl("SegFrm", "MvSgm"));
  ASSERT_EQ(w.P().command.record.StepKinds[0], 1) << "a point step";
  const std::string before = Journal(w);
  w.Type("5,5");
  EXPECT_EQ(RealWindow::TextShown(w.Widget(w.Main(), "Kbd")), "5,5") << "every key on the command line";
  EXPECT_EQ(QApplication::focusWidget(), w.Widget(w.Main(), "Kbd")) << "the command line took the focus";
  w.Key(Qt::Key_Return);
  EXPECT_EQ(RealWindow::TextShown(w.Widget(w.Main(), "Kbd")), "") << "the point taken";
  EXPECT_NE(Journal(w).find("\"5,5\"", before.size()), std::string::npos) << Journal(w).substr(before.size());
  EXPECT_TRUE(w.Boxes().empty()) << w.Boxes().front();
}

// File > New Graphy asks only when there is something to lose: on the
// fresh drawing it starts the new one at once; after an outline was drawn
// it asks, and No keeps the drawing.
TEST_P(BodiceTest, NewGraphyAsksOnlyWhenThereAreUnsavedChanges) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  w.ForgetBoxes();
  ASSERT_TRUE(w.ChooseMenu("FileMnu", "NewGraph"));
  EXPECT_TRUE(w.Boxes().empty()) << "a fresh drawing is not asked about: " << w.Boxes().front();
  WalkBodice(w, Stage::kOutline);
  const std::string drawn = VertexLines(w);
  w.AnswerBox(QMessageBox::No);
  ASSERT_TRUE(w.ChooseMenu("FileMnu", "NewGraph"));
  EXPECT_EQ(w.Boxes().size(), 1u) << "unsaved changes are asked about";
  EXPECT_EQ(VertexLines(w), drawn) << "No keeps the drawing";
  w.ForgetBoxes();
}

// Closing the size window gives the status bar's right fields back to the
// cursor position and the zoom: its grid's "Row:" and "Col:" go with it.
TEST_P(BodiceTest, ClosingTheSizeWindowGivesTheStatusFieldsBack) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  const std::string zoom = w.PanelText("XYMess", 2);
  WalkBodice(w, Stage::kSizes);
  EXPECT_FALSE(w.Visible("SizeFrm"));
  EXPECT_EQ(w.PanelText("XYMess", 1).find("Row"), std::string::npos) << w.PanelText("XYMess", 1);
  EXPECT_EQ(w.PanelText("XYMess", 2), zoom);
}

// After a size's name is typed the size window's prompt moves on to the
// next cell the entry goes to, and clears where there is none: it never
// asks again for the name just taken.
TEST_P(BodiceTest, TheSizeWindowsPromptMovesOnAfterTheLastName) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  ASSERT_TRUE(w.ChooseMenu("FileMnu", "SizeMnu"));
  for (const char* size : {"S", "M"}) {
    ASSERT_TRUE(w.ClickControl("SizeFrm", "AddCode"));
    TypeIntoSizeWindow(w, size);
    EXPECT_EQ(w.MessageField(), "") << size << ": no code to go on to";
    EXPECT_EQ(w.P().sizeTable.SizeNames.back(), size);
  }
  ASSERT_TRUE(w.ClickControl("SizeFrm", "AddSize"));
  TypeIntoSizeWindow(w, "Hip");
  ASSERT_TRUE(w.ClickControl("SizeFrm", "AddCode"));
  TypeIntoSizeWindow(w, "L");
  EXPECT_NE(w.MessageField().find("(L,Hip)"), std::string::npos) << "on to the size's value: " << w.MessageField();
  TypeIntoSizeWindow(w, "100");
  EXPECT_EQ(w.MessageField(), "") << "the last cell of the row taken";
  EXPECT_FLOAT_EQ(w.P().sizeTable.Value(1, 3), 100);
  EXPECT_TRUE(w.Boxes().empty()) << w.Boxes().front();
}

// After every undo and every redo the drawing area shows what a full
// redraw of the store shows: nothing undone stays drawn, no other size's
// outline and no default grain appears, nothing redone is drawn twice.
TEST_P(BodiceTest, EachUndoAndRedoShowsWhatAFullRedrawShows) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  WalkBodice(w, Stage::kGraded);
  ClickToolbarButton(w, "CmmdToolbar", 34);
  ASSERT_TRUE(w.ClickControl("GrainFrm", "SelPcs"));
  w.ClickDrawing(Pixel(w, kHip[0] / 8, kLength));
  ASSERT_TRUE(w.ClickControl("GrainFrm", "Grain2Pos"));
  w.ClickDrawing(Pixel(w, kHip[0] / 8, 10));
  w.ClickDrawing(Pixel(w, kHip[0] / 8, 30));
  TypeLine(w, "0");
  w.Key(Qt::Key_Escape);
  auto redrawn = [&w] {
    tamsu::store::ClearDrawingArea(w.P());
    tamsu::store::RedrawAll(w.P());
    return w.Drawing();
  };
  for (int n = 1; n <= 3; ++n) {
    ASSERT_TRUE(w.ChooseMenu("Undo", "UndoLastMnu"));
    const QImage shown = w.Drawing();
    EXPECT_TRUE(shown == redrawn()) << "undo " << n;
  }
  for (int n = 1; n <= 3; ++n) {
    ClickToolbarButton(w, "CmmdToolbar", 39);
    const QImage shown = w.Drawing();
    EXPECT_TRUE(shown == redrawn()) << "redo " << n;
  }
  EXPECT_TRUE(w.Boxes().empty()) << w.Boxes().front();
}

// What the drawing area shows right after a dart is opened in a seamed
// piece is what a full redraw shows: the seam built again round the dart,
// the piece selected, and no outline left in its own (white) pen; with the
// grade palette's "View Process" ticked or not, and ticked it stays.
TEST_P(BodiceTest, ADartInASeamedPieceShowsWhatAFullRedrawShows) {
  for (const bool viewProcess : {false, true}) {
    SCOPED_TRACE(viewProcess ? "View Process ticked" : "View Process not ticked");
    RealWindow w(GetParam());
    ASSERT_TRUE(w.Started());
    WalkBodice(w, Stage::kPiece);
    if (viewProcess) {
      ASSERT_TRUE(w.ChooseMenu("FileMnu", "GradeMnu"));
      ASSERT_TRUE(w.ClickControl("GradeFrm", "ViewProcess"));
      ASSERT_EQ(w.P().drawing.output.ViewProcessMode, 1);
    }
    SeamOfTwoWidths(w);
    ChooseFromSnapPopup(w, 1);  // the smart snap: the click on the edge is taken where it is
    OpenDart(w, "6");
    EXPECT_EQ(w.P().drawing.output.ViewProcessMode, viewProcess ? 1 : 0) << "as the palette has it";
    const QImage shown = w.Drawing();
    tamsu::store::ClearDrawingArea(w.P());
    tamsu::store::RedrawAll(w.P());
    EXPECT_TRUE(shown == w.Drawing());
    EXPECT_TRUE(w.Boxes().empty()) << w.Boxes().front();
  }
}

// Each palette stands whole in the command area of the main window at its
// first start, as a window manager gives it: openbox takes 13 pixels of its
// height for the frame, and its fonts make the bars above a few pixels
// taller; 30 pixels less is what this leaves room for. A palette taller
// than the area scrolls, and on the real display the Graph palette's scroll
// bars cut its right column of DXF pictures.
TEST_P(BodiceTest, EachPaletteStandsWholeInTheCommandAreaOfTheFirstWindow) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  ui::Form& main = w.Main();
  ui::Move(w.App().ui, main, main.left, main.top, main.width, main.height - 17 * ui::kTwipsPerPixel);
  w.Settle();
  for (const MenuPalette& m : kMenuPalettes) {
    SCOPED_TRACE(m.form);
    ASSERT_TRUE(w.ChooseMenu(m.top, m.item));
    ui::Form* f = w.Form(m.form);
    ASSERT_NE(f, nullptr);
    if (f->host == nullptr) continue;  // a window of its own, not a palette of the command area
    for (const std::string& fault : platform::qt::FormFaults(w.App().qt, *f)) ADD_FAILURE() << fault;
    w.Key(Qt::Key_Escape);
  }
}

// The commands undone come back with their redos: after the label, one,
// two or three undos (Undo > Undo Last, which releases the piece the last
// command was given) and as many redos (the command toolbar's), the dart
// opens again on its piece and the label stands again, nothing is asked,
// and the picture is a full redraw's.
TEST_P(BodiceTest, RedoneCommandsFindThePieceTheyWereGiven) {
  for (int undos = 1; undos <= 3; ++undos) {
    SCOPED_TRACE(std::to_string(undos) + " undos");
    RealWindow w(GetParam());
    ASSERT_TRUE(w.Started());
    WalkBodice(w, Stage::kLabel);
    for (int n = 0; n < undos; ++n) ASSERT_TRUE(w.ChooseMenu("Undo", "UndoLastMnu"));
    if (undos == 3) {
      ASSERT_EQ(PieceVertices(w.P(), tamsu::store::ElemOutlineVertex).size(), 5u) << "the dart undone";
    }
    for (int n = 0; n < undos; ++n) ClickToolbarButton(w, "CmmdToolbar", 39);
    EXPECT_TRUE(w.Boxes().empty()) << w.Boxes().front();
    EXPECT_EQ(PieceVertices(w.P(), tamsu::store::ElemOutlineVertex).size(), 8u) << "the dart redone";
    const std::string journal = Journal(w);
    EXPECT_NE(journal.find("\"Tan_PcsName\""), std::string::npos) << "the label redone";
    const QImage shown = w.Drawing();
    tamsu::store::ClearDrawingArea(w.P());
    tamsu::store::RedrawAll(w.P());
    EXPECT_TRUE(shown == w.Drawing()) << "the picture of a full redraw";
  }
}

// A question of the replay that an undo runs stands over the drawing as it
// was: the dart cannot open in a size whose hip makes it wider than it is
// long, so the replay asks whether to go on, and the drawing area under the
// box still shows the piece (it was black).
TEST_P(BodiceTest, AReplayQuestionStandsOverTheDrawingAsItWas) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  WalkBodice(w, Stage::kLabel);
  ASSERT_TRUE(w.ChooseMenu("FileMnu", "SizeMnu"));
  auto* grid = w.Window("SizeFrm")->findChild<QTableView*>();
  ASSERT_NE(grid, nullptr);
  w.Click(grid->viewport(), grid->visualRect(grid->model()->index(1, 1)).center());
  TypeIntoSizeWindow(w, "2000");  // Hip/45 = 44: wider than the 15 from the pivot to the hem
  w.Window("SizeFrm")->close();
  w.Settle();
  const QImage before = w.Drawing();
  // The box is looked at before it is answered (Yes: the replay goes on).
  w.HoldBoxes();
  QImage underTheBox;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    if (underTheBox.isNull()) underTheBox = w.Widget(w.Main(), "CadPict")->grab().toImage();
    box->button(QMessageBox::Yes)->click();
  });
  look.start(20);
  ASSERT_TRUE(w.ChooseMenu("Undo", "UndoLastMnu"));
  look.stop();
  w.AnswerBoxes();
  ASSERT_FALSE(underTheBox.isNull()) << "no question of the replay";
  // The pieces as they were (the last point's box alone is taken away).
  for (const auto& [x, y] : {std::pair{0.f, kLength / 2}, std::pair{kHip[0] / 4, kLength / 2}, std::pair{kHip[0] / 8, kLength}}) {
    EXPECT_TRUE(Inked(before, Pixel(w, x, y)));
    EXPECT_TRUE(Inked(underTheBox, Pixel(w, x, y))) << "the outline at " << x << "," << y << " under the box";
  }
}

// The first click on a palette picture after an undo starts its command:
// the undo leaves nothing behind that swallows it.
TEST_P(BodiceTest, APalettePictureClickedAfterAnUndoStartsItsCommand) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  WalkBodice(w, Stage::kGraded);
  ClickToolbarButton(w, "CmmdToolbar", 34);
  ASSERT_TRUE(w.ClickControl("GrainFrm", "SelPcs"));
  w.ClickDrawing(Pixel(w, kHip[0] / 8, kLength));
  ASSERT_TRUE(w.ChooseMenu("Undo", "UndoLastMnu"));
  ASSERT_TRUE(w.ChooseMenu("PatMnu", "SegMnu"));
  ASSERT_TRUE(w.ClickControl("SegFrm", "MvSgm"));
  EXPECT_EQ(w.P().command.record.CommandName, "Sgm_Move") << w.MessageField();
  EXPECT_FALSE(w.MessageField().empty());
  TypeLine(w, "5,5");
  EXPECT_NE(Journal(w).find("\"5,5\""), std::string::npos) << "the typed point reaches the command";
  EXPECT_TRUE(w.Boxes().empty()) << w.Boxes().front();
}

// The Grade palette as a user opens it on the five sizes: each size list
// offers the sizes, every picture shows its picture and names what it does
// in the user's words, and the first one grades the current layer.
TEST_P(BodiceTest, TheGradePaletteShowsItsSizesAndPicturesAndGrades) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  WalkBodice(w, Stage::kPiece);
  ASSERT_TRUE(w.ChooseMenu("FileMnu", "GradeMnu"));
  ui::Form& f = *w.Form("GradeFrm");
  for (const char* list : {"GradeCode", "GradeNum"}) {
    auto* combo = qobject_cast<QComboBox*>(w.Widget(f, list));
    ASSERT_NE(combo, nullptr) << list;
    EXPECT_TRUE(combo->isVisible()) << list;
    ASSERT_EQ(combo->count(), 5) << list;
    EXPECT_EQ(combo->itemText(4).toStdString(), "XXL") << list;
  }
  const bool english = w.language() == RealWindow::English;
  const std::pair<const char*, const char*> kTips[] = {
      {"GradeOneLay", english ? "Grade the current layer" : "放碼目前圖層"},
      {"GradeAllLay", english ? "Grade all layers" : "放碼所有圖層"},
      {"PositionGD", english ? "Grading data at a position" : "定點放碼資料"},
      {"IntervalGD", english ? "Grading data at an interval" : "間距放碼資料"},
      {"TimeChk", english ? "Show the time the grading took" : "顯示放碼所用的時間"},
  };
  for (auto [control, tip] : kTips) {
    QWidget* widget = w.Widget(f, control);
    ASSERT_NE(widget, nullptr) << control;
    EXPECT_TRUE(widget->isVisible()) << control;
    EXPECT_EQ(widget->toolTip().toStdString(), tip) << control;
    EXPECT_FALSE(widget->grab().toImage().isNull()) << control;
  }
  ASSERT_TRUE(w.ClickControl("GradeFrm", "GradeOneLay"));
  InSize(w, 5, [&] {
    const auto v = PieceVertices(w.P(), tamsu::store::ElemOutlineVertex);
    ASSERT_GE(v.size(), 2u);
    EXPECT_NEAR(v[1].x, kHip[4] / 4, 0.01f) << "the largest size graded";
  });
  EXPECT_TRUE(w.Boxes().empty()) << w.Boxes().front();
  w.ForgetBoxes();
}

// The grade window's trace and storage switches on a whole bodice, not
// graded yet: each regenerates the current size as it stands, quietly (a
// replay that finds a command without effect asks whether to go on), and
// the piece is what it was.
TEST_P(BodiceTest, TheGradeWindowsSwitchesReplayTheBodiceWithoutAQuestion) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  WalkBodice(w, Stage::kLabel);
  ASSERT_TRUE(w.ChooseMenu("FileMnu", "GradeMnu"));
  const auto outline = [&w] {
    std::vector<std::pair<float, float>> out;
    for (const Corner& c : PieceVertices(w.P(), tamsu::store::ElemOutlineVertex)) out.emplace_back(c.x, c.y);
    return out;
  };
  const auto before = outline();
  ASSERT_GE(before.size(), 4u);
  for (const char* box : {"DeBugChk", "ReComposeChk", "VirtualDataChk"})
    for (int tick = 0; tick < 2; ++tick) {
      SCOPED_TRACE(std::string(box) + (tick == 0 ? " ticked" : " unticked"));
      ASSERT_TRUE(w.ClickControl("GradeFrm", box));
      EXPECT_TRUE(w.Boxes().empty()) << w.Boxes().front();
      w.ForgetBoxes();
      EXPECT_EQ(outline(), before);
    }
}

// The grain line and the outline of the piece of every size as the last
// grade kept it.
std::vector<std::vector<float>> PieceOfEverySize(RealWindow& w) {
  tamsu::Program& p = w.P();
  std::vector<std::vector<float>> out;
  for (int16_t size = 1; size <= p.sizeTable.SizeCount; ++size) {
    InSize(w, size, [&] {
      const tamsu::store::ElementStore& s = p.store;
      const int16_t h = p.layers.LayerObjectLast[p.layers.CurrentLayer];
      std::vector<float> piece;
      if (h != 0 && s.ElemType[h] == tamsu::store::KindPiece) {
        const int16_t g2 = tamsu::store::ServiceElement(s, h, 2), g3 = s.ElemNext[g2];
        piece = {s.ElemX[g2], s.ElemY[g2], s.ElemX[g3], s.ElemY[g3], s.ElemValue[g2]};
        for (const Corner& c : PieceVertices(p, tamsu::store::ElemOutlineVertex)) piece.insert(piece.end(), {c.x, c.y});
      }
      out.push_back(std::move(piece));
    });
  }
  return out;
}

// An opened drawing of 225 sizes graded five times through the grade
// window: every size as the first grade made it, its grain line kept. The
// store hands out its element ids round all of it as the sizes are rebuilt,
// and after the 32,767th they are negative: a piece there is still a piece.
TEST_P(BodiceTest, AnOpenedDrawingOf225SizesGradesTheSameFiveTimes) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  WalkBodice(w, Stage::kLabel);
  ClickToolbarButton(w, "CmmdToolbar", 34);
  ASSERT_TRUE(w.ClickControl("GrainFrm", "SelPcs"));
  w.ClickDrawing(Pixel(w, kHip[0] / 8, kLength));
  ASSERT_TRUE(w.ClickControl("GrainFrm", "Grain2Pos"));
  w.ClickDrawing(Pixel(w, kHip[0] / 8, 10));
  w.ClickDrawing(Pixel(w, kHip[0] / 16, 30));
  TypeLine(w, "0");
  w.Key(Qt::Key_Escape);
  SaveDrawing(w, "ProTamsu/Graph/many.Gph");
  NewDrawing(w);
  OpenDrawing(w, "ProTamsu/Graph/many.Gph");
  w.ForgetBoxes();  // New's word on the typed size table
  // 220 sizes more, Hip 90.5 to 200, as a size file would bring them.
  tamsu::grading::SizeTable& t = w.P().sizeTable;
  ASSERT_EQ(t.SizeCount, 5);
  t.SizeNames.resize(225);
  for (int16_t k = 6; k <= 225; ++k) {
    t.SizeNames[static_cast<size_t>(k - 1)] = "S" + std::to_string(k);
    t.Value(1, k) = 90 + 0.5f * static_cast<float>(k - 5);
  }
  t.SizeCount = 225;
  Grade(w);
  const std::vector<std::vector<float>> first = PieceOfEverySize(w);
  for (const auto& piece : first) {
    ASSERT_FALSE(piece.empty());
  }
  EXPECT_NE(first[0], first[224]) << "the sizes differ";
  EXPECT_NE(first[0][4], 0) << "a grain line at an angle";
  for (int k = 2; k <= 5 && !HasFailure(); ++k) {
    SCOPED_TRACE("grade " + std::to_string(k));
    Grade(w);
    EXPECT_TRUE(w.Boxes().empty()) << w.Boxes().front();
    const std::vector<std::vector<float>> again = PieceOfEverySize(w);
    ASSERT_EQ(again.size(), first.size());
    for (size_t size = 0; size < first.size(); ++size)
      if (again[size] != first[size]) {
        ADD_FAILURE() << "size " << size + 1 << " differs from the first grade";
        break;
      }
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, BodiceTest, ::testing::Values(RealWindow::English, RealWindow::Chinese),
                         [](const auto& info) { return info.param == RealWindow::English ? "English" : "Chinese"; });

}  // namespace

