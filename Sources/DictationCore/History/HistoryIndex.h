#pragma once

#include "History/HistoryCursor.h"
#include "History/HistoryEntry.h"
#include "History/HistorySearchText.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zorvi {

// A history's entries in memory, kept in the history's order as they come and
// go, each with its search text, so that a page is a slice of the order rather
// than a sort of everything. Pages follow the rules of HistoryQuery::page and
// HistoryQuery::pageAfter. Not safe for concurrent calls, searches included.
class HistoryIndex {
public:
    // An entry with its search text. An entry read from disk is kept packed
    // (PackedHistoryEntry), with its place beside it, and unpacked whenever it
    // is asked for: opening a large history then keeps one small text per
    // entry rather than an entry's many. Its search text is made at the first
    // search that looks at it, so a history never searched never folds its texts.
    class Item {
    public:
        explicit Item(HistoryEntry entry);
        // `packed` must hold the entry at `place` as PackedHistoryEntry::append
        // wrote it, and must outlive the item (see `putAll`).
        Item(HistoryCursor place, std::string_view packed);

        const std::string& id() const { return m_place.id; }
        TimePoint createdAt() const { return m_place.createdAt; }
        HistoryEntry entry() const;
        const HistorySearchText& searchText() const;

    private:
        HistoryCursor m_place;
        std::unique_ptr<const HistoryEntry> m_entry {};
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
    void erase(const std::string& id);
    void clear();

    std::optional<HistoryEntry> find(const std::string& id) const;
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
    // Keys view the ids of the items they point to.
    std::unordered_map<std::string_view, Item*> m_byId {};
    // Where items read from disk are packed, a few large texts rather than
    // one per entry.
    std::vector<std::unique_ptr<std::string>> m_packedForms {};
};

} // namespace zorvi
