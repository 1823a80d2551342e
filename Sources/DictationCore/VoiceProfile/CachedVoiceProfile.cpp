/*
 * Converts the cached profile to and from a JSON object with the same three keys both ways,
 * leaving the nested profile to VoiceProfile's own pair of functions.
 */
#include "VoiceProfile/CachedVoiceProfile.h"

#include "Support/JsonRead.h"

#include <nlohmann/json.hpp>

namespace zorvi {

CachedVoiceProfile CachedVoiceProfile::fromJson(const Json& value)
{
    using namespace JsonRead;
    return CachedVoiceProfile {
        required(value, "profile", VoiceProfile::fromJson),
        required(value, "milestone", asInteger),
        required(value, "language", asString),
    };
}

Json CachedVoiceProfile::toJson() const
{
    return Json {{"profile", profile.toJson()}, {"milestone", milestone}, {"language", language}};
}

} // namespace zorvi
