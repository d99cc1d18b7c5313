// fuzz: the digitized-piece block ("BF") of a layer journal, read as the
// replay hands it over after its first field, graded to the current size
// and built into a digitized piece. One Program for the run, emptied as New
// empties it at the end of every input (fuzz_drive.h).
#include "cad/drafting/drafting.h"
#include "cad/files/exchange_pieces.h"
#include "cad/store/element_store.h"
#include "common/vb_error.h"
#include "common/vb_text_file.h"
#include "fuzz/fuzz_drive.h"
#include "geometry/tools_implementation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static vorlix::ToolsImplementation tools;
  const protamsu::fuzz::DrawingInput input = protamsu::fuzz::DrawingProgram([](tamsu::Program& q) {
    q.tools = &tools;
    tamsu::store::ResetElementStore(q, 0);
    q.layers.CurrentLayer = 8;
    tamsu::drafting::RegisterDrawers(q);
  });
  tamsu::Program& p = input.p;
  p.command.ReplayState[0] = p.command.ReplayState[1] = 1;  // as the replay reads it
  vb::TextReader f = vb::TextReader::FromBytes(std::string(protamsu::fuzz::Bytes(data, size)));
  try {
    tamsu::files::ImportExchangePieces(p, "BF", f);
  } catch (const vb::Error&) {
  }
  protamsu::fuzz::RequireWholeRing(p);
  return 0;
}
