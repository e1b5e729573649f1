#include "common/packed_texts.h"

#include <algorithm>
#include <new>

namespace ff {

QString PackedTexts::copy(QStringView text)
{
    const qsizetype size = text.size();
    // An empty text needs no room; one as long as a fair part of a block
    // would waste the rest of it, and is made apart.
    if (size == 0 || size >= kBlockChars / 8)
        return text.toString();
    if (size + 1 > left_) {
        drop();
        auto [header, data] = QTypedArrayData<char16_t>::allocate(kBlockChars);
        if (!header)
            throw std::bad_alloc();
        block_ = header;
        next_ = data;
        left_ = header->allocatedCapacity();
    }
    char16_t* out = next_;
    std::copy(text.utf16(), text.utf16() + size, out);
    out[size] = u'\0';
    next_ += size + 1;
    left_ -= size + 1;
    block_->ref();
    return QString(QStringPrivate(block_, out, size));
}

void PackedTexts::drop()
{
    if (block_ && !block_->deref())
        QTypedArrayData<char16_t>::deallocate(block_);
    block_ = nullptr;
    next_ = nullptr;
    left_ = 0;
}

} // namespace ff
