// marker/view: one laid piece drawn on every picture that shows the marker:
// its fill, outline with notch ticks, practice lines, symbols with their
// hatching and texts, and notch marks; and the two primitives the plot and
// the stock panel share, the notch tick and the scan fill.
//
// Drawing modes: above 0 normal (pen LaidFlag + 1), 0 erase (everything in
// pen 0), -1 highlighted (pen 1), -2 greyed (grey, pen 0 for the rest). A
// piece at exactly (0, 0) lies in stock and is never drawn. The overview
// (when echoed, not when printing) gets the fill, the outline and its ticks;
// the view gets the whole piece when its extents overlap the view window.
#pragma once

#include <cstdint>
#include <string_view>

namespace marker {
struct Program;
namespace files {
struct MarkerPiece;
}
}

namespace marker::view {

inline constexpr int32_t kGreyColour = 0x808080;

void DrawMarkerPiece(Program& p, int16_t piece, int16_t mode);

// The notch tick at point k of `piece`: NotchValue long (0: 5 mm) along the
// bisector of the point's neighbours, away from the piece.
void DrawMarkerNotch(Program& p, int16_t piece, int32_t k, int32_t colour);

// Scan fill of slots 1..Count of PieceOutlineBuffer, turned by -angle for
// the scan: mode 0 fills on the current target one scan line a pixel, up to
// 32 crossings a line, the first line a hundredth of a step above the lowest
// point; mode 1 only collects the crossings of the line through
// MarkerPickPoint's y (with their segment numbers). Modes below 0 fill a
// stock picture of the stock panel.
void DrawRotatedPoints(Program& p, int16_t mode, int16_t pen, float angle);

// A three-point text at point k of `piece` (its anchor (x, y) as drawn): the
// anchor and angle as laid, moved across by its height and its angle turned
// for a mirrored piece, height and angle from the next point, its text (the
// record of the point after; record 0 no text) read into MkCurrentText.
struct PlacedTextAnchor {
  float x = 0, y = 0, height = 0, angle = 0;
};
PlacedTextAnchor ReadThreePointText(Program& p, const files::MarkerPiece& piece, int32_t k, float x, float y);

// One line of text of a piece at (x, y), direction (c, s), height h and
// width w; role 0..2 take the colour of the name, category or annotation
// label (when set), role 3 the piece colour.
struct PiecePen {
  int16_t index = 0;
  int32_t colour = 0, pieceColour = 0;
};
void DrawPlacedTextLine(Program& p, int16_t piece, PiecePen& pen, std::string_view text, float x, float y, float c,
                        float s, float h, float w, int16_t role);

// An arrow head at tip (tx, ty) pointing along r radians, side L; returns its
// second corner in (px, py).
void DrawPieceArrowHead(Program& p, float tx, float ty, float r, float L, int32_t colour, float& px, float& py);

}  // namespace marker::view
