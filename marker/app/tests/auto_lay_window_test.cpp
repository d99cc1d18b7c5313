// The automatic lay in the real window: the Auto Marker panel opened from
// its menu item, its search time typed into its box, "Optimal" ending
// within that time, and its questions answered, in English and in Chinese.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <array>
#include <chrono>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "marker/app/tests/real_window.h"
#include "marker/view/redraw.h"
#include "marker/view/views.h"
#include "marker/files/piece_set.h"
#include "marker/placement/placement.h"
#include "marker/view/views.h"
#include "marker/words/words.h"
#include "platform/qt/form_check.h"

namespace {

using marker::app::testing::VudoWindow;
namespace files = marker::files;
namespace placement = marker::placement;

// `count` random outlines in stock, each its own kind, on a fabric 60 wide.
void PiecesInStock(marker::Program& p, int16_t count) {
  files::MarkerPieceSet& m = p.pieces;
  uint32_t seed = 2718;
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<float>((seed >> 8) % 10000) / 10000.0f;
  };
  int32_t slot = files::kFirstGarmentSlot;
  for (int16_t n = 1; n <= count; ++n) {
    files::MarkerPiece& mp = m.Piece(n);
    const int points = 5 + static_cast<int>(next() * 10);
    const float r = 3 + next() * 8;
    std::vector<std::pair<float, float>> pts;
    for (int k = 0; k < points; ++k) {
      const float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(points);
      const float rr = r * (0.4f + 0.6f * next());
      pts.emplace_back(rr * std::cos(a), rr * std::sin(a));
    }
    mp.FirstPoint = slot;
    mp.OutlineCount = static_cast<int16_t>(pts.size() + 1);
    mp.XMin = mp.YMin = 1e9f, mp.XMax = mp.YMax = -1e9f;
    for (size_t k = 0; k <= pts.size(); ++k) {
      const auto [x, y] = pts[k % pts.size()];
      const size_t at = files::PointStore::At(slot++);
      m.MarkerPointStore.SourceX[at] = x, m.MarkerPointStore.SourceY[at] = y, m.MarkerPointStore.PointKind[at] = 1;
      mp.XMin = std::min(mp.XMin, x), mp.XMax = std::max(mp.XMax, x);
      mp.YMin = std::min(mp.YMin, y), mp.YMax = std::max(mp.YMax, y);
    }
    m.SlotStock(n, 1) = 1;
  }
  m.MarkerPieceCount = m.GarmentPieceCount = count;
  m.AssortLineCount = 1;
  m.Line(1).LinePieceCount = count;
  m.Line(1).LineGarmentCount = 1;
  m.CurrentStyleCode = 1;
  for (int16_t n = 1; n <= count; ++n) placement::PlacePieceGeometry(p, n);
  placement::ComputePieceAreaPerimeter(p, 0);
  p.fabric.FabricWidth = 60;
  p.fabric.MarkerLengthLimit = 60000;
  marker::view::ResetMarkerFrame(p);
}

// Piece k made `factor` times as tall across the fabric.
void Widen(marker::Program& p, int16_t k, float factor) {
  files::MarkerPiece& mp = p.pieces.Piece(k);
  files::PointStore& st = p.pieces.MarkerPointStore;
  for (int32_t i = 0; i < mp.OutlineCount; ++i) st.SourceY[files::PointStore::At(mp.FirstPoint + i)] *= factor;
  st.SourceChanged();
  mp.YMin *= factor, mp.YMax *= factor;
  placement::PlacePieceGeometry(p, k);
  placement::ComputePieceAreaPerimeter(p, k);
}

// Record n of the message words, as the box shows it.
std::string MessageRecord(VudoWindow& w, int16_t n) {
  std::string text;
  marker::words::RunMarkerWordLoader(w.P(), marker::words::kDomainMakMess,
                                     [&] { text = marker::words::ReadMarkerWord(w.P(), n); });
  return w.Shown(text);
}

