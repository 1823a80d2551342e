#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zorvi {

// Applications whose fields are never read, such as password managers and
// terminals, as desktop-file ids and window classes.
struct ContextSkipList {
    // Lower-cased.
    std::set<std::string> appIds {};
    // Lower-cased.
    std::set<std::string> exeNames {};

    ContextSkipList() = default;
    ContextSkipList(const std::vector<std::string>& appIds, const std::vector<std::string>& exeNames);

    // Ignores letter case.
    bool contains(std::string_view appId) const;

    // A JSON object with the string arrays "bundleIds" and "exeNames";
    // nothing when either is missing or holds anything but strings.
    static std::optional<ContextSkipList> parse(std::string_view data);
    // Nothing when there is no file, it cannot be read or does not parse.
    static std::optional<ContextSkipList> load(const std::optional<std::filesystem::path>& file);

    bool operator==(const ContextSkipList&) const = default;
};

} // namespace zorvi
