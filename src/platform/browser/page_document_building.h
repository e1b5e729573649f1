#pragma once
// What the two snapshot readers (page_document_snapshot.cpp, the JSON form;
// page_document_markup.cpp, the markup form) share: a forward JSON reader,
// the shared spellings of names and short values, attribute lists shared
// between elements, and the making of nodes. Internal to those two files.

#include "platform/browser/page_document.h"
#include "platform/browser/page_type_names.h"

#include <QHash>
#include <QString>
#include <QStringView>
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <limits>
#include <vector>

namespace ff {

namespace page_building {

// A forward reader over the JSON text (UTF-16, as the page hands it over).
class JsonReader {
public:
    explicit JsonReader(QStringView text) : p_(text.data()), end_(text.data() + text.size()) {}

    bool failed() const { return failed_; }
    void fail() { failed_ = true; p_ = end_; }
    // The characters not read yet: a count the snapshot gives can never be
    // larger than what is left to hold its values.
    qsizetype remaining() const { return end_ - p_; }

    // The next significant character, not taken; 0 at the end.
    char16_t peek()
    {
        // The page script writes no blanks: the first test nearly always ends it.
        while (p_ < end_ && p_->unicode() <= u' ' &&
               (*p_ == u' ' || *p_ == u'\n' || *p_ == u'\r' || *p_ == u'\t'))
            ++p_;
        return p_ < end_ ? p_->unicode() : 0;
    }
    bool take(char16_t c)
    {
        if (p_ < end_ && *p_ == c) { // the script's own text: no blanks to skip
            ++p_;
            return true;
        }
        if (peek() != c)
            return false;
        ++p_;
        return true;
    }
    void expect(char16_t c)
    {
        if (!take(c))
            fail();
    }
    // Inside an array: true before each element, false (the bracket taken)
    // at its end.
    bool nextInArray(bool& first)
    {
        if (take(u']'))
            return false;
        if (!first)
            expect(u',');
        first = false;
        return !failed_;
    }

    // Inside an object (its brace taken): true before each member, its
    // key read and its colon taken; false at the object's end (the brace
    // taken) or on damage (failed()).
    bool nextMember(bool& first, QStringView& key, QString& scratch)
    {
        if (take(u'}'))
            return false;
        if (peek() == 0) {
            fail();
            return false;
        }
        if (!first)
            expect(u',');
        first = false;
        if (!stringView(key, scratch))
            return false;
        expect(u':');
        return !failed_;
    }

    // A string's characters without quotes; `view` points into the text when
    // there is nothing to unescape, else into `scratch`.
    bool stringView(QStringView& view, QString& scratch)
    {
        if (!take(u'"')) {
            fail();
            return false;
        }
        const QChar* start = p_;
        while (p_ < end_ && *p_ != u'"' && *p_ != u'\\')
            ++p_;
        if (p_ < end_ && *p_ == u'"') {
            view = QStringView(start, p_ - start);
            ++p_;
            return true;
        }
        scratch = QString(start, p_ - start);
        while (p_ < end_ && *p_ != u'"') {
            if (*p_ != u'\\') {
                scratch += *p_++;
                continue;
            }
            if (++p_ >= end_)
                break;
            const char16_t e = (p_++)->unicode();
            switch (e) {
            case u'"': scratch += u'"'; break;
            case u'\\': scratch += u'\\'; break;
            case u'/': scratch += u'/'; break;
            case u'b': scratch += u'\b'; break;
            case u'f': scratch += u'\f'; break;
            case u'n': scratch += u'\n'; break;
            case u'r': scratch += u'\r'; break;
            case u't': scratch += u'\t'; break;
            case u'u': {
                if (end_ - p_ < 4) {
                    fail();
                    return false;
                }
                bool ok = false;
                const ushort code = QStringView(p_, 4).toUShort(&ok, 16);
                if (!ok) {
                    fail();
                    return false;
                }
                scratch += QChar(code); // surrogate pairs arrive as two escapes
                p_ += 4;
                break;
            }
            default: fail(); return false;
            }
        }
        if (p_ >= end_) {
            fail();
            return false;
        }
        ++p_;
        view = scratch;
        return true;
    }
    QString string()
    {
        QStringView v;
        QString scratch;
        if (!stringView(v, scratch))
            return QString();
        return v.data() == scratch.constData() ? scratch : v.toString();
    }
    // A string, or null (read as a null QString).
    QString stringOrNull()
    {
        if (peek() == u'n') {
            literal(u"null");
            return QString();
        }
        return string();
    }

