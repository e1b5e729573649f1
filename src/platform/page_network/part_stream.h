#pragma once
// The body of a fetched part on its way to the browser engine, handed over
// as it comes. The fetch thread appends to it; the engine reads it on a
// thread of its own; the window's thread carries only the news that there
// is more (the engine listens to readyRead there), never the bytes.

#include <QByteArray>
#include <QIODevice>
#include <deque>
#include <memory>
#include <mutex>

namespace ff {

// What both sides share: the bytes not read yet, and whether more come.
// The chunks are kept as they came (QByteArray shares them, nothing is
// copied on the way in), so that an append never moves what waits unread.
class PartBuffer {
public:
    void append(const QByteArray& bytes);
    void finish();
    // Up to `most` bytes taken from the front; how many.
    qint64 take(char* into, qint64 most);
    qint64 waiting() const;
    bool ended() const; // finished, and all of it read

private:
    mutable std::mutex mutex_;
    std::deque<QByteArray> chunks_;
    qsizetype read_ = 0;    // of the first chunk, already taken
    qint64 waiting_ = 0;    // bytes not taken yet
    bool finished_ = false;
};

// The engine's side of a part's buffer: a sequential device whose end is
// the fetched body's end, not the moment its buffer runs dry.
class PartStream final : public QIODevice {
public:
    explicit PartStream(std::shared_ptr<PartBuffer> buffer, QObject* parent = nullptr);

    bool isSequential() const override { return true; }
    bool atEnd() const override { return buffer_->ended(); }
    qint64 bytesAvailable() const override { return buffer_->waiting(); }
    // The buffer has more, or has ended.
    void tell() { emit readyRead(); }

protected:
    qint64 readData(char* data, qint64 most) override { return buffer_->take(data, most); }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    std::shared_ptr<PartBuffer> buffer_;
};

} // namespace ff
