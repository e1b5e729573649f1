#pragma once
// A list box (QListWidget) or combo box (QComboBox) seen through the members
// the list helpers use: ListCount, List, ListIndex, Selected, SelCount,
// AddItem, RemoveItem, Clear, Refresh. Indices start at 0; -1 is "none".
//
// A combo box has one selected item at most: its current one. A list box
// that allows several selected items keeps ListIndex (the current item)
// apart from the selection, as the old multi-select lists did.

#include <QString>

class QWidget;
class QListWidget;
class QComboBox;

namespace ff {

class ListControl {
public:
    ListControl(QListWidget* list); // NOLINT: lists pass where a ListControl is asked
    ListControl(QComboBox* combo);  // NOLINT

    QWidget* widget() const;
    bool isListBox() const { return list_ != nullptr; }

    int ListCount() const;
    // Error 381 for an index outside the list.
    QString List(int index) const;
    void SetList(int index, const QString& text);
    int ListIndex() const;
    // -1 clears it; any other index outside the list raises error 380.
    void SetListIndex(int index);
    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    int SelCount() const;
    bool multiSelect() const;
    void AddItem(const QString& text);
    void RemoveItem(int index);
    void Clear();
    void Refresh();

private:
    void checkIndex(int index) const;
    QListWidget* list_ = nullptr;
    QComboBox* combo_ = nullptr;
};

} // namespace ff
