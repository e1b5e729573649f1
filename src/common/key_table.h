#pragma once
// A table of records by their key text, for collections filed by the
// hundred thousand (a page walk adds a web cell per text of the page).
//
// Open addressing with linear probing over a power-of-two array kept at
// most half full. Each entry holds the key's hash beside the record, so a
// probe compares texts only when hashes meet: a miss, the usual case when
// a new key is filed, reads the table alone and not the keys of the
// records it passes. (A hash of texts that compares keys on every probe
// reads two or three cold places per record once the collection is past
// the caches.) Removal shifts the following entries back, so the table
// holds no tombstones.
//
// The table holds bare pointers; the owner keeps the records alive and
// their keys unchanged while they are filed.

#include <QHash>
#include <QString>
#include <cstddef>
#include <utility>
#include <vector>

namespace ff {

template <class Record> // Record has a `QString key`
class KeyTable {
public:
    static std::size_t HashOf(const QString& key) { return qHash(key, 0); }

    qsizetype size() const { return count_; }

    // The record filed under the key, or nullptr.
    Record* find(const QString& key) const { return find(key, HashOf(key)); }
    Record* find(const QString& key, std::size_t hash) const
    {
        if (entries_.empty())
            return nullptr;
        const Entry& e = entries_[probe(key, hash)];
        return e.record;
    }
    bool contains(const QString& key) const { return find(key) != nullptr; }

    // Files the record under its key unless a record holds that key already;
    // the record filed under the key either way.
    Record* insert(Record* record) { return insert(record, HashOf(record->key)); }
    Record* insert(Record* record, std::size_t hash)
    {
        if (std::size_t(count_ + 1) * 2 > entries_.size())
            grow(count_ + 1);
        Entry& e = entries_[probe(record->key, hash)];
        if (e.record)
            return e.record;
        e = {hash, record};
        ++count_;
        return record;
    }

    // Files many records at once, each given with its key's hash, as
    // insert() would one by one in the order given (a key given twice stays
    // with its first record). They are filed in the order of the table
    // regions they go to, so that filing a hundred thousand works on one
    // region of the table at a time rather than all over it.
    void insertAll(const std::vector<std::pair<std::size_t, Record*>>& items)
    {
        reserve(count_ + qsizetype(items.size()));
        const std::size_t mask = entries_.size() - 1;
        constexpr int kRegionBits = 10; // 1024 entries, 16 KB
        const std::size_t regions = (mask >> kRegionBits) + 1;
        if (regions == 1 || items.size() < 4096) {
            for (const auto& [hash, record] : items)
                insert(record, hash);
            return;
        }
        // A stable counting sort by region keeps the order within a key.
        std::vector<std::size_t> starts(regions + 1, 0);
        for (const auto& item : items)
            ++starts[((item.first & mask) >> kRegionBits) + 1];
        for (std::size_t r = 1; r <= regions; ++r)
            starts[r] += starts[r - 1];
        std::vector<std::pair<std::size_t, Record*>> sorted(items.size());
        for (const auto& item : items)
            sorted[starts[(item.first & mask) >> kRegionBits]++] = item;
        for (const auto& [hash, record] : sorted)
            insert(record, hash);
    }

    // Takes the record out when it is the one filed under its key.
    void remove(const Record* record)
    {
        if (entries_.empty())
            return;
        const std::size_t mask = entries_.size() - 1;
        std::size_t hole = probe(record->key, HashOf(record->key));
        if (entries_[hole].record != record)
            return;
        // Entries after the hole that probed past it move back into it.
        for (std::size_t s = (hole + 1) & mask; entries_[s].record; s = (s + 1) & mask) {
            const std::size_t home = entries_[s].hash & mask;
            const bool homeAfterHole = ((s - home) & mask) < ((s - hole) & mask);
            if (homeAfterHole)
                continue;
            entries_[hole] = entries_[s];
            hole = s;
        }
        entries_[hole] = Entry{};
        --count_;
    }

    // Room for n records without growing.
    void reserve(qsizetype n)
    {
        if (std::size_t(n) * 2 > entries_.size())
            grow(n);
    }

private:
    struct Entry {
        std::size_t hash = 0;
        Record* record = nullptr;
    };

    // The entry holding the key, or the empty one where it would go.
    std::size_t probe(const QString& key, std::size_t hash) const
    {
        const std::size_t mask = entries_.size() - 1;
        for (std::size_t s = hash & mask;; s = (s + 1) & mask) {
            const Entry& e = entries_[s];
            if (!e.record || (e.hash == hash && e.record->key == key))
                return s;
        }
    }

    void grow(qsizetype atLeast)
    {
        std::size_t size = entries_.empty() ? 16 : entries_.size();
        while (size < std::size_t(atLeast) * 2)
            size *= 2;
        std::vector<Entry> old(size);
        old.swap(entries_);
        const std::size_t mask = size - 1;
        for (const Entry& e : old) {
            if (!e.record)
                continue;
            std::size_t s = e.hash & mask;
            while (entries_[s].record)
                s = (s + 1) & mask;
            entries_[s] = e;
        }
    }

    std::vector<Entry> entries_;
    qsizetype count_ = 0;
};

} // namespace ff
