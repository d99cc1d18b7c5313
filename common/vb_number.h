// common: numbers as text, in the forms VB gives them. A Single shows at
// most 7 significant digits, a Double at most 15, trailing zeros dropped;
// exponent form when the decimal exponent is below -4 or reaches the digit
// count, with a signed exponent of at least two digits. The decimal point is
// always "." (files never depend on the user's locale).
//
//   value          CStr / NumberText   Str
//   0.5            0.5                 " .5"
//   -0.25          -0.25               "-.25"
//   12.5           12.5                " 12.5"
//   0.1f           0.1                 " .1"
//   1/3 (Single)   0.3333333           " .3333333"
//   1/3 (Double)   0.333333333333333   " .333333333333333"
//   1E+07 (Single) 1E+07               " 1E+07"
//   1234567f       1234567             " 1234567"
//   1.5E-05        1.5E-05             " 1.5E-05"
//   0.0001         0.0001              " .0001"
//   -3             -3                  "-3"
//
// NumberText is the one form the suite writes numbers into text files in
// (Write # records, journals, exchange and plot files): the CStr form with a
// period whenever it reads back to the same value, else the shortest longer
// one that does (a Single in 8 or 9 digits, a Double in 16 or 17), so that a
// replayed journal reads exactly what the live command computed:
//
//   value          CStr           NumberText
//   0.1f           0.1            0.1
//   1/3 (Single)   0.3333333      0.33333334
//   16777216f      1.677722E+07   16777216
//   FLT_MAX        3.402823E+38   3.4028235E+38
//   0.1 (Double)   0.1            0.1
//   2/3 (Double)   0.666666666666667  0.6666666666666666
//
// Every reader of those files goes through Val or the Input # reader, which
// accept all of these forms and ".5", "0.5", surrounding blanks.
#pragma once

#include <cstdint>
#include <string>

namespace vb {

// CStr: the text VB's CStr gives (no leading blank, leading "0" before ".").
std::string CStr(double x);
std::string CStr(float x);
std::string CStr(int32_t x);
std::string CStr(int16_t x);
std::string CStr(bool x);  // "True" / "False"
std::string CStr(const char*) = delete;  // a text is already a text

// Str: a blank in front of a number that is not negative, and no "0" before
// the decimal point (Str(0.5) = " .5", Str(-0.25) = "-.25", Str(7) = " 7").
std::string Str(double x);
std::string Str(float x);
std::string Str(int32_t x);
std::string Str(int16_t x);
std::string Str(bool) = delete;  // a flag is not a number here: CStr or an Integer

// The form of a number in every text file the suite writes (Write #).
std::string NumberText(double x);
std::string NumberText(float x);
std::string NumberText(int32_t x);
std::string NumberText(int16_t x);
std::string NumberText(bool) = delete;  // Write # gives #TRUE# / #FALSE#, a journal an Integer
// The same, added at the end of `out` (no text of its own on the way).
void AppendNumberText(std::string& out, double x);
void AppendNumberText(std::string& out, float x);
void AppendNumberText(std::string& out, int32_t x);
void AppendNumberText(std::string& out, int16_t x);
void AppendNumberText(std::string&, bool) = delete;

}  // namespace vb
