#pragma once
// The one design every set of keyed records follows: an ordered list of
// shared records, each filed under a unique key made from its name.
//
// - Add(name) cleans the caller's name in place (blanks and ":" removed),
//   makes a new record named by the key (cleaned, trimmed, upper-cased) and
//   appends it. A key already held shows the collection's own message
//   ("<kind word><cleaned name> already exists") and adds nothing.
// - Item/ItemExists/Delete find a record by its *current* Name compared in
//   its normal form with the cleaned name asked for, first in list order. A
//   renamed record is therefore found by its new name, and its old key
//   still blocks a second Add. Both answers come from hash indexes: the name
//   index follows renames through the records' CellName. Until a record is
//   first renamed every name is its key, and the key index answers for both.
// - Positions count from 1; walking (range-for) gives the records in the
//   order they were added.
//
// Records are shared: the collection holds std::shared_ptr and owns
// nothing else. Collections themselves are shared the same way and are not
// copyable.

#include "common/cell_name.h"
#include "common/clean_cell_name.h"
#include "common/error_handling.h"
#include "common/key_table.h"
#include "common/text_utils.h"
#include "platform/dialogs/dialogs.h"

#include <QHash>
#include <QList>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace ff {

// How one collection class differs from the common design.
struct KeyedCollectionPolicy {
    // Starts the duplicate-key message, e.g. "PromptCell ".
    const char* kindWord = "";
    // Add refuses (silently) a name that is blank once cleaned.
    bool blankTest = false;
    // itemnumber with a position the list does not have raises error 9 to
    // the caller (the error convention) instead of giving nothing.
    bool raiseOnBadPosition = false;
    // Add refuses a name that is blank once cleaned with this message ("%1"
    // the name given): such a record could be saved but never read back.
    const char* blankMessage = nullptr;
};

inline constexpr std::int32_t kSubscriptOutOfRange = 9;

template <class T>
class KeyedCollection : private NameWatcher {
public:
    using value_type = std::shared_ptr<T>;
    using Ptr = std::shared_ptr<T>;

    explicit KeyedCollection(KeyedCollectionPolicy policy) : policy_(policy) {}
    KeyedCollection(const KeyedCollection&) = delete;
    KeyedCollection& operator=(const KeyedCollection&) = delete;
    virtual ~KeyedCollection()
    {
        // One pass over the records: each is unwatched and its slot freed
        // (the record with it unless held elsewhere) while it is at hand.
        // The hashes hold bare slot pointers and are not read again.
        for (auto& slot : order_) {
            slot->item->Name.unwatch(this, slot.get());
            slot.reset();
        }
    }

    // The new record, or nullptr (blank name where the class tests for it,
    // or a key already held: then the class's message is shown).
    Ptr Add(QString& name)
    {
        const QString given = name;
        name = CleanCellName(name);
        if ((policy_.blankTest || policy_.blankMessage) && NameKey(name).isEmpty()) {
            if (policy_.blankMessage)
                CurrentDialogs().message(QString::fromUtf8(policy_.blankMessage).arg(QuotedInMessage(given)));
            return nullptr;
        }
        const QString key = NameKey(name);
        fileAll();
        if (keys_.contains(key)) {
            CurrentDialogs().message(QString::fromUtf8(policy_.kindWord) + QuotedInMessage(name) +
                                     QStringLiteral(" already exists"));
            return nullptr;
        }
        Slot* slot = append(key);
        keys_.insert(slot, slot->hash);
        filed_ = order_.size();
        return slot->item;
    }
    // Files a record this collection does not hold (one just deleted from
    // here, say, to give it a new key) at the end under the key its Name
    // makes, which becomes its Name; the record is not copied. A held key
    // shows the class's message and files nothing.
    bool Adopt(const Ptr& record)
    {
        const QString name = CleanCellName(record->Name);
        const QString key = NameKey(name);
        fileAll();
        if (keys_.contains(key)) {
            CurrentDialogs().message(QString::fromUtf8(policy_.kindWord) + QuotedInMessage(name) +
                                     QStringLiteral(" already exists"));
            return false;
        }
        record->Name = key;
        Slot* slot = append(key, record);
        keys_.insert(slot, slot->hash);
        filed_ = order_.size();
        return true;
    }

