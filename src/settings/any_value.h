#pragma once
// A property that holds any value: a copy of a plain value (Let) or a
// reference to an object (Set). Reading hands back the reference while an
// object is held, else the value.

#include <QObject>
#include <QVariant>
#include <memory>

namespace ff {

class AnyValue {
public:
    void Let(const QVariant& value)
    {
        object_.reset();
        value_ = value;
    }
    void Set(std::shared_ptr<QObject> object)
    {
        value_.clear();
        object_ = std::move(object);
    }
    bool holdsObject() const { return object_ != nullptr; }
    const std::shared_ptr<QObject>& object() const { return object_; }
    // The plain value; an invalid QVariant while empty or holding an object.
    const QVariant& value() const { return value_; }
    bool isEmpty() const { return !object_ && !value_.isValid(); }

private:
    QVariant value_;
    std::shared_ptr<QObject> object_;
};

} // namespace ff
