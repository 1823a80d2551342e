/*
 * Turns the styles model into the object for a settings write, and checks a sign-off's snippet id
 * against a list of existing ids.
 */
#include "Settings/StyleEditing.h"

#include "Settings/StyleSettingsModel.h"

#include <algorithm>

namespace zorvi::StyleEditing {

Json::object_t payload(const StyleSettingsModel& styles)
{
    Json::object_t starting;
    for (const auto& [key, choice] : styles.starting)
        starting[key] = {{"style", toRawString(choice.style)}, {"email", choice.email}};
    Json::object_t signOff;
    if (styles.signOff.name && !styles.signOff.name->empty())
        signOff["name"] = *styles.signOff.name;
    if (styles.signOff.snippetId && !styles.signOff.snippetId->empty())
        signOff["snippetId"] = *styles.signOff.snippetId;
    // Both keys are present even when their objects are empty, so a sign-off with neither name nor
    // snippet goes out as an empty object.
    return {{"starting", std::move(starting)}, {"signOff", std::move(signOff)}};
}

bool signOffUsesSnippet(const SignOff& signOff, const std::vector<std::string>& snippetIds)
{
    const auto& id = signOff.snippetId;
    return id && !id->empty() && std::ranges::find(snippetIds, *id) != snippetIds.end();
}

} // namespace zorvi::StyleEditing
