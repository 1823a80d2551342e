/*
 * Reads the same JSON object twice: first for the four counts, where a failed read ends the call,
 * then for the profile, which may be missing.
 */
#include "Profile/ImportFileAnswer.h"

#include "Support/JsonRead.h"

#include <nlohmann/json.hpp>

namespace zorvi {

ImportFileAnswer ImportFileAnswer::fromJson(const Json& value)
{
    using namespace JsonRead;
    ImportFileAnswer answer;
    answer.add = required(value, "add", asInteger);
    answer.duplicates = required(value, "duplicates", asInteger);
    answer.invalid = required(value, "invalid", asInteger);
    answer.overLimit = required(value, "overLimit", asInteger);
    // Only JsonDecodeError is absorbed here; another exception would still reach the caller.
    try {
        answer.view = ProfileView::fromJson(value);
    } catch (const JsonDecodeError&) {
        answer.view = std::nullopt;
    }
    return answer;
}

} // namespace zorvi
