// A piece built point by point on the piece palette while the disk takes no
// more of the layer journal: the finish is refused with the error told once,
// the palette stays open on the points, and a further point and a finish
// then build the piece through all of them. Qt's own mouse and key events,
// offscreen, in English and in Chinese.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cad/app/tests/real_window.h"
#include "cad/store/element_store.h"
#include "cad/store/layers.h"
#include "platform/paths.h"
#include "testing/full_disk.h"

namespace {

using tamsu::app::testing::Pieces;
using tamsu::app::testing::RealWindow;
namespace store = tamsu::store;
namespace ui = platform::ui;

// The highest y of piece h's outline.
float Top(tamsu::Program& p, int16_t h) {
  const store::ElementStore& s = p.store;
  float top = -1e9f;
  const int16_t end = store::SectionEnd(s, h, 1);
  for (int16_t e = store::ServiceElement(s, h, 4); e != end && e != 0;) {
    e = s.ElemNext[e];
    top = std::max(top, s.ElemY[e]);
  }
  return top;
}

// The palette's points, typed after a click on its first tool.
void ControlPoints(RealWindow& w, const std::vector<std::string>& points) {
  ASSERT_TRUE(w.ClickControl("PieceFrm", "CtrlPt"));
  for (const std::string& at : points) TypeLine(w, at);
}

class PieceFinishWindowTest : public ::testing::TestWithParam<RealWindow::Language> {};

TEST_P(PieceFinishWindowTest, AFinishTheDiskRefusesLeavesThePaletteOpenOnThePoints) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  ASSERT_TRUE(w.ChooseMenu("GarmMnu", "NewMnu"));
  ASSERT_NO_FATAL_FAILURE(ControlPoints(w, {"0,0", "200,0", "200,100"}));
  const std::filesystem::path journal = platform::HostPath(store::LayerMacroFile(w.P().layers.CurrentLayer));
  w.ForgetBoxes();
  {
    const protamsu::testing::FullDisk disk(static_cast<rlim_t>(std::filesystem::file_size(journal) + 3));
    ASSERT_TRUE(w.ClickControl("PieceFrm", "FinishPcs"));
  }
  EXPECT_EQ(w.Boxes().size(), 1u) << "the error told once";
  EXPECT_TRUE(Pieces(w.P()).empty());
  ui::Form& palette = *w.Form("PieceFrm");
  for (const char* tool : {"VtxPt", "ClsPts", "FinishPcs"})
    EXPECT_TRUE(w.Widget(palette, tool)->isVisible()) << tool << ": the palette open on the points";
  ASSERT_NO_FATAL_FAILURE(ControlPoints(w, {"0,150"}));
  w.ForgetBoxes();
  ASSERT_TRUE(w.ClickControl("PieceFrm", "FinishPcs"));
  EXPECT_TRUE(w.Boxes().empty());
  const std::vector<int16_t> pieces = Pieces(w.P());
  ASSERT_EQ(pieces.size(), 1u) << w.MessageField();
  EXPECT_GE(Top(w.P(), pieces[0]), 150) << "the piece runs through the point added after the refusal";
  EXPECT_FALSE(w.Widget(palette, "FinishPcs")->isVisible()) << "the finish closes the palette";
}

INSTANTIATE_TEST_SUITE_P(Languages, PieceFinishWindowTest,
                         ::testing::Values(RealWindow::English, RealWindow::Chinese),
                         [](const ::testing::TestParamInfo<RealWindow::Language>& i) {
                           return i.param == RealWindow::English ? std::string("English") : std::string("Chinese");
                         });

}  // namespace
