// Stands in for fferry-xls-reader in tests: behaves as the first word of the
// workbook file says, as a crafted workbook could make the real reader do.
//   crash    ends on a fault
//   hang     never ends
//   swell    takes memory until there is none
//   garbage  answers with bytes that are no answer
//   cut      ends part way through a good answer
//   flood    answers with cells of long texts without end
//   many     answers with a sheet of 200 rows of 10 cells
//   twins    answers with two names of 8,000 characters that are one name
//   wide     answers with 30 names of 8,000 characters and 300 records of
//            one value each

#include "layouts/xls_sheet.h"

#include <QFile>

#include <csignal>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly))
        return 2;
    const QByteArray word = in.readLine().trimmed();
    QFile out;
    out.open(stdout, QIODevice::WriteOnly);
    if (word == "crash") {
        std::raise(SIGSEGV);
    } else if (word == "hang") {
        for (;;)
            pause();
    } else if (word == "swell") {
        // Address space is what the limit counts: taken, not touched.
        std::vector<char*> taken;
        for (;;)
            taken.push_back(new char[16 << 20]); // throws once the limit is reached
    } else if (word == "garbage") {
        out.write("this is not an answer");
    } else if (word == "cut") {
        ff::XlsSheetWriter answer(out);
        answer.writeSize(3, 2);
        answer.writeCell(1, 1, QStringLiteral("Address"));
    } else if (word == "flood") {
        ff::XlsSheetWriter answer(out);
        answer.writeSize(65536, 256);
        const QString text(8000, QLatin1Char('x'));
        for (quint32 n = 0;; ++n) {
            answer.writeCell(n / 256 + 1, n % 256 + 1, text);
            if (!out.flush())
                return 1; // the program has stopped listening
        }
    } else if (word == "many") {
        ff::XlsSheetWriter answer(out);
        answer.writeSize(200, 10);
        for (quint32 r = 1; r <= 200; ++r)
            for (quint32 c = 1; c <= 10; ++c)
                answer.writeCell(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
        answer.writeEnd();
    } else if (word == "twins") {
        ff::XlsSheetWriter answer(out);
        answer.writeSize(2, 2);
        const QString name = QStringLiteral("List Price ") + QString(8000, QLatin1Char('P'));
        answer.writeCell(1, 1, name);
        answer.writeCell(1, 2, name);
        answer.writeCell(2, 1, QStringLiteral("150000"));
        answer.writeCell(2, 2, QStringLiteral("160000"));
        answer.writeEnd();
    } else if (word == "wide") {
        ff::XlsSheetWriter answer(out);
        answer.writeSize(301, 30);
        for (quint32 c = 1; c <= 30; ++c)
            answer.writeCell(1, c, QStringLiteral("Field%1").arg(c) + QString(8000, QLatin1Char('N')));
        for (quint32 r = 2; r <= 301; ++r)
            answer.writeCell(r, 1, QString::number(r));
        answer.writeEnd();
    }
    return 0;
}
