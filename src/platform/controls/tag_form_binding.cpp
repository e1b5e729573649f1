/*
 * Moves form controls' state to and from the entries named by each control's Tag. Loading and
 * saving walk every descendant of a form and choose the handling by ControlKind. Any QListWidget
 * or QComboBox is treated as a list through ListControl. Loading skips controls whose Tag is not a
 * binding and runs each reader inside its own ProcScope under that reader's name. Saving writes
 * text, "1"/"0" flags or a numbered list for each control it recognises.
 */
#include "platform/controls/tag_form_binding.h"

#include "common/error_handling.h"
#include "common/tag_binding.h"
#include "platform/controls/control_tag.h"
#include "platform/controls/control_values.h"
#include "platform/controls/list_control.h"
#include "platform/dialogs/dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>
#include <QStringList>

namespace ff {

namespace {

// Runs one reader under the error convention with its own name.
template <class Body>
void reader(const char* name, Body&& body)
{
    // The body runs through the scope's step under the reader's name, so every reader follows the
    // same error convention as ErrTagLegit.
    ProcScope proc(name);
    proc.step(std::forward<Body>(body));
}

// Only these two widget types become lists; any other control yields nullopt and is skipped by
// both form walks.
std::optional<ListControl> asList(QWidget* w)
{
    if (auto* l = qobject_cast<QListWidget*>(w))
        return ListControl(l);
    if (auto* c = qobject_cast<QComboBox*>(w))
        return ListControl(c);
    return std::nullopt;
}

// labels decides whether labels are written as well as text boxes. Every descendant is visited
// with no ErrTagLegit check, and the kinds are tried in the order written.
void saveForm(QWidget* form, bool labels)
{
    for (QWidget* control : form->findChildren<QWidget*>()) {
        const QString kind = ControlKind(control);
        if (kind == QLatin1String("TEXTBOX") || (labels && kind == QLatin1String("LABEL")))
            TagSaveText(control);
        else if (kind == QLatin1String("OPTIONBUTTON"))
            TagSaveOption(static_cast<QRadioButton*>(control));
        else if (kind == QLatin1String("CHECKBOX"))
            TagSaveCheckBox(static_cast<QCheckBox*>(control));
        else if (auto list = asList(control))
            TagSaveList(*list);
    }
}

} // namespace

bool ErrTagLegit(const QObject* control)
{
    ProcScope proc("ErrTagLegit");
    bool legit = false;
    // legit starts false and is set only inside the step, so true is returned only when
    // TagIsBinding ran and accepted the Tag.
    proc.step([&] { legit = TagIsBinding(Tag(control)); });
    return legit;
}

void ErrTagReadTag(QWidget* control)
{
    reader("ErrTagReadTag", [&] {
        const QString value = TagReadValue(Tag(control));
        const QString kind = ControlKind(control);
        if (kind == QLatin1String("TEXTBOX") || kind == QLatin1String("LABEL"))
            SetControlText(control, value);
        else
            CurrentDialogs().message(QStringLiteral("invalid tag type of object sent"));
    });
}

void ErrTagReadOptionTag(QRadioButton* option)
{
    reader("ErrTagReadOptionTag", [&] { SetOptionValue(option, IniToBool(TagReadValue(Tag(option)))); });
}

void ErrTagReadBkBoxTag(QCheckBox* box)
{
    reader("ErrTagReadBkBoxTag", [&] { SetCheckValue(box, CheckBoxValueFromIni(TagReadValue(Tag(box)))); });
}

void TagLstreadIni(ListControl list)
{
    reader("TagLstreadIni", [&] {
        // The control is cleared first, so the stored list replaces the items rather than adding
        // to them, and an empty stored list leaves the control empty.
        list.Clear();
        for (const QString& item : TagReadList(Tag(list.widget())))
            list.AddItem(item);
    });
}

void TagSaveText(QWidget* control) { TagWriteValue(Tag(control), ControlText(control)); }

void TagSaveOption(QRadioButton* option) { TagWriteValue(Tag(option), BoolToIni(OptionValue(option))); }

// Any CheckValue other than 0 counts as set, so a grayed box (2) is saved as "1".
void TagSaveCheckBox(QCheckBox* box) { TagWriteValue(Tag(box), BoolToIni(CheckValue(box) != 0)); }

void TagSaveList(ListControl list)
{
    QStringList items;
    // Items are collected in index order, so the numbered keys follow the list's current order.
    for (int i = 0; i < list.ListCount(); ++i)
        items.append(list.List(i));
    TagWriteList(Tag(list.widget()), items);
}

void TagDeleteSection(const QObject* control) { TagDeleteSectionOf(Tag(control)); }

void TagLoadForm(QWidget* form)
{
    for (QWidget* control : form->findChildren<QWidget*>()) {
        // Controls without a binding Tag are left untouched.
        if (!ErrTagLegit(control))
            continue;
        const QString kind = ControlKind(control);
        if (kind == QLatin1String("TEXTBOX") || kind == QLatin1String("LABEL"))
            ErrTagReadTag(control);
        else if (kind == QLatin1String("OPTIONBUTTON"))
            ErrTagReadOptionTag(static_cast<QRadioButton*>(control));
        else if (kind == QLatin1String("CHECKBOX"))
            ErrTagReadBkBoxTag(static_cast<QCheckBox*>(control));
        else if (auto list = asList(control))
            TagLstreadIni(*list);
    }
}

void TagSaveForm(QWidget* form) { saveForm(form, true); }

void TagSaveFormNoLabels(QWidget* form) { saveForm(form, false); }

} // namespace ff
