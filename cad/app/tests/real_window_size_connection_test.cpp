// A per-size connection through the real window: three sizes and a code A
// typed into the size window, two rectangles side by side, the left one
// 100 + A high, the layer graded; the modify palette's compare list set to
// L, its per-size connection (the proposed curve finished and Y) or its
// per-size point move, picked where size L shows the pieces. The grade
// keeps every size's pieces, so the picks find them in L; the change goes
// into L alone. Qt's own mouse and key events, offscreen, in English and in
// Chinese.
#include <gtest/gtest.h>

#include <QComboBox>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cad/app/tests/real_window.h"
#include "cad/store/layers.h"
#include "cad/store/size_cache.h"
#include "cad/store/store_debug.h"
#include "cad/words/words.h"

namespace {

using tamsu::app::testing::RealWindow;

constexpr float kA[] = {0, 10, 20};  // A in S, M and L

// Garment > New Piece, "Rectangle": typed corner, width and height; the
// outline starts at the typed corner.
void Rectangle(RealWindow& w, const char* corner, const char* width, const char* height) {
  ASSERT_TRUE(w.ChooseMenu("GarmMnu", "NewMnu"));
  ASSERT_TRUE(w.ClickControl("PieceFrm", "RelXYRect"));
  for (const char* v : {corner, width, height}) TypeLine(w, v);
  w.Key(Qt::Key_Escape);
}

// The store's pieces as it holds size `size`, the base size put back after.
std::string PiecesInSize(RealWindow& w, int16_t size) {
  tamsu::Program& p = w.P();
  tamsu::store::SwapSizeGeometry(p, 1);
  p.sizeTable.CurrentSize = size;
  tamsu::store::SwapSizeGeometry(p, 0);
  const std::string out = VertexLines(w);
  tamsu::store::SwapSizeGeometry(p, 1);
  p.sizeTable.CurrentSize = p.sizeTable.BaseSize;
  tamsu::store::SwapSizeGeometry(p, 0);
  return out;
}

std::string Journal(RealWindow& w) {
  std::ifstream in(w.Drive() / "ProTamsu/Temp/Layer7.Mac", std::ios::binary);
  return std::string{std::istreambuf_iterator<char>(in), {}};
}

// "@x,y" a click there, "Finish" the curve window's finish, else a typed
// line; no box may answer any of them.
void Answer(RealWindow& w, const std::vector<std::string>& inputs) {
  for (const std::string& in : inputs) {
    SCOPED_TRACE(in);
    if (in == "Finish") {
      ASSERT_TRUE(w.ClickControl("CreateCrvFrm", "ExitPoly")) << w.MessageField();
    } else if (in[0] == '@') {
      const size_t comma = in.find(',');
      w.ClickDrawing(Pixel(w, std::stof(in.substr(1, comma - 1)), std::stof(in.substr(comma + 1))));
    } else {
      TypeLine(w, in);
    }
    ASSERT_TRUE(w.Boxes().empty()) << w.Boxes().front();
  }
}

// The modify palette's connection: the six picks, then the curve typed in
// the curve window (its proposed curve cleared first) and finished.
void DrawConnection(RealWindow& w, const std::vector<std::string>& picks, std::vector<std::string> curve) {
  ASSERT_TRUE(w.ChooseMenu("GarmMnu", "ModiMnu"));
  ASSERT_TRUE(w.ClickControl("ModifyFrm", "ModifyConnPcs"));
  ASSERT_NO_FATAL_FAILURE(Answer(w, picks));
  ASSERT_TRUE(w.Visible("CreateCrvFrm"));
  ASSERT_TRUE(w.ClickControl("CreateCrvFrm", "ClsPoly"));
  ASSERT_TRUE(w.ClickControl("CreateCrvFrm", "DigiPoly"));
  curve.push_back("Finish");
  ASSERT_NO_FATAL_FAILURE(Answer(w, curve));
}

class SizeConnectionWindowTest : public ::testing::TestWithParam<RealWindow::Language> {};

// The per-size commands of the modify palette after the grade, with L
// compared: each picks where L shows the pieces and changes L alone.
TEST_P(SizeConnectionWindowTest, APerSizeCommandPicksTheGradedPiecesOfTheComparedSize) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  // The right piece from its top right corner: the seam's ends on its left
  // side are inner points of the outline; or from its bottom left corner,
  // so that the seam end picked first is its first corner.
  const std::vector<const char*> kFromInner = {"250,100", "-100", "-100"}, kFromSeamEnd = {"150,0", "100", "100"};
  const struct {
    const char* control;
    const std::vector<const char*>* right;
    std::vector<std::string> inputs;
  } kCases[] = {
      // The left piece by its bottom, its right side's ends in size L; the
      // right piece by its bottom, its left side's ends; the proposed curve.
      {"ModifyUsCoConn", &kFromInner, {"@50,0", "@100,0", "@100,120", "@200,0", "@150,0", "@150,100", "Finish", "Y"}},
      {"ModifyUsCoConn", &kFromSeamEnd, {"@50,0", "@100,0", "@100,120", "@200,0", "@150,0", "@150,100", "Finish", "Y"}},
      // The left piece's top right corner in size L, moved up.
      {"MoveUsCoPt", &kFromInner, {"@100,120", "100,130"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.control) + ", the right piece from " + c.right->front());
    RealWindow w(GetParam());
    ASSERT_TRUE(w.Started());
    ASSERT_TRUE(TypeSizeTable(w, {"S", "M", "L"}, "A", {std::begin(kA), std::end(kA)}));
    ASSERT_NO_FATAL_FAILURE(Rectangle(w, "0,0", "100", "100+A"));
    ASSERT_NO_FATAL_FAILURE(Rectangle(w, (*c.right)[0], (*c.right)[1], (*c.right)[2]));
    ASSERT_TRUE(w.ChooseMenu("FileMnu", "GradeMnu"));
    ASSERT_TRUE(w.ClickControl("GradeFrm", "GradeOneLay"));
    w.ForgetBoxes();
    const int16_t base = w.P().sizeTable.BaseSize;
    ASSERT_EQ(base, 1);
    const std::string baseBefore = PiecesInSize(w, base), largeBefore = PiecesInSize(w, 3);
    ASSERT_NE(baseBefore, largeBefore) << "the left piece is graded";

    ASSERT_TRUE(w.ChooseMenu("GarmMnu", "ModiMnu"));
    auto* list = qobject_cast<QComboBox*>(w.Widget(*w.Form("ModifyFrm"), "MoveUsCoCbx"));
    ASSERT_TRUE(list && list->isVisible());
    const int index = list->findText("L");
    ASSERT_GE(index, 0);
    list->setCurrentIndex(index);
    emit list->activated(index);
    w.Settle();
    ASSERT_EQ(w.P().sizeTable.CompareSize, 3);
    // The point moves take the piece selected in the base size.
    ASSERT_TRUE(w.ClickControl("ModifyFrm", "SelPcs"));
    w.ClickDrawing(Pixel(w, 50, 0));
    ASSERT_TRUE(w.ClickControl("ModifyFrm", c.control));
    EXPECT_NO_FATAL_FAILURE(Answer(w, c.inputs));
    w.Key(Qt::Key_Escape);
    EXPECT_EQ(w.P().command.record.CommandName, "");
    EXPECT_NE(Journal(w).find("-9,3,\"L\""), std::string::npos) << Journal(w);
    EXPECT_EQ(w.P().sizeTable.CurrentSize, base) << "the base size shown again";
    EXPECT_EQ(PiecesInSize(w, base), baseBefore) << "the base size as it was";
    EXPECT_NE(PiecesInSize(w, 3), largeBefore) << "size L changed";
  }
}

