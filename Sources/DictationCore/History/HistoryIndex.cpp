/*
 * Keeps packed entries in a vector sorted newest first, with a hash set of pointers into it for
 * lookup by id. Each item is owned by its slot, while the set only points at it, so both must
 * change together. Pages find their start by binary search and unpack the entries they return, so
 * callers get copies that later changes do not touch. Items read from disk view texts held by the
 * index, which must outlast them.
 */
#include "History/HistoryIndex.h"

#include "History/HistoryQuery.h"
#include "History/PackedHistoryEntry.h"

#include <algorithm>
#include <iterator>

namespace zorvi {

namespace {

std::unique_ptr<const std::string> packedForm(const HistoryEntry& entry)
{
    auto form = std::make_unique<std::string>();
    PackedHistoryEntry::append(entry, *form);
    form->shrink_to_fit();
    return form;
}

} // namespace

// `m_ownForm` is declared before `m_packed`, so the text exists when the view is made. It sits
// behind a pointer, so moving the item leaves the text, and the view into it, in place.
HistoryIndex::Item::Item(const HistoryEntry& entry)
    : m_createdAt(entry.createdAt)
    , m_ownForm(packedForm(entry))
    , m_packed(*m_ownForm)
{ }

HistoryIndex::Item::Item(std::string_view packed)
    : m_createdAt(PackedHistoryEntry::createdAt(packed))
    , m_packed(packed)
{ }

std::string_view HistoryIndex::Item::id() const
{
    return PackedHistoryEntry::id(m_packed);
}

HistoryEntry HistoryIndex::Item::entry() const
{
    return PackedHistoryEntry::unpack(m_packed);
}

const HistorySearchText& HistoryIndex::Item::searchText() const
{
    // Unpacks the entry once and keeps the result. This writes to the item from a const method,
    // which is why even searches must not run at the same time.
    if (!m_searchText)
        m_searchText = std::make_unique<HistorySearchText>(entry());
    return *m_searchText;
}

HistoryIndex::Ordered::const_iterator HistoryIndex::place(TimePoint createdAt, std::string_view id) const
{
    // Both comparisons are reversed because the order is descending: of two entries dated 10:00
    // with ids "a" and "b", "b" comes first. This must agree with the sort in `putAll`, or the
    // binary search misses.
    return std::lower_bound(m_ordered.begin(), m_ordered.end(), std::pair(createdAt, id),
        [](const Slot& slot, const std::pair<TimePoint, std::string_view>& key) {
            if (slot.createdAt != key.first)
                return slot.createdAt > key.first;
            return slot.item->id() > key.second;
        });
}

HistoryIndex::Ordered::const_iterator HistoryIndex::firstBefore(TimePoint date) const
{
    return std::partition_point(
        m_ordered.begin(), m_ordered.end(), [&](const Slot& slot) { return slot.createdAt >= date; });
}

void HistoryIndex::put(Item item)
{
    // Removing the old entry comes before finding the place, as the removal shifts slots and would
    // invalidate the iterator. The old entry may also have another date, so its slot cannot simply
    // be reused.
    erase(item.id());
    auto owned = std::make_unique<Item>(std::move(item));
    const auto at = place(owned->createdAt(), owned->id());
    m_byId.insert(owned.get());
    const TimePoint createdAt = owned->createdAt();
    m_ordered.insert(at, Slot {createdAt, std::move(owned)});
}

void HistoryIndex::putAll(
    std::vector<std::unique_ptr<Item>> items, std::vector<std::unique_ptr<std::string>> packedForms)
{
    // Only the pointers move; the texts keep their addresses, so the items' views stay valid.
    std::move(packedForms.begin(), packedForms.end(), std::back_inserter(m_packedForms));
    if (!m_ordered.empty()) {
        for (auto& item : items)
            put(std::move(*item));
        return;
    }
    m_ordered.reserve(items.size());
    m_byId.reserve(items.size());
    // From the last, so that the first one met of an id is the one that counts.
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
        // A refused item is an older duplicate; it stays in `items` and is destroyed with it.
        if (!m_byId.insert(item->get()).second)
            continue;
        const TimePoint createdAt = (*item)->createdAt();
        m_ordered.push_back(Slot {createdAt, std::move(*item)});
    }
    std::sort(m_ordered.begin(), m_ordered.end(), [](const Slot& left, const Slot& right) {
        if (left.createdAt != right.createdAt)
            return left.createdAt > right.createdAt;
        return left.item->id() > right.item->id();
    });
}

void HistoryIndex::erase(std::string_view id)
{
    const auto found = m_byId.find(id);
    if (found == m_byId.end())
        return;
    const Item* item = *found;
    // The set reads ids through its pointers, so the pointer leaves before the slot, whose removal
    // destroys the item. Date and id together are unique here, so `place` lands exactly on the
    // item's slot.
    m_byId.erase(found);
    m_ordered.erase(place(item->createdAt(), item->id()));
}

void HistoryIndex::clear()
{
    m_byId.clear();
    m_ordered.clear();
    m_packedForms.clear();
}

std::optional<HistoryEntry> HistoryIndex::find(std::string_view id) const
{
    const auto found = m_byId.find(id);
    if (found == m_byId.end())
        return std::nullopt;
    return (*found)->entry();
}

std::vector<HistoryEntry> HistoryIndex::pageFrom(
    Ordered::const_iterator from, int limit, const std::optional<std::string>& search) const
{
    std::vector<HistoryEntry> result;
    if (limit <= 0)
        return result;
    const auto needle = HistoryQuery::needle(search);
    // The limit counts matches, not slots looked at, so a rare search may walk to the end of the
    // history.
    for (auto at = from; at != m_ordered.end() && result.size() < static_cast<std::size_t>(limit); ++at) {
        const Item& item = *at->item;
        if (!needle || item.searchText().holds(*needle))
            result.push_back(item.entry());
    }
    return result;
}

std::vector<HistoryEntry> HistoryIndex::page(
    std::optional<TimePoint> before, int limit, const std::optional<std::string>& search) const
{
    return pageFrom(before ? firstBefore(*before) : m_ordered.begin(), limit, search);
}

std::vector<HistoryEntry> HistoryIndex::pageAfter(const std::optional<HistoryCursor>& after, int limit) const
{
    if (!after)
        return pageFrom(m_ordered.begin(), limit, std::nullopt);
    // The cursor's own place is skipped when an entry still sits there.
    auto from = place(after->createdAt, after->id);
    if (from != m_ordered.end() && from->createdAt == after->createdAt && from->item->id() == after->id)
        ++from;
    return pageFrom(from, limit, std::nullopt);
}

std::vector<HistoryEntry> HistoryIndex::createdBefore(TimePoint cutoff) const
{
    // Oldest first, as the order is read backwards from its end.
    std::vector<HistoryEntry> entries;
    const auto first = firstBefore(cutoff);
    // Stepping back before reading keeps the end iterator from being dereferenced and includes
    // `first` itself.
    for (auto at = m_ordered.end(); at != first;)
        entries.push_back((--at)->item->entry());
    return entries;
}

} // namespace zorvi
