#pragma once
// A number field of a web cell (the centre or the size of the box that
// holds its text, in page pixels, and its position in page order), read as
// decimal text. The walk makes numbers, and a page has tens of thousands of
// cells: the field keeps the number in one word and writes its text when
// read, as the walk always wrote it (a centre with ".5" for a half, see
// HalvesToText; a size or a position as plain digits). A text set outright
// is kept as it is.

#include <QString>
#include <cstdint>

namespace ff {

class BoxText {
public:
    BoxText() = default;
    BoxText(const QString& text) { set(text); } // NOLINT: set as the text it is
    BoxText(const BoxText& other);
    BoxText(BoxText&& other) noexcept : bits_(other.bits_) { other.bits_ = 0; }
    BoxText& operator=(const BoxText& other);
    BoxText& operator=(BoxText&& other) noexcept
    {
        if (this != &other) {
            release();
            bits_ = other.bits_;
            other.bits_ = 0;
        }
        return *this;
    }
    BoxText& operator=(const QString& text);
    ~BoxText() { release(); }

    // A centre given as twice its value; a size.
    static BoxText halves(std::int64_t twice) { return BoxText(twice, kHalves); }
    static BoxText whole(std::int64_t value) { return BoxText(value, kWhole); }

    void clear() { release(); }

    QString text() const;
    operator QString() const { return text(); } // NOLINT: read as the text it is
    bool isEmpty() const { return bits_ == 0 || (holdsText() && ownText().isEmpty()); }
    friend bool operator==(const BoxText& a, const QString& b) { return a.text() == b; }
    friend bool operator==(const BoxText& a, const BoxText& b) { return a.text() == b.text(); }

    // The number the text was written from, for readers that want the
    // number back: twice a centre (holdsHalves) or a size (holdsWhole).
    bool holdsHalves() const { return (bits_ & kTagMask) == kHalves; }
    bool holdsWhole() const { return (bits_ & kTagMask) == kWhole; }
    std::int64_t number() const { return static_cast<std::int64_t>(bits_) >> kTagBits; }

private:
    // The low two bits tell what the word holds: 0 a text of its own (null:
    // empty), kHalves or kWhole a number in the bits above.
    static constexpr std::uint64_t kHalves = 1, kWhole = 3, kTagMask = 3;
    static constexpr int kTagBits = 2;

    BoxText(std::int64_t value, std::uint64_t tag)
        : bits_((static_cast<std::uint64_t>(value) << kTagBits) | tag)
    {
    }
    bool holdsText() const { return bits_ != 0 && (bits_ & kTagMask) == 0; }
    const QString& ownText() const { return *reinterpret_cast<const QString*>(bits_); }
    void set(const QString& text);
    // Inline: the walk sets and drops several fields of every cell, which
    // hold numbers nearly always.
    void release()
    {
        if (holdsText())
            dropText();
        bits_ = 0;
    }
    void dropText();

    std::uint64_t bits_ = 0;
};

} // namespace ff
