#pragma once
// The first worksheet of an Excel (BIFF) workbook, read through FreeXL: the
// text of each cell by row and column, as the spreadsheet would show it in
// its plain form (numbers without grouping, such as "150000"; dates as
// "mm/dd/yyyy").
//
// FreeXL reads out of bounds on some crafted files, so only the small child
// program fferry-xls-reader uses this class; the program itself asks that
// child for the sheet (layouts/xls_reader_process.h).

#include <QString>

namespace ff {

class XlsWorkbook {
public:
    XlsWorkbook() = default;
    ~XlsWorkbook();
    XlsWorkbook(const XlsWorkbook&) = delete;
    XlsWorkbook& operator=(const XlsWorkbook&) = delete;

    // Opens the file and selects its first worksheet; on failure returns
    // false and error() says why in words a user can act on.
    bool open(const QString& path);
    const QString& error() const { return error_; }

    // Rows and columns the sheet holds (cells outside read as "").
    quint32 rowCount() const { return rows_; }
    quint32 columnCount() const { return columns_; }

    // The text of the cell, rows and columns counted from 1; "" for an
    // empty cell or one outside the sheet.
    QString text(quint32 row, quint32 column) const;

private:
    const void* handle_ = nullptr;
    quint32 rows_ = 0;
    quint32 columns_ = 0;
    QString error_;
};

} // namespace ff
