// fuzz: a .Ctx piece table file as the piece-table dialog reads it; a file
// that reads is written back and must read again to the same rows.
#include <cstdlib>
#include <string>

#include "cad/translate/piece_table_files.h"
#include "common/vb_error.h"
#include "fuzz/fuzz_drive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tamsu::translate;
  const std::string_view bytes = protamsu::fuzz::Bytes(data, size);
  PieceTableFile f;
  try {
    f = ReadPieceTableFile(PieceTableKind::Context, std::string(bytes));
  } catch (const vb::Error&) {
    return 0;  // refused whole, as the dialog refuses it
  }
  if (f.rows.size() > 1000) std::abort();
  f.rowCount = static_cast<int16_t>(f.rows.size());
  std::string again;
  for (const std::string& line : PieceTableFileLines(PieceTableKind::Context, f)) again += line + "\r\n";
  const PieceTableFile g = ReadPieceTableFile(PieceTableKind::Context, again);
  if (g.rows.size() != f.rows.size()) std::abort();
  for (size_t i = 0; i < f.rows.size(); ++i)
    if (g.rows[i].quantity != f.rows[i].quantity || g.rows[i].number != f.rows[i].number) std::abort();
  return 0;
}
