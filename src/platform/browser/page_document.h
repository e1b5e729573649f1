#pragma once
// A page held in memory: every element, text and comment node of a document
// in document order, built from the browser's snapshot (or in code for
// tests). Mining reads it synchronously. Changes (ids, styles, attributes)
// are made here, so later reads see them, and are queued for the live page,
// which receives them in one batch (CurrentPageContext::flushChanges).
//
// The node structure itself never changes after building.

#include "common/shown_text.h"
#include "platform/browser/page_node.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QString>
#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

namespace ff {

class PageDocument : public std::enable_shared_from_this<PageDocument> {
public:
    PageDocument();
    PageDocument(const PageDocument&) = delete;
    PageDocument& operator=(const PageDocument&) = delete;

    // From the JSON the snapshot script returns (UTF-8, or the text as the
    // page hands it over). Null (and *error set) when the text is not a
    // snapshot.
    static std::shared_ptr<PageDocument> fromSnapshot(const QByteArray& json,
                                                      QString* error = nullptr);
    static std::shared_ptr<PageDocument> fromSnapshot(QStringView json, QString* error = nullptr);
    // From the markup snapshot (a JSON head line, then the root's outerHTML;
    // see page_document_markup.cpp). Null when it cannot be used: with
    // *notFaithful set when the text is such a snapshot but the markup may
    // not be a faithful copy of the live nodes (the caller then takes a
    // JSON snapshot), else with *error set (the text is no such snapshot).
    // *error tells the reason in both cases.
    static std::shared_ptr<PageDocument> fromMarkupSnapshot(QStringView text, QString* error = nullptr,
                                                            bool* notFaithful = nullptr);
    // A markup snapshot read in two steps, as the page answers it in two
    // texts (PageMarkupSnapshotScript, then PageMarkupBoxesScript): the
    // nodes first, from the head and the markup, while the page still reads
    // the boxes; then the boxes and the inline styles. Refused as
    // fromMarkupSnapshot refuses (error(), notFaithful()).
    class MarkupSnapshotRead {
    public:
        MarkupSnapshotRead();
        ~MarkupSnapshotRead();
        MarkupSnapshotRead(const MarkupSnapshotRead&) = delete;
        MarkupSnapshotRead& operator=(const MarkupSnapshotRead&) = delete;
        // The head (its form, the document's members, uid0 and the counts
        // e, t, c, f) and the markup: the nodes made. False when refused.
        bool readNodes(QStringView text);
        // The boxes: a JSON object holding "nc", "ns", "g" and "s" (other
        // members skipped), read after readNodes. The document, or null
        // when refused.
        std::shared_ptr<PageDocument> readBoxes(QStringView boxes);
        // Whether the head read by readNodes holds the boxes' members too
        // (a large page reads them ahead of its markup): readBoxes takes
        // the head line then.
        bool boxesInHead() const;
        const QString& error() const;
        bool notFaithful() const;

    private:
        struct State;
        std::unique_ptr<State> state_;
    };
    // The snapshot form of this document, changes included, one node per
    // line (for fixtures).
    QByteArray toSnapshot() const;

    // --- document members ---
    const QString& url() const { return url_; }
    const QString& title() const { return title_; }
    // The document's colours: "#ffffff" and "#000000" unless the page sets
    // others on its body.
    const QString& bgColor() const { return bgColor_; }
    const QString& fgColor() const { return fgColor_; }
    const QString& baseUrl() const { return baseUrl_; }
    // The token under which the live page reports this document's events
    // (empty for a document built in code or read from a file).
    const QString& eventToken() const { return eventToken_; }
    // The mark the live page keeps of the snapshot this document was built
    // from (PageLoader::unchangedSince); 0 for none.
    qint64 snapshotStamp() const { return snapshotStamp_; }
    void setSnapshotStamp(qint64 stamp) { snapshotStamp_ = stamp; }

