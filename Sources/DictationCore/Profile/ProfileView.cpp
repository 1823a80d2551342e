#include "Profile/ProfileView.h"

#include "Support/JsonRead.h"

#include <nlohmann/json.hpp>

namespace zorvi {

namespace {

// Keeps every readable transform; the unreadable ones are left out and reported
// through `incomplete` instead of emptying the list.
std::vector<CustomTransform> readTransforms(const Json& profile, bool& incomplete)
{
    const Json* value = JsonRead::present(profile, "transforms");
    if (!value)
        return {};
    if (!value->is_array()) {
        incomplete = true;
        return {};
    }
    std::vector<CustomTransform> transforms;
    for (const Json& element : *value) {
        try {
            transforms.push_back(CustomTransform::fromJson(element));
        } catch (const JsonDecodeError&) {
            incomplete = true;
        }
    }
    return transforms;
}

template <typename Record> OrderedJson arrayJson(const std::vector<Record>& records)
{
    OrderedJson json = OrderedJson::array();
    for (const auto& record : records)
        json.push_back(record.toJson());
    return json;
}

} // namespace

ProfileView ProfileView::fromJson(const Json& value)
{
    using namespace JsonRead;
    ProfileView profile;
    profile.revision = required(value, "revision", asInteger);
    profile.account = optional(value, "account", AccountInfo::fromJson);
    profile.settings = required(value, "settings", UserSettings::fromJson);
    profile.dictionary = required(value, "dictionary", arrayOf(DictionaryEntry::fromJson));
    profile.replacements = required(value, "replacements", arrayOf(Replacement::fromJson));
    profile.snippets = required(value, "snippets", arrayOf(Snippet::fromJson));
    profile.recent = required(value, "recent", arrayOf(RecentItem::fromJson));
    profile.transforms = readTransforms(value, profile.transformsIncomplete);
    return profile;
}

OrderedJson ProfileView::toJson() const
{
    OrderedJson json = OrderedJson::object();
    json["revision"] = revision;
    if (account)
        json["account"] = account->toJson();
    json["settings"] = settings.toJson();
    json["dictionary"] = arrayJson(dictionary);
    json["replacements"] = arrayJson(replacements);
    json["snippets"] = arrayJson(snippets);
    json["recent"] = arrayJson(recent);
    json["transforms"] = arrayJson(transforms);
    return json;
}

} // namespace zorvi