int Laid(marker::Program& p) {
  int laid = 0;
  for (int16_t k = 1; k <= p.pieces.MarkerPieceCount; ++k) laid += p.pieces.Piece(k).LaidFlag != 0 ? 1 : 0;
  return laid;
}

class VudoAutoLayWindowTest : public ::testing::TestWithParam<VudoWindow::Language> {};

// The user types the time into the panel's box (a word that is no time is
// refused with a box and the time stays), then "Optimal" lays and searches
// for that time and no longer.
TEST_P(VudoAutoLayWindowTest, TheTimeTypedInThePanelBoundsOptimal) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  VudoWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  constexpr int16_t kPieces = 16;
  PiecesInStock(w.P(), kPieces);
  w.P().autoLay.SearchThreads = 2;  // a share of the shared machine
  ASSERT_TRUE(w.ChooseMenu("LayoutMnu", "AutoMark"));
  ASSERT_TRUE(w.Visible("AutoFrm"));
  for (const std::string& fault : platform::qt::FormFaults(w.App().qt, *w.Form("AutoFrm"))) ADD_FAILURE() << fault;
  auto* label = qobject_cast<QLabel*>(w.Widget(*w.Form("AutoFrm"), "SearchTimeLb"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text().toStdString(), w.language() == VudoWindow::Chinese ? "時間(秒)" : "Time (s)");
  EXPECT_TRUE(w.Whole(label));
  auto* box = qobject_cast<QLineEdit*>(w.Widget(*w.Form("AutoFrm"), "SearchTime"));
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(w.Whole(box));
  EXPECT_EQ(box->text().toStdString(), "60");  // the time a marker starts with

  auto typeTime = [&](const char* text) {
    w.Click(box);
    w.Key(Qt::Key_A, Qt::ControlModifier);
    w.Type(text);
    w.Key(Qt::Key_Return);
  };
  typeTime("2");
  EXPECT_EQ(w.P().autoLay.SearchSeconds, 2);
  EXPECT_TRUE(w.Boxes().empty());
  typeTime("soon");
  ASSERT_EQ(w.Boxes().size(), 1u) << "a word that is no time is refused";
  EXPECT_EQ(w.P().autoLay.SearchSeconds, 2);
  EXPECT_EQ(box->text().toStdString(), "2");

  const auto t0 = std::chrono::steady_clock::now();
  ASSERT_TRUE(w.ClickControl("AutoFrm", "Optimal"));
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  int laid = 0;
  for (int16_t k = 1; k <= kPieces; ++k) laid += w.P().pieces.Piece(k).LaidFlag != 0 ? 1 : 0;
  EXPECT_EQ(laid, kPieces);
  // The search ran for its time (no bound of rounds here), and the whole
  // command, the lay before the search included, ended soon after it.
  EXPECT_GE(took, 2.0);
  EXPECT_LT(took, 2.0 + 4.0);
  EXPECT_EQ(w.P().steps.StepCount, 1) << "Optimal asks about its first pass";
  EXPECT_EQ(w.Boxes().size(), 1u);
}

