#pragma once
// The first worksheet of a workbook as the Excel reader child hands it over:
// its size and the text of every cell that holds any, and how that travels
// over the child's standard output.

#include <QByteArray>
#include <QHash>
#include <QString>

class QIODevice;

namespace ff {

class XlsSheet {
public:
    // Rows and columns the sheet holds (cells outside read as "").
    quint32 rowCount() const { return rows_; }
    quint32 columnCount() const { return columns_; }
    void setSize(quint32 rows, quint32 columns);

    // The text of the cell, rows and columns counted from 1; "" for an
    // empty cell or one outside the sheet.
    QString text(quint32 row, quint32 column) const;
    void setText(quint32 row, quint32 column, const QString& text);

private:
    static quint64 key(quint32 row, quint32 column) { return (quint64(row) << 32) | column; }
    quint32 rows_ = 0;
    quint32 columns_ = 0;
    QHash<quint64, QString> cells_;
};

// The child's answer: the sheet, or why the workbook could not be read.
// Writers for the child, one reader for the program.
class XlsSheetWriter {
public:
    explicit XlsSheetWriter(QIODevice& out) : out_(out) {}
    void writeError(const QString& why);
    void writeSize(quint32 rows, quint32 columns);
    void writeCell(quint32 row, quint32 column, const QString& text);
    void writeEnd();

private:
    QIODevice& out_;
};

// How much of a sheet the program takes. A crafted workbook of a few hundred
// kilobytes can name millions of cells (or one long text in each), and the
// child's memory limit does not bound what the program keeps of them.
struct XlsSheetBounds {
    // Row 1 (the names) and 32767 records: record numbers are 16-bit.
    quint32 rows = 32768;
    qint64 cells = 1000000;
};

// Reads an answer; false with `error` set when the workbook could not be
// read, when the answer is not a whole one (the child ended part way), or
// when it holds a cell below the bounds' rows or more cells than they allow.
bool ReadXlsSheetAnswer(const QByteArray& answer, XlsSheet& sheet, QString& error,
                        const XlsSheetBounds& bounds = {});

} // namespace ff