    // A plain whole number of at most 15 digits (uids, indexes, counts,
    // offsets, boxes in 64ths: nearly every number of a snapshot), read
    // without a double; false, and nothing taken, for any other text.
    bool wholeNumber(qint64& out)
    {
        peek();
        const QChar* q = p_;
        const bool negative = q < end_ && *q == u'-';
        if (negative)
            ++q;
        // The digits are summed in a local the loop keeps in a register.
        const QChar* digits = q;
        const QChar* stop = end_ - q > 15 ? q + 15 : end_;
        quint64 whole = 0;
        for (unsigned d; q < stop && (d = unsigned(q->unicode()) - u'0') <= 9; ++q)
            whole = whole * 10 + d;
        if (q == digits || (q < end_ && (*q == u'.' || *q == u'e' || *q == u'E' ||
                                         (q->unicode() >= u'0' && q->unicode() <= u'9'))))
            return false;
        p_ = q;
        out = negative ? -qint64(whole) : qint64(whole);
        return true;
    }

    // The script's own numbers: up to nine digits, perhaps a sign, right
    // where the reader stands and ending the value (no blanks). False, and
    // nothing taken, for any other text.
    bool shortWhole(qint64& out)
    {
        const QChar* q = p_;
        const bool negative = q < end_ && *q == u'-';
        q += negative;
        const QChar* const digits = q;
        const QChar* const stop = end_ - q > 9 ? q + 9 : end_;
        unsigned whole = 0;
        for (unsigned d; q < stop && (d = unsigned(q->unicode()) - u'0') <= 9; ++q)
            whole = whole * 10 + d;
        if (q == digits || q >= end_ || (*q != u',' && *q != u']'))
            return false;
        p_ = q;
        out = negative ? -qint64(whole) : qint64(whole);
        return true;
    }

    [[gnu::noinline]] double longNumber()
    {
        qint64 whole;
        if (wholeNumber(whole))
            return double(whole);
        const QChar* start = p_;
        if (p_ < end_ && *p_ == u'-')
            ++p_;
        if (p_ >= end_ || !p_->isDigit()) {
            fail();
            return 0;
        }
        while (p_ < end_ && (p_->isDigit() || *p_ == u'.' || *p_ == u'e' || *p_ == u'E' ||
                             *p_ == u'+' || *p_ == u'-'))
            ++p_;
        bool ok = false;
        const double d = QStringView(start, p_ - start).toDouble(&ok);
        if (!ok)
            fail();
        return d;
    }
    // Nearly every number is short: that case is read in line, the rest apart.
    int integer()
    {
        qint64 whole;
        return shortWhole(whole) ? int(whole) : longInteger();
    }
    double number()
    {
        qint64 whole;
        return shortWhole(whole) ? double(whole) : longNumber();
    }
    [[gnu::noinline]] int longInteger()
    {
        qint64 whole;
        if (wholeNumber(whole)) {
            if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max()) {
                fail();
                return 0;
            }
            return int(whole);
        }
        // Written otherwise ("2.0", "1e3"): whole all the same, or damage.
        const double d = number();
        if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max())
            || d != std::trunc(d)) {
            fail();
            return 0;
        }
        return int(d);
    }

    void literal(QStringView word)
    {
        peek();
        if (end_ - p_ < word.size() || QStringView(p_, word.size()) != word)
            fail();
        else
            p_ += word.size();
    }
    // Skips one value; values nested deeper than the snapshot ever writes
    // them are refused rather than followed down the stack.
    void skipValue(int depth = 0)
    {
        if (depth > kMaxSkipDepth) {
            fail();
            return;
        }
        switch (peek()) {
        case u'"': {
            QStringView v;
            QString scratch;
            stringView(v, scratch);
            break;
        }
        case u'[': {
            ++p_;
            bool first = true;
            while (nextInArray(first))
                skipValue(depth + 1);
            break;
        }
        case u'{': {
            ++p_;
            bool first = true;
            while (!take(u'}') && !failed_) {
                if (!first)
                    expect(u',');
                first = false;
                QStringView k;
                QString scratch;
                stringView(k, scratch);
                expect(u':');
                skipValue(depth + 1);
            }
            break;
        }
        case u't': literal(u"true"); break;
        case u'f': literal(u"false"); break;
        case u'n': literal(u"null"); break;
        default: number();
        }
    }
    const QChar* position() const { return p_; }
    void seek(const QChar* at) { p_ = at; }

private:
    static constexpr int kMaxSkipDepth = 64;
    const QChar* p_;
    const QChar* end_;
    bool failed_ = false;
};