// "Optimal"'s questions answered as the user answers them, typed into the
// keyboard box: "Y" to pass 1 searches one more budget, "N" to pass 2
// ends the command with nothing more searched.
TEST_P(VudoAutoLayWindowTest, EachPassTakenAtItsQuestionSearchesOneMoreBudget) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  VudoWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  constexpr int16_t kPieces = 12;
  PiecesInStock(w.P(), kPieces);
  w.P().autoLay.SearchThreads = 2;
  w.P().autoLay.SearchRounds = 1;  // a budget of one round a thread: the work is counted, not timed
  ASSERT_TRUE(w.ChooseMenu("LayoutMnu", "AutoMark"));
  ASSERT_TRUE(w.ClickControl("AutoFrm", "Optimal"));
  const bool chinese = w.language() == VudoWindow::Chinese;
  auto asks = [&](int pass) {
    const std::string want = chinese ? "是否試第 " + std::to_string(pass) + " 次以求更短的排料？(Y/N)"
                                     : "Try pass " + std::to_string(pass) + " for a shorter lay? (Y/N)";
    const std::string shown = w.MessageField();
    EXPECT_NE(shown.find(want), std::string::npos) << shown;
    EXPECT_TRUE(w.PromptWhole()) << shown;
  };
  auto answer = [&](const char* text) {
    w.FocusOn(w.Widget(w.Main(), "Kbd"));
    w.Type(text);
    w.Key(Qt::Key_Return);
  };
  asks(1);
  const int64_t budget = w.P().autoLay.SearchPasses;
  EXPECT_GT(budget, 0);
  answer("Y");
  EXPECT_EQ(w.P().autoLay.SearchPasses, 2 * budget);
  asks(2);
  answer("N");
  EXPECT_EQ(w.P().autoLay.SearchPasses, 2 * budget);
  EXPECT_EQ(w.P().steps.StepCount, 0);
  EXPECT_EQ(w.P().steps.MarkerCommandKeyword, "");
  int laid = 0;
  for (int16_t k = 1; k <= kPieces; ++k) laid += w.P().pieces.Piece(k).LaidFlag != 0 ? 1 : 0;
  EXPECT_EQ(laid, kPieces);
}

// Two laid pieces carried past the lay by the mouse and pushed there by the
// arrow keys to the fabric's two edges, then made a range group with the
// panel's "Start Range" and "End Range": "Start Lay" keeps the group, and
// every piece laid, where it lies, and tells of no piece left in stock.
TEST_P(VudoAutoLayWindowTest, ARangeGroupPushedToBothEdgesStaysThroughStartLay) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  VudoWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  constexpr int16_t kPieces = 8;
  marker::Program& p = w.P();
  PiecesInStock(p, kPieces);
  p.autoLay.StartRounds = 2;  // a short search after the rows: the case is about the group
  ASSERT_TRUE(w.ChooseMenu("LayoutMnu", "AutoMark"));
  ASSERT_TRUE(w.ClickControl("AutoFrm", "StartLay"));
  auto centre = [&](int16_t k) {
    const files::MarkerPiece& mp = p.pieces.Piece(k);
    return w.FabricPixel((mp.PlacedXMin + mp.PlacedXMax) / 2, (mp.PlacedYMin + mp.PlacedYMax) / 2);
  };
  // Each piece picked up, carried past the lay and there pushed by an
  // arrow key, the one down to the fabric's edge, the other up to its
  // other edge.
  const float past = p.fabric.UsedLength + 15;
  for (const auto& [k, x, key] : {std::tuple{int16_t{1}, past, Qt::Key_Down}, std::tuple{int16_t{2}, past + 25, Qt::Key_Up}}) {
    w.MoveOverFabric(centre(k));
    w.ClickFabric(centre(k));
    ASSERT_EQ(p.pieces.CurrentMarkerPiece, k) << "piece " << k << " in hand";
    const QPoint to = w.FabricPixel(x, 30);
    ASSERT_TRUE(w.Widget(w.Main(), "FabricPict")->rect().contains(to));
    w.MoveOverFabric(to);
    w.KeyOnFabric(key);
    ASSERT_EQ(p.steps.CarryState, 0);
  }
  // The panel closed for the lay: opened again from its menu item.
  ASSERT_TRUE(w.ChooseMenu("LayoutMnu", "AutoMark"));
  ASSERT_TRUE(w.ClickControl("AutoFrm", "StartRangeGp"));
  for (int16_t k : {int16_t{1}, int16_t{2}}) w.ClickFabric(centre(k));
  ASSERT_TRUE(w.ClickControl("AutoFrm", "EndRangeGp"));
  ASSERT_EQ(p.ranges.Count, 1);
  {  // the screen End Range leaves is the one a redraw draws
    const QImage ended = w.Picture("FabricPict");
    marker::view::ClearMarkerViews(p);
    marker::view::RedrawMarker(p);
    w.Settle();
    EXPECT_TRUE(w.Picture("FabricPict") == ended) << "End Range left the screen as no redraw draws it";
  }
  const files::MarkerPiece& a = p.pieces.Piece(1);
  const files::MarkerPiece& b = p.pieces.Piece(2);
  ASSERT_NEAR(a.PlacedYMin, 0, 1e-4) << "pushed down to the edge";
  ASSERT_NEAR(b.PlacedYMax, 60, 1e-4) << "pushed up to the edge";
  std::vector<std::array<float, 3>> places;
  for (int16_t k = 1; k <= kPieces; ++k) {
    const files::MarkerPiece& mp = p.pieces.Piece(k);
    places.push_back({mp.PosX, mp.PosY, mp.PieceAngle});
  }
  w.ForgetBoxes();
  ASSERT_TRUE(w.ChooseMenu("LayoutMnu", "AutoMark"));
  ASSERT_TRUE(w.ClickControl("AutoFrm", "StartLay"));
  int laid = 0;
  for (int16_t k = 1; k <= kPieces; ++k) laid += p.pieces.Piece(k).LaidFlag != 0 ? 1 : 0;
  EXPECT_EQ(laid, kPieces);
  EXPECT_TRUE(w.Boxes().empty()) << w.Boxes().front();
  for (int16_t k = 1; k <= kPieces; ++k) {
    const files::MarkerPiece& mp = p.pieces.Piece(k);
    EXPECT_EQ((std::array<float, 3>{mp.PosX, mp.PosY, mp.PieceAngle}), places[static_cast<size_t>(k - 1)]) << "piece " << k;
  }
  EXPECT_NEAR(a.PlacedYMin, 0, 1e-4);
  EXPECT_NEAR(b.PlacedYMax, 60, 1e-4);
  EXPECT_GT(a.PlacedXMax, past) << "left where the user laid it";
}