// A curve drawn in the curve window onto the right piece's upper seam end,
// the very end the connection would move onto the crossing: Y is refused
// and told in the window's language, and neither piece changes.
TEST_P(SizeConnectionWindowTest, ACurveOntoTheSeamEndItWouldMoveIsRefusedAndTold) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  ASSERT_NO_FATAL_FAILURE(Rectangle(w, "0,0", "100", "100"));
  ASSERT_NO_FATAL_FAILURE(Rectangle(w, "250,100", "-100", "-100"));
  const std::string before = VertexLines(w);
  // The left piece by its bottom and its right side's ends, the right one by
  // its bottom and its left side's ends.
  ASSERT_NO_FATAL_FAILURE(DrawConnection(w, {"@50,0", "@100,0", "@100,100", "@200,0", "@150,0", "@150,100"},
                                         {"50,101", "100,115", "125,112", "150,101"}));
  w.ForgetBoxes();
  TypeLine(w, "Y");
  tamsu::Program& p = w.P();
  std::string told;
  for (const std::string& b : w.Boxes()) told += b + "\n";
  for (int16_t item : {516, 517}) {
    const std::string line = w.Shown(tamsu::words::ReadOneCaption(p, tamsu::words::kDomainMess, item));
    ASSERT_FALSE(line.empty());
    EXPECT_NE(told.find(line), std::string::npos) << told;
  }
  w.ForgetBoxes();
  EXPECT_EQ(p.command.record.CommandName, "");
  EXPECT_EQ(VertexLines(w), before) << "both pieces as they were";
  EXPECT_EQ(Journal(w).find("-13,"), std::string::npos) << "no connection journaled";
}

