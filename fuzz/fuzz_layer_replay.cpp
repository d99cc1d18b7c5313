// fuzz: a layer journal replayed from the input: Layer8.Mac laid on the
// drive and rebuilt by ReplayLayerMacro with the drafting executors, the
// curve, text, dimension and hatch commands, the piece, piece modify and
// translation executors and the workspace selection, as a regrade does for
// one size.
#include "cad/drafting/curve_edits.h"
#include "cad/drafting/curve_window.h"
#include "cad/drafting/dimensions.h"
#include "cad/drafting/drafting.h"
#include "cad/drafting/executor_frame.h"
#include "cad/drafting/hatches.h"
#include "cad/drafting/texts.h"
#include "cad/grading/replay.h"
#include "cad/pieces/modify_form.h"
#include "cad/pieces/piece_commands.h"
#include "cad/pieces/piece_modify.h"
#include "cad/pieces/piece_notches.h"
#include "cad/store/element_store.h"
#include "cad/store/layers.h"
#include "cad/translate/translate.h"
#include "cad/workspace/workspace.h"
#include "fuzz/fuzz_drive.h"
#include "geometry/tools_implementation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static vorlix::ToolsImplementation tools;
  protamsu::fuzz::Put(tamsu::store::LayerMacroFile(8), protamsu::fuzz::Bytes(data, size));
  auto p = protamsu::fuzz::NewProgram();
  p->tools = &tools;
  tamsu::store::ResetElementStore(*p, 0);
  p->layers.CurrentLayer = 8;
  auto& t = p->sizeTable;
  t.SizeCount = 2;
  t.CodeCount = 1;
  t.CodeNames = {"A"};
  t.SizeNames = {"S", "M"};
  t.Value(1, 1) = 10;
  t.Value(1, 2) = 20;
  t.CurrentSize = t.BaseSize = 2;
  tamsu::drafting::RegisterExecutors(*p);
  tamsu::drafting::RegisterDrawers(*p);
  tamsu::grading::RegisterReplayRecords(*p);
  tamsu::workspace::RegisterWorkspace(*p);
  tamsu::drafting::RegisterCurveWindow(*p);
  tamsu::drafting::RegisterCurveEdits(*p);
  tamsu::pieces::RegisterPieceCommands(*p);  // the piece executor and its records -10, -22, 7, 9, 10
  tamsu::translate::RegisterTranslationCommands(*p);
  tamsu::pieces::RegisterModifyCommands(*p);  // the modify executor and its records -9, -71, -77, -78
  tamsu::pieces::RegisterModifyStepOps(*p);
  tamsu::pieces::RegisterNotchRecords(*p);
  tamsu::drafting::RegisterTextRecords(*p);
  tamsu::drafting::RegisterDimensionRecords(*p);
  tamsu::drafting::RegisterHatchRecords(*p);
  p->command.BusyMode = tamsu::command::kBusyReplay;
  tamsu::grading::ReplayLayerMacro(*p);
  return 0;
}
