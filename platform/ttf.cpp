// platform/ttf: glyph outlines on FreeType and fontconfig (see ttf.h).
#include "platform/ttf.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "platform/ui_codepage.h"

namespace platform {

std::string FaceNameOf(const LogFont& font) {
  std::string name(font.FaceName.data(), font.FaceName.size());
  name = name.substr(0, name.find('\0'));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

void SetFaceName(LogFont& font, std::string_view name) {
  font.FaceName.fill('\0');
  std::copy_n(name.begin(), std::min(name.size(), font.FaceName.size() - 1), font.FaceName.begin());
}

// ---- Code pages --------------------------------------------------------------

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD, a byte the code page lacks

// The ANSI text in UTF-8; false when some byte of it has no character there.
bool ToUtf8(std::string_view ansi, int32_t codePage, std::string& utf8) {
  utf8 = ui::AnsiToUtf8(ansi, codePage);
  return utf8.find(kReplacement) == std::string::npos;
}

// The character of UTF-8 text holding exactly one; 0 for none or more.
uint32_t OnlyCharacter(std::string_view s) {
  if (s.empty()) return 0;
  const auto lead = static_cast<unsigned char>(s[0]);
  const size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  if (s.size() != n) return 0;
  uint32_t c = n == 1 ? lead : lead & (0x7Fu >> n);
  for (size_t i = 1; i < n; ++i) c = c << 6 | (static_cast<unsigned char>(s[i]) & 0x3Fu);
  return c;
}

}  // namespace

// ---- The font library ----------------------------------------------------------

struct OutlineFonts::Impl {
  FT_Library library = nullptr;
  FcConfig* config = nullptr;
  std::map<int16_t, uint32_t> characters;                // Unicode by ANSI code, converted once
  std::map<std::string, std::string> families;           // UTF-8 family by ANSI face name
  std::map<std::pair<std::string, int>, FT_Face> faces;  // by file and face index
  // The face and glyph chosen for a family, weight, slant and character.
  using MatchKey = std::tuple<std::string, int32_t, bool, uint32_t>;
  std::map<MatchKey, std::pair<FT_Face, FT_UInt>> matches;
  std::map<std::tuple<FT_Face, FT_UInt, int16_t>, std::vector<int16_t>> outlines;

  Impl() {
    if (FT_Init_FreeType(&library) != 0) library = nullptr;
    config = FcInitLoadConfigAndFonts();
  }
  ~Impl() {
    for (auto& [key, face] : faces)
      if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
    if (config) FcConfigDestroy(config);
  }

  // The Unicode character of an ANSI code; 0 when there is none.
  uint32_t CharacterOf(int16_t code) {
    if (auto it = characters.find(code); it != characters.end()) return it->second;
    const auto u = static_cast<uint16_t>(code);
    std::string bytes, utf8;
    if (u < 256) bytes.push_back(static_cast<char>(u));
    else bytes = {static_cast<char>(u >> 8), static_cast<char>(u & 0xFF)};
    const uint32_t ch = ToUtf8(bytes, u < 256 ? 1252 : 950, utf8) ? OnlyCharacter(utf8) : 0;
    characters.emplace(code, ch);
    return ch;
  }

  // The family name for fontconfig: ANSI bytes to UTF-8 (Big5 first, as
  // Chinese face names are; then Windows-1252).
  std::string FamilyOf(const LogFont& font) {
    std::string name = FaceNameOf(font), utf8;
    if (name.empty()) return "Arial";
    if (std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
      return name;
    if (auto it = families.find(name); it != families.end()) return it->second;
    if (!ToUtf8(name, 950, utf8) && !ToUtf8(name, 1252, utf8)) utf8 = "Arial";
    families.emplace(name, utf8);
    return utf8;
  }

  FT_Face Face(const std::string& file, int index) {
    auto key = std::make_pair(file, index);
    if (auto it = faces.find(key); it != faces.end()) return it->second;
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.c_str(), index, &face) != 0) face = nullptr;
    faces[key] = face;
    return face;
  }

