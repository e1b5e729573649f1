#pragma once
// An ordered list of keys in which each key stands once (the keyed list the
// page-tree operations return). Adding a key already present changes nothing.

#include <QSet>
#include <QString>
#include <QStringList>

namespace ff {

class KeyList {
public:
    void add(const QString& key)
    {
        if (seen_.contains(key))
            return;
        seen_.insert(key);
        keys_.append(key);
    }
    int count() const { return int(keys_.size()); }
    bool isEmpty() const { return keys_.isEmpty(); }
    bool contains(const QString& key) const { return seen_.contains(key); }
    // 1-based, as the old collections counted.
    const QString& item(int position) const { return keys_.at(position - 1); }
    const QStringList& keys() const { return keys_; }

private:
    QStringList keys_;
    QSet<QString> seen_;
};

} // namespace ff
