#pragma once

#include "Support/Json.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace zorvi {

struct SignOff;
struct StyleSettingsModel;

// The styles part of the settings as the settings store writes and reads it.
namespace StyleEditing {

// The value of "styles" in a settings write: every starting choice, and the
// sign-off's name and snippet id each only when it is a non-empty text.
Json::object_t payload(const StyleSettingsModel& styles);

// The sign-off names one of these snippets (a deleted snippet does not count).
bool signOffUsesSnippet(const SignOff& signOff, const std::vector<std::string>& snippetIds);

} // namespace StyleEditing

} // namespace zorvi
