/*
 * Turns a history entry into its stored JSON text and back. Decoding first tries PlainStoredEntry.
 * A text not read that way has its nesting checked, then goes through a SAX pass that records the
 * value of each known member without judging it, and last through checks that turn the recorded
 * values into fields or throw JsonDecodeError. HistoryMember ties these steps together: its values
 * index both the table of keys and the recorded values, so the enum and the table must keep the
 * same order.
 */
#include "History/HistoryEntry.h"

#include "History/PlainStoredEntry.h"
#include "History/StoredDate.h"
#include "Support/JsonRead.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

namespace zorvi {

namespace {

constexpr std::int64_t nanosecondsPerMillisecond = 1'000'000;

// Whole milliseconds and the nanoseconds beyond them are kept apart so that a
// date on a whole millisecond survives the trip through a double exactly.
double millisecondsSince1970(TimePoint time)
{
    const std::int64_t nanoseconds
        = std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
    std::int64_t whole = nanoseconds / nanosecondsPerMillisecond;
    std::int64_t rest = nanoseconds % nanosecondsPerMillisecond;
    // Division rounds toward zero, so a time before 1970 can leave a negative rest; borrowing one
    // millisecond makes it positive. For -1,500,000 ns, whole goes from -1 to -2 and rest from
    // -500,000 to 500,000, which gives -1.5.
    if (rest < 0) {
        --whole;
        rest += nanosecondsPerMillisecond;
    }
    // Doubles near 1,700,000,000,000 lie 2^-12 apart, about 244 ns here, so nanoseconds beyond the
    // whole millisecond are kept only roughly.
    return static_cast<double>(whole) + static_cast<double>(rest) / nanosecondsPerMillisecond;
}

// The members of the stored form, in the order `decode` reads them.
enum class HistoryMember {
    id,
    createdAt,
    appName,
    appCategory,
    siteHost,
    raw,
    cleaned,
    final,
    transformOutput,
    tone,
    cleanupLevel,
    words,
    durationMs,
    speechMs,
    status,
    aiEditUndone,
    audioFile,
    serverId,
    needsUpload,
};
// The size is written out, so one key too few would still compile and leave an empty key at the
// end. A new member needs its key at the matching place.
constexpr std::array<std::string_view, 19> historyMemberKeys {"id", "createdAt", "appName", "appCategory", "siteHost",
    "raw", "cleaned", "final", "transformOutput", "tone", "cleanupLevel", "words", "durationMs", "speechMs", "status",
    "aiEditUndone", "audioFile", "serverId", "needsUpload"};

// One member's value as the reader met it; null counts as absent, as it does for every record.
struct HistoryMemberValue {
    // Says which field below holds the value; the others may still carry what an earlier equal key
    // left there.
    enum class Kind { absent, string, signedNumber, unsignedNumber, floatNumber, boolean, other };
    Kind kind {Kind::absent};
    std::string text {};
    std::int64_t signedNumber {0};
    std::uint64_t unsignedNumber {0};
    double floatNumber {0};
    bool boolean {false};
};

// Reads the entry's members straight from the text, without building the
// document first: opening a large history reads tens of thousands of these.
// Like a parsed document, the last of several equal keys counts, members
// nested deeper are skipped, and the checks come after the whole text parsed.
class HistoryEntryReader final : public nlohmann::json_sax<Json> {
public:
    std::array<HistoryMemberValue, historyMemberKeys.size()> members {};
    // Stays false when the outermost value is an array or a scalar, which lets decode refuse such
    // a document.
    bool isObject {false};

    bool null() override
    {
        // Sets the kind back, so a later null also hides an earlier value:
        // {"tone":"a","tone":null} reads as no tone.
        return scalar([](HistoryMemberValue& value) { value.kind = HistoryMemberValue::Kind::absent; });
    }
    bool boolean(bool flag) override
    {
        return scalar([&](HistoryMemberValue& value) {
            value.kind = HistoryMemberValue::Kind::boolean;
            value.boolean = flag;
        });
    }
    bool number_integer(number_integer_t number) override
    {
        return scalar([&](HistoryMemberValue& value) {
            value.kind = HistoryMemberValue::Kind::signedNumber;
            value.signedNumber = number;
        });
    }
    bool number_unsigned(number_unsigned_t number) override
    {
        return scalar([&](HistoryMemberValue& value) {
            value.kind = HistoryMemberValue::Kind::unsignedNumber;
            value.unsignedNumber = number;
        });
    }
    bool number_float(number_float_t number, const string_t&) override
    {
        return scalar([&](HistoryMemberValue& value) {
            value.kind = HistoryMemberValue::Kind::floatNumber;
            value.floatNumber = number;
        });
    }
    bool string(string_t& text) override
    {
        return scalar([&](HistoryMemberValue& value) {
            value.kind = HistoryMemberValue::Kind::string;
            value.text.assign(text);
        });
    }
    bool binary(binary_t&) override
    {
        return scalar([](HistoryMemberValue& value) { other(value); });
    }
    bool start_object(std::size_t) override
    {
        if (m_depth == 0)
            isObject = true;
        return nest();
    }
    bool key(string_t& name) override
    {
        if (m_depth == 1) {
            const auto found = std::find(historyMemberKeys.begin(), historyMemberKeys.end(), name);
            // An unknown key clears the pointer, so its value is dropped instead of overwriting
            // the member before it.
            m_member = found == historyMemberKeys.end()
                ? nullptr
                : &members[static_cast<std::size_t>(found - historyMemberKeys.begin())];
        }
        return true;
    }
    bool end_object() override { return unnest(); }
    bool start_array(std::size_t) override { return nest(); }
    bool end_array() override { return unnest(); }
    // Stops the parse without throwing; sax_parse then returns false and decode throws its own
    // error.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    static void other(HistoryMemberValue& value) { value.kind = HistoryMemberValue::Kind::other; }

