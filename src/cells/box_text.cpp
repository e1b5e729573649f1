/*
 * Keeps a text in one 64-bit word: zero for empty, a packed number for a plain whole text that
 * writes back unchanged, or otherwise a pointer to an owned heap QString. Copying makes a second
 * string, and assigning releases the old content before set picks the form.
 */
#include "cells/box_text.h"

#include "common/number_text.h"

namespace ff {

namespace {

// The number a text of plain digits (a minus first, no leading zero) is
// written from, as QString::number writes it back; false for any other.
bool PlainWhole(const QString& text, std::int64_t& value)
{
    const qsizetype n = text.size();
    const bool negative = n > 0 && text.at(0) == QLatin1Char('-');
    const qsizetype first = negative ? 1 : 0;
    const qsizetype digits = n - first;
    // At most 15 digits keeps v far inside int64. "05" and "-0" stay text because QString::number
    // would not write them back the same way, while "0" passes.
    if (digits < 1 || digits > 15 || (text.at(first) == QLatin1Char('0') && (digits > 1 || negative)))
        return false;
    std::int64_t v = 0;
    for (qsizetype i = first; i < n; ++i) {
        const char16_t u = text.at(i).unicode();
        if (u < u'0' || u > u'9')
            return false;
        v = v * 10 + (u - u'0');
    }
    value = negative ? -v : v;
    return true;
}

} // namespace

BoxText::BoxText(const BoxText& other) : bits_(other.bits_)
{
    // The copied bits point at the other's string, so each BoxText gets its own copy to delete.
    if (other.holdsText())
        bits_ = reinterpret_cast<std::uint64_t>(new QString(other.ownText()));
}

BoxText& BoxText::operator=(const BoxText& other)
{
    if (this != &other) {
        // Copying before replacing means a copy that throws leaves this as it was.
        BoxText copy(other);
        *this = std::move(copy);
    }
    return *this;
}

BoxText& BoxText::operator=(const QString& text)
{
    release();
    set(text);
    return *this;
}

void BoxText::set(const QString& text)
{
    std::int64_t v = 0;
    if (text.isEmpty())
        bits_ = 0;
    else if (PlainWhole(text, v))
        *this = whole(v);
    else
        bits_ = reinterpret_cast<std::uint64_t>(new QString(text));
}

void BoxText::dropText() { delete reinterpret_cast<QString*>(bits_); }

QString BoxText::text() const
{
    if (holdsHalves())
        return HalvesToText(number());
    if (holdsWhole())
        return QString::number(number());
    return bits_ ? ownText() : QString();
}

} // namespace ff
