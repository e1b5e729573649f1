#pragma once
// A form's control by its object name, as the forms name their controls
// (a missing one fails the test: it throws, which the test reports), and
// the entries of a list.

#include <QComboBox>
#include <QListWidget>
#include <QObject>
#include <QStringList>
#include <stdexcept>
#include <string>

namespace ff::test {

template <class T>
T* Child(const QObject* form, const char* name)
{
    T* control = form->findChild<T*>(QLatin1String(name));
    if (!control)
        throw std::runtime_error(std::string("no control named ") + name);
    return control;
}

// The entries of a list, in order.
inline QStringList Items(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

inline QStringList Items(const QComboBox* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->itemText(i);
    return out;
}

} // namespace ff::test