// The right piece through typed corners, its left seam slanted from (150,
// 0) to (165, 100) and its corner above on that seam's line; a curve drawn
// in the curve window from the left piece's top left corner, laid against
// the right piece, onto that corner. The connection takes the curve as
// crossing the seam there, though the laid seam line misses the corner by a
// rounding hair: all of the curve goes to the left piece, whose seam end
// rises to the curve's height, and the right piece's seam end rises onto
// the corner.
TEST_P(SizeConnectionWindowTest, ACurveOntoACornerOnTheSeamLineConnects) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  ASSERT_NO_FATAL_FAILURE(Rectangle(w, "0,0", "100", "100"));
  const std::vector<std::string> kRight = {"250,0", "268.75,125", "168.75,125", "165,100", "150,0"};
  ASSERT_TRUE(w.ChooseMenu("GarmMnu", "NewMnu"));
  ASSERT_TRUE(w.ClickControl("PieceFrm", "CtrlPt"));
  for (const std::string& at : kRight) TypeLine(w, at);
  for (size_t i = 1; i < kRight.size(); ++i) {
    ASSERT_TRUE(w.ClickControl("PieceFrm", "VtxPt"));
    TypeLine(w, kRight[i]);
  }
  ASSERT_TRUE(w.ClickControl("PieceFrm", "FinishPcs"));
  ASSERT_TRUE(w.Boxes().empty()) << w.Boxes().front();
  ASSERT_NO_FATAL_FAILURE(DrawConnection(w, {"@50,0", "@100,0", "@100,100", "@200,0", "@150,0", "@165,100"},
                                         {"66,113.7", "120,122", "168.75,125"}));
  ASSERT_EQ(w.P().command.record.CommandName, "Dat_ModifyConnPcs") << "the preview waits for the answer";
  EXPECT_NO_FATAL_FAILURE(Answer(w, {"Y"}));
  EXPECT_EQ(w.P().command.record.CommandName, "");
  EXPECT_NE(Journal(w).find("-13,"), std::string::npos) << "the connection journaled";
  const std::string vertices = VertexLines(w);
  const auto stands = [&](const char* at) {
    size_t n = 0;
    for (size_t i = vertices.find(at); i != std::string::npos; i = vertices.find(at, i + 1)) ++n;
    return n;
  };
  EXPECT_EQ(stands("(100, 100)"), 0u) << vertices;
  EXPECT_EQ(stands("(165, 100)"), 0u) << vertices;
  EXPECT_EQ(stands("(168.75, 125)"), 2u) << "the right piece's seam end on its corner\n" << vertices;
}

INSTANTIATE_TEST_SUITE_P(Languages, SizeConnectionWindowTest, ::testing::Values(RealWindow::English, RealWindow::Chinese),
                         [](const ::testing::TestParamInfo<RealWindow::Language>& i) {
                           return i.param == RealWindow::English ? std::string("English") : std::string("Chinese");
                         });

}  // namespace
