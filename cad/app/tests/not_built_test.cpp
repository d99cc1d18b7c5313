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
#include "cad/digitizer/digitizer.h"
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
#include "cad/pieces/pieces.h"
#include "cad/program.h"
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

// One row per refusing body, grouped by owner.
const NotBuiltRow kNotBuilt[] = {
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
