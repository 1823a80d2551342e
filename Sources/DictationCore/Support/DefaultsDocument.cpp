/*
 * Turns a preferences dictionary into JSON text and back. On reading, the document's header is
 * checked first, then every top-level value is decoded by itself, so one bad value does not cost
 * the others. Whatever is not understood is kept as JSON text in Unread, and passing that to the
 * next encode puts it back beside the current values. Writing and reading both recurse through
 * arrays and dictionaries, and the two sides must agree on type names and payload forms.
 */
#include "Support/DefaultsDocument.h"

#include "Support/Base64.h"
#include "Support/IsoDate.h"
#include "Support/Json.h"
#include "Support/JsonField.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>

namespace zorvi::DefaultsDocument {

namespace {

// Deeper nesting than any preference needs is refused before it can exhaust the stack.
constexpr int maximumDepth = 256;

// Used only to choose the error message, so a new type also needs its own branch in
// ValueDecoder::decode and an overload in ValueEncoder.
constexpr std::string_view knownTypes[]
    = {"bool", "integer", "double", "string", "data", "date", "array", "dictionary"};

// Declared ahead because the encoder's array and dictionary overloads call back into it for their
// elements.
OrderedJson encodeValue(const DefaultsValue& value);

struct ValueEncoder {
    OrderedJson operator()(bool flag) const { return {{"bool", flag}}; }
    OrderedJson operator()(std::int64_t number) const { return {{"integer", number}}; }
    OrderedJson operator()(double number) const
    {
        // JSON has no NaN or infinity, and nlohmann would write them as null, which decodeDouble
        // refuses; they travel as strings instead.
        if (std::isnan(number))
            return {{"double", "nan"}};
        if (std::isinf(number))
            return {{"double", number > 0 ? "inf" : "-inf"}};
        return {{"double", number}};
    }
    OrderedJson operator()(const std::string& text) const { return {{"string", text}}; }
    OrderedJson operator()(const Bytes& data) const { return {{"data", Base64::encode(data)}}; }
    OrderedJson operator()(TimePoint date) const
    {
        return {{"date", IsoDate::string(date, IsoDate::Fraction::nanoseconds)}};
    }
    OrderedJson operator()(const DefaultsArray& array) const
    {
        // Starting from an explicit array makes an empty one come out as [] and not null, which
        // the decoder would refuse. The dictionary overload starts from an object for the same
        // reason.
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

// Decodes one value tree. The first failure anywhere inside ends the whole tree, and its reason
// stays in problem.
class ValueDecoder {
public:
    std::optional<DefaultsValue> decode(const Json& json, int depth)
    {
        // A top-level value has depth 1 and each array or dictionary adds one, so depth 256 is
        // accepted and 257 refused, before any further recursion.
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
            // Takes the enclosing object because JsonField looks the member up by name.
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
            if (auto date = IsoDate::parseExact(payload.get_ref<const std::string&>(), IsoDate::Zone::utcOnly))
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
        // Reached when no branch above accepted the payload: {"bool": 1} names a known type with
        // the wrong payload, while {"colour": 1} names an unknown type.
        if (std::ranges::find(knownTypes, type) != std::ranges::end(knownTypes))
            return fail("payload does not match its type \"" + type + "\"");
        return fail("unknown value type \"" + type + "\"");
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
        // Any JSON number will do, so {"double": 2} reads as 2.0 and stays a double.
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

    // Returning nullopt lets callers record the reason and leave in one statement.
    std::nullopt_t fail(std::string reason)
    {
        if (problem.empty())
            problem = std::move(reason);
        return std::nullopt;
    }
};

} // namespace

std::string encode(const DefaultsDictionary& values, const Unread& unread)
{
    OrderedJson document;
    document["format"] = format;
    // A file read as version 2 is written back as 2, while the default Unread gives 1, so saving
    // never lowers the version.
    document["version"] = std::max<std::int64_t>(version, unread.version);
    for (const auto& [name, text] : unread.members) {
        if (auto member = parseOrderedJson(text))
            document[name] = std::move(*member);
    }
    // Merges both sources in key order. The keys are views into the two arguments, which outlive
    // the map.
    std::map<std::string_view, OrderedJson> members;
    for (const auto& [key, text] : unread.values) {
        if (auto member = parseOrderedJson(text))
            members[key] = std::move(*member);
    }
    // Runs after the unread values so that a newly set value replaces unread text under the same
    // key. A key found only in unread.values is still written.
    for (const auto& [key, value] : values)
        members[key] = encodeValue(value);
    OrderedJson written = OrderedJson::object();
    for (auto& [key, member] : members)
        written[std::string(key)] = std::move(member);
    document["values"] = std::move(written);
    try {
        // Invalid UTF-8 is replaced instead of throwing. Any other exception gives an empty
        // string, which a caller can tell from a real document because that ends in a newline.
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
    const std::optional<std::int64_t> documentVersion = JsonField::integer(*document, "version");
    // Version 0 is refused, while 2 passes and is read as far as its values are understood.
    if (!documentVersion || *documentVersion < version)
        return {std::nullopt, "unsupported version"};
    const Json* members = JsonField::find(*document, "values");
    if (!members || !members->is_object())
        return {std::nullopt, "no \"values\" object"};
    // The dictionary is engaged from the start, so a readable document without values gives an
    // empty dictionary, not the nullopt of a refused one.
    Decoded decoded {DefaultsDictionary {}, {}};
    decoded.unread.version = *documentVersion;
    for (const auto& [name, member] : document->items()) {
        if (name != "format" && name != "version" && name != "values")
            decoded.unread.members.emplace_back(name, dumpJson(member));
    }
    for (const auto& [key, member] : members->items()) {
        // A fresh decoder for each key keeps an earlier key's reason from being reported for this
        // one.
        ValueDecoder decoder;
        if (auto value = decoder.decode(member, 1)) {
            decoded.values->emplace(key, std::move(*value));
            continue;
        }
        // The key goes into both lists: skipped carries the reason, unread.values the text that
        // encode writes back.
        decoded.skipped.emplace_back(key, decoder.problem);
        decoded.unread.values.emplace(key, dumpJson(member));
    }
    return decoded;
}

} // namespace zorvi::DefaultsDocument
