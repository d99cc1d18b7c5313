// common: reading the stroke font (vb_stroke_font.h).
#include "common/vb_stroke_font.h"

#include "common/vb_record_file.h"

namespace vb {

StrokeFontRecords ReadStrokeFontFile(std::string_view windowsPath) {
  StrokeFontRecords f;
  f.A.assign(kStrokeRecords, 0);
  f.B.assign(kStrokeRecords, 0);
  BinaryFile file(windowsPath, Access::Read);
  RecordUnpacker in(file.Get(1, kStrokeRecords * 4));
  for (int r = 0; r < kStrokeRecords; ++r) {
    f.A[static_cast<size_t>(r)] = in.GetInteger();
    f.B[static_cast<size_t>(r)] = in.GetInteger();
  }
  return f;
}

}  // namespace vb
