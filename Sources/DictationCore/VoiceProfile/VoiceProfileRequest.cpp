/*
 * Builds the request body as one JSON object; empty strings and lists are written too, so all
 * eight keys are present.
 */
#include "VoiceProfile/VoiceProfileRequest.h"

#include <nlohmann/json.hpp>

namespace zorvi {

Json VoiceProfileRequest::json() const
{
    return Json {
        {"language", language},
        {"samples", samples},
        {"timeZone", timeZone},
        {"peakDay", peakDay},
        {"peakHour", peakHour},
        {"topApp", topApp},
        {"topWords", topWords},
        {"topCorrected", topCorrected},
    };
}

} // namespace zorvi
