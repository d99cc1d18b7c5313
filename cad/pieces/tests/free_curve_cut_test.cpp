// Cuts and facings along a curve drawn in the curve window, on a journaled
// layer: the curve command's record -102 and the curve's own lines come
// ahead of the command, and a replay, read by the one reader of -102 (the
// curve window's), cuts the same pieces again.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cad/drafting/curve_edits.h"
#include "cad/drafting/curve_window.h"
#include "cad/drafting/executor_frame.h"
#include "cad/pieces/cut_form.h"
#include "cad/pieces/tests/cut_fixture.h"
#include "cad/program.h"
#include "cad/store/store_debug.h"
#include "cad/words/messages.h"
#include "platform/ui_model.h"

namespace {

using namespace tamsu;
namespace ui = platform::ui;

struct FreeCurveCutTest : piecetest::CutTest {
  void SetUp() override {
    CutTest::SetUp();
    pieces::RegisterCutPalettes(p);
    drafting::RegisterExecutors(p);
    drafting::RegisterCurveWindow(p);
    drafting::RegisterCurveEdits(p);
  }
  void Press(std::string_view control, std::string_view form) {
    if (!ui::FindForm(t.ui, form)) ui::Load(t.ui, form);
    ui::Control* c = ui::FindForm(t.ui, form)->Find(control);
    ASSERT_NE(c, nullptr) << control;
    c->on.Click(*c);
  }
  // The curve window's polyline, typed point by point, then the window closed.
  void Curve(std::initializer_list<std::string_view> points) {
    drafting::PressCurveWindowButton(p, "DigiPoly");
    for (std::string_view at : points) run.Type(at);
    drafting::PressCurveWindowButton(p, "ExitPoly");
  }
  size_t At(const std::vector<std::string>& lines, std::string_view start) const {
    for (size_t k = 0; k < lines.size(); ++k)
      if (lines[k].rfind(start, 0) == 0) return k;
    return lines.size();
  }
};

TEST_F(FreeCurveCutTest, AFreeCurveCutJournalsItsCurveAndReplays) {
  Rectangle();
  Press("FreeCrv", pieces::kCutForm);
  ASSERT_EQ(p.command.BusyMode, command::kBusyCurveCreation) << "the curve window is open";
  Curve({"-1,3", "5,4", "11,3"});
  EXPECT_EQ(p.command.record.CommandName, "Cut_FreeCrv");
  run.Type("Y");
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 2u) << "the curve cuts the rectangle in two";
  EXPECT_EQ(boxes[0].y0, 0);
  EXPECT_EQ(boxes[1].y1, 6);
  const auto lines = NewLines();
  const size_t curve = At(lines, "-102,"), polyline = At(lines, "0,\"Pol_DigiPoly\""), cut = At(lines, "0,\"Cut_FreeCrv\"");
  ASSERT_LT(cut, lines.size());
  EXPECT_EQ(lines[curve], "-102,\"Cut_FreeCrv\"");
  EXPECT_LT(curve, polyline) << "the curve's own lines follow its record";
  EXPECT_LT(polyline, cut);
  ExpectReplayGivesTheSame();
}

TEST_F(FreeCurveCutTest, AFreeCurveFacingReplays) {
  Rectangle();
  p.pieces.MirrorAngle = 0;
  Press("FreeCrv", pieces::kFacingForm);
  ASSERT_EQ(p.command.BusyMode, command::kBusyCurveCreation);
  Curve({"-1,2", "5,3", "11,2"});
  EXPECT_EQ(p.command.record.CommandName, "Fac_FreeCrv");
  run.Click(10, 6);  // a corner of the upper part
  run.Type("0,4");
  const auto pieces = Pieces();
  ASSERT_EQ(pieces.size(), 2u) << "the piece and its facing";
  EXPECT_EQ(BoxOf(pieces[0]), (Box{0, 0, 10, 6})) << "the piece stays";
  EXPECT_LT(At(NewLines(), "-102,\"Fac_FreeCrv\""), At(NewLines(), "0,\"Fac_FreeCrv\""));
  ExpectReplayGivesTheSame();
}

// A journal that cannot take the curve (the side journal that holds it
// unreadable, or the disk full in the first record): the error is told
// once and the cut or facing refused, piece and journal as they were, so
// that a replay never meets the command without its curve.
TEST_F(FreeCurveCutTest, ACurveTheJournalCannotTakeRefusesTheCutAndTheFacing) {
  struct Case {
    std::string_view form, command;
    std::initializer_list<std::string_view> curve;
    std::initializer_list<std::pair<float, float>> picks;
    std::string_view answer;
  };
  const Case kCases[] = {
      {pieces::kCutForm, "Cut_FreeCrv", {"-1,3", "5,4", "11,3"}, {}, "Y"},
      {pieces::kFacingForm, "Fac_FreeCrv", {"-1,2", "5,3", "11,2"}, {{10, 6}}, "0,4"},  // a corner, the mirror point
      {pieces::kFacingForm, "Fac_FreeCrv", {"-1,2", "5,3", "11,2"}, {{10, 0}}, "0,1"},   // the lower part's corner
  };
  for (const Case& c : kCases) {
    for (const Fault f : {Fault::UnreadableSideJournal, Fault::FullDisk}) {
      SCOPED_TRACE(std::string(c.command) + ", " + FaultName(f));
      Fresh();
      Rectangle();
      p.pieces.MirrorAngle = 0;
      const std::string store = store::DumpStore(p);
      Press("FreeCrv", c.form);
      Curve(c.curve);
      ASSERT_EQ(p.command.record.CommandName, c.command);
      for (auto [x, y] : c.picks) run.Click(x, y);
      const std::vector<std::string> journal = run.Journal();
      messages.clear();
      WithFault(f, [&] { run.Type(c.answer); });
      EXPECT_EQ(messages, std::vector<int16_t>{words::kMsgPreparedError});
      EXPECT_EQ(p.command.record.CommandDone, 0);
      EXPECT_EQ(store::DumpStore(p), store);
      EXPECT_EQ(run.Journal(), journal);
      ExpectReplayGivesTheSame();
    }
  }
}

}  // namespace
