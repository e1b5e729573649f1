#include "layouts/text_line_reader.h"

#include <QStringDecoder>

namespace ff {

namespace {

constexpr qint64 kChunk = 1 << 16;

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
    text.clear();
    text.reserve(bytes.size());
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b < 0xA0 && kCp1252High[b - 0x80] != 0)
            text.append(QChar(kCp1252High[b - 0x80]));
        else
            text.append(QChar(b));
    }
    return text;
}

TextLineReader::TextLineReader(const QString& path) : file_(path)
{
    if (!file_.open(QIODevice::ReadOnly))
        eof_ = true;
}

bool TextLineReader::fill()
{
    if (eof_)
        return false;
    buffer_.remove(0, pos_);
    pos_ = 0;
    const QByteArray more = file_.read(kChunk);
    if (more.isEmpty()) {
        eof_ = true;
        return false;
    }
    buffer_ += more;
    return true;
}

bool TextLineReader::next(QString& line)
{
    for (;;) {
        qsizetype end = -1;
        for (qsizetype i = pos_; i < buffer_.size(); ++i) {
            if (buffer_[i] == '\n' || buffer_[i] == '\r') {
                end = i;
                break;
            }
        }
        // A CR at the end of the buffer may be the first half of CR LF.
        if (end >= 0 && !(buffer_[end] == '\r' && end + 1 == buffer_.size() && !eof_)) {
            QByteArray bytes = buffer_.mid(pos_, end - pos_);
            pos_ = end + 1;
            if (buffer_[end] == '\r' && pos_ < buffer_.size() && buffer_[pos_] == '\n')
                ++pos_;
            if (first_ && bytes.startsWith("\xEF\xBB\xBF"))
                bytes.remove(0, 3);
            first_ = false;
            line = DecodeTextLine(bytes);
            return true;
        }
        if (!fill()) {
            if (end >= 0)
                continue; // the CR turned out to be the last byte: a line end
            if (pos_ >= buffer_.size())
                return false;
            QByteArray bytes = buffer_.mid(pos_);
            pos_ = buffer_.size();
            if (first_ && bytes.startsWith("\xEF\xBB\xBF"))
                bytes.remove(0, 3);
            first_ = false;
            line = DecodeTextLine(bytes);
            return true;
        }
    }
}

} // namespace ff
