#include "mining/page_walk.h"

#include "cells/cell_globals.h"
#include "common/error_handling.h"
#include "common/text_utils.h"
#include "mining/cell_position_style.h"
#include "platform/browser/current_page.h"
#include "platform/browser/page_tree_ops.h"
#include "platform/browser/page_type_names.h"
#include "platform/dialogs/busy_cursor.h"

#include <vector>

namespace ff {

namespace {

// One pass over one document. An element reached again (by an ancestor's
// `all` loop or as a later child of its parent) would only repeat what its
// first walk did, so it is skipped: pages nested n deep cost linear time,
// and page order stays the order of first visits.
class PageWalk {
public:
    PageWalk(PageDocument& doc, PageTree& tree)
        : doc_(doc), tree_(tree), walked_(size_t(doc.nodeCount()), false),
          allDone_(size_t(doc.nodeCount()), false) {}

    void walkBody(PageNode* body) { walkAll(body); }

private:
    // BuildTheTree4 for each element of he's `all` in document order. Once
    // such a loop has run over an element's descendants, a later loop skips
    // that whole subtree: every element in it has been walked.
    void walkAll(PageNode* he)
    {
        int i = he->documentOrder() + 1;
        const int end = he->subtreeEnd();
        while (i < end) {
            PageNode* e = doc_.nodeAt(i);
            if (!e->isElement()) {
                ++i;
                continue;
            }
            BuildTheTree4(e);
            i = allDone_[size_t(e->documentOrder())] ? e->subtreeEnd() : i + 1;
        }
        allDone_[size_t(he->documentOrder())] = true;
    }

    PageTreeNode* requireNode(PageTreeNode* node)
    {
        // The element got no node (its grandparent has none either): the
        // walk cannot label it and ends, as the tree control's 91 did.
        if (!node)
            RaiseError(err::ObjectNotSet);
        return node;
    }

    void BuildTheTree4(PageNode* he)
    {
        if (walked_[size_t(he->documentOrder())])
            return;
        walked_[size_t(he->documentOrder())] = true;

        const QString& type = he->typeName();
        const QString parentKey = GetParentid(he);
        const QString key = UTrim(he->uniqueID());
        doc_.setId(he, key);
        const QString text = QLatin1Char('[') + key + QLatin1Char(']') + type;
        PageTreeNode* node = TreeAddNode(&tree_, parentKey, key, text);
        if (!node && !NodeExists(&tree_, parentKey)) {
            PageNode* grand = he->parentNode() ? he->parentNode()->parentNode() : nullptr;
            if (!grand)
                RaiseError(err::ObjectNotSet);
            TreeAddNode(&tree_, UTrim(grand->id()), parentKey, text);
            node = TreeAddNode(&tree_, parentKey, key, text);
        }

        const auto& children = he->childNodes();
        bool anyText = false;
        for (const PageNode* c : children)
            if (c->isText()) {
                anyText = true;
                break;
            }
        if (!anyText)
            return;

        int n = 0;
        for (PageNode* child : children) {
            ++n;
            if (n == 1) {
                if (child->isText()) {
                    PageTreeNode* own = requireNode(node);
                    own->setText(own->text() + QStringLiteral(" Data:") + child->data());
                    own->setBold(true);
                    GatherWebCellData(child, key, child->data());
                } else {
                    walkAll(he);
                }
            } else if (child->isText()) {
                const QString name = key + QStringLiteral("-S") + QString::number(n);
                PageTreeNode* sub = requireNode(TreeAddNode(
                    &tree_, key, name,
                    QLatin1Char('[') + name + QLatin1Char(']') + type + QStringLiteral(" Data:") +
                        child->data()));
                sub->setBold(true);
                GatherWebCellData(child, name, child->data());
            } else if (child->isElement()) {
                BuildTheTree4(child);
            }
            // A comment is counted in the positions but holds nothing to walk.
        }
    }

    PageDocument& doc_;
    PageTree& tree_;
    std::vector<bool> walked_;
    std::vector<bool> allDone_;
};

} // namespace

QString GetParentid(const PageNode* he)
{
    const PageNode* parent = he ? he->parentElement() : nullptr;
    return parent ? UTrim(parent->uniqueID()) : QStringLiteral("ROOT");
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
            cell->Index = QString::number(gWebCells->Count());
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

    proc.step([&] {
        if (!Tempdoc)
            RaiseError(err::ObjectNotSet);
        TreeClear(&page.tree);
        const auto bodies = Tempdoc->getElementsByTagName(QStringLiteral("BODY"));
        // Every element below BODY gets its key as id during the walk; give
        // them all their keys first so that the inner HTML a cell keeps
        // (BreakText) reads the same on a first and on a second capture.
        for (PageNode* body : bodies)
            if (body->typeName() == QLatin1String("HTMLBODY"))
                for (PageNode* e : body->all())
                    Tempdoc->setId(e, UTrim(e->uniqueID()));
        PageWalk walk(*Tempdoc, page.tree);
        for (PageNode* body : bodies)
            if (body->typeName() == QLatin1String("HTMLBODY"))
                walk.walkBody(body);
    });
}

void Capture()
{
    BusyCursor busy;
    gWebCells = std::make_shared<WebCells>();
    CurrentPageContext& page = CurrentPage();
    if (page.snapshotLive) {
        page.doc.reset();
        page.doc = page.snapshotLive();
    }
    try {
        InitialDataMineHtml(page.doc.get());
    } catch (const AppError&) {
        // The capture pass ends without a message; the cells made so far stay.
    }
}

} // namespace ff