    // --- uids of a markup snapshot ---
    // The markup carries no uids: the reader numbers the elements, and the
    // live page learns the numbers afterwards from these runs. Run r says
    // that the elements at places [listIndex, listIndex + length) among all
    // elements of the page in document order (the page's list kept at the
    // snapshot) take uids uid, uid + 1, ... Empty for a document read from a
    // JSON snapshot or built in code.
    struct UidRun {
        int listIndex = 0;
        qint64 uid = 0;
        int length = 0;
        bool operator==(const UidRun&) const = default;
    };
    const std::vector<UidRun>& uidBinding() const { return uidBinding_; }
    // The first uid the markup snapshot left free (every later number the
    // page hands out must be at least this); 0 for any other document.
    qint64 nextFreeUid() const { return nextFreeUid_; }

    PageNode* documentElement() const;
    // The first BODY element; null for a frameset or an empty document.
    PageNode* body() const;
    // Elements by tag name in document order; "*" gives all.
    std::vector<PageNode*> getElementsByTagName(const QString& tagName) const;
    // Every element in document order.
    const std::vector<PageNode*>& all() const { return elements_; }
    // The first element, in document order, whose id equals `id` in any case.
    PageNode* getElementById(const QString& id) const;
    PageNode* nodeByUniqueNumber(qint64 uid) const { return byUid_.find(uid); }
    // Every node in document order.
    int nodeCount() const { return int(order_.size()); }
    PageNode* nodeAt(int order) const { return order_[size_t(order)]; }

    // --- changes ---
    void setId(PageNode* element, const QString& id);
    // setId(e, e->uniqueKey()) for every element below each of `roots`, in
    // document order, each change queued. Until an id changes again, ids
    // are then found without an index of every element's id (see KeyedIds).
    void giveKeysAsIds(const std::vector<PageNode*>& roots);
    // A null value removes the attribute.
    void setAttribute(PageNode* element, const QString& name, const QString& value);
    // `property` in script form ("backgroundColor", "outline").
    void setStyle(PageNode* element, const QString& property, const QString& value);
    // A document read from a markup snapshot also has its uid binding to
    // send (once, ahead of any change): pending until taken.
    bool hasPendingChanges() const { return !pending_.empty() || bindPending(); }
    // The queued changes, in order, for the live page, as the JSON text of
    // an array of ["attr", uid, name, value|null] and ["style", uid,
    // property, value] records; elements taking their own keys as ids, one
    // after another, go as one ["keys", uid, uid, ...] record, where a
    // negative -n stands for the n numbers after the one before it
    // (["keys", 5, -3, 12] is 5, 6, 7, 8 and 12). A document read from a
    // markup snapshot puts its uid binding first, the first time:
    // ["bind", snapshot stamp, next free uid, listIndex, uid, length, ...]
    // (uidBinding()), which the page needs before any change can find its
    // element. The queue is emptied. Written straight from the queue: a first capture queues one
    // change per element.
    QString takePendingChangesJson();
    // Such a text read back as one ["attr"|"style", uid, name, value] record
    // per change (tests, and whatever stands in for the live page). A
    // "bind" record is left out: it changes nothing in the page, and a
    // stand-in page's elements have their numbers already.
    static QJsonArray ChangesFromJson(const QString& changesJson);
    // takePendingChangesJson() read back so.
    QJsonArray takePendingChanges();
    // Empties the queue (no live page to send it to).
    void dropPendingChanges()
    {
        pending_.clear();
        bindSent_ = true;
    }
    // Counts every change to the markup (attributes, ids); innerHTML caches
    // follow it. Style changes (highlights) are not written into the markup
    // here, so they leave the caches alone: a re-capture after a highlighted
    // pass reads the cached markup.
    quint64 generation() const { return generation_; }
    // The elements whose style setStyle changed, in the order changed (an
    // element is listed again when it changes after another did): what
    // was read of their style before is out of date. generation() does not
    // count these changes.
    const std::vector<const PageNode*>& restyled() const { return restyled_; }
    // The generation at which the page walk last gave every element below
    // BODY its key as id (0: never). While generation() still reads the
    // same, no id can have changed since.
    quint64 keyedIdsGeneration() const { return keyedIdsGeneration_; }
    void setKeyedIdsGeneration(quint64 generation) { keyedIdsGeneration_ = generation; }

