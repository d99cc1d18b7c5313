// fuzz: a layer journal replayed from the input: Layer8.Mac laid on the
// drive and rebuilt by ReplayLayerMacro with the drafting executors, the
// curve, text, dimension and hatch commands, the piece, piece modify and
// translation executors, the seam, notch and symbol commands, the dart
// executor, the grade data of digitized points and the workspace selection,
// as a regrade does for one size. One Program for the run, emptied as New empties it at the end
// of every input (fuzz_drive.h).
#include "cad/darts/darts.h"
#include "cad/digitizer/digitizer.h"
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
#include "cad/seams/seams.h"
#include "cad/seams/symbols.h"
#include "cad/store/element_store.h"
#include "cad/store/layers.h"
#include "cad/translate/molds.h"
#include "cad/translate/translate.h"
#include "cad/workspace/conversion/conversion.h"
#include "cad/workspace/workspace.h"
#include "fuzz/fuzz_drive.h"
#include "geometry/tools_implementation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static vorlix::ToolsImplementation tools;
  const protamsu::fuzz::DrawingInput input = protamsu::fuzz::DrawingProgram([](tamsu::Program& q) {
    q.tools = &tools;
    tamsu::store::ResetElementStore(q, 0);
    q.layers.CurrentLayer = 8;
    tamsu::drafting::RegisterExecutors(q);
    tamsu::drafting::RegisterDrawers(q);
    tamsu::grading::RegisterReplayRecords(q);
    tamsu::digitizer::RegisterGradeDataRecords(q);  // -90 to -93
    tamsu::digitizer::RegisterDigitizeCommands(q);  // the digitizing blocks and 206
    tamsu::workspace::RegisterWorkspace(q);
    tamsu::workspace::RegisterConversionCommands(q);  // -80, the transforms and conversions
    tamsu::drafting::RegisterCurveWindow(q);
    tamsu::drafting::RegisterCurveEdits(q);
    tamsu::pieces::RegisterPieceCommands(q);  // the piece executor and its records -10, -22, 7, 9, 10
    tamsu::translate::RegisterTranslationCommands(q);
    tamsu::translate::RegisterMoldCommands(q);  // the mold executor and -38
    tamsu::pieces::RegisterModifyCommands(q);  // the modify executor and its records -9, -71, -77, -78
    tamsu::pieces::RegisterModifyStepOps(q);
    tamsu::pieces::RegisterNotchRecords(q);
    tamsu::drafting::RegisterTextRecords(q);
    tamsu::drafting::RegisterDimensionRecords(q);
    tamsu::drafting::RegisterHatchRecords(q);
    tamsu::seams::RegisterSeamCommands(q);  // after grading's records: the seam, notch and trim commands, -32, -34, -16, -72, 11
    tamsu::darts::RegisterDartCommands(q);
    tamsu::seams::RegisterSymbolRecords(q);  // -46, -47, -75, -76
  });
  tamsu::Program& p = input.p;
  // New keeps the text store's count: the texts of every input would take
  // new records after the last input's, and the kept texts grow without end
  // (libFuzzer takes that for a leak and searches the heap again). Every
  // input numbers its texts from 1, as in a started program.
  p.geomutil.Texts.TextStoreCount = 0;
  p.translate.Molds = {};  // cuts left by an input without its KeepInnerPart
  // New keeps the size table: a fresh one for every input.
  auto& t = p.sizeTable;
  t = tamsu::grading::SizeTable{};
  t.SizeCount = 2;
  t.CodeCount = 1;
  t.CodeNames = {"A"};
  t.SizeNames = {"S", "M"};
  t.Value(1, 1) = 10;
  t.Value(1, 2) = 20;
  t.CurrentSize = t.BaseSize = 2;
  // After New, which gave layer 8 a fresh journal: the input is the journal.
  protamsu::fuzz::Put(tamsu::store::LayerMacroFile(8), protamsu::fuzz::Bytes(data, size));
  p.command.BusyMode = tamsu::command::kBusyReplay;
  tamsu::grading::ReplayLayerMacro(p);
  p.command.BusyMode = tamsu::command::kBusyNone;  // as the regrade that started the replay ends it
  protamsu::fuzz::RequireWholeRing(p);
  return 0;
}