  // The installed face nearest to family, weight and slant that has ch.
  std::pair<FT_Face, FT_UInt> Match(const std::string& family, int32_t weight, bool italic, uint32_t ch) {
    const MatchKey key{family, weight, italic, ch};
    if (auto it = matches.find(key); it != matches.end()) return it->second;
    std::pair<FT_Face, FT_UInt> found{nullptr, 0};
    if (library && config) {
      FcPattern* pattern = FcPatternCreate();
      FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
      FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight > 0 ? weight : 400));
      FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
      FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
      FcConfigSubstitute(config, pattern, FcMatchPattern);
      FcDefaultSubstitute(pattern);
      FcResult result;
      FcFontSet* set = FcFontSort(config, pattern, FcFalse, nullptr, &result);
      for (int i = 0; set && i < set->nfont && !found.first; ++i) {
        FcPattern* f = set->fonts[i];
        FcCharSet* chars = nullptr;
        FcChar8* file = nullptr;
        int index = 0;
        FcBool outline = FcFalse;
        if (FcPatternGetCharSet(f, FC_CHARSET, 0, &chars) != FcResultMatch || !FcCharSetHasChar(chars, ch))
          continue;
        if (FcPatternGetBool(f, FC_OUTLINE, 0, &outline) == FcResultMatch && !outline) continue;
        if (FcPatternGetString(f, FC_FILE, 0, &file) != FcResultMatch) continue;
        FcPatternGetInteger(f, FC_INDEX, 0, &index);
        if (FT_Face face = Face(reinterpret_cast<const char*>(file), index)) {
          const FT_UInt glyph = FT_Get_Char_Index(face, ch);
          if (glyph != 0) found = {face, glyph};
        }
      }
      if (set) FcFontSetDestroy(set);
      FcPatternDestroy(pattern);
    }
    matches[key] = found;
    return found;
  }
};

// ---- Flattening -----------------------------------------------------------------

namespace {

struct Flattener {
  double scale;      // output units per font unit
  double tolerance;  // largest distance of a line from its curve, output units
  std::vector<int16_t> values;
  double lastX = 0, lastY = 0;  // the current point, output units

  void Push(double x, double y) {
    auto xi = static_cast<int16_t>(std::lround(x));
    auto yi = static_cast<int16_t>(std::lround(kOutlineCell - y));
    if (xi == -1 && yi == -1) yi = 0;  // never mistaken for a contour mark
    const size_t n = values.size();
    const bool repeat = n >= 2 && values[n - 2] == xi && values[n - 1] == yi;
    if (!repeat) {
      values.push_back(xi);
      values.push_back(yi);
    }
    lastX = x;
    lastY = y;
  }
  // A line to (x, y); a line of no length is left out.
  void Emit(double x, double y) { Push(x, y); }
  void Move(double x, double y) {
    values.push_back(-1);
    values.push_back(-1);
    Push(x, y);  // follows the mark, so it is never a repeat
  }
  int Steps(double deviation) const {
    return std::clamp(static_cast<int>(std::ceil(std::sqrt(deviation / tolerance))), 1, 64);
  }
  void Quadratic(double cx, double cy, double x, double y) {
    const double x0 = lastX, y0 = lastY;
    const int n = Steps(std::hypot(x0 - 2 * cx + x, y0 - 2 * cy + y) * 0.25);
    for (int i = 1; i <= n; ++i) {
      const double t = static_cast<double>(i) / n, u = 1 - t;
      Emit(u * u * x0 + 2 * u * t * cx + t * t * x, u * u * y0 + 2 * u * t * cy + t * t * y);
    }
  }
  void Cubic(double c1x, double c1y, double c2x, double c2y, double x, double y) {
    const double x0 = lastX, y0 = lastY;
    const double d = std::max(std::hypot(x0 - 2 * c1x + c2x, y0 - 2 * c1y + c2y),
                              std::hypot(c1x - 2 * c2x + x, c1y - 2 * c2y + y));
    const int n = Steps(d * 0.75);
    for (int i = 1; i <= n; ++i) {
      const double t = static_cast<double>(i) / n, u = 1 - t;
      Emit(u * u * u * x0 + 3 * u * u * t * c1x + 3 * u * t * t * c2x + t * t * t * x,
           u * u * u * y0 + 3 * u * u * t * c1y + 3 * u * t * t * c2y + t * t * t * y);
    }
  }
};

Flattener& Of(void* user) { return *static_cast<Flattener*>(user); }
double X(Flattener& f, const FT_Vector* v) { return static_cast<double>(v->x) * f.scale; }
double Y(Flattener& f, const FT_Vector* v) { return static_cast<double>(v->y) * f.scale; }

int MoveTo(const FT_Vector* to, void* user) {
  Flattener& f = Of(user);
  f.Move(X(f, to), Y(f, to));
  return 0;
}
int LineTo(const FT_Vector* to, void* user) {
  Flattener& f = Of(user);
  f.Emit(X(f, to), Y(f, to));
  return 0;
}
int ConicTo(const FT_Vector* c, const FT_Vector* to, void* user) {
  Flattener& f = Of(user);
  f.Quadratic(X(f, c), Y(f, c), X(f, to), Y(f, to));
  return 0;
}
int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  Flattener& f = Of(user);
  f.Cubic(X(f, c1), Y(f, c1), X(f, c2), Y(f, c2), X(f, to), Y(f, to));
  return 0;
}

}  // namespace

