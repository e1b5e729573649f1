/*
 * Builds each line of a record page by joining the fixed page_piece texts with names, values and
 * titles escaped by HtmlText, whose output is ASCII only, so the bytes read the same whatever
 * encoding the page is taken to have.
 */
#include "layouts/record_page_text.h"

#include <QList>

namespace ff {

using namespace page_piece;

QByteArray HtmlText(const QString& text)
{
    QByteArray out;
    out.reserve(text.size() + 16);
    // toUcs4 joins surrogate pairs, so a character above U+FFFF gets a single reference: U+1F600
    // becomes "&#128512;".
    const auto codePoints = text.toUcs4();
    for (const uint c : codePoints) {
        switch (c) {
        case U'&': out += "&amp;"; continue;
        case U'<': out += "&lt;"; continue;
        case U'>': out += "&gt;"; continue;
        case U'"': out += "&quot;"; continue;
        case U'\'': out += "&#39;"; continue;
        case U'\t': out += "&#9;"; continue;
        case U'\n': out += "&#10;"; continue;
        case U'\r': out += "&#13;"; continue;
        default: break;
        }
        // Other C0 controls and DEL are dropped; the ones kept as references were handled by the
        // switch above.
        if (c < 0x20 || c == 0x7F)
            continue;
        if (c > 0x7E) {
            out += "&#" + QByteArray::number(static_cast<quint32>(c)) + ';';
            continue;
        }
        out += static_cast<char>(c);
    }
    return out;
}

QByteArray PageHeadLine(const QString& title)
{
    return kHeadStart + HtmlText(title) + kHeadEnd + kLineEnd;
}

QByteArray PageTailLine()
{
    return QByteArray(kTail) + kLineEnd;
}

QByteArray NameValueLine(const QString& name, const QString& value)
{
    return kNameStart + HtmlText(name) + kNameValueJoint + HtmlText(value) + kRowEnd + kLineEnd;
}

QByteArray ExcelNameLine(const QString& name)
{
    return kNameStart + HtmlText(name) + kNameEnd + kLineEnd;
}

QByteArray ExcelValueLine(const QString& value)
{
    return kValueStart + HtmlText(value) + kRowEnd + kLineEnd;
}

QByteArray RecordBeginRow(qint64 n)
{
    // Record 3 gives "<tr><td><b>BEGIN RECORD (3)" followed by kBeginRecordEnd.
    return kBeginRecordStart + QByteArray::number(n) + kBeginRecordEnd;
}

QByteArray RecordEndRow()
{
    return kEndRecordRow;
}

} // namespace ff
