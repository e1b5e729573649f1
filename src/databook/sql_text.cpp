/*
 * Text helpers that rewrite strings character by character. ReplaceChar does the replacing, and
 * DoubleUp and SqlDoubleUp call it to double quote and star characters. RemoveUnprintableChars
 * filters by code and IsTrue maps a stored flag.
 */
#include "databook/sql_text.h"

#include "common/error_handling.h"

namespace ff {

QString ReplaceChar(const QString& text, const QString& find, const QString& replacement)
{
    SetProcName(QStringLiteral("ReplaceChar"));
    // An empty find would match at every position without moving from on, so the text is returned
    // untouched.
    if (find.isEmpty())
        return text;
    QString output;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(find, from);
        if (at < 0)
            break;
        output += QStringView(text).mid(from, at - from);
        output += replacement;
        from = at + find.size();
    }
    const QStringView rest = QStringView(text).mid(from);
    // With no match, the whole text comes back unchanged, trailing blanks included.
    if (output.isEmpty())
        return rest.toString();
    bool restIsBlank = true;
    for (QChar c : rest) {
        if (c != QLatin1Char(' ')) {
            restIsBlank = false;
            break;
        }
    }
    // "a,  " with "," replaced by ";" gives "a;", because the blanks after the last match are
    // dropped.
    if (!restIsBlank)
        output += rest;
    return output;
}

QString DoubleUp(const QString& text, const QString& character)
{
    SetProcName(QStringLiteral("DoubleUp"));
    return ReplaceChar(text, character, character + character);
}

bool DoIllegalSqlCharsExist(const QString& text)
{
    SetProcName(QStringLiteral("DoIllegalSqlCharsExist"));
    return text.contains(QLatin1Char('\'')) || text.contains(QLatin1Char('*'));
}

QString SqlDoubleUp(const QString& text)
{
    SetProcName(QStringLiteral("SqlDoubleUp"));
    // Returning early keeps text with neither character exactly as given.
    if (!DoIllegalSqlCharsExist(text))
        return text;
    QString result = text;
    if (result.contains(QLatin1Char('\'')))
        result = ReplaceChar(result, QStringLiteral("'"), QStringLiteral("''"));
    if (result.contains(QLatin1Char('*')))
        result = DoubleUp(result, QStringLiteral("*"));
    return result;
}

QString RemoveUnprintableChars(const QString& text)
{
    SetProcName(QStringLiteral("RemoveUnprintableChars"));
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        // Keeps printable ASCII only: the blank, tabs and any non-ASCII character go, so "Zoë 1"
        // gives "Zo1".
        if (c.unicode() >= 33 && c.unicode() <= 126)
            out += c;
    }
    return out;
}

std::int16_t IsTrue(std::int16_t flag)
{
    // Only -1 counts as true; a stored 1 gives 0.
    return flag == -1 ? 1 : 0;
}

} // namespace ff
