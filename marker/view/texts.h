// marker/view: the marker's texts and their drawing.
//
// MText.fil (C:\ProTamsu\Temp\), the texts of the pieces: records of 240
// bytes, record n at byte (n - 1) * 240; a text stands at the start of its
// record as 120 bytes in the ANSI code page, padded with blanks. A longer
// text is cut to 120 bytes, never inside a double-byte character (the byte
// left over becomes a blank). The rest of the record is not written.
//
// Texts are drawn a character at a time: ASCII characters from the stroke
// font Alpha.wod (common/vb_stroke_font.h), others as TrueType outlines from
// the outline library, both through MkDrawLine (or the GDI line on the
// fabric view). With TextToBufferFlag set their points are also appended to
// MarkerImportBuffer: kind 1 a point a stroke reaches, 0 one moved to; a full
// buffer takes no more and sets its Overflowed flag.
#pragma once

#include <cstdint>
#include <string_view>

namespace marker {
struct Program;
}

namespace marker::view {

inline constexpr std::string_view kMarkerTextFile = "C:\\ProTamsu\\Temp\\MText.fil";
inline constexpr int kMarkerTextRecord = 240;
inline constexpr int kMarkerTextBytes = 120;

// n > 0 reads record n into MkCurrentText without its trailing blanks; n < 0
// writes MkCurrentText into record -n; 0 does nothing. The record number is
// |n| to the nearest 16-bit integer. The file is opened (made when missing)
// and closed within the call; a fault shows message 1000.
void MkTextRecord(Program& p, float n);

// Character `code` of the stroke font with its origin at (x0, y0), turned by
// (cos, sin), x scaled by sx / 22 and y by sy / 18. Codes outside 33..126
// draw nothing.
void MkDrawStrokeChar(Program& p, int16_t code, float x0, float y0, float cos, float sin, float sx, float sy,
                      int32_t colour);

// One character (an ANSI code; a double-byte character as its 16-bit code)
// as TrueType outline strokes of MarkerFontRecord, scaled by sx / 2000 and
// sy / 2000. With PieceTextType 1 only the strokes that go down, or level to
// the right, are drawn.
void MkDrawTrueTypeText(Program& p, int16_t code, float x0, float y0, float cos, float sin, float sx, float sy,
                        int32_t colour);

// The face name of MarkerFontRecord: `name` cut to 32 characters, padded
// with NULs.
void MkSetTrueTypeFontName(Program& p, std::string_view name);

}  // namespace marker::view
