#include "mining/page_walk.h"

#include "cells/cell_globals.h"
#include "common/error_handling.h"
#include "common/freed_memory.h"
#include "common/text_utils.h"
#include "mining/cell_position_style.h"
#include "mining/matching_pass.h"
#include "mining/mining_host.h"
#include "platform/browser/current_page.h"
#include "platform/browser/page_tree_ops.h"
#include "platform/browser/page_type_names.h"
#include "platform/dialogs/busy_cursor.h"

#include <algorithm>
#include <vector>

namespace ff {

namespace {

// The name of an element's text child at position n > 1 (from 1, every
// child node counted); the first child, when text, takes the element's key.
QString LaterTextCellName(const QString& key, size_t n) { return key + QStringLiteral("-S") + QString::number(n); }

// What the last complete walk made, to tell whether its cells still are
// what a walk of the same document would make.
struct WalkRecord {
    std::weak_ptr<WebCells> cells;
    std::weak_ptr<const PageDocument> doc;
    quint64 generation = 0;     // the document's markup
    std::uint64_t changes = 0;  // the collection's
    int treeNodes = 0;
    size_t restyled = 0;        // the document's restyled elements whose cells' looks are read
    std::weak_ptr<webcell> last; // the current cell the walk left
};

WalkRecord& LastWalk()
{
    static WalkRecord record;
    return record;
}

bool StillWalkOf(const WalkRecord& r, const WebCells* cells, const PageDocument* doc)
{
    return cells && doc && r.cells.lock().get() == cells && r.doc.lock().get() == doc &&
           doc->generation() == r.generation && cells->changeCount() == r.changes &&
           CurrentPage().tree.count() == r.treeNodes && doc->restyled().size() >= r.restyled;
}

// An element whose text children the page never shows as text: scripts,
// style sheets, what shows only without scripts, and templates, which never
// show. The document model the layouts were taught on held no text in them,
// and a prompt taught on such a text would name a style rule or a line of
// code. Such an element is walked (its key, its tree node) but gives no web
// cell.
bool HoldsNoShownText(const PageNode* element)
{
    const QString& tag = element->tagName();
    for (const char* hidden : {"SCRIPT", "STYLE", "NOSCRIPT", "TEMPLATE"})
        if (tag.compare(QLatin1String(hidden), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// An element the walk goes through: one below a BODY it walks.
bool Walked(const PageNode* element)
{
    for (const PageNode* a = element->parentElement(); a; a = a->parentElement())
        if (a->typeName() == QLatin1String("HTMLBODY"))
            return true;
    return false;
}

// The cells of the texts whose box is `box` read its look again, as new
// cells read it (GetParentData reads the style of the box alone), and are
// added to `readAgain`. False when a text's cell is not where the walk put
// it.
bool ReadLooksAgain(const WebCells& cells, const PageNode* box, std::vector<const webcell*>& readAgain)
{
    if (!IsParentNode(box))
        return true;
    const PageDocument& doc = *box->ownerDocument();
    for (int i = box->documentOrder() + 1; i < box->subtreeEnd(); ++i) {
        PageNode* node = doc.nodeAt(i);
        if (node->isElement() && IsParentNode(node)) {
            i = node->subtreeEnd() - 1; // its texts are in a box of their own
            continue;
        }
        PageNode* parent = node->isText() ? node->parentNode() : nullptr;
        if (!parent || !parent->isElement() || !Walked(parent) || HoldsNoShownText(parent))
            continue;
        const auto children = parent->childNodes();
        const size_t n = size_t(std::find(children.begin(), children.end(), node) - children.begin()) + 1;
        const std::shared_ptr<webcell> cell =
            cells.Item(n == 1 ? parent->uniqueKey() : LaterTextCellName(parent->uniqueKey(), n));
        if (!cell || cell->Data != node->shownText())
            return false;
        cell->setLook({});
        cell->Bold = false;
        cell->Direction = 0;
        GetParentData(*cell, node);
        readAgain.push_back(cell.get());
    }
    return true;
}

// One pass over one document. An element reached again (by an ancestor's
// `all` loop or as a later child of its parent) would only repeat what its
// first walk did, so it is skipped: pages nested n deep cost linear time,
// and page order stays the order of first visits.
//
// The walk is the hot path of every capture, so it keeps per-element state
// in vectors indexed by document order (walked, `all` done, the tree node
// made for the element) instead of asking the tree's key hash, and names
// elements by their cached keys. What it builds is what TreeAddNode and
// GatherWebCellData would build, call by call.
class PageWalk {
public:
    PageWalk(PageDocument& doc, PageTree& tree, WebCells& cells)
        : doc_(doc), tree_(tree), cells_(cells), walked_(size_t(doc.nodeCount()), false),
          allDone_(size_t(doc.nodeCount()), false), treeNode_(size_t(doc.nodeCount()), nullptr),
          treeWasEmpty_(tree.isEmpty()), cellsWereEmpty_(cells.isEmpty())
    {
    }

    // The walk keeps its own stack of the calls under way (an `all` loop or
    // an element's loop over its children) instead of calling itself: a
    // page nested many thousand levels deep must not run out of the
    // thread's stack. The steps and their order are those of the calls.
    void walkBody(PageNode* body)
    {
        pushAll(body);
        while (!stack_.empty()) {
            if (stack_.back().kind == Frame::All)
                stepAll();
            else
                stepChildren();
        }
    }

private:
    struct Frame {
        enum Kind { All, Children } kind;
        PageNode* he;
        int i = 0;                    // All: the next document position
        int end = 0;                  // All: past he's subtree
        PageNode* child = nullptr;    // All: the element whose walk is under way
        size_t n = 0;                 // Children: the children taken so far
        PageTreeNode* node = nullptr; // Children: the element's tree node
        QString firstText{};          // Children: the first child's text as shown, when it is text
    };

    // BuildTheTree4 for each element of he's `all` in document order. Once
    // such a loop has run over an element's descendants, a later loop skips
    // that whole subtree: every element in it has been walked.
    void pushAll(PageNode* he)
    {
        Frame f{Frame::All, he};
        f.i = he->documentOrder() + 1;
        f.end = he->subtreeEnd();
        stack_.push_back(f);
    }

    void stepAll()
    {
        Frame& f = stack_.back();
        if (f.child) { // its walk has ended
            f.i = allDone_[size_t(f.child->documentOrder())] ? f.child->subtreeEnd() : f.i + 1;
            f.child = nullptr;
        }
        while (f.i < f.end && !doc_.nodeAt(f.i)->isElement())
            ++f.i;
        if (f.i >= f.end) {
            allDone_[size_t(f.he->documentOrder())] = true;
            stack_.pop_back();
            return;
        }
        f.child = doc_.nodeAt(f.i);
        BuildTheTree4(f.child); // may push: `f` is not used after this
    }

    PageTreeNode* requireNode(PageTreeNode* node)
    {
        // The element got no node (its grandparent has none either): the
        // walk cannot label it and ends, as the tree control's 91 did.
        if (!node)
            RaiseError(err::ObjectNotSet);
        return node;
    }

    PageTreeNode*& treeNodeOf(const PageNode* element) { return treeNode_[size_t(element->documentOrder())]; }

    // TreeAddNode(tree, parent's key, key, text) for the element `he`. The
    // usual case (the parent element has its node) is answered from the
    // per-element table; the first node of the tree and a parent without
    // a node take TreeAddNode's own road.
    // The node text "[key]type", then " Data:" and *data when given.
    static QString LabelText(const QString& key, const QString& type, const QString* data)
    {
        QString text;
        text.reserve(key.size() + type.size() + 2 + (data ? data->size() + 6 : 0));
        text.append(QLatin1Char('[')).append(key).append(QLatin1Char(']')).append(type);
        if (data)
            text.append(QLatin1String(" Data:")).append(*data);
        return text;
    }

    PageTreeNode* addElementNode(PageNode* he, const QString& key, const QString& type, const QString* data)
    {
        PageNode* parent = he->parentElement();
        PageTreeNode* parentNode = parent ? treeNodeOf(parent) : nullptr;
        PageTreeNode*& own = treeNodeOf(he);
        if (parentNode && !tree_.isEmpty()) {
            if (own) { // the element's key is taken already: the text is replaced
                own->setText(LabelText(key, type, data));
                return own;
            }
            // The text is made when read.
            own = tree_.addLabelledChild(parentNode, key, type, data);
            own->setExpanded(true);
            return own;
        }
        const QString text = LabelText(key, type, data);
        const QString parentKey = GetParentid(he);
        PageTreeNode* node = TreeAddNode(&tree_, parentKey, key, text);
        if (!node && !NodeExists(&tree_, parentKey)) {
            PageNode* grand = he->parentNode() ? he->parentNode()->parentNode() : nullptr;
            if (!grand)
                RaiseError(err::ObjectNotSet);
            TreeAddNode(&tree_, UTrim(grand->id()), parentKey, text);
            node = TreeAddNode(&tree_, parentKey, key, text);
        }
        if (parent)
            treeNodeOf(parent) = tree_.find(parentKey);
        if (node)
            own = node;
        return node;
    }

    // Starts an element's walk: its tree node, then (when it holds text) a
    // loop over its children, which stepChildren carries on.
    void BuildTheTree4(PageNode* he)
    {
        if (walked_[size_t(he->documentOrder())])
            return;
        walked_[size_t(he->documentOrder())] = true;

        // InitialDataMineHtml has given every element its key as id already.
        const QString& type = he->typeName();
        const QString& key = he->uniqueKey();
        const auto& children = he->childNodes();
        bool anyText = false;
        for (const PageNode* c : children)
            if (c->isText()) {
                anyText = !HoldsNoShownText(he);
                break;
            }
        // A first child that is text is named by the element: its node text
        // ends in " Data:" and the text (in one piece, not added to the
        // node's text afterwards).
        const PageNode* firstText = anyText && children.front()->isText() ? children.front() : nullptr;
        const QString firstData = firstText ? firstText->shownText() : QString();
        PageTreeNode* node = addElementNode(he, key, type, firstText ? &firstData : nullptr);
        if (!anyText)
            return;
        Frame f{Frame::Children, he};
        f.node = node;
        f.firstText = firstData;
        stack_.push_back(std::move(f));
    }

    void stepChildren()
    {
        Frame& f = stack_.back();
        PageNode* he = f.he;
        const auto& children = he->childNodes();
        if (f.n >= children.size()) {
            stack_.pop_back();
            return;
        }
        PageNode* child = children[f.n++];
        const size_t n = f.n;
        PageTreeNode* node = f.node;
        const QString& type = he->typeName();
        const QString& key = he->uniqueKey();
        if (n == 1) {
            if (child->isText()) {
                requireNode(node)->setBold(true);
                gather(child, key, f.firstText);
            } else {
                pushAll(he);
            }
        } else if (child->isText()) {
            const QString name = LaterTextCellName(key, n);
            // A -S name is new unless a second walk over the same tree
            // meets it again; then TreeAddNode replaces its text. On a
            // tree the walk began empty, only this element makes its -S
            // names, once each.
            PageTreeNode* sub = nullptr;
            const QString data = child->shownText();
            if (!node || (!treeWasEmpty_ && tree_.find(name))) {
                sub = requireNode(TreeAddNode(&tree_, key, name, LabelText(name, type, &data)));
            } else {
                sub = tree_.addLabelledChild(node, name, type, &data);
                sub->setExpanded(true);
            }
            sub->setBold(true);
            gather(child, name, data);
        } else if (child->isElement()) {
            BuildTheTree4(child);
        }
        // A comment is counted in the positions but holds nothing to walk.
    }

    // GatherWebCellData for a name that is a clean key already (an element
    // key, or one with "-S<n>"), with the text as shown: no cleaning, no
    // error frame per cell.
    void gather(PageNode* textNode, const QString& name, const QString& shown)
    {
        // Into cells that were empty when the walk began, every name is new
        // (an element gathers its names once, and keys are unique), so the
        // look-up before adding would miss: the cell is added straight away,
        // and its key filed when the collection is next asked for one.
        // The collection's last hit is what ItemExists leaves.
        std::shared_ptr<webcell> cell = cellsWereEmpty_ ? cells_.AddNewKey(name) : nullptr;
        if (cell) {
            cells_.setTheCell(nullptr);
            cell->Index = BoxText::whole(cells_.Count());
        } else {
            cell = cells_.Item(name);
            cells_.setTheCell(cell);
            if (!cell) {
                cell = cells_.Add(name);
                if (!cell)
                    RaiseError(err::DuplicateKey);
                cell->Index = BoxText::whole(cells_.Count());
            }
        }
        gWebCell = cell;
        cell->id = name;
        cell->uniqueid = name;
        cell->Data = shown; // what the reader sees, not the markup's layout
        GetParentData(*cell, textNode);
    }

    PageDocument& doc_;
    PageTree& tree_;
    WebCells& cells_;
    std::vector<bool> walked_;
    std::vector<bool> allDone_;
    std::vector<PageTreeNode*> treeNode_; // by document order; null until made
    const bool treeWasEmpty_;
    const bool cellsWereEmpty_;
    std::vector<Frame> stack_;
};

} // namespace

QString GetParentid(const PageNode* he)
{
    const PageNode* parent = he ? he->parentElement() : nullptr;
    return parent ? parent->uniqueKey() : QStringLiteral("ROOT");
}

void GatherWebCellData(PageNode* OBJ, const QString& TheName, const QString& THEDATA)
{
    ProcScope proc("GatherWebCellData");
    proc.step([&] {
        std::shared_ptr<webcell> cell;
        if (gWebCells->ItemExists(TheName)) {
            cell = gWebCells->Item(TheName);
        } else {
            cell = gWebCells->Add(TheName);
            if (!cell)
                RaiseError(err::DuplicateKey);
            cell->Index = BoxText::whole(gWebCells->Count());
        }
        gWebCell = cell;
        cell->id = UTrim(TheName);
        cell->uniqueid = cell->id;
        cell->Data = THEDATA;
        GetParentData(*cell, OBJ);
    });
}

void InitialDataMineHtml(PageDocument* Tempdoc)
{
    ProcScope proc("InitialDataMineHtml");
    CurrentPageContext& page = CurrentPage();
    struct Flush {
        CurrentPageContext& page;
        PageDocument* doc;
        ~Flush()
        {
            // The ids set so far must reach the live page even when the walk
            // broke off: the cells made so far name their elements by them.
            if (doc && page.doc.get() == doc)
                page.flushChanges();
        }
    } flush{page, Tempdoc};

    LastWalk() = WalkRecord(); // a walk broken off leaves none
    // What passes kept over the last walk's cells goes before the new cells
    // are made: it answers for those cells alone.
    DropMatchingPassCaches();
    proc.step([&] {
        if (!Tempdoc)
            RaiseError(err::ObjectNotSet);
        TreeClear(&page.tree);
        const auto bodies = Tempdoc->getElementsByTagName(QStringLiteral("BODY"));
        // Every element below BODY gets its key as id during the walk; give
        // them all their keys first so that the inner HTML a cell keeps
        // (BreakText) reads the same on a first and on a second capture. A
        // document whose markup has not changed since it was last given
        // them has them all still.
        if (Tempdoc->keyedIdsGeneration() != Tempdoc->generation()) {
            std::vector<PageNode*> htmlBodies;
            for (PageNode* body : bodies)
                if (body->typeName() == QLatin1String("HTMLBODY"))
                    htmlBodies.push_back(body);
            Tempdoc->giveKeysAsIds(htmlBodies);
            Tempdoc->setKeyedIdsGeneration(Tempdoc->generation());
        }
        const std::shared_ptr<WebCells> cells = gWebCells.get();
        cells->reserve(cells->Count() + Tempdoc->nodeCount() / 2);
        page.tree.reserve(Tempdoc->nodeCount());
        const bool intoEmpty = cells->isEmpty();
        PageWalk walk(*Tempdoc, page.tree, *cells);
        for (PageNode* body : bodies)
            if (body->typeName() == QLatin1String("HTMLBODY"))
                walk.walkBody(body);
        if (intoEmpty && !cells->isEmpty())
            LastWalk() = {cells,         Tempdoc->weak_from_this(),  Tempdoc->generation(),
                          cells->changeCount(), page.tree.count(), Tempdoc->restyled().size(),
                          gWebCell.peek()};
    });
}

std::shared_ptr<WebCells> CellsWalkedFrom(const PageDocument* doc)
{
    const std::shared_ptr<WebCells>& cells = gWebCells.peek();
    return StillWalkOf(LastWalk(), cells.get(), doc) ? cells : nullptr;
}

bool ReuseWalk(const std::shared_ptr<WebCells>& cells, PageDocument* doc, std::vector<const webcell*>& lookReadAgain)
{
    lookReadAgain.clear();
    WalkRecord& walk = LastWalk();
    if (!StillWalkOf(walk, cells.get(), doc) || (gWebCells.peek() && !gWebCells.peek()->isEmpty()))
        return false;
    const std::shared_ptr<webcell> last = walk.last.lock();
    if (!last)
        return false;
    const std::vector<const PageNode*>& restyled = doc->restyled();
    for (size_t i = walk.restyled; i < restyled.size(); ++i) {
        if (!ReadLooksAgain(*cells, restyled[i], lookReadAgain)) {
            walk = WalkRecord(); // some cells may have read their look again: they are no walk's now
            return false;
        }
    }
    walk.restyled = restyled.size();
    gWebCells = cells;
    cells->setTheCell(nullptr); // as the walk leaves it
    gWebCell = last;
    CurrentPageContext& page = CurrentPage();
    if (page.doc.get() == doc)
        page.flushChanges();
    return true;
}

void Capture()
{
    BusyCursor busy;
    gWebCells = std::make_shared<WebCells>();
    // gdoc becomes the browser's document, bound to the page's clicks, so
    // clicks in capture mode reach the cells this pass makes. A page shown
    // unchanged since the document in hand was read is that document.
    CurrentPageContext& page = CurrentPage();
    page.doc = CurrentMiningHost().browserDocumentAgain(page.doc);
    try {
        InitialDataMineHtml(page.doc.get());
    } catch (const AppError&) {
        // The capture pass ends without a message; the cells made so far stay.
    }
    ReturnFreedMemory(); // the last page's cells and document are gone
}

} // namespace ff
