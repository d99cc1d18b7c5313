// common: the value types of the programs and VB's conversions between them.
// Every subsystem converts through these, so rounding and overflow behave the
// same everywhere: CInt and CLng round half to even and raise error 6 when the
// result does not fit; Int rounds down, Fix toward zero; Val reads the number
// at the start of a text as VB does. Number text lives in vb_number.h.
#pragma once

#include <cmath>
#include <cstddef>
#include <concepts>
#include <cstdint>
#include <string_view>

namespace vb {

using Integer = int16_t;  // VB Integer
using Long = int32_t;     // VB Long
using Single = float;     // VB Single
using Double = double;    // VB Double

// True and False as VB stores them in an Integer.
inline constexpr Integer kTrue = -1;
inline constexpr Integer kFalse = 0;

// Int: the largest whole number not above x (Int(-2.5) = -3).
template <std::floating_point T>
T Int(T x) {
  return std::floor(x);
}
// Fix: x with its fraction dropped (Fix(-2.5) = -2).
template <std::floating_point T>
T Fix(T x) {
  return std::trunc(x);
}

// CInt / CLng: the nearest whole number, halves to the even one
// (CInt(2.5) = 2, CInt(3.5) = 4, CInt(-2.5) = -2). Error 6 when the result is
// outside the type's range or x is not a number.
Integer CInt(double x);
Long CLng(double x);
// CSng: x in single precision, nearest value; error 6 beyond the Single range.
Single CSng(double x);

// The integer division a \ b and a Mod b: both operands are first rounded
// with CLng, the quotient is truncated toward zero and the remainder takes the
// sign of a. Error 11 when b rounds to 0, error 6 when the quotient overflows.
Long IntDivide(double a, double b);
Long Mod(double a, double b);

// Val: the number at the start of s. Blanks, tabs and line feeds are skipped
// wherever they stand ("1 000" is 1000); reading stops at the first character
// that cannot continue the number. Accepts a sign, ".5", "1.5E-05", "1D3",
// "&H1F" and "&O17" (hexadecimal and octal, 16-bit when they fit, else 32-bit:
// "&HFFFF" is -1, "&HFFFF&" 65535). No number at all gives 0. Error 6 beyond
// the Double range.
Double Val(std::string_view s);

// The plain decimal at the start of s ("-12.5", ".5", "1.5E-05": a "-", digits
// with at most one ".", an exponent with its digits), when it has at most 15
// significant digits and a decimal exponent within +-22: Val's value of it
// into v and the characters it takes. 0 for anything else, which Val reads
// the general way.
size_t ReadShortDecimal(std::string_view s, Double& v);

}  // namespace vb
