/*
 * Reads one worksheet of a legacy Excel workbook through FreeXL and hands out each cell as display
 * text. open() releases any earlier handle, opens the file, rejects password-protected or
 * sheetless workbooks, selects sheet 0 and records its size, and each failure leaves a user-facing
 * reason in error_. text() turns 1-based coordinates into FreeXL's 0-based ones and formats the
 * value by cell type, with PlainNumberText and DateText shaping numbers and dates. The destructor
 * closes whatever handle is still open, and text() returns non-empty text only after an open()
 * that succeeded.
 */
#include "xls_reader/xls_workbook.h"

#include <QDate>
#include <QDateTime>
#include <QFile>

#include <cmath>
#include <freexl.h>

namespace ff {

namespace {

// Turns a FreeXL status code into the reason error() shows; a code with no case of its own keeps
// its number in the text.
QString OpenErrorText(int code)
{
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        return QStringLiteral("the file does not exist or cannot be read");
    case FREEXL_INSUFFICIENT_MEMORY:
        return QStringLiteral("there is not enough memory to read it");
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_INVALID_SIGNATURE:
        return QStringLiteral("it is not an Excel 97-2003 workbook (.xls)");
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        return QStringLiteral("it holds no workbook");
    case FREEXL_CRAFTED_FILE:
        return QStringLiteral("it is severely damaged");
    default:
        return QStringLiteral("it is damaged or not an Excel workbook (code %1)").arg(code);
    }
}

// Whole numbers as plain digits; others with up to 15 significant digits,
// "." as the decimal point whatever the locale.
QString PlainNumberText(double value)
{
    // Example: 150000.0 prints "150000", and 0.1 + 0.2 prints "0.3" under 'g' with 15 digits. The
    // 1e15 bound keeps the qint64 cast in range, and NaN or infinity go straight to the 'g' form.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', 15);
}

// FreeXL gives dates as "YYYY-MM-DD" and date-times as "YYYY-MM-DD HH:MM:SS".
QString DateText(const QString& iso)
{
    // Example: "YYYY-MM-DD HH:MM:SS" becomes "MM/DD/YYYY HH:MM:SS"; if the first ten characters do
    // not parse as a date, the input comes back unchanged.
    const QString datePart = iso.left(10);
    const QDate date = QDate::fromString(datePart, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return iso;
    QString text = date.toString(QStringLiteral("MM/dd/yyyy"));
    const QString timePart = iso.mid(10).trimmed();
    if (!timePart.isEmpty())
        text += QLatin1Char(' ') + timePart;
    return text;
}

} // namespace

XlsWorkbook::~XlsWorkbook()
{
    if (handle_)
        freexl_close(handle_);
}

bool XlsWorkbook::open(const QString& path)
{
    // Reopening the same object first closes the earlier workbook, and the size is zeroed so that
    // a failed open reports a 0 by 0 sheet.
    if (handle_) {
        freexl_close(handle_);
        handle_ = nullptr;
    }
    rows_ = columns_ = 0;
    const QByteArray native = QFile::encodeName(path);
    int rc = freexl_open(native.constData(), &handle_);
    if (rc != FREEXL_OK) {
        // FreeXL releases what it allocated when opening fails.
        handle_ = nullptr;
        error_ = OpenErrorText(rc);
        return false;
    }
    // The same variable serves both queries; a failed password query is not treated as an error.
    unsigned int info = 0;
    if (freexl_get_info(handle_, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK
        && info == FREEXL_BIFF_OBFUSCATED) {
        // From here on a failure leaves the handle open until the next open() or the destructor;
        // with rows_ and columns_ at 0, text() then returns "" for every cell.
        error_ = QStringLiteral("it is protected by a password");
        return false;
    }
    if (freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &info) != FREEXL_OK || info == 0) {
        error_ = QStringLiteral("it holds no worksheet");
        return false;
    }
    rc = freexl_select_active_worksheet(handle_, 0);
    unsigned int rows = 0;
    unsigned short columns = 0;
    // Dimensions are asked for only once sheet 0 is selected, and a failure of either step goes
    // through OpenErrorText.
    if (rc == FREEXL_OK)
        rc = freexl_worksheet_dimensions(handle_, &rows, &columns);
    if (rc != FREEXL_OK) {
        error_ = OpenErrorText(rc);
        return false;
    }
    rows_ = rows;
    columns_ = columns;
    // Drops the reason left by an earlier failed open.
    error_.clear();
    return true;
}

QString XlsWorkbook::text(quint32 row, quint32 column) const
{
    if (!handle_ || row < 1 || column < 1 || row > rows_ || column > columns_)
        return {};
    FreeXL_CellValue cell;
    // Cell (1, 1) is FreeXL's (0, 0). The column never exceeds columns_, which came from an
    // unsigned short, so the cast keeps its value.
    if (freexl_get_cell_value(handle_, row - 1, static_cast<unsigned short>(column - 1), &cell)
        != FREEXL_OK)
        return {};
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return QString::number(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return PlainNumberText(cell.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    // Times keep FreeXL's own text; only dates and date-times are reordered, and any other cell
    // type reads as "".
    case FREEXL_CELL_TIME:
        return QString::fromUtf8(cell.value.text_value);
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
        return DateText(QString::fromUtf8(cell.value.text_value));
    default:
        return {};
    }
}

} // namespace ff
