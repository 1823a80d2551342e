/*
 * Keeps each owner's unconfirmed deletions as one JSON document behind the given read and write
 * functions. The first use reads and decodes it into a cache that later calls share. add and
 * remove edit a copy of the lists and hand it to save, which replaces the cache and writes the
 * whole document again.
 */
#include "History/HistoryTombstones.h"

#include "Support/Json.h"
#include "Support/JsonField.h"

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>

namespace zorvi {

HistoryTombstones::HistoryTombstones(Read read, Write write)
    : m_read(std::move(read))
    , m_write(std::move(write))
{ }

HistoryTombstones HistoryTombstones::inMemory()
{
    // Both functions share this buffer, so it lives as long as either of them and a write shows in
    // later reads.
    auto file = std::make_shared<std::optional<Bytes>>();
    return HistoryTombstones([file] { return *file; }, [file](const Bytes& bytes) { *file = bytes; });
}

HistoryTombstones::Lists HistoryTombstones::decode(std::string_view text)
{
    const std::optional<Json> document = parseJson(text);
    if (!document || !document->is_object())
        return {};
    Lists lists;
    for (const auto& [owner, items] : document->items()) {
        // One malformed list or item discards the whole document, other owners included.
        if (!items.is_array())
            return {};
        std::vector<HistoryTombstone> tombstones;
        for (const Json& item : items) {
            if (!item.is_object())
                return {};
            const Json* serverId = JsonField::find(item, "serverId");
            if (serverId && !serverId->is_string())
                return {};
            tombstones.push_back(HistoryTombstone {JsonField::string(item, "serverId")});
        }
        if (!tombstones.empty())
            lists.emplace(owner, std::move(tombstones));
    }
    return lists;
}

std::string HistoryTombstones::encode(const Lists& lists)
{
    Json document = Json::object();
    for (const auto& [owner, tombstones] : lists) {
        Json items = Json::array();
        for (const HistoryTombstone& tombstone : tombstones) {
            Json item = Json::object();
            // The key is left out for a deletion of every copy, which keeps it distinct from one
            // with an id.
            if (tombstone.serverId)
                item["serverId"] = *tombstone.serverId;
            items.push_back(std::move(item));
        }
        document[owner] = std::move(items);
    }
    return dumpJson(document);
}

HistoryTombstones::Lists& HistoryTombstones::lists()
{
    if (!m_cache) {
        // Nothing stored and an undecodable document both give empty lists, and the result is
        // cached either way.
        const std::optional<Bytes> bytes = m_read();
        m_cache
            = bytes ? decode(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size())) : Lists {};
    }
    return *m_cache;
}

std::vector<HistoryTombstone> HistoryTombstones::pending(const std::string& owner)
{
    const Lists& all = lists();
    auto found = all.find(owner);
    return found == all.end() ? std::vector<HistoryTombstone>() : found->second;
}

void HistoryTombstones::add(const HistoryTombstone& tombstone, const std::string& owner)
{
    Lists all = lists();
    std::vector<HistoryTombstone>& list = all[owner];
    const HistoryTombstone deleteAll {};
    // Deleting everything covers the single deletions: a list of a and b becomes that one entry,
    // and adding c afterwards changes nothing.
    if (tombstone == deleteAll)
        list = {deleteAll};
    else if (std::find(list.begin(), list.end(), tombstone) == list.end()
        && std::find(list.begin(), list.end(), deleteAll) == list.end())
        list.push_back(tombstone);
    save(std::move(all));
}

void HistoryTombstones::remove(const HistoryTombstone& tombstone, const std::string& owner)
{
    Lists all = lists();
    auto found = all.find(owner);
    // An unknown tombstone returns before save, so nothing is written.
    if (found == all.end() || std::find(found->second.begin(), found->second.end(), tombstone) == found->second.end())
        return;
    std::erase(found->second, tombstone);
    // An owner with no deletions left is dropped, matching decode, which skips empty lists.
    if (found->second.empty())
        all.erase(found);
    save(std::move(all));
}

void HistoryTombstones::save(Lists lists)
{
    m_cache = std::move(lists);
    // Encodes the cache, since the parameter has been moved from.
    const std::string text = encode(*m_cache);
    m_write(Bytes(text.begin(), text.end()));
}

} // namespace zorvi
