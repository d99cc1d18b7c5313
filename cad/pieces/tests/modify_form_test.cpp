// The modify palette: every button starts its command with its steps on the
// current piece, seam mode gives the first control-point step the seam's
// entry operation, the connected-piece buttons refuse, the options and the
// compare-size list do nothing while the palette is being activated.
#include "cad/pieces/modify_form.h"
#include "cad/pieces/piece_commands.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/command/executors.h"
#include "cad/command/stepops/step_ops.h"
#include "cad/pieces/piece_modify.h"
#include "cad/store/chains.h"
#include "cad/store/layers.h"
#include "cad/pieces/piece_select.h"
#include "common/vb_text_file.h"
#include "cad/pieces/tests/piece_builder.h"
#include "cad/words/messages.h"
#include "platform/ui_model.h"

namespace {

using namespace tamsu;
namespace ui = platform::ui;

struct ModifyFormTest : piecetest::PieceTest {
  void SetUp() override {
    PieceTest::SetUp();
    pieces::RegisterModifyPalette(p);
    piece = Piece({{0, 0}, {10, 0}, {10, 10}, {0, 0}});
    Reselect();
  }
  // The piece current again (the selection command releases it at its start).
  void Reselect() {
    p.store.CurrentObject = piece;
    store::LoadCurveToTempPoints(p, piece);
  }
  int16_t piece = 0;
  // The entry operation `code` of a first step.
  void Op(int16_t code) {
    auto& r = p.command.record;
    r.StepCount = 1;
    r.CurrentStep = 1;
    r.StepOps[0] = code;
    command::RunStepOperation(p);
  }
  ui::Form& Form() {
    ui::Form& f = ui::Load(t.ui, pieces::kModifyForm);
    ui::Show(t.ui, f);
    return f;
  }
};

TEST_F(ModifyFormTest, EveryButtonStartsItsCommandOnTheCurrentPiece) {
  ui::Form& f = Form();
  for (const drafting::PaletteButton& b : pieces::ModifyPalette()) {
    ASSERT_NE(f.Find(b.control), nullptr) << b.control;
    messages.clear();
    Reselect();
    if (f.Get(b.control).visible) ui::UserClick(t.ui, f.Get(b.control));
    else pieces::PressModifyButton(p, b.control);  // BendCorner, for the other commands' use
    const auto& r = p.command.record;
    EXPECT_EQ(r.CommandName, b.command) << b.control;
    EXPECT_EQ(r.StepCount, drafting::StepCountOf(b)) << b.control;
    EXPECT_EQ(r.RepeatStep, b.repeat) << b.control;
    EXPECT_EQ(r.CurrentStep, 1) << b.control;
    EXPECT_TRUE(messages.empty()) << b.control;
    // The selection needs none of its own; the others want the piece, here already current.
    EXPECT_EQ(r.PreselectKind, b.control == "SelPcs" ? 0 : 6) << b.control;
  }
}

TEST_F(ModifyFormTest, SeamModeGivesTheFirstControlPointStepTheSeamOperation) {
  const struct {
    const char* control;
    int16_t piece, seam;
  } kCases[] = {
      {"MovePt", 0, -53}, {"DirectMove", 0, -53}, {"AlterVtx", 0, -53}, {"Bend", 0, -53},
      {"ResetGrd", 0, -53}, {"MoveUsCoPt", -55, -54}, {"XGrd", 0, 0},
  };
  for (int16_t seam : {0, 1}) {
    pieces::SetModifySeamOption(p, seam);
    for (const auto& c : kCases) {
      pieces::PressModifyButton(p, c.control);
      EXPECT_EQ(p.command.record.StepOps[0], seam ? c.seam : c.piece) << c.control << " " << seam;
    }
  }
  EXPECT_EQ(p.command.record.StepOps[2], 0) << "only the first step";
}

TEST_F(ModifyFormTest, InsertedPointsAreMovedNextOnTheChainBeingEdited) {
  pieces::RegisterModifyCommands(p);
  command::RegisterExecutor(p, command::ExecutorId::RunPcsModifyCommand,
                            [](Program& q) { q.command.record.CommandDone = 1; });
  for (int16_t seam : {0, 1}) {
    p.command.AutoCurveMode = 1 - seam;  // the automatic curve has no say
    pieces::SetModifySeamOption(p, seam);
    pieces::PressModifyButton(p, "IsrCtrlsPt");
    p.command.record.CommandDone = 1;
    command::ClearCommand(p);
    const auto& r = p.command.record;
    EXPECT_EQ(r.CommandName, "Mod_MovePt") << seam;
    EXPECT_EQ(r.StepOps[0], seam ? -53 : 0) << seam;
  }
}

TEST_F(ModifyFormTest, TheSeamCheckFallsBackToTheOutlineOnAPieceWithoutSeam) {
  pieces::RegisterModifyStepOps(p);
  ui::Form& f = Form();
  pieces::SetModifySeamOption(p, 1);
  ASSERT_EQ(f.Get("ModSti").value, 1);
  Op(-53);
  EXPECT_EQ(p.pieces.ModifySeamOption, 0);
  EXPECT_EQ(f.Get("ModPat").value, 1);
  EXPECT_EQ(p.drawing.TempPoints.Count, 4) << "the outline's points stay";
  // With a seam the seam's control points come.
  const int16_t h = Piece({{0, 0}, {10, 0}, {10, 10}, {0, 0}}, {{1, 1}, {9, 1}, {9, 9}, {1, 8}, {1, 1}});
  p.store.CurrentObject = h;
  pieces::SetModifySeamOption(p, 1);
  Op(-54);
  EXPECT_EQ(p.pieces.ModifySeamOption, 1);
  EXPECT_EQ(p.drawing.TempPoints.Count, 5);
  EXPECT_EQ(p.drawing.TempPoints.X[2], 9);
}

TEST_F(ModifyFormTest, MarkingARunTakesTheWholeChainForOnePoint) {
  pieces::RegisterModifyStepOps(p);
  const auto& t = p.drawing.TempPoints;
  auto& in = p.command.input;
  in.StepElement[0] = 3, in.StepElement[1] = 2;
  Op(-71);
  EXPECT_EQ(p.redraw.MarkedRanges, (std::array<int16_t, 4>{t.VertexElement[2], t.VertexElement[3], 0, 0}));
  in.StepElement[0] = in.StepElement[1] = 2;
  Op(-71);
  EXPECT_EQ(p.redraw.MarkedRanges, (std::array<int16_t, 4>{t.VertexElement[1], t.VertexElement[4], 0, 0}));
  Op(-70);
  EXPECT_EQ(p.redraw.MarkedRanges, (std::array<int16_t, 4>{}));
}

TEST_F(ModifyFormTest, InSeamModeTheSeamLineIsEditedAndTheRecordSaysSo) {
  command::SelectLayer(p, 8, 0);
  p.command.MacroLayer = 8;
  const int16_t h = Piece({{0, 0}, {10, 0}, {10, 10}, {0, 0}}, {{1, 1}, {9, 1}, {9, 9}, {1, 8}, {1, 1}});
  pieces::SetModifySeamOption(p, 1);
  int16_t last = 0;
  pieces::CollectPieceControlPoints(p, last, 0);
  ASSERT_EQ(p.drawing.TempPoints.Count, 5);
  auto& r = p.command.record;
  r.CommandVerb = "MovePt";
  auto& in = p.command.input;
  in.StepElement[0] = 2;
  in.StepX[1] = 8, in.StepY[1] = 2, in.StepSnapKind[1] = 10;
  r.CommandDone = 0;
  pieces::RunPcsModifyCommand(p);
  ASSERT_EQ(r.CommandDone, 1);
  int seam = 0, outline = 0;
  bool moved = false;
  for (int16_t e = p.store.ElemNext[h];; e = p.store.ElemNext[e]) {
    if (p.store.ElemType[e] == store::ElemSeamVertex) ++seam;
    if (p.store.ElemType[e] == store::ElemOutlineVertex) ++outline;
    if (p.store.ElemNumber[e] == 10002) moved = p.store.ElemX[e] == 8 && p.store.ElemY[e] == 2;
    if (e == store::ObjectEnd(p.store, h)) break;
  }
  EXPECT_TRUE(moved);
  EXPECT_EQ(seam, 1 + 4 * 3) << "the seam curve generated, its samples seam vertices";
  EXPECT_EQ(outline, 4) << "the outline stays";
  EXPECT_EQ(p.drawing.TempPoints.Count, 5) << "the seam's points reloaded";
  EXPECT_EQ(p.drawing.TempPoints.VertexNumber[2], 10002);
  EXPECT_EQ(p.command.AutoCurveJournaled, 2);
  std::vector<std::string> lines;
  vb::TextReader f(store::LayerMacroFile(8));
  while (!f.Eof()) lines.push_back(f.LineInput());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "-71,1");
}

