// Building a PageDocument from the markup snapshot: the browser writes the
// whole page in one native call (the root's outerHTML), far cheaper than a
// script visiting every node, and this reader rebuilds from it the document
// the JSON snapshot (page_document_snapshot.cpp) gives of the same page.
//
// The text: a JSON head object on the first line, "\n", then the markup.
//   {"v":6,"url":..,"title":..,"base":..|null,"bg":..,"fg":..,"tok":..|null,
//    "ms":<script ms>,"uid0":U,"e":E,"t":T,"c":C,"f":F}
// and the boxes, which the page reads after the markup and answers apart
// (MarkupSnapshotRead::readBoxes; or in the head itself, fromMarkupSnapshot):
//   {"ms":<script ms>,"nc":NC,"ns":NS,"g":[...],"s":[...],"w":[...]}
// - uid0: the first of the uids the page set aside for this snapshot's
//   elements (its next number before the snapshot).
// - e, t, c, f: the page's elements (the root among them), text nodes,
//   comments and elements outside the HTML namespace, as the page counts
//   them: the markup read must hold exactly as many.
// - nc, ns: the containers (HTML elements DIV, TD, TH, BODY) and the
//   elements with a style attribute, in document order.
// - g: rows of six numbers (nothing else: the array ends at its first "]"),
//   not delta-coded: who, offsetLeft, offsetTop, offsetWidth, offsetHeight,
//   up. who >= 0 is the who-th container; who < 0 the element
//   -who levels above the element of the row before (an offsetParent that
//   is no container). up: how many levels above the row's element its
//   offsetParent is (0: none).
// - s: groups of nine, k then the eight inline style values, where k is
//   the element's place among those with a style attribute (HTML elements
//   only have groups, and every one of them has one).
// - w: pairs, k then the mode, for the elements where the page's
//   white-space turns (PageDocument::whiteSpaceTurns), where k is the
//   element's place among all elements in document order.
//
// The markup is read as the engine writes it, not as a parser would repair
// it: every start tag opens an element that its end tag closes; void and
// raw-text elements, the escapes, the namespaces of SVG and MathML with the
// places inside them that hold HTML again are the serialiser's. A template's
// content is no node of the page (it lives in a fragment of its own): it is
// read and left out. Whatever the markup could hide (adjacent text nodes, an
// empty one, an element put where markup cannot say, a text holding what
// reads as an end tag) shows as a count that differs or as markup that does
// not read: the document is then refused as not faithful, and the caller
// takes a JSON snapshot instead.
//
// Uids: an element whose id is an own key (PageNode::kKeyPrefix and a
// number below uid0 no earlier element took) keeps that number, as a page
// captured before holds them; every other element takes the next number
// from uid0 on. The document keeps which uid each element took (uidBinding)
// so that the page can learn them.
#include "common/number_text.h"
#include "platform/browser/page_document.h"
#include "platform/browser/page_document_building.h"

#include <QStringView>
#include <algorithm>
#include <array>
#include <optional>

