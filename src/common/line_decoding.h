#pragma once
// Text files from older programs mix encodings: a settings file written as
// UTF-8 may have a line pasted in from a Windows program in its 8-bit code
// page. Each line is decoded on its own, so one such line does not turn
// every other line of the file into the wrong letters.

#include <QByteArray>
#include <QString>

namespace ff {

// One line as UTF-8, or as Windows-1252 when it is not valid UTF-8; a
// UTF-8 byte-order mark at its start is dropped.
QString DecodeTextLine(const QByteArray& bytes);

// A whole text, line by line (lines end at LF) as DecodeTextLine decodes
// them; line ends are kept.
QString DecodeTextLines(const QByteArray& bytes);

} // namespace ff
