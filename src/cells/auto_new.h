#pragma once
// A shared reference that makes a fresh empty object the first time it is
// used while empty. The program's current-cell globals work this way: a
// walk that ends leaves its walking variable empty, and the next use gets a
// new empty cell instead of nothing.

#include <cstddef>
#include <memory>

namespace ff {

template <class T>
class AutoNew {
public:
    AutoNew() = default;
    AutoNew(std::shared_ptr<T> p) : p_(std::move(p)) {} // NOLINT: implicit by design

    AutoNew& operator=(std::shared_ptr<T> p) { p_ = std::move(p); return *this; }
    AutoNew& operator=(std::nullptr_t) { p_.reset(); return *this; }

    T* operator->() { return get().get(); }
    T& operator*() { return *get(); }
    operator const std::shared_ptr<T>&() { return get(); } // NOLINT
    // The object, made when empty.
    const std::shared_ptr<T>& get()
    {
        if (!p_)
            p_ = std::make_shared<T>();
        return p_;
    }
    // The object or nullptr, without making one.
    const std::shared_ptr<T>& peek() const { return p_; }
    bool isEmpty() const { return !p_; }
    void reset() { p_.reset(); }

private:
    std::shared_ptr<T> p_;
};

} // namespace ff
