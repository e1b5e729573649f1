#pragma once
// The HTML of the record pages that imported files become: a two-column
// table per record, the field's name in bold on the left and its value on
// the right, so a layout finds each value beside its name as on a listing
// site. The fixed pieces are exact (layouts made for these pages rely on
// them); every name, value and title that fills them goes through HtmlText,
// so the file's contents show as text and never act as markup.
//
// Every piece is one line ending in CR LF.

#include <QByteArray>
#include <QString>

namespace ff {

namespace page_piece {
// The head start carries a content security policy: a record page is a
// local file and must not reach other files or the network whatever it
// holds.
inline constexpr char kHeadStart[] =
    "<html><head><meta http-equiv='Content-Security-Policy' content=\"default-src 'none'; "
    "style-src 'unsafe-inline'\"><title>";
inline constexpr char kHeadEnd[] =
    "</title></head><table border='1' bgcolor='white' align=center cellpadding=4 "
    "bordercolor='black' borderstyle='solid'>";
inline constexpr char kNameStart[] =
    "<TR><TD border='1' bgcolor='white' align=center cellpadding=4 bordercolor='black' "
    "borderstyle='solid'><B>";
inline constexpr char kNameValueJoint[] =
    "</B></TD><TD border='1' bgcolor='white' align=center cellpadding=4 bordercolor='black' "
    "borderstyle='solid'>";
inline constexpr char kRowEnd[] = "</TD></TR>";
inline constexpr char kNameEnd[] = "</B></TD>";
inline constexpr char kValueStart[] =
    "<TD border='1' bgcolor='white' align=center cellpadding=4 bordercolor='black' "
    "borderstyle='solid'>";
inline constexpr char kBeginRecordStart[] = "<tr><td><b>BEGIN RECORD (";
inline constexpr char kBeginRecordEnd[] = ")</b></td><td>BEGIN RECORD</TD></TR>";
inline constexpr char kEndRecordRow[] = "<tr><td><b>END RECORD</b></td><td>END RECORD</TD></TR>";
inline constexpr char kTail[] = "</table></html>";
inline constexpr char kLineEnd[] = "\r\n";
} // namespace page_piece

// Text as HTML character data, in plain ASCII: "&", "<", ">" and both quotes
// become entities, every character above 126 a numeric reference (so the
// page reads the same whatever code page the browser assumes), line breaks
// and TABs numeric references (a piece stays one line), other control
// characters are dropped.
QByteArray HtmlText(const QString& text);

// Whole lines, each ending in CR LF.
QByteArray PageHeadLine(const QString& title);
QByteArray PageTailLine();
// A delimited-text or XML row: name and value in one line.
QByteArray NameValueLine(const QString& name, const QString& value);
// A workbook row takes two lines: the name cell, then the value cell.
QByteArray ExcelNameLine(const QString& name);
QByteArray ExcelValueLine(const QString& value);

// Row texts of the XML page (without the line end).
QByteArray RecordBeginRow(qint64 n);
QByteArray RecordEndRow();

} // namespace ff
