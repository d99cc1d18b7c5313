// fuzz: the marker list (.Nam) and piece list (.Pcs) files of Vudo's list
// windows, read through the reader the windows use. The first byte chooses
// the list; the rest is the file.
#include "common/vb_error.h"
#include "fuzz/fuzz_drive.h"
#include "marker/files/marker_lists.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  protamsu::fuzz::Drive();
  constexpr const char* kPath = "C:\\ProTamsu\\Temp\\Fuzz.Nam";
  protamsu::fuzz::Put(kPath, protamsu::fuzz::Bytes(data + 1, size - 1));
  const int32_t columns = (data[0] & 1) ? marker::files::kMarkerListColumns : marker::files::kPieceListColumns;
  try {
    marker::files::ReadListFile(kPath, columns);
  } catch (const vb::Error&) {
  }
  return 0;
}
