// cad/store: splitting, drawing and measuring element texts (see
// element_texts.h).
#include "cad/store/element_texts.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "cad/geomutil/expression.h"
#include "cad/geomutil/glyphs.h"
#include "cad/geomutil/numeric.h"
#include "cad/geomutil/text_store.h"
#include "cad/program.h"
#include "cad/store/output_device.h"
#include "common/vb_error.h"
#include "common/vb_number.h"
#include "common/vb_string.h"
#include "common/vb_value.h"
#include "geometry/tools.h"
#include "platform/ttf.h"

namespace tamsu::store {

namespace {

constexpr float kLabelEmPixels = 16;              // 12 points on a 96-dpi screen
constexpr float kDefaultLabelPixels = 8;          // without a label to measure: half a height
constexpr int16_t kLocaleTraditionalChinese = 1028, kLocaleSimplifiedChinese = 2052;

// The number at the start of a field; a field that holds none, or one beyond
// the Single range, reads 0.
float FieldNumber(std::string_view s) {
  double d = 0;
  try {
    d = vb::Val(s);
  } catch (const vb::Error&) {
    return 0;
  }
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return 0;
  return static_cast<float>(d);
}

// A colour field: its number rounded to a whole one, 0 when it fits no Long.
int32_t ColourField(std::string_view s) {
  const double d = FieldNumber(s);
  if (!(d > -2147483648.5 && d < 2147483647.5)) return 0;
  return vb::CLng(d);
}

// Splits the record in `text`; false when there is nothing to show.
bool SplitRecord(std::string& text, float& size, float& angle, float& x, float& y, int32_t& colour) {
  size = angle = x = y = 0;
  if (vb::Trim(text).empty()) return false;
  const int32_t at = vb::InStr(text, kTextFieldSeparator);
  if (at > 0) {
    std::string rest = vb::Mid(text, at + 2);
    text = vb::Left(text, at - 1);
    if (vb::Trim(text).empty()) return false;
    for (float* field : {&size, &angle, &x}) {
      const int32_t q = vb::InStr(rest, kTextFieldSeparator);
      if (q > 1) {
        *field = FieldNumber(vb::Left(rest, q - 1));
        rest = vb::Mid(rest, q + 2);
      }
    }
    const int32_t q = vb::InStr(rest, kTextFieldSeparator);
    if (q < 2) {
      y = FieldNumber(rest);
    } else {
      y = FieldNumber(vb::Left(rest, q - 1));
      colour = ColourField(vb::Mid(rest, q + 2));
    }
  }
  return true;
}

// A text that ends in its only "=" shows the value of the formula before it,
// when that value follows the sizes ("Waist/4=" becomes "Waist/4=18").
void CompleteFormula(Program& p, std::string& text) {
  const int32_t f = vb::InStr(text, "=");
  if (f == 0 || f != static_cast<int32_t>(text.size()) || text == "<=") return;
  // The text shows what it can: no message while texts are drawn.
  struct Quiet {
    int16_t& field;
    int16_t kept;
    ~Quiet() { field = kept; }
  } quiet{p.shell.EnterFieldIndex, p.shell.EnterFieldIndex};
  quiet.field = -1;
  const geomutil::Evaluation e = geomutil::EvaluateExpression(p, vb::Left(text, f - 1));
  if (e.ok && e.codeUsed) text += vb::CStr(geomutil::RoundForDisplay(p, e.value));
}

// One character of a text and the code the glyph drawers take: ANSI codes
// 0..255, a double-byte character of the Chinese code page as a negative
// Integer.
struct Character {
  std::string_view bytes;
  int16_t code;
};

bool DoubleByteLocale(const Program& p) {
  return p.shell.SystemLocale == kLocaleTraditionalChinese || p.shell.SystemLocale == kLocaleSimplifiedChinese;
}

bool IsBig5Lead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
bool IsBig5Trail(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0xA1 && c <= 0xFE); }

template <class Visit>
void ForEachCharacter(const Program& p, std::string_view text, Visit visit) {
  const bool dbcs = DoubleByteLocale(p);
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (dbcs && i + 1 < text.size() && IsBig5Lead(lead) && IsBig5Trail(static_cast<unsigned char>(text[i + 1]))) {
      const auto code = static_cast<int16_t>((lead << 8) | static_cast<unsigned char>(text[i + 1]));
      visit(Character{text.substr(i, 2), code});
      i += 2;
    } else {
      visit(Character{text.substr(i, 1), static_cast<int16_t>(lead)});
      ++i;
    }
  }
}

// The advance of one character in text heights; outline fonts measure the
// character on the measuring label.
float Advance(Program& p, const Character& c, bool& outline) {
  if (c.code < 0 || c.code >= 128) {
    outline = true;
    return 1;
  }
  if (p.settings.PieceTextFont == settings::kPieceTextsInStrokeFont) {
    outline = false;
    return 0.5f;
  }
  outline = true;
  // The measuring label's width is the face's advance at 12 points and
  // 96 dpi, never the screen's, so every machine splits a text alike.
  if (!p.geomutil.Fonts) p.geomutil.Fonts = std::make_shared<platform::OutlineFonts>();
  platform::LogFont font;
  platform::SetFaceName(font, p.drafting.MeasuringLabelFont);
  const float pixels = p.geomutil.Fonts->AdvanceWidth(font, c.code, kLabelEmPixels);
  return (pixels > 0 ? pixels : kDefaultLabelPixels) / kLabelEmPixels;
}

