// Building a PageDocument from the snapshot script's JSON, and back.
//
// The snapshot of a large page is megabytes of JSON, so it is read in one
// pass straight into the nodes (no JSON object tree in between), with tag
// and attribute names shared between the nodes that repeat them.
#include "common/number_text.h"
#include "platform/browser/page_colors.h"
#include "platform/browser/page_document.h"
#include "platform/browser/page_document_building.h"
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

using namespace page_building;

// The form the snapshot script writes (PageSnapshotScript); any other is
// refused.
constexpr int kSnapshotVersion = 5;

// A node's index in the snapshot; -1 (no node) for anything that is not one.
int IndexOf(double v) { return RoundedWhole<int>(v).value_or(-1); }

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
    int version = 0;
    std::vector<PageNode*> byIndex;
    const QChar* geometryAt = nullptr; // "g" and "s" are read once the nodes are
    const QChar* stylesAt = nullptr;
    const QChar* turnsAt = nullptr;
    bool haveNodes = false;
    Building building(*doc);
    Names& names = building.names;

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
                    attributes.push_back({building.idName(), nullptr});
                }
                n = building.element(parent, *tag, uid, attributes, ownKeyAt, shareable);
                open.push_back(n);
            } else {
                n = building.textOrComment(parent, kind == 2 ? PageNodeType::Text : PageNodeType::Comment,
                                           in.string());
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
            ReadGeometryRow(in, v);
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
    auto readTurns = [&]() -> bool {
        const auto elementAt = [&](int index) {
            PageNode* n = nodeAt(index);
            return n && n->isElement() ? n : nullptr;
        };
        if (!ReadWhiteSpaceTurns(in, elementAt, *doc))
            damage = QStringLiteral("The page snapshot's white-space turns name no element.");
        return damage.isEmpty() && !in.failed();
    };
    auto readStyles = [&]() -> bool {
        in.expect(u'[');
        bool first = true;
        while (in.nextInArray(first)) {
            const int index = in.integer();
            const PageInlineStyle st = ReadInlineStyle(in);
            if (in.failed())
                return false;
            PageNode* e = nodeAt(index);
            if (!e || !e->isElement()) {
                damaged(index);
                return false;
            }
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
        } else if (building.readDocumentMember(in, key)) {
        } else if (is("n")) {
            if (!readNodes())
                return fail(damage.isEmpty() ? notJson : damage);
        } else if (is("g") && !haveNodes) {
            geometryAt = in.position();
            in.skipValue();
        } else if (is("s") && !haveNodes) {
            stylesAt = in.position();
            in.skipValue();
        } else if (is("w") && !haveNodes) {
            turnsAt = in.position();
            in.skipValue();
        } else if (is("w")) {
            if (!readTurns())
                return fail(damage.isEmpty() ? notJson : damage);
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
    for (const QChar* at : {geometryAt, stylesAt, turnsAt}) {
        if (!at)
            continue;
        const QChar* end = in.position();
        in.seek(at);
        if (!(at == geometryAt ? readGeometry() : at == stylesAt ? readStyles() : readTurns()))
            return fail(damage.isEmpty() ? notJson : damage);
        in.seek(end);
    }
    building.finish();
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
           (styles.isEmpty() ? "" : "\n") + "]";
    if (!whiteSpaceTurns_.empty()) { // by document order, whatever order they were set in
        std::vector<std::pair<int, int>> turns;
        for (const auto& [element, whiteSpace] : whiteSpaceTurns_)
            turns.emplace_back(element->order_, int(whiteSpace));
        std::sort(turns.begin(), turns.end());
        out += ",\"w\":[";
        for (size_t i = 0; i < turns.size(); ++i)
            out += (i ? ",\n" : "\n") + QByteArray::number(turns[i].first) + ',' + QByteArray::number(turns[i].second);
        out += "\n]";
    }
    out += "}\n";
    return out;
}

} // namespace ff
