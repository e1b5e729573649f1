#pragma once
// The Tag of a control (the dynamic property "Tag"), the click flag some
// list boxes carry in it, and the kind of a control as the settings binding
// and the list helpers name it.

#include <QString>

class QObject;
class QCheckBox;

namespace ff {

QString Tag(const QObject* control);
void SetTag(QObject* control, const QString& tag);

// "TEXTBOX" (line, plain-text and rich-text edits), "LABEL", "OPTIONBUTTON"
// (radio buttons), "CHECKBOX", "LISTBOX", "COMBOBOX", "COMMANDBUTTON",
// "FRAME" (group boxes), "GRID" (FlexGrid); else the upper-cased class name.
QString ControlKind(const QObject* control);

// The click flag: "ClickOn" while a list's click handlers may act, "" while
// code changes the list.
void SetClickedOn(QObject* control, bool on);
bool IsClickedOn(const QObject* control);

// True when the check box is checked or greyed.
bool CheckBoxChecked(const QCheckBox* box);

} // namespace ff
