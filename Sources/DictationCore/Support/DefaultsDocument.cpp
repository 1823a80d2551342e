#include "Support/DefaultsDocument.h"

#include "Support/Base64.h"
#include "Support/Json.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>

namespace zorvi::DefaultsDocument {

namespace {

// Deeper nesting than any preference needs is refused before it can exhaust the stack.
constexpr int maximumDepth = 256;

OrderedJson encodeValue(const DefaultsValue& value);

struct ValueEncoder {
    OrderedJson operator()(bool flag) const { return {{"bool", flag}}; }
    OrderedJson operator()(std::int64_t number) const { return {{"integer", number}}; }
    OrderedJson operator()(double number) const
    {
        if (std::isnan(number))
            return {{"double", "nan"}};
        if (std::isinf(number))
            return {{"double", number > 0 ? "inf" : "-inf"}};
        return {{"double", number}};
    }
    OrderedJson operator()(const std::string& text) const { return {{"string", text}}; }
    OrderedJson operator()(const Bytes& data) const { return {{"data", Base64::encode(data)}}; }
    OrderedJson operator()(TimePoint date) const { return {{"date", encodeDate(date)}}; }
    OrderedJson operator()(const DefaultsArray& array) const
    {
        OrderedJson elements = OrderedJson::array();
        for (const auto& element : array)
            elements.push_back(encodeValue(element));
        return {{"array", std::move(elements)}};
    }
    OrderedJson operator()(const DefaultsDictionary& dictionary) const
    {
        OrderedJson members = OrderedJson::object();
        for (const auto& [key, member] : dictionary)
            members[key] = encodeValue(member);
        return {{"dictionary", std::move(members)}};
    }
};

OrderedJson encodeValue(const DefaultsValue& value)
{
    return std::visit(ValueEncoder {}, value.value);
}

class ValueDecoder {
public:
    std::optional<DefaultsValue> decode(const Json& json, int depth)
    {
        if (depth > maximumDepth)
            return fail("nesting too deep");
        if (!json.is_object() || json.size() != 1)
            return fail("a value is not an object with one type member");
        const auto member = json.begin();
        const std::string& type = member.key();
        const Json& payload = member.value();
        if (type == "bool" && payload.is_boolean())
            return DefaultsValue(payload.get<bool>());
        if (type == "integer") {
            if (auto number = JsonField::integer(json, "integer"))
                return DefaultsValue(*number);
            return fail("an integer is not a signed 64-bit integer");
        }
        if (type == "double")
            return decodeDouble(payload);
        if (type == "string" && payload.is_string())
            return DefaultsValue(payload.get<std::string>());
        if (type == "data" && payload.is_string()) {
            if (auto bytes = Base64::decode(payload.get_ref<const std::string&>()))
                return DefaultsValue(std::move(*bytes));
            return fail("a data value is not Base64");
        }
        if (type == "date" && payload.is_string()) {
            if (auto date = decodeDate(payload.get_ref<const std::string&>()))
                return DefaultsValue(*date);
            return fail("a date is not a UTC ISO-8601 time");
        }
        if (type == "array" && payload.is_array()) {
            DefaultsArray array;
            array.reserve(payload.size());
            for (const auto& element : payload) {
                auto decoded = decode(element, depth + 1);
                if (!decoded)
                    return std::nullopt;
                array.push_back(std::move(*decoded));
            }
            return DefaultsValue(std::move(array));
        }
        if (type == "dictionary" && payload.is_object()) {
            auto dictionary = decodeDictionary(payload, depth + 1);
            if (!dictionary)
                return std::nullopt;
            return DefaultsValue(std::move(*dictionary));
        }
        return fail("unknown value type \"" + type + "\" or a payload of the wrong kind");
    }

    std::optional<DefaultsDictionary> decodeDictionary(const Json& members, int depth)
    {
        DefaultsDictionary dictionary;
        for (const auto& [key, member] : members.items()) {
            auto decoded = decode(member, depth);
            if (!decoded)
                return std::nullopt;
            dictionary.emplace(key, std::move(*decoded));
        }
        return dictionary;
    }

    std::string problem;

private:
    std::optional<DefaultsValue> decodeDouble(const Json& payload)
    {
        if (payload.is_number())
            return DefaultsValue(payload.get<double>());
        if (payload == "nan")
            return DefaultsValue(std::numeric_limits<double>::quiet_NaN());
        if (payload == "inf")
            return DefaultsValue(std::numeric_limits<double>::infinity());
        if (payload == "-inf")
            return DefaultsValue(-std::numeric_limits<double>::infinity());
        return fail("a double is not a number");
    }

