// marker/view: the texts of the marker (texts.h).
#include "marker/view/texts.h"

#include <algorithm>
#include <cmath>

#include "common/vb_error.h"
#include "common/vb_record_file.h"
#include "common/vb_string.h"
#include "common/vb_value.h"
#include "marker/program.h"
#include "marker/view/draw.h"
#include "marker/words/messages.h"
#include "platform/services.h"

namespace marker::view {

namespace {

constexpr int32_t kOutlineValues = 10240;
constexpr int16_t kQualityScreen = 200, kQualityPlot = 100;

// The first `limit` bytes of t, one byte less when the cut would split a
// double-byte character.
std::string CutText(std::string_view t, size_t limit, vb::CodePage cp) {
  if (t.size() <= limit) return std::string(t);
  size_t end = 0;
  while (end < limit) {
    const size_t step = vb::IsLeadByte(static_cast<unsigned char>(t[end]), cp) ? 2 : 1;
    if (end + step > limit) break;
    end += step;
  }
  return std::string(t.substr(0, end));
}

void Append(Program& p, float x, float y, int16_t kind) {
  files::MarkerImportBuffer& b = p.pieces.ImportBuffer;
  if (b.Count < 0 || b.Count >= files::kImportBufferEntries) {
    b.Overflowed = true;
    return;
  }
  const auto at = static_cast<size_t>(b.Count++);
  b.X[at] = x, b.Y[at] = y, b.Kind[at] = kind;
}

const vb::StrokeFontRecords& StrokeFont(Program& p) {
  MarkerTextState& t = p.texts;
  if (!t.StrokeFontRead) {
    t.StrokeFontRead = true;
    try {
      t.Stroke = vb::ReadStrokeFontFile();
    } catch (const vb::Error&) {
      // Without the font file every stroke character draws nothing.
      t.Stroke.A.assign(vb::kStrokeRecords, 0);
      t.Stroke.B.assign(vb::kStrokeRecords, 0);
    }
  }
  return t.Stroke;
}

}  // namespace

void MkTextRecord(Program& p, float n) {
  if (n == 0) return;
  try {
    const int16_t record = vb::CInt(std::fabs(n));
    vb::BinaryFile file(kMarkerTextFile);
    if (record == 0) return;
    const int64_t at = int64_t{record - 1} * kMarkerTextRecord + 1;
    std::string& text = p.texts.MkCurrentText;
    if (n > 0) {
      std::string t = file.Get(at, kMarkerTextBytes);
      const size_t end = t.find_last_not_of(std::string_view(" \0", 2));
      t.resize(end == std::string::npos ? 0 : end + 1);
      text = std::move(t);
      return;
    }
    const vb::CodePage cp = p.shell.settings.MarkerEnglishFlag != 0 ? vb::CodePage::Windows1252 : vb::CodePage::Big5;
    std::string fixed = CutText(text, kMarkerTextBytes, cp);
    fixed.resize(kMarkerTextBytes, ' ');
    file.Put(at, fixed);
  } catch (const vb::Error& e) {
    words::MarkerMessage(p, words::kMkMsgPreparedError, e.description);
  }
}

void MkDrawStrokeChar(Program& p, int16_t code, float x0, float y0, float cos, float sin, float sx, float sy,
                      int32_t colour) {
  if (code < vb::kFirstStrokeCode || code > vb::kLastStrokeCode) return;
  const vb::StrokeFontRecords& f = StrokeFont(p);
  const size_t first = static_cast<size_t>(code - vb::kFirstStrokeCode) * vb::kStrokeRecordsPerCode;
  const int k = std::clamp<int>(f.A[first], 0, vb::kStrokeRecordsPerCode - 1);
  // A glyph starts with a move; should a damaged file start with a line, it
  // starts at the glyph's origin, never at the marker's.
  float px = x0, py = y0;
  // A small text's strokes mostly start and end on one pixel: those draw nothing.
  const SamePixelLines samePixel(p);
  for (int i = 1; i <= k; ++i) {
    const int16_t a = f.A[first + static_cast<size_t>(i)];
    const float gx = std::fabs(static_cast<float>(a)) * sx / 22;
    const float gy = static_cast<float>(f.B[first + static_cast<size_t>(i)]) * sy / 18;
    const float x = x0 + gx * cos - gy * sin, y = y0 + gy * cos + gx * sin;
    if (p.texts.TextToBufferFlag != 0) Append(p, x, y, a > 0 ? 1 : 0);
    if (a > 0 && !samePixel.Skip(px, py, x, y)) MkDrawLine(p, px, py, x, y, colour);
    px = x, py = y;
  }
}

void MkDrawTrueTypeText(Program& p, int16_t code, float x0, float y0, float cos, float sin, float sx, float sy,
                        int32_t colour) {
  MarkerTextState& t = p.texts;
  if (!t.Fonts) t.Fonts = std::make_shared<platform::OutlineFonts>();
  t.OutlineValues.resize(kOutlineValues);
  const bool plotting = p.view.PlotPassState >= 2;
  const int32_t n = t.Fonts->GetTTF(p.shell.settings.FontRecord, code, kOutlineValues, t.OutlineValues.data(),
                                    plotting ? kQualityPlot : kQualityScreen);
  platform::Canvas* fabric = p.canvases.FabricPict;
  // A stock picture's text goes to the picture through MkDrawLine, never
  // onto the fabric view's canvas.
  const bool stock = p.view.StockTextTarget > 0;
  int32_t pen = 0, previous = 0;
  if (!plotting && !stock && fabric) {
    pen = fabric->CreatePen(0, 1, colour);
    previous = fabric->SelectObject(pen);
  }
  if (n >= 2 && n <= kOutlineValues) {
    const bool oneSided = p.shell.settings.PieceTextType == 1 || stock;
    // "Up" is up on the target: the stock picture's y grows downwards.
    const float up = stock ? -1.0f : 1.0f;
    auto place = [&](int16_t u, int16_t v, float& x, float& y) {
      const float gx = static_cast<float>(u) * sx / 2000, gy = static_cast<float>(2000 - v) * sy / 2000;
      x = x0 + gx * cos - gy * sin;
      y = y0 + gy * cos + gx * sin;
    };
    float cx = 0, cy = 0;
    int16_t kind = 0;
    const files::MarkerImportBuffer& b = p.pieces.ImportBuffer;
    for (int32_t i = 0; i + 1 < n; i += 2) {
      const int16_t u = t.OutlineValues[static_cast<size_t>(i)], v = t.OutlineValues[static_cast<size_t>(i + 1)];
      if (u == -1 && v == -1) {
        if (i + 3 >= n) break;
        i += 2;
        place(t.OutlineValues[static_cast<size_t>(i)], t.OutlineValues[static_cast<size_t>(i + 1)], cx, cy);
        kind = 0;
      } else {
        float x, y;
        place(u, v, x, y);
        const bool skipped = oneSided && (up * y > up * cy || (y == cy && !(x > cx)));
        if (!skipped) {
          if (stock || plotting || p.view.MarkerOutputMode > 1) MkDrawLine(p, cx, cy, x, y, colour);
          else MkGdiClippedLine(p, cx, cy, x, y);
        }
        cx = x, cy = y;
        kind = 1;
      }
      if (t.TextToBufferFlag != 0) {
        const bool repeat = kind == 1 && b.Count > 0 && b.X[static_cast<size_t>(b.Count - 1)] == cx &&
                            b.Y[static_cast<size_t>(b.Count - 1)] == cy;
        if (!repeat) Append(p, cx, cy, kind);
      }
    }
  }
  if (pen != 0) {
    fabric->SelectObject(previous);
    fabric->DeleteObject(pen);
  }
}

void MkSetTrueTypeFontName(Program& p, std::string_view name) {
  platform::LogFont& f = p.shell.settings.FontRecord;
  f.FaceName.fill('\0');
  std::copy_n(name.begin(), std::min(name.size(), f.FaceName.size()), f.FaceName.begin());
}

}  // namespace marker::view