    // As Add for a name in key form already (CellKey(key) == key) that the
    // caller knows no record holds (the page walk filling an empty
    // collection: element keys are unique): nothing is cleaned or checked.
    // The key index files it at its next use, so a capture that never looks
    // a cell up by its key never pays for filing a hundred thousand keys.
    // Were the key held after all, the record holding it first keeps it.
    Ptr AddNewKey(const QString& key)
    {
        Q_ASSERT(CellKey(key) == key);
        if (policy_.blankTest && key.isEmpty())
            return nullptr;
        return append(key)->item;
    }
    Ptr Add(const QString& name)
    {
        QString n = name;
        return Add(n);
    }
    // A record's Name passed as the name is read, never cleaned in place.
    Ptr Add(CellName& name) { return Add(static_cast<const QString&>(name)); }

    // Removes the first record whose current name matches; nothing when none
    // does or the name is blank.
    void Delete(QString& name)
    {
        name = CleanCellName(name);
        const QString n = NameKey(name);
        if (n.isEmpty())
            return;
        if (Slot* slot = findByName(n))
            remove(slot);
    }
    void Delete(const QString& name)
    {
        QString n = name;
        Delete(n);
    }
    void Delete(CellName& name) { Delete(static_cast<const QString&>(name)); }

    int Count() const { return static_cast<int>(order_.size()); }
    // Counts the changes to the collection: records added, removed,
    // renamed or put in another order, and those noted by whoever changes
    // its records' fields in bulk (noteChanged).
    std::uint64_t changeCount() const { return changes_; }
    void noteChanged() { ++changes_; }
    // Room for `n` records without re-hashing (a page walk knows its size).
    // The key index takes its room when it next files keys.
    void reserve(int n)
    {
        order_.reserve(static_cast<std::size_t>(n));
        if (namesApart_)
            names_.reserve(n);
    }
    bool isEmpty() const { return order_.empty(); }

    // The first record whose current name matches, or nullptr.
    Ptr Item(QString& name) const
    {
        name = CleanCellName(name);
        const QString n = NameKey(name);
        if (n.isEmpty())
            return nullptr;
        Slot* slot = findByName(n);
        return slot ? slot->item : nullptr;
    }
    Ptr Item(const QString& name) const
    {
        QString n = name;
        return Item(n);
    }
    Ptr Item(CellName& name) const { return Item(static_cast<const QString&>(name)); }

    // The record at a position from 1.
    Ptr itemnumber(int position) const
    {
        if (position >= 1 && position <= Count())
            return order_[static_cast<std::size_t>(position - 1)]->item;
        if (policy_.raiseOnBadPosition) {
            ProcScope proc("itemnumber");
            proc.step([] { RaiseError(kSubscriptOutOfRange, QStringLiteral("Subscript out of range")); });
        }
        return nullptr;
    }

    // Whether `in` holds a record of that current name; the record found
    // (or nothing) becomes this collection's last hit.
    bool ItemExists(const KeyedCollection* in, QString& name)
    {
        name = CleanCellName(name);
        lastHit_.reset();
        in = walkTarget(in);
        if (!in)
            return false;
        Slot* slot = in->findByName(NameKey(name));
        if (!slot)
            return false;
        lastHit_ = slot->item;
        return true;
    }
    bool ItemExists(const KeyedCollection* in, const QString& name)
    {
        QString n = name;
        return ItemExists(in, n);
    }
    bool ItemExists(const KeyedCollection* in, CellName& name)
    {
        return ItemExists(in, static_cast<const QString&>(name));
    }
    template <class C>
    bool ItemExists(const std::shared_ptr<C>& in, QString& name) { return ItemExists(in.get(), name); }
    template <class C>
    bool ItemExists(const std::shared_ptr<C>& in, const QString& name) { return ItemExists(in.get(), name); }
    template <class C>
    bool ItemExists(const std::shared_ptr<C>& in, CellName& name)
    {
        return ItemExists(in.get(), static_cast<const QString&>(name));
    }
    // Shorthand for the usual call, which passes the collection itself.
    bool ItemExists(QString& name) { return ItemExists(this, name); }
    bool ItemExists(const QString& name) { return ItemExists(this, name); }
    bool ItemExists(CellName& name) { return ItemExists(this, static_cast<const QString&>(name)); }

    // Whether a record is filed under the key the name makes (what Add
    // refuses); unlike ItemExists this ignores renames.
    bool HasKey(const QString& name) const
    {
        fileAll();
        return keys_.contains(CellKey(name));
    }

