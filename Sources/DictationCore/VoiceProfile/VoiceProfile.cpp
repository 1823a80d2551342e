/*
 * Converts a profile to and from a JSON object of four strings. Both directions spell the keys out
 * separately, so a key renamed in one must be renamed in the other, or written profiles no longer
 * load.
 */
#include "VoiceProfile/VoiceProfile.h"

#include "Support/JsonRead.h"

#include <nlohmann/json.hpp>

namespace zorvi {

VoiceProfile VoiceProfile::fromJson(const Json& value)
{
    using namespace JsonRead;
    return VoiceProfile {
        required(value, "archetype", asString),
        required(value, "catchphrase", asString),
        required(value, "mostCorrectedWord", asString),
        required(value, "mostActiveTime", asString),
    };
}

Json VoiceProfile::toJson() const
{
    return Json {
        {"archetype", archetype},
        {"catchphrase", catchphrase},
        {"mostCorrectedWord", mostCorrectedWord},
        {"mostActiveTime", mostActiveTime},
    };
}

} // namespace zorvi
