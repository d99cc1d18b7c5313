// cad/geomutil: stroke and outline glyphs (see glyphs.h).
#include "cad/geomutil/glyphs.h"

#include <algorithm>

#include "cad/drafting/drafting_state.h"
#include "cad/program.h"
#include "common/vb_error.h"
#include "common/vb_record_file.h"
#include "common/vb_stroke_font.h"
#include "platform/ttf.h"

namespace tamsu::geomutil {

static constexpr int kStrokeRecords = (kLastStrokeCode - kFirstStrokeCode + 1) * kStrokeRecordsPerCode;

static const StrokeFont& ReadStrokeFont(Program& p) {
  StrokeFont& f = p.geomutil.Stroke;
  if (f.Read) return f;
  f.Read = true;
  f.A.assign(kStrokeRecords, 0);
  f.B.assign(kStrokeRecords, 0);
  try {
    vb::StrokeFontRecords read = vb::ReadStrokeFontFile(kStrokeFontPath);
    f.A = std::move(read.A);
    f.B = std::move(read.B);
  } catch (const vb::Error&) {
    // Without the font file every stroke character draws nothing.
  }
  return f;
}

// Appends a point while the buffer holds fewer than the glyph drawers' share.
static void Collect(drafting::OutlineBuffer* b, float x, float y, int16_t pen) {
  if (!b || b->Count >= kMaxCollectedPoints) return;
  ++b->Count;
  b->X[b->Count] = x;
  b->Y[b->Count] = y;
  b->Pen[b->Count] = pen;
}

void DrawStrokeGlyph(Program& p, const GlyphTarget& t, int16_t code, float x0, float y0, float cos,
                     float sin, float sizeX, float sizeY, int32_t pen) {
  if (code < kFirstStrokeCode || code > kLastStrokeCode) return;
  const StrokeFont& f = ReadStrokeFont(p);
  const size_t first = static_cast<size_t>(code - kFirstStrokeCode) * kStrokeRecordsPerCode;
  const int k = std::min<int>(f.A[first], kStrokeRecordsPerCode - 1);
  // A glyph starts with a move; should a damaged file start with a line, it
  // starts at the glyph's origin, never at the drawing's.
  float px = x0, py = y0;
  for (int i = 1; i <= k; ++i) {
    const int16_t a = f.A[first + static_cast<size_t>(i)];
    const float u = static_cast<float>(a < 0 ? -a : a) * sizeX / 22;
    const float v = static_cast<float>(f.B[first + static_cast<size_t>(i)]) * sizeY / 18;
    const float x = u * cos - v * sin + x0;
    const float y = v * cos + u * sin + y0;
    Collect(t.collect, x, y, a > 0 ? 1 : 0);
    if (a > 0 && t.out) t.out->GlyphLine(px, py, x, y, pen);
    px = x;
    py = y;
  }
}

void DrawOutlineGlyph(Program& p, const GlyphTarget& t, const platform::LogFont& font, int16_t code,
                      float x0, float y0, float cos, float sin, float sizeX, float sizeY, int32_t pen) {
  if (!p.geomutil.Fonts) p.geomutil.Fonts = std::make_shared<platform::OutlineFonts>();
  auto& buffer = p.geomutil.GlyphOutlineBuffer;
  const int32_t count = p.geomutil.Fonts->GetTTF(font, code, kGlyphOutlineBufferSize, buffer.data(),
                                                 t.plotting ? kOutlineQualityPlot : kOutlineQualityScreen);
  if (count < 2 || count > kGlyphOutlineBufferSize) return;
  const float sx = sizeX / 2000, sy = sizeY / 2000;
  auto map = [&](int i, float& x, float& y) {
    const float u = static_cast<float>(buffer[static_cast<size_t>(i)]) * sx;
    const float v = static_cast<float>(2000 - buffer[static_cast<size_t>(i) + 1]) * sy;
    x = u * cos - v * sin + x0;
    y = v * cos + u * sin + y0;
  };
  drafting::OutlineBuffer* b = t.collect;
  if (t.out) t.out->BeginOutlineGlyph(pen);
  float cx = x0, cy = y0;
  for (int i = 0; i + 1 < count; i += 2) {
    if (buffer[static_cast<size_t>(i)] == -1 && buffer[static_cast<size_t>(i) + 1] == -1) {
      i += 2;  // the next pair starts a contour
      if (i + 1 >= count) break;
      map(i, cx, cy);
      Collect(b, cx, cy, 0);
      continue;
    }
    float x, y;
    map(i, x, y);
    const bool skip = t.singleLine && (y > cy || (y == cy && x <= cx));
    if (!skip) {
      Collect(b, x, y, 1);
      if (t.out) t.out->OutlineLine(cx, cy, x, y, pen);
    } else if (b && b->Count >= 1 && b->Count < kMaxCollectedPoints && b->Pen[b->Count] == 0) {
      b->X[b->Count] = x;  // a skipped line only moves on
      b->Y[b->Count] = y;
    } else {
      Collect(b, x, y, 0);
    }
    cx = x;
    cy = y;
  }
  if (t.out) t.out->EndOutlineGlyph();
}

}  // namespace tamsu::geomutil
