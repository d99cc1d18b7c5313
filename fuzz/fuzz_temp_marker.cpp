// fuzz: the temporary marker Temp.Mak as button 30 restores it: the bytes
// laid as C:\ProTamsu\Temp\Temp.Mak and RestoreTempMarker run on a marker
// that holds a code and is not changed (so no question is asked), as the
// user finds it after a crash. One Program for the run, put back for every
// input (fuzz_marker.h).
#include "fuzz/fuzz_marker.h"
#include "marker/files/marker_file.h"
#include "marker/program.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  protamsu::fuzz::Put(std::string(marker::files::kTempMarkerFile), protamsu::fuzz::Bytes(data, size));
  marker::Program* p = &protamsu::fuzz::FreshMarkerProgram();
  protamsu::fuzz::ResetPieceSet(*p);  // the reader fills it
  p->shell.settings.MarkerUnitFactor = 10;
  p->fabric.FabricWidth = 150;
  p->pieces.GarmentCodeCount = 1;
  p->pieces.Code(1).CodeName = "M";
  p->pieces.MarkerModified = 0;
  p->pieces.MarkerFileName = "C:\\ProTamsu\\Mak\\Shirt.Mak";
  marker::files::RestoreTempMarker(*p);
  return 0;
}
