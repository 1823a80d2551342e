#pragma once

#include "VoiceProfile/VoiceProfileRequest.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zorvi {

struct HistoryEntry;

// Which of the user's own dictations go to the service as the voice profile's
// samples, and the statistics that go with them.
struct VoiceSample {
    // Dictations sent, at most.
    static constexpr std::size_t maxEntries = 40;
    // Words of all samples together, at most.
    static constexpr std::int64_t maxWords = 6000;
    // Characters (grapheme clusters) of one sample, at most.
    static constexpr std::size_t maxSampleChars = 100000;
    // Characters of the top application's name and of each top word.
    static constexpr std::size_t maxLabel = 120;
    // Entries of the top words and of the top corrected words.
    static constexpr std::size_t maxTopWords = 10;

    // Words counted in the order they first appear.
    struct Tally {
        std::vector<std::string> order {};
        std::unordered_map<std::string, std::int64_t> counts {};

        void add(const std::string& word);
        // The `count` most frequent words, ties in order of first appearance,
        // each cut to `maxLength` characters.
        std::vector<std::string> top(std::size_t count, std::size_t maxLength) const;
    };

    // Words too common to say anything about the user, English and Arabic.
    static bool isCommon(std::string_view word);
    // Runs of letters, marks and decimal digits at least three long, lowercased
    // without regard to the user's locale.
    static std::vector<std::string> tokens(std::string_view text);
    // Nothing when no delivered dictation can serve as a sample. The entries may
    // come in any order; the time zone is an IANA id.
    static std::optional<VoiceProfileRequest> request(
        const std::vector<HistoryEntry>& entries, const std::string& timeZoneId, std::string_view language);
};

} // namespace zorvi
