// fuzz: NC undo files as "NCCutRetrieve" reads them back, whole-table and
// one-piece layouts alike, over a small cut path; a file that does not fit
// must leave the table as it was and consistent. One Program for the run
// (fuzz_marker.h).
#include "fuzz/fuzz_marker.h"
#include "marker/output/nc_cut.h"
#include "marker/program.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  protamsu::fuzz::Put("C:\\ProTamsu\\Temp\\NcFile1.Tmp", protamsu::fuzz::Bytes(data, size));
  marker::Program* p = &protamsu::fuzz::FreshMarkerProgram();
  auto& t = p->output.NcCutPath;
  t.PieceCount = 2;
  t.Start[1] = 1, t.Start[2] = 3, t.Start[3] = 5;
  t.X = {0, 0, 1, 4, 5, 0}, t.Y = {0, 0, 0, 1, 1, 0}, t.Code = {0, 0, 1, 0, 1, 0};
  p->output.NcUndo.Position = 1;
  p->output.NcUndo.Used[1] = 1;
  marker::output::RestoreNcUndoFile(*p);
  if (!marker::output::NcTableConsistent(t)) __builtin_trap();
  return 0;
}
