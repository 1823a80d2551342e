/*
 * Reads the JSON object of one stored history entry in a single forward pass and gives nothing as
 * soon as the text leaves the expected form. `read` takes keys and values from a PlainReader,
 * finds each key's place in a sorted table and collects the values under that index. Only after
 * the closing brace does it check that the required members were there and convert the date and
 * the status. `decode` is `read` followed by building the entry from the views, which point into
 * the JSON text and need it to stay in place.
 */
#include "History/PlainStoredEntry.h"

#include "History/StoredDate.h"
#include "Text/Unicode.h"

#include <array>
#include <charconv>
#include <cstdint>

namespace zorvi::PlainStoredEntry {

namespace {

// The members in the order the stored form writes them, sorted by key.
enum class StoredMember {
    aiEditUndone,
    appCategory,
    appName,
    audioFile,
    cleaned,
    cleanupLevel,
    createdAt,
    durationMs,
    final,
    id,
    needsUpload,
    raw,
    serverId,
    siteHost,
    speechMs,
    status,
    tone,
    transformOutput,
    words,
};
// In the same order as StoredMember: `read` casts an index in this table to a member, so a new key
// needs the same place in both. The order must also be the written one, as the search for a key
// only moves forward.
constexpr std::array<std::string_view, 19> storedKeys {"aiEditUndone", "appCategory", "appName", "audioFile", "cleaned",
    "cleanupLevel", "createdAt", "durationMs", "final", "id", "needsUpload", "raw", "serverId", "siteHost", "speechMs",
    "status", "tone", "transformOutput", "words"};

// Reads the stored form from the front; each reader gives nothing for
// anything outside the plain form, and the reading ends there.
class PlainReader {
public:
    explicit PlainReader(std::string_view json)
        : m_rest(json)
    { }

    bool atEnd() const { return m_rest.empty(); }
    // Leaves the rest untouched when another character is next, so the caller can try a comma
    // first and then a brace.
    bool take(char wanted)
    {
        if (m_rest.empty() || m_rest.front() != wanted)
            return false;
        m_rest.remove_prefix(1);
        return true;
    }

    // The text between two quotes, for keys and values alike, as a view into the JSON.
    std::optional<std::string_view> text()
    {
        if (!take('"'))
            return std::nullopt;
        // A quote, a backslash or a control byte is never part of a longer
        // UTF-8 sequence, so the text ends at the first quote and is read
        // as a parser reads it once it holds neither of the others.
        for (std::size_t at = 0; at < m_rest.size(); ++at) {
            const auto byte = static_cast<unsigned char>(m_rest[at]);
            // An escape stands for other bytes than those written, which a view into the JSON
            // could not show.
            if (byte == '\\' || byte < 0x20)
                return std::nullopt;
            if (byte == '"') {
                const std::string_view text = m_rest.substr(0, at);
                if (!Unicode::isValidUtf8(text))
                    return std::nullopt;
                m_rest.remove_prefix(at + 1);
                return text;
            }
        }
        // The input ended before a closing quote.
        return std::nullopt;
    }

    // A whole number of at most eighteen digits, so that it cannot overflow.
    std::optional<std::int64_t> integer()
    {
        const std::string_view digits = numberToken();
        // Refuses a fraction even when it is zero: "3.0" is no count here.
        if (digits.empty() || digits.find('.') != std::string_view::npos)
            return std::nullopt;
        return wholeNumber(digits);
    }

    // Milliseconds as a parser reads them: a whole number exactly, a fraction
    // rounded to the nearest double.
    std::optional<double> milliseconds()
    {
        const std::string_view digits = numberToken();
        if (digits.empty())
            return std::nullopt;
        if (digits.find('.') == std::string_view::npos) {
            const auto whole = wholeNumber(digits);
            return whole ? std::optional(static_cast<double>(*whole)) : std::nullopt;
        }
        double value = 0;
        // `from_chars` needs no terminating zero and ignores the locale. Comparing `end` makes
        // sure that the whole token was used.
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (error != std::errc() || end != digits.data() + digits.size())
            return std::nullopt;
        return value;
    }

    // Looks only at the front of the rest: "truex" passes here and fails in `read`, which then
    // finds neither a comma nor a brace.
    std::optional<bool> boolean()
    {
        for (const bool value : {true, false}) {
            const std::string_view word = value ? "true" : "false";
            if (m_rest.starts_with(word)) {
                m_rest.remove_prefix(word.size());
                return value;
            }
        }
        return std::nullopt;
    }

private:
    // A number as JSON writes it, without exponent, up to the member's end;
    // empty for anything else.
    std::string_view numberToken()
    {
        // The scan works on `at` alone; `m_rest` moves on only once the token is accepted.
        std::size_t at = m_rest.starts_with('-') ? 1 : 0;
        const std::size_t first = at;
        while (at < m_rest.size() && m_rest[at] >= '0' && m_rest[at] <= '9')
            ++at;
        const std::size_t wholeDigits = at - first;
        // Needs at least one digit and, as JSON does, refuses a leading zero: "0" and "0.5" pass,
        // "07" does not.
        if (wholeDigits == 0 || (wholeDigits > 1 && m_rest[first] == '0'))
            return {};
        if (at < m_rest.size() && m_rest[at] == '.') {
            // Steps over the point and notes where the fraction starts; in "5." no digit follows,
            // so `at` stays there and the token is refused.
            const std::size_t fraction = ++at;
            while (at < m_rest.size() && m_rest[at] >= '0' && m_rest[at] <= '9')
                ++at;
            if (at == fraction)
                return {};
        }
        // The number must end where the member ends. "12e3" stops at the "e" and gives nothing,
        // rather than 12 with a remainder.
        if (at >= m_rest.size() || (m_rest[at] != ',' && m_rest[at] != '}'))
            return {};
        const std::string_view token = m_rest.substr(0, at);
        m_rest.remove_prefix(at);
        return token;
    }

