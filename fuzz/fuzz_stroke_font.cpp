// fuzz: Alpha.wod, the stroke font, read by the glyph drawer on its first
// character; every character drawn, also into the outline buffer.
#include "cad/geomutil/glyphs.h"
#include "common/vb_error.h"
#include "fuzz/fuzz_drive.h"

using namespace tamsu::geomutil;

namespace {
struct Discard : GlyphOutput {
  void GlyphLine(float, float, float, float, int32_t) override {}
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  protamsu::fuzz::Put(kStrokeFontPath, protamsu::fuzz::Bytes(data, size));
  auto p = protamsu::fuzz::NewProgram();
  Discard out;
  try {
    for (bool collect : {false, true}) {
      const GlyphTarget t{&out, collect ? &p->outline : nullptr, false, false};
      for (int16_t code = kFirstStrokeCode - 1; code <= kLastStrokeCode + 1; ++code)
        DrawStrokeGlyph(*p, t, code, 0, 0, 1, 0, 22, 18, 0);
    }
  } catch (const vb::Error&) {
  }
  return 0;
}
