// fuzz: the records after a replayed "Dgt_BeginDigi" command: each first
// field that holds a colon or is "BF" handed to the exchange import, which
// reads its block (AAMA, TIIP, Gerber or "BF"), grades it to size L of
// three and builds its piece; the other records dropped, up to "CE". One
// Program for the run, emptied as New empties it at the end of every input
// (fuzz_drive.h).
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
  auto& t = p.sizeTable;
  t.SizeCount = 3, t.CodeCount = 5, t.BaseSize = 2, t.CurrentSize = 3;
  t.SizeNames = {"S", "M", "L"};
  t.CodeNames = {"X0102", "Y0102", "xT01", "#1X", "#1Y"};  // the last two: a Gerber block's rule 1
  t.Value(1, 3) = 2, t.Value(2, 3) = -1, t.Value(4, 3) = 3, t.Value(5, 3) = 1;
  p.files.ExchangeSizeList = "AAMA SIZE:,S,M,L,";
  vb::TextReader f = vb::TextReader::FromBytes(std::string(protamsu::fuzz::Bytes(data, size)));
  try {
    std::string code;
    while (code != "CE" && !f.Eof()) {
      code = f.InputString();
      if (code.find(':') != std::string::npos || code == "BF") tamsu::files::ImportExchangePieces(p, code, f);
      else
        for (int k = 0; k < 4; ++k) f.InputInteger();
    }
  } catch (const vb::Error&) {
  }
  protamsu::fuzz::RequireWholeRing(p);
  return 0;
}
