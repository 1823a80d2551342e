/*
 * Turns the cached insights records into bytes and back, and builds the key each one is stored
 * under. A save encodes the record as JSON, forms a key from the record's kind and the account,
 * and hands both to the write closure; a load takes the same path backwards. The voice profile has
 * one step more: it is sealed before the write and unsealed after the read. The factory at the end
 * binds the closures to the preferences and the history key.
 */
#include "Insights/InsightsMemory.h"

#include "History/HistoryCipher.h"
#include "History/HistoryKeyProvider.h"
#include "Support/Defaults.h"
#include "Support/JsonRead.h"
#include "Text/Unicode.h"

#include <nlohmann/json.hpp>

namespace zorvi {

namespace {

// These words are part of the stored keys, so changing one leaves the records already cached under
// it unread.
constexpr std::string_view responseKind {"response"};
constexpr std::string_view voiceKind {"voice"};
constexpr std::string_view attemptKind {"attempt"};

bool isAsciiAlphanumeric(char32_t scalar)
{
    return (scalar >= U'a' && scalar <= U'z') || (scalar >= U'A' && scalar <= U'Z')
        || (scalar >= U'0' && scalar <= U'9');
}

// The record the bytes hold as JSON; nothing for bytes that are not its JSON form.
template <typename Record> std::optional<Record> decodedRecord(const std::optional<Bytes>& bytes)
{
    if (!bytes)
        return std::nullopt;
    return JsonRead::document<Record>(textOf(*bytes));
}

Bytes encodedRecord(const Json& value)
{
    return bytesOf(dumpJson(value));
}

} // namespace

InsightsMemory::Attempt InsightsMemory::Attempt::fromJson(const Json& value)
{
    using namespace JsonRead;
    return Attempt {
        required(value, "milestone", asInteger),
        required(value, "language", asString),
        required(value, "day", asString),
    };
}

Json InsightsMemory::Attempt::toJson() const
{
    return Json {{"milestone", milestone}, {"language", language}, {"day", day}};
}

std::string InsightsMemory::key(std::string_view kind, std::string_view account)
{
    std::string key = std::string(keyPrefix) + std::string(kind) + "-";
    // Walking scalars rather than bytes gives one dash per replaced character, however many bytes
    // it takes: kind "voice" and account "a.é7" give "insights-voice-a--7".
    Unicode::walkScalars(account, [&key](char32_t scalar, std::size_t, std::size_t) {
        key += isAsciiAlphanumeric(scalar) ? static_cast<char>(scalar) : '-';
        return true;
    });
    return key;
}

std::optional<InsightsResponse> InsightsMemory::response(const std::string& account) const
{
    return decodedRecord<InsightsResponse>(read(key(responseKind, account)));
}

void InsightsMemory::saveResponse(const InsightsResponse& record, const std::string& account) const
{
    write(key(responseKind, account), encodedRecord(record.toJson()));
}

std::optional<CachedVoiceProfile> InsightsMemory::voice(const std::string& account) const
{
    const auto sealed = read(key(voiceKind, account));
    if (!sealed)
        return std::nullopt;
    try {
        return decodedRecord<CachedVoiceProfile>(unseal(*sealed));
    } catch (const std::exception&) {
        // Damaged, foreign, or sealed under a key that is gone: the bytes stay
        // until they are overwritten or cleared.
        return std::nullopt;
    }
}

void InsightsMemory::saveVoice(const CachedVoiceProfile& profile, const std::string& account) const
{
    // The write is reached only after sealing has succeeded; storing the still empty bytes would
    // replace the earlier profile.
    Bytes sealed;
    try {
        sealed = seal(encodedRecord(profile.toJson()));
    } catch (const std::exception&) {
        return;
    }
    write(key(voiceKind, account), sealed);
}

void InsightsMemory::removeVoice(const std::string& account) const
{
    // The write closure takes absent bytes as an order to remove the key.
    write(key(voiceKind, account), std::nullopt);
}

std::optional<InsightsMemory::Attempt> InsightsMemory::attempt(const std::string& account) const
{
    return decodedRecord<Attempt>(read(key(attemptKind, account)));
}

void InsightsMemory::saveAttempt(const Attempt& attempt, const std::string& account) const
{
    write(key(attemptKind, account), encodedRecord(attempt.toJson()));
}

void InsightsMemory::clearAll() const
{
    clear();
}

InsightsMemory InsightsMemory::inDefaults(std::shared_ptr<Defaults> defaults, std::shared_ptr<HistoryKeyProvider> key)
{
    // The closures share ownership of the preferences and the key provider, so the cache can
    // outlive the caller's own pointers. The key is fetched inside seal and unseal, not here: a
    // key that cannot be read then fails within voice or saveVoice, which catch it, and not while
    // the cache is being built.
    return InsightsMemory {
        .read = [defaults](const std::string& name) { return defaults->data(name); },
        .write =
            [defaults](const std::string& name, const std::optional<Bytes>& data) {
                if (data)
                    defaults->set(name, *data);
                else
                    defaults->remove(name);
            },
        .clear =
            [defaults] {
                // Matching on the prefix reaches the records of every account without a list of
                // accounts. Another preference whose name began the same way would go too.
                for (const std::string& name : defaults->keysWithPrefix(keyPrefix))
                    defaults->remove(name);
            },
        .seal = [key](const Bytes& data) { return HistoryCipher::seal(data, key->key()); },
        .unseal = [key](const Bytes& sealed) { return HistoryCipher::open(sealed, key->key()); },
    };
}

} // namespace zorvi
