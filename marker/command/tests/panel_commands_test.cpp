// The command panels' commands, each run as its panel starts it: the
// fabric, the context texts, the measures, the groups and the lattice match.
#include <gtest/gtest.h>

#include "command_fixture.h"
#include "marker/shell/command_panels.h"
#include "marker/shell/hand_placing.h"
#include "marker/shell/panels.h"
#include "platform/ui_test_backend.h"

namespace commandtest {
namespace {

namespace ui = platform::ui;

struct PanelCommands : CommandFixture {
  // A command of no steps, as its button runs it.
  void Exec(const char* keyword) {
    CancelMarkerCommand(p);
    p.steps.MarkerCommandKeyword = keyword;
    p.steps.StepCount = 0;
    ExecuteMarkerCommand(p);
    p.steps.MarkerCommandKeyword.clear();
  }
  bool InStock(int16_t n) {
    const auto& mp = p.pieces.Piece(n);
    return mp.LaidFlag == 0 && mp.PosX == 0 && mp.PosY == 0;
  }
  ui::Form& Panel(int16_t code) {
    marker::shell::RegisterCommandPanels(p);
    marker::shell::ShowSidePanel(p, code);
    return *ui::FindForm(t.ui, marker::shell::SidePanelWindow(code));
  }
};

TEST_F(PanelCommands, ANarrowerFabricSendsThePiecesOutsideItToStock) {
  const int16_t low = LayRectangle(10, 10, 10, 20), high = LayRectangle(30, 60, 10, 20);
  p.pieces.Line(1).LineGarmentCount = 1;
  run->Define("FabricWidth", {{kStepValue, "> 0"}});
  run->Type("-5");  // refused by its rule: the command still waits
  EXPECT_FLOAT_EQ(p.fabric.FabricWidth, 100);
  run->Type("50");
  EXPECT_FLOAT_EQ(p.fabric.FabricWidth, 50);
  EXPECT_EQ(p.pieces.Piece(low).LaidFlag, 1);
  EXPECT_TRUE(InStock(high));
  EXPECT_EQ(p.pieces.MarkerModified, 1);
}

TEST_F(PanelCommands, BedsAreModifiedWithinTheirLimitsAndDeletedTogether) {
  auto& f = p.fabric;
  f.BedCount = 2;
  f.BedLength[1] = 100, f.BedWidth[1] = 50, f.BedLength[2] = 200, f.BedWidth[2] = 60;
  f.TotalBedLength = 300;
  const struct {
    const char *number, *length, *width;
    bool taken;
  } kCases[] = {
      {"2", "150", "70", true},   {"3", "150", "70", false},  {"0", "150", "70", false},
      {"1", "9", "70", false},    {"1", "50", "9", false},    {"1", "99900", "50", false},
  };
  for (const auto& c : kCases) {
    messages.shown.clear();
    const float total = f.TotalBedLength;
    run->Define("ModBedLW", {{kStepValue}, {kStepValue}, {kStepValue}});
    run->Type(c.number), run->Type(c.length), run->Type(c.width);
    EXPECT_EQ(messages.shown.empty(), c.taken) << c.number << " " << c.length << " " << c.width;
    if (!c.taken) {
      EXPECT_EQ(messages.Numbers(), std::vector<int16_t>{marker::words::kMkMsgBedRefused});
      EXPECT_FLOAT_EQ(f.TotalBedLength, total);
    }
  }
  EXPECT_FLOAT_EQ(f.BedLength[2], 150);
  EXPECT_FLOAT_EQ(f.BedWidth[2], 70);
  EXPECT_FLOAT_EQ(f.TotalBedLength, 250);
  Exec("DelBedLW");
  EXPECT_EQ(f.BedCount, 0);
  EXPECT_FLOAT_EQ(f.TotalBedLength, 0);
  EXPECT_FLOAT_EQ(f.BedLength[1], 0);
}

TEST_F(PanelCommands, TheSlantAndTheShrinksTakeTheirValues) {
  run->Define("SlantFabric", {{kStepValue}, {kStepValue, "Integer 0~1"}});
  run->Type("5"), run->Type("1");
  EXPECT_FLOAT_EQ(p.fabric.SlantValue, 5);
  EXPECT_EQ(p.fabric.SlantMode, 1);
  EXPECT_FLOAT_EQ(p.fabric.SlantOffset, 5) << "a slant by length runs that far along the width";
  // Without lines there is nothing to rebuild; the factor stays.
  run->Define("ShrinkLength", {{kStepValue, "> 0", 0, "NoDcAv"}});
  run->Type("1.02");
  EXPECT_FLOAT_EQ(p.fabric.ShrinkFactorX, 1.02f);
  run->Define("ShrinkWidth", {{kStepValue, "> 0", 0, "NoDcAv"}});
  run->Type("0");
  EXPECT_FLOAT_EQ(p.fabric.ShrinkFactorY, 1);
}

TEST_F(PanelCommands, TheContextTextsGoToTheLineTheMarkerAndThePickedPiece) {
  const int16_t n = LayRectangle(10, 10, 10, 20);
  LayRectangle(40, 10, 10, 20);
  p.pieces.CurrentStyleCode = 1;
  run->Define("Style", {{kStepText}});
  run->Type("Summer");
  EXPECT_EQ(p.pieces.Line(1).LineStyleName, "Summer");
  p.pieces.MarkerModified = 0;
  run->Define("Label", {{kStepText}});
  run->Type("Order 7");
  EXPECT_EQ(p.pieces.MarkerLabel, "Order 7");
  EXPECT_EQ(p.pieces.MarkerModified, 1) << "a new label is saved";
  const struct {
    const char* keyword;
    marker::files::LabelRecord marker::files::MarkerPiece::*label;
  } kTexts[] = {{"PcsName", &marker::files::MarkerPiece::NameLabel},
                {"PcsSubName", &marker::files::MarkerPiece::CategoryLabel},
                {"PcsAnnotation", &marker::files::MarkerPiece::AnnotationLabel}};
  for (const auto& c : kTexts) {
    p.pieces.MarkerModified = 0;
    run->Define(c.keyword, {{kStepPiece}, {kStepText}});
    run->Click(15, 15);
    run->Type(std::string("t ") + c.keyword);
    EXPECT_EQ(p.pieces.MarkerModified, 1) << c.keyword;
    EXPECT_EQ((p.pieces.Piece(n).*c.label).Text, std::string("t ") + c.keyword);
    EXPECT_TRUE((p.pieces.Piece(2).*c.label).Text.empty()) << "only the picked piece";
  }
}

TEST_F(PanelCommands, MarkNotchesFromTheCopyPanelLeaveTheNcNotchesAlone) {
  InstallWords('e');
  ui::Form& copy = Panel(2400);
  ui::test::Click(t.ui, copy.Get("NocDepth"));
  run->Type("2.5");
  EXPECT_FLOAT_EQ(p.values.MarkNotchDepth, 2.5f);
  EXPECT_EQ(copy.Get("NocDepth").caption, "Depth= 2.5");
  ui::test::Click(t.ui, copy.Get("NocWidth"));
  run->Type("1.5");
  EXPECT_FLOAT_EQ(p.values.MarkNotchWidth, 1.5f);
  EXPECT_EQ(copy.Get("NocWidth").caption, "Width= 1.5");
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_FLOAT_EQ(p.output.Nc.NcNotchDepth, 0);
  // Started by the NC window, even with the copy panel open, the NC notch
  // takes the size; so it does from anywhere else.
  run->Define("NocDepth", {{kStepValue}});
  p.steps.StartedByNcWindow = 1;
  run->Type("9");
  EXPECT_FLOAT_EQ(p.output.Nc.NcNotchDepth, 9);
  int16_t none = 0;
  marker::shell::ShowSidePanel(p, none);
  run->Define("NocWidth", {{kStepValue}});
  run->Type("4");
  EXPECT_FLOAT_EQ(p.output.Nc.NcNotchWidth, 4);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_FLOAT_EQ(p.values.MarkNotchDepth, 2.5f);
  EXPECT_FLOAT_EQ(p.values.MarkNotchWidth, 1.5f);
}

TEST_F(PanelCommands, IntervalsRunAlongTheOutlineAndAnglesStandAtTheMiddlePick) {
  InstallWords('e');
  LayRectangle(10, 10, 10, 20);
  ui::Form& measure = Panel(2800);
  // From the lower left corner forward to the upper right: 10 + 20.
  run->Define("MeaItv", {{kStepPoint}, {kStepPoint}});
  run->Click(10.4f, 10.3f), run->Click(19.6f, 29.5f);
  EXPECT_FLOAT_EQ(p.values.MeasuredInterval, 30);
  EXPECT_EQ(measure.Get("DspMeasure").caption, "30");
  // One more interval adds up: from the upper right forward to the upper left.
  run->Define("MeaAddItv", {{kStepPoint}, {kStepPoint}});
  run->Click(20, 30), run->Click(10, 30);
  EXPECT_FLOAT_EQ(p.values.MeasuredInterval, 40);
  // Two neighbouring corners clicked against the outline's order: their side,
  // the shorter way, not the 50 round the rest.
  run->Define("MeaItv", {{kStepPoint}, {kStepPoint}});
  run->Click(10, 30), run->Click(20, 30);
  EXPECT_FLOAT_EQ(p.values.MeasuredInterval, 10);
  // Backward round the closing point: from the upper left to the lower right.
  run->Define("MeaItv", {{kStepPoint}, {kStepPoint}});
  run->Click(10, 30), run->Click(20, 10);
  EXPECT_FLOAT_EQ(p.values.MeasuredInterval, 30);
  run->Define("MeaAng", {{kStepPoint}, {kStepPoint}, {kStepPoint}});
  run->Click(0, 50), run->Click(10, 50), run->Click(10, 60);
  EXPECT_EQ(measure.Get("DspMeasure").caption, "90");
  run->Define("MeaAng", {{kStepPoint}, {kStepPoint}, {kStepPoint}});
  run->Click(0, 50), run->Click(10, 50), run->Click(20, 60);
  EXPECT_EQ(measure.Get("DspMeasure").caption, "135");
  p.measures.Mode[1] = 1;
  Exec("ScrAllMeas");
  EXPECT_EQ(p.measures.Mode[1], 0);
}

TEST_F(PanelCommands, AGroupIsPickedMadeMovedAndSentBackToStock) {
  const int16_t a = LayRectangle(10, 10, 10, 10), b = LayRectangle(30, 10, 10, 10);
  LayRectangle(60, 10, 10, 10);
  run->Define("StartRangeGp", {{kStepPiece}}, 1);
  run->Click(15, 15), run->Click(35, 15), run->Click(35, 15);
  ASSERT_EQ(p.selection.Count, 2) << "a piece is picked once";
  EXPECT_EQ(p.selection.Pieces[1], a);
  EXPECT_EQ(p.selection.Pieces[2], b);
  run->Click(90, 90);  // no piece: the picking ends
  EXPECT_TRUE(p.steps.MarkerCommandKeyword.empty());
  Exec("EndRangeGp");
  EXPECT_EQ(p.ranges.Count, 1);
  // The group's centre (25, 15) goes to the click.
  run->Define("MoveGp", {{kStepPoint, "", marker::shell::kMoveGroupCode}});
  run->Click(25, 45);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_FLOAT_EQ(p.pieces.Piece(a).PosX, 10);
  EXPECT_FLOAT_EQ(p.pieces.Piece(a).PosY, 40);
  EXPECT_FLOAT_EQ(p.pieces.Piece(b).PosY, 40);
  EXPECT_EQ(p.selection.Count, 0);
  // Out of the group: both to stock, an undo step each.
  p.selection.Count = 2, p.selection.Pieces[1] = a, p.selection.Pieces[2] = b;
  Exec("OutGp");
  EXPECT_TRUE(InStock(a));
  EXPECT_TRUE(InStock(b));
  EXPECT_EQ(p.pieces.Piece(3).LaidFlag, 1);
  EXPECT_EQ(p.placing.Undo.StepsBack, 2);
  EXPECT_EQ(p.pieces.CurrentMarkerPiece, 0) << "no piece stays picked";
  Exec("ReleaseGp");
  EXPECT_EQ(p.ranges.Count, 0);
}

TEST_F(PanelCommands, ASlidGroupStopsAtThePieceInItsWay) {
  const int16_t a = LayRectangle(50, 10, 10, 10), b = LayRectangle(62, 10, 10, 10);
  LayRectangle(20, 5, 10, 30);
  p.selection.Count = 2, p.selection.Pieces[1] = a, p.selection.Pieces[2] = b;
  run->Define("SlideGp", {{kStepPoint, "", marker::shell::kSlideGroupCode}});
  run->Click(0, 15);
  EXPECT_NEAR(p.pieces.Piece(a).PosX, 30, 0.01);
  EXPECT_NEAR(p.pieces.Piece(b).PosX, 42, 0.01);
  EXPECT_EQ(p.pieces.Piece(a).LaidFlag, 1) << "the group lies on the fabric again";
  // A group of one piece slides as well, up to the piece it left behind.
  p.selection.Count = 1, p.selection.Pieces[1] = b;
  run->Define("SlideGp", {{kStepPoint, "", marker::shell::kSlideGroupCode}});
  run->Click(0, 15);
  EXPECT_NEAR(p.pieces.Piece(b).PosX, 40, 0.01);
  // Without a group a slide changes nothing.
  p.selection.Count = 0;
  p.pieces.MarkerModified = 0;
  run->Define("SlideGp", {{kStepPoint, "", marker::shell::kSlideGroupCode}});
  run->Click(0, 15);
  EXPECT_EQ(p.pieces.MarkerModified, 0);
}

TEST_F(PanelCommands, RepeatLaysTheNextGarmentBesideTheGroup) {
  // Two garments of two pieces: pieces 3 and 4 are the second garment.
  for (int16_t k = 0; k < 4; ++k) LayRectangle(0, 0, 10, 10);
  auto& m = p.pieces;
  m.Line(1).LinePieceCount = 2, m.Line(1).LineGarmentCount = 2;
  for (int16_t n = 3; n <= 4; ++n) m.Piece(n).LaidFlag = 0, m.Piece(n).PosX = m.Piece(n).PosY = 0;
  m.Piece(1).PosX = 10, m.Piece(1).PosY = 10, m.Piece(2).PosX = 25, m.Piece(2).PosY = 10;
  for (int16_t n = 1; n <= 4; ++n) marker::placement::PlacePieceGeometry(p, n);
  m.SlotStock(1, 1) = m.SlotStock(2, 1) = 1;
  p.selection.Count = 2, p.selection.Pieces[1] = 1, p.selection.Pieces[2] = 2;
  Exec("RepeatGp");
  EXPECT_FLOAT_EQ(m.Piece(3).PosX, 35);  // one group length (25) further
  EXPECT_FLOAT_EQ(m.Piece(4).PosX, 50);
  EXPECT_FLOAT_EQ(m.Piece(4).PosY, 10);
  EXPECT_EQ(m.Piece(3).LaidFlag, 1);
  EXPECT_EQ(m.SlotStock(1, 1), 0);
  EXPECT_EQ(p.selection.Count, 0);
  EXPECT_EQ(p.placing.Undo.UndoPosition, 0);
}

TEST_F(PanelCommands, TheMatchPicksBecomeAGroupListedAndCleared) {
  InstallWords('e');
  const int16_t a = LayRectangle(10, 10, 10, 10), b = LayRectangle(30, 15, 10, 10);
  ui::Form& lattice = Panel(2300);
  ui::SetListIndex(t.ui, lattice.Get("FirstCmb"), 1);
  ui::SetListIndex(t.ui, lattice.Get("OtherCmb"), 0);
  auto& t2 = p.match;
  t2.PickCount = 2, t2.PickPiece[1] = a, t2.PickPiece[2] = b;
  Exec("FixMatch");
  ASSERT_EQ(t2.GroupCount, 1);
  EXPECT_EQ(t2.PickCount, 0);
  EXPECT_EQ(t2.CodeValue[1], 1 * 100 + 2);
  EXPECT_EQ(t2.Mode[1], 1 * 3 + 0 + 1);
  EXPECT_EQ(t2.EntrySlot[1], 1);
  EXPECT_EQ(t2.EntrySlot[2], 2);
  // Offsets from the reference piece on every line of the garment.
  EXPECT_FLOAT_EQ(t2.RefDx[2 * marker::command::kMatchLines + 1], 20);
  EXPECT_FLOAT_EQ(t2.RefDy[2 * marker::command::kMatchLines + 1], 5);
  EXPECT_FLOAT_EQ(t2.RefDx[1 * marker::command::kMatchLines + 1], 0);
  Exec("InfoMatch");
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0], std::make_pair(marker::words::kMkMsgMatchGroups, std::string()));
  // One pick is no group.
  t2.PickCount = 1;
  Exec("FixMatch");
  EXPECT_EQ(t2.GroupCount, 1);
  Exec("ClearMatch");
  EXPECT_EQ(t2.GroupCount, 0);
  EXPECT_TRUE(InStock(a));
  messages.shown.clear();
  Exec("InfoMatch");
  EXPECT_EQ(messages.Numbers(), std::vector<int16_t>{marker::words::kMkMsgNoMatchGroup});
}

}  // namespace
}  // namespace commandtest

