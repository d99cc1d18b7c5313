// Every procedure of a subsystem not built yet answers with message 135
// naming itself, so a user who reaches one sees why nothing happened. Each
// row calls one such body; building its owner replaces the body and removes
// the row.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cad/command/command.h"
#include "cad/command/help.h"
#include "cad/darts/dart_form.h"
#include "cad/darts/darts.h"
#include "cad/files/graph_files.h"
#include "cad/grading/current_size.h"
#include "cad/grading/grading.h"
#include "cad/grading/grade_measure.h"
#include "cad/grading/value_entry.h"
#include "cad/grading/size_grid.h"
#include "cad/grading/size_table.h"
#include "cad/pieces/cut_lines.h"
#include "cad/pieces/modify_form.h"
#include "cad/pieces/piece_commands.h"
#include "cad/plot/print_form.h"
#include "cad/pieces/pieces.h"
#include "cad/program.h"
#include "cad/seams/notch_form.h"
#include "cad/store/digi_lists.h"
#include "cad/shell/aids/input_aids.h"
#include "cad/shell/drawing_area.h"
#include "cad/shell/para_toolbar.h"
#include "cad/shell/toolbars.h"
#include "cad/store/layers.h"
#include "cad/words/messages.h"
#include "platform/ui_model.h"
#include "testing/program_fixture.h"

