/*
 * Converts numbers to and from text with "." as the point, whatever the locale. Writing goes
 * through GeneralForm, which formats with std::to_chars in general form, upper-cases the exponent
 * and can drop the "0" before the point. HalvesToText and WriteDecimal write digits straight,
 * without building each number's text. Reading goes through Val, which copies the leading number's
 * characters into a plain string for std::from_chars; RadixNumber handles "&H" and "&O". Values
 * that do not fit raise err::Overflow.
 */
#include "common/number_text.h"

#include "common/app_error.h"

#include <charconv>
#include <cmath>
#include <string>

namespace ff {

namespace {

// std::to_chars is locale-independent, unlike printf and QString::number's
// locale-aware cousins, so a German locale cannot turn "." into ",".
template <class Float>
QString GeneralForm(Float x, int precision, bool leadingZero)
{
    if (x == 0 || std::isnan(x))
        return QStringLiteral("0"); // also turns -0 into "0"
    char buf[64];
    // General form with `precision` significant digits chooses between plain and exponent form and
    // drops trailing zeros: 2.50 gives "2.5", and 1e16 at 15 digits gives "1e+16", which is
    // upper-cased below.
    const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, precision);
    std::string s(buf, res.ptr);
    for (char& c : s) {
        if (c == 'e')
            c = 'E';
    }
    // Only the zero before the point is removed, so 0.5 becomes ".5" and -0.25 becomes "-.25".
    if (!leadingZero) {
        if (s.rfind("0.", 0) == 0)
            s.erase(0, 1);
        else if (s.rfind("-0.", 0) == 0)
            s.erase(1, 1);
    }
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

bool IsHex(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

// "&H"/"&O" numbers are whole numbers that wrap to a signed 16-bit value
// when they fit in 16 bits, else to a signed 32-bit value.
double RadixNumber(const QString& s, qsizetype i, int radix)
{
    std::uint64_t value = 0;
    bool any = false;
    for (; i < s.size(); ++i) {
        const QChar c = s.at(i);
        int digit;
        if (radix == 16 && IsHex(c))
            digit = QString(c).toInt(nullptr, 16);
        else if (radix == 8 && c.unicode() >= u'0' && c.unicode() <= u'7')
            digit = c.unicode() - u'0';
        else
            break;
        any = true;
        value = value * radix + static_cast<std::uint64_t>(digit);
        // The check after each digit keeps the value within 32 bits, so the next multiplication
        // cannot wrap 64 bits.
        if (value > 0xFFFFFFFFull)
            RaiseError(err::Overflow);
    }
    if (!any)
        return 0;
    // Texts that fit in 16 bits fold at 0x8000: "&HFFFF" is 65535 and reads -1, while "&H10000"
    // stays 65536. "&HFFFFFFFF" folds at 32 bits and also reads -1.
    if (value <= 0xFFFF)
        return value > 0x7FFF ? static_cast<double>(value) - 65536.0 : static_cast<double>(value);
    return value > 0x7FFFFFFF ? static_cast<double>(value) - 4294967296.0 : static_cast<double>(value);
}

bool IsDigitChar(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

} // namespace

QString IntToText(std::int16_t n) { return QString::number(n); }

QString SingleToText(float x) { return GeneralForm(x, 7, false); }

QString DoubleToText(double x) { return GeneralForm(x, 15, false); }

QString HalvesToText(std::int64_t twice)
{
    // With twice = -1, whole is 0 and half is true, which writes "-" and then ".5", giving "-.5".
    const std::int64_t whole = twice / 2; // toward zero, as the digits are written
    const bool half = twice % 2 != 0;
    const std::int64_t magnitude = whole < 0 ? -whole : whole;
    // Zero, and numbers too long for seven digits, go through SingleToText. 999999.5 (twice
    // 1999999) is still written straight, but 1000000.5 is not.
    if (twice == 0 || magnitude >= (half ? 1000000 : 10000000))
        return SingleToText(float(twice) / 2.0f);
    char16_t text[24];
    int n = 0;
    if (twice < 0)
        text[n++] = u'-';
    if (whole != 0)
        n += WriteDecimal(magnitude, text + n);
    if (half) {
        text[n++] = u'.';
        text[n++] = u'5';
    }
    return QString(reinterpret_cast<const QChar*>(text), n);
}

QString NumberText(double x) { return GeneralForm(x, 15, true); }

double Val(const QString& text)
{
    QString s;
    s.reserve(text.size());
    for (QChar c : text) {
        if (c != u' ' && c != u'\t' && c != u'\n')
            s.append(c);
    }

    qsizetype i = 0;
    // Any other letter after "&" reads 0. A lone "&" falls through to the decimal reading and
    // reads 0 because it has no digits.
    if (s.startsWith(QLatin1Char('&')) && s.size() > 1) {
        const QChar kind = s.at(1).toUpper();
        if (kind == u'H')
            return RadixNumber(s, 2, 16);
        if (kind == u'O')
            return RadixNumber(s, 2, 8);
        return 0;
    }

    std::string number;
    // Only "-" is copied, because std::from_chars does not accept a leading "+".
    if (i < s.size() && (s.at(i) == u'-' || s.at(i) == u'+')) {
        if (s.at(i) == u'-')
            number += '-';
        ++i;
    }
    bool digits = false;
    while (i < s.size() && IsDigitChar(s.at(i))) {
        number += static_cast<char>(s.at(i++).unicode());
        digits = true;
    }
    if (i < s.size() && s.at(i) == u'.') {
        number += '.';
        ++i;
        while (i < s.size() && IsDigitChar(s.at(i))) {
            number += static_cast<char>(s.at(i++).unicode());
            digits = true;
        }
    }
    if (!digits)
        return 0;
    // An exponent counts only when digits follow its letter and sign.
    if (i < s.size() && (s.at(i).toUpper() == u'E' || s.at(i).toUpper() == u'D')) {
        qsizetype j = i + 1;
        std::string exponent = "e";
        if (j < s.size() && (s.at(j) == u'-' || s.at(j) == u'+'))
            exponent += static_cast<char>(s.at(j++).unicode());
        bool expDigits = false;
        while (j < s.size() && IsDigitChar(s.at(j))) {
            exponent += static_cast<char>(s.at(j++).unicode());
            expDigits = true;
        }
        if (expDigits)
            number += exponent;
    }
    double value = 0;
    const char* first = number.data();
    const auto res = std::from_chars(first, first + number.size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        // Underflow reads as 0; overflow is an error.
        const auto e = number.find('e');
        // A "-" found from the "e" onward marks an exponent that is too small, not too large; the
        // number's own leading minus lies before the "e". So "1E-400" reads 0 and "-1E400" raises.
        if (e != std::string::npos && number.find('-', e) != std::string::npos)
            return 0;
        RaiseError(err::Overflow);
    }
    if (res.ec != std::errc())
        return 0;
    return value;
}

// nearbyint uses the current rounding mode, which by default is to nearest with ties to even.
double RoundHalfEven(double x) { return std::nearbyint(x); }

std::int32_t CLngOfText(const QString& text)
{
    // "2.5" gives 2, while "2147483647.5" rounds to 2147483648, which is outside 32 bits and
    // raises overflow.
    const std::optional<std::int32_t> n = RoundedWhole<std::int32_t>(Val(text));
    if (!n)
        RaiseError(err::Overflow);
    return *n;
}

int WriteDecimal(std::int64_t n, char16_t* out)
{
    // Two digits a division, from the end: a capture writes a number for
    // every element of the page.
    static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                     "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                     "8081828384858687888990919293949596979899";
    // Negating in unsigned arithmetic also covers the most negative int64, whose magnitude has no
    // signed form.
    std::uint64_t v = n < 0 ? 0 - std::uint64_t(n) : std::uint64_t(n);
    int digits = 1;
    for (std::uint64_t bound = 10; digits < 20 && v >= bound; bound *= 10)
        ++digits;
    int length = 0;
    if (n < 0)
        out[length++] = u'-';
    length += digits;
    int at = length;
    // For 1234, digits is 4 and at starts at 4; the pair 34 fills places 3 and 2, then 12, being
    // at least 10, fills places 1 and 0.
    for (; v >= 100; v /= 100) {
        const std::size_t pair = std::size_t(v % 100) * 2;
        out[--at] = char16_t(kPairs[pair + 1]);
        out[--at] = char16_t(kPairs[pair]);
    }
    if (v >= 10) {
        out[--at] = char16_t(kPairs[v * 2 + 1]);
        out[--at] = char16_t(kPairs[v * 2]);
    } else {
        out[--at] = char16_t(u'0' + v);
    }
    return length;
}

} // namespace ff
