/*
 * ParseCSV2Html reads the file one record at a time through DelimitedRecordReader. It keeps the
 * first record as the field names and turns each later record into one page of name-value lines.
 * The pages collect in a RecordPageSet, and FinishRecordPages hands that set to the view.
 * DelimiterKind classifies a line from its counts of TABs, quotes and commas.
 */
#include "layouts/delimited_text_import.h"

#include "common/error_handling.h"
#include "layouts/delimited_records.h"
#include "layouts/import_globals.h"
#include "layouts/import_paths.h"
#include "layouts/record_page_set.h"
#include "layouts/record_page_text.h"
#include "layouts/record_page_view.h"
#include "platform/dialogs/dialogs.h"

namespace ff {

int DelimiterKind(const QString& line)
{
    const auto tabs = line.count(QLatin1Char('\t'));
    const auto quotes = line.count(QLatin1Char('"'));
    const auto commas = line.count(QLatin1Char(','));
    // TABs are tested before commas, so a line with more than three of both is a TAB line. For
    // example, 5 TABs with 12 quotes give 4, and 5 TABs with 2 quotes give 2.
    if (tabs > 3)
        return quotes > tabs ? 4 : 2;
    if (commas > 3)
        return quotes > commas ? 3 : 1;
    return 0;
}

qint64 ParseCSV2Html(const QString& pathGiven, int /*recordNumber*/, const QString& userDir,
                     RecordPageView& view)
{
    ProcScope proc("ParseCSV2Html");
    const QString path = removeDblBackSlashes(pathGiven);
    if (!ImportFileExists(path))
        return -1;
    DelimitedRecordReader reader(path);
    if (!reader.isOpen()) {
        CurrentDialogs().message(QStringLiteral("The file %1 could not be opened: %2.  "
                                                "No pages were written.")
                                     .arg(path, reader.errorString()));
        return -1;
    }

    gFirstRecordIsHeader = true;
    const QString title = path.trimmed().toUpper();
    QStringList names;
    bool haveNames = false;
    RecordPageSet pages(userDir);
    QStringList fields;
    while (reader.next(fields)) {
        if (!haveNames) {
            names = fields;
            haveNames = true;
            continue;
        }
        QByteArray page = PageHeadLine(title);
        for (qsizetype j = 0; j < names.size(); ++j)
            page += NameValueLine(names[j], j < fields.size() ? fields[j] : QString());
        page += PageTailLine();
        // A page that cannot be added ends the import at once with -1, before FinishRecordPages,
        // so the view never receives a partial set.
        if (!AddRecordPage(proc, pages, path, page))
            return -1;
    }

    FinishRecordPages(pages, view);
    return pages.count();
}

} // namespace ff
