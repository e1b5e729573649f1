#pragma once
// The text a label shows a person, as a screen reader reads it out: text
// that the label takes for markup shows only what the markup draws (a page's
// "<hr class=record>" shows nothing).

#include <QAccessible>
#include <QLabel>

namespace ff::test {

inline QString ShownText(QLabel* label)
{
    QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(label);
    return shown ? shown->text(QAccessible::Name) : QString();
}

} // namespace ff::test
