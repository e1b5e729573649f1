#include "layouts/text_line_reader.h"

namespace ff {

namespace {
constexpr qint64 kChunk = 1 << 16;
} // namespace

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
    scanned_ -= pos_;
    pos_ = 0;
    const QByteArray more = file_.read(kChunk);
    if (more.isEmpty()) {
        eof_ = true;
        return false;
    }
    buffer_ += more;
    return true;
}

QString TextLineReader::take(qsizetype end)
{
    QByteArray bytes = buffer_.mid(pos_, end - pos_);
    if (first_ && bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    first_ = false;
    return DecodeTextLine(bytes);
}

bool TextLineReader::next(QString& line)
{
    scanned_ = pos_;
    for (;;) {
        // A long line spans many reads: the search goes on where the last
        // one stopped, so a line is scanned once whatever its length.
        qsizetype end = -1;
        for (qsizetype i = scanned_; i < buffer_.size(); ++i) {
            if (buffer_[i] == '\n' || buffer_[i] == '\r') {
                end = i;
                break;
            }
        }
        scanned_ = end >= 0 ? end : buffer_.size();
        // A CR at the end of the buffer may be the first half of CR LF.
        if (end >= 0 && !(buffer_[end] == '\r' && end + 1 == buffer_.size() && !eof_)) {
            line = take(end);
            pos_ = end + 1;
            if (buffer_[end] == '\r' && pos_ < buffer_.size() && buffer_[pos_] == '\n')
                ++pos_;
            return true;
        }
        if (!fill()) {
            if (end >= 0)
                continue; // the CR turned out to be the last byte: a line end
            if (pos_ >= buffer_.size())
                return false;
            line = take(buffer_.size());
            pos_ = buffer_.size();
            return true;
        }
    }
}

} // namespace ff
