// marker/view: the label lines and grain line of a laid piece, the last step
// of its view pass. The name, category and annotation lines come from the
// piece's label records or its slot's texts, with the style name, the
// quantity, the code name and the piece number (letter, garment, stock
// position) as the display options ask. Automatic layouts centre them on
// the longest inside span through the reference point; dependent layouts
// set them on the piece's placed grain line and label records.
//
// A label box without x extent keeps the automatic height unshrunk. Each run
// of adjacent lines sharing a code name letters its lines A, B, ... from its
// first line; a line whose code name no adjacent line shares gets no letter.
#pragma once

#include <cstdint>
#include <string>

#include "marker/view/piece_drawing.h"

namespace marker {
struct Program;
}

namespace marker::view {

void DrawPieceLabels(Program& p, int16_t piece, PiecePen& pen);

// The three label texts of a piece as DrawPieceLabels builds them (for the
// information window and tests): name, category, annotation.
struct PieceLabelTexts {
  std::string name, category, annotation;
};
PieceLabelTexts BuildPieceLabelTexts(Program& p, int16_t piece);

}  // namespace marker::view
