/*
 * Turns the first sheet given by the reader process into one record page per data row, names taken
 * from row 1, with every page added to a RecordPageSet that is put in place only after all rows
 * are written.
 */
#include "layouts/xls_import.h"

#include "common/clean_cell_name.h"
#include "common/error_handling.h"
#include "common/sections.h"
#include "layouts/import_paths.h"
#include "layouts/record_page_files.h"
#include "layouts/record_page_set.h"
#include "layouts/record_page_text.h"
#include "layouts/record_page_view.h"
#include "layouts/xls_reader_process.h"
#include "platform/dialogs/dialogs.h"

#include <QFileInfo>

namespace ff {

QString CleanXlsName(const QString& cellText)
{
    return CleanCellName(cellText);
}

qint64 ParseXLS2Html(const QString& pathGiven, int /*recordNumber*/, const QString& userDir,
                     RecordPageView& view)
{
    ProcScope proc("ParseXLS2Html");
    const QString path = removeDblBackSlashes(pathGiven);
    if (!ImportFileExists(path))
        return -1;

    XlsSheet book;
    QString why;
    if (!ReadXlsSheet(path, book, why)) {
        CurrentDialogs().message(QStringLiteral("The Excel file %1 could not be read: %2.  "
                                                "No pages were written.")
                                     .arg(path, why));
        return -1;
    }

    // Names: row 1 up to its first blank cell, keyed without blanks and
    // ":" in any case; a name given twice stops the conversion.
    Sections keyed;
    QStringList names;
    for (quint32 c = 1; c <= book.columnCount(); ++c) {
        QString name = book.text(1, c);
        if (name.trimmed().isEmpty())
            break;
        // A repeated key returns -1 before the set holds any page.
        if (!keyed.Add(name))
            return -1;
        names << name;
    }

    // Records: rows 2... down to the first whose values are all empty; a
    // cell holding only blanks is a value.
    RecordPageSet pages(userDir);
    // With no names, no row is read and FinishRecordPages gets an empty set: the counter shows 0
    // and the browser keeps its page.
    for (quint32 r = 2; !names.isEmpty() && r <= book.rowCount(); ++r) {
        QStringList values;
        bool allEmpty = true;
        for (qsizetype j = 0; j < names.size(); ++j) {
            values << book.text(r, static_cast<quint32>(j + 1));
            // isEmpty, not a trimmed test: a cell of blanks keeps its row a record.
            allEmpty = allEmpty && values.back().isEmpty();
        }
        if (allEmpty)
            break;
        // The page number is the count so far plus one, so the fifth record goes to page 5; the
        // page's title is its own path.
        const QString pagePath = RecordPagePath(userDir, pages.count() + 1);
        QByteArray page = PageHeadLine(pagePath);
        for (qsizetype j = 0; j < names.size(); ++j)
            page += ExcelNameLine(names[j]) + ExcelValueLine(values[j]);
        page += PageTailLine();
        // A failed add returns -1 before FinishRecordPages, so putInPlace is never reached for
        // this set.
        if (!AddRecordPage(proc, pages, path, page))
            return -1;
    }

    FinishRecordPages(pages, view);
    return pages.count();
}

} // namespace ff