// The piece-text font becomes the outline font; the measuring label takes
// its face.
void LoadPieceTextFont(Program& p) {
  platform::LogFont& f = p.settings.OutlineFont;
  p.settings.OutlineFontName = p.settings.PieceFont.FaceName;
  f.Height = -platform::kOutlineCell;
  f.Width = 0;
  f.Weight = p.settings.PieceFont.Weight;
  f.Italic = p.settings.PieceFont.Italic;
  f.CharSet = p.settings.PieceFont.CharSet;
  f.Quality = p.settings.PieceFont.Quality;
  f.PitchAndFamily = p.settings.PieceFont.PitchAndFamily;
  // The record keeps the face name padded with blanks to its 32 bytes.
  f.FaceName.fill(' ');
  std::copy_n(p.settings.PieceFont.FaceName.begin(), std::min(p.settings.PieceFont.FaceName.size(), f.FaceName.size()),
              f.FaceName.begin());
  p.drafting.MeasuringLabelFont = p.settings.PieceFont.FaceName;
}

// The text commands' own font is put back, when they have one.
void RestoreTextCommandsFont(Program& p) {
  const platform::LogFont& s = p.drafting.SavedTextFont.Font;
  if (platform::FaceNameOf(s).empty()) return;
  platform::LogFont& f = p.settings.OutlineFont;
  f.Height = s.Height;
  f.Width = s.Width;
  f.Weight = s.Weight;
  f.Italic = s.Italic;
  f.CharSet = s.CharSet;
  f.Quality = s.Quality;
  f.PitchAndFamily = s.PitchAndFamily;
  f.FaceName = s.FaceName;
  p.settings.OutlineFontName = platform::FaceNameOf(s);
}


void DrawText(Program& p, const std::string& text, float size, float angle, float x, float y, int32_t colour) {
  LoadPieceTextFont(p);
  DeviceGlyphs device(p);
  geomutil::GlyphTarget target;
  target.out = &device;
  target.collect = p.drawing.output.ViewProcessMode == 2 ? &p.outline : nullptr;  // strokes collected
  target.plotting = p.drawing.output.PlotState > 1;
  target.singleLine = p.settings.PieceTextFont == settings::kPieceTextsInStrokeFont;
  const double a = angle * vorlix::DegreeFactor;
  const auto c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
  float px = x, py = y;
  const float z = size;
  ForEachCharacter(p, text, [&](const Character& ch) {
    bool outline = false;
    const float f = Advance(p, ch, outline);
    if (outline)
      geomutil::DrawOutlineGlyph(p, target, p.settings.OutlineFont, ch.code, px, py, c, s, z, z, colour);
    else
      geomutil::DrawStrokeGlyph(p, target, ch.code, px, py, c, s, z, z, colour);
    px += z * c * f;
    py += z * s * f;
  });
  RestoreTextCommandsFont(p);
}

void MeasureText(Program& p, const std::string& text, float size, float angle, float x, float y) {
  ElementTextState& t = p.elementTexts;
  p.drafting.MeasuringLabelFont = p.settings.PieceFont.FaceName;  // measured as it would be drawn
  float e = 0;
  ForEachCharacter(p, text, [&](const Character& ch) {
    bool outline = false;
    e += Advance(p, ch, outline);
  });
  const double a = angle * vorlix::DegreeFactor;
  const auto c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
  const float z = size;
  t.TextBoxX[0] = x;
  t.TextBoxY[0] = y;
  t.TextBoxX[1] = x + c * z * e;
  t.TextBoxY[1] = y + s * z * e;
  t.TextBoxX[2] = t.TextBoxX[1] - s * z;
  t.TextBoxY[2] = t.TextBoxY[1] + c * z;
  t.TextBoxX[3] = x - s * z;
  t.TextBoxY[3] = y + c * z;
}

}  // namespace

void DrawElementText(Program& p, int16_t mode, std::string& text, float& size, float& angle, float& x,
                     float& y, int32_t& colour) {
  if (mode == kTextSplitAndDraw || mode == kTextSplit || mode == kTextMeasure) {
    if (!SplitRecord(text, size, angle, x, y, colour)) return;
    CompleteFormula(p, text);
  }
  if (size <= 0) return;
  if (mode == kTextSplitAndDraw || mode == kTextDraw) DrawText(p, text, size, angle, x, y, colour);
  else if (mode == kTextMeasure) MeasureText(p, text, size, angle, x, y);
}

ElementTextParts SplitTextRecord(Program& p, float record) {
  ElementTextParts t;
  t.text = geomutil::ReadTextRecord(p, record);
  DrawElementText(p, kTextSplit, t.text, t.size, t.angle, t.x, t.y, t.colour);
  return t;
}

}  // namespace tamsu::store
