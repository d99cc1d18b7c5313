// fuzz: NC cutter files (.NC, .lec, .CUT) as the NC window loads them, over a
// cut path already in the table, so that a refused file's keeping of the
// old table is exercised too. One Program for the run (fuzz_marker.h).
#include "fuzz/fuzz_marker.h"
#include "marker/output/nc_cut.h"
#include "marker/program.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  protamsu::fuzz::Put("C:\\ProTamsu\\Temp\\Fuzz.NC", protamsu::fuzz::Bytes(data, size));
  marker::Program* p = &protamsu::fuzz::FreshMarkerProgram();
  p->shell.settings.MarkerUnitFactor = 10;
  p->fabric.FabricWidth = 150;
  auto& t = p->output.NcCutPath;
  t.PieceCount = 1;
  t.Start[1] = 1, t.Start[2] = 3;
  t.X = {0, 0, 1, 0}, t.Y = {0, 0, 0, 0}, t.Code = {0, 0, 1, 0};
  p->output.NcFilePath = "C:\\ProTamsu\\Temp\\Fuzz.NC";
  marker::output::ReadNcCutFile(*p);
  if (!marker::output::NcTableConsistent(t)) __builtin_trap();
  return 0;
}