OutlineFonts::OutlineFonts() : impl_(std::make_unique<Impl>()) {}
OutlineFonts::~OutlineFonts() = default;

int32_t OutlineFonts::GetTTF(const LogFont& font, int16_t code, int32_t capacity, int16_t* buffer,
                             int16_t quality) {
  const uint32_t ch = impl_->CharacterOf(code);
  if (ch == 0) return 0;
  const auto [face, glyph] = impl_->Match(impl_->FamilyOf(font), font.Weight, font.Italic != 0, ch);
  if (!face) return 0;
  const auto key = std::make_tuple(face, glyph, quality);
  auto it = impl_->outlines.find(key);
  if (it == impl_->outlines.end()) {
    Flattener f{static_cast<double>(kOutlineCell) / std::max<FT_UShort>(face->units_per_EM, 1),
                400.0 / std::max<int16_t>(quality, 1), {}};
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) == 0 &&
        face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
      static constexpr FT_Outline_Funcs kFuncs = {MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
      if (FT_Outline_Decompose(&face->glyph->outline, &kFuncs, &f) != 0) f.values.clear();
    }
    it = impl_->outlines.emplace(key, std::move(f.values)).first;
  }
  const auto n = static_cast<int32_t>(it->second.size());
  if (n <= capacity && buffer) std::copy(it->second.begin(), it->second.end(), buffer);
  return n;
}

float OutlineFonts::AdvanceWidth(const LogFont& font, int16_t code, float pixelsPerEm) {
  const uint32_t ch = impl_->CharacterOf(code);
  if (ch == 0) return 0;
  const auto [face, glyph] = impl_->Match(impl_->FamilyOf(font), font.Weight, font.Italic != 0, ch);
  if (!face || FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) return 0;
  return static_cast<float>(face->glyph->advance.x) * pixelsPerEm / std::max<FT_UShort>(face->units_per_EM, 1);
}

std::vector<std::string> OutlineFonts::FamilyNames() {
  std::set<std::string> names;
  if (impl_->config) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    if (FcFontSet* set = FcFontList(impl_->config, pattern, objects)) {
      for (int i = 0; i < set->nfont; ++i) {
        FcChar8* family = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch)
          names.insert(reinterpret_cast<const char*>(family));
      }
      FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
  }
  return {names.begin(), names.end()};
}

int32_t SelectTTF(OutlineFonts& fonts, const FontChooser& choose, LogFont& font) {
  LogFont chosen = font;
  if (!choose || !choose(fonts.FamilyNames(), chosen)) return 0;
  if (chosen.Weight <= 0) chosen.Weight = 400;
  font = chosen;
  return 1;
}

bool ChooseFamilyByName(const std::vector<std::string>& families, std::string_view typed, LogFont& font) {
  const size_t a = typed.find_first_not_of(' '), b = typed.find_last_not_of(' ');
  if (a == std::string_view::npos) return false;
  typed = typed.substr(a, b - a + 1);
  auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : static_cast<char>(c); };
  for (const std::string& f : families) {
    if (f.size() != typed.size()) continue;
    bool same = true;
    for (size_t i = 0; i < f.size() && same; ++i) same = lower(static_cast<unsigned char>(f[i])) == lower(static_cast<unsigned char>(typed[i]));
    if (!same) continue;
    SetFaceName(font, f);
    return true;
  }
  return false;
}

}  // namespace platform
