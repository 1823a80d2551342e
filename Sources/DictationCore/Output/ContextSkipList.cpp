#include "Output/ContextSkipList.h"

#include "Support/FileContents.h"
#include "Support/JsonRead.h"
#include "Text/Unicode.h"

#include <nlohmann/json.hpp>

namespace zorvi {

namespace {

std::set<std::string> lowercasedSet(const std::vector<std::string>& names)
{
    std::set<std::string> result;
    for (const std::string& name : names)
        result.insert(Unicode::lowercased(name));
    return result;
}

} // namespace

ContextSkipList::ContextSkipList(const std::vector<std::string>& appIds, const std::vector<std::string>& exeNames)
    : appIds(lowercasedSet(appIds))
    , exeNames(lowercasedSet(exeNames))
{ }

bool ContextSkipList::contains(std::string_view appId) const
{
    const std::string lowered = Unicode::lowercased(appId);
    return appIds.contains(lowered) || exeNames.contains(lowered);
}

std::optional<ContextSkipList> ContextSkipList::parse(std::string_view data)
{
    try {
        const Json document = JsonRead::parse(data);
        JsonRead::expectObject(document);
        return ContextSkipList(JsonRead::required(document, "bundleIds", JsonRead::asStrings),
            JsonRead::required(document, "exeNames", JsonRead::asStrings));
    } catch (const JsonDecodeError&) {
        return std::nullopt;
    }
}

std::optional<ContextSkipList> ContextSkipList::load(const std::optional<std::filesystem::path>& file)
{
    if (!file)
        return std::nullopt;
    const auto contents = FileContents::read(*file);
    if (!contents)
        return std::nullopt;
    return parse(*contents);
}

} // namespace zorvi