    // A value directly inside the top-level object, for the member it belongs to.
    template <typename Set> bool scalar(Set&& set)
    {
        if (m_depth == 1 && m_member)
            set(*m_member);
        return true;
    }
    bool nest()
    {
        // Noted before the depth grows, so that a container counts as a value of the wrong type
        // and not as a missing one. In {"tone":{"raw":"x"}} tone becomes other, while the inner
        // raw, met at depth 2, is ignored.
        if (m_depth == 1 && m_member)
            other(*m_member);
        ++m_depth;
        return true;
    }
    bool unnest()
    {
        --m_depth;
        return true;
    }

    std::size_t m_depth {0};
    // Null until a known key of the outermost object is met, so elements of an outermost array,
    // also at depth 1, have nothing to fill. It points into this reader's own members.
    HistoryMemberValue* m_member {nullptr};
};

// The checks of the JsonRead readers, with their messages, on the values met.
class HistoryMemberChecks {
public:
    enum class Need { required, optional };

    explicit HistoryMemberChecks(std::array<HistoryMemberValue, historyMemberKeys.size()>& members)
        : m_members(members)
    { }

    // The optional is never empty here: with Need::required, present throws instead of returning
    // null.
    std::string string(HistoryMember member) { return *optionalString(member, Need::required); }
    std::optional<std::string> optionalString(HistoryMember member, Need need = Need::optional)
    {
        HistoryMemberValue* value = present(member, need);
        if (!value)
            return std::nullopt;
        if (value->kind != HistoryMemberValue::Kind::string)
            fail(member, "expected a string");
        return std::move(value->text);
    }
    std::int64_t integer(HistoryMember member) { return *optionalInteger(member, Need::required); }
    std::optional<std::int64_t> optionalInteger(HistoryMember member, Need need = Need::optional)
    {
        HistoryMemberValue* value = present(member, need);
        if (!value)
            return std::nullopt;
        // The parser reports 5 as unsigned and -5 as signed, so both kinds are taken. An unsigned
        // number above INT64_MAX fails, and so does 5.0, which arrives as a float.
        if (value->kind == HistoryMemberValue::Kind::signedNumber)
            return value->signedNumber;
        if (value->kind == HistoryMemberValue::Kind::unsignedNumber
            && value->unsignedNumber <= static_cast<std::uint64_t>(INT64_MAX))
            return static_cast<std::int64_t>(value->unsignedNumber);
        fail(member, "expected a 64-bit integer");
    }
    bool boolean(HistoryMember member)
    {
        HistoryMemberValue* value = present(member, Need::required);
        if (value->kind != HistoryMemberValue::Kind::boolean)
            fail(member, "expected a Boolean");
        return value->boolean;
    }
    TimePoint date(HistoryMember member)
    {
        HistoryMemberValue* value = present(member, Need::required);
        double milliseconds = 0;
        switch (value->kind) {
        case HistoryMemberValue::Kind::signedNumber:
            milliseconds = static_cast<double>(value->signedNumber);
            break;
        case HistoryMemberValue::Kind::unsignedNumber:
            milliseconds = static_cast<double>(value->unsignedNumber);
            break;
        case HistoryMemberValue::Kind::floatNumber:
            milliseconds = value->floatNumber;
            break;
        default:
            fail(member, "expected a number of milliseconds");
        }
        const std::optional<TimePoint> date = StoredDate::fromMilliseconds(milliseconds);
        if (!date)
            throw JsonDecodeError({}, "date out of range").within(key(member));
        return *date;
    }
    HistoryStatus status(HistoryMember member)
    {
        // The string is checked first, so a missing status, one of another type and an unknown one
        // give three different messages.
        const auto status = fromRaw<HistoryStatus>(string(member));
        if (!status)
            fail(member, "unknown status");
        return *status;
    }

private:
    static std::string_view key(HistoryMember member) { return historyMemberKeys[static_cast<std::size_t>(member)]; }
    [[noreturn]] static void fail(HistoryMember member, const std::string& problem)
    {
        throw JsonDecodeError(std::string(key(member)), problem);
    }

