#pragma once
// Reads a delimited text file (CSV or TXT) record by record, as spreadsheet
// programs write it (RFC 4180): a field that begins with a quote holds
// everything up to its closing quote, delimiters and line breaks included,
// and a doubled quote inside it stands for one quote; any other field runs
// to the next delimiter, quotes and blanks kept. A record ends at a line end
// (LF, CR LF or CR) outside quotes; a line whose text is only blanks is no
// record. The first record decides the delimiter for the whole file (TAB or
// comma, by DelimiterKind). Lines are decoded as TextLineReader decodes them.

#include "layouts/text_line_reader.h"

#include <QChar>
#include <QString>
#include <QStringList>

namespace ff {

// The delimiter a name line stands for: TAB for a line of TABs (kinds 2 and
// 4, or a short line with at least as many TABs as commas), else comma.
QChar DelimiterOfLine(const QString& line);

class DelimitedRecordReader {
public:
    explicit DelimitedRecordReader(const QString& path) : lines_(path) {}

    bool isOpen() const { return lines_.isOpen(); }
    QString errorString() const { return lines_.errorString(); }

    // The next record's fields; false at the end of the file. A record that
    // ends with a delimiter has no empty field after it. A quoted field
    // still open at the end of the file ends there.
    bool next(QStringList& fields);

private:
    TextLineReader lines_;
    QChar delimiter_;
};

} // namespace ff