namespace commandtest {
namespace {

using GroupTurns = PanelCommands;

TEST_F(GroupTurns, TheToolTurnsAndMirrorsAMovingGroupAboutItsCentre) {
  const int16_t a = LayRectangle(10, 10, 10, 10), b = LayRectangle(30, 10, 10, 10);
  auto select = [&] { p.selection.Count = 2, p.selection.Pieces[1] = a, p.selection.Pieces[2] = b; };
  select();
  run->Define("MoveGp", {{kStepPoint, "", marker::shell::kMoveGroupCode}});
  // The group's centre is (25, 15): a half turn swaps the reference points round it.
  int16_t code = 21;
  marker::shell::ActRtMr(p, code);
  auto& m = p.pieces;
  EXPECT_FLOAT_EQ(m.Piece(a).PieceAngle, 180);
  EXPECT_NEAR(m.Piece(a).PosX, 40, 1e-4);
  EXPECT_NEAR(m.Piece(a).PosY, 20, 1e-4);
  EXPECT_NEAR(m.Piece(b).PosX, 20, 1e-4);
  // Setting 90 turns the group by 90 from its first piece's 180.
  code = 2;
  marker::shell::ActRtMr(p, code);
  EXPECT_FLOAT_EQ(m.Piece(a).PieceAngle, 90);
  EXPECT_FLOAT_EQ(m.Piece(b).PieceAngle, 90);
  // Mirror state 1 at angle 90: flags 0 -> 1, the offset's part across the line turns.
  const float bx = m.Piece(b).PosX - 25, by = m.Piece(b).PosY - 15;
  code = 12;
  marker::shell::ActRtMr(p, code);
  EXPECT_EQ(m.Piece(b).MirrorFlags, 1);
  EXPECT_NEAR(m.Piece(b).PosX - 25, -bx, 1e-3);
  EXPECT_NEAR(m.Piece(b).PosY - 15, by, 1e-3);
  // The same mirror again takes its own flag back to 0 with no half turn.
  code = 12;
  marker::shell::ActRtMr(p, code);
  EXPECT_EQ(m.Piece(b).MirrorFlags, 0);
  EXPECT_FLOAT_EQ(m.Piece(b).PieceAngle, 90);
  // "Fix All" refuses every turn.
  p.shell.settings.FixDirection = 360;
  code = 21;
  marker::shell::ActRtMr(p, code);
  EXPECT_FLOAT_EQ(m.Piece(a).PieceAngle, 90);
  // Outside its command a group does not turn.
  p.shell.settings.FixDirection = 0;
  EndMarkerCommand(p);
  select();
  marker::shell::ActRtMr(p, code);
  EXPECT_FLOAT_EQ(m.Piece(a).PieceAngle, 90);
}

}  // namespace
}  // namespace commandtest
