/*
 * Decodes a text line by line: each LF-ended line is read as UTF-8 when all of it is valid, else
 * byte by byte as Windows-1252, and the lines are joined in order.
 */
#include "common/line_decoding.h"

#include <QStringDecoder>

namespace ff {

namespace {

// Windows-1252 where it differs from Latin-1 (0x80 to 0x9F); 0 where the
// code page leaves the byte undefined.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

QString DecodeTextLine(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    // Any UTF-8 error throws that reading away; each byte then becomes exactly one character, so
    // the byte count is the final size.
    text.clear();
    text.reserve(bytes.size());
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        // Bytes from 0x80 to 0x9F that have a table entry go through it; every other byte keeps
        // its Latin-1 value, so 0xE9 stays U+00E9.
        if (b >= 0x80 && b < 0xA0 && kCp1252High[b - 0x80] != 0)
            text.append(QChar(kCp1252High[b - 0x80]));
        else
            text.append(QChar(b));
    }
    return text;
}

QString DecodeTextLines(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (qsizetype start = 0; start < bytes.size();) {
        qsizetype end = bytes.indexOf('\n', start);
        // The LF stays with its line, and a last line without one runs to the end.
        end = end < 0 ? bytes.size() : end + 1;
        text += DecodeTextLine(bytes.sliced(start, end - start));
        start = end;
    }
    return text;
}

} // namespace ff