    // --- how the page lays out its texts' white space ---
    // The elements where the page's white-space style turns (to a
    // preformatted one, or back to normal inside one), each with the style
    // it and everything below it, up to the next turn, lay their texts out
    // by; elsewhere the texts are laid out as Normal. Read from the page's
    // computed styles.
    void setWhiteSpace(PageNode* element, TextWhiteSpace whiteSpace);
    const std::vector<std::pair<const PageNode*, TextWhiteSpace>>& whiteSpaceTurns() const { return whiteSpaceTurns_; }
    // The style the node is laid out by (a text's is its element's).
    TextWhiteSpace whiteSpaceOf(const PageNode* node) const
    {
        return whiteSpaceTurns_.empty() ? TextWhiteSpace::Normal : whiteSpaceBelowTurns(node);
    }

    // --- inner HTML read later (LazyInnerHtml) ---
    // Notes that `element`'s inner HTML as it stands now may be asked for
    // later: before the markup next changes, it is kept as it stood.
    void noteLazyInnerHtml(const PageNode* element) const;
    // `element`'s inner HTML as it stood at `generation`: written out now
    // while the markup is still that generation's, else as it was kept
    // (the markup as it stands now when it was not noted).
    QString innerHtmlAt(const PageNode* element, quint64 generation) const;

    // --- building in code (tests, generated pages) ---
    // Children are added after earlier children of the same parent. Call
    // finish() once the tree is complete; before that nothing may be read.
    PageNode* addElement(PageNode* parent, const QString& tagName,
                         const QList<QPair<QString, QString>>& attributes = {});
    PageNode* addText(PageNode* parent, const QString& text);
    PageNode* addComment(PageNode* parent, const QString& text);
    void setGeometry(PageNode* element, int offsetLeft, int offsetTop, int offsetWidth,
                     int offsetHeight, PageNode* offsetParent);
    void setInlineStyle(PageNode* element, const PageInlineStyle& style);
    void setDocumentInfo(const QString& url, const QString& title, const QString& bgColor = {},
                         const QString& fgColor = {});
    void finish();

private:
    friend class PageNode;
    class Building; // the snapshot readers' (page_document_building.h)
    PageNode* newNode(PageNode* parent, PageNodeType type);
    // The kind of the elements named `upperTagName`, made on its first use.
    const PageNodeKind* elementKind(const QString& upperTagName);
    // A change as it is queued: kept as plain values and turned into the
    // JSON the live page takes only when the batch is taken. Elements taking
    // their own keys as ids (every element, on a first capture) need only
    // their numbers, the page spells the keys: numbers that follow one
    // another are queued as one run, not a change each.
    struct PendingChange {
        bool style = false; // else an attribute
        qint64 uid = 0;
        QString name;
        QString value; // null: the attribute is removed
        bool ownKey = false; // the elements uid .. uid + run - 1 take their own keys as ids
        qint64 run = 1;
    };
    void queue(bool style, qint64 uid, const QString& name, const QString& value, bool ownKey = false);
    // Called before every change to the markup: keeps the inner HTML of the
    // noted elements as it stands.
    void keepNotedInnerHtml();
    void rebuildIdIndex() const;
    PageNode* keyedElementById(const QString& upperId) const;

    // While every element below the keyed roots holds its own key as id
    // (a walk has just given them; no id changed since), an id names at
    // most one of them, the element whose unique number it spells, and the
    // few elements outside them are filed by id here. Page walks give ids
    // to every element of a page before each capture, and the matching
    // pass then looks up a handful: this spares it filing every id anew.
    struct KeyedIds {
        bool valid = false;
        std::vector<std::pair<int, int>> ranges; // [first, end) in document order
        QHash<QString, PageNode*> others;        // upper-cased id -> first element
        bool covers(int order) const;
    };

