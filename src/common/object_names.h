#pragma once
// Tests on objects that may be missing: the type name of an object, whether
// it exists, whether a cell carries an id, whether a list holds a name.
// They take raw pointers or shared pointers, so page nodes, cells and Qt
// objects are all asked the same way.

#include "common/error_handling.h"
#include "common/text_utils.h"

#include <QObject>
#include <QString>
#include <memory>
#include <type_traits>
#include <typeinfo>

namespace ff {

namespace detail {
template <class T>
const T* Raw(const T* p) { return p; }
template <class T>
const T* Raw(const std::shared_ptr<T>& p) { return p.get(); }
template <class T>
const T* Raw(const std::unique_ptr<T>& p) { return p.get(); }

template <class T>
QString TypeNameOf(const T& obj)
{
    if constexpr (requires { { obj.typeName() } -> std::convertible_to<QString>; })
        return obj.typeName();
    else if constexpr (std::is_base_of_v<QObject, T>)
        return QString::fromLatin1(obj.metaObject()->className());
    else
        return QString::fromLatin1(typeid(obj).name());
}

template <class T>
QString IdOf(const T& obj)
{
    if constexpr (requires { { obj.id() } -> std::convertible_to<QString>; })
        return obj.id();
    else if constexpr (requires { { obj.id } -> std::convertible_to<QString>; })
        return obj.id;
    else if constexpr (std::is_base_of_v<QObject, T>)
        return obj.property("id").toString();
    else
        return QString();
}
} // namespace detail

// The upper-cased type name ("HTMLTABLECELL" for a page's table cell), or
// "NOTHING" when no object is given. A type supplies its name through a
// typeName() member; Qt objects give their class name.
template <class P>
QString UTypeName(const P& object)
{
    const auto* obj = detail::Raw(object);
    if (!obj)
        return QStringLiteral("NOTHING");
    return UCaseText(detail::TypeNameOf(*obj));
}

template <class P>
QString UobjName(const P& object)
{
    ProcScope proc("UobjName");
    QString result;
    proc.step([&] { result = UTypeName(object); });
    return result;
}

template <class P>
bool ObjectExists(const P& object)
{
    ProcScope proc("ObjectExists");
    try {
        return UTypeName(object) != QStringLiteral("NOTHING");
    } catch (...) {
        return false;
    }
}

// True when the object carries a non-blank id (member `id`, `id()` or the
// Qt property "id").
template <class P>
bool CellExists(const P& object)
{
    ProcScope proc("CellExists");
    try {
        const auto* obj = detail::Raw(object);
        return obj && !UTrim(detail::IdOf(*obj)).isEmpty();
    } catch (...) {
        return false;
    }
}

// True when an item of the list has a Name equal to `name` on their normal
// forms.
template <class List>
bool HasItemNamed(const List& list, const QString& name)
{
    const QString wanted = UTrim(name);
    for (const auto& item : list) {
        const auto* obj = detail::Raw(item);
        if (obj && UTrim(QString(obj->Name)) == wanted)
            return true;
    }
    return false;
}

} // namespace ff