    // Gives the recorded value, or null for an optional member that is absent. Since a JSON null
    // was recorded as absent, it fails for a required member just as a missing key does.
    HistoryMemberValue* present(HistoryMember member, Need need)
    {
        HistoryMemberValue& value = m_members[static_cast<std::size_t>(member)];
        if (value.kind != HistoryMemberValue::Kind::absent)
            return &value;
        if (need == Need::required)
            fail(member, "required value is missing");
        return nullptr;
    }

    // The reader's own array and not a copy: the reader must outlive the checks, and each text is
    // moved out when read, so read it once.
    std::array<HistoryMemberValue, historyMemberKeys.size()>& m_members;
};

// An unset value writes no key at all rather than a null; decode's SAX path treats both as unset.
template <typename T> void putOptional(Json& object, const char* key, const std::optional<T>& value)
{
    if (value)
        object[key] = *value;
}

} // namespace

bool HistoryEntry::hasAAC() const
{
    return audioFile && audioFile->ends_with(".m4a");
}

// An empty transform output counts as none, so final is returned. The reference points into this
// entry and must not outlive it.
const std::string& HistoryEntry::pasted() const
{
    return transformOutput && !transformOutput->empty() ? *transformOutput : final;
}

std::string HistoryEntry::encode() const
{
    // Json keeps its members in a sorted map, so the keys come out in order.
    Json object = Json::object();
    object["id"] = id;
    object["createdAt"] = millisecondsSince1970(createdAt);
    putOptional(object, "appName", appName);
    putOptional(object, "appCategory", appCategory);
    putOptional(object, "siteHost", siteHost);
    object["raw"] = raw;
    object["cleaned"] = cleaned;
    object["final"] = final;
    putOptional(object, "transformOutput", transformOutput);
    putOptional(object, "tone", tone);
    putOptional(object, "cleanupLevel", cleanupLevel);
    object["words"] = words;
    object["durationMs"] = durationMs;
    putOptional(object, "speechMs", speechMs);
    object["status"] = toRaw(status);
    object["aiEditUndone"] = aiEditUndone;
    putOptional(object, "audioFile", audioFile);
    putOptional(object, "serverId", serverId);
    object["needsUpload"] = needsUpload;
    return dumpJson(object);
}

HistoryEntry HistoryEntry::decode(std::string_view json)
{
    // The form this store writes is read without the parser; anything else,
    // valid or not, goes through it.
    if (auto plain = PlainStoredEntry::decode(json))
        return std::move(*plain);
    // Looked at before the parser runs, so text nested past the limit is refused with its own
    // message.
    if (nestsTooDeeply(json))
        throw JsonDecodeError({}, std::string(tooDeepProblem));
    HistoryEntryReader reader;
    // The parser also expects the text to end after the document, so anything but white space
    // behind it fails here.
    if (!Json::sax_parse(json.begin(), json.end(), &reader))
        throw JsonDecodeError({}, "not a JSON document");
    if (!reader.isObject)
        throw JsonDecodeError({}, "expected an object");
    // Checked in the order of the members, so that the first bad one is the one reported.
    using enum HistoryMember;
    HistoryMemberChecks read(reader.members);
    // Braces guarantee that the fields are set from first to last, which a call with parentheses
    // would not. When createdAt and raw are both missing, createdAt is the one reported.
    return HistoryEntry {
        .id = read.string(id),
        .createdAt = read.date(createdAt),
        .appName = read.optionalString(appName),
        .appCategory = read.optionalString(appCategory),
        .siteHost = read.optionalString(siteHost),
        .raw = read.string(raw),
        .cleaned = read.string(cleaned),
        .final = read.string(final),
        .transformOutput = read.optionalString(transformOutput),
        .tone = read.optionalString(tone),
        .cleanupLevel = read.optionalString(cleanupLevel),
        .words = read.integer(words),
        .durationMs = read.integer(durationMs),
        .speechMs = read.optionalInteger(speechMs),
        .status = read.status(status),
        .aiEditUndone = read.boolean(aiEditUndone),
        .audioFile = read.optionalString(audioFile),
        .serverId = read.optionalString(serverId),
        .needsUpload = read.boolean(needsUpload),
    };
}

} // namespace zorvi
