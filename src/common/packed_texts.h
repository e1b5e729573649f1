#pragma once
// Short texts made by the thousand and let go of together (a page's element
// keys): each is written beside the last into a shared block of a few
// hundred characters and is a QString over its own part of that block, so
// one heap block and one count serve dozens of texts instead of one each.
// Such a text reads, compares, hashes and copies as any other; the first
// change to it makes it a text of its own, as with any shared QString. A
// block is let go of when the last text in it is.
//
// Texts are written with their terminating null, as every QString's data
// is. A maker is used from one thread at a time; its texts, like any
// QString, may go anywhere.

#include <QString>
#include <QStringView>

namespace ff {

class PackedTexts {
public:
    PackedTexts() = default;
    PackedTexts(const PackedTexts&) = delete;
    PackedTexts& operator=(const PackedTexts&) = delete;
    ~PackedTexts() { drop(); }

    // The text as a QString of its own characters.
    QString copy(QStringView text);

private:
    // Characters in a block: small, so that a text kept long after the
    // rest of its page (a layout's id) holds on to little.
    static constexpr qsizetype kBlockChars = 500;

    void drop();

    QTypedArrayData<char16_t>* block_ = nullptr; // one count held by the maker
    char16_t* next_ = nullptr;                    // where the next text goes
    qsizetype left_ = 0;                          // characters left after next_
};

} // namespace ff
