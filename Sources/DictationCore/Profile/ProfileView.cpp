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

// Every member of the written profile, in order, for both ways of writing it:
// `value` takes a member that is one value, `records` one that is a list of records.
template <typename Members> void eachProfileMember(const ProfileView& profile, Members& members)
{
    members.value("revision", [&] { return OrderedJson(profile.revision); });
    if (profile.account)
        members.value("account", [&] { return profile.account->toJson(); });
    members.value("settings", [&] { return profile.settings.toJson(); });
    members.records("dictionary", profile.dictionary);
    members.records("replacements", profile.replacements);
    members.records("snippets", profile.snippets);
    members.records("recent", profile.recent);
    members.records("transforms", profile.transforms);
}

// Members into one document.
class ProfileDocument {
public:
    template <typename Make> void value(const char* key, Make&& make) { json[key] = make(); }
    template <typename Record> void records(const char* key, const std::vector<Record>& list)
    {
        OrderedJson array = OrderedJson::array();
        array.get_ref<OrderedJson::array_t&>().reserve(list.size());
        for (const auto& record : list)
            array.push_back(record.toJson());
        json[key] = std::move(array);
    }

    OrderedJson json = OrderedJson::object();
};

// Members straight into text, a record at a time, as the document would be
// written: a large profile is saved without a document of the whole of it.
class ProfileText {
public:
    template <typename Make> void value(const char* key, Make&& make)
    {
        member(key);
        text += dumpJson(make());
    }
    template <typename Record> void records(const char* key, const std::vector<Record>& list)
    {
        member(key);
        text += '[';
        for (std::size_t index = 0; index < list.size(); ++index) {
            if (index > 0)
                text += ',';
            if constexpr (requires { list[index].appendJson(text); })
                list[index].appendJson(text);
            else
                text += dumpJson(list[index].toJson());
        }
        text += ']';
    }

    std::string text = "{";

private:
    void member(const char* key)
    {
        if (text.size() > 1)
            text += ',';
        text += dumpJson(OrderedJson(key));
        text += ':';
    }
};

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
    ProfileDocument document;
    eachProfileMember(*this, document);
    return std::move(document.json);
}

std::string ProfileView::toJsonText() const
{
    ProfileText writer;
    eachProfileMember(*this, writer);
    writer.text += '}';
    return std::move(writer.text);
}

} // namespace zorvi
