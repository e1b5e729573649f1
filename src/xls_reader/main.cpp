// fferry-xls-reader <workbook>: reads the first worksheet of an Excel
// workbook and writes it to standard output for the program that started
// it. The reading library runs here, in a short-lived process of its own
// under a time and memory limit, because crafted files make it read out of
// bounds: a fault ends this process, never the program.

#include "layouts/xls_sheet.h"
#include "xls_reader/xls_workbook.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly))
        return 2;
    ff::XlsSheetWriter answer(out);
    if (args.size() != 2) {
        answer.writeError(QStringLiteral("the reader was started without a workbook"));
        return 2;
    }
    ff::XlsWorkbook book;
    if (!book.open(args.at(1))) {
        answer.writeError(book.error());
        return 1;
    }
    answer.writeSize(book.rowCount(), book.columnCount());
    for (quint32 r = 1; r <= book.rowCount(); ++r)
        for (quint32 c = 1; c <= book.columnCount(); ++c) {
            const QString text = book.text(r, c);
            if (!text.isEmpty())
                answer.writeCell(r, c, text);
        }
    answer.writeEnd();
    out.flush();
    return 0;
}
