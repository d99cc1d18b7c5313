// cad/store: element texts, the texts that belong to pieces and molds (piece
// texts, mold texts, the three piece labels). Each is one TextStore record
// holding the text and its own placement; DrawElementText splits such a
// record, completes a text ending in "=" with the value of the formula before
// it, draws it character by character in the stroke font or the outline font
// on the current output device, and measures the rectangle it covers.
// Callers: the element and object drawing, the piece plot, the translation,
// mold and piece commands, the workspace commands, the garment-file and DXF
// writers (most of them split only, to read a placement).
//
// A record is its fields joined by the two characters ' and ` (codes 39, 96):
//   field  content
//   1      the text shown
//   2      size: character height in drawing units (0 or less: no placement)
//   3      angle of the base line, degrees counter-clockwise from the x axis
//   4, 5   x, y of the start of the base line
//   6      optional: the RGB colour of the text, a whole number
// Fields missing at the end leave size, angle and x at 0; whatever field
// comes last before the colour is y. A field that holds no number reads 0.
//
// Advance per character, in text heights: 1/2 in the stroke font; in the
// outline font the character's width at 12 points over 16 pixels; a
// double-byte character (and any code from 128) always 1.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/ttf.h"
#include "cad/store/store_state.h"

namespace tamsu {
struct Program;
}

namespace tamsu::store {

// Splits, draws or measures an element text by `mode` (above). text, size,
// angle, x, y and colour are read and, by the splitting modes, written: mode
// 1 writes back the text without its placement (completed when it ends in
// "=") and the placement, the colour only when the record has one. A record
// whose text is empty or blank does nothing in modes 0, 1 and 3; a size of 0
// or less draws and measures nothing. Nothing is reported.
void DrawElementText(Program& p, int16_t mode, std::string& text, float& size, float& angle, float& x,
                     float& y, int32_t& colour);

// A text store record read and split (mode 1): its text and placement, all 0
// for a record that holds none; the colour only when the record gives one.
struct ElementTextParts {
  std::string text;
  float size = 0, angle = 0, x = 0, y = 0;
  int32_t colour = 0;
};
ElementTextParts SplitTextRecord(Program& p, float record);

}  // namespace tamsu::store