// The pieces picked after "Start Range" are drawn as picked; the Redraw
// button draws them so too, before End Range and after an Escape; the
// group End Range makes, and its pieces after Release, are drawn as a
// redraw draws them.
TEST_P(VudoAutoLayWindowTest, RangePicksLookTheSameAfterARedraw) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  VudoWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  marker::Program& p = w.P();
  PiecesInStock(p, 6);
  p.autoLay.StartRounds = 2;
  ASSERT_TRUE(w.ChooseMenu("LayoutMnu", "AutoMark"));
  ASSERT_TRUE(w.ClickControl("AutoFrm", "StartLay"));
  const QImage laid = w.Picture("FabricPict");
  auto centre = [&](int16_t k) {
    const files::MarkerPiece& mp = p.pieces.Piece(k);
    return w.FabricPixel((mp.PlacedXMin + mp.PlacedXMax) / 2, (mp.PlacedYMin + mp.PlacedYMax) / 2);
  };
  auto sameAfterRedraw = [&](const char* when) {
    const QImage before = w.Picture("FabricPict");
    ASSERT_TRUE(w.ClickToolButton("ParaToolbar", 20));
    EXPECT_TRUE(w.Picture("FabricPict") == before) << when << ": the Redraw changed the screen";
  };
  ASSERT_TRUE(w.ChooseMenu("LayoutMnu", "AutoMark"));
  ASSERT_TRUE(w.ClickControl("AutoFrm", "StartRangeGp"));
  w.ClickFabric(centre(1));
  EXPECT_FALSE(w.Picture("FabricPict") == laid) << "the pick is shown";
  sameAfterRedraw("one pick");
  w.ClickFabric(centre(2));
  sameAfterRedraw("two picks");
  w.KeyOnFabric(Qt::Key_Escape);
  sameAfterRedraw("after Escape");
  ASSERT_TRUE(w.ChooseMenu("LayoutMnu", "AutoMark"));
  ASSERT_TRUE(w.ClickControl("AutoFrm", "EndRangeGp"));
  ASSERT_EQ(p.ranges.Count, 1);
  sameAfterRedraw("the group made");
  const QImage grouped = w.Picture("FabricPict");
  ASSERT_TRUE(w.ChooseMenu("LayoutMnu", "AutoMark"));
  ASSERT_TRUE(w.ClickControl("AutoFrm", "ReleaseGp"));
  EXPECT_EQ(p.ranges.Count, 0);
  EXPECT_FALSE(w.Picture("FabricPict") == grouped) << "the released pieces are drawn in their own colours";
  sameAfterRedraw("the groups released");
  EXPECT_TRUE(w.Boxes().empty()) << w.Boxes().front();
}

