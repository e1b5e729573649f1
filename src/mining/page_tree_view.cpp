/*
 * Copies a PageTree into another PageTree or into a QTreeWidget, going through the source from
 * position 1 to count, and adds nodes to the developer mini tree. Both copies take expanded and
 * bold from LookOf, and the widget copy takes each parent item from a hash that is filled as items
 * are made.
 */
#include "mining/page_tree_view.h"

#include "common/error_handling.h"
#include "common/text_utils.h"

#include <QFont>
#include <QHash>
#include <QTreeWidget>
#include <QTreeWidgetItem>

namespace ff {

namespace {

struct CopyLook {
    bool expanded;
    bool bold;
};

CopyLook LookOf(const PageTreeNode* n)
{
    // A child is expanded whatever its source says, and bold is kept only on an expanded source,
    // so a bold but collapsed node copies as not bold.
    const bool child = n->parent() != nullptr;
    const bool expanded = child || n->expanded();
    return {expanded, n->expanded() && n->bold()};
}

} // namespace

void TreeCopy(const PageTree& source, PageTree& target)
{
    target.clear();
    target.setImageList(source.imageList());
    for (int i = 1; i <= source.count(); ++i) {
        const PageTreeNode* s = source.nodeAt(i);
        PageTreeNode* t = s->parent() ? target.add(s->parent()->key(), s->key(), s->text())
                                      : target.addTop(s->key(), s->text());
        t->setImage(s->image());
        t->setSelectedImage(s->selectedImage());
        const CopyLook look = LookOf(s);
        t->setExpanded(look.expanded);
        t->setBold(look.bold);
    }
}

void TreeCopy(const PageTree& source, QTreeWidget* target)
{
    if (!target)
        return;
    target->clear();
    QHash<const PageTreeNode*, QTreeWidgetItem*> items;
    for (int i = 1; i <= source.count(); ++i) {
        const PageTreeNode* s = source.nodeAt(i);
        auto* item = s->parent() ? new QTreeWidgetItem(items.value(s->parent()))
                                 : new QTreeWidgetItem(target);
        item->setText(0, s->text());
        item->setData(0, Qt::UserRole, s->key());
        const CopyLook look = LookOf(s);
        if (look.bold) {
            QFont f = item->font(0);
            f.setBold(true);
            item->setFont(0, f);
        }
        // The item is filed before later positions are reached, so its children can find it as
        // their parent.
        items.insert(s, item);
        item->setExpanded(look.expanded);
    }
}

PageTreeNode* Add2MiniTree(const PageNode* element, PageTree* tree, const QString& nodeKey,
                           const QString& text)
{
    ProcScope proc("Add2MiniTree");
    PageTreeNode* result = nullptr;
    proc.step([&] {
        if (!tree || !element)
            RaiseError(err::ObjectNotSet);
        // The first node added to an empty tree becomes its top node whatever the element, and it
        // needs no anchor.
        if (tree->isEmpty()) {
            result = tree->addTop(nodeKey, text);
            result->setExpanded(true);
            return;
        }
        // The anchor: a text node's previous sibling, else the parent node.
        const PageNode* anchor = element->parentNode();
        if (element->isText() && element->parentNode()) {
            const auto& siblings = element->parentNode()->childNodes();
            // The loop starts at 1 because the first child has no previous sibling; in that case
            // the anchor stays the parent node.
            for (size_t i = 1; i < siblings.size(); ++i)
                if (siblings[i] == element)
                    anchor = siblings[i - 1];
        }
        const QString anchorKey =
            QLatin1Char('[') + (anchor ? UTrim(anchor->uniqueID()) : QString()) + QLatin1Char(']');
        // An anchor that is not in the tree leaves result null, and nothing is added.
        if (!tree->find(anchorKey))
            return;
        QString key = nodeKey;
        // Example: with "X" already taken and 5 nodes in the tree, the new key becomes "X(6)".
        if (tree->find(key))
            key = nodeKey + QLatin1Char('(') + QString::number(tree->count() + 1) + QLatin1Char(')');
        result = tree->add(anchorKey, key,
                           text + QStringLiteral(" Key:") + anchorKey + QStringLiteral(" NodeId:") + key);
        result->setExpanded(true);
    });
    return result;
}

} // namespace ff
