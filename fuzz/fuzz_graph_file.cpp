// fuzz: a graph file as the reader checks it and then opens it in place of
// the drawing (mode 0): the store, the text store, the journals and the
// replay of each journaled layer, with the drafting executors; a file that
// opens is saved again. One Program for the run, emptied as New empties it
// at the end of every input (fuzz_drive.h).
#include "cad/drafting/drafting.h"
#include "cad/drafting/executor_frame.h"
#include "cad/files/graph_file_format.h"
#include "cad/files/graph_files.h"
#include "cad/geomutil/geomutil_state.h"
#include "cad/grading/grading.h"
#include "cad/grading/replay.h"
#include "cad/store/element_store.h"
#include "common/vb_error.h"
#include "fuzz/fuzz_drive.h"
#include "geometry/tools_implementation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static vorlix::ToolsImplementation tools;
  const std::string_view bytes = protamsu::fuzz::Bytes(data, size);
  try {
    tamsu::files::ParseGraphFile(std::string(bytes));
  } catch (const vb::Error&) {
  }
  const protamsu::fuzz::DrawingInput input = protamsu::fuzz::DrawingProgram([](tamsu::Program& q) {
    q.tools = &tools;
    tamsu::store::ResetElementStore(q, 0);
    tamsu::drafting::RegisterDrawers(q);
    tamsu::drafting::RegisterExecutors(q);
    tamsu::grading::RegisterReplayRecords(q);
    tamsu::grading::RegisterEngineCalls(q);
  });
  tamsu::Program& p = input.p;
  // New keeps the text store: every input's texts would take records after
  // the last input's, its cache and its regenerations' record lists growing
  // without end (libFuzzer takes that for a leak and searches the heap
  // again). Every input opens its file with the text store of a started
  // program.
  p.geomutil.Texts = tamsu::geomutil::TextStore{};
  protamsu::fuzz::Put("C:\\ProTamsu\\Temp\\Fuzz.Gph", bytes);
  tamsu::files::OpenDrawingFile(p, "C:\\ProTamsu\\Temp\\Fuzz.Gph");
  protamsu::fuzz::RequireWholeRing(p);
  return 0;
}