namespace ff {

namespace {

using namespace page_building;

constexpr int kMarkupVersion = 6;

enum class Space : quint8 { Html, Svg, MathMl };

// How the children of an element take their namespace.
enum class ChildSpace : quint8 {
    Html,             // HTML, save svg and math, which start their own
    Svg,              // inside SVG
    MathMl,           // inside MathML
    MathText,         // a MathML text point: mglyph and malignmark stay MathML, the rest as Html
    AnnotationXml,    // svg starts SVG, the rest stays MathML
};

// What the reader knows of a tag by its spelling (Names::Tag::markup).
enum TagFlag : int {
    kVoid = 1 << 0,        // HTML: no end tag, no children
    kRawText = 1 << 1,     // HTML: its text is written unescaped
    kContainer = 1 << 2,   // HTML: DIV, TD, TH, BODY (their boxes are read)
    kTemplate = 1 << 3,    // HTML: its content is no node of the page
    kSvgRoot = 1 << 4,     // svg
    kMathRoot = 1 << 5,    // math
    kSvgHtmlPoint = 1 << 6, // SVG foreignObject, desc, title: hold HTML
    kMathTextPoint = 1 << 7, // MathML mi mo mn ms mtext
    kMathKeep = 1 << 8,    // mglyph, malignmark
    kAnnotationXml = 1 << 9,
};

int TagFlags(QStringView name)
{
    auto in = [name](std::initializer_list<const char16_t*> names) {
        for (const char16_t* n : names)
            if (name == QStringView(n))
                return true;
        return false;
    };
    int flags = 0;
    if (in({u"area", u"base", u"basefont", u"bgsound", u"br", u"col", u"embed", u"frame", u"hr", u"img",
            u"input", u"keygen", u"link", u"meta", u"param", u"source", u"track", u"wbr"}))
        flags |= kVoid;
    if (in({u"script", u"style", u"xmp", u"iframe", u"noembed", u"noframes", u"plaintext", u"noscript"}))
        flags |= kRawText;
    if (in({u"div", u"td", u"th", u"body"}))
        flags |= kContainer;
    if (name == u"template")
        flags |= kTemplate;
    if (name == u"svg")
        flags |= kSvgRoot;
    if (name == u"math")
        flags |= kMathRoot;
    if (in({u"foreignObject", u"desc", u"title"}))
        flags |= kSvgHtmlPoint;
    if (in({u"mi", u"mo", u"mn", u"ms", u"mtext"}))
        flags |= kMathTextPoint;
    if (in({u"mglyph", u"malignmark"}))
        flags |= kMathKeep;
    if (name == u"annotation-xml")
        flags |= kAnnotationXml;
    return flags;
}

Space ChildNamespace(ChildSpace rule, int flags)
{
    switch (rule) {
    case ChildSpace::Svg: return Space::Svg;
    case ChildSpace::MathMl: return Space::MathMl;
    case ChildSpace::AnnotationXml: return flags & kSvgRoot ? Space::Svg : Space::MathMl;
    case ChildSpace::MathText:
        if (flags & kMathKeep)
            return Space::MathMl;
        [[fallthrough]];
    case ChildSpace::Html: break;
    }
    return flags & kSvgRoot ? Space::Svg : flags & kMathRoot ? Space::MathMl : Space::Html;
}

// White space as the page's scripts see it, and the characters among it that
// make a text indentation: bits of the characters up to the space.
constexpr quint64 kBlankBits = 1ull << u' ' | 1ull << u'\t' | 1ull << u'\n' | 1ull << u'\r' | 1ull << u'\f';
constexpr quint64 kBreakBits = 1ull << u'\t' | 1ull << u'\n' | 1ull << u'\r';
inline bool IsBlank(char16_t c) { return c <= u' ' && (kBlankBits >> c) & 1; }

// How a text of white space is judged (the JSON snapshot's script rules):
// blanks holding a line break or a tab are indentation, never a node;
// blanks alone are none between two elements of a parent without running
// text.
enum class Blanks { None, Spaces, Indent };
Blanks BlanksOf(QStringView text)
{
    bool indent = false;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (!IsBlank(u))
            return Blanks::None;
        indent |= u == u'\t' || u == u'\n' || u == u'\r';
    }
    return text.isEmpty() ? Blanks::None : indent ? Blanks::Indent : Blanks::Spaces;
}

// The escapes the serialiser writes (and numeric ones) read back into `out`;
// false for any other ampersand, which the serialiser never leaves bare.
bool Unescape(QStringView raw, QString& out)
{
    out.clear();
    out.reserve(raw.size());
    const QChar* p = raw.data();
    const QChar* const end = p + raw.size();
    while (p < end) {
        const QChar* amp = p;
        while (amp < end && *amp != u'&')
            ++amp;
        out.append(p, amp - p);
        if (amp == end)
            break;
        const QStringView rest(amp + 1, end - amp - 1);
        const qsizetype semi = rest.left(12).indexOf(u';');
        if (semi <= 0)
            return false;
        const QStringView name = rest.left(semi);
        if (name == u"amp")
            out += u'&';
        else if (name == u"lt")
            out += u'<';
        else if (name == u"gt")
            out += u'>';
        else if (name == u"quot")
            out += u'"';
        else if (name == u"nbsp")
            out += QChar(0xa0);
        else if (name.size() > 1 && name[0] == u'#') {
            const bool hex = name[1] == u'x' || name[1] == u'X';
            bool ok = false;
            const uint code = name.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
            if (!ok || code == 0 || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
                return false;
            const char32_t c32 = code;
            out += QString::fromUcs4(&c32, 1);
        } else {
            return false;
        }
        p = amp + 1 + semi + 1;
    }
    return true;
}

// The number of an own key ("MS__ID" and digits without a leading zero, as
// the page writes them), or -1. Read for every element of a captured page.
qint64 KeyNumber(QStringView id)
{
    constexpr qsizetype prefix = PageNode::kKeyPrefix.size();
    const qsizetype digits = id.size() - prefix;
    if (digits < 1 || digits > 15 || !std::equal(PageNode::kKeyPrefix.begin(), PageNode::kKeyPrefix.end(), id.begin()) ||
        id[prefix] == u'0')
        return -1;
    qint64 n = 0;
    for (const QChar* c = id.data() + prefix; c < id.data() + id.size(); ++c) {
        const unsigned d = unsigned(c->unicode()) - u'0';
        if (d > 9)
            return -1;
        n = n * 10 + d;
    }
    return n;
}

// Rows of a listing repeat a few tag names, attribute names and short
// values: the last spellings met are kept in a small table in front of
// Names, where a hit costs an inline compare and no call. `salt` parts
// spellings of different kinds (a value from the name it belongs to).
class RecentSpellings {
public:
    const void* find(QStringView raw, const void* salt) const
    {
        const Slot& s = slots_[slotOf(raw, salt)];
        return s.salt == salt && s.key.size() == raw.size() &&
                       std::equal(raw.begin(), raw.end(), s.key.constBegin())
                   ? s.value
                   : nullptr;
    }
    void put(const QString& key, const void* salt, const void* value)
    {
        slots_[slotOf(key, salt)] = Slot{key, salt, value};
    }

private:
    static constexpr size_t kSlots = 256;
    static size_t slotOf(QStringView raw, const void* salt)
    {
        const qsizetype n = raw.size();
        size_t h = size_t(n) * 0x9e37u ^ (quintptr(salt) >> 4);
        if (n > 0)
            h ^= raw[0].unicode() ^ (size_t(raw[n - 1].unicode()) << 5) ^ (size_t(raw[n / 2].unicode()) << 9);
        return (h ^ (h >> 8)) % kSlots;
    }
    struct Slot {
        QString key;
        const void* salt = nullptr;
        const void* value = nullptr;
    };
    std::array<Slot, kSlots> slots_;
};

// The box rows, read one by one from the head as the markup needs them: a
// large page has a row for every container, kept in no list of their own.
class BoxRows {
public:
    void start(QStringView array)
    {
        in_.emplace(array);
        in_->expect(u'[');
    }
    // The next row, held until taken; null at the end, or on damage
    // (failed()).
    const double* peek()
    {
        if (held_ || !in_ || done_)
            return held_;
        if (!in_->nextInArray(first_) || (ReadGeometryRow(*in_, row_), in_->failed()))
            done_ = true;
        else
            held_ = row_;
        return held_;
    }
    void take() { held_ = nullptr; }
    bool failed() const { return in_ && in_->failed(); }

private:
    std::optional<JsonReader> in_;
    bool first_ = true, done_ = false;
    double row_[6] = {};
    const double* held_ = nullptr;
};

// Why a markup snapshot was refused.
struct Refusal {
    QString why;
    bool notFaithful = false;
};

// Skips the value of "g" where the reader stands: numbers alone, so the
// array ends at its first bracket (a large page's rows are not read one by
// one twice). False when there is none.
bool SkipBoxRows(JsonReader& in, QStringView text)
{
    in.peek();
    const QChar* at = in.position();
    const qsizetype close = QStringView(at, text.data() + text.size() - at).indexOf(u']');
    if (close < 0) {
        in.fail();
        return false;
    }
    in.seek(at + close + 1);
    return true;
}

} // namespace

// What the first step of a read leaves the second: the document with its
// nodes, and the containers and styled elements in document order, which
// the boxes and styles name by their places.
struct PageDocument::MarkupSnapshotRead::State {
    std::shared_ptr<PageDocument> doc;
    std::vector<PageNode*> containers;
    struct Styled {
        PageNode* node;
        bool html;
    };
    std::vector<Styled> styled;
    std::optional<Refusal> refused;
    bool nodesTried = false, nodesRead = false; // one read each: the boxes name these nodes alone
    bool boxesInHead = false;

