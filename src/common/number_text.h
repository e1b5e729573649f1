#pragma once
// Numbers written as text and read back from text. Whatever the user's
// locale, "." is the decimal point and no thousands separator is written:
// numbers travel between pages, layouts, grids and the Databook as text and
// are read back the same way.

#include <QString>
#include <cstdint>
#include <limits>
#include <optional>

namespace ff {

// The number without a leading blank and without a "0" before the point of
// a number below 1: 0.5 gives ".5", -0.25 "-.25", 2.50 "2.5", 3.0 "3".
// Floats keep at most 7 significant digits, doubles 15; a number that does
// not fit in those digits is written in exponent form ("1E+16", "1.5E-07").
QString IntToText(std::int16_t n);
QString SingleToText(float x);
QString DoubleToText(double x);
// SingleToText(twice / 2), for a number known by its double (so that halves
// are exact). Texts of up to seven digits, as every centre of a page has,
// are written straight: the whole part and ".5" for a half.
QString HalvesToText(std::int64_t twice);

// The plain conversion of a number to text (as rule results are written):
// like DoubleToText but a number below 1 keeps its "0" (0.5 gives "0.5").
QString NumberText(double x);

// The leading number of a text: blanks, tabs and line feeds anywhere are
// skipped, an optional sign, digits with one ".", an exponent ("1E3", "1D3")
// and the prefixes "&H" (hexadecimal) and "&O" (octal) are read; reading
// stops at the first other character and a text without a leading number
// reads 0 ("$5" reads 0, "1,234" reads 1, "1 2" reads 12). A number beyond
// the range of a double raises error 6.
double Val(const QString& text);

// Writes the decimal digits of n (with "-" when negative) at `out`, which
// has room for 20 characters, and answers how many it wrote: for texts made
// by the hundred thousand, without making each number's text apart.
int WriteDecimal(std::int64_t n, char16_t* out);

// Rounds half to the even neighbour (2.5 gives 2, 3.5 gives 4), as whole-
// number conversions of the platform do.
double RoundHalfEven(double x);

// x rounded half to even as a whole number of type Int, or nothing when x
// is not a number or its whole number lies outside Int's range (numbers come
// from pages, the user and settings files; converting one out of range is
// undefined).
template <class Int>
std::optional<Int> RoundedWhole(double x)
{
    static_assert(std::numeric_limits<Int>::is_signed);
    const double r = RoundHalfEven(x);
    // -min is a power of two, exact as a double, one past max.
    const double end = -static_cast<double>(std::numeric_limits<Int>::min());
    if (!(r >= -end && r < end))
        return std::nullopt;
    return static_cast<Int>(r);
}

// The whole number of a text as the platform's CLng reads it (Val, rounded
// half to even); error 6 (overflow) outside the 32-bit range.
std::int32_t CLngOfText(const QString& text);

} // namespace ff
