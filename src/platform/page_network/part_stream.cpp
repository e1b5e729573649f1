#include "platform/page_network/part_stream.h"

#include <algorithm>
#include <cstring>

namespace ff {

void PartBuffer::append(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    std::lock_guard lock(mutex_);
    chunks_.push_back(bytes);
    waiting_ += bytes.size();
}

void PartBuffer::finish()
{
    std::lock_guard lock(mutex_);
    finished_ = true;
}

qint64 PartBuffer::take(char* into, qint64 most)
{
    std::lock_guard lock(mutex_);
    qint64 count = 0;
    while (count < most && !chunks_.empty()) {
        const QByteArray& first = chunks_.front();
        const qint64 part = std::min<qint64>(most - count, first.size() - read_);
        std::memcpy(into + count, first.constData() + read_, static_cast<size_t>(part));
        count += part;
        read_ += part;
        if (read_ == first.size()) {
            chunks_.pop_front();
            read_ = 0;
        }
    }
    waiting_ -= count;
    // The end, once all is read: as a file's read says it.
    return count > 0 ? count : (finished_ ? -1 : 0);
}

qint64 PartBuffer::waiting() const
{
    std::lock_guard lock(mutex_);
    return waiting_;
}

bool PartBuffer::ended() const
{
    std::lock_guard lock(mutex_);
    return finished_ && waiting_ == 0;
}

PartStream::PartStream(std::shared_ptr<PartBuffer> buffer, QObject* parent)
    : QIODevice(parent), buffer_(std::move(buffer))
{
    // Unbuffered: the device keeps no copy of its own, and the engine's
    // thread reads the shared buffer only.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

} // namespace ff
