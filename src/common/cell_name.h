#pragma once
// The `Name` field of every keyed record (cells, rules, profiles, sections).
//
// It reads as a QString in every way, but a change of its value is reported
// to the collections that hold the record. They index their records by
// current name through a hash and must answer lookups by the records'
// current names even after someone renames a record in place; the report
// lets them re-index that one record instead of walking the whole list.
//
// QString's in-place mutators are hidden so that every change goes through
// assignment and is seen.

#include <QString>
#include <memory>
#include <vector>

namespace ff {

// What a collection registers on the names of the records it holds.
class NameWatcher {
public:
    virtual void nameChanged(void* slot) = 0;

protected:
    ~NameWatcher() = default;
};

class CellName : public QString {
public:
    CellName() = default;
    CellName(const QString& s) : QString(s) {}                 // NOLINT: implicit by design
    CellName(const char* s) : QString(QString::fromUtf8(s)) {} // NOLINT
    // A copied record is in no collection yet: watchers are not copied.
    CellName(const CellName& other) : QString(other) {}
    CellName(CellName&& other) : QString(static_cast<const QString&>(other)) {}
    ~CellName() = default;

    CellName& operator=(const CellName& other) { assign(other); return *this; }
    CellName& operator=(const QString& s) { assign(s); return *this; }
    CellName& operator=(const char* s) { assign(QString::fromUtf8(s)); return *this; }

    const QString& text() const { return *this; }
    QChar operator[](qsizetype i) const { return QString::at(i); }
    const_iterator begin() const { return QString::cbegin(); }
    const_iterator end() const { return QString::cend(); }

    // For the keyed collections only.
    void watch(NameWatcher* watcher, void* slot)
    {
        // Nearly every record is in one collection: its watch is kept in
        // place, and only further ones go to the list.
        if (!first_.watcher) {
            first_ = {watcher, slot};
            return;
        }
        if (!more_)
            more_ = std::make_unique<std::vector<Watch>>();
        more_->push_back({watcher, slot});
    }
    void unwatch(NameWatcher* watcher, void* slot);
    // Sets the value without reporting it: a collection naming the record it
    // has just created.
    void setInitial(const QString& s) { QString::operator=(s); }

private:
    void assign(const QString& s);

    struct Watch {
        NameWatcher* watcher = nullptr;
        void* slot = nullptr;
    };
    Watch first_; // the first watch, in order; empty when none
    // The later ones, in order; made by the first of them (a page's tens of
    // thousands of web cells have none).
    std::unique_ptr<std::vector<Watch>> more_;

    using QString::append;
    using QString::prepend;
    using QString::insert;
    using QString::remove;
    using QString::replace;
    using QString::clear;
    using QString::chop;
    using QString::truncate;
    using QString::fill;
    using QString::resize;
    using QString::swap;
    using QString::operator+=;
    using QString::data;
    using QString::detach;
};

} // namespace ff
