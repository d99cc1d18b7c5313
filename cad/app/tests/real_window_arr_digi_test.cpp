// The tablet-frame palette's slots through the real window in both
// languages: a slot's number reads on the slot's colour, Escape after a
// slot click takes the mark away, whichever window holds the focus, and a
// refused open leaves the tablet mapped to the frame it gives back.
#include <gtest/gtest.h>

#include <QColor>
#include <QMessageBox>
#include <QPalette>
#include <QWidget>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "cad/app/tests/real_window.h"
#include "cad/command/command.h"
#include "cad/digitizer/digitizer.h"
#include "cad/digitizer/tests/digitized_piece.h"
#include "cad/store/element_store.h"
#include "cad/store/store_state.h"
#include "cad/words/words.h"

namespace {

using digitizertest::PieceInSlotOne;
using tamsu::app::testing::RealWindow;

// Each case opens on the real window, started in the case's language.
class ArrDigiWindowTest : public ::testing::TestWithParam<RealWindow::Language> {
 protected:
  void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the real window runs in the normal pass";
#endif
    window.emplace(GetParam());
    ASSERT_TRUE(window->Started());
  }
  void TearDown() override { window.reset(); }
  std::optional<RealWindow> window;
};

// What the screen paints behind a widget: its own fill, or nothing.
QColor Fill(QWidget* w) { return w->autoFillBackground() ? w->palette().color(QPalette::Window) : QColor(); }

TEST_P(ArrDigiWindowTest, AMarkedSlotsNumberReadsAndEscapeTakesTheMarkAway) {
  RealWindow& w = *window;
  tamsu::Program& p = w.P();
  const int16_t piece = PieceInSlotOne(p, {{-300, 100}, {-200, 100}, {-200, 160}, {-300, 160}});
  ASSERT_TRUE(w.ChooseMenu("DigiMnu", "BgnMnu"));
  ASSERT_TRUE(w.Visible("ArrDigi"));
  platform::ui::Form& arr = *w.Form("ArrDigi");
  QWidget* slot = w.Widget(arr, "ArrP", 1);
  QWidget* number = w.Widget(arr, "L", 1);
  ASSERT_NE(slot, nullptr);
  ASSERT_NE(number, nullptr);
  const QColor blue(0, 0, 255), face(0xC0, 0xC0, 0xC0);
  const struct {
    const char* where;
    QWidget* focus;  // null: where the click left it
  } kRoads[] = {{"the window the click left the focus in", nullptr},
                {"the palette", w.Widget(arr, "FrameOp", 1)},
                {"the command line", w.Widget(w.Main(), "Kbd")}};
  for (const auto& r : kRoads) {
    SCOPED_TRACE(r.where);
    w.Click(slot);
    ASSERT_EQ(p.digitizer.CurrentArrDigiSlot, 1);
    ASSERT_EQ(p.store.CurrentObject, piece);
    EXPECT_EQ(Fill(slot), blue);
    EXPECT_EQ(Fill(number), blue) << "the number stands on the marked blue";
    EXPECT_EQ(number->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(w.TextShown(number), "1");
    if (r.focus) w.FocusOn(r.focus);
    w.Key(Qt::Key_Escape);
    EXPECT_EQ(p.digitizer.CurrentArrDigiSlot, 0) << "Escape takes the mark away";
    EXPECT_EQ(p.store.CurrentObject, 0) << "and lets the piece go";
    EXPECT_EQ(Fill(slot), face);
    EXPECT_EQ(Fill(number), face);
    EXPECT_TRUE(w.Visible("ArrDigi")) << "the palette stays";
  }
  EXPECT_TRUE(w.Boxes().empty()) << w.Boxes().front();
}

// A drawing refused after the open had begun (a journal that no longer
// replays): the drawing shown comes back with its tablet frame, and the
// tablet maps to that frame, not to the frame of an emptied drawing.
TEST_P(ArrDigiWindowTest, ARefusedOpenLeavesTheTabletOnTheFrameItGivesBack) {
  RealWindow& w = *window;
  tamsu::Program& p = w.P();
  // A drawing with one segment, saved; then a choice of tablet frame 3 put
  // before it in its journal, and the segment's step count made more than
  // the journal holds.
  ASSERT_TRUE(w.ChooseMenu("PatMnu", "SegMnu"));
  ASSERT_TRUE(w.ClickControl("SegFrm", "SingleSgm"));
  for (const char* at : {"5,5", "10,10"}) {
    w.Type(at);
    w.Key(Qt::Key_Return);
  }
  w.Key(Qt::Key_Escape);
  w.AnswerFileDialog("ProTamsu/Graph/Cut.Gph");
  w.AnswerBox(QMessageBox::No);  // the size file, if asked
  ClickToolbarButton(w, "CmmdToolbar", 6);  // Save
  w.ForgetAnswers();
  const auto file = w.Drive() / "ProTamsu/Graph/Cut.Gph";
  std::string bytes;
  {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const size_t command = bytes.find("0,\"Sgm_");
  ASSERT_NE(command, std::string::npos) << bytes.substr(0, 400);
  const size_t count = bytes.find(',', bytes.find('"', command + 3) + 1) + 1;
  bytes.replace(count, bytes.find(',', count) - count, "99");
  bytes.insert(command, "0,\"Dgt_SetFrame\",1,0,1\r\n3,3\r\n");
  std::ofstream(file, std::ios::binary) << bytes;

  p.settings.DigitizerSetup.TabletSizeIndex = 2;  // 24 x 18 inches
  ASSERT_TRUE(w.ChooseMenu("DigiMnu", "BgnMnu"));
  ASSERT_EQ(p.digitizer.ArrDigiSlots.CurrentFrame, 1);
  float ox = 0, oy = 0, cx = 0, cy = 0;
  tamsu::digitizer::TabletFrameGeometry(p, 1, ox, oy, cx, cy);
  ASSERT_NE(ox, 0) << "frame 1 lies left of the origin";
  const std::string name = p.files.GraphFileName;
  w.ForgetBoxes();
  w.AnswerFileDialog("ProTamsu/Graph/Cut.Gph");
  ClickToolbarButton(w, "CmmdToolbar", 5);  // Open
  ASSERT_FALSE(w.Boxes().empty()) << "the refusal is told";
  // The layer whose journal stopped is named in the window's language.
  const std::string layer = w.Shown(tamsu::words::ReadOneCaption(p, tamsu::words::kDomainMess, 8) + "7");
  std::string told;
  for (const std::string& b : w.Boxes()) told += b + "\n";
  EXPECT_NE(told.find(layer), std::string::npos) << told;
  EXPECT_EQ(told.find("The journal of layer"), std::string::npos) << told;
  EXPECT_EQ(p.files.GraphFileName, name);
  EXPECT_EQ(p.digitizer.ArrDigiSlots.CurrentFrame, 1);
  EXPECT_EQ(p.digitizer.TabletFrameOffsetX, ox);
  EXPECT_EQ(p.digitizer.TabletFrameOffsetY, oy);
  EXPECT_EQ(p.digitizer.TabletFrameCentreX, cx);
  EXPECT_EQ(p.digitizer.TabletFrameCentreY, cy);
  w.ForgetBoxes();
}

INSTANTIATE_TEST_SUITE_P(Languages, ArrDigiWindowTest, ::testing::Values(RealWindow::English, RealWindow::Chinese),
                         [](const auto& info) { return info.param == RealWindow::English ? "English" : "Chinese"; });

}  // namespace
