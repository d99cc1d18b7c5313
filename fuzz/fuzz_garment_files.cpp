// fuzz: the pattern program's garment files as Vudo reads them. The first
// byte chooses the file and the layout: a .Gar through its reader, or a
// .Gam of garment version 3 or 6 built into the piece set through
// BuildMarkerPieceSet for a line of two garments of one code. One Program
// for the run, put back for every input (fuzz_marker.h), its piece set
// emptied as a garment load empties it.
#include "common/vb_error.h"
#include "fuzz/fuzz_marker.h"
#include "marker/files/garment_format.h"
#include "marker/files/garments.h"
#include "marker/files/piece_set.h"
#include "marker/program.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes = protamsu::fuzz::Bytes(data + 1, size - 1);
  if ((data[0] & 1) == 0) {
    try {
      vb::TextReader r = vb::TextReader::FromBytes(std::string(bytes));
      marker::files::ReadGarmentFile(r, marker::files::kMaxMarkerCodes);
    } catch (const vb::Error&) {
    }
    return 0;
  }
  marker::Program* p = &protamsu::fuzz::FreshMarkerProgram();
  // The piece set emptied as Vudo empties it before it loads garments; what
  // that clear keeps the build overwrites.
  marker::files::ClearMarkerCodeTables(*p, marker::files::kClearAll);
  auto& m = p->pieces;
  protamsu::fuzz::Put("C:\\ProTamsu\\Temp\\FuzzM.Gam", bytes);
  m.GarmentCodeCount = 1;
  m.Code(1) = {"C:\\ProTamsu\\Temp\\Fuzz", 3, "M", 2, 2, 0, "", static_cast<int16_t>(data[0] & 2 ? 6 : 3), 0};
  m.AssortLineCount = 1;
  m.Line(1) = {"C:\\ProTamsu\\Temp\\Fuzz", 3, "M", 2, ""};
  for (int16_t k = 1; k <= 3; ++k) m.KindCopies(k, 1) = 1;
  p->steps.MarkerCommandKeyword = "Assortment";
  p->shell.settings.LoadRotateFlag = (data[0] & 4) ? 1 : 0;
  p->shell.settings.LoadRotation = (data[0] & 8) ? 90 : 33;
  p->shell.settings.MarkerUnitFactor = 10;
  marker::files::BuildMarkerPieceSet(*p, 1);
  return 0;
}
