#pragma once

#include "Onboarding/GettingStarted.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zorvi {

class Defaults;

// The getting-started progress of each account, kept as string lists under
// "checklist." + account + ".done", ".skipped" and ".closed"; the account is
// the user identifier, or "local" when signed out. Entries are only added, and
// progress made under one account is never merged into another's.
class GettingStartedMemory {
public:
    using Read = std::function<std::optional<std::vector<std::string>>(const std::string& key)>;
    using Write = std::function<void(const std::string& key, const std::vector<std::string>& list)>;

    GettingStartedMemory(Read read, Write write);
    // Over string arrays in the preferences; a value that is not one reads as nothing stored.
    static GettingStartedMemory inDefaults(std::shared_ptr<Defaults> defaults);

    // Strings that name no item are ignored.
    GettingStarted load(const std::optional<std::string>& account) const;
    // Each records the item unless it is there already; true when it was new.
    bool markDone(ChecklistItem item, const std::optional<std::string>& account) const;
    bool skip(ChecklistItem item, const std::optional<std::string>& account) const;
    void close(const std::optional<std::string>& account) const;

private:
    bool record(ChecklistItem item, const std::optional<std::string>& account, std::string_view suffix) const;
    std::set<ChecklistItem> items(const std::optional<std::string>& account, std::string_view suffix) const;

    Read m_read;
    Write m_write;
};

} // namespace zorvi