// Relay from the File menu: answered No it changes nothing and "Start Lay"
// keeps a "Rot.(Fix)" typed in the panel; answered Yes a box says the rules
// went with the pieces, and the next lay turns nothing.
TEST_P(VudoAutoLayWindowTest, RelayTellsThatTheRulesGoWithThePieces) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  VudoWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  marker::Program& p = w.P();
  constexpr int16_t kPieces = 6;
  PiecesInStock(p, kPieces);
  p.autoLay.StartRounds = 0;
  ASSERT_TRUE(w.ChooseMenu("LayoutMnu", "AutoMark"));
  ASSERT_TRUE(w.ClickControl("AutoFrm", "RotFix"));
  for (const char* typed : {"N", "2", "90"}) {
    w.FocusOn(w.Widget(w.Main(), "Kbd"));
    w.Type(typed);
    w.Key(Qt::Key_Return);
  }
  ASSERT_EQ(p.autoLay.TurnMode(2, 1), placement::kAutoTurnFixAngle);
  ASSERT_TRUE(w.ClickControl("AutoFrm", "StartLay"));
  ASSERT_EQ(Laid(p), kPieces);
  ASSERT_EQ(p.pieces.Piece(2).PieceAngle, 90) << "Rot.(Fix) holds";
  const std::string laid = files::DumpMarker(p);
  w.ForgetBoxes();
  w.AnswerBox(QMessageBox::No);
  ASSERT_TRUE(w.ChooseMenu("FileMnu", "Relay"));
  ASSERT_EQ(w.Boxes().size(), 1u);
  EXPECT_EQ(w.Boxes()[0], MessageRecord(w, 46));
  EXPECT_EQ(files::DumpMarker(p), laid) << "No changes nothing";
  // "Optimal" lays every piece anew, by the rules.
  p.autoLay.SearchSeconds = 0.3f;
  ASSERT_TRUE(w.ChooseMenu("LayoutMnu", "AutoMark"));
  ASSERT_TRUE(w.ClickControl("AutoFrm", "Optimal"));
  EXPECT_EQ(Laid(p), kPieces);
  EXPECT_EQ(p.pieces.Piece(2).PieceAngle, 90) << "the next lay keeps Rot.(Fix)";
  w.FocusOn(w.Widget(w.Main(), "Kbd"));
  w.Type("N");
  w.Key(Qt::Key_Return);
  ASSERT_EQ(p.steps.StepCount, 0);

  w.ForgetBoxes();
  w.AnswerBox(QMessageBox::Yes);
  ASSERT_TRUE(w.ChooseMenu("FileMnu", "Relay"));
  ASSERT_EQ(w.Boxes().size(), 2u);
  EXPECT_EQ(w.Boxes()[1], MessageRecord(w, 189) + "\n" + MessageRecord(w, 190)) << "the rules go, and the user is told";
  EXPECT_EQ(Laid(p), 0);
  ASSERT_TRUE(w.ChooseMenu("LayoutMnu", "AutoMark"));
  ASSERT_TRUE(w.ClickControl("AutoFrm", "StartLay"));
  EXPECT_EQ(Laid(p), kPieces);
  EXPECT_EQ(p.pieces.Piece(2).PieceAngle, 0) << "as the box said";
  EXPECT_EQ(w.Boxes().size(), 2u);
}

