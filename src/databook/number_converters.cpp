/*
 * Turns captured text into double, float, 16-bit and 32-bit whole numbers, and tells whether text
 * reads as a number. ReadNumberChars is the one reader behind every converter and ReadsAsNumber,
 * so they all agree on what a number is; a text that is no number, or one out of range, becomes 0.
 */
#include "databook/number_converters.h"

#include "common/error_handling.h"
#include "common/number_text.h"
#include "common/text_utils.h"

#include <cmath>
#include <limits>
#include <optional>

namespace ff {

namespace {

// The number held in the digits, "-" and "." of the text. Accepted shapes
// are an optional leading "-", digits, and at most one "." (".5" and "5."
// included); anything else (a second sign, a second point) is no number.
std::optional<double> ReadNumberChars(const QString& text)
{
    const QByteArray kept = KeepNumberChars(text).toLatin1();
    // A remainder with no digit reads as 0 rather than as no number, so CDouble("-") gives 0;
    // ReadsAsNumber turns such text down through HasDigit.
    if (kept.isEmpty() || kept == "-" || kept == "." || kept == "-.")
        return 0.0;

    // Only one "-", at the front, is skipped; any later "-" makes no number, so "1-2" gives
    // nullopt.
    qsizetype i = kept.startsWith('-') ? 1 : 0;
    bool seenPoint = false;
    bool seenDigit = false;
    for (; i < kept.size(); ++i) {
        const char c = kept.at(i);
        if (c == '.') {
            if (seenPoint)
                return std::nullopt;
            seenPoint = true;
        } else if (c == '-') {
            return std::nullopt;
        } else {
            seenDigit = true;
        }
    }
    if (!seenDigit)
        return std::nullopt;
    bool ok = false;
    const double value = kept.toDouble(&ok); // QByteArray reads the C locale
    // A very long run of digits overflows to infinity and is turned down here rather than passed
    // on.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool HasDigit(const QString& text)
{
    for (QChar ch : text)
        if (ch >= u'0' && ch <= u'9')
            return true;
    return false;
}

} // namespace

bool ReadsAsNumber(const QString& text)
{
    return HasDigit(KeepNumberChars(text)) && ReadNumberChars(text).has_value();
}

namespace {

template <class Int>
Int ToWhole(const QString& text)
{
    const std::optional<double> value = ReadNumberChars(text);
    if (!value)
        return 0;
    const double rounded = RoundHalfEven(*value);
    // The range is checked after rounding: for int16, 32767.4 rounds to 32767 and is kept, while
    // 32767.5 rounds half to even to 32768 and gives 0.
    if (rounded < static_cast<double>(std::numeric_limits<Int>::min())
        || rounded > static_cast<double>(std::numeric_limits<Int>::max()))
        return 0;
    return static_cast<Int>(rounded);
}

} // namespace

double CDouble(const QString& text)
{
    SetProcName(QStringLiteral("CDouble"));
    return ReadNumberChars(text).value_or(0.0);
}

float Csingle(const QString& text)
{
    SetProcName(QStringLiteral("Csingle"));
    const double value = ReadNumberChars(text).value_or(0.0);
    // A value beyond float's range gives 0, not infinity.
    if (std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
        return 0.0f;
    return static_cast<float>(value);
}

std::int16_t CInteger(const QString& text)
{
    SetProcName(QStringLiteral("CInteger"));
    return ToWhole<std::int16_t>(text);
}

std::int32_t CLong(const QString& text)
{
    SetProcName(QStringLiteral("CLong"));
    return ToWhole<std::int32_t>(text);
}

} // namespace ff
