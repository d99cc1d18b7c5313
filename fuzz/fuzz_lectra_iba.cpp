// fuzz: the Lectra piece file reader over one file. A file is either
// refused with a LectraFailure naming a byte (one the file would need), or
// gives a piece within the limits: at most 225 sizes with the current one
// among them, a closed outline and inner lines of at most 10,240 points.
#include <cstdlib>
#include <string>

#include "cad/files/lectra_iba.h"
#include "fuzz/fuzz_drive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tamsu::files;
  try {
    const LectraPiece piece = ReadLectraFile(protamsu::fuzz::Bytes(data, size));
    const size_t sizes = piece.sizeNames.size();
    if (sizes > static_cast<size_t>(kLectraMaxNamedSizes)) std::abort();
    if (piece.currentSize < 0 || static_cast<size_t>(piece.currentSize) > sizes) std::abort();
    if (sizes > 0 && piece.currentSize < 1) std::abort();
    for (const auto* points : {&piece.outline, &piece.inner})
      if (points->size() > static_cast<size_t>(kLectraMaxPoints)) std::abort();
    if (!piece.outline.empty() && (piece.outline.front().x != piece.outline.back().x ||
                                   piece.outline.front().y != piece.outline.back().y))
      std::abort();
  } catch (const LectraFailure& e) {
    if (e.byte < 1) std::abort();
  }
  return 0;
}