    bool damaged(const QString& why)
    {
        if (!refused)
            refused = Refusal{QStringLiteral("The page's markup snapshot is damaged: %1.").arg(why), false};
        return false;
    }
    bool doubt(const QString& why)
    {
        if (!refused)
            refused = Refusal{QStringLiteral("The page's markup may not hold its nodes faithfully: %1.").arg(why),
                              true};
        return false;
    }
};

PageDocument::MarkupSnapshotRead::MarkupSnapshotRead() : state_(std::make_unique<State>()) {}
PageDocument::MarkupSnapshotRead::~MarkupSnapshotRead() = default;

const QString& PageDocument::MarkupSnapshotRead::error() const
{
    static const QString none;
    return state_->refused ? state_->refused->why : none;
}

bool PageDocument::MarkupSnapshotRead::boxesInHead() const { return state_->boxesInHead; }

bool PageDocument::MarkupSnapshotRead::notFaithful() const
{
    return state_->refused && state_->refused->notFaithful;
}

std::shared_ptr<PageDocument> PageDocument::fromMarkupSnapshot(QStringView text, QString* error, bool* notFaithful)
{
    MarkupSnapshotRead read;
    std::shared_ptr<PageDocument> doc;
    // The one text holds the boxes in its head.
    if (read.readNodes(text))
        doc = read.readBoxes(text.left(text.indexOf(u'\n')));
    if (!doc && error)
        *error = read.error();
    if (notFaithful)
        *notFaithful = read.notFaithful();
    return doc;
}

bool PageDocument::MarkupSnapshotRead::readNodes(QStringView text)
{
    State& st = *state_;
    auto damaged = [&st](const QString& why) { return st.damaged(why); };
    auto doubt = [&st](const QString& why) { return st.doubt(why); };
    if (st.nodesTried)
        return damaged(QStringLiteral("its nodes were read before"));
    st.nodesTried = true;

    // --- the head ---
    const qsizetype lineEnd = text.indexOf(u'\n');
    if (lineEnd < 0)
        return damaged(QStringLiteral("no head line"));
    const QStringView headText = text.left(lineEnd);
    const QStringView markup = text.mid(lineEnd + 1);
    JsonReader in(headText);
    st.doc = std::make_shared<PageDocument>();
    PageDocument* const doc = st.doc.get();
    Building building(*doc);
    int version = 0;
    qint64 uid0 = -1;
    // The page's counts: elements, texts, comments, foreign elements.
    enum { kElements, kTexts, kComments, kForeign, kCounts };
    static const char* const kCountKeys[kCounts] = {"e", "t", "c", "f"};
    qint64 counts[kCounts] = {-1, -1, -1, -1};
    if (!in.take(u'{'))
        return damaged(QStringLiteral("the head is not JSON"));
    bool first = true;
    QString keyScratch;
    QStringView key;
    while (in.nextMember(first, key, keyScratch)) {
        auto is = [&key](const char* name) { return key == QLatin1String(name); };
        int count = -1;
        for (int k = 0; k < kCounts; ++k)
            if (is(kCountKeys[k]))
                count = k;
        qint64 whole = 0;
        if (is("v")) {
            version = in.integer();
            if (version != kMarkupVersion)
                return damaged(QStringLiteral("it has an unknown form"));
        } else if (building.readDocumentMember(in, key)) {
        } else if (is("uid0") || count >= 0) {
            in.peek();
            if (!in.wholeNumber(whole) || whole < 0 || whole > (qint64(1) << 53))
                in.fail();
            (count >= 0 ? counts[count] : uid0) = whole;
        } else if (is("g")) {
            SkipBoxRows(in, headText); // the boxes' (readBoxes)
        } else if (is("nc")) {
            st.boxesInHead = true;
            in.skipValue();
        } else {
            in.skipValue();
        }
    }
    if (in.failed() || in.peek() != 0)
        return damaged(QStringLiteral("the head is not JSON"));
    if (version != kMarkupVersion || uid0 < 1 || std::find(std::begin(counts), std::end(counts), -1) != std::end(counts))
        return damaged(QStringLiteral("the head lacks its form, uids or counts"));

    // --- the markup ---
    Names& names = building.names;
    // The elements open at this point, innermost last.
    struct Open {
        PageNode* node;     // null inside a template's content
        QStringView name;   // as written, for its end tag
        ChildSpace children;
        bool opensTemplate = false; // a template, whose content is left out
        bool running = false; // holds a text child that is more than blanks
        bool lastWasElement = false; // the last child read was an element
        PageNode* blanksAfterElement = nullptr; // blanks after an element, their next sibling not read yet
    };
    std::vector<Open> open;
    // Blanks between two elements: left out at their parent's end unless
    // it holds running text.
    std::vector<PageNode*> between;
    std::vector<PageNode*>& containers = st.containers;
    std::vector<State::Styled>& styled = st.styled;
    std::vector<UidRun> runs;
    qint64 read[kCounts] = {};
    qint64 nextFresh = uid0;
    int templateDepth = 0; // open template contents
    int roots = 0;
    std::vector<AttributeRef> attributes;
    std::vector<QString> fresh; // the element's attribute values not shared
    std::vector<std::pair<size_t, size_t>> freshAt; // (attribute, value in fresh)
    RecentSpellings recent; // tags (salted with its address), names (null), values (their name)
    // Names the reader looks for, known by their shared spelling.
    const QString* const idName = building.idName();
    const QString* const styleName = &names.attribute(u"style");
    const QString* const encodingName = &names.attribute(u"encoding");
    QString scratch;
    // Room for what the head's counts promise, within what the markup can hold.
    const qint64 roomFor = markup.size() / 4;
    doc->byUid_.reserve(size_t(std::min(counts[kElements], roomFor)) + 1);
    // A container or a styled element is at least a tag, among the elements.
    containers.reserve(size_t(std::min(counts[kElements], roomFor) / 8));

    const QChar* p = markup.data();
    const QChar* const end = p + markup.size();
    auto rest = [&]() { return QStringView(p, end - p); };

    // A sibling other than blanks read in the open element: blanks held
    // back after an element are between two elements if it is one.
    auto sibling = [&](bool element) {
        if (open.empty())
            return;
        Open& o = open.back();
        if (o.blanksAfterElement && element)
            between.push_back(o.blanksAfterElement);
        o.blanksAfterElement = nullptr;
        o.lastWasElement = element;
    };
    // A text node read (raw: its characters as the markup holds them).
    auto textNode = [&](QStringView raw, bool escaped, Blanks blanks) -> bool {
        if (open.empty())
            return doubt(QStringLiteral("text outside the root"));
        if (templateDepth > 0)
            return true;
        ++read[kTexts];
        Open& o = open.back();
        if (blanks == Blanks::None)
            o.running = true;
        if (blanks == Blanks::Indent) { // no node, but a sibling all the same
            sibling(false);
            return true;
        }
        const bool afterElement = o.lastWasElement && blanks == Blanks::Spaces;
        sibling(false);
        QString data;
        if (escaped) {
            if (!Unescape(raw, data))
                return doubt(QStringLiteral("a bare ampersand in a text"));
        } else {
            data = raw.toString();
        }
        PageNode* n = building.textOrComment(o.node, PageNodeType::Text, std::move(data));
        if (afterElement)
            o.blanksAfterElement = n;
        return true;
    };
    auto close = [&]() {
        Open& o = open.back();
        templateDepth -= o.opensTemplate;
        if (o.node) {
            while (!between.empty() && between.back()->parentNode() == o.node) {
                if (!o.running)
                    building.unmake(between.back());
                between.pop_back();
            }
        }
        open.pop_back();
    };

    // Reads a start tag at p (past the "<"); false with the reason set.
    auto startTag = [&]() -> bool {
        const QChar* nameStart = p;
        while (p < end && !IsBlank(p->unicode()) && *p != u'>' && *p != u'/')
            ++p;
        const QStringView name(nameStart, p - nameStart);
        const auto* known = static_cast<const Names::Tag*>(recent.find(name, &recent));
        if (!known) {
            known = &names.tag(name);
            recent.put(name.toString(), &recent, known);
        }
        const Names::Tag& tag = *known;
        if (tag.markup < 0)
            tag.markup = TagFlags(name);
        const int flags = tag.markup;
        const Space space = open.empty() ? ChildNamespace(ChildSpace::Html, flags)
                                         : ChildNamespace(open.back().children, flags);
        const bool html = space == Space::Html;
        attributes.clear();
        fresh.clear();
        freshAt.clear();
        bool shareable = true;
        int idAt = -1, styleAt = -1;
        QStringView idValue, encoding;
        for (;;) {
            while (p < end && IsBlank(p->unicode()))
                ++p;
            if (p >= end)
                return doubt(QStringLiteral("a tag left open"));
            if (*p == u'>') {
                ++p;
                break;
            }
            const QChar* attrStart = p;
            while (p < end && !IsBlank(p->unicode()) && *p != u'=' && *p != u'>' && *p != u'/')
                ++p;
            if (p == attrStart || end - p < 2 || p[0] != u'=' || p[1] != u'"')
                return doubt(QStringLiteral("an attribute the page does not write so"));
            const QStringView rawName(attrStart, p - attrStart);
            const auto* knownName = static_cast<const QString*>(recent.find(rawName, nullptr));
            if (!knownName) {
                knownName = &names.attribute(rawName);
                recent.put(*knownName, nullptr, knownName);
            }
            const QString& attrName = *knownName;
            p += 2;
            const QChar* valueStart = p;
            bool escaped = false;
            for (char16_t c; p < end && (c = p->unicode()) != u'"'; ++p)
                escaped |= c == u'&';
            if (p >= end)
                return doubt(QStringLiteral("an attribute left open"));
            QStringView value(valueStart, p - valueStart);
            ++p;
            if (escaped) {
                if (!Unescape(value, scratch))
                    return doubt(QStringLiteral("a bare ampersand in an attribute"));
                value = scratch;
            }
            if (&attrName == idName && !escaped) {
                // Perhaps the element's own key, which takes no value of
                // its own: decided with the uid (the view is the markup's).
                idAt = int(attributes.size());
                idValue = value;
                attributes.push_back({&attrName, nullptr});
                continue;
            }
            if (&attrName == styleName)
                styleAt = int(attributes.size());
            else if (&attrName == encodingName)
                encoding = value.data() == scratch.constData() ? QStringView() : value; // no escapes in either
            const auto* stored = static_cast<const QString*>(recent.find(value, knownName));
            if (!stored && (stored = names.sharedValue(attrName, value)))
                recent.put(*stored, knownName, stored);
            if (!stored) {
                freshAt.emplace_back(attributes.size(), fresh.size());
                fresh.push_back(value.toString());
                shareable = false;
            }
            attributes.push_back({&attrName, stored});
        }
        PageNode* parent = open.empty() ? nullptr : open.back().node;
        if (open.empty() && roots++ > 0)
            return doubt(QStringLiteral("a second root"));
        PageNode* n = nullptr;
        if (templateDepth == 0) {
            sibling(true);
            ++read[kElements];
            read[kForeign] += !html;
            qint64 uid = -1;
            const qint64 key = idAt >= 0 ? KeyNumber(idValue) : -1;
            if (key >= 1 && key < uid0 && !doc->byUid_.find(key))
                uid = key;
            else
                uid = nextFresh++;
            int ownKeyAt = -1;
            if (key == uid) {
                ownKeyAt = idAt;
            } else if (idAt >= 0) {
                freshAt.emplace_back(size_t(idAt), fresh.size());
                fresh.push_back(idValue.toString());
                shareable = false;
            }
            for (const auto& [attribute, value] : freshAt)
                attributes[attribute].value = &fresh[value];
            n = building.element(parent, tag, uid, attributes, ownKeyAt, shareable);
            const int listIndex = int(read[kElements] - 1);
            if (!runs.empty() && runs.back().listIndex + runs.back().length == listIndex &&
                runs.back().uid + runs.back().length == uid)
                ++runs.back().length;
            else
                runs.push_back({listIndex, uid, 1});
            if (html && (flags & kContainer))
                containers.push_back(n);
            if (styleAt >= 0)
                styled.push_back({n, html});
        }
        if (html && (flags & kVoid))
            return true;
        ChildSpace children = ChildSpace::Html;
        if (space == Space::Svg)
            children = flags & kSvgHtmlPoint ? ChildSpace::Html : ChildSpace::Svg;
        else if (space == Space::MathMl) {
            if (flags & kMathTextPoint)
                children = ChildSpace::MathText;
            else if (flags & kAnnotationXml)
                children = encoding.compare(u"text/html", Qt::CaseInsensitive) == 0 ||
                                   encoding.compare(u"application/xhtml+xml", Qt::CaseInsensitive) == 0
                               ? ChildSpace::Html
                               : ChildSpace::AnnotationXml;
            else
                children = ChildSpace::MathMl;
        }
        const bool opensTemplate = html && (flags & kTemplate);
        open.push_back({n, name, children, opensTemplate});
        templateDepth += opensTemplate;
        if (html && (flags & kRawText)) {
            // Up to the first end tag of its name: one text, as written.
            const QChar* textStart = p;
            for (;;) {
                const qsizetype lt = rest().indexOf(u"</");
                if (lt < 0)
                    return doubt(QStringLiteral("a raw text element left open"));
                p += lt + 2;
                if (end - p > name.size() && QStringView(p, name.size()) == name && p[name.size()] == u'>')
                    break;
            }
            const QStringView raw(textStart, p - 2 - textStart);
            if (!raw.isEmpty() && !textNode(raw, false, BlanksOf(raw))) // written as it is
                return false;
            p += name.size() + 1;
            sibling(false);
            close();
        }
        return true;
    };

    bool ok = true;
    while (ok && p < end) {
        if (*p != u'<') {
            // Texts between tags are short: read in line, escapes and
            // white space noted on the way.
            const QChar* textEnd = p;
            quint64 breaks = 0;
            char16_t c = 0;
            while (textEnd < end && IsBlank(c = textEnd->unicode())) {
                breaks |= kBreakBits >> c;
                ++textEnd;
            }
            const bool blank = textEnd == end || c == u'<';
            bool escaped = false;
            for (; textEnd < end && (c = textEnd->unicode()) != u'<'; ++textEnd)
                escaped |= c == u'&';
            ok = textNode(QStringView(p, textEnd - p), escaped,
                          !blank ? Blanks::None : breaks & 1 ? Blanks::Indent : Blanks::Spaces);
            p = textEnd;
            continue;
        }
        ++p;
        if (p >= end) {
            ok = doubt(QStringLiteral("a tag left open"));
        } else if (*p == u'/') {
            ++p;
            const QChar* nameStart = p;
            while (p < end && *p != u'>')
                ++p;
            const QStringView name(nameStart, p - nameStart);
            if (p >= end || open.empty() || name.size() != open.back().name.size() ||
                !std::equal(name.begin(), name.end(), open.back().name.begin()))
                ok = doubt(QStringLiteral("an end tag that closes nothing open"));
            else {
                ++p;
                sibling(false);
                close();
            }
        } else if (*p == u'!') {
            if (!rest().startsWith(u"!--")) {
                ok = doubt(QStringLiteral("markup the page does not write"));
                continue;
            }
            const qsizetype stop = rest().indexOf(u"-->", 3);
            if (stop < 0) {
                ok = doubt(QStringLiteral("a comment left open"));
                continue;
            }
            const QStringView data(p + 3, stop - 3);
            p += stop + 3;
            if (open.empty())
                ok = doubt(QStringLiteral("a comment outside the root"));
            else if (templateDepth == 0) {
                ++read[kComments];
                sibling(false);
                building.textOrComment(open.back().node, PageNodeType::Comment, data.toString());
            }
        } else if (*p == u'?') {
            // A processing instruction: no node of the snapshot, but a
            // sibling that parts the nodes around it.
            const qsizetype stop = rest().indexOf(u'>');
            if (stop < 0) {
                ok = doubt(QStringLiteral("a processing instruction left open"));
                continue;
            }
            p += stop + 1;
            if (templateDepth == 0)
                sibling(false);
        } else if (p->isLetter()) {
            ok = startTag();
        } else {
            ok = doubt(QStringLiteral("a bare \"<\""));
        }
    }
    if (ok && !open.empty())
        ok = doubt(QStringLiteral("an element left open"));
    if (!ok)
        return false;
    for (int k = 0; k < kCounts; ++k)
        if (read[k] != counts[k])
            return doubt(QStringLiteral("the page counts %1 \"%2\", the markup holds %3")
                             .arg(counts[k])
                             .arg(QLatin1String(kCountKeys[k]))
                             .arg(read[k]));
    building.finish();
    doc->uidBinding_ = std::move(runs);
    doc->nextFreeUid_ = nextFresh;
    st.nodesRead = true;
    return true;
}

std::shared_ptr<PageDocument> PageDocument::MarkupSnapshotRead::readBoxes(QStringView text)
{
    State& st = *state_;
    if (st.refused || !st.nodesRead || !st.doc) {
        st.damaged(QStringLiteral("its boxes come before its nodes"));
        return nullptr;
    }
    st.nodesRead = false;
    auto refuse = [&st](bool damage, const QString& why) {
        damage ? st.damaged(why) : st.doubt(why);
        return std::shared_ptr<PageDocument>();
    };
    // --- the counts, and where the rows and groups stand ---
    JsonReader in(text);
    enum { kContainers, kStyled, kCounts };
    static const char* const kCountKeys[kCounts] = {"nc", "ns"};
    qint64 counts[kCounts] = {-1, -1};
    BoxRows rows;
    std::vector<std::pair<qint64, PageInlineStyle>> groups;
    bool first = true;
    QString keyScratch;
    QStringView key;
    in.expect(u'{');
    while (in.nextMember(first, key, keyScratch)) {
        const int count = key == u"nc" ? kContainers : key == u"ns" ? kStyled : -1;
        qint64 whole = 0;
        if (count >= 0) {
            in.peek();
            if (!in.wholeNumber(whole) || whole < 0 || whole > (qint64(1) << 53))
                in.fail();
            counts[count] = whole;
        } else if (key == u"g") {
            // Read as they are placed, where anything but numbers is damage.
            in.peek();
            const QChar* at = in.position();
            if (SkipBoxRows(in, text))
                rows.start(QStringView(at, in.position() - at));
        } else if (key == u"s") {
            in.expect(u'[');
            bool firstGroup = true;
            while (in.nextInArray(firstGroup)) {
                const qint64 k = in.integer();
                groups.emplace_back(k, ReadInlineStyle(in));
            }
        } else if (key == u"w") {
            const std::vector<PageNode*>& elements = st.doc->all();
            const auto elementAt = [&elements](int k) {
                return k >= 0 && size_t(k) < elements.size() ? elements[size_t(k)] : nullptr;
            };
            if (!ReadWhiteSpaceTurns(in, elementAt, *st.doc))
                return refuse(true, QStringLiteral("a white-space turn names no element of the markup"));
        } else {
            in.skipValue();
        }
    }
    if (in.failed() || in.peek() != 0)
        return refuse(true, QStringLiteral("its boxes are not JSON"));
    if (std::find(std::begin(counts), std::end(counts), -1) != std::end(counts))
        return refuse(true, QStringLiteral("its boxes lack their counts"));
    const qint64 containersRead = qint64(st.containers.size()), styledRead = qint64(st.styled.size());
    const qint64 read[kCounts] = {containersRead, styledRead};
    for (int k = 0; k < kCounts; ++k)
        if (read[k] != counts[k])
            return refuse(false, QStringLiteral("the page counts %1 \"%2\", the markup holds %3")
                                     .arg(counts[k])
                                     .arg(QLatin1String(kCountKeys[k]))
                                     .arg(read[k]));

    // --- geometry and styles, by the containers' and styled elements' order ---
    PageDocument& doc = *st.doc;
    constexpr qint64 kNone = std::numeric_limits<qint64>::min();
    auto whole = [](double x) -> qint64 { // a whole number within the page's own, or kNone
        const std::optional<int> w = x == std::trunc(x) ? RoundedWhole<int>(x) : std::nullopt;
        return w ? *w : kNone;
    };
    auto up = [](PageNode* n, qint64 levels) {
        for (; n && levels > 0; --levels)
            n = n->parentNode();
        return n;
    };
    PageNode* last = nullptr;
    for (const double* v; (v = rows.peek()); rows.take()) {
        const qint64 who = whole(v[0]), levels = whole(v[5]);
        PageNode* e = who == kNone ? nullptr
                      : who >= 0   ? (who < containersRead ? st.containers[size_t(who)] : nullptr)
                                   : up(last, -who);
        PageNode* offsetParent = levels > 0 && e ? up(e, levels) : nullptr;
        if (!e || levels < 0 || (levels > 0 && !offsetParent))
            return refuse(false, QStringLiteral("a box row names no element of the markup"));
        doc.setGeometry(e, ClampedInt(v[1]), ClampedInt(v[2]), ClampedInt(v[3]), ClampedInt(v[4]), offsetParent);
        last = e;
    }
    if (rows.failed())
        return refuse(true, QStringLiteral("its box rows are not JSON"));
    qint64 htmlStyled = 0, lastK = -1;
    for (const State::Styled& s : st.styled)
        htmlStyled += s.html;
    for (const auto& [k, style] : groups) {
        if (k <= lastK || k >= styledRead || !st.styled[size_t(k)].html)
            return refuse(false, QStringLiteral("a style group names no HTML element with a style"));
        lastK = k;
        doc.setInlineStyle(st.styled[size_t(k)].node, style);
    }
    if (qint64(groups.size()) != htmlStyled)
        return refuse(false, QStringLiteral("%1 styled elements have no style group")
                                 .arg(htmlStyled - qint64(groups.size())));
    return std::move(st.doc);
}

} // namespace ff
