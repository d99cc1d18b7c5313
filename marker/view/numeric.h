// marker/view: Vudo's rounding, pen colour and quote routines. The inch
// eighths notation is common's; Vudo shows it while MkInchEighthsFlag is 1
// and MkEighthsDisplayOff is 0, to DimensionDecimals decimals.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace marker {
struct Program;
}

namespace marker::view {

// Int(x * 1000 + 0.5) / 1000: halves go up, also below zero.
float MkRoundThousandths(float x);
// The cursor read-out: each coordinate below 100 to 3 decimals, below 1000
// to 2, else to 1, halves up.
void MkRoundCursorXY(float& x, float& y);
// Two decimals, of the eighths notation when it is shown.
float MkRoundHundredths(const Program& p, float x);
// DimensionDecimals decimals; in the eighths notation an eighths digit of 8
// or 9 that the rounding made is carried into the whole inches.
float MkRoundForDisplay(const Program& p, float x);
// The VB colour of a pen: 0 the fabric background, 1 white, 2..13 the pen
// table (above 13 folded back onto 2..13), below 0 black. Saving a picture
// and printing (output modes 2, 4, 5) draw every pen black without colour
// printing, and pen 1 black with it.
int32_t MkPenColour(const Program& p, int16_t pen);
// The part of a Windows path up to and including its last backslash ("" when
// it has none), and the part after it (the whole text when it has none).
std::string FolderOfPath(std::string_view path);
std::string FileNameOfPath(std::string_view path);

// The text with every double quote turned into an apostrophe: the marker's
// text files hold texts between double quotes.
std::string MkReplaceDoubleQuotes(std::string_view text);

}  // namespace marker::view
