#pragma once
// Reads a text file line by line without holding more of it than one line:
// a line ends at LF, CR LF or CR, whichever the file uses (files come from
// Windows, Unix and old Mac programs alike). Lines are decoded by
// DecodeTextLine (UTF-8, else the Windows-1252 code page such exports use).

#include "common/line_decoding.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace ff {

class TextLineReader {
public:
    explicit TextLineReader(const QString& path);

    bool isOpen() const { return file_.isOpen(); }
    QString errorString() const { return file_.errorString(); }

    // The next line without its end; false at the end of the file. A last
    // line without a line end is still a line; an empty file has none.
    bool next(QString& line);

private:
    bool fill();
    QString take(qsizetype end);

    QFile file_;
    QByteArray buffer_;
    qsizetype pos_ = 0;
    qsizetype scanned_ = 0; // bytes before this hold no line end
    bool first_ = true;
    bool eof_ = false;
};

} // namespace ff