    // A snapshot of the records in list order, for walks that change the
    // collection they walk.
    QList<Ptr> NewEnum() const
    {
        QList<Ptr> out;
        out.reserve(Count());
        for (const auto& slot : order_)
            out.append(slot->item);
        return out;
    }

    // Range-for over the live list, in order. Records appended during the
    // walk are visited; delete only through a NewEnum() snapshot.
    class const_iterator {
    public:
        using value_type = Ptr;
        using difference_type = std::ptrdiff_t;
        using reference = const Ptr&;
        const_iterator() = default;
        const_iterator(const KeyedCollection* c, std::size_t i) : c_(c), i_(i) {}
        const Ptr& operator*() const { return c_->order_[i_]->item; }
        const Ptr* operator->() const { return &c_->order_[i_]->item; }
        const_iterator& operator++() { ++i_; return *this; }
        const_iterator operator++(int) { auto t = *this; ++i_; return t; }
        bool operator==(const const_iterator& o) const
        {
            // end() is any index at or past the current size.
            const bool atEnd = !c_ || i_ >= c_->order_.size();
            const bool oAtEnd = !o.c_ || o.i_ >= o.c_->order_.size();
            if (atEnd || oAtEnd)
                return atEnd == oAtEnd;
            return c_ == o.c_ && i_ == o.i_;
        }

    private:
        const KeyedCollection* c_ = nullptr;
        std::size_t i_ = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, SIZE_MAX}; }

    // Puts the given records first, in the given order, and every other
    // record after them in the order it had. Records are not copied: every
    // reference to one stays a reference to a record of the collection.
    // Records not held here, and repeats, are passed over.
    void reorder(const QList<Ptr>& first)
    {
        fileAll();
        QHash<const T*, std::size_t> at;
        at.reserve(qsizetype(order_.size()));
        for (std::size_t i = 0; i < order_.size(); ++i)
            at.insert(order_[i]->item.get(), i);
        std::vector<SlotPtr> placed;
        placed.reserve(order_.size());
        for (const Ptr& record : first) {
            const auto it = at.constFind(record.get());
            if (it != at.constEnd() && order_[it.value()])
                placed.push_back(std::move(order_[it.value()]));
        }
        for (auto& slot : order_)
            if (slot)
                placed.push_back(std::move(slot));
        order_ = std::move(placed);
        ++changes_;
        // The list order is new: number it again, and let records that share
        // a name answer in the new order.
        nextSeq_ = 0;
        for (auto& slot : order_)
            slot->seq = nextSeq_++;
        if (namesApart_) {
            names_.clear();
            for (auto& slot : order_)
                addToNames(slot.get());
        }
    }

    // 1-based position of a record held here, 0 when absent.
    int positionOf(const Ptr& item) const
    {
        for (std::size_t i = 0; i < order_.size(); ++i)
            if (order_[i]->item == item)
                return static_cast<int>(i + 1);
        return 0;
    }

protected:
    // The collection ItemExists walks when given `in`; a class that always
    // answers for itself returns this.
    virtual const KeyedCollection* walkTarget(const KeyedCollection* in) const { return in; }

    // The record the last ItemExists found.
    Ptr lastHit_;

