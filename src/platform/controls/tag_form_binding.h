#pragma once
// Binding form controls to settings through their Tag (see
// common/tag_binding.h for the Tag's grammar and the folder tokens).
//
// Text boxes and labels store their text, option buttons and check boxes
// "1" or "0", list and combo boxes a numbered key list. Setting an option
// button's or check box's value while loading runs its Click handler, as a
// user's click would (control_values.h).

class QObject;
class QWidget;
class QCheckBox;
class QRadioButton;

namespace ff {

class ListControl;

bool ErrTagLegit(const QObject* control);

// Fill one control from its entry. ErrTagReadTag takes text boxes and
// labels; another kind shows "invalid tag type of object sent".
void ErrTagReadTag(QWidget* control);
void ErrTagReadOptionTag(QRadioButton* option);
// A stored value that is not 0, 1 or 2 once rounded raises error 380.
void ErrTagReadBkBoxTag(QCheckBox* box);
void TagLstreadIni(ListControl list);

// Write one control's state to its entry.
void TagSaveText(QWidget* control);
void TagSaveOption(QRadioButton* option);
void TagSaveCheckBox(QCheckBox* box);
// Replaces the whole section with the items; a list longer than the key's
// digits allow is refused with a message.
void TagSaveList(ListControl list);
void TagDeleteSection(const QObject* control);

// Whole forms, controls in the order the form holds them.
void TagLoadForm(QWidget* form);
void TagSaveForm(QWidget* form);
void TagSaveFormNoLabels(QWidget* form);

} // namespace ff
