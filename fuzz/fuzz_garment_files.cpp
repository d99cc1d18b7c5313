// fuzz: the pattern program's garment files as Vudo reads them. The first
// byte chooses the file and the layout: a .Gar through its reader, or a
// .Gam of garment version 3 or 6 built into the piece set through
// BuildMarkerPieceSet for a line of two garments of one code.
#include "common/vb_error.h"
#include "fuzz/fuzz_drive.h"
#include "marker/files/garment_format.h"
#include "marker/files/garments.h"
#include "marker/program.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  protamsu::fuzz::Drive();
  const std::string_view bytes = protamsu::fuzz::Bytes(data + 1, size - 1);
  if ((data[0] & 1) == 0) {
    try {
      vb::TextReader r = vb::TextReader::FromBytes(std::string(bytes));
      marker::files::ReadGarmentFile(r, marker::files::kMaxMarkerCodes);
    } catch (const vb::Error&) {
    }
    return 0;
  }
  auto p = std::make_unique<marker::Program>();
  struct Silent : marker::words::MarkerMessageRecorder {
    int16_t Shown(int16_t, std::string_view) override { return 0; }
  } silent;
  p->words.messages.Recorder = &silent;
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
