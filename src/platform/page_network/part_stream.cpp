#include "platform/page_network/part_stream.h"

#include <algorithm>
#include <cstring>

namespace ff {

void PartBuffer::append(const QByteArray& bytes)
{
    std::lock_guard lock(mutex_);
    // What was read goes first, so the buffer holds only what waits.
    if (read_ > 0) {
        bytes_.remove(0, read_);
        read_ = 0;
    }
    bytes_ += bytes;
}

void PartBuffer::finish()
{
    std::lock_guard lock(mutex_);
    finished_ = true;
}

qint64 PartBuffer::take(char* into, qint64 most)
{
    std::lock_guard lock(mutex_);
    const qint64 count = std::min<qint64>(most, bytes_.size() - read_);
    if (count > 0) {
        std::memcpy(into, bytes_.constData() + read_, static_cast<size_t>(count));
        read_ += count;
    }
    if (read_ == bytes_.size()) {
        bytes_.clear();
        read_ = 0;
    }
    // The end, once all is read: as a file's read says it.
    return count > 0 ? count : (finished_ ? -1 : 0);
}

qint64 PartBuffer::waiting() const
{
    std::lock_guard lock(mutex_);
    return bytes_.size() - read_;
}

bool PartBuffer::ended() const
{
    std::lock_guard lock(mutex_);
    return finished_ && bytes_.size() == read_;
}

PartStream::PartStream(std::shared_ptr<PartBuffer> buffer, QObject* parent)
    : QIODevice(parent), buffer_(std::move(buffer))
{
    // Unbuffered: the device keeps no copy of its own, and the engine's
    // thread reads the shared buffer only.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

} // namespace ff
