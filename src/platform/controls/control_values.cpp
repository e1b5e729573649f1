/*
 * Maps the forms' value vocabulary onto Qt widgets: the text of edits, labels and combos; check
 * values as 0, 1 and 2; option values that can be switched off inside an exclusive group; and one
 * OnClick hook that picks, for each widget class, the signal that stands for a click. The getter
 * and setter both dispatch with qobject_cast in the same order, so QPlainTextEdit and QTextEdit
 * are handled separately. A widget that no branch matches gets nothing from the setter and no
 * connection from OnClick.
 */
#include "platform/controls/control_values.h"

#include "common/app_error.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

namespace ff {

QString ControlText(const QWidget* control)
{
    if (auto* e = qobject_cast<const QLineEdit*>(control))
        return e->text();
    if (auto* e = qobject_cast<const QPlainTextEdit*>(control))
        return e->toPlainText();
    if (auto* e = qobject_cast<const QTextEdit*>(control))
        return e->toPlainText();
    if (auto* l = qobject_cast<const QLabel*>(control))
        return l->text();
    // An editable or fixed combo alike gives the text of its current entry.
    if (auto* c = qobject_cast<const QComboBox*>(control))
        return c->currentText();
    return QString();
}

void SetControlText(QWidget* control, const QString& text)
{
    // A combo that is not editable matches no branch and keeps its text, as does any other widget.
    if (auto* e = qobject_cast<QLineEdit*>(control))
        e->setText(text);
    else if (auto* e = qobject_cast<QPlainTextEdit*>(control))
        e->setPlainText(text);
    else if (auto* e = qobject_cast<QTextEdit*>(control))
        e->setPlainText(text);
    else if (auto* l = qobject_cast<QLabel*>(control)) {
        // A value is shown as written: a stored "<hr>" is no markup.
        l->setTextFormat(Qt::PlainText);
        l->setText(text);
    }
    else if (auto* c = qobject_cast<QComboBox*>(control); c && c->isEditable())
        c->setEditText(text);
}

int CheckValue(const QCheckBox* box)
{
    switch (box->checkState()) {
    case Qt::Unchecked: return 0;
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    }
    // Reached only for a state outside the three, which reads as unchecked.
    return 0;
}

void SetCheckValue(QCheckBox* box, int value)
{
    switch (value) {
    case 0: box->setCheckState(Qt::Unchecked); break;
    case 1: box->setCheckState(Qt::Checked); break;
    case 2:
        // Tristate is turned on so the box can hold the greyed state, and it stays on after later
        // values of 0 or 1.
        box->setTristate(true);
        box->setCheckState(Qt::PartiallyChecked);
        break;
    // Example: SetCheckValue(box, 3) raises InvalidProperty and leaves the box as it was.
    default: RaiseError(err::InvalidProperty);
    }
}

bool OptionValue(const QRadioButton* button) { return button->isChecked(); }

void SetOptionValue(QRadioButton* button, bool on)
{
    // Switching on, or "switching off" a button already off, goes straight to setChecked; in an
    // auto-exclusive group Qt clears the others when one goes on.
    if (on || !button->isChecked()) {
        button->setChecked(on);
        return;
    }
    // A checked auto-exclusive button will not uncheck itself, so exclusivity is lifted for this
    // one call and then restored to its earlier setting.
    const bool exclusive = button->autoExclusive();
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(exclusive);
}

void OnClick(QWidget* control, std::function<void()> handler)
{
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
        // stateChanged fires for every change, code's SetCheckValue included, so the handler runs
        // for 0, 1 and 2 alike.
        QObject::connect(box, &QCheckBox::stateChanged, box, [handler](int) { handler(); });
    } else if (auto* option = qobject_cast<QRadioButton*>(control)) {
        // toggled fires for the button going on and for the one going off; only the one going on
        // runs the handler, so one switch runs it once.
        QObject::connect(option, &QRadioButton::toggled, option, [handler](bool on) {
            if (on)
                handler();
        });
    } else if (auto* list = qobject_cast<QListWidget*>(control)) {
        QObject::connect(list, &QListWidget::itemSelectionChanged, list, handler);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [handler](int) { handler(); });
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        QObject::connect(button, &QAbstractButton::clicked, button, [handler](bool) { handler(); });
    }
}

} // namespace ff
