#pragma once

#include "Support/Json.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zorvi {

// What the service is given to write a voice profile.
struct VoiceProfileRequest {
    // "ar" or "en".
    std::string language {};
    // Dictation texts, newest first.
    std::vector<std::string> samples {};
    std::string timeZone {};
    // The English weekday name with the most words.
    std::string peakDay {};
    // 0 to 23.
    std::int64_t peakHour {0};
    std::string topApp {};
    std::vector<std::string> topWords {};
    std::vector<std::string> topCorrected {};

    // The request body, keyed by the field names.
    Json json() const;

    bool operator==(const VoiceProfileRequest&) const = default;
};

} // namespace zorvi