// One piece too tall for the fabric, the panel's time 1 s: every way out
// of "Continue" and "Optimal" (the time over, no shorter lay, Escape in
// the search, a pass taken) tells the piece left in stock, and no laid
// piece goes back to stock.
TEST_P(VudoAutoLayWindowTest, EveryWayOutOfContinueAndOptimalTellsThePiecesLeftInStock) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  VudoWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  marker::Program& p = w.P();
  constexpr int16_t kPieces = 8;
  PiecesInStock(p, kPieces);
  Widen(p, 3, 25);
  ASSERT_GT(p.pieces.Piece(3).YMax - p.pieces.Piece(3).YMin, p.fabric.FabricWidth);
  p.autoLay.SearchThreads = 2;
  ASSERT_TRUE(w.ChooseMenu("LayoutMnu", "AutoMark"));
  auto typeTime = [&](const char* text) {
    auto* box = qobject_cast<QLineEdit*>(w.Widget(*w.Form("AutoFrm"), "SearchTime"));
    ASSERT_NE(box, nullptr);
    w.Click(box);
    w.Key(Qt::Key_A, Qt::ControlModifier);
    w.Type(text);
    w.Key(Qt::Key_Return);
  };
  typeTime("1");
  ASSERT_EQ(p.autoLay.SearchSeconds, 1);
  const std::string told = MessageRecord(w, 97) + "\n" + MessageRecord(w, 98) + " 1";
  auto expectTold = [&](const std::string& way) {
    ASSERT_FALSE(w.Boxes().empty()) << way << ": nothing said";
    EXPECT_EQ(w.Boxes().back(), told) << way;
    EXPECT_EQ(Laid(p), kPieces - 1) << way;
    EXPECT_EQ(p.pieces.Piece(3).LaidFlag, 0) << way;
    EXPECT_EQ(p.pieces.SlotStock(3, 1), 1) << way;
    for (int16_t s = 1; s <= kPieces; ++s)
      if (s != 3) {
        EXPECT_EQ(p.pieces.SlotStock(s, 1), 0) << way << ", stock of piece " << s;
      }
    w.ForgetBoxes();
  };
  auto escapeIn = [&](int ms) {
    QTimer::singleShot(ms, [&] {
      QWidget* focus = w.Focus();
      QTest::keyClick(focus ? focus : w.Widget(w.Main(), "Kbd"), Qt::Key_Escape);
    });
  };
  struct Way {
    const char* name;
    const char* button;
    const char* seconds;
    bool escape;
  };
  for (const Way& way : {Way{"Continue from the stock", "ContiLay", "1", false}, Way{"Continue on its own lay", "ContiLay", "1", false},
                         Way{"Continue stopped by Escape", "ContiLay", "8", true}, Way{"Optimal", "Optimal", "1", false},
                         Way{"Optimal stopped by Escape", "Optimal", "8", true}}) {
    SCOPED_TRACE(way.name);
    if (!w.Visible("AutoFrm")) {
      ASSERT_TRUE(w.ChooseMenu("LayoutMnu", "AutoMark"));
    }
    typeTime(way.seconds);
    w.ForgetBoxes();
    w.FocusOn(w.Widget(w.Main(), "Kbd"));
    if (way.escape) escapeIn(1500);
    const auto begin = std::chrono::steady_clock::now();
    ASSERT_TRUE(w.ClickControl("AutoFrm", way.button));
    if (way.escape) {
      EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count(), 6) << "Escape stopped it";
    }
    expectTold(way.name);
    if (p.steps.StepCount == 1) {
      // Optimal's pass question: a pass taken tells again, a pass declined ends.
      w.FocusOn(w.Widget(w.Main(), "Kbd"));
      w.Type("Y");
      w.Key(Qt::Key_Return);
      expectTold(std::string(way.name) + ", its pass");
      w.FocusOn(w.Widget(w.Main(), "Kbd"));
      w.Type("N");
      w.Key(Qt::Key_Return);
      EXPECT_EQ(Laid(p), kPieces - 1);
      EXPECT_EQ(p.steps.StepCount, 0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, VudoAutoLayWindowTest, ::testing::Values(VudoWindow::English, VudoWindow::Chinese),
                         [](const auto& info) { return info.param == VudoWindow::English ? "English" : "Chinese"; });

}  // namespace