    std::nullopt_t fail(std::string reason)
    {
        if (problem.empty())
            problem = std::move(reason);
        return std::nullopt;
    }
};

bool readDigits(std::string_view text, std::size_t at, std::size_t count, int& out)
{
    if (at + count > text.size())
        return false;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    auto [end, error] = std::from_chars(text.data() + at, text.data() + at + count, out);
    return error == std::errc {} && end == text.data() + at + count;
}

} // namespace

std::string encode(const DefaultsDictionary& values)
{
    OrderedJson document;
    document["format"] = format;
    document["version"] = version;
    OrderedJson members = OrderedJson::object();
    for (const auto& [key, value] : values)
        members[key] = encodeValue(value);
    document["values"] = std::move(members);
    try {
        return document.dump(2, ' ', false, nlohmann::detail::error_handler_t::replace) + "\n";
    } catch (const std::exception&) {
        return {};
    }
}

Decoded decode(std::string_view text)
{
    const auto document = parseJson(text);
    if (!document || !document->is_object())
        return {std::nullopt, "not a JSON object"};
    if (JsonField::string(*document, "format") != format)
        return {std::nullopt, "not a preferences document"};
    if (JsonField::integer(*document, "version") != version)
        return {std::nullopt, "unsupported version"};
    const Json* members = JsonField::find(*document, "values");
    if (!members || !members->is_object())
        return {std::nullopt, "no \"values\" object"};
    ValueDecoder decoder;
    auto values = decoder.decodeDictionary(*members, 1);
    if (!values)
        return {std::nullopt, decoder.problem};
    return {std::move(values), {}};
}

std::string encodeDate(TimePoint date)
{
    using namespace std::chrono;
    const auto day = floor<days>(date);
    const year_month_day calendarDay {day};
    const hh_mm_ss<nanoseconds> time {duration_cast<nanoseconds>(date - day)};
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%09lldZ", static_cast<int>(calendarDay.year()),
        static_cast<unsigned>(calendarDay.month()), static_cast<unsigned>(calendarDay.day()),
        static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
        static_cast<int>(time.seconds().count()), static_cast<long long>(time.subseconds().count()));
    return text;
}

std::optional<TimePoint> decodeDate(std::string_view text)
{
    using namespace std::chrono;
    // YYYY-MM-DDTHH:MM:SS, then an optional fraction of 1 to 9 digits, then Z.
    int yearValue = 0, monthValue = 0, dayValue = 0, hourValue = 0, minuteValue = 0, secondValue = 0;
    if (text.size() < 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':'
        || text.back() != 'Z')
        return std::nullopt;
    if (!readDigits(text, 0, 4, yearValue) || !readDigits(text, 5, 2, monthValue) || !readDigits(text, 8, 2, dayValue)
        || !readDigits(text, 11, 2, hourValue) || !readDigits(text, 14, 2, minuteValue)
        || !readDigits(text, 17, 2, secondValue))
        return std::nullopt;
    std::int64_t fraction = 0;
    const std::string_view fractionText = text.substr(19, text.size() - 20);
    if (!fractionText.empty()) {
        if (fractionText[0] != '.' || fractionText.size() < 2 || fractionText.size() > 10)
            return std::nullopt;
        int digit = 0;
        for (std::size_t i = 1; i < 10; ++i) {
            if (i < fractionText.size()) {
                if (!readDigits(fractionText, i, 1, digit))
                    return std::nullopt;
            } else {
                digit = 0;
            }
            fraction = fraction * 10 + digit;
        }
    }
    const year_month_day calendarDay {
        year {yearValue}, month {static_cast<unsigned>(monthValue)}, day {static_cast<unsigned>(dayValue)}};
    if (!calendarDay.ok() || hourValue > 23 || minuteValue > 59 || secondValue > 59)
        return std::nullopt;
    const std::int64_t secondsSinceEpoch = sys_days(calendarDay).time_since_epoch().count() * std::int64_t {86400}
        + hourValue * 3600 + minuteValue * 60 + secondValue;
    // Only times the clock can represent; the extremes are left out to stay clear of overflow.
    const auto limit = duration_cast<seconds>(TimePoint::duration::max()).count() - 1;
    if (secondsSinceEpoch > limit || secondsSinceEpoch < -limit)
        return std::nullopt;
    return TimePoint(duration_cast<TimePoint::duration>(seconds(secondsSinceEpoch) + nanoseconds(fraction)));
}

} // namespace zorvi::DefaultsDocument
