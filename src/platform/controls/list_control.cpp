/*
 * Wraps a QListWidget or a QComboBox; each constructor sets one of the two pointers, and every
 * member branches on list_ to call the matching Qt API. The wrapper owns neither widget and holds
 * only the two pointers, so the helpers take it by value. Index checks raise error 381 in List,
 * SetList, Selected and SetSelected, 380 in SetListIndex, and InvalidCall in RemoveItem.
 */
#include "platform/controls/list_control.h"

#include "common/app_error.h"

#include <QComboBox>
#include <QListWidget>

namespace ff {

namespace {
constexpr std::int32_t kBadArrayIndex = 381;
}

ListControl::ListControl(QListWidget* list) : list_(list) {}
ListControl::ListControl(QComboBox* combo) : combo_(combo) {}

QWidget* ListControl::widget() const
{
    return list_ ? static_cast<QWidget*>(list_) : static_cast<QWidget*>(combo_);
}

int ListControl::ListCount() const { return list_ ? list_->count() : combo_->count(); }

void ListControl::checkIndex(int index) const
{
    if (index < 0 || index >= ListCount())
        RaiseError(kBadArrayIndex, QStringLiteral("Invalid property array index"));
}

QString ListControl::List(int index) const
{
    checkIndex(index);
    return list_ ? list_->item(index)->text() : combo_->itemText(index);
}

void ListControl::SetList(int index, const QString& text)
{
    checkIndex(index);
    if (list_)
        list_->item(index)->setText(text);
    else
        combo_->setItemText(index, text);
}

int ListControl::ListIndex() const { return list_ ? list_->currentRow() : combo_->currentIndex(); }

bool ListControl::multiSelect() const
{
    // MultiSelection and ExtendedSelection count as multi-select; a combo never does.
    return list_ && (list_->selectionMode() == QAbstractItemView::MultiSelection ||
                     list_->selectionMode() == QAbstractItemView::ExtendedSelection);
}

void ListControl::SetListIndex(int index)
{
    if (index < -1 || index >= ListCount())
        RaiseError(err::InvalidProperty);
    // A combo takes -1 as "no current item".
    if (combo_) {
        combo_->setCurrentIndex(index);
        return;
    }
    if (index == -1) {
        // The Clear flag drops the selection as well as leaving no current row.
        list_->setCurrentRow(-1, QItemSelectionModel::Clear);
        return;
    }
    // In a list of several selected items the current item moves alone.
    list_->setCurrentRow(index, multiSelect() ? QItemSelectionModel::NoUpdate
                                              : QItemSelectionModel::ClearAndSelect);
}

bool ListControl::Selected(int index) const
{
    checkIndex(index);
    // For a combo, "selected" means being its current item.
    return list_ ? list_->item(index)->isSelected() : combo_->currentIndex() == index;
}

void ListControl::SetSelected(int index, bool selected)
{
    checkIndex(index);
    if (combo_) {
        if (selected)
            combo_->setCurrentIndex(index);
        else if (combo_->currentIndex() == index)
            combo_->setCurrentIndex(-1);
        return;
    }
    // In a single-select list, selecting moves the current row along with it, so at most one item
    // stays selected.
    if (!multiSelect()) {
        if (selected)
            list_->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        else
            list_->item(index)->setSelected(false);
        return;
    }
    // In a multi-select list an item toggles alone and the current row stays where it is.
    list_->item(index)->setSelected(selected);
}

int ListControl::SelCount() const
{
    if (combo_)
        return combo_->currentIndex() >= 0 ? 1 : 0;
    return static_cast<int>(list_->selectedItems().size());
}

void ListControl::AddItem(const QString& text)
{
    if (list_)
        list_->addItem(text);
    else
        combo_->addItem(text);
}

void ListControl::RemoveItem(int index)
{
    if (index < 0 || index >= ListCount())
        RaiseError(err::InvalidCall);
    if (list_)
        delete list_->takeItem(index);
    else
        combo_->removeItem(index);
}

void ListControl::Clear()
{
    if (list_) {
        list_->clear();
    } else {
        combo_->clear();
        // clear() empties the items, and an editable combo also loses its edit text here.
        if (combo_->isEditable())
            combo_->clearEditText();
    }
}

void ListControl::Refresh() { widget()->update(); }

} // namespace ff
