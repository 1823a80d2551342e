#pragma once

#include "History/HistoryTombstone.h"
#include "Support/Bytes.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvi {

// The unconfirmed deletions of every account, kept in one JSON file so that
// they survive a quit, a crash or a network failure: {"<account>": [{"serverId": "…"}, {}]}.
// The file is read once, on first use; every change rewrites it whole.
class HistoryTombstones final {
public:
    using Read = std::function<std::optional<Bytes>()>;
    using Write = std::function<void(const Bytes&)>;
    using Lists = std::map<std::string, std::vector<HistoryTombstone>>;

    HistoryTombstones(Read read, Write write);
    // Keeps the file's bytes in memory.
    static HistoryTombstones inMemory();

    std::vector<HistoryTombstone> pending(const std::string& owner);
    // A delete-all replaces the owner's list; a single deletion is not added
    // twice, nor next to a delete-all.
    void add(const HistoryTombstone& tombstone, const std::string& owner);
    void remove(const HistoryTombstone& tombstone, const std::string& owner);

    // The file's content; anything but an object of arrays of such objects reads as empty.
    static Lists decode(std::string_view text);
    static std::string encode(const Lists& lists);

private:
    Lists& lists();
    void save(Lists lists);

    Read m_read;
    Write m_write;
    std::optional<Lists> m_cache {};
};

} // namespace zorvi