// A position or size of the page as the browser's whole numbers: a value
// past their range (which no laid-out page has) is held at the range's end.
inline int ClampedInt(double v)
{
    if (std::isnan(v))
        return 0;
    return int(std::clamp(v, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

// Tag and attribute names repeat on every row of a listing page, and so do
// short attribute values (class names, alignments, sizes): each spelling is
// made once and shared (QString is implicitly shared), which spares the
// heap one string per attribute.
class Names {
public:
    struct Tag {
        QString upper;
        mutable const PageNodeKind* kind = nullptr; // the document's, given on first use
        mutable int markup = -1; // what the markup reader knows of the tag, found on first use
    };
    const Tag& tag(QStringView raw)
    {
        // Rows repeat a handful of tags: the last few met are compared
        // before the hash is asked.
        for (const TagEntry* r : recentTags_)
            if (r && r->key.size() == raw.size() && QStringView(r->key) == raw)
                return r->tag;
        TagEntry*& recent = recentTags_[nextRecent_++ % kRecent];
        const auto it = tags_.constFind(raw);
        if (it != tags_.cend()) {
            recent = it.value();
            return recent->tag;
        }
        TagEntry& e = tagStore_.emplace_back();
        e.key = raw.toString();
        const QString upper = e.key.toUpper();
        e.tag = Tag{upper};
        tags_.insert(QStringView(e.key), &e);
        recent = &e;
        return e.tag;
    }
    const QString& attribute(QStringView raw) { return shared(raw); }
    // An attribute's value when it is shared: short values are, as repeated
    // values are; ids, unique by nature, are made apart (null).
    const QString* sharedValue(const QString& name, QStringView raw)
    {
        if (raw.size() > kSharedValueLength || name == QLatin1String("id"))
            return nullptr;
        return &shared(raw);
    }

private:
    static constexpr qsizetype kSharedValueLength = 32;
    static constexpr size_t kRecent = 4;
    struct TagEntry {
        QString key; // as the page spells it
        Tag tag;
    };
    const QString& shared(QStringView raw)
    {
        for (const QString* r : recentSpellings_)
            if (r && r->size() == raw.size() && QStringView(*r) == raw)
                return *r;
        const QString*& recent = recentSpellings_[nextSpelling_++ % kRecent];
        const auto it = spellings_.constFind(raw);
        if (it != spellings_.cend()) {
            recent = it.value();
            return *recent;
        }
        const QString& key = keys_.emplace_back(raw.toString());
        spellings_.insert(QStringView(key), &key);
        recent = &key;
        return key;
    }

    // The views in the hashes (and the recent entries) point into these,
    // which never move.
    std::deque<QString> keys_;
    std::deque<TagEntry> tagStore_;
    QHash<QStringView, TagEntry*> tags_;
    QHash<QStringView, const QString*> spellings_;
    std::array<TagEntry*, kRecent> recentTags_{};
    std::array<const QString*, kRecent> recentSpellings_{};
    size_t nextRecent_ = 0, nextSpelling_ = 0;
};

// Whether an attribute's name is "id", in any case.
inline bool IsIdName(const QString& name)
{
    return name.size() == 2 && (name[0].unicode() | 0x20) == u'i' && (name[1].unicode() | 0x20) == u'd';
}

// An attribute as read: its name and value as shared spellings (the value
// null for the element's own key).
struct AttributeRef {
    const QString* name;
    const QString* value;
    bool operator==(const AttributeRef&) const = default;
};

// Rows of a listing page repeat the same attributes (a class, and the own
// key as id, which the list does not hold): the last few lists made are
// kept, and an element whose attributes are the same spellings shares one,
// which spares the heap a block per element.
class AttributeLists {
public:
    using List = QList<QPair<QString, QString>>;
    List take(const std::vector<AttributeRef>& attributes, int ownKeyAt, bool shareable)
    {
        if (shareable)
            for (const Entry& e : recent_)
                if (e.ownKeyAt == ownKeyAt && e.refs == attributes)
                    return e.list;
        List list;
        list.reserve(qsizetype(attributes.size()));
        for (const AttributeRef& a : attributes)
            list.append({*a.name, a.value ? *a.value : QString()});
        if (shareable)
            recent_[next_++ % kKept] = Entry{attributes, ownKeyAt, list};
        return list;
    }

private:
    static constexpr size_t kKept = 8;
    struct Entry {
        std::vector<AttributeRef> refs;
        int ownKeyAt = -1;
        List list;
    };
    std::array<Entry, kKept> recent_;
    size_t next_ = 0;
};

// A row of geometry: six numbers, the first where the reader stands.
inline void ReadGeometryRow(JsonReader& in, double (&v)[6])
{
    v[0] = in.number();
    for (int k = 1; k < 6; ++k) {
        in.expect(u',');
        v[k] = in.number();
    }
}

// The eight values of an inline style, each after a comma.
inline PageInlineStyle ReadInlineStyle(JsonReader& in)
{
    PageInlineStyle st;
    for (QString* value : {&st.color, &st.backgroundColor, &st.fontFamily, &st.fontSize, &st.fontWeight,
                           &st.textAlign, &st.borderStyle, &st.borderColor}) {
        in.expect(u',');
        *value = in.string();
    }
    return st;
}

// The pairs of a snapshot's white-space turns ("w": the element, named
// through `elementAt`, then its mode), set in `doc`. False when a pair
// names no element or no mode; what is no JSON fails the reader.
template <class ElementAt>
bool ReadWhiteSpaceTurns(JsonReader& in, ElementAt elementAt, PageDocument& doc)
{
    in.expect(u'[');
    bool first = true;
    while (in.nextInArray(first)) {
        const int at = in.integer();
        in.expect(u',');
        const int mode = in.integer();
        if (in.failed())
            return true;
        PageNode* element = elementAt(at);
        if (!element || mode < int(TextWhiteSpace::Normal) || mode > int(TextWhiteSpace::Pre))
            return false;
        doc.setWhiteSpace(element, TextWhiteSpace(mode));
    }
    return true;
}

} // namespace page_building

// The making of a snapshot's nodes, in document order, into `doc`: names and
// attribute lists shared, the own key as id kept as the list's null value.
class PageDocument::Building {
public:
    explicit Building(PageDocument& doc) : doc_(doc) {}

    page_building::Names names;

    // Reads the value of the head's member `key` when it is one of the
    // document's own (url, title, base, colours, event token); false,
    // nothing read, for any other.
    bool readDocumentMember(page_building::JsonReader& in, QStringView key)
    {
        QString* member = key == u"url"     ? &url_
                          : key == u"title" ? &title_
                          : key == u"base"  ? &doc_.baseUrl_
                          : key == u"bg"    ? &bg_
                          : key == u"fg"    ? &fg_
                          : key == u"tok"   ? &doc_.eventToken_
                                            : nullptr;
        if (member)
            *member = in.stringOrNull();
        return member;
    }

    // The spelling of "id" for an own key added after the other attributes.
    const QString* idName()
    {
        if (!idName_) // spelled once: every element of a captured page has one
            idName_ = &names.attribute(u"id");
        return idName_;
    }
    PageNode* element(PageNode* parent, const page_building::Names::Tag& tag, qint64 uid,
                      const std::vector<page_building::AttributeRef>& attributes, int ownKeyAt,
                      bool shareable)
    {
        PageNode* n = doc_.newNode(parent, PageNodeType::Element);
        if (!tag.kind)
            tag.kind = doc_.elementKind(tag.upper);
        n->kind_ = tag.kind;
        n->uid_ = uid;
        n->ownKeyAt_ = ownKeyAt;
        // Made now, as the document's own: a capture reads every
        // element's key, and the memory is the page's, not its cells'.
        if (ownKeyAt >= 0)
            n->text_ = PageNode::KeyText(uid);
        if (!attributes.empty())
            n->attributes_ = lists_.take(attributes, ownKeyAt, shareable);
        doc_.byUid_.insert(uid, n);
        maxUid_ = std::max(maxUid_, uid);
        return n;
    }
    PageNode* textOrComment(PageNode* parent, PageNodeType type, QString text)
    {
        PageNode* n = doc_.newNode(parent, type);
        n->text_ = std::move(text);
        return n;
    }
    // Takes a node made last out of the tree again (it stays in its block,
    // unreachable).
    void unmake(PageNode* n)
    {
        if (n->parent_)
            --n->parent_->childCount_;
        n->parent_ = nullptr;
        n->text_ = QString();
    }
    // The document complete: its members set and its order made.
    void finish()
    {
        doc_.setDocumentInfo(url_, title_, bg_, fg_);
        if (doc_.baseUrl_.isNull())
            doc_.baseUrl_ = url_;
        doc_.nextUid_ = maxUid_ + 1;
        doc_.finish();
    }

private:
    PageDocument& doc_;
    page_building::AttributeLists lists_;
    const QString* idName_ = nullptr;
    qint64 maxUid_ = 0;
    QString url_, title_, bg_, fg_;
};

} // namespace ff
