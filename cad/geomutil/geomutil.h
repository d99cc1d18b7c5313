// cad/geomutil: the state of the geometry utilities. The numeric helpers,
// the expression evaluator and the pick routines hold nothing of their own;
// what lives here is the view's pixel size (DOT), the text store with its
// cache, the stroke font once read and the outline work buffer.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "cad/geomutil/glyphs.h"
#include "cad/geomutil/text_store.h"

namespace platform { class OutlineFonts; }

namespace tamsu::geomutil {

inline constexpr int kGlyphOutlineBufferSize = 10240;  // 16-bit values of one outline glyph

struct GeomUtilState {
  float UnitsPerPixel = 1;  // drawing units per pixel of the current view; the constant DOT
  TextStore Texts;          // Text.fil and CurrentText
  StrokeFont Stroke;        // Alpha.wod, read on first use
  std::array<int16_t, kGlyphOutlineBufferSize> GlyphOutlineBuffer{};  // one outline glyph, reused
  std::shared_ptr<platform::OutlineFonts> Fonts;  // the font library, opened on first use

  // Declared here until the shell holds it.
  int16_t EnterFieldIndex = 0;  // entry field of EnterFrm being edited; 0 none (shell)
};

}  // namespace tamsu::geomutil
