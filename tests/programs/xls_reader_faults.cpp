// Stands in for fferry-xls-reader in tests: behaves as the first word of the
// workbook file says, as a crafted workbook could make the real reader do.
//   crash    ends on a fault
//   hang     never ends
//   swell    takes memory until there is none
//   garbage  answers with bytes that are no answer
//   cut      ends part way through a good answer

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
    }
    return 0;
}
