#pragma once
// The record pages the file importers are expected to write, line by line
// (as PageLines gives them).

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace ff::test {

// The attributes of the page's table and of each of its cells.
inline const QByteArray kRecordCell =
    "border='1' bgcolor='white' align=center cellpadding=4 bordercolor='black' borderstyle='solid'";

// The first line: the page's head, titled, and the opening of its table.
inline QByteArray RecordPageHead(const QString& title)
{
    return "<html><head><meta http-equiv='Content-Security-Policy' content=\"default-src 'none'; "
           "style-src 'unsafe-inline'\"><title>" + title.toUtf8() + "</title></head><table " + kRecordCell + ">";
}

inline QByteArray RecordNameCell(const QByteArray& name)
{
    return "<TR><TD " + kRecordCell + "><B>" + name + "</B></TD>";
}

inline QByteArray RecordValueCell(const QByteArray& value)
{
    return "<TD " + kRecordCell + ">" + value + "</TD></TR>";
}

// A name and value row on one line.
inline QByteArray RecordRow(const QByteArray& name, const QByteArray& value)
{
    return RecordNameCell(name) + RecordValueCell(value);
}

inline const QByteArray kRecordPageEnd = "</table></html>";

using RecordRows = QList<QPair<QByteArray, QByteArray>>;

// Whether a row's name and value cells share a line or take one each.
enum class RowLines { One, NameThenValue };

// A whole page of name and value rows.
inline QList<QByteArray> RecordPage(const QString& title, const RecordRows& rows, RowLines rowLines)
{
    QList<QByteArray> lines{RecordPageHead(title)};
    for (const auto& [name, value] : rows) {
        if (rowLines == RowLines::One)
            lines << RecordRow(name, value);
        else
            lines << RecordNameCell(name) << RecordValueCell(value);
    }
    lines << kRecordPageEnd;
    return lines;
}

} // namespace ff::test