namespace {

using tamsu::Program;

struct NotBuiltRow {
  std::string_view what;      // the name message 135 shows
  void (*call)(Program& p);   // calls the body with harmless arguments
};

// The curve interlude of a command waiting for its curve.
void Interlude(Program& p, const char* command) {
  p.command.record.CommandName = command;
  tamsu::command::StartCurveInterlude(p);
}

// One row per refusing body, grouped by owner.
const NotBuiltRow kNotBuilt[] = {
    // The set-ups of the curve interlude.
    {"command::SetUpClosedDartCurve", [](Program& p) { Interlude(p, "Dat_ModifyCloseDart"); }},
    {"command::SetUpConnectionCurve", [](Program& p) { Interlude(p, "Dat_ModifyConnPcs"); }},
    {"command::SetUpMultiPieceCurve", [](Program& p) { Interlude(p, "Dat_ModifyConn2PcsDR"); }},
    // pieces: the modify palette's connected-piece buttons.
    {"Dat_ModifyConnPcs", [](Program& p) { tamsu::pieces::PressModifyButton(p, "ModifyConnPcs"); }},
    // darts: the palette's buttons of the commands to come, and their verbs in the executor.
    {"Dat_GatherDart", [](Program& p) { tamsu::darts::PressDartButton(p, "GatherDart"); }},
    {"Dat_SurplusDart", [](Program& p) { tamsu::darts::PressDartButton(p, "SurplusDart"); }},
    {"Dat_ModifyCloseDart", [](Program& p) { tamsu::darts::PressDartButton(p, "ModClosedDart"); }},
    {"Dat_ModifyCloseDarts", [](Program& p) { tamsu::darts::PressDartButton(p, "ModClosedDarts"); }},
    {"Dat_ExpandWidth", [](Program& p) { tamsu::darts::PressDartButton(p, "ExpandWidth"); }},
    {"Dat_ExpandHigh", [](Program& p) { tamsu::darts::PressDartButton(p, "ExpandHigh"); }},
    {"Dat_ExpandLine2", [](Program& p) { tamsu::darts::PressDartButton(p, "ExpandLine"); }},
    {"Dat_ExpandLines2", [](Program& p) { tamsu::darts::PressDartButton(p, "ExpandLines"); }},
    {"Dat_ExpandAverage", [](Program& p) { tamsu::darts::PressDartButton(p, "ExpandAverage"); }},
    {"Dat_ExpandCurve2", [](Program& p) { tamsu::darts::PressDartButton(p, "ExpandCurve"); }},
    {"Dat_ExpandSymbol", [](Program& p) { tamsu::darts::PressDartButton(p, "ExpandSymbol"); }},
    {"Dat_ParallelPleat2", [](Program& p) { tamsu::darts::PressDartButton(p, "ParallelPleat"); }},
    {"Dat_PosPosPleat2", [](Program& p) { tamsu::darts::PressDartButton(p, "PosPosPleat"); }},
    {"Dat_OppositePleat", [](Program& p) { tamsu::darts::PressDartButton(p, "OppositePleat"); }},
    {"Dat_ModifyConnPcsD",
     [](Program& p) {
       p.command.record.CommandName = "Dat_ModifyConnPcsD";
       p.command.record.CommandVerb = "ModifyConnPcsD";
       tamsu::darts::RunDartCommand(p);
     }},
    // seams: the notch palette's buttons of the notch edits.
    {"Noc_OpenDartNotch", [](Program& p) { tamsu::seams::PressNotchButton(p, "OpenDartNotch"); }},
    {"Noc_OpenDart1Notch", [](Program& p) { tamsu::seams::PressNotchButton(p, "OpenDart1Notch"); }},
    {"Noc_CloseEdge", [](Program& p) { tamsu::seams::PressNotchButton(p, "CloseEdge"); }},
    {"Noc_CloseDarts", [](Program& p) { tamsu::seams::PressNotchButton(p, "CloseDarts"); }},
    {"Noc_FoldDart", [](Program& p) { tamsu::seams::PressNotchButton(p, "FoldDart"); }},
    {"Noc_Walks", [](Program& p) { tamsu::seams::PressNotchButton(p, "Walk"); }},
    {"Noc_DelOneNotch", [](Program& p) { tamsu::seams::PressNotchButton(p, "DelOneNotch"); }},
    {"Noc_PcsToSeam", [](Program& p) { tamsu::seams::PressNotchButton(p, "PcsToSeam"); }},
    {"Noc_MoveNotch", [](Program& p) { tamsu::seams::PressNotchButton(p, "MoveNotch"); }},
    {"Noc_MirrorNotch", [](Program& p) { tamsu::seams::PressNotchButton(p, "MirrorNotch"); }},
    {"Noc_SymToNoc", [](Program& p) { tamsu::seams::PressNotchButton(p, "SymToNoc"); }},
    {"Noc_ChnNoc3ToSeam1", [](Program& p) { tamsu::seams::PressNotchButton(p, "ChnNocSeam3"); }},
    {"Noc_ChnNoc13ToSeam1", [](Program& p) { tamsu::seams::PressNotchButton(p, "ChnNocSeam13"); }},
    {"Noc_ChnNoc4ToSeam1", [](Program& p) { tamsu::seams::PressNotchButton(p, "ChnNocSeam4"); }},
    {"Noc_ChnNocTtoI", [](Program& p) { tamsu::seams::PressNotchButton(p, "ChnNocTtoI"); }},
    {"Noc_ChnNocItoT", [](Program& p) { tamsu::seams::PressNotchButton(p, "ChnNocItoT"); }},
    {"Noc_ChnNocUtoI", [](Program& p) { tamsu::seams::PressNotchButton(p, "ChnNocUtoI"); }},
    {"Noc_ChnNocItoU", [](Program& p) { tamsu::seams::PressNotchButton(p, "ChnNocItoU"); }},
    // store: the lists of a digitized piece, which its redraw collects.
    {"store::CollectDigiPieceOutline", [](Program& p) { tamsu::store::CollectDigiPieceOutline(p, 0); }},
    // An entry operation no subsystem registered.
    {"command::RunStepOperation 94",
     [](Program& p) {
       auto& r = p.command.record;
       r.StepCount = 1;
       r.CurrentStep = 1;
       r.StepOps[0] = 94;
       tamsu::command::RunStepOperation(p);
     }},
    // The value-entry window of the typed-value step operations.
    // plot: the size table on the printer and as a .csv file.
    {"plot::PrintSizeTable", [](Program& p) { tamsu::plot::PrintSizeTable(p); }},
    {"plot::ExportSizeTable", [](Program& p) { tamsu::plot::ExportSizeTable(p); }},
    {"shell::EnterFrm", [](Program& p) { tamsu::grading::ShowValueEntryForm(p, 1); }},
};

void PrintTo(const NotBuiltRow& row, std::ostream* out) { *out << row.what; }

// Each row on a fresh program of its own.
struct NotBuilt : protamsu::testing::ProgramFixture, ::testing::WithParamInterface<NotBuiltRow> {};

TEST_P(NotBuilt, EveryRefusingBodyShowsMessage135WithItsName) {
  const NotBuiltRow& row = GetParam();
  if (!row.call) return;
  row.call(p);
  ASSERT_EQ(messages.size(), 1u) << row.what;
  EXPECT_EQ(messages[0], tamsu::words::kMsgNotBuilt) << row.what;
  EXPECT_EQ(messageTexts[0], row.what);
}

INSTANTIATE_TEST_SUITE_P(Bodies, NotBuilt, ::testing::ValuesIn(kNotBuilt),
                         [](const ::testing::TestParamInfo<NotBuiltRow>& info) {
                           std::string name;
                           for (char ch : info.param.what)
                             name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return name;
                         });

}  // namespace
