#pragma once

#include "History/HistoryCursor.h"
#include "History/HistoryEntry.h"
#include "History/HistorySearchText.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace zorvi {

// A history's entries in memory, kept in the history's order as they come and
// go, each with its search text, so that a page is a slice of the order rather
// than a sort of everything. Pages follow the rules of HistoryQuery::page and
// HistoryQuery::pageAfter. Not safe for concurrent calls, searches included.
class HistoryIndex {
public:
    // An entry with its search text. Every entry is kept packed
    // (PackedHistoryEntry) and unpacked whenever it is asked for: one read from
    // disk with its place beside it, one written since in a text of its own.
    // Opening a large history then keeps one small text per entry rather than
    // an entry's many, and so does every dictation of a long session. Its
    // search text is made at the first search that looks at it, so a history
    // never searched never folds its texts.
    class Item {
    public:
        explicit Item(const HistoryEntry& entry);
        // `packed` must hold one entry as PackedHistoryEntry::append wrote
        // it, and must outlive the item (see `putAll`).
        explicit Item(std::string_view packed);

        // A view into the item, valid as long as it lives.
        std::string_view id() const;
        TimePoint createdAt() const { return m_createdAt; }
        HistoryEntry entry() const;
        const HistorySearchText& searchText() const;

    private:
        // A large history keeps one item per entry: the id stays where the
        // entry keeps it rather than in a copy of its own.
        TimePoint m_createdAt;
        // The packed form of an entry written since the history opened; `m_packed` views it.
        std::unique_ptr<const std::string> m_ownForm {};
        std::string_view m_packed {};
        mutable std::unique_ptr<HistorySearchText> m_searchText {};
    };

    // Inserts the entry, or replaces the one with the same id.
    void put(Item item);
    // Many at once, as when a history opens, made where the entries were read:
    // of items sharing an id, the last counts. The index keeps `packedForms`,
    // the texts its packed items are views into, as long as it lives.
    void putAll(std::vector<std::unique_ptr<Item>> items, std::vector<std::unique_ptr<std::string>> packedForms = {});
    // An unknown id is no error.
    void erase(std::string_view id);
    void clear();

    std::optional<HistoryEntry> find(std::string_view id) const;
    std::size_t size() const { return m_ordered.size(); }

    std::vector<HistoryEntry> page(
        std::optional<TimePoint> before, int limit, const std::optional<std::string>& search) const;
    std::vector<HistoryEntry> pageAfter(const std::optional<HistoryCursor>& after, int limit) const;
    // Copies of the entries created strictly before the cutoff, oldest first.
    std::vector<HistoryEntry> createdBefore(TimePoint cutoff) const;

private:
    // The date is kept beside the item so that sorting and searching for a
    // place compare it without reaching into the item.
    struct Slot {
        TimePoint createdAt;
        std::unique_ptr<Item> item;
    };
    using Ordered = std::vector<Slot>;

    // The first slot that comes after (createdAt, id) in the history's order,
    // or is that place itself.
    Ordered::const_iterator place(TimePoint createdAt, std::string_view id) const;
    // The first slot created strictly before the date.
    Ordered::const_iterator firstBefore(TimePoint date) const;
    // Up to `limit` entries from `from` on that hold the search.
    std::vector<HistoryEntry> pageFrom(
        Ordered::const_iterator from, int limit, const std::optional<std::string>& search) const;

    // The history's order: newest first, equal dates by id descending. New
    // dictations go in at the front; retention removes from the back.
    Ordered m_ordered {};
    // Items found by the ids they hold, so that the set keeps no key of its own.
    struct ById {
        using is_transparent = void;
        std::size_t operator()(std::string_view id) const { return std::hash<std::string_view> {}(id); }
        std::size_t operator()(const Item* item) const { return (*this)(item->id()); }
        bool operator()(const Item* left, const Item* right) const { return left->id() == right->id(); }
        bool operator()(const Item* left, std::string_view right) const { return left->id() == right; }
        bool operator()(std::string_view left, const Item* right) const { return left == right->id(); }
    };
    std::unordered_set<Item*, ById, ById> m_byId {};
    // Where items read from disk are packed, a few large texts rather than
    // one per entry.
    std::vector<std::unique_ptr<std::string>> m_packedForms {};
};

} // namespace zorvi