private:
    struct Slot {
        QString key;         // filed under; never changes
        QString indexedName; // NameKey of the record's Name as the name index has it
        Ptr item;
        std::uint64_t seq;   // list order, for the name index's tie-break
        std::size_t hash;    // of the key, for the key index
        Slot* nextSameName = nullptr;
        bool withItem = false; // made in one block with its record (Joined)
    };
    // A record made here and its slot, in one heap block: a page walk makes
    // tens of thousands. The slot's `item` shares the block's count, so the
    // block lives while the collection holds the record or anyone else
    // does; the slot in it is done with once the collection lets go.
    struct Joined {
        Slot slot;
        T record;
    };
    struct LetGo {
        void operator()(Slot* slot) const
        {
            if (slot->withItem)
                Ptr(std::move(slot->item)).reset(); // the block goes with the last holder
            else
                delete slot;
        }
    };
    using SlotPtr = std::unique_ptr<Slot, LetGo>;

    Slot* findByName(const QString& n) const
    {
        if (!namesApart_) {
            fileAll();
            return keys_.find(n);
        }
        auto it = names_.constFind(n);
        return it == names_.constEnd() ? nullptr : it.value();
    }

    // A new record filed under `key` in the name index (when names are
    // apart) but not yet in the key index.
    Slot* append(const QString& key, Ptr item = nullptr)
    {
        Slot* slot = nullptr;
        if (item) {
            slot = new Slot;
            slot->item = std::move(item);
        } else {
            auto joined = std::make_shared<Joined>();
            slot = &joined->slot;
            T* record = &joined->record;
            slot->withItem = true;
            slot->item = Ptr(std::move(joined), record);
            slot->item->Name.setInitial(key);
        }
        order_.push_back(SlotPtr(slot));
        ++changes_;
        slot->key = key;
        slot->indexedName = key;
        slot->seq = nextSeq_++;
        // The key is hashed now, while it is at hand, for its filing later.
        slot->hash = KeyTable<Slot>::HashOf(key);
        if (namesApart_)
            addToNames(slot);
        slot->item->Name.watch(this, slot);
        return slot;
    }

    // Files in the key index the records appended since it last caught up.
    void fileAll() const
    {
        if (filed_ == order_.size())
            return;
        keys_.reserve(qsizetype(order_.capacity()));
        std::vector<std::pair<std::size_t, Slot*>> items;
        items.reserve(order_.size() - filed_);
        for (; filed_ < order_.size(); ++filed_)
            items.emplace_back(order_[filed_]->hash, order_[filed_].get());
        keys_.insertAll(items);
    }

    // The first rename: from now on names need their own index, made from
    // the keys (every name is its key until now) in list order.
    void splitNames()
    {
        names_.reserve(qsizetype(order_.size()));
        for (const auto& slot : order_)
            addToNames(slot.get());
        namesApart_ = true;
    }

    // Records answering to one name form a chain in list order; nearly
    // every chain holds one record.
    void removeFromNames(Slot* slot)
    {
        auto it = names_.find(slot->indexedName);
        if (it == names_.end())
            return;
        if (it.value() == slot) {
            if (slot->nextSameName)
                it.value() = slot->nextSameName;
            else
                names_.erase(it);
        } else {
            for (Slot* p = it.value(); p->nextSameName; p = p->nextSameName) {
                if (p->nextSameName == slot) {
                    p->nextSameName = slot->nextSameName;
                    break;
                }
            }
        }
        slot->nextSameName = nullptr;
    }

    void addToNames(Slot* slot)
    {
        slot->nextSameName = nullptr;
        auto it = names_.find(slot->indexedName);
        if (it == names_.end()) {
            names_.insert(slot->indexedName, slot);
            return;
        }
        if (slot->seq < it.value()->seq) {
            slot->nextSameName = it.value();
            it.value() = slot;
            return;
        }
        Slot* p = it.value();
        while (p->nextSameName && p->nextSameName->seq < slot->seq)
            p = p->nextSameName;
        slot->nextSameName = p->nextSameName;
        p->nextSameName = slot;
    }

    void nameChanged(void* opaque) override
    {
        auto* slot = static_cast<Slot*>(opaque);
        const QString now = NameKey(slot->item->Name);
        if (now == slot->indexedName)
            return;
        ++changes_;
        if (!namesApart_)
            splitNames();
        removeFromNames(slot);
        slot->indexedName = now;
        addToNames(slot);
    }

    void remove(Slot* slot)
    {
        ++changes_;
        slot->item->Name.unwatch(this, slot);
        if (namesApart_)
            removeFromNames(slot);
        fileAll();
        keys_.remove(slot);
        // From the back: recently added records are the usual ones to go.
        auto it = std::find_if(order_.rbegin(), order_.rend(),
                               [&](const SlotPtr& s) { return s.get() == slot; });
        if (it != order_.rend())
            order_.erase(std::next(it).base());
        filed_ = order_.size();
    }

    KeyedCollectionPolicy policy_;
    std::vector<SlotPtr> order_;
    // Records order_[0, filed_) are filed in keys_; the rest wait for the
    // next look-up (AddNewKey).
    mutable KeyTable<Slot> keys_;
    mutable std::size_t filed_ = 0;
    QHash<QString, Slot*> names_; // head of each name's chain, once namesApart_
    bool namesApart_ = false;     // a record has been renamed
    std::uint64_t nextSeq_ = 0;
    std::uint64_t changes_ = 0;
};

} // namespace ff
