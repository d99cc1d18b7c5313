// The tablet-frame palette's slots through the real window in both
// languages: a slot's number reads on the slot's colour, and Escape after a
// slot click takes the mark away, whichever window holds the focus.
#include <gtest/gtest.h>

#include <QColor>
#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <initializer_list>
#include <utility>

#include "cad/app/tests/real_window.h"
#include "cad/command/command.h"
#include "cad/store/element_store.h"
#include "cad/store/store_state.h"

namespace {

using tamsu::app::testing::RealWindow;

class ArrDigiWindowTest : public ::testing::TestWithParam<RealWindow::Language> {};

// A digitized piece with the outline given, its extent in its header and
// the element after it, filed in slot 1 of frame 1.
int16_t PieceInSlotOne(tamsu::Program& p, std::initializer_list<std::pair<float, float>> points) {
  namespace store = tamsu::store;
  tamsu::command::SelectLayer(p, 8, 0);
  p.command.record.CommandFamily = "Pdg";
  store::BeginObject(p, 7);
  const int16_t h = p.store.CurrentObject;
  float xmin = 1e9f, xmax = -1e9f, ymin = 1e9f, ymax = -1e9f;
  for (const auto& [x, y] : points) {
    float v = 1;
    store::AddObjectVertex(p, store::ElemOutlineVertex, x, y, v, 0);
    xmin = std::min(xmin, x), xmax = std::max(xmax, x), ymin = std::min(ymin, y), ymax = std::max(ymax, y);
  }
  p.store.ElemX[h] = xmin, p.store.ElemY[h] = xmax;
  p.store.ElemX[p.store.ElemNext[h]] = ymin, p.store.ElemY[p.store.ElemNext[h]] = ymax;
  p.store.CurrentObject = 0;
  p.digitizer.ArrDigiSlots.CurrentFrame = 1;
  p.digitizer.ArrDigiSlots.SlotPiece[1][1] = p.store.ElemNumber[h];
  return h;
}

// What the screen paints behind a widget: its own fill, or nothing.
QColor Fill(QWidget* w) { return w->autoFillBackground() ? w->palette().color(QPalette::Window) : QColor(); }

TEST_P(ArrDigiWindowTest, AMarkedSlotsNumberReadsAndEscapeTakesTheMarkAway) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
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

INSTANTIATE_TEST_SUITE_P(Languages, ArrDigiWindowTest, ::testing::Values(RealWindow::English, RealWindow::Chinese),
                         [](const auto& info) { return info.param == RealWindow::English ? "English" : "Chinese"; });

}  // namespace
