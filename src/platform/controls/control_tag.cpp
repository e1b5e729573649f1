/*
 * Reads and writes a Qt object's "Tag" dynamic property and names a control's kind with fixed
 * upper-case words for the common widget classes. It also keeps a clicked flag in that same tag.
 * Because SetClickedOn writes the whole tag, it replaces any other tag text.
 */
#include "platform/controls/control_tag.h"

#include "common/text_utils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextEdit>

namespace ff {

QString Tag(const QObject* control)
{
    // A null control or an unset property gives an empty string.
    return control ? control->property("Tag").toString() : QString();
}

void SetTag(QObject* control, const QString& tag)
{
    if (control)
        control->setProperty("Tag", tag);
}

QString ControlKind(const QObject* control)
{
    // A null control gets the word NOTHING, not an empty string.
    if (!control)
        return QStringLiteral("NOTHING");
    if (qobject_cast<const QLineEdit*>(control) || qobject_cast<const QPlainTextEdit*>(control) ||
        qobject_cast<const QTextEdit*>(control))
        return QStringLiteral("TEXTBOX");
    if (qobject_cast<const QLabel*>(control))
        return QStringLiteral("LABEL");
    if (qobject_cast<const QRadioButton*>(control))
        return QStringLiteral("OPTIONBUTTON");
    if (qobject_cast<const QCheckBox*>(control))
        return QStringLiteral("CHECKBOX");
    if (qobject_cast<const QListWidget*>(control))
        return QStringLiteral("LISTBOX");
    if (qobject_cast<const QComboBox*>(control))
        return QStringLiteral("COMBOBOX");
    if (qobject_cast<const QPushButton*>(control))
        return QStringLiteral("COMMANDBUTTON");
    if (qobject_cast<const QGroupBox*>(control))
        return QStringLiteral("FRAME");
    if (qobject_cast<const QTableWidget*>(control))
        return QStringLiteral("GRID");
    // Any other class gets its meta-object class name, passed through UTrim.
    return UTrim(QString::fromLatin1(control->metaObject()->className()));
}

void SetClickedOn(QObject* control, bool on)
{
    SetTag(control, on ? QStringLiteral("ClickOn") : QString());
}

// This is true for any tag whose UTrim form contains CLICK, not only the ClickOn that SetClickedOn
// writes. SetClickedOn(false) writes an empty tag.
bool IsClickedOn(const QObject* control) { return UTrim(Tag(control)).contains(QLatin1String("CLICK")); }

// A partially checked box counts as checked, and a null box gives false.
bool CheckBoxChecked(const QCheckBox* box) { return box && box->checkState() != Qt::Unchecked; }

} // namespace ff
