#pragma once

#include "Insights/InsightsResponse.h"
#include "Support/Bytes.h"
#include "Support/Json.h"
#include "VoiceProfile/CachedVoiceProfile.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zorvi {

class Defaults;
class HistoryKeyProvider;

// The insights cache: per account, the last insights record, the last voice
// profile (the only record that is sealed) and the last automatic voice-profile
// attempt. It keeps nothing itself: the closures store and seal the bytes. A
// record that is missing, damaged or cannot be unsealed reads as absent; no
// read or write throws.
struct InsightsMemory {
    // The last automatic voice-profile request of an account.
    struct Attempt {
        std::int64_t milestone {0};
        // "ar" or "en".
        std::string language {};
        // The local day of the request, as CivilDay writes it.
        std::string day {};

        // Every key required. Throws JsonDecodeError.
        static Attempt fromJson(const Json& value);
        Json toJson() const;

        bool operator==(const Attempt&) const = default;
    };

    // The bytes last stored under the key.
    std::function<std::optional<Bytes>(const std::string& key)> read;
    // Stores the bytes under the key; nothing removes the key.
    std::function<void(const std::string& key, const std::optional<Bytes>& data)> write;
    // Removes the records of every account.
    std::function<void()> clear;
    // Both may throw: the sealing key may be unreadable, the bytes foreign or damaged.
    std::function<Bytes(const Bytes&)> seal;
    std::function<Bytes(const Bytes&)> unseal;

    // Every key begins with this.
    static constexpr std::string_view keyPrefix {"insights-"};
    // "insights-" + kind + "-" + the account id with every scalar that is not
    // an ASCII letter or digit written as "-".
    static std::string key(std::string_view kind, std::string_view account);

    std::optional<InsightsResponse> response(const std::string& account) const;
    void saveResponse(const InsightsResponse& record, const std::string& account) const;
    std::optional<CachedVoiceProfile> voice(const std::string& account) const;
    // Nothing is written when sealing fails: the previous record stays.
    void saveVoice(const CachedVoiceProfile& profile, const std::string& account) const;
    void removeVoice(const std::string& account) const;
    std::optional<Attempt> attempt(const std::string& account) const;
    void saveAttempt(const Attempt& attempt, const std::string& account) const;
    void clearAll() const;

    // The cache in the preferences, data values under their keys, with the
    // voice profile sealed by the history cipher under the given key. A key
    // that cannot be read or made fails the sealing, which costs only the
    // voice profile.
    static InsightsMemory inDefaults(std::shared_ptr<Defaults> defaults, std::shared_ptr<HistoryKeyProvider> key);
};

} // namespace zorvi
