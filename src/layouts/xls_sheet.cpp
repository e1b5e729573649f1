/*
 * Carries the first worksheet from the reader child to the program and rebuilds it there. The
 * child writes either one error record, or a size record, then cell records, then an end record.
 * ReadXlsSheetAnswer reads them back into an XlsSheet, which keeps only the cells whose text is
 * not empty.
 */
#include "layouts/xls_sheet.h"

#include <QDataStream>
#include <QIODevice>

#include <algorithm>

namespace ff {

namespace {

constexpr quint32 kMagic = 0x4646584C; // "FFXL"
constexpr QDataStream::Version kVersion = QDataStream::Qt_6_0;
// Only Error and Size records follow the magic number; Cell and End records start with their kind
// byte alone.
enum Record : quint8 { Error = 1, Size = 2, Cell = 3, End = 4 };

// A stream over the device in the answer's version.
struct Stream : QDataStream {
    explicit Stream(QIODevice& device) : QDataStream(&device) { setVersion(kVersion); }
};

} // namespace

void XlsSheet::setSize(quint32 rows, quint32 columns)
{
    rows_ = rows;
    columns_ = columns;
}

QString XlsSheet::text(quint32 row, quint32 column) const
{
    if (row < 1 || column < 1 || row > rows_ || column > columns_)
        return {};
    return cells_.value(key(row, column));
}

void XlsSheet::setText(quint32 row, quint32 column, const QString& text)
{
    // An empty text is not stored, so it reads back like a cell that was never set.
    if (!text.isEmpty())
        cells_.insert(key(row, column), text);
}

void XlsSheetWriter::writeError(const QString& why)
{
    Stream s(out_);
    s << kMagic << quint8(Error) << why;
}

void XlsSheetWriter::writeSize(quint32 rows, quint32 columns)
{
    Stream s(out_);
    s << kMagic << quint8(Size) << rows << columns;
}

void XlsSheetWriter::writeCell(quint32 row, quint32 column, const QString& text)
{
    Stream s(out_);
    s << quint8(Cell) << row << column << text;
}

void XlsSheetWriter::writeEnd()
{
    Stream s(out_);
    s << quint8(End);
}

bool ReadXlsSheetAnswer(const QByteArray& answer, XlsSheet& sheet, QString& error, const XlsSheetBounds& bounds)
{
    const QString cutShort = QStringLiteral("it is damaged or not an Excel workbook");
    QDataStream s(answer);
    s.setVersion(kVersion);
    quint32 magic = 0;
    quint8 kind = 0;
    s >> magic >> kind;
    if (s.status() != QDataStream::Ok || magic != kMagic) {
        error = cutShort;
        return false;
    }
    // An error record whose text is unreadable or empty falls back to the general message, so
    // error is never left empty.
    if (kind == Error) {
        s >> error;
        if (s.status() != QDataStream::Ok || error.isEmpty())
            error = cutShort;
        return false;
    }
    quint32 rows = 0, columns = 0;
    s >> rows >> columns;
    if (kind != Size || s.status() != QDataStream::Ok) {
        error = cutShort;
        return false;
    }
    // The sheet is replaced only once the header is whole, so a refused header leaves the caller's
    // sheet as it was.
    sheet = XlsSheet();
    // Rows are capped at the bounds: a declared 40000 becomes 32768 by default. Columns are kept
    // as sent.
    sheet.setSize(std::min(rows, bounds.rows), columns);
    qint64 cells = 0;
    for (;;) {
        quint8 record = 0;
        s >> record;
        // The stream runs out before an End record when the child ended part way, which ends in
        // the general message.
        if (s.status() != QDataStream::Ok)
            break;
        if (record == End)
            return true;
        quint32 row = 0, column = 0;
        QString text;
        s >> row >> column >> text;
        if (record != Cell || s.status() != QDataStream::Ok)
            break;
        if (row > bounds.rows) {
            error = QStringLiteral("it has more than %1 rows, more than an import takes").arg(bounds.rows);
            return false;
        }
        // Every cell record counts, empty or not: with 1000000 allowed, the 1000001st is refused.
        if (++cells > bounds.cells) {
            error = QStringLiteral("it holds more than %1 cells, more than an import takes").arg(bounds.cells);
            return false;
        }
        sheet.setText(row, column, text);
    }
    error = cutShort;
    return false;
}

} // namespace ff
