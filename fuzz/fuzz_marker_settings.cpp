// fuzz: Vudo's own files read through the readers the program uses:
// Setup.set (both layouts), MarkPara.Stp, MarkScrn.Stp and MText.fil. The
// first byte chooses which file the rest becomes. One Program for the run,
// put back for every input as fuzz_marker.h says.
#include "common/vb_error.h"
#include "fuzz/fuzz_marker.h"
#include "marker/program.h"
#include "marker/shell/screen_layout.h"
#include "marker/shell/settings_files.h"
#include "marker/view/texts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes = protamsu::fuzz::Bytes(data + 1, size - 1);
  marker::Program* p = &protamsu::fuzz::FreshMarkerProgram();
  // Of the piece set these readers write only the assortment mode, the
  // quantity option (MarkPara.Stp) and the work point list (the stroke
  // texts): those are put back.
  p->pieces.AssortMode = protamsu::fuzz::UntouchedMarkerProgram().pieces.AssortMode;
  p->pieces.DspQuantityOption = protamsu::fuzz::UntouchedMarkerProgram().pieces.DspQuantityOption;
  p->pieces.ImportBuffer = protamsu::fuzz::UntouchedMarkerProgram().pieces.ImportBuffer;
  p->shell.SetupFilePath = "C:\\ProTamsu\\DazEdev\\Setup\\Setup.set";
  switch (data[0] & 3) {
    case 0:
      protamsu::fuzz::Put(p->shell.SetupFilePath, bytes);
      marker::shell::MkReadSettingsFile(*p, marker::shell::MarkParaRead::Always);
      break;
    case 1:
      protamsu::fuzz::Put(marker::shell::kMarkParaFile, bytes);
      marker::shell::ReadMarkParaFile(*p);
      break;
    case 2:
      protamsu::fuzz::Put(marker::shell::MarkScrnFileName(0), bytes);
      marker::shell::MkLoadScreenSettings(*p);
      break;
    default:
      protamsu::fuzz::Put(marker::view::kMarkerTextFile, bytes);
      for (float n : {1.0f, 2.0f, 3.0f}) marker::view::MkTextRecord(*p, n);
      break;
  }
  return 0;
}
