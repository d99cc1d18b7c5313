// fuzz: marker files (.Mak) as Vudo opens them: the bytes laid as the file
// ReadMarkerFile reads, on a marker that already holds a code, so that the
// reader's checks and the keeping of the old marker are both exercised. One
// Program for the run, put back whole for every input (fuzz_marker.h).
#include "common/vb_error.h"
#include "fuzz/fuzz_marker.h"
#include "marker/files/marker_file.h"
#include "marker/program.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  protamsu::fuzz::Put("C:\\ProTamsu\\Temp\\Fuzz.Mak", protamsu::fuzz::Bytes(data, size));
  marker::Program* p = &protamsu::fuzz::FreshMarkerProgram();
  protamsu::fuzz::ResetPieceSet(*p);  // the reader fills it
  p->shell.settings.MarkerUnitFactor = 10;
  p->fabric.FabricWidth = 150;
  p->pieces.GarmentCodeCount = 1;
  p->pieces.Code(1).CodeName = "M";
  p->pieces.MarkerFileName = "C:\\ProTamsu\\Temp\\Fuzz.Mak";
  marker::files::ReadMarkerFile(*p);
  return 0;
}
