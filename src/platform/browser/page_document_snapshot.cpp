// Building a PageDocument from the snapshot script's JSON, and back.
//
// The snapshot of a large page is megabytes of JSON, so it is read in one
// pass straight into the nodes (no JSON object tree in between), with tag
// and attribute names shared between the nodes that repeat them.
#include "common/number_text.h"
#include "platform/browser/page_colors.h"
#include "platform/browser/page_document.h"
#include "platform/browser/page_type_names.h"

#include <QHash>
#include <QJsonDocument>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <deque>

namespace ff {

namespace {

// The form the snapshot script writes (PageSnapshotScript); any other is
// refused.
constexpr int kSnapshotVersion = 5;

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
int ClampedInt(double v)
{
    if (std::isnan(v))
        return 0;
    return int(std::clamp(v, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

// A node's index in the snapshot; -1 (no node) for anything that is not one.
int IndexOf(double v) { return RoundedWhole<int>(v).value_or(-1); }

// Tag and attribute names repeat on every row of a listing page, and so do
// short attribute values (class names, alignments, sizes): each spelling is
// made once and shared (QString is implicitly shared), which spares the
// heap one string per attribute.
class Names {
public:
    struct Tag {
        QString upper;
        mutable const PageNodeKind* kind = nullptr; // the document's, given on first use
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
bool IsIdName(const QString& name)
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

} // namespace

std::shared_ptr<PageDocument> PageDocument::fromSnapshot(const QByteArray& json, QString* error)
{
    return fromSnapshot(QStringView(QString::fromUtf8(json)), error);
}

std::shared_ptr<PageDocument> PageDocument::fromSnapshot(QStringView json, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return std::shared_ptr<PageDocument>();
    };
    QString damage; // why reading stopped, when the JSON itself was fine
    auto damaged = [&](qsizetype node) {
        damage = QStringLiteral("The page snapshot is damaged at node %1.").arg(node);
    };
    const QString notJson = QStringLiteral("The page snapshot is not valid JSON.");
    JsonReader in(json);
    if (!in.take(u'{'))
        return fail(notJson);

    auto doc = std::make_shared<PageDocument>();
    QString url, title, bg, fg;
    int version = 0;
    std::vector<PageNode*> byIndex;
    const QChar* geometryAt = nullptr; // "g" and "s" are read once the nodes are
    const QChar* stylesAt = nullptr;
    bool haveNodes = false;
    Names names;
    qint64 maxUid = 0;

    auto readNodes = [&]() -> bool {
        // Every node takes at least three values; a fair first guess. An
        // element takes some 30 characters with its geometry: its uid's entry
        // is made room for at once rather than by growing the index step by
        // step.
        byIndex.reserve(size_t(json.size() / 12));
        doc->byUid_.reserve(size_t(json.size() / 20));
        // The elements open at this point of document order, innermost last.
        std::vector<PageNode*> open;
        // Tag and attribute names by the number the script gives each on its
        // first use (which it sends as text).
        std::vector<const Names::Tag*> tags;
        std::vector<const QString*> attributeNames;
        std::vector<AttributeRef> attributes; // the element's, as read
        std::vector<QString> fresh;           // its values not shared
        AttributeLists lists;
        const QString* idName = nullptr; // the own key's attribute name
        qint64 lastUid = 0;
        in.expect(u'[');
        bool first = true;
        QString scratch;
        QStringView view;
        while (in.nextInArray(first)) {
            const qsizetype i = qsizetype(byIndex.size());
            const int head = in.integer();
            if (in.failed())
                return false;
            const int kind = head & 3;
            const size_t up = size_t(head >> 2);
            if (head < 0 || up > open.size()) {
                damaged(i);
                return false;
            }
            open.resize(open.size() - up);
            PageNode* parent = open.empty() ? nullptr : open.back();
            in.expect(u',');
            PageNode* n = nullptr;
            if (kind <= 1) {
                qint64 uid = lastUid + 1;
                if (kind == 1) {
                    const std::optional<qint64> number = RoundedWhole<qint64>(in.number());
                    if (!number) {
                        damaged(i);
                        return false;
                    }
                    uid = *number;
                    in.expect(u',');
                }
                // The page numbers its nodes from 1 with script numbers,
                // which are whole only up to 2^53.
                if (uid < 0 || uid > (qint64(1) << 53)) {
                    damaged(i);
                    return false;
                }
                lastUid = uid;
                const Names::Tag* tag = nullptr;
                if (in.peek() == u'"') {
                    if (!in.stringView(view, scratch))
                        return false;
                    tag = &names.tag(view);
                    tags.push_back(tag);
                } else {
                    const int t = in.integer();
                    if (in.failed())
                        return false;
                    if (t < 0 || size_t(t) >= tags.size()) {
                        damaged(i);
                        return false;
                    }
                    tag = tags[size_t(t)];
                }
                in.expect(u',');
                // Twice the pairs that follow, plus 1 for the own key as a
                // last id.
                const int listed = in.integer();
                const int count = listed >> 1;
                // Each attribute takes at least four characters (,0,0), so
                // a larger count is damage, not a reason to reserve.
                if (listed < 0 || in.failed() || count > in.remaining() / 4) {
                    damaged(i);
                    return false;
                }
                // The attributes are read first: an element whose list (own
                // key aside) equals one of the last few made shares it.
                attributes.clear();
                fresh.clear();
                fresh.reserve(size_t(count)); // `attributes` points into it
                int ownKeyAt = -1;
                bool shareable = true;
                for (int k = 0; k < count && !in.failed(); ++k) {
                    in.expect(u',');
                    const QString* name = nullptr;
                    if (in.peek() == u'"') {
                        if (!in.stringView(view, scratch))
                            break;
                        name = &names.attribute(view);
                        attributeNames.push_back(name);
                    } else {
                        const int a = in.integer();
                        if (in.failed())
                            break;
                        if (a < 0 || size_t(a) >= attributeNames.size()) {
                            damaged(i);
                            return false;
                        }
                        name = attributeNames[size_t(a)];
                    }
                    in.expect(u',');
                    if (in.peek() != u'"') {
                        // 0: the element's own key, which a captured page
                        // holds as every element's id.
                        const int zero = in.integer();
                        if (in.failed())
                            break;
                        if (zero != 0 || ownKeyAt >= 0 || !IsIdName(*name)) {
                            damaged(i);
                            return false;
                        }
                        ownKeyAt = k;
                        attributes.push_back({name, nullptr});
                        continue;
                    }
                    if (!in.stringView(view, scratch))
                        break;
                    const QString* value = names.sharedValue(*name, view);
                    if (!value) {
                        value = &fresh.emplace_back(view.toString());
                        shareable = false;
                    }
                    attributes.push_back({name, value});
                }
                if (in.failed())
                    return false;
                if (listed & 1) {
                    if (ownKeyAt >= 0) { // two own keys
                        damaged(i);
                        return false;
                    }
                    ownKeyAt = count;
                    if (!idName) // spelled once: every element of a captured page has one
                        idName = &names.attribute(u"id");
                    attributes.push_back({idName, nullptr});
                }
                n = doc->newNode(parent, PageNodeType::Element);
                if (!tag->kind)
                    tag->kind = doc->elementKind(tag->upper);
                n->kind_ = tag->kind;
                n->uid_ = uid;
                n->ownKeyAt_ = ownKeyAt;
                // Made now, as the document's own: a capture reads every
                // element's key, and the memory is the page's, not its cells'.
                if (ownKeyAt >= 0)
                    n->text_ = PageNode::KeyText(uid);
                if (!attributes.empty())
                    n->attributes_ = lists.take(attributes, ownKeyAt, shareable);
                doc->byUid_.insert(uid, n);
                maxUid = std::max(maxUid, uid);
                open.push_back(n);
            } else {
                n = doc->newNode(parent, kind == 2 ? PageNodeType::Text : PageNodeType::Comment);
                n->text_ = in.string();
            }
            if (in.failed())
                return false;
            byIndex.push_back(n);
        }
        haveNodes = true;
        return !in.failed();
    };
    auto nodeAt = [&](double index) -> PageNode* {
        const int at = IndexOf(index);
        return at >= 0 && size_t(at) < byIndex.size() ? byIndex[size_t(at)] : nullptr;
    };
    auto readGeometry = [&]() -> bool {
        in.expect(u'[');
        bool first = true;
        // The node, offsetTop and offsetParent go as differences from the
        // row before.
        double node = 0, offsetTop = 0, offsetParent = 0;
        while (in.nextInArray(first)) {
            double v[6];
            v[0] = in.number();
            for (int k = 1; k < 6; ++k) {
                in.expect(u',');
                v[k] = in.number();
            }
            if (in.failed())
                return false;
            node += v[0];
            offsetTop += v[2];
            offsetParent += v[5];
            PageNode* e = nodeAt(node);
            if (!e || !e->isElement()) {
                damaged(IndexOf(node));
                return false;
            }
            PageNode* op = nodeAt(offsetParent);
            doc->setGeometry(e, ClampedInt(v[1]), ClampedInt(offsetTop), ClampedInt(v[3]),
                             ClampedInt(v[4]), op && op->isElement() ? op : nullptr);
        }
        return !in.failed();
    };
    auto readStyles = [&]() -> bool {
        in.expect(u'[');
        bool first = true;
        while (in.nextInArray(first)) {
            const int index = in.integer();
            QString s[8];
            for (QString& value : s) {
                in.expect(u',');
                value = in.string();
            }
            if (in.failed())
                return false;
            PageNode* e = nodeAt(index);
            if (!e || !e->isElement()) {
                damaged(index);
                return false;
            }
            PageInlineStyle st;
            st.color = s[0];
            st.backgroundColor = s[1];
            st.fontFamily = s[2];
            st.fontSize = s[3];
            st.fontWeight = s[4];
            st.textAlign = s[5];
            st.borderStyle = s[6];
            st.borderColor = s[7];
            doc->setInlineStyle(e, st);
        }
        return !in.failed();
    };

    bool first = true;
    QString keyScratch;
    QStringView key;
    while (!in.take(u'}')) {
        if (in.failed() || in.peek() == 0)
            return fail(notJson);
        if (!first)
            in.expect(u',');
        first = false;
        if (!in.stringView(key, keyScratch))
            return fail(notJson);
        in.expect(u':');
        auto is = [&key](const char* name) { return key == QLatin1String(name); };
        if (is("v")) {
            version = in.integer();
            if (version != kSnapshotVersion)
                return fail(QStringLiteral("The page snapshot has an unknown form."));
        } else if (is("url")) {
            url = in.stringOrNull();
        } else if (is("title")) {
            title = in.stringOrNull();
        } else if (is("base")) {
            doc->baseUrl_ = in.stringOrNull();
        } else if (is("bg")) {
            bg = in.stringOrNull();
        } else if (is("fg")) {
            fg = in.stringOrNull();
        } else if (is("tok")) {
            doc->eventToken_ = in.stringOrNull();
        } else if (is("n")) {
            if (!readNodes())
                return fail(damage.isEmpty() ? notJson : damage);
        } else if (is("g") && !haveNodes) {
            geometryAt = in.position();
            in.skipValue();
        } else if (is("s") && !haveNodes) {
            stylesAt = in.position();
            in.skipValue();
        } else if (is("g")) {
            if (!readGeometry())
                return fail(damage.isEmpty() ? notJson : damage);
        } else if (is("s")) {
            if (!readStyles())
                return fail(damage.isEmpty() ? notJson : damage);
        } else {
            in.skipValue();
        }
        if (in.failed())
            return fail(notJson);
    }
    if (in.peek() != 0)
        return fail(notJson);
    if (version != kSnapshotVersion || !haveNodes)
        return fail(QStringLiteral("The page snapshot has an unknown form."));
    for (const QChar* at : {geometryAt, stylesAt}) {
        if (!at)
            continue;
        const QChar* end = in.position();
        in.seek(at);
        if (!(at == geometryAt ? readGeometry() : readStyles()))
            return fail(damage.isEmpty() ? notJson : damage);
        in.seek(end);
    }
    doc->setDocumentInfo(url, title, bg, fg);
    if (doc->baseUrl_.isNull())
        doc->baseUrl_ = url;
    doc->nextUid_ = maxUid + 1;
    doc->finish();
    return doc;
}

namespace {

void AppendJson(QByteArray& out, const QString& text)
{
    // A one-element array gives the string's JSON form with its escapes.
    QByteArray a = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    out.append(a.constData() + 1, a.size() - 2);
}

void AppendNumber(QByteArray& out, double v)
{
    out += QByteArray::number(v, 'g', 15);
}

} // namespace

QByteArray PageDocument::toSnapshot() const
{
    // One node (one geometry, one style) per line, with names and ids
    // spelled out, so that committed snapshots read and compare well.
    QByteArray out = "{\"v\":" + QByteArray::number(kSnapshotVersion) + ",\"url\":";
    AppendJson(out, url_);
    out += ",\"title\":";
    AppendJson(out, title_);
    out += ",\"base\":";
    AppendJson(out, baseUrl_);
    out += ",\"bg\":";
    AppendJson(out, bgColor_);
    out += ",\"fg\":";
    AppendJson(out, fgColor_);
    out += ",\"n\":[";
    QByteArray geometry, styles;
    const char* sep = "\n";
    std::vector<const PageNode*> open;
    qint64 lastUid = 0;
    double last[3] = {}; // node, offsetTop, offsetParent
    for (const PageNode* n : order_) {
        out += sep;
        sep = ",\n";
        int up = 0;
        while (!open.empty() && open.back() != n->parent_) {
            open.pop_back();
            ++up;
        }
        if (!n->isElement()) {
            AppendNumber(out, up * 4 + (n->isText() ? 2 : 3));
            out += ',';
            AppendJson(out, n->text_);
            continue;
        }
        open.push_back(n);
        const bool nextUid = n->uid_ == lastUid + 1;
        AppendNumber(out, up * 4 + (nextUid ? 0 : 1));
        if (!nextUid) {
            out += ',';
            AppendNumber(out, double(n->uid_));
        }
        lastUid = n->uid_;
        out += ',';
        AppendJson(out, n->tagName());
        out += ',';
        AppendNumber(out, double(n->attributes_.size() * 2)); // the own key spelled where it stands
        for (qsizetype i = 0; i < n->attributes_.size(); ++i) {
            out += ',';
            AppendJson(out, n->attributes_[i].first);
            out += ',';
            // The own key as id goes as the script sends it.
            const QString& value = n->attributeValue(i);
            if (IsIdName(n->attributes_[i].first) && PageNode::IsKeyText(value, n->uid_))
                out += '0';
            else
                AppendJson(out, value);
        }
        const bool placed = n->offsetLeft_ || n->offsetTop_ || n->offsetWidth_ || n->offsetHeight_ ||
                            n->offsetParent_;
        if (placed) {
            geometry += geometry.isEmpty() ? "\n" : ",\n";
            const double row = n->order_;
            const double offsetParent = n->offsetParent_ ? n->offsetParent_->order_ : -1;
            const char* comma = "";
            for (double v : {row - last[0], double(n->offsetLeft_), n->offsetTop_ - last[1],
                             double(n->offsetWidth_), double(n->offsetHeight_), offsetParent - last[2]}) {
                geometry += comma;
                comma = ",";
                AppendNumber(geometry, v);
            }
            last[0] = row;
            last[1] = n->offsetTop_;
            last[2] = offsetParent;
        }
        if (n->hasAttribute(QStringLiteral("style"))) {
            styles += styles.isEmpty() ? "\n" : ",\n";
            AppendNumber(styles, n->order_);
            const PageInlineStyle& s = n->style();
            for (const QString* v : {&s.color, &s.backgroundColor, &s.fontFamily, &s.fontSize,
                                     &s.fontWeight, &s.textAlign, &s.borderStyle, &s.borderColor}) {
                styles += ',';
                AppendJson(styles, *v);
            }
        }
    }
    out += "\n],\"g\":[" + geometry + (geometry.isEmpty() ? "" : "\n") + "],\"s\":[" + styles +
           (styles.isEmpty() ? "" : "\n") + "]}\n";
    return out;
}

} // namespace ff