    static std::optional<std::int64_t> wholeNumber(std::string_view token)
    {
        const bool negative = token.starts_with('-');
        const std::string_view digits = token.substr(negative ? 1 : 0);
        // The sign is not counted. Eighteen nines are still below the largest int64, about 9.2 ×
        // 10^18, so neither the loop nor the negation can overflow.
        if (digits.size() > 18)
            return std::nullopt;
        std::int64_t value = 0;
        for (const char digit : digits)
            value = value * 10 + (digit - '0');
        return negative ? -value : value;
    }

    std::string_view m_rest;
};

// One member's value, as read.
struct StoredValue {
    // Tells a missing member from one read as zero, false or empty. Of the fields below, the
    // member's kind decides which one is filled.
    bool present {false};
    std::string_view text {};
    std::int64_t number {0};
    double milliseconds {0};
    bool flag {false};
};

// A missing member becomes an absent text, while "" stays a present, empty one.
std::optional<std::string_view> optionalText(const StoredValue& value)
{
    return value.present ? std::optional(value.text) : std::nullopt;
}

} // namespace

std::optional<HistoryEntry> decode(std::string_view json)
{
    const auto entry = read(json);
    return entry ? std::optional(entry->entry()) : std::nullopt;
}

std::optional<HistoryEntryView> read(std::string_view json)
{
    PlainReader read(json);
    if (!read.take('{'))
        return std::nullopt;
    std::array<StoredValue, storedKeys.size()> values {};
    // Each key must come after the one before: no member twice, none unknown.
    std::size_t next = 0;
    // At least one member is needed, so "{}" fails at the first key, and a comma must be followed
    // by another member.
    do {
        const auto key = read.text();
        if (!key || !read.take(':'))
            return std::nullopt;
        // `next` never goes back. After "appName" it is 3; "cleaned" moves it past "audioFile" to
        // 4; a second "appName" would then run to the end of the table and be refused. Members
        // skipped on the way are not judged until the check for required ones.
        while (next < storedKeys.size() && storedKeys[next] != *key)
            ++next;
        if (next == storedKeys.size())
            return std::nullopt;
        StoredValue& value = values[next];
        switch (static_cast<StoredMember>(next)) {
        case StoredMember::aiEditUndone:
        case StoredMember::needsUpload: {
            const auto flag = read.boolean();
            if (!flag)
                return std::nullopt;
            value.flag = *flag;
            break;
        }
        case StoredMember::createdAt: {
            const auto milliseconds = read.milliseconds();
            if (!milliseconds)
                return std::nullopt;
            value.milliseconds = *milliseconds;
            break;
        }
        case StoredMember::durationMs:
        case StoredMember::speechMs:
        case StoredMember::words: {
            const auto number = read.integer();
            if (!number)
                return std::nullopt;
            value.number = *number;
            break;
        }
        // Every member without a case above is a text; a new member of another kind needs its own
        // case.
        default: {
            const auto text = read.text();
            if (!text)
                return std::nullopt;
            value.text = *text;
            break;
        }
        }
        value.present = true;
        ++next;
    } while (read.take(','));
    // Anything after the closing brace, even a space or a line break, makes the whole text
    // unreadable here.
    if (!read.take('}') || !read.atEnd())
        return std::nullopt;

    const auto at = [&](StoredMember member) -> const StoredValue& { return values[static_cast<std::size_t>(member)]; };
    using enum StoredMember;
    // The view has no absent state for these. The other nine may be missing and are then passed on
    // as absent.
    for (const StoredMember member :
        {aiEditUndone, cleaned, createdAt, durationMs, final, id, needsUpload, raw, status, words}) {
        if (!at(member).present)
            return std::nullopt;
    }
    // Well-formed JSON can still fail here: a date beyond the clock's range or an unknown status
    // name gives nothing, not a default.
    const auto date = StoredDate::fromMilliseconds(at(createdAt).milliseconds);
    const auto state = fromRaw<HistoryStatus>(at(status).text);
    if (!date || !state)
        return std::nullopt;
    // `speechMs` is taken only when present, so that a stored 0 is not confused with no value.
    return HistoryEntryView {
        .id = at(id).text,
        .createdAt = *date,
        .appName = optionalText(at(appName)),
        .appCategory = optionalText(at(appCategory)),
        .siteHost = optionalText(at(siteHost)),
        .raw = at(raw).text,
        .cleaned = at(cleaned).text,
        .final = at(final).text,
        .transformOutput = optionalText(at(transformOutput)),
        .tone = optionalText(at(tone)),
        .cleanupLevel = optionalText(at(cleanupLevel)),
        .words = at(words).number,
        .durationMs = at(durationMs).number,
        .speechMs = at(speechMs).present ? std::optional(at(speechMs).number) : std::nullopt,
        .status = *state,
        .aiEditUndone = at(aiEditUndone).flag,
        .audioFile = optionalText(at(audioFile)),
        .serverId = optionalText(at(serverId)),
        .needsUpload = at(needsUpload).flag,
    };
}

} // namespace zorvi::PlainStoredEntry