// A version-4 drawing numbers every vertex of a piece from one counter; an
// insert or a delete in the outline moves the numbers after it.
TEST_F(ModifyFormTest, Version4InsertsAndDeletesRenumberThePieceAfterTheOutline) {
  p.files.GraphFileVersion = 4;
  const int16_t h = Piece({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, {{1, 1}, {9, 1}});
  const int16_t s1 = store::ServiceElement(p.store, h, 1);
  const auto numbers = [&] {
    std::vector<int16_t> out;
    for (int16_t e = store::ServiceElement(p.store, h, 4);;) {
      e = p.store.ElemNext[e];
      if (p.store.ElemNumber[e] != 0) out.push_back(p.store.ElemNumber[e]);
      if (e == store::ObjectEnd(p.store, h)) break;
    }
    return out;
  };
  // The seam continues the outline's numbers; the counter is the highest.
  int16_t n = 6;
  for (int16_t e = store::SectionEnd(p.store, h, 1);;) {
    e = p.store.ElemNext[e];
    p.store.ElemNumber[e] = n++;
    if (e == store::ObjectEnd(p.store, h)) break;
  }
  p.store.ElemNumber[s1] = 7;
  store::LoadCurveToTempPoints(p, h);
  for (int16_t k = 1; k <= 5; ++k) p.drawing.TempPoints.PenCode[k] = 2;
  auto& r = p.command.record;
  auto& in = p.command.input;
  // The counter stands on no control point: the numbering is not sequential.
  EXPECT_FALSE(pieces::NumberingIsSequential(p));
  p.store.ElemNumber[s1] = 5;
  EXPECT_TRUE(pieces::NumberingIsSequential(p));
  r.CommandVerb = "IsrCtrlPt";
  in.StepElement[0] = 2, in.StepElement[1] = 3;
  in.StepX[2] = 12, in.StepY[2] = 5, in.StepSnapKind[2] = 10;
  pieces::RunPcsModifyCommand(p);
  EXPECT_EQ(numbers(), (std::vector<int16_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(p.store.ElemNumber[s1], 6);
  r.CommandVerb = "DelCtrlPt";
  in.StepElement[0] = 3;
  pieces::RunPcsModifyCommand(p);
  EXPECT_EQ(numbers(), (std::vector<int16_t>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(p.store.ElemNumber[s1], 5);
}

TEST_F(ModifyFormTest, APieceWithoutSectionCountRegeneratesWithTheDefault) {
  const int16_t h = Piece({{0, 0}, {10, 0}, {15, 5}, {10, 10}, {0, 10}, {0, 0}});
  p.store.ElemValue[h] = 0;  // an old drawing's header without a count
  store::LoadCurveToTempPoints(p, h);
  p.settings.CurveSectionCount = 0;
  auto& t = p.drawing.TempPoints;
  for (int16_t k : {1, 2, 4, 5, 6}) t.PenCode[k] = 2;
  auto& r = p.command.record;
  auto& in = p.command.input;
  r.CommandVerb = "MovePt";
  in.StepElement[0] = 3;
  in.StepX[1] = 16, in.StepY[1] = 6, in.StepSnapKind[1] = 10;
  pieces::RunPcsModifyCommand(p);
  ASSERT_EQ(r.CommandDone, 1);
  int vertices = 0;
  for (int16_t e = store::ServiceElement(p.store, h, 4); e != store::SectionEnd(p.store, h, 1); e = p.store.ElemNext[e])
    ++vertices;
  EXPECT_EQ(vertices, 6 + 2 * (p.settings.DefaultSectionCount - 1)) << "the curve's two spans sampled by the default";
}

TEST_F(ModifyFormTest, BendCornerHasItsOwnPrompts) {
  pieces::PressModifyButton(p, "BendCorner");
  const auto& r = p.command.record;
  EXPECT_EQ(r.CommandName, "Mod_BendCorner");
  EXPECT_EQ(r.StepPrompts[0], "Input Length Between Corner and Bend");
  EXPECT_EQ(r.StepPrompts[1], "Select Corner Pt");
}

// Each connected-piece button starts its dart command: three steps a piece
// (the piece, its two control points), the curve after the last, the
// control points' seam check in seam mode only.
TEST_F(ModifyFormTest, ConnectedPieceButtonsStartTheirDartCommands) {
  pieces::RegisterPieceCommands(p);  // the piece picks' -61, -62
  ui::Form& f = Form();
  const struct {
    const char* control;
    const char* command;
    int16_t steps;
  } kButtons[] = {
      {"ModifyConnPcs", "Dat_ModifyConnPcs", 6},       {"ModifyConnPcsD", "Dat_ModifyConnPcsD", 6},
      {"ModifyConnPcsR", "Dat_ModifyConnPcsR1", 6},    {"ModifyUsCoConn", "Dat_ModifyUsCoConn", 6},
      {"ModifyConn2PcsDR", "Dat_ModifyConn2PcsDR", 6}, {"ModifyConn3PcsDR", "Dat_ModifyConn3PcsDR", 9},
      {"ModifyConn4PcsDR", "Dat_ModifyConn4PcsDR", 12},
  };
  for (const int16_t seam : {0, 1}) {
    p.pieces.ModifySeamOption = seam;
    for (const auto& b : kButtons) {
      SCOPED_TRACE(std::string(b.control) + (seam ? " seam" : ""));
      messages.clear();
      ASSERT_NE(f.Find(b.control), nullptr);
      ui::UserClick(t.ui, f.Get(b.control));
      const auto& r = p.command.record;
      EXPECT_EQ(messages, std::vector<int16_t>{});
      EXPECT_EQ(r.CommandName, b.command);
      ASSERT_EQ(r.StepCount, b.steps);
      for (int16_t k = 0; k < b.steps; ++k) {
        EXPECT_EQ(r.StepKinds[k], k % 3 == 0 ? command::kStepPieceSelection : command::kStepControlPoint) << k;
        EXPECT_EQ(r.StepOps[k], k % 3 == 1 && seam ? -53 : k % 3 == 0 ? (k == 0 && b.command == std::string("Dat_ModifyUsCoConn") ? -62 : -61) : 0) << k;
      }
      EXPECT_EQ(r.StepPickModes[b.steps - 1], "Create Curve");
      EXPECT_EQ(r.StepChecks[b.steps - 1], "Not Same Prev. Sel.");
      command::ClearCommand(p);
    }
  }
}

TEST_F(ModifyFormTest, OptionsAndTheSizeListFollowClicksButNotTheActivation) {
  p.sizeTable.SizeNames = {"S", "M", "L"};
  p.sizeTable.SizeCount = 3;
  p.sizeTable.CurrentSize = 2;
  ui::Form& f = Form();
  EXPECT_EQ(f.Get("ModPat").value, 1);
  ASSERT_EQ(f.Get("MoveUsCoCbx").items.size(), 3u);
  EXPECT_EQ(p.sizeTable.CompareSize, 2) << "no compare size chosen: the current one";
  EXPECT_EQ(f.Get("MoveUsCoCbx").listIndex, 1);
  ui::SetValue(t.ui, f.Get("ModSti"), 1);
  EXPECT_EQ(p.pieces.ModifySeamOption, 1);
  ui::SetListIndex(t.ui, f.Get("MoveUsCoCbx"), 2);
  EXPECT_EQ(p.sizeTable.CompareSize, 3);
  // While the palette is activated its controls' clicks change nothing.
  p.pieces.FormActivating = 1;
  ui::SetValue(t.ui, f.Get("ModPat"), 1);
  ui::SetListIndex(t.ui, f.Get("MoveUsCoCbx"), 0);
  EXPECT_EQ(p.pieces.ModifySeamOption, 1);
  EXPECT_EQ(p.sizeTable.CompareSize, 3);
  p.pieces.FormActivating = 0;
  // With the help window open an option only explains itself.
  p.command.HelpWindowVisible = true;
  ui::SetValue(t.ui, f.Get("ModPat"), 1);
  EXPECT_EQ(p.pieces.ModifySeamOption, 1);
}

TEST_F(ModifyFormTest, TheGroupsOpenOneAtATime) {
  ui::Form& f = Form();
  const float px = ui::kTwipsPerPixel;
  EXPECT_EQ(f.Get("Frame2").height, 87 * px);
  ui::UserClick(t.ui, f.Get("Frame1"));
  EXPECT_EQ(f.Get("Frame2").height, 19 * px);
  EXPECT_EQ(f.Get("Frame1").height, 181 * px);
  EXPECT_EQ(f.Get("Frame1").top, f.Get("Frame2").top + 25 * px);
}

}  // namespace
