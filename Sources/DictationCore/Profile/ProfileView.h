#pragma once

#include "Profile/AccountInfo.h"
#include "Profile/DictionaryEntry.h"
#include "Profile/RecentItem.h"
#include "Profile/Replacement.h"
#include "Profile/Snippet.h"
#include "Settings/UserSettings.h"
#include "Styles/CustomTransform.h"
#include "Support/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorvi {

// Everything the service keeps for one account.
struct ProfileView {
    // The service's version of the profile; every write sends the one the client holds.
    std::int64_t revision {0};
    std::optional<AccountInfo> account;
    UserSettings settings;
    std::vector<DictionaryEntry> dictionary;
    std::vector<Replacement> replacements;
    std::vector<Snippet> snippets;
    std::vector<RecentItem> recent;
    std::vector<CustomTransform> transforms;
    // Set when the answer held custom transforms that could not be read (or a
    // "transforms" value that is not an array). `transforms` then lacks them, so
    // it must not be taken as the complete list: nothing may prune shortcuts or
    // cached ids by it. Never written.
    bool transformsIncomplete {false};

    // A bad dictionary entry, correction, snippet or recent item fails the whole
    // profile; a bad custom transform only drops that transform.
    static ProfileView fromJson(const Json& value);
    OrderedJson toJson() const;
    // The text `dumpJson(toJson())` gives, written a record at a time without
    // the document: what saving a large profile costs no more than writing it.
    std::string toJsonText() const;

    bool operator==(const ProfileView&) const = default;
};

} // namespace zorvi