    // Nodes live in blocks in the order they are made, which for a snapshot
    // is document order: walks in document order then read memory in order
    // (one allocation per node would leave them wherever the heap had
    // room). Addresses are stable.
    static constexpr size_t kNodesPerBlock = 256;
    std::vector<std::unique_ptr<PageNode[]>> nodeBlocks_;
    size_t madeNodes_ = 0;
    // Every node's children, a run for each parent (PageNode::children_):
    // one block for the document rather than one per element.
    std::vector<PageNode*> childStore_;
    std::vector<PageNode*> order_; // document order
    std::vector<PageNode*> elements_;
    std::vector<PageNode*> roots_;
    // Elements by unique number. The page numbers its elements from 1 as it
    // meets them, so the numbers are nearly all dense: those are an array
    // index, and only the few far beyond the rest are hashed.
    class UidIndex {
    public:
        void reserve(size_t count) { dense_.reserve(count); }
        void insert(qint64 uid, PageNode* e)
        {
            if (uid >= 0 && uid < qint64(dense_.size()))
                dense_[size_t(uid)] = e;
            else if (uid >= 0 && uint64_t(uid) < 2 * dense_.size() + kDenseSlack)
                grow(size_t(uid), e);
            else
                sparse_.insert(uid, e);
        }
        PageNode* find(qint64 uid) const
        {
            if (uid >= 0 && uid < qint64(dense_.size()))
                return dense_[size_t(uid)];
            return sparse_.isEmpty() ? nullptr : sparse_.value(uid);
        }

    private:
        void grow(size_t uid, PageNode* e)
        {
            // By half again at least: elements come numbered one by one.
            dense_.resize(std::max(uid + 1, dense_.size() + dense_.size() / 2));
            dense_[uid] = e;
        }
        static constexpr size_t kDenseSlack = 4096;
        std::vector<PageNode*> dense_;
        QHash<qint64, PageNode*> sparse_;
    };
    UidIndex byUid_;
    mutable QHash<QString, PageNode*> byId_;
    mutable bool idIndexDirty_ = true;
    KeyedIds keyed_;
    qint64 nextUid_ = 1;
    quint64 generation_ = 1;
    quint64 keyedIdsGeneration_ = 0;
    std::vector<PendingChange> pending_;
    std::vector<const PageNode*> restyled_;
    bool bindPending() const { return nextFreeUid_ != 0 && !bindSent_; }
    bool bindSent_ = false;
    // Elements whose inner HTML may be read later (by document order), and
    // what was kept of it at keptGeneration_ before the markup changed.
    mutable std::vector<bool> lazyNoted_;
    mutable bool anyLazyNoted_ = false;
    QHash<const PageNode*, QString> keptInnerHtml_;
    quint64 keptGeneration_ = 0;
    // Each tag name's kind, for the nodes' lives (they point at them).
    std::deque<PageNodeKind> kinds_;
    QHash<QString, const PageNodeKind*> kindByTag_;
    // The inner HTML last written of an element, and the generation it was
    // written at (few elements are ever asked, so they are filed apart).
    struct InnerHtmlCache {
        quint64 generation = 0; // 0: none
        QString html;
    };
    mutable QHash<const PageNode*, InnerHtmlCache> innerHtmlCache_;
    TextWhiteSpace whiteSpaceBelowTurns(const PageNode* node) const;
    std::vector<std::pair<const PageNode*, TextWhiteSpace>> whiteSpaceTurns_;
    // Each node's style by document order, made on the first question
    // after a turn was set (most pages have none, and no table).
    mutable std::vector<TextWhiteSpace> whiteSpaceByOrder_;
    QString url_, title_, baseUrl_, eventToken_;
    qint64 snapshotStamp_ = 0;
    std::vector<UidRun> uidBinding_;
    qint64 nextFreeUid_ = 0;
    QString bgColor_ = QStringLiteral("#ffffff");
    QString fgColor_ = QStringLiteral("#000000");
};

} // namespace ff
